// Images from an archive drawn on the engine's pages on a real window.
#include <string>
#include <vector>

#include "WindowTestEnv.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/Visual.h"
#include "engine/rezmgr/RezMgr.h"
#include "tests/platform/kitimage/ImageEncoders.h"
#include "tools/rezwriter/RezWriter.h"

namespace pagetest {
namespace {

class ImagesWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    m_bOldAlpha = g_bLoadPngAlphaMasks;
    g_bLoadPngAlphaMasks = 1;  // as the game loads its pictures
  }
  void TearDown() override {
    g_bLoadPngAlphaMasks = m_bOldAlpha;
    WindowTest::TearDown();
  }
  BYTE m_bOldAlpha = 0;
};

TEST_F(ImagesWindowTest, APngWithAlphaFromTheArchiveDrawsBlended) {
  // 8 x 4: columns 0-1 alpha 0, 2-3 alpha 128, 4-7 opaque; all red.
  imgtest::Bytes px;
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 8; x++) px.insert(px.end(), {255, 0, 0, BYTE(x < 2 ? 0 : x < 4 ? 128 : 255)});
  imgtest::Bytes png = imgtest::EncodePng(8, 4, PNG_COLOR_TYPE_RGBA, 8, px);
  CRezWriter writer;
  writer.AddItem("GAME/IMAGES/FX", "GLOW1", CRezMgr::StrToType("PNG"), std::string(png.begin(), png.end()));
  std::vector<BYTE> bytes;
  ASSERT_TRUE(writer.WriteToMemory(bytes));
  CRezMgr rez;
  ASSERT_TRUE(rez.OpenFromMemory(bytes.data(), DWORD(bytes.size())));

  ASSERT_EQ(Start(), 1);
  CImageMgr* images = m_Trov.GetImageMgr();
  images->SetSourceColorKeyForBitDepth(255, 0, 255);
  EXPECT_EQ(CImageMgr::GetSourceColorKey(), 0xFF00FF00u);
  ASSERT_EQ(images->AddImageSets(rez.GetDirFromPath("GAME_IMAGES"), "GAME", "_"), 1);
  CImage* glow = images->GetImage("GAME_FX", 1);
  ASSERT_TRUE(glow);

  FillRect(Work(), 0, 0, 1024, 768, Color(0, 0, 255));
  CVisual visual(&m_Trov, 0, 0);
  visual.Init(104, 52);  // hot spot (4, 2): the picture's top left at (100, 50)
  ASSERT_EQ(glow->Draw(&visual, Work()), 1);
  EXPECT_EQ(visual.GetLocation().m_ptPos.x, 100);

  std::vector<BYTE> page = ReadPage(Work());
  auto near = [](Rgb a, Rgb b) {
    for (int i = 0; i < 3; i++)
      if (std::abs(a[i] - b[i]) > 3) return false;
    return true;
  };
  EXPECT_TRUE(near(PagePixel(page, 100, 50), {0, 0, 255}));
  EXPECT_TRUE(near(PagePixel(page, 102, 51), {128, 0, 127}));
  EXPECT_TRUE(near(PagePixel(page, 105, 52), {255, 0, 0}));
  EXPECT_TRUE(near(PagePixel(page, 108, 52), {0, 0, 255}));
  EXPECT_TRUE(near(PagePixel(page, 105, 54), {0, 0, 255}));

  // And on to the window.
  m_Trov.FullSwap();
  Shot shot = Capture();
  EXPECT_TRUE(near(shot.At(102, 51), {128, 0, 127}));
  EXPECT_TRUE(near(shot.At(106, 53), {255, 0, 0}));
}

}  // namespace
}  // namespace pagetest
