// CArchiver: the byte stream the engine saves and loads its world through,
// read or written, with a name, a size and a position. CFileArchiver is the
// stream over a file.
#pragma once

#include "platform/WinTypes.h"
#include "platform/mfc/File.h"
#include "platform/mfc/MFCString.h"

class CArchiver {
 public:
  CArchiver();
  virtual ~CArchiver();

  // Stores the name, the direction and the caller's flags; opens nothing.
  virtual BOOL Init(const char* pName, int bReading, unsigned long dwFlags);
  virtual void Term();
  virtual void Clear();
  virtual CString GetName() const { return m_sName; }
  virtual DWORD GetSize() const = 0;
  virtual DWORD GetPosition() const = 0;
  virtual BOOL IsReading() const { return m_bReading; }
  virtual BOOL IsWriting() const { return !m_bReading; }
  virtual BOOL Open() = 0;
  virtual BOOL Close() = 0;
  virtual BOOL Read(void* pBuffer, unsigned long nCount) = 0;
  virtual BOOL Write(const void* pData, unsigned long nCount) = 0;

  DWORD GetFlags() const { return m_dwFlags; }

 protected:
  DWORD m_dwFlags;
  int m_bReading;
  CString m_sName;
};

class CFileArchiver : public CArchiver {
 public:
  CFileArchiver();
  ~CFileArchiver() override;

  void Term() override;
  void Clear() override;
  DWORD GetSize() const override { return m_dwSize; }
  DWORD GetPosition() const override { return m_dwPosition; }
  BOOL Open() override;
  BOOL Close() override;
  // 0 for no buffer, no bytes or a short read.
  BOOL Read(void* pBuffer, unsigned long nCount) override;
  // 0 for no data, no bytes, or when the file took fewer bytes.
  BOOL Write(const void* pData, unsigned long nCount) override;

 protected:
  CFile m_File;
  DWORD m_dwSize;
  DWORD m_dwPosition;
};
