// The player's files around the program itself, as a player meets them: a
// level passed and then the game killed, a full disk on the ways out of
// play, the display lost in play, the game started twice, and saved games
// that cannot be read. The program runs on the test's X server in folders
// of the test's own, played with the server's mouse and keyboard; what it
// leaves on disk is read back with the game's own readers.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/GameApp.h"
#include "game/app/SaveGame.h"
#include "platform/Profile.h"
#include "tests/game/GameProgram.h"
#include "tests/game/XEvents.h"
#include "tests/support/SaveFileCheck.h"
#include "tests/support/TestEnv.h"

using namespace gwtest;

namespace {

const char kGuid[] = "GW-MIA";

#define STEP(x) ASSERT_TRUE(x) << game.Why()

#define SKIP_WITHOUT_DISPLAY() \
  if (!m_pHold) GTEST_SKIP() << "no display or no X input extension"

// The values of the preferences file as the game reads them.
CProfileData ReadPrefs(const std::string& path) {
  CProfileData data;
  std::string text;
  ReadFile(path, text);
  data.Parse(text);
  return data;
}

// A level's status in the preferences' profile 0 (0 when not there).
int LevelStatus(const std::string& prefsPath, int nLevel) {
  const CProfileData data = ReadPrefs(prefsPath);
  auto it = data.values.find("User0:AllLevelStatus");
  if (it == data.values.end() || (int)it->second.size() <= nLevel) return 0;
  return it->second[nLevel] - '0';
}

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// The career earnings in the preferences' profile 0 (-1 when not there).
long long StoredCareer(const std::string& prefsPath) {
  const CProfileData data = ReadPrefs(prefsPath);
  auto it = data.values.find("User0:CareerEarnings");
  return it == data.values.end() ? -1 : std::atoll(it->second.c_str());
}

// Level 8 starts with $25,000 in the bank (its level file); nothing is
// spent in these tests, so the bank holds that and what the level earned.
const long kLevelEightStartMoney = 25000;

// What the log says of a town continued or saved: the last line that holds
// sWhat, followed by " at N ms of the level: $B in the bank, career
// earnings $C" (all -1 when there is none).
struct TownNumbers {
  long nMs = -1, nBank = -1;
  long long nCareer = -1;
};
TownNumbers LastTownNumbers(const std::string& log, const std::string& sWhat) {
  TownNumbers t;
  const size_t at = log.rfind(sWhat);
  if (at == std::string::npos) return t;
  const std::string rest = log.substr(at + sWhat.size(), log.find('\n', at) - at - sWhat.size());
  long nMs = 0, nBank = 0;
  long long nCareer = 0;
  if (sscanf(rest.c_str(), " at %ld ms of the level: $%ld in the bank, career earnings $%lld", &nMs, &nBank,
             &nCareer) == 3)
    t = TownNumbers{nMs, nBank, nCareer};
  return t;
}

const char kSaved[] = "CPlayState: the town of level 8 is saved";
const char kContinued[] = "CPlayState::Init() - continuing level 8 in sub-state 2";

class PlayerFilesTest : public GameProgramTest {
 protected:
  std::string Save(const GameProgram& game) const { return game.SavePath(0, kGuid); }
};

// Level 8 passed perfectly (the developer's word for a pass, typed), level 9
// played a moment, then the game killed: before, the pass lived in memory
// only and Continue brought back the town before the pass. Now the pass and
// the level reached are in the preferences before the signs show, and
// Continue brings back the passed town (its pass sign again).
TEST_F(PlayerFilesTest, APassedLevelSurvivesTheGameBeingKilled) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(PlayerAtLevelEight());
  GameProgram game(m_Config.Path(), m_Data.Path());
  STEP(game.StartToTitle());
  STEP(game.PlayLevelEight());
  STEP(game.PassWithTheCheatWord());
  EXPECT_GE(LevelStatus(Prefs(), 8), 2) << "the pass reached the file before its sign showed";
  ASSERT_TRUE(IsWholeSave(Bytes(Save(game)))) << "the passed town is saved";
  // On to level 9 (the sign's Continue): its intro sign, then play.
  XPlayer::Pause(1500);
  STEP(game.ClickUntil(410, 548, "level 9's intro sign",
                       ScreenMarks{{230, 200, {109, 88, 71}, 30}, {360, 138, {95, 183, 96}, 30, true}}, 20000));
  STEP(game.WaitForLog("CPlayState::SetSub_Reset() - ENTER (Level = 9", 10000));
  STEP(game.ClickUntil(510, 548, "level 9's play", screens::kPlaying, 15000));
  XPlayer::Pause(2000);
  game.Kill(SIGKILL);

  EXPECT_GE(LevelStatus(Prefs(), 8), 2);
  EXPECT_GE(LevelStatus(Prefs(), 9), 1);
  STEP(game.StartToTitle());
  STEP(game.ContinueCareer("level 8's pass sign again", screens::kPassSign));
  EXPECT_NE(game.RunLog().find("continuing level 8 in sub-state 7"), std::string::npos) << game.Tail();
}

// A rent came in, then Ctrl+Q and Yes. Before, the town written was the
// last one imaged while play was quiet, and no image was taken once the
// mayor had spoken of the career (his arrow stays until a click): the
// preferences had the rents since, the saved town had not, and every
// Continue collected them again and counted them twice. Now the town is
// imaged on the way out: in three rounds of a rent and Ctrl+Q the saved
// bank, the saved career earnings and the preferences' agree, and Continue
// brings back both.
TEST_F(PlayerFilesTest, TheCareerEarningsAndTheBankAgreeAtEveryQuitAndContinue) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(PlayerAtLevelEight());
  GameProgram game(m_Config.Path(), m_Data.Path());
  TownNumbers saved;
  for (int nRound = 1; nRound <= 3; nRound++) {
    SCOPED_TRACE("round " + std::to_string(nRound));
    STEP(game.StartToTitle());
    if (nRound == 1) {
      STEP(game.PlayLevelEight());
      // The first rent, then the mayor's word on the career with its arrow.
      STEP(game.WaitForLog("of rent collected", 60000));
      STEP(game.WaitForLog("talks on FirstCareerEarnings", 30000));
    } else {
      STEP(game.ContinueCareer("the continued town", screens::kPlay));
      const TownNumbers continued = LastTownNumbers(game.RunLog(), kContinued);
      EXPECT_EQ(saved.nBank, continued.nBank) << game.Tail();
      EXPECT_EQ(saved.nCareer, continued.nCareer) << game.Tail();
    }
    // A rent, and the quit at once.
    STEP(game.WaitForLog("of rent collected", 30000, nRound == 1 ? 2 : 1));
    STEP(game.QuitWithCtrlQ());
    const int status = game.WaitForEnd(15000);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " " << game.Tail();
    const long long nBefore = saved.nCareer;
    saved = LastTownNumbers(game.RunLog(), kSaved);
    ASSERT_GE(saved.nBank, 0) << game.Tail();
    EXPECT_GT(saved.nCareer, nBefore) << "the rent is in the saved town";
    EXPECT_EQ(saved.nBank - kLevelEightStartMoney, saved.nCareer) << "the bank has the rents the career counts";
    EXPECT_EQ(saved.nCareer, StoredCareer(Prefs()));
  }
}

// The display lost while the mayor speaks of the career (his arrow up):
// before, no image was taken from his first word, and Continue brought back
// the town of that moment. Now the image is taken while he talks: Continue
// brings back the town of the last second, and the career earnings it had.
TEST_F(PlayerFilesTest, ALostDisplayWhileTheMayorTalksKeepsTheTownOfTheLastSecond) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(PlayerAtLevelEight());
  PrivateXServer server;
  ASSERT_TRUE(server.Name()) << "Xvfb did not start";
  long nTalkMs = -1;
  {
    GameProgram game(m_Config.Path(), m_Data.Path(), server.Name());
    ASSERT_TRUE(game.Ready());
    STEP(game.StartToTitle());
    STEP(game.PlayLevelEight());
    const std::string kTalk = "talks on FirstCareerEarnings at ";
    STEP(game.WaitForLog(kTalk, 60000));
    const std::string log = game.RunLog();
    nTalkMs = std::atol(log.c_str() + log.find(kTalk) + kTalk.size());
    XPlayer::Pause(4000);
    game.LetGoOfDisplay();
    server.Stop();
    const int status = game.WaitForEnd(10000);
    ASSERT_NE(-1, status) << "still running after its display went away";
    EXPECT_NE(game.RunLog().find("The display is gone"), std::string::npos) << game.Tail();
  }

  ASSERT_TRUE(server.Start());
  GameProgram game(m_Config.Path(), m_Data.Path(), server.Name());
  const long long nStored = StoredCareer(Prefs());
  STEP(game.StartToTitle());
  STEP(game.ContinueCareer("the town continued", screens::kPlay));
  const TownNumbers continued = LastTownNumbers(game.RunLog(), kContinued);
  ASSERT_GE(continued.nMs, 0) << game.Tail();
  // Four seconds of play went by after his first word; a loaded machine
  // may run the game slower than the wall clock, not that much slower.
  EXPECT_GT(continued.nMs, nTalkMs + 2000) << "the town of his first word, not of the last second";
  EXPECT_EQ(nStored, continued.nCareer);
  EXPECT_EQ(continued.nBank - kLevelEightStartMoney, continued.nCareer);
}

// From play: the game menu and its quit box, open.
bool OpenQuitBox(GameProgram& game) {
  return game.ClickUntil(877, 650, "the game menu", screens::kGameMenu, 10000) &&
         game.ClickUntil(509, 324, "the quit box", screens::kQuitChoice, 10000);
}

// From play: Save & Quit to the title.
bool SaveAndQuitToTitle(GameProgram& game) {
  return OpenQuitBox(game) && game.ClickUntil(432, 439, "the title after Save & Quit", screens::kTitle, 15000);
}

// The save file of the data folder cannot be written while the flag file
// is there: the game's own write path meets "no space left" (a shim put
// before the C library's write, GW_FULL_DISK_SHIM).
std::vector<std::string> FullDiskEnv(const std::string& folder, const std::string& flag) {
  return {"LD_PRELOAD=" GW_FULL_DISK_SHIM, "GW_FULL_DISK_FOLDERS=" + folder, "GW_FULL_DISK_FLAG=" + flag};
}
// The same, with the system's real boxes in place of answers logged.
std::vector<std::string> FullDiskEnvWithBoxes(const std::string& folder, const std::string& flag) {
  std::vector<std::string> env = FullDiskEnv(folder, flag);
  env.push_back("GABLEWOOD2_NO_DIALOGS=0");
  return env;
}

// From the start, with the system's real boxes: level 8 in play, the disk
// not full yet.
bool PlayLevelEightWithBoxes(GameProgram& game, const std::string& flag) {
  return game.StartToTitle(FullDiskEnvWithBoxes(game.DataFolder(), flag)) && game.PlayLevelEight();
}

// From the start: level 8 in play, then the data folder's disk full.
bool PlayLevelEightOnAFullDisk(GameProgram& game, const std::string& flag) {
  return game.StartToTitle(FullDiskEnv(game.DataFolder(), flag)) && game.PlayLevelEight() && WriteFile(flag, "full");
}

// With the disk full, Ctrl+Q's Yes, the window's close button and Save &
// Quit's way to the desktop all ended the game as if saved. Now each says
// that the town could not be saved and why, the player stays in the town,
// and the old save stays whole; with room again, the same way out saves and
// ends the game.
TEST_F(PlayerFilesTest, AFullDiskIsToldOnEveryWayOutAndTheOldSaveStaysWhole) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(PlayerAtLevelEight());
  GameProgram game(m_Config.Path(), m_Data.Path());
  const std::string flag = m_Data.File("disk-is-full");
  STEP(game.StartToTitle(FullDiskEnv(game.DataFolder(), flag)));
  STEP(game.PlayLevelEight());
  XPlayer::Pause(1500);
  // Save & Quit to the title: the old save.
  STEP(SaveAndQuitToTitle(game));
  const std::string old = Bytes(Save(game));
  ASSERT_TRUE(IsWholeSave(old));
  STEP(game.ContinueCareer("the continued town", screens::kTown));
  XPlayer::Pause(1500);

  ASSERT_TRUE(WriteFile(flag, "full"));
  const std::string kTold = "Your town could not be saved: the disk is full.";
  STEP(game.QuitWithCtrlQ());
  STEP(game.WaitForLog(kTold, 10000));
  STEP(game.WaitForLog("The player stays in the town", 5000));
  STEP(game.Reach("the town after the box", screens::kTown, 10000));
  EXPECT_EQ(old, Bytes(Save(game)));
  EXPECT_FALSE(Exists(Save(game) + ".tmp"));

  // The window's close button.
  game.CloseWindow();
  STEP(game.WaitForLog(kTold, 10000, 2));
  STEP(game.WaitForLog("The player stays in the town", 5000, 2));
  EXPECT_TRUE(game.IsRunning());

  STEP(OpenQuitBox(game));
  game.Click(592, 439);  // to the desktop
  STEP(game.WaitForLog(kTold, 10000, 3));
  STEP(game.WaitForLog("The player stays in the town", 5000, 3));
  STEP(game.Reach("the town after the third box", screens::kTown, 10000));
  EXPECT_TRUE(game.IsRunning());
  EXPECT_EQ(old, Bytes(Save(game)));

  // Room again: the same way out saves the town and ends the game.
  ASSERT_EQ(0, remove(flag.c_str()));
  STEP(game.QuitWithCtrlQ());
  const int status = game.WaitForEnd(15000);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " " << game.Tail();
  const std::string now = Bytes(Save(game));
  EXPECT_TRUE(IsWholeSave(now));
  EXPECT_NE(old, now);
}

// With the disk full, the pass sign came and nothing was said: a kill then
// lost the passed town, and only the way to the globe told of it. Now a box
// says so at once; with room again, the pass sign's Continue writes the
// passed town, and after a kill Continue brings back its pass sign.
TEST_F(PlayerFilesTest, APassOnAFullDiskIsToldAtOnceAndSavedWhenThePlayerGoesOn) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(PlayerAtLevelEight());
  GameProgram game(m_Config.Path(), m_Data.Path());
  const std::string flag = m_Data.File("disk-is-full");
  STEP(PlayLevelEightOnAFullDisk(game, flag));
  STEP(game.PassWithTheCheatWord());
  STEP(game.WaitForLog("The passed level could not be saved (the disk is full)", 5000));
  STEP(game.WaitForLog("Your town could not be saved: the disk is full.", 5000));
  EXPECT_FALSE(Exists(Save(game)));
  EXPECT_GE(LevelStatus(Prefs(), 8), 2);

  // Room again, and on to level 9: the passed town is written first.
  ASSERT_EQ(0, remove(flag.c_str()));
  XPlayer::Pause(1500);
  STEP(game.ClickUntil(410, 548, "level 9's intro sign",
                       ScreenMarks{{230, 200, {109, 88, 71}, 30}, {360, 138, {95, 183, 96}, 30, true}}, 20000));
  STEP(game.WaitForLog("CPlayState::SetSub_Reset() - ENTER (Level = 9", 10000));
  EXPECT_TRUE(IsWholeSave(Bytes(Save(game))));
  game.Kill(SIGKILL);

  STEP(game.StartToTitle());
  STEP(game.ContinueCareer("level 8's pass sign again", screens::kPassSign));
  EXPECT_NE(game.RunLog().find("continuing level 8 in sub-state 7"), std::string::npos) << game.Tail();
}

// The X server killed in play: Xlib ended the game at once and the memory
// image of the last second was never written. Now the game writes it (and
// the preferences) before it ends with its status for a lost display (1),
// and Continue brings back the town at most a second or so before the
// loss. Lost again with the data folder full: the status was 1 too, as if
// the town were saved; now it is the status of a town not saved (3), and
// the last save stays.
TEST_F(PlayerFilesTest, ALostDisplayKeepsTheTownOfTheLastSecond) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(PlayerAtLevelEight());
  PrivateXServer server;
  ASSERT_TRUE(server.Name()) << "Xvfb did not start";
  long nPlayedMs = 0;
  {
    GameProgram game(m_Config.Path(), m_Data.Path(), server.Name());
    ASSERT_TRUE(game.Ready());
    STEP(game.StartToTitle());
    STEP(game.PlayLevelEight());
    const auto start = GameProgram::Clock::now();
    XPlayer::Pause(4000);
    nPlayedMs = (long)std::chrono::duration_cast<std::chrono::milliseconds>(GameProgram::Clock::now() - start).count();
    // The test lets go of the server first: its own Xlib would end it too.
    game.LetGoOfDisplay();
    server.Stop();
    const int status = game.WaitForEnd(10000);
    ASSERT_NE(-1, status) << "still running after its display went away";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == GAME_EXIT_DISPLAY_LOST) << status;
    EXPECT_NE(game.RunLog().find("The display is gone"), std::string::npos) << game.Tail();
  }
  ASSERT_TRUE(IsWholeSave(Bytes(m_Data.Path() + "/GABLEWOOD2/Gablewood2_Campaign_GW-MIA.sav")));

  ASSERT_TRUE(server.Start());
  GameProgram game(m_Config.Path(), m_Data.Path(), server.Name());
  const std::string flag = m_Data.File("disk-is-full");
  STEP(game.StartToTitle(FullDiskEnv(game.DataFolder(), flag)));
  STEP(game.ContinueCareer("the town continued", screens::kPlay));
  const std::string log = game.RunLog();
  const size_t at = log.find("CPlayState::Init() - continuing level 8 in sub-state 2 at ");
  ASSERT_NE(at, std::string::npos) << game.Tail();
  const long nLevelMs =
      std::atol(log.c_str() + at + strlen("CPlayState::Init() - continuing level 8 in sub-state 2 at "));
  // The level's clock ran (at most) while the test waited; the image is at
  // most a second old, and a loaded machine may run the game slower than
  // the clock on the wall: well past the start of play, not past the loss.
  EXPECT_GT(nLevelMs, 1000) << "the image of the start of the level, not of the last second";
  EXPECT_LE(nLevelMs, nPlayedMs + 500);

  XPlayer::Pause(1500);
  const std::string old = Bytes(Save(game));
  ASSERT_TRUE(WriteFile(flag, "full"));
  game.LetGoOfDisplay();
  server.Stop();
  const int status = game.WaitForEnd(10000);
  ASSERT_NE(-1, status) << "still running after its display went away";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == GAME_EXIT_TOWN_NOT_SAVED) << status << " " << game.Tail();
  EXPECT_EQ(old, Bytes(Save(game)));
  remove(flag.c_str());
}

// Started twice on one home: the second copy wrote over the first's
// profiles. Now it says that the game runs already, brings the first copy's
// window to the front and ends without touching a file; a copy killed
// leaves no lock behind.
TEST_F(PlayerFilesTest, ASecondCopyTouchesNothingAndTheFirstComesToTheFront) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(PlayerAtLevelEight());
  GameProgram first(m_Config.Path(), m_Data.Path());
  {
    GameProgram& game = first;
    STEP(game.StartToTitle());
  }
  // Everything in the player's folders but the first copy's log, which
  // goes on growing.
  auto Snapshot = [&] {
    std::string all;
    for (const std::string& dir : {m_Config.Path() + "/GABLEWOOD2", m_Data.Path() + "/GABLEWOOD2"}) {
      DIR* d = opendir(dir.c_str());
      if (!d) continue;
      std::vector<std::string> names;
      while (dirent* e = readdir(d)) names.push_back(e->d_name);
      closedir(d);
      std::sort(names.begin(), names.end());
      for (const std::string& n : names) {
        if (n == "." || n == ".." || n == "GABLEWOOD2.log") continue;
        struct stat st {};
        stat((dir + "/" + n).c_str(), &st);
        all += dir + "/" + n + " " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) +
               "\n" + Bytes(dir + "/" + n) + "\n";
      }
    }
    return all;
  };
  const std::string before = Snapshot();
  GameProgram second(m_Config.Path(), m_Data.Path());
  ASSERT_TRUE(second.Launch());
  const int status = second.WaitForEnd(30000);
  ASSERT_NE(-1, status) << "the second copy runs on";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(second.Errors().find("Gablewood 2: Valley Pride is already running. Its window has been brought to "
                                 "the front."),
            std::string::npos)
      << second.Errors();
  EXPECT_EQ(before, Snapshot());
  const std::string log = first.Log();
  EXPECT_EQ(log.find("Application started."), log.rfind("Application started.")) << "one start in the log";
  {
    GameProgram& game = first;
    STEP(game.WaitForLog("Another start of the game found this one running", 10000));
  }

  // The first copy killed: its lock goes with it.
  first.Kill(SIGKILL);
  GameProgram third(m_Config.Path(), m_Data.Path());
  {
    GameProgram& game = third;
    STEP(game.StartToTitle());
  }
}

// A campaign save that cannot be read: before, a log line only, the globe,
// and the next level played wrote over it. Now it is kept aside as it was
// (the player told once, in a box) and the level played after it saves
// beside it. A folder standing at the save path is kept aside the same way.
TEST_F(PlayerFilesTest, DamagedSavesAreKeptAsideAndNeverWrittenOver) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(PlayerAtLevelEight());
  GameProgram game(m_Config.Path(), m_Data.Path());
  ASSERT_EQ(0, mkdir(game.DataFolder().c_str(), 0700));
  std::string damaged(SAVEGAME_FILE_SIZE, 'q');
  damaged[SAVEGAME_VERSION_OFFSET] = SAVEGAME_VERSION;
  damaged[SAVEGAME_MODE_OFFSET] = 0;
  ASSERT_TRUE(WriteFile(Save(game), damaged));

  STEP(game.StartToTitle());
  STEP(game.ContinueCareer("the globe after the damaged save", screens::kGlobe));
  STEP(game.WaitForLog(
      "Your saved game could not be loaded (its contents are damaged). It is kept as " + Save(game) + ".damaged",
      5000));
  EXPECT_EQ(damaged, Bytes(Save(game) + ".damaged"));
  EXPECT_FALSE(Exists(Save(game)));
  // A level from the globe, then Ctrl+Q: the new save beside the old one.
  STEP(game.ClickUntil(608, 410, "level 8's intro sign", screens::kSign, 20000));
  STEP(game.ClickUntil(510, 548, "level 8's play", screens::kPlaying, 15000));
  XPlayer::Pause(1500);
  STEP(game.QuitWithCtrlQ());
  const int status = game.WaitForEnd(15000);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(IsWholeSave(Bytes(Save(game))));
  EXPECT_EQ(damaged, Bytes(Save(game) + ".damaged"));

  // A folder at the save path: offered, kept aside, told once.
  ASSERT_EQ(0, rename(Save(game).c_str(), (Save(game) + ".good").c_str()));
  ASSERT_EQ(0, mkdir(Save(game).c_str(), 0700));
  STEP(game.StartToTitle());
  STEP(game.ContinueCareer("the globe after the folder", screens::kGlobe));
  STEP(game.WaitForLog("(a folder stands in its place). It is kept as " + Save(game) + ".damaged-2", 5000));
  struct stat st {};
  EXPECT_EQ(0, stat((Save(game) + ".damaged-2").c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// The system's box of the program (a window with the game's title that is
// not the game's own window); 0 when none shows.
Window FindBox(XEvents& x, pid_t game) {
  const Window gameWindow = game > 0 ? x.FindOfProcess(game) : 0;
  return x.FindTitledExcept("Gablewood 2: Valley Pride", gameWindow);
}

// Waits for the program's box; 0 when none came within ms.
Window WaitForBox(XEvents& x, pid_t game, int ms) {
  for (int t = 0; t < ms; t += 50) {
    if (Window w = FindBox(x, game)) return w;
    XPlayer::Pause(50);
  }
  return 0;
}

// Told to end (SIGTERM, as a session's end or a system shutdown sends it)
// while the box about a town that could not be saved was up: before, the
// game waited behind its box and was still running 15 s later. Now the box
// closes, the game ends without writing the town, and the old save is
// whole; no box is left on the screen.
TEST_F(PlayerFilesTest, TheGameEndsWhenToldToWhileTheFailedSaveBoxIsUp) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(PlayerAtLevelEight());
  GameProgram game(m_Config.Path(), m_Data.Path());
  const std::string flag = m_Data.File("disk-is-full");
  STEP(PlayLevelEightWithBoxes(game, flag));
  XPlayer::Pause(1500);
  STEP(SaveAndQuitToTitle(game));
  const std::string old = Bytes(Save(game));
  ASSERT_TRUE(IsWholeSave(old));
  STEP(game.ContinueCareer("the continued town", screens::kTown));
  XPlayer::Pause(1500);

  ASSERT_TRUE(WriteFile(flag, "full"));
  STEP(game.QuitWithCtrlQ());
  XEvents x;
  ASSERT_TRUE(x.IsOpen());
  const Window box = WaitForBox(x, game.Pid(), 15000);
  ASSERT_NE(0u, box) << "the box about the town that could not be saved: " << game.Tail();
  XPlayer::Pause(500);
  ASSERT_EQ(0, kill(game.Pid(), SIGTERM));
  const int status = game.WaitForEnd(15000);
  ASSERT_NE(-1, status) << "still running 15 s after SIGTERM: " << game.Tail();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == GAME_EXIT_TOWN_NOT_SAVED) << status;
  EXPECT_EQ(old, Bytes(Save(game)));
  EXPECT_FALSE(Exists(Save(game) + ".tmp"));
  EXPECT_NE(game.RunLog().find("the town is left unsaved, its last save kept"), std::string::npos) << game.Tail();
  XPlayer::Pause(500);
  EXPECT_EQ(0u, FindBox(x, -1)) << "the box is gone with the game";
}

// The letter of the process's state in /proc ('T' stopped; 0 when gone).
char ProcessState(pid_t pid) {
  std::string stat;
  if (!ReadFile("/proc/" + std::to_string(pid) + "/stat", stat)) return 0;
  const size_t at = stat.rfind(')');
  return at != std::string::npos && at + 2 < stat.size() ? stat[at + 2] : 0;
}

// Stopped after its box looked for a signal to end and before the box's
// process was forked (as a debugger stops it; the test build's seam stops
// there), sent a TERM and let go: before, the box came up all the same and
// the game still ran 20 s later, waiting for a button. Now the game ends
// within moments, the town unsaved and its old save whole, and no box is
// left on the screen.
TEST_F(PlayerFilesTest, ATermJustBeforeTheBoxsProcessStartsEndsTheGame) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(PlayerAtLevelEight());
  GameProgram game(m_Config.Path(), m_Data.Path());
  const std::string flag = m_Data.File("disk-is-full");
  std::vector<std::string> env = FullDiskEnvWithBoxes(game.DataFolder(), flag);
  env.push_back("GABLEWOOD2_TEST_STOP_BEFORE_BOX=1");
  STEP(game.StartToTitle(env));
  STEP(game.PlayLevelEight());
  XPlayer::Pause(1500);
  STEP(SaveAndQuitToTitle(game));
  const std::string old = Bytes(Save(game));
  ASSERT_TRUE(IsWholeSave(old));
  STEP(game.ContinueCareer("the continued town", screens::kTown));
  XPlayer::Pause(1500);

  ASSERT_TRUE(WriteFile(flag, "full"));
  STEP(game.QuitWithCtrlQ());
  bool bStopped = false;
  for (int t = 0; t < 15000 && !bStopped; t += 20) {
    bStopped = ProcessState(game.Pid()) == 'T';
    if (!bStopped) XPlayer::Pause(20);
  }
  ASSERT_TRUE(bStopped) << "never stopped before the box about the town: " << game.Tail();
  ASSERT_EQ(0, kill(game.Pid(), SIGTERM));
  ASSERT_EQ(0, kill(game.Pid(), SIGCONT));
  // A bound for a fault only (the game waiting behind its box).
  const int status = game.WaitForEnd(15000);
  XEvents x;
  ASSERT_TRUE(x.IsOpen());
  if (status == -1) {
    const bool bBox = FindBox(x, game.Pid()) != 0;
    game.Kill(SIGKILL);
    FAIL() << "still running 15 s after SIGTERM" << (bBox ? ", its box up: " : ": ") << game.Tail();
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == GAME_EXIT_TOWN_NOT_SAVED) << status;
  EXPECT_EQ(old, Bytes(Save(game)));
  EXPECT_FALSE(Exists(Save(game) + ".tmp"));
  XPlayer::Pause(500);
  EXPECT_EQ(0u, FindBox(x, -1)) << "no box is left";
  remove(flag.c_str());
}

// Told to end (SIGTERM) in play with no room on the disk: the save failed,
// the box about it opened and the game was still running long after (the
// signal had been spent on the close that led to the box), and a game that
// ended said 0 whatever became of the town. Now the signal stands: the game
// ends at once, the old save whole, and its exit status says the town was
// not saved. With room, the same signal saves the town and the status is 0.
// A hang-up (the terminal that started the game closed) ended the game at
// once by the system's default, status 129, the town since the last save
// lost, under the box too. Now it ends the game as TERM does.
TEST_F(PlayerFilesTest, ASignalToEndEndsTheGameAndItsStatusSaysWhetherTheTownWasSaved) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(PlayerAtLevelEight());
  GameProgram game(m_Config.Path(), m_Data.Path());
  const std::string flag = m_Data.File("disk-is-full");
  const std::vector<std::string> env = FullDiskEnvWithBoxes(game.DataFolder(), flag);
  XEvents x;
  ASSERT_TRUE(x.IsOpen());
  struct Case {
    const char* sWhat;
    int nSignal;
    bool bFull;
    bool bAtTheBox;  // sent while the box about the town is up (after Ctrl+Q)
    int nStatus;
  };
  // The first run leaves the save the others continue.
  const Case cases[] = {{"TERM with room on the disk", SIGTERM, false, false, 0},
                        {"TERM with no room on the disk", SIGTERM, true, false, GAME_EXIT_TOWN_NOT_SAVED},
                        {"a hang-up with room on the disk", SIGHUP, false, false, 0},
                        {"a hang-up at the box about the town", SIGHUP, true, true, GAME_EXIT_TOWN_NOT_SAVED}};
  bool bFirst = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    STEP(game.StartToTitle(env));
    if (bFirst) {
      STEP(game.PlayLevelEight());
    } else {
      STEP(game.ContinueCareer("the continued town", screens::kTown));
    }
    bFirst = false;
    XPlayer::Pause(1500);
    const std::string old = Bytes(Save(game));
    if (c.bFull) {
      ASSERT_TRUE(WriteFile(flag, "full"));
    }
    if (c.bAtTheBox) {
      STEP(game.QuitWithCtrlQ());
      ASSERT_NE(0u, WaitForBox(x, game.Pid(), 15000)) << "the box about the town: " << game.Tail();
      XPlayer::Pause(300);
    }
    ASSERT_EQ(0, kill(game.Pid(), c.nSignal));
    // A bound for a fault only (the game waiting behind its box).
    const int status = game.WaitForEnd(20000);
    ASSERT_NE(-1, status) << "still running 20 s after the signal: " << game.Tail();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.nStatus)
        << "wait status " << status << " " << game.Tail();
    const std::string now = Bytes(Save(game));
    EXPECT_TRUE(IsWholeSave(now));
    if (c.bFull) {
      EXPECT_TRUE(now == old) << "the old save, byte for byte";
    } else {
      EXPECT_NE(old, now) << "the town is saved";
    }
    EXPECT_FALSE(Exists(Save(game) + ".tmp"));
    XPlayer::Pause(300);
    EXPECT_EQ(0u, FindBox(x, -1)) << "no box is left";
    remove(flag.c_str());
  }
}

// Whether the process still runs (one that ended and waits to be reaped
// does not).
bool Runs(pid_t pid) {
  std::string stat;
  if (!ReadFile("/proc/" + std::to_string(pid) + "/stat", stat)) return false;
  const size_t at = stat.rfind(')');
  return at != std::string::npos && at + 2 < stat.size() && stat[at + 2] != 'Z';
}

// The game killed while its box about a town that could not be saved was
// up: before, the box's process (a copy of the game) lived on with the box
// on the screen, and when its connection to the display went (a session's
// end) it wrote a whole preferences file into the player's folder. Now the
// box's process ends with the game, and nothing is written after the game.
TEST_F(PlayerFilesTest, ABoxsProcessEndsWithTheGameAndWritesNothing) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(PlayerAtLevelEight());
  GameProgram game(m_Config.Path(), m_Data.Path());
  const std::string flag = m_Data.File("disk-is-full");
  STEP(PlayLevelEightWithBoxes(game, flag));
  XPlayer::Pause(1500);
  ASSERT_TRUE(WriteFile(flag, "full"));
  STEP(game.QuitWithCtrlQ());
  XEvents x;
  ASSERT_TRUE(x.IsOpen());
  // The box runs in a process of its own.
  std::vector<pid_t> boxes;
  for (int t = 0; t < 15000 && boxes.empty(); t += 50) {
    boxes = ChildrenOf(game.Pid());
    if (boxes.empty()) XPlayer::Pause(50);
  }
  ASSERT_FALSE(boxes.empty()) << "no box about the town: " << game.Tail();
  ASSERT_NE(0u, WaitForBox(x, game.Pid(), 15000)) << "the box about the town: " << game.Tail();
  game.Kill(SIGKILL);
  // What the game wrote goes: a file there later came from another process.
  ASSERT_EQ(0, remove(Prefs().c_str()));
  bool bGone = false;
  for (int t = 0; t < 10000 && !bGone; t += 50) {
    bGone = std::none_of(boxes.begin(), boxes.end(), Runs);
    if (!bGone) XPlayer::Pause(50);
  }
  EXPECT_TRUE(bGone) << "the box's process still runs 10 s after the game was killed";
  // The session ends: a box left on the screen loses its display.
  if (const Window left = FindBox(x, -1)) {
    x.KillClient(left);
    XPlayer::Pause(1500);
  }
  EXPECT_FALSE(Exists(Prefs())) << "written after the game was killed";
  for (pid_t pid : boxes)
    if (Runs(pid)) kill(pid, SIGKILL);
  remove(flag.c_str());
}

// Preferences of random bytes under a long folder name, shown on the
// system's real box: before, the megabyte was read as a new player and
// written back escaped (2.5 MB, no box), and a box naming a long path ran
// off the screen's edge, hiding its last sentence. Now the file is kept
// aside once, whole; the box says so, in lines that fit on the screen; and
// the new preferences are the game's own, small.
TEST_F(PlayerFilesTest, GarbagePreferencesAreKeptAsideAndTheBoxFitsOnTheScreen) {
  SKIP_WITHOUT_DISPLAY();
  std::string config = m_Config.Path();
  for (int i = 0; i < 6; i++) config += "/a-folder-with-a-rather-long-name-for-this-player-" + std::to_string(i);
  const std::string dir = config + "/GABLEWOOD2";
  for (size_t at = m_Config.Path().size() + 1; at != std::string::npos; at = dir.find('/', at + 1))
    mkdir(dir.substr(0, at).c_str(), 0700);
  ASSERT_EQ(0, mkdir(dir.c_str(), 0700));
  std::string noise(1 << 20, '\0');
  unsigned nSeed = 99;
  for (char& c : noise) {
    nSeed = nSeed * 1103515245u + 12345u;
    c = static_cast<char>(nSeed >> 16);
  }
  const std::string prefs = dir + "/preferences";
  ASSERT_TRUE(WriteFile(prefs, noise));

  GameProgram game(config, m_Data.Path());
  ASSERT_TRUE(game.Launch({"GABLEWOOD2_NO_DIALOGS=0"}));
  XEvents x;
  ASSERT_TRUE(x.IsOpen());
  const Window box = WaitForBox(x, game.Pid(), 60000);
  ASSERT_NE(0u, box) << "the box about the preferences: " << game.Errors();
  XPlayer::Pause(700);
  int w = 0, h = 0, sw = 0, sh = 0;
  ASSERT_TRUE(x.Size(box, w, h));
  x.ScreenSize(sw, sh);
  EXPECT_LE(w, 1024) << "the box is " << w << " wide on a screen of " << sw;
  EXPECT_LE(h, sh);
  if (const char* sDir = std::getenv("GW_SHOTS")) {
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay) {
      CaptureXWindow(pDisplay, box).Save(std::string(sDir) + "/preferences-box.ppm");
      XCloseDisplay(pDisplay);
    }
  }
  x.Key(box, XK_Return);
  STEP(game.WaitForWindow());
  std::string kept;
  ASSERT_TRUE(ReadFile(prefs + ".unreadable", kept));
  EXPECT_TRUE(kept == noise) << "kept whole";
  EXPECT_FALSE(Exists(prefs + ".unreadable-2"));
  EXPECT_FALSE(Exists(prefs + ".oversized"));
  EXPECT_EQ(std::string::npos, game.Errors().find('\x1B')) << "no raw bytes on the terminal";
  XPlayer::Pause(3000);
  kill(game.Pid(), SIGTERM);
  if (game.WaitForEnd(15000) == -1) game.Kill(SIGKILL);
  EXPECT_LT(Bytes(prefs).size(), 8192u) << "the new preferences are the game's own";
}

// A disk with only so much room for the game's two folders (the data
// folder and the preferences' folder, one home on one small disk): the
// write shim gives them the bytes the flag file names (see FullDiskShim).
std::vector<std::string> NearlyFullDiskEnv(const GameProgram& game, const std::string& configFolder,
                                           const std::string& flag) {
  return {"LD_PRELOAD=" GW_FULL_DISK_SHIM, "GW_FULL_DISK_FOLDERS=" + game.DataFolder() + ":" + configFolder,
          "GW_FULL_DISK_FLAG=" + flag, "GABLEWOOD2_NO_DIALOGS=0"};
}

// Presses a button of the system's box: Return for its default (No, OK),
// or a click on Yes, the first of its buttons from the left.
void AnswerBox(XEvents& x, Window box, bool bYes) {
  if (!bYes) {
    x.Key(box, XK_Return);
    return;
  }
  int w = 0, h = 0;
  x.Size(box, w, h);
  const WindowShot shot = [&] {
    Display* pDisplay = XOpenDisplay(nullptr);
    WindowShot s = pDisplay ? CaptureXWindow(pDisplay, box) : WindowShot();
    if (pDisplay) XCloseDisplay(pDisplay);
    return s;
  }();
  // The buttons stand in the box's last rows: the first pixel, from the
  // left, of the row below its text that differs from the box's ground.
  int nX = -1, nY = -1;
  for (int y = shot.h - 8; y > shot.h / 2 && nX < 0; y--) {
    const Rgb ground = shot.At(2, y);
    for (int px = 2; px < shot.w / 2; px++)
      if (shot.At(px, y) != ground) {
        nX = px, nY = y;
        break;
      }
  }
  if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/yes-box.ppm");
  Display* pDisplay = XOpenDisplay(nullptr);
  if (!pDisplay || nX < 0) {
    if (pDisplay) XCloseDisplay(pDisplay);
    return;
  }
  XPlayer player(pDisplay);
  player.Click(box, nX + 20, nY - 6);
  XCloseDisplay(pDisplay);
}

// Types the developer's word again while the log does not say what it
// did (a word typed before play takes keys is lost): true in any case, the
// caller looks for what follows.
bool TypeUntilLogged(GameProgram& game, const char* sWord, const char* sLogged) {
  for (int i = 0; i < 4 && !game.WaitForLog(sLogged, 100); i++) {
    XPlayer::Pause(1000);
    game.Type(sWord);
  }
  return true;
}

// A rent came in after Continue, then the disk had only so much room: the
// town (190,000 bytes) does not fit, the preferences (a few thousand) do.
// Before, each way out wrote the preferences with the new career earnings
// beside the old town, and Continue collected the rent again, counting it
// twice. Now, on every way out (the player staying in the town after the
// box, or leaving without saving it) and at a pass, the career earnings on
// disk stay those of the town on disk, and so they are after the game
// ends; Continue brings back town and earnings together.
TEST_F(PlayerFilesTest, ANearlyFullDiskKeepsTheCareerOfTheTownOnDiskOnEveryWayOut) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(PlayerAtLevelEight());
  GameProgram game(m_Config.Path(), m_Data.Path());
  const std::string flag = m_Data.File("disk-room");
  STEP(game.StartToTitle(NearlyFullDiskEnv(game, m_Config.Path() + "/GABLEWOOD2", flag)));
  STEP(game.PlayLevelEight());
  XPlayer::Pause(1500);
  // Save & Quit to the title with room: the town on disk.
  STEP(SaveAndQuitToTitle(game));
  const std::string old = Bytes(Save(game));
  ASSERT_TRUE(IsWholeSave(old));
  const TownNumbers saved = LastTownNumbers(game.RunLog(), kSaved);
  ASSERT_GE(saved.nCareer, 0) << game.Tail();
  ASSERT_EQ(saved.nCareer, StoredCareer(Prefs()));
  // Continued, and a rent collected in it: the career runs ahead of the
  // town on disk.
  const std::string kRent = "of rent collected";
  size_t nRents = 0;
  for (std::string log = game.RunLog(); log.find(kRent) != std::string::npos; log.erase(0, log.find(kRent) + 1))
    nRents++;
  STEP(game.ContinueCareer("the continued town", screens::kTown));
  STEP(game.WaitForLog(kRent, 60000, nRents + 1));
  XPlayer::Pause(500);

  XEvents x;
  ASSERT_TRUE(x.IsOpen());
  struct WayOut {
    const char* sName;
    int nFreeKiB;
    bool (*pfnLeave)(GameProgram&);
    bool bYes;            // leave without saving (else stay in the town)
    const char* sLogged;  // what the log says of it (null: nothing more)
  };
  static const WayOut s_aryWays[] = {
      {"Ctrl+Q", 16, [](GameProgram& g) { return g.QuitWithCtrlQ(); }, false, nullptr},
      {"Save & Quit to the title", 64, [](GameProgram& g) { return OpenQuitBox(g) && (g.Click(432, 439), true); },
       false, nullptr},
      {"Quit to Desktop", 128, [](GameProgram& g) { return OpenQuitBox(g) && (g.Click(592, 439), true); }, false,
       nullptr},
      {"a pass", 180, [](GameProgram& g) { return TypeUntilLogged(g, "ZEPFINISH", "The passed level could not"); },
       false, "The passed level could not be saved (the disk is full)"},
      {"the window's close button, then Yes", 128, [](GameProgram& g) { return g.CloseWindow(), true; }, true, nullptr},
  };
  for (const WayOut& way : s_aryWays) {
    SCOPED_TRACE(std::string(way.sName) + " with " + std::to_string(way.nFreeKiB) + " KiB free");
    remove(flag.c_str());
    ASSERT_TRUE(WriteFile(flag, std::to_string(way.nFreeKiB * 1024)));
    STEP(way.pfnLeave(game));
    const Window box = WaitForBox(x, game.Pid(), 15000);
    ASSERT_NE(0u, box) << "the box about the town that could not be saved: " << game.Tail();
    if (way.sLogged) {
      EXPECT_NE(game.RunLog().find(way.sLogged), std::string::npos) << game.Tail();
    }
    EXPECT_EQ(saved.nCareer, StoredCareer(Prefs())) << "the career of the town on disk";
    EXPECT_EQ(old, Bytes(Save(game)));
    EXPECT_FALSE(Exists(Save(game) + ".tmp"));
    XPlayer::Pause(300);
    AnswerBox(x, box, way.bYes);
    for (int t = 0; t < 5000 && FindBox(x, game.Pid()) == box; t += 50) XPlayer::Pause(50);
    // The game's window has the keyboard again (play waits behind a box).
    if (!way.bYes) {
      STEP(game.WaitForWindow());
    }
  }
  EXPECT_GE(LevelStatus(Prefs(), 8), 2) << "the pass is kept";
  const int status = game.WaitForEnd(15000);
  ASSERT_NE(-1, status) << "Yes left the town and the game: " << game.Tail();
  EXPECT_EQ(saved.nCareer, StoredCareer(Prefs())) << "after play and the game ended";
  EXPECT_EQ(old, Bytes(Save(game)));

  // Continue: the town on disk and its earnings, the rent counted once.
  STEP(game.StartToTitle());
  STEP(game.ContinueCareer("the town continued again", screens::kPlay));
  const TownNumbers continued = LastTownNumbers(game.RunLog(), kContinued);
  EXPECT_EQ(saved.nBank, continued.nBank) << game.Tail();
  EXPECT_EQ(saved.nCareer, continued.nCareer) << game.Tail();
  EXPECT_EQ(continued.nBank - kLevelEightStartMoney, continued.nCareer) << "each rent counted once";
}

// A level failed on a full disk: before, the fail sign showed and nothing
// said that the town was not saved (a pass was told). Now the same box
// tells it at once.
TEST_F(PlayerFilesTest, ALevelFailedOnAFullDiskIsTold) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(PlayerAtLevelEight());
  GameProgram game(m_Config.Path(), m_Data.Path());
  STEP(PlayLevelEightOnAFullDisk(game, m_Data.File("disk-is-full")));
  TypeUntilLogged(game, "ZEPTHEEND", "The failed level could not be saved (the disk is full)");
  STEP(game.WaitForLog("The failed level could not be saved (the disk is full)", 3000));
  STEP(game.WaitForLog(
      "Your town could not be saved: the disk is full.\n\nWhat the level earned is kept while the game runs.", 100));
  EXPECT_FALSE(Exists(Save(game)));
}

// The folder of the preferences (the config home's game folder).
std::string PrefsFolder(const std::string& configHome) { return configHome + "/GABLEWOOD2"; }

// Files a write left beside the player's files: "<save>.tmp" in the data
// folder, "preferences.tmp-<pid>" beside the preferences.
std::vector<std::string> LeftOvers(const std::vector<std::string>& folders) {
  std::vector<std::string> left;
  for (const std::string& dir : folders) {
    DIR* d = opendir(dir.c_str());
    if (!d) continue;
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n.find(".tmp") != std::string::npos) left.push_back(dir + "/" + n);
    }
    closedir(d);
  }
  return left;
}

// The files a kill leaves in the player's two folders (the log and the
// lock aside), by name: what the write shim copied just before a call (see
// FullDiskShim), or what the folders hold now.
typedef std::map<std::string, std::string> FolderFiles;
typedef std::vector<FolderFiles> KilledState;

bool IsLogOrLock(const std::string& name) { return name.find(".log") != std::string::npos || name == "running.lock"; }

FolderFiles FilesIn(const std::string& dir) {
  FolderFiles files;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      struct stat st {};
      const std::string path = dir + "/" + e->d_name;
      if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !IsLogOrLock(e->d_name))
        ReadFile(path, files[e->d_name]);
    }
    closedir(d);
  }
  return files;
}

KilledState StateIn(const std::vector<std::string>& folders) {
  KilledState state;
  for (const std::string& dir : folders) state.push_back(FilesIn(dir));
  return state;
}

// Puts the state back in the folders, as the next start finds it.
void PutBack(const KilledState& state, const std::vector<std::string>& folders) {
  for (size_t i = 0; i < folders.size(); i++) {
    for (const auto& file : FilesIn(folders[i])) remove((folders[i] + "/" + file.first).c_str());
    for (const auto& file : state[i]) WriteFile(folders[i] + "/" + file.first, file.second);
  }
}

// The staged town the preferences of the state name ("" when none): the
// town a start after the kill puts in its save's place.
std::string NamedStagedTown(const KilledState& state) {
  const auto prefs = state[0].find("preferences");
  if (prefs == state[0].end()) return std::string();
  CProfileData data;
  data.Parse(prefs->second);
  const auto mark = data.values.find(std::string("Misc:") + SAVEGAME_STAGED_KEY);
  if (mark == data.values.end()) return std::string();
  const std::string staged = mark->second.substr(0, mark->second.find(' ')) + ".tmp";
  return state[1].count(staged) ? staged : std::string();
}

// What tells two states apart for a start: what it reads (the preferences,
// the save, and the staged town they name). Any other temporary file goes
// unread.
std::string StateKey(const KilledState& state) {
  auto bytes = [](const FolderFiles& files, const std::string& name) {
    const auto it = files.find(name);
    return (it == files.end() ? std::string("-") : "+" + it->second) + '\0';
  };
  const std::string staged = NamedStagedTown(state);
  return bytes(state[0], "preferences") + bytes(state[1], "Gablewood2_Campaign_GW-MIA.sav") +
         (staged.empty() ? std::string("-") : bytes(state[1], staged));
}

// The last town continued, in whatever sub-state (-1s when none).
TownNumbers LastContinuedTown(const std::string& log) {
  const std::string kWhat = "CPlayState::Init() - continuing level 8 in sub-state ";
  const size_t at = log.rfind(kWhat);
  if (at == std::string::npos) return TownNumbers();
  const size_t after = log.find_first_not_of("0123456789", at + kWhat.size());
  return LastTownNumbers(log.substr(at, log.find('\n', at) - at), log.substr(at, after - at));
}

// Every town saved in the log.
std::vector<TownNumbers> SavedTowns(const std::string& log) {
  std::vector<TownNumbers> towns;
  for (size_t at = log.find(kSaved); at != std::string::npos; at = log.find(kSaved, at + 1))
    towns.push_back(LastTownNumbers(log.substr(0, log.find('\n', at)), kSaved));
  return towns;
}

bool SameTown(const TownNumbers& a, const TownNumbers& b) {
  return a.nMs == b.nMs && a.nBank == b.nBank && a.nCareer == b.nCareer;
}

// From the title: the career's mode box and Continue, to the town
// continued, in play or under the sign it was saved with (a pass or a fail
// sign): the mode box gone, the bottom bar there.
bool ContinueToTheSavedTown(GameProgram& game) {
  static const ScreenMarks kBehindTheSign = {{200, 700, {93, 71, 52}, 25}, {392, 411, screens::kButton, 45, true}};
  return game.ClickUntil(284, 708, "the career's mode box", screens::kModeBox, 15000) &&
         game.ClickUntil(434, 411, "the continued town", kBehindTheSign, 20000) &&
         game.WaitForLog("CPlayState::Init() - Exit", 20000);
}

// A level's end killed at any file call: Ctrl+Q's way out, a pass and a
// fail, each from the same saved town after a rent came in (the career
// earnings in memory ahead of the town on disk). The write shim copies the
// player's two folders just before each call on them (open, write, flush,
// close, rename, removal), which is what a kill at that instant leaves on
// disk, and the game goes on; then each state a kill can leave (and the
// one after the last call) starts the game, and Continue brings back the
// old town or the new one with the career earnings it was saved with: its
// bank holds the rents the career counts. Before, a pass wrote the
// preferences at once with the career of a town not yet on disk: a kill
// before its town was written left the new career beside the old town,
// and Continue collected the rent again. The state between the two renames
// also starts once with the data folder read-only: before, that start
// could not put the staged town in place, dropped the preferences' mark all
// the same, and the next start removed the town (Continue: the old town
// and the new career). Now it is kept and told, Continue plays it, and the
// start that can write puts it in place.
TEST_F(PlayerFilesTest, AKillAtAnyFileCallOfALevelsEndLeavesTheOldPairOrTheNewOne) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(PlayerAtLevelEight());
  GameProgram game(m_Config.Path(), m_Data.Path());
  const std::string flag = m_Data.File("kill-from-now");
  const std::vector<std::string> folders = {PrefsFolder(m_Config.Path()), game.DataFolder()};
  struct LevelEnd {
    const char* sName;
    const char* sWord;      // the developer's word that ends the level (null: Ctrl+Q and Yes)
    const char* sSubState;  // what the log says of it
  };
  static const LevelEnd s_aryEnds[] = {
      {"Ctrl+Q", nullptr, nullptr},
      {"a pass", "ZEPFINISH", "CPlayState::SetSubState(7)"},
      {"a fail", "ZEPTHEEND", "CPlayState::SetSubState(8)"},
  };
  KilledState base;
  bool bReadOnlyTried = false;
  for (const LevelEnd& end : s_aryEnds) {
    SCOPED_TRACE(end.sName);
    const std::string snapshots = m_Data.File(std::string("kills-") + end.sName);
    ASSERT_EQ(0, mkdir(snapshots.c_str(), 0700));
    const std::vector<std::string> env = {"LD_PRELOAD=" GW_FULL_DISK_SHIM,
                                          "GW_KILL_FOLDERS=" + folders[0] + ":" + folders[1], "GW_KILL_FLAG=" + flag,
                                          "GW_KILL_SNAPSHOTS=" + snapshots};
    // A log of each run alone (many runs would move it aside as too long).
    remove(game.LogPath().c_str());
    if (base.empty()) {
      // The town on disk, a few seconds before its first rent.
      STEP(game.StartToTitle(env));
      STEP(game.PlayLevelEight());
      XPlayer::Pause(9000);
      STEP(SaveAndQuitToTitle(game));
      base = StateIn(folders);
    } else {
      PutBack(base, folders);
      STEP(game.StartToTitle(env));
    }
    STEP(game.ContinueCareer("the continued town", screens::kTown));
    const TownNumbers old = LastContinuedTown(game.RunLog());
    ASSERT_GE(old.nBank, 0) << game.Tail();
    // The rent comes only while the game has the focus.
    game.Focus();
    STEP(game.WaitForLog("of rent collected", 60000));
    ASSERT_TRUE(WriteFile(flag, "now"));
    const size_t nEndsAt = game.RunLog().size();
    if (end.sWord) {
      const size_t nSaved = SavedTowns(game.RunLog()).size();
      TypeUntilLogged(game, end.sWord, end.sSubState);
      STEP(game.WaitForLog(end.sSubState, 15000));
      STEP(game.WaitForLog(kSaved, 15000, nSaved + 1));
    } else {
      STEP(game.QuitWithCtrlQ());
      ASSERT_NE(-1, game.WaitForEnd(15000)) << game.Tail();
    }
    XPlayer::Pause(500);
    const std::vector<TownNumbers> saved = SavedTowns(game.RunLog().substr(nEndsAt));
    ASSERT_FALSE(saved.empty()) << game.Tail();
    game.Kill(SIGKILL);
    ASSERT_EQ(0, remove(flag.c_str()));

    // Each state a start tells apart once: the last of its kind, with the
    // most files left beside the player's (a temporary file written
    // whole).
    std::vector<std::pair<std::string, KilledState>> states;
    std::map<std::string, size_t> kinds;
    int nCalls = 0;
    for (;; nCalls++) {
      const std::string snap = snapshots + "/" + std::to_string(nCalls + 1);
      std::string call;
      if (!ReadFile(snap + "/call", call)) break;
      std::pair<std::string, KilledState> state = {call.substr(0, call.find('\n')),
                                                   StateIn({snap + "/0", snap + "/1"})};
      const auto kind = kinds.insert({StateKey(state.second), states.size()});
      if (kind.second)
        states.push_back(state);
      else
        states[kind.first->second] = state;
    }
    ASSERT_GT(nCalls, 10) << "the shim saw the calls of the level's end";
    const KilledState last = StateIn(folders);
    if (kinds.insert({StateKey(last), states.size()}).second) states.push_back({"nothing (after the last call)", last});

    for (const auto& state : states) {
      SCOPED_TRACE("killed before " + state.first);
      if (!bReadOnlyTried && !NamedStagedTown(state.second).empty()) {
        bReadOnlyTried = true;
        // The data folder read-only for one start: the staged town stays,
        // named, and Continue plays it.
        PutBack(state.second, folders);
        remove(game.LogPath().c_str());
        const std::string readOnly = m_Data.File("read-only");
        ASSERT_TRUE(WriteFile(readOnly, "now"));
        STEP(game.StartToTitle(
            {"LD_PRELOAD=" GW_FULL_DISK_SHIM, "GW_READ_ONLY_FOLDERS=" + folders[1], "GW_READ_ONLY_FLAG=" + readOnly}));
        EXPECT_NE(game.RunLog().find("The town you saved last could not be put in place in " + folders[1] +
                                     "/ (the disk can only be read)."),
                  std::string::npos)
            << game.Tail();
        STEP(ContinueToTheSavedTown(game));
        const TownNumbers staged = LastContinuedTown(game.RunLog());
        EXPECT_TRUE(std::any_of(saved.begin(), saved.end(), [&](const TownNumbers& t) { return SameTown(t, staged); }))
            << "the town the preferences name: " << game.Tail();
        game.Kill(SIGKILL);
        ASSERT_EQ(0, remove(readOnly.c_str()));
        EXPECT_FALSE(NamedStagedTown(StateIn(folders)).empty()) << "kept, and named, for a later start";
      } else {
        PutBack(state.second, folders);
      }
      remove(game.LogPath().c_str());
      STEP(game.StartToTitle());
      EXPECT_EQ(std::vector<std::string>(), LeftOvers(folders));
      STEP(ContinueToTheSavedTown(game));
      const TownNumbers continued = LastContinuedTown(game.RunLog());
      ASSERT_GE(continued.nBank, 0) << game.Tail();
      EXPECT_EQ(continued.nBank - kLevelEightStartMoney, continued.nCareer)
          << "the career on disk goes with the town on disk: each rent counted once";
      EXPECT_TRUE(SameTown(continued, old) ||
                  std::any_of(saved.begin(), saved.end(), [&](const TownNumbers& t) { return SameTown(t, continued); }))
          << "the old town or the new one: " << game.Tail();
      game.Kill(SIGKILL);
    }
  }
  EXPECT_TRUE(bReadOnlyTried);
}

// The write shim's settings for preferences that cannot be written while
// the flag file is there: their folder on a full disk, or on one that can
// only be read. The data folder has room.
struct PrefsTrouble {
  const char* sWhat;
  const char* sCause;
  bool bReadOnly;
};
const PrefsTrouble kPrefsTroubles[] = {{"a full disk", "the disk is full", false},
                                       {"a read-only disk", "the disk can only be read", true}};
std::vector<std::string> PrefsTroubleEnv(const PrefsTrouble& t, const std::string& folder, const std::string& flag) {
  if (t.bReadOnly)
    return {"LD_PRELOAD=" GW_FULL_DISK_SHIM, "GW_READ_ONLY_FOLDERS=" + folder, "GW_READ_ONLY_FLAG=" + flag};
  return {"LD_PRELOAD=" GW_FULL_DISK_SHIM, "GW_FULL_DISK_FOLDERS=" + folder, "GW_FULL_DISK_FLAG=" + flag};
}

// The preferences' folder full or read-only while the data folder has
// room. Before, CUserMgr::Save answered the count of profiles whatever the
// write did: a way out put the new town in place beside the old career and
// ended the game as if saved, a pass showed its sign with nothing written,
// and a start said nothing. Now the way out leaves both files as they were
// and tells why, naming the preferences; a pass is told at once; a start
// says that the preferences cannot be written.
TEST_F(PlayerFilesTest, PreferencesThatCannotBeWrittenAreToldAndTheTownWaitsForThem) {
  SKIP_WITHOUT_DISPLAY();
  for (const PrefsTrouble& t : kPrefsTroubles) {
    SCOPED_TRACE(t.sWhat);
    TempDir config, data;
    ASSERT_EQ(0, mkdir(PrefsFolder(config.Path()).c_str(), 0700));
    const std::string prefs = PrefsFolder(config.Path()) + "/preferences";
    ASSERT_TRUE(WriteFile(prefs, PlayerAtLevelEight()));
    GameProgram game(config.Path(), data.Path());
    const std::string flag = data.File("trouble");
    const std::vector<std::string> env = PrefsTroubleEnv(t, PrefsFolder(config.Path()), flag);
    const std::string save = game.SavePath(0, kGuid);
    const std::string kTold = "Your town could not be saved: your players and settings could not be written to " +
                              prefs + " (" + t.sCause + ").";
    STEP(game.StartToTitle(env));
    STEP(game.PlayLevelEight());
    XPlayer::Pause(1500);
    ASSERT_TRUE(WriteFile(flag, "full"));
    const std::string before = Bytes(prefs);

    // A way out: told, the player stays (the box's default), nothing moved.
    STEP(game.QuitWithCtrlQ());
    STEP(game.WaitForLog(kTold, 10000));
    STEP(game.WaitForLog("The player stays in the town", 5000));
    EXPECT_FALSE(Exists(save)) << "the town waits for its preferences";
    EXPECT_EQ(before, Bytes(prefs));
    EXPECT_EQ(std::vector<std::string>(), LeftOvers({game.DataFolder(), PrefsFolder(config.Path())}));

    // A pass: told at once.
    STEP(game.Reach("the town after the box", screens::kTown, 10000));
    STEP(game.PassWithTheCheatWord());
    STEP(game.WaitForLog("The passed level could not be saved (your players and settings could not be written", 5000));
    STEP(game.WaitForLog(kTold + "\n\nYour pass is kept while the game runs.", 5000));
    EXPECT_EQ(before, Bytes(prefs));
    EXPECT_FALSE(Exists(save));
    game.Kill(SIGKILL);

    // The next start says so before anything is played.
    STEP(game.StartToTitle(env));
    EXPECT_NE(game.RunLog().find("Your players and settings cannot be saved in " + prefs + " (" + t.sCause + ")."),
              std::string::npos)
        << game.Tail();
    EXPECT_EQ(before, Bytes(prefs));
    game.Kill(SIGKILL);
  }
}

// From play: the game menu's quit box, and its button to the title or to
// the desktop.
bool QuitToTitle(GameProgram& g) { return OpenQuitBox(g) && (g.Click(432, 439), true); }
bool QuitToDesktop(GameProgram& g) { return OpenQuitBox(g) && (g.Click(592, 439), true); }

// The exit status on every way out, with room and without (the data
// folder full, the player's Yes to leaving without saving; a pass or a
// fail first tells its own box). Before, Quit to Title cleared the mark of
// a town left unsaved at the title's close, and the game said 0; and a
// TERM at the box loaded the title before the game ended. Now the status
// says whether play was last left unsaved, on whatever screen the game
// ends, and the TERM ends the game without loading the title.
TEST_F(PlayerFilesTest, TheExitStatusSaysWhetherPlayWasLastLeftUnsavedOnEveryWayOut) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(PlayerAtLevelEight());
  GameProgram game(m_Config.Path(), m_Data.Path());
  const std::string flag = m_Data.File("disk-is-full");
  const std::vector<std::string> env = FullDiskEnvWithBoxes(game.DataFolder(), flag);
  XEvents x;
  ASSERT_TRUE(x.IsOpen());
  struct Way {
    const char* sName;
    bool (*pfnLeave)(GameProgram&);
    const char* sFirstBox;  // the box the way shows first without room (null: the way out's own)
  };
  static const Way s_aryWays[] = {
      {"Quit to Title, then the close button at the title", QuitToTitle, nullptr},
      {"Quit to Desktop", QuitToDesktop, nullptr},
      {"Ctrl+Q", [](GameProgram& g) { return g.QuitWithCtrlQ(); }, nullptr},
      {"the close button", [](GameProgram& g) { return g.CloseWindow(), true; }, nullptr},
      {"a pass, then the close button",
       [](GameProgram& g) { return TypeUntilLogged(g, "ZEPFINISH", "CPlayState::SetSubState(7)"), true; },
       "The passed level could not be saved"},
      {"a fail, then the close button",
       [](GameProgram& g) { return TypeUntilLogged(g, "ZEPTHEEND", "CPlayState::SetSubState(8)"), true; },
       "The failed level could not be saved"},
  };
  // The pair the first way out leaves (a town in play), put back before
  // each of the others.
  std::string baseSave, basePrefs;
  for (const bool bFull : {false, true}) {
    for (const Way& way : s_aryWays) {
      SCOPED_TRACE(std::string(way.sName) + (bFull ? ", no room" : ", room"));
      // A log of this run alone (many runs would move it aside as too long).
      remove(game.LogPath().c_str());
      if (!baseSave.empty()) {
        ASSERT_TRUE(WriteFile(Save(game), baseSave) && WriteFile(Prefs(), basePrefs));
      }
      STEP(game.StartToTitle(env));
      if (!baseSave.empty()) {
        STEP(game.ContinueCareer("the continued town", screens::kTown));
      } else {
        STEP(game.PlayLevelEight());
      }
      XPlayer::Pause(1000);
      const std::string old = Bytes(Save(game));
      if (bFull) {
        ASSERT_TRUE(WriteFile(flag, "full"));
      }
      STEP(way.pfnLeave(game));
      if (way.sFirstBox) {
        if (bFull) {
          // The level's own box (OK), then the way out.
          STEP(game.WaitForLog(way.sFirstBox, 10000));
          const Window box = WaitForBox(x, game.Pid(), 15000);
          ASSERT_NE(0u, box) << game.Tail();
          AnswerBox(x, box, false);
          for (int ms = 0; ms < 5000 && FindBox(x, game.Pid()) == box; ms += 50) XPlayer::Pause(50);
        }
        STEP(game.WaitForWindow());
        XPlayer::Pause(1500);
        game.CloseWindow();
      }
      if (bFull) {
        const Window box = WaitForBox(x, game.Pid(), 15000);
        ASSERT_NE(0u, box) << "the box about the town: " << game.Tail();
        XPlayer::Pause(300);
        AnswerBox(x, box, true);
      }
      if (way.pfnLeave == QuitToTitle) {
        STEP(game.WaitForLog("The title town is up", 20000, 2));
        STEP(game.Reach("the title", screens::kTitle, 20000));
        XPlayer::Pause(500);
        game.CloseWindow();
      }
      const int status = game.WaitForEnd(20000);
      ASSERT_NE(-1, status) << "still running: " << game.Tail();
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == (bFull ? GAME_EXIT_TOWN_NOT_SAVED : 0))
          << "wait status " << status << " " << game.Tail();
      if (bFull) {
        EXPECT_EQ(old, Bytes(Save(game))) << "the old save";
      } else {
        EXPECT_TRUE(IsWholeSave(Bytes(Save(game))));
      }
      if (baseSave.empty()) {
        baseSave = Bytes(Save(game));
        basePrefs = Bytes(Prefs());
      }
      remove(flag.c_str());
    }
  }

  // A TERM at the box of Quit to Title: the game ends without loading the
  // title, and says the town was not saved.
  remove(game.LogPath().c_str());
  ASSERT_TRUE(WriteFile(Save(game), baseSave) && WriteFile(Prefs(), basePrefs));
  STEP(game.StartToTitle(env));
  STEP(game.ContinueCareer("the continued town", screens::kTown));
  XPlayer::Pause(1000);
  ASSERT_TRUE(WriteFile(flag, "full"));
  STEP(QuitToTitle(game));
  ASSERT_NE(0u, WaitForBox(x, game.Pid(), 15000)) << game.Tail();
  const size_t nTitles = [&] {
    size_t n = 0;
    const std::string log = game.RunLog();
    for (size_t at = log.find("The title town is up"); at != std::string::npos;
         at = log.find("The title town is up", at + 1))
      n++;
    return n;
  }();
  ASSERT_EQ(0, kill(game.Pid(), SIGTERM));
  const int status = game.WaitForEnd(20000);
  ASSERT_NE(-1, status) << game.Tail();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == GAME_EXIT_TOWN_NOT_SAVED) << status << " " << game.Tail();
  size_t nAfter = 0;
  const std::string log = game.RunLog();
  for (size_t at = log.find("The title town is up"); at != std::string::npos;
       at = log.find("The title town is up", at + 1))
    nAfter++;
  EXPECT_EQ(nTitles, nAfter) << "the title was loaded after the TERM: " << game.Tail();
  remove(flag.c_str());
}

// The preferences' folder full, the data folder with room, and the
// player's Yes to leaving without saving, from play (Ctrl+Q) and to the
// title. Before, play's end wrote the town alone once the player had
// left: the new town took the save's place beside the old career (a rent
// in the bank that the career never counted), and the game ended with 0
// as if saved. Now the town stays unwritten with its preferences, and the
// status says so.
TEST_F(PlayerFilesTest, LeavingWithoutSavingWhenOnlyThePreferencesCannotBeWrittenWritesNoTown) {
  SKIP_WITHOUT_DISPLAY();
  XEvents x;
  ASSERT_TRUE(x.IsOpen());
  for (const bool bToTitle : {false, true}) {
    SCOPED_TRACE(bToTitle ? "Quit to Title" : "Ctrl+Q");
    TempDir config, data;
    ASSERT_EQ(0, mkdir(PrefsFolder(config.Path()).c_str(), 0700));
    const std::string prefs = PrefsFolder(config.Path()) + "/preferences";
    ASSERT_TRUE(WriteFile(prefs, PlayerAtLevelEight()));
    GameProgram game(config.Path(), data.Path());
    const std::string flag = data.File("full");
    std::vector<std::string> env = PrefsTroubleEnv(kPrefsTroubles[0], PrefsFolder(config.Path()), flag);
    env.push_back("GABLEWOOD2_NO_DIALOGS=0");
    STEP(game.StartToTitle(env));
    STEP(game.PlayLevelEight());
    game.Focus();
    STEP(game.WaitForLog("of rent collected", 60000));
    ASSERT_TRUE(WriteFile(flag, "full"));
    const std::string before = Bytes(prefs);
    if (bToTitle) {
      STEP(QuitToTitle(game));
    } else {
      STEP(game.QuitWithCtrlQ());
    }
    const Window box = WaitForBox(x, game.Pid(), 15000);
    ASSERT_NE(0u, box) << game.Tail();
    XPlayer::Pause(300);
    AnswerBox(x, box, true);
    if (bToTitle) {
      STEP(game.WaitForLog("The title town is up", 20000, 2));
      STEP(game.Reach("the title", screens::kTitle, 20000));
      XPlayer::Pause(500);
      game.CloseWindow();
    }
    const int status = game.WaitForEnd(20000);
    ASSERT_NE(-1, status) << game.Tail();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == GAME_EXIT_TOWN_NOT_SAVED) << status << " " << game.Tail();
    EXPECT_FALSE(Exists(game.SavePath(0, kGuid))) << "the town waits for its preferences: " << game.Tail();
    EXPECT_EQ(before, Bytes(prefs));
    EXPECT_EQ(std::vector<std::string>(), LeftOvers({game.DataFolder(), PrefsFolder(config.Path())}));
  }
}

// The write shim's settings that copy the player's two folders just
// before each file call while the flag file is there (see FullDiskShim).
std::vector<std::string> KillSnapshotEnv(const std::vector<std::string>& folders, const std::string& flag,
                                         const std::string& snapshots) {
  return {"LD_PRELOAD=" GW_FULL_DISK_SHIM, "GW_KILL_FOLDERS=" + folders[0] + ":" + folders[1], "GW_KILL_FLAG=" + flag,
          "GW_KILL_SNAPSHOTS=" + snapshots};
}

// The copies the shim made, in the order of the calls: the call and what
// a kill just before it leaves.
std::vector<std::pair<std::string, KilledState>> KilledStates(const std::string& snapshots) {
  std::vector<std::pair<std::string, KilledState>> states;
  for (int n = 1;; n++) {
    const std::string snap = snapshots + "/" + std::to_string(n);
    std::string call;
    if (!ReadFile(snap + "/call", call)) break;
    states.push_back({call.substr(0, call.find('\n')), StateIn({snap + "/0", snap + "/1"})});
  }
  return states;
}

// The staged towns the preferences of a state name (their marks).
std::vector<std::string> NamedMarks(const KilledState& state) {
  const auto prefs = state[0].find("preferences");
  if (prefs == state[0].end()) return {};
  CProfileData data;
  data.Parse(prefs->second);
  return CSaveGame::SplitMarks(data.values[std::string("Misc:") + SAVEGAME_STAGED_KEY]);
}

// The player's casual town waits to be put in place (a folder stands in
// its save's place; the start said so), and level 8 is passed: the passed
// town and the preferences are written as a pair, and the write shim
// copies the player's folders before each call. Before, the preferences
// of the pass named the passed town alone until their next write: a kill
// in between made the next start remove the waiting town, and the
// preferences' casual progress stood beside the old casual save. Now every
// copy's preferences name the waiting town, and a start from the moment
// between the two renames puts both towns in place. That moment started
// with the data folder read-only keeps the passed town waiting, and
// Continue plays it; the box that says its pass could not be saved came
// over the title, before the town showed: now it comes over the town.
TEST_F(PlayerFilesTest, ATownThatWaitsStaysNamedWhileAPassIsWrittenAndThePassBoxShowsOverItsTown) {
  SKIP_WITHOUT_DISPLAY();
  GameProgram game(m_Config.Path(), m_Data.Path());
  ASSERT_EQ(0, mkdir(game.DataFolder().c_str(), 0700));
  const std::string casual = game.SavePath(1, kGuid), casualTemp = casual + ".tmp";
  std::string waiting(SAVEGAME_FILE_SIZE, '\0');
  for (size_t i = 0; i < waiting.size(); i++) waiting[i] = static_cast<char>(i * 7 + i / 251);
  ASSERT_TRUE(WriteFile(casualTemp, waiting));
  ASSERT_EQ(0, mkdir(casual.c_str(), 0700));
  const std::string mark = CSaveGame::MarkOfStagedFile(casualTemp.c_str());
  WritePrefs(PlayerAtLevelEight(std::string("Misc:") + SAVEGAME_STAGED_KEY + "=" + mark + "\n"));
  const std::vector<std::string> folders = {PrefsFolder(m_Config.Path()), game.DataFolder()};
  const std::string flag = m_Data.File("kill-from-now"), snapshots = m_Data.File("kills");
  ASSERT_EQ(0, mkdir(snapshots.c_str(), 0700));

  STEP(game.StartToTitle(KillSnapshotEnv(folders, flag, snapshots)));
  EXPECT_NE(game.RunLog().find("(a folder stands in its place)"), std::string::npos) << game.Tail();
  STEP(game.PlayLevelEight());
  ASSERT_TRUE(WriteFile(flag, "now"));
  STEP(game.PassWithTheCheatWord());
  STEP(game.WaitForLog(kSaved, 15000));
  XPlayer::Pause(500);
  game.Kill(SIGKILL);
  ASSERT_EQ(0, remove(flag.c_str()));

  // Every copy names the waiting town; the one before the passed town's
  // rename is the moment between the two renames.
  const auto states = KilledStates(snapshots);
  ASSERT_GT(states.size(), 5u) << "the shim saw the calls of the pass";
  const KilledState* pBetween = nullptr;
  for (const auto& state : states) {
    if (!state.second[0].count("preferences")) continue;
    const std::vector<std::string> marks = NamedMarks(state.second);
    EXPECT_NE(marks.end(), std::find(marks.begin(), marks.end(), mark)) << "before " << state.first;
    if (state.first == "rename " + Save(game)) pBetween = &state.second;
  }
  ASSERT_NE(nullptr, pBetween) << "the passed town's rename";
  const std::string passed = pBetween->at(1).count("Gablewood2_Campaign_GW-MIA.sav.tmp")
                                 ? pBetween->at(1).at("Gablewood2_Campaign_GW-MIA.sav.tmp")
                                 : std::string();
  ASSERT_TRUE(IsWholeSave(passed));

  {
    SCOPED_TRACE("a start with the data folder read-only, and Continue");
    PutBack(*pBetween, folders);
    remove(game.LogPath().c_str());
    const std::string readOnly = m_Data.File("read-only");
    ASSERT_TRUE(WriteFile(readOnly, "now"));
    XEvents x;
    ASSERT_TRUE(x.IsOpen());
    ASSERT_TRUE(game.Launch({"LD_PRELOAD=" GW_FULL_DISK_SHIM, "GW_READ_ONLY_FOLDERS=" + folders[1],
                             "GW_READ_ONLY_FLAG=" + readOnly, "GABLEWOOD2_NO_DIALOGS=0"}));
    const Window startBox = WaitForBox(x, game.Pid(), 60000);
    ASSERT_NE(0u, startBox) << "the box about the towns that wait: " << game.Errors();
    XPlayer::Pause(300);
    x.Key(startBox, XK_Return);
    STEP(game.ToTitle());
    STEP(game.ClickUntil(284, 708, "the career's mode box", screens::kModeBox, 15000));
    // Continue, clicked again while the game has not taken it.
    for (int i = 0; i < 6 && !game.WaitForLog("CPlayState::Init() - continuing", i ? 2500 : 0); i++)
      game.Click(434, 411);
    const Window box = WaitForBox(x, game.Pid(), 30000);
    ASSERT_NE(0u, box) << "the box about the pass: " << game.Tail();
    XPlayer::Pause(300);
    const WindowShot shot = game.Shot();
    if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/pass-box-over.ppm");
    EXPECT_TRUE(ShowsMarks(shot, screens::kTown)) << "the town under the box";
    EXPECT_FALSE(ShowsMarks(shot, screens::kTitle)) << "the title under the box";
    x.Key(box, XK_Return);
    STEP(game.WaitForLog("CPlayState::Init() - Exit", 20000));
    EXPECT_NE(game.RunLog().find("continuing level 8 in sub-state 7"), std::string::npos) << game.Tail();
    EXPECT_NE(game.RunLog().find("The passed level could not be saved (the disk can only be read)"), std::string::npos)
        << game.Tail();
    game.Kill(SIGKILL);
    ASSERT_EQ(0, remove(readOnly.c_str()));
  }

  SCOPED_TRACE("a start that can write in the casual save's place");
  PutBack(*pBetween, folders);
  ASSERT_EQ(0, rmdir(casual.c_str()));
  remove(game.LogPath().c_str());
  STEP(game.StartToTitle());
  EXPECT_TRUE(Bytes(casual) == waiting) << "the town that waited is in place";
  EXPECT_TRUE(Bytes(Save(game)) == passed) << "the passed town is in place";
  EXPECT_EQ(std::vector<std::string>(), LeftOvers(folders));
  EXPECT_TRUE(NamedMarks(StateIn(folders)).empty()) << "the marks have served";
}

// Three players (Cy the current one); the first, Ann, chosen in the
// title's list and deleted, the write shim copying the player's folders
// before each file call: what a kill at that instant leaves. Before, the
// list without Ann was written and her saved games removed after it: a
// kill between the two left them for good, as no start removed them; and
// the list kept a stale copy of Cy's section, which had moved up. Now each
// state a kill can leave starts with Ann whole and her saved games there,
// or with no key of her in the file, one section a player, and none of
// her saved games; Bo and Cy keep theirs.
TEST_F(PlayerFilesTest, AKillAtAnyFileCallOfADeletionLeavesThePlayerWholeOrGone) {
  SKIP_WITHOUT_DISPLAY();
  WritePrefs(
      "Display:FullScreen=0\nInternal:EnableLogging=1\nMisc:DefaultUserGuid=GW-CY\nMisc:NumUsers=3\n"
      "User0:Guid=GW-ANN\nUser0:Name=Ann\nUser0:ScoreName=Annie\nUser1:Guid=GW-BO\nUser1:Name=Bo\n"
      "User1:ScoreName=Bobby\nUser2:Guid=GW-CY\nUser2:Name=Cy\nUser2:ScoreName=Cyan\n");
  GameProgram game(m_Config.Path(), m_Data.Path());
  ASSERT_EQ(0, mkdir(game.DataFolder().c_str(), 0700));
  const char* const kPlayers[] = {"GW-ANN", "GW-BO", "GW-CY"};
  for (const char* sGuid : kPlayers)
    for (int nMode = 0; nMode < 2; nMode++) ASSERT_TRUE(WriteFile(game.SavePath(nMode, sGuid), sGuid));
  const std::vector<std::string> folders = {PrefsFolder(m_Config.Path()), game.DataFolder()};
  const std::string flag = m_Data.File("kill-from-now"), snapshots = m_Data.File("kills");
  ASSERT_EQ(0, mkdir(snapshots.c_str(), 0700));

  STEP(game.StartToTitle(KillSnapshotEnv(folders, flag, snapshots)));
  STEP(game.ClickUntil(510, 697, "the profile list", screens::kProfileList, 10000));
  game.Click(512, 341);  // Ann's bar
  XPlayer::Pause(700);
  STEP(game.ClickUntil(509, 551, "the question about deleting Ann", screens::kYesNoBox, 10000));
  ASSERT_TRUE(WriteFile(flag, "now"));
  STEP(game.ClickUntil(400, 493, "the profile list after the deletion", screens::kProfileList, 10000));
  STEP(game.WaitForLog("GW-ANN.sav with its profile", 10000, 2));
  XPlayer::Pause(1000);
  game.Kill(SIGKILL);
  ASSERT_EQ(0, remove(flag.c_str()));

  // Each state a start tells apart once (the preferences' temporary file
  // goes unread), the last of its kind, and the state after the last call.
  auto Kind = [](KilledState state) {
    for (auto it = state[0].begin(); it != state[0].end();)
      it = it->first.compare(0, 15, "preferences.tmp") == 0 ? state[0].erase(it) : std::next(it);
    return state;
  };
  std::vector<std::pair<std::string, KilledState>> states;
  for (const auto& state : KilledStates(snapshots)) {
    const auto same =
        std::find_if(states.begin(), states.end(), [&](const auto& s) { return Kind(s.second) == Kind(state.second); });
    if (same == states.end())
      states.push_back(state);
    else
      *same = state;
  }
  ASSERT_GE(states.size(), 3u) << "the shim saw the calls of the deletion";
  const KilledState last = StateIn(folders);
  if (std::none_of(states.begin(), states.end(), [&](const auto& s) { return Kind(s.second) == Kind(last); }))
    states.push_back({"nothing (after the last call)", last});
  for (const auto& state : states) {
    SCOPED_TRACE("killed before " + state.first);
    PutBack(state.second, folders);
    remove(game.LogPath().c_str());
    STEP(game.StartToTitle());
    const CProfileData prefs = ReadPrefs(Prefs());
    const bool bAnnThere =
        std::any_of(prefs.values.begin(), prefs.values.end(), [](const auto& kv) { return kv.second == "GW-ANN"; });
    if (bAnnThere) {
      EXPECT_EQ("3", prefs.values.at("Misc:NumUsers"));
    } else {
      EXPECT_EQ("2", prefs.values.count("Misc:NumUsers") ? prefs.values.at("Misc:NumUsers") : "");
      for (const auto& kv : prefs.values) {
        EXPECT_EQ(std::string::npos, kv.second.find("GW-ANN")) << kv.first;
        EXPECT_NE("Annie", kv.second) << kv.first;
        EXPECT_NE(0u, kv.first.find("User2:")) << "a stale section: " << kv.first;
      }
    }
    for (const char* sGuid : kPlayers)
      for (int nMode = 0; nMode < 2; nMode++) {
        const bool bGone = !bAnnThere && std::string(sGuid) == "GW-ANN";
        EXPECT_EQ(bGone ? "" : sGuid, Bytes(game.SavePath(nMode, sGuid))) << game.SavePath(nMode, sGuid);
      }
    EXPECT_EQ(std::vector<std::string>(), LeftOvers(folders));
    game.Kill(SIGKILL);
  }
}

}  // namespace

#undef STEP
#undef SKIP_WITHOUT_DISPLAY
