#pragma once
// The pose of a scene object: local position, rotation and scale relative to its parent, the
// ordered list of children, and conversions of points and directions between spaces.
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return *owner_; }

  // Local pose (relative to the parent).
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEuler() const { return eulerFromQuat(localRotation_); }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);
  void setLocalEuler(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

  // World pose.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 euler() const { return eulerFromQuat(rotation()); }
  Vec3 lossyScale() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  void setEuler(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
  void setPositionAndRotation(const Vec3& p, const Quat& q);
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;
  // position(), rotation() and lossyScale() at once, with one walk up the parents (for code that
  // reads all three of many transforms every frame); the same values as the three calls.
  void worldPose(Vec3& position, Quat& rotation, Vec3& scale) const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  void setForward(const Vec3& f) { setRotation(lookRotation(f, kUp)); }

  void translate(const Vec3& delta, bool worldSpace = false);
  void rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void lookAt(const Vec3& target, const Vec3& worldUp = kUp);
  void lookAt(const Transform& target, const Vec3& worldUp = kUp) { lookAt(target.position(), worldUp); }

  Vec3 transformPoint(const Vec3& p) const;
  Vec3 inverseTransformPoint(const Vec3& p) const;
  Vec3 transformDirection(const Vec3& d) const;
  Vec3 inverseTransformDirection(const Vec3& d) const;
  Vec3 transformVector(const Vec3& v) const;  // rotation and scale, no translation

  // Hierarchy. Children keep their order; setParent appends.
  Transform* parent() const { return parent_; }
  Transform& root();
  // keepWorld: the world pose stays the same (the local pose is recomputed).
  void setParent(Transform* parent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // nullptr when the index is outside [0, childCount()).
  Transform* child(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  // A direct child by name, or a path "a/b/c" through children.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& other) const;

  // Bumped on every change of this transform or any ancestor's (cheap change detection).
  unsigned long long version() const;
  // The version of the latest change to any transform: while it stands still, nothing moved.
  static unsigned long long latestVersion();

 private:
  friend class SceneObject;
  friend class Engine;
  // A change that the setters do not see (the parent link cut when an object goes).
  void markChanged();

  // The world pose, computed from the parent's on the first read after a change (version()
  // moved on) and kept until the next; the same arithmetic as composing the chain each time.
  struct WorldPose {
    Mat4 matrix{1};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    unsigned long long stamp = ~0ull;
    unsigned long long checkedAt = ~0ull;  // latestVersion() when last found current
  };
  const WorldPose& worldPose() const;

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  unsigned long long localVersion_ = 0;
  mutable unsigned long long version_ = 0;        // version()...
  mutable unsigned long long versionAt_ = ~0ull;  // ...as found at this latestVersion()
  mutable WorldPose world_;
};

}  // namespace engine
