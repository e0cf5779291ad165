// Doubly linked lists of the MFC-style interface: CPtrList (void*) and
// CObList (CObject*). Elements are not owned.
//
// Nodes come from CPlex blocks of m_nBlockSize nodes. A new block's nodes are
// handed out in address order; freed nodes are reused most recently freed
// first; a list that becomes empty frees all its blocks.
#pragma once

#include "platform/Geometry.h"
#include "platform/mfc/Plex.h"

template <class ELEM>
class CNodeList : public CObject {
 public:
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    ELEM data;
  };

  explicit CNodeList(int nBlockSize = 10)
      : m_pNodeHead(nullptr),
        m_pNodeTail(nullptr),
        m_nCount(0),
        m_pNodeFree(nullptr),
        m_pBlocks(nullptr),
        m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
  ~CNodeList() { RemoveAll(); }
  CNodeList(const CNodeList&) = delete;
  CNodeList& operator=(const CNodeList&) = delete;

  int GetCount() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  // The list must not be empty.
  ELEM& GetHead() { return m_pNodeHead->data; }
  ELEM& GetTail() { return m_pNodeTail->data; }
  ELEM RemoveHead();
  ELEM RemoveTail();

  POSITION AddHead(ELEM newElement);
  POSITION AddTail(ELEM newElement);
  // Adds every element of another list, keeping its order.
  void AddHead(CNodeList* pNewList);
  void AddTail(CNodeList* pNewList);
  void RemoveAll();

  POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pNodeHead); }
  POSITION GetTailPosition() const { return reinterpret_cast<POSITION>(m_pNodeTail); }
  // The element at rPosition; rPosition moves on (null past the end).
  ELEM& GetNext(POSITION& rPosition) {
    CNode* pNode = reinterpret_cast<CNode*>(rPosition);
    rPosition = reinterpret_cast<POSITION>(pNode->pNext);
    return pNode->data;
  }
  ELEM& GetPrev(POSITION& rPosition) {
    CNode* pNode = reinterpret_cast<CNode*>(rPosition);
    rPosition = reinterpret_cast<POSITION>(pNode->pPrev);
    return pNode->data;
  }
  ELEM& GetAt(POSITION position) { return reinterpret_cast<CNode*>(position)->data; }
  void SetAt(POSITION position, ELEM newElement) { reinterpret_cast<CNode*>(position)->data = newElement; }
  void RemoveAt(POSITION position);
  // Null position: AddHead.
  POSITION InsertBefore(POSITION position, ELEM newElement);

  // The n-th node from the head; null when out of range.
  POSITION FindIndex(int nIndex) const;
  // The first node after startAfter (from the head when null) holding
  // searchValue, compared as pointers.
  POSITION Find(ELEM searchValue, POSITION startAfter = nullptr) const;

 protected:
  CNode* NewNode(CNode* pPrev, CNode* pNext);
  void FreeNode(CNode* pNode);

  CNode* m_pNodeHead;
  CNode* m_pNodeTail;
  int m_nCount;
  CNode* m_pNodeFree;
  CPlex* m_pBlocks;
  int m_nBlockSize;
};

class CPtrList : public CNodeList<void*> {
 public:
  explicit CPtrList(int nBlockSize = 10) : CNodeList<void*>(nBlockSize) {}
  // Null position: AddTail.
  POSITION InsertAfter(POSITION position, void* newElement);
};

class CObList : public CNodeList<CObject*> {
 public:
  explicit CObList(int nBlockSize = 10) : CNodeList<CObject*>(nBlockSize) {}
};

template <class ELEM>
typename CNodeList<ELEM>::CNode* CNodeList<ELEM>::NewNode(CNode* pPrev, CNode* pNext) {
  CNode* pNode = PlexTakeFree(m_pNodeFree, m_pBlocks, m_nBlockSize);
  pNode->pPrev = pPrev;
  pNode->pNext = pNext;
  m_nCount++;
  pNode->data = nullptr;
  return pNode;
}

template <class ELEM>
void CNodeList<ELEM>::FreeNode(CNode* pNode) {
  pNode->pNext = m_pNodeFree;
  m_pNodeFree = pNode;
  m_nCount--;
  if (m_nCount == 0) RemoveAll();
}

template <class ELEM>
void CNodeList<ELEM>::RemoveAll() {
  m_nCount = 0;
  m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
  if (m_pBlocks) m_pBlocks->FreeDataChain();
  m_pBlocks = nullptr;
}

template <class ELEM>
POSITION CNodeList<ELEM>::AddHead(ELEM newElement) {
  CNode* pNewNode = NewNode(nullptr, m_pNodeHead);
  pNewNode->data = newElement;
  if (m_pNodeHead)
    m_pNodeHead->pPrev = pNewNode;
  else
    m_pNodeTail = pNewNode;
  m_pNodeHead = pNewNode;
  return reinterpret_cast<POSITION>(pNewNode);
}

template <class ELEM>
POSITION CNodeList<ELEM>::AddTail(ELEM newElement) {
  CNode* pNewNode = NewNode(m_pNodeTail, nullptr);
  pNewNode->data = newElement;
  if (m_pNodeTail)
    m_pNodeTail->pNext = pNewNode;
  else
    m_pNodeHead = pNewNode;
  m_pNodeTail = pNewNode;
  return reinterpret_cast<POSITION>(pNewNode);
}

template <class ELEM>
void CNodeList<ELEM>::AddHead(CNodeList* pNewList) {
  // Walk only the elements present at the start, so adding a list to itself
  // ends.
  int nLeft = pNewList->m_nCount;
  POSITION pos = pNewList->GetTailPosition();
  while (pos && nLeft-- > 0) AddHead(pNewList->GetPrev(pos));
}

template <class ELEM>
void CNodeList<ELEM>::AddTail(CNodeList* pNewList) {
  int nLeft = pNewList->m_nCount;
  POSITION pos = pNewList->GetHeadPosition();
  while (pos && nLeft-- > 0) AddTail(pNewList->GetNext(pos));
}

template <class ELEM>
ELEM CNodeList<ELEM>::RemoveHead() {
  CNode* pOldNode = m_pNodeHead;
  ELEM returnValue = pOldNode->data;
  m_pNodeHead = pOldNode->pNext;
  if (m_pNodeHead)
    m_pNodeHead->pPrev = nullptr;
  else
    m_pNodeTail = nullptr;
  FreeNode(pOldNode);
  return returnValue;
}

template <class ELEM>
ELEM CNodeList<ELEM>::RemoveTail() {
  CNode* pOldNode = m_pNodeTail;
  ELEM returnValue = pOldNode->data;
  m_pNodeTail = pOldNode->pPrev;
  if (m_pNodeTail)
    m_pNodeTail->pNext = nullptr;
  else
    m_pNodeHead = nullptr;
  FreeNode(pOldNode);
  return returnValue;
}

template <class ELEM>
POSITION CNodeList<ELEM>::InsertBefore(POSITION position, ELEM newElement) {
  if (!position) return AddHead(newElement);
  CNode* pOldNode = reinterpret_cast<CNode*>(position);
  CNode* pNewNode = NewNode(pOldNode->pPrev, pOldNode);
  pNewNode->data = newElement;
  if (pOldNode->pPrev)
    pOldNode->pPrev->pNext = pNewNode;
  else
    m_pNodeHead = pNewNode;
  pOldNode->pPrev = pNewNode;
  return reinterpret_cast<POSITION>(pNewNode);
}

template <class ELEM>
void CNodeList<ELEM>::RemoveAt(POSITION position) {
  CNode* pOldNode = reinterpret_cast<CNode*>(position);
  if (pOldNode == m_pNodeHead)
    m_pNodeHead = pOldNode->pNext;
  else
    pOldNode->pPrev->pNext = pOldNode->pNext;
  if (pOldNode == m_pNodeTail)
    m_pNodeTail = pOldNode->pPrev;
  else
    pOldNode->pNext->pPrev = pOldNode->pPrev;
  FreeNode(pOldNode);
}

template <class ELEM>
POSITION CNodeList<ELEM>::FindIndex(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
  CNode* pNode = m_pNodeHead;
  while (nIndex--) pNode = pNode->pNext;
  return reinterpret_cast<POSITION>(pNode);
}

template <class ELEM>
POSITION CNodeList<ELEM>::Find(ELEM searchValue, POSITION startAfter) const {
  CNode* pNode = reinterpret_cast<CNode*>(startAfter);
  pNode = pNode ? pNode->pNext : m_pNodeHead;
  for (; pNode; pNode = pNode->pNext) {
    if (pNode->data == searchValue) return reinterpret_cast<POSITION>(pNode);
  }
  return nullptr;
}
