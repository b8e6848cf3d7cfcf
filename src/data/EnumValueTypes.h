#pragma once
// Which typed pair of a general value asset (SO_Value) is meant.
namespace VelmorScripts {

enum class EnumValueTypes { None = 0, Bool = 1, Int = 2, Float = 3, String = 4 };

}  // namespace VelmorScripts
