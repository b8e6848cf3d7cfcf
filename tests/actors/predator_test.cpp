#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "actors/AnimalMovementFree.h"
#include "actors/BearMovement.h"
#include "actors/LoinMovement.h"
#include "actors/SelfDamage.h"
#include "actors/WolfMovement.h"
#include "animal_fixture.h"
#include "engine/core/message.h"
#include "rifle/DamageManager.h"

namespace {

using actorstest::AnimalTest;
using engine::Vec3;
using Level = engine::log::Level;

// Stands in for the hunt controller: notes the game time of every "PreyDeath".
class PreyDeathLog : public engine::Component {
 public:
  std::vector<float> at;
  void PreyDeath() { at.push_back(static_cast<float>(engine().time().now())); }
  const engine::MessageTableBase* messageTable() const override {
    static const engine::MessageTable<PreyDeathLog> table{{"PreyDeath", &PreyDeathLog::PreyDeath}};
    return &table;
  }
};

struct Species {
  const char* name;
  std::function<actors::PredatorMovement&(AnimalTest&, const Vec3&)> make;
  float chargeClipSpeed;  // RunPose while charging (the wolf leaves the preset 0.5)
  int firstFrameStrikes;  // strikes in the first frame of the first strike phase
  float timedClipSpeed;   // the speed of the clip a timed strike plays
  bool timedCanUseFirst;  // a timed strike may pick attackAnimations[0]
};

class PredatorTest : public AnimalTest {
 protected:
  template <class Movement>
  static actors::PredatorMovement& make(AnimalTest& t, const Vec3& at) {
    auto& m = static_cast<PredatorTest&>(t).locomotion<Movement>(at, engine::className<Movement>());
    if constexpr (std::is_same_v<Movement, actors::AnimalMovementFree>) m.wild = true;
    return m;
  }
  static std::vector<Species> species() {
    return {{"Bear", make<actors::BearMovement>, 0.95f, 2, 0.95f, false},
            {"Lion", make<actors::LoinMovement>, 0.9f, 2, 0.75f, false},
            {"Wolf", make<actors::WolfMovement>, 0.5f, 1, 0.75f, true},
            {"Free", make<actors::AnimalMovementFree>, 0.9f, 2, 0.75f, false}};
  }
  // A prey animal tagged "prey" with a first child to face and a damage model that can die.
  engine::SceneObject& preyAnimal(const Vec3& at, const std::string& name = "Goat") {
    auto& goat = eng().createObject(name);
    goat.setTag("prey");
    goat.transform().setPosition(at);
    eng().createObject(name + "Head", &goat.transform()).transform().setLocalPosition(Vec3(0, 1, 0));
    goat.addComponent<rifle::DamageManager>().deadbody = {engine::Ref<engine::SceneObject>(&goat)};
    return goat;
  }
};

// Per species: attack mode at exactly chaseDistance, strikes at exactly attackDistance, the charge
// clip's speed, how many strikes the first frame of a strike phase deals through SelfDamage, the
// timed strikes' clip and speed, and one timed strike every attackTime seconds of striking.
TEST_F(PredatorTest, ThresholdsAndStrikeTimingPerSpecies) {
  floor();
  for (const Species& s : species()) {
    SCOPED_TRACE(s.name);
    actors::SelfDamage::gameOver = false;
    auto& p = player(Vec3(0, 0, 20));
    auto& health = p.addComponent<actors::SelfDamage>();
    route({Vec3(-30, 0, 0)});
    auto& m = s.make(*this, Vec3(0));
    m.chaseDistance = 20;
    m.attackDistance = 5;
    m.attackTime = 0.5f;
    m.playerDamage = 0.05f;
    m.attackAnimations = {"Attack1"};
    if (s.firstFrameStrikes == 2) m.attackAnimations.push_back("Attack2");
    clips(m).setSpeed("Run", 0.5f);
    step();
    EXPECT_TRUE(m.Attack);  // exactly at chaseDistance
    EXPECT_EQ(m.state, 3);  // roars first
    int frames = 0;
    while (m.state != 0 && frames++ < 200) step();
    ASSERT_EQ(m.state, 0);
    EXPECT_FLOAT_EQ(clips(m).speed("Run"), s.chargeClipSpeed);
    EXPECT_FLOAT_EQ(health.healthLeft(), 1);
    // Put the player exactly attackDistance away from where the animal stands now.
    p.transform().setPosition(m.transform().position() + Vec3(0, 0, 5) -
                              Vec3(0, m.transform().position().y, 0));
    step();
    ASSERT_EQ(m.state, 1);
    EXPECT_NEAR(health.healthLeft(), 1 - 0.05f * s.firstFrameStrikes, 1e-5f);
    const std::string timedClip = m.attackAnimations.back();
    EXPECT_EQ(m.lastStrikeClip(), s.timedCanUseFirst ? 0 : 1);
    EXPECT_FLOAT_EQ(clips(m).speed(timedClip), s.timedClipSpeed);
    step(29);  // 0.5 s of striking in all: the next timed strike is due
    EXPECT_NEAR(health.healthLeft(), 1 - 0.05f * s.firstFrameStrikes, 1e-5f);
    step(2);
    EXPECT_NEAR(health.healthLeft(), 1 - 0.05f * (s.firstFrameStrikes + 1), 1e-5f);
    EXPECT_FALSE(actors::SelfDamage::gameOver);
    eng().destroy(m.object());
    eng().destroy(p);
    for (auto* g : eng().findAll<actors::WaypointGroup>()) eng().destroy(g->object());
    step();
  }
}

// Strikes go on until the player's health is gone: the hunt's player-death flag is raised.
TEST_F(PredatorTest, StrikesThroughSelfDamageKillThePlayer) {
  floor();
  actors::SelfDamage::gameOver = false;
  auto& p = player(Vec3(0, 0, 2));
  auto& health = p.addComponent<actors::SelfDamage>();
  route({Vec3(-30, 0, 0)});
  auto& m = locomotion<actors::LoinMovement>(Vec3(0), "Lion");
  m.attackTime = 0.25f;
  m.playerDamage = 0.25f;
  step();
  EXPECT_NEAR(health.healthLeft(), 0.5f, 1e-5f);
  EXPECT_FALSE(actors::SelfDamage::gameOver);
  stepSeconds(0.6f);
  EXPECT_LE(health.healthLeft(), 0.01f);
  EXPECT_TRUE(actors::SelfDamage::gameOver);
}

// "PreyDeath" reaches "GUI_Manager" in the first frame the prey is within preyAttackDist (exactly
// at it), then once every attackTime seconds; it stops the frame the player alerts the predator.
TEST_F(PredatorTest, PreyDeathAtEveryTimedPreyStrikeUntilThePlayerComes) {
  floor();
  auto& p = player(Vec3(0, 0, -100));
  route({Vec3(-30, 0, 0)});
  auto& deaths = eng().createObject("GUI_Manager").addComponent<PreyDeathLog>();
  for (const Species& s : species()) {
    SCOPED_TRACE(s.name);
    deaths.at.clear();
    auto& goat = preyAnimal(Vec3(0, 0, 2));
    auto& m = s.make(*this, Vec3(0));
    m.prey = true;
    m.preyAttackDist = 2;
    m.attackTime = 0.5f;
    m.chaseDistance = 10;
    const float start = static_cast<float>(eng().time().now());
    step();
    EXPECT_EQ(m.preyTarget.get(), &goat);
    EXPECT_EQ(m.lookobjPrey.get(), &goat.transform().child(0)->object());
    ASSERT_EQ(deaths.at.size(), 1u);
    EXPECT_TRUE(clips(m).isPlaying("PreyAttack"));
    EXPECT_FLOAT_EQ(clips(m).speed("PreyAttack"), 0.7f);
    stepSeconds(1.05f);
    ASSERT_EQ(deaths.at.size(), 3u);
    EXPECT_NEAR(deaths.at[1] - deaths.at[0], 0.5f, 0.02f);
    EXPECT_NEAR(deaths.at[2] - deaths.at[1], 0.5f, 0.02f);
    EXPECT_LT(deaths.at[0] - start, 0.02f);
    p.transform().setPosition(Vec3(0, 0, -10));
    step();
    EXPECT_TRUE(m.Attack);
    EXPECT_FALSE(m.prey);
    stepSeconds(2);
    EXPECT_EQ(deaths.at.size(), 3u);
    p.transform().setPosition(Vec3(0, 0, -100));
    eng().destroy(m.object());
    eng().destroy(goat);
    step();
  }
}

// Without a "GUI_Manager" the prey strike still plays; the message goes nowhere and nothing fails.
TEST_F(PredatorTest, PreyStrikeWithoutHuntControllerStillPlays) {
  floor();
  player(Vec3(0, 0, -100));
  route({Vec3(-30, 0, 0)});
  preyAnimal(Vec3(0, 0, 1.5f));
  auto& m = locomotion<actors::WolfMovement>(Vec3(0), "Wolf");
  m.prey = true;
  step();
  EXPECT_EQ(m.preyState, 1);
  EXPECT_TRUE(clips(m).isPlaying("PreyAttack"));
  EXPECT_EQ(logs().count(Level::Error), 0);
}

// A prey that dies (or is destroyed) is replaced by the next living animal tagged "prey"; with
// none left the predator makes no move.
TEST_F(PredatorTest, PreyIsLookedUpAgainAfterItDies) {
  floor();
  player(Vec3(0, 0, -100));
  route({Vec3(-30, 0, 0)});
  auto& first = preyAnimal(Vec3(0, 0, 20), "First");
  auto& second = preyAnimal(Vec3(20, 0, 0), "Second");
  auto& m = locomotion<actors::BearMovement>(Vec3(0), "Bear");
  m.prey = true;
  step(30);
  EXPECT_EQ(m.preyTarget.get(), &first);
  EXPECT_GT(m.transform().position().z, 0.3f);
  first.getComponent<rifle::DamageManager>()->Dead(0);
  ASSERT_TRUE(first.getComponent<rifle::DamageManager>()->dead());
  step();
  EXPECT_EQ(m.preyTarget.get(), &second);
  EXPECT_EQ(m.lookobjPrey.get(), &second.transform().child(0)->object());
  const Vec3 from = m.transform().position();
  step(60);
  EXPECT_GT(m.transform().position().x - from.x, 0.5f);  // now heading for the second prey
  eng().destroy(second);
  step(2);
  const Vec3 still = m.transform().position();
  step(30);
  EXPECT_LT(glm::distance(m.transform().position(), still), 1e-3f);
  EXPECT_EQ(logs().count(Level::Error), 0);
}

// The predators wander with a 45-degree slope limit (the general animal's is 70).
TEST_F(PredatorTest, WanderSlopeLimitIs45Degrees) {
  floor();
  player(Vec3(0, 0, -100));
  route({Vec3(0, 0, 30)});
  for (const Species& s : species()) {
    SCOPED_TRACE(s.name);
    auto& m = s.make(*this, Vec3(0));
    auto* controller = m.object().getComponent<engine::CharacterController>();
    controller->setSlopeLimit(10);
    step();
    EXPECT_FLOAT_EQ(controller->slopeLimit(), 45);
    eng().destroy(m.object());
    step();
  }
}

// The free-roaming animal never pauses on its loop; bumping into scenery sets it grazing for good.
TEST_F(PredatorTest, FreeAnimalWalksOnUntilSceneryStopsIt) {
  floor();
  player(Vec3(0, 0, -100));
  route({Vec3(0, 0, 8), Vec3(8, 0, 8), Vec3(8, 0, 0), Vec3(0, 0, 0)});
  auto& m = locomotion<actors::AnimalMovementFree>(Vec3(0, 0, 0.5f), "Free");
  m.minDist = 1;
  int laps = 0, last = 0;
  for (int i = 0; i < 60 * 30 && laps < 1; ++i) {
    step();
    ASSERT_EQ(m.state, 0);
    if (m.currentWayPointIndex() < last) ++laps;
    last = m.currentWayPointIndex();
  }
  EXPECT_EQ(laps, 1);
  step();  // the waypoint after the one reached is taken in the next frame
  auto& rock = eng().createObject("Rock");
  rock.setTag("Enivorment");
  const Vec3 ahead = m.currWayPoint->transform().position();
  rock.transform().setPosition(glm::mix(m.transform().position(), ahead, 0.5f) + Vec3(0, 1, 0));
  rock.addComponent<engine::BoxCollider>().setSize(Vec3(3, 2, 3));
  int frames = 0;
  while (m.state != 1 && frames++ < 300) step();
  ASSERT_EQ(m.state, 1);
  step(600);
  EXPECT_EQ(m.state, 1);
}

// The route is the designer's group; only without one the scene's first; with none at all the
// scene start is one content error naming the animal, and the frames go on.
TEST_F(PredatorTest, RouteIsTheGivenGroupElseTheFirstElseOneContentError) {
  floor();
  player(Vec3(0, 0, -100));
  auto& lonely = locomotion<actors::WolfMovement>(Vec3(0), "LonelyWolf");
  step(10);
  EXPECT_EQ(logs().count(Level::Error, "LonelyWolf"), 1);
  EXPECT_FALSE(lonely.waypointGroup);
  auto& firstGroup = route({Vec3(10, 0, 0)}, "First");
  auto& given = route({Vec3(-10, 0, 0)}, "Given");
  auto& a = locomotion<actors::LoinMovement>(Vec3(0), "A");
  auto& b = locomotion<actors::LoinMovement>(Vec3(0), "B");
  b.waypointGroup = engine::Ref<actors::WaypointGroup>(&given);
  step();
  EXPECT_EQ(a.waypointGroup.get(), eng().findFirst<actors::WaypointGroup>());
  EXPECT_EQ(a.waypointGroup.get(), &firstGroup);
  EXPECT_EQ(b.waypointGroup.get(), &given);
  EXPECT_EQ(logs().count(Level::Error, "LonelyWolf"), 1);
}

// The bear's attack trigger becomes active 2 s after the scene starts.
TEST_F(PredatorTest, BearActivatesItsAttackTriggerAfterTwoSeconds) {
  floor();
  player(Vec3(0, 0, -100));
  route({Vec3(0, 0, 30)});
  auto& trigger = eng().createObject("BearClaws");
  trigger.setActive(false);
  auto& m = locomotion<actors::BearMovement>(Vec3(0), "Bear");
  m.attackCollider = engine::Ref<engine::SceneObject>(&trigger);
  step();
  stepSeconds(1.9f);
  EXPECT_FALSE(trigger.activeSelf());
  stepSeconds(0.2f);
  EXPECT_TRUE(trigger.activeSelf());
}

// A bear without any route is a content error at its start, and its attack trigger still comes.
TEST_F(PredatorTest, BearWithoutARouteStillActivatesItsAttackTrigger) {
  floor();
  player(Vec3(0, 0, -100));
  auto& trigger = eng().createObject("BearClaws");
  trigger.setActive(false);
  auto& m = locomotion<actors::BearMovement>(Vec3(0), "LostBear");
  m.attackCollider = engine::Ref<engine::SceneObject>(&trigger);
  stepSeconds(2.1f);
  EXPECT_EQ(logs().count(Level::Error, "LostBear"), 1);
  EXPECT_TRUE(trigger.activeSelf());
}

}  // namespace
