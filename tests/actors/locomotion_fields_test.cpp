/*
 * Pins the names and order of the fields that seven animal components write out, along with a few
 * shared defaults. The expected lists for six of them come from one builder that splices each
 * species' extras into a common sequence, while the deer's shorter list is spelled out. The actual
 * lists come from real components, serialised through their own fields method, so moving a field
 * between base classes passes as long as the written order stays the same.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/AnimalMovement.h"
#include "actors/AnimalMovementFree.h"
#include "actors/BearMovement.h"
#include "actors/DeerMovement.h"
#include "actors/GazelleMovement.h"
#include "actors/LoinMovement.h"
#include "actors/WolfMovement.h"
#include "engine/core/field_json.h"
#include "support/engine_test.h"

namespace {

using Names = std::vector<std::string>;

// The general animal's field list with `sounds` as its sounds field; `flags` after Attack, `targets`
// after preyTarget, `own` before DistanceToGround.
Names generalAnimal(const std::string& sounds, const Names& flags, const Names& targets = {},
                    const Names& own = {}) {
  // The smallest result, as for the lion, is 18 names here, 2 targets, 10 tuning fields and
  // DistanceToGround, 31 in all; the gazelle's two flags and two own fields make it 35.
  Names n = {"GravityMult",
             "Slip",
             "moveSpeed",
             "runSpeed",
             "waypointGroup",
             "currWayPoint",
             sounds,
             "minDist",
             "RunPose",
             "IdlePose",
             "attackAnimations",
             "roarPose",
             "die",
             "walkPose",
             "preyAttackAnim",
             "idle",
             "prey",
             "Attack"};
  n.insert(n.end(), flags.begin(), flags.end());
  n.insert(n.end(), {"playerTarget", "preyTarget"});
  n.insert(n.end(), targets.begin(), targets.end());
  n.insert(n.end(), {"chaseDistance", "attackDistance", "preyAttackDist", "lookobj", "lookobjPrey",
                     "timethink", "state", "preyState", "attackTime", "playerDamage"});
  n.insert(n.end(), own.begin(), own.end());
  n.push_back("DistanceToGround");
  return n;
}

class LocomotionFieldsTest : public testsupport::EngineTest {
 protected:
  // No frame is stepped between adding the component and writing it, so no per-frame update can
  // alter the defaults first. The object stays in the scene until the fixture ends.
  template <class Movement>
  engine::Json listed() {
    auto& m = eng().createObject("Animal").addComponent<Movement>();
    return engine::writeFields([&](engine::Fields& f) { m.fields(f); });
  }
};

// Each animal component lists exactly its own fields, in the order designers' overrides and the
// scene dump show them, whichever shared base holds a field; the model's defaults come with them.
TEST_F(LocomotionFieldsTest, EachComponentListsItsFieldsInOrderWithTheModelDefaults) {
  struct Case {
    const char* name;
    engine::Json fields;
    Names expected;
  };
  // The initialisers create scene objects through the fixture's engine, so this table has to be
  // local to the test body.
  const Case cases[] = {
      {"AnimalMovement", listed<actors::AnimalMovement>(),
       generalAnimal("animalSounds", {"wild", "cutscene_On"})},
      {"GazelleMovement", listed<actors::GazelleMovement>(),
       generalAnimal("animalSounds", {"wild", "cutscene_On"}, {}, {"animationComponent", "InfraredAnimal"})},
      {"AnimalMovementFree", listed<actors::AnimalMovementFree>(), generalAnimal("animalSounds", {"wild"})},
      {"BearMovement", listed<actors::BearMovement>(), generalAnimal("loinSounds", {}, {"attackCollider"})},
      {"LoinMovement", listed<actors::LoinMovement>(), generalAnimal("loinSounds", {})},
      {"WolfMovement", listed<actors::WolfMovement>(), generalAnimal("wolfSounds", {})},
      {"DeerMovement",
       listed<actors::DeerMovement>(),
       {"GravityMult", "Slip", "moveSpeed", "runSpeed", "running", "waypointGroup", "currWayPoint", "minDist",
        "RunPose", "IdlePose1", "IdlePose2", "die", "walkPose", "timethink", "state", "DistanceToGround"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Names names;
    for (const auto& [key, value] : c.fields.items()) names.push_back(key);
    // Comparing whole vectors makes a missing, extra or swapped field fail. It also relies on the
    // JSON object keeping insertion order, since sorted keys would not match these lists.
    EXPECT_EQ(names, c.expected);
    EXPECT_EQ(c.fields["GravityMult"], 1);
    EXPECT_EQ(c.fields["Slip"], 10);
    // Read back as float because 0.1f widened to double is not equal to the double 0.1.
    EXPECT_FLOAT_EQ(c.fields["DistanceToGround"].get<float>(), 0.1f);
    EXPECT_EQ(c.fields["RunPose"], "Run");
    EXPECT_EQ(c.fields["die"], "Run");
    EXPECT_EQ(c.fields["walkPose"], "aimPose");
    // The deer lists no roarPose, so this default is checked just for the components that have the
    // field.
    if (c.fields.contains("roarPose")) {
      EXPECT_EQ(c.fields["roarPose"], "roar");
    }
  }
}

}  // namespace
