/*
 * Keeps a material's shader and named inputs, replacing a null shader with the default one. Two
 * reserved names are routed to their own members, so such a value has one home whichever setter
 * wrote it; other names live in a map per value type. The setters here raise the version, which
 * tells a renderer to read the material again. Every copy goes through one function that carries
 * the state but not the name.
 */
#include "engine/render/material.h"

namespace engine {

Material::Material(std::string name, ShaderPtr shader)
    : name_(std::move(name)), shader_(shader ? std::move(shader) : Shader::defaultShader()) {}

Material::Material(std::string name, const Material& from) : name_(std::move(name)) {
  copyPropertiesFrom(from);
}

void Material::setShader(ShaderPtr shader) {
  shader_ = shader ? std::move(shader) : Shader::defaultShader();
  ++version_;
}

void Material::setFloat(std::string_view name, float v) {
  floats_.insert_or_assign(std::string(name), v);
  ++version_;
}

float Material::getFloat(std::string_view name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

bool Material::hasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }

void Material::setColor(std::string_view name, const Vec4& v) {
  // Without this detour the value would land in the map, where color() and the named getter never
  // look for it. The overload called here bumps the version.
  if (name == kColorProperty) return setColor(v);
  colors_.insert_or_assign(std::string(name), v);
  ++version_;
}

Vec4 Material::getColor(std::string_view name, const Vec4& fallback) const {
  if (name == kColorProperty) return color_;
  auto it = colors_.find(name);
  return it == colors_.end() ? fallback : it->second;
}

void Material::setTexture(std::string_view name, std::shared_ptr<Texture> t) {
  if (name == kMainTextureProperty) return setMainTexture(std::move(t));
  textures_.insert_or_assign(std::string(name), std::move(t));
  ++version_;
}

std::shared_ptr<Texture> Material::getTexture(std::string_view name) const {
  if (name == kMainTextureProperty) return mainTexture_;
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second;
}

// A negative override defers to the shader, which is asked on each call, so a later setShader()
// takes effect here too.
int Material::renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }

std::shared_ptr<Material> Material::instance() const {
  return std::make_shared<Material>(name_ + " (Instance)", *this);
}

// The shader and textures end up shared by pointer, while the colour and the maps' numbers become
// independent.
void Material::copyPropertiesFrom(const Material& other) {
  if (&other == this) return;
  shader_ = other.shader_ ? other.shader_ : Shader::defaultShader();
  mainTexture_ = other.mainTexture_;
  color_ = other.color_;
  floats_ = other.floats_;
  colors_ = other.colors_;
  textures_ = other.textures_;
  renderQueue_ = other.renderQueue_;
  // Raised, not copied: if both materials stood at version 5, taking the other's number would hide
  // the change.
  ++version_;
}

}  // namespace engine
