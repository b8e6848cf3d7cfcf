// Exit code 4: a headless run whose progress could not be saved says so in the exit code.
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "support/engine_test.h"

namespace {

#ifdef LONGSHOT_BINARY
struct Finished {
  int status = -1;
  std::string out;
};

Finished runGame(const std::string& args) {
  Finished r;
  FILE* p = ::popen((std::string(LONGSHOT_BINARY) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ExitCode, ProgressThatCouldNotBeSavedEndsWithCode4AfterOneLine) {
  testsupport::TempFolder data;
  // A folder where the store file would be: the stores can only live in memory.
  std::filesystem::create_directories(data.path() / "store.db");
  Finished r = runGame("--headless --frames 30 --data-dir " + data.path().string());
  EXPECT_EQ(r.status, 4) << r.out;
  EXPECT_EQ(countOf(r.out, "storage: "), 1) << r.out;
  EXPECT_THAT(r.out, testing::HasSubstr("ran 30 frames"));

  Finished fine = runGame("--headless --frames 30 --data-dir " + (data.path() / "fine").string());
  EXPECT_EQ(fine.status, 0) << fine.out;
  EXPECT_EQ(countOf(fine.out, "storage: "), 0) << fine.out;
}

TEST(ExitCode, HelpListsTheExitCodes) {
  Finished r = runGame("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.out, testing::HasSubstr("4 (headless) progress could not be saved"));
}
#endif

}  // namespace
