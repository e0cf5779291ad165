// The profile list over the preferences' sections when a section could not
// be read: the list written at shutdown and read at the next start is the
// same list, with no profile read twice or back from the dead, and the
// unreadable sections kept as they were.
#include <gtest/gtest.h>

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

}  // namespace
