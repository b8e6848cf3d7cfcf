#pragma once
// One animal's part in the X-ray organ view: its skin renderer (whose own material copy the view
// turns see-through and back), its body and organ colliders, and its organ models tagged "Heart",
// "Lung" or "Brain". It registers itself with `infrared::Instance` when its scene starts.
//
// Missing entries are skipped. The skin is every mesh renderer at or under `Model` that is not an
// organ (tagged "Heart", "Lung" or "Brain", or listed in InternalOrgans). Every operation below is
// complete.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/shader.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

namespace rifle {

class AnimalInfraredHandling : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> Model;  // the animal's skin (its renderers' shader is switched)
  std::vector<engine::Ref<engine::Collider>> OriginalColliders;       // body colliders
  std::vector<engine::Ref<engine::Collider>> InternalOrganColliders;  // organ colliders
  std::vector<engine::Ref<engine::SceneObject>> InternalOrgans;       // organ models, tagged by kind

  // Shows the organs whose kind the level asks for (infrared's Heart, Lung, Brain), hides the rest.
  void InfraredOn();
  // Hides every organ.
  void InfraredOff();
  // Disables every body collider (an organ shot: the bullet goes to the organ).
  void DeactiveCollider();
  // Disables every organ collider (a shot with the view on and no organ under the crosshair).
  void DeactiveInternalOrgranCollider();
  // Turns the skin see-through with `shader` (on each skin renderer's own material copy, with a
  // cool translucent tint); the look it had before is remembered.
  void SeeThroughSkin(const engine::ShaderPtr& shader);
  // Puts the skin back: `shader` when given, else the shader it had before; its colour as before.
  void RestoreSkin(const engine::ShaderPtr& shader = nullptr);
  bool skinSeeThrough() const { return seeThrough_; }

  // The organs of kind `tag` this animal has.
  int organCount(const char* tag) const;

  void fields(engine::Fields& f) override;
  void onStart() override;

 private:
  struct SkinLook {
    engine::Ref<engine::MeshRenderer> renderer;
    int index;
    engine::ShaderPtr shader;
    engine::Vec4 color;
  };
  std::vector<engine::MeshRenderer*> skinRenderers() const;
  bool isOrgan(const engine::SceneObject& o) const;

  std::vector<SkinLook> before_;  // the skin's look before it was made see-through
  bool seeThrough_ = false;
};

}  // namespace rifle
