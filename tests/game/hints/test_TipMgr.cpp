// The tip manager on a real town map, with the real mayor and foreman and
// the engine's sprites: counters and their record, the frame's dispatch,
// the tip arrows frame by frame, and the common, general and earnings hints.
// The play screen, bar and goals are a fake behind the tips' links.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Trov.h"
#include "engine/rezmgr/RezMgr.h"
#include "game/app/GameGlobals.h"
#include "game/app/SpriteUtils.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/TalkMgr.h"
#include "game/hints/TipLinks.h"
#include "game/hints/TipMgr.h"
#include "game/sim/GameStats.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "lib/info/ZepInfo.h"
#include "lib/rez/ZepRezWrapRezMgr.h"
#include "tests/game/sim/MapTestEnv.h"

namespace {

class FakeTipLinks : public CTipLinks {
 public:
  int GetPlaySubState() override { return nSubState; }
  DWORD GetLevelTimer() override { return dwTimer; }
  bool GetControlRect(int nID, RECT& rc) override {
    auto it = controls.find(nID);
    if (it == controls.end()) return false;
    rc = it->second;
    return true;
  }
  int GetBarMenuType() override { return nMenu; }
  int GetBarTabType() override { return nTab; }
  bool GetBarTabHeader(int nType, int& x, int& y) override {
    if (nType < 1 || nType > 5) return false;
    x = 100 * nType, y = 700;
    return true;
  }
  int GetLastMenuCommand() override { return nLastCommand; }
  void ClearLastMenuCommand() override { nLastCommand = 0; }
  bool AreAllGoalsMet() override { return bGoalsMet; }
  bool AreAllGoalsMetExceptRent() override { return bGoalsMetExceptRent; }
  bool ExistGoal(int nType) override { return nType == 9 && bRentGoal; }
  int GetNumGoalsRemaining() override { return nRemaining; }
  int GetNumGoalsMet() override { return nMet; }

  int nSubState = 2;
  DWORD dwTimer = 600000;
  std::map<int, RECT> controls;
  int nMenu = 0, nTab = 0, nLastCommand = 0;
  bool bGoalsMet = false, bGoalsMetExceptRent = false, bRentGoal = false;
  int nRemaining = 4, nMet = 0;
};

class FakeScripts : public CTipScripts {
 public:
  bool UpdateEndless(CTipMgr&) override { return calls.push_back(0), bAnswer; }
  bool UpdateLevel(CTipMgr&, int nLevel) override { return calls.push_back(nLevel), bAnswer; }
  std::vector<int> calls;
  bool bAnswer = false;
};

const char* const kTopics[] = {
    "TrySelling",         "GoalMetWithDamage",  "GoalMetWithTaxes",  "GoalMetWithDamageAndTaxes",
    "CellPhoneClickReminder", "FirstMail",      "FirstMailEndless",  "FirstTaxes",
    "FirstInspection",    "FirstPermit",        "HowToMultiTask",    "OfferLessButton",
    "WhyOfferLessFailed", "WhyLowBallFailed",   "FirstRepaint",      "FirstDirtyPark",
    "FirstHelpWanted",    "Intro2",             "FirstCareerEarnings", "DeadlineApproaching",
    "GoalMetExceptRent",  "HowToIncreaseRent",  "GoalReminder",      "Earnings_0",
    "Earnings_1",         "Earnings_2",         "Earnings_3"};

class TipTest : public maptest::MapTest {
 protected:
  void SetUp() override {
    PersonLogics_Register();
    TipArrowLogic_Register();
    MapTest::SetUp();
    for (int d : {1, 2, 3, 4, 6, 7, 8, 9}) MakeSet(("GAME_POPUPS_ARROWS_DIR" + std::to_string(d)).c_str(), {1, 2}, 48, 48);
    for (const char* s : {"GAME_PEOPLE_RUSH01", "GAME_PEOPLE_RUSH01_BLINKS", "GAME_PEOPLE_WORKER",
                          "GAME_PEOPLE_WORKER_BLINKS"})
      MakeSet(s, {0, 1, 2, 3, 4}, 40, 52);
    MakeSet("GAME_BAR_OPP_BUBBLES_SMALL", {0, 1}, 256, 96);
    MakeSet("GAME_BAR_OPP_BUBBLES_LARGE", {0, 1}, 408, 172);
    MakeSet("GAME_BAR_OPP_BUBBLES_WORKER", {0, 1}, 358, 114);
    std::string sTalk;
    // The sorry hints come back within a level, so their topics repeat.
    for (const char* t : kTopics)
      sTalk += std::string("[") + t + "]\ntext1=" + t + ".\n" + (strstr(t, "Why") == t ? "Loop=true\n" : "");
    std::string sWorker = "[Worker_GeneralButtonHelp]\ntext1=Help.\nBubbleSize=worker\n"
                          "[Worker_GeneralButtonHelp2]\ntext1=Help again.\nBubbleSize=worker\n";
    g_TalkMgr.Term();
    ASSERT_EQ(g_TalkMgr.AddGroupFromText("General", sTalk.c_str(), int(sTalk.size())), 1);
    ASSERT_EQ(g_TalkMgr.AddGroupFromText("Worker", sWorker.c_str(), int(sWorker.size())), 1);
    g_LevelMgr.SetLevel(5, 0);
    g_nLevel = 5;
    g_User.Clear();
    g_GameStats.Clear();
    m_Links.dwTimer = g_LevelMgr.GetLevelTimer();
    g_pTipLinks = &m_Links;
    g_pTipScripts = &m_Scripts;
    g_bRawLeftClick = false;
    g_dwGameTime = 10000;
    g_dwLevelTime = 0;
    ASSERT_EQ(g_Person.Init(1, true), 1);
    ASSERT_EQ(g_Worker.Init(PERSON_WORKER, true), 1);
    g_TipMgr.Init();
    g_TipMgr.ReInitForLevel(5);
  }
  void TearDown() override {
    g_TipMgr.Term();
    g_Person.Term();
    g_Worker.Term();
    g_pTipLinks = nullptr;
    g_pTipScripts = nullptr;
    g_TalkMgr.Term();
    g_User.Clear();
    g_nLevel = 0;
    g_bRawLeftClick = false;
    g_bDoOfferLessSorryTip = g_bDoLowBallSorryTip = false;
    MapTest::TearDown();
    TipArrowLogic_Unregister();
    PersonLogics_Unregister();
  }
  // One frame as play runs it: people, tips, then the sprites. The answer
  // is the tips'.
  bool Step(DWORD ms = 25) {
    g_dwDeltaTime = ms;
    g_dwGameTime += ms;
    g_dwLevelTime += ms;
    CTrovObj::s_timeDelta = ms;
    g_Person.Update();
    g_Worker.Update();
    const bool b = g_TipMgr.Update();
    g_Trov.GetDynamicMgr()->Update(0);
    g_bRawLeftClick = false;
    return b;
  }
  // Frames outside normal play until the mayor has been silent dwMs.
  void Silence(DWORD dwMs = 6000) {
    const int n = m_Links.nSubState;
    m_Links.nSubState = 1;
    while (g_Person.IsTalking() || g_Person.GetSilentTime() <= dwMs) Step();
    m_Links.nSubState = n;
  }
  std::string Topic() { return g_Person.IsTalking() ? g_Person.GetTopicName() : ""; }
  // The arrow made last (brands grow with each object made).
  CSprite* LastArrow() {
    CSprite* pLast = nullptr;
    CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
    for (CSprite* p = pDyn->GetFirstSprite(); p; p = pDyn->GetNextSprite())
      if (p->GetID() == TIPARROW_SPRITE_ID && (!pLast || p->GetBrand() > pLast->GetBrand())) pLast = p;
    return pLast;
  }
  bool Alive(DWORD dwBrand) { return g_Trov.GetDynamicMgr()->GetDynamicFromBrand(dwBrand) != nullptr; }
  int NumArrows() { return Utils_GetNumSpritesWithID(TIPARROW_SPRITE_ID); }
  int NumArrowsIn(DWORD dwState) { return Utils_GetNumSpritesWithIDAndLogicState(TIPARROW_SPRITE_ID, dwState); }

  FakeTipLinks m_Links;
  FakeScripts m_Scripts;
};

// ---------------------------------------------------------------------------
// Counters and the record

TEST_F(TipTest, CountersOutsideTheirRangeReadZeroAndIgnoreWrites) {
  for (int i : {-1, 100, 1000}) {
    g_TipMgr.IncGameTip(i);
    g_TipMgr.IncLevelTip(i);
    g_TipMgr.SetLevelTip(i, 7);
    g_TipMgr.IncUserTip(i < 0 ? i : i - 68);  // -1, 32, 932
    EXPECT_EQ(g_TipMgr.GetGameTip(i), 0);
    EXPECT_EQ(g_TipMgr.GetLevelTip(i), 0);
    EXPECT_FALSE(g_TipMgr.IsLevelTipSet(i));
  }
  EXPECT_EQ(g_TipMgr.GetUserTip(32), 0);
  g_TipMgr.IncGameTip(99);
  g_TipMgr.IncLevelTip(0);
  g_TipMgr.IncUserTip(31);
  EXPECT_EQ(g_TipMgr.GetGameTip(99), 1);
  EXPECT_EQ(g_TipMgr.GetLevelTip(0), 1);
  EXPECT_EQ(g_User.GetUserTip(31), 1);
}

TEST_F(TipTest, ANewLevelClearsOnlyTheLevelCountersAndTheRecordKeepsBoth) {
  g_LevelMgr.SetLevel(2, 0);  // a tutorial level
  g_TipMgr.ReInitForLevel(2);
  EXPECT_TRUE(g_TipMgr.IsTutorialActive());
  g_TipMgr.IncGameTip(2);
  g_TipMgr.SetLevelTip(81, 1234);
  g_TipMgr.IncUserTip(9);

  BYTE aRecord[TIPMGR_SAVE_SIZE + 4];
  memset(aRecord, 0xEE, sizeof(aRecord));
  ASSERT_EQ(g_TipMgr.Save(aRecord, aRecord + TIPMGR_SAVE_SIZE), aRecord + TIPMGR_SAVE_SIZE);
  EXPECT_EQ(aRecord[0], 2);                       // level
  EXPECT_EQ(aRecord[4], 1);                       // tutorial flag
  EXPECT_EQ(aRecord[8 + 4 * 2], 1);               // game counter 2
  EXPECT_EQ(aRecord[408 + 4 * 81], 1234 & 0xFF);  // level counter 81, little-endian
  EXPECT_EQ(aRecord[408 + 4 * 81 + 1], 1234 >> 8);
  EXPECT_EQ(aRecord[TIPMGR_SAVE_SIZE], 0xEE);

  g_LevelMgr.SetLevel(5, 0);
  g_TipMgr.ReInitForLevel(5);
  EXPECT_FALSE(g_TipMgr.IsTutorialActive());
  EXPECT_EQ(g_TipMgr.GetLevel(), 5);
  EXPECT_EQ(g_TipMgr.GetLevelTip(81), 0);
  EXPECT_EQ(g_TipMgr.GetGameTip(2), 1);
  EXPECT_EQ(g_User.GetUserTip(9), 1);

  // A short or missing record changes nothing; any non-zero flag is true.
  EXPECT_EQ(g_TipMgr.Load(nullptr, aRecord + TIPMGR_SAVE_SIZE), nullptr);
  EXPECT_EQ(g_TipMgr.Load(aRecord, aRecord + TIPMGR_SAVE_SIZE - 1), nullptr);
  EXPECT_EQ(g_TipMgr.Save(aRecord, aRecord + 10), nullptr);
  EXPECT_EQ(g_TipMgr.GetLevel(), 5);
  aRecord[4] = 0;
  aRecord[7] = 0x80;
  ASSERT_EQ(g_TipMgr.Load(aRecord, aRecord + TIPMGR_SAVE_SIZE), aRecord + TIPMGR_SAVE_SIZE);
  EXPECT_EQ(g_TipMgr.GetLevel(), 2);
  EXPECT_TRUE(g_TipMgr.IsTutorialActive());
  EXPECT_EQ(g_TipMgr.GetLevelTip(81), 1234);
}

TEST_F(TipTest, TimeLeftInPercentIsAHundredWithoutALimitAndDoesNotWrap) {
  const DWORD dwLimit = g_LevelMgr.GetLevelTimer();
  ASSERT_GT(dwLimit, 0u);
  struct Case {
    DWORD dwLeft;
    int nPercent;
  } cases[] = {{dwLimit, 100}, {dwLimit / 2, 50}, {0, 0}, {dwLimit / 4, 25}};
  for (const Case& c : cases) {
    m_Links.dwTimer = c.dwLeft;
    EXPECT_EQ(g_TipMgr.GetLevelTimePercentRemaining(), c.nPercent) << c.dwLeft;
  }
  // Time beyond what 32 bits hold times 100: no wrap.
  m_Links.dwTimer = 0xFFFFFFFFu;
  EXPECT_GT(g_TipMgr.GetLevelTimePercentRemaining(), 100);
  // A level whose file gives it no limit.
  CZepInfo info;
  const char sNoLimit[] = "[Goals]\nLevelTimeSecs=0\n";
  ASSERT_TRUE(info.LoadFromBuf(sNoLimit, int(sizeof(sNoLimit) - 1)));
  ASSERT_TRUE(g_LevelMgr.LoadExternalLevelData_FromZepInfo(info));
  ASSERT_EQ(g_LevelMgr.GetLevelTimer(), 0u);
  m_Links.dwTimer = 0;
  EXPECT_EQ(g_TipMgr.GetLevelTimePercentRemaining(), 100);
}

// A level without a time limit has no deadline: its zero time left does not
// make the mayor hurry the player; a level with one does.
TEST_F(TipTest, TheDeadlineHintNeedsATimeLimit) {
  g_TipMgr.SetLevelTip(2, 1);
  m_Links.dwTimer = 0;
  CZepInfo info;
  const char sNoLimit[] = "[Goals]\nLevelTimeSecs=0\n";
  ASSERT_TRUE(info.LoadFromBuf(sNoLimit, int(sizeof(sNoLimit) - 1)));
  ASSERT_TRUE(g_LevelMgr.LoadExternalLevelData_FromZepInfo(info));
  Silence();
  Step();
  EXPECT_NE(Topic(), "DeadlineApproaching");
  EXPECT_EQ(g_TipMgr.GetLevelTip(24), 0);
  g_LevelMgr.SetLevel(5, 0);
  m_Links.dwTimer = 119999;
  Silence();
  EXPECT_TRUE(Step());
  EXPECT_EQ(Topic(), "DeadlineApproaching");
}

// ---------------------------------------------------------------------------
// The frame's dispatch

TEST_F(TipTest, OutsideNormalPlayNothingStartsAndNothingCounts) {
  Silence();
  m_Links.bRentGoal = m_Links.bGoalsMetExceptRent = true;
  for (int nSub : {0, 1, 5, 6, 7, 9, 10, 12}) {
    m_Links.nSubState = nSub;
    EXPECT_FALSE(Step()) << nSub;
    EXPECT_FALSE(g_Person.IsTalking());
  }
  EXPECT_EQ(g_TipMgr.GetLevelTip(81), 0);
  EXPECT_EQ(g_TipMgr.GetLevelTip(2), 0);
  EXPECT_TRUE(m_Scripts.calls.empty());
  // Without a play screen installed, no hint either.
  g_pTipLinks = nullptr;
  EXPECT_FALSE(Step());
  g_pTipLinks = &m_Links;
  // In play the level's opening talk comes first.
  m_Links.nSubState = 2;
  EXPECT_TRUE(Step());
  EXPECT_EQ(Topic(), "Intro2");
  EXPECT_TRUE(g_TipMgr.IsLevelTipSet(2));
}

TEST_F(TipTest, OneHintAFrameARefusedTalkIsNotCountedAndLevelScriptsComeLast) {
  Silence();
  // Intro and the deadline hold at once; the intro's topic is missing.
  m_Links.dwTimer = 60000;
  CTalkGroup* pGeneral = g_TalkMgr.GetGroup("General");
  ASSERT_NE(pGeneral, nullptr);
  g_TalkMgr.Term();
  const std::string sNoIntro = "[DeadlineApproaching]\ntext1=Hurry.\n";
  ASSERT_EQ(g_TalkMgr.AddGroupFromText("General", sNoIntro.c_str(), int(sNoIntro.size())), 1);
  // The level scripts run only when the general hints had nothing.
  EXPECT_TRUE(Step());
  EXPECT_EQ(Topic(), "DeadlineApproaching");
  EXPECT_FALSE(g_TipMgr.IsLevelTipSet(2));
  EXPECT_EQ(g_TipMgr.GetLevelTip(24), 1);
  EXPECT_TRUE(m_Scripts.calls.empty());
  // While the host talks nothing else starts; the scripts get their turn.
  EXPECT_FALSE(Step());
  EXPECT_EQ(m_Scripts.calls, std::vector<int>{5});
  // Levels without a script, and casual play's own script.
  m_Scripts.calls.clear();
  g_TipMgr.ReInitForLevel(11);
  g_TipMgr.SetLevelTip(24, 1);
  Step();
  EXPECT_TRUE(m_Scripts.calls.empty());
  g_nPlayMode = 1;
  m_Scripts.bAnswer = true;
  EXPECT_TRUE(Step());
  EXPECT_EQ(m_Scripts.calls, std::vector<int>{0});
}

// ---------------------------------------------------------------------------
// Arrows

TEST_F(TipTest, ArrowsSitBesideTheirTargetByDirection) {
  // 48 x 48 pictures: the tip is 20 px from the centre each way.
  struct Case {
    int nDir, x, y;
  } cases[] = {{1, 420, 380}, {2, 400, 380}, {3, 380, 380}, {4, 380, 400},
               {6, 380, 400}, {7, 420, 420}, {8, 400, 420}, {9, 380, 420}};
  for (const Case& c : cases) {
    CSprite* p = CTipMgr::AddTipArrowSprite(400, 400, c.nDir, false, 0);
    ASSERT_NE(p, nullptr) << c.nDir;
    EXPECT_EQ(p->GetX(), c.x) << c.nDir;
    EXPECT_EQ(p->GetY(), c.y) << c.nDir;
    EXPECT_EQ(p->GetZ(), TIPARROW_Z);
  }
  // No picture for direction 5.
  EXPECT_EQ(CTipMgr::AddTipArrowSprite(400, 400, 5, false, 0), nullptr);

  // Anchors: a button's top centre, corners, or centre; a tab's header 30 px
  // up; a plot's spot 24 px up.
  Utils_RemoveSpriteID(TIPARROW_SPRITE_ID, true);
  m_Links.controls[3028] = RECT{100, 600, 160, 640};
  struct Anchor {
    int nDir, x, y;
  } anchors[] = {{2, 130, 600 - 20}, {3, 100 - 20, 600 - 20}, {1, 160 + 20, 600 - 20}, {8, 130, 620 + 20}};
  for (const Anchor& a : anchors) {
    ASSERT_TRUE(CTipMgr::AddTipArrowToButton(3028, a.nDir, false, 0));
    CSprite* p = LastArrow();
    EXPECT_EQ(p->GetX(), a.x) << a.nDir;
    EXPECT_EQ(p->GetY(), a.y) << a.nDir;
  }
  EXPECT_FALSE(CTipMgr::AddTipArrowToButton(3029, 2, false, 0));
  EXPECT_FALSE(CTipMgr::AddTipArrowToTab(7, 2, false, 0));
  Utils_RemoveSpriteID(TIPARROW_SPRITE_ID, true);
  ASSERT_TRUE(CTipMgr::AddTipArrowToTab(1, 2, false, 0));
  CSprite* pTab = LastArrow();
  EXPECT_EQ(pTab->GetX(), 100);
  EXPECT_EQ(pTab->GetY(), 700 - 2 - 20);  // the tip inside the tab's top edge
  Utils_RemoveSpriteID(TIPARROW_SPRITE_ID, true);
  Town(maptest::Row(3));
  EXPECT_FALSE(CTipMgr::AddTipArrowAtPlot(nullptr, false, 0));
  ASSERT_TRUE(CTipMgr::AddTipArrowAtPlot(Plot(1), false, 0));
  CSprite* pPlot = LastArrow();
  EXPECT_EQ(pPlot->GetX(), Plot(1)->GetMapX());
  EXPECT_EQ(pPlot->GetY(), Plot(1)->GetMapY() - 24 - 20);
}

TEST_F(TipTest, AnArrowWaitsFadesInBobsElevenPixelsAndGoesOnTheNextClick) {
  const DWORD t0 = g_dwGameTime;
  CSprite* p = CTipMgr::AddTipArrowSprite(400, 400, 2, true, 500);
  ASSERT_NE(p, nullptr);
  const DWORD dwBrand = p->GetBrand();
  const int y0 = p->GetY();
  // Hidden through the delay, then 450 ms transparent, then 350 ms of fade.
  while (g_dwGameTime < t0 + 500) {
    Step();
    EXPECT_TRUE(Hidden(p));
  }
  while (g_dwGameTime < t0 + 500 + 450) {
    Step();
    EXPECT_TRUE(Hidden(p) || (AlphaOn(p) && p->GetAlphaValue() == 255));
  }
  Step();
  Step(150);
  EXPECT_FALSE(Hidden(p));
  EXPECT_TRUE(AlphaOn(p));
  EXPECT_GT(p->GetAlphaValue(), 0);
  EXPECT_LT(p->GetAlphaValue(), 255);
  while (State(p) != TIPARROW_SHOWN) Step();
  EXPECT_LE(g_dwGameTime, t0 + 500 + 450 + 350 + 50);
  EXPECT_FALSE(AlphaOn(p));
  // Bobbing: 11 px up (away from the target below), 11 back, every 25 ms.
  std::vector<int> ys;
  for (int i = 0; i < 44; i++) {
    Step();
    ys.push_back(p->GetY() - y0);
  }
  EXPECT_EQ(ys[10], -11);
  EXPECT_EQ(ys[21], 0);
  EXPECT_EQ(ys[32], -11);
  for (int y : ys) {
    EXPECT_LE(y, 0);
    EXPECT_GE(y, -11);
  }
  // A staying arrow outlasts the host's silence but goes on a raw click.
  for (int i = 0; i < 20; i++) Step();
  EXPECT_EQ(State(p), (DWORD)TIPARROW_SHOWN);
  g_bRawLeftClick = true;
  const DWORD tClick = g_dwGameTime;
  g_dwDeltaTime = 25;
  g_dwGameTime += 25;
  CTrovObj::s_timeDelta = 25;
  g_Trov.GetDynamicMgr()->Update(0);
  g_bRawLeftClick = false;
  EXPECT_EQ(State(p), (DWORD)TIPARROW_FADEOUT_START);
  while (Alive(dwBrand)) Step();
  EXPECT_GE(g_dwGameTime, tClick + 275);
  EXPECT_LE(g_dwGameTime, tClick + 275 + 75);
}

TEST_F(TipTest, ArrowsEndWithTheTalkOrTheirButtonAndRemovalFadesThem) {
  // A non-staying arrow made while the host is silent goes once shown.
  CSprite* pQuiet = CTipMgr::AddTipArrowSprite(200, 200, 4, false, 0);
  const DWORD dwQuiet = pQuiet->GetBrand();
  // A button arrow whose button goes before its fade-in never shows.
  m_Links.controls[3032] = RECT{10, 10, 50, 30};
  m_Links.controls[3033] = RECT{60, 10, 100, 30};
  ASSERT_TRUE(CTipMgr::AddTipArrowToButton(3032, 2, true, 0));
  CSprite* pEarly = LastArrow();
  const DWORD dwEarly = pEarly->GetBrand();
  ASSERT_TRUE(CTipMgr::AddTipArrowToButton(3033, 2, true, 0));
  CSprite* pButton = LastArrow();
  Step();
  m_Links.controls.erase(3032);
  bool bShown = false;
  for (int i = 0; i < 30 && Alive(dwEarly); i++) {
    Step();
    if (!Alive(dwEarly)) break;
    bShown = bShown || (!Hidden(pEarly) && !(AlphaOn(pEarly) && pEarly->GetAlphaValue() == 255));
  }
  EXPECT_FALSE(Alive(dwEarly));
  EXPECT_FALSE(bShown);
  // The other button's arrow settles, then goes when its button does.
  while (State(pButton) != TIPARROW_SHOWN) Step();
  Step();
  EXPECT_EQ(State(pButton), (DWORD)TIPARROW_SHOWN);
  EXPECT_GE(State(pQuiet), (DWORD)TIPARROW_FADEOUT_START);
  m_Links.controls.erase(3033);
  Step();
  EXPECT_EQ(NumArrowsIn(TIPARROW_SHOWN), 0);
  for (int i = 0; i < 20; i++) Step();
  EXPECT_EQ(NumArrows(), 0);
  EXPECT_FALSE(Alive(dwQuiet));

  // Removal fades every arrow out, leaving those already fading alone.
  CTipMgr::AddTipArrowSprite(200, 200, 8, true, 0);
  CTipMgr::AddTipArrowSprite(300, 200, 8, true, 0);
  EXPECT_EQ(CTipMgr::RemoveTipArrowSprites(), 2);
  Step();
  EXPECT_EQ(NumArrowsIn(TIPARROW_FADEOUT), 2);
  EXPECT_EQ(CTipMgr::RemoveTipArrowSprites(), 0);
  // Term takes them at once.
  g_TipMgr.Term();
  EXPECT_EQ(NumArrows(), 0);
}

// ---------------------------------------------------------------------------
// Common hints

class TipTownTest : public TipTest {
 protected:
  void SetUp() override {
    TipTest::SetUp();
    Town(maptest::Row(6));
    for (int i = 0; i < 4; i++) Build(i, 1);
    g_TipMgr.SetLevelTip(2, 1);   // the intro was given
    g_TipMgr.IncUserTip(18);      // and "TrySelling"
    g_Player.AddMoney(50000, false);
  }
};

TEST_F(TipTownTest, DamageAndTaxesAtTheEndGetTheirOwnHintAndArrowsOnBoth) {
  m_Links.bGoalsMet = true;
  Plot(0)->SetState(PLOTSTATE_DAMAGED);
  Plot(1)->SetState(PLOTSTATE_TAXES);
  Plot(2)->SetState(PLOTSTATE_TAXES);
  m_Links.nLastCommand = 3001;
  Silence();
  EXPECT_TRUE(Step());
  EXPECT_EQ(Topic(), "GoalMetWithDamageAndTaxes");
  EXPECT_EQ(NumArrows(), 3);
  EXPECT_EQ(g_TipMgr.GetLevelTip(3), 0);
  EXPECT_EQ(g_TipMgr.GetLevelTip(59), 0);
  EXPECT_EQ(g_TipMgr.GetLevelTip(60), 1);
  EXPECT_EQ(m_Links.nLastCommand, 0);
}

TEST_F(TipTownTest, RepairEndsTheDamageHintAndItsArrowsAtOnce) {
  m_Links.bGoalsMet = true;
  Plot(0)->SetState(PLOTSTATE_DAMAGED);
  Plot(3)->SetState(PLOTSTATE_REPAIRING);
  Silence();
  EXPECT_TRUE(Step());
  EXPECT_EQ(Topic(), "GoalMetWithDamage");
  EXPECT_EQ(NumArrows(), 1);  // at the damaged plot only
  EXPECT_EQ(g_TipMgr.GetLevelTip(3), 1);
  for (int i = 0; i < 80; i++) Step();
  ASSERT_TRUE(g_Person.IsTalking());  // it stays
  // Another command leaves it; repair ends talk and arrows.
  m_Links.nLastCommand = 3027;
  Step();
  EXPECT_TRUE(g_Person.IsTalking());
  EXPECT_EQ(NumArrowsIn(TIPARROW_SHOWN), 1);
  m_Links.nLastCommand = 3028;
  Step();
  EXPECT_FALSE(g_Person.IsTalking());
  EXPECT_EQ(g_TipMgr.GetLevelTip(3), 2);
  EXPECT_EQ(NumArrowsIn(TIPARROW_SHOWN), 0);
}

TEST_F(TipTownTest, SorryHintsOnlyInTheFrameOfTheRefusalAndThreeTimesALevel) {
  // While the host talks the refusal passes unheard, also later.
  ASSERT_EQ(g_Person.StartTalking("TrySelling", 0, false), 1);
  g_bDoLowBallSorryTip = true;
  EXPECT_FALSE(Step());
  EXPECT_FALSE(g_bDoLowBallSorryTip);
  Silence();
  EXPECT_FALSE(Step());
  EXPECT_EQ(g_TipMgr.GetLevelTip(80), 0);
  for (int n = 1; n <= 4; n++) {
    Silence();
    g_bDoLowBallSorryTip = true;
    EXPECT_EQ(Step(), n <= 3) << n;
    EXPECT_EQ(g_TipMgr.GetLevelTip(80), n <= 3 ? n : 3);
  }
  g_bDoOfferLessSorryTip = true;
  EXPECT_TRUE(Step());
  EXPECT_EQ(Topic(), "WhyOfferLessFailed");
}

TEST_F(TipTownTest, TrySellingOnlyWhenShortOfMoneyAndMaterialsWithAHouseStanding) {
  struct Case {
    int nMoney, nMaterials;
    bool bHouses, bSays;
  } cases[] = {{9999, 149, true, true}, {10000, 0, true, false}, {0, 150, true, false}, {0, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nMoney * 1000 + c.nMaterials);
    g_User.Clear();
    g_Player.Clear();
    g_Player.AddMoney(c.nMoney, false);
    g_Player.AddMaterials(c.nMaterials);
    for (int i = 0; i < 4; i++) Plot(i)->SetState(c.bHouses ? PLOTSTATE_NORMAL : PLOTSTATE_FORSALE);
    Silence();
    Step();
    EXPECT_EQ(Topic() == "TrySelling", c.bSays);
    EXPECT_EQ(g_User.GetUserTip(18), c.bSays ? 1 : 0);
  }
}

TEST_F(TipTownTest, CasualMailAndTheForemanOffTutorialLevels) {
  Plot(2)->SetState(PLOTSTATE_MAIL);
  g_nPlayMode = 1;
  Silence();
  EXPECT_TRUE(Step());
  EXPECT_EQ(Topic(), "FirstMailEndless");
  EXPECT_EQ(NumArrows(), 1);
  EXPECT_EQ(g_User.GetUserTip(1), 1);
  g_nPlayMode = 0;

  // The foreman explains a busy menu after two minutes, never on levels 1-3.
  m_Links.nMenu = 3;
  g_dwLevelTime = 130000;
  g_LevelMgr.SetLevel(3, 0);
  Silence();
  Step();
  EXPECT_FALSE(g_Worker.IsTalking());
  g_LevelMgr.SetLevel(5, 0);
  Silence();
  EXPECT_TRUE(Step());
  EXPECT_TRUE(g_Worker.IsTalking());
  EXPECT_STREQ(g_Worker.GetTopicName(), "Worker_GeneralButtonHelp");
  EXPECT_EQ(g_User.GetUserTip(9), 1);
}

// ---------------------------------------------------------------------------
// Earnings milestones

TEST_F(TipTownTest, EarningsMilestonesSpeakOnlyTheBandTheEarningsAreIn) {
  g_TipMgr.SetLevelTip(24, 1);
  g_TipMgr.IncUserTip(8);  // the first career hint was given
  g_nLevel = 5;
  struct Case {
    int64_t nEarnings;
    int nFrames;  // until the topic, 0 for none
    const char* sTopic;
    int nCounter;
  } cases[] = {{500000, 0, "", 0}, {500001, 1, "Earnings_0", 1}, {3000000, 3, "Earnings_2", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nEarnings);
    g_User.Clear();
    g_TipMgr.IncUserTip(18);
    g_TipMgr.IncUserTip(8);
    g_User.AddCareerEarnings(c.nEarnings);
    ASSERT_EQ(g_User.GetCareerEarnings(), c.nEarnings);
    Silence();
    int nFrame = 0;
    while (nFrame < 5 && !g_Person.IsTalking()) {
      Step();
      nFrame++;
    }
    if (c.nFrames == 0) {
      EXPECT_FALSE(g_Person.IsTalking());
    } else {
      EXPECT_EQ(nFrame, c.nFrames);
      EXPECT_EQ(Topic(), c.sTopic);
    }
    EXPECT_EQ(g_User.GetUserTip(10), c.nCounter);
  }
}

// A career's last city and the end of a level: the first milestone, which
// greets a career starting out, is passed over in the last city (later
// milestones are still said), and once every goal of a level is met no
// general hint comes before its pass sign.
TEST_F(TipTownTest, TheCareersStartingWordsAreNotSaidAtItsEndNorHintsOnceTheGoalsAreMet) {
  g_TipMgr.SetLevelTip(24, 1);
  struct Case {
    int nLevel;
    bool bGoalsMet;
    int64_t nEarnings;
    int nFirstCounter;  // the milestone counter before
    const char* sTopic;  // "" for none
    int nCounter;        // after
  } cases[] = {
      {35, false, 500001, 0, "", 1},             // the last city: the start's words passed over
      {35, false, 1000001, 1, "Earnings_1", 2},  // the next milestone is said
      {39, false, 500001, 0, "", 1},             // a bonus level likewise
      {5, false, 500001, 0, "Earnings_0", 1},    // early in a career: said
      {5, true, 500001, 0, "", 0},               // every goal met: nothing before the sign
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nLevel) + (c.bGoalsMet ? " goals met" : ""));
    g_LevelMgr.SetLevel(c.nLevel, 0);
    g_nLevel = c.nLevel;
    g_User.Clear();
    g_TipMgr.IncUserTip(18);
    for (int i = 0; i < c.nFirstCounter; i++) g_TipMgr.IncUserTip(10);
    if (c.nLevel < 31) g_TipMgr.IncUserTip(8);  // the first career word was given
    g_User.AddCareerEarnings(c.nEarnings);
    m_Links.bGoalsMet = c.bGoalsMet;
    Silence();
    for (int i = 0; i < 5 && !g_Person.IsTalking(); i++) Step();
    EXPECT_EQ(Topic(), c.sTopic);
    EXPECT_EQ(g_User.GetUserTip(10), c.nCounter);
    if (c.nLevel >= 31) {
      EXPECT_EQ(g_User.GetUserTip(8), 1) << "the first career word passed over";
    }
  }
  m_Links.bGoalsMet = false;
  g_LevelMgr.SetLevel(5, 0);
  g_nLevel = 5;
}

#ifdef GW_GAME_DATA
// The game's talk files hold every topic these hints speak.
TEST(TipTalkFiles, EveryTopicOfTheCommonAndGeneralHintsIsInTheGame) {
  CRezMgr rez;
  std::string sRez = std::string(GW_GAME_DATA) + "/MAIN.REZ";
  ASSERT_TRUE(rez.Open(sRez.c_str(), 1, 0)) << sRez;
  CZepRezWrapRezMgr wrap;
  wrap.Init(&rez);
  CZepRez* pOld = g_pZepRez;
  g_pZepRez = &wrap;
  g_TalkMgr.Term();
  ASSERT_EQ(g_TalkMgr.AddGroup("General", "Talks\\General.zif"), 1);
  ASSERT_EQ(g_TalkMgr.AddGroup("Worker", "Talks\\Worker.zif"), 1);
  std::vector<std::string> topics(std::begin(kTopics), std::end(kTopics));
  for (int i = 4; i <= 9; i++) topics.push_back("Earnings_" + std::to_string(i));
  topics.push_back("Worker_GeneralButtonHelp");
  topics.push_back("Worker_GeneralButtonHelp2");
  for (const std::string& t : topics) EXPECT_NE(g_TalkMgr.FindTopic(t.c_str()), nullptr) << t;
  // The sorry hints may come three times a level.
  for (const char* t : {"WhyOfferLessFailed", "WhyLowBallFailed"}) {
    ASSERT_NE(g_TalkMgr.FindTopic(t), nullptr);
    EXPECT_TRUE(g_TalkMgr.FindTopic(t)->IsLoop()) << t;
  }
  g_TalkMgr.Term();
  g_pZepRez = pOld;
}
#endif

}  // namespace
