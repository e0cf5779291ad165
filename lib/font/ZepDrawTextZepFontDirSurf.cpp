/*
 * Keeps drawing settings in one bound object and turns them into a single text-object call on each
 * draw. Init records the surface, its size and the text object, then fills in defaults. The
 * setters change single fields. Draw packs the text colour and hands it to DoDrawText. DoDrawText
 * shifts and clips the stored box, packs the shadow colour, scales the font size to 64ths and asks
 * GetTextFlags to turn the format bits and switches into text flags. The free ZepDrawText
 * functions bypass the object and forward to the global text object, and the RECT overload unpacks
 * the box first.
 */
#include "lib/font/ZepDrawTextZepFontDirSurf.h"

#include <climits>

#include "engine/ddraw/DirectSurf.h"
#include "lib/font/ZepText.h"
#include "lib/std/ZepUTF.h"

namespace {

// Saturates a 64-bit sum to int, so a box edge or size past the int range becomes INT_MIN or
// INT_MAX instead of wrapping.
int ClampInt(long long v) { return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : (int)v; }

}  // namespace

CZepDrawTextZepFontDirSurf::CZepDrawTextZepFontDirSurf()
    : m_bInitialized(false),
      m_pSurf(nullptr),
      m_nSurfWidth(0),
      m_nSurfHeight(0),
      m_pText(nullptr),
      m_nFontSize(0),
      m_nBkMode(0),
      m_nLeft(0),
      m_nTop(0),
      m_nRight(0),
      m_nBottom(0),
      m_nRed(0),
      m_nGreen(0),
      m_nBlue(0),
      m_nBkRed(0),
      m_nBkGreen(0),
      m_nBkBlue(0),
      m_nShadowDx(0),
      m_nShadowDy(0),
      m_bWrapOnChars(false),
      m_nTextAlpha(0),
      m_nShadowAlpha(0),
      m_nShadowRed(0),
      m_nShadowGreen(0),
      m_nShadowBlue(0),
      m_nFormat(0),
      m_bCenterVertically(false),
      m_bTruePositioning(false),
      m_bClipToRect(false) {
  m_sFont[0] = 0;
}

CZepDrawTextZepFontDirSurf::~CZepDrawTextZepFontDirSurf() {
  if (m_bInitialized) Term();
}

bool CZepDrawTextZepFontDirSurf::Init(CDirectSurf* surf, CZepText* text) {
  if (!surf || !text) return false;
  m_pSurf = surf;
  m_pText = text;
  m_nSurfWidth = surf->GetWidth();
  m_nSurfHeight = surf->GetHeight();
  SetFont("Arial");
  m_nFontSize = 10;
  // Right and bottom are inclusive, so a 640x480 surface gives the box (0, 0) to (639, 479).
  SetRect(0, 0, m_nSurfWidth - 1, m_nSurfHeight - 1);
  SetTextColor(255, 255, 255);
  SetTextBkColor(0, 0, 0);
  m_nBkMode = 1;
  m_nFormat = 17;
  SetShadowOffset(0, 0);
  m_nTextAlpha = 255;
  m_nShadowAlpha = 63;
  SetShadowColor(0, 0, 0);
  m_bCenterVertically = true;
  m_bWrapOnChars = false;
  m_bTruePositioning = true;
  m_bClipToRect = false;
  m_bInitialized = true;
  return true;
}

void CZepDrawTextZepFontDirSurf::SetFont(const char* name) {
  // A cut through a UTF-8 character would leave a name no font matches and
  // a text the layout refuses.
  ZepCopyUTF8Cut(m_sFont, name, sizeof(m_sFont));
}

unsigned CZepDrawTextZepFontDirSurf::GetTextFlags() const {
  unsigned flags = 0;
  // Traced for the default format 17: 17 & 3 is 1 and 17 & 12 is 0, so neither LEFT nor RIGHT is
  // set. With centring on, TOP and BOTTOM are skipped as well.
  const unsigned horiz = m_nFormat & 3, vert = m_nFormat & 12;
  if (horiz == 0) flags |= ZEPTEXT_LEFT;
  else if (horiz == 2) flags |= ZEPTEXT_RIGHT;
  if (vert != 4 && !m_bCenterVertically) {
    if (vert == 0) flags |= ZEPTEXT_TOP;
    else if (vert == 8) flags |= ZEPTEXT_BOTTOM;
  }
  // Bit 0x20 of the format is the only format bit read outside the two alignment fields.
  if (m_nFormat & 0x20) flags |= ZEPTEXT_NO_WRAP;
  if (m_bWrapOnChars) flags |= ZEPTEXT_WRAP_ON_CHARS;
  if (!m_bTruePositioning) flags |= ZEPTEXT_LINE_BOX;
  if (m_bClipToRect) flags |= ZEPTEXT_CLIP;
  return flags;
}

bool CZepDrawTextZepFontDirSurf::Draw(const char* text) {
  if (!m_bInitialized) return false;
  // Each channel keeps only its low byte, red in bits 16 to 23. For example, (255, 128, 0) becomes
  // 0xFF8000.
  const unsigned long colour = ((unsigned long)(m_nRed & 0xFF) << 16) | ((unsigned long)(m_nGreen & 0xFF) << 8) |
                               (unsigned long)(m_nBlue & 0xFF);
  DoDrawText(text, 0, 0, colour);
  return true;
}

bool CZepDrawTextZepFontDirSurf::DoDrawText(const char* text, int dx, int dy, unsigned long colour) {
  if (!m_pText) return false;
  // In 64 bits: the box and the offsets are the callers' numbers.
  long long left = (long long)m_nLeft + dx, top = (long long)m_nTop + dy;
  long long right = (long long)m_nRight + dx, bottom = (long long)m_nBottom + dy;
  // Only the near edges are raised and the far edges lowered. A box from -5 to 700 on a 640-wide
  // surface becomes 0 to 639.
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > m_nSurfWidth - 1) right = m_nSurfWidth - 1;
  if (bottom > m_nSurfHeight - 1) bottom = m_nSurfHeight - 1;
  int l = ClampInt(left), t = ClampInt(top), r = ClampInt(right), b = ClampInt(bottom);
  const unsigned long shadow = ((unsigned long)(m_nShadowRed & 0xFF) << 16) |
                               ((unsigned long)(m_nShadowGreen & 0xFF) << 8) | (unsigned long)(m_nShadowBlue & 0xFF);
  // Size 10 becomes a height of 640 in 64ths of a pixel. The product is formed in 64 bits, so a
  // huge size clamps instead of overflowing.
  const long long size64 = (long long)m_nFontSize * 64;
  const int charHeight = ClampInt(size64);
  // The width, line spacing and character spacing are passed as 0. The shadow offset is passed
  // unshifted by dx and dy.
  return m_pText->Draw(m_pSurf, text, l, t, r, b, m_sFont, 0, charHeight, colour, m_nTextAlpha, m_nShadowDx,
                       m_nShadowDy, shadow, m_nShadowAlpha, 0, GetTextFlags(), 0);
}

bool ZepDrawText(CDirectSurf* surf, const char* text, int left, int top, int right, int bottom, const char* fontName,
                 int charWidth64, int charHeight64, unsigned long colour, unsigned char alpha, int shadowDx,
                 int shadowDy, unsigned long shadowColour, unsigned char shadowAlpha, int lineSpacing, unsigned flags,
                 int charSpacing64) {
  // Passes every argument unchanged to the global text object.
  return g_ZepText.Draw(surf, text, left, top, right, bottom, fontName, charWidth64, charHeight64, colour, alpha,
                        shadowDx, shadowDy, shadowColour, shadowAlpha, lineSpacing, flags, charSpacing64);
}

bool ZepDrawText(CDirectSurf* surf, const char* text, const RECT& rect, const char* fontName, int charWidth64,
                 int charHeight64, unsigned long colour, unsigned char alpha, int shadowDx, int shadowDy,
                 unsigned long shadowColour, unsigned char shadowAlpha, int lineSpacing, unsigned flags,
                 int charSpacing64) {
  return ZepDrawText(surf, text, rect.left, rect.top, rect.right, rect.bottom, fontName, charWidth64, charHeight64,
                     colour, alpha, shadowDx, shadowDy, shadowColour, shadowAlpha, lineSpacing, flags,
                     charSpacing64);
}
