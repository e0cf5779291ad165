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
  // Starts the engine with the archive's set GAME_FX: GLOW1, 8 x 4 red,
  // columns 0-1 alpha 0, 2-3 alpha 128, 4-7 opaque. Null on failure.
  CImageMgr* StartWithGlow() {
    imgtest::Bytes px;
    for (int y = 0; y < 4; y++)
      for (int x = 0; x < 8; x++) px.insert(px.end(), {255, 0, 0, BYTE(x < 2 ? 0 : x < 4 ? 128 : 255)});
    imgtest::Bytes png = imgtest::EncodePng(8, 4, PNG_COLOR_TYPE_RGBA, 8, px);
    CRezWriter writer;
    writer.AddItem("GAME/IMAGES/FX", "GLOW1", CRezMgr::StrToType("PNG"), std::string(png.begin(), png.end()));
    if (!writer.WriteToMemory(m_aRezBytes) || !m_Rez.OpenFromMemory(m_aRezBytes.data(), DWORD(m_aRezBytes.size())))
      return nullptr;
    if (Start() != 1) return nullptr;
    CImageMgr* images = m_Trov.GetImageMgr();
    images->SetSourceColorKeyForBitDepth(255, 0, 255);
    return images->AddImageSets(m_Rez.GetDirFromPath("GAME_IMAGES"), "GAME", "_") == 1 ? images : nullptr;
  }
  BYTE m_bOldAlpha = 0;
  std::vector<BYTE> m_aRezBytes;
  CRezMgr m_Rez;
};

TEST_F(ImagesWindowTest, APngWithAlphaFromTheArchiveDrawsBlended) {
  CImageMgr* images = StartWithGlow();
  ASSERT_TRUE(images);
  EXPECT_EQ(CImageMgr::GetSourceColorKey(), 0xFF00FF00u);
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

// Alt+Enter at any time: images from the archive and images made in memory
// (text pictures, composed boards) draw as before after switching to full
// screen and back, and go away cleanly afterwards.
TEST_F(ImagesWindowTest, EveryImageSurvivesSwitchesBetweenWindowAndFullScreen) {
  CImageMgr* images = StartWithGlow();
  ASSERT_TRUE(images);
  // A picture made in memory: green with a yellow corner.
  CImage* made = images->AddImage(16, 8, "GAME_BOARD", 0, 0);
  ASSERT_TRUE(made);
  RECT all = {0, 0, 16, 8}, corner = {0, 0, 4, 4};
  made->GetSurface()->FillRect(&all, Color(0, 255, 0));
  made->GetSurface()->FillRect(&corner, Color(255, 255, 0));

  for (int round = 0; round < 2; round++) {
    ASSERT_EQ(m_Trov.ToggleScreen(), 1);
    EXPECT_TRUE(m_Trov.IsFullScreen());
    // What the game does after each switch: the archive's sets are made anew.
    EXPECT_EQ(images->ReCreateImageSets(m_Rez.GetDirFromPath("GAME_IMAGES"), "GAME", "_"), 1);
    ASSERT_EQ(m_Trov.ToggleScreen(), 1);
    EXPECT_TRUE(m_Trov.IsWindowed());
    EXPECT_EQ(images->ReCreateImageSets(m_Rez.GetDirFromPath("GAME_IMAGES"), "GAME", "_"), 1);
  }
  CImage* glow = images->GetImage("GAME_FX", 1);
  ASSERT_TRUE(glow);
  ASSERT_EQ(images->GetImage("GAME_BOARD", 0), made);
  EXPECT_EQ(made->GetWidth(), 16);

  FillRect(Work(), 0, 0, 1024, 768, Color(0, 0, 255));
  CVisual at(&m_Trov, 0, 0);
  at.Init(104, 52);
  ASSERT_EQ(glow->Draw(&at, Work()), 1);
  at.Init(208, 104);  // hot spot (8, 4): top left at (200, 100)
  ASSERT_EQ(made->Draw(&at, Work()), 1);
  m_Trov.FullSwap();
  Shot shot = Capture();
  if (const char* dir = std::getenv("GW_SHOT_DIR")) shot.Save(std::string(dir) + "/images-after-switches.ppm");
  EXPECT_EQ(shot.At(105, 52), (Rgb{255, 0, 0}));
  EXPECT_EQ(shot.At(201, 101), (Rgb{255, 255, 0}));
  EXPECT_EQ(shot.At(210, 106), (Rgb{0, 255, 0}));
  EXPECT_EQ(shot.At(300, 300), (Rgb{0, 0, 255}));

  // Removing the sets and ending the engine free every surface once.
  images->RemoveImageSet("GAME_BOARD");
  images->RemoveImageSet("GAME_FX");
  EXPECT_EQ(images->GetNumImageSets(), 0);
  m_Trov.Term();
}

}  // namespace
}  // namespace pagetest
