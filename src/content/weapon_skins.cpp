/*
 * Gives each skin in the weapon catalogue a generated camouflage texture. The skin's key picks
 * three colours, its texture name seeds the noise, and two layers of cell noise decide which
 * colour a pixel gets. Once a weapon's skins are painted, its own material takes over the texture
 * of the first one, so the skins have to come first.
 */
#include "content/weapon_skins.h"

#include <cstdint>
#include <memory>
#include <string>

#include "data/SO_Weapons.h"
#include "engine/render/texture.h"

namespace content {
namespace {

constexpr int kSize = 64;

struct Palette {
  engine::Vec4 base, spotA, spotB;
};

// Keys match exactly, including case: "snow" falls through to the grey.
Palette paletteFor(const std::string& key) {
  if (key == "Woodland")
    return {{0.30f, 0.36f, 0.20f, 1}, {0.20f, 0.16f, 0.10f, 1}, {0.45f, 0.50f, 0.30f, 1}};
  if (key == "Snow") return {{0.92f, 0.93f, 0.95f, 1}, {0.70f, 0.72f, 0.76f, 1}, {0.55f, 0.57f, 0.60f, 1}};
  if (key == "Desert") return {{0.78f, 0.68f, 0.48f, 1}, {0.62f, 0.50f, 0.32f, 1}, {0.88f, 0.80f, 0.62f, 1}};
  if (key == "Default") return {{0.18f, 0.19f, 0.20f, 1}, {0.30f, 0.20f, 0.12f, 1}, {0.24f, 0.25f, 0.26f, 1}};
  return {{0.5f, 0.5f, 0.5f, 1}, {0.45f, 0.45f, 0.45f, 1}, {0.55f, 0.55f, 0.55f, 1}};
}

// A repeatable hash of a cell, 0..1 (the skins look the same on every run).
float cellNoise(int x, int y, std::uint32_t seed) {
  // Unsigned arithmetic wraps on overflow, which the mixing relies on. The low 16 bits divided by
  // 65535 give a range that includes both 0 and 1.
  std::uint32_t h =
      static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Blotches on 8-pixel cells, blended by a coarser cell so that shapes span several cells.
std::shared_ptr<engine::Texture> camo(const std::string& name, const std::string& key) {
  const Palette p = paletteFor(key);
  auto texture = std::make_shared<engine::Texture>(name, kSize, kSize);
  const std::uint32_t seed = static_cast<std::uint32_t>(std::hash<std::string>{}(name));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float fine = cellNoise(x / 8, y / 8, seed);
      // The changed seed keeps the layers apart; with the same one, cell (0, 0) would get equal
      // values in both.
      const float coarse = cellNoise(x / 16, y / 16, seed * 7u + 1u);
      // Fine 0.2 and coarse 0.5 give 0.32, below 0.35, so spotA; 0.9 and 0.6 give 0.78, above 0.7,
      // so spotB.
      const float v = 0.6f * fine + 0.4f * coarse;
      texture->setPixel(x, y, v < 0.35f ? p.spotA : v > 0.7f ? p.spotB : p.base);
    }
  return texture;
}

}  // namespace

void paintWeaponSkins(engine::Engine& engine) {
  auto catalogue = engine.assets().load<VelmorScripts::SO_Weapons>("SO_Weapons");
  if (!catalogue) return;
  for (const auto& weapon : catalogue->SoWeapons) {
    if (!weapon) continue;
    for (const auto& skin : weapon->SoSkins) {
      if (!skin) continue;
      const std::string textureName = skin->SkinTexture.empty() ? skin->name() : skin->SkinTexture;
      skin->material()->setMainTexture(camo(textureName, skin->Key));
    }
    // With no skins, or an empty first entry, the weapon's material stays as it was.
    if (!weapon->SoSkins.empty() && weapon->SoSkins[0])
      weapon->material()->setMainTexture(weapon->SoSkins[0]->material()->mainTexture());
  }
}

}  // namespace content
