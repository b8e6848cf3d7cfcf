#pragma once
// Colliders: the shapes of scene objects in the physics world. A collider follows its object's
// transform (position, rotation and scale); see physics.h for when a change becomes visible.
//
// Sizes are metres in the object's local space, scaled by its world scale. A negative size or
// radius counts as zero (with one warning naming the object). A trigger is a volume that raises
// onTriggerEnter/Stay/Exit instead of blocking; colliders on an object with a Rigidbody form the
// body's shape, others are scenery moved only by their transform (those below a Rigidbody move
// with it). Trigger and contact events need at least one side to be a rigid body, a collider
// below one, or a character controller; events go to the collider's object and, when the body
// sits on an ancestor, to the body's object too.
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Rigidbody;
class Physics;

namespace physics_detail {
struct ColliderBody;
struct ShapeBuilder;
struct World;
}  // namespace physics_detail

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  // Marks walkable static scenery: its triangles go into the navigation mesh.
  bool walkable() const { return walkable_; }
  void setWalkable(bool walkable) { walkable_ = walkable; }
  // Offset of the shape from the object's origin, in local space.
  const Vec3& center() const { return center_; }
  void setCenter(const Vec3& center);

  // The Rigidbody on this object or its nearest ancestor, if any.
  Rigidbody* attachedRigidbody() const;
  // World-space bounding box; false when the collider is not in the world (disabled, inactive).
  bool bounds(Vec3& min, Vec3& max) const;
  // Appends this collider's world-space triangles (box, mesh, terrain; nothing for round shapes).
  virtual void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

  void onEnable() override;
  void onDisable() override;

  // Internal (this folder): the Bullet side of the collider.
  physics_detail::ColliderBody* body() const { return body_.get(); }
  virtual void buildShape(physics_detail::ShapeBuilder& builder) const = 0;
  // The shape's local-to-world matrix (object transform, then center).
  Mat4 shapeToWorld() const;

 protected:
  // A setter changed the shape: rebuild it before the next step or query.
  void shapeChanged();
  // Clamps a negative value to 0 with one warning naming the object.
  float nonNegative(float v, const char* what) const;

 private:
  friend struct physics_detail::World;
  std::unique_ptr<physics_detail::ColliderBody> body_;
  mutable Rigidbody* attached_ = nullptr;          // attachedRigidbody() at...
  mutable unsigned long long attachedAt_ = ~0ull;  // ...this SceneObject::structureVersion()
  Vec3 center_{0};
  bool trigger_ = false;
  bool walkable_ = false;
};

class BoxCollider : public Collider {
 public:
  // Full edge lengths (metres).
  const Vec3& size() const { return size_; }
  void setSize(const Vec3& size);
  void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  void buildShape(physics_detail::ShapeBuilder& builder) const override;

 private:
  Vec3 size_{1};
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  void buildShape(physics_detail::ShapeBuilder& builder) const override;

 private:
  float radius_ = 0.5f;
};

// A capsule along one local axis (0 = x, 1 = y, 2 = z); height is end to end, at least 2 radius.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);
  int axis() const { return axis_; }
  void setAxis(int axis);
  void buildShape(physics_detail::ShapeBuilder& builder) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int axis_ = 1;
};

// A static triangle mesh in local space. Indices past the vertex list are a content error when
// the shape is built (the collider then has no shape). Meshes are for static scenery only.
class MeshCollider : public Collider {
 public:
  void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  void buildShape(physics_detail::ShapeBuilder& builder) const override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
};

// A heightfield: `rows` × `cols` samples, `cellSize` metres apart; sample (r, c) sits at local
// (c · cellSize, heights[r · cols + c], r · cellSize). The object's origin is sample (0, 0).
// A grid smaller than 2 × 2 or a height list of the wrong length gives no shape (one warning).
class TerrainCollider : public Collider {
 public:
  void setHeights(int rows, int cols, float cellSize, std::vector<float> heights);
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  float cellSize() const { return cellSize_; }
  const std::vector<float>& heights() const { return heights_; }
  // Height at local (x, z), bilinear between samples; 0 outside the grid.
  float heightAt(float x, float z) const;
  bool valid() const;
  void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const override;
  void buildShape(physics_detail::ShapeBuilder& builder) const override;

 private:
  int rows_ = 0;
  int cols_ = 0;
  float cellSize_ = 1;
  std::vector<float> heights_;
};

}  // namespace engine
