// Which paths in the data folder stay inside it once their links are followed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/safe_path.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;

// Builds a data folder beside an outside folder, plants links in it that end inside, end outside
// or circle back, and puts each path of a table to data::staysInFolder. A file not written yet
// still counts as inside, while the folder itself does not. A refusal must also give the expected
// reason.
TEST(SafePath, OnlyPathsThatResolveInsideTheFolderAreAccepted) {
  testsupport::TempFolder root;
  const fs::path folder = root.path() / "data", outside = root.path() / "outside";
  fs::create_directories(folder / "sub");
  fs::create_directories(outside);
  std::ofstream(folder / "saved.pso") << "x";
  std::ofstream(outside / "secret") << "x";
  fs::create_symlink(folder / "saved.pso", folder / "inner-link");
  // A relative target is resolved from the folder that holds the link, so this one means data/sub.
  fs::create_symlink("sub", folder / "relative-link");
  fs::create_symlink(outside / "secret", folder / "out-link");
  fs::create_symlink("../outside/secret", folder / "relative-out-link");
  // The target is never created, so the answer has to come from where the link points and not from
  // a file found there.
  fs::create_symlink(outside / "not-yet", folder / "dangling-out");
  fs::create_symlink(folder / "out-link", folder / "chain-out");
  fs::create_symlink(folder / "dangling-out", folder / "dangling-chain-out");
  fs::create_symlink(outside, folder / "out-folder");
  // A link can be made before its target exists, which lets the two links name each other.
  fs::create_symlink(folder / "loop-b", folder / "loop-a");
  fs::create_symlink(folder / "loop-a", folder / "loop-b");
  fs::create_symlink(folder, root.path() / "data-link");  // the folder itself reached through a link

  struct Case {
    fs::path folder, path;
    bool inside;
    const char* reason;  // part of the refusal
  };
  const std::vector<Case> cases = {
      {folder, folder / "saved.pso", true, ""},
      {folder, folder / "not-written-yet.pso", true, ""},
      {folder, folder / "inner-link", true, ""},
      {folder, folder / "relative-link" / "x.pso", true, ""},
      {root.path() / "data-link", root.path() / "data-link" / "saved.pso", true, ""},
      {folder, folder / ".." / "outside" / "secret", false, "leads outside"},
      {folder, folder / "out-link", false, "leads outside"},
      {folder, folder / "relative-out-link", false, "leads outside"},
      {folder, folder / "dangling-out", false, "leads outside"},
      {folder, folder / "chain-out", false, "leads outside"},
      {folder, folder / "dangling-chain-out", false, "leads outside"},
      {folder, folder / "out-folder" / "new.pso", false, "leads outside"},
      {folder, folder, false, "leads outside"},
      {folder, folder / "loop-a", false, "cannot resolve"},
      {root.path() / "absent", root.path() / "absent" / "x.pso", false, "cannot resolve the data folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string why;
    EXPECT_EQ(data::staysInFolder(c.folder, c.path, &why), c.inside) << why;
    // An accepted row has an empty reason, which is found in any text, so this check only bites on
    // refusals.
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
  }
}

}  // namespace
