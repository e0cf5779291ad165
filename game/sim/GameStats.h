// What the player has done: purchases, sales, jobs of each kind, rent
// collections, money and materials in and out, and constructions per
// building model. g_GameStats counts the whole game, g_LevelStats the level
// being played; every event is counted on both at the same call (callers
// do that), so the level's counts are always the part of the game's since
// the level began.
#pragma once

#include <cstdint>

#define GAMESTATS_NUM_MODELS 32
#define GAMESTATS_NUM_WORDS (20 + GAMESTATS_NUM_MODELS)
// The saved record: every word, little-endian.
#define GAMESTATS_RECORD_SIZE (GAMESTATS_NUM_WORDS * 4)

class CGameStats {
 public:
  CGameStats() { Clear(); }
  ~CGameStats() {}

  void Clear();
  bool Init() {
    Term();
    return true;
  }
  void Term() { Clear(); }
  void ResetStats() { Clear(); }

  void IncBuys() { m_nBuys++; }
  void IncSells() { m_nSells++; }
  void IncConstructs() { m_nConstructs++; }
  void IncDemolishes() { m_nDemolishes++; }
  void IncRepairs() { m_nRepairs++; }
  void IncUpgrades() { m_nUpgrades++; }
  void IncNumRentCollections() { m_nRentCollections++; }
  void IncNumRestarts() { m_nRestarts++; }
  void IncInspections() { m_nInspections++; }
  void IncPermits() { m_nPermits++; }
  void IncPaints() { m_nPaints++; }
  void IncLandscapes() { m_nLandscapes++; }
  void IncCleans() { m_nCleans++; }
  void IncAssigns() { m_nAssigns++; }
  void IncRoyaltyChecks() { m_nRoyaltyChecks++; }
  void AddWorkers(int n) { m_nWorkersAdded += n; }
  void AddMaterials(int n) { m_nMaterialsAdded += n; }
  void AddMaterialsUsed(int n) { m_nMaterialsUsed += n; }
  void AddMoneyIncome(int n) { m_nMoneyIncome += n; }
  void AddMoneySpent(int n) { m_nMoneySpent += n; }
  // Models 0..31 are counted; any other model is ignored.
  void IncModelConstructs(int nModel);

  int GetNumBuys() const { return m_nBuys; }
  int GetNumSells() const { return m_nSells; }
  int GetNumConstructs() const { return m_nConstructs; }
  int GetNumDemolishes() const { return m_nDemolishes; }
  int GetNumRepairs() const { return m_nRepairs; }
  int GetNumUpgrades() const { return m_nUpgrades; }
  int GetNumRentCollections() const { return m_nRentCollections; }
  int GetNumInspections() const { return m_nInspections; }
  int GetNumPermits() const { return m_nPermits; }
  int GetNumLandscapes() const { return m_nLandscapes; }
  int GetNumRoyaltyChecks() const { return m_nRoyaltyChecks; }
  int GetNumMaterialsUsed() const { return m_nMaterialsUsed; }

  // The record of GAMESTATS_RECORD_SIZE bytes; null in gives null, otherwise
  // the cursor after the record. Load reads from a buffer the caller has
  // checked to hold the whole record.
  unsigned char* Save(unsigned char* pOut) const;
  const unsigned char* Load(const unsigned char* pIn);
  // The same within a buffer that ends at pEnd: null when the record does
  // not fit.
  unsigned char* Save(unsigned char* pOut, const unsigned char* pEnd) const {
    return pOut && pEnd && pEnd - pOut >= GAMESTATS_RECORD_SIZE ? Save(pOut) : nullptr;
  }
  const unsigned char* Load(const unsigned char* pIn, const unsigned char* pEnd) {
    return pIn && pEnd && pEnd - pIn >= GAMESTATS_RECORD_SIZE ? Load(pIn) : nullptr;
  }

 private:
  int m_nBuys;
  int m_nSells;
  int m_nConstructs;
  int m_nDemolishes;
  int m_nRepairs;
  int m_nUpgrades;
  int m_nRentCollections;
  int m_nRestarts;
  int m_nInspections;
  int m_nPermits;
  int m_nPaints;
  int m_nLandscapes;
  int m_nCleans;
  int m_nAssigns;
  int m_nRoyaltyChecks;
  int m_nWorkersAdded;
  int m_nMaterialsAdded;
  int m_nMaterialsUsed;
  int m_nMoneyIncome;
  int m_nMoneySpent;
  int m_aryModelConstructs[GAMESTATS_NUM_MODELS];
};

// The whole game and the level being played.
extern CGameStats g_GameStats;
extern CGameStats g_LevelStats;
