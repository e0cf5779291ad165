// CDirectSurf: the engine's own PID image format. A 32-byte header of eight
// little-endian words (word 1 flags, 2 width, 3 height, 4 and 5 drawing
// offsets, 6 the sprite key index), then 8-bit palette indices coded in PCX
// runs (rows of exactly width bytes, runs crossing rows), and with flag 0x80
// a closing palette of 256 red, green, blue triples. Flag 0x20 marks
// run-length sprite data, which is not a surface image.
#include <cstring>
#include <vector>

#include "engine/ddraw/DirectSurf.h"
#include "platform/ByteOrder.h"

namespace {

enum {
  PID_TRANSPARENT = 0x1,
  PID_VIDEOMEMORY = 0x2,
  PID_SYSTEMMEMORY = 0x4,
  PID_PALETTE = 0x80,
  PID_HEADER = 32
};

const long long kPidMaxSide = 16384;
const long long kPidMaxPixels = 64LL * 1024 * 1024;

}  // namespace

BOOL CDirectSurf::PidCommon(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, bool bInit, DWORD caps, DWORD key) {
  if (!bytes || size < PID_HEADER) return 0;
  const DWORD flags = ReadLE32(bytes + 4);
  const long long width = LONG(ReadLE32(bytes + 8));
  const long long height = LONG(ReadLE32(bytes + 12));
  if (width <= 0 || height <= 0 || width > kPidMaxSide || height > kPidMaxSide || width * height > kPidMaxPixels)
    return 0;
  if (width % 4 != 0) return 0;

  if (bInit) {
    if (flags & PID_SYSTEMMEMORY)
      caps = (caps & ~DWORD(DDSCAPS_VIDEOMEMORY)) | DDSCAPS_SYSTEMMEMORY;
    else if (flags & PID_VIDEOMEMORY)
      caps &= ~DWORD(DDSCAPS_SYSTEMMEMORY);
  } else if (width != GetWidth() || height != GetHeight()) {
    return 0;
  }

  // The runs end where the palette begins.
  DWORD coded = size - PID_HEADER;
  PALETTEENTRY palette[256];
  const PALETTEENTRY* pPalette = nullptr;
  if (flags & PID_PALETTE) {
    if (size <= 768 + PID_HEADER) return 0;
    const BYTE* rgb = bytes + size - 768;
    for (int i = 0; i < 256; i++) {
      palette[i].peRed = rgb[3 * i];
      palette[i].peGreen = rgb[3 * i + 1];
      palette[i].peBlue = rgb[3 * i + 2];
      palette[i].peFlags = 0;
    }
    pPalette = palette;
    coded = size - PID_HEADER - 768;
  } else if (mgr && mgr->HaveConversionColors()) {
    pPalette = mgr->GetConversionColors();
  } else if (!mgr || mgr->GetDepth() != 8) {
    return 0;
  }

  if (bInit && !Init(mgr, int(width), int(height), 0, caps)) return 0;

  const BYTE* runs = bytes + PID_HEADER;
  if (m_nDepth == 8) {
    // Rows of width bytes (a multiple of 4): no pad value to drop.
    if (!UnpackPcxData8(runs, coded)) return 0;
  } else {
    if (!pPalette) return 0;
    std::vector<BYTE> buffer;
    try {
      buffer.resize(size_t(width) * size_t(height));
    } catch (...) {
      return 0;
    }
    if (!UnpackPcxData8(buffer.data(), runs, coded, int(width), int(height))) return 0;
    m_nSrcRowStride = 0;
    if (!ConvertCopyPixels(buffer.data(), 8, pPalette, DSURF_TOPDOWN)) return 0;
  }
  if (flags & PID_TRANSPARENT) SetSrcColorKey(key);
  return 1;
}

BOOL CDirectSurf::InitPid(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD caps, DWORD key) {
  return PidCommon(mgr, bytes, size, true, caps, key);
}

BOOL CDirectSurf::InitPid(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps, DWORD key) {
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!ReadWholeFile(path, data, size)) return 0;
  BOOL ok = InitPid(mgr, data, size, caps, key);
  delete[] data;
  return ok;
}

BOOL CDirectSurf::LoadPid(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD key) {
  return PidCommon(mgr, bytes, size, false, 0, key);
}

BOOL CDirectSurf::LoadPid(CDirectDrawMgr* mgr, LPCSTR path, DWORD key) {
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!ReadWholeFile(path, data, size)) return 0;
  BOOL ok = LoadPid(mgr, data, size, key);
  delete[] data;
  return ok;
}
