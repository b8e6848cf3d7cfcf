#pragma once
// The second generation's level list; a level id is an index into SoLevels (read it with
// engine::at, an id past the end is a content error).
#include <vector>

#include "data/SO_Level.h"
#include "engine/core/asset.h"

namespace VelmorScripts {

class SO_Levels : public engine::DataAsset {
 public:
  std::vector<engine::Ref<SO_Level>> SoLevels;

  void fields(engine::Fields& f) override;
};

}  // namespace VelmorScripts
