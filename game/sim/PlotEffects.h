// The celebrations of a plot: a splash when the workers arrive, fireworks
// for a new building, stars for an upgrade, sparkles for paint, flowers for
// landscaping (each with a glow under the building), the icons that pop up
// for rent, sales, refused offers and compound damage, the flight of a
// plot's value to the career earnings, and the host's praise the first
// time the player builds a model or reaches an upgrade.
//
// Each answers the number of sprites it started (0 when the engine made
// none).
#pragma once

#include <cstddef>

#include "platform/WinTypes.h"

class CMapPlot;

int PlotEffects_DoSplashAni(CMapPlot* pPlot);
int PlotEffects_DoSoldAni(CMapPlot* pPlot);
int PlotEffects_DoOfferRejectAni(CMapPlot* pPlot);
int PlotEffects_DoCollectRentAni(CMapPlot* pPlot);
int PlotEffects_DoCollectProfitAni(CMapPlot* pPlot);
int PlotEffects_DoCollectInterestAni(CMapPlot* pPlot);
int PlotEffects_DoCompoundAni(CMapPlot* pPlot);
int PlotEffects_DoUpgradeAni(CMapPlot* pPlot);
int PlotEffects_DoModelConstructAni(CMapPlot* pPlot, int nModel);
int PlotEffects_DoPaintAni(CMapPlot* pPlot);
int PlotEffects_DoLandscapeAni(CMapPlot* pPlot);
int PlotEffects_DoEarningsAni(CMapPlot* pPlot, DWORD dwShowTime, DWORD dwTakeOffTime);
// A new building that spreads appeal: the top bar's appeal flow for its
// plot and for every house within the appeal radius. The number of flows
// asked for (0 for a building that spreads none).
int PlotEffects_DoNewConstructionAppealFlow(CMapPlot* pPlot, DWORD dwTime);
// The host's praise for a new building of the model, or for reaching the
// upgrade: true with the talk topic when the host should say it (not while
// the tutorial runs, not when the profile has done it before; in the
// campaign never for the Play Park and the Workshop). Asked after the
// celebration and before the profile records the deed.
bool PlotEffects_GetConstructPraise(int nModel, char* sTopic, size_t nSize);
bool PlotEffects_GetUpgradePraise(int nUpgradeID, char* sTopic, size_t nSize);
// How many rockets a new building of the model gets now.
int PlotEffects_GetNumRockets(int nModel);
