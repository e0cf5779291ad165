// Pixel memory: buffers of one region never overlap, a cleared buffer is
// clear even when it reuses a dirty one, a surface made without the clear
// is not cleared, and emptied regions go back to the system.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/ddraw/DDraw.h"
#include "platform/ddraw/PixelArena.h"

namespace {

bool AllBytes(const BYTE* p, size_t n, BYTE v) {
  for (size_t i = 0; i < n; i++)
    if (p[i] != v) return false;
  return true;
}

DIRECTDRAWSURFACE3* MakeSurface(DIRECTDRAW2& dd, int w, int h, DWORD caps) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = DWORD(w);
  desc.dwHeight = DWORD(h);
  desc.ddsCaps.dwCaps = caps;
  DIRECTDRAWSURFACE3* s = nullptr;
  EXPECT_EQ(DD_OK, dd.CreateSurface(&desc, &s, nullptr));
  return s;
}

}  // namespace

TEST(PixelArena, BuffersAreAlignedApartAndClearedOnRequest) {
  const std::vector<size_t> sizes = {4, 60, 64, 65, 4096, 100 * 80 * 4, 1024 * 768 * 4, 40 << 20};
  std::vector<BYTE*> buffers;
  for (size_t n : sizes) {
    BYTE* p = PixelArena_Alloc(n, false);
    ASSERT_TRUE(p) << n;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << n;
    // Every byte can be written without touching a neighbour.
    std::memset(p, int(n & 0xFF) | 1, n);
    buffers.push_back(p);
  }
  for (size_t i = 0; i < sizes.size(); i++)
    EXPECT_TRUE(AllBytes(buffers[i], sizes[i], BYTE(int(sizes[i] & 0xFF) | 1))) << sizes[i];

  // A freed dirty buffer handed out again with the clear asked for is 0.
  for (size_t i = 0; i < sizes.size(); i++) PixelArena_Free(buffers[i], sizes[i]);
  for (size_t n : sizes) {
    BYTE* p = PixelArena_Alloc(n, true);
    ASSERT_TRUE(p);
    EXPECT_TRUE(AllBytes(p, n, 0)) << n;
    PixelArena_Free(p, n);
  }
  EXPECT_EQ(PixelArena_Alloc(0, true), nullptr);
}

TEST(PixelArena, AnEmptiedRegionGoesBackAndLiveCountsBalance) {
  const CPixelArenaStats before = PixelArena_GetStats();
  // More than one region's worth of 3 MiB pictures.
  const size_t nPicture = 1024 * 768 * 4;
  std::vector<BYTE*> pictures;
  for (int i = 0; i < 24; i++) pictures.push_back(PixelArena_Alloc(nPicture, false));
  const CPixelArenaStats during = PixelArena_GetStats();
  std::set<BYTE*> distinct(pictures.begin(), pictures.end());
  EXPECT_EQ(distinct.size(), pictures.size());
  for (BYTE* p : pictures) PixelArena_Free(p, nPicture);
  const CPixelArenaStats after = PixelArena_GetStats();
  EXPECT_EQ(after.nLiveBuffers, before.nLiveBuffers);
  EXPECT_EQ(after.nLiveBytes, before.nLiveBytes);
  if (during.nRegions == 0) GTEST_SKIP() << "heap blocks under the address sanitizer";
  EXPECT_EQ(during.nLiveBuffers, before.nLiveBuffers + 24);
  EXPECT_GE(during.nRegions, before.nRegions + 2);
  // At most the region in use stays, emptied.
  EXPECT_LE(after.nRegions, before.nRegions + 1);
}

TEST(PixelArena, SurfacesAreClearUnlessTheMakerFillsThem) {
  DIRECTDRAW2 dd;
  const int w = 96, h = 64;
  const size_t nBytes = size_t(w) * h * 4;
  // Leave dirty memory of that size behind, twice over.
  for (int i = 0; i < 2; i++) {
    DIRECTDRAWSURFACE3* pDirty = MakeSurface(dd, w, h, DDSCAPS_OFFSCREENPLAIN);
    ASSERT_TRUE(pDirty);
    std::memset(pDirty->GetPixels(), 0xA5, nBytes);
    pDirty->Release();
  }
  DIRECTDRAWSURFACE3* pPlain = MakeSurface(dd, w, h, DDSCAPS_OFFSCREENPLAIN);
  ASSERT_TRUE(pPlain);
  EXPECT_TRUE(AllBytes(pPlain->GetPixels(), nBytes, 0));
  DDSCAPS caps;
  DIRECTDRAWSURFACE3* pFilled = MakeSurface(dd, w, h, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_FILLEDBYMAKER);
  ASSERT_TRUE(pFilled);
  // The request is not a capability of the surface.
  ASSERT_EQ(pFilled->GetCaps(&caps), DD_OK);
  EXPECT_EQ(caps.dwCaps & DDSCAPS_FILLEDBYMAKER, 0u);
  pPlain->Release();
  pFilled->Release();
}
