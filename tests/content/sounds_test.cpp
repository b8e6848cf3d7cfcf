/*
 * Plays no sound: it checks the sample data behind the clips and the synthesizer that makes such
 * data. The fixture registers the game's content with a test engine, then each named clip is
 * loaded and its samples are measured for length, energy and peak. The synthesizer tests need no
 * engine and call its functions directly, covering loop wrap-around, gliding pitch and refused
 * parameters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/content.h"
#include "content/sounds/game_sounds.h"
#include "content/toolkit/synth.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/content_error.h"
#include "support/engine_test.h"

namespace synth = content::kit::synth;

class SoundsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::registerContent(eng());
  }
};

TEST_F(SoundsTest, EveryClipIsAudibleAndFreeOfClipping) {
  std::vector<std::string> names = content::gameSoundNames();
  // The front end's clips, under the names its sound set refers to.
  for (const char* n :
       {"MenuMusic", "ButtonClick", "WeaponButtonClick", "TransactionComplete", "RewardCoins"})
    names.push_back(n);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto clip = eng().assets().load<engine::AudioClip>(name);
    ASSERT_TRUE(clip);
    ASSERT_GT(clip->length(), 0.02f);
    double energy = 0;
    float peak = 0;
    for (float s : clip->samples()) {
      ASSERT_TRUE(std::isfinite(s));
      energy += double(s) * s;
      peak = std::max(peak, std::fabs(s));
    }
    const double rms = std::sqrt(energy / double(clip->samples().size()));
    EXPECT_GT(rms, 0.01) << "nearly silent";
    EXPECT_LT(peak, 0.99f) << "clips";
  }
}

TEST(Synth, SequencesLoopSeamlesslyAndToneGlides) {
  // A note ringing past the loop's end carries on at its start.
  synth::Buffer loop = synth::sequence(120, 4, {{69, 3.5f, 1.0f, 0.5f}}, synth::Wave::Sine, 0);
  // At 120 beats a minute, 4 beats last 2 seconds. The note starts at beat 3.5 (1.75 s) and lasts
  // half a second, so its last 0.25 s wraps round: 0.125 s has sound, 0.5 s is silent.
  ASSERT_EQ(loop.size(), std::size_t(2 * synth::kRate));
  EXPECT_GT(std::fabs(loop[synth::kRate / 8]), 0.0f);
  EXPECT_EQ(loop[synth::kRate / 2], 0.0f);
  // A glide from 200 to 800 Hz crosses zero about four times as often at its end as at its start.
  synth::Buffer glide = synth::tone(1, 200, 800);
  auto crossings = [&](std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (glide[i - 1] < 0) != (glide[i] < 0);
    return n;
  };
  const std::size_t tenth = glide.size() / 10;
  // A tenth of the glide spans a range of pitches, so the ratio stays below 4. A linear glide
  // averages 230 and 770 Hz there, about 3.35.
  EXPECT_NEAR(double(crossings(glide.size() - tenth, glide.size())) / crossings(0, tenth), 3.5, 0.6);
}

TEST(Synth, BadParametersAreContentErrors) {
  EXPECT_THROW(synth::tone(-1, 440, 440), engine::ContentError);
  EXPECT_THROW(synth::tone(1, 0, 440), engine::ContentError);
  EXPECT_THROW(synth::noise(NAN, 1), engine::ContentError);
  EXPECT_THROW(synth::sequence(0, 4, {}, synth::Wave::Sine, 1), engine::ContentError);
  // A start equal to the loop length is already out of range.
  EXPECT_THROW(synth::sequence(120, 4, {{69, 4.0f, 1, 1}}, synth::Wave::Sine, 1), engine::ContentError);
  synth::Buffer b = synth::noise(0.1f, 1);
  EXPECT_THROW(synth::lowpass(b, 100, INFINITY), engine::ContentError);
  EXPECT_THROW(synth::makeClip("empty", {}), engine::ContentError);
}
