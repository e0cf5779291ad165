// A small town of real plots for the plot tests: the plots are CMapPlot
// objects, and the town answers the questions a plot asks of the map
// (counts, touching, sale points, selection) by walking them, the way the
// town map does. Appeal spread and celebrations are recorded, not shown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/sim/GameStats.h"
#include "game/sim/HouseData.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLinks.h"
#include "game/sim/TownLinks.h"
#include "tests/game/app/GenericLogicsTestEnv.h"

namespace plottest {

// Both link interfaces are answered from one set of real plots, so a count a plot asks for always
// matches the state of the plots the test set up; the calls that would draw or animate only add to
// the public record fields for the test to read.
class Town : public CTownLinks, public CPlotLinks {
 public:
  // Every walk and Plot() index the fixed array of 24 plots up to nPlots without a bound check, so
  // nPlots must stay within 0..24.
  explicit Town(int nPlots) : m_nPlots(nPlots) {}

  // i is not checked; it must lie in 0..NumPlots()-1.
  CMapPlot& Plot(int i) { return m_aryPlots[i]; }
  int NumPlots() const { return m_nPlots; }

  // What the plots matching pred add up to, each giving f(plot).
  template <class PRED, class F>
  int Sum(PRED pred, F f) {
    int n = 0;
    for (int i = 0; i < m_nPlots; i++)
      if (pred(m_aryPlots[i])) n += f(m_aryPlots[i]);
    return n;
  }
  template <class PRED>
  int Count(PRED pred) {
    // Count is Sum with each matching plot giving 1; two matches among three plots give 2.
    return Sum(pred, [](CMapPlot&) { return 1; });
  }

  // CTownLinks.
  bool IsHouseModelOwnedByPlayer(int nModel) override { return GetNumHouseModelOwnedByPlayer(nModel) > 0; }
  // Unlike IsHouseModelOwnedByPlayer, a plot whose job is a construction or a demolition does not
  // count, so a model still being built or being torn down is not owned yet.
  bool IsHouseModelOwnedByPlayerEx(int nModel) override {
    return Count([nModel](CMapPlot& p) {
             return p.IsOwnedByPlayer() && p.GetHouseModel() == nModel && p.GetJobType() != JOBTYPE_CONSTRUCT &&
                    p.GetJobType() != JOBTYPE_DEMOLISH;
           }) > 0;
  }
  int GetNumHousesOwnedByPlayer(int nType) override {
    return Count([nType](CMapPlot& p) { return p.IsOwnedByPlayer() && p.GetHouseType() == nType; });
  }
  int GetNumWorkersOnJobs() override {
    // Only the player's plots add their job workers; workers on plots of other owners are left out
    // of the total.
    return Sum([](CMapPlot& p) { return p.IsOwnedByPlayer(); }, [](CMapPlot& p) { return p.GetJobNumWorkers(); });
  }
  int GetNumJobs(int nType) override {
    return Count([nType](CMapPlot& p) { return p.GetJobType() == nType; });
  }
  bool IsPlotPrime(int nPlotIndex) override {
    // An index outside 0..NumPlots()-1 gives false instead of reading past the plots.
    return nPlotIndex >= 0 && nPlotIndex < m_nPlots && m_aryPlots[nPlotIndex].IsPrime();
  }
  // Only the one index in nSelected counts. The default -1 selects nothing, and the >= 0 test
  // keeps a negative argument from matching that -1.
  bool IsPlotSelected(int nPlotIndex) override { return nPlotIndex >= 0 && nPlotIndex == nSelected; }
  int GetCollectableRentForPlayer() override { return 0; }
  void DoCollectRentAnis() override {}
  void DoPlotCompoundAni(int) override {}
  int GetBarMenuType() override { return 0; }
  void OnBarDataChange() override { nBarChanges++; }
  void DoTabArrivalSplash(int) override {}
  // Each floor is appended, so a test sees every value and the order in which they were set.
  void SetEventMinTimers(DWORD dwMillis) override { eventFloors.push_back(dwMillis); }
  bool IsTutorialActive() override { return false; }

  // CPlotLinks.
  int GetNumHouseModelOwnedByPlayer(int nModel) override {
    return Count([nModel](CMapPlot& p) { return p.IsOwnedByPlayer() && p.GetHouseModel() == nModel; });
  }
  int GetNumPlotsOfType(int nType) override {
    return Count([nType](CMapPlot& p) { return p.GetHouseType() == nType; });
  }
  int GetNumTotalJobs() override {
    return Count([](CMapPlot& p) { return p.IsJobInProgress(); });
  }
  // Every other plot of this small town touches.
  int FillArrayWithTouchingPlots(CMapPlot* pPlot, CMapPlot** pOut, int) override {
    int n = 0;
    for (int i = 0; i < m_nPlots; i++)
      if (&m_aryPlots[i] != pPlot) pOut[n++] = &m_aryPlots[i];
    return n;
  }
  // Four models have fixed appeal values; every other model spreads 0.
  int GetAppealForModel(int nModel) override {
    switch (nModel) {
      case HOUSE_MODEL_BANK: return -5;
      case HOUSE_MODEL_REFINERY: return -20;
      case HOUSE_MODEL_ZENPARK: return 15;
      case HOUSE_MODEL_FORMALPARK: return 20;
      default: return 0;
    }
  }
  // Each other plot for sale adds 1, or 2 when it carries the same model as pPlot. With two others
  // for sale, one of the same model, the result is 3.
  int GetOfferLessLowBallSalePoints(CMapPlot* pPlot) override {
    return Sum([pPlot](CMapPlot& p) { return &p != pPlot && p.IsForSale(); },
               [pPlot](CMapPlot& p) { return p.GetHouseModel() == pPlot->GetHouseModel() ? 2 : 1; });
  }
  bool SetBarMenuForPlot(CMapPlot* pPlot, bool bDeferred) override {
    // Packs the call into one number, plot index times 10 plus 1 when deferred; plot 2 deferred
    // records 21.
    menus.push_back(pPlot->GetPlotIndex() * 10 + (bDeferred ? 1 : 0));
    return true;
  }
  bool DrawPlotToScreen(CMapPlot* pPlot) override {
    redraws.push_back(pPlot->GetPlotIndex());
    return true;
  }
  void RecalculateTownAppeal() override { nAppealRecalcs++; }
  bool AreAllGoalsMetExceptRent() override { return bGoalsMet; }
  bool HaveLightning() override { return bLightning; }
  void AddPlotSprites(CMapPlot*) override { nSpriteAdds++; }
  void RemovePlotSprites(CMapPlot*) override {}
  void DoSplashAni(CMapPlot* p) override { Effect("splash", p); }
  void DoSoldAni(CMapPlot* p) override { Effect("sold", p); }
  void DoOfferRejectAni(CMapPlot* p) override { Effect("reject", p); }
  void DoUpgradeAni(CMapPlot* p) override { Effect("upgrade", p); }
  void DoFirstUpgradeKudos(CMapPlot* p, int nID) override { Effect("kudos" + std::to_string(nID), p); }
  void DoModelConstructAni(CMapPlot* p, int nModel) override { Effect("construct" + std::to_string(nModel), p); }
  void DoPaintAni(CMapPlot* p) override { Effect("paint", p); }
  void DoLandscapeAni(CMapPlot* p) override { Effect("landscape", p); }
  void DoCollectInterestAni(CMapPlot* p) override { Effect("interest", p); }
  void DoCollectProfitAni(CMapPlot* p) override { Effect("profit", p); }

  // Records the name and the plot, such as "sold@1", so a test can check the order and target of
  // every animation.
  void Effect(const std::string& s, CMapPlot* p) { effects.push_back(s + "@" + std::to_string(p->GetPlotIndex())); }

  int nSelected = -1;
  int nBarChanges = 0;
  int nAppealRecalcs = 0;
  int nSpriteAdds = 0;
  bool bGoalsMet = false;
  bool bLightning = false;
  std::vector<DWORD> eventFloors;
  std::vector<int> menus;
  std::vector<int> redraws;
  std::vector<std::string> effects;

 private:
  CMapPlot m_aryPlots[24];
  int m_nPlots;
};

// A level, the player and a town of nPlots plots laid out in a row, the
// links installed; the play screen in sub-state 2. BASE is the test's own
// base (an engine, a sound device).
template <class BASE = ::testing::Test>
class PlotTestT : public BASE {
 protected:
  explicit PlotTestT(int nPlots = 3) : town(nPlots) {}

  void SetUp() override {
    BASE::SetUp();
    SetLevel(5, 0);
    g_pTownLinks = &town;
    g_pPlotLinks = &town;
    g_pLogicLinks = &play;
    g_Player.Init();
    g_GameStats.Init();
    g_LevelStats.Init();
    g_bDoOfferLessSorryTip = false;
    g_bDoLowBallSorryTip = false;
    // Plot i sits at x 200+60i, y 300 with one path point 40 below; plot 1 lies at (260,300) with
    // its point at (260,340). Its house then takes model 0 and owner 0. A failed ASSERT_EQ ends
    // SetUp early.
    for (int i = 0; i < town.NumPlots(); i++) {
      ASSERT_EQ(1, town.Plot(i).Init(i, 200 + 60 * i, 300, 0));
      town.Plot(i).AddPathPoint(200 + 60 * i, 340);
      town.Plot(i).GetHouse()->Init(i, 0, 0);
    }
  }

  // Plots are ended first, while the links still point at this town; then every link pointer is
  // cleared so no global still refers to the fixture after it is gone.
  void TearDown() override {
    for (int i = 0; i < town.NumPlots(); i++) town.Plot(i).Term();
    g_pTownLinks = nullptr;
    g_pPlotLinks = nullptr;
    g_pLogicLinks = nullptr;
    g_Player.Term();
    g_nLevel = 0;
    g_nPlayMode = 0;
    g_dwDeltaTime = 0;
    BASE::TearDown();
  }

  // Keeps g_nLevel and g_nPlayMode in step with the level manager, so code reading either sees the
  // same level.
  void SetLevel(int nLevel, int nMode) {
    g_LevelMgr.SetLevel(nLevel, nMode);
    g_nLevel = nLevel;
    g_nPlayMode = nMode;
  }

  // Places a building; its plot back in state 0 with its clocks at 0.
  void Place(int i, int nModel, int nOwner) {
    // Init must return 1; a failure ends the calling test at once.
    ASSERT_EQ(1, town.Plot(i).GetHouse()->Init(i, nModel, nOwner));
  }

  void GivePlayer(int nMoney, int nWorkers, int nMaterials) {
    g_Player.AddMoney(nMoney, false);
    g_Player.AddWorkers(nWorkers);
    g_Player.AddMaterials(nMaterials);
  }

  // Plot i carries the player's new Bungalow, counted in both statistics,
  // its workers free again.
  void ExpectBuiltBungalow(int i, int nWorkers) {
    // Owner 1 is taken as the player, and a single construction must show in both the game and the
    // level statistics.
    CMapPlot& plot = town.Plot(i);
    EXPECT_EQ(1, plot.GetHouseModel());
    EXPECT_EQ(1, plot.GetOwner());
    EXPECT_EQ(0, plot.GetState());
    EXPECT_EQ(1, g_GameStats.GetNumConstructs());
    EXPECT_EQ(1, g_LevelStats.GetNumConstructs());
    EXPECT_EQ(nWorkers, g_Player.GetNumAvailableWorkers());
  }

  // Runs whole 25 ms frames of every plot for at least dwMillis.
  void Run(DWORD dwMillis) {
    // The loop steps by 25 until it reaches dwMillis, so 60 ms runs 3 frames (75 ms). Each frame
    // advances g_dwGameTime by 25 and updates the plots in index order.
    g_dwDeltaTime = 25;
    for (DWORD t = 0; t < dwMillis; t += 25) {
      g_dwGameTime += 25;
      for (int i = 0; i < town.NumPlots(); i++) town.Plot(i).Update();
    }
  }

  Town town;
  // Installed as g_pLogicLinks in SetUp.
  logictest::FakeLinks play;
};

using PlotTest = PlotTestT<>;

}  // namespace plottest
