// Trigger and collision events: one enter and one exit per stay, whether the object is moved by
// physics or teleported by its transform, switched off, deactivated or destroyed.
#include "engine/core/content_error.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using Events = std::vector<std::string>;

// Moves a small sphere in and out of a trigger box at the origin and compares the events each side
// records with an exact list. SetUp places the zone, which spans 1 m each way, and a kinematic
// mover far off at x = 10, each with a Recorder that turns callbacks into strings such as "enter
// Mover". Tests change something, run frames through step() or teleport(), then read the logs. As
// the lists are compared whole, a missing, doubled or misplaced event fails the test.
class TriggerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    engine::SceneObject& zone = box("Zone", Vec3(0), Vec3(2), true);
    zoneLog = &zone.addComponent<Recorder>();
    mover = &eng().createObject("Mover");
    mover->transform().setPosition(Vec3(10, 0, 0));
    mover->addComponent<engine::SphereCollider>().setRadius(0.5f);
    // Kinematic, so the mover stays where a test puts it and each event comes from a deliberate
    // change.
    mover->addComponent<engine::Rigidbody>().setKinematic(true);
    moverLog = &mover->addComponent<Recorder>();
  }
  // Moves the object through its transform alone and runs one frame, so the events caused by the
  // move are in the logs on return.
  void teleport(Vec3 p) {
    mover->transform().setPosition(p);
    step();
  }
  // Plain pointers to components held by their objects. The test that destroys the mover and later
  // the zone reads each log only while its object exists.
  Recorder* zoneLog = nullptr;
  Recorder* moverLog = nullptr;
  engine::SceneObject* mover = nullptr;
};

TEST_F(TriggerTest, TeleportInAndOutPairsEnterWithExit) {
  step(2);
  EXPECT_TRUE(zoneLog->events.empty());
  teleport(Vec3(0.5f, 0, 0));
  step(5);
  teleport(Vec3(0.8f, 0, 0));  // moving inside raises nothing new
  teleport(Vec3(10, 0, 0));
  teleport(Vec3(0, 0.3f, 0));
  step();
  EXPECT_EQ(zoneLog->events, (Events{"enter Mover", "exit Mover", "enter Mover"}));
  EXPECT_EQ(moverLog->events, (Events{"enter Zone", "exit Zone", "enter Zone"}));
  // Leaving out the two frames of entry, the mover is inside for 5 + 1 + 1 = 7 frames: the five
  // steps, the move to 0.8 and the last step.
  EXPECT_GE(zoneLog->stays, 7);
}

TEST_F(TriggerTest, ZonesEnteredInOneStepAreHeardInCreationOrder) {
  // Running both orders shows that creation decides and not the name: a sort by name would pass
  // the first round and fail the second.
  for (const Events& order : {Events{"East", "West"}, Events{"West", "East"}}) {
    SCOPED_TRACE(order[0] + " first");
    std::vector<engine::SceneObject*> zones;
    for (const std::string& name : order) zones.push_back(&box(name, Vec3(0), Vec3(2), true));
    // Drops the exits of the previous round, which would otherwise stand before the enters
    // compared here.
    moverLog->events.clear();
    teleport(Vec3(0.5f, 0, 0));
    // The fixture's own Zone is older than both and so comes first.
    EXPECT_EQ(moverLog->events, (Events{"enter Zone", "enter " + order[0], "enter " + order[1]}));
    teleport(Vec3(10, 0, 0));
    // Zones left over from the first round would add their own enter events to the second.
    for (auto* z : zones) eng().destroy(*z);
  }
}

TEST_F(TriggerTest, SwitchingOffEitherSideEndsThePair) {
  struct Case {
    const char* what;
    std::function<void()> off, on;
  };
  const Case cases[] = {
      {"mover's collider disabled",
       [this] { mover->getComponent<engine::SphereCollider>()->setEnabled(false); },
       [this] { mover->getComponent<engine::SphereCollider>()->setEnabled(true); }},
      {"zone's collider disabled",
       [this] { eng().find("Zone")->getComponent<engine::BoxCollider>()->setEnabled(false); },
       [this] { eng().find("Zone")->getComponent<engine::BoxCollider>()->setEnabled(true); }},
      {"mover deactivated", [this] { mover->setActive(false); }, [this] { mover->setActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zoneLog->events.clear();
    moverLog->events.clear();
    teleport(Vec3(0.5f, 0, 0));
    // The mover stays at x = 0.5 while the switch goes off and on, so the exit and the second
    // enter come from the switch alone.
    c.off();
    step(3);
    c.on();
    step(2);
    EXPECT_EQ(zoneLog->events, (Events{"enter Mover", "exit Mover", "enter Mover"}));
    // Leaves the zone so the next case starts from outside and gets a true first enter.
    teleport(Vec3(10, 0, 0));
    EXPECT_EQ(zoneLog->events.back(), "exit Mover");
  }
  // The mover, deactivated, heard no exit while it was off, and a new enter when back on.
  EXPECT_EQ(moverLog->events, (Events{"enter Zone", "enter Zone", "exit Zone"}));
}

TEST_F(TriggerTest, DestroyingAnObjectInsideRaisesOneExit) {
  teleport(Vec3(0.5f, 0, 0));
  // The object is gone before the next step, yet the zone must still hear its exit under the right
  // name, and just once over three frames.
  eng().destroy(*mover);
  step(3);
  EXPECT_EQ(zoneLog->events, (Events{"enter Mover", "exit Mover"}));
  // The zone going away while a body is inside tells the body.
  engine::SceneObject& other = eng().createObject("Other");
  other.addComponent<engine::SphereCollider>().setRadius(0.3f);
  other.addComponent<engine::Rigidbody>().setKinematic(true);
  auto& log = other.addComponent<Recorder>();
  step();
  eng().destroy(*eng().find("Zone"));
  step(2);
  EXPECT_EQ(log.events, (Events{"enter Zone", "exit Zone"}));
}

TEST_F(TriggerTest, SwitchingTriggerAndSolidWhileTouchingEndsOneKindAndStartsTheOther) {
  // The body must be dynamic to take part in a solid contact with the fixed box, and without
  // gravity it does not drift while the box is a trigger.
  mover->getComponent<engine::Rigidbody>()->setKinematic(false);
  mover->getComponent<engine::Rigidbody>()->setUseGravity(false);
  auto* zone = eng().find("Zone")->getComponent<engine::BoxCollider>();
  teleport(Vec3(0.5f, 0, 0));
  zone->setTrigger(false);
  step(2);
  zone->setTrigger(true);
  step(2);
  teleport(Vec3(10, 0, 0));
  step();
  // In order: the move in, the end of the trigger pair when the box turns solid, the contact, the
  // new trigger pair, and the move out.
  EXPECT_EQ(zoneLog->events,
            (Events{"enter Mover", "exit Mover", "collide Mover", "enter Mover", "exit Mover"}));
}

TEST_F(TriggerTest, FallingBodyEntersZoneAndHitsFloor) {
  floor();
  engine::SceneObject& ball = eng().createObject("Ball");
  ball.transform().setPosition(Vec3(0, 5, 0));
  ball.addComponent<engine::SphereCollider>().setRadius(0.25f);
  ball.addComponent<engine::Rigidbody>().setMass(2);
  auto& log = ball.addComponent<Recorder>();
  auto& floorLog = eng().find("Floor")->addComponent<Recorder>();
  // The fall takes about one second, which leaves another for the ball to come to rest.
  stepSeconds(2);
  // Through the zone (centred on the floor top, half inside it), then resting on the floor.
  EXPECT_EQ(log.events, (Events{"enter Zone", "collide Floor"}));
  EXPECT_EQ(floorLog.events, (Events{"collide Ball"}));
  EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.03f);
  EXPECT_GT(log.lastCollision.relativeVelocity.y, -12);
  EXPECT_LT(log.lastCollision.relativeVelocity.y, -5);  // it fell about 4.75 m: ~9.6 m/s
  // From the ball's side the normal points up, out of the floor and against the fall.
  EXPECT_NEAR(log.lastCollision.normal.y, 1, 0.05f);
}

TEST_F(TriggerTest, WalkingControllerEntersAndLeavesZone) {
  floor();
  engine::CharacterController& c = controller("Walker", Vec3(-4, 0, 0));
  auto& log = c.object().addComponent<Recorder>();
  for (int i = 0; i < 120; ++i) {
    // The downward part keeps the walker on the floor, as a controller gets just the motion passed
    // to move().
    c.move(Vec3(4, -9.8f, 0) * kFrame);  // 8 m along x, through the 2 m zone at the origin
    step();
  }
  EXPECT_EQ(zoneLog->events, (Events{"enter Walker", "exit Walker"}));
  // Counted instead of compared as a list, so other entries in the walker's log, such as contact
  // with the floor, do not matter.
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "enter Zone"), 1);
  EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "exit Zone"), 1);
  // The zone never blocked the walk: triggers are not obstacles.
  EXPECT_NEAR(c.transform().position().x, 4, 0.05f);
}

TEST_F(TriggerTest, ChildColliderOfABodyRaisesEventsOnBothObjects) {
  engine::SceneObject& car = eng().createObject("Car");
  car.transform().setPosition(Vec3(0, 0, 10));
  car.addComponent<engine::Rigidbody>().setKinematic(true);
  auto& carLog = car.addComponent<Recorder>();
  engine::SceneObject& shell = eng().createObject("Shell", &car.transform());
  shell.addComponent<engine::BoxCollider>().setSize(Vec3(1));
  auto& shellLog = shell.addComponent<Recorder>();
  step();
  // The collider has no body on its own object and must find the one on its parent.
  EXPECT_EQ(shell.getComponent<engine::BoxCollider>()->attachedRigidbody(),
            car.getComponent<engine::Rigidbody>());
  // Moving the parent carries the child's collider into the zone.
  car.transform().setPosition(Vec3(0));
  step(2);
  car.transform().setPosition(Vec3(0, 0, 10));
  step(2);
  // The zone hears the object that holds the collider, Shell, and hears nothing of Car, while the
  // two lists below show that body and collider are both told.
  EXPECT_EQ(zoneLog->events, (Events{"enter Shell", "exit Shell"}));
  EXPECT_EQ(carLog.events, (Events{"enter Zone", "exit Zone"}));
  EXPECT_EQ(shellLog.events, (Events{"enter Zone", "exit Zone"}));
}

TEST_F(TriggerTest, TriggerOnAFallingBodyPassesThroughSolids) {
  // A body whose only collider is a trigger (a bullet's volume) falls through a solid box and
  // reports entering and leaving it.
  box("Target", Vec3(5, 0, 0), Vec3(1));
  engine::SceneObject& shot = eng().createObject("Shot");
  // At x = 5 the shot falls clear of the fixture's zone, which ends at x = 1, so Target is the one
  // thing it can meet.
  shot.transform().setPosition(Vec3(5, 3, 0));
  auto& volume = shot.addComponent<engine::SphereCollider>();
  volume.setRadius(0.1f);
  volume.setTrigger(true);
  shot.addComponent<engine::Rigidbody>().setVelocity(Vec3(0, -5, 0));
  auto& log = shot.addComponent<Recorder>();
  stepSeconds(1.5f);
  EXPECT_EQ(log.events, (Events{"enter Target", "exit Target"}));
  // Starting at y = 3 with 5 m/s, it covers 7.5 m in 1.5 s even without gravity. Ending above -3
  // would mean the box had held it up.
  EXPECT_LT(shot.transform().position().y, -3);
}

TEST_F(TriggerTest, AFailingHandlerIsLoggedAndOthersStillHear) {
  struct Broken : engine::Component {
    void onTriggerEnter(engine::Collider&) override { engine::contentFail("waypoint 7 is missing"); }
  };
  // Sits on the same object as the zone's Recorder, so one enter event reaches both a failing
  // handler and a working one.
  eng().find("Zone")->addComponent<Broken>();
  teleport(Vec3(0.5f, 0, 0));
  // The log must name the callback and the object as well as the message, so that the faulty
  // content can be found.
  EXPECT_TRUE(logs().contains("onTriggerEnter of 'Zone'"));
  EXPECT_TRUE(logs().contains("waypoint 7 is missing"));
  EXPECT_EQ(zoneLog->events, (Events{"enter Mover"}));
  EXPECT_EQ(moverLog->events, (Events{"enter Zone"}));
}

TEST_F(TriggerTest, LayersThatDoNotCollideRaiseNothing) {
  physics().setLayersCollide(0, 7, false);
  mover->setLayer(7);
  teleport(Vec3(0.5f, 0, 0));
  step(2);
  EXPECT_TRUE(zoneLog->events.empty());
  physics().setLayersCollide(0, 7, true);
  // The mover has not moved since the layers were kept apart. Allowing the pair again must by
  // itself raise the enter.
  step(2);
  EXPECT_EQ(zoneLog->events, (Events{"enter Mover"}));
}

}  // namespace
}  // namespace physics_test
