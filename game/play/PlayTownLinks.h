// The play screen's answers to what the town asks of the parts above it
// (TownLinks.h, PlotLinks.h, MapLinks.h): the map's own questions are
// answered by the town map (CMapTownLinks, CMapPlotLinks); the bar, events,
// tutorial, goals, characters and the play screen's appeal and lightning
// are answered here through g_PlayParts. The plot sprites and celebrations
// are the town's own (HouseSprites.h, PlotEffects.h).
//
// PlayState_Register installs these links where none is installed yet.
#pragma once

#include "game/sim/MapLinks.h"
#include "game/sim/MapTownLinks.h"

class CPlayTownLinks : public CMapTownLinks {
 public:
  void DoPlotCompoundAni(int nPlotIndex) override;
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
  void AddPlotSprites(CMapPlot* pPlot) override;
  void RemovePlotSprites(CMapPlot* pPlot) override;
  void DoSplashAni(CMapPlot* pPlot) override;
  void DoSoldAni(CMapPlot* pPlot) override;
  void DoOfferRejectAni(CMapPlot* pPlot) override;
  void DoUpgradeAni(CMapPlot* pPlot) override;
  void DoFirstUpgradeKudos(CMapPlot* pPlot, int nUpgradeID) override;
  void DoModelConstructAni(CMapPlot* pPlot, int nModel) override;
  void DoPaintAni(CMapPlot* pPlot) override;
  void DoLandscapeAni(CMapPlot* pPlot) override;
  void DoCollectInterestAni(CMapPlot* pPlot) override;
  void DoCollectProfitAni(CMapPlot* pPlot) override;
};

class CPlayMapLinks : public CMapLinks {
 public:
  void SetBarMenu(int nType, bool bDeferred) override;
  bool DrawBar() override;
  void DrawTopBar() override;
  void SetTopBarDirty() override;
  bool MayorStartTalking(const char* sTopic) override;
  bool DoCollectRentAni(CMapPlot* pPlot) override;
  bool DoEarningsAni(CMapPlot* pPlot, DWORD dwShowTime, DWORD dwTakeOffTime) override;
  void AddTopBarAppealFlowForPlot(CMapPlot* pPlot, int nAppeal, DWORD dwTime) override;
};

extern CPlayTownLinks g_PlayTownLinks;
extern CPlayPlotLinks g_PlayPlotLinks;
extern CPlayMapLinks g_PlayMapLinks;
