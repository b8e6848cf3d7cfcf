#pragma once
// The default sound set: clips played when a caller asks for a sound without naming one. Each is a
// reference to a clip asset (stored by name in the JSON form); an empty one is skipped by its player.
#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"

namespace VelmorScripts {

class SO_Sounds : public engine::DataAsset {
 public:
  engine::Ref<engine::AudioClip> DefaultMusic;
  engine::Ref<engine::AudioClip> DefaultButtonSfx;  // a button sound requested without a clip
  engine::Ref<engine::AudioClip> DefaultWeaponButtonSfx;
  engine::Ref<engine::AudioClip> DefaultTransactionCompleteSfx;
  engine::Ref<engine::AudioClip> DefaultRewardSfx;  // a rewarded video paid out in the weapon store

  void fields(engine::Fields& f) override;
};

}  // namespace VelmorScripts
