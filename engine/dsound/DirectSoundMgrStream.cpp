/*
 * Runs the refill cycle of a looping sound buffer. Init makes or takes a buffer, calls the
 * source's Start, and LoadInitialData fills the whole buffer. Play loops the device buffer, and
 * each later Update measures the free bytes between the next write position and the play position.
 * It passes them to FillBufferWithData, which locks the buffer, asks ReadData for bytes and pads
 * any shortfall with silence. After a whole buffer of silence the stream stops itself.
 * CDirectSoundMgrStreamForRez is a source over a byte range of a CRezItm that wraps to the range
 * start while looping.
 */
#include "engine/dsound/DirectSoundMgrStream.h"

#include <cstring>

#include "engine/rezmgr/RezMgr.h"
#include "platform/WinTime.h"

namespace {

// Turns DSSTREAM_NOW into the current clock reading; any other time passes through unchanged.
DWORD Now(DWORD dwTime) { return dwTime == DSSTREAM_NOW ? timeGetTime() : dwTime; }

// Buffer caps of a stream: frequency, pan and volume control, position.
const DWORD kStreamBufferFlags = 0x100E0;

}  // namespace

// ---------------------------------------------------------------- stream

CDirectSoundMgrStream::CDirectSoundMgrStream()
    : m_pMgr(nullptr),
      m_pBuffer(nullptr),
      m_nNextWritePos(0),
      m_nBufferSize(0),
      m_nMinRefill(0),
      m_bInitialized(false),
      m_bPlaying(false),
      m_nSilenceWritten(0),
      m_nSilence(0),
      m_dwLastRefill(0),
      m_nAvgBytesPerSec(0),
      m_nBlockAlign(0),
      m_dwWriteTime(0),
      m_dwPlayStart(0) {}

// While the base destructor runs, the derived part is already gone, so the Finish call inside Term
// reaches only the base version.
CDirectSoundMgrStream::~CDirectSoundMgrStream() {
  if (m_bInitialized) Term(true);
}

BOOL CDirectSoundMgrStream::Init(CDirectSoundMgr* pMgr, const WAVEFORMATEX* pFormat,
                                 DWORD nBufferSize, DWORD nMinRefill, CDirectSoundBuffer* pBuffer,
                                 DWORD dwTime) {
  // Re-initialising ends the previous stream first and destroys its buffer, even one the caller
  // supplied.
  if (m_bInitialized) Term(true);
  if (!pMgr || !pFormat || nBufferSize == 0) return 0;
  m_pMgr = pMgr;
  m_nBufferSize = nBufferSize;
  m_nMinRefill = nMinRefill;
  m_bPlaying = false;
  // Unsigned 8-bit samples centre on 128 and wider signed samples on 0; FillBufferWithData pads
  // with this byte.
  m_nSilence = pFormat->wBitsPerSample <= 8 ? 128 : 0;
  m_nAvgBytesPerSec = pFormat->nAvgBytesPerSec;
  m_nBlockAlign = pFormat->nBlockAlign;
  // Only a buffer made here is destroyed on failure, through Term(bOwnBuffer).
  const bool bOwnBuffer = pBuffer == nullptr;
  if (bOwnBuffer) pBuffer = pMgr->CreateBuffer(pFormat, nBufferSize, kStreamBufferFlags);
  if (!pBuffer) return 0;
  m_pBuffer = pBuffer;
  // Set before Start and the first fill, because Term returns at once on an uninitialised stream
  // and could not clean up a failure.
  m_bInitialized = true;
  // Start comes before the fill so the fill reads from the source's start; for the archive source,
  // Start moves the read position to the data start.
  if (!Start() || !LoadInitialData(dwTime)) {
    Term(bOwnBuffer);
    return 0;
  }
  return 1;
}

BOOL CDirectSoundMgrStream::Play() {
  // A stream that is already playing counts as success and is not restarted.
  if (m_bPlaying) return 1;
  if (!m_pBuffer) return 0;
  // The qualified calls always run the named base versions, whatever overrides the buffer's class
  // has. The device always loops, and the end of the data is found through the silence count
  // instead.
  m_pBuffer->CDirectSoundBufferBase::SetLooping(true);
  const BOOL bResult = m_pBuffer->CDirectSoundBufferInst::Play();
  if (bResult) {
    m_bPlaying = true;
    // Nothing of the buffer has played yet.
    m_dwWriteTime = m_dwPlayStart = timeGetTime();
  }
  return bResult;
}

BOOL CDirectSoundMgrStream::Stop() {
  // Stopping a stream that is not playing counts as success.
  if (!m_bPlaying) return 1;
  if (!m_pBuffer) return 0;
  const BOOL bResult = m_pBuffer->Stop();
  if (bResult) m_bPlaying = false;
  return bResult;
}

// Asks the device buffer, so a stop made elsewhere shows here; UpdateStreams compares this with
// its previous call to notice a stream that stopped.
BOOL CDirectSoundMgrStream::IsPlaying() { return m_pBuffer ? m_pBuffer->IsPlaying() : FALSE; }

void CDirectSoundMgrStream::Term(bool bDestroy) {
  if (!m_bInitialized) return;
  // Stops the device before the source is finished, so nothing still plays from the buffer.
  if (m_bPlaying) Stop();
  m_bPlaying = false;
  Finish();
  // The buffer is forgotten either way; with bDestroy false its owner must free it.
  if (bDestroy && m_pBuffer && m_pMgr) m_pMgr->DestroyBuffer(m_pBuffer);
  m_pBuffer = nullptr;
  m_bInitialized = false;
}

BOOL CDirectSoundMgrStream::GetPlayPosition(DWORD dwTime, DWORD* pnPlay) {
  if (!m_pBuffer || !pnPlay || m_nBufferSize == 0) return 0;
  LPDIRECTSOUNDBUFFER pDsb = m_pBuffer->GetDSB();
  DWORD nPlay = 0;
  if (pDsb && pDsb->GetCurrentPosition(&nPlay, nullptr) == DS_OK) {
    *pnPlay = nPlay % m_nBufferSize;
    return 1;
  }
  // No position from the device: follow the clock.
  return EstimatePlayPosition(dwTime, pnPlay);
}

// The unsigned time difference stays right across a clock wrap, and the 64-bit product cannot
// overflow. Example: 500 ms at 176400 bytes/s with a 65536-byte buffer and a block of 4 gives
// 88200, which wraps to 22664 and is already whole frames.
BOOL CDirectSoundMgrStream::EstimatePlayPosition(DWORD dwTime, DWORD* pnPlay) const {
  if (!pnPlay || m_nBufferSize == 0 || m_nAvgBytesPerSec == 0) return 0;
  uint64_t nBytes = static_cast<uint64_t>(dwTime - m_dwPlayStart) * m_nAvgBytesPerSec / 1000;
  nBytes %= m_nBufferSize;
  if (m_nBlockAlign > 1) nBytes -= nBytes % m_nBlockAlign;
  *pnPlay = static_cast<DWORD>(nBytes);
  return 1;
}

BOOL CDirectSoundMgrStream::Update(DWORD dwTime) {
  if (!m_bPlaying) return 1;
  dwTime = Now(dwTime);
  // The throttle uses the caller's time, and the unsigned difference survives wrap; a refill
  // happens only after more than DSSTREAM_REFILL_INTERVAL (100) has passed.
  if (static_cast<DWORD>(dwTime - m_dwLastRefill) <= DSSTREAM_REFILL_INTERVAL) return 1;
  m_dwLastRefill = dwTime;
  // What has played is measured on the clock, whatever time the caller
  // counts in.
  const DWORD dwClock = timeGetTime();
  DWORD nPlay = 0;
  // The throttle stamp has already moved, so a failure here waits a full interval before the next
  // try.
  if (!GetPlayPosition(dwClock, &nPlay)) return 0;
  const DWORD nWrite = m_nNextWritePos;
  DWORD nFree;
  // Free space runs from the write position forward to the play position and wraps at the end.
  // Example with a size of 1000: write 800 and play 300 give 200+300=500, and write 200 and play
  // 700 give 500.
  if (nWrite > nPlay) {
    nFree = m_nBufferSize - nWrite + nPlay;
  } else if (nWrite < nPlay) {
    nFree = nPlay - nWrite;
  } else {
    // The position stands where the last write ended: either nothing has
    // played since (the buffer is full) or a whole lap has. Only the clock
    // tells them apart; refilling a full buffer would skip unplayed sound.
    const uint64_t nPlayed =
        static_cast<uint64_t>(static_cast<DWORD>(dwClock - m_dwWriteTime)) * m_nAvgBytesPerSec;
    // Compares played bytes against size*1000 instead of dividing by 1000. Example: at 176400
    // bytes/s a 65536-byte lap takes about 371 ms. After 400 ms, 70,560,000 ≥ 65,536,000 and the
    // whole buffer is refilled; after 100 ms nothing is written.
    nFree = nPlayed >= static_cast<uint64_t>(m_nBufferSize) * 1000 ? m_nBufferSize : 0;
    if (nFree == 0) return 1;
  }
  // Small gaps wait for a later call, so each write covers at least nMinRefill bytes.
  if (nFree < m_nMinRefill) return 1;
  const BOOL bResult = FillBufferWithData(nWrite, nFree);
  // The write stamp moves only on success, because the equal-positions test above depends on it.
  if (bResult) m_dwWriteTime = dwClock;
  return bResult;
}

BOOL CDirectSoundMgrStream::LoadInitialData(DWORD dwTime) {
  dwTime = Now(dwTime);
  // Resets the throttle, so the next Update waits a full interval after this fill.
  m_dwLastRefill = dwTime;
  m_nNextWritePos = 0;
  // The device is rewound to 0 to match write position 0 and the new play-start stamp; if the
  // rewind fails, the load fails.
  if (!m_pBuffer || !m_pBuffer->SetCurrentPosition(0)) return 0;
  m_dwWriteTime = m_dwPlayStart = timeGetTime();
  // Clearing the count lets a rewound source be read again instead of only padded.
  m_nSilenceWritten = 0;
  return FillBufferWithData(0, m_nBufferSize);
}

BOOL CDirectSoundMgrStream::FillBufferWithData(DWORD nOffset, DWORD nCount) {
  if (!m_pBuffer) return 0;
  LPVOID pFirst = nullptr;
  LPVOID pSecond = nullptr;
  DWORD nFirst = 0;
  DWORD nSecond = 0;
  // Lock may split the range at the buffer's end into two parts; a missing part gets length 0 so
  // the padding math skips it.
  if (!m_pBuffer->Lock(nOffset, nCount, &pFirst, &nFirst, &pSecond, &nSecond, 0)) return 0;
  if (!pFirst) nFirst = 0;
  if (!pSecond) nSecond = 0;
  DWORD nFirstRead = 0;
  DWORD nSecondRead = 0;
  // Once silence has been written the data has ended: no more reads.
  if (m_nSilenceWritten == 0) {
    // On a failing source the buffer is unlocked with the write position and silence count
    // unchanged.
    if (!ReadData(static_cast<BYTE*>(pFirst), nFirst, &nFirstRead, static_cast<BYTE*>(pSecond),
                  nSecond, &nSecondRead)) {
      m_pBuffer->Unlock(pFirst, nFirst, pSecond, nSecond);
      return 0;
    }
    // A source never gets to claim more than it was given.
    if (nFirstRead > nFirst) nFirstRead = nFirst;
    if (nSecondRead > nSecond) nSecondRead = nSecond;
  }
  const DWORD nPad1 = nFirst - nFirstRead;
  const DWORD nPad2 = nSecond - nSecondRead;
  if (nPad1) std::memset(static_cast<BYTE*>(pFirst) + nFirstRead, m_nSilence, nPad1);
  if (nPad2) std::memset(static_cast<BYTE*>(pSecond) + nSecondRead, m_nSilence, nPad2);
  // The sum is 64-bit and clamped to the buffer size. Example: size 1000, 700 already counted,
  // padding of 200+150 gives 1050, which is clamped to 1000 and stops the stream.
  const uint64_t nSilence = static_cast<uint64_t>(m_nSilenceWritten) + nPad1 + nPad2;
  m_nSilenceWritten = nSilence >= m_nBufferSize ? m_nBufferSize : static_cast<DWORD>(nSilence);
  // A whole buffer of silence: the sound has ended.
  if (m_nSilenceWritten >= m_nBufferSize) Stop();
  // After a wrapped lock the next write follows the second part, which starts at 0. Example: size
  // 1000, offset 800, count 500 gives parts of 200 and 300, so the next write is at 300. Without a
  // wrap, offset 200 and count 300 give 500, and an end at 1000 goes back to 0.
  m_nNextWritePos = nSecond ? nSecond : nOffset + nFirst;
  if (m_nNextWritePos >= m_nBufferSize) m_nNextWritePos = 0;
  m_pBuffer->Unlock(pFirst, nFirst, pSecond, nSecond);
  return 1;
}

// ---------------------------------------------------------------- archive items

CDirectSoundMgrStreamForRez::CDirectSoundMgrStreamForRez()
    : m_pRezItm(nullptr),
      m_bLoop(false),
      m_nReadPos(0),
      m_nDataStart(0),
      m_nDataSize(0),
      m_nDataEnd(0) {}

CDirectSoundMgrStreamForRez::~CDirectSoundMgrStreamForRez() {
  // Ended here, while Finish is still this class's.
  if (m_bInitialized) Term(true);
}

// Example: for a 1000-byte item, start 1200 becomes 1000 with size 0, and start 40 with size 2000
// keeps 960 bytes, ending at 1000. A null item yields an empty range.
void CDirectSoundMgrStreamForRez::TakeItem(CRezItm* pItem, DWORD nDataStart, DWORD nDataSize) {
  m_pRezItm = pItem;
  // The data never reaches past the item.
  const DWORD nItemSize = pItem ? pItem->GetSize() : 0;
  if (nDataStart > nItemSize) nDataStart = nItemSize;
  // Cannot wrap, because nDataStart is already at most nItemSize here.
  if (nDataSize > nItemSize - nDataStart) nDataSize = nItemSize - nDataStart;
  m_nDataStart = nDataStart;
  m_nDataSize = nDataSize;
  m_nDataEnd = nDataStart + nDataSize;
  // The read position is left at 0; Start or SetNewRezItm then moves it to the data start.
  m_nReadPos = 0;
}

BOOL CDirectSoundMgrStreamForRez::Init(CRezItm* pItem, DWORD nDataStart, DWORD nDataSize,
                                       CDirectSoundMgr* pMgr, const WAVEFORMATEX* pFormat,
                                       DWORD nBufferSize, DWORD nMinRefill,
                                       CDirectSoundBuffer* pBuffer, bool bLoop) {
  if (!pItem) return 0;
  TakeItem(pItem, nDataStart, nDataSize);
  m_bLoop = bLoop;
  // DSSTREAM_NOW stamps the initial fill with the clock.
  return CDirectSoundMgrStream::Init(pMgr, pFormat, nBufferSize, nMinRefill, pBuffer, DSSTREAM_NOW);
}

// Rewinds the read to the data start; Init and the rewind in UpdateStreams call this before
// LoadInitialData.
BOOL CDirectSoundMgrStreamForRez::Start() {
  m_nReadPos = m_nDataStart;
  m_nDataEnd = m_nDataStart + m_nDataSize;
  return 1;
}

// Always succeeds; a count below its length makes FillBufferWithData pad the rest with silence.
BOOL CDirectSoundMgrStreamForRez::ReadData(BYTE* pFirst, DWORD nFirst, DWORD* pnFirstRead,
                                           BYTE* pSecond, DWORD nSecond, DWORD* pnSecondRead) {
  ReadChunk(pFirst, nFirst, pnFirstRead);
  ReadChunk(pSecond, nSecond, pnSecondRead);
  return 1;
}

// The read position is passed as an explicit offset, and the count returned is whatever the item
// reports.
DWORD CDirectSoundMgrStreamForRez::ReadRez(BYTE* pTarget, DWORD nLength) {
  if (!m_pRezItm || !pTarget || m_nReadPos >= m_nDataEnd) return 0;
  if (nLength > m_nDataEnd - m_nReadPos) nLength = m_nDataEnd - m_nReadPos;
  if (nLength == 0) return 0;
  return m_pRezItm->Read(pTarget, nLength, m_nReadPos);
}

// Example: data 100..199, read position 180, 50 wanted while looping. 20 bytes are read (position
// 200), then the read wraps to 100 and reads 30 (position 130), for 50 in all; without looping it
// is 20. Empty data stops on nMore 0, and a null target or zero length leaves *pnCount as it was.
void CDirectSoundMgrStreamForRez::ReadChunk(BYTE* pTarget, DWORD nLength, DWORD* pnCount) {
  if (!pTarget || nLength == 0) return;
  DWORD nRead = ReadRez(pTarget, nLength);
  m_nReadPos += nRead;
  while (nRead < nLength && m_bLoop) {
    m_nReadPos = m_nDataStart;
    const DWORD nMore = ReadRez(pTarget + nRead, nLength - nRead);
    if (nMore == 0) break;
    m_nReadPos += nMore;
    nRead += nMore;
  }
  if (pnCount) *pnCount = nRead;
}

// Returns 1 for any non-null item; the result of the refill is not passed on.
BOOL CDirectSoundMgrStreamForRez::SetNewRezItm(CRezItm* pItem, DWORD nDataStart, DWORD nDataSize) {
  if (!pItem) return 0;
  TakeItem(pItem, nDataStart, nDataSize);
  // The device is rewound and the buffer filled from offset 0 out of the new item, whether or not
  // the stream is playing.
  m_nReadPos = m_nDataStart;
  LoadInitialData(DSSTREAM_NOW);
  return 1;
}
