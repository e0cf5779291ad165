#include "game/sim/PlotLogics.h"

#include "engine/core/Dynamic.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Logics.h"
#include "game/sim/HouseJob.h"
#include "game/sim/MapPlotBase.h"
#include "game/sim/SimSounds.h"
#include "lib/funcs/ZepFuncPointList.h"

namespace {

// The truck's states.
const DWORD kStateMakePath = 38005;
const DWORD kStateDrive = 38006;
// Words of the truck's logic: the trail countdown and the lead flag.
const int kVarTrail = 0;
const int kVarLead = 1;
// Words of the trail copy's logic (those AlphaTrailLogic reads).
const int kVarTrailStart = 66;
const int kVarTrailEnd = 67;
const DWORD kTrailState = 15;
const DWORD kTrailLife = 125;
const DWORD kTrailFirst = 100;
const DWORD kTrailEvery = 20;
const DWORD kTrailID = 1701;
const int kTruckDepth = 1;
const DWORD kFirstDelay = 250;

CMapPlotBase* PlotOf(CLogic* pLogic) { return static_cast<CMapPlotBase*>(pLogic->m_pUser1); }
CZepFuncPointList* PathOf(CLogic* pLogic) { return static_cast<CZepFuncPointList*>(pLogic->m_pUser2); }

void ReleasePath(CLogic* pLogic) {
  delete PathOf(pLogic);
  pLogic->m_pUser2 = nullptr;
}

bool IsLightningJob(CMapPlotBase* pPlot) { return pPlot->GetJob() && pPlot->GetJob()->IsLightning(); }

void AddTrail(CSprite* pTruck) {
  CTrov* pTrov = pTruck->GetTrov();
  CDynamicMgr* pMgr = pTrov ? pTrov->GetDynamicMgr() : nullptr;
  CSprite* pTrail =
      pMgr ? pMgr->AddSprite(kTrailID, pTruck->GetX(), pTruck->GetY(), pTruck->GetZ(), "AlphaTrailLogic", 0)
           : nullptr;
  if (!pTrail) return;
  pTrail->SetDrawFlag(VISUAL_HIDDEN);
  pTrail->SetImage(pTruck->GetImageSet(), pTruck->GetImageNum());
  pTrail->SetClipRect(0, 0, 1023, 635);
  if (CLogic* pLogic = pTrail->GetLogic()) {
    pLogic->m_aryVars[kVarTrailStart] = g_dwGameTime;
    pLogic->m_aryVars[kVarTrailEnd] = g_dwGameTime + kTrailLife;
    pLogic->SetState(kTrailState);
  }
}

// A worker arrives: one more worker shows on the site, and the lead starts
// the job's clock.
void Arrive(CMapPlotBase* pPlot, bool bLead) {
  CHouseJob* pJob = pPlot->GetJob();
  if (pJob && pJob->IsValid()) pJob->IncNumDisplayWorkers();
  SimSounds_PlaySound("GAME_JOBWORKERARRIVE");
  if (bLead) {
    pPlot->StartJob();
    pPlot->DoSplashAni();
  }
}

}  // namespace

CZepFuncPointList* CreateHardhatDriveProjectile(DWORD dwStartTime, CMapPlotBase* pPlot) {
  if (!pPlot) return nullptr;
  const int nPoints = pPlot->GetNumPathPoints();
  if (nPoints <= 0) return nullptr;
  CZepFuncPointList* pPath = new CZepFuncPointList;
  pPath->Init(dwStartTime, 0, false, 100);
  const bool bLightning = IsLightningJob(pPlot);
  float fSpeed = bLightning ? 0.40f : 0.35f;
  const float fIncrement = Utils_ScaleToRangeFloat(1, 16, 0.05f, 0.01f, float(nPoints));
  for (int i = 0; i < nPoints; i++) {
    const POINT pt = pPlot->GetPathPoint(i);
    if (i == 0)
      pPath->AddPoint(0, pt.x, pt.y);
    else
      pPath->AddPointVel(fSpeed, pt.x, pt.y);
    // A lightning truck speeds up over its first legs.
    if (bLightning && i >= 1 && i <= 5) fSpeed += fIncrement;
  }
  return pPath;
}

int PlotHardhatDriveLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  if (!pSprite || !pSprite->GetLogic()) return 1;
  CLogic* pLogic = pSprite->GetLogic();
  if (pLogic->GetState() == LOGIC_STATE_DELETE) {
    ReleasePath(pLogic);
    return 1;
  }
  CMapPlotBase* pPlot = PlotOf(pLogic);
  if (!pPlot) {
    pSprite->Remove();
    return 1;
  }
  if (pLogic->GetState() == 0) {
    pSprite->SetFlag(DYN_CALLONDELETE);
    pSprite->SetX(PLOT_TRUCK_START_X);
    pSprite->SetY(PLOT_TRUCK_START_Y);
    pSprite->SetClipRect(0, 35, 1023, 635);
    pLogic->SetState(kStateMakePath);
  }
  if (pLogic->GetState() == kStateMakePath) {
    pSprite->SetImage("GAME_HOUSES_ICONS_DRIVE", IsLightningJob(pPlot) ? 2 : 1);
    pLogic->m_aryVars[kVarTrail] = kTrailFirst;
    CZepFuncPointList* pPath = CreateHardhatDriveProjectile(g_dwGameTime, pPlot);
    if (pPath) {
      ReleasePath(pLogic);
      pLogic->m_pUser2 = pPath;
      pLogic->SetState(kStateDrive);
    }
    return 1;
  }
  if (pLogic->GetState() == kStateDrive) {
    CZepFuncPointList* pPath = PathOf(pLogic);
    if (!pPath) {
      pSprite->Remove();
      return 1;
    }
    double x = pSprite->GetX(), y = pSprite->GetY();
    pPath->GetPos(double(g_dwGameTime), x, y);
    if (pPath->Done()) {
      Arrive(pPlot, pLogic->m_aryVars[kVarLead] != 0);
      pSprite->Remove();
      return 1;
    }
    pSprite->SetX(int(x));
    pSprite->SetY(int(y));
    if (Utils_UpdateCountdownTimer(pLogic->m_aryVars[kVarTrail], kTrailEvery)) AddTrail(pSprite);
  }
  return 1;
}

int PlotLogics_DoHardhatDriveAni(CMapPlotBase* pPlot, bool bTest) {
  CDynamicMgr* pMgr = g_pTrov ? g_pTrov->GetDynamicMgr() : nullptr;
  if (!pPlot || !pMgr) return 0;
  const int nTrucks = bTest ? 1 : (pPlot->GetJob() ? pPlot->GetJob()->GetNumWorkers() : 0);
  const int nStep = Utils_ScaleToRange(1, 10, 400, 200, nTrucks);
  int nSent = 0;
  for (int i = 0; i < nTrucks; i++) {
    CSprite* pTruck = pMgr->AddSprite(PLOT_TRUCK_SPRITE_ID, PLOT_TRUCK_START_X, PLOT_TRUCK_START_Y, kTruckDepth,
                                      "PlotHardhatDriveLogic", 0);
    if (!pTruck || !pTruck->GetLogic()) continue;
    CLogic* pLogic = pTruck->GetLogic();
    pLogic->m_pUser1 = pPlot;
    pLogic->m_pUser2 = nullptr;
    pLogic->m_aryVars[kVarLead] = i == 0 ? 1 : 0;
    pLogic->SetTimeDelay(kFirstDelay + DWORD(i * nStep));
    nSent++;
  }
  SimSounds_PlaySound("GAME_JOBDRIVESTART");
  return nSent;
}

void PlotLogics_Install() { Logics_SetFunction("PlotHardhatDriveLogic", PlotHardhatDriveLogic); }
