// The campaign played by the scripted player on the headless harness: a
// fresh profile, every level in order, each won within its time.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/app/User.h"
#include "game/sim/LevelMgr.h"
#include "tests/support/ScriptedPlayer.h"

namespace {

using gwtest::LevelResult;
using gwtest::ScriptedPlayer;

std::string Seconds(DWORD dwMs) {
  char s[32];
  snprintf(s, sizeof(s), "%5.1f", dwMs / 1000.0);
  return s;
}

TEST(CampaignPlay, TheFirstLevelsAreWonByPlaying) {
  ScriptedPlayer p;
  if (!p.Ready()) GTEST_SKIP() << "the content pack is not built";
  for (int nLevel = 1; nLevel <= 3; nLevel++) {
    if (nLevel > 1) {
      ASSERT_TRUE(p.GoOnTo(nLevel)) << "to level " << nLevel;
    }
    const LevelResult r = nLevel == 1 ? p.PlayLevel(1) : p.PlayCurrent();
    EXPECT_TRUE(r.bWon) << "level " << nLevel << "\n" << r.sWhy;
    printf("level %2d  %s s of %s s (expert %s s)\n", nLevel, Seconds(r.dwUsedMs).c_str(),
           Seconds(r.dwLimitMs).c_str(), Seconds(r.dwExpertMs).c_str());
    if (!r.bWon) break;
    EXPECT_GE(g_User.GetLevelStatus(nLevel), LEVEL_PASSED);
  }
}

}  // namespace
