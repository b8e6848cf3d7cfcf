#pragma once
// The animal templates, one per species, each built from the shared four-legged model, and their
// synthesised calls. Template names are the species names in kAnimalTemplates.
#include <vector>

#include "content/animals/quadruped.h"
#include "engine/core/engine.h"

namespace content {

inline constexpr const char* kAnimalTemplates[] = {"Buffalo",   "Deer",     "Lion",    "Fox",      "Bear",
                                                   "Ibex",      "SnowLion", "Leopard", "SnowDeer", "SnowFox",
                                                   "Crocodile", "Rhino",    "Gazelle", "Wolf",     "Prey"};

// Every species' shape, in kAnimalTemplates order.
const std::vector<QuadrupedShape>& animalShapes();

// Registers the templates, the calls ("<Species>_Call", "<Species>_Roar") and the layer names.
void registerAnimals(engine::Engine& engine);

}  // namespace content
