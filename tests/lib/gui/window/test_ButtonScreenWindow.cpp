// A screen of drawn buttons on the real game window: injected SDL motion
// and clicks go through the event loop and the window's mouse handlers to
// the GUI manager; the engine draws the frames into its pages and shows
// them; the window is read back from the X server.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/Page.h"
#include "engine/core/PageMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/dsound/DirectSoundMgrStreamRez.h"
#include "lib/framework/ZepGameApp.h"
#include "lib/framework/ZepGameMgr.h"
#include "lib/framework/ZepGameWnd.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "platform/WinInput.h"
#include "platform/WinTime.h"
#include "platform/host/HostAudio.h"
#include "platform/host/HostEvents.h"
#include "tests/support/WindowShot.h"
#include "platform/host/HostKeys.h"
#include "platform/host/HostWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"

namespace {

typedef gwtest::Rgb Rgb;

// The colours of the frames: 1 normal, 2 pressed, 3 disabled, 4 hilited.
const Rgb kFrameColour[5] = {{0, 0, 0}, {40, 60, 200}, {200, 30, 30}, {128, 128, 128}, {250, 220, 40}};

// The screen's game window: the mouse goes to the screen's GUI manager, and
// the commands the buttons post are recorded.
class CScreenWnd : public CZepGameWnd {
 public:
  BOOL OnMouseMove(UINT flags, int x, int y) override {
    return m_pGui && m_pGui->OnMouseMove(static_cast<unsigned short>(flags), x, y);
  }
  BOOL OnLButtonDown(UINT flags, int x, int y) override {
    return m_pGui && m_pGui->OnLButtonDown(static_cast<unsigned short>(flags), x, y);
  }
  BOOL OnLButtonUp(UINT flags, int x, int y) override {
    return m_pGui && m_pGui->OnLButtonUp(static_cast<unsigned short>(flags), x, y);
  }
  BOOL OnCommand(UINT, UINT id, LPARAM) override {
    m_aCommands.push_back(static_cast<int>(id));
    return 1;
  }
  CZepGuiMgr* m_pGui = nullptr;
  std::vector<int> m_aCommands;
};

class CScreenApp : public CZepGameApp {
 public:
  CZepGameWnd* OnCreateGameWindow() override { return new CScreenWnd; }
  CZepGameMgr* OnCreateGameManager() override { return new CZepGameMgr; }
  CScreenWnd* Wnd() const { return static_cast<CScreenWnd*>(m_pGameWnd); }
};

int DoNothing(CDynamic*) { return 1; }

class ButtonScreenWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ClearPostedMessages();
    HostKeys_ClearKeyState();
    HostAudio_SetPullMode(true);
    HostWindow_SetScreenSizeOverride(1280, 800);
    ASSERT_TRUE(HostEvents_Init());
    // Only injected input reaches the window.
    gwtest::IgnoreRealPointerAndFocus(true);
    ASSERT_TRUE(m_App.Init(nullptr, "Buttons", "GUITEST", "", ZEPGAMEAPP_WINDOWED | ZEPGAMEAPP_CENTERED, 1024, 768));
    m_pWnd = m_App.Wnd();
    m_pWindow = m_pWnd->GetNativeWindow();
    ASSERT_NE(nullptr, m_pWindow);
    Pump();
    ASSERT_EQ(1, m_Trov.Init(m_pWnd->GetHandle(), 1024, 768, 32, 0x1680));
    m_Trov.GetLogicMgr()->AddLogic(DoNothing, "DoNothing", 0);
    ZepGui_AddSpriteButtonLogic(&m_Trov);
    m_pSet = MakeButtonSet("SCREEN_BUTTON", 120, 50);
    ASSERT_NE(nullptr, m_pSet);
    AddSounds();
    m_Gui.Init(m_pWnd->GetHandle(), nullptr);
    m_pWnd->m_pGui = &m_Gui;
    // A dark background on the back page: the buttons are tiles into it.
    FillPage(m_Trov.GetPageMgr()->GetBackPage(), {10, 30, 20});
    FillPage(static_cast<CVirtPage*>(m_Trov.GetPageMgr()->GetWorkPage()), {10, 30, 20});
  }
  void TearDown() override {
    if (m_pWnd) m_pWnd->m_pGui = nullptr;
    m_Gui.Term();
    m_Trov.Term();
    m_App.Term();
    gwtest::IgnoreRealPointerAndFocus(false);
    HostWindow_SetScreenSizeOverride(0, 0);
    HostAudio_SetPullMode(false);
    ClearPostedMessages();
    HostKeys_ClearKeyState();
  }

  CImageSet* MakeButtonSet(const char* pName, int w, int h) {
    for (int n = 1; n <= 4; n++) {
      CImage* p = m_Trov.GetImageMgr()->AddImage(w, h, pName, n, 0);
      if (!p || !p->GetSurface()) return nullptr;
      RECT rc = {0, 0, w, h};
      const Rgb& c = kFrameColour[n];
      p->GetSurface()->FillRect(&rc, Colour(c));
    }
    return m_Trov.GetImageMgr()->GetImageSet(pName);
  }
  static DWORD Colour(const Rgb& c) {
    return DWORD(c[0]) | DWORD(c[1]) << 8 | DWORD(c[2]) << 16 | 0xFF000000u;
  }
  static void FillPage(CVirtPage* page, const Rgb& c) {
    RECT rc = {0, 0, 1024, 768};
    page->GetSurface()->FillRect(&rc, Colour(c));
  }
  void AddSounds() {
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = 1;
    f.nSamplesPerSec = 22050;
    f.wBitsPerSample = 16;
    f.nBlockAlign = 2;
    f.nAvgBytesPerSec = 44100;
    m_pClick = m_Trov.GetSoundMgr()->AddSound(ZEPGUI_SOUND_NAME_CLICK, &f, 4410, 0xC0);
    m_pGrow = m_Trov.GetSoundMgr()->AddSound(ZEPGUI_SOUND_NAME_HOVER, &f, 4410, 0xC0);
  }
  static int Voices(CSound* p) {
    int n = 0;
    if (!p) return -1;
    for (CDirectSoundBufferInst* v = p->GetBuffer()->GetInstList().GetFirstInst(); v; v = CInstBufList::NextInst(v))
      if (v->IsPlaying()) n++;
    return n;
  }
  CZepGuiTrov32ButtonCtrl* AddButton(int nID, int x, int y, int nCommand, int nFlags) {
    CZepGuiTrov32ButtonCtrl* b = new CZepGuiTrov32ButtonCtrl;
    EXPECT_TRUE(b->Init(nID, x, y, nCommand, &m_Trov, "SCREEN_BUTTON", 0, nFlags));
    EXPECT_TRUE(m_Gui.AddControl(b, true));
    return b;
  }

  // Lets the event loop deliver what was injected and posted.
  void Pump() {
    for (int i = 0; i < 3; i++) Sleep(0);
  }
  // One frame of the screen, 25 ms of the test clock: input, the GUI, then
  // the engine's frame.
  void Frame() {
    m_Clock.Advance(25);
    Pump();
    m_Gui.Update();
    m_Gui.Draw(false);
    m_Trov.UpdateObjects(1);
    m_Trov.DrawFixedObjects();
    m_Trov.DrawDynamicObjects();
    m_Trov.FullSwap();
  }

  // What the window shows, asked of the X server.
  typedef gwtest::WindowShot Shot;
  Shot Capture() {
    Shot shot = gwtest::CaptureWindow(m_pWindow);
    const char* dir = std::getenv("GW_GUI_SHOTS");
    if (dir && shot.w > 0)
      shot.Save(std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                std::to_string(++m_nShots) + ".ppm");
    return shot;
  }
  // The frame a button shows, told by the colour at its centre; 0 for
  // none of them.
  static int FrameAt(const Shot& shot, int x, int y) {
    Rgb c = shot.At(x, y);
    for (int n = 1; n <= 4; n++)
      if (c == kFrameColour[n]) return n;
    return 0;
  }

  gwtest::FakeClock m_Clock{1000};
  CScreenApp m_App;
  CScreenWnd* m_pWnd = nullptr;
  SDL_Window* m_pWindow = nullptr;
  CTrov m_Trov;
  CImageSet* m_pSet = nullptr;
  CSound* m_pClick = nullptr;
  CSound* m_pGrow = nullptr;
  CZepGuiMgr m_Gui;
  int m_nShots = 0;
};

TEST_F(ButtonScreenWindowTest, InjectedMotionAndClicksGiveCommandsHighlightAndPressedFrames) {
  // Three buttons of 120 x 50: two hilite on hover, the third is disabled.
  AddButton(1, 200, 300, 40001, 640);
  AddButton(2, 500, 300, 40002, 640);
  CZepGuiTrov32ButtonCtrl* off = AddButton(3, 800, 300, 40003, 640);
  off->SetDisabled();
  Frame();
  Frame();
  Shot s = Capture();
  ASSERT_GT(s.w, 0) << "no window capture";
  EXPECT_EQ(1, FrameAt(s, 199, 299));
  EXPECT_EQ(1, FrameAt(s, 499, 299));
  EXPECT_EQ(3, FrameAt(s, 799, 299));
  // The picture is centred on the stored centre (199, 299): x 139..258,
  // y 274..323 (its hit rectangle is one pixel right and down of that).
  EXPECT_EQ(1, FrameAt(s, 139, 274));
  EXPECT_EQ(1, FrameAt(s, 258, 323));
  EXPECT_EQ(0, FrameAt(s, 138, 299));
  EXPECT_EQ(0, FrameAt(s, 259, 299));
  EXPECT_EQ(0, FrameAt(s, 199, 324));

  // The pointer comes onto the first button: hilited, the hover sound.
  gwtest::InjectMouseMove(m_pWindow, 210, 305, 5, 5);
  Frame();
  s = Capture();
  EXPECT_EQ(4, FrameAt(s, 199, 299));
  EXPECT_EQ(1, FrameAt(s, 499, 299));
  EXPECT_EQ(1, Voices(m_pGrow));
  EXPECT_EQ(0, Voices(m_pClick));

  // Over to the second and pressed there: the first goes back to normal,
  // the second shows pressed; nothing posted yet.
  gwtest::InjectMouseMove(m_pWindow, 505, 300, 295, -5);
  gwtest::InjectMouseButton(m_pWindow, 505, 300, SDL_BUTTON_LEFT, true);
  Frame();
  s = Capture();
  EXPECT_EQ(1, FrameAt(s, 199, 299));
  EXPECT_EQ(2, FrameAt(s, 499, 299));
  EXPECT_TRUE(m_pWnd->m_aCommands.empty());
  EXPECT_TRUE(Button()) << "the event loop saw the button go down";
  EXPECT_EQ(2, Voices(m_pGrow));

  // Released on it: one command, the click, hilited again.
  gwtest::InjectMouseButton(m_pWindow, 505, 300, SDL_BUTTON_LEFT, false);
  Frame();
  Frame();
  s = Capture();
  EXPECT_EQ(std::vector<int>{40002}, m_pWnd->m_aCommands);
  EXPECT_EQ(1, Voices(m_pClick));
  EXPECT_EQ(4, FrameAt(s, 499, 299));
  EXPECT_FALSE(Button());

  // The disabled button takes a click and does nothing.
  gwtest::InjectMouseMove(m_pWindow, 800, 300, 295, 0);
  gwtest::InjectClick(m_pWindow, 800, 300);
  Frame();
  Frame();
  s = Capture();
  EXPECT_EQ(3, FrameAt(s, 799, 299));
  EXPECT_EQ(1, FrameAt(s, 499, 299)) << "the pointer left the second button";
  EXPECT_EQ(std::vector<int>{40002}, m_pWnd->m_aCommands);

  // Pressed on the first, dragged off, released elsewhere: no command and
  // the normal frame again.
  gwtest::InjectMouseMove(m_pWindow, 200, 300, -600, 0);
  gwtest::InjectMouseButton(m_pWindow, 200, 300, SDL_BUTTON_LEFT, true);
  Frame();
  EXPECT_EQ(2, FrameAt(Capture(), 199, 299));
  gwtest::InjectMouseMove(m_pWindow, 350, 500, 150, 200);
  gwtest::InjectMouseButton(m_pWindow, 350, 500, SDL_BUTTON_LEFT, false);
  Frame();
  Frame();
  s = Capture();
  EXPECT_EQ(1, FrameAt(s, 199, 299));
  EXPECT_EQ(std::vector<int>{40002}, m_pWnd->m_aCommands);
  EXPECT_EQ(1, Voices(m_pClick));
}

TEST_F(ButtonScreenWindowTest, ASpriteButtonFadesInOverTheBackground) {
  CZepGuiTrov32SpriteButtonCtrl* b = new CZepGuiTrov32SpriteButtonCtrl;
  ASSERT_TRUE(b->Init(5, 500, 500, 10, 40005, &m_Trov, m_pSet, ZEPGUI_FLAG_FADEIN));
  ASSERT_TRUE(m_Gui.AddControl(b, true));
  Frame();
  EXPECT_EQ(0, FrameAt(Capture(), 499, 499)) << "hidden when the fade starts";
  // Half way through the 650 ms fade the button is drawn blended; at the
  // end as it is.
  for (int i = 0; i < 13; i++) Frame();
  Rgb half = Capture().At(499, 499);
  EXPECT_NE(half, kFrameColour[1]);
  EXPECT_NE(half, (Rgb{10, 30, 20}));
  for (int i = 0; i < 14; i++) Frame();
  Shot s = Capture();
  EXPECT_EQ(1, FrameAt(s, 499, 499));
  gwtest::InjectMouseMove(m_pWindow, 500, 500, 1, 1);
  gwtest::InjectClick(m_pWindow, 500, 500);
  Frame();
  Frame();
  EXPECT_EQ(std::vector<int>{40005}, m_pWnd->m_aCommands);
}

}  // namespace
