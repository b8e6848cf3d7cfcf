// Where the executable finds the game's content: an installed game, a moved binary, the
// LONGSHOT_CONTENT_DIR override, and the build tree the tests run from.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "content/content.h"
#include "process.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using testsupport::runCommand;

TEST(ContentLookup, TheBuildTreeHoldsTheContent) {
  const fs::path root = content::contentFolder();
  ASSERT_FALSE(root.empty());
  EXPECT_TRUE(fs::is_regular_file(root / "game" / "SO_MainManager.json"));
  std::vector<std::string> kinds;
  for (const fs::path& f : content::assetKindFolders(root)) kinds.push_back(f.filename().string());
  EXPECT_THAT(kinds, testing::IsSupersetOf({"animals", "levels", "settings", "skins", "weapons"}));
  EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
}

#if defined(LONGSHOT_BINARY) && defined(LONGSHOT_BUILD_DIR) && defined(LONGSHOT_CMAKE)
// Runs `binary` headless for a few frames in a fresh data folder, with `env` before it.
testsupport::ProcessRun runGame(const fs::path& binary, const std::string& env = "") {
  testsupport::TempFolder data;
  return runCommand("env -u LONGSHOT_CONTENT_DIR " + env + " " + binary.string() +
                    " --headless --frames 5 --data-dir " + data.path().string());
}

TEST(ContentLookup, AnInstalledGameFindsItsContent) {
  testsupport::TempFolder prefix;
  const auto install = runCommand(std::string(LONGSHOT_CMAKE) + " --install " + LONGSHOT_BUILD_DIR +
                                  " --prefix " + prefix.path().string());
  ASSERT_EQ(install.status, 0) << install.out;
  ASSERT_TRUE(fs::is_regular_file(prefix.path() / "share/longshot/weapons/SO_Weapons.json"));
  // Moved away from the build tree, only the installed copy can be found.
  const fs::path moved = prefix.path() / "moved";
  fs::rename(prefix.path() / "share", prefix.path() / "share-kept");
  fs::create_directories(moved);
  fs::rename(prefix.path() / "share-kept", moved / "share");
  fs::rename(prefix.path() / "bin", moved / "bin");
  const auto run = runGame(moved / "bin" / "longshot");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_THAT(run.out, testing::HasSubstr("ran 5 frames"));
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("not found")));
}

TEST(ContentLookup, ABinaryWithoutContentSaysWhereItLookedAndTheOverrideWins) {
  testsupport::TempFolder place;
  const fs::path binary = place.path() / "bin" / "longshot";
  fs::create_directories(binary.parent_path());
  fs::copy_file(LONGSHOT_BINARY, binary);

  const auto lost = runGame(binary);
  EXPECT_EQ(lost.status, 1) << lost.out;
  EXPECT_THAT(lost.out, testing::HasSubstr("no game content found"));
  EXPECT_THAT(lost.out, testing::HasSubstr((place.path() / "share" / "longshot").string()));
  EXPECT_THAT(lost.out, testing::HasSubstr("LONGSHOT_CONTENT_DIR"));

  // An override that is not content is named among the places tried.
  const auto wrong = runGame(binary, "LONGSHOT_CONTENT_DIR=" + place.path().string());
  EXPECT_EQ(wrong.status, 1) << wrong.out;
  EXPECT_THAT(wrong.out, testing::HasSubstr("looked in " + place.path().string()));

  const auto found = runGame(binary, "LONGSHOT_CONTENT_DIR=" + content::contentFolder().string());
  EXPECT_EQ(found.status, 0) << found.out;
  EXPECT_THAT(found.out, testing::HasSubstr("ran 5 frames"));
}
#endif

}  // namespace
