/*
 * Keeps one process-wide table from class names to factories, so that a component can be made from
 * a name found in data. A class has to be registered before add can build it.
 */
#include "engine/core/registry.h"

#include <map>

#include "engine/core/log.h"

namespace engine {
namespace {

// Built on first use, so registration during static initialisation works in whatever order it
// runs. std::less<> lets find take a string_view without making a string.
std::map<std::string, ComponentClasses::Factory, std::less<>>& factories() {
  static std::map<std::string, ComponentClasses::Factory, std::less<>> f;
  return f;
}

}  // namespace

void ComponentClasses::registerFactory(const std::string& className, Factory f) {
  // Registering a name again replaces its factory.
  factories()[className] = std::move(f);
}

bool ComponentClasses::has(std::string_view className) {
  return factories().find(className) != factories().end();
}

std::vector<std::string> ComponentClasses::names() {
  std::vector<std::string> out;
  for (const auto& entry : factories()) out.push_back(entry.first);
  return out;
}

Component* ComponentClasses::add(std::string_view className, SceneObject& object) {
  auto it = factories().find(className);
  if (it == factories().end()) {
    log::error("component class '{}' is not registered", className);
    return nullptr;
  }
  return &it->second(object);
}

}  // namespace engine
