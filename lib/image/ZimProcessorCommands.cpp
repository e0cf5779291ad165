// The commands of the Zim scripts. Each reads its arguments from the command
// line and answers success or failure; the interpreter counts it either way.
#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "lib/image/ZimProcessor.h"
#include "lib/image/ZepComputeMaskFromColor.h"
#include "lib/image/ZimText.h"
#include "lib/info/ZepInfo.h"

namespace {

// Only the three colour channels are compared; the fourth byte of the pixel value plays no part,
// so any two pixels with equal red, green and blue match.
inline bool SameRGB(const KITRGBQUAD& a, const KITRGBQUAD& b) {
  return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

// Each channel must lie in its inclusive range. If any channel of lo is above the same channel of
// hi, no colour can match.
inline bool InRange(const KITRGBQUAD& c, const KITRGBQUAD& lo, const KITRGBQUAD& hi) {
  return c.rgbRed >= lo.rgbRed && c.rgbRed <= hi.rgbRed && c.rgbGreen >= lo.rgbGreen && c.rgbGreen <= hi.rgbGreen &&
         c.rgbBlue >= lo.rgbBlue && c.rgbBlue <= hi.rgbBlue;
}

// Clamps a 64-bit sum into int range, so a bound past INT_MAX becomes INT_MAX instead of wrapping
// to a negative value.
inline int ToInt(long long n) { return n < INT_MIN ? INT_MIN : (n > INT_MAX ? INT_MAX : (int)n); }

// Reads a colour into a pixel value; false (nothing written) when fewer than
// three numbers are left.
bool GetColor(const char* sLine, int& nCursor, KITRGBQUAD& c) {
  BYTE r, g, b;
  if (!CZimProcessor::GetRGB(sLine, nCursor, r, g, b)) return false;
  c = KitRGB(r, g, b);
  return true;
}

// Sizes arrive as long long, so a product such as W() * px / 1000 is checked before it is
// narrowed. Both sides must lie in 1..8192, so "startsize 0 10" and "resample 8193 1" are both
// rejected.
bool SizeAccepted(long long w, long long h) { return w > 0 && h > 0 && w <= ZIM_MAX_SIDE && h <= ZIM_MAX_SIDE; }

}  // namespace

// Name-to-handler table, ended by the null entry. Several spellings share one handler: flip and
// flipy, mirror and flipx, and the two region forms. The start commands are not listed here, so
// they cannot be reached through this table.
const CZimProcessor::CmdEntry CZimProcessor::s_aCommands[] = {
    {"draw", &CZimProcessor::CmdDraw},
    {"drawtrans", &CZimProcessor::CmdDrawTrans},
    {"drawaltmask", &CZimProcessor::CmdDrawAltMask},
    {"fill", &CZimProcessor::CmdFill},
    {"setifcolorandonedge", &CZimProcessor::CmdSetIfColorAndOnEdge},
    {"setifcolorandnearcolor", &CZimProcessor::CmdSetIfColorAndNearColor},
    {"rotateleft", &CZimProcessor::CmdRotateLeft},
    {"rotateright", &CZimProcessor::CmdRotateRight},
    {"rotate180", &CZimProcessor::CmdRotate180},
    {"flip", &CZimProcessor::CmdFlip},
    {"flipy", &CZimProcessor::CmdFlip},
    {"mirror", &CZimProcessor::CmdMirror},
    {"flipx", &CZimProcessor::CmdMirror},
    {"flipinregion", &CZimProcessor::CmdFlipInRegion},
    {"flipyinregion", &CZimProcessor::CmdFlipInRegion},
    {"mirrorinregion", &CZimProcessor::CmdMirrorInRegion},
    {"flipxinregion", &CZimProcessor::CmdMirrorInRegion},
    {"setifcolor", &CZimProcessor::CmdSetIfColor},
    {"setifnotcolor", &CZimProcessor::CmdSetIfNotColor},
    {"text", &CZimProcessor::CmdText},
    {"textallimg", &CZimProcessor::CmdTextAllImg},
    {"recolorrange", &CZimProcessor::CmdRecolorRange},
    {"resample", &CZimProcessor::CmdResample},
    {"resamplepercent", &CZimProcessor::CmdResamplePercent},
    {"translate", &CZimProcessor::CmdTranslate},
    {"rotate", &CZimProcessor::CmdRotate},
    {"createmask", &CZimProcessor::CmdCreateMask},
    {"fillmask", &CZimProcessor::CmdFillMask},
    {"setmaskifcolor", &CZimProcessor::CmdSetMaskIfColor},
    {"computemaskfromcolor", &CZimProcessor::CmdComputeMaskFromColor},
    {"light", &CZimProcessor::CmdLight},
    {"gamma", &CZimProcessor::CmdGamma},
    {nullptr, nullptr},
};

// ---------------------------------------------------------------------------
// Start commands

bool CZimProcessor::CmdStartSize(const char* sLine, int& nCursor) {
  int w, h;
  // Both sides are required. Create's own result becomes the command's result.
  if (!GetInt(sLine, nCursor, w) || !GetInt(sLine, nCursor, h)) return false;
  if (!SizeAccepted(w, h)) return false;
  return m_pImage->Create((DWORD)w, (DWORD)h, m_nBpp, m_nImageType);
}

bool CZimProcessor::CmdStartImage(const char* sLine, int& nCursor) {
  // The buffer is as large as the whole line, so any single word of the line fits in it.
  char sName[ZIM_LINE_SIZE];
  if (!GetWord(sLine, nCursor, sName, sizeof(sName))) return false;
  CKitImage src;
  if (!LoadImage(sName, src)) return false;
  // The canvas takes the source image's size, not a size given in the script.
  const long w = (long)src.GetWidth(), h = (long)src.GetHeight();
  if (!m_pImage->Create((DWORD)w, (DWORD)h, m_nBpp, m_nImageType)) return false;
  // Alpha is copied only when the global switch is on and the source has alpha. Because of the
  // short-circuit order, AlphaCreate is called only in that case, and its failure just leaves the
  // canvas without alpha.
  const bool bAlpha = g_bUsePNGAlphaMasksInZims && src.AlphaIsValid() && m_pImage->AlphaCreate();
  // Both images use the image class's bottom-up rows, so each pixel keeps its own (x, y) here and
  // no KitY conversion is needed.
  for (long y = 0; y < h; y++) {
    for (long x = 0; x < w; x++) {
      m_pImage->SetPixelColor(x, y, src.GetPixelColor(x, y, false), false);
      if (bAlpha) m_pImage->AlphaSet(x, y, src.AlphaGet(x, y));
    }
  }
  // The image is recorded as a dependency only after the canvas has been built from it.
  AddImageDependancy(sName);
  return true;
}

// ---------------------------------------------------------------------------
// The draw family

bool CZimProcessor::CmdDraw(const char* sLine, int& nCursor) {
  char sName[ZIM_LINE_SIZE];
  int x, y;
  if (!GetWord(sLine, nCursor, sName, sizeof(sName)) || !GetInt(sLine, nCursor, x) || !GetInt(sLine, nCursor, y))
    return false;
  // Only the upper bounds are checked, so a negative x or y is accepted and left to DrawImage's
  // clipping. For example, x = -20 on a 100-wide canvas still draws the part that lands on it.
  if (!m_pRez || !CanvasValid() || x >= W() || y >= H()) return false;
  CKitImage src;
  if (!LoadImage(sName, src)) return false;
  // DrawImage's return value is not used, so the command succeeds once the image loads. DrawImage
  // reads any further arguments from this same cursor.
  DrawImage(src, nullptr, nullptr, sLine, nCursor, x, y);
  AddImageDependancy(sName);
  return true;
}

bool CZimProcessor::CmdDrawTrans(const char* sLine, int& nCursor) {
  char sName[ZIM_LINE_SIZE];
  int x, y;
  KITRGBQUAD key;
  // The key colour must follow x and y as three numbers. It is passed on as pKey, unlike draw,
  // which passes none.
  if (!GetWord(sLine, nCursor, sName, sizeof(sName)) || !GetInt(sLine, nCursor, x) || !GetInt(sLine, nCursor, y) ||
      !GetColor(sLine, nCursor, key))
    return false;
  if (!m_pRez || !CanvasValid() || x >= W() || y >= H()) return false;
  CKitImage src;
  if (!LoadImage(sName, src)) return false;
  DrawImage(src, nullptr, &key, sLine, nCursor, x, y);
  AddImageDependancy(sName);
  return true;
}

bool CZimProcessor::CmdDrawAltMask(const char* sLine, int& nCursor) {
  char sName[ZIM_LINE_SIZE], sMask[ZIM_LINE_SIZE];
  int x, y;
  if (!GetWord(sLine, nCursor, sName, sizeof(sName)) || !GetWord(sLine, nCursor, sMask, sizeof(sMask)) ||
      !GetInt(sLine, nCursor, x) || !GetInt(sLine, nCursor, y))
    return false;
  if (!m_pRez || !CanvasValid() || x >= W() || y >= H()) return false;
  CKitImage src, mask;
  // Both images must load before anything is drawn. The mask must have exactly the source's width
  // and height.
  if (!LoadImage(sName, src) || !LoadImage(sMask, mask)) return false;
  if (src.GetWidth() != mask.GetWidth() || src.GetHeight() != mask.GetHeight()) return false;
  DrawImage(src, &mask, nullptr, sLine, nCursor, x, y);
  AddImageDependancy(sName);
  AddImageDependancy(sMask);
  return true;
}

// ---------------------------------------------------------------------------
// Colours

bool CZimProcessor::CmdFill(const char* sLine, int& nCursor) {
  KITRGBQUAD c;
  // The colour is required; the region after it is optional.
  if (!CanvasValid() || !GetColor(sLine, nCursor, c)) return false;
  int x1, y1, x2, y2;
  // GetRegion's result is not checked, so a missing region yields the whole canvas. Bounds are
  // inclusive: on a 4x3 canvas, "fill 255 0 0 0 0 3 0" paints script row 0, which is image row 2.
  GetRegion(sLine, nCursor, x1, y1, x2, y2);
  for (long y = y1; y <= y2; y++)
    for (long x = x1; x <= x2; x++) m_pImage->SetPixelColor(x, KitY(y), c, false);
  return true;
}

bool CZimProcessor::CmdSetIfColorAndOnEdge(const char* sLine, int& nCursor) {
  KITRGBQUAD c1, c2;
  if (!CanvasValid() || !GetColor(sLine, nCursor, c1) || !GetColor(sLine, nCursor, c2)) return false;
  const long w = W(), h = H();
  // Works directly on image rows, because the set of border pixels is the same whether rows are
  // counted from the top or from the bottom.
  auto test = [&](long x, long ky) {
    if (SameRGB(m_pImage->GetPixelColor(x, ky, false), c1)) m_pImage->SetPixelColor(x, ky, c2, false);
  };
  for (long x = 0; x < w; x++) {
    test(x, 0);
    // The h > 1 test keeps a one-row canvas from testing row 0 twice. The second loop runs from 1
    // to h - 2, so the corners, already tested, are skipped. On a 3x3 canvas each of the 8 border
    // pixels is tested exactly once.
    if (h > 1) test(x, h - 1);
  }
  for (long ky = 1; ky < h - 1; ky++) {
    test(0, ky);
    if (w > 1) test(w - 1, ky);
  }
  return true;
}

bool CZimProcessor::CmdSetIfColorAndNearColor(const char* sLine, int& nCursor) {
  KITRGBQUAD c1, c2, c3;
  if (!CanvasValid() || !GetColor(sLine, nCursor, c1) || !GetColor(sLine, nCursor, c2) ||
      !GetColor(sLine, nCursor, c3))
    return false;
  const long w = W(), h = H();
  // The centre pixels come from columns 1..w-2, so the canvas needs at least three columns and
  // three rows.
  if (w <= 2 || h <= 2) return false;
  // Right, upper right, lower right, lower left, left, upper left, above, below.
  static const int kDX[8] = {1, 1, 1, -1, -1, -1, 0, 0};
  static const int kDY[8] = {0, -1, 1, 1, 0, -1, -1, 1};
  // Centres are scanned in script rows from h-2 upward to 0, so row 0 can be a centre but row h-1
  // never is. Neighbours above row 0 are skipped by the ny test. nx always stays inside the canvas
  // because x runs only over the inner columns.
  for (long y = h - 2; y >= 0; y--) {
    for (long x = 1; x <= w - 2; x++) {
      // The scan works in place. If c3 equals c2, a pixel recoloured earlier in the scan can
      // become a centre when its own turn comes.
      if (!SameRGB(m_pImage->GetPixelColor(x, KitY(y), false), c2)) continue;
      for (int i = 0; i < 8; i++) {
        const long nx = x + kDX[i], ny = y + kDY[i];
        if (ny < 0 || ny >= h) continue;
        if (SameRGB(m_pImage->GetPixelColor(nx, KitY(ny), false), c1))
          m_pImage->SetPixelColor(nx, KitY(ny), c3, false);
      }
    }
  }
  return true;
}

bool CZimProcessor::SetIfColor(const char* sLine, int& nCursor, bool bEqual) {
  KITRGBQUAD c1, c2;
  if (!CanvasValid() || !GetColor(sLine, nCursor, c1) || !GetColor(sLine, nCursor, c2)) return false;
  const long w = W(), h = H();
  // bEqual decides which pixels are painted: true paints those that match c1, false paints all the
  // others. Since the whole canvas is scanned, rows are visited in image order.
  for (long ky = 0; ky < h; ky++)
    for (long x = 0; x < w; x++)
      if (SameRGB(m_pImage->GetPixelColor(x, ky, false), c1) == bEqual) m_pImage->SetPixelColor(x, ky, c2, false);
  return true;
}

bool CZimProcessor::CmdSetIfColor(const char* sLine, int& nCursor) { return SetIfColor(sLine, nCursor, true); }
bool CZimProcessor::CmdSetIfNotColor(const char* sLine, int& nCursor) { return SetIfColor(sLine, nCursor, false); }

bool CZimProcessor::CmdRecolorRange(const char* sLine, int& nCursor) {
  KITRGBQUAD t1, t2;
  if (!CanvasValid() || !GetColor(sLine, nCursor, t1) || !GetColor(sLine, nCursor, t2)) return false;
  KITRGBQUAD lo = KitRGB(0, 0, 0), hi = KitRGB(255, 255, 255);
  // Both range colours are optional and default to the full range. The arguments are positional,
  // so a region can only follow both of them. Four numbers right after t2 would be read as lo, not
  // as a region.
  GetColor(sLine, nCursor, lo);
  GetColor(sLine, nCursor, hi);
  int x1, y1, x2, y2;
  GetRegion(sLine, nCursor, x1, y1, x2, y2);

  const int aT1[3] = {t1.rgbRed, t1.rgbGreen, t1.rgbBlue};
  const int aT2[3] = {t2.rgbRed, t2.rgbGreen, t2.rgbBlue};
  const int aLo[3] = {lo.rgbRed, lo.rgbGreen, lo.rgbBlue};
  const int aHi[3] = {hi.rgbRed, hi.rgbGreen, hi.rgbBlue};
  double aSlope[3], aOffset[3];
  bool aFlat[3];
  for (int i = 0; i < 3; i++) {
    aFlat[i] = aHi[i] == aLo[i];
    // Maps lo to t1 and hi to t2 along a straight line. For example, with lo = 100, hi = 200, t1 =
    // 0 and t2 = 50, the slope is 0.5 and the offset is -50, so a channel value of 150 becomes 25.
    // If t2 is below t1, the slope is negative and the mapping runs backward.
    aSlope[i] = aFlat[i] ? 0.0 : (double)(aT2[i] - aT1[i]) / (double)(aHi[i] - aLo[i]);
    aOffset[i] = aFlat[i] ? 0.0 : aT1[i] - aSlope[i] * aLo[i];
  }
  for (long y = y1; y <= y2; y++) {
    for (long x = x1; x <= x2; x++) {
      KITRGBQUAD c = m_pImage->GetPixelColor(x, KitY(y), false);
      // Pixels outside the inclusive lo..hi box are left untouched.
      if (!InRange(c, lo, hi)) continue;
      BYTE* aChannel[3] = {&c.rgbRed, &c.rgbGreen, &c.rgbBlue};
      for (int i = 0; i < 3; i++) {
        // A flat channel, where lo equals hi, is set straight to t1. Other channels are truncated
        // toward zero by the int cast, then clamped to 0..255.
        int v = aFlat[i] ? aT1[i] : (int)(*aChannel[i] * aSlope[i] + aOffset[i]);
        *aChannel[i] = (BYTE)std::min(255, std::max(0, v));
      }
      m_pImage->SetPixelColor(x, KitY(y), c, false);
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Geometry

bool CZimProcessor::CmdRotateLeft(const char*, int&) { return CanvasValid() && m_pImage->RotateLeft(); }
// The turn, like the flips below, is done entirely by the image class, and its result is the
// command's result.
bool CZimProcessor::CmdRotateRight(const char*, int&) { return CanvasValid() && m_pImage->RotateRight(); }
bool CZimProcessor::CmdRotate180(const char*, int&) { return CanvasValid() && m_pImage->Rotate180(); }
bool CZimProcessor::CmdFlip(const char*, int&) { return CanvasValid() && m_pImage->Flip(); }
bool CZimProcessor::CmdMirror(const char*, int&) { return CanvasValid() && m_pImage->Mirror(); }

bool CZimProcessor::CmdFlipInRegion(const char* sLine, int& nCursor) {
  int x1, y1, x2, y2;
  // Unlike fill, a false result from GetRegion fails this command.
  if (!CanvasValid() || !GetRegion(sLine, nCursor, x1, y1, x2, y2)) return false;
  // Swaps rows from the outside in. For y1 = 2 and y2 = 5 the pairs are 2↔5 and 3↔4. On an odd
  // height the middle row stays where it is.
  for (long top = y1, bottom = y2; top < bottom; top++, bottom--) {
    for (long x = x1; x <= x2; x++) {
      KITRGBQUAD a = m_pImage->GetPixelColor(x, KitY(top), false);
      KITRGBQUAD b = m_pImage->GetPixelColor(x, KitY(bottom), false);
      m_pImage->SetPixelColor(x, KitY(top), b, false);
      m_pImage->SetPixelColor(x, KitY(bottom), a, false);
    }
  }
  return true;
}

bool CZimProcessor::CmdMirrorInRegion(const char* sLine, int& nCursor) {
  int x1, y1, x2, y2;
  if (!CanvasValid() || !GetRegion(sLine, nCursor, x1, y1, x2, y2)) return false;
  for (long y = y1; y <= y2; y++) {
    const long ky = KitY(y);
    // Same outside-in swap, done on the columns of each row. On an odd width the middle column
    // stays in place.
    for (long left = x1, right = x2; left < right; left++, right--) {
      KITRGBQUAD a = m_pImage->GetPixelColor(left, ky, false);
      KITRGBQUAD b = m_pImage->GetPixelColor(right, ky, false);
      m_pImage->SetPixelColor(left, ky, b, false);
      m_pImage->SetPixelColor(right, ky, a, false);
    }
  }
  return true;
}

bool CZimProcessor::Resample(const char* sLine, int& nCursor, long long nWidth, long long nHeight) {
  // The optional arguments come in this order: interpolation, overflow, then the averaging switch.
  // Defaults are bilinear, transparent overflow, and averaging disabled. They are parsed before
  // the size check.
  CKitImage::InterpolationMethod nInterp = CKitImage::IM_BILINEAR;
  CKitImage::OverflowMethod nOverflow = CKitImage::OM_TRANSPARENT;
  bool bDisableAveraging = true;
  GetKitImageInterpolationMethod(sLine, nCursor, nInterp);
  GetKitImageOverflowMethod(sLine, nCursor, nOverflow);
  GetBool(sLine, nCursor, bDisableAveraging);
  if (!SizeAccepted(nWidth, nHeight)) return false;
  // The narrowing casts cannot overflow, because SizeAccepted has already limited both sides to
  // 8192.
  return m_pImage->Resample2((long)nWidth, (long)nHeight, nInterp, nOverflow, nullptr, bDisableAveraging);
}

bool CZimProcessor::CmdResample(const char* sLine, int& nCursor) {
  int w, h;
  if (!CanvasValid() || !GetInt(sLine, nCursor, w) || !GetInt(sLine, nCursor, h)) return false;
  return Resample(sLine, nCursor, w, h);
}

bool CZimProcessor::CmdResamplePercent(const char* sLine, int& nCursor) {
  int px, py;
  if (!CanvasValid() || !GetInt(sLine, nCursor, px) || !GetInt(sLine, nCursor, py)) return false;
  // Thousandths of the canvas size.
  return Resample(sLine, nCursor, (long long)W() * px / 1000, (long long)H() * py / 1000);
}

bool CZimProcessor::CmdTranslate(const char* sLine, int& nCursor) {
  int dx, dy;
  if (!CanvasValid() || !GetInt(sLine, nCursor, dx) || !GetInt(sLine, nCursor, dy)) return false;
  int x1, y1, x2, y2;
  // The region, fill colour and fill alpha are each optional, in that order, and each is
  // positional.
  GetRegion(sLine, nCursor, x1, y1, x2, y2);
  KITRGBQUAD fill;
  const bool bFill = GetColor(sLine, nCursor, fill);
  BYTE nFillAlpha = 0;
  // Fill alpha needs only a given number and an existing mask. Moving the alpha below also needs
  // the global switch.
  const bool bFillAlpha = GetUnsignedChar(sLine, nCursor, nFillAlpha) && m_pImage->AlphaIsValid();

  const long long w = W(), h = H();
  const bool bAlpha = g_bUsePNGAlphaMasksInZims && m_pImage->AlphaIsValid();
  // Every source pixel is read from copy and every write goes to the canvas. Source spots that
  // nothing lands on keep their old colours.
  const CKitImage copy(*m_pImage);
  for (long y = y1; y <= y2; y++) {
    for (long x = x1; x <= x2; x++) {
      // The sum is widened to 64 bits so a large dx or dy cannot overflow int before the bounds
      // test.
      long long tx = (long long)x + dx, ty = (long long)y + dy;
      if (tx >= 0 && tx < w && ty >= 0 && ty < h) {
        m_pImage->SetPixelColor((long)tx, KitY((long)ty), copy.GetPixelColor(x, KitY(y), false), false);
        if (bAlpha) m_pImage->AlphaSet((long)tx, KitY((long)ty), copy.AlphaGet(x, KitY(y)));
        continue;
      }
      // Off the canvas: wrapped once; the spot it lands on gets the fill.
      if (tx >= w) tx -= w;
      else if (tx < 0) tx += w;
      if (ty >= h) ty -= h;
      else if (ty < 0) ty += h;
      // One wrap brings back only pixels that are less than a canvas side past the edge. With w =
      // 10 and dx = 25, tx = 25..34 wraps to 15..24, still off the canvas, so those pixels are
      // skipped. With dx = 3 over the whole canvas, columns 7..9 wrap to 0..2, which end up
      // holding the fill.
      if (tx < 0 || tx >= w || ty < 0 || ty >= h) continue;
      if (bFill) m_pImage->SetPixelColor((long)tx, KitY((long)ty), fill, false);
      if (bFillAlpha) m_pImage->AlphaSet((long)tx, KitY((long)ty), nFillAlpha);
    }
  }
  return true;
}

bool CZimProcessor::CmdRotate(const char* sLine, int& nCursor) {
  int nAngle;
  // The angle is given in thousandths: 90000 passes 90.0 to Rotate2.
  if (!CanvasValid() || !GetInt(sLine, nCursor, nAngle)) return false;
  CKitImage::InterpolationMethod nInterp = CKitImage::IM_BILINEAR;
  CKitImage::OverflowMethod nOverflow = CKitImage::OM_TRANSPARENT;
  KITRGBQUAD fill = KitRGB(0, 0, 0);
  bool bOptimise = true, bKeepSize = true;
  GetKitImageInterpolationMethod(sLine, nCursor, nInterp);
  GetKitImageOverflowMethod(sLine, nCursor, nOverflow);
  // The optional fill colour defaults to black. Both switches after it default to true.
  GetColor(sLine, nCursor, fill);
  GetBool(sLine, nCursor, bOptimise);
  GetBool(sLine, nCursor, bKeepSize);
  return m_pImage->Rotate2((float)(nAngle / 1000.0), nullptr, nInterp, nOverflow, &fill, bOptimise, bKeepSize);
}

// ---------------------------------------------------------------------------
// Alpha masks

bool CZimProcessor::CmdCreateMask(const char*, int&) {
  if (!CanvasValid()) return false;
  // Returns AlphaCreate's result when the canvas has no mask, or when the global switch is off; in
  // the second case a mask is created even if one exists. With the switch on and a mask present,
  // the existing mask is kept and the command succeeds.
  if (!m_pImage->AlphaIsValid() || !g_bUsePNGAlphaMasksInZims) return m_pImage->AlphaCreate();
  return true;
}

bool CZimProcessor::CmdFillMask(const char* sLine, int& nCursor) {
  BYTE a;
  // The alpha value is required, as one byte, before the optional region.
  if (!MasksUsable() || !GetUnsignedChar(sLine, nCursor, a)) return false;
  int x1, y1, x2, y2;
  GetRegion(sLine, nCursor, x1, y1, x2, y2);
  for (long y = y1; y <= y2; y++)
    for (long x = x1; x <= x2; x++) m_pImage->AlphaSet(x, KitY(y), a);
  return true;
}

bool CZimProcessor::CmdSetMaskIfColor(const char* sLine, int& nCursor) {
  BYTE a;
  KITRGBQUAD c1;
  if (!MasksUsable() || !GetUnsignedChar(sLine, nCursor, a) || !GetColor(sLine, nCursor, c1)) return false;
  // The second colour defaults to the first, so a single colour means an exact match. Two colours
  // give an inclusive range per channel.
  KITRGBQUAD c2 = c1;
  GetColor(sLine, nCursor, c2);
  int x1, y1, x2, y2;
  GetRegion(sLine, nCursor, x1, y1, x2, y2);
  for (long y = y1; y <= y2; y++)
    for (long x = x1; x <= x2; x++)
      if (InRange(m_pImage->GetPixelColor(x, KitY(y), false), c1, c2)) m_pImage->AlphaSet(x, KitY(y), a);
  return true;
}

bool CZimProcessor::CmdComputeMaskFromColor(const char* sLine, int& nCursor) {
  int aNum[9];
  // Nine integers are required, followed by one colour. Any missing value fails the command before
  // any check on the canvas or its mask.
  for (int i = 0; i < 9; i++)
    if (!GetInt(sLine, nCursor, aNum[i])) return false;
  KITRGBQUAD c1;
  if (!GetColor(sLine, nCursor, c1)) return false;
  // Arguments six to eight must not be zero. The canvas mask is checked only after that.
  if (aNum[6] == 0 || aNum[7] == 0 || aNum[8] == 0) return false;
  if (!MasksUsable()) return false;
  KITRGBQUAD c2 = c1;
  GetColor(sLine, nCursor, c2);
  int x1, y1, x2, y2;
  GetRegion(sLine, nCursor, x1, y1, x2, y2);
  // The region is passed through already clamped, and the helper's result becomes the command's
  // result.
  return ZepComputeMaskFromColor(*m_pImage, aNum[0], aNum[1], aNum[2], aNum[3], aNum[4], aNum[5], aNum[6], aNum[7],
                                 aNum[8], c1.rgbRed, c1.rgbGreen, c1.rgbBlue, c2.rgbRed, c2.rgbGreen, c2.rgbBlue, x1,
                                 y1, x2, y2);
}

// ---------------------------------------------------------------------------
// Light and gamma

bool CZimProcessor::CmdLight(const char* sLine, int& nCursor) {
  int nBrightness, nContrast = 0;
  if (!CanvasValid() || !GetInt(sLine, nCursor, nBrightness)) return false;
  // Contrast is optional and stays 0 when absent. Both values are range-checked only after
  // parsing.
  GetInt(sLine, nCursor, nContrast);
  if (nBrightness < -255 || nBrightness > 255 || nContrast < -100 || nContrast > 100) return false;
  return m_pImage->Light(nBrightness, nContrast);
}

bool CZimProcessor::CmdGamma(const char* sLine, int& nCursor) {
  int g;
  if (!CanvasValid() || !GetInt(sLine, nCursor, g)) return false;
  // Thousandths: 0.1 to 5.
  if (g < 100 || g > 5000) return false;
  // For example, 2200 passes 2.2 to the image class.
  return m_pImage->Gamma((float)(g / 1000.0));
}

// ---------------------------------------------------------------------------
// Text

bool CZimProcessor::CmdText(const char* sLine, int& nCursor) { return DoText(sLine, nCursor, false); }
bool CZimProcessor::CmdTextAllImg(const char* sLine, int& nCursor) { return DoText(sLine, nCursor, true); }

bool CZimProcessor::DoText(const char* sLine, int& nCursor, bool bAllImage) {
  // Text commands need both the text service and a valid canvas.
  if (!m_pZepText || !CanvasValid()) return false;

  char sID[ZIM_LINE_SIZE];
  if (!GetWord(sLine, nCursor, sID, sizeof(sID))) return false;
  int x1, y1, x2, y2;
  if (bAllImage) {
    int dx, dy;
    // textallimg takes an offset instead of a box: the box is the whole canvas shifted by dx and
    // dy. On a 320x240 canvas, dx = 10 and dy = -5 give 10,-5 to 329,234. ToInt stops the far
    // corner from wrapping.
    if (!GetInt(sLine, nCursor, dx) || !GetInt(sLine, nCursor, dy)) return false;
    x1 = dx;
    y1 = dy;
    x2 = ToInt(W() - 1 + (long long)dx);
    y2 = ToInt(H() - 1 + (long long)dy);
  } else if (!GetXYMinMax(sLine, nCursor, x1, y1, x2, y2, 0, 0, (int)W() - 1, (int)H() - 1)) {
    return false;
  }
  char sFont[ZIM_LINE_SIZE];
  int nSizeX, nSizeY;
  // The font name and both sizes are required.
  if (!GetWord(sLine, nCursor, sFont, sizeof(sFont)) || !GetInt(sLine, nCursor, nSizeX) ||
      !GetInt(sLine, nCursor, nSizeY))
    return false;

  // Optional arguments, in order.
  int r = 255, g = 255, b = 255, sr = 0, sg = 0, sb = 0;
  BYTE nOpacity = 85, nShadowOpacity = 127;
  int nShadowX = 0, nShadowY = 0, nLineSpacing = 0, nSpacingAdj = 0;
  char sHoriz[ZIM_LINE_SIZE] = "", sVert[ZIM_LINE_SIZE] = "", sWrap[ZIM_LINE_SIZE] = "", sNoAA[ZIM_LINE_SIZE] = "";
  // Since each parser consumes its word even when it rejects it, a bad value keeps its default
  // without shifting the arguments after it.
  GetRGB(sLine, nCursor, r, g, b);
  GetUnsignedChar(sLine, nCursor, nOpacity);
  GetInt(sLine, nCursor, nShadowX);
  GetInt(sLine, nCursor, nShadowY);
  GetRGB(sLine, nCursor, sr, sg, sb);
  GetUnsignedChar(sLine, nCursor, nShadowOpacity);
  GetInt(sLine, nCursor, nLineSpacing);
  GetWord(sLine, nCursor, sHoriz, sizeof(sHoriz));
  GetWord(sLine, nCursor, sVert, sizeof(sVert));
  GetWord(sLine, nCursor, sWrap, sizeof(sWrap));
  GetInt(sLine, nCursor, nSpacingAdj);
  GetWord(sLine, nCursor, sNoAA, sizeof(sNoAA));

  // Per-text overrides from the information store.
  CZepInfo* pInfo = m_pZepText->GetZepInfo();
  // When the information store has an element for this id, its values override the script's.
  CZepInfoElem* pElem = pInfo ? pInfo->GetElem("text", "id", sID, true) : nullptr;
  const char* pFont = sFont;
  const char* pHoriz = sHoriz;
  const char* pVert = sVert;
  const char* pWrap = sWrap;
  const char* pNoAA = sNoAA;
  int nOpacityI = nOpacity, nShadowOpacityI = nShadowOpacity;
  int nImageAdjX = 0, nImageAdjY = 0;
  if (pElem) {
    // Each bound is the absolute value, which defaults to the script's value, plus a relative
    // offset, summed in 64 bits. For example, with no xmin_abs, script x1 = 10 and xmin_rel = -4,
    // x1 becomes 6.
    x1 = ToInt((long long)pElem->GetValInt("xmin_abs", x1) + pElem->GetValInt("xmin_rel", 0));
    y1 = ToInt((long long)pElem->GetValInt("ymin_abs", y1) + pElem->GetValInt("ymin_rel", 0));
    x2 = ToInt((long long)pElem->GetValInt("xmax_abs", x2) + pElem->GetValInt("xmax_rel", 0));
    y2 = ToInt((long long)pElem->GetValInt("ymax_abs", y2) + pElem->GetValInt("ymax_rel", 0));
    pFont = pElem->GetVal("font_name", sFont);
    nSizeX = pElem->GetValInt("font_size_x", nSizeX);
    nSizeY = pElem->GetValInt("font_size_y", nSizeY);
    // Masking keeps only the low byte, so a stored 300 becomes 44.
    r = pElem->GetValInt("font_color_red", r) & 0xFF;
    g = pElem->GetValInt("font_color_green", g) & 0xFF;
    b = pElem->GetValInt("font_color_blue", b) & 0xFF;
    nOpacityI = pElem->GetValInt("font_opacity", nOpacityI) & 0xFF;
    nShadowX = pElem->GetValInt("font_shadow_x", nShadowX);
    nShadowY = pElem->GetValInt("font_shadow_y", nShadowY);
    sr = pElem->GetValInt("font_shadow_color_red", sr) & 0xFF;
    sg = pElem->GetValInt("font_shadow_color_green", sg) & 0xFF;
    sb = pElem->GetValInt("font_shadow_color_blue", sb) & 0xFF;
    nShadowOpacityI = pElem->GetValInt("font_shadow_opacity", nShadowOpacityI) & 0xFF;
    nLineSpacing = pElem->GetValInt("line_spacing", nLineSpacing);
    pHoriz = pElem->GetVal("horiz_center", sHoriz);
    pVert = pElem->GetVal("vert_center", sVert);
    pWrap = pElem->GetVal("word_wrap", sWrap);
    pNoAA = pElem->GetVal("disable_anti_aliasing", sNoAA);
    nSpacingAdj = pElem->GetValInt("spacing_adj", nSpacingAdj);
    nImageAdjX = pElem->GetValInt("image_adj_x", 0);
    nImageAdjY = pElem->GetValInt("image_adj_y", 0);
  }

  // Scaling to fit: the defaults' first element, then the text's own.
  bool bScale = false;
  int nIncrement = 64, nMinSize = 64, nTopBorder = 0, nBottomBorder = 0, nLeftBorder = 0, nRightBorder = 0;
  // The defaults element is read first and the text's own element second, so the text's values win
  // where both are set.
  CZepInfoElem* aScaleFrom[2] = {pInfo ? pInfo->GetElem("text_defaults", nullptr, nullptr) : nullptr, pElem};
  for (CZepInfoElem* p : aScaleFrom) {
    if (!p) continue;
    bScale = p->GetValBool("scale_font_to_fit_rect_enabled", bScale);
    nIncrement = p->GetValInt("scale_font_to_fit_rect_increment", nIncrement);
    nMinSize = p->GetValInt("scale_font_to_fit_rect_min_font_size", nMinSize);
    nTopBorder = p->GetValInt("scale_font_to_fit_rect_top_border", nTopBorder);
    nBottomBorder = p->GetValInt("scale_font_to_fit_rect_bottom_border", nBottomBorder);
    nLeftBorder = p->GetValInt("scale_font_to_fit_rect_left_border", nLeftBorder);
    nRightBorder = p->GetValInt("scale_font_to_fit_rect_right_border", nRightBorder);
  }

  DWORD nFlags = 0;
  // The names are compared without regard to case. Any other value, the empty default included,
  // sets neither flag, which leaves that axis centred.
  if (strcasecmp(pHoriz, "LEFT") == 0) nFlags |= ZEPTEXT_FLAG_LEFT;
  else if (strcasecmp(pHoriz, "RIGHT") == 0) nFlags |= ZEPTEXT_FLAG_RIGHT;
  if (strcasecmp(pVert, "TOP") == 0) nFlags |= ZEPTEXT_FLAG_TOP;
  else if (strcasecmp(pVert, "BOTTOM") == 0) nFlags |= ZEPTEXT_FLAG_BOTTOM;
  // Word wrap is turned off only by FALSE, and anti-aliasing only by TRUE. Any other value leaves
  // the default.
  if (strcasecmp(pWrap, "FALSE") == 0) nFlags |= ZEPTEXT_FLAG_NO_WORD_WRAP;
  if (strcasecmp(pNoAA, "TRUE") == 0) nFlags |= ZEPTEXT_FLAG_NO_ANTI_ALIAS;
  // Red goes in the low byte: r = 255, g = 128, b = 0 packs to 0x0080FF.
  const DWORD nColor = (DWORD)r | ((DWORD)g << 8) | ((DWORD)b << 16);
  const DWORD nShadowColor = (DWORD)sr | ((DWORD)sg << 8) | ((DWORD)sb << 16);

  // An image parameter on the element replaces the text entirely: the flags and the box only place
  // the image, and no text dependency is recorded.
  if (pElem && pElem->GetParam("image"))
    return DrawImageInsteadOfText(pElem->GetVal("image", ""), x1, y1, x2, y2, nFlags, nImageAdjX, nImageAdjY);

  if (bScale) {
    for (;;) {
      int l = x1, t = y1, rr = x2, bb = y2;
      // A layout-only pass with a null surface writes the bounds the text would take into l, t, rr
      // and bb. These are fresh copies of the box on every pass.
      if (!m_pZepText->DrawByID((CDirectSurf*)nullptr, sID, l, t, rr, bb, pFont, nSizeX, nSizeY, nColor, nOpacityI,
                                nShadowX, nShadowY, nShadowColor, nShadowOpacityI, nLineSpacing,
                                nFlags | ZEPTEXT_FLAG_LAYOUT_ONLY, nSpacingAdj))
        break;
      // In 64 bits: the box and the borders come from the information files.
      const bool bFits = l >= (long long)x1 + nLeftBorder / 64 && t >= (long long)y1 + nTopBorder / 64 &&
                         rr <= (long long)x2 - nRightBorder / 64 && bb <= (long long)y2 - nBottomBorder / 64;
      if (bFits) break;
      // An increment of 0 would never get there, and a negative one would
      // grow the sizes until they overflow.
      if (nIncrement <= 0) break;
      const int nOldX = nSizeX, nOldY = nSizeY;
      // A size never drops below the minimum unless it started there. With size 400, increment 64
      // and minimum 256, the passes give 336, then 272, then 256. A size already at or below the
      // minimum does not change.
      if (nSizeX > 0) nSizeX = std::max(nSizeX - nIncrement, std::min(nSizeX, nMinSize));
      if (nSizeY > 0) nSizeY = std::max(nSizeY - nIncrement, std::min(nSizeY, nMinSize));
      // The loop stops once both sizes reach the minimum, without a layout pass at that size. The
      // final draw then uses it whether the text fits or not.
      if (nSizeX <= nMinSize && nSizeY <= nMinSize) break;
      // Sizes at or below 0 above a negative minimum stay where they are.
      if (nSizeX == nOldX && nSizeY == nOldY) break;
    }
  }

  // Draws with the box and sizes as they now stand. The dependency below is recorded even when
  // this draw fails.
  bool bOk = m_pZepText->DrawByID(m_pImage, sID, x1, y1, x2, y2, pFont, nSizeX, nSizeY, nColor, nOpacityI, nShadowX,
                                  nShadowY, nShadowColor, nShadowOpacityI, nLineSpacing, nFlags, nSpacingAdj);
  AddTextIDDependancy(sID);
  return bOk;
}

bool CZimProcessor::DrawImageInsteadOfText(const char* sName, int x1, int y1, int x2, int y2, DWORD nFlags,
                                           int nAdjX, int nAdjY) {
  CKitImage src;
  if (!LoadImage(sName, src)) return false;
  const long long w = src.GetWidth(), h = src.GetHeight();
  long long x, y;
  // With x1 = 0, x2 = 99 and an image 40 wide: centred gives 0 + 49 - 20 = 29, and RIGHT gives 59.
  if (nFlags & ZEPTEXT_FLAG_LEFT) x = x1;
  else if (nFlags & ZEPTEXT_FLAG_RIGHT) x = x2 - w;
  else x = x1 + ((long long)x2 - x1) / 2 - w / 2;
  if (nFlags & ZEPTEXT_FLAG_TOP) y = y1;
  else if (nFlags & ZEPTEXT_FLAG_BOTTOM) y = y2 - h;
  else y = y1 + ((long long)y2 - y1) / 2 - h / 2;
  // The adjustments are added in 64 bits and then narrowed. CopyColors clips to the canvas and
  // copies no alpha, so the command succeeds once the image loads.
  CopyColors(src, (long)(x + nAdjX), (long)(y + nAdjY));
  AddImageDependancy(sName);
  return true;
}
