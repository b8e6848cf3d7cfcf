// The player profile's save and load with the shipped content (six rifles, their skins and the
// settings values): a save runs on every focus loss and pause, so it must not hitch a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "content/content.h"
#include "data/SO_MainManager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/storage.h"

namespace {

namespace fs = std::filesystem;

// A fresh engine with the content registered, on a new temporary data folder removed afterwards.
struct Fixture {
  Fixture() {
    engine::log::setConsoleLevel(engine::log::Level::Error);
    std::random_device rd;
    folder = fs::temp_directory_path() /
             ("longshot-bench-profile-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(folder);
    eng.setDataFolder(folder.string());
    content::registerContent(eng);
  }
  ~Fixture() {
    eng.service<engine::Storage>().close();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
  engine::Engine eng{1};
};

void BM_ProfileSave(benchmark::State& state) {
  Fixture f;
  auto profile = VelmorScripts::SO_MainManager::Instance();
  for (auto _ : state) {
    ++profile->MoneyInBank;
    profile->FncSaveData();
  }
  state.counters["entries"] = static_cast<double>(f.eng.service<engine::Storage>().saves().entries().size());
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMillisecond);

void BM_ProfileLoad(benchmark::State& state) {
  Fixture f;
  auto profile = VelmorScripts::SO_MainManager::Instance();
  profile->FncSaveData();
  for (auto _ : state) profile->FncLoadData();
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
