/*
 * Keeps the player's progress in step between the asset, the save store and the stored
 * preferences, and works out the coin rewards of the current level. Loading reads the save store
 * first and then lets the preferences overrule it; saving writes both. Load, save and reset are
 * passed on to the rifles and the volume, sensitivity and quality values, and each ends by pushing
 * the volumes to the mixer. The reward getters may look up LevelId in the level list, so it must
 * be a valid index by then.
 */
#include "data/SO_MainManager.h"

#include <string>

#include "data/Prefs.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/storage/storage.h"

namespace VelmorScripts {
namespace {

engine::Storage& storage() { return engine::currentEngine().service<engine::Storage>(); }

// The shared preference wins over the save store's copy; a missing one reads as 0. One that is
// stored but does not read as a whole number keeps the copy, so that the next save does not
// write 0 over good progress.
int preferred(engine::PreferenceStore& prefs, const char* key, int saved) {
  // With a copy of 300, an absent key gives 0, a stored 120 gives 120, and a stored value that is
  // no whole number gives 300.
  return prefs.has(key) ? prefs.getInt(key, saved) : 0;
}

// Follows the links to the current level and checks each in turn: the list is set, the id is in
// range, the entry is not empty. The result refers to the asset held by the list, so it must not
// outlive that entry.
const SO_Level& levelAt(const SO_MainManager& profile) {
  const SO_Levels* levels = profile.SOs.Levels.get();
  engine::contentCheck(levels != nullptr,
                       "the profile '" + profile.name() + "' has no level list (SOs.Levels)");
  const auto& entry = engine::at(levels->SoLevels, profile.LevelId, "the profile's level list");
  engine::contentCheck(
      static_cast<bool>(entry),
      "level " + std::to_string(profile.LevelId) + " of the level list '" + levels->name() + "' is missing");
  return *entry;
}

}  // namespace

void SO_MainManager::StructDataAssets::fields(engine::Fields& f) {
  f("Weapons", Weapons);
  f("Levels", Levels);
  f("Sounds", Sounds);
  f("Music", Music);
  f("Sfx", Sfx);
  f("Sensitivity", Sensitivity);
  f("Quality", Quality);
}

engine::Ref<SO_MainManager> SO_MainManager::Instance() {
  // An empty handle does not count as loaded, so a failed lookup is not remembered as a result.
  if (!instance) {
    instance = engine::currentEngine().assets().load<SO_MainManager>("SO_MainManager");
    engine::contentCheck(static_cast<bool>(instance), "the profile asset 'SO_MainManager' is missing");
  }
  return instance;
}

void SO_MainManager::fields(engine::Fields& f) {
  f("SOs", SOs);
  f("MainAudioMixer", MainAudioMixer);
  f("UseDefaultLevelPassReward", UseDefaultLevelPassReward);
  f("DefaultLevelPassReward", DefaultLevelPassReward);
  f("UseDefaultSingleAnimalHuntReward", UseDefaultSingleAnimalHuntReward);
  f("DefaultSingleAnimalHuntReward", DefaultSingleAnimalHuntReward);
  f("PlayerId", PlayerId);
  f("LevelId", LevelId);
  f("LevelsCompleted", LevelsCompleted);
  f("MoneyInBank", MoneyInBank);
  f("OpenFromLevelSelection", OpenFromLevelSelection);
}

// The default asset is required only while its flag is set; otherwise LevelId must name an
// existing level.
int SO_MainManager::GetLevelPassRewardValue() const {
  if (UseDefaultLevelPassReward) {
    engine::contentCheck(static_cast<bool>(DefaultLevelPassReward),
                         "the profile '" + name() + "' has no DefaultLevelPassReward");
    return DefaultLevelPassReward->Value;
  }
  return levelAt(*this).Reward;
}

// Goes one link further than the pass reward: without the default, the coins come from the level's
// animal asset, which must be set too.
int SO_MainManager::GetSingleAnimalHuntRewardValue() const {
  if (UseDefaultSingleAnimalHuntReward) {
    engine::contentCheck(static_cast<bool>(DefaultSingleAnimalHuntReward),
                         "the profile '" + name() + "' has no DefaultSingleAnimalHuntReward");
    return DefaultSingleAnimalHuntReward->Value;
  }
  const SO_Level& level = levelAt(*this);
  engine::contentCheck(static_cast<bool>(level.SoAnimal), "level '" + level.name() + "' has no SoAnimal");
  return level.SoAnimal->Reward;
}

void SO_MainManager::FncLoadData() {
  engine::SaveStore& saves = storage().saves();
  PlayerId = saves.loadInt("PlayerId", 0);
  LevelId = saves.loadInt("LevelId", 0);
  LevelsCompleted = saves.loadInt("LevelsCompleted", 0);
  MoneyInBank = saves.loadInt(Prefs::MoneyInBank, 0);

  // The stored preferences are shared with the first generation and always win.
  engine::PreferenceStore& prefs = storage().prefs();
  // The copies must already be in the fields here, because each one is passed in as the fallback
  // for its own preference.
  PlayerId = preferred(prefs, Prefs::Sniper, PlayerId);
  LevelId = preferred(prefs, Prefs::StartDeerlevel, LevelId);
  LevelsCompleted = preferred(prefs, Prefs::DeerLevelCompleted, LevelsCompleted);
  MoneyInBank = preferred(prefs, Prefs::Coins, MoneyInBank);

  // Each of these assets is optional; a profile without one skips it.
  if (SOs.Weapons) SOs.Weapons->FncLoadData();
  if (SOs.Music) SOs.Music->FncLoadData();
  if (SOs.Sfx) SOs.Sfx->FncLoadData();
  if (SOs.Sensitivity) SOs.Sensitivity->FncLoadData();
  if (SOs.Quality) SOs.Quality->FncLoadData();
  // Has to follow the loading of Music and Sfx, or the mixer would get their earlier values.
  applyMixerVolumes();
}

void SO_MainManager::FncSaveData() {
  // One commit for the whole profile: a save interrupted by a crash leaves the previous one.
  engine::StoreTransaction save(storage());
  engine::SaveStore& saves = storage().saves();
  saves.saveInt("PlayerId", PlayerId);
  saves.saveInt("LevelId", LevelId);
  saves.saveInt("LevelsCompleted", LevelsCompleted);
  saves.saveInt(Prefs::MoneyInBank, MoneyInBank);

  engine::PreferenceStore& prefs = storage().prefs();
  // These keys win at the next load, so skipping them would bring back older numbers, or 0 where a
  // key was never stored.
  prefs.setInt(Prefs::Sniper, PlayerId);
  prefs.setInt(Prefs::StartDeerlevel, LevelId);
  prefs.setInt(Prefs::DeerLevelCompleted, LevelsCompleted);
  prefs.setInt(Prefs::Coins, MoneyInBank);

  if (SOs.Weapons) SOs.Weapons->FncSaveData();
  if (SOs.Music) SOs.Music->FncSaveData();
  if (SOs.Sfx) SOs.Sfx->FncSaveData();
  if (SOs.Sensitivity) SOs.Sensitivity->FncSaveData();
  if (SOs.Quality) SOs.Quality->FncSaveData();
  applyMixerVolumes();
}

// Clears the save store and the fields in memory. The stored preferences are not written here; the
// zeros reach them with the next FncSaveData.
void SO_MainManager::FncResetData() {
  engine::StoreTransaction reset(storage());
  storage().saves().eraseAll();
  MoneyInBank = 0;
  PlayerId = 0;
  LevelId = 0;
  LevelsCompleted = 0;
  if (SOs.Weapons) SOs.Weapons->FncResetData();
  // Each value's reset restores its start value.
  if (SOs.Music) SOs.Music->FncResetData();
  if (SOs.Sfx) SOs.Sfx->FncResetData();
  if (SOs.Sensitivity) SOs.Sensitivity->FncResetData();
  if (SOs.Quality) SOs.Quality->FncResetData();
  applyMixerVolumes();
}

// The fields in memory stay as they are, so a later save writes them out again.
void SO_MainManager::ClearAllData() { storage().saves().eraseAll(); }

// Without a mixer nothing happens, and a missing volume asset leaves its mixer parameter
// unchanged.
void SO_MainManager::applyMixerVolumes() {
  if (!MainAudioMixer) return;
  if (SOs.Music) MainAudioMixer->setFloat(Prefs::MusicVolume, SOs.Music->Value);
  if (SOs.Sfx) MainAudioMixer->setFloat(Prefs::SfxVolume, SOs.Sfx->Value);
}

}  // namespace VelmorScripts
