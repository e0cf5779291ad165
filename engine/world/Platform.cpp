// The platform movement rules: walking, jumping, falling, climbing ladders
// and riding elevators over the main plane's trop attributes, and the
// attribute queries about an object's edges.
#include <climits>
#include <cstdlib>

#include "engine/core/Dynamic.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/Trov.h"
#include "engine/world/BaseTrop.h"
#include "engine/world/Plane.h"
#include "engine/world/WorldMgr.h"

namespace {

// Samples an edge from a to b: a, then every step, and always b; stops
// early when f answers true. Answers whether it stopped early.
template <class F>
bool SampleUntil(int a, int b, int nStep, F f) {
  // A step below 1 would never advance, so it is raised to 1. Example: a=0, b=10, step 4 samples
  // 0, 4, 8 and then 10, because the overshoot to 12 is clamped to b.
  if (nStep < 1) nStep = 1;
  // The counter is 64-bit so that v += nStep near INT_MAX cannot overflow before the clamp. When a
  // exceeds b, the clamp makes b the single sample.
  for (int64_t v = a;; v += nStep) {
    if (v > b) v = b;
    if (f(int(v))) return true;
    if (v >= b) return false;
  }
}

// Solid and ground both hold an object up; callers that also accept ladders test for them
// separately.
bool SolidOrGround(int nAttrib) { return nAttrib == TROP_SOLID || nAttrib == TROP_GROUND; }

}  // namespace

// ---------------------------------------------------------------------------
// Attribute queries about an object

int CWorldMgr::GetTropAtBottom(CDynamic* pObj, int dx) {
  // Objects without a bump rectangle read as standing in empty space. The result is the attribute
  // of the object's bottom row, dx columns to the side.
  if (!pObj || pObj->GetBumpRect().IsAbsent()) return TROP_EMPTY;
  return GetTropAttribFromCoord(pObj->GetX() + dx, pObj->GetY() + int(pObj->GetBumpRect().bottom));
}

int CWorldMgr::GetTropAtTop(CDynamic* pObj, int dx) {
  if (!pObj || pObj->GetBumpRect().IsAbsent()) return TROP_EMPTY;
  return GetTropAttribFromCoord(pObj->GetX() + dx, pObj->GetY() + int(pObj->GetBumpRect().top));
}

// Looks one row below the bottom of the bump rectangle, so an object counts as on the floor when
// its feet rest just above solid or ground.
BOOL CWorldMgr::IsObjectOnFloor(CDynamic* pObj, int dx) {
  if (!pObj || pObj->GetBumpRect().IsAbsent()) return 0;
  return SolidOrGround(GetTropAttribFromCoord(pObj->GetX() + dx, pObj->GetY() + int(pObj->GetBumpRect().bottom) + 1));
}

BOOL CWorldMgr::IsObjectOnFloorOrLadder(CDynamic* pObj, int dx) {
  if (!pObj || pObj->GetBumpRect().IsAbsent()) return 0;
  const int a = GetTropAttribFromCoord(pObj->GetX() + dx, pObj->GetY() + int(pObj->GetBumpRect().bottom) + 1);
  return SolidOrGround(a) || a == TROP_LADDER;
}

// dy is added to the head row, and only the object's own x is tested, not its full width.
BOOL CWorldMgr::IsObjectUnderSolid(CDynamic* pObj, int dy) {
  if (!pObj || pObj->GetBumpRect().IsAbsent()) return 0;
  return GetTropAttribFromCoord(pObj->GetX(), pObj->GetY() + int(pObj->GetBumpRect().top) + dy) == TROP_SOLID;
}

// The step's sign is taken from the direction of x2, so callers may pass it either way. Every
// sampled column and finally x2 itself must be non-solid. Example: x1=0, x2=10, step 4 tests 0, 4,
// 8 and then 10.
BOOL CWorldMgr::IsPointInHorizontalLineOfSight(int x1, int y, int x2, int nStep) {
  if (nStep < 0) nStep = -nStep;
  if (nStep == 0) nStep = 1;
  const int64_t d = x2 >= x1 ? nStep : -int64_t(nStep);
  for (int64_t x = x1; d > 0 ? x <= x2 : x >= x2; x += d)
    if (GetTropAttribFromCoord(int(x), y) == TROP_SOLID) return 0;
  return GetTropAttribFromCoord(x2, y) != TROP_SOLID;
}

// Scans down from the feet row (row 0 if the feet are above the plane) at the object's x for the
// first solid, ground or ladder row, and puts the feet on the row just above it. Example: Y=100,
// bottom=10, feet 110, ground at 115 gives Y=104. Answers 0 and leaves Y alone when nothing is
// found before the plane's bottom.
BOOL CWorldMgr::MoveObjectToGround(CDynamic* pObj, DWORD) {
  if (!pObj || pObj->GetBumpRect().IsAbsent() || !m_pMainPlane) return 0;
  const int nFeet = pObj->GetY() + int(pObj->GetBumpRect().bottom);
  for (int r = nFeet < 0 ? 0 : nFeet; r < m_pMainPlane->GetHeight(); r++) {
    const int a = GetTropAttribFromCoord(pObj->GetX(), r);
    if (SolidOrGround(a) || a == TROP_LADDER) {
      pObj->SetY(pObj->GetY() + r - nFeet - 1);
      return 1;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// The step

DWORD CWorldMgr::MoveObjectEx(CDynamic* pObj, int x, int y, DWORD dwFlags) {
  if (!pObj) return 0;
  if (IsFlagSet(WORLD_FLAG_TOPDOWN)) return TopDown_MoveObjectEx(pObj, x, y, dwFlags);
  // The starting position is kept so that MOVE_STILL can be reported when nothing changed.
  const int X = pObj->GetX(), Y = pObj->GetY();
  DWORD dwResult = 0;
  // Each state has its own mover, and a mover may switch the state. Transitions are detected
  // afterwards by reading the state again.
  switch (pObj->GetMoveState()) {
    case 1:
    case 2:
    case 5:
      dwResult = MoveWalkingObject(pObj, x, y, dwFlags);
      break;
    case MOVESTATE_JUMP:
      dwResult = MoveJumpingObject(pObj, x, y, dwFlags);
      // A jump that hits its head turns into a fall, and that switch is reported to the caller.
      if (pObj->GetMoveState() == MOVESTATE_FALL) dwResult |= MOVE_JUMPTOFALL;
      break;
    case MOVESTATE_FALL:
      dwResult = MoveFallingObject(pObj, x, y, dwFlags);
      if (pObj->GetMoveState() == MOVESTATE_WALK) dwResult |= MOVE_LANDED;
      break;
    case MOVESTATE_CLIMB:
      dwResult = MoveClimbingObject(pObj, x, y, dwFlags);
      break;
    case MOVESTATE_PLACE:
      pObj->SetX(x);
      pObj->SetY(y);
      break;
    case MOVESTATE_JUMPFALL:
      // A jump that stays in state 8 through its fall until it lands.
      if (y < Y) {
        // Upward motion uses the jump rules. If they end the jump, the combined state is restored
        // so that the later descent still comes through this case.
        dwResult = MoveJumpingObject(pObj, x, y, dwFlags);
        if (pObj->GetMoveState() == MOVESTATE_FALL) {
          pObj->SetMoveState(MOVESTATE_JUMPFALL);
          dwResult |= MOVE_JUMPTOFALL;
        }
      } else {
        // Level or downward motion uses the fall rules, which set the walking state on landing.
        dwResult = MoveFallingObject(pObj, x, y, dwFlags);
        if (pObj->GetMoveState() == MOVESTATE_WALK) dwResult |= MOVE_LANDED;
      }
      break;
    default:
      break;
  }
  // Any wall hit, jump cut-off or landing marks the step as interrupted.
  if (dwResult & (MOVE_WALL | MOVE_JUMPTOFALL | MOVE_LANDED)) dwResult |= MOVE_INTERRUPTED;
  // These two bits reflect object flags that may have been set during this or earlier steps, so
  // they are read after the mover has run.
  if (pObj->IsFlagSet(DYN_GROUNDATTR4)) dwResult |= MOVE_MARKER;
  if (pObj->IsFlagSet(DYN_ONELEVATOR)) dwResult |= MOVE_ELEVATOR;
  if (pObj->GetX() == X && pObj->GetY() == Y) dwResult |= MOVE_STILL;
  return dwResult;
}

// The sideways test towards x (nothing when x is the present x).
static DWORD Sideways(CWorldMgr* pWorld, CDynamic* pObj, int x, int y, int* pNewX, DWORD dwFlags) {
  // A blocked test leaves *pNewX at the present x and answers MOVE_WALL together with the
  // direction bit.
  if (x > pObj->GetX()) return pWorld->MoveObjectRight(pObj, x, y, pNewX, dwFlags);
  if (x < pObj->GetX()) return pWorld->MoveObjectLeft(pObj, x, y, pNewX, dwFlags);
  *pNewX = x;
  return 0;
}

// Starts climbing: state 6, and with flag 0x10 x moves to the ladder's
// middle.
static void StartClimbing(CDynamic* pObj, int nClimbX, int* pNewX, DWORD dwFlags) {
  pObj->SetMoveState(MOVESTATE_CLIMB);
  if (dwFlags & MOVE_FLAG_LADDERMID) *pNewX = nClimbX;
}

// Order matters: the sideways test fixes nx first, the head test then uses nx, and the ladder,
// elevator and ground tests use the final nx and ny. The new position is written even when the
// object starts to fall or climb.
DWORD CWorldMgr::MoveWalkingObject(CDynamic* pObj, int x, int y, DWORD dwFlags) {
  if (!pObj || pObj->GetBumpRect().IsAbsent()) return 0;
  int nx = x, ny = y, cx = x;
  const DWORD dwResult = Sideways(this, pObj, x, y, &nx, dwFlags);
  if (y < pObj->GetY()) CheckUpwardsObjectHead(pObj, nx, y, &ny);
  // Up takes priority over down: the down test is made only when the up flag is absent.
  if (((dwFlags & MOVE_FLAG_LADDERUP) && CanObjectClimbUp(pObj, nx, ny, &cx, dwFlags)) ||
      (!(dwFlags & MOVE_FLAG_LADDERUP) && (dwFlags & MOVE_FLAG_LADDERDOWN) &&
       CanObjectClimbDown(pObj, nx, ny, &cx, dwFlags))) {
    StartClimbing(pObj, cx, &nx, dwFlags);
  } else if (pObj->IsFlagSet(DYN_ONELEVATOR)) {
    // Riding needs the feet to sit exactly one row above the platform at the new position. The
    // ground tiles are not checked while riding.
    if (!IsObjectOnElevator(pObj, pObj->GetElevator(), nx, ny, dwFlags)) {
      // Off the platform: it falls and rides no more.
      pObj->SetMoveState(MOVESTATE_FALL);
      pObj->ClearFlag(DYN_ONELEVATOR);
      pObj->SetElevator(nullptr);
    }
  } else {
    // This may switch the state to falling, but the position is still set as asked below.
    CheckObjectGround(pObj, nx, ny);
  }
  pObj->SetX(nx);
  pObj->SetY(ny);
  return dwResult;
}

// Unlike walking, the head is always checked, since CheckUpwardsObjectHead acts only when the row
// above the head at the target is solid. No ground test is made while jumping.
DWORD CWorldMgr::MoveJumpingObject(CDynamic* pObj, int x, int y, DWORD dwFlags) {
  if (!pObj || pObj->GetBumpRect().IsAbsent()) return 0;
  int nx = x, ny = y, cx = x;
  const DWORD dwResult = Sideways(this, pObj, x, y, &nx, dwFlags);
  CheckUpwardsObjectHead(pObj, nx, y, &ny);
  if ((dwFlags & MOVE_FLAG_LADDERUP) && CanObjectClimbUp(pObj, nx, ny, &cx, dwFlags))
    StartClimbing(pObj, cx, &nx, dwFlags);
  pObj->SetX(nx);
  pObj->SetY(ny);
  return dwResult;
}

DWORD CWorldMgr::MoveFallingObject(CDynamic* pObj, int x, int y, DWORD dwFlags) {
  if (!pObj || pObj->GetBumpRect().IsAbsent()) return 0;
  int nx = x, ny = y, cx = x;
  DWORD dwResult = Sideways(this, pObj, x, y, &nx, dwFlags);
  // The wall result is kept because a landing may lead to a second sideways try.
  const bool bBlocked = (dwResult & MOVE_WALL) != 0;
  bool bLanded = false;
  // Elevators are tried before tiles, so a platform catches the object even where ground lies
  // below.
  if (dwFlags & MOVE_FLAG_ELEVATORS) bLanded = IsFallingObjectOnElevator(pObj, nx, y, &ny, dwFlags) != 0;
  if (!bLanded) bLanded = CheckDownwardsObjectGround(pObj, nx, y, &ny) != 0;
  if ((dwFlags & MOVE_FLAG_LADDERUP) && CanObjectClimbUp(pObj, nx, ny, &cx, dwFlags))
    StartClimbing(pObj, cx, &nx, dwFlags);
  // Here the walking state can only come from a landing during this step. Example: a falling
  // object pressed against a wall that lands retries the same target x with its feet on the floor,
  // where the wall may no longer reach.
  if (pObj->GetMoveState() == MOVESTATE_WALK && bBlocked) {
    // Landed after a blocked sideways move: try sideways again at the
    // landing height.
    dwResult &= ~DWORD(MOVE_WALL | MOVE_RIGHT | MOVE_LEFT);
    dwResult |= Sideways(this, pObj, x, ny, &nx, dwFlags);
  }
  pObj->SetX(nx);
  pObj->SetY(ny);
  return dwResult;
}

DWORD CWorldMgr::MoveClimbingObject(CDynamic* pObj, int x, int y, DWORD dwFlags) {
  if (!pObj || pObj->GetBumpRect().IsAbsent()) return 0;
  int ny = y, nx = x;
  DWORD dwResult = 0;
  // Vertical motion is settled first, and the sideways test then uses the new height.
  if (y > pObj->GetY())
    dwResult = MoveClimbingObjectDown(pObj, x, y, &ny, dwFlags);
  else
    dwResult = MoveClimbingObjectUp(pObj, x, y, &ny, dwFlags);
  dwResult |= Sideways(this, pObj, x, ny, &nx, dwFlags);
  pObj->SetX(nx);
  pObj->SetY(ny);
  return dwResult;
}

// Both checks use the present x, not the target. With no ground and no ladder next to the head or
// feet at the new height, the object drops off the ladder.
DWORD CWorldMgr::MoveClimbingObjectDown(CDynamic* pObj, int, int y, int* pNewY, DWORD) {
  *pNewY = y;
  const int X = pObj->GetX();
  if (!CheckDownwardsObjectGround(pObj, X, y, pNewY) && !CheckObjectClimb(pObj, X, *pNewY))
    pObj->SetMoveState(MOVESTATE_FALL);
  return 0;
}

// Climbing goes on while a ladder tile sits just above the head or just below the feet at the new
// height.
DWORD CWorldMgr::MoveClimbingObjectUp(CDynamic* pObj, int, int y, int* pNewY, DWORD) {
  const int X = pObj->GetX(), Y = pObj->GetY();
  const int nBottom = int(pObj->GetBumpRect().bottom);
  *pNewY = y;
  CheckUpwardsObjectHead(pObj, X, y, pNewY);
  if (CheckObjectClimb(pObj, X, *pNewY)) return 0;
  // Above the ladder: it steps off onto the ladder's top.
  int t = 0;
  // The ladder run is sought from the row under the present feet. Stepping off needs the target to
  // have risen above the standing spot; the feet then go on the row just above the ladder top.
  // Example: bottom=10 and ladder top t=50 give Y=39, and only targets of 38 or less qualify.
  if (FindLadderTop(X, Y + nBottom + 1, &t) && t - 1 >= *pNewY + nBottom + 1 && *pNewY < t) {
    pObj->SetMoveState(MOVESTATE_WALK);
    *pNewY = t - nBottom - 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Tests

DWORD CWorldMgr::MoveObjectRight(CDynamic* pObj, int x, int y, int* pNewX, DWORD) {
  // Tests the right edge's column at the target x against the rows of the bump rectangle at the
  // target y, sampled at the object's vertical resolution. Any solid row blocks the whole move and
  // keeps the present x.
  const CTrovRect& bump = pObj->GetBumpRect();
  const int nCol = x + int(bump.right);
  if (SampleUntil(y + int(bump.top), y + int(bump.bottom), pObj->GetMoveResY(),
                  [&](int row) { return GetTropAttribFromCoord(nCol, row) == TROP_SOLID; })) {
    *pNewX = pObj->GetX();
    return MOVE_WALL | MOVE_RIGHT;
  }
  *pNewX = x;
  return 0;
}

// The same test on the left edge's column.
DWORD CWorldMgr::MoveObjectLeft(CDynamic* pObj, int x, int y, int* pNewX, DWORD) {
  const CTrovRect& bump = pObj->GetBumpRect();
  const int nCol = x + int(bump.left);
  if (SampleUntil(y + int(bump.top), y + int(bump.bottom), pObj->GetMoveResY(),
                  [&](int row) { return GetTropAttribFromCoord(nCol, row) == TROP_SOLID; })) {
    *pNewX = pObj->GetX();
    return MOVE_WALL | MOVE_LEFT;
  }
  *pNewX = x;
  return 0;
}

// Scans downward (rows grow downward) from y to nLimit for the first non-solid row, the highest
// place the head can reach. Answers INT_MIN when every row up to the limit is solid.
int CWorldMgr::GetHeadBumpBottom(int x, int y, int nLimit) {
  // Rows above the plane read as its top row: the scan may start there.
  if (y < 0 && nLimit >= 0) y = 0;
  for (int r = y; r <= nLimit; r++)
    if (GetTropAttribFromCoord(x, r) != TROP_SOLID) return r;
  return INT_MIN;
}

void CWorldMgr::CheckUpwardsObjectHead(CDynamic* pObj, int x, int y, int* pNewY) {
  const CTrovRect& bump = pObj->GetBumpRect();
  const int nTop = int(bump.top);
  // The row just above where the head would be at the target.
  const int nRow = y + nTop - 1;
  *pNewY = y;
  int nCol = 0;
  // Samples columns across the width. nCol keeps the first column found solid, and only that
  // column is used to push the head back down.
  if (!SampleUntil(x + int(bump.left), x + int(bump.right), pObj->GetMoveResX(), [&](int c) {
        nCol = c;
        return GetTropAttribFromCoord(c, nRow) == TROP_SOLID;
      }))
    return;
  // The scan stops at the row just above the present head, so the head never ends below where it
  // started. Example: top=0, present Y=50, target 44, rows 42 to 44 solid in that column: nRow is
  // 43, the first open row is 45, so Y becomes 45 and the object starts falling.
  const int r = GetHeadBumpBottom(nCol, nRow, pObj->GetY() + nTop - 1);
  if (r == INT_MIN) return;
  pObj->SetMoveState(MOVESTATE_FALL);
  *pNewY = r - nTop;
}

// Tests the head row itself at the target, not the row above it. Any solid sample returns the
// present Y instead of the target y.
int CWorldMgr::CheckObjectHead(CDynamic* pObj, int x, int y) {
  if (!pObj || pObj->GetBumpRect().IsAbsent()) return y;
  const CTrovRect& bump = pObj->GetBumpRect();
  const int nRow = y + int(bump.top);
  const bool bSolid = SampleUntil(x + int(bump.left), x + int(bump.right), pObj->GetMoveResX(),
                                  [&](int c) { return GetTropAttribFromCoord(c, nRow) == TROP_SOLID; });
  return bSolid ? pObj->GetY() : y;
}

// A column supports the object when the row under the feet is solid or ground and the feet row is
// not, so feet sunk into ground do not count; when not climbing, a ladder top under the feet also
// supports. One supporting sample is enough; otherwise the state becomes falling.
void CWorldMgr::CheckObjectGround(CDynamic* pObj, int x, int y) {
  const CTrovRect& bump = pObj->GetBumpRect();
  const int nFeet = y + int(bump.bottom);
  const bool bClimbing = pObj->GetMoveState() == MOVESTATE_CLIMB;
  const bool bSupported = SampleUntil(x + int(bump.left), x + int(bump.right), pObj->GetMoveResX(), [&](int c) {
    const int nBelow = GetTropAttribFromCoord(c, nFeet + 1);
    if (SolidOrGround(nBelow) && !SolidOrGround(GetTropAttribFromCoord(c, nFeet))) return true;
    return !bClimbing && IsLadderTop(c, nFeet + 1);
  });
  if (!bSupported) pObj->SetMoveState(MOVESTATE_FALL);
}

// Scans upward from y to nLimit for the first row that is neither solid nor ground, and answers
// INT_MIN when no row is open.
int CWorldMgr::GetSupportGroundTop(int x, int y, int nLimit) {
  // Rows below the plane read as its bottom row: the scan may start there.
  const int nLast = m_pMainPlane ? m_pMainPlane->GetHeight() - 1 : 0;
  if (y > nLast && nLimit <= nLast) y = nLast;
  for (int r = y; r >= nLimit; r--)
    if (!SolidOrGround(GetTropAttribFromCoord(x, r))) return r;
  return INT_MIN;
}

// Answers 0 unless (x, y) is ladder; otherwise it walks up the contiguous ladder run and stores
// its highest row.
BOOL CWorldMgr::FindLadderTop(int x, int y, int* pTop) {
  if (GetTropAttribFromCoord(x, y) != TROP_LADDER) return 0;
  int t = y;
  // Rows above the plane read as the top row: stop at the plane's edge.
  while (t > 0 && GetTropAttribFromCoord(x, t - 1) == TROP_LADDER) t--;
  *pTop = t;
  return 1;
}

// f is the row just under the feet at the target. The marker flag is taken from the object's own x
// only.
BOOL CWorldMgr::CheckDownwardsObjectGround(CDynamic* pObj, int x, int y, int* pNewY) {
  const CTrovRect& bump = pObj->GetBumpRect();
  const int nBottom = int(bump.bottom);
  const int nPresentFeet = pObj->GetY() + nBottom;
  const int f = y + nBottom + 1;
  *pNewY = y;
  if (GetTropAttribFromCoord(x, f) == TROP_MARKER) pObj->SetFlag(DYN_GROUNDATTR4);
  const bool bClimbing = pObj->GetMoveState() == MOVESTATE_CLIMB;
  int nLanding = 0;
  // The first sampled column, left to right, that finds support fixes the landing. On solid or
  // ground the feet go to the first open row above it, never above the present feet row. Example:
  // present feet 100, f 108, ground at rows 105 to 108: the feet land on 104.
  const bool bLanded = SampleUntil(x + int(bump.left), x + int(bump.right), pObj->GetMoveResX(), [&](int c) {
    const int a = GetTropAttribFromCoord(c, f);
    if (SolidOrGround(a)) {
      const int r = GetSupportGroundTop(c, f, nPresentFeet);
      if (r == INT_MIN) return false;
      nLanding = r - nBottom;
      return true;
    }
    int t = 0;
    // A ladder catches only a non-climbing object whose feet were at least two rows above the
    // ladder top before the step, so it is landed on from above, not grabbed from inside. The feet
    // go on the row above the top.
    if (a == TROP_LADDER && !bClimbing && FindLadderTop(c, f, &t) && t - 1 >= nPresentFeet + 1) {
      nLanding = t - nBottom - 1;
      return true;
    }
    return false;
  });
  // With no support, the state and the target y are left unchanged.
  if (!bLanded) return 0;
  pObj->SetMoveState(MOVESTATE_WALK);
  *pNewY = nLanding;
  return 1;
}

// Tests only the center column: the row just above the head and the row just below the feet.
BOOL CWorldMgr::CheckObjectClimb(CDynamic* pObj, int x, int y) {
  if (!pObj || pObj->GetBumpRect().IsAbsent()) return 0;
  const CTrovRect& bump = pObj->GetBumpRect();
  return GetTropAttribFromCoord(x, y + int(bump.top) - 1) == TROP_LADDER ||
         GetTropAttribFromCoord(x, y + int(bump.bottom) + 1) == TROP_LADDER;
}

// Whether (x, row) is ladder; with flag 0x10 *pClimbX is the middle of the
// ladder tile (x for an empty tile).
static BOOL LadderAt(CWorldMgr* pWorld, int x, int row, int* pClimbX, DWORD dwFlags) {
  if (pWorld->GetTropAttribFromCoord(x, row) != TROP_LADDER) return 0;
  if (pClimbX && (dwFlags & MOVE_FLAG_LADDERMID)) {
    int l = 0, r = 0;
    *pClimbX = pWorld->GetTropLeftRightBorderFromCoord(x, row, &l, &r) ? (l + r) / 2 : x;
  }
  return 1;
}

BOOL CWorldMgr::CanObjectClimbUp(CDynamic* pObj, int x, int y, int* pClimbX, DWORD dwFlags) {
  if (!pObj || pObj->GetBumpRect().IsAbsent()) return 0;
  // The ladder must be just above the head at the target.
  return LadderAt(this, x, y + int(pObj->GetBumpRect().top) - 1, pClimbX, dwFlags);
}

BOOL CWorldMgr::CanObjectClimbDown(CDynamic* pObj, int x, int y, int* pClimbX, DWORD dwFlags) {
  if (!pObj || pObj->GetBumpRect().IsAbsent()) return 0;
  // Looks two rows below the feet, skipping the row directly under them.
  return LadderAt(this, x, y + int(pObj->GetBumpRect().bottom) + 2, pClimbX, dwFlags);
}

// ---------------------------------------------------------------------------
// Elevators: a dynamic object of hit type 128 whose platform is the top row
// of its hit rectangle.

// Whether the object's columns at x meet the platform's, and its top row.
static bool OverPlatform(CDynamic* pObj, CDynamic* pElevator, int x, int* pTop) {
  if (!pObj || !pElevator || pObj->GetBumpRect().IsAbsent() || pElevator->GetHitRect().IsAbsent()) return false;
  const CTrovRect& bump = pObj->GetBumpRect();
  const CTrovRect& hit = pElevator->GetHitRect();
  // The sums are done in 64 bits so that large offsets cannot overflow. Touching edges count as
  // overlapping, and *pTop is written only on overlap.
  const int64_t l = int64_t(pElevator->GetX()) + hit.left, r = int64_t(pElevator->GetX()) + hit.right;
  if (int64_t(x) + bump.right < l || int64_t(x) + bump.left > r) return false;
  *pTop = pElevator->GetY() + int(hit.top);
  return true;
}

BOOL CWorldMgr::IsObjectOnElevator(CDynamic* pObj, CDynamic* pElevator, int x, int y, DWORD dwFlags) {
  // Only objects of the elevator hit type count, and only when the flags enable elevators.
  if (!(dwFlags & MOVE_FLAG_ELEVATORS) || !pElevator || pElevator->GetHitType() != HITTYPE_ELEVATOR) return 0;
  int P = 0;
  if (!OverPlatform(pObj, pElevator, x, &P)) return 0;
  // Exact contact is needed: the feet must be one row above the platform top. Any gap or overlap
  // ends the ride.
  return y + int(pObj->GetBumpRect().bottom) == P - 1;
}

BOOL CWorldMgr::IsFallingObjectOnElevator(CDynamic* pObj, CDynamic* pElevator, int x, int y, int* pNewY) {
  int P = 0;
  if (!pNewY || !OverPlatform(pObj, pElevator, x, &P)) return 0;
  const int Y = pObj->GetY();
  // An object moving up is never caught.
  if (y < Y) return 0;
  const int nBottom = int(pObj->GetBumpRect().bottom);
  // Where the platform was before its last move, when it went up.
  const int nWas = pElevator->GetDeltaY() < 0 ? P - pElevator->GetDeltaY() : P;
  // An object whose present feet were already below that earlier top was under the platform and is
  // not caught.
  if (nWas < Y + nBottom) return 0;
  // With no vertical motion, exact contact is needed. When falling, reaching or passing the row
  // above the platform is enough, and the feet are put on that row.
  const bool bOn = y == Y ? P - 1 == y + nBottom : y + nBottom >= P - 1;
  if (!bOn) return 0;
  *pNewY = P - nBottom - 1;
  return 1;
}

BOOL CWorldMgr::IsFallingObjectOnElevator(CDynamic* pObj, int x, int y, int* pNewY, DWORD dwFlags) {
  if (!(dwFlags & MOVE_FLAG_ELEVATORS) || !pObj || !m_pTrov || !m_pTrov->GetDynamicMgr()) return 0;
  CObList& list = m_pTrov->GetDynamicMgr()->GetDynamics();
  POSITION pos = list.GetHeadPosition();
  while (pos) {
    CDynamic* pElevator = static_cast<CDynamic*>(list.GetNext(pos));
    // The object is skipped as its own elevator. The first elevator in list order that catches it
    // wins.
    if (pElevator == pObj || pElevator->GetHitType() != HITTYPE_ELEVATOR) continue;
    if (!IsFallingObjectOnElevator(pObj, pElevator, x, y, pNewY)) continue;
    pObj->SetMoveState(MOVESTATE_WALK);
    pObj->SetElevator(pElevator);
    pObj->SetFlag(DYN_ONELEVATOR);
    return 1;
  }
  return 0;
}
