#include "game/play/PlayTownLinks.h"

#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/sim/MapMgr.h"

CPlayTownLinks g_PlayTownLinks;
CPlayPlotLinks g_PlayPlotLinks;
CPlayMapLinks g_PlayMapLinks;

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

bool CPlayTownLinks::IsTutorialActive() {
  CTipPart* pTips = g_PlayParts.pTips;
  return pTips && pTips->IsTutorialActive();
}

void CPlayPlotLinks::RecalculateTownAppeal() { g_nAppeal = g_MapMgr.CalculateNeighborhoodAppeal(); }

bool CPlayPlotLinks::AreAllGoalsMetExceptRent() {
  CGoalPart* pGoals = g_PlayParts.pGoals;
  return pGoals && pGoals->AreAllGoalsMetExceptRent();
}

bool CPlayPlotLinks::HaveLightning() { return g_bHaveLightning; }

void CPlayMapLinks::SetBarMenu(int nType, bool bDeferred) {
  if (CBarPart* pBar = PlayBar()) pBar->SetMenu(nType, bDeferred);
}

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

bool CPlayMapLinks::MayorStartTalking(const char* sTopic) {
  CPersonPart* pMayor = PlayMayor();
  return pMayor && pMayor->StartTalking(sTopic, 0);
}
