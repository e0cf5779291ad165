// The players' profiles around the program itself, as a player meets them:
// preferences of an older build cut before their profiles, and a profile
// deleted in the title's profile list. The program runs on the test's X
// server in folders of the test's own, played with the server's mouse; what
// it leaves on disk is read back with the game's own reader.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Profile.h"
#include "tests/game/GameProgram.h"
#include "tests/support/TestEnv.h"

using namespace gwtest;

namespace profiles_test {

#define PROFILE_STEP(x) ASSERT_TRUE(x) << game.Why()

// The values of the preferences file as the game reads them.
std::map<std::string, std::string> PrefsValues(const std::string& path) {
  CProfileData data;
  std::string text;
  ReadFile(path, text);
  data.Parse(text);
  return data.values;
}

bool IsThere(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

using screens::kProfileList;
using screens::kYesNoBox;

class ProfilesTest : public GameProgramTest {};

#define PROFILE_SKIP_WITHOUT_DISPLAY() \
  if (!m_pHold) GTEST_SKIP() << "no display or no X input extension"

// Preferences of an older build (no first and closing lines) cut at a
// line's end before they name a profile, the profiles' saved games in the
// data folder: before, the start took them for a first start, greeted a
// new player and wrote the file over, and the profiles were gone, their
// saves left with nothing pointing at them. Now the file is kept aside
// byte for byte and the player is told; without saved games it is still a
// first start.
TEST_F(ProfilesTest, AnOlderFileCutBeforeItsProfilesIsKeptAsideWhenTheirSavesAreThere) {
  PROFILE_SKIP_WITHOUT_DISPLAY();
  const std::string kCut = "Display:FullScreen=0\nLevels:MaxLevel1=8\nMisc:AppGuid=GW-APP\n";
  const std::string kSave = "Gablewood2_Campaign_GW-MIA.sav";
  for (bool bSaves : {true, false}) {
    SCOPED_TRACE(bSaves ? "the profiles' saved games there" : "no saved games");
    TempDir config, data;
    GameProgram game(config.Path(), data.Path());
    mkdir((config.Path() + "/GABLEWOOD2").c_str(), 0700);
    ASSERT_TRUE(WriteFile(game.PrefsPath(), kCut));
    mkdir(game.DataFolder().c_str(), 0700);
    if (bSaves) {
      ASSERT_TRUE(WriteFile(game.DataFolder() + "/" + kSave, "Mia's town"));
    }
    PROFILE_STEP(game.Launch());
    // The start's preferences written in one go at the end of its setting
    // up: after any box about the old file.
    const auto until = GameProgram::Clock::now() + std::chrono::seconds(60);
    while (PrefsValues(game.PrefsPath()).count("User0:Name") == 0) {
      ASSERT_TRUE(game.IsRunning() && GameProgram::Clock::now() < until) << game.Errors();
      XPlayer::Pause(100);
    }
    const std::string errors = game.Errors();
    const std::string kept = game.PrefsPath() + ".unreadable";
    if (bSaves) {
      EXPECT_NE(errors.find("could not be read from " + game.PrefsPath() +
                            " (it was cut short). That file is kept as " + kept),
                std::string::npos)
          << errors;
      EXPECT_TRUE(Bytes(kept) == kCut) << "kept byte for byte";
      EXPECT_EQ("Mia's town", Bytes(game.DataFolder() + "/" + kSave));
    } else {
      EXPECT_EQ(std::string::npos, errors.find("could not be read")) << errors;
      EXPECT_FALSE(IsThere(kept));
    }
    // A new player either way, in a file of the game's own.
    const auto prefs = PrefsValues(game.PrefsPath());
    EXPECT_EQ("1", prefs.count("Misc:NumUsers") ? prefs.at("Misc:NumUsers") : "");
    kill(game.Pid(), SIGTERM);
    EXPECT_NE(-1, game.WaitForEnd(30000));
  }
}

// The current one of two profiles deleted in the title's profile list
// (Delete, then Yes to "Delete the player Bo and all of their progress?"):
// before, the file written named the deleted profile as the current one,
// the profile left lost its score name (the name it posts scores under),
// the deleted profile's saved game stayed, and so did its keys (its
// name, id and score name). Now the file names the profile left, which
// keeps every value, and no key of the deleted profile, whose saved games
// are gone; so after the game's end and at the next start.
TEST_F(ProfilesTest, DeletingTheCurrentOfTwoProfilesKeepsTheOtherWhole) {
  PROFILE_SKIP_WITHOUT_DISPLAY();
  const std::string kAnn = "User0:AllLevelStatus=0333311" + std::string(38, '0') +
                           "\nUser0:CareerEarnings=123456\nUser0:Guid=GW-ANN\nUser0:Name=Ann\nUser0:NumPlays=7\n"
                           "User0:ScoreName=Annie the Builder\nUser0:SubmitName=Ann\n";
  WritePrefs("Display:FullScreen=0\nInternal:EnableLogging=1\nMisc:DefaultUserGuid=GW-BO\nMisc:NumUsers=2\n" + kAnn +
             "User1:Guid=GW-BO\nUser1:Name=Bo\nUser1:ScoreName=Bo\n");
  GameProgram game(m_Config.Path(), m_Data.Path());
  mkdir(game.DataFolder().c_str(), 0700);
  const std::vector<std::string> annSaves = {game.SavePath(0, "GW-ANN"), game.SavePath(1, "GW-ANN")};
  const std::vector<std::string> boSaves = {game.SavePath(0, "GW-BO"), game.SavePath(1, "GW-BO")};
  for (const std::string& save : annSaves) ASSERT_TRUE(WriteFile(save, "Ann's town"));
  for (const std::string& save : boSaves) ASSERT_TRUE(WriteFile(save, "Bo's town"));

  PROFILE_STEP(game.StartToTitle());
  PROFILE_STEP(game.ClickUntil(510, 697, "the profile list", kProfileList, 10000));
  PROFILE_STEP(game.ClickUntil(509, 551, "the question about deleting Bo", kYesNoBox, 10000));
  PROFILE_STEP(game.ClickUntil(400, 493, "the profile list after the deletion", kProfileList, 10000));
  // The deletion is written at once.
  const auto until = GameProgram::Clock::now() + std::chrono::seconds(10);
  while (PrefsValues(Prefs())["Misc:NumUsers"] != "1" && GameProgram::Clock::now() < until) XPlayer::Pause(100);

  // Ann's values as they were (the game writes her other keys too), the
  // current profile named, Bo and his saved games gone.
  CProfileData ann;
  ann.Parse(kAnn);
  auto Check = [&](const std::string& sWhen) {
    SCOPED_TRACE(sWhen);
    const auto prefs = PrefsValues(Prefs());
    EXPECT_EQ("1", prefs.at("Misc:NumUsers"));
    EXPECT_EQ("GW-ANN", prefs.at("Misc:DefaultUserGuid"));
    for (const auto& kv : ann.values) EXPECT_EQ(kv.second, prefs.count(kv.first) ? prefs.at(kv.first) : "") << kv.first;
    for (const auto& kv : prefs) {
      EXPECT_NE(0u, kv.first.find("User1:")) << "a key of Bo's stays: " << kv.first;
      EXPECT_EQ(std::string::npos, kv.second.find("GW-BO")) << kv.first;
    }
    for (const std::string& save : boSaves) EXPECT_FALSE(IsThere(save)) << save;
    for (const std::string& save : annSaves) EXPECT_EQ("Ann's town", Bytes(save)) << save;
  };
  Check("the file the deletion wrote");
  PROFILE_STEP(game.ClickUntil(620, 551, "the title for Ann", screens::kTitle, 10000));
  kill(game.Pid(), SIGTERM);
  ASSERT_NE(-1, game.WaitForEnd(30000));
  Check("after the game's end");
  PROFILE_STEP(game.StartToTitle());
  kill(game.Pid(), SIGTERM);
  ASSERT_NE(-1, game.WaitForEnd(30000));
  Check("after the next start");
}

#undef PROFILE_SKIP_WITHOUT_DISPLAY
#undef PROFILE_STEP

}  // namespace profiles_test
