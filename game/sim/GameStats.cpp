/*
 * Implements the CGameStats counters and their record. Clear zeroes the twenty counters and the
 * per-model construct counts. Save and Load walk the same fixed sequence: the twenty counters
 * through a table of pointers, then the model counts in index order. That sequence is the layout
 * of the saved record, so the two tables must list the counters identically.
 */
#include "game/sim/GameStats.h"

#include "game/sim/SimRecord.h"

CGameStats g_GameStats;
CGameStats g_LevelStats;

void CGameStats::Clear() {
  m_nBuys = 0;
  m_nSells = 0;
  m_nConstructs = 0;
  m_nDemolishes = 0;
  m_nRepairs = 0;
  m_nUpgrades = 0;
  m_nRentCollections = 0;
  m_nRestarts = 0;
  m_nInspections = 0;
  m_nPermits = 0;
  m_nPaints = 0;
  m_nLandscapes = 0;
  m_nCleans = 0;
  m_nAssigns = 0;
  m_nRoyaltyChecks = 0;
  m_nWorkersAdded = 0;
  m_nMaterialsAdded = 0;
  m_nMaterialsUsed = 0;
  m_nMoneyIncome = 0;
  m_nMoneySpent = 0;
  for (int& n : m_aryModelConstructs) n = 0;
}

void CGameStats::IncModelConstructs(int nModel) {
  if (nModel >= 0 && nModel < GAMESTATS_NUM_MODELS) m_aryModelConstructs[nModel]++;
}

unsigned char* CGameStats::Save(unsigned char* pOut) const {
  if (!pOut) return nullptr;
  // The order of this table is the record layout, and Load's table must match it entry for entry.
  // If one table moves a counter and the other does not, every later counter reads into the wrong
  // field.
  const int* aryCounters[20] = {&m_nBuys,          &m_nSells,         &m_nConstructs,      &m_nDemolishes,
                                &m_nRepairs,       &m_nUpgrades,      &m_nRentCollections, &m_nRestarts,
                                &m_nInspections,   &m_nPermits,       &m_nPaints,          &m_nLandscapes,
                                &m_nCleans,        &m_nAssigns,       &m_nRoyaltyChecks,   &m_nWorkersAdded,
                                &m_nMaterialsAdded, &m_nMaterialsUsed, &m_nMoneyIncome,     &m_nMoneySpent};
  for (const int* p : aryCounters) pOut = SimRecord_PutInt(pOut, *p);
  // The GAMESTATS_NUM_MODELS model counts follow the twenty counters, model 0 first, so the record
  // holds GAMESTATS_NUM_WORDS words in all.
  for (int n : m_aryModelConstructs) pOut = SimRecord_PutInt(pOut, n);
  return pOut;
}

const unsigned char* CGameStats::Load(const unsigned char* pIn) {
  if (!pIn) return nullptr;
  int* aryCounters[20] = {&m_nBuys,          &m_nSells,         &m_nConstructs,      &m_nDemolishes,
                          &m_nRepairs,       &m_nUpgrades,      &m_nRentCollections, &m_nRestarts,
                          &m_nInspections,   &m_nPermits,       &m_nPaints,          &m_nLandscapes,
                          &m_nCleans,        &m_nAssigns,       &m_nRoyaltyChecks,   &m_nWorkersAdded,
                          &m_nMaterialsAdded, &m_nMaterialsUsed, &m_nMoneyIncome,     &m_nMoneySpent};
  // Each word is written straight into its counter with no range check, so a record that ends
  // early leaves every earlier counter already overwritten.
  for (int* p : aryCounters) pIn = SimRecord_GetInt(pIn, *p);
  for (int& n : m_aryModelConstructs) pIn = SimRecord_GetInt(pIn, n);
  return pIn;
}
