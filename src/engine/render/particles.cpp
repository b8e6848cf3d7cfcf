/*
 * Simulates short-lived particles and turns them into a mesh. Settings are clamped once on entry,
 * so the later steps can rely on their ranges. Each step ages and moves the live particles, drops
 * the expired ones, then emits new ones from the rate. The late-frame step either rebuilds the
 * mesh or marks it stale for mesh() to rebuild on request. Particles live in world space and are
 * converted to the object's space only while the mesh is built.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// NaN and infinities take the fallback; std::clamp alone would let NaN through.
float clampFinite(float v, float lo, float hi, float fallback) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

}  // namespace

void ParticleEmitter::setSettings(const ParticleSettings& s) {
  settings_ = s;
  ParticleSettings& c = settings_;
  c.rate = clampFinite(s.rate, 0, 100000, 0);
  c.burst = std::clamp(s.burst, 0, 100000);
  c.duration = clampFinite(s.duration, 0.001f, 1e6f, 1);
  c.lifetimeMin = clampFinite(s.lifetimeMin, 0.001f, 1e4f, 1);
  // Keeps the range ordered: a minimum of 5 with a maximum of 2 becomes 5 to 5.
  c.lifetimeMax = std::max(c.lifetimeMin, clampFinite(s.lifetimeMax, 0.001f, 1e4f, 1));
  c.speedMin = clampFinite(s.speedMin, 0, 1e4f, 0);
  c.speedMax = std::max(c.speedMin, clampFinite(s.speedMax, 0, 1e4f, 0));
  c.spread = clampFinite(s.spread, 0, 180, 0);
  c.startSize = clampFinite(s.startSize, 0, 1e3f, 0.1f);
  c.endSize = clampFinite(s.endSize, 0, 1e3f, 0.1f);
  c.maxParticles = std::clamp(s.maxParticles, 1, 100000);
  for (int i = 0; i < 3; ++i) {
    c.gravity[i] = clampFinite(s.gravity[i], -1e4f, 1e4f, 0);
    c.boxSize[i] = clampFinite(s.boxSize[i], 0, 1e5f, 0);
  }
  // Applying settings restarts the random sequence, so the same seed gives the same draws again.
  // The multiplication wraps modulo 2^32.
  rng_ = s.seed * 2654435761u + 1u;
  // Zero is a fixed point of the xorshift in uniform(), which would then return 0 forever.
  if (rng_ == 0) rng_ = 1;
}

float ParticleEmitter::uniform() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits divided by 2^24 fit a float exactly, so the result is at least 0 and stays
  // below 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

Vec3 ParticleEmitter::randomDirection() {
  // Uniform over the spherical cap within `spread` of +z, then into the object's frame.
  const float cosMax = std::cos(glm::radians(settings_.spread));
  // Equal steps in z cover equal areas of a sphere, so drawing z evenly avoids crowding around the
  // axis. A spread of 180 gives cosMax = -1 and reaches the whole sphere.
  const float z = 1 - uniform() * (1 - cosMax);
  const float r = std::sqrt(std::max(0.0f, 1 - z * z)), a = uniform() * 6.2831853f;
  return transform().rotation() * Vec3(r * std::cos(a), r * std::sin(a), z);
}

void ParticleEmitter::emit(int count) {
  const ParticleSettings& s = settings_;
  // Going past the limit would only push out particles thrown in this same call.
  for (int i = 0; i < std::clamp(count, 0, s.maxParticles); ++i) {
    // New particles are appended and removal keeps their order, so the front is the oldest.
    if (static_cast<int>(particles_.size()) >= s.maxParticles) particles_.erase(particles_.begin());
    Particle p;
    // Centres the draw: a box size of 10 gives offsets from -5 up to 5 on that axis, turned with
    // the object below.
    const Vec3 offset = (Vec3(uniform(), uniform(), uniform()) - Vec3(0.5f)) * s.boxSize;
    p.position = transform().position() + transform().rotation() * offset;
    p.velocity = randomDirection() * (s.speedMin + (s.speedMax - s.speedMin) * uniform());
    p.lifetime = s.lifetimeMin + (s.lifetimeMax - s.lifetimeMin) * uniform();
    particles_.push_back(p);
  }
}

// Restarts the clock and the fractional debt, but leaves particles from an earlier play alive.
void ParticleEmitter::play() {
  emitting_ = true;
  playTime_ = 0;
  owed_ = 0;
  emit(settings_.burst);
}

void ParticleEmitter::stop() { emitting_ = false; }

Vec4 ParticleEmitter::colorOf(const Particle& p) const {
  return glm::mix(settings_.startColor, settings_.endColor, std::clamp(p.life(), 0.0f, 1.0f));
}

float ParticleEmitter::sizeOf(const Particle& p) const {
  return settings_.startSize + (settings_.endSize - settings_.startSize) * std::clamp(p.life(), 0.0f, 1.0f);
}

void ParticleEmitter::simulate(float seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(seconds > 0)) return;
  for (Particle& p : particles_) {
    p.age += seconds;
    // Velocity changes first, so the move below already includes this step's gravity.
    p.velocity += settings_.gravity * seconds;
    p.position += p.velocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  // Stopping ends emission only; the movement and expiry above still run.
  if (!emitting_) return;
  // Emit for the part of the step that lies within the play's duration.
  float span = seconds;
  // With a duration of 1, 0.9 already played and a step of 0.25, only 0.1 seconds emit.
  if (!settings_.looping) span = std::clamp(settings_.duration - playTime_, 0.0f, seconds);
  playTime_ += seconds;
  owed_ += settings_.rate * span;
  // Whole particles leave now and the fraction carries over: a rate of 10 over 0.25 seconds owes
  // 2.5, so 2 are emitted and 0.5 waits. Without the carry, low rates at short frames would emit
  // nothing.
  const int n = static_cast<int>(owed_);
  owed_ -= static_cast<float>(n);
  // Emitting after the movement loop means new particles start at age 0, at their spawn point.
  emit(n);
  if (!settings_.looping && playTime_ >= settings_.duration) emitting_ = false;
}

void ParticleEmitter::onCreate() {
  auto* r = object().getComponent<MeshRenderer>();
  if (!r) r = &object().addComponent<MeshRenderer>();
  // The mesh object is refilled in place, so the renderer can keep this one pointer.
  r->setMesh(mesh_);
}

void ParticleEmitter::onStart() {
  if (playOnStart_) play();
}

void ParticleEmitter::onFrame() { simulate(engine().time().delta()); }

void ParticleEmitter::onLateFrame() {
  const auto* renderer = engine().findService<Renderer>();
  if (renderer && renderer->hasBackend())
    rebuildMesh();
  else
    meshStale_ = true;
}

const MeshPtr& ParticleEmitter::mesh() const {
  // Building the mesh late changes no state a caller can see other than the mesh itself.
  if (meshStale_) const_cast<ParticleEmitter*>(this)->rebuildMesh();
  return mesh_;
}

void ParticleEmitter::rebuildMesh() {
  meshStale_ = false;
  // A diamond (octahedron) per particle, in the object's space so the renderer's pose applies.
  static const Vec3 corners[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  static const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0},
                                  {4, 3, 0}, {1, 3, 4}, {5, 3, 1}, {0, 3, 5}};
  Mesh& m = *mesh_;
  m.vertices.clear(), m.normals.clear(), m.colors.clear(), m.uvs.clear(), m.indices.clear();
  const Mat4 toLocal = transform().worldToLocal();
  for (const Particle& p : particles_) {
    // Undoes the object's pose, which the renderer applies again when drawing; otherwise particles
    // would follow the emitter as it moves.
    const Vec3 c = Vec3(toLocal * Vec4(p.position, 1));
    const float h = sizeOf(p) * 0.5f;
    const Vec4 color = colorOf(p);
    // Indices count from this particle's first vertex: with 6 vertices each, the third particle
    // starts at 12.
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec3& k : corners) {
      m.vertices.push_back(c + k * h);
      m.normals.push_back(k);
      m.colors.push_back(color);
    }
    for (const auto& f : faces)
      for (int i : f) m.indices.push_back(base + static_cast<std::uint32_t>(i));
  }
  // Also needed when no particles are left, so the bounds reset and the version shows the change.
  m.apply();
  // Reattaches the mesh if the renderer was given another one since.
  if (auto* r = object().getComponent<MeshRenderer>(); r && r->mesh() != mesh_) r->setMesh(mesh_);
}

}  // namespace engine
