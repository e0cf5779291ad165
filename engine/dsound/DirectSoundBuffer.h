// The sound manager's buffers: one device buffer with its settings
// (CDirectSoundBufferBase), a voice (CDirectSoundBufferInst), and a loaded
// sound (CDirectSoundBuffer) that is the first voice of its own list of
// voices and plays further voices through duplicates of its device buffer.
//
// Units: volume in percent 0..100, pan in percent -100..100, frequency
// change in percent; the ...DB forms take the device's hundredths of a
// decibel. Operations return 1 on success and 0 on failure.
#pragma once

#include <cstdio>

#include "engine/shared/BaseList.h"
#include "platform/dsound/MacDirectSound.h"

class CDirectSoundMgr;
class CDirectSoundBufferBase;
class CDirectSoundBufferInst;
class CDirectSoundBuffer;

// Called when a buffer's data must be restored: (buffer, user pointer).
typedef BOOL (*DSBRESTOREFUNC)(CDirectSoundBufferBase* pBuffer, void* pUser);

class CDirectSoundBufferBase : public CBaseListItem {
 public:
  CDirectSoundBufferBase(CDirectSoundMgr* pMgr, LPDIRECTSOUNDBUFFER pDsb);
  virtual ~CDirectSoundBufferBase();

  LPDIRECTSOUNDBUFFER GetDSB() const { return m_pDsb; }
  CDirectSoundMgr* GetMgr() const { return m_pMgr; }

  BOOL Stop();
  BOOL IsPlaying();
  BOOL IsBufferLost();
  BOOL IsBufferInHardware();
  void SetLooping(bool bLoop);
  bool GetLooping() const { return (m_dwFlags & 1) != 0; }

  BOOL SetVolume(int nPercent);
  BOOL SetVolumeDB(LONG nDB);
  LONG GetVolumeDB();
  int GetVolume();
  BOOL SetPan(int nPercent);
  BOOL SetPanDB(LONG nDB);
  LONG GetPanDB();
  int GetPan();
  BOOL SetFrequency(DWORD nHz);
  BOOL AdjustFrequency(int nPercent);
  DWORD GetFrequency() const { return m_dwFrequency; }
  DWORD GetOrigFrequency() const { return m_dwOrigFrequency; }

  BOOL GetCurrentPosition(LPDWORD pnPlay, LPDWORD pnWrite);
  BOOL SetCurrentPosition(DWORD nPosition);
  BOOL Unlock(LPVOID pFirst, DWORD nFirst, LPVOID pSecond, DWORD nSecond);
  BOOL GetFormat(LPWAVEFORMATEX pFormat, DWORD nSize, LPDWORD pnWritten);
  BOOL Restore();
  BOOL OnRestore();

  // Volume fades and pan slides run by the manager's UpdateEffects.
  BOOL FadeVolume(int nTarget, DWORD dwTime, bool bStopWhenDone);
  BOOL SlidePan(int nFrom, int nTo, DWORD dwTime, bool bStopWhenDone);

  void SetDuration();
  DWORD GetDuration() const { return m_dwDuration; }
  DWORD GetBufferSize() const { return m_dwBufferSize; }
  void SetBufferSize(DWORD n) { m_dwBufferSize = n; }
  DSBRESTOREFUNC GetRestoreFunc() const { return m_pRestoreFunc; }
  void SetRestoreFunc(DSBRESTOREFUNC p) { m_pRestoreFunc = p; }
  void* GetUserPtr() const { return m_pUser; }
  void SetUserPtr(void* p) { m_pUser = p; }
  DWORD GetAvgBytesPerSec() const { return m_dwAvgBytesPerSec; }
  void SetAvgBytesPerSec(DWORD n) { m_dwAvgBytesPerSec = n; }
  DWORD GetOrigAvgBytesPerSec() const { return m_dwOrigAvgBytesPerSec; }
  void SetOrigAvgBytesPerSec(DWORD n) { m_dwOrigAvgBytesPerSec = n; }
  DWORD GetCaps() const { return m_dwCaps; }
  LONG GetDefaultVolumeDB() const { return m_nDefaultVolume; }
  LONG GetDefaultPanDB() const { return m_nDefaultPan; }

 protected:
  friend class CDirectSoundMgr;

  LPDIRECTSOUNDBUFFER m_pDsb;
  CDirectSoundMgr* m_pMgr;
  DWORD m_dwFlags;  // bit 0: looping
  DWORD m_dwOrigFrequency;
  LONG m_nDefaultPan;
  LONG m_nDefaultVolume;
  DWORD m_dwFrequency;
  DWORD m_dwDuration;  // ms
  DWORD m_dwBufferSize;
  DSBRESTOREFUNC m_pRestoreFunc;
  void* m_pUser;
  DWORD m_dwOrigAvgBytesPerSec;
  DWORD m_dwAvgBytesPerSec;
  DWORD m_dwCaps;
};

// A sound's list of voices, linked through each voice's instance link.
class CInstBufList : public CBaseList {
 public:
  CDirectSoundBufferInst* GetFirstInst() const;
  static CDirectSoundBufferInst* NextInst(CDirectSoundBufferInst* pInst);
};

class CDirectSoundBufferInst : public CDirectSoundBufferBase {
 public:
  CDirectSoundBufferInst(CDirectSoundMgr* pMgr, LPDIRECTSOUNDBUFFER pDsb,
                         CDirectSoundBuffer* pParent);
  ~CDirectSoundBufferInst() override;

  BOOL Play();
  BOOL Play(int nVolume, int nPan, int nFrequencyChange, bool bLoop);
  BOOL Lock(DWORD nOffset, DWORD nBytes, LPVOID* ppFirst, LPDWORD pnFirst, LPVOID* ppSecond,
            LPDWORD pnSecond, DWORD nFlags);
  void SetFree(BOOL bFree) { m_bFree = bFree; }
  BOOL GetFree();
  CDirectSoundBuffer* GetParent() const { return m_pParent; }

 protected:
  friend class CInstBufList;
  friend class CDirectSoundBuffer;

  CBaseListItem m_InstLink;  // its free pointer names this voice
  BOOL m_bFree;
  CDirectSoundBuffer* m_pParent;
};

class CDirectSoundBuffer : public CDirectSoundBufferInst {
 public:
  CDirectSoundBuffer(CDirectSoundMgr* pMgr, LPDIRECTSOUNDBUFFER pDsb);
  ~CDirectSoundBuffer() override;

  // Plays on the oldest idle voice, making a new duplicate when all play.
  BOOL PlayInst(int nVolume, int nPan, int nFrequencyChange, bool bLoop);
  BOOL PlayInst();
  CDirectSoundBufferInst* GetFreeInst();
  CDirectSoundBufferInst* CreateInst(BOOL bFree);
  BOOL StopAllInst();
  void DestroyInst(CDirectSoundBufferInst* pInst);

  // Fills the buffer from the start: bytes as they are, or with bConvert
  // signed 16-bit source samples to unsigned 8-bit (source twice as long).
  BOOL CopyData(const BYTE* pSource, DWORD nBytes, bool bConvert);
  static void CopyData16To8(BYTE* pTarget, const BYTE* pSource, DWORD nOut);
  // Reads nBytes from the file into the buffer; nOffset 0xFFFFFFFF reads
  // from where the file stands.
  BOOL ReadData(FILE* pFile, DWORD nBytes, DWORD nOffset);

  CInstBufList& GetInstList() { return m_InstList; }
  CDirectSoundBuffer* Next() const { return static_cast<CDirectSoundBuffer*>(m_pNext); }
  int GetInstCount() const;

 protected:
  friend class CDirectSoundMgr;
  CInstBufList m_InstList;
};
