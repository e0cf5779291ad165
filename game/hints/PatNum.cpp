/*
 * Draws an integer as a row of glyph tiles taken from an image set. MakeText turns the number and
 * flags into a string, Positions gives each glyph's x, and PaintTile adds one fixed tile per
 * glyph. Because the tiles stay on screen, each redraw first lays the erase picture over the old
 * digits. PATNUM_FIXED_WIDTH switches Draw to OldDraw, which fills a field of m_nDigits cells
 * instead. Save and Load move the twelve ints and the set name as a 176-byte record (48 + 128).
 */
#include "game/hints/PatNum.h"

#include <cstdio>
#include <cstring>

#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/GameUtils.h"
#include "game/app/SpriteUtils.h"

namespace {

// Size of both the text buffer and the x array, so Positions never writes past either.
const int kTextMax = 128;
// The widest field a record may hold.
const int kMaxDigits = 64;

CImageSet* FindSet(const char* sName) {
  CImageMgr* pMgr = g_Trov.GetImageMgr();
  return (sName && pMgr) ? pMgr->GetImageSet(sName) : nullptr;
}

// A raw 4-byte copy in the machine's byte order; memcpy allows an unaligned cursor.
BYTE* Put(BYTE* p, int n) {
  memcpy(p, &n, 4);
  return p + 4;
}

const BYTE* Get(const BYTE* p, int& n) {
  memcpy(&n, p, 4);
  return p + 4;
}

}  // namespace

void CPatNum::Clear() {
  // Hidden until Init gives real flags, so a cleared number draws nothing.
  m_nFlags = PATNUM_HIDDEN;
  m_nNumber = 0;
  m_pSet = nullptr;
  m_nDigitWidth = 0;
  m_x = m_y = 0;
  m_nDigits = 0;
  m_nSpacing = 0;
  m_xErase = m_yErase = 0;
  m_pEraseImage = nullptr;
  // The default glyph indices follow the set layout: separator 11, S 10, P 12.
  m_nSepIndex = 11;
  m_nSIndex = 10;
  m_nPIndex = 12;
}

int CPatNum::Init(const char* sSetName, int x, int y, int nDigits, int nFlags) {
  // Term clears the erase picture and the glyph indices too, so SetEraseInfo must come after Init.
  Term();
  m_nNumber = PATNUM_UNSET;
  m_x = x;
  m_y = y;
  m_nDigits = nDigits;
  m_nSpacing = 0;
  m_nFlags = nFlags;
  m_pSet = FindSet(sSetName);
  CImage* pZero = m_pSet ? m_pSet->GetImage(0) : nullptr;
  if (!pZero) return 0;
  // Image 0's width is the cell width of the fixed-width mode.
  m_nDigitWidth = pZero->GetWidth();
  return 1;
}

int CPatNum::SetEraseInfo(int x, int y, const char* sSetName, int nIndex) {
  CImageSet* pSet = FindSet(sSetName);
  if (!pSet) return 0;
  m_xErase = x;
  m_yErase = y;
  m_pEraseImage = pSet->GetImage(nIndex);
  return m_pEraseImage ? 1 : 0;
}

int CPatNum::SetImageSet(const char* sSetName) {
  CImageSet* pSet = FindSet(sSetName);
  if (!pSet) return 0;
  m_pSet = pSet;
  return 1;
}

int CPatNum::SetImageSet(CImageSet* pSet) {
  m_pSet = pSet;
  return 1;
}

int CPatNum::SetNumber(int n, bool bForce) {
  // An unchanged number skips the redraw unless bForce is set; otherwise the result is Draw's.
  if (n == m_nNumber && !bForce) return 1;
  m_nNumber = n;
  return Draw();
}

int CPatNum::GlyphIndex(char c) const {
  // A space maps to image 0. Zero fill pads with spaces (MakeText), so 42 in five digits becomes "
  // 42" and paints as 00042. A character with no glyph, such as '-', returns -1: it takes image
  // 0's width, but PaintTile skips it.
  if (c == ' ') return 0;
  if (c >= '0' && c <= '9') return c - '0';
  if (c == ',') return m_nSepIndex;
  if (c == 'S') return m_nSIndex;
  if (c == 'P') return m_nPIndex;
  return -1;
}

int CPatNum::CalcImageWidthForChar(char c) const {
  const int nIndex = GlyphIndex(c);
  // Every width includes m_nSpacing, so each glyph is followed by the spacing.
  CImage* pImage = m_pSet ? m_pSet->GetImage(nIndex < 0 ? 0 : nIndex) : nullptr;
  return (pImage ? pImage->GetWidth() : 0) + m_nSpacing;
}

int CPatNum::CalcImageWidthForString(const char* s) const {
  int w = 0;
  for (; s && *s; s++) w += CalcImageWidthForChar(*s);
  return w;
}

void CPatNum::MakeText(char* s, size_t n) const {
  char sNum[kTextMax];
  // The %*i width is capped at kMaxDigits so the padded text fits kTextMax.
  if (m_nFlags & PATNUM_COMMAS)
    Utils_FormatNumberStringWithCommas(sNum, m_nNumber);
  else if ((m_nFlags & PATNUM_ZERO_FILL) && m_nDigits > 0)
    snprintf(sNum, sizeof(sNum), "%*i", m_nDigits < kMaxDigits ? m_nDigits : kMaxDigits, m_nNumber);
  else
    snprintf(sNum, sizeof(sNum), "%i", m_nNumber);
  // P and S are added as characters, so GlyphIndex maps them to m_nPIndex and m_nSIndex.
  snprintf(s, n, "%s%s%s", (m_nFlags & PATNUM_PREFIX) ? "P" : "", sNum, (m_nFlags & PATNUM_SUFFIX) ? "S" : "");
}

int CPatNum::Positions(const char* s, int* aryX, int nMax) const {
  const int nLen = int(strlen(s));
  if (nLen == 0) return 0;
  // The x values act as glyph centres, stepped by half of each neighbour's width. With three 20 px
  // glyphs, left alignment gives m_x, m_x+20, m_x+40; centred gives m_x-20, m_x, m_x+20; right
  // gives m_x-40, m_x-20, m_x, ending on m_x.
  const int W = CalcImageWidthForString(s);
  int x = m_x;
  if (m_nFlags & PATNUM_CENTRED)
    x = m_x - W / 2 + CalcImageWidthForChar(s[0]) / 2;
  else if (m_nFlags & PATNUM_RIGHT)
    x = m_x - W + CalcImageWidthForChar(s[nLen - 1]);
  int n = 0;
  for (int i = 0; i < nLen && n < nMax; i++) {
    aryX[n++] = x;
    if (i + 1 < nLen) x += CalcImageWidthForChar(s[i]) / 2 + CalcImageWidthForChar(s[i + 1]) / 2;
  }
  return n;
}

void CPatNum::PaintTile(int x, int y, int nIndex) const {
  CFixedMgr* pFixed = g_Trov.GetFixedMgr();
  CImage* pImage = (m_pSet && nIndex >= 0) ? m_pSet->GetImage(nIndex) : nullptr;
  // A negative index or a missing image paints nothing.
  if (pFixed && pImage) pFixed->AddTile(x, y, pImage, 0);
}

int CPatNum::Draw() {
  if (!m_pSet) return 0;
  // Fixed-width mode is checked before the hidden flag; OldDraw checks that flag itself.
  if (m_nFlags & PATNUM_FIXED_WIDTH) return OldDraw();
  if (m_nFlags & PATNUM_HIDDEN) return 1;
  CFixedMgr* pFixed = g_Trov.GetFixedMgr();
  // The erase picture goes down first so the new glyphs lie over it.
  if (m_pEraseImage && pFixed) pFixed->AddTile(m_xErase, m_yErase, m_pEraseImage, 0);
  char s[kTextMax];
  MakeText(s, sizeof(s));
  int aryX[kTextMax];
  const int n = Positions(s, aryX, kTextMax);
  for (int i = 0; i < n; i++) PaintTile(aryX[i], m_y, GlyphIndex(s[i]));
  return 1;
}

int CPatNum::OldDraw() {
  if (m_nFlags & PATNUM_HIDDEN) return 1;
  char s[kTextMax];
  snprintf(s, sizeof(s), "%i", m_nNumber);
  const int nLen = int(strlen(s));
  // A number wider than its field shows as an empty field.
  const bool bTooWide = nLen > m_nDigits;
  // With five digits, 42 leaves 3 blank cells; a number that is too wide fills all five with
  // blanks.
  const int nBlanks = bTooWide ? m_nDigits : m_nDigits - nLen;
  CFixedMgr* pFixed = g_Trov.GetFixedMgr();
  if (m_pEraseImage && pFixed) pFixed->AddTile(m_xErase, m_yErase, m_pEraseImage, 0);
  // Blank cells get the S image only when nothing else erases: there is no erase picture and
  // erasing is allowed.
  const bool bBlanks = !(m_nFlags & PATNUM_NEVER_ERASE) && !m_pEraseImage;
  // Blank cells step by the fixed cell width; digits step by their own glyph widths.
  const int nStep = m_nDigitWidth + m_nSpacing;
  auto Digits = [&](int x) {
    if (bTooWide) return x;
    for (int i = 0; i < nLen; i++) {
      PaintTile(x, m_y, GlyphIndex(s[i]));
      x += CalcImageWidthForChar(s[i]);
    }
    return x;
  };
  auto Blanks = [&](int x) {
    for (int i = 0; i < nBlanks; i++, x += nStep) {
      // Zero fill paints digit 0 in the blank cells whatever the erase flags.
      if (m_nFlags & PATNUM_ZERO_FILL)
        PaintTile(x, m_y, 0);
      else if (bBlanks)
        PaintTile(x, m_y, m_nSIndex);
    }
    return x;
  };
  if (m_nFlags & PATNUM_RIGHT) {
    // Right alignment paints the blanks from m_x first and the digits after them, so the digits
    // end at the field's right side.
    Digits(Blanks(m_x));
  } else if (m_nFlags & PATNUM_CENTRED) {
    if (bBlanks)
      for (int i = 0, x = m_x - m_nDigits * m_nDigitWidth / 2; i < m_nDigits; i++, x += m_nDigitWidth)
        PaintTile(x, m_y, m_nSIndex);
    // A centred number first gets a full row of blanks centred on m_x, then its digits over it,
    // starting at m_x - nStep * nLen / 2.
    Digits(m_x - nStep * (bTooWide ? 0 : nLen) / 2);
  } else {
    const int x = Digits(m_x);
    if (bBlanks) Blanks(x);
  }
  return 1;
}

int CPatNum::Erase() {
  // Paints the erase picture when there is one, else the fixed-width field of blank cells; any
  // other number is left as drawn.
  if (m_nFlags & PATNUM_NEVER_ERASE) return 1;
  CFixedMgr* pFixed = g_Trov.GetFixedMgr();
  if (m_pEraseImage) {
    if (pFixed) pFixed->AddTile(m_xErase, m_yErase, m_pEraseImage, 0);
  } else if (m_nFlags & PATNUM_FIXED_WIDTH) {
    for (int i = 0, x = m_x; i < m_nDigits; i++, x += m_nDigitWidth) PaintTile(x, m_y, m_nSIndex);
  }
  return 1;
}

int CPatNum::AddDigitSplash(const char* sTag, int z) {
  if (!sTag) return 0;
  if (m_nFlags & PATNUM_HIDDEN) return 1;
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  if (!pDyn) return 0;
  char s[kTextMax];
  // Uses the same text and positions as the non-fixed-width Draw, so one sparkle sprite lands at
  // each glyph's x.
  MakeText(s, sizeof(s));
  int aryX[kTextMax];
  const int n = Positions(s, aryX, kTextMax);
  for (int i = 0; i < n; i++) {
    CSprite* pSprite = pDyn->AddSprite(PATNUM_SPLASH_ID, aryX[i], m_y, z, "AniAlphaForwardLogic", 0);
    if (!pSprite) continue;
    pSprite->SetImage("GAME_SPLASH");
    pSprite->SetAni("GAME_FORWARD50", 0);
    Utils_UpdateSpriteLogicFunction(pSprite);
  }
  return 1;
}

BYTE* CPatNum::Save(BYTE* p) const {
  if (!p) return nullptr;
  // This field order is the record layout; Load reads the same order.
  for (int n : {m_nFlags, m_nNumber, m_nDigitWidth, m_x, m_y, m_nDigits, m_nSpacing, m_xErase, m_yErase, m_nSepIndex,
                m_nSIndex, m_nPIndex})
    p = Put(p, n);
  // The set name is zero-padded to 128 bytes and cut to 127 characters. The erase picture is not
  // part of the record.
  char sName[128] = {0};
  if (m_pSet && m_pSet->GetName()) snprintf(sName, sizeof(sName), "%s", m_pSet->GetName());
  memcpy(p, sName, sizeof(sName));
  return p + sizeof(sName);
}

const BYTE* CPatNum::Load(const BYTE* p) {
  if (!p) return nullptr;
  // Load keeps the current erase picture, since the record does not hold one.
  for (int* pn : {&m_nFlags, &m_nNumber, &m_nDigitWidth, &m_x, &m_y, &m_nDigits, &m_nSpacing, &m_xErase, &m_yErase,
                  &m_nSepIndex, &m_nSIndex, &m_nPIndex})
    p = Get(p, *pn);
  // A field wider than any number: the record is not ours.
  if (m_nDigits < 0 || m_nDigits > kMaxDigits) {
    // Clear undoes the fields already read and leaves the number hidden.
    Clear();
    return nullptr;
  }
  char sName[128];
  memcpy(sName, p, sizeof(sName));
  sName[sizeof(sName) - 1] = 0;
  // An empty name, or an engine that is not valid, leaves no set, so Draw returns 0 until one is
  // set.
  m_pSet = (sName[0] && g_Trov.IsValid()) ? FindSet(sName) : nullptr;
  return p + sizeof(sName);
}
