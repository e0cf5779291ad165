// The lessons of the first levels on the headless harness with the game's
// own bar, menus, goals, people and tips: the player follows the mayor's
// prompts on level 1 and wins it; the skip command ends a lesson with all
// input on; a lesson's step survives the tips' saved record; the level and
// casual hints keep their gates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/TalkMgr.h"
#include "game/hints/TipLinks.h"
#include "game/hints/TipMgr.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuBuilding.h"
#include "game/play/BarMenuOffer.h"
#include "game/play/BarMenuPlot.h"
#include "game/play/BarMenuRes.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/PlayGoals.h"
#include "game/play/PlayHints.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/play/PlayTutorial.h"
#include "game/sim/EventMgr.h"
#include "game/sim/GameStats.h"
#include "game/sim/GoalLinks.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/HouseJob.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "lib/gui/ZepGuiCtrl.h"
#include "lib/gui/ZepGuiMgr.h"
#include "tests/support/GameParts.h"
#include "tests/support/PlayHarness.h"

namespace {

using gwtest::GameParts;
using gwtest::PlayHarness;

std::string Topic() { return g_Person.GetTopicName() ? g_Person.GetTopicName() : ""; }

// Starts the level and plays on into normal play.
bool StartTutorialPlay(PlayHarness& h, GameParts& parts, int nLevel, int nMode = 0) {
  parts.Install();
  if (!h.StartLevel(nLevel, nMode)) return false;
  h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  return h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 2000);
}

// A click on the bar's button nID: the command its button sends (the
// harness has no pointer for the buttons' sprite logics), and only while a
// player could click it: shown, enabled and the bar taking the mouse.
bool ClickControl(PlayHarness& h, int nID) {
  CZepGuiCtrl* p = g_pPlayState ? g_pPlayState->GetZepGui()->GetControlFromID(nID) : nullptr;
  if (!p || p->IsDisabled() || g_Bar.IsIgnoringMouseEvents()) return false;
  h.Post(nID);
  return true;
}

CMapPlot* OwnEmptyLot() {
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->GetHouseModel() == 0 && p->GetOwner() == PLAYER_OWNER_ID && p->GetState() == PLOTSTATE_NORMAL &&
        p->GetJobType() == JOBTYPE_NONE)
      return p;
  }
  return nullptr;
}

bool ClickOwnEmptyLot(PlayHarness& h) {
  CMapPlot* p = OwnEmptyLot();
  if (!p) return false;
  h.Click(p->GetMapX(), p->GetMapY());
  return g_MapMgr.GetSelectedPlot() == p;
}

// What each of level 1's prompts asks of the player.
void DoWhatTheMayorAsks(PlayHarness& h, const std::string& sTopic) {
  if (sTopic == "TutYouCollectRent" || sTopic == "TutClickMoney") {
    // The header's click as its logic sends it (the harness has no pointer
    // for the sprite logics); a locked tab takes no click.
    CBarTab* pMoney = g_Bar.GetTab(1);
    if (pMoney && !pMoney->IsLocked() && g_Bar.GetCurMenuType() != 1) h.Post(BARTAB_COMMAND_BASE + 1);
  } else if (sTopic == "TutConstructHouse0" || sTopic == "TutConstructHouseClickLot" ||
             sTopic == "TutUpdatedGoals3") {
    if (!g_MapMgr.GetSelectedPlot() || g_MapMgr.GetSelectedPlot()->GetHouseModel() != 0) ClickOwnEmptyLot(h);
  } else if (sTopic == "TutConstructHouse2" || sTopic == "TutConstructHouseClickConstructButton") {
    ClickControl(h, 3045);
  } else if (sTopic == "TutConstructHouse4" || sTopic == "TutConstructHouseClickRamblerButton") {
    ClickControl(h, 3061);
  }
}

TEST(Tutorial, APlayerWhoFollowsTheMayorWinsLevelOne) {
  GameParts parts;
  PlayHarness h;
  if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
  ASSERT_TRUE(StartTutorialPlay(h, parts, 1));
  ASSERT_TRUE(g_TipMgr.IsTutorialActive());
  EXPECT_TRUE(g_Bar.IsIgnoringMouseEvents());
  EXPECT_TRUE(g_MapMgr.IsIgnoreMouseEvents());

  // While the lesson runs the clock stands still; each prompt is followed.
  const DWORD dwTimer = g_dwLevelTimer;
  std::vector<std::string> heard;
  // The town starts with a Bungalow of the player's: "Your new house is
  // done!" must still wait for the one the player builds.
  ASSERT_GE(g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, 1), 1);
  int nBuildingWhenDone = -1;
  auto follow = [&] {
    const std::string s = Topic();
    if (g_Person.IsTalking() && (heard.empty() || heard.back() != s)) {
      heard.push_back(s);
      if (s == "TutConstructHouse8") nBuildingWhenDone = g_MapMgr.GetNumJobs(JOBTYPE_CONSTRUCT);
    }
    if (g_Person.IsTalking() || s == "TutUpdatedGoals3") DoWhatTheMayorAsks(h, s);
  };
  ASSERT_TRUE(h.RunUntil(
      [&] {
        follow();
        return !g_TipMgr.IsTutorialActive();
      },
      240000, 50))
      << "the lesson stuck after " << (heard.empty() ? "" : heard.back());
  EXPECT_EQ(dwTimer, g_dwLevelTimer) << "no time passes during the lesson";
  const std::vector<std::string> steps = {"TutYouOwnHouses", "TutYouCollectRent", "TutMoneyMenu",
                                          "TutMoneyMenuGoals", "TutConstructHouse0", "TutConstructHouse2",
                                          "TutConstructHouse4", "TutConstructHouse6", "TutConstructHouse8",
                                          "TutUpdatedGoals3"};
  size_t k = 0;
  for (const std::string& s : heard)
    if (k < steps.size() && s == steps[k]) k++;
  EXPECT_EQ(steps.size(), k) << "heard the lesson's steps in order; stopped before " << steps[std::min(k, steps.size() - 1)];
  EXPECT_EQ(0, nBuildingWhenDone) << "the house is done when the mayor says so";
  EXPECT_EQ(1, g_TipMgr.GetLevelTip(28));
  EXPECT_GE(g_LevelStats.GetNumRentCollections(), 1) << "the money tab collected the rent";

  // All input is on and the skip button is gone; the player builds on.
  EXPECT_FALSE(g_Bar.IsIgnoringMouseEvents());
  EXPECT_FALSE(g_MapMgr.IsIgnoreMouseEvents());
  EXPECT_TRUE(h.RunUntil([&] { return !g_pPlayState->GetZepGui()->GetControlFromID(PLAYCTRL_SKIPTUTORIAL); }, 3000))
      << "the skip button fades away";
  EXPECT_FALSE(g_Person.IsAlwaysAppear());
  ASSERT_TRUE(h.RunUntil(
      [&] {
        if (g_MapMgr.GetNumJobs(JOBTYPE_CONSTRUCT) == 0 && !g_GoalMgr.AreAllGoalsMet()) {
          CMapPlot* pSel = g_MapMgr.GetSelectedPlot();
          if (g_Bar.GetCurMenuType() == 10) ClickControl(h, 3061);
          else if (pSel && pSel->GetHouseModel() == 0 && pSel->GetOwner() == PLAYER_OWNER_ID) ClickControl(h, 3045);
          else ClickOwnEmptyLot(h);
        }
        return h.SubState() == PLAYSUB_LEVEL_PASS;
      },
      240000, 50));
  EXPECT_GE(g_User.GetLevelStatus(1), LEVEL_PASSED);
  EXPECT_LT(g_dwLevelTimer, dwTimer) << "the clock ran after the lesson";
}

// Cutting the lesson short: every step counter jumps past its end, the next
// frame ends the lesson with all input on and the skip button going, and
// the mayor says so when he is next quiet; the level's clock then runs. A
// second skip, or one off the tutorial levels, does nothing.
TEST(Tutorial, SkippingEndsTheLessonWithAllInputOn) {
  GameParts parts;
  PlayHarness h;
  if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
  ASSERT_TRUE(StartTutorialPlay(h, parts, 1));
  ASSERT_TRUE(h.RunUntil([&] { return g_TipMgr.GetLevelTip(5) == 1; }, 60000)) << "the rent prompt";
  ASSERT_TRUE(g_Bar.IsIgnoringMouseEvents() || g_Bar.GetTab(2)->IsLocked());

  h.Post(45233);
  for (int i : {4, 5, 6, 8, 26}) EXPECT_EQ(99, g_TipMgr.GetLevelTip(i)) << "counter " << i;
  EXPECT_EQ(1, g_TipMgr.GetLevelTip(28));
  EXPECT_EQ(1, g_TipMgr.GetLevelTip(29));
  EXPECT_FALSE(g_Person.IsTalking()) << "the prompt stops at once";

  h.Step();
  EXPECT_FALSE(g_TipMgr.IsTutorialActive());
  EXPECT_FALSE(g_Bar.IsIgnoringMouseEvents());
  for (int t = 1; t <= 5; t++) EXPECT_FALSE(g_Bar.GetTab(t)->IsLocked()) << "tab " << t;
  EXPECT_FALSE(g_MapMgr.IsIgnoreMouseEvents());
  EXPECT_EQ(2, g_TipMgr.GetLevelTip(28));
  EXPECT_FALSE(Tutorial_SkipInstructions(g_TipMgr)) << "the lesson is over already";
  EXPECT_EQ(100, g_TipMgr.GetLevelTip(26));

  ASSERT_TRUE(h.RunUntil([&] { return Topic() == "TutSkipTutorial" && g_Person.IsTalking(); }, 5000));
  EXPECT_EQ(2, g_TipMgr.GetLevelTip(29));
  EXPECT_FALSE(g_Person.IsAlwaysAppear());
  EXPECT_TRUE(h.RunUntil([&] { return !g_pPlayState->GetZepGui()->GetControlFromID(PLAYCTRL_SKIPTUTORIAL); }, 3000));
  const DWORD dwTimer = g_dwLevelTimer;
  h.Run(2000);
  EXPECT_LT(g_dwLevelTimer, dwTimer) << "the clock runs";
}

TEST(Tutorial, SkippingOffTheTutorialLevelsDoesNothing) {
  GameParts parts;
  PlayHarness h;
  if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
  ASSERT_TRUE(StartTutorialPlay(h, parts, 4));
  h.Post(45233);
  EXPECT_EQ(0, g_TipMgr.GetLevelTip(28));
  EXPECT_EQ(0, g_TipMgr.GetLevelTip(29));
  EXPECT_FALSE(Tutorial_SkipInstructions(g_TipMgr));
}

// The lesson's step is in the tips' saved record: a game saved in the
// middle of it and loaded goes on with the next step, not from the start.
TEST(Tutorial, ALoadedGameResumesTheLessonAtItsStep) {
  GameParts parts;
  PlayHarness h;
  if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
  ASSERT_TRUE(StartTutorialPlay(h, parts, 1));
  auto follow = [&] {
    if (g_Person.IsTalking()) DoWhatTheMayorAsks(h, Topic());
  };
  ASSERT_TRUE(h.RunUntil([&] { follow(); return g_TipMgr.GetLevelTip(6) == 1; }, 60000));
  BYTE aRecord[TIPMGR_SAVE_SIZE];
  ASSERT_EQ(aRecord + TIPMGR_SAVE_SIZE, g_TipMgr.Save(aRecord, aRecord + sizeof(aRecord)));

  // A new start of the level forgets the lesson; the record brings it back.
  g_TipMgr.ReInitForLevel(1);
  EXPECT_EQ(0, g_TipMgr.GetLevelTip(4));
  ASSERT_EQ(aRecord + TIPMGR_SAVE_SIZE, g_TipMgr.Load(aRecord, aRecord + sizeof(aRecord)));
  EXPECT_TRUE(g_TipMgr.IsTutorialActive());
  g_Person.EndTalking();
  std::vector<std::string> heard;
  ASSERT_TRUE(h.RunUntil(
      [&] {
        if (g_Person.IsTalking() && (heard.empty() || heard.back() != Topic())) heard.push_back(Topic());
        return g_TipMgr.GetLevelTip(6) == 2;
      },
      30000));
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ("TutMoneyMenuGoals", heard.back());
  for (const std::string& s : heard) EXPECT_NE("TutYouOwnHouses", s);
}

// Casual play: each introduction waits for its quiet moment and is given
// only below its campaign progress and from its map on; the hints kept for
// the special maps (999 and above) never come on the casual maps.
TEST(CasualHints, EachHintKeepsItsProgressAndMapGates) {
  struct Case {
    int nProgress, nMap;
    const char* sTopic;
    bool bHeard;
  };
  const Case cases[] = {
      {12, 3, "EndlessIntro_Inspections", true},  {13, 3, "EndlessIntro_Inspections", false},
      {12, 2, "EndlessIntro_Inspections", false}, {1, 6, "EndlessIntro_Permits", false},
      {1, 6, "EndlessIntro_Donations", false},
  };
  for (const Case& c : cases) {
    GameParts parts;
    PlayHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
    ASSERT_TRUE(StartTutorialPlay(h, parts, c.nMap, 1)) << c.nMap;
    // The profile's campaign progress (written as the campaign writes it).
    g_nPlayMode = 0;
    for (int n = 2; n <= 44; n++) g_User.SetLevelStatus(n, n <= c.nProgress ? LEVEL_UNLOCKED : LEVEL_LOCKED);
    g_nPlayMode = 1;
    ASSERT_EQ(c.nProgress, g_User.GetHighestUnlockedLevel());
    bool bHeard = false;
    h.RunUntil([&] { return bHeard = g_Person.IsTalking() && Topic() == c.sTopic; }, 30000, 50);
    EXPECT_EQ(c.bHeard, bHeard) << c.sTopic << " progress " << c.nProgress << " map " << c.nMap;
    if (bHeard) {
      EXPECT_LT(10000u, g_dwLevelTime) << "not in the first ten seconds";
    }
  }
}

// The first damage is explained once the damaged house has stood 2 s in a
// quiet moment; a repair under way anywhere holds it back.
TEST(CasualHints, FirstDamageWaitsTwoQuietSecondsAndNoRepair) {
  for (bool bRepair : {false, true}) {
    GameParts parts;
    PlayHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
    ASSERT_TRUE(StartTutorialPlay(h, parts, 1, 1));
    h.Run(12000);
    ASSERT_TRUE(h.RunUntil([] { return CTipMgr::IsQuiet(6000); }, 20000));
    CMapPlot* pHouse = g_MapMgr.GetRandomPlotEx(PLOTSTATE_NORMAL, PLAYER_OWNER_ID, 1);
    ASSERT_NE(nullptr, pHouse);
    pHouse->SetState(PLOTSTATE_DAMAGED);
    if (bRepair) {
      CMapPlot* pOther = g_MapMgr.GetRandomPlotEx(PLOTSTATE_NORMAL, PLAYER_OWNER_ID, 1);
      ASSERT_NE(nullptr, pOther);
      pOther->SetState(PLOTSTATE_REPAIRING);
    }
    h.Run(1900);
    EXPECT_NE("EndlessIntro_FirstDamage", Topic()) << "not before two seconds";
    const bool bHeard = h.RunUntil([] { return Topic() == "EndlessIntro_FirstDamage"; }, 3000);
    EXPECT_EQ(!bRepair, bHeard) << (bRepair ? "with" : "without") << " a repair";
    EXPECT_EQ(bRepair ? 0 : 1, CTipMgr::GetUserTip(15));
  }
}

// Level 16's hints never decide the frame, even when one starts.
TEST(LevelHints, LevelSixteenAlwaysAnswersFalse) {
  GameParts parts;
  PlayHarness h;
  if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
  ASSERT_TRUE(StartTutorialPlay(h, parts, 16));
  g_pTipScripts = nullptr;  // the frames leave the level's hints to the test
  h.Run(3000);
  ASSERT_TRUE(h.RunUntil([] { return CTipMgr::IsQuiet(2200); }, 30000));
  const int nPrime = g_MapMgr.GetNumPrimePlots();
  EXPECT_FALSE(LevelHints_Update(g_TipMgr, 16));
  EXPECT_EQ(nPrime > 0 ? 1 : 0, CTipMgr::GetUserTip(4));
  if (nPrime > 0) {
    EXPECT_STREQ("FirstPrimeLots", g_Person.GetTopicName());
  }
}

// Level 2's upgrade lesson waits for the pointer to rest on the upgrade
// button 3 s in all (not necessarily at once); 20 s elsewhere bring the
// reminder and its arrow back.
TEST(Tutorial, LevelTwoMovesOnAfterThreeSecondsOnTheUpgradeButton) {
  GameParts parts;
  PlayHarness h;
  if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
  ASSERT_TRUE(StartTutorialPlay(h, parts, 2));
  // The lesson has reached the upgrade button, on a house of the player.
  g_TipMgr.SetLevelTip(31, 3);
  g_TipMgr.SetLevelTip(22, 7);
  g_TipMgr.SetLevelTip(20, 2);
  CMapPlot* pHouse = g_MapMgr.GetRandomPlotEx(PLOTSTATE_NORMAL, PLAYER_OWNER_ID, 1);
  ASSERT_NE(nullptr, pHouse);
  g_MapMgr.SetSelectedPlot(pHouse);
  ASSERT_TRUE(g_Bar.SetMenu(13, false));
  CZepGuiCtrl* pUpgrade = g_pPlayState->GetZepGui()->GetControlFromID(3027);
  ASSERT_NE(nullptr, pUpgrade);
  const RECT rc = pUpgrade->GetRect();
  const int x = (rc.left + rc.right) / 2, y = (rc.top + rc.bottom) / 2;

  // Off the button 20 s: the reminder and its arrow, and the count starts again.
  h.SetPointer(200, 300);
  ASSERT_TRUE(h.RunUntil([] { return Topic() == "TutUpgradeHouse_HoverOverUpgrade" && g_Person.IsTalking(); }, 25000));
  EXPECT_GE(g_dwLevelTime, 20000u);
  EXPECT_LT(g_TipMgr.GetLevelTip(33), 200);
  EXPECT_EQ(2, g_TipMgr.GetLevelTip(20));

  // 2 s on it, away, then 1 s more: the lesson moves on.
  h.SetPointer(x, y);
  h.Run(2000);
  h.SetPointer(200, 300);
  h.Run(1000);
  EXPECT_EQ(2, g_TipMgr.GetLevelTip(20));
  h.SetPointer(x, y);
  EXPECT_TRUE(h.RunUntil([] { return g_TipMgr.GetLevelTip(20) >= 3; }, 1200));
  EXPECT_GE(g_TipMgr.GetLevelTip(32), 3000);
}

// Level 3's reminders after its lesson each name a step the player has not
// taken: none is said while its step is under way (a materials delivery on
// its way, a house being built, a house listed with an offer waiting), and
// each is said once that step is no longer under way and its need stands.
TEST(Tutorial, LevelThreesRemindersWaitWhileTheirStepIsUnderWay) {
  struct Case {
    const char* sTopic;
    int nCounter;  // the level counter the reminder sets when said
    // The need the reminder answers, its wait almost over, and then its
    // step under way; false when it cannot be made.
    bool (*pUnderWay)(PlayHarness&);
    bool (*pStillUnderWay)();
    // The step no longer under way, its need still there.
    bool (*pOver)(PlayHarness&);
  };
  const Case cases[] = {
      {"TutMaterialsReminder", 42,
       [](PlayHarness& h) {
         // Building on an own lot with few materials, an order on its way.
         if (!h.RunUntil([] { return g_TipMgr.GetLevelTip(85) > 3500; }, 10000)) return false;
         if (!ClickOwnEmptyLot(h) || !ClickControl(h, 3045)) return false;
         h.Step();
         g_Player.SubMaterials(g_Player.GetMaterials() - 40);
         return g_Bar.GetCurMenuType() == 10 && g_Player.StartGetMaterials(0) == 1;
       },
       [] { return g_Player.IsGettingMaterials(); },
       [](PlayHarness& h) {
         if (!h.RunUntil([] { return !g_Player.IsGettingMaterials(); }, 20000)) return false;
         g_Player.SubMaterials(g_Player.GetMaterials() - 40);
         return g_Bar.GetCurMenuType() == 10;
       }},
      {"TutConstructReminder", 45,
       [](PlayHarness& h) {
         // Plenty of materials, no house built yet, one being built.
         g_Player.AddMaterials(1000);
         if (!h.RunUntil([] { return g_TipMgr.GetLevelTip(87) > 8000; }, 20000)) return false;
         CMapPlot* p = OwnEmptyLot();
         return p && p->StartConstructJob(1) != 0;
       },
       [] { return g_MapMgr.GetNumJobs(JOBTYPE_CONSTRUCT) == 1; },
       [](PlayHarness& h) {
         return h.RunUntil([] { return g_MapMgr.GetNumJobs(JOBTYPE_CONSTRUCT) == 0; }, 120000) &&
                g_LevelStats.GetNumConstructs() <= 1;
       }},
      {"TutSellReminder", 44,
       [](PlayHarness&) {
         // Houses built, none sold; one listed and an offer for it waiting.
         g_LevelStats.IncConstructs();
         g_LevelStats.IncConstructs();
         CMapPlot* p = g_MapMgr.GetRandomPlotEx(PLOTSTATE_NORMAL, PLAYER_OWNER_ID, 1);
         return p && p->DoSell() && g_EventMgr.ForceOfferEvent() && p->GetState() == PLOTSTATE_OFFER;
       },
       [] { return g_MapMgr.GetNumPlotsEx(PLOTSTATE_OFFER, PLAYER_OWNER_ID, 1) == 1; },
       [](PlayHarness&) {
         CMapPlot* p = g_MapMgr.GetRandomPlotEx(PLOTSTATE_OFFER, PLAYER_OWNER_ID, 1);
         return p && p->DoRejectOffer() && p->DoUnlist();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sTopic);
    GameParts parts;
    PlayHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
    ASSERT_TRUE(StartTutorialPlay(h, parts, 3));
    // The lesson skipped and its last words said: the reminders' time.
    h.Post(PLAYCMD_SKIPINSTRUCTIONS);
    ASSERT_TRUE(h.RunUntil([] { return g_TipMgr.GetLevelTip(29) == 2; }, 30000));
    ASSERT_TRUE(h.RunUntil([] { return !g_Person.IsTalking(); }, 20000));
    auto Said = [&c] { return Topic() == c.sTopic && g_Person.IsTalking(); };

    ASSERT_TRUE(c.pUnderWay(h));
    // As long as the step is under way (a delivery takes 4 s, a house 7 s
    // and its truck's drive; an offer waits), up to 15 s.
    const DWORD dwFrom = g_dwLevelTime;
    EXPECT_FALSE(h.RunUntil([&] { return Said() || !c.pStillUnderWay(); }, 15000) && Said())
        << "said while its step is under way";
    EXPECT_GE(g_dwLevelTime - dwFrom, 3500u) << "under way long enough to tell";
    EXPECT_EQ(0, g_TipMgr.GetLevelTip(c.nCounter));

    ASSERT_TRUE(c.pOver(h));
    EXPECT_TRUE(h.RunUntil(Said, 20000)) << "not said once the step is over";
    EXPECT_EQ(1, g_TipMgr.GetLevelTip(c.nCounter));
  }
}

}  // namespace
