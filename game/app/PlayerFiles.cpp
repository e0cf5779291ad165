#include "game/app/PlayerFiles.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/SaveGame.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "platform/FileKeep.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

namespace {

// One lock in the preferences' folder, one in the data folder.
CInstanceLock s_aryLocks[2];
const char kLockName[] = "running.lock";
// Why the data folder could not be made (0: it was).
int s_nDataFolderError = 0;
// The longest value of the preferences' key of the staged towns read: room
// for the mark of every save of every profile.
const size_t kMarksMax = 8192;
// Play was last left without its town written (until a town is).
bool s_bTownLeftUnsaved = false;
// The last write of play failed on the preferences (else on the town).
bool s_bFailedInPreferences = false;

// A line for the log, or for stderr while the log is off.
void Note(const char* sLine) {
  Utils_LogTrace("%s\n", sLine);
  if (!g_bUseAppLog) fprintf(stderr, "%s\n", sLine);
}

// A box whose text is the key's (or, when the pack has none or its
// conversions do not match, the default) formatted with the arguments.
template <class... Args>
int Box(UINT nFlags, const char* sKey, const char* sDefault, const Args&... args) {
  char sFormat[1024], sText[2048], sCaption[256];
  ZepInfoLoadString(sKey, sFormat, sizeof(sFormat), sDefault);
  if (!zifsnprintf_text(sText, sizeof(sText), sFormat, sKey, args...))
    zifsnprintf_text(sText, sizeof(sText), sDefault, sKey, args...);
  ZepInfoLoadString("GAME_TITLE", sCaption, sizeof(sCaption), GAME_FULL_TITLE);
  return MessageBox(g_hWnd, sText, sCaption, nFlags);
}

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A path as a box shows it: whole, unless it would crowd the sentence
// around it out of the box's text; then its beginning and its end (the
// names the player knows) with "..." between.
std::string ShownPath(const std::string& path) {
  const size_t kWhole = 480, kHead = 120, kTail = 320;
  if (path.size() <= kWhole) return path;
  size_t nHead = kHead, nTail = path.size() - kTail;
  // Never inside a UTF-8 character.
  while (nHead > 0 && (static_cast<unsigned char>(path[nHead]) & 0xC0) == 0x80) nHead--;
  while (nTail < path.size() && (static_cast<unsigned char>(path[nTail]) & 0xC0) == 0x80) nTail++;
  return path.substr(0, nHead) + "..." + path.substr(nTail);
}

// The data folder's path, made or not.
std::string DataFolderName() {
  std::string name(PATH_MAX, '\0');
  DWORD n = GetDataFolderName(&name[0], (DWORD)name.size());
  if (n >= name.size()) {
    // Longer than any path the system takes: told whole all the same.
    name.resize(n);
    n = GetDataFolderName(&name[0], (DWORD)name.size());
  }
  name.resize(n < name.size() ? n : 0);
  return name;
}

// Whether the values hold a profile's name.
bool NamesAProfile(const CProfileData& data) {
  for (auto it = data.values.lower_bound("User"); it != data.values.end() && it->first.compare(0, 4, "User") == 0;
       ++it) {
    const size_t nColon = it->first.find(':');
    if (nColon > 4 && it->first.find_first_not_of("0123456789", 4) == nColon &&
        it->first.compare(nColon, std::string::npos, ":Name") == 0 && !it->second.empty())
      return true;
  }
  return false;
}

// Whether the data folder holds a saved game of a profile
// ("Gablewood2_<mode>_<profile>.sav").
bool DataFolderHoldsSaves() {
  if (!g_sUserDataPath[0]) return false;
  DIR* pDir = opendir(g_sUserDataPath);
  if (!pDir) return false;
  bool bFound = false;
  while (const dirent* pEntry = bFound ? nullptr : readdir(pDir)) {
    const std::string name = pEntry->d_name;
    for (const char* sMode : {"Gablewood2_Campaign_", "Gablewood2_Casual_"}) {
      const size_t nHead = strlen(sMode);
      bFound |= name.size() > nHead + 4 && name.compare(0, nHead, sMode) == 0 &&
                name.compare(name.size() - 4, 4, ".sav") == 0;
    }
  }
  closedir(pDir);
  return bFound;
}

// What stands in the way of a write, for the advice of a box.
enum SaveTrouble { kNoRoom, kReadOnly, kNoPermission, kOther };
SaveTrouble TroubleOf(int nErr) {
  switch (nErr) {
    case ENOSPC:
    case EDQUOT:
      return kNoRoom;
    case EROFS:
      return kReadOnly;
    case EACCES:
    case EPERM:
      return kNoPermission;
    default:
      return kOther;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Start-up

bool CPlayerFiles::TakeInstanceLock() {
  const std::string folders[2] = {Folder(Profile_GetPreferencesPath()), DataFolderName()};
  for (int i = 0; i < 2; i++) {
    pid_t holder = 0;
    const CInstanceLock::Result result = s_aryLocks[i].Take(folders[i], kLockName, &holder);
    if (result == CInstanceLock::kHeldByAnother) {
      ReleaseInstanceLock();
      const bool bAsked = CInstanceLock::AskHolderToShowItself(holder);
      fprintf(stderr, "%s is already running (process %d)\n", GAME_FULL_TITLE, (int)holder);
      // The texts are not loaded yet: this box says it in the game's own
      // words.
      MessageBox(nullptr,
                 bAsked ? "Gablewood 2: Valley Pride is already running. Its window has been brought to the front."
                        : "Gablewood 2: Valley Pride is already running.",
                 GAME_FULL_TITLE, MB_OK | MB_ICONINFORMATION);
      return false;
    }
    if (result == CInstanceLock::kNoLock && !folders[i].empty())
      fprintf(stderr, "%s: no lock in %s (%s); starting without it\n", GAME_FULL_TITLE, folders[i].c_str(),
              strerror(errno));
  }
  return true;
}

void CPlayerFiles::ReleaseInstanceLock() {
  for (CInstanceLock& lock : s_aryLocks) lock.Release();
}

bool CPlayerFiles::FindDataFolder() {
  char sData[PATH_MAX];
  errno = 0;
  if (GetDataFolderPath(sData, sizeof(sData))) {
    Utils_CopyUTF8(g_sUserDataPath, sData, sizeof(g_sUserDataPath));
    s_nDataFolderError = 0;
    return true;
  }
  // Never the root or the working folder instead: without its folder the
  // game saves nothing.
  s_nDataFolderError = errno ? errno : ENOENT;
  g_sUserDataPath[0] = 0;
  return false;
}

void CPlayerFiles::CheckAtStart() {
  char sWhy[256];
  if (s_nDataFolderError) {
    ReasonText(s_nDataFolderError, sWhy, sizeof(sWhy));
    const std::string name = DataFolderName();
    Box(MB_OK | MB_ICONWARNING, "ERROR_DATAFOLDER",
        "The folder for your saved games, %s, could not be created (%s). You can play, but your towns will not be "
        "saved this time.",
        name.empty() ? "(no home folder)" : ShownPath(name).c_str(), sWhy);
  }

  if (const int nProblem = Profile_GetProblem()) {
    const std::string path = Profile_GetPreferencesPath();
    ReasonText(nProblem, sWhy, sizeof(sWhy));
    // Kept aside before anything is written; the player is told where.
    std::string kept;
    if (Profile_KeepAside(&kept))
      Box(MB_OK | MB_ICONWARNING, "ERROR_PREFERENCES_KEPTASIDE",
          "Your players and settings could not be read from %s (%s). That file is kept as %s, and the game "
          "starts with a new player.",
          ShownPath(path).c_str(), sWhy, ShownPath(kept).c_str());
    else
      Box(MB_OK | MB_ICONWARNING, "ERROR_PREFERENCES_UNUSABLE",
          "Your players and settings could not be read from %s (%s). The file is left as it is, so the game "
          "starts with a new player and does not save players or settings this time.",
          ShownPath(path).c_str(), sWhy);
  }

  // Preferences that can be read but not written (a folder that is full or
  // read-only, a name too long for the write's temporary file) are told
  // now: nothing the player does would be kept.
  if (Profile_GetProblem() == 0) {
    if (const int nErr = Profile_TestWrite()) {
      ReasonText(nErr, sWhy, sizeof(sWhy));
      const std::string path = Profile_GetPreferencesPath();
      Utils_LogTrace("The preferences %s cannot be written (%s)\n", path.c_str(), sWhy);
      Box(MB_OK | MB_ICONWARNING, "ERROR_PREFERENCES_NOTWRITABLE",
          "Your players and settings cannot be saved in %s (%s). You can play, but your progress and your towns "
          "cannot be saved until the game can write there.",
          ShownPath(path).c_str(), sWhy);
    }
  }

  FinishOrDropStagedTowns();
}

void CPlayerFiles::FinishOrDropStagedTowns() {
  // A way out writes the town to "<save>.tmp", then the preferences naming
  // it (and every town that waits to be put in place; older ones name
  // one), then renames it over the save. A kill between the two renames
  // leaves preferences that go with the staged town: its commit is
  // finished. Any other staged town (killed before the preferences were
  // replaced, or written by an older build) goes: the preferences on disk
  // go with the save. No other copy of the game runs, so no write is under
  // way.
  std::string stored;
  if (Profile_GetProblem() == 0) {
    std::vector<char> text(kMarksMax);
    GetPrivateProfileString("Misc", SAVEGAME_STAGED_KEY, "", text.data(), (DWORD)text.size(), g_sIniFile);
    stored = text.data();
  }
  const std::vector<std::string> marks = CSaveGame::SplitMarks(stored);
  // Why a town the preferences name could not be put in place (0: each
  // was, or none is named), and the marks of those that wait.
  int nNotFinished = 0;
  std::vector<std::string> waiting;
  DIR* pDir = g_sUserDataPath[0] ? opendir(g_sUserDataPath) : nullptr;
  if (!pDir && !marks.empty()) {
    nNotFinished = g_sUserDataPath[0] ? (errno ? errno : EIO) : ENOENT;
    waiting = marks;
    for (const std::string& mark : marks) CSaveGame::AddPendingStagedMark(mark, nNotFinished);
  }
  while (const dirent* pEntry = pDir ? readdir(pDir) : nullptr) {
    const std::string name = pEntry->d_name;
    const std::string kTail = ".sav.tmp";
    if (name.compare(0, 11, "Gablewood2_") != 0 || name.size() < kTail.size() ||
        name.compare(name.size() - kTail.size(), kTail.size(), kTail) != 0)
      continue;
    const std::string path = std::string(g_sUserDataPath) + name;
    const std::string mark = CSaveGame::MarkOfStagedFile(path.c_str());
    const auto named = std::find(marks.begin(), marks.end(), mark);
    if (!mark.empty() && named != marks.end()) {
      if (CSaveGame::FinishStagedFile(path.c_str())) {
        Utils_LogTrace("Finished the save of %s, interrupted after the preferences were written\n", path.c_str());
      } else {
        const int nErr = errno ? errno : EIO;
        if (!nNotFinished) nNotFinished = nErr;
        CSaveGame::AddPendingStagedMark(*named, nErr);
        waiting.push_back(*named);
        Utils_LogTrace(
            "The save of %s, interrupted after the preferences were written, could not be "
            "finished (%s); it is kept for a later start\n",
            path.c_str(), strerror(nErr));
      }
    } else if (unlink(path.c_str()) == 0) {
      Utils_LogTrace("Removed %s, left by a save that was interrupted\n", path.c_str());
    }
  }
  if (pDir) closedir(pDir);
  // The marks have served; the towns that wait stay named, so that the
  // start that can write there puts them in place, and a Continue before
  // then plays them.
  const std::string named = CSaveGame::JoinMarks(waiting);
  if (named != stored)
    WritePrivateProfileString("Misc", SAVEGAME_STAGED_KEY, named.empty() ? nullptr : named.c_str(), g_sIniFile);
  // Without a data folder the player has been told that nothing is saved.
  if (!nNotFinished || !g_sUserDataPath[0]) return;
  char sWhy[256];
  ReasonText(nNotFinished, sWhy, sizeof(sWhy));
  const std::string folder = g_sUserDataPath;
  Box(MB_OK | MB_ICONWARNING, "ERROR_SAVEGAME_NOTFINISHED",
      "The town you saved last could not be put in place in %s (%s). It is kept beside your saved game, and the "
      "game puts it in place as soon as it can write there.",
      ShownPath(folder).c_str(), sWhy);
}

bool CPlayerFiles::IsGameKey(const std::string& key) {
  // The options' sections, the score tables, and "Misc,<key>" of older
  // preferences.
  static const char* const s_arySections[] = {"Misc", "Levels", "Content", "Audio", "Display",
                                              "Internal", "Net", "Info", "Scores"};
  const size_t nEnd = key.find_first_of(":,");
  if (nEnd == std::string::npos) return false;
  const std::string section = key.substr(0, nEnd);
  for (const char* sName : s_arySections)
    if (section == sName) return true;
  if (g_sRegistryFolder[0] && section == g_sRegistryFolder) return true;
  // A profile's section.
  return section.size() > 4 && section.compare(0, 4, "User") == 0 &&
         section.find_first_not_of("0123456789", 4) == std::string::npos;
}

int CPlayerFiles::WhyPreferencesNotWhole(const CProfileData& data) {
  // A file that ends with the writer's closing line is whole as the game
  // wrote it (one cut before that line never gets here, see Profile.h).
  if (data.bClosed) return 0;
  // An older file: its keys are sorted and the profiles' sections come
  // last, in order, so a cut shows in the last section it counts. That one
  // is there up to its name (its id sorts before it), and a section that
  // begins as the game writes a profile holds the profile's last key too.
  // A damaged section before it is the profile list's own business.
  const auto count = data.values.find("Misc:NumUsers");
  // The count is written with the current profile's id, which sorts before
  // it: cut between the two.
  if (count == data.values.end() && data.values.count("Misc:DefaultUserGuid")) return EBADMSG;
  if (count != data.values.end()) {
    // A count that is not a number: every section is read as it stands.
    const char* sCount = count->second.c_str();
    char* pEnd = nullptr;
    const long nCount = strtol(sCount, &pEnd, 10);
    if (pEnd != sCount && *pEnd == 0 && nCount > 0) {
      const std::string last =
          "User" + std::to_string(nCount < USER_MGR_MAX_USERS ? nCount - 1 : USER_MGR_MAX_USERS - 1) + ":";
      if (!data.values.count(last + "Name")) return EBADMSG;
      if (data.values.count(last + "AllCasualLevelStatus") && !data.values.count(last + "VotedCity")) return EBADMSG;
    }
  }
  // A file that names no profile is a first start's, unless the profiles'
  // saved games are there: then it was cut before them (an older build
  // wrote its profiles with the rest, never a file without them).
  return NamesAProfile(data) || !DataFolderHoldsSaves() ? 0 : EBADMSG;
}

void CPlayerFiles::PrepareLog(const char* sPath) {
  struct stat st {};
  if (!sPath || stat(sPath, &st) != 0 || st.st_size < kLogMaxBytes / 4) return;
  const std::string old = std::string(sPath) + ".old";
  rename(sPath, old.c_str());
}

// ---------------------------------------------------------------------------
// Play

bool CPlayerFiles::WriteThroughProfile() {
  // Only a profile of the list read at start: a list that was never read
  // would be written over the stored one.
  if (!g_User.IsValid() || !g_UserMgr.GetUserFromGuid(g_User.GetGuid())) return true;
  return g_UserMgr.SaveCurrentUser();
}

void CPlayerFiles::NoteWriteFailedIn(bool bPreferences) { s_bFailedInPreferences = bPreferences; }

void CPlayerFiles::NoteTownSaved() { s_bTownLeftUnsaved = false; }

bool CPlayerFiles::ConfirmLeavingPlay() {
  if (!g_pSaveGameBody) return true;
  // Without a data folder the player was told at start that nothing is
  // saved.
  if (!g_sUserDataPath[0]) return true;
  s_bFailedInPreferences = false;
  const int nErr = g_pSaveGameBody->WriteOnLeaving(true);
  // Nothing here clears the mark of a town left unsaved: only a town
  // written does (NoteTownSaved).
  if (nErr == 0) return true;
  char sWhy[512];
  std::string folder = g_sUserDataPath;
  FailureText(nErr, sWhy, sizeof(sWhy), &folder);
  Utils_LogTrace("The town could not be saved on the way out (%s)\n", sWhy);
  // The advice follows the cause: room on the disk, or the right to write
  // in the folder of the file that could not be written.
  int nAnswer;
  const SaveTrouble trouble = TroubleOf(nErr);
  if (trouble == kNoRoom)
    nAnswer = Box(MB_YESNO | MB_DEFBUTTON2 | MB_ICONSTOP, "ERROR_SAVEGAME_LEAVE",
                  "Your town could not be saved: %s.\n\nLeave without saving it? Choose No to go back to your town, "
                  "make some room and try again.",
                  sWhy);
  else if (trouble == kReadOnly || trouble == kNoPermission)
    nAnswer = Box(MB_YESNO | MB_DEFBUTTON2 | MB_ICONSTOP, "ERROR_SAVEGAME_LEAVE_NOPERMISSION",
                  "Your town could not be saved: %s.\n\nLeave without saving it? Choose No to go back to your town, "
                  "allow the game to write in %s and try again.",
                  sWhy, ShownPath(folder).c_str());
  else
    nAnswer = Box(MB_YESNO | MB_DEFBUTTON2 | MB_ICONSTOP, "ERROR_SAVEGAME_LEAVE_OTHER",
                  "Your town could not be saved: %s.\n\nLeave without saving it? Choose No to go back to your town "
                  "and try again.",
                  sWhy);
  if (nAnswer == IDYES) {
    Utils_LogTrace("The player leaves without saving the town\n");
    s_bTownLeftUnsaved = true;
    return true;
  }
  if (MessageBox_IsEnding()) {
    // Told to end (before the box or while it was up): the last save stays
    // as it was.
    Utils_LogTrace("The game was told to end; the town is left unsaved, its last save kept\n");
    s_bTownLeftUnsaved = true;
    return true;
  }
  Utils_LogTrace("The player stays in the town\n");
  g_pSaveGameBody->OnStayInTown();
  return false;
}

bool CPlayerFiles::IsTownLeftUnsaved() { return s_bTownLeftUnsaved; }

void CPlayerFiles::FailureText(int nErr, char* sText, size_t nSize, std::string* pFolder) {
  char sWhy[256];
  ReasonText(nErr, sWhy, sizeof(sWhy));
  if (!s_bFailedInPreferences) {
    Utils_CopyUTF8(sText, sWhy, nSize);
    return;
  }
  const std::string path = Profile_GetPreferencesPath();
  if (pFolder) *pFolder = Folder(path) + "/";
  const char* sDefault = "your players and settings could not be written to %s (%s)";
  char sFormat[512];
  ZepInfoLoadString("ERROR_PREFERENCES_NOTWRITTEN", sFormat, sizeof(sFormat), sDefault);
  const std::string shown = ShownPath(path);
  if (!zifsnprintf_text(sText, nSize, sFormat, "ERROR_PREFERENCES_NOTWRITTEN", shown.c_str(), sWhy))
    zifsnprintf_text(sText, nSize, sDefault, "ERROR_PREFERENCES_NOTWRITTEN", shown.c_str(), sWhy);
}

void CPlayerFiles::TellLevelEndNotSaved(int nErr, bool bPassed) {
  char sWhy[512];
  std::string folder = g_sUserDataPath;
  FailureText(nErr, sWhy, sizeof(sWhy), &folder);
  Utils_LogTrace("The %s level could not be saved (%s)\n", bPassed ? "passed" : "failed", sWhy);
  // The advice follows the cause, as on the way out of play: room on the
  // disk, a disk that can be written, or the right to write in the folder
  // of the file that could not be written.
  struct Advice {
    const char* sKey;
    const char* sDefault;
  };
  static const Advice s_aryPass[] = {
      {"ERROR_SAVEGAME_PASS",
       "Your town could not be saved: %s.\n\nYour pass is kept while the game runs. Make some room, and it is saved "
       "again when you go on."},
      {"ERROR_SAVEGAME_PASS_READONLY",
       "Your town could not be saved: %s.\n\nYour pass is kept while the game runs. Once the disk that holds %s can "
       "be written again, it is saved when you go on."},
      {"ERROR_SAVEGAME_PASS_NOPERMISSION",
       "Your town could not be saved: %s.\n\nYour pass is kept while the game runs. Allow the game to write in %s, "
       "and it is saved again when you go on."},
      {"ERROR_SAVEGAME_PASS_OTHER",
       "Your town could not be saved: %s.\n\nYour pass is kept while the game runs, and the game tries again to save "
       "it when you go on."},
  };
  static const Advice s_aryFail[] = {
      {"ERROR_SAVEGAME_FAIL",
       "Your town could not be saved: %s.\n\nWhat the level earned is kept while the game runs. Make some room, and "
       "it is saved when you leave the town."},
      {"ERROR_SAVEGAME_FAIL_READONLY",
       "Your town could not be saved: %s.\n\nWhat the level earned is kept while the game runs. Once the disk that "
       "holds %s can be written again, it is saved when you leave the town."},
      {"ERROR_SAVEGAME_FAIL_NOPERMISSION",
       "Your town could not be saved: %s.\n\nWhat the level earned is kept while the game runs. Allow the game to "
       "write in %s, and it is saved when you leave the town."},
      {"ERROR_SAVEGAME_FAIL_OTHER",
       "Your town could not be saved: %s.\n\nWhat the level earned is kept while the game runs, and the game tries "
       "again to save it when you leave the town."},
  };
  const SaveTrouble trouble = TroubleOf(nErr);
  const Advice& advice = (bPassed ? s_aryPass : s_aryFail)[trouble];
  if (trouble == kReadOnly || trouble == kNoPermission)
    Box(MB_OK | MB_ICONSTOP, advice.sKey, advice.sDefault, sWhy, ShownPath(folder).c_str());
  else
    Box(MB_OK | MB_ICONSTOP, advice.sKey, advice.sDefault, sWhy);
}

bool CPlayerFiles::KeepUnreadableSave(int nMode, int nErr) {
  char sName[USER_SAVE_NAME_SIZE] = "";
  if (!g_User.GetSaveFileName(sName, nMode) || !sName[0]) return false;
  std::string kept;
  if (!FileKeep_MoveAside(sName, "damaged", &kept)) {
    Utils_LogTrace("The saved game %s could not be kept aside (%s)\n", sName, strerror(errno));
    return false;
  }
  char sWhy[256];
  ReasonText(nErr, sWhy, sizeof(sWhy));
  const std::string line =
      std::string("The saved game ") + sName + " could not be loaded (" + sWhy + ") and is kept as " + kept;
  Note(line.c_str());
  Box(MB_OK | MB_ICONWARNING, "ERROR_LOADGAME_KEPTASIDE",
      "Your saved game could not be loaded (%s). It is kept as %s and will not be written over.", sWhy,
      ShownPath(kept).c_str());
  return true;
}

// ---------------------------------------------------------------------------
// Texts

void CPlayerFiles::ReasonText(int nErr, char* sText, size_t nSize) {
  if (!sText || nSize == 0) return;
  struct Reason {
    int nErr;
    const char* sKey;
    const char* sDefault;
  };
  static const Reason s_aryReasons[] = {
      {0, "ZPS_FILE_DAMAGED", "its contents are damaged"},
      {EILSEQ, "ZPS_FILE_DAMAGED", "its contents are damaged"},
      {ENODATA, "ZPS_FILE_EMPTY", "it is empty"},
      {EBADMSG, "ZPS_FILE_CUT", "it was cut short"},
      {ENAMETOOLONG, "ZPS_FILE_NAMETOOLONG", "its name is too long for the system"},
      {ENOSPC, "ZPS_FILE_DISKFULL", "the disk is full"},
      {EDQUOT, "ZPS_FILE_DISKFULL", "the disk is full"},
      {EACCES, "ZPS_FILE_NOPERMISSION", "there is no permission to use it"},
      {EPERM, "ZPS_FILE_NOPERMISSION", "there is no permission to use it"},
      {EROFS, "ZPS_FILE_READONLY", "the disk can only be read"},
      {EISDIR, "ZPS_FILE_FOLDER", "a folder stands in its place"},
      {ENOTDIR, "ZPS_FILE_NOTFOLDER", "a file stands where its folder should be"},
      {EFBIG, "ZPS_FILE_TOOLARGE", "it is too large"},
      {ENOENT, "ZPS_FILE_NOFOLDER", "its folder is not there"},
  };
  for (const Reason& r : s_aryReasons) {
    if (r.nErr != nErr) continue;
    ZepInfoLoadString(r.sKey, sText, (int)nSize, r.sDefault);
    return;
  }
  Utils_CopyUTF8(sText, strerror(nErr), nSize);
}
