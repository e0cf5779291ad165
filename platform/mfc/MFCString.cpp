/*
 * Implements CString as a reference-counted, copy-on-write string. Each text lives in one heap
 * block: a CStringData header, the characters and a terminating zero, with m_pchData pointing at
 * the characters. Copies share a block and raise its count, and changing methods first call
 * CopyBeforeWrite, AllocBeforeWrite or GetBuffer so a shared block is not altered. Empty strings
 * point at one static record with a negative count. LockBuffer gives a private block count -1, and
 * such strings are copied by characters, never shared.
 */
#include "platform/mfc/MFCString.h"

#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

namespace {
// The shared empty string's header and its zero character, laid out as one
// record so that the character follows the header exactly as in a buffer.
struct CStringNil {
  CStringData hdr;
  char ch;
};
static_assert(offsetof(CStringNil, ch) == sizeof(CStringData),
              "the empty string's character must follow its header");
// The shared empty record has a negative count and zero lengths; Release tests for it by address
// and never frees it.
CStringNil s_afxInitData = {{-1, 0, 0}, 0};
}  // namespace

CStringData* _afxDataNil = &s_afxInitData.hdr;
const char* _afxPchNil = &s_afxInitData.ch;
const char afxChNil = '\0';

const CString& AfxGetEmptyString() {
  // One function-local empty string, built on first use.
  static const CString s_empty;
  return s_empty;
}

// ---------------------------------------------------------------------------
// Buffer management

void CString::Init() { m_pchData = &s_afxInitData.ch; }

int CString::SafeStrlen(const char* psz) {
  if (!psz) return 0;
  size_t n = strlen(psz);
  // A null pointer counts as empty, and a longer string is clamped to INT_MAX.
  return n > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

void CString::AllocBuffer(int nLen) {
  // AllocBuffer does not release the block it replaces, so each caller has already released it or
  // holds the old header to copy from and release later. A length of zero or less selects the
  // shared empty record.
  if (nLen <= 0) {
    Init();
    return;
  }
  char* block = new char[sizeof(CStringData) + static_cast<size_t>(nLen) + 1];
  CStringData* pData = reinterpret_cast<CStringData*>(block);
  pData->nRefs = 1;
  pData->nDataLength = nLen;
  pData->nAllocLength = nLen;
  // Only the terminator is written; the characters are left to the caller, and the length starts
  // equal to the capacity.
  pData->data()[nLen] = '\0';
  m_pchData = pData->data();
}

void CString::FreeData(CStringData* pData) { delete[] reinterpret_cast<char*>(pData); }

void CString::Release() {
  if (GetData() != _afxDataNil) {
    Release(GetData());
    Init();
  }
}

void CString::Release(CStringData* pData) {
  if (pData != _afxDataNil) {
    // A locked block (count -1) is freed as well, since decrementing leaves it below zero.
    if (--pData->nRefs <= 0) FreeData(pData);
  }
}

void CString::CopyBeforeWrite() {
  if (GetData()->nRefs > 1) {
    CStringData* pData = GetData();
    // Reading pData after Release is possible because its count was above one, so another holder
    // keeps it alive. The empty record never gets here, since its count is negative.
    Release();
    AllocBuffer(pData->nDataLength);
    memcpy(m_pchData, pData->data(), static_cast<size_t>(pData->nDataLength) + 1);
  }
}

void CString::AllocBeforeWrite(int nLen) {
  // Unlike CopyBeforeWrite, the old contents are not kept: a shared or too small block is simply
  // replaced.
  if (GetData()->nRefs > 1 || nLen > GetData()->nAllocLength) {
    Release();
    AllocBuffer(nLen);
  }
}

void CString::AssignCopy(int nSrcLen, const char* pszSrcData) {
  // Assigning nothing to an empty string allocates nothing.
  if (nSrcLen == 0 && GetData() == _afxDataNil) return;
  AllocBeforeWrite(nSrcLen);
  // After AllocBeforeWrite(0) on a shared block, the string is the empty record, which must not be
  // written.
  if (GetData() == _afxDataNil) return;
  // memmove is used because, when the block is reused, the source may lie inside it, as in
  // assigning part of a string to itself.
  memmove(m_pchData, pszSrcData, static_cast<size_t>(nSrcLen));
  GetData()->nDataLength = nSrcLen;
  m_pchData[nSrcLen] = '\0';
}

void CString::AllocCopy(CString& dest, int nCopyLen, int nCopyIndex, int nExtraLen) const {
  // dest must hold no block of its own, since AllocBuffer does not release it; the nExtraLen bytes
  // after the copy are left to the caller.
  int nNewLen = nCopyLen + nExtraLen;
  if (nNewLen == 0) {
    dest.Init();
  } else {
    dest.AllocBuffer(nNewLen);
    memcpy(dest.m_pchData, m_pchData + nCopyIndex, static_cast<size_t>(nCopyLen));
  }
}

void CString::ConcatCopy(int nSrc1Len, const char* pszSrc1, int nSrc2Len, const char* pszSrc2) {
  // The sum is taken in 64 bits so two large lengths cannot wrap. This overwrites m_pchData
  // without releasing, so callers pass a fresh string or have saved the old header.
  long long nNewLen = static_cast<long long>(nSrc1Len) + nSrc2Len;
  if (nNewLen > INT_MAX) abort();  // no string grows past 2 GB
  if (nNewLen != 0) {
    AllocBuffer(static_cast<int>(nNewLen));
    memcpy(m_pchData, pszSrc1, static_cast<size_t>(nSrc1Len));
    memcpy(m_pchData + nSrc1Len, pszSrc2, static_cast<size_t>(nSrc2Len));
  }
}

void CString::ConcatInPlace(int nSrcLen, const char* pszSrcData) {
  if (nSrcLen == 0) return;
  CStringData* pData = GetData();
  // Example: "ab" in a block of 2 plus "c" needs 3 > 2, so a block of exactly 3 is made; a shared
  // block is replaced too, never written.
  if (pData->nRefs > 1 || pData->nDataLength + static_cast<long long>(nSrcLen) > pData->nAllocLength) {
    // The old buffer is released only after both parts were copied, so a
    // source inside this string stays readable.
    ConcatCopy(pData->nDataLength, m_pchData, nSrcLen, pszSrcData);
    Release(pData);
  } else {
    // memmove is used because the appended text may be this string's own characters, as in s += s.
    memmove(m_pchData + pData->nDataLength, pszSrcData, static_cast<size_t>(nSrcLen));
    pData->nDataLength += nSrcLen;
    m_pchData[pData->nDataLength] = '\0';
  }
}

// ---------------------------------------------------------------------------
// Construction and assignment

CString::CString() { Init(); }

CString::CString(const CString& src) {
  // A negative count marks the empty record or a locked block. Those are copied by characters, and
  // for the empty record the assignment leaves this string empty without allocating.
  if (src.GetData()->nRefs >= 0) {
    m_pchData = src.m_pchData;
    ++GetData()->nRefs;
  } else {
    Init();
    *this = src.m_pchData;
  }
}

CString::CString(const char* psz) {
  Init();
  int nLen = SafeStrlen(psz);
  if (nLen != 0) {
    AllocBuffer(nLen);
    memcpy(m_pchData, psz, static_cast<size_t>(nLen));
  }
}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<const char*>(psz)) {}

CString::CString(const char* pch, int nLength) {
  Init();
  if (pch && nLength > 0) {
    AllocBuffer(nLength);
    memcpy(m_pchData, pch, static_cast<size_t>(nLength));
  }
}

CString::CString(char ch, int nRepeat) {
  Init();
  if (nRepeat > 0) {
    AllocBuffer(nRepeat);
    memset(m_pchData, ch, static_cast<size_t>(nRepeat));
  }
}

CString::~CString() {
  if (GetData() != _afxDataNil) Release(GetData());
}

void CString::Empty() {
  if (GetData()->nDataLength == 0) return;
  if (GetData()->nRefs >= 0) {
    Release();
  } else {
    // Locked: keep the buffer, clear the text.
    GetData()->nDataLength = 0;
    m_pchData[0] = '\0';
  }
}

void CString::SetAt(int nIndex, char ch) {
  CopyBeforeWrite();
  m_pchData[nIndex] = ch;
}

const CString& CString::operator=(const CString& src) {
  // Equal pointers need nothing; this covers self-assignment and two strings already sharing a
  // block.
  if (m_pchData != src.m_pchData) {
    // A locked target keeps its block and copies the characters in, and a source with a negative
    // count is never shared. Otherwise the target drops its block and shares the source's block.
    if ((GetData()->nRefs < 0 && GetData() != _afxDataNil) || src.GetData()->nRefs < 0) {
      AssignCopy(src.GetData()->nDataLength, src.m_pchData);
    } else {
      Release();
      m_pchData = src.m_pchData;
      ++GetData()->nRefs;
    }
  }
  return *this;
}

const CString& CString::operator=(const char* psz) {
  // A null pointer assigns the empty string.
  AssignCopy(SafeStrlen(psz), psz ? psz : "");
  return *this;
}

const CString& CString::operator=(const unsigned char* psz) {
  return *this = reinterpret_cast<const char*>(psz);
}

const CString& CString::operator=(char ch) {
  AssignCopy(1, &ch);
  return *this;
}

// ---------------------------------------------------------------------------
// Concatenation

const CString& CString::operator+=(const CString& src) {
  // This works when src is this string, because ConcatInPlace keeps the old block until both parts
  // are copied.
  ConcatInPlace(src.GetData()->nDataLength, src.m_pchData);
  return *this;
}

const CString& CString::operator+=(const char* psz) {
  ConcatInPlace(SafeStrlen(psz), psz);
  return *this;
}

const CString& CString::operator+=(char ch) {
  ConcatInPlace(1, &ch);
  return *this;
}

CString operator+(const CString& a, const CString& b) {
  CString s;
  // The result starts as the empty record, so ConcatCopy may overwrite its pointer without
  // releasing anything.
  s.ConcatCopy(a.GetData()->nDataLength, a.m_pchData, b.GetData()->nDataLength, b.m_pchData);
  return s;
}

CString operator+(const CString& a, const char* b) {
  CString s;
  s.ConcatCopy(a.GetData()->nDataLength, a.m_pchData, CString::SafeStrlen(b), b ? b : "");
  return s;
}

CString operator+(const char* a, const CString& b) {
  CString s;
  s.ConcatCopy(CString::SafeStrlen(a), a ? a : "", b.GetData()->nDataLength, b.m_pchData);
  return s;
}

CString operator+(const CString& a, char ch) {
  CString s;
  s.ConcatCopy(a.GetData()->nDataLength, a.m_pchData, 1, &ch);
  return s;
}

CString operator+(char ch, const CString& b) {
  CString s;
  s.ConcatCopy(1, &ch, b.GetData()->nDataLength, b.m_pchData);
  return s;
}

// ---------------------------------------------------------------------------
// Comparison

int CString::Compare(const char* psz) const { return strcmp(m_pchData, psz); }
// Case is folded by the C library for the current locale.
int CString::CompareNoCase(const char* psz) const { return strcasecmp(m_pchData, psz); }
int CString::Collate(const char* psz) const { return strcoll(m_pchData, psz); }

// Every comparison uses strcmp, so text after an embedded zero byte is not compared.
bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
bool operator!=(const char* a, const CString& b) { return b.Compare(a) != 0; }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
// The operands are swapped, so the test is reversed: a < b becomes b.Compare(a) > 0.
bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }

// ---------------------------------------------------------------------------
// Extraction

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetData()->nDataLength - nFirst); }

CString CString::Mid(int nFirst, int nCount) const {
  int nLen = GetData()->nDataLength;
  if (nFirst < 0) nFirst = 0;
  if (nCount < 0) nCount = 0;
  // Example: "hello".Mid(3, 10) gives 3 + 10 > 5, so nCount becomes 2 and the result is "lo". The
  // sum is 64-bit to avoid overflow.
  if (static_cast<long long>(nFirst) + nCount > nLen) nCount = nLen - nFirst;
  // A start past the end yields the empty string; Mid(7, 1) on "hello" reaches here with nCount at
  // -2.
  if (nFirst > nLen) nCount = 0;
  // Asking for the whole text shares this string's block instead of copying it.
  if (nFirst == 0 && nCount == nLen) return *this;
  CString dest;
  AllocCopy(dest, nCount, nFirst, 0);
  return dest;
}

CString CString::Left(int nCount) const {
  if (nCount < 0) nCount = 0;
  // A count of the whole length or more shares the block.
  if (nCount >= GetData()->nDataLength) return *this;
  CString dest;
  AllocCopy(dest, nCount, 0, 0);
  return dest;
}

CString CString::Right(int nCount) const {
  if (nCount < 0) nCount = 0;
  int nLen = GetData()->nDataLength;
  if (nCount >= nLen) return *this;
  CString dest;
  AllocCopy(dest, nCount, nLen - nCount, 0);
  return dest;
}

CString CString::SpanIncluding(const char* pszSet) const {
  // The leading run of characters found in pszSet; strspn stops at the first zero byte.
  return Left(static_cast<int>(strspn(m_pchData, pszSet)));
}

CString CString::SpanExcluding(const char* pszSet) const {
  return Left(static_cast<int>(strcspn(m_pchData, pszSet)));
}

// ---------------------------------------------------------------------------
// Changing in place

void CString::MakeUpper() {
  CopyBeforeWrite();
  // Each byte is passed as unsigned char, as the ctype functions require, and converted by the
  // current locale.
  for (int i = 0; i < GetData()->nDataLength; i++)
    m_pchData[i] = static_cast<char>(toupper(static_cast<unsigned char>(m_pchData[i])));
}

void CString::MakeLower() {
  CopyBeforeWrite();
  for (int i = 0; i < GetData()->nDataLength; i++)
    m_pchData[i] = static_cast<char>(tolower(static_cast<unsigned char>(m_pchData[i])));
}

void CString::MakeReverse() {
  CopyBeforeWrite();
  int nLen = GetData()->nDataLength;
  for (int i = 0, j = nLen - 1; i < j; i++, j--) {
    char c = m_pchData[i];
    m_pchData[i] = m_pchData[j];
    m_pchData[j] = c;
  }
}

int CString::Replace(char chOld, char chNew) {
  // Equal characters change nothing, so no private copy is made.
  if (chOld == chNew) return 0;
  CopyBeforeWrite();
  int nCount = 0;
  // The loop runs to nDataLength, so bytes after an embedded zero are replaced too.
  for (int i = 0; i < GetData()->nDataLength; i++) {
    if (m_pchData[i] == chOld) {
      m_pchData[i] = chNew;
      nCount++;
    }
  }
  return nCount;
}

int CString::Replace(const char* pszOld, const char* pszNew) {
  int nOldLen = SafeStrlen(pszOld);
  if (nOldLen == 0) return 0;
  int nNewLen = SafeStrlen(pszNew);
  // Private copies when the texts lie inside this string's own buffer.
  std::string sOld(pszOld, static_cast<size_t>(nOldLen));
  std::string sNew(pszNew ? pszNew : "", static_cast<size_t>(nNewLen));

  // Count the occurrences, looking past embedded zero bytes.
  int nLen = GetData()->nDataLength;
  const char* pStart = m_pchData;
  const char* pEnd = m_pchData + nLen;
  int nCount = 0;
  while (pStart < pEnd) {
    const char* pTarget;
    // strstr sees one zero-terminated piece at a time, so each piece is scanned and then pStart
    // jumps past its zero. Matches never overlap, because the scan resumes after each one.
    while ((pTarget = strstr(pStart, sOld.c_str())) != nullptr) {
      nCount++;
      pStart = pTarget + nOldLen;
    }
    pStart += strlen(pStart) + 1;
  }
  if (nCount == 0) return 0;

  // Example: "a.b.c" with "." replaced by "--" has two matches, so the result has 5 + (2 - 1) * 2
  // = 7 characters: "a--b--c".
  long long nReplacedLen = nLen + static_cast<long long>(nNewLen - nOldLen) * nCount;
  if (nReplacedLen > INT_MAX) abort();  // no string grows past 2 GB
  std::string sText(m_pchData, static_cast<size_t>(nLen));

  // The text is already saved in sText, so the old block can be released right after the new one
  // is made; a private block that is large enough is reused.
  if (GetData()->nRefs > 1 || nReplacedLen > GetData()->nAllocLength) {
    CStringData* pOld = GetData();
    AllocBuffer(static_cast<int>(nReplacedLen));
    Release(pOld);
  }
  // Build the result from the saved text, in the same scan order.
  std::string sOut;
  sOut.reserve(static_cast<size_t>(nReplacedLen));
  size_t pos = 0;
  while (pos < sText.size()) {
    size_t zero = sText.find('\0', pos);
    size_t segEnd = zero == std::string::npos ? sText.size() : zero;
    size_t p = pos;
    while (true) {
      size_t hit = sText.find(sOld, p);
      // sOld holds no zero byte, so a hit past segEnd lies in a later piece and ends this one.
      if (hit == std::string::npos || hit + sOld.size() > segEnd) break;
      sOut.append(sText, p, hit - p);
      sOut += sNew;
      p = hit + sOld.size();
    }
    sOut.append(sText, p, segEnd - p);
    if (zero == std::string::npos) break;
    // Zero bytes are carried over, so the result keeps the same pieces the count loop saw.
    sOut += '\0';
    pos = zero + 1;
  }
  memcpy(m_pchData, sOut.data(), sOut.size());
  GetData()->nDataLength = static_cast<int>(sOut.size());
  m_pchData[sOut.size()] = '\0';
  return nCount;
}

int CString::Remove(char ch) {
  // CopyBeforeWrite leaves the empty record alone, and the zero-length test then returns before
  // any write.
  CopyBeforeWrite();
  int nLen = GetData()->nDataLength;
  if (nLen == 0) return 0;
  int nOut = 0;
  for (int i = 0; i < nLen; i++) {
    // Compacts in place, keeping the order; the return value is the number of bytes removed.
    if (m_pchData[i] != ch) m_pchData[nOut++] = m_pchData[i];
  }
  m_pchData[nOut] = '\0';
  GetData()->nDataLength = nOut;
  return nLen - nOut;
}

int CString::Insert(int nIndex, char ch) {
  CopyBeforeWrite();
  int nLen = GetData()->nDataLength;
  // The index is clamped to 0 ... length, so an index past the end appends.
  if (nIndex < 0) nIndex = 0;
  if (nIndex > nLen) nIndex = nLen;
  int nNewLen = nLen + 1;
  // A full block grows by exactly one character; the old header is kept to copy from and released
  // afterwards.
  if (GetData()->nAllocLength < nNewLen) {
    CStringData* pOld = GetData();
    char* pstr = m_pchData;
    AllocBuffer(nNewLen);
    memcpy(m_pchData, pstr, static_cast<size_t>(pOld->nDataLength) + 1);
    Release(pOld);
  }
  // nNewLen - nIndex counts the tail after nIndex plus the terminator.
  memmove(m_pchData + nIndex + 1, m_pchData + nIndex, static_cast<size_t>(nNewLen - nIndex));
  m_pchData[nIndex] = ch;
  GetData()->nDataLength = nNewLen;
  return nNewLen;
}

int CString::Insert(int nIndex, const char* psz) {
  int nInsertLen = SafeStrlen(psz);
  int nLen = GetData()->nDataLength;
  if (nInsertLen == 0) return nLen;
  std::string sInsert(psz, static_cast<size_t>(nInsertLen));  // may lie in our buffer
  CopyBeforeWrite();
  if (nIndex < 0) nIndex = 0;
  if (nIndex > nLen) nIndex = nLen;
  long long nNewLenL = static_cast<long long>(nLen) + nInsertLen;
  if (nNewLenL > INT_MAX) abort();  // no string grows past 2 GB
  int nNewLen = static_cast<int>(nNewLenL);
  if (GetData()->nAllocLength < nNewLen) {
    CStringData* pOld = GetData();
    char* pstr = m_pchData;
    AllocBuffer(nNewLen);
    memcpy(m_pchData, pstr, static_cast<size_t>(pOld->nDataLength) + 1);
    Release(pOld);
  }
  // The tail moves together with its terminator, and then the saved copy fills the gap.
  memmove(m_pchData + nIndex + nInsertLen, m_pchData + nIndex,
          static_cast<size_t>(nLen - nIndex) + 1);
  memcpy(m_pchData + nIndex, sInsert.data(), static_cast<size_t>(nInsertLen));
  GetData()->nDataLength = nNewLen;
  return nNewLen;
}

int CString::Delete(int nIndex, int nCount) {
  if (nIndex < 0) nIndex = 0;
  int nLen = GetData()->nDataLength;
  if (nCount > 0 && nIndex < nLen) {
    // A run reaching past the end deletes up to the end.
    if (nCount > nLen - nIndex) nCount = nLen - nIndex;
    CopyBeforeWrite();
    // Example: "hello".Delete(1, 2) moves 5 - 3 + 1 = 3 bytes, "lo" and the terminator, giving
    // "hlo".
    int nBytesToCopy = nLen - (nIndex + nCount) + 1;
    memmove(m_pchData + nIndex, m_pchData + nIndex + nCount, static_cast<size_t>(nBytesToCopy));
    GetData()->nDataLength = nLen - nCount;
  }
  return nLen;
}

void CString::TrimRight() {
  CopyBeforeWrite();
  int nLen = GetData()->nDataLength;
  int nEnd = nLen;
  while (nEnd > 0 && isspace(static_cast<unsigned char>(m_pchData[nEnd - 1]))) nEnd--;
  if (nEnd < nLen) {
    m_pchData[nEnd] = '\0';
    GetData()->nDataLength = nEnd;
  }
}

void CString::TrimRight(char chTarget) {
  CopyBeforeWrite();
  int nLen = GetData()->nDataLength;
  int nEnd = nLen;
  while (nEnd > 0 && m_pchData[nEnd - 1] == chTarget) nEnd--;
  if (nEnd < nLen) {
    m_pchData[nEnd] = '\0';
    GetData()->nDataLength = nEnd;
  }
}

void CString::TrimRight(const char* pszTargets) {
  CopyBeforeWrite();
  if (!pszTargets || !*pszTargets) return;
  int nLen = GetData()->nDataLength;
  int nEnd = nLen;
  // Given a zero byte, strchr finds the terminator of pszTargets, so the second test keeps
  // embedded zeros from being trimmed.
  while (nEnd > 0 && strchr(pszTargets, m_pchData[nEnd - 1]) && m_pchData[nEnd - 1] != '\0')
    nEnd--;
  if (nEnd < nLen) {
    m_pchData[nEnd] = '\0';
    GetData()->nDataLength = nEnd;
  }
}

void CString::TrimLeft() {
  CopyBeforeWrite();
  int nLen = GetData()->nDataLength;
  int nStart = 0;
  while (nStart < nLen && isspace(static_cast<unsigned char>(m_pchData[nStart]))) nStart++;
  if (nStart > 0) {
    memmove(m_pchData, m_pchData + nStart, static_cast<size_t>(nLen - nStart) + 1);
    GetData()->nDataLength = nLen - nStart;
  }
}

void CString::TrimLeft(char chTarget) {
  CopyBeforeWrite();
  int nLen = GetData()->nDataLength;
  int nStart = 0;
  while (nStart < nLen && m_pchData[nStart] == chTarget) nStart++;
  if (nStart > 0) {
    memmove(m_pchData, m_pchData + nStart, static_cast<size_t>(nLen - nStart) + 1);
    GetData()->nDataLength = nLen - nStart;
  }
}

void CString::TrimLeft(const char* pszTargets) {
  if (!pszTargets || !*pszTargets) return;
  int nLen = GetData()->nDataLength;
  int nStart = 0;
  // The same guard against zero bytes as in TrimRight; the private copy is made only when
  // something is removed.
  while (nStart < nLen && m_pchData[nStart] != '\0' && strchr(pszTargets, m_pchData[nStart]))
    nStart++;
  if (nStart > 0) {
    CopyBeforeWrite();
    memmove(m_pchData, m_pchData + nStart, static_cast<size_t>(nLen - nStart) + 1);
    GetData()->nDataLength = nLen - nStart;
  }
}

// ---------------------------------------------------------------------------
// Searching

int CString::Find(char ch) const { return Find(ch, 0); }

int CString::Find(char ch, int nStart) const {
  // A start at or past the end finds nothing, and a negative start is not tested; the search stops
  // at an embedded zero.
  if (nStart >= GetData()->nDataLength) return -1;
  const char* p = strchr(m_pchData + nStart, ch);
  return p ? static_cast<int>(p - m_pchData) : -1;
}

int CString::Find(const char* pszSub) const { return Find(pszSub, 0); }

int CString::Find(const char* pszSub, int nStart) const {
  // A start equal to the length is allowed, so an empty pszSub is found there.
  if (nStart > GetData()->nDataLength) return -1;
  const char* p = strstr(m_pchData + nStart, pszSub);
  return p ? static_cast<int>(p - m_pchData) : -1;
}

int CString::ReverseFind(char ch) const {
  // strrchr looks only up to the first zero byte.
  const char* p = strrchr(m_pchData, ch);
  return p ? static_cast<int>(p - m_pchData) : -1;
}

int CString::FindOneOf(const char* pszSet) const {
  const char* p = strpbrk(m_pchData, pszSet);
  return p ? static_cast<int>(p - m_pchData) : -1;
}

// ---------------------------------------------------------------------------
// Formatting

void CString::Format(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  FormatV(pszFormat, args);
  va_end(args);
}

// Whatever the ID, the text becomes empty.
void CString::Format(unsigned long /*nFormatID*/, ...) {
  // There are no string resources here: the format is empty.
  Empty();
}

void CString::FormatV(const char* pszFormat, va_list argList) {
  if (!pszFormat) pszFormat = "";
  // Measure first, then format into a buffer of exactly that size.
  va_list argCopy;
  // vsnprintf consumes the list it is given, so the measuring pass uses a copy and argList stays
  // fresh for the second pass.
  va_copy(argCopy, argList);
  int nNeeded = vsnprintf(nullptr, 0, pszFormat, argCopy);
  va_end(argCopy);
  // Zero means an empty result and a negative value a formatting error; both leave the string
  // empty.
  if (nNeeded <= 0) {
    Empty();
    return;
  }
  // Format aside first: an argument may point into this string's own buffer.
  std::vector<char> buf(static_cast<size_t>(nNeeded) + 1);
  vsnprintf(buf.data(), buf.size(), pszFormat, argList);
  AssignCopy(nNeeded, buf.data());
}

void CString::FormatMessage(const char* /*pszFormat*/, ...) {
  // The string is left unchanged; only a message goes to standard error.
  fprintf(stderr, "CString::FormatMessage is not available\n");
}

void CString::FormatMessage(unsigned long /*nFormatID*/, ...) {
  fprintf(stderr, "CString::FormatMessage is not available\n");
}

// ---------------------------------------------------------------------------
// Raw buffer access

char* CString::GetBuffer(int nMinBufLength) {
  if (nMinBufLength < 0) nMinBufLength = 0;
  // A shared or too small block is replaced by a private one holding at least the old text, so a
  // smaller request never cuts it. With 0 on an empty string, the shared empty record comes back,
  // which has room only for its terminator.
  if (GetData()->nRefs > 1 || nMinBufLength > GetData()->nAllocLength) {
    CStringData* pOld = GetData();
    int nOldLen = pOld->nDataLength;
    if (nMinBufLength < nOldLen) nMinBufLength = nOldLen;
    AllocBuffer(nMinBufLength);
    memcpy(m_pchData, pOld->data(), static_cast<size_t>(nOldLen) + 1);
    GetData()->nDataLength = nOldLen;
    Release(pOld);
  }
  return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
  // CopyBeforeWrite comes first, so a length change never touches a shared block.
  CopyBeforeWrite();
  if (GetData() == _afxDataNil) return;  // nothing was reserved
  // strnlen is bounded by the capacity, so text the caller left without a terminator cannot run
  // past the block.
  int nAlloc = GetData()->nAllocLength;
  // The new length never reaches past what the buffer holds.
  if (nNewLength == -1)
    nNewLength = static_cast<int>(strnlen(m_pchData, static_cast<size_t>(nAlloc)));
  if (nNewLength < 0) nNewLength = 0;
  if (nNewLength > nAlloc) nNewLength = nAlloc;
  GetData()->nDataLength = nNewLength;
  m_pchData[nNewLength] = '\0';
}

char* CString::GetBufferSetLength(int nNewLength) {
  // GetBuffer reserves at least nNewLength characters and keeps the old text, and then the length
  // is set directly, shorter or longer.
  GetBuffer(nNewLength);
  // A length of 0 on an empty string leaves the shared empty record, which must not be written.
  if (GetData() != _afxDataNil) {
    if (nNewLength < 0) nNewLength = 0;
    GetData()->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
  }
  return m_pchData;
}

void CString::FreeExtra() {
  CStringData* pData = GetData();
  // A block already at its exact size is kept. Otherwise a block of exactly the length is made, or
  // the empty record for 0, and the old one is released after the copy.
  if (pData->nDataLength != pData->nAllocLength) {
    AllocBuffer(pData->nDataLength);
    memcpy(m_pchData, pData->data(), static_cast<size_t>(pData->nDataLength));
    Release(pData);
  }
}

char* CString::LockBuffer() {
  char* psz = GetBuffer(0);
  // GetBuffer(0) has made the block private. A count of -1 then makes copies and assignments copy
  // the characters instead of sharing this block.
  if (GetData() != _afxDataNil) GetData()->nRefs = -1;
  return psz;
}

void CString::UnlockBuffer() {
  // The block returns to a single owner; the empty record keeps its own count.
  if (GetData() != _afxDataNil) GetData()->nRefs = 1;
}
