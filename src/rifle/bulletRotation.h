#pragma once
// The slow-motion bullet of a bullet-camera shot. The rifle creates it in front of the view camera
// and runs the slow-motion clock while it flies; the bullet is pushed along its forward axis, rides
// the bullet camera, probes ahead for an impact, kills the animal it reaches through its trigger
// volume, and ends the bullet camera (DisableActionCam), giving control back.
//
// Hierarchy: first child the spinning bullet model, second child the holder of the bullet camera
// (whose first child is the camera object, with its audio listener and optionally camerSlowMo),
// third child a camera anchor. The object carries a Rigidbody and a trigger collider.
//
// The bullet camera always ends: when the bullet has touched nothing within MissTime game seconds,
// or has left the terrain, it ends as a miss. At its end the time scale is 1, the physics step
// 0.0167 s, and the rifle's input controller and first-person controller are back on.
// All operations are complete.
#include <string>

#include "engine/core/layers.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class Rigidbody;
}  // namespace engine

namespace rifle {

class bulletRotation : public engine::Component {
 public:
  static constexpr float kPushForce = 80;  // newtons along the bullet's forward axis, each step
  static constexpr float kLookAhead = 3;   // metres of the look-ahead ray
  static constexpr float kNormalPhysicsStep = 0.0167f;

  // --- designer set ---
  bool Shootgun = false;  // close-range variant: shorter distances and delay
  bool HitOnce = true;    // keep probing ahead for an impact
  bool EnemyHit = false;  // an animal has been reached
  engine::Ref<engine::AudioSource> BulletSound;
  engine::Ref<engine::SceneObject> bullet;  // first child, set when created
  engine::Ref<engine::SceneObject> Bullet2ForRifle, Bullet3ForRifle;
  float bulletRotationSpeed = 15;        // degrees of roll per frame
  engine::Ref<engine::SceneObject> Cam;  // the bullet camera object (found when freed)
  // Parts released from the bullet on its first frame; the freed camera looks at bulletpart1.
  engine::Ref<engine::SceneObject> bulletpart1, bulletpart2;
  std::string blood;                        // template placed at the impact (used once)
  engine::Ref<engine::SceneObject> Target;  // the animal the bullet closes on
  bool one = true, two = true;
  bool UnChildBulletCamera = true;  // the camera still rides on the bullet
  unsigned bulletRayCast = engine::kAllLayers;
  float MissTime = 3;  // game seconds without touching anything before the shot ends as a miss

  // --- shared ---
  static inline engine::Ref<bulletRotation> insctance;  // the live bullet
  // Root of the animal under the aim ray at the shot (set by the rifle).
  static inline engine::Ref<engine::SceneObject> SniperTarget;

  // Ends the bullet camera and gives control back; without a live bullet it only clears the
  // rifle's ActionSlowMotion.
  void DisableActionCam();
  void RockeDisableActionCam() { DisableActionCam(); }
  // Release bulletpart1 / bulletpart2 from the bullet (keeping their world pose).
  void unparenntbullet();
  void unparenntbullet2();
  // The camera stops following the bullet: it is released where it is.
  void unparent();

  // Whether the end of the bullet camera is pending or has run.
  bool ending() const { return ended_ || isInvoking("DisableActionCam"); }

  void onCreate() override;
  void onPhysicsStep() override;
  void onFrame() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onDestroy() override;
  void fields(engine::Fields& f) override;
  const engine::MessageTableBase* messageTable() const override;

 private:
  void lookAhead();
  void closeIn();
  void spin();
  void freeCamera();
  void requestEnd(float delay);
  bool leftTerrain() const;
  void placeBlood(engine::Collider& struck);
  void silence();

  engine::Ref<engine::Rigidbody> rigid;
  engine::Ref<engine::SceneObject> MycameraPos;
  bool OnlyOnce = true;
  bool OnlyOnceHit = true;
  bool ended_ = false;
  double startTime_ = 0;
};

}  // namespace rifle
