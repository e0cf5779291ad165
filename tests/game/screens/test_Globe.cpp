// The globe of cities on the real engine core and content pack (the play
// harness): its geography and buttons, the level it makes current, its
// commands, the sequence each profile opens, the guide's talk and the
// celebrations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Trov.h"
#include "engine/rezmgr/RezMgr.h"
#include "game/app/BaseState.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Visual.h"
#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/play/PlayState.h"
#include "game/screens/GlobeLogics.h"
#include "game/screens/GlobeMgr.h"
#include "game/screens/GlobeState.h"
#include "game/screens/Screens.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "platform/WinMessages.h"
#include "tests/support/PlayHarness.h"

namespace {

// The screens' states and logics are in the table before the harness hands
// the logics to its engine.
struct ScreensRegistered {
  ScreensRegistered() { Screens_Register(); }
  ~ScreensRegistered() { Screens_Unregister(); }
};

// The commands posted so far (taken off the queue).
std::vector<int> TakePosted() {
  std::vector<int> ids;
  MSG m;
  while (TakePostedMessage(&m))
    if (m.message == WM_COMMAND) ids.push_back((int)m.wParam);
  return ids;
}

bool Contains(const std::vector<int>& v, int n) {
  for (int x : v)
    if (x == n) return true;
  return false;
}

// A profile that never played: every level locked, nothing voted.
void FreshProfile() {
  CUser blank;
  blank.Init("Tester");
  g_User.Copy(blank);
}

// Levels first..last at the status.
void SetLevels(int first, int last, int status) {
  for (int n = first; n <= last; n++) g_User.SetLevelStatus(n, status);
}

class GlobeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!h.Ready()) GTEST_SKIP() << "no content pack";
    FreshProfile();
    g_bGlobeSelectLevel = false;
    g_nNewGiftCity = 0;
    g_nLevel = 1;
  }
  void TearDown() override {
    if (m_bSetsAdded && g_pTrov && g_pTrov->GetImageMgr()) g_pTrov->GetImageMgr()->RemoveImageSets("GLOBE", "_");
    g_GlobeMgr.Term();
    m_Gui.Term();
    g_bGlobeSelectLevel = false;
    g_bDevMode = false;
  }
  // The globe model alone, on a control manager of the test.
  bool InitGlobe(int nLevel, bool bSelect) {
    g_nLevel = nLevel;
    m_Gui.Term();
    m_Gui.Init(g_hWnd, nullptr);
    // The globe's pictures, as its screen loads them.
    CRezDir* pDir = g_RezMgr.GetDirFromPath("GLOBE");
    if (!m_bSetsAdded && pDir && pDir->GetDir("IMAGES"))
      m_bSetsAdded = g_pTrov->GetImageMgr()->AddImageSets(pDir->GetDir("IMAGES"), "GLOBE", "_") > 0;
    return g_GlobeMgr.Init(&m_Gui, bSelect);
  }
  CZepGuiCtrl* Ctrl(int nID) { return m_Gui.GetControlFromID(nID); }
  // Whether the control has the flag bits; a missing control fails.
  bool Flag(int nID, int nBits) {
    CZepGuiCtrl* p = Ctrl(nID);
    if (!p) ADD_FAILURE() << "no control " << nID;
    return p && p->IsFlagSet(nBits);
  }
  static bool ScreenFlag(int nID, int nBits) {
    CZepGuiCtrl* p = ScreenCtrl(nID);
    if (!p) ADD_FAILURE() << "no control " << nID;
    return p && p->IsFlagSet(nBits);
  }
  // The whole screen at the level.
  void OpenGlobe(int nLevel) {
    g_nLevel = nLevel;
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_GLOBE));
    h.Drain();
    ASSERT_EQ((DWORD)GAMESTATE_GLOBE, g_StateMgr.GetCurStateID());
  }
  static CZepGuiCtrl* ScreenCtrl(int nID) { return CGlobeState::GetGui()->GetControlFromID(nID); }
  static const char* SetName(CZepGuiCtrl* pCtrl) {
    auto* p = dynamic_cast<CZepGuiTrov32SpriteButtonCtrl*>(pCtrl);
    return p && p->GetImageSet() ? p->GetImageSet()->GetName() : "";
  }

  ScreensRegistered m_Registered;
  gwtest::PlayHarness h;
  CZepGuiMgr m_Gui;
  bool m_bSetsAdded = false;
};

TEST_F(GlobeTest, GeographyPlacesEightCitiesAndTheirLevelButtons) {
  ASSERT_TRUE(InitGlobe(1, true));
  ASSERT_EQ(8, g_GlobeMgr.GetNumCities());
  struct Row {
    int city, x, y, first, last, xFirst, step, yButtons, xGift, yGift;
  } rows[] = {{1, 137, 278, 1, 3, 85, 50, 414, 144, 291},   {2, 387, 278, 4, 6, 334, 50, 414, 387, 293},
              {3, 637, 278, 7, 10, 561, 50, 414, 640, 289}, {4, 887, 278, 11, 15, 798, 45, 414, 887, 278},
              {5, 137, 561, 16, 20, 41, 45, 697, 153, 565}, {6, 387, 561, 21, 25, 296, 45, 697, 387, 561},
              {7, 637, 560, 26, 30, 551, 45, 697, 637, 561}, {8, 887, 563, 31, 35, 805, 45, 697, 887, 561}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.city);
    CGlobeCity* pCity = g_GlobeMgr.GetCity(r.city);
    ASSERT_NE(nullptr, pCity);
    EXPECT_EQ(r.x, pCity->GetDrawX());
    EXPECT_EQ(r.y, pCity->GetDrawY());
    EXPECT_EQ(r.last - r.first + 1, pCity->GetNumHoods());
    for (int n = r.first; n <= r.last; n++) {
      EXPECT_EQ(pCity, g_GlobeMgr.GetCityFromLevel(n));
      CGlobeHood* pHood = g_GlobeMgr.GetHoodFromLevel(n);
      ASSERT_NE(nullptr, pHood);
      EXPECT_EQ(r.xFirst + (n - r.first) * r.step, pHood->GetDrawX());
      EXPECT_EQ(r.yButtons, pHood->GetDrawY());
    }
    int gx = -1, gy = -1;
    ASSERT_TRUE(CGlobeMgr::GetGiftCoord(r.city, gx, gy));
    EXPECT_EQ(r.xGift, gx);
    EXPECT_EQ(r.yGift, gy);
  }
  // Bonus levels (city + 35) have no neighbourhood; no ninth city.
  EXPECT_EQ(nullptr, g_GlobeMgr.GetHoodFromLevel(36));
  EXPECT_EQ(nullptr, g_GlobeMgr.GetCityFromLevel(43));
  int gx = 7, gy = 7;
  EXPECT_FALSE(CGlobeMgr::GetGiftCoord(9, gx, gy));
  EXPECT_FALSE(CGlobeMgr::GetGiftCoord(0, gx, gy));
  EXPECT_EQ(7, gx);
  EXPECT_FALSE(g_GlobeMgr.Init(nullptr, false));
}

TEST_F(GlobeTest, InitMakesTheProfilesLevelCurrent) {
  struct Case {
    int highest, level, expected;
  } cases[] = {{1, 1, 1}, {5, 3, 3}, {5, 44, 5}, {5, 9, 5}, {5, 0, 5}, {43, 40, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    FreshProfile();
    SetLevels(1, c.highest, LEVEL_UNLOCKED);
    ASSERT_TRUE(InitGlobe(c.level, false));
    EXPECT_EQ(c.expected, g_GlobeMgr.GetCurLevel());
  }
}

TEST_F(GlobeTest, OutsideSelectModeOnlyEarlierCitiesHaveButtonsAndNoneTakesInput) {
  SetLevels(1, 15, LEVEL_PASSED);
  SetLevels(16, 16, LEVEL_UNLOCKED);
  ASSERT_TRUE(InitGlobe(16, false));
  for (int n = 1; n <= 35; n++) {
    SCOPED_TRACE(n);
    CZepGuiCtrl* p = Ctrl(GLOBE_ID_LEVEL + n);
    ASSERT_EQ(n <= 15, p != nullptr);
    if (p) {
      EXPECT_TRUE(p->IsFlagSet(ZEPGUI_FLAG_IGNOREINPUT));
    }
  }
  FreshProfile();
  ASSERT_TRUE(InitGlobe(1, false));
  EXPECT_EQ(0, m_Gui.GetNumControls());
}

TEST_F(GlobeTest, SelectModeButtonsShowLockedPerfectAndPlayedStates) {
  SetLevels(1, 6, LEVEL_PASSED);
  g_User.SetLevelStatus(7, LEVEL_PERFECT);
  g_User.SetLevelStatus(8, LEVEL_UNLOCKED);
  g_User.SetLevelStatus(38, LEVEL_PASSED);
  g_User.SetLevelStatus(39, LEVEL_PERFECT);
  ASSERT_TRUE(InitGlobe(8, true));
  EXPECT_TRUE(Utils_ExistSpriteID(GLOBE_SPRITE_GLOW));
  // Cities 1-3 are unlocked: all their buttons, the locked ones disabled.
  for (int n = 1; n <= 10; n++) {
    SCOPED_TRACE(n);
    CZepGuiCtrl* p = Ctrl(GLOBE_ID_LEVEL + n);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(n >= 9, p->IsDisabled());
    EXPECT_FALSE(p->IsFlagSet(ZEPGUI_FLAG_IGNOREINPUT));
  }
  EXPECT_EQ(nullptr, Ctrl(GLOBE_ID_LEVEL + 11));
  EXPECT_STREQ("GLOBE_BUTTONS_LEVEL07_PERFECT", SetName(Ctrl(GLOBE_ID_LEVEL + 7)));
  EXPECT_STREQ("GLOBE_BUTTONS_LEVEL08", SetName(Ctrl(GLOBE_ID_LEVEL + 8)));

  // Bonus buttons: by the bonus level's status; a second one keeps the first.
  struct Case {
    int city;
    const char* set;
  } cases[] = {{1, "GLOBE_BUTTONS_BONUS"}, {3, "GLOBE_BUTTONS_BONUSPLAYED"}, {4, "GLOBE_BUTTONS_BONUSPERFECT"}};
  for (const Case& c : cases) {
    CGlobeCity* pCity = g_GlobeMgr.GetCity(c.city);
    ASSERT_TRUE(pCity->AddBonusButton(&m_Gui, false, true));
    CZepGuiCtrl* p = Ctrl(GLOBE_ID_BONUS + c.city);
    ASSERT_NE(nullptr, p);
    EXPECT_STREQ(c.set, SetName(p));
    ASSERT_TRUE(pCity->AddBonusButton(&m_Gui, true, false));
    EXPECT_EQ(p, Ctrl(GLOBE_ID_BONUS + c.city));
    EXPECT_TRUE(p->IsFlagSet(ZEPGUI_FLAG_IGNOREINPUT));
  }
  // The vote button sits up and left of the city's name.
  ASSERT_TRUE(g_GlobeMgr.GetCity(5)->AddVoteButton(&m_Gui));
  CZepGuiCtrl* pVote = Ctrl(GLOBE_ID_VOTE + 5);
  ASSERT_NE(nullptr, pVote);
  const RECT rc = pVote->GetRect();
  EXPECT_NEAR(137 - 65, (rc.left + rc.right) / 2, 1);
  EXPECT_NEAR(561 - 45, (rc.top + rc.bottom) / 2, 1);
}

TEST_F(GlobeTest, ButtonCommandsChooseTheLevelAndPostPlayOrTheVote) {
  SetLevels(1, 9, LEVEL_PASSED);
  ASSERT_TRUE(InitGlobe(9, true));
  TakePosted();
  // Select mode: the level becomes current; play is posted.
  ASSERT_TRUE(g_GlobeMgr.OnCommand(GLOBE_ID_LEVEL + 5));
  EXPECT_EQ(5, g_GlobeMgr.GetCurLevel());
  EXPECT_TRUE(Flag(GLOBE_ID_LEVEL + 5, ZEPGUI_FLAG_IGNOREINPUT));
  EXPECT_FALSE(Flag(GLOBE_ID_LEVEL + 6, ZEPGUI_FLAG_IGNOREINPUT));
  EXPECT_EQ(std::vector<int>{GLOBE_CMD_PLAY}, TakePosted());
  // A bonus button: city + 35.
  ASSERT_TRUE(g_GlobeMgr.OnCommand(GLOBE_ID_BONUS + 3));
  EXPECT_EQ(38, g_GlobeMgr.GetCurLevel());
  EXPECT_EQ(std::vector<int>{GLOBE_CMD_PLAY}, TakePosted());
  // A vote: the city is stored, every vote button fades, the guide stops.
  g_GlobeMgr.AddVoteButtons();
  ASSERT_TRUE(g_GlobeMgr.OnCommand(GLOBE_ID_VOTE + 5));
  EXPECT_EQ(5, g_User.GetCityVoted());
  for (int c = 1; c <= 8; c++) EXPECT_TRUE(Flag(GLOBE_ID_VOTE + c, ZEPGUI_FLAG_FADEOUT)) << c;
  EXPECT_FALSE(g_Person.IsTalking());
  EXPECT_EQ(std::vector<int>{GLOBE_CMD_VOTED}, TakePosted());
  EXPECT_FALSE(g_GlobeMgr.OnCommand(GLOBE_CMD_BACK));
  EXPECT_FALSE(g_GlobeMgr.OnCommand(GLOBE_ID_LEVEL));

  // Outside select mode a click keeps the current level.
  ASSERT_TRUE(InitGlobe(9, false));
  ASSERT_TRUE(g_GlobeMgr.DoSelectSpecial(GLOBE_ID_LEVEL + 5));
  EXPECT_FALSE(g_GlobeMgr.DoSelectSpecial(GLOBE_ID_LEVEL + 51));
  EXPECT_EQ(5, g_GlobeMgr.GetCurLevel());
  EXPECT_FALSE(Flag(GLOBE_ID_LEVEL + 5, ZEPGUI_FLAG_IGNOREINPUT));
  EXPECT_TRUE(Flag(GLOBE_ID_LEVEL + 4, ZEPGUI_FLAG_IGNOREINPUT));
  TakePosted();
  ASSERT_TRUE(g_GlobeMgr.OnCommand(GLOBE_ID_LEVEL + 5));
  EXPECT_EQ(5, g_GlobeMgr.GetCurLevel());
  EXPECT_EQ(std::vector<int>{GLOBE_CMD_PLAY}, TakePosted());
}

// The sequence each profile opens.
TEST_F(GlobeTest, SequenceChoiceFollowsTheProfile) {
  struct Case {
    const char* name;
    int level;
    bool select;
    void (*setup)();
    int expected;
  } cases[] = {
      {"fresh", 1, false, [] {}, GLOBESUB_NEWGAME},
      {"new career", 1, false, [] { g_User.SetLevelStatus(1, LEVEL_UNLOCKED); }, GLOBESUB_CONTINUELEVEL},
      {"level 1 passed, back at it", 1, false, [] { g_User.SetLevelStatus(1, LEVEL_PASSED); },
       GLOBESUB_CONTINUELEVEL},
      {"level 2 open", 2, false, [] { SetLevels(1, 2, LEVEL_UNLOCKED); }, GLOBESUB_CONTINUELEVEL},
      {"city 1 done", 4, false, [] { SetLevels(1, 3, LEVEL_PASSED); }, GLOBESUB_NEWCITY},
      {"city 2 begun", 4, false,
       [] {
         SetLevels(1, 3, LEVEL_PASSED);
         g_User.SetLevelStatus(4, LEVEL_UNLOCKED);
       },
       GLOBESUB_CONTINUELEVEL},
      {"select, passed", 5, true, [] { SetLevels(1, 6, LEVEL_PASSED); }, GLOBESUB_SELECTLEVEL},
      {"after the last level", 36, false, [] { SetLevels(1, 35, LEVEL_PASSED); }, GLOBESUB_VOTE},
      {"voted, no bonus", 36, false,
       [] {
         SetLevels(1, 35, LEVEL_PASSED);
         g_User.SetVoted();
         g_User.SetCityVoted(3);
       },
       GLOBESUB_FIRSTBONUSMID},
      {"voted, one bonus", 37, false,
       [] {
         SetLevels(1, 36, LEVEL_PASSED);
         g_User.SetVoted();
       },
       GLOBESUB_FIRSTBONUS},
      {"voted, two bonus", 38, false,
       [] {
         SetLevels(1, 37, LEVEL_PASSED);
         g_User.SetVoted();
       },
       GLOBESUB_ALLBONUS},
      {"all played", 43, false,
       [] {
         SetLevels(1, 43, LEVEL_PASSED);
         g_User.SetVoted();
       },
       GLOBESUB_FINISHEDGAME},
      {"finished", 43, false,
       [] {
         SetLevels(1, 43, LEVEL_PASSED);
         g_User.SetVoted();
         g_User.SetFinishedGame();
       },
       GLOBESUB_ALLLEVELSNORMAL},
      {"all perfect", 43, false,
       [] {
         SetLevels(1, 43, LEVEL_PERFECT);
         g_User.SetVoted();
         g_User.SetFinishedGame();
       },
       GLOBESUB_FINISHEDGAMEPERFECT},
      {"finished perfect", 43, false,
       [] {
         SetLevels(1, 43, LEVEL_PERFECT);
         g_User.SetVoted();
         g_User.SetFinishedGame();
         g_User.SetFinishedGamePerfect();
       },
       GLOBESUB_ALLLEVELSPERFECT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshProfile();
    c.setup();
    ASSERT_TRUE(InitGlobe(c.level, c.select));
    EXPECT_EQ(c.expected, CGlobeState::ChooseSubState());
  }
}

// The guide's lines in the order they began, with the game time of each.
struct TalkLog {
  std::vector<std::string> topics;
  std::vector<DWORD> times;
  bool bWasTalking = false;
  void Note() {
    const bool bTalking = g_Person.IsTalking();
    if (bTalking && !bWasTalking) {
      topics.push_back(g_Person.GetTopicName());
      times.push_back(g_dwGameTime);
    }
    bWasTalking = bTalking;
  }
};

// After the first city the globe introduces the second: its buttons come
// one by one, then level 4 is open, lit and the only one that takes a
// click, and its button starts level 4.
TEST_F(GlobeTest, AfterCityOneTheNextLevelLightsAndItsButtonStartsIt) {
  SetLevels(1, 3, LEVEL_PASSED);
  OpenGlobe(4);
  EXPECT_EQ(GLOBESUB_NEWCITY, CGlobeState::GetSubState());
  EXPECT_NE(nullptr, ScreenCtrl(GLOBE_CMD_PLAY));
  EXPECT_NE(nullptr, ScreenCtrl(GLOBE_ID_LEVEL + 3));
  EXPECT_EQ(nullptr, ScreenCtrl(GLOBE_ID_LEVEL + 4)) << "city 2 introduces its buttons itself";
  TalkLog talk;
  ASSERT_TRUE(h.RunUntil(
      [&] {
        talk.Note();
        return ScreenCtrl(GLOBE_ID_LEVEL + 4) && !g_GlobeMgr.IsDoingIntro() && g_GlobeMgr.GetCurLevel() == 4;
      },
      30000));
  EXPECT_EQ(LEVEL_UNLOCKED, g_User.GetLevelStatus(4));
  EXPECT_FALSE(ScreenFlag(GLOBE_ID_LEVEL + 4, ZEPGUI_FLAG_IGNOREINPUT));
  EXPECT_TRUE(ScreenFlag(GLOBE_ID_LEVEL + 5, ZEPGUI_FLAG_DISABLED));
  EXPECT_TRUE(ScreenFlag(GLOBE_ID_LEVEL + 2, ZEPGUI_FLAG_IGNOREINPUT));
  h.Run(100);
  CSprite* pGlow = Utils_GetSpriteWithIDAndLogicState(GLOBE_SPRITE_GLOW, GLOBELOGIC_SHOWN);
  ASSERT_NE(nullptr, pGlow);
  EXPECT_EQ(334, pGlow->GetX());
  EXPECT_EQ(414, pGlow->GetY());
  EXPECT_FALSE(pGlow->IsDrawFlagSet(VISUAL_HIDDEN));
  ASSERT_FALSE(talk.topics.empty());
  EXPECT_EQ("Glober_NewCity_1", talk.topics[0]);

  // The button's command (a real click is the window test's).
  h.Post(GLOBE_ID_LEVEL + 4);
  EXPECT_EQ((DWORD)GAMESTATE_PLAY, g_StateMgr.GetCurStateID());
  EXPECT_EQ(4, g_nStartLevel);
  EXPECT_EQ(4, g_nLevel);
}

// A new career: the guide's lines come in order, each step waiting for the
// one before, then the reminder every 15 s.
TEST_F(GlobeTest, NewGameTalksInTurnThenRemindsEveryFifteenSeconds) {
  OpenGlobe(1);
  ASSERT_EQ(GLOBESUB_NEWGAME, CGlobeState::GetSubState());
  auto* pState = dynamic_cast<CGlobeState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pState);
  TalkLog talk;
  ASSERT_TRUE(h.RunUntil(
      [&] {
        talk.Note();
        return pState->IsReminderOn();
      },
      60000));
  EXPECT_EQ(LEVEL_UNLOCKED, g_User.GetLevelStatus(1));
  EXPECT_EQ(1, g_GlobeMgr.GetCurLevel());
  ASSERT_EQ(2u, talk.topics.size());
  EXPECT_EQ("Glober_NewGame_0", talk.topics[0]);
  EXPECT_EQ("Glober_NewGame_2", talk.topics[1]);
  const DWORD dwOn = g_dwGameTime;
  h.RunUntil(
      [&] {
        talk.Note();
        return talk.topics.size() >= 4;
      },
      40000);
  ASSERT_EQ(4u, talk.topics.size());
  EXPECT_EQ("Glober_ClickPlayReminder", talk.topics[2]);
  EXPECT_EQ("Glober_ClickPlayReminder", talk.topics[3]);
  EXPECT_NEAR(15000.0, (double)(talk.times[2] - dwOn), 100.0);
  EXPECT_NEAR(15000.0, (double)(talk.times[3] - talk.times[2]), 100.0);
}

TEST_F(GlobeTest, SeventhUnlockClickOpensEveryLevelInSelectMode) {
  OpenGlobe(1);
  for (int i = 0; i < 6; i++) h.Post(GLOBE_CMD_UNLOCK);
  EXPECT_EQ(LEVEL_LOCKED, g_User.GetLevelStatus(2));
  EXPECT_FALSE(g_bGlobeSelectLevel);
  h.handled.clear();
  h.Post(GLOBE_CMD_UNLOCK);
  for (int n = 1; n <= 35; n++) EXPECT_GE(g_User.GetLevelStatus(n), LEVEL_PASSED) << n;
  for (int c = 1; c <= 7; c++) EXPECT_TRUE(g_User.IsCityGiftReceived(c)) << c;
  EXPECT_FALSE(g_User.IsCityGiftReceived(8));
  EXPECT_TRUE(g_bGlobeSelectLevel);
  EXPECT_EQ((DWORD)GAMESTATE_GLOBE, g_StateMgr.GetCurStateID());
  EXPECT_EQ(GLOBESUB_SELECTLEVEL, CGlobeState::GetSubState());
  EXPECT_NE(nullptr, ScreenCtrl(GLOBE_ID_LEVEL + 35));
  EXPECT_FALSE(ScreenFlag(GLOBE_ID_LEVEL + 20, ZEPGUI_FLAG_IGNOREINPUT));
  // In select mode a click on a level plays it.
  h.Post(GLOBE_ID_LEVEL + 24);
  EXPECT_EQ((DWORD)GAMESTATE_PLAY, g_StateMgr.GetCurStateID());
  EXPECT_EQ(24, g_nLevel);
}

TEST_F(GlobeTest, EscapeLeadsBackToTheTitle) {
  OpenGlobe(1);
  h.handled.clear();
  g_GameMgr.OnKeyDown(27, 0);
  h.Drain();
  std::vector<int> ids;
  for (auto& c : h.handled) ids.push_back(c.first);
  EXPECT_TRUE(Contains(ids, GLOBE_CMD_BACK));
  EXPECT_TRUE(Contains(ids, GAMECMD_TITLE));
}

// After the last main level: the vote buttons come, a vote celebrates the
// city with its trophy, and its bonus button follows.
TEST_F(GlobeTest, VoteCelebratesTheCityAndOpensItsBonusLevel) {
  SetLevels(1, 35, LEVEL_PASSED);
  OpenGlobe(36);
  ASSERT_EQ(GLOBESUB_VOTE, CGlobeState::GetSubState());
  EXPECT_TRUE(g_bGlobeSelectLevel);
  EXPECT_EQ(nullptr, ScreenCtrl(GLOBE_CMD_PLAY));
  EXPECT_EQ(nullptr, ScreenCtrl(GLOBE_ID_LEVEL + 1));
  ASSERT_TRUE(h.RunUntil([] { return ScreenCtrl(GLOBE_ID_VOTE + 8) != nullptr; }, 90000));
  h.Run(1000);
  h.Post(GLOBE_ID_VOTE + 5);
  EXPECT_EQ(5, g_User.GetCityVoted());
  EXPECT_TRUE(Utils_ExistSpriteID(GLOBE_SPRITE_TROPHY));
  auto* pState = dynamic_cast<CGlobeState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pState);
  EXPECT_EQ(6, pState->GetStep());
  ASSERT_TRUE(h.RunUntil([] { return ScreenCtrl(GLOBE_ID_BONUS + 5) != nullptr; }, 60000));
  EXPECT_TRUE(g_User.AlreadyVoted());
  EXPECT_EQ(nullptr, ScreenCtrl(GLOBE_ID_BONUS + 4));
}

// The guide's bonus news matches what the globe opens: after the vote the
// voted city's bonus level alone is open and none is played, so the guide
// speaks of one level opened; after the first bonus level every city's
// bonus level opens, and the guide speaks of more levels, not of one.
TEST_F(GlobeTest, TheGuideAnnouncesAsManyBonusLevelsAsOpen) {
  struct Case {
    const char* name;
    int nPassedThrough;  // levels 1 to this passed
    int nLevel, nSubState, nOpen;
    const char* sSays;
    const char* sNever;
  } cases[] = {
      {"voted, none played", 35, 36, GLOBESUB_FIRSTBONUSMID, 1, "opened a bonus level", "nother"},
      {"first bonus played", 36, 37, GLOBESUB_FIRSTBONUS, 8, "bonus levels are open", "opened a bonus level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshProfile();
    SetLevels(1, c.nPassedThrough, LEVEL_PASSED);
    g_User.SetVoted();
    g_User.SetCityVoted(3);
    OpenGlobe(c.nLevel);
    ASSERT_EQ(c.nSubState, CGlobeState::GetSubState());
    ASSERT_TRUE(h.RunUntil([] { return g_Person.IsTalking(); }, 30000));
    const std::string sLine = g_Person.GetCurrentItem().GetString();
    EXPECT_NE(std::string::npos, sLine.find(c.sSays)) << sLine;
    EXPECT_EQ(std::string::npos, sLine.find(c.sNever)) << sLine;
    // The sequence runs to its end: the bonus buttons it leaves.
    auto Open = [] {
      int n = 0;
      for (int nCity = 1; nCity <= 8; nCity++)
        if (ScreenCtrl(GLOBE_ID_BONUS + nCity)) n++;
      return n;
    };
    h.RunUntil([&] { return Open() == c.nOpen; }, 60000);
    h.Run(20000);
    EXPECT_EQ(c.nOpen, Open());
  }
}

// The trophy: without fading it shows at once; with fading it waits a
// second, then fades in.
TEST_F(GlobeTest, TrophyShowsAtOnceOrFadesInAfterASecond) {
  OpenGlobe(1);
  auto* pState = dynamic_cast<CGlobeState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pState);
  g_User.SetCityVoted(2);
  pState->AddTrophySprite(false);
  CSprite* pStill = Utils_GetSpriteWithIDAndLogicState(GLOBE_SPRITE_TROPHY, GLOBELOGIC_IDLE);
  ASSERT_NE(nullptr, pStill);
  EXPECT_FALSE(pStill->IsDrawFlagSet(VISUAL_HIDDEN));
  EXPECT_EQ(387 + 66, pStill->GetX());  // on the right end of the name board
  Utils_RemoveSpriteID(GLOBE_SPRITE_TROPHY, true);
  pState->AddTrophySprite(true);
  CSprite* pFading = Utils_GetSpriteWithIDAndLogicState(GLOBE_SPRITE_TROPHY, GLOBELOGIC_FADEIN);
  ASSERT_NE(nullptr, pFading);
  h.Run(900);
  EXPECT_TRUE(pFading->IsDrawFlagSet(VISUAL_HIDDEN));
  h.Run(500);
  EXPECT_FALSE(pFading->IsDrawFlagSet(VISUAL_HIDDEN));
  EXPECT_TRUE(pFading->IsDrawFlagSet(VISUAL_ALPHA));
  h.Run(600);
  EXPECT_EQ((DWORD)GLOBELOGIC_IDLE, pFading->GetLogic()->GetState());
  EXPECT_FALSE(pFading->IsDrawFlagSet(VISUAL_ALPHA));
  // Nothing for a profile without a voted city.
  Utils_RemoveSpriteID(GLOBE_SPRITE_TROPHY, true);
  g_User.SetCityVoted(0);
  pState->AddTrophySprite(false);
  EXPECT_FALSE(Utils_ExistSpriteID(GLOBE_SPRITE_TROPHY));
}

// The award stays only while the guide speaks: with him silent it leaves
// right after its fade in.
TEST_F(GlobeTest, AwardLeavesAfterItsFadeWhenTheGuideIsSilent) {
  OpenGlobe(1);
  auto* pState = dynamic_cast<CGlobeState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pState);
  g_Person.StopTalking();
  ASSERT_TRUE(pState->DisplayAward(true));
  EXPECT_TRUE(pState->ExistAwardSprite());
  CSprite* pAward = nullptr;
  ASSERT_TRUE(h.RunUntil(
      [&] {
        g_Person.StopTalking();
        pAward = Utils_GetSpriteWithIDAndLogicState(GLOBE_SPRITE_AWARD, GLOBELOGIC_FADINGOUT);
        return pAward != nullptr;
      },
      2000));
  EXPECT_LE(g_dwGameTime, 1000u + 750u + 200u + 5000u);
  ASSERT_TRUE(h.RunUntil(
      [&] {
        g_Person.StopTalking();
        return !pState->ExistAwardSprite();
      },
      1000));
}

// The glow follows the current level, perfect or not, and stays put on a
// bonus level.
TEST_F(GlobeTest, GlowFollowsTheCurrentLevel) {
  SetLevels(1, 6, LEVEL_PASSED);
  g_User.SetLevelStatus(5, LEVEL_PERFECT);
  g_bGlobeSelectLevel = true;
  OpenGlobe(6);
  h.Run(50);
  CSprite* pGlow = Utils_GetSpriteWithIDAndLogicState(GLOBE_SPRITE_GLOW, GLOBELOGIC_SHOWN);
  ASSERT_NE(nullptr, pGlow);
  struct Case {
    int level, x, y;
    const char* set;
  } cases[] = {{6, 434, 414, "GLOBE_GLOW_NORMAL"}, {5, 384, 414, "GLOBE_GLOW_PERFECT"}, {1, 85, 414, "GLOBE_GLOW_NORMAL"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ASSERT_TRUE(g_GlobeMgr.DoSelectSpecial(GLOBE_ID_LEVEL + c.level));
    h.Step();
    pGlow = Utils_GetSpriteWithIDAndLogicState(GLOBE_SPRITE_GLOW, GLOBELOGIC_SHOWN);
    ASSERT_NE(nullptr, pGlow);
    EXPECT_EQ(c.x, pGlow->GetX());
    EXPECT_EQ(c.y, pGlow->GetY());
    ASSERT_NE(nullptr, pGlow->GetImageSet());
    EXPECT_STREQ(c.set, pGlow->GetImageSet()->GetName());
  }
  h.Post(GLOBE_ID_BONUS + 2);
  EXPECT_EQ(37, g_nStartLevel);
  EXPECT_TRUE(g_User.AlreadyVoted()) << "playing a bonus level counts as having voted";
}

}  // namespace
