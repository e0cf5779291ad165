// The logo screens: the script's timing on the game manager's frame time,
// the skip keys, the second logo, the web-address flag, the logo's sprite
// logics, and the logo staying on screen while no title screen is built in.
#include <gtest/gtest.h>

#include <set>

#include "ScreensTest.h"
#include "game/app/CommandIds.h"
#include "game/screens/LogoLogics.h"
#include "game/screens/LogoState.h"
#include "lib/std/ZepRand.h"

using namespace screenstest;

namespace {

// What a run of the logo script showed: the times (ms after the first frame)
// at which each piece came and went, and when the first move-on was posted.
struct Timeline {
  int nBallFrom = -1, nBallTo = -1, nStarFrom = -1, nStarTo = -1, nUrlFrom = -1;
  int nPostAt = -1;
  LPARAM lPosted = 0;
  int nPostsAfter = 0;  // posts in the three frames after the first
  // Each time field stays -1 when that event never shows up in the run. The field below is cleared
  // as soon as one frame leaves the intro step at anything other than the same step or its entry
  // in the successor table.
  bool bStepsInOrder = true;
};

class LogoTest : public ScreensTest {
 protected:
  // Runs frames of nFrameMs from the logo's start until three frames after
  // its first move-on post (at most nMaxMs).
  Timeline RunScript(DWORD nFrameMs, int nMaxMs = 12000) {
    Timeline tl;
    // Starting from step 1 means the first frame may only show step 1 or step 2.
    int nLastStep = 1, nFramesAfter = 0;
    for (int t = 0; t <= nMaxMs; t += (int)nFrameMs) {
      std::vector<LPARAM> posts = Frame(nFrameMs);
      // Once the current state is no longer a logo screen the cast gives null and the run stops,
      // so nothing after the move-on is sampled.
      CLogoState* pLogo = dynamic_cast<CLogoState*>(g_StateMgr.GetCurState());
      if (!pLogo) break;
      // A frame moves the script on by at most one step of the table.
      static const int s_aryNext[10] = {0, 2, 3, 4, 5, 6, 9, 0, 0, 9};
      const int nStep = pLogo->GetIntroStep();
      // For example, a frame going from step 2 to step 4 fails, because s_aryNext[2] is 3.
      if (nStep != nLastStep && nStep != s_aryNext[nLastStep]) tl.bStepsInOrder = false;
      nLastStep = nStep;
      const bool bBall = CountSprites(LOGO_SPRITE_BALL) > 0, bStar = CountSprites(LOGO_SPRITE_STAR) > 0;
      if (bBall && tl.nBallFrom < 0) tl.nBallFrom = t;
      // The end time is taken only after the piece has been seen once: it is the first sampled
      // frame without it.
      if (!bBall && tl.nBallFrom >= 0 && tl.nBallTo < 0) tl.nBallTo = t;
      if (bStar && tl.nStarFrom < 0) tl.nStarFrom = t;
      if (!bStar && tl.nStarFrom >= 0 && tl.nStarTo < 0) tl.nStarTo = t;
      if (CountSprites(LOGO_SPRITE_URL) > 0 && tl.nUrlFrom < 0) tl.nUrlFrom = t;
      // After the first post, each following frame only adds its posts. The loop stops on the
      // third such frame, so nPostsAfter covers exactly three frames.
      if (tl.nPostAt >= 0) {
        tl.nPostsAfter += (int)posts.size();
        if (++nFramesAfter == 3) break;
      } else if (!posts.empty()) {
        // The frame that first posts must carry a single post, whose argument is kept as lPosted.
        EXPECT_EQ(posts.size(), 1u);
        tl.nPostAt = t;
        tl.lPosted = posts[0];
      }
    }
    return tl;
  }
};

TEST_F(LogoTest, ScriptFollowsTheFrameTimeAndPostsTheMoveOnEveryUpdate) {
  MakeLogoSets();
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOGO));
  // With 25 ms frames every recorded time is a multiple of 25.
  Timeline tl = RunScript(25);
  EXPECT_EQ(tl.nBallFrom, 1500);
  EXPECT_EQ(tl.nBallTo, 2800);
  EXPECT_EQ(tl.nStarFrom, 2850);
  EXPECT_EQ(tl.nStarTo, 5050);
  EXPECT_EQ(tl.nUrlFrom, -1);
  EXPECT_EQ(tl.nPostAt, 9050);
  EXPECT_EQ(tl.lPosted, (LPARAM)GAMESTATE_TITLE);
  // Three posts in three frames means the move-on is posted again on every update until the screen
  // changes.
  EXPECT_EQ(tl.nPostsAfter, 3);
  EXPECT_TRUE(tl.bStepsInOrder);
}

TEST_F(LogoTest, LongFramesRunOneStepEachAndLoseTheirRemainder) {
  MakeLogoSets();
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOGO));
  // The 50 ms pause after the ball takes a whole 100 ms frame; the step
  // after it does not run in the same frame.
  Timeline tl = RunScript(100);
  EXPECT_EQ(tl.nBallFrom, 1500);
  EXPECT_EQ(tl.nBallTo, 2800);
  EXPECT_EQ(tl.nStarFrom, 2900);
  EXPECT_EQ(tl.nStarTo, 5100);
  EXPECT_EQ(tl.nPostAt, 9100);
  EXPECT_TRUE(tl.bStepsInOrder);
}

TEST_F(LogoTest, PiecesAreWhereTheyBelongWithTheirFirstImages) {
  MakeLogoSets();
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOGO));
  // Frames up to t = 1500 reach the point where the timeline first shows the ball.
  for (int t = 0; t <= 1500; t += 25) Frame(25);
  CSprite* pBall = Sprite(LOGO_SPRITE_BALL);
  ASSERT_NE(pBall, nullptr);
  EXPECT_EQ(pBall->GetX(), 609);
  EXPECT_EQ(pBall->GetY(), 398);
  EXPECT_EQ(pBall->GetZ(), 0);
  EXPECT_EQ(pBall->GetImageSet(), m_Trov.GetImageMgr()->GetImageSet("LOGO_BALL"));
  // Going on to t = 2850 reaches the first frame with the star.
  for (int t = 1525; t <= 2850; t += 25) Frame(25);
  CSprite* pStar = Sprite(LOGO_SPRITE_STAR);
  ASSERT_NE(pStar, nullptr);
  EXPECT_EQ(pStar->GetX(), 392);
  EXPECT_EQ(pStar->GetY(), 285);
  EXPECT_EQ(pStar->GetImageSet(), m_Trov.GetImageMgr()->GetImageSet("LOGO_STAR"));
}

TEST_F(LogoTest, WebAddressFlagAddsTheAddressWithoutChangingTheTiming) {
  MakeLogoSets();
  g_bDoVantorrLogoURL = true;
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOGO));
  int nLastImage = 0;
  bool bRising = true;
  for (int t = 0; t < 9000; t += 25) {
    Frame(25);
    CSprite* pUrl = Sprite(LOGO_SPRITE_URL);
    if (!pUrl) continue;
    EXPECT_EQ(pUrl->GetX(), 512);
    EXPECT_EQ(pUrl->GetY(), 516);
    // bRising stays true only while the address's image number never drops from one frame to the
    // next.
    if (pUrl->GetImageNum() < nLastImage) bRising = false;
    nLastImage = pUrl->GetImageNum();
  }
  EXPECT_TRUE(bRising);
  EXPECT_EQ(nLastImage, 6);  // written out to the set's last image, and kept

  // Term and Init restart the state manager so the logo begins again from its first step. The
  // address flag is still set, so this run times the address alongside the other pieces.
  g_StateMgr.Term();
  g_StateMgr.Init(nullptr);
  MakeLogoSets();
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOGO));
  Timeline tl = RunScript(25);
  // The address appears at 3550, while the star's end and the post keep the times of the run
  // without the flag.
  EXPECT_EQ(tl.nUrlFrom, 3550);
  EXPECT_EQ(tl.nStarTo, 5050);
  EXPECT_EQ(tl.nPostAt, 9050);
}

TEST_F(LogoTest, EscapeSpaceOrAClickSkipAtOnceOtherKeysDoNothing) {
  CStateMgr::SetStateMaker(GAMESTATE_TITLE, MakeTitleStandIn);
  struct Case {
    const char* pWhat;
    UINT nChar;
    bool bSkips;
  };
  const Case aryCases[] = {{"Escape", 27, true}, {"Space", 32, true},  {"Return", 13, false},
                           {"a", 'a', false},    {"Tab", 9, false},    {"Backspace", 8, false}};
  for (const Case& c : aryCases) {
    MakeLogoSets();
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOGO));
    // By 1600 ms the ball is up, so the key arrives in the middle of the script.
    for (int t = 0; t <= 1600; t += 25) Frame(25);  // the drum roll
    ASSERT_EQ(CountSprites(LOGO_SPRITE_BALL), 1);
    EXPECT_EQ(g_GameMgr.OnKeyDown(c.nChar, 0), 1) << c.pWhat;
    EXPECT_EQ(CurID(), c.bSkips ? (DWORD)GAMESTATE_TITLE : (DWORD)GAMESTATE_LOGO) << c.pWhat;
    if (c.bSkips) {
      EXPECT_EQ(CountSprites(LOGO_SPRITE_BALL), 0) << c.pWhat;
    }
  }
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOGO));
  Frame(25);
  EXPECT_EQ(g_GameMgr.OnLButtonDown(0, 20, 20), 1);
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_TITLE);
  // Three entries to the title: Escape, Space and the click. Keys that do not skip never enter it.
  EXPECT_EQ(CTitleStandIn::Entered(), 3);
}

TEST_F(LogoTest, WithoutATitleScreenTheLogoStays) {
  CStateMgr::SetStateMaker(GAMESTATE_TITLE, nullptr);
  MakeLogoSets();
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOGO));
  Timeline tl = RunScript(25);
  ASSERT_EQ(tl.nPostAt, 9050);
  // The command is reported as handled (1), yet with no maker for the title the current screen
  // does not change.
  EXPECT_EQ(g_GameMgr.OnCommand(0, GAMECMD_SETSTATE, tl.lPosted), 1);
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_LOGO);
  EXPECT_EQ(g_GameMgr.OnLButtonDown(0, 20, 20), 1);
  EXPECT_EQ(g_GameMgr.OnKeyDown(27, 0), 1);
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_LOGO);
  // The logo goes on posting one move-on per frame while it stays.
  EXPECT_EQ(Frame(25).size(), 1u);
}

TEST_F(LogoTest, SecondLogoComesBetweenAndMovesOnAfter2200ms) {
  CStateMgr::SetStateMaker(GAMESTATE_TITLE, MakeTitleStandIn);
  g_bDoLogo2 = true;
  MakeLogoSets();
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOGO));
  Timeline tl = RunScript(25);
  EXPECT_EQ(tl.nPostAt, 9050);
  EXPECT_EQ(tl.lPosted, (LPARAM)GAMESTATE_LOGO2);
  EXPECT_EQ(g_GameMgr.OnCommand(0, GAMECMD_SETSTATE, tl.lPosted), 1);
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_LOGO2);
  EXPECT_EQ(CountSprites(LOGO_SPRITE_BALL) + CountSprites(LOGO_SPRITE_STAR), 0);

  int nPostAt = -1;
  // Counting starts at 25 because the first frame of the second logo has already run by the time a
  // post could appear.
  for (int t = 25; t <= 3000 && nPostAt < 0; t += 25) {
    std::vector<LPARAM> posts = Frame(25);
    if (!posts.empty()) {
      nPostAt = t;
      EXPECT_EQ(posts[0], (LPARAM)GAMESTATE_TITLE);
    }
  }
  EXPECT_EQ(nPostAt, 2200);
  EXPECT_EQ(g_GameMgr.OnCommand(0, GAMECMD_SETSTATE, GAMESTATE_TITLE), 1);
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_TITLE);

  // Its skip keys and click.
  for (UINT nChar : {27u, 32u, 0u}) {
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOGO2));
    // Any other key, here 'x', leaves the second logo in place.
    EXPECT_EQ(g_GameMgr.OnKeyDown('x', 0), 1);
    EXPECT_EQ(CurID(), (DWORD)GAMESTATE_LOGO2);
    if (nChar)
      g_GameMgr.OnKeyDown(nChar, 0);
    else
      g_GameMgr.OnLButtonDown(0, 5, 5);
    EXPECT_EQ(CurID(), (DWORD)GAMESTATE_TITLE) << nChar;
  }
}

TEST_F(LogoTest, StarTwinklesInItsOrderAndSlowsByOneMillisecondAStep) {
  MakeLogoSets();
  // The star is added directly with its logic and no script. Its first update moves it to its own
  // place, even though it was added at 0, 0.
  CSprite* pStar = m_Trov.GetDynamicMgr()->AddSprite(LOGO_SPRITE_STAR, 0, 0, 0, "LogoStarLogic", 0);
  ASSERT_NE(pStar, nullptr);
  std::vector<int> images, delays;
  for (int i = 0; i < 9; i++) {
    pStar->UpdateLogic();
    images.push_back(pStar->GetImageNum());
    delays.push_back((int)pStar->GetLogic()->GetTimeDelay());
  }
  EXPECT_EQ(pStar->GetX(), 392);
  EXPECT_EQ(pStar->GetY(), 285);
  EXPECT_EQ(images, (std::vector<int>{0, 2, 1, 3, 0, 2, 1, 3, 0}));
  // The delay grows by one on each update, while the images cycle 0, 2, 1, 3.
  EXPECT_EQ(delays, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // A new star starts fast again.
  CSprite* pStar2 = m_Trov.GetDynamicMgr()->AddSprite(LOGO_SPRITE_STAR, 0, 0, 0, "LogoStarLogic", 0);
  // After two updates the new star has delay 1, the same as the first star after two updates, so
  // the slowing belongs to each sprite.
  pStar2->UpdateLogic();
  pStar2->UpdateLogic();
  EXPECT_EQ(pStar2->GetImageNum(), 2);
  EXPECT_EQ(pStar2->GetLogic()->GetTimeDelay(), 1u);
}

TEST_F(LogoTest, BallStartsOnImageFiveThenBouncesAmongOneToFour) {
  MakeLogoSets();
  // A fixed seed makes the ball's random images the same on every run.
  Zep_srand(7);
  CSprite* pBall = m_Trov.GetDynamicMgr()->AddSprite(LOGO_SPRITE_BALL, 0, 0, 0, "LogoBallLogic", 0);
  ASSERT_NE(pBall, nullptr);
  // The first update only places the ball and shows image 5. Every later update picks among images
  // 1 to 4 with a 20 ms delay.
  pBall->UpdateLogic();
  EXPECT_EQ(pBall->GetImageNum(), 5);
  EXPECT_EQ(pBall->GetX(), 609);
  EXPECT_EQ(pBall->GetY(), 398);
  EXPECT_EQ(pBall->GetLogic()->GetTimeDelay(), 20u);
  std::set<int> seen;
  int nRepeats = 0, nLast = 5;
  const int kCalls = 1280;
  for (int i = 0; i < kCalls; i++) {
    pBall->UpdateLogic();
    const int n = pBall->GetImageNum();
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 4);
    ASSERT_EQ(pBall->GetLogic()->GetTimeDelay(), 20u);
    seen.insert(n);
    nRepeats += n == nLast;
    nLast = n;
  }
  EXPECT_EQ(seen.size(), 4u);
  // Three draws: the same image again about once in 64 calls (one in four
  // with a single draw), but it does happen.
  EXPECT_GT(nRepeats, 0);
  // With 1280 calls about 20 repeats are expected (1280 / 64). The bound kCalls / 32 = 40 allows
  // twice that, while a single draw would give about 320.
  EXPECT_LT(nRepeats, kCalls / 32);
}

TEST_F(LogoTest, AddressIsWrittenOutToTheLastImage) {
  MakeLogoSets();
  CSprite* pUrl = m_Trov.GetDynamicMgr()->AddSprite(LOGO_SPRITE_URL, 0, 0, 0, "LogoUrlLogic", 0);
  ASSERT_NE(pUrl, nullptr);
  std::vector<int> images;
  for (int i = 0; i < 9; i++) {
    pUrl->UpdateLogic();
    images.push_back(pUrl->GetImageNum());
    EXPECT_EQ(pUrl->GetLogic()->GetTimeDelay(), 80u);
  }
  // The images go 1 to 6 one per update and then stay on 6, each step 80 ms apart.
  EXPECT_EQ(images, (std::vector<int>{1, 2, 3, 4, 5, 6, 6, 6, 6}));
}

TEST_F(LogoTest, MissingSetsLeaveThePiecesEmptyAndTheScriptRuns) {
  // Without MakeLogoSets there are no image sets, yet the pieces are still added and the timing
  // matches the run with sets.
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOGO));
  Timeline tl = RunScript(25);
  EXPECT_EQ(tl.nBallFrom, 1500);
  EXPECT_EQ(tl.nPostAt, 9050);
}

}  // namespace
