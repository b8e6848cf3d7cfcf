// Input fed odd values: NaN axis values from on-screen controls and scripts, empty names.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "support/engine_test.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class InputBadInputTest : public testsupport::EngineTest {
 protected:
  engine::Input& input() { return eng().service<engine::Input>(); }
};

TEST_F(InputBadInputTest, NaNAxisValuesReadAsZero) {
  // NaN comes in by two routes, an on-screen control and the script, and "Throttle" covers an axis
  // name that only the script supplies.
  input().setVirtualAxis("Horizontal", kNaN);
  input().script().setAxis("Mouse X", kNaN, 2);
  input().script().setAxis("Throttle", kNaN, 2);
  step();
  for (const char* name : {"Horizontal", "Mouse X", "Throttle"}) {
    SCOPED_TRACE(name);
    // NaN compares unequal to everything, itself included, so this fails if one gets through.
    EXPECT_EQ(input().getAxis(name), 0);
  }
}

TEST_F(InputBadInputTest, EmptyNamesReadNeutralWithOneWarning) {
  step();
  // Repeated reads show that the warning comes once for each name and kind, not once for each
  // read.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(input().getButton(""));
    EXPECT_EQ(input().getAxis(""), 0);
  }
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "button ''"), 1);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "axis ''"), 1);
}

}  // namespace
