// Fuzzes streaming a WAVE item of an archive: the chunk scan through the
// item's read interface, then a stream that plays and refills from it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/dsound/DirectSoundMgrStreamRez.h"
#include "engine/rezmgr/RezMgr.h"
#include "tools/rezwriter/RezWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  // Built once and reused by every run, with the dummy driver and pull mode, as in the WAVE
  // target.
  static CDirectSoundMgrStreamRez* s_pMgr = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    HostAudio_SetPullMode(true);
    auto* p = new CDirectSoundMgrStreamRez;
    p->Init(nullptr, DSSCL_NORMAL, 0);
    return p;
  }();
  CRezWriter writer;
  // The bytes become the only item, "SOUND" of type WAV, of an archive written to memory and
  // opened from it, so the stream reads them through the archive's item interface.
  if (!writer.AddItem("", "SOUND", CRezMgr::StrToType("WAV"),
                      std::string(reinterpret_cast<const char*>(pData), nSize))) {
    return 0;
  }
  std::vector<BYTE> archive;
  if (!writer.WriteToMemory(archive)) return 0;
  CRezMgr rez;
  if (!rez.OpenFromMemory(archive.data(), static_cast<DWORD>(archive.size()))) return 0;
  CRezItm* pItem = rez.GetRezFromPath("SOUND", CRezMgr::StrToType("WAV"));
  if (!pItem) return 0;
  WAVEFORMATEX format;
  DWORD nStart = 0, nLength = 0;
  // The results are not checked; the call is made for the chunk scan's reads.
  CDirectSoundMgrStreamRez::GetWaveInformationFromRez(pItem, &format, &nStart, &nLength);
  CDirectSoundBufferStreamRez* pStream =
      s_pMgr->CreateStreamingBufferFromRez(pItem, 4096, 256, 0x100E0, false, true);
  if (pStream) {
    // The size's lowest bit chooses looping, so both kinds of stream end are reached.
    pStream->SetLooping(nSize & 1);
    pStream->Play();
    int16_t out[2 * 512];
    // At most six pulls of 512, each followed by an update at a later time (1000, 1101, ... 1505);
    // the loop stops once the manager holds no stream.
    for (DWORD t = 0; t < 6 && s_pMgr->GetStreamCount() > 0; ++t) {
      HostAudio_Pull(out, 512);
      s_pMgr->UpdateStreams(1000 + 101 * t);
    }
    // The stream is destroyed only while the count still shows one held.
    if (s_pMgr->GetStreamCount() > 0) s_pMgr->DestroyBuffer(pStream);
  }
  return 0;
}
