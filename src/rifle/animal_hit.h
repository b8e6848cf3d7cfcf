#pragma once
// What the three animal hit receivers share: finding the animal's DamageManager and taking a
// ballistic projectile's hit. Used by Hit_Body, Hit_Body_Beer and Hit_Body_Deer.
#include <string>

#include "engine/core/ref.h"
#include "platform/bullet_kit.h"

namespace rifle {

class DamageManager;

// The tag of the receiver's RootObject, or "" when it has none.
std::string rootTag(const platform::HitReceiver& receiver);

// Fills an empty `damageManage` from the receiver's RootObject (left empty when it has none).
void findDamageManager(const platform::HitReceiver& receiver, engine::Ref<DamageManager>& damageManage);

// `scale` times `damage`, truncated toward zero and held inside the range of int.
int scaledDamage(float scale, int damage);

// A projectile's hit on a receiver: damage scaled by `damageMult` at the distance from the
// bullet's firing point to the hit point (when `damageManage` is set), then the hit sound at the
// hit point and the hit effect.
void takeProjectileHit(platform::HitReceiver& receiver, const engine::Ref<DamageManager>& damageManage,
                       float damageMult, int suffix, const engine::RayHit& hit, platform::Projectile& bullet);

}  // namespace rifle
