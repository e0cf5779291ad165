// Every casual map won by the scripted player, from a fresh profile, on the
// headless harness with the game's goals, bar, events and people: the player
// reads the map's goals (money on hand, town appeal) and the town, selects
// plots with map clicks and presses the bar's buttons until the goals are
// met. The table of the maps' times is printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/sim/LevelMgr.h"
#include "tests/support/ScriptedPlayer.h"

namespace {

std::string Clock(DWORD ms) {
  char s[32];
  snprintf(s, sizeof(s), "%2u:%02u", (unsigned)(ms / 60000), (unsigned)(ms / 1000 % 60));
  return s;
}

TEST(CasualMaps, EveryMapIsWonWithinItsTimeFromAFreshProfile) {
  struct Row {
    gwtest::LevelResult r;
    DWORD dwLimit = 0;
  };
  std::vector<Row> rows;
  for (int nMap = 1; nMap <= 6; nMap++) {
    gwtest::ScriptedPlayer player(7);
    if (!player.Ready()) GTEST_SKIP() << "the content pack is not built";
    Row row;
    row.r = player.PlayLevel(nMap, 1);
    row.dwLimit = g_LevelMgr.GetLevelTimer();
    if (std::getenv("GW_CASUAL_TRACE") || !row.r.bWon || row.r.dwUsedMs > row.dwLimit) {
      printf("map %d:\n%s", nMap, gwtest::ScriptedPlayer::DescribeTown().c_str());
      for (const std::string& s : player.Actions()) printf("  %s\n", s.c_str());
    }
    rows.push_back(row);
  }
  printf("map  needed  limit  expert\n");
  for (const Row& row : rows)
    printf("%3d  %s  %s  %s%s\n", row.r.nLevel, Clock(row.r.dwUsedMs).c_str(), Clock(row.dwLimit).c_str(),
           Clock(row.r.dwExpertMs).c_str(), row.r.bWon ? "" : "  not won");
  // The casual clock counts up and ends no game, but a map is the player's
  // only when its goals are met within the level's time.
  for (const Row& row : rows) {
    EXPECT_TRUE(row.r.bWon) << "map " << row.r.nLevel << ": " << row.r.sWhy;
    EXPECT_GT(row.dwLimit, 0u) << "map " << row.r.nLevel;
    EXPECT_LE(row.r.dwUsedMs, row.dwLimit) << "map " << row.r.nLevel;
  }
}

}  // namespace
