/*
 * Wraps g_RadiusMgr in two file-local adapters: one is the play screen's radius part (init, term,
 * update, save, load) and the other is the bar's radius links for the construct menus.
 * RadiusPart_Install points g_PlayParts.pRadius and g_pBarRadiusLinks at them. Uninstall clears
 * each pointer only while it still points here, so a part installed later is left alone.
 */
#include "game/play/RadiusPart.h"

#include "game/play/BarRadiusLinks.h"
#include "game/play/PlayParts.h"
#include "game/sim/RadiusMgr.h"

namespace {

class CPlayRadiusPart : public CRadiusPart {
 public:
  bool Init() override { return g_RadiusMgr.Init(); }
  void Term() override { g_RadiusMgr.Term(); }
  void Update() override { g_RadiusMgr.Update(); }
  // Five words and one per touched plot.
  BYTE* Save(BYTE* p, const BYTE* pEnd) override {
    // Returns null unless the buffer holds the whole record: 4 bytes for each of five words plus
    // one per touched plot. For example, 3 touched plots need 4 * 8 = 32 bytes.
    if (!p || !pEnd || pEnd - p < 4 * (5 + g_RadiusMgr.GetNumTouchedPlots())) return nullptr;
    return g_RadiusMgr.Save(p);
  }
  const BYTE* Load(const BYTE* p, const BYTE* pEnd) override { return g_RadiusMgr.Load(p, pEnd); }
};

// The construct menus' placement preview.
class CPlayBarRadiusLinks : public CBarRadiusLinks {
 public:
  bool ActivateCenterPlot(CMapPlot* pPlot, int nType) override { return g_RadiusMgr.ActivateCenterPlot(pPlot, nType); }
  void SetHoverModel(int nModel) override { g_RadiusMgr.SetHoverModel(nModel); }
  void Deactivate() override { g_RadiusMgr.Deactivate(); }
  int GetRadiusType() override { return g_RadiusMgr.GetRadiusType(); }
};

CPlayRadiusPart s_RadiusPart;
CPlayBarRadiusLinks s_BarLinks;

}  // namespace

void RadiusPart_Install() {
  g_PlayParts.pRadius = &s_RadiusPart;
  g_pBarRadiusLinks = &s_BarLinks;
}

void RadiusPart_Uninstall() {
  if (g_PlayParts.pRadius == &s_RadiusPart) g_PlayParts.pRadius = nullptr;
  if (g_pBarRadiusLinks == &s_BarLinks) g_pBarRadiusLinks = nullptr;
}
