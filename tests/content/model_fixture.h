#pragma once
// Models under test: a fresh engine with the game's content registered, and small lookups.
#include <string>
#include <vector>

#include "content/content.h"
#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace contenttest {

class ModelTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::registerContent(eng());
  }
};

// The descendant named `name` (depth first), or nullptr.
inline engine::SceneObject* descendant(engine::SceneObject& root, const std::string& name) {
  for (engine::Transform* c : root.transform().children()) {
    if (c->object().name() == name) return &c->object();
    if (auto* found = descendant(c->object(), name)) return found;
  }
  return nullptr;
}

// Every descendant (not the root itself), depth first.
inline void descendants(engine::SceneObject& root, std::vector<engine::SceneObject*>& out) {
  for (engine::Transform* c : root.transform().children()) {
    out.push_back(&c->object());
    descendants(c->object(), out);
  }
}

}  // namespace contenttest
