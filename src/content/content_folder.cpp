// Finding the shipped content at run time, so that an installed or moved executable finds its
// assets without any path baked in at build time.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "content/content.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// The asset every run loads first; a folder without it is not the game's content.
constexpr const char* kMarker = "game/SO_MainManager.json";
constexpr int kBuildTreeDepth = 4;  // tests/engine/core/<test> sits four below the build folder

bool holdsContent(const fs::path& folder) {
  std::error_code ec;
  return !folder.empty() && fs::is_regular_file(folder / kMarker, ec);
}

// The running executable's folder (empty when the system does not say).
fs::path executableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace

fs::path contentFolder(std::vector<std::string>* looked) {
  std::vector<fs::path> candidates;
  const char* env = std::getenv("LONGSHOT_CONTENT_DIR");
  const bool envSet = env && *env;
  if (envSet) candidates.emplace_back(env);
  if (const fs::path exe = executableFolder(); !exe.empty()) {
    candidates.push_back((exe / LONGSHOT_INSTALLED_CONTENT).lexically_normal());
    fs::path up = exe;
    for (int i = 0; i < kBuildTreeDepth && up.has_relative_path(); ++i, up = up.parent_path())
      candidates.push_back(up / "share" / "longshot");
  }
  std::vector<fs::path> tried;
  for (const fs::path& c : candidates) {
    if (std::find(tried.begin(), tried.end(), c) != tried.end()) continue;
    if (holdsContent(c)) return c;
    tried.push_back(c);
  }
  if (looked) {
    for (const fs::path& c : tried) looked->push_back(c.string());
    if (!envSet) looked->push_back("$LONGSHOT_CONTENT_DIR (not set)");
  }
  return {};
}

std::vector<fs::path> assetKindFolders(const fs::path& root) {
  std::vector<fs::path> folders;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root, ec))
    if (entry.is_directory(ec)) folders.push_back(entry.path());
  std::sort(folders.begin(), folders.end());
  return folders;
}

}  // namespace content
