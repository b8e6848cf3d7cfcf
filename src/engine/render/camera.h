#pragma once
// Cameras: a perspective view from a scene object (looking along its +Z), with field of view,
// clip planes, depth order, the layers it draws, how it clears and where on the screen it lands.
// Screen points are pixels from the bottom-left corner of the screen; z is metres in front.
#include <cstdint>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/object.h"

namespace engine {

class MeshRenderer;

// What a camera draws behind the scene: the sky, a solid colour, nothing (keeps colour, clears
// depth), or nothing at all.
enum class ClearMode { Sky, SolidColor, DepthOnly, Nothing };

struct ScreenRay {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 pointAt(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  // Vertical field of view in degrees, clamped to [0.01, 179]. A NaN leaves any of these settings
  // as it was.
  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees);
  // Clip planes in metres: near at least 0.001, far kept beyond near.
  float nearClip() const { return near_; }
  float farClip() const { return far_; }
  void setNearClip(float metres);
  void setFarClip(float metres);
  // Cameras draw in increasing depth; later ones draw over earlier ones.
  float depth() const { return depth_; }
  void setDepth(float d) { depth_ = d; }

  // One bit per layer (bit n = layer n).
  std::uint32_t cullingMask() const { return cullingMask_; }
  void setCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
  bool drawsLayer(int layer) const { return (cullingMask_ & layerBit(layer)) != 0; }

  ClearMode clearMode() const { return clearMode_; }
  void setClearMode(ClearMode m) { clearMode_ = m; }
  // RGBA in [0, 1]; used by ClearMode::SolidColor.
  const Vec4& backgroundColor() const { return background_; }
  void setBackgroundColor(const Vec4& c) { background_ = c; }

  // Normalised screen rectangle (x, y, width, height) from the bottom-left, each clamped to [0, 1].
  const Vec4& viewport() const { return viewport_; }
  void setViewport(const Vec4& rect);
  // The viewport in pixels of the current screen size (width and height at least 1).
  Vec4 pixelRect() const;
  float aspect() const;

  // A world point to screen pixels; z is its distance in front of the camera (negative behind).
  Vec3 worldToScreenPoint(const Vec3& world) const;
  // As above in viewport units: (0, 0) bottom-left, (1, 1) top-right of this camera's rectangle.
  Vec3 worldToViewportPoint(const Vec3& world) const;
  // A screen pixel (x, y) at z metres in front of the camera back to a world point.
  Vec3 screenToWorldPoint(const Vec3& screen) const;
  // The ray from the near plane through a screen pixel.
  ScreenRay screenPointToRay(const Vec2& screen) const;

  // Right-handed GL-style matrices: the view looks down -Z (the camera's +Z flipped).
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;

  // The view volume at the current pose and screen size (valid until either changes).
  struct Frustum {
    Vec3 eye{0};
    Quat toCamera{1, 0, 0, 0};  // world to camera-space rotation
    float nearClip = 0, farClip = 0;
    Vec3 sides[4];  // outward normals of the side planes through the eye, in camera space
    // Whether a world-space sphere reaches inside.
    bool seesSphere(const Vec3& centre, float radius) const;
  };
  Frustum frustum() const;
  bool seesSphere(const Vec3& centre, float radius) const { return frustum().seesSphere(centre, radius); }

  // Whether this camera would draw the renderer: its layer is in the mask, it is visible, and its
  // world bounds reach inside the view frustum.
  bool canSee(const MeshRenderer& renderer) const;

  // The enabled camera tagged "MainCamera" (the first such), else the first enabled camera;
  // nullptr when there is none. On the engine alive now.
  static Camera* main();
  // Enabled cameras on active objects, in drawing order (depth, then creation).
  static std::vector<Camera*> allCameras(Engine& engine);

  void onCreate() override;

 private:
  // Camera-space point: x right, y up, z forward.
  Vec3 toCameraSpace(const Vec3& world) const;
  Vec3 fromViewportDir(const Vec2& viewport01) const;

  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  float depth_ = 0;
  std::uint32_t cullingMask_ = kAllLayers;
  ClearMode clearMode_ = ClearMode::Sky;
  Vec4 background_{0.19f, 0.30f, 0.47f, 1};
  Vec4 viewport_{0, 0, 1, 1};
};

}  // namespace engine
