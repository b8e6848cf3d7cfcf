#pragma once
// A fresh engine whose data folder is a new folder under the system's temporary folder, removed
// afterwards (with the store file closed first).
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/storage.h"

namespace bench {

struct DataFolderEngine {
  DataFolderEngine() {
    engine::log::setConsoleLevel(engine::log::Level::Error);
    std::random_device rd;
    folder = std::filesystem::temp_directory_path() /
             ("longshot-bench-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(folder);
    eng.setDataFolder(folder.string());
  }
  ~DataFolderEngine() {
    eng.service<engine::Storage>().close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  engine::Storage& storage() { return eng.service<engine::Storage>(); }
  std::filesystem::path folder;
  engine::Engine eng{1};
};

}  // namespace bench
