#pragma once
// A vehicle's node path: the descendants of this object, in depth-first order, are the nodes of
// a closed loop (after the last comes the first). The list is filled when the scene starts.
// Complete: fields, onStart, collectNodes.
#include <vector>

#include "engine/core/object.h"

namespace actors {

class CarPath : public engine::Component {
 public:
  engine::Vec4 lineColor{1, 1, 1, 1};  // drawing colour in design tools; no effect in play

  // Every object below `root` (itself excluded), depth-first, children in order.
  static std::vector<engine::Ref<engine::SceneObject>> collectNodes(engine::SceneObject& root);
  const std::vector<engine::Ref<engine::SceneObject>>& pathNodes() const { return nodes; }

  void onStart() override;
  void fields(engine::Fields& f) override;

 private:
  std::vector<engine::Ref<engine::SceneObject>> nodes;
};

}  // namespace actors
