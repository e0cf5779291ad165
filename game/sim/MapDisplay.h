// The picture of the town: the level's background loaded into the two
// drawing surfaces of "GAME_DUMMY_MAPS" (image 0 the clean background,
// image 1 the working picture with every building that stands still), the
// working picture handed to the engine as the play screen's background, and
// single plots erased, repainted and shown again when their building
// changes. Buildings being built or pulled down are sprites drawn over it.
#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CImage;
class CImageMgr;
class CImageSet;
class CMapMgr;
class CMapPlot;
class CRezMgr;

#define MAP_DISPLAY_NAME_LENGTH 64
// The longest theme whose derived names still fit their 64 characters.
#define MAP_DISPLAY_MAX_THEME 37
#define MAP_DISPLAY_RECORD_BYTES (4 * MAP_DISPLAY_NAME_LENGTH)

class CMapDisplay {
 public:
  CMapDisplay() { Clear(); }
  ~CMapDisplay() { Term(); }

  void Clear();
  void Term() { Clear(); }
  // Both names required; a theme longer than MAP_DISPLAY_MAX_THEME is
  // refused. False when "GAME_DUMMY_MAPS" is missing or the background
  // cannot be loaded into it.
  bool Init(const char* sImage, const char* sTheme);
  bool IsValid() const { return m_pMapSet != nullptr; }
  // The background (PNG, else JPG, else JP2 in "MAPS_IMAGES_BKGNDS") into
  // images 0 and 1 of the map set.
  bool AddMapImages();
  bool OnRestore() { return IsValid() && AddMapImages(); }
  bool OnScreenChange() { return IsValid() && AddMapImages(); }

  bool DrawPlots(CMapMgr* pMgr);
  bool DrawPlot(CMapPlot* pPlot, CImage* pTarget);
  bool DrawPlot(CMapPlot* pPlot);
  bool ErasePlot(const CMapPlot* pPlot);
  bool DrawPlotRectToScreen(const CMapPlot* pPlot);
  bool DrawToScreen();
  bool DrawBottomBarArea();

  // The rectangles of one plot on the working picture and on the screen.
  static RECT GetPlotEraseRect(int xMap, int yMap);
  static RECT GetPlotScreenRect(int xMap, int yMap);

  const char* GetImageName() const { return m_sImage; }
  const char* GetThemeName() const { return m_sTheme; }
  const char* GetHouseImageSet() const { return m_sHouseSet; }
  const char* GetHouseImageFolder() const { return m_sHouseFolder; }
  CImage* GetBackground() const;
  CImage* GetPicture() const;

  // The four names, 64 bytes each; Load takes the map set again and loads
  // the background (null when either fails).
  BYTE* Save(BYTE* pOut) const;
  const BYTE* Load(const BYTE* pIn);

 private:
  char m_sImage[MAP_DISPLAY_NAME_LENGTH];
  char m_sTheme[MAP_DISPLAY_NAME_LENGTH];
  char m_sHouseSet[MAP_DISPLAY_NAME_LENGTH];
  char m_sHouseFolder[MAP_DISPLAY_NAME_LENGTH];
  CImageSet* m_pMapSet;
};

// The picture of a building of the model for the owner (the image of that
// number in the set "<sSet>_HOUSE<model>"), loaded from the folder
// "<sFolder>_HOUSE<model>" of pRez the first time; null when there is none.
// The town's map and the title's town draw their houses with it.
CImage* MapDisplay_GetHouseImage(CImageMgr* pImages, CRezMgr* pRez, const char* sSet, const char* sFolder,
                                 int nModel, int nOwner);
