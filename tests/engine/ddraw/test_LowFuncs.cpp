// The alpha-plane blend kernels, driven directly with small buffers: the
// weight rules at the edges of the alpha byte and the opacity, the row and
// column bookkeeping, and the 16-bit blend tables.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ddraw/DirectSurf.h"
#include "engine/ddraw/DirectSurfLowFuncs.h"

namespace {

struct Blend32Case {
  bool bWithAlpha;
  BYTE byOpacity;
  BYTE m;  // alpha-plane byte
  BYTE d, s;
  BYTE expectColour;
  BYTE expectAlpha;
};

// One pixel: destination bytes (d, d, d, 7), source (s, s, s, 99).
TEST(LowFuncs, Kernel32WeightEdges) {
  const Blend32Case cases[] = {
      {false, 0, 0, 100, 200, 100, 7},                    // m = 0 leaves the pixel, alpha included
      {false, 0, 1, 100, 200, 100, 7},                    // m = 1 too
      {false, 0, 2, 100, 200, (100 * 254 + 200 * 2) >> 8, 255},
      {false, 0, 255, 100, 200, (100 + 255 * 200) >> 8, 255},
      {false, 0, 128, 40, 240, (40 * 128 + 240 * 128) >> 8, 255},
      {true, 1, 255, 100, 200, 100, 7},                   // opacity 1: weight 1 at most, nothing drawn
      {true, 255, 255, 100, 200, (100 + 255 * 200) >> 8, 255},
      {true, 128, 255, 0, 255, (255 * 128) >> 8, 255},    // weight 128
      {true, 128, 3, 0, 255, 0, 7},                       // 3 x 128 / 255 = 1: left alone
  };
  CDirectSurfLowFuncs k;
  for (const Blend32Case& c : cases) {
    BYTE dest[4] = {c.d, c.d, c.d, 7}, src[4] = {c.s, c.s, c.s, 99}, line[8];
    BYTE alpha = c.m;
    if (c.bWithAlpha)
      k.BltAlphaMask_DoBlit_32_With_Alpha(0, 0, 0, 0, 0, 1, 1, dest, src, line, line + 4, c.byOpacity, 4, &alpha, 0,
                                          4, 4);
    else
      k.BltAlphaMask_DoBlit_32_No_Alpha(0, 0, 0, 0, 0, 1, 1, dest, src, line, line + 4, 4, &alpha, 0, 4, 4);
    SCOPED_TRACE(testing::Message() << "with=" << c.bWithAlpha << " o=" << int(c.byOpacity) << " m=" << int(c.m));
    for (int i = 0; i < 3; i++) EXPECT_EQ(dest[i], c.expectColour);
    EXPECT_EQ(dest[3], c.expectAlpha);
  }
}

// A 2 x 2 block of a 4 x 3 source drawn at (1, 1) of a 4 x 3 destination:
// only that block changes, each pixel from its own source pixel and its own
// alpha byte (the plane skips to the next row's block).
TEST(LowFuncs, Kernel32RowsAndColumns) {
  const int w = 4, h = 3, pitch = w * 4;
  std::vector<BYTE> dest(pitch * h, 0), src(pitch * h), line(2 * 2 * 4);
  for (int i = 0; i < pitch * h; i++) src[i] = BYTE(10 + i);
  std::vector<BYTE> plane(w * h, 0);
  // Source block at (2, 0)..(3, 1): opaque except (3, 1).
  plane[0 * w + 2] = plane[0 * w + 3] = plane[1 * w + 2] = 255;
  const int srcLeft = 2, srcTop = 0, destLeft = 1, destTop = 1;
  CDirectSurfLowFuncs k;
  k.BltAlphaMask_DoBlit_32_No_Alpha(destLeft * 4, srcLeft * 4, srcTop, destLeft, destTop, destLeft + 2, destTop + 2,
                                    dest.data(), src.data(), line.data(), line.data() + 8, 2 * 4,
                                    plane.data() + srcTop * w + srcLeft, w - 2, pitch, pitch);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const BYTE* d = &dest[y * pitch + x * 4];
      int sx = x - destLeft + srcLeft, sy = y - destTop + srcTop;
      bool inBlock = x >= destLeft && x < destLeft + 2 && y >= destTop && y < destTop + 2;
      bool drawn = inBlock && !(sx == 3 && sy == 1);
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
      if (!drawn) {
        EXPECT_EQ(d[0] | d[1] | d[2] | d[3], 0);
        continue;
      }
      const BYTE* s = &src[sy * pitch + sx * 4];
      for (int i = 0; i < 3; i++) EXPECT_EQ(d[i], (255 * s[i]) >> 8);
      EXPECT_EQ(d[3], 255);
    }
}

// The video form writes changed colour bytes to both places and leaves the
// alpha byte alone.
TEST(LowFuncs, Kernel32VideoWritesBoth) {
  BYTE copy[8] = {0, 0, 0, 5, 9, 9, 9, 5}, video[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  const BYTE src[8] = {255, 0, 255, 0, 9, 9, 9, 0};
  const BYTE plane[2] = {255, 255};
  BYTE line[16];
  CDirectSurfLowFuncs k;
  k.BltAlphaMask_DoBlit_32_No_Alpha_Video(0, 0, 0, 0, 0, 2, 1, copy, src, line, line + 8, 8, plane, 0, 8, 8, video,
                                          8);
  const BYTE expectCopy[8] = {254, 0, 254, 5, 9, 9, 9, 5};
  // Only byte 0 and 2 of the first pixel changed; the second stays (9 blends to 9).
  const BYTE expectVideo[8] = {254, 1, 254, 1, 1, 1, 1, 1};
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(copy[i], expectCopy[i]) << i;
    EXPECT_EQ(video[i], expectVideo[i]) << i;
  }
}

TEST(LowFuncs, Kernel24Edges) {
  struct Case {
    bool bWithAlpha;
    BYTE byOpacity, m, d, s, expect;
  } cases[] = {
      {false, 0, 0, 100, 200, 100},                        // w = 0 leaves
      {false, 0, 255, 13, 247, 247},                        // w = 255 copies exactly
      {false, 0, 1, 0, 255, 1},                             // w = 1 blends (no 32-bit dead zone)
      {false, 0, 128, 100, 200, (100 * 127 + 200 * 128) / 255},
      {true, 128, 255, 0, 255, 128},                        // w = 128
      {true, 1, 255, 50, 200, (50 * 254 + 200 * 1) / 255},  // w = 1
      {true, 255, 255, 13, 247, 247},
      {true, 100, 2, 100, 200, 100},                        // 2 x 100 / 255 = 0
  };
  CDirectSurfLowFuncs k;
  for (const Case& c : cases) {
    BYTE dest[3] = {c.d, c.d, c.d}, src[3] = {c.s, c.s, c.s}, dl[3], sl[3];
    BYTE alpha = c.m;
    if (c.bWithAlpha)
      k.BltAlphaMask_DoBlit_24_With_Alpha(0, 0, 0, 0, 0, 1, 1, dest, src, dl, sl, c.byOpacity, 3, &alpha, 0, 3, 3);
    else
      k.BltAlphaMask_DoBlit_24_No_Alpha(0, 0, 0, 0, 0, 1, 1, dest, src, dl, sl, 3, &alpha, 0, 3, 3);
    SCOPED_TRACE(testing::Message() << "with=" << c.bWithAlpha << " o=" << int(c.byOpacity) << " m=" << int(c.m));
    for (int i = 0; i < 3; i++) EXPECT_EQ(dest[i], c.expect);
  }
}

class LowFuncs16 : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    m_bIs555 = GetParam() == PIXEL16_555;
    if (m_bIs555)
      CDirectSurf::SetShiftsFromMasks(0x7C00, 0x03E0, 0x001F);
    else
      CDirectSurf::SetShiftsFromMasks(0xF800, 0x07E0, 0x001F);
    m_red = CDirectSurf::s_wAlphaRedLookup;
    m_green = CDirectSurf::s_wAlphaGreenLookup;
    m_blue = CDirectSurf::s_wAlphaBlueLookup;
  }
  WORD Pack(int r, int g, int b) const {
    return m_bIs555 ? WORD(r << 10 | g << 5 | b) : WORD(r << 11 | (g * 2) << 5 | b);
  }
  // Runs the kernel on one pixel.
  WORD Blend(bool withAlpha, BYTE opacity, BYTE m, WORD d, WORD s) {
    WORD line[1];
    CDirectSurfLowFuncs k;
    if (m_bIs555 && withAlpha)
      k.BltAlphaMask_DoBlit_16_555_With_Alpha(0, 0, 0, 0, &d, &s, line, opacity, &m, 0, 0, 0, 1, 1, m_red,
                                              m_green, m_blue);
    else if (m_bIs555)
      k.BltAlphaMask_DoBlit_16_555_No_Alpha(0, 0, 0, 0, &d, &s, line, &m, 0, 0, 0, 1, 1, m_red,
                                            m_green, m_blue);
    else if (withAlpha)
      k.BltAlphaMask_DoBlit_16_565_With_Alpha(0, 0, 0, 0, &d, &s, line, opacity, &m, 0, 0, 0, 1, 1, m_red,
                                              m_green, m_blue);
    else
      k.BltAlphaMask_DoBlit_16_565_No_Alpha(0, 0, 0, 0, &d, &s, line, &m, 0, 0, 0, 1, 1, m_red,
                                            m_green, m_blue);
    return d;
  }
  bool m_bIs555 = false;
  const WORD *m_red = nullptr, *m_green = nullptr, *m_blue = nullptr;
};

TEST_P(LowFuncs16, TransparencyEdges) {
  const WORD d = Pack(31, 0, 16), s = Pack(0, 31, 8);
  // Each field becomes (level x dest + (32 - level) x src) / 32.
  auto mix = [&](int level) {
    return Pack((level * 31 + (32 - level) * 0) / 32, (level * 0 + (32 - level) * 31) / 32,
                (level * 16 + (32 - level) * 8) / 32);
  };
  EXPECT_EQ(Blend(false, 0, 0, d, s), d);           // t = 255 leaves the pixel
  EXPECT_EQ(Blend(false, 0, 255, d, s), s);         // t = 0 copies the source
  EXPECT_EQ(Blend(false, 0, 8, d, s), mix(30));     // t = 247, level 30
  EXPECT_EQ(Blend(true, 8, 255, d, s), mix(31));    // o = 7, t = 248, level 31
  EXPECT_EQ(Blend(true, 1, 255, d, s), d);          // o = 0: nothing drawn
  EXPECT_EQ(Blend(true, 255, 255, d, s), mix(0));   // o = 254, t = 1, level 0
  EXPECT_EQ(Blend(true, 128, 128, d, s), mix(24));  // 128 x 127 / 255 = 63, t = 192
}

TEST_P(LowFuncs16, RowsSkipsAndStrayTopBit) {
  // A 2 x 2 block at (1, 0) of 3-pixel-wide rows; the top bit of a 5-5-5
  // destination must not push a lookup past the tables.
  std::vector<WORD> dest = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  std::vector<WORD> src = {Pack(1, 1, 1), Pack(2, 2, 2), Pack(3, 3, 3), Pack(4, 4, 4), Pack(5, 5, 5), Pack(6, 6, 6)};
  std::vector<BYTE> plane = {0, 255, 128, 0, 255, 0};
  WORD line[2];
  CDirectSurfLowFuncs k;
  if (m_bIs555)
    k.BltAlphaMask_DoBlit_16_555_No_Alpha(0, 0, 0, 0, &dest[1], &src[1], line, &plane[1], 1, 1, 1, 2, 2,
                                          m_red, m_green, m_blue);
  else
    k.BltAlphaMask_DoBlit_16_565_No_Alpha(0, 0, 0, 0, &dest[1], &src[1], line, &plane[1], 1, 1, 1, 2, 2,
                                          m_red, m_green, m_blue);
  EXPECT_EQ(dest[0], 0xFFFF);
  EXPECT_EQ(dest[1], src[1]);
  EXPECT_NE(dest[2], 0xFFFF);  // blended at level 15
  EXPECT_EQ(dest[3], 0xFFFF);
  EXPECT_EQ(dest[4], src[4]);
  EXPECT_EQ(dest[5], 0xFFFF);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LowFuncs16, testing::Values(int(PIXEL16_555), int(PIXEL16_565)));

TEST(LowFuncs, BlendTables) {
  const WORD* r = CDirectSurf::s_wAlphaRedLookup;
  const WORD* g = CDirectSurf::s_wAlphaGreenLookup;
  const WORD* b = CDirectSurf::s_wAlphaBlueLookup;
  // 5-6-5: green doubled into the six-bit field.
  CDirectSurf::SetShiftsFromMasks(0xF800, 0x07E0, 0x001F);
  const int last = CDirectSurfLowFuncs::LookupIndex(32, 31, 0);
  EXPECT_EQ(r[last], 31 << 11);  // level 32 gives the destination field
  EXPECT_EQ(g[last], 62 << 5);
  EXPECT_EQ(b[last], 31);
  const int first = CDirectSurfLowFuncs::LookupIndex(0, 31, 7);
  EXPECT_EQ(b[first], 7);  // level 0 gives the source field
  EXPECT_EQ(g[CDirectSurfLowFuncs::LookupIndex(16, 31, 0)], 15 * 2 << 5);
  EXPECT_EQ(r[ALPHA_LOOKUP_SIZE - 1], 31 << 11);  // the last entry: level 32, 31 over 31
  // 5-5-5: green not doubled.
  CDirectSurf::SetShiftsFromMasks(0x7C00, 0x03E0, 0x001F);
  EXPECT_EQ(r[last], 31 << 10);
  EXPECT_EQ(g[last], 31 << 5);

  struct {
    DWORD rr, gr, br, rl, gl;
    int layout;
  } layouts[] = {{3, 3, 3, 10, 5, PIXEL16_555},
                 {3, 2, 3, 11, 5, PIXEL16_565},
                 {0, 0, 0, 16, 8, PIXEL16_OTHER},
                 {3, 3, 3, 11, 5, PIXEL16_OTHER},
                 {3, 2, 3, 10, 5, PIXEL16_OTHER}};
  for (const auto& l : layouts) EXPECT_EQ(CDirectSurfLowFuncs::Get16BitLayout(l.rr, l.gr, l.br, l.rl, l.gl), l.layout);
}

}  // namespace
