// Every level of the content pack can be won with what it offers: the level
// files of the campaign's 43 levels and the six casual maps are in MAIN.REZ,
// read back through the level manager, and each goal of each level is
// checked against the level's feature gates and the blueprints the level
// starts with or can buy; every goal's labels read as sentences.
#include <gtest/gtest.h>

#include <cstring>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <set>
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

// Blueprints in the campaign: the last level on which the bar keeps a
// model's button locked, and the first level that starts with it owned.
// The bar sells models 1..6, 8 and 19..30; the Bungalow is always owned.
const std::map<int, int> kLockedThrough = {{1, 0},   {2, 3},   {3, 6},   {4, 11},  {5, 20},  {6, 30},  {8, 8},
                                           {19, 10}, {20, 15}, {21, 22}, {22, 25}, {23, 5},  {24, 14}, {25, 28},
                                           {26, 32}, {27, 7},  {28, 19}, {29, 24}, {30, 31}};
const std::map<int, int> kOwnedFrom = {{1, 1},   {2, 5},   {3, 8},   {4, 13},  {5, 22},  {6, 32},  {8, 10},
                                       {19, 12}, {20, 17}, {21, 24}, {22, 27}, {23, 7},  {24, 16}, {25, 30},
                                       {26, 34}, {27, 9},  {28, 21}, {29, 26}, {30, 33}};

// The starting town of a level from its layout file: how many plots of
// each model the player and the town own at the start. Absent while the
// pack has no layout for the level.
struct GoalTown {
  bool bPresent = false;
  int nPlayer[HOUSE_NUM_MODELS] = {};
  int nTown[HOUSE_NUM_MODELS] = {};
  int Count(int nModel) const {
    return nModel >= 0 && nModel < HOUSE_NUM_MODELS ? nPlayer[nModel] + nTown[nModel] : 0;
  }
  int TownPlots() const {
    int n = 0;
    for (int v : nTown) n += v;
    return n;
  }
};

struct Level {
  int nLevel, nMode;
  const CLevelMgr& m;
  const GoalTown& town;

  bool OwnedAtStart(int nModel) const {
    if (nModel == 1) return true;
    if (nMode != 0) return false;
    auto it = kOwnedFrom.find(nModel);
    return it != kOwnedFrom.end() && nLevel >= it->second;
  }
  bool Buyable(int nModel) const {
    auto it = kLockedThrough.find(nModel);
    return it != kLockedThrough.end() && (nMode != 0 || nLevel > it->second);
  }
  bool Constructible(int nModel) const { return OwnedAtStart(nModel) || Buyable(nModel); }
  // Built by the player, or standing in the starting town (to own or buy).
  bool Obtainable(int nModel, int nCount = 1) const { return Constructible(nModel) || town.Count(nModel) >= nCount; }
  bool AnyOfType(int nType) const {
    for (int nModel = 1; nModel < HOUSE_NUM_MODELS; ++nModel)
      if (HD_GetTypeFromModel(nModel) == nType && Constructible(nModel)) return true;
    return false;
  }
  // Something that raises a house's appeal: a park, paint or landscaping.
  bool AppealSource() const {
    return AnyOfType(HOUSE_TYPE_PARK) || m.IsPaintAvailable() || (m.IsLandscapeAvailable() && Obtainable(20));
  }
  bool HouseModelOrAny(int nModel) const {
    return nModel == 0 || (HD_GetTypeFromModel(nModel) == HOUSE_TYPE_HOUSE && Constructible(nModel));
  }

  // The rent the player's starting houses bring a collection, before any
  // appeal raises it.
  int StartRent() const {
    int n = 0;
    for (int nModel = 1; nModel < HOUSE_NUM_MODELS; ++nModel)
      if (HD_GetTypeFromModel(nModel) == HOUSE_TYPE_HOUSE)
        n += town.nPlayer[nModel] * HD_GetRentForModelEx(nModel, false, 0);
    return n;
  }
  // Why the goal is met before the player has done anything (by the
  // buildings, rent or money the level starts with); empty when it is not.
  std::string MetAtStart(int nType, int d1, int d2) const {
    switch (nType) {
      case GOAL_HOUSE:
        if (d1 <= 0 || d1 >= HOUSE_NUM_MODELS || town.nPlayer[d1] < d2) return "";
        return "the player starts with " + std::to_string(town.nPlayer[d1]) + " of model " + std::to_string(d1);
      case GOAL_RENT:
        return StartRent() >= d1 ? "the starting houses bring $" + std::to_string(StartRent()) + " a collection" : "";
      case GOAL_MONEY:
        return m.GetPlayerStartMoney() >= d1 ? "the player starts with the money" : "";
      default:
        return "";
    }
  }

  // Why the goal cannot be met on this level; empty when it can.
  std::string Unreachable(int nType, int d1, int d2) const {
    switch (nType) {
      case GOAL_BUY:
        if (town.bPresent && town.TownPlots() < d1) return "the town owns fewer plots than the player must buy";
        return d1 >= 0 ? "" : "negative target";
      case GOAL_FOURSTAR:
        // The fourth star comes only with a permit.
        return d1 <= 0 || (m.IsPermitAvailable() && Obtainable(9)) ? "" : "houses stop at three stars here";
      case GOAL_MONEY: case GOAL_COUNT: case GOAL_SELL: case GOAL_CONSTRUCT: case GOAL_RENT:
      case GOAL_DEMOLISH: case GOAL_REPAIR: case GOAL_EMPTY:
        return d1 >= 0 ? "" : "negative target";
      case GOAL_FULL:
        return "";
      case GOAL_WORKERS:
        return d1 >= 0 && d1 <= 99 ? "" : "more workers than a player can hold";
      case GOAL_HOUSE:
        if (d2 <= 0) return "count below 1";
        return Obtainable(d1, d2) ? "" : "model " + std::to_string(d1) + " cannot be built or bought here";
      case GOAL_BLUEPRINT:
        if (OwnedAtStart(d1)) return "blueprint " + std::to_string(d1) + " is owned from the start";
        return Buyable(d1) ? "" : "blueprint " + std::to_string(d1) + " is not sold on this level";
      case GOAL_TUTORIAL:
        return m.IsTutorialLevel() && d1 >= 1 && d1 <= 6 ? "" : "tutorial goal outside the tutorial";
      case GOAL_PRIME:
      case GOAL_PREMIER:
        return m.IsPrimeLotsAvailable() ? "" : "prime plots are not offered";
      case GOAL_INSPECT:
        return m.IsInspectionAvailable() && Obtainable(8) ? "" : "inspections are not offered";
      case GOAL_PERMIT:
        return m.IsPermitAvailable() && Obtainable(9) ? "" : "permits are not offered";
      case GOAL_DONATE:
        return Obtainable(7) ? "" : "no Bank to donate";
      case GOAL_UPGRADE:
        return "the plain upgrade code adds no goal";
      case GOAL_APPEAL: case GOAL_NONNEGAPPEAL: case GOAL_MINAPPEAL:
        return d1 <= 0 || AppealSource() ? "" : "nothing raises appeal";
      case GOAL_HOUSEAPPEAL:
        return AppealSource() ? "" : "nothing raises appeal";
      case GOAL_PAINT:
        return m.IsPaintAvailable() && HouseModelOrAny(d2) ? "" : "painting is not offered";
      case GOAL_LANDSCAPE:
        return m.IsLandscapeAvailable() && Obtainable(20) && HouseModelOrAny(d2) ? ""
                                                                                     : "landscaping is not offered";
      case GOAL_OWNTYPE:
        return d2 == 0 || AnyOfType(d2) ? "" : "no model of that type can be built";
      default:
        break;
    }
    if (nType == 104 && !(m.IsPermitAvailable() && Obtainable(9))) return "houses stop at three stars here";
    if (nType >= 101 && nType <= 104)
      return d1 >= 1 && HD_GetTypeFromModel(d2) == HOUSE_TYPE_HOUSE && Constructible(d2) ? "" : "upgrade of a house that cannot be built";
    if (nType >= 201 && nType <= 205)
      return m.IsPaintAvailable() && HouseModelOrAny(d2) ? "" : "painting is not offered";
    if (nType >= 301 && nType <= 306)
      return AppealSource() && Constructible(nType - 300) ? "" : "house appeal of a house that cannot be built";
    return "unknown goal code";
  }
};

const std::set<std::string> kGoalKeys = {
    "LevelTimeSecs",          "LevelExpertTimeSecs",    "SellFirstTimeSecs",       "DamageFirstTimeSecs",
    "DamageGameIntervalSecs", "DamageHouseIntervalSecs", "TaxesFirstTimeSecs",     "TaxesHouseIntervalSecs",
    "TaxesCompoundIntervalSecs", "HelpWantedFirstTimeSecs", "HelpWantedIntervalSecs", "HelpWantedMaxEvents",
    "ParkDirtyFirstTimeSecs", "ParkDirtyIntervalSecs",  "PlayerStartMoney",        "PlayerStartWorkers",
    "PlayerStartMaterials"};

bool IsGoalKey(const std::string& s) {
  if (kGoalKeys.count(s)) return true;
  for (int n = 1; n <= 4; ++n) {
    const std::string p = "Goal" + std::to_string(n);
    if (s == p + "_Type" || s == p + "_Data1" || s == p + "_Data2") return true;
  }
  return false;
}

class LevelGoals : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string sRez = std::string(GW_CONTENT_DATA) + "/MAIN.REZ";
    ASSERT_TRUE(m_Rez.Open(sRez.c_str())) << sRez;
    g_pLevelRezMgr = &m_Rez;
  }
  void TearDown() override {
    g_pLevelRezMgr = nullptr;
    g_nPlayMode = 0;
    while (CZepInfoType* t = g_ZepInfo.GetFirstType()) {
      g_ZepInfo.Delete(t);
      delete t;
    }
    m_Rez.Close();
  }
  // The pack's English texts into the game's information store.
  void LoadTexts() {
    CRezItm* pItem = m_Rez.GetRezFromPath("INFO\\LANG-ENGLISH", CRezMgr::StrToType("ZIF"));
    ASSERT_NE(nullptr, pItem);
    const BYTE* p = pItem->Load();
    ASSERT_NE(nullptr, p);
    ASSERT_TRUE(g_ZepInfo.LoadFromBuf(reinterpret_cast<const char*>(p), (int)pItem->GetSize()));
    pItem->UnLoad();
  }
  // The level file as the archive holds it: every key known, every goal
  // word known, the compounding interval never 0, the time limit sane.
  void CheckFile(const char* sPrefix, int nLevel, CZepInfo& info) {
    char sItem[64];
    snprintf(sItem, sizeof(sItem), "%s%02i", sPrefix, nLevel);
    SCOPED_TRACE(sItem);
    CRezItm* pItem = m_Rez.GetRezFromPath(sItem, CRezMgr::StrToType("ZIF"));
    ASSERT_NE(nullptr, pItem) << "missing from MAIN.REZ";
    const BYTE* p = pItem->Load();
    ASSERT_NE(nullptr, p);
    ASSERT_TRUE(info.LoadFromBuf(reinterpret_cast<const char*>(p), (int)pItem->GetSize()));
    pItem->UnLoad();
    CZepInfoElem* pGoals = info.GetElem("Goals", nullptr, nullptr);
    ASSERT_NE(nullptr, pGoals);
    for (CZepInfoType* t = info.GetFirstType(); t; t = t->Next()) {
      const std::string sType = t->GetTypeName();
      EXPECT_TRUE(sType == "Goals" || sType == "Triggers") << "section " << sType;
    }
    for (CZepInfoElemParam* q = pGoals->GetFirstParam(); q; q = static_cast<CZepInfoElemParam*>(q->Next())) {
      EXPECT_TRUE(IsGoalKey(q->GetName())) << "unknown key " << q->GetName();
    }
    for (int n = 1; n <= 4; ++n) {
      const std::string sKey = "Goal" + std::to_string(n) + "_Type";
      const char* sWord = info.GetValString("Goals", nullptr, nullptr, sKey.c_str(), nullptr);
      ASSERT_NE(nullptr, sWord) << sKey;
      EXPECT_GE(GoalWords_GetTypeFromString(sWord), 0) << sKey << "=" << sWord;
    }
    EXPECT_NE(0, info.GetValInt("Goals", nullptr, nullptr, "TaxesCompoundIntervalSecs", 0));
    const int nTime = info.GetValInt("Goals", nullptr, nullptr, "LevelTimeSecs", 0);
    EXPECT_GT(nTime, 0);
    EXPECT_LE(nTime, 21474);
  }
  // The layout's explicit plots and its player and town counts.
  GoalTown ReadTown(const CLevelMgr& m) {
    GoalTown town;
    const std::string sPath = std::string("MAPS_LAYOUTS_") + m.GetMapLayoutRezString();
    CRezItm* pItem = m_Rez.GetRezFromPath(sPath.c_str(), CRezMgr::StrToType("ZIF"));
    const BYTE* p = pItem ? pItem->Load() : nullptr;
    if (!p) return town;
    CZepInfo info;
    town.bPresent = info.LoadFromBuf(reinterpret_cast<const char*>(p), (int)pItem->GetSize()) != 0;
    pItem->UnLoad();
    for (int n = 1; n <= 24; ++n) {
      const std::string sPlot = "Plot " + std::to_string(n);
      const int nModel = info.GetValInt(sPlot.c_str(), nullptr, nullptr, "Model", -1);
      const int nOwner = info.GetValInt(sPlot.c_str(), nullptr, nullptr, "Owner", 0);
      if (nModel < 0 || nModel >= HOUSE_NUM_MODELS) continue;
      (nOwner == 1 ? town.nPlayer : town.nTown)[nModel]++;
    }
    for (int nModel = 0; nModel < HOUSE_NUM_MODELS; ++nModel) {
      const std::string sKey = "HouseModel" + std::to_string(nModel);
      town.nPlayer[nModel] += info.GetValInt("Player Plots", nullptr, nullptr, sKey.c_str(), 0);
      town.nTown[nModel] += info.GetValInt("Game Plots", nullptr, nullptr, sKey.c_str(), 0);
    }
    return town;
  }
  void CheckGoals(int nLevel, int nMode, const CLevelMgr& m) {
    const GoalTown town = ReadTown(m);
    if (!town.bPresent) m_nWithoutTown++;
    const Level level{nLevel, nMode, m, town};
    int nGoals = 0;
    for (int i = 0; i < 4; ++i) {
      int t, d1, d2;
      ASSERT_TRUE(m.GetPlayerGoalInfo(i, t, d1, d2));
      if (t == GOAL_NONE) continue;
      nGoals++;
      const char* sRefused = GoalWords_GetRefusal(t, d1, d2);
      EXPECT_EQ(nullptr, sRefused) << nLevel << " goal " << i + 1 << ": " << sRefused;
      EXPECT_EQ("", level.Unreachable(t, d1, d2))
          << (nMode ? "casual map " : "campaign level ") << nLevel << " goal " << i + 1 << ": code " << t << "("
          << d1 << ", " << d2 << ")";
      if (town.bPresent) {
        EXPECT_EQ("", level.MetAtStart(t, d1, d2))
            << (nMode ? "casual map " : "campaign level ") << nLevel << " goal " << i + 1 << ": code " << t << "("
            << d1 << ", " << d2 << ")";
      }
    }
    EXPECT_GT(nGoals, 0) << nLevel;
    EXPECT_GT(m.GetPlayerStartMoney(), 0);
    EXPECT_GT(m.GetPlayerStartWorkers(), 0);
    EXPECT_GT(m.GetTaxesCompoundIntervalMillis(), 0u);
  }
  CRezMgr m_Rez;
  int m_nWithoutTown = 0;
};

TEST_F(LevelGoals, EveryCampaignLevelCanBeWonWithWhatItOffers) {
  g_nPlayMode = 0;
  for (int n = 1; n <= LEVEL_LAST_CAREER; ++n) {
    CZepInfo info;
    ASSERT_NO_FATAL_FAILURE(CheckFile("MAPS_LEVELS_CAREER", n, info));
    CLevelMgr m;
    m.Init(n, 0);
    ASSERT_TRUE(m.LoadExternalLevelData());
    CheckGoals(n, 0, m);
  }
  if (m_nWithoutTown)
    printf("level goals: %i campaign levels checked without a starting town (no layout yet)\n", m_nWithoutTown);
}

TEST_F(LevelGoals, EveryCasualMapCanBeWonAndItsFileStatesWhatPlays) {
  // Casual maps play the game's own casual table; their files restate it
  // for the designers, and must agree with it.
  g_nPlayMode = 1;
  for (int n = 1; n <= LEVEL_LAST_ENDLESS; ++n) {
    CZepInfo info;
    ASSERT_NO_FATAL_FAILURE(CheckFile("MAPS_LEVELS_ENDLESS", n, info));
    CLevelMgr played;
    played.Init(n, 1);
    CheckGoals(n, 1, played);
    CLevelMgr stated;
    stated.SetLevel(n, 1);
    stated.LoadExternalLevelData_FromZepInfo(info);
    EXPECT_EQ(0, memcmp(&played.GetLevelData(), &stated.GetLevelData(), sizeof(LevelData_struct)));
  }
}

TEST_F(LevelGoals, TheCheckRefusesWhatTheBuiltInTableAsksForInVain) {
  // The built-in rows that no level can meet, which the files replace.
  g_nPlayMode = 0;
  CLevelMgr m;
  const struct {
    int nLevel, nSlot;
  } cases[] = {{6, 0}, {10, 0}, {11, 0}, {12, 1}, {13, 0}, {15, 1}, {16, 0}, {22, 1}, {22, 2}, {27, 2}};
  for (const auto& c : cases) {
    m.SetLevel(c.nLevel, 0);
    const GoalTown town;
    const Level level{c.nLevel, 0, m, town};
    int t, d1, d2;
    ASSERT_TRUE(m.GetPlayerGoalInfo(c.nSlot, t, d1, d2));
    EXPECT_NE("", level.Unreachable(t, d1, d2)) << c.nLevel << " " << t;
  }

  // A starting town that holds a Post Office makes level 6's own goal
  // reachable (it can be bought); a town of one plot cannot sell two.
  GoalTown town;
  town.bPresent = true;
  town.nTown[HOUSE_MODEL_POSTOFFICE] = 1;
  m.SetLevel(6, 0);
  const Level level{6, 0, m, town};
  EXPECT_EQ("", level.Unreachable(GOAL_HOUSE, HOUSE_MODEL_POSTOFFICE, 1));
  EXPECT_NE("", level.Unreachable(GOAL_HOUSE, HOUSE_MODEL_POSTOFFICE, 2));
  EXPECT_EQ("", level.Unreachable(GOAL_BUY, 1, 0));
  EXPECT_NE("", level.Unreachable(GOAL_BUY, 2, 0));

  // A Modern and a Townhome of the player's own: one Modern is owned before
  // play, two are not; their $9,000 of rent meets a goal of $9,000, not one
  // of $9,001.
  town.nPlayer[HOUSE_MODEL_4BR] = 1;
  town.nPlayer[HOUSE_MODEL_3BR] = 1;
  const struct {
    int nType, d1, d2;
    bool bMet;
  } starts[] = {{GOAL_HOUSE, HOUSE_MODEL_4BR, 1, true}, {GOAL_HOUSE, HOUSE_MODEL_4BR, 2, false},
                {GOAL_HOUSE, HOUSE_MODEL_5BR, 1, false}, {GOAL_RENT, 9000, 0, true},
                {GOAL_RENT, 9001, 0, false}, {GOAL_MONEY, m.GetPlayerStartMoney() + 1, 0, false}};
  for (const auto& c : starts)
    EXPECT_EQ(c.bMet, level.MetAtStart(c.nType, c.d1, c.d2) != "") << c.nType << " " << c.d1 << " " << c.d2;
}

}  // namespace

namespace {

// The pack's English texts against the level manager's and the model
// table's arguments: every level's title and every model's name.
TEST_F(LevelGoals, TitlesAndModelNamesComeFromThePacksTexts) {
  ASSERT_NO_FATAL_FAILURE(LoadTexts());

  for (int nMode = 0; nMode <= 1; ++nMode) {
    g_nPlayMode = nMode;
    for (int n = 1; n <= CLevelMgr::GetLastCustomLevel(nMode); ++n) {
      CLevelMgr m;
      m.SetLevel(n, nMode);
      const std::string sCity = m.GetCityName(true);
      const std::string sTitle = m.GetLevelTitle();
      EXPECT_FALSE(sCity.empty()) << nMode << " " << n;
      EXPECT_EQ(0u, sTitle.find(sCity)) << sTitle;
      if (nMode == 0 && n <= LEVEL_LAST_CITY_LEVEL) {
        EXPECT_NE(std::string::npos, sTitle.find(std::to_string(n))) << sTitle;
      } else if (nMode == 0) {
        EXPECT_GT(sTitle.size(), sCity.size()) << sTitle;
      }
    }
  }
  g_nPlayMode = 0;

  EXPECT_EQ(1, HD_Setup());
  std::set<std::string> names;
  for (int nModel = 0; nModel < HOUSE_NUM_MODELS; ++nModel) {
    const std::string sName = HD_GetNameForModel(nModel), sPlural = HD_GetPluralNameForModel(nModel);
    EXPECT_FALSE(sName.empty());
    EXPECT_NE(sName, sPlural);
    names.insert(sName);
  }
  EXPECT_EQ((size_t)HOUSE_NUM_MODELS, names.size());
  for (int nType = 0; nType < HOUSE_NUM_TYPES; ++nType) {
    EXPECT_STRNE("", HD_GetHouseTypeName(nType, false)) << nType;
    EXPECT_STRNE("", HD_GetHouseTypeName(nType, true)) << nType;
  }
}

}  // namespace

namespace {

// The goals' labels as a player reads them, from the pack's English texts:
// every goal of every level file (campaign levels, bonus levels and casual
// maps, hidden goals included), on the money menu (full label) and on the
// top bar (mini label), and one goal of every goal code. A label reads as a
// sentence: no format left in it, and the count is never followed by
// another number ("3 2 stars Moderns" reads as garbage).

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

class GoalTexts : public LevelGoals {
 protected:
  void SetUp() override {
    LevelGoals::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadTexts());
    ASSERT_EQ(1, HD_Setup());
  }
  void TearDown() override {
    g_GoalMgr.Term();
    LevelGoals::TearDown();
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
