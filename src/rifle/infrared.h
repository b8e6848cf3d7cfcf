#pragma once
// The X-ray organ view of the first-generation hunt: one per hunting scene, reachable through
// `infrared::Instance`. Its button switches the view into the infrared and night-vision looks,
// turns every registered animal's skin see-through (each animal's own material copy), shows the
// organs the level asks for (`Heart`, `Lung`, `Brain`) and shows the organ camera, which draws the
// organ layer over the view and follows the main camera's field of view. It also runs the X-ray
// tutorial (zoom, X-ray, fire) with button copies and pointing hands, and holds the organ-shot flags
// the rifle sets at a shot and hit resolution reads.
//
// Every optional reference may be empty and is then skipped. A tutorial step needs 3 entries in
// ButtonObjs and PointingHandsObj; a shorter array is a content error (the step stops there).
// Every operation below is complete.
#include <memory>
#include <set>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/shader.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class Sprite;
}  // namespace engine

namespace rifle {

class AnimalInfraredHandling;

class infrared : public engine::Component {
 public:
  // --- the level's organ kinds (set by the level table) ---
  bool Brain = false, Heart = false, Lung = false;
  // The animals that registered this scene (kept after they die; gone ones read empty).
  std::vector<engine::Ref<AnimalInfraredHandling>> Animals;
  // The organ camera: shown while the view is on; its camera's field of view follows the main one.
  engine::Ref<engine::SceneObject> CameraInternalOrgan;
  // The skin shader the view gives back when it goes off; empty (the default): each skin gets back
  // the shader it had. The see-through shader is the engine's "Transparent/Diffuse".
  engine::ShaderPtr shaderDefault;
  bool InfraredIsOn = false;
  // The X-ray button's picture when off and when on; the button's picture is its state.
  std::shared_ptr<engine::Sprite> DefaultTexture, ClickTexture;
  engine::Ref<engine::SceneObject> InfraredButtonObj;  // carries the button's image
  bool EnableInfraredInGame = true;                    // the view is offered in this level
  bool InfraredTutorial = false;                       // this level runs the X-ray tutorial
  // Tutorial copies of the buttons, [0] fire, [1] zoom, [2] X-ray, and the hands pointing at them.
  std::vector<engine::Ref<engine::SceneObject>> ButtonObjs, PointingHandsObj;
  std::vector<engine::Ref<engine::SceneObject>> TutorialText;  // [0]: shown while aiming with X-ray
  // Organ-shot flags, written by the rifle at a shot with the view on, read by hit resolution.
  bool InfraredShoot = false;                    // the last shot was taken with the view on
  bool OrganShoot = false;                       // ... and an organ was under the crosshair
  engine::Ref<engine::AudioClip> InfraredSound;  // played when the button switches the view on

  static inline engine::Ref<infrared> Instance;  // set when created

  // --- operations ---
  void InfraredButton();  // the X-ray button's action: on from DefaultTexture, off from ClickTexture
  void InfraredOn();
  void InfraredOFF();
  void CheckItsTutorialOrNot();  // the tutorial's zoom step, when InfraredTutorial
  void TutorialZoomButtonPressed();
  void TutorialInfraredButtonPressed();
  void TutorailFireButtonPressed();
  void TutorialDeactivePointingHandAndButtons();

  // The shader that makes skins see-through (looked up at start).
  const engine::ShaderPtr& transparentShader() const { return shaderTransparent; }

  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;
  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onDestroy() override;

 private:
  // One tutorial step: button copy and pointing hand `index` shown, the other two of each hidden.
  void tutorialStep(int index);
  void setButtonPicture(const std::shared_ptr<engine::Sprite>& picture);
  void setLooks(bool on);
  void checkOrgans(AnimalInfraredHandling& animal);

  engine::ShaderPtr shaderTransparent;
  engine::Ref<engine::AudioSource> audioSource;
  std::set<unsigned long long> organsReported_;  // animals already reported without the organ
};

}  // namespace rifle
