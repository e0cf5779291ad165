// The play screen's answers to what the town asks of the parts above it
// (TownLinks.h, PlotLinks.h, MapLinks.h): the map's own questions are
// answered by the town map (CMapTownLinks, CMapPlotLinks); the bar, events,
// tutorial, goals, characters and the play screen's appeal and lightning
// are answered here through g_PlayParts. The plot sprites and celebrations
// belong to parts not built yet: without them a plot shows none.
//
// PlayState_Register installs these links where none is installed yet.
#pragma once

#include "game/sim/MapLinks.h"
#include "game/sim/MapTownLinks.h"

class CPlayTownLinks : public CMapTownLinks {
 public:
  void DoPlotCompoundAni(int) override {}
  int GetBarMenuType() override;
  void OnBarDataChange() override;
  void DoTabArrivalSplash(int nTab) override;
  void SetEventMinTimers(DWORD dwMillis) override;
  bool IsTutorialActive() override;
};

class CPlayPlotLinks : public CMapPlotLinks {
 public:
  void RecalculateTownAppeal() override;
  bool AreAllGoalsMetExceptRent() override;
  bool HaveLightning() override;
  void AddPlotSprites(CMapPlot*) override {}
  void RemovePlotSprites(CMapPlot*) override {}
  void DoSplashAni(CMapPlot*) override {}
  void DoSoldAni(CMapPlot*) override {}
  void DoOfferRejectAni(CMapPlot*) override {}
  void DoUpgradeAni(CMapPlot*) override {}
  void DoFirstUpgradeKudos(CMapPlot*, int) override {}
  void DoModelConstructAni(CMapPlot*, int) override {}
  void DoPaintAni(CMapPlot*) override {}
  void DoLandscapeAni(CMapPlot*) override {}
  void DoCollectInterestAni(CMapPlot*) override {}
  void DoCollectProfitAni(CMapPlot*) override {}
};

class CPlayMapLinks : public CMapLinks {
 public:
  void SetBarMenu(int nType, bool bDeferred) override;
  bool DrawBar() override;
  void DrawTopBar() override;
  void SetTopBarDirty() override;
  bool MayorStartTalking(const char* sTopic) override;
  // The rent and earnings flights belong to the plot effects: refused
  // until they are built.
  bool DoCollectRentAni(CMapPlot*) override { return false; }
  bool DoEarningsAni(CMapPlot*, DWORD, DWORD) override { return false; }
};

extern CPlayTownLinks g_PlayTownLinks;
extern CPlayPlotLinks g_PlayPlotLinks;
extern CPlayMapLinks g_PlayMapLinks;
