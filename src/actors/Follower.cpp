/*
 * Copies the chosen Euler angles of a target into cached angles, which onStart must first fill
 * from the object's own rotation.
 */
#include "actors/Follower.h"

#include "engine/core/math.h"

namespace VelmorScripts {

void Follower::fields(engine::Fields& f) {
  ENGINE_FIELD(f, target);
  ENGINE_FIELD(f, followRotationX);
  ENGINE_FIELD(f, followRotationY);
  ENGINE_FIELD(f, followRotationZ);
}

void Follower::onStart() {
  myCurrentRotation = transform().euler();
  rotateX = myCurrentRotation.x;
  rotateY = myCurrentRotation.y;
  rotateZ = myCurrentRotation.z;
}

void Follower::onFrame() {
  if (!target) return;
  const engine::Vec3 e = target->transform().euler();
  // With only followRotationY on, a start of (10, 0, 0) and a target at (40, 90, 5) give (10, 90,
  // 0).
  if (followRotationX) rotateX = e.x;
  if (followRotationY) rotateY = e.y;
  if (followRotationZ) rotateZ = e.z;
  transform().setRotation(engine::quatFromEuler(engine::Vec3(rotateX, rotateY, rotateZ)));
}

}  // namespace VelmorScripts
