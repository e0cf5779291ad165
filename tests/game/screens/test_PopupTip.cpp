// Popup tips on a display-free engine: where the box goes and where its
// arrow points, the box's deaf first moments and its two buttons, the tip
// catalogue, and the sign sliding in, waiting, taking a click and fading
// away.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/User.h"
#include "game/play/PlayState.h"
#include "game/screens/PopupTipSign.h"
#include "game/screens/PopupTipState.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "tests/game/app/GenericLogicsTestEnv.h"
#include "tests/game/screens/ScreensTest.h"
#include "tests/lib/font/FontTestSupport.h"

namespace {

// A play screen with no behaviour of its own; SetUp registers its maker for GAMESTATE_PLAY, so the
// tip box always has a play state beneath it to return to.
class CTipPlayUnder : public CBaseState {};
CZepGameState* MakeTipPlayUnder() { return new CTipPlayUnder; }

// Three records in the [string]/ID/val form that GameTexts reads; the first two are tip 1's title
// and body IDs, which is how a Do call given IDs ends up showing "How to play".
const char* const kTexts =
    "[string]\nID=ZPS_PT_TITLE_HOW_TO_PLAY\nval=How to play\n"
    "[string]\nID=ZPS_PT_BODY_HOW_TO_PLAY\nval=Buy a lot, then build on it.\n"
    "[string]\nID=ZPS_POPUP_TIP_1\nval=Click a lot to see what you can do with it.\n";

class PopupTipTest : public screenstest::ScreensTest {
 protected:
  // PopupTip_Register runs before the base SetUp, and TearDown calls PopupTip_Unregister after the
  // base TearDown, so registration brackets everything the base sets up.
  void SetUp() override {
    PopupTip_Register();
    ScreensTest::SetUp();
    // Every dialog frame is 420 x 220, which gives the box rects checked below their width and
    // height, e.g. 700 - 280 and 600 - 380.
    for (int n = 1; n <= 9; n++) AddSet("GAME_POPUPTIPS_DIALOGS", n, 420, 220);
    for (int n = 1; n <= 4; n++) {
      AddSet("GAME_POPUPTIPS_BUTTONS_RESUMEGAME", n, 140, 44);
      AddSet("GAME_POPUPTIPS_BUTTONS_DISABLETIPS", n, 160, 44);
      AddSet("GAME_POPUPS_BUTTONS_OK", n, 110, 44);
      AddSet("GAME_POPUPS_BUTTONS_DISABLE", n, 110, 44);
    }
    // Frame 0 is the clean sign picture and frame 1 the working copy that the text is drawn on;
    // the sign test compares the two.
    AddSet("GAME_POPUPS_SIGN", 0, 384, 180);
    AddSet("GAME_POPUPS_SIGN", 1, 384, 180);
    AddSet("GAME_POPUPS", 1, 120, 100);
    for (int n = 1; n <= 4; n++) AddSet("GAME_POPUPS_ARROWS_DIR3", n, 48, 48);
    // The tip returns to whatever state is current, so play must exist first; after a close the
    // tests expect CurID to be GAMESTATE_PLAY again.
    CStateMgr::SetStateMaker(GAMESTATE_PLAY, MakeTipPlayUnder);
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_PLAY));
    m_hOldWnd = g_hWnd;
    g_hWnd = reinterpret_cast<HWND>(&m_Wnd);
    // The user is saved and cleared so that IsTipDisplayed and IsDisableTips start false; TearDown
    // puts the saved user back.
    m_SavedUser = g_User;
    g_User.Clear();
    // Both the links' sub-state and the global sub-state say normal play: DoSprite checks the
    // global one, and the sign logic reads m_Links.
    m_Links.nSubState = PLAYSUB_PLAY;
    g_pLogicLinks = &m_Links;
    g_nPlaySubState = PLAYSUB_PLAY;
    // The GUI must be initialised before the sign is given it, because the sign adds its OK and
    // disable controls to this manager once it rests.
    m_Gui.Init(g_hWnd, nullptr);
    // The sign's buttons are sprite buttons, whose logic the game registers
    // at start-up.
    ASSERT_TRUE(ZepGui_AddSpriteButtonLogic(&m_Trov));
    PopupTipSign_SetGui(&m_Gui);
  }
  // Undoes SetUp in the reverse order, detaching the GUI from the sign before the GUI is shut
  // down.
  void TearDown() override {
    PopupTipSign_SetGui(nullptr);
    m_Gui.Term();
    g_pLogicLinks = nullptr;
    g_nPlaySubState = 0;
    g_User = m_SavedUser;
    g_hWnd = m_hOldWnd;
    CStateMgr::SetStateMaker(GAMESTATE_PLAY, nullptr);
    screenstest::GameTexts::Empty();
    ScreensTest::TearDown();
    PopupTip_Unregister();
  }
  // Adds a w x h image as frame n of the set sName; a failed ASSERT here leaves only this helper,
  // but it still fails the test.
  void AddSet(const char* sName, int n, int w, int h) {
    ASSERT_NE(m_Trov.GetImageMgr()->AddImage(w, h, sName, n, 0), nullptr) << sName << n;
  }
  // Null whenever the current state is not a tip box, for example after the box has closed.
  CPopupTipState* Box() { return dynamic_cast<CPopupTipState*>(g_StateMgr.GetCurState()); }
  // Runs up to four rounds, because handling one command can post another; only WM_COMMAND is
  // forwarded, with wParam as the command ID.
  void Pump() {
    MSG msg;
    for (int i = 0; i < 4; i++)
      while (TakePostedMessage(&msg))
        if (msg.message == WM_COMMAND) g_GameMgr.OnCommand(0, (UINT)msg.wParam, msg.lParam);
  }
  // A full move, press and release at one point, then Pump, so any command the click posts is
  // handled before the caller checks the state.
  void Click(int x, int y) {
    Box()->OnMouseMove(0, x, y);
    Box()->OnLButtonDown(1, x, y);
    Box()->OnLButtonUp(1, x, y);
    Pump();
  }
  // One frame of play: the game clock and the sprites.
  void Step(DWORD ms = 25) {
    // All three clocks advance by the same ms, so sprite logics that read either the game time or
    // the delta stay in agreement.
    g_dwDeltaTime = ms;
    g_dwGameTime += ms;
    CTrovObj::s_timeDelta = ms;
    m_Trov.GetDynamicMgr()->Update(0);
  }
  // Steps of at most 25 ms, with the last one cut short so the clock lands exactly on until; from
  // 50000 to 50060 that is 25, 25, 10. Nothing happens if the clock is already at or past until.
  void StepTo(DWORD until) {
    while (g_dwGameTime < until) Step(std::min<DWORD>(25, until - g_dwGameTime));
  }
  bool HasControl(int nID) { return m_Gui.GetControlFromID(nID) != nullptr; }
  // The sprite logic's state, compared with the POPUPSIGN_ and POPUPARROW_ constants.
  static DWORD State(CDynamic* p) { return p->GetLogic()->GetState(); }

  HWND m_hOldWnd = nullptr;
  CUser m_SavedUser;
  // Tests set nSubState, bLeft and bGui on this to drive the sign as the game would.
  logictest::FakeLinks m_Links;
  CZepGuiMgr m_Gui;
};

TEST(PopupTipPlace, DirectionsAndOffsetsFollowWhereThePointLies) {
  struct Case {
    int x, y, nDir;
  } cases[] = {{700, 600, 3}, {450, 320, 6}, {350, 100, 8}, {100, 100, 7}, {350, 399, 4},
               {480, 500, 2}, {520, 100, 9}, {200, 600, 1}, {400, 300, 4}};
  // Each point maps to the way the arrow points out of the box, in the numbering the box test
  // bears out: 3 puts the box's bottom-right corner on the point, 6 its right edge, 8 its top
  // edge.
  for (const Case& c : cases) EXPECT_EQ(CPopupTipState::ChooseDirection(c.x, c.y), c.nDir) << c.x << "," << c.y;
  // Off a target of 100 x 40: 65 % of it along the diagonals, all of it
  // straight.
  struct Off {
    int nDir, x, y;
  } offs[] = {{1, 565, 474}, {2, 500, 460}, {3, 435, 474}, {4, 600, 500}, {6, 400, 500},
              {7, 565, 526}, {8, 500, 540}, {9, 435, 526}, {5, 500, 500}};
  for (const Off& o : offs) {
    int x = 500, y = 500;
    // Worked: direction 1 moves (500, 500) by 65 % of 100 and of 40, giving (565, 474); direction
    // 8 moves straight by the full 40, giving y 540; direction 5 leaves the point alone.
    CPopupTipState::OffsetFromTarget(o.nDir, 100, 40, x, y);
    EXPECT_EQ(x, o.x) << o.nDir;
    EXPECT_EQ(y, o.y) << o.nDir;
  }
}

TEST_F(PopupTipTest, TheBoxArrowTouchesItsPoint) {
  screenstest::GameTexts texts(kTexts);
  // A 420 x 220 frame: the corner or edge of the arrow's side on the point.
  struct Case {
    int x, y;
    RECT rc;
  } cases[] = {{700, 600, {280, 380, 700, 600}}, {450, 320, {30, 210, 450, 430}}, {350, 100, {140, 100, 560, 320}}};
  // Each case pops its box before the next Do, since Do is refused while a box is up.
  for (const Case& c : cases) {
    ASSERT_TRUE(CPopupTipState::Do("ZPS_PT_TITLE_HOW_TO_PLAY", "ZPS_PT_BODY_HOW_TO_PLAY", c.x, c.y,
                                   POPUPTIP_DIR_AUTO, 0, 0, false));
    ASSERT_NE(Box(), nullptr);
    const RECT rc = Box()->GetBoxRect();
    EXPECT_EQ(rc.left, c.rc.left) << c.x << "," << c.y;
    EXPECT_EQ(rc.top, c.rc.top) << c.x << "," << c.y;
    EXPECT_EQ(rc.right, c.rc.right) << c.x << "," << c.y;
    EXPECT_EQ(rc.bottom, c.rc.bottom) << c.x << "," << c.y;
    EXPECT_STREQ(CMessageBoxState::m_sTitleText, "How to play");
    EXPECT_STREQ(CMessageBoxState::m_sBodyText, "Buy a lot, then build on it.");
    g_StateMgr.PopState();
  }
  // While a box is up another request changes nothing.
  ASSERT_TRUE(CPopupTipState::Do(1, 300, 300));
  // This call still returns true, yet the box keeps tip 1's centred frame, as the rect check below
  // shows.
  EXPECT_TRUE(CPopupTipState::Do("A", "B", 10, 10, 3, 0, 0, false));
  EXPECT_FALSE(CPopupTipState::Do(1, 300, 300));
  // A 420-wide frame centred on x 300 has its left edge at 300 - 210 = 90.
  EXPECT_EQ(Box()->GetBoxRect().left, 300 - 210) << "tip 1 is centred on its point";
  g_StateMgr.PopState();
}

TEST_F(PopupTipTest, TipsOutsideTheCatalogueAndBusyMomentsAreRefused) {
  screenstest::GameTexts texts(kTexts);
  char sTitle[64], sBody[64];
  int w = -1, h = -1;
  EXPECT_TRUE(CPopupTipState::GetTipItemInfo(1, sTitle, sBody, &w, &h));
  EXPECT_STREQ(sTitle, "ZPS_PT_TITLE_HOW_TO_PLAY");
  EXPECT_STREQ(sBody, "ZPS_PT_BODY_HOW_TO_PLAY");
  // Only tip 1 is in the catalogue; each refusal also empties the title buffer.
  for (int n : {0, 2, -1, 99}) {
    EXPECT_FALSE(CPopupTipState::GetTipItemInfo(n, sTitle, sBody, &w, &h)) << n;
    EXPECT_STREQ(sTitle, "");
    EXPECT_FALSE(CPopupTipState::Do(n, 300, 300)) << n;
    EXPECT_FALSE(CPopupTipState::DoSign(n)) << n;
    EXPECT_FALSE(CPopupTipState::DoSprite(n, 300, 300, 5)) << n;
  }
  // A null title buffer is refused even for tip 1.
  EXPECT_FALSE(CPopupTipState::GetTipItemInfo(1, nullptr, sBody, &w, &h));
  // None of the refused calls changed the state or marked the tip as shown.
  EXPECT_EQ(CurID(), DWORD(GAMESTATE_PLAY));
  EXPECT_FALSE(g_User.IsTipDisplayed(1));
  // The picture: outside normal play refused, else shown and marked.
  g_nPlaySubState = PLAYSUB_LEVEL_PASS;
  EXPECT_FALSE(CPopupTipState::DoSprite(1, 300, 300, 3));
  g_nPlaySubState = PLAYSUB_PLAY;
  ASSERT_TRUE(CPopupTipState::DoSprite(1, 300, 300, 3));
  CSprite* pPicture = Sprite(POPUPTIP_SPRITE_ID);
  ASSERT_NE(pPicture, nullptr);
  EXPECT_EQ(pPicture->GetX(), 360);
  EXPECT_EQ(pPicture->GetY(), 350);
  // The picture is created hidden, and the tip is marked as shown at once.
  EXPECT_TRUE(pPicture->IsDrawFlagSet(VISUAL_HIDDEN));
  EXPECT_TRUE(g_User.IsTipDisplayed(1));

  // Without its picture the box does not open, and the game clock stays.
  m_Trov.GetImageMgr()->RemoveImageSet("GAME_POPUPTIPS_DIALOGS");
  // The clock is set to a known value so the check after the failed Do shows the game time was not
  // touched.
  g_dwGameTime = 123456;
  EXPECT_FALSE(CPopupTipState::Do("ZPS_PT_TITLE_HOW_TO_PLAY", "ZPS_PT_BODY_HOW_TO_PLAY", 700, 600,
                                  POPUPTIP_DIR_AUTO, 0, 0, false));
  EXPECT_EQ(CurID(), DWORD(GAMESTATE_PLAY));
  EXPECT_EQ(g_dwGameTime, 123456u);
}

TEST_F(PopupTipTest, TheBoxIgnoresClicksForASecondAndAHalfAndCanTurnTipsOff) {
  screenstest::GameTexts texts(kTexts);
  ASSERT_TRUE(CPopupTipState::Do(1, 512, 384));
  ASSERT_NE(Box(), nullptr);
  EXPECT_TRUE(g_User.IsTipDisplayed(1));
  // Centred on (512, 384): 302..722 x 274..494; the buttons on the row
  // 54 above the bottom.
  Click(320, 290);
  m_Clock.Advance(1499);
  Click(320, 290);
  EXPECT_EQ(CurID(), DWORD(GAMESTATE_POPUPTIP)) << "still deaf";
  m_Clock.Advance(1);
  Click(320, 290);
  EXPECT_EQ(CurID(), DWORD(GAMESTATE_PLAY));
  EXPECT_EQ(CMessageBoxState::m_nButtonPressed, POPUPTIP_CMD_RESUME);
  EXPECT_FALSE(g_User.IsDisableTips());

  // The right button turns tips off, at once.
  ASSERT_TRUE(CPopupTipState::Do(1, 512, 384));
  // The centre 512 plus a quarter of the width (105), minus 20, gives x 597 on the button row at
  // 494 - 54 = 440: the disable button.
  Click(302 + 210 + 105 - 20, 494 - 54);
  EXPECT_EQ(CurID(), DWORD(GAMESTATE_PLAY));
  EXPECT_EQ(CMessageBoxState::m_nButtonPressed, POPUPTIP_CMD_NOMORETIPS);
  EXPECT_TRUE(g_User.IsDisableTips());
  // Enter resumes.
  ASSERT_TRUE(CPopupTipState::Do(1, 512, 384));
  // Key 13 is Enter; the command it posts is handled by Pump.
  Box()->OnKeyDown(13, 0);
  Pump();
  EXPECT_EQ(CurID(), DWORD(GAMESTATE_PLAY));
  EXPECT_EQ(CMessageBoxState::m_nButtonPressed, POPUPTIP_CMD_RESUME);
}

TEST_F(PopupTipTest, TheSignSlidesInWaitsTakesAClickAndFades) {
  screenstest::GameTexts texts(kTexts);
  // Real fonts are loaded so the sign text is actually drawn and its pixels can be counted.
  fonttest::FontArchive archive;
  CZepInfo info;
  fonttest::LoadInfo(info, fonttest::kGameFonts);
  ASSERT_TRUE(g_ZepText.Init(&info, archive.Rez(), nullptr, true));
  g_dwGameTime = 50000;
  ASSERT_TRUE(CPopupTipState::DoSign(1));
  CImage* pClean = m_Trov.GetImageMgr()->GetImage("GAME_POPUPS_SIGN", 0);
  CImage* pWork = m_Trov.GetImageMgr()->GetImage("GAME_POPUPS_SIGN", 1);
  // Counts pixels inside 26..357 x 36..114 that differ between the working and clean pictures,
  // which is where the text appears.
  auto TextPixels = [&] {
    int n = 0;
    for (int y = 36; y < 115; y++)
      for (int x = 26; x < 358; x++)
        if (Pixel(*pWork->GetSurface(), x, y) != Pixel(*pClean->GetSurface(), x, y)) n++;
    return n;
  };
  // The text is on the working picture, not on the clean one; after the
  // pages are rebuilt (the picture lost) it is written again.
  EXPECT_GT(TextPixels(), 100);
  // Copying the clean picture over the working one wipes the text; OnScreenChange must draw it
  // again.
  ASSERT_TRUE(pWork->Copy(pClean));
  EXPECT_EQ(TextPixels(), 0);
  CPopupTipState::OnScreenChange();
  EXPECT_GT(TextPixels(), 100);
  g_ZepText.Term();
  EXPECT_TRUE(g_User.IsTipDisplayed(1));
  EXPECT_FALSE(CPopupTipState::DoSign(1)) << "one sign at a time";
  CSprite* pSign = Sprite(POPUPSIGN_SPRITE_ID);
  ASSERT_NE(pSign, nullptr);
  Step();  // placed above the play area
  const DWORD dwMade = g_dwGameTime;
  EXPECT_EQ(pSign->GetY(), POPUPSIGN_START_Y);
  Step();
  // Timeline from dwMade: one 25 ms step, a 250 ms wait, then a 750 ms slide whose midpoint falls
  // at 25 + 250 + 375.
  StepTo(dwMade + 275);
  EXPECT_EQ(pSign->GetY(), POPUPSIGN_START_Y) << "waits 250 ms";
  StepTo(dwMade + 25 + 250 + 375);
  EXPECT_NEAR(pSign->GetY(), (POPUPSIGN_START_Y + POPUPSIGN_REST_Y) / 2, 2);
  EXPECT_FALSE(HasControl(POPUPSIGN_OK_ID));
  StepTo(dwMade + 25 + 1000);
  EXPECT_EQ(pSign->GetY(), POPUPSIGN_REST_Y);
  EXPECT_TRUE(HasControl(POPUPSIGN_OK_ID)) << "the buttons come when it rests";
  EXPECT_TRUE(HasControl(POPUPSIGN_DISABLE_ID));
  const DWORD dwRest = g_dwGameTime;
  // Deaf for 650 ms; then any click closes it.
  m_Links.bLeft = true;
  StepTo(dwRest + 625);
  EXPECT_EQ(State(pSign), DWORD(POPUPSIGN_SHOWN));
  Step();
  EXPECT_EQ(State(pSign), DWORD(POPUPSIGN_CLOSE));
  m_Links.bLeft = false;
  Step();
  EXPECT_FALSE(HasControl(POPUPSIGN_OK_ID));
  const DWORD dwFade = g_dwGameTime;
  StepTo(dwFade + 250);
  // Halfway through the 500 ms fade the alpha is about half of 255.
  EXPECT_NEAR(pSign->GetAlphaValue(), 127, 3);
  // Reset to 0 so the next check proves the end of the fade wrote it.
  g_dwLastTipTime = 0;
  // The brand is kept because pSign is gone once the sign is removed.
  const DWORD dwBrand = pSign->GetBrand();
  StepTo(dwFade + 500);
  EXPECT_EQ(g_dwLastTipTime, dwFade + 500);
  Step();
  EXPECT_EQ(m_Trov.GetDynamicMgr()->GetDynamicFromBrand(dwBrand), nullptr);
}

TEST_F(PopupTipTest, LeavingPlayOrTheButtonsCloseTheSign) {
  g_dwGameTime = 50000;
  // The three ways: leaving play through the sub-state, RemoveSignFade, and a GUI taking over
  // (bGui).
  for (int nWay = 0; nWay < 3; nWay++) {
    CSprite* pSign = m_Trov.GetDynamicMgr()->AddSprite(POPUPSIGN_SPRITE_ID, -999, -999, POPUPSIGN_Z,
                                                       "PopupTipSignLogic", 0);
    ASSERT_NE(pSign, nullptr);
    ASSERT_TRUE(CPopupTipState::AddTipArrow(600, 500, 3));
    // 1100 ms covers the 25 + 250 + 750 ms it takes to rest; the next 650 ms covers the deaf
    // spell.
    StepTo(g_dwGameTime + 1100);
    ASSERT_EQ(State(pSign), DWORD(POPUPSIGN_SHOWN));
    StepTo(g_dwGameTime + 650);
    if (nWay == 0) m_Links.nSubState = PLAYSUB_LEVEL_PASS;
    if (nWay == 1) CPopupTipState::RemoveSignFade();
    if (nWay == 2) m_Links.bGui = true;
    Step();
    EXPECT_NE(State(pSign), DWORD(POPUPSIGN_SHOWN)) << nWay;
    Step();
    EXPECT_EQ(State(pSign), DWORD(POPUPSIGN_FADE)) << nWay;
    CSprite* pArrow = Sprite(POPUPARROW_SPRITE_ID);
    ASSERT_NE(pArrow, nullptr);
    EXPECT_TRUE(State(pArrow) == POPUPARROW_FADEOUT || State(pArrow) == POPUPARROW_FADEOUT_START) << nWay;
    // The links are reset so the next round starts in normal play.
    m_Links = logictest::FakeLinks();
    StepTo(g_dwGameTime + 600);
    EXPECT_EQ(Sprite(POPUPSIGN_SPRITE_ID), nullptr) << nWay;
    EXPECT_EQ(Sprite(POPUPARROW_SPRITE_ID), nullptr) << nWay;
  }
}

TEST_F(PopupTipTest, PopupArrowsFadeInAndBobSixPixels) {
  g_dwGameTime = 50000;
  ASSERT_TRUE(CPopupTipState::AddTipArrow(600, 500, 3));
  CSprite* pArrow = Sprite(POPUPARROW_SPRITE_ID);
  ASSERT_NE(pArrow, nullptr);
  // Its tip on the point: direction 3 points down and right.
  EXPECT_EQ(pArrow->GetX(), 576);
  EXPECT_EQ(pArrow->GetY(), 476);
  StepTo(g_dwGameTime + 450 + 25 + 350 + 50);
  ASSERT_EQ(State(pArrow), DWORD(POPUPARROW_SHOWN));
  int nMin = pArrow->GetX(), nMax = pArrow->GetX();
  // Over 200 steps of 25 ms, x and y move together along the diagonal, spanning exactly 6 pixels.
  for (int i = 0; i < 200; i++) {
    Step();
    nMin = std::min(nMin, pArrow->GetX());
    nMax = std::max(nMax, pArrow->GetX());
    EXPECT_EQ(pArrow->GetX() - 576, pArrow->GetY() - 476);
  }
  EXPECT_EQ(nMax - nMin, 6);
  // With no sign present this must neither fail nor touch the arrow, which only
  // PopupTip_RemoveArrows fades.
  CPopupTipState::RemoveSignInstant();  // no sign: nothing
  PopupTip_RemoveArrows();
  StepTo(g_dwGameTime + 325);
  EXPECT_EQ(Sprite(POPUPARROW_SPRITE_ID), nullptr);
}

}  // namespace
