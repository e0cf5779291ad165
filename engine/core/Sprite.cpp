#include "engine/core/Sprite.h"

CSprite::CSprite(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CDynamic(pTrov, dwID, dwFlags),
      m_dwReserved(0xFFFFFFFFu),
      m_nImage(-1),
      m_pImageSet(nullptr),
      m_pImage(nullptr),
      m_pSound(nullptr) {}

CSprite::~CSprite() { CSprite::Term(); }

void CSprite::Term() {
  m_dwReserved = 0xFFFFFFFFu;
  m_nImage = -1;
  m_pImageSet = nullptr;
  m_pImage = nullptr;
  CDynamic::Term();
}

BOOL CSprite::Init(int x, int y, int z, CLogic* pTemplate) {
  m_pSound = nullptr;
  return CDynamic::Init(x, y, z, pTemplate);
}

BOOL CSprite::Draw(CPage*) { return 1; }
BOOL CSprite::Erase(CPage*, CVirtPage*) { return 1; }
BOOL CSprite::Swap(CViewPage*, CPage*, CVirtPage*) { return 1; }
BOOL CSprite::SwapSafe(CViewPage*, CPage*, CVirtPage*) { return 1; }
