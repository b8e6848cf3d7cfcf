// One game per data folder: the lock itself, then two real copies of the game on one folder.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/folder_lock.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using app::FolderLock;
using testing::HasSubstr;

std::string contents(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST(FolderLock, OneHolderAtATimeAndTheOthersLearnWhoHoldsIt) {
  testsupport::TempFolder root;
  const fs::path folder = root.path() / "data";  // created by the lock
  const std::string self = std::to_string(::getpid());
  {
    FolderLock first;
    ASSERT_EQ(first.acquire(folder.string()), FolderLock::Outcome::Locked) << first.reason();
    EXPECT_EQ(contents(folder / FolderLock::kFileName), self + "\n");
    // A second open of the lock file competes like another process would.
    FolderLock second;
    EXPECT_EQ(second.acquire(folder.string()), FolderLock::Outcome::InUse);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.holderPid(), ::getpid());
    const std::string line = app::folderInUseMessage(folder.string(), second.holderPid());
    EXPECT_THAT(line, HasSubstr(folder.string()));
    EXPECT_THAT(line, HasSubstr("process " + self));
    EXPECT_EQ(line.find('\n'), std::string::npos);
  }
  // Released with its holder; the id a finished copy left behind is no claim.
  std::ofstream(folder / FolderLock::kFileName) << "999999\n";
  FolderLock third;
  EXPECT_EQ(third.acquire(folder.string()), FolderLock::Outcome::Locked);
  EXPECT_EQ(contents(folder / FolderLock::kFileName), self + "\n");
}

TEST(FolderLock, ALinkPlantedAsTheLockFileIsNotFollowed) {
  testsupport::TempFolder folder, outside;
  std::ofstream(outside.path() / "victim") << "precious";
  fs::create_symlink(outside.path() / "victim", folder.path() / FolderLock::kFileName);
  FolderLock lock;
  EXPECT_EQ(lock.acquire(folder.path().string()), FolderLock::Outcome::Unavailable);
  EXPECT_THAT(lock.reason(), HasSubstr("symbolic link"));
  EXPECT_EQ(contents(outside.path() / "victim"), "precious");
}

#ifdef LONGSHOT_BINARY
// A copy of the game running in the background, its output going to a file.
class Game {
 public:
  Game(const std::string& args, const fs::path& output) : output_(output) {
    pid_ = fork();
    if (pid_ == 0) {
      int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(fd, 1);
      dup2(fd, 2);
      execl("/bin/sh", "sh", "-c", (std::string("exec ") + LONGSHOT_BINARY + " " + args).c_str(), nullptr);
      _exit(127);
    }
  }
  ~Game() {
    if (status_ < 0 && pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }
  // True once the process has ended (its exit status is then status()).
  bool ended() {
    int st = 0;
    if (status_ < 0 && waitpid(pid_, &st, WNOHANG) == pid_)
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return status_ >= 0;
  }
  int wait() {
    while (!ended()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return status_;
  }
  int status() const { return status_; }
  std::string output() const { return contents(output_); }

 private:
  fs::path output_;
  pid_t pid_ = -1;
  int status_ = -1;
};

TEST(FolderLockExecutable, TwoCopiesStartedTogetherOnOneFolder) {
  testsupport::TempFolder data, logs;
  const std::string dir = data.path().string();
  Game a("--headless --data-dir " + dir, logs.path() / "a"),
      b("--headless --data-dir " + dir, logs.path() / "b");
  for (int i = 0; i < 2000 && !a.ended() && !b.ended(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_NE(a.ended(), b.ended()) << "exactly one copy must give way\n" << a.output() << b.output();
  Game& loser = a.ended() ? a : b;
  Game& winner = a.ended() ? b : a;
  EXPECT_EQ(loser.status(), app::kFolderInUseExitCode);
  const std::string line = loser.output();
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  EXPECT_THAT(line, HasSubstr(dir));
  EXPECT_THAT(line, HasSubstr("process " + std::to_string(winner.pid())));

  // The support dump reads the folder while the game runs.
  Game dump("--dump-data --data-dir " + dir, logs.path() / "dump");
  EXPECT_EQ(dump.wait(), 0) << dump.output();
  EXPECT_THAT(dump.output(), HasSubstr("\"dataFolder\": \"" + dir + "\""));
  EXPECT_FALSE(winner.ended());

  kill(winner.pid(), SIGTERM);
  EXPECT_EQ(winner.wait(), 0) << winner.output();
  Game next("--headless --frames 5 --data-dir " + dir, logs.path() / "next");
  EXPECT_EQ(next.wait(), 0) << next.output();
}
#endif

}  // namespace
