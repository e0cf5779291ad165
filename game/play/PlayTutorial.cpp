/*
 * Runs the step-by-step lessons of tutorial levels 1 to 3, which Tutorial_UpdateLevel advances one
 * frame at a time once the intro counter is set. Each step's progress lives in the tip manager's
 * level counters. A step reads its counter and moves it on only when the mayor's talk could start
 * or the player did what was asked; a step that cannot act yet simply tries again next frame.
 * Tutorial_SkipInstructions pushes the counters to 99 and marks the lesson ended, after which the
 * closing code and the reminders take over. Tutorial_KeepLessonState packs the bar's lesson marks
 * and up to four tip arrows into counters, and Tutorial_RestoreLessonState unpacks them.
 */
#include "game/play/PlayTutorial.h"

#include <cstdint>

#include "game/app/GameGlobals.h"
#include "game/hints/Person.h"
#include "game/hints/TipLinks.h"
#include "game/hints/TipMgr.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuProgress.h"
#include "game/play/PlayState.h"
#include "game/sim/EventMgr.h"
#include "game/sim/GameStats.h"
#include "game/sim/HouseJob.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "lib/gui/ZepGuiCtrl.h"
#include "lib/gui/ZepGuiMgr.h"

namespace {

// Level counters of the lessons.
enum {
  // Each name is an index into the tip manager's level counters, not a value. Those ending in Ms
  // hold time summed by AddTime, and the Reminded and Warned ones start at 0 and are set once
  // their talk has run.
  kIntro = 2,
  kHousesLesson = 4,
  kRent = 5,
  kMoneyMenu = 6,
  kBuild = 8,
  kUpgrade = 20,
  kSell = 21,
  kBuy = 22,
  kSkipFlashed = 25,
  kFinal = 26,
  kEmptyLotWarned = 27,
  kEnded = 28,
  kSkipTalk = 29,
  kGoals = 31,
  kHoverOn = 32,
  kHoverOff = 33,
  kTownSaleForced = 34,
  kFinalGoals = 36,
  kUpgradeReminded = 40,
  kOneMoreReminded = 41,
  kMaterialsReminded = 42,
  kSalesAtEnd = 43,
  kSellReminded = 44,
  kBuildReminded = 45,
  kHoverTotal = 46,
  kTownSaleMs = 81,
  kUpgradeReminderMs = 83,
  kOneMoreMs = 84,
  kMaterialsMs = 85,
  kSharedMs = 86,
  kBuildReminderMs = 87,
  // What the lesson holds on the screen (Tutorial_KeepLessonState): the
  // marks on the open menu's buttons, then its arrows, two words each.
  kLessonMarks = 89,
  // The arrows follow right after the marks at two counters each, so four arrows fill eight
  // counters starting at kLessonArrows.
  kLessonArrows = kLessonMarks + CBar::kNumLessonMarks,
  kNumLessonArrows = 4
};

// The counters each level's skip sets to 99, a value past every case their switches handle, so the
// skipped steps fall through to the default branches and the closing code.
const int kSkipCounters1[] = {kHousesLesson, kRent, kMoneyMenu, kBuild, kFinal};
const int kSkipCounters2[] = {kGoals, kBuy, kUpgrade, kFinal};
const int kSkipCounters3[] = {kGoals, kBuild, kSell, kFinal, kFinalGoals};

// Owner IDs compared with CMapPlot::GetOwner: the player's, and owner 0, which the level-2 buying
// steps treat as the town's.
const int kPlayer = PLAYER_OWNER_ID;
const int kTown = 0;
const int kMoneyTab = 1;
const int kMaterialsTab = 3;
const int kMoneyMenuType = 1;
const int kConstructMenuType = 10;
const int kHouseMenuType = 13;
const int kSkipButton = PLAYCTRL_SKIPTUTORIAL;

enum { kDown = 2, kDownRight = 3, kLeft = 4, kRight = 6, kDownLeft = 1, kUp = 8 };
// Where the arrow at the money menu's rent bar ends: on the bar's right
// half, so that it leaves the bar's words above it to be read.
const int kRentBarArrowX = BARMENU_METER_MONEY_X + 60, kRentBarArrowY = BARMENU_METER_MONEY_Y;
// Where the arrow at the money menu's goals ends: at the first goal's check
// mark, from the empty panel on its left, leaving the goals' words whole.
const int kGoalsArrowX = BARMENU_GOALS_MARK_X - 12, kGoalsArrowY = BARMENU_GOALS_MARK_Y;
// Where the arrow at a house menu's rent line is sent: a left-pointing
// arrow ends some 34 pixels left of the point it is given, here just right
// of the words "Rent: $750".
const int kRentLineArrowX = 256, kRentLineArrowY = 677;
// Control IDs that the arrows point at and that GetMenuMouseID is compared against in the hover
// steps.
enum { kFirstMaterials = 3008, kBuyButton = 3024, kSellButton = 3025, kUpgradeButton = 3027,
       kConstructButton = 3045, kFirstHouseButton = 3061, kAcceptButton = 3351 };

// The mayor has not talked for more than dwMs and is not talking now.
bool Quiet(DWORD dwMs = 1000) { return CTipMgr::IsQuiet(dwMs); }

// A step's talk: only when the mayor is quiet, and true when it started.
bool Talk(const char* sTopic, DWORD dwDelay, bool bStay, DWORD dwQuiet = 1000) {
  // Quiet is tested first so a talk never cuts into the mayor. On false the caller leaves its
  // counter unchanged, and the step runs again next frame.
  return Quiet(dwQuiet) && CTipMgr::Speak(g_Person, sTopic, dwDelay, bStay);
}

void EndTalk() { g_Person.EndTalking(); }
void ArrowsOff() { CTipMgr::RemoveTipArrowSprites(); }
// The stay flag defaults to false; only the arrows left at the end of a lesson and the level-3
// reminders pass true.
void ArrowAtButton(int nID, bool bStay = false) { CTipMgr::AddTipArrowToButton(nID, kDownRight, bStay, 0); }
void ArrowAtTab(int nTab, bool bStay = false) { CTipMgr::AddTipArrowToTab(nTab, kDown, bStay, 0); }
void ArrowAt(int x, int y, int nDir) { CTipMgr::AddTipArrowSprite(x, y, nDir, false, 0); }
void ArrowsAtOwnEmptyPlots(bool bSelect) { CTipMgr::AddTipArrowsToPlots_ModelOwner(0, kPlayer, bSelect, false, 0); }

// While the player has not done what a step asks: in every quiet moment the
// arrow again and the reminder talk.
template <class Arrow>
void Prompt(Arrow arrow, const char* sTopic) {
  // Speak's result is ignored and its stay flag is true. The arrow is added even if the talk does
  // not start, and the next quiet moment tries again.
  if (!Quiet()) return;
  arrow();
  CTipMgr::Speak(g_Person, sTopic, 0, true);
}

// Turning mouse input on or off for the map and the bar is how the lessons keep the player to the
// step being taught.
void MapOn() { g_MapMgr.ClearIgnoreMouseEvents(); }
void MapOff() { g_MapMgr.SetIgnoreMouseEvents(); }
void BarOn() { g_Bar.ClearIgnoreMouseEvents(); }
void BarOff() { g_Bar.SetIgnoreMouseEvents(); }

CMapPlot* Selected() { return g_MapMgr.GetSelectedPlot(); }

// A plot the player owns whose house model is 0 counts as an empty lot.
bool IsOwnEmptyPlotSelected() {
  CMapPlot* p = Selected();
  return p && p->GetOwner() == kPlayer && p->GetHouseModel() == 0;
}

// The selected plot's job has started and is more than 9 % done.
bool IsSelectedJobUnderWay() {
  CMapPlot* p = Selected();
  return p && p->IsJobStarted() && p->GetJobCompletionPercent() > 9;
}

int NumPlayerHouses(int nModel) { return g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, nModel); }

// The lesson's Bungalow is built: the player owns one and builds nothing
// more. The starting towns of the tutorial levels already hold Bungalows
// of the player's, so owning one alone would praise the new house while
// it is still going up.
bool FirstHouseBuilt() {
  if (NumPlayerHouses(1) < 1) return false;
  // Any player plot still under a construct job holds this back, not only the selected plot.
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p && p->GetOwner() == PLAYER_OWNER_ID && p->GetJobType() == JOBTYPE_CONSTRUCT) return false;
  }
  return true;
}

// Adds this frame's g_dwDeltaTime to counter i. The timers only grow this way, and one restarts
// only where a step sets it back to 0.
void AddTime(CTipMgr& mgr, int i) { mgr.SetLevelTip(i, mgr.GetLevelTip(i) + (int)g_dwDeltaTime); }

// The lesson is over: the tutorial flag off, every input on, the skip
// button gone; nFinal is the lesson's last step counter.
void EndLesson(CTipMgr& mgr, int nFinal) {
  mgr.SetTutorialActive(false);
  g_Bar.EnableAllInput();
  // The always-appear flag stays on while the skip talk (kSkipTalk 1) is still to come; SkipTalk
  // clears it once the mayor has spoken.
  if (mgr.GetLevelTip(kSkipTalk) == 0) g_Person.ClearAlwaysAppear();
  if (g_pPlayState) g_pPlayState->RemoveSkipTutorialButton();
  // Both counters are incremented rather than set, so repeated calls move them past the values the
  // callers test: after a skip, kEnded goes from 1 to 2 and kFinal from 99 to 100, and the
  // caller's test fails from then on.
  mgr.IncLevelTip(nFinal);
  mgr.IncLevelTip(kEnded);
  // Level 3 records the sale count at the lesson's end; the sell reminder then fires only while no
  // sale has been made since.
  if (mgr.GetLevel() == 3) mgr.SetLevelTip(kSalesAtEnd, g_LevelStats.GetNumSells());
}

// After a skip the mayor says the lesson is cut short once he is quiet;
// true in the frame his talk starts.
bool SkipTalk(CTipMgr& mgr, DWORD dwDelay) {
  // kSkipTalk is set to 1 by a skip and moves to 2 once the talk starts. While the talk cannot
  // start, the counter stays at 1 and the check repeats each frame. On level 2 a sell event is
  // also forced at this point.
  if (mgr.GetLevelTip(kSkipTalk) != 1 || !Talk("TutSkipTutorial", dwDelay, false)) return false;
  g_Person.ClearAlwaysAppear();
  if (mgr.GetLevel() == 2) g_EventMgr.ForceSellEvent();
  mgr.SetLevelTip(kSkipTalk, 2);
  return true;
}

// A step that talks of sTopic and points at (x, y) in direction nDir: once
// the talk has started the counter moves on to nNext; true then.
bool TalkAndPoint(CTipMgr& mgr, int nCounter, int nNext, const char* sTopic, DWORD dwDelay, int x, int y, int nDir) {
  if (!Talk(sTopic, dwDelay, false)) return false;
  ArrowAt(x, y, nDir);
  mgr.SetLevelTip(nCounter, nNext);
  return true;
}

// The money-menu step the lessons share: the prompt until the menu is open.
bool WaitForMoneyMenu() {
  if (g_Bar.GetCurMenuType() == kMoneyMenuType) return true;
  Prompt([] { ArrowAtTab(kMoneyTab); }, "TutClickMoney");
  return false;
}

// The goals steps of level 3 (counters 26 and 36) open alike: the mayor
// talks of sTopic and the money tab is pointed at (step 0), then the bar
// rests once the player has opened the money menu (step 1). Each is true in
// the frame it moves the counter on, false while it waits.
bool PointAtMoneyTab(CTipMgr& mgr, int nCounter, const char* sTopic) {
  if (!Talk(sTopic, 0, false)) return false;
  g_Bar.UnlockTab(kMoneyTab);
  ArrowAtTab(kMoneyTab);
  mgr.SetLevelTip(nCounter, 1);
  return true;
}
bool MoneyMenuOpened(CTipMgr& mgr, int nCounter) {
  if (!WaitForMoneyMenu()) return false;
  EndTalk();
  ArrowsOff();
  g_Bar.LockAllTabs(0);
  BarOff();
  mgr.SetLevelTip(nCounter, 2);
  return true;
}

// The goals opening of levels 2 and 3 (counter 31); true while it runs.
bool ReviewGoals(CTipMgr& mgr, bool& bStarted) {
  // The function returns true with bStarted false while a step waits, so the caller returns false
  // and no later lesson runs. bStarted is true only in the frame a step moves on. Past step 2
  // (counter 3, or 99 after a skip) it returns false, and the caller goes on to the next lesson.
  bStarted = false;
  switch (mgr.GetLevelTip(kGoals)) {
    case 0:
      // Returning true when the talk fails holds the whole level at this step; returning false
      // would let the caller fall through to later lessons.
      if (!Talk("TutReviewGoals0", 0, true)) return true;
      g_Bar.UnlockAllTabs();
      g_Bar.LockAllTabs(kMoneyTab);
      ArrowAtTab(kMoneyTab);
      mgr.SetLevelTip(kGoals, 1);
      break;
    case 1:
      if (!WaitForMoneyMenu()) return true;
      g_Bar.LockAllTabs(0);
      // Getting money starts only once the player has opened the money menu, as in level 1's rent
      // step.
      g_Player.StartGetMoney();
      EndTalk();
      ArrowsOff();
      mgr.SetLevelTip(kGoals, 2);
      break;
    case 2:
      if (!TalkAndPoint(mgr, kGoals, 3, "TutReviewGoals2", 0, kGoalsArrowX, kGoalsArrowY, kRight)) return true;
      break;
    default:
      return false;
  }
  bStarted = true;
  return true;
}

// The first construction of levels 1 and 3 up to the first house button
// (counter 8 at 1 to 3): true while it runs.
bool PickLotAndConstruct(CTipMgr& mgr, bool& bStarted) {
  bStarted = false;
  switch (mgr.GetLevelTip(kBuild)) {
    case 1:
      // Step 1 waits for the player to pick an empty lot of their own. Once one is selected, map
      // input stops and every plot is made unselectable, so the selection stays fixed for the next
      // steps.
      if (!IsOwnEmptyPlotSelected()) {
        Prompt([] { ArrowsAtOwnEmptyPlots(true); }, "TutConstructHouseClickLot");
        return true;
      }
      EndTalk();
      MapOff();
      g_MapMgr.SetNoSelectOnAllPlots();
      g_Bar.TutorialAdjust3(true);
      mgr.SetLevelTip(kBuild, 2);
      break;
    case 2:
      if (!Talk("TutConstructHouse2", 0, true)) return true;
      g_Bar.TutorialAdjust3a();
      BarOn();
      g_Bar.LockAllTabs(0);
      ArrowAtButton(kConstructButton);
      mgr.SetLevelTip(kBuild, 3);
      break;
    case 3:
      if (g_Bar.GetCurMenuType() != kConstructMenuType) {
        Prompt([] { ArrowAtButton(kConstructButton); }, "TutConstructHouseClickConstructButton");
        return true;
      }
      EndTalk();
      ArrowsOff();
      BarOff();
      mgr.SetLevelTip(kBuild, 4);
      break;
    default:
      return false;
  }
  bStarted = true;
  return true;
}

// The construction steps of levels 1 and 3 from the first house button on
// (counter 8 at nFirst to nFirst + 3): the button, the construction under
// way, the finished house. True when a step moved on.
bool ConstructFirstHouse(CTipMgr& mgr, int nFirst, const char* sPick, const char* sUnderWay) {
  // nStep is the offset into the four building steps, so one body serves level 1 (counter 8 at 4
  // to 7, nFirst 4) and level 3 (16 to 19, nFirst 16). For example, level 3 with the counter at 18
  // gives nStep 2, the under-way talk, and moves the counter on to 19.
  const int nStep = mgr.GetLevelTip(kBuild) - nFirst;
  switch (nStep) {
    case 0:
      if (!Talk(sPick, 0, true)) return false;
      BarOn();
      g_Bar.LockAllTabs(0);
      ArrowAtButton(kFirstHouseButton);
      break;
    case 1: {
      CMapPlot* p = Selected();
      // The house button counts as clicked once the selected plot has entered the constructing
      // state.
      if (!p || p->GetState() != PLOTSTATE_CONSTRUCTING) {
        Prompt([] { ArrowAtButton(kFirstHouseButton); }, "TutConstructHouseClickRamblerButton");
        return false;
      }
      EndTalk();
      ArrowsOff();
      BarOff();
      break;
    }
    case 2:
      if (!IsSelectedJobUnderWay() || !Talk(sUnderWay, 0, false)) return false;
      break;
    case 3:
      // Step 3 needs no talk of its own: once FirstHouseBuilt is true it ends the talk begun at
      // step 2.
      if (!FirstHouseBuilt()) return false;
      g_Bar.TutorialAdjust10();
      EndTalk();
      break;
    default:
      return false;
  }
  // Each case that breaks reaches here; cases that are still waiting return false before it.
  mgr.SetLevelTip(kBuild, nFirst + nStep + 1);
  return true;
}

// ---------------------------------------------------------------- level 1

bool UpdateLevel1(CTipMgr& mgr) {
  // The skip button flashes once the opening talk has run a moment.
  if (mgr.GetLevelTip(kSkipFlashed) == 0 && mgr.IsLevelTipSet(kIntro) && g_Person.GetTalkCurTime() > 1500 &&
      g_pPlayState && g_pPlayState->GetZepGui()) {
    // If the skip control cannot be found yet, kSkipFlashed stays 0 and the whole check repeats
    // next frame.
    if (CZepGuiCtrl* pSkip = g_pPlayState->GetZepGui()->GetControlFromID(kSkipButton)) {
      pSkip->SetFlashing(9500, 300);
      // The arrow ends inside the button's foot, clear of its words.
      const RECT& rc = pSkip->GetRect();
      // For example, a button spanning x 100 to 200 with its bottom at 550 gets its arrow at (150,
      // 540).
      CTipMgr::AddTipArrowSprite((rc.left + rc.right) / 2, rc.bottom - 10, kUp, false, 3000);
      mgr.IncLevelTip(kSkipFlashed);
    }
  }

  // The lesson blocks below run in counter order: each is reached only after every earlier counter
  // has moved past the values tested, and a step that acts returns at once.
  if (mgr.GetLevelTip(kHousesLesson) == 0) {
    if (!Talk("TutYouOwnHouses", 0, false)) return false;
    CTipMgr::AddTipArrowsToPlots_StateOwner(PLOTSTATE_NORMAL, kPlayer, false, false, 0);
    mgr.SetLevelTip(kHousesLesson, 1);
    return true;
  }
  if (mgr.GetLevelTip(kRent) == 0) {
    // The money tab is unlocked and the bar enabled only once the talk has started, so the tab
    // opens together with the words asking the player to click it.
    if (!Talk("TutYouCollectRent", 0, true)) return false;
    ArrowAtTab(kMoneyTab);
    mgr.SetLevelTip(kRent, 1);
    BarOn();
    g_Bar.LockAllTabs(kMoneyTab);
    return true;
  }
  if (mgr.GetLevelTip(kRent) == 1) {
    if (!WaitForMoneyMenu()) return false;
    g_Player.StartGetMoney();
    EndTalk();
    ArrowsOff();
    BarOff();
    mgr.SetLevelTip(kRent, 2);
    return true;
  }
  if (mgr.GetLevelTip(kMoneyMenu) == 0) {
    return TalkAndPoint(mgr, kMoneyMenu, 1, "TutMoneyMenu", 0, kRentBarArrowX, kRentBarArrowY, kDownLeft);
  }
  if (mgr.GetLevelTip(kMoneyMenu) == 1) {
    return TalkAndPoint(mgr, kMoneyMenu, 2, "TutMoneyMenuGoals", 0, kGoalsArrowX, kGoalsArrowY, kRight);
  }

  // Only PickLotAndConstruct's bStarted is reported. Its own true-while-running result is not
  // needed here, because the switch already limits the call to counters 1 to 3.
  bool bStarted = false;
  switch (mgr.GetLevelTip(kBuild)) {
    case 0:
      if (!Talk("TutConstructHouse0", 0, true, 1500)) return false;
      MapOn();
      ArrowsAtOwnEmptyPlots(true);
      mgr.SetLevelTip(kBuild, 1);
      return true;
    case 1: case 2: case 3:
      PickLotAndConstruct(mgr, bStarted);
      return bStarted;
    case 4: case 5: case 6: case 7:
      return ConstructFirstHouse(mgr, 4, "TutConstructHouse4", "TutConstructHouse6");
    case 8:
      // TutorialAdjust10 runs in every frame that counter 8 waits for the talk, not only once.
      g_Bar.TutorialAdjust10();
      return TalkAndPoint(mgr, kBuild, 9, "TutConstructHouse8", 0, kRentLineArrowX, kRentLineArrowY, kLeft);
    default:
      break;
  }

  // The final part: the player builds on alone.
  if (mgr.GetLevelTip(kFinal) == 0) mgr.SetLevelTip(kFinal, 3);
  // kFinal was moved from 0 to 3 just above, so the closing steps use 3, 4 and 5. A skip leaves
  // kFinal at 99, and then only kEnded == 1 leads to EndLesson.
  if (mgr.GetLevelTip(kEnded) == 0) {
    if (mgr.GetLevelTip(kFinal) == 3) {
      if (!Talk("TutUpdatedGoals3", 0, true)) return false;
      g_Bar.EnableAllInput();
      ArrowsAtOwnEmptyPlots(false);
      mgr.SetLevelTip(kFinal, 4);
      return true;
    }
    if (mgr.GetLevelTip(kFinal) == 4) {
      // Waits without repeating the talk or the arrows.
      if (!IsOwnEmptyPlotSelected()) return false;
      EndTalk();
      ArrowsOff();
      // The staying arrow at the construct button outlasts the lesson. kFinal 5 ends the lesson in
      // this same frame, just below.
      ArrowAtButton(kConstructButton, true);
      mgr.SetLevelTip(kFinal, 5);
    }
  }
  if (mgr.GetLevelTip(kFinal) == 5 || mgr.GetLevelTip(kEnded) == 1) EndLesson(mgr, kFinal);
  // SkipTalk is false except in the frame the skip talk starts, so an unskipped lesson goes
  // straight on to the checks below.
  if (SkipTalk(mgr, 750)) return true;
  if (mgr.GetLevelTip(kEnded) == 0) return false;

  // The warning runs once, and only while an empty lot (model 0) is for sale.
  if (mgr.GetLevelTip(kEmptyLotWarned) == 0 && g_MapMgr.GetNumPlotsStateModel(PLOTSTATE_FORSALE, 0) > 0 &&
      Talk("TutDontSellEmptyLot", 1500, false)) {
    mgr.SetLevelTip(kEmptyLotWarned, 1);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- level 2

CMapPlot* TownHouseForSale() { return g_MapMgr.GetRandomPlotEx2(PLOTSTATE_FORSALE, kTown, 1); }

bool IsTownHouseForSaleSelected() {
  CMapPlot* p = Selected();
  return p && p->GetOwner() == kTown && p->GetHouseModel() == 1 && p->GetState() == PLOTSTATE_FORSALE;
}

bool Level2Reminders(CTipMgr& mgr) {
  // Runs only after the level-2 lesson has ended. A Bungalow still held by the game forces a sell
  // event once, after over 6000 ms. The two upgrade reminders need exactly three player Bungalows
  // and no upgrade job; the first speaks after 15000 ms with no upgrades made, the second after
  // 7000 ms with one.
  const bool bUpgrading = g_MapMgr.GetNumJobs(JOBTYPE_UPGRADE) > 0;
  if (mgr.GetLevelTip(kTownSaleForced) == 0 && g_MapMgr.GetNumHouseModelOwnedByGame(1) > 0) {
    AddTime(mgr, kTownSaleMs);
    // The timer grows only while the game owns a Bungalow and is never reset, so time from
    // separate stretches adds up.
    if (mgr.GetLevelTip(kTownSaleMs) > 6000) {
      g_EventMgr.ForceSellEvent();
      mgr.SetLevelTip(kTownSaleForced, 1);
    }
  }
  if (mgr.GetLevelTip(kUpgradeReminded) == 0 && NumPlayerHouses(1) == 3 && g_LevelStats.GetNumUpgrades() == 0 &&
      !bUpgrading) {
    AddTime(mgr, kUpgradeReminderMs);
    // Speak is called directly rather than through Talk, so no quiet time is required. If it
    // fails, the timer keeps growing and the reminder is tried again next frame.
    if (mgr.GetLevelTip(kUpgradeReminderMs) > 15000 && CTipMgr::Speak(g_Person, "TutUpgradeReminder", 0, false)) {
      mgr.SetLevelTip(kUpgradeReminded, 1);
      return true;
    }
  }
  if (mgr.GetLevelTip(kOneMoreReminded) == 0 && NumPlayerHouses(1) == 3 && g_LevelStats.GetNumUpgrades() == 1 &&
      !bUpgrading) {
    AddTime(mgr, kOneMoreMs);
    if (mgr.GetLevelTip(kOneMoreMs) > 7000 && CTipMgr::Speak(g_Person, "TutUpgradeOneMore", 0, false)) {
      mgr.SetLevelTip(kOneMoreReminded, 1);
      return true;
    }
  }
  return false;
}

// The hover step: the upgrade button explains itself while the mouse rests
// on it; 3 s of that in all moves on, 20 s elsewhere repeats the reminder.
bool Level2Hover(CTipMgr& mgr) {
  // Exactly one of the two timers grows each frame, chosen by where the mouse rests. kHoverOn is
  // never reset, so three separate 1000 ms rests on the button also reach 3000 and move the step
  // on.
  AddTime(mgr, g_Bar.GetMenuMouseID() == kUpgradeButton ? kHoverOn : kHoverOff);
  if (mgr.GetLevelTip(kHoverOn) >= 3000) {
    EndTalk();
    ArrowsOff();
    g_Bar.TutorialAdjust5a();
    mgr.SetLevelTip(kUpgrade, 3);
    return true;
  }
  if (mgr.GetLevelTip(kHoverOff) >= 20000) {
    // After 20000 ms away from the button, any talk is ended and the arrows removed. Talk still
    // needs 1000 ms of quiet, so the reminder may come some frames later, and kHoverOff keeps
    // growing until then.
    if (g_Person.IsTalking()) EndTalk();
    ArrowsOff();
    if (Talk("TutUpgradeHouse_HoverOverUpgrade", 0, true)) {
      mgr.SetLevelTip(kHoverOff, 0);
      ArrowAtButton(kUpgradeButton);
      return true;
    }
  }
  return false;
}

bool UpdateLevel2(CTipMgr& mgr) {
  bool bStarted = false;
  // ReviewGoals returns true while its steps are still running; the level then reports only
  // whether one of them moved on this frame.
  if (ReviewGoals(mgr, bStarted)) return bStarted;

  switch (mgr.GetLevelTip(kBuy)) {
    case 0:
      if (!Talk("TutBuyHouse0", 0, true)) return false;
      mgr.SetLevelTip(kBuy, 1);
      return true;
    case 1:
      // Moves on once the mayor is quiet or his talk has run over 5000 ms: a sell event is forced,
      // and his talk ends after a 1100 ms delay.
      if (!Quiet() && g_Person.GetTalkCurTime() <= 5000) return false;
      g_EventMgr.ForceSellEvent();
      g_Person.EndTalkingDelay(1100);
      mgr.SetLevelTip(kBuy, 2);
      return true;
    case 2: {
      CMapPlot* p = TownHouseForSale();
      // The house must have been for sale for over 500 ms before the talk, which itself starts
      // after a 500 ms delay.
      if (!p || p->GetStateTime() <= 500 || !Talk("TutBuyHouse2", 500, true)) return false;
      CTipMgr::AddTipArrowAtPlot(p, false, 1000);
      MapOn();
      p->ClearNoSelect();
      mgr.SetLevelTip(kBuy, 3);
      return true;
    }
    case 3: {
      CMapPlot* p = Selected();
      // While the selection is not a Bungalow for sale, each quiet moment points at a town
      // Bungalow for sale again and makes it selectable.
      if (!p || p->GetHouseModel() != 1 || p->GetState() != PLOTSTATE_FORSALE) {
        CMapPlot* pSale = TownHouseForSale();
        if (pSale && Quiet()) {
          CTipMgr::AddTipArrowAtPlot(pSale, false, 0);
          pSale->ClearNoSelect();
          CTipMgr::Speak(g_Person, "TutBuyHouseClickHouse", 0, true);
        }
        return false;
      }
      EndTalk();
      ArrowsOff();
      MapOff();
      g_Bar.TutorialAdjust11();
      mgr.SetLevelTip(kBuy, 4);
      return true;
    }
    case 4:
      if (!Talk("TutBuyHouse4", 0, true)) return false;
      ArrowAtButton(kBuyButton);
      g_Bar.TutorialAdjust12();
      mgr.SetLevelTip(kBuy, 5);
      return true;
    case 5:
      // The purchase counts as done only once no plot at all is for sale, so any other plot on the
      // market keeps this prompt going.
      if (g_MapMgr.GetNumPlotsInState(PLOTSTATE_FORSALE) > 0) {
        Prompt([] { ArrowAtButton(kBuyButton); }, "TutBuyHouseClickBuyButton");
        return false;
      }
      EndTalk();
      ArrowsOff();
      g_Bar.TutorialAdjust13();
      mgr.SetLevelTip(kBuy, 6);
      return true;
    case 6:
      // TutorialAdjust13 is repeated every frame until the talk starts.
      g_Bar.TutorialAdjust13();
      return TalkAndPoint(mgr, kBuy, 7, "TutBuyHouse6", 1000, kRentLineArrowX, kRentLineArrowY, kLeft);
    default:
      break;
  }

  switch (mgr.GetLevelTip(kUpgrade)) {
    case 0:
      if (!Talk("TutUpgradeHouse0", 0, false)) return false;
      mgr.SetLevelTip(kUpgrade, 1);
      return true;
    case 1:
      if (!Talk("TutUpgradeHouse1", 0, true)) return false;
      g_Bar.TutorialAdjust5();
      ArrowAtButton(kUpgradeButton);
      mgr.SetLevelTip(kUpgrade, 2);
      return true;
    case 2:
      return Level2Hover(mgr);
    case 3:
      if (!Talk("TutUpgradeHouse3", 0, true)) return false;
      ArrowAtButton(kUpgradeButton);
      mgr.SetLevelTip(kUpgrade, 4);
      return true;
    case 4:
      // An upgrade job anywhere on the map counts as the click.
      if (g_MapMgr.GetNumJobs(JOBTYPE_UPGRADE) < 1) {
        Prompt([] { ArrowAtButton(kUpgradeButton); }, "TutUpgradeHouseClickUpgrade");
        return false;
      }
      EndTalk();
      ArrowsOff();
      g_Bar.TutorialAdjust6();
      mgr.SetLevelTip(kUpgrade, 5);
      return true;
    case 5:
      if (!IsSelectedJobUnderWay() || !Talk("TutUpgradeHouse5", 0, true)) return false;
      mgr.SetLevelTip(kUpgrade, 6);
      return true;
    case 6:
      // Waits until every upgrade job on the map has finished.
      if (g_MapMgr.GetNumJobs(JOBTYPE_UPGRADE) > 0) return false;
      EndTalk();
      mgr.SetLevelTip(kUpgrade, 7);
      return true;
    case 7:
      g_Bar.TutorialAdjust13();
      return TalkAndPoint(mgr, kUpgrade, 8, "TutUpgradeHouse7", 0, kRentLineArrowX, kRentLineArrowY, kLeft);
    default:
      break;
  }

  // As in level 1, kFinal moves from 0 to 3 here. At step 3, a sell event is forced in every quiet
  // frame, even one in which Speak then fails.
  if (mgr.GetLevelTip(kFinal) == 0) mgr.SetLevelTip(kFinal, 3);
  if (mgr.GetLevelTip(kEnded) == 0) {
    if (mgr.GetLevelTip(kFinal) == 3) {
      if (!Quiet()) return false;
      g_EventMgr.ForceSellEvent();
      if (!CTipMgr::Speak(g_Person, "TutUpdatedGoals3", 1500, true)) return false;
      g_Bar.EnableAllInput();
      CTipMgr::AddTipArrowsToPlots_StateOwner(PLOTSTATE_FORSALE, kTown, false, false, 1000);
      mgr.SetLevelTip(kFinal, 4);
      return true;
    }
    if (mgr.GetLevelTip(kFinal) == 4) {
      if (!IsTownHouseForSaleSelected()) return false;
      EndTalk();
      ArrowsOff();
      ArrowAtButton(kBuyButton, true);
      mgr.SetLevelTip(kFinal, 5);
    }
  }
  if (mgr.GetLevelTip(kFinal) == 5 || mgr.GetLevelTip(kEnded) == 1) EndLesson(mgr, kFinal);
  if (SkipTalk(mgr, 1000)) return true;
  if (mgr.GetLevelTip(kEnded) == 0) return false;
  return Level2Reminders(mgr);
}

// ---------------------------------------------------------------- level 3

bool Level3Reminders(CTipMgr& mgr) {
  // Each reminder names a step the player has not taken yet: none comes
  // while its step is under way (materials on their way, a house being
  // built, a house on the market or its offer waiting).
  if (mgr.GetLevelTip(kMaterialsReminded) == 0 && Quiet()) {
    AddTime(mgr, kMaterialsMs);
    // The materials timer grows only in quiet frames. After 3500 ms, the reminder also needs the
    // construct menu open with at most 74 materials and none on the way, and then over 1000 ms
    // more on kSharedMs.
    if (mgr.GetLevelTip(kMaterialsMs) > 3500 && g_Bar.GetCurMenuType() == kConstructMenuType &&
        g_Player.GetMaterials() <= 74 && !g_Player.IsGettingMaterials()) {
      // The sell reminder below uses the same kSharedMs timer, so time counted here shortens its
      // wait: for example, 1500 ms counted here leaves about 500 ms of its 2000.
      AddTime(mgr, kSharedMs);
      if (mgr.GetLevelTip(kSharedMs) > 1000 && CTipMgr::Speak(g_Person, "TutMaterialsReminder", 0, false)) {
        ArrowAtTab(kMaterialsTab, true);
        mgr.SetLevelTip(kMaterialsReminded, 1);
        return true;
      }
    }
  }
  if (mgr.GetLevelTip(kBuildReminded) == 0 && Quiet() && g_LevelStats.GetNumConstructs() <= 1 &&
      g_Player.GetMaterials() > 100 && g_MapMgr.GetNumJobs(JOBTYPE_CONSTRUCT) == 0) {
    CMapPlot* p = Selected();
    // Time counts only while no empty lot is selected, so time spent with an empty lot selected
    // does not bring the build reminder nearer.
    if (!(p && p->GetHouseModel() == 0)) AddTime(mgr, kBuildReminderMs);
    if (mgr.GetLevelTip(kBuildReminderMs) > 10000 && CTipMgr::Speak(g_Person, "TutConstructReminder", 0, false)) {
      CTipMgr::AddTipArrowsToPlots_ModelOwner(0, kPlayer, false, true, 0);
      mgr.SetLevelTip(kBuildReminded, 1);
      return true;
    }
  }
  if (mgr.GetLevelTip(kSellReminded) == 0 && Quiet() && g_LevelStats.GetNumConstructs() > 1 &&
      g_LevelStats.GetNumSells() == mgr.GetLevelTip(kSalesAtEnd) &&
      g_MapMgr.GetNumPlotsEx(PLOTSTATE_FORSALE, kPlayer, 1) == 0 &&
      g_MapMgr.GetNumPlotsEx(PLOTSTATE_OFFER, kPlayer, 1) == 0) {
    AddTime(mgr, kSharedMs);
    if (mgr.GetLevelTip(kSharedMs) > 2000 && CTipMgr::Speak(g_Person, "TutSellReminder", 0, false)) {
      mgr.SetLevelTip(kSellReminded, 1);
      return true;
    }
  }
  // Second stage of the sell reminder: once the player opens the house menu on a normal house of
  // their own, a staying arrow points at the sell button.
  if (mgr.GetLevelTip(kSellReminded) == 1) {
    CMapPlot* p = Selected();
    if (p && p->GetOwner() == kPlayer && p->GetState() == PLOTSTATE_NORMAL &&
        g_Bar.GetCurMenuType() == kHouseMenuType) {
      ArrowAtButton(kSellButton, true);
      mgr.SetLevelTip(kSellReminded, 2);
      return true;
    }
  }
  return false;
}

// The hover step: the first house button explains the house while the mouse
// rests on it.
bool Level3Hover(CTipMgr& mgr) {
  // Two tests decide the step: at least 2000 ms on the button, and over 6000 ms in all since the
  // step began or was last reminded. For example, 1000 ms elsewhere followed by 2000 ms on the
  // button gives a total of 3000, so the step keeps waiting.
  AddTime(mgr, g_Bar.GetMenuMouseID() == kFirstHouseButton ? kHoverOn : kHoverOff);
  AddTime(mgr, kHoverTotal);
  if (mgr.GetLevelTip(kHoverOn) >= 2000 && mgr.GetLevelTip(kHoverTotal) > 6000) {
    EndTalk();
    ArrowsOff();
    mgr.SetLevelTip(kBuild, 6);
    return true;
  }
  if (mgr.GetLevelTip(kHoverOff) >= 20000) {
    if (g_Person.IsTalking()) EndTalk();
    ArrowsOff();
    if (Talk("TutConstructHouse_HoverOverRambler", 0, true)) {
      mgr.SetLevelTip(kHoverOff, 0);
      mgr.SetLevelTip(kHoverTotal, 0);
      ArrowAtButton(kFirstHouseButton);
      return true;
    }
  }
  return false;
}

// The sale lesson of level 3 (counter 21): true while it runs.
bool SellLesson(CTipMgr& mgr, bool& bStarted) {
  // Works like ReviewGoals: true with bStarted false while waiting, and false only once counter 21
  // is past 7, so the closing steps can then run.
  bStarted = false;
  switch (mgr.GetLevelTip(kSell)) {
    case 0: {
      if (!Talk("TutSellHouse0", 0, true)) return true;
      mgr.SetLevelTip(kSell, 1);
      MapOn();
      // A normal Bungalow of the player's is pointed at and made selectable. If there is none, no
      // arrow appears, and step 1 tries again in each quiet moment.
      if (CMapPlot* p = g_MapMgr.GetRandomPlotEx2(PLOTSTATE_NORMAL, kPlayer, 1)) {
        CTipMgr::AddTipArrowAtPlot(p, false, 0);
        p->ClearNoSelect();
      }
      break;
    }
    case 1: {
      CMapPlot* p = Selected();
      if (!p || p->GetHouseModel() != 1) {
        CMapPlot* pHouse = g_MapMgr.GetRandomPlotEx2(PLOTSTATE_NORMAL, kPlayer, 1);
        if (pHouse && Quiet()) {
          CTipMgr::AddTipArrowAtPlot(pHouse, false, 0);
          pHouse->ClearNoSelect();
          CTipMgr::Speak(g_Person, "TutSellHouseClickHouse", 0, true);
        }
        return true;
      }
      EndTalk();
      ArrowsOff();
      MapOff();
      g_Bar.TutorialAdjust7();
      mgr.SetLevelTip(kSell, 2);
      break;
    }
    case 2:
      if (!Talk("TutSellHouse2", 0, true)) return true;
      g_Bar.TutorialAdjust7a();
      ArrowAtButton(kSellButton);
      mgr.SetLevelTip(kSell, 3);
      break;
    case 3:
      // Exactly one plot for sale counts as the click; with none, or with some other plot already
      // on the market, the prompt goes on.
      if (g_MapMgr.GetNumPlotsInState(PLOTSTATE_FORSALE) != 1) {
        Prompt([] { ArrowAtButton(kSellButton); }, "TutSellHouseClickSellButton");
        return true;
      }
      EndTalk();
      ArrowsOff();
      g_Bar.TutorialAdjust8();
      mgr.SetLevelTip(kSell, 4);
      break;
    case 4:
      if (!Talk("TutSellHouse4", 0, true)) return true;
      mgr.SetLevelTip(kSell, 5);
      break;
    case 5:
      // Waits without a prompt for an offer to appear on any plot.
      if (g_MapMgr.GetNumPlotsInState(PLOTSTATE_OFFER) < 1) return true;
      EndTalk();
      g_Bar.TutorialAdjust9();
      mgr.SetLevelTip(kSell, 6);
      break;
    case 6:
      g_Bar.TutorialAdjust9();
      if (!Talk("TutSellHouse6", 1000, true)) return true;
      ArrowAtButton(kAcceptButton);
      mgr.SetLevelTip(kSell, 7);
      break;
    case 7:
      // Accepting counts as done once no plot is under offer.
      if (g_MapMgr.GetNumPlotsInState(PLOTSTATE_OFFER) > 0) {
        Prompt([] { ArrowAtButton(kAcceptButton); }, "TutSellHouseClickAcceptlButton");
        return true;
      }
      EndTalk();
      ArrowsOff();
      g_Bar.TutorialAdjust10();
      mgr.SetLevelTip(kSell, 8);
      break;
    default:
      return false;
  }
  bStarted = true;
  return true;
}

bool UpdateLevel3(CTipMgr& mgr) {
  bool bStarted = false;
  if (ReviewGoals(mgr, bStarted)) return bStarted;

  // Counter 8 runs from 0 to 21 here: the shared lot-picking steps (1 to 3), the house-button talk
  // and hover (4 and 5), buying materials (6 to 11), a second pass of picking a lot and opening
  // the construct menu (12 to 15), then the shared building steps (16 to 19).
  switch (mgr.GetLevelTip(kBuild)) {
    case 0:
      if (!Talk("TutConstructHouse0", 0, true, 1500)) return false;
      MapOn();
      g_MapMgr.SetNoSelectOnAllPlots();
      ArrowsAtOwnEmptyPlots(true);
      mgr.SetLevelTip(kBuild, 1);
      return true;
    case 1: case 2: case 3:
      PickLotAndConstruct(mgr, bStarted);
      return bStarted;
    case 4:
      if (!Talk("TutConstructHouse4", 0, true)) return false;
      g_Bar.TutorialAdjust16();
      ArrowAtButton(kFirstHouseButton);
      mgr.SetLevelTip(kBuild, 5);
      return true;
    case 5:
      return Level3Hover(mgr);
    case 6:
      if (!Talk("TutConstructHouse6", 0, true)) return false;
      g_Bar.UnlockAllTabs();
      g_Bar.LockAllTabs(kMaterialsTab);
      ArrowAtTab(kMaterialsTab);
      mgr.SetLevelTip(kBuild, 7);
      return true;
    case 7:
      if (g_Bar.GetCurrentTabType() != kMaterialsTab) {
        Prompt([] { ArrowAtTab(kMaterialsTab); }, "TutClickMaterialsTab");
        return false;
      }
      EndTalk();
      g_Bar.ClearUpgradeHover();
      ArrowsOff();
      g_Bar.TutorialAdjust15();
      mgr.SetLevelTip(kBuild, 8);
      return true;
    case 8:
      g_Bar.TutorialAdjust14();
      if (!Talk("TutConstructHouse8", 0, true)) return false;
      ArrowAtButton(kFirstMaterials);
      mgr.SetLevelTip(kBuild, 9);
      return true;
    case 9:
      if (!g_Player.IsGettingMaterials()) {
        Prompt([] { ArrowAtButton(kFirstMaterials); }, "TutClickMaterialsButton");
        return false;
      }
      EndTalk();
      g_Bar.LockAllTabs(0);
      ArrowsOff();
      mgr.SetLevelTip(kBuild, 10);
      return true;
    case 10:
      if (!Talk("TutConstructHouse10", 0, true)) return false;
      mgr.SetLevelTip(kBuild, 11);
      return true;
    case 11:
      if (g_Player.IsGettingMaterials()) return false;
      EndTalk();
      mgr.SetLevelTip(kBuild, 12);
      return true;
    case 12:
      g_Bar.TutorialAdjust15();
      if (!Talk("TutConstructHouse12", 0, true)) return false;
      MapOn();
      g_MapMgr.SetNoSelectOnAllPlots();
      ArrowsAtOwnEmptyPlots(true);
      mgr.SetLevelTip(kBuild, 13);
      return true;
    case 13:
      // Any selected plot passes here, unlike step 1, which asks for an empty lot of the player's;
      // the map is then locked and made unselectable again.
      if (!Selected()) {
        Prompt([] { ArrowsAtOwnEmptyPlots(true); }, "TutConstructHouseClickLot");
        return false;
      }
      EndTalk();
      ArrowsOff();
      MapOff();
      g_MapMgr.SetNoSelectOnAllPlots();
      g_Bar.TutorialAdjust17();
      mgr.SetLevelTip(kBuild, 14);
      return true;
    case 14:
      g_Bar.TutorialAdjust17();
      if (!Talk("TutConstructHouse14", 0, true)) return false;
      g_Bar.TutorialAdjust17a();
      BarOn();
      g_Bar.LockAllTabs(0);
      ArrowAtButton(kConstructButton);
      mgr.SetLevelTip(kBuild, 15);
      return true;
    case 15:
      if (g_Bar.GetCurMenuType() != kConstructMenuType) {
        Prompt([] { ArrowAtButton(kConstructButton); }, "TutConstructHouseClickConstructButton");
        return false;
      }
      EndTalk();
      ArrowsOff();
      BarOff();
      mgr.SetLevelTip(kBuild, 16);
      return true;
    case 16: case 17: case 18: case 19:
      return ConstructFirstHouse(mgr, 16, "TutConstructHouse16", "TutConstructHouse18");
    // Counter 20 moves to 21 and falls through without returning, so the goals steps below can
    // start in the same frame.
    case 20:
      g_Bar.TutorialAdjust10();
      mgr.SetLevelTip(kBuild, 21);
      break;
    default:
      break;
  }

  // Here kFinal carries the updated-goals talk of steps 0 to 2; once it reaches 3, the sale lesson
  // takes over.
  switch (mgr.GetLevelTip(kFinal)) {
    case 0:
      return PointAtMoneyTab(mgr, kFinal, "TutUpdatedGoals0");
    case 1:
      return MoneyMenuOpened(mgr, kFinal);
    case 2:
      return TalkAndPoint(mgr, kFinal, 3, "TutUpdatedGoals2", 0, kGoalsArrowX, kGoalsArrowY, kRight);
    default:
      break;
  }

  if (SellLesson(mgr, bStarted)) return bStarted;

  // The final goals (counter 36) follow the sale. Step 4 waits for an empty lot of the player's,
  // leaves a staying arrow at the construct button, and then ends the lesson below in the same
  // frame.
  if (mgr.GetLevelTip(kEnded) == 0) {
    switch (mgr.GetLevelTip(kFinalGoals)) {
      case 0:
        return PointAtMoneyTab(mgr, kFinalGoals, "TutFinalGoals0");
      case 1:
        return MoneyMenuOpened(mgr, kFinalGoals);
      case 2:
        if (!Talk("TutFinalGoals2", 0, false)) return false;
        g_Bar.UnlockTab(kMoneyTab);
        mgr.SetLevelTip(kFinalGoals, 3);
        return true;
      case 3:
        if (!Talk("TutFinalGoals3", 0, true)) return false;
        g_Bar.EnableAllInput();
        ArrowsAtOwnEmptyPlots(false);
        mgr.SetLevelTip(kFinalGoals, 4);
        return true;
      case 4:
        if (!IsOwnEmptyPlotSelected()) return false;
        EndTalk();
        ArrowsOff();
        ArrowAtButton(kConstructButton, true);
        mgr.SetLevelTip(kFinalGoals, 5);
        break;
      default:
        break;
    }
  }
  if (mgr.GetLevelTip(kFinalGoals) == 5 || mgr.GetLevelTip(kEnded) == 1) EndLesson(mgr, kFinalGoals);
  if (SkipTalk(mgr, 750)) return true;
  if (mgr.GetLevelTip(kEnded) == 0) return false;
  return Level3Reminders(mgr);
}

// Acts only while the tutorial is active. Once the level's update runs, kSkipTalk 1 and kEnded 1
// lead it through EndLesson and then into the skip talk.
template <size_t N>
bool Skip(CTipMgr& mgr, const int (&aCounters)[N]) {
  if (!mgr.IsTutorialActive()) return false;
  for (int i : aCounters) mgr.SetLevelTip(i, 99);
  g_Person.StopTalking();
  mgr.SetLevelTip(kSkipTalk, 1);
  mgr.SetLevelTip(kEnded, 1);
  return true;
}

}  // namespace

namespace {

// An arrow in a word: its point (11 bits each), its direction (4), whether
// it stays, and a bit that says a word holds an arrow; the button it
// points at in the next word.
const int kArrowHeld = 1 << 27, kArrowStays = 1 << 26;

// For example, x 300, y 200, direction 3, not staying gives kArrowHeld | 3 << 22 | 200 << 11 |
// 300. Coordinates are clamped to 0 to 2047 to fit their 11 bits, and the highest bit used is 27,
// so the word stays positive in a 32-bit int.
int ArrowWord(const CTipMgr::ArrowPlace& a) {
  auto Clamp = [](int n) { return n < 0 ? 0 : (n > 2047 ? 2047 : n); };
  return kArrowHeld | (a.bStay ? kArrowStays : 0) | ((a.nDir & 15) << 22) | (Clamp(a.y) << 11) | Clamp(a.x);
}

// Reverses ArrowWord. The held bit is not part of the place, and the control ID comes from the
// paired counter.
CTipMgr::ArrowPlace ArrowFromWords(int nWord, int nControl) {
  return {nWord & 2047, (nWord >> 11) & 2047, (nWord >> 22) & 15, (nWord & kArrowStays) != 0, nControl};
}

}  // namespace

// Saves the marks one per counter, then up to four arrows as word pairs. Slots beyond the arrows
// present are written as 0; with the held bit clear, the restore skips them.
void Tutorial_KeepLessonState(CTipMgr& mgr) {
  if (!g_LevelMgr.IsTutorialLevel()) return;
  int32_t aryMarks[CBar::kNumLessonMarks];
  g_Bar.GetLessonMarks(aryMarks);
  for (int i = 0; i < CBar::kNumLessonMarks; i++) mgr.SetLevelTip(kLessonMarks + i, aryMarks[i]);
  CTipMgr::ArrowPlace aryArrows[kNumLessonArrows];
  const int n = CTipMgr::GetTipArrowPlaces(aryArrows, kNumLessonArrows);
  for (int i = 0; i < kNumLessonArrows; i++) {
    mgr.SetLevelTip(kLessonArrows + 2 * i, i < n ? ArrowWord(aryArrows[i]) : 0);
    mgr.SetLevelTip(kLessonArrows + 2 * i + 1, i < n ? aryArrows[i].nControl : 0);
  }
}

// Reads back the counters that Tutorial_KeepLessonState wrote, in the same layout; the marks are
// restored and the menu redrawn before the arrows.
void Tutorial_RestoreLessonState(CTipMgr& mgr) {
  if (!g_LevelMgr.IsTutorialLevel()) return;
  int32_t aryMarks[CBar::kNumLessonMarks];
  for (int i = 0; i < CBar::kNumLessonMarks; i++) aryMarks[i] = mgr.GetLevelTip(kLessonMarks + i);
  g_Bar.SetLessonMarks(aryMarks);
  g_Bar.ApplyLessonMarks();
  g_Bar.DrawMenu();
  // Current arrows are removed first, so the restored set replaces them instead of adding to them.
  CTipMgr::RemoveTipArrowSprites();
  for (int i = 0; i < kNumLessonArrows; i++) {
    const int nWord = mgr.GetLevelTip(kLessonArrows + 2 * i);
    // Empty slots, written as 0, are skipped.
    if (!(nWord & kArrowHeld)) continue;
    const CTipMgr::ArrowPlace a = ArrowFromWords(nWord, mgr.GetLevelTip(kLessonArrows + 2 * i + 1));
    // An arrow that lasts while the mayor talks comes back with his words.
    if (a.bStay || g_Person.IsTalking()) CTipMgr::RestoreTipArrow(a);
  }
}

bool Tutorial_UpdateLevel(CTipMgr& mgr, int nLevel) {
  // The mayor greets the player before the lesson begins.
  if (!mgr.IsLevelTipSet(kIntro)) return false;
  // Each level's update is true in a frame where a step acted; levels outside 1 to 3 have no
  // lesson.
  switch (nLevel) {
    case 1: return UpdateLevel1(mgr);
    case 2: return UpdateLevel2(mgr);
    case 3: return UpdateLevel3(mgr);
    default: return false;
  }
}

// False when the level is not a tutorial level, is outside 1 to 3, or the tutorial is no longer
// active.
bool Tutorial_SkipInstructions(CTipMgr& mgr) {
  if (!g_LevelMgr.IsTutorialLevel()) return false;
  switch (mgr.GetLevel()) {
    case 1: return Skip(mgr, kSkipCounters1);
    case 2: return Skip(mgr, kSkipCounters2);
    case 3: return Skip(mgr, kSkipCounters3);
    default: return false;
  }
}
