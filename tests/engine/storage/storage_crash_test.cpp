// The crash campaign: a writer process saving profile-sized transactions is killed at random
// moments, over and over, on one store. After every kill the store opens cleanly, every save the
// writer saw committed is there, and no save is there in part.
// LONGSHOT_CRASH_ROUNDS sets the number of rounds (bench/crash_campaign runs 1,000).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "engine/storage/storage.h"
#include "store_files.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using engine::Storage;
using engine::StoreTransaction;
using engine::log::Level;

constexpr int kValuesPerSave = 45;

int rounds() {
  const char* env = std::getenv("LONGSHOT_CRASH_ROUNDS");
  int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 200;
}

// The writer: saves generation after generation, each one transaction of every value (and, now
// and then, a record that spans pages), and reports each generation once its commit returned.
[[noreturn]] void writer(const fs::path& folder, int reportFd) {
  engine::Engine e(1);
  e.setDataFolder(folder.string());
  auto& st = e.service<Storage>();
  for (int gen = st.saves().loadInt("gen", 0) + 1;; ++gen) {
    StoreTransaction save(st);
    for (int i = 0; i < kValuesPerSave; ++i) st.saves().saveInt("v" + std::to_string(i), gen);
    if (gen % 5 == 0) st.saves().saveRecord("specs", std::string(6000, static_cast<char>('a' + gen % 26)));
    st.prefs().setInt("gen", gen);
    st.saves().saveInt("gen", gen);
    if (!save.commit()) ::_exit(3);
    if (::write(reportFd, &gen, sizeof gen) != sizeof gen) ::_exit(2);
  }
}

class StorageCrash : public testsupport::EngineTest {};

TEST_F(StorageCrash, EveryCommittedSaveSurvivesAKillAndNoSaveIsHalfThere) {
  const fs::path folder = dataDir() / "campaign";
  std::mt19937 random(20261223);
  const int n = rounds();
  int highest = 0, lost = 0, mixed = 0, unclean = 0, killedBeforeAnySave = 0;
  const auto started = std::chrono::steady_clock::now();
  for (int round = 0; round < n; ++round) {
    int fd = -1;
    pid_t child = storetest::forkReporting(fd, [&](int reportFd) { writer(folder, reportFd); });
    ASSERT_GE(child, 0);
    // Kill after 0-1 reported saves plus up to 2 ms: while opening, mid-save or between saves.
    const int waitFor = static_cast<int>(random() % 2);
    int got = 0, value = 0;
    for (; got < waitFor && ::read(fd, &value, sizeof value) == sizeof value; ++got)
      highest = std::max(highest, value);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (::read(fd, &value, sizeof value) == sizeof value) {
      highest = std::max(highest, value);
      ++got;
    }
    ::close(fd);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself (exit " << WEXITSTATUS(status) << ")";
    if (got == 0) ++killedBeforeAnySave;

    if (storetest::integrity(folder / "store.db") != "ok") ++unclean;
    eng().setDataFolder(folder.string());
    auto& st = eng().service<Storage>();
    const int gen = st.saves().loadInt("gen", 0);
    if (gen < highest) ++lost;
    bool whole = st.prefs().getInt("gen", 0) == gen;
    for (int i = 0; i < kValuesPerSave; ++i)
      whole = whole && st.saves().loadInt("v" + std::to_string(i), 0) == gen;
    if (!whole) ++mixed;
    highest = std::max(highest, gen);
    st.close();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "crash campaign: " << n << " kills, " << highest << " saves committed, " << lost
            << " committed saves lost, " << mixed << " half-written saves, " << unclean << " unclean files, "
            << killedBeforeAnySave << " kills before the first save of the round, " << seconds << " s\n";
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(unclean, 0);
  EXPECT_EQ(logs().count(Level::Warning) + logs().count(Level::Error), 0);
  EXPECT_GT(highest, n / 2);  // the writer did get to save, round after round
}

}  // namespace
