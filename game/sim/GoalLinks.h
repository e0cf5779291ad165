// What the goals ask of the play screen and the characters, which are built
// on top of the town: the town appeal and the level-done flag the play
// screen keeps, and the mayor (g_Person) who announces a goal that was
// hidden.
//
// The play screen installs its side (g_pGoalLinks) when it is built into
// the program. While none is installed the town appeal is worked out from
// the map as the play screen would, the level is never done, the mayor is
// silent and refuses to talk (a hidden goal then stays hidden; the refusal
// is logged once). Tests install fakes.
#pragma once

#include "platform/WinTypes.h"

class CGoalLinks {
 public:
  virtual ~CGoalLinks() {}

  // g_nAppeal and g_bLevelDone of the play screen.
  virtual int GetTownAppeal() = 0;
  virtual bool IsLevelDone() = 0;
  // The mayor: CPerson::IsTalking, and CPerson::StartTalking(topic, delay,
  // stay), true when the line starts.
  virtual bool IsMayorTalking() = 0;
  virtual bool MayorStartTalking(const char* sTopic, DWORD dwDelay, bool bStay) = 0;
};

extern CGoalLinks* g_pGoalLinks;

// The installed links, or the stand-alone answers above: never null.
CGoalLinks* GoalLinks();
