// End to end: a ".ZIM" item of an archive becomes a 32-bit offscreen surface
// through the registered script decoder (image type 9).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/core/ImageMgr.h"
#include "engine/ddraw/OffscreenSurf.h"
#include "engine/rezmgr/RezMgr.h"
#include "lib/image/ZepZimDecoder.h"
#include "lib/rez/ZepRezWrapRezMgr.h"
#include "tests/engine/ddraw/DDrawTestEnv.h"
#include "tests/support/TestEnv.h"

namespace {

// One pixel's channel values, so each expected pixel can be written as a brace list and compared
// with a single EXPECT_EQ.
typedef std::vector<int> P;

// An uncompressed 24-bit TGA, top row first; pixel (x, y) is (x*100, y*100, 7).
std::string Tga2x2() {
  // Standard 18-byte TGA header: byte 2 is image type 2 (uncompressed true colour), bytes 12 and
  // 14 set width and height to 2, byte 16 is 24 bits per pixel, and bit 5 of byte 17 puts the
  // origin at the top left.
  std::string s(18, '\0');
  s[2] = 2;
  s[12] = 2;
  s[14] = 2;
  s[16] = 24;
  s[17] = 0x20;
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 2; x++) {
      // TGA pixels are stored blue, green, red, so pixel (1, 1) is written as bytes 7, 100, 100.
      s += char(7);
      s += char(y * 100);
      s += char(x * 100);
    }
  return s;
}

class ZimSurfaceTest : public ddtest::DDrawTest {
 protected:
  void SetUp() override {
    ddtest::DDrawTest::SetUp();
    // The folders under PACK give the archive its item names; the script names IMAGES/A.TGA by
    // that path.
    m_sRoot = m_Dir.Path() + "/PACK";
    mkdir(m_sRoot.c_str(), 0755);
    mkdir((m_sRoot + "/IMAGES").c_str(), 0755);
    mkdir((m_sRoot + "/ART").c_str(), 0755);
    ASSERT_TRUE(gwtest::WriteFile(m_sRoot + "/IMAGES/A.TGA", Tga2x2()));
    // Draws a 6x4 canvas filled with (10, 20, 30) and places the 2x2 TGA at (1, 1); the test
    // expects the trailing "#" text to be accepted.
    ASSERT_TRUE(gwtest::WriteFile(m_sRoot + "/ART/SIGN.ZIM",
                                  "ZIM 1.0\nstartsize 6 4\nfill 10 20 30\ndraw IMAGES/A.TGA 1 1 # the picture\n"));
    // This script has no startsize line; FailedScriptGivesNoSurface expects it to give no surface.
    ASSERT_TRUE(gwtest::WriteFile(m_sRoot + "/ART/BROKEN.ZIM", "ZIM 1.0\nfill 1 2 3\n"));
    ASSERT_TRUE(m_Rez.Open(m_sRoot.c_str()));
    // Order matters: the wrapper needs the opened archive, and the decoder needs the wrapper to
    // fetch IMAGES/A.TGA before it is registered.
    m_Wrap.Init(&m_Rez);
    m_Decoder.SetRez(&m_Wrap);
    ASSERT_TRUE(CImageMgr::AddCustomImageFormat(&m_Decoder));
  }
  void TearDown() override {
    // Clears the globals that AddCustomImageFormat set, so the next test's SetUp registers the
    // decoder again.
    g_pCustomImageDecoder = nullptr;
    g_sCustomImageExtension[0] = 0;
    g_nCustomImageType = 0;
  }
  std::vector<BYTE> Item(const char* sName) {
    BYTE* pData = nullptr;
    int nLength = -1;
    std::vector<BYTE> out;
    // Get allocates the bytes, which are copied and then freed with delete[]; a failed lookup
    // gives an empty vector.
    if (m_Wrap.Get(sName, &pData, &nLength, nullptr, nullptr) && pData) out.assign(pData, pData + nLength);
    delete[] pData;
    return out;
  }

  gwtest::TempDir m_Dir;
  std::string m_sRoot;
  CRezMgr m_Rez;
  CZepRezWrapRezMgr m_Wrap;
  CZepZimDirectSurfCustomImageDecoder m_Decoder;
};

TEST_F(ZimSurfaceTest, ScriptItemLoadsIntoA32BitSurface) {
  EXPECT_EQ(g_nCustomImageType, CRezMgr::StrToType("ZIM"));
  std::vector<BYTE> script = Item("ART/SIGN.ZIM");
  ASSERT_FALSE(script.empty());
  CDirectSurf* s = m_mgr.AddOffscreenSurface(script.data(), DSURF_TYPE_CUSTOM, DWORD(script.size()), 0, DDMGR_NO_KEY);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(s->GetWidth(), 6);
  EXPECT_EQ(s->GetHeight(), 4);
  EXPECT_EQ(s->GetDepth(), 32);
  // (0, 0) is fill, (1, 1) and (2, 2) are TGA pixels (0, 0) and (1, 1), and (3, 3) lies past the
  // 2x2 picture; alpha is always 255.
  EXPECT_EQ((P{10, 20, 30, 255}), Px(s, 0, 0));
  EXPECT_EQ((P{0, 0, 7, 255}), Px(s, 1, 1));
  EXPECT_EQ((P{100, 100, 7, 255}), Px(s, 2, 2));
  EXPECT_EQ((P{10, 20, 30, 255}), Px(s, 3, 3));
}

TEST_F(ZimSurfaceTest, FailedScriptGivesNoSurface) {
  std::vector<BYTE> script = Item("ART/BROKEN.ZIM");
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(nullptr, m_mgr.AddOffscreenSurface(script.data(), DSURF_TYPE_CUSTOM, DWORD(script.size()), 0,
                                               DDMGR_NO_KEY));
  // Only the three-letter prefix, with no script after it.
  const BYTE junk[] = {'Z', 'I', 'M'};
  EXPECT_EQ(nullptr, m_mgr.AddOffscreenSurface(junk, DSURF_TYPE_CUSTOM, 3, 0, DDMGR_NO_KEY));
}

}  // namespace
