#include "content/hunt/hunt_levels.h"

#include <fmt/format.h>

namespace content {
namespace {

constexpr HuntGround F = HuntGround::Forest;
constexpr HuntGround S = HuntGround::Snow;
// Every level is hunted from the first stand of its ground, facing the middle of the open view
// it has out to 240 m: between 140 and 230 degrees in the forest, 48 and 124 in the snow.
constexpr float kForestFacing = 185;
constexpr float kSnowFacing = 86;

// clang-format off
constexpr Mover P = Mover::Predator;
constexpr Mover D = Mover::Deer;
constexpr Mover G = Mover::General;

// A wild buffalo: a shot that lands beside it brings it charging onto the stand.
constexpr AnimalPlacement kH1[] = {{"Buffalo", "Buffalo", 90, -2, true, true}};
constexpr AnimalPlacement kH2[] = {{"HeartDeer", "Deer", 70, 2}};
constexpr AnimalPlacement kH3[] = {{"Lion", "Lion", 140, 4, true, true, P}};
constexpr AnimalPlacement kH4[] = {{"Buffalo1", "Buffalo", 80, -5}, {"Buffalo2", "Buffalo", 110, -1},
                                   {"Buffalo3", "Buffalo", 140, 3}, {"Buffalo4", "Buffalo", 170, 7}};
constexpr AnimalPlacement kH5[] = {{"Deer1", "Deer", 60, -4, true, false, D},
                                   {"Deer2", "Deer", 100, 1, true, false, D},
                                   {"Deer3", "Deer", 150, 6, true, false, D}};
constexpr AnimalPlacement kH6[] = {{"Fox1", "Fox", 50, -5, true, false, P}, {"Fox2", "Fox", 70, -1, true, false, P},
                                   {"Fox3", "Fox", 90, 3, true, false, P}, {"Fox4", "Fox", 110, 7, true, false, P}};
// The bears stalk the prey grazing between them and the stand.
constexpr AnimalPlacement kH7[] = {{"Bear1", "Bear", 130, -3, true, true, P}, {"Bear2", "Bear", 160, 5, true, true, P},
                                   {"PreyDeer", "Prey", 100, 1, false, false, D}};
constexpr AnimalPlacement kH8[] = {{"Ibex1", "Ibex", 70, -4}, {"Ibex2", "Ibex", 100, 1}, {"Ibex3", "Ibex", 130, 6}};
constexpr AnimalPlacement kH9[] = {{"Ibex1", "Ibex", 80, -2}, {"Ibex2", "Ibex", 110, 3}, {"Ibex3", "Ibex", 140, 8}};
constexpr AnimalPlacement kH10[] = {{"LungBuffalo", "Buffalo", 80, 0}};
// The second ibex walks out toward a line 50 m beyond it: it must fall before it crosses.
constexpr AnimalPlacement kC1[] = {{"Ibex1", "Ibex", 90, -3}, {"Ibex2", "Ibex", 120, 4, true, false, G, 50}};
constexpr AnimalPlacement kC2[] = {{"LungLion", "SnowLion", 120, 2, true, true}};
constexpr AnimalPlacement kC3[] = {{"Leopard1", "Leopard", 120, -4, true, true, P},
                                   {"Leopard2", "Leopard", 150, 1, true, true, P},
                                   {"Leopard3", "Leopard", 180, 6, true, true, P}};
constexpr AnimalPlacement kC4[] = {{"Ibex1", "Ibex", 60, -5}, {"Ibex2", "Ibex", 90, -1}, {"Ibex3", "Ibex", 120, 3},
                                   {"Ibex4", "Ibex", 150, 7}};
constexpr AnimalPlacement kC5[] = {{"BrainLeopard", "Leopard", 110, 1, true, true}};
constexpr AnimalPlacement kC6[] = {{"SnowDeer1", "SnowDeer", 70, -3, true, false, D},
                                   {"SnowDeer2", "SnowDeer", 100, 2, true, false, D},
                                   {"SnowDeer3", "SnowDeer", 130, 7, true, false, D}};
constexpr AnimalPlacement kC7[] = {
    {"SnowFox1", "SnowFox", 50, -4, true, false, P}, {"SnowFox2", "SnowFox", 70, 0, true, false, P},
    {"SnowFox3", "SnowFox", 90, 4, true, false, P}, {"SnowFox4", "SnowFox", 110, 8, true, false, P}};
constexpr AnimalPlacement kC8[] = {{"BrainLeopard", "Leopard", 130, -2, true, true}};
constexpr AnimalPlacement kC9[] = {{"Lion1", "Lion", 130, -5, true, true, P}, {"Lion2", "Lion", 160, -1, true, true, P},
                                   {"Lion3", "Lion", 190, 3, true, true, P}, {"Lion4", "Lion", 220, 7, true, true, P}};
constexpr AnimalPlacement kC10[] = {{"Lion1", "Lion", 140, -4, true, true, P}, {"Lion2", "Lion", 170, 0, true, true, P},
                                    {"Lion3", "Lion", 200, 4, true, true, P}, {"Lion4", "Lion", 230, 8, true, true, P}};
// clang-format on

}  // namespace

// Slots 14, 15 and 20 carry the snow levels; the others stand in the forest.
const std::array<SpawnSlot, kSpawnSlots> kHuntSpawnSlots = [] {
  std::array<SpawnSlot, kSpawnSlots> slots{};
  for (auto& s : slots) s = {F, 1, kForestFacing};
  for (int i : {14, 15, 20}) slots[static_cast<std::size_t>(i)] = {S, 1, kSnowFacing};
  return slots;
}();

// Slot 17 times the "within time" deer and buffalo hunts, 13 the goats, 8 the lions, 3 the ibex.
const std::array<float, kTimeSlots> kHuntTimers = {120, 150, 150, 150, 120, 150, 150, 180, 180,
                                                   150, 150, 150, 150, 150, 150, 150, 150, 150};

const std::array<HuntLevel, kHuntLevelCount> kHuntLevels = {{
    {0, 1, 0, kH1},  {0, 2, 1, kH2},  {0, 3, 10, kH3}, {0, 4, 3, kH4},  {0, 5, 4, kH5},
    {0, 6, 18, kH6}, {0, 7, 21, kH7}, {0, 8, 8, kH8},  {0, 9, 8, kH9},  {0, 10, 9, kH10},
    {1, 1, 7, kC1},  {1, 2, 14, kC2}, {1, 3, 16, kC3}, {1, 4, 8, kC4},  {1, 5, 17, kC5},
    {1, 6, 15, kC6}, {1, 7, 20, kC7}, {1, 8, 17, kC8}, {1, 9, 19, kC9}, {1, 10, 19, kC10},
}};

const HuntLevel* huntLevel(int mode, int level) {
  if ((mode != 0 && mode != 1) || level < 1 || level > 10) return nullptr;
  return &kHuntLevels[static_cast<std::size_t>(mode * 10 + level - 1)];
}

std::string huntGroupName(int mode, int level) {
  return fmt::format("{} {}", mode == 0 ? "Herbi" : "Carni", level);
}

}  // namespace content
