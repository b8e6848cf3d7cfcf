/*
 * Keeps one object per id across scene loads. At start a component either enters the profile's
 * list and is kept, or destroys its object; on destruction it takes itself off the list, which
 * frees the id.
 */
#include "data/Immortal.h"

#include <algorithm>

#include "data/SO_MainManager.h"
#include "engine/core/engine.h"

namespace VelmorScripts {

void Immortal::fields(engine::Fields& f) {
  ENGINE_FIELD(f, SingletonId);
  ENGINE_FIELD(f, beImmortal);
}

void Immortal::onStart() {
  if (beImmortal) Immortalize();
}

void Immortal::Immortalize() {
  engine::Ref<SO_MainManager> profile = SO_MainManager::Instance();
  auto& kept = profile->Immortals;
  const bool listed =
      std::any_of(kept.begin(), kept.end(), [this](const auto& r) { return r.get() == this; });
  // A second call on an object already in the list destroys it too.
  if (SingletonId.empty() || listed) {
    engine().destroy(object());
    return;
  }
  for (const auto& entry : kept) {
    if (entry && entry->SingletonId == SingletonId) {
      engine().destroy(object());
      return;
    }
  }
  kept.push_back(engine::Ref<Immortal>(this));
  engine().keepOnLoad(object());
}

void Immortal::onDestroy() {
  engine::Ref<SO_MainManager> profile = SO_MainManager::loadedInstance();
  // Without a profile there is no list to tidy. A rejected copy was never listed, so the kept
  // object's entry stays.
  if (!profile) return;
  auto& kept = profile->Immortals;
  // Entries whose object is already gone read empty; drop them with this one.
  kept.erase(
      std::remove_if(kept.begin(), kept.end(), [this](const auto& r) { return !r || r.get() == this; }),
      kept.end());
}

}  // namespace VelmorScripts
