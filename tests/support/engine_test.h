#pragma once
// The test fixture: each test gets a fresh engine with a fixed seed, a fresh data folder (removed
// afterwards), a captured log, and steps frames at a fixed frame time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace testsupport {

// A fresh, empty folder under the system's temporary folder, removed when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr unsigned kSeed = 12345;

  void SetUp() override;
  void TearDown() override;

  engine::Engine& eng() { return *engine_; }
  engine::log::Capture& logs() { return *capture_; }
  const std::filesystem::path& dataDir() const { return folder_->path(); }

  // Steps `frames` frames of kFrame real seconds each (or `seconds` each).
  void step(int frames = 1, float seconds = kFrame);
  // Steps frames until `seconds` of real time have passed.
  void stepSeconds(float seconds);
  // Throws the engine away and makes a new one on the same data folder (a "restart").
  void restartEngine();

 private:
  std::unique_ptr<TempFolder> folder_;
  std::unique_ptr<engine::log::Capture> capture_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
