// Loads arbitrary bytes as an engine save into an engine that already holds
// objects: a failed load must leave them as they were.
//
// Each run costs what it reads: inputs above a small size, and headers the
// loader refuses at once (wrong version, more objects than the bytes hold),
// are turned away before the engine is built and the file written. The
// file lies in memory (/dev/shm) where there is one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "engine/core/Sprite.h"
#include "tools/worldwriter/BareTrov.h"

namespace {

int Idle(CDynamic*) { return 0; }

int App(CTrov*, CArchiver*, int, unsigned long, long) { return 1; }

// A few dozen objects show every record kind; more only repeat them.
const size_t kMaxInput = 64 * 1024;
const uint32_t kMaxObjects = 64;

uint32_t Le32(const uint8_t* p) {
  uint32_t v;
  memcpy(&v, p, 4);
  return v;
}

// The header fields the loader checks before it touches anything.
bool HeaderWorthLoading(const uint8_t* pData, size_t nSize) {
  if (nSize < 288 || nSize > kMaxInput) return false;
  const uint32_t nObjects = Le32(pData + 272);
  return Le32(pData) == 1 && nObjects <= kMaxObjects && uint64_t(nObjects) * 160 <= nSize - 288 &&
         Le32(pData + 276) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (!HeaderWorthLoading(pData, nSize)) return 0;
  static std::string s_sPath = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                               "/gw_fuzz_enginesave_" + std::to_string(getpid()) + ".sav";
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
