// The workers' trucks on the real engine core: when they leave, the route
// they drive, the lead truck's arrival starting the job, the trail, and the
// truck that never finds a route.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "game/app/BaseState.h"
#include "game/sim/PlotLogics.h"
#include "lib/funcs/ZepFuncPointList.h"
#include "tests/game/sim/SimTestEnv.h"

namespace {

class TruckTest : public logictest::LogicTest {
 protected:
  // The engine pointer and the town links point at the test's engine and fake town, and TearDown
  // puts them back and unregisters the truck logic the tests install.
  void SetUp() override {
    PlotLogics_Install();
    LogicTest::SetUp();
    m_pOldTrov = g_pTrov;
    g_pTrov = &m_Trov;
    g_pTownLinks = &m_Town;
    MakeSet("GAME_HOUSES_ICONS_DRIVE", {1, 2}, 24, 16);
  }
  void TearDown() override {
    LogicTest::TearDown();
    g_pTrov = m_pOldTrov;
    g_pTownLinks = nullptr;
    Logics_SetFunction("PlotHardhatDriveLogic", nullptr);
  }
  // Walks every dynamic and treats each one carrying the truck ID as a sprite.
  std::vector<CSprite*> Trucks() {
    std::vector<CSprite*> out;
    CDynamicMgr* pMgr = m_Trov.GetDynamicMgr();
    for (CDynamic* p = pMgr->GetFirstDynamic(); p; p = pMgr->GetNextDynamic())
      if (p->GetID() == PLOT_TRUCK_SPRITE_ID) out.push_back(static_cast<CSprite*>(p));
    return out;
  }
  static void Route(simtest::FakePlot& plot, std::initializer_list<POINT> points) { plot.path = points; }

  CTrov* m_pOldTrov = nullptr;
  simtest::FakeTown m_Town;
};

TEST_F(TruckTest, WorkersLeaveInTurnAndTheLeadsArrivalStartsTheJob) {
  simtest::FakePlot plot(4);
  Route(plot, {{191, 616}, {191, 560}, {420, 560}, {420, 480}});
  plot.house.Init(4, HOUSE_MODEL_LOT, 1);
  ASSERT_EQ(plot.job.Init(4, JOBTYPE_CONSTRUCT, HOUSE_MODEL_2BR, 15000, 3, false), 1);

  // The answer is the number of trucks sent out, one per worker of the job.
  ASSERT_EQ(PlotLogics_DoHardhatDriveAni(&plot), 3);
  std::vector<CSprite*> trucks = Trucks();
  ASSERT_EQ(trucks.size(), 3u);
  std::vector<DWORD> brands;
  for (CSprite* p : trucks) brands.push_back(p->GetBrand());

  // Each truck's first call is when it leaves.
  std::map<DWORD, DWORD> left;
  std::vector<DWORD> arrivals;
  int nTrailSeen = 0;
  int nShown = 0;
  // Frames of 1 ms let departures and arrivals be timed to the millisecond.
  while (g_dwGameTime < 6000) {
    // One frame as the play state runs it: the clock, the plots' jobs, then
    // the engine's sprites.
    g_dwDeltaTime = 1;
    g_dwGameTime += 1;
    CTrovObj::s_timeDelta = 1;
    plot.job.Update();
    m_Trov.GetDynamicMgr()->Update(0);
    for (DWORD b : brands) {
      CDynamic* p = m_Trov.GetDynamicMgr()->GetDynamicFromBrand(b);
      // A truck counts as having left on the first frame its state is no longer 0.
      if (p && State(p) != 0 && !left.count(b)) left[b] = g_dwGameTime;
    }
    if (m_Trov.GetDynamicMgr()->GetSpriteFromID(GLOGIC_TRAIL_ID)) nTrailSeen++;
    if (plot.job.GetNumDisplayWorkers() > nShown) {
      nShown = plot.job.GetNumDisplayWorkers();
      arrivals.push_back(g_dwGameTime);
    }
    // The job's clock runs from the lead's arrival only.
    if (plot.startTimes.empty()) {
      EXPECT_EQ(plot.job.GetTime(), 0u);
    }
  }
  ASSERT_EQ(left.size(), 3u);
  // The trucks leave 356 ms apart, starting at 250 ms.
  EXPECT_EQ(left[brands[0]], 250u);
  EXPECT_EQ(left[brands[1]], 606u);
  EXPECT_EQ(left[brands[2]], 962u);

  // The route is 56 + 229 + 80 = 365 pixels at 0.35 px/ms: about 1043 ms.
  ASSERT_EQ(arrivals.size(), 3u);
  EXPECT_NEAR(double(arrivals[0]), 250 + 365 / 0.35, 3);
  // Only the lead's arrival starts the job, once, with one splash; the job's time counts from that
  // arrival, and by 6000 ms the trucks and their trail are gone.
  ASSERT_EQ(plot.startTimes.size(), 1u);
  EXPECT_EQ(plot.startTimes[0], arrivals[0]);
  EXPECT_EQ(plot.nSplashes, 1);
  EXPECT_EQ(plot.job.GetNumDisplayWorkers(), 3);
  EXPECT_TRUE(plot.job.IsJobStarted());
  EXPECT_EQ(plot.job.GetTime(), g_dwGameTime - arrivals[0]);
  EXPECT_TRUE(Trucks().empty());
  EXPECT_GT(nTrailSeen, 0);
  EXPECT_FALSE(m_Trov.GetDynamicMgr()->GetSpriteFromID(GLOGIC_TRAIL_ID));
}

TEST_F(TruckTest, TruckDrivesTheRouteInTheMapAreaLeavingAFadingTrail) {
  simtest::FakePlot plot(1);
  Route(plot, {{100, 600}, {300, 600}});
  plot.job.Init(1, JOBTYPE_REPAIR, 1, 5000, 1, true);
  ASSERT_EQ(PlotLogics_DoHardhatDriveAni(&plot), 1);
  CSprite* pTruck = Trucks()[0];
  RunTo(250);
  EXPECT_EQ(pTruck->GetX(), PLOT_TRUCK_START_X);
  EXPECT_EQ(pTruck->GetImageNum(), 2);  // the lightning truck
  // 100 pixels at 0.45 px/ms takes about 222 ms past the 250 ms departure.
  RunTo(250 + 100 * 1000 / 450);        // halfway at 0.45 px/ms (one leg, sped up once)
  EXPECT_NEAR(pTruck->GetX(), 200, 12);
  EXPECT_EQ(pTruck->GetY(), 600);
  CSprite* pTrail = m_Trov.GetDynamicMgr()->GetSpriteFromID(GLOGIC_TRAIL_ID);
  ASSERT_NE(pTrail, nullptr);
  EXPECT_EQ(pTrail->GetImageNum(), 2);
  // The trail uses the truck's image set and image.
  EXPECT_EQ(pTrail->GetImageSet(), pTruck->GetImageSet());
  EXPECT_TRUE(plot.startTimes.empty());
}

TEST_F(TruckTest, LightningRouteSpeedsUpOverItsFirstLegs) {
  simtest::FakePlot plot(2);
  // The route has 16 points 40 pixels apart that zigzag 30 pixels in y, giving 15 legs.
  for (int i = 0; i < 16; i++) plot.path.push_back(POINT{100 + 40 * i, 600 - (i % 2) * 30});
  for (bool bLightning : {true, false}) {
    plot.job.Init(2, JOBTYPE_DEMOLISH, 0, 10000, 2, bLightning);
    CZepFuncPointList* pPath = CreateHardhatDriveProjectile(5000, &plot);
    ASSERT_NE(pPath, nullptr);
    ASSERT_EQ(pPath->GetCount(), 16);
    std::vector<double> speeds;
    double t0, x0, y0;
    pPath->GetPoint(0, t0, x0, y0);
    EXPECT_EQ(t0, 0);
    EXPECT_EQ(x0, 100);
    for (int i = 1; i < 16; i++) {
      double t, x, y;
      pPath->GetPoint(i, t, x, y);
      // Each leg's speed is its length divided by the time between its two points.
      speeds.push_back(std::hypot(x - x0, y - y0) / (t - t0));
      t0 = t, x0 = x, y0 = y;
    }
    // Lightning speeds rise by 0.01 px/ms per leg from 0.40 and hold at 0.45 from leg 6 on;
    // otherwise every leg runs at 0.35.
    const double aryLightning[] = {0.40, 0.41, 0.42, 0.43, 0.44, 0.45};
    for (int i = 0; i < 15; i++) {
      const double dExpected = bLightning ? aryLightning[i < 5 ? i : 5] : 0.35;
      EXPECT_NEAR(speeds[i], dExpected, 0.0005) << "leg " << i + 1 << (bLightning ? " lightning" : "");
    }
    // The path is timed from its start.
    double x = 0, y = 0;
    // The path is timed from the time it was created with, so at 5000 it is still at its first
    // point and not yet done.
    pPath->GetPos(5000.0, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_FALSE(pPath->Done());
    // The caller owns the returned path and deletes it.
    delete pPath;
  }
  plot.path.clear();
  // An empty route or a missing plot gives no path.
  EXPECT_EQ(CreateHardhatDriveProjectile(0, &plot), nullptr);
  EXPECT_EQ(CreateHardhatDriveProjectile(0, nullptr), nullptr);
}

TEST_F(TruckTest, WithoutARouteTheJobNeverStartsAndItsWorkersStayBusy) {
  simtest::FakePlot plot(0);
  plot.job.Init(0, JOBTYPE_UPGRADE, 0, 5000, 2, false);
  // With no route the trucks wait: after 20 s both are still there, the job has not started and
  // both workers stay on it.
  ASSERT_EQ(PlotLogics_DoHardhatDriveAni(&plot), 2);
  RunTo(20000, 25);
  EXPECT_EQ(Trucks().size(), 2u);
  EXPECT_FALSE(plot.job.IsJobStarted());
  EXPECT_EQ(plot.job.GetNumWorkers(), 2);
  // A truck removed on its way lets go of its route; one without a plot
  // removes itself.
  plot.path = {{10, 600}, {500, 600}};
  RunTo(20100, 25);
  for (CSprite* p : Trucks()) p->Remove();
  Frame(25);
  EXPECT_TRUE(Trucks().empty());
  CSprite* pLost = Add("PlotHardhatDriveLogic", 0, 0, PLOT_TRUCK_SPRITE_ID);
  ASSERT_NE(pLost, nullptr);
  Frame(25);
  EXPECT_TRUE(Trucks().empty());
  EXPECT_EQ(PlotLogics_DoHardhatDriveAni(nullptr), 0);
}

}  // namespace
