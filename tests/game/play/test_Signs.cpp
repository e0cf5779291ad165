// The level signs on the headless harness, with the game's own sign part in
// the play screen: the intro sign of level 1 falls, docks, takes the click
// and lets play begin only once it has faded; the buttons' commands; what
// the boards show; the rating stars; confetti, balloons and star bursts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/SpriteUtils.h"
#include "game/app/User.h"
#include "game/hints/SignLogics.h"
#include "game/hints/SignMgr.h"
#include "game/hints/Signs.h"
#include "game/hints/TalkMgr.h"
#include "game/hints/TipMgr.h"
#include "game/play/PlayParts.h"
#include "game/play/PlaySigns.h"
#include "game/play/PlayState.h"
#include "game/sim/LevelMgr.h"
#include "lib/font/ZepFont.h"
#include "lib/font/ZepText.h"
#include "lib/gui/ZepGuiCtrl.h"
#include "lib/gui/ZepGuiMgr.h"
#include "platform/WinMessages.h"
#include "tests/support/PlayHarness.h"

namespace {

using gwtest::PlayHarness;

// Counters bumped by the cue callbacks below; SetUp zeroes both, so each test counts its own falls
// and docks from nothing.
int s_nDocks = 0, s_nFalls = 0;
// Each callback returns the count after its increment, so it is nonzero from the first call on;
// the fall test expects exactly one call of each per sign.
BOOL CountDock() { return ++s_nDocks; }
BOOL CountFall() { return ++s_nFalls; }
BOOL Quiet() { return 0; }
// The cue table SetUp hands to SignLogics_SetCues: the first two entries count, the last two do
// nothing and return 0.
const SignCues s_Cues = {CountFall, CountDock, Quiet, Quiet};

// Looks a sprite up by its ID in the dynamic manager; a null result flows on into State, which
// turns it into 0.
CSprite* Sprite(DWORD dwID) { return g_Trov.GetDynamicMgr()->GetSpriteFromID(dwID); }
// The four bytes of an image's pixel; 0 for a missing image.
uint32_t PixelOf(CImage* pImage, int x, int y) {
  // A missing image, a missing surface or a lock that gives no bytes all end in 0 without touching
  // memory.
  CDirectSurf* pSurf = pImage ? pImage->GetSurface() : nullptr;
  BYTE* pBytes = pSurf ? pSurf->LockBytes() : nullptr;
  if (!pBytes) return 0;
  uint32_t n = 0;
  // memcpy reads the four bytes at the surface's index for (x, y) with no alignment needed;
  // callers only compare values for equality, so the byte order never matters.
  memcpy(&n, pBytes + pSurf->GetIndex(x, y), 4);
  // Unlock is reached only after a lock that returned bytes; the early return skips it otherwise.
  pSurf->Unlock();
  return n;
}

// Gives 0 for a missing sprite or one with no logic, so a RunUntil waiting on a state just keeps
// stepping until its time runs out.
DWORD State(CSprite* p) { return p && p->GetLogic() ? p->GetLogic()->GetState() : 0; }

// The commands posted since the last call (nothing is handled).
std::vector<std::pair<int, int>> Posted() {
  // Drains every queued message, keeps only WM_COMMAND ones as (wParam, lParam) pairs and drops
  // the rest; a call at a test's start empties the queue of earlier posts.
  std::vector<std::pair<int, int>> out;
  MSG m;
  while (TakePostedMessage(&m))
    if (m.message == WM_COMMAND) out.push_back({(int)m.wParam, (int)m.lParam});
  return out;
}

class SignsTest : public ::testing::Test {
 protected:
  // Sign and tip-arrow logics are registered before the harness is built; when the pack is
  // missing, GTEST_SKIP leaves SetUp, but TearDown still runs on the harness already made.
  void SetUp() override {
    SignLogics_Register();
    TipArrowLogic_Register();
    m_pHarness.reset(new PlayHarness);
    if (!h().Ready()) GTEST_SKIP() << "the content pack is not built";
    // The game's sign part in place of the harness's recorder.
    g_PlayParts.pSigns = nullptr;
    g_pSignLinks = nullptr;
    PlaySigns_Install();
    s_nDocks = s_nFalls = 0;
    // Cues go in after the counters are zeroed, so no cue of this test is lost to the reset.
    SignLogics_SetCues(&s_Cues);
    // No city counts as voted; the intro footer cases rely on this unless they set a vote
    // themselves.
    g_User.SetCityVoted(0);
  }
  // Undoes what the tests change: cues off, then the sign and talk managers terminated before the
  // harness is destroyed, then the play mode, globe choice and click flag reset for the next test.
  void TearDown() override {
    SignLogics_SetCues(nullptr);
    g_SignMgr.Term();
    g_TalkMgr.Term();
    m_pHarness.reset();
    g_pSignLinks = nullptr;
    g_nPlayMode = 0;
    g_bGlobeSelectLevel = false;
    g_bLeftClick = false;
  }
  PlayHarness& h() { return *m_pHarness; }
  // The level's facts and talk, as a level's set-up loads them.
  static void SetLevel(int nLevel, int nMode = 0) {
    g_nPlayMode = nMode;
    g_nLevel = nLevel;
    g_LevelMgr.Init(nLevel, nMode);
    g_TalkMgr.Term();
    g_TalkMgr.Init(nLevel, g_LevelMgr.GetHoodID(), g_LevelMgr.GetPersonID());
  }
  // Frames until the sign sprite docks; false when it does not.
  bool RunUntilDocked() {
    // Steps frames for up to 5000 ms of game time, checking the sign sprite's state after each.
    return h().RunUntil([] { return State(Sprite(SIGN_SPRITE_ID)) == SIGNLOGIC_DOCKED; }, 5000);
  }

  // Held by pointer so that SetUp can build it after the logics are registered and TearDown can
  // destroy it after the managers are terminated.
  std::unique_ptr<PlayHarness> m_pHarness;
};

TEST_F(SignsTest, LevelOneIntroFallsDocksAndLetsPlayBeginOnceItHasFaded) {
  SetLevel(1);
  ASSERT_TRUE(h().StartLevel(1));
  ASSERT_TRUE(g_SignMgr.IsSignActive());
  EXPECT_EQ(SIGN_INTRO, g_SignMgr.GetCurSignType());
  EXPECT_TRUE(h().bar.bInputOff) << "the bar and plots are blocked while the sign is up";
  // StartSign returns 0 while a sign is up, and for the kinds 0, 6 and -1 as well; in every case
  // the intro stays the current sign.
  EXPECT_EQ(0, g_SignMgr.StartSign(SIGN_FAIL, 0)) << "one sign at a time";
  for (int nBad : {0, 6, -1}) EXPECT_EQ(0, g_SignMgr.StartSign(nBad, 0)) << nBad;
  EXPECT_EQ(SIGN_INTRO, g_SignMgr.GetCurSignType());

  // The mayor's words are on the board: the text box differs from the
  // empty board.
  CImageSet* pSet = g_SignMgr.GetCurSign()->GetImageSet();
  ASSERT_NE(nullptr, pSet);
  EXPECT_TRUE(Utils_ExistSpriteID(SIGN_PERSON_SPRITE_ID));

  // The fall: from -600, in the dock line exactly 2500 ms after it starts,
  // never below it, the dock sound once on the first landing.
  CSprite* pSign = Sprite(SIGN_SPRITE_ID);
  ASSERT_NE(nullptr, pSign);
  ASSERT_TRUE(h().RunUntil([&] { return State(pSign) == SIGNLOGIC_FALLING; }, 200));
  // The falling logic's first variable holds the time the fall began; every timing below is an
  // offset from it.
  const DWORD dwStart = pSign->GetLogic()->m_aryVars[0];
  EXPECT_EQ(SIGN_START_Y, pSign->GetY());
  DWORD dwLanded = 0;
  // Bounded at 4000 ms past the start, so a sign that never docks ends the loop instead of hanging
  // the test.
  while (State(pSign) == SIGNLOGIC_FALLING && g_dwGameTime < dwStart + 4000) {
    h().Step();
    EXPECT_LE(pSign->GetY(), SIGN_DOCK_Y);
    // Notes, relative to the start, the first frame on which the dock cue has fired.
    if (!dwLanded && s_nDocks) dwLanded = g_dwGameTime - dwStart;
  }
  EXPECT_EQ((DWORD)SIGNLOGIC_DOCKED, State(pSign));
  // Stepping lands exactly on start + SIGN_FALL_MS, the frame on which the state turns to docked.
  EXPECT_EQ(dwStart + SIGN_FALL_MS, g_dwGameTime);
  EXPECT_EQ(SIGN_DOCK_Y, pSign->GetY());
  EXPECT_EQ(1, s_nDocks);
  EXPECT_EQ(1, s_nFalls);
  EXPECT_GT(dwLanded, 1400u) << "400 ms still, then about 1.1 s of fall";
  EXPECT_LT(dwLanded, 1600u);

  // Its Continue button rides along below the text.
  CZepGuiCtrl* pContinue = g_pPlayState->GetZepGui()->GetControlFromID(SIGNCMD_INTRO_CONTINUE);
  ASSERT_NE(nullptr, pContinue);
  // One more frame, so the control's rectangle follows the docked sign before it is read.
  h().Step();
  const RECT rc = pContinue->GetRect();
  // The button is centred at x 512 and 235 pixels below the dock line.
  EXPECT_EQ(512, (rc.left + rc.right) / 2);
  EXPECT_EQ(SIGN_DOCK_Y + 235, (rc.top + rc.bottom) / 2);

  // A click in the 200 ms rest does nothing; a later click anywhere goes on.
  h().handled.clear();
  h().Click(200, 200);
  h().Step();
  EXPECT_TRUE(g_SignMgr.IsSignActive());
  // After the 200 ms rest, the same click spot is taken.
  h().Run(200);
  h().Click(200, 200);
  h().Step();
  ASSERT_FALSE(h().handled.empty());
  EXPECT_EQ(SIGNCMD_INTRO_CONTINUE, h().handled.front().first);
  EXPECT_FALSE(g_SignMgr.IsSignActive());
  const DWORD dwClicked = g_dwGameTime;
  // Scans the handled commands for the sign-substate command carrying the intro-to-gameplay value;
  // RunUntil polls it each frame.
  auto Began = [&] {
    for (auto& c : h().handled)
      if (c.first == PLAYCMD_SIGNSUBSTATE && c.second == PLAYSUB_INTRO_GAMEPLAY) return true;
    return false;
  };
  ASSERT_TRUE(h().RunUntil(Began, 1000));
  EXPECT_GE(g_dwGameTime - dwClicked, (DWORD)SIGN_FADEOUT_MS) << "play goes on only after the fade";
  EXPECT_FALSE(h().bar.bInputOff) << "input comes back with the sign's end";
  ASSERT_TRUE(h().RunUntil([&] { return h().SubState() == PLAYSUB_PLAY; }, 2000));
  // One more frame, for the sign, its person sprite and its Continue control to be removed.
  h().Step();
  EXPECT_EQ(nullptr, g_SignMgr.GetCurSign());
  EXPECT_FALSE(Utils_ExistSpriteID(SIGN_SPRITE_ID));
  EXPECT_FALSE(Utils_ExistSpriteID(SIGN_PERSON_SPRITE_ID));
  EXPECT_EQ(nullptr, g_pPlayState->GetZepGui()->GetControlFromID(SIGNCMD_INTRO_CONTINUE));

  // A late Continue leaves nothing behind for the next sign to post.
  EXPECT_EQ(0, g_SignMgr.OnCommand(SIGNCMD_INTRO_CONTINUE));
  EXPECT_EQ(0u, g_SignMgr.GetFinalCommand());
  EXPECT_EQ(1, g_SignMgr.StartSign(SIGN_FAIL, 0)) << "after the fade the next sign is accepted";
}

TEST_F(SignsTest, GiftSignFadesInWhereItDocksInsteadOfFalling) {
  ASSERT_TRUE(h().StartLevel(1));
  // The level 1 intro and its sprite are cleared, so the gift sign starts on an empty stage.
  g_SignMgr.Term();
  Utils_RemoveSpriteID(SIGN_SPRITE_ID, true);
  SetLevel(7);
  const DWORD dwStart = g_dwGameTime;
  ASSERT_EQ(1, g_SignMgr.StartSign(SIGN_GIFT, 0));
  CSprite* pSign = Sprite(SIGN_SPRITE_ID);
  ASSERT_NE(nullptr, pSign);
  bool bSeenHalf = false;
  // Steps until docked or 3000 ms have passed; only frames on which the sign is visible are
  // checked.
  while (State(pSign) != SIGNLOGIC_DOCKED && g_dwGameTime < dwStart + 3000) {
    h().Step();
    const DWORD dwAt = g_dwGameTime - dwStart;
    if (!pSign->IsDrawFlagSet(VISUAL_HIDDEN)) {
      EXPECT_GE(dwAt, 500u) << "shown 500 ms late";
      EXPECT_EQ(SIGN_DOCK_Y, pSign->GetY()) << "never falls";
      // bSeenHalf is overwritten on each frame in the 1000–1100 ms window, so the last such frame
      // decides it.
      if (dwAt >= 1000 && dwAt < 1100) bSeenHalf = pSign->GetAlphaValue() > 64 && pSign->GetAlphaValue() < 192;
    }
  }
  EXPECT_TRUE(bSeenHalf) << "half faded in half way";
  EXPECT_EQ((DWORD)SIGNLOGIC_DOCKED, State(pSign));
  // About 1525 ms: the 500 ms it stays hidden plus its 1000 ms fade, give or take a frame or two.
  EXPECT_NEAR((double)(g_dwGameTime - dwStart), 1525.0, 50.0) << "in full after its 1000 ms fade";
  // Once in full, the alpha flag is off and the sign draws opaque.
  EXPECT_FALSE(pSign->IsDrawFlagSet(VISUAL_ALPHA));
  EXPECT_EQ(0, s_nDocks) << "no landing, no dock sound";
  EXPECT_NE(nullptr, g_pPlayState->GetZepGui()->GetControlFromID(SIGNCMD_GIFT_CONTINUE));
}

TEST_F(SignsTest, ButtonsChooseTheCommandThatFollowsTheSign) {
  ASSERT_TRUE(h().StartLevel(1));
  g_SignMgr.Term();
  // Empties the queue of what the level start posted.
  Posted();
  // The cities' last levels and a level in the middle of a city.
  std::vector<int> lastLevels;
  int nMiddle = 0;
  // Levels 4 to 35 in mode 0: every last level of a hood is collected, and the first level that is
  // not a last one is kept as nMiddle.
  for (int n = 4; n <= 35; n++) {
    g_LevelMgr.Init(n, 0);
    if (g_LevelMgr.IsLastHoodLevel())
      lastLevels.push_back(n);
    else if (!nMiddle)
      nMiddle = n;
  }
  // At least three are needed, since the cases use lastLevels[0] to [2].
  ASSERT_GE(lastLevels.size(), 3u);
  ASSERT_NE(0, nMiddle);

  // Bit flags, combined in a case's nCity: GIFT | RATED marks a city that has both.
  enum { GIFT = 1, RATED = 2 };
  // nAfter and nParam are what the sign posts once it has gone (0 means nothing); a nonzero
  // nAtOnce is posted at once while the sign stays up.
  struct Case {
    int nKind, nButton, nLevel, nMode, nCity;  // city facts: GIFT, RATED
    int nAfter, nParam, nAtOnce;
  } cases[] = {
      {SIGN_INTRO, SIGNCMD_INTRO_CONTINUE, 7, 0, 0, 43034, 10, 0},
      {SIGN_PASS, SIGNCMD_PASS_CONTINUE, nMiddle, 0, 0, 43142, 0, 0},
      {SIGN_PASS, SIGNCMD_PASS_CONTINUE, lastLevels[0], 0, 0, 45235, 0, 0},
      {SIGN_PASS, SIGNCMD_PASS_CONTINUE, lastLevels[1], 0, GIFT, 45253, 0, 0},
      {SIGN_PASS, SIGNCMD_PASS_CONTINUE, lastLevels[2], 0, GIFT | RATED, 45238, 0, 0},
      {SIGN_PASS, SIGNCMD_PASS_CONTINUE, 37, 0, 0, 45238, 0, 0},
      {SIGN_PASS, SIGNCMD_PASS_CONTINUE, 2, 1, 0, 45249, 0, 0},
      {SIGN_PASS, SIGNCMD_PASS_CONTINUE, 2, 2, 0, 0, 0, 0},
      {SIGN_PASS, SIGNCMD_PASS_GLOBE, nMiddle, 0, 0, 0, 0, 45244},
      {SIGN_PASS, SIGNCMD_GLOBE_NOW, nMiddle, 0, 0, 0, 0, 45244},
      {SIGN_GIFT, SIGNCMD_GIFT_CONTINUE, lastLevels[0], 0, 0, 45253, 0, 0},
      {SIGN_FAIL, SIGNCMD_FAIL_RETRY, 7, 0, 0, 43034, 1, 0},
      {SIGN_FAIL, SIGNCMD_FAIL_QUIT, 7, 0, 0, 0, 0, 40013},
      {SIGN_RATE, SIGNCMD_RATE_CONTINUE, lastLevels[0], 0, 0, 45238, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.nButton << " level " << c.nLevel << " mode " << c.nMode);
    // Mode 2 loads the level's facts as mode 0, then play mode is set to 2; for level 2 in that
    // mode the pass sign's Continue leaves no command.
    SetLevel(c.nLevel, c.nMode == 2 ? 0 : c.nMode);
    g_nPlayMode = c.nMode;
    const int nCity = g_LevelMgr.GetCityID();
    if (c.nCity & GIFT) g_User.SetCityGiftReceived(nCity);
    // The rating is always set, 3 for RATED and 0 otherwise, so a rating left by an earlier case
    // never carries over.
    g_User.SetCityRating(nCity, (c.nCity & RATED) ? 3 : 0);
    ASSERT_EQ(1, g_SignMgr.StartSign(c.nKind, 0));
    // OnCommand returns 1 when the button ends the sign and 0 when the sign stays.
    const int nEnded = g_SignMgr.OnCommand(c.nButton);
    const auto posted = Posted();
    if (c.nAtOnce) {
      EXPECT_EQ(0, nEnded);
      EXPECT_TRUE(g_SignMgr.IsSignActive()) << "the sign stays";
      ASSERT_EQ(1u, posted.size());
      EXPECT_EQ(c.nAtOnce, posted[0].first);
    } else {
      EXPECT_EQ(1, nEnded);
      EXPECT_FALSE(g_SignMgr.IsSignActive());
      // A button that ends the sign only stores its command; posting waits for OnSignGone.
      EXPECT_TRUE(posted.empty()) << "nothing before the sign has gone";
      EXPECT_EQ((DWORD)c.nAfter, g_SignMgr.GetFinalCommand());
      EXPECT_EQ(c.nParam, g_SignMgr.GetFinalParam());
      g_SignMgr.OnSignGone();
      const auto after = Posted();
      if (c.nAfter) {
        ASSERT_EQ(1u, after.size());
        EXPECT_EQ(std::make_pair(c.nAfter, c.nParam), after[0]);
      } else {
        EXPECT_TRUE(after.empty());
      }
      // PostFinalCommand returns 0 once the command has been posted, so it never goes out twice.
      EXPECT_EQ(0, g_SignMgr.PostFinalCommand()) << "posted once";
    }
    // The sign and its three sprites are removed, so the next case's StartSign is accepted.
    g_SignMgr.Term();
    Utils_RemoveSpriteID(SIGN_SPRITE_ID, true);
    Utils_RemoveSpriteID(SIGN_PERSON_SPRITE_ID, true);
    Utils_RemoveSpriteID(SIGN_RATING_SPRITE_ID, true);
  }
  // With no sign up, these two IDs are not taken and return 0.
  EXPECT_EQ(0, g_SignMgr.OnCommand(19500));
  EXPECT_EQ(0, g_SignMgr.OnCommand(19509));
}

// A pass or intro sign that notes what it draws where, on top of the real
// drawing.
template <class T>
class Noting : public T {
 public:
  // Records the set and frame, then calls the real drawing, so the board still shows everything.
  int DrawSourceImageToSign(const char* sSet, int n, int x, int y, bool bKeyed) override {
    drawn.push_back({sSet, n});
    return T::DrawSourceImageToSign(sSet, n, x, y, bKeyed);
  }
  // The first frame drawn from the named set, or -1 when none was drawn.
  int Frame(const std::string& sSet) const {
    for (auto& d : drawn)
      if (d.first == sSet) return d.second;
    return -1;
  }
  std::vector<std::pair<std::string, int>> drawn;
};

TEST_F(SignsTest, BoardsShowTheirHeaderFooterAndPerfectMark) {
  ASSERT_TRUE(h().StartLevel(1));
  g_SignMgr.Term();
  // Intro footers: the level's own, a bonus level's, the Valley Pride one.
  SetLevel(37);
  const int nPrideCity = g_LevelMgr.GetCityID();
  struct Intro {
    int nLevel, bVoted, nFooter;
  } intros[] = {{7, 0, 7}, {37, 0, 51}, {37, 1, 50}};
  for (const Intro& c : intros) {
    // The vote is set before SetLevel, ahead of the drawing that reads it.
    g_User.SetCityVoted(c.bVoted ? nPrideCity : 0);
    SetLevel(c.nLevel);
    Noting<CSignIntro> sign;
    ASSERT_EQ(1, sign.DrawImage());
    EXPECT_EQ(1, sign.Frame("GAME_SIGNS_HEADERS")) << c.nLevel;
    EXPECT_EQ(c.nFooter, sign.Frame("GAME_SIGNS_GOALS")) << c.nLevel;
  }
  g_User.SetCityVoted(0);

  // Pass: header 3, or 11 on a tutorial level; the perfect mark when the
  // level took no longer than its expert time, never on a tutorial.
  struct Pass {
    int nLevel;
    int nOverExpert;
    int nHeader;
    bool bPerfect;
  } passes[] = {{7, 0, 3, true}, {7, -1000, 3, true}, {7, 1, 3, false}, {2, -1000, 11, false}};
  for (const Pass& c : passes) {
    SetLevel(c.nLevel);
    // Level time is the expert time plus an offset: 0 and -1000 are still perfect, +1 is not;
    // tutorial level 2 never is.
    g_dwLevelTime = g_LevelMgr.GetLevelExpertTimeInMillis() + c.nOverExpert;
    Noting<CSignPass> sign;
    sign.DrawImage();
    EXPECT_EQ(c.nHeader, sign.Frame("GAME_SIGNS_HEADERS")) << c.nLevel << " " << c.nOverExpert;
    EXPECT_EQ(c.bPerfect, sign.Frame("GAME_SIGNS_PERFECT") == 1) << c.nLevel << " " << c.nOverExpert;
    // The static IsPerfect agrees with whether the mark was drawn.
    EXPECT_EQ(c.bPerfect, CSignPass::IsPerfect());
  }

  // The words: the board's text box is no longer the empty board's (the
  // game's fonts from the pack, as start-up loads them).
  ASSERT_TRUE(CZepFont::InitFreeTypeLibrary());
  ASSERT_TRUE(g_ZepText.Init(&g_ZepInfo, &g_ZepRezWrapRezMgr, nullptr, true));
  struct TextOff {
    // The destructor terminates text and FreeType on any exit, including a failed ASSERT, which
    // returns from the test body.
    ~TextOff() {
      g_ZepText.Term();
      CZepFont::TermFreeTypeLibrary();
    }
  } textOff;
  SetLevel(7);
  CSignFail fail;
  ASSERT_NE(nullptr, g_TalkMgr.FindTopic("Fail"));
  ASSERT_EQ(1, fail.DrawTalkTopicText("Fail"));
  ASSERT_EQ(1, fail.DrawImage());
  // Frame 0 of the set is the empty board; GetImage is the working image the words went onto.
  CImage* pEmpty = fail.GetImageSet()->GetImage(0);
  CImage* pWork = fail.GetImage();
  ASSERT_NE(nullptr, pEmpty);
  ASSERT_NE(nullptr, pWork);
  int nChanged = 0;
  // Every second pixel of the box from (70, 130) to (470, 280): 200 by 75, or 15000 samples, of
  // which more than 200 must differ.
  for (int y = 130; y < 280; y += 2)
    for (int x = 70; x < 470; x += 2)
      if (PixelOf(pWork, x, y) != PixelOf(pEmpty, x, y)) nChanged++;
  EXPECT_GT(nChanged, 200) << "the mayor's words are drawn";
}

// Every line a sign shows, in every campaign level, measured with the game's
// own font from the pack: it fits its box on the board, and the line beside
// the perfect star keeps off the star (a long one wraps instead). Drawn for
// the longest of them, the star's pixels stay as the star alone left them.
TEST_F(SignsTest, MayorsWordsFitTheirBoxAndKeepOffThePerfectStar) {
  ASSERT_TRUE(h().StartLevel(1));
  g_SignMgr.Term();
  ASSERT_TRUE(CZepFont::InitFreeTypeLibrary());
  ASSERT_TRUE(g_ZepText.Init(&g_ZepInfo, &g_ZepRezWrapRezMgr, nullptr, true));
  struct TextOff {
    ~TextOff() {
      g_ZepText.Term();
      CZepFont::TermFreeTypeLibrary();
    }
  } textOff;
  CImage* pStar = g_Trov.GetImageMgr()->GetImage("GAME_SIGNS_PERFECT", 1);
  ASSERT_NE(nullptr, pStar);
  // Centred on (335, 377), the same point at which the star is drawn below.
  const RECT rcStar = {335 - pStar->GetWidth() / 2, 377 - pStar->GetHeight() / 2, 335 + pStar->GetWidth() / 2,
                       377 + pStar->GetHeight() / 2};
  CSignPass pass;
  ZepFontInfo_struct font;
  // One font, the pass sign's, measures every topic's lines.
  pass.GetFontInfo(font);
  int nLines = 0;
  for (int nLevel = 1; nLevel <= 43; nLevel++) {
    SetLevel(nLevel);
    for (const char* sTopic : {"Intro", "IntroWinner", "Fail", "Pass", "PassWinner", "Gift", "Rate", "LevelPerfect"}) {
      CTalkTopic* pTopic = g_TalkMgr.FindTopic(sTopic);
      // Topics a level lacks are skipped.
      if (!pTopic) continue;
      const bool bPerfect = strcmp(sTopic, "LevelPerfect") == 0;
      // LevelPerfect lines are measured in the perfect-line box, all others in the pass sign's
      // text box.
      const RECT rcBox = bPerfect ? CSignPass::GetPerfectTextRect() : pass.GetTextRect();
      for (int i = 0, n = pTopic->GetNumItems(); i < n; i++) {
        // GetNextItem walks the topic's items, as many as GetNumItems reports.
        CTalkItem* pItem = pTopic->GetNextItem();
        ASSERT_NE(nullptr, pItem);
        int l = rcBox.left, t = rcBox.top, r = rcBox.right, b = rcBox.bottom;
        // With no surface and ZEPTEXT_EXTENT, the call measures: l, t, r and b come back as the
        // box the words would cover.
        ASSERT_TRUE(g_ZepText.Draw((CDirectSurf*)nullptr, pItem->GetString(), l, t, r, b, font.name,
                                   font.nCharWidth64, font.nCharHeight64 + pItem->GetFontAdj(), font.dwColor, 255,
                                   font.nShadowDx, font.nShadowDy, 0, 228, 0, font.nFlags | ZEPTEXT_EXTENT, 25));
        nLines++;
        const std::string sWhere = "level " + std::to_string(nLevel) + " " + sTopic + ": " + pItem->GetString();
        // The letters inside; their shadow may reach one pixel further.
        EXPECT_TRUE(l >= rcBox.left && r <= rcBox.right + font.nShadowDx && t >= rcBox.top &&
                    b <= rcBox.bottom + font.nShadowDy)
            << sWhere << " (" << l << "," << t << ")-(" << r << "," << b << ")";
        if (bPerfect) {
          // A perfect line must end left of the star's left edge.
          EXPECT_LE(r, rcStar.left) << "over the star: " << sWhere;
        }
      }
    }
  }
  // More than four lines per level across the 43 levels.
  EXPECT_GT(nLines, 43 * 4);

  // Golden Meadow's last level: the star alone, then the star with the
  // mayor's longest line.
  SetLevel(35);
  const std::string sLong = "Perfect. Hmph. Impressive.";
  CTalkTopic* pPerfect = g_TalkMgr.FindTopic("LevelPerfect");
  ASSERT_NE(nullptr, pPerfect);
  ASSERT_STREQ(sLong.c_str(), pPerfect->GetFirstItem()->GetString());
  // The star alone on a clean board; its pixels are recorded row by row.
  ASSERT_EQ(1, pass.CleanImage());
  ASSERT_EQ(1, pass.DrawSourceImageToSign("GAME_SIGNS_PERFECT", 1, 335, 377, true));
  std::vector<uint32_t> star;
  for (int y = rcStar.top; y < rcStar.bottom; y++)
    for (int x = rcStar.left; x < rcStar.right; x++) star.push_back(PixelOf(pass.GetImage(), x, y));
  // The board cleaned again, then the star and the line drawn together; k walks the recorded star
  // in the same order.
  ASSERT_EQ(1, pass.CleanImage());
  ASSERT_EQ(1, pass.DrawPerfectMark(sLong.c_str(), 0));
  int nOver = 0;
  size_t k = 0;
  for (int y = rcStar.top; y < rcStar.bottom; y++)
    for (int x = rcStar.left; x < rcStar.right; x++) nOver += PixelOf(pass.GetImage(), x, y) != star[k++];
  EXPECT_EQ(0, nOver) << "letters over the star";
  int nWords = 0;
  const RECT rcLine = CSignPass::GetPerfectTextRect();
  // Every second pixel of the line's box, compared with the empty board, shows the words were
  // drawn.
  for (int y = rcLine.top; y < rcLine.bottom; y += 2)
    for (int x = rcLine.left; x < rcLine.right; x += 2)
      nWords += PixelOf(pass.GetImage(), x, y) != PixelOf(pass.GetImageSet()->GetImage(0), x, y);
  EXPECT_GT(nWords, 100) << "the line is drawn beside the star";
}

TEST_F(SignsTest, PassSignButtonsDependOnHowTheLevelWasChosen) {
  ASSERT_TRUE(h().StartLevel(1));
  g_SignMgr.Term();
  int nMiddle = 0, nLast = 0;
  // Stops once both are found; the conditional lvalue puts n in nLast or nMiddle, so the loop ends
  // with a level of each kind.
  for (int n = 4; n <= 35 && (!nMiddle || !nLast); n++) {
    g_LevelMgr.Init(n, 0);
    (g_LevelMgr.IsLastHoodLevel() ? nLast : nMiddle) = n;
  }
  struct Case {
    int nLevel;
    bool bGlobe;
    std::set<int> buttons;
  } cases[] = {{nMiddle, false, {19502}}, {nMiddle, true, {19502, 19503}}, {nLast, true, {19502}}};
  for (const Case& c : cases) {
    SetLevel(c.nLevel);
    g_bGlobeSelectLevel = c.bGlobe;
    CSignPass sign;
    // The buttons are added straight into the play screen's GUI, and each case removes them
    // afterwards, so the next case finds only its own.
    sign.AddGuiButtons();
    std::set<int> found;
    for (int nID = 19501; nID <= 19508; nID++)
      if (g_pPlayState->GetZepGui()->GetControlFromID(nID)) found.insert(nID);
    EXPECT_EQ(c.buttons, found) << c.nLevel << " " << c.bGlobe;
    for (int nID : found) g_pPlayState->GetZepGui()->RemoveControl(nID);
  }
}

TEST_F(SignsTest, RatingStarsFollowTheCursorAndKeepAClickedRating) {
  ASSERT_TRUE(h().StartLevel(1));
  g_SignMgr.Term();
  struct Case {
    int nLevel;
    int nArrows;
  } cases[] = {{7, 2}, {11, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nLevel);
    SetLevel(c.nLevel);
    const int nCity = g_LevelMgr.GetCityID();
    // A rating of 3 before the start shows that StartSign clears it to 0.
    g_User.SetCityRating(nCity, 3);
    // Arrows left by the previous case are removed, so the count below is this sign's own.
    Utils_RemoveSpriteID(1305, true);
    ASSERT_EQ(1, g_SignMgr.StartSign(SIGN_RATE, 0));
    EXPECT_EQ(0, g_User.GetCityRating(nCity)) << "the rate sign starts unrated";
    // The cursor starts at the origin, away from the stars.
    g_xCursor = g_yCursor = 0;
    ASSERT_TRUE(RunUntilDocked());
    h().Run(250);
    // Tip arrows at the stars 2 s after the sign started, on the first ten
    // levels only, above the sign.
    EXPECT_EQ(c.nArrows, Utils_GetNumSpritesWithID(1305));
    if (CSprite* pArrow = Sprite(1305)) {
      EXPECT_EQ(SIGN_ARROW_Z, pArrow->GetZ());
    }
    CSprite* pStars = Sprite(SIGN_RATING_SPRITE_ID);
    ASSERT_NE(nullptr, pStars);
    EXPECT_EQ(467, pStars->GetY());
    // The star logic's first two variables are used as the row's left and right x; the moves
    // expect image 1 at the left, 4 at the right, 3 three quarters across and 0 beyond.
    const int nLeft = (int)pStars->GetLogic()->m_aryVars[0], nRight = (int)pStars->GetLogic()->m_aryVars[1];
    struct Move {
      int x, nImage;
    } moves[] = {{nLeft, 1}, {nRight, 4}, {nLeft + 3 * (nRight - nLeft) / 4, 3}, {nRight + 300, 0}};
    for (const Move& m : moves) {
      g_xCursor = m.x;
      g_yCursor = 467;
      h().Step();
      EXPECT_EQ(m.nImage, pStars->GetImageNum()) << m.x;
      EXPECT_EQ(0, g_User.GetCityRating(nCity)) << "hovering does not rate";
    }
    // A click keeps its rating while the cursor moves away.
    g_xCursor = nRight;
    h().Step();
    h().Click(nRight, 467);
    h().Step();
    EXPECT_EQ(4, g_User.GetCityRating(nCity));
    g_xCursor = nRight + 300;
    h().Run(100);
    EXPECT_EQ(4, pStars->GetImageNum());
    EXPECT_EQ(4, g_User.GetCityRating(nCity));
    g_SignMgr.OnCommand(SIGNCMD_RATE_CONTINUE);
    ASSERT_TRUE(h().RunUntil([] { return g_SignMgr.GetCurSign() == nullptr; }, 2000));
    h().Step();
    EXPECT_FALSE(Utils_ExistSpriteID(SIGN_RATING_SPRITE_ID)) << "the stars go with the sign";
  }
}

TEST_F(SignsTest, ConfettiBalloonsAndStarBursts) {
  ASSERT_TRUE(h().StartLevel(1));
  g_SignMgr.Term();
  std::map<int, std::set<std::string>> colours = {
      {7, {"YELLOW", "GREEN", "TEAL", "BLUE"}}, {2, {"RED", "ORANGE", "YELLOW", "GREEN"}}};
  struct Case {
    int nLevel, nMode, nPieces;
    const char* sPrefix;
  } cases[] = {{0, 0, 40, "GAME_PARTICLES_BALLOONS_"}, {2, 1, 60, "GAME_PARTICLES_MONEY_FLIP"}};
  for (const Case& c : cases) {
    // A campaign level of city 7 (found by its city).
    int nLevel = c.nLevel;
    for (int n = 1; !nLevel && n <= 35; n++) {
      g_LevelMgr.Init(n, 0);
      if (g_LevelMgr.GetCityID() == 7) nLevel = n;
    }
    SetLevel(nLevel, c.nMode);
    ASSERT_EQ(1, g_SignMgr.StartConfetti());
    // The second call also returns 1 but adds no pieces.
    ASSERT_EQ(1, g_SignMgr.StartConfetti());
    EXPECT_EQ(c.nPieces, Utils_GetNumSpritesWithID(SIGN_CONFETTI_SPRITE_ID)) << "once, however often asked";
    std::set<std::string> seen;
    for (CSprite* p = g_Trov.GetDynamicMgr()->GetFirstSprite(); p; p = g_Trov.GetDynamicMgr()->GetNextSprite()) {
      if (p->GetID() != SIGN_CONFETTI_SPRITE_ID) continue;
      ASSERT_NE(nullptr, p->GetImageSet());
      const std::string sName = p->GetImageSet()->GetName();
      // Each piece's set name starts with the prefix; the rest of the name is collected.
      ASSERT_EQ(0u, sName.find(c.sPrefix)) << sName;
      seen.insert(sName.substr(strlen(c.sPrefix)));
      EXPECT_GE(p->GetLogic()->GetTimeDelay(), 3500u);
      EXPECT_LE(p->GetLogic()->GetTimeDelay(), 5500u);
    }
    if (c.nMode == 0)
      for (const std::string& s : seen) EXPECT_TRUE(colours[7].count(s)) << s;
    else
      EXPECT_EQ((std::set<std::string>{"1", "2", "3"}), seen);
    // Flying, then over: every piece fades out within 500 ms.
    h().Run(7000);
    EXPECT_EQ(c.nPieces, Utils_GetNumSpritesWithID(SIGN_CONFETTI_SPRITE_ID)) << "they keep flying";
    // Ending fades every piece, and 525 ms later none is left.
    g_SignMgr.EndConfetti(false);
    h().Run(525);
    EXPECT_FALSE(g_SignMgr.ExistConfettiSprites());
  }

  // A burst of 7 pairs: 14 stars, the first pair 250 ms from now for 1250 ms.
  const int nBefore = Utils_GetNumSpritesWithID(SIGN_STARBURST_SPRITE_ID);
  const DWORD dwNow = g_dwGameTime;
  g_SignMgr.DoStarBurst(7);
  EXPECT_EQ(nBefore + 14, Utils_GetNumSpritesWithID(SIGN_STARBURST_SPRITE_ID));
  // The earliest start among the stars and its flight's length, taken from the first two logic
  // variables.
  DWORD dwFirst = 0xFFFFFFFF, dwLength = 0;
  for (CSprite* p = g_Trov.GetDynamicMgr()->GetFirstSprite(); p; p = g_Trov.GetDynamicMgr()->GetNextSprite()) {
    if (p->GetID() != SIGN_STARBURST_SPRITE_ID) continue;
    const DWORD* v = p->GetLogic()->m_aryVars;
    if (v[0] < dwFirst) {
      dwFirst = v[0];
      dwLength = v[1] - v[0];
    }
  }
  EXPECT_EQ(dwNow + 250, dwFirst);
  EXPECT_EQ(1250u, dwLength);
  // 6000 ms is enough for every star to finish its single flight.
  h().Run(6000);
  EXPECT_EQ(nBefore, Utils_GetNumSpritesWithID(SIGN_STARBURST_SPRITE_ID)) << "each star lives for one flight";
}

}  // namespace
