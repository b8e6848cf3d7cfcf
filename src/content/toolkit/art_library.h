#pragma once
// The art library: the engine's named textures, sprites, meshes and materials made by content code
// at start-up, found by name (one per engine: engine.service<ArtLibrary>()). Asking for a name that
// is not there is a content error naming it and the nearest name there is.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace content::kit {

class ArtLibrary : public engine::Service {
 public:
  explicit ArtLibrary(engine::Engine&) {}

  // Adding under a name already used replaces the old entry. Each returns what it was given.
  std::shared_ptr<engine::Texture> add(std::shared_ptr<engine::Texture> texture);
  std::shared_ptr<engine::Sprite> add(std::shared_ptr<engine::Sprite> sprite);
  engine::MeshPtr add(engine::MeshPtr mesh);
  engine::MaterialPtr add(engine::MaterialPtr material);

  std::shared_ptr<engine::Texture> texture(std::string_view name) const;
  std::shared_ptr<engine::Sprite> sprite(std::string_view name) const;
  engine::MeshPtr mesh(std::string_view name) const;
  engine::MaterialPtr material(std::string_view name) const;

  bool hasTexture(std::string_view name) const { return textures_.count(name) != 0; }
  bool hasSprite(std::string_view name) const { return sprites_.count(name) != 0; }
  bool hasMesh(std::string_view name) const { return meshes_.count(name) != 0; }
  bool hasMaterial(std::string_view name) const { return materials_.count(name) != 0; }

  std::vector<std::string> textureNames() const;
  std::vector<std::string> spriteNames() const;
  // Bytes held by pixels and mesh arrays (what the library keeps alive).
  std::size_t memoryBytes() const;

 private:
  std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>> textures_;
  std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> sprites_;
  std::map<std::string, engine::MeshPtr, std::less<>> meshes_;
  std::map<std::string, engine::MaterialPtr, std::less<>> materials_;
};

// Bytes a mesh's arrays take.
std::size_t meshBytes(const engine::Mesh& mesh);

}  // namespace content::kit
