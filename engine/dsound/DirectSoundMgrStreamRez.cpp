/*
 * Keeps streaming buffers over WAVE archive items in their own list. Each
 * CDirectSoundBufferStreamRez is a device buffer that owns a CDirectSoundMgrStreamForRez, and that
 * stream fills the very same buffer. CreateStreamingBufferFromRez parses the item's RIFF chunks
 * for format and data range, makes and lists the buffer, and initialises its stream over itself.
 * UpdateStreams must be called regularly: it refills each stream and rewinds or destroys those
 * that went from playing to stopped. DestroyBuffer is the teardown path, and Term and
 * UpdateStreams both go through it.
 */
#include "engine/dsound/DirectSoundMgrStreamRez.h"

#include <cstring>

#include "engine/rezmgr/RezMgr.h"
#include "platform/WinTime.h"
#include "platform/ByteOrder.h"

// ---------------------------------------------------------------- stream buffer

CDirectSoundBufferStreamRez::CDirectSoundBufferStreamRez(CDirectSoundMgr* pMgr,
                                                         LPDIRECTSOUNDBUFFER pDsb,
                                                         bool bRewindWhenStopped,
                                                         bool bDeleteWhenStopped)
    : CDirectSoundBuffer(pMgr, pDsb),
      m_bRewindWhenStopped(bRewindWhenStopped),
      m_bDeleteWhenStopped(bDeleteWhenStopped),
      m_bWasPlaying(false) {}

// The stream's buffer is this object itself, so Term(false) stops it without trying to destroy it
// from within its own destructor.
CDirectSoundBufferStreamRez::~CDirectSoundBufferStreamRez() { m_Stream.Term(false); }

// Sets both the original and the current rate fields to the item's rates before SetDuration runs.
void CDirectSoundBufferStreamRez::SetupFromFormat(const WAVEFORMATEX& format, DWORD nBytes) {
  m_dwOrigFrequency = format.nSamplesPerSec;
  m_dwFrequency = format.nSamplesPerSec;
  m_dwOrigAvgBytesPerSec = format.nAvgBytesPerSec;
  m_dwAvgBytesPerSec = format.nAvgBytesPerSec;
  m_dwBufferSize = nBytes;
  SetDuration();
}

// Goes through the stream, which turns on device looping and starts the buffer.
BOOL CDirectSoundBufferStreamRez::Play() { return m_Stream.Play(); }

// Every setter runs even when an earlier one fails; bLoop sets whether the data repeats, not
// device looping.
BOOL CDirectSoundBufferStreamRez::Play(int nVolume, int nPan, int nFrequencyChange, bool bLoop) {
  const BOOL bVolume = SetVolume(nVolume);
  const BOOL bPan = SetPan(nPan);
  const BOOL bFrequency = AdjustFrequency(nFrequencyChange);
  SetLooping(bLoop);
  const BOOL bPlay = Play();
  return bVolume && bPan && bFrequency && bPlay;
}

void CDirectSoundBufferStreamRez::SetLooping(bool bLoop) { m_Stream.SetLoop(bLoop); }

// Measured on the data range, not the buffer. Example: 1,764,000 bytes at 176400 bytes/s give
// 10000 ms.
DWORD CDirectSoundBufferStreamRez::GetDuration() const {
  if (m_dwAvgBytesPerSec == 0) return 0;
  return static_cast<DWORD>(static_cast<uint64_t>(m_Stream.GetDataSize()) * 1000 /
                            m_dwAvgBytesPerSec);
}

// The new item's format is parsed only to find its data and is not compared with this buffer's
// format.
BOOL CDirectSoundBufferStreamRez::SetNewRezItm(CRezItm* pItem) {
  WAVEFORMATEX format;
  DWORD nStart = 0;
  DWORD nSize = 0;
  if (!CDirectSoundMgrStreamRez::GetWaveInformationFromRez(pItem, &format, &nStart, &nSize)) {
    return 0;
  }
  m_Stream.SetNewRezItm(pItem, nStart, nSize);
  return 1;
}

// ---------------------------------------------------------------- manager

CDirectSoundMgrStreamRez::CDirectSoundMgrStreamRez() {}

CDirectSoundMgrStreamRez::~CDirectSoundMgrStreamRez() {
  if (m_bInitialized) Term();
}

BOOL CDirectSoundMgrStreamRez::Init(HWND hWnd, DWORD dwCoopLevel, DWORD dwPrimaryFlags) {
  if (m_bInitialized) Term();
  return CDirectSoundMgr::Init(hWnd, dwCoopLevel, dwPrimaryFlags);
}

BOOL CDirectSoundMgrStreamRez::Term() {
  while (CDirectSoundBufferStreamRez* p = m_StreamList.GetFirstStream()) DestroyBuffer(p);
  return CDirectSoundMgr::Term();
}

BOOL CDirectSoundMgrStreamRez::StopAll() {
  // m_bWasPlaying stays set, so the next UpdateStreams sees these as stopped and rewinds or
  // deletes them by their flags.
  for (CDirectSoundBufferStreamRez* p = m_StreamList.GetFirstStream(); p; p = p->Next()) {
    p->GetStream().Stop();
  }
  return CDirectSoundMgr::StopAll();
}

int CDirectSoundMgrStreamRez::GetStreamCount() const {
  int n = 0;
  for (CDirectSoundBufferStreamRez* p = m_StreamList.GetFirstStream(); p; p = p->Next()) ++n;
  return n;
}

CDirectSoundBufferStreamRez* CDirectSoundMgrStreamRez::CreateBufferStreamRez(
    const WAVEFORMATEX* pFormat, DWORD nBytes, DWORD dwFlags, bool bRewind, bool bDelete) {
  WAVEFORMATEX format;
  // CreateDeviceBuffer fills format with the format it used, and SetupFromFormat takes the rates
  // from that.
  LPDIRECTSOUNDBUFFER pDsb = CreateDeviceBuffer(pFormat, nBytes, dwFlags, format);
  if (!pDsb) return nullptr;
  auto* pStream = new CDirectSoundBufferStreamRez(this, pDsb, bRewind, bDelete);
  pStream->SetupFromFormat(format, nBytes);
  m_StreamList.Insert(pStream);
  return pStream;
}

BOOL CDirectSoundMgrStreamRez::DestroyBuffer(CDirectSoundBufferStreamRez* pStream) {
  if (!pStream) return FALSE;
  // Ends the stream without destroying the buffer; the buffer is released further down.
  pStream->m_Stream.Term(false);
  // Effects on every instance and on the buffer itself are removed before any instance is
  // destroyed.
  for (CDirectSoundBufferInst* p = pStream->GetInstList().GetFirstInst(); p;
       p = CInstBufList::NextInst(p)) {
    m_EffectList.RemoveAllContainingBuf(p, EFFECT_ALL);
  }
  m_EffectList.RemoveAllContainingBuf(pStream, EFFECT_ALL);
  CDirectSoundBufferInst* p = pStream->GetInstList().GetFirstInst();
  while (p) {
    CDirectSoundBufferInst* pNext = CInstBufList::NextInst(p);
    // The instance list may hold the stream buffer itself, which is deleted below and not as an
    // instance; the next pointer is taken first.
    if (p != pStream) pStream->DestroyInst(p);
    p = pNext;
  }
  if (LPDIRECTSOUNDBUFFER pDsb = pStream->GetDSB()) {
    pDsb->Release();
    // Cleared after Release, so the object holds no released interface when it is deleted.
    pStream->m_pDsb = nullptr;
  }
  m_StreamList.Delete(pStream);
  delete pStream;
  return TRUE;
}

BOOL CDirectSoundMgrStreamRez::UpdateStreams(DWORD dwTime) {
  if (dwTime == DSSTREAM_NOW) dwTime = timeGetTime();
  CDirectSoundBufferStreamRez* p = m_StreamList.GetFirstStream();
  while (p) {
    // Taken before the call, since DestroyBuffer may delete p.
    CDirectSoundBufferStreamRez* pNext = p->Next();
    CDirectSoundMgrStreamForRez& stream = p->GetStream();
    // A failed refill is ignored; the stop check still runs.
    stream.Update(dwTime);
    const bool bPlaying = stream.IsPlaying() != FALSE;
    // A stop is acted on once, on the call that first sees it. A rewound stream is refilled but
    // not restarted.
    if (p->m_bWasPlaying && !bPlaying) {
      if (p->m_bRewindWhenStopped) {
        stream.Start();
        stream.LoadInitialData(dwTime);
      }
      // With both flags set, the stream is rewound and then destroyed.
      if (p->m_bDeleteWhenStopped) {
        DestroyBuffer(p);
        p = pNext;
        continue;
      }
    }
    p->m_bWasPlaying = bPlaying;
    p = pNext;
  }
  return 1;
}

namespace {

}  // namespace

BOOL CDirectSoundMgrStreamRez::GetWaveInformationFromRez(CRezItm* pItem, WAVEFORMATEX* pFormat,
                                                         DWORD* pnDataStart, DWORD* pnDataSize) {
  if (!pItem || !pFormat || !pnDataStart || !pnDataSize) return 0;
  BYTE header[12];
  pItem->Seek(0);
  if (pItem->Read(header, 12) != 12) return 0;
  // The header is "RIFF", a little-endian 32-bit size, then "WAVE".
  if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return 0;
  const DWORD nItemSize = pItem->GetSize();
  // The RIFF size leaves out its first 8 bytes; computing in 64 bits keeps +8 from wrapping, and
  // the end is clamped to the item.
  uint64_t nEnd = static_cast<uint64_t>(ReadLE32(header + 4)) + 8;
  if (nEnd > nItemSize) nEnd = nItemSize;
  bool bFormat = false;
  bool bData = false;
  uint64_t nPos = 12;
  // Each chunk is an 8-byte header (4-character id, little-endian 32-bit size) followed by its
  // body.
  while (nPos < nEnd) {
    BYTE chunk[8];
    if (pItem->Read(chunk, 8, static_cast<DWORD>(nPos)) != 8) return 0;
    const DWORD nSize = ReadLE32(chunk + 4);
    const uint64_t nBody = nPos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // A format shorter than the 16 bytes of PCM cannot be played.
      if (nSize < 16) return 0;
      // Reads up to 18 bytes, the 16 PCM bytes and cbSize; a 16-byte chunk leaves cbSize at the
      // zeroed 0.
      BYTE fmt[18] = {0};
      const DWORD nRead = nSize < 18 ? nSize : 18;
      if (pItem->Read(fmt, nRead, static_cast<DWORD>(nBody)) != nRead) return 0;
      pFormat->wFormatTag = ReadLE16(fmt);
      pFormat->nChannels = ReadLE16(fmt + 2);
      pFormat->nSamplesPerSec = ReadLE32(fmt + 4);
      pFormat->nAvgBytesPerSec = ReadLE32(fmt + 8);
      pFormat->nBlockAlign = ReadLE16(fmt + 12);
      pFormat->wBitsPerSample = ReadLE16(fmt + 14);
      pFormat->cbSize = ReadLE16(fmt + 16);
      bFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The data never reaches past the item.
      const uint64_t nRoom = nBody < nItemSize ? nItemSize - nBody : 0;
      *pnDataStart = static_cast<DWORD>(nBody < nItemSize ? nBody : nItemSize);
      *pnDataSize = static_cast<DWORD>(nSize < nRoom ? nSize : nRoom);
      bData = true;
    }
    // The chunks may come in either order; the walk ends once both have been seen.
    if (bFormat && bData) return 1;
    nPos = nBody + nSize;
    // Odd-sized bodies carry one pad byte. Example: a chunk at 12 of size 21 has its body at 20,
    // and the next chunk starts at 41 rounded up to 42.
    if (nPos & 1) ++nPos;
  }
  // The chunks ran out before both a format and a data chunk were found.
  return 0;
}

CDirectSoundBufferStreamRez* CDirectSoundMgrStreamRez::CreateStreamingBufferFromRez(
    CRezItm* pItem, DWORD nBufferBytes, DWORD nMinRefill, DWORD dwFlags, bool bRewind,
    bool bDelete) {
  if (!pItem) return nullptr;
  WAVEFORMATEX format;
  DWORD nStart = 0;
  DWORD nSize = 0;
  if (!GetWaveInformationFromRez(pItem, &format, &nStart, &nSize)) return nullptr;
  // The device plays whole frames only: a ragged tail would shift every
  // lap of the circular buffer.
  if (format.nBlockAlign > 1) nBufferBytes -= nBufferBytes % format.nBlockAlign;
  // Example: 10001 bytes with nBlockAlign 4 become 10000.
  CDirectSoundBufferStreamRez* pStream =
      CreateBufferStreamRez(&format, nBufferBytes, dwFlags, bRewind, bDelete);
  if (!pStream) return nullptr;
  // The stream buffer is given as the stream's own buffer, so Init makes none, and looping starts
  // off until SetLooping or Play sets it.
  if (!pStream->m_Stream.Init(pItem, nStart, nSize, this, &format, nBufferBytes, nMinRefill,
                              pStream, false)) {
    // Init ended the stream without destroying the given buffer, so it is freed here.
    DestroyBuffer(pStream);
    return nullptr;
  }
  return pStream;
}

CDirectSoundBufferStreamRez* CDirectSoundMgrStreamRez::CreatePlayDeleteStreamingBufferFromRez(
    CRezItm* pItem, DWORD nBufferBytes, DWORD nMinRefill, DWORD dwFlags) {
  CDirectSoundBufferStreamRez* pStream =
      CreateStreamingBufferFromRez(pItem, nBufferBytes, nMinRefill, dwFlags, false, true);
  if (!pStream) return nullptr;
  // When Play succeeds, UpdateStreams deletes the buffer after it stops, since bDelete is true and
  // bRewind false.
  if (!pStream->Play()) {
    DestroyBuffer(pStream);
    return nullptr;
  }
  return pStream;
}
