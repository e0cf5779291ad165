// The display device's memory surfaces: descriptions, capabilities,
// attachment and the memory paths of the blit engine. None of this needs a
// window.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/ddraw/DDraw.h"

namespace {

// Bytes of one 32-bit pixel in memory order; the tests treat index 3 as the alpha byte, and a fill
// colour of 0x00332211 lands as {0x11, 0x22, 0x33, 0}.
typedef std::array<BYTE, 4> Pixel;

// Each test owns one display device object, and TearDown releases every surface made through Make
// once, so test bodies must not Release those surfaces themselves.
class DDrawMemoryTest : public ::testing::Test {
 protected:
  // Only caps, width and height are flagged; a failed create is reported through EXPECT so the
  // test goes on, and a null result is not recorded for release.
  DIRECTDRAWSURFACE3* Make(int w, int h, DWORD caps = DDSCAPS_OFFSCREENPLAIN) {
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = DWORD(w);
    desc.dwHeight = DWORD(h);
    desc.ddsCaps.dwCaps = caps;
    DIRECTDRAWSURFACE3* s = nullptr;
    EXPECT_EQ(DD_OK, m_dd.CreateSurface(&desc, &s, nullptr));
    if (s) m_made.push_back(s);
    return s;
  }
  void TearDown() override {
    for (DIRECTDRAWSURFACE3* s : m_made) s->Release();
  }
  // Reads straight from the pixel buffer at byte offset (y * width + x) * 4, which relies on the
  // pitch being width * 4 bytes, as the 160-byte pitch of the 40-wide surface below shows.
  static Pixel Get(DIRECTDRAWSURFACE3* s, int x, int y) {
    Pixel p;
    std::memcpy(p.data(), s->GetPixels() + (size_t(y) * s->GetWidth() + x) * 4, 4);
    return p;
  }
  static void Set(DIRECTDRAWSURFACE3* s, int x, int y, Pixel p) {
    std::memcpy(s->GetPixels() + (size_t(y) * s->GetWidth() + x) * 4, p.data(), 4);
  }
  static void FillAll(DIRECTDRAWSURFACE3* s, Pixel p) {
    for (int y = 0; y < s->GetHeight(); y++)
      for (int x = 0; x < s->GetWidth(); x++) Set(s, x, y, p);
  }
  // Counts the pixels equal to p.
  static int Count(DIRECTDRAWSURFACE3* s, Pixel p) {
    int n = 0;
    for (int y = 0; y < s->GetHeight(); y++)
      for (int x = 0; x < s->GetWidth(); x++) n += Get(s, x, y) == p;
    return n;
  }

  DIRECTDRAW2 m_dd;
  std::vector<DIRECTDRAWSURFACE3*> m_made;
};

TEST_F(DDrawMemoryTest, DescriptionAndCapsOfAMemorySurface) {
  DIRECTDRAWSURFACE3* s = Make(40, 30);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->HasRenderFrame());

  DDSURFACEDESC desc;
  // Filling the record with 0xAB first shows which fields GetSurfaceDesc writes: any field still
  // 0xAB was left alone.
  std::memset(&desc, 0xAB, sizeof(desc));
  ASSERT_EQ(DD_OK, s->GetSurfaceDesc(&desc));
  EXPECT_EQ(0x180Eu, desc.dwFlags);
  EXPECT_EQ(40u, desc.dwWidth);
  EXPECT_EQ(30u, desc.dwHeight);
  // 40 pixels times 4 bytes gives the 160-byte pitch.
  EXPECT_EQ(160, desc.lPitch);
  // The description points at the surface's own buffer, the same one Get and Set use.
  EXPECT_EQ(s->GetPixels(), desc.lpSurface);
  EXPECT_EQ(32u, desc.ddpfPixelFormat.dwRGBBitCount);
  EXPECT_EQ(0x00FF0000u, desc.ddpfPixelFormat.dwRBitMask);
  EXPECT_EQ(0x0000FF00u, desc.ddpfPixelFormat.dwGBitMask);
  EXPECT_EQ(0x000000FFu, desc.ddpfPixelFormat.dwBBitMask);
  EXPECT_EQ(0xFF000000u, desc.ddpfPixelFormat.dwRGBAlphaBitMask);
  // Nothing else of the record is written.
  EXPECT_EQ(0xABABABABu, desc.dwSize);
  EXPECT_EQ(0xABABABABu, desc.ddsCaps.dwCaps);

  DDSCAPS caps;
  ASSERT_EQ(DD_OK, s->GetCaps(&caps));
  // A memory surface reports the system-memory bit alongside the caps it was created with.
  EXPECT_EQ(DWORD(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY), caps.dwCaps);

  DDCAPS hw, em;
  // Both records are pre-filled with 0xCD so the test can tell that the hardware record is written
  // and the emulation record is not.
  std::memset(&hw, 0xCD, sizeof(hw));
  std::memset(&em, 0xCD, sizeof(em));
  ASSERT_EQ(DD_OK, m_dd.GetCaps(&hw, &em));
  EXPECT_EQ(316u, hw.dwSize);
  EXPECT_EQ(0x64420640u, hw.dwCaps);
  EXPECT_EQ(0u, hw.dwVidMemTotal);
  EXPECT_EQ(0xCDCDCDCDu, em.dwSize);  // the emulation record is left alone
}

TEST_F(DDrawMemoryTest, BadSizesAreRefused) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  // A width and height of 0x7FFFFFFF each, with dwSize and dwFlags left zero, must be refused.
  desc.dwWidth = 0x7FFFFFFF;
  desc.dwHeight = 0x7FFFFFFF;
  // Preset to a non-null value so the check below proves a failed CreateSurface writes nullptr to
  // the out pointer.
  DIRECTDRAWSURFACE3* s = reinterpret_cast<DIRECTDRAWSURFACE3*>(1);
  EXPECT_NE(DD_OK, m_dd.CreateSurface(&desc, &s, nullptr));
  EXPECT_EQ(nullptr, s);
  // A null description or a null out pointer is refused as well.
  EXPECT_NE(DD_OK, m_dd.CreateSurface(nullptr, &s, nullptr));
  EXPECT_NE(DD_OK, m_dd.CreateSurface(&desc, nullptr, nullptr));
}

TEST_F(DDrawMemoryTest, AttachmentErrorCodes) {
  DIRECTDRAWSURFACE3* a = Make(8, 8);
  DIRECTDRAWSURFACE3* b = Make(8, 8, DDSCAPS_BACKBUFFER);
  DIRECTDRAWSURFACE3* c = Make(8, 8);
  DIRECTDRAWSURFACE3* out = nullptr;
  DDSCAPS caps = {DDSCAPS_BACKBUFFER};
  EXPECT_EQ(DDERR_SURFACENOTATTACHED, a->GetAttachedSurface(&caps, &out));
  // The numeric values of the error codes are pinned alongside their names.
  EXPECT_EQ(-460, DDERR_SURFACENOTATTACHED);
  EXPECT_EQ(DDERR_CANNOTDETACHSURFACE, a->DeleteAttachedSurface(0, nullptr));
  EXPECT_EQ(-20, DDERR_CANNOTDETACHSURFACE);

  // a takes b as its one attachment; a second attach is refused with the already-attached code and
  // b stays the one found.
  ASSERT_EQ(DD_OK, a->AddAttachedSurface(b));
  EXPECT_EQ(DDERR_SURFACEALREADYATTACHED, a->AddAttachedSurface(c));
  EXPECT_EQ(-410, DDERR_SURFACEALREADYATTACHED);
  ASSERT_EQ(DD_OK, a->GetAttachedSurface(&caps, &out));
  EXPECT_EQ(b, out);

  DDSCAPS got;
  a->GetCaps(&got);
  // After attaching, a reports the complex bit in place of the offscreen-plain bit it was created
  // with, while b keeps its back-buffer bit; both keep the system-memory bit.
  EXPECT_EQ(DWORD(DDSCAPS_COMPLEX | DDSCAPS_SYSTEMMEMORY), got.dwCaps);
  b->GetCaps(&got);
  EXPECT_EQ(DWORD(DDSCAPS_BACKBUFFER | DDSCAPS_SYSTEMMEMORY), got.dwCaps);

  // A surface the caller attached stays the caller's (released in TearDown).
  EXPECT_EQ(DD_OK, a->DeleteAttachedSurface(0, b));
  // Once b is detached, lookups fail again and detaching b a second time gives the cannot-detach
  // code.
  EXPECT_EQ(DDERR_SURFACENOTATTACHED, a->GetAttachedSurface(&caps, &out));
  EXPECT_EQ(DDERR_CANNOTDETACHSURFACE, a->DeleteAttachedSurface(0, b));
  EXPECT_EQ(DDERR_GENERIC, a->EnumAttachedSurfaces(nullptr, nullptr));
}

TEST_F(DDrawMemoryTest, LockPointsAtTheRectangleAndRefusesOutsideOnes) {
  DIRECTDRAWSURFACE3* s = Make(16, 8);
  DDSURFACEDESC desc;
  RECT r = {3, 2, 10, 5};
  ASSERT_EQ(DD_OK, s->Lock(&r, &desc, DDLOCK_WAIT, nullptr));
  // The lock pointer is the rectangle's top-left byte: row 2 times the 64-byte pitch plus column 3
  // times 4 bytes, 140 bytes in.
  EXPECT_EQ(s->GetPixels() + 2 * 64 + 3 * 4, desc.lpSurface);
  static_cast<BYTE*>(desc.lpSurface)[0] = 9;
  // Writing through the lock does not mark the surface dirty by itself; Unlock does.
  EXPECT_FALSE(s->IsDirty());
  ASSERT_EQ(DD_OK, s->Unlock(desc.lpSurface));
  EXPECT_TRUE(s->IsDirty());
  EXPECT_EQ(9, Get(s, 3, 2)[0]);

  // Each is refused: negative left, right past the 16-pixel width, bottom past the 8-pixel height,
  // zero width, and a rectangle starting at row 8 that ends past the height.
  const RECT bad[] = {{-1, 0, 4, 4}, {0, 0, 17, 4}, {0, 0, 4, 9}, {5, 0, 5, 4}, {0, 8, 4, 9}};
  for (RECT b : bad) EXPECT_EQ(DDERR_INVALIDRECT, s->Lock(&b, &desc, 0, nullptr)) << b.left << "," << b.top;
}

TEST_F(DDrawMemoryTest, ColorKeyKeepsTheLowValue) {
  DIRECTDRAWSURFACE3* s = Make(4, 4);
  unsigned before = DDraw_GetDebuggerSignals();
  // The low and high values differ; GetColorKey reports only the low one, and the debugger signal
  // counter must rise by exactly one across this call.
  DDCOLORKEY key = {0xFF00FF00, 0x12345600};
  EXPECT_EQ(DD_OK, s->SetColorKey(DDCKEY_SRCBLT, &key));
  EXPECT_TRUE(s->IsKeyed());
  EXPECT_EQ(0xFF00FF00u, s->GetColorKey());
  EXPECT_EQ(before + 1, DDraw_GetDebuggerSignals());
}

TEST_F(DDrawMemoryTest, GetDcAndReleaseDcLeavePixelsAndSetDirty) {
  DIRECTDRAWSURFACE3* s = Make(5, 3);
  // i * 7 + 1 gives 60 distinct byte values, since 7 shares no factor with 256 and i stays below
  // 60, so any reordering of bytes in the port shows up.
  for (int i = 0; i < 5 * 3 * 4; i++) s->GetPixels()[i] = BYTE(i * 7 + 1);
  std::vector<BYTE> before(s->GetPixels(), s->GetPixels() + 60);
  DDPORT* port = nullptr;
  ASSERT_EQ(DD_OK, s->GetDC(&port));
  ASSERT_TRUE(port);
  // 5 pixels times 4 bytes.
  EXPECT_EQ(20, port->nPitch);
  // The port's pixels are alpha, red, green, blue.
  EXPECT_EQ(before[3], port->pBits[0]);
  // Port byte 0 comes from surface byte 3 and port byte 1 from surface byte 0, so the port holds
  // each pixel in a different byte order from the surface.
  EXPECT_EQ(before[0], port->pBits[1]);
  ASSERT_EQ(DD_OK, s->ReleaseDC(port));
  // ReleaseDC leaves all 60 surface bytes as they were, yet the surface is marked dirty.
  EXPECT_EQ(before, std::vector<BYTE>(s->GetPixels(), s->GetPixels() + 60));
  EXPECT_TRUE(s->IsDirty());
}

// One source pixel copied onto one destination pixel by the memory path.
struct BlendCase {
  const char* name;
  Pixel src, dst;
  DWORD flags;
  // Whether the source gets the magenta colour key before the copy; the flags alone decide whether
  // the key is used.
  bool keyed;
  Pixel expect;
};

TEST_F(DDrawMemoryTest, MemoryPathPixelRules) {
  const DWORD kMagentaKey = 0xFF00FF00;
  // At alpha 128 each byte comes out as the mean of source and destination: 200 and 100 give 150,
  // alpha bytes 128 and 0 give 64. With the key flag and a key set, the destination alpha byte
  // (77) is kept and only colour bytes blend. A pixel whose first three bytes match the key is
  // skipped whatever its alpha byte.
  const BlendCase cases[] = {
      {"an opaque pixel is copied exactly", {255, 255, 255, 255}, {0, 0, 0, 0}, 0, false, {255, 255, 255, 255}},
      {"opaque colours survive unchanged", {32, 96, 160, 255}, {200, 200, 200, 9}, 0, false, {32, 96, 160, 255}},
      {"half alpha averages every byte", {200, 100, 0, 128}, {100, 0, 200, 0}, 0, false, {150, 50, 100, 64}},
      {"alpha 0 is skipped", {9, 9, 9, 0}, {1, 2, 3, 4}, 0, false, {1, 2, 3, 4}},
      {"key pixel is skipped", {255, 0, 255, 255}, {1, 2, 3, 4}, DDBLT_KEYSRC, true, {1, 2, 3, 4}},
      {"key ignores the alpha byte", {255, 0, 255, 77}, {1, 2, 3, 4}, DDBLT_KEYSRC, true, {1, 2, 3, 4}},
      {"keyed copy keeps destination alpha", {255, 255, 255, 255}, {0, 0, 0, 77}, DDBLT_KEYSRC, true,
       {255, 255, 255, 77}},
      {"keyed half alpha blends colours only", {200, 100, 0, 128}, {100, 0, 200, 77}, DDBLT_KEYSRC, true,
       {150, 50, 100, 77}},
      {"keyed copy skips alpha 0", {10, 20, 30, 0}, {1, 2, 3, 4}, DDBLT_KEYSRC, true, {1, 2, 3, 4}},
      {"key flag without a key draws the pixel", {255, 0, 255, 255}, {0, 0, 0, 0}, DDBLT_KEYSRC, false,
       {255, 0, 255, 255}},
      {"0x20 copies all four bytes", {10, 20, 30, 0}, {1, 2, 3, 4}, DDBLT_ALPHASRC, false, {10, 20, 30, 0}},
      {"key wins over 0x20", {255, 0, 255, 255}, {1, 2, 3, 4}, DDBLT_KEYSRC | DDBLT_ALPHASRC, true, {1, 2, 3, 4}},
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh 1x1 surfaces for each case, all released together in TearDown.
    DIRECTDRAWSURFACE3* src = Make(1, 1);
    DIRECTDRAWSURFACE3* dst = Make(1, 1);
    if (c.keyed) {
      DDCOLORKEY key = {kMagentaKey, kMagentaKey};
      src->SetColorKey(DDCKEY_SRCBLT, &key);
    }
    Set(src, 0, 0, c.src);
    Set(dst, 0, 0, c.dst);
    // With null rectangles the 1x1 source lands on the 1x1 destination, which is marked dirty even
    // when the case leaves its pixel unchanged.
    EXPECT_EQ(DD_OK, dst->Blt(nullptr, src, nullptr, c.flags, nullptr));
    EXPECT_EQ(c.expect, Get(dst, 0, 0));
    EXPECT_TRUE(dst->IsDirty());
  }
}

TEST_F(DDrawMemoryTest, BltFastKeyBitAndWaitBit) {
  DIRECTDRAWSURFACE3* src = Make(2, 1);
  DIRECTDRAWSURFACE3* dst = Make(4, 2);
  DDCOLORKEY key = {0xFF00FF00, 0xFF00FF00};
  src->SetColorKey(DDCKEY_SRCBLT, &key);
  Set(src, 0, 0, {255, 0, 255, 255});
  Set(src, 1, 0, {255, 255, 255, 255});
  FillAll(dst, {0, 0, 0, 0});
  // Source pixel 0 is the key and is skipped, leaving (1,1) black; pixel 1 lands at (2,1) with its
  // colour but the destination alpha 0 kept, as in a keyed Blt.
  EXPECT_EQ(DD_OK, dst->BltFast(1, 1, src, nullptr, DDBLTFAST_SRCCOLORKEY));
  EXPECT_EQ((Pixel{0, 0, 0, 0}), Get(dst, 1, 1));
  EXPECT_EQ((Pixel{255, 255, 255, 0}), Get(dst, 2, 1));
  // The wait bit alone blends by source alpha: the key pixel is drawn.
  EXPECT_EQ(DD_OK, dst->BltFast(0, 0, src, nullptr, DDBLTFAST_WAIT));
  EXPECT_EQ((Pixel{255, 0, 255, 255}), Get(dst, 0, 0));
}

// Mirrored copies: destination column i shows source column w - 1 - i (and
// rows likewise), also when the copy is clipped and keyed.
TEST_F(DDrawMemoryTest, MirrorEffectsReverseColumnsAndRows) {
  DIRECTDRAWSURFACE3* src = Make(3, 2);
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++) Set(src, x, y, {BYTE(10 * x + 1), BYTE(10 * y + 1), 0, 255});
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof(fx));
  fx.dwSize = sizeof(fx);
  // One mirrored copy onto a fresh 3x2 black destination; the tables are indexed [column][row] of
  // the destination.
  struct MirrorCase {
    const char* name;
    DWORD dwFx;
    int dx, dy;  // where the copy lands
    RECT rcSrc;
    // expected source (x, y) at destination (dx + i, dy + j); -1: untouched
    int nSrcX[3][2];
    int nSrcY[3][2];
  };
  // Clipped on the left: unclipped, destination columns -1, 0 and 1 would show source columns 2, 1
  // and 0; clipping drops column -1, leaving 1 and 0 with column 2 untouched. Part of the source
  // copies columns 1 and 2 of row 0, landing as 2 then 1.
  const MirrorCase cases[] = {
      {"left-right", DDBLTFX_MIRRORLEFTRIGHT, 0, 0, {0, 0, 3, 2}, {{2, 2}, {1, 1}, {0, 0}}, {{0, 1}, {0, 1}, {0, 1}}},
      {"up-down", DDBLTFX_MIRRORUPDOWN, 0, 0, {0, 0, 3, 2}, {{0, 0}, {1, 1}, {2, 2}}, {{1, 0}, {1, 0}, {1, 0}}},
      {"both", DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN, 0, 0, {0, 0, 3, 2}, {{2, 2}, {1, 1}, {0, 0}},
       {{1, 0}, {1, 0}, {1, 0}}},
      {"part of the source", DDBLTFX_MIRRORLEFTRIGHT, 0, 0, {1, 0, 3, 1}, {{2, -1}, {1, -1}, {-1, -1}},
       {{0, -1}, {0, -1}, {-1, -1}}},
      {"clipped on the left", DDBLTFX_MIRRORLEFTRIGHT, -1, 0, {0, 0, 3, 2}, {{1, 1}, {0, 0}, {-1, -1}},
       {{0, 1}, {0, 1}, {-1, -1}}},
  };
  for (const MirrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    DIRECTDRAWSURFACE3* dst = Make(3, 2);
    FillAll(dst, {0, 0, 0, 0});
    fx.dwDDFX = c.dwFx;
    // The destination rectangle is the source rectangle's size placed at (dx, dy), so no case
    // stretches.
    RECT rcDest = {c.dx, c.dy, c.dx + (c.rcSrc.right - c.rcSrc.left), c.dy + (c.rcSrc.bottom - c.rcSrc.top)};
    RECT rcSrc = c.rcSrc;
    EXPECT_EQ(DD_OK, dst->Blt(&rcDest, src, &rcSrc, DDBLT_DDFX | DDBLT_WAIT, &fx));
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 2; j++) {
        Pixel want = {0, 0, 0, 0};
        // Cells marked -1 must still hold the zero fill.
        if (c.nSrcX[i][j] >= 0) want = {BYTE(10 * c.nSrcX[i][j] + 1), BYTE(10 * c.nSrcY[i][j] + 1), 0, 255};
        EXPECT_EQ(want, Get(dst, i, j)) << "at " << i << "," << j;
      }
  }
  // Keyed and mirrored: the key pixel stays out, the others land reversed.
  DIRECTDRAWSURFACE3* keyed = Make(2, 1);
  DDCOLORKEY key = {0xFF00FF00, 0xFF00FF00};
  keyed->SetColorKey(DDCKEY_SRCBLT, &key);
  Set(keyed, 0, 0, {255, 0, 255, 255});
  Set(keyed, 1, 0, {1, 2, 3, 255});
  DIRECTDRAWSURFACE3* dst = Make(2, 1);
  FillAll(dst, {7, 7, 7, 7});
  fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT;
  // Source column 1, {1,2,3}, lands at column 0 keeping destination alpha 7, and the key pixel,
  // mirrored to column 1, is skipped.
  EXPECT_EQ(DD_OK, dst->Blt(nullptr, keyed, nullptr, DDBLT_DDFX | DDBLT_KEYSRC, &fx));
  EXPECT_EQ((Pixel{1, 2, 3, 7}), Get(dst, 0, 0));
  EXPECT_EQ((Pixel{7, 7, 7, 7}), Get(dst, 1, 0));
  // Without the effects flag the record's mirror bits do nothing.
  EXPECT_EQ(DD_OK, dst->Blt(nullptr, keyed, nullptr, DDBLT_ALPHASRC, &fx));
  // With the alpha-source flag all four bytes of the key pixel are copied, unmirrored, to column
  // 0.
  EXPECT_EQ((Pixel{255, 0, 255, 255}), Get(dst, 0, 0));
}

TEST_F(DDrawMemoryTest, FillsWriteExactlyTheirRectangle) {
  DIRECTDRAWSURFACE3* s = Make(6, 4);
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof(fx));
  fx.dwSize = sizeof(fx);

  fx.dwROP = WHITENESS;
  // The raster-operation fills set all 24 pixels of the 6x4 surface.
  s->Blt(nullptr, nullptr, nullptr, DDBLT_ROP, &fx);
  EXPECT_EQ(24, Count(s, {255, 255, 255, 255}));
  fx.dwROP = BLACKNESS;
  s->Blt(nullptr, nullptr, nullptr, DDBLT_ROP | DDBLT_WAIT, &fx);
  EXPECT_EQ(24, Count(s, {0, 0, 0, 0}));

  // Colour fill, alpha byte 0 stored as it is; the whole rectangle is the
  // same as no rectangle.
  fx.dwFillColor = 0x00332211;
  RECT whole = {0, 0, 6, 4};
  s->Blt(&whole, nullptr, nullptr, DDBLT_COLORFILL, &fx);
  EXPECT_EQ(24, Count(s, {0x11, 0x22, 0x33, 0}));

  // The destination alpha constant becomes the alpha byte.
  fx.dwAlphaDestConst = 0x1C0;
  RECT part = {1, 1, 3, 4};
  s->Blt(&part, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_ALPHADEST, &fx);
  // Only the low byte 0xC0 of 0x1C0 shows; the rectangle from (1,1) to (3,4) is 2x3, 6 pixels, its
  // last pixel (2,3) included.
  EXPECT_EQ(6, Count(s, {0x11, 0x22, 0x33, 0xC0}));
  EXPECT_EQ((Pixel{0x11, 0x22, 0x33, 0xC0}), Get(s, 2, 3));

  // A fill that needs the effects record does nothing without one.
  s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr);
  // Still 6: the call without an effects record left every pixel as it was.
  EXPECT_EQ(6, Count(s, {0x11, 0x22, 0x33, 0xC0}));
}

TEST_F(DDrawMemoryTest, LargerDestinationCopiesUnstretched) {
  DIRECTDRAWSURFACE3* src = Make(2, 2);
  DIRECTDRAWSURFACE3* dst = Make(8, 8);
  FillAll(src, {9, 9, 9, 255});
  FillAll(dst, {0, 0, 0, 0});
  RECT d = {1, 1, 7, 7};
  // The 6x6 destination rectangle gets only the 2x2 source, at (1,1) to (2,2), with nothing
  // stretched or repeated.
  dst->Blt(&d, src, nullptr, DDBLT_ALPHASRC, nullptr);
  EXPECT_EQ(4, Count(dst, {9, 9, 9, 255}));
  EXPECT_EQ((Pixel{9, 9, 9, 255}), Get(dst, 2, 2));
  EXPECT_EQ((Pixel{0, 0, 0, 0}), Get(dst, 3, 3));
}

// Rectangles reaching outside either surface are clipped, never overrun.
struct ClipCase {
  const char* name;
  RECT dst;
  bool hasSrc;
  RECT src;
  int expectCount;  // destination pixels written
  int x, y;         // one written pixel, or -1
};

TEST_F(DDrawMemoryTest, MemoryCopiesAndFillsClipAgainstBothSurfaces) {
  // Unstretched copies cover the smaller of the two rectangles from the destination's top-left.
  // Starting left and above, the 3x3 source from (-2,-2), cut to the destination's 3 rows, touches
  // only (0,0). For the negative source corner, clipping the source to (0,0) moves the destination
  // start by one to (2,2), giving 2x2.
  const ClipCase cases[] = {
      {"destination starting left and above", {-2, -2, 2, 1}, false, {}, 1 * 1, 0, 0},
      {"source larger than itself", {0, 0, 4, 4}, true, {0, 0, 100, 100}, 3 * 3, 2, 2},
      {"negative source corner", {1, 1, 4, 4}, true, {-1, -1, 2, 2}, 2 * 2, 2, 2},
      {"destination near the far edge", {4, 4, 9, 9}, false, {}, 1, 4, 4},
      {"destination right at the edge", {5, 5, 9, 9}, false, {}, 0, -1, -1},
      {"huge rectangle", {-0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}, true,
       {-0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}, 3 * 3, 2, 2},
      {"inverted source", {0, 0, 3, 3}, true, {3, 3, 0, 0}, 0, -1, -1},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    DIRECTDRAWSURFACE3* src = Make(3, 3);
    // A 3x3 source of opaque 7s and a 5x5 black destination, so Count finds exactly the pixels
    // written.
    DIRECTDRAWSURFACE3* dst = Make(5, 5);
    FillAll(src, {7, 7, 7, 255});
    FillAll(dst, {0, 0, 0, 0});
    RECT d = c.dst, s = c.src;
    // A false hasSrc passes a null source rectangle, meaning the whole source.
    dst->Blt(&d, src, c.hasSrc ? &s : nullptr, DDBLT_ALPHASRC, nullptr);
    EXPECT_EQ(c.expectCount, Count(dst, {7, 7, 7, 255}));
    if (c.x >= 0) {
      EXPECT_EQ((Pixel{7, 7, 7, 255}), Get(dst, c.x, c.y));
    }
  }

  DIRECTDRAWSURFACE3* s = Make(4, 4);
  FillAll(s, {0, 0, 0, 0});
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof(fx));
  fx.dwFillColor = 0xFFFFFFFF;
  RECT r = {-5, 2, 100, 100};
  // The fill is clipped to the 4x4 surface: rows 2 and 3 across all 4 columns, 8 pixels.
  s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx);
  EXPECT_EQ(8, Count(s, {255, 255, 255, 255}));
  RECT beyond = {5, 0, 9, 4};  // starts past the right edge: nothing
  s->Blt(&beyond, nullptr, nullptr, DDBLT_COLORFILL, &fx);
  EXPECT_EQ(8, Count(s, {255, 255, 255, 255}));
}

TEST_F(DDrawMemoryTest, DisplayModeWithoutADisplayIs32Bits) {
  // No window: full screen fails, but the mode still answers, with 32 bits
  // whatever depth was asked.
  EXPECT_EQ(DDERR_GENERIC, m_dd.SetDisplayMode(800, 600, 16, 0, 0));
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  ASSERT_EQ(DD_OK, m_dd.GetDisplayMode(&desc));
  EXPECT_EQ(0x4108Eu, desc.dwFlags);
  EXPECT_EQ(32u, desc.ddpfPixelFormat.dwRGBBitCount);
  EXPECT_EQ(0x000000FFu, desc.ddpfPixelFormat.dwRGBAlphaBitMask);
}

TEST_F(DDrawMemoryTest, FlipAndPalettesOnMemorySurfaces) {
  DIRECTDRAWSURFACE3* s = Make(2, 2);
  FillAll(s, {1, 2, 3, 4});
  EXPECT_EQ(DD_OK, s->Flip(nullptr, DDFLIP_WAIT));  // not a primary: nothing
  EXPECT_EQ((Pixel{1, 2, 3, 4}), Get(s, 1, 1));

  DIRECTDRAWPALETTE* pal = reinterpret_cast<DIRECTDRAWPALETTE*>(1);
  // Palettes are refused and the out pointer, preset non-null, is set to nullptr; a directly
  // constructed palette object refuses both entry calls too.
  EXPECT_EQ(DDERR_GENERIC, m_dd.CreatePalette(0, nullptr, &pal, nullptr));
  EXPECT_EQ(nullptr, pal);
  DIRECTDRAWPALETTE placeholder;
  EXPECT_EQ(DDERR_GENERIC, placeholder.SetEntries(0, 0, 0, nullptr));
  EXPECT_EQ(DDERR_GENERIC, placeholder.GetEntries(0, 0, 0, nullptr));
}

}  // namespace
