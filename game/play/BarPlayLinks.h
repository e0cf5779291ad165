// What the bottom bar asks of the play state that owns it: the play screen's
// GUI manager (every bar button lives in it), the cursor the bar moves when
// it re-creates a button under a resting pointer, and the goal check that
// runs before a menu rebuilds after a change of game data.
//
// The play state installs its side (g_pBarPlayLinks) while it exists. While
// none is installed the bar has no GUI manager: menus add no buttons and
// their hover and rebuild steps do nothing. The input flags, the sub-state
// and the cursor come from the logic links (game/app/LogicLinks.h).
#pragma once

class CZepGuiMgr;

class CBarPlayLinks {
 public:
  virtual ~CBarPlayLinks() {}
  // CPlayState::GetZepGui; null while the play screen has none.
  virtual CZepGuiMgr* GetZepGui() = 0;
  // Stores the play screen's cursor (g_xCursor, g_yCursor).
  virtual void SetCursor(int x, int y) = 0;
  // g_GoalMgr.Update.
  virtual void UpdateGoals() = 0;
};

extern CBarPlayLinks* g_pBarPlayLinks;
