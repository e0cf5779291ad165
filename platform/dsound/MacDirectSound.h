// The DirectSound-style device and its buffers, played by the host mixer
// (platform/host/HostAudio.h). Each buffer owns one mixer voice that plays
// its whole sample block from memory; duplicates share the block.
//
// The play position is the mixer's (the write position is the same);
// frequency changes are ignored and buffers are never lost; buffer caps
// carry no frequency control, so the sound manager above never asks for
// rate changes.
#pragma once

#include "platform/dsound/DSoundTypes.h"
#include "platform/host/HostAudio.h"

class macDirectSoundBuffer {
 public:
  // Operations return DS_OK or a negative DSERR_ code.
  HRESULT GetCaps(LPDSBCAPS pCaps);
  HRESULT GetFormat(LPWAVEFORMATEX pFormat, DWORD nSize, LPDWORD pnWritten);
  HRESULT GetVolume(LPLONG pnVolume);
  HRESULT GetPan(LPLONG pnPan);
  HRESULT GetFrequency(LPDWORD pnFrequency);
  HRESULT GetStatus(LPDWORD pnStatus);
  HRESULT GetCurrentPosition(LPDWORD pnPlay, LPDWORD pnWrite);
  HRESULT SetCurrentPosition(DWORD nPosition);
  HRESULT Lock(DWORD nOffset, DWORD nBytes, LPVOID* ppFirst, LPDWORD pnFirst, LPVOID* ppSecond,
               LPDWORD pnSecond, DWORD nFlags);
  HRESULT Unlock(LPVOID pFirst, DWORD nFirst, LPVOID pSecond, DWORD nSecond);
  HRESULT Play(DWORD nReserved, DWORD nPriority, DWORD nFlags);
  HRESULT Stop();
  HRESULT SetVolume(LONG nVolume);
  HRESULT SetPan(LONG nPan);
  HRESULT SetFrequency(DWORD nFrequency);
  HRESULT SetFormat(LPCWAVEFORMATEX pFormat);
  HRESULT Restore();
  // Stops and frees the buffer; the object is gone afterwards.
  HRESULT Release();

  // What the mixer is told (for tests and the sound manager's diagnostics).
  int GetLevel() const { return m_nLevel; }
  int GetPanLevel() const { return m_nPanLevel; }
  // Left level in the low 16 bits, right level in the high 16 bits.
  DWORD GetLevelWord() const;
  DWORD GetFrameCount() const { return m_Header.nFrameCount; }
  bool IsSharedData() const { return m_bSharedData; }
  int GetVoice() const { return m_nVoice; }
  // The flags the buffer was created with, and the last format handed to
  // SetFormat (null when none); the device plays as it is whatever they say.
  DWORD GetCreateFlags() const { return m_dwCreateFlags; }
  const WAVEFORMATEX* GetRequestedFormat() const { return m_bRequestedFormat ? &m_RequestedFormat : nullptr; }

 private:
  friend class MACDIRECTSOUND;
  macDirectSoundBuffer();
  ~macDirectSoundBuffer();
  macDirectSoundBuffer(const macDirectSoundBuffer&) = delete;
  macDirectSoundBuffer& operator=(const macDirectSoundBuffer&) = delete;

  // Describes the sample block to the mixer.
  struct SoundHeader {
    HostAudioBlock block;
    WORD nChannels = 0;
    DWORD nHeaderRate = 0;   // 16.16 fixed point, 0 for rates outside the table
    DWORD nSamplesPerSec = 0;
    DWORD nLoopStart = 0;
    DWORD nLoopEnd = 0;
    DWORD nFrameCount = 0;
    WORD nSampleSize = 0;    // bits per sample
  };

  bool OpenVoice();
  void SendLevels();

  WAVEFORMATEX m_Format;
  SoundHeader m_Header;
  int m_nVoice;            // mixer voice, 0 when none is open
  DWORD m_nBufferBytes;
  LONG m_nVolume;          // hundredths of a decibel
  int m_nLevel;            // 0..256
  int m_nPanLevel;         // 0..256, 128 = centre
  bool m_bLooping;
  bool m_bSharedData;
  DWORD m_dwCreateFlags;
  WAVEFORMATEX m_RequestedFormat;
  bool m_bRequestedFormat;
};

class MACDIRECTSOUND {
 public:
  // Holds the host audio device open for its lifetime.
  MACDIRECTSOUND();
  ~MACDIRECTSOUND();
  MACDIRECTSOUND(const MACDIRECTSOUND&) = delete;
  MACDIRECTSOUND& operator=(const MACDIRECTSOUND&) = delete;

  HRESULT CreateSoundBuffer(LPCDSBUFFERDESC pDesc, LPDIRECTSOUNDBUFFER* ppBuffer, LPVOID pUnused);
  HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER pSource, LPDIRECTSOUNDBUFFER* ppDuplicate);
  HRESULT GetCaps(LPDSCAPS pCaps);
  HRESULT SetCooperativeLevel(HWND hWnd, DWORD nLevel);
  HRESULT Compact();
  HRESULT Initialize(LPVOID pDevice);
  HRESULT GetSpeakerConfig(LPDWORD pnConfig);
  HRESULT SetSpeakerConfig(DWORD nConfig);
  // Ends the device object.
  HRESULT Release();

  // 16.16 rate of the sample-rate table, 0 for a rate outside it.
  static DWORD HeaderRateFor(DWORD nSamplesPerSec);
};
