// The logics of a plot's standing sprites (HouseSprites.h) and of the
// earnings flight: each reads its plot, the building and the job every
// frame and shows, hides, fades and places its sprite. None of them changes
// the town, except that the earnings flight adds the plot's value to the
// career earnings when it lands.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;
class CMapPlot;
class CSprite;

// The earnings carrier and the spot of the top bar's earnings counter.
#define HOUSE_EARNINGS_SPRITE_ID 6002
#define HOUSE_EARNINGS_X 264
#define HOUSE_EARNINGS_Y 23
// One-shot effect sprites.
#define HOUSE_EFFECT_SPRITE_ID 1701

// The map's number sprites (prices, earnings) belong to the play screen;
// it installs them here. While none is installed no number is made and
// the price and earnings logics keep waiting for one.
class CHouseNumberLinks {
 public:
  virtual ~CHouseNumberLinks() {}
  // A number sprite registered with the game's engine, or null.
  virtual CSprite* AddNumber(DWORD dwID, int nValue, const char* sImageSet, int x, int y, int z, int nZeroFill,
                             int nExtraPixels, int nFlags) = 0;
  virtual void SetNumber(CSprite* pNumber, int nValue) = 0;
  virtual void SetImageSet(CSprite* pNumber, const char* sImageSet) = 0;
  // Alpha drawing on every digit (bOn) with the value, or off.
  virtual void SetAlpha(CSprite* pNumber, bool bOn, int nAlpha) = 0;
};
extern CHouseNumberLinks* g_pHouseNumbers;

int HouseJobLogic(CDynamic* pObj);
int HouseJobBarLogic(CDynamic* pObj);
int HouseStateLogic(CDynamic* pObj);
int HouseUpgradeLogic(CDynamic* pObj);
int HouseWorkersLogic(CDynamic* pObj);
int HouseConstructLogic(CDynamic* pObj);
int HouseDemolishLogic(CDynamic* pObj);
int HouseDemolishExploLogic(CDynamic* pObj);
int HousePriceLogic(CDynamic* pObj);
int HousePrimeLogic(CDynamic* pObj);
int HouseInspectedLogic(CDynamic* pObj);
int HousePermitLogic(CDynamic* pObj);
int HouseDonateLogic(CDynamic* pObj);
int HouseAppealLogic(CDynamic* pObj);
int HouseAppealRingLogic(CDynamic* pObj);
int HousePaintLogic(CDynamic* pObj);
int HouseLandscapeLogic(CDynamic* pObj);
int HouseTouchLogic(CDynamic* pObj);
int HouseLightningLogic(CDynamic* pObj);
int HouseAniLogic(CDynamic* pObj);
int HouseAddValueToEarningsLogic(CDynamic* pObj);

// The meter set of the plot's running job; false without sprite, plot or
// job, or for a job without a meter (interest, profit).
bool SetImageSetforJobType(CSprite* pSprite, CMapPlot* pPlot);
// How far above the plot point the job meter sits.
int GetBarAdjust(CMapPlot* pPlot);
// How far y must move down to stay below the top limit (45, or 25 in
// casual play).
int GetBarLimitAdjust(int x, int y);
bool IsIconState(int nState);
bool SetImageSetForPlotState(CSprite* pSprite, CMapPlot* pPlot);
bool PlayStateSound(int nState);
bool SetHouseConstructImageSet(CSprite* pSprite, CMapPlot* pPlot);
bool SetHouseDemolishImageSet(CSprite* pSprite, CMapPlot* pPlot);
bool SetHousePaintImageSet(CSprite* pSprite, CMapPlot* pPlot);
bool SetHouseLandscapeImageSet(CSprite* pSprite, CMapPlot* pPlot);
bool GetPaintClipAdjustmentsForHouseModel(int nModel, int& nLeft, int& nRight);
bool SetHouseTouchImageSet(CSprite* pSprite, CMapPlot* pPlot);
// The price colour of a plot: gold, blue or red digits.
const char* HouseLogics_GetPriceImageSet(CMapPlot* pPlot);
// A lot's foot, what stands under its building: its price label and its
// badges (upgrade stars, workers, the icons on its left, the appeal ring,
// whose picture reaches lowest, 85 pixels below the lot's point). On a lot
// so low that the bar's tab row (its top at y 594) would hide part of it,
// the whole foot is raised together, its pictures keeping their order: by
// how many pixels.
#define HOUSE_FOOT_DEPTH 85
#define HOUSE_FOOT_LOWEST_Y 594
int HouseLogics_GetFootLift(int nMapY);
// Where a lot's price label is centred: 40 pixels below the lot's point,
// raised with the lot's foot.
#define HOUSE_PRICE_BELOW_LOT 40
int HouseLogics_GetPriceY(int nMapY);
void AddEarningsGlitter();
// The show and take-off times of an earnings carrier.
void HouseLogics_SetEarningsTimes(CSprite* pCarrier, DWORD dwShowTime, DWORD dwTakeOffTime);

// Fills the game's logic registry with the logics above.
void HouseLogics_Install();
