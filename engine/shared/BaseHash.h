// The engine's bin hash: a fixed number of bins, each an intrusive list.
// Entries go to the head of their bin; a walk visits the bins in ascending
// order and each bin from its newest entry.
#pragma once

#include "engine/shared/BaseList.h"

class CBaseHash;

// An entry; the derived entry answers its bin. The link's free pointer holds
// the table the entry is in.
class CBaseHashItem : public CBaseListItem {
 public:
  CBaseHashItem() : m_nBin(0) {
    m_pNext = nullptr;
    m_pPrev = nullptr;
    m_pData = nullptr;
  }
  virtual ~CBaseHashItem() {}
  virtual unsigned int HashFunc() = 0;

  // Next entry of the same bin, else the first of the next non-empty bin.
  CBaseHashItem* Next() const;
  // Previous entry of the same bin, else the last of the nearest non-empty
  // bin below.
  CBaseHashItem* Prev() const;
  CBaseHashItem* NextInBin() const { return static_cast<CBaseHashItem*>(m_pNext); }
  CBaseHash* GetParentHash() const { return static_cast<CBaseHash*>(m_pData); }
  unsigned int GetBin() const { return m_nBin; }

  unsigned int m_nBin;
};

class CBaseHash {
 public:
  CBaseHash() : m_pBins(nullptr), m_nNumBins(0) {}
  explicit CBaseHash(unsigned int nBins);
  virtual ~CBaseHash();
  CBaseHash(const CBaseHash&) = delete;
  CBaseHash& operator=(const CBaseHash&) = delete;

  // Returns the entry's link (null when the table has no bins).
  CBaseListItem* Insert(CBaseHashItem* pEntry);
  void Delete(CBaseHashItem* pEntry);
  CBaseHashItem* GetFirst() const;
  CBaseHashItem* GetLast() const;
  CBaseHashItem* GetFirstInBin(unsigned int nBin) const;
  CBaseHashItem* GetLastInBin(unsigned int nBin) const;
  unsigned int GetNumBins() const { return m_nNumBins; }

 protected:
  CBaseList* m_pBins;
  unsigned int m_nNumBins;
};
