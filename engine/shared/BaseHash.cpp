#include "engine/shared/BaseHash.h"

#include <new>

CBaseHashItem* CBaseHashItem::Next() const {
  if (m_pNext) return static_cast<CBaseHashItem*>(m_pNext);
  const CBaseHash* pHash = GetParentHash();
  if (!pHash) return nullptr;
  for (unsigned int nBin = m_nBin + 1; nBin < pHash->GetNumBins(); nBin++) {
    CBaseHashItem* pFirst = pHash->GetFirstInBin(nBin);
    if (pFirst) return pFirst;
  }
  return nullptr;
}

CBaseHash::CBaseHash(unsigned int nBins) : m_pBins(nullptr), m_nNumBins(0) {
  if (nBins == 0) return;
  m_pBins = new (std::nothrow) CBaseList[nBins];
  if (m_pBins) m_nNumBins = nBins;
}

CBaseHash::~CBaseHash() { delete[] m_pBins; }

void CBaseHash::Insert(CBaseHashItem* pEntry) {
  if (!pEntry || m_nNumBins == 0) return;
  pEntry->m_pData = this;
  unsigned int nBin = pEntry->HashFunc();
  if (nBin >= m_nNumBins) nBin %= m_nNumBins;
  pEntry->m_nBin = nBin;
  m_pBins[nBin].Insert(pEntry);
}

void CBaseHash::Delete(CBaseHashItem* pEntry) {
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
