#pragma once
// A finish line: a body tagged "Target" entering this trigger volume fails the hunt
// (GameManagerScript::GameOver), every time one enters.
// Complete.
#include "engine/core/object.h"

namespace actors {

class GameOverTrigger : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace actors
