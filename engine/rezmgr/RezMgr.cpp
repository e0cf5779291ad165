/*
 * Builds and serves the archive tree. CRezMgr opens a main archive, which may be a file, a memory
 * image, a mapped file or a folder, reads its header and has the root CRezDir walk directory
 * blocks that create sub-directories, types and items. Further archives merge into the same tree,
 * replacing same-named items only when bOverwrite is set. Load looks for an item's bytes in the
 * directory's preloaded block, then the item's own malloc'ed copy, then the archive's memory
 * image, then a read from its file. Items come from manager-owned chunks and return to a free list
 * instead of being deleted.
 */
#include "engine/rezmgr/RezMgr.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"
#include "platform/Paths.h"

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string UpperText(std::string s) {
  for (char& c : s) c = UpperAscii(c);
  return s;
}

// Splits a file name at its last '.': base name and extension without the dot.
void SplitName(const std::string& sName, std::string& sBase, std::string& sExt) {
  // Splits at the last dot, so "A.B.TGA" gives base "A.B" and extension "TGA". A name without a
  // dot gets an empty extension.
  size_t nDot = sName.rfind('.');
  if (nDot == std::string::npos) {
    sBase = sName;
    sExt.clear();
  } else {
    sBase = sName.substr(0, nDot);
    sExt = sName.substr(nDot + 1);
  }
}

// The resources folder without its trailing '/' (see GetResourcePath).
std::string ResourceFolder() {
  // Falls back to the relative folder "data" when GetResourcePath fails. Trailing slashes are
  // stripped, but a lone "/" is kept.
  char sPath[1024];
  if (!GetResourcePath(nullptr, sPath, 900)) return "data";
  std::string s(sPath);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

// ===========================================================================
// CRezItm

CRezItm::CRezItm()
    : m_sName(nullptr), m_pTyp(nullptr), m_nTime(0), m_nSize(0), m_pDir(nullptr), m_nPos(0), m_nReadPos(0),
      m_pFile(nullptr), m_pData(nullptr) {
  // The back pointer lets hash lookups, and the manager's free list, return the item itself.
  m_HashByName.m_pItm = this;
}

CRezItm::~CRezItm() {
  free(m_sName);
  free(m_pData);
}

DWORD CRezItm::GetType() const { return m_pTyp ? m_pTyp->GetType() : 0; }

const char* CRezItm::GetDir() const { return m_pDir ? m_pDir->GetDirName() : nullptr; }

// Gives the path of the item's directory, without the item's name. It collects names from m_pDir
// upward, stopping below the root, then writes them root first, each after a backslash. For
// example, directory B inside A gives parts [B, A], needs 4 bytes plus the terminator, and yields
// "\A\B"; an item in the root gives "\". When the path does not fit, the buffer is emptied and
// null returned.
char* CRezItm::GetPath(char* pBuffer, DWORD nBufferSize) const {
  if (!pBuffer || nBufferSize == 0) return nullptr;
  std::vector<const char*> parts;
  for (const CRezDir* pDir = m_pDir; pDir && pDir->GetParentDir(); pDir = pDir->GetParentDir())
    parts.push_back(pDir->GetDirName() ? pDir->GetDirName() : "");
  size_t nNeed = parts.empty() ? 1 : 0;
  for (const char* s : parts) nNeed += 1 + strlen(s);
  if (nNeed + 1 > nBufferSize) {
    pBuffer[0] = 0;
    return nullptr;
  }
  char* p = pBuffer;
  if (parts.empty()) *p++ = '\\';
  for (size_t i = parts.size(); i-- > 0;) {
    *p++ = '\\';
    size_t n = strlen(parts[i]);
    memcpy(p, parts[i], n);
    p += n;
  }
  *p = 0;
  return pBuffer;
}

// Valid only when the directory's preload came from this item's file and wholly covers the item. A
// preload at 1000 of size 500 covers an item at 1200 of size 300 (offset 200, and 200 + 300 =
// 500), but not one of size 301.
const BYTE* CRezItm::PreloadedData() const {
  const CRezDir* pDir = m_pDir;
  if (!pDir || !pDir->m_pPreload || m_pFile != pDir->m_pPreloadFile) return nullptr;
  if (m_nPos < pDir->m_nPreloadPos) return nullptr;
  uint64_t nOffset = uint64_t(m_nPos) - pDir->m_nPreloadPos;
  if (nOffset + m_nSize > pDir->m_nPreloadSize) return nullptr;
  return pDir->m_pPreload + nOffset;
}

// Needs the file's whole image in memory and the item inside GetLength. An empty item gives null.
const BYTE* CRezItm::InMemory() const {
  const BYTE* pImage = m_pFile ? m_pFile->GetMemory() : nullptr;
  if (!pImage || m_nSize == 0 || uint64_t(m_nPos) + m_nSize > m_pFile->GetLength()) return nullptr;
  return pImage + m_nPos;
}

// The returned pointer belongs to the preload, the item or the file, and callers never free it.
// Only the final file read allocates, and that copy stays in m_pData until UnLoad or TermRezItm.
const BYTE* CRezItm::Load() {
  if (const BYTE* p = PreloadedData()) return p;
  if (m_pData) return m_pData;
  if (m_nSize == 0 || !m_pFile) return nullptr;
  // An archive in memory (mapped or handed over) is read in place.
  if (const BYTE* p = InMemory()) return p;
  BYTE* p = static_cast<BYTE*>(malloc(m_nSize));
  if (!p) return nullptr;
  if (m_pFile->Read(m_nPos, 0, m_nSize, p) != m_nSize) {
    free(p);
    return nullptr;
  }
  m_pData = p;
  return p;
}

// Drops the private copy. An item read in place from a mapping also offers its range to the file's
// Release, unless a preload covers it. Always returns 1.
BOOL CRezItm::UnLoad() {
  free(m_pData);
  m_pData = nullptr;
  if (m_pFile && !PreloadedData() && InMemory()) m_pFile->Release(m_nPos, m_nSize);
  return 1;
}

// Bytes that sit in an archive image do not count as loaded.
BOOL CRezItm::IsLoaded() const { return PreloadedData() != nullptr || m_pData != nullptr; }

// A sequential reader: REZ_NO_POSITION continues from m_nReadPos, and any other value moves there
// first, even if the read then fails. The length is clipped to what remains; with size 10 and the
// position at 8, asking for 5 gives 2. A failed file read leaves the position where it was.
DWORD CRezItm::Read(void* pBuffer, DWORD nLength, DWORD nPos) {
  if (nPos != REZ_NO_POSITION) m_nReadPos = nPos;
  if (m_nReadPos >= m_nSize) return 0;
  if (nLength > m_nSize - m_nReadPos) nLength = m_nSize - m_nReadPos;
  if (nLength == 0 || !pBuffer) return 0;
  if (const BYTE* p = PreloadedData()) {
    memcpy(pBuffer, p + m_nReadPos, nLength);
  } else if (m_pData) {
    memcpy(pBuffer, m_pData + m_nReadPos, nLength);
  } else if (!m_pFile || m_pFile->Read(m_nPos, m_nReadPos, nLength, pBuffer) != nLength) {
    return 0;
  }
  m_nReadPos += nLength;
  return nLength;
}

// Returns 0 both for a zero byte and at the end of the data or on failure; the two cannot be told
// apart.
BYTE CRezItm::GetChar() {
  BYTE c = 0;
  Read(&c, 1, REZ_NO_POSITION);
  return c;
}

BOOL CRezItm::Get(void* pBuffer) { return Get(pBuffer, 0, m_nSize); }

// Random access that leaves m_nReadPos alone. The range must lie wholly inside the item, tested in
// 64 bits so it cannot wrap, and a zero length succeeds.
BOOL CRezItm::Get(void* pBuffer, DWORD nOffset, DWORD nLength) {
  if (!pBuffer || uint64_t(nOffset) + nLength > m_nSize) return 0;
  if (nLength == 0) return 1;
  if (const BYTE* p = PreloadedData()) {
    memcpy(pBuffer, p + nOffset, nLength);
    return 1;
  }
  if (m_pData) {
    memcpy(pBuffer, m_pData + nOffset, nLength);
    return 1;
  }
  return m_pFile && m_pFile->Read(m_nPos, nOffset, nLength, pBuffer) == nLength;
}

// Keeps only the name, type, size, position, time, directory and file; the number, description,
// key count and keys are not stored. Any earlier copy is freed and the read position reset.
void CRezItm::InitRezItm(CRezDir* pDir, const char* sName, DWORD, CRezTyp* pTyp, const char*, DWORD nSize,
                         DWORD nPos, DWORD nTime, DWORD, const DWORD*, CBaseRezFile* pFile) {
  free(m_sName);
  m_sName = RezCopyText(sName);
  m_pTyp = pTyp;
  m_nSize = nSize;
  m_nPos = nPos;
  m_nTime = nTime;
  m_pDir = pDir;
  m_pFile = pFile;
  free(m_pData);
  m_pData = nullptr;
  m_nReadPos = 0;
}

// Empties the item before it goes back to the free list. It does not unlink it from any table;
// callers do that first.
void CRezItm::TermRezItm() {
  free(m_sName);
  m_sName = nullptr;
  free(m_pData);
  m_pData = nullptr;
  m_pTyp = nullptr;
  m_nTime = 0;
  m_nSize = 0;
  m_pDir = nullptr;
  m_nPos = 0;
  m_nReadPos = 0;
  m_pFile = nullptr;
}

// ===========================================================================
// CRezTyp

CRezTyp::CRezTyp(CRezDir* pDir, DWORD nType, DWORD nNameBins, DWORD nIDBins)
    : m_nType(nType), m_ItmsByID(nIDBins), m_ItmsByName(nNameBins), m_pDir(pDir) {
  m_Hash.m_pTyp = this;
}

// Items return to the manager's free list rather than being deleted, since they live in its
// chunks. Without a manager they are only unlinked and reset.
CRezTyp::~CRezTyp() {
  CRezMgr* pMgr = m_pDir ? m_pDir->GetParentMgr() : nullptr;
  while (CRezItm* pItm = m_ItmsByName.GetFirstItm()) {
    m_ItmsByName.Delete(pItm);
    pItm->TermRezItm();
    if (pMgr) pMgr->DeAllocateRezItm(pItm);
  }
}

// ===========================================================================
// CRezDir

struct CRezDir::CReadState {
  // Block positions already read in one ReadAllDirs call; seeing one again ends that branch.
  std::set<DWORD> visited;  // block positions read from this archive
  // The archive length is taken once per walk, so every block and item is checked against it.
  uint64_t nFileLength;
};

// A null name becomes empty. The lowest item position starts at REZ_NO_POSITION, so the first item
// read sets it.
CRezDir::CRezDir(CRezMgr* pMgr, CRezDir* pParent, const char* sName, DWORD nPos, DWORD nSize, DWORD nTime,
                 DWORD nDirBins, DWORD nTypeBins)
    : m_sName(RezCopyText(sName ? sName : "")), m_nPos(nPos), m_nSize(nSize), m_nLowestItemPos(REZ_NO_POSITION),
      m_nTotalItemSize(0), m_nTime(nTime), m_pMgr(pMgr), m_pParent(pParent), m_SubDirs(nDirBins),
      m_Types(nTypeBins), m_pPreload(nullptr), m_nPreloadPos(0), m_nPreloadSize(0), m_pPreloadFile(nullptr) {
  m_Hash.m_pDir = this;
}

// Types go first and hand their items back to the manager; sub-directories are then deleted, each
// recursively in the same way.
CRezDir::~CRezDir() {
  free(m_pPreload);
  while (CRezTyp* pTyp = m_Types.GetFirstTyp()) {
    m_Types.Delete(pTyp);
    delete pTyp;
  }
  while (CRezDir* pDir = m_SubDirs.GetFirstDir()) {
    m_SubDirs.Delete(pDir);
    delete pDir;
  }
  free(m_sName);
}

// Names match ignoring ASCII case unless the manager uses lower-case names; with no manager, case
// is ignored.
BOOL CRezDir::IgnoreCase() const { return !(m_pMgr && m_pMgr->GetLowerCaseUsed()); }

// Good characters belong to a name and any other separates parts. With separators set, every
// character except those and the terminator is good. Otherwise only 0x20 to 0x2E, digits and ASCII
// letters are good, so '/' and '\' separate.
BOOL CRezDir::IsGoodChar(char c) const {
  if (c == 0) return 0;
  const char* sSeparators = m_pMgr ? m_pMgr->GetDirSeparators() : nullptr;
  if (sSeparators) return strchr(sSeparators, c) == nullptr;
  unsigned char u = static_cast<unsigned char>(c);
  return (u >= 0x20 && u <= 0x2E) || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

CRezDir* CRezDir::GetDir(const char* sName) const {
  if (!sName) return nullptr;
  return m_SubDirs.Find(sName, IgnoreCase());
}

CRezTyp* CRezDir::GetRezTyp(DWORD nType) const { return m_Types.Find(nType); }

// Bin counts come from the manager, or 19 name bins without one. The number table gets bins only
// when item numbers are on. A failed allocation returns null and inserts nothing.
CRezTyp* CRezDir::GetOrMakeTyp(DWORD nType) {
  CRezTyp* pTyp = m_Types.Find(nType);
  if (pTyp) return pTyp;
  DWORD nNameBins = m_pMgr ? m_pMgr->m_nItemNameBins : 19;
  DWORD nIDBins = (m_pMgr && m_pMgr->m_bItemNumbers) ? m_pMgr->m_nItemNumberBins : 0;
  pTyp = new (std::nothrow) CRezTyp(this, nType, nNameBins, nIDBins);
  if (pTyp) m_Types.Insert(pTyp);
  return pTyp;
}

CRezItm* CRezDir::GetRez(const char* sName, DWORD nType) const {
  if (!sName) return nullptr;
  CRezTyp* pTyp = m_Types.Find(nType);
  if (!pTyp) return nullptr;
  return pTyp->m_ItmsByName.Find(sName, IgnoreCase());
}

// Skips one leading separator when the path is longer than one character. It then takes each run
// of good characters as a name, looked up among the previous directory's sub-directories, and
// skips the separators between runs. For example, "\AB\CD\" finds AB here, then CD under AB. The
// path must name at least one part, so this directory itself is never returned.
CRezDir* CRezDir::GetDirFromPath(const char* sPath) const {
  if (!sPath) return nullptr;
  const char* p = sPath;
  if (strlen(p) > 1 && !IsGoodChar(*p)) p++;
  const CRezDir* pDir = this;
  char sPart[1024];
  for (;;) {
    size_t n = 0;
    while (*p && IsGoodChar(*p) && n < sizeof(sPart) - 1) sPart[n++] = *p++;
    sPart[n] = 0;
    if (n == 0) return nullptr;
    CRezDir* pFound = pDir->GetDir(sPart);
    if (!pFound) return nullptr;
    while (*p && !IsGoodChar(*p)) p++;
    if (!*p) return pFound;
    pDir = pFound;
  }
}

namespace {

// Shared by the two path lookups: splits off the last part and finds the
// directory that holds it. Returns false when the path names no item.
bool SplitItemPath(const CRezDir* pStart, const char* sPath, const CRezDir*& pDir, std::string& sName) {
  // Paths over 1022 characters are refused. After an optional leading separator, the item name is
  // the run of good characters at the end, and a path ending in a separator names nothing. For
  // example, "\AB\IMG" gives the name "IMG", and "AB" goes to GetDirFromPath.
  if (!sPath) return false;
  size_t nLen = strlen(sPath);
  if (nLen > 1022) return false;
  const char* p = sPath;
  if (nLen > 1 && !pStart->IsGoodChar(*p)) {
    p++;
    nLen--;
  }
  if (nLen == 0) return false;
  long i = long(nLen) - 1;
  while (i >= 0 && pStart->IsGoodChar(p[i])) i--;
  sName.assign(p + i + 1);
  if (sName.empty()) return false;
  if (i <= 1) {
    pDir = pStart;
    return true;
  }
  std::string sDirPart(p, size_t(i));
  pDir = pStart->GetDirFromPath(sDirPart.c_str());
  return pDir != nullptr;
}

}  // namespace

CRezItm* CRezDir::GetRezFromPath(const char* sPath, DWORD nType) const {
  const CRezDir* pDir = nullptr;
  std::string sName;
  if (!SplitItemPath(this, sPath, pDir, sName)) return nullptr;
  return pDir->GetRez(sName.c_str(), nType);
}

CRezItm* CRezDir::GetRezFromDosPath(const char* sPath) const {
  const CRezDir* pDir = nullptr;
  std::string sName;
  if (!SplitItemPath(this, sPath, pDir, sName)) return nullptr;
  return pDir->GetRezFromDosName(sName.c_str());
}

// Splits at the last dot. The base is used as given, while the extension is upper-cased before
// StrToType, so "pic.tga" looks for "pic" of type StrToType("TGA").
CRezItm* CRezDir::GetRezFromDosName(const char* sName) const {
  if (!sName) return nullptr;
  std::string sBase, sExt;
  SplitName(sName, sBase, sExt);
  return GetRez(sBase.c_str(), CRezMgr::StrToType(UpperText(sExt).c_str()));
}

CRezTyp* CRezDir::GetFirstType() const { return m_Types.GetFirstTyp(); }

CRezTyp* CRezDir::GetNextType(CRezTyp* pTyp) const {
  if (!pTyp) return nullptr;
  CBaseHashItem* p = pTyp->m_Hash.Next();
  return p ? static_cast<CRezTypeHash*>(p)->GetTyp() : nullptr;
}

CRezItm* CRezDir::GetFirstItem(CRezTyp* pTyp) const { return pTyp ? pTyp->m_ItmsByName.GetFirstItm() : nullptr; }

CRezItm* CRezDir::GetNextItem(CRezItm* pItm) const {
  if (!pItm) return nullptr;
  CBaseHashItem* p = pItm->m_HashByName.Next();
  return p ? static_cast<CRezItmHashByName*>(p)->GetItm() : nullptr;
}

CRezDir* CRezDir::GetFirstSubDir() const { return m_SubDirs.GetFirstDir(); }

CRezDir* CRezDir::GetNextSubDir(CRezDir* pDir) const {
  if (!pDir) return nullptr;
  CBaseHashItem* p = pDir->m_Hash.Next();
  return p ? static_cast<CRezDirHash*>(p)->GetDir() : nullptr;
}

// Refuses a name already present under this directory's case rule. A new directory gets the
// current time and no block (position and size 0), and the manager's largest directory name is
// raised to cover the name.
CRezDir* CRezDir::CreateDir(const char* sName) {
  if (!sName || GetDir(sName)) return nullptr;
  CRezDir* pDir = new (std::nothrow)
      CRezDir(m_pMgr, this, sName, 0, 0, CRezMgr::GetCurTime(), m_pMgr ? m_pMgr->m_nDirBins : 5,
              m_pMgr ? m_pMgr->m_nTypeBins : 9);
  if (!pDir) return nullptr;
  m_SubDirs.Insert(pDir);
  if (m_pMgr) m_pMgr->RaiseLargest(m_pMgr->m_nLargestDirName, DWORD(strlen(sName)));
  return pDir;
}

// Sets up the visited set and file length that the recursive walk shares. An empty root block
// reads nothing and succeeds.
BOOL CRezDir::ReadAllDirs(CBaseRezFile* pFile, DWORD nPos, DWORD nSize, BOOL bOverwrite) {
  if (nSize == 0) return 1;
  if (!pFile) return 0;
  CReadState state;
  state.nFileLength = pFile->GetLength();
  return ReadAllDirsInternal(pFile, nPos, nSize, bOverwrite, state, 0);
}

BOOL CRezDir::ReadAllDirsInternal(CBaseRezFile* pFile, DWORD nPos, DWORD nSize, BOOL bOverwrite,
                                  CReadState& state, int nDepth) {
  if (nSize == 0) return 1;
  // A block listed twice (a sub-directory pointing back up the tree, or two
  // directories sharing a block) or nesting beyond reason ends the walk here.
  if (nDepth > CRezMgr::kMaxDirDepth) return 0;
  if (!state.visited.insert(nPos).second) return 0;
  // Zeroing every sub-directory's position means only those this block lists, which get their
  // position back, are walked below. Sub-directories from another archive keep their contents and
  // are not re-read from this file.
  for (CRezDir* pDir = GetFirstSubDir(); pDir; pDir = GetNextSubDir(pDir)) pDir->m_nPos = 0;
  if (!ReadDirBlockInternal(pFile, nPos, nSize, bOverwrite, state.nFileLength)) return 0;
  BOOL bResult = 1;
  // A failed branch sets the result to 0, but its siblings are still read.
  for (CRezDir* pDir = GetFirstSubDir(); pDir; pDir = GetNextSubDir(pDir)) {
    if (pDir->m_nPos != 0 &&
        !pDir->ReadAllDirsInternal(pFile, pDir->m_nPos, pDir->m_nSize, bOverwrite, state, nDepth + 1))
      bResult = 0;
  }
  return bResult;
}

BOOL CRezDir::ReadDirBlock(CBaseRezFile* pFile, DWORD nPos, DWORD nSize, BOOL bOverwrite) {
  if (!pFile) return 0;
  return ReadDirBlockInternal(pFile, nPos, nSize, bOverwrite, pFile->GetLength());
}

// Resets the item totals, reads the whole block and walks its little-endian entries. Kind 1 is a
// sub-directory: kind, position, size and time, then a null-terminated name. Any other kind is an
// item: kind, position, size, time, number, type and key count, then a name, a description and
// 4-byte keys. Returns 1 once the block is read, however many entries it kept.
BOOL CRezDir::ReadDirBlockInternal(CBaseRezFile* pFile, DWORD nPos, DWORD nSize, BOOL bOverwrite,
                                   uint64_t nFileLength) {
  m_nTotalItemSize = 0;
  m_nLowestItemPos = REZ_NO_POSITION;
  if (nSize == 0) return 1;
  if (nFileLength != CBaseRezFile::kUnknownLength && uint64_t(nPos) + nSize > nFileLength) return 0;
  BYTE* pBlock = static_cast<BYTE*>(malloc(nSize));
  if (!pBlock) return 0;
  if (pFile->Read(nPos, 0, nSize, pBlock) != nSize) {
    free(pBlock);
    return 0;
  }
  uint64_t nTotal = 0;
  DWORD nOffset = 0;
  // Every entry and string must lie inside the block; the walk stops at the
  // first one that does not, keeping the entries before it.
  while (nOffset < nSize) {
    const BYTE* pEntry = pBlock + nOffset;
    DWORD nRest = nSize - nOffset;
    if (nRest < 4) break;
    DWORD nKind = ReadLE32(pEntry);
    if (nKind == 1) {
      // 17 is the 16 fixed bytes plus at least the name's terminator.
      if (nRest < 17) break;
      const char* sName = reinterpret_cast<const char*>(pEntry + 16);
      const char* pEnd = static_cast<const char*>(memchr(sName, 0, nRest - 16));
      if (!pEnd) break;
      DWORD nDirPos = ReadLE32(pEntry + 4), nDirSize = ReadLE32(pEntry + 8), nDirTime = ReadLE32(pEntry + 12);
      CRezDir* pDir = GetDir(sName);
      // A directory already in the tree is updated in place, so its contents merge with this
      // block's.
      if (pDir) {
        pDir->m_nPos = nDirPos;
        pDir->m_nSize = nDirSize;
        pDir->m_nTime = nDirTime;
      } else {
        pDir = new (std::nothrow) CRezDir(m_pMgr, this, sName, nDirPos, nDirSize, nDirTime, m_pMgr->m_nDirBins,
                                          m_pMgr->m_nTypeBins);
        if (pDir) m_SubDirs.Insert(pDir);
      }
      nOffset += 16 + DWORD(pEnd - sName) + 1;
    } else {
      // 30 is the 28 fixed bytes plus at least two terminators.
      if (nRest < 30) break;
      DWORD nItmPos = ReadLE32(pEntry + 4), nItmSize = ReadLE32(pEntry + 8), nItmTime = ReadLE32(pEntry + 12);
      DWORD nNumber = ReadLE32(pEntry + 16), nType = ReadLE32(pEntry + 20), nKeys = ReadLE32(pEntry + 24);
      const char* sName = reinterpret_cast<const char*>(pEntry + 28);
      const char* pNameEnd = static_cast<const char*>(memchr(sName, 0, nRest - 28));
      if (!pNameEnd) break;
      DWORD nDescAt = 28 + DWORD(pNameEnd - sName) + 1;
      // Stops when no byte is left for the description.
      if (nDescAt >= nRest) break;
      const char* sDesc = reinterpret_cast<const char*>(pEntry + nDescAt);
      const char* pDescEnd = static_cast<const char*>(memchr(sDesc, 0, nRest - nDescAt));
      if (!pDescEnd) break;
      // Computed in 64 bits, so a huge key count cannot wrap past the bound test. A name "AB", an
      // empty description and 2 keys give 28 + 3 + 1 + 8 = 40 bytes. The keys themselves are
      // skipped.
      uint64_t nEntrySize = uint64_t(nDescAt) + DWORD(pDescEnd - sDesc) + 1 + uint64_t(nKeys) * 4;
      if (nEntrySize > nRest) break;
      // The offset moves on before any continue below, so skipped items still step past their
      // entries.
      nOffset += DWORD(nEntrySize);
      // Data outside the archive cannot be read: such an item is passed over.
      if (nFileLength != CBaseRezFile::kUnknownLength && uint64_t(nItmPos) + nItmSize > nFileLength) continue;
      CRezTyp* pTyp = GetOrMakeTyp(nType);
      if (!pTyp) continue;
      // Duplicates are found ignoring case, whatever IgnoreCase returns.
      CRezItm* pOld = pTyp->m_ItmsByName.Find(sName, 1);
      if (pOld) {
        if (!bOverwrite) continue;
        RemoveRezInternal(pTyp, pOld);
      }
      CRezItm* pItm = m_pMgr->AllocateRezItm();
      if (!pItm) continue;
      pItm->InitRezItm(this, sName, nNumber, pTyp, sDesc, nItmSize, nItmPos, nItmTime, nKeys, nullptr, pFile);
      pTyp->m_ItmsByName.Insert(pItm);
      // Only kept items count toward the total size and lowest position that Load uses for its
      // single preload read.
      nTotal += nItmSize;
      if (nItmPos < m_nLowestItemPos) m_nLowestItemPos = nItmPos;
    }
  }
  m_nTotalItemSize = nTotal > 0xFFFFFFFFull ? 0xFFFFFFFF : DWORD(nTotal);
  free(pBlock);
  return 1;
}

// The type is found or made before the name is tested. An existing name of that type is refused.
CRezItm* CRezDir::CreateRez(DWORD nNumber, const char* sName, DWORD nType) {
  CRezTyp* pTyp = GetOrMakeTyp(nType);
  if (!pTyp || !sName || GetRez(sName, nType)) return nullptr;
  return CreateRezInternal(nNumber, sName, pTyp, m_pMgr ? m_pMgr->GetMainFile() : nullptr);
}

// A new item starts with size 0 and position 0 and carries the current time. The manager's largest
// item name is raised to cover its name.
CRezItm* CRezDir::CreateRezInternal(DWORD nNumber, const char* sName, CRezTyp* pTyp, CBaseRezFile* pFile) {
  if (!m_pMgr || !pTyp) return nullptr;
  CRezItm* pItm = m_pMgr->AllocateRezItm();
  if (!pItm) return nullptr;
  pItm->InitRezItm(this, sName, nNumber, pTyp, nullptr, 0, 0, CRezMgr::GetCurTime(), 0, nullptr, pFile);
  pTyp->m_ItmsByName.Insert(pItm);
  m_pMgr->RaiseLargest(m_pMgr->m_nLargestRezName, sName ? DWORD(strlen(sName)) : 0);
  return pItm;
}

// Subtracts the item's size from the total, floored at 0, then unlinks it, resets it and frees it.
// Clearing m_bContiguous, which Load requires, stops any later preload.
BOOL CRezDir::RemoveRezInternal(CRezTyp* pTyp, CRezItm* pItm) {
  if (!pTyp || !pItm) return 0;
  m_nTotalItemSize = pItm->m_nSize <= m_nTotalItemSize ? m_nTotalItemSize - pItm->m_nSize : 0;
  pTyp->m_ItmsByName.Delete(pItm);
  pItm->TermRezItm();
  if (m_pMgr) {
    m_pMgr->DeAllocateRezItm(pItm);
    m_pMgr->m_bContiguous = 0;
  }
  return 1;
}

// Reads the bytes from the lowest item position for the total item size in one go. That covers
// every item only when items lie back to back, hence the need for a contiguous archive with a
// single file. For example, items at 500 (100 bytes) and 600 (50 bytes) give one 150-byte read
// from 500. An already preloaded directory returns 1 without recursing.
BOOL CRezDir::Load(BOOL bRecursive) {
  if (m_pPreload) return 1;
  if (!m_pMgr || !m_pMgr->m_bContiguous || m_pMgr->m_nNumFiles != 1 || !m_pMgr->m_pMainFile) return 0;
  CBaseRezFile* pFile = m_pMgr->m_pMainFile;
  BOOL bResult = 1;
  if (m_nTotalItemSize > 0 && m_nLowestItemPos != REZ_NO_POSITION) {
    uint64_t nLength = pFile->GetLength();
    if (nLength != CBaseRezFile::kUnknownLength && uint64_t(m_nLowestItemPos) + m_nTotalItemSize > nLength)
      return 0;
    BYTE* pBlock = static_cast<BYTE*>(malloc(m_nTotalItemSize));
    if (!pBlock) return 0;
    if (pFile->Read(m_nLowestItemPos, 0, m_nTotalItemSize, pBlock) != m_nTotalItemSize) {
      free(pBlock);
      return 0;
    }
    m_pPreload = pBlock;
    m_nPreloadPos = m_nLowestItemPos;
    m_nPreloadSize = m_nTotalItemSize;
    m_pPreloadFile = pFile;
  }
  if (bRecursive) {
    for (CRezDir* pDir = GetFirstSubDir(); pDir; pDir = GetNextSubDir(pDir))
      if (!pDir->Load(1)) bResult = 0;
  }
  return bResult;
}

BOOL CRezDir::UnLoad(BOOL bRecursive) {
  // A preloaded directory lets go of its block only; items cached before the
  // preload keep their copies.
  if (m_pPreload) {
    free(m_pPreload);
    m_pPreload = nullptr;
    m_nPreloadPos = 0;
    m_nPreloadSize = 0;
    m_pPreloadFile = nullptr;
  } else {
    // Without a preload, each item drops its copy and, when read in place from a mapping, offers
    // its range for release.
    for (CRezTyp* pTyp = GetFirstType(); pTyp; pTyp = GetNextType(pTyp))
      for (CRezItm* pItm = GetFirstItem(pTyp); pItm; pItm = GetNextItem(pItm)) pItm->UnLoad();
  }
  if (bRecursive) {
    for (CRezDir* pDir = GetFirstSubDir(); pDir; pDir = GetNextSubDir(pDir)) pDir->UnLoad(1);
  }
  return 1;
}

// ===========================================================================
// CRezMgr

CRezMgr::CRezMgr()
    : m_sDirSeparators(nullptr), m_bContiguous(1), m_bOpen(0), m_nNumFiles(0), m_pMainFile(nullptr),
      m_nNextItemNumber(2000000000), m_nEmulationOpenCap(3), m_nRootPos(0), m_nRootSize(0), m_nRootTime(0),
      m_nNextWritePos(0), m_bReadOnly(1), m_pRootDir(nullptr), m_nArchiveTime(0), m_nVersion(0),
      m_nLargestKeyAry(0), m_nLargestDirName(0), m_nLargestRezName(0), m_nLargestComment(0), m_sPath(nullptr),
      m_bLowerCaseNames(0), m_bItemNumbers(0), m_nItemNameBins(19), m_nItemNumberBins(19), m_nDirBins(5),
      m_nTypeBins(9), m_FreeItms(1), m_nItmsPerChunk(100), m_nNumChunks(0) {
  m_sTitle[0] = 0;
}

CRezMgr::CRezMgr(const char* sPath, BOOL bReadOnly, BOOL bCreate) : CRezMgr() { Open(sPath, bReadOnly, bCreate); }

// Close deletes the files of an open manager; this loop catches any file still listed. The item
// chunks go last, after the tree has returned its items, with delete[] to match their allocation.
CRezMgr::~CRezMgr() {
  if (m_bOpen) Close();
  while (CBaseRezFile* pFile = m_FileList.GetFirst()) {
    RemoveFile(pFile);
    delete pFile;
  }
  m_pMainFile = nullptr;
  delete m_pRootDir;
  m_pRootDir = nullptr;
  free(m_sPath);
  free(m_sDirSeparators);
  ClearHeaderValues();
  while (CBaseListItem* pChunk = m_ItmChunks.GetFirst()) {
    m_ItmChunks.Delete(pChunk);
    delete[] static_cast<CRezItm*>(pChunk->m_pData);
    delete pChunk;
  }
}

void CRezMgr::ClearHeaderValues() {
  m_nRootPos = m_nRootSize = m_nRootTime = 0;
  m_nNextWritePos = m_nArchiveTime = m_nVersion = 0;
  m_nLargestKeyAry = m_nLargestDirName = m_nLargestRezName = m_nLargestComment = 0;
}

void CRezMgr::AddFile(CBaseRezFile* pFile) {
  m_FileList.Insert(pFile);
  m_nNumFiles++;
}

void CRezMgr::RemoveFile(CBaseRezFile* pFile) {
  m_FileList.Delete(pFile);
  if (m_nNumFiles) m_nNumFiles--;
}

void CRezMgr::SetStoredPath(const char* sPath) {
  char* sCopy = RezCopyText(sPath);
  free(m_sPath);
  m_sPath = sCopy;
}

// Keeps the value one above the longest length seen. With 8 stored, a length of 8 raises it to 9,
// and a length of 7 leaves it.
void CRezMgr::RaiseLargest(DWORD& nLargest, DWORD nLength) {
  if (nLength >= nLargest) nLargest = nLength + 1;
}

// A path holding '/' or ':' is used as given; a bare name is placed in the resources folder. The
// result is malloc'ed, and the caller frees it.
BOOL CRezMgr::ResolvePath(const char* sPath, char*& sResolved) {
  sResolved = nullptr;
  if (!sPath || !*sPath) return 0;
  if (strchr(sPath, '/') || strchr(sPath, ':')) {
    sResolved = RezCopyText(sPath);
  } else {
    std::string s = ResourceFolder() + "/" + sPath;
    sResolved = RezCopyText(s.c_str());
  }
  return sResolved != nullptr;
}

// Proceeds only for read-only opens on a closed manager, and stores the resolved path first. A
// folder becomes a directory emulation whose tree is read from disk, and then Open returns 1.
// Anything else opens as a CRezFile whose header must pass.
BOOL CRezMgr::Open(const char* sPath, BOOL bReadOnly, BOOL bCreate) {
  m_bReadOnly = bReadOnly;
  if (!bReadOnly) return 0;
  if (m_bOpen) return 0;
  char* sResolved = nullptr;
  if (!ResolvePath(sPath, sResolved)) return 0;
  SetStoredPath(sResolved);
  if (IsDirectory(sResolved)) {
    CRezFileDirectoryEmulation* pEmulation = new (std::nothrow) CRezFileDirectoryEmulation(this, m_nEmulationOpenCap);
    m_pRootDir = pEmulation ? new (std::nothrow) CRezDir(this, nullptr, "", 0, 0, GetCurTime(), m_nDirBins,
                                                         m_nTypeBins)
                            : nullptr;
    // If either allocation fails, both are undone and the stored path is cleared.
    if (!pEmulation || !m_pRootDir) {
      delete pEmulation;
      delete m_pRootDir;
      m_pRootDir = nullptr;
      free(m_sPath);
      m_sPath = nullptr;
      free(sResolved);
      return 0;
    }
    m_pMainFile = pEmulation;
    AddFile(pEmulation);
    pEmulation->Open(sResolved, bReadOnly, bCreate);
    m_bOpen = 1;
    // Loose files are not back to back: a folder never preloads.
    m_bContiguous = 0;
    ReadEmulationDirectory(pEmulation, m_pRootDir, sResolved, 0);
    free(sResolved);
    return 1;
  }
  CRezFile* pFile = new (std::nothrow) CRezFile(this);
  if (!pFile) {
    free(m_sPath);
    m_sPath = nullptr;
    free(sResolved);
    return 0;
  }
  // A failed open deletes the file before it joins the list.
  BOOL bOpened = pFile->Open(sResolved, bReadOnly, bCreate);
  free(sResolved);
  if (!bOpened) {
    delete pFile;
    return 0;
  }
  m_pMainFile = pFile;
  AddFile(pFile);
  return OpenMainFromFile(pFile);
}

// Fills the header fields from fixed little-endian offsets in the first REZ_HEADER_SIZE bytes. The
// title is the REZ_TITLE_LENGTH bytes at offset 64, with trailing spaces removed.
BOOL CRezMgr::ReadMainHeader(CBaseRezFile* pFile) {
  BYTE h[REZ_HEADER_SIZE];
  if (pFile->Read(0, 0, REZ_HEADER_SIZE, h) != REZ_HEADER_SIZE) return 0;
  m_nRootPos = ReadLE32(h + 131);
  m_nRootSize = ReadLE32(h + 135);
  m_nRootTime = ReadLE32(h + 139);
  m_nNextWritePos = ReadLE32(h + 143);
  m_nArchiveTime = ReadLE32(h + 147);
  m_nLargestKeyAry = ReadLE32(h + 151);
  m_nLargestDirName = ReadLE32(h + 155);
  m_nLargestRezName = ReadLE32(h + 159);
  m_nLargestComment = ReadLE32(h + 163);
  m_bContiguous = h[167];
  m_nVersion = ReadLE32(h + 127);
  memcpy(m_sTitle, h + 64, REZ_TITLE_LENGTH);
  m_sTitle[REZ_TITLE_LENGTH] = 0;
  for (int i = int(REZ_TITLE_LENGTH) - 1; i >= 0 && m_sTitle[i] == ' '; i--) m_sTitle[i] = 0;
  // Every field is stored before this test, so even a rejected header leaves them set. Only the
  // three marker bytes and version 1 decide the result.
  return h[0] == 0x0D && h[63] == 0x0A && h[126] == 0x1A && m_nVersion == 1;
}

BOOL CRezMgr::OpenMainFromFile(CBaseRezFile* pFile) {
  // Open is set first because Close does nothing on a closed manager; this way each failure below
  // deletes the file. Problems inside the directory walk do not fail the open.
  m_bOpen = 1;
  // A rejected header leaves the manager closed, as if nothing was opened.
  if (!ReadMainHeader(pFile)) {
    Close();
    return 0;
  }
  m_pRootDir =
      new (std::nothrow) CRezDir(this, nullptr, "", m_nRootPos, m_nRootSize, m_nRootTime, m_nDirBins, m_nTypeBins);
  if (!m_pRootDir) {
    Close();
    return 0;
  }
  // An archive whose root directory lies past its end (cut short) does not
  // open: an empty tree would pass for an archive without content. Damaged
  // entries further in are skipped, keeping the rest.
  const uint64_t nLength = pFile->GetLength();
  if (m_nRootSize != 0 && nLength != CBaseRezFile::kUnknownLength && uint64_t(m_nRootPos) + m_nRootSize > nLength) {
    Close();
    return 0;
  }
  m_pRootDir->ReadAllDirs(pFile, m_nRootPos, m_nRootSize, 0);
  return 1;
}

// A main image needs a closed manager, and an additional one needs an open manager with a tree.
// When refused or out of memory, an owned image is freed here, so ownership of bOwned data passes
// to the call in each case.
BOOL CRezMgr::OpenMemory(const void* pData, DWORD nLength, BOOL bOwned, BOOL bMain, BOOL bOverwrite) {
  bool bUsable = pData && (bMain ? !m_bOpen : (m_bOpen && m_pRootDir));
  CRezFileMemory* pFile = bUsable ? new (std::nothrow) CRezFileMemory(this) : nullptr;
  if (!pFile) {
    if (bOwned) free(const_cast<void*>(pData));
    return 0;
  }
  pFile->Open(pData, nLength, bOwned);
  return OpenInMemoryFile(pFile, bMain, bOverwrite);
}

BOOL CRezMgr::OpenInMemoryFile(CRezFileMemory* pFile, BOOL bMain, BOOL bOverwrite) {
  // A second archive breaks contiguity, so preloading stops. Memory images have no path, and the
  // stored one becomes empty.
  if (!bMain) m_bContiguous = 0;
  SetStoredPath("");
  AddFile(pFile);
  if (!bMain) return OpenAdditionalFromFile(pFile, bOverwrite);
  m_pMainFile = pFile;
  return OpenMainFromFile(pFile);
}

BOOL CRezMgr::OpenFromMemory(const void* pData, DWORD nLength) { return OpenMemory(pData, nLength, 0, 1, 0); }

BOOL CRezMgr::OpenAdditionalFromMemory(const void* pData, DWORD nLength, BOOL bOverwrite) {
  return OpenMemory(pData, nLength, 0, 0, bOverwrite);
}

// Maps "<resources folder>/<name>.REZ" read-only. The mapped file then joins the tree like a
// memory image, as the main archive or an additional one.
BOOL CRezMgr::OpenMappedResource(const char* sName, BOOL bMain, BOOL bOverwrite) {
  std::string sPath = ResourceFolder() + "/" + sName + ".REZ";
  if (sPath.size() >= 1024) return 0;
  CRezFileMapped* pFile = new (std::nothrow) CRezFileMapped(this);
  if (!pFile) return 0;
  if (!pFile->Open(sPath.c_str(), 1, 0)) {
    delete pFile;
    return 0;
  }
  return OpenInMemoryFile(pFile, bMain, bOverwrite);
}

// pHolder is only tested for null; the name alone picks the file.
BOOL CRezMgr::OpenFromResource(const void* pHolder, const char* sName, const void*) {
  if (!pHolder || !sName || m_bOpen) return 0;
  return OpenMappedResource(sName, 1, 0);
}

BOOL CRezMgr::OpenAdditionalFromResource(const void* pHolder, const char* sName, BOOL bOverwrite, const void*) {
  if (!pHolder || !sName || !m_bOpen || !m_pRootDir) return 0;
  return OpenMappedResource(sName, 0, bOverwrite);
}

// Merges a further archive or folder into the open tree at the root, under the same bOverwrite
// rule for same-named items. m_sPath then names the newest path.
BOOL CRezMgr::OpenAdditional(const char* sPath, BOOL bOverwrite) {
  if (!m_bReadOnly) return 0;
  if (!m_bOpen || !m_pRootDir) return 0;
  char* sResolved = nullptr;
  if (!ResolvePath(sPath, sResolved)) return 0;
  m_bContiguous = 0;
  SetStoredPath(sResolved);
  if (IsDirectory(sResolved)) {
    CRezFileDirectoryEmulation* pEmulation = new (std::nothrow) CRezFileDirectoryEmulation(this, m_nEmulationOpenCap);
    if (!pEmulation) {
      free(sResolved);
      return 0;
    }
    AddFile(pEmulation);
    pEmulation->Open(sResolved, 1, 0);
    ReadEmulationDirectory(pEmulation, m_pRootDir, sResolved, bOverwrite);
    free(sResolved);
    return 1;
  }
  CRezFile* pFile = new (std::nothrow) CRezFile(this);
  BOOL bOpened = pFile && pFile->Open(sResolved, 1, 0);
  free(sResolved);
  if (!bOpened) {
    delete pFile;
    return 0;
  }
  AddFile(pFile);
  return OpenAdditionalFromFile(pFile, bOverwrite);
}

// Only the size hints, each kept at the larger value, and the root block are taken from this
// header. The main archive's root, version and title stay, and once the header bytes are read the
// call returns 1.
BOOL CRezMgr::OpenAdditionalFromFile(CBaseRezFile* pFile, BOOL bOverwrite) {
  BYTE h[REZ_HEADER_SIZE];
  if (pFile->Read(0, 0, REZ_HEADER_SIZE, h) != REZ_HEADER_SIZE) {
    // Nothing of it is in the tree yet: let it go at once.
    pFile->Close();
    RemoveFile(pFile);
    delete pFile;
    return 0;
  }
  m_nLargestKeyAry = std::max(m_nLargestKeyAry, ReadLE32(h + 151));
  m_nLargestDirName = std::max(m_nLargestDirName, ReadLE32(h + 155));
  m_nLargestRezName = std::max(m_nLargestRezName, ReadLE32(h + 159));
  m_nLargestComment = std::max(m_nLargestComment, ReadLE32(h + 163));
  m_pRootDir->ReadAllDirs(pFile, ReadLE32(h + 131), ReadLE32(h + 135), bOverwrite);
  return 1;
}

// Closes and deletes the main file first and returns its Close result, then every other listed
// file, then the tree. Deleting the tree returns items to the free list; the chunks remain until
// the destructor.
BOOL CRezMgr::Close(BOOL) {
  if (!m_bOpen) return 0;
  BOOL bResult = 1;
  if (m_pMainFile) {
    bResult = m_pMainFile->Close();
    RemoveFile(m_pMainFile);
    delete m_pMainFile;
    m_pMainFile = nullptr;
  }
  while (CBaseRezFile* pFile = m_FileList.GetFirst()) {
    pFile->Close();
    RemoveFile(pFile);
    delete pFile;
  }
  delete m_pRootDir;
  m_pRootDir = nullptr;
  free(m_sPath);
  m_sPath = nullptr;
  m_bOpen = 0;
  return bResult;
}

// Copies the path because Close frees m_sPath, then reopens it read-only as the main archive.
BOOL CRezMgr::Reset() {
  if (!m_bOpen) return 0;
  char* sPath = RezCopyText(m_sPath ? m_sPath : "");
  Close();
  BOOL bResult = sPath ? Open(sPath, 1, 0) : 0;
  free(sPath);
  return bResult;
}

CRezDir* CRezMgr::GetDirFromPath(const char* sPath) const {
  return m_pRootDir ? m_pRootDir->GetDirFromPath(sPath) : nullptr;
}

CRezItm* CRezMgr::GetRezFromPath(const char* sPath, DWORD nType) const {
  return m_pRootDir ? m_pRootDir->GetRezFromPath(sPath, nType) : nullptr;
}

CRezItm* CRezMgr::GetRezFromDosPath(const char* sPath) const {
  return m_pRootDir ? m_pRootDir->GetRezFromDosPath(sPath) : nullptr;
}

// stat follows links, so a link to a folder counts as a folder here.
BOOL CRezMgr::IsDirectory(const char* sPath) {
  struct stat st;
  return sPath && stat(sPath, &st) == 0 && S_ISDIR(st.st_mode);
}

// Packs up to the first four bytes, the first one highest; "TGA" gives 0x544741. Longer texts are
// cut to four bytes.
DWORD CRezMgr::StrToType(const char* sText) {
  if (!sText) return 0;
  size_t n = strlen(sText);
  if (n > 4) n = 4;
  DWORD nType = 0;
  for (size_t i = 0; i < n; i++) nType = (nType << 8) | static_cast<unsigned char>(sText[i]);
  return nType;
}

// The count comes from the highest nonzero byte, and that many bytes are written highest first, so
// 0x544741 gives "TGA" and 0 gives an empty string. The buffer needs 5 bytes.
char* CRezMgr::TypeToStr(DWORD nType, char* pBuffer) {
  if (!pBuffer) return nullptr;
  int n = (nType & 0xFF000000u) ? 4 : (nType & 0xFF0000u) ? 3 : (nType & 0xFF00u) ? 2 : (nType & 0xFFu) ? 1 : 0;
  for (int i = 0; i < n; i++) pBuffer[i] = char((nType >> (8 * (n - 1 - i))) & 0xFF);
  pBuffer[n] = 0;
  return pBuffer;
}

void CRezMgr::SetHashTableBins(DWORD nItemNames, DWORD nItemNumbers, DWORD nDirs, DWORD nTypes) {
  // A table without bins could hold nothing: keep at least one.
  m_nItemNameBins = nItemNames ? nItemNames : 1;
  // The item number table may keep 0 bins; GetOrMakeTyp passes this count only when item numbers
  // are on.
  m_nItemNumberBins = nItemNumbers;
  m_nDirBins = nDirs ? nDirs : 1;
  m_nTypeBins = nTypes ? nTypes : 1;
}

void CRezMgr::SetDirSeparators(const char* sText) {
  char* sCopy = RezCopyText(sText);
  free(m_sDirSeparators);
  m_sDirSeparators = sCopy;
}

// Copies at most REZ_TITLE_LENGTH bytes and then terminates, so m_sTitle must hold
// REZ_TITLE_LENGTH + 1 bytes.
void CRezMgr::SetUserTitle(const char* sText) {
  size_t n = sText ? strnlen(sText, REZ_TITLE_LENGTH) : 0;
  if (n) memcpy(m_sTitle, sText, n);
  m_sTitle[n] = 0;
}

DWORD CRezMgr::GetCurTime() { return DWORD(time(nullptr)); }

// Checks every file, even after one has failed.
BOOL CRezMgr::VerifyFileOpen() {
  BOOL bResult = 1;
  for (CBaseRezFile* pFile = m_FileList.GetFirst(); pFile; pFile = pFile->Next())
    if (!pFile->VerifyFileOpen()) bResult = 0;
  return bResult;
}

// Takes the first free item. When there is none, it allocates a chunk of m_nItmsPerChunk items,
// records the array for delete[] in the destructor, puts them all on the free list and then takes
// the first.
CRezItm* CRezMgr::AllocateRezItm() {
  CRezItm* pItm = m_FreeItms.GetFirstItm();
  if (!pItm) {
    CBaseListItem* pChunk = new (std::nothrow) CBaseListItem;
    if (!pChunk) return nullptr;
    CRezItm* pBlock = new (std::nothrow) CRezItm[m_nItmsPerChunk];
    if (!pBlock) {
      delete pChunk;
      return nullptr;
    }
    pChunk->m_pNext = pChunk->m_pPrev = nullptr;
    pChunk->m_pData = pBlock;
    m_ItmChunks.Insert(pChunk);
    m_nNumChunks++;
    for (DWORD i = m_nItmsPerChunk; i-- > 0;) m_FreeItms.Insert(&pBlock[i]);
    pItm = m_FreeItms.GetFirstItm();
  }
  m_FreeItms.Delete(pItm);
  return pItm;
}

// The free list uses the same m_HashByName link as the type tables, so an item must be deleted
// from its type's table first, as every caller here does.
void CRezMgr::DeAllocateRezItm(CRezItm* pItm) {
  if (pItm) m_FreeItms.Insert(pItm);
}

BOOL CRezMgr::ReadEmulationDirectory(CRezFileDirectoryEmulation* pEmulation, CRezDir* pDir, const char* sPath,
                                     BOOL bOverwrite) {
  return ReadEmulationDirectoryInternal(pEmulation, pDir, sPath, bOverwrite, 0);
}

// Sub-folders become directories, and regular files of at most 0xFFFFFFFF bytes become items, each
// with its own CRezFileSingleFile. The upper-cased base is the item name and the upper-cased
// extension gives the type. An all-digit base is also the number, and any other base takes the
// next counter value; "0042.wav" gives name "0042", number 42 and type StrToType("WAV"). Listing
// errors end the listing quietly, and the result is always 1.
BOOL CRezMgr::ReadEmulationDirectoryInternal(CRezFileDirectoryEmulation* pEmulation, CRezDir* pDir,
                                             const char* sPath, BOOL bOverwrite, int nDepth) {
  namespace fs = std::filesystem;
  if (!pEmulation || !pDir || !sPath || nDepth > kMaxDirDepth) return 1;
  std::string sFolder = sPath;
  if (sFolder.empty() || sFolder.back() != '/') sFolder += '/';
  // The folder's entries in name order, so every run builds the same tree.
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(sFolder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& sName : names) {
    std::string sFull = sFolder + sName;
    struct stat link, st;
    // lstat tells whether the entry itself is a link, while stat sees its target, so a linked
    // regular file is still taken.
    if (lstat(sFull.c_str(), &link) != 0 || stat(sFull.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      // A linked folder could lead back up the tree: only real folders.
      if (S_ISLNK(link.st_mode) || sName.size() > 255) continue;
      // Folder names are upper-cased unless lower-case names are on. File base names below are
      // upper-cased either way.
      std::string sDirName = m_bLowerCaseNames ? sName : UpperText(sName);
      CRezDir* pSub = pDir->GetDir(sDirName.c_str());
      if (!pSub) pSub = pDir->CreateDir(sDirName.c_str());
      if (!pSub) continue;
      ReadEmulationDirectoryInternal(pEmulation, pSub, sFull.c_str(), bOverwrite, nDepth + 1);
      continue;
    }
    if (!S_ISREG(st.st_mode) || uint64_t(st.st_size) > 0xFFFFFFFFull) continue;
    std::string sBase, sExt;
    SplitName(sName, sBase, sExt);
    sBase = UpperText(sBase);
    DWORD nNumber = 0;
    bool bDigits = true;
    for (char c : sBase) {
      if (c < '0' || c > '9') {
        bDigits = false;
        break;
      }
      nNumber = nNumber * 10 + DWORD(c - '0');
    }
    if (!bDigits) nNumber = m_nNextItemNumber++;
    DWORD nType = StrToType(UpperText(sExt).c_str());
    CRezTyp* pTyp = pDir->GetOrMakeTyp(nType);
    if (!pTyp) continue;
    // An existing item of that name and type is replaced only with bOverwrite; otherwise the
    // earlier archive's item stays.
    if (CRezItm* pOld = pDir->GetRez(sBase.c_str(), nType)) {
      if (!bOverwrite) continue;
      pDir->RemoveRezInternal(pTyp, pOld);
    }
    CRezFileSingleFile* pSingle = new (std::nothrow) CRezFileSingleFile(this, sFull.c_str(), pEmulation);
    if (!pSingle) continue;
    CRezItm* pItm = pDir->CreateRezInternal(nNumber, sBase.c_str(), pTyp, pSingle);
    if (!pItm) {
      delete pSingle;
      continue;
    }
    // Time and size come from the file's stat. The position stays 0, the start of the loose file,
    // whose Read ignores it anyway.
    pItm->m_nTime = DWORD(st.st_mtime);
    pItm->m_nSize = DWORD(st.st_size);
  }
  return 1;
}
