// CKitImage: the image class behind the surface loaders and the Zim scripts.
//
// Pixel storage
//   - 24 bits per pixel: three bytes a pixel in the order blue, green, red.
//   - 8 bits per pixel: one palette index a pixel, with a 256-entry palette.
//   - Rows are stored bottom row first ("kit coordinates": y = 0 is the
//     bottom row), each row padded to a multiple of 4 bytes (GetEffWidth).
//   - Alpha lives in a separate plane of width x height bytes, also bottom row
//     first, without padding. It exists only when AlphaIsValid() is true.
//
// Every pixel operation takes kit coordinates and ignores (setters) or answers
// neutrally (getters) for positions outside the image.
//
// Decoders: PNG, JPEG, JPEG 2000 (JP2 files and raw codestreams) and TGA. Bad
// input never crashes: the image is left invalid and GetLastErrorText() says
// why.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/WinTypes.h"

// Colour of one pixel, laid out like the classic RGBQUAD.
struct KITRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;  // alpha where an operation says so
};

inline KITRGBQUAD KitRGB(BYTE r, BYTE g, BYTE b, BYTE a = 0) {
  KITRGBQUAD c;
  c.rgbBlue = b;
  c.rgbGreen = g;
  c.rgbRed = r;
  c.rgbReserved = a;
  return c;
}

// Format codes (decode by code; GetKitImageFormatFromName maps file endings).
enum {
  KITIMAGE_FORMAT_UNKNOWN = 0,  // decode: guess from the leading bytes (not TGA)
  KITIMAGE_FORMAT_BMP = 1,
  KITIMAGE_FORMAT_JPG = 3,
  KITIMAGE_FORMAT_PNG = 4,
  KITIMAGE_FORMAT_TGA = 6,
  KITIMAGE_FORMAT_PCX = 7,   // named by file ending only; no decoder here
  KITIMAGE_FORMAT_JP2 = 10,  // JPEG 2000: JP2 file or raw codestream
  KITIMAGE_FORMAT_J2K = 11   // JPEG 2000 raw codestream (same decoder)
};

// Largest image any operation makes or any decoder accepts.
enum {
  KITIMAGE_MAX_SIDE = 16384,
  KITIMAGE_MAX_PIXELS = 64 * 1024 * 1024
};

// Kit format code for a file name: its last three characters, ignoring case
// ("jpg" 3, "png" 4, "tga" 6, "jp2" or "2pj" 10, "pcx" 7); 0 for anything
// else and for names of three characters or fewer.
DWORD GetKitImageFormatFromName(LPCSTR name);

// Receives a picture decoded straight into 32-bit rows the receiver owns
// (four bytes a pixel: red, green, blue, alpha), top row first: the surface
// loaders' path, which skips the image's own storage. See
// CKitImage::DecodeRgbaRows.
class IKitImageRowSink {
 public:
  virtual ~IKitImageRowSink() {}
  // The picture's size (within the limits) and whether the file carries
  // transparency (an alpha channel or a tRNS chunk). false stops the decode.
  virtual bool Begin(DWORD nWidth, DWORD nHeight, bool bHasAlpha) = 0;
  // Where row nRow (0 = the top row) goes: nWidth * 4 bytes; null stops the
  // decode. Rows may be written more than once (interlaced files).
  virtual BYTE* Row(DWORD nRow) = 0;
  // Rows nFirst .. nFirst + nCount - 1 hold their final pixels.
  virtual void RowsDone(DWORD /*nFirst*/, DWORD /*nCount*/) {}
};

class CKitImage {
 public:
  // Interpolation methods of Resample2 and Rotate2. Nearest, bilinear and
  // bicubic are computed; the other names map onto those three (box,
  // Hermite and Hamming onto bilinear, the rest onto bicubic).
  enum InterpolationMethod {
    IM_NEAREST_NEIGHBOUR = 1,
    IM_BILINEAR = 2,
    IM_BSPLINE = 3,
    IM_BICUBIC = 4,
    IM_BICUBIC2 = 5,
    IM_LANCZOS = 6,
    IM_BOX = 7,
    IM_HERMITE = 8,
    IM_HAMMING = 9,
    IM_SINC = 10,
    IM_BLACKMAN = 11,
    IM_BESSEL = 12,
    IM_GAUSSIAN = 13,
    IM_QUADRATIC = 14,
    IM_MITCHELL = 15,
    IM_CATROM = 16
  };

  // What a sample outside the source gives. Rotate2: COLOR and BACKGROUND
  // give the fill colour (alpha 255), TRANSPARENT the fill colour with alpha
  // 0; WRAP, REPEAT and MIRROR wrap, clamp or mirror the position. Resample2
  // only samples just past the edges: WRAP and MIRROR act as named, all the
  // others repeat the edge pixels.
  enum OverflowMethod {
    OM_COLOR = 1,
    OM_BACKGROUND = 2,
    OM_TRANSPARENT = 3,
    OM_WRAP = 4,
    OM_REPEAT = 5,
    OM_MIRROR = 6
  };

  CKitImage();
  // Decodes bytes of the given format (see KITIMAGE_FORMAT_...).
  CKitImage(const BYTE* pData, DWORD nSize, DWORD nFormat);
  // A blank (black, no alpha) image.
  CKitImage(DWORD nWidth, DWORD nHeight, DWORD nBpp, DWORD nType = 0);
  CKitImage(const CKitImage& src);
  CKitImage& operator=(const CKitImage& src);
  ~CKitImage();

  // A new blank image: 8 (grey palette) or 24 bits per pixel, all bytes 0,
  // no alpha. Returns false (and leaves the image invalid) for other depths,
  // sizes of 0 or sizes above the limits.
  bool Create(DWORD nWidth, DWORD nHeight, DWORD nBpp, DWORD nType = 0);
  // Decodes encoded bytes into this image; false (image invalid) on failure.
  bool Decode(const BYTE* pData, DWORD nSize, DWORD nFormat);
  // Decodes a PNG or JPEG (KITIMAGE_FORMAT_PNG / _JPG) into the sink's rows
  // in one pass, with the same checks and colour rules as Decode. The alpha
  // byte is the picture's transparency with bKeepAlpha (255 where it has
  // none), else 255. Greyscale JPEGs are refused (Decode makes them 8-bit
  // images, which the surfaces do not take either). This image is left
  // empty; on failure GetLastErrorText() says why.
  bool DecodeRgbaRows(const BYTE* pData, DWORD nSize, DWORD nFormat, bool bKeepAlpha, IKitImageRowSink* pSink);
  void Destroy();
  // Sets every pixel byte to the value (alpha untouched).
  void Clear(BYTE nValue = 0);

  bool IsValid() const { return m_nWidth != 0; }
  DWORD GetWidth() const { return m_nWidth; }
  DWORD GetHeight() const { return m_nHeight; }
  DWORD GetBpp() const { return m_nBpp; }
  DWORD GetType() const { return m_nType; }
  void SetType(DWORD nType) { m_nType = nType; }
  // Bytes per stored row: a multiple of 4.
  DWORD GetEffWidth() const { return m_nEffWidth; }
  // Row nRow counted from the bottom (0 = the bottom row, where the pixel
  // block starts); null for an invalid image or a row outside it.
  BYTE* GetBits(DWORD nRow = 0);
  const BYTE* GetBits(DWORD nRow = 0) const;
  const char* GetLastErrorText() const { return m_sError; }

  // Palette (8-bit images only; 256 entries).
  DWORD GetNumColors() const { return m_nBpp == 8 ? 256 : 0; }
  KITRGBQUAD* GetPalette() { return m_nBpp == 8 ? m_aPalette : nullptr; }
  KITRGBQUAD GetPaletteColor(BYTE nIndex) const;
  void SetPaletteColor(BYTE nIndex, KITRGBQUAD color);
  BYTE GetPixelIndex(long x, long y) const;
  void SetPixelIndex(long x, long y, BYTE nIndex);
  // Turns an 8-bit image into 24 bits through its palette. Only 24 is
  // accepted; true when the image already has at least that depth.
  bool IncreaseBpp(DWORD nBpp);

  // Colour of a pixel. With bGetAlpha the reserved byte is the pixel's
  // alpha (255 when the image has no alpha plane), otherwise 0. Outside the
  // image: all zero.
  KITRGBQUAD GetPixelColor(long x, long y, bool bGetAlpha = true) const;
  // Sets a pixel's colour (8-bit images: the nearest palette entry); with
  // bSetAlpha and an alpha plane, also its alpha from the reserved byte.
  void SetPixelColor(long x, long y, KITRGBQUAD color, bool bSetAlpha = false);

  // Alpha plane.
  bool AlphaIsValid() const { return !m_aAlpha.empty(); }
  // Makes an opaque plane (255 everywhere) unless one exists already.
  bool AlphaCreate();
  void AlphaDelete();
  BYTE AlphaGet(long x, long y) const;  // 0 outside or without a plane
  void AlphaSet(long x, long y, BYTE nLevel);
  void AlphaSet(BYTE nLevel);  // the whole plane
  // The plane from the bottom row, width bytes a row; null without a plane.
  BYTE* AlphaGetPointer(long x = 0, long y = 0);
  const BYTE* AlphaGetPointer(long x = 0, long y = 0) const;

  // Geometry. All keep the depth, palette and alpha plane.
  bool RotateLeft();   // a quarter turn counter-clockwise
  bool RotateRight();  // a quarter turn clockwise
  bool Rotate180();
  bool Flip();    // upside down
  bool Mirror();  // left to right

  // Resamples to nNewWidth x nNewHeight into pDest (or this image when pDest
  // is null). Unless bDisableAveraging, a shrink in both directions with a
  // filter other than nearest averages the covered source pixels. An 8-bit
  // image stays 8-bit with nearest and becomes 24-bit otherwise.
  bool Resample2(long nNewWidth, long nNewHeight,
                 InterpolationMethod nMode = IM_BICUBIC2,
                 OverflowMethod nOverflow = OM_REPEAT, CKitImage* pDest = nullptr,
                 bool bDisableAveraging = false);
  // Rotates by fAngle degrees, counter-clockwise as seen on screen, about the
  // centre, into pDest (or this image). With bKeepSize the size stays, else
  // the image grows to hold the whole turned picture. With
  // bOptimizeRightAngles, multiples of 90 degrees that keep the requested
  // size are done exactly by RotateLeft/RotateRight/Rotate180 (depth kept);
  // otherwise the result has 24 bits, and an alpha plane when the source has
  // one or nOverflow is OM_TRANSPARENT. pFillColor null means black.
  bool Rotate2(float fAngle, CKitImage* pDest = nullptr,
               InterpolationMethod nMode = IM_BILINEAR,
               OverflowMethod nOverflow = OM_BACKGROUND,
               const KITRGBQUAD* pFillColor = nullptr,
               bool bOptimizeRightAngles = true, bool bKeepSize = false);

  // Colour adjustments (alpha untouched). Light(0, 0) and Gamma(1) change
  // nothing. Light: brightness -255..255 is added, contrast -100..100 scales
  // around the middle grey. Gamma > 0: out = 255 * (in / 255) ^ (1 / gamma).
  bool Light(long nBrightness, long nContrast = 0);
  bool Gamma(float fGamma);

 private:
  bool CreateInternal(DWORD nWidth, DWORD nHeight, DWORD nBpp, DWORD nType);
  void SetError(const char* sText);
  BYTE NearestIndex(KITRGBQUAD color) const;
  bool ApplyTable(const BYTE* aTable);
  // Rebuilds this image as pixel-by-pixel copy of src through a mapping
  // function; used by the right-angle turns.
  template <class Map>
  bool Remap(DWORD nNewWidth, DWORD nNewHeight, Map map);

  bool DecodePng(const BYTE* pData, size_t nSize, IKitImageRowSink* pSink = nullptr, bool bKeepAlpha = false);
  bool DecodeJpeg(const BYTE* pData, size_t nSize, IKitImageRowSink* pSink = nullptr);
  bool DecodeJp2(const BYTE* pData, size_t nSize);
  bool DecodeTga(const BYTE* pData, size_t nSize);

  DWORD m_nWidth;
  DWORD m_nHeight;
  DWORD m_nBpp;
  DWORD m_nType;
  DWORD m_nEffWidth;
  std::vector<BYTE> m_aBits;
  std::vector<BYTE> m_aAlpha;
  KITRGBQUAD m_aPalette[256];
  char m_sError[128];
};
