#include "data/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace VelmorScripts {
namespace {

// The quitting flag lives with the running engine, so that a fresh engine (a new run of the
// game, as in tests) starts with it cleared.
class QuitState : public engine::Service {
 public:
  explicit QuitState(engine::Engine&) {}
  bool quitting = false;
};

}  // namespace

bool Singleton<>::Quitting() {
  engine::Engine* eng = engine::Engine::current();
  if (!eng) return false;
  const QuitState* state = eng->findService<QuitState>();
  return state && state->quitting;
}

void Singleton<>::onQuit() { engine().service<QuitState>().quitting = true; }

std::string Singleton<>::fullTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  const std::string_view raw = status == 0 && demangled ? demangled.get() : type.name();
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
