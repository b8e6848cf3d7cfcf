/*
 * Builds particle settings for four effects and registers each as a template. Instantiating one
 * puts a renderer and an emitter on the root object; the burst effects also get a component that
 * checks the emitter every late frame and destroys the object when it is no longer alive. All the
 * templates share one material, so a change to it shows in every effect.
 */
#include "content/toolkit/effects.h"

#include <memory>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"

namespace content::kit {
namespace {

// Removes its object once the emitter beside it has nothing left to show.
class RemoveWhenDone : public engine::Component {
 public:
  void onLateFrame() override {
    auto* e = object().getComponent<engine::ParticleEmitter>();
    // Without an emitter on the same object nothing is destroyed, and the object stays.
    if (e && !e->alive()) engine().destroy(object());
  }
};

}  // namespace

engine::ParticleSettings muzzleFlash() {
  engine::ParticleSettings s;
  s.burst = 24;
  s.lifetimeMin = 0.04f, s.lifetimeMax = 0.09f;
  s.speedMin = 4, s.speedMax = 12;
  s.spread = 12;
  s.startColor = {1, 0.9f, 0.5f, 1};
  // Alpha ends at 0, so sparks fade out instead of popping off.
  s.endColor = {1, 0.4f, 0.05f, 0};
  s.startSize = 0.06f, s.endSize = 0.02f;
  s.duration = 0.01f;
  return s;
}

engine::ParticleSettings bloodSpray() {
  engine::ParticleSettings s;
  s.burst = 40;
  s.lifetimeMin = 0.4f, s.lifetimeMax = 0.9f;
  s.speedMin = 1.5f, s.speedMax = 4;
  s.spread = 35;
  // Over the longest life of 0.9 s this pull adds a drop of about 4 m.
  s.gravity = {0, -9.8f, 0};
  s.startColor = {0.7f, 0.02f, 0.03f, 1};
  s.endColor = {0.35f, 0, 0.01f, 0.6f};
  s.startSize = 0.05f, s.endSize = 0.03f;
  s.duration = 0.01f;
  return s;
}

engine::ParticleSettings dustPuff() {
  engine::ParticleSettings s;
  s.burst = 30;
  s.lifetimeMin = 0.8f, s.lifetimeMax = 1.6f;
  s.speedMin = 0.3f, s.speedMax = 1.5f;
  s.spread = 70;
  s.gravity = {0, -0.5f, 0};
  s.startColor = {0.6f, 0.52f, 0.4f, 0.8f};
  s.endColor = {0.65f, 0.6f, 0.5f, 0};
  s.startSize = 0.15f, s.endSize = 0.6f;
  s.duration = 0.01f;
  return s;
}

engine::ParticleSettings snowfall(float width, float height) {
  engine::ParticleSettings s;
  s.looping = true;
  // The rate follows the floor area to keep density even: width 80 gives 192 flakes a second,
  // about 1730 alive over 9 s. Above a width of about 121 the 4000 cap would thin the snow.
  s.rate = width * width * 0.03f;
  s.boxSize = {width, height, width};
  s.lifetimeMin = s.lifetimeMax = 9;
  s.speedMin = 0.1f, s.speedMax = 0.3f;
  s.spread = 180;
  s.gravity = {0.05f, -0.25f, 0};  // terminal-ish drift: the flakes sink slowly
  s.startColor = {1, 1, 1, 0.95f};
  s.endColor = {0.92f, 0.95f, 1, 0.9f};
  s.startSize = s.endSize = 0.05f;
  s.maxParticles = 4000;
  return s;
}

void registerEffects(engine::Engine& engine) {
  auto look = std::make_shared<engine::Material>(
      "Particles", engine::Shader::builtIn(engine::shader_names::kTransparentDiffuse));
  auto add = [&](const char* name, engine::ParticleSettings s, bool oneShot) {
    // Settings and material are captured by value because the template runs after this function
    // has returned.
    engine.registerTemplate(name, [s, oneShot, look](engine::Engine&, engine::SceneObject& root) {
      root.addComponent<engine::MeshRenderer>(nullptr, look);
      root.addComponent<engine::ParticleEmitter>(s);
      if (oneShot) root.addComponent<RemoveWhenDone>();
    });
  };
  add("MuzzleFlash", muzzleFlash(), true);
  add("BloodSpray", bloodSpray(), true);
  add("DustPuff", dustPuff(), true);
  // Snowfall loops, so it gets no self-removal; whoever instantiates it has to end it.
  add("Snowfall", snowfall(80, 30), false);
}

}  // namespace content::kit
