#pragma once
// A finish line with held-back animals: from the scene start, every 5 s of game time one more of
// `deers` is switched on, from the last element down to element 0; a body tagged "Target" entering
// the volume is destroyed and fails the hunt (GameManagerScript::GameOver).
// The repetition keeps running (doing nothing) once all are on. Empty entries are skipped.
// Complete.
#include <vector>

#include "engine/core/object.h"

namespace actors {

class GameOverTrigger10 : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> deers;  // held-back animals

  // Switches on the next held-back animal (deers[count - i]), if one is left.
  void ActivateDeers();
  // How many have been switched on, plus one.
  int activated() const { return i; }

  void onStart() override;
  void onTriggerEnter(engine::Collider& other) override;
  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;

 private:
  int i = 1;
};

}  // namespace actors
