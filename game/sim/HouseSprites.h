// The standing sprites of one plot: the job meter, the state icon, the
// upgrade stars, the worker icons, the construction, demolition, paint and
// landscaping overlays, the price tag, the badges (prime, inspected, permit,
// donate, appeal, lightning), the appeal ring, the touch highlight and the
// building's idle animation. The container only makes and removes them;
// each sprite's logic (HouseLogics.h) reads the plot every frame and decides
// what it shows. Sprites are found again by the engine's brand.
#pragma once

#include "platform/WinTypes.h"

class CMapPlot;

// The per-plot sprite ids (5505 and 5506 are not used; the job bar shares
// 5503 with the state icon).
enum {
  HOUSESPRITE_UPGRADE_ID = 5501,
  HOUSESPRITE_JOB_ID = 5502,
  HOUSESPRITE_STATE_ID = 5503,
  HOUSESPRITE_JOBBAR_ID = 5503,
  HOUSESPRITE_WORKERS_ID = 5504,
  HOUSESPRITE_CONSTRUCT_ID = 5507,
  HOUSESPRITE_DEMOLISH_ID = 5508,
  HOUSESPRITE_EXPLO_ID = 5509,
  HOUSESPRITE_PRICE_ID = 5510,
  HOUSESPRITE_PRIME_ID = 5511,
  HOUSESPRITE_INSPECTED_ID = 5512,
  HOUSESPRITE_PERMIT_ID = 5513,
  HOUSESPRITE_DONATE_ID = 5514,
  HOUSESPRITE_APPEAL_ID = 5515,
  HOUSESPRITE_APPEALRING_ID = 5516,
  HOUSESPRITE_PAINT_ID = 5517,
  HOUSESPRITE_LANDSCAPE_ID = 5518,
  HOUSESPRITE_TOUCH_ID = 5519,
  HOUSESPRITE_LIGHTNING_ID = 5520,
  HOUSESPRITE_ANI_ID = 5521
};

class CHouseSprites {
 public:
  // The kinds, in the order of the brands.
  enum enKind {
    JOB,
    STATE,
    UPGRADE,
    WORKERS,
    CONSTRUCT,
    DEMOLISH,
    PRICE,
    PRIME,
    INSPECTED,
    PERMIT,
    DONATE,
    APPEAL,
    APPEALRING,
    PAINT,
    LANDSCAPE,
    TOUCH,
    LIGHTNING,
    ANI,
    NUM_KINDS
  };

  CHouseSprites() { Clear(); }
  ~CHouseSprites() { Term(); }
  CHouseSprites(const CHouseSprites&) = delete;
  CHouseSprites& operator=(const CHouseSprites&) = delete;

  void Clear();
  // False for an index below 0 (nothing changes); otherwise the sprites of
  // the plot at that index of the map are made afresh.
  bool Init(int nPlotIndex);
  void Term();
  // The sixteen standing sprites (not the permit and donate icons).
  void AddSprites();
  void RemoveSprites();

  // One kind: Add replaces an old sprite of the kind; false without a plot
  // or when the engine refuses the sprite (the brand is then 0). Remove is
  // false for a brand of 0.
  bool Add(int nKind);
  bool Remove(int nKind);
  bool AddJobSprite() { return Add(JOB); }
  bool AddStateSprite() { return Add(STATE); }
  bool AddUpgradeSprite() { return Add(UPGRADE); }
  bool AddWorkersSprite() { return Add(WORKERS); }
  bool AddConstructSprite() { return Add(CONSTRUCT); }
  bool AddDemolishSprite() { return Add(DEMOLISH); }
  bool AddPriceSprite() { return Add(PRICE); }
  bool AddPrimeSprite() { return Add(PRIME); }
  bool AddInspectedSprite() { return Add(INSPECTED); }
  bool AddPermitSprite() { return Add(PERMIT); }
  bool AddDonateSprite() { return Add(DONATE); }
  bool AddAppealSprite() { return Add(APPEAL); }
  bool AddAppealRingSprite() { return Add(APPEALRING); }
  bool AddPaintSprite() { return Add(PAINT); }
  bool AddLandscapeSprite() { return Add(LANDSCAPE); }
  bool AddTouchSprite() { return Add(TOUCH); }
  bool AddLightningSprite() { return Add(LIGHTNING); }
  bool AddAniSprite() { return Add(ANI); }
  bool RemoveJobSprite() { return Remove(JOB); }
  bool RemoveStateSprite() { return Remove(STATE); }
  bool RemoveUpgradeSprite() { return Remove(UPGRADE); }
  bool RemoveWorkersSprite() { return Remove(WORKERS); }
  bool RemoveConstructSprite() { return Remove(CONSTRUCT); }
  bool RemoveDemolishSprite() { return Remove(DEMOLISH); }
  bool RemovePriceSprite() { return Remove(PRICE); }
  bool RemovePrimeSprite() { return Remove(PRIME); }
  bool RemoveInspectedSprite() { return Remove(INSPECTED); }
  bool RemovePermitSprite() { return Remove(PERMIT); }
  bool RemoveDonateSprite() { return Remove(DONATE); }
  bool RemoveAppealSprite() { return Remove(APPEAL); }
  bool RemoveAppealRingSprite() { return Remove(APPEALRING); }
  bool RemovePaintSprite() { return Remove(PAINT); }
  bool RemoveLandscapeSprite() { return Remove(LANDSCAPE); }
  bool RemoveTouchSprite() { return Remove(TOUCH); }
  bool RemoveLightningSprite() { return Remove(LIGHTNING); }
  bool RemoveAniSprite() { return Remove(ANI); }

  CMapPlot* GetPlot() const;
  int GetPlotIndex() const { return m_nPlotIndex; }
  DWORD GetBrand(int nKind) const { return nKind >= 0 && nKind < NUM_KINDS ? m_aryBrands[nKind] : 0; }
  // The id, depth and logic name of a kind.
  static DWORD GetSpriteID(int nKind);
  static int GetSpriteDepth(int nKind);
  static const char* GetLogicName(int nKind);

  // The record: the plot index (one word). Load makes the sprites again.
  BYTE* Save(BYTE* pOut) const;
  const BYTE* Load(const BYTE* pIn);

 private:
  int m_nPlotIndex;
  DWORD m_aryBrands[NUM_KINDS];
};
