/*
 * Keeps a list of quality levels and an index into it. Both setters clamp the index and an empty
 * list is refused, so current() can index without a check of its own.
 */
#include "engine/render/quality.h"

#include <algorithm>

namespace engine {

QualitySettings::QualitySettings(Engine&)
    : levels_{
          {"Low", ShadowMode::None, 0, 0, 0, 40, 400, 0.75f},
          {"Medium", ShadowMode::Hard, 40, 0, 1, 60, 600, 0.85f},
          {"High", ShadowMode::Soft, 80, 4, 2, 80, 1000, 1},
          {"Ultra", ShadowMode::Soft, 150, 4, 4, 120, 0, 1},
      },
      level_(2) {}

std::vector<std::string> QualitySettings::names() const {
  std::vector<std::string> out;
  for (const auto& l : levels_) out.push_back(l.name);
  return out;
}

void QualitySettings::setQualityLevel(int level, bool applyExpensiveChanges) {
  level_ = std::clamp(level, 0, static_cast<int>(levels_.size()) - 1);
  lastExpensive_ = applyExpensiveChanges;
}

void QualitySettings::setLevels(std::vector<QualityLevel> levels) {
  if (levels.empty()) return;
  levels_ = std::move(levels);
  // With level 3 in use, a new list of two levels gives clamp(3, 0, 1) = 1, its last entry.
  level_ = std::clamp(level_, 0, static_cast<int>(levels_.size()) - 1);
}

}  // namespace engine
