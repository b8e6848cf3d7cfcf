#include "engine/ui/event_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/events.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two overlapping canvases. "Front" (order 5) is created first so that order, not creation,
// decides. Its "Veil" covers the screen inside a UI group; "GroupButton" sits in the group.
class RoutingTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    SceneObject& front = canvas("Front", 5);
    SceneObject& back = canvas("Back", 0);
    button(back, "BackButton", {100, 100, 200, 200});
    SceneObject& groupObject = filling(front, "Group");
    group = &groupObject.addComponent<engine::UIGroup>();
    group->setBlocksRaycasts(false);
    image(groupObject, "Veil", {0, 0, 1280, 720});
    groupButton = &button(groupObject, "GroupButton", {120, 120, 20, 20});
    engine::Button& frontButton = button(front, "FrontButton", {250, 250, 30, 30});
    // A caption over the button: hits bubble up from it to the button.
    filling(frontButton.object(), "Caption").addComponent<engine::Label>().setText("Go");
    step();
  }
  std::vector<std::string> names(Vec2 at) {
    std::vector<std::string> out;
    for (const auto& h : events().hitList(at)) out.push_back(h.name);
    return out;
  }
  engine::UIGroup* group = nullptr;
  engine::Button* groupButton = nullptr;
};

TEST_F(RoutingTest, ClickGoesToTheTopmostTargetHonouringGroups) {
  struct Case {
    const char* what;
    bool blocks, interactable;
    Vec2 from, to;
    std::vector<std::string> clicked;
  } cases[] = {
      {"veil lets the pointer through", false, true, {110, 110}, {110, 110}, {"BackButton"}},
      {"group button skipped with its group", false, true, {125, 125}, {125, 125}, {"BackButton"}},
      {"front canvas over back, via caption", false, true, {260, 260}, {260, 260}, {"FrontButton"}},
      {"nothing there", false, true, {900, 600}, {900, 600}, {}},
      {"released over another button", false, true, {260, 260}, {110, 110}, {}},
      {"blocking veil has no handler", true, true, {110, 110}, {110, 110}, {}},
      {"blocking group routes to its button", true, true, {125, 125}, {125, 125}, {"GroupButton"}},
      {"non-interactable group swallows", true, false, {125, 125}, {125, 125}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    group->setBlocksRaycasts(c.blocks);
    group->setInteractable(c.interactable);
    clicks.clear();
    click(c.from, c.to);
    EXPECT_EQ(clicks, c.clicked);
  }
  // The tint follows the group's interactable flag.
  step();
  EXPECT_EQ(groupButton->targetGraphic()->tint(), groupButton->colors().disabled);
}

TEST_F(RoutingTest, HitListIsTopmostFirstWithNames) {
  EXPECT_THAT(names({260, 260}), ElementsAre("Caption", "FrontButton", "BackButton"));
  group->setBlocksRaycasts(true);
  EXPECT_THAT(names({260, 260}), ElementsAre("Caption", "FrontButton", "Veil", "BackButton"));
  EXPECT_THAT(names({125, 125}), ElementsAre("GroupButton", "Veil", "BackButton"));
  EXPECT_THAT(names({1000, 10}), ElementsAre("Veil"));

  // A graphic that is no raycast target, a canvas without input, a disabled canvas.
  eng().find("Caption")->getComponent<engine::Label>()->setRaycastTarget(false);
  EXPECT_THAT(names({260, 260}), ElementsAre("FrontButton", "Veil", "BackButton"));
  eng().find("Front")->getComponent<engine::Canvas>()->setInputEnabled(false);
  EXPECT_THAT(names({260, 260}), ElementsAre("BackButton"));
  eng().find("Back")->getComponent<engine::Canvas>()->setEnabled(false);
  EXPECT_THAT(names({260, 260}), IsEmpty());
}

TEST_F(RoutingTest, EqualOrdersPutTheLaterCanvasOnTop) {
  SceneObject& late = canvas("Late", 0);
  image(late, "LateImage", {100, 100, 50, 50});
  EXPECT_THAT(names({110, 110}), ElementsAre("LateImage", "BackButton"));
  late.getComponent<engine::Canvas>()->setSortOrder(-1);
  EXPECT_THAT(names({110, 110}), ElementsAre("BackButton", "LateImage"));
}

// Records drag events with their deltas.
class DragPad : public engine::Component,
                public engine::PointerDownHandler,
                public engine::PointerUpHandler,
                public engine::DragHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void onPointerDown(const engine::PointerEvent&) override { log->push_back("down"); }
  void onPointerUp(const engine::PointerEvent&) override { log->push_back("up"); }
  void onBeginDrag(const engine::PointerEvent& e) override { add("begin", e.delta); }
  void onDrag(const engine::PointerEvent& e) override { add("drag", e.delta); }
  void onEndDrag(const engine::PointerEvent& e) override { add("end", e.delta); }

 private:
  void add(const char* what, Vec2 d) {
    log->push_back(std::string(what) + " " + std::to_string(int(d.x)) + "," + std::to_string(int(d.y)));
  }
};

TEST_F(UITest, TouchDragReportsItsDeltasToTheHandlerAboveTheTarget) {
  SceneObject& c = canvas("C");
  SceneObject& pad = child(c, "Pad", {0, 0, 400, 400});
  std::vector<std::string> log;
  pad.addComponent<DragPad>().log = &log;
  image(pad, "PadFace", {0, 0, 400, 400});  // the hit lands on the face; the pad handles it
  step();

  // Frames: begin at (100,100); 5 px (under the threshold); 20 px; up 30; still; end.
  script().touchBegin(0, {100, 100}).wait(1).touchMove(0, {105, 100}).wait(1).touchMove(0, {120, 100});
  script().wait(1).touchMove(0, {120, 130}).wait(2).touchEnd(0);
  step(7);
  EXPECT_THAT(log, ElementsAre("down", "begin 15,0", "drag 15,0", "drag 0,30", "up", "end 0,0"));
}

TEST_F(UITest, ACanceledTouchReleasesTheButtonWithoutAClick) {
  SceneObject& c = canvas("C");
  engine::Button& fire = button(c, "Fire", {100, 100, 200, 100});
  step();
  script().touchBegin(0, {150, 150}).wait(1).touchCancel(0);
  step();
  EXPECT_TRUE(fire.pressed());
  step(2);
  EXPECT_FALSE(fire.pressed());
  EXPECT_THAT(clicks, IsEmpty());
  // The same touch lifted normally clicks.
  script().touchBegin(1, {150, 150}).wait(1).touchEnd(1);
  step(3);
  EXPECT_THAT(clicks, ElementsAre("Fire"));
}

TEST_F(UITest, EventTriggerListenersAndHandlerErrorsAreContained) {
  SceneObject& c = canvas("C");
  auto& trigger = image(c, "Pad", {0, 0, 100, 100}).object().addComponent<engine::EventTrigger>();
  std::vector<Vec2> drags;
  int clicked = 0;
  trigger.drag.add([&](const engine::PointerEvent& e) { drags.push_back(e.delta); });
  trigger.click.add([&](const engine::PointerEvent&) {
    ++clicked;
    engine::contentFail("broken click");
  });
  step();
  click({10, 10}, {50, 10});  // 40 px: a drag, released over the same object: still a click
  EXPECT_THAT(drags, ElementsAre(Vec2(40, 0)));
  EXPECT_EQ(clicked, 1);
  EXPECT_TRUE(logs().contains("broken click"));
  // The system goes on routing after the error.
  click({10, 10});
  EXPECT_EQ(clicked, 2);
}

// Services that a click handler brings into being (as a button's sound player creates the audio
// service on its first click).
template <int N>
struct LateService : engine::Service {
  explicit LateService(engine::Engine&) {}
  void beginFrame() override { ++frames; }
  int frames = 0;
};

TEST_F(UITest, AClickHandlerMayCreateServices) {
  SceneObject& c = canvas("C");
  button(c, "Make", {0, 0, 100, 100}).onClick.add([this] {
    eng().service<LateService<1>>();
    eng().service<LateService<2>>();
    eng().service<LateService<3>>();
    eng().service<LateService<4>>();
    eng().service<LateService<5>>();
  });
  step();
  click({10, 10});
  step();
  EXPECT_THAT(clicks, ElementsAre("Make"));
  EXPECT_GE(eng().service<LateService<5>>().frames, 1);
}

}  // namespace
}  // namespace uitest
