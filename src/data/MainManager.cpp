#include "data/MainManager.h"

#include "data/Prefs.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/storage/storage.h"
#include "engine/ui/canvas.h"

namespace VelmorScripts {

void MainManager::fields(engine::Fields& f) { ENGINE_FIELD(f, SoMainManager); }

void MainManager::onCreate() {
  // Replaces the base creation step: only the instance the lookup keeps marks itself.
  if (Instance() == this) {
    markName(object());
    engine().keepOnLoad(object());
  }
}

void MainManager::onStart() {
  // A newcomer destroyed by the lookup must not touch the profile before it goes.
  if (object().destroyed() || Instance() != this) return;
  if (!SoMainManager) SoMainManager = SO_MainManager::Instance();
  FirstGameRun();
  keepScreenAwake();
  SoMainManager->FncLoadData();
}

void MainManager::FirstGameRun() {
  engine::Storage& storage = engine().service<engine::Storage>();
  // Present in any form means the player has been here: a value that does not read as a whole
  // number must not erase their progress (reading it logs the one warning about its form).
  if (storage.prefs().has(Prefs::FirstGameRun)) {
    storage.prefs().getInt(Prefs::FirstGameRun, 1);
    return;
  }
  if (!SoMainManager) SoMainManager = SO_MainManager::Instance();
  engine::StoreTransaction once(storage);
  SoMainManager->FncResetData();
  storage.prefs().setInt(Prefs::FirstGameRun, 1);
}

void MainManager::FncEnableDisableGos(const std::vector<StructEnableDisableGos>& gos) {
  for (const StructEnableDisableGos& entry : gos) {
    engine::SceneObject* go = entry.Go.get();
    if (!go) continue;
    if (auto* canvas = go->getComponent<engine::Canvas>()) {
      canvas->setEnabled(entry.IsActive);
    } else if (auto* group = go->getComponent<engine::UIGroup>()) {
      group->setAlpha(entry.IsActive ? 1.0f : 0.0f);
      group->setInteractable(entry.IsActive);
      group->setBlocksRaycasts(entry.IsActive);
    } else if (go->activeInHierarchy() != entry.IsActive) {
      go->setActive(entry.IsActive);
    }
  }
}

void MainManager::onFocus(bool hasFocus) {
  if (!hasFocus) save();
}

void MainManager::onPause(bool paused) {
  if (paused) save();
}

void MainManager::onQuit() {
  save();
  Singleton<>::onQuit();
}

void MainManager::keepScreenAwake() {
  engine().service<engine::Device>().setSleepTimeout(engine::SleepTimeout::Never);
}

void MainManager::save() {
  if (SoMainManager) SoMainManager->FncSaveData();
}

}  // namespace VelmorScripts
