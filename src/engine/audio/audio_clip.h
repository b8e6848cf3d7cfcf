#pragma once
// Audio clips: PCM sound data (float samples -1..1, interleaved by channel) with a sample rate,
// made in code or read from a WAV file. A clip is a data asset, so content can add synthesised
// clips to the asset store by name and other assets can refer to them.
//
// Immutable once made; shared by sources (shared_ptr) while they play it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

class AudioClip : public DataAsset {
 public:
  // `samples` holds frames × channels values. Returns nullptr (with one logged error) for a rate or
  // channel count of 0 or a sample count that is not a multiple of the channels.
  static std::shared_ptr<AudioClip> fromPcm(std::string name, int sampleRate, int channels,
                                            std::vector<float> samples);
  // Reads 16-bit integer PCM or 32-bit float WAV (mono or multi-channel). Any other or broken
  // file gives nullptr and one logged error naming it. The clip is named after the file's stem.
  static std::shared_ptr<AudioClip> readWav(const std::filesystem::path& path);

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  // Frames (one sample per channel each).
  std::size_t frames() const {
    return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0;
  }
  const std::vector<float>& samples() const { return samples_; }
  // Seconds at pitch 1.
  float length() const {
    return sampleRate_ > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate_) : 0;
  }

 private:
  int sampleRate_ = 0;
  int channels_ = 0;
  std::vector<float> samples_;
};

}  // namespace engine
