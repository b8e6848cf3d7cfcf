// Clips of the four-legged rig, written as pose functions of time and sampled into keys.
#include <array>
#include <cmath>
#include <functional>

#include "content/animals/quadruped.h"

namespace content {
namespace {

constexpr float kPi = 3.14159265f;

// Offsets from the rest pose; angles in degrees.
struct Pose {
  engine::Vec3 body{0};       // Body position offset
  engine::Vec3 bodyEuler{0};  // x: nose down, z: roll
  float neck = 0;             // raises the neck
  float head = 0;             // raises the head
  float tail = 0;             // sways the tail sideways
  float tailLift = 0;
  std::array<float, 4> leg{};   // swing, positive moves the foot back
  std::array<float, 4> knee{};  // bend, positive moves the lower foot back
};

using PoseAt = std::function<Pose(float)>;

engine::Quat aboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), engine::Vec3(1, 0, 0)); }

// 0 before a, rising to 1 at b, 1 until c, falling to 0 at d (smoothstep ramps).
float envelope(float t, float a, float b, float c, float d) {
  auto ramp = [](float x) {
    x = x < 0 ? 0 : x > 1 ? 1 : x;
    return x * x * (3 - 2 * x);
  };
  if (t <= b) return b > a ? ramp((t - a) / (b - a)) : (t >= a ? 1.0f : 0.0f);
  if (t <= c) return 1;
  return d > c ? 1 - ramp((t - c) / (d - c)) : 0;
}

std::shared_ptr<engine::AnimationClip> sampleClip(const QuadrupedShape& s, const char* name, float length,
                                                  engine::WrapMode wrap, int keys, const PoseAt& at) {
  const QuadrupedRig rig = QuadrupedRig::of(s);
  auto clip = std::make_shared<engine::AnimationClip>(name, length, wrap);
  for (int k = 0; k <= keys; ++k) {
    const float t = length * static_cast<float>(k) / static_cast<float>(keys);
    const Pose p = at(t);
    clip->addPosition("Model/Body", t, engine::Vec3(0, rig.bodyY, 0) + p.body);
    clip->addRotation("Model/Body", t, engine::quatFromEuler(p.bodyEuler));
    clip->addRotation("Model/Body/Neck", t, aboutX(-(s.neckPitch + p.neck)));
    clip->addRotation("Model/Body/Neck/Head", t, aboutX(s.neckPitch - p.head));
    clip->addRotation(
        "Model/Body/Tail", t,
        glm::angleAxis(glm::radians(p.tail), engine::Vec3(0, 1, 0)) * aboutX(p.tailLift - s.tailDroop));
    for (int i = 0; i < 4; ++i) {
      const std::string leg = std::string("Model/Body/Leg") + kLegNames[i];
      clip->addRotation(leg, t, aboutX(p.leg[i]));
      clip->addRotation(leg + "/Knee" + kLegNames[i], t, aboutX(p.knee[i]));
    }
  }
  return clip;
}

// The trot: legs FL+BR and FR+BL alternate. In stance the foot's offset along the body moves
// back at a constant rate (the swing angle follows asin of a linear ramp) and the body drops by
// what the slanted leg loses in height, so a root moving at gaitSpeed() leaves the foot still.
Pose trot(const QuadrupedShape& s, const Gait& g, float t) {
  Pose p;
  const float sinA = std::sin(glm::radians(g.swingDegrees));
  const float phase = std::fmod(t / g.period, 1.0f);
  float stanceAngle = 0;
  for (int i = 0; i < 4; ++i) {
    const bool pairA = i == 0 || i == 3;
    const float ph = std::fmod(phase + (pairA ? 0.0f : 0.5f), 1.0f);
    if (ph < 0.5f) {
      const float u = ph / 0.5f;
      p.leg[i] = glm::degrees(std::asin(sinA * (2 * u - 1)));
      stanceAngle = p.leg[i];
    } else {
      const float u = (ph - 0.5f) / 0.5f;
      p.leg[i] = g.swingDegrees * std::cos(kPi * u);
      p.knee[i] = g.kneeLift * std::sin(kPi * u);
    }
  }
  p.body.y = -s.legLength * (1 - std::cos(glm::radians(stanceAngle)));
  p.head = 3 * std::sin(4 * kPi * phase);
  p.tail = 8 * std::sin(2 * kPi * phase);
  return p;
}

void addLocomotion(const QuadrupedShape& s, std::vector<std::shared_ptr<engine::AnimationClip>>& out) {
  using engine::WrapMode;
  auto walk = [&s](float t) { return trot(s, s.walk, t); };
  out.push_back(sampleClip(s, "aimPose", s.walk.period, WrapMode::Loop, 48, walk));
  out.push_back(sampleClip(s, "Walk", s.walk.period, WrapMode::Loop, 48, walk));
  out.push_back(sampleClip(s, "Run", s.run.period, WrapMode::Loop, 48, [&s](float t) {
    Pose p = trot(s, s.run, t);
    p.neck = -5;
    p.tailLift = 15;
    return p;
  }));
}

void addIdles(const QuadrupedShape& s, std::vector<std::shared_ptr<engine::AnimationClip>>& out) {
  using engine::WrapMode;
  out.push_back(sampleClip(s, "Idle", 3, WrapMode::Loop, 12, [&s](float t) {
    Pose p;
    const float w = std::sin(2 * kPi * t / 3);
    p.body.y = 0.01f * s.bodyHeight * w;
    p.head = 4 * w;
    p.tail = 12 * std::sin(2 * kPi * t / 1.5f);
    return p;
  }));
  // Head down to the ground (grazing, or sniffing for the hunters) and back up.
  out.push_back(sampleClip(s, "Idle2", 4, WrapMode::Loop, 16, [&s](float t) {
    Pose p;
    const float e = envelope(t, 0.2f, 1.2f, 2.8f, 3.8f);
    p.neck = -(s.neckPitch + 35) * e;
    p.head = -25 * e;
    p.leg[0] = p.leg[1] = -6 * e;
    p.tail = 10 * std::sin(2 * kPi * t / 2);
    return p;
  }));
}

void addAttacks(const QuadrupedShape& s, std::vector<std::shared_ptr<engine::AnimationClip>>& out) {
  using engine::WrapMode;
  // Once: the charge starts only when nothing plays.
  out.push_back(sampleClip(s, "roar", 1.6f, WrapMode::Once, 16, [](float t) {
    Pose p;
    const float e = envelope(t, 0, 0.4f, 1.1f, 1.6f);
    p.neck = 15 * e;
    p.head = 25 * e;
    p.bodyEuler.x = -6 * e;
    p.tailLift = 20 * e;
    return p;
  }));
  out.push_back(sampleClip(s, "Attack1", 0.8f, WrapMode::Once, 16, [&s](float t) {
    Pose p;
    const float e = envelope(t, 0, 0.25f, 0.4f, 0.8f);
    p.body.z = 0.15f * s.bodyLength * e;
    p.bodyEuler.x = 8 * e;
    p.leg[0] = p.leg[1] = -30 * e;
    p.leg[2] = p.leg[3] = 15 * e;
    p.neck = -10 * e;
    p.head = -10 * e;
    return p;
  }));
  out.push_back(sampleClip(s, "Attack2", 0.9f, WrapMode::Once, 18, [&s](float t) {
    Pose p;
    const float e = envelope(t, 0, 0.35f, 0.5f, 0.9f);
    p.bodyEuler.x = -25 * e;
    p.body.y = 0.1f * s.bodyHeight * e;
    p.leg[0] = p.leg[1] = -50 * e;
    p.knee[0] = p.knee[1] = 60 * e;
    p.leg[2] = p.leg[3] = 20 * e;
    p.head = 10 * e;
    return p;
  }));
  // Crouch, then spring at the prey with the head low.
  out.push_back(sampleClip(s, "PreyAttack", 1.0f, WrapMode::Once, 20, [&s](float t) {
    Pose p;
    const float crouch = envelope(t, 0, 0.4f, 0.45f, 0.6f);
    const float leap = envelope(t, 0.4f, 0.6f, 0.7f, 1.0f);
    p.body.y = -0.2f * s.legLength * crouch;
    p.body.z = 0.3f * s.bodyLength * leap;
    p.leg[0] = p.leg[1] = -40 * leap;
    p.leg[2] = p.leg[3] = 30 * leap;
    p.knee[2] = p.knee[3] = 40 * crouch;
    p.neck = -20 * (crouch + leap);
    p.head = -15 * leap;
    return p;
  }));
}

// Rolls onto the left side and stays there; death folds the legs first and goes down slower.
Pose lyingDown(const QuadrupedShape& s, const QuadrupedRig& rig, float roll, float fold) {
  Pose p;
  p.bodyEuler.z = 90 * roll;
  p.body.y = -(rig.bodyY - 0.5f * s.bodyWidth) * roll - 0.3f * s.legLength * fold * (1 - roll);
  for (int i = 0; i < 4; ++i) {
    p.knee[i] = 70 * fold;
    p.leg[i] = (i < 2 ? -20.0f : 20.0f) * roll - 25 * fold;
  }
  p.neck = -(s.neckPitch * 0.7f) * roll;
  p.head = -10 * roll;
  p.tailLift = -10 * roll;
  return p;
}

void addDeaths(const QuadrupedShape& s, std::vector<std::shared_ptr<engine::AnimationClip>>& out) {
  using engine::WrapMode;
  const QuadrupedRig rig = QuadrupedRig::of(s);
  out.push_back(sampleClip(s, "Fall", 1.2f, WrapMode::Once, 16, [&s, rig](float t) {
    return lyingDown(s, rig, envelope(t, 0, 0.8f, 2, 2), envelope(t, 0, 0.3f, 0.5f, 1.2f) * 0.5f);
  }));
  out.push_back(sampleClip(s, "death", 2.0f, WrapMode::Once, 20, [&s, rig](float t) {
    return lyingDown(s, rig, envelope(t, 0.7f, 1.8f, 3, 3), envelope(t, 0, 0.7f, 1.2f, 2.0f));
  }));
}

}  // namespace

float gaitSpeed(const Gait& gait, float legLength) {
  // Each foot travels 2 L sin(A) back along the body in half a period.
  return gait.period > 0 ? 4 * legLength * std::sin(glm::radians(gait.swingDegrees)) / gait.period : 0;
}

std::vector<std::shared_ptr<engine::AnimationClip>> quadrupedClips(const QuadrupedShape& shape) {
  std::vector<std::shared_ptr<engine::AnimationClip>> clips;
  addIdles(shape, clips);
  addLocomotion(shape, clips);
  addAttacks(shape, clips);
  addDeaths(shape, clips);
  return clips;
}

}  // namespace content
