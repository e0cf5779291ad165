// The goals' labels as a player reads them, from the pack's English texts:
// every goal of every level file (campaign levels, bonus levels and casual
// maps, hidden goals included), on the money menu (full label) and on the
// top bar (mini label), and one goal of every goal code. A label reads as a
// sentence: no format left in it, and the count is never followed by
// another number ("3 2 stars Moderns" reads as garbage).
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <regex>
#include <string>

#include "engine/rezmgr/RezMgr.h"
#include "game/app/GameGlobals.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/GoalWords.h"
#include "game/sim/HouseData.h"
#include "game/sim/LevelMgr.h"
#include "lib/info/ZepInfo.h"

namespace {

// Why a label does not read well; empty when it does.
std::string Garbled(const std::string& sLabel) {
  if (sLabel.empty()) return "empty";
  if (sLabel.find('%') != std::string::npos) return "a format is left in it";
  // The first number that is not money is the count; a number straight
  // after it (a blank or a hyphen between) makes two counts.
  static const std::regex kCountThenNumber("(^|[^$\\d,])\\d+[ -]+\\$?\\d");
  if (std::regex_search(sLabel, kCountThenNumber)) return "a number follows the count";
  return std::string();
}

class GoalTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string sRez = std::string(GW_CONTENT_DATA) + "/MAIN.REZ";
    ASSERT_TRUE(m_Rez.Open(sRez.c_str())) << sRez;
    g_pLevelRezMgr = &m_Rez;
    CRezItm* pItem = m_Rez.GetRezFromPath("INFO\\LANG-ENGLISH", CRezMgr::StrToType("ZIF"));
    ASSERT_NE(nullptr, pItem);
    const BYTE* p = pItem->Load();
    ASSERT_NE(nullptr, p);
    ASSERT_TRUE(g_ZepInfo.LoadFromBuf(reinterpret_cast<const char*>(p), (int)pItem->GetSize()));
    pItem->UnLoad();
    ASSERT_EQ(1, HD_Setup());
  }
  void TearDown() override {
    g_GoalMgr.Term();
    g_pLevelRezMgr = nullptr;
    g_nPlayMode = 0;
    while (CZepInfoType* t = g_ZepInfo.GetFirstType()) {
      g_ZepInfo.Delete(t);
      delete t;
    }
    m_Rez.Close();
  }
  // Both labels of every goal the manager holds.
  int CheckGoals(const std::string& sWhere) {
    int nLabels = 0;
    for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) {
      CGoalBase* pGoal = g_GoalMgr.GetGoalAtIndex(i);
      char sFull[GOAL_LABEL_SIZE] = "", sMini[GOAL_LABEL_SIZE] = "";
      EXPECT_TRUE(pGoal->FormatLabelString(sFull)) << sWhere << " goal " << i + 1;
      EXPECT_TRUE(pGoal->FormatMiniLabelString(sMini)) << sWhere << " goal " << i + 1;
      for (const char* s : {sFull, sMini})
        EXPECT_EQ("", Garbled(s)) << sWhere << " goal " << i + 1 << " (code " << pGoal->GetType() << ") reads \"" << s
                                  << "\"";
      nLabels += 2;
    }
    return nLabels;
  }
  CRezMgr m_Rez;
};

// Every goal of every level as the play screen sets it up.
TEST_F(GoalTexts, EveryGoalOfEveryLevelReadsAsASentence) {
  int nLabels = 0;
  for (int nMode = 0; nMode <= 1; nMode++) {
    g_nPlayMode = nMode;
    for (int n = 1; n <= (nMode ? LEVEL_LAST_ENDLESS : LEVEL_LAST_CAREER); n++) {
      g_nLevel = n;
      g_LevelMgr.Init(n, nMode);
      g_GoalMgr.Init();
      for (int nSlot = 0; nSlot < LEVEL_NUM_GOALS; nSlot++) {
        int nCode = 0, nData1 = 0, nData2 = 0;
        ASSERT_TRUE(g_LevelMgr.GetPlayerGoalInfo(nSlot, nCode, nData1, nData2));
        g_GoalMgr.AddGoalFromRawData(nCode, nData1, nData2);
      }
      g_GoalMgr.ReadHiddenGoals();
      const std::string sWhere = (nMode ? "casual map " : "campaign level ") + std::to_string(n);
      const int nGot = CheckGoals(sWhere);
      EXPECT_GT(nGot, 0) << sWhere;
      nLabels += nGot;
    }
  }
  EXPECT_GT(nLabels, 2 * (LEVEL_LAST_CAREER + LEVEL_LAST_ENDLESS));
}

// One goal of each code with a count above one, for the labels no level
// file asks for yet.
TEST_F(GoalTexts, EveryGoalCodeReadsAsASentence) {
  g_nPlayMode = 1;  // no level's own labels
  int nCodes = 0;
  for (int nCode = 1; nCode <= 306; nCode++) {
    const int nData1 = nCode == GOAL_HOUSE || nCode == GOAL_PREMIER ? 2 : 3;
    const int nData2 = nCode == GOAL_HOUSE || nCode == GOAL_PREMIER ? 3 : nCode == GOAL_OWNTYPE ? 1 : 2;
    if (GoalWords_GetRefusal(nCode, nData1, nData2) || !std::unique_ptr<CGoalBase>(CGoalMgr::CreateGoalObjectFromType(nCode)))
      continue;
    g_GoalMgr.Init();
    ASSERT_TRUE(g_GoalMgr.AddGoalFromRawData(nCode, nData1, nData2)) << nCode;
    CheckGoals("code " + std::to_string(nCode));
    nCodes++;
  }
  EXPECT_GE(nCodes, 40);
}

TEST(GoalTextsCheck, TellsAGarbledLabelFromAGoodOne) {
  const struct {
    const char* sLabel;
    bool bGood;
  } cases[] = {
      {"3 two-star Moderns", true},   {"Upgrade 3 Moderns to two stars (2 needed)", true},
      {"Rent $9,000", true},          {"3 Moderns, appeal 40", true},
      {"Bank $1,250,000", true},      {"3 2 stars Moderns", false},
      {"1 3 stars Villa", false},     {"Own 2 3-star Villas", false},
      {"Keep %i lots", false},        {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bGood, Garbled(c.sLabel).empty()) << c.sLabel;
}

}  // namespace
