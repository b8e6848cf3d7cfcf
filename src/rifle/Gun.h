#pragma once
// The first-person sniper rifle: one component on each rifle model the player holds. It runs the
// firing cycle (fire rate, bolt cooldown, bolt with case ejection, magazine, reserve, reload), the
// scope zoom levels and the zoomed look sensitivity, idle sway and recoil kick, the crosshair, the
// shot (a ray from the centre of the view) and the decision to hand a decisive shot to the bullet
// camera. The live rifle is `Gun::Instance`.
//
// Units: seconds of game time, degrees of field of view, metres. Templates are named by their
// registered template name (empty: none). Every optional reference may be empty and is then skipped.
//
// While the X-ray view (rifle::infrared) is on, the rifle tracks the organ under the crosshair each
// frame and, at a shot, writes the view's organ-shot flags; zooming brings its button and the scope
// going down takes it away. Every operation is complete, the gazelle's part included.
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {
struct RayHit;
class AudioClip;
class AudioSource;
class Camera;
class ClipPlayer;
class SceneObject;
class Texture;
class UIGroup;
}  // namespace engine

namespace platform {
class FirstPersonController;
}

namespace rifle {
class AnimalInfraredHandling;
class infrared;
}  // namespace rifle

namespace Footsteps {

class Gun : public engine::Component {
 public:
  // --- bullet-camera hand-over ---
  bool ActionSlowMotion = false;  // this shot (or the shot in flight) belongs to the bullet camera
  bool CurvyPathEnd = false;      // the bullet's curved approach has ended (set by the bullet camera)
  bool CloseToHitTarget = false;  // the bullet camera freed its camera near the target
  // The player's input controller; its object also carries the first-person controller.
  engine::Ref<engine::Component> inputControl;
  std::string Muzzle_ActionCam;  // template: muzzle flash seen by the bullet camera
  engine::Ref<engine::SceneObject> Model_ActionCam;
  engine::Ref<engine::SceneObject> MuzzlePoint_ActionCam;
  engine::Ref<engine::UIGroup> gameplayGUI;  // made transparent at a bullet-camera shot
  std::string bulletslow;                    // template: the slow bullet carrying the bullet camera
  bool once = true;                          // the protected-prey penalty is armed only while false

  // --- the rifle ---
  bool Active = true;  // the rifle is the live one
  bool ParentAnim = false;
  engine::Ref<engine::ClipPlayer> Shoot_AS50;
  std::string Shell;                            // template with a rigid body: the ejected case
  engine::Ref<engine::SceneObject> ShellSpawn;  // its right axis is the ejection direction
  engine::Ref<engine::SceneObject> MuzzlePoint;
  std::string MuzzleFX;                      // template: normal muzzle flash
  engine::Ref<engine::Camera> NormalCamera;  // the player's view; every aiming ray starts here
  float FireRate = 0.2f;                     // seconds between two shots at least
  float KickPower = 10;
  std::vector<float> ZoomFOVLists;  // field of view of each zoom level (degrees)
  int IndexZoom = 0;
  float CooldownTime = 0.8f;  // seconds after a bolt-action shot before the bolt is worked
  float BoltTime = 0.35f;     // normalised time of the bolt clip at which the case leaves
  engine::Ref<engine::Texture> CrosshairImg;
  engine::Ref<engine::SceneObject> CrosshairZoom;  // scope overlay shown while zoomed
  bool HideGunWhileZooming = true;
  engine::Ref<engine::AudioClip> SoundGunFire, SoundBoltEnd, SoundBoltStart, SoundReloadStart, SoundReloadEnd;
  float MouseSensitive = 1;
  bool Zooming = false;
  bool SemiAuto = false;     // self-loading: no bolt cycle
  bool InfinityAmmo = true;  // reloads never draw on the reserve
  int Clip = 30;             // rounds in the magazine
  int ClipSize = 30;
  int AmmoIn = 1;      // round in the chamber, 0 or 1
  int AmmoPack = 90;   // reserve rounds
  float fovTemp = 60;  // the view camera's rest field of view
  std::string IdlePose = "Idle", ShootPose = "Shoot", ReloadPose = "Reload", BoltPose = "Bolt";
  engine::Ref<platform::FirstPersonController> FPSmotor;  // found at start under the hierarchy's root
  engine::Ref<engine::SceneObject> ZOOMSlider;
  std::vector<engine::Ref<engine::SceneObject>> DisableObjsInZooming;  // back on when the bullet camera ends
  std::string blood;                                                   // template placed at a normal hit
  unsigned InternalOrgan = 0;  // layer mask of the animals' organ colliders
  // While zoomed with the X-ray view on: an organ is under the crosshair, and whose it is.
  bool InternalOrganAtTarget = false;
  engine::Ref<rifle::AnimalInfraredHandling> InternalOrganAnimal_AtTarget;
  // The animal under the crosshair when no organ is.
  engine::Ref<rifle::AnimalInfraredHandling> AnimalShootNotInternalOrgan;

  // --- shared, one per program run ---
  static inline engine::Ref<Gun> Instance;        // the live rifle, set when its scene starts
  static inline int Counter = 0;                  // animals killed in this level
  static inline float MouseSensitiveZoom = 0.5f;  // look sensitivity while zoomed
  static inline bool showCrosshairImg = true;     // cleared by the pause menus

  // --- operations ---
  void Shoot();
  void Zoom();
  void ZoomToggle();
  void ZoomDelta(int plus);
  void Reload();
  void SetActive(bool active);
  bool CanEnableActionCamOrNot();
  void ActiveSlowMotion();
  void DisableZoomForActionCam();
  // The player's view goes and comes back with the bullet camera. A rifle held under its view
  // camera keeps running (it drives the slow-motion clock), so there only the camera is switched.
  void ShowPlayerView(bool shown);

  // The kill-count rule of the bullet camera: the shot taken after every third kill (`counter`
  // kills so far, while animals are left) and the shot at the level's last animal qualify.
  static bool ActionCamTurn(int counter, int deersLeft, int totalDeers) {
    return (deersLeft >= 1 && counter != 0 && counter % 3 == 0) || counter + 1 == totalDeers;
  }

  // The cycle state (0 ready, 1 cooling down, 2 working the bolt, 3 reload requested, 4 reloading).
  int state() const { return gunState; }
  // The slow-motion clock: the time scale for the bullet's approach from the two bullet-camera
  // flags (0.085 on the curve, 0.415 after it, 0.065 close to the target); a scale above 1 drops to
  // 1. Sets the physics step to 0.02 s times the scale. Run each frame while a bullet camera flies.
  void SlowMotionClock();

  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;
  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onOverlay() override;

 private:
  // Every layer a shot can strike (the engine's ignore-ray-cast layer never is).
  static constexpr unsigned kShotLayers = engine::kAllLayers & ~engine::layerBit(engine::kIgnoreRaycastLayer);

  // --- the X-ray view's part (Gun_xray.cpp) ---
  // The fire press of the X-ray tutorial: the look comes back and the tutorial hears of it.
  void TutorialFirePress();
  // The X-ray button follows the scope: up shows it, down hides it and switches the view off.
  void ZoomXrayButton();
  // The organ-shot flags of this shot (cleared, then set when the view is on) and its colliders.
  void InfraredShotBookkeeping();
  // Each frame while zoomed with the view on: the organ (or the animal) under the crosshair.
  void OrganTargeting();
  void firstOrganInTutorial(engine::SceneObject& organ, rifle::infrared& view);
  void fpsControllerOn(bool on);

  // The ray from NormalCamera through the centre of its view against `mask`: its hit is the first
  // collider that is not an alert volume ("stg"); the alert volumes crossed before it go to `alerts`.
  bool centreRay(engine::RayHit& hit, unsigned mask, std::vector<engine::SceneObject*>* alerts = nullptr);
  // A normal shot's effect on what the ray struck.
  void strike(const engine::RayHit& hit);
  // The bullet-camera shot: the view and input go to the bullet camera's slow bullet.
  void handOverToBulletCamera();
  // The cycle steps take the rifle's clip player, or null when it has none (every clip missing).
  void runCycle(engine::ClipPlayer* anim);
  void workBolt(engine::ClipPlayer* anim);
  void boltCycle(engine::ClipPlayer* anim);
  void startReload(engine::ClipPlayer& anim);
  void refill(engine::ClipPlayer* anim);
  float clipProgress(const engine::ClipPlayer& anim, const std::string& clip) const;
  void kickScope(float roll, float kick);
  // One warning per rifle and clip name; an empty name means the rifle has no clip player.
  void missingClip(const std::string& clip);
  // Case ejection: the Shell template at ShellSpawn, pushed along its right axis, gone in 5 s.
  void EjectShell();

  bool boltout = false;
  double timefire = -1e9;  // game time of the last shot
  int gunState = 0;
  engine::Ref<engine::AudioSource> audiosource;
  double cooldowntime = 0;
  engine::Quat rotationTemp{1, 0, 0, 0};
  engine::Vec3 positionTemp{0};
};

}  // namespace Footsteps
