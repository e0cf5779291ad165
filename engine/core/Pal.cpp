/*
 * Wraps one palette made by the engine's surface manager. Each Init overload drops the current
 * palette, asks the manager to build a new one from a file, RGB bytes, entries or PCX data, and
 * hands the result to Take, which applies the identity request. Term gives the palette back to the
 * manager, or deletes it itself when no manager is reachable. Select attaches the palette to the
 * view page's primary surface only at 8 bits.
 */
#include "engine/core/Pal.h"

#include "engine/core/PageMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectPal.h"
#include "engine/ddraw/DirectSurf.h"

BOOL CPal::Take(CDirectPal* pPalette, DWORD dwFlags) {
  if (!pPalette) return 0;
  m_pPalette = pPalette;
  if (dwFlags & PAL_FLAG_IDENTITY) {
    SetFlag(PAL_FLAG_IDENTITY);
    m_pPalette->ForceIdentity();
  }
  return 1;
}

BOOL CPal::Init(const char* sPath, DWORD dwFlags) {
  Term();
  CDirectDrawMgr* pMgr = m_pTrov ? m_pTrov->GetDirectDrawMgr() : nullptr;
  if (!pMgr || !sPath) return 0;
  return Take(pMgr->AddPalette(sPath, PAL_CAPS), dwFlags);
}

BOOL CPal::Init(const BYTE* pRgb, DWORD dwFlags) {
  Term();
  CDirectDrawMgr* pMgr = m_pTrov ? m_pTrov->GetDirectDrawMgr() : nullptr;
  if (!pMgr || !pRgb) return 0;
  return Take(pMgr->AddPalette(pRgb, PAL_CAPS), dwFlags);
}

BOOL CPal::Init(const PALETTEENTRY* pEntries, DWORD dwFlags) {
  Term();
  CDirectDrawMgr* pMgr = m_pTrov ? m_pTrov->GetDirectDrawMgr() : nullptr;
  if (!pMgr || !pEntries) return 0;
  return Take(pMgr->AddPalette(pEntries, PAL_CAPS), dwFlags);
}

BOOL CPal::InitPcx(const BYTE* pData, DWORD dwSize, DWORD dwFlags) {
  Term();
  CDirectDrawMgr* pMgr = m_pTrov ? m_pTrov->GetDirectDrawMgr() : nullptr;
  // 768 bytes is the palette the PCX data must end with, so shorter data is refused.
  if (!pMgr || !pData || dwSize < 768) return 0;
  return Take(pMgr->AddPaletteFromPcx(pData, dwSize, PAL_CAPS), dwFlags);
}

void CPal::Term() {
  if (!m_pPalette) return;
  CDirectDrawMgr* pMgr = m_pTrov ? m_pTrov->GetDirectDrawMgr() : nullptr;
  if (pMgr) {
    pMgr->RemovePalette(m_pPalette);
  } else {
    m_pPalette->Term();
    delete m_pPalette;
  }
  m_pPalette = nullptr;
}

BOOL CPal::Select() {
  CPageMgr* pPages = m_pTrov ? m_pTrov->GetPageMgr() : nullptr;
  CViewPage* pView = pPages ? pPages->GetViewPage() : nullptr;
  // A missing page manager or view page also answers 1, like a view page that is not 8 bits deep.
  if (!pView || pView->GetDepth() != 8) return 1;
  if (!pView->GetSurface()) return 0;
  return pView->GetSurface()->SetPalette(m_pPalette, 0);
}
