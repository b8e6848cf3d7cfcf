// Audio sources on the null device over frames: play and stop, loop, pitch, one-shots, enabling,
// sounds played at a point, and what game time and the pause flag do to them.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/audio/audio.h"
#include "support/engine_test.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;

class SourceTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    halfSecond_ = AudioClip::fromPcm("bolt", 1000, 1, std::vector<float>(500, 0.2f));
    tenth_ = AudioClip::fromPcm("click", 1000, 1, std::vector<float>(100, 0.2f));
    rifle_ = &eng().createObject("Rifle");
    source_ = &rifle_->addComponent<AudioSource>();
  }
  Audio& audio() { return eng().service<Audio>(); }
  int sounding() { return dynamic_cast<engine::NullAudioBackend&>(audio().backend()).sounding(); }

  std::shared_ptr<AudioClip> halfSecond_, tenth_;
  engine::SceneObject* rifle_ = nullptr;
  AudioSource* source_ = nullptr;
};

TEST_F(SourceTest, ClipPlaysToItsEndThenStops) {
  source_->setClip(halfSecond_);
  EXPECT_FALSE(source_->isPlaying());
  source_->play();
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_EQ(sounding(), 1);
  step(15);
  EXPECT_NEAR(source_->time(), 0.25f, 1e-4);
  step(14);
  EXPECT_TRUE(source_->isPlaying());
  step(2);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(source_->time(), 0);
  EXPECT_EQ(sounding(), 0);
  // play() restarts from the beginning; stop() ends it at once.
  source_->play();
  step(10);
  source_->play();
  EXPECT_EQ(source_->time(), 0);
  step(3);
  source_->stop();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(audio().playingSources(), 0);
  EXPECT_EQ(sounding(), 0);
}

TEST_F(SourceTest, PitchLoopTimeScaleAndPause) {
  source_->setClip(halfSecond_);
  struct Case {
    float pitch;
    bool loop;
    int frames;
    bool playing;
    float time;
  };
  for (const Case c : {Case{2, false, 14, true, 14 / 30.0f}, Case{2, false, 16, false, 0},
                       Case{0.5f, false, 30, true, 0.25f}, Case{1, true, 45, true, 0.25f},
                       Case{3, false, 11, false, 0}, Case{9, false, 9, true, 0.45f}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " frames " << c.frames);
    source_->setPitch(c.pitch);
    source_->setLoop(c.loop);
    source_->play();
    step(c.frames);
    EXPECT_EQ(source_->isPlaying(), c.playing);
    EXPECT_NEAR(source_->time(), c.time, 1e-4);
    source_->stop();
  }
  // Game time drives the play position: scale 0 and the pause flag both hold it.
  source_->setPitch(1);
  source_->setLoop(false);
  source_->play();
  step(6);
  eng().time().setScale(0);
  step(60);
  EXPECT_NEAR(source_->time(), 0.1f, 1e-4);
  eng().time().setScale(1);
  audio().setPaused(true);
  step(60);
  EXPECT_NEAR(source_->time(), 0.1f, 1e-4);
  audio().setPaused(false);
  step(6);
  EXPECT_NEAR(source_->time(), 0.2f, 1e-4);
}

TEST_F(SourceTest, OneShotsOverlapTheClipAndEachOther) {
  source_->setClip(halfSecond_);
  source_->play();
  source_->playOneShot(tenth_, 0.5f);
  step(3);
  source_->playOneShot(tenth_);
  EXPECT_EQ(source_->oneShotsPlaying(), 2);
  EXPECT_EQ(sounding(), 3);
  EXPECT_NEAR(source_->time(), 0.05f, 1e-4);  // a one-shot does not restart the clip
  step(4);                                    // the first shot is over at 0.1 s
  EXPECT_EQ(source_->oneShotsPlaying(), 1);
  step(4);
  EXPECT_EQ(source_->oneShotsPlaying(), 0);
  EXPECT_TRUE(source_->clipPlaying());
  // Without the clip a one-shot alone counts as playing, and stop() silences it.
  source_->stop();
  source_->playOneShot(halfSecond_);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_FALSE(source_->clipPlaying());
  step(5);
  source_->stop();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(sounding(), 0);
  // No clip: nothing happens.
  source_->playOneShot(nullptr);
  source_->setClip(nullptr);
  source_->play();
  EXPECT_FALSE(source_->isPlaying());
}

TEST_F(SourceTest, DisablingStopsAndEnablingPlaysOnAwake) {
  source_->setClip(halfSecond_);
  source_->setLoop(true);
  source_->setEnabled(false);
  source_->setEnabled(true);  // playOnAwake is on by default
  EXPECT_TRUE(source_->isPlaying());
  step(5);
  source_->setEnabled(false);
  EXPECT_FALSE(source_->isPlaying());
  // A disabled source refuses to play, with one warning.
  source_->play();
  source_->playOneShot(tenth_);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "disabled"), 1);
  source_->setPlayOnAwake(false);
  source_->setEnabled(true);
  EXPECT_FALSE(source_->isPlaying());
  // Switching the object off stops it too; destroying it releases its voice.
  source_->play();
  rifle_->setActive(false);
  EXPECT_FALSE(source_->isPlaying());
  rifle_->setActive(true);
  source_->setPlayOnAwake(true);
  source_->setEnabled(false);
  source_->setEnabled(true);
  EXPECT_EQ(sounding(), 1);
  eng().destroy(*rifle_);
  step();
  EXPECT_EQ(sounding(), 0);
  EXPECT_EQ(audio().playingSources(), 0);
}

TEST_F(SourceTest, ClipAtAPointPlaysFromATemporaryObjectThatGoesWhenDone) {
  const auto before = eng().objectCount();
  AudioSource* s = audio().playClipAtPoint(tenth_, engine::Vec3(4, 0, 9), 0.4f);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->volume(), 0.4f);
  EXPECT_EQ(s->transform().position(), engine::Vec3(4, 0, 9));
  EXPECT_EQ(eng().objectCount(), before + 1);
  engine::Ref<AudioSource> ref(s);
  step(5);
  EXPECT_TRUE(ref);
  step(2);
  EXPECT_FALSE(ref);
  EXPECT_EQ(eng().objectCount(), before);
  EXPECT_EQ(audio().playClipAtPoint(nullptr, engine::Vec3(0)), nullptr);
  EXPECT_EQ(eng().objectCount(), before);
}

// Keeps the parameters each voice was last given, as a device would apply them.
class RecordingBackend : public engine::NullAudioBackend {
 public:
  void startVoice(int voice, const AudioClip& clip, float offset, const engine::VoiceParams& p) override {
    NullAudioBackend::startVoice(voice, clip, offset, p);
    last[voice] = p;
  }
  void updateVoice(int voice, const engine::VoiceParams& p) override { last[voice] = p; }
  std::map<int, engine::VoiceParams> last;
};

// The device plays at the speed the service's play position moves (pitch times the time scale),
// and a mixer change reaches it in the frame it is made.
TEST_F(SourceTest, DeviceVoicesFollowTheTimeScaleAndTheMixerInTheSameFrame) {
  auto recording = std::make_unique<RecordingBackend>();
  RecordingBackend& device = *recording;
  audio().setBackend(std::move(recording));
  auto mixer = eng().assets().add("Mixer", std::make_shared<engine::AudioMixer>(), "AudioMixer");
  source_->setClip(halfSecond_);
  source_->setLoop(true);
  source_->setPitch(1.5f);
  source_->setOutput(mixer, "Sfx");
  source_->play();
  ASSERT_EQ(device.last.size(), 1u);
  const int voice = device.last.begin()->first;
  struct Case {
    float scale, db, pitch, gain;
  };
  for (const Case c : {Case{1, 0, 1.5f, 1}, Case{0.5f, -6.0206f, 0.75f, 0.5f}, Case{0, -20, 0, 0.1f},
                       Case{1, engine::AudioMixer::kMinDb, 1.5f, 0}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " dB " << c.db);
    eng().time().setScale(c.scale);
    mixer->setFloat("SfxVolume", c.db);
    step();
    EXPECT_FLOAT_EQ(device.last[voice].pitch, c.pitch);
    EXPECT_NEAR(device.last[voice].gain, c.gain, 1e-4);
    EXPECT_TRUE(device.last[voice].loop);
  }
}

TEST_F(SourceTest, DeviceHearsFromTheFirstEnabledListener) {
  auto& backend = dynamic_cast<engine::NullAudioBackend&>(audio().backend());
  auto& rifleCam = eng().createObject("RifleCamera");
  rifleCam.transform().setPosition(engine::Vec3(1, 2, 3));
  auto& rifleEar = rifleCam.addComponent<engine::AudioListener>();
  auto& bulletCam = eng().createObject("BulletCamera");
  bulletCam.transform().setPosition(engine::Vec3(50, 0, 0));
  bulletCam.addComponent<engine::AudioListener>();
  audio().setListenerVolume(0.25f);
  step();
  EXPECT_EQ(backend.listenerPosition(), engine::Vec3(1, 2, 3));
  EXPECT_EQ(backend.listenerGain(), 0.25f);
  // The bullet camera's listener takes over when the rifle's is switched off.
  rifleEar.setEnabled(false);
  step();
  EXPECT_EQ(backend.listenerPosition(), engine::Vec3(50, 0, 0));
  eng().destroy(bulletCam);
  step(2);
  rifleEar.setEnabled(true);
  rifleCam.transform().setPosition(engine::Vec3(0, 7, 0));
  step();
  EXPECT_EQ(backend.listenerPosition(), engine::Vec3(0, 7, 0));
}

// A data asset naming clips that content added to the asset store (as a sound set does).
struct SoundSet : engine::DataAsset {
  engine::Ref<AudioClip> Music, Click;
  void fields(engine::Fields& f) override {
    f("Music", Music);
    f("Click", Click);
  }
};

TEST_F(SourceTest, ClipsNamedInTheAssetStorePlayThroughDataAssets) {
  eng().assets().add("menu_music", halfSecond_, "AudioClip");
  eng().assets().add("button_click", tenth_, "AudioClip");
  engine::AssetStore::registerClass<SoundSet>("TestSoundSet");
  std::ofstream(dataDir() / "Sounds.json")
      << R"({"class": "TestSoundSet", "Music": "menu_music", "Click": "button_click"})";
  eng().assets().addSearchFolder(dataDir().string());
  auto sounds = eng().assets().load<SoundSet>("Sounds");
  ASSERT_TRUE(sounds);
  ASSERT_TRUE(sounds->Music);
  source_->setClip(sounds->Music);
  source_->setLoop(true);
  source_->play();
  source_->playOneShot(sounds->Click);
  step(45);
  EXPECT_EQ(source_->clip()->name(), "menu_music");
  EXPECT_NEAR(source_->time(), 0.25f, 1e-4);
  EXPECT_EQ(source_->oneShotsPlaying(), 0);
  EXPECT_TRUE(source_->isPlaying());
}

}  // namespace
