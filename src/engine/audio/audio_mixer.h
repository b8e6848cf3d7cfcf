#pragma once
// The audio mixer: a data asset of named groups ("Master", "Music", "Sfx", ...) in a tree, and
// exposed volume parameters in decibels, each bound to the group whose volume it sets.
//
// Decibels are clamped to [-80, 20]; -80 dB and below is silence. A group's gain is the product of
// the gains of its own parameter and its ancestors'. Content names the mixer and, in its JSON form,
// replaces the default groups and parameters ("groups": [{"name", "parent", "parameter"}],
// "parameters": [{"name", "db"}]). Unknown names are ignored with one warning per name.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

struct AudioMixerGroup {
  std::string name;
  std::string parent;     // empty for the root group
  std::string parameter;  // the exposed parameter driving this group's volume (may be empty)
  void fields(Fields& f) {
    f("name", name);
    f("parent", parent);
    f("parameter", parameter);
  }
};

struct AudioMixerParameter {
  std::string name;
  float db = 0;
  void fields(Fields& f) {
    f("name", name);
    f("db", db);
  }
};

class AudioMixer : public DataAsset {
 public:
  static constexpr float kMinDb = -80;
  static constexpr float kMaxDb = 20;

  // Starts with "Master", "Music" (parameter "MusicVolume") and "Sfx" ("SfxVolume") under it, and
  // "MasterVolume" on Master, all at 0 dB.
  AudioMixer();

  void fields(Fields& f) override {
    f("groups", groups);
    f("parameters", parameters);
  }

  // False (and nothing changes) for an unknown parameter.
  bool setFloat(std::string_view name, float db);
  bool getFloat(std::string_view name, float& db) const;
  bool hasParameter(std::string_view name) const;

  const AudioMixerGroup* findGroup(std::string_view name) const;
  // 1 for an unknown group (warned once); chains longer than the group count stop (a cycle).
  float groupGain(std::string_view group) const;

  // 10^(db/20); 0 at or below -80 dB.
  static float dbToGain(float db);

  std::vector<AudioMixerGroup> groups;
  std::vector<AudioMixerParameter> parameters;

 private:
  const AudioMixerParameter* findParameter(std::string_view name) const;
};

}  // namespace engine
