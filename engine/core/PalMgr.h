// CPalMgr: the engine's named palettes (for 8-bit displays; the game adds
// none). It owns its palettes; names are compared exactly.
#pragma once

#include "engine/core/Pal.h"
#include "platform/mfc/Maps.h"

class CRezItm;

class CPalMgr : public CTrovObj {
 public:
  CPalMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CPalMgr() override;

  BOOL IsValid() override { return CTrovObj::IsValid(); }
  void Term() override;
  int GetType() override { return 20; }

  // Each makes a palette numbered by the count held, stores it under the
  // name (replacing an entry of that name) and answers it; null on failure
  // with the map unchanged.
  virtual CPal* AddPalette(const char* sPath, const char* sName, DWORD dwFlags);
  virtual CPal* AddPalette(const BYTE* pRgb, const char* sName, DWORD dwFlags);
  // From an item of 768 bytes of RGB triples; stored under the item's name
  // when no name is given.
  virtual CPal* AddPalette(CRezItm* pItem, const char* sName, DWORD dwFlags);
  // From the palette at the end of a PCX item (null for any other type).
  virtual CPal* AddPaletteFromPcx(CRezItm* pItem, const char* sName, DWORD dwFlags);

  CPal* GetPalette(const char* sName) const;
  int GetNumPalettes() const { return m_mapPalettes.GetCount(); }
  CPal* GetActivePalette() const { return m_pActive; }
  BOOL RemovePalette(const char* sName);
  BOOL RemovePalette(CPal* pPal);
  void RemovePalettes();

 protected:
  // Makes the palette object; tests replace it.
  virtual CPal* CreatePal(DWORD dwID);
  CPal* Store(CPal* pPal, BOOL bOk, const char* sName);

  CMapStringToOb m_mapPalettes;
  CMapStringToOb m_mapSpare1;
  CMapStringToOb m_mapSpare2;
  CPal* m_pActive;
};
