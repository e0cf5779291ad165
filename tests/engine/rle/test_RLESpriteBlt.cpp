// Run-length sprites: placement, clipping, mirroring and flipping of the
// blits, the effect types on 8- and 16-bit targets, and the low-quality
// mode.
#include <gtest/gtest.h>

#include "tests/engine/rle/RleTestUtil.h"

using namespace rletest;

namespace {

const int kW = 10, kH = 6;

// A 10 x 6 sprite with key 0: every pixel its own index (1 + x + 10 y),
// transparent where x + y is a multiple of 4, so runs of several lengths.
Bytes SpritePixels() {
  Bytes pixels(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) pixels[y * kW + x] = BYTE((x + y) % 4 == 0 ? 0 : 1 + x + 10 * y);
  return pixels;
}

void MakeSprite(CRLESprite& sprite) {
  const Bytes pixels = SpritePixels();
  ASSERT_EQ(1, sprite.Create(pixels.data(), kW, kH, -1, 0, nullptr));
}

// What a plain blit must leave: source row r, drawn column j goes to
// (left + j - L, top + r - T), or (.., bottom - (r - T)) when flipped,
// showing sprite column j or width - 1 - j; cut to the target.
void Reference(Target8& t, int left, int top, int bottom, RECT src, bool mirror, bool flip) {
  const Bytes pixels = SpritePixels();
  for (int r = src.top; r <= src.bottom; ++r)
    for (int j = src.left; j <= src.right; ++j) {
      const BYTE p = pixels[r * kW + (mirror ? kW - 1 - j : j)];
      const int x = left + j - src.left;
      const int y = flip ? bottom - (r - src.top) : top + (r - src.top);
      if (p != 0 && x >= 0 && x < t.width && y >= 0 && y < t.height) t.At(x, y) = p;
    }
}

}  // namespace

TEST(RLESpriteBlt, PlainBlitsMatchTheReferenceIncludingTargetEdges) {
  struct Case {
    const char* name;
    int left, top;
    RECT src;
    bool mirror, flip;
  };
  const RECT all = {0, 0, kW - 1, kH - 1};
  const Case cases[] = {
      {"whole sprite", 2, 3, all, false, false},
      {"3 left and 2 right columns cut", 1, 1, {3, 0, kW - 3, kH - 1}, false, false},
      {"rows 2 to 5", 0, 0, {0, 2, kW - 1, 5}, false, false},
      {"mirrored", 0, 0, all, true, false},
      {"mirrored and cut", 4, 2, {2, 1, 6, 4}, true, false},
      {"flipped rows 2 to 5", 3, 1, {0, 2, kW - 1, 5}, false, true},
      {"mirrored and flipped", 5, 5, all, true, true},
      {"off the left edge", -4, 2, all, false, false},
      {"off the left edge mirrored", -7, 2, all, true, false},
      {"off the right edge", 11, 2, all, false, false},
      {"off the top", 3, -3, all, false, false},
      {"off the top flipped", 3, -3, all, false, true},
      {"off the bottom flipped", 3, 9, all, true, true},
      {"off every edge", -2, -2, all, false, false},
      {"wholly outside", 40, 40, all, false, false},
  };
  for (const Case& c : cases) {
    CRLESprite sprite;
    MakeSprite(sprite);
    Target8 got(16, 12), want(16, 12);
    const int h = c.src.bottom - c.src.top;
    const RECT dst = {c.left, c.top, c.left + c.src.right - c.src.left, c.top + h};
    EXPECT_EQ(1, sprite.Blt(&dst, got.Bits(), &c.src, c.mirror, c.flip)) << c.name;
    Reference(want, c.left, c.top, c.top + h, c.src, c.mirror, c.flip);
    EXPECT_EQ(want.pixels, got.pixels) << c.name;
  }
}

TEST(RLESpriteBlt, MirrorAndFlipPlacement) {
  const Bytes pixels = SpritePixels();
  CRLESprite sprite;
  MakeSprite(sprite);
  Target8 t(16, 12);
  ASSERT_EQ(1, sprite.BltFast(t.Bits(), 0, 0, TRUE, FALSE));
  // Row 1: sprite column 0 (index 11) lands at column 9, column 9 (20) at 0.
  EXPECT_EQ(pixels[1 * kW + 0], t.At(9, 1));
  EXPECT_EQ(pixels[1 * kW + 9], t.At(0, 1));

  Target8 f(16, 12);
  const RECT src = {0, 2, kW - 1, 5};
  const RECT dst = {0, 0, kW - 1, 3};
  ASSERT_EQ(1, sprite.Blt(&dst, f.Bits(), &src, FALSE, TRUE));
  EXPECT_EQ(pixels[2 * kW + 1], f.At(1, 3));  // row 2 at the bottom
  EXPECT_EQ(pixels[5 * kW + 1], f.At(1, 0));  // row 5 at the top
}

TEST(RLESpriteBlt, LiteralRunCrossingTheLeftClipDrawsItsTail) {
  // One row: skip 2, then a run of 6 pixels 1..6.
  const Bytes row = {0, 0, 1, 2, 3, 4, 5, 6};
  CRLESprite sprite;
  ASSERT_EQ(1, sprite.Create(row.data(), 8, 1, -1, 0, nullptr));
  Target8 t(8, 1);
  const RECT src = {4, 0, 7, 0};
  const RECT dst = {0, 0, 3, 0};
  ASSERT_EQ(1, sprite.Blt(&dst, t.Bits(), &src, FALSE, FALSE));
  EXPECT_EQ((Bytes{3, 4, 5, 6, 0xEE, 0xEE, 0xEE, 0xEE}), t.pixels);
}

TEST(RLESpriteBlt, RefusesRectanglesOutsideTheSpriteAndUnservedTargets) {
  CRLESprite sprite;
  MakeSprite(sprite);
  const RECT dst = {0, 0, kW, kH - 1};
  const RECT bad[] = {{0, 0, kW, kH - 1}, {-1, 0, kW - 1, kH - 1}, {0, -1, kW - 1, kH - 1}, {0, 0, kW - 1, kH}};
  for (const RECT& src : bad) {
    Target8 t(16, 12);
    EXPECT_EQ(0, sprite.Blt(&dst, t.Bits(), &src, FALSE, FALSE));
    EXPECT_EQ(Bytes(16 * 12, 0xEE), t.pixels);
  }
  EXPECT_EQ(0, sprite.Blt(nullptr, Target8(4, 4).Bits(), &bad[0], FALSE, FALSE));

  // 8-bit runs onto 16 or 32 bits with the plain type.
  Target16 wide(16, 12);
  EXPECT_EQ(0, sprite.BltFast(wide.Bits(), 0, 0, FALSE, FALSE));
  std::vector<DWORD> deep(16 * 12, 7);
  EXPECT_EQ(0, sprite.BltFast(CSurfaceBits(reinterpret_cast<BYTE*>(deep.data()), 64, 16, 12, 4), 0, 0, 0, 0));
  EXPECT_EQ(std::vector<DWORD>(16 * 12, 7), deep);
}

TEST(RLESpriteEffects, EightBitTypesWithTheirEdgeValues) {
  // One row: transparent, then indices 1, 2, 3.
  const Bytes row = {0, 1, 2, 3};
  CColorLookup square(256 * 256);  // T[a * 256 + b] = a + b (mod 256)
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) square.GetData()[a * 256 + b] = BYTE(a + b);
  CColorLookup transporter(512);  // position of i is i; index at p is 255 - p
  for (int i = 0; i < 256; ++i) {
    transporter.GetData()[256 + i] = BYTE(i);
    transporter.GetData()[i] = BYTE(255 - i);
  }
  const BYTE d = 0x10;
  struct Case {
    const char* name;
    DWORD type;
    CColorLookup* lookup;
    int value;
    Bytes want;  // the three opaque pixels
  };
  const Case cases[] = {
      {"fill with 300 writes its low byte", RLEBLT_FILL, nullptr, 300, {44, 44, 44}},
      {"composite", RLEBLT_COMPOSITE, &square, 0, {d + 1, d + 2, d + 3}},
      {"destination", RLEBLT_DEST, &square, 5, {d + 5, d + 5, d + 5}},
      {"destination value held to 255", RLEBLT_DEST, &square, 9999, {BYTE(d + 255), BYTE(d + 255), BYTE(d + 255)}},
      {"source value held to 0", RLEBLT_SOURCE, &square, -40, {1, 2, 3}},
      {"transporter at 0 keeps the destination", RLEBLT_TRANSPORTER, &transporter, 0, {255 - d, 255 - d, 255 - d}},
      {"transporter at 255 gives the source", RLEBLT_TRANSPORTER, &transporter, 255, {254, 253, 252}},
      {"transporter value held to 255", RLEBLT_TRANSPORTER, &transporter, 600, {254, 253, 252}},
      {"down-sample type draws nothing", RLEBLT_DOWNSAMPLE, &square, 0, {d, d, d}},
      {"unknown type draws nothing", 12, &square, 0, {d, d, d}},
      {"composite without a table", RLEBLT_COMPOSITE, nullptr, 0, {d, d, d}},
      {"destination with a short table", RLEBLT_DEST, &transporter, 0, {d, d, d}},
  };
  for (const Case& c : cases) {
    CRLESprite sprite;
    ASSERT_EQ(1, sprite.Create(row.data(), 4, 1, -1, 0, nullptr));
    sprite.SetBlitType(c.type, c.lookup);
    sprite.SetSFXValue(c.value);
    Target8 t(4, 1, d);
    EXPECT_EQ(1, sprite.BltFast(t.Bits(), 0, 0, FALSE, FALSE)) << c.name;
    EXPECT_EQ(Bytes({d, c.want[0], c.want[1], c.want[2]}), t.pixels) << c.name;

    // Mirrored: the same results, right to left.
    Target8 m(4, 1, d);
    EXPECT_EQ(1, sprite.BltFast(m.Bits(), 0, 0, TRUE, FALSE)) << c.name;
    EXPECT_EQ(Bytes({c.want[2], c.want[1], c.want[0], d}), m.pixels) << c.name;
  }
}

TEST(RLESpriteEffects, TypesRefuseRunsAndTargetsTheyDoNotServe) {
  Use565();
  const Bytes row = {1, 2};
  CRLESprite eight;
  ASSERT_EQ(1, eight.Create(row.data(), 2, 1, -1, 0, nullptr));
  const Bytes item = MakeItem(RLEHDR_PALETTE, 2, 1, {0x02, 1, 2});
  CRLESprite sixteen;
  ASSERT_EQ(1, sixteen.Load(item.data(), DWORD(item.size()), 16));

  struct Case {
    CRLESprite* sprite;
    DWORD type;
    int targetBytes;
  };
  const Case cases[] = {
      {&eight, RLEBLT_FILL, 2},    {&eight, RLEBLT_COMPOSITE, 2}, {&eight, RLEBLT_BLEND16, 2},
      {&eight, RLEBLT_LIGHT16, 1}, {&eight, RLEBLT_PROMOTE, 1},   {&sixteen, RLEBLT_PROMOTEBLEND, 2},
      {&sixteen, RLEBLT_FILL, 1},  {&sixteen, RLEBLT_NORMAL, 1},
  };
  for (const Case& c : cases) {
    c.sprite->SetBlitType(c.type, nullptr);
    Target8 t8(2, 1);
    Target16 t16(2, 1);
    EXPECT_EQ(0, c.sprite->BltFast(c.targetBytes == 1 ? t8.Bits() : t16.Bits(), 0, 0, FALSE, FALSE))
        << "type " << c.type;
  }
}

class RLESprite16 : public ::testing::Test {
 protected:
  void SetUp() override { Use565(); }
  void TearDown() override { CRLESprite::SetStaticLookup(nullptr, RLEBLT_DOWNSAMPLE); }

  // A sprite of 16-bit runs: one row, transparent then indices 4, 5, 6
  // (palette entry i is (i, 255 - i, i / 2); their green fields are even,
  // so a blend, which works on five bits a channel, keeps them whole).
  void Load16(CRLESprite& sprite) {
    const Bytes item = MakeItem(RLEHDR_PALETTE, 4, 1, {0x81, 0x03, 4, 5, 6});
    ASSERT_EQ(1, sprite.Load(item.data(), DWORD(item.size()), 16));
  }
  // Indices 1, 2 and 0x35 kept at 8 bits.
  void Load8(CRLESprite& sprite) {
    const Bytes item = MakeItem(RLEHDR_KEEP8BIT, 4, 1, {0x81, 0x03, 1, 2, 0x35});
    ASSERT_EQ(1, sprite.Load(item.data(), DWORD(item.size()), 16));
  }
  static WORD Entry(int i) { return CDirectSurf::RgbToWord(BYTE(i), BYTE(255 - i), BYTE(i / 2)); }
};

TEST_F(RLESprite16, PlainCopyOfSixteenBitRuns) {
  CRLESprite sprite;
  Load16(sprite);
  Target16 t(4, 1);
  ASSERT_EQ(1, sprite.BltFast(t.Bits(), 0, 0, FALSE, FALSE));
  EXPECT_EQ((std::vector<WORD>{0x1234, Entry(4), Entry(5), Entry(6)}), t.pixels);
  Target16 m(4, 1);
  ASSERT_EQ(1, sprite.BltFast(m.Bits(), 0, 0, TRUE, FALSE));
  EXPECT_EQ((std::vector<WORD>{Entry(6), Entry(5), Entry(4), 0x1234}), m.pixels);
}

TEST_F(RLESprite16, BlendKeepsItsLevelsInsideTheTables) {
  CRLESprite sprite;
  Load16(sprite);
  sprite.SetBlitType(RLEBLT_BLEND16, nullptr);
  const WORD d = 0x1214;  // an even green field, which the blend keeps whole
  const std::vector<WORD> source = {d, Entry(4), Entry(5), Entry(6)};
  const std::vector<WORD> unchanged(4, d);
  struct Case {
    int value;
    const std::vector<WORD>& want;
  };
  for (const Case& c : {Case{0, source}, Case{-50, source}, Case{256, unchanged}, Case{4000, unchanged}}) {
    sprite.SetSFXValue(c.value);
    Target16 t(4, 1, d);
    EXPECT_EQ(1, sprite.BltFast(t.Bits(), 0, 0, FALSE, FALSE)) << c.value;
    EXPECT_EQ(c.want, t.pixels) << c.value;
  }

  // Half way in 5-5-5 over a white destination whose top bit is set: each
  // field averages (31 + 0) / 2 = 15.
  Use555();
  const Bytes item = MakeItem(RLEHDR_PALETTE, 1, 1, {0x01, 0});  // entry 0: (0, 255, 0)
  CRLESprite green;
  ASSERT_EQ(1, green.Load(item.data(), DWORD(item.size()), 16));
  green.SetBlitType(RLEBLT_BLEND16, nullptr);
  green.SetSFXValue(128);
  Target16 t(1, 1, 0xFFFF);
  ASSERT_EQ(1, green.BltFast(t.Bits(), 0, 0, FALSE, FALSE));
  EXPECT_EQ(WORD((15 << 10) | (31 << 5) | 15), t.pixels[0]);
}

TEST_F(RLESprite16, PromotionLightAndTheirTables) {
  CColorLookup promote(512);
  for (int i = 0; i < 256; ++i) promote.GetData16()[i] = WORD(0x8000 | (i & 0x1F));
  CColorLookup light(16 * 4096 * 2);
  for (int i = 0; i < 16 * 4096; ++i) light.GetData16()[i] = WORD(i);
  CColorLookup down(65536 * 2);
  for (int i = 0; i < 65536; ++i) down.GetData16()[i] = 5000;  // past the table: held to 4095

  CRLESprite sprite;
  Load8(sprite);
  const WORD d = 0x1234;

  sprite.SetBlitType(RLEBLT_PROMOTE, &promote);
  Target16 t(4, 1, d);
  ASSERT_EQ(1, sprite.BltFast(t.Bits(), 0, 0, FALSE, FALSE));
  EXPECT_EQ((std::vector<WORD>{d, 0x8001, 0x8002, 0x8015}), t.pixels);

  // Promotion and blend at level 0 shows the promoted source.
  sprite.SetBlitType(RLEBLT_PROMOTEBLEND, &promote);
  sprite.SetSFXValue(0);
  Target16 pb(4, 1, d);
  ASSERT_EQ(1, sprite.BltFast(pb.Bits(), 0, 0, TRUE, FALSE));
  EXPECT_EQ((std::vector<WORD>{0x8015, 0x8002, 0x8001, d}), pb.pixels);

  // Light needs the class down-sample table as well.
  sprite.SetBlitType(RLEBLT_LIGHT16, &light);
  Target16 none(4, 1, d);
  ASSERT_EQ(1, sprite.BltFast(none.Bits(), 0, 0, FALSE, FALSE));
  EXPECT_EQ(std::vector<WORD>(4, d), none.pixels);
  CRLESprite::SetStaticLookup(&down, RLEBLT_DOWNSAMPLE);
  Target16 lit(4, 1, d);
  ASSERT_EQ(1, sprite.BltFast(lit.Bits(), 0, 0, FALSE, FALSE));
  EXPECT_EQ((std::vector<WORD>{d, 4095, 4095, 3 * 4096 + 4095}), lit.pixels);
}

TEST(RLESpriteLowQuality, EffectsOnOddRowsWrittenTwiceAndOthersSkipped) {
  // 2 x 3 sprite, all opaque, index 1 + x + 2 y.
  const Bytes pixels = {1, 2, 3, 4, 5, 6};
  CColorLookup square(256 * 256);
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) square.GetData()[a * 256 + b] = BYTE(a + b);
  CRLESprite sprite;
  ASSERT_EQ(1, sprite.Create(pixels.data(), 2, 3, -1, 0, nullptr));
  sprite.SetLowQuality(TRUE);
  sprite.SetBlitType(RLEBLT_COMPOSITE, &square);

  // Placed at row 1 of a 4-row target: rows 1 and 3 are odd; row 3 is the
  // last, so its copy would fall outside and is not written.
  Target8 t(2, 4, 0x10);
  ASSERT_EQ(1, sprite.BltFast(t.Bits(), 0, 1, FALSE, FALSE));
  EXPECT_EQ((Bytes{0x10, 0x10, 0x11, 0x12, 0x11, 0x12, 0x15, 0x16}), t.pixels);

  // Flipped, the rows drawn are still those whose distance from the
  // rectangle's top is odd: with four source rows at rows 0..3, source
  // rows 1 and 3 land on rows 2 and 0 and are repeated below them.
  const Bytes tall = {1, 2, 3, 4, 5, 6, 7, 8};
  CRLESprite flipped;
  ASSERT_EQ(1, flipped.Create(tall.data(), 2, 4, -1, 0, nullptr));
  flipped.SetLowQuality(TRUE);
  flipped.SetBlitType(RLEBLT_COMPOSITE, &square);
  Target8 ft(2, 5, 0x10);
  ASSERT_EQ(1, flipped.BltFast(ft.Bits(), 0, 0, FALSE, TRUE));
  EXPECT_EQ((Bytes{0x17, 0x18, 0x17, 0x18, 0x13, 0x14, 0x13, 0x14, 0x10, 0x10}), ft.pixels);

  // Types other than 2, 3, 7 and 8 draw nothing in this mode.
  sprite.SetBlitType(RLEBLT_FILL, nullptr);
  Target8 f(2, 4, 0x10);
  ASSERT_EQ(1, sprite.BltFast(f.Bits(), 0, 1, FALSE, FALSE));
  EXPECT_EQ(Bytes(8, 0x10), f.pixels);
  // The plain type ignores the mode.
  sprite.SetBlitType(RLEBLT_NORMAL, nullptr);
  Target8 p(2, 3, 0x10);
  ASSERT_EQ(1, sprite.BltFast(p.Bits(), 0, 0, FALSE, FALSE));
  EXPECT_EQ(pixels, p.pixels);
}

TEST(RLESpriteSurface, BlitsAndCreatesOnMemorySurfaces) {
  CDirectSurf surface;
  ASSERT_EQ(1, surface.InitMemory(12, 8, 8));
  CRLESprite sprite;
  MakeSprite(sprite);
  ASSERT_EQ(1, sprite.BltFast(&surface, 1, 1, FALSE, FALSE));

  // Back into a sprite from the surface: the same picture, offset by one.
  CRLESprite copy;
  ASSERT_EQ(1, copy.Create(&surface, 0, nullptr));
  EXPECT_EQ(12, copy.GetWidth());
  Bytes image(12 * 8);
  ASSERT_EQ(1, copy.Decode(image.data()));
  const Bytes pixels = SpritePixels();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(pixels[y * kW + x], image[(y + 1) * 12 + x + 1]);

  const RECT src = {0, 0, kW - 1, kH - 1};
  EXPECT_EQ(0, sprite.Blt(&src, static_cast<CDirectSurf*>(nullptr), &src, FALSE, FALSE));
  CDirectSurf deep;
  ASSERT_EQ(1, deep.InitMemory(12, 8, 32));
  EXPECT_EQ(0, sprite.BltFast(&deep, 0, 0, FALSE, FALSE));
  EXPECT_EQ(0, copy.Create(&deep, 0, nullptr));
  EXPECT_EQ(0, copy.Create(static_cast<CDirectSurf*>(nullptr), 0, nullptr));
}
