// The game as a benchmark worker: starts as the game's entry does (the
// start-up file, a short pause, the window layout, the application), runs
// the game's own event loop and frame tick, and writes "ready" once the
// logo's first frame is on the screen, with the time the loading screen
// took. It then speaks the workers' protocol (BenchWorker.h); "play" starts
// a busy level (every plot of a 24-plot town built and jobs running).
//
// The screens and parts are wired as game/main.cpp wires them (Game_RegisterParts).
// With GW_BENCH_DECODE_WHOLE=1 in the environment the game decodes every
// picture of its sets as it loads them, as it did before pictures were
// decoded on first use: the same benchmark then measures both ways.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/BenchWorker.h"
#include "bench/BusyLevel.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Trov.h"
#include "game/GameLinks.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameTrace.h"
#include "game/app/StateMgr.h"
#include "game/hints/Effects.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/SignLogics.h"
#include "game/hints/SignMgr.h"
#include "game/hints/Spotlights.h"
#include "game/hints/TipMgr.h"
#include "game/play/BarMenuBuilding.h"
#include "game/play/BarMenuOffer.h"
#include "game/play/BarMenuPlot.h"
#include "game/play/BarMenuRes.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/PlayEventPart.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "game/play/TopBar.h"
#include "game/screens/MailState.h"
#include "game/screens/PopupTipState.h"
#include "game/screens/Screens.h"
#include "game/sim/GoalBase.h"
#include "game/sim/House.h"
#include "game/sim/MapMgr.h"
#include "game/sim/ModeMgr.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLogics.h"
#include "lib/framework/ZepEventLoop.h"
#include "lib/framework/ZepGameApp.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "platform/WinTime.h"
#include "platform/ddraw/FrameKeeper.h"

namespace {

void WireTheGame() { Game_RegisterParts(); }

// The loading screen's span, from the trace lines of the global resources.
double s_dLoadStart = 0, s_dPicturesDone = 0, s_dLoadDone = 0;

void TraceSink(const char* sLine) {
  const double dNow = gwbench::MonotonicMs();
  if (std::strstr(sLine, "Loading the global resources")) {
    s_dLoadStart = dNow;
    const char* sWhole = std::getenv("GW_BENCH_DECODE_WHOLE");
    if (sWhole && *sWhole == '1' && g_Trov.GetImageMgr()) g_Trov.GetImageMgr()->SetDecodeOnFirstUse(0);
  }
  if (std::strstr(sLine, "global game image sets")) s_dPicturesDone = dNow;
  if (std::strstr(sLine, "global game anis")) s_dLoadDone = dNow;
}

int s_nFrames = 0;
long long s_nRefilled = 0;  // pixels the frames refilled from the back page
double s_dLongestMs = 0;    // the longest frame since it was last cleared
void Tick(void*) {
  const double dStart = gwbench::MonotonicMs();
  g_GameApp.OnUpdate();
  s_dLongestMs = std::max(s_dLongestMs, gwbench::MonotonicMs() - dStart);
  s_nFrames++;
  if (CPageMgr* pPages = g_Trov.GetPageMgr()) s_nRefilled += pPages->GetLastRefill().GetPixelCount();
}

// Runs the game's loop until n more frames have run.
void RunFrames(int n) {
  const int nEnd = s_nFrames + n;
  while (s_nFrames < nEnd && !CZepEventLoop::IsQuitRequested()) CZepEventLoop::RunFor(gwbench::kTickMs);
}

}  // namespace

int main(int, char**) {
  WireTheGame();
  WritePrivateProfileString("Display", "FullScreen", "0", nullptr);
  Zep_SetTraceSink(TraceSink);
  Game_ReadStartupFile();
  Sleep(100);  // as the game's entry does
  DWORD dwFlags = 0;
  int nWidth = 0, nHeight = 0;
  Game_GetWindowLayout(&dwFlags, &nWidth, &nHeight);
  if (!g_GameApp.Init(nullptr, GAME_FULL_TITLE, "GABLEWOOD2", nullptr, dwFlags, nWidth, nHeight) ||
      g_StateMgr.GetCurStateID() != GAMESTATE_LOGO) {
    gwbench::Reply("error the game did not reach the logo");
    _exit(1);
  }
  g_hWnd = g_GameApp.GetGameWnd() ? g_GameApp.GetGameWnd()->GetHandle() : nullptr;
  CZepEventLoop::InstallTimer(0, ZEPGAMEAPP_FRAME_INTERVAL, Tick, nullptr);
  RunFrames(1);
  char s[200];
  std::snprintf(s, sizeof(s), "ready loading_ms=%.1f pictures_ms=%.1f hwm_kb=%ld faults=%ld",
                s_dLoadDone > s_dLoadStart ? s_dLoadDone - s_dLoadStart : 0.0,
                s_dPicturesDone > s_dLoadStart ? s_dPicturesDone - s_dLoadStart : 0.0, gwbench::PeakResidentKb(),
                gwbench::PageFaults());
  gwbench::Reply(s);
  std::string sCommand;
  int nCount = 0;
  while (gwbench::ReadCommand(&sCommand, &nCount)) {
    if (sCommand == "frames") {
      const double dStart = gwbench::ProcessCpuMs();
      s_nRefilled = 0;
      RunFrames(nCount);
      gwbench::Reply(gwbench::FramesReply(gwbench::ProcessCpuMs() - dStart, nCount) +
                     " refill_px=" + std::to_string(nCount > 0 ? s_nRefilled / nCount : 0) +
                     " longest_ms=" + std::to_string(s_dLongestMs));
    } else if (sCommand == "play") {
      // The longest frame is that of the town being built and run.
      const std::string sPlay = gwbench::StartBusyLevel(RunFrames, [] { s_dLongestMs = 0; });
      gwbench::Reply(sPlay + " longest_ms=" + std::to_string(s_dLongestMs));
    } else if (sCommand == "refill") {
      // What the last frame refilled, for a look at what the frames draw.
      std::string sRects = "refill";
      const CDrawnArea& area = g_Trov.GetPageMgr()->GetLastRefill();
      if (area.IsAll()) sRects += " all";
      for (int i = 0; i < area.GetCount(); i++) {
        const RECT& rc = area.GetRect(i);
        sRects += " " + std::to_string(rc.left) + "," + std::to_string(rc.top) + "-" + std::to_string(rc.right) +
                  "," + std::to_string(rc.bottom);
      }
      if (const CFrameKeeper* pKeeper = g_Trov.GetPageMgr()->GetWorkKeeper()) {
        sRects += " draws=" + std::to_string(pKeeper->GetDrawCount()) + " fallbacks=";
        for (int n = CFrameKeeper::FELL_PAGE_CHANGED; n < CFrameKeeper::FELL_COUNT; n++)
          sRects += (n > CFrameKeeper::FELL_PAGE_CHANGED ? "," : "") +
                    std::to_string(pKeeper->GetFallBacks(CFrameKeeper::Reason(n)));
      }
      gwbench::Reply(sRects);
    } else if (sCommand == "quit") {
      break;
    } else {
      gwbench::Reply("error unknown command " + sCommand);
    }
  }
  CZepEventLoop::RemoveTimer();
  g_GameApp.Term();
  std::fflush(nullptr);
  _exit(0);
}
