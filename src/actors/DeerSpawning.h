#pragma once
// Creates one animal from a template at this object's pose when the component is created, and
// counts it into the level's objective (LevelManager::deers and totalDeers).
// An unknown template is one content error naming it.
// Complete.
#include <string>

#include "engine/core/object.h"

namespace actors {

class DeerSpawning : public engine::Component {
 public:
  std::string deerInstance;  // template: the animal to create

  void onCreate() override;
  void fields(engine::Fields& f) override;
};

}  // namespace actors
