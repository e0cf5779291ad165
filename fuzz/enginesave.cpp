// Loads arbitrary bytes as an engine save into an engine that already holds
// objects: a failed load must leave them as they were.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "engine/core/Sprite.h"
#include "tools/worldwriter/BareTrov.h"

namespace {

int Idle(CDynamic*) { return 0; }

int App(CTrov*, CArchiver*, int, unsigned long, long) { return 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize > 1 << 20) return 0;
  static std::string s_sPath = "/tmp/gw_fuzz_enginesave_" + std::to_string(getpid()) + ".sav";
  FILE* pFile = fopen(s_sPath.c_str(), "wb");
  if (!pFile) return 0;
  fwrite(pData, 1, nSize, pFile);
  fclose(pFile);

  CBareTrov trov;
  trov.GetLogicMgr()->AddLogic(Idle, "Idle", 0);
  CSprite* pKeep = trov.GetDynamicMgr()->AddSprite(1, 2, 3, 4, "Idle", 0);
  const DWORD dwBrand = pKeep ? pKeep->GetBrand() : 0;
  if (!trov.Load(App, s_sPath.c_str(), 0)) {
    // Nothing of the engine's objects was lost.
    if (trov.GetDynamicMgr()->GetNumDynamics() != 1 || trov.GetDynamicMgr()->GetDynamicFromBrand(dwBrand) != pKeep)
      __builtin_trap();
  }
  return 0;
}
