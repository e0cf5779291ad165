// The image class itself: storage, pixels, alpha, turns, resampling,
// rotation, light and gamma.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kitimage/KitImage.h"

namespace {

// Pixel value used to tell pixels apart: red = 10x + 1, green = 10y + 2, blue = 7.
KITRGBQUAD Tag(long x, long y) { return KitRGB((BYTE)(10 * x + 1), (BYTE)(10 * y + 2), 7); }

// A w x h 24-bit image whose pixel (x, y) (kit coordinates) is Tag(x, y)
// and, with alpha, whose alpha is 100 + 10x + y.
CKitImage Tagged(long w, long h, bool alpha) {
  CKitImage img(w, h, 24);
  if (alpha) img.AlphaCreate();
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x) {
      img.SetPixelColor(x, y, Tag(x, y));
      img.AlphaSet(x, y, (BYTE)(100 + 10 * x + y));
    }
  return img;
}

// Which source pixel each destination pixel holds, decoded from the tags.
std::string Layout(const CKitImage& img) {
  std::string s;
  for (long y = (long)img.GetHeight() - 1; y >= 0; --y) {  // screen order: top row first
    for (long x = 0; x < (long)img.GetWidth(); ++x) {
      KITRGBQUAD c = img.GetPixelColor(x, y, false);
      s += std::to_string((c.rgbRed - 1) / 10) + std::to_string((c.rgbGreen - 2) / 10);
      if (img.AlphaIsValid()) {
        int a = img.AlphaGet(x, y) - 100;
        EXPECT_EQ(a / 10 * 10 + 1, c.rgbRed) << "alpha travels with its pixel";
        EXPECT_EQ(a % 10 * 10 + 2, c.rgbGreen);
      }
      s += ' ';
    }
    s += '|';
  }
  return s;
}

bool SameColor(KITRGBQUAD a, KITRGBQUAD b) {
  return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

}  // namespace

TEST(KitImage, CreateLaysOutPaddedBottomUpRows) {
  CKitImage img;
  EXPECT_FALSE(img.IsValid());
  EXPECT_EQ(nullptr, img.GetBits());
  ASSERT_TRUE(img.Create(3, 2, 24, 8));
  EXPECT_EQ(3u, img.GetWidth());
  EXPECT_EQ(2u, img.GetHeight());
  EXPECT_EQ(24u, img.GetBpp());
  EXPECT_EQ(8u, img.GetType());
  EXPECT_EQ(12u, img.GetEffWidth());  // 9 bytes of pixels padded to 12
  EXPECT_EQ(img.GetBits(0) + 12, img.GetBits(1));
  EXPECT_EQ(nullptr, img.GetBits(2));
  EXPECT_FALSE(img.AlphaIsValid());

  // Blue, green, red in bytes 0, 1, 2; row 0 is the bottom row.
  img.SetPixelColor(1, 0, KitRGB(200, 100, 50));
  const BYTE* p = img.GetBits(0) + 3;
  EXPECT_EQ(50, p[0]);
  EXPECT_EQ(100, p[1]);
  EXPECT_EQ(200, p[2]);

  ASSERT_TRUE(img.Create(5, 1, 8));
  EXPECT_EQ(8u, img.GetEffWidth());
  EXPECT_EQ(256u, img.GetNumColors());
}

TEST(KitImage, CreateRefusesBadSizesAndDepths) {
  struct Case {
    DWORD w, h, bpp;
  } cases[] = {{0, 5, 24}, {5, 0, 24}, {16385, 1, 24}, {1, 16385, 24}, {16384, 16384, 24},
               {4, 4, 32}, {4, 4, 16}, {4, 4, 1}};
  for (const Case& c : cases) {
    CKitImage img(2, 2, 24);
    EXPECT_FALSE(img.Create(c.w, c.h, c.bpp)) << c.w << "x" << c.h << "x" << c.bpp;
    EXPECT_FALSE(img.IsValid());
  }
}

TEST(KitImage, PixelsAndAlphaOutsideTheImageAreNeutral) {
  CKitImage img(2, 2, 24);
  img.SetPixelColor(0, 0, KitRGB(9, 9, 9));
  for (long x : {-1L, 2L})
    for (long y : {-1L, 0L, 2L}) {
      img.SetPixelColor(x, y, KitRGB(1, 2, 3));  // ignored
      KITRGBQUAD c = img.GetPixelColor(x, y, true);
      EXPECT_EQ(0, c.rgbRed + c.rgbGreen + c.rgbBlue + c.rgbReserved);
      EXPECT_EQ(0, img.AlphaGet(x, y));
      img.AlphaSet(x, y, 5);
      EXPECT_EQ(nullptr, img.AlphaGetPointer(x, y));
    }
  EXPECT_TRUE(SameColor(KitRGB(9, 9, 9), img.GetPixelColor(0, 0)));

  // Without a plane a pixel reads as opaque when alpha is asked for.
  EXPECT_EQ(255, img.GetPixelColor(0, 0, true).rgbReserved);
  EXPECT_EQ(0, img.GetPixelColor(0, 0, false).rgbReserved);
  img.SetPixelColor(1, 1, KitRGB(1, 1, 1, 77), true);  // no plane: alpha dropped
  EXPECT_FALSE(img.AlphaIsValid());

  ASSERT_TRUE(img.AlphaCreate());
  EXPECT_EQ(255, img.AlphaGet(1, 1));
  img.SetPixelColor(1, 1, KitRGB(1, 1, 1, 77), true);
  img.SetPixelColor(0, 1, KitRGB(1, 1, 1, 66), false);
  EXPECT_EQ(77, img.AlphaGet(1, 1));
  EXPECT_EQ(255, img.AlphaGet(0, 1));
  EXPECT_EQ(77, img.GetPixelColor(1, 1, true).rgbReserved);
  // The plane is width bytes a row, bottom row first.
  EXPECT_EQ(img.AlphaGetPointer(0, 0) + 3, img.AlphaGetPointer(1, 1));
  img.AlphaDelete();
  EXPECT_FALSE(img.AlphaIsValid());
}

TEST(KitImage, PalettedImagesRaiseTo24BitsThroughThePalette) {
  CKitImage img(3, 1, 8);
  img.SetPaletteColor(4, KitRGB(10, 20, 30));
  img.SetPixelIndex(2, 0, 4);
  img.AlphaCreate();
  img.AlphaSet(2, 0, 9);
  EXPECT_TRUE(SameColor(KitRGB(10, 20, 30), img.GetPixelColor(2, 0)));
  // Setting a colour picks the nearest entry.
  img.SetPixelColor(0, 0, KitRGB(11, 19, 30));
  EXPECT_EQ(4, img.GetPixelIndex(0, 0));

  EXPECT_FALSE(img.IncreaseBpp(32));
  ASSERT_TRUE(img.IncreaseBpp(24));
  EXPECT_EQ(24u, img.GetBpp());
  EXPECT_TRUE(SameColor(KitRGB(10, 20, 30), img.GetPixelColor(2, 0)));
  EXPECT_TRUE(SameColor(KitRGB(0, 0, 0), img.GetPixelColor(1, 0)));
  EXPECT_EQ(9, img.AlphaGet(2, 0));
  EXPECT_TRUE(img.IncreaseBpp(24));  // already there
}

TEST(KitImage, FormatFromFileName) {
  struct Case {
    const char* name;
    DWORD format;
  } cases[] = {{"a.jpg", 3},        {"IMAGES\\B.PNG", 4}, {"x.Tga", 6}, {"x.jp2", 10},
               {"x.2pj", 10},       {"x.pcx", 7},         {"x.bmp", 0}, {"jpg", 0},
               {"abcpng", 4},       {"", 0},              {"x.jpeg", 0}};
  for (const Case& c : cases) EXPECT_EQ(c.format, GetKitImageFormatFromName(c.name)) << c.name;
  EXPECT_EQ(0u, GetKitImageFormatFromName(nullptr));
}

TEST(KitImage, RightAngleTurnsFlipsAndMirrors) {
  // Layout strings list source (x, y) per pixel, top screen row first.
  // Source 3 x 2: top row (y = 1) is 01 11 21, bottom row 00 10 20.
  struct Case {
    const char* name;
    bool (CKitImage::*op)();
    const char* layout;
  } cases[] = {
      {"none", nullptr, "01 11 21 |00 10 20 |"},
      {"RotateLeft", &CKitImage::RotateLeft, "21 20 |11 10 |01 00 |"},
      {"RotateRight", &CKitImage::RotateRight, "00 01 |10 11 |20 21 |"},
      {"Rotate180", &CKitImage::Rotate180, "20 10 00 |21 11 01 |"},
      {"Flip", &CKitImage::Flip, "00 10 20 |01 11 21 |"},
      {"Mirror", &CKitImage::Mirror, "21 11 01 |20 10 00 |"},
  };
  for (const Case& c : cases) {
    for (bool alpha : {false, true}) {
      CKitImage img = Tagged(3, 2, alpha);
      if (c.op) {
        ASSERT_TRUE((img.*c.op)());
      }
      EXPECT_EQ(c.layout, Layout(img)) << c.name;
      EXPECT_EQ(alpha, img.AlphaIsValid());
    }
  }
  CKitImage empty;
  EXPECT_FALSE(empty.RotateLeft());
  EXPECT_FALSE(empty.Flip());
}

TEST(KitImage, ResampleNearestRepeatsPixelsExactly) {
  CKitImage img = Tagged(2, 2, true);
  ASSERT_TRUE(img.Resample2(4, 4, CKitImage::IM_NEAREST_NEIGHBOUR));
  EXPECT_EQ("01 01 11 11 |01 01 11 11 |00 00 10 10 |00 00 10 10 |", Layout(img));

  // Palettised images stay palettised with nearest.
  CKitImage pal(2, 1, 8);
  pal.SetPaletteColor(3, KitRGB(1, 2, 3));
  pal.SetPixelIndex(1, 0, 3);
  ASSERT_TRUE(pal.Resample2(4, 1, CKitImage::IM_NEAREST_NEIGHBOUR));
  EXPECT_EQ(8u, pal.GetBpp());
  EXPECT_EQ(3, pal.GetPixelIndex(3, 0));
  EXPECT_EQ(0, pal.GetPixelIndex(1, 0));
}

TEST(KitImage, ResampleBilinearGivesMidpoints) {
  CKitImage img(2, 1, 24);
  img.SetPixelColor(0, 0, KitRGB(0, 100, 255));
  img.SetPixelColor(1, 0, KitRGB(255, 200, 0));
  img.AlphaCreate();
  img.AlphaSet(0, 0, 0);
  CKitImage out;
  ASSERT_TRUE(img.Resample2(3, 1, CKitImage::IM_BILINEAR, CKitImage::OM_TRANSPARENT, &out));
  EXPECT_EQ(2u, img.GetWidth()) << "a destination leaves the source alone";
  ASSERT_EQ(3u, out.GetWidth());
  EXPECT_TRUE(SameColor(KitRGB(0, 100, 255), out.GetPixelColor(0, 0)));
  EXPECT_TRUE(SameColor(KitRGB(128, 150, 128), out.GetPixelColor(1, 0)));
  EXPECT_TRUE(SameColor(KitRGB(255, 200, 0), out.GetPixelColor(2, 0)));
  EXPECT_EQ(0, out.AlphaGet(0, 0));
  EXPECT_EQ(128, out.AlphaGet(1, 0));
  EXPECT_EQ(255, out.AlphaGet(2, 0));
}

TEST(KitImage, ResampleFiltersKeepFlatColoursAndSizes) {
  // Every filter name, growing and shrinking, with and without averaging:
  // a flat image stays exactly flat (the kernels sum to one) at the new size.
  for (int mode = 1; mode <= 16; ++mode)
    for (bool average : {false, true})
      for (auto size : {std::pair<long, long>{50, 30}, {7, 90}}) {
        CKitImage img(20, 12, 24);
        for (long y = 0; y < 12; ++y)
          for (long x = 0; x < 20; ++x) img.SetPixelColor(x, y, KitRGB(200, 40, 90));
        ASSERT_TRUE(img.Resample2(size.first, size.second, (CKitImage::InterpolationMethod)mode,
                                  CKitImage::OM_REPEAT, nullptr, !average));
        ASSERT_EQ((DWORD)size.first, img.GetWidth());
        ASSERT_EQ((DWORD)size.second, img.GetHeight());
        EXPECT_EQ(24u, img.GetBpp());
        for (long y = 0; y < size.second; y += 5)
          for (long x = 0; x < size.first; x += 3)
            ASSERT_TRUE(SameColor(KitRGB(200, 40, 90), img.GetPixelColor(x, y)))
                << "mode " << mode << " at " << x << "," << y;
      }
}

TEST(KitImage, ResampleAveragesWhenShrinkingUnlessDisabled) {
  // 6 x 2 with blue 0, 0, 90 | 60, 0, 0 -> 2 x 1: averaging takes each group
  // of three; plain bilinear samples the middle column of each group.
  const BYTE blue[6] = {0, 0, 90, 60, 0, 0};
  CKitImage img(6, 2, 24);
  for (long y = 0; y < 2; ++y)
    for (long x = 0; x < 6; ++x) img.SetPixelColor(x, y, KitRGB(0, 0, blue[x]));
  CKitImage averaged, plain;
  ASSERT_TRUE(img.Resample2(2, 1, CKitImage::IM_BILINEAR, CKitImage::OM_REPEAT, &averaged, false));
  ASSERT_TRUE(img.Resample2(2, 1, CKitImage::IM_BILINEAR, CKitImage::OM_REPEAT, &plain, true));
  EXPECT_EQ(30, averaged.GetPixelColor(0, 0).rgbBlue);
  EXPECT_EQ(20, averaged.GetPixelColor(1, 0).rgbBlue);
  EXPECT_EQ(0, plain.GetPixelColor(0, 0).rgbBlue);
  EXPECT_EQ(0, plain.GetPixelColor(1, 0).rgbBlue);
}

TEST(KitImage, ResampleRefusesBadSizes) {
  CKitImage img(4, 4, 24);
  for (auto size : {std::pair<long, long>{0, 4}, {4, -1}, {16385, 2}, {16384, 16384}}) {
    EXPECT_FALSE(img.Resample2(size.first, size.second));
    EXPECT_EQ(4u, img.GetWidth()) << "a refused resample leaves the image";
  }
  CKitImage empty;
  EXPECT_FALSE(empty.Resample2(2, 2));
}

TEST(KitImage, RotateRightAnglesMatchTheExactTurns) {
  CKitImage src = Tagged(3, 2, true);
  struct Case {
    float angle;
    bool (CKitImage::*exact)();
  } cases[] = {{90, &CKitImage::RotateLeft}, {-270, &CKitImage::RotateLeft},
               {270, &CKitImage::RotateRight}, {180, &CKitImage::Rotate180}};
  for (const Case& c : cases) {
    CKitImage expected(src), got;
    (expected.*c.exact)();
    ASSERT_TRUE(src.Rotate2(c.angle, &got, CKitImage::IM_BILINEAR, CKitImage::OM_BACKGROUND,
                            nullptr, true, false));
    EXPECT_EQ(Layout(expected), Layout(got)) << c.angle;
  }
  // The general path turns the same way as the exact one (a square image so
  // the size is kept either way), nearest so no blending.
  CKitImage sq = Tagged(3, 3, false), exact(sq), general;
  exact.RotateLeft();
  ASSERT_TRUE(sq.Rotate2(90, &general, CKitImage::IM_NEAREST_NEIGHBOUR, CKitImage::OM_BACKGROUND,
                         nullptr, false, true));
  EXPECT_EQ(Layout(exact), Layout(general));
  // Keeping the size of a non-square image cannot use the exact turn.
  CKitImage kept;
  ASSERT_TRUE(src.Rotate2(90, &kept, CKitImage::IM_NEAREST_NEIGHBOUR, CKitImage::OM_BACKGROUND,
                          nullptr, true, true));
  EXPECT_EQ(3u, kept.GetWidth());
  EXPECT_EQ(2u, kept.GetHeight());
}

TEST(KitImage, RotateFillsUncoveredCornersByOverflow) {
  CKitImage img(10, 10, 24);
  for (long y = 0; y < 10; ++y)
    for (long x = 0; x < 10; ++x) img.SetPixelColor(x, y, KitRGB(255, 255, 255));
  KITRGBQUAD fill = KitRGB(0, 0, 255);

  CKitImage grown;
  ASSERT_TRUE(img.Rotate2(45, &grown, CKitImage::IM_BILINEAR, CKitImage::OM_COLOR, &fill, true, false));
  EXPECT_EQ(15u, grown.GetWidth());  // ceil(10 * sqrt(2))
  EXPECT_EQ(15u, grown.GetHeight());
  EXPECT_FALSE(grown.AlphaIsValid());
  EXPECT_TRUE(SameColor(fill, grown.GetPixelColor(0, 0)));
  EXPECT_TRUE(SameColor(KitRGB(255, 255, 255), grown.GetPixelColor(7, 7)));

  CKitImage clear;
  ASSERT_TRUE(img.Rotate2(45, &clear, CKitImage::IM_BICUBIC, CKitImage::OM_TRANSPARENT, &fill, true, true));
  EXPECT_EQ(10u, clear.GetWidth());
  ASSERT_TRUE(clear.AlphaIsValid());
  EXPECT_EQ(0, clear.AlphaGet(0, 0));
  EXPECT_EQ(0, clear.AlphaGet(9, 9));
  EXPECT_EQ(255, clear.AlphaGet(5, 5));

  // No turn at all (without the shortcut) is an exact copy.
  CKitImage same;
  CKitImage tagged = Tagged(4, 3, true);
  ASSERT_TRUE(tagged.Rotate2(0, &same, CKitImage::IM_BICUBIC, CKitImage::OM_COLOR, nullptr, false, true));
  EXPECT_EQ(Layout(tagged), Layout(same));
}

TEST(KitImage, LightAndGamma) {
  CKitImage img = Tagged(4, 3, true);
  CKitImage before(img);
  ASSERT_TRUE(img.Light(0, 0));
  ASSERT_TRUE(img.Gamma(1.0f));
  EXPECT_EQ(Layout(before), Layout(img)) << "neutral values change nothing";
  EXPECT_EQ(0, memcmp(before.GetBits(), img.GetBits(), img.GetEffWidth() * img.GetHeight()));

  ASSERT_TRUE(img.Light(50));
  EXPECT_TRUE(SameColor(KitRGB(51, 52, 57), img.GetPixelColor(0, 0)));
  EXPECT_EQ(before.AlphaGet(3, 2), img.AlphaGet(3, 2)) << "alpha stays";
  ASSERT_TRUE(img.Light(255));
  EXPECT_TRUE(SameColor(KitRGB(255, 255, 255), img.GetPixelColor(1, 1)));
  ASSERT_TRUE(img.Light(-20, -100));  // no contrast left: everything middle grey, darkened
  EXPECT_TRUE(SameColor(KitRGB(108, 108, 108), img.GetPixelColor(2, 2)));

  CKitImage g(1, 1, 24);
  g.SetPixelColor(0, 0, KitRGB(64, 0, 255));
  ASSERT_TRUE(g.Gamma(2.0f));
  EXPECT_TRUE(SameColor(KitRGB(128, 0, 255), g.GetPixelColor(0, 0)));  // 255 * sqrt(64/255)
  EXPECT_FALSE(g.Gamma(0));
  EXPECT_FALSE(g.Gamma(-1));

  // Palettised images change their palette.
  CKitImage pal(1, 1, 8);
  pal.SetPaletteColor(0, KitRGB(10, 10, 10));
  ASSERT_TRUE(pal.Light(5));
  EXPECT_TRUE(SameColor(KitRGB(15, 15, 15), pal.GetPixelColor(0, 0)));

  CKitImage empty;
  EXPECT_FALSE(empty.Light(1));
  EXPECT_FALSE(empty.Gamma(1));
}
