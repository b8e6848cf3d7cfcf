// The --window size text and the window flags on the command line.
#include <gmock/gmock.h>

#include <sstream>

#include "app/window_run.h"

namespace {

// Accepted text is two whole numbers joined by x or X, each from 1 to 16384. The table puts both
// ends next to their refusals: 1x16384 passes, while 0x600 and 16385x100 fail. Spaces, signs,
// exponents and a third number are refused too.
TEST(WindowSize, ReadsWidthByHeightAndRefusesAnythingElse) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  };
  const Case cases[] = {
      {"1280x720", true, 1280, 720},
      {"800X600", true, 800, 600},
      {"1x16384", true, 1, 16384},
      {"", false, 0, 0},
      {"x", false, 0, 0},
      {"0x600", false, 0, 0},
      {"800x", false, 0, 0},
      {"-800x600", false, 0, 0},
      {"800x600x2", false, 0, 0},
      {"16385x100", false, 0, 0},
      {" 800x600", false, 0, 0},
      {"800x600 ", false, 0, 0},
      {"8e2x600", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting at -1, a value no case expects, shows that refused text leaves both outputs
    // untouched.
    int w = -1, h = -1;
    EXPECT_EQ(app::parseWindowSize(c.text, w, h), c.ok);
    EXPECT_EQ(w, c.ok ? c.w : -1);
    EXPECT_EQ(h, c.ok ? c.h : -1);
  }
}

TEST(WindowSize, FlagsReachTheOptionsAndABadSizeIsCode2) {
  // The program name goes in first because argument 0 is not an option. A result of -1 means that
  // no exit code was chosen.
  auto parse = [](std::vector<const char*> args, app::Options& o, std::string& err) {
    args.insert(args.begin(), "longshot");
    std::ostringstream out, e;
    int code = app::parseOptions(static_cast<int>(args.size()), args.data(), o, out, e);
    err = e.str();
    return code;
  };
  app::Options o;
  std::string err;
  EXPECT_EQ(parse({"--window", "1920x1080", "--fullscreen"}, o, err), -1);
  EXPECT_EQ(o.windowWidth, 1920);
  EXPECT_EQ(o.windowHeight, 1080);
  EXPECT_TRUE(o.fullscreen);
  app::Options bad;
  EXPECT_EQ(parse({"--window", "big"}, bad, err), 2);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_THAT(err, testing::HasSubstr("--window"));
}

}  // namespace
