// The one place that composes and splits 32-bit pixels. A pixel is four
// bytes in memory order red, green, blue, alpha (alpha 255 opaque). A colour
// key is compared byte-wise: bytes 0, 1, 2 against key bits 24-31, 16-23 and
// 8-15, so magenta is 0xFF00FF00. Fonts, recolouring, conversions and
// loaders all go through these helpers.
#pragma once

#include "platform/WinTypes.h"

enum { PIXEL32_RED = 0, PIXEL32_GREEN = 1, PIXEL32_BLUE = 2, PIXEL32_ALPHA = 3 };

inline void Pixel32_Set(BYTE* p, BYTE r, BYTE g, BYTE b, BYTE a) {
  p[PIXEL32_RED] = r;
  p[PIXEL32_GREEN] = g;
  p[PIXEL32_BLUE] = b;
  p[PIXEL32_ALPHA] = a;
}
inline BYTE Pixel32_Red(const BYTE* p) { return p[PIXEL32_RED]; }
inline BYTE Pixel32_Green(const BYTE* p) { return p[PIXEL32_GREEN]; }
inline BYTE Pixel32_Blue(const BYTE* p) { return p[PIXEL32_BLUE]; }
inline BYTE Pixel32_Alpha(const BYTE* p) { return p[PIXEL32_ALPHA]; }
inline void Pixel32_SetAlpha(BYTE* p, BYTE a) { p[PIXEL32_ALPHA] = a; }

// The key of a colour: (r << 24) | (g << 16) | (b << 8).
inline DWORD Pixel32_KeyFromRgb(BYTE r, BYTE g, BYTE b) {
  return (DWORD(r) << 24) | (DWORD(g) << 16) | (DWORD(b) << 8);
}
inline bool Pixel32_RgbMatchesKey(BYTE r, BYTE g, BYTE b, DWORD key) {
  return r == BYTE(key >> 24) && g == BYTE(key >> 16) && b == BYTE(key >> 8);
}
inline bool Pixel32_MatchesKey(const BYTE* p, DWORD key) {
  return Pixel32_RgbMatchesKey(p[PIXEL32_RED], p[PIXEL32_GREEN], p[PIXEL32_BLUE], key);
}
// An opaque pixel, or a transparent one where it equals a non-zero key.
inline void Pixel32_SetKeyed(BYTE* p, BYTE r, BYTE g, BYTE b, DWORD key) {
  Pixel32_Set(p, r, g, b, (key != 0 && Pixel32_RgbMatchesKey(r, g, b, key)) ? 0 : 255);
}
// The fill value of a colour for a 32-bit surface's colour fill.
inline DWORD Pixel32_FillValue(BYTE r, BYTE g, BYTE b, BYTE a = 255) {
  return DWORD(r) | (DWORD(g) << 8) | (DWORD(b) << 16) | (DWORD(a) << 24);
}
