// Recolour steps: rules that change the colours of 32-bit pixels. A range
// map replaces colours inside a box of channel bounds through three
// 256-entry maps; an RGB select turns selected colours into shades of a
// target colour. Steps chain through m_pNext and are owned by the recolour
// manager; surfaces only read them.
//
// Channels are indexed by the pixel byte they act on (the shared 32-bit
// pixel layout): a step's red acts on the red byte, and so on. The alpha
// byte is never touched.
//
// The records are plain data with inline construction, so the recolour
// manager can build them without linking the surface library.
#pragma once

#include "engine/ddraw/Pixel32.h"
#include "platform/WinTypes.h"

enum {
  RECOLOR_RED = PIXEL32_RED,
  RECOLOR_GREEN = PIXEL32_GREEN,
  RECOLOR_BLUE = PIXEL32_BLUE
};

enum {
  RECOLOR_TYPE_RANGEMAP = 1,
  RECOLOR_TYPE_RGBSELECT = 3
};

class CDirectSurfReColor {
 public:
  CDirectSurfReColor() : m_dwReserved(0), m_nType(0), m_pNext(nullptr) {}

  // Applies this one step (not the chain) to width x height 32-bit pixels
  // whose rows are pitch bytes apart. Other types change nothing.
  void Apply(BYTE* pixels, int width, int height, int pitch) const;

  // Deletes a step made with new as the derived record of its type.
  static void Delete(CDirectSurfReColor* step);

  DWORD m_dwReserved;
  int m_nType;
  CDirectSurfReColor* m_pNext;
};

// The bounds and maps of a range map.
struct CDirectSurfReColorComplexRangeMapColor {
  BYTE m_abyLow[3];   // inclusive bounds per channel
  BYTE m_abyHigh[3];
  BYTE m_abyMap[3][256];  // new value per channel, indexed by the old one
};

class CDirectSurfReColorRangeMap : public CDirectSurfReColor {
 public:
  // Bounds 0..255 and identity maps: changes nothing until filled in.
  CDirectSurfReColorRangeMap() {
    m_nType = RECOLOR_TYPE_RANGEMAP;
    for (int c = 0; c < 3; c++) {
      m_Map.m_abyLow[c] = 0;
      m_Map.m_abyHigh[c] = 255;
      for (int i = 0; i < 256; i++) m_Map.m_abyMap[c][i] = (BYTE)i;
    }
  }

  CDirectSurfReColorComplexRangeMapColor m_Map;
};

class CDirectSurfReColorRGBSelect : public CDirectSurfReColor {
 public:
  CDirectSurfReColorRGBSelect() : m_wDivisor(1) {
    m_nType = RECOLOR_TYPE_RGBSELECT;
    for (int c = 0; c < 3; c++) {
      m_abyWeight[c] = 0;
      m_abyTarget[c] = 0;
      m_anAdd[c] = 0;
    }
  }

  // A weight of 0 also excludes colours in which that channel is non-zero.
  BYTE m_abyWeight[3];
  BYTE m_abyTarget[3];
  SHORT m_anAdd[3];  // added to the grey value per channel
  WORD m_wDivisor;   // divides the weighted sum; 0 counts as 1
};

inline void CDirectSurfReColor::Delete(CDirectSurfReColor* step) {
  if (!step) return;
  if (step->m_nType == RECOLOR_TYPE_RANGEMAP)
    delete static_cast<CDirectSurfReColorRangeMap*>(step);
  else if (step->m_nType == RECOLOR_TYPE_RGBSELECT)
    delete static_cast<CDirectSurfReColorRGBSelect*>(step);
  else
    delete step;
}
