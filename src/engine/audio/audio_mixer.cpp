/*
 * Turns decibel parameters into linear gains for a tree of named groups. Groups refer to their
 * parent and their parameter by name, and groupGain looks both up on each call, so a setFloat
 * takes effect at the next query.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

AudioMixer::AudioMixer() {
  groups = {
      {"Master", "", "MasterVolume"}, {"Music", "Master", "MusicVolume"}, {"Sfx", "Master", "SfxVolume"}};
  // 0 dB is a gain of 1, so a fresh mixer changes nothing.
  parameters = {{"MasterVolume", 0}, {"MusicVolume", 0}, {"SfxVolume", 0}};
}

float AudioMixer::dbToGain(float db) {
  if (!(db > kMinDb)) return 0;  // NaN counts as silence too
  // For example, -20 dB gives 10^-1 = 0.1.
  return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

const AudioMixerParameter* AudioMixer::findParameter(std::string_view name) const {
  for (const auto& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

bool AudioMixer::hasParameter(std::string_view name) const { return findParameter(name) != nullptr; }

bool AudioMixer::setFloat(std::string_view name, float db) {
  // The cast is sound because this method is non-const, so the parameter found belongs to a
  // mutable object.
  auto* p = const_cast<AudioMixerParameter*>(findParameter(name));
  if (!p) {
    log::warningOnce(fmt::format("mixer-param:{}", name),
                     fmt::format("audio mixer '{}' has no exposed parameter '{}'", this->name(), name));
    return false;
  }
  p->db = std::isnan(db) ? kMinDb : std::clamp(db, kMinDb, kMaxDb);
  return true;
}

bool AudioMixer::getFloat(std::string_view name, float& db) const {
  const auto* p = findParameter(name);
  if (!p) {
    log::warningOnce(fmt::format("mixer-param:{}", name),
                     fmt::format("audio mixer '{}' has no exposed parameter '{}'", this->name(), name));
    return false;
  }
  db = p->db;
  return true;
}

const AudioMixerGroup* AudioMixer::findGroup(std::string_view name) const {
  for (const auto& g : groups)
    if (g.name == name) return &g;
  return nullptr;
}

float AudioMixer::groupGain(std::string_view group) const {
  const AudioMixerGroup* g = findGroup(group);
  if (!g) {
    log::warningOnce(fmt::format("mixer-group:{}", group),
                     fmt::format("audio mixer '{}' has no group '{}'", name(), group));
    // An unknown group leaves the source at its own volume instead of silencing it.
    return 1;
  }
  float gain = 1;
  // Multiplies gains up the parent chain: Music and Master both at -20 dB give 0.1 * 0.1 = 0.01.
  // The depth limit ends the walk if parents form a cycle, and an unknown parent ends it early.
  for (std::size_t depth = 0; g && depth < groups.size(); ++depth) {
    if (!g->parameter.empty()) {
      if (const auto* p = findParameter(g->parameter)) gain *= dbToGain(p->db);
    }
    g = g->parent.empty() ? nullptr : findGroup(g->parent);
  }
  return gain;
}

}  // namespace engine
