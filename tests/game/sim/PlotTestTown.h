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

class Town : public CTownLinks, public CPlotLinks {
 public:
  explicit Town(int nPlots) : m_nPlots(nPlots) {}

  CMapPlot& Plot(int i) { return m_aryPlots[i]; }
  int NumPlots() const { return m_nPlots; }

  // CTownLinks.
  bool IsHouseModelOwnedByPlayer(int nModel) override { return GetNumHouseModelOwnedByPlayer(nModel) > 0; }
  bool IsHouseModelOwnedByPlayerEx(int nModel) override {
    for (int i = 0; i < m_nPlots; i++) {
      CMapPlot& p = m_aryPlots[i];
      int nJob = p.GetJobType();
      if (p.IsOwnedByPlayer() && p.GetHouseModel() == nModel && nJob != JOBTYPE_CONSTRUCT &&
          nJob != JOBTYPE_DEMOLISH)
        return true;
    }
    return false;
  }
  int GetNumHousesOwnedByPlayer(int nType) override {
    int n = 0;
    for (int i = 0; i < m_nPlots; i++)
      if (m_aryPlots[i].IsOwnedByPlayer() && m_aryPlots[i].GetHouseType() == nType) n++;
    return n;
  }
  int GetNumWorkersOnJobs() override {
    int n = 0;
    for (int i = 0; i < m_nPlots; i++)
      if (m_aryPlots[i].IsOwnedByPlayer()) n += m_aryPlots[i].GetJobNumWorkers();
    return n;
  }
  int GetNumJobs(int nType) override {
    int n = 0;
    for (int i = 0; i < m_nPlots; i++)
      if (m_aryPlots[i].GetJobType() == nType) n++;
    return n;
  }
  bool IsPlotPrime(int nPlotIndex) override {
    return nPlotIndex >= 0 && nPlotIndex < m_nPlots && m_aryPlots[nPlotIndex].IsPrime();
  }
  bool IsPlotSelected(int nPlotIndex) override { return nPlotIndex >= 0 && nPlotIndex == nSelected; }
  int GetCollectableRentForPlayer() override { return 0; }
  void DoCollectRentAnis() override {}
  void DoPlotCompoundAni(int) override {}
  int GetBarMenuType() override { return 0; }
  void OnBarDataChange() override { nBarChanges++; }
  void DoTabArrivalSplash(int) override {}
  void SetEventMinTimers(DWORD dwMillis) override { eventFloors.push_back(dwMillis); }
  bool IsTutorialActive() override { return false; }

  // CPlotLinks.
  int GetNumHouseModelOwnedByPlayer(int nModel) override {
    int n = 0;
    for (int i = 0; i < m_nPlots; i++)
      if (m_aryPlots[i].IsOwnedByPlayer() && m_aryPlots[i].GetHouseModel() == nModel) n++;
    return n;
  }
  int GetNumPlotsOfType(int nType) override {
    int n = 0;
    for (int i = 0; i < m_nPlots; i++)
      if (m_aryPlots[i].GetHouseType() == nType) n++;
    return n;
  }
  int GetNumTotalJobs() override {
    int n = 0;
    for (int i = 0; i < m_nPlots; i++)
      if (m_aryPlots[i].IsJobInProgress()) n++;
    return n;
  }
  // Every other plot of this small town touches.
  int FillArrayWithTouchingPlots(CMapPlot* pPlot, CMapPlot** pOut, int) override {
    int n = 0;
    for (int i = 0; i < m_nPlots; i++)
      if (&m_aryPlots[i] != pPlot) pOut[n++] = &m_aryPlots[i];
    return n;
  }
  int GetAppealForModel(int nModel) override {
    switch (nModel) {
      case HOUSE_MODEL_BANK: return -5;
      case HOUSE_MODEL_REFINERY: return -20;
      case HOUSE_MODEL_ZENPARK: return 15;
      case HOUSE_MODEL_FORMALPARK: return 20;
      default: return 0;
    }
  }
  int GetOfferLessLowBallSalePoints(CMapPlot* pPlot) override {
    int n = 0;
    for (int i = 0; i < m_nPlots; i++) {
      CMapPlot& p = m_aryPlots[i];
      if (&p == pPlot || !p.IsForSale()) continue;
      n += p.GetHouseModel() == pPlot->GetHouseModel() ? 2 : 1;
    }
    return n;
  }
  bool SetBarMenuForPlot(CMapPlot* pPlot, bool bDeferred) override {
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
    for (int i = 0; i < town.NumPlots(); i++) {
      ASSERT_EQ(1, town.Plot(i).Init(i, 200 + 60 * i, 300, 0));
      town.Plot(i).AddPathPoint(200 + 60 * i, 340);
      town.Plot(i).GetHouse()->Init(i, 0, 0);
    }
  }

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

  void SetLevel(int nLevel, int nMode) {
    g_LevelMgr.SetLevel(nLevel, nMode);
    g_nLevel = nLevel;
    g_nPlayMode = nMode;
  }

  // Places a building; its plot back in state 0 with its clocks at 0.
  void Place(int i, int nModel, int nOwner) {
    ASSERT_EQ(1, town.Plot(i).GetHouse()->Init(i, nModel, nOwner));
  }

  void GivePlayer(int nMoney, int nWorkers, int nMaterials) {
    g_Player.AddMoney(nMoney, false);
    g_Player.AddWorkers(nWorkers);
    g_Player.AddMaterials(nMaterials);
  }

  // Runs whole 25 ms frames of every plot for at least dwMillis.
  void Run(DWORD dwMillis) {
    g_dwDeltaTime = 25;
    for (DWORD t = 0; t < dwMillis; t += 25) {
      g_dwGameTime += 25;
      for (int i = 0; i < town.NumPlots(); i++) town.Plot(i).Update();
    }
  }

  Town town;
  logictest::FakeLinks play;
};

using PlotTest = PlotTestT<>;

}  // namespace plottest
