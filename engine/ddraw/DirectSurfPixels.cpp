// CDirectSurf: pixel formats, the depth conversions the loaders copy
// through, PCX run decoding, turning upside down, and the calls into the
// rasteriser.
//
// Source rows: a source row is the surface's source row stride apart, or
// tightly packed when the stride is 0. Orientation 2 (bottom-up) sources
// are stored like device-independent bitmaps: source row 0 is the bottom
// row and a 24-bit pixel is blue, green, red. Top-down 24-bit sources are
// red, green, blue. 32-bit pixels are composed through Pixel32.h.
#include <cstring>
#include <new>
#include <vector>

#include "engine/core/ImageMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/ddraw/Pixel32.h"
#include "engine/ddraw/SoftRaster.h"

// Channel shifts shared by every surface: left is the bit where a channel's mask starts, right is
// how many low bits of a byte the channel drops. All are 0 until SetShiftsFromMasks runs, and
// RgbToWord, WordToRgb and the blend tables read them.
DWORD CDirectSurf::s_dwRedLeftShift = 0;
DWORD CDirectSurf::s_dwGreenLeftShift = 0;
DWORD CDirectSurf::s_dwBlueLeftShift = 0;
DWORD CDirectSurf::s_dwRedRightShift = 0;
DWORD CDirectSurf::s_dwGreenRightShift = 0;
DWORD CDirectSurf::s_dwBlueRightShift = 0;
// Indexed (alpha * 32 + first) * 32 + second, with alpha 0..32 and each 5-bit value 0..31; each
// entry holds the blended value already moved into its channel's place in a 16-bit pixel.
WORD CDirectSurf::s_wAlphaRedLookup[33 * 32 * 32];
WORD CDirectSurf::s_wAlphaGreenLookup[33 * 32 * 32];
WORD CDirectSurf::s_wAlphaBlueLookup[33 * 32 * 32];

namespace {

// Left is the lowest set bit; right is 8 minus the count of set bits, floored at 0. For 5-6-5, red
// 0xF800 gives 11 and 3, green 0x07E0 gives 5 and 2, blue 0x001F gives 0 and 3. A zero mask gives
// 0 and 8, so a byte shifted right by 8 drops the channel.
void ShiftsOfMask(DWORD mask, DWORD& left, DWORD& right) {
  left = 0;
  right = 8;
  if (!mask) return;
  while (!(mask & (1u << left))) left++;
  int bits = 0;
  for (DWORD m = mask; m; m &= m - 1) bits++;
  right = DWORD(8 - bits < 0 ? 0 : 8 - bits);
}

// The three channels of a 24-bit source pixel in red, green, blue order.
inline void SourceRgb(const BYTE* s, int orientation, BYTE& r, BYTE& g, BYTE& b) {
  if (orientation == DSURF_BOTTOMUP) {
    r = s[2];
    g = s[1];
    b = s[0];
  } else {
    r = s[0];
    g = s[1];
    b = s[2];
  }
}

}  // namespace

// ---- Pixel formats ----

void CDirectSurf::SetShiftsFromMasks(DWORD redMask, DWORD greenMask, DWORD blueMask) {
  // All three shifts must be set before CalculateAlphaLookups, which places each entry with them.
  ShiftsOfMask(redMask, s_dwRedLeftShift, s_dwRedRightShift);
  ShiftsOfMask(greenMask, s_dwGreenLeftShift, s_dwGreenRightShift);
  ShiftsOfMask(blueMask, s_dwBlueLeftShift, s_dwBlueRightShift);
  CalculateAlphaLookups();
}

void CDirectSurf::CalculateAlphaLookups() {
  // 5-5-5 means every right shift is 3, with red at bit 10 and green at bit 5; any other format
  // gets green doubled so a 5-bit blend fills a 6-bit green field.
  const bool b555 = s_dwRedRightShift == 3 && s_dwGreenRightShift == 3 && s_dwBlueRightShift == 3 &&
                    s_dwRedLeftShift == 10 && s_dwGreenLeftShift == 5;
  for (int i = 0; i <= 32; i++) {
    for (int j = 0; j < 32; j++) {
      for (int k = 0; k < 32; k++) {
        // Blends j at weight i/32 with k at weight (32 - i)/32, rounding down: i = 16, j = 31, k =
        // 0 gives 496 / 32 = 15, and i = 32 gives j itself.
        DWORD v = DWORD((i * j + (32 - i) * k) / 32);
        int n = (i * 32 + j) * 32 + k;
        s_wAlphaRedLookup[n] = WORD(v << (s_dwRedLeftShift & 31));
        s_wAlphaGreenLookup[n] = WORD((b555 ? v : v * 2) << (s_dwGreenLeftShift & 31));
        s_wAlphaBlueLookup[n] = WORD(v << (s_dwBlueLeftShift & 31));
      }
    }
  }
}

WORD CDirectSurf::RgbToWord(BYTE r, BYTE g, BYTE b) {
  // Each byte drops its low bits and moves to its field; blue goes in at bit 0 with no left shift.
  // For 5-6-5, r = 255, g = 128, b = 64 gives 0xF800 | 0x400 | 8 = 0xFC08.
  return WORD(((DWORD(r) >> s_dwRedRightShift) << s_dwRedLeftShift) |
              ((DWORD(g) >> s_dwGreenRightShift) << s_dwGreenLeftShift) | (DWORD(b) >> s_dwBlueRightShift));
}

void CDirectSurf::WordToRgb(WORD w, BYTE* r, BYTE* g, BYTE* b) {
  // Each field is moved down and back up to the top of a byte, and the BYTE cast cuts off the
  // fields above it. For 5-6-5, 0xFC08 gives back 248, 128, 64, the dropped low bits returning as
  // zeros. A null pointer skips its channel.
  if (r) *r = BYTE((DWORD(w) >> s_dwRedLeftShift) << s_dwRedRightShift);
  if (g) *g = BYTE((DWORD(w) >> s_dwGreenLeftShift) << s_dwGreenRightShift);
  if (b) *b = BYTE(DWORD(w) << s_dwBlueRightShift);
}

// Reads all 256 entries, so the palette must hold at least 256, and keeps the smallest squared
// distance; the strict < keeps the lowest index on a tie, and an exact match stops early. A null
// palette gives 0.
int CDirectSurf::GetNearestColor(const PALETTEENTRY* palette, BYTE r, BYTE g, BYTE b) {
  if (!palette) return 0;
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 256; i++) {
    long dr = long(r) - palette[i].peRed, dg = long(g) - palette[i].peGreen, db = long(b) - palette[i].peBlue;
    long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
      if (d == 0) break;
    }
  }
  return best;
}

// ---- Copies ----

BOOL CDirectSurf::ConvertCopyPixels(const BYTE* data, int sourceDepth, const PALETTEENTRY* palette,
                                    int orientation) {
  // Null data fails before any lock; equal depths copy rows unchanged; a pair with no case here,
  // such as 16-bit into 32-bit, returns 0.
  if (!data) return 0;
  if (sourceDepth == m_nDepth) return CopyPixels(data, orientation);
  switch (m_nDepth) {
    case 8:
      if (sourceDepth == 16) return ConvertCopyPixels16To8(data, palette, orientation);
      if (sourceDepth == 24) return ConvertCopyPixels24To8(data, palette, orientation);
      break;
    case 16:
      if (sourceDepth == 8) return ConvertCopyPixels8To16(data, palette, orientation);
      if (sourceDepth == 24) return ConvertCopyPixels24To16(data, orientation);
      break;
    case 24:
      if (sourceDepth == 8) return ConvertCopyPixels8To24(data, palette, orientation);
      if (sourceDepth == 16) return ConvertCopyPixels16To24(data, orientation);
      break;
    case 32:
      if (sourceDepth == 8) return ConvertCopyPixels8To32(data, palette, orientation);
      if (sourceDepth == 24) return ConvertCopyPixels24To32(data, orientation);
      break;
  }
  return 0;
}

// Walks the rows of a conversion: locks, hands each surface row and its
// source row to the pixel function, unlocks.
template <class RowFunc>
static BOOL ConvertRows(CDirectSurf* surf, const BYTE* data, int sourcePixelBytes, int orientation, RowFunc rowFunc) {
  if (!data) return 0;
  const int width = surf->GetWidth(), height = surf->GetHeight();
  // A stride of 0 or less means packed rows: width 10 at 3 bytes a pixel gives 30.
  const long stride = surf->GetSrcRowStride() > 0 ? surf->GetSrcRowStride() : long(width) * sourcePixelBytes;
  BYTE* pixels = surf->WorkLockBytes();
  if (!pixels) return 0;
  const long pitch = surf->GetPitch();
  for (int row = 0; row < height; row++) {
    const BYTE* src = data + stride * row;
    // Bottom-up sources fill the surface from its last row upward: in a height-4 image, source row
    // 0 lands in surface row 3.
    int destRow = orientation == DSURF_BOTTOMUP ? height - 1 - row : row;
    // Surface rows are the pitch apart and source rows the stride apart, so the two are stepped
    // separately.
    rowFunc(pixels + pitch * destRow, src, width);
  }
  surf->WorkUnlock();
  return 1;
}

// The packed stride is width times m_nMemPixelWidth, and each row copies m_nMemWidth bytes
// verbatim, so no channel reordering happens at equal depths.
BOOL CDirectSurf::CopyPixels(const BYTE* data, int orientation) {
  const int bytes = m_nMemWidth;
  return ConvertRows(this, data, m_nMemPixelWidth, orientation,
                     [bytes](BYTE* d, const BYTE* s, int) { std::memcpy(d, s, size_t(bytes)); });
}

// Each word is read with memcpy rather than through a WORD pointer, split by WordToRgb under the
// current shifts, and matched with a full palette search per pixel.
BOOL CDirectSurf::ConvertCopyPixels16To8(const BYTE* data, const PALETTEENTRY* palette, int orientation) {
  if (!palette) return 0;
  return ConvertRows(this, data, 2, orientation, [palette](BYTE* d, const BYTE* s, int width) {
    for (int x = 0; x < width; x++) {
      WORD w;
      std::memcpy(&w, s + 2 * x, 2);
      BYTE r, g, b;
      WordToRgb(w, &r, &g, &b);
      d[x] = BYTE(GetNearestColor(palette, r, g, b));
    }
  });
}

// Orientation is captured so SourceRgb reads blue, green, red from bottom-up rows; a null palette
// fails before any lock.
BOOL CDirectSurf::ConvertCopyPixels24To8(const BYTE* data, const PALETTEENTRY* palette, int orientation) {
  if (!palette) return 0;
  return ConvertRows(this, data, 3, orientation, [palette, orientation](BYTE* d, const BYTE* s, int width) {
    for (int x = 0; x < width; x++) {
      BYTE r, g, b;
      SourceRgb(s + 3 * x, orientation, r, g, b);
      d[x] = BYTE(GetNearestColor(palette, r, g, b));
    }
  });
}

BOOL CDirectSurf::ConvertCopyPixels8To16(const BYTE* data, const PALETTEENTRY* palette, int orientation) {
  if (!palette) return 0;
  // The palette becomes 16-bit words once, so each pixel is one lookup; the stack table is
  // captured by reference, which holds because ConvertRows finishes before returning.
  WORD table[256];
  for (int i = 0; i < 256; i++) table[i] = RgbToWord(palette[i].peRed, palette[i].peGreen, palette[i].peBlue);
  return ConvertRows(this, data, 1, orientation, [&table](BYTE* d, const BYTE* s, int width) {
    for (int x = 0; x < width; x++) std::memcpy(d + 2 * x, &table[s[x]], 2);
  });
}

BOOL CDirectSurf::ConvertCopyPixels24To16(const BYTE* data, int orientation) {
  return ConvertRows(this, data, 3, orientation, [orientation](BYTE* d, const BYTE* s, int width) {
    for (int x = 0; x < width; x++) {
      BYTE r, g, b;
      SourceRgb(s + 3 * x, orientation, r, g, b);
      WORD w = RgbToWord(r, g, b);
      std::memcpy(d + 2 * x, &w, 2);
    }
  });
}

BOOL CDirectSurf::ConvertCopyPixels8To24(const BYTE* data, const PALETTEENTRY* palette, int orientation) {
  if (!palette) return 0;
  return ConvertRows(this, data, 1, orientation, [palette](BYTE* d, const BYTE* s, int width) {
    for (int x = 0; x < width; x++) {
      const PALETTEENTRY& e = palette[s[x]];
      // The surface takes blue, green, red whatever the source orientation.
      d[3 * x] = e.peBlue;
      d[3 * x + 1] = e.peGreen;
      d[3 * x + 2] = e.peRed;
    }
  });
}

BOOL CDirectSurf::ConvertCopyPixels16To24(const BYTE* data, int orientation) {
  // 24-bit surfaces hold blue, green, red, as the other conversions write.
  return ConvertRows(this, data, 2, orientation, [](BYTE* d, const BYTE* s, int width) {
    for (int x = 0; x < width; x++) {
      WORD w;
      std::memcpy(&w, s + 2 * x, 2);
      WordToRgb(w, &d[3 * x + 2], &d[3 * x + 1], &d[3 * x]);
    }
  });
}

BOOL CDirectSurf::ConvertCopyPixels8To32(const BYTE* data, const PALETTEENTRY* palette, int orientation) {
  if (!palette) return 0;
  // Read once; Pixel32_SetKeyed gives alpha 0 where the colour equals a non-zero key and 255
  // elsewhere.
  const DWORD key = DecodeKey();
  return ConvertRows(this, data, 1, orientation, [palette, key](BYTE* d, const BYTE* s, int width) {
    for (int x = 0; x < width; x++) {
      const PALETTEENTRY& e = palette[s[x]];
      Pixel32_SetKeyed(d + 4 * x, e.peRed, e.peGreen, e.peBlue, key);
    }
  });
}

BOOL CDirectSurf::ConvertCopyPixels24To32(const BYTE* data, int orientation) {
  const DWORD key = DecodeKey();
  return ConvertRows(this, data, 3, orientation, [orientation, key](BYTE* d, const BYTE* s, int width) {
    for (int x = 0; x < width; x++) {
      BYTE r, g, b;
      SourceRgb(s + 3 * x, orientation, r, g, b);
      Pixel32_SetKeyed(d + 4 * x, r, g, b, key);
    }
  });
}

void CDirectSurf::NormalMemcpy(BYTE* dest, const BYTE* source, DWORD count) {
  // Copies one byte at a time from the front.
  for (DWORD i = 0; i < count; i++) dest[i] = source[i];
}

// ---- PCX runs ----

namespace {

// Decodes PCX runs into nLines lines of lineLen values each. A byte below
// 192 is one value; a byte of 192 or more repeats the next byte (its low six
// bits) times, running on into the next line. False when the data ends
// before every line is complete.
bool DecodePcxLines(const BYTE* data, DWORD size, BYTE* out, size_t lineLen, size_t nLines) {
  const size_t total = lineLen * nLines;
  size_t n = 0;
  DWORD i = 0;
  // Decoding stops once every line is full; any bytes left in the data are ignored.
  while (n < total) {
    if (i >= size) return false;
    BYTE c = data[i++];
    if (c < 0xC0) {
      out[n++] = c;
      continue;
    }
    // A run byte that ends the data, with no value after it, fails.
    if (i >= size) return false;
    BYTE value = data[i++];
    // A 0xC0 byte gives count 0: its value byte is consumed and nothing is written. For example C3
    // 05 writes three 5s.
    size_t count = c & 0x3F;
    // Clamped to the space left so the run ends at the last line; its surplus is dropped.
    if (count > total - n) count = total - n;
    std::memset(out + n, value, count);
    n += count;
  }
  return true;
}

}  // namespace

BOOL CDirectSurf::UnpackPcxData8(BYTE* buffer, const BYTE* data, DWORD size, int width, int height,
                                  int lineLen) {
  if (!buffer || !data || width <= 0 || height <= 0) return 0;
  // A line holds the header's bytes per line when that covers the width,
  // else the width rounded up to even.
  const size_t even = lineLen >= width ? size_t(lineLen) : size_t(width + (width & 1));
  // For width 5, a lineLen of 4 gives 6-byte lines and a lineLen of 8 gives 8; only the first 5
  // bytes of each line reach the buffer.
  std::vector<BYTE> lines;
  try {
    // A failed allocation returns 0 instead of throwing.
    lines.resize(even * size_t(height));
  } catch (...) {
    return 0;
  }
  if (!DecodePcxLines(data, size, lines.data(), even, size_t(height))) return 0;
  // The buffer gets packed rows of width bytes, line padding dropped.
  for (int y = 0; y < height; y++) std::memcpy(buffer + size_t(y) * width, lines.data() + even * y, size_t(width));
  return 1;
}

BOOL CDirectSurf::UnpackPcxData24(BYTE* buffer, const BYTE* data, DWORD size, int width, int height,
                                  int lineLen) {
  if (!buffer || !data || width <= 0 || height <= 0) return 0;
  // A line holds the header's bytes per line when that covers the width,
  // else the width rounded up to even.
  const size_t even = lineLen >= width ? size_t(lineLen) : size_t(width + (width & 1));
  std::vector<BYTE> lines;
  try {
    lines.resize(even * 3 * size_t(height));
  } catch (...) {
    return 0;
  }
  if (!DecodePcxLines(data, size, lines.data(), even, 3 * size_t(height))) return 0;
  for (int y = 0; y < height; y++) {
    BYTE* row = buffer + size_t(y) * width * 3;
    for (int plane = 0; plane < 3; plane++) {
      const BYTE* line = lines.data() + even * (3 * size_t(y) + plane);
      // Plane p of row y becomes byte p of each 3-byte pixel, interleaving the planes in plane
      // order.
      for (int x = 0; x < width; x++) row[3 * x + plane] = line[x];
    }
  }
  return 1;
}

BOOL CDirectSurf::UnpackPcxData8(const BYTE* data, DWORD size, int lineLen) {
  if (!data || m_nDepth != 8) return 0;
  const int width = GetWidth(), height = GetHeight();
  std::vector<BYTE> rows;
  try {
    rows.resize(size_t(width) * height);
  } catch (...) {
    return 0;
  }
  // Decoding fully before locking means short or corrupt data fails without the surface ever being
  // locked.
  if (!UnpackPcxData8(rows.data(), data, size, width, height, lineLen)) return 0;
  BYTE* pixels = WorkLockBytes();
  if (!pixels) return 0;
  for (int y = 0; y < height; y++)
    std::memcpy(pixels + GetLineIndex(y), rows.data() + size_t(y) * width, size_t(width));
  WorkUnlock();
  return 1;
}

BOOL CDirectSurf::UnpackPcxData24(const BYTE* data, DWORD size, int lineLen) {
  if (!data || m_nDepth != 24) return 0;
  const int width = GetWidth(), height = GetHeight();
  std::vector<BYTE> rows;
  try {
    rows.resize(size_t(width) * height * 3);
  } catch (...) {
    return 0;
  }
  if (!UnpackPcxData24(rows.data(), data, size, width, height, lineLen)) return 0;
  BYTE* pixels = WorkLockBytes();
  if (!pixels) return 0;
  // Red, green, blue planes into the blue, green, red layout.
  for (int y = 0; y < height; y++) {
    BYTE* d = pixels + GetLineIndex(y);
    const BYTE* s = rows.data() + size_t(y) * width * 3;
    for (int x = 0; x < width; x++) {
      d[3 * x + 2] = s[3 * x];
      d[3 * x + 1] = s[3 * x + 1];
      d[3 * x] = s[3 * x + 2];
    }
  }
  WorkUnlock();
  return 1;
}

// Swaps row i with row height - 1 - i through a scratch row of m_nMemWidth bytes. For height 5,
// rows 0 and 4 swap, then 1 and 3, and row 2 stays; a height below 2 returns without locking.
void CDirectSurf::Invert() {
  const int height = GetHeight();
  if (height < 2) return;
  BYTE* pixels = WorkLockBytes();
  if (!pixels) return;
  std::vector<BYTE> temp(static_cast<size_t>(m_nMemWidth));
  for (int i = 0; i < height / 2; i++) {
    BYTE* a = pixels + GetLineIndex(i);
    BYTE* b = pixels + GetLineIndex(height - 1 - i);
    std::memcpy(temp.data(), a, temp.size());
    std::memcpy(a, b, temp.size());
    std::memcpy(b, temp.data(), temp.size());
  }
  WorkUnlock();
}

// ---- Rasteriser ----

int CDirectSurf::Scale(CDirectSurf* source, LPRECT sourceRect, int x, int y, float scale, int mode, DWORD key) {
  // Scale passes angle 0 and Rotate passes scale 1; all three return 1 whatever RenderBitmap does.
  RenderBitmap(x, y, sourceRect, this, source, 0.0f, scale, mode, key);
  return 1;
}

int CDirectSurf::Rotate(CDirectSurf* source, LPRECT sourceRect, int x, int y, float angle, int mode, DWORD key) {
  RenderBitmap(x, y, sourceRect, this, source, angle, 1.0f, mode, key);
  return 1;
}

int CDirectSurf::ScaleAndRotate(CDirectSurf* source, LPRECT sourceRect, int x, int y, float angle, float scale,
                                int mode, DWORD key) {
  RenderBitmap(x, y, sourceRect, this, source, angle, scale, mode, key);
  return 1;
}

int CDirectSurf::Scale(CDirectSurf* source, LPRECT sourceRect, LPRECT destRect, int mode, DWORD key) {
  // A null source or destination rectangle does nothing and still returns 1.
  if (!source || !destRect) return 1;
  // The default takes right and bottom as the last pixel column and row, not one past them.
  RECT src = sourceRect ? *sourceRect : RECT{0, 0, source->GetWidth() - 1, source->GetHeight() - 1};
  // Corners go clockwise from top-left, each pairing a destination corner with the same corner of
  // the source rectangle.
  CRasterVect corners[4] = {
      {float(destRect->left), float(destRect->top), float(src.left), float(src.top), 0, 0, 0},
      {float(destRect->right), float(destRect->top), float(src.right), float(src.top), 0, 0, 0},
      {float(destRect->right), float(destRect->bottom), float(src.right), float(src.bottom), 0, 0, 0},
      {float(destRect->left), float(destRect->bottom), float(src.left), float(src.bottom), 0, 0, 0},
  };
  ClipAffineMap(corners, 4, this, source, mode, key, -1, -1, -1, -1);
  return 1;
}

// The rasteriser's line takes (width, colour): the surface's two values go
// to it in that order.
int CDirectSurf::DrawLine(int x1, int y1, int x2, int y2, int colour, DWORD key, LPRECT clipRect) {
  // Without a clip rectangle, m_rect clips the line; the rasteriser's result is returned.
  RECT clip = clipRect ? *clipRect : m_rect;
  return ::DrawLine(this, x1, y1, x2, y2, colour, key, clip);
}

// ---- Debug output ----

void CDirectSurf::OutputDebugInfo(BOOL detailed) {
  UpdateDescription();
  if (!detailed) {
    DDbgTrace("Surface: width = %i, height = %i, depth = %i, pitch = %i\n", GetWidth(), GetHeight(), m_nDepth,
              GetPitch());
    return;
  }
  DDbgTrace("Surface Information for surface pointer %p:\n", static_cast<void*>(this));
  DDbgTrace("width = %i, height = %i, depth = %i, pitch = %i\n", GetWidth(), GetHeight(), m_nDepth, GetPitch());
  if (m_nDepth == 16)
    DDbgTrace("16-bit color bitmasks are: R = %04X, G = %04X, B = %04X\n", m_ddsd.ddpfPixelFormat.dwRBitMask,
              m_ddsd.ddpfPixelFormat.dwGBitMask, m_ddsd.ddpfPixelFormat.dwBBitMask);
  if (m_bTransparent) DDbgTrace("Source color key = %lu", (unsigned long)m_dwSrcColorKey);
  // Each bit is tested on its own, so several set bits print one line each in table order.
  static const struct {
    DWORD bit;
    const char* text;
  } kCaps[] = {{0x2, "DDSCAPS_ALPHA is set\n"},          {0x4, "DDSCAPS_BACKBUFFER is set\n"},
               {0x8, "DDSCAPS_COMPLEX is set\n"},        {0x10, "DDSCAPS_FLIP is set\n"},
               {0x20, "DDSCAPS_FRONTBUFFER is set\n"},   {0x40, "DDSCAPS_OFFSCREENPLAIN\tis set\n"},
               {0x80, "DDSCAPS_OVERLAY is set\n"},       {0x100, "DDSCAPS_PALETTE is set\n"},
               {0x200, "DDSCAPS_PRIMARYSURFACE is set\n"}, {0x800, "DDSCAPS_SYSTEMMEMORY is set\n"},
               {0x4000, "DDSCAPS_VIDEOMEMORY is set\n"}, {0x20000, "DDSCAPS_ZBUFFER is set\n"}};
  const DWORD caps = m_ddsd.ddsCaps.dwCaps;
  for (const auto& c : kCaps)
    if (caps & c.bit) DDbgTrace("%s", c.text);
  if (caps & DDSCAPS_ZBUFFER) {
    const char* name = "Unknown";
    // Only the listed values get a name; any other, including a combination, prints Unknown.
    switch (m_ddsd.dwZBufferBitDepth) {
      case 0x4000: name = "DDBD_1"; break;
      case 0x2000: name = "DDBD_2"; break;
      case 0x1000: name = "DDBD_4"; break;
      case 0x800: name = "DDBD_8"; break;
      case 0x400: name = "DDBD_16"; break;
      case 0x100: name = "DDBD_32"; break;
    }
    DDbgTrace("Z Buffer bit depth = %s\n", name);
  }
}
