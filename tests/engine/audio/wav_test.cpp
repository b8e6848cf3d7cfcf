// Reading WAV files: 16-bit PCM and 32-bit float, extra chunks, and broken files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "support/engine_test.h"

namespace {

using engine::AudioClip;
using Bytes = std::vector<unsigned char>;

// Builds WAV files byte by byte, writes them to the test's data folder and reads them back as
// clips of float samples. The helpers append little-endian values whatever the host's byte order,
// and a test changes single fields of the description to get another format or a broken file. A
// failed read must give null and one error with the file's name.
void put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v & 0xFF));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
// Low half first: 0x12345678 is stored as 78 56 34 12.
void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void putTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(tag[i]));
}

// The fields are written as they stand, with no check that they fit together, so contradictory
// headers can be made.
struct Wav {
  unsigned format = 1, channels = 1, rate = 8000, bits = 16;
  Bytes data;
  Bytes extraChunk;  // an odd-sized "LIST" chunk before the data when not empty
  // Added to the written size only, not to the data: 2 bytes of data with a lie of 100 claim to be
  // 102.
  long dataSizeLie = 0;

  Bytes bytes() const {
    Bytes b;
    putTag(b, "RIFF");
    put32(b, 0);  // readers must not depend on the RIFF size
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, format);
    put16(b, channels);
    put32(b, rate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 22050 gives 88200 and 4.
    put32(b, rate * channels * bits / 8);
    put16(b, channels * bits / 8);
    put16(b, bits);
    if (!extraChunk.empty()) {
      putTag(b, "LIST");
      put32(b, static_cast<std::uint32_t>(extraChunk.size()));
      b.insert(b.end(), extraChunk.begin(), extraChunk.end());
      // RIFF chunks start at even offsets, and the pad byte is not counted in the chunk's size. A
      // reader that skips only the 3 stated bytes would look for the next tag one byte too early.
      if (extraChunk.size() % 2) b.push_back(0);
    }
    putTag(b, "data");
    put32(b, static_cast<std::uint32_t>(static_cast<long>(data.size()) + dataSizeLie));
    b.insert(b.end(), data.begin(), data.end());
    return b;
  }
};

class WavTest : public testsupport::EngineTest {
 protected:
  std::filesystem::path write(const std::string& name, const Bytes& bytes) {
    auto path = dataDir() / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

TEST_F(WavTest, Reads16BitStereoPcm) {
  Wav w;
  w.channels = 2;
  w.rate = 22050;
  // The mask keeps the low 16 bits of the two's complement form, so -32768 becomes 0x8000. Six
  // values make three stereo frames.
  for (int v : {0, 16384, -32768, 32767, -16384, 8192}) put16(w.data, static_cast<unsigned>(v) & 0xFFFF);
  auto clip = AudioClip::readWav(write("shot.wav", w.bytes()));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "shot");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->sampleRate(), 22050);
  EXPECT_EQ(clip->frames(), 3u);
  EXPECT_NEAR(clip->length(), 3.0f / 22050, 1e-9);
  // Samples are divided by 32768, so -32768 gives exactly -1 and 32767 stays just below 1. These
  // floats are exact, which allows comparing with ==.
  const std::vector<float> expected{0, 0.5f, -1, 32767 / 32768.0f, -0.5f, 0.25f};
  EXPECT_EQ(clip->samples(), expected);
}

TEST_F(WavTest, Reads32BitFloatPastAnOddSizedChunk) {
  Wav w;
  w.format = 3;
  w.bits = 32;
  w.extraChunk = {'a', 'b', 'c'};
  for (float f : {0.25f, -0.75f, 1.0f}) {
    std::uint32_t u;
    // Copies the float's bit pattern; a cast would convert the value instead.
    std::memcpy(&u, &f, 4);
    put32(w.data, u);
  }
  auto clip = AudioClip::readWav(write("call.wav", w.bytes()));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), (std::vector<float>{0.25f, -0.75f, 1.0f}));
  EXPECT_EQ(clip->channels(), 1);
}

TEST_F(WavTest, BrokenFilesGiveNullAndOneErrorNamingThem) {
  Wav eightBit;
  eightBit.bits = 8;
  eightBit.data = {1, 2, 3, 4};
  Wav truncated;
  put16(truncated.data, 5);
  truncated.dataSizeLie = 100;
  Wav noChannels;
  noChannels.channels = 0;
  put16(noChannels.data, 5);
  struct Case {
    std::string file;
    Bytes bytes;
    bool create;
  };
  const std::vector<Case> cases{{"missing.wav", {}, false},
                                {"text.wav", {'h', 'e', 'l', 'l', 'o'}, true},
                                {"empty.wav", {}, true},
                                {"eight.wav", eightBit.bytes(), true},
                                {"truncated.wav", truncated.bytes(), true},
                                {"nochannels.wav", noChannels.bytes(), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case must log its own single error, so those of the case before are dropped.
    logs().clear();
    const auto path = c.create ? write(c.file, c.bytes) : dataDir() / c.file;
    EXPECT_EQ(AudioClip::readWav(path), nullptr);
    EXPECT_EQ(logs().count(engine::log::Level::Error), 1);
    EXPECT_EQ(logs().count(engine::log::Level::Error, c.file), 1);
  }
}

TEST_F(WavTest, PcmFromCodeChecksItsLayout) {
  auto clip = AudioClip::fromPcm("tone", 100, 2, std::vector<float>(50, 0.1f));
  ASSERT_TRUE(clip);
  // 50 samples in 2 channels are 25 frames, at 100 per second 0.25 s.
  EXPECT_NEAR(clip->length(), 0.25f, 1e-6);
  // Three samples cannot fill whole stereo frames. In the next check it is the rate of 0 that is
  // refused, not the empty sample list.
  EXPECT_EQ(AudioClip::fromPcm("odd", 100, 2, std::vector<float>(3, 0)), nullptr);
  EXPECT_EQ(AudioClip::fromPcm("norate", 0, 1, {}), nullptr);
  EXPECT_EQ(logs().count(engine::log::Level::Error), 2);
}

}  // namespace
