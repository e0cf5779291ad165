// The hash tables of the archive tree: items of a type by name, items by
// number (never filled), sub-directories by name and types by code. Each
// record owns its link; the link points back at the record.
#pragma once

#include "engine/shared/BaseHash.h"
#include "platform/WinTypes.h"

class CRezItm;
class CRezDir;
class CRezTyp;

// Bin: length of the item's name modulo the bin count (a null name: bin 0).
class CRezItmHashByName : public CBaseHashItem {
 public:
  CRezItmHashByName() : m_pItm(nullptr) {}
  unsigned int HashFunc() override;
  CRezItm* GetItm() const { return m_pItm; }

  CRezItm* m_pItm;
};

class CRezItmHashTableByName : public CBaseHash {
 public:
  explicit CRezItmHashTableByName(unsigned int nBins) : CBaseHash(nBins) {}
  // Looks only in the name's bin; names compared exactly or ignoring the
  // case of ASCII letters.
  CRezItm* Find(const char* sName, BOOL bIgnoreCase) const;
  void Insert(CRezItm* pItm);
  void Delete(CRezItm* pItm);
  CRezItm* GetFirstItm() const;
};

// Items by number: kept for the record layout; nothing fills it.
class CRezItmHashTableByID : public CBaseHash {
 public:
  explicit CRezItmHashTableByID(unsigned int nBins) : CBaseHash(nBins) {}
};

// Bin: length of the directory's name modulo the bin count.
class CRezDirHash : public CBaseHashItem {
 public:
  CRezDirHash() : m_pDir(nullptr) {}
  unsigned int HashFunc() override;
  CRezDir* GetDir() const { return m_pDir; }

  CRezDir* m_pDir;
};

class CRezDirHashTable : public CBaseHash {
 public:
  explicit CRezDirHashTable(unsigned int nBins) : CBaseHash(nBins) {}
  CRezDir* Find(const char* sName, BOOL bIgnoreCase) const;
  void Insert(CRezDir* pDir);
  void Delete(CRezDir* pDir);
  CRezDir* GetFirstDir() const;
};

// Bin: the type code modulo the bin count.
class CRezTypeHash : public CBaseHashItem {
 public:
  CRezTypeHash() : m_pTyp(nullptr) {}
  unsigned int HashFunc() override;
  CRezTyp* GetTyp() const { return m_pTyp; }

  CRezTyp* m_pTyp;
};

class CRezTypeHashTable : public CBaseHash {
 public:
  explicit CRezTypeHashTable(unsigned int nBins) : CBaseHash(nBins) {}
  CRezTyp* Find(DWORD nType) const;
  void Insert(CRezTyp* pTyp);
  void Delete(CRezTyp* pTyp);
  CRezTyp* GetFirstTyp() const;
};

// Name comparison that ignores the case of ASCII letters only.
int RezCompareNames(const char* sA, const char* sB, BOOL bIgnoreCase);
