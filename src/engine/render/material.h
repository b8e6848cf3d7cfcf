#pragma once
// Materials: a shader plus its inputs (main texture, colour, named float, colour and texture
// properties). Renderers share a material through a shared_ptr, so a change shows on all of them;
// instance() makes a private copy for callers that want to change one renderer alone.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

class Material : public std::enable_shared_from_this<Material> {
 public:
  // A null shader means the default shader.
  explicit Material(std::string name, ShaderPtr shader = nullptr);
  // A copy of another material's state under a new name.
  Material(std::string name, const Material& from);

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  const ShaderPtr& shader() const { return shader_; }
  // A null shader resets to the default shader.
  void setShader(ShaderPtr shader);

  const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
  void setMainTexture(std::shared_ptr<Texture> texture) {
    mainTexture_ = std::move(texture);
    ++version_;
  }
  // RGBA in [0, 1]; white by default.
  const Vec4& color() const { return color_; }
  void setColor(const Vec4& c) {
    color_ = c;
    ++version_;
  }

  // Named properties ("_Glossiness", "_WindStrength", ...). Missing ones read as the fallback.
  // "_MainTex" and "_Color" are the main texture and the colour above.
  static constexpr std::string_view kMainTextureProperty = "_MainTex";
  static constexpr std::string_view kColorProperty = "_Color";
  void setFloat(std::string_view name, float v);
  float getFloat(std::string_view name, float fallback = 0) const;
  bool hasFloat(std::string_view name) const;
  void setColor(std::string_view name, const Vec4& v);
  Vec4 getColor(std::string_view name, const Vec4& fallback = Vec4(0)) const;
  void setTexture(std::string_view name, std::shared_ptr<Texture> t);
  std::shared_ptr<Texture> getTexture(std::string_view name) const;

  // The shader's queue unless overridden (-1 = follow the shader).
  int renderQueue() const;
  void setRenderQueue(int queue) {
    renderQueue_ = queue;
    ++version_;
  }

  // A new material with this one's state, named "<name> (Instance)".
  std::shared_ptr<Material> instance() const;
  // Copies every property (not the name) from another material.
  void copyPropertiesFrom(const Material& other);

  // Bumped on every change (the window renderer re-reads the material).
  unsigned version() const { return version_; }
  std::weak_ptr<Material> weakSelf() { return weak_from_this(); }

 private:
  std::string name_;
  ShaderPtr shader_;
  std::shared_ptr<Texture> mainTexture_;
  Vec4 color_{1, 1, 1, 1};
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Vec4, std::less<>> colors_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  int renderQueue_ = -1;
  unsigned version_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
