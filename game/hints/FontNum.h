// CFontNum: the font counterpart of CPatNum, an integer printed with a font
// into a rectangle of the work and back pages, with thousands separators, an
// erase picture painted first, and a small saved record.
#pragma once

#include "lib/font/ZepText.h"
#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CImage;

enum { FONTNUM_NEVER_ERASE = 1, FONTNUM_HIDDEN = 4, FONTNUM_COMMAS = 32, FONTNUM_SUFFIX = 64, FONTNUM_PREFIX = 128 };

#define FONTNUM_RECORD_SIZE 16

class CFontNum {
 public:
  CFontNum() { Clear(); }

  void Clear();
  void Term() { Clear(); }
  int Init(const ZepFontInfo_struct* pFont, const RECT& rect, int nFlags);
  int SetEraseInfo(int x, int y, const char* sSetName, int nIndex);
  int SetNumber(int n, bool bForce);
  // Whether the text was drawn; 1 while hidden.
  int Draw();
  int Erase();
  bool IsFlagSet(int nMask) const { return (m_nFlags & nMask) != 0; }
  bool ExistEraseInfo() const { return m_pEraseImage != nullptr; }
  int GetNumber() const { return m_nNumber; }
  // The text Draw prints.
  void MakeText(char* s, size_t n) const;

  BYTE* Save(BYTE* p) const;
  const BYTE* Load(const BYTE* p);

 private:
  int m_nFlags;
  int m_nNumber;
  ZepFontInfo_struct m_Font;
  RECT m_Rect;
  int m_xErase, m_yErase;
  CImage* m_pEraseImage;
  char m_sSuffix[32];
  char m_sPrefix[32];
};
