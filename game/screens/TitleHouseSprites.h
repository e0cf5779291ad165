// The eight standing sprites of a title town plot: the building site, the
// collapsing house, the for-sale icon, the (never shown) price and appeal,
// the paint sweep, the growing garden and the idle animation. The container
// only makes and removes them; each logic reads its plot every frame.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;
class CLogic;
class CSprite;
class CTitleMapPlot;

enum {
  TITLESPRITE_STATE_ID = 5503,
  TITLESPRITE_CONSTRUCT_ID = 5507,
  TITLESPRITE_DEMOLISH_ID = 5508,
  TITLESPRITE_EXPLO_ID = 5509,
  TITLESPRITE_PRICE_ID = 5510,
  TITLESPRITE_APPEAL_ID = 5515,
  TITLESPRITE_PAINT_ID = 5517,
  TITLESPRITE_LANDSCAPE_ID = 5518,
  TITLESPRITE_ANI_ID = 5521
};

class CTitleHouseSprites {
 public:
  enum enKind { CONSTRUCT, DEMOLISH, STATE, PRICE, APPEAL, PAINT, LANDSCAPE, ANI, NUM_KINDS };

  CTitleHouseSprites() { Clear(); }
  CTitleHouseSprites(const CTitleHouseSprites&) = delete;
  CTitleHouseSprites& operator=(const CTitleHouseSprites&) = delete;

  void Clear();
  // False for an index below 0; otherwise the eight sprites are made afresh
  // for the title town's plot of that index.
  bool Init(int nPlotIndex);
  void Term();
  // One kind: Add replaces an old sprite of the kind (false without a plot
  // or a sprite); Remove keeps the brand while the engine is down.
  bool Add(int nKind);
  void Remove(int nKind);
  bool AddConstructSprite() { return Add(CONSTRUCT); }
  bool AddDemolishSprite() { return Add(DEMOLISH); }
  bool AddStateSprite() { return Add(STATE); }
  bool AddPriceSprite() { return Add(PRICE); }
  bool AddAppealSprite() { return Add(APPEAL); }
  bool AddPaintSprite() { return Add(PAINT); }
  bool AddLandscapeSprite() { return Add(LANDSCAPE); }
  bool AddAniSprite() { return Add(ANI); }

  CTitleMapPlot* GetPlot() const;
  int GetPlotIndex() const { return m_nPlotIndex; }
  DWORD GetBrand(int nKind) const { return nKind >= 0 && nKind < NUM_KINDS ? m_aryBrands[nKind] : 0; }

 private:
  int m_nPlotIndex;
  DWORD m_aryBrands[NUM_KINDS];
};

bool TitleIsIconState(int nState);
bool TitleSetImageSetForPlotState(CSprite* pSprite, CTitleMapPlot* pPlot);
bool TitleSetHouseConstructImageSet(CSprite* pSprite, CTitleMapPlot* pPlot);
bool TitleSetHouseDemolishImageSet(CSprite* pSprite, CTitleMapPlot* pPlot);
bool TitleSetHousePaintImageSet(CSprite* pSprite, CTitleMapPlot* pPlot);
bool TitleSetHouseLandscapeImageSet(CSprite* pSprite, CTitleMapPlot* pPlot);
bool TitleGetPaintClipAdjustmentsForHouseModel(int nModel, int& nLeft, int& nRight);
void TitlePlayStateSound(int nState);

int TitleHouseConstructLogic(CDynamic* pObj);
int TitleHouseDemolishLogic(CDynamic* pObj);
int TitleHouseDemolishExploLogic(CDynamic* pObj);
int TitleHouseStateLogic(CDynamic* pObj);
int TitleHousePriceLogic(CDynamic* pObj);
int TitleHouseAppealLogic(CDynamic* pObj);
int TitleHousePaintLogic(CDynamic* pObj);
int TitleHouseLandscapeLogic(CDynamic* pObj);
int TitleHouseAniLogic(CDynamic* pObj);

// Installs (or with false removes) the logics above in the game's list.
void TitleHouseSprites_Register(bool bOn);
