// The store file shared with other programs and processes: short contention waits, a write lock
// held past the wait keeps the save in memory until the next save moment, fresh stores opened by
// several processes at once, and a folder the game may read but not write.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/storage.h"
#include "store_files.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using engine::Storage;
using engine::StoreTransaction;
using engine::log::Level;
using storetest::readBytes;

// Another program's connection to the store file (a database browser, the support dump).
class OtherProgram {
 public:
  explicit OtherProgram(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~OtherProgram() { sqlite3_close(db_); }
  bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

 private:
  sqlite3* db_ = nullptr;
};

class StorageContention : public testsupport::EngineTest {
 public:
  Storage& storage() { return eng().service<Storage>(); }
  fs::path storeFile() const { return dataDir() / "store.db"; }
  // A save like the profile's: many values in one transaction scope.
  bool save(int value) {
    StoreTransaction t(storage());
    for (int i = 0; i < 45; ++i) storage().saves().saveInt("v" + std::to_string(i), value);
    return t.commit();
  }
};

TEST_F(StorageContention, ShortContentionWaitsInsteadOfFailing) {
  storage().prefs().setInt("Coins", 1);
  std::atomic<bool> locked{false};
  std::thread other([&] {
    OtherProgram p(storeFile());
    p.exec("BEGIN IMMEDIATE");
    locked = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    p.exec("COMMIT");
  });
  while (!locked) std::this_thread::yield();
  EXPECT_TRUE(save(7));
  other.join();
  EXPECT_TRUE(storage().status().saved);
  EXPECT_EQ(logs().count(Level::Error) + logs().count(Level::Warning), 0);
  restartEngine();
  EXPECT_EQ(storage().saves().loadInt("v44"), 7);
}

// A program that keeps the write lock: the save gives up after its wait, keeps every value in
// memory (read back as written), says so once, and the next save after the lock is gone commits
// all of it, lone writes made in between included.
TEST_F(StorageContention, AWriteLockHeldByAnotherProgramDefersTheSaveToTheNextMoment) {
  EXPECT_TRUE(save(1));
  auto browser = std::make_unique<OtherProgram>(storeFile());
  ASSERT_TRUE(browser->exec("BEGIN IMMEDIATE"));

  EXPECT_FALSE(save(2));
  EXPECT_EQ(storage().saves().loadInt("v0"), 2);
  storage().prefs().setInt("Coins", 900);  // held: no second wait, no second line
  EXPECT_EQ(storage().prefs().getInt("Coins"), 900);
  const auto status = storage().status();
  EXPECT_FALSE(status.saved);
  EXPECT_NE(status.message.find("locked by another program"), std::string::npos) << status.message;
  EXPECT_EQ(logs().count(Level::Error), 1);
  EXPECT_EQ(logs().count(Level::Error, storeFile().string()), 1);

  browser.reset();  // the program is closed (its transaction rolls back)
  EXPECT_TRUE(save(3));
  EXPECT_TRUE(storage().status().saved);
  EXPECT_EQ(logs().count(Level::Error), 1);
  EXPECT_EQ(logs().count(Level::Info, "again"), 1);
  restartEngine();
  EXPECT_EQ(storage().saves().loadInt("v44"), 3);
  EXPECT_EQ(storage().prefs().getInt("Coins"), 900);
}

// Processes that open one fresh store at the same moment all get the file, none falls back to
// memory. Each child's exit code says whether its store was saved.
TEST_F(StorageContention, ProcessesOpeningAFreshStoreTogetherAllGetTheFile) {
  constexpr int kRounds = 25;
  constexpr int kProcesses = 6;
  int failures = 0;
  for (int round = 0; round < kRounds; ++round) {
    fs::path folder = dataDir() / ("round" + std::to_string(round));
    std::vector<pid_t> children;
    for (int c = 0; c < kProcesses; ++c) {
      pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        engine::Engine e(1);
        e.setDataFolder(folder.string());
        auto& st = e.service<Storage>();
        st.prefs().setInt("child" + std::to_string(c), c);
        ::_exit(st.status().saved && !st.inMemory() ? 0 : 1);
      }
      children.push_back(pid);
    }
    for (pid_t pid : children) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
    }
    eng().setDataFolder(folder.string());
    storage().close();
    EXPECT_EQ(storage().prefs().entries().size(), static_cast<std::size_t>(kProcesses)) << "round " << round;
  }
  EXPECT_EQ(failures, 0) << "of " << kRounds * kProcesses << " opens";
}

// The folder cannot be written (checked in a child that, when run as root, gives up its rights):
// the real profile shows, changes live in memory, the status says why once, and the file is left
// exactly as it was. The child's exit code lists the failed checks.
TEST_F(StorageContention, AReadOnlyFolderShowsTheStoredProfileAndKeepsChangesInMemory) {
  storage().prefs().setInt("Coins", 700);
  storage().saves().saveBool("R2Owned", true);
  restartEngine();
  storage().close();
  const std::string before = readBytes(storeFile());
  auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dataDir())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto filesBefore = listing();
  ::chmod(storeFile().c_str(), 0444);
  ::chmod(dataDir().c_str(), 0555);

  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    engine::log::Capture capture;
    engine::Engine game(1);
    game.setDataFolder(dataDir().string());
    auto& st = game.service<Storage>();
    int failed = 0;
    if (st.prefs().getInt("Coins") != 700 || !st.saves().loadBool("R2Owned")) failed |= 1;
    if (st.status().saved || st.status().message.find(storeFile().string()) == std::string::npos) failed |= 2;
    {
      StoreTransaction t(st);
      st.prefs().setInt("Coins", 750);
      if (t.commit()) failed |= 4;
    }
    st.prefs().setInt("Sniper", 3);
    if (st.prefs().getInt("Coins") != 750 || st.prefs().getInt("Sniper") != 3) failed |= 8;
    if (capture.count(Level::Error) != 1 || capture.count(Level::Warning) != 0) failed |= 16;
    ::_exit(failed);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(dataDir().c_str(), 0755);
  ::chmod(storeFile().c_str(), 0644);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "root here cannot give up its rights";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits)";
  EXPECT_EQ(readBytes(storeFile()), before);
  EXPECT_EQ(listing(), filesBefore);
  EXPECT_EQ(storage().prefs().getInt("Coins"), 700);
}

}  // namespace
