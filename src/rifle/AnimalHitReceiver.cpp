#include "rifle/AnimalHitReceiver.h"

#include <cmath>
#include <limits>

#include "rifle/DamageManager.h"

namespace rifle {

void AnimalHitReceiver::onStart() {
  if (damageManage) return;
  if (engine::SceneObject* root = RootObject.get()) damageManage = root->getComponent<DamageManager>();
}

std::string AnimalHitReceiver::rootTag() const {
  engine::SceneObject* root = RootObject.get();
  return root ? root->tag() : std::string();
}

int AnimalHitReceiver::scaledDamage(float scale, int damage) {
  // The product is taken in single precision, as designers' multipliers are written: 0.9 x 30 is
  // 27 (in double precision 0.9f x 30 is 26.99999..., which would truncate to 26).
  const double d = std::trunc(static_cast<double>(scale * static_cast<float>(damage)));
  // A designer's NaN or huge multiplier must not turn into an undefined conversion.
  if (std::isnan(d)) return 0;
  if (d >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (d <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(d);
}

void AnimalHitReceiver::OnHit(const engine::RayHit& hit, platform::Projectile& bullet) {
  const float distance = glm::length(bullet.pointShoot - hit.point);
  if (DamageManager* target = damageManage.get()) {
    const engine::Vec3 velocity = bullet.transform().forward() * static_cast<float>(bullet.HitForce);
    target->ApplyDamage(scaledDamage(DamageMult, bullet.Damage), velocity, distance, Suffix, rootTag());
  }
  PlayHitSound(hit.point);
  ShowHitEffect(hit);
}

void AnimalHitReceiver::fields(engine::Fields& f) {
  HitReceiver::fields(f);
  ENGINE_FIELD(f, Suffix);
  ENGINE_FIELD(f, DamageMult);
  ENGINE_FIELD(f, damageManage);
}

}  // namespace rifle
