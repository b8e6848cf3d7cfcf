// The scripted player through the real scenes: every level whose animals exist is won, the
// failure roads end as scripted, the same seed gives the same hunt (also in a child process),
// the opening cutscene skipped or sat through, and a hunt left mid-way (or mid-bullet-camera)
// saves the profile.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "actors/CommonBehavior.h"
#include "app/autoplay.h"
#include "app/hunt_pilot.h"
#include "content/content.h"
#include "content/hunt/hunt_levels.h"
#include "content/hunt/level_list.h"
#include "data/SO_MainManager.h"
#include "engine/core/log.h"
#include "engine/storage/storage.h"
#include "level/GameManagerScript.h"
#include "level/LevelManager.h"
#include "process.h"
#include "support/engine_test.h"

namespace {

using nlohmann::json;

class HuntEndToEnd : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    start();
  }
  void start() {
    content::registerContent(eng());
    eng().loadScene(0);
  }
  // Plays the plan as `longshot --autoplay` does; one parsed line per level.
  std::vector<json> autoplay(const app::AutoplayPlan& plan, int* code = nullptr) {
    std::ostringstream out;
    const volatile int stop = 0;
    const int c = app::runAutoplay(eng(), plan, nullptr, out, stop);
    if (code) *code = c;
    std::vector<json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
  // Up to the level list, as autoplay gets there; then `pilot` is stepped until `until` holds.
  void toLevelList() {
    app::passStartup(eng(), [&] { return step(), true; });
  }
  bool fly(app::HuntPilot& pilot, const std::function<bool()>& until, int maxFrames = 60 * 600) {
    for (int f = 0; f < maxFrames; ++f) {
      step();
      if (pilot.afterFrame() || (until && until())) return true;
    }
    return false;
  }
};

int targets(const content::HuntLevel& row) {
  int n = 0;
  for (const auto& a : row.animals) n += a.target ? 1 : 0;
  return n;
}

class EveryLevel : public HuntEndToEnd, public testing::WithParamInterface<int> {};

// Each level is won with every target killed (on an organ level, by a shot at its organ).
TEST_P(EveryLevel, IsWon) {
  const content::HuntLevel& row = content::kHuntLevels[static_cast<std::size_t>(GetParam())];
  int code = -1;
  const auto lines = autoplay({row.mode, row.level, app::Expect::Win}, &code);
  ASSERT_EQ(lines.size(), 1u);
  const json& r = lines[0];
  SCOPED_TRACE(r.dump());
  EXPECT_EQ(code, 0);
  EXPECT_EQ(r["result"], "won");
  EXPECT_EQ(r["reason"], "all targets killed");
  EXPECT_TRUE(r["expected"].get<bool>());
  EXPECT_EQ(r["kills"], targets(row));
  EXPECT_GE(r["shots"].get<int>(), targets(row));
  EXPECT_GT(r["game_seconds"].get<double>(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, testing::Range(0, content::kHuntLevelCount),
                         [](const auto& info) {
                           const content::HuntLevel& row =
                               content::kHuntLevels[static_cast<std::size_t>(info.param)];
                           return std::string(row.mode == 0 ? "Herbi" : "Carni") + std::to_string(row.level);
                         });

// The failure roads, one test each (each hunt plays for minutes of game time).
struct Road {
  app::Expect expect;
  int mode, level;
  const char* reason;
  const char* name;
  int kills;  // the organ road's body kill is made, and refused
};
// Holding fire on a timed level runs the clock out, near the bears the prey is taken, and the
// walking ibex crosses its finish line; a near miss brings a wild animal onto the stand; a body
// shot through the X-ray view on an organ level is refused.
const Road kRoads[] = {{app::Expect::Time, 0, 4, "time over", "Time", 0},
                       {app::Expect::Prey, 0, 7, "prey killed", "Prey", 0},
                       {app::Expect::Line, 1, 1, "target through the line", "Line", 0},
                       {app::Expect::Player, 0, 1, "player killed", "Player", 0},
                       {app::Expect::Organ, 0, 10, "body shot on an organ level", "Organ", 1}};

void PrintTo(const Road& r, std::ostream* os) { *os << r.name; }

class FailureRoadEndToEnd : public HuntEndToEnd, public testing::WithParamInterface<Road> {};

TEST_P(FailureRoadEndToEnd, FailureRoadsEndAsScripted) {
  const Road& c = GetParam();
  int code = -1;
  const auto lines = autoplay({c.mode, c.level, c.expect}, &code);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["result"], "lost") << lines[0].dump();
  EXPECT_EQ(lines[0]["reason"], c.reason);
  EXPECT_EQ(lines[0]["kills"], c.kills);
  EXPECT_TRUE(lines[0]["expected"].get<bool>());
  EXPECT_EQ(code, 0);
  EXPECT_EQ(eng().activeScene().name, content::kMainMenuScene);  // left through "Home"
}

INSTANTIATE_TEST_SUITE_P(Roads, FailureRoadEndToEnd, testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.name); });

// The same seed and the same input: the same hunt, here and in a child process.
// A completed hunt stops time on its result screen; the next hunt of the same run, entered from
// the level list, still plays (its opening and briefing run in game time).
TEST_F(HuntEndToEnd, ASecondHuntInTheSameRunPlays) {
  for (int level : {1, 3}) {
    SCOPED_TRACE(level);
    const auto lines = autoplay({0, level, app::Expect::Win});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["result"], "won") << lines[0].dump();
  }
}

TEST_F(HuntEndToEnd, SameSeedSameHunt) {
  const app::AutoplayPlan plan{0, 5, app::Expect::Win};
  const std::string first = autoplay(plan)[0]["hash"];
  restartEngine();
  start();
  EXPECT_EQ(autoplay(plan)[0]["hash"], first);
  testsupport::TempFolder folder;
  const auto run =
      testsupport::runCommand(std::string(LONGSHOT_BINARY) + " --autoplay --mode herbi --level 5 --seed " +
                              std::to_string(kSeed) + " --data-dir " + folder.path().string());
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_THAT(run.out, testing::HasSubstr("\"hash\":\"" + first + "\""));
}

// Quitting mid-hunt or while the bullet camera flies runs the quit moment: the profile is saved.
TEST_F(HuntEndToEnd, QuitMidHuntSavesTheProfile) {
  const std::pair<const char*, std::function<bool(engine::Engine&)>> moments[] = {
      {"mid-hunt",
       [](engine::Engine& e) { return level::LevelManager::levelsActivated && e.time().scale() == 1; }},
      {"mid-bullet-camera", [](engine::Engine& e) { return e.time().scale() < 0.5f; }}};
  int money = 4321;
  for (const auto& [name, moment] : moments) {
    SCOPED_TRACE(name);
    toLevelList();
    app::HuntPilot pilot(eng(), 0, 1, app::Expect::Win);
    // The shared flags outlive a scene: the moment counts only inside the hunt.
    ASSERT_TRUE(fly(pilot, [&] { return eng().activeScene().name == content::kHuntScene && moment(eng()); }));
    ASSERT_EQ(eng().activeScene().name, content::kHuntScene);
    VelmorScripts::SO_MainManager::Instance()->MoneyInBank = ++money;
    eng().quit();
    restartEngine();
    EXPECT_EQ(eng().service<engine::Storage>().saves().loadInt("MoneyInBank"), money);
    start();
  }
}

// The opening cutscene comes before the briefing: SKIP is pressed once it shows (4 s in), or the
// cutscene is sat through to the hunter's arrival at the stand; either way the level is won.
TEST_F(HuntEndToEnd, OpeningCutsceneIsSkippedOrSatThrough) {
  for (bool skip : {true, false}) {
    SCOPED_TRACE(skip ? "skipped" : "sat through");
    toLevelList();
    app::HuntPilot pilot(eng(), 0, 1, app::Expect::Win, skip);
    double began = -1, handOver = -1;
    bool walked = false;
    ASSERT_TRUE(fly(pilot, [&] {
      if (eng().activeScene().name != content::kHuntScene) return false;
      if (began < 0) began = eng().time().now();
      if (auto* walker = eng().findFirst<actors::CommonBehavior>()) walked |= !walker->RunUpdate;
      if (!level::LevelManager::instance) return false;
      handOver = eng().time().now() - began;
      return true;
    }));
    if (skip) {
      EXPECT_NEAR(handOver, 4.0, 0.3);
      EXPECT_FALSE(walked);
    } else {
      EXPECT_GT(handOver, 9.0);
      EXPECT_TRUE(walked);  // the hunter's arrival handed over
    }
    ASSERT_TRUE(fly(pilot, nullptr));
    EXPECT_EQ(pilot.result().result, "won");
    EXPECT_EQ(logs().count(engine::log::Level::Error), 0);
    restartEngine();
    start();
  }
}

// Without the rate-us panel a level that shows it still completes: one content error, and the
// player leaves through "Home".
TEST_F(HuntEndToEnd, MissingRateUsPanelIsOneErrorAndTheHuntEnds) {
  toLevelList();
  app::HuntPilot pilot(eng(), 0, 3, app::Expect::Win);
  ASSERT_TRUE(fly(pilot, [&] { return level::GameManagerScript::Instance.get() != nullptr; }));
  auto* gm = level::GameManagerScript::Instance.get();
  eng().destroy(*gm->RateusPanel);
  ASSERT_TRUE(fly(pilot, nullptr));
  EXPECT_EQ(pilot.result().result, "won");
  EXPECT_EQ(logs().count(engine::log::Level::Error, "RateusPanel"), 1);
  EXPECT_EQ(eng().activeScene().name, content::kMainMenuScene);
}

}  // namespace
