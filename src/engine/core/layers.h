#pragma once
// Layers: every scene object is on one of 32 layers (0..31). Physics masks and camera culling
// masks are 32-bit sets of layers, bit n standing for layer n.
#include <cstdint>

namespace engine {

inline constexpr int kLayerCount = 32;
// The mask of every layer.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
// Rays and sphere casts never hit colliders on this layer ("Ignore Raycast"), whatever the mask.
inline constexpr int kIgnoreRaycastLayer = 2;

// The mask bit of one layer; 0 for a number outside 0..31 (such a layer is in no mask).
constexpr std::uint32_t layerBit(int layer) {
  return layer < 0 || layer >= kLayerCount ? 0u : std::uint32_t{1} << layer;
}

}  // namespace engine
