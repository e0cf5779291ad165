// The surface object: validity, attached surfaces, load dispatch, keys
// after re-creation, restore, memory surfaces and pixel access.
#include "engine/ddraw/DirectSurf.h"

#include "engine/ddraw/OffscreenSurf.h"
#include "tests/engine/ddraw/DDrawTestEnv.h"
#include "tests/platform/kitimage/ImageEncoders.h"
#include "tests/support/TestEnv.h"

namespace {

using ddtest::DDrawTest;

// A default-constructed surface has no device surface and reports type 0. Init with a width of 0
// is refused and leaves the object invalid.
TEST_F(DDrawTest, ValidityNeedsASurfaceOfSomeSize) {
  CDirectSurf empty;
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(0, empty.GetType());
  CDirectSurf zero;
  EXPECT_FALSE(zero.Init(&m_mgr, 0, 10, 0, 0));
  EXPECT_FALSE(zero.IsValid());
  CDirectSurf s;
  ASSERT_TRUE(s.Init(&m_mgr, 5, 3, 0, DDSCAPS_OFFSCREENPLAIN));
  EXPECT_TRUE(s.IsValid());
  EXPECT_EQ(32, s.GetDepth());
  // With a depth of 32 each pixel takes 4 bytes. A width of 5 gives 5 * 4 = 20 bytes a row, and
  // the pitch equals the memory width, so rows carry no padding.
  EXPECT_EQ(4, s.GetMemPixelWidth());
  EXPECT_EQ(20, s.GetMemWidth());
  EXPECT_EQ(20, s.GetPitch());
  // GetIndex(x, y) is y * pitch + x * bytes a pixel. For x = 2 and y = 3 that is 3 * 20 + 2 * 4 =
  // 68.
  EXPECT_EQ(3 * 20 + 2 * 4, s.GetIndex(2, 3));
  // The display depth passes no pixel format; another depth does.
  CDirectSurf d;
  ASSERT_TRUE(d.Init(&m_mgr, 2, 2, 32, 0));
  // Init may be called again on an object that already holds a surface, and both calls succeed.
  ASSERT_TRUE(d.Init(&m_mgr, 2, 2, 16, 0));
  EXPECT_EQ(32, d.GetDepth());  // the device keeps 32 bits
}

TEST_F(DDrawTest, AttachedSurfacesOutOfRangeAreNull) {
  CDirectSurf s;
  ASSERT_TRUE(s.Init(&m_mgr, 4, 4, 0, 0));
  // Enumerating twice must not pile up entries: the count stays 0 for a plain surface.
  s.EnumAttachedSurfaces();
  s.EnumAttachedSurfaces();
  EXPECT_EQ(0, s.GetNumAttachedSurfaces());
  // On an empty list, both a negative index and index 0 give nullptr. The manager's lookup by caps
  // finds no back buffer either.
  EXPECT_EQ(nullptr, s.GetAttachedSurface(-1));
  EXPECT_EQ(nullptr, s.GetAttachedSurface(0));
  EXPECT_EQ(nullptr, m_mgr.GetAttachedSurface(&s, DDSCAPS_BACKBUFFER));
}

TEST_F(DDrawTest, LoadDispatchByPathAndByType) {
  CDirectSurf s;
  ASSERT_TRUE(s.Init(&m_mgr, 2, 2, 0, 0));
  // Px returns the four bytes in memory order, so the filled value reads back as 0x44 first. The
  // check after the two loads shows that neither path touched a pixel.
  ASSERT_TRUE(s.Fill(0x11223344u));
  // No extension, or one nobody claims: nothing loaded, success.
  EXPECT_TRUE(s.Load(&m_mgr, "noextension", DDMGR_NO_KEY));
  EXPECT_TRUE(s.Load(&m_mgr, "picture.xyz", DDMGR_NO_KEY));
  EXPECT_EQ((std::vector<int>{0x44, 0x33, 0x22, 0x11}), Px(&s, 1, 1));
  // A known extension whose file is missing fails.
  EXPECT_FALSE(s.Load(&m_mgr, "missing.BmP", DDMGR_NO_KEY));

  // Size 0 fails for every type code.
  const BYTE one[1] = {0};
  // Every type code from 0 to 11 must refuse a length of 0. The streamed type names the code that
  // failed.
  for (int type = 0; type <= 11; type++) EXPECT_FALSE(s.Load(&m_mgr, one, type, 0, DDMGR_NO_KEY)) << type;

  // A PNG by path, extension in mixed case.
  gwtest::TempDir dir;
  imgtest::Bytes rgb = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  // The third and fourth RGB triples fill the bottom row, so pixel (1, 1) is 100, 110, 120. An
  // image without alpha comes back with alpha 255.
  imgtest::Bytes png = imgtest::EncodePng(2, 2, PNG_COLOR_TYPE_RGB, 8, rgb);
  ASSERT_TRUE(gwtest::WriteFile(dir.File("a.b.PnG"), std::string(png.begin(), png.end())));
  // Only the part after the last dot decides the loader, and its case does not matter.
  EXPECT_TRUE(s.Load(&m_mgr, dir.File("a.b.PnG").c_str(), DDMGR_NO_KEY));
  EXPECT_EQ((std::vector<int>{100, 110, 120, 255}), Px(&s, 1, 1));
}

TEST_F(DDrawTest, ReCreateDropsTheKeyAndRestoreNeedsASurface) {
  CDirectSurf none;
  // Restore on a surface that was never initialised returns -255 instead of touching a device.
  EXPECT_EQ(-255, none.Restore());

  CDirectSurf s;
  ASSERT_TRUE(s.Init(&m_mgr, 6, 4, 0, 0));
  s.SetSrcColorKey(0xFF00FF00u);
  EXPECT_TRUE(s.IsTransparent());
  CDirectSurf* alternate = new CDirectSurf;
  ASSERT_TRUE(alternate->Init(&m_mgr, 6, 4, 0, 0));
  alternate->SetSrcColorKey(0xFF00FF00u);
  // The alternate carries the same key, so the tests can see separately whether it is reset.
  s.SetAlternateSurface(alternate);

  // ReCreate(true) rebuilds the surface at its old size, clears the key to 0 and leaves the
  // alternate alone. ReCreate(false) re-creates the alternate too.
  ASSERT_TRUE(s.ReCreate(true));
  EXPECT_FALSE(s.IsTransparent());
  EXPECT_EQ(0u, s.GetSrcColorKey());
  EXPECT_EQ(6, s.GetWidth());
  EXPECT_TRUE(alternate->IsTransparent());  // kept
  ASSERT_TRUE(s.ReCreate(false));
  EXPECT_FALSE(alternate->IsTransparent());  // re-created too
  EXPECT_EQ(DD_OK, s.Restore());
  EXPECT_FALSE(s.IsLost());
}

TEST_F(DDrawTest, NoKeyTakesTheDeviceKeyAway) {
  CDirectSurf s;
  ASSERT_TRUE(s.Init(&m_mgr, 2, 2, 0, 0));
  s.SetSrcColorKey(0xFF00FF00u);
  // Setting a source key also keys the device surface underneath.
  EXPECT_TRUE(s.GetSurface()->IsKeyed());
  // DDMGR_NO_KEY is kept as the key value itself, not turned into 0, and it removes the device
  // key.
  s.SetSrcColorKey(DDMGR_NO_KEY);
  EXPECT_FALSE(s.IsTransparent());
  EXPECT_EQ(DDMGR_NO_KEY, s.GetSrcColorKey());
  EXPECT_FALSE(s.GetSurface()->IsKeyed());
}

TEST(DirectSurfMemory, MemorySurfacesOfEveryDepthLockAndAddressPixels) {
  for (int depth : {8, 16, 24, 32}) {
    CDirectSurf s;
    // Memory surfaces need no manager and accept depths of 8, 16, 24 and 32.
    ASSERT_TRUE(s.InitMemory(3, 2, depth)) << depth;
    EXPECT_TRUE(s.IsValid());
    EXPECT_EQ(depth, s.GetDepth());
    // The pitch is width times bytes a pixel with no padding, for example 3 * 24 / 8 = 9 bytes at
    // 24 bits.
    EXPECT_EQ(3 * depth / 8, s.GetPitch());
    s.SetPixel(2, 1, 0x5A);
    EXPECT_EQ(0x5A, s.GetPixel(2, 1));
    // x = 3 is one past a width of 3, so the read returns 0. A negative x makes the write that
    // follows do nothing.
    EXPECT_EQ(0, s.GetPixel(3, 1));  // outside: nothing read
    s.SetPixel(-1, 0, 1);            // outside: nothing written
    RECT r = {1, 1, 3, 2};
    // The returned pointer addresses pixel (1, 1), so pixel (2, 1) sits depth / 8 bytes further
    // on.
    BYTE* p = s.LockBytes(&r);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0x5A, p[depth / 8]);
    RECT bad = {0, 0, 4, 2};
    // A right edge of 4 exceeds the width of 3, so the lock is refused with nullptr.
    EXPECT_EQ(nullptr, s.LockBytes(&bad));
  }
  CDirectSurf s;
  // Depth 15 is not one of the accepted depths, and a width of 0 is refused like Init's.
  EXPECT_FALSE(s.InitMemory(3, 2, 15));
  EXPECT_FALSE(s.InitMemory(0, 2, 8));
}

TEST(DirectSurfLowFuncs, OneKernelTableIsMadeAndKept) {
  CDirectSurf s;  // the constructor picks a table
  CDirectSurfLowFuncs* table = CDirectSurf::GetLowFuncs();
  ASSERT_NE(nullptr, table);
  // Asking again with -2 keeps the table made first. The forced instruction set stays 0 and the
  // MMX-to-video switch stays off.
  CDirectSurf::SetLowFuncs(-2);
  EXPECT_EQ(table, CDirectSurf::GetLowFuncs());
  EXPECT_EQ(0, CDirectSurf::s_nCurForceInstructionSet);
  EXPECT_FALSE(CDirectSurf::s_bUseMMXToVideoFor32Bit);
}

}  // namespace
