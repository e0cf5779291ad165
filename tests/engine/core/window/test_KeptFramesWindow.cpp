// The work page keeps its frames on a real window: a frame redraws, over the
// back page, only where its draws differ from the last frame's, in the
// frame's order, and shows what a full redraw shows (checked against one);
// what cannot be kept falls back to drawing at once and the frame after it
// is kept again.
#include <functional>
#include <set>
#include <vector>

#include "WindowTestEnv.h"
#include "platform/ddraw/DirectDrawSurface3.h"
#include "platform/ddraw/FrameKeeper.h"

namespace pagetest {
namespace {

const Rgb kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 255}, kGrey = {128, 128, 128},
          kWhite = {255, 255, 255}, kYellow = {255, 255, 0};

class KeptFramesTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(Start(), 1);
    m_pKeeper = Pages()->GetWorkKeeper();
    ASSERT_TRUE(m_pKeeper) << "a windowed engine's work page keeps its frames";
    m_pKeeper->SetCheck(true);
    CDirectDrawMgr* mgr = m_Trov.GetDirectDrawMgr();
    for (int i = 0; i < 3; i++) {
      m_aSprites[i] = mgr->AddOffscreenSurface(40, 40, 0, 0, DDMGR_NO_KEY);
      ASSERT_TRUE(m_aSprites[i]);
    }
    m_aSprites[0]->Fill(Color(255, 0, 0));
    m_aSprites[1]->Fill(Color(0, 255, 0));
    m_aSprites[2]->Fill(Color(0, 0, 255));
    FillRect(Back(), 0, 0, 1024, 768, Color(128, 128, 128));
  }
  void TearDown() override {
    if (m_pKeeper) {
      EXPECT_GT(m_pKeeper->GetCheckedFrames(), 0u);
      EXPECT_EQ(m_pKeeper->GetFramesUnlikeFullRedraw(), 0u)
          << m_pKeeper->GetPixelsUnlikeFullRedraw() << " pixels unlike a full redraw";
    }
    WindowTest::TearDown();
  }
  void Blt(int nSprite, int x, int y) { Work()->GetSurface()->BltFast(x, y, m_aSprites[nSprite], nullptr, 16); }
  std::set<int> RedrawnDraws() const {
    return std::set<int>(m_pKeeper->GetRedrawnDraws().begin(), m_pKeeper->GetRedrawnDraws().end());
  }

  CFrameKeeper* m_pKeeper = nullptr;
  CDirectSurf* m_aSprites[3] = {};
};

TEST_F(KeptFramesTest, AStillSceneRedrawsNothingAfterItsFirstFrame) {
  auto draw = [&] {
    Blt(0, 100, 100);
    Blt(1, 400, 300);
    FillRect(Work(), 700, 500, 760, 540, Color(255, 255, 255));
  };
  draw();
  m_Trov.FullSwap();
  EXPECT_TRUE(Pages()->GetLastRefill().IsAll()) << "the first frame of new pages is drawn whole";
  for (int n = 0; n < 5; n++) {
    draw();
    m_Trov.FullSwap();
    EXPECT_TRUE(Pages()->GetLastRefill().IsEmpty()) << "frame " << n;
  }
  Shot shot = Capture();
  EXPECT_EQ(shot.At(110, 110), kRed);
  EXPECT_EQ(shot.At(439, 339), kGreen);
  EXPECT_EQ(shot.At(759, 539), kWhite);
  EXPECT_EQ(shot.At(99, 99), kGrey);
  EXPECT_EQ(shot.At(760, 540), kGrey);

  // A frame that draws nothing takes the three away again.
  m_Trov.FullSwap();
  EXPECT_EQ(Pages()->GetLastRefill().GetPixelCount(), 1600 + 1600 + 2400);
  shot = Capture();
  EXPECT_EQ(shot.At(110, 110), kGrey);
  EXPECT_EQ(shot.At(439, 339), kGrey);
  EXPECT_EQ(shot.At(759, 539), kGrey);
}

// Sprite 0 moves; sprite 1 lies over its first place and is drawn after it;
// sprite 2 lies apart and is never drawn again.
TEST_F(KeptFramesTest, AMovedSpriteRedrawsItsOldAndNewPlaceAndWhatOverlapsThemInOrder) {
  const struct {
    const char* sFrame;
    int x, y;            // sprite 0's place
    bool bOneFirst;      // sprite 1 drawn before sprite 0
    long long nRedrawn;  // pixels redrawn (-1: the whole page)
    std::set<int> redrawn;  // draws redrawn, by their place in the frame
    int px, py;          // a pixel of the overlap and what it shows
    Rgb overlap;
  } frames[] = {
      {"first", 100, 100, false, -1, {0, 1, 2}, 125, 125, kGreen},
      {"still", 100, 100, false, 0, {}, 125, 125, kGreen},
      {"moved away", 300, 100, false, 3200, {0, 1}, 125, 125, kGreen},
      {"moved under the second", 110, 110, false, 3200, {0, 1}, 125, 125, kGreen},
      {"drawn before the second", 110, 110, true, 1600, {0, 1}, 125, 125, kRed},
      {"back behind it", 110, 110, false, 1600, {0, 1}, 125, 125, kGreen},
  };
  for (const auto& f : frames) {
    if (f.bOneFirst) Blt(1, 120, 120);
    Blt(0, f.x, f.y);
    if (!f.bOneFirst) Blt(1, 120, 120);
    Blt(2, 600, 400);
    m_Trov.FullSwap();
    const CDrawnArea& redrawn = Pages()->GetLastRefill();
    if (f.nRedrawn < 0)
      EXPECT_TRUE(redrawn.IsAll()) << f.sFrame;
    else
      EXPECT_EQ(redrawn.GetPixelCount(), f.nRedrawn) << f.sFrame;
    if (f.nRedrawn) {
      EXPECT_EQ(RedrawnDraws(), f.redrawn) << f.sFrame;
    }
    Shot shot = Capture();
    EXPECT_EQ(shot.At(f.px, f.py), f.overlap) << f.sFrame;
    EXPECT_EQ(shot.At(f.x + 2, f.y + 2), kRed) << f.sFrame;
    EXPECT_EQ(shot.At(610, 410), kBlue) << f.sFrame;
    if (f.x != 100) {
      EXPECT_EQ(shot.At(102, 102), kGrey) << f.sFrame << ": no trail";
    }
  }
}

// Changes that are not moves: each redraws what it must, and those that
// cannot be kept fall back for their frame and leave the next one kept.
TEST_F(KeptFramesTest, OtherChangesRedrawWhatTheyTouchOrFallBackForOneFrame) {
  CDirectSurf* pSprite = m_aSprites[0];
  const struct {
    const char* sCase;
    std::function<void()> frame;  // the frame's draws
    long long nRedrawn;           // pixels redrawn or refilled (-1: all)
    bool bFallsBack;
    int px, py;
    Rgb shown;
  } cases[] = {
      {"the sprite's picture changed between frames",
       [&] {
         pSprite->Fill(Color(255, 255, 0));
         Blt(0, 200, 200);
       },
       1600, false, 210, 210, kYellow},
      {"the background drawn under the sprite",
       [&] {
         FillRect(Back(), 190, 190, 250, 250, Color(0, 0, 255));
         Blt(0, 200, 200);
       },
       3600, false, 195, 195, kBlue},
      {"the sprite's picture changed after it was drawn",
       [&] {
         Blt(0, 200, 200);
         pSprite->Fill(Color(0, 255, 0));  // shows from the next frame on
       },
       1600, true, 210, 210, kYellow},
      {"the picture shown again the next frame", [&] { Blt(0, 200, 200); }, 1600, false, 210, 210, kGreen},
      {"the work page locked",
       [&] {
         Blt(0, 200, 200);
         RECT rc = {500, 500, 510, 510};
         Work()->GetSurface()->LockBytes(&rc);
         Work()->GetSurface()->Unlock();
       },
       1600 + 100, true, 210, 210, kGreen},
      {"the frame after a fall-back draws its sprites again", [&] { Blt(0, 200, 200); }, 1600, false, 210, 210,
       kGreen},
      {"and the next one nothing", [&] { Blt(0, 200, 200); }, 0, false, 210, 210, kGreen},
      {"a screen loaded whole into the back page",
       [&] {
         FillRect(Back(), 0, 0, 1024, 768, Color(255, 255, 255));
         Blt(0, 200, 200);
       },
       -1, false, 100, 100, kWhite},
  };
  Blt(0, 200, 200);
  m_Trov.FullSwap();
  for (const auto& c : cases) {
    const unsigned long nFallBacks = m_pKeeper->GetFallBacks(CFrameKeeper::FELL_PAGE_CHANGED) +
                                     m_pKeeper->GetFallBacks(CFrameKeeper::FELL_SOURCE_CHANGED);
    c.frame();
    m_Trov.FullSwap();
    const CDrawnArea& redrawn = Pages()->GetLastRefill();
    if (c.nRedrawn < 0)
      EXPECT_TRUE(redrawn.IsAll()) << c.sCase;
    else
      EXPECT_EQ(redrawn.GetPixelCount(), c.nRedrawn) << c.sCase;
    EXPECT_EQ(m_pKeeper->GetFallBacks(CFrameKeeper::FELL_PAGE_CHANGED) +
                  m_pKeeper->GetFallBacks(CFrameKeeper::FELL_SOURCE_CHANGED) - nFallBacks,
              c.bFallsBack ? 1u : 0u)
        << c.sCase;
    EXPECT_TRUE(m_pKeeper->IsKeeping()) << c.sCase << ": the next frame is kept again";
    EXPECT_EQ(Capture().At(c.px, c.py), c.shown) << c.sCase;
  }
}

// A page read between swaps (a box keeping the screen under it, a test)
// sees the frame drawn so far over the background, as when every draw went
// to the page at once.
TEST_F(KeptFramesTest, APageReadBetweenSwapsHoldsWhatWasDrawnSoFar) {
  Blt(0, 100, 100);
  m_Trov.FullSwap();
  std::vector<BYTE> work = ReadPage(Work());
  ASSERT_FALSE(work.empty());
  EXPECT_EQ(PagePixel(work, 110, 110), kGrey) << "after the swap the work page is the background";

  Blt(1, 300, 300);
  work = ReadPage(Work());
  EXPECT_EQ(PagePixel(work, 310, 310), kGreen);
  EXPECT_EQ(PagePixel(work, 110, 110), kGrey);
  Blt(2, 310, 310);
  Pages()->CopyWorkPageToBackPage();
  std::vector<BYTE> back = ReadPage(Back());
  EXPECT_EQ(PagePixel(back, 305, 305), kGreen);
  EXPECT_EQ(PagePixel(back, 345, 345), kBlue);
  m_Trov.FullSwap();
  Shot shot = Capture();
  EXPECT_EQ(shot.At(305, 305), kGreen);
  EXPECT_EQ(shot.At(345, 345), kBlue);
}

}  // namespace
}  // namespace pagetest
