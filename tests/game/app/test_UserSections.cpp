// The profile list over the preferences' sections when a section could not
// be read: the list written at shutdown and read at the next start is the
// same list, with no profile read twice or back from the dead, and the
// unreadable sections kept as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/app/PlayerFiles.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "platform/Profile.h"
#include "tests/support/TestEnv.h"

namespace {

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (int i = 0; i < g_UserMgr.GetNumUsers(); i++) names.push_back(g_UserMgr.GetUserAt(i)->GetName());
  return names;
}

std::string UserPref(const char* section, const char* key) {
  char text[4096];
  GetPrivateProfileString(section, key, "<missing>", text, sizeof(text), nullptr);
  return text;
}

TEST(UserSections, AListWrittenPastUnreadableSectionsReadsBackTheSame) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> prefs;
    std::vector<std::string> names;  // the list at the first start, and its change
    const char* sDelete;
    std::vector<std::string> after;  // the list at the next start
  } cases[] = {
      {"a profile behind an empty section, a damaged one on either side",
       {{"Misc:NumUsers", "4"}, {"User1:Guid", "G1"}, {"User2:Name", "Cy"}, {"User2:Guid", "G2"},
        {"User3:Name", ""}, {"Misc:DefaultUserGuid", "G2"}},
       {"Cy"}, nullptr, {"Cy"}},
      {"a profile deleted before a damaged section",
       {{"Misc:NumUsers", "3"}, {"User0:Name", "Ann"}, {"User0:Guid", "G0"}, {"User1:Name", "Bo"},
        {"User1:Guid", "G1"}, {"User2:Name", ""}, {"User2:Guid", "GX"}, {"Misc:DefaultUserGuid", "G0"}},
       {"Ann", "Bo"}, "G1", {"Ann"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gwtest::ScopedGameFolders folders;
    for (const auto& kv : c.prefs) {
      const std::string section = kv.first.substr(0, kv.first.find(':'));
      ASSERT_TRUE(WritePrivateProfileString(section.c_str(), kv.first.substr(kv.first.find(':') + 1).c_str(),
                                            kv.second.c_str(), nullptr));
    }
    g_UserMgr.Init();
    g_User.Clear();
    g_UserMgr.Load(g_sIniFile);
    EXPECT_EQ(c.names, Names());
    if (c.sDelete) {
      ASSERT_TRUE(g_UserMgr.DeleteUser(c.sDelete));
    }
    g_UserMgr.Save(g_sIniFile, g_UserMgr.GetUserAt(0)->GetGuid());

    g_UserMgr.Init();
    g_User.Clear();
    g_UserMgr.Load(g_sIniFile);
    EXPECT_EQ(c.after, Names());
    // The damaged sections stay as they were, still counted.
    for (const auto& kv : c.prefs) {
      const std::string section = kv.first.substr(0, kv.first.find(':'));
      if (kv.first.find(":Name") != std::string::npos && kv.second.empty()) {
        EXPECT_EQ("", UserPref(section.c_str(), "Name")) << section;
      }
    }
    EXPECT_EQ(c.prefs.at("Misc:NumUsers"), UserPref("Misc", "NumUsers"));
    g_UserMgr.Init();
    g_User.Clear();
  }
}

// A profile whose town could not be written: every write of the list (the
// current profile's, a change of the list) gives it the career of its town
// on disk, whatever memory holds, and the other profiles theirs; released,
// the list writes what memory holds again.
TEST(UserSections, AHeldCareerIsWhatEveryWriteOfTheListGivesItsProfile) {
  gwtest::ScopedGameFolders folders;
  for (const char* line : {"Misc:NumUsers=3", "User0:Name=Ann", "User0:Guid=G0", "User0:CareerEarnings=6000",
                           "User1:Name=Bo", "User1:Guid=G1", "User1:CareerEarnings=500", "User2:Name=Cy",
                           "User2:Guid=G2", "Misc:DefaultUserGuid=G0"}) {
    const std::string s = line;
    const size_t colon = s.find(':'), eq = s.find('=');
    ASSERT_TRUE(WritePrivateProfileString(s.substr(0, colon).c_str(), s.substr(colon + 1, eq - colon - 1).c_str(),
                                          s.substr(eq + 1).c_str(), nullptr));
  }
  g_UserMgr.Init();
  g_User.Clear();
  g_UserMgr.Load(g_sIniFile);
  ASSERT_STREQ("G0", g_User.GetGuid());
  g_User.SetCareerEarnings(12000);
  g_UserMgr.HoldCareerOnDisk("G0", 6000);
  struct Step {
    const char* what;
    bool (*pfnWrite)();
    const char* sAnn;
  } steps[] = {
      {"the current profile written", [] { return g_UserMgr.SaveCurrentUser(); }, "6000"},
      {"a profile deleted", [] { return g_UserMgr.DeleteUser("G2"); }, "6000"},
      {"released", [] {
         g_UserMgr.ReleaseCareerOnDisk("G0");
         return g_UserMgr.SaveCurrentUser();
       },
       "12000"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(step.pfnWrite());
    EXPECT_EQ(step.sAnn, UserPref("User0", "CareerEarnings"));
    EXPECT_EQ("500", UserPref("User1", "CareerEarnings"));
    EXPECT_EQ(12000, g_User.GetCareerEarnings()) << "memory keeps what the play earned";
  }
  g_UserMgr.Init();
  g_User.Clear();
}

// g_sUserDataPath set to the data folder of the test's folders (made), and
// put back at the end.
class ScopedDataFolder {
 public:
  explicit ScopedDataFolder(const gwtest::ScopedGameFolders& folders) {
    memcpy(m_sOld, g_sUserDataPath, sizeof(m_sOld));
    m_sPath = folders.DataHome() + "/GABLEWOOD2/";
    mkdir(m_sPath.c_str(), 0700);
    snprintf(g_sUserDataPath, sizeof(g_sUserDataPath), "%s", m_sPath.c_str());
  }
  ~ScopedDataFolder() { memcpy(g_sUserDataPath, m_sOld, sizeof(m_sOld)); }
  const std::string& Path() const { return m_sPath; }

 private:
  char m_sOld[sizeof(g_sUserDataPath)];
  std::string m_sPath;
};

// The keys of each profile section of the preferences on disk, by the
// profile's id.
std::map<std::string, std::map<std::string, std::string>> ProfilesOnDisk() {
  std::string text;
  gwtest::ReadFile(Profile_GetPreferencesPath(), text);
  CProfileData data;
  data.Parse(text);
  std::map<std::string, std::map<std::string, std::string>> byGuid;
  const int nCount = atoi(data.values["Misc:NumUsers"].c_str());
  for (int i = 0; i < nCount; i++) {
    const std::string section = "User" + std::to_string(i) + ":";
    std::map<std::string, std::string> keys;
    for (const auto& kv : data.values)
      if (kv.first.compare(0, section.size(), section) == 0) keys[kv.first.substr(section.size())] = kv.second;
    byGuid[keys["Guid"]] = keys;
  }
  return byGuid;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// The preferences file as it is on disk.
std::string PrefsText() {
  std::string text;
  gwtest::ReadFile(Profile_GetPreferencesPath(), text);
  return text;
}

// The ids of the profile sections of the preferences on disk, by section
// ("User<n>"), and the keys of each.
std::map<std::string, std::string> SectionIds(std::map<std::string, int>* pKeys = nullptr) {
  CProfileData data;
  data.Parse(PrefsText());
  std::map<std::string, std::string> ids;
  for (const auto& kv : data.values) {
    if (kv.first.compare(0, 4, "User") != 0) continue;
    const std::string section = kv.first.substr(0, kv.first.find(':'));
    if (pKeys) (*pKeys)[section]++;
    if (kv.first == section + ":Guid") ids[section] = kv.second;
  }
  return ids;
}

const char* const kProfileNames[] = {"Ann", "Bo", "Cy", "Di", "Ed"};

// Profiles added as a player adds them, each with values of its own (the
// score name not its name) and a saved game of each mode: their ids.
std::vector<std::string> AddProfiles(int nUsers) {
  std::vector<std::string> guids;
  for (int i = 0; i < nUsers; i++) {
    EXPECT_TRUE(g_UserMgr.AddUser(kProfileNames[i], false));
    CUser* pUser = g_UserMgr.GetUserAt(i);
    pUser->SetScoreName((std::string(kProfileNames[i]) + " the Builder").c_str());
    pUser->SetLevelStatus(4 + i, 2 + i % 2);
    pUser->SetLevelBestTimeIfBetter(4 + i, 60000 + i);
    pUser->SetCareerEarnings(1000 * (i + 1));
    pUser->SetCityRating(1 + i, 1 + i % 4);
    pUser->SetCityGiftReceived(i);
    pUser->SetTipDisplayed(i);
    pUser->SetHouseConstructed(i);
    pUser->SetCasualLevelStatus(1 + i, 2);
    pUser->SetDisableTips(i % 2 == 1);
    for (int n = 0; n <= i; n++) pUser->IncNumPlays();
    guids.push_back(pUser->GetGuid());
    for (int nMode = 0; nMode < 2; nMode++) {
      char sSave[USER_SAVE_NAME_SIZE];
      EXPECT_TRUE(pUser->GetSaveFileName(sSave, nMode));
      EXPECT_TRUE(gwtest::WriteFile(sSave, std::string(kProfileNames[i]) + "'s town"));
    }
  }
  return guids;
}

// The test's folders with a data folder, and a list of nUsers profiles
// (AddProfiles) written with the one at nCurrent as the current one.
struct WrittenProfiles {
  WrittenProfiles(int nUsers, int nCurrent) : data(folders) {
    g_UserMgr.Init();
    g_User.Clear();
    g_nPlayMode = 0;
    guids = AddProfiles(nUsers);
    EXPECT_EQ(nUsers, g_UserMgr.Save(g_sIniFile, guids[nCurrent].c_str()));
  }
  gwtest::ScopedGameFolders folders;
  ScopedDataFolder data;
  std::vector<std::string> guids;
};

// Deleting the current one of two profiles (the title's Delete): before,
// the file written named the deleted profile as the current one, the
// profile left was written with an empty score name (the name it posts
// scores under), and the deleted profile's saved games stayed, though the
// box said that all of its progress would go. Now every profile left keeps
// every value, the current profile named is one that exists, and the
// deleted profile's saved games go; so for a profile that is not the
// current one, and in a list of five. Its keys stayed too (only the
// sections below the new count were cleared), and so did the old copy of
// a profile that moved up: a count that could not be read brought them
// back into the list. Now the file holds no key of the deleted profile
// and one section a profile left.
TEST(UserSections, DeletingAProfileKeepsEveryOtherWholeAndTakesItsSavedGames) {
  struct Case {
    const char* what;
    int nUsers, nCurrent, nDelete;
    int nCurrentAfter;  // the current profile after, by its place before
  } cases[] = {
      {"the current one of two", 2, 1, 1, 0},
      {"the other one of two", 2, 1, 0, 1},
      {"the current one of five, in the middle", 5, 2, 2, 0},
      {"the first of five while the last is current", 5, 4, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_nLevel = 9;
    const WrittenProfiles written(c.nUsers, c.nCurrent);
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string>& guids = written.guids;
    const ScopedDataFolder& data = written.data;
    auto before = ProfilesOnDisk();
    ASSERT_EQ((size_t)c.nUsers, before.size());
    before.erase(guids[c.nDelete]);

    // A start, then the deletion as the title makes it.
    g_UserMgr.Init();
    g_User.Clear();
    g_UserMgr.Load(g_sIniFile);
    g_UserMgr.UpdateDefaultUser();
    ASSERT_EQ(guids[c.nCurrent], g_User.GetGuid());
    ASSERT_TRUE(g_UserMgr.DeleteUser(guids[c.nDelete].c_str()));
    g_UserMgr.UpdateDefaultUser();
    const char* const kWhen[] = {"the file the deletion wrote", "the file after the game's end and a start"};
    for (const char* sWhen : kWhen) {
      SCOPED_TRACE(sWhen);
      EXPECT_EQ(guids[c.nCurrentAfter], g_User.GetGuid());
      EXPECT_EQ(std::string(kProfileNames[c.nCurrentAfter]) + " the Builder", g_User.GetScoreName());
      EXPECT_EQ(guids[c.nCurrentAfter], UserPref("Misc", "DefaultUserGuid"));
      EXPECT_EQ(std::to_string(c.nUsers - 1), UserPref("Misc", "NumUsers"));
      EXPECT_EQ(before, ProfilesOnDisk()) << "every profile left keeps every value";
      for (int i = 0; i < c.nUsers; i++)
        for (const char* sMode : {"Campaign", "Casual"}) {
          const std::string save = data.Path() + "Gablewood2_" + sMode + "_" + guids[i] + ".sav";
          EXPECT_EQ(i != c.nDelete, FileExists(save)) << kProfileNames[i] << "'s " << sMode << " save";
        }
      // No key of the deleted profile stays, nor the old copy of one that
      // moved up: one section a profile left.
      const std::string text = PrefsText();
      for (const std::string& trace : {guids[c.nDelete], std::string(kProfileNames[c.nDelete]) + " the Builder"})
        EXPECT_EQ(std::string::npos, text.find(trace)) << trace << " in\n" << text;
      std::map<std::string, int> keys;
      EXPECT_EQ((size_t)c.nUsers - 1, SectionIds(&keys).size());
      EXPECT_EQ((size_t)c.nUsers - 1, keys.size()) << text;
      // The game's end writes the current profile; the next start reads it.
      ASSERT_TRUE(g_UserMgr.SaveCurrentUser());
      g_UserMgr.Init();
      g_User.Clear();
      g_UserMgr.Load(g_sIniFile);
      g_UserMgr.UpdateDefaultUser();
      EXPECT_EQ(c.nUsers - 1, g_UserMgr.GetNumUsers());
    }
    // A count that cannot be read: every section is read, and none brings
    // the deleted profile back.
    ASSERT_TRUE(WritePrivateProfileString("Misc", "NumUsers", "one", nullptr));
    g_UserMgr.Init();
    g_User.Clear();
    g_UserMgr.Load(g_sIniFile);
    EXPECT_EQ(c.nUsers - 1, g_UserMgr.GetNumUsers());
    EXPECT_EQ(nullptr, g_UserMgr.GetUserFromName(kProfileNames[c.nDelete]));
    g_UserMgr.Init();
    g_User.Clear();
    g_nLevel = 0;
  }
}

// The list as written with another value of its name of the deleted
// profile sGone (none when sNamed is empty); "" when it does not name it.
std::string WithDeletedNamed(const std::string& list, const std::string& sGone, const std::string& sNamed) {
  const std::string line = "Misc:" USER_MGR_DELETED_KEY "=" + sGone + "\n";
  const size_t at = list.find(line);
  if (at == std::string::npos) return std::string();
  return list.substr(0, at) + (sNamed.empty() ? "" : "Misc:" USER_MGR_DELETED_KEY "=" + sNamed + "\n") +
         list.substr(at + line.size());
}

// The deleted profile's saved games were removed after the list without it
// was on disk: a kill between the two left them for good, as no later
// start removed them. Now the list written names the profile as deleted
// while its saved games are there, and a start after such a kill removes
// them (and a town staged beside one). A start never removes saved games
// only because no profile names them: not from a file cut short (kept
// aside), nor from a file without that name, nor those of a profile the
// list holds, whatever names it as deleted.
TEST(UserSections, AStartFinishesADeletionAKillInterrupted) {
  // The files each write of the preferences put down, in turn.
  static std::vector<std::string> s_aryWritten;
  struct Case {
    const char* what;
    // The file a kill leaves from the list the deletion wrote, whose
    // deleted profile is sGone and whose first profile is sKept.
    std::string (*pfnPrefs)(const std::string& list, const std::string& sGone, const std::string& sKept);
    bool bGone;  // the deleted profile's saved games removed
  } cases[] = {
      {"the list the deletion wrote", [](const std::string& t, const std::string&, const std::string&) { return t; },
       true},
      {"that list cut short",
       [](const std::string& t, const std::string&, const std::string&) { return t.substr(0, t.rfind("User0:")); },
       false},
      {"that list without its name of the deleted profile",
       [](const std::string& t, const std::string& sGone, const std::string&) {
         return WithDeletedNamed(t, sGone, "");
       },
       false},
      {"that list naming a profile of the list as deleted too",
       [](const std::string& t, const std::string& sGone, const std::string& sKept) {
         return WithDeletedNamed(t, sGone, sKept + "/" + sGone);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WrittenProfiles written(3, 2);
    ASSERT_FALSE(HasFailure());
    const std::vector<std::string>& guids = written.guids;
    const ScopedDataFolder& data = written.data;
    // A start reads them.
    g_UserMgr.Init();
    g_User.Clear();
    g_UserMgr.Load(g_sIniFile);
    g_UserMgr.UpdateDefaultUser();
    char sStaged[USER_SAVE_NAME_SIZE];
    ASSERT_TRUE(g_UserMgr.GetUserAt(0)->GetSaveFileName(sStaged, 0));
    ASSERT_TRUE(gwtest::WriteFile(std::string(sStaged) + ".tmp", "Ann's staged town"));
    auto Files = [&](int i) {
      std::vector<std::string> files;
      for (const char* sMode : {"Campaign_", "Casual_"})
        files.push_back(data.Path() + "Gablewood2_" + sMode + guids[i] + ".sav");
      if (i == 0) files.push_back(std::string(sStaged) + ".tmp");
      return files;
    };
    std::map<std::string, std::string> bytes;
    for (int i = 0; i < 3; i++)
      for (const std::string& file : Files(i)) gwtest::ReadFile(file, bytes[file]);

    // Ann deleted; what each write put down is kept.
    s_aryWritten.clear();
    Profile_SetWriteFunction([](int fd, const void* p, size_t n) -> ssize_t {
      const std::string chunk(static_cast<const char*>(p), n);
      if (s_aryWritten.empty() || chunk.compare(0, 12, "!Preferences") == 0) s_aryWritten.emplace_back();
      s_aryWritten.back() += chunk;
      return write(fd, p, n);
    });
    ASSERT_TRUE(g_UserMgr.DeleteUser(guids[0].c_str()));
    Profile_SetWriteFunction(nullptr);
    ASSERT_FALSE(s_aryWritten.empty());
    const std::string list = s_aryWritten[0];
    ASSERT_EQ(std::string::npos, list.find("Name=Ann\n")) << list;

    // The game killed once that list was on disk: Ann's files as they were.
    const std::string path = Profile_GetPreferencesPath();
    const std::string killed = c.pfnPrefs(list, guids[0], guids[1]);
    ASSERT_FALSE(killed.empty()) << "the list names the deleted profile:\n" << list;
    ASSERT_TRUE(gwtest::WriteFile(path, killed));
    for (const std::string& file : Files(0)) ASSERT_TRUE(gwtest::WriteFile(file, bytes[file]));
    // The next start.
    Profile_SetKnownKeyTest(CPlayerFiles::IsGameKey);
    Profile_SetWholeFileTest(CPlayerFiles::WhyPreferencesNotWhole);
    g_UserMgr.Init();
    g_User.Clear();
    g_UserMgr.Load(g_sIniFile);
    g_UserMgr.FinishDeletions();
    for (int i = 0; i < 3; i++)
      for (const std::string& file : Files(i)) {
        const bool bThere = FileExists(file);
        EXPECT_EQ(!(i == 0 && c.bGone), bThere) << file;
        std::string now;
        if (bThere && gwtest::ReadFile(file, now)) {
          EXPECT_EQ(bytes[file], now) << file;
        }
      }
    if (c.bGone) {
      EXPECT_EQ(std::string::npos, PrefsText().find(guids[0])) << "named no more:\n" << PrefsText();
    }
    Profile_SetWholeFileTest(nullptr);
    Profile_SetKnownKeyTest(nullptr);
    g_UserMgr.Init();
    g_User.Clear();
  }
}

// The game's own preferences with two profiles that have played, and a few
// options: the text as the writer leaves it.
std::string TwoProfilesAsWritten() {
  gwtest::ScopedGameFolders folders;
  WritePrivateProfileString("Audio", "MusicVolume", "80", nullptr);
  WritePrivateProfileString("Display", "FullScreen", "0", nullptr);
  WritePrivateProfileString("Misc", "NumRuns", "7", nullptr);
  g_UserMgr.Init();
  g_User.Clear();
  g_nPlayMode = 0;
  g_UserMgr.AddUser("Ann", false);
  g_UserMgr.AddUser("Bo", true);
  for (int i = 0; i < 2; i++) {
    CUser* pUser = g_UserMgr.GetUserAt(i);
    pUser->SetLevelStatus(4, 2 + i);
    pUser->SetCareerEarnings(6000 * (i + 1));
    pUser->SetCityRating(2, 3);
    pUser->IncNumPlays();
  }
  g_UserMgr.Save(g_sIniFile, g_UserMgr.GetUserAt(1)->GetGuid());
  std::string text;
  gwtest::ReadFile(Profile_GetPreferencesPath(), text);
  g_UserMgr.Init();
  g_User.Clear();
  return text;
}

// The text without the writer's first and closing lines: a file of an
// older build.
std::string AsAnOlderBuildWroteIt(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const size_t nl = text.find('\n', at);
    const std::string line = text.substr(at, nl + 1 - at);
    at = nl + 1;
    if (line[0] != '!' && line[0] != '~') out += line;
  }
  return out;
}

// Before, the game's own two-profile file cut at the end of any line of
// the profiles' sections before a section's id or name was read as whole:
// a profile was lost or replaced by a new one at the next write, without a
// word. Now a file cut at any byte either reads every profile whole or is
// unusable as cut short (the game then keeps it aside byte for byte and
// tells the player). The game's files end with a closing line, so every cut
// of them is told; an older file (without it) still loads, and every cut of
// it in its profiles' sections that loses a profile's value is told too.
TEST(UserSections, PreferencesCutAnywhereReadEveryProfileWholeOrAreTold) {
  const std::string whole = TwoProfilesAsWritten();
  EXPECT_EQ(0u, whole.find("!Preferences:Version=2\n")) << whole.substr(0, 200);
  ASSERT_NE(std::string::npos, whole.find("User1:VotedCity"));
  const std::string older = AsAnOlderBuildWroteIt(whole);
  CProfileData all;
  all.Parse(whole);
  const std::string guid = all.values["User0:Guid"];
  struct Kind {
    const char* what;
    std::string text;
    bool bSaves;  // the profiles' saved games in the data folder
  } kinds[] = {{"the game's file", whole, false},
               {"an older build's file", older, false},
               {"an older build's file, its profiles' saved games there", older, true}};
  for (const Kind& kind : kinds) {
    // Every end of a line, and a byte into each line and in its middle.
    std::vector<size_t> cuts;
    for (size_t at = 0; at <= kind.text.size(); at = kind.text.find('\n', at) + 1) {
      cuts.push_back(at);
      if (at == kind.text.size()) break;
      cuts.push_back(at + 1);
      cuts.push_back(at + (kind.text.find('\n', at) - at) / 2);
    }
    int nWhole = 0, nTold = 0;
    for (size_t nCut : cuts) {
      const std::string text = kind.text.substr(0, nCut);
      SCOPED_TRACE(std::string(kind.what) + " cut after byte " + std::to_string(nCut) + ", before \"" +
                   kind.text.substr(nCut, 30) + "\"");
      gwtest::ScopedGameFolders folders;
      ScopedDataFolder data(folders);
      if (kind.bSaves) {
        ASSERT_TRUE(gwtest::WriteFile(data.Path() + "Gablewood2_Casual_" + guid + ".sav", "a town"));
      }
      const std::string path = Profile_GetPreferencesPath();
      ASSERT_EQ(0, mkdir(path.substr(0, path.rfind('/')).c_str(), 0700));
      ASSERT_TRUE(gwtest::WriteFile(path, text));
      Profile_SetKnownKeyTest(CPlayerFiles::IsGameKey);
      Profile_SetWholeFileTest(CPlayerFiles::WhyPreferencesNotWhole);
      const int nProblem = Profile_GetProblem();
      if (nProblem == 0) {
        // Read as whole: the profiles, if it names any, are every one
        // whole, each of its values as written.
        g_UserMgr.Init();
        g_User.Clear();
        const int nUsers = g_UserMgr.Load(g_sIniFile);
        if (nUsers > 0 || Profile_Exists("Misc", "NumUsers")) {
          EXPECT_EQ(2, nUsers);
          for (const auto& kv : all.values) {
            if (kv.first.compare(0, 4, "User") != 0) continue;
            const std::string section = kv.first.substr(0, kv.first.find(':'));
            EXPECT_EQ(kv.second, UserPref(section.c_str(), kv.first.substr(kv.first.find(':') + 1).c_str()))
                << kv.first;
          }
        } else {
          // Older files only, without saved games: cut before the
          // profiles' count, nothing of them is there to lose or to tell
          // from a first start's file. With their saves, it is told.
          EXPECT_EQ(kind.text, older);
          EXPECT_FALSE(kind.bSaves) << "read as a first start beside the profiles' saved games";
          EXPECT_LE(nCut, older.find("Misc:DefaultUserGuid"));
        }
        nWhole++;
      } else {
        // Cut short, empty, or (an older file cut in its first line) none
        // of the game's settings: each told as such.
        EXPECT_TRUE(nProblem == EBADMSG || nProblem == ENODATA || (nProblem == EILSEQ && nCut < 20)) << nProblem;
        std::string kept, bytes;
        ASSERT_TRUE(Profile_KeepAside(&kept));
        EXPECT_EQ(path + ".unreadable", kept);
        ASSERT_TRUE(gwtest::ReadFile(kept, bytes));
        EXPECT_TRUE(bytes == text) << "kept byte for byte";
        nTold++;
      }
      g_UserMgr.Init();
      g_User.Clear();
      Profile_SetWholeFileTest(nullptr);
      Profile_SetKnownKeyTest(nullptr);
    }
    SCOPED_TRACE(kind.what);
    EXPECT_GT(nTold, 100);
    if (kind.text == whole) {
      EXPECT_EQ(1, nWhole) << "only the whole file reads as whole";
    }
  }
}

// A list whose write failed was reported as written (the count of
// profiles, whatever the file did): a way out of play then put the town in
// place beside the old career. Now a list that does not reach the file
// says so, and the file stays as it was.
TEST(UserSections, AListThatCannotBeWrittenSaysSoAndTheFileStays) {
  struct Case {
    const char* sWhat;
    ssize_t (*pfnWrite)(int, const void*, size_t);  // null: write()
    bool bFolderInPlace;                            // a folder where the file should be
  } cases[] = {
      {"no room", [](int, const void*, size_t) -> ssize_t { return errno = ENOSPC, -1; }, false},
      {"nothing written, no reason given", [](int, const void*, size_t) -> ssize_t { return 0; }, false},
      {"a folder in its place", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    gwtest::ScopedGameFolders folders;
    g_UserMgr.Init();
    g_User.Clear();
    ASSERT_TRUE(g_UserMgr.AddUser("Ann", true));
    std::string before;
    gwtest::ReadFile(Profile_GetPreferencesPath(), before);
    ASSERT_FALSE(before.empty());
    g_User.SetCareerEarnings(12000);
    if (c.bFolderInPlace) {
      ASSERT_EQ(0, rename(Profile_GetPreferencesPath().c_str(), (Profile_GetPreferencesPath() + ".away").c_str()));
      ASSERT_EQ(0, mkdir(Profile_GetPreferencesPath().c_str(), 0700));
    }
    Profile_SetWriteFunction(c.pfnWrite);
    EXPECT_FALSE(g_UserMgr.SaveCurrentUser());
    EXPECT_EQ(-1, g_UserMgr.Save(g_sIniFile, g_User.GetGuid()));
    Profile_SetWriteFunction(nullptr);
    if (c.bFolderInPlace) {
      ASSERT_EQ(0, rmdir(Profile_GetPreferencesPath().c_str()));
      ASSERT_EQ(0, rename((Profile_GetPreferencesPath() + ".away").c_str(), Profile_GetPreferencesPath().c_str()));
    }
    std::string after;
    gwtest::ReadFile(Profile_GetPreferencesPath(), after);
    EXPECT_EQ(before, after);
    // With room again the same write goes through and says so.
    EXPECT_TRUE(g_UserMgr.SaveCurrentUser());
    EXPECT_EQ("12000", UserPref("User0", "CareerEarnings"));
    g_UserMgr.Init();
    g_User.Clear();
  }
}

}  // namespace
