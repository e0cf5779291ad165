// What the player owns besides plots: money, hired workers, building
// materials and the blueprints of the 31 building models, with the four
// timed acquisitions (rent collection, hiring, delivery, drafting) that the
// bar's shops start; and the product table those shops sell from.
#pragma once

#include "platform/WinTypes.h"

class CMapPlotBase;

#define PLAYER_MAX_MONEY 99999999
#define PLAYER_MAX_WORKERS 99
#define PLAYER_MAX_MATERIALS 999999
#define PLAYER_NUM_BLUEPRINTS 31
// The player's owner id on the town map (the town is 0).
#define PLAYER_OWNER_ID 1
// Words of the saved record.
#define PLAYER_RECORD_WORDS (3 + PLAYER_NUM_BLUEPRINTS + 4 * 4)

// One product of the bar's shops.
struct ResProduct_struct {
  int nPrice;
  int nAmount;
  int nSeconds;
};

#define RD_NUM_WORKER_PRODUCTS 3
#define RD_NUM_MATERIAL_PRODUCTS 6
#define RD_NUM_PRODUCTS (RD_NUM_WORKER_PRODUCTS + RD_NUM_MATERIAL_PRODUCTS + PLAYER_NUM_BLUEPRINTS)
// The three worker products, the six materials products and one blueprint
// product per model (index 0 of those is a placeholder, not a product).
extern const ResProduct_struct g_ResData[RD_NUM_PRODUCTS];

// The product, or null outside 0..2, 0..5 and 1..30.
const ResProduct_struct* RD_GetWorkerProduct(int n);
const ResProduct_struct* RD_GetMaterialProduct(int n);
const ResProduct_struct* RD_GetBlueprintProduct(int nModel);
// Whether a level of the play mode starts with the model's blueprint.
bool RD_IsBlueprintOwnedAtLevelStart(int nModel, int nLevel, int nPlayMode);

// One timed acquisition: running (valid) until its elapsed time reaches its
// duration; the clock moves only while play runs (sub-state 2).
class CPlrResGet {
 public:
  CPlrResGet() { Clear(); }
  void Clear();
  void Term() { Clear(); }
  int Init(int nData, DWORD dwDuration);
  // 1 when complete.
  int Update();
  bool IsComplete() const { return m_bValid && m_dwTime >= m_dwDuration; }
  bool IsValid() const { return m_bValid; }
  int GetData() const { return m_nData; }
  DWORD GetTime() const { return m_dwTime; }
  DWORD GetDuration() const { return m_dwDuration; }
  int GetPercentComplete() const;
  float GetPercentCompleteFloat() const;
  // Milliseconds still to go; 0 once complete.
  DWORD GetDeltaCompletionTime() const;

  // Four words: valid, data, duration, elapsed.
  BYTE* Save(BYTE* pOut) const;
  const BYTE* Load(const BYTE* pIn);

 private:
  bool m_bValid;
  int m_nData;
  DWORD m_dwTime;
  DWORD m_dwDuration;
};

class CPlayer {
 public:
  CPlayer() { Clear(); }
  ~CPlayer() {}

  void Clear();
  bool Init() {
    Term();
    return true;
  }
  void Term();
  // Once a frame from the play state.
  void Update();

  int GetHouseOwnerID() const { return PLAYER_OWNER_ID; }

  // Money.
  int GetMoney() const { return m_nMoney; }
  void AddMoney(int nAmount, bool bCareerEarnings);
  int SubMoney(int nAmount);
  // Materials.
  int GetMaterials() const { return m_nMaterials; }
  void AddMaterials(int nAmount);
  int SubMaterials(int nAmount);
  // Workers.
  int GetTotalWorkers() const { return m_nTotalWorkers; }
  void AddWorkers(int nCount);
  void SubWorkers(int nCount);
  int GetNumWorkersOnJobs() const;
  int GetNumAvailableWorkers() const;
  // Blueprints.
  void SetBlueprintOwned(int nModel);
  bool IsBlueprintOwned(int nModel) const;
  int GetNumBlueprints() const;

  int GetNumHousesOwned(int nType) const;
  bool CanConstructHouseModel(CMapPlotBase* pPlot, int nModel) const;

  // The shops. Each answers 1 on success, 0 otherwise.
  int GetCostForWorkers(int nProduct, int& nPrice, int& nCount, int& nSeconds) const;
  bool CanGetWorkers(int nProduct) const;
  int StartGetWorkers(int nProduct);
  int GetCostForMaterials(int nProduct, int& nPrice, int& nAmount, int& nSeconds) const;
  bool CanGetMaterials(int nProduct) const;
  int StartGetMaterials(int nProduct);
  int GetCostForBlueprint(int nModel, int& nPrice, int& nSeconds) const;
  bool CanGetBlueprint(int nModel) const;
  int StartGetBlueprint(int nModel);

  // The rent cycle: 15 s, 5 s in a running tutorial (which starts it once).
  int StartGetMoney();
  void OnGetMoneyCompleted();
  void OnGetWorkersCompleted();
  void OnGetMaterialsCompleted();
  void OnGetBlueprintCompleted();

  bool IsGettingMoney() const { return m_MoneyResGet.IsValid(); }
  bool IsGettingWorkers() const { return m_WorkersResGet.IsValid(); }
  bool IsGettingMaterials() const { return m_MaterialsResGet.IsValid(); }
  bool IsGettingBlueprint() const { return m_BlueprintResGet.IsValid(); }
  CPlrResGet* GetMoneyResGet() { return &m_MoneyResGet; }
  CPlrResGet* GetWorkersResGet() { return &m_WorkersResGet; }
  CPlrResGet* GetMaterialsResGet() { return &m_MaterialsResGet; }
  CPlrResGet* GetBlueprintResGet() { return &m_BlueprintResGet; }

  // What a level starts with: the level's money (without career earnings),
  // materials and workers, and the blueprints owned at its start.
  void SetupForLevel(int nMoney, int nWorkers, int nMaterials, int nLevel, int nPlayMode);

  // The saved record (PLAYER_RECORD_WORDS words). Null in, null out; Load
  // also answers null when a value read is out of range (the player is then
  // cleared).
  BYTE* Save(BYTE* pOut) const;
  const BYTE* Load(const BYTE* pIn);
  // The same within a buffer that ends at pEnd: null when the record does
  // not fit.
  BYTE* Save(BYTE* pOut, const BYTE* pEnd) const {
    return pOut && pEnd && pEnd - pOut >= 4 * PLAYER_RECORD_WORDS ? Save(pOut) : nullptr;
  }
  const BYTE* Load(const BYTE* pIn, const BYTE* pEnd) {
    return pIn && pEnd && pEnd - pIn >= 4 * PLAYER_RECORD_WORDS ? Load(pIn) : nullptr;
  }

 private:
  int m_nMoney;
  int m_nTotalWorkers;
  int m_nMaterials;
  int m_aryBlueprints[PLAYER_NUM_BLUEPRINTS];
  CPlrResGet m_MoneyResGet;
  CPlrResGet m_WorkersResGet;
  CPlrResGet m_MaterialsResGet;
  CPlrResGet m_BlueprintResGet;
};

extern CPlayer g_Player;
