// CPal: one 256-colour palette of the surface manager, for 8-bit displays.
// Selecting it into the view page does nothing at 16 and 32 bits (the game
// runs at 32).
#pragma once

#include "engine/core/TrovObj.h"
#include "platform/ddraw/DDrawTypes.h"

class CDirectPal;

// Palette flags: bit 1 asks for the identity palette.
enum { PAL_FLAG_IDENTITY = 0x1 };
// Capabilities every palette is made with (8-bit entries, all 256 usable).
#define PAL_CAPS 0x44u

class CPal : public CTrovObj {
 public:
  CPal(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CTrovObj(pTrov, dwID, dwFlags), m_pPalette(nullptr) {}
  ~CPal() override { CPal::Term(); }

  BOOL IsValid() override { return m_pPalette != nullptr; }
  void Term() override;
  int GetType() override { return 21; }
  using CTrovObj::Init;
  // From a .BMP, .PCX or .PAL file.
  virtual BOOL Init(const char* sPath, DWORD dwFlags);
  // From 256 RGB triples (768 bytes).
  virtual BOOL Init(const BYTE* pRgb, DWORD dwFlags);
  // From 256 entries.
  virtual BOOL Init(const PALETTEENTRY* pEntries, DWORD dwFlags);
  // From the last 768 bytes of PCX data.
  virtual BOOL InitPcx(const BYTE* pData, DWORD dwSize, DWORD dwFlags);
  // Attaches the palette to the view page's primary surface; 1 and nothing
  // else when the view page is not 8 bits deep.
  virtual BOOL Select();

  CDirectPal* GetPalette() const { return m_pPalette; }

 protected:
  // Keeps a palette the surface manager made (null: 0) and applies the
  // identity request.
  BOOL Take(CDirectPal* pPalette, DWORD dwFlags);

  CDirectPal* m_pPalette;
};
