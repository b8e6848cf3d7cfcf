/*
 * Keeps each source's play position in game time and mirrors it onto backend voices; a sound ends
 * when its position reaches the clip's length, without asking the device. Playing starts a voice
 * and hands the source to the audio service through track, after which the service's calls to
 * advance move the positions, end finished sounds and refresh the voices. The main voice is opened
 * once and reused until onDestroy, while a one-shot owns a voice that is closed with it.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Looping is off here because one-shots share these parameters; the main voice's callers set
// p.loop themselves.
VoiceParams voiceParams(const AudioSource& s, const Audio& audio, float volumeScale) {
  VoiceParams p;
  p.position = s.transform().position();
  p.gain = audio.sourceGain(s) * volumeScale;
  // The play position follows game time, so the device plays slower in slow motion and holds
  // still at time scale 0, as the position the service keeps does.
  p.pitch = s.pitch() * s.engine().time().scale();
  p.spatialBlend = s.spatialBlend();
  p.loop = false;
  return p;
}
}  // namespace

void AudioSource::setClip(const Ref<AudioClip>& clip) {
  auto next = clip.weak().lock();
  if (next == clip_) return;
  // Stops before the swap, since advance reads clip_ unchecked while playing_ is true.
  if (playing_ || !oneShots_.empty()) stop();
  clip_ = std::move(next);
}

// NaN is caught first because std::clamp would let it through: its comparisons with NaN are all
// false.
void AudioSource::setVolume(float v) { volume_ = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f); }
void AudioSource::setPitch(float p) { pitch_ = std::isnan(p) ? 1 : std::clamp(p, 0.0f, 3.0f); }
void AudioSource::setSpatialBlend(float b) { spatialBlend_ = std::isnan(b) ? 0 : std::clamp(b, 0.0f, 1.0f); }

void AudioSource::setOutput(const Ref<AudioMixer>& mixer, std::string group) {
  mixer_ = mixer;
  group_ = std::move(group);
}

// Needs a clip. Starts at time_, so play sets that to 0 first and setTime to its target.
void AudioSource::startMainVoice(Audio& audio) {
  if (voice_ == 0) voice_ = audio.backend().openVoice();
  VoiceParams p = voiceParams(*this, audio, 1);
  p.loop = loop_;
  audio.backend().startVoice(voice_, *clip_, time_, p);
  voiceSounding_ = true;
}

void AudioSource::stopMainVoice(Audio& audio) {
  if (voiceSounding_) audio.backend().stopVoice(voice_);
  voiceSounding_ = false;
}

void AudioSource::play() {
  if (!clip_) return;
  if (!activeAndEnabled()) {
    log::warningOnce(fmt::format("audio-disabled:{}", name()),
                     fmt::format("audio source on '{}' is disabled and cannot play", name()));
    return;
  }
  Audio& audio = engine().service<Audio>();
  stopMainVoice(audio);
  time_ = 0;
  playing_ = true;
  startMainVoice(audio);
  audio.track(*this);
}

void AudioSource::playOneShot(const Ref<AudioClip>& clip, float volumeScale) {
  auto c = clip.weak().lock();
  if (!c) return;
  if (!activeAndEnabled()) {
    log::warningOnce(fmt::format("audio-disabled:{}", name()),
                     fmt::format("audio source on '{}' is disabled and cannot play", name()));
    return;
  }
  Audio& audio = engine().service<Audio>();
  // With 0 as the first argument, std::max also turns a NaN scale into 0.
  OneShot shot{std::move(c), 0, std::max(0.0f, volumeScale), audio.backend().openVoice()};
  audio.backend().startVoice(shot.voice, *shot.clip, 0, voiceParams(*this, audio, shot.volumeScale));
  oneShots_.push_back(std::move(shot));
  audio.track(*this);
}

void AudioSource::stop() {
  if (!playing_ && oneShots_.empty()) return;
  Audio& audio = engine().service<Audio>();
  stopMainVoice(audio);
  playing_ = false;
  time_ = 0;
  for (auto& s : oneShots_) {
    audio.backend().stopVoice(s.voice);
    audio.backend().closeVoice(s.voice);
  }
  oneShots_.clear();
}

void AudioSource::setTime(float seconds) {
  const float len = clip_ ? clip_->length() : 0;
  time_ = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0f, len);
  if (playing_) {
    Audio& audio = engine().service<Audio>();
    // Updating a voice carries no play position, so a jump has to restart it at the new time_.
    stopMainVoice(audio);
    startMainVoice(audio);
  }
}

void AudioSource::advance(Audio& audio, float dt) {
  const float step = dt * pitch_;
  if (playing_) {
    const float len = clip_->length();
    time_ += step;
    if (time_ >= len) {
      if (loop_ && len > 0) {
        // The remainder keeps the overshoot and copes with a step longer than the clip: length
        // 0.5, position 0.4 and step 1.2 give 1.6, then 0.1. A zero length takes the other branch,
        // as fmod by 0 is NaN.
        time_ = std::fmod(time_, len);
      } else {
        stopMainVoice(audio);
        playing_ = false;
        time_ = 0;
      }
    }
    // False when the clip ended just above, so a stopped voice gets no update.
    if (voiceSounding_) {
      VoiceParams p = voiceParams(*this, audio, 1);
      p.loop = loop_;
      audio.backend().updateVoice(voice_, p);
    }
  }
  for (auto it = oneShots_.begin(); it != oneShots_.end();) {
    it->time += step;
    if (it->time >= it->clip->length()) {
      audio.backend().stopVoice(it->voice);
      audio.backend().closeVoice(it->voice);
      it = oneShots_.erase(it);
    } else {
      audio.backend().updateVoice(it->voice, voiceParams(*this, audio, it->volumeScale));
      ++it;
    }
  }
}

void AudioSource::onEnable() {
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
  stop();
  // stop leaves the main voice open for the next play, so its handle is given back here.
  if (voice_ != 0) {
    engine().service<Audio>().backend().closeVoice(voice_);
    voice_ = 0;
  }
}

void AudioListener::onEnable() { engine().service<Audio>().addListener(*this); }
void AudioListener::onDisable() { engine().service<Audio>().removeListener(*this); }

}  // namespace engine
