// The game killed (SIGKILL) at 30 moments around a level pass and around
// Save & Quit. The game runs on the play harness (level 8 of a player
// "Tester", the real saved-game body and the real files), forked at the
// same point for each kill, so that each run takes a fraction of a second:
// the pass (the developer's pass command), the pass sign's Continue to
// level 9 and its set-up, a moment of play, then the way to the title (the
// quit box's "to the title"). The child says on a pipe when each step is
// done. After each kill the files are read back as the next start reads
// them: the profile holds every pass the child had shown, and the save is
// the old file or a new whole one (never cut, never lost).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/app/SaveGame.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "game/play/PlayBody.h"
#include "game/play/PlayState.h"
#include "platform/Profile.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/SaveFileCheck.h"

namespace {

using gwtest::IsWholeSave;
using gwtest::PlayHarness;
using Clock = std::chrono::steady_clock;

// The steps a child announces, in order.
const char kPassShown = 'P', kNextLevel = 'N', kLeft = 'Q';

std::string ReadAll(const std::string& path) {
  std::string text;
  gwtest::ReadFile(path, text);
  return text;
}

// The profile's level statuses as the next start reads them (the game's
// profile loader); -1 when the profile is not there. The running game's own
// profile is left as it was.
std::vector<int> LevelsAsTheNextStartReadsThem(const std::string& sGuid) {
  CUser running;
  running.Copy(g_User);
  CUserMgr next;
  next.Load(g_sIniFile);
  std::vector<int> levels(USER_NUM_LEVELS, -1);
  if (const CUser* pUser = next.GetUserFromGuid(sGuid.c_str()))
    for (int n = 1; n < USER_NUM_LEVELS; n++) levels[n] = pUser->GetLevelStatus(n);
  g_User.Copy(running);
  return levels;
}

// The child: from level 8 in play to the title, announcing each step.
void PlayOnAndLeave(PlayHarness& h, int fd) {
  auto Say = [fd](char c) {
    const ssize_t n = write(fd, &c, 1);
    (void)n;
  };
  h.Post(44204);  // the developer's word for a pass
  if (h.SubState() != PLAYSUB_LEVEL_PASS) _exit(2);
  Say(kPassShown);
  h.Post(43142);  // the pass sign's Continue: the next level
  if (!h.RunUntil([] { return g_nLevel == 9 && g_nPlaySubState == PLAYSUB_INTRO_LEVEL; }, 10000)) _exit(3);
  Say(kNextLevel);
  h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  h.Run(1500);
  // The quit box's way to the title writes the town first.
  g_StateMgr.SetState(GAMESTATE_TITLE);
  Say(kLeft);
  _exit(0);
}

TEST(KilledWhileSaving, EveryPassMadeIsKeptAndTheSaveIsTheOldOrANewWholeFile) {
  PlayHarness h;
  if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
  // The real body writes the saves (the harness's recorder writes 8 bytes).
  CSaveGameBody* pRecorder = g_pSaveGameBody;
  g_pSaveGameBody = PlayBody_GetWriter();
  ASSERT_TRUE(h.StartLevel(8));
  h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 5000));
  h.Run(2000);
  ASSERT_EQ(0, g_pSaveGameBody->WriteOnLeaving(true));
  char sSave[512];
  ASSERT_TRUE(g_User.GetSaveFileName(sSave, 0));
  const std::string prefsPath = Profile_GetPreferencesPath();
  const std::string oldPrefs = ReadAll(prefsPath), oldSave = ReadAll(sSave);
  ASSERT_TRUE(IsWholeSave(oldSave));
  const std::string sGuid = g_User.GetGuid();
  ASSERT_LT(LevelsAsTheNextStartReadsThem(sGuid)[8], 2);

  // One run without a kill: when each step is done.
  std::mt19937 rng(81);
  long aryAt[3] = {0, 0, 0};
  const int kKills = 30;
  int nPasses = 0;
  for (int nRun = 0; nRun <= kKills; nRun++) {
    SCOPED_TRACE("run " + std::to_string(nRun));
    ASSERT_TRUE(gwtest::WriteFile(prefsPath, oldPrefs));
    ASSERT_TRUE(gwtest::WriteFile(sSave, oldSave));
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    fflush(nullptr);
    const auto start = Clock::now();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      PlayOnAndLeave(h, fds[1]);
    }
    close(fds[1]);
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string said;
    auto Listen = [&] {
      char c;
      while (read(fds[0], &c, 1) == 1) {
        if (nRun == 0 && said.size() < 3)
          aryAt[said.size()] = (long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        said += c;
      }
    };
    int status = 0;
    if (nRun == 0) {
      while (waitpid(pid, &status, WNOHANG) != pid) {
        Listen();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      Listen();
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " " << h.Log();
      const std::string all = {kPassShown, kNextLevel, kLeft};
      ASSERT_EQ(all, said);
    } else {
      // A third of the kills around the pass and its writes, a third around
      // the next level's set-up (the level reached is written), a third
      // around the way out.
      const long pass = aryAt[0], next = aryAt[1], left = aryAt[2];
      long from = 0, to = 2 * pass + 2;
      if (nRun % 3 == 1) {
        from = next > 60 ? next - 60 : 0;
        to = next + 10;
      } else if (nRun % 3 == 2) {
        from = next;
        to = left + (left - next) + 5;
      }
      const long ms = std::uniform_int_distribution<long>(from, to)(rng);
      std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      Listen();
    }
    close(fds[0]);

    // As the next start reads them.
    const std::vector<int> levels = LevelsAsTheNextStartReadsThem(sGuid);
    const std::string save = ReadAll(sSave);
    ASSERT_GE(levels[8], 1) << "the profile is gone: " << ReadAll(prefsPath);
    if (said.find(kPassShown) != std::string::npos) {
      nPasses++;
      EXPECT_GE(levels[8], 2) << "a pass shown before the kill is lost";
      EXPECT_NE(save, oldSave) << "the passed town was not saved";
    }
    if (said.find(kNextLevel) != std::string::npos) {
      EXPECT_GE(levels[9], 1) << "the level reached is lost";
    }
    EXPECT_TRUE(save == oldSave || IsWholeSave(save)) << "a save cut short (" << save.size() << " bytes)";
  }
  // The kills fell on both sides of the steps.
  EXPECT_GT(nPasses, 0);
  EXPECT_LT(nPasses, kKills + 1);
  g_pSaveGameBody = pRecorder;
}

}  // namespace
