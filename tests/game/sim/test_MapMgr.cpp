// The town map: reading plot and layout files (and surviving bad ones),
// the hit test, clicks and hovering, the bar menu of a plot, appeal and
// touching plots, the earnings flights and the saved record.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "MapTestEnv.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseJob.h"
#include "game/sim/PlotEffects.h"

using namespace maptest;

namespace {

// The first count entries of the plot order name every plot once.
void ExpectOrderIsPermutation() {
  const int n = g_MapMgr.GetNumPlots();
  std::set<int> seen;
  for (int k = 0; k < n; k++) {
    const int i = g_MapMgr.GetSequenceArray()[k];
    EXPECT_TRUE(i >= 0 && i < n) << "entry " << k << " = " << i;
    EXPECT_TRUE(seen.insert(i).second) << "plot " << i << " twice";
  }
  for (int k = n; k < MAP_MAX_PLOTS; k++) EXPECT_EQ(-1, g_MapMgr.GetSequenceArray()[k]) << k;
}

}  // namespace

TEST_F(MapTest, PlotFileSectionsRoutesAndCounts) {
  std::vector<PlotSpec> plots;
  for (int i = 0; i < 30; i++) plots.push_back({100 + 30 * i, 120 + 10 * i, 0, {}});
  plots[1].x = 0;                          // skipped: the next section takes index 1
  plots[0].path = {{191, 700}, {191, 0}};  // a pair with a zero is left out
  for (int k = 0; k < 32; k++) plots[2].path.push_back({10 + k, 600 - k});
  Files({{"MAPS/PLOTS/MANY.ZIF", PlotFile(plots, 30)}, {"MAPS/PLOTS/NONE.ZIF", "[Plots]\n"}});
  ASSERT_TRUE(g_MapMgr.InitPlots("MANY"));
  EXPECT_EQ(23, g_MapMgr.GetNumPlots()) << "30 sections are cut to 24, one of them skipped";
  EXPECT_EQ(100, Plot(0)->GetMapX());
  EXPECT_EQ(160, Plot(1)->GetMapX()) << "section 3 takes the skipped section's index";
  EXPECT_EQ(1, Plot(1)->GetPlotIndex());
  // Section 1: its one good point, then the stop below the lot.
  ASSERT_EQ(2, Plot(0)->GetNumPathPoints());
  EXPECT_EQ(700, Plot(0)->GetPathPoint(0).y);
  EXPECT_EQ(Plot(0)->GetMapY() + 40, Plot(0)->GetPathPoint(1).y);
  // Section 3 lists all 32 points: its route ends at the 32nd.
  ASSERT_EQ(32, Plot(1)->GetNumPathPoints());
  EXPECT_EQ(41, Plot(1)->GetPathPoint(31).x);
  // No route listed: the single stop below the lot.
  ASSERT_EQ(1, Plot(2)->GetNumPathPoints());
  EXPECT_EQ(Plot(2)->GetMapX(), Plot(2)->GetPathPoint(0).x);
  EXPECT_EQ(Plot(2)->GetMapY() + 40, Plot(2)->GetPathPoint(0).y);
  // A file without plots reads, and the layout then refuses.
  g_MapMgr.Term();
  EXPECT_TRUE(g_MapMgr.InitPlots("NONE"));
  EXPECT_FALSE(g_MapMgr.InitLayout("NONE"));
  EXPECT_FALSE(g_MapMgr.InitPlots("ABSENT"));
}

// A plot file may place a plot or a route point anywhere an int reaches: a
// plot near the largest int made its stop below the lot overflow. Plots past
// the map are skipped like a plot at 0, route points past it left out.
TEST_F(MapTest, PlotsAndRoutePointsPastTheMapAreLeftOut) {
  struct Case {
    const char* sWhat;
    PlotSpec plot;
    int nPlots;
    int nPathPoints;  // of the plot when it is kept
  };
  const Case cases[] = {
      {"a plot far below the map", {300, 2147483620, 0, {}}, 0, 0},
      {"a plot far to the right", {2147483647, 200, 0, {}}, 0, 0},
      {"a plot on the map's far corner", {MAP_MAX_COORD, MAP_MAX_COORD, 0, {}}, 1, 1},
      {"a route point far away", {400, 300, 0, {{-2147483647 - 1, 2147483647}, {191, 700}}}, 1, 2},
      {"a route starting off the map", {400, 300, 0, {{-200, 700}}}, 1, 2},
  };
  std::vector<std::pair<std::string, std::string>> files;
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++)
    files.push_back({"MAPS/PLOTS/FAR" + std::to_string(i) + ".ZIF", PlotFile({cases[i].plot})});
  Files(files);
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.sWhat);
    g_MapMgr.Term();
    ASSERT_TRUE(g_MapMgr.InitPlots(("FAR" + std::to_string(i)).c_str()));
    ASSERT_EQ(c.nPlots, g_MapMgr.GetNumPlots());
    if (!c.nPlots) continue;
    ASSERT_EQ(c.nPathPoints, Plot(0)->GetNumPathPoints());
    EXPECT_EQ(c.plot.y + 40, Plot(0)->GetPathPoint(c.nPathPoints - 1).y);
    for (int k = 0; k < c.nPathPoints; k++) EXPECT_LE(std::abs(Plot(0)->GetPathPoint(k).x), MAP_MAX_COORD) << k;
  }
}

TEST_F(MapTest, LayoutPlacesPlayerThenTownOnTheShuffledPlotsAndNamedPlotsLast) {
  Town(Row(6), "[Plot 6]\nModel=23\nOwner=0\n[Player Plots]\nHouseModel0=2\nHouseModel1=1\n[Game Plots]\nHouseModel2=1\n");
  ExpectOrderIsPermutation();
  const int* order = g_MapMgr.GetSequenceArray();
  EXPECT_EQ(5, order[5]) << "the named plot comes last";
  for (int k = 0; k < 2; k++) {
    EXPECT_EQ(0, Plot(order[k])->GetHouseModel());
    EXPECT_EQ(PLAYER_OWNER_ID, Plot(order[k])->GetOwner()) << "the player's empty plots come first";
  }
  EXPECT_EQ(1, Plot(order[2])->GetHouseModel());
  EXPECT_EQ(PLAYER_OWNER_ID, Plot(order[2])->GetOwner());
  EXPECT_EQ(2, Plot(order[3])->GetHouseModel());
  EXPECT_EQ(0, Plot(order[3])->GetOwner());
  EXPECT_EQ(0, Plot(order[4])->GetHouseModel()) << "a plot the layout leaves out stays an empty town plot";
  EXPECT_EQ(23, Plot(5)->GetHouseModel());
}

TEST_F(MapTest, MalformedLayoutsNeverBreakThePlotOrder) {
  struct Case {
    const char* sWhat;
    int nLevel;  // 999 offers prime plots
    std::vector<int> primes;
    const char* sLayout;
  } cases[] = {
      {"more houses than free plots", 12, {}, "[Player Plots]\nHouseModel1=4\n[Game Plots]\nHouseModel2=9\n"},
      {"a named plot past the count", 12, {}, "[Plot 9]\nModel=1\n[Plot 2]\nModel=3\nOwner=1\n"},
      {"a named plot that is prime", 999, {0, 0, 5}, "[Plot 3]\nModel=1\nOwner=1\n[Player Plots]\nHouseModel0=9\n"},
      {"prime values that are no model", 999, {50, 99, -3}, "[Game Plots]\nHouseModel1=2\n"},
      {"an owner that is no owner", 12, {}, "[Plot 1]\nModel=2\nOwner=7\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    g_LevelMgr.SetLevel(c.nLevel, 0);
    gwtest::SimArchive archive;
    std::vector<PlotSpec> plots = Row(5);
    for (size_t i = 0; i < c.primes.size(); i++) plots[i].prime = c.primes[i];
    ASSERT_TRUE(archive.Open({{"MAPS/PLOTS/T.ZIF", PlotFile(plots)}, {"MAPS/LAYOUTS/T.ZIF", c.sLayout}}));
    g_pLevelRezMgr = archive.Rez();
    g_MapMgr.Term();
    ASSERT_TRUE(g_MapMgr.InitPlots("T"));
    ASSERT_TRUE(g_MapMgr.InitLayout("T"));
    EXPECT_EQ(5, g_MapMgr.GetNumPlots());
    ExpectOrderIsPermutation();
    g_pLevelRezMgr = nullptr;
  }
}

TEST_F(MapTest, APrimePlotCarriesItsPrimeModelOverTheLayouts) {
  g_LevelMgr.SetLevel(999, 0);
  std::vector<PlotSpec> plots = Row(4);
  plots[1].prime = 5;
  plots[3].prime = 99;
  Town(plots, "[Plot 2]\nModel=1\nOwner=1\n");
  EXPECT_EQ(5, Plot(1)->GetHouseModel());
  EXPECT_EQ(0, Plot(1)->GetOwner());
  EXPECT_EQ(0, Plot(3)->GetHouseModel());
  EXPECT_TRUE(Plot(3)->IsPrime());
  ExpectOrderIsPermutation();
  EXPECT_EQ(1, g_MapMgr.GetSequenceArray()[2]) << "prime plots follow the shuffled ones";
  EXPECT_EQ(3, g_MapMgr.GetSequenceArray()[3]);
}

TEST_F(MapTest, HitTestBottomBarOverlapsAndSignRectangles) {
  // Plot 0 at (300, 560): a lot's rectangle (108 x 78, 34 lower) reaches
  // below y 600.
  Town({{300, 560, 0, {}}, {400, 300, 0, {}}, {460, 300, 0, {}}, {700, 300, 0, {}}});
  EXPECT_FALSE(g_MapMgr.OnLButtonDown(0, 300, 600)) << "the bottom bar";
  EXPECT_EQ(nullptr, g_MapMgr.GetSelectedPlot());
  EXPECT_TRUE(g_MapMgr.OnLButtonDown(0, 300, 599));
  EXPECT_EQ(Plot(0), g_MapMgr.GetSelectedPlot());
  ASSERT_FALSE(m_Map.menus.empty());
  EXPECT_EQ(9, m_Map.menus.back().first) << "an empty plot opens the plot menu";
  // Overlapping rectangles: the nearer centre wins, a tie goes to the lower index.
  EXPECT_EQ(Plot(1), g_MapMgr.GetPlotNearPoint(420, 334));
  EXPECT_EQ(Plot(2), g_MapMgr.GetPlotNearPoint(440, 334));
  EXPECT_EQ(Plot(1), g_MapMgr.GetPlotNearPoint(430, 334));
  // A for-sale lot is hit over 100 px, its centre 11 px higher.
  EXPECT_EQ(nullptr, g_MapMgr.GetPlotNearPoint(700, 300 - 20));
  Plot(3)->SetState(PLOTSTATE_FORSALE);
  EXPECT_EQ(Plot(3), g_MapMgr.GetPlotNearPoint(700, 300 - 20));
  EXPECT_EQ(Plot(3), g_MapMgr.GetPlotNearPoint(700, 300 + 23 - 52));
  EXPECT_EQ(nullptr, g_MapMgr.GetPlotNearPoint(700, 300 + 23 - 53));
  EXPECT_EQ(Plot(3), g_MapMgr.GetPlotNearPoint(700, 300 + 23 + 52));
  EXPECT_EQ(nullptr, g_MapMgr.GetPlotNearPoint(700, 300 + 23 + 53));
  // A construction is hit by the model being built.
  Plot(3)->SetState(PLOTSTATE_NORMAL);
  Plot(3)->GetJob()->Init(3, JOBTYPE_CONSTRUCT, 6, 1000, 1, false);
  EXPECT_EQ(Plot(3), g_MapMgr.GetPlotNearPoint(700, 300 + 5 - 72)) << "a Palace's 142 px";
  Plot(3)->GetJob()->Term();
}

TEST_F(MapTest, ClicksAndHoverOnEmptyGroundUnselectablePlotsMailAndTutorials) {
  Town(Row(3));
  g_MapMgr.SetSelectedPlot(Plot(0));
  // Empty ground: deselects and opens the money menu...
  EXPECT_FALSE(g_MapMgr.OnLButtonDown(0, 900, 100));
  EXPECT_EQ(nullptr, g_MapMgr.GetSelectedPlot());
  ASSERT_EQ(1u, m_Map.menus.size());
  EXPECT_EQ(1, m_Map.menus[0].first);
  // ...except on a tutorial level.
  g_LevelMgr.SetLevel(2, 0);
  g_MapMgr.SetSelectedPlot(Plot(0));
  EXPECT_FALSE(g_MapMgr.OnLButtonDown(0, 900, 100));
  EXPECT_EQ(Plot(0), g_MapMgr.GetSelectedPlot());
  // An unselectable plot takes the click and changes nothing.
  Plot(1)->SetNoSelect();
  EXPECT_TRUE(g_MapMgr.OnLButtonDown(0, 260, 320));
  EXPECT_EQ(Plot(0), g_MapMgr.GetSelectedPlot());
  // Selecting a plot with mail opens the letter.
  while (TakePostedMessage(nullptr)) {
  }
  Plot(2)->SetState(PLOTSTATE_MAIL);
  EXPECT_TRUE(g_MapMgr.OnLButtonDown(0, 420, 320));
  EXPECT_EQ(PLOTSTATE_NORMAL, Plot(2)->GetState());
  auto commands = TakeCommands();
  ASSERT_EQ(1u, commands.size());
  EXPECT_EQ(45247, commands[0].first);
  // Hovering: off the plots clears even while the map ignores the mouse;
  // over a plot while ignoring keeps the old hover plot.
  EXPECT_TRUE(g_MapMgr.OnMouseMove(0, 100, 320));
  EXPECT_EQ(Plot(0), g_MapMgr.GetHoverPlot());
  g_MapMgr.SetIgnoreMouseEvents();
  EXPECT_FALSE(g_MapMgr.OnMouseMove(0, 420, 320));
  EXPECT_EQ(Plot(0), g_MapMgr.GetHoverPlot());
  EXPECT_FALSE(g_MapMgr.OnMouseMove(0, 900, 100));
  EXPECT_EQ(nullptr, g_MapMgr.GetHoverPlot());
  EXPECT_FALSE(g_MapMgr.OnLButtonDown(0, 420, 320)) << "ignored";
}

TEST_F(MapTest, BarMenuFollowsBuildingJobAndState) {
  Town(Row(1));
  struct Case {
    int nModel, nState, nJob, nMenu;
  } cases[] = {
      {0, 0, 0, 9},  {0, 7, 0, 18}, {0, 0, JOBTYPE_CONSTRUCT, 16}, {1, 8, 0, 19},  {1, 7, 0, 18},
      {1, 0, 0, 13}, {1, 8, JOBTYPE_PAINT, 16}, {7, 0, JOBTYPE_INTEREST, 15}, {7, 0, JOBTYPE_DEMOLISH, 16},
      {27, 0, JOBTYPE_PROFIT, 27}, {25, 14, 0, 26}, {25, 0, JOBTYPE_CLEAN, 16},
  };
  for (const Case& c : cases) {
    Build(0, c.nModel);
    Plot(0)->SetState(c.nState);
    Plot(0)->GetJob()->Term();
    if (c.nJob) Plot(0)->GetJob()->Init(0, c.nJob, 0, 1000, 1, false);
    EXPECT_EQ(c.nMenu, CMapMgr::GetBarMenuTypeForPlot(Plot(0))) << c.nModel << " " << c.nState << " " << c.nJob;
  }
  Plot(0)->GetJob()->Term();
  EXPECT_FALSE(g_MapMgr.SetBarMenuForPlot(nullptr, true));
}

TEST_F(MapTest, AppealOfHousesParksAndTheTown) {
  // House at (300, 300); neighbours 170 px right, and 50 / 51 px lower.
  Town({{300, 300, 0, {}}, {470, 300, 0, {}}, {300, 350, 0, {}}, {700, 300, 0, {}}, {700, 351, 0, {}}});
  Build(0, 1);
  Plot(0)->GetHouse()->SetPaintColor(2);
  Plot(0)->GetHouse()->SetLandscaped(true);
  g_MapMgr.CalculateNeighborhoodAppeal();
  EXPECT_EQ(10, Plot(0)->GetHouse()->GetAppeal()) << "painted and landscaped, alone";
  Build(1, HOUSE_MODEL_REFINERY, 0);
  Build(2, HOUSE_MODEL_ZENPARK, 0);
  const int nTown = g_MapMgr.CalculateNeighborhoodAppeal();
  EXPECT_EQ(5, Plot(0)->GetHouse()->GetAppeal()) << "10 - 20 + 15";
  EXPECT_EQ(5 - 20 + 15, nTown);
  // Touching: 50 px down holds, 51 never; a plot never touches itself.
  CMapPlot* touching[MAP_MAX_PLOTS - 1];
  ASSERT_EQ(3, g_MapMgr.FillArrayWithTouchingPlots(Plot(3), touching, 1000)) << "51 px down, whatever the radius";
  EXPECT_EQ(Plot(2), touching[2]);
  EXPECT_EQ(2, g_MapMgr.FillArrayWithTouchingPlots(Plot(0), touching, 170));
  EXPECT_EQ(Plot(1), touching[0]);
  EXPECT_EQ(Plot(2), touching[1]);
  EXPECT_EQ(1, g_MapMgr.FillArrayWithTouchingPlots(Plot(0), touching, 169));
  EXPECT_EQ(0, g_MapMgr.FillArrayWithTouchingPlots(nullptr, touching, 170));
  // A dirty park spreads its appeal negated; a help-wanted shop -5.
  Plot(2)->SetState(PLOTSTATE_PARKDIRTY);
  EXPECT_EQ(-15, CMapMgr::GetAppealForPlot(Plot(2)));
  Build(3, HOUSE_MODEL_COFFEE, 0);
  EXPECT_EQ(0, CMapMgr::GetAppealForPlot(Plot(3)));
  Plot(3)->SetState(PLOTSTATE_HELPWANTED);
  EXPECT_EQ(-5, CMapMgr::GetAppealForPlot(Plot(3)));
  EXPECT_EQ(-5 + (10 - 20 - 15) - 20 - 15, g_MapMgr.CalculateNeighborhoodAppeal()) << "the shop counts once";
  // An empty plot keeps its appeal for the house that will stand there.
  EXPECT_EQ(0, Plot(4)->GetHouse()->GetLotAppeal()) << "the shop 51 px up does not touch it";
}

TEST_F(MapTest, ANewBuildingsAppealFlowsToItselfAndTheHousesItTouches) {
  // A park with a house beside it, an empty plot beside it and a house out
  // of reach.
  Town({{300, 300, 0, {}}, {470, 300, 0, {}}, {300, 350, 0, {}}, {700, 300, 0, {}}});
  Build(1, 1);
  Build(3, 1);
  Build(0, HOUSE_MODEL_ZENPARK);
  typedef std::vector<std::pair<int, int>> Flows;
  EXPECT_EQ(2, PlotEffects_DoNewConstructionAppealFlow(Plot(0), 1000));
  EXPECT_EQ((Flows{{0, 15}, {1, 15}}), m_Map.appealFlows);
  // A building that spreads nothing, and no plot, ask for nothing.
  m_Map.appealFlows.clear();
  Build(0, HOUSE_MODEL_COFFEE);
  EXPECT_EQ(0, PlotEffects_DoNewConstructionAppealFlow(Plot(0), 1000));
  EXPECT_EQ(0, PlotEffects_DoNewConstructionAppealFlow(nullptr, 1000));
  EXPECT_TRUE(m_Map.appealFlows.empty());
}

TEST_F(MapTest, EarningsFlightsOnCampaignLevelsAfterTheTutorial) {
  Town(Row(6));
  for (int i : {0, 2, 3, 5}) Build(i, 1);
  g_LevelMgr.SetLevel(8, 0);
  g_dwGameTime = 10000;
  EXPECT_EQ(4, g_MapMgr.DoAddEarningsSequence());
  ASSERT_EQ(4u, m_Map.flights.size());
  const DWORD show[] = {2000, 2500, 3000, 3500}, land[] = {5000, 5325, 5650, 5975};
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(10000 + show[k], m_Map.flights[k].second.first) << k;
    EXPECT_EQ(10000 + land[k], m_Map.flights[k].second.second) << k;
  }
  EXPECT_EQ(std::vector<std::string>{"EarningsAdd"}, m_Map.talk);
  m_Map.flights.clear();
  m_Map.talk.clear();
  g_LevelMgr.SetLevel(3, 0);
  EXPECT_EQ(0, g_MapMgr.DoAddEarningsSequence());
  g_LevelMgr.SetLevel(8, 1);
  g_nPlayMode = 1;
  EXPECT_EQ(0, g_MapMgr.DoAddEarningsSequence());
  EXPECT_TRUE(m_Map.flights.empty());
  EXPECT_TRUE(m_Map.talk.empty());
}

TEST_F(MapTest, RentAndWorthCountThePlayersHousesThatPay) {
  Town(Row(5));
  Build(0, 1);                   // a Bungalow: 750
  Build(1, 2);                   // a Farmhouse: 1,500, with mail
  Build(2, 2);                   // damaged: no rent
  Build(3, 1, 0);                // the town's
  Build(4, HOUSE_MODEL_COFFEE);  // a shop pays no rent
  Plot(1)->SetState(PLOTSTATE_MAIL);
  Plot(2)->SetState(PLOTSTATE_DAMAGED);
  EXPECT_EQ(750 + 1500, g_MapMgr.GetCollectableRentForPlayer(&g_Player));
  EXPECT_EQ(0, g_MapMgr.GetCollectableRentForPlayer(nullptr));
  EXPECT_EQ(1, g_MapMgr.DoRentCollectionAnis(&g_Player)) << "the house with mail is paid but shows no icon";
  g_Player.AddMoney(1000, false);
  EXPECT_EQ(g_Player.GetMoney() + Plot(0)->GetValue() + Plot(1)->GetValue(),
            g_MapMgr.CalculatePotentialPlayerNetWorth());
  EXPECT_EQ(g_Player.GetMoney() + Plot(0)->GetValue() + Plot(1)->GetValue() + Plot(2)->GetValue(),
            g_MapMgr.CalculateCollectablePlayerNetWorth());
  EXPECT_EQ(3, g_MapMgr.GetNumHouseTypeOwnedByPlayer(&g_Player, HOUSE_TYPE_HOUSE));
  EXPECT_EQ(1, g_MapMgr.GetNumHouseModelOwnedByGame(1));
}
