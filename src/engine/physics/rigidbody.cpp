/*
 * Ties the Rigidbody component to its Bullet body. Setters store a value, then either call
 * applyMass at once or mark the body dirty for rebuild, which gathers the member colliders into
 * one compound and ends with applyMass itself. Bullet places a body's origin at the centre of mass
 * while the engine uses the object's origin, so frameFor adds that offset on the way in and
 * writeBack removes it on the way out. Velocity and force changes go straight to Bullet and are
 * ignored while the body is kinematic.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/world.h"

namespace engine {
namespace physics_detail {

RigidBody::RigidBody(Rigidbody& r) : self(&r) {
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &placeholder, btVector3(0, 0, 0));
  body = std::make_unique<btRigidBody>(info);
  owner.kind = Kind::Body;
  owner.rigid = this;
  owner.dynamic = true;
  // Points into this object, so `owner` must stay at its address for as long as Bullet can report
  // the body.
  body->setUserPointer(&owner);
  // Keeps Bullet from overwriting the gravity applyMass sets for each body when the body is added
  // to the world.
  body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

// With centre of mass (0, 1, 0) and scale 2, the frame sits 2 m along the object's own up axis
// from `position`.
btTransform RigidBody::frameFor(const Vec3& position, const Quat& rotation, const Vec3& scale) const {
  return toBt(position, rotation) *
         btTransform(btQuaternion::getIdentity(), toBt(self->centerOfMass() * scale));
}

// Velocity of a point as linear + angular × arm, taken from the stored last velocities rather than
// the body's present ones that pointVelocity reads.
Vec3 RigidBody::impactVelocity(const Vec3& worldPoint) const {
  const btVector3 rel = toBt(worldPoint) - body->getCenterOfMassPosition();
  return toVec(lastLinear + lastAngular.cross(rel));
}

// Takes the body out of the world before changing its shape and leaves it out: inWorld is still
// false on return, and adding it back is up to the caller.
void RigidBody::rebuild() {
  dirty = false;
  if (inWorld && world) {
    world->dynamics.removeRigidBody(body.get());
    inWorld = false;
  }
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  const Vec3 scale = self->transform().lossyScale();
  // Kept for writeBack, which must undo the offset with the scale the shape was built at, even if
  // the object's scale has changed since.
  builtScale = scale;
  const Vec3 com = self->centerOfMass() * scale;
  std::vector<Collider*> built;
  bool allTriggers = true;
  for (Collider* m : members) {
    ColliderBody& mb = *m->body();
    // A built shape is reused until its collider or the scale changes. One that failed has a null
    // shape.
    if (mb.shapeDirty || mb.shape.scale != scale || !mb.shape.shape) {
      mb.shape = ShapeBuilder{};
      mb.shape.scale = scale;
      try {
        m->buildShape(mb.shape);
      } catch (const std::exception& e) {
        log::warningOnce("physics.shape." + m->object().name(),
                         fmt::format("collider on '{}' has no shape: {}", m->object().name(), e.what()));
        // Drops whatever was built before the exception, so one bad collider is left out while the
        // others still form the body.
        mb.shape.shape.reset();
      }
      mb.shapeDirty = false;
    }
    if (!mb.shape.shape) continue;
    // Children are placed relative to the centre of mass: at scale 2, collider centre (0, 1, 0)
    // and centre of mass (0, 0.5, 0) give an offset of (0, 1, 0).
    const btTransform child =
        btTransform(btQuaternion::getIdentity(), toBt(m->center() * scale - com)) * mb.shape.offset;
    compound.addChildShape(child, mb.shape.shape.get());
    built.push_back(m);
    allTriggers = allTriggers && m->isTrigger();
  }
  // Removing children doesn't shrink the compound's box, and Bullet derives a compound's inertia
  // from that box, so it is recomputed before applyMass.
  compound.recalculateLocalAabb();
  members = built;  // child index i is members[i]
  owner.noContact = members.empty();
  // Contact response is a flag of the whole body, so a single solid collider makes it solid.
  owner.trigger = !members.empty() && allTriggers;
  body->setCollisionShape(members.empty() ? static_cast<btCollisionShape*>(&placeholder) : &compound);
  // Comes last because it needs the new shape for the inertia and owner.trigger for the flags.
  applyMass();
}

void RigidBody::applyMass() {
  const bool kinematic = self->isKinematic();
  owner.dynamic = !kinematic;
  // The static flag is cleared as well, because Bullet sets it whenever the mass is 0, as it is
  // for a kinematic body.
  int flags = body->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (owner.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body->setCollisionFlags(flags);
  if (kinematic) {
    body->setMassProps(0, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    body->getCollisionShape()->calculateLocalInertia(self->mass(), inertia);
    body->setMassProps(self->mass(), inertia);
  }
  body->updateInertiaTensor();
  const Vec3 g = world ? world->physics.gravity() : Vec3(0, -9.81f, 0);
  body->setGravity(self->useGravity() && !kinematic ? toBt(g) : btVector3(0, 0, 0));
  // Bullet scales velocity by (1 - damping)^dt, so this form gives a decay of exp(-drag · dt) and
  // stays within 0..1. Drag 1 becomes about 0.632, leaving 37% of the speed after a second.
  const float lin = 1 - std::exp(-std::max(0.0f, self->drag()));
  const float ang = 1 - std::exp(-std::max(0.0f, self->angularDrag()));
  body->setDamping(lin, ang);
  body->activate(true);
}

void RigidBody::writeBack() {
  if (!inWorld) return;
  const btTransform& t = body->getWorldTransform();
  const Quat rot = toQuat(t.getRotation());
  const Vec3 pos = toVec(t.getOrigin()) - rot * (self->centerOfMass() * builtScale);
  self->transform().setPositionAndRotation(pos, rot);
  // Read after the write, so it matches the pose the body itself produced.
  version = self->transform().version();
}

}  // namespace physics_detail

using physics_detail::toBt;
using physics_detail::toVec;

Rigidbody::Rigidbody() : body_(std::make_unique<physics_detail::RigidBody>(*this)) {}

Rigidbody::~Rigidbody() {
  // Removed from the world before body_ is freed, since Bullet holds a plain pointer to it.
  // `world` is null if the body isn't registered with one.
  if (body_->world) body_->world->remove(*this);
  physics_detail::Vehicle::detach(*body_);
}

void Rigidbody::onEnable() { engine().service<Physics>().world().add(*this); }

void Rigidbody::onDisable() {
  if (body_->world) body_->world->remove(*this);
}

void Rigidbody::setMass(float mass) {
  // Negated so that NaN is replaced too.
  if (!(mass > 0)) {
    log::warningOnce(
        "physics.mass." + object().name(),
        fmt::format("rigid body on '{}': mass {} is not positive, using 1 kg", object().name(), mass));
    mass = 1;
  }
  mass_ = mass;
  body_->applyMass();
}

void Rigidbody::setUseGravity(bool on) {
  useGravity_ = on;
  body_->applyMass();
}

void Rigidbody::setKinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  body_->dirty = true;  // flags and filtering change: re-add to the world
  if (body_->world) body_->world->markDirty();
  body_->applyMass();
}

void Rigidbody::setDrag(float drag) {
  drag_ = drag < 0 ? 0 : drag;
  body_->applyMass();
}

void Rigidbody::setAngularDrag(float drag) {
  angularDrag_ = drag < 0 ? 0 : drag;
  body_->applyMass();
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
  centerOfMass_ = local;
  // Child offsets are measured from the centre of mass, so changing it takes a rebuild; applyMass
  // alone wouldn't move them.
  body_->dirty = true;
  if (body_->world) body_->world->markDirty();
}

Vec3 Rigidbody::worldCenterOfMass() const {
  // Outside the world Bullet's pose may be out of date, so the point is worked out from the
  // transform with the same offset as frameFor.
  if (body_->inWorld) return toVec(body_->body->getCenterOfMassPosition());
  return transform().position() + transform().rotation() * (centerOfMass_ * transform().lossyScale());
}

Vec3 Rigidbody::velocity() const { return toVec(body_->body->getLinearVelocity()); }

void Rigidbody::setVelocity(const Vec3& v) {
  if (kinematic_) return;
  body_->body->setLinearVelocity(toBt(v));
  // Setting a velocity doesn't wake a sleeping body, and a sleeping body isn't moved.
  body_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return toVec(body_->body->getAngularVelocity()); }

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (kinematic_) return;
  body_->body->setAngularVelocity(toBt(w));
  body_->body->activate(true);
}

Vec3 Rigidbody::pointVelocity(const Vec3& worldPoint) const {
  const btVector3 rel = toBt(worldPoint) - body_->body->getCenterOfMassPosition();
  return toVec(body_->body->getVelocityInLocalPoint(rel));
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
  if (kinematic_) return;
  btRigidBody& b = *body_->body;
  // Forces add up until the next step integrates them, while impulses and velocity changes act at
  // once. Acceleration 3 on a 2 kg body becomes a force of 6 N.
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(toBt(force)); break;
    case ForceMode::Acceleration: b.applyCentralForce(toBt(force * mass_)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(toBt(force)); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + toBt(force)); break;
  }
  b.activate(true);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
  if (kinematic_) return;
  btRigidBody& b = *body_->body;
  // Acceleration and velocity change ignore the inertia: scale by the inverse of its inverse.
  btMatrix3x3 inertia = b.getInvInertiaTensorWorld();
  // A singular matrix can't be inverted and is used as it is; an all-zero one then yields no
  // torque in the Acceleration case.
  if (inertia.determinant() != 0) inertia = inertia.inverse();
  switch (mode) {
    case ForceMode::Force: b.applyTorque(toBt(torque)); break;
    case ForceMode::Acceleration: b.applyTorque(inertia * toBt(torque)); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(toBt(torque)); break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + toBt(torque)); break;
  }
  b.activate(true);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (kinematic_) return;
  btRigidBody& b = *body_->body;
  // The arm starts at the centre of mass, so a push off that point also spins the body.
  const btVector3 rel = toBt(worldPoint) - b.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: b.applyForce(toBt(force), rel); break;
    case ForceMode::Acceleration: b.applyForce(toBt(force * mass_), rel); break;
    case ForceMode::Impulse: b.applyImpulse(toBt(force), rel); break;
    // An impulse of mass × change shifts the linear velocity by exactly `force`; the spin it adds
    // still depends on the inertia.
    case ForceMode::VelocityChange: b.applyImpulse(toBt(force * mass_), rel); break;
  }
  b.activate(true);
}

// Writes only the transform; the body takes up the new position when colliders are next synced.
void Rigidbody::movePosition(const Vec3& position) { transform().setPosition(position); }

}  // namespace engine
