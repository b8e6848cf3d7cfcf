#include "data/safe_path.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace data {
namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel allows when it resolves a path

bool inside(const fs::path& root, const fs::path& p) {
  auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
  return r == root.end() && q != p.end();
}

// The place `path` names with every link followed. weakly_canonical keeps a dangling link as it
// is, so a last part that is such a link is followed by hand: writing there would reach its target.
bool resolve(fs::path path, fs::path& out, std::string& error) {
  std::error_code ec;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    out = fs::weakly_canonical(path, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
    if (!fs::is_symlink(fs::symlink_status(out, ec))) return true;
    fs::path target = fs::read_symlink(out, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
    path = target.is_absolute() ? target : out.parent_path() / target;
  }
  error = "too many levels of symbolic links";
  return false;
}

}  // namespace

bool staysInFolder(const fs::path& folder, const fs::path& path, std::string* why) {
  std::error_code ec;
  const fs::path root = fs::canonical(folder, ec);
  if (ec) {
    if (why) *why = "cannot resolve the data folder " + folder.string() + " (" + ec.message() + ")";
    return false;
  }
  fs::path target;
  std::string error;
  if (!resolve(path, target, error)) {
    if (why) *why = "cannot resolve " + path.string() + " (" + error + ")";
    return false;
  }
  if (inside(root, target)) return true;
  if (why) *why = path.string() + " leads outside the data folder (to " + target.string() + ")";
  return false;
}

}  // namespace data
