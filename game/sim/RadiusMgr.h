// The appeal radius: a pulsing circle around a building, shop or park that
// shows how far its appeal reaches, and the plots it touches (which light up
// through their touch highlight). Type 1 follows the selected plot; type 2
// previews a model the player is about to build on the selected plot.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;
class CMapPlot;

#define RADIUS_SPRITE_ID 6201
#define RADIUS_MAX_TOUCHED 24
// Radius of the appeal's reach, and how much lower the circle sits over an
// empty plot.
#define RADIUS_REACH 170
#define RADIUS_EMPTY_PLOT_DY 11

enum { RADIUS_OFF = 0, RADIUS_SELECTED = 1, RADIUS_PLACING = 2 };

class CRadiusMgr {
 public:
  CRadiusMgr() { Clear(); }
  ~CRadiusMgr() {}

  void Clear();
  // Term, then the circle sprite; true when it was made.
  bool Init();
  void Term();
  bool AddSprites();
  void RemoveSprites();

  bool ActivateCenterPlot(CMapPlot* pPlot, int nType);
  void Deactivate();
  bool IsActivated() const { return m_pCenter != nullptr; }
  void SetHoverModel(int nModel) { m_nHoverModel = nModel; }
  int GetHoverModel() const { return m_nHoverModel; }
  int GetRadiusType() const { return m_nType; }
  CMapPlot* GetCenterPlot() const { return m_pCenter; }
  int GetCenterPlotAppeal() const;
  // 1 positive, 2 negative, 0 none.
  int GetAppealType() const;
  bool IsTouchedPlot(const CMapPlot* pPlot) const;
  int GetNumTouchedPlots() const { return m_nTouched; }
  void Update();

  // The saved record: type, hover model, centre flag, centre index, the
  // touched count and one index per touched plot. Load answers null for a
  // touched count above 23 or below 0 (the radius is then off).
  BYTE* Save(BYTE* pOut) const;
  const BYTE* Load(const BYTE* pIn);
  const BYTE* Load(const BYTE* pIn, const BYTE* pEnd);
  // Bytes of a record with nTouched touched plots.
  static int GetRecordSize(int nTouched) { return 4 * (5 + nTouched); }

 private:
  int m_nType;
  CMapPlot* m_pCenter;
  CMapPlot* m_aryTouched[RADIUS_MAX_TOUCHED];
  int m_nTouched;
  int m_nHoverModel;
};

extern CRadiusMgr g_RadiusMgr;

int RadiusCircleLogic(CDynamic* pObj);
// Fills the game's logic registry with the circle's logic.
void RadiusMgr_Install();
