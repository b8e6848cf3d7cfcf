#pragma once
// Readable class names for log lines and error texts.
#include <string>
#include <typeinfo>

namespace engine {

// The demangled name of `type`, with its namespaces ("engine::SceneObject"); the raw name when
// it cannot be demangled.
std::string demangledName(const std::type_info& type);

}  // namespace engine
