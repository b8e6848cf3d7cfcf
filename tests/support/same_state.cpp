/*
 * Turns the differences found between two JSON values into one gtest result, so a failed check
 * lists each of them on its own line.
 */
#include "same_state.h"

namespace testsupport {

::testing::AssertionResult sameState(const engine::Json& left, const engine::Json& right) {
  const std::vector<std::string> differences = engine::jsonDifferences(left, right);
  if (differences.empty()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure() << "the states differ:";
  for (const auto& d : differences) failure << "\n  " << d;
  return failure;
}

}  // namespace testsupport
