/*
 * Holds the range's values in an array with a used flag for each one. A unique draw starts at a
 * random slot and walks forward to the next unused one.
 */
#include "lib/std/ZepRandom.h"

#include <cstdint>
#include <cstring>

#include "lib/std/ZepRand.h"

CZepRandom::CZepRandom() : m_nLo(0), m_nHi(0), m_nNumValues(0) {
  memset(m_nValues, 0, sizeof(m_nValues));
  memset(m_bUsed, 0, sizeof(m_bUsed));
}

int CZepRandom::Init(int lo, int hi) {
  int64_t nCount = (int64_t)hi - lo + 1;
  if (nCount > MAX_VALUES) return 0;
  m_nLo = lo;
  m_nHi = hi;
  // hi < lo leaves zero values, so IsInitialized is false and GetUniqueValue returns its fallback.
  m_nNumValues = nCount > 0 ? (int)nCount : 0;
  for (int i = 0; i < m_nNumValues; i++) m_nValues[i] = lo + i;
  ResetUnique();
  Zep_rand();
  return 1;
}

int CZepRandom::GetRandomValue() const { return Zep_GetRandom(m_nLo, m_nHi); }

int CZepRandom::GetUniqueValue(int fallback, bool reset) {
  if (m_nNumValues <= 0) return fallback;
  int nIndex = GetRandomValue() - m_nLo;
  for (int nTry = 0; nTry < m_nNumValues; nTry++) {
    if (!m_bUsed[nIndex]) {
      m_bUsed[nIndex] = true;
      return m_nValues[nIndex];
    }
    // The walk wraps round: for 10..12 with 11 used, a draw of 11 moves on and yields 12.
    nIndex = (nIndex + 1) % m_nNumValues;
  }
  if (reset) {
    ResetUnique();
    return GetUniqueValue(fallback, false);
  }
  return fallback;
}

void CZepRandom::ResetUnique() { memset(m_bUsed, 0, sizeof(m_bUsed)); }
