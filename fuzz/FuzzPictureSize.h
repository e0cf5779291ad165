// Fuzz targets only: reads the picture size an image's header announces and
// refuses anything above a small size before the decoder runs. The decoders
// keep their own (much larger) limits; this keeps each run short so that a
// fuzzing minute explores many inputs instead of a few huge pictures.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzzsize {

// Largest side and pixel count a fuzz run decodes.
const uint64_t kMaxSide = 512;
const uint64_t kMaxPixels = 64 * 1024;

inline uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
inline uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }
inline uint32_t Be16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
inline uint32_t Be32(const uint8_t* p) { return Be16(p) << 16 | Be16(p + 2); }

inline bool Small(int64_t w, int64_t h, uint64_t nMaxPixels = kMaxPixels) {
  if (w < 0) w = -w;
  if (h < 0) h = -h;
  return uint64_t(w) <= kMaxSide && uint64_t(h) <= kMaxSide && uint64_t(w) * uint64_t(h) <= nMaxPixels;
}

// JPEG 2000 decoding costs far more a pixel, and each tile costs on its own.
const uint64_t kMaxJp2Pixels = 16 * 1024;
const uint64_t kMaxJp2Tiles = 64;

// Every JPEG frame header (SOFn) and JPEG 2000 size marker (SIZ) anywhere in
// the data must be small; a decoder finds none elsewhere.
inline bool JpegFramesSmall(const uint8_t* d, size_t n) {
  for (size_t i = 0; i + 9 <= n; i++) {
    if (d[i] != 0xFF) continue;
    const uint8_t m = d[i + 1];
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC && !Small(Be16(d + i + 7), Be16(d + i + 5)))
      return false;
  }
  return true;
}

inline bool Jp2SizesSmall(const uint8_t* d, size_t n) {
  for (size_t i = 0; i + 2 <= n; i++) {
    if (d[i] != 0xFF || d[i + 1] != 0x51) continue;
    // SIZ: length, capabilities, Xsiz, Ysiz, XOsiz, YOsiz, tile sizes and
    // offsets, component count.
    if (i + 40 > n) return false;
    const int64_t w = int64_t(Be32(d + i + 6)) - int64_t(Be32(d + i + 14));
    const int64_t h = int64_t(Be32(d + i + 10)) - int64_t(Be32(d + i + 18));
    if (!Small(w, h, kMaxJp2Pixels) || Be16(d + i + 38) > 4) return false;
    const uint64_t tw = Be32(d + i + 22), th = Be32(d + i + 26);
    if (tw == 0 || th == 0) return false;
    const uint64_t aw = uint64_t(w < 0 ? -w : w), ah = uint64_t(h < 0 ? -h : h);
    if (((aw + tw - 1) / tw) * ((ah + th - 1) / th) > kMaxJp2Tiles) return false;
  }
  // The file format's image header box.
  for (size_t i = 0; i + 16 <= n; i++) {
    if (d[i] == 'i' && d[i + 1] == 'h' && d[i + 2] == 'd' && d[i + 3] == 'r' &&
        !Small(Be32(d + i + 8), Be32(d + i + 4), kMaxJp2Pixels))
      return false;
  }
  return true;
}

// By the surface loaders' type codes: 1 BMP, 2 PCX, 4 PID, 5 JPEG, 6 PNG,
// 7 JPEG 2000, 8 TGA. Other types pass (their loaders refuse them early).
inline bool PictureSmall(int nType, const uint8_t* d, size_t n) {
  switch (nType) {
    case 1: return n < 26 || Small(int32_t(Le32(d + 18)), int32_t(Le32(d + 22)));
    case 2: return n < 12 || Small(int64_t(Le16(d + 8)) - Le16(d + 4) + 1, int64_t(Le16(d + 10)) - Le16(d + 6) + 1);
    case 4: return n < 16 || Small(int32_t(Le32(d + 8)), int32_t(Le32(d + 12)));
    case 5: return JpegFramesSmall(d, n);
    case 6: return n < 24 || Small(Be32(d + 16), Be32(d + 20));
    case 7: return Jp2SizesSmall(d, n);
    case 8: return n < 16 || Small(Le16(d + 12), Le16(d + 14));
    default: return true;
  }
}

}  // namespace fuzzsize
