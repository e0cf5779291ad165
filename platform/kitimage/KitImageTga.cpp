// CKitImage: our own TGA reader. Uncompressed and run-length coded images;
// true colour of 15, 16, 24 or 32 bits (24-bit image; 32-bit pixels keep
// their alpha in the alpha plane when the header announces alpha bits),
// 8-bit greyscale (an 8-bit image with a grey palette) and 8-bit
// colour-mapped, expanded to a 24-bit image.
// Both origin bits are honoured. All lengths are checked against the data.
#include <cstring>

#include "platform/kitimage/KitImage.h"
#include "platform/ByteOrder.h"

namespace {

// A colour from 2, 3 or 4 stored bytes.
KITRGBQUAD TgaColor(const BYTE* p, int nBytes) {
  if (nBytes == 2) {
    WORD v = ReadLE16(p);
    BYTE r = (BYTE)((v >> 10) & 31), g = (BYTE)((v >> 5) & 31), b = (BYTE)(v & 31);
    return KitRGB((BYTE)((r << 3) | (r >> 2)), (BYTE)((g << 3) | (g >> 2)),
                  (BYTE)((b << 3) | (b >> 2)), 255);
  }
  return KitRGB(p[2], p[1], p[0], nBytes == 4 ? p[3] : 255);
}

}  // namespace

bool CKitImage::DecodeTga(const BYTE* pData, size_t nSize) {
  if (nSize < 18) {
    SetError("truncated TGA header");
    return false;
  }
  const BYTE* h = pData;
  int nIdLength = h[0], nMapType = h[1], nImageType = h[2];
  int nMapFirst = ReadLE16(h + 3), nMapLength = ReadLE16(h + 5), nMapEntryBits = h[7];
  DWORD nWidth = ReadLE16(h + 12), nHeight = ReadLE16(h + 14);
  int nPixelBits = h[16], nDescriptor = h[17];
  bool bRle = nImageType >= 9;
  int nKind = bRle ? nImageType - 8 : nImageType;  // 1 mapped, 2 true colour, 3 grey
  if ((nKind != 1 && nKind != 2 && nKind != 3) || nMapType > 1) {
    SetError("unsupported TGA image type");
    return false;
  }
  if (nWidth == 0 || nHeight == 0) {
    SetError("image size out of range");
    return false;
  }
  bool bPixelsOk = (nKind == 1 && nPixelBits == 8 && nMapType == 1) ||
                   (nKind == 2 && (nPixelBits == 15 || nPixelBits == 16 || nPixelBits == 24 ||
                                   nPixelBits == 32)) ||
                   (nKind == 3 && nPixelBits == 8);
  if (!bPixelsOk) {
    SetError("unsupported TGA pixel depth");
    return false;
  }

  size_t nPos = 18 + (size_t)nIdLength;
  int nMapBytes = (nMapEntryBits + 7) / 8;
  if (nMapType == 1) {
    if (nMapEntryBits != 15 && nMapEntryBits != 16 && nMapEntryBits != 24 && nMapEntryBits != 32) {
      SetError("unsupported TGA colour map");
      return false;
    }
  }
  size_t nMapSize = nMapType == 1 ? (size_t)nMapLength * nMapBytes : 0;
  if (nPos > nSize || nMapSize > nSize - nPos) {
    SetError("truncated TGA colour map");
    return false;
  }
  const BYTE* pMap = pData + nPos;
  nPos += nMapSize;

  DWORD nBpp = nKind == 3 ? 8 : 24;
  if (!CreateInternal(nWidth, nHeight, nBpp, KITIMAGE_FORMAT_TGA)) return false;
  // The colour map; indices it does not cover are black.
  KITRGBQUAD aMap[256];
  memset(aMap, 0, sizeof(aMap));
  if (nKind == 1) {
    for (int i = 0; i < nMapLength && nMapFirst + i < 256; ++i) {
      KITRGBQUAD c = TgaColor(pMap + (size_t)i * nMapBytes, nMapBytes);
      c.rgbReserved = 0;
      aMap[nMapFirst + i] = c;
    }
  }
  bool bAlpha = nPixelBits == 32 && (nDescriptor & 0x0F) != 0;
  if (bAlpha && !AlphaCreate()) return false;

  int nPixelBytes = (nPixelBits + 7) / 8;
  bool bTopFirst = (nDescriptor & 0x20) != 0;
  bool bRightToLeft = (nDescriptor & 0x10) != 0;
  size_t nPixels = (size_t)nWidth * nHeight;
  size_t nDone = 0;
  const BYTE* pEnd = pData + nSize;
  const BYTE* p = pData + nPos;

  auto put = [&](const BYTE* px) {
    DWORD nRow = (DWORD)(nDone / nWidth), nCol = (DWORD)(nDone % nWidth);
    long y = bTopFirst ? (long)(nHeight - 1 - nRow) : (long)nRow;
    long x = bRightToLeft ? (long)(nWidth - 1 - nCol) : (long)nCol;
    if (nKind == 3) {
      SetPixelIndex(x, y, px[0]);
    } else if (nKind == 1) {
      SetPixelColor(x, y, aMap[px[0]], false);
    } else {
      KITRGBQUAD c = TgaColor(px, nPixelBytes);
      SetPixelColor(x, y, c, bAlpha);
    }
    ++nDone;
  };

  while (nDone < nPixels) {
    if (!bRle) {
      if ((size_t)(pEnd - p) < (size_t)nPixelBytes) break;
      put(p);
      p += nPixelBytes;
      continue;
    }
    if (p >= pEnd) break;
    BYTE nPacket = *p++;
    size_t nCount = (size_t)(nPacket & 0x7F) + 1;
    if (nCount > nPixels - nDone) nCount = nPixels - nDone;  // runs never spill past the image
    if (nPacket & 0x80) {
      if ((size_t)(pEnd - p) < (size_t)nPixelBytes) break;
      for (size_t i = 0; i < nCount; ++i) put(p);
      p += nPixelBytes;
    } else {
      if ((size_t)(pEnd - p) / (size_t)nPixelBytes < nCount) break;
      for (size_t i = 0; i < nCount; ++i, p += nPixelBytes) put(p);
    }
  }
  if (nDone < nPixels) {
    SetError("truncated TGA pixel data");
    return false;
  }
  return true;
}
