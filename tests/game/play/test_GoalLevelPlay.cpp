// Campaign level 1 won by playing it on the headless harness with the real
// goal manager: map clicks pick the player's empty lots, each lot's
// construction is ordered as the construct button orders it, the trucks
// drive out and the jobs run, the goal ticks off, the level passes and the
// profile records it.
#include <gtest/gtest.h>

#include <string>

#include "game/app/GameGlobals.h"
#include "game/app/User.h"
#include "game/play/PlayGoals.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/sim/GameStats.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalLinks.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/HouseJob.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "tests/support/PlayHarness.h"

namespace {

using gwtest::PlayHarness;

// The player's first empty lot that stands idle, or null.
CMapPlot* FreeLot() {
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->GetHouseModel() == 0 && p->GetOwner() == PLAYER_OWNER_ID && p->GetState() == 0) return p;
  }
  return nullptr;
}

TEST(GoalLevelPlay, CampaignLevelOneIsWonByBuildingItsHouses) {
  GoalLogics_Install();
  PlayHarness h;
  if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
  // The goal manager plays as the play screen's goal part, as in the game
  // (in place of the harness's goal recorder).
  g_PlayParts.pGoals = nullptr;
  g_pGoalLinks = nullptr;
  PlayGoals_Install();

  ASSERT_TRUE(h.StartLevel(1));
  ASSERT_EQ(1, g_GoalMgr.GetNumGoals());
  EXPECT_EQ(GOAL_CONSTRUCT, g_GoalMgr.GetGoalAtIndex(0)->GetType());
  char sLine[256];
  ASSERT_TRUE(g_GoalMgr.FillBarGoalText(sLine));
  EXPECT_EQ(std::string(" # Build 2 houses"), sLine);
  h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 2000));
  // Level 1's tutorial holds the map and hands its lots to the player step
  // by step (or all at once when the player skips it); the tutorial is not
  // built yet, so the test lets go of the map as skipping it would.
  EXPECT_TRUE(g_MapMgr.IsIgnoreMouseEvents());
  g_MapMgr.ClearIgnoreMouseEvents();
  g_MapMgr.ClearNoSelectOnAllPlots();

  int nBuilt = 0;
  while (!g_GoalMgr.AreAllGoalsMet() && nBuilt < 4) {
    CMapPlot* pLot = FreeLot();
    ASSERT_NE(nullptr, pLot) << "after " << nBuilt << " houses";
    h.Click(pLot->GetMapX(), pLot->GetMapY());
    ASSERT_EQ(pLot, g_MapMgr.GetSelectedPlot());
    // The construct menu's button for the first house the player can build.
    int nModel = 1;
    while (nModel <= 6 && !pLot->CanStartConstructJob(nModel)) nModel++;
    ASSERT_LE(nModel, 6);
    ASSERT_EQ(1, pLot->StartConstructJob(nModel));
    ASSERT_TRUE(h.RunUntil([&] { return pLot->GetJobType() == JOBTYPE_NONE; }, 120000, 100)) << "house " << nBuilt;
    EXPECT_EQ(nModel, pLot->GetHouseModel());
    nBuilt++;
    h.Step();
  }
  EXPECT_EQ(2, nBuilt);
  EXPECT_EQ(2, g_LevelStats.GetNumConstructs());
  EXPECT_TRUE(g_GoalMgr.GetGoalAtIndex(0)->IsMet());

  // All goals met: the pre-pass, then the pass (sub-state 7) records the
  // level in the player's profile.
  ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_LEVEL_PASS; }, 10000));
  EXPECT_GE(g_User.GetLevelStatus(1), LEVEL_PASSED);
  EXPECT_LT(g_dwLevelTime, g_LevelMgr.GetLevelTimer());
  g_pGoalLinks = nullptr;
  g_PlayParts.pGoals = nullptr;
}

// No level is won by the town it starts with: on every campaign level
// (bonus levels too) and every casual map, played from its real layout with
// the real goal manager on the game's own clock, no goal is met before the
// starting houses have paid their rent twice (houses the player starts
// with, the rent they bring and the money it makes count for nothing
// before the player has played).
TEST(GoalLevelPlay, NoGoalIsMetByTheStartingTown) {
  GoalLogics_Install();
  PlayHarness h;
  if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
  g_PlayParts.pGoals = nullptr;
  g_pGoalLinks = nullptr;
  PlayGoals_Install();
  struct Run {
    int nMode, nLast;
  } runs[] = {{LEVEL_MODE_CAREER, LEVEL_LAST_CAREER}, {LEVEL_MODE_ENDLESS, LEVEL_LAST_ENDLESS}};
  for (const Run& r : runs)
    for (int nLevel = 1; nLevel <= r.nLast; nLevel++) {
      SCOPED_TRACE((r.nMode ? "casual map " : "campaign level ") + std::to_string(nLevel));
      ASSERT_TRUE(h.StartLevel(nLevel, r.nMode));
      ASSERT_EQ(nLevel, g_nLevel);
      ASSERT_EQ(nLevel, g_LevelMgr.GetLevel());
      ASSERT_EQ(r.nMode, g_LevelMgr.GetMode());
      h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
      ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 3000));
      ASSERT_GT(g_GoalMgr.GetNumGoals(), 0);
      const int nStartRent = g_MapMgr.GetCollectableRentForPlayer(&g_Player);
      auto IsMet = [](int i) {
        CGoalBase* pGoal = g_GoalMgr.GetGoalAtIndex(i);
        return pGoal->IsMet() || pGoal->CheckIfMet();
      };
      bool bMet = false;
      const bool bPaidTwice = h.RunUntil(
          [&] {
            for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) bMet = bMet || IsMet(i);
            return bMet || g_LevelStats.GetNumRentCollections() >= 2;
          },
          60000, 100);
      for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) {
        if (!IsMet(i)) continue;
        char sLabel[GOAL_LABEL_SIZE] = "";
        g_GoalMgr.GetGoalAtIndex(i)->FormatLabelString(sLabel);
        ADD_FAILURE() << "goal " << i + 1 << " (\"" << sLabel << "\") is met after " << g_dwLevelTime
                      << " ms with no play; starting rent " << nStartRent << ", rent waiting "
                      << g_MapMgr.GetCollectableRentForPlayer(&g_Player) << ", money " << g_Player.GetMoney();
      }
      if (bMet) continue;
      EXPECT_TRUE(bPaidTwice) << "the starting houses did not pay their rent twice";
    }
  g_pGoalLinks = nullptr;
  g_PlayParts.pGoals = nullptr;
}

}  // namespace
