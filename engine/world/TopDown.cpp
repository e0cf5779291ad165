// Trop attribute queries and the top-down movement rules: every move is
// horizontal, then vertical; walls block on all four sides; a blocked
// object slides to the nearest free position before the wall; objects that
// take part in bumps stop at each other and let their bump logics react.
#include <cstdlib>

#include "engine/core/Dynamic.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/Trov.h"
#include "engine/world/BaseTrop.h"
#include "engine/world/Plane.h"
#include "engine/world/WorldMgr.h"

namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Samples an edge from a to b: a, then every step, and always b.
template <class F>
void Sample(int a, int b, int nStep, F f) {
  // A step below 1 becomes 1, so the loop always ends. With a=0, b=10 and step 4 the samples are
  // 0, 4, 8 and then 10. When a is already past b, only b is sampled.
  if (nStep < 1) nStep = 1;
  for (int v = a;; v += nStep) {
    if (v > b) v = b;
    f(v);
    if (v >= b) break;
  }
}

}  // namespace

// Points off the plane are clamped to its nearest edge pixel, so everything beyond the map edge
// reads like the edge itself. The low 16 bits of the tile value pick the trop, and the trop is
// asked with the point's offset inside the tile.
int CWorldMgr::GetTropAttribFromCoord(int x, int y) {
  CPlane* pPlane = m_pMainPlane;
  if (!pPlane || pPlane->GetWidth() <= 0 || pPlane->GetHeight() <= 0) return TROP_EMPTY;
  x = Clamp(x, 0, pPlane->GetWidth() - 1);
  y = Clamp(y, 0, pPlane->GetHeight() - 1);
  const int col = pPlane->XToCol(x), row = pPlane->YToRow(y);
  const DWORD dwValue = pPlane->GetValue(col, row);
  if (dwValue == PLANE_TILE_FILLER || dwValue == PLANE_TILE_EMPTY) return TROP_EMPTY;
  // A tile naming a trop the world does not have answers empty.
  CBaseTrop* pTrop = GetTrop(int(dwValue & 0xFFFF));
  if (!pTrop) return TROP_EMPTY;
  return pTrop->GetAttrib(x - pPlane->ColToX(col), y - pPlane->RowToY(row));
}

// Answers the pixel span of the tile column holding x, with its width taken from the trop rather
// than the plane. On a 0 answer, *pLeft and *pRight are left untouched.
BOOL CWorldMgr::GetTropLeftRightBorderFromCoord(int x, int y, int* pLeft, int* pRight) {
  CPlane* pPlane = m_pMainPlane;
  if (!pPlane || !pLeft || !pRight || pPlane->GetWidth() <= 0 || pPlane->GetHeight() <= 0) return 0;
  x = Clamp(x, 0, pPlane->GetWidth() - 1);
  y = Clamp(y, 0, pPlane->GetHeight() - 1);
  const int col = pPlane->XToCol(x);
  const DWORD dwValue = pPlane->GetValue(col, pPlane->YToRow(y));
  if (dwValue == PLANE_TILE_FILLER || dwValue == PLANE_TILE_EMPTY) return 0;
  CBaseTrop* pTrop = GetTrop(int(dwValue & 0xFFFF));
  if (!pTrop) return 0;
  *pLeft = pPlane->ColToX(col);
  *pRight = *pLeft + pTrop->GetWidth() - 1;
  return 1;
}

DWORD CWorldMgr::MoveObject(CDynamic* pObj, int x, int y, DWORD dwFlags) {
  if (!pObj) return 0;
  const int X = pObj->GetX(), Y = pObj->GetY();
  // A move within one step on both axes, an object on an elevator and a placed object (state 7)
  // each take a single MoveObjectEx.
  if ((std::abs(x - X) <= m_nMoveStepX && std::abs(y - Y) <= m_nMoveStepY) || pObj->IsFlagSet(DYN_ONELEVATOR) ||
      pObj->GetMoveState() == 7)
    return MoveObjectEx(pObj, x, y, dwFlags);
  // The directions are fixed once here. An axis already at its target still gets a step, which the
  // clamps below cancel. With step 64, a move from x 0 to 150 gives sub-moves to 64, 128 and 150.
  const int dx = x < X ? -m_nMoveStepX : m_nMoveStepX;
  const int dy = y < Y ? -m_nMoveStepY : m_nMoveStepY;
  const DWORD dwState = pObj->GetMoveState();
  DWORD dwResult = 0;
  for (;;) {
    int nx = pObj->GetX() + dx, ny = pObj->GetY() + dy;
    if ((dx > 0 && nx > x) || (dx < 0 && nx < x)) nx = x;
    if ((dy > 0 && ny > y) || (dy < 0 && ny < y)) ny = y;
    dwResult = MoveObjectEx(pObj, nx, ny, dwFlags);
    // The loop stops when a sub-move changes the move state, is interrupted, stands still, or
    // reaches the target; the last sub-move's result is returned.
    if (pObj->GetMoveState() != dwState || (dwResult & (MOVE_INTERRUPTED | MOVE_STILL)) ||
        (pObj->GetX() == x && pObj->GetY() == y))
      break;
  }
  return dwResult;
}


DWORD CWorldMgr::TopDown_MoveObjectEx(CDynamic* pObj, int x, int y, DWORD dwFlags) {
  if (!pObj) return 0;
  const int X = pObj->GetX(), Y = pObj->GetY();
  DWORD dwResult = 0;
  const int nState = int(pObj->GetMoveState());
  // States 1 and 2 walk, and state 7 is set straight to the target. Any other state does not move,
  // so it comes back with MOVE_STILL.
  if (nState == 1 || nState == 2) {
    dwResult = TopDown_MoveWalkingObject(pObj, x, y, dwFlags);
  } else if (nState == 7) {
    pObj->SetX(x);
    pObj->SetY(y);
  }
  // A wall marks the move interrupted, which ends MoveObject's loop of sub-moves.
  if (dwResult & MOVE_WALL) dwResult |= MOVE_INTERRUPTED;
  if (pObj->IsFlagSet(DYN_GROUNDATTR4)) dwResult |= MOVE_MARKER;
  if (pObj->IsFlagSet(DYN_ONELEVATOR)) dwResult |= MOVE_ELEVATOR;
  if (pObj->GetX() == X && pObj->GetY() == Y) dwResult |= MOVE_STILL;
  return dwResult;
}

DWORD CWorldMgr::TopDown_MoveWalkingObject(CDynamic* pObj, int x, int y, DWORD dwFlags) {
  const int X = pObj->GetX(), Y = pObj->GetY();
  DWORD dwResult = 0;
  int nx = X, ny = Y;
  // The horizontal leg runs first, and the vertical leg is then tested at the new x. The position
  // is written only at the end, because each leg reads the object's current position as its
  // starting point.
  if (x > X)
    dwResult |= TopDown_MoveObjectEast(pObj, x, y, &nx, dwFlags);
  else if (x < X)
    dwResult |= TopDown_MoveObjectWest(pObj, x, y, &nx, dwFlags);
  if (y > Y)
    dwResult |= TopDown_MoveObjectSouth(pObj, nx, y, &ny, dwFlags);
  else if (y < Y)
    dwResult |= TopDown_MoveObjectNorth(pObj, nx, y, &ny, dwFlags);
  pObj->SetX(nx);
  pObj->SetY(ny);
  return dwResult;
}

// Whether the pixel blocks the object: solid, or ground unless the object
// passes over ground.
static BOOL Blocks(int nAttrib, CDynamic* pObj) {
  return nAttrib == TROP_SOLID || (nAttrib == TROP_GROUND && !pObj->IsFlagSet(DYN_OVERGROUND));
}

DWORD CWorldMgr::TopDown_MoveObjectEast(CDynamic* pObj, int x, int y, int* pNewX, DWORD) {
  const CTrovRect& bump = pObj->GetBumpRect();
  const int X = pObj->GetX();
  *pNewX = X;
  // *pNewX already holds the current x, so this return and the stay case below leave the object in
  // place; an object without a bump rectangle never moves sideways.
  if (bump.IsAbsent()) return 0;
  DWORD dwResult = 0;
  int nFree = x;
  BOOL bStay = 0;
  // The probe column is where the bump rectangle's right edge would be at the target, sampled down
  // its rows every vertical move resolution. Each blocked sample replaces nFree, and one that
  // finds no room before the old position ends the move.
  const int nEdge = x + int(bump.right);
  Sample(y + int(bump.top), y + int(bump.bottom), pObj->GetMoveResY(), [&](int row) {
    if (bStay || !Blocks(GetTropAttribFromCoord(nEdge, row), pObj)) return;
    nFree = TopDown_FindClearWestX(pObj, nEdge, row);
    dwResult |= MOVE_WALL | MOVE_EAST;
    if (nFree == X) bStay = 1;
  });
  if (bStay) return dwResult;
  // A bump keeps the current x but still reports any wall bits found.
  if (TopDown_IsBumping(pObj, nFree, y)) return dwResult | MOVE_BUMP | BUMP_EAST;
  *pNewX = nFree;
  return dwResult;
}

DWORD CWorldMgr::TopDown_MoveObjectWest(CDynamic* pObj, int x, int y, int* pNewX, DWORD) {
  const CTrovRect& bump = pObj->GetBumpRect();
  const int X = pObj->GetX();
  *pNewX = X;
  if (bump.IsAbsent()) return 0;
  DWORD dwResult = 0;
  int nFree = x;
  BOOL bStay = 0;
  const int nEdge = x + int(bump.left);
  Sample(y + int(bump.top), y + int(bump.bottom), pObj->GetMoveResY(), [&](int row) {
    if (bStay || !Blocks(GetTropAttribFromCoord(nEdge, row), pObj)) return;
    nFree = TopDown_FindClearEastX(pObj, nEdge, row);
    dwResult |= MOVE_WALL | MOVE_WEST;
    if (nFree == X) bStay = 1;
  });
  if (bStay) return dwResult;
  if (TopDown_IsBumping(pObj, nFree, y)) return dwResult | MOVE_BUMP | BUMP_WEST;
  *pNewX = nFree;
  return dwResult;
}

DWORD CWorldMgr::TopDown_MoveObjectNorth(CDynamic* pObj, int x, int y, int* pNewY, DWORD) {
  const CTrovRect& bump = pObj->GetBumpRect();
  const int Y = pObj->GetY();
  *pNewY = Y;
  if (bump.IsAbsent()) return 0;
  DWORD dwResult = 0;
  int nFree = y;
  BOOL bStay = 0;
  // This works like the east move turned on its side: the top edge is probed along columns sampled
  // every horizontal move resolution.
  const int nEdge = y + int(bump.top);
  Sample(x + int(bump.left), x + int(bump.right), pObj->GetMoveResX(), [&](int col) {
    if (bStay || !Blocks(GetTropAttribFromCoord(col, nEdge), pObj)) return;
    nFree = TopDown_FindClearSouthY(pObj, col, nEdge);
    dwResult |= MOVE_WALL | MOVE_NORTH;
    if (nFree == Y) bStay = 1;
  });
  if (bStay) return dwResult;
  if (TopDown_IsBumping(pObj, x, nFree)) return dwResult | MOVE_BUMP | BUMP_NORTH;
  *pNewY = nFree;
  return dwResult;
}

DWORD CWorldMgr::TopDown_MoveObjectSouth(CDynamic* pObj, int x, int y, int* pNewY, DWORD) {
  const CTrovRect& bump = pObj->GetBumpRect();
  const int Y = pObj->GetY();
  *pNewY = Y;
  if (bump.IsAbsent()) return 0;
  DWORD dwResult = 0;
  int nFree = y;
  BOOL bStay = 0;
  const int nEdge = y + int(bump.bottom);
  Sample(x + int(bump.left), x + int(bump.right), pObj->GetMoveResX(), [&](int col) {
    if (bStay || !Blocks(GetTropAttribFromCoord(col, nEdge), pObj)) return;
    nFree = TopDown_FindClearNorthY(pObj, col, nEdge);
    dwResult |= MOVE_WALL | MOVE_SOUTH;
    if (nFree == Y) bStay = 1;
  });
  if (bStay) return dwResult;
  if (TopDown_IsBumping(pObj, x, nFree)) return dwResult | MOVE_BUMP | BUMP_SOUTH;
  *pNewY = nFree;
  return dwResult;
}

// Walks left from just inside the blocked column down to, but not onto, the old right edge, and
// puts the right edge on the first empty pixel. With x 100, right 15 and a wall at 130, an empty
// 120 gives 105; no empty pixel gives the current x. Only an empty attribute counts here, not
// merely a non-blocking one.
int CWorldMgr::TopDown_FindClearWestX(CDynamic* pObj, int x, int y) {
  const int nRight = int(pObj->GetBumpRect().right);
  for (int e = x - 1; e > pObj->GetX() + nRight; e--)
    if (GetTropAttribFromCoord(e, y) == TROP_EMPTY) return e - nRight;
  return pObj->GetX();
}

// The same search runs rightward for the left edge and stops before the old left edge.
int CWorldMgr::TopDown_FindClearEastX(CDynamic* pObj, int x, int y) {
  const int nLeft = int(pObj->GetBumpRect().left);
  for (int e = x + 1; e < pObj->GetX() + nLeft; e++)
    if (GetTropAttribFromCoord(e, y) == TROP_EMPTY) return e - nLeft;
  return pObj->GetX();
}

int CWorldMgr::TopDown_FindClearSouthY(CDynamic* pObj, int x, int y) {
  const int nTop = int(pObj->GetBumpRect().top);
  for (int e = y + 1; e < pObj->GetY() + nTop; e++)
    if (GetTropAttribFromCoord(x, e) == TROP_EMPTY) return e - nTop;
  return pObj->GetY();
}

int CWorldMgr::TopDown_FindClearNorthY(CDynamic* pObj, int x, int y) {
  const int nBottom = int(pObj->GetBumpRect().bottom);
  for (int e = y - 1; e > pObj->GetY() + nBottom; e--)
    if (GetTropAttribFromCoord(x, e) == TROP_EMPTY) return e - nBottom;
  return pObj->GetY();
}

// Both objects must carry DYN_TOPDOWNBUMP, and the other's hit type must match this object's bump
// types. The rectangles must come to overlap, and this object's DoBump must accept. The other then
// reacts only if the types also match the other way. The first such object answers 1, and the rest
// are not looked at.
BOOL CWorldMgr::TopDown_IsBumping(CDynamic* pObj, int x, int y) {
  if (!pObj->IsFlagSet(DYN_TOPDOWNBUMP) || !m_pTrov || !m_pTrov->GetDynamicMgr()) return 0;
  CObList& list = m_pTrov->GetDynamicMgr()->GetDynamics();
  POSITION pos = list.GetHeadPosition();
  while (pos) {
    CDynamic* pOther = static_cast<CDynamic*>(list.GetNext(pos));
    if (pOther == pObj || !pOther->IsFlagSet(DYN_TOPDOWNBUMP)) continue;
    if (!(pObj->GetBumpTypeFlags() & pOther->GetHitType())) continue;
    if (!TopDown_IsBumpIntersecting(pObj, pOther, x, y) || !pObj->DoBump(pOther)) continue;
    if (pOther->GetBumpTypeFlags() & pObj->GetHitType()) pOther->DoBump(pObj);
    return 1;
  }
  return 0;
}

static BOOL Overlap(const CTrovRect& a, const CTrovRect& b) {
  // Edges are inclusive, so rectangles that share only a border row or column overlap.
  return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

BOOL TopDown_IsBumpIntersecting(CDynamic* pA, CDynamic* pB, int x, int y) {
  if (!pA || !pB || pA->GetBumpRect().IsAbsent() || pB->GetBumpRect().IsAbsent()) return 0;
  CTrovRect a, b;
  pA->PositionRect(pA->GetBumpRect(), a);
  pB->PositionRect(pB->GetBumpRect(), b);
  // Objects that already overlap never bump, so they stay free to move while overlapping.
  if (Overlap(a, b)) return 0;
  const CTrovRect& r = pA->GetBumpRect();
  // The new placement is the bump rectangle offset by (x, y).
  const CTrovRect moved(r.left + x, r.top + y, r.right + x, r.bottom + y);
  return Overlap(moved, b);
}
