// The platform movement rules over small hand-made worlds: walls, walking
// off an edge, landing on ground, ceilings, sub-moves, ladders, elevators,
// markers, and a scripted walk that uses them together.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/world/BaseTrop.h"
#include "engine/world/Plane.h"
#include "tools/worldwriter/BareTrov.h"
#include "tools/worldwriter/WorldWriter.h"

namespace {

int PlatformIdle(CDynamic*) { return 0; }

// Trop numbers of the test worlds (tiles of 32 x 32).
enum { EMPTY = 0, SOLID = 1, GROUND = 2, LADDER = 3, BAND = 4, LOWERSOLID = 5, MARKER = 6 };

// A world of 10 x 8 tiles of 32 by the platform rules; cells map
// (column, row) to a trop number, every other tile is empty.
class Platform : public ::testing::Test {
 protected:
  void SetUp() override { m_trov.GetLogicMgr()->AddLogic(PlatformIdle, "Idle", 0); }
  void Build(const std::map<std::pair<int, int>, int>& cells) {
    CWorldWriter w;
    w.m_dwFlags = 0;
    WorldWriterPlane& main = w.AddPlane("main", 10, 8, 32, 32);
    main.dwFlags = PLANE_FLAG_MAIN;
    for (int r = 0; r < 8; r++)
      for (int c = 0; c < 10; c++) main.SetTile(c, r, EMPTY);
    for (const auto& cell : cells) main.SetTile(cell.first.first, cell.first.second, uint32_t(cell.second));
    w.m_aTrops.push_back(CWorldWriter::MakeDoubleTrop(32, 32, TROP_EMPTY, TROP_EMPTY, 0, 0, 31, 31));
    w.m_aTrops.push_back(CWorldWriter::MakeDoubleTrop(32, 32, TROP_SOLID, TROP_SOLID, 0, 0, 31, 31));
    w.m_aTrops.push_back(CWorldWriter::MakeDoubleTrop(32, 32, TROP_GROUND, TROP_GROUND, 0, 0, 31, 31));
    w.m_aTrops.push_back(CWorldWriter::MakeDoubleTrop(32, 32, TROP_LADDER, TROP_LADDER, 0, 0, 31, 31));
    // A ground band four rows thick, rows 8 to 11 of the tile.
    w.m_aTrops.push_back(CWorldWriter::MakeDoubleTrop(32, 32, TROP_EMPTY, TROP_GROUND, 0, 8, 31, 11));
    w.m_aTrops.push_back(CWorldWriter::MakeDoubleTrop(32, 32, TROP_EMPTY, TROP_SOLID, 0, 16, 31, 31));
    w.m_aTrops.push_back(CWorldWriter::MakeDoubleTrop(32, 32, TROP_MARKER, TROP_MARKER, 0, 0, 31, 31));
    const std::vector<uint8_t> image = w.Build();
    ASSERT_TRUE(World()->Load(image.data(), DWORD(image.size())));
  }
  // A row of tiles of one trop from column c0 to c1.
  static void Row(std::map<std::pair<int, int>, int>& cells, int row, int c0, int c1, int trop) {
    for (int c = c0; c <= c1; c++) cells[{c, row}] = trop;
  }
  // A 16 x 16 object (bump rectangle 0, 0, 15, 15) in the given move state.
  CSprite* Obj(int x, int y, DWORD dwState = 1, const char* pLogic = "Idle") {
    CSprite* pObj = m_trov.GetDynamicMgr()->AddSprite(1, x, y, 0, pLogic, DYN_WORLDCOORDS);
    pObj->SetBumpRect(0, 0, 15, 15);
    pObj->SetMoveState(dwState);
    return pObj;
  }
  CWorldMgr* World() { return m_trov.GetWorldMgr(); }
  CBareTrov m_trov;
};

TEST_F(Platform, AWallStopsAWalkerWhereItStands) {
  std::map<std::pair<int, int>, int> cells;
  Row(cells, 3, 0, 9, SOLID);  // the floor: y 96 to 127
  for (int r = 0; r <= 2; r++) cells[{3, r}] = SOLID;  // a wall from x 96
  Build(cells);
  CSprite* pObj = Obj(80, 80);  // right edge 95, feet on row 95
  const DWORD dwResult = World()->MoveObjectEx(pObj, 90, 80, 0);
  EXPECT_EQ(dwResult & 0x70000u, 0x70000u);  // 0x60000 | 0x10000
  EXPECT_EQ(dwResult & 0x400000u, 0x400000u);
  EXPECT_EQ(pObj->GetX(), 80);
  EXPECT_EQ(pObj->GetMoveState(), 1u);
  // Leftwards the wall is behind it: a free move, no bits.
  EXPECT_EQ(World()->MoveObjectEx(pObj, 70, 80, 0), 0u);
  EXPECT_EQ(pObj->GetX(), 70);
  // Moving left into a wall gives 0xA0000.
  CSprite* pLeft = Obj(128, 80);
  EXPECT_EQ(World()->MoveObjectEx(pLeft, 120, 80, 0) & 0xB0000u, 0xB0000u);
  EXPECT_EQ(pLeft->GetX(), 128);
}

TEST_F(Platform, WalkingOffAnEdgeFallsAndLandsOnGround) {
  std::map<std::pair<int, int>, int> cells;
  Row(cells, 3, 0, 2, SOLID);  // a ledge, x 0 to 95
  Row(cells, 5, 0, 9, SOLID);  // the floor, y 160 to 191
  Build(cells);
  CSprite* pObj = Obj(90, 80);
  // Feet off the ledge: falling at once, without moving down.
  EXPECT_EQ(World()->MoveObjectEx(pObj, 100, 80, 0) & 0x10000u, 0u);
  EXPECT_EQ(pObj->GetMoveState(), 4u);
  EXPECT_EQ(pObj->GetX(), 100);
  EXPECT_EQ(pObj->GetY(), 80);
  // Falling through the air, then into the floor: it lands on its top.
  EXPECT_EQ(World()->MoveObjectEx(pObj, 100, 120, 0), 0u);
  EXPECT_EQ(pObj->GetY(), 120);
  const DWORD dwResult = World()->MoveObjectEx(pObj, 100, 160, 0);
  EXPECT_EQ(dwResult & 0x1010000u, 0x1010000u);
  EXPECT_EQ(pObj->GetMoveState(), 1u);
  EXPECT_EQ(pObj->GetY(), 159 - 15);
  // Standing there it stays walking.
  World()->MoveObjectEx(pObj, 110, 144, 0);
  EXPECT_EQ(pObj->GetMoveState(), 1u);
  EXPECT_TRUE(World()->IsObjectOnFloor(pObj, 0));
}

TEST_F(Platform, AFallLandsOnAGroundBandUnlessItStepsWhollyPastIt) {
  std::map<std::pair<int, int>, int> cells;
  cells[{0, 4}] = BAND;  // ground rows 136 to 139
  Build(cells);
  // The row below the target feet (138) lies in the band.
  CSprite* pObj = Obj(0, 100, 4);
  const DWORD dwResult = World()->MoveObjectEx(pObj, 0, 122, 0);
  EXPECT_EQ(dwResult & 0x1010000u, 0x1010000u);
  EXPECT_EQ(pObj->GetMoveState(), 1u);
  EXPECT_EQ(pObj->GetY(), 135 - 15);  // feet on the free row above the band
  // A step that carries that row past the band (146) does not land.
  CSprite* pFast = Obj(0, 100, 4);
  EXPECT_EQ(World()->MoveObjectEx(pFast, 0, 130, 0) & 0x1000000u, 0u);
  EXPECT_EQ(pFast->GetMoveState(), 4u);
  EXPECT_EQ(pFast->GetY(), 130);
  // Ground lets a jumper through from below.
  CSprite* pJumper = Obj(0, 142, 3);
  World()->MoveObjectEx(pJumper, 0, 126, 0);
  EXPECT_EQ(pJumper->GetY(), 126);
  EXPECT_EQ(pJumper->GetMoveState(), 3u);
}

TEST_F(Platform, AJumpIntoACeilingFallsFromBelowIt) {
  std::map<std::pair<int, int>, int> cells;
  cells[{1, 0}] = SOLID;  // ceiling x 32 to 63, y 0 to 31
  Build(cells);
  CSprite* pObj = Obj(20, 40, 3);  // columns 20 to 35: the right ones meet it
  const DWORD dwResult = World()->MoveObjectEx(pObj, 20, 26, 0);
  EXPECT_EQ(dwResult & 0x810000u, 0x810000u);
  EXPECT_EQ(pObj->GetMoveState(), 4u);
  EXPECT_EQ(pObj->GetY(), 32);
  // State 8 keeps its state through the ceiling.
  CSprite* pHigh = Obj(20, 40, 8);
  EXPECT_EQ(World()->MoveObjectEx(pHigh, 20, 26, 0) & 0x800000u, 0x800000u);
  EXPECT_EQ(pHigh->GetMoveState(), 8u);
  EXPECT_EQ(pHigh->GetY(), 32);
}

TEST_F(Platform, LongMovesGoInSubMovesThatStopAtAWall) {
  std::map<std::pair<int, int>, int> cells;
  Row(cells, 3, 0, 9, SOLID);
  for (int r = 0; r <= 2; r++) cells[{4, r}] = SOLID;  // a wall, x 128 to 159
  Build(cells);
  // One step would land beyond the wall; sub-moves of 64 stop before it.
  CSprite* pStep = Obj(0, 80);
  World()->MoveObjectEx(pStep, 200, 80, 0);
  EXPECT_EQ(pStep->GetX(), 200);
  CSprite* pObj = Obj(0, 80);
  const DWORD dwResult = World()->MoveObject(pObj, 200, 80, 0);
  EXPECT_EQ(pObj->GetX(), 64);
  EXPECT_EQ(dwResult & 0x70000u, 0x70000u);
  // Without a wall it arrives: 64, 128, 192, then the last 8.
  Build({{{0, 3}, SOLID}, {{1, 3}, SOLID}, {{2, 3}, SOLID}, {{3, 3}, SOLID}, {{4, 3}, SOLID}, {{5, 3}, SOLID},
         {{6, 3}, SOLID}, {{7, 3}, SOLID}});
  CSprite* pFree = Obj(0, 80);
  EXPECT_EQ(World()->MoveObject(pFree, 200, 80, 0), 0u);
  EXPECT_EQ(pFree->GetX(), 200);
}

TEST_F(Platform, ALadderIsClimbedFromItsMiddleAndLeftAtItsTop) {
  std::map<std::pair<int, int>, int> cells;
  cells[{2, 1}] = LADDER;  // x 64 to 95, y 32 to 95
  cells[{2, 2}] = LADDER;
  Row(cells, 3, 0, 9, LOWERSOLID);  // floor from y 112
  Build(cells);
  CSprite* pObj = Obj(70, 96);  // feet on row 111, the ladder above its head
  World()->MoveObjectEx(pObj, 72, 96, 0x11);
  EXPECT_EQ(pObj->GetMoveState(), 6u);
  EXPECT_EQ(pObj->GetX(), 79);
  // Without flag 1 a walker passes under it.
  CSprite* pPasser = Obj(40, 96);
  World()->MoveObjectEx(pPasser, 70, 96, 0x10);
  EXPECT_EQ(pPasser->GetMoveState(), 1u);
  EXPECT_EQ(pPasser->GetX(), 70);

  // Up the ladder until it stands on the top (row 32): feet on row 31.
  int nSteps = 0;
  while (pObj->GetMoveState() == 6 && nSteps++ < 40) World()->MoveObjectEx(pObj, 79, pObj->GetY() - 6, 0x11);
  EXPECT_EQ(pObj->GetMoveState(), 1u);
  EXPECT_EQ(pObj->GetY(), 32 - 15 - 1);
  EXPECT_TRUE(World()->IsLadderTop(79, 32));
  // A walker on the ladder's top is supported; with flag 2 it climbs down.
  World()->MoveObjectEx(pObj, 80, 16, 0);
  EXPECT_EQ(pObj->GetMoveState(), 1u);
  EXPECT_TRUE(World()->IsObjectOnFloorOrLadder(pObj, 0));
  World()->MoveObjectEx(pObj, 80, 16, 0x12);
  EXPECT_EQ(pObj->GetMoveState(), 6u);
  EXPECT_EQ(pObj->GetX(), 79);
  // Down to the floor, where it lands.
  nSteps = 0;
  while (pObj->GetMoveState() == 6 && nSteps++ < 40) World()->MoveObjectEx(pObj, 79, pObj->GetY() + 6, 0x12);
  EXPECT_EQ(pObj->GetMoveState(), 1u);
  EXPECT_EQ(pObj->GetY(), 111 - 15);
}

TEST_F(Platform, ElevatorsCarryWhatFallsOnThem) {
  Build({});
  CSprite* pLift = m_trov.GetDynamicMgr()->AddSprite(2, 100, 150, 0, "Idle", DYN_WORLDCOORDS);
  pLift->SetHitType(128);
  pLift->SetHitRect(0, 0, 31, 3);  // platform row 150, columns 100 to 131
  CSprite* pObj = Obj(105, 100, 4);
  // Without flag 8 it falls past.
  CSprite* pPast = Obj(105, 100, 4);
  World()->MoveObjectEx(pPast, 105, 140, 0);
  EXPECT_EQ(pPast->GetMoveState(), 4u);
  const DWORD dwResult = World()->MoveObjectEx(pObj, 105, 140, 8);
  EXPECT_EQ(dwResult & 0x1210000u, 0x1210000u);
  EXPECT_EQ(pObj->GetMoveState(), 1u);
  EXPECT_EQ(pObj->GetY(), 150 - 15 - 1);
  EXPECT_EQ(pObj->GetElevator(), pLift);
  EXPECT_TRUE(pObj->IsFlagSet(DYN_ONELEVATOR));
  // Walking along it stays on; off its end it falls.
  EXPECT_EQ(World()->MoveObjectEx(pObj, 115, 134, 8) & 0x200000u, 0x200000u);
  EXPECT_EQ(pObj->GetMoveState(), 1u);
  World()->MoveObjectEx(pObj, 140, 134, 8);
  EXPECT_EQ(pObj->GetMoveState(), 4u);
  EXPECT_FALSE(pObj->IsFlagSet(DYN_ONELEVATOR));
  // A platform that rose past the feet in its last update is not landed on.
  int ny = 0;
  CSprite* pBelow = Obj(105, 140, 4);  // feet on 155, below the platform
  EXPECT_FALSE(World()->IsFallingObjectOnElevator(pBelow, pLift, 105, 150, &ny));
}

TEST_F(Platform, AMarkerUnderTheFeetMarksAFallingObject) {
  std::map<std::pair<int, int>, int> cells;
  cells[{0, 3}] = MARKER;
  Build(cells);
  CSprite* pObj = Obj(0, 70, 4);
  const DWORD dwResult = World()->MoveObjectEx(pObj, 0, 84, 0);  // row below the feet: 100
  EXPECT_TRUE(pObj->IsFlagSet(DYN_GROUNDATTR4));
  EXPECT_EQ(dwResult & 0x100000u, 0x100000u);
  EXPECT_EQ(pObj->GetMoveState(), 4u);  // a marker does not hold it
}

TEST_F(Platform, QueriesAboutTheGround) {
  std::map<std::pair<int, int>, int> cells;
  Row(cells, 3, 0, 9, SOLID);
  cells[{5, 2}] = SOLID;  // a block on the floor, x 160 to 191
  Build(cells);
  CSprite* pObj = Obj(40, 10);
  EXPECT_TRUE(World()->MoveObjectToGround(pObj, 0));
  EXPECT_EQ(pObj->GetY(), 80);  // feet on row 95, the floor from 96
  EXPECT_EQ(World()->GetTropAtBottom(pObj, 0), TROP_EMPTY);
  EXPECT_TRUE(World()->IsObjectOnFloor(pObj, 0));
  EXPECT_FALSE(World()->IsObjectUnderSolid(pObj, -1));
  // Already on the ground it moves up one pixel.
  pObj->SetY(81);
  EXPECT_TRUE(World()->MoveObjectToGround(pObj, 0));
  EXPECT_EQ(pObj->GetY(), 80);
  EXPECT_TRUE(World()->IsPointInHorizontalLineOfSight(10, 80, 150, 7));
  EXPECT_FALSE(World()->IsPointInHorizontalLineOfSight(10, 80, 170, 7));
  EXPECT_FALSE(World()->IsPointInHorizontalLineOfSight(300, 80, 150, 7));
  EXPECT_TRUE(World()->IsPointInHorizontalLineOfSight(150, 80, 150, 0));
  CSprite* pNoBump = m_trov.GetDynamicMgr()->AddSprite(1, 0, 0, 0, "Idle", 0);
  EXPECT_FALSE(World()->MoveObjectToGround(pNoBump, 0));
}

// A scripted walk: off a ledge, along the floor to a ladder, up it and on to
// the goal on a high platform, one short move per update pass through the
// engine's frame. The logic keeps its phase in word 0 and the move states
// it has seen as bits in word 1.
const int kGoalX = 280, kGoalY = 80;

int Walk(CDynamic* pObj) {
  CLogic* pLogic = pObj->GetLogic();
  DWORD* v = pLogic->m_aryVars;
  CWorldMgr* pWorld = pObj->GetTrov()->GetWorldMgr();
  const int x = pObj->GetX(), y = pObj->GetY();
  const DWORD dwState = pObj->GetMoveState();
  v[1] |= 1u << dwState;
  if (v[0] == 2) return 0;
  switch (dwState) {
    case 4:  // gravity
      pWorld->MoveObject(pObj, x, y + 8, 0x11);
      break;
    case 6:  // up the ladder
      pWorld->MoveObject(pObj, x, y - 6, 0x11);
      if (pObj->GetMoveState() == 1) v[0] = 1;
      break;
    default: {
      // Walking right: to the ladder first (grabbing it), then to the goal.
      const int nTarget = v[0] == 0 ? 300 : kGoalX;
      const int nx = x + 8 > nTarget ? nTarget : x + 8;
      pWorld->MoveObject(pObj, nx, y, v[0] == 0 ? 0x11 : 0);
      if (v[0] == 1 && pObj->GetX() == kGoalX && pObj->GetY() == kGoalY && pObj->GetMoveState() == 1) v[0] = 2;
      break;
    }
  }
  return 0;
}

TEST_F(Platform, AScriptedWalkOverLedgeFloorAndLadderReachesItsGoal) {
  std::map<std::pair<int, int>, int> cells;
  Row(cells, 3, 0, 2, SOLID);  // the start ledge, x 0 to 95, from y 96
  Row(cells, 7, 0, 9, SOLID);  // the floor, from y 224
  Row(cells, 3, 7, 9, SOLID);  // the high platform, x 224 to 319, from y 96
  for (int r = 3; r <= 6; r++) cells[{6, r}] = LADDER;  // x 192 to 223, y 96 to 223
  Build(cells);
  m_trov.GetLogicMgr()->AddLogic(Walk, "Walk", 0);
  CSprite* pObj = Obj(10, 80, 1, "Walk");
  int nPasses = 0;
  while (pObj->GetLogic()->m_aryVars[0] != 2 && nPasses < 400) {
    m_trov.UpdateObjects(1);
    nPasses++;
  }
  EXPECT_EQ(pObj->GetLogic()->m_aryVars[0], 2u);
  EXPECT_EQ(pObj->GetX(), kGoalX);
  EXPECT_EQ(pObj->GetY(), kGoalY);
  // It walked, fell and climbed on the way.
  EXPECT_EQ(pObj->GetLogic()->m_aryVars[1] & 0x52u, 0x52u);
  EXPECT_LT(nPasses, 150);
}

}  // namespace
