// The play state's commands and keys on the headless harness with the real
// content pack: the level flow, the answers of the boxes over play, the
// bar's deferred menu, the score commands, Esc and the developer keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/CommandIds.h"
#include "game/app/FrameLinks.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameUtils.h"
#include "game/app/User.h"
#include "game/play/PlayState.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/Player.h"
#include "platform/WinTime.h"
#include "tests/support/FrameLinksStub.h"
#include "tests/support/PlayHarness.h"

namespace {

using gwtest::PlayHarness;

#define NEED_PACK(h) \
  if (!(h).Ready()) GTEST_SKIP() << "the content pack is not built"

// The boxes as the play screen sees them: each box asked for is noted, and
// the last box closes with the button the test chose.
class FakeBoxes : public gwtest::FrameLinksStub {
 public:
  void DoZifBox(int nBoxID, const char*, const char* sBody, int, int) override {
    boxes.push_back({nBoxID, sBody ? sBody : ""});
  }
  int GetBoxButtonPressed() override { return nButton; }
  void DoZifMessage(const char* sKey, bool, int nBoxID) override { boxes.push_back({nBoxID, sKey}); }
  std::vector<std::pair<int, std::string>> boxes;
  int nButton = 42037;
};

class PlayCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
    g_pFrameLinks = &boxes;
    g_bDevMode = false;
  }
  void TearDown() override {
    g_pFrameLinks = nullptr;
    g_bDevMode = false;
  }
  // Up to play on a campaign level: set-up, the intro sign's button, 2.
  void StartPlaying(int nLevel) {
    if (!h.Play()) {
      ASSERT_TRUE(h.StartLevel(nLevel));
    }
    h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
    ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 2000));
  }
  BOOL Send(int nID, LPARAM lParam = 0) { return h.Play()->OnCommand(0, nID, lParam); }
  BOOL Key(UINT nCode) { return h.Play()->OnKeyDown(nCode, 0); }
  bool WasHandled(int nID, int nParam) const {
    for (const auto& c : h.handled)
      if (c.first == nID && c.second == nParam) return true;
    return false;
  }

  PlayHarness h;
  FakeBoxes boxes;
};

TEST_F(PlayCommands, ThePassSignsContinueLeadsToTheNextLevelOrTheGlobe) {
  StartPlaying(5);
  // Continue on an ordinary level: the next level, unlocked, entered at 12.
  ASSERT_TRUE(Send(43142));
  EXPECT_EQ(6, g_nLevel);
  EXPECT_EQ(LEVEL_UNLOCKED, g_User.GetLevelStatus(6));
  EXPECT_EQ(PLAYSUB_TRANSITION, h.SubState());

  // Continue towards the globe: the level moves on, an image is taken and
  // 12 follows by command; the transition then asks for the globe.
  h.handled.clear();
  const size_t nImages = h.body.images.size();
  g_bDoGlobeScreen = false;
  ASSERT_TRUE(Send(45238));
  EXPECT_EQ(7, g_nLevel);
  EXPECT_TRUE(g_bDoGlobeScreen);
  EXPECT_EQ(nImages + 1, h.body.images.size()) << "an image whatever is going on";
  h.Drain();
  EXPECT_TRUE(WasHandled(PLAYCMD_SETSUBSTATE, PLAYSUB_TRANSITION));
  h.Step();
  EXPECT_TRUE(WasHandled(GAMECMD_SETSTATE, 46)) << "the transition leaves for the globe";

  // The Globe button leaves at once.
  h.handled.clear();
  ASSERT_TRUE(Send(45244));
  EXPECT_EQ(8, g_nLevel);
  EXPECT_EQ(LEVEL_UNLOCKED, g_User.GetLevelStatus(8));
  h.Drain();
  EXPECT_TRUE(WasHandled(GAMECMD_SETSTATE, 46));
  EXPECT_NE(std::string::npos, h.Log().find("GLOBE")) << "the globe is not built: its refusal is logged";
  g_bDoGlobeScreen = false;
}

TEST_F(PlayCommands, NextCityJumpsFromTheLastLevelOfACityAndNeverFromTheLastCity) {
  struct Case {
    int nLevel, nAfter;
  };
  // Level 30 is city 7's last level; 31..35 are city 8; 34 and on never jump.
  ASSERT_TRUE(h.StartLevel(30));
  for (const Case& c : {Case{30, 31}, Case{31, 31}, Case{33, 33}, Case{34, 34}}) {
    g_nLevel = c.nLevel;
    h.Post(PLAYCMD_SETSUBSTATE, PLAYSUB_RESET);
    ASSERT_EQ(c.nLevel, g_LevelMgr.GetLevel());
    h.handled.clear();
    ASSERT_TRUE(Send(45242)) << "handled even when nothing happens";
    EXPECT_EQ(c.nAfter, g_nLevel) << "from level " << c.nLevel;
    h.Drain();
    EXPECT_EQ(c.nAfter != c.nLevel, WasHandled(PLAYCMD_SETSUBSTATE, PLAYSUB_RESET)) << c.nLevel;
    if (c.nAfter != c.nLevel) {
      EXPECT_EQ(c.nAfter, g_LevelMgr.GetLevel()) << "the new level is set up";
    }
  }
  g_nLevel = 4;
  h.Post(PLAYCMD_SETSUBSTATE, PLAYSUB_RESET);
  Send(45243);
  EXPECT_EQ(3, g_nLevel) << "the previous city's last level";
}


TEST_F(PlayCommands, ScoreMailMoneyAndTheDeferredMenu) {
  StartPlaying(5);
  g_nScore = 0;
  Send(40010, 700);
  EXPECT_EQ(700, g_nScore);
  Send(44210, 200);
  EXPECT_EQ(500, g_nScore);
  Send(44210, 500);
  EXPECT_EQ(0, g_nScore) << "an amount equal to the score leaves 0";
  Send(40010, 100);
  Send(44210, 5000);
  EXPECT_EQ(0, g_nScore);

  // Money from the mail screen counts as earnings; nothing is taken away.
  const int nMoney = g_Player.GetMoney();
  Send(45248, 2500);
  EXPECT_EQ(nMoney + 2500, g_Player.GetMoney());
  Send(45248, -100);
  EXPECT_EQ(nMoney + 2500, g_Player.GetMoney());

  // A deferred menu opens when its command arrives.
  h.bar.menus.clear();
  h.Post(45223, 18);
  ASSERT_EQ(1u, h.bar.menus.size());
  EXPECT_EQ(18, h.bar.menus[0].first);
  EXPECT_FALSE(h.bar.menus[0].second) << "opened at once when the command arrives";
}

TEST_F(PlayCommands, EndGameAnsweredYesFailsHalfASecondLaterAndHoldsClicks) {
  StartPlaying(5);
  // The in-game menu's End Game button asks first.
  ASSERT_TRUE(Send(42053, 42048));
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_EQ(42058, boxes.boxes.back().first);
  EXPECT_EQ("MSG_ENDCONFIRMATION", boxes.boxes.back().second);

  // No keeps playing.
  boxes.nButton = 42037;
  EXPECT_TRUE(Send(GAMECMD_BOXANSWER, 42058));
  h.Run(1000);
  EXPECT_EQ(PLAYSUB_PLAY, h.SubState());

  boxes.nButton = 42036;
  const DWORD dwTick = GetTickCount();
  EXPECT_TRUE(Send(GAMECMD_BOXANSWER, 42058));
  EXPECT_GE(g_dwIgnoreClickTime, dwTick + 750);
  EXPECT_LE(g_dwIgnoreClickTime, dwTick + 760);
  h.Run(450);
  EXPECT_EQ(PLAYSUB_PLAY, h.SubState());
  h.Run(100);
  EXPECT_EQ(PLAYSUB_LEVEL_FAIL, h.SubState());
  g_dwIgnoreClickTime = 0;

  // While the play screen is leaving, Yes does nothing.
  h.Play()->SetSubState(PLAYSUB_EXITING);
  boxes.nButton = 42036;
  EXPECT_TRUE(Send(GAMECMD_BOXANSWER, 42058));
  EXPECT_FALSE(h.Play()->ExistSubStateDelay());
}

TEST_F(PlayCommands, SkippingTheTutorialRestartsAtLevelFourAndTheGameManagerHearsTheAnswer) {
  StartPlaying(2);
  ASSERT_TRUE(Send(PLAYCMD_SKIPTUTORIAL));
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_EQ(45252, boxes.boxes.back().first);

  boxes.nButton = 42037;
  EXPECT_FALSE(Send(GAMECMD_BOXANSWER, 45252)) << "the answer goes on to the game manager";
  EXPECT_EQ(2, g_nLevel);

  boxes.nButton = 42036;
  h.handled.clear();
  EXPECT_FALSE(Send(GAMECMD_BOXANSWER, 45252));
  EXPECT_EQ(4, g_nLevel);
  h.Drain();
  EXPECT_TRUE(WasHandled(PLAYCMD_SETSUBSTATE, PLAYSUB_RESET));
  EXPECT_EQ(4, g_LevelMgr.GetLevel()) << "level 4 is set up";
  EXPECT_EQ(PLAYSUB_INTRO_LEVEL, h.SubState());
}

TEST_F(PlayCommands, CheatsAndCommandsOutsideTheTable) {
  // The cheat words' pass acts only in play.
  ASSERT_TRUE(h.StartLevel(5));
  ASSERT_EQ(PLAYSUB_INTRO_LEVEL, h.SubState());
  EXPECT_TRUE(Send(44204));
  EXPECT_EQ(PLAYSUB_INTRO_LEVEL, h.SubState()) << "no pass outside play";
  StartPlaying(5);

  EXPECT_FALSE(Send(GAMECMD_BOXANSWER, 42046)) << "the quit question belongs to the game manager";
  EXPECT_FALSE(Send(GAMECMD_BOXANSWER, 12345));
  EXPECT_FALSE(Send(39999));
  EXPECT_FALSE(Send(19501)) << "a sign button with no sign to take it";
  h.signs.takes = {19501};
  EXPECT_TRUE(Send(19501));
  // Commands of the table whose condition fails still count as handled.
  EXPECT_TRUE(Send(45247)) << "mail with no plot selected";
  EXPECT_TRUE(Send(40020));

  EXPECT_TRUE(Send(44204));
  EXPECT_EQ(PLAYSUB_LEVEL_PASS, h.SubState());
  EXPECT_TRUE(Send(44205)) << "the cheat fail acts in any sub-state";
  EXPECT_EQ(PLAYSUB_LEVEL_FAIL, h.SubState());
}

TEST_F(PlayCommands, KeysEscSpaceAndTheDeveloperKeys) {
  StartPlaying(5);
  for (bool bDev : {false, true}) {
    g_bDevMode = bDev;
    h.handled.clear();
    EXPECT_TRUE(Key(27));
    h.Drain();
    EXPECT_TRUE(WasHandled(PLAYCMD_MENU, 0)) << "Esc, developer mode " << bDev;
  }
  g_bDevMode = false;
  h.handled.clear();
  EXPECT_TRUE(Key(19));
  h.Drain();
  EXPECT_TRUE(WasHandled(PLAYCMD_MENU, 0));
  g_bDevMode = true;
  h.handled.clear();
  EXPECT_FALSE(Key(19)) << "the game manager's pause takes it";
  h.Drain();
  EXPECT_FALSE(WasHandled(PLAYCMD_MENU, 0));
  // The menu is not built into this program: the push is refused and logged.
  EXPECT_EQ(PLAYSUB_PLAY, h.SubState());
  g_bDevMode = false;

  // Space cuts the mayor short before the foreman.
  h.mayor.bTalking = h.worker.bTalking = true;
  EXPECT_TRUE(Key(32));
  EXPECT_EQ(1, h.mayor.nTalkClicks);
  EXPECT_EQ(0, h.worker.nTalkClicks);
  h.mayor.bTalking = false;
  EXPECT_TRUE(Key(32));
  EXPECT_EQ(1, h.worker.nTalkClicks);
  h.mayor.bTalking = h.worker.bTalking = false;

  // The developer keys act only in developer mode.
  const int nMoney = g_Player.GetMoney();
  EXPECT_TRUE(Key(114));
  EXPECT_EQ(nMoney, g_Player.GetMoney());
  EXPECT_TRUE(Key(30));
  EXPECT_EQ(PLAYSUB_PLAY, h.SubState());
  h.Post(42039);  // the developer's word switches the keys on
  ASSERT_TRUE(g_bDevMode);
  EXPECT_TRUE(Key(114));
  EXPECT_EQ(nMoney + 500000, g_Player.GetMoney());
  const int nWorkers = g_Player.GetTotalWorkers();
  EXPECT_TRUE(Key(115));
  EXPECT_EQ(nWorkers + 1, g_Player.GetTotalWorkers());
  EXPECT_TRUE(Key(29));
  EXPECT_EQ(6, g_nLevel) << "next level";
  EXPECT_EQ(6, g_LevelMgr.GetLevel());
}



}  // namespace

#undef NEED_PACK
