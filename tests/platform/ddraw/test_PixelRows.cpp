// The row loops of the memory blits against the one-pixel rules they
// implement, on rows of every length up to a few blocks of four (so both the
// four-pixel loop and the row ends are crossed), with the edge values mixed
// in: alpha and weights 0, 1, 2, 254, 255, key pixels, transparent
// destination pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/ddraw/PixelRows.h"

namespace {

using Row = std::vector<BYTE>;

// The key colour is matched on the first three bytes of a pixel only. MakeRows paints it into
// about one source pixel in five and leaves that pixel's alpha as picked, so keyed pixels come
// with every kind of alpha.
const BYTE kKr = 255, kKg = 0, kKb = 255;

// dest and src hold four bytes per pixel, with alpha in byte 3. weights holds one byte per pixel.
struct Rows {
  Row dest, src, weights;
};

// Pseudo-random rows with the edge values planted often.
Rows MakeRows(int n, unsigned seed) {
  // pick draws from these seven values about half the time, so the boundaries of every alpha,
  // weight and opacity test come up often.
  static const BYTE s_aEdges[] = {0, 1, 2, 127, 128, 254, 255};
  Rows r{Row(size_t(n) * 4), Row(size_t(n) * 4), Row(size_t(n))};
  // Each call advances a linear congruential seed and returns bits 16 to 23. The seed is captured
  // by reference, so the same seed always rebuilds the same rows and a failing case can be
  // repeated.
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return BYTE(seed >> 16);
  };
  // Two draws per call: the low bit of the first chooses between an edge value (indexed by the
  // second draw mod 7) and a plain random byte.
  auto pick = [&] { return next() & 1 ? s_aEdges[next() % 7] : next(); };
  for (int i = 0; i < n; i++) {
    for (int c = 0; c < 4; c++) {
      r.dest[i * 4 + c] = next();
      r.src[i * 4 + c] = next();
    }
    // The alpha bytes are set again after the random fill so that edge alphas are planted in both
    // rows.
    r.src[i * 4 + 3] = pick();
    r.dest[i * 4 + 3] = pick();
    r.weights[i] = pick();
    // The key colour is written over the colour bytes only, after alpha was picked.
    if (next() % 5 == 0) {
      r.src[i * 4] = kKr;
      r.src[i * 4 + 1] = kKg;
      r.src[i * 4 + 2] = kKb;
    }
  }
  return r;
}

// A weighted average with w out of 256: w 0 keeps d and w 256 gives s. For example d 100, s 200, w
// 128 gives (12800 + 25600) >> 8 = 150.
BYTE Mix(unsigned d, unsigned s, unsigned w) { return BYTE((d * (256 - w) + s * w) >> 8); }
bool IsKey(const BYTE* s) { return s[0] == kKr && s[1] == kKg && s[2] == kKb; }

// Alpha 0 leaves the pixel alone and alpha 255 copies it exactly. Any other alpha, 254 included,
// blends with weight alpha. Keyed mode skips key pixels and writes only the three colour bytes, so
// the destination alpha survives.
void RefOver(Row& d, const Row& s, bool bKeyed) {
  for (size_t i = 0; i < s.size(); i += 4) {
    const unsigned a = s[i + 3];
    if (a == 0 || (bKeyed && IsKey(&s[i]))) continue;
    for (int c = 0; c < (bKeyed ? 3 : 4); c++) d[i + c] = a == 255 ? s[i + c] : Mix(d[i + c], s[i + c], a);
  }
}

// The weight is scaled by opacity/255 with integer division, and a result of 0 or 1 leaves the
// pixel untouched. For example weight 2 at opacity 128 gives 256/255 = 1, so nothing changes.
// Blended pixels always end opaque.
void RefPlane(Row& d, const Row& s, const Row& w, BYTE byOpacity) {
  for (size_t i = 0; i < w.size(); i++) {
    const unsigned weight = w[i] * unsigned(byOpacity) / 255;
    if (weight <= 1) continue;
    for (int c = 0; c < 3; c++) d[i * 4 + c] = Mix(d[i * 4 + c], s[i * 4 + c], weight);
    d[i * 4 + 3] = 255;
  }
}

// nDestShare is the destination's share out of 256, and the source gets the rest. A destination
// with alpha 0 counts as all zeros, so at share 256 a clear pixel stays 0 while an opaque one
// keeps its bytes.
void RefMix(Row& d, const Row& s, unsigned nDestShare, bool bKeyed) {
  for (size_t i = 0; i < s.size(); i += 4) {
    if (bKeyed && IsKey(&s[i])) continue;
    const bool bClear = d[i + 3] == 0;
    for (int c = 0; c < 4; c++) d[i + c] = Mix(bClear ? 0 : d[i + c], s[i + c], 256 - nDestShare);
  }
}

// Colour bytes add with saturation (200 + 100 gives 255), and alpha is left as it was.
void RefAdd(Row& d, const Row& s) {
  for (size_t i = 0; i < s.size(); i += 4)
    for (int c = 0; c < 3; c++) d[i + c] = BYTE(std::min(255, d[i + c] + s[i + c]));
}

// Lengths 0 to 19 cover the empty row, rows shorter than one block of four, and several blocks
// followed by every remainder from 0 to 3.
const int kLongest = 19;

// Each case seeds from its length and mode, applies the reference to a copy of the destination,
// and compares the whole row.
TEST(PixelRows, OverAndKeyedOverFollowTheSourceAlpha) {
  for (int n = 0; n <= kLongest; n++)
    for (bool bKeyed : {false, true}) {
      SCOPED_TRACE(testing::Message() << "pixels " << n << " keyed " << bKeyed);
      Rows r = MakeRows(n, unsigned(n * 7 + bKeyed));
      Row want = r.dest;
      RefOver(want, r.src, bKeyed);
      if (bKeyed)
        PixelRow_OverKeyed(r.dest.data(), r.src.data(), n, kKr, kKg, kKb);
      else
        PixelRow_Over(r.dest.data(), r.src.data(), n);
      EXPECT_EQ(want, r.dest);
    }
}

// nSeeThrough -1 gives a fully opaque row. Otherwise exactly one pixel, at each position in turn,
// gets alpha 100. Both modes start from the same copied rows.
TEST(PixelRows, OpaqueRowsAndOneSeeThroughPixel) {
  for (int n = 1; n <= kLongest; n++)
    for (int nSeeThrough = -1; nSeeThrough < n; nSeeThrough++) {
      SCOPED_TRACE(testing::Message() << "pixels " << n << " see-through pixel " << nSeeThrough);
      Rows r = MakeRows(n, unsigned(n * 3 + nSeeThrough));
      for (int i = 0; i < n; i++) r.src[i * 4 + 3] = i == nSeeThrough ? 100 : 255;
      for (bool bKeyed : {false, true}) {
        Rows k = r;
        Row want = k.dest;
        RefOver(want, k.src, bKeyed);
        if (bKeyed)
          PixelRow_OverKeyed(k.dest.data(), k.src.data(), n, kKr, kKg, kKb);
        else
          PixelRow_Over(k.dest.data(), k.src.data(), n);
        EXPECT_EQ(want, k.dest) << "keyed " << bKeyed;
      }
    }
}

// The low opacities drive almost every scaled weight down to 0 or 1, which exercises the skip
// rule.
TEST(PixelRows, PlaneWeightsScaleByTheOpacity) {
  for (int n = 0; n <= kLongest; n++)
    for (int nOpacity : {255, 254, 192, 128, 2, 1, 0}) {
      SCOPED_TRACE(testing::Message() << "pixels " << n << " opacity " << nOpacity);
      Rows r = MakeRows(n, unsigned(n * 13 + nOpacity));
      Row want = r.dest;
      RefPlane(want, r.src, r.weights, BYTE(nOpacity));
      PixelRow_Plane(r.dest.data(), r.src.data(), r.weights.data(), n, BYTE(nOpacity));
      EXPECT_EQ(want, r.dest);
    }
}

// Shares 1 and 256 are the ends of the range: at 256 the source contributes nothing, and only
// clear destinations change. The saturating add gets its own rows for each length.
TEST(PixelRows, ConstantMixesAndAdditionsKeepTheirRules) {
  for (int n = 0; n <= kLongest; n++) {
    for (unsigned nShare : {1u, 65u, 128u, 255u, 256u})
      for (bool bKeyed : {false, true}) {
        SCOPED_TRACE(testing::Message() << "pixels " << n << " share " << nShare << " keyed " << bKeyed);
        Rows r = MakeRows(n, unsigned(n * 31) + nShare + bKeyed);
        Row want = r.dest;
        RefMix(want, r.src, nShare, bKeyed);
        PixelRow_Mix(r.dest.data(), r.src.data(), n, nShare, bKeyed, kKr, kKg, kKb);
        EXPECT_EQ(want, r.dest);
      }
    Rows r = MakeRows(n, unsigned(n * 5 + 3));
    Row want = r.dest;
    RefAdd(want, r.src);
    PixelRow_Add(r.dest.data(), r.src.data(), n);
    EXPECT_EQ(want, r.dest) << "add, pixels " << n;
  }
}

// The rows hold one extra pixel past n, and want keeps its original bytes, so any write beyond the
// n pixels shows as a mismatch. The fill expectation builds on the alpha step before it.
TEST(PixelRows, FillsAndAlphaBytesTouchOnlyTheirPixels) {
  for (int n = 0; n <= kLongest; n++) {
    Rows r = MakeRows(n + 1, unsigned(n));
    Row want = r.dest;
    for (int i = 0; i < n; i++) want[i * 4 + 3] = 77;
    PixelRow_SetAlpha(r.dest.data(), n, 77);
    EXPECT_EQ(want, r.dest) << "alpha, pixels " << n;
    for (int i = 0; i < n; i++)
      for (int c = 0; c < 4; c++) want[i * 4 + c] = BYTE(10 + c);
    PixelRow_Fill(r.dest.data(), n, 10, 11, 12, 13);
    EXPECT_EQ(want, r.dest) << "fill, pixels " << n;
  }
}

}  // namespace
