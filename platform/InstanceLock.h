// One running copy of the game per player: an advisory lock on a file in a
// folder of the player's (the preferences' folder, the data folder), held by
// the running process. The system drops it when the process ends, however it
// ends, so a crash never leaves a stale lock behind. The lock file holds the
// holder's process id, so that a second start can ask the running copy to
// show its window.
#pragma once

#include <sys/types.h>

#include <string>

class CInstanceLock {
 public:
  enum Result { kTaken = 1, kHeldByAnother = 0, kNoLock = -1 };

  CInstanceLock() {}
  ~CInstanceLock() { Release(); }
  CInstanceLock(const CInstanceLock&) = delete;
  CInstanceLock& operator=(const CInstanceLock&) = delete;

  // Takes the lock of the file sName in sFolder (both made when missing).
  // kHeldByAnother: another process holds it (its id in *pHolder, 0 when
  // it has not written it yet); kNoLock: the file cannot be made or locked
  // (errno says why; the caller decides whether to go on without).
  Result Take(const std::string& sFolder, const char* sName, pid_t* pHolder);
  void Release();
  bool IsHeld() const { return m_nFd >= 0; }

  // Asks the holder to bring its window to the front (a signal the holder
  // answers once its frame sees it). False when it could not be asked.
  static bool AskHolderToShowItself(pid_t holder);
  // True once for each such request that reached this process.
  static bool TakeShowRequest();
  // True in a copy of the process that took a lock (a fork, such as the one
  // that shows a box): the copy holds what the game had in memory but owns
  // none of the player's files, and their writers refuse to write there.
  static bool IsForkedCopy();

 private:
  int m_nFd = -1;
};
