/*
 * Keeps a 65536-entry table from legacy code to Unicode that starts as the identity. LoadTable
 * fetches a text resource, and ParseTable overwrites the entries its pairs name. ToUniCode indexes
 * the table, and FromUniCode searches it.
 */
#include "lib/std/ZepTranslateCharsToUnicode.h"

#include "lib/rez/ZepRez.h"

namespace {

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  // Only lowercase letters count, because ParseTable lowers every letter first; any other byte
  // gives 0.
  return 0;
}

bool IsHexDigit(char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'); }

// Whether ch may stand at position i of the entry template 0xhhhh,0xhhhh.
bool FitsTemplate(int i, char ch) {
  switch (i) {
    case 0:
    case 7:
      return ch == '0';
    case 1:
    case 8:
      return ch == 'x';
    case 6:
      return ch == ',';
    default:
      return IsHexDigit(ch);
  }
}

}  // namespace

CZepTranslateCharsToUniCode::CZepTranslateCharsToUniCode() : m_aTable(65536) {
  for (int i = 0; i < 65536; i++) m_aTable[i] = static_cast<WORD>(i);
}

WORD CZepTranslateCharsToUniCode::CalcVal(char d1, char d2, char d3, char d4) {
  // '0', '0', 'e', '9' gives 0x00E9.
  return static_cast<WORD>((HexDigit(d1) << 12) | (HexDigit(d2) << 8) | (HexDigit(d3) << 4) | HexDigit(d4));
}

WORD CZepTranslateCharsToUniCode::FromUniCode(DWORD nUniCode) const {
  WORD nValue = static_cast<WORD>(nUniCode & 0xFFFF);
  for (int i = 0; i < 65536; i++) {
    if (m_aTable[i] == nValue) return static_cast<WORD>(i);
  }
  return 0xFFFF;
}

BOOL CZepTranslateCharsToUniCode::LoadTable(CZepRez* rez, const char* name) {
  if (!rez || !name) return FALSE;
  BYTE* pData = nullptr;
  int nLength = -1;
  // The buffer filled by Get is released with delete[] on every path below.
  if (!rez->Get(name, &pData, &nLength, nullptr, nullptr)) {
    delete[] pData;
    return FALSE;
  }
  if (!pData || nLength <= 0) {
    delete[] pData;
    return FALSE;
  }
  ParseTable(pData, nLength);
  delete[] pData;
  return TRUE;
}

void CZepTranslateCharsToUniCode::ParseTable(const BYTE* pText, int nLength) {
  if (!pText) return;
  char szEntry[13];
  int i = 0;
  bool bComplete = false;
  for (int n = 0; n < nLength; n++) {
    char ch = static_cast<char>(pText[n]);
    if (ch == '\r' || ch == '\n') {
      i = 0;
      bComplete = false;
      continue;
    }
    if (bComplete || ch == ' ' || ch == '\t') continue;
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    // A byte that does not fit is dropped without moving i, so "0x00zc9" reads as "0x00c9".
    if (!FitsTemplate(i, ch)) continue;
    szEntry[i++] = ch;
    // Positions 2-5 hold the code and 9-12 its value: "0X00C9,0x00E9" maps code 0x00C9 to 0x00E9.
    if (i == 13) {
      WORD nCode = CalcVal(szEntry[2], szEntry[3], szEntry[4], szEntry[5]);
      m_aTable[nCode] = CalcVal(szEntry[9], szEntry[10], szEntry[11], szEntry[12]);
      bComplete = true;
      i = 0;
    }
  }
}
