// The goal manager and the goal types on a real town map: goal words and
// codes, the tests against the town, labels from the language texts, the
// goal line, hidden goals and their reveal by the mayor, and the saved
// record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MapTestEnv.h"
#include "game/sim/GameStats.h"
#include "game/sim/GoalLinks.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/HouseJob.h"
#include "game/sim/SimRecord.h"

namespace {

using maptest::MapTest;

class FakeGoalLinks : public CGoalLinks {
 public:
  int GetTownAppeal() override { return nAppeal; }
  bool IsLevelDone() override { return bDone; }
  bool IsMayorTalking() override { return bTalking; }
  bool MayorStartTalking(const char* sTopic, DWORD dwDelay, bool bStay) override {
    asks.push_back(sTopic);
    if (bTalking || !bTopics) return false;
    started.push_back(sTopic);
    EXPECT_EQ(1000u, dwDelay);
    EXPECT_FALSE(bStay);
    return true;
  }
  int nAppeal = 0;
  bool bDone = false, bTalking = false, bTopics = true;
  std::vector<std::string> asks, started;
};

// Texts whose shapes show which key and which argument order a label used.
const char* const kTexts =
    "[string]\nID=ZPS_GOAL_BASE_1\nval=(%i more)\n"
    "[string]\nID=ZPS_GOAL_BUY_1\nval=Buy %i house\n[string]\nID=ZPS_GOAL_BUY_2\nval=Buy %i houses\n"
    "[string]\nID=ZPS_GOAL_BUY_4\nval=B%i\n"
    "[string]\nID=ZPS_GOAL_CONSTRUCT_2\nval=Build %i\n[string]\nID=ZPS_GOAL_CONSTRUCT_4\nval=C%i\n"
    "[string]\nID=ZPS_GOAL_CONSTRUCT_3\nval=C%i\n"
    "[string]\nID=ZPS_GOAL_MONEY_2\nval=M%s\n[string]\nID=ZPS_GOAL_RENT_2\nval=R%s\n"
    "[string]\nID=ZPS_GOAL_PAINT_1\nval=P1 %i|%s|%s\n[string]\nID=ZPS_GOAL_PAINT_2\nval=P2 %i|%s|%s\n"
    "[string]\nID=ZPS_GOAL_PAINT_3\nval=P3 %i|%s|%s\n[string]\nID=ZPS_GOAL_PAINT_PAINTED\nval=Any Colour\n"
    "[string]\nID=ZPS_COLOR_RED\nval=RED\n[string]\nID=ZPS_HOUSES\nval=homes\n[string]\nID=ZPS_HOUSE\nval=home\n"
    "[string]\nID=ZPS_GOAL_UPGRADE_1\nval=Up %i %s to %s, %%i wanted\n"
    "[string]\nID=ZPS_GOAL_UPGRADE_7\nval=100% two\n[string]\nID=ZPS_GOAL_UPGRADE_3\nval=2*\n"
    "[string]\nID=ZPS_GOAL_EMPTY_1\nval=Empty %i\n[string]\nID=ZPS_GOAL_FULL_1\nval=Full\n"
    "[string]\nID=ZPS_GOAL_APPEAL_1_NEG\nval=Low %i\n[string]\nID=ZPS_GOAL_APPEAL_3_NEG\nval=L%i\n"
    "[string]\nID=ZPS_GOAL_1_LEVEL_12\nval=Level twelve: %i sales\n"
    "[string]\nID=ZPS_GOAL_2_LEVEL_12\nval=Broken %s\n"
    "[string]\nID=ZPS_GOAL_SELL_2\nval=Sell %i\n";

class GoalTest : public MapTest {
 protected:
  void SetUp() override {
    GoalLogics_Install();
    MapTest::SetUp();
    g_pGoalLinks = &m_Goals;
    g_LevelStats.Clear();
    g_GoalMgr.Init();
  }
  void TearDown() override {
    g_GoalMgr.Term();
    g_pGoalLinks = nullptr;
    g_LevelStats.Clear();
    MapTest::TearDown();
  }
  std::string Label(CGoalBase* p, bool bMini = false) {
    char s[GOAL_LABEL_SIZE];
    memset(s, 'x', sizeof(s));
    if (!(bMini ? p->FormatMiniLabelString(s) : p->FormatLabelString(s))) return "<none>";
    return s;
  }
  std::string Line() {
    char s[256];
    EXPECT_TRUE(g_GoalMgr.FillBarGoalText(s));
    return s;
  }
  void Frame(DWORD ms = 25) {
    g_dwDeltaTime = ms;
    g_dwGameTime += ms;
    g_GoalMgr.Update();
  }

  FakeGoalLinks m_Goals;
  gwtest::GameTexts m_Texts{kTexts};
};

TEST(GoalWordsAndCodes, RawTriplesMakeTheirClassesAndAgreeWithTheLevelLog) {
  const struct {
    const char* sWord;
    int d1, d2, nType;  // nType -1: no goal
  } cases[] = {{"NONNEGAPPEAL", 0, 0, 25}, {"NONEGAPPEAL", 0, 0, 25},    {"UPGRADE1", 1, 3, 15},
               {"UPGRADE4", -2, 0, 15},    {"RED", 1, 0, 23},           {"PINK", 2, 5, 23},
               {"HOUSEAPPEAL_1BR", 1, 5, 26}, {"HOUSEAPPEAL_6BR", 2, -5, 26}, {"UPGRADE", 1, 3, -1},
               {"HOUSE", 5, 0, -1},        {"HOUSE", 31, 1, -1},        {"MONEY", -1, 0, -1},
               {"PAINT", -1, 0, -1},       {"APPEAL", -40, 0, 22},      {"TUTORIAL", 9, 0, 5}};
  for (const auto& c : cases) {
    CGoalMgr mgr;
    const int nCode = CGoalMgr::GetGoalTypeFromString(c.sWord);
    ASSERT_GE(nCode, 0) << c.sWord;
    EXPECT_EQ(c.nType >= 0, mgr.AddGoalFromRawData(nCode, c.d1, c.d2)) << c.sWord;
    EXPECT_EQ(c.nType >= 0, GoalWords_GetRefusal(nCode, c.d1, c.d2) == nullptr) << c.sWord;
    ASSERT_EQ(c.nType >= 0 ? 1 : 0, mgr.GetNumGoals()) << c.sWord;
    if (c.nType >= 0) {
      EXPECT_EQ(c.nType, mgr.GetGoalAtIndex(0)->GetType()) << c.sWord;
    }
  }
  // Code 10 has no word but a level record may set it; 15 is refused raw
  // but still names the upgrade class for saved games; unknown codes make
  // nothing.
  EXPECT_EQ(-1, CGoalMgr::GetGoalTypeFromString("PRIME"));
  CGoalBase* p = CGoalMgr::CreateGoalObjectFromType(15);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(15, p->GetType());
  EXPECT_FALSE(CGoalMgr::InitGoalObjectFromRawData(p, 15, 1, 1));
  EXPECT_FALSE(CGoalMgr::InitGoalObjectFromRawData(p, GOAL_MONEY, 1, 1));  // not a money goal
  delete p;
  for (int nCode : {29, 100, 105, 206, 307, -1}) EXPECT_EQ(nullptr, CGoalMgr::CreateGoalObjectFromType(nCode));
}

TEST(GoalWordsAndCodes, GoalsPackIntoTheManagersSlotsAndAFifthIsRefused) {
  CGoalMgr mgr;
  EXPECT_TRUE(mgr.AreAllGoalsMet());  // no goals
  const int record[4][3] = {{0, 0, 0}, {GOAL_MONEY, 5000, 0}, {15, 1, 1}, {GOAL_PRIME, 2, 0}};
  for (const auto& t : record) mgr.AddGoalFromRawData(t[0], t[1], t[2]);
  ASSERT_EQ(2, mgr.GetNumGoals());
  EXPECT_EQ(GOAL_MONEY, mgr.GetGoalAtIndex(0)->GetType());
  EXPECT_EQ(GOAL_PRIME, mgr.GetGoalAtIndex(1)->GetType());
  EXPECT_EQ(nullptr, mgr.GetGoalAtIndex(2));
  EXPECT_EQ(nullptr, mgr.GetGoalAtIndex(-1));
  EXPECT_TRUE(mgr.AddBuyGoal(1));
  EXPECT_TRUE(mgr.AddRentGoal(100));
  EXPECT_FALSE(mgr.AddSellGoal(1));
  EXPECT_EQ(4, mgr.GetNumGoals());
  EXPECT_TRUE(mgr.ExistGoal(GOAL_RENT));
  EXPECT_FALSE(mgr.ExistGoal(GOAL_SELL));
}

TEST_F(GoalTest, GoalsTestTheTown) {
  Town(maptest::Row(5));
  // Appeal: a negative target is met at or below it, never by appeal >= 0.
  CGoalAppeal low, high;
  ASSERT_TRUE(low.Init(-10));
  ASSERT_TRUE(high.Init(0));
  for (int nAppeal : {-11, -10, -9, 0, 5}) {
    m_Goals.nAppeal = nAppeal;
    EXPECT_EQ(nAppeal <= -10, low.CheckIfMet()) << nAppeal;
    EXPECT_EQ(nAppeal >= 0, high.CheckIfMet()) << nAppeal;
  }
  EXPECT_EQ("Low -10", Label(&low));  // no needed text for a negative target

  // Empty plots: the label counts every empty plot, the test leaves out a
  // plot being built on.
  Build(0, 1);
  Build(1, 2, 0);
  CGoalEmpty empty;
  ASSERT_TRUE(empty.Init(3));
  ASSERT_EQ(1, Plot(2)->GetJob()->Init(2, JOBTYPE_CONSTRUCT, 1, 1000, 1, false));
  EXPECT_FALSE(empty.CheckIfMet());
  EXPECT_EQ("Empty 3", Label(&empty));
  Plot(2)->GetJob()->Term();
  EXPECT_TRUE(empty.CheckIfMet());

  // A full town: no empty plot and no demolition running.
  CGoalFull full;
  ASSERT_TRUE(full.Init());
  for (int i = 2; i < 5; i++) Build(i, 3, 0);
  EXPECT_TRUE(full.CheckIfMet());
  ASSERT_EQ(1, Plot(4)->GetJob()->Init(4, JOBTYPE_DEMOLISH, 0, 1000, 1, false));
  EXPECT_FALSE(full.CheckIfMet());

  // Four stars means exactly upgrade level 4; an upgrade goal from code 102
  // asks for level 2 or better.
  CGoalFourStar four;
  ASSERT_TRUE(four.Init(1));
  CGoalBase* pUp = CGoalMgr::CreateGoalObjectFromType(102);
  ASSERT_TRUE(CGoalMgr::InitGoalObjectFromRawData(pUp, 102, 1, 1));
  EXPECT_FALSE(pUp->CheckIfMet());
  CHouse* pHouse = Plot(0)->GetHouse();
  for (int n = 0; n < 2; n++) pHouse->SetUpgradeActive(n, true);
  EXPECT_TRUE(pUp->CheckIfMet());
  EXPECT_FALSE(four.CheckIfMet());
  for (int n = 2; n < 4; n++) pHouse->SetUpgradeActive(n, true);
  ASSERT_EQ(4, pHouse->GetUpgradeLevel());
  EXPECT_TRUE(four.CheckIfMet());
  delete pUp;

  // Appeal of houses counts the town's houses as well as the player's.
  CGoalNonNegAppeal nonNeg;
  ASSERT_TRUE(nonNeg.Init());
  for (int i = 0; i < 5; i++) Plot(i)->GetHouse()->SetAppeal(0);
  Plot(1)->GetHouse()->SetAppeal(-5);
  EXPECT_FALSE(nonNeg.CheckIfMet());
  Plot(1)->GetHouse()->SetAppeal(0);
  EXPECT_TRUE(nonNeg.CheckIfMet());
}

TEST_F(GoalTest, LabelsFollowTheirKeysArgumentsAndNeededCounts) {
  Town(maptest::Row(2));
  CGoalBuy buy;
  ASSERT_TRUE(buy.Init(3));
  const struct {
    int nBuys;
    const char* sLabel;
  } buys[] = {{0, "Buy 3 houses"}, {1, "Buy 3 houses (2 more)"}, {3, "Buy 3 houses"}, {4, "Buy 3 houses"}};
  for (const auto& c : buys) {
    g_LevelStats.Clear();
    for (int i = 0; i < c.nBuys; i++) g_LevelStats.IncBuys();
    EXPECT_EQ(c.sLabel, Label(&buy)) << c.nBuys;
  }
  ASSERT_TRUE(buy.Init(1));
  g_LevelStats.Clear();
  EXPECT_EQ("Buy 1 house", Label(&buy));

  // Paint: colour 0 puts the colour word before the model text, colours
  // 1..5 after it; the mini label always puts the colour first.
  CGoalPaint paint;
  ASSERT_TRUE(paint.Init(2, 0, 0));
  EXPECT_EQ("P1 2|any colour|homes", Label(&paint));
  EXPECT_EQ("P3 2|any colour|homes", Label(&paint, true));
  ASSERT_TRUE(paint.Init(2, 0, 1));
  EXPECT_EQ("P2 2|homes|red", Label(&paint));
  EXPECT_EQ("P3 2|red|homes", Label(&paint, true));

  // Upgrade: the first pass inserts the names (a '%' in them survives the
  // second pass as it reads), the second fills in the count.
  CGoalUpgrade up;
  ASSERT_TRUE(up.Init(2, 1, 2));
  const std::string sName = HD_GetPluralNameForModel(1);
  EXPECT_EQ("Up 2 " + sName + " to 100% two, 2 wanted", Label(&up));
  EXPECT_EQ("2 2* " + sName, Label(&up, true));

  CGoalRent rent;
  ASSERT_TRUE(rent.Init(2500));
  EXPECT_EQ("R$2,500", Label(&rent, true));

  // Null buffers and unknown tutorial kinds give no label.
  EXPECT_FALSE(buy.FormatLabelString(nullptr));
  CGoalTutorial tut;
  ASSERT_TRUE(tut.Init(1, 0));
  EXPECT_EQ("Construct a house", Label(&tut));
  ASSERT_TRUE(tut.Init(7, 0));
  EXPECT_EQ("<none>", Label(&tut));
}

TEST_F(GoalTest, CustomLabelsTakeTheManagersSlotInTheCampaignAndAreChecked) {
  gwtest::TempLog log;
  g_LevelMgr.SetLevel(12, 0);
  g_nPlayMode = 0;
  ASSERT_TRUE(g_GoalMgr.AddSellGoal(2));
  ASSERT_TRUE(g_GoalMgr.AddConstructGoal(2));
  EXPECT_EQ("Level twelve: 2 sales", Label(g_GoalMgr.GetGoalAtIndex(0)));
  EXPECT_EQ("C2", Label(g_GoalMgr.GetGoalAtIndex(1), true));  // mini labels keep their keys
  // "Broken %s" does not fit the construct goal's count: no text, logged.
  EXPECT_EQ("", Label(g_GoalMgr.GetGoalAtIndex(1)));
  EXPECT_NE(std::string::npos, log.Text().find("does not match"));
  // Outside the campaign, and for a goal the manager does not hold, the key.
  g_nPlayMode = 1;
  EXPECT_EQ("Sell 2", Label(g_GoalMgr.GetGoalAtIndex(0)));
  g_nPlayMode = 0;
  CGoalSell loose;
  ASSERT_TRUE(loose.Init(2));
  EXPECT_EQ("Sell 2", Label(&loose));
}

TEST_F(GoalTest, LongTextsAreCutToTheLabel) {
  const std::string sLong(300, 'w');
  gwtest::GameTexts texts("[string]\nID=ZPS_GOAL_BUY_2\nval=" + sLong + " %i\n[string]\nID=ZPS_GOAL_BASE_1\nval=" +
                          std::string(80, 'n') + " %i\n[string]\nID=ZPS_GOAL_BUY_4\nval=" + std::string(100, 'm') + "\n");
  Town(maptest::Row(1));
  CGoalBuy buy;
  ASSERT_TRUE(buy.Init(5));
  g_LevelStats.IncBuys();
  char s[GOAL_LABEL_SIZE + 16];
  memset(s, '#', sizeof(s));
  ASSERT_TRUE(buy.FormatLabelString(s));
  EXPECT_EQ(GOAL_LABEL_SIZE - 1, (int)strlen(s));
  EXPECT_EQ('#', s[GOAL_LABEL_SIZE]);
  char sLine[24];
  ASSERT_TRUE(g_GoalMgr.AddBuyGoal(5));
  ASSERT_TRUE(g_GoalMgr.FillBarGoalText(sLine));
  EXPECT_EQ(sizeof(sLine) - 1, strlen(sLine));
}

TEST_F(GoalTest, GoalLineSkipsHiddenGoals) {
  Town(maptest::Row(1));
  EXPECT_EQ(" ", Line());
  ASSERT_TRUE(g_GoalMgr.AddBuyGoal(2));
  ASSERT_TRUE(g_GoalMgr.AddMoneyGoal(1000));
  ASSERT_TRUE(g_GoalMgr.AddConstructGoal(2));
  g_GoalMgr.GetGoalAtIndex(1)->SetHidden();
  EXPECT_EQ(" # B2     # C2", Line());
  g_GoalMgr.GetGoalAtIndex(1)->Reveal();
  g_GoalMgr.GetGoalAtIndex(2)->SetHidden();
  EXPECT_EQ(" # B2     # M$1,000     ", Line());
}

// A level file whose money goal sits in record slot 2 behind a trigger.
class HiddenGoalTest : public GoalTest {
 protected:
  void Level(const std::string& sTriggers) {
    Files({{"MAPS/LEVELS/CAREER07.ZIF", "[Goals]\nGoal1_Type=NONE\nGoal2_Type=MONEY\nGoal2_Data1=1000\n"
                                        "Goal3_Type=CONSTRUCT\nGoal3_Data1=1\n[Triggers]\n" + sTriggers},
           {"MAPS/PLOTS/TOWN.ZIF", maptest::PlotFile(maptest::Row(2))},
           {"MAPS/LAYOUTS/TOWN.ZIF", "[Game Plots]\n"}});
    ASSERT_TRUE(g_MapMgr.InitPlots("TOWN"));
    ASSERT_TRUE(g_MapMgr.InitLayout("TOWN"));
    g_nPlayMode = 0;
    g_nLevel = 7;
    ASSERT_TRUE(g_LevelMgr.Init(7, 0));
    ASSERT_TRUE(g_GoalMgr.Init());
    for (int i = 0; i < 4; i++) {
      int t, d1, d2;
      ASSERT_TRUE(g_LevelMgr.GetPlayerGoalInfo(i, t, d1, d2));
      g_GoalMgr.AddGoalFromRawData(t, d1, d2);
    }
    ASSERT_EQ(2, g_GoalMgr.GetNumGoals());
    ASSERT_TRUE(g_GoalMgr.ReadHiddenGoals());
  }
  CGoalBase* Money() { return g_GoalMgr.GetGoalAtIndex(0); }
};

TEST_F(HiddenGoalTest, ATriggeredGoalWaitsItsTimerWhileTheMayorIsSilent) {
  Level("TriggerGoal1_Type=BUY\nTriggerGoal1_Data1=1\nTriggerGoal1_RevealTimer=4000\n");
  ASSERT_TRUE(Money()->IsHidden());
  ASSERT_TRUE(Money()->ExistTrigger());
  EXPECT_FALSE(g_GoalMgr.GetGoalAtIndex(1)->IsHidden());
  g_Player.AddMoney(5000, false);
  Frame();
  EXPECT_TRUE(Money()->IsMet());  // tested while hidden, silently
  EXPECT_FALSE(g_GoalMgr.AreAllGoalsMet());
  EXPECT_EQ(4000u, Money()->GetRevealTimer());  // the trigger is not met yet
  g_LevelStats.IncBuys();
  for (int i = 0; i < 80; i++) Frame();  // 2000 ms of play
  m_Goals.bTalking = true;
  for (int i = 0; i < 200; i++) Frame();  // the mayor talks: the timer waits
  EXPECT_EQ(2000u, Money()->GetRevealTimer());
  m_Goals.bTalking = false;
  for (int i = 0; i < 79; i++) Frame();
  EXPECT_TRUE(Money()->IsHidden());
  EXPECT_TRUE(m_Goals.asks.empty());
  Frame();
  EXPECT_FALSE(Money()->IsHidden());
  EXPECT_EQ(std::vector<std::string>{"NewGoal1"}, m_Goals.started);
  // A trigger once met stays met.
  g_LevelStats.Clear();
  Frame();
  EXPECT_TRUE(Money()->IsTriggerMet());
}

TEST_F(HiddenGoalTest, ANoneTriggerWaitsForTheShownGoalsAndAMissingLineKeepsTheGoalHidden) {
  Level("TriggerGoal1_Type=NONE\n");
  ASSERT_TRUE(Money()->IsHidden());
  m_Goals.bTopics = false;
  Frame();
  EXPECT_TRUE(m_Goals.asks.empty());  // the construct goal is not met
  g_LevelStats.IncConstructs();
  g_Player.AddMoney(5000, false);
  Frame();
  Frame();
  EXPECT_EQ(2u, m_Goals.asks.size());
  EXPECT_TRUE(Money()->IsHidden());
  EXPECT_TRUE(g_GoalMgr.AreAllGoalsMet());  // hidden goals count for the pass
  char s[256];
  g_GoalMgr.FillBarGoalText(s);
  EXPECT_EQ(std::string(" # C1"), s);
}

TEST_F(GoalTest, BadTriggersLeaveTheirGoalShown) {
  for (const char* s : {"TriggerGoal1_Type=NOSUCH\n", "TriggerGoal1_Type=HOUSE\nTriggerGoal1_Data1=99\n",
                        "TriggerGoal1_Data1=2\n", "TriggerGoal2_Type=BUY\n" /* no second goal */}) {
    ASSERT_TRUE(g_GoalMgr.Init());
    ASSERT_TRUE(g_GoalMgr.AddMoneyGoal(1000));
    CZepInfo info;
    const std::string sText = std::string("[Triggers]\n") + s;
    ASSERT_TRUE(info.LoadFromBuf(sText.data(), (int)sText.size()));
    g_GoalMgr.ReadHiddenGoals_FromZepInfo(info);
    EXPECT_FALSE(g_GoalMgr.GetGoalAtIndex(0)->IsHidden()) << s;
    EXPECT_FALSE(g_GoalMgr.ReadTriggerGoal(info, 1)) << s;
  }
  g_nPlayMode = 1;
  EXPECT_FALSE(g_GoalMgr.ReadHiddenGoals());
}

TEST_F(HiddenGoalTest, ASaveWithATriggerReloadsItsState) {
  Level("TriggerGoal1_Type=BUY\nTriggerGoal1_Data1=1\nTriggerGoal1_RevealTimer=4000\n");
  g_LevelStats.IncBuys();
  for (int i = 0; i < 10; i++) Frame();
  BYTE buf[GOALMGR_RECORD_MAX_BYTES];
  BYTE* pEnd = g_GoalMgr.Save(buf, buf + sizeof(buf));
  ASSERT_NE(nullptr, pEnd);
  const std::vector<BYTE> saved(buf, pEnd);
  g_GoalMgr.GetFirstGoal();
  g_GoalMgr.GetNextGoal();

  CGoalMgr loaded;
  ASSERT_EQ(pEnd, loaded.Load(buf, pEnd));
  ASSERT_EQ(2, loaded.GetNumGoals());
  CGoalBase* p = loaded.GetGoalAtIndex(0);
  EXPECT_TRUE(p->IsHidden());
  EXPECT_EQ(4000u - 250u, p->GetRevealTimer());
  ASSERT_TRUE(p->ExistTrigger());
  EXPECT_TRUE(p->IsTriggerMet());
  EXPECT_EQ(GOAL_BUY, p->GetTrigger()->GetType());
  BYTE again[GOALMGR_RECORD_MAX_BYTES];
  BYTE* pAgainEnd = loaded.Save(again, again + sizeof(again));
  EXPECT_EQ(saved, std::vector<BYTE>(again, pAgainEnd));

  // Every cut of the record fails, and so do a fifth goal, a trigger inside
  // a trigger and a field the class refuses.
  for (size_t n = 0; n < saved.size(); n++) EXPECT_EQ(nullptr, loaded.Load(saved.data(), saved.data() + n)) << n;
  EXPECT_EQ(0, loaded.GetNumGoals());
  std::vector<BYTE> bad = saved;
  SimRecord_PutInt(bad.data(), 5);
  EXPECT_EQ(nullptr, loaded.Load(bad.data(), bad.data() + bad.size()));
  bad = saved;
  SimRecord_PutInt(bad.data() + 4, -1);  // walk index
  EXPECT_EQ(nullptr, loaded.Load(bad.data(), bad.data() + bad.size()));
  // The trigger's has-trigger word: header 4, code, base 4 words, code, then
  // the trigger's met, hidden, timer, has-trigger.
  bad = saved;
  SimRecord_PutInt(bad.data() + 4 * (4 + 1 + 4 + 1 + 3), 1);
  EXPECT_EQ(nullptr, loaded.Load(bad.data(), bad.data() + bad.size()));
  bad = saved;
  SimRecord_PutInt(bad.data() + bad.size() - 4, -1);  // the construct goal's count
  EXPECT_EQ(nullptr, loaded.Load(bad.data(), bad.data() + bad.size()));
  EXPECT_EQ(nullptr, loaded.Save(buf, buf + 8));
}

}  // namespace
