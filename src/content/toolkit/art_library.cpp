/*
 * Four maps, one per asset kind, hold shared pointers keyed by name. Every add goes through put,
 * which takes the key from the item's own name at that moment, and every lookup goes through find,
 * which ends in a content error on a miss. Lookups return a copy of the stored pointer, so
 * replacing an entry leaves earlier callers with the old object.
 */
#include "content/toolkit/art_library.h"

#include "engine/core/content_error.h"
#include "engine/core/fields.h"

namespace content::kit {
namespace {

template <class Map>
std::vector<std::string> namesOf(const Map& m) {
  std::vector<std::string> out;
  for (const auto& [name, _] : m) out.push_back(name);
  return out;
}

template <class Map>
typename Map::mapped_type find(const Map& m, std::string_view name, std::string_view kind) {
  // The maps compare with std::less<>, so a string_view is looked up without building a
  // std::string.
  auto it = m.find(name);
  if (it != m.end()) return it->second;
  // The name list is built only on a miss; an empty result drops the hint from the message.
  const std::string nearest = engine::nearestName(name, namesOf(m));
  // No return follows, so find relies on contentFail never returning.
  engine::contentFail(nearest.empty() ? fmt::format("no {} \"{}\"", kind, name)
                                      : fmt::format("no {} \"{}\" (nearest: \"{}\")", kind, name, nearest));
}

template <class Map, class T>
T put(Map& m, T item, std::string_view kind) {
  // Must come before the next line, which dereferences the item for its key.
  engine::contentCheck(item != nullptr, fmt::format("art library: a null {} is added", kind));
  m[item->name()] = item;
  return item;
}

}  // namespace

std::shared_ptr<engine::Texture> ArtLibrary::add(std::shared_ptr<engine::Texture> t) {
  return put(textures_, std::move(t), "texture");
}
std::shared_ptr<engine::Sprite> ArtLibrary::add(std::shared_ptr<engine::Sprite> s) {
  return put(sprites_, std::move(s), "sprite");
}
engine::MeshPtr ArtLibrary::add(engine::MeshPtr m) { return put(meshes_, std::move(m), "mesh"); }
engine::MaterialPtr ArtLibrary::add(engine::MaterialPtr m) {
  return put(materials_, std::move(m), "material");
}

std::shared_ptr<engine::Texture> ArtLibrary::texture(std::string_view name) const {
  return find(textures_, name, "texture");
}
std::shared_ptr<engine::Sprite> ArtLibrary::sprite(std::string_view name) const {
  return find(sprites_, name, "sprite");
}
engine::MeshPtr ArtLibrary::mesh(std::string_view name) const { return find(meshes_, name, "mesh"); }
engine::MaterialPtr ArtLibrary::material(std::string_view name) const {
  return find(materials_, name, "material");
}

// Names come out sorted, since std::map iterates in key order.
std::vector<std::string> ArtLibrary::textureNames() const { return namesOf(textures_); }
std::vector<std::string> ArtLibrary::spriteNames() const { return namesOf(sprites_); }

// Counts elements in use, not reserved capacity: 300 indices add 1200 bytes.
std::size_t meshBytes(const engine::Mesh& m) {
  return m.vertices.size() * sizeof(engine::Vec3) + m.normals.size() * sizeof(engine::Vec3) +
         m.uvs.size() * sizeof(engine::Vec2) + m.colors.size() * sizeof(engine::Vec4) +
         m.indices.size() * sizeof(std::uint32_t);
}

// Sprites and materials are not counted. Pixel counts are added unscaled, which gives bytes only
// while a pixel element is one byte.
std::size_t ArtLibrary::memoryBytes() const {
  std::size_t n = 0;
  for (const auto& [_, t] : textures_) n += t->pixels().size();
  for (const auto& [_, m] : meshes_) n += meshBytes(*m);
  return n;
}

}  // namespace content::kit
