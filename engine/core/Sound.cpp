#include "engine/core/Sound.h"

int CSound::s_nMasterVolume = 100;
int CSound::s_bSoundOn = 1;

CSound::CSound(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags), m_pBuffer(nullptr), m_dwLastStart(0), m_dwNoReplay(0), m_dwTypeFlags(0) {}

CSound::~CSound() {}
