// What the tip manager asks of the play screen, the bottom bar and the goals,
// which are built on top of the hints: the play sub-state and the time left,
// the play screen's buttons, the bar's menu, tabs and last command, and how
// far the goals are met. The level scripts (the tutorial, the hints of single
// levels and of casual play) are reached the same way.
//
// The play screen installs its side (g_pTipLinks), the level scripts theirs
// (g_pTipScripts). While none is installed the manager hears "not in play"
// and "nothing to say", so no hint starts; the first such call says so once
// in the log. Tests install fakes.
#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CTipMgr;

class CTipLinks {
 public:
  virtual ~CTipLinks() {}

  // The play state's sub-state (g_nPlaySubState; 2 = normal play) and the
  // campaign time left in ms (g_dwLevelTimer).
  virtual int GetPlaySubState() = 0;
  virtual DWORD GetLevelTimer() = 0;
  // The rectangle of the play screen's GUI control nID; false when there is
  // no play screen, no GUI or no such control.
  virtual bool GetControlRect(int nID, RECT& rc) = 0;
  // The bar (g_Bar): current menu and tab types (0 none), a tab's header
  // point (false when there is no tab of that type), the last accepted
  // command (0 none) and clearing it.
  virtual int GetBarMenuType() = 0;
  virtual int GetBarTabType() = 0;
  virtual bool GetBarTabHeader(int nTabType, int& x, int& y) = 0;
  virtual int GetLastMenuCommand() = 0;
  virtual void ClearLastMenuCommand() = 0;
  // The goals (g_GoalMgr).
  virtual bool AreAllGoalsMet() = 0;
  virtual bool AreAllGoalsMetExceptRent() = 0;
  virtual bool ExistGoal(int nType) = 0;
  virtual int GetNumGoalsRemaining() = 0;
  virtual int GetNumGoalsMet() = 0;
};

// The scripts of single levels and of casual play; each answers whether it
// started a hint (or a tutorial step) this frame.
class CTipScripts {
 public:
  virtual ~CTipScripts() {}
  virtual bool UpdateEndless(CTipMgr& mgr) = 0;
  // Levels 1..10 and 16 have a script; others answer false.
  virtual bool UpdateLevel(CTipMgr& mgr, int nLevel) = 0;
};

extern CTipLinks* g_pTipLinks;
extern CTipScripts* g_pTipScripts;

// The installed links and scripts, or ones that answer "not in play" and
// "nothing to say" when none is installed.
CTipLinks* TipLinks();
CTipScripts* TipScripts();
