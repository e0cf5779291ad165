// The engine's intrusive doubly linked lists. The list never allocates or
// frees its items; the listed object embeds the link.
#pragma once

// A plain link: next, previous and a free pointer its user fills (an archive
// item record keeps its pool block there, a hash entry its table).
class CBaseListItem {
 public:
  CBaseListItem* Next() const { return m_pNext; }
  CBaseListItem* Prev() const { return m_pPrev; }

  CBaseListItem* m_pNext;
  CBaseListItem* m_pPrev;
  void* m_pData;
};

class CBaseList {
 public:
  CBaseList() : m_pFirst(nullptr), m_pLast(nullptr) {}
  ~CBaseList() {}

  CBaseListItem* Insert(CBaseListItem* pItem) { return InsertFirst(pItem); }
  CBaseListItem* InsertFirst(CBaseListItem* pItem);
  CBaseListItem* InsertLast(CBaseListItem* pItem);
  // Right after (before) the position; a null position is InsertFirst
  // (InsertLast).
  CBaseListItem* InsertAfter(CBaseListItem* pPosition, CBaseListItem* pItem);
  CBaseListItem* InsertBefore(CBaseListItem* pPosition, CBaseListItem* pItem);
  void Delete(CBaseListItem* pItem);
  CBaseListItem* GetFirst() const { return m_pFirst; }
  CBaseListItem* GetLast() const { return m_pLast; }

  CBaseListItem* m_pFirst;
  CBaseListItem* m_pLast;
};

// A link with a virtual table, so derived objects are destroyed through it.
class CVirtBaseListItem {
 public:
  CVirtBaseListItem() : m_pNext(nullptr), m_pPrev(nullptr) {}
  virtual ~CVirtBaseListItem() {}
  CVirtBaseListItem* Next() const { return m_pNext; }
  CVirtBaseListItem* Prev() const { return m_pPrev; }

  CVirtBaseListItem* m_pNext;
  CVirtBaseListItem* m_pPrev;
};

class CVirtBaseList {
 public:
  CVirtBaseList() : m_pFirst(nullptr), m_pLast(nullptr) {}
  virtual ~CVirtBaseList() {}

  CVirtBaseListItem* Insert(CVirtBaseListItem* pItem) { return InsertFirst(pItem); }
  CVirtBaseListItem* InsertFirst(CVirtBaseListItem* pItem);
  CVirtBaseListItem* InsertLast(CVirtBaseListItem* pItem);
  CVirtBaseListItem* InsertAfter(CVirtBaseListItem* pPosition, CVirtBaseListItem* pItem);
  CVirtBaseListItem* InsertBefore(CVirtBaseListItem* pPosition, CVirtBaseListItem* pItem);
  void Delete(CVirtBaseListItem* pItem);
  CVirtBaseListItem* GetFirst() const { return m_pFirst; }
  CVirtBaseListItem* GetLast() const { return m_pLast; }

  CVirtBaseListItem* m_pFirst;
  CVirtBaseListItem* m_pLast;
};
