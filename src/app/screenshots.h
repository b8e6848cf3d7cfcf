#pragma once
// The frame captures a run asks for: `--screenshot FILE` writes the last frame, and each moment of
// `--screenshot-at S1,S2,...` (seconds of run time, frames of 1/60 s from the start) writes the
// frame then to FILE with "-<S>s" before its ".png" (/tmp/h.png at 12: /tmp/h-12s.png).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// The moments of a --screenshot-at list: whole seconds from 0 to 1000000, separated by commas,
// in any order (kept sorted, repeats once). Empty for any other text.
std::optional<std::vector<int>> parseMoments(std::string_view text);

// FILE with the moment put before its ".png" (or after it, when it has none).
std::string momentFile(const std::string& file, int seconds);

class Screenshots {
 public:
  Screenshots(std::string file, std::vector<int> moments)
      : file_(std::move(file)), moments_(std::move(moments)) {}
  // After each frame: writes the capture of every moment reached and not yet written.
  void afterFrame(engine::Engine& engine);
  // The last frame to FILE (when one is set).
  void atEnd(engine::Engine& engine);
  // Whether every capture so far was written.
  bool ok() const { return ok_; }

 private:
  std::string file_;
  std::vector<int> moments_;
  std::size_t next_ = 0;
  bool ok_ = true;
};

}  // namespace app
