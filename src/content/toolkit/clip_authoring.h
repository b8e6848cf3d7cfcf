#pragma once
// Clip authoring against a skeleton's rest pose: keys given as offsets from the rest pose (a turn in
// euler degrees on top of the rest rotation, a shift added to the rest position), addressed by bone
// name and written by path into an engine AnimationClip; and walk and run cycles made from gait
// parameters.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/toolkit/rig.h"
#include "engine/animation/animation_clip.h"

namespace content::kit {

class ClipAuthor {
 public:
  // A clip of `lengthSeconds` (finite, at least 0) for the bones of `skeleton`.
  ClipAuthor(const Skeleton& skeleton, std::string name, float lengthSeconds,
             engine::WrapMode wrap = engine::WrapMode::Loop);

  // Rotation of `bone` at `time`: the rest rotation turned by `eulerDegrees` in the bone's space.
  ClipAuthor& turn(std::string_view bone, float time, const engine::Vec3& eulerDegrees);
  // Position of `bone` at `time`: the rest position plus `offset` (parent space, metres).
  ClipAuthor& shift(std::string_view bone, float time, const engine::Vec3& offset);
  ClipAuthor& scale(std::string_view bone, float time, const engine::Vec3& scale);
  // Rest-pose keys for every bone at `time` (a clip that starts or ends at rest).
  ClipAuthor& rest(float time);

  std::shared_ptr<engine::AnimationClip> clip() const { return clip_; }

 private:
  float checkedTime(float time) const;

  const Skeleton* skeleton_;
  std::shared_ptr<engine::AnimationClip> clip_;
};

// One leg of a gait: the bone it swings from (pitch about its x axis; positive moves the foot back),
// an optional lower bone that bends while the foot is in the air, and the leg's phase in the cycle.
struct GaitLeg {
  std::string hip;
  std::string knee;     // "" for a leg without a bending joint
  float phase = 0;      // 0..1, when in the cycle this foot touches down
  float length = 1;     // hip to ground, metres
  float kneeBend = 40;  // degrees at mid-swing (its sign picks the bending direction)
};

// A looping gait. Each foot touches down at its phase and stays on the ground for `duty` of the cycle
// while the body moves over it at speed() (so the foot does not slide), then lifts and swings forward
// again. The body bobs twice per cycle.
struct Gait {
  float cycleSeconds = 1;  // one full stride of every leg, > 0
  float stride = 1;        // metres the body travels per cycle, >= 0; stride * duty below 2 * length
  float duty = 0.6f;       // fraction of the cycle a foot is down, in (0, 1)
  float bodyBob = 0.03f;   // metres up and down, >= 0
  std::string body;        // the bone that bobs ("" for none)
  std::vector<GaitLeg> legs;
  int samples = 16;  // keys per cycle (at least 4)

  // Ground speed that matches the stride without sliding feet, metres per second.
  float speed() const { return stride / cycleSeconds; }
};

// A walk (long duty, gentle bob) and a run (short duty, more bob, quicker cycle) over the same legs.
Gait walkGait(std::vector<GaitLeg> legs, std::string body, float stride, float cycleSeconds);
Gait runGait(std::vector<GaitLeg> legs, std::string body, float stride, float cycleSeconds);

// The looping clip of a gait for `skeleton`. Bad parameters or unknown bones are content errors.
std::shared_ptr<engine::AnimationClip> gaitClip(const Skeleton& skeleton, std::string name, const Gait& gait);

// The hip pitch of a leg (degrees) and whether its foot is down, at `cycle` (0..1) of the gait.
struct LegPose {
  float hipPitch = 0;
  float kneeBend = 0;
  bool planted = false;
};
LegPose legPose(const Gait& gait, const GaitLeg& leg, float cycle);

}  // namespace content::kit
