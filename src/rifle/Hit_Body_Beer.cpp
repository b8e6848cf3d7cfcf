/*
 * Writes a debug line for a projectile hit, then leaves the damage to the base receiver.
 */
#include "rifle/Hit_Body_Beer.h"

#include "engine/core/log.h"

namespace rifle {

void Hit_Body_Beer::OnHit(const engine::RayHit& hit, platform::Projectile& bullet) {
  engine::log::debug("Hit Target");
  AnimalHitReceiver::OnHit(hit, bullet);
}

}  // namespace rifle
