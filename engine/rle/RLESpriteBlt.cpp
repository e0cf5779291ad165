// Run-length sprites: the drawing walks and the effect blits over locked
// pixels. Transparent pixels cost one code a run; destination pixels are
// read only from the scratch copy, never from the target.
#include <cstring>

#include "engine/ddraw/DirectSurf.h"
#include "engine/rle/RLESprite.h"
#include "platform/ByteOrder.h"

namespace {

// Table sizes in bytes the effect types read.
const DWORD kByteTable = 256 * 256;
// Bytes 256..511 give each index a position 0..255; bytes 0..255 give the pixel at each position.
const DWORD kTransporterTable = 512;
// 16 rows of 4096 16-bit entries: the row is the source index's top four bits, the column the
// darkened destination.
const DWORD kLightTable = 16 * 4096 * 2;
const DWORD kDownSampleTable = 65536 * 2;
const DWORD kPromotionTable = 256 * 2;

// Effect values 0..256 shifted right by three give levels 0..32.
const int kBlendLevels = 33;
const int kBlendLevelSize = 32 * 32;
// Levels the surface's blend tables hold (all three must hold a level).
constexpr int TableLevels() {
  // Levels each blend array holds; the smallest count, capped at 33, bounds the level Blt picks,
  // so the three level pointers stay inside their arrays.
  const int red = int(sizeof(CDirectSurf::s_wAlphaRedLookup) / sizeof(WORD)) / kBlendLevelSize;
  const int green = int(sizeof(CDirectSurf::s_wAlphaGreenLookup) / sizeof(WORD)) / kBlendLevelSize;
  const int blue = int(sizeof(CDirectSurf::s_wAlphaBlueLookup) / sizeof(WORD)) / kBlendLevelSize;
  int levels = red < green ? red : green;
  levels = levels < blue ? levels : blue;
  return levels < kBlendLevels ? levels : kBlendLevels;
}
const int kTableLevels = TableLevels();
static_assert(TableLevels() >= 1, "the blend tables hold at least one level");

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// 0 means the type reads no sprite lookup: plain copy, fill, 16-bit blend, down-sample and unknown
// types.
DWORD TableSizeFor(DWORD type) {
  switch (type) {
    case RLEBLT_COMPOSITE:
    case RLEBLT_DEST:
    case RLEBLT_SOURCE: return kByteTable;
    case RLEBLT_TRANSPORTER: return kTransporterTable;
    case RLEBLT_LIGHT16: return kLightTable;
    case RLEBLT_PROMOTE:
    case RLEBLT_PROMOTEBLEND: return kPromotionTable;
    default: return 0;
  }
}

// An empty lookup returns null data, so it never fits.
bool LookupFits(const CColorLookup* lookup, DWORD bytes) {
  return lookup != nullptr && lookup->GetData() != nullptr && lookup->GetSize() >= bytes;
}

}  // namespace

// An explicit lookup always wins; a null one copies the class pointer as it is now, so a later
// SetStaticLookup reaches this sprite only through another SetBlitType call. Types 1, 5, 8, 9 and
// unknown types keep the current lookup.
void CRLESprite::SetBlitType(DWORD type, CColorLookup* lookup) {
  m_dwBlitType = type;
  if (lookup != nullptr) {
    m_pColorLookup = lookup;
    return;
  }
  switch (type) {
    case RLEBLT_COMPOSITE: m_pColorLookup = s_pCompositeLookup; break;
    case RLEBLT_DEST: m_pColorLookup = s_pDestLookup; break;
    case RLEBLT_SOURCE: m_pColorLookup = s_pSourceLookup; break;
    case RLEBLT_TRANSPORTER: m_pColorLookup = s_pTransporterLookup; break;
    case RLEBLT_LIGHT16: m_pColorLookup = s_p16BitLightFXLookup; break;
    case RLEBLT_PROMOTE:
    case RLEBLT_PROMOTEBLEND: m_pColorLookup = s_p8to16BitPromotionLookup; break;
    default: break;
  }
}

void CRLESprite::SetStaticLookup(CColorLookup* lookup, DWORD type) {
  switch (type) {
    case RLEBLT_COMPOSITE: s_pCompositeLookup = lookup; break;
    case RLEBLT_DEST: s_pDestLookup = lookup; break;
    case RLEBLT_SOURCE: s_pSourceLookup = lookup; break;
    case RLEBLT_TRANSPORTER: s_pTransporterLookup = lookup; break;
    case RLEBLT_LIGHT16: s_p16BitLightFXLookup = lookup; break;
    case RLEBLT_DOWNSAMPLE: s_pDownSampleLookup = lookup; break;
    case RLEBLT_PROMOTE:
    case RLEBLT_PROMOTEBLEND: s_p8to16BitPromotionLookup = lookup; break;
    default: break;
  }
}

bool CRLESprite::HaveTables() const {
  const DWORD need = TableSizeFor(m_dwBlitType);
  if (need != 0 && !LookupFits(m_pColorLookup, need)) return false;
  // The light type also reads the class down-sample table, which no sprite lookup replaces.
  if (m_dwBlitType == RLEBLT_LIGHT16 && !LookupFits(s_pDownSampleLookup, kDownSampleTable)) return false;
  return true;
}

// Draws the whole sprite; with a width or height of 0 the source rectangle is empty and Blt
// returns 1 having drawn nothing.
BOOL CRLESprite::BltFast(const CSurfaceBits& dest, int x, int y, BOOL mirror, BOOL flip) {
  const RECT src = {0, 0, m_size.cx - 1, m_size.cy - 1};
  const RECT dst = {x, y, x + m_size.cx - 1, y + m_size.cy - 1};
  return Blt(&dst, dest, &src, mirror, flip);
}

BOOL CRLESprite::Blt(const RECT* dstRect, const CSurfaceBits& dest, const RECT* srcRect, BOOL mirror, BOOL flip) {
  if (dstRect == nullptr || srcRect == nullptr) return 0;
  // Steps: check the rectangles and target, record the target's pixel size, match the type to the
  // pixel sizes, set the effect value, check tables, clip, then walk.
  RECT src = *srcRect;
  // The source rectangle is inclusive and must lie wholly inside the sprite; it is not cut here.
  if (src.left < 0 || src.right > m_size.cx - 1 || src.top < 0 || src.bottom > m_size.cy - 1) return 0;
  if (!dest.IsValid() || (dest.nBytesPerPixel != 1 && dest.nBytesPerPixel != 2)) return 0;

  // The target's pixel size replaces whatever Load set, on every call.
  m_nDstBytesPerPixel = BYTE(dest.nBytesPerPixel);
  // Shifts of a 5-5-5 layout select it for Blend; any other 16-bit layout is read with red in the
  // top five bits.
  if (m_nDstBytesPerPixel == 2)
    m_b555 = (CDirectSurf::s_dwRedRightShift == 3 && CDirectSurf::s_dwGreenRightShift == 3 &&
              CDirectSurf::s_dwBlueRightShift == 3 && CDirectSurf::s_dwRedLeftShift == 10 &&
              CDirectSurf::s_dwGreenLeftShift == 5)
                 ? 1
                 : 0;

  // Which pixel sizes each type works between.
  const int srcBpp = m_nSrcBytesPerPixel;
  const int dstBpp = m_nDstBytesPerPixel;
  const DWORD type = m_dwBlitType;
  bool draws = true;
  switch (type) {
    case RLEBLT_NORMAL:
      if (srcBpp != dstBpp) return 0;
      break;
    case RLEBLT_COMPOSITE:
    case RLEBLT_DEST:
    case RLEBLT_SOURCE:
    case RLEBLT_FILL:
    case RLEBLT_TRANSPORTER:
      if (srcBpp != 1 || dstBpp != 1) return 0;
      break;
    case RLEBLT_LIGHT16:
    case RLEBLT_PROMOTE:
    case RLEBLT_PROMOTEBLEND:
      if (srcBpp != 1 || dstBpp != 2) return 0;
      break;
    case RLEBLT_BLEND16:
      if (srcBpp != 2 || dstBpp != 2) return 0;
      break;
    default:
      draws = false;  // 0, 9 and unknown types draw nothing
      break;
  }
  if (!draws) return 1;

  // The effect value, held inside the tables it indexes.
  m_nEffectValue = m_nSFXValue;
  // Types that index a 256-wide row by the value keep it in 0..255: SFX 300 becomes 255.
  if (type == RLEBLT_DEST || type == RLEBLT_SOURCE || type == RLEBLT_TRANSPORTER)
    m_nEffectValue = Clamp(m_nSFXValue, 0, 255);
  if (type == RLEBLT_BLEND16 || type == RLEBLT_PROMOTEBLEND) {
    // Example: SFX 128 gives level 16; 300 is first held at 256 and gives 32; the level is then
    // held below kTableLevels.
    const int level = Clamp(Clamp(m_nSFXValue, 0, 256) >> 3, 0, kTableLevels - 1);
    m_pRedBlend = CDirectSurf::s_wAlphaRedLookup + level * kBlendLevelSize;
    m_pGreenBlend = CDirectSurf::s_wAlphaGreenLookup + level * kBlendLevelSize;
    m_pBlueBlend = CDirectSurf::s_wAlphaBlueLookup + level * kBlendLevelSize;
  }
  if (type != RLEBLT_NORMAL) {
    // Missing or short tables draw nothing yet still report success.
    if (!HaveTables()) return 1;
    // In low quality only the composite, dest, light and 16-bit blend types draw; the rest return
    // 1 having drawn nothing.
    if (m_bLowQuality && type != RLEBLT_COMPOSITE && type != RLEBLT_DEST && type != RLEBLT_LIGHT16 &&
        type != RLEBLT_BLEND16)
      return 1;
  }

  // The drawn rectangle: anchored at the destination's left and top (its
  // bottom when flipped), the source's size, then cut to the target.
  const int w = src.right - src.left;
  const int h = src.bottom - src.top;
  if (w < 0 || h < 0) return 1;
  RECT dst;
  dst.left = dstRect->left;
  // Only the destination's left and top, or its bottom when flipped, are used; its other edges are
  // ignored.
  dst.right = dstRect->left + w;
  if (flip) {
    dst.bottom = dstRect->bottom;
    dst.top = dstRect->bottom - h;
  } else {
    dst.top = dstRect->top;
    dst.bottom = dstRect->top + h;
  }
  if (dst.left < 0) {
    // Cutting the drawn left cuts the source left too: dst.left -3 moves src.left up by 3. Columns
    // count on the drawn image, so this also holds when mirrored.
    src.left -= dst.left;
    dst.left = 0;
  }
  if (dst.right > dest.nWidth - 1) {
    src.right -= dst.right - (dest.nWidth - 1);
    dst.right = dest.nWidth - 1;
  }
  if (dst.top < 0) {
    // Flipped, the drawn top shows the source's bottom rows: dst.top -2 removes the last two
    // source rows.
    if (flip)
      src.bottom += dst.top;
    else
      src.top -= dst.top;
    dst.top = 0;
  }
  if (dst.bottom > dest.nHeight - 1) {
    const int over = dst.bottom - (dest.nHeight - 1);
    // Flipped, rows past the surface's bottom are the source's top rows.
    if (flip)
      src.top += over;
    else
      src.bottom -= over;
    dst.bottom = dest.nHeight - 1;
  }
  if (src.left > src.right || src.top > src.bottom) return 1;

  if (type == RLEBLT_NORMAL) {
    if (mirror)
      BltMirror(dst, dest, src, flip);
    else
      BltNormal(dst, dest, src, flip);
  } else {
    if (mirror)
      SFXBltMirror(dst, dest, src, flip);
    else
      SFXBltNormal(dst, dest, src, flip);
  }
  return 1;
}

void CRLESprite::BltNormal(const RECT& dstRect, const CSurfaceBits& dest, const RECT& srcRect, BOOL flip) {
  Walk(dstRect, dest, srcRect, false, flip != 0, false);
}
void CRLESprite::BltMirror(const RECT& dstRect, const CSurfaceBits& dest, const RECT& srcRect, BOOL flip) {
  Walk(dstRect, dest, srcRect, true, flip != 0, false);
}
void CRLESprite::SFXBltNormal(const RECT& dstRect, const CSurfaceBits& dest, const RECT& srcRect, BOOL flip) {
  Walk(dstRect, dest, srcRect, false, flip != 0, true);
}
void CRLESprite::SFXBltMirror(const RECT& dstRect, const CSurfaceBits& dest, const RECT& srcRect, BOOL flip) {
  Walk(dstRect, dest, srcRect, true, flip != 0, true);
}

// dstRect and srcRect are already cut to the target and the sprite, and
// have the same size.
void CRLESprite::Walk(const RECT& dstRect, const CSurfaceBits& dest, const RECT& srcRect, bool mirror, bool flip,
                      bool effect) {
  // Runs have no row index, so each draw walks them from the start; a run cut short ends the walk
  // quietly.
  const int width = m_size.cx;
  const int srcBpp = m_nSrcBytesPerPixel;
  const int dstBpp = m_nDstBytesPerPixel;
  const BYTE* p = m_aRunData.data();
  const BYTE* end = p + m_aRunData.size();

  // Step over the rows above the rectangle.
  for (int row = 0; row < srcRect.top; ++row) {
    int column = 0;
    while (column < width) {
      if (p >= end) return;
      const BYTE code = *p++;
      if (code >= 0x80) {
        column += code - 0x80;
      } else {
        if (size_t(end - p) < size_t(code) * srcBpp) return;
        p += code * srcBpp;
        column += code;
      }
    }
  }

  // Drawn columns L..R show sprite columns L..R, or width-1-R..width-1-L
  // when mirrored.
  const int firstCol = mirror ? width - 1 - srcRect.right : srcRect.left;
  const int lastCol = mirror ? width - 1 - srcRect.left : srcRect.right;
  for (int row = srcRect.top; row <= srcRect.bottom; ++row) {
    const int i = row - srcRect.top;
    // Flipped, source rows fill the rectangle from its bottom upward.
    const int dstRow = flip ? dstRect.bottom - i : dstRect.top + i;
    bool draw = true;
    int lowPitch = 0;
    // Only rows whose unflipped position is odd draw; skipped rows still consume their runs.
    if (effect && m_bLowQuality) {
      // Counted from the rectangle's top, flipped or not.
      draw = ((dstRect.top + i) & 1) != 0;
      // Each drawn row is also written on the row below, unless it is the surface's last row,
      // where it is drawn once.
      if (dstRow + 1 < dest.nHeight) lowPitch = dest.nPitch;
    }
    BYTE* line = dest.Row(dstRow);
    int column = 0;
    while (column < width) {
      if (p >= end) return;
      const BYTE code = *p++;
      if (code >= 0x80) {
        column += code - 0x80;
        continue;
      }
      const int n = code;
      if (size_t(end - p) < size_t(n) * srcBpp) return;
      // k0..k1 is the part of this literal run inside the wanted sprite columns.
      const int k0 = column > firstCol ? column : firstCol;
      const int k1 = column + n - 1 < lastCol ? column + n - 1 : lastCol;
      if (draw && k0 <= k1) {
        const BYTE* from = p + (k0 - column) * srcBpp;
        const int count = k1 - k0 + 1;
        // Mirrored, the run's first pixel lands at its rightmost drawn column and later pixels go
        // leftward. Example: width 10, source 2..5, k0 4 lands 3 pixels right of the left edge.
        const int drawnCol = mirror ? width - 1 - k0 : k0;
        // Placement uses the target's pixel size and the copy the source's; the plain copy runs
        // only when they are equal.
        BYTE* to = line + (dstRect.left + drawnCol - srcRect.left) * dstBpp;
        if (!effect) {
          if (mirror)
            ReverseMemcpy(to, from, count * srcBpp);
          else
            NormalMemcpy(to, from, count * srcBpp);
        } else if (lowPitch != 0) {
          if (mirror)
            ReverseApplySFXLowQuality(to, from, count, lowPitch);
          else
            ApplySFXLowQuality(to, from, count, lowPitch);
        } else {
          if (mirror)
            ReverseApplySFX(to, from, count);
          else
            ApplySFX(to, from, count);
        }
      }
      p += n * srcBpp;
      column += n;
    }
  }
}

void CRLESprite::NormalMemcpy(BYTE* dst, const BYTE* src, int bytes) { std::memcpy(dst, src, size_t(bytes)); }

// Copies pixel by pixel with the destination moving left, keeping the byte order inside each
// pixel.
void CRLESprite::ReverseMemcpy(BYTE* dst, const BYTE* src, int bytes) {
  const int bpp = m_nSrcBytesPerPixel;
  for (int i = 0; i < bytes; i += bpp, dst -= bpp) std::memcpy(dst, src + i, size_t(bpp));
}

void CRLESprite::ApplySFX(BYTE* dst, const BYTE* src, int count) { ApplyEffect(dst, src, count, 1, 0); }
void CRLESprite::ReverseApplySFX(BYTE* dst, const BYTE* src, int count) { ApplyEffect(dst, src, count, -1, 0); }
void CRLESprite::ApplySFXLowQuality(BYTE* dst, const BYTE* src, int count, int pitch) {
  ApplyEffect(dst, src, count, 1, pitch);
}
void CRLESprite::ReverseApplySFXLowQuality(BYTE* dst, const BYTE* src, int count, int pitch) {
  ApplyEffect(dst, src, count, -1, pitch);
}

WORD CRLESprite::Blend(WORD d, WORD s) const {
  // In 5-5-5, red is bits 10..14 and green 5..9; each table takes the destination channel times 32
  // plus the source channel, and the three results are ORed into one pixel.
  if (m_b555)
    return WORD(m_pRedBlend[((d >> 10) & 31) * 32 + ((s >> 10) & 31)] |
                m_pGreenBlend[((d >> 5) & 31) * 32 + ((s >> 5) & 31)] | m_pBlueBlend[(d & 31) * 32 + (s & 31)]);
  // In the other layout, red is the top five bits and green drops its lowest bit to fit the
  // 32-wide tables.
  return WORD(m_pRedBlend[(d >> 11) * 32 + (s >> 11)] | m_pGreenBlend[((d >> 6) & 31) * 32 + ((s >> 6) & 31)] |
              m_pBlueBlend[(d & 31) * 32 + (s & 31)]);
}

void CRLESprite::ApplyEffect(BYTE* dst, const BYTE* src, int count, int step, int pitch) {
  if (count <= 0) return;
  if (count > int(sizeof(s_nVideoBuffer)) / 2) count = int(sizeof(s_nVideoBuffer)) / 2;
  const DWORD type = m_dwBlitType;
  const int v = m_nEffectValue;
  // Fill and 16-bit blend read no lookup, so a null table is never indexed for them.
  const BYTE* table = m_pColorLookup != nullptr ? m_pColorLookup->GetData() : nullptr;
  const WORD* table16 = reinterpret_cast<const WORD*>(table);

  if (m_nDstBytesPerPixel == 1) {
    // The destination pixels this run replaces, in the order they are met.
    for (int k = 0; k < count; ++k) s_nVideoBuffer[k] = dst[k * step];
    // d comes from the scratch copy in the order pixels are met, so with step -1 entry k is the
    // pixel k places left of dst.
    for (int k = 0; k < count; ++k) {
      const unsigned s = src[k];
      const unsigned d = s_nVideoBuffer[k];
      BYTE out;
      switch (type) {
        // Example: d 3 and s 7 read table byte 3 * 256 + 7 = 775.
        case RLEBLT_COMPOSITE: out = table[d * 256 + s]; break;
        case RLEBLT_DEST: out = table[d * 256 + unsigned(v)]; break;
        case RLEBLT_SOURCE: out = table[s * 256 + unsigned(v)]; break;
        case RLEBLT_FILL: out = BYTE(v); break;
        case RLEBLT_TRANSPORTER: {
          const int a = table[256 + d];
          const int b = table[256 + s];
          // Value 0 gives position a, the destination's, and 255 gives b, the source's; a 10, b
          // 50, v 128 give 10 + 40 * 128 / 255 = 30.
          out = table[a + (b - a) * v / 255];
          break;
        }
        default: return;
      }
      BYTE* at = dst + k * step;
      *at = out;
      if (pitch != 0) at[pitch] = out;
    }
    return;
  }

  WORD* dst16 = reinterpret_cast<WORD*>(dst);
  WORD* saved = reinterpret_cast<WORD*>(s_nVideoBuffer);
  for (int k = 0; k < count; ++k) std::memcpy(&saved[k], dst16 + k * step, sizeof(WORD));
  const WORD* down = s_pDownSampleLookup != nullptr ? s_pDownSampleLookup->GetData16() : nullptr;
  for (int k = 0; k < count; ++k) {
    const WORD d = saved[k];
    WORD out;
    switch (type) {
      case RLEBLT_LIGHT16: {
        // The darkened destination is held below 4096 to stay in its row; the source's top four
        // bits pick one of 16 rows, so 0xA7 reads row 10.
        const unsigned dark = down[d] < 4096 ? down[d] : 4095;
        out = table16[(src[k] >> 4) * 4096 + dark];
        break;
      }
      case RLEBLT_BLEND16: out = Blend(d, ReadLE16(src + 2 * k)); break;
      case RLEBLT_PROMOTE: out = table16[src[k]]; break;
      case RLEBLT_PROMOTEBLEND: out = Blend(d, table16[src[k]]); break;
      default: return;
    }
    BYTE* at = reinterpret_cast<BYTE*>(dst16 + k * step);
    std::memcpy(at, &out, sizeof(WORD));
    if (pitch != 0) std::memcpy(at + pitch, &out, sizeof(WORD));
  }
}
