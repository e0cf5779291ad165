// The play state's set-up, its sub-states and leaving it.
#include "game/play/PlayState.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/CheatMgr.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "game/app/GameUtils.h"
#include "game/app/PlayerFiles.h"
#include "game/app/SaveGame.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "game/hints/Fades.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayRegister.h"
#include "game/sim/GameStats.h"
#include "game/sim/HouseData.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "lib/gui/ZepGuiCtrl.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "lib/std/ZepRandom.h"
#include "lib/std/ZepTime.h"
#include "game/app/FrameLinks.h"
#include "platform/Profile.h"
#include "platform/WinInput.h"
#include "platform/WinMessages.h"

// Set in Init and cleared at the end of Term; PlayState_Exist and the sign links test it for null.
CPlayState* g_pPlayState = nullptr;
int g_nPlaySubState = 0;
// A new game starts here, and ResetValuesForNewGame raises values below 1 to 1. A loaded game sets
// it to the highest unlocked level, and Term puts it back to 1.
int g_nStartLevel = 1;
int g_nScore = 0, g_nTurns = 0, g_nMulti = 1;
DWORD g_dwPlayTime = 0;
// Copied from the level manager at each level reset; the sign links read it.
DWORD g_dwLevelTimer = 0;
DWORD g_dwLastTipTime = 0;
int g_nAppeal = 0;
bool g_bHaveLightning = false;
bool g_bLevelDone = false;
bool g_bGameOver = false;
bool g_bDoGlobeScreen = false;
bool g_bGlobeSelectLevel = false;
bool g_bReleaseDebug = false, g_bMorePowerups = false, g_bFps = false;
// Cleared at every level reset; IsOkToSave reports it.
bool g_bOkToSave = false;
// Set while a saved game's body is read; cleared again when the load fails or sends the player to
// the globe.
bool g_bInitSpriteForLoadGame = false;
// Cleared in Init and at each level reset; PlayRegister hands them to the sprite logics.
bool g_bLeftClick = false, g_bRightClick = false, g_bKeyDown = false,
     g_bGuiButtonClick = false;
// True only while Term runs: set on entry and cleared as its last step.
bool g_bPlayStateTerm = false;
DWORD g_dwSubStateFrameCounter = 0;
int g_nNumPlays = 0;
int g_nNewGiftCity = 0;
int g_nAutoAdvance = 0;
DWORD g_dwMusicPlayTime = 0;
PlayFrameTraceFn g_pPlayFrameTrace = nullptr;

namespace {

// The play screen's GUI: the bar, tips, signs and popups add to it too.
CZepGuiMgr s_ZepGui;

// The ambient tracks, drawn without repeats for the life of the program.
CZepRandom s_AmbientRandom;
// False until the first ambience draw sets up the generator; PlayState_RestartAmbienceDraw clears
// it so the next draw starts afresh.
bool s_bAmbientRandomReady = false;

enum {
  CTRL_MENU = PLAYCTRL_MENU,
  CTRL_HELP = PLAYCTRL_HELP,
  CTRL_MINIMIZE = PLAYCTRL_MINIMIZE,
  CTRL_CLOSE = PLAYCTRL_CLOSE,
  CTRL_SKIPTUTORIAL = PLAYCTRL_SKIPTUTORIAL,
  CTRL_SAVE = PLAYCTRL_SAVE,
  CTRL_MUSICMUTE = PLAYCTRL_MUSICMUTE,
  CMD_MINIMIZE = PLAYCMD_MINIMIZE,
  CMD_CLOSE = PLAYCMD_CLOSE,
  // The flag RemoveSkipTutorialButton sets on the skip control; the control is flagged rather than
  // deleted.
  GUIFLAG_REMOVE_FADE = 8192
};

// The values handed, in this order, to the sprite button's Init: control ID, position x and y,
// depth z, posted command, sprite set name and flags.
struct PlayButton_struct {
  int nID, x, y, z, nCommand;
  const char* sSet;
  int nFlags;
};

// Added on every Init. The minimize and close buttons sit at depth 2999, and UpdateWindowsButtons
// enables them only in full screen.
const PlayButton_struct s_aryButtons[] = {
    {CTRL_MENU, 880, 653, 10, PLAYCMD_MENU, "PLAY_BUTTONS_MENU", 640},
    {CTRL_HELP, 971, 653, 10, GAMECMD_HELP, "PLAY_BUTTONS_HELP", 640},
    {CTRL_MINIMIZE, 1008, 6, 2999, CMD_MINIMIZE, "GAME_BUTTONS_PLAYMINIMIZE", 128},
    {CTRL_CLOSE, 1019, 6, 2999, CMD_CLOSE, "GAME_BUTTONS_PLAYCLOSE", 128},
};
// Kept apart from the table because it is added only on tutorial levels, and at most once.
const PlayButton_struct s_SkipTutorialButton = {
    CTRL_SKIPTUTORIAL, 94, 61, 10, PLAYCMD_SKIPTUTORIAL, "PLAY_BUTTONS_SKIPENTIRETUTORIAL", 4736};

bool EngineValid() { return g_pTrov && g_pTrov->IsValid(); }

// If either Init or AddControl fails, the failure is logged and the control is deleted here. The
// caller gets false, but none of the callers checks it.
bool AddButton(const PlayButton_struct& b) {
  if (!g_pTrov) return false;
  CZepGuiTrov32SpriteButtonCtrl* pCtrl = new CZepGuiTrov32SpriteButtonCtrl;
  if (!pCtrl->Init(b.nID, b.x, b.y, b.z, b.nCommand, g_pTrov, b.sSet, b.nFlags) || !s_ZepGui.AddControl(pCtrl, true)) {
    Utils_LogTrace("CPlayState: the button %i (%s) could not be made\n", b.nID, b.sSet);
    delete pCtrl;
    return false;
  }
  return true;
}

// With no tip part, there is no tutorial.
bool IsTutorialActive() {
  CTipPart* pTips = PlayTips();
  return pTips && pTips->IsTutorialActive();
}

void StopMapAndBarSounds() {
  g_MapMgr.StopLoopingSounds();
  if (CBarPart* pBar = PlayBar()) pBar->StopLoopingSounds();
}

void SetBarMenu(int nType, bool bDeferred) {
  if (CBarPart* pBar = PlayBar()) pBar->SetMenu(nType, bDeferred);
}

}  // namespace

CPlayState::CPlayState() { Clear(); }

CPlayState::~CPlayState() {}

// Resets the base state and every member to its default. Term calls it again, so a reused object
// starts like a new one.
void CPlayState::Clear() {
  CBaseState::Clear();
  m_nSubState = 0;
  m_bStayInTown = false;
  m_bPassUnsaved = false;
  m_bHoldLevelEndBox = false;
  m_nHeldLevelEndErr = 0;
  m_bHeldLevelEndPassed = false;
  m_nSubStateDelayID = 0;
  m_dwSubStateDelayTime = 0;
  m_nCommandDelayID = 0;
  m_dwCommandDelayTime = 0;
  m_nClickSubState = 0;
  m_nClickCommand = 0;
  m_nClickCommandParam = 0;
  m_bNoClicks = false;
  m_dwSubStateTime = 0;
  m_dwTipRequestTime = 0;
  m_nTipRequestIndex = 0;
  m_nTipRequestAnchor = 0;
  m_nTipRequestX = 0;
  m_nTipRequestY = 0;
  m_dwAutoSaveCountdown = 0;
}

CZepGuiMgr* CPlayState::GetZepGui() { return &s_ZepGui; }

bool CPlayState::IsOkToSave() const { return g_bOkToSave; }

BOOL CPlayState::OnEnter(DWORD) { return 1; }

BOOL CPlayState::OnChar(UINT, LPARAM) { return 0; }

// ---------------------------------------------------------------------------
// Entering the state

BOOL CPlayState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  // If the base Init fails, this returns 0 before anything global changes; after that, this object
  // becomes the live play state.
  Utils_LogTrace("CPlayState::Init() - Enter\n");
  if (!CBaseState::Init(dwID, nParam, pParam, dwFlags)) return 0;
  g_pPlayState = this;
  // A saved game being loaded never opens on the globe.
  if (g_bUseSaveGameData) g_bDoGlobeScreen = false;
  PlayState_NoteTownOnDisk();

  // Term comes before Init, so controls left from an earlier play screen are dropped before the
  // signs, tips and buttons add their own.
  s_ZepGui.Term();
  s_ZepGui.Init(g_hWnd, nullptr);
  if (CSignPart* pSigns = PlaySigns()) pSigns->Init();
  if (CAmbientPart* pAmbient = PlayAmbient()) pAmbient->Init(g_nMusicVolume);
  // Tips start only when not coming back from the globe. Term ends tips and mail under the same
  // condition, which keeps starts and ends paired.
  if (!g_bDoGlobeScreen)
    if (CTipPart* pTips = PlayTips()) pTips->Init();
  snprintf(g_sQuitConfirmationPlayZifID, sizeof(g_sQuitConfirmationPlayZifID), "%s", "MSG_QUITCONFIRMATION_PLAY");

  // Only a fresh game resets the score, level and game GUID; a return from the globe keeps them.
  if (!g_bDoGlobeScreen) ResetValuesForNewGame();

  g_bGameOver = false;
  g_bGameActive = true;
  g_bLeftClick = g_bRawLeftClick = g_bRightClick = g_bKeyDown = g_bGuiButtonClick = false;
  g_nRawLeftClickControl = 0;
  g_bLevelDone = false;
  m_dwAutoSaveCountdown = 0;
  g_nNewGiftCity = 0;
  g_nMusicTrack = 0;

  // Cheats and game statistics last across globe trips; level statistics restart on each Init.
  if (!g_bDoGlobeScreen) {
    g_CheatMgr.Init(g_hWnd);
    g_GameStats.Init();
  }
  g_LevelStats.Init();

  LoadScreen("Play", 2, false);
  LoadScreen("Play", 1, false);
  AddPlayButtons();

  // Captured before loading because the failure paths clear g_bUseSaveGameData, and the code below
  // still needs to know a load was tried.
  const bool bLoaded = g_bUseSaveGameData;
  if (bLoaded) {
    g_bInitSpriteForLoadGame = true;
    g_bDoGlobeScreen = false;
    g_nLevel = g_nStartLevel = g_User.GetHighestUnlockedLevel();
    CSaveBodyPart* pBody = PlayBody();
    // A missing saved-game reader counts as a failed load.
    const bool bOk = pBody && pBody->Load(g_SaveData, g_dwSaveDataSize);
    // A career save whose body asks for the globe posts the switch and returns at once, so no
    // level is set up or drawn.
    if (bOk && g_bDoGlobeScreen && g_nPlayMode == LEVEL_MODE_CAREER) {
      g_bInitSpriteForLoadGame = g_bUseSaveGameData = false;
      m_nSubState = 0;
      PostMessage(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, GAMESTATE_GLOBE);
      Utils_LogTrace("Load game taking us to the glove screen...\n");
      return 1;
    }
    if (!bOk) {
      g_bInitSpriteForLoadGame = g_bUseSaveGameData = false;
      m_nSubState = 0;
      // The file read whole but its town cannot be set up: it is kept
      // aside (and the player told so), never written over.
      const bool bKept = CPlayerFiles::KeepUnreadableSave(g_nPlayMode, 0);
      // In endless mode the player goes to the title, and the load-error command is posted only
      // when the file could not be kept aside. Other modes go to the globe with level select on.
      if (g_nPlayMode == LEVEL_MODE_ENDLESS) {
        PostMessage(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, GAMESTATE_TITLE);
        if (!bKept) PostMessage(g_hWnd, WM_COMMAND, GAMECMD_LOADERROR, 0);
        Utils_LogTrace("Load game data failure...\n");
      } else {
        PostMessage(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, GAMESTATE_GLOBE);
        g_bDoGlobeScreen = g_bGlobeSelectLevel = true;
        Utils_LogTrace("Load game data failure, going to globe screen...\n");
      }
      return 1;
    }
    // The image read back belongs to this game and profile.
    PlayState_AdoptSaveImage();
    Utils_LogTrace("CPlayState::Init() - continuing level %i in sub-state %i at %u ms of the level: $%i in the bank, "
                   "career earnings $%" PRId64 "\n",
                   g_nLevel, m_nSubState, (unsigned)g_dwLevelTime, g_Player.GetMoney(), g_User.GetCareerEarnings());
    // On reload the skip button comes back only on a tutorial level whose tutorial is still
    // running and whose restored sub-state is play.
    if (g_LevelMgr.IsTutorialLevel() && IsTutorialActive() && m_nSubState == PLAYSUB_PLAY) AddSkipTutorialButton();
    // Re-entering the restored sub-state may write a pass or fail result and report a failed
    // write. While this flag is set, that report is held until TellHeldLevelEnd runs after the
    // first frame has been shown.
    m_bHoldLevelEndBox = true;
    // Runs the set-up of the sub-state held in m_nSubState again, the one logged above.
    SetSubState(m_nSubState);
  }

  // Cleared on every path that reaches here, loaded or new.
  g_bDoGlobeScreen = false;
  if (bLoaded) {
    // A loaded game skipped the level reset, so its cover sprites, music (3000 ms fade) and first
    // frame are made here. Only then is any held save error shown.
    AddCoverupSprites();
    if (CPlaySoundsPart* pSounds = PlaySounds()) pSounds->MusicTrack(g_LevelMgr.GetCityID(), 3000);
    DrawAndShowFirstFrame();
    TellHeldLevelEnd();
  } else {
    // A new game runs the full level reset, which chains into the level intro. g_nNumPlays counts
    // only these fresh starts.
    SetSubState(PLAYSUB_RESET);
    g_nNumPlays++;
  }
  Utils_LogTrace("CPlayState::Init() - Exit\n");
  return 1;
}

void CPlayState::ResetValuesForNewGame() {
  // A start level of 0 or below becomes 1.
  if (g_nStartLevel <= 0) g_nStartLevel = 1;
  g_bCheater = false;
  g_bDevMode = false;
  g_int64GameStartTime = (int64_t)Zep_GetSystemTime();
  // Each new game gets a new GUID and start time, while the game clock restarts at 0.
  Utils_CreateGuid(g_sGameGuid, false);
  g_dwGameTime = 0;
  g_bGameOver = false;
  g_bGameActive = true;
  g_bLeftClick = g_bRightClick = g_bKeyDown = false;
  g_nLevel = g_nStartLevel;
  g_nScore = 0;
  g_nAppeal = 0;
  g_dwMusicPlayTime = 0;
  g_nAutoAdvance = 0;
  g_bMorePowerups = g_bDoGlobeScreen = g_bLevelDone = g_bHaveLightning = false;
  g_UserMgr.UpdateDefaultUser();
  g_User.IncNumPlays();
  // In this file the mail part is started once per new game, not at each level.
  if (CMailPart* pMail = PlayMail()) pMail->Init();
}

void CPlayState::AddPlayButtons() {
  for (const PlayButton_struct& b : s_aryButtons) AddButton(b);
  UpdateWindowsButtons();
}

// Called from AddPlayButtons and again from OnScreenChange, so the two buttons follow window and
// full-screen switches. In full screen draw flag 1 is cleared and the controls are enabled; in a
// window the flag is set and they are disabled.
void CPlayState::UpdateWindowsButtons() {
  const bool bFull = g_pTrov && g_pTrov->IsFullScreen();
  for (int nID : {CTRL_MINIMIZE, CTRL_CLOSE}) {
    CZepGuiTrov32SpriteButtonCtrl* pCtrl = dynamic_cast<CZepGuiTrov32SpriteButtonCtrl*>(s_ZepGui.GetControlFromID(nID));
    if (!pCtrl) continue;
    CSprite* pSprite = pCtrl->GetSprite();
    if (bFull) {
      if (pSprite) pSprite->ClearDrawFlag(1);
      pCtrl->ClearDisabled();
    } else {
      if (pSprite) pSprite->SetDrawFlag(1);
      pCtrl->SetDisabled();
    }
  }
}

void CPlayState::AddSkipTutorialButton() {
  // Checking the ID first keeps a second skip button from being added.
  if (!s_ZepGui.GetControlFromID(CTRL_SKIPTUTORIAL)) AddButton(s_SkipTutorialButton);
}

void CPlayState::RemoveSkipTutorialButton() {
  // Nothing happens if the skip button is absent.
  if (CZepGuiCtrl* pCtrl = s_ZepGui.GetControlFromID(CTRL_SKIPTUTORIAL)) pCtrl->SetFlag(GUIFLAG_REMOVE_FADE);
}

void CPlayState::EnableSaveButton(bool bEnable) {
  CZepGuiCtrl* pCtrl = s_ZepGui.GetControlFromID(CTRL_SAVE);
  // Returns quietly when no control with this ID exists.
  if (!pCtrl) return;
  if (bEnable)
    pCtrl->ClearDisabled();
  else
    pCtrl->SetDisabled();
}

bool CPlayState::AddPopupHintSprite(int n) {
  // Only one popup hint sprite at a time: if one exists, the request is refused.
  if (Utils_ExistSpriteID(PLAYSPRITE_POPUP_HINT)) return false;
  if (!g_Trov.IsValid() || !g_Trov.GetDynamicMgr()) return false;
  // Hints 0 to 9 follow the cursor and start off-screen at (-999, -999); hint 99 is fixed at (698,
  // 424). Any other value is refused. The hint number is also the frame taken from GAME_POPUPS.
  const bool bCursor = n >= 0 && n <= 9;
  if (!bCursor && n != 99) return false;
  CSprite* pSprite = bCursor ? g_Trov.GetDynamicMgr()->AddSprite(PLAYSPRITE_POPUP_HINT, -999, -999, 2120,
                                                                 "PopupCursorHintLogic", 0)
                             : g_Trov.GetDynamicMgr()->AddSprite(PLAYSPRITE_POPUP_HINT, 698, 424, 2120,
                                                                 "PopupStaticHintLogic", 0);
  if (!pSprite) return false;
  pSprite->SetImage("GAME_POPUPS", n);
  return true;
}

void CPlayState::PopUpMusicMute() {
  // Sets the music mute radio to state 0; does nothing if the control is missing or is not a radio
  // control.
  if (CZepGuiRadioCtrl* pRadio = dynamic_cast<CZepGuiRadioCtrl*>(s_ZepGui.GetControlFromID(CTRL_MUSICMUTE)))
    pRadio->SetState(0);
}

// In endless mode, levels 1 to 6 map through the casual table; for example, endless level 3 gives
// 17. In other modes levels 36 to 43 map through the bonus table, so 38 gives 10. Every other
// level maps to itself.
int CPlayState::GetCoverupLevel(int nLevel, int nMode) {
  static const int s_aryBonus[] = {3, 6, 10, 15, 20, 25, 30, 34};
  static const int s_aryCasual[] = {7, 11, 17, 24, 28, 32};
  if (nMode == LEVEL_MODE_ENDLESS) return nLevel >= 1 && nLevel <= 6 ? s_aryCasual[nLevel - 1] : nLevel;
  if (nLevel >= 36 && nLevel <= 43) return s_aryBonus[nLevel - 36];
  return nLevel;
}

void CPlayState::AddCoverupSprites() { g_GameMgr.CreateCoverSpritesForLevel(GetCoverupLevel(g_nLevel, g_nPlayMode)); }

// Loads the goal sign for the level and the gift sign for the city; bonus levels also get
// goal-sign frames 50 and 51. Nothing loads when the engine is not valid.
void CPlayState::LoadSignImages() {
  CImageMgr* pImages = EngineValid() ? g_pTrov->GetImageMgr() : nullptr;
  if (!pImages) return;
  pImages->LoadImage("GAME_SIGNS_GOALS", g_LevelMgr.GetLevel(), g_pStateRezMgr, "GAME_IMAGES_SIGNS_GOALS");
  pImages->LoadImage("GAME_SIGNS_GIFTS", g_LevelMgr.GetCityID(), g_pStateRezMgr, "GAME_IMAGES_SIGNS_GIFTS");
  if (g_LevelMgr.IsBonusLevel()) {
    pImages->LoadImage("GAME_SIGNS_GOALS", 50, g_pStateRezMgr, "GAME_IMAGES_SIGNS_GOALS");
    pImages->LoadImage("GAME_SIGNS_GOALS", 51, g_pStateRezMgr, "GAME_IMAGES_SIGNS_GOALS");
  }
}

// The map, bar, top bar and GUI are drawn before the engine passes. The 650 ms random transition
// runs only if the engine reports the drawing went well.
void CPlayState::DrawAndShowFirstFrame() {
  DrawMainObjects();
  s_ZepGui.Draw(true);
  if (EngineValid()) {
    g_pTrov->UpdateObjects(0);
    g_pTrov->UpdateObjects(0);
    g_pTrov->DrawFixedObjects();
    g_pTrov->DrawDynamicObjects();
    g_pTrov->DrawFixedObjects();
    g_pTrov->DrawDynamicObjects();
    if (g_pTrov->IsDrawOK()) Fades_DoRandomTransition(650);
  }
}

void CPlayState::DrawMainObjects() {
  s_ZepGui.Draw(true);
  if (g_MapMgr.IsValid()) g_MapMgr.Draw(true);
  if (CBarPart* pBar = PlayBar()) pBar->Draw();
  if (CTopBarPart* pTopBar = PlayTopBar()) pTopBar->Draw();
}

// Reloads both screen layers and redraws everything; OnPop calls this whenever play simply
// resumes.
BOOL CPlayState::OnRePaint(bool) {
  LoadScreen("Play", 2, false);
  LoadScreen("Play", 1, false);
  DrawMainObjects();
  s_ZepGui.Draw(true);
  if (EngineValid()) {
    g_pTrov->DrawFixedObjects();
    g_pTrov->DrawDynamicObjects();
  }
  return 1;
}

BOOL CPlayState::OnScreenChange() {
  // If the base rebuild fails, the parts are left alone and 0 is returned.
  if (!CBaseState::OnScreenChange()) return 0;
  g_MapMgr.OnScreenChange();
  if (CPersonPart* pMayor = PlayMayor()) pMayor->OnScreenChange();
  if (CPersonPart* pWorker = PlayWorker()) pWorker->OnScreenChange();
  if (CSignPart* pSigns = PlaySigns()) pSigns->OnScreenChange();
  if (CGoalPart* pGoals = PlayGoals()) pGoals->OnScreenChange();
  if (CPopupTipPart* pPopups = PlayPopupTips()) pPopups->OnScreenChange();
  // The cover sprites get their images again after each map, people, signs, goals and popups
  // rebuild.
  g_GameMgr.RestoreCoverSpriteImages();
  UpdateWindowsButtons();
  return 1;
}

BOOL CPlayState::OnRestore() {
  // Same rule as OnScreenChange: nothing is restored when the base restore fails.
  if (!CBaseState::OnRestore()) return 0;
  g_MapMgr.OnRestore();
  if (CPopupTipPart* pPopups = PlayPopupTips()) pPopups->OnRestore();
  g_GameMgr.RestoreCoverSpriteImages();
  return 1;
}

// ---------------------------------------------------------------------------
// Sub-states

bool CPlayState::SetSubState(int n) {
  Utils_LogTrace("CPlayState::SetSubState(%i)\n", n);
  // Each entry restarts the sub-state clock and clears the stay-in-town flag before the set-up
  // runs.
  m_nSubState = n;
  m_dwSubStateTime = 0;
  m_bStayInTown = false;
  bool bOk = false;
  switch (n) {
    case PLAYSUB_RESET:
      // The level loads under the busy cursor.
      SetThemeCursor(THEME_CURSOR_BUSY);
      bOk = SetSub_Reset();
      SetThemeCursor(THEME_CURSOR_ARROW);
      break;
    case PLAYSUB_PLAY: bOk = SetSub_Play(); break;
    case PLAYSUB_LEVEL_PREPASS: bOk = SetSub_Level_PrePass(); break;
    case PLAYSUB_LEVEL_EARNINGS: bOk = SetSub_Level_Earnings(); break;
    case PLAYSUB_LEVEL_PASS: bOk = SetSub_Level_Pass(); break;
    case PLAYSUB_LEVEL_FAIL: bOk = SetSub_Level_Fail(); break;
    case PLAYSUB_INTRO_LEVEL: bOk = SetSub_Intro_Level(); break;
    case PLAYSUB_INTRO_GAMEPLAY: bOk = SetSub_Intro_Gameplay(); break;
    case PLAYSUB_INTRO_GO: bOk = SetSub_Intro_Go(); break;
    case PLAYSUB_TRANSITION: bOk = SetSub_Transition(); break;
    case PLAYSUB_OVER_NAME: bOk = SetSub_Over_Name(); break;
    case PLAYSUB_OVER_FINAL: bOk = SetSub_Over_Final(); break;
    case PLAYSUB_EXITING: bOk = SetSub_Exiting(); break;
    default: bOk = false; break;
  }
  // On a failed set-up or an unknown number, the sub-state falls back to 0. After a successful
  // reset, m_nSubState holds the intro sub-state that the reset chained into.
  if (!bOk) {
    m_nSubState = 0;
    return false;
  }
  return true;
}

// The delay is stored as an absolute game time: at game time 10000 a 500 ms delay gives 10500.
// Only one sub-state delay is pending, so a new call replaces the old one.
void CPlayState::SetSubStateDelay(int n, DWORD dwMillis) {
  m_nSubStateDelayID = n;
  m_dwSubStateDelayTime = g_dwGameTime + dwMillis;
}

// Works like SetSubStateDelay, with its own single slot for a command.
void CPlayState::SetCommandDelay(int nID, DWORD dwMillis) {
  m_nCommandDelayID = nID;
  m_dwCommandDelayTime = g_dwGameTime + dwMillis;
}

void CPlayState::PlayLevelAmbience() {
  // The generator is set up for the values 1 to 3 on first use only, so draws without repeats
  // continue across levels.
  if (!s_bAmbientRandomReady) {
    s_AmbientRandom.Init(1, 3);
    s_bAmbientRandomReady = true;
  }
  static const char* const s_aryNames[] = {"BIRDSINPARK", "BURBBIRDS", "COUNTRYBIRDS"};
  static const char* const s_aryFolders[] = {"AMBIENTS_BIRDSINPARK", "AMBIENTS_BURBBIRDS", "AMBIENTS_COUNTRYBIRDS"};
  const int n = s_AmbientRandom.GetUniqueValue(1, true);
  // A value outside 1 to 3 plays nothing; otherwise value n picks entry n - 1, so 2 gives the
  // BURBBIRDS track with a 1000 ms fade.
  if (n < 1 || n > 3) return;
  if (CAmbientPart* pAmbient = PlayAmbient()) pAmbient->PlayAmbientTrack(s_aryNames[n - 1], s_aryFolders[n - 1], 1000);
}

void PlayState_RestartAmbienceDraw() { s_bAmbientRandomReady = false; }

bool CPlayState::SetSub_Reset() {
  Utils_LogTrace("CPlayState::SetSub_Reset() - ENTER (Level = %i\n", g_nLevel);
  LoadScreen("Play", 2, false);
  LoadScreen("Play", 1, false);
  CSignPart* pSigns = PlaySigns();
  // Confetti left from the previous level ends at once.
  if (pSigns) pSigns->EndConfetti(true);

  g_LevelMgr.Init(g_nLevel, g_nPlayMode);
  g_bLoadLevelsFromFile = false;
  g_bLevelDone = false;
  g_nAppeal = 0;
  g_bHaveLightning = false;

  const int nCity = g_LevelMgr.GetCityID();
  // Music changes only when the city differs from the track already playing, so levels in the same
  // city keep their music; the new track fades in over 5000 ms.
  if (g_nMusicTrack != nCity) {
    if (CPlaySoundsPart* pSounds = PlaySounds()) pSounds->MusicTrack(nCity, 5000);
    g_nMusicTrack = nCity;
  }
  PlayLevelAmbience();

  // The level's status only rises to unlocked, never falls.
  g_User.SetLevelStatusIfBetter(g_nLevel, LEVEL_UNLOCKED);
  g_dwLevelTimer = g_LevelMgr.GetLevelTimer();
  g_dwLevelTime = 0;
  RemoveSkipTutorialButton();
  g_User.IncLevelNumPlays(g_nLevel);
  // The level reached (and the one passed before it) reach the file now.
  CPlayerFiles::WriteThroughProfile();
  // Saving stays off, and g_bOkToSave false, from here on through the reset.
  EnableSaveButton(false);
  StopLoopingSounds(false, 0);

  g_nMulti = 1;
  g_bOkToSave = false;
  g_dwLastTipTime = g_dwGameTime;
  g_bGuiButtonClick = g_bRawLeftClick = false;
  g_nRawLeftClickControl = 0;
  g_LevelStats.ResetStats();
  for (DWORD dwID : {PLAYSPRITE_FLYING, PLAYSPRITE_TIP_ARROW, PLAYSPRITE_TRUCK}) Utils_RemoveSpriteID(dwID, true);
  g_GameOptions.SetLastLevel(g_nLevel, g_nPlayMode);
  g_GameOptions.SetMaxLevel(g_nLevel, g_nPlayMode);

  // If the town cannot be set up, the reset fails; SetSubState then leaves sub-state 0, and Init
  // does not check the result.
  if (!g_MapMgr.Init(g_LevelMgr.GetMapThemeString(), g_LevelMgr.GetMapImageRezString(),
                     g_LevelMgr.GetMapPlotRezString(), g_LevelMgr.GetMapLayoutRezString())) {
    Utils_LogTrace("CPlayState::SetSub_Reset() - the town of level %i could not be set up\n", g_nLevel);
    return false;
  }

  if (CTalkPart* pTalk = PlayTalk()) pTalk->Init(g_nLevel, g_LevelMgr.GetHoodID(), g_LevelMgr.GetPersonID());
  AddCoverupSprites();
  if (CEventPart* pEvents = PlayEvents()) pEvents->Init();
  if (CTipPart* pTips = PlayTips()) pTips->ReInitForLevel(g_nLevel);

  g_Player.Init();
  g_Player.AddMoney(g_LevelMgr.GetPlayerStartMoney(), false);
  g_Player.AddMaterials(g_LevelMgr.GetPlayerStartMaterials());
  g_Player.AddWorkers(g_LevelMgr.GetPlayerStartWorkers());
  // Blueprints 1 to 31 are checked one by one against the level and mode.
  for (int nBlueprint = 1; nBlueprint <= 31; nBlueprint++)
    if (RD_IsBlueprintOwnedAtLevelStart(nBlueprint, g_nLevel, g_nPlayMode)) g_Player.SetBlueprintOwned(nBlueprint);

  const bool bTutorialLevel = g_LevelMgr.IsTutorialLevel();
  if (CPersonPart* pMayor = PlayMayor()) {
    pMayor->Init(g_LevelMgr.GetPersonID(), true);
    if (bTutorialLevel) pMayor->SetAlwaysAppear();
  }
  // The foreman is always set up as person 10.
  if (CPersonPart* pWorker = PlayWorker()) pWorker->Init(10, true);

  // The goal slots must all be readable, with or without a goal manager.
  CGoalPart* pGoals = PlayGoals();
  if (pGoals) pGoals->Init();
  for (int nSlot = 0; nSlot < LEVEL_NUM_GOALS; nSlot++) {
    int nCode = 0, nData1 = 0, nData2 = 0;
    // A goal slot that cannot be read fails the reset before the signs, bar, top bar and radius
    // are set up.
    if (!g_LevelMgr.GetPlayerGoalInfo(nSlot, nCode, nData1, nData2)) return false;
    if (pGoals) pGoals->AddGoalFromRawData(nCode, nData1, nData2);
  }
  if (pGoals) {
    pGoals->ReadHiddenGoals();
    pGoals->UpdateMiniGoalSpriteText();
  }
  LoadSignImages();

  if (CBarPart* pBar = PlayBar()) {
    const int nTheme = pBar->GetTheme();
    pBar->Init(nTheme, nTheme);
    // The bar's theme is passed to Init twice; tutorial levels open menu 0 and all others menu 1.
    pBar->SetMenu(bTutorialLevel ? 0 : 1, false);
  }
  if (CTopBarPart* pTopBar = PlayTopBar()) pTopBar->Init(g_nPlayMode);
  if (CRadiusPart* pRadius = PlayRadius()) pRadius->Init();

  DrawAndShowFirstFrame();
  // The reset's result is that of the level intro, which then becomes the current sub-state.
  return SetSubState(PLAYSUB_INTRO_LEVEL);
}

bool CPlayState::SetSub_Intro_Level() {
  UpdateSaveGameDataSpecial();
  // Endless mode: the mayor starts talking after 500 ms and the gameplay intro follows 100 ms
  // later. Other modes show sign 1, the intro, at once and schedule nothing here.
  if (g_nPlayMode == LEVEL_MODE_ENDLESS) {
    if (CPersonPart* pMayor = PlayMayor()) pMayor->StartTalking("EndlessIntro", 500);
    SetSubStateDelay(PLAYSUB_INTRO_GAMEPLAY, 100);
  } else if (CSignPart* pSigns = PlaySigns()) {
    pSigns->StartSign(1, 0);
  }
  return true;
}

bool CPlayState::SetSub_Intro_Gameplay() {
  // On tutorial levels the bar and map ignore the mouse, no plot can be selected, and the skip
  // button appears; every level moves on to the start after 500 ms.
  if (g_LevelMgr.IsTutorialLevel()) {
    if (CBarPart* pBar = PlayBar()) pBar->SetIgnoreMouseEvents();
    g_MapMgr.SetIgnoreMouseEvents();
    g_MapMgr.SetNoSelectOnAllPlots();
    AddSkipTutorialButton();
  }
  SetSubStateDelay(PLAYSUB_INTRO_GO, 500);
  return true;
}

bool CPlayState::SetSub_Level_PrePass() {
  // The lesson is over: Skip Tutorial leaves the screen to the pass signs.
  RemoveSkipTutorialButton();
  SetBarMenu(1, false);
  if (CPlaySoundsPart* pSounds = PlaySounds()) {
    // The goals-completed cue fades only on career levels above 3. The music drops to 35% over
    // 3000 ms, and 7 goes to the star burst.
    pSounds->GoalsCompleted(g_nPlayMode == LEVEL_MODE_CAREER && g_nLevel > 3);
    pSounds->ScaleMusicTrackVolume(35, 3000);
  }
  if (CSignPart* pSigns = PlaySigns()) pSigns->DoStarBurst(7);
  return true;
}

bool CPlayState::SetSub_Level_Earnings() {
  SetBarMenu(1, false);
  g_MapMgr.DoAddEarningsSequence();
  // The goals-completed cue fades to 65% of the master volume over 5000 ms.
  if (CPlaySoundsPart* pSounds = PlaySounds()) pSounds->FadeGoalsCompleted(65, 5000);
  return true;
}

bool CPlayState::SetSub_Level_Pass() {
  RemoveSkipTutorialButton();
  // Results are recorded before sign 3, the pass, appears after 500 ms with confetti.
  RecordPassResults();
  if (CSignPart* pSigns = PlaySigns()) {
    pSigns->StartSign(3, 500);
    pSigns->StartConfetti();
  }
  return true;
}

// The result reaches the preferences before the pass sign shows (the
// profile is written through at once), and in the campaign the town as it
// was passed reaches the save file: continued, it shows the pass sign again
// and goes on from there. A disk that takes neither is told at once.
void CPlayState::RecordPassResults() {
  if (g_nPlayMode == LEVEL_MODE_CAREER) {
    UpdateSaveGameDataSpecial();
    const DWORD dwExpert = g_LevelMgr.GetLevelExpertTimeInMillis();
    StopMapAndBarSounds();
    g_MapMgr.ClearSelectedPlot();
    // A tutorial level records 30000 ms as its best time if that is better. The result is perfect
    // when the level time is at most the expert time: with an expert time of 120000 ms, 95000 is
    // perfect and 130000 is only passed.
    if (g_LevelMgr.IsTutorialLevel()) g_User.SetLevelBestTimeIfBetter(g_nLevel, 30000);
    g_User.RecordLevelResult(g_nLevel, dwExpert >= g_dwLevelTime ? LEVEL_PERFECT : LEVEL_PASSED, (int)g_dwLevelTime);
    WritePass();
  } else {
    StopMapAndBarSounds();
    g_MapMgr.ClearSelectedPlot();
    g_User.RecordCasualResult(g_nLevel);
    // The map's pass reaches the preferences at once; when it cannot, the
    // player is told at once too.
    if (!CPlayerFiles::WriteThroughProfile()) {
      CPlayerFiles::NoteWriteFailedIn(true);
      // When the profile gives no error code, EIO is reported instead.
      TellLevelEndNotSaved(Profile_GetLastWriteError() ? Profile_GetLastWriteError() : EIO, true);
    }
  }
}

void CPlayState::WritePass() {
  const int nErr = PlayState_WriteProfileAndTown();
  // A failed write leaves m_bPassUnsaved set; a later write that works does not clear it here.
  m_bPassUnsaved = nErr != 0;
  if (nErr) TellLevelEndNotSaved(nErr, true);
}

void CPlayState::TellLevelEndNotSaved(int nErr, bool bPassed) {
  // While the hold is on, only the latest error and its pass/fail kind are kept, so a second
  // failure replaces the first.
  if (!m_bHoldLevelEndBox) {
    CPlayerFiles::TellLevelEndNotSaved(nErr, bPassed);
    return;
  }
  m_nHeldLevelEndErr = nErr;
  m_bHeldLevelEndPassed = bPassed;
}

void CPlayState::TellHeldLevelEnd() {
  // The hold ends and the held error is shown once; an error of 0 shows nothing.
  m_bHoldLevelEndBox = false;
  const int nErr = m_nHeldLevelEndErr;
  m_nHeldLevelEndErr = 0;
  if (nErr) CPlayerFiles::TellLevelEndNotSaved(nErr, m_bHeldLevelEndPassed);
}

bool CPlayState::SetSub_Level_Fail() {
  UpdateSaveGameDataSpecial();
  // What the level earned counts, passed or not, and the town it was
  // earned in goes with it; a disk that takes neither is told at once.
  if (const int nErr = PlayState_WriteProfileAndTown()) TellLevelEndNotSaved(nErr, false);
  StopMapAndBarSounds();
  g_MapMgr.ClearSelectedPlot();
  SetBarMenu(1, false);
  // Sign 2, the fail sign, appears after 500 ms, after the result has been written.
  if (CSignPart* pSigns = PlaySigns()) pSigns->StartSign(2, 500);
  return true;
}

bool CPlayState::SetSub_Transition() {
  // Confetti is ended gently, not at once, and the music returns to 100% over 5000 ms.
  if (CSignPart* pSigns = PlaySigns()) pSigns->EndConfetti(false);
  if (CPlaySoundsPart* pSounds = PlaySounds()) pSounds->ScaleMusicTrackVolume(100, 5000);
  return true;
}

bool CPlayState::SetSub_Over_Name() {
  // The game is marked over before the save is deleted, so Term will not save it again. The final
  // step is posted rather than entered directly.
  g_bGameOver = true;
  StopMapAndBarSounds();
  g_GameMgr.DeleteSaveFile(g_nPlayMode);
  PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SIGNSUBSTATE, PLAYSUB_OVER_FINAL);
  return true;
}

bool CPlayState::SetSub_Over_Final() {
  StopMapAndBarSounds();
  // Deleting again is harmless when the name step already did it; the score name box comes next.
  g_GameMgr.DeleteSaveFile(g_nPlayMode);
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_SCORENAME, 0);
  return true;
}

// ---------------------------------------------------------------------------
// Pushed states and commands

BOOL CPlayState::OnPush(DWORD dwPushedID) {
  // A cheat used in this game is carried into the score entry.
  if (dwPushedID == GAMESTATE_SCORENAME && g_CheatMgr.IsCheater()) g_bCheater = true;
  return 1;
}

BOOL CPlayState::OnPop(DWORD dwPoppedID) {
  switch (dwPoppedID) {
    case GAMESTATE_SCORENAME:
      // After the score name box, play moves to exiting and the score table is asked for.
      SetSubState(PLAYSUB_EXITING);
      PostMessage(g_hWnd, WM_COMMAND, GAMECMD_SCORES, 0);
      break;
    case GAMESTATE_MAIL:
      // Closing the mail screen leaves the screen untouched.
      break;
    case GAMESTATE_QUIT:
      // The quit box leaves its answer behind: the title, the desktop, or
      // play goes on.
      switch (g_pFrameLinks ? g_pFrameLinks->GetQuitAnswer() : 0) {
        case 1:
          PostMessage(g_hWnd, WM_COMMAND, GAMECMD_TITLE, 0);
          break;
        case 2:
          PostMessage(g_hWnd, WM_CLOSE, 0, 0);
          break;
        default:
          OnRePaint(true);
          break;
      }
      break;
    default:
      OnRePaint(true);
      break;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Leaving the state

void CPlayState::Term() {
  Utils_LogTrace("CPlayState::Term() - Enter\n");
  g_bPlayStateTerm = true;
  // Auto-saves only when the game is not over and a play state is live; a finished game, whose
  // save was deleted, is not written back.
  if (!g_bGameOver && g_pPlayState) {
    UpdateSaveGameData(false);
    Utils_LogTrace("CPlayState::Term() - Auto-saving the game data...\n");
    // The town and the profile as a pair, as on a way out: a town put in
    // place alone would stand beside preferences of another moment (those
    // that could not be written when the player left without saving, or
    // older ones when the game is killed before they are).
    PlayState_WriteProfileAndTown();
  }
  PlayState_ForgetUnsavedCareer();
  if (EngineValid()) {
    StopLoopingSounds(false, 0);
    // Every sound except those of type 2 stops, and the music fades out over 3000 ms.
    if (g_pTrov->GetSoundMgr()) g_pTrov->GetSoundMgr()->StopSoundsExceptType(2);
    if (CPlaySoundsPart* pSounds = PlaySounds()) pSounds->StopMusicTrack(3000);
  }
  if (g_CheatMgr.IsCheater()) g_bCheater = true;

  g_MapMgr.Term();
  // The parts are read straight from g_PlayParts rather than through the accessors, so a missing
  // part is not logged during shutdown.
  if (g_PlayParts.pBar) g_PlayParts.pBar->Term();
  if (g_PlayParts.pTopBar) g_PlayParts.pTopBar->Term();
  if (g_PlayParts.pEvents) g_PlayParts.pEvents->Term();
  if (g_PlayParts.pGoals) g_PlayParts.pGoals->Term();
  if (g_PlayParts.pTalk) g_PlayParts.pTalk->Term();
  if (g_PlayParts.pSigns) g_PlayParts.pSigns->Term();
  if (g_PlayParts.pAmbient) g_PlayParts.pAmbient->Term();
  g_Player.Clear();
  if (g_PlayParts.pMayor) g_PlayParts.pMayor->Term();
  if (g_PlayParts.pWorker) g_PlayParts.pWorker->Term();
  if (g_PlayParts.pRadius) g_PlayParts.pRadius->Term();
  // Cheats, tips and mail end only when not heading to the globe, matching Init, which starts them
  // only when not coming from it.
  if (!g_bDoGlobeScreen) {
    g_CheatMgr.Term();
    if (g_PlayParts.pTips) g_PlayParts.pTips->Term();
    if (g_PlayParts.pMail) g_PlayParts.pMail->Term();
  }

  CBaseState::Term();
  // The live user is copied back into the user manager's entry before the profile is written
  // through.
  if (CUser* pEntry = g_UserMgr.GetUserFromGuid(g_User.GetGuid())) pEntry->Copy(g_User);
  CPlayerFiles::WriteThroughProfile();
  s_ZepGui.Term();
  g_bUseSaveGameData = false;
  g_GameMgr.CreateCoverSpritesForLevel(-1);
  if (EngineValid()) {
    // Every fixed and dynamic sprite is removed so the next state starts with an empty scene.
    if (g_pTrov->GetFixedMgr()) g_pTrov->GetFixedMgr()->RemoveAll();
    if (g_pTrov->GetDynamicMgr()) g_pTrov->GetDynamicMgr()->RemoveAll();
  }

  // Clear and the global resets let the next Init start from defaults; the termination flag is
  // cleared last.
  Clear();
  g_pPlayState = nullptr;
  g_nPlaySubState = 0;
  g_nStartLevel = 1;
  g_bPlayStateTerm = false;
  Utils_LogTrace("CPlayState::Term() - Exit\n");
}
