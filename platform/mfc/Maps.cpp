/*
 * Implements the pointer-keyed hash map, with chained buckets, and the text hash the string-keyed
 * maps use. Records come from CPlex blocks through PlexTakeFree in NewAssoc. FreeAssoc returns
 * them to a free list, and when the count reaches zero RemoveAll frees the table and the blocks.
 * The bucket table is allocated only by operator[], so lookups on a map without a table report the
 * key as absent.
 */
#include "platform/mfc/Maps.h"

UINT ZepMapHashString(const char* key) {
  UINT nHash = 0;
  // Each byte goes through signed char first, so bytes of 0x80 and above add as large wrapped
  // values. Example: "ab" gives 97, then 97 * 33 + 98 = 3299.
  for (; *key; key++) nHash = nHash * 33 + static_cast<UINT>(static_cast<int>(static_cast<signed char>(*key)));
  return nHash;
}

// A non-positive block size falls back to 10. The table size is set to 17, but no table exists
// until the first insertion.
CMapPtrToPtr::CMapPtrToPtr(int nBlockSize)
    : m_pHashTable(nullptr),
      m_nHashTableSize(17),
      m_nCount(0),
      m_pFreeList(nullptr),
      m_pBlocks(nullptr),
      m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}

CMapPtrToPtr::~CMapPtrToPtr() { RemoveAll(); }

void CMapPtrToPtr::InitHashTable(UINT nHashSize, BOOL bAllocNow) {
  if (nHashSize == 0) return;  // a table needs at least one bucket
  delete[] m_pHashTable;
  m_pHashTable = nullptr;
  // With bAllocNow FALSE only the size is recorded, and operator[] allocates the table later.
  if (bAllocNow) m_pHashTable = new CAssoc*[nHashSize]();
  m_nHashTableSize = nHashSize;
}

// Values are raw pointers, so records are dropped with their blocks and nothing is destroyed. The
// free list must be cleared because it points into those blocks.
void CMapPtrToPtr::RemoveAll() {
  delete[] m_pHashTable;
  m_pHashTable = nullptr;
  m_nCount = 0;
  m_pFreeList = nullptr;
  if (m_pBlocks) m_pBlocks->FreeDataChain();
  m_pBlocks = nullptr;
}

CMapPtrToPtr::CAssoc* CMapPtrToPtr::NewAssoc() {
  // pNext is left for the caller to link into a bucket.
  CAssoc* pAssoc = PlexTakeFree(m_pFreeList, m_pBlocks, m_nBlockSize);
  m_nCount++;
  pAssoc->key = nullptr;
  pAssoc->value = nullptr;
  return pAssoc;
}

// The caller must already have unlinked the record from its bucket.
void CMapPtrToPtr::FreeAssoc(CAssoc* pAssoc) {
  pAssoc->pNext = m_pFreeList;
  m_pFreeList = pAssoc;
  m_nCount--;
  if (m_nCount == 0) RemoveAll();
}

CMapPtrToPtr::CAssoc* CMapPtrToPtr::GetAssocAt(void* key, UINT& nBucket) const {
  // The bucket is computed before the table check, so operator[] can use nBucket even when no
  // table exists yet. Example: key 0x1230 hashes to 291, and 291 % 17 = 2.
  nBucket = HashKey(key) % m_nHashTableSize;
  if (!m_pHashTable) return nullptr;
  for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc; pAssoc = pAssoc->pNext) {
    if (pAssoc->key == key) return pAssoc;
  }
  return nullptr;
}

BOOL CMapPtrToPtr::Lookup(void* key, void*& rValue) const {
  UINT nBucket;
  CAssoc* pAssoc = GetAssocAt(key, nBucket);
  if (!pAssoc) return FALSE;
  rValue = pAssoc->value;
  return TRUE;
}

void* CMapPtrToPtr::GetValueAt(void* key) const {
  UINT nBucket;
  CAssoc* pAssoc = GetAssocAt(key, nBucket);
  return pAssoc ? pAssoc->value : nullptr;
}

void*& CMapPtrToPtr::operator[](void* key) {
  UINT nBucket;
  CAssoc* pAssoc = GetAssocAt(key, nBucket);
  if (!pAssoc) {
    // Allocating at the current size keeps the nBucket from GetAssocAt valid.
    if (!m_pHashTable) InitHashTable(m_nHashTableSize, TRUE);
    pAssoc = NewAssoc();
    pAssoc->key = key;
    pAssoc->pNext = m_pHashTable[nBucket];
    m_pHashTable[nBucket] = pAssoc;
  }
  return pAssoc->value;
}

BOOL CMapPtrToPtr::RemoveKey(void* key) {
  if (!m_pHashTable) return FALSE;
  // This points at the link to the current record, so removing the head of a bucket or a middle
  // record works the same way.
  CAssoc** ppAssocPrev = &m_pHashTable[HashKey(key) % m_nHashTableSize];
  for (CAssoc* pAssoc = *ppAssocPrev; pAssoc; pAssoc = pAssoc->pNext) {
    if (pAssoc->key == key) {
      *ppAssocPrev = pAssoc->pNext;
      FreeAssoc(pAssoc);
      return TRUE;
    }
    ppAssocPrev = &pAssoc->pNext;
  }
  return FALSE;
}

void CMapPtrToPtr::GetNextAssoc(POSITION& rNextPosition, void*& rKey, void*& rValue) const {
  CAssoc* pAssocRet = reinterpret_cast<CAssoc*>(rNextPosition);
  if (rNextPosition == BEFORE_START_POSITION) {
    pAssocRet = nullptr;
    for (UINT n = 0; m_pHashTable && n < m_nHashTableSize && !pAssocRet; n++) pAssocRet = m_pHashTable[n];
    if (!pAssocRet) {  // an empty map: nothing to return
      rNextPosition = nullptr;
      return;
    }
  }
  // The next entry is the chain successor or, failing that, the head of the first later non-empty
  // bucket. Null ends the iteration.
  CAssoc* pAssocNext = pAssocRet->pNext;
  // The current bucket comes from hashing the key again.
  for (UINT n = HashKey(pAssocRet->key) % m_nHashTableSize + 1; !pAssocNext && n < m_nHashTableSize; n++)
    pAssocNext = m_pHashTable[n];
  rNextPosition = reinterpret_cast<POSITION>(pAssocNext);
  rKey = pAssocRet->key;
  rValue = pAssocRet->value;
}
