#pragma once
// The bullet kit: a hit-receiver base for anything a bullet can strike (an animal's body parts),
// and a ballistic projectile that flies under gravity, ray-casts each step of its path and reports
// what it strikes to the receivers there with OnHit(hit, bullet).
//
// Units: metres, metres per second, game seconds. The projectile steps in game time, so a lower
// time scale slows it; it casts a ray over every step's path, so no speed lets it pass through a
// collider between two steps.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/physics/physics.h"

namespace engine {
class AudioClip;
}

namespace platform {

using engine::Vec3;

class Projectile;

// Base of the hit receivers on body colliders. `RootObject` is the object that owns the body
// (an animal's root). OnHit's default plays a hit sound at the hit point and shows the hit effect.
class HitReceiver : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> RootObject;
  // Template built at the hit point (facing along the surface normal) and destroyed after
  // HitEffectLifetime game seconds; empty for none.
  std::string HitEffect;
  float HitEffectLifetime = 2;
  // One of these, picked at random, plays at the hit point; empty entries are skipped.
  std::vector<engine::Ref<engine::AudioClip>> HitSounds;
  float HitSoundVolume = 1;

  // A projectile's ray struck this receiver's collider. `hit` is valid during the call only.
  virtual void OnHit(const engine::RayHit& hit, Projectile& bullet);

  // The pieces OnHit is made of, for receivers that override it.
  void PlayHitSound(const Vec3& point);
  void ShowHitEffect(const engine::RayHit& hit);

  void onCreate() override;
  void fields(engine::Fields& f) override;
};

// A bullet in flight. Place it at the muzzle facing the aim direction; at its start it leaves at
// `Speed` along its forward axis (or along `launch`'s direction) and remembers where it left in
// `pointShoot`. Each step it moves by the closed-form path of the step (constant gravity), faces
// along its velocity, and casts a ray from the old to the new position. On a hit it calls OnHit on
// every enabled HitReceiver of the struck object, then the `hitReport` callback, and destroys
// itself. It also goes when it has flown MaxRange metres or lived MaxLifetime seconds.
class Projectile : public engine::Component {
 public:
  int Damage = 30;
  int HitForce = 100;
  float Speed = 800;       // muzzle speed
  float GravityScale = 1;  // times the physics service's gravity
  float MaxRange = 2000;   // metres of path before it goes
  float MaxLifetime = 10;  // game seconds before it goes
  unsigned HitMask = engine::kAllLayers;
  bool HitTriggers = false;  // trigger volumes (alert zones) do not stop a bullet by default
  Vec3 pointShoot{0};        // where it was fired from (set at launch)

  // Called after the receivers with the hit and this bullet (optional).
  std::function<void(const engine::RayHit&, Projectile&)> hitReport;

  // Fires from the current position along `direction` at `speed` m/s now.
  void launch(const Vec3& direction, float speed);
  bool launched() const { return launched_; }
  Vec3 velocity() const { return velocity_; }
  // Game seconds in flight and metres of path flown.
  float flightTime() const { return flightTime_; }
  float pathLength() const { return pathLength_; }

  void onStart() override;
  void onPhysicsStep() override;
  void fields(engine::Fields& f) override;

 private:
  void advance(float dt);
  void strike(const engine::RayHit& hit);

  Vec3 velocity_{0};
  float flightTime_ = 0;
  float pathLength_ = 0;
  bool launched_ = false;
  bool spent_ = false;
};

}  // namespace platform
