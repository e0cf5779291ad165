// The pages on a real window: the frame's display and refill, page copies
// and screen loads, clearing, engine flag 1, the error codes of a failing
// start, and the switches between window and full screen.
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "WindowTestEnv.h"
#include "engine/core/Pal.h"
#include "engine/rezmgr/RezMgr.h"
#include "tests/platform/kitimage/ImageEncoders.h"
#include "tools/rezwriter/RezWriter.h"

namespace pagetest {
namespace {

// Expected colours as Capture and PagePixel report them; each matches a Color(...) the tests fill
// with, so a probe tells which fill a pixel came from.
const Rgb kPagesRed = {255, 0, 0}, kPagesGreen = {0, 255, 0}, kPagesBlue = {0, 0, 255}, kPagesYellow = {255, 255, 0},
          kPagesGrey = {128, 128, 128}, kPagesBlack = {0, 0, 0}, kPagesWhite = {255, 255, 255};

// A pattern whose edges show any shift or scaling: blue ground, a red
// block at the top left, a green block at the bottom right, yellow lines one
// pixel in from the left and the bottom edges.
void DrawPattern(CVirtPage* page) {
  WindowTest::FillRect(page, 0, 0, 1024, 768, Color(0, 0, 255));
  // Rectangles are left, top, right, bottom with the right and bottom edges exclusive: this block
  // covers 0..7, which ExpectPattern checks as red at 7 and blue at 8.
  WindowTest::FillRect(page, 0, 0, 8, 8, Color(255, 0, 0));
  WindowTest::FillRect(page, 1016, 760, 1024, 768, Color(0, 255, 0));
  // A one-pixel yellow column at x = 1 over rows 100..699; a shift of one pixel moves it onto x =
  // 0 or x = 2, which ExpectPattern expects to be blue.
  WindowTest::FillRect(page, 1, 100, 2, 700, Color(255, 255, 0));
  // The yellow row sits at y = 766, one above the last row, so a picture cropped or scaled by one
  // row shows yellow at 765 or 767.
  WindowTest::FillRect(page, 100, 766, 900, 767, Color(255, 255, 0));
}

// Probes DrawPattern's picture with its origin at (dx, dy) in the capture; each pair of probes
// straddles an edge, so any shift, crop or scaling flips at least one of them.
void ExpectPattern(const WindowTest::Shot& shot, int dx = 0, int dy = 0) {
  EXPECT_EQ(shot.At(dx + 0, dy + 0), kPagesRed);
  EXPECT_EQ(shot.At(dx + 7, dy + 7), kPagesRed);
  EXPECT_EQ(shot.At(dx + 8, dy + 8), kPagesBlue);
  EXPECT_EQ(shot.At(dx + 1023, dy + 767), kPagesGreen);
  EXPECT_EQ(shot.At(dx + 1016, dy + 760), kPagesGreen);
  EXPECT_EQ(shot.At(dx + 1015, dy + 759), kPagesBlue);
  EXPECT_EQ(shot.At(dx + 0, dy + 300), kPagesBlue);
  EXPECT_EQ(shot.At(dx + 1, dy + 300), kPagesYellow);
  EXPECT_EQ(shot.At(dx + 2, dy + 300), kPagesBlue);
  EXPECT_EQ(shot.At(dx + 500, dy + 765), kPagesBlue);
  EXPECT_EQ(shot.At(dx + 500, dy + 766), kPagesYellow);
  EXPECT_EQ(shot.At(dx + 500, dy + 767), kPagesBlue);
  EXPECT_EQ(shot.At(dx + 512, dy + 384), kPagesBlue);
}

TEST_F(WindowTest, TheWorkPageIsShownInTheWindowAndRefilledFromTheBackPage) {
  ASSERT_EQ(Start(), 1);
  ASSERT_TRUE(Pages()->IsValid());
  EXPECT_EQ(Pages()->GetViewPage()->GetDepth(), 32);
  ASSERT_TRUE(Work()->IsValid());
  ASSERT_TRUE(Back()->IsValid());
  EXPECT_EQ(Work()->GetWidth(), 1024);
  EXPECT_EQ(Back()->GetHeight(), 768);

  // The back page gets grey with a red square at 10..19, distinct from the work page's pattern, so
  // the refill can be told apart from what was shown.
  FillRect(Back(), 0, 0, 1024, 768, Color(128, 128, 128));
  FillRect(Back(), 10, 10, 20, 20, Color(255, 0, 0));
  DrawPattern(Work());
  // FullSwap shows the work page and then refills it from the back page, so the capture sees the
  // pattern while the work page afterwards holds grey.
  m_Trov.FullSwap();

  Shot shot = Capture();
  ASSERT_EQ(shot.w, 1024);
  ASSERT_EQ(shot.h, 768);
  ExpectPattern(shot);

  // After the swap the work page holds the back page's picture.
  std::vector<BYTE> work = ReadPage(Work()), back = ReadPage(Back());
  // 32-bit pages: 1024 * 768 * 4 = 3,145,728 bytes, a tight layout that PagePixel indexes.
  ASSERT_EQ(work.size(), size_t(1024 * 768 * 4));
  EXPECT_EQ(PagePixel(work, 0, 0), kPagesGrey);
  EXPECT_EQ(PagePixel(work, 15, 15), kPagesRed);
  EXPECT_EQ(PagePixel(work, 1023, 767), kPagesGrey);
  EXPECT_TRUE(work == back);

  // The next frame shows the clean background with what is drawn on it.
  FillRect(Work(), 500, 300, 520, 320, Color(0, 255, 0));
  // Only the green square was drawn on the refilled page, so the capture shows grey, the back
  // page's red square and the green square; grey at (1016, 760) proves the first frame's green
  // block is gone.
  m_Trov.FullSwap();
  shot = Capture();
  EXPECT_EQ(shot.At(0, 0), kPagesGrey);
  EXPECT_EQ(shot.At(15, 15), kPagesRed);
  EXPECT_EQ(shot.At(510, 310), kPagesGreen);
  EXPECT_EQ(shot.At(1016, 760), kPagesGrey);
}

// The cases return to 1 after 2 and also use 0, 99 and -1: only 1 selects the work page, every
// other value shows the back page.
TEST_F(WindowTest, DisplayPageShowsTheWorkPageForOneAndTheBackPageOtherwise) {
  ASSERT_EQ(Start(), 1);
  FillRect(Work(), 0, 0, 1024, 768, Color(255, 0, 0));
  FillRect(Back(), 0, 0, 1024, 768, Color(0, 255, 0));
  const struct {
    int nPage;
    Rgb shown;
  } cases[] = {{1, kPagesRed},   {2, kPagesGreen},  {1, kPagesRed},
               {0, kPagesGreen}, {99, kPagesGreen}, {-1, kPagesGreen}};
  for (const auto& c : cases) {
    Pages()->DisplayPage(c.nPage);
    // (600, 400) lies inside both full-page fills, so the colour alone names the page shown.
    EXPECT_EQ(Capture().At(600, 400), c.shown) << "page " << c.nPage;
  }
}

TEST_F(WindowTest, DisplayClearPagesClearsOnceForEveryBufferOfTheChain) {
  const struct {
    DWORD dwFlags;
    int nClears;
  } cases[] = {{kWindowed, 2}, {kWindowed | 2, 3}};
  for (const auto& c : cases) {
    ASSERT_EQ(Start(c.dwFlags), 1);
    DrawPattern(Work());
    // The counter is reset after Start so the count covers DisplayClearPages alone.
    m_Trov.Pages()->m_nClears = 0;
    Pages()->DisplayClearPages(Color(0, 255, 0));
    EXPECT_EQ(m_Trov.Pages()->m_nClears, c.nClears) << std::hex << c.dwFlags;
    Shot shot = Capture();
    EXPECT_EQ(shot.At(0, 0), kPagesGreen);
    EXPECT_EQ(shot.At(1023, 767), kPagesGreen);
    // Term before the next case, so each Start begins on a stopped engine.
    m_Trov.Term();
  }
}

// An archive with a 1024 x 768 screen picture: SCREENS/TITLE.PNG, and a GIF.
class ScreenArchive {
 public:
  // Builds an in-memory archive whose PNG has four distinguishable quadrants: red 200 on the left
  // half and 20 on the right, green 100 on the top half and 50 on the bottom, blue always 30; for
  // example (1023, 0) reads {20, 100, 30}.
  ScreenArchive() {
    imgtest::Bytes px;
    px.reserve(1024 * 768 * 3);
    for (int y = 0; y < 768; y++)
      for (int x = 0; x < 1024; x++) px.insert(px.end(), {BYTE(x < 512 ? 200 : 20), BYTE(y < 384 ? 100 : 50), 30});
    imgtest::Bytes png = imgtest::EncodePng(1024, 768, PNG_COLOR_TYPE_RGB, 8, px);
    CRezWriter writer;
    writer.AddItem("SCREENS", "TITLE", CRezMgr::StrToType("PNG"), std::string(png.begin(), png.end()));
    // The GIF item holds only a six-byte header; the test needs its type to be present, not a
    // decodable picture.
    writer.AddItem("SCREENS", "ANIM", CRezMgr::StrToType("GIF"), "GIF89a");
    writer.WriteToMemory(m_Bytes);
    // m_Rez reads from m_Bytes, which is declared first and so is destroyed after m_Rez.
    m_Rez.OpenFromMemory(m_Bytes.data(), DWORD(m_Bytes.size()));
  }
  // Returns the first item of the given type in the SCREENS directory, or null if the directory or
  // type is missing; the name argument is not used.
  CRezItm* Item(const char* type, const char* name = nullptr) {
    CRezDir* dir = m_Rez.GetDirFromPath("SCREENS");
    if (!dir) return nullptr;
    (void)name;
    CRezTyp* typ = dir->GetRezTyp(CRezMgr::StrToType(type));
    return typ ? dir->GetFirstItem(typ) : nullptr;
  }

 private:
  std::vector<BYTE> m_Bytes;
  CRezMgr m_Rez;
};

TEST_F(WindowTest, ScreenLoadsGoToTheBackPageOrTheWorkPage) {
  ScreenArchive rez;
  CRezItm* png = rez.Item("PNG");
  CRezItm* gif = rez.Item("GIF");
  ASSERT_TRUE(png && gif);
  ASSERT_EQ(Start(), 1);
  FillRect(Work(), 0, 0, 1024, 768, Color(0, 0, 255));

  // A type no loader takes is refused without reading the item.
  EXPECT_EQ(Pages()->AddPage(gif, 2), 0);
  // The refused item was never loaded, so a loader is chosen from the type before any bytes are
  // read.
  EXPECT_FALSE(gif->IsLoaded());

  // Page 2 loads into the back page; the work page keeps the blue fill checked below.
  ASSERT_EQ(Pages()->AddPage(png, 2), 1);
  EXPECT_FALSE(png->IsLoaded());  // the bytes are released again
  std::vector<BYTE> back = ReadPage(Back());
  EXPECT_EQ(PagePixel(back, 0, 0), (Rgb{200, 100, 30}));
  EXPECT_EQ(PagePixel(back, 1023, 767), (Rgb{20, 50, 30}));
  EXPECT_EQ(PagePixel(ReadPage(Work()), 0, 0), kPagesBlue);

  // The still picture of a loading screen: back page into the work page.
  ASSERT_EQ(Pages()->CopyBackPageToWorkPage(), 1);
  // The copy put the picture on the work page, so the swap shows it; the top-right probe must read
  // the right-half, top-half colour {20, 100, 30}.
  m_Trov.FullSwap();
  Shot shot = Capture();
  EXPECT_EQ(shot.At(0, 0), (Rgb{200, 100, 30}));
  EXPECT_EQ(shot.At(1023, 0), (Rgb{20, 100, 30}));
  EXPECT_EQ(shot.At(1023, 767), (Rgb{20, 50, 30}));

  // Work page into the back page.
  FillRect(Work(), 0, 0, 1024, 768, Color(255, 255, 0));
  ASSERT_EQ(Pages()->CopyWorkPageToBackPage(), 1);
  EXPECT_EQ(PagePixel(ReadPage(Back()), 700, 700), kPagesYellow);

  // A loaded work page (the play screen loads both).
  ASSERT_EQ(Pages()->AddPage(png, 1), 1);
  // (600, 100) is in the right half and top half, giving {20, 100, 30}; page 1 therefore loads
  // into the work page.
  EXPECT_EQ(PagePixel(ReadPage(Work()), 600, 100), (Rgb{20, 100, 30}));
}

TEST_F(WindowTest, WithoutABackPageItsCopiesAndLoadsFail) {
  ScreenArchive rez;
  // With flag bit 1 the back page object exists but has no surface, so every call that needs it
  // answers 0 while page 1 loads still work.
  ASSERT_EQ(Start(kWindowed | 1), 1);
  ASSERT_TRUE(Pages()->GetBackPage());
  EXPECT_EQ(Back()->GetSurface(), nullptr);
  EXPECT_EQ(Pages()->ExistBackPage(), 0);
  EXPECT_EQ(Pages()->CopyWorkPageToBackPage(), 0);
  EXPECT_EQ(Pages()->CopyBackPageToWorkPage(), 0);
  EXPECT_EQ(Pages()->CopyViewPageToBackPage(), 0);
  EXPECT_EQ(Pages()->AddPage(rez.Item("PNG"), 2), 0);
  EXPECT_EQ(Pages()->AddPage(rez.Item("PNG"), 1), 1);

  // The frame still shows; the work page keeps its picture.
  DrawPattern(Work());
  m_Trov.FullSwap();
  ExpectPattern(Capture());
  // The swap's refill had no back page to copy from, so the work page still reads the pattern's
  // red corner.
  EXPECT_EQ(PagePixel(ReadPage(Work()), 0, 0), kPagesRed);

  // A back page can be added later, copying the work page.
  EXPECT_EQ(Pages()->AddBackPage(1, 0), 1);
  EXPECT_EQ(Pages()->ExistBackPage(), 1);
  // The new back page starts as a copy of the work page: the pattern's yellow column reads at (1,
  // 300).
  EXPECT_EQ(PagePixel(ReadPage(Back()), 1, 300), kPagesYellow);
  // A second AddBackPage while one exists answers 0.
  EXPECT_EQ(Pages()->AddBackPage(1, 0), 0);
  Pages()->RemoveBackPage();
  EXPECT_EQ(Pages()->ExistBackPage(), 0);
}

TEST_F(WindowTest, AFailingStartRecordsItsCodeAndKeepsTheFirst) {
  const struct {
    int nSurfaceMgrCode;
    int nFailSilently;
    DWORD dwCode;
  } cases[] = {
      {-1, PAGE_ID_VIEW, 2001}, {-1, PAGE_ID_WORK, 2002}, {-1, PAGE_ID_BACK, 2003}, {0, -1, 3001},
      {1000, -1, 3001},         {1006, -1, 3001},         {1001, -1, 33001},        {1002, -1, 33002},
      {1003, -1, 33003},        {1004, -1, 33004},        {1005, -1, 33005},
  };
  for (const auto& c : cases) {
    // A fresh PageTrov for each case, so no earlier case's code is kept.
    PageTrov trov;
    trov.m_Faults.nSurfaceMgrCode = c.nSurfaceMgrCode;
    trov.m_Faults.nFailSilently = c.nFailSilently;
    EXPECT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kWindowed), 0);
    EXPECT_EQ(trov.GetInitError(), c.dwCode) << c.nSurfaceMgrCode << " " << c.nFailSilently;
    EXPECT_FALSE(trov.IsDrawOK());
    // A later failure leaves the first code.
    EXPECT_EQ(trov.Init(&m_Wnd, 1024, 768, 32, kWindowed), 0);
    // The second failing Init leaves the first recorded code in place.
    EXPECT_EQ(trov.GetInitError(), c.dwCode);
  }

  // A page's own code stands before the page manager's: a work page of no
  // width gives 4001, not 2002.
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Pages()->Init(0, 768, 32, 0), 0);
  EXPECT_EQ(m_Trov.GetInitError(), 4001u);
  // A later successful Init does not reset the recorded code; it stays 4001.
  EXPECT_EQ(Pages()->Init(1024, 768, 32, 0), 1);
  EXPECT_EQ(m_Trov.GetInitError(), 4001u);
}

// The window's place and size as SDL and the X server see them.
void WindowGeometry(SDL_Window* w, int& x, int& y, int& cx, int& cy) {
  // SDL_PumpEvents handles pending events first so the position and size read back reflect the
  // window's latest changes.
  SDL_PumpEvents();
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &cx, &cy);
}

TEST_F(WindowTest, WindowAndFullScreenSwitchBackAndForthWithFreshPages) {
  ASSERT_EQ(Start(), 1);
  int sw = 0, sh = 0;
  SDL_Rect bounds;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
  sw = bounds.w;
  sh = bounds.h;
  ASSERT_EQ(m_Trov.GetFullDraw().GetScreenWidth(), sw);

  // Two rounds show the switch can be repeated in both directions and still yield valid pages.
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    ASSERT_EQ(m_Trov.SetFullScreen(), 1);
    EXPECT_TRUE(m_Trov.IsFullScreen());
    EXPECT_TRUE(m_Trov.GetFullDraw().IsFullScreen());
    // The window's WRefCon is 1 while full screen and 0 once windowed again.
    EXPECT_EQ(m_Wnd.GetWRefCon(), 1u);
    ASSERT_TRUE(Pages()->IsValid());
    ASSERT_TRUE(Work()->IsValid());
    // The view page keeps the game's 1024 width even when the window covers the whole display.
    EXPECT_EQ(Pages()->GetViewPage()->GetWidth(), 1024);
    int x, y, cx, cy;
    WindowGeometry(s_pWindow, x, y, cx, cy);
    EXPECT_EQ(cx, sw);
    EXPECT_EQ(cy, sh);

    // The picture is scaled into the largest centred viewport; bars stay
    // black.
    FillRect(Work(), 0, 0, 1024, 768, Color(255, 255, 255));
    FillRect(Work(), 0, 0, 512, 384, Color(255, 0, 0));
    m_Trov.FullSwap();
    Shot shot = Capture();
    ASSERT_EQ(shot.w, sw);
    // For a 1920 x 1080 display: scale = min(1.875, 1.40625) = 1.40625, so the viewport is 1440 x
    // 1080 at (240, 0), and only the side bars exist.
    const double scale = std::min(double(sw) / 1024, double(sh) / 768);
    const int vw = int(1024 * scale + 0.5), vh = int(768 * scale + 0.5);
    const int vx = (sw - vw) / 2, vy = (sh - vh) / 2;
    // Probes sit 2 or 3 pixels inside each edge and beside the red quadrant's corner, leaving room
    // for rounding and filtering at the scaled edges.
    EXPECT_EQ(shot.At(vx + 2, vy + 2), kPagesRed);
    EXPECT_EQ(shot.At(vx + vw - 3, vy + vh - 3), kPagesWhite);
    EXPECT_EQ(shot.At(vx + vw / 2 - 3, vy + vh / 2 - 3), kPagesRed);
    EXPECT_EQ(shot.At(vx + vw / 2 + 3, vy + vh / 2 + 3), kPagesWhite);
    // Bars exist only along the axis with spare room; with an exact 4:3 display neither check
    // runs.
    if (vy > 0) {
      EXPECT_EQ(shot.At(sw / 2, vy - 1), kPagesBlack);
      EXPECT_EQ(shot.At(sw / 2, vy + vh), kPagesBlack);
    }
    if (vx > 0) {
      EXPECT_EQ(shot.At(vx - 1, sh / 2), kPagesBlack);
      EXPECT_EQ(shot.At(vx + vw, sh / 2), kPagesBlack);
    }

    ASSERT_EQ(m_Trov.SetWindowed(), 1);
    EXPECT_TRUE(m_Trov.IsWindowed());
    EXPECT_FALSE(m_Trov.GetFullDraw().IsFullScreen());
    EXPECT_EQ(m_Wnd.GetWRefCon(), 0u);
    WindowGeometry(s_pWindow, x, y, cx, cy);
    EXPECT_EQ(cx, 1024);
    EXPECT_EQ(cy, 768);
    // Back in a window, the 1024 x 768 window is centred on display 0.
    EXPECT_EQ(x, bounds.x + (sw - 1024) / 2);
    EXPECT_EQ(y, bounds.y + (sh - 768) / 2);
    ASSERT_TRUE(Pages()->IsValid());
    ASSERT_TRUE(Work()->IsValid());
    ASSERT_TRUE(Back()->IsValid());
    FillRect(Back(), 0, 0, 1024, 768, Color(128, 128, 128));
    DrawPattern(Work());
    m_Trov.FullSwap();
    ExpectPattern(Capture());
    // After the switch the pages still refill from the back page: the work page reads grey after
    // the swap.
    EXPECT_EQ(PagePixel(ReadPage(Work()), 0, 0), kPagesGrey);
  }
}

TEST_F(WindowTest, MovingSpritesUploadNoPage) {
  ASSERT_EQ(Start(), 1);
  CDirectDrawMgr* mgr = m_Trov.GetDirectDrawMgr();
  FillRect(Back(), 0, 0, 1024, 768, Color(128, 128, 128));
  std::vector<CDirectSurf*> sprites;
  for (int i = 0; i < 10; i++) {
    CDirectSurf* s = mgr->AddOffscreenSurface(64, 64, 0, 0, DDMGR_NO_KEY);
    ASSERT_TRUE(s);
    // Sprite i gets red 25 * i and green 255 - 25 * i, so sprite 0 is pure green.
    s->Fill(Color(25 * i, 255 - 25 * i, 0));
    sprites.push_back(s);
  }
  auto frame = [&](int n) {
    for (int i = 0; i < 10; i++) Work()->GetSurface()->BltFast(i * 90 + n * 5, 100 + n * 7, sprites[i], nullptr, 16);
    m_Trov.FullSwap();
  };
  // The first frame is left out of the count; the upload count is taken after it.
  frame(0);
  const unsigned long uploads = DIRECTDRAWSURFACE3::GetUploadCount();
  for (int n = 1; n < 20; n++) frame(n);
  // Nineteen more frames of blits and swaps add no upload.
  EXPECT_EQ(DIRECTDRAWSURFACE3::GetUploadCount(), uploads);
  Shot shot = Capture();
  // In the last frame (n = 19) sprite 0 sits at (95, 233), so (105, 243) is inside it and green.
  EXPECT_EQ(shot.At(19 * 5 + 10, 100 + 19 * 7 + 10), kPagesGreen);
  // (10, 110) was covered by sprite 0 only in frame 0; later frames leave it to the back page's
  // grey.
  EXPECT_EQ(shot.At(0 + 10, 100 + 10), kPagesGrey);  // erased by the refill
}

// The refill copies from the back page only where the work or the back page
// was drawn since the last refill, the whole page when that is not known,
// and leaves the work page equal to the back page every time.
TEST_F(WindowTest, TheRefillCopiesOnlyWhatWasDrawnSinceTheLastOne) {
  ASSERT_EQ(Start(), 1);
  CDirectDrawMgr* mgr = m_Trov.GetDirectDrawMgr();
  CDirectSurf* sprite = mgr->AddOffscreenSurface(50, 20, 0, 0, DDMGR_NO_KEY);
  ASSERT_TRUE(sprite);
  sprite->Fill(Color(255, 0, 0));
  FillRect(Back(), 0, 0, 1024, 768, Color(128, 128, 128));
  m_Trov.FullSwap();
  // The whole-page refill happens on the first swap, which also leaves the work page equal to the
  // back page before the cases run.
  EXPECT_TRUE(Pages()->GetLastRefill().IsAll()) << "new pages are refilled whole";

  const struct {
    const char* sCase;
    std::function<void()> draw;
    long long nPixels;  // -1: the whole page
  } cases[] = {
      {"nothing drawn", [] {}, 0},
      {"five sprites of 1,000 pixels",
       [&] {
         // Sprites 50 x 20 = 1,000 pixels at x = 100, 250, ..., 700 do not overlap: 5,000 pixels.
         // The next case's sprite at (1000, 760) is clipped to 24 x 8 = 192.
         for (int i = 0; i < 5; i++) Work()->GetSurface()->BltFast(100 + 150 * i, 200, sprite, nullptr, 16);
       },
       5000},
      {"a sprite partly off the page", [&] { Work()->GetSurface()->BltFast(1000, 760, sprite, nullptr, 16); }, 24 * 8},
      {"overlapping sprites count once", [&] {
         // The two rectangles overlap by 40 x 15; the expected 60 x 25 = 1,500 is their bounding
         // box, not the exact union of 1,400.
         Work()->GetSurface()->BltFast(300, 300, sprite, nullptr, 16);
         Work()->GetSurface()->BltFast(310, 305, sprite, nullptr, 16);
       }, 60 * 25},
      {"a fixed object drawn into both pages", [&] {
         // The same 40 x 20 rectangle in both pages counts once: 800 pixels.
         FillRect(Work(), 600, 40, 640, 60, Color(0, 0, 255));
         FillRect(Back(), 600, 40, 640, 60, Color(0, 0, 255));
       }, 800},
      {"a change of the background alone", [&] { FillRect(Back(), 10, 700, 30, 710, Color(0, 255, 0)); }, 200},
      {"pixels locked without a rectangle", [&] {
         // A lock without a rectangle may touch any pixel, so the next refill must copy the whole
         // page.
         Work()->GetSurface()->LockBytes(nullptr);
         Work()->GetSurface()->Unlock();
       }, -1},
      {"a locked rectangle", [&] {
         // An 8 x 4 locked rectangle counts 32 pixels whether or not anything was written.
         RECT rc = {40, 40, 48, 44};
         Work()->GetSurface()->LockBytes(&rc);
         Work()->GetSurface()->Unlock();
       }, 32},
      {"the work page copied to the back page", [&] { Pages()->CopyWorkPageToBackPage(); }, -1},
      {"GL drawing of its own on the page", [&] {
         ASSERT_TRUE(Work()->GetSurface()->GetSurface()->SetPBuffer());
         Work()->GetSurface()->GetSurface()->DonePBuffer();
       }, -1},
  };
  for (const auto& c : cases) {
    c.draw();
    m_Trov.FullSwap();
    // GetLastRefill describes the refill done by the swap just made.
    const CDrawnArea& refill = Pages()->GetLastRefill();
    if (c.nPixels < 0) {
      EXPECT_TRUE(refill.IsAll()) << c.sCase;
    } else {
      EXPECT_FALSE(refill.IsAll()) << c.sCase;
      EXPECT_EQ(refill.GetPixelCount(), c.nPixels) << c.sCase;
    }
    // Whatever was counted, the refill must leave the work page byte-equal to the back page.
    EXPECT_TRUE(ReadPage(Work()) == ReadPage(Back())) << c.sCase;
  }
  mgr->RemoveSurface(sprite);
}

// A sprite moving over many frames leaves no trail on the screen, and what
// the background gains shows from the next frame on.
TEST_F(WindowTest, AMovingSpriteLeavesNoTrailOverManyFrames) {
  ASSERT_EQ(Start(), 1);
  CDirectDrawMgr* mgr = m_Trov.GetDirectDrawMgr();
  CDirectSurf* sprite = mgr->AddOffscreenSurface(40, 40, 0, 0, DDMGR_NO_KEY);
  ASSERT_TRUE(sprite);
  sprite->Fill(Color(255, 0, 0));
  FillRect(Back(), 0, 0, 1024, 768, Color(128, 128, 128));
  for (int n = 0; n < 60; n++) {
    // The sprite is 40 x 40 with y from 300 to 318, so every frame's sprite lies within rows
    // 290..369 scanned below.
    Work()->GetSurface()->BltFast(10 * n, 300 + (n % 7) * 3, sprite, nullptr, 16);
    // The green square added to the back page at frame 30 must show from the following frames on.
    if (n == 30) FillRect(Back(), 900, 100, 920, 120, Color(0, 255, 0));
    m_Trov.FullSwap();
  }
  // The last sprite at (700, 500) lies outside the scanned band, so any red counted there comes
  // from an earlier frame.
  Work()->GetSurface()->BltFast(700, 500, sprite, nullptr, 16);
  m_Trov.FullSwap();
  Shot shot = Capture();
  EXPECT_EQ(shot.At(720, 520), kPagesRed);
  EXPECT_EQ(shot.At(910, 110), kPagesGreen);
  int nRed = 0;
  for (int y = 290; y < 370; y++)
    for (int x = 0; x < 1024; x++) nRed += shot.At(x, y) == kPagesRed;
  EXPECT_EQ(nRed, 0) << "no sprite of an earlier frame is left";
  mgr->RemoveSurface(sprite);
}

TEST_F(WindowTest, SelectingAPaletteAtThirtyTwoBitsDoesNothing) {
  ASSERT_EQ(Start(), 1);
  CPal pal(&m_Trov, 0, 0);
  // At 32 bits Select answers 1 and leaves the view page's depth at 32.
  EXPECT_EQ(pal.Select(), 1);
  EXPECT_EQ(Pages()->GetViewPage()->GetDepth(), 32);
}

}  // namespace
}  // namespace pagetest
