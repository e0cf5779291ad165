// The intro sign of level 1 in the real game on its window: a new game
// starts level 1, the mayor's board falls onto the town and docks with his
// words on it, and a click on its Continue button (a real mouse click
// through SDL) lets the level begin once the board has faded.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/SignLogics.h"
#include "game/hints/SignMgr.h"
#include "game/hints/TipMgr.h"
#include "game/play/PlayHints.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlaySigns.h"
#include "game/play/PlayState.h"
#include "game/screens/Screens.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/PlotLogics.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

using gwtest::GameWindow;
using gwtest::Rgb;

// Near-white pixels of the rectangle: the board's words (white with a dark
// shadow on the wooden board).
int WhiteTextPixels(const gwtest::WindowShot& s, int l, int t, int r, int b) {
  int n = 0;
  for (int y = t; y < b; y++)
    for (int x = l; x < r; x++) {
      const Rgb p = s.At(x, y);
      if (p[0] > 235 && p[1] > 235 && p[2] > 235) n++;
    }
  return n;
}

class SignWindowTest : public gwtest::GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped()) return;
    // A frame hands only the posted commands on (the injected clicks reach
    // the game through its own input).
    m_eHandOn = kHandOnCommands;
    // The play screen as the program puts it together: its people, talk,
    // tips and signs.
    PersonLogics_Register();
    TipArrowLogic_Register();
    SignLogics_Register();
    PlayHints_Install();
    PlaySigns_Install();
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    PlaySigns_Uninstall();
    PlayHints_Uninstall();
    SignLogics_Unregister();
    TipArrowLogic_Unregister();
    PersonLogics_Unregister();
  }
  // Frames until the sign sprite's logic is in the state (at most n frames).
  bool FramesUntilSign(DWORD dwState, int n) {
    for (int i = 0; i < n; i++) {
      if (Utils_ExistSpriteWithIDAndLogicState(SIGN_SPRITE_ID, dwState)) return true;
      Frame();
    }
    return false;
  }
  // A new game with its intro sign clicked away: level 1 in play.
  void PlayLevelOne() {
    ASSERT_EQ(1, gwtest::StartGame());
    for (int i = 0; i < 4; i++) Frame();
    PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);  // new game
    ASSERT_TRUE(FramesUntilSign(SIGNLOGIC_DOCKED, 200));
    for (int i = 0; i < 12; i++) Frame();
    ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 512, 550));
    for (int i = 0; i < 100 && g_pPlayState->GetSubState() != PLAYSUB_PLAY; i++) Frame();
    ASSERT_EQ(PLAYSUB_PLAY, g_pPlayState->GetSubState());
  }
  static void Save(const gwtest::WindowShot& shot, const char* sName) {
    if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/" + sName);
  }

};

TEST_F(SignWindowTest, LevelOneIntroSignDocksReadableAndItsButtonStartsPlay) {
  ASSERT_EQ(1, gwtest::StartGame());
  for (int i = 0; i < 4; i++) Frame();
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);  // new game
  for (int i = 0; i < 4; i++) Frame();
  ASSERT_NE(nullptr, g_pPlayState);
  ASSERT_EQ(PLAYSUB_INTRO_LEVEL, g_pPlayState->GetSubState());
  ASSERT_TRUE(g_SignMgr.IsSignActive());
  const gwtest::WindowShot before = gwtest::CaptureWindow(GameWindow());

  // Docked: the board stands in the middle with the mayor's words.
  ASSERT_TRUE(FramesUntilSign(SIGNLOGIC_DOCKED, 200));
  for (int i = 0; i < 12; i++) Frame();  // past the rest
  const gwtest::WindowShot docked = gwtest::CaptureWindow(GameWindow());
  Save(docked, "sign-intro-level1.ppm");
  ASSERT_EQ(1024, docked.w);
  EXPECT_GT(gwtest::Changed(before, docked, 280, 100, 745, 530), 150000) << "the board";
  EXPECT_GT(WhiteTextPixels(docked, 330, 210, 745, 380), 1500) << "the words";
  EXPECT_EQ(0, WhiteTextPixels(before, 330, 210, 745, 380));
  EXPECT_GT(gwtest::Changed(before, docked, 460, 530, 565, 570), 2500) << "the Continue button";
  // The button stands on the board: wood beside it and below it, not the town.
  EXPECT_GT(gwtest::Changed(before, docked, 436, 578, 588, 584), 800) << "the board under the Continue button";
  EXPECT_GT(gwtest::Changed(before, docked, 400, 540, 428, 570), 700) << "the board left of the Continue button";

  // A click on Continue: the board fades, then the level begins.
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 512, 550));
  Frame();
  EXPECT_FALSE(g_SignMgr.IsSignActive());
  EXPECT_EQ(PLAYSUB_INTRO_LEVEL, g_pPlayState->GetSubState()) << "nothing before the fade";
  for (int i = 0; i < 100 && g_pPlayState->GetSubState() != PLAYSUB_PLAY; i++) Frame();
  ASSERT_EQ(PLAYSUB_PLAY, g_pPlayState->GetSubState());
  Frame();
  EXPECT_FALSE(Utils_ExistSpriteID(SIGN_SPRITE_ID));
  const gwtest::WindowShot playing = gwtest::CaptureWindow(GameWindow());
  Save(playing, "sign-intro-level1-gone.ppm");
  EXPECT_EQ(0, WhiteTextPixels(playing, 330, 210, 745, 380)) << "the board is gone";

  g_StateMgr.Term();
  EXPECT_EQ(nullptr, g_pPlayState);
}

// The rating sign in the real game: the stars light under the real mouse
// and a click rates the city.
TEST_F(SignWindowTest, RatingSignLightsStarsUnderTheMouseAndAClickRates) {
  PlayLevelOne();
  if (HasFatalFailure()) return;
  for (int i = 0; i < 4; i++) Frame();
  const gwtest::WindowShot bare = gwtest::CaptureWindow(GameWindow());

  const int nCity = g_LevelMgr.GetCityID();
  PostMessage(g_hWnd, WM_COMMAND, SIGNPOST_RATE_SIGN, 0);
  Frame();
  ASSERT_EQ(SIGN_RATE, g_SignMgr.GetCurSignType());
  ASSERT_TRUE(FramesUntilSign(SIGNLOGIC_DOCKED, 200));
  for (int i = 0; i < 12; i++) Frame();
  CSprite* pStars = Utils_GetSpriteWithIDAndLogicState(SIGN_RATING_SPRITE_ID, SIGNLOGIC_DOCKED);
  ASSERT_NE(nullptr, pStars);
  const gwtest::WindowShot unlit = gwtest::CaptureWindow(GameWindow());

  // The right end of the stars lights all four; a click keeps them.
  const int xRight = (int)pStars->GetLogic()->m_aryVars[1];
  // The pointer itself moves (the game reads where it is each frame).
  SDL_WarpMouseInWindow(GameWindow(), xRight, 467);
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ(4, pStars->GetImageNum());
  const gwtest::WindowShot lit = gwtest::CaptureWindow(GameWindow());
  Save(lit, "sign-rate-lit.ppm");
  EXPECT_GT(gwtest::Changed(bare, unlit, 280, 100, 745, 530), 150000) << "the board";
  EXPECT_GT(gwtest::Changed(unlit, lit, 360, 440, 650, 495), 1500) << "the stars light";
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), xRight, 467));
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ(4, g_User.GetCityRating(nCity));
  SDL_WarpMouseInWindow(GameWindow(), 100, 100);
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ(4, pStars->GetImageNum());
  EXPECT_EQ(4, g_User.GetCityRating(nCity));

  g_StateMgr.Term();
}

// The pass sign in the real game: balloons rise around it, and its
// Continue leads to the next level once it has faded.
TEST_F(SignWindowTest, PassSignBringsBalloonsAndContinueLeadsToTheNextLevel) {
  PlayLevelOne();
  if (HasFatalFailure()) return;
  SDL_WarpMouseInWindow(GameWindow(), 1000, 740);
  for (int i = 0; i < 4; i++) Frame();
  const gwtest::WindowShot bare = gwtest::CaptureWindow(GameWindow());

  // The level passes (as the play screen does when the goals are met).
  PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SETSUBSTATE, PLAYSUB_LEVEL_PASS);
  Frame();
  ASSERT_EQ(SIGN_PASS, g_SignMgr.GetCurSignType());
  ASSERT_TRUE(g_SignMgr.IsDoingConfetti());
  ASSERT_TRUE(FramesUntilSign(SIGNLOGIC_DOCKED, 200));
  for (int i = 0; i < 200; i++) Frame();  // the balloons are on their way up
  const gwtest::WindowShot party = gwtest::CaptureWindow(GameWindow());
  Save(party, "sign-pass-level1.ppm");
  EXPECT_GT(gwtest::Changed(bare, party, 280, 100, 745, 530), 150000) << "the board";
  EXPECT_GT(WhiteTextPixels(party, 330, 210, 745, 380), 500) << "the words";
  const int nBalloons = gwtest::Changed(bare, party, 0, 0, 180, 768) + gwtest::Changed(bare, party, 850, 0, 1024, 768);
  EXPECT_GT(nBalloons, 2000) << "balloons beside the board";

  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 512, 550));
  Frame();
  EXPECT_FALSE(g_SignMgr.IsSignActive());
  EXPECT_EQ(1, g_nLevel) << "nothing before the fade";
  for (int i = 0; i < 600 && g_nLevel == 1; i++) Frame();
  EXPECT_EQ(2, g_nLevel);
  ASSERT_TRUE(FramesUntilSign(SIGNLOGIC_DOCKED, 400)) << "level 2 opens with its intro sign";
  EXPECT_EQ(SIGN_INTRO, g_SignMgr.GetCurSignType());

  g_StateMgr.Term();
}

}  // namespace
