// The audio service on a real OpenAL Soft device: its file output records what a game run played
// (placement in the stereo field, the mixer's decibels applied), and a device that cannot open
// leaves the null device with one warning while the game plays on.
//
// OpenAL Soft reads its configuration once per process, so each case here needs a process of
// its own (ctest runs every case alone); a case that finds another configuration already read
// skips itself.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "support/engine_test.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;

std::string& configuredFor() {
  static std::string path;
  return path;
}

class DeviceTest : public testsupport::EngineTest {
 protected:
  Audio& audio() { return eng().service<Audio>(); }

  // Points OpenAL Soft's file output at `wavPath` (a path in a missing folder makes it fail).
  bool configureWaveOutput(const std::filesystem::path& wavPath) {
    if (!configuredFor().empty()) return configuredFor() == wavPath.string();
    const auto conf = dataDir() / "alsoft.conf";
    std::ofstream(conf) << "[wave]\nfile=" << wavPath.string() << "\n";
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    configuredFor() = wavPath.string();
    return true;
  }

  // Frames of 1/60 s, each taking that long in real time, since the device plays in real time.
  void playFor(float seconds) {
    for (int i = 0; i < std::lround(seconds * 60); ++i) {
      step();
      std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
  }

  static std::shared_ptr<AudioClip> tone(float seconds) {
    const int rate = 22050;
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = 0.5f * std::sin(2 * 3.14159265f * 440 * static_cast<float>(i) / rate);
    return AudioClip::fromPcm("tone", rate, 1, std::move(samples));
  }
};

struct Loudness {
  double left = 0, right = 0;
};

// Sign changes per second of one channel (0 left, 1 right) over [from, to) seconds: twice the
// frequency of a tone.
double crossingsPerSecond(const AudioClip& wav, int channel, float from, float to) {
  const auto first = static_cast<std::size_t>(from * static_cast<float>(wav.sampleRate()));
  const auto last =
      std::min(wav.frames(), static_cast<std::size_t>(to * static_cast<float>(wav.sampleRate())));
  int crossings = 0;
  for (std::size_t f = first + 1; f < last; ++f)
    if ((wav.samples()[2 * f + channel] >= 0) != (wav.samples()[2 * (f - 1) + channel] >= 0)) ++crossings;
  return crossings / static_cast<double>(to - from);
}

// Mean square of each channel over [from, to) seconds of a stereo recording.
Loudness loudness(const AudioClip& wav, float from, float to) {
  Loudness l;
  const auto first = static_cast<std::size_t>(from * static_cast<float>(wav.sampleRate()));
  const auto last =
      std::min(wav.frames(), static_cast<std::size_t>(to * static_cast<float>(wav.sampleRate())));
  for (std::size_t f = first; f < last; ++f) {
    l.left += wav.samples()[2 * f] * wav.samples()[2 * f];
    l.right += wav.samples()[2 * f + 1] * wav.samples()[2 * f + 1];
  }
  const double n = last > first ? static_cast<double>(last - first) : 1;
  return {l.left / n, l.right / n};
}

// The stretches of a recording where sound plays: runs of 10 ms blocks louder than `floor`, in
// seconds. The device writes in real time while the game's frames may run late on a busy machine,
// so the checks below find what played in the recording instead of trusting fixed times.
struct Stretch {
  float from = 0, to = 0;
  float length() const { return to - from; }
  // The middle part, clear of the onset and of the release.
  Stretch inner() const { return {from + 0.2f * length(), to - 0.2f * length()}; }
};

std::vector<Stretch> soundingStretches(const AudioClip& wav, double floor = 1e-6) {
  const float block = 0.01f;
  std::vector<Stretch> out;
  bool sounding = false;
  for (float t = 0; t + block <= wav.length(); t += block) {
    const Loudness l = loudness(wav, t, t + block);
    const bool loud = l.left + l.right > floor;
    if (loud && !sounding) out.push_back({t, t + block});
    if (loud) out.back().to = t + block;
    sounding = loud;
  }
  return out;
}

TEST_F(DeviceTest, FileOutputRecordsPlacementMixerDecibelsAndPitch) {
  const auto wavPath = dataDir() / "out.wav";
  if (!configureWaveOutput(wavPath)) GTEST_SKIP() << "OpenAL was configured by another case";
  ASSERT_TRUE(audio().openDevice());
  EXPECT_EQ(audio().backend().name(), "openal");
  EXPECT_EQ(logs().count(engine::log::Level::Warning), 0);

  auto mixer = eng().assets().add("Mixer", std::make_shared<AudioMixer>(), "AudioMixer");
  eng().createObject("Ear").addComponent<engine::AudioListener>();  // at the origin facing +z
  auto& gun = eng().createObject("Gun").addComponent<AudioSource>();
  gun.transform().setPosition(engine::Vec3(3, 0, 0));  // to the listener's right
  gun.setSpatialBlend(1);
  gun.setLoop(true);
  gun.setOutput(mixer, "Sfx");
  gun.setClip(tone(0.25f));
  gun.play();
  playFor(0.6f);
  mixer->setFloat("SfxVolume", AudioMixer::kMinDb);
  playFor(0.6f);
  gun.stop();
  mixer->setFloat("SfxVolume", 0);
  auto& call = eng().createObject("Call").addComponent<AudioSource>();  // heard flat
  call.setPitch(2);
  call.playOneShot(tone(0.8f));  // 0.4 s at twice the speed
  playFor(0.6f);
  EXPECT_FALSE(call.isPlaying());
  audio().setBackend(std::make_unique<engine::NullAudioBackend>());  // closes the file

  auto wav = AudioClip::readWav(wavPath);
  ASSERT_NE(wav, nullptr);
  ASSERT_EQ(wav->channels(), 2);
  ASSERT_GT(wav->length(), 1.6f);
  // Two stretches of sound: the looping tone until the mixer muted it, then the one-shot, with
  // the muted time between them silent.
  const std::vector<Stretch> stretches = soundingStretches(*wav);
  ASSERT_EQ(stretches.size(), 2u);
  const Stretch tone = stretches[0].inner(), oneShotStretch = stretches[1].inner();
  EXPECT_GT(stretches[0].length(), 0.45f);
  EXPECT_GT(stretches[1].from - stretches[0].to, 0.4f) << "muted by the mixer's decibels";
  EXPECT_NEAR(stretches[1].length(), 0.4f, 0.05f) << "0.8 s played at twice the speed";
  const Loudness playing = loudness(*wav, tone.from, tone.to);
  EXPECT_GT(playing.right, 1e-3);
  EXPECT_GT(playing.right, 2 * playing.left);
  EXPECT_NEAR(crossingsPerSecond(*wav, 1, tone.from, tone.to), 2 * 440, 60);
  const Loudness oneShot = loudness(*wav, oneShotStretch.from, oneShotStretch.to);
  EXPECT_GT(oneShot.left, 1e-3);
  EXPECT_NEAR(oneShot.left, oneShot.right, 0.1 * oneShot.left);  // flat: both sides alike
  EXPECT_NEAR(crossingsPerSecond(*wav, 0, oneShotStretch.from, oneShotStretch.to), 2 * 880, 100);
}

TEST_F(DeviceTest, SilentSourcesHoldNoDeviceVoiceAndTooManyAtOnceWarnOnce) {
  if (!configureWaveOutput(dataDir() / "many.wav")) GTEST_SKIP() << "OpenAL was configured by another case";
  ASSERT_TRUE(audio().openDevice());
  auto clip = tone(0.5f);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 600; ++i) {  // more than a device has voices
    auto& s = eng().createObject("Bird").addComponent<AudioSource>();
    s.setClip(clip);
    s.play();
    s.stop();
    sources.push_back(&s);
  }
  step();
  EXPECT_EQ(logs().count(engine::log::Level::Warning), 0) << "stopped sources gave their voices back";

  for (AudioSource* s : sources) s->play();
  step(2);
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "no free voice"), 1);
  EXPECT_EQ(audio().playingSources(), 600) << "the game's view of what plays is unchanged";
  for (AudioSource* s : sources) s->stop();
  sources.front()->play();  // voices are free again
  step();
  EXPECT_TRUE(sources.front()->isPlaying());
  EXPECT_EQ(logs().count(engine::log::Level::Warning), 1);
}

TEST_F(DeviceTest, NoDeviceFallsBackToTheNullDeviceWithOneWarning) {
  if (!configureWaveOutput(dataDir() / "no such folder" / "out.wav"))
    GTEST_SKIP() << "OpenAL was configured by another case";
  EXPECT_FALSE(audio().openDevice());
  EXPECT_EQ(audio().backend().name(), "null");
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "without sound"), 1);

  // The game plays on: sources keep their state and end as before.
  auto& gun = eng().createObject("Gun").addComponent<AudioSource>();
  gun.setClip(tone(0.1f));
  gun.play();
  gun.playOneShot(tone(0.05f));
  step();
  EXPECT_TRUE(gun.isPlaying());
  step(10);
  EXPECT_FALSE(gun.isPlaying());
  EXPECT_EQ(logs().count(engine::log::Level::Warning), 1);
  EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
}

}  // namespace
