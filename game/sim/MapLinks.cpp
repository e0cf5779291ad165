/*
 * Supplies the installed play-screen links, or a fallback whose calls do nothing, answer false,
 * and log a single trace the first time any of them is called.
 */
#include "game/sim/MapLinks.h"

#include "game/app/GameUtils.h"

CMapLinks* g_pMapLinks = nullptr;

namespace {

// The map without a play screen: nothing to show, said once.
class CNoMapPlayScreen : public CMapLinks {
 public:
  void SetBarMenu(int, bool) override { Missing(); }
  bool DrawBar() override { return Missing(); }
  void DrawTopBar() override { Missing(); }
  void SetTopBarDirty() override { Missing(); }
  bool MayorStartTalking(const char*) override { return Missing(); }
  bool DoCollectRentAni(CMapPlot*) override { return Missing(); }
  bool DoEarningsAni(CMapPlot*, DWORD, DWORD) override { return Missing(); }

 private:
  bool Missing() {
    if (!m_bSaid) Utils_LogTrace("Town map: the play screen is not built in; bar, top bar and plot effects are left out");
    m_bSaid = true;
    return false;
  }
  bool m_bSaid = false;
};

}  // namespace

CMapLinks* MapLinks() {
  // The fallback is built on first use and shared afterwards. Setting g_pMapLinks takes effect on
  // the very next call.
  static CNoMapPlayScreen s_None;
  return g_pMapLinks ? g_pMapLinks : &s_None;
}
