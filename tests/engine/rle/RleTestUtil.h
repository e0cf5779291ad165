// Helpers of the run-length sprite tests: sprite items built by hand and
// pixel buffers described as locked surfaces.
#pragma once

#include <vector>

#include "engine/ddraw/DirectSurf.h"
#include "engine/ddraw/SurfaceBits.h"
#include "engine/rle/RLESprite.h"

namespace rletest {

typedef std::vector<BYTE> Bytes;

inline void Put32(Bytes& b, size_t at, DWORD v) {
  for (int i = 0; i < 4; ++i) b[at + i] = BYTE(v >> (8 * i));
}
inline DWORD Get32(const Bytes& b, size_t at) {
  return DWORD(b[at]) | (DWORD(b[at + 1]) << 8) | (DWORD(b[at + 2]) << 16) | (DWORD(b[at + 3]) << 24);
}

// A sprite item: header, runs and, with the palette flag, 256 entries whose
// entry i is (i, 255 - i, i / 2).
inline Bytes MakeItem(DWORD flags, DWORD width, DWORD height, const Bytes& runs, DWORD keyWord = 0) {
  Bytes item;
  item.reserve(RLEHDR_SIZE + runs.size() + 768);
  item.resize(RLEHDR_SIZE, 0);
  Put32(item, 4, flags);
  Put32(item, 8, width);
  Put32(item, 12, height);
  Put32(item, 24, keyWord);
  for (BYTE b : runs) item.push_back(b);
  if (flags & RLEHDR_PALETTE)
    for (int i = 0; i < 256; ++i) {
      item.push_back(BYTE(i));
      item.push_back(BYTE(255 - i));
      item.push_back(BYTE(i / 2));
    }
  return item;
}

// The 5-6-5 layout the 16-bit tests draw in.
inline void Use565() { CDirectSurf::SetShiftsFromMasks(0xF800, 0x07E0, 0x001F); }
inline void Use555() { CDirectSurf::SetShiftsFromMasks(0x7C00, 0x03E0, 0x001F); }

// A target of width x height pixels over a vector, pre-filled.
struct Target8 {
  Target8(int w, int h, BYTE fill = 0xEE) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  CSurfaceBits Bits() { return CSurfaceBits(pixels.data(), width, width, height, 1); }
  BYTE& At(int x, int y) { return pixels[size_t(y) * width + x]; }
  int width, height;
  Bytes pixels;
};

struct Target16 {
  Target16(int w, int h, WORD fill = 0x1234) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  CSurfaceBits Bits() {
    return CSurfaceBits(reinterpret_cast<BYTE*>(pixels.data()), width * 2, width, height, 2);
  }
  WORD& At(int x, int y) { return pixels[size_t(y) * width + x]; }
  int width, height;
  std::vector<WORD> pixels;
};

}  // namespace rletest
