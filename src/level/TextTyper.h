#pragma once
// The first-generation briefing typer, on the level table's scene object: types the level's briefing
// letter by letter (game time), shows the continue button when the label holds the whole text, and,
// when the player presses it (DeActive), releases the rifle and makes the level live.
#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace level {
class LevelManager;
}

namespace Footsteps {
class Gun;
}

class TextTyper : public engine::Component {
 public:
  // --- shared by the class (one value per program run) ---
  static inline bool chkTrue = false;  // a briefing has been dismissed

  float letterPause = 0.05f;                         // game seconds after each letter (after one frame)
  engine::Ref<engine::Label> textComp;               // the briefing label
  engine::Ref<engine::SceneObject> Instructions;     // the briefing panel
  engine::Ref<engine::SceneObject> CutScene, timer;  // not read
  engine::Ref<engine::SceneObject> ControlsRig;      // the touch-controls rig object
  engine::Ref<engine::SceneObject> Dimg;             // its enclosing canvas stops taking input on DeActive
  engine::Ref<engine::SceneObject> button;           // the continue button
  bool once = false;
  std::string message;                    // the text being typed
  engine::Ref<Footsteps::Gun> activeGun;  // the rifle held back during the briefing
  engine::Ref<level::LevelManager> levelManager;
  bool RunUpdate = false;

  // Starts typing `text` into textComp (appended to what the label holds) and shows Instructions.
  void Messenger(std::string text);
  // The continue button: the cutscene object off, the level group and the rifle on, the level live.
  void DeActive();

  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;
  void onStart() override;
  void onFrame() override;

 private:
  engine::RoutineId typing_ = 0;
  bool typed_ = false;  // the routine appended the whole message (the label may not have started empty)
};
