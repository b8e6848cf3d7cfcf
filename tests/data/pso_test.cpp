// The ".pso" stream: exact bytes for known texts, the reader's refusals of broken or hostile
// streams, the file helpers, and PersistableSO writing and restoring its assets.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/PersistableSO.h"
#include "data/SO_Float.h"
#include "data/SO_Int.h"
#include "data/SO_String.h"
#include "data/pso.h"
#include "support/engine_test.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns a shared pointer to any kind of asset into the one Ref type, so that assets of different
// classes fit in the same braced list.
engine::Ref<engine::DataAsset> asset(const std::shared_ptr<engine::DataAsset>& a) { return a; }

// Header record (root id 1, header id -1, version 1.0) and the string record's head (object id 1).
const Bytes kHead = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00,
                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00};

// Joins the pieces in order. A whole stream is the 22 bytes of kHead, the length prefix, the text
// and the end byte 0x0B.
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Copies bytes, not letters: a non-ASCII letter in UTF-8 gives two or more.
Bytes textBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, not an error. A link is followed, so this
// shows what its target holds.
std::string contents(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The names in a folder, sorted.
std::vector<std::string> entries(const std::filesystem::path& folder) {
  // A directory iterator promises no order, so the names are sorted before they are compared with
  // a fixed list. Links are listed under their own names.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The prefix is the text's length in bytes, seven bits at a time with the lowest first; the high
// bit marks that another byte follows. For 300 the low seven bits are 44, written as 0xAC with the
// high bit set, and the remaining 300 >> 7 = 2 gives 0x02.
struct KnownStream {
  const char* label;
  std::string text;
  Bytes lengthPrefix;
};

TEST(PsoStream, WritesAndReadsKnownStreamsByteForByte) {
  // The lengths sit on the edges where the prefix grows: 127 is the last to fit one byte and 16384
  // = 128 * 128 is the first to need three. In the JSON case 0x0B is the length 11, the same value
  // as the end byte. The last text is split after \x9F because a hex escape swallows every hex
  // digit that follows, and "e" is one.
  const std::vector<KnownStream> cases = {
      {"empty", "", {0x00}},
      {"json", R"({"Value":3})", {0x0B}},
      {"127 bytes, the largest one-byte prefix", std::string(127, 'x'), {0x7F}},
      {"128 bytes, two-byte prefix", std::string(128, 'y'), {0x80, 0x01}},
      {"300 bytes", std::string(300, 'z'), {0xAC, 0x02}},
      {"16384 bytes, three-byte prefix", std::string(16384, 'w'), {0x80, 0x80, 0x01}},
      // "Größe – Élan": ö, ß, É take two bytes, the dash three: 17 bytes for 12 letters.
      {"non-ASCII letters",
       "Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x80\x93 \xC3\x89lan",
       {0x11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Writer and reader are each held to these hand-built bytes, so a mistake they shared could
    // not cancel out.
    Bytes expected = cat({kHead, c.lengthPrefix, textBytes(c.text), {0x0B}});
    EXPECT_EQ(data::pso::write(c.text), expected);
    auto r = data::pso::read(expected);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.text, c.text);
  }
}

// 0x82 gives 2 from its low seven bits and announces another byte; 0x00 then adds nothing.
TEST(PsoStream, AcceptsALengthPrefixWithRedundantBytes) {
  // Two bytes where one would do still say 2; the reader follows the encoding, not its shortest form.
  auto r = data::pso::read(cat({kHead, {0x82, 0x00}, textBytes("{}"), {0x0B}}));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.text, "{}");
}

// A broken stream and why the reader must turn it down.
struct Hostile {
  const char* label;
  Bytes bytes;
  const char* reason;  // a part of the refusal's text
};

TEST(PsoStream, RefusesEveryStreamThatIsNotOneString) {
  // The first 17 bytes are the header record alone, so a case can put a different record where the
  // string should start.
  const Bytes header(kHead.begin(), kHead.begin() + 17);
  // Most cases change one thing in a valid stream. FF FF FF FF 07 is 28 one bits plus 7 << 28, or
  // 2^31 - 1, the largest length allowed; a last byte of 08 makes it 2^31. After kHead and the
  // prefix, "{}" and 0x0B leave three bytes: a length of 4 runs past them, while 3 takes the end
  // byte into the text and leaves none to find. In the last case the length keeps 0xC3 but cuts
  // off its second byte 0xA9.
  const std::vector<Hostile> cases = {
      {"empty file", {}, "empty"},
      {"wrong first record", cat({{0x01}, Bytes(kHead.begin() + 1, kHead.end()), {0x00, 0x0B}}),
       "serialization header"},
      {"header cut short", Bytes(kHead.begin(), kHead.begin() + 9), "cut short"},
      {"version 2.0",
       cat({{0x00, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0},
            Bytes(kHead.begin() + 17, kHead.end()),
            {0x00, 0x0B}}),
       "version 2.0"},
      {"root id 0", cat({{0x00, 0, 0, 0, 0}, Bytes(kHead.begin() + 5, kHead.end()), {0x00, 0x0B}}),
       "no root"},
      {"nothing after the header", header, "ends after"},
      {"root record is a class, not a string", cat({header, {0x05, 0x01, 0, 0, 0, 0x00, 0x0B}}),
       "not a string"},
      {"message end in place of the string", cat({header, {0x0B}}), "not a string"},
      {"string is not the root object", cat({header, {0x06, 0x02, 0, 0, 0, 0x00, 0x0B}}), "not the root"},
      {"string record cut short", cat({header, {0x06, 0x01, 0x00}}), "cut short"},
      {"length prefix cut short", cat({kHead, {0x80}}), "cut short"},
      {"huge length prefix, 2^31 - 1", cat({kHead, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}, textBytes("{}"), {0x0B}}),
       "runs past the end"},
      {"length prefix past 31 bits", cat({kHead, {0xFF, 0xFF, 0xFF, 0xFF, 0x08}, {0x0B}}), "31 bits"},
      {"length prefix of six bytes", cat({kHead, {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, {0x0B}}), "31 bits"},
      {"length past the end", cat({kHead, {0x04}, textBytes("{}"), {0x0B}}), "runs past the end"},
      {"length eats the end record", cat({kHead, {0x03}, textBytes("{}"), {0x0B}}), "message-end"},
      {"end record missing", cat({kHead, {0x02}, textBytes("{}")}), "message-end"},
      {"wrong end record", cat({kHead, {0x02}, textBytes("{}"), {0x0C}}), "message-end"},
      {"trailing bytes", cat({kHead, {0x02}, textBytes("{}"), {0x0B, 0x00}}), "follow"},
      {"a second string after the first", cat({kHead, {0x02}, textBytes("{}"), kHead, {0x00, 0x0B}}),
       "message-end"},
      {"invalid UTF-8: bad continuation", cat({kHead, {0x02, 0xC3, 0x28, 0x0B}}), "UTF-8"},
      {"invalid UTF-8: lone continuation", cat({kHead, {0x01, 0x80, 0x0B}}), "UTF-8"},
      {"invalid UTF-8: overlong slash", cat({kHead, {0x02, 0xC0, 0xAF, 0x0B}}), "UTF-8"},
      {"invalid UTF-8: overlong three-byte", cat({kHead, {0x03, 0xE0, 0x80, 0xAF, 0x0B}}), "UTF-8"},
      {"invalid UTF-8: surrogate", cat({kHead, {0x03, 0xED, 0xA0, 0x80, 0x0B}}), "UTF-8"},
      {"invalid UTF-8: past U+10FFFF", cat({kHead, {0x04, 0xF4, 0x90, 0x80, 0x80, 0x0B}}), "UTF-8"},
      {"invalid UTF-8: sequence cut by the length", cat({kHead, {0x01, 0xC3, 0xA9, 0x0B}}), "UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto r = data::pso::read(c.bytes);
    EXPECT_FALSE(r.ok);
    // A refusal hands back no partial text.
    EXPECT_TRUE(r.text.empty());
    // Matching the reason shows that the intended check refused the stream and not an earlier one.
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  }
}

TEST(PsoStream, RefusesEveryTruncationOfAValidStream) {
  // The text has two-byte letters, so some of the cuts fall inside a letter.
  Bytes full = data::pso::write("{\"Value\":\"\xC3\xA9t\xC3\xA9\"}");
  for (std::size_t n = 0; n < full.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(data::pso::read(std::span(full.data(), n)).ok);
  }
  // The uncut stream is read, so the refusals above come from the cut alone.
  EXPECT_TRUE(data::pso::read(full).ok);
}

TEST(PsoFile, WritesReplacesAndReadsFiles) {
  testsupport::TempFolder dir;
  std::string path = (dir.path() / "Options_0.pso").string();
  std::string error;
  // The longer text goes first: if the second write did not replace the whole file, its tail would
  // still be there.
  ASSERT_TRUE(data::pso::writeFile(path, "first, longer text", &error)) << error;
  ASSERT_TRUE(data::pso::writeFile(path, "{}", &error)) << error;
  std::ifstream f(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as the declaration of a function.
  Bytes onDisk((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(onDisk, data::pso::write("{}"));
  EXPECT_EQ(data::pso::readFile(path).text, "{}");
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"Options_0.pso"});  // no temporary left

  auto missing = data::pso::readFile((dir.path() / "absent.pso").string());
  EXPECT_FALSE(missing.ok);
  EXPECT_FALSE(missing.error.empty());
  // A folder is refused through the result, like an absent file.
  auto folder = data::pso::readFile(dir.path().string());
  EXPECT_FALSE(folder.ok);
  // writeFile does not create the folders on the way to its target; it fails and fills in the
  // error.
  EXPECT_FALSE(data::pso::writeFile((dir.path() / "no" / "such" / "x.pso").string(), "{}", &error));
  EXPECT_FALSE(error.empty());
}

TEST(PsoFile, WritingNeverFollowsALinkPlantedInTheFolder) {
  testsupport::TempFolder dir, outside;
  const auto victim = outside.path() / "victim";
  std::ofstream(victim) << "precious";
  const std::string path = (dir.path() / "Options_0.pso").string();
  // The old temporary's fixed name, and the file itself, both pointing out of the folder.
  std::filesystem::create_symlink(victim, path + ".tmp");
  // The first argument is the target and the second the link, so opening either link for writing
  // would overwrite the victim.
  std::filesystem::create_symlink(victim, path);
  std::string error;
  ASSERT_TRUE(data::pso::writeFile(path, "{}", &error)) << error;
  EXPECT_EQ(contents(victim), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(path)) << "the link is replaced, not written through";
  EXPECT_EQ(data::pso::readFile(path).text, "{}");
  // The ".tmp" link is still listed: the writer neither used that name nor removed it.
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"Options_0.pso", "Options_0.pso.tmp"}));
}

TEST(PsoFile, TheReaderRefusesHugeFilesAndNonFilesFromTheirHead) {
  testsupport::TempFolder dir;
  const auto at = [&](const char* name) { return dir.path() / name; };
  // A valid stream of exactly the limit is read; one byte more is refused for its size.
  Bytes atLimit = data::pso::write(std::string(data::pso::kMaxFileBytes - 27, 'x'));
  // The 27 bytes around the text are the 22 of kHead, a four-byte length prefix, which any length
  // from 2^21 to 2^28 - 1 takes, and the end byte.
  ASSERT_EQ(atLimit.size(), data::pso::kMaxFileBytes);
  writeBytes(at("limit.pso"), atLimit);
  auto limit = data::pso::readFile(at("limit.pso").string());
  EXPECT_TRUE(limit.ok) << limit.error;
  EXPECT_EQ(limit.text.size(), data::pso::kMaxFileBytes - 27);
  atLimit.push_back(0);
  writeBytes(at("over.pso"), atLimit);
  // Gives the large buffer back before the remaining cases.
  atLimit = {};

  // Sparse 64 GiB files: the reader must look at the head before the size, and allocate neither.
  writeBytes(at("sparse-valid-head.pso"), cat({kHead, {0x7F}, textBytes("{}")}));
  std::filesystem::resize_file(at("sparse-valid-head.pso"), 64ull << 30);
  writeBytes(at("sparse-zeros.pso"), {});
  std::filesystem::resize_file(at("sparse-zeros.pso"), 64ull << 30);
  ASSERT_EQ(mkfifo(at("pipe.pso").c_str(), 0600), 0);  // opening it must not wait for a writer

  // The expected reasons show the order of the checks. The file of zeros passes the first byte,
  // since a header record starts with 0x00, and then fails on its version before its size or its
  // root id is mentioned. The file with a valid head gets as far as the size.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"over.pso", "more than the 64 MiB"},
      {"sparse-valid-head.pso", "more than the 64 MiB"},
      {"sparse-zeros.pso", "version 0.0"},
      {"pipe.pso", "not a regular file"},
  };
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    auto r = data::pso::readFile(at(name).string());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(reason), std::string::npos) << r.error;
  }
}

// --- PersistableSO ---

class PersistableSOTest : public testsupport::EngineTest {
 protected:
  // Two assets of different types, so that a mix-up of the indexes would show. Their names play no
  // part in the file names, which come from the persister's name and the place in the list.
  void SetUp() override {
    EngineTest::SetUp();
    volume = std::make_shared<VelmorScripts::SO_Float>();
    volume->setName("MusicVolume");
    quality = std::make_shared<VelmorScripts::SO_Int>();
    quality->setName("Quality");
  }

  // An active persister named `name` over (volume, quality); its first enable happens here.
  PersistableSO& makePersister(const std::string& name) {
    PersistableSO* p = nullptr;
    // The name and the list must be set inside build: the first enable, which reads the files, has
    // happened by the time it returns. Files to be restored therefore have to be on disk before
    // makePersister is called.
    eng().build([&] {
      auto& o = eng().createObject("Persister");
      p = &o.addComponent<PersistableSO>();
      p->persisterName = name;
      p->objectsToPersist = {asset(volume), asset(quality)};
    });
    return *p;
  }
  std::filesystem::path file(const std::string& name) const { return dataDir() / name; }

  std::shared_ptr<VelmorScripts::SO_Float> volume;
  std::shared_ptr<VelmorScripts::SO_Int> quality;
};

TEST_F(PersistableSOTest, WritesOneFilePerAssetWhenDisabledAndRestoresWhenEnabled) {
  auto& p = makePersister("Options");
  volume->Value = -20;
  quality->Value = 3;
  // Disabling is what saves; enabling again below is what loads.
  p.setEnabled(false);
  ASSERT_TRUE(std::filesystem::exists(file("Options_0.pso")));
  ASSERT_TRUE(std::filesystem::exists(file("Options_1.pso")));
  EXPECT_FALSE(std::filesystem::exists(file("Options_2.pso")));
  auto first = data::pso::readFile(file("Options_0.pso").string());
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.text, volume->toJson());

  // Other values are put in first, so that -20 and 3 can only have come from the files.
  volume->Value = 0;
  quality->Value = 1;
  p.setEnabled(true);
  EXPECT_FLOAT_EQ(volume->Value, -20);
  EXPECT_EQ(quality->Value, 3);
}

TEST_F(PersistableSOTest, FieldsMissingFromTheFileKeepTheirValues) {
  std::string error;
  ASSERT_TRUE(data::pso::writeFile(file("Partial_0.pso").string(), R"({"Value":-35})", &error));
  // The file holds Value alone. The lower limit set here and the default upper limit of 90 must
  // both survive the load.
  volume->ValueRange.LowerLimit = -80;
  makePersister("Partial");
  EXPECT_FLOAT_EQ(volume->Value, -35);
  EXPECT_FLOAT_EQ(volume->ValueRange.LowerLimit, -80);
  EXPECT_FLOAT_EQ(volume->ValueRange.UpperLimit, 90);
  EXPECT_EQ(quality->Value, 1);  // no file for index 1: unchanged, nothing logged
  EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
}

// An absent file and a broken one are treated differently: this one is passed over, while a broken
// one ends the load.
TEST_F(PersistableSOTest, AMissingFileIsSkippedAndTheNextIndexStillLoads) {
  std::string error;
  ASSERT_TRUE(data::pso::writeFile(file("Gap_1.pso").string(), R"({"Value":4})", &error));
  makePersister("Gap");
  EXPECT_FLOAT_EQ(volume->Value, 1);
  EXPECT_EQ(quality->Value, 4);
}

TEST_F(PersistableSOTest, AFileThatIsNotOneStringStopsTheLoadAtItsIndex) {
  struct Case {
    const char* label;
    Bytes first;
  };
  // The first two fail as streams. The third is a valid stream, so it gets through the reader and
  // fails only when its text turns out to be an array.
  const std::vector<Case> cases = {
      {"plain JSON text", textBytes(R"({"Value":-10})")},
      {"a truncated stream", Bytes(kHead.begin(), kHead.begin() + 12)},
      {"a string that is not a JSON object", data::pso::write("[1,2]")},
  };
  // Gives each round its own file names, so no round finds the files of another.
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::string name = "Broken" + std::to_string(round++);
    {
      // The inner block closes the stream, so the bytes are on disk before the persister reads
      // them.
      std::ofstream f(file(name + "_0.pso"), std::ios::binary);
      f.write(reinterpret_cast<const char*>(c.first.data()), static_cast<std::streamsize>(c.first.size()));
    }
    std::string error;
    // A good file at the next index: quality would become 9 if the load went on past the broken
    // one.
    ASSERT_TRUE(data::pso::writeFile(file(name + "_1.pso").string(), R"({"Value":9})", &error));
    volume->Value = 1;
    quality->Value = 1;
    logs().clear();
    auto& p = makePersister(name);
    EXPECT_FLOAT_EQ(volume->Value, 1);
    EXPECT_EQ(quality->Value, 1) << "the load must stop at the broken index";
    EXPECT_TRUE(logs().contains(name + "_0.pso"));
    EXPECT_GE(logs().count(engine::log::Level::Error), 1);

    // Saving repairs the broken file but keeps the one that was never loaded as it is on disk.
    p.setEnabled(false);
    EXPECT_EQ(data::pso::readFile(file(name + "_0.pso").string()).text, volume->toJson());
    // Quality is 1 in memory, and writing it out would destroy a saved 9 that was never read.
    EXPECT_EQ(data::pso::readFile(file(name + "_1.pso").string()).text, R"({"Value":9})");
  }
}

TEST_F(PersistableSOTest, LinksOutOfTheDataFolderAreNeitherReadNorWritten) {
  testsupport::TempFolder outside;
  std::string error;
  ASSERT_TRUE(data::pso::writeFile((outside.path() / "saved.pso").string(), R"({"Value":-50})", &error));
  // Kept to compare with at the end, byte for byte.
  const std::string saved = contents(outside.path() / "saved.pso");
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"Saved", "saved.pso"},      // a link to a saved file outside
      {"Nowhere", "planted.pso"},  // a link that leads to nothing yet, outside
  };
  for (const auto& [name, target] : cases) {
    SCOPED_TRACE(name);
    // The second target does not exist, so this link dangles. Writing through it would create the
    // file outside the folder.
    std::filesystem::create_symlink(outside.path() / target, file(std::string(name) + "_0.pso"));
    logs().clear();
    auto& p = makePersister(name);
    EXPECT_FLOAT_EQ(volume->Value, 1);
    EXPECT_EQ(logs().count(engine::log::Level::Error), 1);
    EXPECT_TRUE(logs().contains("leads outside the data folder"));

    logs().clear();
    p.setEnabled(false);
    // writeFile on its own would replace a link, as shown above, so the persister has to turn this
    // path down before it gets that far. The entry at index 1 is still saved.
    EXPECT_TRUE(std::filesystem::is_symlink(file(std::string(name) + "_0.pso")));
    EXPECT_TRUE(logs().contains("not saved"));
    EXPECT_TRUE(std::filesystem::exists(file(std::string(name) + "_1.pso")));  // inside: saved
  }
  EXPECT_EQ(contents(outside.path() / "saved.pso"), saved);
  // No "planted.pso" has appeared outside.
  EXPECT_EQ(entries(outside.path()), std::vector<std::string>{"saved.pso"});
}

TEST_F(PersistableSOTest, EmptyEntriesAreSkippedBothWays) {
  PersistableSO* p = nullptr;
  eng().build([&] {
    p = &eng().createObject("Persister").addComponent<PersistableSO>();
    p->persisterName = "Sparse";
    // An empty entry still takes up its index, so quality is saved as number 1 and not 0. Closing
    // the gap would make the files stop matching the list.
    p->objectsToPersist = {engine::Ref<engine::DataAsset>(), asset(quality)};
  });
  quality->Value = 6;
  p->setEnabled(false);
  EXPECT_FALSE(std::filesystem::exists(file("Sparse_0.pso")));
  EXPECT_TRUE(std::filesystem::exists(file("Sparse_1.pso")));
  quality->Value = 2;
  p->setEnabled(true);
  EXPECT_EQ(quality->Value, 6);
}

}  // namespace
