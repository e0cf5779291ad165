/*
 * Answers the resource lookup from a CRezMgr. A plain name goes straight to its DOS-path lookup. A
 * name with wildcards is split into folder and pattern and matched against each item of that
 * folder as NAME.TYPE in upper case. The found name is handed out first, then the bytes are read.
 * If the read fails, a name buffer allocated by this call is freed again, so a failed call leaves
 * no new allocation with the caller.
 */
#include "lib/rez/ZepRezWrapRezMgr.h"

#include <cctype>
#include <cstring>
#include <new>
#include <string>

#include "engine/rezmgr/RezMgr.h"
#include "lib/std/ZepWildCompare.h"

namespace {

void ToUpper(std::string& s) {
  for (char& c : s) c = (char)toupper((unsigned char)c);
}

// Hands the found name to the caller: into a new buffer when *foundName is
// null, otherwise into the caller's buffer of *foundNameSize bytes. Returns
// true when a new buffer was made.
bool GiveFoundName(const std::string& name, char** foundName, int* foundNameSize, bool* pFailed) {
  *pFailed = false;
  if (!foundName) return false;
  if (!*foundName) {
    char* p = new (std::nothrow) char[name.size() + 1];
    if (!p) {
      *pFailed = true;
      return false;
    }
    memcpy(p, name.c_str(), name.size() + 1);
    *foundName = p;
    if (foundNameSize) *foundNameSize = (int)name.size() + 1;
    return true;
  }
  if (foundNameSize && *foundNameSize > 0) {
    size_t n = name.size();
    // Cut to fit the caller's buffer: a 15-character name with *foundNameSize 8 keeps its first 7
    // characters plus the terminator.
    if (n > (size_t)*foundNameSize - 1) n = (size_t)*foundNameSize - 1;
    memcpy(*foundName, name.data(), n);
    (*foundName)[n] = 0;
  }
  return false;
}

}  // namespace

int CZepRezWrapRezMgr::Get(const char* name, BYTE** data, int* length, char** foundName, int* foundNameSize) {
  if (!name || !m_pRezMgr) return 0;

  CRezItm* pItm = nullptr;
  std::string sFound;
  if (!strpbrk(name, "*?")) {
    pItm = m_pRezMgr->GetRezFromDosPath(name);
    sFound = name;
  } else {
    const char* pSep = nullptr;
    for (const char* p = name; *p; p++)
      if (*p == '/' || *p == '\\' || *p == ':') pSep = p;
    // Without a separator the whole name is a pattern in the root folder.
    std::string sFolder = pSep ? std::string(name, (size_t)(pSep - name)) : std::string();
    std::string sPattern = pSep ? std::string(pSep + 1) : std::string(name);
    ToUpper(sPattern);
    CRezDir* pDir = pSep ? m_pRezMgr->GetDirFromPath(sFolder.c_str()) : m_pRezMgr->GetRootDir();
    if (!pDir || sPattern.empty()) return 0;
    std::string sCandidate;
    // The outer loop stops once an item matched, so the first match in type order, then item
    // order, wins, and sCandidate keeps the matched name.
    for (CRezTyp* pTyp = pDir->GetFirstType(); pTyp && !pItm; pTyp = pDir->GetNextType(pTyp)) {
      char sType[16] = {0};
      CRezMgr::TypeToStr(pTyp->GetType(), sType);
      for (CRezItm* p = pDir->GetFirstItem(pTyp); p; p = pDir->GetNextItem(p)) {
        sCandidate = p->GetName() ? p->GetName() : "";
        sCandidate += '.';
        sCandidate += sType;
        ToUpper(sCandidate);
        if (Zep_WildCompare(sPattern.c_str(), sCandidate.c_str())) {
          pItm = p;
          break;
        }
      }
    }
    // This name is only used when pItm was found: the folder, a '/' whatever separator the caller
    // used, then the upper-case NAME.TYPE.
    sFound = pSep ? sFolder + "/" + sCandidate : sCandidate;
  }
  if (!pItm) return 0;

  bool bFailed = false;
  bool bAllocatedName = GiveFoundName(sFound, foundName, foundNameSize, &bFailed);
  if (!bFailed) {
    DWORD nSize = pItm->GetSize();
    if (data && nSize > 0) {
      DWORD nCount = nSize;
      // A non-negative *length below the size limits the read: size 1000 with *length 200 reads
      // 200, and with -1 reads all 1000.
      if (length && *length >= 0 && (DWORD)*length < nSize) nCount = (DWORD)*length;
      if (nCount > 0x7FFFFFFF) {
        bFailed = true;
      } else if (nCount > 0) {
        // A caller's buffer has no known size without length, so it is refused.
        if (*data && !length) {
          bFailed = true;
        } else {
          BYTE* pBuffer = *data ? *data : new (std::nothrow) BYTE[nCount];
          if (!pBuffer || pItm->Read(pBuffer, nCount, 0) != nCount) {
            if (pBuffer != *data) delete[] pBuffer;
            bFailed = true;
          } else {
            *data = pBuffer;
            if (length) *length = (int)nCount;
          }
        }
      } else if (length) {
        *length = 0;
      }
    } else if (length) {
      *length = nSize > 0x7FFFFFFF ? 0x7FFFFFFF : (int)nSize;
    }
  }
  if (bFailed) {
    if (bAllocatedName) {
      delete[] *foundName;
      *foundName = nullptr;
      if (foundNameSize) *foundNameSize = 0;
    }
    return 0;
  }
  return 1;
}
