// Every casual map won by the scripted player, from a fresh profile, on the
// headless harness with the game's goals, bar, events and people: the player
// reads the map's goals (money on hand, town appeal) and the town, selects
// plots with map clicks and presses the bar's buttons until the goals are
// met. Once at full speed, where the maps ask for more time from the first
// to the last, and once at a person's pace; at both paces every map is won
// within its par (the level's time). Each run prints its table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/sim/LevelMgr.h"
#include "tests/support/ScriptedPlayer.h"

namespace {

using gwtest::Pace;

std::string CasualClock(DWORD ms) {
  char s[32];
  snprintf(s, sizeof(s), "%2u:%02u", (unsigned)(ms / 60000), (unsigned)(ms / 1000 % 60));
  return s;
}

struct CasualMapRow {
  gwtest::LevelResult r;
  DWORD dwPar = 0;
  std::string sGoals;
};

// Maps 1..6, each from a fresh profile; false when the pack is not built.
bool PlayEveryMap(Pace pace, std::vector<CasualMapRow>& rows) {
  for (int nMap = 1; nMap <= 6; nMap++) {
    gwtest::ScriptedPlayer player(7, pace);
    if (!player.Ready()) return false;
    CasualMapRow row;
    row.r = player.PlayLevel(nMap, 1);
    row.dwPar = g_LevelMgr.GetLevelTimer();
    row.sGoals = gwtest::ScriptedPlayer::GoalsText();
    if (std::getenv("GW_CASUAL_TRACE") || !row.r.bWon || row.r.dwUsedMs > row.dwPar) {
      printf("map %d:\n%s", nMap, gwtest::ScriptedPlayer::DescribeTown().c_str());
      for (const std::string& s : player.Actions()) printf("  %s\n", s.c_str());
    }
    rows.push_back(row);
  }
  printf("Casual maps at %s\nmap  needed    par  expert  actions  | goals\n",
         pace == Pace::kPerson ? "a person's pace" : "full speed");
  for (const CasualMapRow& row : rows)
    printf("%3d  %s  %s  %s  %7d  | %s%s\n", row.r.nLevel, CasualClock(row.r.dwUsedMs).c_str(),
           CasualClock(row.dwPar).c_str(), CasualClock(row.r.dwExpertMs).c_str(), row.r.nActions, row.sGoals.c_str(),
           row.r.bWon ? "" : "  not won");
  // The casual clock counts up and ends no game, but a map is the player's
  // only when its goals are met within its par.
  for (const CasualMapRow& row : rows) {
    EXPECT_TRUE(row.r.bWon) << "map " << row.r.nLevel << ": " << row.r.sWhy;
    EXPECT_GT(row.dwPar, 0u) << "map " << row.r.nLevel;
    EXPECT_LE(row.r.dwUsedMs, row.dwPar) << "map " << row.r.nLevel;
  }
  return true;
}

TEST(CasualMaps, EveryMapIsWonWithinItsParAtFullSpeedEachTakingLongerThanTheOneBefore) {
  std::vector<CasualMapRow> rows;
  if (!PlayEveryMap(Pace::kFullSpeed, rows)) GTEST_SKIP() << "the content pack is not built";
  for (size_t i = 1; i < rows.size(); i++)
    EXPECT_GT(rows[i].r.dwUsedMs, rows[i - 1].r.dwUsedMs)
        << "map " << rows[i].r.nLevel << " asks for less time than map " << rows[i - 1].r.nLevel;
}

TEST(CasualMaps, EveryMapIsWonWithinItsParAtAPersonsPace) {
  std::vector<CasualMapRow> rows;
  if (!PlayEveryMap(Pace::kPerson, rows)) GTEST_SKIP() << "the content pack is not built";
}

}  // namespace
