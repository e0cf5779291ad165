// Fuzzes the WAVE parser and the sound creation that follows it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/dsound/DirectSoundMgr.h"

// The manager is built once per process and reused by every run: the dummy SDL audio driver
// (setenv with overwrite 0 keeps a driver already chosen) and pull mode let it mix with no sound
// device.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static CDirectSoundMgr* s_pMgr = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    HostAudio_SetPullMode(true);
    auto* p = new CDirectSoundMgr;
    p->Init(nullptr, DSSCL_NORMAL, 0);
    return p;
  }();
  // An exact-size copy, so any read past the end shows.
  std::vector<BYTE> bytes(pData, pData + nSize);
  const WAVEFORMATEX* pFormat = nullptr;
  const BYTE* pWave = nullptr;
  DWORD nWave = 0;
  if (CDirectSoundMgr::GetWaveData(bytes.data(), static_cast<DWORD>(nSize), &pFormat, &pWave,
                                   &nWave)) {
    // The volatile sum reads the format's fields and every byte of the wave range the parser
    // returned, so a range reaching past the copy shows.
    volatile unsigned nSum = pFormat->nChannels + pFormat->cbSize;
    for (DWORD i = 0; i < nWave; ++i) nSum = nSum + pWave[i];
  }
  // Each input is tried with both option values.
  for (DWORD dwOptions : {0u, 1u}) {
    CDirectSoundBuffer* pSound =
        s_pMgr->CreateBufferFromWaveData(bytes.data(), static_cast<DWORD>(nSize), 0x100EA, dwOptions);
    if (pSound) {
      pSound->PlayInst();
      pSound->PlayInst();
      int16_t out[2 * 256];
      // Two plays of the sound are mixed by pulling 256, into a buffer holding twice that many
      // values.
      HostAudio_Pull(out, 256);
      s_pMgr->DestroyBuffer(pSound);
    }
  }
  return 0;
}
