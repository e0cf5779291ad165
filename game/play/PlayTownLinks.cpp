/*
 * Forwards the town simulation's upward calls to the play screen: each of the three link objects
 * implements one interface and passes its calls on to a part in g_PlayParts, the map manager, the
 * PlotEffects functions or g_TopBar. Every forward that goes through a part pointer checks it
 * first, so a call made while that part is absent does nothing, and a query answers 0 or false.
 * The objects hold no state of their own; plot animations pass the plot straight through, and
 * construction and first-upgrade events add a delayed mayor line when PlotEffects supplies a topic
 * for it.
 */
#include "game/play/PlayTownLinks.h"

#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/play/TopBar.h"
#include "game/sim/MapMgr.h"
#include "game/sim/PlotEffects.h"

// One global object per interface; none holds data, so callers share them freely and no two can
// disagree.
CPlayTownLinks g_PlayTownLinks;
CPlayPlotLinks g_PlayPlotLinks;
CPlayMapLinks g_PlayMapLinks;

// Answers 0 when the play screen has no bar part, so a caller cannot tell that case from a bar
// whose menu type is 0.
int CPlayTownLinks::GetBarMenuType() {
  CBarPart* pBar = g_PlayParts.pBar;
  return pBar ? pBar->GetMenuType() : 0;
}

void CPlayTownLinks::OnBarDataChange() {
  if (CBarPart* pBar = g_PlayParts.pBar) pBar->OnDataChange();
}

void CPlayTownLinks::DoTabArrivalSplash(int nTab) {
  if (CBarPart* pBar = g_PlayParts.pBar) pBar->DoTabArrivalSplash(nTab);
}

void CPlayTownLinks::SetEventMinTimers(DWORD dwMillis) {
  if (CEventPart* pEvents = g_PlayParts.pEvents) pEvents->SetMinTimers(dwMillis);
}

// With no tips part present the tutorial counts as inactive.
bool CPlayTownLinks::IsTutorialActive() {
  CTipPart* pTips = g_PlayParts.pTips;
  return pTips && pTips->IsTutorialActive();
}

// Overwrites the shared g_nAppeal with a fresh value from the map manager on each call rather than
// adjusting the old one.
void CPlayPlotLinks::RecalculateTownAppeal() { g_nAppeal = g_MapMgr.CalculateNeighborhoodAppeal(); }

bool CPlayPlotLinks::AreAllGoalsMetExceptRent() {
  CGoalPart* pGoals = g_PlayParts.pGoals;
  return pGoals && pGoals->AreAllGoalsMetExceptRent();
}

bool CPlayPlotLinks::HaveLightning() { return g_bHaveLightning; }

// These forwards use the PlayBar, PlayTopBar and PlayMayor accessors; each accessor may return
// null, and the call is then dropped.
void CPlayMapLinks::SetBarMenu(int nType, bool bDeferred) {
  if (CBarPart* pBar = PlayBar()) pBar->SetMenu(nType, bDeferred);
}

// True only when a bar existed and was drawn, so the caller learns whether anything was drawn at
// all.
bool CPlayMapLinks::DrawBar() {
  CBarPart* pBar = PlayBar();
  if (!pBar) return false;
  pBar->Draw();
  return true;
}

void CPlayMapLinks::DrawTopBar() {
  if (CTopBarPart* pTopBar = PlayTopBar()) pTopBar->Draw();
}

void CPlayMapLinks::SetTopBarDirty() {
  if (CTopBarPart* pTopBar = PlayTopBar()) pTopBar->SetDirty();
}

// The talk starts with no delay; false either when there is no mayor part or when StartTalking
// does not start the topic.
bool CPlayMapLinks::MayorStartTalking(const char* sTopic) {
  CPersonPart* pMayor = PlayMayor();
  return pMayor && pMayor->StartTalking(sTopic, 0);
}

// Takes a plot index, not a plot; the map manager turns the index into a plot and its result goes
// to PlotEffects unchanged.
void CPlayTownLinks::DoPlotCompoundAni(int nPlotIndex) { PlotEffects_DoCompoundAni(g_MapMgr.GetPlotAtIndex(nPlotIndex)); }

// The sprites are initialised with the plot's own sprite index, and a null plot is ignored;
// RemovePlotSprites below tears them down again.
void CPlayPlotLinks::AddPlotSprites(CMapPlot* pPlot) {
  if (pPlot) pPlot->GetSprites().Init(pPlot->GetSpritesPlotIndex());
}

void CPlayPlotLinks::RemovePlotSprites(CMapPlot* pPlot) {
  if (pPlot) pPlot->GetSprites().Term();
}

void CPlayPlotLinks::DoSplashAni(CMapPlot* pPlot) { PlotEffects_DoSplashAni(pPlot); }
void CPlayPlotLinks::DoSoldAni(CMapPlot* pPlot) { PlotEffects_DoSoldAni(pPlot); }
void CPlayPlotLinks::DoOfferRejectAni(CMapPlot* pPlot) { PlotEffects_DoOfferRejectAni(pPlot); }
void CPlayPlotLinks::DoUpgradeAni(CMapPlot* pPlot) { PlotEffects_DoUpgradeAni(pPlot); }

namespace {

// The host's praise: a line of the topic after half a second.
void Praise(const char* sTopic) {
  if (CPersonPart* pMayor = PlayMayor()) pMayor->StartTalking(sTopic, 500);
}

}  // namespace

// The plot argument is unused, so only the upgrade ID selects the praise. PlotEffects fills the
// 64-char buffer, and the mayor speaks only when it reports that a topic was found.
void CPlayPlotLinks::DoFirstUpgradeKudos(CMapPlot*, int nUpgradeID) {
  char sTopic[64];
  if (PlotEffects_GetUpgradePraise(nUpgradeID, sTopic, sizeof(sTopic))) Praise(sTopic);
}

// The animation always plays; the praise follows only when the model has one.
void CPlayPlotLinks::DoModelConstructAni(CMapPlot* pPlot, int nModel) {
  PlotEffects_DoModelConstructAni(pPlot, nModel);
  char sTopic[64];
  if (PlotEffects_GetConstructPraise(nModel, sTopic, sizeof(sTopic))) Praise(sTopic);
}
void CPlayPlotLinks::DoPaintAni(CMapPlot* pPlot) { PlotEffects_DoPaintAni(pPlot); }
void CPlayPlotLinks::DoLandscapeAni(CMapPlot* pPlot) { PlotEffects_DoLandscapeAni(pPlot); }
void CPlayPlotLinks::DoCollectInterestAni(CMapPlot* pPlot) { PlotEffects_DoCollectInterestAni(pPlot); }
void CPlayPlotLinks::DoCollectProfitAni(CMapPlot* pPlot) { PlotEffects_DoCollectProfitAni(pPlot); }

// The int result is reduced to a bool, so any nonzero value from PlotEffects answers true.
bool CPlayMapLinks::DoCollectRentAni(CMapPlot* pPlot) { return PlotEffects_DoCollectRentAni(pPlot) != 0; }

void CPlayMapLinks::AddTopBarAppealFlowForPlot(CMapPlot* pPlot, int nAppeal, DWORD dwTime) {
  g_TopBar.AddAppealFlowForPlot(pPlot, nAppeal, dwTime);
}

bool CPlayMapLinks::DoEarningsAni(CMapPlot* pPlot, DWORD dwShowTime, DWORD dwTakeOffTime) {
  return PlotEffects_DoEarningsAni(pPlot, dwShowTime, dwTakeOffTime) != 0;
}
