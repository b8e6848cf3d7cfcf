#pragma once
// Graphics quality levels: a named list (lowest first) with shadow and anti-aliasing settings per
// level, draw distances and the scene's resolution scale, and the level in use. The window
// renderer reads the current level each frame.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/light.h"

namespace engine {

struct QualityLevel {
  std::string name;
  ShadowMode shadows = ShadowMode::None;
  float shadowDistance = 0;   // metres
  int antiAliasing = 0;       // samples per pixel: 0 (off), 2, 4 or 8
  int pixelLights = 0;        // per-pixel lights per object
  float detailDistance = 0;   // grass and small details are drawn up to this far (metres)
  float drawDistance = 0;     // nothing is drawn beyond this (metres); 0: the camera's far clip
  float resolutionScale = 1;  // the scene is drawn at this fraction of the screen size, in [0.25, 1]
};

class QualitySettings : public Service {
 public:
  explicit QualitySettings(Engine&);

  const std::vector<QualityLevel>& levels() const { return levels_; }
  std::vector<std::string> names() const;
  int qualityLevel() const { return level_; }
  const QualityLevel& current() const { return levels_[static_cast<std::size_t>(level_)]; }
  // Clamped to [0, count - 1]. `applyExpensiveChanges` lets the renderer rebuild what costs a
  // stall (anti-aliased targets, shadow maps); it is remembered for it.
  void setQualityLevel(int level, bool applyExpensiveChanges = true);
  bool lastChangeExpensive() const { return lastExpensive_; }
  // Replaces the list (at least one level; an empty list keeps the old one). The level is clamped.
  void setLevels(std::vector<QualityLevel> levels);

 private:
  std::vector<QualityLevel> levels_;
  int level_ = 0;
  bool lastExpensive_ = false;
};

}  // namespace engine
