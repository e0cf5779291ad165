// The play state's commands and keys: the level flow, the in-game menu and
// the boxes over play, popup tips, the bar, sound and mail, the cheat
// words, and the developer keys.
#include <cstdio>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/CheatMgr.h"
#include "game/app/FrameLinks.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameUtils.h"
#include "game/app/PlayerFiles.h"
#include "game/app/Sounds.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/hints/SignMgr.h"
#include "game/play/Bar.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/sim/GameStats.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLinks.h"
#include "lib/gui/ZepGuiMgr.h"
#include "platform/WinInput.h"
#include "platform/WinMessages.h"

namespace {

// Box ids that OnBoxAnswer recognises by the number GAMECMD_BOXANSWER carries, one answer id, and
// the two modifier codes that OnDevKey tests with macIsKeyDown.
enum {
  // Boxes over play (the quit box and the OK box: CommandIds.h).
  BOX_ENDGAME = 42058,
  BOX_SAVECONFIRM = 43043,
  BOX_TITLE = 45120,
  BOX_42130 = 42130,
  BOX_SKIPTUTORIAL = 45252,
  // A second answer that the save-confirm box treats as yes, beside MBCMD_YES.
  ANSWER_SAVE = 44036,
  // Developer key modifiers (Mac key codes).
  MOD_A = 16,
  MOD_B = 17
};

// The command goes in wParam and the parameter in lParam, which OnCommand narrows to nParam. It
// runs on a later pass of the message loop, after the current handler has returned, not inside it.
void Post(int nID, LPARAM lParam) { PostMessage(g_hWnd, WM_COMMAND, (WPARAM)nID, lParam); }

// The frame's links to the screens, or null after one line in the log.
CFrameLinks* Screens() {
  // Held for the whole run, so a build without the frame links logs its one line once however
  // often boxes are asked for.
  static bool s_bLogged = false;
  if (!g_pFrameLinks && !s_bLogged) {
    s_bLogged = true;
    Utils_LogTrace("The message boxes are not part of this build: play asks no questions\n");
  }
  // Callers must test the result: when it is null, every box, message and options screen below is
  // skipped and play goes on.
  return g_pFrameLinks;
}

// The two buttons are MBCMD_YES and MBCMD_YES + 1. The choice comes back later as
// GAMECMD_BOXANSWER with nBoxID and is read through IsYes.
void DoYesNoBox(int nBoxID, const char* sHeader, const char* sBodyKey) {
  if (CFrameLinks* p = Screens()) p->DoZifBox(nBoxID, sHeader, sBodyKey, MBCMD_YES, MBCMD_YES + 1);
}

// False when there are no frame links, so every action that waits on a yes is skipped then.
bool IsYes() { return g_pFrameLinks && g_pFrameLinks->GetBoxButtonPressed() == MBCMD_YES; }

void CheatSound() { Sounds_Cheat(); }

void BarDataChange() {
  if (CBarPart* pBar = g_PlayParts.pBar) pBar->OnDataChange();
}

// The member pointer lets one helper serve each of the event part's Force methods. It is false
// when there is no event part, otherwise whatever the force returns, and the callers here ignore
// it.
bool ForceEvent(bool (CEventPart::*pForce)()) {
  CEventPart* pEvents = PlayEvents();
  return pEvents && (pEvents->*pForce)();
}

// The hard-hat truck test drive: one lead truck drives the plot's path.
void TruckTest(int nPlot) {
  // Does nothing when the map gives no plot for the index.
  if (CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(nPlot)) pPlot->DoHardhatDriveAniTest();
}

}  // namespace

// A full update before a state is pushed or a box opens, so what shows underneath is the current
// frame.
void CPlayState::RePaintFirst() { OnUpdate(); }

// ---------------------------------------------------------------------------
// Commands

BOOL CPlayState::OnCommand(int, int nID, LPARAM lParam) {
  // The bar's tabs and menus, then the signs' buttons.
  if (g_Bar.IsInitialised() && g_Bar.OnCommand(nID)) return 1;
  // Ids from SIGNCMD_INTRO_CONTINUE to SIGNCMD_RATE_CONTINUE go through PlaySigns(), any other id
  // through g_PlayParts.pSigns. When that part is null or declines the id, it falls through to the
  // switch.
  CSignPart* pSigns = nID >= SIGNCMD_INTRO_CONTINUE && nID <= SIGNCMD_RATE_CONTINUE ? PlaySigns() : g_PlayParts.pSigns;
  if (pSigns && pSigns->OnCommand(nID)) return 1;

  // The parameter of a posted command, for example the sub-state number that PLAYCMD_SETSUBSTATE
  // carries.
  const int nParam = (int)lParam;
  switch (nID) {
    // Level flow and sub-states.
    case PLAYCMD_SETSUBSTATE:
    case PLAYCMD_SIGNSUBSTATE:
      SetSubState(nParam);
      return 1;
    case PLAYCMD_SUBSTATE4:
      SetSubState(4);
      return 1;
    case PLAYCMD_DELAYSUBSTATE:
      // A delay that is already pending wins: a second request within its 500 ms is dropped, not
      // queued.
      if (!ExistSubStateDelay()) SetSubStateDelay(nParam, 500);
      return 1;
    case PLAYCMD_NEXTLEVEL:
      // A pass the disk did not take is written again as the player goes
      // on (the way to the globe writes it on leaving play).
      if (m_bPassUnsaved) WritePass();
      // The pass is rewritten before the level number moves on. Then the new level is unlocked
      // only if its status is worse: from level 7, g_nLevel becomes 8 and level 8 is unlocked.
      g_nLevel++;
      g_User.SetLevelStatusIfBetter(g_nLevel, LEVEL_UNLOCKED);
      SetSubState(PLAYSUB_TRANSITION);
      return 1;
    case PLAYCMD_NEXTLEVEL_POSTED:
      if (m_bPassUnsaved) WritePass();
      g_nLevel++;
      g_User.SetLevelStatusIfBetter(g_nLevel, LEVEL_UNLOCKED);
      // Same as PLAYCMD_NEXTLEVEL, but the transition starts from the message loop once this
      // handler has returned.
      Post(PLAYCMD_SETSUBSTATE, PLAYSUB_TRANSITION);
      return 1;
    case PLAYCMD_TOGLOBE:
      // The level moves on before the special image is taken, so the image is taken with the new
      // level number.
      g_nLevel++;
      g_bDoGlobeScreen = true;
      UpdateSaveGameDataSpecial();
      Post(PLAYCMD_SETSUBSTATE, PLAYSUB_TRANSITION);
      return 1;
    case PLAYCMD_TOGLOBE_NOW:
      g_nLevel++;
      g_bDoGlobeScreen = true;
      UpdateSaveGameDataSpecial();
      g_User.SetLevelStatusIfBetter(g_nLevel, LEVEL_UNLOCKED);
      // Unlocks the new level and switches straight to the globe state, skipping the transition
      // sub-state that PLAYCMD_TOGLOBE goes through.
      Post(GAMECMD_SETSTATE, GAMESTATE_GLOBE);
      return 1;
    case PLAYCMD_TRANSITION:
      SetSubState(PLAYSUB_TRANSITION);
      return 1;
    case PLAYCMD_CITYGIFT: {
      const int nCity = g_LevelMgr.GetCityID();
      // A city's gift is recorded and the profile written only the first time; sign 4 shows every
      // time.
      if (!g_User.IsCityGiftReceived(nCity)) {
        g_User.SetCityGiftReceived(nCity);
        g_nNewGiftCity = nCity;
        CPlayerFiles::WriteThroughProfile();
      }
      if (CSignPart* p = PlaySigns()) p->StartSign(4, 0);
      return 1;
    }
    case PLAYCMD_RATINGSIGN:
      if (CSignPart* p = PlaySigns()) p->StartSign(5, 500);
      return 1;
    case PLAYCMD_NEXTCITY:
    case PLAYCMD_PREVCITY: {
      // -1 means there is no city that way, and then nothing is posted.
      const int nLevel = nID == PLAYCMD_NEXTCITY ? g_LevelMgr.GetNextCityLevel() : g_LevelMgr.GetPrevCityLevel();
      if (nLevel != -1) {
        g_nLevel = nLevel;
        Post(PLAYCMD_SETSUBSTATE, PLAYSUB_RESET);
      }
      return 1;
    }
    case PLAYCMD_UNLOCKLEVEL30:
      g_nLevel = 30;
      g_User.SetLevelStatusIfBetter(30, LEVEL_UNLOCKED);
      SetSubState(PLAYSUB_RESET);
      return 1;
    case PLAYCMD_FINISHLEVEL:
      // Finishing is accepted only during play; failing below is accepted in any sub-state.
      if (m_nSubState == PLAYSUB_PLAY) {
        CheatSound();
        SetSubState(PLAYSUB_LEVEL_PASS);
      }
      return 1;
    case PLAYCMD_FAILLEVEL:
      CheatSound();
      SetSubState(PLAYSUB_LEVEL_FAIL);
      return 1;

    // The in-game menu, boxes and windows.
    case PLAYCMD_MENU:
      RePaintFirst();
      g_StateMgr.PushState(GAMESTATE_MENU);
      return 1;
    case PLAYCMD_QUITBOX:
      g_StateMgr.PushState(GAMESTATE_QUIT);
      return 1;
    case PLAYCMD_CLOSE:
      DoYesNoBox(GAMEBOX_QUIT, "GAME_MESSAGEBOXHEADERS_QUITCONFIRMATION", g_sQuitConfirmationPlayZifID);
      return 1;
    case PLAYCMD_MINIMIZE:
      PostMessage(g_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      return 1;
    case GAMECMD_HELP:
      // Help opens only when no click-to-continue sub-state or command is waiting and the state is
      // not exiting.
      if (m_nClickSubState == 0 && m_nClickCommand == 0 && m_nSubState != PLAYSUB_EXITING) {
        RePaintFirst();
        g_StateMgr.PushState(GAMESTATE_GAMEPLAY);
      }
      return 1;
    case PLAYCMD_SAVEANDLEAVE:
      RePaintFirst();
      // When the image cannot be written, play stays on screen and the error message shows, if the
      // frame links exist.
      if (PlayState_WriteSaveImage())
        g_StateMgr.SetState(GAMESTATE_TITLE);
      else if (CFrameLinks* p = Screens())
        p->DoZifMessage("ERROR_SAVEGAME", false, GAMEBOX_OK);
      return 1;
    case PLAYCMD_MENUBUTTON:
      OnMenuButton(nParam);
      return 1;
    case GAMECMD_BOXANSWER:
      // A false answer lets the game manager handle the same box.
      return OnBoxAnswer(nParam) ? 1 : 0;
    case PLAYCMD_SKIPTUTORIAL:
      RePaintFirst();
      DoYesNoBox(BOX_SKIPTUTORIAL, "GAME_MESSAGEBOXHEADERS_SKIPTUTORIALS", "ZPS_SKIP_ENTIRE_TUTORIAL_BODY");
      return 1;
    case PLAYCMD_SKIPINSTRUCTIONS:
      RePaintFirst();
      if (CTipPart* p = PlayTips()) p->SkipTutorialInstructions();
      return 1;
    case PLAYCMD_NOTHING:
    // Acknowledged with no action, so they do not fall to the default 0.
    case PLAYCMD_BOX42130_ANSWER:
    case PLAYCMD_HELPCLOSED:
      return 1;

    // Popup tips, bar, sound and mail.
    case PLAYCMD_POPUPTIP_BOX:
    case PLAYCMD_POPUPTIP_SPRITE:
    case PLAYCMD_POPUPTIP_SIGN:
      DoPopupTip(nID);
      return 1;
    case PLAYCMD_TIPSIGN_OK:
    case PLAYCMD_TIPSIGN_DISABLE:
      if (CPopupTipPart* p = PlayPopupTips()) p->RemoveSignFade();
      // Both answers remove the sign's fade; only the disable answer also turns tips off in the
      // profile.
      if (nID == PLAYCMD_TIPSIGN_DISABLE) g_User.SetDisableTips(true);
      return 1;
    case PLAYCMD_MUSIC_MUTE:
    case PLAYCMD_MUSIC_UNMUTE:
      g_User.SetMusicMuted(nID == PLAYCMD_MUSIC_MUTE);
      return 1;
    case BARCMD_SET_MENU:
      if (CBarPart* p = PlayBar()) p->SetMenu(nParam, false);
      return 1;
    case PLAYCMD_NEXTTHEME:
      if (g_Bar.IsInitialised()) g_Bar.SetNextTheme();
      return 1;
    case PLAYCMD_TOGGLEAMBIENT:
      if (CAmbientPart* p = PlayAmbient()) p->ToggleAmbientTrack(250);
      return 1;
    case PLAYCMD_LETTER:
    case PLAYCMD_ROYALTYCHECK:
      // Over the plot the parameter names (its index + 1), else the selected one.
      if (CMapPlot* pPlot = nParam > 0 ? g_MapMgr.GetPlotAtIndex(nParam - 1) : g_MapMgr.GetSelectedPlot()) {
        GetZepGui()->Update();
        GetZepGui()->Draw(true);
        if (CMailPart* p = PlayMail()) {
          if (nID == PLAYCMD_LETTER)
            p->ShowLetter(pPlot->GetMapX(), pPlot->GetMapY());
          else
            p->ShowRoyaltyCheck(pPlot->GetMapX(), pPlot->GetMapY());
        }
      }
      return 1;
    case PLAYCMD_MAILMONEY:
      // Only a positive amount is added, but the sound and the bar refresh happen for any
      // parameter.
      if (nParam > 0) {
        g_Player.AddMoney(nParam, true);
        if (CBarTab* pTab = g_Bar.IsInitialised() ? g_Bar.GetTab(BARTAB_MONEY) : nullptr) {
          // The splash stands 55 pixels left of the money tab's header.
          g_Bar.DoSplashAni(pTab->GetHeaderX() - 55, pTab->GetHeaderY(), "_WHITE");
          g_Bar.DoTabFlash(pTab);
        }
      }
      Sounds_MoneyAdd();
      BarDataChange();
      return 1;

    // Developer and cheat commands.
    case PLAYCMD_DEVMODE:
    case PLAYCMD_RELEASEDEBUG:
    case PLAYCMD_MOREPOWERUPS: {
      // A reference to one of three globals, so the one toggle below flips whichever the id names.
      bool& bFlag = nID == PLAYCMD_DEVMODE        ? g_bDevMode
                    : nID == PLAYCMD_RELEASEDEBUG ? g_bReleaseDebug
                                                  : g_bMorePowerups;
      bFlag = !bFlag;
      if (nID == PLAYCMD_DEVMODE) Utils_LogTrace("CPlayState - the developer's keys %s\n", bFlag ? "on" : "off");
      Sounds_PlaySound("GAME_CHEAT");
      return 1;
    }
    case PLAYCMD_FPS:
      g_bFps = !g_bFps;
      if (g_bFps) CheatSound();
      return 1;
    case PLAYCMD_BLIT_AUTO:
    case PLAYCMD_BLIT_0:
    case PLAYCMD_BLIT_1:
    case PLAYCMD_BLIT_3:
    case PLAYCMD_BLIT_4: {
      // Indexed by nID - PLAYCMD_BLIT_AUTO, so the five ids must be consecutive in the order of
      // the cases. PLAYCMD_BLIT_1, at offset 2, picks set 1; -1 leaves the choice automatic.
      static const int s_aryChoice[] = {-1, 0, 1, 3, 4};
      s_nForcedBlit = s_aryChoice[nID - PLAYCMD_BLIT_AUTO];
      CDirectSurf::SetLowFuncs(s_nForcedBlit);
      CheatSound();
      return 1;
    }
    case PLAYCMD_DEMOLISHCHEAT:
      // Only during play, and only when the engine has a dynamic manager to take sprite 2401 and
      // its DemolishCheatLogic.
      if (m_nSubState == PLAYSUB_PLAY && g_pTrov && g_pTrov->GetDynamicMgr())
        g_pTrov->GetDynamicMgr()->AddSprite(2401, 0, 0, 0, "DemolishCheatLogic", 0);
      return 1;
    case PLAYCMD_CASHCHEAT:
      Sounds_PlaySound("GAME_CHEAT");
      g_Player.AddMoney(100000, false);
      return 1;
    case PLAYCMD_SUPPLIESCHEAT:
      Sounds_PlaySound("GAME_CHEAT");
      g_Player.AddMaterials(2000);
      g_Player.AddWorkers(7);
      return 1;
    case PLAYCMD_SCOREADD:
      g_nScore += nParam;
      return 1;
    case PLAYCMD_SCORESUB:
      // Clamped at zero: a score of 30 less 50 gives 0.
      g_nScore = g_nScore > nParam ? g_nScore - nParam : 0;
      return 1;
    default:
      return 0;
  }
}

void CPlayState::SaveGameRequest() {
  CFrameLinks* pBoxes = Screens();
  if (!pBoxes) return;
  // Before saving is allowed, the player only gets the cannot-save message and no box.
  if (!g_bOkToSave) {
    pBoxes->DoZifMessage("CANTSAVERIGHTNOW", false, GAMEBOX_OK);
    return;
  }
  // The body differs by whether a valid save already exists for the current play mode.
  const char* sBody = g_GameMgr.ExistValidSaveFile(g_nPlayMode) ? "MSG_SAVECONFIRM2" : "MSG_SAVECONFIRM";
  pBoxes->DoZifBox(BOX_SAVECONFIRM, "GAME_MESSAGEBOXHEADERS_DEFAULT", sBody, MBCMD_YES, MBCMD_YES + 1);
}

void CPlayState::DoPopupTip(int nCommand) {
  // The stored request is consumed, then cleared below even when there is no popup-tip part, so a
  // request never outlives its command.
  CPopupTipPart* p = PlayPopupTips();
  if (p) {
    if (nCommand == PLAYCMD_POPUPTIP_BOX)
      p->Do(m_nTipRequestIndex, m_nTipRequestX, m_nTipRequestY);
    else if (nCommand == PLAYCMD_POPUPTIP_SPRITE)
      p->DoSprite(m_nTipRequestIndex, m_nTipRequestX, m_nTipRequestY, m_nTipRequestAnchor);
    else
      p->DoSign(m_nTipRequestIndex);
  }
  ClearTipRequest();
}

void CPlayState::OnMenuButton(int nButton) {
  switch (nButton) {
    case MENUCMD_ENDGAME:
      DoYesNoBox(BOX_ENDGAME, "GAME_MESSAGEBOXHEADERS_ENDCONFIRMATION", "MSG_ENDCONFIRMATION");
      break;
    case MENUCMD_QUIT:
      DoYesNoBox(GAMEBOX_QUIT, "GAME_MESSAGEBOXHEADERS_QUITCONFIRMATION", g_sQuitConfirmationPlayZifID);
      break;
    case MENUCMD_HELP:
      OnCommand(0, GAMECMD_HELP, 0);
      break;
    case MENUCMD_OPTIONS:
      if (CFrameLinks* p = Screens()) p->DoOptions(true);
      break;
    case MENUCMD_QUITSAVE:
      g_StateMgr.PushState(GAMESTATE_QUIT);
      break;
    case MENUCMD_RESETTIPS:
      g_User.ResetTipsFlags();
      g_User.SetDisableTips(false);
      break;
    case MENUCMD_RESTART:
      // A restart counts in both the game and the level statistics; the reset itself arrives later
      // as a posted command.
      g_GameStats.IncNumRestarts();
      g_LevelStats.IncNumRestarts();
      Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_RESET);
      break;
    default:
      break;
  }
}

bool CPlayState::OnBoxAnswer(int nBox) {
  switch (nBox) {
    case BOX_ENDGAME:
      // On yes, and not while exiting, the level fails after 500 ms and clicks are ignored for 750
      // ms.
      if (IsYes() && m_nSubState != PLAYSUB_EXITING) {
        SetSubStateDelay(PLAYSUB_LEVEL_FAIL, 500);
        Utils_AddIgnoreClickTime(750);
      }
      return true;
    case BOX_42130:
      OnCommand(0, PLAYCMD_BOX42130_ANSWER, 0);
      return true;
    case BOX_SAVECONFIRM:
      // Either the yes button or the save button saves and leaves.
      if (IsYes() || (g_pFrameLinks && g_pFrameLinks->GetBoxButtonPressed() == ANSWER_SAVE))
        OnCommand(0, PLAYCMD_SAVEANDLEAVE, 0);
      return true;
    case BOX_TITLE:
      // The title command fires after a 200 ms delay, not at once.
      SetCommandDelay(GAMECMD_TITLE, 200);
      return true;
    case BOX_SKIPTUTORIAL:
      // The game manager sees this answer too.
      if (IsYes()) {
        g_User.SkipEntireTutorial();
        // Skipping the whole tutorial restarts play at level 4.
        g_nLevel = 4;
        RemoveSkipTutorialButton();
        Post(PLAYCMD_SETSUBSTATE, PLAYSUB_RESET);
      }
      // False even though this box is handled here, so the game manager sees the answer as well.
      return false;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Keys

BOOL CPlayState::OnKeyDown(UINT nCode, LPARAM) {
  // While exiting, every key is swallowed before the cheat manager or any flag sees it.
  if (m_nSubState == PLAYSUB_EXITING) return 1;
  g_bKeyDown = true;
  // The cheat manager sees every key that gets this far, before any other test.
  g_CheatMgr.OnKeyDown((int)nCode);

  // While a click is awaited, any key other than codes 27 and 19 acts as a left click at 0,0.
  if ((m_nClickSubState != 0 || m_nClickCommand != 0) && nCode != 27 && nCode != 19) {
    OnLButtonDown(0, 0, 0);
    return 1;
  }
  // Code 32 advances the mayor's talk first, the worker's only when the mayor is not really
  // talking, and passes on otherwise.
  if (nCode == 32) {
    CPersonPart* pMayor = g_PlayParts.pMayor;
    CPersonPart* pWorker = g_PlayParts.pWorker;
    const bool bMayor = pMayor && pMayor->IsReallyTalking();
    if (bMayor || (pWorker && pWorker->IsReallyTalking())) {
      (bMayor ? pMayor : pWorker)->DoTalkClick();
      return 1;
    }
  }
  if (nCode == 27 || nCode == 19) {
    g_bKeyDown = false;
    // In developer mode code 19 is left unhandled (0); code 27 always opens the menu through a
    // posted command.
    if (nCode == 19 && g_bDevMode) return 0;
    Post(PLAYCMD_MENU, 0);
    return 1;
  }
  // Other keys act only in developer mode.
  if (!g_bDevMode) return 1;
  return OnDevKey((int)nCode) ? 1 : 0;
}

bool CPlayState::OnDevKey(int nCode) {
  // Most of the numbered keys act only during play; codes 33 and 34 and 113 to 120 act in any
  // sub-state.
  const bool bPlay = m_nSubState == PLAYSUB_PLAY;
  switch (nCode) {
    case 28:
      if (bPlay) SetSubState(PLAYSUB_LEVEL_FAIL);
      return true;
    case 29:
      // The next level, while there is one: the last level keeps playing.
      if (bPlay && g_nLevel < CLevelMgr::GetLastCustomLevel(g_nPlayMode)) {
        g_nLevel++;
        SetSubState(PLAYSUB_RESET);
      }
      return true;
    case 30:
      if (bPlay) SetSubState(PLAYSUB_LEVEL_PASS);
      return true;
    case 31:
      // Never below level 1.
      if (bPlay && g_nLevel > 1) {
        g_nLevel--;
        SetSubState(PLAYSUB_RESET);
      }
      return true;
    case 33:
    case 34:
      Post(nCode == 33 ? PLAYCMD_NEXTCITY : PLAYCMD_PREVCITY, 0);
      return true;
    case 113:
      g_Player.AddMoney(100000, false);
      g_Player.AddMaterials(2500);
      // Workers are added only under 50 in total, and blueprint models 2 to 30 are all marked
      // owned.
      if (g_Player.GetTotalWorkers() < 50) g_Player.AddWorkers(5);
      for (int nModel = 2; nModel <= 30; nModel++) g_Player.SetBlueprintOwned(nModel);
      BarDataChange();
      return true;
    case 114:
      g_Player.AddMoney(500000, false);
      BarDataChange();
      return true;
    case 115:
      g_Player.AddMaterials(250);
      // One worker only at 74 or fewer, so this key alone never takes the total past 75.
      if (g_Player.GetTotalWorkers() <= 74) g_Player.AddWorkers(1);
      BarDataChange();
      return true;
    case 117:
      ForceEvent(&CEventPart::ForceDamageEvent);
      return true;
    case 118:
      ForceEvent(&CEventPart::ForceOfferEvent);
      return true;
    case 119:
      ForceEvent(&CEventPart::ForceSellEvent);
      return true;
    case 120:
      g_bGameOver = true;
      Post(GAMECMD_TITLE, 0);
      return true;
    default:
      break;
  }
  // With the first modifier held, OnDevKeyA gets the code first; if it declines, the code can
  // still reach F and Z below.
  if (macIsKeyDown(MOD_A) && OnDevKeyA(nCode)) return true;
  if (macIsKeyDown(MOD_B)) {
    if (nCode == '0') {
      // With the second modifier: '0' drives every plot, '1' to '9' plots 0 to 8, and 'B' to 'Z'
      // plots 9 to 33 while such a plot exists, so 'C' (67) drives plot 10.
      for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) TruckTest(i);
    } else if (nCode >= '1' && nCode <= '9') {
      TruckTest(nCode - 49);
    } else if (nCode >= 'B' && nCode <= 'Z' && nCode - 57 < g_MapMgr.GetNumPlots()) {
      TruckTest(nCode - 57);
    }
  }
  if (macIsKeyDown(MOD_A)) {
    if (nCode == 'F') {
      if (CSignPart* p = PlaySigns()) p->DoStarBurst(7);
    } else if (nCode == 'Z') {
      CSprite* pSprite = g_pTrov && g_pTrov->GetDynamicMgr()
                             ? g_pTrov->GetDynamicMgr()->AddSprite(PLAYSPRITE_POPUP_HINT, 200, 200, 2120, "DoNothing", 0)
                             : nullptr;
      // False when the dynamic manager is missing or gives no sprite.
      if (!pSprite) return false;
      pSprite->SetImage("GAME_SPOTLIGHT", 1);
      pSprite->SetDrawFlag(256);
    }
  }
  return true;
}

bool CPlayState::OnDevKeyA(int nCode) {
  // May be null; only U and L use it, and both test it first.
  CMapPlot* pSelected = g_MapMgr.GetSelectedPlot();
  switch (nCode) {
    case 'R':
      // All three are read again from their files by the reset that follows.
      g_bLoadLevelsFromFile = g_bLoadGoalsFromFile = g_bLoadLayoutFromFile = true;
      Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_RESET);
      return true;
    case 'P':
      ForceEvent(&CEventPart::ForceTaxEvent);
      return true;
    case 'M':
      ForceEvent(&CEventPart::ForceMailEvent);
      return true;
    case 'U':
      if (pSelected) PlotLinks()->DoUpgradeAni(pSelected);
      return true;
    case 'E':
      SetSubStateDelay(PLAYSUB_LEVEL_PREPASS, 250);
      return true;
    case 'A':
      if (g_nPlayMode == LEVEL_MODE_CAREER) {
        // In career mode, 10 seconds move from the timer to the level time only while more than 10
        // seconds remain; other modes add 60 seconds.
        if (g_dwLevelTimer > 10000) {
          g_dwLevelTimer -= 10000;
          g_dwLevelTime += 10000;
        }
      } else {
        g_dwLevelTime += 60000;
      }
      return true;
    case 'S':
      g_User.AddCareerEarnings(1500000);
      return true;
    case 'T':
      if (CPersonPart* p = PlayMayor()) p->StartTalking("DeadlineApproaching", 0);
      return true;
    case 'L':
      // Only a plot whose house type is HOUSE_TYPE_HOUSE is landscaped.
      if (pSelected && pSelected->GetHouseType() == HOUSE_TYPE_HOUSE) pSelected->GetHouse()->SetLandscaped(true);
      return true;
    case 'H':
      // A random normal shop the player owns, if any, given 999999 for its help-wanted update; D
      // below does the same for a park.
      if (CMapPlot* p = g_MapMgr.GetRandomPlotEx(PLOTSTATE_NORMAL, PLAYER_OWNER_ID, HOUSE_TYPE_SHOP))
        p->GetHouse()->UpdateHelpWanted(p, 999999);
      return true;
    case 'D':
      if (CMapPlot* p = g_MapMgr.GetRandomPlotEx(PLOTSTATE_NORMAL, PLAYER_OWNER_ID, HOUSE_TYPE_PARK))
        p->GetHouse()->UpdateDirtyPark(p, 999999);
      return true;
    default:
      return false;
  }
}
