// The mayor, the foreman, their talk and the tips as the play screen's own
// parts on the headless harness: the level's talk files load with the
// level, the hints stay silent until normal play, the mayor's greeting then
// starts as the tips give it, a click on his bubble cuts it short, and the
// tips find the play screen's buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Sprite.h"
#include "game/app/CommandIds.h"
#include "game/app/GameGlobals.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/hints/Person.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/TalkMgr.h"
#include "game/hints/TipLinks.h"
#include "game/hints/TipMgr.h"
#include "game/play/Bar.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/PlayGoals.h"
#include "game/play/PlayHints.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalLinks.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/LevelMgr.h"
#include "tests/support/PlayHarness.h"

namespace {

using gwtest::PlayHarness;

// The game's person, arrow and bar logics join the harness's engine; the
// hints and the bar leave the play screen when the test is over (the
// harness has ended play).
struct HintLogics {
  HintLogics() {
    PersonLogics_Register();
    TipArrowLogic_Register();
    Bar_InstallLogics();
  }
  ~HintLogics() {
    PlayHints_Uninstall();
    Bar_UnregisterPlayPart();
    TipArrowLogic_Unregister();
    PersonLogics_Unregister();
  }
};

// The game's people, talk and tips in place of the harness's recorders.
void UseTheGamesHints() {
  g_PlayParts.pMayor = g_PlayParts.pWorker = nullptr;
  g_PlayParts.pTips = nullptr;
  PlayHints_Install();
}

TEST(PlayHints, TheMayorGreetsThePlayerOnlyOnceNormalPlayBegins) {
  HintLogics logics;
  PlayHarness h;
  if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
  UseTheGamesHints();

  ASSERT_TRUE(h.StartLevel(1));
  ASSERT_EQ(PLAYSUB_INTRO_LEVEL, h.SubState());
  EXPECT_EQ(g_LevelMgr.GetPersonID(), g_Person.GetID());
  EXPECT_EQ(PERSON_WORKER, g_Worker.GetID());
  EXPECT_TRUE(g_Person.IsAlwaysAppear()) << "the mayor of a tutorial level stays";
  ASSERT_NE(nullptr, g_TalkMgr.FindTopic("Intro2")) << "the level's talk files are loaded";
  EXPECT_TRUE(g_TipMgr.IsTutorialActive());
  EXPECT_EQ(1, g_TipMgr.GetLevel());

  // The intro sign is up: no hint, however quiet the mayor is.
  h.Run(6000);
  EXPECT_GT(g_Person.GetSilentTime(), 5000u);
  EXPECT_EQ(0, g_Person.GetNumTalksStarted());
  EXPECT_EQ(0, g_TipMgr.GetLevelTip(2));

  // The sign's button starts the level: the greeting comes in normal play.
  h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 2000));
  ASSERT_TRUE(h.RunUntil([&] { return g_Person.IsTalking(); }, 1000));
  EXPECT_STREQ("Intro2", g_Person.GetTopicName());
  EXPECT_EQ(1, g_TipMgr.GetLevelTip(2));
  EXPECT_FALSE(g_Worker.IsTalking());

  // The tips see the play screen's skip-tutorial button and point at it.
  RECT rc = {0, 0, 0, 0};
  ASSERT_TRUE(TipLinks()->GetControlRect(PLAYCTRL_SKIPTUTORIAL, rc));
  EXPECT_LT(rc.left, 94);
  EXPECT_GT(rc.right, 94);
  EXPECT_FALSE(TipLinks()->GetControlRect(12345, rc));
  EXPECT_TRUE(CTipMgr::AddTipArrowToButton(PLAYCTRL_SKIPTUTORIAL, 8, false, 0));

  // The bubble opens; after two seconds a click on it ends the line.
  CSprite* pBubble = nullptr;
  ASSERT_TRUE(h.RunUntil(
      [&] {
        return (pBubble = Utils_GetSpriteWithIDAndLogicState(PLAYSPRITE_MAYOR_BUBBLE, PLAYLOGIC_SHOWN)) != nullptr;
      },
      3000));
  ASSERT_TRUE(h.RunUntil([&] { return g_Person.GetTalkCurTime() > 2000; }, 3000));
  const DWORD dwStop = g_Person.GetTalkStopTime();
  ASSERT_GT(dwStop, g_dwGameTime + 1000) << "a greeting longer than the test's click";
  h.Click(pBubble->GetX(), pBubble->GetY());
  EXPECT_LE(g_Person.GetTalkStopTime(), g_dwGameTime + 250);
  ASSERT_TRUE(h.RunUntil([&] { return !g_Person.IsTalking(); }, 1500));
  EXPECT_LT(g_dwGameTime, dwStop);

  // Leaving play: the tips hear that no play screen is left.
  g_StateMgr.Term();
  EXPECT_EQ(0, TipLinks()->GetPlaySubState());
}

// Past the tutorial, more than half the time gone and no goal met yet: the
// reminder of the goals points at the real bar's money tab.
TEST(PlayHints, TheGoalReminderPointsAtTheBarsMoneyTab) {
  GoalLogics_Install();
  HintLogics logics;
  PlayHarness h;
  if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
  UseTheGamesHints();
  g_PlayParts.pBar = nullptr;
  Bar_RegisterPlayPart();
  g_PlayParts.pGoals = nullptr;
  g_pGoalLinks = nullptr;
  PlayGoals_Install();

  ASSERT_TRUE(h.StartLevel(4));
  h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 2000));
  ASSERT_TRUE(g_Bar.IsInitialised());
  CBarTab* pMoney = g_Bar.GetTab(1);
  ASSERT_NE(nullptr, pMoney);
  ASSERT_NE(1, g_Bar.GetCurrentTabType());
  g_dwLevelTimer = g_LevelMgr.GetLevelTimer() * 2 / 5;
  ASSERT_GT(g_dwLevelTimer, 120000u) << "no deadline hint first";
  ASSERT_GT(g_GoalMgr.GetNumGoalsRemaining(), 1);

  ASSERT_TRUE(h.RunUntil([&] { return std::string(g_Person.GetTopicName()) == "GoalReminder"; }, 30000));
  EXPECT_TRUE(g_Person.IsTalking());
  h.Run(1000);
  CSprite* pArrow = Utils_GetSpriteWithIDAndLogicState(TIPARROW_SPRITE_ID, TIPARROW_SHOWN);
  ASSERT_NE(nullptr, pArrow) << "the arrow has faded in";
  EXPECT_NEAR(pMoney->GetHeaderX(), pArrow->GetX(), 2);
  // Pointing down, its picture above the tab's words and its tip in the tab.
  EXPECT_LT(pArrow->GetY(), pMoney->GetHeaderY() - 8) << "pointing down at the tab";
  EXPECT_GT(pArrow->GetY(), pMoney->GetHeaderY() - 40) << "ends in the tab, not over the map above it";
  g_pGoalLinks = nullptr;
}

}  // namespace
