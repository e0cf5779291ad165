// What the player meets between two levels of the program itself: the pass
// sign's Continue, the fade into the next town and its welcome sign; the
// developer's next-level key on the last level. The program runs on the
// test's X server in folders of the test's own, played with the server's
// mouse and keyboard, watched through its log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <string>

#include "tests/game/GameProgram.h"
#include "tests/support/TestEnv.h"

using namespace gwtest;

namespace {

#define STEP(x) ASSERT_TRUE(x) << game.Why()

class BetweenLevelsTest : public ::testing::Test {
 protected:
  // The test holds a connection to its X server throughout: a server whose
  // last client leaves starts afresh and may refuse the next one.
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    m_pHold.reset(new GameProgram(m_Config.Path(), m_Data.Path()));
    if (!m_pHold->Ready()) GTEST_SKIP() << "no X input extension";
    ASSERT_EQ(0, mkdir((m_Config.Path() + "/GABLEWOOD2").c_str(), 0700));
    ASSERT_TRUE(WriteFile(m_Config.Path() + "/GABLEWOOD2/preferences", PlayerAtLevelEight()));
  }

  TempDir m_Config, m_Data;
  std::unique_ptr<GameProgram> m_pHold;
};

// Clicks all over the town, in the middle of the screen, while the pass
// sign's Continue fades level 8 into level 9: before, a click during the
// fade selected a house of level 9 behind its welcome sign (its menu waited
// in the bar). Now nothing of level 9's town is selected until its play
// begins; afterwards the same clicks select its houses as ever. The game's
// log says when each step came, so the test does not depend on how fast
// the machine is: a click that lands once the welcome sign is up may be
// its Continue, and that is fine.
TEST_F(BetweenLevelsTest, ClicksDuringTheFadeIntoTheNextLevelReachNoHouse) {
  GameProgram game(m_Config.Path(), m_Data.Path());
  STEP(game.StartToTitle());
  STEP(game.PlayLevelEight());
  STEP(game.PassWithTheCheatWord());
  XPlayer::Pause(1500);

  // The town's middle, where level 9's houses stand, above the signs'
  // buttons.
  const int aryPoints[][2] = {{512, 300}, {300, 250}, {700, 250}, {420, 400}, {620, 400}, {250, 420}, {780, 420}};
  const size_t nPoints = sizeof(aryPoints) / sizeof(aryPoints[0]);
  const std::string kReset = "CPlayState::SetSub_Reset() - ENTER (Level = 9";
  const std::string kSignContinued = "CPlayState::SetSubState(10)", kPlayBegins = "CPlayState::SetSubState(2)";
  game.Click(410, 548);  // the pass sign's Continue
  auto until = GameProgram::Clock::now() + std::chrono::seconds(30);
  size_t nClicks = 0;
  // On through the fade and the new level's first second, or until a click
  // was taken as the welcome sign's Continue.
  GameProgram::Clock::time_point resetAt{};
  while (GameProgram::Clock::now() < until) {
    const int* p = aryPoints[nClicks++ % nPoints];
    game.Click(p[0], p[1]);
    const std::string log = game.RunLog();
    const size_t at = log.find(kReset);
    if (resetAt == GameProgram::Clock::time_point{}) {
      if (at != std::string::npos) resetAt = GameProgram::Clock::now();
      else if (nClicks % 40 == 0) game.Click(410, 548);
    } else if (GameProgram::Clock::now() - resetAt > std::chrono::milliseconds(1000) ||
               log.find(kSignContinued, at) != std::string::npos) {
      break;
    }
  }
  ASSERT_NE(std::string::npos, game.RunLog().find(kReset)) << "level 9 never began: " << game.Tail();
  // Play begins once the welcome sign is continued: a click on its button
  // (again every two seconds) unless one of the clicks above already was.
  const auto PlayBegan = [&] {
    const std::string log = game.RunLog();
    return log.find(kPlayBegins, log.find(kReset)) != std::string::npos;
  };
  if (game.RunLog().find(kSignContinued, game.RunLog().find(kReset)) == std::string::npos) {
    STEP(game.Reach("level 9's welcome sign", screens::kSign, 10000));
  }
  until = GameProgram::Clock::now() + std::chrono::seconds(20);
  for (int i = 0; !PlayBegan() && GameProgram::Clock::now() < until; i++) {
    if (i % 20 == 0 && game.RunLog().find(kSignContinued, game.RunLog().find(kReset)) == std::string::npos)
      game.Click(510, 548);
    XPlayer::Pause(100);
  }
  const std::string log = game.RunLog();
  const size_t at = log.find(kReset), play = log.find(kPlayBegins, at);
  ASSERT_NE(std::string::npos, play) << "level 9's play never began: " << game.Tail();
  EXPECT_EQ(std::string::npos, log.substr(at, play - at).find("CMapMgr::OnLButtonDown() - plot "))
      << "a house of level 9 was selected before its play began: " << log.substr(at, 600);

  // In play the town takes the same clicks.
  for (size_t i = 0; i < 2 * nPoints; i++) {
    const int* p = aryPoints[i % nPoints];
    game.Click(p[0], p[1]);
    XPlayer::Pause(150);
  }
  EXPECT_NE(std::string::npos, game.RunLog().find("CMapMgr::OnLButtonDown() - plot ", play))
      << "the clicks reach level 9's houses in play: " << game.Tail();
}

// The developer's keys on bonus level 43, the last level there is: the
// next-level key (the right arrow) keeps the level in play, where before it
// opened a level 44 that does not exist (a bare hillside with no lots) and
// marked it open in the profile. The up arrow after it passes level 43, as
// ever: the pass sign shows that the keys were read in play, and the result
// written at the pass holds no level past the last.
TEST_F(BetweenLevelsTest, TheNextLevelKeyStopsAtTheLastLevel) {
  // Every main level passed, seven bonus levels played, Golden Meadow's
  // (level 43) open; the vote given.
  const std::string status = "0" + std::string(35, '3') + std::string(7, '2') + "10";
  ASSERT_TRUE(WriteFile(m_Config.Path() + "/GABLEWOOD2/preferences",
                        "Display:FullScreen=0\nInternal:EnableLogging=1\nMisc:NumUsers=1\nMisc:DefaultUserGuid=GW-LEA\n"
                        "User0:Name=Lea\nUser0:Guid=GW-LEA\nUser0:ScoreName=Lea\nUser0:AllLevelStatus=" +
                            status + "\nUser0:AllCityGifts=0111111110\nUser0:AlreadyVoted=1\nUser0:VotedCity=8\n"));
  GameProgram game(m_Config.Path(), m_Data.Path());
  STEP(game.StartToTitle());
  // The career's mode box, Select a level, the globe, Golden Meadow's Bonus
  // button, its intro sign and its play.
  STEP(game.ClickUntil(284, 708, "the career's mode box", screens::kModeBoxSelect, 15000));
  STEP(game.ClickUntil(509, 411, "the globe", screens::kGlobe, 15000));
  STEP(game.ClickUntil(822, 518, "level 43's intro sign", screens::kSign, 20000));
  STEP(game.ClickUntil(510, 548, "level 43's play", screens::kPlaying, 15000));
  STEP(game.WaitForLog("SetSub_Reset() - ENTER (Level = 43", 1000));

  // The developer's word, again until the game says the keys are on (a word
  // typed before play takes keys is lost).
  for (int i = 0; i < 5 && game.RunLog().find("the developer's keys on") == std::string::npos; i++) {
    XPlayer::Pause(1000);
    game.Type("ZEPCPPONLY");
    game.WaitForLog("the developer's keys on", 3000);
  }
  STEP(game.WaitForLog("the developer's keys on", 1000));
  const auto shot = [&](const char* sName) {
    if (const char* sDir = std::getenv("GW_SHOTS")) game.Shot().Save(std::string(sDir) + "/" + sName + ".ppm");
  };
  shot("last-level-before-next-key");
  game.Key(XK_Right);
  game.Key(XK_Up);
  const bool bPassed = game.Reach("level 43's pass sign", screens::kPassSign, 20000);
  shot("last-level-after-next-key");
  EXPECT_EQ(std::string::npos, game.RunLog().find("SetSub_Reset() - ENTER (Level = 44"))
      << "a level 44 began: " << game.Tail();
  ASSERT_TRUE(bPassed) << game.Why();
  // The pass is written at once: level 43 passed, nothing past it.
  std::string prefs;
  const auto until = GameProgram::Clock::now() + std::chrono::seconds(20);
  std::string levels;
  do {
    XPlayer::Pause(100);
    ReadFile(game.PrefsPath(), prefs);
    const size_t at = prefs.find("User0:AllLevelStatus=");
    levels = at == std::string::npos ? std::string() : prefs.substr(at + 21, 45);
  } while ((levels.size() < 45 || levels[43] < '2') && GameProgram::Clock::now() < until);
  ASSERT_EQ(45u, levels.size()) << prefs;
  EXPECT_LE('2', levels[43]) << "level 43 passed: " << levels;
  EXPECT_EQ('0', levels[44]) << "no level 44 in the profile: " << levels;
  EXPECT_EQ(status.substr(0, 43), levels.substr(0, 43));
}

}  // namespace

#undef STEP
