// The engine's sound device manager: opens the DirectSound-style device,
// turns WAVE data into sounds, keeps every sound it made, plays a sound on
// several voices by duplication, converts the program's units into the
// device's, and runs volume fades and pan slides once a frame.
//
// Operations return 1 (or a pointer) on success and 0 (or null) on failure;
// those that touch the device fail while the manager is not initialised.
#pragma once

#include "engine/dsound/DirectSoundBuffer.h"

typedef BOOL (*DSRESTOREALLFUNC)();

class CDirectSoundMgr {
 public:
  enum enEffects { EFFECT_VOLUME = 1, EFFECT_PAN = 2, EFFECT_ALL = 0xFFFF };

  // A running change of one buffer's volume or pan.
  class CBaseEffect : public CBaseListItem {
   public:
    CBaseEffect(enEffects nType, CDirectSoundBufferBase* pBuffer, bool bStopWhenDone)
        : m_nType(nType), m_pBuffer(pBuffer), m_bStopWhenDone(bStopWhenDone) {}
    virtual ~CBaseEffect() {}
    // False once the effect is done (the manager then deletes it).
    virtual BOOL Update(DWORD) { return FALSE; }
    virtual BOOL End() { return TRUE; }

    enEffects m_nType;
    CDirectSoundBufferBase* m_pBuffer;
    bool m_bStopWhenDone;
  };

  // Shared by fades and slides: a value moving from start to target.
  class CRampEffect : public CBaseEffect {
   public:
    CRampEffect(enEffects nType, CDirectSoundBufferBase* pBuffer, bool bStopWhenDone, int nTarget,
                int nStart, DWORD dwDuration, DWORD dwStartTime)
        : CBaseEffect(nType, pBuffer, bStopWhenDone),
          m_nTarget(nTarget),
          m_nStart(nStart),
          m_dwDuration(dwDuration),
          m_dwStartTime(dwStartTime) {}
    BOOL Update(DWORD dwNow) override;
    BOOL End() override;

    int m_nTarget;
    int m_nStart;
    DWORD m_dwDuration;
    DWORD m_dwStartTime;

   protected:
    virtual BOOL Apply(int nValue) = 0;
  };

  class CVolumeEffect : public CRampEffect {
   public:
    CVolumeEffect(CDirectSoundBufferBase* pBuffer, bool bStop, int nTarget, int nStart,
                  DWORD dwDuration, DWORD dwStartTime)
        : CRampEffect(EFFECT_VOLUME, pBuffer, bStop, nTarget, nStart, dwDuration, dwStartTime) {}

   protected:
    BOOL Apply(int nValue) override { return m_pBuffer->SetVolume(nValue); }
  };

  class CPanEffect : public CRampEffect {
   public:
    CPanEffect(CDirectSoundBufferBase* pBuffer, bool bStop, int nTarget, int nStart,
               DWORD dwDuration, DWORD dwStartTime)
        : CRampEffect(EFFECT_PAN, pBuffer, bStop, nTarget, nStart, dwDuration, dwStartTime) {}

   protected:
    BOOL Apply(int nValue) override { return m_pBuffer->SetPan(nValue); }
  };

  class CEffectList : public CBaseList {
   public:
    CBaseEffect* GetFirstEffect() const { return static_cast<CBaseEffect*>(m_pFirst); }
    static CBaseEffect* NextEffect(CBaseEffect* p) { return static_cast<CBaseEffect*>(p->m_pNext); }
    // Unlinks and deletes, without ending them, the buffer's effects of that
    // kind (EFFECT_ALL: any kind).
    void RemoveAllContainingBuf(CDirectSoundBufferBase* pBuffer, int nKind);
    int GetCount() const;
  };

  class CBufList : public CBaseList {
   public:
    CDirectSoundBuffer* GetFirstBuf() const { return static_cast<CDirectSoundBuffer*>(m_pFirst); }
  };

  CDirectSoundMgr();
  virtual ~CDirectSoundMgr();

  BOOL Init(HWND hWnd, DWORD dwCoopLevel, DWORD dwPrimaryFlags);
  BOOL Term();
  BOOL IsInitialized() const { return m_bInitialized; }
  BOOL IsValid() const { return m_bInitialized; }
  BOOL SetCooperativeLevel(HWND hWnd, DWORD dwLevel);
  BOOL Compact();

  // Sounds. The format record given is never changed.
  CDirectSoundBuffer* CreateBuffer(const WAVEFORMATEX* pFormat, DWORD nBytes, DWORD dwFlags);
  CDirectSoundBuffer* CreateBufferFromWaveData(const BYTE* pBytes, DWORD nLength, DWORD dwFlags,
                                               DWORD dwOptions);
  CDirectSoundBuffer* CreateBufferFromSplitWaveData(const WAVEFORMATEX* pFormat, const BYTE* pData,
                                                    DWORD nBytes, DWORD dwFlags, DWORD dwOptions);
  CDirectSoundBuffer* CreateBufferFromWaveFile(LPCSTR pPath, DWORD dwFlags, DWORD dwOptions);
  CDirectSoundBuffer* CreateBufferFromWinRes(LPCSTR pName, DWORD dwFlags, DWORD dwOptions);
  BOOL RestoreBufferFromWinRes(CDirectSoundBuffer* pSound, LPCSTR pName, DWORD dwOptions);
  BOOL RestoreBuffer(CDirectSoundBuffer* pSound, const WAVEFORMATEX* pFormat, DWORD nBytes);
  BOOL RestoreBufferFromWaveData(CDirectSoundBuffer* pSound, const BYTE* pBytes, DWORD nLength,
                                 DWORD dwOptions);
  BOOL RestoreBufferFromWaveFile(CDirectSoundBuffer* pSound, LPCSTR pPath, DWORD dwOptions);
  BOOL DestroyBuffer(CDirectSoundBuffer* pSound);
  BOOL StopAll();
  CBufList& GetBufList() { return m_BufList; }

  // Finds the "fmt " and "data" chunks of a RIFF WAVE file held in memory.
  // Every chunk is bounded by nLength; the format points into the bytes.
  static BOOL GetWaveData(const BYTE* pBytes, DWORD nLength, const WAVEFORMATEX** ppFormat,
                          const BYTE** ppData, DWORD* pnSize);
  // There is no format converter: non-PCM data is refused.
  BOOL ConvertWaveData(const WAVEFORMATEX* pFormat, const BYTE* pData, DWORD nBytes);

  // The primary buffer (not at the normal cooperative level).
  BOOL SetupPrimaryDsb();
  BOOL SetPrimaryBufferFormat(const WAVEFORMATEX* pFormat);
  BOOL SetPrimaryBufferVolumeDB(LONG nDB);
  BOOL SetPrimaryBufferVolume(int nPercent);
  LONG GetPrimaryBufferVolumeDB();
  int GetPrimaryBufferVolume();
  BOOL LoopPrimaryBuffer();
  LPDIRECTSOUNDBUFFER GetPrimaryBuffer() const { return m_pPrimary; }

  // Effects: time in ms, 0xFFFFFFFF meaning now.
  BOOL UpdateEffects(DWORD dwTime);
  BOOL EndEffects();
  CEffectList& GetEffectList() { return m_EffectList; }

  DWORD GetLatency() const { return 0; }
  LPCSTR GetSoundDeviceName() const { return ""; }
  static BOOL DSEnumProc(void* pDeviceId, LPCSTR pDescription, LPCSTR pModule, void* pMgr);
  void SetDisableControlFrequency(bool bDisable) { m_bDisableControlFrequency = bDisable; }
  bool GetDisableControlFrequency() const { return m_bDisableControlFrequency; }
  void SetRestoreAllFunc(DSRESTOREALLFUNC p) { m_pRestoreAll = p; }
  BOOL OnRestoreAll();
  LPDIRECTSOUND GetDirectSound() const { return m_pDS; }
  LPCSTR GetDeviceName() const { return m_pDeviceName; }

  // Units.
  static LONG VolumePercentToDBTable[101];
  static void InitVolumePercentToDB();
  static LONG VolumePercentToDB(int nPercent);
  static int VolumeDBToPercent(LONG nDB);

  // Error reporting: every failing device call is handed to ReportError.
  static int s_bTraceErrors;
  static int s_bMessageErrors;
  static int s_bBeepErrors;
  static int s_bAssertErrors;
  static void SetErrorReporting(int bTrace, int bMessage, int bBeep, int bAssert);
  static void ReportError(LPCSTR pFile, int nLine, HRESULT nCode);
  // The name and message of a code.
  static void LookupError(HRESULT nCode, LPCSTR* ppName, LPCSTR* ppMessage);
  // The text of the last report that built one, and the number of beeps (for tests).
  static const char* GetLastReportText();
  static int GetBeepCount();

 protected:
  // Makes the device buffer for a PCM format (copied into format with no
  // extra bytes); null when the format or size is refused or the device
  // fails.
  LPDIRECTSOUNDBUFFER CreateDeviceBuffer(const WAVEFORMATEX* pFormat, DWORD nBytes, DWORD dwFlags,
                                         WAVEFORMATEX& format);

  CBufList m_BufList;
  CEffectList m_EffectList;
  LPDIRECTSOUND m_pDS;
  BOOL m_bInitialized;
  DWORD m_dwLastEffectTime;
  DSRESTOREALLFUNC m_pRestoreAll;
  LPDIRECTSOUNDBUFFER m_pPrimary;
  DWORD m_dwCoopLevel;
  DWORD m_dwPrimaryFlags;
  char* m_pDeviceName;
  bool m_bDisableControlFrequency;
};

// Reports a failing device call with the caller's file and line.
#define DSMGR_REPORT(code) CDirectSoundMgr::ReportError(__FILE__, __LINE__, (code))
