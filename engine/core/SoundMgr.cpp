#include "engine/core/SoundMgr.h"

#include "engine/core/Trov.h"
#include "engine/dsound/DirectSoundMgrStreamRez.h"

CSoundMgr::CSoundMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags), m_pDevice(nullptr), m_bNoDevice(1) {}

CSoundMgr::~CSoundMgr() { CSoundMgr::Term(); }

BOOL CSoundMgr::Init(int bAllowNoDevice) {
  if (!m_pTrov) return 0;
  CDirectSoundMgrStreamRez* pDevice = m_pTrov->GetDirectSoundMgrStreamRez();
  if (!bAllowNoDevice && (!pDevice || !pDevice->IsValid())) return 0;
  m_bNoDevice = pDevice == nullptr;
  m_pDevice = pDevice;
  CSound::s_nMasterVolume = 100;
  return 1;
}

// Skeleton: the device is terminated here once sounds are kept.
void CSoundMgr::Term() {
  RemoveAllSounds();
  if (m_pDevice) m_pDevice->Term();
  m_pDevice = nullptr;
}
