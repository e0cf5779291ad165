// The town map's side of the links that houses, jobs, the player and the
// plots use (TownLinks.h, PlotLinks.h): every question about the map is
// answered by g_MapMgr here. The questions about the bar, the events, the
// tutorial, the goals, the play screen's lightning and appeal, the plot
// sprites and the plot effects stay open: the play screen derives from
// these classes, answers them and installs the result.
#pragma once

#include "game/sim/PlotLinks.h"
#include "game/sim/TownLinks.h"

class CMapTownLinks : public CTownLinks {
 public:
  bool IsHouseModelOwnedByPlayer(int nModel) override;
  bool IsHouseModelOwnedByPlayerEx(int nModel) override;
  int GetNumHousesOwnedByPlayer(int nType) override;
  int GetNumWorkersOnJobs() override;
  int GetNumJobs(int nType) override;
  bool IsPlotPrime(int nPlotIndex) override;
  bool IsPlotSelected(int nPlotIndex) override;
  int GetCollectableRentForPlayer() override;
  void DoCollectRentAnis() override;
};

class CMapPlotLinks : public CPlotLinks {
 public:
  int GetNumHouseModelOwnedByPlayer(int nModel) override;
  int GetNumPlotsOfType(int nType) override;
  int GetNumTotalJobs() override;
  int FillArrayWithTouchingPlots(CMapPlot* pPlot, CMapPlot** pOut, int nRadius) override;
  int GetAppealForModel(int nModel) override;
  int GetOfferLessLowBallSalePoints(CMapPlot* pPlot) override;
  bool SetBarMenuForPlot(CMapPlot* pPlot, bool bDeferred) override;
  bool DrawPlotToScreen(CMapPlot* pPlot) override;
};
