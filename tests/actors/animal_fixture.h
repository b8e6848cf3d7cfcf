#pragma once
// The smallest world an animal walks in: a floor, a player with an eye child, and animals with a
// character controller, a clip player holding the named clips and an audio source.
#include <memory>
#include <string>
#include <vector>

#include "actors/AnimalMovement.h"
#include "actors/WaypointGroup.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/colliders.h"
#include "support/engine_test.h"

namespace actorstest {

using engine::Vec3;

class AnimalTest : public testsupport::EngineTest {
 protected:
  static constexpr float kHeight = 1.2f;  // the animals' capsule, end to end

  // A floor whose top is at y = 0, `size` metres square, centred on `at` (x, z).
  engine::SceneObject& floor(const Vec3& at = Vec3(0), float size = 400) {
    auto& o = eng().createObject("Floor");
    o.transform().setPosition(Vec3(at.x, -0.5f, at.z));
    o.addComponent<engine::BoxCollider>().setSize(Vec3(size, 1, size));
    return o;
  }

  engine::SceneObject& player(const Vec3& at, bool tagged = true) {
    auto& p = eng().createObject("Player");
    if (tagged) p.setTag("Player");
    p.transform().setPosition(at);
    auto& eye = eng().createObject("Eye", &p.transform());
    eye.transform().setLocalPosition(Vec3(0, 1.6f, 0));
    return p;
  }

  // Clips that loop (walk, run, idles) or play once (roar, strikes), each `seconds` long.
  static std::shared_ptr<engine::AnimationClip> clip(const std::string& name, float seconds = 1,
                                                     engine::WrapMode wrap = engine::WrapMode::Loop) {
    auto c = std::make_shared<engine::AnimationClip>(name, seconds, wrap);
    c->addEuler("", 0, Vec3(0));
    return c;
  }

  // An animal standing at `at` with the usual clip set; the caller sets its fields before a frame.
  actors::AnimalMovement& animal(const Vec3& at, const std::string& name = "Animal") {
    return locomotion<actors::AnimalMovement>(at, name);
  }

  // The same animal with another locomotion component of the same fields (a predator's, a prey's).
  template <class Movement>
  Movement& locomotion(const Vec3& at, const std::string& name = "Animal") {
    auto& o = eng().createObject(name);
    o.transform().setPosition(at);
    auto& cc = o.addComponent<engine::CharacterController>();
    cc.setRadius(0.4f);
    cc.setHeight(kHeight);
    cc.setCenter(Vec3(0, kHeight / 2, 0));
    auto& clips = o.addComponent<engine::ClipPlayer>();
    clips.setPlayAutomatically(false);
    for (const char* n : {"aimPose", "Run", "Idle", "Idle2"}) clips.addClip(clip(n));
    for (const char* n : {"roar", "Attack1", "Attack2", "PreyAttack"})
      clips.addClip(clip(n, 1, engine::WrapMode::Once));
    o.addComponent<engine::AudioSource>().setPlayOnAwake(false);
    auto& m = o.addComponent<Movement>();
    m.moveSpeed = 1.5f;
    m.runSpeed = 6;
    m.IdlePose = {"Idle", "Idle2"};
    m.attackAnimations = {"Attack1", "Attack2"};
    m.preyAttackAnim = "PreyAttack";
    m.DistanceToGround = kHeight / 2;
    return m;
  }

  // A waypoint group of children at `points` (world positions).
  actors::WaypointGroup& route(const std::vector<Vec3>& points, const std::string& name = "Route") {
    auto& g = eng().createObject(name);
    for (std::size_t i = 0; i < points.size(); ++i) {
      auto& w = eng().createObject(name + "_" + std::to_string(i), &g.transform());
      w.transform().setPosition(points[i]);
    }
    return g.addComponent<actors::WaypointGroup>();
  }

  static engine::ClipPlayer& clips(engine::Component& m) {
    return *m.object().getComponent<engine::ClipPlayer>();
  }
};

}  // namespace actorstest
