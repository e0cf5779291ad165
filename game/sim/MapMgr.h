// The town map of the level being played: up to 24 plots read from the
// level's plot file, their starting buildings from its layout file, the plot
// that is selected and the one under the mouse, the bar menu a plot opens,
// the counts and searches the goals, events, tips and bar ask for, the
// appeal of every building and of the town, rent and net worth, the
// earnings flights at the end of a level, and the picture of the town
// (CMapDisplay).
#pragma once

#include "game/sim/MapDisplay.h"
#include "game/sim/MapPlot.h"
#include "platform/WinTypes.h"

class CPlayer;
class CHouse;
class CImageSet;
class CAni;

#define MAP_MAX_PLOTS 24
// Sprites of the selection and hover markers.
#define MAP_SELECTION_SPRITE_ID 5304
#define MAP_HOVER_SPRITE_ID 5305
// Clicks at this y and below fall on the bottom bar.
#define MAP_BOTTOM_BAR_Y 600
// Appeal centres lie this far below the map point; plots touch within
// MAP_TOUCH_MAX_DY vertically.
#define MAP_APPEAL_CENTER_DY 32
#define MAP_TOUCH_MAX_DY 50
// Plots and route points lie within this many pixels of the map's corner
// (a route may start off the map, as far to the left or above): a plot file
// that places one farther names no plot of this town.
#define MAP_MAX_COORD 16384
// Bytes of the map's saved record.
#define MAP_RECORD_BYTES (4 * (1 + 3 + MAP_MAX_PLOTS + 2) + MAP_DISPLAY_RECORD_BYTES + MAP_MAX_PLOTS * PLOT_RECORD_SIZE)

class CMapMgr {
 public:
  CMapMgr();
  ~CMapMgr();

  void Clear();
  void Term();
  // Reads the plot file, places the layout and loads the background; false
  // at the first failure (a name missing, a file absent or unreadable, no
  // plots, the picture not loadable).
  bool Init(const char* sTheme, const char* sImage, const char* sPlots, const char* sLayout);
  bool InitPlots(const char* sPlots);
  bool InitLayout(const char* sLayout);
  bool AddPlot(int x, int y, int nPrime);
  // Removes every sprite a plot's logic drives (standing sprites, effects
  // over a plot, trucks bound for one): none outlives the plots into the
  // next town.
  void RemoveSpritesOfPlots();
  bool IsValid() const { return m_nNumPlots > 0; }

  void Update();
  bool Draw(bool bWithPlots);
  bool DrawIfDirty();
  bool DrawPlotToScreen(CMapPlot* pPlot);
  bool DrawBottomBarArea() { return m_Display.DrawBottomBarArea(); }
  bool OnRestore() { return m_Display.OnRestore(); }
  bool OnScreenChange() { return m_Display.OnScreenChange(); }
  void StopLoopingSounds();
  CMapDisplay& GetDisplay() { return m_Display; }

  // The markers.
  void AddSelectionSprite();
  void AddHoverSprite();
  void RemoveSelectionSprite();
  void RemoveHoverSprite();

  // Plots.
  int GetNumPlots() const { return m_nNumPlots; }
  CMapPlot* GetPlotAtIndex(int i);
  // One shared cursor: never nest these.
  CMapPlot* GetFirstPlot();
  CMapPlot* GetNextPlot();
  int GetIndexForPlot(const CMapPlot* pPlot) const;
  bool ExistPlot(const CMapPlot* pPlot) const { return GetIndexForPlot(pPlot) >= 0; }
  const int* GetSequenceArray() const { return m_aryPlotOrder; }
  bool InitPlotHouse(int nIndex, int nModel, int nOwner);
  bool InitPlotHouse(CMapPlot* pPlot, int nModel, int nOwner) { return InitPlotHouse(GetIndexForPlot(pPlot), nModel, nOwner); }

  // Selection and the mouse.
  CMapPlot* GetSelectedPlot();
  CMapPlot* GetHoverPlot();
  int GetSelectedIndex() const { return m_nSelected; }
  int GetHoverIndex() const { return m_nHover; }
  void SetSelectedPlot(CMapPlot* pPlot);
  // A plot that shows a letter (or a royalty cheque) has it opened: its
  // state goes back to normal and the play screen is asked to open it, over
  // that plot when bNamePlot (the plot's index + 1 in the command's
  // parameter), else over the selected plot. False for any other plot.
  bool OpenPlotLetter(CMapPlot* pPlot, bool bNamePlot);
  // The same for a click on the plot's envelope, with the selection's sound.
  bool OpenPlotLetterFromClick(CMapPlot* pPlot);
  void ClearSelectedPlot();
  void SetHoverPlot(CMapPlot* pPlot);
  void ClearHoverPlot() { m_nHover = -1; }
  void SetIgnoreMouseEvents() { m_bIgnoreMouse = true; }
  void ClearIgnoreMouseEvents() { m_bIgnoreMouse = false; }
  bool IsIgnoreMouseEvents() const { return m_bIgnoreMouse; }
  void SetNoSelectOnAllPlots();
  void ClearNoSelectOnAllPlots();
  CMapPlot* GetPlotNearPoint(int x, int y);
  bool OnLButtonDown(UINT nKeys, int x, int y);
  bool OnLButtonUp(UINT nKeys, int x, int y);
  bool OnMouseMove(UINT nKeys, int x, int y);
  // The bar menu that fits the plot, or 0 for none (null plot, bad type).
  static int GetBarMenuTypeForPlot(const CMapPlot* pPlot);
  bool SetBarMenuForPlot(CMapPlot* pPlot, bool bDeferred);

  // Counts and searches over the plots, in index order.
  int GetNumEmptyPlots();
  CMapPlot* GetRandomEmptyPlot();
  CMapPlot* GetRandomUnownedPlot(bool bSkipLots);
  int GetNumPlotsEx(int nState, int nOwner, int nType);
  int GetNumPlotsEx2(int nState, int nType);
  int GetNumPlotsStateOwnerModel(int nState, int nOwner, int nModel);
  int GetNumPlotsStateModel(int nState, int nModel);
  int GetNumPlotsInStateAndModel(int nState, int nModel) { return GetNumPlotsStateModel(nState, nModel); }
  int GetNumPlotsInState(int nState);
  int GetNumPlotsOfType(int nType);
  int GetNumPlotsWithLightning();
  int GetNumHousesWithNegativeAppeal(bool bPlayerOnly);
  int GetNumHouseModelsWithAppeal(int nModel, int nMin);
  int GetNumHousesWithoutMinAppeal(int nMin, bool bPlayerOnly);
  int GetNumPrimePlots();
  int GetNumPrimePlotsOwnedByPlayer();
  int GetNumPrimePlotsOwnedByGame();
  int GetNumPlayerHousesWithUpgradeLevel(int nLevel);
  int GetNumPlayerHouseModelsWithUpgradeLevel(int nModel, int nLevel);
  int GetNumPlayerHouseModelsWithUpgradeLevelOrBetter(int nModel, int nLevel);
  CMapPlot* GetRandomPlotEx(int nState, int nOwner);
  CMapPlot* GetRandomPlotEx(int nState, int nOwner, int nType);
  CMapPlot* GetRandomPlotEx2(int nState, int nOwner, int nModel);
  CMapPlot* GetRandomPaintedPlot(int nModel, int nOwner);
  int GetNumWorkersOnJobs(int nOwner);
  int GetNumJobs(int nJobType);
  int GetNumTotalJobs();
  int GetNumTotalJobsExceptContinuous();
  CMapPlot* GetPlotWithJobType(int nJobType);
  bool IsHouseModelOwnedByPlayer(const CPlayer* pPlayer, int nModel);
  bool IsHouseModelOwnedByPlayerEx(int nModel);
  int GetNumHouseTypeOwnedByPlayer(const CPlayer* pPlayer, int nType);
  int GetNumHouseModelOwnedByPlayer(const CPlayer* pPlayer, int nModel);
  int GetNumPrimeHouseModelOwnedByPlayer(int nModel);
  int GetNumHouseModelOwnedByGame(int nModel);
  int GetNumGameHouseModelForSale(int nModel);
  int GetNumLandscapedModels(int nModel);
  int GetNumPaintedModels(int nModel, int nColor);
  int GetNumDonatingBanks();
  int GetOfferLessLowBallSalePoints(const CMapPlot* pPlot);
  CMapPlot* GetMapPlotForHouse(const CHouse* pHouse);

  // The random events' picks (null when no plot qualifies). Damage: the
  // player's undamaged-for-now, uninspected house most overdue for damage,
  // in the map's plot order, a tie to the larger model; the forced forms
  // fall back on the one longest in its state (at least the given time).
  CMapPlot* GetDamagePlotForPlayer();
  CMapPlot* GetDamagePlotForPlayer_Force();
  CMapPlot* GetDamagePlotForPlayer_ForceEx(DWORD dwMinStateMillis);
  // The player's listing that has waited longest (a tie to the later plot).
  CMapPlot* GetOfferPlotForPlayer();
  // The player's untaxed house in state 0 that has stood longest.
  CMapPlot* GetPlotToTax(DWORD dwMinExistMillis, DWORD dwMinStateMillis);
  // A random house of the player in state 0, not the selected plot.
  CMapPlot* GetPlotToMail(DWORD dwMinStateMillis);
  int DumpPlots() const { return m_nNumPlots; }

  // Appeal, rent, worth and earnings.
  static int GetAppealForModel(int nModel);
  static int GetAppealForPlot(const CMapPlot* pPlot);
  static bool GetPlotAdjustedCenterCoord(const CMapPlot* pPlot, int& x, int& y);
  // The plots touching pPlot (never itself) into pOut (23 entries), in index
  // order; answers how many.
  int FillArrayWithTouchingPlots(const CMapPlot* pPlot, CMapPlot** pOut, int nRadius);
  int CalculateNeighborhoodAppeal();
  int GetNumParksTouchingPlayerOwnedHouses();
  int GetCollectableRentForPlayer(const CPlayer* pPlayer);
  int GetPotentialRentForPlayer(const CPlayer* pPlayer);
  int DoRentCollectionAnis(const CPlayer* pPlayer);
  int CalculatePotentialPlayerNetWorth();
  int CalculateCollectablePlayerNetWorth();
  int DoAddEarningsSequence();

  // Image sets of a model's pictures in the level's theme (null when absent).
  const char* GetHouseImageSet() const { return m_Display.GetHouseImageSet(); }
  CImageSet* GetHouseConstructImageSet(int nModel) const { return GetModelImageSet("CONSTRUCT", nModel); }
  CImageSet* GetHouseDemolishImageSet(int nModel) const { return GetModelImageSet("DEMOLISH", nModel); }
  CImageSet* GetHousePaintImageSet(int nModel) const { return GetModelImageSet("PAINT", nModel); }
  CImageSet* GetHouseLandscapeImageSet(int nModel) const { return GetModelImageSet("LANDSCAPE", nModel); }
  CImageSet* GetHouseAniImageSet(int nModel) const { return GetModelImageSet("ANI", nModel); }
  static CAni* GetHouseAniAni(int nModel);

  // The saved record (MAP_RECORD_BYTES); null in, null out. Load answers
  // null for a count, index or flag out of range, or a plot or the display
  // that cannot be restored; the map is then cleared.
  BYTE* Save(BYTE* pOut) const;
  const BYTE* Load(const BYTE* pIn);
  // The same, refused when fewer than MAP_RECORD_BYTES lie before pEnd.
  BYTE* Save(BYTE* pOut, const BYTE* pEnd) const {
    return pOut && pEnd && pEnd - pOut >= MAP_RECORD_BYTES ? Save(pOut) : nullptr;
  }
  const BYTE* Load(const BYTE* pIn, const BYTE* pEnd) {
    return pIn && pEnd && pEnd - pIn >= MAP_RECORD_BYTES ? Load(pIn) : nullptr;
  }

 private:
  CImageSet* GetModelImageSet(const char* sKind, int nModel) const;
  template <class Test>
  int Count(Test test);
  template <class Test>
  CMapPlot* RandomPick(Test test);

  int m_nNumPlots;
  CMapPlot m_aryPlots[MAP_MAX_PLOTS];
  int m_aryPlotOrder[MAP_MAX_PLOTS];
  int m_nCursor;
  int m_nSelected;
  int m_nHover;
  CMapDisplay m_Display;
  bool m_bRedrawPending;
  bool m_bIgnoreMouse;
};

extern CMapMgr g_MapMgr;
// The developer switch that reads a development copy of the layout file
// (from g_sDevLayoutFolder) next time a layout is placed.
extern bool g_bLoadLayoutFromFile;
extern char g_sDevLayoutFolder[512];
