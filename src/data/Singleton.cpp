#include "data/Singleton.h"

#include "engine/core/type_name.h"

namespace VelmorScripts {
namespace {

// The quitting flag lives with the running engine, so that a fresh engine (a new run of the
// game, as in tests) starts with it cleared.
class QuitState;
QuitState* g_current = nullptr;  // the state of the engine last asked about

class QuitState : public engine::Service {
 public:
  explicit QuitState(engine::Engine& engine) : engine(&engine) {}
  ~QuitState() override {
    if (g_current == this) g_current = nullptr;
  }
  engine::Engine* engine;
  bool quitting = false;
};

}  // namespace

// Asked on every Instance() call: a service lookup only when the engine changes.
bool Singleton<>::Quitting() {
  engine::Engine* eng = engine::Engine::current();
  if (!eng) return false;
  if (!g_current || g_current->engine != eng) g_current = &eng->service<QuitState>();
  return g_current->quitting;
}

void Singleton<>::onQuit() { engine().service<QuitState>().quitting = true; }

std::string Singleton<>::fullTypeName(const std::type_info& type) {
  const std::string raw = engine::demangledName(type);
  std::string name;
  name.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
      name += '.';
      ++i;
    } else {
      name += raw[i];
    }
  }
  return name;
}

void Singleton<>::markName(engine::SceneObject& object) {
  if (object.name().find("Singleton") == std::string::npos) object.setName(object.name() + " (Singleton)");
}

void Singleton<>::logSeparator() { engine::log::debug("----------------------------------------"); }

}  // namespace VelmorScripts
