// Growable arrays of the MFC-style interface: the CArray template and the
// pointer array CPtrArray.
//
// Elements lie in one block of raw bytes. Growing moves the elements by
// copying their bytes (no constructor or destructor runs), so a CString
// element keeps its buffer pointer and reference count. Indexes are the
// caller's business: 0 <= index < GetSize() is not tested.
//
// Growth: the first block is exact; later growth adds the grow-by step, or,
// when that is 0, the current size / 8 clamped to 4 ... 1024 (never less than
// the size asked for). Adding one at a time gives capacities 1, 5, 9, 13, ...
#pragma once

#include <cstring>
#include <new>

#include "platform/Geometry.h"

// Slots are zero-filled, then each element is constructed in place.
template <class TYPE>
inline void ConstructElements(TYPE* pElements, int nCount) {
  if (nCount <= 0) return;
  memset(static_cast<void*>(pElements), 0, static_cast<size_t>(nCount) * sizeof(TYPE));
  for (int i = 0; i < nCount; i++) ::new (static_cast<void*>(pElements + i)) TYPE;
}

template <class TYPE>
inline void DestructElements(TYPE* pElements, int nCount) {
  for (int i = 0; i < nCount; i++) pElements[i].~TYPE();
}

template <class TYPE, class ARG_TYPE>
class CArray : public CObject {
 public:
  CArray() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
  ~CArray() {
    if (m_pData) {
      DestructElements<TYPE>(m_pData, m_nSize);
      FreeBlock(m_pData);
    }
  }
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;

  int GetSize() const { return m_nSize; }
  int GetUpperBound() const { return m_nSize - 1; }
  // Elements the block holds (0 when there is no block).
  int GetCapacity() const { return m_nMaxSize; }
  int GetGrowBy() const { return m_nGrowBy; }

  void SetSize(int nNewSize, int nGrowBy = -1);
  void RemoveAll() { SetSize(0, -1); }

  TYPE GetAt(int nIndex) const { return m_pData[nIndex]; }
  void SetAt(int nIndex, ARG_TYPE newElement) { m_pData[nIndex] = newElement; }
  TYPE& ElementAt(int nIndex) { return m_pData[nIndex]; }
  const TYPE* GetData() const { return m_pData; }
  TYPE* GetData() { return m_pData; }
  TYPE operator[](int nIndex) const { return m_pData[nIndex]; }
  TYPE& operator[](int nIndex) { return m_pData[nIndex]; }

  void SetAtGrow(int nIndex, ARG_TYPE newElement);
  int Add(ARG_TYPE newElement) {
    int nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
  }
  void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1);
  void RemoveAt(int nIndex, int nCount = 1);

 protected:
  static TYPE* AllocBlock(int nElements) {
    return reinterpret_cast<TYPE*>(new unsigned char[static_cast<size_t>(nElements) * sizeof(TYPE)]);
  }
  static void FreeBlock(TYPE* p) { delete[] reinterpret_cast<unsigned char*>(p); }

  TYPE* m_pData;   // the block, null when there is no storage
  int m_nSize;     // elements in use
  int m_nMaxSize;  // elements the block holds
  int m_nGrowBy;   // growth step; 0 chooses it from the size
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(int nNewSize, int nGrowBy) {
  if (nGrowBy != -1) m_nGrowBy = nGrowBy;
  if (nNewSize <= 0) {
    if (m_pData) {
      DestructElements<TYPE>(m_pData, m_nSize);
      FreeBlock(m_pData);
      m_pData = nullptr;
    }
    m_nSize = m_nMaxSize = 0;
  } else if (!m_pData) {
    m_pData = AllocBlock(nNewSize);
    ConstructElements<TYPE>(m_pData, nNewSize);
    m_nSize = m_nMaxSize = nNewSize;
  } else if (nNewSize <= m_nMaxSize) {
    if (nNewSize > m_nSize)
      ConstructElements<TYPE>(&m_pData[m_nSize], nNewSize - m_nSize);
    else if (m_nSize > nNewSize)
      DestructElements<TYPE>(&m_pData[nNewSize], m_nSize - nNewSize);
    m_nSize = nNewSize;
  } else {
    int nStep = m_nGrowBy;
    if (nStep == 0) {
      nStep = m_nSize / 8;
      nStep = nStep < 4 ? 4 : (nStep > 1024 ? 1024 : nStep);
    }
    int nNewMax = m_nMaxSize + nStep;
    if (nNewSize > nNewMax) nNewMax = nNewSize;
    TYPE* pNewData = AllocBlock(nNewMax);
    memcpy(static_cast<void*>(pNewData), static_cast<const void*>(m_pData),
           static_cast<size_t>(m_nSize) * sizeof(TYPE));
    ConstructElements<TYPE>(&pNewData[m_nSize], nNewSize - m_nSize);
    FreeBlock(m_pData);
    m_pData = pNewData;
    m_nSize = nNewSize;
    m_nMaxSize = nNewMax;
  }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(int nIndex, ARG_TYPE newElement) {
  if (nIndex >= m_nSize) SetSize(nIndex + 1, -1);
  m_pData[nIndex] = newElement;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nIndex, ARG_TYPE newElement, int nCount) {
  if (nIndex >= m_nSize) {
    SetSize(nIndex + nCount, -1);
  } else {
    int nOldSize = m_nSize;
    SetSize(m_nSize + nCount, -1);
    // The slots just made at the end are about to be overwritten by the move.
    DestructElements<TYPE>(&m_pData[nOldSize], nCount);
    memmove(static_cast<void*>(&m_pData[nIndex + nCount]), static_cast<const void*>(&m_pData[nIndex]),
            static_cast<size_t>(nOldSize - nIndex) * sizeof(TYPE));
    ConstructElements<TYPE>(&m_pData[nIndex], nCount);
  }
  while (nCount--) m_pData[nIndex++] = newElement;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(int nIndex, int nCount) {
  int nMoveCount = m_nSize - (nIndex + nCount);
  DestructElements<TYPE>(&m_pData[nIndex], nCount);
  if (nMoveCount > 0) {
    memmove(static_cast<void*>(&m_pData[nIndex]), static_cast<const void*>(&m_pData[nIndex + nCount]),
            static_cast<size_t>(nMoveCount) * sizeof(TYPE));
  }
  m_nSize -= nCount;
}

// The array of untyped pointers. Elements need no construction: new slots
// are zero-filled.
class CPtrArray : public CArray<void*, void*> {
 public:
  CPtrArray() {}

  // Appends src's elements; returns the old size.
  int Append(const CPtrArray& src);
  // Becomes a copy of src.
  void Copy(const CPtrArray& src);
  // Shrinks the block to exactly the size (no block when empty).
  void FreeExtra();

  using CArray<void*, void*>::InsertAt;
  // Inserts every element of another array at nStartIndex.
  void InsertAt(int nStartIndex, CPtrArray* pNewArray);
};
