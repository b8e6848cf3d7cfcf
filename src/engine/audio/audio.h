#pragma once
// The audio service: the listener's global volume and pause flag, the sources that play, sounds
// played at a point, and the device backend (the null backend until a sound device is attached).
//
// The effective gain of a source is volume × its mixer group's gain × the listener volume (0 when
// muted). Everything observable lives here and on the sources, so a run without a device behaves
// exactly as one with it.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace engine {

class Audio : public Service {
 public:
  explicit Audio(Engine& engine);
  int rank() const override { return kAudio; }
  ~Audio() override;

  // 0..1 (clamped).
  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float v);
  // While paused no source advances.
  bool paused() const { return paused_; }
  void setPaused(bool paused);

  // Plays `clip` once from a new object at `position`, which destroys itself when the sound ends.
  // Returns its source (nullptr without a clip); do not keep the pointer past this frame.
  AudioSource* playClipAtPoint(const Ref<AudioClip>& clip, const Vec3& position, float volume = 1);

  float effectiveGain(const AudioSource& source) const;
  // The same before the listener volume (what a device voice gets; the listener carries the rest).
  float sourceGain(const AudioSource& source) const;
  // Sources with something playing.
  int playingSources() const;

  AudioBackend& backend() { return *backend_; }
  // Replaces the device backend; call it before anything plays.
  void setBackend(std::unique_ptr<AudioBackend> backend);
  // Opens the sound device (OpenAL). Without one (no sound card, a refused device) the null
  // backend stays, one warning says so, and the game plays on silently. True when a device opened.
  bool openDevice();

  void endFrame() override;

 private:
  friend class AudioSource;
  friend class AudioListener;
  void track(AudioSource& source);
  void addListener(AudioListener& listener);
  void removeListener(AudioListener& listener);
  void updateListener();

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<std::weak_ptr<Component>> playing_;
  std::vector<std::weak_ptr<Component>> listeners_;
  float listenerVolume_ = 1;
  bool paused_ = false;
};

// Registers the audio data-asset classes ("AudioMixer") with the asset store.
void registerAudioAssets();

}  // namespace engine
