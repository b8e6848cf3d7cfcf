// The UI under handlers that pull the ground from under it (destroying their own control or
// canvas, setting a slider again, switching routing off mid-drag) and under NaN values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/events.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(UITest, ClickHandlersMayDestroyTheirButtonOrCanvas) {
  struct Case {
    const char* what;
    bool destroyCanvas;
    bool fromCode;  // Button::click() outside a frame, where destruction happens at once
  } cases[] = {
      {"button, routed click", false, false},
      {"canvas, routed click", true, false},
      {"button, click from code", false, true},
      {"canvas, click from code", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& root = canvas("C");
    SceneObject& nested = child(root, "Nested", {0, 0, 400, 400});
    nested.addComponent<engine::Canvas>();
    engine::Button& b = button(nested, "Quit", {0, 0, 100, 100});
    int after = 0;
    b.onClick.add([&, target = c.destroyCanvas ? &root : &b.object()] { eng().destroy(*target); });
    b.onClick.add([&] { ++after; });
    step();
    if (c.fromCode)
      b.click();
    else
      click({10, 10});
    step(2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(eng().find("Quit"), nullptr);
    clicks.clear();
  }
}

// Drag handlers that destroy a nested canvas or switch the event system off while it calls them.
struct Saboteur : engine::Component, engine::DragHandler {
  std::function<void()> onBegin, onMove;
  int* drags = nullptr;
  void onBeginDrag(const engine::PointerEvent&) override {
    if (onBegin) onBegin();
  }
  void onDrag(const engine::PointerEvent&) override {
    ++*drags;
    if (onMove) onMove();
  }
};

TEST_F(UITest, DragHandlersMayDestroyNestedCanvasesOrStopRouting) {
  struct Case {
    const char* what;
    bool inBegin;
    bool stopRouting;
  } cases[] = {
      {"canvas destroyed on begin", true, false},
      {"canvas destroyed mid-drag", false, false},
      {"routing off on begin", true, true},
      {"routing off mid-drag", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events().setEnabled(true);
    SceneObject& root = canvas("C");
    SceneObject& inner = filling(root, "Inner");
    inner.addComponent<engine::Canvas>();
    SceneObject& pad = image(inner, "Pad", {0, 0, 400, 400}).object();
    auto& s = pad.addComponent<Saboteur>();
    int drags = 0;
    s.drags = &drags;
    std::function<void()> act = [&, stop = c.stopRouting] {
      if (stop)
        events().setEnabled(false);
      else
        eng().destroy(inner);
    };
    (c.inBegin ? s.onBegin : s.onMove) = act;
    step();
    script().touchBegin(3, {10, 10}).wait(1).touchMove(3, {60, 10}).wait(1).touchMove(3, {90, 10});
    script().wait(1).touchMove(3, {120, 10}).wait(1).touchEnd(3);
    step(6);
    EXPECT_LE(drags, 1);
    eng().destroy(root);
    step();
  }
}

class SliderReentryTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    SceneObject& c = canvas("C");
    SceneObject& o = child(c, "Volume", {100, 100, 400, 20});
    o.addComponent<engine::Image>();
    slider = &o.addComponent<engine::Slider>();
    slider->setRange(0, 10);
    step();
  }
  engine::Slider* slider = nullptr;
};

TEST_F(SliderReentryTest, AHandlerThatSetsTheValueAgainLeavesEveryListenerWithTheFinalValue) {
  std::vector<float> seen;
  // The first listener snaps to even numbers; the second shows whatever it is told last.
  slider->onValueChanged.add([this](float v) { slider->setValue(2 * std::round(v / 2)); });
  slider->onValueChanged.add([&](float v) { seen.push_back(v); });
  slider->setValue(7.4f);
  EXPECT_FLOAT_EQ(slider->value(), 8);
  ASSERT_FALSE(seen.empty());
  EXPECT_FLOAT_EQ(seen.back(), 8);
}

TEST_F(SliderReentryTest, HandlersThatFightOverTheValueDoNotRecurseForever) {
  int calls = 0;
  slider->onValueChanged.add([&](float v) {
    ++calls;
    slider->setValue(v < 5 ? 9 : 1);
  });
  slider->setValue(3);
  EXPECT_LT(calls, 100);
  EXPECT_TRUE(slider->value() == 1 || slider->value() == 9);
}

TEST_F(SliderReentryTest, AChangeHandlerMayDestroyTheSlider) {
  slider->onValueChanged.add([this](float) { eng().destroy(slider->object()); });
  slider->onValueChanged.add([this](float v) { slider->setValue(v + 1); });
  slider->setValue(4);  // outside a frame: destroyed at once, while its listeners run
  EXPECT_EQ(eng().find("Volume"), nullptr);
}

TEST_F(UITest, NaNValuesAreRefused) {
  SceneObject& c = canvas("C");
  SceneObject& o = child(c, "Bar", {0, 0, 100, 10});
  auto& img = o.addComponent<engine::Image>();
  auto& group = o.addComponent<engine::UIGroup>();
  auto& slider = o.addComponent<engine::Slider>();
  slider.setValue(0.25f);
  int events = 0;
  slider.onValueChanged.add([&](float) { ++events; });
  img.setFillMethod(engine::FillMethod::Horizontal);
  img.setFillAmount(0.5f);
  group.setAlpha(0.5f);

  slider.setValue(kNaN);
  slider.setNormalizedValue(kNaN);
  img.setFillAmount(kNaN);  // a health ratio of 0 / 0
  group.setAlpha(kNaN);
  EXPECT_FLOAT_EQ(slider.value(), 0.25f);
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(std::isnan(img.fillAmount()));
  EXPECT_FALSE(std::isnan(img.filledRect().width));
  EXPECT_FALSE(std::isnan(group.alpha()));
}

TEST_F(UITest, RectanglesOfZeroOrNegativeSizeAreNeverHit) {
  SceneObject& c = canvas("C");
  for (Vec2 size : {Vec2(0, 0), Vec2(-50, 40), Vec2(40, -50)}) {
    SCOPED_TRACE(size.x);
    SceneObject& o = child(c, "Flat", {100, 100, size.x, size.y});
    o.addComponent<engine::Image>();
    auto& slider = o.addComponent<engine::Slider>();
    step();
    EXPECT_TRUE(events().hitList({100, 100}).empty());
    EXPECT_TRUE(events().hitList({80, 120}).empty());
    click({100, 100});
    EXPECT_EQ(slider.value(), 0);
    eng().destroy(o);
    step();
  }
}

// Outside a frame destruction happens at once: the listener of a toggle that its group turns off
// destroys another toggle of the group (or its own) while the group is still turning toggles off.
TEST_F(UITest, AToggleListenerMayDestroyTogglesOfItsGroup) {
  for (int victimIndex : {0, 1, 2}) {
    SCOPED_TRACE(victimIndex);
    SceneObject& c = canvas("C");
    auto& group = eng().createObject("Group", &c.transform()).addComponent<engine::ToggleGroup>();
    group.setAllowSwitchOff(true);
    std::vector<engine::Toggle*> toggles;
    for (const char* name : {"Low", "Mid", "High"}) {
      SceneObject& o = child(c, name, {0, 0, 10, 10});
      o.addComponent<engine::Image>();
      toggles.push_back(&o.addComponent<engine::Toggle>());
      toggles.back()->setGroup(&group);
    }
    toggles[0]->setIsOn(true);
    SceneObject* victim = &toggles[static_cast<std::size_t>(victimIndex)]->object();
    const std::string victimName = victim->name();
    toggles[0]->onValueChanged.add([&, victim](bool on) {
      if (!on) eng().destroy(*victim);
    });
    toggles[1]->setIsOn(true);  // the group turns Low off, whose listener destroys the victim
    EXPECT_EQ(eng().find(victimName), nullptr);
    eng().destroy(c);
  }
}

}  // namespace
}  // namespace uitest
