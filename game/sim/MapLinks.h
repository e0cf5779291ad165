// What the town map asks of the play screen, the characters and the plot
// effects, which are built on top of it: the bottom bar's menu and drawing,
// the top bar, the mayor's remark on the earnings, and the rent and earnings
// flights over a plot.
//
// The play screen installs its side (g_pMapLinks) when it is built into the
// program. While none is installed these calls do nothing, answer false and
// say so once in the log. Tests install fakes.
#pragma once

#include "platform/WinTypes.h"

class CMapPlot;

class CMapLinks {
 public:
  virtual ~CMapLinks() {}

  // The bottom bar (g_Bar): open menu nType (deferred: by posted command).
  virtual void SetBarMenu(int nType, bool bDeferred) = 0;
  virtual bool DrawBar() = 0;
  // The top bar (g_TopBar).
  virtual void DrawTopBar() = 0;
  virtual void SetTopBarDirty() = 0;
  // The mayor (g_Person) starts the talk topic; false when refused.
  virtual bool MayorStartTalking(const char* sTopic) = 0;
  // The plot's rising rent icon, and the flight of its value that shows at
  // dwShowTime and takes off for the earnings counter at dwTakeOffTime.
  virtual bool DoCollectRentAni(CMapPlot* pPlot) = 0;
  virtual bool DoEarningsAni(CMapPlot* pPlot, DWORD dwShowTime, DWORD dwTakeOffTime) = 0;
  // The top bar's appeal flow from a plot whose new building spreads
  // nAppeal (the top bar shows none).
  virtual void AddTopBarAppealFlowForPlot(CMapPlot*, int, DWORD) {}
};

extern CMapLinks* g_pMapLinks;

// The installed links, or links that do nothing when none is installed.
CMapLinks* MapLinks();
