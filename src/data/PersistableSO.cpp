#include "data/PersistableSO.h"

#include <filesystem>

#include "data/pso.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

std::string PersistableSO::filePath(std::size_t index) const {
  return engine().dataFolder() + "/" + persisterName + "_" + std::to_string(index) + ".pso";
}

void PersistableSO::onEnable() {
  for (std::size_t i = 0; i < objectsToPersist.size(); ++i) {
    std::string path = filePath(i);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    data::pso::ReadResult r = data::pso::readFile(path);
    if (!r.ok) {
      engine::log::error("PersistableSO '{}': {} is not one serialized string ({}); loading stops here",
                         persisterName, path, r.error);
      return;
    }
    auto asset = objectsToPersist[i].weak().lock();
    if (!asset) continue;
    // fromJson logs its own error for text that is not a JSON object.
    if (!asset->fromJson(r.text, &engine().assets())) {
      engine::log::error("PersistableSO '{}': {} holds no JSON object; loading stops here", persisterName,
                         path);
      return;
    }
  }
}

void PersistableSO::onDisable() {
  std::error_code ec;
  std::filesystem::create_directories(engine().dataFolder(), ec);
  for (std::size_t i = 0; i < objectsToPersist.size(); ++i) {
    auto asset = objectsToPersist[i].weak().lock();
    if (!asset) continue;
    std::string error;
    if (!data::pso::writeFile(filePath(i), asset->toJson(), &error))
      engine::log::error("PersistableSO '{}': {}", persisterName, error);
  }
}
