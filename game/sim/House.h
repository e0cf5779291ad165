// The building on one plot (the empty plot included): its model, owner,
// damage, pending offer, taxes, flags, paint, appeal and four upgrade slots.
// It prices itself from the building-model table (value, rent, taxes,
// buying prices) and runs the timers that worsen damage and taxes, make
// parks dirty and make shops ask for help.
#pragma once

#include "platform/WinTypes.h"

class CMapPlotBase;

enum enHouseDamage {
  HOUSEDAMAGE_NONE = 0,
  HOUSEDAMAGE_PLUMBING = 1,
  HOUSEDAMAGE_ELECTRICAL = 2,
  HOUSEDAMAGE_STRUCTURAL = 3,
  HOUSEDAMAGE_PEST = 4
};

enum enHousePaintColor {
  PAINTCOLOR_NONE = 0,
  PAINTCOLOR_RED = 1,
  PAINTCOLOR_GREEN = 2,
  PAINTCOLOR_BLUE = 3,
  PAINTCOLOR_YELLOW = 4,
  PAINTCOLOR_PINK = 5
};

#define HOUSE_NUM_UPGRADES 4
// Words of the saved record: 23 of the house, two per upgrade slot.
#define HOUSE_RECORD_WORDS (23 + 2 * HOUSE_NUM_UPGRADES)
// Appeal is always kept within -HOUSE_MAX_APPEAL..HOUSE_MAX_APPEAL.
#define HOUSE_MAX_APPEAL 95

// One upgrade slot: which improvement it is (1..24, 0 cleared) and whether
// it has been built.
class CHouseUpgrade {
 public:
  CHouseUpgrade() { Clear(); }
  void Clear() {
    m_nID = 0;
    m_bActive = false;
  }
  void Term() { Clear(); }
  void Init(int nID) {
    m_nID = nID;
    m_bActive = false;
  }
  int GetID() const { return m_nID; }
  bool IsActive() const { return m_bActive; }
  void SetActive(bool bActive) { m_bActive = bActive; }
  // The localised name (key "ZPS_HOUSE_UPGRADE_" + the id's word, default
  // "None") in a static buffer that the next call overwrites.
  const char* GetName() const;
  static const char* GetNameForID(int nID);

 private:
  int m_nID;
  bool m_bActive;
};

class CHouse {
 public:
  CHouse() { Clear(); }
  ~CHouse() {}

  static bool IsValidModel(int nModel) { return nModel >= 0 && nModel <= 30; }
  static bool IsValidType(int nType) { return nType >= 0 && nType <= 4; }
  // The house type of a model (0 for the empty plot and invalid models).
  static int GetTypeForModel(int nModel);

  // Life cycle.
  void Clear();
  void Term();
  // Fails (0) for a negative plot index, an invalid model or an owner outside
  // 0..1; otherwise a fresh building of the model (every other field 0).
  int Init(int nPlotIndex, int nModel, int nOwner);
  int SetOwner(int nOwner);
  // The frame's game time step is added to the exist time.
  void Update();

  // Queries.
  int GetPlotIndex() const { return m_nPlotIndex; }
  int GetModel() const { return m_nModel; }
  int GetOwner() const { return m_nOwner; }
  bool IsOwned() const { return m_nOwner != 0; }
  int GetType() const { return GetTypeForModel(m_nModel); }
  // The model's localised name; "" for an invalid model.
  const char* GetName() const;
  bool IsDamaged() const { return m_nDamageCategory != HOUSEDAMAGE_NONE; }
  int GetDamageCategory() const { return m_nDamageCategory; }
  int GetDamageType() const { return m_nDamageType; }
  int GetLastDamageCategory() const { return m_nLastDamageCategory; }
  int GetCompoundDamage() const { return m_nCompoundDamage; }
  int GetTaxCompound() const { return m_nTaxCompound; }
  int GetOfferPrice() const { return m_nOfferPrice; }
  int GetOfferOwner() const { return m_nOfferOwner; }
  DWORD GetExistTime() const { return m_dwExistTime; }
  bool IsTaxed() const { return m_bTaxed; }
  bool IsInspected() const { return m_bInspected; }
  bool HasPermit() const { return m_bHasPermit; }
  bool IsDonating() const { return m_bDonating; }
  bool IsLandscaped() const { return m_bLandscaped; }
  bool IsLightning() const { return m_bLightning; }
  bool IsPainted() const { return m_nPaintColor != PAINTCOLOR_NONE; }
  int GetPaintColor() const { return m_nPaintColor; }
  int GetAppeal() const { return m_nAppeal; }
  int GetLotAppeal() const { return m_nLotAppeal; }
  DWORD GetJobSaveTime() const { return m_dwJobSaveTime; }
  int GetDirtyParkCount() const { return m_nDirtyParkCount; }
  int GetHelpWantedCount() const { return m_nHelpWantedCount; }
  CHouseUpgrade* GetUpgrade(int nSlot);
  // The number of leading active slots (0..4) and the id of the highest.
  int GetUpgradeLevel() const;
  int GetUpgradeLevelID() const;

  // Setters.
  void SetDamage(int nCategory, int nType) {
    m_nDamageCategory = nCategory;
    m_nDamageType = nType;
  }
  // Category and compound damage back to 0; the type stays.
  void ClearDamage() {
    m_nDamageCategory = HOUSEDAMAGE_NONE;
    m_nCompoundDamage = 0;
  }
  void SetOfferInfo(int nPrice, int nOwner) {
    m_nOfferPrice = nPrice;
    m_nOfferOwner = nOwner;
  }
  void SetTaxed() { m_bTaxed = true; }
  void SetInspected() { m_bInspected = true; }
  void ClearInspected() { m_bInspected = false; }
  void SetHasPermit() { m_bHasPermit = true; }
  void SetDonating() { m_bDonating = true; }
  void ClearDonating() { m_bDonating = false; }
  void SetLandscaped(bool bFlag) { m_bLandscaped = bFlag; }
  void SetLightning() { m_bLightning = true; }
  void ClearLightning() { m_bLightning = false; }
  void SetPaintColor(int nColor) { m_nPaintColor = nColor; }
  void ClearJobSaveTime() { m_dwJobSaveTime = 0; }
  void SetUpgradeActive(int nSlot, bool bFlag);
  void SetAppeal(int nAppeal);
  void SetLotAppeal(int nAppeal);

  // Words for the house menus' texts.
  static const char* GetDamageCategoryName(int nCategory);
  static const char* GetDamageTypeName(int nType);
  const char* GetDamageName() const { return GetDamageCategoryName(m_nDamageCategory); }
  // The localised colour name in a static buffer; "" for other colours.
  static const char* GetPaintColorNameForText(int nColor);
  static const char* GetPaintColorNameForCode(int nColor);

  // Prices. nExtra is an appeal added to the house's own.
  int GetValue(int nExtra = 0) const;
  int GetRent(int nExtra = 0) const;
  int GetNextUpgradeValue() const;
  int GetNextUpgradeRent(int nExtra = 0) const;
  int GetValueWithoutUpgrades(int nExtra = 0) const;
  int GetRentWithoutUpgrades(int nExtra = 0) const;
  int GetOfferLessPrice() const;
  int GetLowBallPrice() const;
  int GetLiquidatePrice() const;
  int GetTaxAmount() const;

  // Upgrades.
  static int GetPermitLevel();
  bool AreUpgradesAtMax() const;
  bool CanUpgradeAgain() const;
  int IncUpgradeLevel();
  void InitUpgrades();

  // Damage and taxes.
  int SetRandomDamage();
  void UpdateCompoundDamage(DWORD dwStateTime);
  void UpdateCompoundTaxes(DWORD dwStateTime);

  // The park's and the shop's timers, with the time the plot has spent in
  // its current state.
  void UpdateDirtyPark(CMapPlotBase* pPlot, DWORD dwStateTime);
  void UpdateHelpWanted(CMapPlotBase* pPlot, DWORD dwStateTime);

  // The saved record (HOUSE_RECORD_WORDS words). Null in, null out; Load
  // also answers null when a value read is out of range (the house is then
  // cleared).
  BYTE* Save(BYTE* pOut) const;
  const BYTE* Load(const BYTE* pIn);
  // The same within a buffer that ends at pEnd: null when the record does
  // not fit.
  BYTE* Save(BYTE* pOut, const BYTE* pEnd) const {
    return pOut && pEnd && pEnd - pOut >= 4 * HOUSE_RECORD_WORDS ? Save(pOut) : nullptr;
  }
  const BYTE* Load(const BYTE* pIn, const BYTE* pEnd) {
    return pIn && pEnd && pEnd - pIn >= 4 * HOUSE_RECORD_WORDS ? Load(pIn) : nullptr;
  }

 private:
  // The value or rent of an upgrade level with the prime rule.
  int GetBaseValue(int nLevel) const;
  int GetBaseRent(int nLevel) const;
  int ApplyValueAppeal(int nValue, int nExtra, bool bAllTypes) const;
  int ApplyRentAppeal(int nRent, int nExtra) const;
  bool IsOnPrimePlot() const;
  // One compounding count: how many whole intervals the state time holds,
  // up to nMax; true when it changed (the effect and the bar are told).
  bool UpdateCompound(int& nCount, int nMax, DWORD dwStateTime);

  int m_nPlotIndex;
  int m_nModel;
  int m_nOwner;
  int m_nDamageCategory;
  int m_nDamageType;
  int m_nLastDamageCategory;
  int m_nOfferPrice;
  int m_nOfferOwner;
  int m_nCompoundDamage;
  int m_nTaxCompound;
  DWORD m_dwExistTime;
  bool m_bTaxed;
  bool m_bInspected;
  bool m_bHasPermit;
  bool m_bDonating;
  CHouseUpgrade m_aryUpgrades[HOUSE_NUM_UPGRADES];
  int m_nAppeal;
  int m_nLotAppeal;
  int m_nPaintColor;
  bool m_bLandscaped;
  bool m_bLightning;
  int m_nDirtyParkCount;
  int m_nHelpWantedCount;
  DWORD m_dwJobSaveTime;
};
