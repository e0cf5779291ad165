// The play state on the headless harness with the real content pack: a
// level's set-up and its road through the sub-states, the clocks and the
// countdown, pass and fail, the frame's order, clicks, and the memory image.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/SaveGame.h"
#include "game/app/StateMgr.h"
#include "game/app/SpriteUtils.h"
#include "game/app/User.h"
#include "game/play/PlayEventPart.h"
#include "game/play/PlayState.h"
#include "game/sim/EventMgr.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapLinks.h"
#include "game/sim/MapMgr.h"
#include "game/sim/PlotLinks.h"
#include "game/sim/TownLinks.h"
#include "game/sim/Player.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/Trov.h"
#include "engine/rezmgr/RezMgr.h"
#include "platform/WinTime.h"
#include "tests/support/PlayHarness.h"

namespace {

using gwtest::PlayHarness;

#define NEED_PACK(h) \
  if (!(h).Ready()) GTEST_SKIP() << "the content pack is not built"

// The sub-states the state entered, in order, read from the commands that
// moved it (42021 and 43034) after the level started at 1 -> 9.
std::vector<int> SubStateCommands(const PlayHarness& h) {
  std::vector<int> out;
  for (const auto& c : h.handled)
    if (c.first == PLAYCMD_SETSUBSTATE || c.first == PLAYCMD_SIGNSUBSTATE) out.push_back(c.second);
  return out;
}

// Campaign level up to play: set-up, the intro sign's button, 10 -> 11 -> 2.
void StartPlaying(PlayHarness& h, int nLevel, int nMode = 0) {
  ASSERT_TRUE(h.StartLevel(nLevel, nMode));
  if (nMode == 0) h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 2000));
}

TEST(PlayState, CampaignLevelOneIsSetUpAndIntroducedThenPlayed) {
  PlayHarness h;
  NEED_PACK(h);
  ASSERT_TRUE(h.StartLevel(1));
  EXPECT_EQ(PLAYSUB_INTRO_LEVEL, h.SubState());
  EXPECT_NE(std::string::npos, h.Log().find("CPlayState::SetSub_Reset() - ENTER (Level = 1\n"));

  // The level's record set the town, the player and the clocks up.
  EXPECT_EQ(1, g_LevelMgr.GetLevel());
  EXPECT_GT(g_MapMgr.GetNumPlots(), 0);
  EXPECT_EQ(g_LevelMgr.GetPlayerStartMoney(), g_Player.GetMoney());
  EXPECT_EQ(g_LevelMgr.GetLevelTimer(), g_dwLevelTimer);
  EXPECT_EQ(0u, g_dwLevelTime);
  EXPECT_EQ(LEVEL_UNLOCKED, g_User.GetLevelStatus(1));
  ASSERT_EQ(4u, h.goals.added.size());
  EXPECT_EQ(1, h.mayor.nID == g_LevelMgr.GetPersonID() ? 1 : 0);
  EXPECT_TRUE(h.mayor.bAlwaysAppear) << "level 1 is a tutorial level";
  EXPECT_EQ(10, h.worker.nID);
  ASSERT_EQ(1u, h.signs.signs.size());
  EXPECT_EQ(1, h.signs.signs[0].first) << "the intro sign";
  ASSERT_FALSE(h.bar.menus.empty());
  EXPECT_EQ(0, h.bar.menus.back().first) << "a tutorial level opens no menu";
  // The image on entering the introduction, whatever is going on.
  ASSERT_FALSE(h.body.images.empty());
  EXPECT_EQ(PLAYSUB_INTRO_LEVEL, h.body.images[0].first);

  // The sign waits for its button; nothing moves meanwhile.
  h.Run(3000);
  EXPECT_EQ(PLAYSUB_INTRO_LEVEL, h.SubState());
  h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  EXPECT_EQ(PLAYSUB_INTRO_GAMEPLAY, h.SubState());
  EXPECT_TRUE(g_MapMgr.IsIgnoreMouseEvents()) << "the tutorial holds the map";
  h.Run(475);
  EXPECT_EQ(PLAYSUB_INTRO_GAMEPLAY, h.SubState()) << "11 follows after 500 ms";
  h.Run(50);
  EXPECT_EQ(PLAYSUB_PLAY, h.SubState()) << "11 goes on to 2 at once";
  EXPECT_EQ((std::vector<int>{10, 11}), SubStateCommands(h));
}

TEST(PlayState, GoalsMetPassTheLevelThroughThePrePass) {
  PlayHarness h;
  NEED_PACK(h);
  StartPlaying(h, 1);
  h.Run(1000);
  const DWORD dwPlayed = g_dwLevelTime;
  EXPECT_GT(dwPlayed, 900u);

  h.goals.bAllMet = true;
  h.Step();
  EXPECT_TRUE(g_bLevelDone);
  EXPECT_TRUE(h.bar.bInputOff);
  EXPECT_EQ(std::make_pair(1, true), h.bar.menus.back());
  EXPECT_EQ(PLAYSUB_PLAY, h.SubState());
  h.Run(75);
  EXPECT_EQ(PLAYSUB_PLAY, h.SubState()) << "the pre-pass follows 100 ms later";
  h.Run(25);
  EXPECT_EQ(PLAYSUB_LEVEL_PREPASS, h.SubState());
  EXPECT_EQ(dwPlayed + 25, g_dwLevelTime) << "the level clock stopped when the level was done";
  EXPECT_EQ(std::vector<int>{7}, h.signs.bursts);

  // The pre-pass lasts 3100 ms; level 1 skips the earnings.
  h.Run(3075);
  EXPECT_EQ(PLAYSUB_LEVEL_PREPASS, h.SubState());
  h.Run(50);
  EXPECT_EQ(PLAYSUB_LEVEL_PASS, h.SubState());
  EXPECT_GE(g_User.GetLevelStatus(1), LEVEL_PASSED);
  EXPECT_EQ(3, h.signs.signs.back().first) << "the pass sign";
  EXPECT_EQ(1, h.signs.nConfetti);
  // The campaign takes an image on entering the pass.
  EXPECT_EQ(PLAYSUB_LEVEL_PASS, h.body.images.back().first);
}

TEST(PlayState, FromLevelFourTheEarningsComeBeforeThePass) {
  PlayHarness h;
  NEED_PACK(h);
  StartPlaying(h, 4);
  h.goals.bAllMet = true;
  ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_LEVEL_PREPASS; }, 500));
  ASSERT_TRUE(h.RunUntil([&] { return h.SubState() != PLAYSUB_LEVEL_PREPASS; }, 5000));
  EXPECT_EQ(PLAYSUB_LEVEL_EARNINGS, h.SubState());
  ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_LEVEL_PASS; }, 20000));
  const std::vector<int> subs = SubStateCommands(h);
  ASSERT_GE(subs.size(), 3u);
  EXPECT_EQ((std::vector<int>{5, 6, 7}), std::vector<int>(subs.end() - 3, subs.end()));
}

TEST(PlayState, CountdownRunsOnlyInPlayAndNotInTheTutorial) {
  PlayHarness h;
  NEED_PACK(h);
  ASSERT_TRUE(h.StartLevel(2));
  const DWORD dwLimit = g_dwLevelTimer;
  h.Run(1000);
  EXPECT_EQ(dwLimit, g_dwLevelTimer) << "the introduction does not count";
  EXPECT_EQ(0u, g_dwLevelTime);
  h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 2000));

  h.tips.bTutorial = true;
  const DWORD dwLevelTime = g_dwLevelTime;
  h.Run(1000);
  EXPECT_EQ(dwLimit, g_dwLevelTimer) << "the tutorial holds the countdown";
  EXPECT_EQ(dwLevelTime + 1000, g_dwLevelTime) << "the level clock runs on";
  h.tips.bTutorial = false;
  h.Run(1000);
  EXPECT_EQ(dwLimit - 1000, g_dwLevelTimer);
}

TEST(PlayState, TimeRunningOutFailsACampaignLevelUnlessTheGoalsAreMetInThatFrame) {
  struct Case {
    bool bGoalsMet;
    int nExpect;
  };
  for (const Case& c : {Case{false, PLAYSUB_LEVEL_FAIL}, Case{true, PLAYSUB_LEVEL_PREPASS}}) {
    PlayHarness h;
    NEED_PACK(h);
    StartPlaying(h, 5);
    g_dwLevelTimer = 50;
    h.Step();
    EXPECT_EQ(PLAYSUB_PLAY, h.SubState());
    h.goals.bAllMet = c.bGoalsMet;
    h.Step();  // the countdown reaches 0 in this frame
    EXPECT_EQ(0u, g_dwLevelTimer);
    h.Run(200);
    EXPECT_EQ(c.nExpect, h.SubState()) << "goals met: " << c.bGoalsMet;
    if (!c.bGoalsMet) {
      EXPECT_EQ(2, h.signs.signs.back().first) << "the fail sign";
      EXPECT_EQ(PLAYSUB_LEVEL_FAIL, h.body.images.back().first) << "an image on entering the fail";
      EXPECT_EQ(LEVEL_UNLOCKED, g_User.GetLevelStatus(5));
    }
  }
}

TEST(PlayState, ALevelTimeEqualToTheExpertTimeIsPerfect) {
  struct Case {
    DWORD dwOver;
    int nStatus;
  };
  for (const Case& c : {Case{0, LEVEL_PERFECT}, Case{25, LEVEL_PASSED}}) {
    PlayHarness h;
    NEED_PACK(h);
    StartPlaying(h, 6);
    // Play on until the level time is the expert time (plus the case's
    // excess), then meet the goals in the next frame.
    const DWORD dwExpert = g_LevelMgr.GetLevelExpertTimeInMillis();
    ASSERT_LT(dwExpert, g_LevelMgr.GetLevelTimer());
    g_dwLevelTime = dwExpert + c.dwOver - 25;
    h.goals.bAllMet = true;
    h.Step();
    EXPECT_EQ(dwExpert + c.dwOver, g_dwLevelTime);
    ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_LEVEL_PASS; }, 30000));
    EXPECT_EQ(c.nStatus, g_User.GetLevelStatus(6)) << "over by " << c.dwOver;
    EXPECT_EQ((int)(dwExpert + c.dwOver), g_User.GetLevelBestTime(6));
  }
}

TEST(PlayState, ACasualLevelGoesFromTheMayorsIntroStraightToPlay) {
  PlayHarness h;
  NEED_PACK(h);
  ASSERT_TRUE(h.StartLevel(1, 1));
  EXPECT_EQ(PLAYSUB_INTRO_LEVEL, h.SubState());
  EXPECT_EQ(std::vector<std::string>{"EndlessIntro"}, h.mayor.talk);
  EXPECT_TRUE(h.signs.signs.empty());
  ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 1000));
  // No countdown in casual play: time never fails it.
  g_dwLevelTimer = 0;
  h.Run(500);
  EXPECT_EQ(PLAYSUB_PLAY, h.SubState());
}

TEST(PlayState, SubStatesOutsideTheTableLeaveNone) {
  PlayHarness h;
  NEED_PACK(h);
  StartPlaying(h, 5);
  for (int n : {3, 4, 15, 50, 98, -1}) {
    EXPECT_FALSE(h.Play()->SetSubState(n)) << n;
    EXPECT_EQ(0, h.Play()->GetSubState()) << n;
  }
}

// The frame steps every manager once, in the fixed order.
std::vector<std::string> s_Trace;
void RecordStep(const char* sStep) { s_Trace.push_back(sStep); }

TEST(PlayState, TheFrameStepsTheManagersInOrder) {
  PlayHarness h;
  NEED_PACK(h);
  StartPlaying(h, 5);
  s_Trace.clear();
  g_pPlayFrameTrace = RecordStep;
  h.Step();
  g_pPlayFrameTrace = nullptr;
  EXPECT_EQ((std::vector<std::string>{"map", "bar", "topbar", "events", "goals", "tips", "signs", "ambient",
                                      "player", "mayor", "worker", "radius", "gui", "engine"}),
            s_Trace);
}

TEST(PlayState, PostedCommandsWaitForTheEndOfTheFrame) {
  PlayHarness h;
  NEED_PACK(h);
  StartPlaying(h, 5);
  // A delayed sub-state falls due inside a frame: the frame posts it and
  // the state changes only when the queue is handled after the frame.
  h.Play()->SetSubStateDelay(PLAYSUB_LEVEL_FAIL, 10);
  g_dwGameTime += 25;
  g_dwDeltaTime = 25;
  h.Play()->OnUpdate();
  EXPECT_EQ(PLAYSUB_PLAY, h.SubState());
  EXPECT_FALSE(h.Play()->ExistSubStateDelay());
  h.Drain();
  EXPECT_EQ(PLAYSUB_LEVEL_FAIL, h.SubState());
}

TEST(PlayState, AClickBeforeTheIgnoreTimeIsSwallowedAndTheNextClearsIt) {
  PlayHarness h;
  NEED_PACK(h);
  StartPlaying(h, 5);
  // An empty plot of the town: a click on it selects it.
  CMapPlot* pPlot = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots() && !pPlot; i++)
    if (g_MapMgr.GetPlotAtIndex(i)->GetHouseModel() == 0) pPlot = g_MapMgr.GetPlotAtIndex(i);
  ASSERT_NE(nullptr, pPlot);
  const int x = pPlot->GetMapX(), y = pPlot->GetMapY();

  Utils_AddIgnoreClickTime(300);
  h.Click(x, y);
  EXPECT_EQ(-1, g_MapMgr.GetSelectedIndex()) << "swallowed";
  EXPECT_NE(0u, g_dwIgnoreClickTime);
  h.Clock().Advance(400);
  h.Click(x, y);
  EXPECT_EQ(0u, g_dwIgnoreClickTime);
  EXPECT_EQ(g_MapMgr.GetIndexForPlot(pPlot), g_MapMgr.GetSelectedIndex());
  // The selected plot's menu reaches the bar through the play screen.
  ASSERT_FALSE(h.bar.menus.empty());
  EXPECT_EQ(CMapMgr::GetBarMenuTypeForPlot(pPlot), h.bar.menus.back().first);
}

TEST(PlayState, TheTownsQuestionsReachThePartsOfPlay) {
  PlayHarness h;
  NEED_PACK(h);
  StartPlaying(h, 5);
  h.tips.bTutorial = true;
  EXPECT_TRUE(Town()->IsTutorialActive());
  h.tips.bTutorial = false;
  EXPECT_FALSE(Town()->IsTutorialActive());
  h.goals.bAllMet = true;
  EXPECT_TRUE(PlotLinks()->AreAllGoalsMetExceptRent());
  EXPECT_TRUE(MapLinks()->MayorStartTalking("Cheer"));
  EXPECT_EQ("Cheer", h.mayor.talk.back());
  h.bar.SetMenu(7, false);
  EXPECT_EQ(7, Town()->GetBarMenuType());
}

TEST(PlayState, ClicksGoToTheBarFirstAndSetTheFrameFlags) {
  PlayHarness h;
  NEED_PACK(h);
  StartPlaying(h, 5);
  h.bar.bTakeClicksBelow600 = true;
  h.Click(300, 700);
  EXPECT_TRUE(g_bLeftClick);
  EXPECT_FALSE(g_bGuiButtonClick);
  EXPECT_EQ(-1, g_MapMgr.GetSelectedIndex());
  h.Step();
  EXPECT_FALSE(g_bLeftClick) << "the flags last one frame";
  EXPECT_FALSE(g_bRawLeftClick);
}

// Once a second in play, unless a sign is up (its button is not saved) or
// something flies (its landing is not saved). The mayor's talk with its tip
// arrow (one that stays lasts until a click), a truck on its way and a
// demolition's blast stopped the image before: a lost display or a way out
// then kept a town seconds or minutes old.
TEST(PlayState, TheMemoryImageIsTakenInPlayUnlessASignOrAFlightIsUnderWay) {
  PlayHarness h;
  NEED_PACK(h);
  StartPlaying(h, 5);
  h.Run(1100);
  const size_t nQuiet = h.body.images.size();
  EXPECT_GE(nQuiet, 2u) << "once a second in quiet play";
  EXPECT_EQ(PLAYSUB_PLAY, h.body.images.back().first);

  struct Busy {
    const char* sWhat;
    DWORD dwSprite;
    bool bTalk, bImage;
  };
  for (const Busy& b : {Busy{"flying object", 201, false, false}, Busy{"reserved", 503, false, false},
                        Busy{"sign", 0, false, false}, Busy{"the mayor's talk and its tip arrow", 1305, true, true},
                        Busy{"demolition", 5509, false, true}, Busy{"truck", 5306, false, true}}) {
    CSprite* pSprite = nullptr;
    if (b.dwSprite) {
      pSprite = g_Trov.GetDynamicMgr()->AddSprite(b.dwSprite, -500, -500, 1, gwtest::kPlayIdleLogic, 0);
      ASSERT_NE(nullptr, pSprite) << b.sWhat;
    } else {
      h.signs.bActive = true;
    }
    h.mayor.bTalking = b.bTalk;
    const size_t nBefore = h.body.images.size();
    h.Run(2000);
    if (b.bImage) {
      EXPECT_GE(h.body.images.size(), nBefore + 2) << b.sWhat;
    } else {
      EXPECT_EQ(nBefore, h.body.images.size()) << b.sWhat;
    }
    if (pSprite) Utils_RemoveSpriteID(b.dwSprite, true);
    h.signs.bActive = false;
    h.mayor.bTalking = false;
  }
  const size_t nBefore = h.body.images.size();
  h.Run(1100);
  EXPECT_GT(h.body.images.size(), nBefore) << "quiet again";

  // An active tutorial takes three a second.
  h.tips.bTutorial = true;
  StartPlaying(h, 2);
  h.tips.bTutorial = true;
  const size_t nTutorial = h.body.images.size();
  h.Run(1000);
  EXPECT_GE(h.body.images.size() - nTutorial, 3u);
}

TEST(PlayState, LeavingWritesTheImageOfThisGameToTheSaveFile) {
  PlayHarness h;
  NEED_PACK(h);
  StartPlaying(h, 5);
  h.Run(1100);
  char sFile[512];
  ASSERT_TRUE(g_User.GetSaveFileName(sFile, 0));
  struct stat st;
  ASSERT_NE(0, stat(sFile, &st)) << "no file before leaving";
  h.Play()->Term();
  ASSERT_EQ(0, stat(sFile, &st));
  EXPECT_EQ(SAVEGAME_FILE_SIZE, st.st_size);
  EXPECT_NE(0, stat((std::string(sFile) + ".tmp").c_str(), &st)) << "written through a temporary file";
}

TEST(PlayState, AnImageOfAnotherGameNeverOverwritesTheSave) {
  PlayHarness h;
  NEED_PACK(h);
  // A good save of an earlier game.
  StartPlaying(h, 5);
  h.Run(1100);
  h.Play()->Term();
  char sFile[512];
  ASSERT_TRUE(g_User.GetSaveFileName(sFile, 0));
  // The profile's save on disk is since another one (as after playing
  // on elsewhere); only this game's own image may replace it.
  const std::string sBefore(SAVEGAME_FILE_SIZE, 'k');
  ASSERT_TRUE(gwtest::WriteFile(sFile, sBefore));

  // A new game whose town cannot be read (the archive the town files come
  // from holds nothing): the image in memory is still the earlier game's, and
  // leaving must not write it over the save.
  ASSERT_GT(g_dwSaveDataSize, 0u);
  CRezMgr* pTownFiles = g_pLevelRezMgr;
  CRezMgr empty;
  g_pLevelRezMgr = &empty;
  ASSERT_TRUE(h.StartLevel(5));
  g_pLevelRezMgr = pTownFiles;
  EXPECT_EQ(0, h.SubState()) << "the set-up failed";
  h.Play()->Term();
  std::string sAfter;
  ASSERT_TRUE(gwtest::ReadFile(sFile, sAfter));
  EXPECT_TRUE(sBefore == sAfter) << "the save file changed";
  EXPECT_NE(std::string::npos, h.Log().find("the save file is left as it was"));
}

// One test program runs its tests one after another in one process: what a
// test leaves behind must not reach the next one's harness.
TEST(PlayState, ANewHarnessStartsFreeOfTheLastTestsEventsAndLog) {
  {
    PlayHarness h;
    NEED_PACK(h);
    Events_RegisterPlayPart();
    StartPlaying(h, 10);
    ASSERT_TRUE(g_EventMgr.ForceSellEvent());
    // The part goes before play ends, as a test's tear-down may do it.
    Events_UnregisterPlayPart();
    // The globe is not built into this program: asking for it is logged.
    h.Post(GAMECMD_SETSTATE, GAMESTATE_GLOBE);
    EXPECT_NE(std::string::npos, h.Log().find("GLOBE"));
    // A screen test's own texts then take the place of the game's.
    while (CZepInfoType* pType = g_ZepInfo.GetFirstType()) {
      g_ZepInfo.Delete(pType);
      delete pType;
    }
  }
  PlayHarness h;
  NEED_PACK(h);
  char sText[64];
  zifstrcpy(sText, "ZPS_ROYALTY_CHECK_TEXT");
  EXPECT_STRNE("", sText) << "the game's texts are back";
  // The next game on a smaller town saves a sell order that fits it.
  StartPlaying(h, 1);
  std::vector<BYTE> record(4 * EVENT_RECORD_WORDS);
  ASSERT_TRUE(g_EventMgr.Save(record.data()));
  EXPECT_TRUE(g_EventMgr.Load(record.data())) << "the sell order of the earlier town stayed";
  h.Post(GAMECMD_SETSTATE, GAMESTATE_GLOBE);
  EXPECT_NE(std::string::npos, h.Log().find("GLOBE")) << "each harness's log tells of the missing globe";
}

}  // namespace

#undef NEED_PACK
