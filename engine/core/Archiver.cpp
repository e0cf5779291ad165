/*
 * CArchiver keeps the name, direction and flags of a save stream, and CFileArchiver does the file
 * work. Init only stores the settings. Open then opens the named file for reading or creates it
 * for writing. Read and Write succeed only when every requested byte moves, and each success
 * advances the position.
 */
#include "engine/core/Archiver.h"

CArchiver::CArchiver() : m_dwFlags(0), m_bReading(0) { CArchiver::Clear(); }

CArchiver::~CArchiver() { CArchiver::Term(); }

BOOL CArchiver::Init(const char* pName, int bReading, unsigned long dwFlags) {
  m_sName = pName ? pName : "";
  m_bReading = bReading;
  m_dwFlags = DWORD(dwFlags);
  return 1;
}

void CArchiver::Term() { Clear(); }

void CArchiver::Clear() {
  m_dwFlags = 0;
  m_bReading = 0;
  m_sName.Empty();
}

CFileArchiver::CFileArchiver() : m_dwSize(0), m_dwPosition(0) { CFileArchiver::Clear(); }

CFileArchiver::~CFileArchiver() { CFileArchiver::Term(); }

void CFileArchiver::Term() { CArchiver::Term(); }

void CFileArchiver::Clear() {
  m_dwSize = 0;
  m_dwPosition = 0;
  CArchiver::Clear();
}

BOOL CFileArchiver::Open() {
  if (m_sName.IsEmpty()) return 0;
  if (m_bReading) {
    // Reading takes its size from the file; writing starts at 0 and grows with each write.
    if (!m_File.Open(m_sName, CFile::modeRead)) return 0;
    m_dwSize = DWORD(m_File.GetLength());
  } else {
    if (!m_File.Open(m_sName, CFile::modeCreate | CFile::modeWrite)) return 0;
    m_dwSize = 0;
  }
  m_dwPosition = 0;
  return 1;
}

BOOL CFileArchiver::Close() {
  m_File.Close();
  return 1;
}

BOOL CFileArchiver::Read(void* pBuffer, unsigned long nCount) {
  if (!pBuffer || nCount == 0) return 0;
  // A short read fails and the counted position does not advance.
  if (m_File.Read(pBuffer, nCount) < nCount) return 0;
  m_dwPosition += DWORD(nCount);
  return 1;
}

BOOL CFileArchiver::Write(const void* pData, unsigned long nCount) {
  if (!pData || nCount == 0) return 0;
  // A write the file did not take is a failure, not a silently short save.
  const long nWritten = m_File.Write(pData, nCount);
  if (nWritten < 0 || static_cast<unsigned long>(nWritten) != nCount) return 0;
  m_dwSize += DWORD(nCount);
  m_dwPosition += DWORD(nCount);
  return 1;
}
