/*
 * Lays out routes of waypoints, steps the engine so that each group gathers its direct children,
 * then compares the group's list and index arithmetic with hand-worked tables, negative indices
 * and an empty group included.
 */
#include "actors/WaypointGroup.h"

#include <gtest/gtest.h>

#include "animal_fixture.h"

namespace {

using actorstest::AnimalTest;
using engine::Vec3;

TEST_F(AnimalTest, GroupListsItsChildrenInOrderAtStartAndWrapsPastTheEnd) {
  auto& group = route({Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10)});
  // A grandchild is not a waypoint.
  eng().createObject("Marker", group.object().transform().child(1));
  step();
  ASSERT_EQ(group.count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(group.wayPoints[i].get(), &group.object().transform().child(i)->object());
  EXPECT_EQ(group.myTransform.get(), &group.object());

  struct Case {
    int index, wrapped, next;
  };
  // Negative indices wrap from the end: with three points -4 becomes -4 + 6 = 2, whose next is 0.
  // C++'s own remainder would give -1, which is no index.
  const Case cases[] = {{0, 0, 1}, {1, 1, 2}, {2, 2, 0}, {3, 0, 1}, {7, 1, 2}, {-1, 2, 0}, {-4, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(group.wrapIndex(c.index), c.wrapped);
    EXPECT_EQ(group.nextIndex(c.index), c.next);
    EXPECT_EQ(group.waypoint(c.index).get(), group.wayPoints[c.wrapped].get());
  }
}

TEST_F(AnimalTest, OneWaypointAlwaysAdvancesToZeroAndAnEmptyGroupWarnsOnce) {
  auto& one = route({Vec3(5, 0, 5)}, "One");
  auto& none = route({}, "None");
  step(3);
  for (int i : {0, 1, 5, -3}) EXPECT_EQ(one.nextIndex(i), 0);
  EXPECT_EQ(none.nextIndex(4), 0);
  EXPECT_FALSE(none.waypoint(0));
  EXPECT_EQ(logs().count(engine::log::Level::Warning, "WaypointGroup 'None' has no waypoints"), 1);
}

}  // namespace
