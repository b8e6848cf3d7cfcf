/*
 * Builds the world each engine test runs in and steps it by hand. SetUp makes the folder first,
 * then the log capture, then the engine; TearDown drops them in reverse, so the engine goes while
 * its folder and capture still stand. A restart replaces only the engine.
 */
#include "engine_test.h"

#include <unistd.h>
#include <cmath>
#include <random>

namespace testsupport {

TempFolder::TempFolder() {
  std::random_device rd;
  for (;;) {
    path_ = std::filesystem::temp_directory_path() /
            ("longshot-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    // False when the folder already exists, so a taken name draws another number.
    if (std::filesystem::create_directories(path_)) break;
  }
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void EngineTest::SetUp() {
  engine::log::setConsoleLevel(engine::log::Level::Error);
  engine::log::resetOnce();
  folder_ = std::make_unique<TempFolder>();
  capture_ = std::make_unique<engine::log::Capture>();
  engine_ = std::make_unique<engine::Engine>(kSeed);
  engine_->setDataFolder(folder_->path().string());
}

void EngineTest::TearDown() {
  engine_.reset();
  capture_.reset();
  folder_.reset();
}

void EngineTest::step(int frames, float seconds) { engine_->stepFrames(frames, seconds); }

void EngineTest::stepSeconds(float seconds) {
  // Rounds to whole frames: 0.5 s gives 30.
  int frames = static_cast<int>(std::lround(seconds / kFrame));
  step(frames);
}

void EngineTest::restartEngine() {
  engine_.reset();
  engine::log::resetOnce();
  engine_ = std::make_unique<engine::Engine>(kSeed);
  engine_->setDataFolder(folder_->path().string());
}

}  // namespace testsupport
