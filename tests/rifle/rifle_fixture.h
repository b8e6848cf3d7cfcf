#pragma once
// A player with a first-person controller, a view camera and a rifle holder carrying one content
// rifle ("Sniper1" unless told), started and ready to fire.
#include <string>

#include "content/content.h"
#include "engine/animation/clip_player.h"
#include "engine/render/camera.h"
#include "level/LevelManager.h"
#include "platform/first_person_controller.h"
#include "rifle/Gun.h"
#include "rifle/GunHanddle.h"
#include "support/engine_test.h"

namespace rifletest {

class RifleTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The shared fields outlive an engine; each test starts them as a program run does.
    Footsteps::Gun::Counter = 0;
    Footsteps::Gun::MouseSensitiveZoom = 0.5f;
    Footsteps::Gun::showCrosshairImg = true;
    level::LevelManager::deers = level::LevelManager::totalDeers = 0;
    content::registerContent(eng());
    eng().time().setPhysicsStep(kFrame);
  }

  // Builds the player and holder and `count` rifles of `rifleTemplate`; steps one frame to start.
  void makePlayer(const std::string& rifleTemplate = "Sniper1", int count = 1) {
    player = &eng().createObject("Player");
    player->setTag("Player");
    auto& head = eng().createObject("Head", &player->transform());
    head.transform().setLocalPosition(engine::Vec3(0, 1.6f, 0));
    view = &head.addComponent<engine::Camera>();
    fps = &player->addComponent<platform::FirstPersonController>();
    auto& holderObject = eng().createObject("Holder", &head.transform());
    holder = &holderObject.addComponent<Footsteps::GunHanddle>();
    holder->FPScamera = view;
    for (int i = 0; i < count; ++i) {
      eng().instantiate(rifleTemplate, holderObject.transform().position(),
                        holderObject.transform().rotation(), &holderObject.transform());
    }
    step();
    gun = holder->CurrentGun.get();
  }

  engine::ClipPlayer& anim() { return *gun->object().getComponent<engine::ClipPlayer>(); }
  // Live "Shell" objects (ejected cases).
  int shells() const {
    int n = 0;
    for (engine::SceneObject* o : const_cast<RifleTest*>(this)->eng().rootObjects())
      if (o->name() == "Shell" && !o->destroyed()) ++n;
    return n;
  }
  // Steps frames until `done` holds or `seconds` of game time pass; returns the game seconds taken.
  template <class Pred>
  double stepUntil(Pred done, double seconds = 10) {
    const double start = eng().time().now();
    while (!done() && eng().time().now() - start < seconds) step();
    return eng().time().now() - start;
  }

  // Steps until the rifle is ready with a round chambered.
  void readyToFire() {
    stepUntil([&] { return gun->state() == 0 && gun->AmmoIn == 1; });
  }

  engine::SceneObject* player = nullptr;
  engine::Camera* view = nullptr;
  platform::FirstPersonController* fps = nullptr;
  Footsteps::GunHanddle* holder = nullptr;
  Footsteps::Gun* gun = nullptr;
};

}  // namespace rifletest
