/*
 * Insertion and removal for both intrusive list kinds, written once as templates. CBaseList and
 * CVirtBaseList share the m_pFirst/m_pLast names, and their items share m_pNext/m_pPrev. Each
 * operation repairs the neighbours' links and the list's two ends, so m_pFirst is null exactly
 * when m_pLast is null. Items are never allocated or freed, and no operation checks whether an
 * item already sits in a list.
 */
#include "engine/shared/BaseList.h"

namespace {

// Both list kinds share the same link arithmetic.
template <class List, class Item>
Item* LinkFirst(List& list, Item* pItem) {
  // On an empty list the new item becomes both first and last.
  pItem->m_pNext = list.m_pFirst;
  pItem->m_pPrev = nullptr;
  if (list.m_pFirst)
    list.m_pFirst->m_pPrev = pItem;
  else
    list.m_pLast = pItem;
  list.m_pFirst = pItem;
  return pItem;
}

template <class List, class Item>
Item* LinkLast(List& list, Item* pItem) {
  pItem->m_pNext = nullptr;
  pItem->m_pPrev = list.m_pLast;
  if (list.m_pLast)
    list.m_pLast->m_pNext = pItem;
  else
    list.m_pFirst = pItem;
  list.m_pLast = pItem;
  return pItem;
}

template <class List, class Item>
Item* LinkAfter(List& list, Item* pPos, Item* pItem) {
  // A null position means the head, matching InsertAfter's documented fallback.
  if (!pPos) return LinkFirst(list, pItem);
  // The old successor is read here, before pPos->m_pNext is overwritten below. If pPos was last,
  // the new item becomes the tail.
  if (pPos->m_pNext)
    pPos->m_pNext->m_pPrev = pItem;
  else
    list.m_pLast = pItem;
  pItem->m_pPrev = pPos;
  pItem->m_pNext = pPos->m_pNext;
  pPos->m_pNext = pItem;
  return pItem;
}

template <class List, class Item>
Item* LinkBefore(List& list, Item* pPos, Item* pItem) {
  // A null position means the tail.
  if (!pPos) return LinkLast(list, pItem);
  // The old predecessor must be linked forward before pPos->m_pPrev is replaced. If pPos was
  // first, the new item becomes the head.
  if (pPos->m_pPrev)
    pPos->m_pPrev->m_pNext = pItem;
  else
    list.m_pFirst = pItem;
  pItem->m_pNext = pPos;
  pItem->m_pPrev = pPos->m_pPrev;
  pPos->m_pPrev = pItem;
  return pItem;
}

template <class List, class Item>
void Unlink(List& list, Item* pItem) {
  // Each end falls back to the list's own pointer. The removed item's m_pNext and m_pPrev are left
  // as they were, still naming its former neighbours.
  if (pItem->m_pPrev)
    pItem->m_pPrev->m_pNext = pItem->m_pNext;
  else
    list.m_pFirst = pItem->m_pNext;
  if (pItem->m_pNext)
    pItem->m_pNext->m_pPrev = pItem->m_pPrev;
  else
    list.m_pLast = pItem->m_pPrev;
}

}  // namespace

// Each wrapper returns the item it was given.
CBaseListItem* CBaseList::InsertFirst(CBaseListItem* pItem) { return LinkFirst(*this, pItem); }
CBaseListItem* CBaseList::InsertLast(CBaseListItem* pItem) { return LinkLast(*this, pItem); }
CBaseListItem* CBaseList::InsertAfter(CBaseListItem* pPosition, CBaseListItem* pItem) {
  return LinkAfter(*this, pPosition, pItem);
}
CBaseListItem* CBaseList::InsertBefore(CBaseListItem* pPosition, CBaseListItem* pItem) {
  return LinkBefore(*this, pPosition, pItem);
}
void CBaseList::Delete(CBaseListItem* pItem) { Unlink(*this, pItem); }

CVirtBaseListItem* CVirtBaseList::InsertFirst(CVirtBaseListItem* pItem) { return LinkFirst(*this, pItem); }
CVirtBaseListItem* CVirtBaseList::InsertLast(CVirtBaseListItem* pItem) { return LinkLast(*this, pItem); }
CVirtBaseListItem* CVirtBaseList::InsertAfter(CVirtBaseListItem* pPosition, CVirtBaseListItem* pItem) {
  return LinkAfter(*this, pPosition, pItem);
}
CVirtBaseListItem* CVirtBaseList::InsertBefore(CVirtBaseListItem* pPosition, CVirtBaseListItem* pItem) {
  return LinkBefore(*this, pPosition, pItem);
}
void CVirtBaseList::Delete(CVirtBaseListItem* pItem) { Unlink(*this, pItem); }
