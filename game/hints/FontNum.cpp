/*
 * Keeps one integer and prints it as font text into a fixed rectangle. Init sets the font,
 * rectangle and flags. SetEraseInfo picks a picture that Draw lays down as a fixed tile and draws
 * before the text. SetNumber redraws only when the value changes or bForce is set. MakeText builds
 * the printed string from the number, optional commas, and prefix and suffix.
 */
#include "game/hints/FontNum.h"

#include <cstdio>
#include <cstring>

#include "engine/core/FixedMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Trov.h"
#include "game/app/GameUtils.h"
#include "game/app/SpriteUtils.h"

void CFontNum::Clear() {
  m_nFlags = 0;
  m_nNumber = 0;
  memset(&m_Font, 0, sizeof(m_Font));
  m_Rect = RECT{0, 0, 0, 0};
  m_xErase = m_yErase = 0;
  m_pEraseImage = nullptr;
  m_sSuffix[0] = 0;
  m_sPrefix[0] = 0;
}

int CFontNum::Init(const ZepFontInfo_struct* pFont, const RECT& rect, int nFlags) {
  Term();
  // SetNumber skips a value equal to m_nNumber unless bForce is set, so a first call with this
  // same value draws nothing.
  m_nNumber = 898989;
  m_nFlags = nFlags;
  m_Rect = rect;
  if (pFont) m_Font = *pFont;
  return 1;
}

int CFontNum::SetEraseInfo(int x, int y, const char* sSetName, int nIndex) {
  CImageMgr* pMgr = g_Trov.GetImageMgr();
  CImageSet* pSet = (sSetName && pMgr) ? pMgr->GetImageSet(sSetName) : nullptr;
  if (!pSet) return 0;
  m_xErase = x;
  m_yErase = y;
  m_pEraseImage = pSet->GetImage(nIndex);
  // The position is kept even when the set has no image at nIndex; in that case the erase picture
  // becomes null and 0 is returned.
  return m_pEraseImage ? 1 : 0;
}

int CFontNum::SetNumber(int n, bool bForce) {
  if (n == m_nNumber && !bForce) return 1;
  m_nNumber = n;
  return Draw();
}

void CFontNum::MakeText(char* s, size_t n) const {
  char sNum[64];
  if (m_nFlags & FONTNUM_COMMAS)
    Utils_FormatNumberStringWithCommas(sNum, m_nNumber);
  else
    snprintf(sNum, sizeof(sNum), "%i", m_nNumber);
  snprintf(s, n, "%s%s%s", (m_nFlags & FONTNUM_PREFIX) ? m_sPrefix : "", sNum,
           (m_nFlags & FONTNUM_SUFFIX) ? m_sSuffix : "");
}

int CFontNum::Draw() {
  if (m_nFlags & FONTNUM_HIDDEN) return 1;
  if (m_pEraseImage && g_Trov.GetFixedMgr()) {
    g_Trov.GetFixedMgr()->AddTile(m_xErase, m_yErase, m_pEraseImage, 0);
    g_Trov.DrawFixedObjects();
  }
  char s[256];
  MakeText(s, sizeof(s));
  RECT rc = m_Rect;
  return Utils_DrawZepTextToPages(s, &rc, &m_Font, 0) ? 1 : 0;
}

int CFontNum::Erase() {
  if (!(m_nFlags & FONTNUM_NEVER_ERASE) && m_pEraseImage && g_Trov.GetFixedMgr())
    g_Trov.GetFixedMgr()->AddTile(m_xErase, m_yErase, m_pEraseImage, 0);
  return 1;
}

// Writes 16 bytes (FONTNUM_RECORD_SIZE) in native byte order: flags, number, erase x, erase y. The
// font, rectangle, picture and texts are not saved. Load reads the same four back in the same
// order.
BYTE* CFontNum::Save(BYTE* p) const {
  if (!p) return nullptr;
  for (int n : {m_nFlags, m_nNumber, m_xErase, m_yErase}) {
    memcpy(p, &n, 4);
    p += 4;
  }
  return p;
}

const BYTE* CFontNum::Load(const BYTE* p) {
  if (!p) return nullptr;
  for (int* pn : {&m_nFlags, &m_nNumber, &m_xErase, &m_yErase}) {
    memcpy(pn, p, 4);
    p += 4;
  }
  return p;
}
