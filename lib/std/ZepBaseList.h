// Intrusive doubly linked list: the links live in the elements, the list
// only points at its two ends. The list never allocates or frees elements.
#pragma once

class CZepBaseListElem {
 public:
  // The list operations set both links when the element is inserted.
  CZepBaseListElem() : m_pNext(nullptr), m_pPrev(nullptr) {}
  virtual ~CZepBaseListElem() {}

  CZepBaseListElem* Next() const { return m_pNext; }
  CZepBaseListElem* Prev() const { return m_pPrev; }

 private:
  friend class CZepBaseList;
  CZepBaseListElem* m_pNext;
  CZepBaseListElem* m_pPrev;
};

class CZepBaseList {
 public:
  CZepBaseList() : m_pFirst(nullptr), m_pLast(nullptr) {}
  virtual ~CZepBaseList() {}

  CZepBaseListElem* GetFirst() const { return m_pFirst; }
  CZepBaseListElem* GetLast() const { return m_pLast; }

  CZepBaseListElem* InsertFirst(CZepBaseListElem* elem);
  CZepBaseListElem* Insert(CZepBaseListElem* elem) { return InsertFirst(elem); }
  CZepBaseListElem* InsertLast(CZepBaseListElem* elem);
  // A null 'after' inserts at the head.
  CZepBaseListElem* InsertAfter(CZepBaseListElem* after, CZepBaseListElem* elem);
  // A null 'before' appends at the tail.
  CZepBaseListElem* InsertBefore(CZepBaseListElem* before, CZepBaseListElem* elem);
  // Unlinks elem; elem itself keeps its links.
  void Delete(CZepBaseListElem* elem);
  // Forgets every element without touching them.
  void FastDeleteAll() { m_pFirst = m_pLast = nullptr; }

 private:
  CZepBaseListElem* m_pFirst;
  CZepBaseListElem* m_pLast;
};
