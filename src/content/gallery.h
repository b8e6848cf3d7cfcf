#pragma once
// The "Gallery" scene: every animal, rifle, person and the jeep in rows on flat ground under a
// daylight sky, a camera looking down the rows, the animals cycling through their clips, and the
// deer ("XRayDeer") with its organs shown under a see-through skin.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace content {

inline constexpr const char* kGalleryScene = "Gallery";
inline constexpr int kGalleryBuildIndex = 5;

// Plays its object's clips in turn, each for `secondsPerClip` (game time), cross-fading.
class ClipCycler : public engine::Component {
 public:
  std::string typeName() const override { return "ClipCycler"; }
  std::vector<std::string> clips;
  float secondsPerClip = 2.5f;
  void onStart() override;
  void onFrame() override;

 private:
  void next();
  std::size_t index_ = 0;
  float left_ = 0;
};

void registerGallery(engine::Engine& engine);

}  // namespace content
