/*
 * Each constructed object takes the next brand from the static counter and allocates a main logic
 * that it owns. Init resets position, movement, damage and hit state, binds that logic to the
 * template's function and flags, and links the object's thing at the start point. The hit, attack
 * and bump logics are created on demand by SetSecondaryLogic. DoHit, DoAttack and DoBump record
 * the other object before running the matching logic. Term deletes all four logics, and Init
 * deletes the three secondary ones.
 */
#include "engine/core/Dynamic.h"

#include "engine/core/LogicMgr.h"
#include "engine/core/Trov.h"

// The constructor post-increments this counter: the first object gets brand 1 and the counter
// moves to 2. SetStaticBrand can set where numbering continues.
DWORD CDynamic::s_dwBrand = 1;

// The main logic is allocated here with a zero flag word; Init only initialises it, so an object
// whose Init fails still owns it until Term.
CDynamic::CDynamic(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CVisual(pTrov, dwID, dwFlags),
      m_nZ(0),
      m_pos(nullptr),
      m_pLogic(new CLogic(pTrov, dwID, 0)),
      m_pHitLogic(nullptr),
      m_pHitBy(nullptr),
      m_pAttackLogic(nullptr),
      m_pAttacked(nullptr),
      m_pBumpLogic(nullptr),
      m_pBumped(nullptr),
      m_pElevator(nullptr),
      m_dwMoveWord0(0),
      m_dwMoveState(0),
      m_dwHitType(0),
      m_dwHitTypeFlags(0),
      m_dwAttackTypeFlags(0),
      m_dwBumpTypeFlags(0),
      m_nMoveResX(10),
      m_nMoveResY(10),
      m_dwMoveWord1(0),
      m_nStartX(0),
      m_nStartY(0),
      m_nStartZ(0),
      m_dwMoveWord2(0),
      m_aMoveWords3{0, 0, 0},
      m_nDamage(0),
      m_dwMoveWord4(0),
      m_nHitPoints(0),
      m_aMoveWords5{0, 0},
      m_nSpeedX(0),
      m_nSpeedY(0),
      m_aMoveWords6{0, 0, 0},
      m_nDeltaY(0),
      m_dwMoveWord7(0),
      m_dwMoveWord8(0),
      m_dwElevatorBrand(0),
      m_dwBrand(s_dwBrand++) {
  m_BumpRect.SetAbsent();
  m_HitRect.SetAbsent();
  m_AttackRect.SetAbsent();
}

// Term can run twice, for example from CDot's destructor and then from this one; nulling each
// pointer after deleting it makes the second run delete only nulls.
CDynamic::~CDynamic() { CDynamic::Term(); }

// After Term the main logic is gone, so the object is invalid even if the visual part still
// reports valid.
BOOL CDynamic::IsValid() { return m_pLogic != nullptr && CVisual::IsValid(); }

void CDynamic::Term() {
  delete m_pLogic;
  m_pLogic = nullptr;
  delete m_pHitLogic;
  m_pHitLogic = nullptr;
  delete m_pAttackLogic;
  m_pAttackLogic = nullptr;
  delete m_pBumpLogic;
  m_pBumpLogic = nullptr;
  m_PrevLocation.Term();
  CVisual::Term();
}

// The position and counters are reset before the template is checked, so a failed Init still
// leaves them reset. The secondary logics, rectangles and group flags are only touched once the
// main logic has initialised.
BOOL CDynamic::Init(int x, int y, int z, CLogic* pTemplate) {
  CVisual::Init(x, y);
  m_nX = x;
  m_nY = y;
  m_nZ = z;
  m_nStartX = x;
  m_nStartY = y;
  m_nStartZ = z;
  m_nMoveResX = 10;
  m_nMoveResY = 10;
  m_nDamage = 0;
  m_nHitPoints = 0;
  m_nSpeedX = m_nSpeedY = 0;
  m_dwMoveWord0 = 0;
  m_aMoveWords3[0] = m_aMoveWords3[1] = m_aMoveWords3[2] = 0;
  m_dwMoveWord4 = 0;
  m_aMoveWords5[0] = m_aMoveWords5[1] = 0;
  m_dwMoveWord8 = 0;
  m_PrevLocation.Init();
  if (!m_pLogic || !pTemplate || !m_pLogic->Init(pTemplate->GetFunction(), pTemplate->GetFlags())) return 0;
  // A reused object starts with no hit, attack or bump logic until SetHitLogic, SetAttackLogic or
  // SetBumpLogic sets one again.
  delete m_pHitLogic;
  m_pHitLogic = nullptr;
  delete m_pAttackLogic;
  m_pAttackLogic = nullptr;
  delete m_pBumpLogic;
  m_pBumpLogic = nullptr;
  m_pHitBy = m_pAttacked = m_pBumped = nullptr;
  m_dwHitType = 0;
  m_dwHitTypeFlags = 0;
  m_dwAttackTypeFlags = 0;
  m_dwBumpTypeFlags = 0;
  m_BumpRect.SetAbsent();
  m_HitRect.SetAbsent();
  m_AttackRect.SetAbsent();
  m_Thing.Link(this, x, y);
  // GROUP1 wins when the template has both flags. Bits are only set here, never cleared, so a
  // reinit with a template lacking both keeps an earlier group bit.
  if (pTemplate->IsFlagSet(LOGIC_FLAG_GROUP1))
    SetFlag(DYN_GROUP1);
  else if (pTemplate->IsFlagSet(LOGIC_FLAG_GROUP2))
    SetFlag(DYN_GROUP2);
  return 1;
}

// An unchanged z sets no flag, so the object is not queued for a resort.
void CDynamic::SetZ(int z) {
  if (z == m_nZ) return;
  m_nZ = z;
  SetFlag(DYN_RESORT);
}

int CDynamic::UpdateLogic() {
  if (!m_pLogic) return 0;
  return m_pLogic->Call(this);
}

// Example: the logic is in state 3 and this is called with 7. If the call leaves 7, state 3 is
// restored; if the logic moves to 9, 9 stays. The result of Call is not returned.
int CDynamic::CallLogicState(DWORD dwState) {
  if (!m_pLogic) return 0;
  CLogic* pLogic = m_pLogic;
  const DWORD dwOld = pLogic->GetState();
  pLogic->SetState(dwState);
  pLogic->Call(this);
  if (pLogic->GetState() == dwState) pLogic->SetState(dwOld);
  return 1;
}

CLogic* CDynamic::LookupTemplate(const char* pName) const {
  if (!m_pTrov || !m_pTrov->GetLogicMgr()) return nullptr;
  return m_pTrov->GetLogicMgr()->GetLogic(pName);
}

// An existing slot is reused after Term, otherwise a logic owned by this object is allocated. The
// template's flags are not copied. A null template, including a failed name lookup, returns 0 and
// leaves the slot as it was.
BOOL CDynamic::SetSecondaryLogic(CLogic*& pSlot, CLogic* pTemplate) {
  if (!pTemplate) return 0;
  if (pSlot)
    pSlot->Term();
  else
    pSlot = new CLogic(m_pTrov, m_dwID, 0);
  return pSlot->Init(pTemplate->GetFunction(), 0);
}

BOOL CDynamic::SetHitLogic(CLogic* pTemplate) { return SetSecondaryLogic(m_pHitLogic, pTemplate); }
BOOL CDynamic::SetHitLogic(const char* pName) { return SetSecondaryLogic(m_pHitLogic, LookupTemplate(pName)); }
BOOL CDynamic::SetAttackLogic(CLogic* pTemplate) { return SetSecondaryLogic(m_pAttackLogic, pTemplate); }
BOOL CDynamic::SetAttackLogic(const char* pName) {
  return SetSecondaryLogic(m_pAttackLogic, LookupTemplate(pName));
}
BOOL CDynamic::SetBumpLogic(CLogic* pTemplate) { return SetSecondaryLogic(m_pBumpLogic, pTemplate); }
BOOL CDynamic::SetBumpLogic(const char* pName) { return SetSecondaryLogic(m_pBumpLogic, LookupTemplate(pName)); }

// With DYN_HITPOINTS, 10 points hit for damage 4 returns 6; 3 points hit for 4 leave -1, set the
// logic to the dead state and return 0. A null attacker subtracts nothing but still checks for
// zero. The hit logic never runs in this mode.
int CDynamic::DoHit(CDynamic* pAttacker) {
  if (IsFlagSet(DYN_HITPOINTS)) {
    if (pAttacker) m_nHitPoints -= pAttacker->GetDamage();
    if (m_nHitPoints <= 0) {
      if (m_pLogic) m_pLogic->SetState(LOGIC_STATE_DEAD);
      return 0;
    }
    return m_nHitPoints;
  }
  if (!m_pHitLogic) return 0;
  // The attacker is stored first so that the hit logic can read it through GetHitBy.
  m_pHitBy = pAttacker;
  return m_pHitLogic->Call(this);
}

int CDynamic::DoAttack(CDynamic* pTarget) {
  if (!m_pAttackLogic) return 0;
  m_pAttacked = pTarget;
  return m_pAttackLogic->Call(this);
}

int CDynamic::DoBump(CDynamic* pOther) {
  // Without a bump logic this returns 1, where DoHit and DoAttack return 0.
  if (!m_pBumpLogic) return 1;
  m_pBumped = pOther;
  return m_pBumpLogic->Call(this);
}

// Example: the rectangle (-4, -8, 4, 0) at position (100, 50) becomes (96, 42, 104, 50).
void CDynamic::PositionRect(const CTrovRect& rect, CTrovRect& out) const {
  out.Set(rect.left + m_nX, rect.top + m_nY, rect.right + m_nX, rect.bottom + m_nY);
}
