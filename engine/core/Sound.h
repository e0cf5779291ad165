// CSound: one loaded sound of the sound manager: a sound buffer of the
// sound device with its voices, a no-replay time and type flags.
//
// Play starts a new voice (one sound can be heard several times at once);
// the ...Buf operations play, fade and stop the sound's own main buffer as
// one channel (music, ambience and looping sounds use that). Volumes are
// percent 0..100, pans percent -100 (left) .. 100 (right), frequency
// changes percent (0 unchanged).
#pragma once

#include "engine/core/TrovObj.h"
#include "platform/dsound/DSoundTypes.h"

class CDirectSoundBuffer;
class CDirectSoundMgrStreamRez;
class CRezItm;
class CSoundDecoderBase;

// Every buffer a sound makes from wave data or decoded PCM: static,
// software mixing, volume, pan and frequency control, current position.
enum : DWORD { SOUND_BUFFER_FLAGS = 0x100EA };

// Type flags: the one class the game uses.
enum : DWORD { SOUND_TYPE_MUSIC = 2 };

class CSound : public CTrovObj {
 public:
  CSound(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CSound() override;

  using CTrovObj::Init;
  // From RIFF WAVE bytes; 0 without a sound device.
  BOOL Init(const BYTE* pWavData, DWORD nLength);
  // From a WAVE file.
  BOOL Init(const char* pPath);
  // An empty buffer of that format and size, with the caller's flags.
  BOOL Init(const WAVEFORMATEX* pFormat, DWORD nSize, DWORD dwFlags);
  // From an archive item holding WAVE data.
  BOOL Init(CRezItm* pItem);
  // From an archive item through a decoder.
  BOOL Init(CRezItm* pItem, CSoundDecoderBase* pDecoder);
  // Bytes through a decoder; without one the bytes are WAVE data.
  BOOL Init(const BYTE* pData, DWORD nSize, CSoundDecoderBase* pDecoder);
  // Destroys the buffer through the device (when the device is gone, its
  // buffers went with it and the sound only forgets its own).
  void Term() override;
  BOOL IsValid() override { return m_pBuffer != nullptr; }

  CDirectSoundBuffer* GetBuffer() const { return m_pBuffer; }
  DWORD GetBufferSize() const;

  // Starts a voice; refused (0) while sound is off or within the no-replay
  // time of the last start (engine clock).
  BOOL Play(int nVolume, int nPan, int nFrequency, int bLoop);
  BOOL Play() { return Play(s_nMasterVolume, 0, 0, 0); }
  // Starts a voice at the master volume, panned by x against the listener;
  // values <= 0 take the defaults (listener at the view's centre, range
  // 4 x view width, pan range view width / 3).
  BOOL PlayDirectional(int x, int nListenerX, int nRange, int nPanRange);

  // The main buffer as one channel; a playing main buffer restarts.
  BOOL PlayBuf(int nVolume, int nPan, int nFrequency, int bLoop);
  BOOL FadeBufVolume(int nVolume, DWORD dwMs, int bStopAtEnd);
  // These act also while sound is off.
  BOOL StopBuf();
  BOOL SetBufVolume(int nVolume);
  BOOL IsBufPlaying();
  // Stops every voice, the main buffer included.
  BOOL Stop();

  void SetNoReplayTime(DWORD dwMs) { m_dwNoReplay = dwMs; }
  DWORD GetNoReplayTime() const { return m_dwNoReplay; }
  DWORD GetLastStartTime() const { return m_dwLastStart; }
  void SetTypeFlags(DWORD dwFlags) { m_dwTypeFlags = dwFlags; }
  DWORD GetTypeFlags() const { return m_dwTypeFlags; }
  BOOL IsTypeFlagsSet(DWORD dwMask) const { return (m_dwTypeFlags & dwMask) != 0; }

  // Master volume (percent) and the program-wide sound switch.
  static int s_nMasterVolume;
  static int s_bSoundOn;

 protected:
  // The engine's sound device, null when it has none.
  CDirectSoundMgrStreamRez* GetDevice() const;
  // Where the listener stands when the caller gives no position.
  int GetDefaultListenerX() const;
  int GetViewWidth() const;

  CDirectSoundBuffer* m_pBuffer;
  DWORD m_dwLastStart;
  DWORD m_dwNoReplay;
  DWORD m_dwTypeFlags;
};
