// The start-up options dialog on the system's real boxes (SDL's, on the X
// server of the test), answered with the keyboard as a player would.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/app/StartupDialog.h"
#include "platform/Profile.h"
#include "tests/game/XEvents.h"
#include "tests/game/app/StartupFixture.h"

using namespace gwtest;

namespace {

const char* kDialogTitle = "Gablewood 2: Valley Pride - Start-up options";

class StartupDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv("GABLEWOOD2_NO_DIALOGS"); }
  void TearDown() override { setenv("GABLEWOOD2_NO_DIALOGS", "1", 1); }

  // Runs the dialog as start-up does (Shift held) while a player process
  // waits for its boxes and presses the key; whether the game would start.
  // The player is a process of its own, not a thread: the system's box
  // forks, and a fork while another thread is inside Xlib leaves the box's
  // process stuck on Xlib's lock.
  bool RunPressing(KeySym key, bool& bBoxSeen) {
    auto* seen = static_cast<std::atomic<int>*>(
        mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (seen == MAP_FAILED) return false;
    new (seen) std::atomic<int>(0);
    const pid_t player = fork();
    if (player == 0) {
      XEvents x;
      // Presses the key on every box that shows (a key typed before a box
      // takes the focus is lost, so it is typed again while the box stays);
      // a box still there after 15 s is closed, so that the test ends.
      const auto start = std::chrono::steady_clock::now();
      while (x.IsOpen() && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        Window w = x.FindTitled(kDialogTitle);
        if (w) {
          seen->store(1);
          std::this_thread::sleep_for(std::chrono::milliseconds(150));
          if (std::chrono::steady_clock::now() - start < std::chrono::seconds(15))
            x.Key(w, key);
          else
            x.Close(w);
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
      }
      _exit(0);
    }
    bool bStarts = Startup_RunOptionsDialog(true);
    if (player > 0) {
      kill(player, SIGKILL);
      waitpid(player, nullptr, 0);
    }
    bBoxSeen = seen->load() != 0;
    munmap(seen, sizeof(std::atomic<int>));
    return bStarts;
  }

  ScopedGameFolders m_folders;
};

// Before, the dialog's thirteen controls went into one box, which the system
// refuses, and the refusal counted as OK: the box never showed.
TEST_F(StartupDialogTest, TheBoxShowsAndOkWritesTheNineSettings) {
  WritePrivateProfileString("Display", "FullScreen32Bit", "0", nullptr);
  bool bSeen = false;
  EXPECT_TRUE(RunPressing(XK_Return, bSeen));
  EXPECT_TRUE(bSeen);
  std::string prefs = ReadPreferences();
  for (const char* line : {"Audio:DisableAllAudio=0\n", "Display:FullScreen=1\n", "Display:FullScreen32Bit=0\n",
                           "Internal:EnableLogging=0\n", "Internal:EnableSleep=0\n", "Display:DisableOptiBlits=0\n",
                           "Audio:DisableLowMemDS=0\n", "Audio:DisableFreqControl=0\n", "Audio:ForceAudioDS=0\n"})
    EXPECT_NE(prefs.find(line), std::string::npos) << line << prefs;
}

TEST_F(StartupDialogTest, EscapeCancelsAndWritesNothing) {
  WritePrivateProfileString("Audio", "MusicVolume", "40", nullptr);
  const std::string before = ReadPreferences();
  bool bSeen = false;
  EXPECT_FALSE(RunPressing(XK_Escape, bSeen));
  EXPECT_TRUE(bSeen);
  EXPECT_EQ(ReadPreferences(), before);
}

// Without a display no box can be shown: that is Cancel, never OK.
TEST_F(StartupDialogTest, ABoxThatCannotBeShownIsCancel) {
  const char* display = getenv("DISPLAY");
  std::string saved = display ? display : "";
  setenv("DISPLAY", ":9999", 1);
  const std::string before = ReadPreferences();
  bool bStarts = Startup_RunOptionsDialog(true);
  if (display) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_FALSE(bStarts);
  EXPECT_EQ(ReadPreferences(), before);
}

}  // namespace
