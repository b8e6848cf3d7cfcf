/*
 * Supplies a fixed set of built-in shaders, created once and shared, and a per-engine registry
 * that is searched before them, so a registered shader hides a built-in of the same name.
 * Shaders::find() falls back to the default shader, so a caller that must know whether a name
 * exists uses has().
 */
#include "engine/render/shader.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {

const std::vector<ShaderPtr>& builtIns() {
  // The list is built on the first call, so it does not depend on the order in which static
  // objects are initialised.
  static const std::vector<ShaderPtr> shaders = [] {
    using namespace shader_names;
    auto make = [](std::string_view name, BlendMode blend, bool lit, bool textured, bool wind, int queue) {
      return std::make_shared<const Shader>(
          Shader::Desc{std::string(name), blend, lit, textured, wind, queue});
    };
    return std::vector<ShaderPtr>{
        make(kDiffuse, BlendMode::Opaque, true, true, false, 2000),
        make(kUnlitTexture, BlendMode::Opaque, false, true, false, 2000),
        make(kUnlitColor, BlendMode::Opaque, false, false, false, 2000),
        make(kTransparentDiffuse, BlendMode::AlphaBlend, true, true, false, 3000),
        make(kGrass, BlendMode::Cutout, true, true, true, 2450),
        make(kSky, BlendMode::Opaque, false, false, false, 1000),
    };
  }();
  return shaders;
}

}  // namespace

ShaderPtr Shader::builtIn(std::string_view name) {
  for (const auto& s : builtIns())
    if (s->name() == name) return s;
  return nullptr;
}

// Relies on the diffuse shader being the first entry in builtIns(); reordering that list changes
// the default.
ShaderPtr Shader::defaultShader() { return builtIns().front(); }

std::vector<std::string> Shader::builtInNames() {
  std::vector<std::string> names;
  for (const auto& s : builtIns()) names.push_back(s->name());
  return names;
}

ShaderPtr Shaders::find(std::string_view name) {
  for (const auto& s : registered_)
    if (s->name() == name) return s;
  if (auto s = Shader::builtIn(name)) return s;
  // The set's transparent comparison lets a string_view be looked up directly, so a string is made
  // only on the first miss of a name.
  if (warned_.find(name) == warned_.end()) {
    warned_.emplace(name);
    log::warning("Shader \"{}\" not found; using \"{}\"", name, Shader::defaultShader()->name());
  }
  return Shader::defaultShader();
}

bool Shaders::has(std::string_view name) const {
  for (const auto& s : registered_)
    if (s->name() == name) return true;
  return Shader::builtIn(name) != nullptr;
}

void Shaders::add(ShaderPtr shader) {
  if (!shader) return;
  auto same = [&](const ShaderPtr& s) { return s->name() == shader->name(); };
  // Erasing first keeps each name at most once in the registry. The comparison reads the new
  // shader, so the move into the list has to come after it.
  registered_.erase(std::remove_if(registered_.begin(), registered_.end(), same), registered_.end());
  registered_.push_back(std::move(shader));
}

ShaderPtr findShader(std::string_view name) { return currentEngine().service<Shaders>().find(name); }

}  // namespace engine
