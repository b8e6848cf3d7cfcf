#pragma once
// Mesh renderers: draw a mesh at their object's pose with a list of materials (one per submesh;
// a single mesh uses the first). Materials are shared: changing a shared material changes every
// renderer that holds it; material() gives this renderer its own copy on first use.
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr mesh, MaterialPtr material);

  const MeshPtr& mesh() const { return mesh_; }
  void setMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

  const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
  void setSharedMaterials(std::vector<MaterialPtr> materials);
  // The first material, or nullptr when there is none.
  MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
  // Replaces the first material (adds one when the list is empty).
  void setSharedMaterial(MaterialPtr material);
  // This renderer's own copy of material `index` (copy-on-write: made on the first call, the same
  // copy afterwards, until the slot is set again). An index outside the list is a content error.
  MaterialPtr material(int index = 0);
  bool ownsMaterial(int index = 0) const;

  // The renderer's layer is its object's.
  int layer() const { return object().layer(); }
  // Enabled, on an active object, with a mesh.
  bool visible() const { return activeAndEnabled() && mesh_ != nullptr; }
  // The mesh bounds at the object's pose (a zero box at the position without a mesh).
  AxisBox worldBounds() const;

  bool castShadows() const { return castShadows_; }
  void setCastShadows(bool on) { castShadows_ = on; }
  bool receiveShadows() const { return receiveShadows_; }
  void setReceiveShadows(bool on) { receiveShadows_ = on; }

 private:
  MeshPtr mesh_;
  std::vector<MaterialPtr> materials_;
  std::vector<bool> owned_;
  bool castShadows_ = true;
  bool receiveShadows_ = true;
};

}  // namespace engine
