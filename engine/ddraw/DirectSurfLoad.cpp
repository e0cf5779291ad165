// CDirectSurf: image loaders (BMP and PCX decoded here; PNG, JPEG, JPEG 2000
// and TGA through the image class; the custom format through the
// registered decoder) and the BMP writer.
//
// Every length, offset and size read from the data is checked against the
// data before use; a failure answers 0 and touches no pixel outside the
// surface. An Init loader makes the surface sized to the image; a Load
// loader refills a surface of the same size.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/core/CustomImageDecoder.h"
#include "engine/core/ImageMgr.h"
#include "engine/ddraw/DirectPal.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/ddraw/Pixel32.h"
#include "platform/ddraw/PixelArena.h"
#include "platform/kitimage/KitImage.h"
#include "platform/mfc/File.h"
#include "platform/ByteOrder.h"

// Only the value 1 sends PNG alpha into the pixels, through PngAlphaRule; any other value loads
// PNGs without alpha.
BYTE g_bLoadPngAlphaMasks = 0;
// Only the value 1 makes InitKitImage and LoadKitImage take the image's alpha into the pixels.
BYTE g_bLoadKitImageAlphaMasks = 1;

namespace {

// Largest image side and pixel count the loaders accept.
const long long kMaxSide = 16384;
// The pixel cap binds before the side cap: 16384 by 4096 is exactly 67,108,864 pixels and passes,
// while 16384 by 16384 fails.
const long long kMaxPixels = 64LL * 1024 * 1024;
// Largest file a loader reads whole.
const unsigned long kMaxFileBytes = 1UL << 30;

// How a loader treats alpha: ignore it, write it into the alpha byte of a 32-bit surface's pixels,
// or keep it in the separate m_pAlphaMask plane, one byte per pixel.
enum { ALPHA_NONE = 0, ALPHA_PIXELS = 1, ALPHA_PLANE = 2 };

bool SizeAccepted(long long width, long long height) {
  // The sides are checked before the product, so width * height never exceeds 16384 squared in
  // long long; zero and negative sides fail.
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

void RgbToPaletteEntries(const BYTE* rgb, PALETTEENTRY* entries) {
  // Reads exactly 768 bytes as 256 red, green, blue triples; the caller must have that many bytes.
  for (int i = 0; i < 256; i++) {
    entries[i].peRed = rgb[3 * i];
    entries[i].peGreen = rgb[3 * i + 1];
    entries[i].peBlue = rgb[3 * i + 2];
    entries[i].peFlags = 0;
  }
}

}  // namespace

bool CDirectSurf::ReadWholeFile(LPCSTR path, BYTE*& data, DWORD& size) {
  // The outputs are cleared first, so every failure leaves null and 0. An empty file or one over 1
  // GiB fails, and a short read frees the buffer; on success the caller owns data and frees it
  // with delete[].
  data = nullptr;
  size = 0;
  CFile file;
  if (!path || !file.Open(path, CFile::modeRead)) return false;
  unsigned long length = file.GetLength();
  if (length == 0 || length > kMaxFileBytes) return false;
  BYTE* buffer = new (std::nothrow) BYTE[length];
  if (!buffer) return false;
  if (file.Read(buffer, length) != length) {
    delete[] buffer;
    return false;
  }
  data = buffer;
  size = DWORD(length);
  return true;
}

// Runs a memory loader over a whole file.
#define DSURF_FROM_FILE(path, call)                    \
  do {                                                 \
    BYTE* data_ = nullptr;                             \
    DWORD size_ = 0;                                   \
    if (!ReadWholeFile((path), data_, size_)) return 0; \
    const BYTE* bytes = data_;                         \
    DWORD size = size_;                                \
    BOOL ok_ = (call);                                 \
    delete[] data_;                                    \
    return ok_;                                        \
  } while (0)

// ---- BMP ----

BOOL CDirectSurf::BmpCommon(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, bool bInit, DWORD caps) {
  // 54 bytes is the 14-byte file header plus the 40-byte information header. The offsets read
  // below follow the BMP layout: 10 pixel offset, 14 header size, 18 width, 22 height, 28 bit
  // count, 30 compression, 46 colours used.
  if (!bytes || size < 54) return 0;
  const long long width = LONG(ReadLE32(bytes + 18));
  const long long height = LONG(ReadLE32(bytes + 22));
  const int bits = ReadLE16(bytes + 28);
  if (bits != 8 && bits != 24) return 0;
  // Only uncompressed rows are decoded: run-length data read as rows would
  // load as garbage.
  if (ReadLE32(bytes + 30) != 0) return 0;
  if (!SizeAccepted(width, height)) return 0;  // top-down (negative) heights too
  // Rows are padded to 4 bytes: width 101 at 24 bits gives 303 bytes, rounded to 304; at 8 bits,
  // 101 becomes 104.
  const long long rowBytes = ((width * bits / 8) + 3) & ~3LL;
  const long long offset = ReadLE32(bytes + 10);
  // Every row must lie in the data: 101 by 50 at 24 bits with offset 54 needs 54 + 304 * 50 =
  // 15254 bytes.
  if (offset < 54 || offset + rowBytes * height > (long long)size) return 0;
  // The colour table follows the information header, whatever its size
  // (40, 108 or 124 bytes); it may list fewer than 256 colours.
  const long long headerSize = ReadLE32(bytes + 14);
  const long long tableStart = 14 + headerSize;
  long long nColors = ReadLE32(bytes + 46);
  if (nColors == 0) nColors = 256;
  // Only 8-bit files use the table, so only they are checked: it must end by the pixel offset.
  // Example: a 40-byte header with 256 colours needs an offset of at least 54 + 1024 = 1078.
  if (bits == 8 && (headerSize < 40 || nColors > 256 || tableStart + 4 * nColors > offset)) return 0;

  // Init makes the surface the image's size; a Load keeps the surface and fails unless the sizes
  // match, before any pixel is touched.
  if (bInit) {
    if (!Init(mgr, int(width), int(height), 0, caps)) return 0;
  } else if (width != GetWidth() || height != GetHeight()) {
    return 0;
  }

  PALETTEENTRY palette[256];
  const PALETTEENTRY* pPalette = nullptr;
  // Equal depths copy directly. An 8-bit surface maps other depths through the manager's
  // conversion colours and fails without them. An 8-bit file on a deeper surface uses the file's
  // own table, stored blue, green, red, with unlisted entries left black. A 24-bit file on another
  // deeper surface converts with no palette.
  if (bits != m_nDepth) {
    if (m_nDepth == 8) {
      if (!mgr || !mgr->HaveConversionColors()) return 0;
      pPalette = mgr->GetConversionColors();
    } else if (bits == 8) {
      const BYTE* table = bytes + tableStart;
      std::memset(palette, 0, sizeof(palette));
      for (int i = 0; i < int(nColors); i++) {
        palette[i].peRed = table[4 * i + 2];
        palette[i].peGreen = table[4 * i + 1];
        palette[i].peBlue = table[4 * i];
        palette[i].peFlags = 0;
      }
      pPalette = palette;
    }
  }
  // The file's padded row length is set only for this copy and cleared afterwards.
  m_nSrcRowStride = int(rowBytes);
  BOOL ok = bits == m_nDepth ? CopyPixels(bytes + offset, DSURF_BOTTOMUP)
                             : ConvertCopyPixels(bytes + offset, bits, pPalette, DSURF_BOTTOMUP);
  m_nSrcRowStride = 0;
  return ok;
}

BOOL CDirectSurf::InitBmp(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD caps) {
  return BmpCommon(mgr, bytes, size, true, caps);
}
BOOL CDirectSurf::InitBmp(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps) {
  DSURF_FROM_FILE(path, InitBmp(mgr, bytes, size, caps));
}
BOOL CDirectSurf::LoadBmp(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size) {
  return BmpCommon(mgr, bytes, size, false, 0);
}
BOOL CDirectSurf::LoadBmp(CDirectDrawMgr* mgr, LPCSTR path) { DSURF_FROM_FILE(path, LoadBmp(mgr, bytes, size)); }

// ---- PCX ----

BOOL CDirectSurf::PcxCommon(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, bool bInit, DWORD caps) {
  if (!bytes || size < 128) return 0;
  // The window fields are inclusive: xmin 0 and xmax 319 give a width of 320. A max below its min
  // gives a side of zero or less, which SizeAccepted rejects.
  const long long width = (long long)ReadLE16(bytes + 8) - ReadLE16(bytes + 4) + 1;
  const long long height = (long long)ReadLE16(bytes + 10) - ReadLE16(bytes + 6) + 1;
  const int planes = bytes[65];
  int bits;
  // The depth comes from the plane count at offset 65 alone: one plane is read as 8-bit, three as
  // 24-bit, and any other count fails.
  if (planes == 1)
    bits = 8;
  else if (planes == 3)
    bits = 24;
  else
    return 0;
  if (!SizeAccepted(width, height)) return 0;

  if (bInit) {
    if (!Init(mgr, int(width), int(height), 0, caps)) return 0;
  } else if (width != GetWidth() || height != GetHeight()) {
    return 0;
  }

  PALETTEENTRY palette[256];
  const PALETTEENTRY* pPalette = nullptr;
  // Run data starts after the 128-byte header and, when the file's palette is taken, stops 768
  // bytes before the end.
  DWORD coded = size - 128;
  if (bits != m_nDepth) {
    if (m_nDepth == 8) {
      if (!mgr || !mgr->HaveConversionColors()) return 0;
      pPalette = mgr->GetConversionColors();
    } else if (bits == 8) {
      // The palette closes the data; the runs end before it.
      if (size <= 128 + 768) return 0;
      RgbToPaletteEntries(bytes + size - 768, palette);
      pPalette = palette;
      coded = size - 128 - 768;
    }
  }
  const BYTE* runs = bytes + 128;
  // Bytes per line (header offset 66); odd values are fine.
  const int lineLen = ReadLE16(bytes + 66);
  // Equal depths unpack straight into the surface; otherwise the runs decode into a top-down
  // buffer that is then converted.
  if (bits == m_nDepth)
    return bits == 8 ? UnpackPcxData8(runs, coded, lineLen) : UnpackPcxData24(runs, coded, lineLen);

  const size_t pixelBytes = bits / 8;
  std::vector<BYTE> buffer;
  try {
    // At most 64Mi pixels at 3 bytes each, 192 MiB; a failed allocation throws and the load
    // answers 0.
    buffer.resize(size_t(width) * size_t(height) * pixelBytes);
  } catch (...) {
    return 0;
  }
  BOOL ok = bits == 8 ? UnpackPcxData8(buffer.data(), runs, coded, int(width), int(height), lineLen)
                      : UnpackPcxData24(buffer.data(), runs, coded, int(width), int(height), lineLen);
  if (!ok) return 0;
  m_nSrcRowStride = 0;
  return ConvertCopyPixels(buffer.data(), bits, pPalette, DSURF_TOPDOWN);
}

BOOL CDirectSurf::InitPcx(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD caps) {
  return PcxCommon(mgr, bytes, size, true, caps);
}
BOOL CDirectSurf::InitPcx(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps) {
  DSURF_FROM_FILE(path, InitPcx(mgr, bytes, size, caps));
}
BOOL CDirectSurf::LoadPcx(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size) {
  return PcxCommon(mgr, bytes, size, false, 0);
}
BOOL CDirectSurf::LoadPcx(CDirectDrawMgr* mgr, LPCSTR path) { DSURF_FROM_FILE(path, LoadPcx(mgr, bytes, size)); }

// The image manager's source colour key while m_bDecodeKeyed is set; otherwise 0, which RowsDone
// treats as no key.
DWORD CDirectSurf::DecodeKey() const { return m_bDecodeKeyed ? CImageMgr::GetSourceColorKey() : 0; }

// ---- Formats of the image class ----

BOOL CDirectSurf::InitFromKitImage(CDirectDrawMgr* mgr, CKitImage& image, bool bInit, DWORD caps, int nAlphaRule,
                                   bool bRaiseTo24, bool bCheckValid) {
  if (bCheckValid && !image.IsValid()) return 0;
  if (!image.IsValid()) return 0;
  // A depth other than 24 is raised only when bRaiseTo24 is set, as the PNG loaders do; otherwise
  // the load fails.
  if (image.GetBpp() != 24) {
    if (!bRaiseTo24 || !image.IncreaseBpp(24) || image.GetBpp() != 24) return 0;
  }
  const int width = int(image.GetWidth()), height = int(image.GetHeight());
  const bool bAlpha = nAlphaRule != ALPHA_NONE && image.AlphaIsValid();

  if (bInit) {
    // A surface that takes alpha is made in system memory, not video memory, whatever the caps
    // ask.
    if (bAlpha) caps = (caps & ~DWORD(DDSCAPS_VIDEOMEMORY)) | DDSCAPS_SYSTEMMEMORY;
    if (!Init(mgr, width, height, 0, caps)) return 0;
  } else if (width != GetWidth() || height != GetHeight()) {
    return 0;
  }

  const PALETTEENTRY* pPalette = nullptr;
  // An 8-bit surface needs the manager's conversion colours; without them the load fails.
  if (m_nDepth == 8) {
    if (!mgr || !mgr->HaveConversionColors()) return 0;
    pPalette = mgr->GetConversionColors();
  }
  if (bAlpha && nAlphaRule == ALPHA_PIXELS && m_nDepth == 32) {
    // Colours and alpha in one lock: on a render target every lock starts
    // from a cleared buffer, so a second pass would lose the colours.
    const BYTE* bits = image.GetBits(0);
    const size_t stride = size_t(image.GetEffWidth());
    // Each image row must hold at least 3 bytes per pixel. Surface row r reads image row height -
    // 1 - r: with height 100, row 0 reads image row 99.
    if (!bits || stride < size_t(width) * 3) return 0;
    const DWORD key = DecodeKey();
    BYTE* pixels = WorkLockBytes();
    if (!pixels) return 0;
    for (int r = 0; r < height; r++) {
      const int nKitRow = height - 1 - r;  // the image's rows run bottom-up
      const BYTE* src = bits + stride * size_t(nKitRow);
      BYTE* row = pixels + GetLineIndex(r);
      for (int x = 0; x < width; x++) {
        // Bottom-up rows hold blue, green, red.
        Pixel32_SetKeyed(row + 4 * x, src[3 * x + 2], src[3 * x + 1], src[3 * x], key);
        Pixel32_SetAlpha(row + 4 * x, image.AlphaGet(x, nKitRow));
      }
    }
    WorkUnlock();
    return 1;
  }
  // The remaining cases: a 24-bit surface copies rows, other depths convert. ALPHA_PIXELS on a
  // surface that isn't 32-bit loads no alpha.
  m_nSrcRowStride = int(image.GetEffWidth());
  BOOL ok = m_nDepth == 24 ? CopyPixels(image.GetBits(0), DSURF_BOTTOMUP)
                           : ConvertCopyPixels(image.GetBits(0), 24, pPalette, DSURF_BOTTOMUP);
  m_nSrcRowStride = 0;
  if (!ok) return 0;

  if (bAlpha && nAlphaRule == ALPHA_PLANE) {
    // Any earlier mask is freed first. The mask is stored top-down, width * height bytes; if it
    // cannot be allocated, the load still succeeds with no mask.
    delete[] m_pAlphaMask;
    m_pAlphaMask = new (std::nothrow) BYTE[size_t(width) * size_t(height)];
    if (m_pAlphaMask) {
      for (int r = 0; r < height; r++)
        for (int x = 0; x < width; x++) m_pAlphaMask[size_t(r) * width + x] = image.AlphaGet(x, height - 1 - r);
    }
  }
  return 1;
}

// PNG alpha goes into the pixels only while the game asks for PNG alpha masks.
static int PngAlphaRule() { return g_bLoadPngAlphaMasks == 1 ? ALPHA_PIXELS : ALPHA_NONE; }

BOOL CDirectSurf::InitFromKitBytes(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD format, bool bInit,
                                   DWORD caps, int nAlphaRule, bool bRaiseTo24) {
  if (!bytes || !size) return 0;
  // PNG and JPEG go straight into the rows of a 32-bit surface, one pass:
  // a new surface made to the picture's size, or for a refill a scratch
  // block copied in once the whole picture decoded, so that bad data leaves
  // the old picture as it was. Other depths take the image-class path.
  class CSurfRows : public IKitImageRowSink {
   public:
    CDirectSurf* m_pSurf = nullptr;
    CDirectDrawMgr* m_pMgr = nullptr;
    // m_bOtherDepth tells the caller that Init made a surface that isn't 32-bit, so it retries
    // through the image class; m_bLocked says a WorkUnlock is owed.
    bool m_bInit = false, m_bTakeAlpha = false, m_bOtherDepth = false, m_bLocked = false;
    DWORD m_dwCaps = 0, m_dwKey = 0, m_nWidth = 0;
    int m_nRule = ALPHA_NONE;
    BYTE* m_pBits = nullptr;
    long m_nPitch = 0;
    // The refill's scratch block: pixel memory, so that the screens loaded
    // one after another (all of one size) reuse one block.
    BYTE* m_pScratch = nullptr;
    size_t m_nScratchBytes = 0;
    ~CSurfRows() { PixelArena_Free(m_pScratch, m_nScratchBytes); }

    bool Begin(DWORD w, DWORD h, bool bHasAlpha) override {
      m_bTakeAlpha = m_nRule == ALPHA_PIXELS && bHasAlpha;
      m_nWidth = w;
      // Refill: the sizes must match, and rows go to a scratch block of w * h * 4 bytes with a
      // pitch of w * 4; 640 by 480 takes 1,228,800 bytes at a pitch of 2560.
      if (!m_bInit) {
        if (int(w) != m_pSurf->GetWidth() || int(h) != m_pSurf->GetHeight()) return false;
        m_nScratchBytes = size_t(w) * h * 4;
        m_pScratch = PixelArena_Alloc(m_nScratchBytes, false);
        m_pBits = m_pScratch;
        m_nPitch = long(w) * 4;
        return m_pBits != nullptr;
      }
      DWORD caps = m_dwCaps;
      if (m_bTakeAlpha) caps = (caps & ~DWORD(DDSCAPS_VIDEOMEMORY)) | DDSCAPS_SYSTEMMEMORY;
      // The decoder writes every row, or the surface is dropped: the new
      // pixels are not cleared first.
      if (!m_pSurf->Init(m_pMgr, int(w), int(h), 0, caps | DDSCAPS_FILLEDBYMAKER)) return false;
      // Returning false here stops the decode; the caller then drops the surface and decodes again
      // through the image class.
      if (m_pSurf->m_nDepth != 32) {
        m_bOtherDepth = true;
        return false;
      }
      m_pBits = m_pSurf->WorkLockBytes();
      m_bLocked = m_pBits != nullptr;
      m_nPitch = m_pSurf->GetPitch();
      return m_bLocked;
    }
    // Row addresses come from the pitch: the surface's for a new surface, or w * 4 for the scratch
    // block.
    BYTE* Row(DWORD nRow) override { return m_pBits + m_nPitch * long(nRow); }
    // Without the picture's alpha, the source colour key makes its colour transparent.
    void RowsDone(DWORD nFirst, DWORD nCount) override {
      // Keying runs over each finished band of rows, only when the picture's alpha is not taken
      // and a key is set.
      if (m_bTakeAlpha || !m_dwKey) return;
      for (DWORD r = nFirst; r < nFirst + nCount; r++) {
        BYTE* p = Row(r);
        for (DWORD x = 0; x < m_nWidth; x++, p += 4)
          if (Pixel32_MatchesKey(p, m_dwKey)) Pixel32_SetAlpha(p, 0);
      }
    }
  };
  // The row path needs JPEG or PNG without an alpha plane, and either a surface not yet made
  // (Init) or a 32-bit surface (Load). Example: LoadPng on a 16-bit surface goes straight to the
  // image class.
  if ((format == KITIMAGE_FORMAT_JPG || format == KITIMAGE_FORMAT_PNG) && nAlphaRule != ALPHA_PLANE &&
      (bInit ? !IsValid() : m_nDepth == 32)) {
    CSurfRows rows;
    rows.m_pSurf = this;
    rows.m_pMgr = mgr;
    rows.m_bInit = bInit;
    rows.m_dwCaps = caps;
    rows.m_nRule = nAlphaRule;
    rows.m_dwKey = DecodeKey();
    CKitImage decoder;
    bool bOk = decoder.DecodeRgbaRows(bytes, size, format, nAlphaRule == ALPHA_PIXELS, &rows);
    // The lock taken in Begin is released whether the decode succeeded or not.
    if (rows.m_bLocked) WorkUnlock();
    // Only a complete refill reaches the surface, one pitch of w * 4 bytes per row, so a failed
    // decode leaves the old picture.
    if (bOk && !bInit) {
      BYTE* pixels = WorkLockBytes();
      if (!pixels) return 0;
      for (int r = 0; r < GetHeight(); r++)
        std::memcpy(pixels + GetLineIndex(r), rows.Row(DWORD(r)), size_t(rows.m_nPitch));
      WorkUnlock();
    }
    if (bOk) return 1;
    // A failed Init drops the half-made surface; only the other-depth case goes on to the image
    // class, which makes the surface again.
    if (bInit && IsValid()) Term();
    if (!rows.m_bOtherDepth) return 0;
  }
  CKitImage image(bytes, size, format);
  return InitFromKitImage(mgr, image, bInit, caps, nAlphaRule, bRaiseTo24, true);
}

// The depth argument is unused. JPEG takes no alpha and is not raised to 24 bits; PNG is raised
// and takes alpha as PngAlphaRule says; JPEG 2000 keeps alpha as a plane; TGA takes none.
BOOL CDirectSurf::InitJpg(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD caps, int) {
  return InitFromKitBytes(mgr, bytes, size, KITIMAGE_FORMAT_JPG, true, caps, ALPHA_NONE, false);
}
BOOL CDirectSurf::InitJpg(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps, int depth) {
  DSURF_FROM_FILE(path, InitJpg(mgr, bytes, size, caps, depth));
}
BOOL CDirectSurf::LoadJpg(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, int) {
  return InitFromKitBytes(mgr, bytes, size, KITIMAGE_FORMAT_JPG, false, 0, ALPHA_NONE, false);
}
BOOL CDirectSurf::LoadJpg(CDirectDrawMgr* mgr, LPCSTR path, int depth) {
  DSURF_FROM_FILE(path, LoadJpg(mgr, bytes, size, depth));
}

BOOL CDirectSurf::InitPng(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD caps, int) {
  return InitFromKitBytes(mgr, bytes, size, KITIMAGE_FORMAT_PNG, true, caps, PngAlphaRule(), true);
}
BOOL CDirectSurf::InitPng(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps, int depth) {
  DSURF_FROM_FILE(path, InitPng(mgr, bytes, size, caps, depth));
}
BOOL CDirectSurf::LoadPng(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, int) {
  return InitFromKitBytes(mgr, bytes, size, KITIMAGE_FORMAT_PNG, false, 0, PngAlphaRule(), true);
}
BOOL CDirectSurf::LoadPng(CDirectDrawMgr* mgr, LPCSTR path, int depth) {
  DSURF_FROM_FILE(path, LoadPng(mgr, bytes, size, depth));
}

BOOL CDirectSurf::InitJp2(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD caps) {
  return InitFromKitBytes(mgr, bytes, size, KITIMAGE_FORMAT_JP2, true, caps, ALPHA_PLANE, false);
}
BOOL CDirectSurf::InitJp2(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps) {
  DSURF_FROM_FILE(path, InitJp2(mgr, bytes, size, caps));
}
BOOL CDirectSurf::LoadJp2(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size) {
  return InitFromKitBytes(mgr, bytes, size, KITIMAGE_FORMAT_JP2, false, 0, ALPHA_PLANE, false);
}
BOOL CDirectSurf::LoadJp2(CDirectDrawMgr* mgr, LPCSTR path) { DSURF_FROM_FILE(path, LoadJp2(mgr, bytes, size)); }

BOOL CDirectSurf::InitTga(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD caps) {
  return InitFromKitBytes(mgr, bytes, size, KITIMAGE_FORMAT_TGA, true, caps, ALPHA_NONE, false);
}
BOOL CDirectSurf::InitTga(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps) {
  DSURF_FROM_FILE(path, InitTga(mgr, bytes, size, caps));
}
BOOL CDirectSurf::LoadTga(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size) {
  return InitFromKitBytes(mgr, bytes, size, KITIMAGE_FORMAT_TGA, false, 0, ALPHA_NONE, false);
}
BOOL CDirectSurf::LoadTga(CDirectDrawMgr* mgr, LPCSTR path) { DSURF_FROM_FILE(path, LoadTga(mgr, bytes, size)); }

BOOL CDirectSurf::InitCustom(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size, DWORD caps) {
  // Fails when no decoder is registered. Custom images always offer their alpha to the pixels.
  if (!g_pCustomImageDecoder || !bytes || !size) return 0;
  CKitImage image;
  if (!g_pCustomImageDecoder->Decode(image, const_cast<BYTE*>(bytes), size)) return 0;
  return InitFromKitImage(mgr, image, true, caps, ALPHA_PIXELS, false, true);
}
BOOL CDirectSurf::InitCustom(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps) {
  DSURF_FROM_FILE(path, InitCustom(mgr, bytes, size, caps));
}
BOOL CDirectSurf::LoadCustom(CDirectDrawMgr* mgr, const BYTE* bytes, DWORD size) {
  if (!g_pCustomImageDecoder || !bytes || !size) return 0;
  CKitImage image;
  if (!g_pCustomImageDecoder->Decode(image, const_cast<BYTE*>(bytes), size)) return 0;
  return InitFromKitImage(mgr, image, false, 0, ALPHA_PIXELS, false, true);
}
BOOL CDirectSurf::LoadCustom(CDirectDrawMgr* mgr, LPCSTR path) { DSURF_FROM_FILE(path, LoadCustom(mgr, bytes, size)); }

BOOL CDirectSurf::InitKitImage(CDirectDrawMgr* mgr, CKitImage* image, DWORD, DWORD caps) {
  if (!image) return 0;
  return InitFromKitImage(mgr, *image, true, caps, g_bLoadKitImageAlphaMasks == 1 ? ALPHA_PIXELS : ALPHA_NONE,
                          false, false);
}

BOOL CDirectSurf::LoadKitImage(CDirectDrawMgr* mgr, CKitImage* image, DWORD) {
  if (!image) return 0;
  return InitFromKitImage(mgr, *image, false, 0, g_bLoadKitImageAlphaMasks == 1 ? ALPHA_PIXELS : ALPHA_NONE, false,
                          false);
}

BOOL CDirectSurf::Init(CDirectDrawMgr* mgr, CKitImage* image) {
  // Sized to the image with caps 0 and no alpha. A palette is used only on an 8-bit display with a
  // differing image depth, and that case fails without conversion colours.
  if (!mgr || !image || !image->IsValid()) return 0;
  const int bits = int(image->GetBpp());
  const int display = mgr->GetDepth();
  if (bits != display && display == 8 && !mgr->HaveConversionColors()) return 0;
  const PALETTEENTRY* pPalette = (display == 8 && bits != display) ? mgr->GetConversionColors() : nullptr;
  if (!Init(mgr, int(image->GetWidth()), int(image->GetHeight()), 0, 0)) return 0;
  m_nSrcRowStride = int(image->GetEffWidth());
  BOOL ok = bits == m_nDepth ? CopyPixels(image->GetBits(0), DSURF_BOTTOMUP)
                             : ConvertCopyPixels(image->GetBits(0), bits, pPalette, DSURF_BOTTOMUP);
  m_nSrcRowStride = 0;
  return ok;
}

BOOL CDirectSurf::InitRes(CDirectDrawMgr*, LPCSTR, DWORD) {
  // Always answers 0 after signalling the debugger.
  DDraw_SignalDebugger("resource images are not supported");
  return 0;
}

// ---- BMP writer ----

namespace {

// Little-endian writes into a buffer already sized to hold them.
void Put16(std::vector<BYTE>& out, size_t at, DWORD v) {
  out[at] = BYTE(v);
  out[at + 1] = BYTE(v >> 8);
}
void Put32(std::vector<BYTE>& out, size_t at, DWORD v) {
  for (int i = 0; i < 4; i++) out[at + i] = BYTE(v >> (8 * i));
}

// A BMP file of the given size with its file and information headers
// filled in; the pixels (and palette) start at dataOffset.
std::vector<BYTE> NewBmp(int width, int height, size_t row, DWORD dataOffset, WORD bits) {
  // Zero-filled, so every header field not set here (compression, image size, resolution, colour
  // counts) stays 0; the size written at offset 2 is the whole buffer.
  std::vector<BYTE> out(dataOffset + row * size_t(height), 0);
  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, DWORD(out.size()));
  Put32(out, 10, dataOffset);
  Put32(out, 14, 40);
  Put32(out, 18, DWORD(width));
  Put32(out, 22, DWORD(height));
  Put16(out, 26, 1);
  Put16(out, 28, bits);
  return out;
}

// Writes the bytes to the path: appended to an existing file, or into a
// new file written aside and renamed over the old one, so that a failed
// write never leaves a damaged file in its place.
bool WriteBmpFile(LPCSTR path, const std::vector<BYTE>& bytes, bool append) {
  // Appending needs an existing file, as no create mode is given, and adds a complete BMP after
  // its end.
  if (append) {
    CFile file;
    if (!file.Open(path, CFile::modeWrite | CFile::modeNoTruncate)) return false;
    if (file.Seek(0, CFile::end) < 0) return false;
    return file.Write(bytes.data(), (unsigned long)bytes.size()) == long(bytes.size());
  }
  std::string temp = std::string(path) + ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Flush and close errors count as failures, since buffered bytes may only be written there; a
  // failure removes the .part file and leaves the path as it was.
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace

BOOL CDirectSurf::SaveBmp(LPCSTR path, CDirectPal* palette, BOOL append) {
  // Only 8, 16 and 24-bit surfaces are saved; 32-bit and other depths answer 0.
  switch (m_nDepth) {
    case 8: return SaveBmp8(path, palette, append);
    case 16: return SaveBmp16(path, palette, append);
    case 24: return SaveBmp24(path, palette, append);
    default: return 0;
  }
}

BOOL CDirectSurf::SaveBmp8(LPCSTR path, CDirectPal* palette, BOOL append) {
  if (!IsValid() || !path || !*path || m_nDepth != 8 || !palette || !palette->GetColors()) return 0;
  const int width = GetWidth(), height = GetHeight();
  // Rows are padded to 4 bytes: width 101 gives 104.
  const size_t row = (size_t(width) + 3) & ~size_t(3);
  // 1078 is 14 + 40 header bytes plus 256 four-byte palette entries, stored blue, green, red, with
  // the fourth byte left 0.
  std::vector<BYTE> out = NewBmp(width, height, row, 1078, 8);
  const PALETTEENTRY* colours = palette->GetColors();
  for (int i = 0; i < 256; i++) {
    out[54 + 4 * i] = colours[i].peBlue;
    out[54 + 4 * i + 1] = colours[i].peGreen;
    out[54 + 4 * i + 2] = colours[i].peRed;
  }
  BYTE* pixels = LockBytes(nullptr);
  if (!pixels) return 0;
  // BMP rows run bottom-up, so file row 0 holds the surface's last row. The surface stays locked
  // until the file is written.
  for (int y = 0; y < height; y++)
    std::memcpy(&out[1078 + row * y], pixels + GetLineIndex(height - 1 - y), size_t(width));
  bool ok = WriteBmpFile(path, out, append != 0);
  Unlock();
  return ok ? 1 : 0;
}

BOOL CDirectSurf::SaveBmp16(LPCSTR path, CDirectPal*, BOOL append) {
  if (!IsValid() || !path || !*path || m_nDepth != 16) return 0;
  const int width = GetWidth(), height = GetHeight();
  // 16-bit pixels are widened into a 24-bit file: width 101 gives 303 bytes, padded to 304.
  const size_t row = (size_t(width) * 3 + 3) & ~size_t(3);
  std::vector<BYTE> out = NewBmp(width, height, row, 58, 24);
  BYTE* pixels = LockBytes(nullptr);
  if (!pixels) return 0;
  for (int y = 0; y < height; y++) {
    const BYTE* s = pixels + GetLineIndex(height - 1 - y);
    BYTE* d = &out[58 + row * y];
    for (int x = 0; x < width; x++) {
      WORD w;
      // memcpy reads the 16-bit word without assuming alignment; red, green and blue land at
      // offsets 2, 1 and 0, the BMP order.
      std::memcpy(&w, s + 2 * x, 2);
      WordToRgb(w, &d[3 * x + 2], &d[3 * x + 1], &d[3 * x]);
    }
  }
  bool ok = WriteBmpFile(path, out, append != 0);
  Unlock();
  return ok ? 1 : 0;
}

BOOL CDirectSurf::SaveBmp24(LPCSTR path, CDirectPal*, BOOL append) {
  if (!IsValid() || !path || !*path || m_nDepth != 24) return 0;
  const int width = GetWidth(), height = GetHeight();
  const size_t row = (size_t(width) * 3 + 3) & ~size_t(3);
  std::vector<BYTE> out = NewBmp(width, height, row, 58, 24);
  BYTE* pixels = LockBytes(nullptr);
  if (!pixels) return 0;
  for (int y = 0; y < height; y++)
    std::memcpy(&out[58 + row * y], pixels + GetLineIndex(height - 1 - y), size_t(width) * 3);
  bool ok = WriteBmpFile(path, out, append != 0);
  Unlock();
  return ok ? 1 : 0;
}

#undef DSURF_FROM_FILE
