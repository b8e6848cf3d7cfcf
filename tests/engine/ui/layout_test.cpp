/*
 * Checks the arithmetic of UI layout: anchored rectangles, canvas scaling, nested groups, image
 * fills and stacked lists. Rectangles are given as left, bottom, width and height, with y growing
 * upwards. The tests change a property or the screen size and read the result back at once,
 * without running a frame in between; the list test calls its layout pass by hand for that reason.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/layout.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

// One anchored rectangle and where it must land at each screen size. The size is the anchor span
// times the parent's size plus `sizeDelta`; `position` offsets the pivot from its reference point
// between the anchors.
struct Placement {
  const char* what;
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Rect at1280x720, at800x600;
};

TEST_F(UITest, AnchoredRectanglesAtTwoScreenSizes) {
  const Placement cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {590, 335, 100, 50},
       {350, 275, 100, 50}},
      {"stretched with a margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -20},
       {10, 10, 1260, 700},
       {10, 10, 780, 580}},
      {"top-right corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {100, 40},
       {1170, 670, 100, 40},
       {690, 550, 100, 40}},
      {"bottom strip, off-centre pivot",
       {0, 0},
       {1, 0},
       {0.25f, 0},
       {8, 4},
       {0, 30},
       {8, 4, 1280, 30},
       {8, 4, 800, 30}},
  };
  SceneObject& c = canvas("C");
  auto& r = eng().createObject("R", &c.transform()).addComponent<engine::UIRect>();
  // Top-right corner at 1280 x 720: the pivot sits at (1270, 710), so the left edge is 1270 - 100
  // = 1170 and the bottom 710 - 40 = 670. For the strip, the pivot at a quarter of the width
  // cancels out, leaving x = 8.
  for (const Placement& p : cases) {
    SCOPED_TRACE(p.what);
    r.set(p.anchorMin, p.anchorMax, p.pivot, p.position, p.sizeDelta);
    eng().service<engine::Screen>().setSize(1280, 720);
    EXPECT_EQ(r.screenRect(), p.at1280x720);
    eng().service<engine::Screen>().setSize(800, 600);
    EXPECT_EQ(r.screenRect(), p.at800x600);
  }
}

TEST_F(UITest, NestedRectanglesAndReferenceResolutionScaling) {
  SceneObject& c = canvas("C");
  auto& half = eng().createObject("LeftHalf", &c.transform()).addComponent<engine::UIRect>();
  half.set({0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& dot = eng().createObject("Dot", &half.transform()).addComponent<engine::UIRect>();
  // Anchored to the bottom-right corner of the left half, at x = 640, so the 5 px offset gives
  // 645.
  dot.set({1, 0}, {1, 0}, {0, 0}, {5, 5}, {10, 10});
  EXPECT_EQ(dot.screenRect(), (Rect{645, 5, 10, 10}));
  EXPECT_EQ(dot.screenPosition(), Vec2(645, 5));

  // Scaled to a 1280 x 720 reference: at 640 x 360 a canvas unit is half a pixel.
  c.getComponent<engine::Canvas>()->setReferenceResolution({1280, 720}, 0.5f);
  eng().service<engine::Screen>().setSize(640, 360);
  // Width and height both shrink to half of the reference, so the blend between them does not
  // affect this result.
  EXPECT_FLOAT_EQ(c.getComponent<engine::Canvas>()->scaleFactor(), 0.5f);
  EXPECT_EQ(dot.screenRect(), (Rect{322.5f, 2.5f, 5, 5}));
  // The size stays in canvas units; just the screen rectangle is scaled.
  EXPECT_EQ(dot.size(), Vec2(10, 10));
  // Width only at a wider screen: 2560 x 720 doubles the units.
  c.getComponent<engine::Canvas>()->setReferenceResolution({1280, 720}, 0);
  eng().service<engine::Screen>().setSize(2560, 720);
  // The height ratio is 1 here, so a factor of 2 shows that a match of 0 looks at the width alone.
  EXPECT_FLOAT_EQ(c.getComponent<engine::Canvas>()->scaleFactor(), 2);
}

TEST_F(UITest, GroupsCombineThroughNesting) {
  SceneObject& c = canvas("C");
  SceneObject& outer = filling(c, "Outer");
  auto& g1 = outer.addComponent<engine::UIGroup>();
  g1.setAlpha(0.5f);
  g1.setInteractable(false);
  SceneObject& inner = filling(outer, "Inner");
  auto& g2 = inner.addComponent<engine::UIGroup>();
  g2.setAlpha(0.5f);
  SceneObject& leaf = filling(inner, "Leaf");

  engine::GroupState s = engine::UIGroup::effective(leaf);
  // Alphas multiply, 0.5 * 0.5, while one non-interactable ancestor is enough to switch the leaf
  // off.
  EXPECT_FLOAT_EQ(s.alpha, 0.25f);
  EXPECT_FALSE(s.interactable);
  EXPECT_TRUE(s.blocksRaycasts);
  g2.setIgnoreParentGroups(true);
  s = engine::UIGroup::effective(leaf);
  // Ignoring parents drops the outer group's alpha and its interactable flag together.
  EXPECT_FLOAT_EQ(s.alpha, 0.5f);
  EXPECT_TRUE(s.interactable);
  // A disabled group counts for nothing.
  g2.setEnabled(false);
  // Cleared so that the 0.5 below can come from the outer group alone.
  g2.setIgnoreParentGroups(false);
  EXPECT_FLOAT_EQ(engine::UIGroup::effective(leaf).alpha, 0.5f);
  // The canvas lies above both groups, and groups act on what is beneath them.
  EXPECT_FLOAT_EQ(engine::UIGroup::effective(c).alpha, 1);
}

TEST_F(UITest, ImageFillIsClampedAndShowsItsPart) {
  SceneObject& c = canvas("C");
  engine::Image& bar = image(c, "Bar", {100, 10, 200, 20});
  bar.setFillMethod(engine::FillMethod::Horizontal);
  bar.setFillAmount(1.5f);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 1);
  bar.setFillAmount(0.25f);
  EXPECT_EQ(bar.filledRect(), (Rect{100, 10, 50, 20}));
  bar.setFillOrigin(1);
  // Origin 1 fills from the right end: 100 + 200 - 50 = 250.
  EXPECT_EQ(bar.filledRect(), (Rect{250, 10, 50, 20}));
  bar.setFillMethod(engine::FillMethod::Vertical);
  bar.setFillOrigin(0);
  // Vertical with origin 0 fills from the bottom: a quarter of 20 is 5.
  EXPECT_EQ(bar.filledRect(), (Rect{100, 10, 200, 5}));
  bar.setFillAmount(-1);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0);
}

TEST_F(UITest, LayoutGroupStacksChildrenAndFitsItsContent) {
  SceneObject& c = canvas("C");
  SceneObject& list = eng().createObject("List", &c.transform());
  // Anchor and pivot are both top left, so the list grows downwards once its zero height is fitted
  // to the content.
  list.addComponent<engine::UIRect>().set({0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 0});
  auto& group = list.addComponent<engine::LayoutGroup>();
  group.direction = engine::LayoutDirection::Vertical;
  // The first pair pads the sides and the second the top and bottom, which leaves items 200 - 20 =
  // 180 wide.
  group.padding = {10, 10, 5, 5};
  group.spacing = 4;
  group.expandAcross = true;
  group.fitContent = true;
  std::vector<engine::UIRect*> items;
  for (float h : {30.0f, 50.0f, 20.0f}) {
    SceneObject& item = eng().createObject("Item", &list.transform());
    items.push_back(&item.addComponent<engine::UIRect>());
    item.addComponent<engine::LayoutElement>().preferredHeight = h;
  }
  eng().createObject("Skipped", &list.transform()).addComponent<engine::UIRect>().setSizeDelta({1, 1});
  // Left out of the stack, it adds neither height nor spacing and keeps its own size.
  eng().find("Skipped")->addComponent<engine::LayoutElement>().ignoreLayout = true;
  group.layoutNow();

  // Column from the top-left of a 200-wide list at the top of a 720-high screen.
  EXPECT_EQ(list.getComponent<engine::UIRect>()->size(), Vec2(200, 5 + 30 + 4 + 50 + 4 + 20 + 5));
  EXPECT_EQ(items[0]->screenRect(), (Rect{10, 720 - 5 - 30, 180, 30}));
  // 39 is the top padding, first item and gap: 5 + 30 + 4. The third item's 93 adds 50 + 4.
  EXPECT_EQ(items[1]->screenRect(), (Rect{10, 720 - 39 - 50, 180, 50}));
  EXPECT_EQ(items[2]->screenRect(), (Rect{10, 720 - 93 - 20, 180, 20}));
  EXPECT_EQ(eng().find("Skipped")->getComponent<engine::UIRect>()->sizeDelta(), Vec2(1, 1));
}

}  // namespace
}  // namespace uitest
