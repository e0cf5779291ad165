/*
 * Spawns and drives the short-lived sprites on title-map plots. Each spawner on CTitleMapPlot
 * creates sprites through AddEffect, which stores the plot in the logic's m_pUser1 and applies an
 * optional start delay; the named logic then runs per frame and reads the plot back through
 * EffectPlotOf. The truck logic builds a timed route from the plot's path points, keeps it in
 * m_pUser2 until it arrives or is deleted, drops fading trail copies as it moves, and on arrival
 * counts a worker in and, for the lead truck only, starts the job. The logic names the spawners
 * pass are the ones TitlePlotEffects_Register installs, so it has to run with true before any of
 * these sprites can act.
 */
#include "game/screens/TitlePlotEffects.h"

#include <cstdio>

#include "engine/core/Dynamic.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/GenericLogics.h"
#include "game/app/Logics.h"
#include "game/app/Sounds.h"
#include "game/screens/TitleHouseSprites.h"
#include "game/screens/TitleMapMgr.h"
#include "game/sim/PlotLogics.h"
#include "game/sim/SpriteSteps.h"
#include "lib/funcs/ZepFuncPointList.h"
#include "lib/std/ZepRand.h"

namespace {

// Depth given to the rent, sold, firework, star, flower, sparkle and splash sprites.
const int kEffectDepth = 1890;
// Clip rectangle shared by the truck and every trail copy it leaves, so the copies are cut at the
// same edges as the truck.
const RECT kTruckClip = {0, 0, 1023, 664};

// Truck states and words (5 and 6 hold the timed steps).
const DWORD kMakeRoute = 38005, kDrive = 38006;
// Slots in a logic's m_aryVars: V_TRAIL is the truck's countdown to its next trail copy, V_LEAD
// marks the truck whose arrival starts the job, and V_Y0 is handed to the pop-up's rise-and-fade.
enum { V_TRAIL, V_LEAD, V_Y0 };
// A trail copy lives 125 ms; the truck's countdown is seeded with 100 ms, so the first copy comes
// later than the rest, and 20 ms is passed to the countdown on each frame after that.
const DWORD kTrailLifeMs = 125, kTrailFirstMs = 100, kTrailEveryMs = 20;

// Local names for the shared sprite steps, so RunPopUp's switch can hand the grow and settle
// states to spritesteps::PopIn.
const DWORD kEffectGrowStart = spritesteps::kStepGrowStart, kEffectGrow = spritesteps::kStepGrow,
            kEffectSettleStart = spritesteps::kStepSettleStart, kEffectSettle = spritesteps::kStepSettle;
const DWORD kEffectFadeOutStart = spritesteps::kStepFadeOutStart, kEffectFadeOut = spritesteps::kStepFadeOut;

// Null when the engine is missing or not valid; every spawn goes through this, so nothing is added
// then.
CTrov* EffectTrov() { return g_pTrov && g_pTrov->IsValid() ? g_pTrov : nullptr; }

// Returns the sprite even when it has no logic, but only a sprite with a logic gets the plot and
// the delay; a zero delay leaves the logic to start at once.
CSprite* AddEffect(DWORD dwID, int x, int y, int z, const char* sLogic, CTitleMapPlot* pPlot, DWORD dwDelay) {
  CSprite* p = EffectTrov() ? EffectTrov()->GetDynamicMgr()->AddSprite(dwID, x, y, z, sLogic, 0) : nullptr;
  if (!p || !p->GetLogic()) return p;
  p->GetLogic()->m_pUser1 = pPlot;
  if (dwDelay) p->GetLogic()->SetTimeDelay(dwDelay);
  return p;
}

// x and y are the plot's map position; w, h and dy come from the house model and place the effects
// over the drawn house.
struct ModelRect {
  int x, y, w, h, dy;
};
ModelRect RectOf(const CTitleMapPlot* pPlot) {
  ModelRect r = {pPlot->GetMapX(), pPlot->GetMapY(), 0, 0, 0};
  HD_GetModelRectInfo(pPlot->GetHouseModel(), r.w, r.h, r.dy);
  return r;
}

// The glow sits at the plot's map position at depth 0 and starts at once, coloured by nColor (the
// paint glow passes the house's paint colour, the others 0).
CSprite* AddGlow(CTitleMapPlot* pPlot, const char* sLogic, int nColor) {
  CSprite* p = AddEffect(TITLE_EFFECT_SPRITE_ID, pPlot->GetMapX(), pPlot->GetMapY(), 0, sLogic, pPlot, 0);
  PlotLogics_SetGlow(p, pPlot->GetHouseModel(), nColor);
  return p;
}

// The plot a spawner stored in m_pUser1; m_pUser2 holds only the truck's route.
CTitleMapPlot* EffectPlotOf(CLogic* pLogic) { return static_cast<CTitleMapPlot*>(pLogic->m_pUser1); }
CZepFuncPointList* RouteOf(CLogic* pLogic) { return static_cast<CZepFuncPointList*>(pLogic->m_pUser2); }

// The pointer is cleared after the delete so a later call deletes nothing twice.
void ReleaseRoute(CLogic* pLogic) {
  delete RouteOf(pLogic);
  pLogic->m_pUser2 = nullptr;
}

// The copy shows the truck's current image frame at its current place and depth, and
// AlphaTrailLogic fades it over the 125 ms between the start and end times.
void AddTrail(CSprite* pTruck) {
  CSprite* pTrail = EffectTrov()
                        ? EffectTrov()->GetDynamicMgr()->AddSprite(TITLE_EFFECT_SPRITE_ID, pTruck->GetX(),
                                                                   pTruck->GetY(), pTruck->GetZ(), "AlphaTrailLogic", 0)
                        : nullptr;
  if (!pTrail) return;
  spritesteps::Hide(pTrail);
  pTrail->SetImage(pTruck->GetImageSet(), pTruck->GetImageNum());
  pTrail->SetClipRect(kTruckClip);
  if (CLogic* pLogic = pTrail->GetLogic()) {
    pLogic->m_aryVars[GLOGIC_VAR_START] = g_dwGameTime;
    pLogic->m_aryVars[GLOGIC_VAR_END] = g_dwGameTime + kTrailLifeMs;
    pLogic->SetState(GLOGIC_STATE_15);
  }
}

// The rent and sold icons: pop in, settle, wait, rise and fade.
int RunPopUp(CDynamic* pObj, bool bRent) {
  // Shared by the rent and sold icons; returns 0 when the sprite, its logic or its plot is
  // missing.
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  CTitleMapPlot* pPlot = pLogic ? EffectPlotOf(pLogic) : nullptr;
  if (!pPlot) return 0;
  switch (pLogic->GetState()) {
    // First run: puts the icon on the plot, picks the picture (a rent icon is gold half the time)
    // and hides it before the pop-in starts.
    case 0:
      pSprite->SetX(pPlot->GetMapX());
      pSprite->SetY(pPlot->GetMapY());
      if (bRent)
        pSprite->SetImage(Zep_IsRandomChance(50) ? "GAME_HOUSES_ICONS_COLLECTRENT_GOLD" : "GAME_HOUSES_ICONS_COLLECTRENT");
      else
        pSprite->SetImage("GAME_HOUSES_ICONS_SOLD");
      spritesteps::Hide(pSprite);
      pLogic->SetState(kEffectGrowStart);
      break;
    case kEffectGrowStart:
    case kEffectGrow:
    case kEffectSettleStart:
    case kEffectSettle:
      // PopIn is run with 10 on every grow and settle frame; only once it reports done does the
      // icon wait 500 ms before rising.
      if (!spritesteps::PopIn(pSprite, pLogic, 10)) break;
      pLogic->SetState(kEffectFadeOutStart);
      pLogic->SetTimeDelay(500);
      break;
    case kEffectFadeOutStart:
      // Records the start of the rise in V_Y0, then falls through so the icon already moves on the
      // frame the rise begins.
      spritesteps::StartRiseAndFade(pSprite, pLogic, V_Y0, kEffectFadeOut);
      [[fallthrough]];
    case kEffectFadeOut:
      spritesteps::RiseAndFade(pSprite, pLogic, V_Y0);
      break;
  }
  return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Spawners

bool CTitleMapPlot::DoHardhatDriveAniForJob() {
  // Without a valid job or engine no truck is sent and the caller gets false.
  if (!m_Job.IsValid() || !EffectTrov()) return false;
  const int nWorkers = m_Job.GetNumWorkers();
  // The gap between trucks shrinks from 400 ms for one worker to 200 ms for ten.
  const int nGap = Utils_ScaleToRange(1, 10, 400, 200, nWorkers);
  for (int i = 0; i < nWorkers; i++) {
    // Trucks leave 250 ms apart from the call plus i gaps; with ten workers the gap is 200 ms, so
    // they leave at 250, 450, up to 2050 ms.
    CSprite* p = AddEffect(TITLE_TRUCK_SPRITE_ID, 0, 0, 1, "TitlePlotHardhatDriveLogic", this, DWORD(250 + i * nGap));
    // Only the first truck is the lead, so the job starts once, when that truck arrives.
    if (p && p->GetLogic()) p->GetLogic()->m_aryVars[V_LEAD] = i == 0 ? 1 : 0;
  }
  return true;
}

bool CTitleMapPlot::DoCollectRentAni() {
  // Only a house collects rent; m_dwStateTime is reset only when the icon was really added.
  if (GetHouseType() != HOUSE_TYPE_HOUSE) return false;
  if (!AddEffect(TITLE_EFFECT_SPRITE_ID, 0, 0, kEffectDepth, "TitlePlotCollectRentAniLogic", this, 0)) return false;
  m_dwStateTime = 0;
  return true;
}

bool CTitleMapPlot::DoSoldAni() {
  // The sold icon waits 700 ms before its first step.
  return AddEffect(TITLE_EFFECT_SPRITE_ID, 0, 0, kEffectDepth, "TitlePlotSoldAniLogic", this, 700) != nullptr;
}

bool CTitleMapPlot::DoModelConstructAni() {
  const ModelRect r = RectOf(this);
  DWORD s = 0;
  // Ten fireworks across the model's width and its upper half, the first after 500 ms and each
  // next one 100 to 500 ms later, so the last starts between 1400 and 5000 ms.
  for (int i = 0; i < 10; i++) {
    const int x = Zep_GetRandom(r.x - r.w / 2, r.x + r.w / 2);
    const int y = Zep_GetRandom(r.y + r.dy / 2 - r.h / 2, r.y + r.dy / 2);
    AddEffect(TITLE_EFFECT_SPRITE_ID, x, y, kEffectDepth, "TitlePlotFireworkLogic", this, 500 + s);
    s += DWORD(Zep_GetRandom(100, 500));
  }
  return true;
}

bool CTitleMapPlot::DoUpgradeAni() {
  const ModelRect r = RectOf(this);
  DWORD d = 0;
  // Twelve stars in a shallower band (a quarter of the height above the model's middle), the first
  // at once and each next 50 to 250 ms later, then the upgrade glow.
  for (int i = 0; i < 12; i++) {
    const int x = Zep_GetRandom(r.x - r.w / 2, r.x + r.w / 2);
    const int y = Zep_GetRandom(r.y + r.dy / 2 - r.h / 4, r.y + r.dy / 2);
    AddEffect(TITLE_EFFECT_SPRITE_ID, x, y, kEffectDepth, "TitlePlotStarLogic", this, d);
    d += DWORD(Zep_GetRandom(50, 250));
  }
  AddGlow(this, "TitlePlotGlowLogic", 0);
  m_dwStateTime = 0;
  return true;
}

bool CTitleMapPlot::DoPaintAni() {
  const ModelRect r = RectOf(this);
  DWORD d = 0;
  for (int i = 0; i < 12; i++) {
    const int x = Zep_GetRandom(r.x - r.w / 2, r.x + r.w / 2);
    const int y = Zep_GetRandom(r.y + r.dy / 2 - r.h / 2, r.y + r.dy / 2 + r.h / 2);
    // A sparkle is hidden until its delay runs out, then AniCycleRemove plays GAME_FORWARD125 on
    // it and the sprite goes away after its cycle.
    if (CSprite* p = AddEffect(TITLE_EFFECT_SPRITE_ID, x, y, kEffectDepth, "AniCycleRemove", this, d)) {
      spritesteps::Hide(p);
      p->SetAni("GAME_FORWARD125", 0);
      p->SetImage("GAME_PARTICLES_SPARKLE");
    }
    d += DWORD(Zep_GetRandom(150, 250));
  }
  AddGlow(this, "TitlePlotPaintGlowLogic", m_House.GetPaintColor());
  return true;
}

bool CTitleMapPlot::DoLandscapeAni() {
  const ModelRect r = RectOf(this);
  DWORD d = 0;
  // Seventeen flowers in the middle half of the width and below the model's middle, as low as a
  // third of its height.
  for (int i = 0; i < 17; i++) {
    const int x = Zep_GetRandom(r.x - r.w / 4, r.x + r.w / 4);
    const int y = Zep_GetRandom(r.y + r.dy / 2, r.y + r.dy / 2 + r.h / 3);
    AddEffect(TITLE_EFFECT_SPRITE_ID, x, y, kEffectDepth, "TitlePlotFlowerLogic", this, d);
    d += DWORD(Zep_GetRandom(80, 175));
  }
  AddGlow(this, "TitlePlotLandscapeGlowLogic", 0);
  return true;
}

bool CTitleMapPlot::DoSplashAni() {
  const ModelRect r = RectOf(this);
  // The splash stands at the model's base and fades over the 500 ms after the call.
  CSprite* p = AddEffect(TITLE_EFFECT_SPRITE_ID, r.x, r.y + r.dy, kEffectDepth, "AniAlphaForwardCustomLogic", this, 0);
  if (!p) return false;
  p->SetImage("GAME_HOUSES_SPLASH");
  p->SetAni("GAME_FORWARD100", 0);
  if (CLogic* pLogic = p->GetLogic()) {
    pLogic->m_aryVars[GLOGIC_VAR_FADESTART] = g_dwGameTime;
    pLogic->m_aryVars[GLOGIC_VAR_FADEEND] = g_dwGameTime + 500;
  }
  return true;
}

// ---------------------------------------------------------------------------
// The truck

CZepFuncPointList* TitleCreateHardhatDriveProjectile(DWORD dwStartTime, CTitleMapPlot* pPlot) {
  // Returns null for a missing plot; when the route cannot start or the plot has no path points it
  // is deleted before returning null.
  if (!pPlot) return nullptr;
  CZepFuncPointList* pRoute = new CZepFuncPointList;
  if (!pRoute->Init(dwStartTime, 0, false, 100) || pPlot->GetNumPathPoints() <= 0) {
    delete pRoute;
    return nullptr;
  }
  // Header speeds are px per ms: a 100 px leg takes 400 ms, or about 286 ms for a lightning job.
  const double fSpeed = pPlot->IsJobLightning() ? TITLE_TRUCK_SPEED_LIGHTNING : TITLE_TRUCK_SPEED;
  for (int i = 0; i < pPlot->GetNumPathPoints(); i++) {
    const POINT pt = pPlot->GetPathPoint(i);
    // The first path point is the route's start, given at time 0; every later point is added with
    // the speed.
    if (i == 0)
      pRoute->AddPoint(0, pt.x, pt.y);
    else
      pRoute->AddPointVel(fSpeed, pt.x, pt.y);
  }
  return pRoute;
}

int TitlePlotHardhatDriveLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  if (!pLogic) return 0;
  // State 0 sets DYN_CALLONDELETE, so the logic runs here once more as the sprite goes and the
  // route is freed.
  if (pLogic->GetState() == LOGIC_STATE_DELETE) {
    ReleaseRoute(pLogic);
    return 1;
  }
  CTitleMapPlot* pPlot = EffectPlotOf(pLogic);
  if (!pPlot) {
    pSprite->Remove();
    return 1;
  }
  if (pLogic->GetState() == 0) {
    // Cleared before anything else, so RouteOf never reads a stale pointer from a reused logic.
    pLogic->m_pUser2 = nullptr;
    pSprite->SetFlag(DYN_CALLONDELETE);
    // Parked off-screen until the first position from the route is known.
    pSprite->SetX(-100);
    pSprite->SetY(-100);
    pSprite->SetClipRect(kTruckClip);
    pLogic->SetState(kMakeRoute);
  }
  if (pLogic->GetState() == kMakeRoute) {
    // Frame 2 of the drive icon for a lightning job, frame 1 otherwise; the trail countdown
    // restarts at 100 ms.
    pSprite->SetImage("GAME_HOUSES_ICONS_DRIVE", pPlot->IsJobLightning() ? 2 : 1);
    pLogic->m_aryVars[V_TRAIL] = kTrailFirstMs;
    CZepFuncPointList* pRoute = TitleCreateHardhatDriveProjectile(g_dwGameTime, pPlot);
    // When no route can be built the truck stays in kMakeRoute and tries again next frame.
    if (!pRoute) return 1;
    pLogic->m_pUser2 = pRoute;
    pLogic->SetState(kDrive);
  }
  CZepFuncPointList* pRoute = RouteOf(pLogic);
  if (!pRoute) {
    pSprite->Remove();
    return 1;
  }
  double x = pSprite->GetX(), y = pSprite->GetY();
  // GetPos overwrites x and y with the route's place at the game time.
  pRoute->GetPos(double(g_dwGameTime), x, y);
  // On arrival one worker is shown at the plot, and the lead truck alone starts the job, before
  // the sprite removes itself.
  if (pRoute->Done()) {
    pPlot->IncJobNumDisplayWorkers();
    Sounds_TitleJobWorkerArrive();
    if (pLogic->m_aryVars[V_LEAD]) pPlot->StartJob();
    pSprite->Remove();
    return 1;
  }
  pSprite->SetX(int(x));
  pSprite->SetY(int(y));
  // When the countdown runs out a fading copy is left at the truck's new place.
  if (Utils_UpdateCountdownTimer(pLogic->m_aryVars[V_TRAIL], kTrailEveryMs)) AddTrail(pSprite);
  return 1;
}

int TitlePlotCollectRentAniLogic(CDynamic* pObj) { return RunPopUp(pObj, true); }
int TitlePlotSoldAniLogic(CDynamic* pObj) { return RunPopUp(pObj, false); }
// The glows are the play map's, on the title's house sets; the upgrade glow
// is not clipped.
int TitlePlotGlowLogic(CDynamic* pObj) {
  // Each glow differs only in its picture name and the two flags PlotLogics_RunGlow is given.
  return PlotLogics_RunGlow(pObj, g_TitleMapMgr.GetHouseImageSet(), "UPGRADE", false, false);
}
int TitlePlotPaintGlowLogic(CDynamic* pObj) {
  return PlotLogics_RunGlow(pObj, g_TitleMapMgr.GetHouseImageSet(), "PAINTGLOW", true, true);
}
int TitlePlotLandscapeGlowLogic(CDynamic* pObj) {
  return PlotLogics_RunGlow(pObj, g_TitleMapMgr.GetHouseImageSet(), "LANDSCAPEGLOW", false, true);
}

// The names here must match the strings the spawners pass; with false each name is set to null, so
// later sprites with them get no logic.
void TitlePlotEffects_Register(bool bOn) {
  const struct {
    const char* sName;
    LOGICFUNC pFunc;
  } kLogics[] = {
      {"TitlePlotHardhatDriveLogic", TitlePlotHardhatDriveLogic},
      {"TitlePlotCollectRentAniLogic", TitlePlotCollectRentAniLogic},
      {"TitlePlotSoldAniLogic", TitlePlotSoldAniLogic},
      {"TitlePlotGlowLogic", TitlePlotGlowLogic},
      {"TitlePlotPaintGlowLogic", TitlePlotPaintGlowLogic},
      {"TitlePlotLandscapeGlowLogic", TitlePlotLandscapeGlowLogic},
      // The celebrations are the play map's own.
      {"TitlePlotFireworkLogic", PlotFireworkLogic},
      {"TitlePlotStarLogic", PlotStarLogic},
      {"TitlePlotFlowerLogic", PlotFlowerLogic},
  };
  // Each entry is set by name, so running this twice with true leaves the same table.
  for (const auto& l : kLogics) Logics_SetFunction(l.sName, bOn ? l.pFunc : nullptr);
}
