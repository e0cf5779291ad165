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
  // could not be written still names it at the next start).
  if (WriteThrough()) {
    for (int nMode = 0; nMode < 2; nMode++) RemoveSavedGame(gone, nMode);
  } else {
    Utils_LogTrace("CUserMgr::DeleteUser : the list could not be written; the saved games of %s stay\n",
                   gone.GetGuid());
  }
  return true;
}

void CUserMgr::RemoveSavedGame(const CUser& user, int nMode) {
  char sName[USER_SAVE_NAME_SIZE];
  if (!user.GetSaveFileName(sName, nMode)) return;
  // A town staged beside it goes too: it would take the save's place at
  // the next start.
  for (const std::string& path : {std::string(sName), std::string(sName) + ".tmp"}) {
    // Only a file: something else at its name is not ours to remove.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (unlink(path.c_str()) == 0)
      Utils_LogTrace("Removed %s with its profile\n", path.c_str());
    else
      Utils_LogTrace("%s could not be removed with its profile (%s)\n", path.c_str(), strerror(errno));
  }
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
  bool written[USER_MGR_MAX_USERS] = {};
  for (int i = 0; i < m_nNumUsers; i++) {
    char section[32];
    snprintf(section, sizeof(section), "User%i", aSections[i]);
    int64_t nHeld = 0;
    if (GetHeldCareer(m_aryUsers[i].GetGuid(), &nHeld)) {
      CUser held;
      held.Copy(m_aryUsers[i]);
      held.SetCareerEarnings(nHeld);
      held.Save(section, file);
    } else {
      m_aryUsers[i].Save(section, file);
    }
    written[aSections[i]] = true;
  }
  // A section within the count that now holds no profile (its profile moved
  // to an earlier section, or was deleted) loses its name and id: the next
  // start would read it again as a second copy.
  for (int s = 0; s < nSpan; s++) {
    if (written[s] || m_aryUnreadSections[s]) continue;
    char section[32];
    snprintf(section, sizeof(section), "User%i", s);
    WritePrivateProfileString(section, "Name", nullptr, file);
    WritePrivateProfileString(section, "Guid", nullptr, file);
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
