// The device service: web addresses (only http and https, nothing launched headless), quitting,
// quality forwarding, frame rate, vibration and screen sleep.
#include <gtest/gtest.h>

#include "engine/device/device.h"
#include "engine/render/quality.h"
#include "support/engine_test.h"

namespace {

using namespace engine;

class DeviceTest : public testsupport::EngineTest {
 protected:
  // Fetched from the engine at each use, so the tests share the one service that the engine holds.
  Device& device() { return eng().service<Device>(); }
};

TEST_F(DeviceTest, OpenUrlAcceptsOnlyWebAddresses) {
  struct Case {
    const char* url;
    bool accepted;
  };
  const Case cases[] = {
      {"https://example.org/store?id=7", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/Page", true},
      {"ftp://example.org/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=game", false},
      {"https://", false},
      {"https:///path-only", false},
      {"http//example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--flag", false},
      {"", false},
      {"example.org", false},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    EXPECT_EQ(device().openUrl(c.url), c.accepted) << c.url;
    if (c.accepted) expected.emplace_back(c.url);
  }
  EXPECT_EQ(device().openedUrls(), expected);
  // Of the fourteen cases three are accepted, which leaves eleven refusals, each with exactly one
  // warning.
  int refused = static_cast<int>(std::size(cases) - expected.size());
  EXPECT_EQ(logs().count(log::Level::Warning, "Refused to open"), refused);
  EXPECT_FALSE(device().launchesBrowser());  // headless default: record only
}

class QuitProbe : public Component {
 public:
  int quits = 0;
  void onQuit() override { ++quits; }
};

TEST_F(DeviceTest, QuitRunsOnQuitAndRequestsTheLoopToStop) {
  auto& probe = eng().createObject("Probe").addComponent<QuitProbe>();
  EXPECT_FALSE(eng().quitRequested());
  device().quit();
  EXPECT_TRUE(eng().quitRequested());
  // No frame is stepped after quit(), so onQuit must have run inside the call, and only once.
  EXPECT_EQ(probe.quits, 1);
}

TEST_F(DeviceTest, QualityLevelGoesToTheRenderQualitySettings) {
  device().setQualityLevel(1, false);
  auto& quality = eng().service<QualitySettings>();
  EXPECT_EQ(quality.qualityLevel(), 1);
  // The second argument of the call above was false, and the settings must have received it along
  // with the level.
  EXPECT_FALSE(quality.lastChangeExpensive());
  // Changed through the settings this time: the device has to report the level held there, not a
  // copy from its own last call.
  quality.setQualityLevel(0);
  EXPECT_EQ(device().qualityLevel(), 0);
  // A level past the end is clamped to the last one, whose index is the number of levels minus
  // one.
  device().setQualityLevel(99);
  EXPECT_EQ(device().qualityLevel(), static_cast<int>(quality.levels().size()) - 1);
  EXPECT_EQ(device().qualityNames(), quality.names());
}

TEST_F(DeviceTest, FrameRateVibrationAndSleep) {
  // -1 stands for no target rate, and the frame interval is then 0.
  EXPECT_EQ(device().targetFrameRate(), -1);
  EXPECT_EQ(device().frameInterval(), 0);
  device().setTargetFrameRate(60);
  EXPECT_EQ(device().targetFrameRate(), 60);
  EXPECT_DOUBLE_EQ(device().frameInterval(), 1.0 / 60);
  // Zero is stored as -1, so no interval is ever computed by dividing by it.
  device().setTargetFrameRate(0);
  EXPECT_EQ(device().targetFrameRate(), -1);

  device().vibrate();
  device().vibrate();
  // Headless, the requests can be observed only through this count.
  EXPECT_EQ(device().vibrationCount(), 2);

  EXPECT_EQ(device().sleepTimeout(), SleepTimeout::System);
  device().setSleepTimeout(SleepTimeout::Never);
  EXPECT_EQ(device().sleepTimeout(), SleepTimeout::Never);
}

}  // namespace
