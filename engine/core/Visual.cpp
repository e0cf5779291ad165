/*
 * Sets up CVisual and runs its per-frame helpers. Both constructors apply the same defaults
 * through Construct. Init(x, y) resets the drawing state and caches the engine's world manager.
 * The six-argument Init sets the base fields and then reuses Init(x, y). Term marks the position
 * absent, and UpdateBlink toggles the visible phase on a countdown.
 */
#include "engine/core/Visual.h"

#include <cstring>

#include "engine/core/Trov.h"
#include "engine/world/WorldMgr.h"

CVisual::CVisual() : CTrovObj() { Construct(); }

CVisual::CVisual(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CTrovObj(pTrov, dwID, dwFlags) { Construct(); }

CVisual::~CVisual() {}

void CVisual::Construct() {
  m_nAdjX = m_nAdjY = 0;
  m_pWorldMgr = nullptr;
  m_dwDrawFlags = 0;
  m_dwBlinkCount = 0;
  m_dwBlinkPeriod = 50;
  m_pRleClut = nullptr;
  m_nRleBlitType = 1;
  m_dwRleSfxValue = 0;
  m_bRleInfo = 0;
  memset(&m_BltFx, 0, sizeof(m_BltFx));
  m_BltFx.dwSize = 100;
  m_dwCustomBltFlags = 0;
  m_byAlpha = 128;
  memset(m_aReColor, 0, sizeof(m_aReColor));
  m_nX = TROV_ABSENT;
  m_nY = 0;
  m_ClipRect.Set(TROV_ABSENT, TROV_ABSENT, TROV_ABSENT, TROV_ABSENT);
}

BOOL CVisual::Init(int x, int y) {
  m_nX = x;
  m_nY = y;
  m_nAdjX = m_nAdjY = 0;
  m_Location.Init();
  m_dwDrawFlags = 0;
  m_dwBlinkCount = 0;
  m_dwBlinkPeriod = 50;
  m_pRleClut = nullptr;
  m_bRleInfo = 0;
  m_nRleBlitType = 1;
  m_pWorldMgr = m_pTrov ? m_pTrov->GetWorldMgr() : nullptr;
  return 1;
}

BOOL CVisual::Init(CTrov* pTrov, DWORD dwID, int x, int y, DWORD dwDrawFlags, DWORD dwFlags) {
  m_pTrov = pTrov;
  m_dwID = dwID;
  m_dwFlags = dwFlags;
  m_pRleClut = nullptr;
  m_bRleInfo = 0;
  m_nRleBlitType = 1;
  // Runs before the draw flags are set, because Init(x, y) zeroes them.
  Init(x, y);
  m_dwDrawFlags = dwDrawFlags;
  return 1;
}

void CVisual::Term() {
  m_nX = TROV_ABSENT;
  m_Location.Term();
}

BOOL CVisual::UpdateBlink(DWORD dwStep) {
  if (!(m_dwDrawFlags & VISUAL_BLINK)) return 1;
  if (m_dwBlinkCount > dwStep) {
    m_dwBlinkCount -= dwStep;
  } else {
    m_dwBlinkCount = m_dwBlinkPeriod;
    m_dwDrawFlags ^= VISUAL_BLINKPHASE;
    // With a period of 50: a count of 30 and a step of 20 leaves 10. The next step of 20 resets
    // the count to 50 and toggles the phase. If the new phase is dark and short-dark is set, the
    // count becomes 25.
    if (!(m_dwDrawFlags & VISUAL_BLINKPHASE) && (m_dwDrawFlags & VISUAL_BLINKSHORTDARK)) m_dwBlinkCount /= 2;
  }
  return (m_dwDrawFlags & VISUAL_BLINKPHASE) != 0;
}

void CVisual::WorldToLocal(int* x, int* y) const {
  // Does nothing when Init has not cached a world manager or when either pointer is null.
  if (m_pWorldMgr && x && y) m_pWorldMgr->WorldToLocal(x, y);
}
