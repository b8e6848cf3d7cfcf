// The store file on disk: writes that survive a killed process, corrupt files moved aside, and
// data folders that cannot hold a file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "engine/storage/storage.h"
#include "store_files.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using engine::Storage;
using engine::log::Level;
using storetest::execSql;
using storetest::integrity;
using storetest::readBytes;
using storetest::writeBytes;

std::vector<fs::path> asideFiles(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind("store.db.corrupt-", 0) == 0) out.push_back(e.path());
  return out;
}

class StorageFiles : public testsupport::EngineTest {
 public:
  Storage& storage() { return eng().service<Storage>(); }
  fs::path storeFile() const { return dataDir() / "store.db"; }
  void restart() { restartEngine(); }
};

// A child process writes keys 0, 1, 2, ... and reports each finished write through a pipe; it is
// killed in the middle of the burst. Every reported write must be in the file.
TEST_F(StorageFiles, EveryReturnedWriteSurvivesSigkillMidBurst) {
  constexpr int kWrites = 1000000;  // far more than the child gets to write
  constexpr int kKillAfter = 300;
  int fd = -1;
  pid_t child = storetest::forkReporting(fd, [&](int reportFd) {
    engine::Engine writer(1);
    writer.setDataFolder(dataDir().string());
    auto& prefs = writer.service<Storage>().prefs();
    auto& saves = writer.service<Storage>().saves();
    for (int i = 0; i < kWrites; ++i) {
      prefs.setInt("key" + std::to_string(i), i);
      if (i % 7 == 0) saves.saveRecord("rec" + std::to_string(i), std::string(3000, 'r'));  // spans pages
      if (::write(reportFd, &i, sizeof i) != sizeof i) ::_exit(2);
    }
  });
  ASSERT_GE(child, 0);
  std::set<int> reported;
  auto readOne = [&]() {
    int i = 0;
    std::size_t got = 0;
    while (got < sizeof i) {
      ssize_t n = ::read(fd, reinterpret_cast<char*>(&i) + got, sizeof i - got);
      if (n <= 0) return false;
      got += static_cast<std::size_t>(n);
    }
    reported.insert(i);
    return true;
  };
  while (static_cast<int>(reported.size()) < kKillAfter && readOne()) {
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  while (readOne()) {  // writes reported before the kill are still in the pipe
  }
  ::close(fd);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child finished before the kill";
  ASSERT_GE(static_cast<int>(reported.size()), kKillAfter);

  EXPECT_EQ(integrity(storeFile()), "ok");
  auto& prefs = storage().prefs();
  int missing = 0;
  for (int i : reported)
    if (prefs.getInt("key" + std::to_string(i), -1) != i) ++missing;
  EXPECT_EQ(missing, 0) << "of " << reported.size() << " reported writes";
  EXPECT_TRUE(storage().saves().exists("rec0"));
  EXPECT_FALSE(storage().inMemory());
  EXPECT_TRUE(asideFiles(dataDir()).empty());
  EXPECT_EQ(logs().count(Level::Warning) + logs().count(Level::Error), 0);
}

struct CorruptCase {
  const char* label;
  // Leaves a broken store.db in the folder (may fill a real store first).
  std::function<void(StorageFiles&, const fs::path& file)> spoil;
  int fewestRecovered;  // of the 400 values fillAndClose writes
  int mostRecovered;
};

void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.label; }

class StorageCorrupt : public StorageFiles, public ::testing::WithParamInterface<CorruptCase> {};

std::string filler(int i) { return std::string(300, static_cast<char>('a' + i % 26)); }

// Every value read back from a damaged file is one that was written there, unchanged; the
// warning says how many came back, and the damaged file is kept beside the fresh one as found.
TEST_P(StorageCorrupt, ReadableValuesAreCarriedIntoAFreshFileAndTheDamagedOneKept) {
  GetParam().spoil(*this, storeFile());
  std::string spoiled = readBytes(storeFile());
  logs().clear();

  // The first use opens the file; it reads the empty save table, which a truncation leaves
  // intact, so only the check on open can find the damage here.
  EXPECT_EQ(storage().saves().loadInt("fresh", -1), -1);
  auto aside = asideFiles(dataDir());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readBytes(aside[0]), spoiled);
  EXPECT_EQ(logs().count(Level::Warning), 1);
  EXPECT_EQ(logs().count(Level::Warning, storeFile().string() + " "), 1);
  EXPECT_EQ(logs().count(Level::Warning, aside[0].string()), 1);

  auto recovered = storage().prefs().entries();
  int wrong = 0;
  for (const auto& e : recovered)
    if (e.key.rfind("key", 0) != 0 || e.value != filler(std::stoi(e.key.substr(3)))) ++wrong;
  EXPECT_EQ(wrong, 0);
  const int n = static_cast<int>(recovered.size());
  EXPECT_GE(n, GetParam().fewestRecovered);
  EXPECT_LE(n, GetParam().mostRecovered);
  EXPECT_EQ(logs().count(Level::Warning, "with the " + std::to_string(n) + " values"), 1);

  storage().prefs().setInt("fresh", 7);
  storage().saves().saveBool("fresh", true);
  EXPECT_FALSE(storage().inMemory());
  restartEngine();
  EXPECT_EQ(storage().prefs().getInt("fresh"), 7);
  EXPECT_TRUE(storage().saves().loadBool("fresh"));
  EXPECT_EQ(static_cast<int>(storage().prefs().entries().size()), n + 1);
  EXPECT_EQ(integrity(storeFile()), "ok");
  EXPECT_EQ(asideFiles(dataDir()).size(), 1u);
  EXPECT_EQ(logs().count(Level::Warning), 1);
}

void fillAndClose(StorageFiles& t, const fs::path&) {
  {
    engine::StoreTransaction batch(t.storage());
    for (int i = 0; i < 400; ++i) t.storage().prefs().setString("key" + std::to_string(i), filler(i));
  }
  t.restart();  // closes the file (and folds the log into it)
}

// Cuts the file short by `bytes` (0: in half).
void cutShort(StorageFiles& t, const fs::path& file, std::uintmax_t bytes) {
  fillAndClose(t, file);
  ASSERT_EQ(integrity(file), "ok");
  auto size = fs::file_size(file);
  ASSERT_GT(size, 16u * 4096u);
  fs::resize_file(file, bytes ? size - bytes : size / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StorageCorrupt,
    ::testing::Values(
        CorruptCase{"Garbage",
                    [](StorageFiles&, const fs::path& file) {
                      std::string junk;
                      for (int i = 0; i < 3000; ++i) junk += "not a database ";
                      writeBytes(file, junk);
                    },
                    0, 0},
        // Only the rows whose bytes were in the cut-off end of the last page are lost.
        CorruptCase{"CutShortBy2000Bytes",
                    [](StorageFiles& t, const fs::path& file) { cutShort(t, file, 2000); }, 390, 399},
        CorruptCase{"CutInHalf", [](StorageFiles& t, const fs::path& file) { cutShort(t, file, 0); }, 0, 399},
        CorruptCase{"PageOverwritten",  // a table page deep inside: only a full check finds it
                    [](StorageFiles& t, const fs::path& file) {
                      fillAndClose(t, file);
                      std::string bytes = readBytes(file);
                      ASSERT_GT(bytes.size(), 20u * 4096u);
                      bytes.replace(12 * 4096, 4096, std::string(4096, '\xA5'));
                      writeBytes(file, bytes);
                    },
                    300, 399},
        CorruptCase{"HeaderDamaged",
                    [](StorageFiles& t, const fs::path& file) {
                      fillAndClose(t, file);
                      std::string bytes = readBytes(file);
                      bytes.replace(0, 16,
                                    "SQLite format 2");  // the magic text no longer matches
                      writeBytes(file, bytes);
                    },
                    0, 0}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.label); });

// The write-ahead log beside a broken file belongs to it: it goes aside too, and is never replayed
// into the fresh file; the rows committed in it are read back through it and carried over.
TEST_F(StorageFiles, LogBesideACorruptFileGoesAsideWithIt) {
  for (int i = 0; i < 400; ++i) storage().prefs().setString("key" + std::to_string(i), std::string(300, 'k'));
  restartEngine();
  // Another connection adds a row that stays in the log, and the file and log are copied while live.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; INSERT INTO prefs VALUES ('ghost', 'int', 1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::string file = readBytes(storeFile());
  std::string log = readBytes(storeFile().string() + "-wal");
  sqlite3_close(db);
  ASSERT_GT(log.size(), 32u);
  // Spoil a table page that the log does not replace (frame headers: 24 bytes, page number first).
  constexpr std::size_t kPage = 4096;
  std::set<std::uint32_t> logged;
  for (std::size_t at = 32; at + 24 + kPage <= log.size(); at += 24 + kPage) {
    auto b = [&](std::size_t i) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(log[at + i]));
    };
    logged.insert(b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3));
  }
  std::uint32_t spoilt = 4;
  while (logged.count(spoilt)) ++spoilt;
  ASSERT_LT((spoilt - 1) * kPage, file.size());
  file.replace((spoilt - 1) * kPage, kPage, std::string(kPage, '\xA5'));
  writeBytes(storeFile(), file);
  writeBytes(storeFile().string() + "-wal", log);
  fs::remove(storeFile().string() + "-shm");
  logs().clear();

  EXPECT_EQ(storage().prefs().getInt("ghost"), 1);
  const std::size_t recovered = storage().prefs().entries().size();
  EXPECT_GT(recovered, 1u);
  auto aside = asideFiles(dataDir());
  ASSERT_EQ(aside.size(), 2u);  // the file and its log
  std::sort(aside.begin(), aside.end());
  EXPECT_EQ(aside[1].string(), aside[0].string() + "-wal");
  EXPECT_EQ(readBytes(aside[0]), file);  // kept as found: the log was not folded into it
  EXPECT_EQ(readBytes(aside[1]), log);
  storage().prefs().setInt("fresh", 1);
  restartEngine();
  EXPECT_EQ(storage().prefs().entries().size(), recovered + 1);
  EXPECT_EQ(storage().prefs().getInt("fresh"), 1);
  EXPECT_EQ(integrity(storeFile()), "ok");
  EXPECT_EQ(logs().count(Level::Warning), 1);
  EXPECT_EQ(logs().count(Level::Error), 0);
}

// Damage that the check on open cannot see (the schema points past the file's end) is found by the
// statement that trips on it, and handled the same way.
TEST_F(StorageFiles, CorruptionFoundByALaterStatementIsHandledToo) {
  storage().prefs().setInt("before", 1);
  execSql(storeFile(),
          "PRAGMA writable_schema=ON;"
          "UPDATE sqlite_schema SET rootpage=9999 WHERE name='prefs';"
          "PRAGMA writable_schema=OFF;");
  // Make the store's connection read the changed schema on its next statement.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    int version = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    std::string bump = "PRAGMA schema_version=" + std::to_string(version + 1);
    ASSERT_EQ(sqlite3_exec(db, bump.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  logs().clear();

  EXPECT_EQ(storage().prefs().getInt("before", -1), -1);
  auto aside = asideFiles(dataDir());
  ASSERT_EQ(aside.size(), 2u);  // the file and its log (the schema change is still in the log)
  std::sort(aside.begin(), aside.end());
  EXPECT_EQ(aside[1].string(), aside[0].string() + "-wal");
  EXPECT_EQ(logs().count(Level::Warning), 1);
  EXPECT_EQ(logs().count(Level::Warning, storeFile().string() + " "), 1);
  EXPECT_EQ(logs().count(Level::Warning, aside[0].string()), 1);
  storage().prefs().setInt("after", 2);
  restartEngine();
  EXPECT_EQ(storage().prefs().getInt("after"), 2);
  EXPECT_EQ(integrity(storeFile()), "ok");
}

// A data folder that cannot exist: the stores work in memory for the run, with one error.
TEST_F(StorageFiles, DataFolderThatIsAFileKeepsTheStoresInMemory) {
  fs::path file = dataDir() / "occupied";
  writeBytes(file, "a file, not a folder");
  for (const fs::path& folder : {file, file / "below"}) {
    SCOPED_TRACE(folder.string());
    logs().clear();
    eng().setDataFolder(folder.string());
    storage().close();
    auto& p = storage().prefs();
    auto& s = storage().saves();
    p.setInt("Coins", 700);
    s.saveRecord("R2WeaponSpecs", R"({"ScopeIndex":3})");
    EXPECT_EQ(p.getInt("Coins"), 700);
    EXPECT_EQ(s.loadRecord("R2WeaponSpecs").value_or(""), R"({"ScopeIndex":3})");
    EXPECT_TRUE(storage().inMemory());
    EXPECT_EQ(logs().count(Level::Error), 1);
    EXPECT_TRUE(logs().contains(folder.string()));
  }
  EXPECT_EQ(readBytes(file), "a file, not a folder");
}

// A file that stops taking writes mid-run (here: a file-size limit, which also binds root) keeps
// its last commit intact while the stores go on in memory with one error; once the file takes
// writes again, the next commit point saves everything held. Runs in a child process so that the
// limit binds only there; the child's exit code lists the failed checks.
TEST_F(StorageFiles, FullDiskMidRunKeepsTheLastCommitAndSavesAtTheNextMoment) {
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    engine::log::Capture capture;
    engine::Engine writer(1);
    writer.setDataFolder(dataDir().string());
    auto& st = writer.service<Storage>();
    st.prefs().setInt("early", 5);
    st.saves().saveBool("R2Owned", true);
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    std::uintmax_t biggest = fs::file_size(storeFile()) + fs::file_size(storeFile().string() + "-wal");
    rlimit limit{biggest + 1024, old.rlim_max};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(100);
    std::string big(1 << 20, 'b');
    st.prefs().setString("big", big);
    int failed = 0;
    if (!st.inMemory() || st.status().saved || st.status().message.empty()) failed |= 1;
    if (st.prefs().getString("big") != big) failed |= 2;
    if (st.prefs().getInt("early") != 5 || !st.saves().loadBool("R2Owned")) failed |= 4;
    if (capture.count(Level::Error, "cannot write the store file " + storeFile().string()) != 1) failed |= 8;
    st.prefs().setInt("later", 1);
    if (st.prefs().getInt("later") != 1 || capture.count(Level::Error) != 1) failed |= 16;
    if (integrity(storeFile()) != "ok") failed |= 32;
    if (::setrlimit(RLIMIT_FSIZE, &old) != 0) ::_exit(101);
    engine::StoreTransaction save(st);
    st.saves().saveInt("after", 2);
    if (!save.commit() || !st.status().saved || st.inMemory()) failed |= 64;
    if (capture.count(Level::Info, "saved to " + storeFile().string() + " again") != 1) failed |= 128;
    ::_exit(failed);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits)";
  EXPECT_EQ(integrity(storeFile()), "ok");
  EXPECT_EQ(storage().prefs().getInt("early"), 5);
  EXPECT_EQ(storage().prefs().getString("big").size(), 1u << 20);
  EXPECT_EQ(storage().prefs().getInt("later"), 1);
  EXPECT_EQ(storage().saves().loadInt("after"), 2);
}

// The store file itself cannot be opened (a folder sits where it would be).
TEST_F(StorageFiles, StorePathThatIsAFolderKeepsTheStoresInMemory) {
  fs::create_directories(storeFile());
  storage().prefs().setString("qualitylevel", "low");
  EXPECT_EQ(storage().prefs().getString("qualitylevel"), "low");
  EXPECT_TRUE(storage().inMemory());
  EXPECT_EQ(logs().count(Level::Error), 1);
  EXPECT_TRUE(logs().contains(storeFile().string()));
  EXPECT_TRUE(fs::is_directory(storeFile()));
}

}  // namespace
