// The mode manager and its level-end presentation on a display-free engine:
// the manager's modes and record, the end-of-level sign from its slide-in to
// the command it posts on leaving, the rating bar, the stars, the bonus sign
// and the server-data sign.
#include <gtest/gtest.h>

#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/Trov.h"
#include "game/app/SpriteUtils.h"
#include "game/sim/ModeMgr.h"
#include "lib/std/ZepRand.h"
#include "tests/game/app/GenericLogicsTestEnv.h"

namespace {

class ModeMgrTest : public logictest::LogicTest {
 protected:
  void SetUp() override {
    ModeLogics_Install();
    LogicTest::SetUp();
    ASSERT_TRUE(g_Trov.InitAsSecondary(&m_Trov));
    // Seeding the game's random source with a fixed value makes the stars' random flights the same
    // on every run.
    Zep_srand(7);
    // The end-level set has three 400 by 300 images, and DrawEndLevel puts image 1 onto image 0;
    // the rating set has six 112-wide images, one for each rating from 0 to 5.
    MakeSet("GAME_ENDLEVEL", {0, 1, 2}, 400, 300);
    MakeSet("GAME_RATINGS", {0, 1, 2, 3, 4, 5}, 112, 20);
    MakeSet("GAME_ENDLEVEL_STARS_GOLD", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    // Sub-state 5 is one in which stars fly; the star test shows sub-states 1, 2, 9, 10 and 14
    // make them remove themselves.
    m_Links.nSubState = 5;
  }
  void TearDown() override {
    // Stops any stars a test left running before the game's engine is detached from the test's.
    LevelStopStars();
    g_Trov.TermSecondary();
    LogicTest::TearDown();
  }
  // The game's engine (g_Trov) runs over the test's with its own sprites.
  CDynamicMgr* Dyn() { return g_Trov.GetDynamicMgr(); }
  // Advances all three clocks by ms and runs the game engine's sprites once.
  void Frame(DWORD ms) {
    g_dwDeltaTime = ms;
    g_dwGameTime += ms;
    CTrovObj::s_timeDelta = ms;
    Dyn()->Update(0);
  }
  // Takes whole steps while they fit, then one shorter frame so the clock lands exactly on until:
  // from 0 to 60 with step 25 it runs 25, 25, then 10. If the clock is already at or past until,
  // nothing runs.
  void RunTo(DWORD until, DWORD step = 25) {
    while (g_dwGameTime + step <= until) Frame(step);
    if (g_dwGameTime < until) Frame(until - g_dwGameTime);
  }
  CSprite* Sprite(DWORD dwID) { return Dyn()->GetSpriteFromID(dwID); }
  int Count(DWORD dwID) { return Dyn()->GetNumIDs(dwID); }
  // Scans the commands returned by TakeCommands and stops at the first one equal to nCommand.
  bool Posted(int nCommand) {
    for (auto& c : TakeCommands())
      if (c.first == nCommand) return true;
    return false;
  }
};

// Init takes only modes 0 and 1, and a refused Init keeps the old mode; the record holds the mode,
// so a Load of an unknown mode fails and leaves the loaded manager as it was.
TEST_F(ModeMgrTest, OnlyModesZeroAndOneAndTheRecordIsTheMode) {
  MakeSet("PLAY_SCREENS", {1});
  CModeMgr mgr;
  EXPECT_FALSE(mgr.Init(2));
  EXPECT_EQ(0, mgr.GetMode());
  EXPECT_EQ(0, g_Trov.GetFixedMgr()->GetNumQueued()) << "a refused mode draws nothing";
  ASSERT_TRUE(mgr.Init(1));
  EXPECT_EQ(1, mgr.GetMode());
  EXPECT_EQ(1, g_Trov.GetFixedMgr()->GetNumQueued()) << "the backdrop tile";
  EXPECT_FALSE(mgr.Init(-1));
  EXPECT_EQ(1, mgr.GetMode()) << "left as it was";

  EXPECT_TRUE(mgr.OnGameCommand(0, MODE_CMD_OWN, 0));
  EXPECT_FALSE(mgr.OnGameCommand(0, MODE_CMD_OWN + 1, 0));

  BYTE buf[8] = {};
  EXPECT_EQ(nullptr, mgr.Save(nullptr));
  ASSERT_EQ(buf + MODE_RECORD_BYTES, mgr.Save(buf));
  CModeMgr other;
  EXPECT_EQ(buf + MODE_RECORD_BYTES, other.Load(buf));
  EXPECT_EQ(1, other.GetMode());
  EXPECT_EQ(nullptr, other.Load(nullptr));
  buf[0] = 7;  // a mode the game does not have
  EXPECT_EQ(nullptr, other.Load(buf));
  EXPECT_EQ(1, other.GetMode());
  mgr.Term();
  EXPECT_EQ(0, mgr.GetMode());
}

// The sign slides in with its stars and rating bar, glows, and on a click
// slides out, stops the stars and posts its command.
TEST_F(ModeMgrTest, TheEndLevelSignSlidesInWaitsForAClickAndLeaves) {
  CModeMgr mgr;
  ASSERT_TRUE(mgr.Init(0));
  // The manager is published through g_pModeMgr only for this test and cleared before it goes out
  // of scope.
  g_pModeMgr = &mgr;
  EXPECT_FALSE(mgr.IsDoingEndLevel());
  EXPECT_FALSE(mgr.DrawEndLevel());
  mgr.DoEndLevel();
  ASSERT_TRUE(mgr.IsDoingEndLevel());
  EXPECT_TRUE(mgr.DrawEndLevel()) << "image 1 onto image 0";
  Frame(25);
  CSprite* pSign = Sprite(MODE_ENDLEVEL_SIGN_ID);
  ASSERT_NE(nullptr, pSign);
  // The sign starts at y 1368 and slides up to rest at 447, which is 921 pixels of travel, in
  // front of everything at z 3000.
  EXPECT_EQ(650, pSign->GetX());
  EXPECT_EQ(1368, pSign->GetY());
  EXPECT_EQ(3000, pSign->GetZ());
  Frame(25);
  // The stars appear on the second frame, 60 of them.
  EXPECT_EQ(60, Count(MODE_STAR_ID));
  RunTo(g_dwGameTime + 600);
  EXPECT_GT(pSign->GetY(), 447);
  EXPECT_LT(pSign->GetY(), 1368) << "on its way in";
  RunTo(g_dwGameTime + 600);
  EXPECT_EQ(447, pSign->GetY());
  EXPECT_EQ(1, Count(MODE_RATING_BAR_ID));
  RunTo(g_dwGameTime + 800);
  // The glow sits 224 pixels below the resting sign, at y 671.
  ASSERT_EQ(1, Count(MODE_SIGN_GLOW_ID));
  EXPECT_EQ(447 + 224, Sprite(MODE_SIGN_GLOW_ID)->GetY());
  RunTo(g_dwGameTime + 1000);
  EXPECT_EQ(447, pSign->GetY()) << "waits for the player";
  EXPECT_FALSE(Posted(PLAYCMD_NEXTLEVEL_POSTED));

  // A click is the left button held for one frame and then released; the glow goes on the frame
  // after.
  m_Links.bLeft = true;
  Frame(25);
  m_Links.bLeft = false;
  Frame(25);
  EXPECT_EQ(0, Count(MODE_SIGN_GLOW_ID));
  // Within 2 s of the click the sign and the bar are gone, the next-level command has been posted
  // and the end level is over; the stars take until 2.5 s later to go.
  RunTo(g_dwGameTime + 2000);
  EXPECT_EQ(0, Count(MODE_ENDLEVEL_SIGN_ID));
  EXPECT_EQ(0, Count(MODE_RATING_BAR_ID));
  EXPECT_TRUE(Posted(PLAYCMD_NEXTLEVEL_POSTED));
  EXPECT_FALSE(mgr.IsDoingEndLevel());
  RunTo(g_dwGameTime + 2500);
  EXPECT_EQ(0, Count(MODE_STAR_ID)) << "the stars stop with the sign";
  g_pModeMgr = nullptr;
}

// Stars fly from the middle of the screen to an edge, fading; during play
// (and the level's opening) a star that comes due removes itself.
TEST_F(ModeMgrTest, StarsFlyOutsidePlayAndRemoveThemselvesInIt) {
  // LevelAddStars answers how many stars it added.
  EXPECT_EQ(4, LevelAddStars(4, 0));
  ASSERT_EQ(4, Count(MODE_STAR_ID));
  Frame(25);
  bool bSeen = false;
  // Up to 80 frames, which is 2 s, are watched for a visible star; each visible star must be
  // alpha-blended and lie between x -64 and 1088.
  for (int i = 0; i < 80 && !bSeen; i++) {
    Frame(25);
    for (CSprite* p = Dyn()->GetFirstSprite(); p; p = Dyn()->GetNextSprite())
      if (p->GetID() == MODE_STAR_ID && !Hidden(p)) {
        bSeen = true;
        EXPECT_TRUE(AlphaOn(p));
        EXPECT_GE(p->GetX(), -64);
        EXPECT_LE(p->GetX(), 1088);
      }
  }
  EXPECT_TRUE(bSeen) << "a star flew";
  LevelStopStars();
  RunTo(g_dwGameTime + 3000);
  EXPECT_EQ(0, Count(MODE_STAR_ID)) << "stopped";

  // Each listed sub-state gets fresh stars and two frames; sub-state 5 is put back afterwards so
  // the next round starts with flying stars.
  for (int nSub : {1, 2, 9, 10, 14}) {
    LevelAddStars(3, 0);
    m_Links.nSubState = nSub;
    Frame(25);
    Frame(25);
    EXPECT_EQ(0, Count(MODE_STAR_ID)) << "sub-state " << nSub;
    m_Links.nSubState = 5;
  }
}

// The rating follows the pointer only at y 611: x 602 gives 1, x 652 gives 4 and x 701 gives 5,
// while x 702, x 590 and y 640 give 0. The bar's image number always equals the rating.
TEST_F(ModeMgrTest, TheRatingBarFollowsThePointer) {
  ASSERT_NE(nullptr, Dyn()->AddSprite(MODE_RATING_BAR_ID, 0, 0, 3010, "LevelEndRatingLogic", 0));
  // The bar is 112 wide around x 652: 596..707, narrowed to 602..701.
  const struct {
    int x, y, nRating;
  } aryCases[] = {{701, 611, 5}, {702, 611, 0}, {590, 611, 0}, {602, 611, 1}, {652, 611, 4}, {652, 640, 0}};
  for (const auto& c : aryCases) {
    m_Links.xCursor = c.x;
    m_Links.yCursor = c.y;
    Frame(25);
    EXPECT_EQ(c.nRating, Level_GetRating()) << c.x << "," << c.y;
    EXPECT_EQ(c.nRating, Sprite(MODE_RATING_BAR_ID)->GetImageNum()) << c.x;
  }
}

// The sign is hidden on its first frame and shown by 1300 ms; the award cycle appears only once
// the sign reaches its last frame, between 1500 and 1800 ms, at x 647, 59 pixels above y 447.
TEST_F(ModeMgrTest, TheBonusSignZoomsThroughItsFramesAndStartsTheAwardCycle) {
  MakeSet("BONUS", {1, 2, 3, 4, 5});
  CSprite* pSign = Dyn()->AddSprite(MODE_SIGN_EXTRA_ID, 0, 0, 3000, "LevelEndBonusSignLogic", 0);
  ASSERT_NE(nullptr, pSign);
  pSign->SetImage("BONUS", 1);
  Frame(25);
  EXPECT_TRUE(Hidden(pSign));
  EXPECT_EQ(650, pSign->GetX());
  RunTo(1300);
  EXPECT_FALSE(Hidden(pSign));
  RunTo(1500);
  EXPECT_EQ(0, Count(MODE_BONUS_CYCLE_ID));
  RunTo(1800);
  EXPECT_EQ(5, pSign->GetImageNum()) << "the last frame";
  ASSERT_EQ(1, Count(MODE_BONUS_CYCLE_ID));
  EXPECT_EQ(647, Sprite(MODE_BONUS_CYCLE_ID)->GetX());
  EXPECT_EQ(447 - 59, Sprite(MODE_BONUS_CYCLE_ID)->GetY());
  // LevelRemoveAllSprites takes the award cycle away too, within one frame.
  LevelRemoveAllSprites();
  Frame(25);
  EXPECT_EQ(0, Count(MODE_BONUS_CYCLE_ID));
}

// A second request while a sign is up adds nothing; the lights come on by 400 ms and the sign
// rests at x 760.
TEST_F(ModeMgrTest, TheServerDataSignFadesInWithItsLightsAndOut) {
  MakeSet("GAME_LAYOUTS_PARTY_SIGNS", {1});
  MakeSet("GAME_LAYOUTS_PARTY_SIGNS_LIGHTS", {1, 2});
  LevelAddRequestServerDataSign();
  LevelAddRequestServerDataSign();
  EXPECT_EQ(1, Count(MODE_SERVER_SIGN_ID)) << "one at a time";
  RunTo(400);
  EXPECT_EQ(1, Count(MODE_SERVER_LIGHTS_ID));
  EXPECT_EQ(760, Sprite(MODE_SERVER_SIGN_ID)->GetX());

  // Told to wait, it goes on its own 1250 ms after it came.
  LevelRemoveRequestServerDataSign(false);
  // The sign came at 0, so it is still up at 1000 ms and gone with its lights by 1800 ms.
  RunTo(1000);
  EXPECT_EQ(1, Count(MODE_SERVER_SIGN_ID));
  RunTo(1800);
  EXPECT_EQ(0, Count(MODE_SERVER_SIGN_ID));
  EXPECT_EQ(0, Count(MODE_SERVER_LIGHTS_ID));

  // With the lights: away at once, fading.
  LevelAddRequestServerDataSign();
  RunTo(2300);
  ASSERT_EQ(1, Count(MODE_SERVER_LIGHTS_ID));
  // Removing with true takes the lights away on the next frame and the sign by 500 ms later.
  LevelRemoveRequestServerDataSign(true);
  Frame(25);
  EXPECT_EQ(0, Count(MODE_SERVER_LIGHTS_ID));
  RunTo(2800);
  EXPECT_EQ(0, Count(MODE_SERVER_SIGN_ID));
}

}  // namespace
