// The little town behind the title: up to 24 plots read from the title's
// plot and layout files, the random plot queries of its autoplay, the image
// sets of its house models, and its picture: the title background with
// every house drawn in, shown as one fixed tile. When a plot changes only
// its box is redrawn and copied to the pages.
#pragma once

#include "game/screens/TitleMapPlot.h"
#include "platform/WinTypes.h"

class CAni;
class CImage;
class CImageSet;

#define TITLE_MAX_PLOTS 24
#define TITLE_NAME_LENGTH 64

// The box redrawn around a plot point: 146 x 149.
enum { TITLE_PLOT_BOX_LEFT = 73, TITLE_PLOT_BOX_TOP = 74, TITLE_PLOT_BOX_RIGHT = 73, TITLE_PLOT_BOX_BOTTOM = 75 };
// Nothing below this line of the screen belongs to the town.
#define TITLE_TOWN_SCREEN_BOTTOM 632

class CTitleMapMgr;

class CTitleMapDisplay {
 public:
  CTitleMapDisplay() { Clear(); }
  void Clear();
  void Term() { Clear(); }
  bool Init(const char* sMapName, const char* sStyle);
  bool IsValid() const { return m_pMapImages != nullptr; }
  bool AddMapImages();
  bool OnRestore() { return IsValid() && AddMapImages(); }
  bool OnScreenChange() { return IsValid() && AddMapImages(); }

  // Composes the whole town into image 1 (from the clean image 0).
  bool DrawPlots(CTitleMapMgr* pMgr);
  bool DrawPlot(CTitleMapPlot* pPlot, CImage* pTarget);
  bool DrawPlot(CTitleMapPlot* pPlot);
  // The plot's box, cleaned from image 0, with the plots before it in the
  // index order whose boxes reach into it drawn again (clipped to the box).
  bool ErasePlot(CTitleMapPlot* pPlot, CTitleMapMgr* pMgr);
  // The plots before (or after) it whose boxes reach into its box, drawn
  // again within the box.
  void RedrawNeighbours(CTitleMapPlot* pPlot, CTitleMapMgr* pMgr, bool bAfter);
  bool DrawPlotRectToScreen(const CTitleMapPlot* pPlot);
  bool DrawToScreen();
  bool DrawBottomBarArea() { return true; }

  const char* GetHouseImageSet() const { return m_sHouseSet; }
  CImage* GetBackground() const;
  CImage* GetPicture() const;
  // The box around a map point, clamped to the picture (erase) or to the
  // town's part of the screen (copy).
  static RECT GetPlotEraseRect(int x, int y);
  static RECT GetPlotScreenRect(int x, int y);

 private:
  // The house (with paint and garden) of a plot, drawn within rcClip.
  bool DrawPlotClipped(CTitleMapPlot* pPlot, CImage* pTarget, const RECT* pClip);

  char m_sMapName[TITLE_NAME_LENGTH];
  char m_sStyle[TITLE_NAME_LENGTH];
  char m_sHouseSet[TITLE_NAME_LENGTH];
  char m_sHousePath[TITLE_NAME_LENGTH];
  CImageSet* m_pMapImages;
};

class CTitleMapMgr {
 public:
  CTitleMapMgr();
  ~CTitleMapMgr();
  CTitleMapMgr(const CTitleMapMgr&) = delete;
  CTitleMapMgr& operator=(const CTitleMapMgr&) = delete;

  bool Init();
  void Term();
  void Clear();
  bool IsValid() const { return m_nNumPlots > 0; }
  void Update();
  bool Draw(bool bFull);
  bool DrawPlotToScreen(CTitleMapPlot* pPlot);
  bool OnRestore() { return m_Display.OnRestore(); }
  bool OnScreenChange() { return m_Display.OnScreenChange(); }
  void StopLoopingSounds();

  bool InitPlots(const char* sName);
  bool InitLayout(const char* sName);
  CTitleMapPlot* AddPlot(int x, int y, int nPrime);
  bool InitPlotHouse(int nIndex, int nModel, int nOwner);
  bool InitPlotHouse(CTitleMapPlot* pPlot, int nModel, int nOwner);

  int GetNumPlots() const { return m_nNumPlots; }
  CTitleMapPlot* GetPlotAtIndex(int i);
  bool ExistPlot(const CTitleMapPlot* pPlot) const;
  CTitleMapPlot* GetFirstPlot();
  CTitleMapPlot* GetNextPlot();
  int GetPlotOrder(int i) const { return i >= 0 && i < TITLE_MAX_PLOTS ? m_aryPlotOrder[i] : -1; }

  // Random picks among the matching plots in index order.
  CTitleMapPlot* GetRandomPlotEx(int nState, int nOwner, int nType);
  CTitleMapPlot* GetRandomPlotEx(int nState, int nOwner);
  CTitleMapPlot* GetRandomPlotEx2(int nState, int nOwner, int nModel);
  CTitleMapPlot* GetRandomHouseOrBuildingPlot(int nState, int nOwner);
  CTitleMapPlot* GetRandomEmptyPlot();
  CTitleMapPlot* GetRandomUnownedPlot(bool bSkipEmpty);
  int GetNumEmptyPlots() const;
  int GetNumJobs(int nType) const;
  int GetNumPlotsEx(int nState, int nOwner, int nType) const;
  CTitleMapPlot* GetPlotNearPoint(int x, int y);
  CTitleMapPlot* GetMapPlotForHouse(const CTitleHouse* pHouse);
  int GetNumWorkersOnJobs(int nOwner) const;
  int GetNumTotalJobs() const;
  int GetNumTotalJobsExceptContinuous() const;
  int GetNumPlotsInStateAndModel(int nState, int nModel) const;
  int GetNumPlotsInState(int nState) const;
  int GetNumPlotsOfType(int nType) const;
  int GetNumGameHouseModelForSale(int nModel) const;
  CTitleMapPlot* GetPlotWithJobType(int nType);

  const char* GetHouseImageSet() const { return m_Display.GetHouseImageSet(); }
  CImageSet* GetHouseConstructImageSet(int nModel) const { return ModelSet("CONSTRUCT", nModel); }
  CImageSet* GetHouseDemolishImageSet(int nModel) const { return ModelSet("DEMOLISH", nModel); }
  CImageSet* GetHousePaintImageSet(int nModel) const { return ModelSet("PAINT", nModel); }
  CImageSet* GetHouseLandscapeImageSet(int nModel) const { return ModelSet("LANDSCAPE", nModel); }
  CImageSet* GetHouseAniImageSet(int nModel) const { return ModelSet("ANI", nModel); }
  static CAni* GetHouseAniAni(int nModel);
  CTitleMapDisplay* GetDisplay() { return &m_Display; }

 private:
  CImageSet* ModelSet(const char* sKind, int nModel) const;
  template <class Pred>
  CTitleMapPlot* RandomPlot(Pred pred);
  template <class Pred>
  int CountPlots(Pred pred) const;

  int m_nNumPlots;
  CTitleMapPlot m_aryPlots[TITLE_MAX_PLOTS];
  int m_aryPlotOrder[TITLE_MAX_PLOTS];
  int m_nIterator;
  CTitleMapDisplay m_Display;
};

extern CTitleMapMgr g_TitleMapMgr;
