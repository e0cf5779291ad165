// Fuzzes the animation reader and player: the header, the commands and
// their sound lists, read from an exact-size copy so that any read past the
// end shows, then up to 64 steps of the program on a sprite. Names starting
// with S find a sound, so the lookups and picks run too.
#include <cstdint>
#include <vector>

#include "engine/core/Ani.h"
#include "engine/core/Logic.h"
#include "engine/core/Sound.h"
#include "engine/core/Sprite.h"

namespace {

CSound s_Sound(nullptr, 1, 0);

CSound* FindSound(CSoundMgr*, const char* pName) { return pName[0] == 'S' ? &s_Sound : nullptr; }
void PlaySound(CSound*, int, int) {}
int DoNothing(CDynamic*) { return 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  CAniCmd::s_pfnFindSound = FindSound;
  CAniCmd::s_pfnPlaySound = PlaySound;
  CAniCmd::SetRandomSeed(1);
  std::vector<BYTE> item(pData, pData + nSize);
  CAni ani;
  if (!ani.Init(nullptr, item.data(), DWORD(item.size()), 0)) return 0;
  int nTotal = ani.GetEstimatedTime();
  for (int i = 0; i < ani.GetNumCommands(); i++) {
    const CAniCmd* pCmd = ani.GetCommand(i);
    for (int j = 0; j < pCmd->GetNumSounds(); j++) nTotal += pCmd->GetSoundAt(j) != nullptr;
  }

  static CLogic s_Template(nullptr, 0, 0);
  s_Template.Init(DoNothing, 0);
  CSprite sprite(nullptr, 1, 0);
  if (!sprite.Init(0, 0, 0, &s_Template)) return 0;
  sprite.SetAni(&ani, 1);
  for (size_t i = 0; i < 64; i++) {
    // Frame steps from the item's own bytes.
    const DWORD dwMs = nSize ? pData[i % nSize] : 0;
    nTotal += sprite.GetAniProg().Update(dwMs);
    if (i == 31) sprite.SetDrawFlag(VISUAL_MIRROR);
  }
  return nTotal == -12345;
}
