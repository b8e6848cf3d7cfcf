// The command line, the headless run and the quit moment on signals.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/app.h"
#include "app/screenshots.h"
#include "engine/core/engine.h"
#include "engine/storage/storage.h"
#include "process.h"
#include "support/engine_test.h"

namespace {

// What one parse gave. The code is -1 when the game should go on, 0 after --help and 2 for a
// refusal. The two streams are kept apart so that help text and refusals can be told from each
// other.
struct Parsed {
  int code;
  std::string out, err;
  app::Options options;
};

Parsed parse(std::vector<const char*> args) {
  // parseOptions takes the arguments as main() gets them, so the program's name goes first and the
  // tests list only the flags.
  args.insert(args.begin(), "longshot");
  Parsed p;
  std::ostringstream out, err;
  p.code = app::parseOptions(static_cast<int>(args.size()), args.data(), p.options, out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(CommandLine, FlagsAndValues) {
  Parsed p = parse(
      {"--headless", "--frames", "30", "--seed", "9", "--data-dir", "/tmp/x", "--scene", "Hunt", "--touch"});
  EXPECT_EQ(p.code, -1);
  EXPECT_TRUE(p.options.headless);
  EXPECT_TRUE(p.options.touch);
  // Checked without the flag too, so that the true above is known to come from --touch and not
  // from the default.
  EXPECT_FALSE(parse({"--headless"}).options.touch);
  EXPECT_EQ(p.options.frames, 30);
  EXPECT_EQ(p.options.seed, 9u);
  // seedGiven tells a seed that was asked for from the default, which is 1 as the table further
  // down shows.
  EXPECT_TRUE(p.options.seedGiven);
  EXPECT_EQ(p.options.dataDir, "/tmp/x");
  EXPECT_EQ(p.options.scene, "Hunt");
}

TEST(CommandLine, HelpListsEveryFlag) {
  // Help is a normal end of the program: its text goes to out with code 0, while a refusal goes to
  // err with code 2.
  Parsed p = parse({"--help"});
  EXPECT_EQ(p.code, 0);
  for (const char* flag : {"--headless", "--frames", "--data-dir", "--seed", "--scene", "--screenshot",
                           "--screenshot-at", "--dump-data", "--touch", "--help", "--autoplay", "--mode",
                           "--level", "--expect-fail", "--watch-cutscene"})
    EXPECT_THAT(p.out, testing::HasSubstr(flag));
}

// The edges of each number's range are accepted; a scene given by digits is a build index.
TEST(CommandLine, NumbersAtTheEdgesOfTheirRange) {
  // Rows also state the defaults of the flags they leave out: frames -1, seed 1, sceneIndex -1 and
  // an empty scene.
  struct Case {
    std::vector<const char*> args;
    int frames;
    std::uint64_t seed;
    int sceneIndex;
    std::string scene;
  };
  // 100000000 is the largest frame count, as one more is refused further down.
  // 18446744073709551615 is 2^64 - 1, the largest 64-bit seed, and 2147483647 the largest 32-bit
  // int. Leading zeros do not mean octal: "007" is 7.
  const Case cases[] = {
      {{"--frames", "0", "--seed", "0"}, 0, 0, -1, ""},
      {{"--frames", "100000000", "--seed", "18446744073709551615"}, 100000000, 18446744073709551615u, -1, ""},
      {{"--frames", "007", "--scene", "0"}, 7, 1, 0, "0"},
      {{"--scene", "2147483647"}, -1, 1, 2147483647, "2147483647"},
      {{"--scene", "-1"}, -1, 1, -1, "-1"},  // a name, not an index (and no scene has it)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Parsed p = parse(c.args);
    ASSERT_EQ(p.code, -1) << p.err;
    EXPECT_EQ(p.options.frames, c.frames);
    EXPECT_EQ(p.options.seed, c.seed);
    EXPECT_EQ(p.options.sceneIndex, c.sceneIndex);
    EXPECT_EQ(p.options.scene, c.scene);
  }
}

// The autoplay flags: a mode, a level or all, a failure road, sitting the opening cutscene out;
// headless unless a window is asked for.
TEST(CommandLine, AutoplayFlags) {
  // A mode of -1 means that none was chosen, 0 is herbi and 1 is carni. Level 0 stands for all
  // levels and is also the default. The road stays empty without --expect-fail.
  struct Case {
    std::vector<const char*> args;
    int mode, level;
    std::string road;
    bool headless;
    // The default value lets rows that do not use the flag leave it out.
    bool watchCutscene = false;
  };
  const Case cases[] = {
      {{"--autoplay"}, -1, 0, "", true},
      {{"--autoplay", "--mode", "carni", "--level", "10"}, 1, 10, "", true},
      {{"--autoplay", "--mode", "herbi", "--level", "all", "--expect-fail", "time"}, 0, 0, "time", true},
      {{"--autoplay", "--level", "1", "--expect-fail", "player", "--window", "800x600"},
       -1,
       1,
       "player",
       false},
      {{"--autoplay", "--expect-fail", "prey", "--fullscreen"}, -1, 0, "prey", false},
      {{"--autoplay", "--level", "2", "--watch-cutscene"}, -1, 2, "", true, true},
      {{"--autoplay", "--mode", "carni", "--expect-fail", "line"}, 1, 0, "line", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Parsed p = parse(c.args);
    ASSERT_EQ(p.code, -1) << p.err;
    EXPECT_TRUE(p.options.autoplay);
    EXPECT_EQ(p.options.autoplayMode, c.mode);
    EXPECT_EQ(p.options.autoplayLevel, c.level);
    EXPECT_EQ(p.options.expectFail, c.road);
    EXPECT_EQ(p.options.headless, c.headless);
    EXPECT_EQ(p.options.watchCutscene, c.watchCutscene);
  }
  // An ordinary run must not switch autoplay on, or the checks in the loop would prove nothing.
  EXPECT_FALSE(parse({"--frames", "3"}).options.autoplay);
}

// Whatever the value, a refusal is exactly one printable line, starting with the program's name.
void expectOneLineRefusal(const Parsed& p) {
  EXPECT_EQ(p.code, 2);
  // A single newline that is also the last byte means one complete line, even when the refused
  // value held newlines of its own.
  EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
  EXPECT_TRUE(p.err.ends_with("\n")) << p.err;
  EXPECT_THAT(p.err, testing::StartsWith("longshot: "));
  // The cap makes sure that a value of 5000 characters is shortened or left out, not echoed whole.
  EXPECT_LT(p.err.size(), 400u);
  // The final newline is the one control byte allowed, so it is cut off first. The rest must be
  // 0x20 to 0x7e. Byte 0xff fails whether char is signed or not: as -1 it misses the lower bound,
  // as 255 the upper.
  for (const char c : p.err.substr(0, p.err.size() - 1))
    EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(static_cast<unsigned char>(c)) << " in " << p.err;
}

// Moments of run time for extra captures: sorted, once each, named after the main file; with
// --autoplay a screenshot asks for a window, since a headless run draws nothing.
TEST(CommandLine, ScreenshotMoments) {
  Parsed p = parse({"--screenshot", "/tmp/h.png", "--screenshot-at", "30,5,30,0"});
  ASSERT_EQ(p.code, -1) << p.err;
  EXPECT_EQ(p.options.screenshotAt, (std::vector<int>{0, 5, 30}));
  // The moment goes before the extension when there is one, otherwise at the end of the name.
  EXPECT_EQ(app::momentFile("/tmp/h.png", 5), "/tmp/h-5s.png");
  EXPECT_EQ(app::momentFile("/tmp/shot", 12), "/tmp/shot-12s");
  EXPECT_FALSE(parse({"--autoplay", "--screenshot", "/tmp/h.png"}).options.headless);
  // An explicit --headless wins over the window that --screenshot would ask for.
  EXPECT_TRUE(parse({"--autoplay", "--headless", "--screenshot", "/tmp/h.png"}).options.headless);
}

TEST(CommandLine, BadFlagsAndValuesGetOneLineAndCode2) {
  // Levels run from 1 to 10, so 0 and 11 are the nearest wrong ones; 0 is refused as input
  // although the options use it to mean all. Words must match in case, so "All" is refused where
  // "all" is accepted.
  const std::vector<std::vector<const char*>> cases = {
      {"--bogus"},
      {"--frames", "many"},
      {"--frames", "-4"},
      {"--frames"},
      {"--seed", "x"},
      {"stray"},
      {"--mode", "herbi"},  // the autoplay flags need --autoplay
      {"--level", "3"},
      {"--expect-fail", "time"},
      {"--watch-cutscene"},
      {"--autoplay", "--mode", "fish"},
      {"--autoplay", "--mode", ""},
      {"--autoplay", "--level", "0"},
      {"--autoplay", "--level", "11"},
      {"--autoplay", "--level", "All"},
      {"--autoplay", "--level", ""},
      {"--autoplay", "--expect-fail", "bear"},
      {"--autoplay", "--expect-fail", ""},
      {"--screenshot-at", "5"},  // needs --screenshot
      {"--screenshot", "/tmp/s.png", "--screenshot-at", "5,,6"},
      {"--screenshot", "/tmp/s.png", "--screenshot-at", "2.5"},
      {"--screenshot", "/tmp/s.png", "--screenshot-at", "-1"},
      {"--screenshot", "/tmp/s.png", "--screenshot-at", "1000001"},
      {"--screenshot", "/tmp/s.png", "--screenshot-at", ""}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args.front());
    expectOneLineRefusal(parse(args));
  }
}

TEST(CommandLine, HostileValuesAreRefusedInOneLine) {
  // Too many digits for any integer type, and far more text than the 400 bytes a refusal may take.
  const std::string longDigits(5000, '9');
  const std::string longName(5000, 'x');
  // Many of these get past lenient parsing: strtol skips the space in " 5", takes "+5" and stops
  // after the 5 of "5abc", while strtod accepts nan, inf and 1e3. The last value is 2^64, which
  // would wrap to 0 as an unchecked 64-bit number.
  const std::vector<std::string> numbers = {
      "-1", "nan", "NaN",  "inf",      "",     "1e3",      "0x10", " 5",  "5 ",
      "+5", "3.5", "5abc", "\xff\xfe", "4\n5", longDigits, "-0x1", "\t7", "18446744073709551616"};
  for (const char* flag : {"--frames", "--seed"})
    for (const std::string& value : numbers) {
      SCOPED_TRACE(std::string(flag) + " " + testing::PrintToString(value.substr(0, 30)));
      expectOneLineRefusal(parse({flag, value.c_str()}));
    }
  // 2147483648 is one past the largest 32-bit int and would turn negative if it were narrowed
  // unchecked. As a scene it is refused for being too large an index, not taken as a name, unlike
  // "-1" in the table above. Later rows put raw bytes, a newline and an escape sequence into the
  // flag itself.
  const std::vector<std::vector<std::string>> others = {
      {"--seed", "-1"},
      {"--seed", "18446744073709551616"},
      {"--seed", "99999999999999999999999"},
      {"--frames", "100000001"},
      {"--frames", "99999999999"},
      {"--frames", "2147483648"},
      {"--scene", "99999999999"},
      {"--scene", "2147483648"},
      {"--scene", longDigits},
      {"--scene", ""},
      {"--data-dir", ""},
      {"--screenshot", ""},
      {"--window", ""},
      {"--window", "99999999999x720"},
      {"--window", "-1280x720"},
      {"--window", "1280x720\xff"},
      {"--window", "+1280x720"},
      {"--frames=" + longDigits},
      {"--\xff\xfe"},
      {"--" + longName},
      {"stray\nsecond line"},
      {"\x1b[2J"},
  };
  for (const auto& args : others) {
    SCOPED_TRACE(testing::PrintToString(args.front().substr(0, 30)) +
                 (args.size() > 1 ? " " + testing::PrintToString(args[1].substr(0, 30)) : ""));
    // argv only points into the strings of args, which belong to others and so outlive the call to
    // parse.
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    expectOneLineRefusal(parse(argv));
  }
}

#ifdef LONGSHOT_BINARY
using testsupport::ProcessRun;

// The empty default path is for runs that end by themselves; a test that wants the signal names
// the file whose appearance triggers it.
ProcessRun start(const std::string& args, const std::filesystem::path& signalWhenExists = {}) {
  return testsupport::runCommand(std::string(LONGSHOT_BINARY) + " " + args, signalWhenExists);
}

TEST(Executable, HeadlessRunsTheStartupSceneForNFrames) {
  testsupport::TempFolder data;
  ProcessRun r = start("--headless --frames 120 --data-dir " + data.path().string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, testing::HasSubstr("ran 120 frames"));
  ProcessRun bad = start("--frames=x");
  // The process exits with the code that parseOptions returned.
  EXPECT_EQ(bad.status, 2);
}

TEST(Executable, BadValuesExitWith2BeforeTheGameStarts) {
  for (const char* args : {"--scene 99999999999", "--seed -1", "--seed 18446744073709551616", "--seed ''",
                           "--data-dir ''", "--frames 1e9"}) {
    SCOPED_TRACE(args);
    ProcessRun r = start(args);
    EXPECT_EQ(r.status, 2) << r.out;
    // One line in all also shows that the game logged nothing before it gave up.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  }
}

// Opens the store of a data folder the way the game does, for a test to read or prepare it.
struct Store {
  // The folder is set before storage() can first ask for the service, so the store is opened
  // there. The engine member is already built at this point, because members are initialised
  // before the constructor's body runs.
  explicit Store(const std::filesystem::path& folder) { engine.setDataFolder(folder.string()); }
  engine::Storage& storage() { return engine.service<engine::Storage>(); }
  engine::Engine engine{1};
};

TEST(Executable, SigtermRunsTheQuitMomentAndTheProfileIsSaved) {
  testsupport::TempFolder data;
  {
    // A returning player: the stored preferences are what the profile loads.
    Store store(data.path());
    store.storage().prefs().setInt("FirstGameRun", 1);
    // The numbers return under other names: Coins 4321 as MoneyInBank and StartDeerlevel 3 as
    // LevelId. Finding them in the save store proves that the profile was both loaded and saved.
    store.storage().prefs().setInt("Coins", 4321);
    store.storage().prefs().setInt("StartDeerlevel", 3);
    // Closing puts the values on disk and removes the write-ahead log before the game opens the
    // same store.
    store.storage().close();
  }
  // A log left over from the preparation would trigger the signal at once, before the game has set
  // its handlers.
  ASSERT_FALSE(std::filesystem::exists(data.path() / "store.db-wal"));
  // The write-ahead log appears when the game opens the store, after its signal handlers are set.
  ProcessRun r = start("--headless --data-dir " + data.path().string(), data.path() / "store.db-wal");
  // Status 0 means that the process finished its quit moment and returned, instead of dying of the
  // signal.
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, testing::HasSubstr("quit moment done"));
  // Only the profile's save writes these save-store entries.
  Store store(data.path());
  engine::SaveStore& saves = store.storage().saves();
  // Existence is checked first, to tell an entry that was never written from one with a wrong
  // value.
  ASSERT_TRUE(saves.exists("MoneyInBank"));
  EXPECT_EQ(saves.loadInt("MoneyInBank"), 4321);
  EXPECT_EQ(saves.loadInt("LevelId"), 3);
}

TEST(Executable, DumpDataPrintsTheNamedFolder) {
  testsupport::TempFolder data, home;
  {
    Store store(data.path());
    store.storage().prefs().setString("dump_marker", "from the named folder");
    store.storage().close();
  }
  // The default folder is an empty one, so only --data-dir can bring the marker.
  const char* oldHome = std::getenv("XDG_DATA_HOME");
  // Copied now, because setenv may invalidate the pointer that getenv returned. After this oldHome
  // only tells whether the variable was set at all, which decides between restoring and unsetting
  // it.
  const std::string saved = oldHome ? oldHome : "";
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  // Both runs come before the first check, so the variable is restored whatever the checks find.
  // The child processes inherit the changed value.
  ProcessRun r = start("--dump-data --data-dir " + data.path().string());
  ProcessRun fallback = start("--dump-data");
  if (oldHome)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_THAT(r.out, testing::HasSubstr("dump_marker"));
  EXPECT_THAT(r.out, testing::HasSubstr("from the named folder"));
  EXPECT_EQ(fallback.status, 0) << fallback.out;
  // The marker's absence here rules out that the first run took it from the default folder.
  EXPECT_THAT(fallback.out, testing::Not(testing::HasSubstr("dump_marker")));
}
#endif

}  // namespace
