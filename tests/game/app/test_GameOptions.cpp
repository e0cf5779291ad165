/*
 * Tests the options store. LoadOptions fills g_GameOptions and the globals from the preference
 * profile, SaveOptions writes them back, and ReadBuildParameters takes build settings from ZepInfo
 * text loaded into g_ZepInfo. The fixture resets the globals these calls touch both before and
 * after each test and holds a ScopedGameFolders for the test's lifetime. Results are read back
 * through Pref, which goes through the same profile functions the game uses. Whether an engine is
 * set decides which keys SaveOptions writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game/app/GameGlobals.h"
#include "game/app/GameOptions.h"
#include "game/app/GameUtils.h"
#include "game/app/HighScoreMgr.h"
#include "game/app/UserMgr.h"
#include "platform/Profile.h"
#include "tests/support/TestEnv.h"

namespace {

// Returns the stored text, or "<missing>" when the key is absent. This lets a test tell an
// unwritten key from one written empty, as ExePath is. The nullptr file selects the default
// preferences file that the options are saved to. Anything past 255 characters is cut by the
// buffer.
std::string Pref(const char* section, const char* key) {
  char text[256];
  GetPrivateProfileString(section, key, "<missing>", text, sizeof(text), nullptr);
  return text;
}

// Answers as a running engine with fixed values: sound off, volume 55, windowed. With it set,
// SaveOptions writes the engine-only keys, and the expected "1", "55" and "0" come from these
// answers.
class FakeEngine : public CGameOptionsEngine {
 public:
  bool IsEngineRunning() override { return true; }
  bool IsSoundOff() override { return true; }
  int GetMasterVolume() override { return 55; }
  bool IsFullScreen() override { return false; }
};

class OptionsTest : public ::testing::Test {
 protected:
  // Reset also runs in SetUp, so a test does not inherit globals that an earlier test changed.
  void SetUp() override { Reset(); }
  void TearDown() override {
    Reset();
    // Empties g_ZepInfo of whatever LoadBuild loaded, freeing each type after Delete. The loop
    // only ends once GetFirstType returns null.
    while (CZepInfoType* type = g_ZepInfo.GetFirstType()) {
      g_ZepInfo.Delete(type);
      delete type;
    }
    // SetHighScoreDefaultName creates a user, so the user list and the current user are reset for
    // the next test.
    g_UserMgr.Init();
    g_User.Clear();
  }
  // Puts back every global that loading, saving or reading build parameters changes. With no
  // engine, engine-only keys are skipped. The empty guid makes LoadOptions create one. The version
  // texts are what SaveOptions writes: "v1.2" is saved as VersionMajor 1 and VersionMinor 2.
  static void Reset() {
    g_GameOptions.Clear();
    g_GameOptions.SetEngine(nullptr);
    g_bForceDisableInternetHighScores = false;
    g_bForceAudioDS = false;
    g_bConvertSoundsTo8Bit = false;
    g_sAppGuid[0] = 0;
    g_nLastGetContentTime = 0;
    strcpy(g_sVersionSuffix, "unl.mac");
    strcpy(g_sVersionString, "v1.2");
    strcpy(g_sRegistryFolder, "Software\\Vantorr\\Gablewood2");
  }
  // The build parameters are read from what was just loaded, so the load has to come first.
  static void LoadBuild(const std::string& text) {
    g_ZepInfo.LoadFromBuf(text.data(), (int)text.size());
    g_GameOptions.ReadBuildParameters();
  }
  gwtest::ScopedGameFolders m_folders;
};

// The globals are first moved off their defaults, so the checks show that LoadOptions set them
// rather than left them alone.
TEST_F(OptionsTest, EmptyPreferencesGiveTheDefaults) {
  g_nMusicVolume = 3;
  g_nTempEffectsVol = 4;
  g_bFullScreen32Bit = false;
  g_GameOptions.LoadOptions();
  EXPECT_EQ(100, g_nMusicVolume);
  EXPECT_EQ(100, g_nTempEffectsVol);
  EXPECT_TRUE(g_GameOptions.IsStartFullScreen());
  EXPECT_TRUE(g_bFullScreen32Bit);
  EXPECT_EQ(1, g_GameOptions.GetNumRuns());
  EXPECT_EQ(20, g_GameOptions.GetLastLevel(0));
  EXPECT_EQ(20, g_GameOptions.GetMaxLevel(1));
  EXPECT_EQ(0, g_nMusicTrack);
  EXPECT_FALSE(g_bDisableRecordsServerCommunications);
  std::string guid = g_sAppGuid;
  // A new guid is made when none is stored. Its 10 dashes match the grouped form checked in the
  // Guids test of the utility tests.
  EXPECT_EQ(10, (int)std::count(guid.begin(), guid.end(), '-')) << guid;
  // Each local board is set up.
  EXPECT_STREQ("casual_6", g_aryHighScoresLocal[5].GetBoardName());

  // Keys that need the engine are absent, while MusicVolume, kept in a global, is still written.
  g_GameOptions.SaveOptions();
  EXPECT_EQ(guid, Pref("Misc", "AppGuid"));
  EXPECT_EQ("1", Pref("Misc", "NumRuns"));
  EXPECT_EQ("20", Pref("Levels", "LastLevel1"));
  EXPECT_EQ("Gablewood 2: Valley Pride", Pref("Info", "Game"));
  EXPECT_EQ("unl.mac", Pref("Misc", "VersionSuffix"));
  EXPECT_EQ("v1.2", Pref("Software\\Vantorr\\Gablewood2", "Version"));
  EXPECT_EQ("1", Pref("Software\\Vantorr\\Gablewood2", "VersionMajor"));
  EXPECT_EQ("2", Pref("Software\\Vantorr\\Gablewood2", "VersionMinor"));
  EXPECT_EQ("", Pref("Software\\Vantorr\\Gablewood2", "ExePath"));
  // No engine: what only the engine knows is not written.
  EXPECT_EQ("<missing>", Pref("Audio", "MuteSound"));
  EXPECT_EQ("<missing>", Pref("Audio", "EffectsVolume"));
  EXPECT_EQ("<missing>", Pref("Display", "FullScreen"));
  EXPECT_EQ("100", Pref("Audio", "MusicVolume"));

  // The next run counts on and keeps the id.
  g_GameOptions.LoadOptions();
  // Each LoadOptions adds one to the stored run count, so the second load gives 2, and the guid
  // read back is the one saved.
  EXPECT_EQ(2, g_GameOptions.GetNumRuns());
  EXPECT_EQ(guid, g_sAppGuid);
}

// SetEngine comes between loading and saving, so only the save sees the engine.
TEST_F(OptionsTest, EngineValuesAreWrittenWhileItRuns) {
  FakeEngine engine;
  g_GameOptions.LoadOptions();
  g_GameOptions.SetEngine(&engine);
  g_GameOptions.SaveOptions();
  EXPECT_EQ("1", Pref("Audio", "MuteSound"));
  EXPECT_EQ("55", Pref("Audio", "EffectsVolume"));
  EXPECT_EQ("0", Pref("Display", "FullScreen"));
}

// The stored values are written to the profile before loading. MusicTrack 2 loads as 0, and
// ForceAudioDS turns on g_bConvertSoundsTo8Bit. The build's FORCE_DISABLE_INTERNET_HIGH_SCORES
// wins over a stored DisableWorldRecords of 0. The stored suffix becomes g_sLastVersionSuffix,
// while the build's VERSION_SUFFIX abc is saved as abc.mac.
TEST_F(OptionsTest, StoredValuesAndTheirEffects) {
  WritePrivateProfileInt("Audio", "MusicTrack", 2, nullptr);
  WritePrivateProfileInt("Audio", "ForceAudioDS", 1, nullptr);
  WritePrivateProfileInt("Misc", "DisableWorldRecords", 0, nullptr);
  WritePrivateProfileInt("Misc", "NumModeRuns1", 6, nullptr);
  WritePrivateProfileString("Misc", "VersionSuffix", "zep.mac", nullptr);
  LoadBuild("[BUILD]\nFORCE_DISABLE_INTERNET_HIGH_SCORES=true\nVERSION_SUFFIX=abc\nCHANNEL_ID=42\n");
  g_GameOptions.LoadOptions();
  EXPECT_EQ(0, g_nMusicTrack);
  EXPECT_TRUE(g_bConvertSoundsTo8Bit);
  EXPECT_TRUE(g_bDisableRecordsServerCommunications);
  EXPECT_EQ(6, g_GameOptions.GetNumModePlays(1));
  EXPECT_EQ(0, g_GameOptions.GetNumModePlays(2));
  EXPECT_STREQ("zep.mac", g_sLastVersionSuffix);
  EXPECT_STREQ("42", g_sChannelID);
  // The loaded 6 plays become 7. MaxLevel keeps the larger value, so 25 then 3 leaves 25, while
  // LastLevel takes 3 as given.
  g_GameOptions.IncModePlay(1);
  g_GameOptions.SetMaxLevel(25, 0);
  g_GameOptions.SetMaxLevel(3, 0);
  g_GameOptions.SetLastLevel(3, 0);
  g_GameOptions.SaveOptions();
  EXPECT_EQ("0", Pref("Audio", "MusicTrack"));
  EXPECT_EQ("1", Pref("Misc", "DisableWorldRecords"));
  EXPECT_EQ("abc.mac", Pref("Misc", "VersionSuffix"));
  EXPECT_EQ("7", Pref("Misc", "NumModeRuns1"));
  EXPECT_EQ("25", Pref("Levels", "MaxLevel0"));
  EXPECT_EQ("3", Pref("Levels", "LastLevel0"));
  // Reset does not clear g_sChannelID, which CHANNEL_ID=42 set, so the test clears it.
  g_sChannelID[0] = 0;
}

// Keys absent from the build text keep their values: TITLE_LOGO2_Y stays 710, and g_sVersionSuffix
// keeps Reset's "unl.mac". PARTNER_VERSION_SUFFIX is read from its own section. The [string] entry
// sets the separator that number formatting uses when given nullptr, giving 1.234.567.
TEST_F(OptionsTest, BuildParametersAndSeparator) {
  LoadBuild("[BUILD]\nSKIP_LOGO_1=true\nMORE_GAMES_URL=https://example.invalid/more\nTITLE_LOGO2_X=7\n"
            "REGISTRY_FOLDER=Software\\\\Other\n"
            "[PARTNER]\nPARTNER_VERSION_SUFFIX=pp\n"
            "[string]\nID=THOUSANDS_SEPARATOR\nval=.\n");
  EXPECT_TRUE(g_bSkipLogo1);
  EXPECT_STREQ("https://example.invalid/more", g_sMoreGamesURL);
  EXPECT_EQ(7, g_nTitleLogo2X);
  EXPECT_EQ(710, g_nTitleLogo2Y);
  EXPECT_STREQ("pp", g_sPartnerVersionSuffix);
  EXPECT_STREQ("unl.mac", g_sVersionSuffix);
  EXPECT_FALSE(g_bDoEmailCapture);
  char text[32];
  Utils_FormatNumberStringWithCommas(text, 1234567, nullptr);
  EXPECT_STREQ("1.234.567", text);
  // The globals this build changed are put back by hand, since Reset does not cover them.
  strcpy(g_sThousandsSeparator, ",");
  g_bSkipLogo1 = false;
  g_sMoreGamesURL[0] = 0;
  g_nTitleLogo2X = 114;
  g_sPartnerVersionSuffix[0] = 0;
  EXPECT_FALSE(CC_LookForCustomChannelID());
}

// The value is past 32 bits, so the save and the load must keep all 64 bits to get the same number
// back.
TEST_F(OptionsTest, LastGetContentTimeIsReadWhereItIsWritten) {
  g_GameOptions.LoadOptions();
  EXPECT_EQ(0, g_nLastGetContentTime);
  g_nLastGetContentTime = 133000000000000000LL;
  g_GameOptions.SaveOptions();
  EXPECT_EQ("133000000000000000", Pref("Misc", "LastGetContentTime"));
  g_nLastGetContentTime = 0;
  g_GameOptions.LoadOptions();
  EXPECT_EQ(133000000000000000LL, g_nLastGetContentTime);
}

// A Misc,LastGetContentTime line is added to the file text directly rather than through the
// profile functions, and LoadOptions is expected to take 1234 from it. Writing NumRuns first makes
// the file exist for ReadFile.
TEST_F(OptionsTest, LastGetContentTimeFallsBackToTheOldKey) {
  std::string path = Profile_GetPreferencesPath();
  WritePrivateProfileInt("Misc", "NumRuns", 3, nullptr);
  std::string text;
  ASSERT_TRUE(gwtest::ReadFile(path, text));
  text += "Misc,LastGetContentTime=1234\n";
  ASSERT_TRUE(gwtest::WriteFile(path, text));
  g_GameOptions.LoadOptions();
  EXPECT_EQ(1234, g_nLastGetContentTime);
}

// Local boards are saved with the options and emptied, then filled again by the next load. The
// fixture does not free them, so Term runs on every board at the end.
TEST_F(OptionsTest, LocalBoardsTravelWithTheOptions) {
  g_GameOptions.LoadOptions();
  ASSERT_TRUE(g_aryHighScoresLocal[2].AddEntry("Ann", 5000, 1, 2, "{G}", "I", 1, 2, 3, 0, 0));
  g_GameOptions.SaveOptions();
  EXPECT_EQ(0, g_aryHighScoresLocal[2].GetNumEntries());  // released at shutdown
  g_GameOptions.LoadOptions();
  ASSERT_EQ(1, g_aryHighScoresLocal[2].GetNumEntries());
  EXPECT_STREQ("Ann", g_aryHighScoresLocal[2].GetEntryAtIndex(0)->GetName());
  for (int i = 0; i < HIGHSCORE_NUM_MAPS; i++) g_aryHighScoresLocal[i].Term();
}

// Setting the name creates the first user and writes User0's ScoreName without any SaveOptions
// call.
TEST_F(OptionsTest, ScoreNameChangesAreWrittenAtOnce) {
  g_GameOptions.SetHighScoreDefaultName("Robin");
  ASSERT_EQ(1, g_UserMgr.GetNumUsers());
  EXPECT_STREQ("Robin", g_GameOptions.GetHighScoreDefaultName());
  EXPECT_EQ("Robin", Pref("User0", "ScoreName"));
}

}  // namespace
