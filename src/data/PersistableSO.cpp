#include "data/PersistableSO.h"

#include <filesystem>

#include "data/pso.h"
#include "data/safe_path.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

// A file, or a link (even a dangling one), under that name.
bool present(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

std::string PersistableSO::filePath(std::size_t index) const {
  return engine().dataFolder() + "/" + persisterName + "_" + std::to_string(index) + ".pso";
}

// Reads file `index` into its asset; false (logged) when the load must stop there.
bool PersistableSO::loadFile(std::size_t index) {
  const std::string path = filePath(index);
  if (!present(path)) return true;
  std::string why;
  if (!data::staysInFolder(engine().dataFolder(), path, &why)) {
    engine::log::error("PersistableSO '{}': {}; loading stops here", persisterName, why);
    return false;
  }
  data::pso::ReadResult r = data::pso::readFile(path);
  if (!r.ok) {
    engine::log::error("PersistableSO '{}': {} is not one serialized string ({}); loading stops here",
                       persisterName, path, r.error);
    return false;
  }
  auto asset = objectsToPersist[index].weak().lock();
  if (!asset) return true;
  // fromJson logs its own error for text that is not a JSON object.
  if (!asset->fromJson(r.text, &engine().assets())) {
    engine::log::error("PersistableSO '{}': {} holds no JSON object; loading stops here", persisterName,
                       path);
    return false;
  }
  return true;
}

void PersistableSO::onEnable() {
  loadStoppedAt_.reset();
  for (std::size_t i = 0; i < objectsToPersist.size(); ++i) {
    if (!loadFile(i)) {
      loadStoppedAt_ = i;
      return;
    }
  }
}

void PersistableSO::onDisable() {
  std::error_code ec;
  fs::create_directories(engine().dataFolder(), ec);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < objectsToPersist.size(); ++i) {
    auto asset = objectsToPersist[i].weak().lock();
    if (!asset) continue;
    const std::string path = filePath(i);
    // The asset never received what this file holds: writing it would replace the player's
    // stored values with the defaults.
    if (loadStoppedAt_ && i > *loadStoppedAt_ && present(path)) {
      ++kept;
      continue;
    }
    std::string why;
    if (!data::staysInFolder(engine().dataFolder(), path, &why)) {
      engine::log::error("PersistableSO '{}': not saved: {}", persisterName, why);
      continue;
    }
    if (!data::pso::writeFile(path, asset->toJson(), &why))
      engine::log::error("PersistableSO '{}': {}", persisterName, why);
  }
  if (kept > 0)
    engine::log::warning(
        "PersistableSO '{}': {} file(s) after index {} were not loaded and are kept as they are",
        persisterName, kept, *loadStoppedAt_);
}
