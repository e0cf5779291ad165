// The campaign played by the scripted player on the headless harness: a
// fresh profile, levels 1-35 and the bonus levels 36-43 in order, each
// entered as a player enters it (the pass sign's Continue within a city,
// the globe's level buttons between cities, after the last city the vote
// for city 1 and then the bonus buttons) and won within its
// time. The run prints each level's time against its limit and its expert
// time. A lost level is a failure; the player then retries it once so the
// rest of the table still shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/app/GameGlobals.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "tests/support/ScriptedPlayer.h"

namespace {

using gwtest::LevelResult;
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

TEST(CampaignPlay, EveryLevelIsWonInOrderFromAFreshProfile) {
  ScriptedPlayer p;
  if (!p.Ready()) GTEST_SKIP() << "the content pack is not built";
  EXPECT_EQ(1, g_User.GetHighestUnlockedLevel()) << "a fresh profile";
  printf("level   needed    limit   expert\n");
  bool bGlobe = false;
  for (int nLevel = 1; nLevel <= kLastLevel; nLevel++) {
    LevelResult r;
    for (int nTry = 0; nTry < 2; nTry++) {
      if (nLevel > 1 || nTry > 0) {
        ASSERT_TRUE(p.GoOnTo(nLevel)) << "on to level " << nLevel;
      }
      bGlobe = bGlobe || g_StateMgr.GetPrevStateID() == GAMESTATE_GLOBE;
      r = nLevel == 1 && nTry == 0 ? p.PlayLevel(1) : p.PlayCurrent();
      printf("%5d  %s s %s s %s s%s\n", nLevel, Seconds(r.dwUsedMs).c_str(), Seconds(r.dwLimitMs).c_str(),
             Seconds(r.dwExpertMs).c_str(), r.bWon ? (nTry ? "  (won on the second try)" : "") : "  LOST");
      fflush(stdout);
      EXPECT_TRUE(r.bWon) << "level " << nLevel << " lost\n" << r.sWhy;
      if (r.bWon) break;
    }
    ASSERT_TRUE(r.bWon) << "level " << nLevel << " lost twice";
    EXPECT_LE(r.dwUsedMs, r.dwLimitMs) << nLevel;
    EXPECT_GE(g_User.GetLevelStatus(nLevel), LEVEL_PASSED) << nLevel;
  }
  if (kLastLevel > 3) {
    EXPECT_TRUE(bGlobe) << "the globe was never shown between cities";
  }
  if (kLastLevel > 35) {
    EXPECT_TRUE(g_User.AlreadyVoted()) << "the bonus levels open after the vote";
  }
}

}  // namespace

namespace {
// Level 30 entered alone, from a fresh start (another shuffle of its town
// than in order): the player keeps two of its lots for the two Zen Parks
// and builds the Moderns to upgrade on the others.
TEST(CampaignPlay, LevelThirtyIsWonPlayedAlone) {
  ScriptedPlayer p;
  if (!p.Ready()) GTEST_SKIP() << "the content pack is not built";
  const LevelResult r = p.PlayLevel(30);
  EXPECT_TRUE(r.bWon) << r.sWhy;
  EXPECT_LE(r.dwUsedMs, r.dwLimitMs);
}
}  // namespace
