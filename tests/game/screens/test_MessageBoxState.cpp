// The generic message box on a display-free engine: opening over a screen,
// the setup statics, the keys, the mouse, the button row, the frames of the
// buttons and what they keep under them, the header fallbacks, the About
// box and the closing order (pop, then 42045 with the box id).
#include <array>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/screens/BoxLinks.h"
#include "game/screens/DialogUtils.h"
#include "game/screens/MessageBoxCtrls.h"
#include "game/screens/MessageBoxState.h"
#include "lib/font/ZepText.h"
#include "tests/game/screens/ScreensTest.h"
#include "tests/lib/font/FontTestSupport.h"

namespace {

typedef std::array<int, 3> Rgb;

// Pictures made in the test, each one flat colour.
const Rgb kBoxColour = {40, 90, 140};
const Rgb kUnderColour = {200, 30, 30};
const Rgb kHeaderColour = {10, 200, 10};
const Rgb kOtherHeaderColour = {250, 250, 0};
// Button frames 1 normal, 2 pressed, 3 disabled, 4 lit.
const Rgb kFrameColours[5] = {{0, 0, 0}, {100, 100, 100}, {120, 0, 120}, {60, 60, 60}, {255, 255, 255}};

// The screen under the boxes: paints the work page in one colour when it is
// asked to repaint, and keeps the order of what happens to it.
class CScreenUnder : public CBaseState {
 public:
  static std::vector<std::string>& Log() {
    static std::vector<std::string> s_Log;
    return s_Log;
  }
  BOOL OnRePaint(bool) override {
    CPageMgr* pPages = g_pTrov->GetPageMgr();
    CDirectSurf* pWork = pPages->GetWorkPage() ? static_cast<CVirtPage*>(pPages->GetWorkPage())->GetSurface() : nullptr;
    if (pWork) Paint(pWork, {0, 0, pWork->GetWidth(), pWork->GetHeight()}, kUnderColour);
    Log().push_back("repaint");
    return 1;
  }
  BOOL OnPop(DWORD dwID) override {
    Log().push_back("pop " + std::to_string(dwID));
    return 1;
  }
  BOOL OnCommand(int, int nID, LPARAM lParam) override {
    if (nID == GAMECMD_BOXANSWER) Log().push_back("closed " + std::to_string(lParam));
    return 0;
  }
  static void Paint(CDirectSurf* pSurf, RECT rc, const Rgb& c) {
    BYTE* p = pSurf->LockBytes(nullptr);
    if (!p) return;
    for (int y = rc.top; y < rc.bottom; y++)
      for (int x = rc.left; x < rc.right; x++) {
        BYTE* q = p + size_t(y) * pSurf->GetPitch() + size_t(x) * 4;
        q[0] = BYTE(c[0]), q[1] = BYTE(c[1]), q[2] = BYTE(c[2]), q[3] = 255;
      }
    pSurf->Unlock();
  }
};
CZepGameState* MakeScreenUnder() { return new CScreenUnder; }

using screenstest::GameTexts;

class MessageBoxTest : public screenstest::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    MakeColouredSet("GAME_MESSAGEBOXES", {1}, 400, 240, kBoxColour);
    MakeColouredSet("GAME_MESSAGEBOXHEADERS_DEFAULT", {1}, 200, 60, kHeaderColour);
    MakeButtonSet("GAME_BUTTONS_OK", 100);
    MakeButtonSet("GAME_BUTTONS_YES", 120);
    MakeButtonSet("GAME_BUTTONS_NO", 90);
    MakeButtonSet("GAME_BUTTONS_CANCEL", 80);
    CStateMgr::SetStateMaker(GAMESTATE_TITLE, MakeScreenUnder);
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_TITLE));
    CScreenUnder::Log().clear();
    g_dwGameTime = 5000;
    // The controls post to the game window.
    m_hOldWnd = g_hWnd;
    g_hWnd = reinterpret_cast<HWND>(&m_Wnd);
  }
  void TearDown() override {
    g_hWnd = m_hOldWnd;
    GameTexts::Empty();
    ScreensTest::TearDown();
  }
  void MakeColouredSet(const char* sName, std::initializer_list<int> frames, int w, int h, const Rgb& c) {
    for (int n : frames) {
      CImage* pImage = m_Trov.GetImageMgr()->AddImage(w, h, sName, n, 0);
      ASSERT_NE(pImage, nullptr);
      CScreenUnder::Paint(pImage->GetSurface(), {0, 0, w, h}, c);
    }
  }
  void MakeButtonSet(const char* sName, int w) {
    for (int n = 1; n <= 4; n++) MakeColouredSet(sName, {n}, w, 40, kFrameColours[n]);
  }
  HWND m_hOldWnd = nullptr;
  Rgb Back(int x, int y) { return Pixel(*m_Trov.Pages()->m_pBack, x, y); }
  CMessageBoxState* Box() { return dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState()); }
  // Hands the posted commands to the game manager, as the window would.
  void Pump() {
    MSG msg;
    for (int i = 0; i < 4; i++)
      while (TakePostedMessage(&msg))
        if (msg.message == WM_COMMAND) g_GameMgr.OnCommand(0, (UINT)msg.wParam, msg.lParam);
  }
  void OpenOK(int nID = 77) {
    CMessageBoxState::Do(nID, "GAME_MESSAGEBOXHEADERS_DEFAULT", "Body", MBCMD_OK, 0, 0, 0, true, 16, false);
  }
  // The centres of the controls of the open box, left to right.
  std::vector<int> ButtonCentres() {
    std::vector<int> xs;
    CZepGuiMgr& gui = Box()->GetGuiMgr();
    // The x the control was placed on: its rectangle is its picture centred there.
    for (CZepGuiCtrl* p = gui.GetFirstControl(); p; p = gui.GetNextControl())
      xs.push_back(p->GetRectLeft() + (p->GetRect().right - p->GetRect().left + 1) / 2);
    return xs;
  }
};

// Box 400 x 240 centred on 1024 x 768: left 312, top 264; buttons on y 466.
const int kBoxLeft = 312, kBoxTop = 264, kRowY = 466;

TEST_F(MessageBoxTest, OpensOverTheScreenClosesWithPopThenAnswer) {
  OpenOK();
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_MESSAGEBOX);
  EXPECT_TRUE(g_StateMgr.ExistSaveState());
  EXPECT_EQ(CMessageBoxState::m_nID, 77);
  // The screen under it was repainted, and the box composed over it.
  EXPECT_EQ(Back(100, 100), kUnderColour);
  EXPECT_EQ(Back(kBoxLeft + 10, kBoxTop + 200), kBoxColour);
  EXPECT_EQ(Back(512, kRowY), kFrameColours[1]) << "one OK button at the centre";
  // Header picture centred at the box top + 66.
  EXPECT_EQ(Back(512 - 2, kBoxTop + 66), kHeaderColour);

  // A second box while one is up is dropped without touching the setup.
  CMessageBoxState::Do(99, "X", "Other", MBCMD_YES, MBCMD_NO, 0, 0, false, 20, false);
  EXPECT_EQ(CMessageBoxState::m_nID, 77);
  EXPECT_STREQ(CMessageBoxState::m_sBodyText, "Body");
  EXPECT_EQ(CMessageBoxState::m_nButton2, 0);

  // Time passes while the box is up; a click outside the buttons does nothing.
  g_dwGameTime += 12345;
  Box()->OnLButtonDown(1, 20, 20);
  Box()->OnLButtonUp(1, 20, 20);
  Pump();
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_MESSAGEBOX);

  // A click on OK: the box pops, then the answer arrives.
  CMessageBoxState::m_nButtonPressed = 0;
  Box()->OnMouseMove(0, 512, kRowY);
  Box()->OnLButtonDown(1, 512, kRowY);
  Box()->OnLButtonUp(1, 512, kRowY);
  Pump();
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_TITLE);
  EXPECT_FALSE(g_StateMgr.ExistSaveState());
  const std::vector<std::string> expected = {"repaint", "repaint", "pop 5", "closed 77"};
  EXPECT_EQ(CScreenUnder::Log(), expected);
  EXPECT_EQ(CMessageBoxState::m_nButtonPressed, MBCMD_OK);
  EXPECT_EQ(Boxes_GetButtonPressed(), MBCMD_OK);
  EXPECT_EQ(g_dwGameTime, 5000u) << "the clock is back at its value at opening";
  // The setup is reset; the pressed button stays.
  EXPECT_EQ(CMessageBoxState::m_nID, 0);
  EXPECT_EQ(CMessageBoxState::m_nButton1, 1);
  EXPECT_EQ(CMessageBoxState::m_nTitleFontSize, 20);
  EXPECT_EQ(CMessageBoxState::m_nBodyFontSize, 16);
  EXPECT_STREQ(CMessageBoxState::m_sBodyText, "");
  EXPECT_EQ(MessageBox_GetPageCopy(), nullptr);
  EXPECT_EQ(s_pMBDraw, nullptr);
}

TEST_F(MessageBoxTest, KeysAnswerOnlyWithTheirButtons) {
  struct Case {
    int b1, b2;
    UINT nKey;
    int nPressed;  // 0: the key does nothing
  } cases[] = {
      {MBCMD_OK, 0, 13, MBCMD_OK},    {MBCMD_OK, 0, 32, MBCMD_OK},     {MBCMD_OK, 0, 27, MBCMD_OK},
      {MBCMD_OK, 0, 'Y', 0},          {MBCMD_OK, 0, 'n', 0},           {MBCMD_OK, 0, 'x', 0},
      {MBCMD_YES, MBCMD_NO, 13, MBCMD_YES}, {MBCMD_YES, MBCMD_NO, 32, MBCMD_YES}, {MBCMD_YES, MBCMD_NO, 'Y', MBCMD_YES},
      {MBCMD_YES, MBCMD_NO, 'y', MBCMD_YES}, {MBCMD_YES, MBCMD_NO, 27, MBCMD_NO}, {MBCMD_YES, MBCMD_NO, 'N', MBCMD_NO},
      {MBCMD_YES, MBCMD_NO, 'n', MBCMD_NO}, {MBCMD_OK, MBCMD_CANCEL, 27, MBCMD_CANCEL},
      {MBCMD_OK, MBCMD_CANCEL, 'n', 0},
      // A first button outside the table: no buttons, the keys still close.
      {4711, 0, 13, MBCMD_OK},        {4711, 0, 27, MBCMD_OK},
  };
  for (const Case& c : cases) {
    CMessageBoxState::Do(5, "T", "B", c.b1, c.b2, 0, 0, false, 16, false);
    ASSERT_EQ(CurID(), (DWORD)GAMESTATE_MESSAGEBOX);
    CMessageBoxState::m_nButtonPressed = -1;
    EXPECT_TRUE(Box()->OnKeyDown(c.nKey, 0));
    Pump();
    if (c.nPressed) {
      EXPECT_EQ(CurID(), (DWORD)GAMESTATE_TITLE) << c.b1 << " " << c.nKey;
      EXPECT_EQ(CMessageBoxState::m_nButtonPressed, c.nPressed) << c.b1 << " " << c.nKey;
    } else {
      EXPECT_EQ(CurID(), (DWORD)GAMESTATE_MESSAGEBOX) << c.b1 << " " << c.nKey;
      g_StateMgr.PopState();
    }
  }
  CMessageBoxState::Do(5, "T", "B", 4711, 0, 0, 0, false, 16, false);
  EXPECT_EQ(Box()->GetGuiMgr().GetNumControls(), 0);
}

TEST_F(MessageBoxTest, ButtonRowsForOneToFourButtons) {
  struct Case {
    int b[4];
    std::vector<int> xs;
  } cases[] = {
      {{MBCMD_OK, 0, 0, 0}, {512}},
      // A pair: centres the first width + 20 apart around the box centre.
      {{MBCMD_YES, MBCMD_NO, 0, 0}, {442, 582}},
      {{MBCMD_YES, MBCMD_NO, MBCMD_CANCEL, 0}, {402, 512, 642}},
      {{MBCMD_OK, MBCMD_CANCEL, MBCMD_YES, MBCMD_NO}, {328, 450, 574, 696}},
      // The Next set is missing: it counts 108 wide and is left out.
      {{MBCMD_NEXT, MBCMD_OK, 0, 0}, {576}},
      {{MBCMD_OK, MBCMD_NEXT, 0, 0}, {452}},
  };
  for (const Case& c : cases) {
    CMessageBoxState::Do(5, "T", "B", c.b[0], c.b[1], c.b[2], c.b[3], false, 16, false);
    ASSERT_EQ(CurID(), (DWORD)GAMESTATE_MESSAGEBOX);
    EXPECT_EQ(ButtonCentres(), c.xs) << c.b[0] << " " << c.b[1];
    for (int x : c.xs) EXPECT_EQ(Back(x, kRowY), kFrameColours[1]) << x;
    g_StateMgr.PopState();
  }
}

TEST_F(MessageBoxTest, ButtonFramesAndTheBackgroundTheyKeep) {
  OpenOK();
  CMessageBoxState* pBox = Box();
  CMessageBoxButtonCtrl* pOK = dynamic_cast<CMessageBoxButtonCtrl*>(pBox->GetGuiMgr().GetFirstControl());
  ASSERT_NE(pOK, nullptr);
  // The saved background is the box, not a button frame.
  ASSERT_NE(pOK->GetBackground(), nullptr);
  EXPECT_EQ(Pixel(*pOK->GetBackground(), 50, 20), kBoxColour);

  auto Frame = [&]() {
    pBox->OnUpdate();
    return Back(512, kRowY);
  };
  EXPECT_EQ(Frame(), kFrameColours[1]);
  pBox->OnMouseMove(0, 512, kRowY);
  EXPECT_EQ(Frame(), kFrameColours[4]) << "lit under the pointer";
  pBox->OnLButtonDown(1, 512, kRowY);
  EXPECT_EQ(Frame(), kFrameColours[2]) << "pressed";
  pOK->SetDisabled();
  EXPECT_EQ(Frame(), kFrameColours[3]) << "disabled wins over pressed";
  pOK->ClearFlag(ZEPGUI_FLAG_DISABLED);
  pOK->SetDirty();
  pBox->OnMouseMove(0, 20, 20);
  EXPECT_EQ(Frame(), kFrameColours[2]) << "still held";

  // Recomposing (a repaint, a screen switch) takes fresh backgrounds.
  CDirectSurf* pOld = pOK->GetBackground();
  Boxes_OnScreenChange();
  pBox->OnRePaint(true);
  CMessageBoxButtonCtrl* pNew = dynamic_cast<CMessageBoxButtonCtrl*>(pBox->GetGuiMgr().GetFirstControl());
  ASSERT_NE(pNew, nullptr);
  ASSERT_NE(pNew->GetBackground(), nullptr);
  EXPECT_NE(pNew->GetBackground(), pOld);
  EXPECT_EQ(Pixel(*pNew->GetBackground(), 50, 20), kBoxColour);
}

TEST_F(MessageBoxTest, RadioButtonsAndSlidersOfTheBoxes) {
  OpenOK();
  MakeButtonSet("GAME_CHECKS", 30);
  CMessageBoxRadioCtrl radio;
  ASSERT_TRUE(radio.Init(9, 400, 400, 100, 101, &m_Trov, "GAME_CHECKS", 0, 640));
  EXPECT_EQ(radio.GetBackground(), nullptr);
  auto Draw = [&]() {
    radio.Draw();
    return Back(400, 400);
  };
  EXPECT_EQ(Draw(), kFrameColours[1]);
  EXPECT_EQ(Pixel(*radio.GetBackground(), 15, 10), kBoxColour);
  radio.SetHilited();
  EXPECT_EQ(Draw(), kFrameColours[1]) << "no light under the pointer";
  radio.SetState(1);
  EXPECT_EQ(Draw(), kFrameColours[2]) << "on";
  radio.SetDisabled();
  EXPECT_EQ(Draw(), kFrameColours[3]) << "disabled wins";
  radio.ResetBackgroudSave();
  EXPECT_EQ(radio.GetBackground(), nullptr);

  // A slider with a track draws the track, then the thumb; it keeps nothing.
  MakeColouredSet("GAME_SLIDER", {1}, 10, 10, kFrameColours[1]);
  MakeColouredSet("GAME_SLIDER", {2}, 200, 6, kFrameColours[2]);
  CMessageBoxSliderCtrl slider;
  ASSERT_TRUE(slider.Init(10, 1, 2, 3, &m_Trov, "GAME_SLIDER", 420, 350, 600, 350, 0, 100, 0, 510, 350, true,
                          nullptr, 0, 0));
  slider.Draw();
  EXPECT_EQ(Back(slider.GetThumbX(), slider.GetThumbY()), kFrameColours[1]);
  EXPECT_EQ(Back(560, 350), kFrameColours[2]);
  EXPECT_EQ(slider.GetThumbSprite(), nullptr);
}

TEST_F(MessageBoxTest, HeaderFallsBackToTheDefaultThenToTheGameTitle) {
  GameTexts texts("[string]\nID=GAME_TITLE\nval=Valley\n");
  MakeColouredSet("GAME_MESSAGEBOXHEADERS_OTHER", {1}, 200, 60, kOtherHeaderColour);
  MakeColouredSet("GAME_MESSAGEBOXHEADERS_NOFRAMEONE", {2}, 200, 60, kOtherHeaderColour);
  const int x = 510, y = kBoxTop + 66;
  struct Case {
    const char* sHeader;
    Rgb colour;
  } cases[] = {{"GAME_MESSAGEBOXHEADERS_OTHER", kOtherHeaderColour},
               {"GAME_MESSAGEBOXHEADERS_MISSING", kHeaderColour},
               {"GAME_MESSAGEBOXHEADERS_NOFRAMEONE", kBoxColour}};
  for (const Case& c : cases) {
    CMessageBoxState::Do(1, c.sHeader, "", MBCMD_OK, 0, 0, 0, true, 16, false);
    EXPECT_STREQ(CMessageBoxState::m_sTitleText, c.sHeader) << "a header name is not upper-cased";
    EXPECT_EQ(Back(x, y), c.colour) << c.sHeader;
    g_StateMgr.PopState();
  }
  // Without any header set the game's title is written at the top.
  m_Trov.GetImageMgr()->RemoveImageSets("GAME_MESSAGEBOXHEADERS", "_");
  fonttest::FontArchive archive;
  CZepInfo info;
  fonttest::LoadInfo(info, fonttest::kGameFonts);
  ASSERT_TRUE(g_ZepText.Init(&info, archive.Rez(), nullptr, true));
  CMessageBoxState::Do(1, "GAME_MESSAGEBOXHEADERS_MISSING", "", MBCMD_OK, 0, 0, 0, true, 16, false);
  g_ZepText.Term();
  int nText = 0;
  for (int yy = kBoxTop + 30; yy < kBoxTop + 70; yy++)
    for (int xx = kBoxLeft; xx < kBoxLeft + 400; xx++)
      if (Back(xx, yy) != kBoxColour) nText++;
  EXPECT_GT(nText, 30) << "title text drawn";
}

TEST_F(MessageBoxTest, TextsAreCutAndTitlesUpperCased) {
  const std::string sTitle = "caf\xC3\xA9 " + std::string(300, 'a');
  const std::string sBody(2000, 'b');
  CMessageBoxState::Do(1, sTitle.c_str(), sBody.c_str(), MBCMD_OK, 0, 0, 0, false, 16, false);
  EXPECT_EQ(std::string(CMessageBoxState::m_sTitleText), "CAF\xC3\xA9 " + std::string(249, 'A'));
  EXPECT_EQ(std::string(CMessageBoxState::m_sBodyText), std::string(1023, 'b'));
  g_StateMgr.PopState();

  // A body key: its text, or empty when it is missing.
  GameTexts texts("[string]\nID=MSG_HELLO\nval=Hello there\n");
  CMessageBoxState::DoZif(3, "t", "MSG_HELLO", MBCMD_YES, MBCMD_NO, 0, 0, false, 18, true);
  EXPECT_STREQ(CMessageBoxState::m_sBodyText, "Hello there");
  EXPECT_EQ(CMessageBoxState::m_nBodyFontSize, 18);
  EXPECT_TRUE(CMessageBoxState::m_bDoDarken);
  g_StateMgr.PopState();
  Dlg_DoZifMessage("MSG_MISSING", false, 9);
  EXPECT_EQ(CMessageBoxState::m_nID, 9);
  EXPECT_STREQ(CMessageBoxState::m_sBodyText, "");
  EXPECT_STREQ(CMessageBoxState::m_sTitleText, "GAME_MESSAGEBOXHEADERS_DEFAULT");
  EXPECT_EQ(CMessageBoxState::m_nButton1, 1);
  g_StateMgr.PopState();
  Dlg_DoRawMessage(nullptr, false, 9);
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_TITLE) << "no text, no box";
}

TEST_F(MessageBoxTest, AboutBoxFormatsTheVersionThroughTheCheckedFormatter) {
  snprintf(g_sVersionString, sizeof(g_sVersionString), "%s", "v1.2.unl.mac");
  struct Case {
    const char* sTexts;
    const char* sBody;
  } cases[] = {
      {"[string]\nID=MSG_ABOUT\nval=Gablewood 2\\nVersion %s\n", "Gablewood 2\nVersion 1.2"},
      {"", ""},
      // A conversion the version cannot fill: an empty body, no crash.
      {"[string]\nID=MSG_ABOUT\nval=Version %d of %s\n", ""},
  };
  for (const Case& c : cases) {
    GameTexts texts(c.sTexts);
    Dlg_DoAbout();
    ASSERT_EQ(CurID(), (DWORD)GAMESTATE_MESSAGEBOX);
    EXPECT_EQ(CMessageBoxState::m_nID, 42064);
    EXPECT_STREQ(CMessageBoxState::m_sBodyText, c.sBody);
    EXPECT_EQ(CMessageBoxState::m_nBodyFontSize, 13);
    EXPECT_TRUE(CMessageBoxState::m_bTitleTextIsImageName);
    EXPECT_TRUE(CMessageBoxState::m_bDoDarken);
    EXPECT_EQ(CMessageBoxState::m_nButton1, 1);
    EXPECT_EQ(CMessageBoxState::m_nButton2, 0);
    Box()->OnKeyDown(13, 0);
    Pump();
    EXPECT_EQ(CurID(), (DWORD)GAMESTATE_TITLE);
  }
}

TEST_F(MessageBoxTest, WithoutItsFrameTheBoxDrawsNothingAndStillCloses) {
  m_Trov.GetImageMgr()->RemoveImageSets("GAME", "_");
  OpenOK(12);
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_MESSAGEBOX);
  EXPECT_EQ(Box()->GetGuiMgr().GetNumControls(), 0);
  EXPECT_EQ(Back(512, kRowY), kUnderColour);
  Box()->OnKeyDown(27, 0);
  Pump();
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_TITLE);
  EXPECT_EQ(CScreenUnder::Log().back(), "closed 12");
}

}  // namespace
