// Sprites, dots, tiles and pixels on real pages: the dirty-rectangle erase
// from the back page, the areas a swap shows, and the fixed-object pass
// into the work and back pages.
#include <gtest/gtest.h>

#include "WindowTestEnv.h"
#include "engine/core/Dot.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/MultiSprite.h"
#include "engine/core/Pixel.h"
#include "engine/core/Sprite.h"

namespace pagetest {
namespace {

int DoNothing(CDynamic*) { return 1; }

// A view page whose screen is an off-screen surface, so what a swap shows
// can be read back.
class ScreenViewPage : public CViewPage {
 public:
  ScreenViewPage(CTrov* pTrov, CDirectSurf* pScreen) : CViewPage(pTrov, 0, 0) {
    m_pSurface = pScreen;
    m_nWidth = pScreen->GetWidth();
    m_nHeight = pScreen->GetHeight();
    m_nDepth = 32;
  }
};

class VisualsWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(Start(), 1);
    m_Trov.GetLogicMgr()->AddLogic(DoNothing, "DoNothing", 0);
    m_pScreen = m_Trov.GetDirectDrawMgr()->AddOffscreenSurface(1024, 768, 0, 0, DDMGR_NO_KEY);
    ASSERT_NE(m_pScreen, nullptr);
    m_pScreenPage = new CVirtPage(&m_Trov, 9, 0);
    m_pScreenPage->Init(m_pScreen);
    m_pView = new ScreenViewPage(&m_Trov, m_pScreen);
  }
  void TearDown() override {
    delete m_pView;
    delete m_pScreenPage;
    if (m_pScreen) m_Trov.GetDirectDrawMgr()->RemoveSurface(m_pScreen);
    WindowTest::TearDown();
  }
  void ClearScreen() { FillRect(m_pScreenPage, 0, 0, 1024, 768, Color(0, 0, 0)); }
  // The screen pixels that are not black.
  int CountShown() {
    std::vector<BYTE> px = ReadPage(m_pScreenPage);
    int n = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) n += px[i] || px[i + 1] || px[i + 2];
    return n;
  }
  static void Place(CLocation& l, LONG x, LONG y, LONG w, LONG h, bool bValid) {
    l.m_Rect.Set(x, y, x + w - 1, y + h - 1);
    l.m_ptPos = {x, y};
    l.m_Size = {w, h};
    l.m_nIndex = bValid ? 0 : -1;
  }

  CDirectSurf* m_pScreen = nullptr;
  CVirtPage* m_pScreenPage = nullptr;
  ScreenViewPage* m_pView = nullptr;
};

TEST_F(VisualsWindowTest, SpriteEraseRestoresTheDrawnAreaFromTheBackPage) {
  FillRect(Work(), 0, 0, 1024, 768, Color(0, 0, 255));
  FillRect(Back(), 0, 0, 1024, 768, Color(0, 255, 0));
  CSprite* s = m_Trov.GetDynamicMgr()->AddSprite(1, 0, 0, 0, "DoNothing", 0);
  Place(s->GetLocation(), 10, 5, 10, 6, true);
  EXPECT_EQ(s->Erase(Work(), Back()), 1);
  std::vector<BYTE> work = ReadPage(Work());
  EXPECT_EQ(PagePixel(work, 10, 5), (Rgb{0, 255, 0}));
  // The drawn rectangle is inclusive: its last column and row are restored.
  EXPECT_EQ(PagePixel(work, 19, 10), (Rgb{0, 255, 0}));
  EXPECT_EQ(PagePixel(work, 20, 10), (Rgb{0, 0, 255}));
  EXPECT_EQ(PagePixel(work, 10, 11), (Rgb{0, 0, 255}));
  EXPECT_FALSE(s->IsVisible());
  EXPECT_EQ(s->GetPrevLocation().m_nIndex, 0);
  // Nothing drawn since: a second erase restores nothing.
  FillRect(Work(), 0, 0, 1024, 768, Color(0, 0, 255));
  s->Erase(Work(), Back());
  EXPECT_EQ(PagePixel(ReadPage(Work()), 10, 5), (Rgb{0, 0, 255}));
  EXPECT_EQ(s->GetPrevLocation().m_nIndex, -1);
}

TEST_F(VisualsWindowTest, SpriteSwapShowsTheUnionOfMeetingAreasAndEachAreaOtherwise) {
  FillRect(Work(), 0, 0, 1024, 768, Color(255, 255, 255));
  CSprite* s = m_Trov.GetDynamicMgr()->AddSprite(1, 0, 0, 0, "DoNothing", 0);
  const struct {
    LONG x, y;
    bool bCur;
    LONG px, py;
    bool bPrev;
    int nShown;
  } cases[] = {
      {0, 0, true, 5, 2, true, 15 * 8},     // they meet: one union area
      {0, 0, true, 9, 5, true, 19 * 11},    // corners touching meet
      {0, 0, true, 10, 0, true, 60 + 60},   // side by side: two areas
      {0, 0, true, 50, 60, true, 60 + 60},  // far apart: two areas
      {20, 20, true, 0, 0, false, 60},      {0, 0, false, 20, 20, true, 60},
      {0, 0, false, 20, 20, false, 0},
  };
  for (int bSafe = 0; bSafe < 2; bSafe++)
    for (const auto& c : cases) {
      ClearScreen();
      Place(s->GetLocation(), c.x, c.y, 10, 6, c.bCur);
      Place(s->GetPrevLocation(), c.px, c.py, 10, 6, c.bPrev);
      if (bSafe)
        s->SwapSafe(m_pView, Work(), Back());
      else
        s->Swap(m_pView, Work(), Back());
      EXPECT_EQ(CountShown(), c.nShown) << c.x << "," << c.y << " / " << c.px << "," << c.py << " safe " << bSafe;
    }
  // Partly off the page: the safe swap clips to it.
  ClearScreen();
  Place(s->GetLocation(), -5, -3, 10, 6, true);
  Place(s->GetPrevLocation(), 0, 0, 10, 6, false);
  s->SwapSafe(m_pView, Work(), Back());
  EXPECT_EQ(CountShown(), 5 * 3);
}

TEST_F(VisualsWindowTest, DotsMergeTheirSwapAreasWithin32Pixels) {
  FillRect(Work(), 0, 0, 1024, 768, Color(255, 255, 255));
  CDot dot(&m_Trov, 1, 0);
  ASSERT_EQ(dot.Init(100, 50, 0, m_Trov.GetLogicMgr()->GetLogic("DoNothing"), 7), 1);
  const struct {
    int dx, dy;
    int nShown;
  } cases[] = {{5, 0, 6}, {0, 5, 6}, {31, 0, 32}, {32, 0, 2}, {40, 0, 2}, {-5, -3, 6 * 4}, {31, 31, 32 * 32},
               {31, 32, 2}};
  for (int bSafe = 0; bSafe < 2; bSafe++)
    for (const auto& c : cases) {
      dot.SetX(100);
      dot.SetY(50);
      dot.Draw(Work());
      dot.Erase(Work(), Back());  // the old point becomes the previous one
      dot.SetX(100 + c.dx);
      dot.SetY(50 + c.dy);
      dot.Draw(Work());
      FillRect(Work(), 0, 0, 1024, 768, Color(255, 255, 255));
      ClearScreen();
      if (bSafe)
        dot.SwapSafe(m_pView, Work(), Back());
      else
        dot.Swap(m_pView, Work(), Back());
      EXPECT_EQ(CountShown(), c.nShown) << c.dx << "," << c.dy << " safe " << bSafe;
    }
  // Only one record valid: that point alone; neither: nothing.
  dot.GetPrevLocation().m_nIndex = -1;
  ClearScreen();
  dot.Swap(m_pView, Work(), Back());
  EXPECT_EQ(CountShown(), 1);
  dot.GetLocation().m_nIndex = -1;
  ClearScreen();
  dot.Swap(m_pView, Work(), Back());
  EXPECT_EQ(CountShown(), 0);
}

TEST_F(VisualsWindowTest, PixelsGoIntoBothPagesOnceWithABackPage) {
  FillRect(Work(), 0, 0, 1024, 768, Color(0, 0, 0));
  FillRect(Back(), 0, 0, 1024, 768, Color(0, 0, 0));
  CFixedMgr* fixed = m_Trov.GetFixedMgr();
  ASSERT_NE(fixed->AddPixel(3, 4, 200), nullptr);
  m_Trov.DrawFixedObjects();
  EXPECT_EQ(fixed->GetNumQueued(), 0);
  EXPECT_EQ(PagePixel(ReadPage(Work()), 3, 4)[0], 200);
  EXPECT_EQ(PagePixel(ReadPage(Back()), 3, 4)[0], 200);
  // A back page that refuses fixed objects still gets the pixel, and the
  // pixel stays queued for a second frame.
  Back()->SetFlag(PAGE_FLAG_NOFIXED);
  fixed->AddPixel(5, 6, 100);
  m_Trov.DrawFixedObjects();
  EXPECT_EQ(fixed->GetNumQueued(), 1);
  EXPECT_EQ(PagePixel(ReadPage(Back()), 5, 6)[0], 100);
  m_Trov.DrawFixedObjects();
  EXPECT_EQ(fixed->GetNumQueued(), 0);
  Back()->ClearFlag(PAGE_FLAG_NOFIXED);
}

TEST_F(VisualsWindowTest, TilesPaintTheBackgroundOnceOrTheWorkPageTwice) {
  CImageMgr* images = m_Trov.GetImageMgr();
  CImage* red = images->AddImage(20, 10, "GAME_TILES", 0, 0);
  ASSERT_NE(red, nullptr);
  RECT all = {0, 0, 20, 10};
  red->GetSurface()->FillRect(&all, Color(255, 0, 0));
  FillRect(Work(), 0, 0, 1024, 768, Color(0, 0, 0));
  FillRect(Back(), 0, 0, 1024, 768, Color(0, 0, 0));
  CFixedMgr* fixed = m_Trov.GetFixedMgr();
  ASSERT_NE(fixed->AddTile(110, 105, "GAME_TILES", 0, 0), nullptr);
  m_Trov.DrawFixedObjects();
  EXPECT_EQ(fixed->GetNumQueued(), 0);
  // The hot spot is the image's centre: 100..119 x 100..109.
  for (CVirtPage* page : {Work(), Back()}) {
    std::vector<BYTE> px = ReadPage(page);
    EXPECT_EQ(PagePixel(px, 100, 100), (Rgb{255, 0, 0}));
    EXPECT_EQ(PagePixel(px, 119, 109), (Rgb{255, 0, 0}));
    EXPECT_EQ(PagePixel(px, 120, 109), (Rgb{0, 0, 0}));
    EXPECT_EQ(PagePixel(px, 99, 100), (Rgb{0, 0, 0}));
  }
  // A back page that refuses fixed objects: the work page only, in two
  // frames.
  Back()->SetFlag(PAGE_FLAG_NOFIXED);
  fixed->AddTile(310, 305, "GAME_TILES", 0, 0);
  m_Trov.DrawFixedObjects();
  EXPECT_EQ(PagePixel(ReadPage(Work()), 300, 300), (Rgb{255, 0, 0}));
  EXPECT_EQ(PagePixel(ReadPage(Back()), 300, 300), (Rgb{0, 0, 0}));
  EXPECT_EQ(fixed->GetNumQueued(), 1);
  m_Trov.DrawFixedObjects();
  EXPECT_EQ(fixed->GetNumQueued(), 0);
  Back()->ClearFlag(PAGE_FLAG_NOFIXED);
}

TEST_F(VisualsWindowTest, MultiSpriteChildrenDrawInTheOrderAdded) {
  CImageMgr* images = m_Trov.GetImageMgr();
  RECT all = {0, 0, 20, 20};
  CImage* red = images->AddImage(20, 20, "GAME_SQUARES", 0, 0);
  CImage* blue = images->AddImage(20, 20, "GAME_SQUARES", 1, 0);
  ASSERT_TRUE(red && blue);
  red->GetSurface()->FillRect(&all, Color(255, 0, 0));
  blue->GetSurface()->FillRect(&all, Color(0, 0, 255));
  FillRect(Work(), 0, 0, 1024, 768, Color(0, 0, 0));

  CDynamicMgr* dyn = m_Trov.GetDynamicMgr();
  CMultiSprite* multi = new CMultiSprite(&m_Trov, 1, 0);
  ASSERT_EQ(multi->Init(0, 0, 0, m_Trov.GetLogicMgr()->GetLogic("DoNothing")), 1);
  dyn->AddSprite(multi);
  // The first child has the higher z; the order added still decides.
  CSprite* first = multi->AddSprite(2, 100, 100, 9, "DoNothing", 0);
  CSprite* second = multi->AddSprite(3, 110, 100, 0, "DoNothing", 0);
  first->SetImage("GAME_SQUARES", 0);
  second->SetImage("GAME_SQUARES", 1);
  m_Trov.DrawDynamicObjects();
  std::vector<BYTE> px = ReadPage(Work());
  EXPECT_EQ(PagePixel(px, 92, 100), (Rgb{255, 0, 0}));
  EXPECT_EQ(PagePixel(px, 105, 100), (Rgb{0, 0, 255}));  // the overlap
  EXPECT_EQ(PagePixel(px, 118, 100), (Rgb{0, 0, 255}));
  EXPECT_EQ(PagePixel(px, 121, 100), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace pagetest
