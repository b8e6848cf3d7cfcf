#pragma once
// Shaders: the named looks a material can take (opaque unlit textured, see-through diffuse, lit
// diffuse, wind-animated grass, ...), and the per-engine registry that finds them by name.
// Shaders are immutable and shared; an unknown name gives the default shader with one warning.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

namespace shader_names {
inline constexpr std::string_view kUnlitTexture = "Unlit/Texture";              // opaque, no lighting
inline constexpr std::string_view kUnlitColor = "Unlit/Color";                  // opaque, colour only
inline constexpr std::string_view kTransparentDiffuse = "Transparent/Diffuse";  // alpha-blended, lit
inline constexpr std::string_view kDiffuse = "Diffuse";                         // opaque, lit (the default)
inline constexpr std::string_view kGrass = "Nature/Grass";  // alpha-tested, lit, wind-animated
inline constexpr std::string_view kSky = "Sky/Gradient";    // drawn behind everything
}  // namespace shader_names

enum class BlendMode { Opaque, Cutout, AlphaBlend };

class Shader {
 public:
  struct Desc {
    std::string name;
    BlendMode blend = BlendMode::Opaque;
    bool lit = false;
    bool textured = true;
    bool wind = false;       // vertices sway with the "_WindStrength" / "_WindSpeed" properties
    int renderQueue = 2000;  // lower draws first; 3000 and above are see-through
  };
  explicit Shader(Desc desc) : desc_(std::move(desc)) {}

  const std::string& name() const { return desc_.name; }
  BlendMode blend() const { return desc_.blend; }
  bool transparent() const { return desc_.blend == BlendMode::AlphaBlend; }
  bool lit() const { return desc_.lit; }
  bool textured() const { return desc_.textured; }
  bool wind() const { return desc_.wind; }
  int renderQueue() const { return desc_.renderQueue; }

  // The built-in shaders, shared by every engine; nullptr for an unknown name.
  static std::shared_ptr<const Shader> builtIn(std::string_view name);
  // The shader used where none is set or a name is unknown ("Diffuse").
  static std::shared_ptr<const Shader> defaultShader();
  static std::vector<std::string> builtInNames();

 private:
  Desc desc_;
};

using ShaderPtr = std::shared_ptr<const Shader>;

// The engine's shader registry: built-ins plus shaders that content registers.
class Shaders : public Service {
 public:
  explicit Shaders(Engine&) {}
  // Registered shaders first, then built-ins; an unknown name gives the default shader and one
  // warning per name (per engine).
  ShaderPtr find(std::string_view name);
  bool has(std::string_view name) const;
  // Registers (or replaces) a shader under its name.
  void add(ShaderPtr shader);

 private:
  std::vector<ShaderPtr> registered_;
  std::set<std::string, std::less<>> warned_;
};

// Shorthand for Shaders::find on the engine alive now.
ShaderPtr findShader(std::string_view name);

}  // namespace engine
