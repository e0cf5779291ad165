// CKitImage: storage, pixels, palette, alpha plane and the decoder dispatch.
#include "platform/kitimage/KitImage.h"

#include <cctype>
#include <cstring>
#include <new>

DWORD GetKitImageFormatFromName(LPCSTR name) {
  if (!name) return KITIMAGE_FORMAT_UNKNOWN;
  size_t n = strlen(name);
  // Only the last three characters are compared, so "a.jpeg" is unknown; "png" alone is refused by
  // the length check, while "x.png" gives 4.
  if (n <= 3) return KITIMAGE_FORMAT_UNKNOWN;
  char e[4];
  for (int i = 0; i < 3; ++i) e[i] = (char)tolower((unsigned char)name[n - 3 + i]);
  e[3] = 0;
  if (!strcmp(e, "jpg")) return KITIMAGE_FORMAT_JPG;
  if (!strcmp(e, "png")) return KITIMAGE_FORMAT_PNG;
  if (!strcmp(e, "tga")) return KITIMAGE_FORMAT_TGA;
  if (!strcmp(e, "jp2") || !strcmp(e, "2pj")) return KITIMAGE_FORMAT_JP2;
  if (!strcmp(e, "pcx")) return KITIMAGE_FORMAT_PCX;
  return KITIMAGE_FORMAT_UNKNOWN;
}

// A width of 0 is what IsValid tests, so a default image is invalid.
CKitImage::CKitImage()
    : m_nWidth(0), m_nHeight(0), m_nBpp(0), m_nType(0), m_nEffWidth(0) {
  memset(m_aPalette, 0, sizeof(m_aPalette));
  m_sError[0] = 0;
}

CKitImage::CKitImage(const BYTE* pData, DWORD nSize, DWORD nFormat) : CKitImage() {
  Decode(pData, nSize, nFormat);
}

CKitImage::CKitImage(DWORD nWidth, DWORD nHeight, DWORD nBpp, DWORD nType) : CKitImage() {
  Create(nWidth, nHeight, nBpp, nType);
}

// Members are initialised by the default constructor first, so assignment starts from a defined
// state.
CKitImage::CKitImage(const CKitImage& src) : CKitImage() { *this = src; }

CKitImage& CKitImage::operator=(const CKitImage& src) {
  if (this == &src) return *this;
  m_nWidth = src.m_nWidth;
  m_nHeight = src.m_nHeight;
  m_nBpp = src.m_nBpp;
  m_nType = src.m_nType;
  m_nEffWidth = src.m_nEffWidth;
  m_aBits = src.m_aBits;
  m_aAlpha = src.m_aAlpha;
  memcpy(m_aPalette, src.m_aPalette, sizeof(m_aPalette));
  memcpy(m_sError, src.m_sError, sizeof(m_sError));
  return *this;
}

CKitImage::~CKitImage() {}

void CKitImage::SetError(const char* sText) {
  // Longer texts are cut to 127 characters, and the buffer is always terminated.
  strncpy(m_sError, sText ? sText : "", sizeof(m_sError) - 1);
  m_sError[sizeof(m_sError) - 1] = 0;
}

void CKitImage::Destroy() {
  // m_nType is left as it was.
  m_nWidth = m_nHeight = m_nBpp = m_nEffWidth = 0;
  // Swapping with an empty vector gives back the memory, which clear() would keep.
  std::vector<BYTE>().swap(m_aBits);
  std::vector<BYTE>().swap(m_aAlpha);
  memset(m_aPalette, 0, sizeof(m_aPalette));
}

bool CKitImage::CreateInternal(DWORD nWidth, DWORD nHeight, DWORD nBpp, DWORD nType) {
  // The old image goes first, so any failure below leaves this image invalid.
  Destroy();
  if (nWidth == 0 || nHeight == 0 || nWidth > KITIMAGE_MAX_SIDE || nHeight > KITIMAGE_MAX_SIDE ||
      (unsigned long long)nWidth * nHeight > KITIMAGE_MAX_PIXELS) {
    SetError("image size out of range");
    return false;
  }
  if (nBpp != 8 && nBpp != 24) {
    SetError("unsupported bits per pixel");
    return false;
  }
  // Rows are rounded up to a multiple of 4 bytes: width 5 at 24 bpp is 15 bytes, stored as 16; at
  // 8 bpp, 5 bytes become 8.
  DWORD nEff = ((nWidth * (nBpp / 8)) + 3) & ~3u;
  try {
    m_aBits.assign((size_t)nEff * nHeight, 0);
  } catch (const std::bad_alloc&) {
    SetError("out of memory");
    return false;
  }
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_nBpp = nBpp;
  m_nType = nType;
  m_nEffWidth = nEff;
  if (nBpp == 8) {
    // Grey ramp: index i maps to red = green = blue = i.
    for (int i = 0; i < 256; ++i) m_aPalette[i] = KitRGB((BYTE)i, (BYTE)i, (BYTE)i);
  }
  m_sError[0] = 0;
  return true;
}

bool CKitImage::Create(DWORD nWidth, DWORD nHeight, DWORD nBpp, DWORD nType) {
  return CreateInternal(nWidth, nHeight, nBpp, nType);
}

static bool StartsWith(const BYTE* p, size_t n, const char* sig, size_t len) {
  return n >= len && memcmp(p, sig, len) == 0;
}

bool CKitImage::Decode(const BYTE* pData, DWORD nSize, DWORD nFormat) {
  Destroy();
  m_sError[0] = 0;
  if (!pData || nSize == 0) {
    SetError("no data");
    return false;
  }
  if (nFormat == KITIMAGE_FORMAT_UNKNOWN) {
    // Sniffs PNG, JPEG, and JP2 file or raw codestream signatures; TGA has none, so it must be
    // named explicitly.
    if (StartsWith(pData, nSize, "\x89PNG\r\n\x1a\n", 8)) nFormat = KITIMAGE_FORMAT_PNG;
    else if (StartsWith(pData, nSize, "\xFF\xD8\xFF", 3)) nFormat = KITIMAGE_FORMAT_JPG;
    else if (StartsWith(pData, nSize, "\0\0\0\x0CjP  \r\n\x87\n", 12) ||
             StartsWith(pData, nSize, "\xFF\x4F\xFF\x51", 4))
      nFormat = KITIMAGE_FORMAT_JP2;
  }
  bool bOk = false;
  try {
    switch (nFormat) {
      case KITIMAGE_FORMAT_PNG: bOk = DecodePng(pData, nSize); break;
      case KITIMAGE_FORMAT_JPG: bOk = DecodeJpeg(pData, nSize); break;
      case KITIMAGE_FORMAT_JP2:
      // DecodeJp2 checks the signature itself and tells a JP2 file from a raw codestream.
      case KITIMAGE_FORMAT_J2K: bOk = DecodeJp2(pData, nSize); break;
      case KITIMAGE_FORMAT_TGA: bOk = DecodeTga(pData, nSize); break;
      default: SetError("unsupported image format"); break;
    }
  } catch (const std::bad_alloc&) {
    SetError("out of memory");
    bOk = false;
  }
  if (!bOk) {
    // A decoder's own message is kept; the generic text is used only when none was set. Destroy
    // drops any half-filled pixels.
    if (!m_sError[0]) SetError("decoding failed");
    Destroy();
    return false;
  }
  // After sniffing, the type records the format that was actually decoded.
  m_nType = nFormat;
  m_sError[0] = 0;
  return true;
}

bool CKitImage::DecodeRgbaRows(const BYTE* pData, DWORD nSize, DWORD nFormat, bool bKeepAlpha,
                               IKitImageRowSink* pSink) {
  Destroy();
  m_sError[0] = 0;
  if (!pData || nSize == 0 || !pSink) {
    SetError("no data");
    return false;
  }
  bool bOk = false;
  try {
    if (nFormat == KITIMAGE_FORMAT_PNG)
      bOk = DecodePng(pData, nSize, pSink, bKeepAlpha);
    else if (nFormat == KITIMAGE_FORMAT_JPG)
      bOk = DecodeJpeg(pData, nSize, pSink);
    else
      SetError("unsupported image format");
  } catch (const std::bad_alloc&) {
    SetError("out of memory");
    bOk = false;
  }
  if (!bOk && !m_sError[0]) SetError("decoding failed");
  // The image itself stays empty, since the pixels went to the sink; the error text follows the
  // same rule as Decode.
  return bOk;
}

void CKitImage::Clear(BYTE nValue) {
  if (!m_aBits.empty()) memset(m_aBits.data(), nValue, m_aBits.size());
}

BYTE* CKitImage::GetBits(DWORD nRow) {
  if (!IsValid() || nRow >= m_nHeight) return nullptr;
  // Rows lie m_nEffWidth bytes apart, and row 0, the bottom row, sits at the start of the block.
  return m_aBits.data() + (size_t)nRow * m_nEffWidth;
}

const BYTE* CKitImage::GetBits(DWORD nRow) const {
  if (!IsValid() || nRow >= m_nHeight) return nullptr;
  return m_aBits.data() + (size_t)nRow * m_nEffWidth;
}

KITRGBQUAD CKitImage::GetPaletteColor(BYTE nIndex) const {
  // Images other than 8-bit have no palette and answer black.
  if (m_nBpp != 8) return KitRGB(0, 0, 0);
  return m_aPalette[nIndex];
}

void CKitImage::SetPaletteColor(BYTE nIndex, KITRGBQUAD color) {
  if (m_nBpp != 8) return;
  // Palette entries never carry alpha.
  color.rgbReserved = 0;
  m_aPalette[nIndex] = color;
}

BYTE CKitImage::GetPixelIndex(long x, long y) const {
  if (m_nBpp != 8 || x < 0 || y < 0 || x >= (long)m_nWidth || y >= (long)m_nHeight) return 0;
  return m_aBits[(size_t)y * m_nEffWidth + x];
}

void CKitImage::SetPixelIndex(long x, long y, BYTE nIndex) {
  if (m_nBpp != 8 || x < 0 || y < 0 || x >= (long)m_nWidth || y >= (long)m_nHeight) return;
  m_aBits[(size_t)y * m_nEffWidth + x] = nIndex;
}

// Finds the closest entry by squared RGB distance. Because the comparison is strict, ties go to
// the lowest index, and an exact match stops the search. The largest distance, 3 * 255², is
// 195075, well within long.
BYTE CKitImage::NearestIndex(KITRGBQUAD c) const {
  long nBest = 0x7FFFFFFF;
  int nIndex = 0;
  for (int i = 0; i < 256; ++i) {
    long dr = (long)m_aPalette[i].rgbRed - c.rgbRed;
    long dg = (long)m_aPalette[i].rgbGreen - c.rgbGreen;
    long db = (long)m_aPalette[i].rgbBlue - c.rgbBlue;
    long d = dr * dr + dg * dg + db * db;
    if (d < nBest) {
      nBest = d;
      nIndex = i;
      if (d == 0) break;
    }
  }
  return (BYTE)nIndex;
}

bool CKitImage::IncreaseBpp(DWORD nBpp) {
  if (!IsValid() || nBpp != 24) return false;
  // A 24-bit image is left as it is and still counts as success.
  if (m_nBpp >= nBpp) return true;
  CKitImage img;
  if (!img.CreateInternal(m_nWidth, m_nHeight, 24, m_nType)) return false;
  for (DWORD y = 0; y < m_nHeight; ++y) {
    const BYTE* s = GetBits(y);
    BYTE* d = img.GetBits(y);
    for (DWORD x = 0; x < m_nWidth; ++x) {
      // Each palette index is expanded into the stored order: blue, green, red.
      const KITRGBQUAD& c = m_aPalette[s[x]];
      d[3 * x] = c.rgbBlue;
      d[3 * x + 1] = c.rgbGreen;
      d[3 * x + 2] = c.rgbRed;
    }
  }
  // The alpha plane moves into the new image before assignment, so it survives the copy back; the
  // type carries over through CreateInternal.
  img.m_aAlpha.swap(m_aAlpha);
  *this = img;
  return true;
}

KITRGBQUAD CKitImage::GetPixelColor(long x, long y, bool bGetAlpha) const {
  KITRGBQUAD c = KitRGB(0, 0, 0, 0);
  if (!IsValid() || x < 0 || y < 0 || x >= (long)m_nWidth || y >= (long)m_nHeight) return c;
  const BYTE* p = m_aBits.data() + (size_t)y * m_nEffWidth;
  if (m_nBpp == 8) {
    c = m_aPalette[p[x]];
  } else {
    p += 3 * x;
    c.rgbBlue = p[0];
    c.rgbGreen = p[1];
    c.rgbRed = p[2];
  }
  c.rgbReserved = 0;
  // The alpha plane has no row padding, so its index is y * width + x, not the padded stride.
  if (bGetAlpha) c.rgbReserved = AlphaIsValid() ? m_aAlpha[(size_t)y * m_nWidth + x] : 255;
  return c;
}

void CKitImage::SetPixelColor(long x, long y, KITRGBQUAD c, bool bSetAlpha) {
  if (!IsValid() || x < 0 || y < 0 || x >= (long)m_nWidth || y >= (long)m_nHeight) return;
  BYTE* p = m_aBits.data() + (size_t)y * m_nEffWidth;
  if (m_nBpp == 8) {
    // On 8-bit images the colour snaps to the nearest palette entry, so reading it back may give a
    // different colour.
    p[x] = NearestIndex(c);
  } else {
    p += 3 * x;
    p[0] = c.rgbBlue;
    p[1] = c.rgbGreen;
    p[2] = c.rgbRed;
  }
  if (bSetAlpha && AlphaIsValid()) m_aAlpha[(size_t)y * m_nWidth + x] = c.rgbReserved;
}

bool CKitImage::AlphaCreate() {
  if (!IsValid()) return false;
  if (AlphaIsValid()) return true;
  try {
    // The plane is opaque (255), with width x height bytes and no padding.
    m_aAlpha.assign((size_t)m_nWidth * m_nHeight, 255);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void CKitImage::AlphaDelete() { std::vector<BYTE>().swap(m_aAlpha); }

BYTE CKitImage::AlphaGet(long x, long y) const {
  if (!AlphaIsValid() || x < 0 || y < 0 || x >= (long)m_nWidth || y >= (long)m_nHeight) return 0;
  return m_aAlpha[(size_t)y * m_nWidth + x];
}

void CKitImage::AlphaSet(long x, long y, BYTE nLevel) {
  if (!AlphaIsValid() || x < 0 || y < 0 || x >= (long)m_nWidth || y >= (long)m_nHeight) return;
  m_aAlpha[(size_t)y * m_nWidth + x] = nLevel;
}

void CKitImage::AlphaSet(BYTE nLevel) {
  if (AlphaIsValid()) memset(m_aAlpha.data(), nLevel, m_aAlpha.size());
}

BYTE* CKitImage::AlphaGetPointer(long x, long y) {
  if (!AlphaIsValid() || x < 0 || y < 0 || x >= (long)m_nWidth || y >= (long)m_nHeight)
    return nullptr;
  return m_aAlpha.data() + (size_t)y * m_nWidth + x;
}

const BYTE* CKitImage::AlphaGetPointer(long x, long y) const {
  if (!AlphaIsValid() || x < 0 || y < 0 || x >= (long)m_nWidth || y >= (long)m_nHeight)
    return nullptr;
  return m_aAlpha.data() + (size_t)y * m_nWidth + x;
}
