// Popup tips in the real game on its window with the real content pack: in
// play on level 1, the stored tip comes as the sign that slides down and
// rests with its text and buttons, and the player's click on OK sends it
// away; the box of tip 1 over the town, and a box whose arrow points at a
// spot, closed by a click once it has been up long enough.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/LogicLinks.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "game/screens/PopupTipSign.h"
#include "game/screens/PopupTipState.h"
#include "game/screens/Screens.h"
#include "game/sim/PlotLogics.h"
#include "lib/framework/ZepGameWnd.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::Rgb Rgb;
using gwtest::GameWindow;

class PopupTipWindowTest : public gwtest::GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped()) return;
    PopupTip_Register();
    g_pLogicLinks = &m_Links;
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    g_pLogicLinks = nullptr;
    PopupTip_Unregister();
  }
  gwtest::WindowShot Shot(const char* sName) {
    gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
    if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/" + sName);
    return shot;
  }
  // A new game's first level, in normal play.
  void StartPlay() {
    ASSERT_EQ(1, gwtest::StartGame());
    g_hWnd = g_GameApp.GetGameWnd() ? g_GameApp.GetGameWnd()->GetHandle() : nullptr;
    ASSERT_NE(nullptr, GameWindow());
    ZepGui_AddSpriteButtonLogic(&g_Trov);
    Frames(100);
    PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);  // new game
    Frames(200);
    ASSERT_NE(nullptr, g_pPlayState);
    PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
    for (int i = 0; i < 200 && g_nPlaySubState != PLAYSUB_PLAY; i++) Frame();
    ASSERT_EQ(PLAYSUB_PLAY, g_nPlaySubState);
    Frames(500);
  }

  gwtest::CPlayLogicLinks m_Links;
};

TEST_F(PopupTipWindowTest, TheStoredTipComesAsTheSignAndOkSendsItAway) {
  StartPlay();
  const gwtest::WindowShot before = Shot("popup-before.ppm");
  ASSERT_TRUE(g_pPlayState->RequestPopupTip(1, 200, 300, 5, 100));
  Frames(300);
  CSprite* pSign = g_Trov.GetDynamicMgr()->GetSpriteFromID(POPUPSIGN_SPRITE_ID);
  ASSERT_NE(pSign, nullptr) << "the request became the sign";
  EXPECT_TRUE(g_User.IsTipDisplayed(1));
  Frames(1000);
  ASSERT_EQ(pSign->GetY(), POPUPSIGN_REST_Y);
  CZepGuiMgr* pGui = g_pPlayState->GetZepGui();
  ASSERT_NE(pGui->GetControlFromID(POPUPSIGN_OK_ID), nullptr);
  ASSERT_NE(pGui->GetControlFromID(POPUPSIGN_DISABLE_ID), nullptr);
  Frames(100);
  const gwtest::WindowShot shown = Shot("popup-sign.ppm");
  // The board stands over the town at (200, 287), its white text in the
  // upper half.
  EXPECT_GT(gwtest::Changed(before, shown, 20, 200, 380, 380), 20000);
  EXPECT_GT(shown.Whites(30, 215, 370, 285), 150) << "the tip's text";
  // Beyond the board only the houses' chimney smoke moves (a few hundred
  // pixels of faint puffs).
  EXPECT_LT(gwtest::Changed(before, shown, 420, 200, 1000, 600), 600) << "nothing else changed";

  // OK: the board fades out and is gone; the play screen's last-tip time is
  // the time it went.
  ASSERT_TRUE(gwtest::InjectMouseMove(GameWindow(), 130, 335, 0, 0));
  Frame();
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 130, 335));
  Frame();
  Frame();
  ASSERT_NE(pSign->GetLogic(), nullptr);
  EXPECT_EQ(pSign->GetLogic()->GetState(), DWORD(POPUPSIGN_FADE));
  EXPECT_EQ(pGui->GetControlFromID(POPUPSIGN_OK_ID), nullptr);
  Frames(600);
  EXPECT_EQ(g_Trov.GetDynamicMgr()->GetSpriteFromID(POPUPSIGN_SPRITE_ID), nullptr);
  EXPECT_NE(g_dwLastTipTime, 0u);
  const gwtest::WindowShot after = Shot("popup-after.ppm");
  EXPECT_LT(gwtest::Changed(before, after, 20, 200, 380, 380), 500);
  EXPECT_FALSE(g_User.IsDisableTips());
  g_StateMgr.Term();
}

TEST_F(PopupTipWindowTest, TheBoxPointsAtItsSpotAndAClickLaterClosesIt) {
  StartPlay();
  const gwtest::WindowShot before = Shot("popupbox-before.ppm");
  // Tip 1: a box centred on its point, without an arrow.
  ASSERT_TRUE(CPopupTipState::Do(1, 512, 384));
  Frames(100);
  ASSERT_EQ(DWORD(GAMESTATE_POPUPTIP), g_StateMgr.GetCurStateID());
  const gwtest::WindowShot centred = Shot("popupbox-centred.ppm");
  EXPECT_GT(centred.Whites(300, 260, 724, 330), 100) << "the title";
  EXPECT_GT(gwtest::Changed(before, centred, 300, 260, 724, 500), 40000);
  // A click at once does nothing; one after a second and a half closes it.
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 340, 300));
  Frames(100);
  ASSERT_EQ(DWORD(GAMESTATE_POPUPTIP), g_StateMgr.GetCurStateID());
  m_Clock.Advance(1500);
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 340, 300));
  Frames(100);
  ASSERT_EQ(DWORD(GAMESTATE_PLAY), g_StateMgr.GetCurStateID());

  // A box whose arrow points down and right at (700, 600): its pointer's
  // tip there, the box above and to the left.
  ASSERT_TRUE(CPopupTipState::Do("ZPS_PT_TITLE_HOW_TO_PLAY", "ZPS_PT_BODY_HOW_TO_PLAY", 700, 600,
                                 POPUPTIP_DIR_AUTO, 0, 0, false));
  Frames(100);
  ASSERT_EQ(DWORD(GAMESTATE_POPUPTIP), g_StateMgr.GetCurStateID());
  const gwtest::WindowShot arrow = Shot("popupbox-arrow.ppm");
  EXPECT_GT(gwtest::Distance(before.At(694, 594), arrow.At(694, 594)), 40) << "the pointer reaches the spot";
  EXPECT_LT(gwtest::Distance(before.At(708, 608), arrow.At(708, 608)), 25) << "nothing beyond it";
  EXPECT_GT(arrow.Whites(300, 360, 650, 420), 100) << "the title";
  // The right button turns tips off.
  m_Clock.Advance(200);
  CPopupTipState* pBox = dynamic_cast<CPopupTipState*>(g_StateMgr.GetCurState());
  ASSERT_NE(pBox, nullptr);
  const RECT rc = pBox->GetGuiMgr().GetControlFromID(POPUPTIP_CMD_NOMORETIPS)->GetRect();
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
  Frames(100);
  ASSERT_EQ(DWORD(GAMESTATE_PLAY), g_StateMgr.GetCurStateID());
  EXPECT_TRUE(g_User.IsDisableTips());
  g_StateMgr.Term();
}

}  // namespace
