#pragma once
// Engine logging over spdlog: info, warning and error lines with fmt-style formatting, a
// once-per-key warning for "at most one warning per name", and a capturing sink for tests.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error };

void write(Level level, std::string_view message);

template <class... Args>
void debug(fmt::format_string<Args...> f, Args&&... args) {
  write(Level::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void info(fmt::format_string<Args...> f, Args&&... args) {
  write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void warning(fmt::format_string<Args...> f, Args&&... args) {
  write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void error(fmt::format_string<Args...> f, Args&&... args) {
  write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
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
