/*
 * Runs the title screen: Init sets up the town (when its part is present), the buttons, the
 * dropping logo, an ambient track, an external background, music and an optional e-mail capture,
 * and OnUpdate then advances the town and GUI per frame and adds timed hints. Buttons and boxes
 * talk back through WM_COMMAND messages that OnCommand routes, often by posting a further command,
 * so one click can cross several handlers in turn. The file-level statics hold the title's
 * session, are reset in Init and shared by all the methods; g_pTitleLinks supplies the optional
 * parts, and Links logs each one missing once. Title_Register installs the state maker and the
 * logo logic, and Title_Unregister removes them.
 */
#include "game/screens/TitleState.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Page.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "game/app/GameUtils.h"
#include "game/app/Logics.h"
#include "game/app/Sounds.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "game/hints/Fades.h"
#include "game/hints/TipMgr.h"
#include "game/play/PlayState.h"
#include "game/screens/DialogUtils.h"
#include "game/screens/EmailCaptureState.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/TitleLogics.h"
#include "game/screens/TitleLinks.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "lib/std/ZepRand.h"
#include "platform/WinInput.h"
#include "platform/WinMessages.h"
#include "platform/WinTime.h"

// Set to ask for another logo shake; the logo's rest state clears it as it starts the shake.
bool g_bTitleShakeLogo = false;
// Kept across states so a return to the title does not restart the music; OnExit clears it unless
// the next state is the scores or the title.
bool g_bIsPlayingTitleMusic = false;
CTitleLinks* g_pTitleLinks = nullptr;

namespace {

// Commands the title posts or answers.
enum {
  // Incoming command ids are compared with these, so changing one changes which message the title
  // answers.
  CMD_NEWGAME = GAMECMD_NEWGAME,
  CMD_SETSTATE = GAMECMD_SETSTATE,
  CMD_BOXANSWER = GAMECMD_BOXANSWER,
  CMD_PROFILELIST = 44074,
  CMD_PROFILENAME = 44069,
  CMD_SAVEWARNING = 45163,
  CMD_TELLFRIENDCLOSED = 45166,
  CMD_MAILSSENT = 45175,
  CMD_TELLFRIENDBAD = 45176,
  CMD_TELLFRIENDFAILED = 45177,
  CMD_RISENHOUSE = 45240,
  CMD_CASUALSCORES = 45243
};

// Box ids and buttons.
enum {
  // The box ids go to the dialogs and come back as the lParam of CMD_BOXANSWER; PROFILE_NEW and
  // PROFILE_DELETE arrive as the lParam of CMD_PROFILELIST.
  BOX_DELETEPROFILE = 44076,
  BOX_PROFILEREOPEN = 44077,
  BOX_SAVEWARNING = 45164,
  PROFILE_NEW = 44073,
  PROFILE_DELETE = 44072
};

// The main buttons sit at depth 10, the corner column of special buttons at 9999.
const int kMainZ = 10;
const int kMainFlags = 0x280;
const int kSpecialZ = 9999;
const int kSpecialFlags = 0x1280;
const int kMakerX = 923, kMakerY = 713;
// After 20 s on the title the career button flashes once, after 45 s the tip arrow appears once,
// and town clicks in the first 5 s are not answered.
const unsigned long kFlashAfterMs = 20000;
const unsigned long kTipArrowAfterMs = 45000;
const unsigned long kBadClickAfterMs = 5000;
// A click with y from 1 to 659 that no button took counts as a click on the town.
const int kTownBottom = 659;
const int kTipArrowX = 197, kTipArrowY = 662;
// The greeting's last row, with its shadow.
const int kGreetingBottom = 685;

// Logo logic states and places.
enum { LOGO_NEW = 0, LOGO_REST = 5, LOGO_DROP = 15, LOGO_SHAKE = 5123 };
// The logo drops from y -110 to y 155 at x 500 over 500 ms.
const int kLogoX = 500, kLogoY = 155, kLogoStartY = -110;
const DWORD kLogoDropMs = 500;
enum { LOGOVAR_START = 0, LOGOVAR_END = 1, LOGOVAR_SHAKE = 2 };

// The sum of g_dwDeltaTime over OnUpdate calls since Init.
unsigned long s_dwStateTime = 0;
// Once set, OnUpdate returns at once, so nothing moves while the title hands over to the scores.
bool s_bExitingToScoreName = false;
bool s_bDidButtonFlash = false;
bool s_bDidTipArrow = false;
// The external picture took the place of the town's background.
bool s_bExternalShown = false;
// The town is running (its part is built in and it started).
bool s_bTownUp = false;
// The one GUI manager for the title's buttons, rebuilt by AddGuiControls and exposed through
// GetGui.
CZepGuiMgr s_TitleZepGui;
// The ambient track order: each of the three once per cycle.
std::set<int> s_UsedAmbients;

bool TitleEngineValid() { return g_pTrov && g_pTrov->IsValid(); }

CDynamicMgr* DynMgr() { return g_pTrov ? g_pTrov->GetDynamicMgr() : nullptr; }

// The more-games buttons are shown when the build asks for them and names
// the page they open.
bool MoreGamesShown() { return g_bMoreGamesButton && g_sMoreGamesURL[0] != 0; }

// Posted, not sent, so the command is handled after the current handler returns.
void TitlePost(int nID, LPARAM lParam) { PostMessage(g_hWnd, WM_COMMAND, (WPARAM)nID, lParam); }

// What the title goes without: named once in the log.
CTitleLinks* Links(const char* sWhat) {
  // Each distinct text is logged once per run, however often the part is asked for.
  static std::set<std::string> s_Logged;
  if (g_pTitleLinks) return g_pTitleLinks;
  if (s_Logged.insert(sWhat).second) Utils_LogTrace("CTitleState - %s is not part of this build\n", sWhat);
  return nullptr;
}

bool StateBuiltIn(DWORD dwID) { return CStateMgr::HasStateMaker(dwID); }

// A box over the title; the state manager refuses (with a log line) one
// whose screen is not built in.
bool PushBox(DWORD dwID) { return g_StateMgr.PushState(dwID) != 0; }

// Casual play opens once the player has unlocked level 4.
bool CasualOpen() { return g_User.GetHighestUnlockedLevel() > 3; }

// On from the title into the campaign: the globe, or level one while the
// globe is not built in.
void LeadOnToCareer() {
  if (StateBuiltIn(GAMESTATE_GLOBE)) {
    TitlePost(CMD_SETSTATE, GAMESTATE_GLOBE);
  } else {
    Utils_LogTrace("CTitleState - no globe in this build: straight to level one\n");
    TitlePost(CMD_NEWGAME, 0);
  }
}

// A control that fails to start or to join the manager is deleted and null comes back.
CZepGuiTrov32SpriteButtonCtrl* AddButton(int nID, int x, int y, int z, int nCommand, const char* sSet, int nFlags) {
  CZepGuiTrov32SpriteButtonCtrl* pCtrl = new CZepGuiTrov32SpriteButtonCtrl;
  if (!pCtrl->Init(nID, x, y, z, nCommand, g_pTrov, sSet, nFlags) || !s_TitleZepGui.AddControl(pCtrl, true)) {
    delete pCtrl;
    return nullptr;
  }
  return pCtrl;
}

void AddCasualButton() {
  // Both casual buttons use the same place; only one is added.
  if (CasualOpen())
    AddButton(TITLECMD_CASUAL, 730, 711, kMainZ, TITLECMD_CASUAL, "TITLE_BUTTONS_PLAYENDLESS", kMainFlags);
  else
    AddButton(TITLECMD_CASUALLOCKED, 730, 711, kMainZ, TITLECMD_CASUALLOCKED, "TITLE_BUTTONS_PLAYENDLESS_LOCKED",
              kMainFlags);
}

void AddTipArrow() {
  // The arrow's picture is centred on the spot, pointing down-right at the
  // career button; the tip manager places arrows by their tip.
  CImage* pImage = g_pTrov && g_pTrov->GetImageMgr() ? g_pTrov->GetImageMgr()->GetImage("GAME_POPUPS_ARROWS_DIR3", 1)
                                                      : nullptr;
  if (!pImage) return;
  // With a 40 by 40 picture the offsets are 16 each, so the arrow is placed at (213, 678).
  const int hw = pImage->GetWidth() / 2 - 4, hh = pImage->GetHeight() / 2 - 4;
  CTipMgr::AddTipArrowSprite(kTipArrowX + hw, kTipArrowY + hh, 3, true, 0);
}

// The town's still picture while the town itself is not built in.
void DrawStillTown() {
  CFixedMgr* pFixed = g_pTrov ? g_pTrov->GetFixedMgr() : nullptr;
  // Frame 2 of TITLE_SCREENS once the external picture was shown, frame 1 otherwise.
  if (pFixed) pFixed->AddTile(512, 384, "TITLE_SCREENS", s_bExternalShown ? 2 : 1, 0);
}

void DrawTitleText(const char* sText, RECT rc, int nHeight, DWORD dwShadow, BYTE byShadowAlpha, UINT nFlags) {
  Utils_DrawZepTextToPages(sText, &rc, "PRIMARY", 0, nHeight, 0x0FFFFFFF, 255, 1, 1, dwShadow, byShadowAlpha, 0,
                           nFlags, 75);
}

// Runs the title's frame once before a command acts.
void RunOneFrame(CTitleState* pState) { pState->OnUpdate(); }

}  // namespace

// ---------------------------------------------------------------------------

CTitleState::CTitleState() {}

CTitleState::~CTitleState() {}

unsigned long CTitleState::GetStateTime() { return s_dwStateTime; }

CZepGuiMgr& CTitleState::GetGui() { return s_TitleZepGui; }

// Longer names get a smaller greeting: a 16-character name gets 1100, more than 24 gets 950, and
// no name counts as 0 characters and gets 1200.
int CTitleState::GreetingHeight(const char* sName) {
  const size_t n = sName ? strlen(sName) : 0;
  if (n > 24) return 950;
  if (n > 20) return 1000;
  if (n > 14) return 1100;
  return 1200;
}

BOOL CTitleState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  // The busy cursor shows only while the base state loads; a failed load returns 0 before any of
  // the title's statics are touched.
  SetThemeCursor(THEME_CURSOR_BUSY);
  const BOOL bLoaded = CBaseState::Init(dwID, nParam, pParam, dwFlags);
  SetThemeCursor(THEME_CURSOR_ARROW);
  if (!bLoaded) return 0;
  s_dwStateTime = 0;
  s_bExitingToScoreName = false;
  s_bDidButtonFlash = false;
  s_bDidTipArrow = false;
  s_bExternalShown = false;
  g_bTitleShakeLogo = false;
  // The level globals go back to 1 so a game started from here begins at level one.
  g_nLevel = 1;
  g_nStartLevel = 1;
  g_bGlobeSelectLevel = false;
  g_bGameActive = false;

  s_bTownUp = false;
  // The town counts as up only when its part is present and InitTown succeeds; later calls check
  // s_bTownUp before using g_pTitleLinks for the town.
  if (CTitleLinks* pLinks = Links("The title town")) s_bTownUp = pLinks->InitTown();
  AddGuiControls();

  if (CDynamicMgr* pDyn = DynMgr()) {
    // The logo is drawn above all else at depth 99999 and its logic first runs after 500 ms.
    CSprite* pLogo = pDyn->AddSprite(TITLE_SPRITE_LOGO, 0, 0, 99999, "TitleLogoLogic", 0);
    if (pLogo && pLogo->GetLogic()) pLogo->GetLogic()->SetTimeDelay(500);
  }
  // Level 0 here, and -1 in Term.
  g_GameMgr.CreateCoverSpritesForLevel(0);

  // A new order of the three bird tracks in each cycle of three entries.
  if (s_UsedAmbients.size() >= 3) s_UsedAmbients.clear();
  // A random track is moved on to the next unused one: with 2 used, a draw of 2 gives 3; with 1
  // and 3 used, a draw of 1 gives 2. The loop ends because the set was emptied when all three were
  // used.
  int nTrack = Zep_GetRandom(1, 3);
  while (s_UsedAmbients.count(nTrack)) nTrack = nTrack % 3 + 1;
  s_UsedAmbients.insert(nTrack);
  if (CTitleLinks* pLinks = Links("The ambient track")) pLinks->PlayAmbientTrack(nTrack, 1000);

  // The external picture goes in before the first draw, so the still town already picks frame 2.
  DoExternalScreen();
  DrawMainObjects();
  Fades_DoRandomTransition(750);
  Zep_ForceShowCursor();

  // Music starts only when none is playing, so coming back from the scores keeps the track.
  if (!g_bIsPlayingTitleMusic) {
    if (CTitleLinks* pLinks = Links("Music")) pLinks->StopMusicTrack(750);
    PlayMusicLoop();
  }
  AddSpecialButtons();

  // The e-mail capture, when the build turns it on: on the first title of
  // a run, until the address has been handed over. A player never asked is
  // asked; a stored address is sent again.
  static bool bEmailOneShot = false;
  // bEmailOneShot is static, so this runs on the first title of a run only; Init returns right
  // after posting the dialog, which comes 333 ms later.
  if (g_bDoEmailCapture && !bEmailOneShot && !g_bEmailPosted) {
    bEmailOneShot = true;
    if (!g_sEmail[0] && !g_bDidEmailDlg) {
      Sleep(333);
      TitlePost(GAMECMD_EMAILCAPTURE, 0);
      g_bDidEmailDlg = true;
      return 1;
    }
    // A stored address is sent again by posting the dialog's OK answer without showing it.
    if (g_sEmail[0]) TitlePost(GAMECMD_EMAILCAPTUREEXIT, MBCMD_OK);
  }
  return 1;
}

void CTitleState::Term() {
  // The base state ends first; the town ends only if it started, then every sprite, fixed object
  // and control goes.
  CBaseState::Term();
  if (g_pTitleLinks) {
    g_pTitleLinks->TermAmbient();
    if (s_bTownUp) g_pTitleLinks->TermTown();
  }
  s_bTownUp = false;
  g_GameMgr.CreateCoverSpritesForLevel(-1);
  if (TitleEngineValid()) {
    if (DynMgr()) DynMgr()->RemoveAll();
    if (g_pTrov->GetFixedMgr()) g_pTrov->GetFixedMgr()->RemoveAll();
  }
  s_TitleZepGui.Term();
  Clear();
}

void CTitleState::Clear() {
  if (TitleEngineValid() && DynMgr()) DynMgr()->RemoveAll();
  CBaseState::Clear();
}

BOOL CTitleState::OnEnter(DWORD) { return 1; }

BOOL CTitleState::OnPush(DWORD) { return 1; }

BOOL CTitleState::OnExit(DWORD dwNextID) {
  // Leaving for anything but the scores or the title clears the music flag, so the next Init
  // starts the music again.
  if (TitleEngineValid() && dwNextID != GAMESTATE_SCORES && dwNextID != GAMESTATE_TITLE) g_bIsPlayingTitleMusic = false;
  return 1;
}

BOOL CTitleState::OnUpdate() {
  if (s_bExitingToScoreName) return 1;
  // Every timed hint below reads this sum.
  s_dwStateTime += g_dwDeltaTime;
  // An address on its way to the server counts as handed over once it arrived.
  if (g_bDoEmailCapture) EmailCapture_UpdatePost();
  // s_bTownUp is only true when g_pTitleLinks was present at Init.
  if (s_bTownUp) g_pTitleLinks->UpdateTown();
  if (g_pTitleLinks) g_pTitleLinks->UpdateAmbient();
  // An empty GUI (for example after Term) is rebuilt here.
  if (s_TitleZepGui.GetNumControls() == 0) AddGuiControls();

  if (!s_bDidButtonFlash && s_dwStateTime > kFlashAfterMs) {
    s_bDidButtonFlash = true;
    // The career button flashes for 10000 ms with a 250 ms period, once per Init.
    if (CZepGuiCtrl* pCareer = s_TitleZepGui.GetControlFromID(TITLECMD_CAREER)) pCareer->SetFlashing(10000, 250);
  }
  // The arrow is added once, and not while another tip arrow is shown.
  if (!s_bDidTipArrow && s_dwStateTime > kTipArrowAfterMs && !Utils_ExistSpriteID(TIPARROW_SPRITE_ID)) {
    s_bDidTipArrow = true;
    AddTipArrow();
  }
  // The GUI updates and draws before the engine frame, so a click this frame is already drawn.
  s_TitleZepGui.Update();
  s_TitleZepGui.Draw(false);
  UpdateTrov32();
  return 1;
}

BOOL CTitleState::OnPop(DWORD dwClosedID) {
  switch (dwClosedID) {
    // After tell-a-friend the screen is repainted; mails sent posts a command that does nothing,
    // and no mail without a cancel posts the failure box.
    case GAMESTATE_WORKINGTELLAFRIEND:
      TitlePost(GAMECMD_REPAINT, 0);
      if (CTitleLinks* pLinks = Links("Tell a friend")) {
        if (pLinks->TellFriendMailsSent() > 0)
          TitlePost(CMD_MAILSSENT, 0);
        else if (!pLinks->TellFriendCanceled())
          TitlePost(CMD_TELLFRIENDFAILED, 0);
      }
      break;
    case GAMESTATE_SCORENAME:
      // Stops the title updating before the scores take over.
      s_bExitingToScoreName = true;
      TitlePost(GAMECMD_SCORES, 0);
      break;
    default:
      OnRePaint(false);
      break;
  }
  return 1;
}

BOOL CTitleState::OnCommand(int, int nID, LPARAM lParam) {
  switch (nID) {
    case TITLECMD_CAREER:
      // One frame runs before each box is pushed.
      RunOneFrame(this);
      g_nPlayMode = 0;
      // A player with nothing unlocked past level 1 and no career save goes straight on; otherwise
      // the mode box asks, and if it cannot open the career goes on as a new one.
      if (g_User.GetHighestUnlockedLevel() <= 1 && !g_GameMgr.ExistValidSaveFile(0)) {
        LeadOnToCareer();
      } else if (!PushBox(GAMESTATE_MODE)) {
        // Without the mode box a career goes on as a new one.
        LeadOnToCareer();
      }
      return 1;
    case TITLECMD_CASUAL:
      RunOneFrame(this);
      g_nPlayMode = 1;
      // Casual play has no fallback when the mode box cannot open.
      PushBox(GAMESTATE_MODE);
      return 1;
    case TITLECMD_CASUALLOCKED:
      Dlg_DoZifMessageWithTitleImage("GAME_MESSAGEBOXHEADERS_CASUALLOCKED", "ZPS_ENDLESS_LOCKED_BODY", true, GAMEBOX_OK);
      return 1;
    case GAMECMD_OPTIONS:
      RunOneFrame(this);
      PushBox(GAMESTATE_OPTIONS);
      return 1;
    case TITLECMD_CONTINUE:
      RunOneFrame(this);
      if (g_GameMgr.ExistValidSaveFile(g_nPlayMode)) {
        // Sent, so the load runs before this handler returns; without a valid save for the mode
        // the click is refused.
        SendMessage(g_hWnd, WM_COMMAND, GAMECMD_LOADGAME, (LPARAM)g_nPlayMode);
      } else {
        Sounds_BadClick();
      }
      return 1;
    case TITLECMD_CHANGEPROFILE:
      RunOneFrame(this);
      g_UserMgr.UpdateDefaultUser();
      PushBox(GAMESTATE_USERLIST);
      return 1;
    case CMD_PROFILELIST:
      if (lParam == PROFILE_NEW) {
        // A full list or a lone profile gets a message box whose answer reopens the profile list;
        // any other answer refreshes the progress buttons.
        if (g_UserMgr.IsFull())
          Dlg_DoZifMessage("ZPS_USER_MGR_FULL", true, BOX_PROFILEREOPEN);
        else
          PushBox(GAMESTATE_USERNAME);
      } else if (lParam == PROFILE_DELETE) {
        if (g_UserMgr.GetNumUsers() == 1) {
          Dlg_DoZifMessage("ZPS_USER_MGR_ONE", true, BOX_PROFILEREOPEN);
        } else {
          char sText[256];
          zifsprintf(sText, "ZPS_BODY_DELETE_USER", g_User.GetName());
          Dlg_DoRawYesNoWithTitleImage("GAME_MESSAGEBOXHEADERS_DELETEPROFILE", sText, true, BOX_DELETEPROFILE);
        }
      } else {
        UpdateGuiAfterUserDialog();
      }
      return 1;
    case CMD_PROFILENAME:
      // Cancelling the name box returns to the profile list.
      if (lParam == MBCMD_CANCEL)
        PushBox(GAMESTATE_USERLIST);
      else
        UpdateGuiAfterUserDialog();
      return 1;
    case CMD_BOXANSWER:
      switch (lParam) {
        case BOX_DELETEPROFILE:
          // Only yes deletes; either answer reopens the list through TITLECMD_CHANGEPROFILE.
          if (CMessageBoxState::m_nButtonPressed == MBCMD_YES) {
            // The list makes the first profile left current.
            g_UserMgr.DeleteUser(g_User.GetGuid());
            g_UserMgr.UpdateDefaultUser();
          }
          TitlePost(TITLECMD_CHANGEPROFILE, 0);
          return 1;
        case BOX_PROFILEREOPEN:
          TitlePost(TITLECMD_CHANGEPROFILE, 0);
          return 1;
        case BOX_SAVEWARNING:
          // Yes continues the saved game; no starts fresh at the globe for a career or at endless
          // for casual, and any other mode does nothing.
          if (CMessageBoxState::m_nButtonPressed == MBCMD_YES)
            TitlePost(TITLECMD_CONTINUE, 0);
          else if (g_nPlayMode == 0)
            TitlePost(CMD_SETSTATE, GAMESTATE_GLOBE);
          else if (g_nPlayMode == 1)
            TitlePost(CMD_SETSTATE, GAMESTATE_ENDLESS);
          return 1;
        default:
          // Each inner case returns, so nothing falls into CMD_SAVEWARNING.
          return 0;
      }
    case CMD_SAVEWARNING:
      // The warning is marked as given before the box opens, so it is given once.
      g_User.SetDidSaveGameWarning();
      Dlg_DoZifYesNoWithTitleImage("GAME_MESSAGEBOXHEADERS_CONTINUEWARNING", "ZPS_SAVE_GAME_WARNING_BODY", true,
                                   BOX_SAVEWARNING);
      return 1;
    case TITLECMD_TELLFRIEND:
      PushBox(GAMESTATE_TELLFRIEND);
      return 1;
    case CMD_TELLFRIENDCLOSED:
      // Bad values get an error box; ready values start the sending.
      if (CTitleLinks* pLinks = Links("Tell a friend")) {
        if (pLinks->TellFriendBadParams())
          TitlePost(CMD_TELLFRIENDBAD, 0);
        else if (pLinks->TellFriendReadyToSend())
          TitlePost(GAMECMD_TELLFRIEND, 0);
      }
      return 1;
    case CMD_MAILSSENT:
      return 1;
    case CMD_TELLFRIENDBAD:
      Dlg_DoZifMessageWithTitle("ZPS_TELL_FRIEND_TITLE_ERROR", "ZPS_TELL_FRIEND_BAD_VALS", true, GAMEBOX_OK);
      return 1;
    case CMD_TELLFRIENDFAILED:
      Dlg_DoZifMessageWithTitle("ZPS_TELL_FRIEND_TITLE_ERROR", "ZPS_TELL_FRIEND_COMM_ERROR", true, GAMEBOX_OK);
      return 1;
    case CMD_RISENHOUSE:
      // After a risen house the music starts again and the special column is rebuilt.
      PlayMusicLoop();
      AddSpecialButtons();
      return 1;
    case CMD_CASUALSCORES:
      TitlePost(GAMECMD_SCORENAME, 0);
      return 1;
    default:
      return 0;
  }
}

BOOL CTitleState::OnKeyDown(UINT, LPARAM) { return 0; }

BOOL CTitleState::OnMouseMove(UINT nFlags, int x, int y) {
  s_TitleZepGui.OnMouseMove((unsigned short)nFlags, x, y);
  return 1;
}

BOOL CTitleState::OnLButtonDown(UINT nFlags, int x, int y) {
  // The GUI takes the click first; only a click it did not take can be a town click.
  if (s_TitleZepGui.OnLButtonDown((unsigned short)nFlags, x, y)) return 1;
  // After 5 s a town click is refused with a sound and, unless one is shown, the tip arrow.
  if (y > 0 && y <= kTownBottom && s_dwStateTime > kBadClickAfterMs) {
    Sounds_BadClick();
    if (!Utils_ExistSpriteID(TIPARROW_SPRITE_ID)) AddTipArrow();
  }
  return 1;
}

BOOL CTitleState::OnLButtonUp(UINT nFlags, int x, int y) {
  s_TitleZepGui.OnLButtonUp((unsigned short)nFlags, x, y);
  return 1;
}

BOOL CTitleState::OnRePaint(bool) {
  // The buttons that follow the player's progress, for the current player.
  UpdateGuiAfterUserDialog();
  DoExternalScreen();
  DrawMainObjects();
  return 1;
}

BOOL CTitleState::OnScreenChange() {
  // After the base state, the town and the external background are redone, the background blitted
  // onto the back page again.
  if (!CBaseState::OnScreenChange()) return 0;
  if (s_bTownUp) g_pTitleLinks->TownOnScreenChange();
  DoExternalScreen();
  return 1;
}

BOOL CTitleState::OnRestore() {
  if (!CBaseState::OnRestore()) return 0;
  if (s_bTownUp) g_pTitleLinks->TownOnRestore();
  DoExternalScreen();
  return 1;
}

void CTitleState::AddGuiControls() {
  // Term then Init, so calling this again rebuilds the buttons rather than adding a second set.
  s_TitleZepGui.Term();
  s_TitleZepGui.Init(g_hWnd, nullptr);
  AddButton(TITLECMD_CAREER, 287, 711, kMainZ, TITLECMD_CAREER, "TITLE_BUTTONS_PLAYCAREER", kMainFlags);
  AddCasualButton();
  AddButton(0, 440, 737, kMainZ, GAMECMD_OPTIONS, "TITLE_BUTTONS_OPTIONS", kMainFlags);
  AddButton(0, 576, 737, kMainZ, GAMECMD_QUIT, "TITLE_BUTTONS_EXIT", kMainFlags);
  AddButton(0, 512, 700, kMainZ, TITLECMD_CHANGEPROFILE, "TITLE_BUTTONS_CHANGEPROFILE", kMainFlags);
  // The maker's button takes the player to the more-games page; without
  // it nothing stands in its place (its picture is a button's face, and a
  // button that does nothing is not shown).
  if (MoreGamesShown() && g_bVantorrButton)
    AddButton(0, kMakerX, kMakerY, kMainZ, GAMECMD_MOREGAMES, "TITLE_BUTTONS_VANTORR", kMainFlags);
}

// Nothing changes when the casual button shown already matches CasualOpen; otherwise both kinds
// are removed and the right one is added, for example after switching to a player who has reached
// level 4.
void CTitleState::UpdateGuiAfterUserDialog() {
  const bool bOpen = CasualOpen();
  if ((s_TitleZepGui.GetControlFromID(TITLECMD_CASUAL) != nullptr) == bOpen) return;
  s_TitleZepGui.RemoveControl(TITLECMD_CASUAL);
  s_TitleZepGui.RemoveControl(TITLECMD_CASUALLOCKED);
  AddCasualButton();
}

void CTitleState::AddSpecialButtons() {
  struct Special {
    bool bShown;
    int nCommand;
    const char* sSet;
    bool bMoreGames;
  };
  const Special aryButtons[] = {
      {MoreGamesShown(), GAMECMD_MOREGAMES, "TITLE_BUTTONS_TITLEMOREGAMES", true},
      {g_bTellFriendButton, TITLECMD_TELLFRIEND, "TITLE_BUTTONS_TITLETELLFRIEND", false},
  };
  // The column ends at y 650: with both buttons shown they stand at 580 and 615 and appear after
  // 1250 and 1500 ms.
  int n = 0;
  for (const Special& s : aryButtons) n += s.bShown ? 1 : 0;
  int x = 945, y = 650 - 35 * n;
  DWORD dwDelay = 1250;
  for (const Special& s : aryButtons) {
    if (!s.bShown) continue;
    if (s.bMoreGames) {
      // A set more-games position overrides the column, and the buttons after it go on from that y
      // plus 35.
      if (g_nMoreGamesButtonX) x = g_nMoreGamesButtonX;
      if (g_nMoreGamesButtonY) y = g_nMoreGamesButtonY;
    }
    // A second entry (a risen house) finds the column already there.
    s_TitleZepGui.RemoveControl(s.nCommand);
    if (CZepGuiTrov32SpriteButtonCtrl* pCtrl = AddButton(s.nCommand, x, y, kSpecialZ, s.nCommand, s.sSet, kSpecialFlags)) {
      if (CSprite* pSprite = pCtrl->GetSprite()) {
        pSprite->SetDrawFlag(1);
        if (pSprite->GetLogic()) pSprite->GetLogic()->SetTimeDelay(dwDelay);
      }
    }
    y += 35;
    dwDelay += 250;
  }
}

void CTitleState::DrawMainObjects() {
  // The running town draws itself; otherwise the still picture stands in.
  if (s_bTownUp)
    g_pTitleLinks->DrawTown(true);
  else
    DrawStillTown();
  if (g_bDoTitleLogo2 && g_pTrov && g_pTrov->GetFixedMgr())
    g_pTrov->GetFixedMgr()->AddTile(g_nTitleLogo2X, g_nTitleLogo2Y, "TITLE_LOGO2", 1, 0);
  s_TitleZepGui.Draw(true);
  if (g_pTrov) {
    g_pTrov->DrawFixedObjects();
    g_pTrov->DrawDynamicObjects();
  }
  if (!g_bDisableTitleScreenVersionDisplay) {
    // The plain version ("Version 1.2"), not the text the servers compare.
    char sPlain[64], sVersion[512];
    Utils_GetPlayerVersion(sPlain, sizeof(sPlain));
    // When the text template fails, the plain version is shown alone.
    if (!zifsprintf(sVersion, "ZPS_TITLE_VERSION", sPlain)) snprintf(sVersion, sizeof(sVersion), "%s", sPlain);
    DrawTitleText(sVersion, RECT{18, 742, 214, 768}, 800, 0x222222, 180, g_bDoTitleLogo2 ? 0x402 : 0x406);
  }
  DrawUserText();
}

void CTitleState::DrawUserText() {
  char sWelcome[64];
  // The welcome and name are cut to fit 160 characters.
  zifstrncpy(sWelcome, sizeof(sWelcome), "ZPS_TITLE_WELCOME_USER");
  char sText[160];
  snprintf(sText, sizeof(sText), "%s %s", sWelcome, g_User.GetName());
  // The line stands on the box's bottom, just above the Change Player
  // button (its picture's top row is 687): centred in a box that reaches
  // down over the button, the tails of g, y and Q and the comma would hang
  // under the button's picture and be cut by it.
  DrawTitleText(sText, RECT{312, 658, 712, kGreetingBottom}, GreetingHeight(g_User.GetName()), 0, 128, 0x402);
}

BOOL CTitleState::DoExternalScreen() {
  // Returns 0 when the engine is invalid or no external picture is named; s_bExternalShown is set
  // only after a successful blit.
  if (!TitleEngineValid() || !g_sExternalTitleScreen[0]) return 0;
  CPageMgr* pPages = g_pTrov->GetPageMgr();
  CImageMgr* pImages = g_pTrov->GetImageMgr();
  if (!pPages || !pImages) return 0;
  char sPath[1400];
  // The picture's name is taken relative to the executable's path.
  snprintf(sPath, sizeof(sPath), "%s%s", g_sExePath, g_sExternalTitleScreen);
  if (!pPages->AddPage(sPath, 2)) return 0;
  // The external picture replaces the background the town is composed on.
  CImage* pImage = pImages->GetImage("TITLE_SCREENS", 2);
  CVirtPage* pBack = pPages->GetBackPage();
  if (!pImage || !pImage->GetSurface() || !pBack || !pBack->GetSurface()) return 0;
  // A nonzero result from Blt counts as a failure.
  if (pImage->GetSurface()->Blt(nullptr, pBack->GetSurface(), nullptr, 0x01000000, nullptr) != 0) return 0;
  s_bExternalShown = true;
  return 1;
}

void CTitleState::PlayMusicLoop() {
  CTitleLinks* pLinks = Links("Music");
  // The flag is set only when the music really starts.
  if (pLinks && pLinks->PlayTitleMusic()) g_bIsPlayingTitleMusic = true;
}

// ---------------------------------------------------------------------------
// The logo: drops from above the screen, lands with a shake and rests; a
// town demolition shakes it again.

int TitleLogoLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  DWORD* v = pLogic->m_aryVars;
  switch (pLogic->GetState()) {
    // Places the logo above the screen, records the 500 ms drop, then falls through so the drop
    // starts this same frame.
    case LOGO_NEW:
      pSprite->SetDrawFlag(1);
      pSprite->SetX(kLogoX);
      pSprite->SetY(kLogoStartY);
      pSprite->SetImage("TITLE_LOGO", 1);
      v[LOGOVAR_START] = g_dwGameTime;
      v[LOGOVAR_END] = g_dwGameTime + kLogoDropMs;
      pLogic->SetState(LOGO_DROP);
      // fall through
    case LOGO_DROP:
      pSprite->ClearDrawFlag(1);
      if (g_dwGameTime < v[LOGOVAR_END]) {
        // The y runs from -110 to 155 over the drop; halfway, at 250 ms, the logo is near y 22.
        pSprite->SetY(Utils_ScaleToRange((int)v[LOGOVAR_START], (int)v[LOGOVAR_END], kLogoStartY, kLogoY,
                                         (int)g_dwGameTime));
      } else {
        pSprite->SetX(kLogoX);
        pSprite->SetY(kLogoY);
        // On landing the logo shakes for 600 ms and the landing sound plays.
        v[LOGOVAR_SHAKE] = 600;
        Sounds_TitleHouseStop();
        pLogic->SetState(LOGO_SHAKE);
      }
      break;
    case LOGO_SHAKE: {
      // The countdown works on a copy that is written back to the slot.
      DWORD dwShake = v[LOGOVAR_SHAKE];
      const bool bDone = Utils_UpdateCountdownTimer(dwShake, 0);
      v[LOGOVAR_SHAKE] = dwShake;
      if (bDone) {
        pSprite->SetX(kLogoX);
        pSprite->SetY(kLogoY);
        pLogic->SetState(LOGO_REST);
      } else {
        // While the shake lasts the logo jumps up to 2 px sideways and 3 px up or down, every 15
        // ms.
        pSprite->SetX(kLogoX + Zep_GetRandom(0, 4) - 2);
        pSprite->SetY(kLogoY + Zep_GetRandom(0, 6) - 3);
        pLogic->SetTimeDelay(15);
      }
      break;
    }
    case LOGO_REST:
      pSprite->SetX(kLogoX);
      pSprite->SetY(kLogoY);
      // A demolition shake lasts 1200 ms, twice the landing's.
      if (g_bTitleShakeLogo) {
        g_bTitleShakeLogo = false;
        v[LOGOVAR_SHAKE] = 1200;
        pLogic->SetState(LOGO_SHAKE);
      }
      break;
    default:
      break;
  }
  return 1;
}

// ---------------------------------------------------------------------------

namespace {
CZepGameState* MakeTitleState() { return new CTitleState; }
}  // namespace

void Title_Register() {
  // Register and Title_Unregister set and clear the same three things.
  CStateMgr::SetStateMaker(GAMESTATE_TITLE, MakeTitleState);
  Logics_SetFunction("TitleLogoLogic", TitleLogoLogic);
  TitleLogics_Register();
}

void Title_Unregister() {
  CStateMgr::SetStateMaker(GAMESTATE_TITLE, nullptr);
  Logics_SetFunction("TitleLogoLogic", nullptr);
  TitleLogics_Unregister();
}

BOOL Title_OnScreenChange(CZepGameState* pState) {
  // Returns 0 when the state given is not the title.
  CTitleState* pTitle = dynamic_cast<CTitleState*>(pState);
  return pTitle ? pTitle->OnScreenChange() : 0;
}
