#include "game/app/UserMgr.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/SaveGame.h"
#include "platform/Profile.h"

CUserMgr g_UserMgr;

CUserMgr::CUserMgr() : m_nNumUsers(0), m_aryUnreadSections{}, m_aryHeld{} {}

CUserMgr::~CUserMgr() { Term(); }

bool CUserMgr::Init() {
  Term();
  m_nNumUsers = 0;
  return true;
}

void CUserMgr::Term() { Clear(); }

void CUserMgr::Clear() {
  for (CUser& user : m_aryUsers) user.Clear();
  m_nNumUsers = 0;
  for (bool& unread : m_aryUnreadSections) unread = false;
  for (HeldCareer& held : m_aryHeld) held.sGuid[0] = 0;
  m_aryDeleted.clear();
}

void CUserMgr::HoldCareerOnDisk(const char* sGuid, int64_t nCareer) {
  if (!sGuid || !sGuid[0]) return;
  HeldCareer* pPlace = nullptr;
  for (HeldCareer& held : m_aryHeld) {
    if (strcmp(held.sGuid, sGuid) == 0) {
      pPlace = &held;
      break;
    }
    if (!pPlace && !held.sGuid[0]) pPlace = &held;
  }
  // Every place taken (it cannot be: a deleted profile gives its place
  // back): the first.
  if (!pPlace) pPlace = &m_aryHeld[0];
  snprintf(pPlace->sGuid, sizeof(pPlace->sGuid), "%s", sGuid);
  pPlace->nCareer = nCareer;
}

void CUserMgr::ReleaseCareerOnDisk(const char* sGuid) {
  if (!sGuid || !sGuid[0]) return;
  for (HeldCareer& held : m_aryHeld)
    if (strcmp(held.sGuid, sGuid) == 0) held.sGuid[0] = 0;
}

bool CUserMgr::GetHeldCareer(const char* sGuid, int64_t* pnCareer) const {
  if (!sGuid || !sGuid[0]) return false;
  for (const HeldCareer& held : m_aryHeld) {
    if (strcmp(held.sGuid, sGuid) != 0) continue;
    if (pnCareer) *pnCareer = held.nCareer;
    return true;
  }
  return false;
}

int CUserMgr::GetNumUnreadSections() const {
  int n = 0;
  for (bool unread : m_aryUnreadSections) n += unread ? 1 : 0;
  return n;
}

CUser* CUserMgr::GetUserAt(int i) { return (i >= 0 && i < m_nNumUsers) ? &m_aryUsers[i] : nullptr; }

CUser* CUserMgr::GetUserFromName(const char* name) {
  if (!name) return nullptr;
  for (int i = 0; i < m_nNumUsers; i++) {
    if (strcasecmp(m_aryUsers[i].GetName(), name) == 0) return &m_aryUsers[i];
  }
  return nullptr;
}

CUser* CUserMgr::GetUserFromGuid(const char* id) {
  if (!id) return nullptr;
  for (int i = 0; i < m_nNumUsers; i++) {
    if (strcmp(m_aryUsers[i].GetGuid(), id) == 0) return &m_aryUsers[i];
  }
  return nullptr;
}

bool CUserMgr::AddUser(const char* name, bool makeCurrent) {
  if (!name || !name[0] || IsFull()) return false;
  CUser& user = m_aryUsers[m_nNumUsers];
  user.Init(name);
  if (makeCurrent) g_User.Copy(user);
  m_nNumUsers++;
  WriteThrough();
  return true;
}

bool CUserMgr::DeleteUser(const char* id) {
  if (!id || m_nNumUsers == 0) return false;
  int found = -1;
  for (int i = 0; i < m_nNumUsers; i++) {
    if (strcmp(m_aryUsers[i].GetGuid(), id) == 0) {
      found = i;
      break;
    }
  }
  if (found < 0) return false;
  // The id may be the entry's own or g_User's, which the list and the
  // choice of the current profile move over.
  CUser gone;
  gone.Copy(m_aryUsers[found]);
  ReleaseCareerOnDisk(gone.GetGuid());
  for (int i = found; i + 1 < m_nNumUsers; i++) m_aryUsers[i].Copy(m_aryUsers[i + 1]);
  m_nNumUsers--;
  m_aryUsers[m_nNumUsers].Clear();
  // The current profile deleted: the first one left takes its place, and
  // the list names it, never the one gone. What the current profile did so
  // far goes with the list (WriteThrough).
  if (strcmp(g_User.GetGuid(), gone.GetGuid()) == 0) {
    g_User.Clear();
    if (m_nNumUsers > 0) g_User.Copy(m_aryUsers[0]);
  }
  // The player was told that all of the profile's progress goes: its saved
  // games go with it, once the list without it is on disk (a list that
  // could not be written still names it at the next start). That list
  // names it as deleted while they are there, so that a start after a kill
  // before they are removed removes them. No town of it waits any more.
  for (int nMode = 0; nMode < 2; nMode++) {
    char sName[USER_SAVE_NAME_SIZE];
    if (gone.GetSaveFileName(sName, nMode)) CSaveGame::ForgetPendingStagedTown(sName);
  }
  if (!SavedGameFiles(gone.GetGuid()).empty()) m_aryDeleted.push_back(gone.GetGuid());
  if (WriteThrough()) {
    FinishDeletions();
  } else {
    Utils_LogTrace("CUserMgr::DeleteUser : the list could not be written; the saved games of %s stay\n",
                   gone.GetGuid());
  }
  return true;
}

bool CUserMgr::FinishDeletions() {
  if (m_aryDeleted.empty()) return true;
  const size_t nNamed = m_aryDeleted.size();
  for (auto it = m_aryDeleted.begin(); it != m_aryDeleted.end();) {
    // A profile of the list is no deleted one, whatever names it.
    if (GetUserFromGuid(it->c_str()) || RemoveSavedGames(it->c_str()))
      it = m_aryDeleted.erase(it);
    else
      ++it;
  }
  if (m_aryDeleted.size() != nNamed) {
    // The list names only the deleted profiles whose saved games are left.
    const std::string text = DeletedText();
    WritePrivateProfileString("Misc", USER_MGR_DELETED_KEY, text.empty() ? nullptr : text.c_str(), g_sIniFile);
  }
  return m_aryDeleted.empty();
}

std::string CUserMgr::DeletedText() const {
  std::string text;
  for (const std::string& guid : m_aryDeleted) text += (text.empty() ? "" : "/") + guid;
  return text;
}

std::vector<std::string> CUserMgr::SavedGameFiles(const char* sGuid) {
  std::vector<std::string> files;
  for (int nMode = 0; nMode < 2; nMode++) {
    char sName[USER_SAVE_NAME_SIZE];
    if (!CUser::SaveFileNameOf(sGuid, sName, nMode)) continue;
    // A town staged beside the save goes too: it would take the save's
    // place at the next start. Only files: something else at their names
    // is not ours to remove.
    for (const std::string& path : {std::string(sName), std::string(sName) + ".tmp"}) {
      struct stat st {};
      if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.push_back(path);
    }
  }
  return files;
}

bool CUserMgr::RemoveSavedGames(const char* sGuid) {
  // Without a data folder nothing can be looked at: they stay named.
  if (!g_sUserDataPath[0]) return false;
  for (const std::string& path : SavedGameFiles(sGuid)) {
    if (unlink(path.c_str()) == 0)
      Utils_LogTrace("Removed %s with its profile\n", path.c_str());
    else
      Utils_LogTrace("%s could not be removed with its profile (%s)\n", path.c_str(), strerror(errno));
  }
  return SavedGameFiles(sGuid).empty();
}

void CUserMgr::MakeDefaultName(char* name, size_t size, bool& guest) {
  guest = false;
  if (Utils_GetSystemUserName(name, size < 25 ? size : 25)) return;
  guest = true;
  char text[256];
  ZepInfoLoadString("ZPS_USER_GUEST", text, sizeof(text), "");
  Utils_CopyUTF8(name, text, size);
}

void CUserMgr::UpdateDefaultUser() {
  if (m_nNumUsers == 0) {
    char name[USER_NAME_SIZE];
    bool guest;
    MakeDefaultName(name, sizeof(name), guest);
    if (AddUser(name, true) && guest) {
      m_aryUsers[0].SetScoreName("");
      g_User.Copy(m_aryUsers[0]);
      WriteThrough();
    }
  }
  if (g_User.IsValid()) return;
  if (m_nNumUsers > 0) {
    // The first profile, as it is: the name it posts scores under is its
    // own (only a new guest starts without one).
    g_User.Copy(m_aryUsers[0]);
    return;
  }
  char name[USER_NAME_SIZE];
  bool guest;
  MakeDefaultName(name, sizeof(name), guest);
  if (AddUser(name, true) && guest) g_User.SetScoreName("");
}

int CUserMgr::Save(const char* file, const char* currentId) {
  if (!file) return 0;
  // One replacement of the preferences for the whole list; every write
  // and the replacement must succeed for the list to be written.
  Profile_BeginBatch();
  bool bWritten = true;
  // Profiles go to the sections in order, past the sections that could not
  // be read at start: those are never written over. "NumUsers" covers them
  // too, so that the next start still finds (and skips) them.
  int aSections[USER_MGR_MAX_USERS];
  int nSection = 0, nSpan = 0;
  for (int i = 0; i < m_nNumUsers; i++) {
    while (nSection < USER_MGR_MAX_USERS && m_aryUnreadSections[nSection]) nSection++;
    aSections[i] = nSection++;
  }
  for (int s = 0; s < USER_MGR_MAX_USERS; s++)
    if (m_aryUnreadSections[s]) nSpan = s + 1;
  if (m_nNumUsers > 0 && aSections[m_nNumUsers - 1] + 1 > nSpan) nSpan = aSections[m_nNumUsers - 1] + 1;
  bWritten &= WritePrivateProfileInt("Misc", "NumUsers", nSpan, file) != 0;
  bWritten &= WritePrivateProfileString("Misc", "DefaultUserGuid", currentId ? currentId : "None", file) != 0;
  // The towns staged beside their saves go with this list: the file names
  // them, so that a start after a kill before a commit knows each for a
  // town of these profiles (see CPlayerFiles::CheckAtStart). Without one,
  // the file names none: a town staged before and not put in place goes
  // with nothing written now.
  const std::string staged = CSaveGame::GetStagedMarks();
  if (!staged.empty())
    bWritten &= WritePrivateProfileString("Misc", SAVEGAME_STAGED_KEY, staged.c_str(), file) != 0;
  else
    WritePrivateProfileString("Misc", SAVEGAME_STAGED_KEY, nullptr, file);
  // The deleted profiles whose saved games are still there: a start after
  // a kill before their removal removes them.
  const std::string deleted = DeletedText();
  if (!deleted.empty())
    bWritten &= WritePrivateProfileString("Misc", USER_MGR_DELETED_KEY, deleted.c_str(), file) != 0;
  else
    WritePrivateProfileString("Misc", USER_MGR_DELETED_KEY, nullptr, file);
  const CUser* aryWritten[USER_MGR_MAX_USERS] = {};
  for (int i = 0; i < m_nNumUsers; i++) aryWritten[aSections[i]] = &m_aryUsers[i];
  for (int s = 0; s < USER_MGR_MAX_USERS; s++) {
    // The sections that could not be read stay as they are.
    if (m_aryUnreadSections[s]) continue;
    char section[32];
    snprintf(section, sizeof(section), "User%i", s);
    // A section that now holds no profile (its profile was deleted, or
    // moved to an earlier section) or another one loses every key first:
    // the next start would read it again, and a count that cannot be read
    // brings back every section there is.
    char sOnDisk[USER_GUID_SIZE] = "";
    GetPrivateProfileString(section, "Guid", "", sOnDisk, sizeof(sOnDisk), file);
    if (!aryWritten[s] || strcmp(sOnDisk, aryWritten[s]->GetGuid()) != 0)
      for (const std::string& key : Profile_KeysOf(section))
        WritePrivateProfileString(section, key.c_str(), nullptr, file);
    if (!aryWritten[s]) continue;
    int64_t nHeld = 0;
    if (GetHeldCareer(aryWritten[s]->GetGuid(), &nHeld)) {
      CUser held;
      held.Copy(*aryWritten[s]);
      held.SetCareerEarnings(nHeld);
      held.Save(section, file);
    } else {
      aryWritten[s]->Save(section, file);
    }
  }
  if (!Profile_EndBatch()) bWritten = false;
  if (!bWritten) Utils_LogTrace("CUserMgr::Save : the profiles could not be written\n");
  return bWritten ? m_nNumUsers : -1;
}

int CUserMgr::Load(const char* file) {
  if (!file) return 0;
  for (bool& unread : m_aryUnreadSections) unread = false;
  // A count that is not a number does not tell how many sections there
  // are: every section that holds a profile is read.
  int stored = USER_MGR_MAX_USERS;
  char text[32];
  if (GetPrivateProfileString("Misc", "NumUsers", "0", text, sizeof(text), file) > 0) {
    char* end = nullptr;
    long value = strtol(text, &end, 10);
    if (end != text && *end == 0)
      stored = value < 0 ? 0 : value > USER_MGR_MAX_USERS ? USER_MGR_MAX_USERS : (int)value;
    else
      Utils_LogTrace("CUserMgr::Load : NumUsers \"%s\" is not a number, looking at every profile\n",
                     Profile_Excerpt(text).c_str());
  }
  int count = 0;
  for (int i = 0; i < stored; i++) {
    char section[32];
    snprintf(section, sizeof(section), "User%i", i);
    CUser& user = m_aryUsers[count];
    // A section without a name holds no profile: it is skipped (and kept
    // as it is on disk when it holds anything at all), and the ones after
    // it are still read.
    if (!user.Load(section, file) || !user.IsValid()) {
      user.Clear();
      if (Profile_Exists(section, "Name") || Profile_Exists(section, "Guid")) {
        m_aryUnreadSections[i] = true;
        Utils_LogTrace("CUserMgr::Load : %s holds no readable profile, skipped\n", section);
      }
      continue;
    }
    count++;
  }
  m_nNumUsers = count;
  g_User.Clear();
  char id[80];
  GetPrivateProfileString("Misc", "DefaultUserGuid", "None", id, sizeof(id), file);
  CUser* current = GetUserFromGuid(id);
  if (current) g_User.Copy(*current);
  // The deleted profiles whose saved games may be left (a kill came
  // before their removal); never one of the list.
  m_aryDeleted.clear();
  std::vector<char> deleted(8192);
  GetPrivateProfileString("Misc", USER_MGR_DELETED_KEY, "", deleted.data(), (DWORD)deleted.size(), file);
  for (const char* sGuid = strtok(deleted.data(), "/"); sGuid; sGuid = strtok(nullptr, "/")) {
    if (GetUserFromGuid(sGuid))
      Utils_LogTrace("CUserMgr::Load : %s is named as deleted but is a profile of the list\n", sGuid);
    else
      m_aryDeleted.push_back(sGuid);
  }
  return m_nNumUsers;
}

bool CUserMgr::SaveCurrentUser() {
  CUser* entry = g_User.IsValid() ? GetUserFromGuid(g_User.GetGuid()) : nullptr;
  if (entry) entry->Copy(g_User);
  return Save(g_sIniFile, g_User.IsValid() ? g_User.GetGuid() : nullptr) == m_nNumUsers;
}

bool CUserMgr::WriteThrough() {
  // Profiles are also written whenever the list changes, so that a crash
  // later in the session cannot lose them; the current one as g_User holds
  // it.
  return SaveCurrentUser();
}
