// What the random events ask of the parts built on top of the town: whether
// every goal of the level is met, and the mail manager's letters for a
// level (one held back for a trigger that has fired, one not sent yet).
//
// The play screen installs its side (g_pEventLinks) when it is built into
// the program. While none is installed no goal is met and no letter waits,
// so the mail event never fires. Tests install fakes.
#pragma once

class CEventLinks {
 public:
  virtual ~CEventLinks() {}
  virtual bool AreAllGoalsMet() = 0;
  // CMailMgr::GetTriggeredItemForLevel(level) found a letter.
  virtual bool HasTriggeredLetter(int nLevel) = 0;
  // CMailMgr::GetRandomUnusedItemForLevel(level) found a letter.
  virtual bool HasUnsentLetter(int nLevel) = 0;
};

extern CEventLinks* g_pEventLinks;

// The installed links, or the answers above: never null.
CEventLinks* EventLinks();
