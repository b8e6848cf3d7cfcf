/*
 * Manages a renderer's material slots and its world bounds. Each slot has a flag in a parallel
 * list saying whether its material is a private copy; assigning a material clears the flag, and
 * the first material() call on a shared one makes the copy and sets it.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/content_error.h"

namespace engine {

MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh_(std::move(mesh)) {
  if (material) setSharedMaterial(std::move(material));
}

void MeshRenderer::setSharedMaterials(std::vector<MaterialPtr> materials) {
  materials_ = std::move(materials);
  // Both lists must keep the same length, since material() indexes the flags with an index checked
  // only against the materials.
  owned_.assign(materials_.size(), false);
}

void MeshRenderer::setSharedMaterial(MaterialPtr material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.push_back(false);
  } else {
    materials_.front() = std::move(material);
    owned_.front() = false;
  }
}

MaterialPtr MeshRenderer::material(int index) {
  MaterialPtr& slot = at(materials_, index, "the renderer's materials");
  // An empty slot has nothing to copy and stays unowned.
  if (!slot) return nullptr;
  if (!owned_[static_cast<std::size_t>(index)]) {
    // Replaces only this renderer's pointer; others holding the shared material keep it unchanged.
    slot = slot->instance();
    owned_[static_cast<std::size_t>(index)] = true;
  }
  return slot;
}

bool MeshRenderer::ownsMaterial(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < owned_.size() &&
         owned_[static_cast<std::size_t>(index)];
}

AxisBox MeshRenderer::worldBounds() const {
  if (!mesh_) {
    Vec3 p = transform().position();
    return AxisBox{p, p};
  }
  return mesh_->bounds().transformed(transform().localToWorld());
}

}  // namespace engine
