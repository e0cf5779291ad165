/*
 * Runs the casual map select. Init loads the base, resets the unlock counter, builds the buttons,
 * adds the music, title sign and spotlights, then draws and fades in. GetMapButton derives each
 * button's place, command and picture from the profile's casual status. Open maps send 201–206 and
 * locked ones 301–306, which OnCommand turns into a new game, a confirmation box or a lock
 * explanation. The GUI manager and the unlock counter are file-static, so every instance shares
 * them.
 */
#include "game/screens/EndlessState.h"

#include <cstdio>

#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/hints/Fades.h"
#include "game/play/PlayState.h"
#include "game/screens/DialogUtils.h"
#include "game/screens/GlobeCity.h"
#include "game/screens/GlobeState.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/TitleLinks.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "platform/WinInput.h"
#include "platform/WinMessages.h"

namespace {

const int kEndlessCmdNewGame = GAMECMD_NEWGAME;
const int kEndlessCmdBackToTitle = GAMECMD_TITLE;
const int kEndlessCmdBoxAnswer = GAMECMD_BOXANSWER;
// The box that asks before a new game replaces the saved one.
const int kEndlessBoxReplaceSave = 45164;
// The unlock fires on exactly the seventh ENDLESSCMD_UNLOCK after Init reset the counter.
const int kEndlessUnlockClicks = 7;
const int kEndlessButtonFlags = 640;
const int kTitleSpriteID = 1701;
const int kTitleX = 179, kTitleY = 66;
// The mark of a map already passed: a badge on its card, over the button.
const DWORD kPassedMarkID = 1703;
// Offset of the badge from the button's position.
const int kPassedMarkDX = -86, kPassedMarkDY = 4;
// Casual status from which a map counts as passed.
const int kCasualPassed = 2;
const int kEndlessKeyEscape = 27;

// Map nMap sits at column (nMap-1)%2 and row (nMap-1)/2; the colour follows the row.
const int kColumnX[2] = {384, 900};
const int kRowY[3] = {270, 442, 614};
const char* const kPairColours[3] = {"GREEN", "GOLD", "RED"};

CZepGuiMgr s_EndlessZepGui;
int s_nEndlessUnlockCounter = 0;

bool EndlessEngineValid() { return g_pTrov && g_pTrov->IsValid(); }

void EndlessPost(int nCmd, LPARAM lParam = 0) { PostMessage(g_hWnd, WM_COMMAND, nCmd, lParam); }

// Removes every dynamic sprite, the title sign and the badges included.
void RemoveAllSprites() {
  if (EndlessEngineValid() && g_pTrov->GetDynamicMgr()) g_pTrov->GetDynamicMgr()->RemoveAll();
}

}  // namespace

CEndlessState::CEndlessState() {}

CEndlessState::~CEndlessState() {}

CZepGuiMgr& CEndlessState::GetGui() { return s_EndlessZepGui; }

int CEndlessState::GetUnlockCounter() { return s_nEndlessUnlockCounter; }

CEndlessState::MapButton CEndlessState::GetMapButton(int nMap, int nStatus) {
  MapButton b = {};
  // An out-of-range map gives a zeroed button: command 0 and an empty set name.
  if (nMap < 1 || nMap > ENDLESS_NUM_MAPS) return b;
  const int i = nMap - 1;
  b.x = kColumnX[i % 2];
  b.y = kRowY[i / 2];
  // Map 4 with status 0: i = 3, x = 900, y = 442, command 304, set
  // "ENDLESS_BUTTONS_PLAYGOLDLOCKED"; map 1 is never locked.
  const bool bLocked = nMap >= 2 && nStatus == 0;
  b.nCommand = (bLocked ? 300 : 200) + nMap;
  snprintf(b.sSet, sizeof(b.sSet), "ENDLESS_BUTTONS_PLAY%s%s", kPairColours[i / 2], bLocked ? "LOCKED" : "");
  return b;
}

BOOL CEndlessState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  SetThemeCursor(THEME_CURSOR_BUSY);
  const BOOL bLoaded = CBaseState::Init(dwID, nParam, pParam, dwFlags);
  SetThemeCursor(THEME_CURSOR_ARROW);
  // A failed base load returns before anything is added.
  if (!bLoaded) return 0;
  s_nEndlessUnlockCounter = 0;
  AddGuiControls();
  if (g_pGlobeShowLinks)
    g_pGlobeShowLinks->MusicTrack(99, 3000);
  else
    Utils_LogTrace("CEndlessState - the music is not built in\n");
  if (EndlessEngineValid() && g_pTrov->GetDynamicMgr()) {
    // Its ID 1701 is the one OnLButtonDown looks up for the unlock clicks.
    CSprite* pTitle = Globe_AddSprite(kTitleSpriteID, kTitleX, kTitleY, 1890, "DoNothing", "ENDLESS_TITLE", 1,
                                      nullptr, 0, false);
    if (!pTitle) Utils_LogTrace("CEndlessState - no title sign\n");
  }
  if (g_pGlobeShowLinks)
    g_pGlobeShowLinks->AddSpotlights(3);
  else
    Utils_LogTrace("CEndlessState - the spotlights are not built in\n");
  DrawMainObjects();
  Fades_DoRandomTransition(750);
  Zep_ForceShowCursor();
  return 1;
}

void CEndlessState::Term() {
  // Tiles still queued show this screen's pictures, which go with it.
  if (g_pTrov && g_pTrov->GetFixedMgr()) g_pTrov->GetFixedMgr()->RemoveAll();
  CBaseState::Term();
  RemoveAllSprites();
  s_EndlessZepGui.Term();
  Clear();
}

void CEndlessState::Clear() {
  RemoveAllSprites();
  CBaseState::Clear();
}

BOOL CEndlessState::OnExit(DWORD) {
  if (EndlessEngineValid() && g_pTitleLinks) g_pTitleLinks->StopMusicTrack(3000);
  return 1;
}

BOOL CEndlessState::OnPop(DWORD dwPoppedID) {
  // Repaints once a pushed state pops; returning from the score name goes on to the scores.
  OnRePaint(false);
  if (dwPoppedID == GAMESTATE_SCORENAME) EndlessPost(GAMECMD_SCORES);
  return 1;
}

BOOL CEndlessState::OnUpdate() {
  // Rebuilds the controls whenever the GUI holds none.
  if (s_EndlessZepGui.GetNumControls() == 0) AddGuiControls();
  s_EndlessZepGui.Update();
  s_EndlessZepGui.Draw(false);
  UpdateTrov32();
  return 1;
}

BOOL CEndlessState::OnCommand(int, int nID, LPARAM lParam) {
  if (nID >= ENDLESSCMD_FIRSTMAP && nID <= ENDLESSCMD_LASTMAP) {
    // A new casual game replaces the saved one only once the player says so.
    g_nStartLevel = nID - 200;
    // False means no casual game is saved, so the game starts at once; otherwise the answer
    // arrives later as a box answer.
    if (!Dlg_AskBeforeReplacingSavedGame(1, kEndlessBoxReplaceSave)) EndlessPost(kEndlessCmdNewGame);
    return 1;
  }
  if (nID == kEndlessCmdBoxAnswer && lParam == kEndlessBoxReplaceSave) {
    // Only Yes starts the game, at the level stored when the map was clicked.
    if (CMessageBoxState::m_nButtonPressed == MBCMD_YES) EndlessPost(kEndlessCmdNewGame);
    return 1;
  }
  if (nID >= ENDLESSCMD_FIRSTLOCKED && nID <= ENDLESSCMD_LASTLOCKED) {
    char sKey[32];
    // Command 304 reads key "EndlessLocked4".
    snprintf(sKey, sizeof(sKey), "EndlessLocked%i", nID - 300);
    Dlg_DoZifMessageWithTitleImage("GAME_MESSAGEBOXHEADERS_MAPLOCKED", sKey, true, GAMEBOX_OK);
    return 1;
  }
  switch (nID) {
    case ENDLESSCMD_HIGHSCORES:
      OnUpdate();
      g_StateMgr.PushState(GAMESTATE_SCORENAME);
      return 1;
    case ENDLESSCMD_UNLOCK:
      // After the seventh click the counter passes 7, so further clicks do nothing until Init
      // resets it.
      if (++s_nEndlessUnlockCounter == kEndlessUnlockClicks) {
        g_User.UnlockCasualLevels();
        if (g_pGlobeShowLinks) g_pGlobeShowLinks->StopGlobeMusic();
        // Re-entering this state rebuilds the buttons with every map open.
        EndlessPost(GAMECMD_SETSTATE, GAMESTATE_ENDLESS);
      }
      return 1;
    case ENDLESSCMD_MENU:
      OnUpdate();
      EndlessPost(kEndlessCmdBackToTitle);
      return 1;
    default:
      return 0;
  }
}

BOOL CEndlessState::OnKeyDown(UINT nChar, LPARAM) {
  // Other keys are left unhandled.
  if (nChar != kEndlessKeyEscape) return 0;
  EndlessPost(ENDLESSCMD_MENU);
  return 1;
}

BOOL CEndlessState::OnMouseMove(UINT nFlags, int x, int y) {
  s_EndlessZepGui.OnMouseMove((unsigned short)nFlags, x, y);
  return 1;
}

BOOL CEndlessState::OnLButtonDown(UINT nFlags, int x, int y) {
  // A control takes the click first; the title sign is checked only when none did.
  if (s_EndlessZepGui.OnLButtonDown((unsigned short)nFlags, x, y)) return 1;
  // The developer's unlock: clicks on the title sign.
  CDynamicMgr* pDyn = EndlessEngineValid() ? g_pTrov->GetDynamicMgr() : nullptr;
  CSprite* pTitle = pDyn ? pDyn->GetSpriteFromID(kTitleSpriteID) : nullptr;
  if (g_bDevMode && pTitle && Utils_IsPointInSprite(pTitle, x, y, 0, 0)) EndlessPost(ENDLESSCMD_UNLOCK);
  return 1;
}

BOOL CEndlessState::OnLButtonUp(UINT nFlags, int x, int y) {
  s_EndlessZepGui.OnLButtonUp((unsigned short)nFlags, x, y);
  return 1;
}

BOOL CEndlessState::OnRePaint(bool) {
  DrawMainObjects();
  return 1;
}

void CEndlessState::AddGuiControls() {
  // The GUI is rebuilt from scratch, and the badges are removed by ID first, so a rebuild does not
  // stack copies.
  s_EndlessZepGui.Term();
  s_EndlessZepGui.Init(g_hWnd, nullptr);
  Utils_RemoveSpriteID(kPassedMarkID, true);
  for (int nMap = 1; nMap <= ENDLESS_NUM_MAPS; nMap++) {
    const int nStatus = g_User.GetCasualLevelStatus(nMap);
    const MapButton b = GetMapButton(nMap, nStatus);
    Globe_AddButton(&s_EndlessZepGui, b.nCommand, b.x, b.y, b.sSet, kEndlessButtonFlags);
    // A map passed wears its badge, so the player sees what is done.
    if (nStatus >= kCasualPassed)
      Globe_AddSprite(kPassedMarkID, b.x + kPassedMarkDX, b.y + kPassedMarkDY, 11, "DoNothing", "ENDLESS_PASSED", 1,
                      nullptr, 0, false);
  }
  Globe_AddButton(&s_EndlessZepGui, ENDLESSCMD_MENU, 512, 746, "ENDLESS_BUTTONS_MENU", kEndlessButtonFlags);
}

void CEndlessState::DrawMainObjects() {
  // The background tile is queued first; fixed objects are drawn before dynamic ones, so the
  // sprites show over it.
  if (g_pTrov && g_pTrov->GetFixedMgr()) g_pTrov->GetFixedMgr()->AddTile(512, 384, "ENDLESS_SCREENS", 1, 0);
  s_EndlessZepGui.Draw(true);
  if (EndlessEngineValid()) {
    g_pTrov->DrawFixedObjects();
    g_pTrov->DrawDynamicObjects();
  }
}
