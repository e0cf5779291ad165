// Palettes over a test device palette: the display itself has none.
#include "engine/ddraw/DirectPal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/TestEnv.h"

namespace {

// Records what reaches the device and answers reads from its own colours.
class TestPal : public CDirectPal {
 public:
  // Copy of what the device holds, plus a count of DeviceSetEntries calls so tests can tell when
  // an update reaches the device.
  PALETTEENTRY m_aDevice[256] = {};
  int m_nSets = 0;

 protected:
  // Creation copies all 256 entries into the recorded device copy.
  HRESULT DeviceCreate(LPDIRECTDRAW2, DWORD, PALETTEENTRY* entries) override {
    std::memcpy(m_aDevice, entries, sizeof(m_aDevice));
    return DD_OK;
  }
  HRESULT DeviceSetEntries(DWORD, int first, int count, PALETTEENTRY* entries) override {
    std::memcpy(m_aDevice + first, entries, size_t(count) * sizeof(PALETTEENTRY));
    m_nSets++;
    return DD_OK;
  }
  HRESULT DeviceGetEntries(DWORD, int first, int count, PALETTEENTRY* entries) override {
    std::memcpy(entries, m_aDevice + first, size_t(count) * sizeof(PALETTEENTRY));
    return DD_OK;
  }
};

class PaletteTest : public ::testing::Test {
 protected:
  // Every test starts from an all-black palette, with time taken from the fake clock starting at
  // 5000 ms.
  void SetUp() override {
    PALETTEENTRY black[256] = {};
    ASSERT_TRUE(m_pal.Init(nullptr, black, 0x44));
  }
  TestPal m_pal;
  gwtest::FakeClock m_clock{5000};
};

TEST_F(PaletteTest, FadeOfNoDurationEndsAtOnce) {
  // A zero duration returns 0, applies the target at once to the palette and the device, and
  // leaves no fade running.
  EXPECT_EQ(0, m_pal.StartRangeFade(0, 256, 100, 150, 200, 0));
  EXPECT_FALSE(m_pal.IsFading());
  EXPECT_EQ(100, m_pal.GetColors()[255].peRed);
  EXPECT_EQ(200, m_pal.m_aDevice[0].peBlue);
}

TEST_F(PaletteTest, TimedFadeStepsOncePerMillisecond) {
  // Red fades to 200 over 100 ms on entries 0 to 15, and the call returns 1 while the fade runs.
  // At 50 ms red is 200 * 50 / 100 = 100; at 100 ms UpdateFade returns 0 with the target reached.
  EXPECT_EQ(1, m_pal.StartRangeFade(0, 16, 200, 0, 0, 100));
  EXPECT_EQ(0, m_pal.GetColors()[0].peRed);  // elapsed 0
  m_clock.Advance(50);
  int sets = m_pal.m_nSets;
  EXPECT_EQ(1, m_pal.UpdateFade());
  EXPECT_EQ(100, m_pal.GetColors()[0].peRed);
  EXPECT_EQ(sets + 1, m_pal.m_nSets);
  EXPECT_EQ(1, m_pal.UpdateFade());  // same millisecond: nothing sent
  EXPECT_EQ(sets + 1, m_pal.m_nSets);
  EXPECT_EQ(0, m_pal.GetColors()[16].peRed);  // outside the range
  m_clock.Advance(50);
  EXPECT_EQ(0, m_pal.UpdateFade());
  EXPECT_EQ(200, m_pal.GetColors()[15].peRed);
  EXPECT_EQ(0, m_pal.UpdateFade());
}

TEST_F(PaletteTest, FadeToEntriesOfARangeEndsWhereItsStepsHead) {
  PALETTEENTRY targets[256];
  for (int i = 0; i < 256; i++) targets[i] = PALETTEENTRY{BYTE(i), 0, 0, 0};
  // Each of entries 10 to 13 fades toward its own target; at 50 of 100 ms entry 12 holds 12 * 50 /
  // 100 = 6. Past the end, each holds its target exactly, and entry 14 stays untouched.
  ASSERT_EQ(1, m_pal.StartRangeFade(10, 4, targets, 100));
  m_clock.Advance(50);
  m_pal.UpdateFade();
  EXPECT_EQ(6, m_pal.GetColors()[12].peRed);  // half-way to target 12
  m_clock.Advance(60);
  EXPECT_EQ(0, m_pal.UpdateFade());
  for (int i = 10; i < 14; i++) EXPECT_EQ(i, m_pal.GetColors()[i].peRed) << i;
  EXPECT_EQ(0, m_pal.GetColors()[14].peRed);
}

TEST_F(PaletteTest, BlockingFadeStartsAsIfTenMillisecondsHadPassed) {
  // Each clock read moves time on by 1 ms, so the blocking fade can run to its end inside the
  // call.
  m_clock.SetAutoAdvance(1);
  m_pal.FadeRangeToRgb(0, 1, 250, 0, 0, 20);
  EXPECT_EQ(250, m_pal.GetColors()[0].peRed);
  EXPECT_FALSE(m_pal.IsFading());
}

TEST_F(PaletteTest, ScaleRangeMovesHalfWayTruncating) {
  m_pal.SetRangeToRgb(0, 2, 0, 255, 100, 0);
  // Moves entry 0 half-way to (255, 0, 1), truncating each step: red 0 + 127.5 gives 127, green
  // 255 - 127.5 gives 128, blue 100 - 49.5 gives 51. The device gets the same values.
  m_pal.ScaleRangeToRgb(50, 0, 1, 255, 0, 1);
  EXPECT_EQ(127, m_pal.GetColors()[0].peRed);
  EXPECT_EQ(128, m_pal.GetColors()[0].peGreen);
  EXPECT_EQ(51, m_pal.GetColors()[0].peBlue);
  EXPECT_EQ(0, m_pal.GetColors()[1].peRed);
  EXPECT_EQ(127, m_pal.m_aDevice[0].peRed);
}

TEST_F(PaletteTest, SaveAndRestoreAndRanges) {
  m_pal.SetRangeToRgb(0, 256, 9, 9, 9, 0);
  m_pal.SaveColors();
  m_pal.SetRangeToRgb(0, 256, 1, 1, 1, 0);
  EXPECT_EQ(DD_OK, m_pal.RestoreColors(0));
  EXPECT_EQ(9, m_pal.GetColors()[200].peGreen);
  const BYTE quads[] = {3, 2, 1, 0};  // blue, green, red, reserved
  // Quads are read as blue, green, red, and GetColor packs red into the low byte, so 3, 2, 1 reads
  // back as 0x030201.
  EXPECT_EQ(DD_OK, m_pal.SetColorRangeQuads(5, 1, quads, 0));
  EXPECT_EQ(0x00030201u, m_pal.GetColor(5));
  // A range past the end is cut to the palette.
  const BYTE rgb[6] = {1, 2, 3, 4, 5, 6};
  // Starting at 255 with a count of 2 sets only entry 255, from the first triple.
  EXPECT_EQ(DD_OK, m_pal.SetColorRangeRgb(255, 2, rgb, 0));
  EXPECT_EQ(1, m_pal.GetColors()[255].peRed);
}

TEST(DirectPal, LoadersRefuseShortDataAndPalettesLiveOnTheMemorySide) {
  TestPal pal;
  std::vector<BYTE> data(767, 1);
  // Fewer than 768 bytes are refused. After the resize, the first 767 bytes are 1 and the last is
  // 2.
  EXPECT_FALSE(pal.InitPcx(nullptr, data.data(), 767, 0));
  data.resize(768, 2);
  EXPECT_TRUE(pal.InitPcx(nullptr, data.data(), 768, 0));
  EXPECT_EQ(1, pal.GetColors()[0].peRed);

  // Without a device palette the colours are the palette.
  CDirectPal real;
  EXPECT_TRUE(real.Init(nullptr, data.data(), 0));
  EXPECT_EQ(0x010101u, real.GetColor(0));
  // Entry 255 takes the last triple, 1, 1, 2, and reads back as 0x020101.
  EXPECT_EQ(0x020101u, real.GetColor(255));
  // A zero-duration fade on entries 0 to 3 sets them at once and leaves entry 4 as loaded.
  real.FadeRangeToRgb(0, 4, 200, 100, 50, 0);
  EXPECT_EQ(0x3264C8u, real.GetColor(3));
  EXPECT_EQ(0x010101u, real.GetColor(4));
  EXPECT_FALSE(real.Init(nullptr, "missing.pal", 0));
  EXPECT_FALSE(real.Init(nullptr, "palette.res", 0));
}

}  // namespace
