/*
 * Makes a built animal shootable. Each hit region gets a receiver that points back to the root and
 * carries a damage multiplier and region index; the organs get receivers of their own, listed with
 * the body colliders in the X-ray component. The root's damage component then takes the hit
 * points, the death variants, the call and the HUD marker. Parts are found by component, layer,
 * tag or child name, so the animal's body must be built before this runs.
 */
#include "content/animals/hit_model.h"

#include <iterator>
#include <string>
#include <vector>

#include "content/animals/hit_region.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics/colliders.h"
#include "platform/hud_markers.h"
#include "rifle/AnimalInfraredHandling.h"
#include "rifle/DamageManager.h"
#include "rifle/Hit_Body.h"
#include "rifle/Hit_Body_Deer.h"

namespace content {
namespace {

constexpr const char* kHitEffect = "BloodSpray";
constexpr const char* kHitSound = "BulletHitFlesh";

// The index serves both as a receiver's Suffix and as a position in the death variants, so the two
// must keep the order of kHitRegions. An unknown name counts as region 0.
int regionIndex(const std::string& region) {
  for (int i = 0; i < static_cast<int>(std::size(kHitRegions)); ++i)
    if (region == kHitRegions[i]) return i;
  return 0;
}

template <class R>
void addReceiver(engine::Engine& engine, engine::SceneObject& part, engine::SceneObject& root,
                 const std::string& region, float damageMult) {
  auto& r = part.addComponent<R>();
  r.RootObject = &root;
  r.DamageMult = damageMult;
  r.Suffix = regionIndex(region);
  r.HitEffect = kHitEffect;
  if (engine.assets().loaded(kHitSound)) r.HitSounds = {engine.assets().load<engine::AudioClip>(kHitSound)};
}

void addReceiverFor(engine::Engine& engine, engine::SceneObject& part, engine::SceneObject& root,
                    const QuadrupedShape& shape, const std::string& region, float damageMult) {
  if (shape.prey)
    addReceiver<rifle::Hit_Body_Deer>(engine, part, root, region, damageMult);
  else
    addReceiver<rifle::Hit_Body>(engine, part, root, region, damageMult);
}

// The X-ray view's part: the skin under "Model", the body colliders, and the organs, each with a
// receiver of its own so that the bullet of an organ shot (the body colliders then off) strikes
// the organ and kills through it.
void addOrganView(engine::Engine& engine, engine::SceneObject& root, const QuadrupedShape& shape) {
  auto& view = root.addComponent<rifle::AnimalInfraredHandling>();
  if (engine::Transform* model = root.transform().find("Model")) view.Model = &model->object();
  for (HitRegion* region : root.getComponentsInChildren<HitRegion>(true))
    if (auto* collider = region->object().getComponent<engine::Collider>())
      view.OriginalColliders.emplace_back(collider);
  for (auto* collider : root.getComponentsInChildren<engine::Collider>(true)) {
    engine::SceneObject& organ = collider->object();
    // Organs are told from body colliders by layer alone. Each adds one entry to both organ lists,
    // so equal positions belong together.
    if (organ.layer() != kOrganLayer) continue;
    view.InternalOrgans.emplace_back(&organ);
    view.InternalOrganColliders.emplace_back(collider);
    // The brain counts as a head hit, any other organ as torso, both without extra damage.
    addReceiverFor(engine, organ, root, shape, organ.compareTag("Brain") ? "head" : "torso", 1);
  }
}

}  // namespace

void addHitModel(engine::Engine& engine, engine::SceneObject& root, const QuadrupedShape& shape) {
  // One representative object per region stands for its death variant.
  std::vector<engine::Ref<engine::SceneObject>> variants(std::size(kHitRegions));
  for (HitRegion* region : root.getComponentsInChildren<HitRegion>(true)) {
    engine::SceneObject& part = region->object();
    addReceiverFor(engine, part, root, shape, region->Region, region->DamageMult);
    // The first part found for a region keeps the slot; a region without parts leaves it empty.
    auto& slot = variants[static_cast<std::size_t>(regionIndex(region->Region))];
    if (!slot) slot = &part;
  }
  addOrganView(engine, root, shape);
  auto& damage = root.addComponent<rifle::DamageManager>();
  damage.hp = shape.hitPoints;
  damage.deadbody = variants;
  damage.DummyAnimal = shape.prey;  // the prey is protected, never a kill of the level
  const std::string call = shape.species + "_Call";
  // Without a registered clip the animal simply has no call set here.
  if (engine.assets().loaded(call)) damage.AC = engine.assets().load<engine::AudioClip>(call);
  if (engine::Transform* hud = root.transform().find("HUDPoint")) {
    damage.HUDElementObj = &hud->object();
    hud->object().addComponent<platform::HudMarker>().offset = engine::Vec3(0);
  }
}

}  // namespace content
