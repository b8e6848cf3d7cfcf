#pragma once
// The hunting grounds: "ForestGround" (warm daylight forest) and "SnowGround" (cold blue snow), each
// a 600 m square of hills with instanced trees, bushes and rocks, batched wind-blown grass, a lake,
// the sun, sky gradient and fog, and the hunter's stands as named objects ("Stand 1".."Stand 3").
// They are templates: engine.instantiate("ForestGround") builds one and sets the scene's fog,
// ambient light and sky to its own. The terrain is walkable (the
// navigation mesh is built over it at scene load, in cells of at least 1 m: building one raises the
// navigation settings' cell size to that).
//
// The ground, water and sky looks are materials in the art library ("ForestGround/Ground",
// ".../Water", ".../Sky"); a cutscene swaps them through the Landscape component on the root.
#include <string>

#include "engine/core/engine.h"
#include "engine/render/material.h"

namespace content {

inline constexpr const char* kForestGround = "ForestGround";
inline constexpr const char* kSnowGround = "SnowGround";

struct LandscapeLook {
  engine::MaterialPtr ground;
  engine::MaterialPtr water;
  engine::MaterialPtr sky;  // a "Sky/Gradient" material whose colours the scene's sky takes
};

// On a landscape's root: its renderers for ground and water, and the look they wear.
class Landscape : public engine::Component {
 public:
  // `name`: the landscape whose look it starts with ("ForestGround").
  explicit Landscape(std::string name = {}) : name_(std::move(name)) {}

  const LandscapeLook& look() const { return look_; }
  // Puts the look's materials on the ground and water and its sky on the scene (null parts are kept).
  void setLook(const LandscapeLook& look);
  // Ground height under world (x, z), metres (the terrain collider's; 0 off the ground).
  float groundHeight(float x, float z) const;

  void onEnable() override;

 private:
  std::string name_;
  LandscapeLook look_;
  bool set_ = false;
};

// The look a landscape was made with, from the art library (a content error for an unknown name).
LandscapeLook landscapeLook(engine::Engine& engine, const std::string& landscape);

// Makes the landscapes' meshes and materials and registers both templates.
void registerLandscapes(engine::Engine& engine);

}  // namespace content
