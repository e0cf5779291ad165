#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/world/ObjMgr.h"
#include "engine/world/ThingMgr.h"
#include "engine/world/Plane.h"
#include "tools/worldwriter/BareTrov.h"
#include "tools/worldwriter/WorldWriter.h"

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

int GridIdle(CDynamic*) { return 0; }

TEST(ThingGrid, ActivationAndDeactivation) {
  CBareTrov trov;
  trov.GetLogicMgr()->AddLogic(GridIdle, "Idle", 0);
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

// ---------------------------------------------------------------------------
// A world scrolled from inside the update pass: logics move the view, so
// objects are activated, deactivated and deleted while the pass walks the
// list, some of them already flagged for removal or for a new z.

std::map<DWORD, int> g_aDeleteCalls;  // state-29 calls by brand
int g_nScrollX = 320;
int g_nScrollStep = 700;

// Placed objects: each pass they ask for a new z; those with word 0 set
// remove themselves on their third visit.
int Wander(CDynamic* pObj) {
  CLogic* pLogic = pObj->GetLogic();
  if (pLogic->GetState() == LOGIC_STATE_DELETE) {
    g_aDeleteCalls[pObj->GetBrand()]++;
    return 0;
  }
  if (pLogic->GetState() == LOGIC_STATE_DEACTIVATE) return 0;
  pObj->SetZ(pObj->GetZ() ^ 1);
  if (pLogic->m_aryVars[0] && ++pLogic->m_aryVars[1] == 3) pObj->Remove();
  return 0;
}

// Moves the view along the world and back, then activates and deactivates.
void ScrollWorld(CTrov* pTrov) {
  CWorldMgr* pWorld = pTrov->GetWorldMgr();
  g_nScrollX += g_nScrollStep;
  if (g_nScrollX > 3800 || g_nScrollX < 320) {
    g_nScrollStep = -g_nScrollStep;
    g_nScrollX += 2 * g_nScrollStep;
  }
  pWorld->SetPosition(g_nScrollX, 256);
  pWorld->GetMainPlane()->ActivateObjects();
  pTrov->DeactivateObjects();
}

int Camera(CDynamic* pObj) {
  ScrollWorld(pObj->GetTrov());
  return 0;
}

// A placed object that scrolls the world away from itself and goes with
// the deactivation its own logic started.
int Leaver(CDynamic* pObj) {
  if (pObj->GetLogic()->GetState() == LOGIC_STATE_DELETE) {
    g_aDeleteCalls[pObj->GetBrand()]++;
    return 0;
  }
  pObj->GetTrov()->GetWorldMgr()->SetPosition(3800, 256);
  pObj->GetTrov()->DeactivateObjects();
  return 0;
}

TEST(ThingGrid, ScrollingTheWorldInsideTheUpdatePassIsSafe) {
  g_aDeleteCalls.clear();
  g_nScrollX = 320;
  g_nScrollStep = 700;
  CBareTrov trov;
  trov.GetLogicMgr()->AddLogic(Wander, "Wander", 0);
  trov.GetLogicMgr()->AddLogic(Camera, "Camera", 0);
  trov.GetLogicMgr()->AddLogic(Leaver, "Leaver", 0);
  CWorldWriter w;
  WorldWriterPlane& main = w.AddPlane("main", 64, 8, 64, 64);  // 4096 x 512
  main.dwFlags = PLANE_FLAG_MAIN;
  const DWORD aFlags[4] = {0, DYN_DELETEONDEACTIVATE | DYN_CALLONDELETE, DYN_CALLONDEACTIVATE,
                           DYN_CALLONDELETE | DYN_GROUP2};
  for (int i = 0; i < 40; i++) {
    WorldWriterObject obj;
    obj.rec.nID = 100 + i;
    obj.rec.nX = 50 + 100 * i;
    obj.rec.nY = 100 + 7 * i;
    obj.rec.nZ = 2 * (i % 5);
    obj.rec.dwFlags = aFlags[i % 4];
    obj.rec.nVar0 = i % 3 == 0;
    obj.sLogic = "Wander";
    main.aObjects.push_back(obj);
  }
  WorldWriterObject leaver;
  leaver.rec.nID = 99;
  leaver.rec.nX = 60;
  leaver.rec.nY = 60;
  leaver.rec.dwFlags = DYN_DELETEONDEACTIVATE | DYN_CALLONDELETE;
  leaver.sLogic = "Leaver";
  main.aObjects.push_back(leaver);
  const std::vector<uint8_t> image = w.Build();
  CWorldMgr* pWorld = trov.GetWorldMgr();
  ASSERT_TRUE(pWorld->Load(image.data(), DWORD(image.size())));
  CPlane* pPlane = pWorld->GetMainPlane();
  ASSERT_NE(pPlane, nullptr);
  CSuperObjMgr* pObjs = pPlane->GetObjMgr();
  CDynamicMgr* pDyn = trov.GetDynamicMgr();

  // The leaver runs first, scrolls away and deactivates itself for good.
  pWorld->SetPosition(320, 256);
  EXPECT_GT(pPlane->ActivateObjects(), 0);
  CDynamic* pLeaver = pDyn->GetDynamicFromID(99);
  ASSERT_NE(pLeaver, nullptr);
  const DWORD dwLeaver = pLeaver->GetBrand();
  pDyn->Update(1);
  EXPECT_FALSE(pDyn->ExistDynamic(dwLeaver));
  EXPECT_EQ(g_aDeleteCalls[dwLeaver], 1);

  // Cameras first and last in the list scroll the world every pass.
  ASSERT_NE(pDyn->AddProg(1, -1000, "Camera", 0), nullptr);
  ASSERT_NE(pDyn->AddProg(2, 1000, "Camera", 0), nullptr);
  for (int nFrame = 0; nFrame < 40; nFrame++) {
    pDyn->Update(1);
    // Every object of the world is either listed or in a grid, never both,
    // and nothing flagged for removal waits in a grid.
    int nInGrids = 0;
    for (CDynamic* pObj = pObjs->GetFirstDynamic(); pObj; pObj = pObjs->GetNextDynamic()) {
      nInGrids++;
      EXPECT_FALSE(pObj->IsFlagSet(DYN_REMOVE));
      EXPECT_FALSE(pDyn->IsDynamicActive(pObj->GetBrand()));
    }
    EXPECT_EQ(nInGrids, pObjs->GetNormalGrid()->GetCount() + pObjs->GetBigGrid()->GetCount() +
                            pObjs->GetSmallGrid()->GetCount());
    EXPECT_EQ(int(pDyn->GetObjectsToSave().size()), pDyn->GetNumDynamics() + nInGrids) << nFrame;
  }
  for (const auto& calls : g_aDeleteCalls) EXPECT_EQ(calls.second, 1) << calls.first;
  EXPECT_GT(g_aDeleteCalls.size(), 5u);
  // The world's objects go with the world; nothing is left behind.
  trov.Term();
}

}  // namespace
