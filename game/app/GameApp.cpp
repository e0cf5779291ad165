#include "game/app/GameApp.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameWnd.h"
#include "game/app/PlayerFiles.h"
#include "game/app/StartupDialog.h"
#include "game/app/StateMgr.h"
#include "platform/WinTime.h"
#include "platform/host/HostEvents.h"
#include "platform/host/HostGL.h"

// Construction order at load: application, then engine and services, then
// the start-up file (the engine g_Trov lives with its class). The state
// manager comes first: the game manager's destructor still stops it at exit,
// so it must outlive the game manager.
CStateMgr g_StateMgr;
CGameApp g_GameApp;
CGameWnd g_GameWnd;
CGameMgr g_GameMgr;
CRezMgr g_RezMgr;
CZepRezWrapRezMgr g_ZepRezWrapRezMgr(&g_RezMgr);
CZepInfo g_StartupZepInfo;

void* g_hInst = nullptr;
bool g_bNoWindowMenu = false;
char g_sDataPathSubName[1024] = "Vantorr";
int g_nMenuHeight = 0;
int g_nScreenWidth = 0;
int g_nScreenHeight = 0;
int g_nCaptionHeight = 0;
int g_nBorderWidth = 0;
int g_nBorderHeight = 0;
int g_nTextHeight = 0;
int g_nTextWidth = 0;
HWND g_hWnd = nullptr;

const GameAccelerator_struct g_aryGameAccelerators[8] = {
    {1, GAMECMD_ABOUT},   {2, PLAYCMD_NOTHING},    {3, GAMECMD_MENUITEM3}, {4, GAMECMD_OPTIONS},
    {6, GAMECMD_MENUITEM6}, {8, GAMECMD_PASTE}, {9, GAMECMD_REPAINT},   {10, GAMECMD_QUIT},
};

CZepGameWnd* CGameApp::OnCreateGameWindow() { return &g_GameWnd; }

CZepGameMgr* CGameApp::OnCreateGameManager() { return &g_GameMgr; }

void CGameApp::OnDestroyGameWindow() { g_GameWnd.Term(); }

void CGameApp::OnDestroyGameManager() { g_GameMgr.Term(); }

void Game_ReadStartupFile() {
  g_hInst = reinterpret_cast<void*>(static_cast<uintptr_t>(0xDEADBEEFu));
  g_StartupZepInfo.Load("startup.zif");
  g_bNoWindowMenu = g_StartupZepInfo.GetValBool("STARTUP", nullptr, nullptr, "nowindowmenu", g_bNoWindowMenu);
  const char* pSubName =
      g_StartupZepInfo.GetValString("STARTUP", nullptr, nullptr, "DataPathSubName", g_sDataPathSubName);
  if (pSubName && pSubName != g_sDataPathSubName) {
    // At most 254 characters of it.
    size_t n = strnlen(pSubName, 254);
    memmove(g_sDataPathSubName, pSubName, n);
    g_sDataPathSubName[n] = 0;
  }
}

// The screen's measures. There is no menu bar and no system font to ask on
// this platform: the menu height and the window and text metrics stay 0;
// only the desktop size is read.
static void MeasureScreen() {
  HostDisplayMode mode;
  if (HostEvents_Init() && HostGL_GetDesktopMode(&mode)) {
    g_nScreenWidth = mode.nWidth;
    g_nScreenHeight = mode.nHeight;
  }
  g_nMenuHeight = 0;
}

void Game_GetWindowLayout(DWORD* pFlags, int* pWidth, int* pHeight) {
  DWORD dwFlags = GAME_WINDOW_FLAGS;
  int nHeight = GAME_WINDOW_HEIGHT;
  if (g_bNoWindowMenu) {
    dwFlags |= ZEPGAMEAPP_NOMAINMENU;
    nHeight -= g_nMenuHeight;
  }
  if (pFlags) *pFlags = dwFlags;
  if (pWidth) *pWidth = GAME_WINDOW_WIDTH;
  if (pHeight) *pHeight = nHeight;
}

namespace {

// Set while Game_Main runs: an exit() from inside (Xlib's handler when the
// display goes away calls it) must not run the destructors of the globals,
// which would call SDL on a dead connection and never return.
bool s_bInGameMain = false;

void EndWithoutDestructors() {
  if (!s_bInGameMain) return;
  fflush(nullptr);
  _exit(CPlayerFiles::IsTownLeftUnsaved() ? GAME_EXIT_TOWN_NOT_SAVED : 1);
}

int LeaveGameMain(int nResult) {
  s_bInGameMain = false;
  return nResult;
}

}  // namespace

int Game_Main() {
  // Registered after every global was made, so it runs before their
  // destructors.
  std::atexit(EndWithoutDestructors);
  s_bInGameMain = true;
  // One copy per player: a second start says so and touches nothing.
  if (!CPlayerFiles::TakeInstanceLock()) return LeaveGameMain(0);
  Game_ReadStartupFile();
  Sleep(100);
  if (!Startup_RunOptionsDialogIfShiftHeld()) return LeaveGameMain(0);
  MeasureScreen();
  DWORD dwFlags = 0;
  int nWidth = 0, nHeight = 0;
  Game_GetWindowLayout(&dwFlags, &nWidth, &nHeight);
  // The "Accelerators" items reach the game through the framework's menu-key
  // table as WM_COMMAND with the ids of g_aryGameAccelerators.
  if (!g_GameApp.Init(nullptr, GAME_FULL_TITLE, "GABLEWOOD2", nullptr, dwFlags, nWidth, nHeight)) {
    g_GameApp.Term();
    return LeaveGameMain(0);
  }
  g_hWnd = g_GameApp.GetGameWnd() ? g_GameApp.GetGameWnd()->GetHandle() : nullptr;
  g_GameApp.Run();
  g_GameApp.Term();
  return LeaveGameMain(CPlayerFiles::IsTownLeftUnsaved() ? GAME_EXIT_TOWN_NOT_SAVED : 0);
}
