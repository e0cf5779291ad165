// CSoundMgr: the engine's sounds by name over the sound device. It loads
// sounds from the resource archive (WAVE items, and items of other types
// through registered decoders), plays them by name, stops them or changes
// their volume by type flags, keeps the master volume and the sound switch,
// and sets the format of the device's primary buffer.
//
// Without a sound device (Init(1) with none) the manager runs silent: adds
// give null, plays and queries give 0.
#pragma once

#include "engine/core/Sound.h"
#include "engine/core/SoundDecoderBase.h"
#include "platform/mfc/Maps.h"

class CDirectSoundMgrStreamRez;
class CRezDir;
class CRezItm;

class CSoundMgr : public CTrovObj {
 public:
  enum { MAX_DECODERS = 10, MAX_NAME_LENGTH = 255 };

  CSoundMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CSoundMgr() override;

  using CTrovObj::Init;
  // Takes the engine's sound device; with allowNoDevice 0 a missing device
  // fails.
  virtual BOOL Init(int bAllowNoDevice);
  void Term() override;
  BOOL IsValid() override { return m_pDevice != nullptr || m_bNoDevice; }

  CDirectSoundMgrStreamRez* GetDevice() const { return m_pDevice; }
  BOOL IsNoDevice() const { return m_bNoDevice; }

  // Adding. A sound of the same name is replaced (not deleted).
  void AddSound(CSound* pSound, const char* pName);
  CSound* AddSound(const char* pName, CRezItm* pItem);
  CSound* AddSound(const char* pName, const char* pPath);
  CSound* AddSound(const char* pName, const WAVEFORMATEX* pFormat, DWORD nSize, DWORD dwFlags);
  CSound* AddSound(const char* pName, CRezItm* pItem, CSoundDecoderBase* pDecoder);
  CSound* AddSound(CRezItm* pItem);
  // A WAVE item, or an item of a decoder's type.
  CSound* AddSoundTryDecoders(const char* pName, CRezItm* pItem);
  // Every WAVE and decodable item of the folder tree, named
  // prefix + separator + name (sub-folders add their names the same way);
  // the first sound of a name stays. Returns the number added.
  int AddSounds(CRezDir* pDir, const char* pPrefix, const char* pSeparator);
  // 0 when all slots are taken.
  BOOL AddSoundFormat(CSoundDecoderBase* pDecoder);
  CSoundDecoderBase* GetSoundFormat(int nSlot) const;

  // Queries.
  CSound* GetSound(const char* pName) const;
  BOOL ExistSound(const char* pName) const { return GetSound(pName) != nullptr; }
  int GetNumSounds() const { return m_Sounds.GetCount(); }
  int GetNoReplayTime() const { return m_nNoReplayTime; }
  // The name the sound is stored under; empty when it is not stored.
  CString GetSoundName(CSound* pSound) const;
  CSound* GetFirstSound() const;
  CSound* GetNextSound(CSound* pSound) const;
  BOOL ExistPrefix(const char* pPrefix) const;
  // Bytes of the buffers of the sounds whose names begin with the prefix.
  DWORD GetSoundMemory(const char* pPrefix) const;

  // Removing (the sounds are deleted).
  BOOL RemoveSound(const char* pName);
  void RemoveSound(CSound* pSound);
  // Every sound named prefix + separator + ...; returns the count.
  int RemoveSounds(const char* pPrefix, const char* pSeparator);
  void RemoveAllSounds();

  // Type flags.
  BOOL SetTypeFlags(const char* pName, DWORD dwFlags);
  BOOL StopSoundsForType(DWORD dwMask);
  BOOL StopSoundsExceptType(DWORD dwMask);
  BOOL SetVolumeForType(DWORD dwMask, int nVolume);

  // Playing by name.
  BOOL PlaySound(const char* pName);
  BOOL PlaySound(const char* pName, int nVolume, int nPan, int nFrequency, int bLoop);
  BOOL PlayDirectionalSound(const char* pName, int x, int nListenerX, int nRange, int nPanRange);
  // Only in a world with a main plane.
  BOOL PlayDirectionalSound(const char* pName, int x, int nRange, int nPanRange);

  // Master volume and the sound switch (off for the rest of the run).
  int GetMasterVolume() const { return CSound::s_nMasterVolume; }
  void SetMasterVolume(int nPercent) { CSound::s_nMasterVolume = nPercent; }
  BOOL IsSoundOn() const { return CSound::s_bSoundOn; }
  void SetSoundOff() { CSound::s_bSoundOn = 0; }

  // The device's fades and pans at the present time; once a frame.
  void UpdateEffects();
  void StopAll();

  // Primary buffer: the format of a sound (mono made stereo on request).
  BOOL SetPrimaryBufferFormat(CSound* pSound, int bMakeStereo, int bLoop);
  // The same with the first sound.
  BOOL SetPrimaryBufferFormat(int bMakeStereo, int bLoop);
  BOOL SetPrimaryBufferVolume(int nPercent);
  int GetPrimaryBufferVolume();

 protected:
  // Walks the map by its own order; the callback returns false to stop.
  template <class F>
  void ForEach(F f) const;
  CSound* NewSound() { return new CSound(m_pTrov, static_cast<DWORD>(m_Sounds.GetCount()), 0); }
  // Stores a loaded sound, or deletes a failed one; the sound or null.
  CSound* Keep(CSound* pSound, BOOL bLoaded, const char* pName);
  BOOL ForType(DWORD dwMask, bool bExcept, bool bStop, int nVolume);

  CMapStringToPtr m_Sounds;
  CDirectSoundMgrStreamRez* m_pDevice;
  BOOL m_bNoDevice;
  int m_nNoReplayTime;
  CSoundDecoderBase* m_apDecoders[MAX_DECODERS];
};
