// CSound: one loaded sound of the sound manager.
// Skeleton: the full sound (buffer, voices, playing) comes later.
#pragma once

#include "engine/core/TrovObj.h"

class CDirectSoundBuffer;

class CSound : public CTrovObj {
 public:
  CSound(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CSound() override;

  CDirectSoundBuffer* GetBuffer() const { return m_pBuffer; }

  static int s_nMasterVolume;
  static int s_bSoundOn;

 protected:
  CDirectSoundBuffer* m_pBuffer;
  DWORD m_dwLastStart;
  DWORD m_dwNoReplay;
  DWORD m_dwTypeFlags;
};
