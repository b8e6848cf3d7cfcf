#include "actors/SelfDamage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/PlayerDeath.h"
#include "content/content.h"
#include "engine/audio/audio_source.h"
#include "engine/core/math.h"
#include "engine/device/device.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/overlay.h"
#include "level/SceneFadeInOut.h"
#include "platform/first_person_controller.h"
#include "support/engine_test.h"

namespace {

using actors::PlayerDeath;
using actors::SelfDamage;
using engine::Vec3;

class SelfDamageTest : public testsupport::EngineTest {
 protected:
  struct Player {
    engine::SceneObject* object;
    SelfDamage* health;
    platform::FirstPersonController* controller;
    PlayerDeath* roll;
    engine::Image* bar;
  };

  Player player(bool withController = true) {
    Player p{};
    eng().build([&] {
      auto& o = eng().createObject("Player");
      o.setTag("Player");
      if (withController) p.controller = &o.addComponent<platform::FirstPersonController>();
      p.roll = &o.addComponent<PlayerDeath>();
      p.roll->setEnabled(false);
      p.health = &o.addComponent<SelfDamage>();
      auto& hud = eng().createObject("HUD");
      hud.addComponent<engine::Canvas>();
      auto& bar = eng().createObject("HealthBar", &hud.transform());
      p.bar = &bar.addComponent<engine::Image>();
      p.bar->setFillMethod(engine::FillMethod::Radial360);
      p.health->healthFill = p.bar;
      p.object = &o;
    });
    step();
    return p;
  }
};

// Strikes in order: health left, bar fill, and whether the player is dead after the last one.
TEST_F(SelfDamageTest, StrikesLowerHealthAndTheOneThatReachesAHundredthKills) {
  struct Case {
    std::vector<float> strikes;
    float health, bar;
    bool dead;
  };
  const Case cases[] = {
      {{0.5f}, 0.5f, 0.5f, false},
      {{0.5f, 0.5f}, 0, 0, true},
      {{0.25f, 0.25f, 0.25f}, 0.25f, 0.25f, false},
      {{0.98f}, 0.02f, 0.02f, false},
      {{0.99f}, 0.01f, 0.01f, true},
      {{2}, -1, 0, true},
      {{-0.5f}, 1, 1, false},  // never above full
      {{0.5f, -0.25f}, 0.75f, 0.75f, false},
      {{NAN, 0.5f}, 0.5f, 0.5f, false},  // a NaN strike is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.strikes.size() << " strikes, first " << c.strikes[0]);
    Player p = player();
    EXPECT_FALSE(SelfDamage::gameOver);
    const int vibrations = eng().service<engine::Device>().vibrationCount();
    for (float d : c.strikes) p.health->Damage(d);
    EXPECT_NEAR(p.health->healthLeft(), c.health, 1e-6f);
    EXPECT_NEAR(p.bar->fillAmount(), c.bar, 1e-6f);
    EXPECT_EQ(SelfDamage::gameOver, c.dead);
    EXPECT_EQ(eng().service<engine::Device>().vibrationCount() - vibrations, c.dead ? 1 : 0);
    EXPECT_EQ(p.roll->enabled(), c.dead);
    EXPECT_FLOAT_EQ(p.controller->stunY, 10);
    EXPECT_FLOAT_EQ(p.health->overlayAlpha(), 1);
    eng().destroy(*p.object);
    step();
  }
}

// gameOver outlives the scene until the next SelfDamage starts.
TEST_F(SelfDamageTest, GameOverIsSharedAndClearedWhenASelfDamageStarts) {
  auto& fade = eng().createObject("Fade").addComponent<level::SceneFadeInOut>();
  Player first = player();
  first.health->Damage(0.5f);
  EXPECT_TRUE(fade.sceneStarting);
  first.health->Damage(0.5f);
  EXPECT_TRUE(SelfDamage::gameOver);
  EXPECT_FALSE(fade.sceneStarting);  // the death fades the scene out
  eng().destroy(*first.object);
  step();
  EXPECT_TRUE(SelfDamage::gameOver);
  Player second = player(false);
  EXPECT_FALSE(SelfDamage::gameOver);
  second.health->Damage(0.3f);  // without a controller the bar still follows
  EXPECT_NEAR(second.bar->fillAmount(), 0.7f, 1e-6f);
}

// The overlay starts opaque and loses 1 % of its remaining opacity each pass; it covers the screen
// and leaves the overlay colour as it found it.
TEST_F(SelfDamageTest, TheHitOverlayFadesOnePercentPerPass) {
  Player p = player();
  p.health->TextureDamage = std::make_shared<engine::Texture>("Damage", 4, 4);
  eng().service<engine::Screen>().setSize(800, 600);
  p.health->Damage(0.1f);
  step();
  EXPECT_NEAR(p.health->overlayAlpha(), 0.99f, 1e-6f);
  auto& overlay = eng().service<engine::Overlay>();
  ASSERT_EQ(overlay.commands().size(), 1u);
  const auto& cmd = overlay.commands()[0];
  EXPECT_EQ(cmd.kind, engine::OverlayCommand::Kind::Texture);
  EXPECT_FLOAT_EQ(cmd.rect.width, 800);
  EXPECT_FLOAT_EQ(cmd.rect.height, 600);
  EXPECT_NEAR(cmd.color.w, 0.99f, 1e-6f);
  EXPECT_EQ(overlay.color(), engine::Vec4(1));
  step(99);
  EXPECT_NEAR(p.health->overlayAlpha(), std::pow(0.99f, 100.0f), 1e-4f);
}

// At death the view rolls onto its side, keeping its heading, and settles there; the dead player's
// controller no longer turns it back.
TEST_F(SelfDamageTest, TheDeadPlayersViewRollsOntoItsSideAndSettles) {
  for (float yaw : {0.0f, 30.0f, -120.0f}) {
    SCOPED_TRACE(testing::Message() << "yaw " << yaw);
    Player p = player();
    p.controller->lookInput = engine::Vec2(yaw / p.controller->sensitivityX, 0);
    step();
    p.controller->lookInput = engine::Vec2(0);
    p.health->Damage(0.6f);
    step(3);
    EXPECT_FALSE(p.roll->enabled());
    p.health->Damage(0.6f);
    EXPECT_FALSE(p.controller->enabled());
    const engine::Quat start = p.object->transform().rotation();
    step();
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(start) * p.object->transform().rotation())), 4.5f,
                0.05f);
    step(200);
    const engine::Quat settled = p.object->transform().rotation();
    const engine::Quat expected = engine::quatFromEuler(Vec3(0, yaw, -90));
    EXPECT_LT(glm::degrees(glm::angle(glm::inverse(expected) * settled)), 0.01f);
    step(60);
    EXPECT_LT(glm::degrees(glm::angle(glm::inverse(settled) * p.object->transform().rotation())), 0.01f);
    eng().destroy(*p.object);
    step();
  }
}

// The shipped player carries its health with a hit sound, the hit overlay and the death roll
// waiting to be switched on; a killing strike on it ends the hunt.
TEST_F(SelfDamageTest, ThePlayerTemplateCarriesItsHealth) {
  content::registerContent(eng());
  engine::SceneObject* p = eng().instantiate("Player");
  ASSERT_NE(p, nullptr);
  auto* health = p->getComponent<SelfDamage>();
  ASSERT_NE(health, nullptr);
  EXPECT_TRUE(health->playerHit);
  EXPECT_NE(health->TextureDamage, nullptr);
  EXPECT_NE(p->getComponent<engine::AudioSource>(), nullptr);
  auto* roll = p->getComponent<PlayerDeath>();
  ASSERT_NE(roll, nullptr);
  EXPECT_FALSE(roll->enabled());
  step();
  health->Damage(0.4f);
  EXPECT_FALSE(SelfDamage::gameOver);
  health->Damage(0.6f);
  EXPECT_TRUE(SelfDamage::gameOver);
  EXPECT_TRUE(roll->enabled());
}

}  // namespace
