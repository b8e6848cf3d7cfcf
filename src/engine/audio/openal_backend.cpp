#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// The mixer lets a group go up to +20 dB; OpenAL clamps a source to 1 unless told otherwise.
constexpr float kMaxSourceGain = 10;
// OpenAL cannot play at pitch 0; the engine's frozen sounds (time scale 0) are paused instead.
constexpr float kMinPitch = 0.01f;

// The engine is left-handed with +z forward; OpenAL is right-handed with -z forward.
Vec3 toAl(const Vec3& v) { return Vec3(v.x, v.y, -v.z); }

std::int16_t pcm16(float s) {
  if (!(s == s)) return 0;
  return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
}

// Mono and stereo go as they are; more channels are folded to mono, which OpenAL also places
// in the world.
std::vector<std::int16_t> toPcm16(const AudioClip& clip, ALenum& format) {
  const std::vector<float>& in = clip.samples();
  const int channels = clip.channels();
  std::vector<std::int16_t> out;
  if (channels <= 2) {
    format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    out.reserve(in.size());
    for (float s : in) out.push_back(pcm16(s));
    return out;
  }
  format = AL_FORMAT_MONO16;
  out.reserve(clip.frames());
  for (std::size_t f = 0; f < clip.frames(); ++f) {
    float sum = 0;
    for (int c = 0; c < channels; ++c)
      sum += in[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
    out.push_back(pcm16(sum / static_cast<float>(channels)));
  }
  return out;
}

class OpenAlBackend : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context)
      : device_(device),
        context_(context),
        canTellDisconnect_(alcIsExtensionPresent(device, "ALC_EXT_disconnect")) {}
  ~OpenAlBackend() override;

  std::string_view name() const override { return "openal"; }
  // Voice handles are cheap; a voice holds an OpenAL source only while it sounds.
  int openVoice() override;
  void closeVoice(int voice) override;
  void startVoice(int voice, const AudioClip& clip, float offsetSeconds, const VoiceParams& params) override;
  void updateVoice(int voice, const VoiceParams& params) override;
  void stopVoice(int voice) override;
  void setListener(const Vec3& position, const Quat& rotation, float gain) override;
  void setPaused(bool paused) override;

 private:
  struct Voice {
    ALuint source = 0;
    ALuint buffer = 0;
    bool ownsBuffer = false;  // a clip without a shared owner gets a buffer of its own
    bool heldByPitch = false;
  };
  struct Buffer {
    std::weak_ptr<const DataAsset> clip;
    ALuint id = 0;
  };

  // False once the device is lost; makes this backend's context current otherwise.
  bool usable();
  Voice* find(int voice);
  ALuint bufferFor(const AudioClip& clip, bool& owned);
  void detach(Voice& v);
  void apply(Voice& v, const VoiceParams& p);
  void dropBuffersOfGoneClips();

  ALCdevice* device_;
  ALCcontext* context_;
  bool canTellDisconnect_;
  bool lost_ = false;
  bool paused_ = false;
  Vec3 listenerPosition_{0};
  Quat listenerRotation_{1, 0, 0, 0};
  std::map<int, Voice> voices_;
  std::map<const AudioClip*, Buffer> buffers_;
  int lastVoice_ = 0;
  int frames_ = 0;
};

OpenAlBackend::~OpenAlBackend() {
  alcMakeContextCurrent(context_);
  for (auto& [id, v] : voices_) {
    detach(v);
    if (v.source) alDeleteSources(1, &v.source);
  }
  for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

bool OpenAlBackend::usable() {
  if (lost_) return false;
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  return true;
}

OpenAlBackend::Voice* OpenAlBackend::find(int voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

int OpenAlBackend::openVoice() {
  voices_[++lastVoice_] = Voice{};
  return lastVoice_;
}

void OpenAlBackend::closeVoice(int voice) {
  Voice* v = find(voice);
  if (!v) return;
  if (usable()) {
    detach(*v);
    if (v->source) alDeleteSources(1, &v->source);
  }
  voices_.erase(voice);
}

ALuint OpenAlBackend::bufferFor(const AudioClip& clip, bool& owned) {
  std::weak_ptr<const DataAsset> owner = clip.weak_from_this();
  auto it = buffers_.find(&clip);
  // The same address may now hold a different clip: the old one's owner is gone.
  if (it != buffers_.end() && !it->second.clip.expired()) {
    owned = false;
    return it->second.id;
  }
  ALenum format = AL_FORMAT_MONO16;
  const std::vector<std::int16_t> pcm = toPcm16(clip, format);
  ALuint id = 0;
  alGetError();
  alGenBuffers(1, &id);
  alBufferData(id, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
               clip.sampleRate());
  if (alGetError() != AL_NO_ERROR) {
    if (id) alDeleteBuffers(1, &id);
    log::warningOnce(
        "openal.buffer",
        fmt::format("sound '{}' cannot be loaded on the sound device; it plays silently", clip.name()));
    return 0;
  }
  owned = owner.expired();
  if (!owned) {
    if (it != buffers_.end()) {
      dropBuffersOfGoneClips();  // frees the stale entry at this address
      buffers_.erase(&clip);
    }
    buffers_[&clip] = Buffer{owner, id};
  }
  return id;
}

void OpenAlBackend::detach(Voice& v) {
  if (v.source) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
  }
  if (v.ownsBuffer && v.buffer) alDeleteBuffers(1, &v.buffer);
  v.buffer = 0;
  v.ownsBuffer = false;
}

void OpenAlBackend::startVoice(int voice, const AudioClip& clip, float offsetSeconds,
                               const VoiceParams& params) {
  Voice* v = find(voice);
  if (!v || !usable() || clip.frames() == 0) return;
  if (!v->source) {
    alGetError();
    alGenSources(1, &v->source);
    if (alGetError() != AL_NO_ERROR) {
      v->source = 0;
      log::warningOnce("openal.sources", "the sound device has no free voice; some sounds play silently");
      return;
    }
    alSourcef(v->source, AL_MAX_GAIN, kMaxSourceGain);
  }
  detach(*v);
  bool owned = false;
  v->buffer = bufferFor(clip, owned);
  v->ownsBuffer = owned;
  if (!v->buffer) return;
  alSourcei(v->source, AL_BUFFER, static_cast<ALint>(v->buffer));
  if (offsetSeconds > 0 && offsetSeconds < clip.length()) alSourcef(v->source, AL_SEC_OFFSET, offsetSeconds);
  v->heldByPitch = false;
  apply(*v, params);
  if (!v->heldByPitch) {
    alSourcePlay(v->source);
    if (paused_) alSourcePause(v->source);
  }
  alGetError();  // an odd offset or parameter must not leak into the next call's check
}

void OpenAlBackend::apply(Voice& v, const VoiceParams& p) {
  const ALuint s = v.source;
  alSourcef(s, AL_GAIN, std::max(0.0f, p.gain));
  alSourcef(s, AL_PITCH, std::max(kMinPitch, p.pitch));
  alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
  if (p.spatialBlend >= 1) {
    alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
    const Vec3 at = toAl(p.position);
    alSource3f(s, AL_POSITION, at.x, at.y, at.z);
  } else {
    // OpenAL has no partial placement: a partly placed sound is pulled towards the listener's
    // head in proportion, heard from its direction but nearer and less panned.
    const Vec3 local = glm::inverse(listenerRotation_) * (p.position - listenerPosition_);
    const Vec3 at = toAl(local * p.spatialBlend);
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, at.x, at.y, at.z);
  }
  const bool hold = !(p.pitch > 0);
  if (hold != v.heldByPitch) {
    v.heldByPitch = hold;
    ALint state = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (hold && state == AL_PLAYING) alSourcePause(s);
    if (!hold && !paused_ && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(s);
  }
}

void OpenAlBackend::updateVoice(int voice, const VoiceParams& params) {
  Voice* v = find(voice);
  if (!v || !v->source || !v->buffer || !usable()) return;
  apply(*v, params);
}

void OpenAlBackend::stopVoice(int voice) {
  Voice* v = find(voice);
  if (!v || !usable()) return;
  detach(*v);
  // A device has a few hundred sources at most; a silent voice gives its one back, so a scene
  // with many sound sources only needs as many as sound at once.
  if (v->source) alDeleteSources(1, &v->source);
  v->source = 0;
}

void OpenAlBackend::setListener(const Vec3& position, const Quat& rotation, float gain) {
  // Called once a frame: the moment to notice a lost device and to free buffers of gone clips.
  if (lost_) return;
  if (canTellDisconnect_) {
    ALCint connected = 1;
    alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
    if (!connected) {
      lost_ = true;
      log::warning("the sound device was lost; the game plays on without sound");
      return;
    }
  }
  if (!usable()) return;
  listenerPosition_ = position;
  listenerRotation_ = rotation;
  const Vec3 at = toAl(position);
  const Vec3 forward = toAl(rotation * kForward);
  const Vec3 up = toAl(rotation * kUp);
  const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
  alListener3f(AL_POSITION, at.x, at.y, at.z);
  alListenerfv(AL_ORIENTATION, orientation);
  alListenerf(AL_GAIN, std::max(0.0f, gain));
  if (++frames_ % 120 == 0) dropBuffersOfGoneClips();
}

void OpenAlBackend::dropBuffersOfGoneClips() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (!it->second.clip.expired()) {
      ++it;
      continue;
    }
    for (auto& [id, v] : voices_)
      if (v.buffer == it->second.id) detach(v);
    alDeleteBuffers(1, &it->second.id);
    it = buffers_.erase(it);
  }
}

void OpenAlBackend::setPaused(bool paused) {
  paused_ = paused;
  if (!usable()) return;
  for (auto& [id, v] : voices_) {
    if (!v.source || !v.buffer) continue;
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(v.source);
    if (!paused && state == AL_PAUSED && !v.heldByPitch) alSourcePlay(v.source);
  }
}

}  // namespace

std::unique_ptr<AudioBackend> openOpenAlBackend(std::string& whyNot) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    whyNot = "no sound device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    whyNot = "the sound device refused a playback context";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace engine
