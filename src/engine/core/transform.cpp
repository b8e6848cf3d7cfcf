#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/object.h"

namespace engine {
namespace {
// Shared so that stamps of different transforms can be compared. With an own stamp of 7 and a
// parent's of 5, moving the parent stamps it 8, and the child's version goes from 7 to 8.
unsigned long long g_versionCounter = 0;
}

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  localVersion_ = ++g_versionCounter;
}

void Transform::setLocalRotation(const Quat& q) {
  const float len = glm::length(q);
  // Keeps the stored rotation at unit length. A length near zero, or NaN, fails the test and gives
  // the identity instead of a division by it.
  localRotation_ = len > 1e-6f ? q / len : Quat(1, 0, 0, 0);
  localVersion_ = ++g_versionCounter;
}

void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  localVersion_ = ++g_versionCounter;
}

// Both reads below keep their answer with the global counter it was found at: while no transform
// anywhere has changed since, it stands, and a part's read stops at the first ancestor already read
// (a sync of a whole skeleton reads each bone once, not once per descendant).
unsigned long long Transform::version() const {
  if (versionAt_ == g_versionCounter) return version_;
  version_ = parent_ ? std::max(localVersion_, parent_->version()) : localVersion_;
  versionAt_ = g_versionCounter;
  return version_;
}

void Transform::markChanged() { localVersion_ = ++g_versionCounter; }

unsigned long long Transform::latestVersion() { return g_versionCounter; }

// Animated bones and colliders read the world pose of every part every frame; composing the chain
// of parents afresh at each read was most of what syncing them cost.
// The parent's pose comes first: its stamp is its version, so the chain is walked once, not once
// per level.
const Transform::WorldPose& Transform::worldPose() const {
  if (world_.checkedAt == g_versionCounter) return world_;
  const WorldPose* p = parent_ ? &parent_->worldPose() : nullptr;
  const unsigned long long v = p ? std::max(localVersion_, p->stamp) : localVersion_;
  world_.checkedAt = g_versionCounter;
  if (world_.stamp == v) return world_;
  const Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
  if (p) {
    world_.matrix = p->matrix * m;
    world_.rotation = p->rotation * localRotation_;
    world_.scale = p->scale * localScale_;
  } else {
    world_.matrix = m;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  }
  world_.stamp = v;
  return world_;
}

Mat4 Transform::localToWorld() const { return worldPose().matrix; }

void Transform::worldPose(Vec3& position, Quat& rotation, Vec3& scale) const {
  if (!parent_) {
    position = localPosition_;
    rotation = localRotation_;
    scale = localScale_;
    return;
  }
  const WorldPose& own = worldPose();  // brings the parent's pose up to date on the way
  position = Vec3(parent_->world_.matrix * Vec4(localPosition_, 1));
  rotation = own.rotation;
  scale = own.scale;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const {
  // Needs only the parent's pose, not this transform's own. With a parent at (10, 0, 0) scaled by
  // 2, the local position (1, 0, 0) gives (12, 0, 0).
  return parent_ ? Vec3(parent_->worldPose().matrix * Vec4(localPosition_, 1)) : localPosition_;
}

Quat Transform::rotation() const { return parent_ ? worldPose().rotation : localRotation_; }

Vec3 Transform::lossyScale() const { return parent_ ? worldPose().scale : localScale_; }

void Transform::setPosition(const Vec3& p) {
  setLocalPosition(parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1)) : p);
}

void Transform::setRotation(const Quat& q) {
  // World rotation is parent times local, so the local one is the parent's inverse times the world
  // one.
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

void Transform::translate(const Vec3& delta, bool worldSpace) {
  // A local delta is turned by the rotation but not scaled, so its length is in world units.
  setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::rotate(const Vec3& eulerDegrees, bool worldSpace) {
  const Quat r = quatFromEuler(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the transform's own.
  if (worldSpace)
    setRotation(r * rotation());
  else
    setLocalRotation(localRotation_ * r);
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  if (glm::length(axis) < 1e-6f) return;
  const Quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Swings the offset from the point and then turns the object by the same angle: 90 degrees about
  // y through the origin takes (1, 0, 0) to (0, 0, -1).
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  setRotation(lookRotation(dir, worldUp));
}

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
Vec3 Transform::inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }
Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
// The w of 0 drops the translation but keeps rotation and scale, whereas transformDirection only
// rotates.
Vec3 Transform::transformVector(const Vec3& v) const { return Vec3(localToWorld() * Vec4(v, 0)); }

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// A transform counts as a child of itself; setParent relies on this to refuse itself as parent.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  localVersion_ = ++g_versionCounter;  // no read below may keep the pose under the old parent
  SceneObject::structureChanged();
  if (keepWorld) {
    setPosition(wp);
    setRotation(wr);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    setLocalScale(
        Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
  }
  localVersion_ = ++g_versionCounter;
  owner_->refreshActive();
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // The index counts places after the removal: moving A in A, B, C to 5 clamps to 2 and gives B,
  // C, A.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

// Follows names separated by slashes, one level each; an empty path gives this transform. It takes
// the first live match and does not go back: if only the second of two children named "Arm" has a
// "Hand", "Arm/Hand" gives nullptr.
Transform* Transform::find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->object().name() == part && !c->object().destroyed()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

}  // namespace engine
