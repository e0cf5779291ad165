// Start-up without a window: which information files win, the language
// texts, the version text and the window title.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "game/app/GameUtils.h"
#include "tests/game/app/StartupFixture.h"

using namespace gwtest;

namespace {

struct LoadCase {
  const char* pName;
  std::map<std::string, std::string> loose;     // resources folder
  std::map<std::string, std::string> archived;  // MAIN.REZ
  // Expected results.
  const char* pRegion;
  const char* pHighScore;
  const char* pGreeting;  // text "GREETING"
  const char* pMetaFile;
  bool bMetaOutside;
  const char* pVersion;
  std::string sTitle;
};

// Part names of a meta file are read like values: a backslash is written
// as two.
const char* kGerman = "[language]\ndefault=german\n";
std::string Greeting(const char* text) { return std::string("[string]\nID=GREETING\nval=") + text + "\n"; }

class StartupLoadOrder : public ::testing::TestWithParam<LoadCase> {
 protected:
  ScopedStartupValues m_Values;
};

TEST_P(StartupLoadOrder, InformationFilesLanguageVersionAndTitle) {
  const LoadCase& c = GetParam();
  ScopedGameFolders folders;
  CGameMgr::ResetTermOnceForTests();
  ClearInfoStore(g_ZepInfo);
  g_sPartnerVersionSuffix[0] = g_sLocalizeVersionSuffix[0] = 0;
  for (const auto& f : c.loose) ASSERT_TRUE(WriteFile(folders.Resources() + "/" + f.first, f.second));
  ASSERT_TRUE(PackArchive(folders.Resources(), "MAIN.REZ", c.archived));

  Game_ReadStartupFile();
  CGameMgr mgr;
  ASSERT_TRUE(mgr.OpenArchives());
  mgr.LoadInfoFiles();
  mgr.BuildVersionStrings();
  mgr.PerformVersionAdjustments();

  EXPECT_STREQ(g_sRegion, c.pRegion);
  EXPECT_STREQ(g_sHighScoreServerBase, c.pHighScore);
  char text[64];
  ZepInfoLoadString("GREETING", text, sizeof(text), "");
  EXPECT_STREQ(text, c.pGreeting);
  EXPECT_STREQ(g_sZepMetaFile, c.pMetaFile);
  EXPECT_EQ(g_bZepMetaFileOutsideRez, c.bMetaOutside);
  EXPECT_STREQ(g_sVersionString, c.pVersion);
  EXPECT_EQ(std::string(g_sVersionStringWithTimeStamp).rfind(std::string(c.pVersion) + " (", 0), 0u);
  EXPECT_EQ(mgr.GetWindowTitle(), c.sTitle);
  g_RezMgr.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartupLoadOrder,
    ::testing::Values(
        // A loose game.zif keeps the archived one out entirely.
        LoadCase{"LooseGameZif",
                 {{"game.zif", "[locale]\nregion=loose\n"}},
                 {{"INFO/GAME.ZIF", "[locale]\nregion=archived\n[servers]\nhighscore=archived.example\n"}},
                 "loose", "scores.vantorr.example", "", "", false, "v1.2.unl.mac", "Gablewood 2: Valley Pride"},
        LoadCase{"ArchivedGameZif",
                 {},
                 {{"INFO/GAME.ZIF", "[locale]\nregion=archived\n[servers]\nhighscore=archived.example\n"}},
                 "archived", "archived.example", "", "", false, "v1.2.unl.mac", "Gablewood 2: Valley Pride"},
        // Language: the loose meta file wins over everything.
        LoadCase{"LooseMetaFile",
                 {{"language.zif", kGerman},
                  {"meta-german.zif", "[[info\\\\lang-german.zif]]\n" + Greeting("loose meta") + "[[x]]\n"},
                  {"lang-german.zif", Greeting("loose file")}},
                 {{"INFO/META-GERMAN.ZIF", "[[info\\\\lang-german.zif]]\n" + Greeting("archived meta")}},
                 "northamerica", "scores.vantorr.example", "loose meta", "meta-german.zif", true, "v1.2.unl.mac",
                 "Gablewood 2: Valley Pride"},
        // Then the loose language file, with the archived meta file in use.
        LoadCase{"LooseLanguageFile",
                 {{"language.zif", kGerman}, {"lang-german.zif", Greeting("loose file")}},
                 {{"INFO/META-GERMAN.ZIF", "[[info\\\\lang-german.zif]]\n" + Greeting("archived meta")},
                  {"INFO/LANG-GERMAN.ZIF", Greeting("archived file")}},
                 "northamerica", "scores.vantorr.example", "loose file", "info\\meta-german.zif", false,
                 "v1.2.unl.mac", "Gablewood 2: Valley Pride"},
        // The archived meta file comes before the archived language file.
        LoadCase{"ArchivedMetaFile",
                 {},
                 {{"INFO/LANGUAGE.ZIF", kGerman},
                  {"INFO/META-GERMAN.ZIF", "[[info\\\\lang-german.zif]]\n" + Greeting("archived meta")},
                  {"INFO/LANG-GERMAN.ZIF", Greeting("archived file")}},
                 "northamerica", "scores.vantorr.example", "archived meta", "info\\meta-german.zif", false,
                 "v1.2.unl.mac", "Gablewood 2: Valley Pride"},
        LoadCase{"ArchivedLanguageFile",
                 {},
                 {{"INFO/LANGUAGE.ZIF", kGerman}, {"INFO/LANG-GERMAN.ZIF", Greeting("archived file")}},
                 "northamerica", "scores.vantorr.example", "archived file", "", false, "v1.2.unl.mac",
                 "Gablewood 2: Valley Pride"},
        // The version text takes the partner, build and localisation suffixes.
        LoadCase{"VersionSuffixes",
                 {},
                 {{"INFO/BUILD.ZIF",
                   "[BUILD]\nVERSION_SUFFIX=abc\n[PARTNER]\nPARTNER_VERSION_SUFFIX=pp\n"
                   "[LOCALIZE]\nLOCALIZE_VERSION_SUFFIX=de\n"}},
                 "northamerica", "scores.vantorr.example", "", "", false, "v1.2.pp.abc.mac.de",
                 "Gablewood 2: Valley Pride"},
        // The window title is the language's GAME_TITLE, cut to 99 bytes.
        LoadCase{"WindowTitle",
                 {},
                 {{"INFO/LANGUAGE.ZIF", "[string]\nID=GAME_TITLE\nval=Gablewood 2 - " + std::string(120, 'x') + "\n"}},
                 "northamerica", "scores.vantorr.example", "", "", false, "v1.2.unl.mac",
                 "Gablewood 2 - " + std::string(85, 'x')}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.pName); });

}  // namespace

namespace {

// The start-up dialog cancelled: the manager is destroyed at exit without
// having started, and its shutdown touches nothing (no settings written).
TEST(StartupShutdown, AGameThatNeverStartedWritesNothingWhenItEnds) {
  ScopedGameFolders folders;
  CGameMgr::ResetTermOnceForTests();
  WritePrivateProfileString("Misc", "NumRuns", "12", nullptr);
  std::string before = ReadPreferences();
  {
    CGameMgr mgr;
    mgr.Term();
  }
  EXPECT_EQ(ReadPreferences(), before);
}

}  // namespace
