// The play state's frame, its mouse input, the memory image of the game,
// the popup-tip requests and the developer overlays.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/core/Image.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameUtils.h"
#include "game/app/PlayerFiles.h"
#include "game/app/SaveGame.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "lib/gui/ZepGuiMgr.h"
#include "platform/Profile.h"
#include "platform/WinInput.h"
#include "platform/WinMessages.h"
#include "platform/WinTime.h"

namespace {

// Whose memory image g_SaveData holds, and what the player read when it
// was taken: the level, its clock, the bank and the career earnings.
bool s_bImageTaken = false;
char s_sImageGame[sizeof(g_sGameGuid)] = "";
char s_sImageUser[USER_GUID_SIZE] = "";
int s_nImageLevel = 0;
DWORD s_dwImageLevelTime = 0;
int s_nImageMoney = 0;
int64_t s_nImageCareer = 0;
// The career earnings before a way out matched them to the image.
bool s_bCareerMatched = false;
int64_t s_nCareerBeforeMatch = 0;
// The career earnings that go with the profile's town on disk: those of
// the play's start (the town continued, or the town before a new level),
// then those of each town written.
int64_t s_nTownCareer = 0;

// While a town is in play, every write of the preferences (a level's
// result, a gift, a casual map's pass, a level begun, an option, another
// screen) carries the career earnings of the town on disk, whatever play
// has earned since: only the pair, written together, moves them on.
void HoldTownCareer() { g_UserMgr.HoldCareerOnDisk(g_User.GetGuid(), s_nTownCareer); }

void NoteTownWritten() {
  s_nTownCareer = s_nImageCareer;
  HoldTownCareer();
  CPlayerFiles::NoteTownSaved();
  Utils_LogTrace("CPlayState: the town of level %i is saved at %u ms of the level: $%i in the bank, career earnings "
                 "$%" PRId64 "\n",
                 s_nImageLevel, (unsigned)s_dwImageLevelTime, s_nImageMoney, s_nImageCareer);
}

// The profile written through: 0, or why not (an errno value).
int WriteProfile() {
  if (CPlayerFiles::WriteThroughProfile()) return 0;
  CPlayerFiles::NoteWriteFailedIn(true);
  return Profile_GetLastWriteError() ? Profile_GetLastWriteError() : EIO;
}

int TownError() { return CSaveGame::GetLastError() ? CSaveGame::GetLastError() : EIO; }

// The town could not be written: the profile is written all the same, with
// the career of the town still on disk; why the town was not (an errno
// value).
int TownNotWritten() {
  const int nErr = TownError();
  Utils_LogTrace(
      "CPlayState: the town is not saved; the preferences keep the career earnings of the town on disk, "
      "$%" PRId64 "\n",
      s_nTownCareer);
  HoldTownCareer();
  WriteProfile();
  CPlayerFiles::NoteWriteFailedIn(false);
  return nErr;
}

void NoteImageOwner() {
  s_bImageTaken = true;
  snprintf(s_sImageGame, sizeof(s_sImageGame), "%s", g_sGameGuid);
  snprintf(s_sImageUser, sizeof(s_sImageUser), "%s", g_User.GetGuid());
  s_nImageLevel = g_nLevel;
  s_dwImageLevelTime = g_dwLevelTime;
  s_nImageMoney = g_Player.GetMoney();
  s_nImageCareer = g_User.GetCareerEarnings();
  s_bCareerMatched = false;
}

void Trace(const char* sStep) {
  if (g_pPlayFrameTrace) g_pPlayFrameTrace(sStep);
}

bool IsFrameTutorialActive() {
  CTipPart* pTips = PlayTips();
  return pTips && pTips->IsTutorialActive();
}

bool IsTalking(CPersonPart* pPerson) { return pPerson && pPerson->IsTalking(); }

// The wait until a talking mayor's line ends, plus 500 ms (base when the
// stop time lies behind), clamped to 500..5000.
DWORD WaitForMayor(CPersonPart* pMayor, DWORD dwBase) {
  DWORD dwWait = dwBase;
  const DWORD dwStop = pMayor->GetTalkStopTime();
  if (dwStop > g_dwGameTime) dwWait = dwStop - g_dwGameTime + 500;
  return dwWait < 500 ? 500 : dwWait > 5000 ? 5000 : dwWait;
}

}  // namespace

void PlayState_AdoptSaveImage() { NoteImageOwner(); }

void PlayState_NoteTownOnDisk() {
  if (!g_UserMgr.GetHeldCareer(g_User.GetGuid(), &s_nTownCareer)) s_nTownCareer = g_User.GetCareerEarnings();
  HoldTownCareer();
}

void PlayState_ForgetUnsavedCareer() {
  int64_t nHeld = 0;
  if (g_UserMgr.GetHeldCareer(g_User.GetGuid(), &nHeld) && g_User.GetCareerEarnings() != nHeld) {
    Utils_LogTrace("CPlayState: play ends with the town unsaved; the career earnings go back from $%" PRId64
                   " to the $%" PRId64 " of the town on disk\n",
                   g_User.GetCareerEarnings(), nHeld);
    g_User.SetCareerEarnings(nHeld);
  }
  // Out of play the profile's figure is the town's on disk.
  g_UserMgr.ReleaseCareerOnDisk(g_User.GetGuid());
}

bool PlayState_IsSaveImageOwned() {
  return s_bImageTaken && g_dwSaveDataSize > 0 && strcmp(s_sImageGame, g_sGameGuid) == 0 &&
         strcmp(s_sImageUser, g_User.GetGuid()) == 0;
}

bool PlayState_WriteSaveImage() {
  // The town as it is now, written with its preferences as a pair.
  if (g_pPlayState) g_pPlayState->UpdateSaveGameData(false);
  if (!PlayState_IsSaveImageOwned()) {
    Utils_LogTrace("CPlayState: no memory image of this game and profile; the save file is left as it was\n");
    return false;
  }
  return PlayState_WriteProfileAndTown() == 0;
}

void PlayState_MatchProfileToImage() {
  if (!PlayState_IsSaveImageOwned() || g_User.GetCareerEarnings() == s_nImageCareer) return;
  Utils_LogTrace("CPlayState: the saved town is older than the play; the career earnings go back from $%" PRId64
                 " to its $%" PRId64 "\n",
                 g_User.GetCareerEarnings(), s_nImageCareer);
  if (!s_bCareerMatched) s_nCareerBeforeMatch = g_User.GetCareerEarnings();
  s_bCareerMatched = true;
  g_User.SetCareerEarnings(s_nImageCareer);
}

void PlayState_UndoProfileMatch() {
  if (!s_bCareerMatched) return;
  s_bCareerMatched = false;
  g_User.SetCareerEarnings(s_nCareerBeforeMatch);
}

int PlayState_WriteProfileAndTown() {
  PlayState_MatchProfileToImage();
  // Without an image of this game there is nothing of it to write.
  if (!PlayState_IsSaveImageOwned()) {
    Utils_LogTrace("CPlayState: no memory image of this game and profile; the save file is left as it was\n");
    return WriteProfile();
  }
  // The town first, whole, beside its save: the profile is written with
  // the career of the town on disk until the new town takes its place, so
  // the two always come from the same moment. The preferences name the
  // staged town (its mark): their rename is the moment the new pair counts,
  // and a start after a kill before the town's rename finishes it. When
  // they cannot be written the staged town goes, and the old pair stays.
  if (!CSaveGame::StageGameDataToFile()) return TownNotWritten();
  g_UserMgr.HoldCareerOnDisk(g_User.GetGuid(), s_nImageCareer);
  if (const int nErr = WriteProfile()) {
    CSaveGame::DiscardStagedGameData();
    HoldTownCareer();
    Utils_LogTrace("CPlayState: the preferences could not be written; the town stays as it was on disk\n");
    return nErr;
  }
  if (!CSaveGame::CommitStagedGameData()) return TownNotWritten();
  NoteTownWritten();
  return 0;
}

// ---------------------------------------------------------------------------
// One frame

BOOL CPlayState::OnUpdate() {
  if (m_nSubState == PLAYSUB_EXITING) return 1;
  g_nPlaySubState = m_nSubState;
  g_dwSubStateFrameCounter++;

  if (g_bDevMode && macIsKeyDown(16)) {
    char sLevel[64] = "", sLeft[64] = "", sText[200];
    Utils_FormatTimeFromMS(sLevel, g_dwLevelTime);
    Utils_FormatTimeFromMS(sLeft, g_dwLevelTimer);
    snprintf(sText, sizeof(sText), " (level time = %s (time remaining = %s)", sLevel, sLeft);
    DrawStatusInfo(sText);
  }

  g_dwPlayTime += g_dwDeltaTime;
  m_dwSubStateTime += g_dwDeltaTime;
  if (m_nSubState == PLAYSUB_PLAY && !g_bLevelDone) {
    g_dwLevelTime += g_dwDeltaTime;
    if (!IsFrameTutorialActive()) Utils_UpdateCountdownTimer(g_dwLevelTimer, 0);
  }
  if (g_nPlaySubState == PLAYSUB_PLAY) {
    g_nAppeal = g_MapMgr.CalculateNeighborhoodAppeal();
    g_bHaveLightning = g_MapMgr.GetNumPlotsWithLightning() > 0;
  }

  StepManagers();
  g_bInitSpriteForLoadGame = false;

  if (Utils_UpdateCountdownTimer(m_dwAutoSaveCountdown, 1000)) {
    UpdateSaveGameData(true);
    if (g_LevelMgr.IsTutorialLevel() && IsFrameTutorialActive()) m_dwAutoSaveCountdown = 333;
  }

  const int nTroubled = g_MapMgr.GetNumPlotsEx(1, 1, 1) + g_MapMgr.GetNumPlotsEx(2, 1, 1);
  const int nTaxed = g_MapMgr.GetNumPlotsEx(8, 1, 1);
  const bool bTalking = IsTalking(g_PlayParts.pMayor) || IsTalking(g_PlayParts.pWorker);
  if (nTroubled == 0 && nTaxed == 0) TestLevelComplete(bTalking);
  TestLevelFailed(bTalking);
  if (m_nSubState == PLAYSUB_LEVEL_PREPASS) UpdatePrePassSubState();
  if (m_nSubState == PLAYSUB_TRANSITION) UpdateTransitionSubState();
  if (m_nSubState == PLAYSUB_LEVEL_EARNINGS) UpdateEarningsSubState();
  FireDelays();

  g_bLeftClick = g_bRawLeftClick = g_bRightClick = g_bKeyDown = g_bGuiButtonClick = false;
  g_nRawLeftClickControl = 0;
  if (g_bFps) DrawFpsInfo();
  return 1;
}

void CPlayState::StepManagers() {
  Trace("map");
  if (g_MapMgr.IsValid()) g_MapMgr.Update();
  Trace("bar");
  if (CBarPart* p = PlayBar()) p->Update();
  Trace("topbar");
  if (CTopBarPart* p = PlayTopBar()) p->Update();
  Trace("events");
  if (CEventPart* p = PlayEvents()) p->Update();
  Trace("goals");
  if (CGoalPart* p = PlayGoals()) p->Update();
  Trace("tips");
  if (CTipPart* p = PlayTips()) p->Update();
  Trace("signs");
  if (CSignPart* p = PlaySigns()) p->Update();
  Trace("ambient");
  if (CAmbientPart* p = PlayAmbient()) p->Update();
  Trace("player");
  g_Player.Update();
  Trace("mayor");
  if (CPersonPart* p = PlayMayor()) p->Update();
  Trace("worker");
  if (CPersonPart* p = PlayWorker()) p->Update();
  Trace("radius");
  if (CRadiusPart* p = PlayRadius()) p->Update();
  Trace("gui");
  GetZepGui()->Update();
  GetZepGui()->Draw(false);
  Trace("engine");
  UpdateTrov32();
}

void CPlayState::TestLevelComplete(bool bTalking) {
  if (m_nSubState != PLAYSUB_PLAY || ExistSubStateDelay()) return;
  CGoalPart* pGoals = g_PlayParts.pGoals;
  if (!pGoals || !pGoals->AreAllGoalsMet()) return;
  if (bTalking) {
    DWORD dwWait = 500;
    CPersonPart* pWorker = g_PlayParts.pWorker;
    CPersonPart* pMayor = g_PlayParts.pMayor;
    if (IsTalking(pWorker)) pWorker->DoTalkClick();
    if (IsTalking(pMayor)) {
      pMayor->EndTalkingDelay(5000);
      dwWait = WaitForMayor(pMayor, 2500);
    }
    SetSubStateDelay(PLAYSUB_LEVEL_PREPASS, dwWait);
  } else {
    SetSubStateDelay(PLAYSUB_LEVEL_PREPASS, 100);
  }
  g_bLevelDone = true;
  if (CBarPart* pBar = PlayBar()) {
    pBar->SetMenu(1, true);
    pBar->DisableAllInput();
  }
}

void CPlayState::TestLevelFailed(bool bTalking) {
  if (g_nPlayMode != LEVEL_MODE_CAREER || m_nSubState != PLAYSUB_PLAY || ExistSubStateDelay()) return;
  if (g_dwLevelTimer != 0) return;
  if (bTalking) {
    if (IsTalking(g_PlayParts.pWorker)) g_PlayParts.pWorker->DoTalkClick();
    if (IsTalking(g_PlayParts.pMayor)) g_PlayParts.pMayor->DoTalkClick();
    return;
  }
  if (CBarPart* pBar = PlayBar()) {
    pBar->SetMenu(1, true);
    pBar->DisableAllInput();
  }
  SetSubState(PLAYSUB_LEVEL_FAIL);
  g_bLevelDone = true;
}

void CPlayState::UpdatePrePassSubState() {
  if (ExistSubStateDelay() || g_MapMgr.GetNumTotalJobsExceptContinuous() != 0) return;
  const DWORD dwWait = m_dwSubStateTime <= 3000 ? 3100 - m_dwSubStateTime : 100;
  const bool bPass = g_nPlayMode == LEVEL_MODE_ENDLESS || g_nLevel < 4;
  SetSubStateDelay(bPass ? PLAYSUB_LEVEL_PASS : PLAYSUB_LEVEL_EARNINGS, dwWait);
}

void CPlayState::UpdateEarningsSubState() {
  if (ExistSubStateDelay() || Utils_ExistSpriteID(PLAYSPRITE_EARNINGS)) return;
  DWORD dwWait = 250;
  CPersonPart* pMayor = g_PlayParts.pMayor;
  if (IsTalking(pMayor)) {
    pMayor->EndTalkingDelay(1500);
    dwWait = WaitForMayor(pMayor, 1500);
  }
  SetSubStateDelay(PLAYSUB_LEVEL_PASS, dwWait);
  if (CPlaySoundsPart* pSounds = PlaySounds()) pSounds->FadeGoalsCompleted(0, 4000);
}

void CPlayState::UpdateTransitionSubState() {
  CSignPart* pSigns = PlaySigns();
  if (pSigns && pSigns->ExistConfettiSprites()) return;
  // Asked once: the player stays in the town and leaves through the menu.
  if (m_bStayInTown) return;
  if (g_nPlayMode == LEVEL_MODE_ENDLESS)
    PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SIGNSUBSTATE, PLAYSUB_OVER_NAME);
  else if (g_bDoGlobeScreen)
    PostMessage(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, GAMESTATE_GLOBE);
  else
    PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SETSUBSTATE, PLAYSUB_RESET);
}

void CPlayState::FireDelays() {
  if (m_nSubStateDelayID && g_dwGameTime >= m_dwSubStateDelayTime) {
    PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SETSUBSTATE, m_nSubStateDelayID);
    m_nSubStateDelayID = 0;
    m_dwSubStateDelayTime = 0;
  }
  if (m_nCommandDelayID && g_dwGameTime >= m_dwCommandDelayTime) {
    PostMessage(g_hWnd, WM_COMMAND, m_nCommandDelayID, 0);
    m_nCommandDelayID = 0;
    m_dwCommandDelayTime = 0;
  }
  UpdatePopupTip();
}

// ---------------------------------------------------------------------------
// The memory image

// The mayor's talk and its tip arrows (an arrow that stays lasts until a
// click), the trucks (sent again by the load) and the blast of a demolition
// (drawn again from its job) stop no image: the town they leave is whole.
bool CPlayState::IsQuietForSave(bool bStrict) const {
  if (m_nSubState != PLAYSUB_PLAY) return false;
  if (bStrict && (Utils_ExistSpriteID(PLAYSPRITE_FLYING) || Utils_ExistSpriteID(PLAYSPRITE_RESERVED))) return false;
  return !(g_PlayParts.pSigns && g_PlayParts.pSigns->IsSignActive());
}

void CPlayState::StayInTown() {
  m_bStayInTown = true;
  PlayState_UndoProfileMatch();
}

bool CPlayState::UpdateSaveGameData(bool bStrict) {
  if (!IsQuietForSave(bStrict)) return false;
  return UpdateSaveGameDataSpecial();
}

bool CPlayState::UpdateSaveGameDataSpecial() {
  if (g_GameMgr.SaveGameDataToMemory() != 1) return false;
  NoteImageOwner();
  return true;
}

// ---------------------------------------------------------------------------
// Mouse

bool CPlayState::IsTownListening() {
  switch (m_nSubState) {
    case PLAYSUB_RESET:
    case PLAYSUB_INTRO_LEVEL:
    case PLAYSUB_INTRO_GAMEPLAY:
    case PLAYSUB_INTRO_GO:
    case PLAYSUB_TRANSITION:
    case PLAYSUB_EXITING:
      return false;
    default:
      break;
  }
  CSignPart* pSigns = g_PlayParts.pSigns;
  return !(pSigns && pSigns->IsSignActive());
}

BOOL CPlayState::OnMouseMove(UINT nFlags, int x, int y) {
  // While the level is set up (its fade runs) nothing is under the mouse.
  if (m_nSubState == PLAYSUB_EXITING || m_nSubState == PLAYSUB_RESET) return 1;
  GetZepGui()->OnMouseMove((unsigned short)nFlags, x, y);
  if (g_MapMgr.IsValid() && IsTownListening()) g_MapMgr.OnMouseMove(nFlags, x, y);
  return 1;
}

BOOL CPlayState::OnLButtonDown(UINT nFlags, int x, int y) {
  // A click while the level is set up (during its fade) is for nothing: not
  // for the town behind the coming sign, nor for the sign itself.
  if (m_nSubState == PLAYSUB_RESET) return 1;
  g_bLeftClick = g_bRawLeftClick = true;
  g_nRawLeftClickControl = 0;
  if (CBarPart* pBar = g_PlayParts.pBar)
    if (pBar->OnLButtonDown(nFlags, x, y)) return 1;

  // The characters, while they show.
  const int nMarginY = g_pTrov && g_pTrov->IsFullScreen() ? -14 : 0;
  struct Speaker {
    DWORD dwSprite, dwBubble;
    CPersonPart* pPerson;
  };
  for (const Speaker& s : {Speaker{PLAYSPRITE_MAYOR, PLAYSPRITE_MAYOR_BUBBLE, g_PlayParts.pMayor},
                           Speaker{PLAYSPRITE_WORKER, PLAYSPRITE_WORKER_BUBBLE, g_PlayParts.pWorker}}) {
    CSprite* pBody = Utils_GetSpriteWithIDAndLogicState(s.dwSprite, PLAYLOGIC_SHOWN);
    CSprite* pBubble = Utils_GetSpriteWithIDAndLogicState(s.dwBubble, PLAYLOGIC_SHOWN);
    if ((pBody && Utils_IsPointInSprite(pBody, x, y, 0, nMarginY)) ||
        (pBubble && Utils_IsPointInSprite(pBubble, x, y, 0, 0))) {
      if (s.pPerson) s.pPerson->DoTalkClick();
      return 1;
    }
  }
  if (g_PlayParts.pWorker && g_PlayParts.pWorker->IsReallyTalking()) g_PlayParts.pWorker->DoTalkClick();

  const bool bContinueOnClick = m_nClickSubState != 0 || m_nClickCommand != 0;
  CZepGuiCtrl* pUnder = GetZepGui()->GetControlFromPoint(x, y);
  if (!bContinueOnClick && GetZepGui()->OnLButtonDown((unsigned short)nFlags, x, y)) {
    g_nRawLeftClickControl = pUnder ? pUnder->GetID() : 0;
    g_bLeftClick = false;
    g_bGuiButtonClick = !(x >= 15 && x <= 375 && y >= 275 && y <= 365);
    return 1;
  }

  if (m_bNoClicks) return 1;
  if (g_dwIgnoreClickTime) {
    if (GetTickCount() < g_dwIgnoreClickTime) return 1;
    g_dwIgnoreClickTime = 0;
  }

  // The town takes clicks once its level is introduced and no sign is over
  // it.
  if (!IsTownListening()) return 1;
  if (!g_MapMgr.IsValid() || !g_MapMgr.OnLButtonDown(nFlags, x, y)) {
    const int nCommand = m_nClickCommand, nParam = m_nClickCommandParam, nSub = m_nClickSubState;
    m_nClickCommand = m_nClickCommandParam = m_nClickSubState = 0;
    if (nCommand) PostMessage(g_hWnd, WM_COMMAND, nCommand, nParam);
    if (nSub) SetSubState(nSub);
  }
  return 1;
}

BOOL CPlayState::OnLButtonUp(UINT nFlags, int x, int y) {
  if (m_nSubState == PLAYSUB_EXITING || m_nSubState == PLAYSUB_RESET) return 1;
  if (g_PlayParts.pBar && g_PlayParts.pBar->OnLButtonUp(nFlags, x, y)) return 1;
  if (m_nClickSubState == 0 && m_nClickCommand == 0) GetZepGui()->OnLButtonUp((unsigned short)nFlags, x, y);
  if (g_MapMgr.IsValid()) g_MapMgr.OnLButtonUp(nFlags, x, y);
  return 1;
}

BOOL CPlayState::OnRButtonDown(UINT nFlags, int x, int y) {
  if (m_nSubState == PLAYSUB_RESET) return 1;
  g_bRightClick = true;
  if (m_nSubState != PLAYSUB_EXITING) GetZepGui()->OnRButtonDown((unsigned short)nFlags, x, y);
  return 1;
}

// ---------------------------------------------------------------------------
// Popup tips

bool CPlayState::RequestPopupTip(int nTip, int x, int y, int nAnchor, DWORD dwDelay) {
  if (g_pPlayState != this || g_StateMgr.ExistSaveState() || g_nPlaySubState != PLAYSUB_PLAY) return false;
  if (ExistTipRequest() || nTip == 0) return false;
  if (g_User.IsDisableTips() || g_User.IsTipDisplayed(nTip)) return false;
  for (DWORD dwID : {PLAYSPRITE_POPUP_HINT, PLAYSPRITE_TIP_1302, PLAYSPRITE_TIP_1303})
    if (Utils_ExistSpriteID(dwID)) return false;
  SetTipRequestValues(nTip, x, y, nAnchor, g_dwGameTime + dwDelay);
  Utils_AddIgnoreClickTime(dwDelay + 50);
  return true;
}

bool CPlayState::RequestPopupTip(int nTip, DWORD dwDelay) {
  return nTip == 1 ? RequestPopupTip(nTip, 512, 384, 5, dwDelay) : RequestPopupTip(nTip, 650, 190, 5, dwDelay);
}

void CPlayState::SetTipRequestValues(int nTip, int x, int y, int nAnchor, DWORD dwTime) {
  m_nTipRequestIndex = nTip;
  m_nTipRequestX = x;
  m_nTipRequestY = y;
  m_nTipRequestAnchor = nAnchor;
  m_dwTipRequestTime = dwTime;
}

void CPlayState::UpdatePopupTip() {
  if (m_dwTipRequestTime == 0 || g_dwGameTime < m_dwTipRequestTime) return;
  // Posted once: the due time is spent, the tip stays stored until shown.
  m_dwTipRequestTime = 0;
  PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_POPUPTIP_SIGN, 0);
}

// ---------------------------------------------------------------------------
// Developer overlays

int CPlayState::s_nForcedBlit = -1;

const char* CPlayState::GetBlitName(int nForce) {
  if (nForce >= 4) return "SSE2";
  if (nForce == 3) return "SSE CMOVE";
  if (nForce >= 1) return "MMX";
  if (nForce == 0) return "386";
  if (nForce == -1) return "No Force";
  return "Unknown";
}

void CPlayState::FormatFpsInfo(char* sOut, size_t nSize, int nFps, const char* sBlit, const char* sVideo) {
  snprintf(sOut, nSize, "Fps=%i Blit=%s Video=%s        ", nFps, sBlit, sVideo);
}

const char* CPlayState::GetVideoName(int nDepth, DWORD dwRedRight, DWORD dwGreenRight, DWORD dwBlueRight,
                                     DWORD dwRedLeft, DWORD dwGreenLeft) {
  switch (nDepth) {
    case 32: return "32 bit";
    case 24: return "24 bit";
    case 16:
      if (dwRedRight == 3 && dwGreenRight == 3 && dwBlueRight == 3 && dwRedLeft == 10 && dwGreenLeft == 5)
        return "16 bit 555";
      if (dwRedRight == 3 && dwGreenRight == 2 && dwBlueRight == 3 && dwRedLeft == 11 && dwGreenLeft == 5)
        return "16 bit 565";
      return "16 bit ";
    default: return "Unknown Depth";
  }
}

void CPlayState::DrawFpsInfo() {
  char sText[128];
  // The forced blitter set (or none), and the work page's depth.
  CPageMgr* pPages = g_pTrov ? g_pTrov->GetPageMgr() : nullptr;
  CDirectSurf* pWork = pPages ? CImage::GetPageSurface(pPages->GetWorkPage()) : nullptr;
  const char* sVideo =
      pWork ? GetVideoName(pWork->GetDepth(), CDirectSurf::s_dwRedRightShift, CDirectSurf::s_dwGreenRightShift,
                           CDirectSurf::s_dwBlueRightShift, CDirectSurf::s_dwRedLeftShift,
                           CDirectSurf::s_dwGreenLeftShift)
            : "Unknown";
  FormatFpsInfo(sText, sizeof(sText), (int)g_GameMgr.GetFps(), GetBlitName(s_nForcedBlit), sVideo);
  RECT rc = {2, 768 - 20, 1024 - 2, 768 - 2};
  Utils_DrawTextToPages(sText, "ARIAL", 14, KitRGB(255, 255, 255), 0, &rc, false, false);
}
