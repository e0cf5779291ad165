// Talk files: topics read from their keys, the caps, which file a topic is
// taken from, line durations, shuffles, the saved record and bad records;
// then the game's own talk files from the content pack: every level loads
// its six, and every line fits its bubble in the game's font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "game/app/GameGlobals.h"
#include "game/hints/Person.h"
#include "game/hints/TalkMgr.h"
#include "lib/font/ZepText.h"
#include "lib/info/ZepInfo.h"
#include "lib/rez/ZepRezWrapRezMgr.h"
#include "lib/std/ZepRand.h"

namespace {

// The manager is large (fixed arrays): one on the heap per test.
std::unique_ptr<CTalkMgr> NewMgr() { return std::unique_ptr<CTalkMgr>(new CTalkMgr); }

bool AddText(CTalkMgr& mgr, const char* sGroup, const std::string& text) {
  return mgr.AddGroupFromText(sGroup, text.data(), int(text.size())) != 0;
}

std::string Line(const CTalkItem* pItem) { return pItem ? pItem->GetString() : "(none)"; }

TEST(TalkTopic, KeysGiveLinesMoodBubbleColourAndSwitches) {
  auto pMgr = NewMgr();
  ASSERT_TRUE(AddText(*pMgr, "General",
                      "[Gaps]\ntext1=one\nFontAdj1=-64\ntext2=two\ntext4=four\nFontAdj3=99\n"
                      "[NoLines]\ntext2=orphan\nMood=happy\n"
                      "[Switches]\ntext1=a\nLoop=TRUE\nChain= true \nRandomize=yes\n"));
  CTalkGroup* pGroup = pMgr->GetGroup("general");
  ASSERT_NE(pGroup, nullptr);
  // A topic without text1 is not a topic.
  EXPECT_EQ(pGroup->GetNumTopics(), 2);
  EXPECT_EQ(pGroup->GetTopic("NoLines"), nullptr);

  CTalkTopic* pGaps = pGroup->GetTopic("gaps");
  ASSERT_NE(pGaps, nullptr);
  EXPECT_EQ(pGaps->GetNumItems(), 2);
  EXPECT_EQ(pGaps->GetItem(0)->GetFontAdj(), -64);
  EXPECT_EQ(pGaps->GetItem(1)->GetFontAdj(), 0);
  EXPECT_FALSE(pGaps->IsLoop());
  EXPECT_FALSE(pGaps->IsChain());
  EXPECT_EQ(pGaps->GetRandomSeed(), 0);

  CTalkTopic* pSwitches = pGroup->GetTopic("SWITCHES");
  ASSERT_NE(pSwitches, nullptr);
  EXPECT_TRUE(pSwitches->IsLoop());
  EXPECT_TRUE(pSwitches->IsChain());
  // Only "true" and "false" are booleans.
  EXPECT_EQ(pSwitches->GetRandomSeed(), 0);

  // Value words ignore case; any other word keeps the default.
  struct Case {
    const char* sKey;
    const char* sValue;
    int nMood, nSize, nColour;
  } cases[] = {
      {"Mood", "Looking", 1, 0, 0},       {"Mood", "HAPPY", 2, 0, 0},         {"Mood", "concerned", 3, 0, 0},
      {"Mood", "grumpy", 0, 0, 0},        {"BubbleSize", "Large", 0, 1, 0},   {"BubbleSize", "worker", 0, 2, 0},
      {"BubbleSize", "Glober", 0, 3, 0},  {"BubbleSize", "huge", 0, 0, 0},    {"BubbleSize", "default", 0, 0, 0},
      {"FontColor", "RED", 0, 0, 1},      {"FontColor", "blue", 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto pOne = NewMgr();
    ASSERT_TRUE(AddText(*pOne, "General", std::string("[T]\ntext1=x\n") + c.sKey + "=" + c.sValue + "\n"));
    CTalkTopic* pTopic = pOne->FindTopic("t");
    ASSERT_NE(pTopic, nullptr);
    EXPECT_EQ(pTopic->GetMood(), c.nMood) << c.sKey << "=" << c.sValue;
    EXPECT_EQ(pTopic->GetBubbleSize(), c.nSize) << c.sKey << "=" << c.sValue;
    EXPECT_EQ(pTopic->GetFontColor(), c.nColour) << c.sKey << "=" << c.sValue;
  }
}

TEST(TalkTopic, CapsKeepTheFirstHundredTopicsTwentyLinesAnd511Bytes) {
  std::string text;
  for (int t = 1; t <= 101; t++) text += "[Topic" + std::to_string(t) + "]\ntext1=x\n";
  text += "[Topic1]\n";  // a second element of a type adds no topic
  text += "[Long]\n";
  for (int n = 1; n <= 25; n++) text += "text" + std::to_string(n) + "=line " + std::to_string(n) + "\n";
  auto pMgr = NewMgr();
  ASSERT_TRUE(AddText(*pMgr, "General", text));
  CTalkGroup* pGroup = pMgr->GetGroup("General");
  EXPECT_EQ(pGroup->GetNumTopics(), 100);
  EXPECT_NE(pGroup->GetTopic("Topic100"), nullptr);
  EXPECT_EQ(pGroup->GetTopic("Topic101"), nullptr);
  EXPECT_EQ(pGroup->GetTopic("Long"), nullptr);

  auto pLines = NewMgr();
  ASSERT_TRUE(AddText(*pLines, "General", text.substr(text.find("[Long]"))));
  CTalkTopic* pLong = pLines->FindTopic("Long");
  ASSERT_NE(pLong, nullptr);
  EXPECT_EQ(pLong->GetNumItems(), 20);
  EXPECT_STREQ(pLong->GetItem(19)->GetString(), "line 20");
  EXPECT_EQ(pLong->AddItem("more", 0), 0);

  CTalkItem item;
  ASSERT_EQ(item.Init(std::string(600, 'a').c_str(), 0), 1);
  EXPECT_EQ(strlen(item.GetString()), 511u);
  // A cut never splits a character: "é" is two bytes and would straddle 511.
  ASSERT_EQ(item.Init((std::string(510, 'a') + "\xC3\xA9").c_str(), 0), 1);
  EXPECT_EQ(strlen(item.GetString()), 510u);
  EXPECT_EQ(item.Init(nullptr, 0), 0);
}

// Six groups, each with the topic "Shared" naming its group.
std::unique_ptr<CTalkMgr> SixGroups(const std::vector<std::string>& order, const char* sExtra = "") {
  auto pMgr = NewMgr();
  for (const std::string& g : order)
    EXPECT_TRUE(AddText(*pMgr, g.c_str(), "[Shared]\ntext1=" + g + "\n" + (g == "Level" ? sExtra : "")));
  return pMgr;
}

TEST(TalkMgr, TopicsComeFromLevelThenPersonHoodWorkerGloberGeneral) {
  const std::vector<std::string> precedence = {"Level", "Person", "Hood", "Worker", "Glober", "General"};
  // Loaded in the game's order; each time the group that wins is dropped.
  std::vector<std::string> loaded = {"General", "Worker", "Glober", "Level", "Hood", "Person"};
  for (const std::string& winner : precedence) {
    auto pMgr = SixGroups(loaded);
    CTalkTopic* pTopic = pMgr->FindTopic("shared");
    ASSERT_NE(pTopic, nullptr) << winner;
    EXPECT_STREQ(pTopic->GetItem(0)->GetString(), winner.c_str());
    loaded.erase(std::find(loaded.begin(), loaded.end(), winner));
  }
  auto pNone = NewMgr();
  EXPECT_EQ(pNone->FindTopic("Shared"), nullptr);
  EXPECT_EQ(pNone->FindTopic(nullptr), nullptr);
  EXPECT_EQ(pNone->FindTopicItem(nullptr), nullptr);
}

TEST(TalkMgr, UsedUpTopicFallsThroughToTheNextFileThatHasIt) {
  auto pMgr = SixGroups({"General", "Worker", "Level"});
  EXPECT_EQ(Line(pMgr->FindTopicItem("Shared")), "Level");
  // The level's one line is used; the worker's comes next, then the general's.
  EXPECT_EQ(Line(pMgr->FindTopicItem("Shared")), "Worker");
  EXPECT_EQ(Line(pMgr->FindTopicItem("Shared")), "General");
  EXPECT_EQ(pMgr->FindTopicItem("Shared"), nullptr);
  // FindTopic still answers the level's (used-up) topic.
  CTalkTopic* pTopic = pMgr->FindTopic("Shared");
  ASSERT_NE(pTopic, nullptr);
  EXPECT_EQ(pTopic, pMgr->GetGroupTopic("Level", "Shared"));
  EXPECT_EQ(pTopic->GetNextItem(), nullptr);
}

TEST(TalkTopic, LinesRunOutUnlessTheTopicLoops) {
  auto pMgr = NewMgr();
  ASSERT_TRUE(AddText(*pMgr, "General", "[Once]\ntext1=1\ntext2=2\n[Again]\ntext1=1\ntext2=2\nLoop=true\n"));
  CTalkTopic* pOnce = pMgr->FindTopic("Once");
  CTalkTopic* pAgain = pMgr->FindTopic("Again");
  std::string once, again;
  for (int i = 0; i < 5; i++) {
    once += Line(pOnce->GetNextItem()) + " ";
    again += Line(pAgain->GetNextItem()) + " ";
  }
  EXPECT_EQ(once, "1 2 (none) (none) (none) ");
  EXPECT_EQ(again, "1 2 1 2 1 ");
  EXPECT_STREQ(pOnce->GetFirstItem()->GetString(), "1");
}

TEST(TalkMgr, LineDurationsGrowWithTheText) {
  struct Case {
    size_t n;
    DWORD ms;
  } cases[] = {{0, 4500}, {32, 4500}, {33, 4578}, {80, 8250}, {127, 11921}, {128, 12000}, {400, 12000}};
  for (const Case& c : cases) {
    CTalkItem item;
    item.Init(std::string(c.n, 'x').c_str(), 0);
    EXPECT_EQ(CTalkMgr::GetDurationForItem(&item), c.ms) << c.n << " bytes";
  }
  EXPECT_EQ(CTalkMgr::GetDurationForItem(nullptr), 0u);
}

TEST(TalkTopic, ShuffleFollowsItsSeedAndLeavesOneLineAlone) {
  const char* sText = "[S]\ntext1=a\ntext2=b\ntext3=c\ntext4=d\ntext5=e\ntext6=f\n[One]\ntext1=solo\n";
  auto Order = [](CTalkTopic* p) {
    std::string s;
    for (int i = 0; i < p->GetNumItems(); i++) s += p->GetItem(i)->GetString();
    return s;
  };
  auto pA = NewMgr(), pB = NewMgr();
  ASSERT_TRUE(AddText(*pA, "General", sText));
  ASSERT_TRUE(AddText(*pB, "General", sText));
  pA->FindTopic("S")->Randomize(4321);
  pB->FindTopic("S")->Randomize(4321);
  const std::string shuffled = Order(pA->FindTopic("S"));
  EXPECT_EQ(shuffled, Order(pB->FindTopic("S")));
  std::string sorted = shuffled;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, "abcdef");
  bool bDiffers = false;
  for (int seed = 1000; seed < 1010 && !bDiffers; seed++) {
    auto pC = NewMgr();
    AddText(*pC, "General", sText);
    pC->FindTopic("S")->Randomize(seed);
    bDiffers = Order(pC->FindTopic("S")) != shuffled;
  }
  EXPECT_TRUE(bDiffers);

  // One line: nothing moves and the shared generator is not reseeded.
  Zep_srand(77);
  const int nExpected = (Zep_rand(), Zep_rand());
  Zep_srand(77);
  Zep_rand();
  pA->FindTopic("One")->Randomize(4321);
  EXPECT_EQ(Zep_rand(), nExpected);
}

const char* const kSaveText =
    "[Plain]\ntext1=1\ntext2=2\ntext3=3\n"
    "[Mixed]\ntext1=a\ntext2=b\ntext3=c\ntext4=d\ntext5=e\ntext6=f\ntext7=g\nRandomize=true\n"
    "[Gone]\ntext1=only\n";

std::unique_ptr<CTalkMgr> SaveFixture(int nSeed) {
  Zep_srand((unsigned)nSeed);
  auto pMgr = NewMgr();
  EXPECT_TRUE(AddText(*pMgr, "General", kSaveText));
  EXPECT_TRUE(AddText(*pMgr, "Level", "[Plain]\ntext1=level\nLoop=true\n"));
  return pMgr;
}

TEST(TalkMgr, SaveThenLoadRestoresEveryPlaceAndShuffle) {
  auto pSaved = SaveFixture(5);
  CTalkTopic* pMixed = pSaved->FindTopic("Mixed");
  ASSERT_GE(pMixed->GetRandomSeed(), 1000);
  ASSERT_LE(pMixed->GetRandomSeed(), 9999);
  pSaved->GetGroupTopicItem("General", "Plain");
  pSaved->FindTopicItem("Gone");
  for (int i = 0; i < 3; i++) pMixed->GetNextItem();

  std::vector<BYTE> record(size_t(pSaved->GetSaveSize()));
  ASSERT_EQ(record.size(), 4u + 2 * 68 + 24 * 4);
  BYTE* pEnd = pSaved->Save(record.data(), record.data() + record.size());
  ASSERT_EQ(pEnd, record.data() + record.size());
  // Group 0's name, topic count and the first topic's fields.
  EXPECT_EQ(record[0], 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(&record[4]), "General");
  EXPECT_EQ(record[68], 3);
  const BYTE* pTopic = &record[72];
  EXPECT_EQ(pTopic[0], 3);  // lines
  EXPECT_EQ(pTopic[4], 1);  // next line

  // A fresh load draws another seed; Load puts back the saved one.
  auto pRestored = SaveFixture(6);
  ASSERT_NE(pRestored->FindTopic("Mixed")->GetRandomSeed(), pMixed->GetRandomSeed());
  ASSERT_EQ(pRestored->Load(record.data(), record.data() + record.size()), record.data() + record.size());
  CTalkTopic* pBack = pRestored->FindTopic("Mixed");
  EXPECT_EQ(pBack->GetRandomSeed(), pMixed->GetRandomSeed());
  EXPECT_EQ(pBack->GetNextIndex(), 3);
  // The rest of the lines come in the order the saved game had.
  for (int i = 0; i < 4; i++) EXPECT_EQ(Line(pBack->GetNextItem()), Line(pMixed->GetNextItem())) << i;
  EXPECT_EQ(Line(pRestored->GetGroupTopicItem("General", "Plain")), "2");
  // Used up stays used up.
  EXPECT_EQ(pRestored->FindTopicItem("Gone"), nullptr);
}

TEST(TalkMgr, RecordsThatDoNotFitTheLoadedFilesFailAndChangeNothing) {
  auto pSaved = SaveFixture(5);
  std::vector<BYTE> good(size_t(pSaved->GetSaveSize()));
  ASSERT_NE(pSaved->Save(good.data(), good.data() + good.size()), nullptr);
  EXPECT_EQ(pSaved->Save(good.data(), good.data() + good.size() - 1), nullptr);

  struct Case {
    const char* sWhat;
    size_t nAt;  // byte set to nValue (SIZE_MAX: none)
    BYTE nValue;
    size_t nCut;  // bytes cut off the end
  } cases[] = {
      {"group count above the loaded", 0, 3, 0},
      {"group count of eleven", 0, 11, 0},
      {"topic count differs", 68, 4, 0},
      {"topic count far above the cap", 71, 0x40, 0},
      {"line count differs", 72, 2, 0},
      {"line count above twenty", 72, 21, 0},
      {"groups in another order", 4, 'L', 0},
      {"cut short", SIZE_MAX, 0, 1},
      {"only the group count", SIZE_MAX, 0, good.size() - 4},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> bad = good;
    if (c.nAt != SIZE_MAX) bad[c.nAt] = c.nValue;
    bad.resize(bad.size() - c.nCut);
    auto pMgr = SaveFixture(6);
    pMgr->FindTopicItem("Plain");
    const int nSeed = pMgr->FindTopic("Mixed")->GetRandomSeed();
    EXPECT_EQ(pMgr->Load(bad.data(), bad.data() + bad.size()), nullptr) << c.sWhat;
    EXPECT_EQ(pMgr->FindTopic("Plain")->GetNextIndex(), 0) << c.sWhat;  // the level's looped back
    EXPECT_EQ(pMgr->GetGroupTopic("General", "Plain")->GetNextIndex(), 0) << c.sWhat;
    EXPECT_EQ(pMgr->FindTopic("Mixed")->GetRandomSeed(), nSeed) << c.sWhat;
  }
  auto pMgr = SaveFixture(6);
  EXPECT_EQ(pMgr->Load(nullptr, nullptr), nullptr);

  // Next-line indexes out of range are brought into it; a name without
  // its NUL is read within its field (and then matches no group).
  std::vector<BYTE> odd = good;
  odd[72 + 4] = 0xF0;  // General/Plain next line 240
  odd[72 + 24 + 4] = 0xFF, odd[72 + 24 + 5] = 0xFF, odd[72 + 24 + 6] = 0xFF, odd[72 + 24 + 7] = 0xFF;  // -1
  auto pOdd = SaveFixture(6);
  ASSERT_NE(pOdd->Load(odd.data(), odd.data() + odd.size()), nullptr);
  EXPECT_EQ(pOdd->GetGroupAt(0)->GetTopicAt(0)->GetNextIndex(), 3);
  EXPECT_EQ(pOdd->GetGroupAt(0)->GetTopicAt(1)->GetNextIndex(), 0);
  memset(&odd[4], 'N', 64);
  EXPECT_EQ(pOdd->Load(odd.data(), odd.data() + odd.size()), nullptr);
  EXPECT_STREQ(pOdd->GetGroupAt(0)->GetName(), "General");
}

#ifdef GW_GAME_DATA
// The game's talk files, read from the archive the build makes.
class RealTalkFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string sRez = std::string(GW_GAME_DATA) + "/MAIN.REZ";
    ASSERT_TRUE(m_Rez.Open(sRez.c_str(), 1, 0)) << sRez;
    m_Wrap.Init(&m_Rez);
    m_pOld = g_pZepRez;
    g_pZepRez = &m_Wrap;
  }
  void TearDown() override {
    g_pZepRez = m_pOld;
    g_TalkMgr.Term();
  }
  CRezMgr m_Rez;
  CZepRezWrapRezMgr m_Wrap;
  CZepRez* m_pOld = nullptr;
};

TEST_F(RealTalkFiles, EveryLevelLoadsItsSixFilesAndAMissingHoodStopsAtFour) {
  for (int nLevel = 1; nLevel <= 44; nLevel++) {
    const int nCity = nLevel <= 35 ? (nLevel - 1) / 5 % 8 + 1 : (nLevel - 35 - 1) % 8 + 1;
    ASSERT_EQ(g_TalkMgr.Init(nLevel, (nLevel - 1) % 6 + 1, nCity), 1) << nLevel;
    EXPECT_EQ(g_TalkMgr.GetNumGroups(), 6);
  }
  ASSERT_EQ(g_TalkMgr.Init(1, 1, 9), 1);  // the globe's guide
  EXPECT_NE(g_TalkMgr.FindTopic("Glober_NewGame_0"), nullptr);

  EXPECT_EQ(g_TalkMgr.Init(1, 99, 1), 0);
  EXPECT_EQ(g_TalkMgr.GetNumGroups(), 4);
  EXPECT_NE(g_TalkMgr.GetGroup("Level"), nullptr);
  EXPECT_EQ(g_TalkMgr.GetGroup("Hood"), nullptr);
  EXPECT_EQ(g_TalkMgr.GetGroup("Person"), nullptr);
  EXPECT_EQ(g_TalkMgr.Init(45, 1, 1), 0);
  EXPECT_EQ(g_TalkMgr.GetNumGroups(), 3);
}

TEST_F(RealTalkFiles, TheTutorialSpeaksFromItsLevelFileAndTheForemanAndGuideInTheirBubbles) {
  ASSERT_EQ(g_TalkMgr.Init(1, 1, 1), 1);
  CTalkTopic* pSkip = g_TalkMgr.FindTopic("TutSkipTutorial");
  ASSERT_NE(pSkip, nullptr);
  EXPECT_EQ(pSkip, g_TalkMgr.GetGroupTopic("Level", "TutSkipTutorial"));
  // A prompt repeats as long as the player needs it.
  CTalkTopic* pPrompt = g_TalkMgr.FindTopic("TutClickMoney");
  ASSERT_NE(pPrompt, nullptr);
  EXPECT_TRUE(pPrompt->IsLoop());
  CTalkTopic* pIntro = g_TalkMgr.FindTopic("Intro");
  ASSERT_NE(pIntro, nullptr);
  EXPECT_GT(strlen(pIntro->GetItem(0)->GetString()), 10u);
  // Every foreman topic speaks in the foreman's bubble, every guide topic in
  // the globe's.
  for (int g = 0; g < g_TalkMgr.GetNumGroups(); g++) {
    CTalkGroup* pGroup = g_TalkMgr.GetGroupAt(g);
    for (int t = 0; t < pGroup->GetNumTopics(); t++) {
      CTalkTopic* pTopic = pGroup->GetTopicAt(t);
      if (pGroup->IsNameMatch("Worker") && strncmp(pTopic->GetName(), "Worker_", 7) == 0) {
        EXPECT_EQ(pTopic->GetBubbleSize(), 2) << pTopic->GetName();
      }
      if (pGroup->IsNameMatch("Glober")) {
        EXPECT_EQ(pTopic->GetBubbleSize(), 3) << pTopic->GetName();
      }
    }
  }
}
// Every line of every talk file, laid out in the game's font in the text
// box of its topic's bubble, fits that box: nothing a person says is cut
// off. (The sign topics are drawn on the sign's board instead.)
TEST_F(RealTalkFiles, EveryLineFitsItsBubble) {
  // The game's fonts, as start-up registers them.
  CZepInfo info;
  ASSERT_TRUE(info.Load("info\\game.zif", &m_Wrap));
  ASSERT_TRUE(g_ZepText.Init(&info, &m_Wrap, "", true));
  ASSERT_NE(g_ZepText.GetFont("Comic"), nullptr);
  std::vector<std::string> files = {"Talks\\General.zif", "Talks\\Worker.zif", "Talks\\Glober.zif"};
  for (int i = 1; i <= 44; i++) files.push_back("Talks\\Levels\\Level" + std::to_string(i) + ".zif");
  for (int i = 1; i <= 6; i++) files.push_back("Talks\\Hoods\\Hood" + std::to_string(i) + ".zif");
  for (int i = 1; i <= 9; i++) files.push_back("Talks\\People\\Person" + std::to_string(i) + ".zif");
  const char* const arySignTopics[] = {"Intro", "IntroWinner", "Fail", "Pass", "PassWinner",
                                       "PassEndless", "Gift", "Rate", "LevelPerfect"};
  int nLines = 0;
  for (const std::string& file : files) {
    g_TalkMgr.Term();
    ASSERT_EQ(g_TalkMgr.AddGroup("File", file.c_str()), 1) << file;
    CTalkGroup* pGroup = g_TalkMgr.GetGroupAt(0);
    for (int t = 0; t < pGroup->GetNumTopics(); t++) {
      CTalkTopic* pTopic = pGroup->GetTopicAt(t);
      bool bSign = false;
      for (const char* sSign : arySignTopics) bSign = bSign || pTopic->IsNameMatch(sSign);
      if (bSign) continue;
      const PersonBubbleInfo* pInfo = Person_GetBubbleInfo(pTopic->GetBubbleSize());
      ASSERT_NE(pInfo, nullptr);
      for (int n = 0; n < pTopic->GetNumItems(); n++) {
        const CTalkItem* pItem = pTopic->GetItem(n);
        int l = pInfo->rcText.left, top = pInfo->rcText.top, r = pInfo->rcText.right, b = pInfo->rcText.bottom;
        ASSERT_TRUE(g_ZepText.Draw(nullptr, nullptr, nullptr, pItem->GetString(), l, top, r, b, "Comic", 1300,
                                   pInfo->nCharHeight + pItem->GetFontAdj(), 0, 255, 0, 0, 0, 128, 0,
                                   ZEPTEXT_EXTENT, 25));
        nLines++;
        EXPECT_GE(top, pInfo->rcText.top - 1) << file << " [" << pTopic->GetName() << "] " << pItem->GetString();
        EXPECT_LE(b, pInfo->rcText.bottom + 1) << file << " [" << pTopic->GetName() << "] " << pItem->GetString();
        EXPECT_LE(r - l, pInfo->rcText.right - pInfo->rcText.left)
            << file << " [" << pTopic->GetName() << "] " << pItem->GetString();
      }
    }
  }
  g_TalkMgr.Term();
  g_ZepText.Term();
  EXPECT_GT(nLines, 250);
}

// The pass of each city's last neighbourhood is said in words of its own
// (its level file's "Pass", which the sign finds before the mayor's and the
// general one), each different, and fitting the sign's board.
TEST_F(RealTalkFiles, EachCitysLastNeighbourhoodPassesInWordsOfItsOwn) {
  CZepInfo info;
  ASSERT_TRUE(info.Load("info\\game.zif", &m_Wrap));
  ASSERT_TRUE(g_ZepText.Init(&info, &m_Wrap, "", true));
  const int aryLast[] = {3, 6, 10, 15, 20, 25, 30, 35};
  std::vector<std::string> words;
  for (int c = 0; c < 8; c++) {
    const int nLevel = aryLast[c];
    ASSERT_EQ(g_TalkMgr.Init(nLevel, 1, c + 1), 1) << nLevel;
    CTalkTopic* pPass = g_TalkMgr.FindTopic("Pass");
    ASSERT_NE(pPass, nullptr) << nLevel;
    EXPECT_EQ(pPass, g_TalkMgr.GetGroupTopic("Level", "Pass")) << "level " << nLevel << " has its own";
    const std::string sLine = pPass->GetItem(0)->GetString();
    for (const std::string& other : words) EXPECT_NE(sLine, other) << nLevel;
    words.push_back(sLine);
    // The sign's board: its text box and font.
    int l = 59, top = 118, r = 478, b = 293;
    ASSERT_TRUE(g_ZepText.Draw(nullptr, nullptr, nullptr, sLine.c_str(), l, top, r, b, "Comic", 1300,
                               1300 + pPass->GetItem(0)->GetFontAdj(), 0, 255, 0, 0, 0, 128, 0, ZEPTEXT_EXTENT, 25));
    EXPECT_GE(top, 117) << sLine;
    EXPECT_LE(b, 294) << sLine;
  }
  // The level before a city's last passes in other words than the city's end.
  ASSERT_EQ(g_TalkMgr.Init(34, 1, 8), 1);
  CTalkTopic* pPass = g_TalkMgr.FindTopic("Pass");
  ASSERT_NE(pPass, nullptr);
  EXPECT_NE(pPass->GetItem(0)->GetString(), words.back()) << "level 34 is not a city's last";
  g_TalkMgr.Term();
  g_ZepText.Term();
}

// The label of a bar button's picture, from the art recipes of the pack.
std::string ButtonLabel(const std::string& sButton) {
  std::ifstream in(std::string(GW_SOURCE_DIR) + "/content/art/recipes/barbuttons.tsv");
  std::string line;
  const std::string sPath = "GAME/IMAGES/BAR/BUTTONS/" + sButton + "\t";
  while (std::getline(in, line)) {
    if (line.compare(0, sPath.size(), sPath) != 0) continue;
    const size_t at = line.find("LABEL=\"");
    if (at == std::string::npos) return "";
    const size_t end = line.find('"', at + 7);
    return line.substr(at + 7, end - at - 7);
  }
  return "";
}

TEST_F(RealTalkFiles, TheOfferHintNamesTheButtonsAsTheyAreLabelled) {
  ASSERT_EQ(g_TalkMgr.AddGroup("General", "Talks\\General.zif"), 1);
  CTalkTopic* pTopic = g_TalkMgr.FindTopic("OfferLessButton");
  ASSERT_NE(pTopic, nullptr);
  const std::string sLine = pTopic->GetItem(0)->GetString();
  ASSERT_FALSE(sLine.empty());
  // The hint points its arrows at these two buttons.
  for (const char* sButton : {"BUYOFFERLESS", "BUYLOWBALL"}) {
    const std::string sLabel = ButtonLabel(sButton);
    ASSERT_FALSE(sLabel.empty()) << sButton;
    EXPECT_NE(sLine.find(sLabel), std::string::npos) << sLine << " names " << sLabel;
  }
  EXPECT_EQ(sLine.find("Offer Less"), std::string::npos) << "no button reads Offer Less";
}

#endif

}  // namespace
