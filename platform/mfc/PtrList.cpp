/*
 * Inserts a node after a given node, keeping the head and tail pointers consistent.
 */
#include "platform/mfc/PtrList.h"

POSITION CPtrList::InsertAfter(POSITION position, void* newElement) {
  if (!position) return AddTail(newElement);
  CNode* pOldNode = reinterpret_cast<CNode*>(position);
  CNode* pNewNode = NewNode(pOldNode, pOldNode->pNext);
  pNewNode->data = newElement;
  // When the old node was the tail, the new node becomes the tail.
  if (pOldNode->pNext)
    pOldNode->pNext->pPrev = pNewNode;
  else
    m_pNodeTail = pNewNode;
  pOldNode->pNext = pNewNode;
  return reinterpret_cast<POSITION>(pNewNode);
}
