#pragma once
// The plants and stones of the landscapes: low-poly, flat-shaded, vertex-coloured meshes whose
// silhouettes read from far off (a conifer's stacked cones, a broadleaf's lumpy crown).
#include <cstdint>

#include "engine/render/mesh.h"

namespace content {

struct FloraColors {
  engine::Vec4 bark{0.36f, 0.24f, 0.15f, 1};
  engine::Vec4 needles{0.13f, 0.33f, 0.18f, 1};
  engine::Vec4 leaves{0.32f, 0.5f, 0.18f, 1};
  engine::Vec4 rock{0.5f, 0.49f, 0.46f, 1};
  engine::Vec4 grass{0.42f, 0.6f, 0.22f, 1};
  float snow = 0;  // 0..1: how much of the upward faces is white
};

engine::MeshPtr conifer(const FloraColors& c);                        // about 9 m tall
engine::MeshPtr broadleaf(const FloraColors& c, std::uint32_t seed);  // about 8 m tall
engine::MeshPtr bush(const FloraColors& c, std::uint32_t seed);       // about 1.2 m tall
engine::MeshPtr rock(const FloraColors& c, std::uint32_t seed);       // about 1.5 m across
engine::MeshPtr grassTuft(const FloraColors& c);                      // about 0.5 m tall

}  // namespace content
