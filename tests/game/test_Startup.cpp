// The game started for real on a window: the order of start-up in the log,
// the first screens, the missing main archive, and the program itself.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/ImageMgr.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "game/app/GameWnd.h"
#include "game/app/StateMgr.h"
#include "lib/framework/ZepEventLoop.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/MessageBox.h"
#include "tests/game/app/StartupFixture.h"

using namespace gwtest;

namespace {

const char* kAppZif =
    "[string]\nID=GAME_TITLE\nval=Gablewood 2: Valley Pride\n"
    "[string]\nID=ERROR_DESKTOP_RESOLUTION\nval=Too small\n";

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CGameMgr::ResetTermOnceForTests();
    CRecordingState::Entered().clear();
    for (DWORD id : {GAMESTATE_LOADING, GAMESTATE_LOGO, GAMESTATE_TITLE})
      CStateMgr::SetStateMaker(id, MakeRecordingState);
    WritePrivateProfileString("Internal", "EnableLogging", "1", nullptr);
    WritePrivateProfileString("Display", "FullScreen", "0", nullptr);
    ClearInfoStore(g_ZepInfo);
    g_bSkipLogo1 = false;
  }
  void TearDown() override {
    for (DWORD id : {GAMESTATE_LOADING, GAMESTATE_LOGO, GAMESTATE_TITLE}) CStateMgr::SetStateMaker(id, nullptr);
  }
  bool PackMain(const std::string& gameZif) {
    return PackArchive(m_folders.Resources(), "MAIN.REZ",
                       {{"INFO/GAME.ZIF", gameZif},
                        {"INFO/LANGUAGE.ZIF", "[language]\ndefault=english\n"},
                        {"INFO/LANG-ENGLISH.ZIF", kAppZif}});
  }
  BOOL StartGame() {
    Game_ReadStartupFile();
    DWORD dwFlags = 0;
    int nWidth = 0, nHeight = 0;
    Game_GetWindowLayout(&dwFlags, &nWidth, &nHeight);
    return g_GameApp.Init(nullptr, GAME_FULL_TITLE, "GABLEWOOD2", nullptr, dwFlags, nWidth, nHeight);
  }
  std::string ReadLog() {
    std::string text;
    ReadFile(m_folders.DataHome() + "/GABLEWOOD2/GABLEWOOD2.log", text);
    return text;
  }

  ScopedGameFolders m_folders;
};

TEST_F(StartupTest, LogHoldsTheStartInOrderAndTheLogoFollowsTheLoadingScreen) {
  ASSERT_TRUE(PackMain("[locale]\nregion=europe\n"));
  ASSERT_EQ(StartGame(), 1) << ReadLog();
  EXPECT_EQ(CRecordingState::Entered(), (std::vector<DWORD>{GAMESTATE_LOADING, GAMESTATE_LOGO}));
  EXPECT_EQ(g_StateMgr.GetCurStateID(), (DWORD)GAMESTATE_LOGO);
  EXPECT_TRUE(g_Trov.IsValid());
  EXPECT_TRUE(g_Trov.IsWindowed());
  EXPECT_STREQ(g_sRegion, "europe");
  EXPECT_STREQ(SDL_GetWindowTitle(g_GameApp.GetGameWnd()->GetNativeWindow()), "Gablewood 2: Valley Pride");
  EXPECT_EQ(g_Trov.GetLogicMgr()->GetNumLogics(), 126);
  EXPECT_EQ(g_pCustomImageDecoder, g_pZepZimDirectSurfCustomImageDecoder);
  EXPECT_EQ(g_nCustomImageType, 0x5A494Du);
  ASSERT_NE(g_pOggVorbisDecoder, nullptr);
  EXPECT_EQ(g_Trov.GetSoundMgr()->GetSoundFormat(0), g_pOggVorbisDecoder);
  g_GameApp.Term();

  std::string log = ReadLog();
  std::string missing;
  EXPECT_TRUE(HasLinesInOrder(
      log,
      {"Application started.\n",
       "CGameMgr::Init() - Enter\n",
       "Initializing RezMgr by opening the main rez file...\n",
       "Added MAIN rez file\n",
       "Attempting to add optional PARTNER rez file...\n",
       "PARTNER rez file not found\n",
       "Attempting to add optional LOCALIZE rez file...\n",
       "LOCALIZE rez file not found\n",
       "Attempting to add optional EXTRA rez file...\n",
       "EXTRA rez file not found\n",
       "Initializing FreeType library...\n",
       "Loading zif files...\n",
       "loaded info\\language.zif\n",
       "loaded info\\lang-english.zif\n",
       "Loading build parameter overrides...\n",
       "Looking for a custom channel id...\n",
       "Custom channel id not found\n",
       "Loading build parameter overrides from the registry...\n",
       "Version string is v1.2.unl.mac...\n",
       "Version string with time stamp is v1.2.unl.mac (",
       "Channel ID is empty",
       "Initializing ZepText...\n",
       "Performing version adjustments...\n",
       "Initializing network communications...\n",
       "Loading option settings...\n",
       "Initializing and loading the user manager...\n",
       "Checking for valid window mode settings...\n",
       "Initializing TROV with Flags value = 5760\n",
       "StartFullScreen = false\n",
       "TROV has been successfully initialized.\n",
       "Adding OggVorbis sound decoder...\n",
       "Adding Zim decoder...\n",
       "Adding logics...\n",
       "Setting up house data...\n",
       "Initializing the State manager...\n",
       "Loading global images...\n",
       "Loading global sounds...\n",
       "Loading global animations...\n",
       "Initializing message box draw statics...\n",
       "Initializing the music loader...\n",
       "Setting starting state (1)...\n",
       "CGameMgr::Init() - Exit\n",
       "CGameMgr::Term() - Enter\n"},
      missing))
      << "missing: " << missing << "\n"
      << log;
  const std::string kEnd = "Terminating the log system - END\n";
  ASSERT_GE(log.size(), kEnd.size());
  EXPECT_EQ(log.substr(log.size() - kEnd.size()), kEnd);
}

TEST_F(StartupTest, ShutdownSavesOnceAndASecondTermOnlyStopsTheStates) {
  ASSERT_TRUE(PackMain(""));
  ASSERT_EQ(StartGame(), 1) << ReadLog();
  g_GameApp.Term();
  // The options of this run were written: it is the first run.
  EXPECT_NE(ReadPreferences().find("Misc:NumRuns=1\n"), std::string::npos) << ReadPreferences();
  std::string log = ReadLog();
  std::string missing;
  EXPECT_TRUE(HasLinesInOrder(log,
                              {"CGameMgr::Term() - Enter\n", "Terminating the state manager...\n",
                               "Saving options...\n", "Saving users...\n", "Terminating the User manager...\n",
                               "Terminating the HighScores manager...\n", "Terminating the music loader...\n",
                               "Terminating TROV...\n", "Closing RezMgr...\n", "Terminating ZepText...\n",
                               "Terminating the FreeType library...\n", "Deleting the Zim decoder...\n",
                               "Terminating the leaderboards...\n", "Terminating the network communications...\n",
                               "Terminating the base class...\n", "Terminating the log system - END\n"},
                              missing))
      << missing << "\n"
      << log;
  EXPECT_FALSE(g_Trov.IsValid());
  EXPECT_FALSE(g_RezMgr.IsOpen());
  EXPECT_EQ(g_pCustomImageDecoder, nullptr);
  EXPECT_EQ(g_pZepZimDirectSurfCustomImageDecoder, nullptr);
  EXPECT_EQ(g_pOggVorbisDecoder, nullptr);

  // A second shutdown (the manager's destructor at exit) saves nothing.
  WritePrivateProfileString("Misc", "NumRuns", "41", nullptr);
  std::string second = m_folders.DataHome() + "/second.log";
  ASSERT_TRUE(g_Log.Init(second.c_str(), true, false));
  g_GameMgr.Term();
  g_Log.Term();
  std::string text;
  ReadFile(second, text);
  EXPECT_EQ(text,
            "CGameMgr::Term() - Enter\nTerminating the state manager...\n"
            "CGameMgr::Term() - Exit (one-shot early return)\n");
  EXPECT_NE(ReadPreferences().find("Misc:NumRuns=41\n"), std::string::npos);
}

// The loading screen's progress callback stays the engine's through the rest
// of start-up, and its answer reaches the engine's loaders.
int LoadingProgress(CTrov*) { return 5; }
class CLoadingWithProgress : public CRecordingState {
 public:
  BOOL OnEnter(DWORD dwPrevID) override {
    g_Trov.SetLoadProgressFunc(LoadingProgress);
    return CRecordingState::OnEnter(dwPrevID);
  }
};

TEST_F(StartupTest, TheLoadingScreensProgressAnswerIsPassedOn) {
  CStateMgr::SetStateMaker(GAMESTATE_LOADING, []() -> CZepGameState* { return new CLoadingWithProgress; });
  ASSERT_TRUE(PackMain(""));
  ASSERT_EQ(StartGame(), 1) << ReadLog();
  EXPECT_EQ(g_Trov.UpdateLoadProgressFunc(), 5);
  g_GameApp.Term();
}

TEST_F(StartupTest, WindowAnswersMaximiseHelpMenuAndCloseWhileClosing) {
  ASSERT_TRUE(PackMain(""));
  ASSERT_EQ(StartGame(), 1) << ReadLog();
  CRecordingState::Commands().clear();
  // Maximise in a window goes full screen (as a command); the menu message
  // is taken; F1 asks for help whatever the screen.
  EXPECT_EQ(g_GameWnd.OnMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0), 1);
  EXPECT_EQ(g_GameWnd.OnMessage(WM_SYSCOMMAND, 0xF020, 0), 0);
  EXPECT_EQ(g_GameWnd.OnMessage(WM_INITMENU, 0, 0), 1);
  EXPECT_EQ(g_GameWnd.OnKeyDown(0, GAME_KEY_F1), 1);
  CZepEventLoop::RunFor(0);
  EXPECT_EQ(CRecordingState::Commands(), (std::vector<int>{GAMECMD_TOGGLE_SCREEN, GAMECMD_HELP}));
  // A close request while the closing flag is set closes nothing.
  g_GameWnd.SetClosingFlag(true);
  EXPECT_EQ(g_GameWnd.OnClose(), 1);
  EXPECT_TRUE(g_GameWnd.IsValid());
  g_GameWnd.SetClosingFlag(false);
  g_GameApp.Term();
}

TEST_F(StartupTest, SkipLogoBuildParameterStartsOnTheTitle) {
  ASSERT_TRUE(PackMain("[BUILD]\nSKIP_LOGO_1=true\n"));
  ASSERT_EQ(StartGame(), 1) << ReadLog();
  EXPECT_EQ(CRecordingState::Entered(), (std::vector<DWORD>{GAMESTATE_LOADING, GAMESTATE_TITLE}));
  g_GameApp.Term();
  EXPECT_NE(ReadLog().find("Setting starting state (3)...\n"), std::string::npos);
}

TEST_F(StartupTest, WithoutAStartScreenTheStartStopsAfterTheLoadingScreen) {
  CStateMgr::SetStateMaker(GAMESTATE_LOGO, nullptr);
  ASSERT_TRUE(PackMain(""));
  EXPECT_EQ(StartGame(), 0);
  EXPECT_EQ(CRecordingState::Entered(), (std::vector<DWORD>{GAMESTATE_LOADING}));
  g_GameApp.Term();
  std::string log = ReadLog();
  EXPECT_EQ(log.find("CGameMgr::Init() - Exit"), std::string::npos);
  EXPECT_NE(log.find("The LOGO screen is not part of this build\n"), std::string::npos);
}

TEST_F(StartupTest, MissingMainArchiveShowsTheStopBoxAndKeepsTheSettings) {
  // Settings and a profile from an earlier run must survive the failed start.
  WritePrivateProfileString("Audio", "MusicVolume", "37", nullptr);
  WritePrivateProfileString("Users", "NumUsers", "1", nullptr);
  std::string before = ReadPreferences();
  int nBoxes = MessageBox_GetLast().nCount;

  EXPECT_EQ(StartGame(), 0);
  const MessageBoxRecord& box = MessageBox_GetLast();
  EXPECT_EQ(box.nCount, nBoxes + 1);
  EXPECT_EQ(box.sText, "ERROR - Can't load main data file. Please re-install the game.");
  EXPECT_EQ(box.sCaption, "Gablewood 2: Valley Pride");
  EXPECT_EQ(box.uFlags, (UINT)16);
  EXPECT_EQ(box.nAlert, kAlertStop);
  EXPECT_EQ(g_GameApp.GetGameWnd(), nullptr);
  g_GameApp.Term();

  EXPECT_EQ(ReadPreferences(), before);
  std::string log = ReadLog();
  std::string missing;
  EXPECT_TRUE(HasLinesInOrder(log,
                              {"Initializing RezMgr by opening the main rez file...\n",
                               "Unable to add external main rez file.\n",
                               "ERROR - Can't load main data file. Please re-install the game.",
                               "CGameMgr::Term() - Enter\n", "Terminating the log system - END\n"},
                              missing))
      << missing << "\n"
      << log;
}

TEST_F(StartupTest, ArchiveNamedAfterTheGameIsTriedWhenMainIsMissing) {
  ASSERT_TRUE(PackArchive(m_folders.Resources(), "GABLEWOOD2.rez", {{"INFO/GAME.ZIF", "[locale]\nregion=asia\n"}}));
  ASSERT_EQ(StartGame(), 1) << ReadLog();
  EXPECT_STREQ(g_sRegion, "asia");
  g_GameApp.Term();
}

TEST_F(StartupTest, ProgramWithoutMainArchiveEndsWithStatusZero) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(GW_GAME_PROGRAM, GW_GAME_PROGRAM, (char*)nullptr);
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(ReadLog().find("ERROR - Can't load main data file. Please re-install the game."), std::string::npos);
}

}  // namespace
