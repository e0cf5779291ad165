/*
 * Tests the player profile class and its manager against a preferences file kept in fresh folders
 * for each test. Each test builds profiles through the public setters, writes them with Save or
 * through the manager, and reads them back two ways: as raw stored text through ReadPref, or as a
 * new profile through Load. The fixture resets the global manager, the current profile, the play
 * mode and the level before and after every test. It also installs a fake system user name source
 * and loads a one-string table so the guest name resolves. Writes depend on g_nPlayMode and
 * g_nLevel, so each test sets them before the calls they affect.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/UserMgr.h"
#include "platform/Profile.h"
#include "tests/support/TestEnv.h"

namespace {

// Returns a key's stored text from g_sIniFile, or "<missing>" when the key is absent, so tests can
// compare the exact digit strings; the 1024-byte buffer bounds how much text can be checked.
std::string ReadPref(const char* section, const char* key) {
  char text[1024];
  GetPrivateProfileString(section, key, "<missing>", text, sizeof(text), g_sIniFile);
  return text;
}

// The name FakeUserName reports; an empty value makes it report failure.
std::string s_sUserName;
// Installed as the system user name source in SetUp: returns false when s_sUserName is empty (the
// manager then falls back to the guest name), otherwise copies the name, cut to size.
bool FakeUserName(char* buffer, size_t size) {
  if (s_sUserName.empty()) return false;
  snprintf(buffer, size, "%s", s_sUserName.c_str());
  return true;
}

// Fresh preferences, an empty profile list and a known system user.
class ProfileTest : public ::testing::Test {
 protected:
  // Init and Clear come first so no profile from an earlier test leaks in; level 5 is above the
  // level from which career earnings are counted (see PlayModeGuardsAndCaps).
  void SetUp() override {
    g_UserMgr.Init();
    g_User.Clear();
    g_nPlayMode = 0;
    g_nLevel = 5;
    s_sUserName = "Robin Hale";
    Utils_SetSystemUserNameSource(FakeUserName);
    // A one-entry string table that gives ZPS_USER_GUEST the text "Guest", the name a first start
    // uses when no system name is found.
    std::string texts = "[string]\nID=ZPS_USER_GUEST\nval=Guest\n";
    g_ZepInfo.LoadFromBuf(texts.data(), (int)texts.size());
  }
  // The name source is removed and each string type is taken out of the table and freed, looping
  // until GetFirstType returns null, so the next SetUp loads into an empty table.
  void TearDown() override {
    Utils_SetSystemUserNameSource(nullptr);
    while (CZepInfoType* type = g_ZepInfo.GetFirstType()) {
      g_ZepInfo.Delete(type);
      delete type;
    }
    g_UserMgr.Init();
    g_User.Clear();
    g_nPlayMode = 0;
    g_nLevel = 0;
  }
  // Held for the whole test so every write of g_sIniFile lands in folders of its own.
  gwtest::ScopedGameFolders m_folders;
};

TEST_F(ProfileTest, RoundTripOfEveryKeyAndDigitString) {
  CUser user;
  ASSERT_TRUE(user.Init("Ann"));
  user.SetScoreName("Annie");
  user.IncNumPlays();
  user.IncNumPlays();
  user.SetDisableTips(true);
  user.SetMusicMuted(true);
  user.SetDidSaveGameWarning();
  user.SetFinishedGame();
  user.SetFinishedGamePerfect();
  user.SetVoted();
  user.SetCityVoted(6);
  user.SetGlobeBonusState(3);
  // Earnings are only added from level 4 up, so the level is raised before AddCareerEarnings.
  g_nLevel = 10;
  user.AddCareerEarnings(123456789012LL);
  // Tip 31 is incremented 40 times, which still fits its two stored digits.
  for (int i = 0; i < 40; i++) user.IncUserTip(31);
  user.SetTipDisplayed(0);
  user.SetLevelStatus(43, 3);
  user.SetLevelStatus(1, 2);
  for (int i = 0; i < 7; i++) user.IncLevelNumPlays(0);
  user.SetLevelBestTimeIfBetter(43, 987654321);
  user.SetCityGiftReceived(9);
  user.SetHouseConstructed(31);
  user.SetHouseUpgradeDone(27);
  user.SetCasualLevelStatus(9, 2);
  user.SetCityRating(8, 4);

  ASSERT_TRUE(user.Save("User0", g_sIniFile));
  // The stored digit strings, with their widths.
  EXPECT_EQ(64u, ReadPref("User0", "AllTips").size());
  EXPECT_EQ("01", ReadPref("User0", "AllTips").substr(0, 2));
  EXPECT_EQ("40", ReadPref("User0", "AllTips").substr(62, 2));
  // One digit per level for levels 0 to 44 (45 characters): level 1 holds 2 at index 1, level 43
  // holds 3 at index 43, and the trailing 0 is level 44.
  EXPECT_EQ(std::string("02") + std::string(41, '0') + "30", ReadPref("User0", "AllLevelStatus"));
  // Three digits per level: 45 × 3 = 135, and level 0, played 7 times, reads "007".
  EXPECT_EQ(135u, ReadPref("User0", "AllLevelNumPlays").size());
  EXPECT_EQ("007", ReadPref("User0", "AllLevelNumPlays").substr(0, 3));
  // Nine digits per level: 45 × 9 = 405.
  EXPECT_EQ(405u, ReadPref("User0", "AllLevelBestTimes").size());
  // Offset 387 = 43 × 9 starts level 43's nine digits; the nine zeros after them are level 44.
  EXPECT_EQ("987654321000000000", ReadPref("User0", "AllLevelBestTimes").substr(387));
  // Ten cities of one character each; only city 9 is set.
  EXPECT_EQ("0000000001", ReadPref("User0", "AllCityGifts"));
  EXPECT_EQ(std::string(31, '0') + "1", ReadPref("User0", "AllHouseConstructs"));
  EXPECT_EQ(std::string(27, '0') + "1", ReadPref("User0", "AllHouseUpgrades"));
  // Ten casual levels of two digits each; level 9 sits at offset 18.
  EXPECT_EQ(std::string(18, '0') + "02", ReadPref("User0", "AllCasualLevelStatus"));
  // Ten cities of two digits each: city 8 at offset 16 holds 04, and city 9's 00 follows.
  EXPECT_EQ(std::string(16, '0') + "04" + "00", ReadPref("User0", "AllCityRatings"));
  EXPECT_EQ("123456789012", ReadPref("User0", "CareerEarnings"));
  EXPECT_EQ("Annie", ReadPref("User0", "ScoreName"));
  // No separate submit name was set, so the stored value is the profile's name.
  EXPECT_EQ("Ann", ReadPref("User0", "SubmitName"));

  // A fresh profile loaded from the same section gets back every value written, the guid included.
  CUser back;
  ASSERT_TRUE(back.Load("User0", g_sIniFile));
  EXPECT_STREQ("Ann", back.GetName());
  EXPECT_STREQ("Annie", back.GetScoreName());
  EXPECT_STREQ("Ann", back.GetSubmitName());
  EXPECT_STREQ(user.GetGuid(), back.GetGuid());
  EXPECT_EQ(2, back.GetNumPlays());
  EXPECT_TRUE(back.IsDisableTips());
  EXPECT_TRUE(back.IsMusicMuted());
  EXPECT_TRUE(back.DidSaveGameWarning());
  EXPECT_TRUE(back.DidFinishedGame());
  EXPECT_TRUE(back.DidFinishedGamePerfect());
  EXPECT_TRUE(back.AlreadyVoted());
  EXPECT_EQ(6, back.GetCityVoted());
  EXPECT_EQ(3, back.GetGlobeBonusState());
  EXPECT_EQ(123456789012LL, back.GetCareerEarnings());
  EXPECT_EQ(1, back.GetUserTip(0));
  EXPECT_EQ(40, back.GetUserTip(31));
  EXPECT_EQ(3, back.GetLevelStatus(43));
  EXPECT_EQ(2, back.GetLevelStatus(1));
  EXPECT_EQ(7, back.GetLevelNumPlays(0));
  EXPECT_EQ(987654321, back.GetLevelBestTime(43));
  EXPECT_TRUE(back.IsCityGiftReceived(9));
  // Constructing house 31 ends its first-time state only; house 30 is still first.
  EXPECT_FALSE(back.IsFirstTimeHouseConstruction(31));
  EXPECT_TRUE(back.IsFirstTimeHouseConstruction(30));
  EXPECT_FALSE(back.IsFirstHouseUpgrade(27));
  EXPECT_EQ(2, back.GetCasualLevelStatus(9));
  EXPECT_EQ(4, back.GetCityRating(8));
}

TEST_F(ProfileTest, MissingAndShortKeysReadAsZeros) {
  CUser user;
  ASSERT_TRUE(user.Init("Ann"));
  user.SetLevelStatus(12, 3);
  user.SetCityRating(2, 3);
  // Missing keys give their defaults; Load does not clear first.
  ASSERT_TRUE(user.Load("User3", g_sIniFile));
  EXPECT_STREQ("", user.GetName());
  EXPECT_EQ(0, user.GetLevelStatus(12));
  EXPECT_EQ(0, user.GetCityRating(2));
  EXPECT_EQ(0, user.GetNumPlays());
  EXPECT_EQ(0, user.GetCareerEarnings());

  WritePrivateProfileString("User3", "Name", "Bo", g_sIniFile);
  // Ten digits fill levels 0 to 9; every level from 10 on reads 0 because the text ends there.
  WritePrivateProfileString("User3", "AllLevelStatus", "0123123123", g_sIniFile);
  // City 0 is '1', city 1 is 'x' and counts as set, and city 2 onward are absent and read as not
  // received.
  WritePrivateProfileString("User3", "AllCityGifts", "1x", g_sIniFile);
  ASSERT_TRUE(user.Load("User3", g_sIniFile));
  const int expect[10] = {0, 1, 2, 3, 1, 2, 3, 1, 2, 3};
  for (int level = 1; level < 10; level++) EXPECT_EQ(expect[level], user.GetLevelStatus(level)) << level;
  for (int level = 10; level < 45; level++) EXPECT_EQ(0, user.GetLevelStatus(level)) << level;
  EXPECT_TRUE(user.IsCityGiftReceived(0));
  EXPECT_TRUE(user.IsCityGiftReceived(1));  // any character but "0" is set
  EXPECT_FALSE(user.IsCityGiftReceived(2));

  // A text longer than its array is read up to the array's length (and no
  // further than the last level).
  WritePrivateProfileString("User3", "AllLevelStatus", std::string(2000, '2').c_str(), g_sIniFile);
  ASSERT_TRUE(user.Load("User3", g_sIniFile));
  // Of the 2000 digits, level 43's is read and level 44 keeps 0.
  EXPECT_EQ(2, user.GetLevelStatus(43));
  EXPECT_EQ(0, user.GetLevelStatus(44));

  // A null section name or a null file name makes Save and Load fail.
  EXPECT_FALSE(user.Save(nullptr, g_sIniFile));
  EXPECT_FALSE(user.Load("User3", nullptr));
}

TEST_F(ProfileTest, TipCountersAreClampedSoLaterFieldsStay) {
  CUser user;
  ASSERT_TRUE(user.Init("Ann"));
  // A hundred increments stop at 99, so the two-digit field of tip 0 never spills into tip 1's
  // digits; tip 1, displayed once, reads 1 and tip 2 stays 0.
  for (int i = 0; i < 100; i++) user.IncUserTip(0);
  user.SetTipDisplayed(1);
  ASSERT_TRUE(user.Save("User0", g_sIniFile));
  CUser back;
  ASSERT_TRUE(back.Load("User0", g_sIniFile));
  EXPECT_EQ(99, back.GetUserTip(0));
  EXPECT_EQ(1, back.GetUserTip(1));
  EXPECT_EQ(0, back.GetUserTip(2));
}

// With an empty list, UpdateDefaultUser makes a profile from the system user name, makes it
// current and writes the count, the default guid and its section at once.
TEST_F(ProfileTest, FirstStartCreatesTheSystemUser) {
  g_UserMgr.Load(g_sIniFile);
  g_UserMgr.UpdateDefaultUser();
  ASSERT_EQ(1, g_UserMgr.GetNumUsers());
  EXPECT_STREQ("Robin Hale", g_User.GetName());
  EXPECT_STREQ("Robin Hale", g_User.GetScoreName());
  EXPECT_STREQ(g_UserMgr.GetUserAt(0)->GetGuid(), g_User.GetGuid());
  // The new profile is on disk at once.
  EXPECT_EQ("1", ReadPref("Misc", "NumUsers"));
  EXPECT_EQ(g_User.GetGuid(), ReadPref("Misc", "DefaultUserGuid"));
  EXPECT_EQ("Robin Hale", ReadPref("User0", "Name"));
}

// Without a system name the profile takes the guest text from the string table, and its score name
// stays empty in memory and on disk.
TEST_F(ProfileTest, FirstStartWithoutUserNameMakesAGuest) {
  s_sUserName.clear();
  g_UserMgr.UpdateDefaultUser();
  ASSERT_EQ(1, g_UserMgr.GetNumUsers());
  EXPECT_STREQ("Guest", g_User.GetName());
  EXPECT_STREQ("", g_User.GetScoreName());
  EXPECT_STREQ("", g_UserMgr.GetUserAt(0)->GetScoreName());
  EXPECT_EQ("", ReadPref("User0", "ScoreName"));
}

TEST_F(ProfileTest, NamesAreCutOnCharacterBoundaries) {
  // 23 letters and a two-byte letter: the 24-byte cut would split it.
  s_sUserName = std::string(23, 'a') + "\xC3\xA9" + "b";
  g_UserMgr.UpdateDefaultUser();
  EXPECT_EQ(std::string(23, 'a'), g_User.GetName());
  CUser user;
  // Init keeps 24 bytes, which here end just before the two-byte letter; the score name keeps all
  // 26 bytes.
  std::string name = std::string(24, 'n') + "\xC3\xA9";
  ASSERT_TRUE(user.Init(name.c_str()));
  EXPECT_EQ(std::string(24, 'n'), user.GetName());
  EXPECT_EQ(name, user.GetScoreName());
  // Thirty letters and a three-byte letter: the score name's limit falls inside that letter, so
  // all three of its bytes go.
  user.SetScoreName((std::string(30, 's') + "\xE2\x82\xAC").c_str());
  EXPECT_EQ(std::string(30, 's'), user.GetScoreName());
}

TEST_F(ProfileTest, AddFindAndDelete) {
  // Empty and null names are refused.
  EXPECT_FALSE(g_UserMgr.AddUser("", false));
  EXPECT_FALSE(g_UserMgr.AddUser(nullptr, false));
  const char* names[] = {"ann", "Bo", "Cy", "Di", "Ed"};
  for (const char* name : names) ASSERT_TRUE(g_UserMgr.AddUser(name, false));
  // Five profiles fill the list, and a sixth is refused.
  EXPECT_TRUE(g_UserMgr.IsFull());
  EXPECT_FALSE(g_UserMgr.AddUser("Fay", true));
  EXPECT_EQ(5, g_UserMgr.GetNumUsers());
  // Name lookup ignores case: "ANN" finds "ann".
  EXPECT_TRUE(g_UserMgr.ExistUserName("ANN"));
  EXPECT_EQ(g_UserMgr.GetUserAt(0), g_UserMgr.GetUserFromName("ANN"));
  EXPECT_EQ(nullptr, g_UserMgr.GetUserAt(5));

  std::string bo = g_UserMgr.GetUserAt(1)->GetGuid();
  std::string cy = g_UserMgr.GetUserAt(2)->GetGuid();
  // Guid lookup needs the whole guid; one extra character finds nothing.
  EXPECT_EQ(nullptr, g_UserMgr.GetUserFromGuid(std::string(bo).append("x").c_str()));
  // The current profile is Ann's copy, so deleting Bo leaves it as it was (checked at the end).
  g_User.Copy(*g_UserMgr.GetUserAt(0));
  // Deletion moves the later profiles up one place and writes the list at once; deleting the same
  // guid again fails.
  ASSERT_TRUE(g_UserMgr.DeleteUser(bo.c_str()));
  EXPECT_FALSE(g_UserMgr.DeleteUser(bo.c_str()));
  EXPECT_EQ(4, g_UserMgr.GetNumUsers());
  EXPECT_STREQ("Cy", g_UserMgr.GetUserAt(1)->GetName());
  EXPECT_EQ(cy, g_UserMgr.GetUserAt(1)->GetGuid());
  EXPECT_STREQ("Ed", g_UserMgr.GetUserAt(3)->GetName());
  // The deletion is already written.
  EXPECT_EQ("4", ReadPref("Misc", "NumUsers"));
  EXPECT_EQ("Cy", ReadPref("User1", "Name"));

  CUserMgr reloaded;
  EXPECT_EQ(4, reloaded.Load(g_sIniFile));
  EXPECT_STREQ("Ed", reloaded.GetUserAt(3)->GetName());
  EXPECT_STREQ("ann", g_User.GetName());
}

TEST_F(ProfileTest, LoadMatchesTheDefaultGuidAndCapsTheCount) {
  g_UserMgr.AddUser("Ann", false);
  g_UserMgr.AddUser("Bo", false);
  std::string bo = g_UserMgr.GetUserAt(1)->GetGuid();
  // Bo is written as the default profile; the count is then raised to 9 to check that Load stops
  // at the first missing section.
  g_UserMgr.Save(g_sIniFile, bo.c_str());
  WritePrivateProfileInt("Misc", "NumUsers", 9, g_sIniFile);
  CUserMgr mgr;
  EXPECT_EQ(2, mgr.Load(g_sIniFile));  // sections stop after User1
  // Load makes the profile whose guid matches DefaultUserGuid current.
  EXPECT_STREQ("Bo", g_User.GetName());
  // "None" matches no guid, so no profile is current until UpdateDefaultUser picks the first one,
  // Ann.
  WritePrivateProfileString("Misc", "DefaultUserGuid", "None", g_sIniFile);
  mgr.Load(g_sIniFile);
  EXPECT_FALSE(g_User.IsValid());
  mgr.UpdateDefaultUser();
  EXPECT_STREQ("Ann", g_User.GetName());
  // The first profile made current keeps the name it posts scores under.
  EXPECT_STREQ("Ann", g_User.GetScoreName());
}

TEST_F(ProfileTest, PlayModeGuardsAndCaps) {
  CUser user;
  ASSERT_TRUE(user.Init("Ann"));
  // In play mode 1, campaign status and best-time writes are refused, and plays and earnings are
  // ignored; casual status is taken for levels 0 to 9 only.
  g_nPlayMode = 1;
  EXPECT_FALSE(user.SetLevelStatusIfBetter(5, 2));
  EXPECT_FALSE(user.SetLevelStatus(5, 2));
  EXPECT_FALSE(user.SetLevelBestTimeIfBetter(5, 100));
  user.IncLevelNumPlays(5);
  user.AddCareerEarnings(500);
  EXPECT_EQ(0, user.GetLevelStatus(5));
  EXPECT_EQ(0, user.GetLevelNumPlays(5));
  EXPECT_EQ(0, user.GetCareerEarnings());
  EXPECT_TRUE(user.SetCasualLevelStatus(3, 2));
  EXPECT_EQ(2, user.GetCasualLevelStatus(3));
  EXPECT_FALSE(user.SetCasualLevelStatus(10, 2));

  g_nPlayMode = 0;
  ASSERT_TRUE(user.SetLevelStatus(5, 3));
  // Returns true even though 2 is below the stored 3, which stays.
  EXPECT_TRUE(user.SetLevelStatusIfBetter(5, 2));
  EXPECT_EQ(3, user.GetLevelStatus(5));
  for (int i = 0; i < 1005; i++) user.IncLevelNumPlays(5);
  // Plays are capped at 999, three digits, after 1005 calls.
  EXPECT_EQ(999, user.GetLevelNumPlays(5));
  EXPECT_TRUE(user.SetLevelBestTimeIfBetter(7, 95000));
  EXPECT_TRUE(user.SetLevelBestTimeIfBetter(7, 90000));
  // Only a lower time replaces the best: 95000 after 90000 is refused.
  EXPECT_FALSE(user.SetLevelBestTimeIfBetter(7, 95000));
  EXPECT_EQ(90000, user.GetLevelBestTime(7));

  // At level 3 earnings are ignored; from level 4 they count.
  g_nLevel = 3;
  user.AddCareerEarnings(500);
  EXPECT_EQ(0, user.GetCareerEarnings());
  g_nLevel = 4;
  user.AddCareerEarnings(999999999995LL);
  user.AddCareerEarnings(10);
  // Earnings are capped at twelve nines: 999999999995 + 10 stops at 999999999999, and adding
  // INT64_MAX leaves the cap unchanged.
  EXPECT_EQ(999999999999LL, user.GetCareerEarnings());
  user.AddCareerEarnings(INT64_MAX);
  EXPECT_EQ(999999999999LL, user.GetCareerEarnings());
  user.AddCareerEarnings(-999999999000LL);
  // A negative amount subtracts: 999999999999 − 999999999000 = 999.
  EXPECT_EQ(999, user.GetCareerEarnings());

  // A rating of 7 is stored and returned as 4; city 9 is refused with 0 and nothing is stored.
  EXPECT_EQ(4, user.SetCityRating(3, 7));
  EXPECT_EQ(0, user.SetCityRating(9, 2));
  EXPECT_EQ(0, user.GetCityRating(9));
  char path[512];
  // Mode 2 gets no save name; mode 1 gives the data path, "Gablewood2_Casual_", the guid and
  // ".sav".
  EXPECT_FALSE(user.GetSaveFileName(path, 2));
  strcpy(g_sUserDataPath, "/data/");
  ASSERT_TRUE(user.GetSaveFileName(path, 1));
  EXPECT_EQ(std::string("/data/Gablewood2_Casual_") + user.GetGuid() + ".sav", path);
  // The data path is emptied again so later tests build no path from it.
  g_sUserDataPath[0] = 0;
}

TEST_F(ProfileTest, HighestUnlockedLevel) {
  CUser user;
  ASSERT_TRUE(user.Init("Ann"));
  for (int level = 1; level <= 7; level++) user.SetLevelStatus(level, 1);
  // The highest unlocked level counts consecutive nonzero statuses from level 1, so clearing level
  // 2 drops it to 1.
  EXPECT_EQ(7, user.GetHighestUnlockedLevel());
  user.SetLevelStatus(2, 0);
  EXPECT_EQ(1, user.GetHighestUnlockedLevel());
  for (int level = 1; level <= 44; level++) user.SetLevelStatus(level, 2);
  // Level 44 is never stored, so setting levels 1 to 44 gives 43.
  EXPECT_EQ(43, user.GetHighestUnlockedLevel());
  EXPECT_TRUE(user.AreAllTotalLevelsPlayed());
  EXPECT_FALSE(user.AreAllLevelsPerfect());
  // With every level passed and none perfect, eight bonus levels count as passed.
  EXPECT_EQ(8, user.GetNumBonusLevelsPassed());

  user.ResetForNewCareer();
  // A new career leaves only level 1 unlocked.
  EXPECT_EQ(1, user.GetLevelStatus(1));
  EXPECT_EQ(0, user.GetLevelStatus(2));
  user.SkipEntireTutorial();
  EXPECT_EQ(3, user.GetLevelStatus(3));
  EXPECT_EQ(30000, user.GetLevelBestTime(2));
  EXPECT_TRUE(user.IsCityGiftReceived(1));
  user.ForceAllLevelsPerfect();
  EXPECT_TRUE(user.AreAllLevelsPerfect());
  EXPECT_EQ(3, user.GetLevelStatus(43));
}

// Level 43 is the last there is. No way of writing a level's progress
// gives a profile a level past it, and a profile an older build gave one
// (its next-level key went on from the last level) loses it at its next
// write; every level up to the last is kept as it was.
TEST_F(ProfileTest, NoProfileHoldsALevelPastTheLast) {
  // Pairs each level-writing method with a call that applies it to a level number, so one loop
  // checks them all.
  struct Writer {
    const char* sName;
    void (*pWrite)(CUser&, int);
  };
  const Writer writers[] = {
      {"SetLevelStatus", [](CUser& u, int n) { u.SetLevelStatus(n, LEVEL_UNLOCKED); }},
      {"SetLevelStatusIfBetter", [](CUser& u, int n) { u.SetLevelStatusIfBetter(n, LEVEL_UNLOCKED); }},
      {"IncLevelNumPlays", [](CUser& u, int n) { u.IncLevelNumPlays(n); }},
      {"SetLevelBestTimeIfBetter", [](CUser& u, int n) { u.SetLevelBestTimeIfBetter(n, 61000); }},
      {"RecordLevelResult", [](CUser& u, int n) { u.RecordLevelResult(n, LEVEL_PERFECT, 61000); }},
      {"ForceAllLevelsPerfect", [](CUser& u, int) { u.ForceAllLevelsPerfect(); }},
  };
  // A current profile is made first so the loop's writes and Save use it.
  g_UserMgr.UpdateDefaultUser();
  ASSERT_TRUE(g_User.IsValid());
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.sName);
    // Each writer starts from a new career.
    g_User.ResetForNewCareer();
    w.pWrite(g_User, 43);
    w.pWrite(g_User, 44);
    ASSERT_TRUE(g_User.Save("User0", g_sIniFile));
    // Index 44 of the status string, offset 132 = 44 × 3 of the plays and offset 396 = 44 × 9 of
    // the times stay zero.
    EXPECT_EQ('0', ReadPref("User0", "AllLevelStatus").at(44));
    EXPECT_EQ("000", ReadPref("User0", "AllLevelNumPlays").substr(132));
    EXPECT_EQ("000000000", ReadPref("User0", "AllLevelBestTimes").substr(396));
    EXPECT_EQ(0, g_User.GetLevelStatus(44));
    EXPECT_EQ(0, g_User.GetLevelNumPlays(44));
    EXPECT_EQ(0, g_User.GetLevelBestTime(44));
    // Level 43 itself takes the same write.
    EXPECT_TRUE(g_User.GetLevelStatus(43) > 0 || g_User.GetLevelNumPlays(43) > 0 || g_User.GetLevelBestTime(43) > 0);
  }

  // A profile stored with a 44th level open, played and timed.
  WritePrivateProfileString("User0", "AllLevelStatus", ("0" + std::string(43, '3') + "1").c_str(), g_sIniFile);
  // Level 44 played 4 times, and its best time of 61000 in the next key.
  WritePrivateProfileString("User0", "AllLevelNumPlays", (std::string(132, '0') + "004").c_str(), g_sIniFile);
  WritePrivateProfileString("User0", "AllLevelBestTimes", (std::string(396, '0') + "000061000").c_str(),
                            g_sIniFile);
  CUser back;
  ASSERT_TRUE(back.Load("User0", g_sIniFile));
  // Level 44's stored status of 1 does not raise the highest unlocked level past 43.
  EXPECT_EQ(43, back.GetHighestUnlockedLevel());
  for (int level = 1; level <= 43; level++) EXPECT_EQ(LEVEL_PERFECT, back.GetLevelStatus(level)) << level;
  EXPECT_EQ(0, back.GetLevelStatus(44));
  // The next write puts level 44 back to zeros in all three keys.
  ASSERT_TRUE(back.Save("User0", g_sIniFile));
  EXPECT_EQ("0" + std::string(43, '3') + "0", ReadPref("User0", "AllLevelStatus"));
  EXPECT_EQ(std::string(135, '0'), ReadPref("User0", "AllLevelNumPlays"));
  EXPECT_EQ(std::string(405, '0'), ReadPref("User0", "AllLevelBestTimes"));
}

TEST_F(ProfileTest, ResultsAreWrittenAtOnce) {
  g_UserMgr.UpdateDefaultUser();
  ASSERT_TRUE(g_User.IsValid());
  // Level 4 gets status 3 at index 4, and its time lands at offset 36 = 4 × 9, both written at
  // once.
  ASSERT_TRUE(g_User.RecordLevelResult(4, LEVEL_PERFECT, 61000));
  EXPECT_EQ("00003" + std::string(40, '0'), ReadPref("User0", "AllLevelStatus"));
  EXPECT_EQ("000061000", ReadPref("User0", "AllLevelBestTimes").substr(36, 9));
  // Casual level 2 gets status 02 at offset 4, and level 3 gets 01 after it.
  ASSERT_TRUE(g_User.RecordCasualResult(2));
  EXPECT_EQ("0000020100" + std::string(10, '0'), ReadPref("User0", "AllCasualLevelStatus"));
  // A copy that is not the current profile writes nothing.
  CUser other;
  other.Copy(g_User);
  other.RecordLevelResult(5, LEVEL_PASSED, 1000);
  // Level 5's status at index 5 stays '0'.
  EXPECT_EQ('0', ReadPref("User0", "AllLevelStatus")[5]);
}

}  // namespace
