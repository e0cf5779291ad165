// The words the player reads, as the built pack holds them: every level's
// talk file has lines of its own, each campaign level opens, passes and fails
// in its own words, the mayors and the foreman have more than one line where
// they repeat themselves, and the texts keep to one (US) spelling.
//
// Variety comes from the files, not from shuffled topics: a shuffle reseeds
// the game's shared generator when the level's talk is loaded, so it would
// change how every level plays.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "game/sim/LevelMgr.h"
#include "lib/info/ZepInfo.h"

namespace {

// Spellings a player of this game should not meet, as whole words: only
// the British forms ("colors" is fine, "colours" is not).
bool HasBritish(const std::string& s, std::string* pWord) {
  static const std::regex re(
      "\\b(colour\\w*|cosy|cosier|neighbour\\w*|honour\\w*|practised|practise|flavour\\w*|cheques?|refinerys)\\b",
      std::regex::icase);
  std::smatch m;
  if (!std::regex_search(s, m, re)) return false;
  if (pWord) *pWord = m.str(0);
  return true;
}

class TalkWords : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string sRez = std::string(GW_CONTENT_DATA) + "/MAIN.REZ";
    ASSERT_TRUE(m_Rez.Open(sRez.c_str())) << sRez;
  }
  void TearDown() override { m_Rez.Close(); }

  // The text of a ZIF item of the pack, empty when it is missing.
  std::string Text(const std::string& sPath) {
    CRezItm* pItem = m_Rez.GetRezFromPath(sPath.c_str(), CRezMgr::StrToType("ZIF"));
    if (!pItem) return std::string();
    const BYTE* p = pItem->Load();
    std::string s = p ? std::string(reinterpret_cast<const char*>(p), pItem->GetSize()) : std::string();
    pItem->UnLoad();
    return s;
  }
  bool Load(const std::string& sPath, CZepInfo& info) {
    const std::string s = Text(sPath);
    return !s.empty() && info.LoadFromBuf(s.c_str(), (int)s.size());
  }
  static int NumLines(const CZepInfo& info, const char* sTopic) {
    int n = 0;
    char sKey[16];
    for (;; ++n) {
      snprintf(sKey, sizeof(sKey), "text%d", n + 1);
      if (!info.GetValString(sTopic, nullptr, nullptr, sKey, nullptr)) return n;
    }
  }
  // The first line of a topic as a level shows it: the level's own, else its
  // mayor's, else the common one.
  std::string Resolved(int nLevel, const char* sTopic) {
    for (const std::string& sFile :
         {"TALKS\\LEVELS\\LEVEL" + std::to_string(nLevel),
          "TALKS\\PEOPLE\\PERSON" + std::to_string(g_LevelCareerData[nLevel].nPersonID), std::string("TALKS\\GENERAL")}) {
      CZepInfo info;
      if (!Load(sFile, info)) continue;
      if (const char* s = info.GetValString(sTopic, nullptr, nullptr, "text1", nullptr)) return s;
    }
    return std::string();
  }
  // Every ZIF item of the pack, by path.
  void CollectZifs(CRezDir* pDir, const std::string& sPath, std::map<std::string, std::string>& out) {
    const DWORD nZif = CRezMgr::StrToType("ZIF");
    for (CRezTyp* pTyp = pDir->GetFirstType(); pTyp; pTyp = pDir->GetNextType(pTyp))
      for (CRezItm* pItem = pDir->GetFirstItem(pTyp); pItem; pItem = pDir->GetNextItem(pItem)) {
        if (pItem->GetType() != nZif) continue;
        const BYTE* p = pItem->Load();
        if (p) out[sPath + pItem->GetName()] = std::string(reinterpret_cast<const char*>(p), pItem->GetSize());
        pItem->UnLoad();
      }
    for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub))
      CollectZifs(pSub, sPath + pSub->GetDirName() + "\\", out);
  }

  CRezMgr m_Rez;
};

std::string FirstSentence(const std::string& s) {
  const size_t n = s.find_first_of(".!?");
  return n == std::string::npos ? s : s.substr(0, n + 1);
}

TEST_F(TalkWords, EveryLevelHasLinesOfItsOwnAndEveryIntroItsOwnOpening) {
  std::map<std::string, int> openings;
  CZepInfo general;
  ASSERT_TRUE(Load("TALKS\\GENERAL", general));
  for (int n = 1; n <= 44; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    CZepInfo info;
    ASSERT_TRUE(Load("TALKS\\LEVELS\\LEVEL" + std::to_string(n), info)) << "missing or unreadable";
    int nTopics = 0;
    for (CZepInfoType* pType = info.GetFirstType(); pType; pType = pType->Next())
      if (NumLines(info, pType->GetTypeName()) > 0) ++nTopics;
    EXPECT_GT(nTopics, 0) << "no lines of its own";
    // The campaign's intro signs (the bonus levels have words of their own
    // elsewhere): each opens differently from every other one.
    if (n <= 35) {
      const char* sIntro = info.GetValString("Intro", nullptr, nullptr, "text1", nullptr);
      ASSERT_NE(nullptr, sIntro) << "the intro sign falls back to the common words";
      const std::string sOpening = FirstSentence(sIntro);
      auto it = openings.find(sOpening);
      EXPECT_TRUE(it == openings.end()) << "opens like level " << it->second << ": " << sOpening;
      openings[sOpening] = n;
    }
  }
  // The common intro has alternatives, taken in turn, for any level that
  // falls back.
  EXPECT_GE(NumLines(general, "Intro"), 2);
  for (CZepInfoType* pType = general.GetFirstType(); pType; pType = pType->Next())
    EXPECT_FALSE(general.GetValBool(pType->GetTypeName(), nullptr, nullptr, "Randomize", false)) << pType->GetTypeName();
}

// Within a city no two levels pass, or fail, with the same words.
TEST_F(TalkWords, EveryLevelOfACityPassesAndFailsInItsOwnWords) {
  std::map<std::string, int> passes, fails;
  for (int n = 1; n <= 35; ++n) {
    const int nCity = g_LevelCareerData[n].nCityID;
    const std::string sPass = Resolved(n, "Pass"), sFail = Resolved(n, "Fail");
    ASSERT_FALSE(sPass.empty()) << n;
    const std::string sPassKey = std::to_string(nCity) + sPass, sFailKey = std::to_string(nCity) + sFail;
    EXPECT_EQ(0u, passes.count(sPassKey)) << "level " << n << " passes like level " << passes[sPassKey] << ": " << sPass;
    passes[sPassKey] = n;
    // The lessons show no deadline, so they cannot fail.
    if (g_LevelCareerData[n].nCityID == g_LevelCareerData[1].nCityID) continue;
    EXPECT_EQ(0u, fails.count(sFailKey)) << "level " << n << " fails like level " << fails[sFailKey] << ": " << sFail;
    fails[sFailKey] = n;
  }
}

// At a held pass every goal is ticked while damaged or taxed houses keep the
// neighborhood from its end: what the mayor says there, on every level,
// names what holds it (the repairs, the taxes) and speaks of no goal as
// still to do.
TEST_F(TalkWords, AHeldPassNamesWhatHoldsItAndNoGoalLeftToDo) {
  const struct {
    const char* sTopic;
    std::vector<const char*> need;
  } held[] = {{"GoalMetWithDamage", {"repair"}},
              {"GoalMetWithTaxes", {"tax"}},
              {"GoalMetWithDamageAndTaxes", {"repair", "tax"}}};
  static const std::regex undone("\\b(that|this|a|one more|the last) goal\\b|goal is done", std::regex::icase);
  static const std::regex met("every goal|all (of )?(the |your )?goals", std::regex::icase);
  for (int n = 1; n <= LEVEL_LAST_CAREER; ++n)
    for (const auto& h : held) {
      SCOPED_TRACE("level " + std::to_string(n) + ", " + h.sTopic);
      std::string s = Resolved(n, h.sTopic);
      ASSERT_FALSE(s.empty());
      EXPECT_FALSE(std::regex_search(s, undone)) << s;
      EXPECT_TRUE(std::regex_search(s, met)) << "says that the goals are met: " << s;
      for (char& c : s) c = char(std::tolower((unsigned char)c));
      for (const char* sWord : h.need) EXPECT_NE(std::string::npos, s.find(sWord)) << s;
    }
}

TEST_F(TalkWords, MayorsAndTheForemanSayMoreThanOneThing) {
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE("mayor " + std::to_string(n));
    CZepInfo info;
    ASSERT_TRUE(Load("TALKS\\PEOPLE\\PERSON" + std::to_string(n), info));
    for (const char* sTopic : {"Pass", "Fail", "LevelPerfect", "Intro2"}) EXPECT_GE(NumLines(info, sTopic), 2) << sTopic;
  }
  for (int n = 1; n <= 6; ++n) {
    CZepInfo info;
    ASSERT_TRUE(Load("TALKS\\HOODS\\HOOD" + std::to_string(n), info));
    EXPECT_NE(nullptr, info.GetFirstType()) << "neighborhood " << n << " has no topics";
  }
  // The foreman: every topic has alternatives, said in turn, except the
  // refusals to construct, which name exactly what is missing.
  CZepInfo worker;
  ASSERT_TRUE(Load("TALKS\\WORKER", worker));
  int nTopics = 0;
  for (CZepInfoType* pType = worker.GetFirstType(); pType; pType = pType->Next()) {
    const std::string sName = pType->GetTypeName();
    if (sName.rfind("Worker_CantConstruct", 0) == 0) continue;
    ++nTopics;
    EXPECT_GE(NumLines(worker, sName.c_str()), 2) << sName;
  }
  EXPECT_GE(nTopics, 50);
}

// Every text of the pack a player reads (talk, letters, the game's strings;
// comments and keys aside), and the words drawn into the pictures (help
// pages, sign headers, the royalty check), in US spelling.
TEST_F(TalkWords, PlayerTextsUseUsSpelling) {
  std::map<std::string, std::string> zifs;
  CollectZifs(m_Rez.GetRootDir(), "", zifs);
  ASSERT_GT(zifs.size(), 60u);
  bool bSawLetters = false, bSawStrings = false;
  for (const auto& [sPath, sText] : zifs) {
    bSawLetters = bSawLetters || sPath.find("CAREERMAIL") != std::string::npos;
    bSawStrings = bSawStrings || sPath.find("LANG-ENGLISH") != std::string::npos;
    std::istringstream in(sText);
    std::string sLine;
    for (int nLine = 1; std::getline(in, sLine); ++nLine) {
      const size_t nStart = sLine.find_first_not_of(" \t");
      if (nStart == std::string::npos || sLine[nStart] == '#' || sLine[nStart] == ';') continue;
      const size_t nEq = sLine.find('=');
      if (nEq == std::string::npos) continue;
      std::string sWord;
      EXPECT_FALSE(HasBritish(sLine.substr(nEq + 1), &sWord))
          << sPath << ":" << nLine << " says \"" << sWord << "\": " << sLine;
    }
  }
  EXPECT_TRUE(bSawLetters);
  EXPECT_TRUE(bSawStrings);

  // The pictures' words: the quoted values of the art recipes.
  const std::string sRecipes = std::string(GW_CONTENT_DIR) + "/art/recipes/";
  for (const char* sFile : {"help.tsv", "ui.tsv", "controls.tsv"}) {
    std::ifstream in(sRecipes + sFile);
    ASSERT_TRUE(in.good()) << sRecipes << sFile;
    std::string sLine;
    static const std::regex kQuoted("=\"([^\"]*)\"");
    for (int nLine = 1; std::getline(in, sLine); ++nLine)
      for (std::sregex_iterator it(sLine.begin(), sLine.end(), kQuoted), end; it != end; ++it) {
        std::string sWord;
        EXPECT_FALSE(HasBritish((*it)[1].str(), &sWord)) << sFile << ":" << nLine << " draws \"" << sWord << "\"";
      }
  }
}

// The label a recipe of the pack's pictures draws on a button (LABEL= or
// CAPTION=), empty when the row is missing.
std::string RecipeLabel(const char* sFile, const std::string& sItem) {
  std::ifstream in(std::string(GW_CONTENT_DIR) + "/art/recipes/" + sFile);
  std::string sLine;
  static const std::regex kLabel("(LABEL|CAPTION)=\"([^\"]*)\"");
  while (std::getline(in, sLine)) {
    if (sLine.compare(0, sItem.size() + 1, sItem + "\t") != 0) continue;
    std::smatch m;
    if (std::regex_search(sLine, m, kLabel)) return m.str(2);
  }
  return std::string();
}

// The lessons name each control as the screen labels it, speak of no
// deadline (a lesson shows none) and of no button that does not exist.
TEST_F(TalkWords, TheLessonsNameTheControlsAsTheyAreLabelled) {
  CZepInfo strings;
  ASSERT_TRUE(Load("INFO\\LANG-ENGLISH", strings));
  auto String = [&](const char* sID) -> std::string {
    const char* sVal = strings.GetValString("string", "ID", sID, "val", nullptr);
    return sVal ? sVal : "";
  };
  const std::string sMoneyTab = String("ZPS_BAR_TAB_MONEY_AND_GOALS");
  const std::string sHouse = RecipeLabel("barbuttons.tsv", "GAME/IMAGES/BAR/BUTTONS/CONSTRUCTHOUSE");
  const std::string sBungalow = RecipeLabel("barbuttons.tsv", "GAME/IMAGES/BAR/BUTTONS/BUNGALOW");
  const std::string sBuy = RecipeLabel("barbuttons.tsv", "GAME/IMAGES/BAR/BUTTONS/BUY");
  const std::string sSell = RecipeLabel("barbuttons.tsv", "GAME/IMAGES/BAR/BUTTONS/SELL");
  const std::string sUpgrade = RecipeLabel("barbuttons.tsv", "GAME/IMAGES/BAR/BUTTONS/UPGRADE");
  const std::string sAccept = RecipeLabel("controls.tsv", "GAME/IMAGES/BAR/BUTTONS/ACCEPT");
  const std::string sLoad = RecipeLabel("barshops.tsv", "GAME/IMAGES/BAR/RES/BUTTONS/MATERIALS/MAT1");
  const std::string sPark = RecipeLabel("barbuttons.tsv", "GAME/IMAGES/BAR/BUTTONS/CONSTRUCTPARK");
  for (const std::string& s : {sMoneyTab, sHouse, sBungalow, sBuy, sSell, sUpgrade, sAccept, sLoad, sPark})
    ASSERT_FALSE(s.empty());

  struct Case {
    int nLevel;
    const char* sTopic;
    const std::string& sLabel;
  };
  const Case aryCases[] = {
      {1, "TutYouCollectRent", sMoneyTab},
      {1, "TutClickMoney", sMoneyTab},
      {1, "TutConstructHouse2", sHouse},
      {1, "TutConstructHouseClickConstructButton", sHouse},
      {1, "TutConstructHouse4", sBungalow},
      {1, "TutConstructHouseClickRamblerButton", sBungalow},
      {2, "TutReviewGoals0", sMoneyTab},
      {2, "TutClickMoney", sMoneyTab},
      {2, "TutBuyHouse4", sBuy},
      {2, "TutUpgradeHouse3", sUpgrade},
      {3, "TutReviewGoals0", sMoneyTab},
      {3, "TutConstructHouse2", sHouse},
      {3, "TutConstructHouse8", sLoad},
      {3, "TutClickMaterialsButton", sLoad},
      {3, "TutConstructHouse14", sHouse},
      {3, "TutUpdatedGoals0", sMoneyTab},
      {3, "TutSellHouse2", sSell},
      {3, "TutSellHouse6", sAccept},
      {3, "TutFinalGoals0", sMoneyTab},
      {6, "ReadyForPlayground", sPark},
      {6, "ClickConstructPark", sPark},
  };
  for (const Case& c : aryCases) {
    CZepInfo info;
    ASSERT_TRUE(Load("TALKS\\LEVELS\\LEVEL" + std::to_string(c.nLevel), info));
    ASSERT_GT(NumLines(info, c.sTopic), 0) << "level " << c.nLevel << " " << c.sTopic;
    for (int i = 1; i <= NumLines(info, c.sTopic); ++i) {
      const std::string sLine = info.GetValString(c.sTopic, nullptr, nullptr, ("text" + std::to_string(i)).c_str(), "");
      EXPECT_NE(std::string::npos, sLine.find(c.sLabel))
          << "level " << c.nLevel << " " << c.sTopic << " does not name \"" << c.sLabel << "\": " << sLine;
    }
  }
  // Every line of the three lessons: no deadline, no "Construct ..." button,
  // no "Money tab".
  static const std::regex kNotOnScreen("deadline|Construct [A-Z]|Money tab", std::regex::icase);
  for (int n = 1; n <= 3; ++n) {
    CZepInfo info;
    ASSERT_TRUE(Load("TALKS\\LEVELS\\LEVEL" + std::to_string(n), info));
    for (CZepInfoType* pType = info.GetFirstType(); pType; pType = pType->Next())
      for (int i = 1; i <= NumLines(info, pType->GetTypeName()); ++i) {
        const std::string sLine =
            info.GetValString(pType->GetTypeName(), nullptr, nullptr, ("text" + std::to_string(i)).c_str(), "");
        EXPECT_FALSE(std::regex_search(sLine, kNotOnScreen))
            << "level " << n << " " << pType->GetTypeName() << ": " << sLine;
      }
  }
}

// Every city's gift is a thing (a ship in a bottle, a birdhouse, the key to
// the city), never money: the gift sign's words do not speak of a bonus or
// of pennies.
TEST_F(TalkWords, GiftLinesSpeakOfAThingNotOfMoney) {
  static const std::regex kMoney("\\b(bonus|penny|pennies|cash|money|dollars?|dividends?|payment)\\b|\\$",
                                 std::regex::icase);
  std::vector<std::string> files = {"TALKS\\GENERAL"};
  for (int p = 1; p <= 8; ++p) files.push_back("TALKS\\PEOPLE\\PERSON" + std::to_string(p));
  for (const std::string& sFile : files) {
    CZepInfo info;
    ASSERT_TRUE(Load(sFile, info)) << sFile;
    const int n = NumLines(info, "Gift");
    EXPECT_GT(n, 0) << sFile;
    for (int i = 1; i <= n; ++i) {
      const std::string sLine = info.GetValString("Gift", nullptr, nullptr, ("text" + std::to_string(i)).c_str(), "");
      EXPECT_FALSE(std::regex_search(sLine, kMoney)) << sFile << ": " << sLine;
    }
  }
}

// The vote's buttons come while the guide says his third vote line: it asks
// the player to choose and names the button to click.
TEST_F(TalkWords, TheVoteButtonsComeWithALineAskingThePlayerToChoose) {
  CZepInfo info;
  ASSERT_TRUE(Load("TALKS\\GLOBER", info));
  ASSERT_EQ(1, NumLines(info, "Glober_Vote_3"));
  const std::string sLine = info.GetValString("Glober_Vote_3", nullptr, nullptr, "text1", "");
  EXPECT_NE(std::string::npos, sLine.find('?')) << sLine;
  EXPECT_TRUE(std::regex_search(sLine, std::regex("\\b(choose|pick)\\b", std::regex::icase))) << sLine;
  EXPECT_NE(std::string::npos, sLine.find("Vote")) << "the button's label: " << sLine;
}

// A rating belongs to the city (the profile keeps one per city): the rate
// sign's ribbon says so.
TEST(RateSignRibbon, NamesTheCity) {
  std::ifstream in(std::string(GW_CONTENT_DIR) + "/art/recipes/ui.tsv");
  ASSERT_TRUE(in.good());
  std::string sLine, sRow;
  while (std::getline(in, sLine))
    if (sLine.rfind("GAME/IMAGES/SIGNS/RATINGS\t", 0) == 0) sRow = sLine;
  ASSERT_FALSE(sRow.empty());
  std::smatch m;
  ASSERT_TRUE(std::regex_search(sRow, m, std::regex("LABEL=\"([^\"]*)\""))) << sRow;
  EXPECT_NE(std::string::npos, m.str(1).find("City")) << m.str(1);
  EXPECT_EQ(std::string::npos, m.str(1).find("Neighborhood")) << m.str(1);
}

// Every button or tab a line of talk tells the player to click, choose,
// press or pick (or calls "the ... tab" or "the ... button") exists with
// those very words on it: the labels drawn on the pack's buttons and the
// bar's tab names.
TEST_F(TalkWords, EveryButtonALineNamesIsLabelledSo) {
  std::set<std::string> labels;
  const std::string sRecipes = std::string(GW_CONTENT_DIR) + "/art/recipes/";
  static const std::regex kLabel("(LABEL|CAPTION)=\"([^\"]*)\"");
  for (const auto& entry : std::filesystem::directory_iterator(sRecipes)) {
    if (entry.path().extension() != ".tsv") continue;
    std::ifstream in(entry.path());
    std::string sLine;
    while (std::getline(in, sLine))
      for (std::sregex_iterator it(sLine.begin(), sLine.end(), kLabel), end; it != end; ++it) labels.insert((*it)[2]);
  }
  CZepInfo strings;
  ASSERT_TRUE(Load("INFO\\LANG-ENGLISH", strings));
  for (const char* sID : {"ZPS_BAR_TAB_MONEY_AND_GOALS", "ZPS_BAR_TAB_WORKERS", "ZPS_BAR_TAB_MATERIALS",
                          "ZPS_BAR_TAB_BLUEPRINTS"}) {
    const char* sVal = strings.GetValString("string", "ID", sID, "val", nullptr);
    ASSERT_NE(nullptr, sVal) << sID;
    labels.insert(sVal);
  }
  ASSERT_TRUE(labels.count("Shop") && labels.count("Money & Goals") && labels.count("Bungalow"));

  // A name: capitalised words (and "&") in a row.
  static const std::string kName = "((?:[A-Z][\\w']*|&)(?:\\s+(?:[A-Z][\\w']*|&))*)";
  static const std::regex kAfterVerb("\\b(?:[Cc]lick|[Cc]hoose|[Pp]ress|[Pp]ick)\\s+(?:the\\s+)?" + kName);
  static const std::regex kBeforeNoun("\\bthe\\s+" + kName + "\\s+(?:tab|button)\\b");
  std::map<std::string, std::string> zifs;
  CollectZifs(m_Rez.GetRootDir(), "", zifs);
  int nNamed = 0;
  for (const auto& [sPath, sText] : zifs) {
    if (sPath.compare(0, 6, "TALKS\\") != 0) continue;
    std::istringstream in(sText);
    std::string sLine;
    for (int nLine = 1; std::getline(in, sLine); ++nLine) {
      if (sLine.compare(0, 4, "text") != 0) continue;
      for (const std::regex* pRe : {&kAfterVerb, &kBeforeNoun})
        for (std::sregex_iterator it(sLine.begin(), sLine.end(), *pRe), end; it != end; ++it) {
          nNamed++;
          EXPECT_TRUE(labels.count((*it)[1])) << sPath << ":" << nLine << " names a button \"" << (*it)[1]
                                              << "\" that no button shows: " << sLine;
        }
    }
  }
  EXPECT_GT(nNamed, 40);
}

}  // namespace

namespace {

// No line speaks of more stars than a house or a rating can have: the rate
// sign draws a row for each rating, from none lit to all lit.
TEST_F(TalkWords, NoLineSpeaksOfMoreStarsThanTheRatingHas) {
  int nMost = 0;
  while (m_Rez.GetRezFromPath(("GAME\\IMAGES\\SIGNS\\RATINGS\\STARS\\" + std::to_string(nMost + 1)).c_str(),
                              CRezMgr::StrToType("PNG")))
    nMost++;
  ASSERT_GE(nMost, 3) << "the rate sign's rows of stars";
  static const char* const kNumbers[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
  static const std::regex kStars("\\b(\\d+|zero|one|two|three|four|five|six|seven|eight|nine|ten)[- ]stars?\\b",
                                 std::regex::icase);
  std::map<std::string, std::string> zifs;
  CollectZifs(m_Rez.GetRootDir(), "", zifs);
  int nSeen = 0;
  for (const auto& [sPath, sText] : zifs) {
    std::istringstream in(sText);
    std::string sLine;
    for (int nLine = 1; std::getline(in, sLine); ++nLine) {
      const size_t nEq = sLine.find('=');
      if (sLine.empty() || sLine[0] == '#' || nEq == std::string::npos) continue;
      const std::string sValue = sLine.substr(nEq + 1);
      for (std::sregex_iterator it(sValue.begin(), sValue.end(), kStars), end; it != end; ++it) {
        std::string sWord = (*it)[1].str();
        for (char& ch : sWord) ch = char(tolower(static_cast<unsigned char>(ch)));
        int n = std::isdigit(static_cast<unsigned char>(sWord[0])) ? std::stoi(sWord) : -1;
        for (int i = 0; i <= 10 && n < 0; i++)
          if (sWord == kNumbers[i]) n = i;
        nSeen++;
        EXPECT_LE(n, nMost) << sPath << ":" << nLine << " speaks of " << it->str() << ": " << sLine;
      }
    }
  }
  EXPECT_GT(nSeen, 0) << "the star goals' texts name their stars";
}

}  // namespace
