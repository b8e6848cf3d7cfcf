#pragma once
// The player profile: selected rifle and level, completed levels, coin balance, and references to
// the shared data assets. One asset ("SO_MainManager") for the whole run, reached through
// Instance(); MainManager resets it on the very first start, loads it at start and saves it.
//
// Storage: the stored preferences ("Sniper", "StartDeerlevel", "DeerLevelCompleted", "Coins")
// win over the save-store copies ("PlayerId", "LevelId", "LevelsCompleted", "MoneyInBank"); a
// preference that is stored but unreadable (another type, a broken form) keeps the copy. A save is
// one commit.
#include <vector>

#include "data/SO_Float.h"
#include "data/SO_Int.h"
#include "data/SO_Levels.h"
#include "data/SO_Sounds.h"
#include "data/SO_Weapons.h"
#include "engine/core/asset.h"
#include "engine/core/ref.h"

namespace engine {
class AudioMixer;
}

namespace VelmorScripts {

class Immortal;

class SO_MainManager : public engine::DataAsset {
 public:
  struct StructDataAssets {
    engine::Ref<SO_Weapons> Weapons;
    engine::Ref<SO_Levels> Levels;
    engine::Ref<SO_Sounds> Sounds;
    engine::Ref<SO_Float> Music;
    engine::Ref<SO_Float> Sfx;
    engine::Ref<SO_Float> Sensitivity;
    engine::Ref<SO_Int> Quality;
    void fields(engine::Fields& f);
  };

  // The profile asset "SO_MainManager", loaded on first access and kept for the run. A missing
  // asset is a content error (never an empty handle).
  static engine::Ref<SO_MainManager> Instance();
  // The profile when it is already loaded; empty otherwise. Never loads (safe during teardown).
  static engine::Ref<SO_MainManager> loadedInstance() { return instance; }

  StructDataAssets SOs;
  engine::Ref<engine::AudioMixer> MainAudioMixer;
  bool UseDefaultLevelPassReward = false;
  engine::Ref<SO_Int> DefaultLevelPassReward;
  bool UseDefaultSingleAnimalHuntReward = false;
  engine::Ref<SO_Int> DefaultSingleAnimalHuntReward;
  int PlayerId = 0;
  int LevelId = 0;
  int LevelsCompleted = 0;
  int MoneyInBank = 0;
  bool OpenFromLevelSelection = false;
  // Objects kept alive across scene loads by Immortal (run-time only, never stored; empty when
  // the asset is loaded).
  std::vector<engine::Ref<Immortal>> Immortals;

  void fields(engine::Fields& f) override;

  // The coins for passing level LevelId (the default when UseDefaultLevelPassReward).
  int GetLevelPassRewardValue() const;
  // The coins per hunted animal of level LevelId (the default when UseDefaultSingleAnimalHuntReward).
  int GetSingleAnimalHuntRewardValue() const;

  void FncLoadData();
  void FncSaveData();
  void FncResetData();
  // Erases the whole save store.
  void ClearAllData();

 private:
  void applyMixerVolumes();
  static inline engine::Ref<SO_MainManager> instance;
};

}  // namespace VelmorScripts
