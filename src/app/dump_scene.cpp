#include "app/dump_scene.h"

#include "engine/core/engine.h"
#include "engine/core/scene_state.h"

int runDumpScene(engine::Engine& engine, std::ostream& out) {
  // Texts may hold invalid UTF-8 (names made from data); they are replaced, never a reason to fail.
  out << engine::sceneState(engine).dump(2, ' ', false, engine::Json::error_handler_t::replace) << '\n';
  return 0;
}
