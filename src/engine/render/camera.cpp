/*
 * Converts points between world, camera, viewport and pixel spaces, and builds the matrices and
 * the frustum used for culling. Conversions meet in camera space, where pixelRect() supplies the
 * aspect and half the field of view gives the spread. Results are worked out afresh on each call,
 * so they follow the transform and the screen size at once.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace engine {

namespace {
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

void Camera::onCreate() { engine().service<Renderer>(); }

void Camera::setFieldOfView(float degrees) {
  // The limits keep the tangent of the half angle finite and above zero, as the projections divide
  // by it.
  if (!std::isnan(degrees)) fieldOfView_ = std::clamp(degrees, 0.01f, 179.0f);
}

void Camera::setNearClip(float metres) {
  if (std::isnan(metres)) return;
  near_ = std::max(metres, 0.001f);
  // Near wins over far: near 2000 against far 1000 moves far to 2000.01.
  if (far_ <= near_) far_ = near_ + 0.01f;
}

void Camera::setFarClip(float metres) {
  if (!std::isnan(metres)) far_ = std::max(metres, near_ + 0.01f);
}

void Camera::setViewport(const Vec4& rect) {
  viewport_ = Vec4(clamp01(rect.x), clamp01(rect.y), clamp01(rect.z), clamp01(rect.w));
}

Vec4 Camera::pixelRect() const {
  const Screen& screen = engine().service<Screen>();
  float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
  // The floor of one pixel keeps aspect() and the pixel-to-viewport divisions finite when the
  // rectangle is empty.
  return Vec4(viewport_.x * w, viewport_.y * h, std::max(viewport_.z * w, 1.0f),
              std::max(viewport_.w * h, 1.0f));
}

float Camera::aspect() const {
  Vec4 r = pixelRect();
  return r.z / r.w;
}

Vec3 Camera::toCameraSpace(const Vec3& world) const {
  return glm::inverse(transform().rotation()) * (world - transform().position());
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
  Vec3 c = toCameraSpace(world);
  float tanV = std::tan(glm::radians(fieldOfView_) * 0.5f), tanH = tanV * aspect();
  // A point level with the eye has no projection, so the centre is returned; check z before using
  // x and y.
  if (std::abs(c.z) < 1e-6f) return Vec3(0.5f, 0.5f, c.z);
  // With a 90 degree field of view and aspect 2, camera-space (2, 0, 2) gives x = 0.5 + 0.5 * 2 /
  // (2 * 2) = 0.75. Behind the camera the negative z mirrors both axes.
  return Vec3(0.5f + 0.5f * c.x / (c.z * tanH), 0.5f + 0.5f * c.y / (c.z * tanV), c.z);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  Vec3 v = worldToViewportPoint(world);
  Vec4 r = pixelRect();
  return Vec3(r.x + v.x * r.z, r.y + v.y * r.w, v.z);
}

Vec3 Camera::fromViewportDir(const Vec2& viewport01) const {
  float tanV = std::tan(glm::radians(fieldOfView_) * 0.5f), tanH = tanV * aspect();
  return Vec3((viewport01.x * 2 - 1) * tanH, (viewport01.y * 2 - 1) * tanV, 1);
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
  Vec4 r = pixelRect();
  Vec3 d = fromViewportDir(Vec2((screen.x - r.x) / r.z, (screen.y - r.y) / r.w));
  // d has z = 1, so screen.z scales it to a depth along the view axis, not a distance along the
  // ray.
  return transform().position() + transform().rotation() * (d * screen.z);
}

ScreenRay Camera::screenPointToRay(const Vec2& screen) const {
  Vec4 r = pixelRect();
  Vec3 d = fromViewportDir(Vec2((screen.x - r.x) / r.z, (screen.y - r.y) / r.w));
  Quat q = transform().rotation();
  ScreenRay ray;
  // The origin lies on the near plane, so distances along the ray count from there and not from
  // the eye.
  ray.origin = transform().position() + q * (d * near_);
  ray.direction = glm::normalize(q * d);
  return ray;
}

Mat4 Camera::viewMatrix() const {
  Mat4 camToWorld = glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  // The flip comes after the inverse: a point 5 metres ahead ends at z = -5, as glm::perspective
  // expects.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(camToWorld);
}

Mat4 Camera::projectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView_), aspect(), near_, far_);
}

Camera::Frustum Camera::frustum() const {
  Frustum f;
  f.eye = transform().position();
  f.toCamera = glm::inverse(transform().rotation());
  f.nearClip = near_;
  f.farClip = far_;
  float tanV = std::tan(glm::radians(fieldOfView_) * 0.5f), tanH = tanV * aspect();
  // Unit length makes each dot product a distance in metres, which seesSphere() compares with the
  // radius.
  f.sides[0] = glm::normalize(Vec3(1, 0, -tanH));
  f.sides[1] = glm::normalize(Vec3(-1, 0, -tanH));
  f.sides[2] = glm::normalize(Vec3(0, 1, -tanV));
  f.sides[3] = glm::normalize(Vec3(0, -1, -tanV));
  return f;
}

bool Camera::Frustum::seesSphere(const Vec3& centre, float radius) const {
  Vec3 c = toCamera * (centre - eye);
  if (c.z + radius < nearClip || c.z - radius > farClip) return false;
  for (const Vec3& n : sides)
    if (glm::dot(n, c) > radius) return false;
  return true;
}

bool Camera::canSee(const MeshRenderer& renderer) const {
  if (!renderer.visible() || !drawsLayer(renderer.layer())) return false;
  AxisBox box = renderer.worldBounds();
  return seesSphere(box.center(), glm::length(box.extents()));
}

std::vector<Camera*> Camera::allCameras(Engine& engine) {
  std::vector<Camera*> cams;
  for (Camera* c : engine.findAll<Camera>())
    if (c->activeAndEnabled()) cams.push_back(c);
  // A stable sort keeps cameras of equal depth in the order findAll() gave them.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  return cams;
}

Camera* Camera::main() {
  Engine* engine = Engine::current();
  if (!engine) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : engine->findAll<Camera>()) {
    if (!c->activeAndEnabled()) continue;
    if (c->object().compareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace engine
