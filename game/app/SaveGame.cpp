#include "game/app/SaveGame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/PlayerFiles.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "lib/encrypt/ZepEncrypt.h"
#include "lib/std/ZepRand.h"
#include "platform/FileKeep.h"
#include "platform/InstanceLock.h"
#include "platform/Profile.h"

BYTE g_SaveData[SAVEGAME_FILE_SIZE];
DWORD g_dwSaveDataSize = 0;
bool g_bUseSaveGameData = false;
CSaveGameBody* g_pSaveGameBody = nullptr;

namespace {

// The file images of the two writers and of the reader. The writers' bytes
// after the text are whatever the image held before (zero the first time).
// The reader's image has one zero byte more, so the text always ends.
BYTE s_aryFileImage[SAVEGAME_FILE_SIZE];
BYTE s_aryRandomFileImage[SAVEGAME_FILE_SIZE];
BYTE s_aryReadImage[SAVEGAME_FILE_SIZE + 1];
int s_nLastError = 0;
bool s_bKeptAside = false;

bool SaveEngineValid() { return g_pTrov && g_pTrov->IsValid(); }

// The temporary file a save is written to before it replaces the save.
bool TempFileName(const char* sPath, char* sTemp, size_t nSize) {
  return snprintf(sTemp, nSize, "%s.tmp", sPath) < (int)nSize;
}

// The save file the staged town replaces ("" when none is staged), and its
// mark (see GetStagedMarks).
char s_sStagedPath[USER_SAVE_NAME_SIZE] = "";
std::string s_sStagedMark;
// The staged towns the preferences named at start that wait to be put in
// place, and why each last try failed (see AddPendingStagedMark).
struct PendingTown {
  std::string sMark;
  int nErr;
};
std::vector<PendingTown> s_aryPending;

// The save a mark names: its file name, up to the first blank.
std::string MarkedSaveName(const std::string& mark) { return mark.substr(0, mark.find(' ')); }

// The file name of a save path.
const char* SaveNameOf(const char* sPath) {
  const char* sName = strrchr(sPath, '/');
  return sName ? sName + 1 : sPath;
}

// The waiting town of the save at sPath (null when none waits).
const PendingTown* PendingFor(const char* sPath) {
  for (const PendingTown& town : s_aryPending)
    if (MarkedSaveName(town.sMark) == SaveNameOf(sPath)) return &town;
  return nullptr;
}

// The save file name of the current profile for a mode (USER_SAVE_NAME_SIZE
// bytes). A staged town waiting to be put in place is tried first.
bool GetSaveFileName(char* sName, int nMode) {
  CSaveGame::FinishPendingStagedTowns();
  g_UserMgr.UpdateDefaultUser();
  sName[0] = 0;
  return g_User.GetSaveFileName(sName, nMode) && sName[0];
}

// The mark of a file's bytes: the save's name (without its folder), the
// length and a 64-bit FNV-1a sum, e.g. "Gablewood2_Campaign_x.sav 190000
// 5c1f...".
std::string MarkOf(const char* sSavePath, const BYTE* pBytes, size_t nBytes) {
  uint64_t nSum = 1469598103934665603ull;
  for (size_t i = 0; i < nBytes; i++) {
    nSum ^= pBytes[i];
    nSum *= 1099511628211ull;
  }
  const char* sName = strrchr(sSavePath, '/');
  sName = sName ? sName + 1 : sSavePath;
  char sText[64];
  snprintf(sText, sizeof(sText), " %zu %016llx", nBytes, (unsigned long long)nSum);
  return std::string(sName) + sText;
}

bool Fail(int nErr) {
  s_nLastError = nErr;
  errno = nErr;
  return false;
}

}  // namespace

bool CSaveGame::WriteBody(const BYTE* pBody, DWORD nBody, BYTE* pImage) {
  if (!pBody || nBody == 0) return false;
  if (nBody > SAVEGAME_MAX_BODY_SIZE) {
    Utils_LogTrace("CGameMgr::SaveGameDataToFile() - Save data too large! (%u / %u)\n", (unsigned)nBody,
                   (unsigned)SAVEGAME_MAX_BODY_SIZE);
    return false;
  }
  return zepEncryptFromBuf(pBody, (int)nBody, reinterpret_cast<char*>(pImage), SAVEGAME_FILE_SIZE, 0);
}

bool CSaveGame::MakeFileImage(const BYTE* pBody, DWORD nBody, int nMode, BYTE* pImage) {
  if (!pImage || !WriteBody(pBody, nBody, pImage)) return false;
  pImage[SAVEGAME_VERSION_OFFSET] = SAVEGAME_VERSION;
  pImage[SAVEGAME_MODE_OFFSET] = (BYTE)nMode;
  return true;
}

bool CSaveGame::WriteFileReplacing(const char* sPath, const BYTE* pImage, DWORD nSize) {
  if (!WriteTempFile(sPath, pImage, nSize)) return false;
  if (RenameTempFile(sPath)) return true;
  // No preferences name this temporary file: it goes.
  const int nErr = errno;
  char sTemp[USER_SAVE_NAME_SIZE + 8];
  if (TempFileName(sPath, sTemp, sizeof(sTemp))) unlink(sTemp);
  return Fail(nErr);
}

bool CSaveGame::WriteTempFile(const char* sPath, const BYTE* pImage, DWORD nSize) {
  if (!sPath || !sPath[0] || !pImage) return Fail(EINVAL);
  // A copy of the game (a fork) never writes the player's saves.
  if (CInstanceLock::IsForkedCopy()) return Fail(EPERM);
  // Something that is not a file at the path is never replaced.
  struct stat st {};
  if (stat(sPath, &st) == 0 && !S_ISREG(st.st_mode)) return Fail(S_ISDIR(st.st_mode) ? EISDIR : EEXIST);
  char sTemp[USER_SAVE_NAME_SIZE + 8];
  if (!TempFileName(sPath, sTemp, sizeof(sTemp))) return Fail(ENAMETOOLONG);
  int fd = open(sTemp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(errno);
  DWORD nDone = 0;
  int nErr = 0;
  while (nDone < nSize) {
    ssize_t n = write(fd, pImage + nDone, nSize - nDone);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      nErr = n < 0 ? errno : EIO;
      break;
    }
    nDone += (DWORD)n;
  }
  if (!nErr && fsync(fd) != 0) nErr = errno;
  if (close(fd) != 0 && !nErr) nErr = errno;
  if (!nErr) {
    // Its name flushed too: the preferences may name it next.
    FileKeep_SyncFolderOf(sTemp);
    return true;
  }
  unlink(sTemp);
  return Fail(nErr);
}

bool CSaveGame::RenameTempFile(const char* sPath) {
  char sTemp[USER_SAVE_NAME_SIZE + 8];
  if (!sPath || !TempFileName(sPath, sTemp, sizeof(sTemp))) return Fail(EINVAL);
  if (rename(sTemp, sPath) == 0) {
    FileKeep_SyncFolderOf(sPath);
    return true;
  }
  // The staged file stays: preferences written before this rename may name
  // it, and the next start puts it in place or drops it.
  return Fail(errno);
}

bool CSaveGame::ReadFileImage(const BYTE* pImage, DWORD nRead, BYTE* pOut, DWORD* pnBody, int* pnMode) {
  if (!pImage || !pOut) return false;
  if (nRead < SAVEGAME_FILE_SIZE) {
    Utils_LogTrace("CGameMgr::LoadGame() - Unable to read all the data from the save file!");
    return false;
  }
  if (pImage[SAVEGAME_VERSION_OFFSET] != SAVEGAME_VERSION) {
    Utils_LogTrace("CGameMgr::LoadGame() - Save file version mismatch! (%i / %i)", (int)pImage[SAVEGAME_VERSION_OFFSET],
                   SAVEGAME_VERSION);
    return false;
  }
  const int nMode = pImage[SAVEGAME_MODE_OFFSET];
  if (nMode != 0 && nMode != 1) {
    Utils_LogTrace("CGameMgr::LoadGame() - Invalid game mode in save data!");
    return false;
  }
  if (pnMode) *pnMode = nMode;
  // The text must end inside the image.
  int nCount = 0;
  if (!memchr(pImage, 0, SAVEGAME_FILE_SIZE) ||
      !zepDecryptToBuf(reinterpret_cast<const char*>(pImage), pOut, SAVEGAME_FILE_SIZE, &nCount, 0)) {
    Utils_LogTrace("CGameMgr::LoadGame() - Unable to decrypt the save data!");
    return false;
  }
  if (pnBody) *pnBody = (DWORD)nCount;
  return true;
}

bool CSaveGame::SaveGameDataToMemory() {
  if (!g_pSaveGameBody || !SaveEngineValid()) return false;
  BYTE* pEnd = g_pSaveGameBody->Save(g_SaveData, SAVEGAME_FILE_SIZE);
  if (!pEnd || pEnd < g_SaveData || pEnd > g_SaveData + SAVEGAME_FILE_SIZE) return false;
  g_dwSaveDataSize = (DWORD)(pEnd - g_SaveData);
  return true;
}

bool CSaveGame::SaveGameDataToFile() {
  return StageGameDataToFile() && CommitStagedGameData();
}

bool CSaveGame::StageGameDataToFile() {
  DiscardStagedGameData();
  if (!g_pSaveGameBody || !SaveEngineValid()) return Fail(EINVAL);
  char sName[USER_SAVE_NAME_SIZE];
  // No name: no data folder (the player was told at start).
  if (!GetSaveFileName(sName, g_nPlayMode)) return Fail(ENOENT);
  // The town staged before, that the preferences name, is never written
  // over: it must be put in place first.
  if (const PendingTown* pWaiting = PendingFor(sName)) return Fail(pWaiting->nErr ? pWaiting->nErr : EIO);
  if (!MakeFileImage(g_SaveData, g_dwSaveDataSize, g_nPlayMode, s_aryFileImage)) return Fail(EFBIG);
  if (!WriteTempFile(sName, s_aryFileImage, SAVEGAME_FILE_SIZE)) return false;
  snprintf(s_sStagedPath, sizeof(s_sStagedPath), "%s", sName);
  s_sStagedMark = MarkOf(sName, s_aryFileImage, SAVEGAME_FILE_SIZE);
  return true;
}

bool CSaveGame::CommitStagedGameData() {
  if (!s_sStagedPath[0]) return Fail(ENOENT);
  const bool bOk = RenameTempFile(s_sStagedPath);
  s_sStagedPath[0] = 0;
  s_sStagedMark.clear();
  return bOk;
}

void CSaveGame::DiscardStagedGameData() {
  if (!s_sStagedPath[0]) return;
  char sTemp[USER_SAVE_NAME_SIZE + 8];
  if (TempFileName(s_sStagedPath, sTemp, sizeof(sTemp))) unlink(sTemp);
  s_sStagedPath[0] = 0;
  s_sStagedMark.clear();
}

std::string CSaveGame::GetStagedMarks() {
  std::vector<std::string> marks;
  if (!s_sStagedMark.empty()) marks.push_back(s_sStagedMark);
  for (const PendingTown& town : s_aryPending) marks.push_back(town.sMark);
  return JoinMarks(marks);
}

std::string CSaveGame::JoinMarks(const std::vector<std::string>& marks) {
  std::string text;
  for (const std::string& mark : marks) {
    if (!text.empty()) text += SAVEGAME_MARK_SEPARATOR;
    text += mark;
  }
  return text;
}

std::vector<std::string> CSaveGame::SplitMarks(const std::string& sMarks) {
  std::vector<std::string> marks;
  for (size_t at = 0; at < sMarks.size();) {
    size_t end = sMarks.find(SAVEGAME_MARK_SEPARATOR, at);
    if (end == std::string::npos) end = sMarks.size();
    if (end > at) marks.push_back(sMarks.substr(at, end - at));
    at = end + 1;
  }
  return marks;
}

void CSaveGame::AddPendingStagedMark(const std::string& sMark, int nErr) {
  if (sMark.empty()) return;
  for (PendingTown& town : s_aryPending)
    if (town.sMark == sMark) {
      town.nErr = nErr;
      return;
    }
  s_aryPending.push_back(PendingTown{sMark, nErr});
}

void CSaveGame::ClearPendingStagedMarks() { s_aryPending.clear(); }

void CSaveGame::ForgetPendingStagedTown(const char* sSavePath) {
  if (!sSavePath) return;
  for (auto it = s_aryPending.begin(); it != s_aryPending.end();)
    it = MarkedSaveName(it->sMark) == SaveNameOf(sSavePath) ? s_aryPending.erase(it) : it + 1;
}

bool CSaveGame::FinishPendingStagedTowns() {
  if (s_aryPending.empty()) return true;
  if (!g_sUserDataPath[0]) return false;
  const size_t nWaiting = s_aryPending.size();
  for (auto it = s_aryPending.begin(); it != s_aryPending.end();) {
    const std::string temp = std::string(g_sUserDataPath) + MarkedSaveName(it->sMark) + ".tmp";
    if (IsStagedFileMarked(temp.c_str(), it->sMark.c_str())) {
      if (!FinishStagedFile(temp.c_str())) {
        it->nErr = errno;
        ++it;
        continue;
      }
      Utils_LogTrace("Finished the save of %s, which waited to be put in place\n", temp.c_str());
    } else {
      // Gone or changed since the start (not by the game): nothing is left
      // to finish.
      Utils_LogTrace("The staged town %s the preferences named is no longer there\n", temp.c_str());
    }
    it = s_aryPending.erase(it);
  }
  if (s_aryPending.size() != nWaiting) {
    // The preferences name only the towns that still wait.
    const std::string marks = GetStagedMarks();
    WritePrivateProfileString("Misc", SAVEGAME_STAGED_KEY, marks.empty() ? nullptr : marks.c_str(), g_sIniFile);
  }
  return s_aryPending.empty();
}

std::string CSaveGame::MarkOfStagedFile(const char* sTemp) {
  const size_t nTail = 4;  // ".tmp"
  if (!sTemp || strlen(sTemp) <= nTail) return std::string();
  const std::string save(sTemp, strlen(sTemp) - nTail);
  FILE* pFile = fopen(sTemp, "rb");
  if (!pFile) return std::string();
  // One byte more than a whole save: a longer file is not the one staged.
  static BYTE s_aryStaged[SAVEGAME_FILE_SIZE + 1];
  const size_t nRead = fread(s_aryStaged, 1, sizeof(s_aryStaged), pFile);
  const bool bError = ferror(pFile) != 0;
  fclose(pFile);
  return !bError && nRead == SAVEGAME_FILE_SIZE ? MarkOf(save.c_str(), s_aryStaged, nRead) : std::string();
}

bool CSaveGame::IsStagedFileMarked(const char* sTemp, const char* sMark) {
  return sMark && sMark[0] && MarkOfStagedFile(sTemp) == sMark;
}

bool CSaveGame::FinishStagedFile(const char* sTemp) {
  const size_t nTail = 4;  // ".tmp"
  if (!sTemp || strlen(sTemp) <= nTail) return Fail(EINVAL);
  const std::string save(sTemp, strlen(sTemp) - nTail);
  return RenameTempFile(save.c_str());
}

bool CSaveGame::SaveGame() {
  if (!g_pSaveGameBody || !SaveEngineValid()) return false;
  char sName[USER_SAVE_NAME_SIZE];
  if (!GetSaveFileName(sName, g_nPlayMode)) return false;
  for (int i = 0; i < SAVEGAME_FILE_SIZE; i++) g_SaveData[i] = (BYTE)Zep_GetRandom(0, 255);
  BYTE* pEnd = g_pSaveGameBody->Save(g_SaveData, SAVEGAME_FILE_SIZE);
  if (!pEnd || pEnd < g_SaveData || pEnd > g_SaveData + SAVEGAME_FILE_SIZE) return false;
  const DWORD nBody = (DWORD)(pEnd - g_SaveData);
  if (!MakeFileImage(g_SaveData, nBody, g_nPlayMode, s_aryRandomFileImage)) return false;
  return WriteFileReplacing(sName, s_aryRandomFileImage, SAVEGAME_FILE_SIZE);
}

bool CSaveGame::LoadGame() {
  s_bKeptAside = false;
  if (!SaveEngineValid()) return false;
  char sName[USER_SAVE_NAME_SIZE];
  const int nFileMode = g_nPlayMode;
  if (!GetSaveFileName(sName, nFileMode)) return false;
  // A staged town still waiting to take the save's place is the town the
  // preferences go with.
  std::string path = sName;
  if (PendingFor(sName)) {
    path += ".tmp";
    Utils_LogTrace("Loading the staged town %s, which waits to be put in place\n", path.c_str());
  }
  FILE* pFile = fopen(path.c_str(), "rb");
  if (!pFile) {
    // A missing file is no failure to tell about; one that is there and
    // cannot be read is kept aside, never written over by the next save.
    if (errno != ENOENT) s_bKeptAside = CPlayerFiles::KeepUnreadableSave(nFileMode, errno);
    return false;
  }
  DWORD nRead = 0;
  int nReadErr = 0;
  while (nRead < SAVEGAME_FILE_SIZE) {
    size_t n = fread(s_aryReadImage + nRead, 1, SAVEGAME_FILE_SIZE - nRead, pFile);
    if (n == 0) {
      if (ferror(pFile)) nReadErr = errno;
      break;
    }
    nRead += (DWORD)n;
  }
  fclose(pFile);
  s_aryReadImage[SAVEGAME_FILE_SIZE] = 0;

  int nMode = g_nPlayMode;
  DWORD nBody = 0;
  const bool bOk = ReadFileImage(s_aryReadImage, nRead, g_SaveData, &nBody, &nMode);
  g_nPlayMode = nMode;
  if (!bOk) {
    s_bKeptAside = CPlayerFiles::KeepUnreadableSave(nFileMode, nReadErr);
    return false;
  }
  g_dwSaveDataSize = nBody;
  g_bUseSaveGameData = true;
  g_StateMgr.SetState(GAMESTATE_PLAY);
  return true;
}

bool CSaveGame::ExistValidSaveFile(int nMode) {
  char sName[USER_SAVE_NAME_SIZE];
  if (!GetSaveFileName(sName, nMode)) return false;
  if (PendingFor(sName)) return true;
  // A save that cannot be read is no missing save: offered, it fails to
  // load and is kept aside instead of being written over by a new game.
  struct stat st {};
  return stat(sName, &st) == 0;
}

bool CSaveGame::DeleteSaveFile(int nMode) {
  char sName[USER_SAVE_NAME_SIZE];
  if (!GetSaveFileName(sName, nMode)) return false;
  // Only a save file: something else at its name is not ours to remove.
  struct stat st {};
  if (stat(sName, &st) == 0 && !S_ISREG(st.st_mode)) return false;
  return remove(sName) == 0;
}

int CSaveGame::GetLastError() { return s_nLastError; }

bool CSaveGame::WasKeptAside() { return s_bKeptAside; }
