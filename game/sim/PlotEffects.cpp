/*
 * Spawns short-lived effect sprites on a map plot: splash, pop-ups, star, firework, sparkle and
 * flower bursts, glows and earnings flights. It also builds praise topic strings for first
 * constructions and upgrades, and sends appeal flows to the top bar. Each sprite comes from the
 * Trov's dynamic manager under a named logic, with the plot stored in the logic's m_pUser1 and an
 * optional start delay. Bursts add a random amount to a running delay so their particles appear
 * one after another. Functions answer how many sprites or flows they made, and 0 for a null plot.
 */
#include "game/sim/PlotEffects.h"

#include <cstdio>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/GenericLogics.h"
#include "game/app/User.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseLogics.h"
#include "game/sim/HouseSounds.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapLinks.h"
#include "game/sim/MapMgr.h"
#include "game/sim/PlotLogics.h"
#include "game/sim/SimClock.h"
#include "game/sim/TownLinks.h"
#include "lib/std/ZepRand.h"

namespace {

const int kEffectDepth = 1890;

CSprite* AddEffect(int x, int y, int z, const char* sLogic, CMapPlot* pPlot, DWORD dwDelay) {
  // Without a valid Trov nothing is added and null is answered.
  if (!g_Trov.IsValid()) return nullptr;
  CSprite* p = g_Trov.GetDynamicMgr()->AddSprite(HOUSE_EFFECT_SPRITE_ID, x, y, z, sLogic, 0);
  // A sprite without a logic is answered as is, with no plot attached and no delay set; callers
  // still count it as made.
  if (!p || !p->GetLogic()) return p;
  p->GetLogic()->m_pUser1 = pPlot;
  // A delay of 0 leaves the logic's timing as it is.
  if (dwDelay) p->GetLogic()->SetTimeDelay(dwDelay);
  return p;
}

struct PlotModelRect {
  int x, y, w, h, yCentre;
};
// Gives the plot's map position, the model's size, and a centre moved down by half the model's
// adjust, e.g. y=300 with adjust 40 gives yCentre 320.
PlotModelRect RectOf(CMapPlot* pPlot, int nModel) {
  PlotModelRect r = {pPlot->GetMapX(), pPlot->GetMapY(), 0, 0, 0};
  int nAdjust = 0;
  HD_GetModelRectInfo(nModel, r.w, r.h, nAdjust);
  r.yCentre = r.y + nAdjust / 2;
  return r;
}

bool TutorialRunning() { return Town()->IsTutorialActive(); }
bool Campaign() { return g_nPlayMode == 0; }

// Pop-ups are added at 0,0, not at the plot; the answer is 1 only when the plot and the sprite
// both exist.
int PopUp(CMapPlot* pPlot, const char* sLogic, DWORD dwDelay) {
  return pPlot && AddEffect(0, 0, kEffectDepth, sLogic, pPlot, dwDelay) ? 1 : 0;
}

// Takes no null plot, since every caller has checked it. The glow sits at the plot's position at
// depth 0.
CSprite* AddGlow(CMapPlot* pPlot, const char* sLogic, int nColor) {
  CSprite* p = AddEffect(pPlot->GetMapX(), pPlot->GetMapY(), 0, sLogic, pPlot, 0);
  PlotLogics_SetGlow(p, pPlot->GetHouseModel(), nColor);
  return p;
}

}  // namespace

int PlotEffects_DoSplashAni(CMapPlot* pPlot) {
  if (!pPlot) return 0;
  int w = 0, h = 0, nAdjust = 0;
  // The splash is moved down by the full adjust, where RectOf uses half.
  HD_GetModelRectInfo(pPlot->GetHouseModel(), w, h, nAdjust);
  CSprite* p = AddEffect(pPlot->GetMapX(), pPlot->GetMapY() + nAdjust, kEffectDepth, "AniAlphaForwardCustomLogic",
                         pPlot, 0);
  if (!p) return 0;
  p->SetImage("GAME_HOUSES_SPLASH");
  p->SetAni("GAME_FORWARD100", 0);
  if (CLogic* pLogic = p->GetLogic()) {
    // Fades over 500 ms of game time, starting now.
    pLogic->m_aryVars[GLOGIC_VAR_FADESTART] = g_dwGameTime;
    pLogic->m_aryVars[GLOGIC_VAR_FADEEND] = g_dwGameTime + 500;
  }
  return 1;
}

// Sold and rejected-offer pop-ups wait 700 ms before starting.
int PlotEffects_DoSoldAni(CMapPlot* pPlot) { return PopUp(pPlot, "PlotSoldAniLogic", 700); }
int PlotEffects_DoOfferRejectAni(CMapPlot* pPlot) { return PopUp(pPlot, "PlotRejectOfferAniLogic", 700); }
int PlotEffects_DoCompoundAni(CMapPlot* pPlot) { return PopUp(pPlot, "PlotCompoundAniLogic", 0); }

int PlotEffects_DoCollectRentAni(CMapPlot* pPlot) {
  // Rent, profit and interest all share one pop-up logic and differ only in which plots qualify.
  return pPlot && pPlot->GetHouseType() == HOUSE_TYPE_HOUSE ? PopUp(pPlot, "PlotCollectRentAniLogic", 0) : 0;
}

int PlotEffects_DoCollectProfitAni(CMapPlot* pPlot) {
  return pPlot && pPlot->GetHouseType() == HOUSE_TYPE_SHOP ? PopUp(pPlot, "PlotCollectRentAniLogic", 0) : 0;
}

int PlotEffects_DoCollectInterestAni(CMapPlot* pPlot) {
  if (!pPlot) return 0;
  const int nModel = pPlot->GetHouseModel();
  return nModel == HOUSE_MODEL_BANK || nModel == HOUSE_MODEL_COSTMART ? PopUp(pPlot, "PlotCollectRentAniLogic", 0)
                                                                       : 0;
}

int PlotEffects_DoUpgradeAni(CMapPlot* pPlot) {
  if (!pPlot) return 0;
  HouseSounds_UpgradeStarLaunch();
  const PlotModelRect r = RectOf(pPlot, pPlot->GetHouseModel());
  // Stars spread across the model's width, from a quarter of its height above the centre down to
  // the centre.
  const int nStars = g_LevelMgr.IsTutorialLevel() ? 10 : 20;
  int nMade = 0;
  DWORD dwDelay = 0;
  for (int i = 0; i < nStars; i++) {
    const int x = Zep_GetRandom(r.x - r.w / 2, r.x + r.w / 2);
    const int y = Zep_GetRandom(r.yCentre - r.h / 4, r.yCentre);
    // The first star starts at once and each later one adds 50–250 ms, so 20 stars span roughly 1
    // to 5 s.
    if (i > 0) dwDelay += DWORD(Zep_GetRandom(50, 250));
    if (AddEffect(x, y, kEffectDepth, "PlotStarLogic", pPlot, dwDelay)) nMade++;
  }
  // The glow counts too, so up to nStars+1 sprites are made.
  if (AddGlow(pPlot, "PlotGlowLogic", 0)) nMade++;
  return nMade;
}

int PlotEffects_GetNumRockets(int nModel) {
  // Later rules override earlier ones. A prepass always gives 5; an already-built model gives 7
  // even in a tutorial; a first build in a tutorial gives 10.
  int n = 20;
  if (g_LevelMgr.IsTutorialLevel()) n = 10;
  if (!g_User.IsFirstTimeHouseConstruction(nModel)) n = 7;
  if (Sim_GetPlaySubState() == SIM_SUBSTATE_PREPASS) n = 5;
  return n;
}

int PlotEffects_DoModelConstructAni(CMapPlot* pPlot, int nModel) {
  if (!pPlot) return 0;
  const PlotModelRect r = RectOf(pPlot, nModel);
  const int nRockets = PlotEffects_GetNumRockets(nModel);
  int nMade = 0;
  // Rockets start 500 ms after the call and then 100–500 ms apart.
  DWORD dwDelay = 500;
  for (int i = 0; i < nRockets; i++) {
    const int x = Zep_GetRandom(r.x - r.w / 2, r.x + r.w / 2);
    const int y = Zep_GetRandom(r.yCentre - r.h / 2, r.yCentre);
    if (i > 0) dwDelay += DWORD(Zep_GetRandom(100, 500));
    if (AddEffect(x, y, kEffectDepth, "PlotFireworkLogic", pPlot, dwDelay)) nMade++;
  }
  HouseSounds_FireworkLaunch();
  // The Surf Shop of the campaign gets no first-time line.
  if (Campaign() && nModel == HOUSE_MODEL_SURFSHOP) g_User.SetHouseConstructed(nModel);
  return nMade;
}

bool PlotEffects_GetConstructPraise(int nModel, char* sTopic, size_t nSize) {
  // The buffer is emptied first, so a false answer leaves an empty string; a null or zero-size
  // buffer is left untouched.
  if (!sTopic || nSize == 0) return false;
  sTopic[0] = 0;
  if (TutorialRunning() || !g_User.IsFirstTimeHouseConstruction(nModel)) return false;
  if (Campaign() && (nModel == HOUSE_MODEL_KIDPARK || nModel == HOUSE_MODEL_WORKSHOP)) return false;
  // E.g. model 12 gives "FirstTimeHouse_12"; a short buffer truncates it.
  snprintf(sTopic, nSize, "FirstTimeHouse_%i", nModel);
  return true;
}

int PlotEffects_DoPaintAni(CMapPlot* pPlot) {
  if (!pPlot) return 0;
  HouseSounds_PaintGlowLaunch();
  const PlotModelRect r = RectOf(pPlot, pPlot->GetHouseModel());
  int nMade = 0;
  DWORD dwDelay = 0;
  // Twelve sparkles, added hidden, over the model's full height around its centre.
  for (int i = 0; i < 12; i++) {
    const int x = Zep_GetRandom(r.x - r.w / 2, r.x + r.w / 2);
    const int y = Zep_GetRandom(r.yCentre - r.h / 2, r.yCentre + r.h / 2);
    if (i > 0) dwDelay += DWORD(Zep_GetRandom(150, 250));
    CSprite* p = AddEffect(x, y, kEffectDepth, "AniCycleRemove", pPlot, dwDelay);
    if (!p) continue;
    p->SetDrawFlag(VISUAL_HIDDEN);
    p->SetImage("GAME_PARTICLES_SPARKLE");
    p->SetAni("GAME_FORWARD125", 0);
    nMade++;
  }
  // The glow takes the house's paint color, and the plot is expected to hold a house.
  if (AddGlow(pPlot, "PlotPaintGlowLogic", pPlot->GetHouse()->GetPaintColor())) nMade++;
  return nMade;
}

int PlotEffects_DoLandscapeAni(CMapPlot* pPlot) {
  if (!pPlot) return 0;
  HouseSounds_LandscapeFlowerLaunch();
  const PlotModelRect r = RectOf(pPlot, pPlot->GetHouseModel());
  int nMade = 0;
  DWORD dwDelay = 0;
  for (int i = 0; i < 17; i++) {
    // Flowers stay in the middle half of the width, from the centre down a third of the height.
    const int x = Zep_GetRandom(r.x - r.w / 4, r.x + r.w / 4);
    const int y = Zep_GetRandom(r.yCentre, r.yCentre + r.h / 3);
    if (i > 0) dwDelay += DWORD(Zep_GetRandom(80, 175));
    if (AddEffect(x, y, kEffectDepth, "PlotFlowerLogic", pPlot, dwDelay)) nMade++;
  }
  if (AddGlow(pPlot, "PlotLandscapeGlowLogic", 0)) nMade++;
  return nMade;
}

int PlotEffects_DoEarningsAni(CMapPlot* pPlot, DWORD dwShowTime, DWORD dwTakeOffTime) {
  // Only in campaign from level 4, for a plot the player owns.
  if (!pPlot || !Campaign() || g_nLevel < 4 || !pPlot->IsOwnedByPlayer() || !g_Trov.IsValid()) return 0;
  // The flying value is a number sprite of the play screen; without them
  // there is nothing to fly.
  if (!g_pHouseNumbers) {
    // Logged once per run, however many flights are refused.
    static bool s_bLogged = false;
    if (!s_bLogged) Utils_LogTrace("The map's number sprites are not part of this build: no earnings flights\n");
    s_bLogged = true;
    return 0;
  }
  // Depth 1900 sits just above kEffectDepth.
  CSprite* p = g_Trov.GetDynamicMgr()->AddSprite(HOUSE_EARNINGS_SPRITE_ID, pPlot->GetMapX(), pPlot->GetMapY(), 1900,
                                                 "HouseAddValueToEarningsLogic", 0);
  if (!p || !p->GetLogic()) return 0;
  p->GetLogic()->m_pUser1 = pPlot;
  HouseLogics_SetEarningsTimes(p, dwShowTime, dwTakeOffTime);
  return 1;
}

bool PlotEffects_GetUpgradePraise(int nUpgradeID, char* sTopic, size_t nSize) {
  if (!sTopic || nSize == 0) return false;
  sTopic[0] = 0;
  // An upgrade id of 0 never gets praise.
  if (nUpgradeID == 0 || TutorialRunning() || !g_User.IsFirstHouseUpgrade(nUpgradeID)) return false;
  snprintf(sTopic, nSize, "FirstUpgrade_%i", nUpgradeID);
  return true;
}

int PlotEffects_DoNewConstructionAppealFlow(CMapPlot* pPlot, DWORD dwTime) {
  if (!pPlot) return 0;
  const int nAppeal = CMapMgr::GetAppealForModel(pPlot->GetHouseModel());
  // A model with no appeal makes no flows at all.
  if (nAppeal == 0) return 0;
  MapLinks()->AddTopBarAppealFlowForPlot(pPlot, nAppeal, dwTime);
  int nFlows = 1;
  CMapPlot* aryTouching[MAP_MAX_PLOTS - 1];
  const int n = g_MapMgr.FillArrayWithTouchingPlots(pPlot, aryTouching, PLOT_TOUCH_RADIUS);
  for (int i = 0; i < n; i++) {
    // Only touching houses get a flow, e.g. the plot plus two touching houses and a shop give 3.
    if (aryTouching[i]->GetHouseType() != HOUSE_TYPE_HOUSE) continue;
    MapLinks()->AddTopBarAppealFlowForPlot(aryTouching[i], nAppeal, dwTime);
    nFlows++;
  }
  return nFlows;
}
