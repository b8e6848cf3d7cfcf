#pragma once
// Particle emitters: short-lived points (muzzle flash, blood, dust, snowfall) thrown out in bursts
// or a steady stream from the emitter's object, moved by their speed and gravity in game time (they
// freeze at time scale 0 and crawl in slow motion), and faded in colour and size over their life.
//
// The emitter draws through a mesh renderer on its own object: each frame it rebuilds that
// renderer's mesh with one small camera-independent diamond per live particle, in vertex colours.
// Units: metres, seconds, degrees. Values outside their limits are clamped.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/mesh.h"

namespace engine {

struct ParticleSettings {
  float rate = 0;      // particles per second while emitting, >= 0
  int burst = 0;       // particles thrown out at once when play() starts, >= 0
  float duration = 1;  // seconds a play() emits at `rate` (looping emitters go on), > 0
  bool looping = false;
  float lifetimeMin = 1, lifetimeMax = 1;  // seconds, > 0
  float speedMin = 1, speedMax = 1;        // metres per second, >= 0
  float spread = 30;  // degrees off the object's forward (+z) a particle may leave, 0..180
  Vec3 gravity{0};    // metres per second squared, world space
  Vec3 boxSize{0};    // particles start anywhere in this box around the object (snowfall)
  Vec4 startColor{1}, endColor{1, 1, 1, 0};
  float startSize = 0.1f, endSize = 0.1f;  // metres across, >= 0
  int maxParticles = 1000;                 // live particles kept, 1..100000 (the oldest make room)
  std::uint32_t seed = 1;
};

struct Particle {
  Vec3 position{0};  // world space
  Vec3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float life() const { return lifetime > 0 ? age / lifetime : 1; }  // 0 at birth, 1 at death
};

class ParticleEmitter : public Component {
 public:
  ParticleEmitter() = default;
  explicit ParticleEmitter(const ParticleSettings& settings) { setSettings(settings); }

  const ParticleSettings& settings() const { return settings_; }
  void setSettings(const ParticleSettings& settings);

  // Starts emitting (and throws out the burst); playOnStart does so when the component starts.
  void play();
  // Stops emitting; live particles finish their lives.
  void stop();
  // Throws out `count` particles now.
  void emit(int count);
  bool emitting() const { return emitting_; }
  // Emitting or with particles still alive.
  bool alive() const { return emitting_ || !particles_.empty(); }
  bool playOnStart() const { return playOnStart_; }
  void setPlayOnStart(bool on) { playOnStart_ = on; }

  const std::vector<Particle>& particles() const { return particles_; }
  Vec4 colorOf(const Particle& p) const;
  float sizeOf(const Particle& p) const;
  // The mesh the emitter draws with (one per emitter), holding the particles as they are. With a
  // drawing backend it is rebuilt every late frame; headless, where nothing draws it, only when
  // asked for.
  const MeshPtr& mesh() const;

  // Advances every particle by `seconds` and emits what the rate calls for (onFrame does this
  // with the frame's game time).
  void simulate(float seconds);

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onLateFrame() override;

 private:
  Vec3 randomDirection();
  float uniform();
  void rebuildMesh();

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  MeshPtr mesh_ = std::make_shared<Mesh>("Particles");
  bool meshStale_ = false;  // the particles moved since the mesh was last built
  bool emitting_ = false;
  bool playOnStart_ = true;
  float playTime_ = 0;
  float owed_ = 0;  // fraction of a particle the rate has built up
  std::uint32_t rng_ = 1;
};

}  // namespace engine
