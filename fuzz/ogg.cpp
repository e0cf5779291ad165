// Fuzzes the Ogg Vorbis decoder in each of its output modes.
#include <cstdint>
#include <vector>

#include "lib/oggvorbis/ZepDecodeOggFromMemToMem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  // An exact-size copy, so any read past the end shows.
  std::vector<unsigned char> bytes(pData, pData + nSize);
  const DWORD nMode = nSize ? pData[nSize - 1] & 3 : 0;
  WAVEFORMATEX* pFormat = nullptr;
  unsigned char* pPCM = nullptr;
  DWORD nOut = 0;
  const int nResult = ZepDecodeOggFromMemToMem(bytes.data(), static_cast<DWORD>(nSize), &pFormat,
                                               &pPCM, &nOut, (nMode & 2) ? 44100 : 0xFFFFFFFF,
                                               nMode & 1);
  if (nResult == ZEPOGG_OK) {
    volatile unsigned nSum = pFormat->nChannels;
    if (nOut) nSum = nSum + pPCM[0] + pPCM[nOut - 1];
    delete pFormat;
    delete[] pPCM;
  }
  return 0;
}
