// The command line, the headless run and the quit moment on signals.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/app.h"
#include "support/engine_test.h"

namespace {

struct Parsed {
  int code;
  std::string out, err;
  app::Options options;
};

Parsed parse(std::vector<const char*> args) {
  args.insert(args.begin(), "longshot");
  Parsed p;
  std::ostringstream out, err;
  p.code = app::parseOptions(static_cast<int>(args.size()), args.data(), p.options, out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(CommandLine, FlagsAndValues) {
  Parsed p =
      parse({"--headless", "--frames", "30", "--seed", "9", "--data-dir", "/tmp/x", "--scene", "Hunt"});
  EXPECT_EQ(p.code, -1);
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.frames, 30);
  EXPECT_EQ(p.options.seed, 9u);
  EXPECT_TRUE(p.options.seedGiven);
  EXPECT_EQ(p.options.dataDir, "/tmp/x");
  EXPECT_EQ(p.options.scene, "Hunt");
}

TEST(CommandLine, HelpListsEveryFlag) {
  Parsed p = parse({"--help"});
  EXPECT_EQ(p.code, 0);
  for (const char* flag :
       {"--headless", "--frames", "--data-dir", "--seed", "--scene", "--screenshot", "--dump-data", "--help"})
    EXPECT_THAT(p.out, testing::HasSubstr(flag));
}

TEST(CommandLine, BadFlagsAndValuesGetOneLineAndCode2) {
  const std::vector<std::vector<const char*>> cases = {{"--bogus"},  {"--frames", "many"}, {"--frames", "-4"},
                                                       {"--frames"}, {"--seed", "x"},      {"stray"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args.front());
    Parsed p = parse(args);
    EXPECT_EQ(p.code, 2);
    EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
    EXPECT_THAT(p.err, testing::StartsWith("longshot: "));
  }
}

#ifdef LONGSHOT_BINARY
// Runs the executable; returns its exit status and what it printed.
struct ProcessRun {
  int status = -1;
  std::string out;
};

// With `signalWhenExists`, SIGTERM goes to the process once that file exists (the game has started:
// its signal handlers are in place before it opens the player's store), or after ten seconds.
ProcessRun start(const std::string& args, const std::filesystem::path& signalWhenExists = {}) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    execl("/bin/sh", "sh", "-c", (std::string("exec ") + LONGSHOT_BINARY + " " + args).c_str(), nullptr);
    _exit(127);
  }
  close(fds[1]);
  if (!signalWhenExists.empty()) {
    for (int i = 0; i < 1000 && !std::filesystem::exists(signalWhenExists); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a few frames into the run
    kill(pid, SIGTERM);
  }
  ProcessRun r;
  std::array<char, 4096> buf;
  ssize_t n;
  while ((n = read(fds[0], buf.data(), buf.size())) > 0)
    r.out.append(buf.data(), static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

TEST(Executable, HeadlessRunsTheStartupSceneForNFrames) {
  testsupport::TempFolder data;
  ProcessRun r = start("--headless --frames 120 --data-dir " + data.path().string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, testing::HasSubstr("ran 120 frames"));
  ProcessRun bad = start("--frames=x");
  EXPECT_EQ(bad.status, 2);
}

TEST(Executable, SigtermRunsTheQuitMoment) {
  testsupport::TempFolder data;
  ProcessRun r = start("--headless --data-dir " + data.path().string(), data.path() / "store.db");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, testing::HasSubstr("quit moment done"));
}
#endif

}  // namespace
