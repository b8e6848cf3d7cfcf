/*
 * Plays particle emitters and compares their particles with values worked out by hand from the
 * settings. Some tests let the emitter start by itself and advance the engine frame by frame, so
 * the game's time scale applies. Others turn that off, call play() and pass the seconds straight
 * to simulate(), which leaves room to place the emitter first.
 */
#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "support/engine_test.h"

using engine::ParticleEmitter;
using engine::ParticleSettings;
using engine::Vec3;
using engine::Vec4;

class ParticlesTest : public testsupport::EngineTest {
 protected:
  ParticleEmitter& emitter(const ParticleSettings& s, bool playOnStart = true) {
    engine::SceneObject& o = eng().createObject("Emitter");
    auto& e = o.addComponent<ParticleEmitter>(s);
    e.setPlayOnStart(playOnStart);
    return e;
  }
};

TEST_F(ParticlesTest, ABurstFadesAndGrowsOverItsLifeInGameTime) {
  ParticleSettings s;
  s.burst = 20;
  s.lifetimeMin = s.lifetimeMax = 1;
  s.startColor = {1, 0.5f, 0, 1};
  s.endColor = {0, 0.5f, 1, 0};
  s.startSize = 0.1f, s.endSize = 0.5f;
  auto& e = emitter(s);
  step();
  ASSERT_EQ(e.particles().size(), 20u);
  // One frame has already run, so this brings the particles to half of their one-second life. Red
  // and alpha are then halfway from 1 to 0, and size is halfway from 0.1 to 0.5, which is 0.3.
  stepSeconds(0.5f - kFrame);
  const auto& p = e.particles().front();
  EXPECT_NEAR(p.life(), 0.5f, 0.03f);
  EXPECT_NEAR(e.colorOf(p).x, 0.5f, 0.03f);
  EXPECT_NEAR(e.colorOf(p).w, 0.5f, 0.03f);
  EXPECT_NEAR(e.sizeOf(p), 0.3f, 0.02f);
  // Frozen game time freezes the particles; slow motion slows them.
  const float age = p.age;
  eng().time().setScale(0);
  step(30);
  EXPECT_FLOAT_EQ(e.particles().front().age, age);
  eng().time().setScale(0.1f);
  step(30);
  // 30 frames are 0.5 s of real time, and a tenth of that is 0.05 s.
  EXPECT_NEAR(e.particles().front().age, age + 0.05f, 0.005f);
  eng().time().setScale(1);
  stepSeconds(0.6f);
  EXPECT_TRUE(e.particles().empty());
  EXPECT_FALSE(e.alive());
}

TEST_F(ParticlesTest, AStreamEmitsAtItsRateForItsDurationOrUntilStopped) {
  struct Case {
    bool looping;
    float seconds;
    // Rate times emitting time: 100 * 0.5 = 50 when the stream ends with its duration, 100 * 2 =
    // 200 when it loops for two seconds.
    int expected;
  } cases[] = {{false, 1.0f, 50}, {true, 1.0f, 100}, {true, 2.0f, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    ParticleSettings s;
    s.rate = 100;
    s.duration = 0.5f;
    s.looping = c.looping;
    // Nothing dies within the few seconds simulated and the cap below is far away, so the live
    // count equals the number emitted.
    s.lifetimeMin = s.lifetimeMax = 100;
    s.maxParticles = 100000;
    auto& e = emitter(s, false);
    e.play();
    e.simulate(c.seconds);  // one long step emits what many short ones would
    EXPECT_EQ(static_cast<int>(e.particles().size()), c.expected);
    e.stop();
    // stop() ends the emission but keeps the particles already out.
    e.simulate(1);
    EXPECT_EQ(static_cast<int>(e.particles().size()), c.expected);
  }
}

TEST_F(ParticlesTest, ParticlesLeaveAlongForwardWithinTheSpreadAndFall) {
  ParticleSettings s;
  s.burst = 200;
  s.spread = 10;
  s.speedMin = s.speedMax = 10;
  s.gravity = {0, -10, 0};
  s.lifetimeMin = s.lifetimeMax = 5;
  auto& e = emitter(s, false);
  e.transform().setPosition({0, 5, 0});
  e.transform().setEuler({0, 90, 0});  // forward is +x
  // The burst leaves inside play(), so the position and direction must be set before it.
  e.play();
  for (const auto& p : e.particles()) {
    EXPECT_NEAR(glm::length(p.velocity), 10, 1e-3f);
    // The spread is the largest angle from forward, not the full width of the cone: cos 10° is
    // about 0.985.
    EXPECT_GE(glm::dot(glm::normalize(p.velocity), Vec3(1, 0, 0)), std::cos(glm::radians(10.0f)) - 1e-4f);
  }
  const Vec3 v0 = e.particles().front().velocity;
  e.simulate(0.5f);
  // Gravity of -10 over 0.5 s takes 5 off the upward speed.
  EXPECT_NEAR(e.particles().front().velocity.y, v0.y - 5, 1e-3f);
}

TEST_F(ParticlesTest, TheRendererDrawsADiamondPerParticleAndLimitsHold) {
  ParticleSettings s;
  s.burst = 50;
  s.maxParticles = 30;
  s.rate = NAN;                          // read as no stream
  s.lifetimeMin = 2, s.lifetimeMax = 1;  // a range the wrong way round holds the minimum
  auto& e = emitter(s);
  step();
  EXPECT_EQ(e.particles().size(), 30u);
  EXPECT_EQ(e.settings().rate, 0);
  EXPECT_EQ(e.settings().lifetimeMax, 2);
  auto* r = e.object().getComponent<engine::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->mesh(), e.mesh());
  // Each diamond has 8 triangles, so 30 particles give 240.
  EXPECT_EQ(r->mesh()->triangleCount(), 30 * 8);
}
