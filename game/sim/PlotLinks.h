// What a plot asks of the parts of the game around it beyond the town links
// that houses, jobs and the player already use (TownLinks.h): more counts
// over the town map, appeal, redrawing and the bar menu of a plot, the goals,
// the lightning of the play screen, the plot's sprites, and the
// celebrations a plot shows when a job ends or it changes hands.
//
// The town map and the play screen install their side (g_pPlotLinks) when
// they are built into the program. While none is installed a plot stands in
// an empty town: every count over the map is 0, no model spreads appeal,
// there is no lightning, and nothing is redrawn or celebrated. Tests install
// fakes.
#pragma once

#include "platform/WinTypes.h"

class CMapPlot;

class CPlotLinks {
 public:
  virtual ~CPlotLinks() {}

  // The town map (g_MapMgr).
  virtual int GetNumHouseModelOwnedByPlayer(int nModel) = 0;
  // Plots of the map whose building is of the house type (any owner).
  virtual int GetNumPlotsOfType(int nType) = 0;
  // Plots of the map that run a job of any type.
  virtual int GetNumTotalJobs() = 0;
  // The plots within nRadius of the plot (never the plot itself), in index
  // order, into an array of at least 23 entries; answers how many.
  virtual int FillArrayWithTouchingPlots(CMapPlot* pPlot, CMapPlot** pOut, int nRadius) = 0;
  // The appeal a model spreads to its neighbours.
  virtual int GetAppealForModel(int nModel) = 0;
  // The points the town gives for the other plots on the market when the
  // player offers less than the asking price for this one.
  virtual int GetOfferLessLowBallSalePoints(CMapPlot* pPlot) = 0;
  virtual bool SetBarMenuForPlot(CMapPlot* pPlot, bool bDeferred) = 0;
  virtual bool DrawPlotToScreen(CMapPlot* pPlot) = 0;
  // g_nAppeal = g_MapMgr.CalculateNeighborhoodAppeal().
  virtual void RecalculateTownAppeal() = 0;

  // The goals (g_GoalMgr.AreAllGoalsMetExceptRent) and the play screen's
  // lightning (g_bHaveLightning: some plot's building has the flag).
  virtual bool AreAllGoalsMetExceptRent() = 0;
  virtual bool HaveLightning() = 0;

  // The plot's sprites (CHouseSprites): made when the plot is initialised or
  // loaded, removed when it ends.
  virtual void AddPlotSprites(CMapPlot* pPlot) = 0;
  virtual void RemovePlotSprites(CMapPlot* pPlot) = 0;

  // Celebrations and praise of a plot.
  virtual void DoSplashAni(CMapPlot* pPlot) = 0;
  virtual void DoSoldAni(CMapPlot* pPlot) = 0;
  virtual void DoOfferRejectAni(CMapPlot* pPlot) = 0;
  virtual void DoUpgradeAni(CMapPlot* pPlot) = 0;
  virtual void DoFirstUpgradeKudos(CMapPlot* pPlot, int nUpgradeID) = 0;
  virtual void DoModelConstructAni(CMapPlot* pPlot, int nModel) = 0;
  virtual void DoPaintAni(CMapPlot* pPlot) = 0;
  virtual void DoLandscapeAni(CMapPlot* pPlot) = 0;
  virtual void DoCollectInterestAni(CMapPlot* pPlot) = 0;
  virtual void DoCollectProfitAni(CMapPlot* pPlot) = 0;
};

// The installed links, or null while the map and the play screen are not
// built in.
extern CPlotLinks* g_pPlotLinks;

// The installed links, or links of an empty town when none is installed:
// callers never test for null.
CPlotLinks* PlotLinks();
