// Audio fed odd values: clips of zero samples, NaN times, volumes and decibels, unknown names.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio.h"
#include "support/engine_test.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;

// Feeds audio clips of no samples, NaN settings and unknown parameter names, and checks that each
// ends in a defined state: silence, a default or a refusal. The clip case compares the source, the
// service and the null backend, which must all agree that nothing plays.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class AudioBadInputTest : public testsupport::EngineTest {
 protected:
  int sounding() {
    // The cast is to a reference, so a backend of another type throws instead of giving a wrong
    // count.
    return dynamic_cast<engine::NullAudioBackend&>(eng().service<Audio>().backend()).sounding();
  }
};

TEST_F(AudioBadInputTest, ZeroSampleClipsEndAtOnceHoweverTheyPlay) {
  auto silent = AudioClip::fromPcm("silent", 44100, 2, {});
  ASSERT_NE(silent, nullptr);
  EXPECT_EQ(silent->length(), 0);
  auto& source = eng().createObject("Gun").addComponent<AudioSource>();
  source.setClip(silent);
  // With a length of 0 there is no position to wrap to, so even a looping clip has to end.
  source.setLoop(true);
  source.play();
  source.playOneShot(silent, kNaN);
  source.setTime(kNaN);
  EXPECT_EQ(source.time(), 0);
  eng().service<Audio>().playClipAtPoint(silent, engine::Vec3(1, 2, 3), kNaN);
  step(2);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(eng().service<Audio>().playingSources(), 0);
  EXPECT_EQ(sounding(), 0);
  EXPECT_EQ(eng().find("One shot audio"), nullptr);
}

TEST_F(AudioBadInputTest, NaNGainsAreSilenceOrDefaults) {
  auto& source = eng().createObject("Gun").addComponent<AudioSource>();
  auto mixer = std::make_shared<AudioMixer>();
  source.setOutput(mixer, "Sfx");
  source.setVolume(kNaN);
  source.setPitch(kNaN);
  EXPECT_EQ(source.volume(), 0);
  EXPECT_EQ(source.pitch(), 1);
  // Back to full volume, so the zero gain checked at the end comes from the mixer and the
  // listener, not from the source.
  source.setVolume(1);
  EXPECT_TRUE(mixer->setFloat("SfxVolume", kNaN));
  EXPECT_EQ(mixer->groupGain("Sfx"), 0);
  eng().service<Audio>().setListenerVolume(kNaN);
  EXPECT_EQ(eng().service<Audio>().effectiveGain(source), 0);
  // Unknown or empty names change nothing and warn once each.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(mixer->setFloat("", -10));
    EXPECT_FALSE(mixer->setFloat("VoiceVolume", -10));
  }
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "'VoiceVolume'"), 1);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "parameter ''"), 1);
}

}  // namespace
