// Run-length sprites: the format, loading, creation, saving and decoding.
#include "engine/rle/RLESprite.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/ddraw/DirectSurf.h"
#include "platform/ByteOrder.h"

// Class tables start null; until SetStaticLookup fills one, an effect that needs it passes
// HaveTables only with a lookup given to the sprite itself.
CColorLookup* CRLESprite::s_pCompositeLookup = nullptr;
CColorLookup* CRLESprite::s_pDestLookup = nullptr;
CColorLookup* CRLESprite::s_pSourceLookup = nullptr;
CColorLookup* CRLESprite::s_pTransporterLookup = nullptr;
CColorLookup* CRLESprite::s_p16BitLightFXLookup = nullptr;
CColorLookup* CRLESprite::s_pDownSampleLookup = nullptr;
CColorLookup* CRLESprite::s_p8to16BitPromotionLookup = nullptr;
BYTE CRLESprite::s_nVideoBuffer[1280];

namespace {

// Sprites are never larger than this either way; bigger sizes in a header
// are taken as damage.
const DWORD kMaxSide = 32767;
// Whole files larger than this are not sprites.
const long kMaxFileSize = 64L * 1024 * 1024;

void WriteLE32(std::vector<BYTE>& out, DWORD value) {
  for (int i = 0; i < 4; ++i) out.push_back(BYTE(value >> (8 * i)));
}

// Whether 8-bit runs hold height complete rows of width pixels without a
// literal run reaching past the data.
bool RunsCoverRows(const BYTE* data, size_t size, int width, int height) {
  // A skip code takes one byte whatever its length; a literal code needs code bytes after it.
  // Example: width 4, bytes 82 02 AA BB fill exactly one row. Bytes left after the last row are
  // accepted.
  const BYTE* p = data;
  const BYTE* end = data + size;
  for (int row = 0; row < height; ++row) {
    int column = 0;
    while (column < width) {
      if (p >= end) return false;
      const BYTE code = *p++;
      if (code >= 0x80) {
        column += code - 0x80;
      } else {
        if (size_t(end - p) < code) return false;
        p += code;
        column += code;
      }
    }
  }
  return true;
}

// The runs with every literal index replaced by its 16-bit pixel, low byte
// first. False when the runs end early.
bool ConvertRuns(const std::vector<BYTE>& runs, int width, int height, const std::vector<PALETTEENTRY>& palette,
                 std::vector<BYTE>& out) {
  // A palette shorter than 256 entries fails before any lookup, so every index 0..255 has an entry
  // in the table.
  if (palette.size() < 256) return false;
  WORD table[256];
  for (int i = 0; i < 256; ++i)
    table[i] = CDirectSurf::RgbToWord(palette[i].peRed, palette[i].peGreen, palette[i].peBlue);

  std::vector<BYTE> result;
  // Codes stay one byte and each literal byte becomes two, so the result is at most twice the
  // input.
  result.reserve(runs.size() * 2);
  const BYTE* p = runs.data();
  const BYTE* end = p + runs.size();
  for (int row = 0; row < height; ++row) {
    int column = 0;
    while (column < width) {
      if (p >= end) return false;
      const BYTE code = *p++;
      // The code keeps its pixel count, not a byte count; readers multiply literal counts by the
      // source bytes per pixel.
      result.push_back(code);
      if (code >= 0x80) {
        column += code - 0x80;
        continue;
      }
      if (size_t(end - p) < code) return false;
      for (int k = 0; k < code; ++k) {
        const WORD pixel = table[p[k]];
        // Low byte first: pixel 0x7C1F is stored as 1F 7C.
        result.push_back(BYTE(pixel));
        result.push_back(BYTE(pixel >> 8));
      }
      p += code;
      column += code;
    }
  }
  // out changes only on success; each failure above leaves it as it was.
  out.swap(result);
  return true;
}

}  // namespace

// New sprites are empty, draw with the plain copy, have no key index and hold one byte per pixel
// on both sides.
CRLESprite::CRLESprite()
    : m_bLowQuality(0),
      m_size(0, 0),
      m_dwBlitType(RLEBLT_NORMAL),
      m_nSFXValue(128),
      m_pColorLookup(nullptr),
      m_nKeyIndex(-1),
      m_nSrcBytesPerPixel(1),
      m_nDstBytesPerPixel(1),
      m_b555(0),
      m_pRedBlend(nullptr),
      m_pGreenBlend(nullptr),
      m_pBlueBlend(nullptr),
      m_nEffectValue(128) {}

CRLESprite::~CRLESprite() {}

const PALETTEENTRY* CRLESprite::GetPalette() const { return m_aPalette.empty() ? nullptr : m_aPalette.data(); }

BOOL CRLESprite::Load(const BYTE* bytes, DWORD size, BYTE depth) {
  if (depth != 8 && depth != 16) return 0;
  if (bytes == nullptr || size < RLEHDR_SIZE) return 0;

  // Offsets 4, 8, 12 and 24 hold the flags, width, height and key index in ImageDataHdr_struc
  // order; the adjust words are not read.
  const DWORD flags = ReadLE32(bytes + 4);
  const DWORD width = ReadLE32(bytes + 8);
  const DWORD height = ReadLE32(bytes + 12);
  const DWORD keyWord = ReadLE32(bytes + 24);
  if (width > kMaxSide || height > kMaxSide) return 0;

  // Example: depth 16 with flags 0x80 makes 16-bit runs; with 0x240 the runs stay 8-bit.
  const bool keep8Bit = (flags & (RLEHDR_COMPOSITE | RLEHDR_KEEP8BIT)) != 0;
  const BYTE srcBpp = (depth == 16 && !keep8Bit) ? 2 : 1;
  const BYTE dstBpp = depth == 16 ? 2 : 1;

  DWORD runSize = size - RLEHDR_SIZE;
  std::vector<PALETTEENTRY> palette;
  if (flags & RLEHDR_PALETTE) {
    if (size < RLEHDR_SIZE + RLEHDR_PALETTE_SIZE) return 0;
    // The palette is the last 768 bytes, so the runs are whatever lies between header and palette.
    runSize = size - RLEHDR_SIZE - RLEHDR_PALETTE_SIZE;
    // Only a 16-bit load keeps the palette; an 8-bit load steps over it and ends with none held.
    if (depth == 16) {
      const BYTE* entry = bytes + RLEHDR_SIZE + runSize;
      palette.resize(256);
      for (int i = 0; i < 256; ++i, entry += 3) {
        palette[i].peRed = entry[0];
        palette[i].peGreen = entry[1];
        palette[i].peBlue = entry[2];
        palette[i].peFlags = 0;
      }
    }
  }
  // 16-bit runs are made through the palette: without one there is
  // nothing to make them from.
  if (srcBpp == 2 && palette.empty()) return 0;

  const BYTE* runs = bytes + RLEHDR_SIZE;
  // Checked before anything is copied or assigned, so bad runs leave the sprite unchanged.
  if (!RunsCoverRows(runs, runSize, int(width), int(height))) return 0;

  std::vector<BYTE> runData(runs, runs + runSize);
  if (srcBpp == 2) {
    std::vector<BYTE> converted;
    if (!ConvertRuns(runData, int(width), int(height), palette, converted)) return 0;
    runData.swap(converted);
    // The runs now hold pixels, so the palette is dropped; 8-bit runs kept on a 16-bit target keep
    // it.
    palette.clear();
  }

  m_nSrcBytesPerPixel = srcBpp;
  m_nDstBytesPerPixel = dstBpp;
  // Only the low byte counts, giving a key of 0..255, or -1 without the flag.
  m_nKeyIndex = (flags & RLEHDR_KEYINDEX) ? int(keyWord & 0xFF) : -1;
  m_size = CSize(int(width), int(height));
  m_aRunData.swap(runData);
  m_aPalette.swap(palette);
  return 1;
}

// Reads the whole file, up to kMaxFileSize bytes, then parses it with the memory form; a missing,
// unreadable or empty file gives 0.
BOOL CRLESprite::Load(LPCSTR path, BYTE depth) {
  if (path == nullptr) return 0;
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return 0;
  std::vector<BYTE> data;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long length = ok ? std::ftell(file) : -1;
  ok = ok && length >= 0 && length <= kMaxFileSize && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    data.resize(size_t(length));
    ok = length == 0 || std::fread(data.data(), 1, data.size(), file) == data.size();
  }
  std::fclose(file);
  if (!ok || data.empty()) return 0;
  return Load(data.data(), DWORD(data.size()), depth);
}

// The runs must describe this sprite's width and height; an empty or short palette gives 0.
BOOL CRLESprite::Convert8To16(const std::vector<BYTE>& runs, std::vector<BYTE>& converted) const {
  return ConvertRuns(runs, m_size.cx, m_size.cy, m_aPalette, converted) ? 1 : 0;
}

BOOL CRLESprite::Create(const BYTE* pixels, int width, int height, int pitch, int key,
                        const PALETTEENTRY* palette) {
  if (pixels == nullptr || width < 0 || height < 0) return 0;
  // Pitch -1 means the rows lie packed, one width apart.
  if (pitch == -1) pitch = width;

  std::vector<BYTE> codes;
  codes.reserve(1000);
  // Each row is encoded on its own, so runs never cross rows; a width of 0 gives no codes.
  for (int y = 0; y < height; ++y) {
    const BYTE* row = pixels + long(y) * pitch;
    int x = 0;
    while (x < width) {
      const int start = x;
      // A key of -1 matches no byte, so every pixel lands in literal runs.
      if (int(row[x]) == key) {
        while (x < width && int(row[x]) == key && x - start <= 125) ++x;
        // Runs stop at 126 pixels, keeping codes inside their halves: 200 key pixels give FE then
        // CA.
        codes.push_back(BYTE(0x80 + (x - start)));
      } else {
        while (x < width && int(row[x]) != key && x - start <= 125) ++x;
        codes.push_back(BYTE(x - start));
        codes.insert(codes.end(), row + start, row + x);
      }
    }
  }

  m_nKeyIndex = key;
  m_size = CSize(width, height);
  m_aRunData.swap(codes);
  // The runs just made hold indices, whatever the sprite held before.
  m_nSrcBytesPerPixel = 1;
  // Exactly 256 entries are read; without a palette the sprite keeps the one it held.
  if (palette != nullptr) m_aPalette.assign(palette, palette + 256);
  return 1;
}

BOOL CRLESprite::Save(LPCSTR path, ImageDataHdr_struc header) {
  // Only 8-bit runs are written; runs converted to 16-bit pixels give 0.
  if (m_nSrcBytesPerPixel != 1 || path == nullptr) return 0;
  // A palette flag without a palette would write a broken item: refuse
  // before touching the file.
  if ((header.dwFlags & RLEHDR_PALETTE) && m_aPalette.size() < 256) return 0;

  std::vector<BYTE> item;
  item.reserve(RLEHDR_SIZE + m_aRunData.size() + RLEHDR_PALETTE_SIZE);
  // Fields go out in header order, four bytes each, making the 32-byte header.
  WriteLE32(item, header.dwReserved);
  WriteLE32(item, header.dwFlags);
  WriteLE32(item, header.dwWidth);
  WriteLE32(item, header.dwHeight);
  WriteLE32(item, DWORD(header.nAdjustX));
  WriteLE32(item, DWORD(header.nAdjustY));
  WriteLE32(item, header.dwKeyIndex);
  WriteLE32(item, header.dwReserved2);
  item.insert(item.end(), m_aRunData.begin(), m_aRunData.end());
  if (header.dwFlags & RLEHDR_PALETTE) {
    for (int i = 0; i < 256; ++i) {
      // Three bytes per entry, red, green, blue; peFlags is not written, matching the 768 bytes
      // Load reads.
      item.push_back(m_aPalette[i].peRed);
      item.push_back(m_aPalette[i].peGreen);
      item.push_back(m_aPalette[i].peBlue);
    }
  }

  const std::string target(path);
  // The item is written under this name first and renamed over the target only when complete.
  const std::string temp = target + ".saving";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return 0;
  bool ok = std::fwrite(item.data(), 1, item.size(), file) == item.size();
  ok = (std::fclose(file) == 0) && ok;
  if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
  // Any failure removes the partial copy, leaving the target as it was.
  if (!ok) std::remove(temp.c_str());
  return ok ? 1 : 0;
}

BOOL CRLESprite::Save(LPCSTR path, int adjustX, int adjustY) {
  if (m_nSrcBytesPerPixel != 1) return 0;
  ImageDataHdr_struc header;
  header.dwReserved = 0;
  // RLEHDR_WRITTEN holds neither the composite nor the keep-8-bit flag, so a saved sprite loaded
  // with its palette for a 16-bit target gets 16-bit runs.
  header.dwFlags = RLEHDR_WRITTEN;
  if (!m_aPalette.empty()) header.dwFlags |= RLEHDR_PALETTE;
  if (m_nKeyIndex != -1) header.dwFlags |= RLEHDR_KEYINDEX;
  header.dwWidth = DWORD(m_size.cx);
  header.dwHeight = DWORD(m_size.cy);
  header.nAdjustX = adjustX;
  header.nAdjustY = adjustY;
  // Example: key 200 sets the flag and writes 200; key -1 clears the flag and writes 0.
  header.dwKeyIndex = m_nKeyIndex != -1 ? DWORD(m_nKeyIndex & 0xFF) : 0;
  header.dwReserved2 = 0;
  return Save(path, header);
}

// buffer must hold width times height bytes; rows are packed with no pitch.
BOOL CRLESprite::Decode(BYTE* buffer) {
  if (m_nSrcBytesPerPixel != 1 || buffer == nullptr) return 0;
  const int width = m_size.cx;
  const BYTE fill = m_nKeyIndex != -1 ? BYTE(m_nKeyIndex) : 0;
  const BYTE* p = m_aRunData.data();
  const BYTE* end = p + m_aRunData.size();
  for (int y = 0; y < m_size.cy; ++y) {
    BYTE* row = buffer + long(y) * width;
    int column = 0;
    // Once the runs run out, every later row is left untouched.
    while (column < width && p < end) {
      const BYTE code = *p++;
      // A last code may pass the width: only the row's own pixels are set.
      if (code >= 0x80) {
        const int n = code - 0x80;
        // Example: width 10, column 8, skip 5 sets two pixels and moves column to 13, ending the
        // row.
        const int inside = n < width - column ? n : width - column;
        std::memset(row + column, fill, size_t(inside));
        column += n;
      } else {
        if (size_t(end - p) < code) return 1;  // runs cut short: the rest stays as it is
        const int inside = code < width - column ? code : width - column;
        std::memcpy(row + column, p, size_t(inside));
        p += code;
        column += code;
      }
    }
  }
  return 1;
}
