/*
 * Checks how the shared static source colour key is packed for each view depth, and how
 * registering a custom image decoder fills the global decoder, type and extension. Both tests
 * change global state, so each puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/CustomImageDecoder.h"
#include "engine/core/ImageMgr.h"

namespace {

TEST(ImageMgr, SourceColorKeyFollowsTheViewDepth) {
  CImageMgr mgr;
  // The key is static and shared by every manager, so it is cleared first for a known start.
  CImageMgr::s_dwSrcColorKey = 0;
  // Not valid yet: nothing is set.
  EXPECT_FALSE(mgr.SetSourceColorKey(255, 0, 255, 32));
  EXPECT_EQ(CImageMgr::GetSourceColorKey(), 0u);
  mgr.Init();

  EXPECT_TRUE(mgr.SetSourceColorKey(255, 0, 255, 32));
  // At 32 and 24 bits the red, green and blue bytes fill the top three bytes: 255, 0, 255 gives
  // 0xFF00FF00.
  EXPECT_EQ(CImageMgr::GetSourceColorKey(), 0xFF00FF00u);
  EXPECT_TRUE(mgr.SetSourceColorKey(0x12, 0x34, 0x56, 24));
  EXPECT_EQ(CImageMgr::GetSourceColorKey(), 0x12345600u);

  EXPECT_TRUE(mgr.SetSourceColorKey(255, 0, 255, 16));
  // At 16 bits each channel is cut to 5/6/5 bits: 255>>3 = 31 red at bits 11-15 (0xF800), no
  // green, 31 blue gives 0xF81F.
  EXPECT_EQ(CImageMgr::GetSourceColorKey(), 0xF81Fu);
  // A supplied converter's word is taken as the key in place of the built-in packing.
  EXPECT_TRUE(mgr.SetSourceColorKey(1, 2, 3, 16, nullptr, 0, [](BYTE, BYTE, BYTE) -> WORD { return 0x7C1F; }));
  EXPECT_EQ(CImageMgr::GetSourceColorKey(), 0x7C1Fu);

  // 8 bits: the first palette entry of that colour.
  BYTE palette[4 * 4] = {0, 0, 0, 0, 255, 0, 255, 0, 9, 9, 9, 0, 255, 0, 255, 0};
  EXPECT_TRUE(mgr.SetSourceColorKey(255, 0, 255, 8, palette, 4));
  // Palette entries are four bytes each; entries 1 and 3 both match, and the lower index wins.
  EXPECT_EQ(CImageMgr::GetSourceColorKey(), 1u);

  // Depth 0, an unknown depth and a missing palette colour leave the key.
  EXPECT_FALSE(mgr.SetSourceColorKey(7, 7, 7, 8, palette, 4));
  EXPECT_FALSE(mgr.SetSourceColorKey(7, 7, 7, 0));
  EXPECT_FALSE(mgr.SetSourceColorKey(7, 7, 7, 12));
  EXPECT_EQ(CImageMgr::GetSourceColorKey(), 1u);
  CImageMgr::s_dwSrcColorKey = 0;
}

class TestDecoder : public CDirectSurfCustomImageDecoderBase {
 public:
  TestDecoder(DWORD nType, const char* sExt) {
    m_nType = nType;
    strcpy(m_sExtension, sExt);
  }
  bool Decode(CZepImage&, unsigned char*, unsigned int) override { return true; }
};

TEST(ImageMgr, CustomFormatRegistrationKeepsFourCharacters) {
  EXPECT_FALSE(CImageMgr::AddCustomImageFormat(nullptr));
  TestDecoder zim(0x5A494D, ".ZIM");
  EXPECT_TRUE(CImageMgr::AddCustomImageFormat(&zim));
  EXPECT_EQ(g_pCustomImageDecoder, &zim);
  EXPECT_STREQ(g_sCustomImageExtension, ".ZIM");
  EXPECT_EQ(g_nCustomImageType, 0x5A494Du);
  // Archive items of the registered type are images of code 9.
  EXPECT_EQ(CImageMgr::GetImageType(0x5A494D), 9);
  EXPECT_STREQ(CImageMgr::GetCustomImageExtension(), ".ZIM");

  TestDecoder longer(7, ".ABCDEF");
  EXPECT_TRUE(CImageMgr::AddCustomImageFormat(&longer));
  EXPECT_EQ(g_pCustomImageDecoder, &longer);
  EXPECT_STREQ(g_sCustomImageExtension, ".ABC");
  EXPECT_EQ(g_nCustomImageType, 7u);
  // With no decoder registered, the type is no longer mapped to code 9.
  g_pCustomImageDecoder = nullptr;
  EXPECT_EQ(CImageMgr::GetImageType(7), 0);
}

}  // namespace
