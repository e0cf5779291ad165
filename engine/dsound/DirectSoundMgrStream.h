// Sound streams: a sound buffer of fixed size that the device plays in a
// loop, refilled behind the play position with the next bytes of a data
// source, so that long sounds play without being decoded whole.
//
// CDirectSoundMgrStream is the general stream over an abstract source;
// CDirectSoundMgrStreamForRez reads PCM straight out of a WAVE item of the
// resource archive. When the source runs dry the buffer is padded with
// silence, and once a whole buffer of silence has been written the stream
// stops. Refills happen at most every 100 ms, and only when at least the
// minimum refill is free.
//
// The play position comes from the device; a device that does not report
// one is followed by the clock from the moment the stream started.
#pragma once

#include "engine/dsound/DirectSoundMgr.h"

class CRezItm;

#define DSSTREAM_NOW 0xFFFFFFFF
#define DSSTREAM_REFILL_INTERVAL 100

class CDirectSoundMgrStream {
 public:
  CDirectSoundMgrStream();
  // Ends the stream (destroying its buffer) when it is initialised.
  virtual ~CDirectSoundMgrStream();
  CDirectSoundMgrStream(const CDirectSoundMgrStream&) = delete;
  CDirectSoundMgrStream& operator=(const CDirectSoundMgrStream&) = delete;

  // Takes the given buffer, or makes one of nBufferSize bytes through the
  // manager, then starts the source and fills the whole buffer. On failure
  // a buffer made here is destroyed; a given one is left to the caller.
  BOOL Init(CDirectSoundMgr* pMgr, const WAVEFORMATEX* pFormat, DWORD nBufferSize,
            DWORD nMinRefill, CDirectSoundBuffer* pBuffer, DWORD dwTime);
  BOOL Play();
  BOOL Stop();
  // Refills the part played since the last refill; time DSSTREAM_NOW reads
  // the clock.
  BOOL Update(DWORD dwTime);
  // Rewinds the buffer and fills it whole from where the source stands.
  BOOL LoadInitialData(DWORD dwTime);
  BOOL FillBufferWithData(DWORD nOffset, DWORD nCount);
  BOOL IsPlaying();
  // Stops, finishes the source, destroys the buffer through the manager
  // when bDestroy is set, and forgets it.
  void Term(bool bDestroy);

  // The source: fills up to the two lengths and tells how much it placed
  // in each part (a part may be null with length 0).
  virtual BOOL ReadData(BYTE* pFirst, DWORD nFirst, DWORD* pnFirstRead, BYTE* pSecond,
                        DWORD nSecond, DWORD* pnSecondRead) = 0;
  virtual BOOL Start() { return 1; }
  virtual void Finish() {}
  // Where the device plays now, as a byte offset in the buffer.
  virtual BOOL GetPlayPosition(DWORD dwTime, DWORD* pnPlay);
  // The position the clock gives: the bytes played since the device began
  // at offset 0, in whole frames, round the buffer.
  BOOL EstimatePlayPosition(DWORD dwTime, DWORD* pnPlay) const;

  BOOL IsInitialized() const { return m_bInitialized; }
  CDirectSoundBuffer* GetBuffer() const { return m_pBuffer; }
  CDirectSoundMgr* GetMgr() const { return m_pMgr; }
  DWORD GetNextWritePos() const { return m_nNextWritePos; }
  DWORD GetBufferSize() const { return m_nBufferSize; }
  DWORD GetMinRefill() const { return m_nMinRefill; }
  DWORD GetSilenceWritten() const { return m_nSilenceWritten; }
  BYTE GetSilenceValue() const { return m_nSilence; }
  DWORD GetLastRefillTime() const { return m_dwLastRefill; }

 protected:
  CDirectSoundMgr* m_pMgr;
  CDirectSoundBuffer* m_pBuffer;
  DWORD m_nNextWritePos;
  DWORD m_nBufferSize;
  DWORD m_nMinRefill;
  bool m_bInitialized;
  bool m_bPlaying;
  DWORD m_nSilenceWritten;  // since the last initial fill
  BYTE m_nSilence;          // 128 for 8-bit formats, else 0
  DWORD m_dwLastRefill;
  // Kept to tell a full buffer from an empty one and to follow a device
  // that reports no position.
  DWORD m_nAvgBytesPerSec;
  DWORD m_nBlockAlign;
  DWORD m_dwWriteTime;  // the last write into the buffer, or the start of play
  DWORD m_dwPlayStart;  // when the device last began at offset 0
};

// A stream reading the PCM of a WAVE item, optionally looping.
class CDirectSoundMgrStreamForRez : public CDirectSoundMgrStream {
 public:
  CDirectSoundMgrStreamForRez();
  ~CDirectSoundMgrStreamForRez() override;

  BOOL Init(CRezItm* pItem, DWORD nDataStart, DWORD nDataSize, CDirectSoundMgr* pMgr,
            const WAVEFORMATEX* pFormat, DWORD nBufferSize, DWORD nMinRefill,
            CDirectSoundBuffer* pBuffer, bool bLoop);
  BOOL Start() override;
  void Finish() override {}
  BOOL ReadData(BYTE* pFirst, DWORD nFirst, DWORD* pnFirstRead, BYTE* pSecond, DWORD nSecond,
                DWORD* pnSecondRead) override;
  // Fills the chunk from the read position, going back to the data start
  // while looping.
  void ReadChunk(BYTE* pTarget, DWORD nLength, DWORD* pnCount);
  // At most the rest of the data, at the read position; the count read.
  DWORD ReadRez(BYTE* pTarget, DWORD nLength);
  // Plays another item (its format is taken to match) from its start.
  BOOL SetNewRezItm(CRezItm* pItem, DWORD nDataStart, DWORD nDataSize);
  void SetLoop(bool bLoop) { m_bLoop = bLoop; }
  bool GetLoop() const { return m_bLoop; }
  DWORD GetDataSize() const { return m_nDataSize; }
  DWORD GetReadPos() const { return m_nReadPos; }
  CRezItm* GetRezItm() const { return m_pRezItm; }

 private:
  void TakeItem(CRezItm* pItem, DWORD nDataStart, DWORD nDataSize);

  CRezItm* m_pRezItm;  // not owned
  bool m_bLoop;
  DWORD m_nReadPos;
  DWORD m_nDataStart;
  DWORD m_nDataSize;
  DWORD m_nDataEnd;
};
