/*
 * A table of intrusive lists. Insert stores the table in the entry's free pointer and the bin in
 * m_nBin, so an entry can step across bins by itself through Next and Prev. Walks over the whole
 * table go through the bins in ascending order and skip empty bins. The table never owns its
 * entries: destroying it frees only the array of bin lists.
 */
#include "engine/shared/BaseHash.h"

#include <new>

CBaseHashItem* CBaseHashItem::Next() const {
  if (m_pNext) return static_cast<CBaseHashItem*>(m_pNext);
  const CBaseHash* pHash = GetParentHash();
  if (!pHash) return nullptr;
  // The entry is the last in its bin, so scan upward for the first non-empty bin after it.
  for (unsigned int nBin = m_nBin + 1; nBin < pHash->GetNumBins(); nBin++) {
    CBaseHashItem* pFirst = pHash->GetFirstInBin(nBin);
    if (pFirst) return pFirst;
  }
  return nullptr;
}

CBaseHashItem* CBaseHashItem::Prev() const {
  if (m_pPrev) return static_cast<CBaseHashItem*>(m_pPrev);
  const CBaseHash* pHash = GetParentHash();
  if (!pHash) return nullptr;
  // The post-decrement test visits m_nBin-1 down to 0 without unsigned wraparound. When m_nBin is
  // 0 the loop body never runs.
  for (unsigned int nBin = m_nBin; nBin-- > 0;) {
    CBaseHashItem* pLast = pHash->GetLastInBin(nBin);
    if (pLast) return pLast;
  }
  return nullptr;
}

CBaseHash::CBaseHash(unsigned int nBins) : m_pBins(nullptr), m_nNumBins(0) {
  if (nBins == 0) return;
  // If allocation fails, m_nNumBins stays 0, so every later Insert returns null and every walk
  // finds nothing.
  m_pBins = new (std::nothrow) CBaseList[nBins];
  if (m_pBins) m_nNumBins = nBins;
}

CBaseHash::~CBaseHash() { delete[] m_pBins; }

CBaseListItem* CBaseHash::Insert(CBaseHashItem* pEntry) {
  if (!pEntry || m_nNumBins == 0) return nullptr;
  pEntry->m_pData = this;
  unsigned int nBin = pEntry->HashFunc();
  // A hash that is out of range is folded into range. For example, HashFunc 37 with 16 bins lands
  // in bin 5.
  if (nBin >= m_nNumBins) nBin %= m_nNumBins;
  pEntry->m_nBin = nBin;
  return m_pBins[nBin].Insert(pEntry);
}

void CBaseHash::Delete(CBaseHashItem* pEntry) {
  // Only the stored bin index is range-checked. Nothing tests that the entry was inserted into
  // this table.
  if (!pEntry || pEntry->m_nBin >= m_nNumBins) return;
  m_pBins[pEntry->m_nBin].Delete(pEntry);
}

CBaseHashItem* CBaseHash::GetFirst() const {
  for (unsigned int nBin = 0; nBin < m_nNumBins; nBin++) {
    if (m_pBins[nBin].GetFirst()) return static_cast<CBaseHashItem*>(m_pBins[nBin].GetFirst());
  }
  return nullptr;
}

CBaseHashItem* CBaseHash::GetFirstInBin(unsigned int nBin) const {
  if (nBin >= m_nNumBins) return nullptr;
  return static_cast<CBaseHashItem*>(m_pBins[nBin].GetFirst());
}

CBaseHashItem* CBaseHash::GetLast() const {
  for (unsigned int nBin = m_nNumBins; nBin-- > 0;) {
    if (m_pBins[nBin].GetLast()) return static_cast<CBaseHashItem*>(m_pBins[nBin].GetLast());
  }
  return nullptr;
}

CBaseHashItem* CBaseHash::GetLastInBin(unsigned int nBin) const {
  if (nBin >= m_nNumBins) return nullptr;
  return static_cast<CBaseHashItem*>(m_pBins[nBin].GetLast());
}
