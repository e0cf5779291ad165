// PNG and JPEG files decoded straight into 32-bit surfaces: every pixel as
// the image class decodes it, alpha by the PNG alpha switch and the source
// colour key, and refills that leave the picture alone on bad data.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/ImageMgr.h"
#include "engine/ddraw/Pixel32.h"
#include "platform/ddraw/PixelArena.h"
#include "platform/kitimage/KitImage.h"
#include "tests/engine/ddraw/DDrawTestEnv.h"
#include "tests/platform/kitimage/ImageEncoders.h"

extern BYTE g_bLoadPngAlphaMasks;

namespace {

using ddtest::Bytes;

enum { TYPE_JPG = 5, TYPE_PNG = 6 };

// An Adam7-interlaced RGBA file.
imgtest::Bytes EncodeInterlacedRgba(int w, int h, const imgtest::Bytes& rgba) {
  imgtest::Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return imgtest::Bytes();
  }
  png_set_write_fn(png, &out, imgtest::PngWriteToVector, imgtest::PngFlushNothing);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_bytep> rows(h);
  for (int y = 0; y < h; y++) rows[y] = const_cast<png_bytep>(rgba.data()) + size_t(y) * w * 4;
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Deterministic bytes with every value turning up.
imgtest::Bytes Noise(size_t n, unsigned seed) {
  imgtest::Bytes b(n);
  for (size_t i = 0; i < n; i++) {
    seed = seed * 1103515245u + 12345u;
    b[i] = uint8_t(seed >> 16);
  }
  return b;
}

class LoadRowsTest : public ddtest::DDrawTest {
 protected:
  void TearDown() override {
    CImageMgr::s_dwSrcColorKey = 0;
    g_bLoadPngAlphaMasks = 0;
  }
  // Loaded as a keyed image is: with the image manager's key.
  CDirectSurf* Load(const imgtest::Bytes& b, int type) {
    return m_mgr.AddOffscreenSurface(b.data(), type, DWORD(b.size()), 0, CImageMgr::s_dwSrcColorKey);
  }
  // The surface holds what the image class decodes, with the alpha rule:
  // the picture's own alpha when taken, else 0 on the key colour, else 255.
  // Returns the number of differing pixels.
  static int Differences(CDirectSurf* s, const imgtest::Bytes& file, DWORD format, bool bTakeAlpha, DWORD key) {
    CKitImage kit(file.data(), DWORD(file.size()), format);
    if (!kit.IsValid() || int(kit.GetWidth()) != s->GetWidth() || int(kit.GetHeight()) != s->GetHeight()) return -1;
    BYTE* p = s->LockBytes(nullptr);
    if (!p) return -1;
    int n = 0;
    const long h = long(kit.GetHeight());
    for (long y = 0; y < h; y++)
      for (long x = 0; x < long(kit.GetWidth()); x++) {
        KITRGBQUAD c = kit.GetPixelColor(x, h - 1 - y, true);
        BYTE a = bTakeAlpha && kit.AlphaIsValid() ? c.rgbReserved
                 : (key && Pixel32_RgbMatchesKey(c.rgbRed, c.rgbGreen, c.rgbBlue, key)) ? 0 : 255;
        const BYTE* q = p + s->GetIndex(int(x), int(y));
        if (q[0] != c.rgbRed || q[1] != c.rgbGreen || q[2] != c.rgbBlue || q[3] != a) n++;
      }
    s->Unlock();
    return n;
  }
};

TEST_F(LoadRowsTest, PngKindsMatchTheImageClassUnderEveryAlphaRule) {
  const int w = 37, h = 23;
  imgtest::Bytes idx = Noise(size_t(w) * h, 1);
  for (auto& v : idx) v &= 3;
  std::vector<png_color> pal = {{255, 0, 255}, {10, 20, 30}, {200, 100, 50}, {0, 0, 0}};
  imgtest::Bytes rgb = Noise(size_t(w) * h * 3, 2);
  for (size_t i = 0; i < rgb.size(); i += 9) rgb[i] = 255, rgb[i + 1] = 0, rgb[i + 2] = 255;  // key colour
  struct Case {
    const char* what;
    imgtest::Bytes file;
  } cases[] = {
      {"rgb", imgtest::EncodePng(w, h, PNG_COLOR_TYPE_RGB, 8, rgb)},
      {"rgba", imgtest::EncodePng(w, h, PNG_COLOR_TYPE_RGBA, 8, Noise(size_t(w) * h * 4, 3))},
      {"palette with tRNS", imgtest::EncodePng(w, h, PNG_COLOR_TYPE_PALETTE, 8, idx, pal, {0, 128})},
      {"grey", imgtest::EncodePng(w, h, PNG_COLOR_TYPE_GRAY, 8, Noise(size_t(w) * h, 4))},
      {"grey and alpha", imgtest::EncodePng(w, h, PNG_COLOR_TYPE_GRAY_ALPHA, 8, Noise(size_t(w) * h * 2, 5))},
      {"rgba of 16 bits", imgtest::EncodePng(w, h, PNG_COLOR_TYPE_RGBA, 16, Noise(size_t(w) * h * 8, 6))},
      {"interlaced rgba", EncodeInterlacedRgba(w, h, Noise(size_t(w) * h * 4, 7))},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.file.empty()) << c.what;
    for (int bAlpha = 0; bAlpha < 2; bAlpha++)
      for (DWORD key : {DWORD(0), Pixel32_KeyFromRgb(255, 0, 255)}) {
        g_bLoadPngAlphaMasks = BYTE(bAlpha);
        CImageMgr::s_dwSrcColorKey = key;
        // Dirty pixel memory of the same size is handed out again first:
        // the decode, which skips the clear, must write every pixel of it.
        BYTE* pDirty = PixelArena_Alloc(size_t(w) * h * 4, false);
        ASSERT_TRUE(pDirty);
        std::memset(pDirty, 0xA5, size_t(w) * h * 4);
        PixelArena_Free(pDirty, size_t(w) * h * 4);
        CDirectSurf* s = Load(c.file, TYPE_PNG);
        ASSERT_NE(nullptr, s) << c.what;
        EXPECT_EQ(0, Differences(s, c.file, KITIMAGE_FORMAT_PNG, bAlpha == 1, key))
            << c.what << " alpha switch " << bAlpha << " key " << key;
      }
  }
}

TEST_F(LoadRowsTest, JpegMatchesTheImageClassAndTakesTheKey) {
  const int w = 45, h = 33;  // not a multiple of the block size
  imgtest::Bytes rgb(size_t(w) * h * 3);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      p[0] = uint8_t(x * 5);
      p[1] = uint8_t(y * 7);
      p[2] = uint8_t((x < 10 && y < 10) ? 250 : x * y);
    }
  imgtest::Bytes jpg = imgtest::EncodeJpeg(w, h, 3, rgb, 85);
  CDirectSurf* s = Load(jpg, TYPE_JPG);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(0, Differences(s, jpg, KITIMAGE_FORMAT_JPG, false, 0));

  // The decoded colour of one pixel as the key: its pixels turn transparent.
  BYTE* p = s->LockBytes(nullptr);
  const BYTE* q = p + s->GetIndex(3, 3);
  DWORD key = Pixel32_KeyFromRgb(q[0], q[1], q[2]);
  s->Unlock();
  CImageMgr::s_dwSrcColorKey = key;
  CDirectSurf* k = Load(jpg, TYPE_JPG);
  ASSERT_NE(nullptr, k);
  EXPECT_EQ(0, Differences(k, jpg, KITIMAGE_FORMAT_JPG, false, key));
  EXPECT_EQ(0, ddtest::DDrawTest::Px(k, 3, 3)[3]);
}

TEST_F(LoadRowsTest, BadDataLeavesNoSurfaceAndARefilledPictureUntouched) {
  imgtest::Bytes rgba = Noise(16 * 8 * 4, 9);
  imgtest::Bytes png = imgtest::EncodePng(16, 8, PNG_COLOR_TYPE_RGBA, 8, rgba);
  imgtest::Bytes png2 = imgtest::EncodePng(16, 8, PNG_COLOR_TYPE_RGBA, 8, Noise(16 * 8 * 4, 10));
  imgtest::Bytes wider = imgtest::EncodePng(17, 8, PNG_COLOR_TYPE_RGBA, 8, Noise(17 * 8 * 4, 11));
  imgtest::Bytes jpg = imgtest::EncodeJpeg(16, 8, 3, Noise(16 * 8 * 3, 12));
  imgtest::Bytes grey = imgtest::EncodeJpeg(16, 8, 1, Noise(16 * 8, 13));
  imgtest::Bytes pngCut(png.begin(), png.begin() + long(png.size() * 2 / 3));
  imgtest::Bytes jpgCut(jpg.begin(), jpg.begin() + long(jpg.size() * 2 / 3));

  // New surfaces: refused, nothing listed.
  const int listed = m_mgr.GetNumSurfaces();
  EXPECT_EQ(nullptr, Load(pngCut, TYPE_PNG));
  EXPECT_EQ(nullptr, Load(jpgCut, TYPE_JPG));
  EXPECT_EQ(nullptr, Load(grey, TYPE_JPG));
  EXPECT_EQ(listed, m_mgr.GetNumSurfaces());
  CDirectSurf fresh;
  EXPECT_FALSE(fresh.InitPng(&m_mgr, pngCut.data(), DWORD(pngCut.size()), 0, 0));
  EXPECT_FALSE(fresh.IsValid());

  // Refills: bad data, another size or a greyscale JPEG keep the picture.
  CDirectSurf* s = Load(png, TYPE_PNG);
  ASSERT_NE(nullptr, s);
  auto bytes = [s] {
    BYTE* p = s->LockBytes(nullptr);
    Bytes v(p, p + size_t(s->GetPitch()) * s->GetHeight());
    s->Unlock();
    return v;
  };
  const Bytes before = bytes();
  EXPECT_FALSE(s->LoadPng(&m_mgr, pngCut.data(), DWORD(pngCut.size()), 0));
  EXPECT_FALSE(s->LoadPng(&m_mgr, wider.data(), DWORD(wider.size()), 0));
  EXPECT_FALSE(s->LoadJpg(&m_mgr, jpgCut.data(), DWORD(jpgCut.size()), 0));
  EXPECT_FALSE(s->LoadJpg(&m_mgr, grey.data(), DWORD(grey.size()), 0));
  EXPECT_EQ(before, bytes());

  // A good refill replaces every pixel.
  g_bLoadPngAlphaMasks = 1;
  EXPECT_TRUE(s->LoadPng(&m_mgr, png2.data(), DWORD(png2.size()), 0));
  EXPECT_EQ(0, Differences(s, png2, KITIMAGE_FORMAT_PNG, true, 0));
  EXPECT_TRUE(s->LoadJpg(&m_mgr, jpg.data(), DWORD(jpg.size()), 0));
  EXPECT_EQ(0, Differences(s, jpg, KITIMAGE_FORMAT_JPG, false, 0));
}

}  // namespace
