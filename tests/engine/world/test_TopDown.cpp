/*
 * Tests the world manager's top-down movement against small worlds built in memory. SetUp
 * registers two logics with the bare trov. Build writes a 10 x 10 main plane with CWorldWriter and
 * loads its image. Walker adds 16-pixel sprites in move state 1. Each test then calls MoveObjectEx
 * or MoveObject and checks the result bits and the final position. The last test instead lets a
 * steering logic move its sprite through UpdateObjects passes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Sprite.h"
#include "engine/world/BaseTrop.h"
#include "engine/world/Plane.h"
#include "tools/worldwriter/BareTrov.h"
#include "tools/worldwriter/WorldWriter.h"

namespace {

// Does nothing; registered as "Idle" so that Walker's AddSprite can name a logic.
int TopDownIdle(CDynamic*) { return 0; }
int g_nBumps = 0;
// Counts its calls in g_nBumps, so a test can tell how many bump logics ran.
int Bump(CDynamic*) {
  g_nBumps++;
  return 1;
}

// A 10 x 10 world of 32-pixel tiles: trop 0 empty, 1 solid, 2 ground.
class TopDown : public ::testing::Test {
 protected:
  // The logics must be registered before any sprite or bump setting names them. g_nBumps is a
  // global, so it is reset for each test.
  void SetUp() override {
    m_trov.GetLogicMgr()->AddLogic(TopDownIdle, "Idle", 0);
    m_trov.GetLogicMgr()->AddLogic(Bump, "Bump", 0);
    g_nBumps = 0;
  }
  void Build(const std::vector<std::pair<int, int>>& solid, const std::vector<std::pair<int, int>>& ground,
             bool bTopDown = true) {
    CWorldWriter w;
    // World flag 4 selects the top-down rules; a later test clears it with ClearFlag(4) to reach
    // the other rule set.
    w.m_dwFlags = bTopDown ? 4 : 0;
    WorldWriterPlane& main = w.AddPlane("main", 10, 10, 32, 32);
    main.dwFlags = PLANE_FLAG_MAIN;
    // Every cell starts as trop 0 (empty), so only the listed cells block. A cell listed both ways
    // ends as ground because ground is written last.
    for (int r = 0; r < 10; r++)
      for (int c = 0; c < 10; c++) main.SetTile(c, r, 0);
    for (auto cell : solid) main.SetTile(cell.first, cell.second, 1);
    for (auto cell : ground) main.SetTile(cell.first, cell.second, 2);
    // Trop indices follow push order, 0 empty, 1 solid, 2 ground, matching the SetTile values
    // above. Each trop has one attribute for both parts and an inner rectangle covering the whole
    // 32 x 32 tile.
    w.m_aTrops.push_back(CWorldWriter::MakeDoubleTrop(32, 32, TROP_EMPTY, TROP_EMPTY, 0, 0, 31, 31));
    w.m_aTrops.push_back(CWorldWriter::MakeDoubleTrop(32, 32, TROP_SOLID, TROP_SOLID, 0, 0, 31, 31));
    w.m_aTrops.push_back(CWorldWriter::MakeDoubleTrop(32, 32, TROP_GROUND, TROP_GROUND, 0, 0, 31, 31));
    const std::vector<uint8_t> image = w.Build();
    // An ASSERT in a helper returns only from Build, not from the calling test.
    ASSERT_TRUE(World()->Load(image.data(), DWORD(image.size())));
  }
  CSprite* Walker(int x, int y, DWORD dwFlags = 0) {
    // DYN_WORLDCOORDS is always added to the caller's flags.
    CSprite* pObj = m_trov.GetDynamicMgr()->AddSprite(1, x, y, 0, "Idle", DYN_WORLDCOORDS | dwFlags);
    // Offsets 0..15 make the bump box 16 pixels square, so the right edge is x + 15.
    pObj->SetBumpRect(0, 0, 15, 15);
    pObj->SetMoveState(1);
    return pObj;
  }
  CWorldMgr* World() { return m_trov.GetWorldMgr(); }
  CBareTrov m_trov;
};

TEST_F(TopDown, AttributesComeFromTheMainPlanesTrops) {
  Build({{3, 0}}, {{4, 0}});
  // Column 3 spans x 96..127. Pixel 95 is the last of empty column 2, 96 is the first solid pixel,
  // and 130 falls in ground column 4 (128..159).
  EXPECT_EQ(World()->GetTropAttribFromCoord(95, 5), TROP_EMPTY);
  EXPECT_EQ(World()->GetTropAttribFromCoord(96, 5), TROP_SOLID);
  EXPECT_EQ(World()->GetTropAttribFromCoord(130, 5), TROP_GROUND);
  // Points outside the world answer the nearest edge pixel.
  EXPECT_EQ(World()->GetTropAttribFromCoord(100, -50), TROP_SOLID);
  int left = 0, right = 0;
  // The tile under x 100 runs from 3 * 32 = 96 to 96 + 31 = 127.
  EXPECT_TRUE(World()->GetTropLeftRightBorderFromCoord(100, 5, &left, &right));
  EXPECT_EQ(left, 96);
  EXPECT_EQ(right, 127);
}

TEST_F(TopDown, AnEastWallThreePixelsAwayStopsTheObjectAtIt) {
  // A wall three tiles thick: a sub-move of 64 cannot step over it.
  Build({{3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}, {4, 2}, {5, 0}, {5, 1}, {5, 2}}, {});
  CSprite* pObj = Walker(77, 10);  // right edge 92; the wall begins at 96
  // A target of 87 would put the right edge on 102, inside the wall. The object stops at 80, where
  // its right edge is 80 + 15 = 95.
  const DWORD dwResult = World()->MoveObjectEx(pObj, 87, 10, 0);
  EXPECT_EQ(dwResult & 0x70000u, 0x70000u);
  EXPECT_EQ(pObj->GetX(), 80);  // right edge on 95, the last free pixel
  // The object did advance from 77 to 80, so 0x400000 stays clear.
  EXPECT_EQ(dwResult & 0x400000u, 0u);
  // Against the wall nothing moves: 0x400000 as well.
  const DWORD dwAgain = World()->MoveObjectEx(pObj, 90, 10, 0);
  EXPECT_EQ(dwAgain & 0x470000u, 0x470000u);
  EXPECT_EQ(pObj->GetX(), 80);
  // A long move is cut into sub-moves and stops at the wall.
  CSprite* pFar = Walker(0, 40);
  // 300 pixels is longer than the default 64-pixel move step.
  World()->MoveObject(pFar, 300, 40, 0);
  EXPECT_EQ(pFar->GetX(), 80);
}

TEST_F(TopDown, GroundBlocksUnlessTheObjectPassesOverIt) {
  // The ground cell is column 3 of row 0: x 96..127, y 0..31.
  Build({}, {{3, 0}});
  CSprite* pWalker = Walker(70, 10);
  World()->MoveObjectEx(pWalker, 90, 10, 0);
  // Without DYN_OVERGROUND, ground stops the walker at 80, just as solid does.
  EXPECT_EQ(pWalker->GetX(), 80);
  CSprite* pOver = Walker(70, 10, DYN_OVERGROUND);
  const DWORD dwResult = World()->MoveObjectEx(pOver, 90, 10, 0);
  // At 90 the right edge is 105, inside the ground tile, and no blocking bit 0x20000 is set.
  EXPECT_EQ(pOver->GetX(), 90);
  EXPECT_EQ(dwResult & 0x20000u, 0u);
}

TEST_F(TopDown, WallsEastAndSouthTogether) {
  // Column 3 of rows 0..2 (x 96..127, y 0..95) and row 3 of columns 0..2 (x 0..95, y 96..127). A
  // diagonal move from (77, 77) meets both.
  Build({{3, 0}, {3, 1}, {3, 2}, {0, 3}, {1, 3}, {2, 3}}, {});
  CSprite* pObj = Walker(77, 77);
  const DWORD dwResult = World()->MoveObjectEx(pObj, 87, 87, 0);
  for (DWORD bit : {0x40000u, 0x1000000u, 0x20000u, 0x10000u}) EXPECT_EQ(dwResult & bit, bit) << std::hex << bit;
  EXPECT_EQ(pObj->GetX(), 80);
  // Both axes stop where the edges sit on 95, the last free pixel before 96.
  EXPECT_EQ(pObj->GetY(), 80);
  // State 7 places the object without tests, by either rule set.
  pObj->SetMoveState(7);
  // The path crosses the solid tiles, yet state 7 places the object at 200 directly.
  World()->MoveObjectEx(pObj, 200, 200, 0);
  EXPECT_EQ(pObj->GetX(), 200);
  World()->ClearFlag(4);
  // With the top-down flag cleared, a state-7 move still places the object and reports no bits at
  // all.
  EXPECT_EQ(World()->MoveObjectEx(pObj, 10, 10, 0), 0u);
  EXPECT_EQ(pObj->GetX(), 10);
}

TEST_F(TopDown, BumpsStopBothAndOverlappingObjectsDoNotBumpAgain) {
  Build({}, {});
  CSprite* pA = Walker(10, 10, DYN_TOPDOWNBUMP);
  CSprite* pB = Walker(40, 10, DYN_TOPDOWNBUMP);
  // Each object's bump type flags equal the other's hit type (A bumps type 2, B bumps type 1), so
  // the pair bumps both ways.
  pA->SetHitType(1);
  pB->SetHitType(2);
  pA->SetBumpTypeFlags(2);
  pB->SetBumpTypeFlags(1);
  ASSERT_TRUE(pA->SetBumpLogic("Bump"));
  ASSERT_TRUE(pB->SetBumpLogic("Bump"));
  // Moving A to 30 would put it on 30..45, overlapping B's 40..55, so A stays at 10.
  const DWORD dwResult = World()->MoveObjectEx(pA, 30, 10, 0);
  EXPECT_EQ(dwResult & 0x22000000u, 0x22000000u);
  EXPECT_EQ(pA->GetX(), 10);
  EXPECT_EQ(g_nBumps, 2);  // both bump logics ran
  EXPECT_EQ(pA->GetBumped(), pB);
  // Already overlapping: no bump.
  pA->SetX(35);
  g_nBumps = 0;
  World()->MoveObjectEx(pA, 38, 10, 0);
  EXPECT_EQ(g_nBumps, 0);
  EXPECT_EQ(pA->GetX(), 38);
  // With zero offsets this pair counts as not bump-intersecting, matching the move that raised no
  // bump.
  EXPECT_FALSE(TopDown_IsBumpIntersecting(pA, pB, 0, 0));
}

}  // namespace

namespace {

// A scripted walk: a logic steers its object along waypoints around a wall,
// one short move per update pass, through the engine's own frame.
const POINT kPath[] = {{10, 10}, {10, 200}, {200, 200}, {200, 10}};
// Counts Steer's moves whose result carried 0x20000.
int g_nWallHits = 0;

// Takes at most 8 pixels per axis toward kPath[next] and clamps so it never overshoots. For
// example, from x 196 toward 200, 196 + 8 = 204 becomes 200. The waypoint index lives in logic
// variable 0, so it survives between update passes. Once it passes the last of the four waypoints,
// Steer no longer moves.
int Steer(CDynamic* pObj) {
  CLogic* pLogic = pObj->GetLogic();
  // A reference, so next++ writes back into the logic's variable.
  DWORD& next = pLogic->m_aryVars[0];
  if (next >= sizeof(kPath) / sizeof(kPath[0])) return 0;
  const POINT target = kPath[next];
  const int dx = target.x > pObj->GetX() ? 8 : target.x < pObj->GetX() ? -8 : 0;
  const int dy = target.y > pObj->GetY() ? 8 : target.y < pObj->GetY() ? -8 : 0;
  int x = pObj->GetX() + dx, y = pObj->GetY() + dy;
  if ((dx > 0 && x > target.x) || (dx < 0 && x < target.x)) x = target.x;
  if ((dy > 0 && y > target.y) || (dy < 0 && y < target.y)) y = target.y;
  const DWORD dwResult = pObj->GetTrov()->GetWorldMgr()->MoveObject(pObj, x, y, 0);
  if (dwResult & 0x20000) g_nWallHits++;
  // The index advances only on exact arrival at both coordinates.
  if (pObj->GetX() == target.x && pObj->GetY() == target.y) next++;
  return 0;
}

TEST_F(TopDown, AScriptedWalkAroundAWallReachesItsGoal) {
  // A wall in column 3 from the top down to row 5.
  std::vector<std::pair<int, int>> wall;
  // Column 3 of rows 0..5 is x 96..127, y 0..191. The path runs down x 10, then east along y 200
  // (object bottom 215, below the wall), then north along x 200 (right of 127), so it never
  // touches the wall.
  for (int row = 0; row <= 5; row++) wall.push_back({3, row});
  Build(wall, {});
  m_trov.GetLogicMgr()->AddLogic(Steer, "Steer", 0);
  // Straight east the wall is in the way.
  CSprite* pProbe = Walker(10, 10);
  World()->MoveObjectEx(pProbe, 100, 10, 0);
  // The probe's 16-pixel box stops with its right edge on 95.
  EXPECT_EQ(pProbe->GetX(), 96 - 16);
  pProbe->Remove();

  // Same 16-pixel bump box and move state as Walker, but with logic "Steer" and its own ID and z.
  CSprite* pWalker = m_trov.GetDynamicMgr()->AddSprite(5, 10, 10, 1, "Steer", DYN_WORLDCOORDS);
  pWalker->SetBumpRect(0, 0, 15, 15);
  pWalker->SetMoveState(1);
  g_nWallHits = 0;
  int nPasses = 0;
  // Runs update passes until all four waypoints are consumed, capped at 500 so a stuck walk still
  // ends.
  while (pWalker->GetLogic()->m_aryVars[0] < 4 && nPasses < 500) {
    m_trov.UpdateObjects(1);
    nPasses++;
  }
  EXPECT_EQ(pWalker->GetLogic()->m_aryVars[0], 4u);
  EXPECT_EQ(pWalker->GetX(), 200);
  EXPECT_EQ(pWalker->GetY(), 10);
  EXPECT_EQ(g_nWallHits, 0);
  // Worked number: the first pass arrives at the start waypoint (10, 10). Each 190-pixel leg then
  // takes 24 steps of at most 8 pixels, so the walk needs 73 steps in all, below 80.
  EXPECT_LT(nPasses, 80);
}

}  // namespace
