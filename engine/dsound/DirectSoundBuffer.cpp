/*
 * Wraps DirectSound buffers as sounds and their playing voices. CDirectSoundBufferBase holds one
 * device buffer and the manager, and each device call first checks Ready (buffer, manager and an
 * initialised manager) and reports failures through DSMGR_REPORT. CDirectSoundBuffer is itself its
 * first voice and duplicates its device buffer into further CDirectSoundBufferInst voices on
 * demand. The voices are kept in an intrusive list whose links carry the voice in m_pData. Fades
 * and pan slides become effects on the manager's effect list, timed with timeGetTime.
 */
#include "engine/dsound/DirectSoundBuffer.h"

#include <algorithm>
#include <cstring>

#include "engine/dsound/DirectSoundMgr.h"
#include "platform/WinTime.h"

// ---------------------------------------------------------------- base

CDirectSoundBufferBase::CDirectSoundBufferBase(CDirectSoundMgr* pMgr, LPDIRECTSOUNDBUFFER pDsb)
    : m_pDsb(pDsb),
      m_pMgr(pMgr),
      m_dwFlags(0),
      m_dwOrigFrequency(0),
      m_nDefaultPan(0),
      m_nDefaultVolume(0),
      m_dwFrequency(0),
      m_dwDuration(0),
      m_dwBufferSize(0),
      m_pRestoreFunc(nullptr),
      m_pUser(nullptr),
      m_dwOrigAvgBytesPerSec(0),
      m_dwAvgBytesPerSec(0),
      m_dwCaps(0) {
  m_pNext = nullptr;
  m_pPrev = nullptr;
  m_pData = nullptr;
  // Without a device buffer the caps stay 0, so every setter gated on a control flag answers
  // FALSE.
  if (!m_pDsb) return;
  DSBCAPS caps = {};
  caps.dwSize = sizeof(caps);
  // The buffer's own pan and volume at construction become the defaults that GetFreeInst restores
  // when it reuses a voice.
  if (m_pDsb->GetCaps(&caps) == DS_OK) m_dwCaps = caps.dwFlags;
  if (m_dwCaps & DSBCAPS_CTRLPAN) m_pDsb->GetPan(&m_nDefaultPan);
  if (m_dwCaps & DSBCAPS_CTRLVOLUME) m_pDsb->GetVolume(&m_nDefaultVolume);
}

CDirectSoundBufferBase::~CDirectSoundBufferBase() {}

static bool Ready(const CDirectSoundBufferBase* p) {
  return p->GetDSB() && p->GetMgr() && p->GetMgr()->IsInitialized();
}

// A rewind failure is reported but does not fail the stop. Only a failed Stop does.
BOOL CDirectSoundBufferBase::Stop() {
  if (!Ready(this)) return FALSE;
  HRESULT hr = m_pDsb->Stop();
  if (hr != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  // Rewinding makes the next Play start from the beginning.
  if (m_pDsb->SetCurrentPosition(0) != DS_OK) DSMGR_REPORT(1);
  return TRUE;
}

BOOL CDirectSoundBufferBase::IsPlaying() {
  if (!Ready(this)) return FALSE;
  DWORD dwStatus = 0;
  // A failed status query reads as not playing, so GetFree then treats a voice not marked busy as
  // free.
  if (m_pDsb->GetStatus(&dwStatus) != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  return (dwStatus & DSBSTATUS_PLAYING) ? TRUE : FALSE;
}

BOOL CDirectSoundBufferBase::IsBufferLost() {
  if (!Ready(this)) return FALSE;
  DWORD dwStatus = 0;
  if (m_pDsb->GetStatus(&dwStatus) != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  return (dwStatus & DSBSTATUS_BUFFERLOST) ? TRUE : FALSE;
}

BOOL CDirectSoundBufferBase::IsBufferInHardware() {
  if (!Ready(this)) return FALSE;
  DSBCAPS caps = {};
  caps.dwSize = sizeof(caps);
  if (m_pDsb->GetCaps(&caps) != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  return (caps.dwFlags & DSBCAPS_LOCHARDWARE) ? TRUE : FALSE;
}

void CDirectSoundBufferBase::SetLooping(bool bLoop) {
  // Bit 0 of m_dwFlags is the looping flag that Play reads through GetLooping.
  if (bLoop)
    m_dwFlags |= 1;
  else
    m_dwFlags &= ~1u;
}

BOOL CDirectSoundBufferBase::SetVolume(int nPercent) {
  if (!Ready(this)) return FALSE;
  // Clamping keeps the index inside the manager's 101-entry range of the percent table.
  nPercent = std::clamp(nPercent, 0, 100);
  return SetVolumeDB(CDirectSoundMgr::VolumePercentToDBTable[nPercent]);
}

BOOL CDirectSoundBufferBase::SetVolumeDB(LONG nDB) {
  // The control flag comes from the caps captured at construction, not from a fresh query.
  if (!Ready(this) || !(m_dwCaps & DSBCAPS_CTRLVOLUME)) return FALSE;
  if (m_pDsb->SetVolume(nDB) != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  return TRUE;
}

LONG CDirectSoundBufferBase::GetVolumeDB() {
  if (!Ready(this)) return 0;
  LONG n = 0;
  if (m_pDsb->GetVolume(&n) != DS_OK) {
    DSMGR_REPORT(1);
    return 0;
  }
  return n;
}

int CDirectSoundBufferBase::GetVolume() { return CDirectSoundMgr::VolumeDBToPercent(GetVolumeDB()); }

BOOL CDirectSoundBufferBase::SetPan(int nPercent) {
  if (!Ready(this)) return FALSE;
  nPercent = std::clamp(nPercent, -100, 100);
  // Positive percentages pan one way by negating the table entry at 100 - n, and negative ones use
  // the entry at 100 + n. Example: 0 reads entry 100 in both branches.
  const LONG nDB = nPercent >= 0 ? -CDirectSoundMgr::VolumePercentToDBTable[100 - nPercent]
                                 : CDirectSoundMgr::VolumePercentToDBTable[100 + nPercent];
  return SetPanDB(nDB);
}

BOOL CDirectSoundBufferBase::SetPanDB(LONG nDB) {
  if (!Ready(this) || !(m_dwCaps & DSBCAPS_CTRLPAN)) return FALSE;
  if (m_pDsb->SetPan(nDB) != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  return TRUE;
}

LONG CDirectSoundBufferBase::GetPanDB() {
  if (!Ready(this)) return 0;
  LONG n = 0;
  if (m_pDsb->GetPan(&n) != DS_OK) {
    DSMGR_REPORT(1);
    return 0;
  }
  return n;
}

int CDirectSoundBufferBase::GetPan() {
  const LONG nDB = GetPanDB();
  // Inverts SetPan: negative decibels give a negative percentage and positive ones a positive
  // percentage, each measured from the 100% end.
  if (nDB == 0) return 0;
  if (nDB < 0) return CDirectSoundMgr::VolumeDBToPercent(nDB) - 100;
  return 100 - CDirectSoundMgr::VolumeDBToPercent(-nDB);
}

BOOL CDirectSoundBufferBase::SetFrequency(DWORD nHz) {
  if (!Ready(this)) return FALSE;
  // The manager can switch frequency control off globally, and a buffer without the frequency
  // control flag also refuses.
  if (m_pMgr->GetDisableControlFrequency() || !(m_dwCaps & DSBCAPS_CTRLFREQUENCY)) return FALSE;
  if (m_pDsb->SetFrequency(nHz) != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  m_dwFrequency = nHz;
  return TRUE;
}

// Example: an original 22050 Hz with +50 gives 33075 Hz, and -100 gives 0, which is raised to 101.
// The average byte rate is scaled by the same percentage without clamping, and the duration
// follows from it.
BOOL CDirectSoundBufferBase::AdjustFrequency(int nPercent) {
  if (!Ready(this)) return FALSE;
  if (m_pMgr->GetDisableControlFrequency() || !(m_dwCaps & DSBCAPS_CTRLFREQUENCY)) return FALSE;
  const int64_t nOrig = m_dwOrigFrequency;
  // Compared unsigned, so a negative result lands on the top limit.
  DWORD nNew = static_cast<DWORD>(nPercent * nOrig / 100 + nOrig);
  if (nNew > 99999)
    nNew = 99999;
  else if (nNew <= 100)
    nNew = 101;
  if (!SetFrequency(nNew)) return FALSE;
  const int64_t nAvg = m_dwOrigAvgBytesPerSec;
  m_dwAvgBytesPerSec = static_cast<DWORD>(nPercent * nAvg / 100 + nAvg);
  SetDuration();
  return TRUE;
}

BOOL CDirectSoundBufferBase::GetCurrentPosition(LPDWORD pnPlay, LPDWORD pnWrite) {
  if (!Ready(this)) return FALSE;
  if (m_pDsb->GetCurrentPosition(pnPlay, pnWrite) != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  return TRUE;
}

BOOL CDirectSoundBufferBase::SetCurrentPosition(DWORD nPosition) {
  if (!Ready(this)) return FALSE;
  if (m_pDsb->SetCurrentPosition(nPosition) != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  return TRUE;
}

BOOL CDirectSoundBufferBase::Unlock(LPVOID pFirst, DWORD nFirst, LPVOID pSecond, DWORD nSecond) {
  if (!Ready(this)) return FALSE;
  if (m_pDsb->Unlock(pFirst, nFirst, pSecond, nSecond) != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  return TRUE;
}

BOOL CDirectSoundBufferBase::GetFormat(LPWAVEFORMATEX pFormat, DWORD nSize, LPDWORD pnWritten) {
  if (!Ready(this)) return FALSE;
  if (m_pDsb->GetFormat(pFormat, nSize, pnWritten) != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  return TRUE;
}

BOOL CDirectSoundBufferBase::Restore() {
  if (!Ready(this)) return FALSE;
  if (m_pDsb->Restore() != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  return TRUE;
}

BOOL CDirectSoundBufferBase::OnRestore() {
  // The buffer's own restore callback is tried first. If there is none, or it answers false, the
  // manager restores every buffer.
  if (!m_pMgr || !m_pMgr->IsInitialized()) return FALSE;
  if (m_pRestoreFunc && m_pRestoreFunc(this, m_pUser)) return TRUE;
  return m_pMgr->OnRestoreAll();
}

void CDirectSoundBufferBase::SetDuration() {
  // Milliseconds of audio in the buffer. Example: 44100 bytes at 22050 bytes per second gives
  // 2000. A zero rate gives 0 rather than dividing.
  m_dwDuration = m_dwAvgBytesPerSec
                     ? static_cast<DWORD>(m_dwBufferSize * 1000u / m_dwAvgBytesPerSec)
                     : 0;
}

BOOL CDirectSoundBufferBase::FadeVolume(int nTarget, DWORD dwTime, bool bStopWhenDone) {
  if (!m_pMgr || !m_pMgr->IsInitialized()) return FALSE;
  // Pending volume effects on this buffer are removed first, so only the newest fade runs.
  m_pMgr->GetEffectList().RemoveAllContainingBuf(this, CDirectSoundMgr::EFFECT_VOLUME);
  if (dwTime == 0) {
    SetVolume(nTarget);
    return TRUE;
  }
  // The fade runs from the volume read back now to nTarget over dwTime, starting at the current
  // time.
  auto* pEffect = new CDirectSoundMgr::CVolumeEffect(this, bStopWhenDone, nTarget, GetVolume(),
                                                     dwTime, timeGetTime());
  m_pMgr->GetEffectList().Insert(pEffect);
  return TRUE;
}

BOOL CDirectSoundBufferBase::SlidePan(int nFrom, int nTo, DWORD dwTime, bool bStopWhenDone) {
  if (!m_pMgr || !m_pMgr->IsInitialized()) return FALSE;
  m_pMgr->GetEffectList().RemoveAllContainingBuf(this, CDirectSoundMgr::EFFECT_PAN);
  // The pan jumps to nFrom first, and the effect then starts from the pan read back after that
  // jump.
  SetPan(nFrom);
  if (dwTime == 0) {
    SetPan(nTo);
    return TRUE;
  }
  auto* pEffect = new CDirectSoundMgr::CPanEffect(this, bStopWhenDone, nTo, GetPan(), dwTime,
                                                  timeGetTime());
  m_pMgr->GetEffectList().Insert(pEffect);
  return TRUE;
}

// ---------------------------------------------------------------- voices

CDirectSoundBufferInst* CInstBufList::GetFirstInst() const {
  // List links carry their voice in m_pData, so walks hand back voices rather than links.
  return m_pFirst ? static_cast<CDirectSoundBufferInst*>(m_pFirst->m_pData) : nullptr;
}

CDirectSoundBufferInst* CInstBufList::NextInst(CDirectSoundBufferInst* pInst) {
  CBaseListItem* pNext = pInst->m_InstLink.m_pNext;
  return pNext ? static_cast<CDirectSoundBufferInst*>(pNext->m_pData) : nullptr;
}

CDirectSoundBufferInst::CDirectSoundBufferInst(CDirectSoundMgr* pMgr, LPDIRECTSOUNDBUFFER pDsb,
                                               CDirectSoundBuffer* pParent)
    : CDirectSoundBufferBase(pMgr, pDsb), m_bFree(TRUE), m_pParent(pParent) {
  m_InstLink.m_pNext = nullptr;
  m_InstLink.m_pPrev = nullptr;
  // Pointing the link's data at this voice is what GetFirstInst and NextInst rely on.
  m_InstLink.m_pData = this;
}

CDirectSoundBufferInst::~CDirectSoundBufferInst() {}

BOOL CDirectSoundBufferInst::Play() {
  if (!Ready(this)) return FALSE;
  // Plays from the buffer's current position, which Stop rewinds to 0.
  if (m_pDsb->Play(0, 0, GetLooping() ? DSBPLAY_LOOPING : 0) != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  return TRUE;
}

BOOL CDirectSoundBufferInst::Play(int nVolume, int nPan, int nFrequencyChange, bool bLoop) {
  // Every step runs whatever the others gave.
  const BOOL bVolume = SetVolume(nVolume);
  const BOOL bPan = SetPan(nPan);
  // A change of 0 asks for nothing, so it cannot fail where the device
  // offers no frequency control (this platform's buffers have none).
  const BOOL bFrequency = AdjustFrequency(nFrequencyChange) || nFrequencyChange == 0;
  SetLooping(bLoop);
  const BOOL bPlay = Play();
  return bVolume && bPan && bFrequency && bPlay;
}

BOOL CDirectSoundBufferInst::Lock(DWORD nOffset, DWORD nBytes, LPVOID* ppFirst, LPDWORD pnFirst,
                                  LPVOID* ppSecond, LPDWORD pnSecond, DWORD nFlags) {
  if (!Ready(this)) return FALSE;
  if (m_pDsb->Lock(nOffset, nBytes, ppFirst, pnFirst, ppSecond, pnSecond, nFlags) != DS_OK) {
    DSMGR_REPORT(1);
    return FALSE;
  }
  return TRUE;
}

// A voice is free only when it is marked free and not playing. CreateInst(FALSE) makes a voice
// that is never handed out here.
BOOL CDirectSoundBufferInst::GetFree() { return m_bFree && !IsPlaying(); }

// ---------------------------------------------------------------- sounds

CDirectSoundBuffer::CDirectSoundBuffer(CDirectSoundMgr* pMgr, LPDIRECTSOUNDBUFFER pDsb)
    : CDirectSoundBufferInst(pMgr, pDsb, this) {
  // The sound's own device buffer is its first voice.
  m_InstList.Insert(&m_InstLink);
  // The sound starts free, so it is the first voice GetFreeInst can hand out.
  m_bFree = TRUE;
}

CDirectSoundBuffer::~CDirectSoundBuffer() {}

BOOL CDirectSoundBuffer::PlayInst(int nVolume, int nPan, int nFrequencyChange, bool bLoop) {
  CDirectSoundBufferInst* pInst = GetFreeInst();
  if (!pInst) return FALSE;
  return pInst->Play(nVolume, nPan, nFrequencyChange, bLoop);
}

BOOL CDirectSoundBuffer::PlayInst() {
  CDirectSoundBufferInst* pInst = GetFreeInst();
  if (!pInst) return FALSE;
  return pInst->Play();
}

CDirectSoundBufferInst* CDirectSoundBuffer::GetFreeInst() {
  if (!Ready(this)) return nullptr;
  CDirectSoundBufferInst* pInst = m_InstList.GetFirstInst();
  while (pInst && !pInst->GetFree()) pInst = CInstBufList::NextInst(pInst);
  if (pInst) {
    // A reused voice is reset to this sound's default volume and pan and to its original
    // frequency, discarding earlier adjustments.
    pInst->SetVolumeDB(m_nDefaultVolume);
    pInst->SetPanDB(m_nDefaultPan);
    pInst->SetFrequency(m_dwOrigFrequency);
  } else {
    // A new voice already carries the sound's settings from CreateInst.
    pInst = CreateInst(TRUE);
    if (!pInst) return nullptr;
  }
  // Least recently started first: the oldest idle voice is reused first.
  m_InstList.Delete(&pInst->m_InstLink);
  m_InstList.InsertLast(&pInst->m_InstLink);
  return pInst;
}

CDirectSoundBufferInst* CDirectSoundBuffer::CreateInst(BOOL bFree) {
  if (!Ready(this)) return nullptr;
  LPDIRECTSOUNDBUFFER pDup = nullptr;
  // DuplicateSoundBuffer gives a second device buffer over the same audio data, so voices play the
  // sound without copying it.
  if (m_pMgr->GetDirectSound()->DuplicateSoundBuffer(m_pDsb, &pDup) != DS_OK || !pDup) {
    DSMGR_REPORT(1);
    return nullptr;
  }
  auto* pInst = new CDirectSoundBufferInst(m_pMgr, pDup, this);
  pInst->m_dwBufferSize = m_dwBufferSize;
  pInst->m_pRestoreFunc = m_pRestoreFunc;
  pInst->m_pUser = m_pUser;
  pInst->m_dwOrigAvgBytesPerSec = m_dwOrigAvgBytesPerSec;
  pInst->m_dwAvgBytesPerSec = m_dwAvgBytesPerSec;
  // The new voice starts at the original frequency even if this sound's frequency has been
  // changed.
  pInst->m_dwOrigFrequency = m_dwOrigFrequency;
  pInst->m_dwFrequency = m_dwOrigFrequency;
  pInst->SetDuration();
  pInst->m_bFree = bFree;
  m_InstList.Insert(&pInst->m_InstLink);
  return pInst;
}

BOOL CDirectSoundBuffer::StopAllInst() {
  BOOL bAll = TRUE;
  // Each voice is stopped even after one fails, and the result is FALSE if any stop failed.
  for (CDirectSoundBufferInst* p = m_InstList.GetFirstInst(); p; p = CInstBufList::NextInst(p)) {
    if (!p->Stop()) bAll = FALSE;
  }
  return bAll;
}

void CDirectSoundBuffer::DestroyInst(CDirectSoundBufferInst* pInst) {
  if (!pInst) return;
  m_InstList.Delete(&pInst->m_InstLink);
  // The sound itself is its first voice: it is unlinked here but never released or deleted.
  if (pInst == this) return;
  if (pInst->m_pDsb) {
    pInst->m_pDsb->Release();
    pInst->m_pDsb = nullptr;
  }
  delete pInst;
}

int CDirectSoundBuffer::GetInstCount() const {
  int n = 0;
  // The count includes the sound itself, so it is at least 1 while the sound is linked.
  for (CBaseListItem* p = m_InstList.GetFirst(); p; p = p->m_pNext) ++n;
  return n;
}

void CDirectSoundBuffer::CopyData16To8(BYTE* pTarget, const BYTE* pSource, DWORD nOut) {
  for (DWORD i = 0; i < nOut; ++i) {
    const int16_t v = static_cast<int16_t>(pSource[2 * i] | (pSource[2 * i + 1] << 8));
    // Little-endian signed 16-bit to unsigned 8-bit: adding 0x8000 shifts the range to 0 to 65535,
    // and >> 8 keeps the high byte. Example: -32768 gives 0, 0 gives 128 and 32767 gives 255.
    pTarget[i] = static_cast<BYTE>((v + 0x8000) >> 8);
  }
}

BOOL CDirectSoundBuffer::CopyData(const BYTE* pSource, DWORD nBytes, bool bConvert) {
  LPVOID p1 = nullptr;
  LPVOID p2 = nullptr;
  DWORD n1 = 0;
  DWORD n2 = 0;
  // nBytes counts bytes in the device buffer. With bConvert the source must hold twice as many.
  if (!pSource || !Lock(0, nBytes, &p1, &n1, &p2, &n2, 0)) return FALSE;
  if (bConvert) {
    if (p1) CopyData16To8(static_cast<BYTE*>(p1), pSource, n1);
    // The second locked region continues the source after the 2 * n1 bytes the first region
    // consumed.
    if (p2 && n2) CopyData16To8(static_cast<BYTE*>(p2), pSource + 2 * static_cast<size_t>(n1), n2);
  } else {
    if (p1 && n1) std::memcpy(p1, pSource, n1);
    if (p2 && n2) std::memcpy(p2, pSource + n1, n2);
  }
  return Unlock(p1, n1, p2, n2);
}

BOOL CDirectSoundBuffer::ReadData(FILE* pFile, DWORD nBytes, DWORD nOffset) {
  if (!pFile) return FALSE;
  // An offset of 0xFFFFFFFF keeps the current file position.
  if (nOffset != 0xFFFFFFFFu && std::fseek(pFile, static_cast<long>(nOffset), SEEK_SET) != 0) {
    return FALSE;
  }
  LPVOID p1 = nullptr;
  LPVOID p2 = nullptr;
  DWORD n1 = 0;
  DWORD n2 = 0;
  if (!Lock(0, nBytes, &p1, &n1, &p2, &n2, 0)) return FALSE;
  BOOL bOk = TRUE;
  // Reads go straight into the locked regions without conversion. A short read fails, and the
  // second region is not read once the first has failed.
  if (p1 && n1 && std::fread(p1, n1, 1, pFile) != 1) bOk = FALSE;
  if (bOk && p2 && n2 && std::fread(p2, n2, 1, pFile) != 1) bOk = FALSE;
  // The buffer is unlocked even after a failed read. The unlock result does not change the answer.
  Unlock(p1, n1, p2, n2);
  return bOk;
}
