// The list of at most five player profiles and the choice of the current one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/User.h"

#define USER_MGR_MAX_USERS 5
// The preferences' key ("Misc" section) that names the deleted profiles
// whose saved games are not removed yet, their ids joined by '/'.
#define USER_MGR_DELETED_KEY "DeletedProfiles"

class CUserMgr {
 public:
  CUserMgr();
  ~CUserMgr();

  bool Init();
  void Term();
  void Clear();

  int GetNumUsers() const { return m_nNumUsers; }
  // Sections that could not be read keep their places.
  bool IsFull() const { return m_nNumUsers + GetNumUnreadSections() >= USER_MGR_MAX_USERS; }
  // Sections "User%i" that hold something but no readable profile.
  int GetNumUnreadSections() const;
  CUser* GetUserAt(int i);
  CUser* GetUserFromName(const char* name);
  bool ExistUserName(const char* name) { return GetUserFromName(name) != nullptr; }
  CUser* GetUserFromGuid(const char* id);

  bool AddUser(const char* name, bool makeCurrent);
  // Deletes the profile and, once the list without it is written, its
  // saved games. When it was the current one, the first profile left
  // becomes current. The list written names the profile as deleted while
  // it has saved games, so that a start after a kill before they are
  // removed removes them (FinishDeletions).
  bool DeleteUser(const char* id);
  // Removes the saved games of the deleted profiles the list names (once
  // the list without them is on disk: after a deletion, and at start after
  // Load), and stops naming those whose files are gone. Never the saves
  // of a profile of the list. True when none is left to remove.
  bool FinishDeletions();
  void UpdateDefaultUser();

  // Reads the list, and the deleted profiles it names whose saved games
  // may be left (see FinishDeletions).
  int Load(const char* file);
  // Writes the list in one replacement of the preferences: the count
  // written, or -1 when the file could not be written (it is unchanged).
  // A section that holds no profile of the list now, or another one than
  // it held, keeps none of its keys: no key of a deleted profile stays,
  // nor a copy of one that moved to an earlier section.
  int Save(const char* file, const char* currentId);

  // Copies g_User into its list entry and writes the whole list to the
  // options file (g_sIniFile), with g_User as the current profile. False
  // when the file could not be written.
  bool SaveCurrentUser();

  // A town in play holds its profile's career earnings on disk: from now
  // on every write of the list gives the profile sGuid the figure nCareer
  // (the one that goes with the town on disk), whatever it holds in
  // memory, until the hold moves (a town of the profile written with its
  // preferences) or is released (play ends).
  void HoldCareerOnDisk(const char* sGuid, int64_t nCareer);
  void ReleaseCareerOnDisk(const char* sGuid);
  // Whether the profile's career is held, and at what figure.
  bool GetHeldCareer(const char* sGuid, int64_t* pnCareer) const;

 private:
  // The name for a first profile: the logged-in user's, else the guest text.
  void MakeDefaultName(char* name, size_t size, bool& guest);
  // Writes the list after a change, with g_User as the current profile:
  // false when the file could not be written.
  bool WriteThrough();
  // The files of the profile's saved games: each mode's save and a town
  // staged beside it that are there.
  static std::vector<std::string> SavedGameFiles(const char* sGuid);
  // Removes them: true when none is left.
  static bool RemoveSavedGames(const char* sGuid);
  // The value of USER_MGR_DELETED_KEY ("" when none is named).
  std::string DeletedText() const;

  CUser m_aryUsers[USER_MGR_MAX_USERS];
  int m_nNumUsers;
  // By section number: the section held something that did not load.
  bool m_aryUnreadSections[USER_MGR_MAX_USERS];
  // The profiles whose career is held on disk (sGuid "": a free place),
  // and the figures.
  struct HeldCareer {
    char sGuid[USER_GUID_SIZE];
    int64_t nCareer;
  };
  HeldCareer m_aryHeld[USER_MGR_MAX_USERS];
  // The ids of deleted profiles whose saved games are not removed yet.
  std::vector<std::string> m_aryDeleted;
};

extern CUserMgr g_UserMgr;
