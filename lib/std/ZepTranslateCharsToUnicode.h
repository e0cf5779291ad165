// CZepTranslateCharsToUniCode: maps 16-bit codes of a legacy code page to
// Unicode through a table loaded from a text resource.
//
// The table text pairs a code with its Unicode value, one pair a line, in the
// form 0xHHHH,0xHHHH. Case does not matter, blanks and tabs are skipped
// anywhere, any other byte that does not fit the form is ignored, and the
// rest of a line after a complete pair is ignored. Codes not named keep their
// previous value (a new object maps every code to itself).
#pragma once

#include <vector>

#include "platform/WinTypes.h"

class CZepRez;

class CZepTranslateCharsToUniCode {
 public:
  CZepTranslateCharsToUniCode();

  // Reads the table text 'name' through rez; false when it cannot be read or
  // is empty. Malformed text is skipped, never fatal.
  BOOL LoadTable(CZepRez* rez, const char* name);
  // Applies table text held in memory (the loader's parser).
  void ParseTable(const BYTE* pText, int nLength);

  // The table entry of the code's low 16 bits.
  WORD ToUniCode(DWORD nCode) const { return m_aTable[nCode & 0xFFFF]; }
  // The lowest code that maps to the value's low 16 bits, or 0xFFFF.
  WORD FromUniCode(DWORD nUniCode) const;

  // The value of four lowercase hexadecimal digits, most significant first.
  static WORD CalcVal(char d1, char d2, char d3, char d4);

 private:
  std::vector<WORD> m_aTable;  // 65536 entries
};
