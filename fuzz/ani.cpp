// Fuzzes the animation reader: the header, the commands and their sound
// lists, read from an exact-size copy so that any read past the end shows.
// Names starting with S find a sound, so the lookups and picks run too.
#include <cstdint>
#include <vector>

#include "engine/core/Ani.h"
#include "engine/core/Sound.h"

namespace {

CSound s_Sound(nullptr, 1, 0);

CSound* FindSound(CSoundMgr*, const char* pName) { return pName[0] == 'S' ? &s_Sound : nullptr; }
void PlaySound(CSound*, int, int) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  CAniCmd::s_pfnFindSound = FindSound;
  CAniCmd::s_pfnPlaySound = PlaySound;
  CAniCmd::SetRandomSeed(1);
  std::vector<BYTE> item(pData, pData + nSize);
  CAni ani;
  if (!ani.Init(nullptr, item.data(), DWORD(item.size()), 0)) return 0;
  int nTotal = 0;
  for (int i = 0; i < ani.GetNumCommands(); i++) {
    const CAniCmd* pCmd = ani.GetCommand(i);
    nTotal += pCmd->GetEstimatedTime();
    for (int j = 0; j < pCmd->GetNumSounds(); j++) nTotal += pCmd->GetSoundAt(j) != nullptr;
    pCmd->PlayDirectionalSound(i);
  }
  return nTotal == -1;
}
