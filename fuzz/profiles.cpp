// A preferences file as start-up reads it: the options (levels, audio,
// display, counters, the six local score boards, the identity texts), then
// the profiles (the list, the current one, the default player made when
// none is left), then shutdown writes them back and the next start reads
// them again. Whatever the file holds, every profile keeps terminated texts
// and values in their fields, and what was written reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "fuzz/FuzzCheck.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameOptions.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "platform/Profile.h"

namespace {

// A folder for this process, on a memory file system where there is one:
// every write of the preferences is synced.
std::string MakeFolder(const char* sName) {
  struct stat st;
  const std::string sBase = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
  std::string sDir = sBase + "/gw-fuzz-profiles-" + sName + "-XXXXXX";
  if (!mkdtemp(sDir.data())) abort();
  return sDir;
}

// Two configuration folders used in turns, so that each input is read from a
// file the preferences have not seen before.
const std::string& ConfigHome(int n) {
  static const std::string s_sHomes[2] = {MakeFolder("a"), MakeFolder("b")};
  return s_sHomes[n & 1];
}

void WritePreferences(const std::string& sHome, const uint8_t* data, size_t size) {
  const std::string sDir = sHome + "/GABLEWOOD2";
  mkdir(sDir.c_str(), 0700);
  FILE* f = fopen((sDir + "/preferences").c_str(), "wb");
  if (!f) abort();
  const bool bWritten = fwrite(data, 1, size, f) == size;
  if (fclose(f) != 0 || !bWritten) abort();
}

void CheckUser(const CUser& user) {
  FuzzCheck(user.IsValid());
  FuzzCheck(strnlen(user.GetName(), USER_NAME_SIZE) < USER_NAME_SIZE);
  FuzzCheck(strnlen(user.GetScoreName(), USER_SCORE_NAME_SIZE) < USER_SCORE_NAME_SIZE);
  FuzzCheck(strnlen(user.GetSubmitName(), USER_SUBMIT_NAME_SIZE) < USER_SUBMIT_NAME_SIZE);
  FuzzCheck(strnlen(user.GetGuid(), USER_GUID_SIZE) < USER_GUID_SIZE);
  const int nHighest = user.GetHighestUnlockedLevel();
  FuzzCheck(nHighest >= 0 && nHighest < USER_NUM_LEVELS);
  char sFile[1024];
  FuzzCheck(user.GetSaveFileName(sFile, 0) && user.GetSaveFileName(sFile, 1));
}

// Everything a profile keeps in the preferences.
bool SameUser(const CUser& a, const CUser& b) {
  if (strcmp(a.GetName(), b.GetName()) || strcmp(a.GetScoreName(), b.GetScoreName()) ||
      strcmp(a.GetSubmitName(), b.GetSubmitName()) || strcmp(a.GetGuid(), b.GetGuid()))
    return false;
  if (a.GetNumPlays() != b.GetNumPlays() || a.IsDisableTips() != b.IsDisableTips() ||
      a.IsMusicMuted() != b.IsMusicMuted() || a.DidSaveGameWarning() != b.DidSaveGameWarning() ||
      a.DidFinishedGame() != b.DidFinishedGame() || a.DidFinishedGamePerfect() != b.DidFinishedGamePerfect() ||
      a.AlreadyVoted() != b.AlreadyVoted() || a.GetCityVoted() != b.GetCityVoted() ||
      a.GetGlobeBonusState() != b.GetGlobeBonusState() || a.GetCareerEarnings() != b.GetCareerEarnings())
    return false;
  for (int i = 0; i < USER_NUM_TIPS; i++)
    if (a.GetUserTip(i) != b.GetUserTip(i)) return false;
  for (int i = 1; i < USER_NUM_LEVELS; i++)
    if (a.GetLevelStatus(i) != b.GetLevelStatus(i) || a.GetLevelNumPlays(i) != b.GetLevelNumPlays(i) ||
        a.GetLevelBestTime(i) != b.GetLevelBestTime(i))
      return false;
  for (int i = 0; i < USER_NUM_GIFTS; i++)
    if (a.IsCityGiftReceived(i) != b.IsCityGiftReceived(i)) return false;
  for (int i = 0; i < USER_NUM_HOUSE_MODELS; i++)
    if (a.IsFirstTimeHouseConstruction(i) != b.IsFirstTimeHouseConstruction(i)) return false;
  for (int i = 0; i < USER_NUM_HOUSE_UPGRADES; i++)
    if (a.IsFirstHouseUpgrade(i) != b.IsFirstHouseUpgrade(i)) return false;
  for (int i = 0; i < USER_NUM_CASUAL; i++)
    if (a.GetCasualLevelStatus(i) != b.GetCasualLevelStatus(i)) return false;
  for (int i = 0; i < USER_NUM_CITIES; i++)
    if (a.GetCityRating(i) != b.GetCityRating(i)) return false;
  return true;
}

// Start-up's reading: the options, then the profiles and the current one,
// what they write going to the file in one replacement, as at start-up.
void StartUp() {
  CProfileBatch batch;
  g_GameOptions.Clear();
  g_GameOptions.LoadOptions();
  g_UserMgr.Init();
  g_User.Clear();
  g_UserMgr.Load(g_sIniFile);
  g_UserMgr.UpdateDefaultUser();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  static int s_nRun = 0;
  const std::string& sHome = ConfigHome(s_nRun++);
  setenv("XDG_CONFIG_HOME", sHome.c_str(), 1);
  // The data folder start-up names (saves are named in it and nowhere else).
  snprintf(g_sUserDataPath, sizeof(g_sUserDataPath), "%s/", sHome.c_str());
  WritePreferences(sHome, data, size);

  StartUp();
  FuzzCheck(g_UserMgr.GetNumUsers() >= 1 && g_UserMgr.GetNumUsers() <= USER_MGR_MAX_USERS);
  FuzzCheck(g_UserMgr.GetNumUsers() + g_UserMgr.GetNumUnreadSections() <= USER_MGR_MAX_USERS);
  for (int i = 0; i < g_UserMgr.GetNumUsers(); i++) CheckUser(*g_UserMgr.GetUserAt(i));
  CheckUser(g_User);
  FuzzCheck(strnlen(g_sAppGuid, sizeof(g_sAppGuid)) < sizeof(g_sAppGuid));

  // Shutdown writes the options and the list, the next start reads them.
  CUser aryUsers[USER_MGR_MAX_USERS];
  const int nUsers = g_UserMgr.GetNumUsers();
  for (int i = 0; i < nUsers; i++) aryUsers[i].Copy(*g_UserMgr.GetUserAt(i));
  CUser current;
  current.Copy(g_User);
  {
    CProfileBatch batch;
    g_GameOptions.SaveOptions();
    g_UserMgr.Save(g_sIniFile, g_User.GetGuid());
  }
  StartUp();
  FuzzCheck(g_UserMgr.GetNumUsers() == nUsers);
  for (int i = 0; i < nUsers; i++) FuzzCheck(SameUser(aryUsers[i], *g_UserMgr.GetUserAt(i)));
  FuzzCheck(SameUser(current, g_User));
  return 0;
}
