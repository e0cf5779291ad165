// CEndlessState: the casual map select (state 47, "ENDLESS"). Six map
// buttons in two columns, green, gold and red by pairs; a map the profile
// has not reached yet is shown locked and explains so in a box; an open map
// starts a casual game on it. The menu button and Esc go back to the title.
// Seven unlock commands open every map (in this program a developer's
// clicks on the screen's title sign send them).
#pragma once

#include "game/app/BaseState.h"

class CZepGuiMgr;

enum {
  ENDLESSCMD_MENU = 100,
  ENDLESSCMD_HIGHSCORES = 101,
  ENDLESSCMD_FIRSTMAP = 201,
  ENDLESSCMD_LASTMAP = 208,
  ENDLESSCMD_FIRSTLOCKED = 301,
  ENDLESSCMD_LASTLOCKED = 308,
  ENDLESSCMD_UNLOCK = 45239
};

enum { ENDLESS_NUM_MAPS = 6 };

class CEndlessState : public CBaseState {
 public:
  CEndlessState();
  ~CEndlessState() override;

  using CBaseState::OnKeyDown;
  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  void Term() override;
  void Clear() override;
  BOOL OnEnter(DWORD) override { return 1; }
  BOOL OnExit(DWORD dwNextID) override;
  BOOL OnPush(DWORD) override { return 1; }
  BOOL OnPop(DWORD dwPoppedID) override;
  BOOL OnUpdate() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nChar, LPARAM lKeyCode) override;
  BOOL OnMouseMove(UINT nFlags, int x, int y) override;
  BOOL OnLButtonDown(UINT nFlags, int x, int y) override;
  BOOL OnLButtonUp(UINT nFlags, int x, int y) override;
  BOOL OnRePaint(bool bForce) override;
  BOOL OnScreenChange() { return CBaseState::OnScreenChange(); }
  BOOL OnRestore() { return CBaseState::OnRestore(); }

  void AddGuiControls();
  void DrawMainObjects();

  // A map's button: its centre, its command and picture for the profile's
  // casual status of that map (map 1 is always open).
  struct MapButton {
    int x, y;
    int nCommand;
    char sSet[48];
  };
  static MapButton GetMapButton(int nMap, int nStatus);

  static CZepGuiMgr& GetGui();
  static int GetUnlockCounter();
};
