// What the construct menus ask of the appeal radius (g_RadiusMgr): a
// preview of the radius that a model would spread around the selected plot
// while its button is under the pointer, and switching it off again.
//
// The radius manager installs its side (g_pBarRadiusLinks) when it is built
// into the program. While none is installed the menus show no preview (the
// first preview asked for is named in the log).
#pragma once

class CMapPlot;

// The radius types: 1 the selected building's reach, 2 a placement preview.
#define BARRADIUS_SELECTED 1
#define BARRADIUS_PLACEMENT 2

class CBarRadiusLinks {
 public:
  virtual ~CBarRadiusLinks() {}
  virtual bool ActivateCenterPlot(CMapPlot* pPlot, int nType) = 0;
  virtual void SetHoverModel(int nModel) = 0;
  virtual void Deactivate() = 0;
  // 0 while off.
  virtual int GetRadiusType() = 0;
};

extern CBarRadiusLinks* g_pBarRadiusLinks;
