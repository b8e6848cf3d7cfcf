/*
 * Builds clips from raw samples or from WAV bytes. Reading a file loads it whole, walks its
 * chunks, converts the samples to floats and hands them to fromPcm, so both routes pass the same
 * layout check. Decoding failures travel back as a reason string, which readWav logs once with the
 * path.
 */
#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Assembles little-endian values byte by byte, so neither the host's byte order nor the pointer's
// alignment matters.
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const unsigned char* p) {
  // Widened before shifting: a top byte of 128 or more shifted by 24 would not fit a signed int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct WavFormat {
  std::uint16_t format = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
};

// Decodes the whole file; returns a reason on failure.
std::optional<std::string> decodeWav(const std::vector<unsigned char>& bytes, WavFormat& fmtOut,
                                     std::vector<float>& out) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return "not a RIFF/WAVE file";
  bool haveFormat = false;
  const unsigned char* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t pos = 12;
  // Fewer than 8 bytes left cannot hold a chunk header, so such a tail is ignored.
  while (pos + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + pos;
    const std::size_t size = u32(chunk + 4);
    const std::size_t body = pos + 8;
    // The loop condition guarantees body <= bytes.size(), so the subtraction cannot wrap; every
    // later read inside the chunk relies on this check.
    if (size > bytes.size() - body) return "a chunk runs past the end of the file";
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) return "format chunk too short";
      const unsigned char* f = chunk + 8;
      fmtOut.format = u16(f);
      fmtOut.channels = u16(f + 2);
      fmtOut.rate = static_cast<int>(u32(f + 4));
      fmtOut.bits = u16(f + 14);
      // The extensible tag only says that the real format code sits further on, at bytes 24 and 25
      // of the body, hence the minimum of 26.
      if (fmtOut.format == kFormatExtensible) {
        if (size < 26) return "extensible format chunk too short";
        fmtOut.format = u16(f + 24);  // the first two bytes of the sub-format GUID
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Only remembered here; decoding waits for the end of the walk, so the format chunk may also
      // follow the data.
      data = chunk + 8;
      dataSize = size;
    }
    // A 5-byte body at 20 puts the next chunk at 20 + 5 + 1 = 26. A missing final pad byte just
    // ends the loop.
    pos = body + size + (size & 1);  // chunks are padded to an even size
  }
  if (!haveFormat) return "no format chunk";
  if (!data) return "no data chunk";
  // The channel count is a divisor below. A rate too large for int has turned negative and is
  // rejected here too.
  if (fmtOut.channels <= 0 || fmtOut.rate <= 0) return "zero channels or sample rate";
  // Dividing by 32768 maps -32768 to -1, 16384 to 0.5 and 32767 to just under 1. An odd last byte
  // is dropped.
  if (fmtOut.format == kFormatPcm && fmtOut.bits == 16) {
    out.resize(dataSize / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<float>(static_cast<std::int16_t>(u16(data + 2 * i))) / 32768.0f;
  } else if (fmtOut.format == kFormatFloat && fmtOut.bits == 32) {
    out.resize(dataSize / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const std::uint32_t bits = u32(data + 4 * i);
      // Copies the bit pattern unchanged; a cast would convert the integer's value instead.
      std::memcpy(&out[i], &bits, 4);
    }
  } else {
    return fmt::format("unsupported sample format {} with {} bits", fmtOut.format, fmtOut.bits);
  }
  // Cuts an incomplete last frame, so 7 stereo samples become 6 and fromPcm's multiple-of-channels
  // check holds.
  out.resize(out.size() - out.size() % static_cast<std::size_t>(fmtOut.channels));
  return std::nullopt;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromPcm(std::string name, int sampleRate, int channels,
                                              std::vector<float> samples) {
  // The channel test comes before the modulo, which would otherwise divide by zero. An empty
  // sample list passes and gives a clip of length 0.
  if (sampleRate <= 0 || channels <= 0 || samples.size() % static_cast<std::size_t>(channels) != 0) {
    log::error("audio clip '{}': bad PCM layout (rate {}, {} channels, {} samples)", name, sampleRate,
               channels, samples.size());
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->setName(std::move(name));
  clip->sampleRate_ = sampleRate;
  clip->channels_ = channels;
  clip->samples_ = std::move(samples);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::readWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::error("cannot read audio file '{}': cannot open it", path.string());
    return nullptr;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WavFormat format;
  std::vector<float> samples;
  if (auto reason = decodeWav(bytes, format, samples)) {
    log::error("cannot read audio file '{}': {}", path.string(), *reason);
    return nullptr;
  }
  return fromPcm(path.stem().string(), format.rate, format.channels, std::move(samples));
}

}  // namespace engine
