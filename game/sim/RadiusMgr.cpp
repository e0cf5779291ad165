/*
 * Keeps the appeal radius: a centre plot, the kind of radius, the neighbouring plots it reaches,
 * and one pulsing circle sprite drawn at the centre. Update follows the selected plot. It drops a
 * selected radius when the selection moves or the centre's appeal falls to 0, and it activates a
 * new one for a selected plot with appeal. A placing radius takes its appeal from m_nHoverModel.
 * Save and Load write the state as plot indices in a record of fixed words, and RadiusCircleLogic
 * reads g_RadiusMgr each frame to show, hide, place and colour the circle.
 */
#include "game/sim/RadiusMgr.h"

#include "engine/core/DynamicMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Logics.h"
#include "game/app/SpriteUtils.h"
#include "game/sim/HouseData.h"
#include "game/sim/MapMgr.h"
#include "game/sim/SimClock.h"
#include "game/sim/SimRecord.h"
#include "game/sim/SpriteSteps.h"

CRadiusMgr g_RadiusMgr;

namespace {

// The centre is never in its own list, so the list holds at most every other plot.
const int kMaxTouched = MAP_MAX_PLOTS - 1;

// The record's fixed words ahead of the touched plots' indices.
struct RadiusHead {
  // Five words in save order; each touched plot's index follows as one word.
  int32_t nType = 0, nHover = 0, nHasCenter = 0, nCenter = 0, nTouched = 0;
};

const BYTE* ReadHead(const BYTE* p, RadiusHead& h) {
  p = SimRecord_GetInt(p, h.nType);
  p = SimRecord_GetInt(p, h.nHover);
  p = SimRecord_GetInt(p, h.nHasCenter);
  p = SimRecord_GetInt(p, h.nCenter);
  return SimRecord_GetInt(p, h.nTouched);
}

}  // namespace

// Resets the state without touching sprites; Term pairs it with RemoveSprites.
void CRadiusMgr::Clear() {
  m_nType = RADIUS_OFF;
  m_pCenter = nullptr;
  for (CMapPlot*& p : m_aryTouched) p = nullptr;
  m_nTouched = 0;
  m_nHoverModel = 0;
}

// Term comes first, so a repeated Init removes the old circle before adding one.
bool CRadiusMgr::Init() {
  Term();
  return AddSprites();
}

void CRadiusMgr::Term() {
  RemoveSprites();
  Clear();
}

bool CRadiusMgr::AddSprites() {
  if (!g_Trov.IsValid()) return false;
  // Fails with no valid trov. The circle starts at -100,-100 and places itself once a radius is
  // active.
  return g_Trov.GetDynamicMgr()->AddSprite(RADIUS_SPRITE_ID, -100, -100, 5, "RadiusCircleLogic", 0) != nullptr;
}

void CRadiusMgr::RemoveSprites() { Utils_RemoveSpriteID(RADIUS_SPRITE_ID, false); }

bool CRadiusMgr::ActivateCenterPlot(CMapPlot* pPlot, int nType) {
  if (!pPlot) return false;
  // The same centre and type answers true without refilling the touched list.
  if (pPlot == m_pCenter && nType == m_nType) return true;
  // A selected radius needs a house type above HOUSE_TYPE_HOUSE and appeal other than 0. Otherwise
  // false is answered and the current radius stays as it was.
  if (nType == RADIUS_SELECTED &&
      (pPlot->GetHouseType() <= HOUSE_TYPE_HOUSE || pPlot->GetHouse()->GetAppeal() == 0))
    return false;
  Deactivate();
  m_pCenter = pPlot;
  m_nType = nType;
  m_nTouched = g_MapMgr.FillArrayWithTouchingPlots(pPlot, m_aryTouched, RADIUS_REACH);
  // The clamp to 0..kMaxTouched keeps IsTouchedPlot and Save within the array.
  if (m_nTouched < 0) m_nTouched = 0;
  if (m_nTouched > kMaxTouched) m_nTouched = kMaxTouched;
  return true;
}

// The array entries stay in place; m_nTouched of 0 is what empties the list.
void CRadiusMgr::Deactivate() {
  if (!m_pCenter) return;
  m_pCenter = nullptr;
  m_nTouched = 0;
  m_nType = RADIUS_OFF;
  m_nHoverModel = 0;
}

int CRadiusMgr::GetCenterPlotAppeal() const {
  if (m_nType == RADIUS_PLACING) return CMapMgr::GetAppealForModel(m_nHoverModel);
  return m_pCenter ? m_pCenter->GetHouse()->GetAppeal() : 0;
}

// Answers 1 for positive appeal, 2 for negative and 0 for none, and the circle uses it as its
// frame; appeal of -3 gives 2.
int CRadiusMgr::GetAppealType() const {
  const int n = GetCenterPlotAppeal();
  return n > 0 ? 1 : n < 0 ? 2 : 0;
}

bool CRadiusMgr::IsTouchedPlot(const CMapPlot* pPlot) const {
  if (!m_pCenter || !pPlot) return false;
  for (int i = 0; i < m_nTouched; i++)
    if (m_aryTouched[i] == pPlot) return true;
  return false;
}

// Only a selected radius is dropped here. After dropping, the same call may activate the newly
// selected plot.
void CRadiusMgr::Update() {
  if (m_pCenter && m_nType == RADIUS_SELECTED &&
      (m_pCenter != g_MapMgr.GetSelectedPlot() || m_pCenter->GetHouse()->GetAppeal() == 0))
    Deactivate();
  if (m_pCenter) return;
  if (CMapPlot* pSelected = g_MapMgr.GetSelectedPlot()) ActivateCenterPlot(pSelected, RADIUS_SELECTED);
}

BYTE* CRadiusMgr::Save(BYTE* p) const {
  if (!p) return nullptr;
  p = SimRecord_PutInt(p, m_nType);
  p = SimRecord_PutInt(p, m_nHoverModel);
  p = SimRecord_PutInt(p, m_pCenter ? 1 : 0);
  p = SimRecord_PutInt(p, m_pCenter ? g_MapMgr.GetIndexForPlot(m_pCenter) : 0);
  p = SimRecord_PutInt(p, m_nTouched);
  for (int i = 0; i < m_nTouched; i++)
    p = SimRecord_PutInt(p, m_aryTouched[i] ? g_MapMgr.GetIndexForPlot(m_aryTouched[i]) : -1);
  return p;
}

const BYTE* CRadiusMgr::Load(const BYTE* p) {
  if (!p) return nullptr;
  // Term runs first, so a count out of range returns null with the manager cleared and its circle
  // removed. On success the circle is added back at the end.
  Term();
  RadiusHead h;
  p = ReadHead(p, h);
  const int32_t nTouched = h.nTouched;
  // A plot touches at most the other 23 of the map.
  if (nTouched < 0 || nTouched > kMaxTouched) {
    Utils_LogTrace("Radius record: %i touched plots cannot be\n", int(nTouched));
    return nullptr;
  }
  m_nType = h.nType;
  m_nHoverModel = h.nHover;
  m_pCenter = h.nHasCenter ? g_MapMgr.GetPlotAtIndex(h.nCenter) : nullptr;
  m_nTouched = nTouched;
  for (int i = 0; i < nTouched; i++) {
    int32_t nIndex = -1;
    p = SimRecord_GetInt(p, nIndex);
    m_aryTouched[i] = g_MapMgr.GetPlotAtIndex(nIndex);
  }
  AddSprites();
  return p;
}

// Checks that the fixed head fits, then that the whole record for its count fits, before calling
// the unbounded Load. Nothing changes when either check fails.
const BYTE* CRadiusMgr::Load(const BYTE* pIn, const BYTE* pEnd) {
  if (!pIn || !pEnd || pEnd - pIn < GetRecordSize(0)) return nullptr;
  RadiusHead h;
  ReadHead(pIn, h);
  if (h.nTouched < 0 || h.nTouched > kMaxTouched || pEnd - pIn < GetRecordSize(h.nTouched)) return nullptr;
  return Load(pIn);
}

// ---------------------------------------------------------------------------
// The circle

namespace {

// Phases 1 and 3 start a 500 ms step. Phase 2 ramps alpha 0 to 100, phase 4 ramps it 100 to 0, and
// then the cycle goes back to 1.
enum { V_PULSE_PHASE, V_PULSE_START, V_PULSE_END };
const DWORD kPulse = 500;

}  // namespace

// State 5 waits hidden for an active radius, and 15 shows the circle. Leaving the play sub-state
// or losing the radius hides the circle and returns to 5, so the pulse restarts from phase 1.
int RadiusCircleLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  if (!pLogic) return 0;
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == 0) {
    pSprite->SetImage("GAME_RADIUS_CIRCLE");
    pSprite->SetClipRect(kPlayClip);
    pSprite->SetDrawFlag(VISUAL_HIDDEN);
    pLogic->SetState(5);
  }
  if (pLogic->GetState() == 5) {
    pSprite->SetDrawFlag(VISUAL_HIDDEN);
    if (!g_RadiusMgr.IsActivated()) return 1;
    v[V_PULSE_PHASE] = 1;
    pLogic->SetState(15);
  }
  if (Sim_GetPlaySubState() != SIM_SUBSTATE_PLAY || !g_RadiusMgr.IsActivated()) {
    pSprite->SetDrawFlag(VISUAL_HIDDEN);
    pLogic->SetState(5);
    return 1;
  }
  const DWORD now = g_dwGameTime;
  if (v[V_PULSE_PHASE] == 1 || v[V_PULSE_PHASE] == 3) {
    v[V_PULSE_START] = now;
    v[V_PULSE_END] = now + kPulse;
    v[V_PULSE_PHASE]++;
  }
  const bool bUp = v[V_PULSE_PHASE] == 2;
  const int nAlpha =
      Utils_ScaleToRange(int(v[V_PULSE_START]), int(v[V_PULSE_END]), bUp ? 0 : 100, bUp ? 100 : 0, int(now));
  // Example: phase 2 started at 1000 ends at 1500. At 1500 alpha is 100 and the phase becomes 3,
  // which starts the fade on the next frame.
  if (now >= v[V_PULSE_END]) v[V_PULSE_PHASE] = v[V_PULSE_PHASE] == 4 ? 1 : v[V_PULSE_PHASE] + 1;
  pSprite->SetDrawFlag(VISUAL_ALPHA);
  pSprite->SetAlphaValue(BYTE(nAlpha));
  CMapPlot* pCenter = g_RadiusMgr.GetCenterPlot();
  pSprite->SetX(pCenter->GetMapX());
  // An empty plot (model 0) moves the circle a further RADIUS_EMPTY_PLOT_DY.
  pSprite->SetY(pCenter->GetMapY() + MAP_APPEAL_CENTER_DY + (pCenter->GetHouseModel() == 0 ? RADIUS_EMPTY_PLOT_DY : 0));
  pSprite->SetImage(g_RadiusMgr.GetAppealType());
  pSprite->ClearDrawFlag(VISUAL_HIDDEN);
  return 1;
}

void RadiusMgr_Install() { Logics_SetFunction("RadiusCircleLogic", RadiusCircleLogic); }
