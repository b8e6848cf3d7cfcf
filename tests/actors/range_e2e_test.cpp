// End-to-end: a scripted player on the Range's stand drives only input (look axes, the breath key,
// zoom and fire) and takes the deer at 150 m and at 300 m.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "actors/AnimalMovement.h"
#include "content/content.h"
#include "content/range.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "platform/first_person_controller.h"
#include "rifle/DamageManager.h"
#include "rifle/FPSInputController.h"
#include "rifle/Gun.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

float wrapDegrees(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

class RangeEndToEnd : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::registerContent(eng());
    ASSERT_TRUE(eng().loadScene(content::kRangeScene));
    step();
    SceneObject* player = eng().findWithTag("Player");
    ASSERT_NE(player, nullptr);
    camera = player->transform().find("MainCamera")->object().getComponent<engine::Camera>();
    fps = player->getComponent<platform::FirstPersonController>();
    controls = player->getComponent<Footsteps::FPSInputController>();
    ASSERT_TRUE(camera && fps && controls);
    script = std::make_shared<engine::ScriptedInput>();
    input().addSource(script);
    step(30);
  }
  engine::Input& input() { return eng().service<engine::Input>(); }
  Footsteps::Gun& gun() { return *Footsteps::Gun::Instance; }

  SceneObject& animal(const char* name) {
    SceneObject* o = eng().find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  static Vec3 body(SceneObject& animal) { return animal.transform().find("Model/Body")->position(); }

  // What the centre of the view rests on: the first collider along the view's axis, alert volumes
  // passed (as the rifle's shot passes them).
  SceneObject* underCrosshair() {
    auto& physics = eng().service<engine::Physics>();
    const auto& eye = camera->transform();
    for (const engine::RayHit& h : physics.raycastAll(eye.position(), eye.forward(), 1000.0f)) {
      if (h.object()->compareTag("stg")) continue;
      return h.object();
    }
    return nullptr;
  }
  static bool partOf(const SceneObject* o, const SceneObject& animal) {
    return o && o->transform().isChildOf(animal.transform());
  }

  // One frame of look input that turns the view half way toward `target` (the feedback absorbs
  // the one-frame input delay, the zoomed sensitivity and the aim sway).
  void lookToward(const Vec3& target) {
    const auto& eye = camera->transform();
    const Vec3 want = glm::normalize(target - eye.position()), have = eye.forward();
    const float yawError = wrapDegrees(glm::degrees(std::atan2(want.x, want.z) - std::atan2(have.x, have.z)));
    const float pitchError = glm::degrees(std::asin(want.y) - std::asin(have.y));
    const float kx = fps->sensitivityX * fps->sensitivityXMult * controls->lookScale();
    const float ky = fps->sensitivityY * fps->sensitivityYMult * controls->lookScale();
    input().setVirtualAxis("Mouse X", kx > 0 ? 0.5f * yawError / kx : 0);
    input().setVirtualAxis("Mouse Y", ky > 0 ? 0.5f * pitchError / ky : 0);
    step();
  }

  // Tracks `target`'s body, raised by `above` metres, until the view has rested there for 20
  // frames running: on the body itself, or (when aiming above it) clear of the animal.
  bool aimAt(SceneObject& target, float above = 0, int maxFrames = 60 * 20) {
    int steady = 0;
    for (int i = 0; i < maxFrames && steady < 20; ++i) {
      lookToward(body(target) + Vec3(0, above, 0));
      const bool on = partOf(underCrosshair(), target);
      steady = on == (above == 0) ? steady + 1 : 0;
    }
    return steady >= 20;
  }

  // Scope up with the zoom button, then `steps` wheel notches of magnification.
  void zoomIn(int steps) {
    script->tapButton("Fire2");
    step(2);
    for (int i = 0; i < steps; ++i) {
      script->scroll(1);
      step(2);
    }
    step(60);  // the view's field of view eases to the level's
  }

  // Presses "Fire1" while holding the aim on `target` (raised by `above`).
  void fire(SceneObject& target, float above = 0) {
    lookToward(body(target) + Vec3(0, above, 0));
    script->tapButton("Fire1", 2);
    lookToward(body(target) + Vec3(0, above, 0));
    lookToward(body(target) + Vec3(0, above, 0));
    input().setVirtualAxis("Mouse X", 0);
    input().setVirtualAxis("Mouse Y", 0);
  }

  // Ready to fire again: the bolt has been worked (cooldown, then the bolt clip).
  void waitForTheBolt() {
    for (int i = 0; i < 60 * 5 && (gun().state() != 0 || gun().AmmoIn < 1); ++i) step();
  }

  // Killed: no hit points left, its locomotion and damage model stopped.
  static bool dead(SceneObject& animal) {
    auto* walk = animal.getComponent<actors::AnimalMovement>();
    auto* damage = animal.getComponent<rifle::DamageManager>();
    return walk && !walk->enabled() && damage && !damage->enabled() && damage->hp <= 0;
  }

  engine::Camera* camera = nullptr;
  platform::FirstPersonController* fps = nullptr;
  Footsteps::FPSInputController* controls = nullptr;
  std::shared_ptr<engine::ScriptedInput> script;
};

TEST_F(RangeEndToEnd, ZoomedShotTakesTheDeerAt150m) {
  SceneObject& deer = animal("Deer150");
  script->pressKey(engine::Key::LeftShift);  // hold the breath: the scoped view steadies
  ASSERT_TRUE(aimAt(deer)) << "never on target";
  zoomIn(2);
  EXPECT_TRUE(gun().Zooming);
  EXPECT_LT(camera->fieldOfView(), 10.0f);
  ASSERT_TRUE(aimAt(deer)) << "lost the deer in the scope";
  const int kills = Footsteps::Gun::Counter;
  fire(deer);
  EXPECT_TRUE(dead(deer));
  EXPECT_EQ(Footsteps::Gun::Counter, kills + 1);
  EXPECT_FALSE(dead(animal("Deer300")));
  stepSeconds(8);  // the body is taken away after 7 s
  EXPECT_EQ(eng().find("Deer150"), nullptr);
}

// The rifle's shot is a ray from the centre of the view, instantaneous and straight: at 300 m a
// hold-over for bullet drop sends it over the deer's back, and the crosshair on the body kills.
TEST_F(RangeEndToEnd, ThreeHundredMetreShotGoesWhereTheCrosshairRests) {
  SceneObject& deer = animal("Deer300");
  script->pressKey(engine::Key::LeftShift);
  zoomIn(3);
  ASSERT_TRUE(aimAt(deer, 1.2f)) << "never steady above the deer";
  fire(deer, 1.2f);
  EXPECT_EQ(gun().AmmoIn, 0);  // the shot went
  EXPECT_FALSE(dead(deer));
  EXPECT_FALSE(deer.getComponent<actors::AnimalMovement>()->Attack);  // nothing near it was struck
  waitForTheBolt();
  ASSERT_TRUE(aimAt(deer)) << "never on target";
  fire(deer);
  EXPECT_TRUE(dead(deer));
}

}  // namespace
