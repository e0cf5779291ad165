/*
 * Holds the installed plot links and hands every caller of PlotLinks() a usable object even when
 * none is installed. The fallback answers every count with 0 and every test with false, and it
 * does nothing for drawing, sprites or celebrations.
 */
#include "game/sim/PlotLinks.h"

CPlotLinks* g_pPlotLinks = nullptr;

namespace {

// An empty town: nothing counted, no appeal spread, nothing shown.
class CEmptyPlotLinks : public CPlotLinks {
 public:
  int GetNumHouseModelOwnedByPlayer(int) override { return 0; }
  int GetNumPlotsOfType(int) override { return 0; }
  int GetNumTotalJobs() override { return 0; }
  int FillArrayWithTouchingPlots(CMapPlot*, CMapPlot**, int) override { return 0; }
  int GetAppealForModel(int) override { return 0; }
  int GetOfferLessLowBallSalePoints(CMapPlot*) override { return 0; }
  bool SetBarMenuForPlot(CMapPlot*, bool) override { return false; }
  bool DrawPlotToScreen(CMapPlot*) override { return false; }
  void RecalculateTownAppeal() override {}
  bool AreAllGoalsMetExceptRent() override { return false; }
  bool HaveLightning() override { return false; }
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

}  // namespace

// The test runs on each call, so links installed or cleared later take effect at once. The
// fallback is a function-local static made on the first call.
CPlotLinks* PlotLinks() {
  static CEmptyPlotLinks s_Empty;
  return g_pPlotLinks ? g_pPlotLinks : &s_Empty;
}
