/*
 * Runs the title town and its autoplay. Each frame the plot manager updates first, then eight
 * actions each count down their own wait. When an action's wait runs out and its random roll
 * succeeds, it starts a job on a randomly picked plot and sets a new wait. The waits and the
 * construct draw are file-level statics shared by every call, so they carry over between title
 * visits until TitleTown_ResetAutoplay restores them.
 */
#include "game/screens/TitleTown.h"

#include "game/app/GameUtils.h"
#include "game/screens/TitleHouseSprites.h"
#include "game/screens/TitleMapMgr.h"
#include "game/screens/TitlePlotEffects.h"
#include "lib/std/ZepRand.h"
#include "lib/std/ZepRandom.h"

namespace {

// Start waits in ms, indexed by the TITLEPLAY_ actions; s_aryWait begins with the same values, and
// ResetAutoplay copies these back into it.
const DWORD kStartWaits[TITLEPLAY_NUM_ACTIONS] = {2000, 5000, 1000, 1000, 1000, 1000, 3000, 3000};
// The wait after a lost roll.
const DWORD kLostRollWait = 1000;

// Models 2 to 5 appear twice among the twenty entries, so two of the drawn indices lead to each of
// them.
const int s_aTitleConstructModels[] = {2, 3, 4, 5, 6, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 2, 3, 4, 5};
const int kNumConstructModels = int(sizeof(s_aTitleConstructModels) / sizeof(s_aTitleConstructModels[0]));

DWORD s_aryWait[TITLEPLAY_NUM_ACTIONS] = {2000, 5000, 1000, 1000, 1000, 1000, 3000, 3000};
CZepRandom hrConstructs;

// One action's turn: true when its wait is over and its roll is won (a
// lost roll waits 1000 ms). The wait stays 0 until the action sets one.
bool Turn(int nAction, int nChance) {
  DWORD& dwWait = s_aryWait[nAction];
  // A countdown still running ends the turn; a lost roll below waits kLostRollWait before rolling
  // again, instead of rolling every frame.
  if (!Utils_UpdateCountdownTimer(dwWait, 0)) return false;
  if (!Zep_IsRandomChance(nChance)) {
    dwWait = kLostRollWait;
    return false;
  }
  return true;
}

// A player's house of the title in its normal state, there long enough.
CTitleMapPlot* SettledHouse(DWORD dwAfter) {
  CTitleMapPlot* p = g_TitleMapMgr.GetRandomPlotEx(PLOTSTATE_NORMAL, 1, HOUSE_TYPE_HOUSE);
  // Null also when the house has held its state for dwAfter ms or less, so a house that has just
  // changed state is left alone for a while.
  return p && p->GetStateTime() > dwAfter ? p : nullptr;
}

}  // namespace

void TitleTown_UpdatePlots() {
  CTitleMapMgr& mgr = g_TitleMapMgr;
  if (Turn(TITLEPLAY_CONSTRUCT, 25)) {
    if (CTitleMapPlot* p = mgr.GetRandomPlotEx(PLOTSTATE_NORMAL, 1, HOUSE_TYPE_LOT)) {
      // The draw is set up lazily over the indices 0 to 19, and is set up again after
      // ResetAutoplay replaces it with a fresh one.
      if (!hrConstructs.IsInitialized()) hrConstructs.Init(0, kNumConstructModels - 1);
      const int i = hrConstructs.GetUniqueValue(0, true);
      // An index outside the list falls back to the first model.
      const int nModel = s_aTitleConstructModels[i >= 0 && i < kNumConstructModels ? i : 0];
      if (p->StartConstructJob(nModel)) s_aryWait[TITLEPLAY_CONSTRUCT] = 3000;
    }
  }
  if (Turn(TITLEPLAY_DEMOLISH, 20)) {
    // After a demolition, the next one comes sooner (2000 ms) when at most one plot is empty, and
    // otherwise after 4000 ms.
    if (CTitleMapPlot* p = mgr.GetRandomHouseOrBuildingPlot(PLOTSTATE_NORMAL, 1))
      if (p->StartDemolishJob()) s_aryWait[TITLEPLAY_DEMOLISH] = mgr.GetNumEmptyPlots() <= 1 ? 2000 : 4000;
  }
  if (Turn(TITLEPLAY_PAINT, 15)) {
    CTitleMapPlot* p = SettledHouse(2000);
    if (p && !p->GetHouse()->IsPainted()) {
      p->StartPaintJob(Zep_GetRandom(1, 5));
      s_aryWait[TITLEPLAY_PAINT] = 4000;
    }
  }
  if (Turn(TITLEPLAY_LANDSCAPE, 15)) {
    CTitleMapPlot* p = SettledHouse(2000);
    if (p && !p->GetHouse()->IsLandscaped()) {
      p->StartLandscapeJob();
      s_aryWait[TITLEPLAY_LANDSCAPE] = 4000;
    }
  }
  if (Turn(TITLEPLAY_SELL, 15)) {
    if (CTitleMapPlot* p = SettledHouse(3000)) {
      p->SetState(PLOTSTATE_FORSALE);
      s_aryWait[TITLEPLAY_SELL] = 7000;
    }
  }
  if (Turn(TITLEPLAY_BUY, 25)) {
    CTitleMapPlot* p = mgr.GetRandomPlotEx(PLOTSTATE_FORSALE, 1, HOUSE_TYPE_HOUSE);
    // Only listings older than 3000 ms are bought, so the for-sale state shows for a while first.
    if (p && p->GetStateTime() > 3000) {
      p->DoBuy();
      s_aryWait[TITLEPLAY_BUY] = 5000;
    }
  }
  if (Turn(TITLEPLAY_RENT, 25)) {
    if (CTitleMapPlot* p = SettledHouse(5000)) {
      p->DoCollectRentAni();
      s_aryWait[TITLEPLAY_RENT] = 7500;
    }
  }
  if (Turn(TITLEPLAY_GLOW, 15)) {
    if (CTitleMapPlot* p = SettledHouse(1000)) {
      p->DoUpgradeAni();
      s_aryWait[TITLEPLAY_GLOW] = 7500;
    }
  }
}

DWORD TitleTown_GetWaitTimer(int nAction) {
  // An action outside the range reads as 0.
  return nAction >= 0 && nAction < TITLEPLAY_NUM_ACTIONS ? s_aryWait[nAction] : 0;
}

void TitleTown_ResetAutoplay() {
  for (int i = 0; i < TITLEPLAY_NUM_ACTIONS; i++) s_aryWait[i] = kStartWaits[i];
  hrConstructs = CZepRandom();
}

const int* TitleTown_GetConstructModels(int& nCount) {
  nCount = kNumConstructModels;
  return s_aTitleConstructModels;
}

bool TitleTown_Init() {
  if (g_TitleMapMgr.Init()) {
    Utils_LogTrace("The title town is up with %i plots\n", g_TitleMapMgr.GetNumPlots());
    return true;
  }
  Utils_LogTrace("The title town could not be set up (its plot or layout file, or its pictures, are missing)\n");
  g_TitleMapMgr.Term();
  return false;
}

void TitleTown_Term() { g_TitleMapMgr.Term(); }

void TitleTown_Update() {
  // Without a valid town, neither the plots nor the autoplay run.
  if (!g_TitleMapMgr.IsValid()) return;
  g_TitleMapMgr.Update();
  TitleTown_UpdatePlots();
}

void TitleTown_Draw(bool bFull) { g_TitleMapMgr.Draw(bFull); }

void TitleTown_OnScreenChange() { g_TitleMapMgr.OnScreenChange(); }

void TitleTown_OnRestore() { g_TitleMapMgr.OnRestore(); }

void TitleTown_Register() {
  TitleHouseSprites_Register(true);
  TitlePlotEffects_Register(true);
}

void TitleTown_Unregister() {
  TitleHouseSprites_Register(false);
  TitlePlotEffects_Register(false);
}
