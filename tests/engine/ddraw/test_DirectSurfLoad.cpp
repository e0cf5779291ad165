// Image loading into 32-bit surfaces from fixtures made here, the refusals
// of bad and lying data, the dispatch by extension and type code, the PID
// format and the BMP writer.
#include "engine/core/CustomImageDecoder.h"
#include "engine/core/ImageMgr.h"
#include "engine/ddraw/DirectPal.h"
#include "engine/ddraw/OffscreenSurf.h"
#include "platform/kitimage/KitImage.h"
#include "tests/engine/ddraw/DDrawTestEnv.h"
#include "tests/platform/kitimage/ImageEncoders.h"
#include "tests/support/TestEnv.h"

namespace {

using ddtest::Bytes;
using ddtest::Put16;
using ddtest::Put32;
// Px gives four bytes in memory order, which the loaders fill as red, green, blue, alpha.
typedef std::vector<int> LoadPx;

// A BMP of the given rows (top row first, 3 bytes red, green, blue a pixel
// for 24 bits, one index for 8 bits).
Bytes MakeBmp(int w, int h, int bits, const Bytes& topDown, const std::vector<PALETTEENTRY>& pal = {}) {
  const int bpp = bits / 8;
  // Rows are padded to a multiple of 4 bytes. Three pixels of 24 bits take 9 bytes, rounded up to
  // 12.
  const int row = (w * bpp + 3) & ~3;
  // Pixels start after the 14-byte file header and the 40-byte info header. At 8 bits, 256 palette
  // entries of 4 bytes follow those headers, adding 1024.
  const int offset = bits == 8 ? 54 + 1024 : 54;
  Bytes b(size_t(offset + row * h), 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, unsigned(b.size()));
  Put32(b, 10, unsigned(offset));
  Put32(b, 14, 40);
  Put32(b, 18, unsigned(w));
  // The height is written positive, so the rows are stored bottom row first.
  Put32(b, 22, unsigned(h));
  Put16(b, 26, 1);
  Put16(b, 28, unsigned(bits));
  // Palette entries are written blue, green, red with the fourth byte left 0. Entries beyond
  // pal.size() stay black.
  for (size_t i = 0; i < pal.size(); i++) {
    b[54 + 4 * i] = pal[i].peBlue;
    b[54 + 4 * i + 1] = pal[i].peGreen;
    b[54 + 4 * i + 2] = pal[i].peRed;
  }
  for (int y = 0; y < h; y++) {
    // Top-down row y lands in file row h - 1 - y.
    BYTE* d = &b[size_t(offset + row * (h - 1 - y))];
    for (int x = 0; x < w; x++) {
      const BYTE* s = &topDown[size_t((y * w + x) * bpp)];
      // A 24-bit pixel is written blue, green, red, swapped from the caller's red, green, blue. An
      // 8-bit pixel copies its index.
      if (bits == 24) {
        d[3 * x] = s[2];
        d[3 * x + 1] = s[1];
        d[3 * x + 2] = s[0];
      } else {
        d[x] = s[0];
      }
    }
  }
  return b;
}

// A PCX header; the caller appends the runs (and a palette).
Bytes PcxHeader(int w, int h, int planes) {
  Bytes b(128, 0);
  b[0] = 10;
  b[1] = 5;
  b[2] = 1;
  b[3] = 8;
  // The right and bottom edges are stored as w - 1 and h - 1. The bytes-per-line field at 66 is
  // left 0, so the loader must work out the line length itself: 4 values for a width of 3 in the
  // test below.
  Put16(b, 8, unsigned(w - 1));
  Put16(b, 10, unsigned(h - 1));
  b[65] = BYTE(planes);
  return b;
}

Bytes PidHeader(unsigned flags, int w, int h) {
  Bytes b(32, 0);
  // The tests give flag 0x80 when a closing palette follows. Flag 0x1 lets the caller's key be
  // set. Pixel runs follow the 32 bytes directly.
  Put32(b, 4, flags);
  Put32(b, 8, unsigned(w));
  Put32(b, 12, unsigned(h));
  return b;
}

// a is taken by value, so the caller's first operand is never changed.
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes GreyRamp768() {
  Bytes p(768);
  // Entry i is three equal bytes i, so index v shows as grey v, v, v.
  for (int i = 0; i < 768; i++) p[size_t(i)] = BYTE(i / 3);
  return p;
}

class LoadTest : public ddtest::DDrawTest {
 protected:
  void TearDown() override {
    // These globals are changed by the tests and must be reset, or a key, the PNG alpha switch or
    // a custom decoder would leak into later tests.
    CImageMgr::s_dwSrcColorKey = 0;
    g_bLoadPngAlphaMasks = 0;
    g_pCustomImageDecoder = nullptr;
    g_sCustomImageExtension[0] = 0;
  }
  CDirectSurf* Load(const Bytes& b, int type, DWORD key = DDMGR_NO_KEY) {
    // Passes the bytes, type code and key to the manager. It returns nullptr when the data is
    // refused.
    return m_mgr.AddOffscreenSurface(b.data(), type, DWORD(b.size()), 0, key);
  }
};

TEST_F(LoadTest, BmpOf24BitsWithPaddedRowsAndKeyedMagenta) {
  CImageMgr::s_dwSrcColorKey = 0xFF00FF00u;
  // Top row: magenta, (1,2,3), (4,5,6). Bottom row: (7,8,9), (10,11,12), (13,14,15). So pixel (2,
  // 1) is 13, 14, 15, and the magenta pixel matches the key and gets alpha 0.
  Bytes px = {255, 0, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  CDirectSurf* s = Load(MakeBmp(3, 2, 24, px), 1, 0xFF00FF00u);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(3, s->GetWidth());
  EXPECT_EQ((LoadPx{255, 0, 255, 0}), Px(s, 0, 0));
  EXPECT_EQ((LoadPx{4, 5, 6, 255}), Px(s, 2, 0));
  EXPECT_EQ((LoadPx{13, 14, 15, 255}), Px(s, 2, 1));
  // Without a key nothing is transparent; 4 wide needs no padding.
  CImageMgr::s_dwSrcColorKey = 0;
  Bytes px4(4 * 1 * 3, 0);
  px4[0] = 255;
  px4[2] = 255;
  // A width of 4 gives 12 bytes a row, already a multiple of 4. With s_dwSrcColorKey at 0, the
  // magenta pixel keeps alpha 255.
  s = Load(MakeBmp(4, 1, 24, px4), 1);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ((LoadPx{255, 0, 255, 255}), Px(s, 0, 0));
}

TEST_F(LoadTest, BmpOf8BitsGoesThroughItsOwnColourTableAndIsOpaque) {
  CImageMgr::s_dwSrcColorKey = 0xFF00FF00u;
  // PALETTEENTRY holds red, green, blue, flags in that order. Entry 2 is magenta.
  std::vector<PALETTEENTRY> pal(256, PALETTEENTRY{0, 0, 0, 0});
  pal[1] = {10, 20, 30, 0};
  pal[2] = {255, 0, 255, 0};
  // Top row indices 1, 2; bottom row 0, 1. Pixel (0, 1) therefore uses entry 0, which is black.
  CDirectSurf* s = Load(MakeBmp(2, 2, 8, {1, 2, 0, 1}, pal), 1, 0xFF00FF00u);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ((LoadPx{10, 20, 30, 255}), Px(s, 0, 0));
  EXPECT_EQ((LoadPx{255, 0, 255, 0}), Px(s, 1, 0));
  EXPECT_EQ((LoadPx{0, 0, 0, 255}), Px(s, 0, 1));
}

TEST_F(LoadTest, PcxOfOneAndThreePlanesWithAnOddWidth) {
  // 3 x 2, one plane: lines of 4 values, the 4th a pad; a run crosses the
  // row end; the palette closes the data.
  Bytes runs = {5, 6, 7, 0xC3, 9, 1, 2};  // row 0: 5 6 7 pad 9; row 1: 9 9 1 pad 2
  Bytes pal = GreyRamp768();
  // The byte 12 between the runs and the 768-byte grey ramp leads the closing palette, and each
  // index v shows as v, v, v.
  CDirectSurf* s = Load(Cat(Cat(Cat(PcxHeader(3, 2, 1), runs), {12}), pal), 2);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(3, s->GetWidth());
  EXPECT_EQ((LoadPx{7, 7, 7, 255}), Px(s, 2, 0));
  EXPECT_EQ((LoadPx{9, 9, 9, 255}), Px(s, 0, 1));
  EXPECT_EQ((LoadPx{1, 1, 1, 255}), Px(s, 2, 1));

  // 3 x 1, three planes: red, green, blue lines of 4 values each.
  Bytes planes = {10, 40, 70, 0, 20, 50, 80, 0, 30, 60, 90, 0};
  // Three planes carry no palette: each pixel takes one byte from each line. Pixel 0 is 10, 20, 30
  // and pixel 2 is 70, 80, 90.
  s = Load(Cat(PcxHeader(3, 1, 3), planes), 2);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ((LoadPx{10, 20, 30, 255}), Px(s, 0, 0));
  EXPECT_EQ((LoadPx{70, 80, 90, 255}), Px(s, 2, 0));
}

TEST_F(LoadTest, PidRunsCrossRowsAndTheClosingPaletteColoursThem) {
  // 8 x 2: a run of 5 starting two pixels before the end of row 0.
  Bytes body = {1, 2, 3, 4, 5, 6, 0xC5, 7, 0xC0, 99, 8, 8, 8, 8, 8};
  Bytes pal = GreyRamp768();
  // Only entry 7's red byte is changed, so the run pixels read 200, 7, 7.
  pal[3 * 7] = 200;  // entry 7 red
  CDirectSurf* s = Load(Cat(Cat(PidHeader(0x80 | 0x1, 8, 2), body), pal), 4, 0xFF00FF00u);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ((LoadPx{6, 6, 6, 255}), Px(s, 5, 0));
  EXPECT_EQ((LoadPx{200, 7, 7, 255}), Px(s, 6, 0));
  EXPECT_EQ((LoadPx{200, 7, 7, 255}), Px(s, 2, 1));
  EXPECT_EQ((LoadPx{8, 8, 8, 255}), Px(s, 3, 1));
  EXPECT_TRUE(s->IsTransparent());
  EXPECT_EQ(0xFF00FF00u, s->GetSrcColorKey());

  // Without flag 0x1 the key the caller gives is not set.
  Bytes plain = Cat(Cat(PidHeader(0x80, 8, 1), {0xC8, 3}), pal);
  s = Load(plain, 4, 0xFF00FF00u);
  ASSERT_NE(nullptr, s);
  EXPECT_FALSE(s->IsTransparent());
}

TEST_F(LoadTest, PngWithAlphaFollowsTheAlphaSwitch) {
  // Pixel (0, 0) has alpha 128, the bottom-left pixel is blue with alpha 0, and the bottom-right
  // is 9, 9, 9 with alpha 10.
  imgtest::Bytes rgba = {255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 0, 9, 9, 9, 10};
  imgtest::Bytes png = imgtest::EncodePng(2, 2, PNG_COLOR_TYPE_RGBA, 8, rgba);
  CDirectSurf* off = Load(Bytes(png.begin(), png.end()), 6);
  ASSERT_NE(nullptr, off);
  EXPECT_EQ((LoadPx{255, 0, 0, 255}), Px(off, 0, 0));  // alpha untouched by the image

  g_bLoadPngAlphaMasks = 1;
  CDirectSurf* on = Load(Bytes(png.begin(), png.end()), 6);
  ASSERT_NE(nullptr, on);
  EXPECT_EQ((LoadPx{255, 0, 0, 128}), Px(on, 0, 0));
  EXPECT_EQ((LoadPx{0, 0, 255, 0}), Px(on, 0, 1));
  EXPECT_EQ((LoadPx{9, 9, 9, 10}), Px(on, 1, 1));

  // A palette PNG loads as 24 bits.
  imgtest::Bytes idx = {0, 1};
  // Index 1 refers to the second palette entry, 4, 5, 6.
  imgtest::Bytes pal = imgtest::EncodePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, idx, {{1, 2, 3}, {4, 5, 6}});
  CDirectSurf* p = Load(Bytes(pal.begin(), pal.end()), 6);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ((LoadPx{4, 5, 6, 255}), Px(p, 1, 0));
}

TEST_F(LoadTest, JpegTgaAndJpeg2000) {
  // A uniform 4 by 4 colour. JPEG is lossy, so each channel is checked within 3.
  imgtest::Bytes rgb(4 * 4 * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = 200;
    rgb[i + 1] = 100;
    rgb[i + 2] = 50;
  }
  imgtest::Bytes jpg = imgtest::EncodeJpeg(4, 4, 3, rgb);
  CDirectSurf* j = Load(Bytes(jpg.begin(), jpg.end()), 5);
  ASSERT_NE(nullptr, j);
  LoadPx px = Px(j, 3, 3);
  EXPECT_NEAR(200, px[0], 3);
  EXPECT_NEAR(100, px[1], 3);
  EXPECT_NEAR(50, px[2], 3);

  // TGA, uncompressed 24 bits, rows bottom-up: blue, green, red bytes.
  imgtest::Bytes tga = imgtest::Cat(imgtest::TgaHeader(2, 2, 2, 24, 0), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  CDirectSurf* t = Load(Bytes(tga.begin(), tga.end()), 8);
  ASSERT_NE(nullptr, t);
  // The first stored triple is the bottom-left pixel, read blue 1, green 2, red 3. The last is the
  // top-right pixel.
  EXPECT_EQ((LoadPx{3, 2, 1, 255}), Px(t, 0, 1));
  EXPECT_EQ((LoadPx{12, 11, 10, 255}), Px(t, 1, 0));

  // JPEG 2000 with alpha: a separate plane, top-left first.
  imgtest::Bytes rgba = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160};
  imgtest::Bytes jp2 = imgtest::EncodeJp2(2, 2, 4, rgba, true, true);
  CDirectSurf* k = Load(Bytes(jp2.begin(), jp2.end()), 7);
  ASSERT_NE(nullptr, k);
  // Alpha is returned as a separate mask in top-left-first order. Index 0 is the top-left alpha 40
  // and index 3 the bottom-right 160, while the colour pixels keep 255.
  ASSERT_NE(nullptr, k->GetAlphaMask());
  EXPECT_EQ(40, k->GetAlphaMask()[0]);
  EXPECT_EQ(160, k->GetAlphaMask()[3]);
  EXPECT_EQ((LoadPx{90, 100, 110, 255}), Px(k, 0, 1));
}

TEST_F(LoadTest, RefusalsOfUnacceptedAndLyingData) {
  // Each variant of this good BMP changes one field: the bit count at 28, the height at 22, the
  // pixel offset at 10 or the width at 18.
  Bytes bmp24 = MakeBmp(3, 2, 24, Bytes(18, 1));
  Bytes bmp16 = bmp24;
  Put16(bmp16, 28, 16);
  Bytes bmp32 = bmp24;
  Put16(bmp32, 28, 32);
  Bytes bmpCut(bmp24.begin(), bmp24.end() - 1);
  Bytes bmpNegative = bmp24;
  Put32(bmpNegative, 22, unsigned(-2));
  Bytes bmpOffset = bmp24;
  Put32(bmpOffset, 10, 0xFFFFFFF0u);
  Bytes bmpHuge = bmp24;
  Put32(bmpHuge, 18, 0x7FFFFFFF);
  Bytes pcxRuns = Cat(PcxHeader(3, 1, 3), {10, 40, 70, 0, 20, 50, 80, 0, 30, 60, 90, 0});
  Bytes pcx2 = pcxRuns;
  pcx2[65] = 2;
  Bytes pcx4 = pcxRuns;
  pcx4[65] = 4;
  Bytes pcxCut(pcxRuns.begin(), pcxRuns.end() - 3);
  // A run byte with no value byte after it.
  Bytes pcxRunCut = Cat(PcxHeader(3, 1, 3), {0xC5});
  Bytes pcxNoPalette = Cat(PcxHeader(3, 1, 1), {1, 2, 3, 4});
  Bytes pcxBackwards = PcxHeader(3, 1, 3);
  // Writes a left edge of 10 beyond the right edge of 2, giving a negative width.
  Put16(pcxBackwards, 4, 10);
  // The runs cover 63 + 63 + 2 = 128 pixels exactly. pid130 covers 63 + 63 + 4 = 130 yet is
  // refused, and pidCut covers only 63 of 128.
  Bytes pid = Cat(PidHeader(0x80, 128, 1), Cat({0xFF, 1, 0xFF, 1, 0xC2, 1}, GreyRamp768()));
  Bytes pid130 = Cat(PidHeader(0x80, 130, 1), Cat({0xFF, 1, 0xFF, 1, 0xC4, 1}, GreyRamp768()));
  Bytes pidCut = Cat(PidHeader(0x80, 128, 1), Cat({0xFF, 1}, GreyRamp768()));
  Bytes pidNoPalette = Cat(PidHeader(0, 128, 1), {0xFF, 1, 0xFF, 1, 0xC2, 1});
  // 700 bytes cannot hold the pixels plus a 768-byte closing palette.
  Bytes pidShortPalette = Cat(PidHeader(0x80, 4, 1), Bytes(700, 1));
  Bytes pidZero = PidHeader(0, 0, 5);
  imgtest::Bytes grey = imgtest::EncodeJpeg(2, 2, 1, imgtest::Bytes(4, 80));
  imgtest::Bytes png = imgtest::EncodePng(2, 2, PNG_COLOR_TYPE_RGB, 8, imgtest::Bytes(12, 7));
  Bytes pngCut(png.begin(), png.begin() + long(png.size() / 2));

  // The good bases load, so each refusal below comes from its one change. listed counts the
  // surfaces after these loads.
  ASSERT_NE(nullptr, Load(bmp24, 1));
  ASSERT_NE(nullptr, Load(pcxRuns, 2));
  ASSERT_NE(nullptr, Load(pid, 4));
  ASSERT_NE(nullptr, Load(Bytes(png.begin(), png.end()), 6));
  const int listed = m_mgr.GetNumSurfaces();

  struct Case {
    const char* what;
    Bytes data;
    int type;
  } cases[] = {
      {"16-bit BMP", bmp16, 1},
      {"32-bit BMP", bmp32, 1},
      {"BMP one byte short", bmpCut, 1},
      {"BMP of negative height", bmpNegative, 1},
      {"BMP pixels past the end", bmpOffset, 1},
      {"BMP of a huge width", bmpHuge, 1},
      {"PCX of 2 planes", pcx2, 2},
      {"PCX of 4 planes", pcx4, 2},
      {"PCX runs cut short", pcxCut, 2},
      {"PCX run without its value", pcxRunCut, 2},
      {"8-bit PCX without palette", pcxNoPalette, 2},
      {"PCX of negative width", pcxBackwards, 2},
      {"PID 130 wide", pid130, 4},
      {"PID runs cut short", pidCut, 4},
      {"PID without palette or conversion colours", pidNoPalette, 4},
      {"PID palette longer than the data", pidShortPalette, 4},
      {"PID of width 0", pidZero, 4},
      {"greyscale JPEG", Bytes(grey.begin(), grey.end()), 5},
      {"PNG cut in half", pngCut, 6},
      {"garbage as JPEG 2000", Bytes(64, 0x5A), 7},
      {"garbage as TGA", Bytes(5, 0), 8},
      {"custom without decoder", bmp24, 9},
      {"type 0", bmp24, 0},
      {"type 3", bmp24, 3},
      {"length 0", Bytes(), 1},
  };
  for (const Case& c : cases) {
    const Bytes& d = c.data;
    // For the empty case a real pointer is passed, so only the length of 0 is being tested.
    EXPECT_EQ(nullptr, m_mgr.AddOffscreenSurface(d.empty() ? bmp24.data() : d.data(), c.type, DWORD(d.size()), 0,
                                                 DDMGR_NO_KEY))
        << c.what;
  }
  // Refused data must not leave a surface in the manager's list.
  EXPECT_EQ(listed, m_mgr.GetNumSurfaces());

  // A reload of another size fails before touching a pixel.
  CDirectSurf* s = m_mgr.AddOffscreenSurface(4, 1, 0, 0, DDMGR_NO_KEY);
  ASSERT_TRUE(s->Fill(0x01020304u));
  EXPECT_FALSE(s->Load(&m_mgr, bmp24.data(), 1, DWORD(bmp24.size()), DDMGR_NO_KEY));
  EXPECT_EQ((LoadPx{4, 3, 2, 1}), Px(s, 0, 0));
}

// A custom decoder that makes a 1 x 1 image of one colour.
class TestDecoder : public CDirectSurfCustomImageDecoderBase {
 public:
  TestDecoder() {
    m_nType = 0x5A494D;
    // The extension is given in upper case; the later load of pic.zim shows that matching ignores
    // case.
    std::strcpy(m_sExtension, ".ZIM");
  }
  bool Decode(CKitImage& image, unsigned char* data, unsigned int size) override {
    m_nCalls++;
    // Fewer than 3 bytes returns false, which makes the 2-byte load below fail. The call count
    // shows each load reaches Decode once.
    if (size < 3 || !image.Create(1, 1, 24)) return false;
    image.SetPixelColor(0, 0, KitRGB(data[0], data[1], data[2]));
    return true;
  }
  int m_nCalls = 0;
};

TEST_F(LoadTest, OffscreenSurfacesDispatchOnTheLastExtension) {
  gwtest::TempDir dir;
  Bytes bmp = MakeBmp(1, 1, 24, {1, 2, 3});
  ASSERT_TRUE(gwtest::WriteFile(dir.File("pic.png.bMp"), std::string(bmp.begin(), bmp.end())));
  ASSERT_TRUE(gwtest::WriteFile(dir.File("pic"), std::string(bmp.begin(), bmp.end())));
  ASSERT_TRUE(gwtest::WriteFile(dir.File("pic.zim"), "abc"));
  // Only the last extension, bMp, counts, and the key passed here makes the surface transparent.
  CDirectSurf* s = m_mgr.AddOffscreenSurface(dir.File("pic.png.bMp").c_str(), 0, 0xFF00FF00u);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ((LoadPx{1, 2, 3, 255}), Px(s, 0, 0));
  EXPECT_TRUE(s->IsTransparent());
  // Unlike CDirectSurf::Load, which reports success for an unclaimed extension, the manager makes
  // no surface for a file with no extension, or for .zim before a decoder is registered.
  EXPECT_EQ(nullptr, m_mgr.AddOffscreenSurface(dir.File("pic").c_str(), 0, DDMGR_NO_KEY));
  EXPECT_EQ(nullptr, m_mgr.AddOffscreenSurface(dir.File("pic.zim").c_str(), 0, DDMGR_NO_KEY));

  TestDecoder decoder;
  ASSERT_TRUE(CImageMgr::AddCustomImageFormat(&decoder));
  const BYTE abc[] = {'a', 'b', 'c'};
  // Type 9 sends the bytes to the registered custom decoder.
  s = m_mgr.AddOffscreenSurface(abc, 9, 3, 0, DDMGR_NO_KEY);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(1, decoder.m_nCalls);
  EXPECT_EQ((LoadPx{'a', 'b', 'c', 255}), Px(s, 0, 0));
  s = m_mgr.AddOffscreenSurface(dir.File("pic.zim").c_str(), 0, DDMGR_NO_KEY);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(2, decoder.m_nCalls);
  EXPECT_EQ(nullptr, m_mgr.AddOffscreenSurface(abc, 9, 2, 0, DDMGR_NO_KEY));  // the decoder says no

  // A ready image of the image class.
  CKitImage image(2, 1, 24);
  image.SetPixelColor(1, 0, KitRGB(7, 8, 9));
  // Type 10 takes a pointer to a ready CKitImage object instead of encoded bytes.
  s = m_mgr.AddOffscreenSurface(reinterpret_cast<const BYTE*>(&image), 10, 1, 0, DDMGR_NO_KEY);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ((LoadPx{7, 8, 9, 255}), Px(s, 1, 0));
}

TEST_F(LoadTest, BmpWriterRoundTripsAndReportsFailures) {
  gwtest::TempDir dir;
  CDirectSurf s24;
  ASSERT_TRUE(s24.InitMemory(3, 2, 24));
  BYTE* p = s24.LockBytes();
  // 3 by 2 at 24 bits is 9 bytes a row and 18 in all. Pixel (0, 0) holds bytes 0, 10, 20, so it
  // reloads as red 20, green 10, blue 0. Offset 15 gives pixel (2, 1) as 170, 160, 150.
  for (int i = 0; i < 18; i++) p[i] = BYTE(i * 10);  // blue, green, red
  const std::string path = dir.File("out.bmp");
  ASSERT_TRUE(s24.SaveBmp(path.c_str(), nullptr, 0));
  std::string written;
  ASSERT_TRUE(gwtest::ReadFile(path, written));
  // Each row is padded from 9 to 12 bytes after a 58-byte start.
  EXPECT_EQ(size_t(58 + 12 * 2), written.size());
  CDirectSurf* back = m_mgr.AddOffscreenSurface(path.c_str(), 0, DDMGR_NO_KEY);
  ASSERT_NE(nullptr, back);
  EXPECT_EQ((LoadPx{20, 10, 0, 255}), Px(back, 0, 0));
  EXPECT_EQ((LoadPx{170, 160, 150, 255}), Px(back, 2, 1));

  CDirectSurf* s32 = m_mgr.AddOffscreenSurface(2, 2, 0, 0, DDMGR_NO_KEY);
  // A 32-bit surface is refused. The last argument 1 appends, which needs an existing file, and a
  // missing folder fails.
  EXPECT_FALSE(s32->SaveBmp(path.c_str(), nullptr, 0));
  EXPECT_FALSE(s24.SaveBmp(dir.File("missing.bmp").c_str(), nullptr, 1));  // append needs the file
  EXPECT_FALSE(s24.SaveBmp(dir.File("no/such/folder.bmp").c_str(), nullptr, 0));
  EXPECT_TRUE(s24.SaveBmp(path.c_str(), nullptr, 1));
  std::string appended;
  ASSERT_TRUE(gwtest::ReadFile(path, appended));
  // An append writes a second full copy of the file, header included.
  EXPECT_EQ(written + written, appended);

  CDirectSurf s8;
  ASSERT_TRUE(s8.InitMemory(2, 1, 8));
  // An 8-bit surface with no palette passed is refused.
  EXPECT_FALSE(s8.SaveBmp(path.c_str(), nullptr, 0));  // needs a palette
}

}  // namespace

namespace {

// A file written by ImageMagick's convert from a 33 x 2 picture of 33
// colours (a red-to-blue ramp, green 0 in the top row and 255 below).
const gwtest::TempDir& MagickDir() {
  // The static directory is made once and shared by every call for the life of the program.
  static gwtest::TempDir s_dir;
  return s_dir;
}

Bytes ReadBytes(const std::string& sPath) {
  std::string s;
  gwtest::ReadFile(sPath, s);
  return Bytes(s.begin(), s.end());
}

Bytes Magick(const std::string& sOptions, const std::string& sOut) {
  // sOut is "format:name". The name after the colon becomes a file in the temporary directory, and
  // the prefix is kept as the output format.
  const std::string sPath = MagickDir().File(sOut.substr(sOut.find(':') + 1));
  // Builds the 33 by 2 picture: a rotated red-blue gradient plus a black row above a green row,
  // added channel by channel.
  const std::string sCmd = "convert -size 2x33 gradient:red-blue -rotate 90 \\( -size 33x1 xc:'rgb(0,0,0)' "
                           "-size 33x1 xc:'rgb(0,255,0)' -append \\) -compose plus -composite -alpha off " +
                           sOptions + " " + sOut.substr(0, sOut.find(':') + 1) + sPath + " 2>/dev/null";
  // Any non-zero exit yields empty Bytes, which the first assertion turns into a readable message.
  if (std::system(sCmd.c_str()) != 0) return Bytes();
  return ReadBytes(sPath);
}

// Files of a common tool: 8-bit BMPs with long headers, run-length BMPs,
// PCX with odd line lengths and colour-mapped TGA. Each must match the
// 24-bit BMP of the same picture, or be refused.
TEST_F(LoadTest, FilesWrittenByImageMagick) {
  const Bytes ref = Magick("-type TrueColor", "bmp3:ref.bmp");
  ASSERT_FALSE(ref.empty()) << "ImageMagick's convert is needed (scripts/setup installs it)";
  // The true-colour BMP is the reference for the BMP and PCX cases.
  CDirectSurf* want = Load(ref, 1);
  ASSERT_NE(nullptr, want);
  ASSERT_EQ(33, want->GetWidth());
  ASSERT_EQ(2, want->GetHeight());
  EXPECT_EQ((LoadPx{0, 0, 255, 255}), Px(want, 0, 0));
  EXPECT_EQ((LoadPx{255, 255, 0, 255}), Px(want, 32, 1));

  struct Case {
    const char* sOptions;
    const char* sOut;
    int nType;
    int nHeaderOffset;  // where to check a header field, or -1
    int nHeaderValue;
  };
  const Case loads[] = {
      {"-type Palette -compress None", "bmp:v5.bmp", 1, 14, 124},
      {"-type Palette -compress None", "bmp3:v3.bmp", 1, 14, 40},
      {"-type Palette", "pcx:odd8.pcx", 2, 66, 33},
      {"-type TrueColor", "pcx:odd24.pcx", 2, 66, 33},
      {"-type Palette", "tga:mapped.tga", 8, 2, 1},
      {"-type Palette -compress RLE", "tga:mappedrle.tga", 8, 2, 9},
  };
  // This tool stores TGA rows top first under a bottom-first header, so a
  // colour-mapped TGA is held against its true-colour TGA.
  CDirectSurf* wantTga = Load(Magick("-type TrueColor", "tga:ref.tga"), 8);
  ASSERT_NE(nullptr, wantTga);
  for (const Case& c : loads) {
    SCOPED_TRACE(c.sOut);
    CDirectSurf* ref = c.nType == 8 ? wantTga : want;
    Bytes b = Magick(c.sOptions, c.sOut);
    ASSERT_GT(b.size(), size_t(c.nHeaderOffset + 1));
    // The file is the kind meant.
    const size_t at = size_t(c.nHeaderOffset);
    // At offset 2 one byte is read; other offsets read a 16-bit little-endian field.
    EXPECT_EQ(c.nHeaderValue, at == 2 ? int(b[2]) : int(b[at] | (b[at + 1] << 8)));
    CDirectSurf* s = Load(b, c.nType);
    ASSERT_NE(nullptr, s);
    ASSERT_EQ(33, s->GetWidth());
    for (int y = 0; y < 2; y++)
      for (int x = 0; x < 33; x++) ASSERT_EQ(Px(ref, x, y), Px(s, x, y)) << "at " << x << "," << y;
  }

  // The same 8-bit picture with a 108-byte header (the 124-byte one cut
  // short).
  Bytes v4 = Magick("-type Palette -compress None", "bmp:v4.bmp");
  ASSERT_GT(v4.size(), 14u + 124u);
  // Cuts the last 16 bytes of the 124-byte header. The file size at 2 and the pixel offset at 10
  // are then lowered to match, and 108 is written as the header size.
  v4.erase(v4.begin() + 14 + 108, v4.begin() + 14 + 124);
  Put32(v4, 2, unsigned(v4.size()));
  // Rebuilds the offset from its low two bytes only, then subtracts the 16 removed bytes.
  Put32(v4, 10, unsigned(v4[10] | (v4[11] << 8)) - 16);
  Put32(v4, 14, 108);
  CDirectSurf* s4 = Load(v4, 1);
  ASSERT_NE(nullptr, s4);
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 33; x++) ASSERT_EQ(Px(want, x, y), Px(s4, x, y)) << "at " << x << "," << y;

  // Run-length BMPs are refused, small (data shorter than raw rows) and
  // large (data long enough to pass for raw rows).
  Bytes rle = Magick("-type Palette -compress RLE", "bmp3:rle.bmp");
  ASSERT_GT(rle.size(), 54u);
  // The compression field at 30 holds 1 in a run-length 8-bit BMP.
  EXPECT_EQ(1, rle[30]);
  EXPECT_EQ(nullptr, Load(rle, 1));
  const std::string sNoise =
      "convert -size 64x64 xc: +noise Random -alpha off -colors 200 -type Palette -compress RLE bmp3:" +
      MagickDir().File("noise.bmp");
  ASSERT_EQ(0, std::system(sNoise.c_str()));
  Bytes big = ReadBytes(MagickDir().File("noise.bmp"));
  // 1078 is the 54 header bytes plus 1024 palette bytes. Adding 64 * 64 raw bytes means a length
  // check alone would accept the file, so the refusal must come from the compression field.
  ASSERT_GT(big.size(), 1078u + 64 * 64);  // long enough to pass for raw rows
  EXPECT_EQ(nullptr, Load(big, 1));
}

}  // namespace
