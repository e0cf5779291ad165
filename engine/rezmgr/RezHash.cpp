/*
 * Supplies the bin functions and lookups of the archive tree's hash tables. Item and sub-directory
 * names go into the bin of their length modulo the bin count, and types into their code modulo the
 * bin count. Find walks that single bin with NextInBin. Insert and Delete hand CBaseHash the link
 * embedded in each record, whose back pointer the record's constructor sets.
 */
#include "engine/rezmgr/RezHash.h"

#include <cstring>

#include "engine/rezmgr/RezMgr.h"

namespace {

// Only the length counts, so changing the case of letters never moves a name to another bin, and a
// case-insensitive Find still searches one bin. For example, a 3-character name with 19 bins falls
// in bin 3.
unsigned int NameBin(const char* sName, const CBaseHash* pHash) {
  if (!sName || !pHash || pHash->GetNumBins() == 0) return 0;
  return unsigned(strlen(sName) % pHash->GetNumBins());
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

// Null counts as the empty string. Bytes compare unsigned, so bytes of 0x80 and above sort after
// ASCII. For example, "abc" against "ABD" ignoring case meets c below d and gives -1.
int RezCompareNames(const char* sA, const char* sB, BOOL bIgnoreCase) {
  if (!sA) sA = "";
  if (!sB) sB = "";
  for (;; sA++, sB++) {
    unsigned char a = static_cast<unsigned char>(bIgnoreCase ? LowerAscii(*sA) : *sA);
    unsigned char b = static_cast<unsigned char>(bIgnoreCase ? LowerAscii(*sB) : *sB);
    if (a != b) return a < b ? -1 : 1;
    if (!a) return 0;
  }
}

unsigned int CRezItmHashByName::HashFunc() { return NameBin(m_pItm ? m_pItm->GetName() : nullptr, GetParentHash()); }

unsigned int CRezDirHash::HashFunc() { return NameBin(m_pDir ? m_pDir->GetDirName() : nullptr, GetParentHash()); }

unsigned int CRezTypeHash::HashFunc() {
  const CBaseHash* pHash = GetParentHash();
  if (!m_pTyp || !pHash || pHash->GetNumBins() == 0) return 0;
  return m_pTyp->GetType() % pHash->GetNumBins();
}

CRezItm* CRezItmHashTableByName::Find(const char* sName, BOOL bIgnoreCase) const {
  if (!sName || GetNumBins() == 0) return nullptr;
  // Must match NameBin: the bin is the query's length modulo the bin count. The first match in bin
  // order is returned.
  unsigned int nBin = unsigned(strlen(sName) % GetNumBins());
  for (CBaseHashItem* p = GetFirstInBin(nBin); p; p = p->NextInBin()) {
    CRezItm* pItm = static_cast<CRezItmHashByName*>(p)->GetItm();
    if (pItm && RezCompareNames(pItm->GetName(), sName, bIgnoreCase) == 0) return pItm;
  }
  return nullptr;
}

void CRezItmHashTableByName::Insert(CRezItm* pItm) { CBaseHash::Insert(&pItm->m_HashByName); }
void CRezItmHashTableByName::Delete(CRezItm* pItm) { CBaseHash::Delete(&pItm->m_HashByName); }

CRezItm* CRezItmHashTableByName::GetFirstItm() const {
  CBaseHashItem* p = GetFirst();
  return p ? static_cast<CRezItmHashByName*>(p)->GetItm() : nullptr;
}

CRezDir* CRezDirHashTable::Find(const char* sName, BOOL bIgnoreCase) const {
  if (!sName || GetNumBins() == 0) return nullptr;
  unsigned int nBin = unsigned(strlen(sName) % GetNumBins());
  for (CBaseHashItem* p = GetFirstInBin(nBin); p; p = p->NextInBin()) {
    CRezDir* pDir = static_cast<CRezDirHash*>(p)->GetDir();
    if (pDir && RezCompareNames(pDir->GetDirName(), sName, bIgnoreCase) == 0) return pDir;
  }
  return nullptr;
}

void CRezDirHashTable::Insert(CRezDir* pDir) { CBaseHash::Insert(&pDir->m_Hash); }
void CRezDirHashTable::Delete(CRezDir* pDir) { CBaseHash::Delete(&pDir->m_Hash); }

CRezDir* CRezDirHashTable::GetFirstDir() const {
  CBaseHashItem* p = GetFirst();
  return p ? static_cast<CRezDirHash*>(p)->GetDir() : nullptr;
}

CRezTyp* CRezTypeHashTable::Find(DWORD nType) const {
  if (GetNumBins() == 0) return nullptr;
  // Several codes can share a bin, so each entry's code is compared exactly.
  for (CBaseHashItem* p = GetFirstInBin(nType % GetNumBins()); p; p = p->NextInBin()) {
    CRezTyp* pTyp = static_cast<CRezTypeHash*>(p)->GetTyp();
    if (pTyp && pTyp->GetType() == nType) return pTyp;
  }
  return nullptr;
}

void CRezTypeHashTable::Insert(CRezTyp* pTyp) { CBaseHash::Insert(&pTyp->m_Hash); }
void CRezTypeHashTable::Delete(CRezTyp* pTyp) { CBaseHash::Delete(&pTyp->m_Hash); }

CRezTyp* CRezTypeHashTable::GetFirstTyp() const {
  CBaseHashItem* p = GetFirst();
  return p ? static_cast<CRezTypeHash*>(p)->GetTyp() : nullptr;
}
