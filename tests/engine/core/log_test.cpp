// Log lines below every destination's level are dropped before they are formatted.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace {

// The count lives behind a pointer because the formatter receives a const object; the test can
// then read it after the log call has returned.
struct Costly {
  int* formats;
};

}  // namespace

template <>
struct fmt::formatter<Costly> : fmt::formatter<int> {
  auto format(const Costly& c, fmt::format_context& ctx) const {
    // Counting before writing makes the printed number the new count, so the first formatting
    // gives "1" and the captured line reads "debug 1".
    ++*c.formats;
    return fmt::formatter<int>::format(*c.formats, ctx);
  }
};

namespace {

namespace log = engine::log;

TEST(LogTest, LinesNobodyTakesAreNotFormatted) {
  int formats = 0;
  log::setConsoleLevel(log::Level::Warning);
  log::debug("{}", Costly{&formats});
  log::info("{}", Costly{&formats});
  EXPECT_EQ(formats, 0);
  EXPECT_FALSE(log::enabled(log::Level::Info));
  {
    log::Capture capture;  // a capture takes every line
    log::debug("debug {}", Costly{&formats});
    EXPECT_EQ(formats, 1);
    EXPECT_TRUE(capture.contains("debug 1"));
  }
  // The capture has gone out of scope, so debug lines are dropped again and the count must stay at
  // 1.
  log::debug("{}", Costly{&formats});
  EXPECT_EQ(formats, 1);
  log::setConsoleLevel(log::Level::Debug);
  EXPECT_TRUE(log::enabled(log::Level::Debug));
  log::setConsoleLevel(log::Level::Info);
  EXPECT_TRUE(log::enabled(log::Level::Warning));
  EXPECT_FALSE(log::enabled(log::Level::Debug));
}

}  // namespace
