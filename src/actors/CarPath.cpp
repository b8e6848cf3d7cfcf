/*
 * Flattens an object's hierarchy into an ordered node list, for this component and for CarEngine.
 */
#include "actors/CarPath.h"

#include <functional>

namespace actors {

void CarPath::fields(engine::Fields& f) { ENGINE_FIELD(f, lineColor); }

std::vector<engine::Ref<engine::SceneObject>> CarPath::collectNodes(engine::SceneObject& root) {
  std::vector<engine::Ref<engine::SceneObject>> out;
  const std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
    for (engine::Transform* child : t.children()) {
      // Added before its own children: a root holding A (with child A1) and B yields A, A1, B.
      out.emplace_back(&child->object());
      walk(*child);
    }
  };
  walk(root.transform());
  return out;
}

void CarPath::onStart() { nodes = collectNodes(object()); }

}  // namespace actors
