#pragma once
// The opening of the first-generation hunting scene, on the cutscene root. When created it gives the
// scene the chosen level's ground, water and sky look, switches off the objects that level must not
// show, starts the next opening cutscene in rotation (stored "CutsceneNumber") and shows the skip
// button 4 game seconds later. SkipCutscene (the skip button, or a cutscene's own end) switches the
// level controller and the hunt controller on, in that order, and the cutscene root off.
//
// Content errors (the operation stops there): an object list shorter than the level needs. A stored
// cutscene number past the end of `Cutscenes` starts the rotation again at 0; an empty `Cutscenes`
// logs one warning and hands over to the controllers at once. All operations are complete.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace level {

class DeactiveObjAccordingToLevel : public engine::Component {
 public:
  // The objects one level switches off.
  struct DeactiveObjsAccordingToLevel {
    std::vector<engine::Ref<engine::SceneObject>> Objs;
    void fields(engine::Fields& f);
  };

  // --- designer fields ---
  engine::Ref<engine::SceneObject> Env;                     // switched on when created (optional)
  std::vector<engine::Ref<engine::SceneObject>> Cutscenes;  // the opening cutscenes, switched off
  std::shared_ptr<engine::Material> Ground, Water;          // the looks' textures go on these
  std::shared_ptr<engine::Texture> GroundGreenTexture, GroundDurtTexture;
  std::shared_ptr<engine::Texture> WaterTextrue, WaterTransparentTexture;
  // Index: level number - 1 in the Herbi mode, level number + 6 in the Carni mode (>= 17 entries).
  std::vector<DeactiveObjsAccordingToLevel> deactiveObjsAccordingToLevel;
  std::shared_ptr<engine::Material> Skybox_Green, Skybox_Dirt;  // the scene's sky material
  engine::Ref<engine::SceneObject> LevelManagerObj, GameManagerObj;
  engine::Ref<engine::SceneObject> SkipButton;

  // Hand-over: LevelManagerObj on, GameManagerObj on, this object off; a skip button not yet shown
  // stays hidden.
  void SkipCutscene();
  void EnableSkipButton();

  // The cutscene index after the one this hunt started (what was stored).
  int cutsceneIndex() const { return j; }

  static constexpr float kSkipButtonDelay = 4.0f;  // game seconds

  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;
  void onCreate() override;

 private:
  void applyLook(int level);
  void switchOffList(int index);
  void startCutscene();

  int j = 0;
};

}  // namespace level
