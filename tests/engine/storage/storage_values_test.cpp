// Values in the preference and save stores: exact round trips, defaults, wrong-type reads,
// removal, and persistence across a restart.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <variant>

#include "engine/storage/storage.h"
#include "store_files.h"
#include "support/engine_test.h"

namespace {

using engine::Storage;
using engine::StoredType;
using engine::log::Level;

using Value = std::variant<int, bool, float, std::string>;

// One value written through one setter and read back through the matching getter.
struct RoundTrip {
  const char* label;
  bool save;  // save store (else preference store)
  // Picks the setter in write() and the getter in read(), and so also which alternative `value`
  // must hold: int for Int, bool for Bool, float for Float, std::string for both Text and Record.
  // Bool and Record cases go to the save store whatever `save` says.
  StoredType type;
  std::string key;
  // Must hold the alternative that matches `type`; otherwise std::get in write() throws
  // std::bad_variant_access.
  Value value;
};

// Sends one case to the setter for its type and store. read() below mirrors this switch, so a new
// stored type needs a case in both.
void write(Storage& s, const RoundTrip& c) {
  switch (c.type) {
    case StoredType::Int:
      c.save ? s.saves().saveInt(c.key, std::get<int>(c.value))
             : s.prefs().setInt(c.key, std::get<int>(c.value));
      break;
    case StoredType::Bool: s.saves().saveBool(c.key, std::get<bool>(c.value)); break;
    case StoredType::Float:
      c.save ? s.saves().saveFloat(c.key, std::get<float>(c.value))
             : s.prefs().setFloat(c.key, std::get<float>(c.value));
      break;
    case StoredType::Text:
      c.save ? s.saves().saveString(c.key, std::get<std::string>(c.value))
             : s.prefs().setString(c.key, std::get<std::string>(c.value));
      break;
    case StoredType::Record: s.saves().saveRecord(c.key, std::get<std::string>(c.value)); break;
  }
}

// Reads with a default that differs from the written value, so a missing value shows.
Value read(Storage& s, const RoundTrip& c) {
  switch (c.type) {
    // The default must be a value no case writes: with -77 as a row's value, a lost key would pass
    // for a good read.
    case StoredType::Int: return c.save ? s.saves().loadInt(c.key, -77) : s.prefs().getInt(c.key, -77);
    // A bool has no third value to stand for "missing", so the default is the opposite of what was
    // written: a lost `true` reads back as false.
    case StoredType::Bool: return s.saves().loadBool(c.key, !std::get<bool>(c.value));
    case StoredType::Float:
      return c.save ? s.saves().loadFloat(c.key, -77.5f) : s.prefs().getFloat(c.key, -77.5f);
    case StoredType::Text:
      return c.save ? s.saves().loadString(c.key, "<missing>") : s.prefs().getString(c.key, "<missing>");
    // loadRecord takes no default and returns an optional, so an absent record is turned into the
    // marker text here.
    case StoredType::Record: return s.saves().loadRecord(c.key).value_or("<missing>");
  }
  // The cases above all return; this is reached only for a type value that has no case.
  return 0;
}

// Floats compare by their bits: NaN, -0 and the last digit all count.
bool sameBits(const Value& a, const Value& b) {
  // Keeps the std::get<float>(b) below from throwing: once the indexes are equal, a float in `a`
  // means a float in `b`.
  if (a.index() != b.index()) return false;
  if (auto* fa = std::get_if<float>(&a)) {
    float fb = std::get<float>(b);
    // With == a NaN would differ from itself and -0.0f would equal 0.0f, so a correct NaN would
    // fail and a lost sign would pass.
    return std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

// Renders a value for the failure message only. Text is cut to 40 characters so that the
// 200,000-character case does not flood the output.
std::string describe(const Value& v) {
  if (auto* f = std::get_if<float>(&v)) {
    char buf[64];
    // Nine significant digits are enough to tell any two finite floats apart: 0.1f prints as
    // 0.100000001, its neighbours differently.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
    return buf;
  }
  if (auto* s = std::get_if<std::string>(&v)) return "\"" + s->substr(0, 40) + "\"";
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  // Float, string and bool are handled above, so only int is left and this std::get cannot throw.
  return std::to_string(std::get<int>(v));
}

// Keys must be unique within a store: the test writes the whole table before it reads anything, so
// a repeated key would overwrite the earlier case and make it fail.
std::vector<RoundTrip> roundTrips() {
  // The length is passed because the constructor that takes only a pointer stops at the first NUL
  // and would give just "a".
  const std::string withNul("a\0b", 3);
  return {
      {"pref int max", false, StoredType::Int, "i.max", std::numeric_limits<int>::max()},
      {"pref int min", false, StoredType::Int, "i.min", std::numeric_limits<int>::min()},
      {"pref int zero", false, StoredType::Int, "i.zero", 0},
      {"pref float third", false, StoredType::Float, "f.third", 1.0f / 3.0f},
      {"pref float tenth", false, StoredType::Float, "f.tenth", 0.1f},
      {"pref float max", false, StoredType::Float, "f.max", FLT_MAX},
      {"pref float denormal", false, StoredType::Float, "f.denorm", std::numeric_limits<float>::denorm_min()},
      {"pref float minus zero", false, StoredType::Float, "f.negzero", -0.0f},
      {"pref float infinity", false, StoredType::Float, "f.inf", -std::numeric_limits<float>::infinity()},
      {"pref float nan", false, StoredType::Float, "f.nan", std::numeric_limits<float>::quiet_NaN()},
      {"pref text", false, StoredType::Text, "t.plain", std::string("high")},
      {"pref empty text", false, StoredType::Text, "t.empty", std::string()},
      {"pref text with nul", false, StoredType::Text, "t.nul", withNul},
      {"pref text unicode", false, StoredType::Text, "t.utf8", std::string("Hirsch \xC3\xBC \xE2\x9C\x93")},
      {"pref text sql", false, StoredType::Text, "t.sql", std::string("'); DROP TABLE prefs; --")},
      {"pref long text", false, StoredType::Text, "t.long", std::string(200000, 'x')},
      {"pref odd key", false, StoredType::Int, "k'ey\" ;--", 42},
      {"pref empty key", false, StoredType::Int, "", 9},
      {"save int", true, StoredType::Int, "PrimaryWeaponId", -123456},
      {"save bool true", true, StoredType::Bool, "R2Owned", true},
      {"save bool false", true, StoredType::Bool, "R3Owned", false},
      {"save float", true, StoredType::Float, "Sensitivity", 0.7f},
      {"save float tiny", true, StoredType::Float, "Tiny", 1.17549435e-38f},
      {"save text", true, StoredType::Text, "Name", std::string("Ranger")},
      {"save record", true, StoredType::Record, "R2WeaponSpecs",
       std::string(R"({"DamageIndex":1,"StabilityIndex":0,"MagazineIndex":4,"ScopeIndex":2})")},
      {"save empty record", true, StoredType::Record, "Empty", std::string("{}")},
  };
}

class StorageValues : public testsupport::EngineTest {
 protected:
  // Looks the service up at each call, so a call after restartEngine() asks the engine that is
  // current then. References from prefs() and saves() are fetched again after a restart for the
  // same reason.
  Storage& storage() { return eng().service<Storage>(); }
};

TEST_F(StorageValues, EveryTypeRoundTripsExactlyAndSurvivesARestart) {
  auto cases = roundTrips();
  for (const auto& c : cases) write(storage(), c);
  // The first pass reads in the engine that wrote the values; the restart at its end makes the
  // second pass read what was kept on disk.
  for (int run = 0; run < 2; ++run) {
    for (const auto& c : cases) {
      Value got = read(storage(), c);
      EXPECT_TRUE(sameBits(got, c.value)) << c.label << (run ? " after restart" : "") << ": wrote "
                                          << describe(c.value) << ", read " << describe(got);
    }
    restartEngine();
  }
  // Counted after both passes and both restarts, so closing and reopening the store must be as
  // quiet as the reads.
  EXPECT_EQ(logs().count(Level::Warning), 0);
  EXPECT_EQ(logs().count(Level::Error), 0);
}

TEST_F(StorageValues, EntriesListEachStoreByKeyWithTypeAndText) {
  // Written in the order b, a, c, so the checks below hold only if the list is sorted by key and
  // not by time of writing.
  storage().prefs().setString("b", "two");
  storage().prefs().setInt("a", 1);
  storage().prefs().setFloat("c", 0.1f);
  storage().saves().saveBool("x", true);
  storage().saves().saveRecord("w", R"({"a":1})");

  auto prefs = storage().prefs().entries();
  ASSERT_EQ(prefs.size(), 3u);
  EXPECT_EQ(prefs[0].key, "a");
  EXPECT_EQ(prefs[0].type, StoredType::Int);
  EXPECT_EQ(prefs[0].value, "1");
  EXPECT_EQ(prefs[1].key, "b");
  EXPECT_EQ(prefs[1].value, "two");
  EXPECT_EQ(prefs[2].type, StoredType::Float);
  // Parsed back instead of compared as text: the digits may take any form as long as they give
  // exactly the same float.
  EXPECT_EQ(std::strtof(prefs[2].value.c_str(), nullptr), 0.1f);

  auto saves = storage().saves().entries();
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(saves[0].key, "w");
  EXPECT_STREQ(engine::storedTypeName(saves[0].type), "record");
  EXPECT_EQ(saves[0].value, R"({"a":1})");
  EXPECT_EQ(saves[1].key, "x");
  EXPECT_EQ(saves[1].value, "true");
}

TEST_F(StorageValues, MissingKeysReadTheCallersDefaultSilently) {
  auto& p = storage().prefs();
  auto& s = storage().saves();
  EXPECT_EQ(p.getInt("Coins", 700), 700);
  EXPECT_EQ(p.getInt("Coins"), 0);
  EXPECT_EQ(p.getFloat("Music", 0.25f), 0.25f);
  EXPECT_EQ(p.getString("qualitylevel", "mid"), "mid");
  EXPECT_EQ(p.getString("qualitylevel"), "");
  // The reads above passed 700 as the default for this key; a default is handed back, not stored.
  EXPECT_FALSE(p.has("Coins"));
  EXPECT_EQ(s.loadInt("PrimaryWeaponId", 3), 3);
  EXPECT_TRUE(s.loadBool("R2Owned", true));
  EXPECT_FALSE(s.loadBool("R2Owned"));
  EXPECT_EQ(s.loadFloat("Sensitivity", 1.5f), 1.5f);
  EXPECT_EQ(s.loadString("Name", "none"), "none");
  EXPECT_FALSE(s.loadRecord("R2WeaponSpecs").has_value());
  EXPECT_FALSE(s.exists("PrimaryWeaponId"));
  EXPECT_TRUE(p.entries().empty());
  // No line at any level: a missing key is an ordinary case, unlike the wrong-type reads in the
  // next test.
  EXPECT_TRUE(logs().lines().empty());
}

TEST_F(StorageValues, WrongTypeReadsTheDefaultWithOneWarningPerKey) {
  auto& p = storage().prefs();
  auto& s = storage().saves();
  p.setString("Volume", "on");
  p.setInt("qualitylevel", 2);
  s.saveBool("R2Owned", true);

  // Five mismatched reads per turn make 15 in all, yet only three warnings are expected, one for
  // each key. "Volume" is read both as int and as float and still counts once.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p.getInt("Volume", 5), 5);
    EXPECT_EQ(p.getFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(p.getString("qualitylevel", "low"), "low");
    EXPECT_EQ(s.loadInt("R2Owned", 3), 3);
    EXPECT_FALSE(s.loadRecord("R2Owned").has_value());
  }
  EXPECT_EQ(logs().count(Level::Warning), 3);
  EXPECT_EQ(logs().count(Level::Warning, "\"Volume\" holds a text value"), 1);
  EXPECT_EQ(logs().count(Level::Warning, "\"qualitylevel\" holds a int value"), 1);
  EXPECT_EQ(logs().count(Level::Warning, "\"R2Owned\" holds a bool value"), 1);

  // The right type still reads, and a rewrite with another type replaces the value.
  EXPECT_EQ(p.getString("Volume"), "on");
  EXPECT_TRUE(s.loadBool("R2Owned"));
  p.setInt("Volume", 1);
  EXPECT_EQ(p.getInt("Volume"), 1);
  // The mismatch now runs the other way: the key holds an int, so the text read gets its default.
  // The warnings were counted earlier, so this read does not disturb them.
  EXPECT_EQ(p.getString("Volume", "gone"), "gone");
}

// Rows another program wrote: the stored form does not match the type tag, the tag is unknown,
// or the number does not fit. Each reads as the default with one warning, and nothing is written.
TEST_F(StorageValues, AStoredFormThatDoesNotMatchItsTagReadsTheDefaultWithOneWarning) {
  struct Case {
    const char* table;
    const char* type;
    const char* value;  // an SQL literal
    // Reads "k" through one getter and tells whether the default came back.
    std::function<bool(Storage&)> readsDefault;
  };
  // The two large numbers lie just outside or well outside the range of int: -2147483649 is one
  // below the minimum, and 5000000000 cut to 32 bits would read as 705032704, not as the default
  // -5. A plain SQL real such as 0.5 is not a valid stored form for the float tag either.
  const Case cases[] = {
      {"prefs", "int", "'abc'", [](Storage& s) { return s.prefs().getInt("k", -5) == -5; }},
      {"prefs", "int", "NULL", [](Storage& s) { return s.prefs().getInt("k", -5) == -5; }},
      {"prefs", "int", "2.5", [](Storage& s) { return s.prefs().getInt("k", -5) == -5; }},
      {"prefs", "int", "5000000000", [](Storage& s) { return s.prefs().getInt("k", -5) == -5; }},
      {"prefs", "int", "-2147483649", [](Storage& s) { return s.prefs().getInt("k", -5) == -5; }},
      {"prefs", "counter", "3", [](Storage& s) { return s.prefs().getInt("k", -5) == -5; }},
      {"prefs", "text", "NULL", [](Storage& s) { return s.prefs().getString("k", "d") == "d"; }},
      {"prefs", "text", "17", [](Storage& s) { return s.prefs().getString("k", "d") == "d"; }},
      {"prefs", "float", "0.5", [](Storage& s) { return s.prefs().getFloat("k", 9.0f) == 9.0f; }},
      {"prefs", "float", "'half'", [](Storage& s) { return s.prefs().getFloat("k", 9.0f) == 9.0f; }},
      {"saves", "bool", "'true'", [](Storage& s) { return s.saves().loadBool("k", true); }},
      {"saves", "int", "x'00ff'", [](Storage& s) { return s.saves().loadInt("k", -5) == -5; }},
      {"saves", "record", "NULL", [](Storage& s) { return !s.saves().loadRecord("k").has_value(); }},
  };
  // The first write creates the file and its tables; the INSERT statements below run on a separate
  // connection and need them to exist.
  storage().prefs().setInt("opened", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.type + " " + c.value);
    // The value goes in unquoted because it is already an SQL literal, which lets a row hold NULL
    // or a blob. The first case becomes INSERT OR REPLACE INTO prefs VALUES ('k', 'int', 'abc').
    // REPLACE is needed because the cases share the key "k".
    std::string sql =
        std::string("INSERT OR REPLACE INTO ") + c.table + " VALUES ('k', '" + c.type + "', " + c.value + ")";
    storetest::execSql(dataDir() / "store.db", sql.c_str());
    logs().clear();
    // Warnings are given once per key and every case uses "k", so without this reset the later
    // cases would stay silent and fail the count of one.
    engine::log::resetOnce();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(c.readsDefault(storage()));
    EXPECT_EQ(logs().count(Level::Warning), 1);
    EXPECT_EQ(logs().count(Level::Warning, "\"k\""), 1);
    EXPECT_EQ(logs().count(Level::Error), 0);
  }
  // The last row is still there as it was: reading never writes.
  EXPECT_TRUE(storage().saves().exists("k"));
}

TEST_F(StorageValues, RemoveAndEraseTouchOnlyTheirKeysAndStoreAndLast) {
  auto& p = storage().prefs();
  auto& s = storage().saves();
  p.setInt("Coins", 10);
  p.setString("Sniper", "1");
  p.setFloat("Music", 0.5f);
  s.saveInt("Coins", 20);  // the same key in the other store
  s.saveBool("R2Owned", true);
  s.saveRecord("R2WeaponSpecs", "{}");

  p.remove("Coins");
  // Removing a key that does not exist must do no harm to the others.
  p.remove("never-written");
  EXPECT_FALSE(p.has("Coins"));
  EXPECT_TRUE(p.has("Sniper"));
  EXPECT_TRUE(s.exists("Coins"));

  s.erase("R2Owned");
  EXPECT_FALSE(s.exists("R2Owned"));
  EXPECT_TRUE(s.exists("R2WeaponSpecs"));

  // The removals must hold in the file too, not just in the running store.
  restartEngine();
  auto& p2 = storage().prefs();
  auto& s2 = storage().saves();
  EXPECT_FALSE(p2.has("Coins"));
  EXPECT_FALSE(s2.exists("R2Owned"));
  // Still 20 although "Coins" was removed from the preferences: the two stores do not share keys.
  EXPECT_EQ(s2.loadInt("Coins"), 20);

  s2.eraseAll();
  EXPECT_TRUE(s2.entries().empty());
  // "Sniper" and "Music" are left; "Coins" was removed before the restart.
  EXPECT_EQ(p2.entries().size(), 2u);  // the preferences stay
  p2.setInt("Kept", 1);
  p2.removeAll();
  EXPECT_TRUE(p2.entries().empty());
  s2.saveInt("after", 1);  // the stores still work after being emptied
  restartEngine();
  EXPECT_TRUE(storage().prefs().entries().empty());
  ASSERT_EQ(storage().saves().entries().size(), 1u);
  EXPECT_EQ(storage().saves().loadInt("after"), 1);
}

TEST_F(StorageValues, FileLivesInTheDataFolderAndFollowsItAfterClose) {
  std::filesystem::path nested = dataDir() / "a" / "b";
  // Neither "a" nor "b" exists yet; the store has to create the whole path when it is first
  // written.
  eng().setDataFolder(nested.string());
  EXPECT_EQ(storage().path(), (nested / "store.db").string());
  storage().prefs().setInt("k", 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(nested / "store.db"));
  EXPECT_FALSE(storage().inMemory());

  std::filesystem::path other = dataDir() / "other";
  eng().setDataFolder(other.string());
  // Moving the folder takes effect for an open store after close(); the next use then opens the
  // file in the new folder.
  storage().close();
  EXPECT_FALSE(storage().prefs().has("k"));
  storage().prefs().setInt("k", 2);
  EXPECT_EQ(storage().path(), (other / "store.db").string());

  eng().setDataFolder(nested.string());
  storage().close();
  // Reads 1, not the 2 written in the other folder: each folder keeps its own file, and returning
  // to one finds its values as they were left.
  EXPECT_EQ(storage().prefs().getInt("k"), 1);
}

TEST_F(StorageValues, EmptyDataFolderUsesXdgDataHome) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because the setenv call below may invalidate the text `old` points to. Afterwards `old`
  // only tells whether the variable was set, which an empty `saved` could not.
  std::string saved = old ? old : "";
  std::filesystem::path xdg = dataDir() / "xdg";
  ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  eng().setDataFolder("");
  storage().saves().saveInt("x", 5);
  // Taken while the variable still points into the test folder. The environment is put back before
  // the checks, since it is shared by the whole process and other tests.
  std::string path = storage().path();
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(path, (xdg / "longshot" / "store.db").string());
  EXPECT_TRUE(std::filesystem::is_regular_file(xdg / "longshot" / "store.db"));
}

}  // namespace
