/*
 * Checks a round dial in both directions: dragging turns the handle and sets the value shown, and
 * a health component moves the handle and the label.
 */
#include "rifle/CircleHealthBar.h"

#include <gtest/gtest.h>

#include "actors/SelfDamage.h"
#include "dial_fixture.h"

namespace {

using rifle::CircleHealthBar;

class CircleHealthBarTest : public rifletest::DialTest {
 protected:
  void SetUp() override {
    DialTest::SetUp();
    bar = &dial->addComponent<CircleHealthBar>();
    bar->handle = handle;
    bar->valTxt = label;
  }
  CircleHealthBar* bar = nullptr;
};

TEST_F(CircleHealthBarTest, DragCoversTheWideArc) {
  struct Case {
    float pointer;
    float handle;
    const char* shown;  // a refused angle leaves the last value
  };
  // The handle stands 135 degrees past the pointer: 341 + 135 = 476, which is 116. Pointers 300
  // and 226 lie in the gap between 224 and 341 and are refused, so they repeat the result of the
  // case before them and the order matters.
  const Case cases[] = {{224, 359, "0.0"}, {341, 116, "1.0"}, {100, 235, "0.5"},
                        {1, 136, "0.9"},   {300, 136, "0.9"}, {226, 136, "0.9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    pointAt(c.pointer);
    bar->onHandleDrag();
    EXPECT_NEAR(std::fmod(handleZ() + 0.01f, 360.0f), c.handle + 0.01f, 0.05f);
    EXPECT_EQ(label->text(), c.shown);
  }
}

TEST_F(CircleHealthBarTest, FollowsThePlayersHealth) {
  auto& player = eng().createObject("Player");
  auto& health = player.addComponent<actors::SelfDamage>();
  bar->health = &health;
  step();
  EXPECT_EQ(label->text(), "1.0");
  EXPECT_NEAR(handleZ(), 115, 0.05f);
  health.Damage(0.3f);
  step();
  EXPECT_EQ(label->text(), "0.7");
  // The handle sits where a drag would have shown the same value.
  EXPECT_NEAR(handleZ(), CircleHealthBar::handleForValue(0.7f), 0.05f);
  // Takes the 135 degrees off again to get the pointer angle; adding 360 keeps it from going
  // negative.
  pointAt(std::fmod(CircleHealthBar::handleForValue(0.7f) - 135 + 360, 360.0f));
  bar->onHandleDrag();
  EXPECT_NEAR(bar->value(), 0.7f, 1e-3f);
}

}  // namespace
