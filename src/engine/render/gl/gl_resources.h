#pragma once
// GPU copies of meshes and textures, made on first use and refreshed when their version changes.
// Entries are keyed by the object and hold a weak reference, so a freed mesh or texture (or a
// new one at the same address) is never mistaken for a cached one; sweep() frees stale entries.
// Private to the GL backend.
#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine::gl {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  GLsizei indexCount = 0;
  unsigned version = ~0u;
  std::weak_ptr<Mesh> source;
};

class MeshCache {
 public:
  MeshCache();
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;
  // The mesh's vertex array; bindInstances() points its instance attributes (4-7) at a buffer.
  const GpuMesh& get(Mesh& mesh);
  // Per-instance model matrices for the draws that follow, in the instance buffer of `user` and
  // `pass` (one per camera and pass, so that each keeps its own). Matrices equal to what that
  // buffer already holds are not sent again: a still scene uploads nothing. Returns the buffer.
  GLuint uploadInstances(const void* user, int pass, const std::vector<Mat4>& matrices);
  // `at` is the first matrix of a draw in `buffer`.
  void bindInstances(const GpuMesh& mesh, GLuint buffer, std::size_t at) const;
  // Frees meshes that are gone and instance buffers no one uploaded to since the last sweep.
  void sweep();

 private:
  struct InstanceBuffer {
    GLuint id = 0;
    std::size_t capacity = 0;  // bytes
    std::vector<Mat4> held;    // what the buffer holds
    bool used = true;          // since the last sweep
  };
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::map<std::pair<const void*, int>, InstanceBuffer> instances_;
};

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  // The texture's GL name; a texture whose pixels do not match its size is drawn magenta (one
  // error per texture).
  GLuint get(const Texture& texture);
  GLuint white() const { return white_; }
  void sweep();

 private:
  struct Entry {
    GLuint id = 0;
    unsigned version = ~0u;
    std::weak_ptr<const Texture> source;
  };
  std::unordered_map<const Texture*, Entry> textures_;
  GLuint white_ = 0;
  GLuint magenta_ = 0;
};

}  // namespace engine::gl
