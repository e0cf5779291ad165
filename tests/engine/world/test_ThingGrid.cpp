#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Sprite.h"
#include "engine/world/ObjMgr.h"
#include "engine/world/ThingMgr.h"
#include "tools/worldwriter/BareTrov.h"

namespace {

class CountingGrid : public CThingMgr {
 public:
  void TakeThing(CThingPoint* pThing) override { m_aTaken.push_back(pThing); }
  std::vector<CThingPoint*> m_aTaken;
};

TEST(ThingGrid, SectorSizesArePowersOfTwo) {
  struct Row {
    tagRECT rect;
    tagSIZE sector;
    bool bDefault;
    int w, h, across, down;
  } rows[] = {
      {{0, 0, 999, 499}, {500, 250}, false, 256, 128, 4, 4},
      {{0, 0, 639, 479}, {0, 0}, true, 32, 32, 20, 15},
      {{0, 0, 1023, 511}, {256, 256}, false, 256, 256, 4, 2},
      {{999, 499, 0, 0}, {500, 250}, false, 256, 128, 4, 4},  // edges given the other way
      {{0, 0, 5, 5}, {0, 0}, true, 1, 1, 6, 6},               // sides below 1 count as 1
  };
  for (const Row& row : rows) {
    CountingGrid grid;
    ASSERT_TRUE(row.bDefault ? grid.Init(row.rect) : grid.Init(row.rect, row.sector));
    EXPECT_EQ(grid.GetSectorWidth(), row.w);
    EXPECT_EQ(grid.GetSectorHeight(), row.h);
    EXPECT_EQ(grid.GetSectorsAcross(), row.across);
    EXPECT_EQ(grid.GetSectorsDown(), row.down);
  }
}

TEST(ThingGrid, TakingAndIterating) {
  CountingGrid grid;
  ASSERT_TRUE(grid.Init({0, 0, 999, 499}, {500, 250}));
  CThingPoint a, b, c, outside;
  a.SetPoint(10, 10);
  b.SetPoint(300, 10);
  c.SetPoint(20, 20);
  outside.SetPoint(1000, 10);
  EXPECT_TRUE(grid.Insert(&a) && grid.Insert(&b) && grid.Insert(&c));
  EXPECT_FALSE(grid.Insert(&outside));
  EXPECT_EQ(grid.GetCount(), 3);
  EXPECT_EQ(grid.GetThings({-100, 0, -1, 499}, 1), 0);  // wholly left of the grid
  EXPECT_TRUE(grid.m_aTaken.empty());
  // A thing exactly on the right edge is taken; the last inserted comes first.
  EXPECT_EQ(grid.GetThings({0, 0, 20, 20}, 0), 2);
  EXPECT_EQ(grid.m_aTaken, (std::vector<CThingPoint*>{&c, &a}));
  // The iterator over part of a sector returns only what lies inside.
  CThingIterator it;
  std::vector<CThingPoint*> seen;
  for (CThingPoint* p = it.First(&grid, {5, 5, 15, 15}, 1); p; p = it.Next()) seen.push_back(p);
  EXPECT_EQ(seen, std::vector<CThingPoint*>{&a});
  EXPECT_EQ(grid.GetCount(), 2);
  EXPECT_EQ(a.GetList(), nullptr);
  EXPECT_EQ(it.First(&grid, {2000, 0, 3000, 10}, 0), nullptr);
  EXPECT_EQ(grid.RemoveAll(), 2);
  EXPECT_EQ(b.GetList(), nullptr);
}

int Idle(CDynamic*) { return 0; }

TEST(ThingGrid, ActivationAndDeactivation) {
  CBareTrov trov;
  trov.GetLogicMgr()->AddLogic(Idle, "Idle", 0);
  CDynamicMgr* pDyn = trov.GetDynamicMgr();
  CSuperObjMgr objs;
  const tagRECT world = {0, 0, 4999, 999};
  ASSERT_TRUE(objs.Init(pDyn, world, {500, 250}, {1000, 1000}, {250, 125}, {1600, 1200}, {2560, 1920}, {768, 576}));
  CSprite* pNear = new CSprite(&trov, 1, DYN_WORLDCOORDS);
  CSprite* pFar = new CSprite(&trov, 2, DYN_WORLDCOORDS);
  CLogic* pIdle = trov.GetLogicMgr()->GetLogic("Idle");
  ASSERT_TRUE(pNear->Init(100, 100, 0, pIdle) && pFar->Init(4000, 100, 0, pIdle));
  ASSERT_TRUE(objs.AddObject(pNear) && objs.AddObject(pFar));
  EXPECT_EQ(pDyn->GetNumDynamics(), 0);
  EXPECT_EQ(objs.ActivateObjects(300, 300), 1);
  EXPECT_EQ(pDyn->GetNumDynamics(), 1);
  // The same centre again does nothing; after Reset it runs again.
  EXPECT_EQ(objs.ActivateObjects(300, 300), 0);
  objs.Reset();
  EXPECT_EQ(objs.ActivateObjects(300, 300), 0);  // runs, but nothing is left near
  // Moving the near object beyond the world's right edge and the centre
  // away: it goes back to its grid at x = width - 1.
  pNear->SetX(6000);
  EXPECT_EQ(objs.DeactivateObjects(300, 300), 1);
  EXPECT_EQ(pDyn->GetNumDynamics(), 0);
  EXPECT_EQ(pNear->GetThing().x, 4999);
  EXPECT_TRUE(pDyn->ExistDynamic(pNear->GetBrand()));
  EXPECT_EQ(objs.ActivateAllObjects(), 2);
  EXPECT_EQ(pDyn->GetNumDynamics(), 2);
  objs.Term();
}

}  // namespace
