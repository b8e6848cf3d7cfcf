// The player profile's save and load with the shipped content (six rifles, their skins and the
// settings values): a save runs on every focus loss and pause, so it must not hitch a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench_fixture.h"
#include "content/content.h"
#include "data/SO_MainManager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/storage.h"

namespace {

// A fresh engine with the content registered.
struct Fixture : bench::DataFolderEngine {
  Fixture() { content::registerContent(eng); }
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
