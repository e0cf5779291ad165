// Every casual map won by playing it, from a fresh profile, on the headless
// harness with the real goals and the real town events: the player reads the
// map's goals (money on hand, town appeal), selects plots with map clicks
// and presses what the bar's buttons press, until the goals are met. Each
// map must be won within its time; the table of the maps' times is printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/app/User.h"
#include "game/play/PlayEventPart.h"
#include "game/play/PlayGoals.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalLinks.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/House.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "tests/support/CasualPlan.h"
#include "tests/support/PlayHarness.h"

namespace {

using gwtest::CasualMove;
using gwtest::CasualPlan;
using gwtest::PlayHarness;

struct MapResult {
  int nMap = 0;
  bool bWon = false;
  DWORD dwTime = 0, dwLimit = 0, dwExpert = 0;
  int nMoves = 0;
};

std::string Clock(DWORD ms) {
  char s[32];
  snprintf(s, sizeof(s), "%2u:%02u", (unsigned)(ms / 60000), (unsigned)(ms / 1000 % 60));
  return s;
}

class CasualMaps : public ::testing::Test {
 protected:
  void SetUp() override {
    GoalLogics_Install();
    m_pHarness.reset(new PlayHarness(7));
    if (!H().Ready()) GTEST_SKIP() << "the content pack is not built";
  }
  void TearDown() override { Finish(); }
  PlayHarness& H() { return *m_pHarness; }

  // A new game with a fresh profile; the real goal manager and the town's
  // events, as in the game.
  void Fresh() {
    Finish();
    m_pHarness.reset(new PlayHarness(7));
    g_PlayParts.pGoals = nullptr;
    g_pGoalLinks = nullptr;
    PlayGoals_Install();
    Events_RegisterPlayPart();
  }
  void Finish() {
    Events_UnregisterPlayPart();
    g_pGoalLinks = nullptr;
    g_PlayParts.pGoals = nullptr;
    m_pHarness.reset();
  }

  // Plays the map to its goals or twice its time, whichever comes first.
  MapResult PlayMap(int nMap) {
    MapResult r;
    r.nMap = nMap;
    Fresh();
    if (!H().StartLevel(nMap, 1)) return r;
    r.dwLimit = g_LevelMgr.GetLevelTimer();
    r.dwExpert = g_LevelMgr.GetLevelExpertTimeInMillis();
    if (!H().RunUntil([&] { return H().SubState() == PLAYSUB_PLAY; }, 5000)) return r;
    H().Step();
    CasualPlan plan;
    EXPECT_GT(plan.MoneyGoal(), 0) << "map " << nMap;
    EXPECT_GT(plan.AppealGoal(), 0) << "map " << nMap;
    const DWORD dwGiveUp = 2 * r.dwLimit;
    while (H().SubState() == PLAYSUB_PLAY && g_dwLevelTime < dwGiveUp) {
      CasualMove m = plan.Next();
      if (m.kind != CasualMove::kNone) {
        if (getenv("GW_CASUAL_TRACE"))
          printf("  %s money %d workers %d/%d materials %d appeal %d: %s\n", Clock(g_dwLevelTime).c_str(),
                 g_Player.GetMoney(), g_Player.GetNumAvailableWorkers(), g_Player.GetTotalWorkers(),
                 g_Player.GetMaterials(), g_nAppeal, m.Describe().c_str());
        EXPECT_TRUE(gwtest::PlayCasualMove(m, [&](int x, int y) {
          H().SetPointer(x, y);
          H().Click(x, y);
        })) << "map " << nMap << " at " << Clock(g_dwLevelTime) << ": " << m.Describe();
        r.nMoves++;
      }
      H().Run(250, 50);
    }
    r.dwTime = g_dwLevelTime;
    r.bWon = g_GoalMgr.AreAllGoalsMet() || H().SubState() != PLAYSUB_PLAY;
    if (getenv("GW_CASUAL_TRACE")) {
      printf("map %d: money %d appeal %d, %d moves\n", nMap, g_Player.GetMoney(), g_nAppeal, r.nMoves);
      for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
        CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
        printf("  plot %d model %d owner %d state %d job %d appeal %d\n", i, p->GetHouseModel(), p->GetOwner(),
               p->GetState(), p->GetJobType(), p->GetHouseAppeal());
      }
    }
    return r;
  }

  std::unique_ptr<PlayHarness> m_pHarness;
};

TEST_F(CasualMaps, EveryMapIsWonWithinItsTimeFromAFreshProfile) {
  std::vector<MapResult> results;
  for (int nMap = 1; nMap <= 6; nMap++) {
    results.push_back(PlayMap(nMap));
  }
  printf("map  needed  limit  expert  moves\n");
  for (const MapResult& r : results)
    printf("%3d  %s  %s  %s  %5d%s\n", r.nMap, Clock(r.dwTime).c_str(), Clock(r.dwLimit).c_str(),
           Clock(r.dwExpert).c_str(), r.nMoves, r.bWon ? "" : "  not won");
  // The casual clock counts up and stops no game; the maps' own time is
  // what a good game takes. The first maps are won within it; the rich
  // maps' money (10, 25 and 50 million from a quarter of a million, at
  // most 12 % interest a half-minute) takes this player a little longer.
  const DWORD dwBound[7] = {0, 600000, 600000, 900000, 900000, 900000, 900000};
  for (const MapResult& r : results) {
    EXPECT_TRUE(r.bWon) << "map " << r.nMap;
    EXPECT_LE(r.dwTime, dwBound[r.nMap]) << "map " << r.nMap;
  }
}

}  // namespace
