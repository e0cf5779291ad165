// A list of heap-copied texts on the intrusive list.
#pragma once

#include "lib/std/ZepBaseList.h"

class CZepStringListElem : public CZepBaseListElem {
 public:
  explicit CZepStringListElem(char* text = nullptr) : m_pString(text) {}

  CZepStringListElem* Next() const { return static_cast<CZepStringListElem*>(CZepBaseListElem::Next()); }
  char* GetString() const { return m_pString; }

 private:
  friend class CZepStringList;
  char* m_pString;
};

class CZepStringList : public CZepBaseList {
 public:
  // Frees both elements and texts.
  CZepStringList() : m_bDeleteElems(true), m_bDeleteStrings(true) {}
  // Frees elements (and their texts) only when deleteElems is true.
  explicit CZepStringList(bool deleteElems) : m_bDeleteElems(deleteElems), m_bDeleteStrings(deleteElems) {}
  ~CZepStringList() override;

  CZepStringList(const CZepStringList&) = delete;
  CZepStringList& operator=(const CZepStringList&) = delete;

  CZepStringListElem* GetFirst() const { return static_cast<CZepStringListElem*>(CZepBaseList::GetFirst()); }

  // First element whose text equals text byte for byte, or null.
  CZepStringListElem* Find(const char* text) const;
  // The same, ignoring the case of ASCII letters.
  CZepStringListElem* FindIgnoreCase(const char* text) const;
  // Inserts a heap copy of text at the head; false for null text or no memory.
  bool AllocAndInsert(const char* text);
  // Unlinks elem and frees what the list owns; nothing for null.
  void Delete(CZepStringListElem* elem);

 private:
  bool m_bDeleteElems;
  bool m_bDeleteStrings;
};
