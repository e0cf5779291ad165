/*
 * Implements the sound manager: converting volume between percent and the device's hundredths of a
 * decibel, the timed volume and pan ramps, device setup and teardown, making sounds from WAVE
 * bytes or files, and the primary buffer. A sound is made by parsing a RIFF WAVE image with
 * GetWaveData, making a device buffer with CreateDeviceBuffer, wrapping it in a CDirectSoundBuffer
 * linked into m_BufList, then copying the samples in. Effects hold raw buffer pointers in
 * m_EffectList, so DestroyBuffer and Term remove them before a buffer is deleted. Init must
 * succeed before any device call.
 */
#include "engine/dsound/DirectSoundMgr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/ByteOrder.h"
#include "platform/WinTime.h"

LONG CDirectSoundMgr::VolumePercentToDBTable[101];

// ---------------------------------------------------------------- units

LONG CDirectSoundMgr::VolumePercentToDB(int nPercent) {
  // Worked values: 50 gives 2^10 = 1024, log2 = 10, times -100 = -1000; 25 gives -2000.
  if (nPercent >= 100) return 0;
  if (nPercent <= 0) return DSBVOLUME_MIN;
  // -1000 x log2(100 / p): ten decibels for every halving.
  const double x = std::pow(1.0 / (nPercent / 100.0), 10.0);
  return static_cast<LONG>(std::log(x) / std::log(2.0) * -100.0);
}

// Fills all 101 entries, so table[0] is DSBVOLUME_MIN and table[100] is 0; each constructor
// refills the shared static table.
void CDirectSoundMgr::InitVolumePercentToDB() {
  for (int p = 0; p <= 100; ++p) VolumePercentToDBTable[p] = VolumePercentToDB(p);
}

int CDirectSoundMgr::VolumeDBToPercent(LONG nDB) {
  if (nDB == 0) return 100;
  // Integer division drops hundredths: -1000 and -1099 both give n = 10, x = 100 - 0.5 * 100 = 50
  // percent.
  const LONG n = (nDB < 0 ? -nDB : nDB) / 100;
  const double x = 100.0 + (1.0 - std::pow(2.0, n / -10.0)) * -100.0;
  return nDB < 0 ? static_cast<int>(x) : static_cast<int>(-x);
}

// ---------------------------------------------------------------- effects

BOOL CDirectSoundMgr::CRampEffect::Update(DWORD dwNow) {
  // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps between
  // start and now.
  DWORD dwElapsed = dwNow - m_dwStartTime;
  bool bDone = false;
  if (dwElapsed >= m_dwDuration) {
    bDone = true;
    dwElapsed = m_dwDuration;
  }
  if (m_pBuffer->IsPlaying()) {
    // The 64-bit product keeps a large span times a long elapsed time from overflowing int; start
    // 0, target 100, duration 1000, elapsed 250 gives 25.
    const int nValue = m_nStart + static_cast<int>(static_cast<int64_t>(m_nTarget - m_nStart) *
                                                   static_cast<int64_t>(dwElapsed) /
                                                   static_cast<int64_t>(m_dwDuration));
    Apply(nValue);
  } else {
    // A buffer that has stopped ends the ramp without applying a value.
    bDone = true;
  }
  if (bDone && m_bStopWhenDone) m_pBuffer->Stop();
  // TRUE keeps the effect in the list; FALSE makes UpdateEffects unlink and delete it.
  return bDone ? FALSE : TRUE;
}

// Used by EndEffects to finish a ramp at once: either stop the buffer or jump to the target value.
BOOL CDirectSoundMgr::CRampEffect::End() {
  if (!m_pBuffer->IsPlaying()) return TRUE;
  if (m_bStopWhenDone)
    m_pBuffer->Stop();
  else
    Apply(m_nTarget);
  return TRUE;
}

void CDirectSoundMgr::CEffectList::RemoveAllContainingBuf(CDirectSoundBufferBase* pBuffer,
                                                         int nKind) {
  // The next pointer is taken before a match is deleted, since deleting p leaves its link
  // unusable.
  CBaseEffect* p = GetFirstEffect();
  while (p) {
    CBaseEffect* pNext = NextEffect(p);
    if (p->m_pBuffer == pBuffer && (nKind == EFFECT_ALL || p->m_nType == nKind)) {
      Delete(p);
      delete p;
    }
    p = pNext;
  }
}

int CDirectSoundMgr::CEffectList::GetCount() const {
  int n = 0;
  for (CBaseListItem* p = m_pFirst; p; p = p->m_pNext) ++n;
  return n;
}

BOOL CDirectSoundMgr::UpdateEffects(DWORD dwTime) {
  if (!m_bInitialized || !m_EffectList.GetFirst()) return FALSE;
  // With a time of 0xFFFFFFFF, timeGetTime supplies the current time.
  if (dwTime == 0xFFFFFFFFu) dwTime = timeGetTime();
  // Effects run at most once for each time, and only as time goes on.
  if (m_dwLastEffectTime >= dwTime) return TRUE;
  // Each effect sees the same time in this pass, and a repeated or earlier time returns TRUE
  // without running any effect.
  m_dwLastEffectTime = dwTime;
  CBaseEffect* p = m_EffectList.GetFirstEffect();
  while (p) {
    // Saved first because an effect that reports done is unlinked and deleted here.
    CBaseEffect* pNext = CEffectList::NextEffect(p);
    if (!p->Update(dwTime)) {
      m_EffectList.Delete(p);
      delete p;
    }
    p = pNext;
  }
  return TRUE;
}

BOOL CDirectSoundMgr::EndEffects() {
  if (!m_bInitialized) return FALSE;
  while (CBaseEffect* p = m_EffectList.GetFirstEffect()) {
    // Unlike Term, each effect is ended first, so a fade reaches its target volume or stops its
    // buffer.
    p->End();
    m_EffectList.Delete(p);
    delete p;
  }
  return TRUE;
}

// ---------------------------------------------------------------- manager

CDirectSoundMgr::CDirectSoundMgr()
    : m_pDS(nullptr),
      m_bInitialized(FALSE),
      m_dwLastEffectTime(0),
      m_pRestoreAll(nullptr),
      m_pPrimary(nullptr),
      m_dwCoopLevel(0),
      m_dwPrimaryFlags(0),
      m_pDeviceName(nullptr),
      m_bDisableControlFrequency(false) {
  // The percent table is ready before any SetPrimaryBufferVolume call.
  InitVolumePercentToDB();
}

CDirectSoundMgr::~CDirectSoundMgr() {
  if (m_bInitialized) Term();
  // Effects can only exist while initialised; Term removed them with their sounds.
}

BOOL CDirectSoundMgr::Init(HWND hWnd, DWORD dwCoopLevel, DWORD dwPrimaryFlags) {
  // Re-initialising destroys every sound made so far.
  if (m_bInitialized) Term();
  m_pDS = new MACDIRECTSOUND;
  if (m_pDS->SetCooperativeLevel(hWnd, dwCoopLevel) != DS_OK) {
    DSMGR_REPORT(1);
    // On failure the device object is released and the manager stays uninitialised.
    m_pDS->Release();
    m_pDS = nullptr;
    return FALSE;
  }
  m_dwCoopLevel = dwCoopLevel;
  m_dwPrimaryFlags = dwPrimaryFlags;
  // Reset so that effect times from a new session are not rejected as older than the last update.
  m_dwLastEffectTime = 0;
  m_bInitialized = TRUE;
  return TRUE;
}

BOOL CDirectSoundMgr::Term() {
  if (!m_bInitialized) return FALSE;
  while (CDirectSoundBuffer* pSound = m_BufList.GetFirstBuf()) DestroyBuffer(pSound);
  // Effects of buffers the manager did not make go with it too.
  while (CBaseEffect* p = m_EffectList.GetFirstEffect()) {
    m_EffectList.Delete(p);
    delete p;
  }
  if (m_pPrimary) {
    m_pPrimary->Release();
    m_pPrimary = nullptr;
  }
  if (m_pDS) {
    m_pDS->Release();
    m_pDS = nullptr;
  }
  delete[] m_pDeviceName;
  m_pDeviceName = nullptr;
  m_bDisableControlFrequency = false;
  m_bInitialized = FALSE;
  return TRUE;
}

BOOL CDirectSoundMgr::SetCooperativeLevel(HWND hWnd, DWORD dwLevel) {
  if (!m_bInitialized) return FALSE;
  if (m_pDS->SetCooperativeLevel(hWnd, dwLevel) != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  // The stored level changes only when the device accepts it; SetupPrimaryDsb reads it.
  m_dwCoopLevel = dwLevel;
  return TRUE;
}

BOOL CDirectSoundMgr::Compact() {
  if (!m_bInitialized) return FALSE;
  if (m_pDS->Compact() != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  return TRUE;
}

LPDIRECTSOUNDBUFFER CDirectSoundMgr::CreateDeviceBuffer(const WAVEFORMATEX* pFormat, DWORD nBytes,
                                                        DWORD dwFlags, WAVEFORMATEX& format) {
  if (!m_bInitialized || nBytes == 0 || !pFormat || pFormat->wFormatTag != WAVE_FORMAT_PCM) {
    return nullptr;
  }
  // The duration divides by the byte rate.
  if (pFormat->nAvgBytesPerSec == 0) return nullptr;
  // The caller's record is copied, so cbSize can be zeroed without changing it.
  std::memcpy(&format, pFormat, sizeof(format));
  format.cbSize = 0;
  DSBUFFERDESC desc = {20, dwFlags, nBytes, 0, &format};
  LPDIRECTSOUNDBUFFER pDsb = nullptr;
  if (m_pDS->CreateSoundBuffer(&desc, &pDsb, nullptr) != DS_OK || !pDsb) {
    DSMGR_REPORT(1);
    return nullptr;
  }
  return pDsb;
}

CDirectSoundBuffer* CDirectSoundMgr::CreateBuffer(const WAVEFORMATEX* pFormat, DWORD nBytes,
                                                  DWORD dwFlags) {
  WAVEFORMATEX format;
  LPDIRECTSOUNDBUFFER pDsb = CreateDeviceBuffer(pFormat, nBytes, dwFlags, format);
  if (!pDsb) return nullptr;
  auto* pSound = new CDirectSoundBuffer(this, pDsb);
  pSound->m_dwOrigFrequency = format.nSamplesPerSec;
  pSound->m_dwFrequency = format.nSamplesPerSec;
  // The sound joins the manager's list before its sizes are set, so DestroyBuffer and Term can
  // find it.
  m_BufList.Insert(pSound);
  pSound->m_dwOrigAvgBytesPerSec = format.nAvgBytesPerSec;
  pSound->m_dwAvgBytesPerSec = format.nAvgBytesPerSec;
  pSound->m_dwBufferSize = nBytes;
  // Called last, once the byte rate and size are stored.
  pSound->SetDuration();
  return pSound;
}

CDirectSoundBuffer* CDirectSoundMgr::CreateBufferFromSplitWaveData(const WAVEFORMATEX* pFormat,
                                                                   const BYTE* pData, DWORD nBytes,
                                                                   DWORD dwFlags, DWORD dwOptions) {
  if (!pFormat || !pData || nBytes == 0) return nullptr;
  if (pFormat->wFormatTag != WAVE_FORMAT_PCM) {
    // ConvertWaveData always returns FALSE, so any non-PCM format is refused here.
    if (!ConvertWaveData(pFormat, pData, nBytes)) return nullptr;
  }
  // The 16-to-8-bit option works on a copy: the caller's bytes may be a
  // cached archive item.
  WAVEFORMATEX format;
  std::memcpy(&format, pFormat, sizeof(format));
  // Example for 16-bit stereo at 44100 Hz: byte rate 176400 becomes 88200, block align 4 becomes
  // 2, and 1000 data bytes make a 500-byte buffer filled from all 1000 source bytes.
  const bool bConvert = (dwOptions & 1) && format.wBitsPerSample == 16;
  DWORD nBufferBytes = nBytes;
  if (bConvert) {
    format.wBitsPerSample = 8;
    format.nAvgBytesPerSec /= 2;
    format.nBlockAlign /= 2;
    nBufferBytes /= 2;
  }
  CDirectSoundBuffer* pSound = CreateBuffer(&format, nBufferBytes, dwFlags);
  if (!pSound) return nullptr;
  if (!pSound->CopyData(pData, nBufferBytes, bConvert)) {
    // A failed copy removes the half-made sound from the manager's list as well.
    DestroyBuffer(pSound);
    return nullptr;
  }
  return pSound;
}

CDirectSoundBuffer* CDirectSoundMgr::CreateBufferFromWaveData(const BYTE* pBytes, DWORD nLength,
                                                              DWORD dwFlags, DWORD dwOptions) {
  const WAVEFORMATEX* pFormat = nullptr;
  const BYTE* pData = nullptr;
  DWORD nSize = 0;
  if (!GetWaveData(pBytes, nLength, &pFormat, &pData, &nSize)) return nullptr;
  return CreateBufferFromSplitWaveData(pFormat, pData, nSize, dwFlags, dwOptions);
}

// Reads a whole file; false when it cannot be opened or read.
static bool ReadWholeFile(LPCSTR pPath, std::vector<BYTE>& bytes) {
  if (!pPath) return false;
  FILE* pFile = std::fopen(pPath, "rb");
  if (!pFile) return false;
  bool bOk = std::fseek(pFile, 0, SEEK_END) == 0;
  const long nSize = bOk ? std::ftell(pFile) : -1;
  // The size must fit a DWORD, since callers pass bytes.size() as one; an empty file succeeds with
  // no bytes and is then refused by GetWaveData.
  bOk = bOk && nSize >= 0 && static_cast<unsigned long>(nSize) <= 0xFFFFFFFFul &&
        std::fseek(pFile, 0, SEEK_SET) == 0;
  if (bOk) {
    bytes.resize(static_cast<size_t>(nSize));
    bOk = nSize == 0 || std::fread(bytes.data(), static_cast<size_t>(nSize), 1, pFile) == 1;
  }
  std::fclose(pFile);
  return bOk;
}

CDirectSoundBuffer* CDirectSoundMgr::CreateBufferFromWaveFile(LPCSTR pPath, DWORD dwFlags,
                                                              DWORD dwOptions) {
  std::vector<BYTE> bytes;
  // The vector is freed on return; CopyData has already filled the device buffer from it.
  if (!ReadWholeFile(pPath, bytes)) return nullptr;
  return CreateBufferFromWaveData(bytes.data(), static_cast<DWORD>(bytes.size()), dwFlags,
                                  dwOptions);
}

CDirectSoundBuffer* CDirectSoundMgr::CreateBufferFromWinRes(LPCSTR, DWORD, DWORD) {
  return nullptr;
}

BOOL CDirectSoundMgr::RestoreBufferFromWinRes(CDirectSoundBuffer*, LPCSTR, DWORD) { return FALSE; }

BOOL CDirectSoundMgr::RestoreBuffer(CDirectSoundBuffer* pSound, const WAVEFORMATEX* pFormat,
                                    DWORD nBytes) {
  if (!m_bInitialized || !pSound || nBytes == 0 || !pFormat ||
      pFormat->wFormatTag != WAVE_FORMAT_PCM) {
    return FALSE;
  }
  // The format and size are only checked here; the sound's own Restore does the rest.
  return pSound->Restore();
}

BOOL CDirectSoundMgr::RestoreBufferFromWaveData(CDirectSoundBuffer* pSound, const BYTE* pBytes,
                                                DWORD nLength, DWORD dwOptions) {
  if (!m_bInitialized || !pSound) return FALSE;
  // A buffer that is not lost counts as restored and nothing is copied.
  if (!pSound->IsBufferLost()) return TRUE;
  const WAVEFORMATEX* pFormat = nullptr;
  const BYTE* pData = nullptr;
  DWORD nSize = 0;
  if (!GetWaveData(pBytes, nLength, &pFormat, &pData, &nSize)) return FALSE;
  const bool bConvert = (dwOptions & 1) && pFormat->wBitsPerSample == 16;
  const DWORD nBufferBytes = bConvert ? nSize / 2 : nSize;
  if (!RestoreBuffer(pSound, pFormat, nBufferBytes)) return FALSE;
  // Data longer than the buffer is cut to the buffer's size: a 500-byte buffer given 1200
  // converted bytes (600 out) receives 500.
  return pSound->CopyData(pData, std::min(nBufferBytes, pSound->GetBufferSize()), bConvert);
}

BOOL CDirectSoundMgr::RestoreBufferFromWaveFile(CDirectSoundBuffer* pSound, LPCSTR pPath,
                                                DWORD dwOptions) {
  if (!m_bInitialized || !pSound) return FALSE;
  if (!pSound->IsBufferLost()) return TRUE;
  std::vector<BYTE> bytes;
  if (!ReadWholeFile(pPath, bytes)) return FALSE;
  return RestoreBufferFromWaveData(pSound, bytes.data(), static_cast<DWORD>(bytes.size()),
                                   dwOptions);
}

BOOL CDirectSoundMgr::DestroyBuffer(CDirectSoundBuffer* pSound) {
  if (!pSound) return FALSE;
  // Effects of the sound and of every voice go first.
  for (CDirectSoundBufferInst* p = pSound->m_InstList.GetFirstInst(); p;
       p = CInstBufList::NextInst(p)) {
    m_EffectList.RemoveAllContainingBuf(p, EFFECT_ALL);
  }
  m_EffectList.RemoveAllContainingBuf(pSound, EFFECT_ALL);
  // The duplicates play from the sound's block, so they are released before it.
  CDirectSoundBufferInst* p = pSound->m_InstList.GetFirstInst();
  while (p) {
    // Taken first because DestroyInst removes p from the list.
    CDirectSoundBufferInst* pNext = CInstBufList::NextInst(p);
    if (p != pSound) pSound->DestroyInst(p);
    p = pNext;
  }
  // The sound is its own first voice, skipped above, and is unlinked here.
  pSound->m_InstList.Delete(&pSound->m_InstLink);
  if (pSound->m_pDsb) {
    pSound->m_pDsb->Release();
    pSound->m_pDsb = nullptr;
  }
  m_BufList.Delete(pSound);
  delete pSound;
  return TRUE;
}

BOOL CDirectSoundMgr::StopAll() {
  if (!m_bInitialized) return FALSE;
  // Stop covers the sound's own buffer and StopAllInst its duplicates.
  for (CDirectSoundBuffer* p = m_BufList.GetFirstBuf(); p; p = p->Next()) {
    p->Stop();
    p->StopAllInst();
  }
  return TRUE;
}

BOOL CDirectSoundMgr::ConvertWaveData(const WAVEFORMATEX*, const BYTE*, DWORD) { return FALSE; }

// ---------------------------------------------------------------- WAVE data

static DWORD ReadDword(const BYTE* p) {
  DWORD n;
  // Copied byte by byte so an unaligned chunk header can be read.
  std::memcpy(&n, p, 4);
  return swap4bytes(n);
}

// A four-character identifier in either byte order.
static bool IsId(const BYTE* p, const char* pId) {
  return std::memcmp(p, pId, 4) == 0 ||
         (p[0] == pId[3] && p[1] == pId[2] && p[2] == pId[1] && p[3] == pId[0]);
}

BOOL CDirectSoundMgr::GetWaveData(const BYTE* pBytes, DWORD nLength,
                                  const WAVEFORMATEX** ppFormat, const BYTE** ppData,
                                  DWORD* pnSize) {
  if (ppFormat) *ppFormat = nullptr;
  if (ppData) *ppData = nullptr;
  if (pnSize) *pnSize = 0;
  // The outputs are cleared first, so every failure leaves null pointers and a size of 0.
  if (!pBytes || !ppFormat || !ppData || !pnSize || nLength < 12) return FALSE;
  if (!IsId(pBytes, "RIFF") || !IsId(pBytes + 8, "WAVE")) return FALSE;
  // The chunks lie between byte 12 and the end the RIFF size gives, which
  // must be inside the bytes we hold.
  const uint64_t nEnd = static_cast<uint64_t>(ReadDword(pBytes + 4)) + 8;
  // The sum is made in 64 bits, so a RIFF size near 0xFFFFFFFF cannot wrap below nLength.
  if (nEnd > nLength) return FALSE;
  const WAVEFORMATEX* pFormat = nullptr;
  uint64_t nPos = 12;
  // A chunk needs its 8 header bytes inside the RIFF end; the loop condition keeps nBody at or
  // below nEnd, so the subtraction below cannot underflow.
  while (nPos + 8 <= nEnd) {
    const BYTE* pChunk = pBytes + nPos;
    const DWORD nSize = ReadDword(pChunk + 4);
    const uint64_t nBody = nPos + 8;
    if (nSize > nEnd - nBody) return FALSE;  // a chunk that runs past the end
    if (IsId(pChunk, "fmt ")) {
      // The whole record must be there, and a byte rate of 0 would leave
      // the duration undefined.
      if (nSize < 16 || nBody + sizeof(WAVEFORMATEX) > nEnd) return FALSE;
      pFormat = reinterpret_cast<const WAVEFORMATEX*>(pBytes + nBody);
      if (swap4bytes(pFormat->nAvgBytesPerSec) == 0) return FALSE;
    } else if (IsId(pChunk, "data")) {
      // A "data" chunk before any "fmt " chunk is refused.
      if (!pFormat) return FALSE;
      *ppFormat = pFormat;
      *ppData = pBytes + nBody;
      *pnSize = nSize;
      return TRUE;
    }
    // Odd chunks carry one pad byte: a 5-byte chunk at body offset 20 puts the next header at 26.
    nPos = nBody + nSize + (nSize & 1);
  }
  return FALSE;
}

// ---------------------------------------------------------------- primary buffer

BOOL CDirectSoundMgr::SetupPrimaryDsb() {
  // The primary buffer is refused at the normal cooperative level; once made it is reused until
  // Term.
  if (!m_bInitialized || m_dwCoopLevel == DSSCL_NORMAL) return FALSE;
  if (m_pPrimary) return TRUE;
  DSBUFFERDESC desc = {20, m_dwPrimaryFlags | DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
  if (m_pDS->CreateSoundBuffer(&desc, &m_pPrimary, nullptr) != DS_OK || !m_pPrimary) {
    DSMGR_REPORT(1);
    // Left null so a later call tries again.
    m_pPrimary = nullptr;
    return FALSE;
  }
  return TRUE;
}

BOOL CDirectSoundMgr::SetPrimaryBufferFormat(const WAVEFORMATEX* pFormat) {
  if (!SetupPrimaryDsb()) return FALSE;
  if (m_pPrimary->SetFormat(pFormat) != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  return TRUE;
}

BOOL CDirectSoundMgr::SetPrimaryBufferVolumeDB(LONG nDB) {
  if (!SetupPrimaryDsb()) return FALSE;
  if (m_pPrimary->SetVolume(nDB) != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  return TRUE;
}

BOOL CDirectSoundMgr::SetPrimaryBufferVolume(int nPercent) {
  // Out-of-range values are clamped: 150 gives 0 dB and -5 gives table[0], DSBVOLUME_MIN.
  nPercent = std::clamp(nPercent, 0, 100);
  return SetPrimaryBufferVolumeDB(VolumePercentToDBTable[nPercent]);
}

LONG CDirectSoundMgr::GetPrimaryBufferVolumeDB() {
  // Returns 0, full volume in these units, when there is no primary buffer or the device fails.
  if (!m_bInitialized || !m_pPrimary) return 0;
  LONG n = 0;
  if (m_pPrimary->GetVolume(&n) != DS_OK) {
    DSMGR_REPORT(1);
    return 0;
  }
  return n;
}

int CDirectSoundMgr::GetPrimaryBufferVolume() {
  // With no primary buffer this reports 100 percent, since 0 maps to 100.
  return VolumeDBToPercent(GetPrimaryBufferVolumeDB());
}

BOOL CDirectSoundMgr::LoopPrimaryBuffer() {
  if (!SetupPrimaryDsb()) return FALSE;
  if (m_pPrimary->Play(0, 0, DSBPLAY_LOOPING) != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------- odds and ends

BOOL CDirectSoundMgr::DSEnumProc(void*, LPCSTR, LPCSTR pModule, void* pMgr) {
  // Entries without a module name return TRUE so enumeration goes on.
  if (!pModule || !*pModule || !pMgr) return TRUE;
  CDirectSoundMgr* pThis = static_cast<CDirectSoundMgr*>(pMgr);
  delete[] pThis->m_pDeviceName;
  const size_t n = std::strlen(pModule);
  pThis->m_pDeviceName = new char[n + 1];
  // Copies the terminator too, replacing any earlier name; returning FALSE ends enumeration at the
  // first named device.
  std::memcpy(pThis->m_pDeviceName, pModule, n + 1);
  return FALSE;
}

// Returns FALSE when no restore function has been set.
BOOL CDirectSoundMgr::OnRestoreAll() { return m_pRestoreAll ? m_pRestoreAll() : FALSE; }
