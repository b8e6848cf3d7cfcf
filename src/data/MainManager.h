#pragma once
// The persistent manager of the start-up scene: the one MainManager of the run survives every
// scene load, resets the profile on the very first start, loads it at start and saves it when the
// game loses focus, is paused or quits. A MainManager that a later scene brings is destroyed.
#include <vector>

#include "data/SO_MainManager.h"
#include "data/Singleton.h"
#include "engine/core/ref.h"

namespace VelmorScripts {

// One entry of the shared switch operation: the object and whether it is to be on.
struct StructEnableDisableGos {
  engine::Ref<engine::SceneObject> Go;
  bool IsActive = false;
};

class MainManager : public Singleton<MainManager> {
 public:
  engine::Ref<SO_MainManager> SoMainManager;

  // Resets the profile unless the stored preference "FirstGameRun" is present (whatever its type),
  // then stores it as 1, in one commit with the reset.
  void FirstGameRun();

  // Switches each record's object in order: its canvas, else its UI group (opacity, interactable,
  // input blocking), else the object itself. Records without an object are skipped.
  static void FncEnableDisableGos(const std::vector<StructEnableDisableGos>& gos);

  void fields(engine::Fields& f) override;
  void onCreate() override;
  void onStart() override;
  void onFocus(bool hasFocus) override;
  void onPause(bool paused) override;
  void onQuit() override;

 private:
  void save();
  void keepScreenAwake();
};

}  // namespace VelmorScripts
