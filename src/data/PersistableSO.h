#pragma once
// Keeps chosen data assets in files of the player's data folder: when enabled it reads
// "<persisterName>_<i>.pso" into asset i (fields in the file win, others keep their values), when
// disabled it writes each asset's JSON form there. Entries of objectsToPersist that are empty are
// skipped. A file that is not one serialized string, or a path that leads out of the data folder,
// is a logged error and ends that load; files after it were not read into their assets, so the next
// disable leaves them as they are on disk (the one that stopped the load is rewritten).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"

class PersistableSO : public engine::Component {
 public:
  std::string persisterName;
  std::vector<engine::Ref<engine::DataAsset>> objectsToPersist;

  void fields(engine::Fields& f) override {
    ENGINE_FIELD(f, persisterName);
    ENGINE_FIELD(f, objectsToPersist);
  }
  void onEnable() override;
  void onDisable() override;

  // The file of asset `index`: the data folder followed by "/<persisterName>_<index>.pso".
  std::string filePath(std::size_t index) const;

 private:
  bool loadFile(std::size_t index);
  std::optional<std::size_t> loadStoppedAt_;  // the index the last load stopped at, if it did
};
