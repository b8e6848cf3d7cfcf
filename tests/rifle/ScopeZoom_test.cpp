/*
 * Turns a scope dial by placing the pointer at an angle around its centre and calling the drag
 * handler, then compares handle angle, value and label text. The dial fixture supplies the dial,
 * handle and label, and SetUp connects them to the component under test. The cases cover the arc
 * itself, its ends, pointers outside it, the event route from the handle, and absent references.
 */
#include "rifle/ScopeZoom.h"

#include <gtest/gtest.h>

#include "dial_fixture.h"
#include "engine/ui/events.h"

namespace {

using rifle::ScopeZoom;

class ScopeZoomTest : public rifletest::DialTest {
 protected:
  void SetUp() override {
    DialTest::SetUp();
    handle->addComponent<engine::EventTrigger>();
    dial->setActive(false);  // the dial binds to its handle when created: set the references first
    scope = &dial->addComponent<ScopeZoom>();
    scope->handle = handle;
    scope->valTxt = label;
    dial->setActive(true);
  }
  ScopeZoom* scope = nullptr;
};

TEST_F(ScopeZoomTest, DragTurnsTheHandleOverItsArcAndShowsTheValue) {
  struct Case {
    float pointer;  // degrees around the dial's centre
    float handle;   // resulting handle angle about forward
    const char* shown;
  };
  // The arc runs from the pointer at 50 degrees (value 0) down through 0 to 320 (value 1).
  const Case cases[] = {{25, 335, "0.3"}, {321, 271, "1.0"}, {330, 280, "0.9"},
                        {1, 311, "0.5"},  {49, 359, "0.0"},  {10, 320, "0.4"}};
  // The handle sits 50 degrees behind the pointer, and the value is (360 - handle) / 90. Pointer
  // 25 gives -25, which reads 335, and 25 / 90 = 0.278 is shown as "0.3".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    pointAt(c.pointer);
    scope->onHandleDrag();
    EXPECT_NEAR(std::fmod(handleZ() + 0.01f, 360.0f), c.handle + 0.01f, 0.05f);
    EXPECT_EQ(label->text(), c.shown);
  }
}

// Without special treatment of 0, (360 - 0) / 90 would give 4 instead of 0.
TEST(ScopeZoomValue, TheArcsLowEndReadsZeroWhetherTheHandleReads0Or360) {
  EXPECT_FLOAT_EQ(ScopeZoom::valueForHandle(0), 0);
  EXPECT_FLOAT_EQ(ScopeZoom::valueForHandle(360), 0);
  EXPECT_FLOAT_EQ(ScopeZoom::valueForHandle(270), 1);
}

TEST_F(ScopeZoomTest, PointerOutsideTheArcChangesNothing) {
  pointAt(25);
  scope->onHandleDrag();
  ASSERT_EQ(label->text(), "0.3");
  // 51 and 319 lie one degree beyond the arc's ends at 50 and 320; the earlier drag to 25 leaves a
  // state that an unwanted update would change.
  for (float outside : {90.0f, 51.0f, 180.0f, 319.0f}) {
    SCOPED_TRACE(outside);
    pointAt(outside);
    scope->onHandleDrag();
    EXPECT_EQ(label->text(), "0.3");
    EXPECT_NEAR(handleZ(), 335, 0.05f);
  }
}

TEST_F(ScopeZoomTest, HandlesDragEventReachesTheDial) {
  pointAt(321);
  engine::PointerEvent e;
  e.position = centre();
  handle->getComponent<engine::EventTrigger>()->onDrag(e);
  EXPECT_EQ(label->text(), "1.0");
}

TEST_F(ScopeZoomTest, MissingHandleOrLabelIsSkipped) {
  scope->valTxt = nullptr;
  pointAt(25);
  scope->onHandleDrag();
  // Without a label the value still follows the pointer; without a handle, below, even the value
  // stays put, or it would become 89 / 90.
  EXPECT_NEAR(scope->value(), 25.0f / 90.0f, 1e-3f);
  scope->handle = nullptr;
  pointAt(321);
  scope->onHandleDrag();
  EXPECT_NEAR(scope->value(), 25.0f / 90.0f, 1e-3f);
  EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
}

}  // namespace
