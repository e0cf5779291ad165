// The game started for real on a window: the order of start-up in the log,
// the first screens, the missing main archive, and the program itself.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <map>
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
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "platform/Profile.h"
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
  // Starts the game, in fresh folders, on a preferences file holding text:
  // the text of the one box that tells of it ("" when not one box).
  std::string StartOnPreferences(const ScopedGameFolders& folders, const std::string& text) {
    setenv("GABLEWOOD2_RESOURCES", m_folders.Resources().c_str(), 1);
    CGameMgr::ResetTermOnceForTests();
    ClearInfoStore(g_ZepInfo);
    const std::string dir = folders.ConfigHome() + "/GABLEWOOD2";
    if (mkdir(dir.c_str(), 0700) != 0 || !WriteFile(dir + "/preferences", text)) return "no preferences written";
    const int nBoxes = MessageBox_GetLast().nCount;
    if (StartGame() != 1) return "the game did not start";
    return MessageBox_GetLast().nCount == nBoxes + 1 ? MessageBox_GetLast().sText : std::string();
  }
  std::string ReadLog() {
    std::string text;
    ReadFile(m_folders.DataHome() + "/GABLEWOOD2/GABLEWOOD2.log", text);
    return text;
  }

  ScopedGameFolders m_folders;
  ScopedStartupValues m_Values;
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

// A damaged profile section costs only itself: the others load, the current
// profile stays current, and the shutdown neither writes over the damaged
// section nor drops a profile. A name longer than its field is cut.
TEST_F(StartupTest, DamagedProfilesLoseNothingElse) {
  ASSERT_TRUE(PackMain(""));
  struct Case {
    const char* what;
    std::map<std::string, std::string> prefs;
    std::vector<std::string> names;  // loaded, in order
  } cases[] = {
      {"a section without a name",
       {{"Misc:NumUsers", "3"}, {"User0:Name", "Ann"}, {"User0:Guid", "G0"}, {"User1:Name", ""},
        {"User1:Guid", "G1"}, {"User1:AllLevelStatus", "0123"}, {"User2:Name", "Cy"}, {"User2:Guid", "G2"},
        {"Misc:DefaultUserGuid", "G2"}},
       {"Ann", "Cy"}},
      {"a count that is not a number",
       {{"Misc:NumUsers", "two"}, {"User0:Name", "Ann"}, {"User0:Guid", "G0"}, {"User1:Name", "Bo"},
        {"User1:Guid", "G1"}, {"Misc:DefaultUserGuid", "G1"}},
       {"Ann", "Bo"}},
      {"a name over 255 characters",
       {{"Misc:NumUsers", "2"}, {"User0:Name", std::string(300, 'n')}, {"User0:Guid", "G0"},
        {"User1:Name", "Bo"}, {"User1:Guid", "G1"}, {"Misc:DefaultUserGuid", "G1"}},
       {std::string(25, 'n'), "Bo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGameMgr::ResetTermOnceForTests();
    for (const auto& kv : c.prefs) {
      std::string section = kv.first.substr(0, kv.first.find(':'));
      WritePrivateProfileString(section.c_str(), kv.first.substr(kv.first.find(':') + 1).c_str(), kv.second.c_str(),
                                nullptr);
    }
    ASSERT_EQ(StartGame(), 1) << ReadLog();
    ASSERT_EQ(g_UserMgr.GetNumUsers(), (int)c.names.size());
    for (size_t i = 0; i < c.names.size(); i++) EXPECT_EQ(g_UserMgr.GetUserAt((int)i)->GetName(), c.names[i]);
    // The stored current profile is still the current one.
    EXPECT_STREQ(g_User.GetGuid(), c.prefs.at("Misc:DefaultUserGuid").c_str());
    g_GameApp.Term();
    std::string prefs = ReadPreferences();
    EXPECT_NE(prefs.find("Misc:DefaultUserGuid=" + c.prefs.at("Misc:DefaultUserGuid") + "\n"), std::string::npos);
    for (const std::string& name : c.names) EXPECT_NE(prefs.find("Name=" + name + "\n"), std::string::npos) << prefs;
    if (c.prefs.count("User1:AllLevelStatus")) {
      // The damaged section is kept as it was, and still counted.
      EXPECT_NE(prefs.find("User1:AllLevelStatus=0123\n"), std::string::npos) << prefs;
      EXPECT_NE(prefs.find("User2:Name=Cy\n"), std::string::npos) << prefs;
      EXPECT_NE(prefs.find("Misc:NumUsers=3\n"), std::string::npos) << prefs;
      EXPECT_NE(ReadLog().find("CUserMgr::Load : User1 holds no readable profile, skipped\n"), std::string::npos);
    }
    ClearInfoStore(g_ZepInfo);
    for (const auto& kv : c.prefs) {
      std::string section = kv.first.substr(0, kv.first.find(':'));
      WritePrivateProfileString(section.c_str(), kv.first.substr(kv.first.find(':') + 1).c_str(), nullptr, nullptr);
    }
  }
}

// The options the engine knows are saved at shutdown; values read back are
// kept in range; a score board that cannot be read is not written over; a
// channel id of the build stays when the registry holds none.
TEST_F(StartupTest, OptionsScoresAndChannelSurviveARun) {
  ASSERT_TRUE(PackMain("[BUILD]\nCHANNEL_ID=garden\n"));
  WritePrivateProfileString("Audio", "EffectsVolume", "250", nullptr);
  WritePrivateProfileString("Audio", "MusicVolume", "-4", nullptr);
  WritePrivateProfileString("Misc", "NumRuns", "2147483647", nullptr);
  WritePrivateProfileString("Audio", "MuteSound", "0", nullptr);
  const std::string kBoard = "NOT-A-BOARD-\xC3\xA9";
  WritePrivateProfileString("Scores", "casual_2", kBoard.c_str(), nullptr);
  ASSERT_EQ(StartGame(), 1) << ReadLog();
  EXPECT_EQ(g_nTempEffectsVol, 100);
  EXPECT_EQ(g_nMusicVolume, 0);
  EXPECT_EQ(g_GameOptions.GetNumRuns(), 2147483647);
  EXPECT_STREQ(g_sChannelID, "garden");
  // The player switches sound off and lowers the effects while playing.
  g_Trov.GetSoundMgr()->SetMasterVolume(35);
  g_Trov.GetSoundMgr()->SetSoundOff();
  g_GameApp.Term();
  std::string prefs = ReadPreferences();
  EXPECT_NE(prefs.find("Audio:EffectsVolume=35\n"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("Audio:MuteSound=1\n"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("Display:FullScreen=0\n"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("Misc:NumRuns=2147483647\n"), std::string::npos) << prefs;
  char stored[64];
  GetPrivateProfileString("Scores", "casual_2", "", stored, sizeof(stored), nullptr);
  EXPECT_EQ(std::string(stored), kBoard);
  std::string log = ReadLog();
  EXPECT_NE(log.find("Channel ID is garden\n"), std::string::npos);
  EXPECT_NE(log.find("CHighScoreMgr::LoadEntries : the stored board casual_2 cannot be read\n"), std::string::npos);
  WritePrivateProfileString("Scores", "casual_2", nullptr, nullptr);
}

// A main archive cut short does not open: the game stops with its box (the
// box's text goes to the log when boxes are not shown).
TEST_F(StartupTest, TruncatedMainArchiveShowsTheStopBox) {
  ASSERT_TRUE(PackMain("[locale]\nregion=europe\n"));
  std::string bytes;
  ASSERT_TRUE(ReadFile(m_folders.Resources() + "/MAIN.REZ", bytes));
  // Cut in the middle of the root directory (its place and size are in the
  // header at bytes 131 and 135).
  ASSERT_GT(bytes.size(), 139u);
  auto le32 = [&](size_t at) {
    return (uint32_t)(uint8_t)bytes[at] | (uint32_t)(uint8_t)bytes[at + 1] << 8 |
           (uint32_t)(uint8_t)bytes[at + 2] << 16 | (uint32_t)(uint8_t)bytes[at + 3] << 24;
  };
  size_t cut = le32(131) + le32(135) / 2;
  ASSERT_LT(cut, bytes.size());
  ASSERT_TRUE(WriteFile(m_folders.Resources() + "/MAIN.REZ", bytes.substr(0, cut)));
  int nBoxes = MessageBox_GetLast().nCount;
  EXPECT_EQ(StartGame(), 0);
  EXPECT_EQ(MessageBox_GetLast().nCount, nBoxes + 1);
  EXPECT_EQ(MessageBox_GetLast().sText, "ERROR - Can't load main data file. Please re-install the game.");
  g_GameApp.Term();
  EXPECT_NE(ReadLog().find("ERROR - Can't load main data file. Please re-install the game."), std::string::npos);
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

namespace {

// Preferences that cannot be read: before, the game started as a new
// player with a line on stderr only, and the old profiles looked gone. Now
// the file (or the file standing where its folder should be) is kept aside
// as it was, the player is told in a box where the preferences are and
// where the old ones went, and only then are new preferences written.
TEST_F(StartupTest, UnreadablePreferencesAreKeptAsideAndThePlayerIsToldWhere) {
  ASSERT_TRUE(PackMain(""));
  struct Case {
    const char* what;
    bool bFolderIsAFile;
    const char* why;
  } cases[] = {{"a folder in the place of the preferences", false, "a folder stands in its place"},
               {"the preferences' folder is a file", true, "a file stands where its folder should be"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedGameFolders folders;
    setenv("GABLEWOOD2_RESOURCES", m_folders.Resources().c_str(), 1);
    CGameMgr::ResetTermOnceForTests();
    ClearInfoStore(g_ZepInfo);
    const std::string dir = folders.ConfigHome() + "/GABLEWOOD2";
    const std::string prefs = dir + "/preferences";
    const std::string inTheWay = c.bFolderIsAFile ? dir : prefs;
    if (c.bFolderIsAFile) {
      ASSERT_TRUE(WriteFile(dir, "User0:Name=Ann\n"));
    } else {
      ASSERT_EQ(0, mkdir(dir.c_str(), 0700));
      ASSERT_EQ(0, mkdir(prefs.c_str(), 0700));
      ASSERT_TRUE(WriteFile(prefs + "/User0", "Ann"));
    }
    const int nBoxes = MessageBox_GetLast().nCount;
    ASSERT_EQ(StartGame(), 1);
    ASSERT_EQ(MessageBox_GetLast().nCount, nBoxes + 1);
    const std::string text = MessageBox_GetLast().sText;
    EXPECT_NE(text.find("could not be read from " + prefs + " (" + c.why + ")"), std::string::npos) << text;
    EXPECT_NE(text.find("kept as " + inTheWay + ".unreadable"), std::string::npos) << text;
    g_GameApp.Term();
    std::string kept;
    EXPECT_TRUE(ReadFile(c.bFolderIsAFile ? inTheWay + ".unreadable" : inTheWay + ".unreadable/User0", kept));
    EXPECT_NE(kept.find("Ann"), std::string::npos);
    // The new preferences of this run.
    EXPECT_NE(ReadPreferences().find("Misc:NumRuns=1\n"), std::string::npos) << ReadPreferences();
  }
}

// Preferences that hold nothing of the game (random bytes, another
// program's settings): before, they were read as a new player and written
// back, escaped, more than twice their size, with no word to the player.
// Now such a file is kept aside once, whole, the player is told, and the
// new preferences hold this run's settings alone.
TEST_F(StartupTest, PreferencesWithNothingOfTheGameAreKeptAsideWhole) {
  ASSERT_TRUE(PackMain(""));
  std::string noise(1 << 20, '\0');
  unsigned nSeed = 12345;
  for (char& c : noise) {
    nSeed = nSeed * 1103515245u + 12345u;
    c = static_cast<char>(nSeed >> 16);
  }
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {{"a megabyte of random bytes", noise},
               {"another program's settings", "[window]\nwidth=800\ncolor:main=blue\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedGameFolders folders;
    const std::string prefs = folders.ConfigHome() + "/GABLEWOOD2/preferences";
    const std::string text = StartOnPreferences(folders, c.text);
    EXPECT_NE(text.find("could not be read from " + prefs + " (its contents are damaged)"), std::string::npos) << text;
    EXPECT_NE(text.find("kept as " + prefs + ".unreadable"), std::string::npos) << text;
    g_GameApp.Term();
    std::string kept;
    ASSERT_TRUE(ReadFile(prefs + ".unreadable", kept));
    EXPECT_TRUE(kept == c.text) << "kept as it was";
    const std::string now = ReadPreferences();
    EXPECT_NE(now.find("Misc:NumRuns=1\n"), std::string::npos) << now.substr(0, 200);
    EXPECT_LT(now.size(), 4096u) << "nothing of the old file is carried into the new one";
    struct stat st {};
    EXPECT_NE(0, stat((prefs + ".oversized").c_str(), &st));
    EXPECT_NE(0, stat((prefs + ".unreadable-2").c_str(), &st)) << "kept aside once";
  }
}

// An empty preferences file, or one cut short (in a line, before the
// profiles' sections it counts, or inside one of them; an older build's
// file cut before it names any profile, its profiles' saved games in the
// data folder): before, it was read as a first start, or the profile cut
// was dropped or replaced by a new player named after the system user, and
// their saved games were left with nothing pointing at them, without a
// word. Now it is kept aside byte for
// byte and the player is told why, like any file the game cannot read; no
// saved game is touched.
TEST_F(StartupTest, EmptyOrCutPreferencesAreKeptAsideAndTold) {
  ASSERT_TRUE(PackMain(""));
  const std::string kWhole =
      "Display:FullScreen=0\nInternal:EnableLogging=1\nLevels:MaxLevel1=8\nMisc:AppGuid=GW-APP\n"
      "Misc:DefaultUserGuid=GW-BO\nMisc:NumUsers=2\n"
      "User0:Guid=GW-ANN\nUser0:Name=Ann\nUser1:Guid=GW-BO\nUser1:Name=Bo\n";
  struct Case {
    const char* what;
    std::string text;
    const char* why;
  } cases[] = {
      {"an empty file", "", "it is empty"},
      {"cut in a line", kWhole.substr(0, kWhole.find("User1:Name") + 7), "it was cut short"},
      {"cut before the profiles", kWhole.substr(0, kWhole.find("User0")), "it was cut short"},
      {"cut before the profiles' count, after the display", kWhole.substr(0, kWhole.find("Internal:")),
       "it was cut short"},
      {"cut before the profiles' count, after the levels", kWhole.substr(0, kWhole.find("Misc:")), "it was cut short"},
      {"cut before the profiles' count, after the installation's id",
       kWhole.substr(0, kWhole.find("Misc:DefaultUserGuid")), "it was cut short"},
      {"cut inside a profile, before its name", kWhole.substr(0, kWhole.find("User1:Name")), "it was cut short"},
      {"cut between two profiles", kWhole.substr(0, kWhole.find("User1")), "it was cut short"},
      {"the game's own file cut inside a profile, after its name", "!Preferences:Version=2\n" + kWhole,
       "it was cut short"}};
  const std::map<std::string, std::string> saves = {{"Gablewood2_Campaign_GW-ANN.sav", "Ann's town"},
                                                    {"Gablewood2_Casual_GW-BO.sav", "Bo's town"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedGameFolders folders;
    const std::string prefs = folders.ConfigHome() + "/GABLEWOOD2/preferences";
    const std::string data = folders.DataHome() + "/GABLEWOOD2/";
    ASSERT_EQ(0, mkdir(data.c_str(), 0700));
    for (const auto& save : saves) ASSERT_TRUE(WriteFile(data + save.first, save.second));
    const std::string text = StartOnPreferences(folders, c.text);
    EXPECT_NE(text.find("could not be read from " + prefs + " (" + c.why + ")"), std::string::npos) << text;
    EXPECT_NE(text.find("kept as " + prefs + ".unreadable"), std::string::npos) << text;
    g_GameApp.Term();
    std::string kept;
    ASSERT_TRUE(ReadFile(prefs + ".unreadable", kept));
    EXPECT_TRUE(kept == c.text) << "kept byte for byte";
    for (const auto& save : saves) {
      std::string bytes;
      EXPECT_TRUE(ReadFile(data + save.first, bytes) && bytes == save.second) << save.first;
    }
    EXPECT_NE(ReadPreferences().find("Misc:NumRuns=1\n"), std::string::npos) << ReadPreferences();
  }
}

std::vector<std::string>& BoxLines() {
  static std::vector<std::string> s_lines;
  return s_lines;
}
void KeepBoxLine(const char* sLine) { BoxLines().push_back(sLine); }

// Homes of any length: the preferences, the data folder and the log under
// their whole names. Before, past 216 characters the log's name was cut (at
// 228 the log was a file named "GA"), and past 230 the data folder was
// "(no home folder), could not be created (File exists)". A home the system
// cannot take is told with the real reason, and a name too long for the box
// is shortened in its middle so that the sentence stays whole. The
// program itself logs under the whole name too.
TEST_F(StartupTest, UnderAHomeOfAnyLengthTheFilesHaveTheirNames) {
  ASSERT_TRUE(PackMain(""));
  const std::string kTooLong = "its name is too long for the system";
  struct Case {
    size_t nHome, nLongestName;
    bool bMade;
  } cases[] = {{228, 200, true}, {234, 200, true}, {1000, 200, true}, {300, 255 + 30, false}, {5000, 200, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("a home of " + std::to_string(c.nHome) + " characters");
    ScopedHome home(c.nHome, c.nLongestName);
    CGameMgr::ResetTermOnceForTests();
    ClearInfoStore(g_ZepInfo);
    const std::string config = home.Path() + "/.config/GABLEWOOD2";
    const std::string data = home.Path() + "/.local/share/GABLEWOOD2";
    if (c.bMade) {
      ASSERT_EQ(0, mkdir((home.Path() + "/.config").c_str(), 0700));
      ASSERT_EQ(0, mkdir(config.c_str(), 0700));
      ASSERT_TRUE(WriteFile(config + "/preferences", "Display:FullScreen=0\nInternal:EnableLogging=1\n"));
    }
    BoxLines().clear();
    MessageBox_SetLogSink(KeepBoxLine);
    const int nBoxes = MessageBox_GetLast().nCount;
    ASSERT_EQ(StartGame(), 1);
    // The current profile's saved game, by its whole name.
    char sSave[USER_SAVE_NAME_SIZE] = "";
    const bool bSaveNamed = g_User.GetSaveFileName(sSave, 0);
    const std::string guid = g_User.GetGuid();
    g_GameApp.Term();
    MessageBox_SetLogSink(nullptr);
    if (c.bMade) {
      EXPECT_EQ(MessageBox_GetLast().nCount, nBoxes) << MessageBox_GetLast().sText;
      EXPECT_STREQ(g_sUserDataPath, (data + "/").c_str());
      EXPECT_TRUE(bSaveNamed);
      EXPECT_EQ(sSave, data + "/Gablewood2_Campaign_" + guid + ".sav");
      std::string log, prefs;
      ASSERT_TRUE(ReadFile(data + "/GABLEWOOD2.log", log));
      EXPECT_EQ(0u, log.find("Application started.\n"));
      ASSERT_TRUE(ReadFile(config + "/preferences", prefs));
      EXPECT_NE(prefs.find("Misc:NumRuns=1\n"), std::string::npos) << prefs;
      if (c.nHome > 234) continue;
      // The program itself, without its archives: its stop box goes to
      // the log under the log's whole name.
      TempDir empty;
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        setenv("GABLEWOOD2_RESOURCES", empty.Path().c_str(), 1);
        execl(GW_GAME_PROGRAM, GW_GAME_PROGRAM, (char*)nullptr);
        _exit(127);
      }
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      ASSERT_TRUE(ReadFile(data + "/GABLEWOOD2.log", log));
      EXPECT_NE(log.find("ERROR - Can't load main data file.", log.find("Application started.\n", 1)),
                std::string::npos)
          << log.substr(log.size() > 400 ? log.size() - 400 : 0);
      continue;
    }
    // The data folder's box, then the preferences' box, each with the
    // system's reason.
    ASSERT_EQ(MessageBox_GetLast().nCount, nBoxes + 2);
    ASSERT_EQ(BoxLines().size(), 2u);
    const std::string& box = BoxLines()[0];
    const std::string shown =
        data.size() <= 480 ? data : data.substr(0, 120) + "..." + data.substr(data.size() - 320);
    EXPECT_NE(box.find("The folder for your saved games, " + shown + ", could not be created (" + kTooLong +
                       "). You can play, but your towns will not be saved this time."),
              std::string::npos)
        << box.substr(0, 300) << " ... " << box.substr(box.size() > 300 ? box.size() - 300 : 0);
    EXPECT_NE(BoxLines()[1].find("(" + kTooLong + ")"), std::string::npos) << BoxLines()[1].substr(0, 300);
    EXPECT_STREQ(g_sUserDataPath, "");
  }
}

// Preferences that can be read but not written (no room in their folder,
// or a home so long that the folders can be made but the write's
// temporary file "preferences.tmp-<pid>" cannot): before, nothing was
// said, and every profile, option and result of the run was dropped at
// exit. Now the start says so, with the system's reason.
TEST_F(StartupTest, PreferencesThatCannotBeWrittenAreToldAtStart) {
  ASSERT_TRUE(PackMain(""));
  struct Case {
    const char* sWhat;
    size_t nHome;
    Profile_WriteFn pfnWrite;
    const char* sWhy;  // null: no box
  } cases[] = {
      {"a home too long for the temporary file", 4060, nullptr, "its name is too long for the system"},
      {"no room", 200, [](int, const void*, size_t) -> ssize_t { return errno = ENOSPC, -1; }, "the disk is full"},
      {"room", 200, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    ScopedHome home(c.nHome, 200);
    CGameMgr::ResetTermOnceForTests();
    ClearInfoStore(g_ZepInfo);
    const std::string config = home.Path() + "/.config/GABLEWOOD2";
    ASSERT_EQ(0, mkdir((home.Path() + "/.config").c_str(), 0700));
    ASSERT_EQ(0, mkdir(config.c_str(), 0700));
    // No log: the boxes' texts go to the test's sink.
    const std::string text = "Display:FullScreen=0\nInternal:EnableLogging=0\n";
    ASSERT_TRUE(WriteFile(config + "/preferences", text));
    BoxLines().clear();
    MessageBox_SetLogSink(KeepBoxLine);
    Profile_SetWriteFunction(c.pfnWrite);
    const BOOL bStarted = StartGame();
    g_GameApp.Term();
    Profile_SetWriteFunction(nullptr);
    MessageBox_SetLogSink(nullptr);
    ASSERT_EQ(bStarted, 1);
    size_t nTold = 0;
    for (const std::string& line : BoxLines())
      if (line.find("Your players and settings cannot be saved in ") != std::string::npos) {
        nTold++;
        EXPECT_NE(line.find(std::string("(") + (c.sWhy ? c.sWhy : "") +
                            "). You can play, but your progress and your towns cannot be saved"),
                  std::string::npos)
            << line.substr(0, 200) << " ... " << line.substr(line.size() > 200 ? line.size() - 200 : 0);
      }
    EXPECT_EQ(c.sWhy ? 1u : 0u, nTold);
    if (c.sWhy) {
      std::string now;
      ASSERT_TRUE(ReadFile(config + "/preferences", now));
      EXPECT_EQ(text, now) << "the file as it was";
    }
  }
}

// The data folder is a file: before, the game saved and logged at the root
// of the file system (or in the working folder). Now the player is told
// that the folder could not be created and nothing is written anywhere
// else: no log, no saved game.
TEST_F(StartupTest, WithoutItsDataFolderTheGameWritesNowhereElse) {
  ASSERT_TRUE(PackMain(""));
  const std::string dataFile = m_folders.DataHome() + "/GABLEWOOD2";
  ASSERT_TRUE(WriteFile(dataFile, "mine"));
  TempDir work;
  char sOldCwd[4096];
  ASSERT_NE(nullptr, getcwd(sOldCwd, sizeof(sOldCwd)));
  ASSERT_EQ(0, chdir(work.Path().c_str()));
  struct stat st {};
  const bool bRootLogBefore = stat("/GABLEWOOD2.log", &st) == 0;
  const int nBoxes = MessageBox_GetLast().nCount;
  const BOOL bStarted = StartGame();
  ASSERT_EQ(0, chdir(sOldCwd));
  ASSERT_EQ(bStarted, 1);
  ASSERT_EQ(MessageBox_GetLast().nCount, nBoxes + 1);
  EXPECT_NE(MessageBox_GetLast().sText.find("The folder for your saved games, " + dataFile +
                                            ", could not be created (a file stands where its folder should be)"),
            std::string::npos)
      << MessageBox_GetLast().sText;
  EXPECT_STREQ(g_sUserDataPath, "");
  char sName[512] = "";
  EXPECT_FALSE(g_User.GetSaveFileName(sName, 0));
  g_GameApp.Term();
  std::string data;
  ASSERT_TRUE(ReadFile(dataFile, data));
  EXPECT_EQ(data, "mine");
  EXPECT_EQ(bRootLogBefore, stat("/GABLEWOOD2.log", &st) == 0) << "a log at the root";
  DIR* pDir = opendir(work.Path().c_str());
  ASSERT_NE(nullptr, pDir);
  int nEntries = 0;
  while (dirent* e = readdir(pDir)) nEntries += e->d_name[0] != '.';
  closedir(pDir);
  EXPECT_EQ(0, nEntries) << "files in the working folder";
}

// A save killed while it was written leaves "<save>.tmp": the next start
// removes it (only those). The log holds this run and, once it has grown,
// the one before beside it: it does not grow with every start.
TEST_F(StartupTest, LeftoverSaveWritesGoAndTheLogKeepsTwoRuns) {
  ASSERT_TRUE(PackMain(""));
  const std::string dir = m_folders.DataHome() + "/GABLEWOOD2";
  ASSERT_EQ(0, mkdir(dir.c_str(), 0700));
  const std::vector<std::string> gone = {"Gablewood2_Campaign_A.sav.tmp", "Gablewood2_Casual_B.sav.tmp"};
  const std::vector<std::string> kept = {"Gablewood2_Campaign_A.sav", "notes.tmp", "Other.sav.tmp"};
  for (const std::string& n : gone) ASSERT_TRUE(WriteFile(dir + "/" + n, "half"));
  for (const std::string& n : kept) ASSERT_TRUE(WriteFile(dir + "/" + n, "whole"));
  std::string oldRuns;
  while (oldRuns.size() < 1200 * 1024) oldRuns += "A line of a run long ago.\n";
  ASSERT_TRUE(WriteFile(dir + "/GABLEWOOD2.log", oldRuns));

  ASSERT_EQ(StartGame(), 1);
  g_GameApp.Term();
  struct stat st {};
  for (const std::string& n : gone) EXPECT_NE(0, stat((dir + "/" + n).c_str(), &st)) << n;
  for (const std::string& n : kept) EXPECT_EQ(0, stat((dir + "/" + n).c_str(), &st)) << n;
  std::string before;
  ASSERT_TRUE(ReadFile(dir + "/GABLEWOOD2.log.old", before));
  EXPECT_EQ(before, oldRuns);
  const std::string log = ReadLog();
  EXPECT_EQ(0u, log.find("Application started.\n"));
  EXPECT_NE(log.find("Removed " + dir + "/" + gone[0] + ", left by a save that was interrupted"), std::string::npos);
  // A small log is kept as it is by the next start.
  CGameMgr::ResetTermOnceForTests();
  ClearInfoStore(g_ZepInfo);
  ASSERT_EQ(StartGame(), 1);
  g_GameApp.Term();
  EXPECT_EQ(0u, ReadLog().find(log));
  ASSERT_TRUE(ReadFile(dir + "/GABLEWOOD2.log.old", before));
  EXPECT_EQ(before, oldRuns);
}

}  // namespace
