#pragma once
// The smallest animal the hit code acts on: a root on the ignore-ray layer with a DamageManager, a
// clip player holding "Fall", an audio source, a navigation agent and a heads-up marker point,
// and body parts (box colliders in a row along x) each with one hit receiver.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/colliders.h"
#include "platform/bullet_kit.h"
#include "platform/hud_markers.h"
#include "rifle/DamageManager.h"
#include "rifle/Hit_Body.h"
#include "support/engine_test.h"

namespace rifletest {

using engine::Vec3;

class AnimalHitTest : public testsupport::EngineTest {
 protected:
  struct Animal {
    engine::SceneObject* root;
    rifle::DamageManager* damage;
    std::vector<engine::SceneObject*> parts;
  };

  void SetUp() override {
    EngineTest::SetUp();
    eng().time().setPhysicsStep(0.02f);
  }

  // An animal at `at` with `variants` death variants and `parts` body parts at x = at.x + 2i; each
  // part gets a receiver of class R with Suffix i. `clips` adds the clip player (with "Fall").
  template <class R = rifle::Hit_Body>
  Animal animal(const Vec3& at, int hp = 100, int variants = 4, int parts = 1, bool clips = true) {
    Animal a{};
    eng().build([&] {
      auto& root = eng().createObject("Deer");
      root.setLayer(engine::kIgnoreRaycastLayer);
      root.transform().setPosition(at);
      if (clips) {
        auto& player = root.addComponent<engine::ClipPlayer>();
        player.setPlayAutomatically(false);
        for (const char* n : {"Idle", "Fall"}) {
          auto c = std::make_shared<engine::AnimationClip>(n, 1.0f, engine::WrapMode::Once);
          c->addEuler("", 0, Vec3(0));
          player.addClip(c);
        }
      }
      root.addComponent<engine::AudioSource>().setPlayOnAwake(false);
      root.addComponent<engine::NavAgent>();
      auto& hud = eng().createObject("HUDPoint", &root.transform());
      hud.addComponent<platform::HudMarker>();
      a.damage = &root.addComponent<rifle::DamageManager>();
      a.damage->hp = hp;
      a.damage->HUDElementObj = &hud;
      for (int i = 0; i < variants; ++i) a.damage->deadbody.emplace_back(&root);
      for (int i = 0; i < parts; ++i) {
        auto& part = eng().createObject("Part" + std::to_string(i), &root.transform());
        part.transform().setLocalPosition(Vec3(2.0f * i, 1, 0));
        part.addComponent<engine::BoxCollider>().setSize(Vec3(1));
        part.addComponent<R>().Suffix = i;
        a.parts.push_back(&part);
      }
      a.root = &root;
    });
    return a;
  }

  template <class R = rifle::Hit_Body>
  static R& receiver(const Animal& a, int part = 0) {
    return *a.parts.at(static_cast<std::size_t>(part))->getComponent<R>();
  }

  // A straight bullet (no gravity) fired along +z from 20 m before `target`'s centre.
  platform::Projectile& fireAt(const engine::SceneObject& target, int damage = 30, int force = 100) {
    auto& o = eng().createObject("Bullet");
    o.transform().setPosition(target.transform().position() - Vec3(0, 0, 20));
    auto& p = o.addComponent<platform::Projectile>();
    p.Damage = damage;
    p.HitForce = force;
    p.GravityScale = 0;
    p.Speed = 400;
    return p;
  }

  static bool playingFall(const Animal& a) {
    auto* player = a.root->getComponent<engine::ClipPlayer>();
    return player && player->isPlaying("Fall");
  }
};

}  // namespace rifletest
