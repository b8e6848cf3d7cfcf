#pragma once
// Engine logging over spdlog: info, warning and error lines with fmt-style formatting, a
// once-per-key warning for "at most one warning per name", and a capturing sink for tests.
// A line below every destination's level (debug lines, unless a Capture is alive or the console
// is set to Debug) costs one level check: it is not formatted.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error };

void write(Level level, std::string_view message);
// Whether a line of this level goes anywhere (the console or a capture).
bool enabled(Level level);

// Formats and writes a line of `level`, unless nothing takes that level.
template <class... Args>
void formatted(Level level, fmt::format_string<Args...> f, Args&&... args) {
  if (enabled(level)) write(level, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void debug(fmt::format_string<Args...> f, Args&&... args) {
  formatted(Level::Debug, f, std::forward<Args>(args)...);
}
template <class... Args>
void info(fmt::format_string<Args...> f, Args&&... args) {
  formatted(Level::Info, f, std::forward<Args>(args)...);
}
template <class... Args>
void warning(fmt::format_string<Args...> f, Args&&... args) {
  formatted(Level::Warning, f, std::forward<Args>(args)...);
}
template <class... Args>
void error(fmt::format_string<Args...> f, Args&&... args) {
  formatted(Level::Error, f, std::forward<Args>(args)...);
}

// Writes the warning only the first time `key` is seen (until resetOnce()).
void warningOnce(std::string_view key, std::string_view message);
void resetOnce();

struct Line {
  Level level;
  std::string text;
};

// While alive, every line written is also kept here (tests read them back).
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<Line>& lines() const;
  bool contains(std::string_view text) const;
  int count(Level level) const;
  int count(Level level, std::string_view text) const;
  void clear();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Console output can be turned down (tests keep the capture but silence the console).
void setConsoleLevel(Level level);

}  // namespace engine::log
