/*
 * Drives sliders, toggles, a scroll view and the overlay through the fixture's scripted pointer
 * and through direct setters, then checks both the resulting value and the notifications.
 * Listeners append to a vector or log, so a test can tell a silent update from an announced one
 * and see the order of events. Screen coordinates start at the bottom left. A new control is
 * stepped once before the pointer is used on it, and the effects of a click are checked straight
 * after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/overlay.h"
#include "engine/ui/scroll_view.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;

// The slider spans x 100 to 500, so each 4 px of pointer travel is one percent of its range. The
// listener is added during setup, so a test that counts events from a known state must clear
// `seen` first.
class SliderTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    SceneObject& c = canvas("C");
    SceneObject& o = child(c, "Zoom", {100, 100, 400, 20});
    o.addComponent<engine::Image>();
    fill = filling(o, "Fill").getComponent<engine::UIRect>();
    slider = &o.addComponent<engine::Slider>();
    slider->setFillRect(fill);
    slider->onValueChanged.add([this](float v) { seen.push_back(v); });
    step();
  }
  engine::Slider* slider = nullptr;
  engine::UIRect* fill = nullptr;
  std::vector<float> seen;
};

TEST_F(SliderTest, WholeNumbersClampAndRoundWithOneEventPerChange) {
  slider->setRange(0, 4);
  slider->setWholeNumbers(true);
  struct Case {
    float set, value;
    bool event;
  } cases[] = {
      {2.4f, 2, true}, {2.6f, 3, true}, {3.4f, 3, false}, {3.5f, 4, true},
      {2.5f, 2, true}, {9, 4, true},    {-3, 0, true},    {0, 0, false},
  };
  // The cases share one slider and depend on their order: 3.4 raises no event because 2.6 already
  // left the value at 3. Ties round to the even number, so 3.5 gives 4 while 2.5 gives 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    seen.clear();
    slider->setValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    EXPECT_EQ(seen.size(), c.event ? 1u : 0u);
    if (c.event) {
      EXPECT_FLOAT_EQ(seen[0], c.value);
    }
    // The fill follows the value even when no event fires; a value of 3 in the range 0 to 4 puts
    // its right anchor at 0.75.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, c.value / 4);
  }
  slider->setValue(4);
  // Forgets the event that setting 4 raised, so that what follows holds just the one caused by the
  // new maximum.
  seen.clear();
  slider->setMaxValue(2);  // the value follows the shrinking range
  EXPECT_THAT(seen, ElementsAre(2.0f));
  slider->setValueWithoutNotify(1);
  EXPECT_FLOAT_EQ(slider->value(), 1);
  // Still the single earlier entry: the value moved to 1 without telling the listener.
  EXPECT_THAT(seen, ElementsAre(2.0f));
}

TEST_F(SliderTest, PointerSetsTheValueOnlyWhenInteractable) {
  slider->setRange(-80, 0);
  // (400 - 100) / 400 is 0.75, and -80 + 0.75 * 80 gives -20.
  click({400, 110});  // three quarters along
  EXPECT_FLOAT_EQ(slider->value(), -20);
  slider->setInteractable(false);
  // This point would give -60 if the slider still took input.
  click({200, 110});
  EXPECT_FLOAT_EQ(slider->value(), -20);
  slider->setInteractable(true);
  // Dragging past the end clamps to the maximum.
  click({200, 110}, {900, 110});
  EXPECT_FLOAT_EQ(slider->value(), 0);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
}

TEST_F(UITest, SliderMapsThePointerInEveryDirectionAndRange) {
  using engine::SliderDirection;
  const Rect wide{100, 100, 400, 20}, tall{100, 100, 20, 400};
  // Every pointer is a quarter of the way from the left or bottom end.
  struct Case {
    SliderDirection direction;
    Rect rect;
    Vec2 pointer;
    float min, max, value;
  } cases[] = {
      {SliderDirection::LeftToRight, wide, {200, 110}, 0, 1, 0.25f},
      {SliderDirection::RightToLeft, wide, {200, 110}, 0, 1, 0.75f},
      {SliderDirection::BottomToTop, tall, {110, 200}, 0, 1, 0.25f},
      {SliderDirection::TopToBottom, tall, {110, 200}, 0, 1, 0.75f},
      {SliderDirection::LeftToRight, wide, {200, 110}, 10, 0, 7.5f},  // a range from high to low
      {SliderDirection::TopToBottom, tall, {110, 200}, 10, 0, 2.5f},
  };
  SceneObject& c = canvas("C");
  for (const Case& k : cases) {
    // The cases have no names, so the trace shows the index of the failing one.
    SCOPED_TRACE(static_cast<int>(&k - cases));
    SceneObject& o = child(c, "Slider", k.rect);
    o.addComponent<engine::Image>();
    engine::UIRect* handle = filling(o, "Handle").getComponent<engine::UIRect>();
    auto& s = o.addComponent<engine::Slider>();
    s.setDirection(k.direction);
    s.setRange(k.min, k.max);
    s.setHandleRect(handle);
    step();
    click(k.pointer);
    // Reversed directions turn the quarter into three quarters before the range is applied: top to
    // bottom over 10 to 0 gives 10 - 0.75 * 10 = 2.5.
    EXPECT_FLOAT_EQ(s.value(), k.value);
    // The handle sits under the pointer.
    const int axis = k.rect.width > k.rect.height ? 0 : 1;
    // The anchor is measured from the left or bottom end, so it stays 0.25 even where the
    // direction makes the value 0.75.
    EXPECT_FLOAT_EQ(handle->anchorMin()[axis], 0.25f);
    // The next case reuses the same screen area, so this slider must be gone before the pointer
    // returns there.
    eng().destroy(o);
  }
}

TEST_F(UITest, TogglesNotifyAndAGroupKeepsOneOn) {
  SceneObject& c = canvas("C");
  auto& group = eng().createObject("Quality", &c.transform()).addComponent<engine::ToggleGroup>();
  std::vector<std::string> log;
  std::vector<engine::Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    // Toggles start 100 px apart and are 90 wide, so x = 10 hits the first and x = 110 the second.
    SceneObject& o = child(c, "Q" + std::to_string(i), {i * 100.0f, 0, 90, 90});
    o.addComponent<engine::Image>();
    auto& t = o.addComponent<engine::Toggle>();
    t.setGraphic(&filling(o, "Check").addComponent<engine::Image>());
    // `i` is captured by value because the listener outlives the loop iteration.
    t.onValueChanged.add([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? " on" : " off")); });
    toggles.push_back(&t);
  }
  step();
  // Alone, a click flips it back and forth.
  click({10, 10});
  click({10, 10});
  EXPECT_THAT(log, ElementsAre("0 on", "0 off"));
  EXPECT_FALSE(toggles[0]->graphic()->enabled());

  log.clear();
  // All toggles are off when they join, and joining logs nothing.
  for (auto* t : toggles) t->setGroup(&group);
  toggles[0]->setIsOn(true);
  click({110, 10});
  click({110, 10});  // on in a group that does not allow switching off: stays on
  // The old toggle reports off before the new one reports on, and the refused second click adds no
  // entry.
  EXPECT_THAT(log, ElementsAre("0 on", "0 off", "1 on"));
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_TRUE(toggles[1]->graphic()->enabled());
  EXPECT_FALSE(toggles[0]->graphic()->enabled());
  group.setAllowSwitchOff(true);
  click({110, 10});
  EXPECT_FALSE(group.anyOn());
}

TEST_F(UITest, ScrollViewDragMovesContentWithinBoundsAndCancelsClicks) {
  SceneObject& c = canvas("C");
  SceneObject& view = child(c, "View", {100, 100, 200, 100});
  view.addComponent<engine::Image>();
  auto& scroll = view.addComponent<engine::ScrollView>();
  scroll.setVertical(false);
  SceneObject& content = eng().createObject("Content", &view.transform());
  auto& contentRect = content.addComponent<engine::UIRect>();
  // Anchors at x 0 with a 1000 size delta fix the width, while y anchors from 0 to 1 stretch the
  // height to the view's.
  contentRect.set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1000, 0});  // 1000 wide, left edges together
  scroll.setContent(&contentRect);
  button(content, "Item", {0, 0, 150, 100});
  std::vector<float> positions;
  scroll.onValueChanged.add([&](Vec2 n) { positions.push_back(n.x); });
  step();

  EXPECT_FLOAT_EQ(scroll.normalizedPosition().x, 0);
  click({240, 150}, {160, 150});  // drag 80 px left, starting on the item: no click
  EXPECT_TRUE(clicks.empty());
  // The content is 1000 wide in a 200 wide view, which leaves 800 px of travel, so 80 px is 0.1.
  EXPECT_FLOAT_EQ(scroll.normalizedPosition().x, 0.1f);
  EXPECT_EQ(contentRect.anchoredPosition(), Vec2(-80, 0));
  click({110, 150}, {1200, 150});  // far right: clamped at the start
  EXPECT_FLOAT_EQ(scroll.normalizedPosition().x, 0);
  // One notification per drag, the second carrying the clamped position.
  EXPECT_THAT(positions, ElementsAre(0.1f, 0.0f));

  scroll.setNormalizedPosition({1, 1});
  // At 1 the content's right edge meets the view's, at 100 + 200.
  EXPECT_EQ(contentRect.screenRect().xMax(), 300);
  scroll.setNormalizedPosition({0, 0});
  click({150, 150});
  // The list was not cleared since the start, so this also shows that neither drag clicked the
  // item.
  EXPECT_THAT(clicks, ElementsAre("Item"));
}

// Draws what the overlay pass asks, as game code does from onOverlay.
class HitFlash : public engine::Component {
 public:
  std::shared_ptr<engine::Texture> texture;
  // Halved after each draw, so successive frames record different alphas and can be told apart.
  float alpha = 1;
  void onOverlay() override {
    auto& overlay = engine().service<engine::Overlay>();
    // The colour set here also multiplies the text's own colour: red with alpha 1 is recorded with
    // alpha 0.5 on the second frame.
    overlay.setColor({1, 1, 1, alpha});
    overlay.drawTexture({0, 0, 1280, 720}, texture);
    overlay.drawText({10, 10, 200, 30}, "Hit", {1, 0, 0, 1});
    alpha *= 0.5f;
  }
};

TEST_F(UITest, OverlayRecordsEachFramesCommands) {
  auto& flash = eng().createObject("Flash").addComponent<HitFlash>();
  flash.texture = std::make_shared<engine::Texture>("damage", 4, 4);
  step();
  auto& overlay = eng().service<engine::Overlay>();
  ASSERT_EQ(overlay.commands().size(), 2u);
  EXPECT_EQ(overlay.commands()[0].kind, engine::OverlayCommand::Kind::Texture);
  // The command refers to the same texture object, not to a copy of it.
  EXPECT_EQ(overlay.commands()[0].texture, flash.texture);
  EXPECT_EQ(overlay.commands()[1].text, "Hit");
  EXPECT_EQ(overlay.commands()[1].color, engine::Vec4(1, 0, 0, 1));
  step();
  ASSERT_EQ(overlay.commands().size(), 2u);  // cleared, then drawn again
  EXPECT_FLOAT_EQ(overlay.commands()[0].color.w, 0.5f);
  EXPECT_FLOAT_EQ(overlay.commands()[1].color.w, 0.5f);
  flash.texture.reset();
  // A disabled component draws nothing, so the next frame's list is empty rather than a repeat of
  // the last one.
  flash.setEnabled(false);
  step();
  EXPECT_TRUE(overlay.commands().empty());
}

}  // namespace
}  // namespace uitest
