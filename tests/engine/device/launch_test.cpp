// Launching the browser: only when allowed, and the address reaches the opener as one argument,
// never through a shell. A stand-in opener on PATH records what it was given.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/device/device.h"
#include "support/engine_test.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

class LaunchTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    fs::create_directories(dataDir() / "bin");
    record_ = dataDir() / "opened.txt";
    std::ofstream(dataDir() / "bin" / "xdg-open")
        << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record_.string() << ".tmp'\nmv '"
        << record_.string() << ".tmp' '" << record_.string() << "'\n";
    fs::permissions(dataDir() / "bin" / "xdg-open", fs::perms::owner_all);
    setenv("PATH", ((dataDir() / "bin").string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    EngineTest::TearDown();
  }
  // The opener's record, waiting up to two seconds for it.
  std::string waitForRecord() {
    for (int i = 0; i < 200 && !fs::exists(record_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path record_;
  std::string oldPath_;
};

TEST_F(LaunchTest, NothingIsLaunchedUnlessAllowed) {
  auto& device = eng().service<Device>();
  ASSERT_TRUE(device.openUrl("https://example.org/"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(record_));
}

TEST_F(LaunchTest, TheAddressIsOneArgumentWithNoShellInBetween) {
  auto& device = eng().service<Device>();
  device.setLaunchesBrowser(true);
  const std::string url = "https://example.org/p?a=$(touch${IFS}pwned)&b=`id`;c=1|d";
  ASSERT_TRUE(device.openUrl(url));
  EXPECT_EQ(waitForRecord(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
  step(2);  // the finished opener is reaped at the end of a frame
  EXPECT_FALSE(device.openUrl("file:///etc/passwd"));
}

}  // namespace
