#pragma once
// Audio sources and the listener. A source plays one clip at a time (play, stop, loop) plus any
// number of overlapping one-shots, at a volume, pitch and mute setting, through a mixer group, from
// the position of its object. The listener marks the ear of the scene (normally beside a camera).
//
// Volume is 0..1 and pitch 0..3 (both clamped). The play position advances by game time × pitch (a
// source freezes at time scale 0 and while the audio service is paused); a clip that does not loop
// stops at its end. Disabling a source stops it; enabling it plays its clip when playOnAwake is set.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/object.h"

namespace engine {

class Audio;

class AudioSource : public Component {
 public:
  std::string typeName() const override { return "AudioSource"; }

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Changing the clip stops what the source plays.
  void setClip(const Ref<AudioClip>& clip);

  float volume() const { return volume_; }
  void setVolume(float v);
  float pitch() const { return pitch_; }
  void setPitch(float p);
  bool mute() const { return mute_; }
  void setMute(bool m) { mute_ = m; }
  bool loop() const { return loop_; }
  void setLoop(bool l) { loop_ = l; }
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }
  // 0 heard flat, 1 placed in the world at the object's position.
  float spatialBlend() const { return spatialBlend_; }
  void setSpatialBlend(float b);

  // The mixer group the source plays through (none: full gain). An unknown group counts as full gain.
  void setOutput(const Ref<AudioMixer>& mixer, std::string group);
  const Ref<AudioMixer>& outputMixer() const { return mixer_; }
  const std::string& outputGroup() const { return group_; }

  // Plays the clip from its start (restarting it when it already plays); nothing without a clip.
  void play();
  // Plays `clip` once over whatever plays, at volume × volumeScale; nothing without a clip.
  void playOneShot(const Ref<AudioClip>& clip, float volumeScale = 1);
  // Stops the clip and every one-shot.
  void stop();
  // The clip or a one-shot is playing.
  bool isPlaying() const { return playing_ || !oneShots_.empty(); }
  bool clipPlaying() const { return playing_; }
  int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }
  // Seconds into the clip (0 when stopped); setting it while playing moves the play position.
  float time() const { return time_; }
  void setTime(float seconds);

  // The source's object is destroyed once nothing plays (a sound played at a point).
  void setDestroyWhenDone(bool on) { destroyWhenDone_ = on; }
  bool destroyWhenDone() const { return destroyWhenDone_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class Audio;
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float time = 0;
    float volumeScale = 1;
    int voice = 0;
  };
  // Called by the service once a frame while the source plays.
  void advance(Audio& audio, float dt);
  void startMainVoice(Audio& audio);
  void stopMainVoice(Audio& audio);

  std::shared_ptr<AudioClip> clip_;
  Ref<AudioMixer> mixer_;
  std::string group_;
  std::vector<OneShot> oneShots_;
  float volume_ = 1;
  float pitch_ = 1;
  float spatialBlend_ = 0;
  float time_ = 0;
  int voice_ = 0;
  bool voiceSounding_ = false;
  bool playing_ = false;
  bool mute_ = false;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool destroyWhenDone_ = false;
};

// The ear of the scene. The first enabled listener gives the position and facing that spatial
// sources are heard from; the global volume lives on the audio service.
class AudioListener : public Component {
 public:
  std::string typeName() const override { return "AudioListener"; }
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine
