/*
 * Drives the sources that play and the device behind them once per frame. A source enters the
 * playing list through track, and endFrame places the listener, advances the listed sources and
 * drops the finished ones. Lists hold weak pointers, so the service never keeps a source or
 * listener alive.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"

namespace engine {

Audio::Audio(Engine& engine) : engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {}

Audio::~Audio() = default;

// NaN is handled first because clamp would pass it through.
void Audio::setListenerVolume(float v) { listenerVolume_ = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f); }

void Audio::setPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  backend_->setPaused(paused);
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
  // Null is ignored, so backend_ stays valid from the constructor on.
  if (backend) backend_ = std::move(backend);
}

bool Audio::openDevice() {
  std::string whyNot;
  auto device = openOpenAlBackend(whyNot);
  if (!device) {
    log::warning("{}; the game plays on without sound", whyNot);
    return false;
  }
  setBackend(std::move(device));
  // The new device has not heard of an earlier pause, and setPaused would return early on an
  // unchanged flag, so the state goes to it directly.
  backend_->setPaused(paused_);
  return true;
}

float Audio::sourceGain(const AudioSource& source) const {
  if (source.mute()) return 0;
  float gain = source.volume();
  if (const AudioMixer* mixer = source.outputMixer().get(); mixer && !source.outputGroup().empty())
    gain *= mixer->groupGain(source.outputGroup());
  return gain;
}

// With source volume 0.5, group gain 0.5 and listener volume 0.8 this gives 0.25 * 0.8 = 0.2.
float Audio::effectiveGain(const AudioSource& source) const { return sourceGain(source) * listenerVolume_; }

AudioSource* Audio::playClipAtPoint(const Ref<AudioClip>& clip, const Vec3& position, float volume) {
  if (!clip) return nullptr;
  SceneObject& o = engine_.createObject("One shot audio");
  o.transform().setPosition(position);
  auto& source = o.addComponent<AudioSource>();
  source.setPlayOnAwake(false);
  source.setClip(clip);
  source.setVolume(volume);
  source.setSpatialBlend(1);
  // Makes endFrame destroy the whole object once the source no longer plays.
  source.setDestroyWhenDone(true);
  source.play();
  return &source;
}

void Audio::track(AudioSource& source) {
  // A source listed twice would advance twice per frame.
  for (auto& w : playing_)
    if (w.lock().get() == &source) return;
  playing_.push_back(source.weakSelf());
}

int Audio::playingSources() const {
  int n = 0;
  for (auto& w : playing_)
    if (auto c = w.lock(); c && static_cast<AudioSource&>(*c).isPlaying()) ++n;
  return n;
}

void Audio::addListener(AudioListener& listener) { listeners_.push_back(listener.weakSelf()); }

void Audio::removeListener(AudioListener& listener) {
  std::erase_if(listeners_, [&](const std::weak_ptr<Component>& w) {
    auto c = w.lock();
    return !c || c.get() == &listener;
  });
}

// The first active listener in order of registration wins; with none, the listener sits unrotated
// at the origin.
void Audio::updateListener() {
  for (auto& w : listeners_)
    if (auto c = w.lock(); c && c->activeAndEnabled()) {
      backend_->setListener(c->transform().position(), c->transform().rotation(), listenerVolume_);
      return;
    }
  backend_->setListener(Vec3(0), Quat(1, 0, 0, 0), listenerVolume_);
}

void Audio::endFrame() {
  updateListener();
  // The listener is still updated while paused, but sources neither advance nor leave the list.
  if (paused_) return;
  const float dt = engine_.time().delta();
  // Copy: a source may be destroyed (or start others) while we walk the list.
  const auto sources = playing_;
  for (auto& w : sources) {
    auto c = w.lock();
    if (!c || c->destroyed()) continue;
    auto& source = static_cast<AudioSource&>(*c);
    source.advance(*this, dt);
    if (!source.isPlaying() && source.destroyWhenDone()) engine_.destroy(source.object());
  }
  // Prunes the live list, not the copy, so a source started during the walk stays and first
  // advances next frame.
  std::erase_if(playing_, [](const std::weak_ptr<Component>& w) {
    auto c = w.lock();
    return !c || c->destroyed() || !static_cast<AudioSource&>(*c).isPlaying();
  });
}

void registerAudioAssets() { AssetStore::registerClass<AudioMixer>(); }

}  // namespace engine
