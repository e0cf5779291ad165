// The time from the game's start to the first frame of the logo screen: the
// real start-up in this process (window, archives, information files,
// engine, the loading screen while the global resources load) on the content
// pack the build made, then the logo's first frame. Run it on a display with
// the resources folder named, as scripts/measure-logo-start does:
//   GABLEWOOD2_RESOURCES=build/game/data scripts/with-display build-bench/bench/bench_LogoStart
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/StateMgr.h"
#include "game/screens/Screens.h"
#include "platform/Profile.h"

namespace {

// Fresh data and preferences folders, so that no earlier run's settings or
// saves are read.
void FreshFolders() {
  char sData[] = "/tmp/gw2-bench-data-XXXXXX";
  char sConfig[] = "/tmp/gw2-bench-config-XXXXXX";
  if (mkdtemp(sData)) setenv("XDG_DATA_HOME", sData, 1);
  if (mkdtemp(sConfig)) setenv("XDG_CONFIG_HOME", sConfig, 1);
  WritePrivateProfileString("Display", "FullScreen", "0", nullptr);
}

void BM_StartToFirstLogoFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") || !std::getenv("GABLEWOOD2_RESOURCES")) {
    state.SkipWithError("needs DISPLAY and GABLEWOOD2_RESOURCES");
    return;
  }
  Screens_Register();
  double dInitMs = 0, dTotalMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreshFolders();
    CGameMgr::ResetTermOnceForTests();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    Game_ReadStartupFile();
    DWORD dwFlags = 0;
    int nWidth = 0, nHeight = 0;
    Game_GetWindowLayout(&dwFlags, &nWidth, &nHeight);
    const BOOL bStarted = g_GameApp.Init(nullptr, GAME_FULL_TITLE, "GABLEWOOD2", nullptr, dwFlags, nWidth, nHeight);
    const auto inited = std::chrono::steady_clock::now();
    if (!bStarted || g_StateMgr.GetCurStateID() != GAMESTATE_LOGO) {
      state.SkipWithError("the game did not reach the logo");
      g_GameApp.Term();
      return;
    }
    g_GameMgr.OnUpdate();  // the logo's first frame, shown
    const auto shown = std::chrono::steady_clock::now();
    state.PauseTiming();
    dInitMs += std::chrono::duration<double, std::milli>(inited - start).count();
    dTotalMs += std::chrono::duration<double, std::milli>(shown - start).count();
    g_GameApp.Term();
    state.ResumeTiming();
  }
  const double n = (double)state.iterations();
  state.counters["start_to_logo_ms"] = dTotalMs / n;
  state.counters["start_up_ms"] = dInitMs / n;
  Screens_Unregister();
}
BENCHMARK(BM_StartToFirstLogoFrame)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
