#include "content/animals/predators.h"

#include <array>

#include "actors/AnimalMovementFree.h"
#include "actors/BearMovement.h"
#include "actors/LoinMovement.h"
#include "actors/WaypointGroup.h"
#include "actors/WolfMovement.h"
#include "content/animals/hit_region.h"
#include "content/animals/locomotion.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace content {
namespace {

// Strikes are fractions of the player's health: the big cats and the bear kill in four to five
// strikes, the wolf and the small hunters in eight to twelve (the first strike phase of all but the
// wolf deals two strikes at once).
constexpr std::array<PredatorTuning, 8> kPredators{{
    // species      component             wild   damage pace  chase strike prey
    {"Bear", "BearMovement", true, 0.25f, 1.6f, 30, 4, 2.5f},
    {"Lion", "LoinMovement", true, 0.2f, 1.2f, 35, 4, 2.5f},
    {"SnowLion", "LoinMovement", true, 0.2f, 1.2f, 35, 4, 2.5f},
    {"Leopard", "LoinMovement", true, 0.15f, 1.0f, 30, 3.5f, 2},
    {"Wolf", "WolfMovement", true, 0.1f, 0.8f, 25, 3, 2},
    {"Crocodile", "AnimalMovementFree", true, 0.3f, 2.0f, 12, 3.5f, 3},
    {"Fox", "AnimalMovementFree", false, 0.08f, 1.0f, 15, 2, 1.5f},
    {"SnowFox", "AnimalMovementFree", false, 0.08f, 1.0f, 15, 2, 1.5f},
}};

// The species' component on `animal` (added when missing), tuned; `runClipSpeed` is the speed at
// which its charge or flight plays the run clip, so the run keeps the feet planted.
template <class Movement>
Movement& attach(engine::SceneObject& animal, float runClipSpeed,
                 std::vector<engine::Ref<engine::AudioClip>> Movement::*sounds) {
  auto* m = animal.getComponent<Movement>();
  if (!m) m = &animal.addComponent<Movement>();
  tuneToSpecies<actors::PredatorMovement>(*m, animal, runClipSpeed, m->*sounds);
  return *m;
}

actors::PredatorMovement& attachFor(engine::SceneObject& animal, const PredatorTuning& t) {
  const std::string_view component = t.component;
  if (component == "BearMovement") return attach(animal, 0.95f, &actors::BearMovement::loinSounds);
  if (component == "LoinMovement") return attach(animal, 0.9f, &actors::LoinMovement::loinSounds);
  if (component == "WolfMovement") return attach(animal, 1.0f, &actors::WolfMovement::wolfSounds);
  auto& free = attach(animal, t.wild ? 0.9f : 1.0f, &actors::AnimalMovementFree::animalSounds);
  free.wild = t.wild;
  return free;
}

}  // namespace

std::optional<PredatorTuning> predatorTuning(std::string_view species) {
  for (const PredatorTuning& t : kPredators)
    if (species == t.species) return t;
  return std::nullopt;
}

actors::PredatorMovement* addPredator(engine::SceneObject& animal, actors::WaypointGroup* route,
                                      bool stalksPrey) {
  const auto* body = animal.getComponent<AnimalBody>();
  const std::optional<PredatorTuning> tuning = predatorTuning(body ? std::string_view(body->Species) : "");
  if (!tuning) {
    engine::log::warning("'{}' is not of a predator species: it gets no predator locomotion", animal.name());
    return nullptr;
  }
  actors::PredatorMovement& m = attachFor(animal, *tuning);
  m.waypointGroup = engine::Ref<actors::WaypointGroup>(route);
  m.prey = stalksPrey;
  m.playerDamage = tuning->playerDamage;
  m.attackTime = tuning->attackTime;
  m.chaseDistance = tuning->chaseDistance;
  m.attackDistance = tuning->attackDistance;
  m.preyAttackDist = tuning->preyAttackDist;
  m.minDist = 1.5f;
  return &m;
}

}  // namespace content
