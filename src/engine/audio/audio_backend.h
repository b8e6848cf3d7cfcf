#pragma once
// The sound device behind the audio service. The service keeps every observable state (what plays,
// where, how loud, the play position); a backend only mirrors it onto a device. The null backend
// plays into nothing and is used wherever no device opens (tests, headless runs).
//
// Voices are small integer handles owned by the service; gains are linear 0..1; positions are world
// space in metres; pitch multiplies the playback rate.
#include <memory>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

class AudioClip;

struct VoiceParams {
  Vec3 position{0};
  float gain = 1;
  float pitch = 1;
  float spatialBlend = 0;  // 0: heard flat (music, UI); 1: placed at `position`
  bool loop = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  // A new voice handle (>= 1).
  virtual int openVoice() = 0;
  virtual void closeVoice(int voice) = 0;
  // Starts `clip` on the voice `offsetSeconds` into it; the clip outlives the voice's use of it.
  virtual void startVoice(int voice, const AudioClip& clip, float offsetSeconds,
                          const VoiceParams& params) = 0;
  virtual void updateVoice(int voice, const VoiceParams& params) = 0;
  virtual void stopVoice(int voice) = 0;
  virtual void setListener(const Vec3& position, const Quat& rotation, float gain) = 0;
  virtual void setPaused(bool paused) = 0;
};

// Plays into nothing; counts what would sound so tests can see the service drives it.
class NullAudioBackend : public AudioBackend {
 public:
  std::string_view name() const override { return "null"; }
  int openVoice() override { return ++lastVoice_; }
  void closeVoice(int) override {}
  void startVoice(int, const AudioClip&, float, const VoiceParams&) override { ++sounding_; }
  void updateVoice(int, const VoiceParams&) override {}
  void stopVoice(int) override {
    if (sounding_ > 0) --sounding_;
  }
  void setListener(const Vec3& position, const Quat&, float gain) override {
    listenerPosition_ = position;
    listenerGain_ = gain;
  }
  void setPaused(bool) override {}
  // Voices started and not yet stopped.
  int sounding() const { return sounding_; }
  const Vec3& listenerPosition() const { return listenerPosition_; }
  float listenerGain() const { return listenerGain_; }

 private:
  Vec3 listenerPosition_{0};
  float listenerGain_ = 1;
  int lastVoice_ = 0;
  int sounding_ = 0;
};

}  // namespace engine
