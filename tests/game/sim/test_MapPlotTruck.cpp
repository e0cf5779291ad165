// A construction as the player meets it, on the real engine core: the
// worker's truck drives the plot's route, its arrival starts the clock and
// the site's looping sound, and the finished house stops the loop.
#include "engine/core/DynamicMgr.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/SoundMgr.h"
#include "game/app/BaseState.h"
#include "game/app/Logics.h"
#include "game/sim/PlotLogics.h"
#include "tests/engine/core/SoundMgrTest.h"
#include "tests/game/sim/PlotTestTown.h"

namespace {

class PlotTruckTest : public plottest::PlotTestT<gwtest::SoundMgrTest> {
 protected:
  void SetUp() override {
    PlotTestT::SetUp();
    Start();
    ASSERT_TRUE(m_Trov.GetDirectDrawMgr()->Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL));
    PlotLogics_Install();
    for (int i = 0; i < GAME_NUM_LOGICS; i++)
      if (!Logics_IsMissing(i)) {
        ASSERT_NE(m_Trov.GetLogicMgr()->AddLogic(Logics_GetFunction(i), Logics_GetName(i), 0), nullptr);
      }
    m_pOldTrov = g_pTrov;
    g_pTrov = &m_Trov;
    g_dwGameTime = 0;
  }
  void TearDown() override {
    for (int i = 0; i < town.NumPlots(); i++) town.Plot(i).Term();
    m_Trov.Term();
    g_pTrov = m_pOldTrov;
    g_dwGameTime = 0;
    PlotTestT::TearDown();
  }

  // One game frame as the play screen runs it: the town's plots first, the
  // engine's sprites last, then the sound effects.
  void Frame() {
    g_dwDeltaTime = 25;
    g_dwGameTime += 25;
    CTrovObj::s_timeDelta = 25;
    m_Clock.Advance(25);
    for (int i = 0; i < town.NumPlots(); i++) town.Plot(i).Update();
    m_Trov.GetDynamicMgr()->Update(0);
    m_Trov.GetSoundMgr()->UpdateEffects();
  }

  int Trucks() {
    int n = 0;
    CDynamicMgr* pMgr = m_Trov.GetDynamicMgr();
    for (CSprite* p = pMgr->GetFirstSprite(); p; p = pMgr->GetNextSprite())
      if (p->GetID() == PLOT_TRUCK_SPRITE_ID) n++;
    return n;
  }

  // Builds a Bungalow on the player's empty plot 0 and answers the game
  // time from the order to the truck's arrival and from there to the end.
  void Build(DWORD& dwDrive, DWORD& dwWork) {
    GivePlayer(100000, 3, 250);
    g_Player.SetBlueprintOwned(1);
    Place(0, 0, 1);
    CMapPlot& plot = town.Plot(0);
    plot.AddPathPoint(300, 500);
    plot.AddPathPoint(200, 340);
    ASSERT_EQ(1, plot.StartConstructJob(1));
    EXPECT_EQ(175, g_Player.GetMaterials());
    EXPECT_EQ(6, plot.GetState());
    EXPECT_EQ(2, g_Player.GetNumAvailableWorkers());
    EXPECT_EQ(1, Trucks());
    DWORD t0 = g_dwGameTime;
    while (!plot.IsJobStarted() && g_dwGameTime - t0 < 20000) Frame();
    ASSERT_TRUE(plot.IsJobStarted());
    dwDrive = g_dwGameTime - t0;
    EXPECT_EQ(1, plot.GetNumDisplayJobWorkers());
    EXPECT_TRUE(m_pLoop->IsBufPlaying());
    DWORD t1 = g_dwGameTime;
    while (plot.IsJobInProgress() && g_dwGameTime - t1 < 30000) Frame();
    dwWork = g_dwGameTime - t1;
  }

  CTrov* m_pOldTrov = nullptr;
  CSound* m_pLoop = nullptr;
};

TEST_F(PlotTruckTest, TruckArrivesAndTheBungalowStandsTwelveSecondsLater) {
  m_pLoop = AddWave("GAME_HOUSE_CONSTRUCT", gwtest::Wave(1, 22050, 22050));
  ASSERT_NE(nullptr, m_pLoop);
  DWORD dwDrive = 0, dwWork = 0;
  Build(dwDrive, dwWork);
  EXPECT_GT(dwDrive, 250u) << "the first truck leaves after 250 ms";
  EXPECT_EQ(12000u, dwWork);
  ExpectBuiltBungalow(0, 3);
  EXPECT_EQ(0, Trucks());
  // The site's loop fades out over half a second and stops.
  for (int i = 0; i < 24; i++) Frame();
  EXPECT_FALSE(m_pLoop->IsBufPlaying());
}

TEST_F(PlotTruckTest, TutorialSiteTakesSevenSeconds) {
  SetLevel(1, 0);
  m_pLoop = AddWave("GAME_HOUSE_CONSTRUCT", gwtest::Wave(1, 22050, 22050));
  DWORD dwDrive = 0, dwWork = 0;
  Build(dwDrive, dwWork);
  EXPECT_EQ(7000u, dwWork);
  ExpectBuiltBungalow(0, 3);
}

}  // namespace
