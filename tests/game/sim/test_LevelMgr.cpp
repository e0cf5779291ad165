/*
 * Checks CLevelMgr, which fills one level's record from the built-in campaign or casual table for
 * a level and mode, sets timings from the level, and then lets a level file replace single keys.
 * Level files reach it as CZepInfo text: from an archive given through g_pLevelRezMgr, or once
 * from a folder on disk when the developer switches are on. The record saves as 660 bytes, the
 * level and mode as two int32 followed by the 652-byte level data, and Load refuses a head outside
 * the level range or the two modes. The fixture resets the play-mode, developer and archive
 * globals around each test. The goal-word functions, which turn goal names into codes and refuse
 * impossible goal triples, are checked alongside.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SimTestEnv.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/User.h"
#include "game/sim/GoalWords.h"
#include "game/sim/LevelMgr.h"
#include "lib/info/ZepInfo.h"

namespace {

using gwtest::SimArchive;
using gwtest::TempLog;
using gwtest::GameTexts;

// Every test starts in campaign play on a cleared manager and leaves the
// globals as it found them.
class LevelMgrTest : public ::testing::Test {
 protected:
  // Campaign play, no reading of level files from disk, no level archive; TearDown also empties
  // the developer folder that one test fills.
  void SetUp() override {
    g_nPlayMode = 0;
    g_bDevMode = false;
    g_bLoadLevelsFromFile = false;
    g_pLevelRezMgr = nullptr;
  }
  void TearDown() override {
    g_nPlayMode = 0;
    g_bDevMode = false;
    g_bLoadLevelsFromFile = false;
    g_pLevelRezMgr = nullptr;
    g_sDevLevelFolder[0] = 0;
  }
  // The override of a level file's text applied to level n of the campaign.
  void Override(int nLevel, const std::string& text) {
    // SetLevel runs first so the table row and default timings are in place, and the file's keys
    // replace only what they name.
    m.SetLevel(nLevel, 0);
    CZepInfo info;
    ASSERT_TRUE(info.LoadFromBuf(text.data(), (int)text.size()));
    EXPECT_TRUE(m.LoadExternalLevelData_FromZepInfo(info));
  }
  CLevelMgr m;
};

TEST_F(LevelMgrTest, DefaultTimingsScaleWithTheLevel) {
  // Worked values: campaign 18 and casual 3.
  m.SetLevel(18, 0);
  EXPECT_EQ(73000u, m.GetDamageFirstTimeMillis());
  EXPECT_EQ(3, m.GetHelpWantedMaxEvents());
  EXPECT_EQ(600000u, m.GetLevelTimer());
  EXPECT_EQ(300000u, m.GetLevelExpertTimeInMillis());
  // Casual level 3 gives first damage at 66 s, against 73 s for campaign level 18.
  m.SetLevel(3, 1);
  EXPECT_EQ(66000u, m.GetDamageFirstTimeMillis());
  EXPECT_EQ(30000u, m.GetSellFirstTimeMillis());

  // Both ends of the campaign range, and a bonus level taking the far end.
  struct {
    int nLevel;
    DWORD dwSell, dwDamageFirst, dwDamageGame, dwDamageHouse, dwTaxesFirst, dwCompound, dwTaxesHouse, dwHelpFirst,
        dwHelpInterval, dwParkFirst, dwParkInterval;
    int nHelpMax;
  } cases[] = {
      {4, 44000, 96000, 58000, 74000, 115000, 43000, 173000, 107000, 295000, 115000, 230000, 1},
      {35, 30000, 45000, 30000, 55000, 60000, 15000, 90000, 70000, 240000, 60000, 120000, 5},
      {40, 30000, 45000, 30000, 55000, 60000, 15000, 90000, 70000, 240000, 60000, 120000, 5},
  };
  // Level 35 and bonus level 40 give the same timings: past the campaign's last neighbourhood the
  // values stay at the far end.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nLevel);
    m.SetLevel(c.nLevel, 0);
    EXPECT_EQ(c.dwSell, m.GetSellFirstTimeMillis());
    EXPECT_EQ(c.dwDamageFirst, m.GetDamageFirstTimeMillis());
    EXPECT_EQ(c.dwDamageGame, m.GetDamageGameIntervalMillis());
    EXPECT_EQ(c.dwDamageHouse, m.GetDamageHouseIntervalMillis());
    EXPECT_EQ(c.dwTaxesFirst, m.GetTaxesFirstTimeMillis());
    EXPECT_EQ(c.dwCompound, m.GetTaxesCompoundIntervalMillis());
    EXPECT_EQ(c.dwTaxesHouse, m.GetTaxesHouseIntervalMillis());
    EXPECT_EQ(c.dwHelpFirst, m.GetHelpWantedFirstTimeMillis());
    EXPECT_EQ(c.dwHelpInterval, m.GetHelpWantedIntervalMillis());
    EXPECT_EQ(c.dwParkFirst, m.GetParkDirtyFirstTimeMillis());
    EXPECT_EQ(c.dwParkInterval, m.GetParkDirtyIntervalMillis());
    EXPECT_EQ(c.nHelpMax, m.GetHelpWantedMaxEvents());
  }

  // Values the table sets stay: level 2's first sale at 10 s, level 5's
  // first damage at 60 s, level 10's expert time above its limit.
  m.SetLevel(2, 0);
  EXPECT_EQ(10000u, m.GetSellFirstTimeMillis());
  m.SetLevel(5, 0);
  EXPECT_EQ(60000u, m.GetDamageFirstTimeMillis());
  EXPECT_EQ(150000u, m.GetLevelExpertTimeInMillis());
  m.SetLevel(10, 0);
  EXPECT_EQ(300000u, m.GetLevelTimer());
  EXPECT_EQ(450000u, m.GetLevelExpertTimeInMillis());
}

TEST_F(LevelMgrTest, LevelNumbersAreClampedAndLevelsBeyondTheTableAreEmpty) {
  const struct {
    int nAsked, nMode, nGot;
  } cases[] = {{0, 0, 1}, {-7, 0, 1}, {5000, 0, 999}, {1000, 1, 999}, {999, 0, 999}};
  for (const auto& c : cases) {
    m.SetLevel(c.nAsked, c.nMode);
    EXPECT_EQ(c.nGot, m.GetLevel()) << c.nAsked;
    EXPECT_EQ(c.nMode, m.GetMode());
  }

  // Campaign 44: a zero record with the default timings only.
  m.SetLevel(44, 0);
  const LevelData_struct& d = m.GetLevelData();
  EXPECT_EQ(0, d.nLevelID);
  EXPECT_EQ(0u, m.GetLevelTimer());
  EXPECT_EQ(0u, m.GetLevelExpertTimeInMillis());
  // The default first damage of 45 s matches the far end of the campaign range seen for level 35.
  EXPECT_EQ(45000u, m.GetDamageFirstTimeMillis());
  EXPECT_STREQ("", m.GetMapImageRezString());
  EXPECT_STREQ("", m.GetMapPlotRezString());
  EXPECT_STREQ("", m.GetMapLayoutRezString());
  EXPECT_STREQ("", m.GetMapThemeString());
  EXPECT_EQ(0, m.GetPlayerStartMoney());
  EXPECT_EQ(0, m.GetCityID());
  for (int i = 0; i < 4; ++i) {
    int t = -1, a = -1, b = -1;
    // Goal slots 0..3 answer with type 0 on an empty record; slots 4 and -1 are refused.
    EXPECT_TRUE(m.GetPlayerGoalInfo(i, t, a, b));
    EXPECT_EQ(0, t);
  }
  int t, a, b;
  EXPECT_FALSE(m.GetPlayerGoalInfo(4, t, a, b));
  EXPECT_FALSE(m.GetPlayerGoalInfo(-1, t, a, b));

  // A mode without a table gets nothing, not even default timings.
  m.SetLevel(3, 2);
  EXPECT_EQ(0u, m.GetDamageFirstTimeMillis());
}

TEST_F(LevelMgrTest, TableRowsGiveMapsResourcesCharacterAndGoals) {
  // Bonus level 36 takes the image and plots of Level03 but its own layout; its second goal is
  // appeal 50.
  m.SetLevel(36, 0);
  EXPECT_STREQ("Normal", m.GetMapThemeString());
  EXPECT_STREQ("Level03", m.GetMapImageRezString());
  EXPECT_STREQ("Level03", m.GetMapPlotRezString());
  EXPECT_STREQ("Level36", m.GetMapLayoutRezString());
  EXPECT_EQ(150000, m.GetPlayerStartMoney());
  EXPECT_EQ(5, m.GetPlayerStartWorkers());
  EXPECT_EQ(1250, m.GetPlayerStartMaterials());
  EXPECT_EQ(1, m.GetPersonID());
  EXPECT_EQ(1, m.GetCityID());
  EXPECT_EQ(4, m.GetHoodID());
  EXPECT_EQ(1431, m.GetLevelSeed());
  int t, a, b;
  ASSERT_TRUE(m.GetPlayerGoalInfo(1, t, a, b));
  EXPECT_EQ(GOAL_APPEAL, t);
  EXPECT_EQ(50, a);

  m.SetLevel(27, 0);
  // Level 27's fourth goal is type 102 with data 2 and 4.
  ASSERT_TRUE(m.GetPlayerGoalInfo(3, t, a, b));
  EXPECT_EQ(102, t);
  EXPECT_EQ(2, a);
  EXPECT_EQ(4, b);

  // Casual level 6 reads the casual table: image Level32, layout Endless6, city 8, and a money
  // goal of 50,000,000.
  m.SetLevel(6, 1);
  EXPECT_STREQ("Level32", m.GetMapImageRezString());
  EXPECT_STREQ("Endless6", m.GetMapLayoutRezString());
  EXPECT_EQ(8, m.GetCityID());
  ASSERT_TRUE(m.GetPlayerGoalInfo(0, t, a, b));
  EXPECT_EQ(GOAL_MONEY, t);
  EXPECT_EQ(50000000, a);
}

TEST_F(LevelMgrTest, LevelFileOverridesKeyByKey) {
  Override(18,
           "[Goals]\n"
           "DamageFirstTimeSecs=0\n"
           "PlayerStartMoney=123456\n"
           "Goal1_Type=money\n"
           "Goal1_Data1=77\n"
           "Goal2_Type=NOSUCHGOAL\n"
           "Goal2_Data1=11\n"
           "Goal2_Data2=12\n"
           "Goal3_Type=NONE\n"
           "[Triggers]\n"
           "TriggerGoal1_Type=RENT\n");
  // 0 stays 0: defaults are not applied again.
  EXPECT_EQ(0u, m.GetDamageFirstTimeMillis());
  EXPECT_EQ(123456, m.GetPlayerStartMoney());
  // Missing keys keep the table and default values.
  EXPECT_EQ(600000u, m.GetLevelTimer());
  EXPECT_EQ(3, m.GetHelpWantedMaxEvents());
  EXPECT_EQ(4, m.GetPlayerStartWorkers());
  int t, a, b;
  ASSERT_TRUE(m.GetPlayerGoalInfo(0, t, a, b));
  EXPECT_EQ(GOAL_MONEY, t);  // the word is compared ignoring case
  EXPECT_EQ(77, a);
  EXPECT_EQ(1, b);  // the table's data2 of level 18's first slot
  // A word outside the table keeps the code; the data are still read.
  ASSERT_TRUE(m.GetPlayerGoalInfo(1, t, a, b));
  EXPECT_EQ(GOAL_RENT, t);
  EXPECT_EQ(11, a);
  EXPECT_EQ(12, b);
  ASSERT_TRUE(m.GetPlayerGoalInfo(2, t, a, b));
  EXPECT_EQ(GOAL_NONE, t);
}

TEST_F(LevelMgrTest, LevelTimeFromAFileIsLimitedAndBadGoalWordsAreLogged) {
  TempLog log;
  // Milliseconds and the timer x 100 must stay inside 32 bits.
  const struct {
    const char* sValue;
    DWORD dwMillis;
  } cases[] = {{"99999999", 21474000u}, {"21474", 21474000u}, {"-5", 0u}, {"2147483647", 21474000u}, {"900", 900000u}};
  for (const auto& c : cases) {
    Override(7, std::string("[Goals]\nLevelTimeSecs=") + c.sValue + "\n");
    EXPECT_EQ(c.dwMillis, m.GetLevelTimer()) << c.sValue;
    EXPECT_LE((uint64_t)m.GetLevelTimer() * 100u, 0x7FFFFFFFull);
  }
  // An unknown goal word is written to the log as its key and value.
  Override(7, "[Goals]\nGoal4_Type=BOGUS\n");
  EXPECT_NE(std::string::npos, log.Text().find("Goal4_Type=BOGUS")) << log.Text();
}

TEST_F(LevelMgrTest, InitReadsTheCampaignFileFromTheArchiveOnly) {
  SimArchive rez;
  // CAREER05 replaces the money and the first goal's type, CAREER06 has no keys, and ENDLESS05
  // exists but is not read for casual level 5.
  ASSERT_TRUE(rez.Open({{"MAPS/LEVELS/CAREER05.ZIF", "[Goals]\nPlayerStartMoney=999\nGoal1_Type=SELL\n"},
                        {"MAPS/LEVELS/CAREER06.ZIF", "\n"},
                        {"MAPS/LEVELS/ENDLESS05.ZIF", "[Goals]\nPlayerStartMoney=999\n"}}));
  g_pLevelRezMgr = rez.Rez();

  EXPECT_TRUE(m.Init(5, 0));
  EXPECT_EQ(999, m.GetPlayerStartMoney());
  int t, a, b;
  ASSERT_TRUE(m.GetPlayerGoalInfo(0, t, a, b));
  EXPECT_EQ(GOAL_SELL, t);
  // Data1 of 2 is kept from before the file, since the file names only the goal's type.
  EXPECT_EQ(2, a);

  // A file with no keys, a missing file, and casual play keep the table.
  EXPECT_TRUE(m.Init(6, 0));
  EXPECT_EQ(75000, m.GetPlayerStartMoney());
  EXPECT_TRUE(m.Init(7, 0));
  EXPECT_FALSE(m.LoadExternalLevelData());
  EXPECT_EQ(75000, m.GetPlayerStartMoney());
  // Init succeeds in every case, and LoadExternalLevelData returns false where no file applies.
  EXPECT_TRUE(m.Init(5, 1));
  EXPECT_FALSE(m.LoadExternalLevelData());
  EXPECT_EQ(250000, m.GetPlayerStartMoney());

  // No archive at all: the table.
  g_pLevelRezMgr = nullptr;
  // The state archive is cleared too and put back afterwards, so no archive at all can be reached;
  // level 5 then keeps its table money of 25000.
  CRezMgr* pOld = g_pStateRezMgr;
  g_pStateRezMgr = nullptr;
  EXPECT_TRUE(m.Init(5, 0));
  EXPECT_EQ(25000, m.GetPlayerStartMoney());
  g_pStateRezMgr = pOld;
}

TEST_F(LevelMgrTest, DeveloperSwitchReadsTheFileOnDiskOnce) {
  // The folder's file sets workers to 9, and the first Init clears g_bLoadLevelsFromFile, so the
  // second Init turns to the archive, which is missing here, and level 4's table gives 3.
  gwtest::TempDir dir;
  ASSERT_TRUE(gwtest::WriteFile(dir.File("CAREER04.ZIF"), "[Goals]\nPlayerStartWorkers=9\n"));
  snprintf(g_sDevLevelFolder, sizeof(g_sDevLevelFolder), "%s", dir.Path().c_str());
  g_bDevMode = true;
  g_bLoadLevelsFromFile = true;
  m.Init(4, 0);
  EXPECT_EQ(9, m.GetPlayerStartWorkers());
  EXPECT_FALSE(g_bLoadLevelsFromFile);
  m.Init(4, 0);  // the archive now (none here): the table
  EXPECT_EQ(3, m.GetPlayerStartWorkers());
}

TEST_F(LevelMgrTest, SaveAndLoadRoundTripTheRecordByteForByte) {
  Override(12, "[Goals]\nDamageFirstTimeSecs=0\nGoal4_Type=WORKERS\nGoal4_Data1=9\n");
  // A buffer with 8 spare bytes of 0xAB: the record must end at 660, and the byte after it must
  // keep 0xAB.
  std::vector<BYTE> buf(LEVELMGR_SAVE_SIZE + 8, 0xAB);
  BYTE* pEnd = m.Save(buf.data());
  ASSERT_EQ(buf.data() + 660, pEnd);
  EXPECT_EQ(0xAB, buf[660]);
  // The head holds level 12 and mode 0 as int32, followed by the level data copied raw.
  int32_t head[2];
  memcpy(head, buf.data(), 8);
  EXPECT_EQ(12, head[0]);
  EXPECT_EQ(0, head[1]);
  EXPECT_EQ(0, memcmp(buf.data() + 8, &m.GetLevelData(), 652));

  // A second manager loads the record to the same level and data, and saving it again gives the
  // same 660 bytes.
  CLevelMgr other;
  ASSERT_EQ(buf.data() + 660, other.Load(buf.data()));
  EXPECT_EQ(12, other.GetLevel());
  EXPECT_EQ(0, memcmp(&other.GetLevelData(), &m.GetLevelData(), 652));
  std::vector<BYTE> again(660);
  other.Save(again.data());
  EXPECT_EQ(0, memcmp(again.data(), buf.data(), 660));

  // Null buffers return null.
  EXPECT_EQ(nullptr, m.Save(nullptr));
  EXPECT_EQ(nullptr, other.Load(nullptr));
  // Bounded forms: one byte short fails and writes or changes nothing.
  std::vector<BYTE> shortBuf(659, 0);
  EXPECT_EQ(nullptr, m.Save(shortBuf.data(), shortBuf.data() + shortBuf.size()));
  EXPECT_EQ(std::vector<BYTE>(659, 0), shortBuf);
  EXPECT_EQ(nullptr, other.Load(buf.data(), buf.data() + 659));
  EXPECT_EQ(buf.data() + 660, other.Load(buf.data(), buf.data() + 660));
}

TEST_F(LevelMgrTest, LoadRefusesBadRecordsAndEndsEveryName) {
  m.SetLevel(8, 0);
  std::vector<BYTE> good(660);
  m.Save(good.data());

  // Heads outside levels 1..999 or modes 0 and 1 are refused, and the receiving manager keeps its
  // earlier level 3 in mode 1.
  const struct {
    int32_t nLevel, nMode;
  } bad[] = {{0, 0}, {1000, 0}, {-1, 1}, {5, 2}, {5, -1}};
  for (const auto& c : bad) {
    std::vector<BYTE> buf = good;
    memcpy(buf.data(), &c.nLevel, 4);
    memcpy(buf.data() + 4, &c.nMode, 4);
    CLevelMgr other;
    other.SetLevel(3, 1);
    EXPECT_EQ(nullptr, other.Load(buf.data())) << c.nLevel << " " << c.nMode;
    EXPECT_EQ(3, other.GetLevel());
    EXPECT_EQ(1, other.GetMode());
  }

  // Names filled to the last byte come back terminated inside their buffers.
  std::vector<BYTE> buf = good;
  // Byte 8 + 64 is where the four 128-byte name fields start in this record; filling them with x
  // leaves no terminator, and Load ends each name at 127 characters.
  memset(buf.data() + 8 + 64, 'x', 4 * 128);
  CLevelMgr other;
  ASSERT_NE(nullptr, other.Load(buf.data()));
  EXPECT_EQ(127u, strlen(other.GetMapThemeString()));
  EXPECT_EQ(127u, strlen(other.GetMapImageRezString()));
  EXPECT_EQ(127u, strlen(other.GetMapPlotRezString()));
  EXPECT_EQ(127u, strlen(other.GetMapLayoutRezString()));
}

TEST_F(LevelMgrTest, CityNavigation) {
  // The last neighbourhood of a city is level 3, 6, 10, 15, 20, 25 or 30, or any level from 35 on.
  for (int n = 1; n <= 43; ++n) {
    m.SetLevel(n, 0);
    const bool bLast = n == 3 || n == 6 || n == 10 || n == 15 || n == 20 || n == 25 || n == 30 || n >= 35;
    EXPECT_EQ(bLast, m.IsLastHoodLevel()) << n;
  }
  const struct {
    int nLevel, nNext, nPrev;
  } cases[] = {{3, 4, -1}, {1, 4, -1}, {4, 7, 3}, {11, 16, 10}, {30, 31, 25}, {31, -1, 30}, {34, -1, 30}, {35, -1, 30}};
  for (const auto& c : cases) {
    m.SetLevel(c.nLevel, 0);
    EXPECT_EQ(c.nNext, m.GetNextCityLevel()) << c.nLevel;
    EXPECT_EQ(c.nPrev, m.GetPrevCityLevel()) << c.nLevel;
  }
  // Casual maps have no cities to walk.
  m.SetLevel(3, 1);
  EXPECT_FALSE(m.IsLastHoodLevel());
  EXPECT_EQ(-1, m.GetNextCityLevel());
  EXPECT_EQ(-1, m.GetPrevCityLevel());

  // Bonus levels run from 36 for city 1 to 43 for city 8, with 0 outside that range; the last
  // custom level is 43 in campaign play and 6 in casual play.
  EXPECT_EQ(36, CLevelMgr::GetBonusLevelForCityID(1));
  EXPECT_EQ(43, CLevelMgr::GetBonusLevelForCityID(8));
  EXPECT_EQ(0, CLevelMgr::GetBonusLevelForCityID(0));
  EXPECT_EQ(0, CLevelMgr::GetBonusLevelForCityID(9));
  EXPECT_EQ(43, CLevelMgr::GetLastCustomLevel(0));
  EXPECT_EQ(6, CLevelMgr::GetLastCustomLevel(1));
  EXPECT_EQ(g_LevelEndlessData, CLevelMgr::GetCustomLevelData(1));
}

TEST_F(LevelMgrTest, TutorialBonusAndFeatureGates) {
  // Level 3 is a tutorial level and level 4 is not; casual level 2 is not.
  m.SetLevel(3, 0);
  EXPECT_TRUE(m.IsTutorialLevel());
  m.SetLevel(4, 0);
  EXPECT_FALSE(m.IsTutorialLevel());
  m.SetLevel(2, 1);
  EXPECT_FALSE(m.IsTutorialLevel());

  // The bonus test reads the global play mode.
  m.SetLevel(37, 0);
  EXPECT_TRUE(m.IsBonusLevel());
  g_nPlayMode = 1;
  EXPECT_FALSE(m.IsBonusLevel());
  g_nPlayMode = 0;
  m.SetLevel(35, 0);
  EXPECT_FALSE(m.IsBonusLevel());

  // First level of each feature: campaign, casual.
  struct Gate {
    bool (CLevelMgr::*pTest)() const;
    int nCareer, nEndless;
  } gates[] = {{&CLevelMgr::IsPaintAvailable, 5, 1},       {&CLevelMgr::IsInspectionAvailable, 13, 3},
               {&CLevelMgr::IsLandscapeAvailable, 16, 3},   {&CLevelMgr::IsHelpWantedAvailable, 22, 3},
               {&CLevelMgr::IsDirtyParksAvailable, 24, 5},  {&CLevelMgr::IsPermitAvailable, 999, 999},
               {&CLevelMgr::IsPrimeLotsAvailable, 999, 999}};
  // For each global play mode this checks the level just before the first and the first itself,
  // skipping levels below 1. Mode 2 opens nothing, and a first level of 999 keeps permits and
  // prime lots to level 999 alone.
  for (const Gate& g : gates) {
    for (int nMode = 0; nMode <= 2; ++nMode) {
      g_nPlayMode = nMode;
      const int nFirst = nMode == 0 ? g.nCareer : g.nEndless;
      for (int n : {nFirst - 1, nFirst}) {
        if (n < 1) continue;
        m.SetLevel(n, 0);  // the manager's own mode does not matter
        EXPECT_EQ(nMode != 2 && n >= nFirst, (m.*g.pTest)()) << "mode " << nMode << " level " << n;
      }
    }
  }
}

TEST_F(LevelMgrTest, TitlesAndNames) {
  // Names for cities 1 and 2 and the four title formats; the titles come out in upper case, the
  // city names only when asked.
  GameTexts texts(
      "[string]\nID=ZPS_LEVELMGR_CITY_2\nval=Brookfall\n"
      "[string]\nID=ZPS_LEVELMGR_CITY_1\nval=Maple Vale\n"
      "[string]\nID=ZPS_LEVELMGR_TITLE_CAREER\nval=%s - NEIGHBORHOOD %i\n"
      "[string]\nID=ZPS_LEVELMGR_TITLE_TUTORIAL\nval=%s - TUTORIAL %i\n"
      "[string]\nID=ZPS_LEVELMGR_TITLE_CAREER_BONUS\nval=%s - BONUS\n"
      "[string]\nID=ZPS_LEVELMGR_TITLE_CASUAL\nval=%s %i\n");
  m.SetLevel(5, 0);
  EXPECT_STREQ("Brookfall", m.GetCityName(false));
  EXPECT_STREQ("BROOKFALL", m.GetCityName(true));
  EXPECT_STREQ("BROOKFALL - NEIGHBORHOOD 5", m.GetLevelTitle());
  m.SetLevel(2, 0);
  EXPECT_STREQ("MAPLE VALE - TUTORIAL 2", m.GetLevelTitle());
  m.SetLevel(36, 0);
  EXPECT_STREQ("MAPLE VALE - BONUS", m.GetLevelTitle());
  // A casual text asking for more than the city gets the default (empty).
  g_nPlayMode = 1;
  m.SetLevel(1, 1);
  EXPECT_STREQ("", m.GetLevelTitle());
  // Cities without a name key and outside 1..8.
  m.SetLevel(44, 0);
  EXPECT_STREQ("", m.GetCityName(true));
  EXPECT_STREQ("", m.GetPersonName(false));
  m.SetLevel(31, 0);
  // Level 31 has a person name, and its upper-case form has no lower-case letter.
  EXPECT_STRNE("", m.GetPersonName(false));
  std::string sUpper = m.GetPersonName(true);
  for (char ch : sUpper) EXPECT_FALSE(islower((unsigned char)ch));
}

TEST_F(LevelMgrTest, ValleyPrideIsTheVotedCitysBonusLevel) {
  const int nOldVote = g_User.GetCityVoted();
  // With city 3 voted, its bonus level 38 is the Valley Pride level, while 37 and ordinary level 8
  // are not; the earlier vote is put back at the end.
  g_User.SetCityVoted(3);
  m.SetLevel(38, 0);
  EXPECT_TRUE(m.IsValleyPrideLevel());
  m.SetLevel(37, 0);
  EXPECT_FALSE(m.IsValleyPrideLevel());
  m.SetLevel(8, 0);  // city 3, not a bonus level
  EXPECT_FALSE(m.IsValleyPrideLevel());
  g_User.SetCityVoted(nOldVote);
}

TEST(GoalWords, WordsAndCodes) {
  const struct {
    const char* sWord;
    int nType;
  } cases[] = {{"NONE", 0},       {"money", 1},    {"Upgrade", 15},        {"UPGRADE3", 103}, {"pink", 205},
               {"NONEGAPPEAL", 25}, {"NONNEGAPPEAL", 25}, {"HOUSEAPPEAL_6BR", 306}, {"OWNTYPE", 28},
               {"PRIME", -1},     {"", -1},        {" MONEY", -1}};
  for (const auto& c : cases) EXPECT_EQ(c.nType, GoalWords_GetTypeFromString(c.sWord)) << c.sWord;
  EXPECT_EQ(-1, GoalWords_GetTypeFromString(nullptr));
  EXPECT_EQ(-1, CLevelMgr::GetGoalTypeFromString("PRIME"));
  EXPECT_STREQ("HOUSEAPPEAL_2BR", GoalWords_GetString(302));
  EXPECT_EQ(nullptr, GoalWords_GetString(10));
}

}  // namespace

namespace {

TEST(GoalWords, RefusedTriples) {
  const struct {
    int nType, d1, d2;
    bool bRefused;
  } cases[] = {{0, 0, 0, false},   {1, 115000, 0, false}, {1, -1, 0, true},    {2, 31, 1, true},  {2, 5, 0, true},
               {2, 5, 1, false},   {4, -1, 0, true},      {15, 1, 4, true},    {102, 2, 4, false}, {102, -2, 4, false},
               {205, 1, 0, false}, {13, 5, 1, false},     {10, 2, 0, false},   {22, -30, 0, false}, {99, 0, 0, true},
               {-1, 0, 0, true},   {306, 1, 10, false},   {307, 1, 1, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.bRefused, GoalWords_GetRefusal(c.nType, c.d1, c.d2) != nullptr) << c.nType << " " << c.d1;
  }
}

TEST_F(LevelMgrTest, SetUpLogsGoalsThatAddNothingAndCompoundingSurvivesAZeroInterval) {
  TempLog log;
  SimArchive rez;
  // Goal 2 names only UPGRADE, and goal 3 names HOUSE with data1 40; both are logged with their
  // full triples, {15, 8, 1} and {2, 40, 1}, and goal 1 is not logged.
  ASSERT_TRUE(rez.Open({{"MAPS/LEVELS/CAREER09.ZIF",
                         "[Goals]\nGoal2_Type=UPGRADE\nGoal3_Type=HOUSE\nGoal3_Data1=40\nTaxesCompoundIntervalSecs=0\n"}}));
  g_pLevelRezMgr = rez.Rez();
  m.Init(9, 0);
  EXPECT_EQ(2, m.LogRefusedGoals());
  const std::string sLog = log.Text();
  EXPECT_NE(std::string::npos, sLog.find("level 9 (mode 0) goal 2 {15, 8, 1}")) << sLog;
  EXPECT_NE(std::string::npos, sLog.find("goal 3 {2, 40, 1}")) << sLog;
  EXPECT_EQ(std::string::npos, sLog.find("goal 1 ")) << sLog;

  // A zero interval leaves the count; otherwise whole intervals count.
  EXPECT_EQ(0u, m.GetTaxesCompoundIntervalMillis());
  // With a zero interval the count passed in comes back as is: 2 for 100000 ms.
  EXPECT_EQ(2, m.GetTaxesCompoundCount(100000, 2));
  m.SetLevel(9, 0);  // default interval 38 s at level 9
  EXPECT_EQ(38000u, m.GetTaxesCompoundIntervalMillis());
  // With 38000 ms intervals, 76000 ms holds two whole intervals and 75999 ms holds one.
  EXPECT_EQ(2, m.GetTaxesCompoundCount(76000, 0));
  EXPECT_EQ(1, m.GetTaxesCompoundCount(75999, 0));
}

}  // namespace
