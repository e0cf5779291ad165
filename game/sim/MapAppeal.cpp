// The town map's appeal, rent, worth and earnings: what each building
// spreads to its neighbours, which plots touch, the appeal of every building
// and of the town, the player's rent and net worth, and the flights of the
// player's plots into the earnings counter at the end of a level.
#include <cstdlib>

#include "game/app/GameGlobals.h"
#include "game/sim/HouseData.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapLinks.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"

namespace {

bool IsPlayer(const CMapPlot& p) { return p.GetOwner() == PLAYER_OWNER_ID; }

}  // namespace

// The spread of a model onto its neighbours. Listed work and industry models lower it by 5 to 20,
// the four park models raise it by 5 to 20, and any model not listed spreads 0.
int CMapMgr::GetAppealForModel(int nModel) {
  switch (nModel) {
    case HOUSE_MODEL_BANK:
    case HOUSE_MODEL_WORKSHOP:
    case HOUSE_MODEL_RECYCLING:
      return -5;
    case HOUSE_MODEL_SAWMILL:
    case HOUSE_MODEL_GARDEN:
      return -10;
    case HOUSE_MODEL_BUSINESS:
      return -15;
    case HOUSE_MODEL_REFINERY:
      return -20;
    case HOUSE_MODEL_KIDPARK:
      return 5;
    case HOUSE_MODEL_PICNICPARK:
      return 10;
    case HOUSE_MODEL_ZENPARK:
      return 15;
    case HOUSE_MODEL_FORMALPARK:
      return 20;
    default:
      return 0;
  }
}

// A dirty park, or one being cleaned, spreads the opposite of its model's value, so a formal park
// gives -20 instead of +20. A plot wanting help, or being assigned, gives -5 whatever its model. A
// null plot gives 0.
int CMapMgr::GetAppealForPlot(const CMapPlot* pPlot) {
  if (!pPlot) return 0;
  switch (pPlot->GetState()) {
    case PLOTSTATE_PARKDIRTY:
    case PLOTSTATE_CLEANING:
      return -GetAppealForModel(pPlot->GetHouseModel());
    case PLOTSTATE_HELPWANTED:
    case PLOTSTATE_ASSIGNING:
      return -5;
    default:
      return GetAppealForModel(pPlot->GetHouseModel());
  }
}

// Only y is shifted, by MAP_APPEAL_CENTER_DY. The call fails only for a null plot, so the caller's
// x and y are left as they were in that case.
bool CMapMgr::GetPlotAdjustedCenterCoord(const CMapPlot* pPlot, int& x, int& y) {
  if (!pPlot) return false;
  x = pPlot->GetMapX();
  y = pPlot->GetMapY() + MAP_APPEAL_CENTER_DY;
  return true;
}

// Fills pOut with every other used plot whose shifted centre lies no more than MAP_TOUCH_MAX_DY
// away vertically and within nRadius by straight-line distance. At most MAP_MAX_PLOTS - 1 plots
// are written, and the count is returned; a null plot or array gives 0.
int CMapMgr::FillArrayWithTouchingPlots(const CMapPlot* pPlot, CMapPlot** pOut, int nRadius) {
  int x = 0, y = 0;
  if (!pOut || !GetPlotAdjustedCenterCoord(pPlot, x, y)) return 0;
  int n = 0;
  for (int i = 0; i < m_nNumPlots && n < MAP_MAX_PLOTS - 1; i++) {
    CMapPlot& other = m_aryPlots[i];
    int ox = 0, oy = 0;
    if (&other == pPlot || !GetPlotAdjustedCenterCoord(&other, ox, oy)) continue;
    // The squares are taken in long long so large gaps cannot overflow. For example, dx 30 and dy
    // 40 against radius 50 gives 900 + 1600 = 2500 <= 2500, which touches if dy is also within
    // MAP_TOUCH_MAX_DY.
    const long long dx = std::abs(ox - x), dy = std::abs(oy - y);
    if (dy <= MAP_TOUCH_MAX_DY && dx * dx + dy * dy <= (long long)nRadius * nRadius) pOut[n++] = &other;
  }
  return n;
}

int CMapMgr::CalculateNeighborhoodAppeal() {
  int nTotal = 0;
  // Sized to match the cap in FillArrayWithTouchingPlots: a plot can touch at most all of the
  // others.
  CMapPlot* aryTouching[MAP_MAX_PLOTS - 1];
  for (int i = 0; i < m_nNumPlots; i++) {
    CMapPlot& p = m_aryPlots[i];
    CHouse* pHouse = p.GetHouse();
    // A house whose demolition has started has no appeal and adds nothing to the town's total.
    if (p.GetJobType() == JOBTYPE_DEMOLISH && p.IsJobStarted()) {
      pHouse->SetAppeal(0);
      continue;
    }
    const int nType = p.GetHouseType();
    // Buildings, shops and parks take their own spread value as their appeal and do not gather
    // from their neighbours.
    if (nType == HOUSE_TYPE_BUILDING || nType == HOUSE_TYPE_SHOP || nType == HOUSE_TYPE_PARK) {
      const int a = GetAppealForPlot(&p);
      pHouse->SetAppeal(a);
      nTotal += a;
      continue;
    }
    // Houses and lots get 5 for landscaping and 5 for paint, plus the spread of every touching
    // plot. For example, a painted house touching a formal park (+20) and a refinery (-20) ends at
    // 5 + 20 - 20 = 5.
    int a = (pHouse->IsLandscaped() ? 5 : 0) + (pHouse->IsPainted() ? 5 : 0);
    const int n = FillArrayWithTouchingPlots(&p, aryTouching, PLOT_TOUCH_RADIUS);
    for (int k = 0; k < n; k++) a += GetAppealForPlot(aryTouching[k]);
    // A lot's sum is kept as its lot appeal and is left out of the town's total.
    if (nType == HOUSE_TYPE_LOT) {
      pHouse->SetLotAppeal(a);
    } else {
      pHouse->SetAppeal(a);
      nTotal += a;
    }
  }
  return nTotal;
}

// Counts park-and-house pairs rather than houses, so a player house touching two kid parks adds 2.
int CMapMgr::GetNumParksTouchingPlayerOwnedHouses() {
  int nTotal = 0;
  CMapPlot* aryTouching[MAP_MAX_PLOTS - 1];
  for (int i = 0; i < m_nNumPlots; i++) {
    if (m_aryPlots[i].GetHouseModel() != HOUSE_MODEL_KIDPARK) continue;
    const int n = FillArrayWithTouchingPlots(&m_aryPlots[i], aryTouching, PLOT_TOUCH_RADIUS);
    for (int k = 0; k < n; k++)
      if (IsPlayer(*aryTouching[k]) && aryTouching[k]->GetHouseType() == HOUSE_TYPE_HOUSE) nTotal++;
  }
  return nTotal;
}

int CMapMgr::GetCollectableRentForPlayer(const CPlayer* pPlayer) {
  if (!pPlayer) return 0;
  int nRent = 0;
  for (int i = 0; i < m_nNumPlots; i++) {
    const CMapPlot& p = m_aryPlots[i];
    const int nState = p.GetState();
    // Only player houses in the normal or mail state pay rent. A house in any other state adds
    // nothing here.
    if (IsPlayer(p) && p.GetHouseType() == HOUSE_TYPE_HOUSE && (nState == PLOTSTATE_NORMAL || nState == PLOTSTATE_MAIL))
      nRent += p.GetHouse()->GetRent(0);
  }
  return nRent;
}

int CMapMgr::GetPotentialRentForPlayer(const CPlayer* pPlayer) {
  if (!pPlayer) return 0;
  int nRent = 0;
  for (int i = 0; i < m_nNumPlots; i++)
    if (IsPlayer(m_aryPlots[i])) nRent += m_aryPlots[i].GetPotentialRent();
  return nRent;
}

int CMapMgr::DoRentCollectionAnis(const CPlayer* pPlayer) {
  if (!pPlayer) return 0;
  int n = 0;
  for (int i = 0; i < m_nNumPlots; i++) {
    CMapPlot& p = m_aryPlots[i];
    // Counts only the flights the play screen started. With no play screen installed, the result
    // is 0.
    if (IsPlayer(p) && p.GetHouseType() == HOUSE_TYPE_HOUSE && p.GetState() == PLOTSTATE_NORMAL &&
        MapLinks()->DoCollectRentAni(&p))
      n++;
  }
  return n;
}

int CMapMgr::CalculatePotentialPlayerNetWorth() {
  // Money plus the value of player houses in the normal or mail state.
  int nWorth = g_Player.GetMoney();
  for (int i = 0; i < m_nNumPlots; i++) {
    const CMapPlot& p = m_aryPlots[i];
    const int nState = p.GetState();
    if (IsPlayer(p) && p.GetHouseType() == HOUSE_TYPE_HOUSE && (nState == PLOTSTATE_NORMAL || nState == PLOTSTATE_MAIL))
      nWorth += p.GetValue();
  }
  return nWorth;
}

int CMapMgr::CalculateCollectablePlayerNetWorth() {
  // Money plus the value of every player house, whatever its state.
  int nWorth = g_Player.GetMoney();
  for (int i = 0; i < m_nNumPlots; i++)
    if (IsPlayer(m_aryPlots[i]) && m_aryPlots[i].GetHouseType() == HOUSE_TYPE_HOUSE) nWorth += m_aryPlots[i].GetValue();
  return nWorth;
}

int CMapMgr::DoAddEarningsSequence() {
  const int nLevel = g_LevelMgr.GetLevel();
  // No earnings flights while g_nPlayMode is nonzero, or on levels 1 to 3.
  if (g_nPlayMode != 0 || nLevel <= 3) return 0;
  int nOwned = 0;
  for (int i = 0; i < m_nNumPlots; i++)
    if (IsPlayer(m_aryPlots[i])) nOwned++;
  // The first flight shows 3000 ms from now through level 6, 2000 ms through level 10, and 1500 ms
  // after that. Take-off waits another second plus 500 ms per owned plot. For example, level 8
  // with 4 owned plots gives show at now+2000 and take-off at now+5000.
  DWORD dwShow = g_dwGameTime + (nLevel <= 6 ? 3000 : nLevel <= 10 ? 2000 : 1500);
  DWORD dwTakeOff = dwShow + 1000 + 500 * (DWORD)nOwned;
  int nFlights = 0;
  for (int i = 0; i < m_nNumPlots; i++) {
    if (!IsPlayer(m_aryPlots[i]) || !MapLinks()->DoEarningsAni(&m_aryPlots[i], dwShow, dwTakeOff)) continue;
    nFlights++;
    // Each accepted flight staggers the next one: it shows 500 ms later but takes off only 325 ms
    // later. The second flight in the example shows at now+2500 and leaves at now+5325.
    dwShow += 500;
    dwTakeOff += 325;
  }
  // The mayor's remark starts even when no flight was started.
  MapLinks()->MayorStartTalking("EarningsAdd");
  return nFlights;
}
