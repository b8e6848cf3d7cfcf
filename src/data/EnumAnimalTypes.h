#pragma once
// The second generation's animal kinds (levels name the kind they ask for).
namespace VelmorScripts {

enum class EnumAnimalTypes { None = 0, Deer = 1, Lion = 2, Ibex = 3, Bear = 4, Crocodile = 5, both = 6 };

}  // namespace VelmorScripts
