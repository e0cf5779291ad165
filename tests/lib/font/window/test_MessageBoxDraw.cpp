// The message-box drawer on a real engine and window (Xvfb): images placed on
// the back page, text with its shadow, the display of the composed page, the
// shared surfaces that are never made, and the frame tick and posted
// commands held back while a box is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Trov.h"
#include "lib/font/MessageBoxDrawZepFontTrov32.h"
#include "lib/font/ZepText.h"
#include "lib/framework/ZepEventLoop.h"
#include "lib/info/ZepInfo.h"
#include "platform/WinTime.h"
#include "tests/engine/core/window/WindowTestEnv.h"
#include "tests/lib/framework/RecordingApp.h"

namespace {

using pagetest::Color;
using pagetest::Rgb;
using pagetest::WindowTest;

const Rgb kRed = {255, 0, 0}, kGreen = {0, 255, 0}, kBlue = {0, 0, 64}, kWhite = {255, 255, 255},
          kGrey = {128, 128, 128};

std::string DejaVu(const char* file) { return std::string("/usr/share/fonts/truetype/dejavu/") + file; }

// The text object with the fonts from disk: "Primary" (DejaVu Sans Mono, the
// default) and "Comic Sans MS" (DejaVu Sans), as the content pack registers
// its fallback font.
class TestFonts {
 public:
  TestFonts() {
    const std::string text = "[font]\nname=Primary\nfile=" + DejaVu("DejaVuSansMono.ttf") +
                             "\ndefault=true\n[font]\nname=Comic Sans MS\nfile=" + DejaVu("DejaVuSans.ttf") + "\n";
    m_Info.LoadFromBuf(text.c_str(), (int)text.size());
    m_Text.Init(&m_Info, nullptr, nullptr, true);
  }
  CZepText* Text() { return &m_Text; }

 private:
  CZepInfo m_Info;
  CZepText m_Text;
};

bool Near(const Rgb& a, const Rgb& b, int tolerance = 8) {
  for (int i = 0; i < 3; i++)
    if (a[i] - b[i] > tolerance || b[i] - a[i] > tolerance) return false;
  return true;
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
  void Add(int x, int y) {
    if (x < left) left = x;
    if (y < top) top = y;
    if (x > right) right = x;
    if (y > bottom) bottom = y;
    count++;
  }
};

class MessageBoxDrawTest : public WindowTest {
 protected:
  void TearDown() override {
    for (CDirectSurf* s : m_aSurfaces) m_Trov.GetDirectDrawMgr()->RemoveSurface(s);
    m_aSurfaces.clear();
    WindowTest::TearDown();
  }
  // An opaque surface of one colour (made by the engine's surface manager).
  CDirectSurf* Solid(int w, int h, DWORD color, DWORD key = DDMGR_NO_KEY) {
    CDirectSurf* s = m_Trov.GetDirectDrawMgr()->AddOffscreenSurface(w, h, 0, 0, key);
    EXPECT_TRUE(s);
    if (!s) return nullptr;
    RECT rc = {0, 0, w, h};
    s->FillRect(&rc, color);
    m_aSurfaces.push_back(s);
    return s;
  }
  // Starts the engine and a box drawer the way a box state does.
  void StartBox() {
    ASSERT_EQ(Start(), 1);
    FillRect(Back(), 0, 0, 1024, 768, Color(0, 0, 64));
    ASSERT_EQ(m_Box.Init(&m_Trov, true, false, true), 1);
  }
  // Pixels of the back page that are not the background.
  Box Touched(const std::vector<BYTE>& px, int l, int t, int r, int b) {
    Box box;
    for (int y = t; y < b; y++)
      for (int x = l; x < r; x++)
        if (PagePixel(px, x, y) != kBlue) box.Add(x, y);
    return box;
  }

  CMessageBoxDrawZepFontTrov32 m_Box;
  std::vector<CDirectSurf*> m_aSurfaces;
};

// ---------------------------------------------------------------------------
// Start and the shared surfaces

TEST_F(MessageBoxDrawTest, NothingDrawsBeforeInit) {
  ASSERT_EQ(Start(), 1);
  FillRect(Back(), 0, 0, 1024, 768, Color(0, 0, 64));
  TestFonts fonts;
  CDirectSurf* src = Solid(8, 8, Color(255, 0, 0));
  RECT rc = {0, 0, 4, 4};
  EXPECT_EQ(m_Box.Draw(0, 0, src, false), 0);
  EXPECT_EQ(m_Box.Draw(0, 0, src, true), 0);
  EXPECT_EQ(m_Box.Draw(0, 0, "MISSING", 0), 0);
  EXPECT_EQ(m_Box.DrawByCenter(10, 10, src), 0);
  EXPECT_EQ(m_Box.DrawText(Back()->GetSurface(), "A", 0, 0, 100, 100, 20, 1, 1, nullptr, fonts.Text(), 255, 63), 0);
  EXPECT_EQ(m_Box.Darken(src, 50), 0);
  EXPECT_EQ(m_Box.DarkenRect(src, &rc, 50), 0);
  EXPECT_EQ(m_Box.UpdateDisplay(true), 0);
  EXPECT_EQ(m_Box.OnRePaint(true, &m_Trov), 0);
  EXPECT_FALSE(m_Box.GetNeedToUpdateDisplay());
  EXPECT_EQ(Touched(ReadPage(Back()), 0, 0, 1024, 768).count, 0);
  // No engine, or an engine that has not started: still not initialised.
  EXPECT_EQ(m_Box.Init(nullptr, true, false, true), 0);
  CTrov idle;
  EXPECT_EQ(m_Box.Init(&idle, true, false, true), 0);
  EXPECT_FALSE(m_Box.IsInitialized());
  EXPECT_EQ(m_Box.Draw(0, 0, src, false), 0);
}

TEST_F(MessageBoxDrawTest, SharedSurfacesAreNeverMadeSoUsingThemFails) {
  ASSERT_EQ(Start(), 1);
  CMessageBoxDrawZepFontTrov32::InitStatics(&m_Trov);
  EXPECT_EQ(CMessageBoxDrawZepFontTrov32::GetScratchSurf(), nullptr);
  EXPECT_EQ(CMessageBoxDrawZepFontTrov32::GetScratchSurfOld(), nullptr);
  EXPECT_EQ(CMessageBoxDrawZepFontTrov32::GetBackPageCopySurf(), nullptr);
  EXPECT_EQ(m_Box.Init(&m_Trov, true, true, true), 0);
  EXPECT_FALSE(m_Box.IsInitialized());
  EXPECT_EQ(m_Box.Draw(0, 0, Solid(4, 4, Color(255, 0, 0)), false), 0);
  EXPECT_EQ(m_Box.UpdateDisplay(true), 0);
  // With nothing made there is nothing to release, restore or re-make.
  EXPECT_EQ(CMessageBoxDrawZepFontTrov32::TermStatics(&m_Trov), 0);
  EXPECT_EQ(CMessageBoxDrawZepFontTrov32::RestoreStatics(), 0);
  EXPECT_EQ(CMessageBoxDrawZepFontTrov32::OnScreenChangeStatics(&m_Trov), 0);
  // The game's call: without the shared surfaces the box starts.
  EXPECT_EQ(m_Box.Init(&m_Trov, true, false, true), 1);
  EXPECT_TRUE(m_Box.GetNeedToUpdateDisplay());
  m_Box.Term();
  EXPECT_TRUE(m_Box.IsInitialized());
}

// ---------------------------------------------------------------------------
// Images

TEST_F(MessageBoxDrawTest, ADestinationRectanglePlacesTheImageWithoutScalingIt) {
  StartBox();
  CDirectSurf* src = Solid(40, 40, Color(255, 0, 0));
  RECT dest = {100, 50, 110, 60};
  m_Box.SetDestRect(&dest);
  dest.left = 500;  // the rectangle was copied
  // Plain, translucent with alpha 0 (the source unchanged) and with the
  // source's alpha bytes: the whole 40 x 40 source lands at (100, 50).
  for (int mode = 0; mode < 3; mode++) {
    SCOPED_TRACE(mode);
    FillRect(Back(), 0, 0, 1024, 768, Color(0, 0, 64));
    m_Box.SetAlpha(mode == 1, 0);
    m_Box.SetNeedToUpdateDisplay(false);
    EXPECT_EQ(m_Box.Draw(7, 9, src, mode == 2), 1);
    EXPECT_TRUE(m_Box.GetNeedToUpdateDisplay());
    Box b = Touched(ReadPage(Back()), 0, 0, 1024, 768);
    EXPECT_EQ(b.left, 100);
    EXPECT_EQ(b.top, 50);
    EXPECT_EQ(b.right, 139);
    EXPECT_EQ(b.bottom, 89);
    EXPECT_EQ(b.count, 40 * 40);
  }
  // Without a destination rectangle the source goes to the drawing position;
  // a source rectangle takes part of it.
  m_Box.SetAlpha(false, 0);
  m_Box.SetDestRect(nullptr);
  RECT part = {10, 10, 20, 30};
  m_Box.SetSrcRect(&part);
  FillRect(Back(), 0, 0, 1024, 768, Color(0, 0, 64));
  EXPECT_EQ(m_Box.Draw(200, 300, src, false), 1);
  Box b = Touched(ReadPage(Back()), 0, 0, 1024, 768);
  EXPECT_EQ(b.left, 210);
  EXPECT_EQ(b.top, 310);
  EXPECT_EQ(b.right, 219);
  EXPECT_EQ(b.bottom, 329);
}

TEST_F(MessageBoxDrawTest, ColourKeyCentringOtherSurfacesAndDarkening) {
  StartBox();
  const DWORD magenta = 0xFF00FF00;
  CDirectSurf* keyed = Solid(20, 20, Color(255, 0, 255), magenta);
  RECT inner = {5, 5, 15, 15};
  keyed->FillRect(&inner, Color(0, 255, 0));
  // With the key (the box state's setting) only the green middle lands.
  EXPECT_EQ(m_Box.DrawByCenter(100, 100, keyed), 1);
  std::vector<BYTE> px = ReadPage(Back());
  EXPECT_EQ(PagePixel(px, 90, 90), kBlue);
  EXPECT_EQ(PagePixel(px, 95, 95), kGreen);
  EXPECT_EQ(PagePixel(px, 104, 104), kGreen);
  EXPECT_EQ(PagePixel(px, 105, 105), kBlue);
  // Without it the whole square does.
  m_Box.SetBlitWithTransparency(false);
  EXPECT_EQ(m_Box.Draw(300, 100, keyed, false), 1);
  px = ReadPage(Back());
  EXPECT_EQ(PagePixel(px, 300, 100), Rgb({255, 0, 255}));

  // Another destination surface instead of the back page.
  CDirectSurf* other = Solid(64, 64, Color(0, 0, 0));
  m_Box.SetDestSurf(other);
  EXPECT_EQ(m_Box.Draw(2, 3, Solid(4, 4, Color(255, 0, 0)), false), 1);
  BYTE* p = other->LockBytes(nullptr);
  ASSERT_TRUE(p);
  EXPECT_EQ(p[other->GetIndex(2, 3)], 255);
  EXPECT_EQ(p[other->GetIndex(1, 3)], 0);
  other->Unlock();
  m_Box.SetDestSurf(nullptr);

  // Missing sets and images draw nothing.
  EXPECT_EQ(m_Box.Draw(0, 0, (CImageSet*)nullptr, 0), 0);
  EXPECT_EQ(m_Box.Draw(0, 0, "NO_SUCH_SET", 0), 0);
  EXPECT_EQ(m_Box.DrawByCenter(0, 0, (CImageSet*)nullptr, 0), 0);
  EXPECT_EQ(m_Box.Draw(0, 0, (CDirectSurf*)nullptr, false), 0);

  // Darkening the back page: the whole surface, or a rectangle of it.
  CDirectSurf* back = Back()->GetSurface();
  FillRect(Back(), 0, 0, 1024, 768, Color(255, 255, 255));
  RECT half = {0, 0, 512, 768};
  EXPECT_EQ(m_Box.DarkenRect(back, &half, 50), 1);
  EXPECT_EQ(m_Box.DarkenRect(back, nullptr, 50), 0);
  EXPECT_EQ(m_Box.DarkenRect(nullptr, &half, 50), 0);
  EXPECT_EQ(m_Box.Darken(nullptr, 50), 0);
  px = ReadPage(Back());
  const Rgb dark = PagePixel(px, 0, 0);
  EXPECT_LT(dark[0], 160);
  EXPECT_GT(dark[0], 90);
  EXPECT_EQ(PagePixel(px, 511, 767), dark);
  EXPECT_EQ(PagePixel(px, 512, 0), kWhite);
  EXPECT_EQ(m_Box.Darken(back, 0), 1);
  EXPECT_EQ(PagePixel(ReadPage(Back()), 1023, 767), Rgb({0, 0, 0}));
}

// ---------------------------------------------------------------------------
// Display

TEST_F(MessageBoxDrawTest, UpdateDisplayShowsTheBackPageOnlyWhenARedrawIsPending) {
  StartBox();
  FillRect(Work(), 0, 0, 1024, 768, Color(255, 0, 0));
  // Init leaves a redraw pending: the back page is shown.
  EXPECT_EQ(m_Box.UpdateDisplay(false), 1);
  EXPECT_FALSE(m_Box.GetNeedToUpdateDisplay());
  EXPECT_EQ(Capture().At(512, 384), kBlue);
  // Nothing drawn since: nothing is copied.
  FillRect(Back(), 0, 0, 1024, 768, Color(128, 128, 128));
  EXPECT_EQ(m_Box.UpdateDisplay(false), 0);
  EXPECT_EQ(Capture().At(512, 384), kBlue);
  // Forced, it copies again.
  EXPECT_EQ(m_Box.UpdateDisplay(true), 1);
  EXPECT_EQ(Capture().At(512, 384), kGrey);
  // A text draw does not ask for a redraw; an image draw does.
  TestFonts fonts;
  EXPECT_EQ(m_Box.DrawText(Back()->GetSurface(), "Hi", 0, 0, 200, 100, 30, 0, 0, nullptr, fonts.Text(), 255, 0), 1);
  EXPECT_FALSE(m_Box.GetNeedToUpdateDisplay());
  EXPECT_EQ(m_Box.UpdateDisplay(false), 0);
  EXPECT_EQ(m_Box.Draw(600, 400, Solid(10, 10, Color(0, 255, 0)), false), 1);
  EXPECT_EQ(m_Box.UpdateDisplay(false), 1);
  EXPECT_EQ(Capture().At(605, 405), kGreen);
  // The owner can ask for one; the first changed rectangle of a redraw is
  // kept, a second one does not replace it.
  RECT changed = {0, 0, 10, 10};
  m_Box.SetNeedToUpdateDisplay(true, changed);
  EXPECT_TRUE(m_Box.GetNeedToUpdateDisplay());
  m_Box.SetNeedToUpdateDisplay(false, changed);
  EXPECT_FALSE(m_Box.GetNeedToUpdateDisplay());
  // Flipping off while windowed: the page display as before.
  EXPECT_EQ(m_Box.SetFlipping(false, 0, 0, 1024, 768), 1);
  FillRect(Back(), 0, 0, 1024, 768, Color(255, 255, 255));
  EXPECT_EQ(m_Box.UpdateDisplay(true), 1);
  EXPECT_EQ(Capture().At(1, 1), kWhite);
}

// The box the way a box state composes it: a framed panel centred on the
// screen, its text with a shadow, then the display. The window shows both
// at the expected place.
TEST_F(MessageBoxDrawTest, AComposedBoxShowsItsFrameAndTextInTheWindow) {
  StartBox();
  TestFonts fonts;
  ASSERT_TRUE(fonts.Text()->GetFont("Comic Sans MS"));
  // A 400 x 200 panel: a white frame 4 px wide around a grey middle.
  CDirectSurf* panel = Solid(400, 200, Color(255, 255, 255));
  RECT middle = {4, 4, 396, 196};
  panel->FillRect(&middle, Color(128, 128, 128));
  ASSERT_EQ(m_Box.DrawByCenter(512, 384, panel), 1);  // (312, 284) to (711, 483)
  // Red text with a black shadow 3 px down and right, in the panel's inside.
  ASSERT_EQ(m_Box.DrawColorShadowText(Back()->GetSurface(), "OK then", 332, 304, 692, 464, 40, 3, 3, nullptr,
                                      fonts.Text(), 255, 255, 255, 0, 0, 0, 0, 0),
            1);
  ASSERT_EQ(m_Box.UpdateDisplay(false), 1);

  Shot shot = Capture();
  ASSERT_EQ(shot.w, 1024);
  ASSERT_EQ(shot.h, 768);
  // The frame and its surroundings.
  for (auto pt : {std::make_pair(312, 284), std::make_pair(711, 483), std::make_pair(315, 400),
                  std::make_pair(500, 480)})
    EXPECT_EQ(shot.At(pt.first, pt.second), kWhite) << pt.first << "," << pt.second;
  EXPECT_EQ(shot.At(311, 284), kBlue);
  EXPECT_EQ(shot.At(712, 483), kBlue);
  EXPECT_EQ(shot.At(512, 484), kBlue);
  EXPECT_EQ(shot.At(320, 300), kGrey);
  // The text: red pixels only inside the text box, centred in it; the shadow
  // (black) only near them.
  Box red, black;
  for (int y = 0; y < 768; y++)
    for (int x = 0; x < 1024; x++) {
      Rgb c = shot.At(x, y);
      if (Near(c, kRed, 40)) red.Add(x, y);
      if (Near(c, Rgb({0, 0, 0}), 10)) black.Add(x, y);
    }
  ASSERT_GT(red.count, 200);
  EXPECT_GE(red.left, 332);
  EXPECT_LE(red.right, 692);
  EXPECT_GE(red.top, 304);
  EXPECT_LE(red.bottom, 464);
  EXPECT_NEAR((red.left + red.right) / 2, 512, 12);
  EXPECT_NEAR((red.top + red.bottom) / 2, 384, 16);
  ASSERT_GT(black.count, 50);
  EXPECT_GT(black.right, red.right);
  EXPECT_GT(black.bottom, red.bottom);
  EXPECT_LE(black.right, red.right + 4);
  EXPECT_GE(black.left, red.left);
}

TEST_F(MessageBoxDrawTest, TextWithoutAFontNameUsesComicSansMS) {
  StartBox();
  TestFonts fonts;
  ASSERT_TRUE(fonts.Text()->GetFont("Comic Sans MS"));
  ASSERT_STRNE(fonts.Text()->GetDefaultFont()->GetName(), "Comic Sans MS");
  auto drawn = [&](const char* font) {
    FillRect(Back(), 0, 0, 1024, 768, Color(0, 0, 0));
    EXPECT_EQ(m_Box.DrawText(Back()->GetSurface(), "Welcome home", 0, 0, 299, 79, 24, 2, 2, font, fonts.Text(), 255,
                             63),
              1);
    return ReadPage(Back());
  };
  const std::vector<BYTE> none = drawn(nullptr), comic = drawn("Comic Sans MS"), primary = drawn("Primary");
  ASSERT_FALSE(none.empty());
  EXPECT_TRUE(none == comic);
  EXPECT_FALSE(none == primary);
  // Some text landed; plain text is white.
  int brightest = 0, coloured = 0;
  for (size_t i = 0; i + 3 < none.size(); i += 4) {
    if (none[i] > brightest) brightest = none[i];
    if (none[i] != none[i + 1] || none[i] != none[i + 2]) coloured++;
  }
  EXPECT_GE(brightest, 250);
  EXPECT_EQ(coloured, 0);
  // Nothing to draw on, nothing to draw with: nothing drawn.
  EXPECT_EQ(m_Box.DrawText(nullptr, "x", 0, 0, 10, 10, 10, 0, 0, nullptr, fonts.Text(), 255, 0), 0);
  EXPECT_EQ(m_Box.DrawText(Back()->GetSurface(), "x", 0, 0, 10, 10, 10, 0, 0, nullptr, nullptr, 255, 0), 0);
  EXPECT_EQ(m_Box.DrawColorText(Back()->GetSurface(), nullptr, 0, 0, 10, 10, 10, 0, 0, nullptr, fonts.Text(), 255, 0,
                                1, 2, 3),
            0);
}

// ---------------------------------------------------------------------------
// The wait before each text draw

class MessageBoxWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ClearPostedMessages();
    ZepGameAppInit_struct init;
    memset(&init, 0, sizeof(init));
    init.dwSize = ZEPGAMEAPP_INIT_SIZE;
    init.dwFlags = ZEPGAMEAPP_WINDOWED;
    strcpy(init.szAppName, "GABLEWOOD2");
    init.nWidth = 1024;
    init.nHeight = 768;
    ASSERT_EQ(m_App.Init(&init, nullptr, nullptr), 1);
    ASSERT_EQ(m_Trov.Init(m_App.GetGameWnd(), 1024, 768, 32, pagetest::kWindowed), 1);
    ASSERT_EQ(m_Box.Init(&m_Trov, true, false, true), 1);
    m_App.m_onCommand = [this](UINT id) {
      if (id != kDrawCommand) return false;
      DrawBox("command");
      return true;
    };
    m_Log.lines.clear();
  }
  void TearDown() override {
    CZepEventLoop::RemoveTimer();
    m_Trov.Term();
    m_App.Term();
    ClearPostedMessages();
  }
  // What reached the game, without the pointer's moves.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const std::string& l : m_Log.lines)
      if (l.compare(0, 5, "mouse") != 0) out.push_back(l);
    return out;
  }
  // Serves the posted messages that are left.
  static void Drain() {
    for (int i = 0; i < 20 && CountPostedMessages() > 0; i++) Sleep(0);
  }
  // Draws a box's text; a command posted meanwhile waits.
  void DrawBox(const char* who) {
    m_Log.Add("%s draws", who);
    m_App.GetGameWnd()->PostCommand(kLateCommand, 0);
    m_Box.DrawText(m_Trov.GetPageMgr()->GetBackPage()->GetSurface(), "Are you sure?", 100, 100, 500, 200, 30, 2, 2,
                   nullptr, m_Fonts.Text(), 255, 63);
    m_Box.DrawText(m_Trov.GetPageMgr()->GetBackPage()->GetSurface(), "Yes / No", 100, 200, 500, 300, 30, 2, 2, nullptr,
                   m_Fonts.Text(), 255, 63);
    m_Log.Add("%s done", who);
  }
  static void Tick(void* user) {
    MessageBoxWaitTest* self = static_cast<MessageBoxWaitTest*>(user);
    if (self->m_nTicks++ == 0)
      self->DrawBox("tick");
    else
      self->m_Log.Add("tick");
  }

  enum { kDrawCommand = 40100, kLateCommand = 40101 };
  gwtest::CallLog m_Log;
  gwtest::CRecordingApp m_App{&m_Log};
  CTrov m_Trov;
  CMessageBoxDrawZepFontTrov32 m_Box;
  TestFonts m_Fonts;
  int m_nTicks = 0;
};

TEST_F(MessageBoxWaitTest, ACommandPostedDuringABoxDrawWaitsUntilTheDrawIsOver) {
  // Drawn from a command handler.
  m_App.GetGameWnd()->PostCommand(kDrawCommand, 0);
  CZepEventLoop::RunFor(40);
  Drain();
  EXPECT_EQ(Lines(),
            std::vector<std::string>({"app command 0 40100 0", "command draws", "command done",
                                      "app command 0 40101 0", "wnd command 0 40101 0", "mgr command 0 40101 0"}));

  // Drawn from the frame tick (every millisecond here, so several fall due
  // during the draw's waits): neither the tick nor the command re-enters.
  m_Log.lines.clear();
  CZepEventLoop::InstallTimer(0, 1, Tick, this);
  CZepEventLoop::RunFor(40);
  CZepEventLoop::RunFor(5);
  CZepEventLoop::RemoveTimer();
  Drain();
  std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "tick draws");
  EXPECT_EQ(lines[1], "tick done");
  EXPECT_EQ(lines[2], "app command 0 40101 0");
  EXPECT_EQ(m_Log.Count("app command 0 40101 0"), 1);
  EXPECT_GT(m_nTicks, 1);

  // Drawn outside any handler: the draw itself holds the command back.
  m_Log.lines.clear();
  DrawBox("caller");
  EXPECT_EQ(Lines(), std::vector<std::string>({"caller draws", "caller done"}));
  EXPECT_EQ(CountPostedMessages(), 1);
  Sleep(0);
  EXPECT_EQ(m_Log.Count("app command 0 40101 0"), 1);
  EXPECT_EQ(CountPostedMessages(), 0);
}

}  // namespace

namespace {

// Full screen with flipping off the box copies the back page straight onto
// the visible surface: only the limit rectangle when one is set.
TEST_F(MessageBoxDrawTest, FullScreenWithoutFlippingCopiesTheLimitRectangle) {
  StartBox();
  ASSERT_EQ(m_Trov.SetFullScreen(), 1);
  Shot first = Capture();
  ASSERT_GT(first.w, 0);
  const double scale = std::min(double(first.w) / 1024, double(first.h) / 768);
  const int vx = (first.w - int(1024 * scale + 0.5)) / 2, vy = (first.h - int(768 * scale + 0.5)) / 2;
  auto shown = [&](const Shot& shot, int x, int y) { return shot.At(vx + int(x * scale), vy + int(y * scale)); };

  FillRect(Work(), 0, 0, 1024, 768, Color(255, 0, 0));
  m_Trov.FullSwap();
  EXPECT_EQ(shown(Capture(), 200, 200), kRed);

  FillRect(Back(), 0, 0, 1024, 768, Color(0, 255, 0));
  // Left and top not above 0: no limit, the whole page.
  EXPECT_EQ(m_Box.SetFlipping(false, 0, 0, 1024, 768), 1);
  EXPECT_EQ(m_Box.UpdateDisplay(true), 1);
  Shot shot = Capture();
  EXPECT_EQ(shown(shot, 50, 50), kGreen);
  EXPECT_EQ(shown(shot, 1000, 700), kGreen);

  FillRect(Back(), 0, 0, 1024, 768, Color(255, 255, 255));
  EXPECT_EQ(m_Box.SetFlipping(false, 100, 100, 300, 300), 1);
  EXPECT_EQ(m_Box.UpdateDisplay(true), 1);
  shot = Capture();
  EXPECT_EQ(shown(shot, 200, 200), kWhite);
  EXPECT_EQ(shown(shot, 50, 50), kGreen);
  EXPECT_EQ(shown(shot, 400, 400), kGreen);

  // A changed rectangle given with the redraw narrows the copy further.
  FillRect(Back(), 0, 0, 1024, 768, Color(128, 128, 128));
  RECT changed = {150, 150, 250, 250};
  m_Box.SetNeedToUpdateDisplay(true, changed);
  EXPECT_EQ(m_Box.UpdateDisplay(false), 1);
  shot = Capture();
  EXPECT_EQ(shown(shot, 200, 200), kGrey);
  EXPECT_EQ(shown(shot, 120, 120), kWhite);
  // A draw may change anything: it drops the narrowing.
  m_Box.SetNeedToUpdateDisplay(false);
  m_Box.SetNeedToUpdateDisplay(true, changed);
  EXPECT_EQ(m_Box.Draw(900, 700, Solid(4, 4, Color(255, 0, 0)), false), 1);
  EXPECT_EQ(m_Box.UpdateDisplay(false), 1);
  EXPECT_EQ(shown(Capture(), 120, 120), kGrey);
  // The switch back drops every surface of the surface manager.
  ASSERT_EQ(m_Trov.SetWindowed(), 1);
  m_aSurfaces.clear();
}

}  // namespace

namespace {

// The shared slots when something has filled them (the game never does):
// a box drawer then starts with them, copies the work page into the
// back-page copy, and the class releases, restores and forgets them.
class PlantedStatics : public CMessageBoxDrawZepFontTrov32 {
 public:
  static void Plant(CDirectSurf* scratch, CDirectSurf* old, CDirectSurf* copy) {
    m_pScratchSurf = scratch;
    m_pScratchSurfOld = old;
    m_pBackPageCopy = copy;
  }
};

TEST_F(MessageBoxDrawTest, SharedSurfacesMadeElsewhereAreUsedReleasedAndForgotten) {
  ASSERT_EQ(Start(), 1);
  CDirectDrawMgr* mgr = m_Trov.GetDirectDrawMgr();
  auto make = [&] { return mgr->AddOffscreenSurface(1024, 768, 0, 0, DDMGR_NO_KEY); };
  CDirectSurf* scratch = make();
  CDirectSurf* copy = make();
  ASSERT_TRUE(scratch && copy);
  PlantedStatics::Plant(scratch, nullptr, copy);
  FillRect(Work(), 0, 0, 1024, 768, Color(0, 255, 0));
  EXPECT_EQ(m_Box.Init(&m_Trov, true, true, true), 1);
  BYTE* p = copy->LockBytes(nullptr);
  ASSERT_TRUE(p);
  EXPECT_EQ(p[1], 255);  // green: the work page was copied
  copy->Unlock();
  // A repaint copies the back page into the scratch surface.
  FillRect(Back(), 0, 0, 1024, 768, Color(255, 0, 0));
  EXPECT_EQ(m_Box.OnRePaint(false, &m_Trov), 1);
  p = scratch->LockBytes(nullptr);
  ASSERT_TRUE(p);
  EXPECT_EQ(p[0], 255);
  scratch->Unlock();
  EXPECT_EQ(CMessageBoxDrawZepFontTrov32::RestoreStatics(), 1);
  // A screen change forgets them (the surface manager already dropped every
  // surface) and makes none.
  EXPECT_EQ(CMessageBoxDrawZepFontTrov32::OnScreenChangeStatics(&m_Trov), 1);
  EXPECT_EQ(CMessageBoxDrawZepFontTrov32::GetScratchSurf(), nullptr);
  EXPECT_EQ(CMessageBoxDrawZepFontTrov32::GetBackPageCopySurf(), nullptr);
  // Release goes through the surface manager and empties every slot.
  PlantedStatics::Plant(scratch, nullptr, copy);
  EXPECT_EQ(CMessageBoxDrawZepFontTrov32::TermStatics(nullptr), 0);
  EXPECT_EQ(CMessageBoxDrawZepFontTrov32::TermStatics(&m_Trov), 1);
  EXPECT_EQ(CMessageBoxDrawZepFontTrov32::GetScratchSurf(), nullptr);
  EXPECT_EQ(CMessageBoxDrawZepFontTrov32::GetScratchSurfOld(), nullptr);
  EXPECT_EQ(CMessageBoxDrawZepFontTrov32::GetBackPageCopySurf(), nullptr);
  EXPECT_EQ(CMessageBoxDrawZepFontTrov32::RestoreStatics(), 0);
}

}  // namespace
