// Pixel formats and conversions, PCX runs, turning over, blits, fills and
// tiling.
#include <cstdlib>
#include <string>

#include "engine/core/ImageMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "tests/engine/ddraw/DDrawTestEnv.h"

namespace {

using ddtest::Bytes;
// P holds channels as ints so failed comparisons print numbers, and brace lists can mix BYTE
// values.
typedef std::vector<int> P;

class Shifts : public ::testing::Test {
 protected:
  // The shifts and blend tables are static and shared by every later test, so each Shifts test
  // ends by restoring the 32-bit masks.
  void TearDown() override { CDirectSurf::SetShiftsFromMasks(0x0000FF00, 0x00FF0000, 0xFF000000); }
};

TEST_F(Shifts, PackingAndUnpacking16BitPixels) {
  // With 5-6-5 masks, red's field starts at bit 11, and green keeps 6 of its 8 bits, so it drops
  // 2.
  CDirectSurf::SetShiftsFromMasks(0xF800, 0x07E0, 0x001F);
  EXPECT_EQ(11u, CDirectSurf::s_dwRedLeftShift);
  EXPECT_EQ(2u, CDirectSurf::s_dwGreenRightShift);
  EXPECT_EQ(0xFFFF, CDirectSurf::RgbToWord(255, 255, 255));
  EXPECT_EQ(0xF800, CDirectSurf::RgbToWord(255, 0, 0));
  BYTE r, g, b;
  // Unpacking moves each field back up without refilling the low bits: red 31 << 3 = 248, green 63
  // << 2 = 252.
  CDirectSurf::WordToRgb(0xFFFF, &r, &g, &b);
  EXPECT_EQ((P{248, 252, 248}), (P{r, g, b}));
  // Blend table: level 32 is the destination, level 0 the source.
  EXPECT_EQ(WORD(31 << 11), CDirectSurf::s_wAlphaRedLookup[(32 * 32 + 31) * 32 + 0]);
  // At level 0 the entry is the source field, 0 here, so the destination value 31 plays no part.
  EXPECT_EQ(WORD(0), CDirectSurf::s_wAlphaRedLookup[(0 * 32 + 31) * 32 + 0]);

  // With 5-5-5, green keeps 5 bits (right shift 3) and red sits at bit 10, so white packs to
  // 0x7FFF with the top bit clear.
  CDirectSurf::SetShiftsFromMasks(0x7C00, 0x03E0, 0x001F);
  EXPECT_EQ(0x7FFF, CDirectSurf::RgbToWord(255, 255, 255));
  EXPECT_EQ(10u, CDirectSurf::s_dwRedLeftShift);
  EXPECT_EQ(3u, CDirectSurf::s_dwGreenRightShift);
}

TEST(Conversions, NearestColourTiesKeepTheLowerIndex) {
  PALETTEENTRY pal[256];
  for (int i = 0; i < 256; i++) pal[i] = PALETTEENTRY{255, 255, 255, 0};
  pal[3] = {10, 0, 0, 0};
  pal[7] = {30, 0, 0, 0};
  pal[9] = {20, 0, 0, 0};
  EXPECT_EQ(9, CDirectSurf::GetNearestColor(pal, 20, 0, 0));  // exact match
  // Entries 3 and 9 are both 5 away from 15, so the lower index wins the tie.
  EXPECT_EQ(3, CDirectSurf::GetNearestColor(pal, 15, 0, 0));                    // 3 and 9 tie at 5
  // All the filler entries are white, so the first of them, index 0, is the expected match.
  EXPECT_EQ(0, CDirectSurf::GetNearestColor(pal, 255, 255, 255));
}

// Trace: 54 literals fill row 0 columns 0..53, and the run of 63 fills columns 54..63 (10 values)
// and then row 1 columns 0..52. The 11 ones fill columns 53..63, for 128 values in all.
TEST(Conversions, PcxRunsCrossRowEndsAndPadsAreDropped) {
  // 64 wide: 54 literals, then a run of 63 that starts 10 before the end.
  Bytes data;
  for (int i = 0; i < 54; i++) data.push_back(BYTE(i));
  // The top two bits mark a run byte, with the count in the low six bits; the next byte is the
  // value repeated.
  data.push_back(0xC0 | 63);
  data.push_back(200);
  for (int i = 0; i < 11; i++) data.push_back(1);
  Bytes out(64 * 2, 0);
  ASSERT_TRUE(CDirectSurf::UnpackPcxData8(out.data(), data.data(), DWORD(data.size()), 64, 2));
  EXPECT_EQ(53, out[53]);
  EXPECT_EQ(200, out[54]);
  EXPECT_EQ(200, out[63]);
  EXPECT_EQ(200, out[64 + 52]);
  EXPECT_EQ(1, out[64 + 53]);
  // One value short: refused.
  EXPECT_FALSE(CDirectSurf::UnpackPcxData8(out.data(), data.data(), DWORD(data.size() - 1), 64, 2));
  // 5 wide reads lines of 6 and keeps 5.
  Bytes odd = {1, 2, 3, 4, 5, 0x55, 6, 7, 8, 9, 10, 0x55};
  Bytes five(10, 0);
  // With width 5, each line is 6 bytes, and the trailing 0x55 of each line is dropped.
  ASSERT_TRUE(CDirectSurf::UnpackPcxData8(five.data(), odd.data(), DWORD(odd.size()), 5, 2));
  EXPECT_EQ((Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), five);
}

TEST(Conversions, DepthPairsOnMemorySurfaces) {
  // Clears the shared source colour key before any conversion runs.
  CImageMgr::s_dwSrcColorKey = 0;
  CDirectSurf::SetShiftsFromMasks(0x7C00, 0x03E0, 0x001F);
  const Bytes bgrBottomUp = {0, 0, 255, 255, 255, 255};  // 1 x 2: bottom red, top white
  CDirectSurf s16;
  ASSERT_TRUE(s16.InitMemory(1, 2, 16));
  // The first source row is the bottom one, so w[0] (top) is white and w[1] (bottom) is red.
  ASSERT_TRUE(s16.ConvertCopyPixels(bgrBottomUp.data(), 24, nullptr, DSURF_BOTTOMUP));
  WORD* w = s16.LockBytes16();
  EXPECT_EQ(0x7FFF, w[0]);
  EXPECT_EQ(0x7C00, w[1]);

  PALETTEENTRY pal[256] = {};
  pal[1] = {1, 2, 3, 0};
  CDirectSurf s32;
  ASSERT_TRUE(s32.InitMemory(1, 2, 32));
  const Bytes idx = {1, 0};
  // An 8-bit source can't be expanded without a palette, so the call is refused.
  EXPECT_FALSE(s32.ConvertCopyPixels(idx.data(), 8, nullptr, DSURF_TOPDOWN));
  ASSERT_TRUE(s32.ConvertCopyPixels(idx.data(), 8, pal, DSURF_TOPDOWN));
  BYTE* p = s32.LockBytes();
  // Palette index 1 expands to its red, green and blue with an opaque alpha byte.
  EXPECT_EQ((P{1, 2, 3, 255}), (P{p[0], p[1], p[2], p[3]}));

  CDirectSurf s8;
  ASSERT_TRUE(s8.InitMemory(1, 2, 8));
  // 32-bit to 8-bit is not a supported pair.
  EXPECT_FALSE(s8.ConvertCopyPixels(bgrBottomUp.data(), 32, pal, DSURF_TOPDOWN));  // no such pair
  pal[5] = {255, 0, 0, 0};
  ASSERT_TRUE(s8.ConvertCopyPixels(bgrBottomUp.data(), 24, pal, DSURF_BOTTOMUP));
  // The bottom row is red, and pal[5] is the only exact red, so it is chosen over the white
  // fillers.
  EXPECT_EQ(5, s8.GetPixel(0, 1));

  CDirectSurf s24;
  ASSERT_TRUE(s24.InitMemory(1, 1, 24));
  ASSERT_TRUE(s24.ConvertCopyPixels(idx.data(), 8, pal, DSURF_TOPDOWN));
  p = s24.LockBytes();
  // 24-bit pixels store blue first.
  EXPECT_EQ((P{3, 2, 1}), (P{p[0], p[1], p[2]}));  // blue, green, red
  // This test has no fixture, so it restores the masks itself.
  CDirectSurf::SetShiftsFromMasks(0x0000FF00, 0x00FF0000, 0xFF000000);
}

TEST(Conversions, InvertTurnsRowsOver) {
  CDirectSurf one;
  ASSERT_TRUE(one.InitMemory(2, 1, 8));
  one.SetPixel(0, 0, 4);
  one.Invert();
  // A single row turns over onto itself, so nothing moves.
  EXPECT_EQ(4, one.GetPixel(0, 0));
  CDirectSurf three;
  ASSERT_TRUE(three.InitMemory(1, 3, 16));
  for (int y = 0; y < 3; y++) three.SetPixel(0, y, BYTE(y + 1));
  three.Invert();
  // The middle row stays put while the outer two swap.
  EXPECT_EQ((P{3, 2, 1}), (P{three.GetPixel(0, 0), three.GetPixel(0, 1), three.GetPixel(0, 2)}));
}

using ddtest::DDrawTest;

// The device's memory blits blend even opaque pixels, (d + 255 s) >> 8, so a
// copied 255 arrives as 254: compare within one step.
::testing::AssertionResult Near(const P& want, const P& got) {
  // Sizes must match, and each channel may differ by at most one.
  bool ok = want.size() == got.size();
  for (size_t i = 0; ok && i < want.size(); i++) ok = std::abs(want[i] - got[i]) <= 1;
  if (ok) return ::testing::AssertionSuccess();
  std::string text;
  for (int v : got) text += std::to_string(v) + " ";
  return ::testing::AssertionFailure() << "got " << text;
}

TEST_F(DDrawTest, FillsBlitsAndKeys) {
  CDirectSurf* dest = m_mgr.AddOffscreenSurface(4, 4, 0, 0, DDMGR_NO_KEY);
  CDirectSurf* src = m_mgr.AddOffscreenSurface(2, 2, 0, 0, DDMGR_NO_KEY);
  ASSERT_TRUE(dest && src);
  // FillRect refuses a null rectangle; Fill is used for the whole surface.
  EXPECT_FALSE(dest->FillRect(nullptr, 0xFF0000FFu));
  ASSERT_TRUE(dest->Fill(0xFF000000u));  // opaque black
  RECT r = {0, 0, 1, 1};
  ASSERT_TRUE(src->Fill(0xFF00FF00u));  // opaque green
  ASSERT_TRUE(src->FillRect(&r, 0xFFFF00FFu));  // opaque magenta at (0, 0)
  // The 2 x 2 source at (1, 1) covers (1, 1) to (2, 2), so (3, 3) keeps the exact black.
  EXPECT_EQ(DD_OK, dest->BltFast(1, 1, src, nullptr, DDBLTFAST_WAIT));
  EXPECT_TRUE(Near(P{255, 0, 255, 255}, Px(dest, 1, 1)));
  EXPECT_TRUE(Near(P{0, 255, 0, 255}, Px(dest, 2, 2)));
  EXPECT_EQ((P{0, 0, 0, 255}), Px(dest, 3, 3));

  // Keyed: magenta stays behind.
  ASSERT_TRUE(dest->Fill(0xFF000000u));
  src->SetSrcColorKey(0xFF00FF00u);
  EXPECT_EQ(DD_OK, dest->BltFast(0, 0, src, nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY));
  EXPECT_EQ((P{0, 0, 0, 255}), Px(dest, 0, 0));
  EXPECT_TRUE(Near(P{0, 255, 0, 255}, Px(dest, 1, 1)));

  // Clear(1) leaves opaque white everywhere, checked at a far corner.
  dest->Clear(1);
  EXPECT_EQ((P{255, 255, 255, 255}), Px(dest, 3, 0));
  // A memory surface has no device surface to blit to.
  CDirectSurf mem;
  ASSERT_TRUE(mem.InitMemory(2, 2, 32));
  // BltFast on a memory surface reports failure.
  EXPECT_NE(DD_OK, mem.BltFast(0, 0, src, nullptr, DDBLTFAST_WAIT));
}

TEST_F(DDrawTest, TilingCoversTheSurfaceAndClipsTheLastTiles) {
  CDirectSurf* dest = m_mgr.AddOffscreenSurface(5, 4, 0, 0, DDMGR_NO_KEY);
  CDirectSurf* tile = m_mgr.AddOffscreenSurface(2, 2, 0, 0, DDMGR_NO_KEY);
  ASSERT_TRUE(dest && tile);
  ASSERT_TRUE(tile->Fill(0xFF0000FFu));
  RECT r = {0, 0, 1, 1};
  ASSERT_TRUE(tile->FillRect(&r, 0xFFFFFFFFu));
  // Copies land at x = 0, 2, 4 and y = 0, 2; the copies at x = 4 are clipped to one column, so
  // only even x and y get the white corner.
  dest->TileSurface(tile, 0);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 5; x++)
      EXPECT_NEAR(x % 2 == 0 && y % 2 == 0 ? 255 : 0, Px(dest, x, y)[1], 1) << x << "," << y;
  // (4, 3) takes tile pixel (0, 1), which kept the blue fill.
  EXPECT_NEAR(255, Px(dest, 4, 3)[0], 1);

  // A tile bigger than the surface: one clipped copy.
  CDirectSurf* big = m_mgr.AddOffscreenSurface(8, 8, 0, 0, DDMGR_NO_KEY);
  ASSERT_TRUE(big->Fill(0xFF00FF00u));
  // A single copy of the 8 x 8 tile, clipped, covers the whole 5 x 4 surface.
  dest->TileSurface(big, 0);
  EXPECT_TRUE(Near(P{0, 255, 0, 255}, Px(dest, 4, 3)));
}

}  // namespace

namespace {

TEST(RasteriserWrappers, ScaleAndLinesReachThe16BitRasteriser) {
  CDirectSurf texture, dest;
  ASSERT_TRUE(texture.InitMemory(4, 4, 16));
  ASSERT_TRUE(dest.InitMemory(16, 16, 16));
  WORD* t = texture.LockBytes16();
  for (int i = 0; i < 16; i++) t[i] = 0x1234;
  RECT to = {2, 2, 10, 10};
  // The target rectangle 2..10 includes (5, 5); (12, 12) lies outside it and keeps the zeroed
  // memory.
  EXPECT_EQ(1, dest.Scale(&texture, nullptr, &to, 0, 0));
  EXPECT_EQ(0x1234, dest.LockBytes16()[5 * 16 + 5]);
  EXPECT_EQ(0, dest.LockBytes16()[12 * 16 + 12]);
  // A thickness of 4 around row 13 reaches row 14, checked at x = 8.
  EXPECT_EQ(1, dest.DrawLine(0, 13, 15, 13, 4, 0x0F0F, nullptr));
  EXPECT_EQ(0x0F0F, dest.LockBytes16()[14 * 16 + 8]);
}

}  // namespace
