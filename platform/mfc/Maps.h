// Hash maps of the MFC-style interface: CMapPtrToPtr, CMapStringToOb,
// CMapStringToPtr and CMapStringToString.
//
// Every map starts with 17 buckets and allocates its table on the first
// insertion. Entries come from CPlex blocks exactly as list nodes do. A new
// entry goes to the front of its bucket, so iteration runs by bucket from 0
// upwards and, within a bucket, newest first. A map that becomes empty frees
// its table and blocks. Keys are compared exactly (text byte for byte);
// values are not owned, except the CString values of CMapStringToString.
#pragma once

#include <new>

#include "platform/Geometry.h"
#include "platform/mfc/MFCString.h"
#include "platform/mfc/Plex.h"

class CMapPtrToPtr : public CObject {
 public:
  struct CAssoc {
    CAssoc* pNext;
    void* key;
    void* value;
  };

  explicit CMapPtrToPtr(int nBlockSize = 10);
  ~CMapPtrToPtr();
  CMapPtrToPtr(const CMapPtrToPtr&) = delete;
  CMapPtrToPtr& operator=(const CMapPtrToPtr&) = delete;

  int GetCount() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  BOOL Lookup(void* key, void*& rValue) const;
  // The value, or null when absent.
  void* GetValueAt(void* key) const;
  // Creates the entry when absent.
  void*& operator[](void* key);
  void SetAt(void* key, void* newValue) { (*this)[key] = newValue; }
  BOOL RemoveKey(void* key);
  void RemoveAll();

  POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
  void GetNextAssoc(POSITION& rNextPosition, void*& rKey, void*& rValue) const;

  UINT GetHashTableSize() const { return m_nHashTableSize; }
  void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);
  // The key's value shifted right by 4 bits; the bucket is this modulo the
  // table size.
  UINT HashKey(void* key) const { return static_cast<UINT>(reinterpret_cast<uintptr_t>(key)) >> 4; }

 protected:
  CAssoc* NewAssoc();
  void FreeAssoc(CAssoc* pAssoc);
  CAssoc* GetAssocAt(void* key, UINT& nBucket) const;

  CAssoc** m_pHashTable;
  UINT m_nHashTableSize;
  int m_nCount;
  CAssoc* m_pFreeList;
  CPlex* m_pBlocks;
  int m_nBlockSize;
};

// Hash of a text key: h = h * 33 + c over its bytes, each taken as a signed
// byte, in wrapping 32-bit arithmetic.
UINT ZepMapHashString(const char* key);

// The shared body of the three maps with CString keys.
template <class VALUE>
class CMapStringTo : public CObject {
 public:
  struct CAssoc {
    CAssoc* pNext;
    UINT nHashValue;  // the bucket the entry sits in
    CString key;
    VALUE value;
  };

  explicit CMapStringTo(int nBlockSize = 10)
      : m_pHashTable(nullptr),
        m_nHashTableSize(17),
        m_nCount(0),
        m_pFreeList(nullptr),
        m_pBlocks(nullptr),
        m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
  ~CMapStringTo() { RemoveAll(); }
  CMapStringTo(const CMapStringTo&) = delete;
  CMapStringTo& operator=(const CMapStringTo&) = delete;

  int GetCount() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  BOOL Lookup(const char* key, VALUE& rValue) const {
    UINT nBucket;
    CAssoc* pAssoc = GetAssocAt(key, nBucket);
    if (!pAssoc) return FALSE;
    rValue = pAssoc->value;
    return TRUE;
  }
  // The map's own copy of the key text.
  BOOL LookupKey(const char* key, const char*& rKey) const {
    UINT nBucket;
    CAssoc* pAssoc = GetAssocAt(key, nBucket);
    if (!pAssoc) return FALSE;
    rKey = pAssoc->key;
    return TRUE;
  }
  VALUE& operator[](const char* key);
  void SetAt(const char* key, const VALUE& newValue) { (*this)[key] = newValue; }
  BOOL RemoveKey(const char* key);
  void RemoveAll();

  POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
  void GetNextAssoc(POSITION& rNextPosition, CString& rKey, VALUE& rValue) const;

  UINT GetHashTableSize() const { return m_nHashTableSize; }
  void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);
  UINT HashKey(const char* key) const { return ZepMapHashString(key); }

 protected:
  CAssoc* NewAssoc();
  void FreeAssoc(CAssoc* pAssoc);
  CAssoc* GetAssocAt(const char* key, UINT& nBucket) const;

  CAssoc** m_pHashTable;
  UINT m_nHashTableSize;
  int m_nCount;
  CAssoc* m_pFreeList;
  CPlex* m_pBlocks;
  int m_nBlockSize;
};

class CMapStringToOb : public CMapStringTo<CObject*> {
 public:
  explicit CMapStringToOb(int nBlockSize = 10) : CMapStringTo<CObject*>(nBlockSize) {}
};

class CMapStringToPtr : public CMapStringTo<void*> {
 public:
  explicit CMapStringToPtr(int nBlockSize = 10) : CMapStringTo<void*>(nBlockSize) {}
};

class CMapStringToString : public CMapStringTo<CString> {
 public:
  explicit CMapStringToString(int nBlockSize = 10) : CMapStringTo<CString>(nBlockSize) {}
};

template <class VALUE>
void CMapStringTo<VALUE>::InitHashTable(UINT nHashSize, BOOL bAllocNow) {
  if (nHashSize == 0) return;  // a table needs at least one bucket
  delete[] m_pHashTable;
  m_pHashTable = nullptr;
  if (bAllocNow) m_pHashTable = new CAssoc*[nHashSize]();
  m_nHashTableSize = nHashSize;
}

template <class VALUE>
void CMapStringTo<VALUE>::RemoveAll() {
  if (m_pHashTable) {
    for (UINT n = 0; n < m_nHashTableSize; n++) {
      CAssoc* pAssoc = m_pHashTable[n];
      while (pAssoc) {
        CAssoc* pNext = pAssoc->pNext;
        pAssoc->~CAssoc();
        pAssoc = pNext;
      }
    }
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
  }
  m_nCount = 0;
  m_pFreeList = nullptr;
  if (m_pBlocks) m_pBlocks->FreeDataChain();
  m_pBlocks = nullptr;
}

template <class VALUE>
typename CMapStringTo<VALUE>::CAssoc* CMapStringTo<VALUE>::NewAssoc() {
  CAssoc* pAssoc = PlexTakeFree(m_pFreeList, m_pBlocks, m_nBlockSize);
  m_nCount++;
  ::new (static_cast<void*>(pAssoc)) CAssoc();  // null or empty key and value
  return pAssoc;
}

template <class VALUE>
void CMapStringTo<VALUE>::FreeAssoc(CAssoc* pAssoc) {
  pAssoc->~CAssoc();
  pAssoc->pNext = m_pFreeList;
  m_pFreeList = pAssoc;
  m_nCount--;
  if (m_nCount == 0) RemoveAll();
}

template <class VALUE>
typename CMapStringTo<VALUE>::CAssoc* CMapStringTo<VALUE>::GetAssocAt(const char* key,
                                                                      UINT& nBucket) const {
  nBucket = HashKey(key) % m_nHashTableSize;
  if (!m_pHashTable) return nullptr;
  for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc; pAssoc = pAssoc->pNext) {
    if (pAssoc->key.Compare(key) == 0) return pAssoc;
  }
  return nullptr;
}

template <class VALUE>
VALUE& CMapStringTo<VALUE>::operator[](const char* key) {
  UINT nBucket;
  CAssoc* pAssoc = GetAssocAt(key, nBucket);
  if (!pAssoc) {
    if (!m_pHashTable) InitHashTable(m_nHashTableSize, TRUE);
    pAssoc = NewAssoc();
    pAssoc->nHashValue = nBucket;
    pAssoc->key = key;
    pAssoc->pNext = m_pHashTable[nBucket];
    m_pHashTable[nBucket] = pAssoc;
  }
  return pAssoc->value;
}

template <class VALUE>
BOOL CMapStringTo<VALUE>::RemoveKey(const char* key) {
  if (!m_pHashTable) return FALSE;
  CAssoc** ppAssocPrev = &m_pHashTable[HashKey(key) % m_nHashTableSize];
  for (CAssoc* pAssoc = *ppAssocPrev; pAssoc; pAssoc = pAssoc->pNext) {
    if (pAssoc->key.Compare(key) == 0) {
      *ppAssocPrev = pAssoc->pNext;
      FreeAssoc(pAssoc);
      return TRUE;
    }
    ppAssocPrev = &pAssoc->pNext;
  }
  return FALSE;
}

template <class VALUE>
void CMapStringTo<VALUE>::GetNextAssoc(POSITION& rNextPosition, CString& rKey, VALUE& rValue) const {
  CAssoc* pAssocRet = reinterpret_cast<CAssoc*>(rNextPosition);
  if (rNextPosition == BEFORE_START_POSITION) {
    pAssocRet = nullptr;
    for (UINT n = 0; m_pHashTable && n < m_nHashTableSize && !pAssocRet; n++) pAssocRet = m_pHashTable[n];
    if (!pAssocRet) {  // an empty map: nothing to return
      rNextPosition = nullptr;
      return;
    }
  }
  CAssoc* pAssocNext = pAssocRet->pNext;
  for (UINT n = pAssocRet->nHashValue + 1; !pAssocNext && n < m_nHashTableSize; n++)
    pAssocNext = m_pHashTable[n];
  rNextPosition = reinterpret_cast<POSITION>(pAssocNext);
  rKey = pAssocRet->key;
  rValue = pAssocRet->value;
}
