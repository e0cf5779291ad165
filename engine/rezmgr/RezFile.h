// The archive files under the archive manager: a file on disk read through
// stdio, an archive image in memory, a file mapped into memory read-only, a
// folder tree presented as an archive, and one loose file of such a folder
// (the file of exactly one item).
// Every failed C library call asks the manager's DiskError hook and is tried
// again while the hook asks for it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/shared/BaseList.h"
#include "platform/WinTypes.h"

class CRezMgr;

// A malloc'ed copy of a text (null for null); the archive code frees its
// texts with free().
char* RezCopyText(const char* s);

class CBaseRezFile : public CVirtBaseListItem {
 public:
  explicit CBaseRezFile(CRezMgr* pRezMgr) : m_pRezMgr(pRezMgr) {}
  virtual void VirtualFoo() {}
  ~CBaseRezFile() override {}

  // Reads nLength bytes at nPos + nOffset into pBuffer; nLength, or 0.
  virtual DWORD Read(DWORD nPos, DWORD nOffset, DWORD nLength, void* pBuffer) = 0;
  virtual DWORD Write(DWORD nPos, DWORD nOffset, DWORD nLength, const void* pBuffer) = 0;
  virtual BOOL Open(const char* sPath, BOOL bReadOnly, BOOL bCreate) = 0;
  virtual BOOL Close() = 0;
  virtual BOOL Flush() = 0;
  virtual BOOL VerifyFileOpen() = 0;
  // Length of the archive in bytes, or kUnknownLength (a folder tree). The
  // manager checks directory blocks against it before it allocates them.
  virtual uint64_t GetLength() { return kUnknownLength; }
  // The whole archive when it lies in memory (an image or a mapping), which
  // items then read in place; null for files read piece by piece.
  virtual const BYTE* GetMemory() const { return nullptr; }
  // The bytes of [nPos, nPos + nLength) are not needed again soon. A mapped
  // archive lets the kernel take back the pages of such ranges, a few
  // megabytes at a time; they stay valid and are read in again when touched.
  virtual void Release(DWORD, DWORD) {}

  CBaseRezFile* Next() const { return static_cast<CBaseRezFile*>(CVirtBaseListItem::Next()); }
  CRezMgr* GetRezMgr() const { return m_pRezMgr; }

  static const uint64_t kUnknownLength = ~uint64_t(0);

 protected:
  // Asks the manager whether to retry a failed step.
  BOOL AskRetry();

  CRezMgr* m_pRezMgr;
};

class CBaseRezFileList : public CVirtBaseList {
 public:
  virtual void VirtualFoo() {}
  CBaseRezFile* GetFirst() const { return static_cast<CBaseRezFile*>(CVirtBaseList::GetFirst()); }
};

// An archive file on disk. Consecutive reads that continue where the last
// one ended never seek.
class CRezFile : public CBaseRezFile {
 public:
  explicit CRezFile(CRezMgr* pRezMgr);
  ~CRezFile() override;

  DWORD Read(DWORD nPos, DWORD nOffset, DWORD nLength, void* pBuffer) override;
  DWORD Write(DWORD nPos, DWORD nOffset, DWORD nLength, const void* pBuffer) override;
  BOOL Open(const char* sPath, BOOL bReadOnly, BOOL bCreate) override;
  BOOL Close() override;
  BOOL Flush() override;
  BOOL VerifyFileOpen() override;
  uint64_t GetLength() override;

  // Number of times the file was positioned (a read that continues does not).
  DWORD GetSeekCount() const { return m_nSeekCount; }

 private:
  FILE* m_pFile;
  char* m_sPath;
  BOOL m_bReadOnly;
  DWORD m_nCurPos;  // 0xFFFFFFFF: unknown
  DWORD m_nSeekCount;
};

// An archive image in memory. It knows the image's length and fails every
// read outside it. The image is the caller's unless it was handed over.
class CRezFileMemory : public CBaseRezFile {
 public:
  explicit CRezFileMemory(CRezMgr* pRezMgr);
  ~CRezFileMemory() override;

  DWORD Read(DWORD nPos, DWORD nOffset, DWORD nLength, void* pBuffer) override;
  DWORD Write(DWORD, DWORD, DWORD, const void*) override { return 0; }
  BOOL Open(const char*, BOOL, BOOL) override { return 0; }
  // bOwned: the file frees the image (allocated with malloc) when closed.
  virtual BOOL Open(const void* pData, DWORD nLength, BOOL bOwned = 0);
  BOOL Close() override;
  BOOL Flush() override { return 1; }
  BOOL VerifyFileOpen() override { return m_pData != nullptr; }
  uint64_t GetLength() override { return m_pData ? m_nLength : 0; }
  const BYTE* GetMemory() const override { return m_pData; }

 protected:
  const BYTE* m_pData;
  DWORD m_nLength;
  BOOL m_bOwned;
};

// An archive file mapped into memory read-only, whole, for as long as it is
// open: items read straight from the mapping, nothing is copied, and the
// pages are the kernel's file cache, shared and never written.
class CRezFileMapped : public CRezFileMemory {
 public:
  explicit CRezFileMapped(CRezMgr* pRezMgr);
  ~CRezFileMapped() override;

  using CRezFileMemory::Open;
  // Maps the file; 0 when it cannot be opened or mapped, is empty or is
  // longer than an archive position can reach (4 GiB).
  BOOL Open(const char* sPath, BOOL bReadOnly, BOOL bCreate) override;
  BOOL Close() override;
  void Release(DWORD nPos, DWORD nLength) override;

  // Released bytes gathered before their pages are handed back.
  static const uint64_t kReleaseBatch = uint64_t(4) << 20;

 private:
  void ReleaseGathered();

  void* m_pMap;
  size_t m_nMapLength;
  // The span of the ranges released since the pages were last handed back,
  // and their bytes.
  uint64_t m_nReleasedFrom;
  uint64_t m_nReleasedTo;
  uint64_t m_nReleasedBytes;
};

class CRezFileSingleFile;

class CRezFileSingleFileList : public CVirtBaseList {
 public:
  virtual void VirtualFoo() {}
  CRezFileSingleFile* GetFirst() const;
  CRezFileSingleFile* GetLast() const;
};

// A folder tree presented as an archive. It keeps at most cap + 1 of its
// loose files open; the one opened longest ago is closed to make room.
class CRezFileDirectoryEmulation : public CBaseRezFile {
 public:
  CRezFileDirectoryEmulation(CRezMgr* pRezMgr, DWORD nOpenCap);
  ~CRezFileDirectoryEmulation() override;

  DWORD Read(DWORD, DWORD, DWORD, void*) override { return 0; }
  DWORD Write(DWORD, DWORD, DWORD, const void*) override { return 0; }
  BOOL Open(const char* sPath, BOOL bReadOnly, BOOL bCreate) override;
  BOOL Close() override;
  BOOL Flush() override { return 1; }
  BOOL VerifyFileOpen() override { return 1; }

  DWORD GetNumOpen() const { return m_nNumOpen; }
  DWORD GetOpenCap() const { return m_nOpenCap; }

 private:
  friend class CRezFileSingleFile;
  CRezFileSingleFileList m_OpenFiles;    // most recently opened first
  CRezFileSingleFileList m_ClosedFiles;
  DWORD m_nNumOpen;
  DWORD m_nOpenCap;
  BOOL m_bReadOnly;
  BOOL m_bCreate;
};

// One loose file of an emulated folder: its item's whole data. Opened lazily
// by the first read or write.
class CRezFileSingleFile : public CBaseRezFile {
 public:
  CRezFileSingleFile(CRezMgr* pRezMgr, const char* sPath, CRezFileDirectoryEmulation* pEmulation);
  ~CRezFileSingleFile() override;

  // nPos is ignored: the file starts at the item's data.
  DWORD Read(DWORD nPos, DWORD nOffset, DWORD nLength, void* pBuffer) override;
  DWORD Write(DWORD nPos, DWORD nOffset, DWORD nLength, const void* pBuffer) override;
  BOOL Open(const char*, BOOL, BOOL) override { return 0; }
  BOOL Close() override { return 0; }
  BOOL Flush() override;
  BOOL VerifyFileOpen() override { return 0; }

  BOOL ReallyOpen();
  BOOL ReallyClose();
  BOOL IsOpen() const { return m_pFile != nullptr; }
  const char* GetPath() const { return m_sPath; }

 private:
  char* m_sPath;
  FILE* m_pFile;
  CRezFileDirectoryEmulation* m_pEmulation;
};
