// What the generic sprite logics read of parts of the game that live in
// other folders: the play screen's one-frame input flags and sub-state, the
// cursor the game manager samples each frame, the game window that
// completion commands go to, the town (player houses to pull down, workers),
// the foreman character and the number displays. Those parts install their
// side (g_pLogicLinks) when they are built into the program; while none is
// installed the logics see no input, play sub-state 0, no town and no
// foreman, and post to no window. Tests install fakes.
#pragma once

#include "platform/WinTypes.h"

class CMapPlot;
class CPatNum;

class CLogicLinks {
 public:
  virtual ~CLogicLinks() {}

  // The play screen's flags of this frame (g_bLeftClick, g_bRightClick,
  // g_bKeyDown, g_bGuiButtonClick) and its sub-state (g_nPlaySubState).
  virtual bool IsLeftClick() = 0;
  virtual bool IsRightClick() = 0;
  virtual bool IsKeyDown() = 0;
  virtual bool IsGuiButtonClick() = 0;
  virtual int GetPlaySubState() = 0;

  // The cursor the game manager sampled this frame (g_xCursor, g_yCursor)
  // and the mouse as the platform reports it now, both window-local.
  virtual void GetCursor(int& x, int& y) = 0;
  virtual void GetMouse(int& x, int& y) = 0;
  // The game window (g_hWnd).
  virtual HWND GetGameWindow() = 0;

  // The town: g_MapMgr.GetRandomPlotEx, the plot's demolish job, g_Player's
  // workers.
  virtual CMapPlot* GetRandomPlotEx(int nState, int nOwner, int nHouseType) = 0;
  virtual bool GetDemolishJobResources(CMapPlot* pPlot, int& nWorkers, int& nSeconds) = 0;
  virtual bool StartDemolishJob(CMapPlot* pPlot) = 0;
  virtual int GetNumAvailableWorkers() = 0;
  virtual void AddWorkers(int n) = 0;

  // The foreman g_Worker.
  virtual bool IsWorkerTalking() = 0;
  virtual bool IsWorkerAppear() = 0;

  // A number display's SetNumber.
  virtual void SetNumber(CPatNum* pDisplay, int nValue, bool bForce) = 0;
};

// The installed links, or null while those parts are not built in.
extern CLogicLinks* g_pLogicLinks;
