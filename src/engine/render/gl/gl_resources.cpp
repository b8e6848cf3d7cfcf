/*
 * Turns meshes, textures and instance matrices into GL objects and keeps them between frames. Both
 * get() calls look an object up by its address, use the weak reference to tell whether that
 * address now belongs to another object, and send the data again when its version has moved on.
 * Instance matrices go to one buffer per user and pass, marked as used on each upload. sweep()
 * clears those marks and deletes what was left unmarked, so a buffer name must not be held across
 * it. Construction, destruction and every method that makes or frees GL objects need the context
 * current.
 */
#include "engine/render/gl/gl_resources.h"

#include <vector>

#include "engine/core/log.h"

namespace engine::gl {

namespace {

// One interleaved vertex as it lies in the buffer. The offsets in setUpVertexArray() follow these
// fields, so a change here needs the matching attribute changed there.
struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Vec4 color;
};

// Resetting the struct also clears `vao` and the version, and that is what makes get() build and
// fill the entry again.
void release(GpuMesh& m) {
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vertices) glDeleteBuffers(1, &m.vertices);
  if (m.indices) glDeleteBuffers(1, &m.indices);
  m = GpuMesh{};
}

// Replaces the whole content of both buffers; the vertex array must exist already. A mesh without
// a usable triangle ends with indexCount 0, which the scene drawer skips.
void upload(GpuMesh& g, const Mesh& mesh) {
  const std::size_t n = mesh.vertices.size();
  std::vector<Vertex> verts(n);
  for (std::size_t i = 0; i < n; ++i) {
    verts[i].position = mesh.vertices[i];
    // Missing arrays read as: up, (0, 0), white.
    verts[i].normal = mesh.normals.size() == n ? mesh.normals[i] : Vec3(0, 1, 0);
    verts[i].uv = mesh.uvs.size() == n ? mesh.uvs[i] : Vec2(0);
    verts[i].color = mesh.colors.size() == n ? mesh.colors[i] : Vec4(1);
  }
  // Only whole triangles whose indices name real vertices are drawn.
  std::vector<std::uint32_t> idx;
  idx.reserve(mesh.indices.size());
  // Testing t + 2 against the size, not t against size - 2, keeps an empty list from wrapping
  // round below zero. Seven indices give triangles at 0 and 3, and the seventh is dropped.
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    if (mesh.indices[t] < n && mesh.indices[t + 1] < n && mesh.indices[t + 2] < n)
      idx.insert(idx.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(t),
                 mesh.indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
  // The vertex array comes first because the index buffer binding is part of its state; with
  // another one bound, that one's indices would be swapped.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
               idx.data(), GL_STATIC_DRAW);
  g.indexCount = static_cast<GLsizei>(idx.size());
  g.version = mesh.version();
}

void setUpVertexArray(GpuMesh& g) {
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vertices);
  glGenBuffers(1, &g.indices);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at the call, so the
  // vertex buffer has to be bound before this runs.
  auto attrib = [&](GLuint i, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  attrib(0, 3, offsetof(Vertex, position));
  attrib(1, 3, offsetof(Vertex, normal));
  attrib(2, 2, offsetof(Vertex, uv));
  attrib(3, 4, offsetof(Vertex, color));
  // A matrix takes four vec4 attributes, 4 to 7, and divisor 1 steps them once per copy. They get
  // no pointer here: bindInstances() must run before a draw.
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(4 + c);
    glVertexAttribDivisor(4 + c, 1);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
}

GLuint solidTexture(std::uint32_t rgba) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &rgba);
  // There is a single mip level, and the default minifying filter would need the others for the
  // texture to be complete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return id;
}

}  // namespace

MeshCache::MeshCache() = default;

MeshCache::~MeshCache() {
  for (auto& [key, m] : meshes_) release(m);
  for (auto& [user, b] : instances_) glDeleteBuffers(1, &b.id);
}

// The reference stays good while other meshes are added, but not past a sweep() that erases the
// entry.
const GpuMesh& MeshCache::get(Mesh& mesh) {
  GpuMesh& g = meshes_[&mesh];
  if (g.vao && g.source.lock().get() != &mesh) release(g);  // a new mesh at a freed one's address
  if (!g.vao) {
    setUpVertexArray(g);
    g.source = mesh.weakSelf();
  }
  // A fresh entry holds version ~0u, so a new mesh is uploaded here on its first use.
  if (g.version != mesh.version()) upload(g, mesh);
  return g;
}

GLuint MeshCache::uploadInstances(const void* user, int pass, const std::vector<Mat4>& matrices) {
  InstanceBuffer& b = instances_[{user, pass}];
  b.used = true;
  if (!b.id) glGenBuffers(1, &b.id);
  glBindBuffer(GL_ARRAY_BUFFER, b.id);
  if (matrices == b.held) return b.id;
  // Doubling leaves room to grow: 10 matrices are 640 bytes and reserve 1280, so 15 still fit,
  // while 21 (1344 bytes) raise the capacity to 2688.
  const std::size_t bytes = matrices.size() * sizeof(Mat4);
  // New storage each time (orphaning the old) so the driver need not wait for draws still reading it.
  if (bytes > b.capacity) b.capacity = bytes * 2;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), matrices.data());
  b.held = matrices;
  return b.id;
}

// GL 3.3 draws have no base instance, so the first matrix is chosen by moving the pointers: at =
// 3, column 1 starts at byte 3 * 64 + 16 = 208. Leaves the mesh's vertex array bound for the draw.
void MeshCache::bindInstances(const GpuMesh& mesh, GLuint buffer, std::size_t at) const {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                          reinterpret_cast<const void*>(at * sizeof(Mat4) + c * sizeof(Vec4)));
}

void MeshCache::sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();)
    if (it->second.source.expired()) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  for (auto it = instances_.begin(); it != instances_.end();)
    if (!it->second.used) {
      glDeleteBuffers(1, &it->second.id);
      it = instances_.erase(it);
    } else {
      // Clearing the mark gives the buffer until the next sweep to be uploaded to again.
      it->second.used = false;
      ++it;
    }
}

TextureCache::TextureCache() : white_(solidTexture(0xFFFFFFFFu)), magenta_(solidTexture(0xFFFF00FFu)) {}

TextureCache::~TextureCache() {
  for (auto& [key, e] : textures_)
    if (e.id) glDeleteTextures(1, &e.id);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &magenta_);
}

GLuint TextureCache::get(const Texture& texture) {
  Entry& e = textures_[&texture];
  if (e.id && e.source.lock().get() != &texture) {
    glDeleteTextures(1, &e.id);
    e = Entry{};
  }
  if (e.id && e.version == texture.version()) return e.id;
  // The cast comes first so that the product is worked out in size_t; 32768 x 32768 x 4 would
  // overflow a 32-bit int.
  const auto expected = static_cast<std::size_t>(texture.width()) * texture.height() * 4;
  if (texture.width() < 1 || texture.height() < 1 || texture.pixels().size() != expected) {
    if (e.version != texture.version())
      log::error("Texture \"{}\" has {} bytes for {} x {} pixels; drawn magenta", texture.name(),
                 texture.pixels().size(), texture.width(), texture.height());
    e.version = texture.version();
    e.source = const_cast<Texture&>(texture).weakSelf();
    return magenta_;
  }
  if (!e.id) glGenTextures(1, &e.id);
  e.source = const_cast<Texture&>(texture).weakSelf();
  glBindTexture(GL_TEXTURE_2D, e.id);
  // Rows are tightly packed. A row of 3 pixels is 12 bytes, which an alignment of 8 set elsewhere
  // would read as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.pixels().data());
  // Has to follow each upload, as glTexImage2D replaced level 0 alone and the minifying filter
  // reads the smaller levels too.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  e.version = texture.version();
  return e.id;
}

void TextureCache::sweep() {
  for (auto it = textures_.begin(); it != textures_.end();)
    if (it->second.source.expired()) {
      if (it->second.id) glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
}

}  // namespace engine::gl
