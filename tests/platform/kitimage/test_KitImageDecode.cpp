// Decoding: fixtures encoded in the test (PNG, JPEG, JPEG 2000 through their
// libraries, TGA by hand), row order, alpha, and bad input of every format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ImageEncoders.h"
#include "platform/kitimage/KitImage.h"

using imgtest::Bytes;

namespace {

// 3 x 2 test picture, top row first: red, green, blue / white, black, grey.
const BYTE kRgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
const BYTE kAlpha[] = {0, 50, 100, 150, 200, 255};

CKitImage Decode(const Bytes& b, DWORD format) { return CKitImage(b.data(), (DWORD)b.size(), format); }

// Compares the image with the test picture (screen row r is kit row h-1-r).
void ExpectPicture(const CKitImage& img, bool alpha, int tolerance = 0) {
  ASSERT_TRUE(img.IsValid()) << img.GetLastErrorText();
  ASSERT_EQ(3u, img.GetWidth());
  ASSERT_EQ(2u, img.GetHeight());
  ASSERT_EQ(24u, img.GetBpp());
  ASSERT_EQ(alpha, img.AlphaIsValid());
  for (int r = 0; r < 2; ++r)
    for (int x = 0; x < 3; ++x) {
      const BYTE* want = kRgb + (r * 3 + x) * 3;
      // Through the raw rows: blue, green, red, bottom row first.
      const BYTE* got = img.GetBits(1 - r) + 3 * x;
      EXPECT_NEAR(want[2], got[0], tolerance) << x << "," << r;
      EXPECT_NEAR(want[1], got[1], tolerance) << x << "," << r;
      EXPECT_NEAR(want[0], got[2], tolerance) << x << "," << r;
      if (alpha) {
        EXPECT_EQ(kAlpha[r * 3 + x], img.AlphaGet(x, 1 - r)) << x << "," << r;
      }
    }
}

uint32_t Crc32(const BYTE* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

Bytes Interleave(bool alpha) {
  Bytes b;
  for (int i = 0; i < 6; ++i) {
    b.insert(b.end(), kRgb + 3 * i, kRgb + 3 * i + 3);
    if (alpha) b.push_back(kAlpha[i]);
  }
  return b;
}

// Every proper prefix of a valid file, and a few corrupted copies, must fail
// or decode to something sane; prefixes must fail.
void ExpectPrefixesFail(const Bytes& good, DWORD format, size_t step = 1) {
  for (size_t n = 0; n < good.size(); n += step) {
    CKitImage img(good.data(), (DWORD)n, format);
    EXPECT_FALSE(img.IsValid()) << "prefix of " << n << " of " << good.size() << " bytes";
    EXPECT_NE('\0', img.GetLastErrorText()[0]);
  }
}

void ExpectCorruptionSurvives(const Bytes& good, DWORD format) {
  srand(1234);
  for (int i = 0; i < 300; ++i) {
    Bytes bad = good;
    for (int k = 0; k < 3; ++k) bad[rand() % bad.size()] = (BYTE)rand();
    CKitImage img(bad.data(), (DWORD)bad.size(), format);
    if (img.IsValid()) {
      EXPECT_GT(img.GetWidth(), 0u);
      EXPECT_LE(img.GetEffWidth() * img.GetHeight(), 4u * 16384u * 16384u);
    }
  }
}

}  // namespace

TEST(KitImageDecode, PngColourAndAlphaKeepRowOrder) {
  ExpectPicture(Decode(imgtest::EncodePng(3, 2, PNG_COLOR_TYPE_RGB, 8, Interleave(false)),
                       KITIMAGE_FORMAT_PNG), false);
  CKitImage img = Decode(imgtest::EncodePng(3, 2, PNG_COLOR_TYPE_RGBA, 8, Interleave(true)),
                         KITIMAGE_FORMAT_PNG);
  ExpectPicture(img, true);
  EXPECT_EQ((DWORD)KITIMAGE_FORMAT_PNG, img.GetType());
  // The alpha plane's first byte is the bottom-left pixel.
  EXPECT_EQ(150, *img.AlphaGetPointer());
}

TEST(KitImageDecode, PngPaletteGreyAndDeepImagesBecome24Bits) {
  // Palette with a tRNS entry: index 1 is half transparent.
  std::vector<png_color> pal = {{10, 20, 30}, {40, 50, 60}};
  CKitImage p = Decode(imgtest::EncodePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, pal, {255, 128}),
                       KITIMAGE_FORMAT_PNG);
  ASSERT_TRUE(p.IsValid()) << p.GetLastErrorText();
  EXPECT_EQ(24u, p.GetBpp());
  KITRGBQUAD c = p.GetPixelColor(1, 0, true);
  EXPECT_EQ(40, c.rgbRed);
  EXPECT_EQ(60, c.rgbBlue);
  EXPECT_EQ(128, c.rgbReserved);
  EXPECT_EQ(255, p.AlphaGet(0, 0));

  // 2-bit palette, packed four to a byte, no transparency.
  CKitImage p2 = Decode(imgtest::EncodePng(3, 1, PNG_COLOR_TYPE_PALETTE, 2, {0x10}, pal),
                        KITIMAGE_FORMAT_PNG);
  ASSERT_TRUE(p2.IsValid());
  EXPECT_FALSE(p2.AlphaIsValid());
  EXPECT_EQ(10, p2.GetPixelColor(0, 0).rgbRed);
  EXPECT_EQ(40, p2.GetPixelColor(1, 0).rgbRed);

  // 16-bit grey keeps the high byte; grey with alpha fills the plane.
  CKitImage g16 = Decode(imgtest::EncodePng(2, 1, PNG_COLOR_TYPE_GRAY, 16, {0x12, 0x34, 0xFE, 0x01}),
                         KITIMAGE_FORMAT_PNG);
  ASSERT_TRUE(g16.IsValid());
  EXPECT_EQ(24u, g16.GetBpp());
  EXPECT_EQ(0x12, g16.GetPixelColor(0, 0).rgbGreen);
  EXPECT_EQ(0xFE, g16.GetPixelColor(1, 0).rgbBlue);
  CKitImage ga = Decode(imgtest::EncodePng(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {77, 9}),
                        KITIMAGE_FORMAT_PNG);
  ASSERT_TRUE(ga.IsValid());
  EXPECT_EQ(77, ga.GetPixelColor(0, 0).rgbRed);
  EXPECT_EQ(9, ga.AlphaGet(0, 0));
}

TEST(KitImageDecode, JpegColourAndGrey) {
  // Flat 8 x 8 blocks survive JPEG at full quality almost exactly.
  Bytes rgb(16 * 8 * 3);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      BYTE* p = &rgb[(y * 16 + x) * 3];
      p[0] = x < 8 ? 200 : 20;
      p[1] = x < 8 ? 30 : 180;
      p[2] = 90;
    }
  CKitImage img = Decode(imgtest::EncodeJpeg(16, 8, 3, rgb), KITIMAGE_FORMAT_JPG);
  ASSERT_TRUE(img.IsValid()) << img.GetLastErrorText();
  EXPECT_EQ(24u, img.GetBpp());
  EXPECT_FALSE(img.AlphaIsValid());
  KITRGBQUAD left = img.GetPixelColor(2, 3), right = img.GetPixelColor(13, 3);
  EXPECT_NEAR(200, left.rgbRed, 3);
  EXPECT_NEAR(30, left.rgbGreen, 3);
  EXPECT_NEAR(20, right.rgbRed, 3);
  EXPECT_NEAR(180, right.rgbGreen, 3);
  EXPECT_NEAR(90, right.rgbBlue, 3);

  // Row order: top half white, bottom half black.
  Bytes grey(8 * 16);
  for (int i = 0; i < 8 * 8; ++i) grey[i] = 255;
  CKitImage g = Decode(imgtest::EncodeJpeg(8, 16, 1, grey), KITIMAGE_FORMAT_JPG);
  ASSERT_TRUE(g.IsValid()) << g.GetLastErrorText();
  EXPECT_EQ(8u, g.GetBpp()) << "greyscale stays 8 bits; the surface loaders refuse it";
  EXPECT_NEAR(255, g.GetPixelColor(3, 15).rgbRed, 2);
  EXPECT_NEAR(0, g.GetPixelColor(3, 0).rgbRed, 2);
}

TEST(KitImageDecode, Jpeg2000FileAndCodestreamWithAlpha) {
  ExpectPicture(Decode(imgtest::EncodeJp2(3, 2, 3, Interleave(false), true, false),
                       KITIMAGE_FORMAT_JP2), false);
  ExpectPicture(Decode(imgtest::EncodeJp2(3, 2, 4, Interleave(true), true, true),
                       KITIMAGE_FORMAT_JP2), true);
  // A raw codestream has no component definitions: a fourth component is alpha.
  CKitImage raw = Decode(imgtest::EncodeJp2(3, 2, 4, Interleave(true), false, false),
                         KITIMAGE_FORMAT_J2K);
  ExpectPicture(raw, true);
  // First alpha byte of the top row is the top-left pixel's.
  EXPECT_EQ(0, raw.AlphaGet(0, 1));

  Bytes grey = {0, 60, 120, 180, 240, 255};
  CKitImage g = Decode(imgtest::EncodeJp2(3, 2, 1, grey, true, false), KITIMAGE_FORMAT_JP2);
  ASSERT_TRUE(g.IsValid()) << g.GetLastErrorText();
  EXPECT_EQ(8u, g.GetBpp());
  EXPECT_EQ(0, g.GetPixelIndex(0, 1));
  EXPECT_EQ(255, g.GetPixelIndex(2, 0));
}

TEST(KitImageDecode, TgaVariants) {
  // The 3 x 2 picture as BGR rows, bottom row first and top row first.
  Bytes bottomFirst, topFirst, bgra;
  for (int r : {1, 0})
    for (int x = 0; x < 3; ++x) {
      const BYTE* p = kRgb + (r * 3 + x) * 3;
      bottomFirst.insert(bottomFirst.end(), {p[2], p[1], p[0]});
    }
  for (int r : {0, 1})
    for (int x = 0; x < 3; ++x) {
      const BYTE* p = kRgb + (r * 3 + x) * 3;
      topFirst.insert(topFirst.end(), {p[2], p[1], p[0]});
      bgra.insert(bgra.end(), {p[2], p[1], p[0], kAlpha[r * 3 + x]});
    }
  ExpectPicture(Decode(imgtest::Cat(imgtest::TgaHeader(2, 3, 2, 24, 0), bottomFirst),
                       KITIMAGE_FORMAT_TGA), false);
  ExpectPicture(Decode(imgtest::Cat(imgtest::TgaHeader(2, 3, 2, 24, 0x20), topFirst),
                       KITIMAGE_FORMAT_TGA), false);
  // An image id and a colour map on a true-colour image are skipped.
  Bytes withExtras = imgtest::TgaHeader(2, 3, 2, 24, 0x20, 1, 0, 2, 24, 4);
  withExtras.insert(withExtras.end(), {'t', 'e', 's', 't', 1, 2, 3, 4, 5, 6});
  ExpectPicture(Decode(imgtest::Cat(withExtras, topFirst), KITIMAGE_FORMAT_TGA), false);
  // 32 bits with alpha bits announced: alpha plane.
  ExpectPicture(Decode(imgtest::Cat(imgtest::TgaHeader(2, 3, 2, 32, 0x28), bgra),
                       KITIMAGE_FORMAT_TGA), true);
  // Run-length: one run packet crossing the row end, then a raw packet.
  Bytes rle = imgtest::TgaHeader(10, 3, 2, 32, 0x08);
  rle.insert(rle.end(), {0x83, 1, 2, 3, 4, 0x01, 9, 9, 9, 9, 5, 6, 7, 8});
  CKitImage r = Decode(rle, KITIMAGE_FORMAT_TGA);
  ASSERT_TRUE(r.IsValid()) << r.GetLastErrorText();
  for (long i = 0; i < 4; ++i) {  // bottom-left origin: pixel i is (i % 3, i / 3)
    EXPECT_EQ(3, r.GetPixelColor(i % 3, i / 3).rgbRed);
    EXPECT_EQ(4, r.AlphaGet(i % 3, i / 3));
  }
  EXPECT_EQ(7, r.GetPixelColor(2, 1).rgbRed);
  EXPECT_EQ(8, r.AlphaGet(2, 1));
  // 32 bits without alpha bits: no plane.
  EXPECT_FALSE(Decode(imgtest::Cat(imgtest::TgaHeader(2, 3, 2, 32, 0x20), bgra),
                      KITIMAGE_FORMAT_TGA).AlphaIsValid());

  // Right-to-left bit mirrors the columns; 16-bit pixels widen to 8 bits a channel.
  Bytes rtl = imgtest::TgaHeader(2, 2, 1, 16, 0x10);
  rtl.insert(rtl.end(), {0x00, 0x7C, 0x1F, 0x00});  // red, blue (stored right to left)
  CKitImage m = Decode(rtl, KITIMAGE_FORMAT_TGA);
  ASSERT_TRUE(m.IsValid());
  EXPECT_EQ(255, m.GetPixelColor(1, 0).rgbRed);
  EXPECT_EQ(255, m.GetPixelColor(0, 0).rgbBlue);
  EXPECT_EQ(0, m.GetPixelColor(0, 0).rgbRed);

  // 8-bit grey stays 8 bits with a palette; colour-mapped images expand to
  // 24 bits, as the surface loaders need them.
  Bytes grey = imgtest::TgaHeader(3, 2, 1, 8, 0);
  grey.insert(grey.end(), {5, 250});
  CKitImage g = Decode(grey, KITIMAGE_FORMAT_TGA);
  ASSERT_TRUE(g.IsValid());
  EXPECT_EQ(8u, g.GetBpp());
  EXPECT_EQ(250, g.GetPixelColor(1, 0).rgbGreen);
  Bytes mapped = imgtest::TgaHeader(9, 3, 1, 8, 0, 1, 2, 2, 24);
  mapped.insert(mapped.end(), {30, 20, 10, 60, 50, 40});  // entries 2 and 3
  mapped.insert(mapped.end(), {0x02, 3, 2, 255});         // raw packet: 3, 2, 255
  CKitImage c = Decode(mapped, KITIMAGE_FORMAT_TGA);
  ASSERT_TRUE(c.IsValid()) << c.GetLastErrorText();
  EXPECT_EQ(24u, c.GetBpp());
  EXPECT_EQ(40, c.GetPixelColor(0, 0).rgbRed);
  EXPECT_EQ(50, c.GetPixelColor(0, 0).rgbGreen);
  EXPECT_EQ(60, c.GetPixelColor(0, 0).rgbBlue);
  EXPECT_EQ(10, c.GetPixelColor(1, 0).rgbRed);
  EXPECT_EQ(0, c.GetPixelColor(2, 0).rgbRed) << "an index past the map reads black";
  EXPECT_FALSE(c.AlphaIsValid());
}

TEST(KitImageDecode, UnknownFormatIsGuessedFromTheBytes) {
  EXPECT_EQ((DWORD)KITIMAGE_FORMAT_PNG,
            Decode(imgtest::EncodePng(3, 2, PNG_COLOR_TYPE_RGB, 8, Interleave(false)), 0).GetType());
  EXPECT_EQ((DWORD)KITIMAGE_FORMAT_JPG, Decode(imgtest::EncodeJpeg(8, 8, 3, Bytes(192, 9)), 0).GetType());
  EXPECT_EQ((DWORD)KITIMAGE_FORMAT_JP2,
            Decode(imgtest::EncodeJp2(3, 2, 3, Interleave(false), true, false), 0).GetType());
  EXPECT_EQ((DWORD)KITIMAGE_FORMAT_JP2,
            Decode(imgtest::EncodeJp2(3, 2, 3, Interleave(false), false, false), 0).GetType());
}

TEST(KitImageDecode, RefusesWrongFormatsAndEmptyInput) {
  Bytes png = imgtest::EncodePng(3, 2, PNG_COLOR_TYPE_RGB, 8, Interleave(false));
  struct Case {
    const BYTE* data;
    DWORD size;
    DWORD format;
  } cases[] = {
      {nullptr, 10, KITIMAGE_FORMAT_PNG},  {png.data(), 0, KITIMAGE_FORMAT_PNG},
      {png.data(), (DWORD)png.size(), KITIMAGE_FORMAT_JPG},
      {png.data(), (DWORD)png.size(), KITIMAGE_FORMAT_JP2},
      {png.data(), (DWORD)png.size(), KITIMAGE_FORMAT_PCX},
      {png.data(), (DWORD)png.size(), KITIMAGE_FORMAT_BMP},
      {png.data(), (DWORD)png.size(), 99},
      {png.data(), (DWORD)png.size(), KITIMAGE_FORMAT_TGA},  // not a TGA image type
  };
  for (const Case& c : cases) {
    CKitImage img(2, 2, 24);
    EXPECT_FALSE(img.Decode(c.data, c.size, c.format)) << c.format;
    EXPECT_FALSE(img.IsValid()) << "a failed decode leaves no old picture behind";
    EXPECT_NE('\0', img.GetLastErrorText()[0]);
  }
}

TEST(KitImageDecode, TruncatedFilesFailInEveryFormat) {
  ExpectPrefixesFail(imgtest::EncodePng(3, 2, PNG_COLOR_TYPE_RGBA, 8, Interleave(true)),
                     KITIMAGE_FORMAT_PNG);
  ExpectPrefixesFail(imgtest::EncodeJpeg(16, 16, 3, Bytes(16 * 16 * 3, 77)), KITIMAGE_FORMAT_JPG);
  ExpectPrefixesFail(imgtest::EncodeJp2(3, 2, 4, Interleave(true), true, true),
                     KITIMAGE_FORMAT_JP2);
  ExpectPrefixesFail(imgtest::EncodeJp2(3, 2, 3, Interleave(false), false, false),
                     KITIMAGE_FORMAT_J2K);
  Bytes rle = imgtest::TgaHeader(10, 3, 2, 32, 0x08);
  rle.insert(rle.end(), {0x83, 1, 2, 3, 4, 0x01, 9, 9, 9, 9, 5, 6, 7, 8});
  ExpectPrefixesFail(rle, KITIMAGE_FORMAT_TGA);
  Bytes mapped = imgtest::TgaHeader(1, 2, 1, 8, 0, 1, 0, 2, 24);
  mapped.insert(mapped.end(), {1, 2, 3, 4, 5, 6, 0, 1});
  ExpectPrefixesFail(mapped, KITIMAGE_FORMAT_TGA);
}

TEST(KitImageDecode, CorruptFilesNeverCrash) {
  ExpectCorruptionSurvives(imgtest::EncodePng(3, 2, PNG_COLOR_TYPE_RGBA, 8, Interleave(true)),
                           KITIMAGE_FORMAT_PNG);
  ExpectCorruptionSurvives(imgtest::EncodeJpeg(16, 16, 3, Bytes(16 * 16 * 3, 77)),
                           KITIMAGE_FORMAT_JPG);
  ExpectCorruptionSurvives(imgtest::EncodeJp2(3, 2, 4, Interleave(true), true, true),
                           KITIMAGE_FORMAT_JP2);
  Bytes rle = imgtest::TgaHeader(10, 3, 2, 32, 0x08);
  rle.insert(rle.end(), {0x83, 1, 2, 3, 4, 0x01, 9, 9, 9, 9, 5, 6, 7, 8});
  ExpectCorruptionSurvives(rle, KITIMAGE_FORMAT_TGA);
}

TEST(KitImageDecode, AbsurdSizesAreRefusedBeforeDecoding) {
  // TGA: 65535 x 65535 with a one-pixel run would be a 12 GB picture.
  Bytes tga = imgtest::TgaHeader(10, 65535, 65535, 24, 0);
  tga.insert(tga.end(), {0xFF, 1, 2, 3});
  EXPECT_FALSE(Decode(tga, KITIMAGE_FORMAT_TGA).IsValid());
  // TGA: zero width, unsupported depth, colour map without map data.
  EXPECT_FALSE(Decode(imgtest::Cat(imgtest::TgaHeader(2, 0, 1, 24, 0), {1, 2, 3}), 6).IsValid());
  EXPECT_FALSE(Decode(imgtest::Cat(imgtest::TgaHeader(2, 1, 1, 8, 0), {1, 2, 3}), 6).IsValid());
  EXPECT_FALSE(Decode(imgtest::Cat(imgtest::TgaHeader(1, 1, 1, 8, 0), {1}), 6).IsValid());
  EXPECT_FALSE(Decode(imgtest::Cat(imgtest::TgaHeader(1, 1, 1, 8, 0, 1, 0, 200, 24), {1}), 6).IsValid());

  // PNG whose header claims 20000 x 1: rewrite the width and its CRC.
  Bytes png = imgtest::EncodePng(1, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3});
  ASSERT_EQ('I', png[12]);
  png[16] = 0;
  png[17] = 0;
  png[18] = 0x4E;
  png[19] = 0x20;
  uint32_t crc = Crc32(png.data() + 12, 17);
  png[29] = (BYTE)(crc >> 24);
  png[30] = (BYTE)(crc >> 16);
  png[31] = (BYTE)(crc >> 8);
  png[32] = (BYTE)crc;
  CKitImage big = Decode(png, KITIMAGE_FORMAT_PNG);
  EXPECT_FALSE(big.IsValid());

  // PNG with an ancillary chunk that claims nearly 2 GB right after its
  // header: refused as it stands, with nothing allocated for it.
  Bytes claim = imgtest::EncodePng(1, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3});
  claim.insert(claim.begin() + 33, {0x73, 0x73, 0x73, 0x73, 's', 'P', 'L', 'T', 1, 2, 3, 4});
  CKitImage claimed = Decode(claim, KITIMAGE_FORMAT_PNG);
  EXPECT_FALSE(claimed.IsValid());
  EXPECT_NE(std::string::npos, std::string(claimed.GetLastErrorText()).find("past the end"));
}
