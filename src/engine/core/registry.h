#pragma once
// Component classes by name, for tools that make components from data (tests, a future editor).
// A class is registered under its own name, taken from the type (engine::className<T>()), so the
// name in a dump or an override is the one registration used.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"

namespace engine {

class ComponentClasses {
 public:
  using Factory = std::function<Component&(SceneObject&)>;

  template <class T>
  requires std::derived_from<T, Component>
  static void registerClass() {
    registerFactory(className<T>(), [](SceneObject& o) -> Component& { return o.addComponent<T>(); });
  }
  static void registerFactory(const std::string& className, Factory f);
  static bool has(std::string_view className);
  // Every registered class name, sorted.
  static std::vector<std::string> names();
  // Adds a component of a registered class to `object`; nullptr (with a logged error) when unknown.
  static Component* add(std::string_view className, SceneObject& object);
};

}  // namespace engine
