/*
 * Keeps image sets in a string-keyed map of owned CImageSet objects, along with the class-wide
 * settings that images read while loading. AddImageSets walks an archive folder tree depth first.
 * It names each folder's set by joining the parent's name, a separator and the folder name.
 * RestoreImageSets and ReCreateImageSets repeat that walk over the sets already present. Removal
 * by name, by pointer or by prefix deletes each set as it leaves the map. Init must run first:
 * until it makes the manager valid, the colour-key setters do nothing and ReCreateImageSets
 * answers -1.
 */
#include "engine/core/ImageMgr.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/CustomImageDecoder.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Pal.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectPal.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/rezmgr/RezMgr.h"
#include "lib/std/ZepLog.h"

DWORD CImageMgr::s_dwSrcColorKey = 0;
BOOL CImageMgr::s_bSysMemWanted = 0;
DDBLTFX CImageMgr::s_ddBltFx = {};
CDirectSurfCustomImageDecoderBase* CImageMgr::s_pCustomImageDecoder = nullptr;
char CImageMgr::s_sCustomImageExtension[8] = {0};
DWORD CImageMgr::s_dwCustomImageType = 0;
CZepLog* CImageMgr::s_pLog = nullptr;

// These older global names are references bound to the class statics, so a write through either
// name is seen through the other.
CDirectSurfCustomImageDecoderBase*& g_pCustomImageDecoder = CImageMgr::s_pCustomImageDecoder;
char (&g_sCustomImageExtension)[8] = CImageMgr::s_sCustomImageExtension;
DWORD& g_nCustomImageType = CImageMgr::s_dwCustomImageType;

CImageMgr::CImageMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags), m_mapSets(10), m_bValid(0), m_bDecodeOnFirstUse(0) {}

CImageMgr::~CImageMgr() {
  RemoveImageSets();
  m_bValid = 0;
}

BOOL CImageMgr::Init() {
  // The effects record is zeroed and its size field stamped with 100. Term does not touch it, so
  // it keeps that state across a Term.
  memset(&s_ddBltFx, 0, sizeof(s_ddBltFx));
  s_ddBltFx.dwSize = 100;
  m_bValid = 1;
  return 1;
}

// The custom decoder and the log stay registered; only the sets, the colour key and the
// system-memory switch are reset.
void CImageMgr::Term() {
  RemoveImageSets();
  s_bSysMemWanted = 0;
  s_dwSrcColorKey = 0;
  m_bValid = 0;
}

// ---- Types and names ----

int CImageMgr::GetImageType(DWORD dwRezType) {
  // Maps the fixed archive type codes to image type codes. A code that matches none of them falls
  // through to the custom decoder's type.
  switch (dwRezType) {
    case 0x424D50: return IMAGE_TYPE_BMP;
    case 0x504358: return IMAGE_TYPE_PCX;
    case 0x524944: return IMAGE_TYPE_RID;
    case 0x504944: return IMAGE_TYPE_PID;
    case 0x4A5047: return IMAGE_TYPE_JPG;
    case 0x504E47: return IMAGE_TYPE_PNG;
    case 0x4A5032: return IMAGE_TYPE_JP2;
    case 0x544741: return IMAGE_TYPE_TGA;
    default: break;
  }
  // The custom type counts only while a decoder is registered and its type is non-zero. So a
  // decoder reporting type 0 never matches, and its items get 0, which IsValidImageRezType treats
  // as not an image.
  if (s_pCustomImageDecoder && dwRezType != 0 && dwRezType == s_dwCustomImageType) return IMAGE_TYPE_CUSTOM;
  return 0;
}

void CImageMgr::Log(const char* sFormat, const char* sText) {
  if (s_pLog) s_pLog->printf(sFormat, sText);
}

void CImageMgr::ReportFailedPicture(const char* sSetName, const char* sItemName) {
  // Null names become empty strings, so the line always has the form "set item", cut to 200
  // characters by the format.
  std::string s = std::string(sSetName ? sSetName : "") + " " + (sItemName ? sItemName : "");
  Log("Picture could not be decoded, left out: %.200s\n", s.c_str());
}

bool CImageMgr::ComposeName(const char* sPrefix, const char* sSeparator, const char* sName, CString& sOut) {
  std::string s;
  // An empty or null prefix drops the separator too. Example: prefix "hero", separator "_" and
  // name "walk" give "hero_walk", while prefix "" gives "walk".
  if (sPrefix && *sPrefix) {
    s = sPrefix;
    if (sSeparator) s += sSeparator;
  }
  if (sName) s += sName;
  // A composed name of 256 characters or more is refused, and the callers then skip that
  // sub-folder together with its whole subtree.
  if (s.size() >= NAME_LIMIT) {
    Log("Image set name too long, folder skipped: %.200s...\n", s.c_str());
    return false;
  }
  sOut = s.c_str();
  return true;
}

// ---- Sets ----

CImageSet* CImageMgr::GetImageSet(const char* sName) const {
  CObject* pObj = nullptr;
  // A null name, or a name not in the map, answers null. Keys are compared in full, not cut like
  // the set's own name.
  if (!sName || !m_mapSets.Lookup(sName, pObj)) return nullptr;
  return static_cast<CImageSet*>(pObj);
}

CImage* CImageMgr::GetImage(const char* sSetName, int nNumber) const {
  CImageSet* pSet = GetImageSet(sSetName);
  return pSet ? pSet->GetImage(nNumber) : nullptr;
}

CImageSet* CImageMgr::FindOrAddSet(const char* sName) {
  if (!sName) return nullptr;
  if (CImageSet* pSet = GetImageSet(sName)) return pSet;
  // The new set's ID is the number of sets before it is added. A set whose Init fails is deleted
  // and never enters the map.
  CImageSet* pSet = new CImageSet(m_pTrov, DWORD(GetNumImageSets()), 0);
  if (!pSet->Init(sName)) {
    delete pSet;
    return nullptr;
  }
  m_mapSets.SetAt(sName, pSet);
  return pSet;
}

// The named-set overloads go through FindOrAddSet. Adding to an unknown name therefore makes the
// set even when the image then fails to load, and that set stays, empty.
CImage* CImageMgr::AddImage(const char* sPath, const char* sSetName, int nNumber, BOOL bUseKey) {
  return AddImage(sPath, FindOrAddSet(sSetName), nNumber, bUseKey);
}

CImage* CImageMgr::AddImage(const char* sPath, CImageSet* pSet, int nNumber, BOOL bUseKey) {
  return pSet ? pSet->AddImage(sPath, nNumber, bUseKey) : nullptr;
}

CImage* CImageMgr::AddImage(CRezItm* pItem, const char* sSetName, int nNumber, BOOL bUseKey) {
  return AddImage(pItem, FindOrAddSet(sSetName), nNumber, bUseKey);
}

CImage* CImageMgr::AddImage(CRezItm* pItem, CImageSet* pSet, int nNumber, BOOL bUseKey) {
  return pSet ? pSet->AddImage(pItem, nNumber, bUseKey) : nullptr;
}

CImage* CImageMgr::AddImage(const BYTE* pData, int nType, const char* sSetName, int nNumber, DWORD dwSize) {
  return AddImage(pData, nType, FindOrAddSet(sSetName), nNumber, dwSize);
}

CImage* CImageMgr::AddImage(const BYTE* pData, int nType, CImageSet* pSet, int nNumber, DWORD dwSize) {
  return pSet ? pSet->AddImage(pData, nType, nNumber, dwSize) : nullptr;
}

CImage* CImageMgr::AddImage(int nWidth, int nHeight, CImageSet* pSet, int nNumber, BOOL bUseKey) {
  return pSet ? pSet->AddImage(nWidth, nHeight, nNumber, bUseKey) : nullptr;
}

CImage* CImageMgr::AddImage(int nWidth, int nHeight, const char* sSetName, int nNumber, BOOL bUseKey) {
  return AddImage(nWidth, nHeight, FindOrAddSet(sSetName), nNumber, bUseKey);
}

int CImageMgr::AddImageSets(CRezDir* pDir, const char* sPrefix, const char* sSeparator) {
  if (!pDir) return 0;
  int nCount = 0;
  // Sub-folders go first, each passing its composed name down as its children's prefix. Example:
  // with an empty prefix and separator "_", folder "hero" holding "walk" yields set "hero_walk"
  // and then set "hero".
  for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub)) {
    CString sName;
    if (!ComposeName(sPrefix, sSeparator, pSub->GetDirName(), sName)) continue;
    nCount += AddImageSets(pSub, sName, sSeparator);
  }
  // With an empty prefix the folder itself gets no set; only its sub-folders do.
  if (!sPrefix || !*sPrefix) return nCount;

  // This is recorded before FindOrAddSet, because after that call the set always exists.
  const BOOL bExisted = GetImageSet(sPrefix) != nullptr;
  CImageSet* pSet = FindOrAddSet(sPrefix);
  if (!pSet) return 0;
  pSet->SetDecodeOnFirstUse(m_bDecodeOnFirstUse);
  pSet->AddImages(pDir);
  // A set that gained no images and has no deferred "-il" items is removed only when this call
  // made it. An older empty set is kept but not counted.
  if (pSet->GetNumImages() == 0 && !pSet->HasDelayLoadImages()) {
    if (!bExisted) RemoveImageSet(sPrefix);
  } else {
    nCount++;
  }
  // The progress callback runs once per named folder, after that folder's set is handled.
  if (m_pTrov) m_pTrov->UpdateLoadProgressFunc();
  return nCount;
}

int CImageMgr::AddImageSets(CRezMgr* pRezMgr, const char* sName) {
  // The folder is looked up below the archive root and walked with an empty prefix, so the found
  // folder itself becomes no set.
  if (!pRezMgr || !sName || !pRezMgr->GetRootDir()) return 0;
  CRezDir* pDir = pRezMgr->GetRootDir()->GetDir(sName);
  if (!pDir) return 0;
  return AddImageSets(pDir, "", "_");
}

CImage* CImageMgr::LoadImage(const char* sSetName, int nNumber, CRezMgr* pRezMgr, const char* sPath) {
  // Loads only into a set that already exists; it never makes one.
  if (!sSetName || !pRezMgr || !sPath) return nullptr;
  CImageSet* pSet = GetImageSet(sSetName);
  return pSet ? pSet->LoadImage(nNumber, pRezMgr, sPath) : nullptr;
}

int CImageMgr::RenewImageSets(CRezDir* pDir, const char* sPrefix, const char* sSeparator, BOOL bReCreate) {
  if (!pDir) return -1;
  int nCount = 0;
  // Any -1 from a subtree ends the whole walk at once, so the sets after the failing one are not
  // renewed.
  for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub)) {
    CString sName;
    if (!ComposeName(sPrefix, sSeparator, pSub->GetDirName(), sName)) continue;
    const int n = RenewImageSets(pSub, sName, sSeparator, bReCreate);
    if (n < 0) return -1;
    nCount += n;
  }
  if (!sPrefix || !*sPrefix) return nCount;
  // Folders without an existing set are passed over; renewal never creates sets.
  CImageSet* pSet = GetImageSet(sPrefix);
  if (!pSet) return nCount;
  if ((bReCreate ? pSet->ReCreateImages(pDir) : pSet->RestoreImages(pDir)) < 0) return -1;
  // A set is counted only when it holds images after renewal.
  if (pSet->GetNumImages() > 0) nCount++;
  return nCount;
}

int CImageMgr::RestoreImageSets(CRezDir* pDir, const char* sPrefix, const char* sSeparator) {
  return RenewImageSets(pDir, sPrefix, sSeparator, 0);
}

int CImageMgr::ReCreateImageSets(CRezDir* pDir, const char* sPrefix, const char* sSeparator) {
  // Unlike RestoreImageSets, re-creation answers -1 until Init has made the manager valid.
  if (!IsValid() || !pDir) return -1;
  return RenewImageSets(pDir, sPrefix, sSeparator, 1);
}

void CImageMgr::RemoveImageSet(const char* sName) {
  CImageSet* pSet = GetImageSet(sName);
  if (!pSet) return;
  // The key leaves the map before the delete, so the map never holds a freed pointer.
  m_mapSets.RemoveKey(sName);
  delete pSet;
}

void CImageMgr::Remove(CImageSet* pSet) {
  if (!pSet) return;
  // Found by the set itself: a set's own name is cut to 63 characters, the
  // map's key is not.
  POSITION pos = m_mapSets.GetStartPosition();
  while (pos) {
    CString sKey;
    CObject* pObj = nullptr;
    m_mapSets.GetNextAssoc(pos, sKey, pObj);
    if (pObj == pSet) {
      m_mapSets.RemoveKey(sKey);
      delete pSet;
      return;
    }
  }
}

void CImageMgr::RemoveImageSets() {
  // Every set is deleted while the positions are walked, and the map is emptied afterwards in one
  // step.
  POSITION pos = m_mapSets.GetStartPosition();
  while (pos) {
    CString sKey;
    CObject* pObj = nullptr;
    m_mapSets.GetNextAssoc(pos, sKey, pObj);
    delete static_cast<CImageSet*>(pObj);
  }
  m_mapSets.RemoveAll();
}

int CImageMgr::RemoveImageSets(const char* sPrefix, const char* sSeparator) {
  // The start to match is prefix plus separator. Prefix "hero" with "_" removes "hero_walk" but
  // neither "hero" nor "heroine". A null separator matches the bare prefix, and a null prefix with
  // a null separator matches every set.
  std::string sStart = sPrefix ? sPrefix : "";
  if (sSeparator) sStart += sSeparator;
  // Matching keys are collected first and removed afterwards, so the map does not change while its
  // positions are walked.
  std::vector<std::string> doomed;
  POSITION pos = m_mapSets.GetStartPosition();
  while (pos) {
    CString sKey;
    CObject* pObj = nullptr;
    m_mapSets.GetNextAssoc(pos, sKey, pObj);
    const char* s = sKey;
    if (strncmp(s, sStart.c_str(), sStart.size()) == 0) doomed.push_back(s);
  }
  for (const std::string& s : doomed) RemoveImageSet(s.c_str());
  return int(doomed.size());
}

BOOL CImageMgr::ExistPrefix(const char* sPrefix) const {
  if (!sPrefix) return 0;
  // A plain match on leading characters, with no separator: "her" finds "hero_walk", and an empty
  // prefix answers 1 whenever any set exists.
  const size_t n = strlen(sPrefix);
  POSITION pos = m_mapSets.GetStartPosition();
  while (pos) {
    CString sKey;
    CObject* pObj = nullptr;
    m_mapSets.GetNextAssoc(pos, sKey, pObj);
    if (strncmp(sKey, sPrefix, n) == 0) return 1;
  }
  return 0;
}

BOOL CImageMgr::GetImageInfo(CImage* pImage, char* sNameOut, int* pNumberOut) const {
  // Sets are asked in the map's iteration order, and the first one holding the image answers. The
  // name written is that set's own, possibly shortened name.
  POSITION pos = m_mapSets.GetStartPosition();
  while (pos) {
    CString sKey;
    CObject* pObj = nullptr;
    m_mapSets.GetNextAssoc(pos, sKey, pObj);
    if (static_cast<CImageSet*>(pObj)->GetImageInfo(pImage, sNameOut, pNumberOut)) return 1;
  }
  return 0;
}

DWORD CImageMgr::GetImageMemory(const char* sPrefix, BOOL bPixelsOnly) const {
  // A null or empty prefix sums every set; otherwise only sets whose keys start with the prefix
  // are summed.
  const size_t n = sPrefix ? strlen(sPrefix) : 0;
  DWORD dwBytes = 0;
  POSITION pos = m_mapSets.GetStartPosition();
  while (pos) {
    CString sKey;
    CObject* pObj = nullptr;
    m_mapSets.GetNextAssoc(pos, sKey, pObj);
    if (n == 0 || strncmp(sKey, sPrefix, n) == 0) dwBytes += static_cast<CImageSet*>(pObj)->GetImageMemory(bPixelsOnly);
  }
  return dwBytes;
}

// ---- Colour key and the custom format ----

BOOL CImageMgr::SetSourceColorKey(BYTE r, BYTE g, BYTE b, int nDepth, const BYTE* pPalette, int nPaletteEntries,
                                  RgbToWordFunc pfnRgbToWord) {
  // Depths other than 24 and above, 16 or 8 set nothing and answer 0.
  if (!IsValid() || nDepth <= 0) return 0;
  if (nDepth >= 24) {
    // Example: r 1, g 2, b 3 give 0x01020300; the low byte stays 0.
    s_dwSrcColorKey = (DWORD(r) << 24) | (DWORD(g) << 16) | (DWORD(b) << 8);
    return 1;
  }
  if (nDepth == 16) {
    if (pfnRgbToWord)
      s_dwSrcColorKey = pfnRgbToWord(r, g, b);
    else
      s_dwSrcColorKey = DWORD(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    return 1;
  }
  if (nDepth == 8) {
    if (!pPalette) return 0;
    // Entries are four bytes apart (red, green, blue, flags), at most 256 are searched, and the
    // first exact match wins. No match leaves the key as it was.
    for (int i = 0; i < nPaletteEntries && i < 256; i++) {
      const BYTE* pEntry = pPalette + 4 * i;
      if (pEntry[0] == r && pEntry[1] == g && pEntry[2] == b) {
        s_dwSrcColorKey = DWORD(i);
        return 1;
      }
    }
  }
  return 0;
}

void CImageMgr::SetSourceColorKeyForBitDepth(BYTE r, BYTE g, BYTE b) {
  if (!IsValid() || !m_pTrov) return;
  CPageMgr* pPages = m_pTrov->GetPageMgr();
  CViewPage* pView = pPages ? pPages->GetViewPage() : nullptr;
  // A missing page manager or view page gives depth 0, and then nothing changes.
  const int nDepth = pView ? pView->GetDepth() : 0;
  if (nDepth == 0) return;
  const BYTE* pEntries = nullptr;
  if (nDepth == 8) {
    CPal* pPal = m_pTrov->GetActivePalette();
    CDirectPal* pDirect = pPal ? pPal->GetPalette() : nullptr;
    // At 8 bits the active palette's colour array is read as the four-byte entries that
    // SetSourceColorKey walks. Without a palette the call answers 0 and the key stays as it was.
    pEntries = pDirect ? reinterpret_cast<const BYTE*>(pDirect->GetColors()) : nullptr;
  }
  SetSourceColorKey(r, g, b, nDepth, pEntries, 256, &CDirectSurf::RgbToWord);
}

BOOL CImageMgr::AddCustomImageFormat(CDirectSurfCustomImageDecoderBase* pDecoder) {
  if (!pDecoder) return 0;
  s_pCustomImageDecoder = pDecoder;
  const char* pExt = pDecoder->GetExtension();
  // The buffer is cleared first and at most four characters are copied, so the extension is always
  // terminated and a longer one is cut to its first four.
  memset(s_sCustomImageExtension, 0, sizeof(s_sCustomImageExtension));
  for (int i = 0; pExt && i < 4 && pExt[i]; i++) s_sCustomImageExtension[i] = pExt[i];
  // The pointer replaces any earlier decoder; the decoder is neither copied nor owned.
  s_dwCustomImageType = pDecoder->GetType();
  return 1;
}
