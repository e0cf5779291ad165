/*
 * Keeps named CPal objects in m_mapPalettes and owns them. Each AddPalette creates a CPal whose id
 * is the current palette count, initialises it from a path, RGB bytes or an archive item, and
 * passes it to Store. Store deletes the palette on failure, or puts it in the map and deletes any
 * palette stored earlier under the same name. Removal by name, by pointer or all at once deletes
 * the palettes and clears m_pActive when it pointed at one of them.
 */
#include "engine/core/PalMgr.h"

#include "engine/rezmgr/RezMgr.h"

namespace {

// The archive item type that AddPaletteFromPcx requires; any other type gives null.
const DWORD kTypePcx = 0x504358;

}  // namespace

CPalMgr::CPalMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags), m_mapPalettes(10), m_mapSpare1(10), m_mapSpare2(10), m_pActive(nullptr) {}

CPalMgr::~CPalMgr() { CPalMgr::Term(); }

void CPalMgr::Term() { RemovePalettes(); }

CPal* CPalMgr::CreatePal(DWORD dwID) { return new CPal(m_pTrov, dwID, 0); }

// Store owns pPal in every case: a failed init or a missing name deletes it, so callers must not
// use the pointer they passed in.
CPal* CPalMgr::Store(CPal* pPal, BOOL bOk, const char* sName) {
  if (!bOk || !sName) {
    delete pPal;
    return nullptr;
  }
  // A palette stored under the same name before goes.
  CObject* pOld = nullptr;
  // Storing the same object again under its own name must not delete the palette that is being
  // kept.
  if (m_mapPalettes.Lookup(sName, pOld) && pOld != pPal) {
    if (m_pActive == pOld) m_pActive = nullptr;
    delete static_cast<CPal*>(pOld);
  }
  m_mapPalettes.SetAt(sName, pPal);
  return pPal;
}

CPal* CPalMgr::AddPalette(const char* sPath, const char* sName, DWORD dwFlags) {
  CPal* pPal = CreatePal(DWORD(GetNumPalettes()));
  return Store(pPal, pPal->Init(sPath, dwFlags), sName);
}

CPal* CPalMgr::AddPalette(const BYTE* pRgb, const char* sName, DWORD dwFlags) {
  CPal* pPal = CreatePal(DWORD(GetNumPalettes()));
  return Store(pPal, pPal->Init(pRgb, dwFlags), sName);
}

CPal* CPalMgr::AddPalette(CRezItm* pItem, const char* sName, DWORD dwFlags) {
  if (!pItem) return nullptr;
  const BYTE* pData = pItem->Load();
  if (!pData) return nullptr;
  CPal* pPal = CreatePal(DWORD(GetNumPalettes()));
  // The bytes are 256 RGB triples; a shorter item is refused rather than
  // read past its end.
  const BOOL bOk = pItem->GetSize() >= 768 && pPal->Init(pData, dwFlags);
  // The item is unloaded whether or not Init succeeded.
  pItem->UnLoad();
  // Without a name, the item's own name becomes the key.
  return Store(pPal, bOk, sName ? sName : pItem->GetName());
}

CPal* CPalMgr::AddPaletteFromPcx(CRezItm* pItem, const char* sName, DWORD dwFlags) {
  if (!pItem || pItem->GetType() != kTypePcx) return nullptr;
  const BYTE* pData = pItem->Load();
  if (!pData) return nullptr;
  CPal* pPal = CreatePal(DWORD(GetNumPalettes()));
  // InitPcx refuses data shorter than 768 bytes.
  return Store(pPal, pPal->InitPcx(pData, pItem->GetSize(), dwFlags), sName ? sName : pItem->GetName());
}

CPal* CPalMgr::GetPalette(const char* sName) const {
  CObject* pObj = nullptr;
  if (!sName || !m_mapPalettes.Lookup(sName, pObj)) return nullptr;
  return static_cast<CPal*>(pObj);
}

BOOL CPalMgr::RemovePalette(const char* sName) {
  CPal* pPal = GetPalette(sName);
  if (!pPal) return 0;
  if (m_pActive == pPal) m_pActive = nullptr;
  m_mapPalettes.RemoveKey(sName);
  delete pPal;
  return 1;
}

// The map is keyed by name, so the pointer is found by walking every entry; only the first match
// is removed.
BOOL CPalMgr::RemovePalette(CPal* pPal) {
  if (!pPal) return 0;
  if (m_pActive == pPal) m_pActive = nullptr;
  POSITION pos = m_mapPalettes.GetStartPosition();
  while (pos) {
    CString sKey;
    CObject* pObj = nullptr;
    m_mapPalettes.GetNextAssoc(pos, sKey, pObj);
    if (pObj == pPal) {
      m_mapPalettes.RemoveKey(sKey);
      delete pPal;
      return 1;
    }
  }
  return 0;
}

void CPalMgr::RemovePalettes() {
  POSITION pos = m_mapPalettes.GetStartPosition();
  while (pos) {
    CString sKey;
    CObject* pObj = nullptr;
    m_mapPalettes.GetNextAssoc(pos, sKey, pObj);
    delete static_cast<CPal*>(pObj);
  }
  // Entries are deleted during the walk but removed from the map only afterwards, so the iteration
  // never runs over a changing map.
  m_mapPalettes.RemoveAll();
  m_pActive = nullptr;
}
