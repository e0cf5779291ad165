// CString: the single-byte, reference-counted string of the MFC-style
// interface. A CString is one pointer to the characters of a shared buffer;
// the buffer's header (CStringData) sits just before them. Copies share the
// buffer and a string takes a private copy only before it changes.
#pragma once

#include <cstdarg>

#include "platform/WinTypes.h"

struct CStringData {
  LONG nRefs;        // strings sharing the buffer; -1: shared empty or locked
  int nDataLength;   // characters in use, without the terminator
  int nAllocLength;  // characters the buffer holds, without the terminator
  // The characters follow the header directly.
  char* data() { return reinterpret_cast<char*>(this + 1); }
};

class CString;

// The shared empty string: a header with count -1, length 0, capacity 0 and
// a zero character after it.
extern CStringData* _afxDataNil;
extern const char* _afxPchNil;
extern const char afxChNil;
const CString& AfxGetEmptyString();

class CString {
 public:
  CString();
  CString(const CString& src);
  CString(const char* psz);
  CString(const unsigned char* psz);
  CString(const char* pch, int nLength);
  CString(char ch, int nRepeat = 1);
  ~CString();

  // Size and access.
  int GetLength() const { return GetData()->nDataLength; }
  BOOL IsEmpty() const { return GetData()->nDataLength == 0; }
  int GetAllocLength() const { return GetData()->nAllocLength; }
  void Empty();
  char GetAt(int nIndex) const { return m_pchData[nIndex]; }
  char operator[](int nIndex) const { return m_pchData[nIndex]; }
  void SetAt(int nIndex, char ch);
  operator const char*() const { return m_pchData; }

  // Assignment.
  const CString& operator=(const CString& src);
  const CString& operator=(const char* psz);
  const CString& operator=(const unsigned char* psz);
  const CString& operator=(char ch);

  // Concatenation.
  const CString& operator+=(const CString& src);
  const CString& operator+=(const char* psz);
  const CString& operator+=(char ch);
  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, const char* b);
  friend CString operator+(const char* a, const CString& b);
  friend CString operator+(const CString& a, char ch);
  friend CString operator+(char ch, const CString& b);

  // Comparison.
  int Compare(const char* psz) const;
  int CompareNoCase(const char* psz) const;
  int Collate(const char* psz) const;

  // Extraction.
  CString Mid(int nFirst, int nCount) const;
  CString Mid(int nFirst) const;
  CString Left(int nCount) const;
  CString Right(int nCount) const;
  CString SpanIncluding(const char* pszSet) const;
  CString SpanExcluding(const char* pszSet) const;

  // Changing in place.
  void MakeUpper();
  void MakeLower();
  void MakeReverse();
  int Replace(char chOld, char chNew);
  int Replace(const char* pszOld, const char* pszNew);
  int Remove(char ch);
  int Insert(int nIndex, char ch);
  int Insert(int nIndex, const char* psz);
  int Delete(int nIndex, int nCount = 1);
  void TrimRight();
  void TrimRight(char chTarget);
  void TrimRight(const char* pszTargets);
  void TrimLeft();
  void TrimLeft(char chTarget);
  void TrimLeft(const char* pszTargets);

  // Searching: positions from 0, or -1.
  int Find(char ch) const;
  int Find(char ch, int nStart) const;
  int Find(const char* pszSub) const;
  int Find(const char* pszSub, int nStart) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* pszSet) const;

  // Formatting (printf rules).
  void Format(const char* pszFormat, ...);
  void Format(unsigned long nFormatID, ...);
  void FormatV(const char* pszFormat, va_list argList);
  // Not available here: reports the call and changes nothing.
  void FormatMessage(const char* pszFormat, ...);
  void FormatMessage(unsigned long nFormatID, ...);

  // Raw buffer access.
  char* GetBuffer(int nMinBufLength);
  void ReleaseBuffer(int nNewLength = -1);
  char* GetBufferSetLength(int nNewLength);
  void FreeExtra();
  char* LockBuffer();
  void UnlockBuffer();

  // The buffer header (reference count, length, capacity).
  CStringData* GetData() const { return reinterpret_cast<CStringData*>(m_pchData) - 1; }

 protected:
  void Init();
  void AllocBuffer(int nLen);
  void AssignCopy(int nSrcLen, const char* pszSrcData);
  void AllocCopy(CString& dest, int nCopyLen, int nCopyIndex, int nExtraLen) const;
  void ConcatCopy(int nSrc1Len, const char* pszSrc1, int nSrc2Len, const char* pszSrc2);
  void ConcatInPlace(int nSrcLen, const char* pszSrcData);
  void CopyBeforeWrite();
  void AllocBeforeWrite(int nLen);
  void Release();
  static void Release(CStringData* pData);
  static void FreeData(CStringData* pData);
  static int SafeStrlen(const char* psz);

  char* m_pchData;
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator==(const char* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char* b);
bool operator!=(const char* a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, const char* b);
bool operator<(const char* a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, const char* b);
bool operator>(const char* a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator<=(const CString& a, const char* b);
bool operator<=(const char* a, const CString& b);
bool operator>=(const CString& a, const CString& b);
bool operator>=(const CString& a, const char* b);
bool operator>=(const char* a, const CString& b);
