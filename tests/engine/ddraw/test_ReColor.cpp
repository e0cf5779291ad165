// Recolour steps applied to pixel buffers: range maps and RGB selects,
// channel by channel in the shared pixel layout, with the alpha byte and
// the bytes between rows left alone.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ddraw/DirectSurfReColor.h"

namespace {

// A buffer of 32-bit pixels with two spare bytes after each row.
struct Pixels {
  int w, h, pitch;
  std::vector<BYTE> bytes;
  Pixels(int width, int height) : w(width), h(height), pitch(width * 4 + 2), bytes(pitch * height, 0xEE) {}
  BYTE* At(int x, int y) { return &bytes[y * pitch + x * 4]; }
  void Set(int x, int y, BYTE r, BYTE g, BYTE b, BYTE a) { Pixel32_Set(At(x, y), r, g, b, a); }
  void Apply(const CDirectSurfReColor& step) { step.Apply(bytes.data(), w, h, pitch); }
  bool SparesIntact() const {
    for (int y = 0; y < h; y++)
      if (bytes[y * pitch + w * 4] != 0xEE || bytes[y * pitch + w * 4 + 1] != 0xEE) return false;
    return true;
  }
};

void ExpectPixel(Pixels& p, int x, int y, BYTE r, BYTE g, BYTE b, BYTE a) {
  const BYTE* q = p.At(x, y);
  EXPECT_EQ(Pixel32_Red(q), r) << "pixel " << x << "," << y;
  EXPECT_EQ(Pixel32_Green(q), g) << "pixel " << x << "," << y;
  EXPECT_EQ(Pixel32_Blue(q), b) << "pixel " << x << "," << y;
  EXPECT_EQ(Pixel32_Alpha(q), a) << "pixel " << x << "," << y;
}

TEST(ReColor, RangeMapChangesEveryPixelInsideTheBox) {
  CDirectSurfReColorRangeMap step;
  // Only pure red lies inside; red maps to 10, green 0 to 20, blue 0 to 30.
  step.m_Map.m_abyLow[RECOLOR_RED] = 255;
  step.m_Map.m_abyHigh[RECOLOR_GREEN] = 0;
  step.m_Map.m_abyHigh[RECOLOR_BLUE] = 0;
  step.m_Map.m_abyMap[RECOLOR_RED][255] = 10;
  step.m_Map.m_abyMap[RECOLOR_GREEN][0] = 20;
  step.m_Map.m_abyMap[RECOLOR_BLUE][0] = 30;
  Pixels p(4, 2);
  p.Set(0, 0, 255, 0, 0, 7);
  p.Set(1, 0, 0, 0, 255, 8);  // blue: outside
  p.Set(2, 0, 255, 0, 0, 9);  // red again after a pixel outside
  p.Set(3, 0, 255, 1, 0, 9);  // almost red: outside
  for (int x = 0; x < 4; x++) p.Set(x, 1, 255, 0, 0, 100);
  p.Apply(step);
  ExpectPixel(p, 0, 0, 10, 20, 30, 7);
  ExpectPixel(p, 1, 0, 0, 0, 255, 8);
  ExpectPixel(p, 2, 0, 10, 20, 30, 9);
  ExpectPixel(p, 3, 0, 255, 1, 0, 9);
  for (int x = 0; x < 4; x++) ExpectPixel(p, x, 1, 10, 20, 30, 100);
  EXPECT_TRUE(p.SparesIntact());

  // A fresh range map (full bounds, identity maps) changes nothing.
  Pixels q(3, 3);
  for (int i = 0; i < 9; i++) q.Set(i % 3, i / 3, BYTE(i * 30), BYTE(255 - i), BYTE(i), BYTE(i * 7));
  std::vector<BYTE> before = q.bytes;
  q.Apply(CDirectSurfReColorRangeMap());
  EXPECT_EQ(q.bytes, before);
}

TEST(ReColor, RGBSelect) {
  // Weights 1, 1, 1, divisor 3: grey 60, each byte target x 60 / 255.
  CDirectSurfReColorRGBSelect step;
  for (int c = 0; c < 3; c++) step.m_abyWeight[c] = 1;
  step.m_wDivisor = 3;
  step.m_abyTarget[RECOLOR_RED] = 255;
  step.m_abyTarget[RECOLOR_GREEN] = 128;
  step.m_abyTarget[RECOLOR_BLUE] = 10;
  Pixels p(2, 1);
  p.Set(0, 0, 30, 60, 90, 33);
  p.Set(1, 0, 0, 0, 0, 44);
  p.Apply(step);
  ExpectPixel(p, 0, 0, 60, 128 * 60 / 255, 10 * 60 / 255, 33);
  ExpectPixel(p, 1, 0, 0, 0, 0, 44);

  // Blue weight 0: colours with any blue keep their colour; black is
  // always recoloured, to the target scaled by the adds.
  CDirectSurfReColorRGBSelect noBlue;
  noBlue.m_abyWeight[RECOLOR_RED] = 2;
  noBlue.m_abyWeight[RECOLOR_GREEN] = 1;
  noBlue.m_wDivisor = 3;
  noBlue.m_abyTarget[RECOLOR_RED] = noBlue.m_abyTarget[RECOLOR_GREEN] = noBlue.m_abyTarget[RECOLOR_BLUE] = 200;
  noBlue.m_anAdd[RECOLOR_RED] = 100;
  noBlue.m_anAdd[RECOLOR_GREEN] = -20;
  noBlue.m_anAdd[RECOLOR_BLUE] = 300;
  Pixels q(3, 1);
  q.Set(0, 0, 90, 30, 1, 1);  // has blue: skipped
  q.Set(1, 0, 90, 30, 0, 2);  // grey (180 + 30) / 3 = 70
  q.Set(2, 0, 0, 0, 0, 3);    // black: grey 0
  q.Apply(noBlue);
  ExpectPixel(q, 0, 0, 90, 30, 1, 1);
  ExpectPixel(q, 1, 0, 200 * 170 / 255, 200 * 50 / 255, 200, 2);
  ExpectPixel(q, 2, 0, 200 * 100 / 255, 0, 200, 3);
}

// Large weights with a small divisor saturate at the target instead of
// wrapping to black; a divisor of 0 counts as 1.
TEST(ReColor, RGBSelectSaturatesAndNeverDividesByZero) {
  for (WORD divisor : {WORD(1), WORD(0)}) {
    CDirectSurfReColorRGBSelect step;
    for (int c = 0; c < 3; c++) {
      step.m_abyWeight[c] = 63;
      step.m_abyTarget[c] = 240;
    }
    step.m_wDivisor = divisor;
    Pixels p(2, 1);
    p.Set(0, 0, 255, 255, 255, 255);
    p.Set(1, 0, 1, 0, 0, 255);  // grey 63
    p.Apply(step);
    ExpectPixel(p, 0, 0, 240, 240, 240, 255);
    ExpectPixel(p, 1, 0, 240 * 63 / 255, 240 * 63 / 255, 240 * 63 / 255, 255);
  }
}

TEST(ReColor, OtherTypesAndEmptyBuffersChangeNothing) {
  CDirectSurfReColor unknown;
  unknown.m_nType = 2;
  Pixels p(2, 2);
  std::vector<BYTE> before = p.bytes;
  p.Apply(unknown);
  EXPECT_EQ(p.bytes, before);
  CDirectSurfReColorRangeMap map;
  map.Apply(nullptr, 4, 4, 16);
  map.Apply(p.bytes.data(), 0, 2, p.pitch);
  EXPECT_EQ(p.bytes, before);
}

}  // namespace
