#include "game/app/UserMgr.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "platform/Profile.h"

CUserMgr g_UserMgr;

CUserMgr::CUserMgr() : m_nNumUsers(0) {}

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
  if (!name || !name[0] || m_nNumUsers >= USER_MGR_MAX_USERS) return false;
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
  for (int i = found; i + 1 < m_nNumUsers; i++) m_aryUsers[i].Copy(m_aryUsers[i + 1]);
  m_nNumUsers--;
  m_aryUsers[m_nNumUsers].Clear();
  WriteThrough();
  return true;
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
    m_aryUsers[0].SetScoreName("");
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
  WritePrivateProfileInt("Misc", "NumUsers", m_nNumUsers, file);
  WritePrivateProfileString("Misc", "DefaultUserGuid", currentId ? currentId : "None", file);
  for (int i = 0; i < m_nNumUsers; i++) {
    char section[32];
    snprintf(section, sizeof(section), "User%i", i);
    m_aryUsers[i].Save(section, file);
  }
  return m_nNumUsers;
}

int CUserMgr::Load(const char* file) {
  if (!file) return 0;
  int stored = (int)GetPrivateProfileInt("Misc", "NumUsers", 0, file);
  int count = 0;
  for (int i = 0; i < stored && i < USER_MGR_MAX_USERS; i++) {
    char section[32];
    snprintf(section, sizeof(section), "User%i", i);
    // A section without a name holds no profile (a count larger than the
    // sections written): loading stops there.
    if (!m_aryUsers[i].Load(section, file) || !m_aryUsers[i].IsValid()) {
      m_aryUsers[i].Clear();
      break;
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

void CUserMgr::WriteThrough() {
  // Profiles are also written whenever the list changes, so that a crash
  // later in the session cannot lose them.
  Save(g_sIniFile, g_User.IsValid() ? g_User.GetGuid() : nullptr);
}
