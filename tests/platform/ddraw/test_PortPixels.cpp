// Single pixels of drawing ports: 32-bit ports handed out by a surface, and
// 16-bit ports over pixel words made here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ddraw/DDraw.h"
#include "platform/ddraw/PortPixels.h"

namespace {

// Each component's top five bits survive the round trip.
void ExpectWithinFiveBits(COLORREF want, COLORREF got) {
  // A 16-bit port keeps five bits per component, so only the top five bits are expected to match.
  EXPECT_EQ(GetRValue(want) >> 3, GetRValue(got) >> 3) << std::hex << want << " " << got;
  EXPECT_EQ(GetGValue(want) >> 3, GetGValue(got) >> 3) << std::hex << want << " " << got;
  EXPECT_EQ(GetBValue(want) >> 3, GetBValue(got) >> 3) << std::hex << want << " " << got;
}

TEST(PortPixels, ThirtyTwoBitPortSwapsRedAndBlueAndShowsOnTheSurface) {
  DIRECTDRAW2 dd;
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = 4;
  desc.dwHeight = 3;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  DIRECTDRAWSURFACE3* s = nullptr;
  ASSERT_EQ(DD_OK, dd.CreateSurface(&desc, &s, nullptr));
  // The 4 by 3 surface is cleared so that untouched pixels read back as black.
  std::memset(s->GetPixels(), 0, 4 * 3 * 4);

  DDPORT* port = nullptr;
  // The port is released before the raw bytes are read, so the check sees what the port left on
  // the surface.
  ASSERT_EQ(DD_OK, s->GetDC(&port));
  EXPECT_EQ(32, port->nBitsPerPixel);
  EXPECT_TRUE(SetPixelV(port, 3, 2, RGB(0x12, 0x34, 0x56)));
  EXPECT_EQ(RGB(0x12, 0x34, 0x56), GetPixel(port, 3, 2));
  EXPECT_EQ(RGB(0, 0, 0), GetPixel(port, 2, 2));
  ASSERT_EQ(DD_OK, s->ReleaseDC(port));

  // The surface holds red, green, blue, opaque alpha at column 3 of row 2.
  const BYTE* p = s->GetPixels() + (2 * 4 + 3) * 4;
  // (row 2 × width 4 + column 3) × 4 bytes puts this pixel at byte 44.
  EXPECT_EQ(0x12, p[0]);
  EXPECT_EQ(0x34, p[1]);
  EXPECT_EQ(0x56, p[2]);
  // Alpha reads 0xFF even though the surface was zeroed and the colour carried none.
  EXPECT_EQ(0xFF, p[3]);
  s->Release();
}

TEST(PortPixels, SixteenBitPortIsX555AndReadsBackWithinFiveBits) {
  std::vector<uint16_t> words(3 * 2, 0);
  // Fields in order are pixels, width, height, row pitch in bytes (3 pixels × 2 bytes = 6), and
  // bits per pixel.
  DDPORT port = {reinterpret_cast<BYTE*>(words.data()), 3, 2, 3 * 2, 16};
  const struct {
    COLORREF colour;
    uint16_t word;
  } cases[] = {
      {RGB(255, 0, 0), 0x7C00}, {RGB(0, 255, 0), 0x03E0}, {RGB(0, 0, 255), 0x001F},
      {RGB(255, 255, 255), 0x7FFF}, {RGB(0, 0, 0), 0x0000}, {RGB(0x87, 0x43, 0x0F), 0x4101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    ASSERT_TRUE(SetPixelV(&port, 1, 1, c.colour));
    // Pixel (1, 1) is word 1 × 3 + 1 = 4.
    EXPECT_EQ(c.word, words[1 * 3 + 1]);
    ExpectWithinFiveBits(c.colour, GetPixel(&port, 1, 1));
  }
  // Full and empty components stay full and empty.
  SetPixelV(&port, 0, 0, RGB(255, 0, 255));
  // An exact match here means a full five-bit component reads back as 255, not 248.
  EXPECT_EQ(RGB(255, 0, 255), GetPixel(&port, 0, 0));
}

TEST(PortPixels, NothingIsWrittenOutsideThePortOrAtOtherDepths) {
  std::vector<BYTE> bytes(64, 0xAA);
  const std::vector<BYTE> untouched = bytes;
  // Only the first 16 of the 64 bytes lie inside this 2 by 2 port. The rest are 0xAA guards that
  // must survive.
  DDPORT port32 = {bytes.data(), 2, 2, 8, 32};
  // 0x7FFFFFFF is the largest int, and four times it does not fit in an int.
  const int outside[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {0x7FFFFFFF, 0}};
  for (const auto& pt : outside) {
    EXPECT_FALSE(SetPixelV(&port32, pt[0], pt[1], RGB(1, 2, 3)));
    EXPECT_EQ(CLR_INVALID, GetPixel(&port32, pt[0], pt[1]));
  }
  const DDPORT refused[] = {
      {bytes.data(), 2, 2, 8, 8},    // 8 bits
      {bytes.data(), 2, 2, 8, 24},   // 24 bits
      {bytes.data(), 2, 2, 4, 32},   // rows shorter than the width
      {bytes.data(), 2, 2, -8, 32},  // negative pitch
      {nullptr, 2, 2, 8, 32},        // no pixels
  };
  for (DDPORT port : refused) {
    EXPECT_FALSE(SetPixelV(&port, 1, 1, RGB(1, 2, 3)));
    EXPECT_EQ(CLR_INVALID, GetPixel(&port, 1, 1));
  }
  EXPECT_FALSE(SetPixelV(nullptr, 0, 0, 0));
  EXPECT_EQ(CLR_INVALID, GetPixel(nullptr, 0, 0));
  // A single comparison after every refused call proves that no byte changed.
  EXPECT_EQ(untouched, bytes);
}

}  // namespace
