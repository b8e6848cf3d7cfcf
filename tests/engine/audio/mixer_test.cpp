// The audio mixer: decibels to gain, exposed parameters, group chains, its JSON form, and the
// effective gain of a source through it and the listener volume.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/audio/audio.h"
#include "support/engine_test.h"

namespace {

using engine::Audio;
using engine::AudioMixer;
using engine::AudioSource;

// Follows a decibel setting to the gain a source is heard at: a parameter sets its group's
// decibels, the group's gain is multiplied by those of its parents, and the service multiplies in
// the source's volume and the listener's. The fixture puts a fresh default mixer in the asset
// store before each of its tests and keeps a shared pointer to it.
TEST(AudioMixerGain, DecibelsToGain) {
  struct Case {
    float db, gain;
  };
  for (const Case c :
       {Case{0, 1}, Case{-6.0206f, 0.5f}, Case{-20, 0.1f}, Case{-40, 0.01f}, Case{-79.9f, 1.0116e-4f},
        Case{-80, 0}, Case{-200, 0}, Case{6.0206f, 2}, Case{20, 10}, Case{NAN, 0}}) {
    SCOPED_TRACE(c.db);
    // The tolerance is relative plus a tiny absolute part, so small gains are still told apart:
    // -79.9 dB must give 1.0116e-4 within about 2e-7, while -80 dB must give 0 rather than 1e-4.
    EXPECT_NEAR(AudioMixer::dbToGain(c.db), c.gain, c.gain * 1e-3f + 1e-7f);
  }
}

class MixerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    mixer_ = eng().assets().add("MainMixer", std::make_shared<AudioMixer>(), "AudioMixer");
  }
  std::shared_ptr<AudioMixer> mixer_;
};

TEST_F(MixerTest, ParametersDriveTheirGroupsThroughTheChain) {
  // Starts at a value other than the expected 0, which shows that getFloat() wrote to it.
  float db = 1;
  ASSERT_TRUE(mixer_->getFloat("MusicVolume", db));
  EXPECT_EQ(db, 0);
  EXPECT_TRUE(mixer_->setFloat("MusicVolume", -20));
  EXPECT_TRUE(mixer_->setFloat("MasterVolume", -6.0206f));
  // Music at -20 dB is 0.1 and Master at about -6 dB is 0.5, so the chain gives 0.05. Sfx still
  // stands at 0 dB and gets Master's 0.5 alone.
  EXPECT_NEAR(mixer_->groupGain("Music"), 0.05f, 1e-4);
  EXPECT_NEAR(mixer_->groupGain("Sfx"), 0.5f, 1e-4);
  EXPECT_NEAR(mixer_->groupGain("Master"), 0.5f, 1e-4);
  // Settings sliders run down to -80, which silences the group; values are clamped to [-80, 20].
  mixer_->setFloat("SfxVolume", -500);
  mixer_->getFloat("SfxVolume", db);
  EXPECT_EQ(db, -80);
  EXPECT_EQ(mixer_->groupGain("Sfx"), 0);
  mixer_->setFloat("SfxVolume", 90);
  mixer_->getFloat("SfxVolume", db);
  EXPECT_EQ(db, 20);
}

TEST_F(MixerTest, UnknownParameterOrGroupIsIgnoredWithOneWarning) {
  float db = 3;
  EXPECT_FALSE(mixer_->setFloat("VoiceVolume", -10));
  EXPECT_FALSE(mixer_->setFloat("VoiceVolume", -20));
  EXPECT_FALSE(mixer_->getFloat("VoiceVolume", db));
  EXPECT_EQ(db, 3);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "VoiceVolume"), 1);
  EXPECT_EQ(mixer_->groupGain("Voice"), 1);
  EXPECT_EQ(mixer_->groupGain("Voice"), 1);
  // The closing quote keeps the earlier warning about 'VoiceVolume' out of this count.
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "'Voice'"), 1);
}

TEST_F(MixerTest, ContentMixerFromJsonWithItsOwnGroups) {
  engine::registerAudioAssets();
  std::ofstream(dataDir() / "HuntMixer.json") << R"({"class": "AudioMixer",
    "groups": [{"name": "Master", "parent": "", "parameter": ""},
               {"name": "Music", "parent": "Master", "parameter": "MusicVolume"},
               {"name": "Calls", "parent": "Music", "parameter": "CallsVolume"}],
    "parameters": [{"name": "MusicVolume", "db": -20}, {"name": "CallsVolume", "db": -6.0206}]})";
  eng().assets().addSearchFolder(dataDir().string());
  auto mixer = eng().assets().load<AudioMixer>("HuntMixer");
  ASSERT_TRUE(mixer);
  // Calls 0.5 times Music 0.1 times Master 1, which has no parameter here. With Calls at 0 dB only
  // Music's 0.1 remains.
  EXPECT_NEAR(mixer->groupGain("Calls"), 0.05f, 1e-4);
  EXPECT_FALSE(mixer->hasParameter("SfxVolume"));
  EXPECT_TRUE(mixer->setFloat("CallsVolume", 0));
  EXPECT_NEAR(mixer->groupGain("Calls"), 0.1f, 1e-4);
  // The saved form carries the change.
  EXPECT_NE(mixer->toJson().find("\"CallsVolume\""), std::string::npos);
}

TEST_F(MixerTest, EffectiveGainOfASourceFollowsVolumeMixerListenerAndMute) {
  auto& source = eng().createObject("Radio").addComponent<AudioSource>();
  Audio& audio = eng().service<Audio>();
  source.setVolume(0.5f);
  EXPECT_EQ(audio.effectiveGain(source), 0.5f);  // no mixer group: full gain
  source.setOutput(mixer_, "Music");
  mixer_->setFloat("MusicVolume", -6.0206f);
  EXPECT_NEAR(audio.effectiveGain(source), 0.25f, 1e-4);
  mixer_->setFloat("MusicVolume", -80);
  EXPECT_EQ(audio.effectiveGain(source), 0);
  mixer_->setFloat("MusicVolume", 0);

  struct Case {
    float set, listener;
  };
  // Values outside 0 to 1 are clamped. The last case puts the listener back to 1, so the checks
  // after the loop see the source's own gain.
  for (const Case c : {Case{0.5f, 0.5f}, Case{2, 1}, Case{-1, 0}, Case{1, 1}}) {
    audio.setListenerVolume(c.set);
    EXPECT_EQ(audio.listenerVolume(), c.listener);
    EXPECT_NEAR(audio.effectiveGain(source), 0.5f * c.listener, 1e-6);
  }
  EXPECT_NEAR(audio.sourceGain(source), 0.5f, 1e-6);
  source.setMute(true);
  EXPECT_EQ(audio.effectiveGain(source), 0);
  source.setMute(false);
  source.setVolume(3);
  EXPECT_EQ(source.volume(), 1);
  // A destroyed mixer leaves the source at full group gain.
  eng().assets().unloadAll();
  // The fixture's pointer would keep the mixer alive after unloadAll(), so it has to go too.
  mixer_.reset();
  EXPECT_EQ(audio.effectiveGain(source), 1);
}

}  // namespace
