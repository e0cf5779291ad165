/*
 * Keeps texts on the intrusive list, newest first. The two flags decide whether Delete and the
 * destructor free the texts and the element objects.
 */
#include "lib/std/ZepStringList.h"

#include <strings.h>

#include <cstring>
#include <new>

CZepStringList::~CZepStringList() {
  // Without element ownership the elements stay linked and untouched. Otherwise each Delete
  // unlinks the head, so the loop below empties the list.
  if (!m_bDeleteElems) return;
  while (CZepStringListElem* pElem = GetFirst()) Delete(pElem);
}

CZepStringListElem* CZepStringList::Find(const char* text) const {
  if (!text) return nullptr;
  for (CZepStringListElem* p = GetFirst(); p; p = p->Next())
    if (p->m_pString && strcmp(p->m_pString, text) == 0) return p;
  return nullptr;
}

CZepStringListElem* CZepStringList::FindIgnoreCase(const char* text) const {
  if (!text) return nullptr;
  for (CZepStringListElem* p = GetFirst(); p; p = p->Next())
    if (p->m_pString && strcasecmp(p->m_pString, text) == 0) return p;
  return nullptr;
}

bool CZepStringList::AllocAndInsert(const char* text) {
  if (!text) return false;
  size_t nLen = strlen(text);
  char* pCopy = new (std::nothrow) char[nLen + 1];
  if (!pCopy) return false;
  memcpy(pCopy, text, nLen + 1);
  CZepStringListElem* pElem = new (std::nothrow) CZepStringListElem(pCopy);
  if (!pElem) {
    delete[] pCopy;
    return false;
  }
  // Because of head insertion, Find meets the latest copy of a duplicate text first.
  CZepBaseList::InsertFirst(pElem);
  return true;
}

void CZepStringList::Delete(CZepStringListElem* elem) {
  if (!elem) return;
  CZepBaseList::Delete(elem);
  if (m_bDeleteStrings) {
    delete[] elem->m_pString;
    elem->m_pString = nullptr;
  }
  if (m_bDeleteElems) delete elem;
}
