// The software rasteriser: texture mapping, clipping, flat fills, thick
// lines and the polygon tests, on 16-bit pixel buffers and memory surfaces.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/ddraw/DirectSurf.h"
#include "engine/ddraw/SoftRaster.h"

namespace {

const WORD kBack = 0xBEEF;

// A 16-bit buffer with one guard row above and below the pixels it
// describes, so stray writes show.
struct Pixels16 {
  Pixels16(int w, int h, WORD fill = kBack) : width(w), height(h), data(size_t(w) * (h + 2), fill) {}
  CSurfaceBits Bits() { return CSurfaceBits(reinterpret_cast<BYTE*>(&data[width]), width * 2, width, height, 2); }
  WORD At(int x, int y) const { return data[size_t(y + 1) * width + x]; }
  bool GuardsUntouched() const {
    for (int x = 0; x < width; ++x)
      if (data[x] != kBack || data[size_t(height + 1) * width + x] != kBack) return false;
    return true;
  }
  int width, height;
  std::vector<WORD> data;
};

// A texture whose texel (c, r) is 0x4000 + r * 128 + c, so each texel tells
// where it came from.
Pixels16 Texture(int w, int h) {
  Pixels16 t(w, h);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) t.data[size_t(r + 1) * w + c] = WORD(0x4000 + r * 128 + c);
  return t;
}
int TexCol(WORD texel) { return (texel - 0x4000) % 128; }
int TexRow(WORD texel) { return (texel - 0x4000) / 128; }

CRasterVect Vert(float x, float y) { return CRasterVect{x, y, 0, 0, 0, 0, 0}; }

}  // namespace

TEST(SoftRaster, RenderBitmapUnscaledSpreadsTheTextureOverItsSpan) {
  Pixels16 dest(256, 256);
  Pixels16 tex = Texture(64, 64);
  ASSERT_EQ(1, RenderBitmap(100, 100, nullptr, dest.Bits(), tex.Bits(), 0.0f, 1.0f, 0, 0));
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const WORD got = dest.At(x, y);
      if (x < 68 || x > 131 || y < 68 || y > 131) {
        ASSERT_EQ(kBack, got) << x << "," << y;
        continue;
      }
      const int i = x - 68, j = y - 68;
      ASSERT_EQ(63 * i / 64, TexCol(got)) << x << "," << y;
      ASSERT_EQ(63 * j / 64, TexRow(got)) << x << "," << y;
    }
  EXPECT_TRUE(dest.GuardsUntouched());
}

TEST(SoftRaster, RenderBitmapScaledAndTurned) {
  Pixels16 tex = Texture(64, 64);
  // Twice the size: pixel (36 + 2i, 36 + 2j) shows about texel (i, j).
  Pixels16 big(256, 256);
  ASSERT_EQ(1, RenderBitmap(100, 100, nullptr, big.Bits(), tex.Bits(), 0.0f, 2.0f, 0, 0));
  for (int j = 0; j < 64; j += 7)
    for (int i = 0; i < 64; i += 7) {
      const WORD got = big.At(36 + 2 * i, 36 + 2 * j);
      EXPECT_LE(std::abs(TexCol(got) - i), 1) << i << "," << j;
      EXPECT_LE(std::abs(TexRow(got) - j), 1) << i << "," << j;
    }
  EXPECT_EQ(kBack, big.At(35, 100));
  EXPECT_EQ(kBack, big.At(164, 100));

  // A quarter turn clockwise: the top-left corner lands at the top right,
  // so pixel (131 - j, 68 + i) shows about texel (i, j).
  Pixels16 turned(256, 256);
  ASSERT_EQ(1, RenderBitmap(100, 100, nullptr, turned.Bits(), tex.Bits(), 90.0f, 1.0f, 0, 0));
  for (int j = 1; j < 63; j += 6)
    for (int i = 1; i < 63; i += 6) {
      const WORD got = turned.At(131 - j, 68 + i);
      EXPECT_LE(std::abs(TexCol(got) - i), 1) << i << "," << j;
      EXPECT_LE(std::abs(TexRow(got) - j), 1) << i << "," << j;
    }
}

TEST(SoftRaster, TextureWidthMustBeAPowerOfTwo) {
  Pixels16 dest(128, 128);
  Pixels16 tex = Texture(48, 48);
  EXPECT_EQ(1, RenderBitmap(64, 64, nullptr, dest.Bits(), tex.Bits(), 0.0f, 1.0f, 0, 0));
  const CRasterVect quad[4] = {{10, 10, 0, 0, 0, 0, 0}, {50, 10, 47, 0, 0, 0, 0}, {50, 50, 47, 47, 0, 0, 0},
                               {10, 50, 0, 47, 0, 0, 0}};
  EXPECT_EQ(0, AffineMap(quad, 4, dest.Bits(), tex.Bits(), 0, 0));
  EXPECT_EQ(std::vector<WORD>(dest.data.size(), kBack), dest.data);
}

TEST(SoftRaster, TransparentTexelsLeaveTheDestination) {
  const WORD magenta = 0xF81F;  // top bit set
  Pixels16 tex(4, 4, 0x0123);
  for (int c = 0; c < 4; ++c) tex.data[size_t(1 + 1) * 4 + c] = magenta;  // texture row 1
  for (int transparent : {1, 0}) {
    Pixels16 dest(16, 16);
    ASSERT_EQ(1, RenderBitmap(8, 8, nullptr, dest.Bits(), tex.Bits(), 0.0f, 1.0f, transparent, magenta));
    // Rows 6..9 show texture rows 0, 0, 1, 2 (0..3 spread over 4 rows).
    EXPECT_EQ(0x0123, dest.At(7, 6));
    EXPECT_EQ(transparent ? kBack : magenta, dest.At(7, 8)) << transparent;
  }
}

TEST(SoftRaster, DrawingStaysInsideTheDestinationAndTheTexture) {
  // Polygons handed over unclipped, far outside, and texture coordinates
  // beyond the texture: nothing is written outside the pixels, nothing is
  // read outside the texture.
  Pixels16 dest(32, 32);
  Pixels16 tex = Texture(16, 8);
  const CRasterVect huge[4] = {{-1000, -900, 0, 0, 0, 0, 0}, {5000, -900, 300, 0, 0, 0, 0},
                               {5000, 6000, 300, 900, 0, 0, 0}, {-1000, 6000, 0, 900, 0, 0, 0}};
  EXPECT_EQ(1, AffineMap(huge, 4, dest.Bits(), tex.Bits(), 0, 0));
  EXPECT_EQ(1, FlatShade(huge, 4, dest.Bits(), 0x7777));
  EXPECT_TRUE(dest.GuardsUntouched());
  EXPECT_EQ(0x7777, dest.At(31, 31));

  Pixels16 other(32, 32);
  const RECT outside = {-20, -20, 200, 300};
  EXPECT_EQ(1, RenderBitmap(16, 16, &outside, other.Bits(), tex.Bits(), 33.0f, 1.5f, 0, 0));
  EXPECT_TRUE(other.GuardsUntouched());

  // Only 16-bit pixels are served.
  std::vector<DWORD> deep(64);
  const CSurfaceBits deepBits(reinterpret_cast<BYTE*>(deep.data()), 32, 8, 8, 4);
  const RECT clip = {0, 0, 8, 8};
  EXPECT_EQ(0, DrawLine(deepBits, 0, 0, 7, 7, 2, 0xFFFF, clip));
  EXPECT_EQ(0, RenderBitmap(4, 4, nullptr, deepBits, tex.Bits(), 0.0f, 1.0f, 0, 0));
  EXPECT_EQ(std::vector<DWORD>(64, 0), deep);
}

TEST(SoftRaster, ClipKeepsTheInsideAndAddsVerticesOnTheEdges) {
  const CRasterVect left[3] = {Vert(-30, 10), Vert(-10, 10), Vert(-20, 30)};
  EXPECT_EQ(0, Clip(left, 3, 0, 0, 100, 100));

  // Straddling x = 100: the tip beyond is cut off by two new vertices.
  const CRasterVect straddle[3] = {Vert(80, 20), Vert(120, 40), Vert(80, 60)};
  ASSERT_EQ(1, Clip(straddle, 3, 0, 0, 100, 100));
  ASSERT_EQ(4, g_nVerts);
  int onEdge = 0;
  for (int i = 0; i < g_nVerts; ++i) {
    EXPECT_LT(g_pVerts2[i].x, 100.5f);
    if (g_pVerts2[i].x == 100.0f) {
      ++onEdge;
      EXPECT_TRUE(g_pVerts2[i].y == 30.0f || g_pVerts2[i].y == 50.0f) << g_pVerts2[i].y;
    }
  }
  EXPECT_EQ(2, onEdge);

  // Inside the rectangle the polygon comes back whole.
  const CRasterVect inside[3] = {Vert(10, 10), Vert(20, 10), Vert(15, 20)};
  ASSERT_EQ(1, Clip(inside, 3, 0, 0, 100, 100));
  EXPECT_EQ(3, g_nVerts);
  // More vertices than the buffers hold.
  std::vector<CRasterVect> many(RASTER_MAX_VERTS + 1, Vert(1, 1));
  EXPECT_EQ(0, Clip(many.data(), int(many.size()), 0, 0, 100, 100));
}

TEST(SoftRaster, DrawLineFillsAThickBandClipped) {
  struct Case {
    RECT clip;
    int left, right, top, bottom;  // the filled block, inclusive
  };
  const Case cases[] = {{{0, 0, 64, 64}, 8, 11, 10, 49}, {{0, 0, 10, 30}, 8, 9, 10, 29}};
  for (const Case& c : cases) {
    Pixels16 dest(64, 64);
    ASSERT_EQ(1, DrawLine(dest.Bits(), 10, 10, 10, 50, 4, 0x00F0, c.clip));
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const bool in = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        ASSERT_EQ(in ? 0x00F0 : kBack, dest.At(x, y)) << x << "," << y;
      }
  }
  // Clipped away entirely: still 1, nothing drawn.
  Pixels16 dest(64, 64);
  const RECT away = {40, 40, 60, 60};
  EXPECT_EQ(1, DrawLine(dest.Bits(), 10, 10, 10, 50, 4, 0x00F0, away));
  EXPECT_EQ(std::vector<WORD>(dest.data.size(), kBack), dest.data);
}

TEST(SoftRaster, PowerOfTwoAndWindingTests) {
  const struct {
    int n, want;
  } powers[] = {{64, 1}, {1, 1}, {0, 0}, {96, 0}, {-2, 0}, {INT_MIN, 1}};
  for (const auto& p : powers) EXPECT_EQ(p.want, IsPowerOfTwo(p.n)) << p.n;

  const CRasterVect square[4] = {Vert(0, 0), Vert(0, 10), Vert(10, 10), Vert(10, 0)};
  const CRasterVect reversed[4] = {Vert(10, 0), Vert(10, 10), Vert(0, 10), Vert(0, 0)};
  const CRasterVect dent[5] = {Vert(0, 0), Vert(0, 10), Vert(5, 5), Vert(10, 10), Vert(10, 0)};
  const CRasterVect flat[3] = {Vert(0, 0), Vert(5, 0), Vert(10, 0)};
  EXPECT_EQ(1, ConvexAndClockwise(square, 4));
  EXPECT_EQ(0, ConvexAndClockwise(reversed, 4));
  EXPECT_EQ(0, ConvexAndClockwise(dent, 5));
  EXPECT_EQ(0, ConvexAndClockwise(flat, 3));
  EXPECT_EQ(0, ConvexAndClockwise(square, 0));
}

TEST(SoftRaster, SurfaceFormsLockAndDraw) {
  CDirectSurf dest, tex, deep;
  ASSERT_EQ(1, dest.InitMemory(64, 64, 16));
  ASSERT_EQ(1, tex.InitMemory(8, 8, 16));
  ASSERT_EQ(1, deep.InitMemory(64, 64, 32));
  WORD* texels = tex.LockBytes16();
  ASSERT_NE(nullptr, texels);
  for (int i = 0; i < 64; ++i) texels[i] = 0x0421;
  tex.Unlock();

  EXPECT_EQ(1, RenderBitmap(20, 20, nullptr, &dest, &tex, 0.0f, 1.0f, 0, 0));
  const RECT clip = {0, 0, 64, 64};
  EXPECT_EQ(1, DrawLine(&dest, 40, 10, 40, 30, 2, 0xF800, clip));
  WORD* pixels = dest.LockBytes16();
  ASSERT_NE(nullptr, pixels);
  EXPECT_EQ(0x0421, pixels[20 * 64 + 20]);
  EXPECT_EQ(0, pixels[20 * 64 + 30]);
  EXPECT_EQ(0xF800, pixels[20 * 64 + 39]);
  dest.Unlock();

  EXPECT_EQ(0, RenderBitmap(20, 20, nullptr, &deep, &tex, 0.0f, 1.0f, 0, 0));
  EXPECT_EQ(0, DrawLine(static_cast<CDirectSurf*>(nullptr), 0, 0, 1, 1, 1, 0, clip));
}
