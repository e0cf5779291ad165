// Stream buffers over WAVE items of the resource archive, and the sound
// manager that keeps them: it makes them from archive items, refills them
// once a frame (UpdateStreams), and rewinds or destroys those that stopped.
// Stream buffers are kept in their own list, never in the list of sounds.
#pragma once

#include "engine/dsound/DirectSoundMgrStream.h"

class CDirectSoundMgrStreamRez;

// A sound buffer carrying its own stream. The device buffer always plays in
// a loop; the stream's loop flag says whether the data repeats.
class CDirectSoundBufferStreamRez : public CDirectSoundBuffer {
 public:
  CDirectSoundBufferStreamRez(CDirectSoundMgr* pMgr, LPDIRECTSOUNDBUFFER pDsb,
                              bool bRewindWhenStopped, bool bDeleteWhenStopped);
  // Ends the stream before the buffer goes.
  ~CDirectSoundBufferStreamRez() override;

  BOOL Play();
  // Volume, pan, frequency change and loop, then Play; 1 only when all
  // four succeeded.
  BOOL Play(int nVolume, int nPan, int nFrequencyChange, bool bLoop);
  void SetLooping(bool bLoop);
  // Length of the whole data in ms.
  DWORD GetDuration() const;
  // Streams another WAVE item from its start.
  BOOL SetNewRezItm(CRezItm* pItem);

  CDirectSoundBufferStreamRez* Next() const {
    return static_cast<CDirectSoundBufferStreamRez*>(m_pNext);
  }
  CDirectSoundMgrStreamForRez& GetStream() { return m_Stream; }
  bool GetRewindWhenStopped() const { return m_bRewindWhenStopped; }
  bool GetDeleteWhenStopped() const { return m_bDeleteWhenStopped; }
  bool GetWasPlaying() const { return m_bWasPlaying; }

 private:
  friend class CDirectSoundMgrStreamRez;
  void SetupFromFormat(const WAVEFORMATEX& format, DWORD nBytes);

  CDirectSoundMgrStreamForRez m_Stream;
  bool m_bRewindWhenStopped;
  bool m_bDeleteWhenStopped;
  bool m_bWasPlaying;
};

class CDirectSoundMgrStreamRez : public CDirectSoundMgr {
 public:
  class CStreamList : public CBaseList {
   public:
    CDirectSoundBufferStreamRez* GetFirstStream() const {
      return static_cast<CDirectSoundBufferStreamRez*>(m_pFirst);
    }
  };

  CDirectSoundMgrStreamRez();
  ~CDirectSoundMgrStreamRez() override;

  BOOL Init(HWND hWnd, DWORD dwCoopLevel, DWORD dwPrimaryFlags);
  // Destroys every stream buffer, then the sounds.
  BOOL Term();
  BOOL StopAll();

  using CDirectSoundMgr::DestroyBuffer;
  BOOL DestroyBuffer(CDirectSoundBufferStreamRez* pStream);
  CDirectSoundBufferStreamRez* CreateBufferStreamRez(const WAVEFORMATEX* pFormat, DWORD nBytes,
                                                     DWORD dwFlags, bool bRewind, bool bDelete);

  // Refills every stream; rewinds or destroys the ones that stopped since
  // the last call. Time DSSTREAM_NOW reads the clock.
  BOOL UpdateStreams(DWORD dwTime);

  // The format and the data chunk of a WAVE item, read through the item
  // and bounded by it.
  static BOOL GetWaveInformationFromRez(CRezItm* pItem, WAVEFORMATEX* pFormat, DWORD* pnDataStart,
                                        DWORD* pnDataSize);
  // A stream buffer of nBufferBytes (rounded down to whole frames) over the
  // item, filled and ready to play; null for a bad item.
  CDirectSoundBufferStreamRez* CreateStreamingBufferFromRez(CRezItm* pItem, DWORD nBufferBytes,
                                                            DWORD nMinRefill, DWORD dwFlags,
                                                            bool bRewind, bool bDelete);
  // The same, destroyed once it has played; null when it cannot play.
  CDirectSoundBufferStreamRez* CreatePlayDeleteStreamingBufferFromRez(CRezItm* pItem,
                                                                      DWORD nBufferBytes,
                                                                      DWORD nMinRefill,
                                                                      DWORD dwFlags);

  CStreamList& GetStreamList() { return m_StreamList; }
  int GetStreamCount() const;

 private:
  CStreamList m_StreamList;  // newest first
};
