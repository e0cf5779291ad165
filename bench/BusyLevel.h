// The busy level of the frame benchmark, also drawn by the play screen's
// frame test: a level whose town has every plot it can have. Its sign is
// sent away with its button as a player does; each plot gets a house of the
// player's, the player money, workers and materials, and every plot that can
// starts a job (paint, else landscape, else upgrade); then the workers'
// trucks set off. runFrames(n) runs n frames of the game's loop.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/StateMgr.h"
#include "game/hints/SignMgr.h"
#include "game/play/PlayState.h"
#include "game/sim/House.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "platform/WinMessages.h"

namespace gwbench {

// "play level=..." with what was built and start_ms, the time from the
// request to the play screen's second frame; or "error ..." when no level
// has 24 plots. onStarted() is called once the level's screen is up.
template <class RunFrames, class OnStarted>
std::string StartBusyLevel(RunFrames runFrames, OnStarted onStarted) {
  const int aLevels[] = {34, 35, 33, 32, 36, 37, 38, 39, 40, 41, 42, 43, 31, 30};
  int nLevel = 0;
  double dStartMs = 0;
  for (int n : aLevels) {
    g_nPlayMode = 0;
    g_nStartLevel = n;
    const auto tStart = std::chrono::steady_clock::now();
    if (!g_StateMgr.SetState(GAMESTATE_PLAY)) continue;
    runFrames(2);
    dStartMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart).count();
    if (g_MapMgr.GetNumPlots() == MAP_MAX_PLOTS) {
      nLevel = n;
      break;
    }
  }
  if (!nLevel) return "error no level with 24 plots";
  onStarted();
  for (int k = 0; k < 10 && g_SignMgr.IsSignActive(); k++) {
    PostMessage(g_hWnd, WM_COMMAND, SIGNCMD_INTRO_CONTINUE, 0);
    runFrames(20);
  }
  int nModel = 1, nBuilt = 0;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    for (int k = 0; k < 64 && !CHouse::IsValidModel(nModel); k++) nModel = nModel % 40 + 1;
    if (g_MapMgr.InitPlotHouse(i, nModel, PLAYER_OWNER_ID)) nBuilt++;
    nModel = nModel % 40 + 1;
  }
  g_Player.AddMoney(5000000, false);
  g_Player.AddWorkers(200);
  g_Player.AddMaterials(5000);
  g_MapMgr.Draw(true);
  int nJobs = 0;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(i);
    if (!pPlot) continue;
    if (pPlot->CanStartPaintJob())
      nJobs += pPlot->StartPaintJob(1 + i % 4) ? 1 : 0;
    else if (pPlot->CanStartLandscapeJob())
      nJobs += pPlot->StartLandscapeJob() ? 1 : 0;
    else if (pPlot->CanStartUpgradeJob())
      nJobs += pPlot->StartUpgradeJob() ? 1 : 0;
  }
  runFrames(80);
  char s[200];
  std::snprintf(s, sizeof(s), "play level=%d plots=%d built=%d jobs=%d state=%d sign=%d start_ms=%.1f", nLevel,
                g_MapMgr.GetNumPlots(), nBuilt, nJobs, int(g_StateMgr.GetCurStateID()), g_SignMgr.IsSignActive() ? 1 : 0,
                dStartMs);
  return s;
}

}  // namespace gwbench
