#pragma once
// Markers the hit code reads on a model's colliders and roots. They carry data only.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace content {

// Physics layers of the animals: roots (with their character controller) sit on the engine's
// ignore-ray layer so shots pass to the body parts; body-part colliders on kAnimalLayer
// ("Animal"); organ colliders on kOrganLayer ("InternalOrgan"), which no other collider uses.
inline constexpr int kAnimalLayer = 9;
inline constexpr int kOrganLayer = 13;

// One body region of a hit collider: "head", "neck", "torso" or "legs", and the damage
// multiplier a shot there applies (a head shot counts four times, a leg shot half).
class HitRegion : public engine::Component {
 public:
  HitRegion() = default;
  HitRegion(std::string region, float damageMult) : Region(std::move(region)), DamageMult(damageMult) {}
  std::string typeName() const override { return "HitRegion"; }
  void fields(engine::Fields& f) override {
    f("Region", Region);
    f("DamageMult", DamageMult);
  }
  std::string Region;
  float DamageMult = 1;
};

// On an animal's root: what it is, the speeds at which its gait clips keep the feet planted
// (metres per second at clip speed 1: move the root at this speed while the clip plays), and the
// names of its call clips (audio data assets, also set on its audio source).
class AnimalBody : public engine::Component {
 public:
  std::string typeName() const override { return "AnimalBody"; }
  void fields(engine::Fields& f) override {
    f("Species", Species);
    f("WalkSpeed", WalkSpeed);
    f("RunSpeed", RunSpeed);
    f("Calls", Calls);
  }
  std::string Species;
  float WalkSpeed = 0;
  float RunSpeed = 0;
  std::vector<std::string> Calls;
};

}  // namespace content
