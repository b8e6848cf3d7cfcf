#pragma once
// The second-generation briefing typer, on the level controller's scene object: types the level's
// description letter by letter (game time), shows the level-pass reward, shows the continue button
// once the whole text is in, and on DeActive releases the rifle and the touch controls.
//
// Complete: Messenger, the typing and its button, DeActive's own steps. Not yet in the game: the
// gameplay manager's PlayerGun (taken at FncStart) and PlayerGo, the level controller's intro object,
// ActivateLevel and IsLevelStarted; those calls come with the two components. activeGun may be set
// by the scene meanwhile.
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
}

namespace Footsteps {
class Gun;
}

namespace VelmorScripts {

class TextTyper : public engine::Component {
 public:
  // --- shared by the class (one value per program run) ---
  static inline bool chkTrue = false;  // a briefing has been dismissed

  float letterPause = 0.05f;                      // game seconds after each letter (after one frame)
  engine::Ref<engine::Label> textComp;            // the description label
  engine::Ref<engine::Label> txtReward;           // shows the profile's level-pass reward
  engine::Ref<engine::SceneObject> Instructions;  // the briefing panel
  engine::Ref<engine::SceneObject> ControlsRig;   // the touch-controls rig object
  engine::Ref<engine::SceneObject> button;        // the continue button
  bool once = false;
  std::string message;
  engine::Ref<Footsteps::Gun> activeGun;  // the rifle held back during the briefing

  // Holds the rifle back (disabled) and clears chkTrue.
  void FncStart();
  // Starts typing `text` into textComp (appended to what it holds), shows Instructions and the
  // profile's level-pass reward in txtReward.
  void Messenger(std::string text);
  // The continue button: the touch controls and the rifle on, the briefing closed.
  void DeActive();

  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;

 private:
  engine::RoutineId typing_ = 0;
};

}  // namespace VelmorScripts
