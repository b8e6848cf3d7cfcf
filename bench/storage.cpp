// Durable writes per second (each its own synced transaction) and reads per second of the stores,
// on a store file in a fresh folder under the system's temporary folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench_fixture.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/storage.h"

namespace {

using Fixture = bench::DataFolderEngine;

// One whole number written under one of 64 keys per iteration.
void BM_PrefsSetInt(benchmark::State& state) {
  Fixture f;
  auto& prefs = f.storage().prefs();
  int i = 0;
  for (auto _ : state) {
    prefs.setInt("key" + std::to_string(i % 64), i);
    ++i;
  }
  state.counters["writes_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A record of `range(0)` bytes saved per iteration.
void BM_SaveRecord(benchmark::State& state) {
  Fixture f;
  auto& saves = f.storage().saves();
  std::string json = "{\"pad\":\"" + std::string(static_cast<std::size_t>(state.range(0)), 'x') + "\"}";
  int i = 0;
  for (auto _ : state) saves.saveRecord("rec" + std::to_string(i++ % 16), json);
  state.counters["writes_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SaveRecord)->Arg(1024)->Arg(64 * 1024)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A save the size of the profile's (45 values) as one transaction: one durable commit.
void BM_TransactionOf45Values(benchmark::State& state) {
  Fixture f;
  auto& saves = f.storage().saves();
  int gen = 0;
  for (auto _ : state) {
    engine::StoreTransaction save(f.storage());
    ++gen;
    for (int i = 0; i < 45; ++i) saves.saveInt("v" + std::to_string(i), gen);
  }
  state.counters["commits_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TransactionOf45Values)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same save while another program holds the write lock (a database browser left open): the
// save waits its bounded time once, then keeps the values in memory.
void BM_SaveWhileAnotherProgramHoldsTheWriteLock(benchmark::State& state) {
  Fixture f;
  auto& saves = f.storage().saves();
  saves.saveInt("v0", 0);
  sqlite3* other = nullptr;
  sqlite3_open((f.folder / "store.db").c_str(), &other);
  sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  int gen = 0;
  for (auto _ : state) {
    engine::StoreTransaction save(f.storage());
    ++gen;
    for (int i = 0; i < 45; ++i) saves.saveInt("v" + std::to_string(i), gen);
  }
  sqlite3_close(other);
}
BENCHMARK(BM_SaveWhileAnotherProgramHoldsTheWriteLock)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Reads of a stored whole number among 1000 keys.
void BM_PrefsGetInt(benchmark::State& state) {
  Fixture f;
  auto& prefs = f.storage().prefs();
  for (int k = 0; k < 1000; ++k) prefs.setInt("key" + std::to_string(k), k);
  int i = 0;
  long long sum = 0;
  for (auto _ : state) sum += prefs.getInt("key" + std::to_string(i++ % 1000));
  benchmark::DoNotOptimize(sum);
  state.counters["reads_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
