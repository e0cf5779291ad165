// CFile: a byte-stream file over the C library's buffered streams.
// CFileFind: the entries of one folder whose names match a pattern in which
// '*' is the only wildcard. Names are the file system's bytes (UTF-8).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/WinTypes.h"
#include "platform/mfc/MFCString.h"

class CFile {
 public:
  enum OpenFlags : unsigned long {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeCreate = 0x1000,      // a new empty file replaces any existing one
    modeNoTruncate = 0x2000,  // keep the existing contents
    typeText = 0x4000,        // streams are binary: accepted, no effect
    typeBinary = 0x8000,      // accepted, no effect
  };
  enum SeekPosition : unsigned long { begin = 0, current = 1, end = 2 };

  CFile();
  virtual ~CFile();

  virtual long GetPosition();
  virtual CString GetFileName();
  // 1 when the file opened, 0 otherwise (the object then has no file).
  // Write with keep-contents and no create fails on a missing file. The third
  // argument is not used.
  virtual BOOL Open(const char* pszPath, unsigned long nFlags, void* pError = nullptr);
  // The resulting position from the start, or -1 (position unchanged) when
  // the move is not possible.
  virtual long Seek(long lOffset, unsigned long nFrom);
  virtual unsigned long GetLength();
  // Bytes read; 0 without a file.
  virtual unsigned long Read(void* pBuf, unsigned long nCount);
  // Bytes written; -1 without a file.
  virtual long Write(const void* pBuf, unsigned long nCount);
  virtual void Close();

 protected:
  FILE* m_pStream;  // null when the object has no file
  CString m_sPath;

 private:
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
};

class CFileFind {
 public:
  enum { kMaxName = 255, kMaxPattern = 64 };

  CFileFind();

  // Starts a search of "<folder>/<pattern>": 1 when the folder could be read
  // and holds at least one entry. Selects no entry yet. A pattern longer than
  // 64 characters is refused (0).
  BOOL FindFile(const char* pszPath);
  // Moves to the next entry that matches; 0 when none is left.
  BOOL FindNextFile();
  // The current entry's name (at most 255 bytes and a terminator).
  char* GetFileName(char* pszBuffer);
  BOOL IsDirectory();
  // The current entry's full path, cut to nSize bytes with the terminator.
  char* GetFilePath(char* pszBuffer, short nSize);
  CString GetFilePath();

  // The name test of the search: '*' takes characters up to the first that
  // equals the one after it, without backtracking; bytes compare exactly.
  static BOOL CheckWildcardFit(const char* pszName, const char* pszPattern);

 protected:
  short m_nIndex;  // -1 before the first entry
  std::string m_sFolder;  // with its trailing '/'
  std::vector<std::string> m_aEntries;
  char m_szName[kMaxName + 1];
  char m_szPattern[kMaxPattern + 1];
  int m_nCount;
};
