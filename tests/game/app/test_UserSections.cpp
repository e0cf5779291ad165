// The profile list over the preferences' sections when a section could not
// be read: the list written at shutdown and read at the next start is the
// same list, with no profile read twice or back from the dead, and the
// unreadable sections kept as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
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
  char text[256];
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
