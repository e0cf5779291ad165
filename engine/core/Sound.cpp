/*
 * Builds each CSound's buffer through the engine's sound device from WAVE bytes, a WAVE file, an
 * empty format, or an archive item run through a decoder, and releases it in Term. Play and
 * PlayDirectional start extra voices of that buffer. Both are gated by the program-wide switch and
 * by the per-sound no-replay time, measured against the shared engine clock. The ...Buf methods
 * drive the main buffer alone. The device is looked up through the owning engine on each call, so
 * a sound without one fails every Init.
 */
#include "engine/core/Sound.h"

#include <cstdint>

#include "engine/core/PageMgr.h"
#include "engine/core/SoundDecoderBase.h"
#include "engine/core/Trov.h"
#include "engine/dsound/DirectSoundMgrStreamRez.h"
#include "engine/rezmgr/RezMgr.h"
#include "engine/world/Plane.h"
#include "engine/world/WorldMgr.h"

// Percent volume that plain Play and PlayDirectional use; the manager resets it to 100 in its
// Init.
int CSound::s_nMasterVolume = 100;
// While 0, Play, PlayDirectional, PlayBuf and FadeBufVolume start nothing.
int CSound::s_bSoundOn = 1;

// The buffer stays null until an Init succeeds. A no-replay time of 0 means Play never refuses for
// timing.
CSound::CSound(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags), m_pBuffer(nullptr), m_dwLastStart(0), m_dwNoReplay(0), m_dwTypeFlags(0) {}

CSound::~CSound() { CSound::Term(); }

// Null when the sound has no engine or the engine has no device; Init and Term ask afresh instead
// of caching it.
CDirectSoundMgrStreamRez* CSound::GetDevice() const {
  return m_pTrov ? m_pTrov->GetDirectSoundMgrStreamRez() : nullptr;
}

// ---------------------------------------------------------------- loading

BOOL CSound::Init(const BYTE* pWavData, DWORD nLength) {
  CDirectSoundMgrStreamRez* pDevice = GetDevice();
  if (!pDevice || !pWavData) return 0;
  // Success is judged only by a non-null buffer.
  m_pBuffer = pDevice->CreateBufferFromWaveData(pWavData, nLength, SOUND_BUFFER_FLAGS, 0);
  return m_pBuffer != nullptr;
}

BOOL CSound::Init(const char* pPath) {
  CDirectSoundMgrStreamRez* pDevice = GetDevice();
  if (!pDevice || !pPath) return 0;
  m_pBuffer = pDevice->CreateBufferFromWaveFile(pPath, SOUND_BUFFER_FLAGS, 0);
  return m_pBuffer != nullptr;
}

// Unlike the other loaders, the format is handed on unchecked and the caller's flags replace
// SOUND_BUFFER_FLAGS.
BOOL CSound::Init(const WAVEFORMATEX* pFormat, DWORD nSize, DWORD dwFlags) {
  CDirectSoundMgrStreamRez* pDevice = GetDevice();
  if (!pDevice) return 0;
  m_pBuffer = pDevice->CreateBuffer(pFormat, nSize, dwFlags);
  return m_pBuffer != nullptr;
}

BOOL CSound::Init(CRezItm* pItem) {
  if (!pItem) return 0;
  // The item's bytes are held only for this call; they are unloaded whether or not the buffer was
  // made.
  const BYTE* pBytes = pItem->Load();
  if (!pBytes) return 0;
  const BOOL bOk = Init(pBytes, pItem->GetSize());
  pItem->UnLoad();
  return bOk;
}

BOOL CSound::Init(CRezItm* pItem, CSoundDecoderBase* pDecoder) {
  if (!pItem) return 0;
  const BYTE* pBytes = pItem->Load();
  if (!pBytes) return 0;
  const BOOL bOk = Init(pBytes, pItem->GetSize(), pDecoder);
  pItem->UnLoad();
  return bOk;
}

BOOL CSound::Init(const BYTE* pData, DWORD nSize, CSoundDecoderBase* pDecoder) {
  // Without a decoder the bytes go to the WAVE loader instead.
  if (!pDecoder) return Init(pData, nSize);
  if (!pData) return 0;
  // The outputs start null so that a failing decoder, which leaves them null, gives nothing to
  // delete.
  WAVEFORMATEX* pFormat = nullptr;
  unsigned char* pSamples = nullptr;
  DWORD nSampleSize = 0;
  const bool bDecoded = pDecoder->Decode(pData, nSize, &pFormat, &pSamples, &nSampleSize);
  CDirectSoundMgrStreamRez* pDevice = GetDevice();
  // A decode that reports success but hands back no format or samples leaves the buffer null.
  if (bDecoded && pDevice && pFormat && pSamples) {
    m_pBuffer = pDevice->CreateBufferFromSplitWaveData(pFormat, pSamples, nSampleSize, SOUND_BUFFER_FLAGS, 0);
  }
  // The decoded blocks are ours whatever happened next.
  delete pFormat;
  delete[] pSamples;
  return m_pBuffer != nullptr;
}

void CSound::Term() {
  // Without a buffer the type flags are left as they are.
  if (!m_pBuffer) return;
  CDirectSoundMgrStreamRez* pDevice = GetDevice();
  // A device that was deleted or terminated took every buffer with it.
  if (pDevice && pDevice->IsInitialized()) pDevice->DestroyBuffer(m_pBuffer);
  m_pBuffer = nullptr;
  // Type flags go with the buffer, so a reloaded sound starts with none.
  m_dwTypeFlags = 0;
}

DWORD CSound::GetBufferSize() const { return m_pBuffer ? m_pBuffer->GetBufferSize() : 0; }

// ---------------------------------------------------------------- voices

BOOL CSound::Play(int nVolume, int nPan, int nFrequency, int bLoop) {
  if (!s_bSoundOn) return 0;
  // All plays of one frame see the same clock.
  const DWORD dwNow = CTrovObj::s_timeCur;
  // Unsigned subtraction keeps the gap right across a clock wrap. Example: no-replay 100, last
  // start 1000, now 1050 gives 50 < 100, so the start is refused; at 1100 the gap is 100 and the
  // start goes ahead.
  if (dwNow - m_dwLastStart < m_dwNoReplay) return 0;
  m_dwLastStart = dwNow;
  if (!m_pBuffer) return 0;
  return m_pBuffer->PlayInst(nVolume, nPan, nFrequency, bLoop != 0);
}

// Gives 0 when any link from engine to view page is missing; PlayDirectional's defaults then all
// become 0.
int CSound::GetViewWidth() const {
  CPageMgr* pPages = m_pTrov ? m_pTrov->GetPageMgr() : nullptr;
  CViewPage* pView = pPages ? pPages->GetViewPage() : nullptr;
  return pView ? pView->GetWidth() : 0;
}

int CSound::GetDefaultListenerX() const {
  // In a world the listener stands where the main plane is; without one, at
  // the centre of the view.
  CWorldMgr* pWorld = m_pTrov ? m_pTrov->GetWorldMgr() : nullptr;
  CPlane* pPlane = pWorld ? pWorld->GetMainPlane() : nullptr;
  if (pPlane) return pPlane->GetPositionX();
  return GetViewWidth() / 2;
}

BOOL CSound::PlayDirectional(int x, int nListenerX, int nRange, int nPanRange) {
  if (!s_bSoundOn || !m_pBuffer) return 0;
  const int nViewWidth = GetViewWidth();
  // With a 640-pixel view the defaults are range 2560 and pan range 213 (integer division).
  if (nListenerX <= 0) nListenerX = GetDefaultListenerX();
  if (nRange <= 0) nRange = 4 * nViewWidth;
  if (nPanRange <= 0) nPanRange = nViewWidth / 3;

  // Computed in 64 bits so the difference of two extreme ints cannot overflow.
  int64_t d = static_cast<int64_t>(x) - nListenerX;
  const int64_t nAbs = d < 0 ? -d : d;
  // Beyond either limit the offset is pinned to the smaller limit, keeping its sign. Example:
  // listener 320, x 900 gives d 580, which is pinned to 213, so the pan is 100. At x 500, d is 180
  // and the pan is 180*100/213 = 84.
  if (nAbs >= nRange || nAbs >= nPanRange) {
    const int64_t nLimit = nRange < nPanRange ? nRange : nPanRange;
    d = d < 0 ? -nLimit : nLimit;
  }
  // Without a view there is no pan range: the sound stays in the centre.
  const int nPan = nPanRange > 0 ? static_cast<int>(d * 100 / nPanRange) : 0;

  // The master volume itself (scaling 100 by it in floats would lose a
  // percent on values such as 53).
  return m_pBuffer->PlayInst(s_nMasterVolume, nPan, 0, false);
}

// ---------------------------------------------------------------- main buffer

BOOL CSound::PlayBuf(int nVolume, int nPan, int nFrequency, int bLoop) {
  if (!s_bSoundOn || !m_pBuffer) return 0;
  // The device does not restart a playing buffer by itself.
  if (m_pBuffer->IsPlaying()) m_pBuffer->CDirectSoundBufferBase::Stop();
  // The qualified calls bind to those classes' own Stop and Play, not to overrides in the buffer
  // class.
  return m_pBuffer->CDirectSoundBufferInst::Play(nVolume, nPan, nFrequency, bLoop != 0);
}

BOOL CSound::FadeBufVolume(int nVolume, DWORD dwMs, int bStopAtEnd) {
  if (!s_bSoundOn || !m_pBuffer) return 0;
  // Any nonzero bStopAtEnd asks for a stop when the fade ends.
  return m_pBuffer->FadeVolume(nVolume, dwMs, bStopAtEnd != 0);
}

BOOL CSound::StopBuf() { return m_pBuffer ? m_pBuffer->CDirectSoundBufferBase::Stop() : 0; }

BOOL CSound::SetBufVolume(int nVolume) { return m_pBuffer ? m_pBuffer->SetVolume(nVolume) : 0; }

BOOL CSound::IsBufPlaying() { return m_pBuffer ? m_pBuffer->IsPlaying() : 0; }

// Like StopBuf this works while sound is off, and gives 0 without a buffer.
BOOL CSound::Stop() { return m_pBuffer ? m_pBuffer->StopAllInst() : 0; }
