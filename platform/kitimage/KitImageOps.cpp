// CKitImage: turns, flips, resampling, free rotation, light and gamma.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/kitimage/KitImage.h"

namespace {

// Each interpolation mode is reduced to one of these three sampling kernels.
enum EFilter { FILTER_NEAREST, FILTER_BILINEAR, FILTER_BICUBIC };

// The nearest-neighbour mode and eleven smooth modes are mapped explicitly. Any other value,
// including unlisted or unknown modes, falls back to bilinear.
EFilter FilterFor(CKitImage::InterpolationMethod nMode) {
  switch (nMode) {
    case CKitImage::IM_NEAREST_NEIGHBOUR: return FILTER_NEAREST;
    case CKitImage::IM_BSPLINE:
    case CKitImage::IM_BICUBIC:
    case CKitImage::IM_BICUBIC2:
    case CKitImage::IM_LANCZOS:
    case CKitImage::IM_SINC:
    case CKitImage::IM_BLACKMAN:
    case CKitImage::IM_BESSEL:
    case CKitImage::IM_GAUSSIAN:
    case CKitImage::IM_QUADRATIC:
    case CKitImage::IM_MITCHELL:
    case CKitImage::IM_CATROM: return FILTER_BICUBIC;
    default: return FILTER_BILINEAR;  // bilinear, box, Hermite, Hamming, unknown
  }
}

// Float channels in blue, green, red, alpha order. Weighted sums can leave 0..255 here, and they
// are only clamped later by ToByte.
struct Px {
  float b, g, r, a;
};

// Reads source pixels for the filters, resolving positions off the image by
// the overflow method.
class CKitSampler {
 public:
  // Holds a reference to the image, so the image must outlive the sampler. The fill colour's alpha
  // is 0 for OM_TRANSPARENT and 255 otherwise.
  CKitSampler(const CKitImage& img, CKitImage::OverflowMethod nOverflow, bool bFillOutside,
              KITRGBQUAD fill)
      : m_img(img),
        m_nW((long)img.GetWidth()),
        m_nH((long)img.GetHeight()),
        m_nOverflow(nOverflow),
        m_bFillOutside(bFillOutside) {
    m_fill.b = fill.rgbBlue;
    m_fill.g = fill.rgbGreen;
    m_fill.r = fill.rgbRed;
    m_fill.a = nOverflow == CKitImage::OM_TRANSPARENT ? 0.f : 255.f;
  }

  // Off-image positions are resolved by mode: wrap tiles the image, mirror reflects it, and repeat
  // clamps to the edge. Any other mode returns the fill colour when outside filling is on, and
  // clamps otherwise.
  Px Tap(long x, long y) const {
    if (x < 0 || y < 0 || x >= m_nW || y >= m_nH) {
      switch (m_nOverflow) {
        case CKitImage::OM_WRAP:
          x = Wrap(x, m_nW);
          y = Wrap(y, m_nH);
          break;
        case CKitImage::OM_MIRROR:
          x = Reflect(x, m_nW);
          y = Reflect(y, m_nH);
          break;
        case CKitImage::OM_REPEAT: Clamp(x, y); break;
        default:
          if (m_bFillOutside) return m_fill;
          Clamp(x, y);
          break;
      }
    }
    KITRGBQUAD c = m_img.GetPixelColor(x, y, true);
    Px p = {(float)c.rgbBlue, (float)c.rgbGreen, (float)c.rgbRed, (float)c.rgbReserved};
    return p;
  }

  Px Sample(EFilter nFilter, float u, float v) const {
    // Rounds half up, so u = 2.5 taps column 3.
    if (nFilter == FILTER_NEAREST) return Tap((long)std::floor(u + 0.5f), (long)std::floor(v + 0.5f));
    long x0 = (long)std::floor(u), y0 = (long)std::floor(v);
    // fx and fy are the fractional parts, in [0, 1).
    float fx = u - (float)x0, fy = v - (float)y0;
    Px out = {0, 0, 0, 0};
    if (nFilter == FILTER_BILINEAR) {
      // For fx = 0.25 the weights are 0.75 for column x0 and 0.25 for x0+1.
      float wx[2] = {1 - fx, fx}, wy[2] = {1 - fy, fy};
      for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) Add(out, Tap(x0 + i, y0 + j), wx[i] * wy[j]);
      return out;
    }
    // The bicubic kernel reads a 4x4 block from x0-1 to x0+2. For fx = 0.5 the weights are
    // -0.0625, 0.5625, 0.5625 and -0.0625, which sum to 1. The negative lobes can push results
    // outside 0..255.
    float wx[4], wy[4];
    for (int i = 0; i < 4; ++i) {
      wx[i] = Cubic(fx - (float)(i - 1));
      wy[i] = Cubic(fy - (float)(i - 1));
    }
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) Add(out, Tap(x0 + i - 1, y0 + j - 1), wx[i] * wy[j]);
    return out;
  }

 private:
  // The extra + m corrects the negative remainder of C++ %: Wrap(-3, 10) gives -3 + 10 = 7.
  static long Wrap(long n, long m) { return ((n % m) + m) % m; }
  // Reflects with period 2m and repeats the edge pixel. With m = 10, -1 maps to 0 and 12 maps to
  // 7.
  static long Reflect(long n, long m) {
    long p = Wrap(n, 2 * m);
    return p >= m ? 2 * m - 1 - p : p;
  }
  void Clamp(long& x, long& y) const {
    x = std::min(std::max(x, 0L), m_nW - 1);
    y = std::min(std::max(y, 0L), m_nH - 1);
  }
  static void Add(Px& o, const Px& p, float w) {
    o.b += p.b * w;
    o.g += p.g * w;
    o.r += p.r * w;
    o.a += p.a * w;
  }
  // Cubic convolution kernel with a = -0.5.
  static float Cubic(float t) {
    t = std::fabs(t);
    // At t = 0 the weight is 1, and at t = 1 it is 0. Only the current pixel counts when a sample
    // falls exactly on it.
    if (t <= 1) return (1.5f * t - 2.5f) * t * t + 1;
    if (t < 2) return ((-0.5f * t + 2.5f) * t - 4) * t + 2;
    return 0;
  }

  const CKitImage& m_img;
  long m_nW, m_nH;
  CKitImage::OverflowMethod m_nOverflow;
  bool m_bFillOutside;
  Px m_fill;
};

// Rounds half up and saturates, so 254.4 gives 254 and 254.6 gives 255.
BYTE ToByte(float f) {
  if (!(f > 0)) return 0;  // also NaN
  if (f >= 255) return 255;
  return (BYTE)(f + 0.5f);
}

KITRGBQUAD ToColor(const Px& p) {
  return KitRGB(ToByte(p.r), ToByte(p.g), ToByte(p.b), ToByte(p.a));
}

// The product is taken in long long so that large sides cannot overflow before they are compared.
bool SizeOk(long w, long h) {
  return w > 0 && h > 0 && w <= KITIMAGE_MAX_SIDE && h <= KITIMAGE_MAX_SIDE &&
         (long long)w * h <= KITIMAGE_MAX_PIXELS;
}

}  // namespace

// Builds a new image pixel by pixel: map gives, for each destination (x, y), the source pixel
// whose bytes and alpha are copied. The palette is copied as is. *this is replaced only after
// every step succeeds, so it is left unchanged on failure.
template <class Map>
bool CKitImage::Remap(DWORD nNewWidth, DWORD nNewHeight, Map map) {
  if (!IsValid()) return false;
  CKitImage img;
  if (!img.CreateInternal(nNewWidth, nNewHeight, m_nBpp, m_nType)) return false;
  memcpy(img.m_aPalette, m_aPalette, sizeof(m_aPalette));
  bool bAlpha = AlphaIsValid();
  if (bAlpha && !img.AlphaCreate()) return false;
  DWORD nBytes = m_nBpp / 8;
  for (DWORD y = 0; y < nNewHeight; ++y) {
    BYTE* d = img.GetBits(y);
    for (DWORD x = 0; x < nNewWidth; ++x) {
      DWORD sx, sy;
      map(x, y, sx, sy);
      memcpy(d + x * nBytes, GetBits(sy) + sx * nBytes, nBytes);
      if (bAlpha) img.m_aAlpha[(size_t)y * nNewWidth + x] = m_aAlpha[(size_t)sy * m_nWidth + sx];
    }
  }
  *this = img;
  return true;
}

// Width and height swap. With w = 4 and h = 3, destination (0,0) reads source (0,2), the top-left
// pixel, because rows run upwards.
bool CKitImage::RotateLeft() {
  DWORD w = m_nWidth, h = m_nHeight;
  return Remap(h, w, [h](DWORD x, DWORD y, DWORD& sx, DWORD& sy) {
    sx = y;
    sy = h - 1 - x;
  });
}

// Destination (0,0) reads source (w-1, 0), the bottom-right source pixel.
bool CKitImage::RotateRight() {
  DWORD w = m_nWidth, h = m_nHeight;
  return Remap(h, w, [w](DWORD x, DWORD y, DWORD& sx, DWORD& sy) {
    sx = w - 1 - y;
    sy = x;
  });
}

bool CKitImage::Rotate180() {
  DWORD w = m_nWidth, h = m_nHeight;
  return Remap(w, h, [w, h](DWORD x, DWORD y, DWORD& sx, DWORD& sy) {
    sx = w - 1 - x;
    sy = h - 1 - y;
  });
}

// Swaps rows y and h-1-y, including their padding bytes. The middle row of an odd height stays in
// place. The alpha rows are swapped alongside.
bool CKitImage::Flip() {
  if (!IsValid()) return false;
  std::vector<BYTE> row(m_nEffWidth);
  for (DWORD y = 0; y < m_nHeight / 2; ++y) {
    BYTE* a = GetBits(y);
    BYTE* b = GetBits(m_nHeight - 1 - y);
    memcpy(row.data(), a, m_nEffWidth);
    memcpy(a, b, m_nEffWidth);
    memcpy(b, row.data(), m_nEffWidth);
    if (AlphaIsValid())
      std::swap_ranges(m_aAlpha.begin() + (size_t)y * m_nWidth,
                       m_aAlpha.begin() + (size_t)(y + 1) * m_nWidth,
                       m_aAlpha.begin() + (size_t)(m_nHeight - 1 - y) * m_nWidth);
  }
  return true;
}

// Swaps whole pixels of nBytes within each row and reverses the matching alpha row.
bool CKitImage::Mirror() {
  if (!IsValid()) return false;
  DWORD nBytes = m_nBpp / 8;
  for (DWORD y = 0; y < m_nHeight; ++y) {
    BYTE* p = GetBits(y);
    for (DWORD x = 0; x < m_nWidth / 2; ++x)
      std::swap_ranges(p + x * nBytes, p + (x + 1) * nBytes, p + (m_nWidth - 1 - x) * nBytes);
    if (AlphaIsValid()) {
      auto it = m_aAlpha.begin() + (size_t)y * m_nWidth;
      std::reverse(it, it + m_nWidth);
    }
  }
  return true;
}

bool CKitImage::Resample2(long nNewWidth, long nNewHeight, InterpolationMethod nMode,
                          OverflowMethod nOverflow, CKitImage* pDest, bool bDisableAveraging) {
  if (!IsValid()) return false;
  if (!SizeOk(nNewWidth, nNewHeight)) {
    SetError("image size out of range");
    return false;
  }
  EFilter nFilter = FilterFor(nMode);
  long sw = (long)m_nWidth, sh = (long)m_nHeight;
  CKitImage out;
  // Only an 8-bit image sampled by nearest neighbour keeps its indices and palette. Every other
  // case produces 24 bits.
  bool bIndexed = m_nBpp == 8 && nFilter == FILTER_NEAREST;
  if (!out.CreateInternal(nNewWidth, nNewHeight, bIndexed ? 8 : 24, m_nType)) return false;
  if (bIndexed) memcpy(out.m_aPalette, m_aPalette, sizeof(m_aPalette));
  bool bAlpha = AlphaIsValid();
  if (bAlpha && !out.AlphaCreate()) return false;

  float fScaleX = (float)sw / (float)nNewWidth, fScaleY = (float)sh / (float)nNewHeight;
  // Box averaging is used only when both sides shrink. Any enlargement on either side uses the
  // kernel instead.
  bool bAverage = !bDisableAveraging && nFilter != FILTER_NEAREST && nNewWidth < sw &&
                  nNewHeight < sh;
  CKitSampler sampler(*this, nOverflow, false, KitRGB(0, 0, 0));

  for (long y = 0; y < nNewHeight; ++y) {
    for (long x = 0; x < nNewWidth; ++x) {
      if (nFilter == FILTER_NEAREST) {
        // Samples at the source pixel centre. With 10 source columns and 4 new ones, x = 0 reads
        // column 1 and x = 3 reads column 8. The min keeps the value inside the image against
        // float rounding.
        long sx = std::min(sw - 1, (long)((x + 0.5f) * fScaleX));
        long sy = std::min(sh - 1, (long)((y + 0.5f) * fScaleY));
        if (bIndexed) out.SetPixelIndex(x, y, GetPixelIndex(sx, sy));
        else out.SetPixelColor(x, y, GetPixelColor(sx, sy, false));
        if (bAlpha) out.AlphaSet(x, y, AlphaGet(sx, sy));
        continue;
      }
      Px p;
      if (bAverage) {
        // The boxes tile the source without gaps. With 10 source columns and 4 new ones they are
        // [0,2), [2,5), [5,7) and [7,10). The max gives every box at least one pixel.
        long sx0 = (long)((long long)x * sw / nNewWidth);
        long sx1 = std::max(sx0 + 1, (long)((long long)(x + 1) * sw / nNewWidth));
        long sy0 = (long)((long long)y * sh / nNewHeight);
        long sy1 = std::max(sy0 + 1, (long)((long long)(y + 1) * sh / nNewHeight));
        p = {0, 0, 0, 0};
        for (long j = sy0; j < sy1; ++j) {
          for (long i = sx0; i < sx1; ++i) {
            Px t = sampler.Tap(i, j);
            p.b += t.b;
            p.g += t.g;
            p.r += t.r;
            p.a += t.a;
          }
        }
        float n = (float)((sx1 - sx0) * (sy1 - sy0));
        p.b /= n;
        p.g /= n;
        p.r /= n;
        p.a /= n;
      } else {
        // Aligns pixel centres. When doubling the size, x = 0 samples u = -0.25, so taps at -1 go
        // through the overflow method.
        p = sampler.Sample(nFilter, (x + 0.5f) * fScaleX - 0.5f, (y + 0.5f) * fScaleY - 0.5f);
      }
      out.SetPixelColor(x, y, ToColor(p), bAlpha);
    }
  }
  // The result goes to pDest when given, otherwise it replaces this image. Earlier failures leave
  // both untouched.
  if (pDest) *pDest = out;
  else *this = out;
  return true;
}

bool CKitImage::Rotate2(float fAngle, CKitImage* pDest, InterpolationMethod nMode,
                        OverflowMethod nOverflow, const KITRGBQUAD* pFillColor,
                        bool bOptimizeRightAngles, bool bKeepSize) {
  if (!IsValid() || !std::isfinite(fAngle)) return false;
  // Normalises the angle into [0, 360): -90 becomes 270.
  double a = std::fmod((double)fAngle, 360.0);
  if (a < 0) a += 360.0;

  if (bOptimizeRightAngles) {
    double q = a / 90.0;
    long k = (long)std::floor(q + 0.5);
    // Angles within 1e-6 of a multiple of 90 count as right angles. For example, 359.9999999 gives
    // k = 4, which becomes 0 and produces a plain copy. A 90 or 270 turn of a non-square image
    // with bKeepSize takes the general path instead.
    if (std::fabs(q - (double)k) < 1e-6) {
      k %= 4;
      if (k == 0 || k == 2 || !bKeepSize || m_nWidth == m_nHeight) {
        CKitImage tmp(*this);
        bool bOk = true;
        if (k == 1) bOk = tmp.RotateLeft();
        else if (k == 2) bOk = tmp.Rotate180();
        else if (k == 3) bOk = tmp.RotateRight();
        if (!bOk) return false;
        if (pDest) *pDest = tmp;
        else *this = tmp;
        return true;
      }
    }
  }

  double rad = a * 3.14159265358979323846 / 180.0;
  double c = std::cos(rad), s = std::sin(rad);
  long w = (long)m_nWidth, h = (long)m_nHeight;
  long nw = w, nh = h;
  if (!bKeepSize) {
    // This is the bounding box of the turned image. A 100x50 image at 30 degrees gives ceil(86.60
    // + 25) = 112 by ceil(50 + 43.30) = 94. The small epsilon stops rounding noise from adding a
    // row or column.
    nw = (long)std::ceil(std::fabs(w * c) + std::fabs(h * s) - 1e-6);
    nh = (long)std::ceil(std::fabs(w * s) + std::fabs(h * c) - 1e-6);
    nw = std::max(nw, 1L);
    nh = std::max(nh, 1L);
  }
  if (!SizeOk(nw, nh)) {
    SetError("image size out of range");
    return false;
  }
  CKitImage out;
  if (!out.CreateInternal(nw, nh, 24, m_nType)) return false;
  // With OM_TRANSPARENT an alpha plane is created even for an opaque source, so the uncovered
  // corners can take alpha 0.
  bool bAlpha = AlphaIsValid() || nOverflow == OM_TRANSPARENT;
  if (bAlpha && !out.AlphaCreate()) return false;

  KITRGBQUAD fill = pFillColor ? *pFillColor : KitRGB(0, 0, 0);
  // Outside filling is on, so positions off the source take the fill colour unless the mode is
  // wrap, mirror or repeat.
  CKitSampler sampler(*this, nOverflow, true, fill);
  EFilter nFilter = FilterFor(nMode);
  // The turn is about the centre of the pixel grid, so the destination centre always maps to the
  // source centre. Each destination pixel is carried back through the inverse rotation.
  double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
  double ncx = (nw - 1) / 2.0, ncy = (nh - 1) / 2.0;
  for (long y = 0; y < nh; ++y) {
    for (long x = 0; x < nw; ++x) {
      // Kit rows run upwards, so this is the ordinary counter-clockwise turn.
      double dx = x - ncx, dy = y - ncy;
      double u = c * dx + s * dy + cx;
      double v = -s * dx + c * dy + cy;
      out.SetPixelColor(x, y, ToColor(sampler.Sample(nFilter, (float)u, (float)v)), bAlpha);
    }
  }
  if (pDest) *pDest = out;
  else *this = out;
  return true;
}

// aTable needs 256 entries. 8-bit images change only their palette colours, leaving indices and
// the reserved byte alone. Other images change three bytes per pixel, skipping row padding. The
// alpha plane is never touched.
bool CKitImage::ApplyTable(const BYTE* aTable) {
  if (!IsValid()) return false;
  if (m_nBpp == 8) {
    for (KITRGBQUAD& c : m_aPalette) {
      c.rgbBlue = aTable[c.rgbBlue];
      c.rgbGreen = aTable[c.rgbGreen];
      c.rgbRed = aTable[c.rgbRed];
    }
    return true;
  }
  for (DWORD y = 0; y < m_nHeight; ++y) {
    BYTE* p = GetBits(y);
    for (DWORD i = 0; i < m_nWidth * 3; ++i) p[i] = aTable[p[i]];
  }
  return true;
}

bool CKitImage::Light(long nBrightness, long nContrast) {
  if (!IsValid()) return false;
  // Contrast is a percentage scale about 128. nContrast = 50 maps 200 to 236 before brightness is
  // added, and -100 flattens every value to 128 plus the brightness.
  float c = (100.0f + (float)nContrast) / 100.0f;
  BYTE aTable[256];
  for (int i = 0; i < 256; ++i) {
    float v = (float)(i - 128) * c + 128.0f + (float)nBrightness;
    aTable[i] = ToByte(v);
  }
  return ApplyTable(aTable);
}

bool CKitImage::Gamma(float fGamma) {
  if (!IsValid() || !(fGamma > 0) || !std::isfinite(fGamma)) return false;
  // Applies the exponent 1/gamma, so a gamma above 1 brightens mid-tones: with gamma 2, the value
  // 64 becomes 128. The values 0 and 255 stay fixed.
  double e = 1.0 / fGamma;
  BYTE aTable[256];
  for (int i = 0; i < 256; ++i) aTable[i] = ToByte((float)(255.0 * std::pow(i / 255.0, e)));
  return ApplyTable(aTable);
}
