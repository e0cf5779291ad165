// The game's outermost objects: the application (which makes the game's
// window and manager for the framework), the process-wide values the entry
// sets, the engine's archive and text services, and the entry itself.
#pragma once

#include "engine/rezmgr/RezMgr.h"
#include "lib/framework/ZepGameApp.h"
#include "lib/info/ZepInfo.h"
#include "lib/rez/ZepRezWrapRezMgr.h"

class CGameApp : public CZepGameApp {
 public:
  CZepGameWnd* OnCreateGameWindow() override;
  CZepGameMgr* OnCreateGameManager() override;
  void OnDestroyGameWindow() override;
  void OnDestroyGameManager() override;
};

// Window flags of the entry: windowed, centred and the two carried bits.
#define GAME_WINDOW_FLAGS 0x115
#define GAME_WINDOW_WIDTH 1024
#define GAME_WINDOW_HEIGHT 768

// The commands of the "Accelerators" menu, in item order (items 5 and 7 are
// separators).
struct GameAccelerator_struct {
  int nItem;
  UINT nCommand;
};
extern const GameAccelerator_struct g_aryGameAccelerators[8];

extern CGameApp g_GameApp;
extern CRezMgr g_RezMgr;
extern CZepRezWrapRezMgr g_ZepRezWrapRezMgr;
// "startup.zif" only.
extern CZepInfo g_StartupZepInfo;

extern void* g_hInst;
extern bool g_bNoWindowMenu;
extern char g_sDataPathSubName[1024];
extern int g_nMenuHeight;
extern int g_nScreenWidth, g_nScreenHeight;
extern int g_nCaptionHeight;
extern int g_nBorderWidth, g_nBorderHeight;
extern int g_nTextHeight, g_nTextWidth;
extern HWND g_hWnd;

// Steps 1-4 of the entry: the module value and "startup.zif".
void Game_ReadStartupFile();
// The window size and flags the entry asks for.
void Game_GetWindowLayout(DWORD* pFlags, int* pWidth, int* pHeight);
// The whole entry: returns the process result: 0 (also when start-up failed
// or the start-up dialog was cancelled), or GAME_EXIT_TOWN_NOT_SAVED when
// play was last left with its town unsaved (its last save kept). A game
// whose display goes away ends at once with GAME_EXIT_DISPLAY_LOST, or
// GAME_EXIT_TOWN_NOT_SAVED when its town could not be written then or was
// left unsaved before (see CGameMgr::OnDisplayLost).
int Game_Main();
#define GAME_EXIT_DISPLAY_LOST 1
#define GAME_EXIT_TOWN_NOT_SAVED 3
