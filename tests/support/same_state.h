#pragma once
// Equality of state for tests: two components', objects' or scenes' field JSON (scene_state.h)
// compared, with the differing paths in the failure message.
#include <gtest/gtest.h>

#include "engine/core/field_json.h"

namespace testsupport {

::testing::AssertionResult sameState(const engine::Json& left, const engine::Json& right);

}  // namespace testsupport
