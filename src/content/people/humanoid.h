#pragma once
// The one parametric person every human model is made from: a rig of child objects with
// flat-shaded parts and named clips.
//
// Rig below the root (at the feet, +z forward): "Hips" > "Spine" > "Head"; "Spine" > "ArmL|R" >
// "ForearmL|R" > "HandL|R"; "Hips" > "LegL|R" > "ShinL|R". Clips: "Idle", "Walk", "Run", "aimPose"
// (a rifle raised to the shoulder), "Sit" (the driving seat), "exitcar" (from the seat, out to
// the left, standing), "Fall" and "death" (once, ending on the ground).
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/engine.h"

namespace content {

struct PersonLook {
  std::string name;
  engine::Vec4 skin{0.85f, 0.68f, 0.55f, 1}, shirt{0.35f, 0.4f, 0.25f, 1}, trousers{0.3f, 0.25f, 0.18f, 1},
      boots{0.15f, 0.1f, 0.07f, 1}, hat{0.45f, 0.35f, 0.2f, 1};
  bool hatOn = true;
  float height = 1.8f;  // metres, feet to crown
};

inline constexpr const char* kPersonClipNames[] = {"Idle", "Walk",    "Run",  "aimPose",
                                                   "Sit",  "exitcar", "Fall", "death"};

class PersonModel {
 public:
  explicit PersonModel(PersonLook look);
  ~PersonModel();
  const PersonLook& look() const { return look_; }
  // The rig, meshes and clip player under `root` (default clip `defaultClip`).
  void build(engine::Engine& engine, engine::SceneObject& root, const char* defaultClip = "Idle");
  int triangles() const { return triangles_; }

 private:
  struct Meshes;
  PersonLook look_;
  std::unique_ptr<Meshes> meshes_;
  std::vector<std::shared_ptr<engine::AnimationClip>> clips_;
  int triangles_ = 0;
};

}  // namespace content
