/*
 * Exposes g_AmbientMgr as the play screen's ambient part, each method forwarding and turning int
 * results into bool. Install fills g_PlayParts.pAmbient only when empty, so an ambient part
 * installed earlier stays.
 */
#include "game/play/PlayAmbientPart.h"

#include "game/hints/AmbientMgr.h"
#include "game/play/PlayParts.h"

namespace {

class CAmbientPlayPart : public CAmbientPart {
 public:
  bool Init(int nVolume) override { return g_AmbientMgr.Init(nVolume) != 0; }
  void Term() override { g_AmbientMgr.Term(); }
  void Update() override { g_AmbientMgr.Update(); }
  bool PlayAmbientTrack(const char* sName, const char* sFolder, DWORD dwFade) override {
    // The manager takes the folder before the name, the reverse of this interface's order.
    return g_AmbientMgr.PlayAmbientTrack(sFolder, sName, dwFade) != 0;
  }
  void ToggleAmbientTrack(DWORD dwFade) override { g_AmbientMgr.ToggleAmbientTrack(dwFade); }
  BYTE* Save(BYTE* p, const BYTE* pEnd) override { return g_AmbientMgr.Save(p, pEnd); }
  const BYTE* Load(const BYTE* p, const BYTE* pEnd) override { return g_AmbientMgr.Load(p, pEnd); }
};

CAmbientPlayPart s_AmbientPart;

}  // namespace

void Ambient_InstallPlayPart() {
  if (!g_PlayParts.pAmbient) g_PlayParts.pAmbient = &s_AmbientPart;
}

void Ambient_UninstallPlayPart() {
  if (g_PlayParts.pAmbient == &s_AmbientPart) g_PlayParts.pAmbient = nullptr;
}
