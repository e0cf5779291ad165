// The campaign played by the scripted player on the headless harness.
//
// In order from a fresh profile: levels 1-35 and the bonus levels 36-43,
// each entered as a player enters it (the pass sign's Continue within a
// city, the globe's level buttons between cities, after the last city the
// vote for city 1 and then the bonus buttons), once at full speed and once
// at a person's pace. Each run prints its table of times. At a person's
// pace every level is won with a tenth of its time to spare; at full speed
// the levels form a curve: no main level from 4 on is won in less than a
// fifth of its time, each city's last level takes longer than its first,
// and each bonus level takes at least two fifths of its time and longer
// than any level of its city.
//
// Each bonus level greets the player with its own words, not the general
// welcome: its intro sign (on the Valley Pride level, the winner's sign) and
// the mayor's opening line come from the level's talk file; the sign names
// the city and every goal of the level, and no two bonus levels say the
// same.
//
// Played alone (a fresh profile, the level started on its own, so its town
// is laid out by another throw of the dice), every level is won as well, at
// a person's pace; one test a city.
//
// A lost level is a failure; the player then retries it once so that the
// rest of the table still shows.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/hints/TalkMgr.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/LevelMgr.h"
#include "tests/support/ScriptedPlayer.h"

namespace {

using gwtest::LevelResult;
using gwtest::Pace;
using gwtest::ScriptedPlayer;

std::string Seconds(DWORD dwMs) {
  char s[32];
  snprintf(s, sizeof(s), "%6.1f", dwMs / 1000.0);
  return s;
}

// Under the sanitizers the run is several times slower: the first city
// stands for the whole there.
#if defined(__SANITIZE_ADDRESS__)
const int kLastLevel = 3;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const int kLastLevel = 3;
#else
const int kLastLevel = 43;
#endif
#else
const int kLastLevel = 43;
#endif

const int kFirstBonusLevel = 36;

const char* PaceName(Pace pace) { return pace == Pace::kPerson ? "a person's pace" : "full speed"; }

void PrintRow(const LevelResult& r, const char* sNote) {
  printf("%5d %5d  %s s %s s %s s %7d  | %s%s\n", r.nLevel, r.nCity, Seconds(r.dwUsedMs).c_str(),
         Seconds(r.dwLimitMs).c_str(), Seconds(r.dwExpertMs).c_str(), r.nActions,
         ScriptedPlayer::GoalsText().c_str(), sNote);
  fflush(stdout);
}

void PrintHeader(const char* sWhat, Pace pace) {
  printf("%s at %s\nlevel  city   needed    limit   expert  actions  | goals\n", sWhat, PaceName(pace));
}

std::string Lower(const char* s) {
  std::string out = s ? s : "";
  for (char& c : out) c = char(tolower((unsigned char)c));
  return out;
}

// The words that say a goal of the level (any one of them will do).
std::vector<std::string> GoalWords(CGoalBase* g) {
  switch (g->GetType()) {
    case GOAL_HOUSE:
      return {Lower(CGoalBase::GetHouseModelName(g->GetField(0), false, true))};
    case GOAL_UPGRADE:
      return {Lower(CGoalBase::GetHouseModelName(g->GetField(1), false, true)) + "s to three stars",
              Lower(CGoalBase::GetHouseModelName(g->GetField(1), false, true)) + "s with three stars"};
    case GOAL_PAINT:
      return {Lower(CGoalPaint::GetColorName(g->GetField(2)))};
    case GOAL_LANDSCAPE:
      return {"landscape"};
    case GOAL_INSPECT:
      return {"inspect"};
    case GOAL_CONSTRUCT:
      return {"build"};
    case GOAL_MONEY:
      return {"bank", "treasury", "money"};
    case GOAL_RENT:
      return {"rent"};
    case GOAL_APPEAL:
      return {"appeal"};
    default:
      return {"(a goal no bonus level is to have: " + std::to_string(g->GetType()) + ")"};
  }
}

// The bonus level just played greeted the player with its own words (see
// the top of this file); seen collects the intro texts so far.
void ExpectOwnWords(int nLevel, std::set<std::string>& seen) {
  SCOPED_TRACE("bonus level " + std::to_string(nLevel));
  const char* sSign = g_LevelMgr.IsValleyPrideLevel() ? "IntroWinner" : "Intro";
  CTalkTopic* pSign = g_TalkMgr.GetGroupTopic("Level", sSign);
  CTalkTopic* pIntro = g_TalkMgr.GetGroupTopic("Level", "Intro");
  CTalkTopic* pOpening = g_TalkMgr.GetGroupTopic("Level", "Intro2");
  CTalkTopic* pGeneral = g_TalkMgr.GetGroupTopic("General", "Intro");
  ASSERT_TRUE(pSign && pIntro && pOpening && pGeneral) << "the level's talk file has its own words";
  EXPECT_GT(pSign->GetNextIndex(), 0) << "the intro sign showed the level's " << sSign;
  EXPECT_GT(pOpening->GetNextIndex(), 0) << "the mayor opened with the level's own line";
  EXPECT_EQ(0, pGeneral->GetNextIndex()) << "the general welcome was not used";
  char sCity[64];
  zifstrcpy(sCity, ("ZPS_LEVELMGR_CITY_" + std::to_string(g_LevelMgr.GetCityID())).c_str());
  const std::string sText = Lower(pIntro->GetItem(0)->GetString());
  for (const CTalkTopic* p : {pSign, pIntro}) {
    const std::string sLine = p->GetItem(0)->GetString();
    EXPECT_NE(std::string::npos, sLine.find(sCity)) << p->GetName() << " names " << sCity << ": " << sLine;
  }
  for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) {
    const std::vector<std::string> words = GoalWords(g_GoalMgr.GetGoalAtIndex(i));
    bool bSaid = false;
    for (const std::string& w : words) bSaid = bSaid || sText.find(w) != std::string::npos;
    EXPECT_TRUE(bSaid) << "the intro does not say goal " << i + 1 << " (" << words[0] << "): " << sText;
  }
  EXPECT_TRUE(seen.insert(sText).second) << "another bonus level says the same";
}

// Levels 1..kLastLevel in order, as a player goes from one to the next.
std::vector<LevelResult> PlayInOrder(Pace pace) {
  std::vector<LevelResult> rows;
  ScriptedPlayer p(1, pace);
  if (!p.Ready()) return rows;
  EXPECT_EQ(1, g_User.GetHighestUnlockedLevel()) << "a fresh profile";
  PrintHeader("The campaign in order", pace);
  bool bGlobe = false;
  std::set<std::string> bonusWords;
  for (int nLevel = 1; nLevel <= kLastLevel; nLevel++) {
    LevelResult r;
    for (int nTry = 0; nTry < 2; nTry++) {
      if (nLevel > 1 || nTry > 0) {
        if (!p.GoOnTo(nLevel)) {
          ADD_FAILURE() << "on to level " << nLevel;
          return rows;
        }
      }
      bGlobe = bGlobe || g_StateMgr.GetPrevStateID() == GAMESTATE_GLOBE;
      r = nLevel == 1 && nTry == 0 ? p.PlayLevel(1) : p.PlayCurrent();
      PrintRow(r, r.bWon ? (nTry ? "  (won on the second try)" : "") : "  LOST");
      EXPECT_TRUE(r.bWon) << "level " << nLevel << " lost\n" << r.sWhy;
      if (r.bWon) break;
    }
    if (!r.bWon) {
      ADD_FAILURE() << "level " << nLevel << " lost twice";
      return rows;
    }
    EXPECT_GE(g_User.GetLevelStatus(nLevel), LEVEL_PASSED) << nLevel;
    if (nLevel >= kFirstBonusLevel) ExpectOwnWords(nLevel, bonusWords);
    rows.push_back(r);
  }
  if (kLastLevel > 3) {
    EXPECT_TRUE(bGlobe) << "the globe was never shown between cities";
  }
  if (kLastLevel > 35) {
    EXPECT_TRUE(g_User.AlreadyVoted()) << "the bonus levels open after the vote";
  }
  return rows;
}

// Share of the level's time the player needed, in percent.
double Percent(const LevelResult& r) { return r.dwLimitMs ? 100.0 * r.dwUsedMs / r.dwLimitMs : 100; }

TEST(CampaignPlay, EveryLevelIsWonInOrderAtAPersonsPaceWithTimeToSpare) {
  const std::vector<LevelResult> rows = PlayInOrder(Pace::kPerson);
  if (rows.empty() && !HasFailure()) GTEST_SKIP() << "the content pack is not built";
  for (const LevelResult& r : rows) EXPECT_LE(Percent(r), 90.0) << "level " << r.nLevel << ": too little to spare";
}

TEST(CampaignPlay, EveryLevelIsWonInOrderAtFullSpeedAlongADifficultyCurve) {
  const std::vector<LevelResult> rows = PlayInOrder(Pace::kFullSpeed);
  if (rows.empty() && !HasFailure()) GTEST_SKIP() << "the content pack is not built";
  if (rows.size() < size_t(kLastLevel)) return;
  // Per city: the first and last main level and the longest main level.
  struct City {
    const LevelResult* pFirst = nullptr;
    const LevelResult* pLast = nullptr;
    DWORD dwLongest = 0;
  } aryCity[9];
  for (const LevelResult& r : rows) {
    EXPECT_LE(r.dwUsedMs, r.dwLimitMs) << r.nLevel;
    if (r.nLevel >= kFirstBonusLevel || r.nCity < 1 || r.nCity > 8) continue;
    City& c = aryCity[r.nCity];
    if (!c.pFirst) c.pFirst = &r;
    c.pLast = &r;
    if (r.dwUsedMs > c.dwLongest) c.dwLongest = r.dwUsedMs;
    if (r.nLevel >= 4) {
      EXPECT_GE(Percent(r), 20.0) << "level " << r.nLevel << " is won in a moment";
    }
  }
  for (int nCity = 1; nCity <= 8 && kLastLevel > 35; nCity++) {
    const City& c = aryCity[nCity];
    ASSERT_TRUE(c.pFirst && c.pLast) << "city " << nCity;
    EXPECT_GT(c.pLast->dwUsedMs, c.pFirst->dwUsedMs)
        << "city " << nCity << ": level " << c.pLast->nLevel << " is easier than level " << c.pFirst->nLevel;
  }
  for (const LevelResult& r : rows) {
    if (r.nLevel < kFirstBonusLevel) continue;
    EXPECT_GE(Percent(r), 40.0) << "bonus level " << r.nLevel << " is a formality";
    EXPECT_GT(r.dwUsedMs, aryCity[r.nCity].dwLongest)
        << "bonus level " << r.nLevel << " is not the hardest of city " << r.nCity;
  }
}

// Each level of the city, then its bonus level, started on its own from a
// fresh profile and won within its time.
class CampaignAlone : public ::testing::TestWithParam<int> {};

TEST_P(CampaignAlone, EveryLevelOfTheCityIsWonPlayedAlone) {
  static const int kFirstOfCity[10] = {0, 1, 4, 7, 11, 16, 21, 26, 31, 36};
  const int nCity = GetParam();
  std::vector<int> levels;
  for (int n = kFirstOfCity[nCity]; n < kFirstOfCity[nCity + 1]; n++) levels.push_back(n);
  levels.push_back(kFirstBonusLevel + nCity - 1);
  bool bHeader = false;
  for (int nLevel : levels) {
    if (nLevel > kLastLevel) continue;
    ScriptedPlayer p(1, Pace::kPerson);
    if (!p.Ready()) GTEST_SKIP() << "the content pack is not built";
    if (!bHeader) PrintHeader("Each level of the city alone", Pace::kPerson);
    bHeader = true;
    const LevelResult r = p.PlayLevel(nLevel);
    PrintRow(r, r.bWon ? "" : "  LOST");
    EXPECT_TRUE(r.bWon) << "level " << nLevel << " lost played alone\n" << r.sWhy;
    EXPECT_LE(r.dwUsedMs, r.dwLimitMs) << nLevel;
  }
}

INSTANTIATE_TEST_SUITE_P(EachCity, CampaignAlone, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& info) { return "City" + std::to_string(info.param); });

}  // namespace
