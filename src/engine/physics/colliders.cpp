#include "engine/physics/colliders.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/physics/world.h"

namespace engine {

using physics_detail::ShapeBuilder;
using physics_detail::toBt;
using physics_detail::toVec;

Collider::Collider() : body_(std::make_unique<physics_detail::ColliderBody>(*this)) {}

Collider::~Collider() {
  // A collider can be destroyed while still registered, and body_ dies with it, so the world has
  // to let go of it first.
  if (body_->world) body_->world->remove(*this);
}

void Collider::onEnable() { engine().service<Physics>().world().add(*this); }

void Collider::onDisable() {
  if (body_->world) body_->world->remove(*this);
}

void Collider::setTrigger(bool trigger) {
  // Setting the same value again returns early and so causes no rebuild.
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  shapeChanged();
}

void Collider::setCenter(const Vec3& center) {
  center_ = center;
  shapeChanged();
}

// Marks three levels: this shape, the rigidbody whose combined shape includes it, and the world
// that has to notice. Outside a world only the flags on the body are set, and they wait there.
void Collider::shapeChanged() {
  body_->shapeDirty = true;
  if (body_->attachedTo) body_->attachedTo->dirty = true;
  if (body_->world) body_->world->markDirty();
}

float Collider::nonNegative(float v, const char* what) const {
  // NaN fails this comparison too, so it ends up as 0 with the warning.
  if (v >= 0) return v;
  log::warningOnce("physics.negative." + object().name(),
                   fmt::format("collider on '{}': {} {} is negative, using 0", object().name(), what, v));
  return 0;
}

// Asked for both sides of every contact of every step: the walk up the parents (every component
// of every ancestor) is done again only when some object's components or parents changed.
Rigidbody* Collider::attachedRigidbody() const {
  const unsigned long long now = SceneObject::structureVersion();
  if (attachedAt_ != now) {
    attached_ = object().getComponentInParent<Rigidbody>();
    attachedAt_ = now;
  }
  return attached_;
}

bool Collider::bounds(Vec3& min, Vec3& max) const {
  if (!body_->world) return false;
  if (body_->cluster)
    body_->world->syncIfStale();
  else if (body_->attachedTo || !body_->inWorld)
    body_->world->sync();
  btVector3 lo, hi;
  if (body_->attachedTo) {
    const auto* b = body_->attachedTo;
    if (!b->inWorld || !body_->shape.shape) return false;
    const btTransform frame =
        b->body->getWorldTransform() *
        btTransform(btQuaternion::getIdentity(),
                    toBt(center_ * body_->shape.scale - b->self->centerOfMass() * b->builtScale)) *
        body_->shape.offset;
    body_->shape.shape->getAabb(frame, lo, hi);
  } else if (auto* cluster = body_->cluster) {
    cluster->settle();
    const auto& in = cluster->children;
    if (!cluster->inWorld || std::find(in.begin(), in.end(), body_.get()) == in.end()) return false;
    body_->shape.shape->getAabb(body_->object.getWorldTransform(), lo, hi);
  } else {
    if (!body_->inWorld) return false;
    body_->object.getCollisionShape()->getAabb(body_->object.getWorldTransform(), lo, hi);
  }
  min = toVec(lo);
  max = toVec(hi);
  return true;
}

Mat4 Collider::shapeToWorld() const {
  const Transform& t = transform();
  // The centre is applied before the object's matrix, so it turns and scales with the object.
  return t.localToWorld() * glm::translate(Mat4(1), center_);
}

void Collider::appendTriangles(std::vector<Vec3>&, std::vector<int>&) const {}

// --- box ---

void BoxCollider::setSize(const Vec3& size) {
  size_ = Vec3(nonNegative(size.x, "size"), nonNegative(size.y, "size"), nonNegative(size.z, "size"));
  shapeChanged();
}

void BoxCollider::buildShape(ShapeBuilder& b) const {
  // The scale may be negative on a mirrored object, but half extents must not be.
  const Vec3 half = glm::abs(size_ * b.scale) * 0.5f;
  auto box = std::make_unique<btBoxShape>(toBt(half));
  // Bullet keeps the margin inside the box; a thin box needs a smaller one.
  const float smallest = std::min({half.x, half.y, half.z});
  // A slab 0.02 m thick has smallest = 0.01 and gets 0.005; boxes at least 0.16 m thick get the
  // full 0.04.
  box->setMargin(std::min(0.04f, smallest * 0.5f));
  b.shape = std::move(box);
}

void BoxCollider::appendTriangles(std::vector<Vec3>& v, std::vector<int>& idx) const {
  const Mat4 m = shapeToWorld();
  const int base = static_cast<int>(v.size());
  const Vec3 h = size_ * 0.5f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    v.push_back(Vec3(m * Vec4(corner, 1)));
  }
  // Corner index bits: 1 = +x, 2 = +y, 4 = +z. Each face wound outward.
  static const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                  {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  // A mirroring transform turns the faces inside out. Swapping the last two indices of a triangle
  // restores the outward winding: (2, 6, 7) on the top face becomes (2, 7, 6).
  const bool mirrored = glm::determinant(Mat4(m)) < 0;
  for (const auto& f : faces) {
    const int tri[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
    for (const auto& t : tri) {
      idx.push_back(base + t[0]);
      idx.push_back(base + (mirrored ? t[2] : t[1]));
      idx.push_back(base + (mirrored ? t[1] : t[2]));
    }
  }
}

// --- sphere ---

void SphereCollider::setRadius(float radius) {
  radius_ = nonNegative(radius, "radius");
  shapeChanged();
}

void SphereCollider::buildShape(ShapeBuilder& b) const {
  const Vec3 s = glm::abs(b.scale);
  // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2, 3) becomes
  // 1.5.
  b.shape = std::make_unique<btSphereShape>(radius_ * std::max({s.x, s.y, s.z}));
}

// --- capsule ---

void CapsuleCollider::setRadius(float radius) {
  radius_ = nonNegative(radius, "radius");
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  height_ = nonNegative(height, "height");
  shapeChanged();
}

void CapsuleCollider::setAxis(int axis) {
  axis_ = std::clamp(axis, 0, 2);
  shapeChanged();
}

void CapsuleCollider::buildShape(ShapeBuilder& b) const {
  const Vec3 s = glm::abs(b.scale);
  const float along = s[axis_];
  const float across = axis_ == 0 ? std::max(s.y, s.z) : axis_ == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  const float r = radius_ * across;
  // height_ is end to end, while Bullet wants only the cylinder between the caps. Radius 0.5 and
  // height 2 on the y axis at scale (1, 3, 2) give r = 1 and a cylinder of 6 - 2 = 4. A height
  // below two radii leaves 0, which is a sphere.
  const float cylinder = std::max(0.0f, height_ * along - 2 * r);
  if (axis_ == 0)
    b.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  else if (axis_ == 1)
    b.shape = std::make_unique<btCapsuleShape>(r, cylinder);
  else
    b.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
}

// --- mesh ---

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  shapeChanged();
}

void MeshCollider::buildShape(ShapeBuilder& b) const {
  const int tris = static_cast<int>(indices_.size() / 3);
  if (tris == 0) return;  // an empty mesh has no shape
  for (int i : indices_)
    contentCheck(i >= 0 && static_cast<size_t>(i) < vertices_.size(),
                 fmt::format("mesh index {} is outside the {} vertices", i, vertices_.size()));
  // Bullet reads through these pointers without copying, so the shape must be rebuilt after either
  // array changes. The index array object is kept in the builder because the shape refers to it as
  // well.
  b.mesh = std::make_unique<btTriangleIndexVertexArray>(
      tris, const_cast<int*>(indices_.data()), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(vertices_.size()), const_cast<float*>(&vertices_[0].x),
      static_cast<int>(sizeof(Vec3)));
  auto shape = std::make_unique<btBvhTriangleMeshShape>(b.mesh.get(), true);
  shape->setLocalScaling(toBt(b.scale));
  b.shape = std::move(shape);
}

void MeshCollider::appendTriangles(std::vector<Vec3>& v, std::vector<int>& idx) const {
  const Mat4 m = shapeToWorld();
  const int base = static_cast<int>(v.size());
  for (const Vec3& p : vertices_) v.push_back(Vec3(m * Vec4(p, 1)));
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    bool ok = true;
    for (size_t k = 0; k < 3; ++k)
      ok = ok && indices_[i + k] >= 0 && static_cast<size_t>(indices_[i + k]) < vertices_.size();
    // A triangle with a bad index is skipped here, whereas buildShape() rejects the whole mesh for
    // it.
    if (!ok) continue;
    for (size_t k = 0; k < 3; ++k) idx.push_back(base + indices_[i + k]);
  }
}

// --- terrain ---

void TerrainCollider::setHeights(int rows, int cols, float cellSize, std::vector<float> heights) {
  rows_ = rows;
  cols_ = cols;
  cellSize_ = cellSize;
  heights_ = std::move(heights);
  // Unusable data is still stored; valid() then makes heightAt() return 0 and the shape and
  // triangle builders produce nothing.
  if (!valid())
    log::warningOnce("physics.terrain." + object().name(),
                     fmt::format("terrain on '{}': {} x {} grid with {} heights and cell {} is unusable",
                                 object().name(), rows, cols, heights_.size(), cellSize));
  shapeChanged();
}

bool TerrainCollider::valid() const {
  return rows_ >= 2 && cols_ >= 2 && cellSize_ > 0 &&
         heights_.size() == static_cast<size_t>(rows_) * static_cast<size_t>(cols_);
}

float TerrainCollider::heightAt(float x, float z) const {
  if (!valid()) return 0;
  const float fx = x / cellSize_, fz = z / cellSize_;
  // Written so that a NaN place falls outside too.
  if (!(fx >= 0 && fz >= 0 && fx <= cols_ - 1 && fz <= rows_ - 1)) return 0;
  // The far edge belongs to the last cell: with 3 columns, fx = 2 gives c = 1 and tx = 1, so
  // column 3 is never read.
  const int c = std::min(static_cast<int>(fx), cols_ - 2), r = std::min(static_cast<int>(fz), rows_ - 2);
  const float tx = fx - c, tz = fz - r;
  auto h = [&](int rr, int cc) { return heights_[static_cast<size_t>(rr * cols_ + cc)]; };
  // Blends the four corners of the cell, which can differ from the triangles inside a cell that is
  // not flat. Corners 0, 0, 0 and 4 give 1 in the middle here, but 0 on the diagonal that
  // appendTriangles() cuts.
  return (h(r, c) * (1 - tx) + h(r, c + 1) * tx) * (1 - tz) +
         (h(r + 1, c) * (1 - tx) + h(r + 1, c + 1) * tx) * tz;
}

void TerrainCollider::buildShape(ShapeBuilder& b) const {
  if (!valid()) return;
  const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
  const float minH = *lo, maxH = *hi;
  auto shape = std::make_unique<btHeightfieldTerrainShape>(cols_, rows_, heights_.data(), 1.0f, minH, maxH, 1,
                                                           PHY_FLOAT, false);
  const Vec3 s = b.scale;
  // The field is built with samples one unit apart, so cellSize_ enters through the scaling;
  // heights are already in metres and take only the object's scale. For 5 columns of 2 m and
  // heights from 1 to 3 at scale 1, the offset below is 4 in x and 2 in y.
  shape->setLocalScaling(btVector3(cellSize_ * s.x, s.y, cellSize_ * s.z));
  // Bullet centres the field on its bounds; our origin is sample (0, 0).
  b.offset.setOrigin(btVector3((cols_ - 1) * cellSize_ * s.x * 0.5f, (minH + maxH) * 0.5f * s.y,
                               (rows_ - 1) * cellSize_ * s.z * 0.5f));
  b.shape = std::move(shape);
}

void TerrainCollider::appendTriangles(std::vector<Vec3>& v, std::vector<int>& idx) const {
  if (!valid()) return;
  const Mat4 m = shapeToWorld();
  const int base = static_cast<int>(v.size());
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c)
      v.push_back(
          Vec3(m * Vec4(c * cellSize_, heights_[static_cast<size_t>(r * cols_ + c)], r * cellSize_, 1)));
  for (int r = 0; r + 1 < rows_; ++r)
    for (int c = 0; c + 1 < cols_; ++c) {
      // Columns run along x and rows along z. With 3 columns and base 0, the cell at r = 1, c = 0
      // has a = 3, bx = 4, az = 6 and d = 7, split along the edge from az to bx.
      const int a = base + r * cols_ + c, bx = a + 1, az = a + cols_, d = az + 1;
      // Wound so that the normal of a flat field points up (+y).
      idx.insert(idx.end(), {a, az, bx, bx, az, d});
    }
}

}  // namespace engine
