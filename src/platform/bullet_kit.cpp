/*
 * Flies a bullet in physics steps and hands what it strikes to the receivers on the struck object.
 * A launch sets the velocity and clears the counters; each step then works out its end point,
 * ray-casts to it, and either strikes or commits the move and tests the limits. Stepping begins
 * once launched_ is set and stops once spent_ is, after a hit or at a limit. By default a receiver
 * answers with a sound and a short-lived effect.
 */
#include "platform/bullet_kit.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace platform {

// --- HitReceiver ---

void HitReceiver::onCreate() {
  // A receiver placed without a root belongs to the top of its own hierarchy.
  if (!RootObject) RootObject = &transform().root().object();
}

void HitReceiver::OnHit(const engine::RayHit& hit, Projectile&) {
  PlayHitSound(hit.point);
  ShowHitEffect(hit);
}

void HitReceiver::PlayHitSound(const Vec3& point) {
  // Empty entries go before the draw, so two clips and one empty slot give each clip an equal
  // chance and never silence. The pointers hold because HitSounds is not changed here.
  std::vector<const engine::Ref<engine::AudioClip>*> clips;
  for (auto& c : HitSounds)
    if (c) clips.push_back(&c);
  if (clips.empty()) return;
  int pick = engine().random().range(0, static_cast<int>(clips.size()));
  engine().service<engine::Audio>().playClipAtPoint(*clips[pick], point, HitSoundVolume);
}

void HitReceiver::ShowHitEffect(const engine::RayHit& hit) {
  if (HitEffect.empty() || !engine().hasTemplate(HitEffect)) return;
  // A zero normal has no direction to face, so the effect then keeps the identity rotation.
  engine::Quat facing =
      glm::length(hit.normal) > 0 ? engine::lookRotation(hit.normal) : engine::Quat(1, 0, 0, 0);
  engine::SceneObject* fx = engine().instantiate(HitEffect, hit.point, facing);
  if (fx) engine().destroy(*fx, HitEffectLifetime);
}

void HitReceiver::fields(engine::Fields& f) {
  ENGINE_FIELD(f, HitEffect);
  ENGINE_FIELD(f, HitEffectLifetime);
  ENGINE_FIELD(f, HitSounds);
  ENGINE_FIELD(f, HitSoundVolume);
}

// --- Projectile ---

void Projectile::launch(const Vec3& direction, float speed) {
  // A zero or non-finite direction cannot be normalised and falls back to the forward axis; a
  // non-finite speed becomes 0, which leaves the bullet to gravity alone.
  float len = glm::length(direction);
  Vec3 dir = len > 0 && std::isfinite(len) ? direction / len : transform().forward();
  velocity_ = dir * (std::isfinite(speed) ? speed : 0.0f);
  pointShoot = transform().position();
  flightTime_ = 0;
  pathLength_ = 0;
  launched_ = true;
  spent_ = false;
  if (glm::length(velocity_) > 0) transform().setForward(velocity_);
}

void Projectile::onStart() {
  // A launch made before the start wins; firing again here would replace its direction and speed.
  if (!launched_) launch(transform().forward(), Speed);
}

void Projectile::onPhysicsStep() {
  if (!launched_ || spent_) return;
  advance(engine().time().delta());
}

void Projectile::advance(float dt) {
  if (dt <= 0) return;
  auto& physics = engine().service<engine::Physics>();
  Vec3 g = physics.gravity() * GravityScale;
  Vec3 from = transform().position();
  // Exact for constant gravity: the step lands on the closed-form path whatever its length.
  Vec3 to = from + velocity_ * dt + 0.5f * g * dt * dt;
  // At 800 m/s, with a 0.02 s step and gravity of 9.81, this is 16 m forward and about 2 mm down.
  // The ray follows this straight line, not the slight curve.
  Vec3 segment = to - from;
  float length = glm::length(segment);
  engine::RayHit hit;
  auto triggers = HitTriggers ? engine::QueryTriggers::Collide : engine::QueryTriggers::Ignore;
  if (length > 0 && physics.raycast(from, segment, hit, length, HitMask, triggers)) {
    // Only the part flown before the hit counts: 4 m into a 16 m step of 0.02 s adds 0.005 s. The
    // bullet is moved to the hit point before the strike, so receivers find it there, while
    // velocity() still gives the value from the start of the step.
    flightTime_ += dt * (hit.distance / length);
    pathLength_ += hit.distance;
    transform().setPosition(hit.point);
    strike(hit);
    return;
  }
  velocity_ += g * dt;
  flightTime_ += dt;
  pathLength_ += length;
  transform().setPosition(to);
  if (glm::length(velocity_) > 0) transform().setForward(velocity_);
  // Tested after the whole step, so the path can pass MaxRange by up to one step, and a hit within
  // that step still counts.
  if (pathLength_ >= MaxRange || flightTime_ >= MaxLifetime) {
    spent_ = true;
    engine().destroy(object());
  }
}

void Projectile::strike(const engine::RayHit& hit) {
  spent_ = true;
  if (engine::SceneObject* target = hit.object()) {
    // Hold the receivers by reference: a receiver may destroy its object (or this bullet).
    std::vector<engine::Ref<HitReceiver>> receivers;
    // Which receivers are enabled is settled before the first OnHit, so one that disables another
    // does not keep this hit from it.
    for (HitReceiver* r : target->getComponents<HitReceiver>())
      if (r->activeAndEnabled()) receivers.emplace_back(r);
    for (auto& r : receivers)
      if (r) r->OnHit(hit, *this);
  }
  if (hitReport) hitReport(hit, *this);
  engine().destroy(object());
}

void Projectile::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Damage);
  ENGINE_FIELD(f, HitForce);
  ENGINE_FIELD(f, Speed);
  ENGINE_FIELD(f, GravityScale);
  ENGINE_FIELD(f, MaxRange);
  ENGINE_FIELD(f, MaxLifetime);
  ENGINE_FIELD(f, HitTriggers);
  ENGINE_FIELD(f, pointShoot);
}

}  // namespace platform
