/*
 * Runs the engine logics of plot sprites: worker trucks that drive a timed path to a plot, the
 * selection and hover markers, pop-up icons, fireworks, star and flower particles, and the glows
 * under a building. Each logic is called once per frame. It keeps its step in the logic state and
 * its data in the logic's variable words and user pointers, and in each logic state 0 sets the
 * sprite up. PlotLogics_Install registers the logics by name, so sprites added with those names
 * run them. A truck's path belongs to its logic and is freed when the logic reaches the delete
 * state.
 */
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
#include "game/app/Sounds.h"
#include "game/sim/HouseSounds.h"
#include "game/sim/MapMgr.h"
#include "game/sim/HouseLogics.h"
#include "game/sim/RadiusMgr.h"
#include "game/sim/SimClock.h"
#include "game/sim/SpriteSteps.h"
#include "lib/std/ZepRand.h"
#include "game/sim/HouseJob.h"
#include "game/sim/MapPlotBase.h"
#include "lib/funcs/ZepFuncPointList.h"

namespace {

// The truck's states.
const DWORD kStateMakePath = 38005;
// Kept equal to PLOT_TRUCK_STATE_DRIVE, so the header's number and the logic's state are the same
// value.
const DWORD kStateDrive = PLOT_TRUCK_STATE_DRIVE;
// Words of the truck's logic: the trail countdown and the lead flag.
const int kVarTrail = 0;
// Set to 1 only on the first truck sent; only that truck's arrival starts the job and shows the
// splash.
const int kVarLead = 1;
// Words of the trail copy's logic (those AlphaTrailLogic reads).
const int kVarTrailStart = 66;
// kTrailFirst seeds the countdown word kVarTrail when the path is made, and kTrailEvery is passed
// with that word to Utils_UpdateCountdownTimer each driving frame. A true answer drops one trail
// copy, whose end time is kTrailLife after its start.
const int kVarTrailEnd = 67;
const DWORD kTrailState = 15;
const DWORD kTrailLife = 125;
const DWORD kTrailFirst = 100;
const DWORD kTrailEvery = 20;
const DWORD kTrailID = 1701;
const int kTruckDepth = 1;
const DWORD kFirstDelay = 250;

// The truck's plot rides in m_pUser1, and its path, owned by the logic, rides in m_pUser2.
CMapPlotBase* TruckPlotOf(CLogic* pLogic) { return static_cast<CMapPlotBase*>(pLogic->m_pUser1); }
CZepFuncPointList* PathOf(CLogic* pLogic) { return static_cast<CZepFuncPointList*>(pLogic->m_pUser2); }

// Nulls the pointer after deleting, so a later release, in the delete state or before a new path
// is taken, deletes nothing twice.
void ReleasePath(CLogic* pLogic) {
  delete PathOf(pLogic);
  pLogic->m_pUser2 = nullptr;
}

// True only when the plot has a job and that job is lightning. Such a job gets the faster path and
// the second drive frame.
bool IsLightningJob(CMapPlotBase* pPlot) { return pPlot->GetJob() && pPlot->GetJob()->IsLightning(); }

// Leaves a hidden copy of the truck's current frame at the truck's spot, run by AlphaTrailLogic,
// with start and end times in the words that logic reads. Nothing is made when the truck has no
// trov or manager, or when the copy cannot be added.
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
  // Every arriving truck, lead or not, plays the arrival sound. It adds one displayed worker only
  // while the job exists and is valid.
  CHouseJob* pJob = pPlot->GetJob();
  if (pJob && pJob->IsValid()) pJob->IncNumDisplayWorkers();
  Sounds_JobWorkerArrive();
  // Only the lead starts the job and shows the splash, so a job with several workers starts once.
  if (bLead) {
    pPlot->StartJob();
    pPlot->DoSplashAni();
  }
}

}  // namespace

// The first route point is the start, placed with velocity 0; each later point is reached at the
// current speed. Example for a lightning job with seven points: point 1 at 0.40, point 2 at
// 0.40+inc, and so on up to points 5 and 6 at 0.40+4inc and 0.40+5inc, where inc comes from the
// point count (0.05 at one point, 0.01 at sixteen). Any later points stay at 0.40+5inc.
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

// Steps a truck. In state 0 it moves to the start, in kStateMakePath it builds the path, and in
// kStateDrive it follows the path until it is done. It answers 1 for a sprite with a logic.
int PlotHardhatDriveLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  if (!pSprite || !pSprite->GetLogic()) return 1;
  CLogic* pLogic = pSprite->GetLogic();
  // This last call, made because of DYN_CALLONDELETE, only frees the owned path.
  if (pLogic->GetState() == LOGIC_STATE_DELETE) {
    ReleasePath(pLogic);
    return 1;
  }
  CMapPlotBase* pPlot = TruckPlotOf(pLogic);
  // A truck with no plot has nowhere to drive and removes itself.
  if (!pPlot) {
    pSprite->Remove();
    return 1;
  }
  if (pLogic->GetState() == 0) {
    pSprite->SetFlag(DYN_CALLONDELETE);
    pSprite->SetX(PLOT_TRUCK_START_X);
    pSprite->SetY(PLOT_TRUCK_START_Y);
    pSprite->SetClipRect(kPlayClip);
    pLogic->SetState(kStateMakePath);
  }
  // When the plot has no route, the state stays kStateMakePath and the truck waits at the start,
  // trying again each frame; the image and the trail countdown are reset on each try.
  if (pLogic->GetState() == kStateMakePath) {
    pSprite->SetImage("GAME_HOUSES_ICONS_DRIVE", IsLightningJob(pPlot) ? 2 : 1);
    pLogic->m_aryVars[kVarTrail] = kTrailFirst;
    CZepFuncPointList* pPath = CreateHardhatDriveProjectile(g_dwGameTime, pPlot);
    if (pPath) {
      // Frees any path already held before taking the new one, so it is not lost.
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
    // GetPos is given the sprite's spot and the game time and fills x and y.
    double x = pSprite->GetX(), y = pSprite->GetY();
    pPath->GetPos(double(g_dwGameTime), x, y);
    // The arriving truck is removed without drawing its final position; only the lead flag decides
    // whether the job starts.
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

// Example with three workers: the step is scaled between 400 (one truck) and 200 (ten), and trucks
// 0, 1 and 2 get delays of 250, 250+step and 250+2*step. A truck the manager cannot make, or that
// has no logic, is skipped and not counted.
int PlotLogics_DoHardhatDriveAni(CMapPlotBase* pPlot, bool bTest) {
  CDynamicMgr* pMgr = g_pTrov ? g_pTrov->GetDynamicMgr() : nullptr;
  if (!pPlot || !pMgr) return 0;
  // With no job nTrucks is 0, so nothing is sent and the answer is 0, though the drive sound below
  // still plays.
  const int nTrucks = bTest ? 1 : (pPlot->GetJob() ? pPlot->GetJob()->GetNumWorkers() : 0);
  const int nStep = Utils_ScaleToRange(1, 10, 400, 200, nTrucks);
  int nSent = 0;
  for (int i = 0; i < nTrucks; i++) {
    CSprite* pTruck = pMgr->AddSprite(PLOT_TRUCK_SPRITE_ID, PLOT_TRUCK_START_X, PLOT_TRUCK_START_Y, kTruckDepth,
                                      "PlotHardhatDriveLogic", 0);
    if (!pTruck || !pTruck->GetLogic()) continue;
    CLogic* pLogic = pTruck->GetLogic();
    pLogic->m_pUser1 = pPlot;
    // Starting null means the first ReleasePath in kStateMakePath deletes nothing.
    pLogic->m_pUser2 = nullptr;
    pLogic->m_aryVars[kVarLead] = i == 0 ? 1 : 0;
    pLogic->SetTimeDelay(kFirstDelay + DWORD(i * nStep));
    nSent++;
  }
  Sounds_JobDriveStart();
  return nSent;
}


// ---------------------------------------------------------------------------
// Selection and hover markers

namespace {

using namespace spritesteps;

// Variable words from 7 on, shared by the marker, particle and glow logics; the pop-ups also use
// V_PLOT_Y0 as their rise word.
enum {
  V_PLOT_FIRST = 7,
  V_PLOT_LAST,
  V_PLOT_X0,
  V_PLOT_Y0,
  V_PLOT_X1,
  V_PLOT_Y1,
  V_PLOT_MODEL,
  V_PLOT_COLOR,
  V_PLOT_LASTMODEL
};
const DWORD kShowState = 15;

CMapPlot* MapPlotOf(CLogic* pLogic) { return static_cast<CMapPlot*>(pLogic->m_pUser1); }

// The model whose outline marks the plot; -1 for no image (a demolition
// that has barely begun, on the selection marker).
int MarkerModel(CMapPlot* pPlot, bool bBlankStart) {
  // Only a started job in progress changes the outline. A construction shows the model being built
  // (its job data), and a demolition shows model 0 or blank.
  if (pPlot->IsJobInProgress() && pPlot->IsJobStarted()) {
    if (pPlot->GetJobType() == JOBTYPE_CONSTRUCT) return pPlot->GetJobData();
    if (pPlot->GetJobType() == JOBTYPE_DEMOLISH)
      return bBlankStart && pPlot->GetJobCompletionPercent() <= 4 ? -1 : 0;
  }
  return pPlot->GetHouseModel();
}

}  // namespace

// Reloads the set only when the model differs from the one remembered in V_PLOT_LASTMODEL or no
// set is loaded, so the set is not loaded again every frame. Answers false only for a missing
// sprite, plot or logic.
bool SetPlotSelectImage(CSprite* pSprite, CMapPlot* pPlot) {
  if (!pSprite || !pPlot || !pSprite->GetLogic()) return false;
  CLogic* pLogic = pSprite->GetLogic();
  const int nModel = MarkerModel(pPlot, true);
  if (nModel < 0) {
    pSprite->ClearImage();
    return true;
  }
  if (nModel != int(pLogic->m_aryVars[V_PLOT_LASTMODEL]) || !pSprite->GetImageSet()) {
    char sSet[64];
    snprintf(sSet, sizeof(sSet), "GAME_HOUSES_MOUSE_SELECTED_HOUSE%i", nModel);
    pSprite->SetImage(sSet);
    pLogic->m_aryVars[V_PLOT_LASTMODEL] = DWORD(nModel);
  }
  return true;
}

int PlotSelectionLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  if (!pLogic) return 0;
  if (pLogic->GetState() == 0) {
    pSprite->SetAni("GAME_CYCLE100", 0);
    Hide(pSprite);
    pSprite->SetClipRect(kPlayClip);
    // -1 never equals a model that reaches the comparison, so the first plot shown always loads
    // its set.
    pLogic->m_aryVars[V_PLOT_LASTMODEL] = DWORD(-1);
    pLogic->SetState(kShowState);
  }
  if (pSprite->HasAni()) pSprite->UpdateAni();
  CMapPlot* pPlot = g_MapMgr.GetSelectedPlot();
  // Shown only in the play sub-state with a selected plot. Otherwise it hides, but its animation
  // keeps updating.
  if (pPlot && Sim_GetPlaySubState() == SIM_SUBSTATE_PLAY) {
    pSprite->SetX(pPlot->GetMapX());
    pSprite->SetY(pPlot->GetMapY());
    SetPlotSelectImage(pSprite, pPlot);
    Show(pSprite);
  } else {
    Hide(pSprite);
  }
  return 1;
}

// Hidden at the start of each frame and shown only over a hovered plot that is not the selected
// one, so the two markers never draw on the same plot. Unlike the selection marker, it sets its
// image every frame and never blanks a fresh demolition.
int PlotHoverLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  if (!pLogic) return 0;
  if (pLogic->GetState() == 0) {
    pSprite->SetAni("GAME_CYCLE100", 0);
    pSprite->SetClipRect(kPlayClip);
    pLogic->SetState(kShowState);
  }
  Hide(pSprite);
  if (pSprite->HasAni()) pSprite->UpdateAni();
  CMapPlot* pPlot = g_MapMgr.GetHoverPlot();
  if (!pPlot || pPlot == g_MapMgr.GetSelectedPlot()) return 1;
  char sSet[64];
  snprintf(sSet, sizeof(sSet), "GAME_HOUSES_MOUSE_HOVER_HOUSE%i", MarkerModel(pPlot, false));
  pSprite->SetX(pPlot->GetMapX());
  pSprite->SetY(pPlot->GetMapY());
  pSprite->SetImage(sSet);
  Show(pSprite);
  return 1;
}

// ---------------------------------------------------------------------------
// Pop-up icons over a plot

namespace {

const DWORD kPopGrowStart = 38001, kPopGrow = 38002, kPopSettleStart = 38003, kPopSettle = 38004;
const DWORD kRiseStart = 12049, kRise = 12050;

// sPrimeSet replaces sSet on a prime plot, and bClip keeps the icon inside the play area. The
// hooks are called at the start of the grow, at its end and at the end of the settle; each is
// skipped when null.
struct PopUpIcon {
  const char* sSet;
  const char* sPrimeSet;
  bool bClip;
  int (*pGrowStart)();
  int (*pGrowEnd)();
  int (*pSettleEnd)();
};

const PopUpIcon kRent = {
    "GAME_HOUSES_ICONS_COLLECTRENT", "GAME_HOUSES_ICONS_COLLECTRENT_GOLD", true, nullptr, HouseSounds_CollectRent1,
    HouseSounds_CollectRent2};
const PopUpIcon kSold = {"GAME_HOUSES_ICONS_SOLD", nullptr, true, HouseSounds_Sold, nullptr, nullptr};
const PopUpIcon kReject = {"GAME_HOUSES_ICONS_REJECTOFFER", nullptr, false, HouseSounds_Sold, nullptr, nullptr};
const PopUpIcon kCompound = {"GAME_HOUSES_ICONS_COMPOUND", nullptr, false, nullptr, nullptr, nullptr};

// Sets up hidden at the plot, ramps frames 1 to 20 over 300 ms, settles from 19 to 10 over 125 ms,
// waits 500 ms, then rises and fades through V_PLOT_Y0. The fall-throughs let each step's start
// run in the same frame as its first update. It answers 0 when the sprite has no logic or no plot.
int RunPopUp(CDynamic* pObj, const PopUpIcon& k) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  if (!pLogic) return 0;
  CMapPlot* pPlot = MapPlotOf(pLogic);
  if (!pPlot) return 0;
  switch (pLogic->GetState()) {
    case 0:
      pSprite->SetX(pPlot->GetMapX());
      pSprite->SetY(pPlot->GetMapY());
      pSprite->SetImage(k.sPrimeSet && pPlot->IsPrime() ? k.sPrimeSet : k.sSet);
      if (k.bClip) pSprite->SetClipRect(kPlayClip);
      Hide(pSprite);
      pLogic->SetState(kPopGrowStart);
      [[fallthrough]];
    case kPopGrowStart:
      StartStep(pLogic, 300, kPopGrow);
      if (k.pGrowStart) k.pGrowStart();
      [[fallthrough]];
    case kPopGrow:
      Show(pSprite);
      if (!StepDone(pLogic)) {
        pSprite->SetImage(Ramp(pLogic, 1, 20));
        break;
      }
      pSprite->SetImage(20);
      if (k.pGrowEnd) k.pGrowEnd();
      pLogic->SetState(kPopSettleStart);
      break;
    case kPopSettleStart:
      StartStep(pLogic, 125, kPopSettle);
      [[fallthrough]];
    case kPopSettle:
      if (!StepDone(pLogic)) {
        pSprite->SetImage(Ramp(pLogic, 19, 10));
        break;
      }
      pSprite->SetImage(10);
      if (k.pSettleEnd) k.pSettleEnd();
      pLogic->SetState(kRiseStart);
      pLogic->SetTimeDelay(500);
      break;
    case kRiseStart:
      StartRiseAndFade(pSprite, pLogic, V_PLOT_Y0, kRise);
      [[fallthrough]];
    case kRise:
      RiseAndFade(pSprite, pLogic, V_PLOT_Y0);
      break;
  }
  return 1;
}

}  // namespace

int PlotCollectRentAniLogic(CDynamic* pObj) { return RunPopUp(pObj, kRent); }
int PlotSoldAniLogic(CDynamic* pObj) { return RunPopUp(pObj, kSold); }
int PlotRejectOfferAniLogic(CDynamic* pObj) { return RunPopUp(pObj, kReject); }
int PlotCompoundAniLogic(CDynamic* pObj) { return RunPopUp(pObj, kCompound); }

// ---------------------------------------------------------------------------
// Fireworks, stars, flowers and glows

int PlotFireworkLogic(CDynamic* pObj) {
  // Picks one of three colours at random and plays the explosion sound, both on the first call
  // only. It then runs the set's animation forward and removes itself when the animation finishes
  // or when none is set.
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  if (!pLogic) return 0;
  if (pLogic->GetState() == 0) {
    static const char* const kColours[] = {"RED", "PURPLE", "YELLOW"};
    char sSet[64];
    snprintf(sSet, sizeof(sSet), "GAME_PARTICLES_FIREWORKS_%s", kColours[Zep_GetRandom(1, 3) - 1]);
    pSprite->SetAni("GAME_FORWARD100", 0);
    pSprite->SetImage(sSet);
    pSprite->SetClipRect(kPlayClip);
    HouseSounds_FireworkExplode();
    pLogic->SetState(kShowState);
  }
  Show(pSprite);
  pSprite->UpdateAni();
  if (!pSprite->HasAni() || pSprite->IsAniFinished()) pSprite->Remove();
  return 1;
}

namespace {

// Stars pick one of two sets and drift up to 25 sideways and 35 to 85 up; flowers pick one of four
// sets and drift up to 65 sideways and 65 to 100 up. Over 600 ms alpha ramps from 0 to 255 while
// frame, x and y ramp to their end values, and then the sprite removes itself.
int RunParticle(CDynamic* pObj, bool bStar) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  if (!pLogic) return 0;
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == 0) {
    char sSet[64];
    if (bStar)
      snprintf(sSet, sizeof(sSet), "GAME_PARTICLES_STARS_STAR0%i", Zep_GetRandom(1, 2));
    else
      snprintf(sSet, sizeof(sSet), "GAME_PARTICLES_FLOWERS_FLOWER%i", Zep_GetRandom(1, 4));
    int nFirst = 0, nLast = 0;
    // A set that fails to load or has no frame range removes the sprite before it is ever shown.
    if (!pSprite->SetImage(sSet) || !pSprite->GetImageRange(nFirst, nLast)) {
      pSprite->Remove();
      return 1;
    }
    v[V_PLOT_FIRST] = DWORD(nFirst);
    v[V_PLOT_LAST] = DWORD(nLast);
    Hide(pSprite);
    // The start is wherever the sprite stands on its first call, so its creator must place it
    // before that frame.
    v[V_PLOT_X0] = DWORD(pSprite->GetX());
    v[V_PLOT_Y0] = DWORD(pSprite->GetY());
    v[V_PLOT_X1] = DWORD(pSprite->GetX() + (bStar ? Zep_GetRandom(-25, 25) : Zep_GetRandom(-65, 65)));
    v[V_PLOT_Y1] = DWORD(pSprite->GetY() - (bStar ? Zep_GetRandom(35, 85) : Zep_GetRandom(65, 100)));
    StartStep(pLogic, 600, kShowState);
  }
  if (StepDone(pLogic)) {
    pSprite->Remove();
    return 1;
  }
  AlphaOn(pSprite, Ramp(pLogic, 0, 255));
  Show(pSprite);
  pSprite->SetImage(Ramp(pLogic, int(v[V_PLOT_FIRST]), int(v[V_PLOT_LAST])));
  pSprite->SetX(Ramp(pLogic, int(v[V_PLOT_X0]), int(v[V_PLOT_X1])));
  pSprite->SetY(Ramp(pLogic, int(v[V_PLOT_Y0]), int(v[V_PLOT_Y1])));
  return 1;
}

const DWORD kGlowFadeInStart = 12041, kGlowFadeIn = 12042, kGlowFadeOutStart = 12049, kGlowFadeOut = 12050;

// The set is chosen only in state 0, so PlotLogics_SetGlow must fill the model and colour words
// before the sprite's first frame. A null sBase leaves a name starting with _HOUSE.
int RunGlow(CDynamic* pObj, const char* sBase, const char* sKind, bool bPaint, bool bClip) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  if (!pLogic) return 0;
  if (pLogic->GetState() == 0) {
    char sSet[128];
    snprintf(sSet, sizeof(sSet), "%s_HOUSE%i_%s", sBase ? sBase : "", int(pLogic->m_aryVars[V_PLOT_MODEL]), sKind);
    if (bPaint)
      pSprite->SetImage(sSet, int(pLogic->m_aryVars[V_PLOT_COLOR]));
    else
      pSprite->SetImage(sSet);
    Hide(pSprite);
    if (bClip) pSprite->SetClipRect(kPlayClip);
    pLogic->SetState(kGlowFadeInStart);
  }
  switch (pLogic->GetState()) {
    case kGlowFadeInStart:
      StartStep(pLogic, 500, kGlowFadeIn);
      [[fallthrough]];
    case kGlowFadeIn:
      if (!StepDone(pLogic)) {
        AlphaOn(pSprite, Ramp(pLogic, 255, 0));
        Show(pSprite);
        break;
      }
      // After the fade-in the alpha flag is cleared, so the glow is drawn without blending through
      // the 1500 ms delay before the fade-out.
      pSprite->SetAlphaValue(0);
      pSprite->ClearDrawFlag(VISUAL_ALPHA);
      pLogic->SetState(kGlowFadeOutStart);
      pLogic->SetTimeDelay(1500);
      break;
    case kGlowFadeOutStart:
      StartStep(pLogic, 500, kGlowFadeOut);
      [[fallthrough]];
    case kGlowFadeOut:
      if (StepDone(pLogic)) {
        pSprite->Remove();
        break;
      }
      AlphaOn(pSprite, Ramp(pLogic, 0, 255));
      Show(pSprite);
      break;
  }
  return 1;
}

}  // namespace

int PlotStarLogic(CDynamic* pObj) { return RunParticle(pObj, true); }
int PlotFlowerLogic(CDynamic* pObj) { return RunParticle(pObj, false); }
// The three building glows use the map's current house set and always clip.
int PlotGlowLogic(CDynamic* pObj) { return RunGlow(pObj, g_MapMgr.GetHouseImageSet(), "UPGRADE", false, true); }
int PlotPaintGlowLogic(CDynamic* pObj) { return RunGlow(pObj, g_MapMgr.GetHouseImageSet(), "PAINTGLOW", true, true); }
int PlotLandscapeGlowLogic(CDynamic* pObj) {
  return RunGlow(pObj, g_MapMgr.GetHouseImageSet(), "LANDSCAPEGLOW", false, true);
}
// Lets other logics reuse the glow steps with their own set base.
int PlotLogics_RunGlow(CDynamic* pObj, const char* sBase, const char* sKind, bool bPaint, bool bClip) {
  return RunGlow(pObj, sBase, sKind, bPaint, bClip);
}

// Writes only the two words, and does nothing when the sprite or its logic is missing.
void PlotLogics_SetGlow(CSprite* pSprite, int nModel, int nColor) {
  if (!pSprite || !pSprite->GetLogic()) return;
  pSprite->GetLogic()->m_aryVars[V_PLOT_MODEL] = DWORD(nModel);
  pSprite->GetLogic()->m_aryVars[V_PLOT_COLOR] = DWORD(nColor);
}

// The names must match the logic strings given to AddSprite, such as "PlotHardhatDriveLogic"
// above. The house sprite logics and the radius circle are registered in the same call.
void PlotLogics_Install() {
  Logics_SetFunction("PlotHardhatDriveLogic", PlotHardhatDriveLogic);
  Logics_SetFunction("PlotSelectionLogic", PlotSelectionLogic);
  Logics_SetFunction("PlotHoverLogic", PlotHoverLogic);
  Logics_SetFunction("PlotCollectRentAniLogic", PlotCollectRentAniLogic);
  Logics_SetFunction("PlotSoldAniLogic", PlotSoldAniLogic);
  Logics_SetFunction("PlotRejectOfferAniLogic", PlotRejectOfferAniLogic);
  Logics_SetFunction("PlotCompoundAniLogic", PlotCompoundAniLogic);
  Logics_SetFunction("PlotFireworkLogic", PlotFireworkLogic);
  Logics_SetFunction("PlotStarLogic", PlotStarLogic);
  Logics_SetFunction("PlotFlowerLogic", PlotFlowerLogic);
  Logics_SetFunction("PlotGlowLogic", PlotGlowLogic);
  Logics_SetFunction("PlotPaintGlowLogic", PlotPaintGlowLogic);
  Logics_SetFunction("PlotLandscapeGlowLogic", PlotLandscapeGlowLogic);
  HouseLogics_Install();
  RadiusMgr_Install();
}
