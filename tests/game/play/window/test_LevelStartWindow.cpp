// A level chosen on the globe with the player's mouse, on the real game's
// window, starts with its goals still to win: the houses the player starts
// with pay their rent twice, no goal is met and the level is not passed.
#include <gtest/gtest.h>

#include <string>

#include "game/sim/GameStats.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/LevelMgr.h"
#include "game/screens/GlobeCity.h"
#include "game/screens/GlobeMgr.h"
#include "tests/game/play/window/LateGameWindow.h"

namespace {

using namespace latetest;

class LevelStartWindowTest : public LateGameWindowTest {};

// Level 31 once started with the Palace it asks for and more rent than it
// asked for a collection.
TEST_F(LevelStartWindowTest, NoGoalIsMetBeforeThePlayerPlays) {
  const int nLevel = 31;
  // The levels before it passed and the gifts of the cities behind.
  std::string sStatus = "0" + std::string(nLevel - 1, '2') + "1";
  sStatus.resize(46, '0');
  PrepareProfile(sStatus, {"AllCityGifts=0111111100"});
  StartToTitle();
  ChooseInModeBox(287, 512);
  ASSERT_TRUE(FramesUntil(GAMESTATE_GLOBE));
  Frames(2500);
  CGlobeHood* pHood = g_GlobeMgr.GetHoodFromLevel(nLevel);
  ASSERT_NE(nullptr, pHood);
  PlayFrom(pHood->GetDrawX(), pHood->GetDrawY());
  if (HasFatalFailure()) return;
  ASSERT_EQ(nLevel, g_LevelMgr.GetLevel());
  ASSERT_EQ(LEVEL_MODE_CAREER, g_LevelMgr.GetMode());
  ASSERT_GT(g_GoalMgr.GetNumGoals(), 0);

  // The pointer rests on the bar, away from the town; the game's clock runs
  // in frames of 100 ms until the second collection of rent.
  gwtest::InjectMouseMove(gwtest::GameWindow(), 1000, 740, 0, 0);
  m_dwStep = 100;
  auto MetGoal = [] {
    for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) {
      CGoalBase* pGoal = g_GoalMgr.GetGoalAtIndex(i);
      if (pGoal->IsMet() || pGoal->CheckIfMet()) return i;
    }
    return -1;
  };
  int nMet = -1;
  const bool bPaidTwice = FramesUntilTrue(
      [&] {
        nMet = MetGoal();
        return nMet >= 0 || g_LevelStats.GetNumRentCollections() >= 2;
      },
      600);
  Capture(("level_start_" + std::to_string(nLevel)).c_str());
  if (nMet >= 0) {
    char sLabel[GOAL_LABEL_SIZE] = "";
    g_GoalMgr.GetGoalAtIndex(nMet)->FormatLabelString(sLabel);
    FAIL() << "goal " << nMet + 1 << " (\"" << sLabel << "\") is met with no play";
  }
  EXPECT_TRUE(bPaidTwice) << "the starting houses did not pay their rent twice";
  EXPECT_FALSE(g_GoalMgr.AreAllGoalsMet());
  EXPECT_EQ(PLAYSUB_PLAY, g_pPlayState->GetSubState()) << "the level is not passed";
}

}  // namespace
