/*
 * Implements the archive file classes the manager reads through. A stdio file caches its stream
 * position so that back-to-back reads skip the seek. An in-memory image checks every read against
 * its length, and a read-only mapping reuses that image class while batching page releases for
 * madvise. A folder emulation owns open and closed lists that its loose files move between as they
 * open on first use and close to make room. Every retry loop calls AskRetry after a failing call
 * and gives up when it returns 0. Reads and writes return either nLength or 0, never a partial
 * count.
 */
#include "engine/rezmgr/RezFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/rezmgr/RezMgr.h"

namespace {

// Positions are 32-bit; their sum with an offset may not be.
bool FitsPosition(uint64_t nPos) { return nPos <= 0x7FFFFFFFFFFFull; }

}  // namespace

// Copies the terminator too, since n counts it. A null input and a failed malloc both give null.
char* RezCopyText(const char* s) {
  if (!s) return nullptr;
  size_t n = strlen(s) + 1;
  char* p = static_cast<char*>(malloc(n));
  if (p) memcpy(p, s, n);
  return p;
}

// With no manager, every retry loop ends at its first failure.
BOOL CBaseRezFile::AskRetry() { return m_pRezMgr ? m_pRezMgr->DiskError() : 0; }

// ---------------------------------------------------------------------------
// CRezFile

CRezFile::CRezFile(CRezMgr* pRezMgr)
    : CBaseRezFile(pRezMgr), m_pFile(nullptr), m_sPath(nullptr), m_bReadOnly(1), m_nCurPos(0xFFFFFFFF),
      m_nSeekCount(0) {}

CRezFile::~CRezFile() {
  if (m_pFile) fclose(m_pFile);
  free(m_sPath);
}

// The seek is skipped only when the target equals m_nCurPos, the end of the previous successful
// read. For example, Read(100,0,20) seeks to 100 and leaves m_nCurPos at 120, so Read(100,20,8)
// reads on from 120 without seeking. Targets above 0xFFFFFFFF always seek, since the DWORD cache
// cannot hold them.
DWORD CRezFile::Read(DWORD nPos, DWORD nOffset, DWORD nLength, void* pBuffer) {
  if (nLength == 0 || !pBuffer || !m_pFile) return 0;
  uint64_t nAt = uint64_t(nPos) + nOffset;
  if (nAt > 0xFFFFFFFFull || nAt != m_nCurPos) {
    if (!FitsPosition(nAt)) return 0;
    m_nSeekCount++;
    while (fseeko(m_pFile, off_t(nAt), SEEK_SET) != 0) {
      if (!AskRetry()) {
        // An unknown position after a failed seek makes the next read seek again.
        m_nCurPos = 0xFFFFFFFF;
        return 0;
      }
    }
  }
  // A short read is retried whole from nAt. The error or end flag is cleared and the stream put
  // back first, since fread may have advanced it part way.
  while (fread(pBuffer, 1, nLength, m_pFile) != nLength) {
    if (!AskRetry()) {
      m_nCurPos = 0xFFFFFFFF;
      clearerr(m_pFile);
      return 0;
    }
    clearerr(m_pFile);
    // This re-seek is not itself retried; if it fails, the read ends.
    if (fseeko(m_pFile, off_t(nAt), SEEK_SET) != 0) {
      m_nCurPos = 0xFFFFFFFF;
      return 0;
    }
  }
  uint64_t nEnd = nAt + nLength;
  // The end is cached only when it lies below the unknown marker 0xFFFFFFFF. A read ending there
  // or beyond leaves the position unknown.
  m_nCurPos = nEnd < 0xFFFFFFFFull ? DWORD(nEnd) : 0xFFFFFFFF;
  return nLength;
}

DWORD CRezFile::Write(DWORD nPos, DWORD nOffset, DWORD nLength, const void* pBuffer) {
  // Any write moves the stream, so the cached read position is dropped first, even when the write
  // is then refused.
  m_nCurPos = 0xFFFFFFFF;
  if (nLength == 0 || !pBuffer || !m_pFile) return 0;
  uint64_t nAt = uint64_t(nPos) + nOffset;
  for (;;) {
    // Seek and write are retried as a pair while AskRetry agrees. A short fwrite is written again
    // in whole from nAt.
    if (fseeko(m_pFile, off_t(nAt), SEEK_SET) == 0 && fwrite(pBuffer, 1, nLength, m_pFile) == nLength) break;
    if (!AskRetry()) return 0;
  }
  return nLength;
}

// Create combined with read-only is refused. Create makes or truncates the file (w+b), read-only
// needs it to exist (rb), and otherwise r+b opens it for update. The new stream is opened before
// the old one is closed, so a failed Open keeps the previous file and path.
BOOL CRezFile::Open(const char* sPath, BOOL bReadOnly, BOOL bCreate) {
  if (bCreate && bReadOnly) return 0;
  if (!sPath) return 0;
  const char* sMode = bCreate ? "w+b" : (bReadOnly ? "rb" : "r+b");
  FILE* pFile;
  while ((pFile = fopen(sPath, sMode)) == nullptr) {
    if (!AskRetry()) return 0;
  }
  if (m_pFile) fclose(m_pFile);
  m_pFile = pFile;
  m_bReadOnly = bReadOnly;
  char* sCopy = RezCopyText(sPath);
  free(m_sPath);
  m_sPath = sCopy;
  m_nCurPos = 0xFFFFFFFF;
  return 1;
}

BOOL CRezFile::Close() {
  // Returns 0 only when nothing is open.
  if (!m_pFile) return 0;
  // The stream is released whatever fclose answers; a retry cannot help.
  fclose(m_pFile);
  m_pFile = nullptr;
  free(m_sPath);
  m_sPath = nullptr;
  m_nCurPos = 0xFFFFFFFF;
  return 1;
}

BOOL CRezFile::Flush() {
  m_nCurPos = 0xFFFFFFFF;
  if (!m_pFile) return 0;
  while (fflush(m_pFile) != 0) {
    if (!AskRetry()) return 0;
  }
  return 1;
}

BOOL CRezFile::VerifyFileOpen() {
  m_nCurPos = 0xFFFFFFFF;
  if (!m_pFile) return 0;
  // A working ftello is taken as proof the stream is usable. Otherwise the stored path is
  // reopened, from a private copy, with the same read-only flag and never with create.
  if (ftello(m_pFile) >= 0) return 1;
  if (!m_sPath) return 0;
  char* sPath = RezCopyText(m_sPath);
  if (!sPath) return 0;
  BOOL bResult = Open(sPath, m_bReadOnly, 0);
  free(sPath);
  return bResult;
}

// Measures by seeking to the end and asking ftello, then restores the earlier offset when it was
// known. Returns 0 with no file and kUnknownLength when the seek or ftello fails; the cached read
// position is dropped either way.
uint64_t CRezFile::GetLength() {
  if (!m_pFile) return 0;
  m_nCurPos = 0xFFFFFFFF;
  off_t nWas = ftello(m_pFile);
  if (fseeko(m_pFile, 0, SEEK_END) != 0) return kUnknownLength;
  off_t nEnd = ftello(m_pFile);
  if (nWas >= 0) fseeko(m_pFile, nWas, SEEK_SET);
  return nEnd < 0 ? kUnknownLength : uint64_t(nEnd);
}

// ---------------------------------------------------------------------------
// CRezFileMemory

CRezFileMemory::CRezFileMemory(CRezMgr* pRezMgr)
    : CBaseRezFile(pRezMgr), m_pData(nullptr), m_nLength(0), m_bOwned(0) {}

// Inside a destructor this call binds to CRezFileMemory::Close. CRezFileMapped unmaps in its own
// destructor before this one runs.
CRezFileMemory::~CRezFileMemory() { Close(); }

// Replaces any earlier image, freeing it when it was owned. A null pData gives length 0 and no
// ownership, yet still returns 1; every read then fails on the null image.
BOOL CRezFileMemory::Open(const void* pData, DWORD nLength, BOOL bOwned) {
  Close();
  m_pData = static_cast<const BYTE*>(pData);
  m_nLength = pData ? nLength : 0;
  m_bOwned = pData ? bOwned : 0;
  return 1;
}

BOOL CRezFileMemory::Close() {
  if (m_bOwned) free(const_cast<BYTE*>(m_pData));
  m_pData = nullptr;
  m_nLength = 0;
  m_bOwned = 0;
  return 1;
}

// The bound is tested as nAt > len or nLength > len - nAt, so no sum can wrap. With m_nLength 100,
// Read(90,5,5) copies bytes 95 to 99, while Read(90,5,6) returns 0.
DWORD CRezFileMemory::Read(DWORD nPos, DWORD nOffset, DWORD nLength, void* pBuffer) {
  if (nLength == 0 || !pBuffer || !m_pData) return 0;
  uint64_t nAt = uint64_t(nPos) + nOffset;
  if (nAt > m_nLength || nLength > m_nLength - nAt) return 0;
  memcpy(pBuffer, m_pData + nAt, nLength);
  return nLength;
}

// ---------------------------------------------------------------------------
// CRezFileMapped

CRezFileMapped::CRezFileMapped(CRezMgr* pRezMgr)
    : CRezFileMemory(pRezMgr), m_pMap(nullptr), m_nMapLength(0), m_nReleasedFrom(0), m_nReleasedTo(0),
      m_nReleasedBytes(0) {}

// Qualified, so the mapping is undone here; the base destructor's Close that follows finds nothing
// owned.
CRezFileMapped::~CRezFileMapped() { CRezFileMapped::Close(); }

// Only read-only, non-create opens are accepted. The file must be regular, non-empty and at most
// 0xFFFFFFFF bytes, and is mapped PROT_READ and MAP_PRIVATE. The mapping then serves as the base
// image with m_bOwned 0, so the base Close never passes it to free.
BOOL CRezFileMapped::Open(const char* sPath, BOOL bReadOnly, BOOL bCreate) {
  if (!sPath || !bReadOnly || bCreate) return 0;
  Close();
  int nFd;
  while ((nFd = open(sPath, O_RDONLY | O_CLOEXEC)) < 0) {
    if (!AskRetry()) return 0;
  }
  struct stat st;
  void* pMap = MAP_FAILED;
  if (fstat(nFd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && uint64_t(st.st_size) <= 0xFFFFFFFFull)
    pMap = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, nFd, 0);
  // The mapping keeps the file; the descriptor is not needed.
  close(nFd);
  if (pMap == MAP_FAILED) return 0;
  m_pMap = pMap;
  m_nMapLength = size_t(st.st_size);
  m_pData = static_cast<const BYTE*>(pMap);
  m_nLength = DWORD(st.st_size);
  m_bOwned = 0;
  return 1;
}

BOOL CRezFileMapped::Close() {
  // Unmapping comes before the base Close. Gathered ranges still pending are dropped with the
  // mapping rather than handed back.
  if (m_pMap) munmap(m_pMap, m_nMapLength);
  m_pMap = nullptr;
  m_nMapLength = 0;
  m_nReleasedBytes = 0;
  return CRezFileMemory::Close();
}

// Clips the range to the mapping, widens the gathered span and adds the clipped bytes. For
// example, Release(0, 1 MiB) then Release(8 MiB, 3 MiB) on a large mapping gives a span of 0 to 11
// MiB with 4 MiB counted. That reaches kReleaseBatch, so the whole span is handed back, the gap
// between the two ranges included.
void CRezFileMapped::Release(DWORD nPos, DWORD nLength) {
  if (!m_pMap || nLength == 0 || nPos >= m_nMapLength) return;
  const uint64_t nEnd = std::min<uint64_t>(uint64_t(nPos) + nLength, m_nMapLength);
  // Released ranges are gathered and handed back together, a few megabytes
  // at a time: one call per item would cost a call and a flush of the
  // address translations each, and break the kernel's large pages of the
  // file apart piece by piece.
  if (m_nReleasedBytes == 0) {
    m_nReleasedFrom = nPos;
    m_nReleasedTo = nEnd;
  } else {
    m_nReleasedFrom = std::min<uint64_t>(m_nReleasedFrom, nPos);
    m_nReleasedTo = std::max(m_nReleasedTo, nEnd);
  }
  m_nReleasedBytes += nEnd - nPos;
  if (m_nReleasedBytes >= kReleaseBatch) ReleaseGathered();
}

void CRezFileMapped::ReleaseGathered() {
  // Rounds the span outward to whole pages, capped at the mapping length. With 4096-byte pages,
  // the span 5000 to 9000 becomes 4096 to 12288. The page size is asked for only once.
  static const uint64_t s_nPage = uint64_t(sysconf(_SC_PAGESIZE));
  const uint64_t nFirst = m_nReleasedFrom / s_nPage * s_nPage;
  const uint64_t nLast = std::min<uint64_t>((m_nReleasedTo + s_nPage - 1) / s_nPage * s_nPage, m_nMapLength);
  m_nReleasedBytes = 0;
  // The pages of a read-only file mapping are never dirty: dropping them
  // loses nothing, a later read faults them back in from the file. So the
  // whole span goes, pages of items still being read among them.
  if (nLast > nFirst) madvise(static_cast<BYTE*>(m_pMap) + nFirst, size_t(nLast - nFirst), MADV_DONTNEED);
}

// ---------------------------------------------------------------------------
// Folder emulation and its loose files

CRezFileSingleFile* CRezFileSingleFileList::GetFirst() const {
  return static_cast<CRezFileSingleFile*>(CVirtBaseList::GetFirst());
}

CRezFileSingleFile* CRezFileSingleFileList::GetLast() const {
  return static_cast<CRezFileSingleFile*>(CVirtBaseList::GetLast());
}

CRezFileDirectoryEmulation::CRezFileDirectoryEmulation(CRezMgr* pRezMgr, DWORD nOpenCap)
    : CBaseRezFile(pRezMgr), m_nNumOpen(0), m_nOpenCap(nOpenCap), m_bReadOnly(1), m_bCreate(0) {}

// Each loose file's destructor unlinks it from the list matching its open state, so each loop ends
// once its list is empty.
CRezFileDirectoryEmulation::~CRezFileDirectoryEmulation() {
  while (CRezFileSingleFile* pFile = m_OpenFiles.GetFirst()) delete pFile;
  while (CRezFileSingleFile* pFile = m_ClosedFiles.GetFirst()) delete pFile;
}

// Keeps only the modes, since loose files carry their own full paths. Always returns 1.
BOOL CRezFileDirectoryEmulation::Open(const char*, BOOL bReadOnly, BOOL bCreate) {
  m_bReadOnly = bReadOnly;
  m_bCreate = bCreate;
  return 1;
}

BOOL CRezFileDirectoryEmulation::Close() {
  // ReallyClose moves each file to the closed list, so taking the first one again and again
  // empties the open list.
  while (CRezFileSingleFile* pFile = m_OpenFiles.GetFirst()) {
    if (!pFile->ReallyClose()) {
      // Could not close it: still take it off the open list so this ends.
      m_OpenFiles.Delete(pFile);
      m_ClosedFiles.Insert(pFile);
      if (m_nNumOpen) m_nNumOpen--;
    }
  }
  return 1;
}

CRezFileSingleFile::CRezFileSingleFile(CRezMgr* pRezMgr, const char* sPath,
                                       CRezFileDirectoryEmulation* pEmulation)
    : CBaseRezFile(pRezMgr), m_sPath(RezCopyText(sPath)), m_pFile(nullptr), m_pEmulation(pEmulation) {
  // A new loose file starts on the closed list and opens on its first read or write.
  if (m_pEmulation) m_pEmulation->m_ClosedFiles.Insert(this);
}

CRezFileSingleFile::~CRezFileSingleFile() {
  if (m_pFile) {
    fclose(m_pFile);
    m_pFile = nullptr;
    if (m_pEmulation) {
      m_pEmulation->m_OpenFiles.Delete(this);
      if (m_pEmulation->m_nNumOpen) m_pEmulation->m_nNumOpen--;
    }
  } else if (m_pEmulation) {
    m_pEmulation->m_ClosedFiles.Delete(this);
  }
  free(m_sPath);
}

// When more files than the cap are already open, the last file on the open list is closed first.
// With cap 3, an open while four are open closes one, so at most four stay open. Create combined
// with read-only is refused.
BOOL CRezFileSingleFile::ReallyOpen() {
  if (m_pFile) return 1;
  if (!m_pEmulation || !m_sPath) return 0;
  if (m_pEmulation->m_nNumOpen > m_pEmulation->m_nOpenCap) {
    CRezFileSingleFile* pOldest = m_pEmulation->m_OpenFiles.GetLast();
    if (pOldest) pOldest->ReallyClose();
  }
  const char* sMode;
  if (m_pEmulation->m_bCreate) {
    if (m_pEmulation->m_bReadOnly) return 0;
    sMode = "w+b";
  } else {
    sMode = m_pEmulation->m_bReadOnly ? "rb" : "r+b";
  }
  FILE* pFile;
  while ((pFile = fopen(m_sPath, sMode)) == nullptr) {
    if (!AskRetry()) return 0;
  }
  // The file changes lists and the count rises only after fopen succeeds; a failed open leaves
  // both as they were.
  m_pFile = pFile;
  m_pEmulation->m_ClosedFiles.Delete(this);
  m_pEmulation->m_OpenFiles.Insert(this);
  m_pEmulation->m_nNumOpen++;
  return 1;
}

BOOL CRezFileSingleFile::ReallyClose() {
  if (!m_pFile) return 1;
  // The stream is released whatever fclose answers; a retry cannot help.
  fclose(m_pFile);
  m_pFile = nullptr;
  if (m_pEmulation) {
    if (m_pEmulation->m_nNumOpen) m_pEmulation->m_nNumOpen--;
    m_pEmulation->m_OpenFiles.Delete(this);
    m_pEmulation->m_ClosedFiles.Insert(this);
  }
  return 1;
}

// nOffset counts from the start of the loose file. The first read opens it, which may close
// another file of the same folder. Seek and read are retried as a pair, and clearerr drops the
// end-of-file flag that a short read sets.
DWORD CRezFileSingleFile::Read(DWORD, DWORD nOffset, DWORD nLength, void* pBuffer) {
  if (nLength == 0 || !pBuffer) return 0;
  if (!m_pFile && !ReallyOpen()) return 0;
  for (;;) {
    if (fseeko(m_pFile, off_t(nOffset), SEEK_SET) == 0 && fread(pBuffer, 1, nLength, m_pFile) == nLength) break;
    clearerr(m_pFile);
    if (!AskRetry()) return 0;
  }
  return nLength;
}

DWORD CRezFileSingleFile::Write(DWORD, DWORD nOffset, DWORD nLength, const void* pBuffer) {
  // Works like Read: it opens the file on first use and writes the whole buffer at nOffset, or
  // returns 0.
  if (nLength == 0 || !pBuffer) return 0;
  if (!m_pFile && !ReallyOpen()) return 0;
  for (;;) {
    if (fseeko(m_pFile, off_t(nOffset), SEEK_SET) == 0 && fwrite(pBuffer, 1, nLength, m_pFile) == nLength) break;
    clearerr(m_pFile);
    if (!AskRetry()) return 0;
  }
  return nLength;
}

BOOL CRezFileSingleFile::Flush() {
  // A file never opened has nothing to flush.
  if (!m_pFile) return 1;
  while (fflush(m_pFile) != 0) {
    if (!AskRetry()) return 0;
  }
  return 1;
}
