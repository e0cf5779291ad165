/*
 * Runs the globe screen between career levels. Init builds the globe manager, the guide and this
 * file's GUI manager, asks ChooseSubState which scripted sequence the profile calls for, adds the
 * bonus buttons, trophy, title sign and menu/play buttons, and draws. Each OnUpdate then advances
 * that sequence one frame: m_nStep is the step, m_dwStepTime the time spent in it, and IncSeq
 * moves on and restarts the clock. Commands go to the globe manager first and then to the back,
 * play, box-answer, unlock and voted handlers here; play posts a new-game command for the globe's
 * current level. File-scope statics hold what the static members and handlers share: the
 * sub-state, the GUI manager, the reminder timer, the unlock counter and the title sign's brand.
 */
#include "game/screens/GlobeState.h"

#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Page.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Sounds.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/hints/SignMgr.h"
#include "game/hints/Fades.h"
#include "game/hints/TalkMgr.h"
#include "game/play/PlayState.h"
#include "game/screens/GlobeLogics.h"
#include "game/screens/DialogUtils.h"
#include "game/screens/GlobeMgr.h"
#include "game/screens/MessageBoxState.h"
#include "game/sim/HouseSounds.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/std/ZepRand.h"
#include "platform/WinInput.h"
#include "platform/WinMessages.h"

// Stays null until something installs it; every use below checks it and only logs through
// ShowMissing when it is absent.
CGlobeShowLinks* g_pGlobeShowLinks = nullptr;

namespace {

const int kGlobeCmdBackToTitle = GAMECMD_TITLE;
const int kGlobeCmdNewGame = GAMECMD_NEWGAME;
const int kGlobeCmdBoxAnswer = GAMECMD_BOXANSWER;
// The box that asks before a new game replaces the saved one.
const int kGlobeBoxReplaceSave = 45164;
// The title sign's sprite, which takes the developer's unlock clicks.
DWORD s_dwTitleBrand = 0;
// Used both as the reminder countdown's starting value and as its reload, so the guide repeats the
// reminder every 15 seconds once reminders are on.
const DWORD kReminderMs = 15000;
// The unlock fires on exactly the seventh posted unlock command; Init sets the counter back to
// zero on every opening.
const int kGlobeUnlockClicks = 7;

// Kept at file scope so the static GetSubState can answer without an instance; Init replaces it on
// every opening.
int s_nSubState = GLOBESUB_NEWCITY;
DWORD s_dwClickPlayReminderTimer = kReminderMs;
int s_nGlobeUnlockCounter = 0;
// Owned by this file; Init calls Term and then Init on it so each opening starts with no controls
// left from the last one.
CZepGuiMgr s_GlobeZepGui;
// Next city for the dev-mode 'G' key; it rises with each press and nothing here resets it.
int s_nDevGiftCity = 1;

bool GlobeEngineValid() { return g_pTrov && g_pTrov->IsValid(); }

// Posting instead of calling delivers the command through the window's message loop after the
// current handler has returned.
void GlobePost(int nCmd, LPARAM lParam = 0) { PostMessage(g_hWnd, WM_COMMAND, nCmd, lParam); }

// Free: not talking and silent for more than a second.
bool GuideFree() { return !g_Person.IsTalking() && g_Person.GetSilentTime() > 1000; }

// True only when StartTalking returns 1; the sequences advance only on true, so a refused topic is
// tried again on the next frame.
bool Say(const char* sTopic, DWORD dwDelay = 0) { return g_Person.StartTalking(sTopic, dwDelay, false) == 1; }

void ShowMissing(const char* sWhat) { Utils_LogTrace("Globe: %s is not built in\n", sWhat); }

}  // namespace

CGlobeState::CGlobeState() { CGlobeState::Clear(); }

CGlobeState::~CGlobeState() {}

int CGlobeState::GetSubState() { return s_nSubState; }

CZepGuiMgr* CGlobeState::GetGui() { return &s_GlobeZepGui; }

void CGlobeState::Clear() {
  // The dynamic sprites are removed only while the engine is valid, so Clear is also safe to run
  // from the constructor before any engine exists.
  if (GlobeEngineValid() && g_pTrov->GetDynamicMgr()) g_pTrov->GetDynamicMgr()->RemoveAll();
  m_nStep = 0;
  m_dwStepTime = 0;
  m_bReminder = false;
  CBaseState::Clear();
}

// Order matters: queued fixed tiles go before the base state, then the dynamic sprites, then the
// talk, globe, guide and GUI managers, and Clear resets the step fields last.
void CGlobeState::Term() {
  // Tiles still queued show this screen's pictures, which go with it.
  if (g_pTrov && g_pTrov->GetFixedMgr()) g_pTrov->GetFixedMgr()->RemoveAll();
  CBaseState::Term();
  if (GlobeEngineValid() && g_pTrov->GetDynamicMgr()) g_pTrov->GetDynamicMgr()->RemoveAll();
  g_TalkMgr.Term();
  g_GlobeMgr.Term();
  g_Person.Term();
  s_GlobeZepGui.Term();
  Clear();
}

// Each later test that holds overrides the earlier ones, so the end-of-game tests win over
// everything. Example: at level 1 with status LEVEL_UNLOCKED and no select mode, the new-game test
// picks GLOBESUB_NEWGAME but the continue test then picks GLOBESUB_CONTINUELEVEL. After a vote,
// zero passed bonus levels gives FIRSTBONUSMID, one gives FIRSTBONUS and two or more gives
// ALLBONUS.
int CGlobeState::ChooseSubState() {
  const int L = g_nLevel;
  const int S = g_User.GetLevelStatus(L);
  CGlobeCity* pCity = g_GlobeMgr.GetCityFromLevel(L);
  const bool bSelect = g_GlobeMgr.IsSelectLevel();
  const bool bVoted = g_User.AlreadyVoted();
  const int nBonusPassed = g_User.GetNumBonusLevelsPassed();
  // Every test that holds overrides the ones before it.
  int n = GLOBESUB_NEWCITY;
  if (bSelect) n = GLOBESUB_SELECTLEVEL;
  if (L == 1 && S <= LEVEL_UNLOCKED) n = GLOBESUB_NEWGAME;
  if (bSelect && S >= LEVEL_PASSED) n = GLOBESUB_SELECTLEVEL;
  if (!bSelect && S >= LEVEL_UNLOCKED) n = GLOBESUB_CONTINUELEVEL;
  if (pCity && !pCity->IsUnlocked() && L >= 2) n = GLOBESUB_NEWCITY;
  if (L >= 36 && !bVoted) n = GLOBESUB_VOTE;
  if (bVoted && nBonusPassed <= 1) n = GLOBESUB_FIRSTBONUS;
  if (bVoted && nBonusPassed == 0) n = GLOBESUB_FIRSTBONUSMID;
  if (bVoted && nBonusPassed >= 2) n = GLOBESUB_ALLBONUS;
  if (g_User.AreAllTotalLevelsPlayed() && !g_User.DidFinishedGame()) n = GLOBESUB_FINISHEDGAME;
  if (g_User.DidFinishedGame() && !g_User.DidFinishedGamePerfect()) n = GLOBESUB_ALLLEVELSNORMAL;
  if (g_User.AreAllTotalLevelsPerfect() && !g_User.DidFinishedGamePerfect()) n = GLOBESUB_FINISHEDGAMEPERFECT;
  if (g_User.DidFinishedGamePerfect()) n = GLOBESUB_ALLLEVELSPERFECT;
  return n;
}

// The busy cursor is set back to the arrow on both the failing and the succeeding return.
BOOL CGlobeState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  // Busy until the globe has been built and shown.
  SetThemeCursor(THEME_CURSOR_BUSY);
  if (!CBaseState::Init(dwID, nParam, pParam, dwFlags)) {
    SetThemeCursor(THEME_CURSOR_ARROW);
    return 0;
  }
  // Per-opening state; the reminder, unlock counter and step clock must not carry over from an
  // earlier visit.
  s_dwClickPlayReminderTimer = kReminderMs;
  s_nGlobeUnlockCounter = 0;
  m_bReminder = false;
  m_nStep = 0;
  m_dwStepTime = 0;

  s_GlobeZepGui.Term();
  s_GlobeZepGui.Init(g_hWnd, nullptr);
  g_TalkMgr.Init(g_nLevel, 1, PERSON_GLOBER);
  g_Person.Init(PERSON_GLOBER, true);
  Utils_UpdateSpriteLogicFunctionForID(5707);
  Utils_UpdateSpriteLogicFunctionForID(5707);

  // A level above 35 is a bonus level, so select mode is forced before the globe manager receives
  // the flag.
  if (g_nLevel > GLOBE_NUM_LEVELS) g_bGlobeSelectLevel = true;
  if (!g_GlobeMgr.Init(&s_GlobeZepGui, g_bGlobeSelectLevel))
    Utils_LogTrace("CGlobeState::Init() - the globe is incomplete\n");

  // Chosen only after the globe is built, because the choice reads the current city's unlock state
  // and the manager's select flag.
  s_nSubState = ChooseSubState();
  CDynamicMgr* pDyn = GlobeEngineValid() ? g_pTrov->GetDynamicMgr() : nullptr;
  const int nVoted = g_User.GetCityVoted();
  CGlobeCity* pVoted = g_GlobeMgr.GetCity(nVoted);
  // The end-of-game states put all eight bonus buttons on the globe. The vote and bonus states add
  // only the voted city's button or all eight, then remove the neighbourhood buttons.
  switch (s_nSubState) {
    case GLOBESUB_FINISHEDGAME:
    case GLOBESUB_FINISHEDGAMEPERFECT:
    case GLOBESUB_ALLLEVELSNORMAL:
    case GLOBESUB_ALLLEVELSPERFECT:
      g_bGlobeSelectLevel = true;
      for (int c = 1; c <= 8; c++)
        if (CGlobeCity* p = g_GlobeMgr.GetCity(c)) p->AddBonusButton(&s_GlobeZepGui, false, false);
      break;
    case GLOBESUB_VOTE:
    case GLOBESUB_FIRSTBONUS:
    case GLOBESUB_FIRSTBONUSMID:
    case GLOBESUB_ALLBONUS:
      // In ALLBONUS the third argument is whether that city's bonus level is passed; for city 3
      // that is level 3 + 35 = 38.
      if (s_nSubState == GLOBESUB_FIRSTBONUS && pVoted) pVoted->AddBonusButton(&s_GlobeZepGui, false, true);
      if (s_nSubState == GLOBESUB_FIRSTBONUSMID && pVoted) pVoted->AddBonusButton(&s_GlobeZepGui, false, false);
      if (s_nSubState == GLOBESUB_ALLBONUS)
        for (int c = 1; c <= 8; c++)
          if (CGlobeCity* p = g_GlobeMgr.GetCity(c))
            p->AddBonusButton(&s_GlobeZepGui, false, g_User.IsLevelPassed(c + 35));
      g_GlobeMgr.RemoveHoodButtons();
      // Advances the dynamic sprites once so the button changes are applied before the first draw.
      if (pDyn) pDyn->Update(1);
      break;
    default:
      break;
  }
  // An earlier vote shows the trophy at once; during the vote sequence it is added with a fade
  // when GLOBE_CMD_VOTED arrives.
  if (g_User.AlreadyVoted()) AddTrophySprite(false);
  if (g_pGlobeShowLinks)
    g_pGlobeShowLinks->AddSpotlights(3);
  else
    ShowMissing("the spotlights");
  AddGuiControls();
  if (g_pGlobeShowLinks)
    g_pGlobeShowLinks->MusicTrack(99, 3000);
  else
    ShowMissing("the music");
  CSprite* pTitle =
      Globe_AddSprite(GLOBE_SPRITE_EFFECT, 179, 66, 1890, "DoNothing", "GLOBE_TITLE", 1, nullptr, 0, false);
  // Only the brand is kept, and the sprite is looked up again on each click; 0 means no title
  // sprite, and then the unlock click is ignored.
  s_dwTitleBrand = pTitle ? pTitle->GetBrand() : 0;
  DrawMainObjects();
  // The cursor returns to the arrow only after the first draw and the transition.
  Fades_DoRandomTransition(750);
  SetThemeCursor(THEME_CURSOR_ARROW);
  Utils_LogTrace("CGlobeState::Init() - level %i, sequence %i\n", g_nLevel, s_nSubState);
  return 1;
}

void CGlobeState::AddGuiControls() {
  // Relies on NEWGAME through CONTINUELEVEL being 1 to 4, which covers SELECTLEVEL too. With play
  // shown, menu sits at 412 beside play at 612; without play, it is centred at 512.
  const bool bPlay = s_nSubState >= GLOBESUB_NEWGAME && s_nSubState <= GLOBESUB_CONTINUELEVEL;
  Globe_AddButton(&s_GlobeZepGui, GLOBE_CMD_BACK, bPlay ? 412 : 512, 746, "GLOBE_BUTTONS_MENU", GLOBE_BUTTON_FLAGS);
  if (bPlay) Globe_AddButton(&s_GlobeZepGui, GLOBE_CMD_PLAY, 612, 746, "GLOBE_BUTTONS_PLAY", GLOBE_BUTTON_FLAGS);
}

void CGlobeState::DrawMainObjects() {
  // The globe manager lays the background under the cities.
  s_GlobeZepGui.Draw(true);
  g_GlobeMgr.Draw();
  // The engine's fixed and dynamic objects are drawn over the GUI and the globe, and only while
  // the engine is valid.
  if (GlobeEngineValid()) {
    g_pTrov->DrawFixedObjects();
    g_pTrov->DrawDynamicObjects();
  }
}

void CGlobeState::FlashPlayButton() {
  if (CZepGuiCtrl* p = s_GlobeZepGui.GetControlFromID(GLOBE_CMD_PLAY)) p->SetFlashing(10000, 333);
}

void CGlobeState::IncSeq() {
  // Resetting the clock makes each step's wait count from the moment that step began.
  m_nStep++;
  m_dwStepTime = 0;
}

// Repaints when the screen comes back on top, such as after the replace-save message box closes.
BOOL CGlobeState::OnPop(DWORD) {
  OnRePaint(false);
  return 1;
}

BOOL CGlobeState::OnUpdate() {
  g_bLeftClick = g_bRawLeftClick = false;
  // Reminders start only at the last step of a sequence; each time the countdown runs out the
  // guide repeats the click-play line.
  if (m_bReminder && Utils_UpdateCountdownTimer(s_dwClickPlayReminderTimer, kReminderMs))
    Say("Glober_ClickPlayReminder");
  UpdateSubState();
  g_GlobeMgr.Update();
  g_Person.Update();
  s_GlobeZepGui.Update();
  s_GlobeZepGui.Draw(false);
  UpdateTrov32();
  return 1;
}

void CGlobeState::UpdateSubState() {
  // Time is added before dispatch, so a step entered during this frame starts counting from the
  // next frame's delta.
  m_dwStepTime += g_dwDeltaTime;
  switch (s_nSubState) {
    case GLOBESUB_NEWGAME: UpdateSubState_NewGame(); break;
    case GLOBESUB_NEWCITY: UpdateSubState_NewCity(); break;
    case GLOBESUB_SELECTLEVEL: UpdateSubState_SelectLevel(); break;
    case GLOBESUB_CONTINUELEVEL: UpdateSubState_ContinueLevel(); break;
    case GLOBESUB_VOTE: UpdateSubState_Vote(); break;
    case GLOBESUB_FIRSTBONUS: UpdateSubState_FirstBonus(); break;
    case GLOBESUB_FIRSTBONUSMID: UpdateSubState_FirstBonusMid(); break;
    case GLOBESUB_ALLBONUS: UpdateSubState_AllBonus(); break;
    case GLOBESUB_FINISHEDGAME: UpdateSubState_Finished(false); break;
    case GLOBESUB_FINISHEDGAMEPERFECT: UpdateSubState_Finished(true); break;
    case GLOBESUB_ALLLEVELSNORMAL: UpdateSubState_AllLevels("Glober_AllLevelsNormal_0"); break;
    case GLOBESUB_ALLLEVELSPERFECT: UpdateSubState_AllLevels("Glober_AllLevelsPerfect_0"); break;
    default: break;
  }
}

// Each step is retried every frame until its condition holds: the greeting, then after 4 s
// unlocking the level and starting city 1's intro, then the next line with play flashing once the
// intro ends, then reminders 5 s later.
void CGlobeState::UpdateSubState_NewGame() {
  const int L = g_nLevel;
  switch (m_nStep) {
    case 0:
      if (GuideFree() && Say("Glober_NewGame_0")) IncSeq();
      break;
    case 1:
      if (m_dwStepTime > 4000) {
        // Only ever raises the status, so repeating it on every frame until the intro starts
        // changes nothing more.
        g_User.SetLevelStatusIfBetter(L, LEVEL_UNLOCKED);
        if (g_GlobeMgr.StartCityIntro(1)) IncSeq();
      }
      break;
    case 2:
      if (GuideFree() && !g_GlobeMgr.IsDoingIntro() && Say("Glober_NewGame_2")) {
        FlashPlayButton();
        IncSeq();
      }
      break;
    case 3:
      if (m_dwStepTime > 5000) {
        m_bReminder = true;
        IncSeq();
      }
      break;
    default:
      break;
  }
}

// Fades in the gift of the previous level's city, waits for the guide's line, unlocks this level
// and starts its city's intro, speaks the select-mode or normal line when the intro ends, then
// turns reminders on.
void CGlobeState::UpdateSubState_NewCity() {
  const int L = g_nLevel;
  CGlobeCity* pCity = g_GlobeMgr.GetCityFromLevel(L);
  switch (m_nStep) {
    case 0: {
      CGlobeCity* pPrev = g_GlobeMgr.GetCityFromLevel(L - 1);
      if (m_dwStepTime > 1000 && pPrev && g_GlobeMgr.FadeInCityGift(pPrev->GetCityID(), 0)) IncSeq();
      break;
    }
    case 1:
      if (GuideFree() && m_dwStepTime > 2000 && Say("Glober_NewCity_1")) IncSeq();
      break;
    case 2:
      if (m_dwStepTime > 5000) {
        g_User.SetLevelStatusIfBetter(L, LEVEL_UNLOCKED);
        if (pCity && g_GlobeMgr.StartCityIntro(pCity->GetCityID())) IncSeq();
      }
      break;
    case 3:
      if (GuideFree() && !g_GlobeMgr.IsDoingIntro() &&
          Say(g_GlobeMgr.IsSelectLevel() ? "Glober_NewCity_3_SelectLevel" : "Glober_NewCity_3")) {
        IncSeq();
        FlashPlayButton();
      }
      break;
    case 4:
      if (m_dwStepTime > 5000) {
        m_bReminder = true;
        IncSeq();
      }
      break;
    default:
      break;
  }
}

void CGlobeState::UpdateSubState_SelectLevel() {
  if (m_nStep == 0) {
    if (GuideFree() && Say("Glober_SelectLevel_0")) IncSeq();
  } else if (m_nStep == 1 && m_dwStepTime > 5000) {
    m_bReminder = true;
    IncSeq();
  }
}

// Waits 2 s before the intro, then the guide speaks once the intro ends, and play flashes 5 s
// after that.
void CGlobeState::UpdateSubState_ContinueLevel() {
  CGlobeCity* pCity = g_GlobeMgr.GetCityFromLevel(g_nLevel);
  switch (m_nStep) {
    case 0:
      if (m_dwStepTime > 2000 && pCity && g_GlobeMgr.StartCityIntro(pCity->GetCityID())) IncSeq();
      break;
    case 1:
      if (GuideFree() && !g_GlobeMgr.IsDoingIntro() && Say("Glober_ContinueLevel_1", 1000)) IncSeq();
      break;
    case 2:
      if (m_dwStepTime > 5000) {
        FlashPlayButton();
        m_bReminder = true;
        IncSeq();
      }
      break;
    default:
      break;
  }
}

// Step 5 has no case: it waits for GLOBE_CMD_VOTED from a vote button, whose handler calls IncSeq.
// Step 7 records the vote, step 8 adds the voted city's bonus button and moves on in the same
// frame, and step 9 flashes that button.
void CGlobeState::UpdateSubState_Vote() {
  switch (m_nStep) {
    case 0:
      if (m_dwStepTime > 1000 && g_GlobeMgr.FadeInCityGift(8, 0)) IncSeq();
      break;
    case 1:
      if (GuideFree() && m_dwStepTime > 2000 && Say("Glober_Vote_1")) IncSeq();
      break;
    case 2:
      if (GuideFree() && m_dwStepTime > 2000 && Say("Glober_Vote_2")) IncSeq();
      break;
    case 3:
      if (GuideFree() && Say("Glober_Vote_3", 1000)) IncSeq();
      break;
    case 4:
      if (m_dwStepTime > 2000) {
        g_GlobeMgr.AddVoteButtons();
        IncSeq();
      }
      break;
    case 6:
      if (GuideFree() && Say("Glober_Vote_6", 1000)) IncSeq();
      break;
    case 7:
      if (GuideFree() && Say("Glober_Vote_7", 1000)) {
        g_User.SetVoted();
        IncSeq();
      }
      break;
    case 8:
      if (CGlobeCity* p = g_GlobeMgr.GetCity(g_User.GetCityVoted())) p->AddBonusButton(&s_GlobeZepGui, true, false);
      IncSeq();
      break;
    case 9:
      if (m_dwStepTime > 5000) {
        // Bonus button IDs are GLOBE_ID_BONUS plus the city number.
        if (CZepGuiCtrl* p = s_GlobeZepGui.GetControlFromID(GLOBE_ID_BONUS + g_User.GetCityVoted()))
          p->SetFlashing(10000, 333);
        IncSeq();
      }
      break;
    default:
      break;
  }
}

// The bonus buttons are added 2 s after the second line, and the closing line waits 7 s more.
void CGlobeState::UpdateSubState_FirstBonus() {
  switch (m_nStep) {
    case 0:
      if (GuideFree() && m_dwStepTime > 2000 && Say("Glober_FirstBonus_0")) IncSeq();
      break;
    case 1:
      if (GuideFree() && Say("Glober_FirstBonus_1", 1000)) IncSeq();
      break;
    case 2:
      if (m_dwStepTime > 2000) {
        g_GlobeMgr.AddBonusButtons();
        IncSeq();
      }
      break;
    case 3:
      if (GuideFree() && m_dwStepTime > 7000 && Say("Glober_FirstBonus_3", 1000)) IncSeq();
      break;
    default:
      break;
  }
}

void CGlobeState::UpdateSubState_FirstBonusMid() {
  if (m_nStep == 0 && GuideFree() && m_dwStepTime > 2000 && Say("Glober_FirstBonusMid_0")) IncSeq();
}

void CGlobeState::UpdateSubState_AllBonus() {
  if (m_nStep == 0) {
    if (GuideFree() && m_dwStepTime > 2000 && Say("Glober_AllBonus_0")) IncSeq();
  } else if (m_nStep == 1) {
    if (GuideFree() && m_dwStepTime > 15000 && Say("Glober_AllBonus_1", 1000)) IncSeq();
  }
}

// Step 1 waits until the award sprite is gone. Step 2 records the finish, so on later openings
// ChooseSubState picks one of the all-levels sequences.
void CGlobeState::UpdateSubState_Finished(bool bPerfect) {
  switch (m_nStep) {
    case 0:
      if (GuideFree() && m_dwStepTime > 1000) {
        DisplayAward(bPerfect);
        if (Say(bPerfect ? "Glober_FinishedGamePerfect_0" : "Glober_FinishedGame_0", 1000)) IncSeq();
      }
      break;
    case 1:
      if (!ExistAwardSprite() && GuideFree() &&
          Say(bPerfect ? "Glober_FinishedGamePerfect_1" : "Glober_FinishedGame_1"))
        IncSeq();
      break;
    case 2:
      g_User.SetFinishedGame();
      if (bPerfect) g_User.SetFinishedGamePerfect();
      IncSeq();
      break;
    default:
      break;
  }
}

void CGlobeState::UpdateSubState_AllLevels(const char* sTopic) {
  if (m_nStep == 0 && GuideFree() && m_dwStepTime > 1000 && Say(sTopic)) IncSeq();
}

// Choosing a bonus level also marks the vote. In select mode g_nLevel follows the choice; for
// example, picking 38 sets both start level and level to 38.
void CGlobeState::PlayCurrentLevel() {
  g_nStartLevel = g_GlobeMgr.GetCurLevel();
  if (g_nStartLevel > GLOBE_NUM_LEVELS) g_User.SetVoted();
  if (g_GlobeMgr.IsSelectLevel()) g_nLevel = g_nStartLevel;
  GlobePost(kGlobeCmdNewGame);
}

BOOL CGlobeState::OnCommand(int, int nID, LPARAM lParam) {
  // Level and vote buttons belong to the globe manager; whatever it handles stops here.
  if (g_GlobeMgr.OnCommand(nID)) return 1;
  switch (nID) {
    case GLOBE_CMD_BACK:
      OnUpdate();
      GlobePost(kGlobeCmdBackToTitle);
      return 1;
    case GLOBE_CMD_PLAY:
      OnUpdate();
      // Between the levels of a game the game goes on; a level chosen from
      // the title starts a new one, which replaces a saved game only once
      // the player says so.
      if (!g_bGameActive && Dlg_AskBeforeReplacingSavedGame(0, kGlobeBoxReplaceSave)) return 1;
      PlayCurrentLevel();
      return 1;
    case kGlobeCmdBoxAnswer:
      // Answers to other boxes go back unhandled.
      if (lParam != kGlobeBoxReplaceSave) return 0;
      if (CMessageBoxState::m_nButtonPressed == MBCMD_YES) PlayCurrentLevel();
      return 1;
    case GLOBE_CMD_UNLOCK:
      // Compared with == so the unlock runs once per opening; the posted state change reopens the
      // globe in select mode, and Init resets the counter.
      if (++s_nGlobeUnlockCounter == kGlobeUnlockClicks) {
        g_User.UnlockLevels();
        for (int c = 1; c <= 7; c++) g_User.SetCityGiftReceived(c);
        if (g_pGlobeShowLinks)
          g_pGlobeShowLinks->StopGlobeMusic();
        else
          ShowMissing("the music");
        g_bGlobeSelectLevel = true;
        GlobePost(GAMECMD_SETSTATE, GAMESTATE_GLOBE);
      }
      return 1;
    case GLOBE_CMD_VOTED:
      // Moves the vote sequence from its waiting step 5 to step 6.
      IncSeq();
      AddTrophySprite(true);
      AddCityGlowSprite();
      AddCityFireworks();
      g_SignMgr.DoStarBurst(15);
      Sounds_GlobeApplause();
      return 1;
    default:
      return 0;
  }
}

BOOL CGlobeState::OnKeyDown(UINT nChar, LPARAM) {
  // 27 is the Escape key code; it goes through the same path as the menu button.
  if (nChar == 27) {
    GlobePost(GLOBE_CMD_BACK);
    return 1;
  }
  // Dev-mode keys: 'G' fades in the next city's gift without reopening, while 'P', 'R' and 'T'
  // change the profile and fall through to reopen the globe, so ChooseSubState sees the change.
  if (!g_bDevMode) return 0;
  switch (nChar) {
    case 'G':
      g_GlobeMgr.FadeInCityGift(s_nDevGiftCity++, 0);
      return 1;
    case 'P':
      g_User.ForceAllLevelsPerfect();
      break;
    case 'R':
      g_User.ResetForNewCareer();
      break;
    case 'T':
      // Marks levels 1 to 34 passed and gives the gifts of cities 1 to 7.
      for (int n = 1; n <= 34; n++) g_User.SetLevelStatusIfBetter(n, LEVEL_PASSED);
      for (int c = 1; c <= 7; c++) g_User.SetCityGiftReceived(c);
      break;
    default:
      return 0;
  }
  GlobePost(GAMECMD_SETSTATE, GAMESTATE_GLOBE);
  return 1;
}

BOOL CGlobeState::OnMouseMove(UINT nFlags, int x, int y) {
  s_GlobeZepGui.OnMouseMove((unsigned short)nFlags, x, y);
  return 1;
}

BOOL CGlobeState::OnLButtonDown(UINT nFlags, int x, int y) {
  g_bLeftClick = g_bRawLeftClick = true;
  // While the award is showing, clicks skip the GUI; a click the GUI does not take moves the
  // guide's talk on.
  const bool bToGui = !ExistAwardSprite() && s_GlobeZepGui.OnLButtonDown((unsigned short)nFlags, x, y);
  if (!bToGui && g_Person.IsReallyTalking()) g_Person.DoTalkClick();
  // The developer's unlock: clicks on the title sign (as on the casual maps).
  CDynamicMgr* pDyn = g_pTrov ? g_pTrov->GetDynamicMgr() : nullptr;
  CSprite* pTitle = pDyn && s_dwTitleBrand ? pDyn->GetSpriteFromBrand(s_dwTitleBrand) : nullptr;
  // Posted, so the counting happens in OnCommand.
  if (!bToGui && g_bDevMode && pTitle && Utils_IsPointInSprite(pTitle, x, y, 0, 0)) GlobePost(GLOBE_CMD_UNLOCK);
  return 1;
}

BOOL CGlobeState::OnLButtonUp(UINT nFlags, int x, int y) {
  s_GlobeZepGui.OnLButtonUp((unsigned short)nFlags, x, y);
  return 1;
}

BOOL CGlobeState::OnRePaint(bool) {
  DrawMainObjects();
  return 1;
}

BOOL CGlobeState::OnScreenChange() {
  if (!CBaseState::OnScreenChange()) return 0;
  g_Person.OnScreenChange();
  return 1;
}

BOOL CGlobeState::OnRestore() {
  if (!CBaseState::OnRestore()) return 0;
  g_Person.OnRestore();
  return 1;
}

// ---------------------------------------------------------------------------
// Celebrations

bool CGlobeState::DisplayAward(bool bPerfect) {
  // Award at the screen centre, frame 2 if perfect and 1 otherwise. Then 64 sparkles fall within
  // ±163 by ±232 of it, starting after 1 s and each 35 to 80 ms after the one before, so the last
  // begins between about 3.2 s and 6 s.
  if (!Globe_AddSprite(GLOBE_SPRITE_AWARD, 512, 384, 9990, "GlobeAwardLogic", "GLOBE_AWARDS", bPerfect ? 2 : 1,
                       nullptr, 0, false))
    return false;
  DWORD dwDelay = 1000;
  for (int i = 0; i < 64; i++) {
    const int x = 512 + Zep_GetRandom(-163, 163);
    const int y = 384 + Zep_GetRandom(-232, 232);
    Globe_AddSprite(GLOBE_SPRITE_EFFECT, x, y, 9999, "AniCycleRemove", "GAME_PARTICLES_SPARKLE", -1,
                    "GAME_FORWARD125", dwDelay, true);
    dwDelay += (DWORD)Zep_GetRandom(35, 80);
  }
  return true;
}

bool CGlobeState::ExistAwardSprite() { return Utils_ExistSpriteID(GLOBE_SPRITE_AWARD); }

void CGlobeState::AddTrophySprite(bool bFadeIn) {
  // A voted city of 0 means no vote yet, and then there is no trophy.
  CGlobeCity* pCity = g_User.GetCityVoted() ? g_GlobeMgr.GetCity(g_User.GetCityVoted()) : nullptr;
  if (!pCity) return;
  // The trophy stands on the right end of the city's name board.
  CSprite* pSprite = Globe_AddSprite(GLOBE_SPRITE_TROPHY, pCity->GetDrawX() + 66, pCity->GetDrawY() - 46, 100,
                                     "GlobeTrophyLogic", nullptr, -1, nullptr, 0, false);
  if (!pSprite || !pSprite->GetLogic()) return;
  // Tells the trophy's logic whether to fade in; the sprite's logic function is refreshed after
  // the value is written.
  pSprite->GetLogic()->m_aryVars[GLOBE_TROPHY_FADEIN_VAR] = bFadeIn ? 1 : 0;
  Utils_UpdateSpriteLogicFunction(pSprite);
}

void CGlobeState::AddCityGlowSprite() {
  CGlobeCity* pCity = g_GlobeMgr.GetCity(g_User.GetCityVoted());
  if (!pCity) return;
  CSprite* pSprite = Globe_AddSprite(GLOBE_SPRITE_EFFECT, pCity->GetDrawX(), pCity->GetDrawY(), 99, "FadeInDoNothing",
                                     "GLOBE_CITYGLOW", 1, nullptr, 0, false);
  if (!pSprite || !pSprite->GetLogic()) return;
  pSprite->GetLogic()->m_aryVars[66] = g_dwGameTime + 100;
  pSprite->GetLogic()->m_aryVars[67] = 350;
}

void CGlobeState::AddCityFireworks() {
  CGlobeCity* pCity = g_GlobeMgr.GetCity(g_User.GetCityVoted());
  if (!pCity) return;
  const int x = pCity->GetDrawX(), y = pCity->GetDrawY();
  DWORD dwRun = 0;
  // 20 fireworks within 119 px either side of the city and up to 115 px above it, the first after
  // 500 ms and each next 100 to 500 ms later; only a failure on the first is logged.
  for (int i = 0; i < 20; i++) {
    const int fx = Zep_GetRandom(x - 119, x + 119);
    const int fy = Zep_GetRandom(y - 115, y);
    if (!Globe_AddSprite(GLOBE_SPRITE_EFFECT, fx, fy, 1890, "PlotFireworkLogic", nullptr, -1, nullptr, 500 + dwRun,
                         false) &&
        i == 0)
      Utils_LogTrace("Globe: the fireworks could not be made\n");
    dwRun += (DWORD)Zep_GetRandom(100, 500);
  }
  HouseSounds_FireworkLaunch();
}
