/*
 * Tests CWorldMgr without any world file: its type, and its validity before Init, after Init and
 * after Term. It also checks the view rectangle, the default move steps and the sector and
 * activation sizes. SetResolution and Init with a rectangle are shown to move the view only on
 * good input. A second test builds a manager without an owning trov and shows it never becomes
 * valid.
 */
#include <gtest/gtest.h>

#include "engine/core/Trov.h"
#include "engine/world/Plane.h"
#include "engine/world/WorldMgr.h"

namespace {

TEST(WorldMgr, InitGivesTheViewNoPlanesAndTheDefaultSizes) {
  CTrov trov;
  {
    CWorldMgr world(&trov, 0, 0);
    // 25 is the type number CWorldMgr reports for itself.
    EXPECT_EQ(world.GetType(), 25);
    EXPECT_FALSE(world.IsValid());
    // Before Init the view is marked absent with TROV_ABSENT.
    EXPECT_EQ(world.GetViewRect().left, TROV_ABSENT);
    ASSERT_EQ(world.Init(1024, 768), 1);
    EXPECT_TRUE(world.IsValid());
    const CTrovRect view = world.GetViewRect();
    EXPECT_EQ(view.left, 0);
    EXPECT_EQ(view.top, 0);
    // The view is inclusive: width 1024 gives columns 0..1023.
    EXPECT_EQ(view.right, 1023);
    EXPECT_EQ(view.bottom, 767);
    EXPECT_EQ(world.GetNumPlanes(), 0);
    EXPECT_EQ(world.GetMainPlane(), nullptr);
    EXPECT_EQ(world.GetMainPlaneIndex(), -1);
    EXPECT_EQ(world.GetPlane(0), nullptr);
    EXPECT_EQ(world.GetPlane(-1), nullptr);
    EXPECT_EQ(world.GetMoveStepX(), 64);
    EXPECT_EQ(world.GetMoveStepY(), 64);
    EXPECT_EQ(world.GetWorldValue(), 0u);
    EXPECT_EQ(world.DeactivateObjects(), 0);

    struct Row {
      const char* pName;
      SIZE size;
      LONG cx, cy;
    };
    // Each row pairs a default size with its expected width and height; the name is printed on
    // failure.
    const Row rows[] = {{"normal sector", world.GetNormalSectorSize(), 500, 250},
                        {"big sector", world.GetBigSectorSize(), 1000, 1000},
                        {"small sector", world.GetSmallSectorSize(), 250, 125},
                        {"normal activation", world.GetNormalActivationSize(), 1600, 1200},
                        {"big activation", world.GetBigActivationSize(), 2560, 1920},
                        {"small activation", world.GetSmallActivationSize(), 768, 576}};
    for (const Row& row : rows) {
      EXPECT_EQ(row.size.cx, row.cx) << row.pName;
      EXPECT_EQ(row.size.cy, row.cy) << row.pName;
    }

    // A bad resolution changes nothing; a good one moves the view.
    EXPECT_EQ(world.SetResolution(0, 600), 0);
    EXPECT_EQ(world.SetResolution(800, -1), 0);
    EXPECT_EQ(world.GetViewRect().right, 1023);
    // 800 x 600 gives right 799 and bottom 599.
    EXPECT_EQ(world.SetResolution(800, 600), 1);
    EXPECT_EQ(world.GetViewRect().right, 799);
    EXPECT_EQ(world.GetViewRect().bottom, 599);

    tagRECT rect = {10, 20, 30, 40};
    EXPECT_EQ(world.Init(&rect), 1);
    EXPECT_EQ(world.GetViewRect().top, 20);
    // A null rectangle returns 0.
    EXPECT_EQ(world.Init(static_cast<const tagRECT*>(nullptr)), 0);

    // Untouched coordinates without a main plane.
    int x = 5, y = 6;
    // With no main plane to offset by, WorldToLocal leaves both coordinates as they were.
    world.WorldToLocal(&x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);

    world.Term();
    EXPECT_FALSE(world.IsValid());
    EXPECT_EQ(world.GetViewRect().left, TROV_ABSENT);
    // Term also zeroes every byte of the stored header copy.
    for (int i = 0; i < WORLD_HEADER_COPY_SIZE; i++) ASSERT_EQ(world.GetHeaderCopy()[i], 0);
  }
}

TEST(WorldMgr, NoOwnerIsNeverValid) {
  CWorldMgr world(nullptr, 0, 0);
  // Init does not make a manager without an owner valid.
  world.Init(64, 64);
  EXPECT_FALSE(world.IsValid());
}

}  // namespace
