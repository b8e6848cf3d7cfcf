#pragma once
// The scene dump: every object of the running scene (and the objects kept across loads) with its
// components and their fields, printed as one JSON document (see engine/core/scene_state.h).
#include <ostream>

namespace engine {
class Engine;
}

// Writes the document to `out`; returns the process exit code (0).
int runDumpScene(engine::Engine& engine, std::ostream& out);
