// The running half of the game manager: the frame, the routing of input to
// the current state, the command table, recovery from lost surfaces, the
// window/full-screen toggle, the audio volumes and the map cover sprites.

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/ImageMgr.h"
#include "engine/core/PageMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/rezmgr/RezMgr.h"
#include "game/app/BaseState.h"
#include "game/app/FrameLinks.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameLinks.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "game/app/GameUtils.h"
#include "game/app/HighScoreMgr.h"
#include "game/app/SaveGame.h"
#include "game/app/StateMgr.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/host/HostGL.h"
#include "lib/framework/ZepGameApp.h"
#include "platform/InstanceLock.h"
#include "platform/WinMessages.h"
#include "platform/WinTime.h"
#include "platform/host/HostWindow.h"

// OnUpdate subtracts the previous g_dwClockTime from the tick count before it moves g_dwClockTime
// on, so the value spans exactly one frame. DWORD subtraction keeps the span right even when the
// tick count wraps.
DWORD g_dwClockDeltaTime = 0;
// Both keep their last value on any frame where HostGL_GetMousePosition reports no position.
int g_xCursor = 0;
int g_yCursor = 0;
// OnKeyDown flips it only in developer mode. OnUpdate then returns before the framework update, so
// the clocks, the state, the music loader and the sound effects all stand still.
bool g_bTotalPause = false;
// OnDisplayChange ignores desktop changes while either flag is set, so the switch it starts never
// nests inside a restoration or inside another switch.
bool g_bRestoring = false;
bool g_bScreenChanging = false;
// Empty until a caller fills it. OnScreenChange writes "CANTRUNWINDOWED" here before it sends
// CMD_ZIFERRORBOX.
char g_sZifMsgID[256] = "";
// A writable array, so the text key shown by the CMD_QUIT question during play can be swapped
// without touching OnCommand.
char g_sQuitConfirmationPlayZifID[256] = "MSG_QUITCONFIRMATION_PLAY";
// CreateCoverSpritesForLevel does nothing while this is null. DeleteCoverSprites terminates it,
// deletes it and nulls it.
CCoverSpriteSet* g_pCoverSpriteSet = nullptr;
// -1 means none, 0 means the title's cut-outs, and a value above 0 is a map level. Only levels
// above 0 add the "MAPCOVERSPRITES" image set.
int g_nCoverSpriteLevel = -1;
// While this is null, Links logs a line and refuses, so the frame skips every box and screen
// callback that goes through it.
CFrameLinks* g_pFrameLinks = nullptr;

namespace {

// Commands of the table.
enum {
  // Local names for ids of the command table. OnCommand compares ids against these and also
  // against GAMECMD_ constants directly.
  CMD_TITLE = GAMECMD_LOGOTITLE,
  CMD_QUIT = GAMECMD_QUIT,
  CMD_NEWGAME = GAMECMD_NEWGAME,
  CMD_ABOUT = GAMECMD_ABOUT,
  CMD_TOGGLESCREEN = GAMECMD_TOGGLE_SCREEN,
  CMD_SELECT = 40011,
  CMD_BACKTOTITLE = GAMECMD_TITLE,
  CMD_SETSTATE = GAMECMD_SETSTATE,
  CMD_BOXANSWER = GAMECMD_BOXANSWER,
  CMD_MENU = GAMECMD_MENU,
  CMD_OPTIONSSTATE = GAMECMD_OPTIONSSTATE,
  CMD_STRINGBOX = 42063,
  CMD_SHOWDESKTOP = 42076,
  CMD_ZIFERRORBOX = 42077,
  CMD_TITLEIFNOT = 42080,
  CMD_SETCLOSING = 42106,
  CMD_CLEARCLOSING = 42107,
  CMD_PLAY = 42167,
  CMD_STRINGBOX2 = 42210,
  CMD_DOWNLOAD = 43081,
};

// Box ids and buttons.
enum {
  // Passed to DoZifBox and returned as lParam of CMD_BOXANSWER, where it tells the records
  // question apart from the quit question.
  BOX_RESETRECORDS = 42165,
};

// The restoration handler turns itself off while it runs and for good after
// a failure.
bool s_bRestorationEnabled = true;

// OnPaint, OnScreenChange and OnDisplayChange do their work only when the engine pointer exists
// and reports itself valid.
bool FrameEngineValid() { return g_pTrov && g_pTrov->IsValid(); }

// dynamic_cast yields null for states that do not derive from CBaseState, so OnRePaint, OnRestore
// and OnScreenChange reach only those.
CBaseState* AsBaseState(CZepGameState* pState) { return dynamic_cast<CBaseState*>(pState); }

// Null when there is no state archive manager or no such folder. Every caller then skips the image
// work.
CRezDir* FindDir(const char* sPath) { return g_pStateRezMgr ? g_pStateRezMgr->GetDirFromPath(sPath) : nullptr; }

// The parts the frame calls in the screens; false (and a log line) while
// they are not built in.
bool Links(const char* sWhat) {
  // True whenever g_pFrameLinks is set. sWhat only names the feature in the log line.
  if (g_pFrameLinks) return true;
  Utils_LogTrace("%s is not part of this build\n", sWhat);
  return false;
}

// Posting defers the message to the window's message loop instead of handling it inside the
// current call. It is dropped when there is no window.
void PostToWindow(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (g_hWnd) PostMessage(g_hWnd, msg, wParam, lParam);
}

// Does nothing without a current state, or when that state is not a CBaseState.
void RePaintCurrent() {
  CBaseState* pState = AsBaseState(g_StateMgr.GetCurState());
  if (pState) pState->OnRePaint(false);
}

// The flag is ignored, so the calls around restoration and screen switches have no visible effect.
void SetCursorWait(bool) {
  // The system cursor stays an arrow on this platform.
}

}  // namespace

// ---------------------------------------------------------------------------
// Frame

BOOL CGameMgr::OnUpdate() {
  // Gives up the rest of the thread's time slice to any other ready thread before the frame runs.
  Sleep(0);
  // A second start of the game asked this one to show itself.
  if (CInstanceLock::TakeShowRequest() && m_pGameWnd && m_pGameWnd->GetNativeWindow()) {
    Utils_LogTrace("Another start of the game found this one running: its window comes to the front\n");
    HostWindow_Raise(m_pGameWnd->GetNativeWindow());
  }
  // The window raise above still runs while paused; everything below is skipped, and the frame
  // still answers 1.
  if (g_bDevMode && g_bTotalPause) return 1;
  CZepGameMgr::OnUpdate();
  if (g_pGameLinks) g_pGameLinks->UpdateMusicLoader();

  // Example: after a 250 ms stall the step is capped to 100, so the game clock advances 100 while
  // g_dwClockDeltaTime records the full 250.
  DWORD dwStep = GetFrameTime();
  g_dwDeltaTime = dwStep > 100 ? 100 : dwStep;
  g_dwGameTime += g_dwDeltaTime;
  const DWORD dwNow = GetTickCount();
  g_dwClockDeltaTime = dwNow - g_dwClockTime;
  g_dwClockTime = dwNow;

  int x = 0, y = 0;
  if (HostGL_GetMousePosition(&x, &y)) {
    g_xCursor = x;
    g_yCursor = y;
  }

  // The state updates after both clocks and the cursor, so it sees this frame's values. The sound
  // effects update after the state.
  CZepGameState* pState = g_StateMgr.GetCurState();
  if (pState) pState->OnUpdate();
  if (g_pTrov && g_pTrov->GetSoundMgr()) g_pTrov->GetSoundMgr()->UpdateEffects();
  return 1;
}

// Only the logo state keeps running while the window is inactive. The answer is 0 in every case.
BOOL CGameMgr::OnInactiveUpdate() {
  CZepGameState* pState = g_StateMgr.GetCurState();
  if (pState && pState->GetID() == GAMESTATE_LOGO) pState->OnUpdate();
  return 0;
}

// Draws only while windowed with drawing allowed. When there is no state, or its OnPaint answers
// anything but 1, the manager draws the dynamic objects and swaps itself. The answer is 0 only
// without a window.
BOOL CGameMgr::OnPaint() {
  if (!m_pGameWnd) return 0;
  if (FrameEngineValid() && g_pTrov->IsDrawOK() && g_pTrov->IsWindowed()) {
    CZepGameState* pState = g_StateMgr.GetCurState();
    if (!pState || pState->OnPaint() != 1) {
      g_pTrov->DrawDynamicObjects();
      g_pTrov->FullSwap();
    }
  }
  // The window needs no update region on this platform: nothing to validate.
  return 1;
}

// ---------------------------------------------------------------------------
// Input: each goes to the current state.

#define GAME_TO_STATE(call)                         \
  CZepGameState* pState = g_StateMgr.GetCurState(); \
  return pState ? pState->call : 0

// Each handler answers whatever the current state answers, or 0 when there is no state.
BOOL CGameMgr::OnMouseMove(UINT flags, int x, int y) { GAME_TO_STATE(OnMouseMove(flags, x, y)); }
BOOL CGameMgr::OnLButtonDown(UINT flags, int x, int y) { GAME_TO_STATE(OnLButtonDown(flags, x, y)); }
BOOL CGameMgr::OnRButtonDown(UINT flags, int x, int y) { GAME_TO_STATE(OnRButtonDown(flags, x, y)); }
BOOL CGameMgr::OnLButtonUp(UINT flags, int x, int y) { GAME_TO_STATE(OnLButtonUp(flags, x, y)); }
BOOL CGameMgr::OnRButtonUp(UINT flags, int x, int y) { GAME_TO_STATE(OnRButtonUp(flags, x, y)); }
BOOL CGameMgr::OnChar(UINT character, LPARAM lParam) { GAME_TO_STATE(OnChar(character, lParam)); }
BOOL CGameMgr::OnImeChar(UINT character, LPARAM lParam) { GAME_TO_STATE(OnImeChar(character, lParam)); }
BOOL CGameMgr::OnUniChar(UINT character, LPARAM lParam) { GAME_TO_STATE(OnUniChar(character, lParam)); }
BOOL CGameMgr::OnImeComposition(HWND hWnd, WPARAM wParam, LPARAM lParam) {
  GAME_TO_STATE(OnImeComposition(hWnd, wParam, lParam));
}
BOOL CGameMgr::OnImeStartComposition(HWND hWnd, WPARAM wParam, LPARAM lParam) {
  GAME_TO_STATE(OnImeStartComposition(hWnd, wParam, lParam));
}
BOOL CGameMgr::OnImeEndComposition(HWND hWnd, WPARAM wParam, LPARAM lParam) {
  GAME_TO_STATE(OnImeEndComposition(hWnd, wParam, lParam));
}

#undef GAME_TO_STATE

// The state sees the key first, so a state that takes key 19 keeps the pause from toggling.
BOOL CGameMgr::OnKeyDown(UINT key, LPARAM lParam) {
  CZepGameState* pState = g_StateMgr.GetCurState();
  if (!pState) return 0;
  if (pState->OnKeyDown(key, lParam)) return 1;
  // Control-S: the developer's total pause.
  if (key == 19 && g_bDevMode) {
    g_bTotalPause = !g_bTotalPause;
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Commands

BOOL CGameMgr::OnCommand(UINT notifyCode, UINT id, LPARAM lParam) {
  // While the game starts no frame runs and the loading screen holds every
  // command back: quitting closes at once.
  if (id == CMD_QUIT && m_pGameApp && m_pGameApp->IsInitializing()) {
    // Closes straight away, without the quit question and without the two frames run below.
    if (g_hWnd) PostMessage(g_hWnd, WM_CLOSE, 0, 0);
    return 1;
  }
  CZepGameState* pState = g_StateMgr.GetCurState();
  // The current state gets first refusal; any nonzero answer ends the command here.
  if (pState && pState->OnCommand((int)notifyCode, (int)id, lParam)) return 1;

  switch (id) {
    // Commands that change or open a screen first run two whole frames.
    case CMD_QUIT:
    case CMD_NEWGAME:
    case CMD_SELECT:
    case CMD_OPTIONSSTATE:
    case GAMECMD_SCORENAME:
    case GAMECMD_SCORES:
    case GAMECMD_MOREGAMES:
    case CMD_PLAY:
    case GAMECMD_LOADGAME:
    case CMD_DOWNLOAD:
    case GAMECMD_TELLFRIEND:
      // Each call is a full frame, state update included, so the game clock can move on by up to
      // 200 ms before the command acts.
      OnUpdate();
      OnUpdate();
      break;
    default:
      break;
  }

  switch (id) {
    case CMD_TITLE:
    case CMD_BACKTOTITLE:
      g_StateMgr.SetState(GAMESTATE_TITLE);
      return 1;
    case CMD_QUIT:
      // Only play asks before quitting; every other state closes at once.
      if (g_StateMgr.GetCurStateID() == GAMESTATE_PLAY) {
        if (Links("The quit question"))
          g_pFrameLinks->DoZifBox(GAMEBOX_QUIT, "GAME_MESSAGEBOXHEADERS_QUITCONFIRMATION", g_sQuitConfirmationPlayZifID,
                                  MBCMD_YES, MBCMD_NO);
      } else {
        PostToWindow(WM_CLOSE, 0, 0);
      }
      return 1;
    case CMD_NEWGAME:
      // The play counter rises and g_dwSaveDataSize is zeroed before SetState, so both are in
      // place when play is entered.
      g_GameOptions.IncModePlay(g_nPlayMode);
      g_dwSaveDataSize = 0;
      g_StateMgr.SetState(GAMESTATE_PLAY);
      return 1;
    case CMD_ABOUT:
      if (Links("The about box")) g_pFrameLinks->DoAbout();
      return 1;
    case CMD_TOGGLESCREEN:
      // A failed toggle is only traced; the command still counts as handled.
      if (OnScreenChange() != 1) Zep_Trace("Toggle Screen failed!!!\n");
      return 1;
    case CMD_SELECT:
      g_StateMgr.SetState(GAMESTATE_SELECT);
      return 1;
    case GAMECMD_OPTIONS:
      if (Links("The options box")) g_pFrameLinks->DoOptions(true);
      return 1;
    case CMD_SETSTATE:
      // lParam carries the state id. The failure path of GAMECMD_LOADGAME posts this command to
      // reach the globe.
      g_StateMgr.SetState((DWORD)lParam);
      return 1;
    case CMD_BOXANSWER:
      // Answers from other boxes are consumed without action. Without g_pFrameLinks the button
      // reads as 0, so neither action runs.
      if (lParam == GAMEBOX_QUIT || lParam == BOX_RESETRECORDS) {
        const int nButton = g_pFrameLinks ? g_pFrameLinks->GetBoxButtonPressed() : 0;
        if (nButton == MBCMD_YES) {
          if (lParam == GAMEBOX_QUIT) {
            PostToWindow(WM_CLOSE, 0, 0);
          } else {
            // Empties all HIGHSCORE_NUM_MAPS local tables.
            for (int i = 0; i < HIGHSCORE_NUM_MAPS; i++) g_aryHighScoresLocal[i].RemoveAllEntries();
          }
        }
      }
      return 1;
    case CMD_MENU:
      g_StateMgr.PushState(GAMESTATE_MENU);
      return 1;
    case OPTCMD_CLOSED:
      // Only the clear-records answer of the options box acts. The header images are added before
      // the box opens so that its header can be drawn.
      if (lParam == OPTCMD_CLEARRECORDS) {
        CRezDir* pDir = FindDir("GAME_IMAGES_MESSAGEBOXHEADERS_HIGHSCORES");
        if (pDir && g_pTrov && g_pTrov->GetImageMgr())
          g_pTrov->GetImageMgr()->AddImageSets(pDir, "GAME_MESSAGEBOXHEADERS_HIGHSCORES", "_");
        if (Links("The reset-records question"))
          g_pFrameLinks->DoZifBox(BOX_RESETRECORDS, "GAME_MESSAGEBOXHEADERS_HIGHSCORES",
                                  "MSG_RESETHOMERECORDSCONFIRMATON", MBCMD_YES, MBCMD_NO);
      }
      return 1;
    case CMD_OPTIONSSTATE:
      g_StateMgr.PushState(GAMESTATE_OPTIONS);
      return 1;
    case GAMECMD_REPAINT:
      RePaintCurrent();
      return 1;
    case CMD_STRINGBOX:
    case CMD_STRINGBOX2:
      if (Links("The message box"))
        g_pFrameLinks->DoBox(GAMEBOX_OK, "GAME_MESSAGEBOXHEADERS_DEFAULT", (int)lParam, MBCMD_OK, 0);
      return 1;
    case GAMECMD_SCORENAME:
      g_StateMgr.PushState(GAMESTATE_SCORENAME);
      return 1;
    case GAMECMD_SCORES:
      g_StateMgr.SetState(GAMESTATE_SCORES);
      return 1;
    case CMD_SHOWDESKTOP:
      // With no current state the command does nothing; otherwise the screen is repainted before
      // the flip to the GDI surface.
      if (g_StateMgr.GetCurState()) {
        RePaintCurrent();
        if (g_pTrov && g_pTrov->GetDirectDrawMgr()) g_pTrov->GetDirectDrawMgr()->FlipToGDISurface();
      }
      return 1;
    case CMD_ZIFERRORBOX:
      if (Links("The message box"))
        g_pFrameLinks->DoZifBox(GAMEBOX_OK, "GAME_MESSAGEBOXHEADERS_BRAMBLEBUNS", g_sZifMsgID, MBCMD_OK, 0);
      return 1;
    case CMD_TITLEIFNOT:
      // Entering the title again is skipped when it is already the current state.
      if (g_StateMgr.GetCurStateID() != GAMESTATE_TITLE) g_StateMgr.SetState(GAMESTATE_TITLE);
      return 1;
    case GAMECMD_EMAILCAPTUREEXIT:
      if (Links("E-mail capture")) g_pFrameLinks->OnEmailCaptureExit(lParam);
      return 1;
    case GAMECMD_EMAILCAPTURE:
      if (Links("E-mail capture")) g_pFrameLinks->DoEmailCapture();
      return 1;
    case GAMECMD_MOREGAMES:
      if (Links("The internet check")) g_pFrameLinks->DoNetCheck(g_sMoreGamesURL);
      return 1;
    case GAMECMD_NETCHECKEXIT:
      if (Links("The internet check")) g_pFrameLinks->OnNetCheckExit(lParam);
      return 1;
    case GAMECMD_NONETEXIT:
      if (Links("The internet check")) g_pFrameLinks->OnNoNetExit(lParam);
      return 1;
    case CMD_SETCLOSING:
    case CMD_CLEARCLOSING:
      // The id itself picks the value: CMD_SETCLOSING sets the flag and CMD_CLEARCLOSING clears
      // it.
      if (m_pGameWnd) m_pGameWnd->SetClosingFlag(id == CMD_SETCLOSING);
      return 1;
    case CMD_PLAY:
      g_StateMgr.SetState(GAMESTATE_PLAY);
      return 1;
    case GAMECMD_LOADGAME:
      // In play mode 1 a failure only shows a box. In any other mode the globe state is posted, so
      // it takes effect after this command returns.
      if (!LoadGame()) {
        if (g_nPlayMode == 1) {
          // A save kept aside was told about in its own box.
          if (!CSaveGame::WasKeptAside() && Links("The message box"))
            g_pFrameLinks->DoZifMessage("ERROR_LOADGAME", false, GAMEBOX_OK);
        } else {
          PostToWindow(WM_COMMAND, CMD_SETSTATE, GAMESTATE_GLOBE);
          if (g_pFrameLinks) g_pFrameLinks->SetGlobeSelectLevel(true);
          Utils_LogTrace("Load game data failure, going to globe screen...\n");
        }
      }
      return 1;
    case CMD_DOWNLOAD:
      g_StateMgr.PushState(GAMESTATE_DOWNLOAD);
      return 1;
    case GAMECMD_LOADERROR:
      if (Links("The message box")) g_pFrameLinks->DoZifMessage("ERROR_LOADGAME", false, GAMEBOX_OK);
      return 1;
    case GAMECMD_TELLFRIEND:
      g_StateMgr.PushState(GAMESTATE_WORKINGTELLAFRIEND);
      return 1;
    default:
      break;
  }
  // Every id that neither the state nor the table took goes on to the framework.
  return CZepGameMgr::OnCommand(notifyCode, id, lParam);
}

// ---------------------------------------------------------------------------
// Lost surfaces and screen switches

void CGameMgr::ResetRestorationForTests() { s_bRestorationEnabled = true; }

// Answers 0 without an engine, image manager or current state, or while disabled, which blocks
// reentry. A page failure leaves it disabled, so every later call answers 0 until
// ResetRestorationForTests.
int CGameMgr::RestorationHandler() {
  Utils_LogTrace("RestorationHandler() - ENTER\n");
  if (!g_pTrov || !g_pTrov->GetImageMgr() || !g_StateMgr.GetCurState() || !s_bRestorationEnabled) return 0;
  s_bRestorationEnabled = false;
  Utils_LogTrace("RestorationHandler() - BEGIN\n");
  g_bRestoring = true;
  Utils_LogTrace("RestorationHandler() - Restore the pages...\n");
  SetCursorWait(true);

  if (!g_pTrov->GetPageMgr() || !g_pTrov->GetPageMgr()->Restore()) {
    Utils_LogTrace("RestorationHandler() - Page restoration failed\n");
    SetCursorWait(false);
    g_bRestoring = false;
    PostToWindow(WM_COMMAND, GAMECMD_REPAINT, 0);
    return 0;
  }

  Utils_LogTrace("RestorationHandler() - Restore global images\n");
  if (CRezDir* pDir = FindDir("GAME_IMAGES")) {
    int n = g_pTrov->GetImageMgr()->RestoreImageSets(pDir, "GAME", "_");
    Zep_Trace("Restored %i global game image sets\n", n);
  }
  Utils_LogTrace("RestorationHandler() - Restore message box draw statics\n");
  if (g_pFrameLinks) g_pFrameLinks->RestoreMessageBoxDrawStatics();
  // The paused state is restored before the current one, which is then drawn over it.
  if (CBaseState* pSaved = AsBaseState(g_StateMgr.GetSaveState())) {
    Utils_LogTrace("RestorationHandler() - Restore saved state\n");
    pSaved->OnRestore();
  }
  Utils_LogTrace("RestorationHandler() - Restore current game state\n");
  if (CBaseState* pCur = AsBaseState(g_StateMgr.GetCurState())) pCur->OnRestore();

  // A repaint is posted on failure and on success alike.
  PostToWindow(WM_COMMAND, GAMECMD_REPAINT, 0);
  SetCursorWait(false);
  s_bRestorationEnabled = true;
  g_bRestoring = false;
  Utils_LogTrace("RestorationHandler() - SUCCESS\n");
  return 1;
}

namespace {

// The play and title screens rebuild themselves after a switch of the screen
// mode; the others reload their pictures. The choice is by id.
void RebuildAfterScreenChange(CZepGameState* pState) {
  if (!pState) return;
  if (pState->GetID() == GAMESTATE_PLAY && g_pFrameLinks)
    g_pFrameLinks->PlayStateOnScreenChange(pState);
  else if (pState->GetID() == GAMESTATE_TITLE && g_pFrameLinks)
    g_pFrameLinks->TitleStateOnScreenChange(pState);
  else if (CBaseState* pBase = AsBaseState(pState))
    pBase->OnScreenChange();
}

}  // namespace

// Refused during both logo states and when the engine is not valid.
BOOL CGameMgr::OnScreenChange() {
  CZepGameState* pState = g_StateMgr.GetCurState();
  if (!FrameEngineValid() || !pState || pState->GetID() == GAMESTATE_LOGO || pState->GetID() == GAMESTATE_LOGO2)
    return 0;
  // Example: a desktop 768 high may go windowed, but one 720 high gets the CANTRUNWINDOWED box and
  // stays full screen.
  if (g_pTrov->IsFullScreen() && m_nDesktopHeight <= 767) {
    snprintf(g_sZifMsgID, sizeof(g_sZifMsgID), "%s", "CANTRUNWINDOWED");
    OnCommand(0, CMD_ZIFERRORBOX, 0);
    return 0;
  }

  // No drawing happens during the switch. Every exit after this point clears the no-draw mark and
  // g_bScreenChanging again.
  g_pTrov->SetNoDraw();
  g_bScreenChanging = true;
  if (!g_pTrov->ToggleScreen()) {
    g_pTrov->ClearNoDraw();
    g_bScreenChanging = false;
    return 0;
  }
  SetCursorWait(true);
  // The magenta key is set at the new bit depth before the image sets are recreated, so the
  // recreated images use it.
  if (g_pTrov->GetImageMgr()) g_pTrov->GetImageMgr()->SetSourceColorKey(255, 0, 255, g_pTrov->GetBitDepth());

  if (CRezDir* pDir = FindDir("GAME_IMAGES")) {
    // A missing image manager gives -1 and counts as failure; a missing folder skips this step
    // silently.
    int n = g_pTrov->GetImageMgr() ? g_pTrov->GetImageMgr()->ReCreateImageSets(pDir, "GAME", "_") : -1;
    if (n < 0) {
      Zep_Trace("Unable to recreate global game image sets after screen change\n");
      g_pTrov->ClearNoDraw();
      SetCursorWait(false);
      g_bScreenChanging = false;
      return 0;
    }
    Zep_Trace("%i global game image sets recreated due to screen change\n", n);
  }
  // Rebuilds the map cover images for a level above 0; the title and no level skip it.
  ReCreateCoverSpriteImages();
  if (g_pFrameLinks) g_pFrameLinks->MessageBoxDrawStaticsOnScreenChange();

  // The screen paused behind a box rebuilds itself as fully as the current
  // one: it is drawn again, as it stands, when the box goes.
  RebuildAfterScreenChange(g_StateMgr.GetSaveState());
  RebuildAfterScreenChange(g_StateMgr.GetCurState());

  // Drawing is allowed again before the repaint, so the repaint can draw.
  g_pTrov->ClearNoDraw();
  g_bScreenChanging = false;
  RePaintCurrent();
  SetCursorWait(false);
  return 1;
}

BOOL CGameMgr::OnDisplayChange() {
  // Answers 1 and does nothing unless a valid engine is windowed and no restoration or switch is
  // running.
  if (!FrameEngineValid() || !g_pTrov->IsWindowed() || g_bRestoring || g_bScreenChanging) return 1;
  ReadDesktopSize(&m_nDesktopWidth, &m_nDesktopHeight);
  // The new desktop size is in m_nDesktopHeight before OnScreenChange checks it.
  g_pTrov->ClearFlag(TROV_FLAG_WINDOWED);
  return OnScreenChange();
}

// ---------------------------------------------------------------------------
// Audio

void CGameMgr::UpdateAudioVolumes(int nEffects, int nMusic) {
  // Example: -5 becomes 0 and 130 becomes 100.
  nEffects = nEffects < 0 ? 0 : (nEffects > 100 ? 100 : nEffects);
  nMusic = nMusic < 0 ? 0 : (nMusic > 100 ? 100 : nMusic);
  CSoundMgr* pSound = g_pTrov ? g_pTrov->GetSoundMgr() : nullptr;
  if (pSound) pSound->SetMasterVolume(nEffects);
  // Stored even when there is no sound manager.
  g_nMusicVolume = nMusic;
  if (pSound) pSound->SetVolumeForType(2, nMusic);
  if (g_pFrameLinks) g_pFrameLinks->SetAmbientVolume(nMusic);
}

// ---------------------------------------------------------------------------
// Cover sprites

namespace {

// The archive folder of a map level's cut-outs, by name and found.
std::string CutoutsPath(int nLevel) {
  char sPath[64];
  // Example: level 3 gives "MAPS_IMAGES_CUTOUTS_LEVEL03".
  snprintf(sPath, sizeof(sPath), "MAPS_IMAGES_CUTOUTS_LEVEL%02i", nLevel);
  return sPath;
}
CRezDir* CutoutsDir(int nLevel) { return FindDir(CutoutsPath(nLevel).c_str()); }

}  // namespace

void CGameMgr::CreateCoverSpritesForLevel(int nLevel) {
  // Asking twice for the same level loads it only once.
  if (!g_pCoverSpriteSet || nLevel == g_nCoverSpriteLevel) return;
  CImageMgr* pImages = g_pTrov ? g_pTrov->GetImageMgr() : nullptr;
  if (g_nCoverSpriteLevel >= 0) {
    g_pCoverSpriteSet->Term(true);
    // Level 0 never added "MAPCOVERSPRITES", so only levels above 0 remove it.
    if (g_nCoverSpriteLevel > 0 && pImages) pImages->RemoveImageSet("MAPCOVERSPRITES");
  }
  if (nLevel > 0) {
    CRezDir* pDir = CutoutsDir(nLevel);
    if (pDir) {
      if (pImages) pImages->AddImageSets(pDir, "MAPCOVERSPRITES", "_");
      char sItem[32];
      // Example: level 7 gives "level07".
      snprintf(sItem, sizeof(sItem), "level%02i", nLevel);
      g_pCoverSpriteSet->Init("maps/images/cutouts", sItem, "MAPCOVERSPRITES", CutoutsPath(nLevel).c_str(), 2, 6401,
                              "DoNothing", true);
    } else {
      // A level whose folder is missing is recorded as -1, so the next request for the same level
      // tries again.
      nLevel = -1;
    }
  } else if (nLevel == 0) {
    g_pCoverSpriteSet->Init("title/info", "cutouts", "TITLE_CUTOUTS", "TITLE_IMAGES_CUTOUTS", 2, 6401, "DoNothing",
                            true);
  } else {
    // Any negative level ends as -1, after the old sprites were torn down.
    nLevel = -1;
  }
  g_nCoverSpriteLevel = nLevel;
}

void CGameMgr::ReCreateCoverSpriteImages() {
  // Only levels above 0 own image sets to rebuild.
  if (g_nCoverSpriteLevel <= 0) return;
  CRezDir* pDir = CutoutsDir(g_nCoverSpriteLevel);
  if (!pDir) {
    // A vanished folder marks no level, so later calls skip. The set itself is not terminated
    // here.
    g_nCoverSpriteLevel = -1;
    return;
  }
  if (g_pTrov && g_pTrov->GetImageMgr()) g_pTrov->GetImageMgr()->ReCreateImageSets(pDir, "MAPCOVERSPRITES", "_");
}

void CGameMgr::RestoreCoverSpriteImages() {
  if (g_nCoverSpriteLevel <= 0) return;
  CRezDir* pDir = CutoutsDir(g_nCoverSpriteLevel);
  if (!pDir) {
    g_nCoverSpriteLevel = -1;
    return;
  }
  if (g_pTrov && g_pTrov->GetImageMgr()) g_pTrov->GetImageMgr()->RestoreImageSets(pDir, "MAPCOVERSPRITES", "_");
}

// Terminates the set before deleting it. The image set is removed whenever a level of 0 or more
// was recorded.
void CGameMgr::DeleteCoverSprites() {
  if (g_pCoverSpriteSet) {
    g_pCoverSpriteSet->Term(true);
    delete g_pCoverSpriteSet;
    g_pCoverSpriteSet = nullptr;
  }
  if (g_nCoverSpriteLevel >= 0 && g_pTrov && g_pTrov->GetImageMgr())
    g_pTrov->GetImageMgr()->RemoveImageSet("MAPCOVERSPRITES");
  g_nCoverSpriteLevel = -1;
}

// ---------------------------------------------------------------------------
// Saved games

BOOL CGameMgr::SaveGameDataToMemory() { return CSaveGame::SaveGameDataToMemory(); }
// Each of these forwards to the CSaveGame static of the same name and returns its answer
// unchanged.
BOOL CGameMgr::SaveGameDataToFile() { return CSaveGame::SaveGameDataToFile(); }
BOOL CGameMgr::SaveGame() { return CSaveGame::SaveGame(); }
BOOL CGameMgr::LoadGame() { return CSaveGame::LoadGame(); }
BOOL CGameMgr::ExistValidSaveFile(int nMode) { return CSaveGame::ExistValidSaveFile(nMode); }
BOOL CGameMgr::DeleteSaveFile(int nMode) { return CSaveGame::DeleteSaveFile(nMode); }
