// CPatNum: a number drawn with the digit pictures of an image set at a fixed
// place of the screen, as static tiles of the engine's fixed objects, so the
// number becomes part of the background until it is drawn again. Thousands
// separators, zero fill to a digit count, a suffix glyph S and a prefix
// glyph P, left, centred or right alignment, an erase picture painted before
// every redraw, sparkles over the digits and a saved record.
//
// Image set layout: 0..9 the digits, 10 the S glyph (and the blank of the
// fixed-width mode), 11 the thousands separator, 12 the P glyph.
#pragma once

#include "platform/WinTypes.h"

class CImage;
class CImageSet;

enum {
  PATNUM_NEVER_ERASE = 1,
  PATNUM_RIGHT = 2,
  PATNUM_HIDDEN = 4,
  PATNUM_CENTRED = 8,
  PATNUM_ZERO_FILL = 16,
  PATNUM_COMMAS = 32,
  PATNUM_SUFFIX = 64,
  PATNUM_PREFIX = 128,
  PATNUM_FIXED_WIDTH = 4096
};

// The number every Init starts with: no real number takes it, so the first
// SetNumber always draws.
#define PATNUM_UNSET 898989
// The saved record: twelve 32-bit values and the set's name.
#define PATNUM_RECORD_SIZE 176
// The sparkles laid over the digits.
#define PATNUM_SPLASH_ID 2401

class CPatNum {
 public:
  CPatNum() { Clear(); }

  void Clear();
  void Term() { Clear(); }
  // 0 when the set or its image 0 is missing.
  int Init(const char* sSetName, int x, int y, int nDigits, int nFlags);
  // 0 when the set is missing (nothing changes); a missing image leaves no
  // erase picture.
  int SetEraseInfo(int x, int y, const char* sSetName, int nIndex);
  int SetImageSet(const char* sSetName);
  int SetImageSet(CImageSet* pSet);
  int SetNumber(int n, bool bForce);
  int Draw();
  int Erase();
  // Sparkles over every glyph Draw would paint; 0 for a null tag.
  int AddDigitSplash(const char* sTag, int z);
  int CalcImageWidthForChar(char c) const;
  int CalcImageWidthForString(const char* s) const;

  int GetDrawX() const { return m_x; }
  int GetDrawY() const { return m_y; }
  int GetNumber() const { return m_nNumber; }
  int GetFlags() const { return m_nFlags; }
  void SetFlags(int nFlags) { m_nFlags = nFlags; }
  void SetSpacing(int n) { m_nSpacing = n; }
  CImageSet* GetImageSet() const { return m_pSet; }
  bool IsFlagSet(int nMask) const { return (m_nFlags & nMask) != 0; }
  bool ExistEraseInfo() const { return m_pEraseImage != nullptr; }

  // Null for a null cursor, else the cursor advanced by the record. Load
  // finds the set by its saved name (none when it is not loaded); a record
  // with a digit count outside 0..64 is refused (null) and clears the number.
  BYTE* Save(BYTE* p) const;
  const BYTE* Load(const BYTE* p);

 private:
  // The glyph image index of a character, or -1 for one that keeps the
  // place of image 0 and is not painted.
  int GlyphIndex(char c) const;
  // The text Draw shows; false when it is empty.
  void MakeText(char* s, size_t n) const;
  // The x of each glyph of the text.
  int Positions(const char* s, int* aryX, int nMax) const;
  int OldDraw();
  void PaintTile(int x, int y, int nIndex) const;

  int m_nFlags;
  int m_nNumber;
  CImageSet* m_pSet;
  int m_nDigitWidth;
  int m_x, m_y;
  int m_nDigits;
  int m_nSpacing;
  int m_xErase, m_yErase;
  CImage* m_pEraseImage;
  int m_nSepIndex;
  int m_nSIndex;
  int m_nPIndex;
};
