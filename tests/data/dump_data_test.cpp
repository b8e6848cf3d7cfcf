// The support dump over a prepared data folder: every preference, save entry and ".pso" file shows
// up with its type and value, a broken file shows its reason, and the folder is left exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/dump_data.h"
#include "data/pso.h"
#include "engine/storage/storage.h"
#include "support/engine_test.h"
#include "support/raw_store.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every file under a folder with its bytes (the dump must change none and add none).
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  // With an error code, a missing folder gives an empty snapshot instead of an exception.
  if (!fs::exists(folder, ec)) return out;
  for (auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) {
      // Folders get a marker entry, so even an empty folder added by the dump would make two
      // snapshots differ.
      out[fs::relative(e.path(), folder).string()] = "<folder>";
      continue;
    }
    // Read in binary mode, so the comparison is byte for byte with no line-ending conversion.
    std::ifstream f(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    out[fs::relative(e.path(), folder).string()] = ss.str();
  }
  return out;
}

// Runs the dump into a string and parses it without exceptions. Output that is not JSON is
// recorded as a failure along with its text, and the caller still gets a value back. The exit code
// is stored only when a pointer is given.
json dump(const fs::path& folder, int* rc = nullptr) {
  std::ostringstream out;
  int code = runDumpData(folder.string(), out);
  if (rc) *rc = code;
  json j = json::parse(out.str(), nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << out.str();
  return j;
}

// Returns a copy of the first entry whose keyName field equals the key. A missing entry records a
// failure and yields a null value. Duplicates go unnoticed here, which is why callers compare the
// list sizes as well.
json find(const json& list, const char* keyName, const std::string& key) {
  for (const auto& e : list)
    if (e.value(keyName, "") == key) return e;
  ADD_FAILURE() << key << " not in " << list.dump();
  return json();
}

class DumpDataTest : public testsupport::EngineTest {};

// Fills a folder with one value of each stored type, readable and broken ".pso" files and an
// unrelated file, then dumps it twice: with the store open and after closing it. Snapshots around
// each dump show that nothing on disk changed.
TEST_F(DumpDataTest, ListsEveryStoredValueAndEveryPsoFileAndChangesNothing) {
  {
    auto& storage = eng().service<engine::Storage>();
    storage.prefs().setInt("Coins", 700);
    storage.prefs().setString("qualitylevel", "mid");
    storage.prefs().setFloat("Aim", 0.5f);
    storage.saves().saveInt("MoneyInBank", 200);
    storage.saves().saveBool("AK47Owned", true);
    storage.saves().saveFloat("Music", -20.5f);
    // The two escaped bytes are one letter in UTF-8, and must come through the dump's JSON
    // unchanged.
    storage.saves().saveString("Name", "J\xC3\xA4ger");
    storage.saves().saveRecord("AK47WeaponSpecs", "[1,0,2,3]");
    // The store stays open (as in a running game), with its journal on disk.
    std::string error;
    ASSERT_TRUE(data::pso::writeFile((dataDir() / "Options_0.pso").string(), R"({"Value":-3})", &error));
    ASSERT_TRUE(data::pso::writeFile((dataDir() / "Options_1.pso").string(), "plain words", &error));
    // Written directly instead of through writeFile, so it lacks the serialization header that the
    // error below mentions.
    std::ofstream(dataDir() / "Broken_0.pso", std::ios::binary) << "{\"Value\":1}";
    std::ofstream(dataDir() / "notes.txt") << "not a pso file";
  }
  auto before = snapshot(dataDir());
  // Starts at -1 so that the 0 expected below has to come from the dump.
  int rc = -1;
  json doc = dump(dataDir(), &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(snapshot(dataDir()), before);

  ASSERT_EQ(doc["preferences"].size(), 3u) << doc.dump(2);
  // Compares the whole entry, so an extra or missing field fails too, not just a wrong value.
  EXPECT_EQ(find(doc["preferences"], "key", "Coins"),
            json({{"key", "Coins"}, {"type", "int"}, {"value", 700}}));
  EXPECT_EQ(find(doc["preferences"], "key", "qualitylevel")["value"], "mid");
  EXPECT_EQ(find(doc["preferences"], "key", "Aim")["type"], "float");
  EXPECT_DOUBLE_EQ(find(doc["preferences"], "key", "Aim")["value"].get<double>(), 0.5);

  ASSERT_EQ(doc["saves"].size(), 5u);
  EXPECT_EQ(find(doc["saves"], "id", "MoneyInBank")["value"], 200);
  EXPECT_EQ(find(doc["saves"], "id", "AK47Owned"),
            json({{"id", "AK47Owned"}, {"type", "bool"}, {"value", true}}));
  EXPECT_DOUBLE_EQ(find(doc["saves"], "id", "Music")["value"].get<double>(), -20.5);
  EXPECT_EQ(find(doc["saves"], "id", "Name")["value"], "J\xC3\xA4ger");
  // A record is shown as parsed JSON, not as a string holding JSON text.
  EXPECT_EQ(find(doc["saves"], "id", "AK47WeaponSpecs")["value"], json::parse("[1,0,2,3]"));
  EXPECT_EQ(find(doc["saves"], "id", "AK47WeaponSpecs")["type"], "record");

  const json& files = doc["psoFiles"];
  ASSERT_EQ(files.size(), 3u);  // notes.txt is not one of them
  // Content that parses as JSON appears under "json", other text under "text", and a file that
  // cannot be read has an "error" instead.
  EXPECT_EQ(find(files, "file", "Options_0.pso")["json"], json::parse(R"({"Value":-3})"));
  EXPECT_EQ(find(files, "file", "Options_1.pso")["text"], "plain words");
  json broken = find(files, "file", "Broken_0.pso");
  EXPECT_FALSE(broken.contains("json"));
  EXPECT_NE(broken.value("error", "").find("serialization header"), std::string::npos) << broken.dump();

  // A second dump after the game closed its store sees the same values.
  eng().service<engine::Storage>().close();
  // Closing the store may itself change files, so the second dump is measured against a fresh
  // snapshot, not the earlier one.
  auto closed = snapshot(dataDir());
  json again = dump(dataDir());
  EXPECT_EQ(again["preferences"], doc["preferences"]);
  EXPECT_EQ(again["saves"], doc["saves"]);
  EXPECT_EQ(snapshot(dataDir()), closed);
}

TEST_F(DumpDataTest, AFolderWithoutAStoreOrWithoutAnythingIsLeftAlone) {
  // No store file: nothing is created.
  std::string error;
  ASSERT_TRUE(data::pso::writeFile((dataDir() / "Only_0.pso").string(), "{}", &error));
  json doc = dump(dataDir());
  EXPECT_TRUE(doc["preferences"].empty());
  EXPECT_TRUE(doc["saves"].empty());
  EXPECT_EQ(doc["psoFiles"].size(), 1u);
  // The single file is Only_0.pso, so the dump made no store. This test never asks for the storage
  // service, which keeps the folder free of one.
  EXPECT_EQ(snapshot(dataDir()).size(), 1u);

  // No folder at all: it is not created.
  fs::path absent = dataDir() / "nobody";
  json none = dump(absent);
  EXPECT_EQ(none["exists"], false);
  EXPECT_TRUE(none["psoFiles"].empty());
  EXPECT_FALSE(fs::exists(absent));

  // A file where the folder should be.
  int rc = 0;
  // A path that is not a folder gives exit code 1, but the output must still be valid JSON, as
  // dump() checks that for every call.
  json notFolder = dump(dataDir() / "Only_0.pso", &rc);
  EXPECT_EQ(rc, 1);
  EXPECT_TRUE(notFolder.contains("error"));
}

TEST_F(DumpDataTest, ADecimalThatDoesNotReadWholeIsShownAsItsText) {
  auto& storage = eng().service<engine::Storage>();
  // Stores one value normally first, so that a store exists for the raw rows to be written into.
  storage.prefs().setInt("Opened", 1);
  const std::string file = storage.path();
  // text is what goes into the store; shown is the JSON expected in the dump. Only FloatGood
  // differs between them: the text 0.25 comes out as a number, while "2.5 " stays text because of
  // its trailing space.
  struct Row {
    const char* key;
    const char* type;
    std::string text;
    json shown;
  };
  // Decimals are kept as text: one that does not read whole, or that JSON cannot hold, shows as it is.
  const std::vector<Row> rows = {
      {"FloatJunk", "float", "0.5abc", "0.5abc"}, {"FloatSpace", "float", "2.5 ", "2.5 "},
      {"FloatInf", "float", "inf", "inf"},        {"FloatNan", "float", "nan", "nan"},
      {"FloatGood", "float", "0.25", 0.25},
  };
  // Raw rows are needed because setFloat takes a number and could not store text such as "0.5abc".
  for (const Row& r : rows) testsupport::writeRawRow(file, "prefs", r.key, r.type, r.text);
  storage.close();
  json doc = dump(dataDir());
  for (const Row& r : rows) EXPECT_EQ(find(doc["preferences"], "key", r.key)["value"], r.shown) << r.key;
}

// Neither the bad store nor the bad ".pso" file may stop the dump: each is reported with its own
// reason in the same document, and the bytes on disk stay as they were.
TEST_F(DumpDataTest, ADamagedStoreIsReportedWithoutTouchingIt) {
  std::ofstream(dataDir() / "store.db", std::ios::binary) << "this is not a database at all, just text";
  // The length is passed explicitly because the literal contains zero bytes. Built from the
  // pointer alone, the string would end at the first of them and the file would be empty. The 30
  // must follow any change to the bytes.
  std::ofstream(dataDir() / "Huge_0.pso", std::ios::binary) << std::string(
      "\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00"
      "\x06\x01\x00\x00\x00\xff\xff\xff\xff\x07{}\x0b",
      30);
  auto before = snapshot(dataDir());
  json doc = dump(dataDir());
  EXPECT_EQ(snapshot(dataDir()), before);
  EXPECT_TRUE(doc["preferences"].empty());
  EXPECT_NE(doc.value("storeError", "").find("not a usable database"), std::string::npos) << doc.dump(2);
  EXPECT_NE(find(doc["psoFiles"], "file", "Huge_0.pso").value("error", "").find("runs past"),
            std::string::npos);
}

// Builds arrays inside arrays: nested(2) gives "[[]]". The text is twice as long as the number of
// levels.
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST_F(DumpDataTest, DeepNestingAndLinksOutOfTheFolderAreRefusedWithAReason) {
  testsupport::TempFolder outside;
  std::string error;
  ASSERT_TRUE(data::pso::writeFile((outside.path() / "secret.pso").string(), R"({"pin":1234})", &error));
  // The link sits inside the data folder while its target is in another temporary folder, so
  // listing by name alone would pull in foreign content.
  fs::create_symlink(outside.path() / "secret.pso", dataDir() / "Linked_0.pso");
  // 100,000 nested arrays in 200 kB: printing them would recurse once per level.
  ASSERT_TRUE(data::pso::writeFile((dataDir() / "Deep_0.pso").string(), nested(100000), &error));
  // These two files pin the limit from both sides: 128 levels are still shown as JSON, 129 are
  // refused.
  ASSERT_TRUE(data::pso::writeFile((dataDir() / "Limit_0.pso").string(), nested(128), &error));
  ASSERT_TRUE(data::pso::writeFile((dataDir() / "Over_0.pso").string(), nested(129), &error));
  eng().service<engine::Storage>().saves().saveRecord("Deep", nested(100000));
  eng().service<engine::Storage>().saves().saveRecord("Limit", nested(128));

  json doc = dump(dataDir());
  const json& files = doc["psoFiles"];
  EXPECT_NE(find(files, "file", "Linked_0.pso").value("error", "").find("leads outside"), std::string::npos);
  // Searches the entire output, so the linked file's content may not leak through any field,
  // including the error text.
  EXPECT_EQ(doc.dump().find("1234"), std::string::npos);
  for (const char* tooDeep : {"Deep_0.pso", "Over_0.pso"})
    EXPECT_NE(find(files, "file", tooDeep).value("error", "").find("nested more than 128"), std::string::npos)
        << tooDeep;
  EXPECT_EQ(find(files, "file", "Limit_0.pso")["json"], json::parse(nested(128)));
  // For a save entry the reason takes the place of the value, as a string. Files differ: they
  // carry it in a separate "error" field.
  EXPECT_NE(find(doc["saves"], "id", "Deep")["value"].get<std::string>().find("nested more than 128"),
            std::string::npos);
  EXPECT_EQ(find(doc["saves"], "id", "Limit")["value"], json::parse(nested(128)));
}

}  // namespace
