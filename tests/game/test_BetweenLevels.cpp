// What the player meets between two levels of the program itself: the pass
// sign's Continue, the fade into the next town and its welcome sign. The
// program runs on the test's X server in folders of the test's own, played
// with the server's mouse and keyboard, watched through its log.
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

}  // namespace

#undef STEP
