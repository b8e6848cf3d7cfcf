/*
 * Gives one animal its X-ray look and takes it away again, working on its skin, organ models and
 * colliders separately. On start it adds itself to the list held by the shared view, and that same
 * view's organ flags later decide which organs are shown. The skin swap is stateful: the first
 * SeeThroughSkin records each material's look, and RestoreSkin plays the record back and empties
 * it. The collider calls only switch off; nothing here switches colliders on again.
 */
#include "rifle/AnimalInfraredHandling.h"

#include <algorithm>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/render/mesh_renderer.h"
#include "rifle/infrared.h"

namespace rifle {
namespace {

// The see-through skin: a cool blue tint that lets the organs show through.
const engine::Vec4 kSeeThroughTint{0.6f, 0.75f, 1.0f, 0.3f};

bool organTag(const engine::SceneObject& o) {
  return o.compareTag("Heart") || o.compareTag("Lung") || o.compareTag("Brain");
}

template <class T>
void disableAll(const std::vector<engine::Ref<T>>& v) {
  for (const auto& c : v)
    if (c) c->setEnabled(false);
}

}  // namespace

void AnimalInfraredHandling::onStart() {
  infrared* view = infrared::Instance.get();
  // Without a view at this moment the animal stays unregistered, as nothing here tries again
  // later.
  if (!view) return;
  auto& animals = view->Animals;
  // A repeated start finds the existing entry, so the list holds this animal once.
  if (std::find(animals.begin(), animals.end(), engine::Ref<AnimalInfraredHandling>(this)) == animals.end())
    animals.emplace_back(this);
}

// --- organs ---

void AnimalInfraredHandling::InfraredOn() {
  const infrared* view = infrared::Instance.get();
  for (const auto& organ : InternalOrgans) {
    if (!organ) continue;
    engine::log::debug("{} {}", organ->tag(), view && view->Heart);
    // With Heart on and Lung off, a "Heart" organ is shown and a "Lung" one hidden. An organ with
    // another tag, or a scene without a view, always gives false.
    const bool wanted =
        view && ((organ->compareTag("Heart") && view->Heart) || (organ->compareTag("Brain") && view->Brain) ||
                 (organ->compareTag("Lung") && view->Lung));
    organ->setActive(wanted);
    // An organ's renderer is off while the view is not asking for it; shown, it is drawn.
    if (wanted)
      if (auto* renderer = organ->getComponent<engine::MeshRenderer>()) renderer->setEnabled(true);
  }
}

void AnimalInfraredHandling::InfraredOff() {
  for (const auto& organ : InternalOrgans)
    if (organ) organ->setActive(false);
}

int AnimalInfraredHandling::organCount(const char* tag) const {
  // Hidden organs count too: the test is on the tag, not on whether the organ is active.
  return static_cast<int>(std::count_if(InternalOrgans.begin(), InternalOrgans.end(),
                                        [tag](const auto& o) { return o && o->compareTag(tag); }));
}

// --- colliders ---

void AnimalInfraredHandling::DeactiveCollider() { disableAll(OriginalColliders); }

void AnimalInfraredHandling::DeactiveInternalOrgranCollider() { disableAll(InternalOrganColliders); }

// --- skin ---

bool AnimalInfraredHandling::isOrgan(const engine::SceneObject& o) const {
  // The tag catches organs missing from the list, and the list catches organs with another tag.
  // Only the object itself is tested, not its parents.
  if (organTag(o)) return true;
  return std::any_of(InternalOrgans.begin(), InternalOrgans.end(),
                     [&o](const auto& organ) { return organ.get() == &o; });
}

std::vector<engine::MeshRenderer*> AnimalInfraredHandling::skinRenderers() const {
  std::vector<engine::MeshRenderer*> out;
  if (!Model) return out;
  for (auto* renderer : Model->getComponentsInChildren<engine::MeshRenderer>(true))
    if (!isOrgan(renderer->object())) out.push_back(renderer);
  return out;
}

void AnimalInfraredHandling::SeeThroughSkin(const engine::ShaderPtr& shader) {
  // A second call while already see-through applies the new shader but keeps the first record;
  // recording again would save the blue tint as the animal's normal colour.
  const bool remember = !seeThrough_;
  if (remember) before_.clear();
  for (engine::MeshRenderer* renderer : skinRenderers()) {
    const int count = static_cast<int>(renderer->sharedMaterials().size());
    for (int i = 0; i < count; ++i) {
      // The renderer's own copy: this animal changes, no other that shares the material.
      engine::MaterialPtr material = renderer->material(i);
      if (!material) continue;
      // The slot index is kept so that a renderer with several materials gets each look back in
      // its own slot.
      if (remember) before_.push_back({renderer, i, material->shader(), material->color()});
      material->setShader(shader);
      material->setColor(kSeeThroughTint);
    }
  }
  seeThrough_ = true;
}

void AnimalInfraredHandling::RestoreSkin(const engine::ShaderPtr& shader) {
  if (!seeThrough_) return;
  for (const SkinLook& look : before_) {
    engine::MeshRenderer* renderer = look.renderer.get();
    // A renderer that has gone since the swap is passed over; the others are still restored.
    if (!renderer) continue;
    if (engine::MaterialPtr material = renderer->material(look.index)) {
      material->setShader(shader ? shader : look.shader);
      material->setColor(look.color);
    }
  }
  // The record and the flag are reset together, so the next SeeThroughSkin starts a fresh record.
  before_.clear();
  seeThrough_ = false;
}

void AnimalInfraredHandling::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Model);
  ENGINE_FIELD(f, OriginalColliders);
  ENGINE_FIELD(f, InternalOrganColliders);
  ENGINE_FIELD(f, InternalOrgans);
}

}  // namespace rifle
