// CSoundMgr: the engine's sounds by name over the sound device.
// Skeleton: the root creates, starts and stops it; the full sound manager
// comes later.
#pragma once

#include "engine/core/Sound.h"

class CDirectSoundMgrStreamRez;

class CSoundMgr : public CTrovObj {
 public:
  CSoundMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CSoundMgr() override;

  using CTrovObj::Init;
  // Takes the engine's sound device; with allowNoDevice 0 a missing device
  // fails.
  virtual BOOL Init(int bAllowNoDevice);
  void Term() override;

  void StopAll() {}
  void RemoveAllSounds() {}
  CDirectSoundMgrStreamRez* GetDevice() const { return m_pDevice; }
  BOOL IsNoDevice() const { return m_bNoDevice; }

 protected:
  CDirectSoundMgrStreamRez* m_pDevice;
  BOOL m_bNoDevice;
};
