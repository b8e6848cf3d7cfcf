// The hunt's heads-up display: every picture it draws has its art, the target panel shows the
// level's animal, and the touch buttons' pictures show exactly while the touch-controls rig does.
#include <gtest/gtest.h>

#include "content/content.h"
#include "content/hunt/hunt_levels.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/storage/storage.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "level/GameManagerScript.h"
#include "level/LevelManager.h"
#include "level/TextTyper.h"
#include "platform/touch_controls.h"
#include "rifle/Gun.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;
using platform::TouchControls;

class HuntDisplayTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TouchControls::setForced(false);
    content::registerContent(eng());
  }
  void TearDown() override {
    TouchControls::setForced(false);
    EngineTest::TearDown();
  }

  // Loads the hunt at a level and steps until its level table runs.
  level::LevelManager& hunt(int mode, int level) {
    auto& prefs = eng().service<engine::Storage>().prefs();
    prefs.setInt("animalLevel", mode);
    prefs.setInt(mode == 0 ? "StartHerbilevel" : "StartCarnilevel", level);
    EXPECT_TRUE(eng().loadScene(content::kHuntScene));
    for (int f = 0; f < 1200 && !level::LevelManager::instance; ++f) step();
    step(2);
    return *level::LevelManager::instance;
  }
  SceneObject& display(const std::string& path) {
    engine::Transform* t = eng().find("HUD Canvas")->transform().find("HUD/" + path);
    EXPECT_NE(t, nullptr) << path;
    return t->object();
  }
  std::string spriteOf(const std::string& path) {
    const auto* image = display(path).getComponent<engine::Image>();
    return image && image->sprite() ? image->sprite()->name() : "";
  }
  bool drawn(const std::string& path) {
    SceneObject& o = display(path);
    const auto* image = o.getComponent<engine::Image>();
    return o.activeInHierarchy() && image && image->enabled();
  }
};

bool stretched(const SceneObject& o) {
  const auto* r = o.getComponent<engine::UIRect>();
  return r && r->anchorMin() == engine::Vec2(0) && r->anchorMax() == engine::Vec2(1);
}

// Every image of the hunt's screens, shown or not, wears a picture with pixels; only colour washes
// that cover their whole parent (fades, dimming, panel backdrops) may be plain colour.
TEST_F(HuntDisplayTest, EveryImageOfTheHuntHasAPicture) {
  hunt(0, 4);
  int images = 0;
  for (SceneObject* root : eng().rootObjects())
    for (engine::Image* image : root->getComponentsInChildren<engine::Image>(true)) {
      ++images;
      const bool pictured = image->sprite() && image->sprite()->texture();
      EXPECT_TRUE(pictured || stretched(image->object()))
          << image->object().name() << " under " << root->name() << " has no picture";
    }
  EXPECT_GT(images, 20);
  // The level table gave the scope button and the zoom track the first rifle family's pictures.
  EXPECT_EQ(spriteOf("Fire2"), "Button/Scope1");
  EXPECT_EQ(spriteOf("ZoomSlider"), "Hud/ZoomTrack1");
}

// The target panel shows the level's animal for every target type, snow animals on their own badge.
TEST_F(HuntDisplayTest, TargetPanelShowsTheLevelsAnimal) {
  struct Case {
    int mode, level;
    const char* icon;
  } cases[] = {{0, 1, "Icon/Buffalo"}, {0, 8, "Icon/Ibex"}, {1, 2, "Icon/SnowLion"}, {1, 3, "Icon/Leopard"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(content::huntGroupName(c.mode, c.level));
    hunt(c.mode, c.level);
    EXPECT_EQ(spriteOf("DeerImg/TargetIcon"), c.icon);
    EXPECT_TRUE(drawn("DeerImg/TargetIcon"));
    EXPECT_EQ(spriteOf("DeerImg"), "Hud/TargetPanel");
  }
}

// The touch pictures sit on the rig's controls and show only while the rig shows, which then
// leaves their drawing to the display; pausing hides the fire buttons with the rest.
TEST_F(HuntDisplayTest, TouchPicturesShowOnlyWithTheTouchControls) {
  level::LevelManager& table = hunt(0, 4);
  table.object().getComponent<TextTyper>()->DeActive();
  step(3);
  TouchControls* rig = TouchControls::find(eng());
  ASSERT_NE(rig, nullptr);
  const char* pictures[] = {"Fire1", "Fire2", "BreathButton", "ReloadButton", "ZoomInButton", "PauseButton"};
  for (const char* p : pictures) EXPECT_FALSE(drawn(p)) << p;

  TouchControls::setForced(true);
  step(2);
  for (const char* p : pictures) EXPECT_TRUE(drawn(p)) << p;
  EXPECT_FALSE(rig->control("Fire")->getComponent<platform::TouchButton>()->drawn);
  EXPECT_FALSE(rig->control("LookPad")->getComponent<platform::TouchPad>()->drawn);  // no wash over the view
  const platform::ScreenArea area = rig->control("Fire")->getComponent<platform::TouchButton>()->area;
  auto& screen = eng().service<engine::Screen>();
  const engine::Vec2 size(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
  const engine::Rect r = display("Fire1").getComponent<engine::UIRect>()->screenRect();
  const engine::Vec2 centre = (area.min + area.size * 0.5f) * size;
  EXPECT_NEAR(r.x + r.width / 2, centre.x, 1.0f);
  EXPECT_NEAR(r.y + r.height / 2, centre.y, 1.0f);
  EXPECT_NEAR(r.width, r.height, 1.0f);
  EXPECT_NEAR(std::min(r.width, r.height), std::min(area.size.x * size.x, area.size.y * size.y), 1.0f);

  level::GameManagerScript::Instance->PauseMenu();
  step();
  EXPECT_FALSE(drawn("Fire1"));
  EXPECT_FALSE(drawn("Fire2"));
  level::GameManagerScript::Instance->Resume();
  step();
  EXPECT_TRUE(drawn("Fire1"));
}

// The scope overlay keeps the reticle square and as tall as the screen, and goes with the view
// camera (a bullet under the bullet camera does not ride behind the reticle); the zoom slider's
// knob follows the rifle's zoom level however it changed.
TEST_F(HuntDisplayTest, ScopeOverlayAndZoomKnobFollowTheRifle) {
  level::LevelManager& table = hunt(0, 4);
  table.object().getComponent<TextTyper>()->DeActive();
  step(3);
  Footsteps::Gun* gun = Footsteps::Gun::Instance.get();
  ASSERT_NE(gun, nullptr);
  gun->Zoom();
  gun->IndexZoom = 2;
  step(2);
  SceneObject* overlay = gun->CrosshairZoom.get();
  ASSERT_TRUE(overlay && overlay->activeInHierarchy());
  auto* canvas = overlay->getComponent<engine::Canvas>();
  EXPECT_TRUE(canvas->enabled());
  const engine::Rect reticle =
      overlay->transform().find("Reticle")->object().getComponent<engine::UIRect>()->screenRect();
  EXPECT_NEAR(reticle.width, reticle.height, 1.0f);
  EXPECT_NEAR(reticle.height, static_cast<float>(eng().service<engine::Screen>().height()), 1.0f);
  EXPECT_EQ(display("ZoomSlider").getComponent<engine::Slider>()->value(), 2);

  gun->NormalCamera->setEnabled(false);  // as a bullet-camera shot hides the view it holds the rifle in
  step();
  EXPECT_FALSE(canvas->enabled());
  gun->NormalCamera->setEnabled(true);
  step();
  EXPECT_TRUE(canvas->enabled());
}

}  // namespace
