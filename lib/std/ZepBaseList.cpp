/*
 * Links and unlinks elements by rewriting their neighbours' links and the list's two end pointers.
 * When an element has no neighbour on one side, the matching end pointer of the list is updated
 * instead.
 */
#include "lib/std/ZepBaseList.h"

CZepBaseListElem* CZepBaseList::InsertFirst(CZepBaseListElem* elem) {
  elem->m_pPrev = nullptr;
  // Inserting into an empty list also sets m_pLast, so both ends point at the single element.
  elem->m_pNext = m_pFirst;
  if (m_pFirst)
    m_pFirst->m_pPrev = elem;
  else
    m_pLast = elem;
  m_pFirst = elem;
  return elem;
}

CZepBaseListElem* CZepBaseList::InsertLast(CZepBaseListElem* elem) {
  elem->m_pNext = nullptr;
  elem->m_pPrev = m_pLast;
  if (m_pLast)
    m_pLast->m_pNext = elem;
  else
    m_pFirst = elem;
  m_pLast = elem;
  return elem;
}

CZepBaseListElem* CZepBaseList::InsertAfter(CZepBaseListElem* after, CZepBaseListElem* elem) {
  if (!after) return InsertFirst(elem);
  elem->m_pPrev = after;
  elem->m_pNext = after->m_pNext;
  if (after->m_pNext)
    after->m_pNext->m_pPrev = elem;
  else
    m_pLast = elem;
  after->m_pNext = elem;
  return elem;
}

CZepBaseListElem* CZepBaseList::InsertBefore(CZepBaseListElem* before, CZepBaseListElem* elem) {
  if (!before) return InsertLast(elem);
  elem->m_pNext = before;
  elem->m_pPrev = before->m_pPrev;
  if (before->m_pPrev)
    before->m_pPrev->m_pNext = elem;
  else
    m_pFirst = elem;
  before->m_pPrev = elem;
  return elem;
}

void CZepBaseList::Delete(CZepBaseListElem* elem) {
  // Removing the first element moves m_pFirst to its successor; removing the only element empties
  // both ends.
  if (elem->m_pPrev)
    elem->m_pPrev->m_pNext = elem->m_pNext;
  else
    m_pFirst = elem->m_pNext;
  if (elem->m_pNext)
    elem->m_pNext->m_pPrev = elem->m_pPrev;
  else
    m_pLast = elem->m_pPrev;
}
