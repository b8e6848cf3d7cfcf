/*
 * Turns a list of moments into sorted, unique seconds and captures a frame as the frame count
 * reaches each. The sorted order lets a single index walk the list. A failed capture clears a flag
 * that is not set again, while the run goes on.
 */
#include "app/screenshots.h"

#include <algorithm>

#include "app/command_line.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace app {

std::optional<std::vector<int>> parseMoments(std::string_view text) {
  std::vector<int> out;
  while (true) {
    const std::size_t comma = text.find(',');
    const auto n = parseNumber<int>(text.substr(0, comma), 0, 1000000);
    if (!n) return std::nullopt;
    out.push_back(*n);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::string momentFile(const std::string& file, int seconds) {
  const std::string tag = "-" + std::to_string(seconds) + "s";
  constexpr std::string_view kPng = ".png";
  // The name must be longer than the suffix, so a file called just ".png" becomes ".png-12s".
  if (file.size() > kPng.size() && file.compare(file.size() - kPng.size(), kPng.size(), kPng) == 0)
    return file.substr(0, file.size() - kPng.size()) + tag + std::string(kPng);
  return file + tag;
}

void Screenshots::afterFrame(engine::Engine& engine) {
  // Run time counts frames of the fixed 1/60 s, so a slow window and a fast headless run agree.
  const long long frame = engine.time().frameCount();
  // Moment 12 is due from frame 720. The index advances before the capture, so a failed one is not
  // retried.
  while (next_ < moments_.size() && frame >= static_cast<long long>(moments_[next_]) * 60) {
    const std::string path = momentFile(file_, moments_[next_++]);
    if (engine.service<engine::Renderer>().captureFrame(path)) {
      engine::log::info("screenshot written to {}", path);
    } else {
      ok_ = false;
    }
  }
}

void Screenshots::atEnd(engine::Engine& engine) {
  if (!file_.empty() && !engine.service<engine::Renderer>().captureFrame(file_)) ok_ = false;
}

}  // namespace app
