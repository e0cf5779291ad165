#include "game/play/RadiusPart.h"

#include "game/play/PlayParts.h"
#include "game/sim/RadiusMgr.h"

namespace {

class CPlayRadiusPart : public CRadiusPart {
 public:
  bool Init() override { return g_RadiusMgr.Init(); }
  void Term() override { g_RadiusMgr.Term(); }
  void Update() override { g_RadiusMgr.Update(); }
};

CPlayRadiusPart s_Part;

}  // namespace

void RadiusPart_Install() { g_PlayParts.pRadius = &s_Part; }

void RadiusPart_Uninstall() {
  if (g_PlayParts.pRadius == &s_Part) g_PlayParts.pRadius = nullptr;
}
