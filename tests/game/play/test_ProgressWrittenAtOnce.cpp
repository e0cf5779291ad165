// What a player makes in play reaches the files at once, on the play
// harness with the real saved-game body: a casual map passed, a city's
// gift, a failed level's earnings are in the preferences file as soon as
// the game shows them (before, only a clean quit wrote them). And a way out
// of play whose save cannot be written asks the player once, whichever way
// it is (the pass sign's globe, the transition to the globe, the quit box).
// A pass the disk does not take is told at once and written again when the
// player goes on; the career earnings written beside a town are the town's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "game/app/GameGlobals.h"
#include "game/app/GameOptions.h"
#include "game/app/PlayerFiles.h"
#include "game/app/SaveGame.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/play/PlayBody.h"
#include "game/play/PlayState.h"
#include "game/sim/Player.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/SaveFileCheck.h"

namespace {

using gwtest::PlayHarness;

std::string Stored(const char* key) {
  std::string text;
  gwtest::ReadFile(Profile_GetPreferencesPath(), text);
  CProfileData data;
  data.Parse(text);
  auto it = data.values.find(std::string("User0:") + key);
  return it == data.values.end() ? std::string() : it->second;
}

// A folder stands where the profile's campaign save goes, so no save can be
// written there; the save's path is left in sSave.
bool BlockTheSave(char (&sSave)[512]) {
  if (!g_User.GetSaveFileName(sSave, 0)) return false;
  remove(sSave);
  return mkdir(sSave, 0700) == 0;
}

// How many message boxes have been shown so far.
int Boxes() { return MessageBox_GetLast().nCount; }

// A level in play on a harness whose saves are written by the real body.
bool StartPlay(PlayHarness& h, int nLevel, int nMode) {
  g_pSaveGameBody = PlayBody_GetWriter();
  if (!h.StartLevel(nLevel, nMode)) return false;
  h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  return h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 5000);
}

TEST(ProgressWrittenAtOnce, ResultsReachThePreferencesBeforeTheNextScreen) {
  struct Case {
    const char* what;
    int nLevel, nMode;
    std::function<void(PlayHarness&)> play;
    const char* key;
    std::function<bool(const std::string&)> stored;
  } cases[] = {
      {"a casual map passed", 1, 1, [](PlayHarness& h) { h.Post(44204); }, "AllCasualLevelStatus",
       [](const std::string& v) { return v.substr(0, 6) == "000201"; }},
      {"a city's gift", 4, 0, [](PlayHarness& h) { h.Post(45235); }, "AllCityGifts",
       [](const std::string& v) { return v.size() > 2 && v[2] == '1'; }},
      {"a failed level's earnings", 4, 0,
       [](PlayHarness& h) {
         g_Player.AddMoney(12345, true);
         h.Post(44205);
       },
       "CareerEarnings", [](const std::string& v) { return atoll(v.c_str()) >= 12345; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
    ASSERT_TRUE(StartPlay(h, c.nLevel, c.nMode));
    const std::string before = Stored(c.key);
    ASSERT_FALSE(c.stored(before)) << before;
    c.play(h);
    EXPECT_TRUE(c.stored(Stored(c.key))) << Stored(c.key);
  }
}

// The save path is a folder: every write of the town fails (EISDIR). The
// pass sign's globe button and the transition to the globe each ask once
// and the player stays in the town (the transition no longer asks again
// every frame); the quit box's way to the title asks again, and Yes leaves
// without saving. The folder is never replaced.
TEST(ProgressWrittenAtOnce, AWayOutThatCannotSaveAsksOnceEachTime) {
  PlayHarness h;
  if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
  ASSERT_TRUE(StartPlay(h, 4, 0));
  h.Run(1500);
  char sSave[512];
  ASSERT_TRUE(BlockTheSave(sSave));
  const int nBoxes = Boxes();

  h.Post(45244);  // the pass sign's globe button
  EXPECT_EQ(Boxes(), nBoxes + 1);
  EXPECT_NE(MessageBox_GetLast().sText.find("Your town could not be saved: a folder stands in its place."),
            std::string::npos)
      << MessageBox_GetLast().sText;
  ASSERT_NE(nullptr, h.Play());
  EXPECT_EQ(GAMESTATE_PLAY, (int)g_StateMgr.GetCurStateID());

  h.Post(PLAYCMD_SETSUBSTATE, PLAYSUB_TRANSITION);  // the way the sign's "leave" takes
  h.Run(2000);
  EXPECT_EQ(Boxes(), nBoxes + 2) << "asked once, not every frame";
  EXPECT_EQ(PLAYSUB_TRANSITION, h.SubState());

  MessageBox_SetTestPress(1);  // Yes: leave without saving
  g_StateMgr.SetState(GAMESTATE_TITLE);
  EXPECT_EQ(Boxes(), nBoxes + 3);
  EXPECT_NE(h.Log().find("The player leaves without saving the town"), std::string::npos);
  struct stat st {};
  EXPECT_EQ(0, stat(sSave, &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// The save path is a folder when the level is passed: before, the pass
// sign showed and nothing was said (a kill then lost the passed town). Now
// the box says so at once; the pass sign's Continue writes the passed town
// again, or says so again when the disk still does not take it.
TEST(ProgressWrittenAtOnce, APassTheDiskDoesNotTakeIsToldAtOnceAndWrittenAgainOnGoingOn) {
  struct Case {
    const char* what;
    bool bRoomAgain;
    int nBoxesAfterGoingOn;
  } cases[] = {
      {"room made before going on", true, 1},
      {"the disk still does not take it", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
    ASSERT_TRUE(StartPlay(h, 4, 0));
    h.Run(1500);
    char sSave[512];
    ASSERT_TRUE(BlockTheSave(sSave));
    const int nBoxes = Boxes();

    h.Post(PLAYCMD_FINISHLEVEL);
    ASSERT_EQ(PLAYSUB_LEVEL_PASS, h.SubState());
    EXPECT_EQ(Boxes(), nBoxes + 1) << "told at once";
    EXPECT_NE(MessageBox_GetLast().sText.find("Your town could not be saved: a folder stands in its place."),
              std::string::npos)
        << MessageBox_GetLast().sText;
    EXPECT_GE(Stored("AllLevelStatus")[4], '2') << "the preferences took the pass";
    EXPECT_TRUE(h.Play()->IsPassUnsaved());

    if (c.bRoomAgain) {
      ASSERT_EQ(0, rmdir(sSave));
    }
    h.Post(PLAYCMD_NEXTLEVEL);  // the pass sign's Continue
    EXPECT_EQ(5, g_nLevel) << "the player goes on either way";
    EXPECT_EQ(Boxes(), nBoxes + c.nBoxesAfterGoingOn);
    struct stat st {};
    ASSERT_EQ(0, stat(sSave, &st));
    if (c.bRoomAgain) {
      std::string saved;
      gwtest::ReadFile(sSave, saved);
      EXPECT_TRUE(gwtest::IsWholeSave(saved));
    } else {
      EXPECT_TRUE(S_ISDIR(st.st_mode));
    }
    EXPECT_EQ(c.bRoomAgain, h.Log().find("the town of level 4 is saved") != std::string::npos);
    EXPECT_EQ(!c.bRoomAgain, h.Play()->IsPassUnsaved());
  }
}

// Rent comes in after the last memory image, then the town is written
// beside the profile: on a way out that images the town now, both carry the
// rent; when the town cannot be imaged (a sign up) or must not be (the
// display lost in the middle of a frame), the profile's career earnings go
// back to the saved town's, and are earned again with it. Before, the
// profile kept the rent the saved town had not had, and a continued game
// counted it twice.
TEST(ProgressWrittenAtOnce, TheCareerEarningsWrittenAreThoseOfTheSavedTown) {
  struct Case {
    const char* what;
    bool bSignUp, bTakeImage, bWithRent;
  } cases[] = {
      {"a way out in play", false, true, true},
      {"a way out while a sign is up", true, true, false},
      {"a lost display", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
    ASSERT_TRUE(StartPlay(h, 8, 0));
    h.Run(1500);
    const int64_t nImaged = g_User.GetCareerEarnings();
    g_Player.AddMoney(6000, true);  // a rent, after the last image
    ASSERT_EQ(nImaged + 6000, g_User.GetCareerEarnings());
    h.signs.bActive = c.bSignUp;
    EXPECT_EQ(0, g_pSaveGameBody->WriteOnLeaving(c.bTakeImage));
    const int64_t nExpected = nImaged + (c.bWithRent ? 6000 : 0);
    EXPECT_EQ(nExpected, atoll(Stored("CareerEarnings").c_str()));
    EXPECT_EQ(nExpected, g_User.GetCareerEarnings());
    EXPECT_NE(h.Log().find("career earnings $" + std::to_string(nExpected) + "\n"), std::string::npos)
        << "the town saved with them";
  }
}

// Every write of the preferences while a town is in play carries the
// career earnings of the town on disk: a rent came in after the town was
// written, then something in play wrote the preferences. Before, each of
// these writes put the career with the rent beside the town without it (a
// pass wrote its result so before its town): a kill before the next pair,
// and Continue collected the rent again, counting it twice. Now only the
// town written with its preferences moves the career on disk.
TEST(ProgressWrittenAtOnce, EveryWriteInPlayCarriesTheCareerOfTheTownOnDisk) {
  struct Case {
    const char* what;
    const char* key;  // what the write changes
    std::function<void(PlayHarness&)> write;
  } cases[] = {
      {"a level's result", "AllLevelStatus",
       [](PlayHarness&) { g_User.RecordLevelResult(g_nLevel, LEVEL_PASSED, (int)g_dwLevelTime); }},
      {"a city's gift", "AllCityGifts", [](PlayHarness& h) { h.Post(45235); }},
      {"the level begun again", "AllLevelNumPlays", [](PlayHarness& h) { h.Post(PLAYCMD_SETSUBSTATE, PLAYSUB_RESET); }},
      {"the score name", "ScoreName", [](PlayHarness&) { g_GameOptions.SetHighScoreDefaultName("Ann"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayHarness h;
    if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
    ASSERT_TRUE(StartPlay(h, 8, 0));
    h.Run(1500);
    ASSERT_EQ(0, g_pSaveGameBody->WriteOnLeaving(true));
    const int64_t nOnDisk = atoll(Stored("CareerEarnings").c_str());
    g_Player.AddMoney(6000, true);  // a rent, after the town was written
    ASSERT_EQ(nOnDisk + 6000, g_User.GetCareerEarnings());
    const std::string before = Stored(c.key);
    c.write(h);
    ASSERT_NE(before, Stored(c.key)) << "written";
    EXPECT_EQ(nOnDisk, atoll(Stored("CareerEarnings").c_str()));
    // The town and its preferences together move it on.
    ASSERT_EQ(0, g_pSaveGameBody->WriteOnLeaving(true));
    EXPECT_EQ(g_User.GetCareerEarnings(), atoll(Stored("CareerEarnings").c_str()));
  }
}

// A way out that could not write the town, and the player stays: the
// career earnings are the play's again, not the older image's.
TEST(ProgressWrittenAtOnce, APlayerWhoStaysKeepsTheEarningsOfThePlay) {
  PlayHarness h;
  if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
  ASSERT_TRUE(StartPlay(h, 8, 0));
  h.Run(1500);
  char sSave[512];
  ASSERT_TRUE(BlockTheSave(sSave));
  g_Player.AddMoney(6000, true);
  const int64_t nPlayed = g_User.GetCareerEarnings();
  h.signs.bActive = true;
  EXPECT_FALSE(CPlayerFiles::ConfirmLeavingPlay()) << "No, the default: stay in the town";
  EXPECT_EQ(nPlayed, g_User.GetCareerEarnings());
  h.signs.bActive = false;
}

}  // namespace
