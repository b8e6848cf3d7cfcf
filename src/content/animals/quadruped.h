#pragma once
// The one parametric four-legged animal every species is made from: a shape (sizes in metres,
// colours, horns and markings, gaits) turns into a rig of child objects with meshes, hit
// colliders, organs, an alert volume, an audio source, a heads-up marker point and named clips.
//
// Rig, below the root (+z forward, y up, the root at the feet): "Model" (first child, the point
// others look at) > "Body" > "Neck" > "Head" > "Brain"; "Body" > "Tail", "Heart", "LungL", "LungR",
// "LegFL|FR|BL|BR" > "Knee.." > "Foot.."; the root also holds "stg" and "HUDPoint".
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/engine.h"

namespace content {

enum class Horns { None, Antlers, Curved, Straight, Short, Wide, Nose };

// A trot: diagonal legs together, each foot on the ground for half the cycle.
struct Gait {
  float swingDegrees = 20;  // leg swing either side of straight down
  float period = 1;         // seconds per full cycle
  float kneeLift = 40;      // knee bend at mid-swing, degrees
};

struct QuadrupedShape {
  std::string species;
  float bodyLength = 1.5f, bodyHeight = 0.6f, bodyWidth = 0.45f;
  float legLength = 0.8f, legRadius = 0.05f;
  float neckLength = 0.5f, neckRadius = 0.1f, neckPitch = 45;  // degrees above forward
  engine::Vec3 headSize{0.2f, 0.22f, 0.3f};                    // full sizes of the skull
  float snoutLength = 0.15f;
  float tailLength = 0.2f, tailRadius = 0.04f, tailDroop = 35;  // degrees below backward
  engine::Vec4 coat{0.6f, 0.45f, 0.3f, 1}, belly{0.85f, 0.8f, 0.7f, 1}, accent{0.3f, 0.2f, 0.1f, 1},
      dark{0.12f, 0.1f, 0.08f, 1};
  Horns horns = Horns::None;
  bool mane = false, spotted = false, hump = false, bushyTail = false, longEars = false;
  Gait walk{18, 1.2f, 35}, run{30, 0.6f, 70};
  bool prey = false;  // the protected prey animal: root tagged "prey", body parts "preyBody"
  // The damage model's hit points; at most 100, so one rifle shot anywhere on the body kills.
  int hitPoints = 100;
};

// Where the rig's parts rest, derived from a shape.
struct QuadrupedRig {
  float bodyY;          // Body's height above the root
  engine::Vec3 hip[4];  // leg pivots in Body space, order FL, FR, BL, BR
  engine::Vec3 neckBase, tailBase;
  float topHeight;  // highest point at rest (head or back)
  static QuadrupedRig of(const QuadrupedShape& s);
};

inline constexpr const char* kLegNames[4] = {"FL", "FR", "BL", "BR"};

// Root speed that keeps the stance feet planted in this gait (metres per second at clip speed 1).
float gaitSpeed(const Gait& gait, float legLength);

// The clips every animal carries: "Idle", "Idle2", "aimPose" and "Walk" (the walk), "Run",
// "roar" (plays once), "Attack1", "Attack2", "PreyAttack", "Fall" and "death" (once, ending on
// the ground).
std::vector<std::shared_ptr<engine::AnimationClip>> quadrupedClips(const QuadrupedShape& shape);
inline constexpr const char* kQuadrupedClipNames[] = {
    "Idle", "Idle2", "aimPose", "Walk", "Run", "roar", "Attack1", "Attack2", "PreyAttack", "Fall", "death"};

struct QuadrupedMeshes;

// One species: its shape, and the meshes and clips made from it on first use, shared by every
// instance (the model's materials are per instance, so one animal's look can change alone).
class QuadrupedModel {
 public:
  explicit QuadrupedModel(QuadrupedShape shape);
  ~QuadrupedModel();
  const QuadrupedShape& shape() const { return shape_; }
  // Builds the whole animal under `root` (which it names, tags and puts on the ignore-ray layer).
  void build(engine::Engine& engine, engine::SceneObject& root);
  // Triangles of one instance (organs included).
  int triangles();

 private:
  const QuadrupedMeshes& meshes();
  QuadrupedShape shape_;
  std::unique_ptr<QuadrupedMeshes> meshes_;
  std::vector<std::shared_ptr<engine::AnimationClip>> clips_;
};

}  // namespace content
