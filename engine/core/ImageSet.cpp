/*
 * Holds a set's images in an array indexed by their number, with m_nFirst and m_nLast bounding the
 * numbers stored. A number can also be pending: its slot stays null while a parallel record keeps
 * the archive item and the load settings, and GetImage decodes it on first request. AddImages
 * fills the set from one archive folder, either loading each picture at once or filing pending
 * records. RestoreImages and ReCreateImages walk the same folder again to renew each image from
 * its item. The set deletes its decoded images in Term, while pending records only point at
 * archive items.
 */
#include "engine/core/ImageSet.h"

#include <cstring>

#include "engine/core/ImageMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/rezmgr/RezMgr.h"

CImageSet::CImageSet(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags), m_nFirst(EMPTY_FIRST), m_nLast(0), m_bHasDelayLoad(0),
      m_nPending(0), m_bDecodeOnFirstUse(0) {
  m_sName[0] = 0;
}

CImageSet::~CImageSet() { CImageSet::Term(); }

void CImageSet::Term() {
  // Null slots, left by pending or removed numbers, are deleted harmlessly.
  for (int i = 0; i < m_aImages.GetSize(); i++) delete m_aImages[i];
  m_aImages.RemoveAll();
  m_aPending.clear();
  m_nPending = 0;
  m_nFirst = EMPTY_FIRST;
  m_nLast = 0;
}

BOOL CImageSet::Init(const char* sName) {
  m_sName[0] = 0;
  if (sName) {
    // Names longer than NAME_SIZE - 1 characters are cut, and the last byte is always set to 0.
    strncpy(m_sName, sName, NAME_SIZE - 1);
    m_sName[NAME_SIZE - 1] = 0;
  }
  m_bHasDelayLoad = 0;
  return 1;
}

int CImageSet::atoi(const char* sName) {
  if (!sName) return 0;
  const char* p = sName;
  while (*p && (*p < '0' || *p > '9')) p++;
  long long n = 0;
  for (; *p >= '0' && *p <= '9'; p++) {
    n = n * 10 + (*p - '0');
    // The limit is checked at each digit, so the long long never overflows. A number above
    // MAX_NUMBER gives -1, which callers treat as unusable.
    if (n > MAX_NUMBER) return -1;
  }
  return int(n);
}

BOOL CImageSet::NameIsDeferred(const char* sName) {
  if (!sName) return 0;
  // Matched anywhere in the name, and only in these spellings, so "-Il" is not treated as
  // deferred.
  return strstr(sName, "-il") || strstr(sName, "-IL") || strstr(sName, "_il") || strstr(sName, "_IL");
}

BOOL CImageSet::NameHasNoKey(const char* sName) {
  if (!sName) return 0;
  // Only the lower-case spellings count here.
  return strstr(sName, "-nt") || strstr(sName, "_nt");
}

CImage* CImageSet::GetImage(int nNumber) const {
  // Numbers outside the bounds or the array answer null before any pending check.
  if (nNumber < m_nFirst || nNumber > m_nLast || nNumber < 0 || nNumber >= m_aImages.GetSize()) return nullptr;
  CImage* pImage = m_aImages[nNumber];
  // Decoding a filed picture changes what the set holds, not what it shows.
  if (!pImage && IsImagePending(nNumber)) return const_cast<CImageSet*>(this)->DecodePending(nNumber);
  return pImage;
}

BOOL CImageSet::IsImagePending(int nNumber) const {
  // The count is tested first, so a set with nothing pending never reads the vector.
  return m_nPending > 0 && nNumber >= 0 && size_t(nNumber) < m_aPending.size() && m_aPending[nNumber].pItem;
}

void CImageSet::FilePending(CRezItm* pItem, int nNumber) {
  // A null image reserves the slot and widens the bounds. Callers check IsNumberFree before
  // filing.
  AddImage(nullptr, nNumber);
  if (m_aPending.size() <= size_t(nNumber)) m_aPending.resize(size_t(nNumber) + 1, CPendingImage{nullptr, 0, 0});
  // The colour key and PNG alpha switch in force now are stored, so the later decode uses the same
  // settings an immediate load would have.
  m_aPending[nNumber] = CPendingImage{pItem, CImageMgr::GetSourceColorKey(), g_bLoadPngAlphaMasks};
  m_nPending++;
}

void CImageSet::DropPending(int nNumber) {
  if (!IsImagePending(nNumber)) return;
  m_aPending[nNumber].pItem = nullptr;
  // The vector is emptied when the last record goes, so from then on IsImagePending returns at its
  // first test.
  if (--m_nPending == 0) m_aPending.clear();
}

CImage* CImageSet::DecodePending(int nNumber) {
  const CPendingImage filed = m_aPending[nNumber];
  // Off the list first: a decoder that asks for the set again meets no loop.
  DropPending(nNumber);
  const DWORD dwKey = CImageMgr::GetSourceColorKey();
  const BYTE bPngAlpha = g_bLoadPngAlphaMasks;
  // The filed settings are swapped in for the decode, and the current ones are put back afterwards
  // whether or not it succeeds.
  CImageMgr::SetSourceColorKey(filed.dwKey);
  g_bLoadPngAlphaMasks = filed.bPngAlpha;
  CImage* pImage = new CImage(m_pTrov, DWORD(nNumber), 0);
  // Filed pictures always decode with the key on.
  const BOOL bOk = pImage->Init(filed.pItem, 1);
  CImageMgr::SetSourceColorKey(dwKey);
  g_bLoadPngAlphaMasks = bPngAlpha;
  // A failed picture is not filed again: its slot stays null and later requests answer null
  // without retrying.
  if (!bOk) {
    delete pImage;
    CImageMgr::ReportFailedPicture(m_sName, filed.pItem->GetName());
    return nullptr;
  }
  m_aImages[nNumber] = pImage;
  return pImage;
}

int CImageSet::GetNumValidImages() const {
  // Pending numbers have null slots, so adding both never counts a number twice.
  int n = m_nPending;
  for (int i = 0; i < m_aImages.GetSize(); i++) n += m_aImages[i] != nullptr;
  return n;
}

BOOL CImageSet::IsNumberFree(int nNumber) const {
  // A number is free when it lies inside 0..MAX_NUMBER, its slot holds no image and it has no
  // pending record.
  if (nNumber < 0 || nNumber > MAX_NUMBER) return 0;
  return (nNumber >= m_aImages.GetSize() || m_aImages[nNumber] == nullptr) && !IsImagePending(nNumber);
}

int CImageSet::AddImage(CImage* pImage, int nNumber) {
  // An out-of-range number changes nothing and answers the current last number.
  if (nNumber < 0 || nNumber > MAX_NUMBER) return m_nLast;
  // A real image takes over any pending record at that number. The slot's earlier image is not
  // deleted here, so the public AddImage overloads check IsNumberFree first.
  if (pImage) DropPending(nNumber);
  // SetAtGrow fills any gap below the number with null slots.
  m_aImages.SetAtGrow(nNumber, pImage);
  if (nNumber < m_nFirst) m_nFirst = nNumber;
  if (nNumber > m_nLast) m_nLast = nNumber;
  return m_nLast;
}

CImage* CImageSet::Keep(CImage* pImage, BOOL bOk, int nNumber) {
  // A picture that fails to initialize is deleted, and its number stays free.
  if (!bOk) {
    delete pImage;
    return nullptr;
  }
  AddImage(pImage, nNumber);
  return pImage;
}

CImage* CImageSet::AddImage(CRezItm* pItem, int nNumber, BOOL bUseKey) {
  if (!IsNumberFree(nNumber)) return nullptr;
  CImage* pImage = new CImage(m_pTrov, DWORD(nNumber), 0);
  return Keep(pImage, pImage->Init(pItem, bUseKey), nNumber);
}

CImage* CImageSet::AddImage(const char* sPath, int nNumber, BOOL bUseKey) {
  if (!IsNumberFree(nNumber)) return nullptr;
  CImage* pImage = new CImage(m_pTrov, DWORD(nNumber), 0);
  return Keep(pImage, pImage->Init(sPath, bUseKey), nNumber);
}

CImage* CImageSet::AddImage(const BYTE* pData, int nType, int nNumber, DWORD dwSize) {
  // Raw bytes always load keyed and into video memory.
  return AddImageWithDataSize(pData, nType, dwSize, nNumber, 1, 0);
}

CImage* CImageSet::AddImageWithDataSize(const BYTE* pData, int nType, DWORD dwSize, int nNumber, BOOL bUseKey,
                                        BOOL bSysMem) {
  if (!IsNumberFree(nNumber)) return nullptr;
  CImage* pImage = new CImage(m_pTrov, DWORD(nNumber), 0);
  return Keep(pImage, pImage->Init(pData, nType, dwSize, bUseKey, bSysMem), nNumber);
}

CImage* CImageSet::AddImage(int nWidth, int nHeight, int nNumber, BOOL bUseKey) {
  if (!IsNumberFree(nNumber)) return nullptr;
  CImage* pImage = new CImage(m_pTrov, DWORD(nNumber), 0);
  return Keep(pImage, pImage->Init(nWidth, nHeight, bUseKey, 0), nNumber);
}

int CImageSet::AddImages(CRezDir* pDir) {
  if (!pDir) return 0;
  // With LOADDEFERRED, "-il" items load now along with the rest. With FIRSTIMAGEONLY, the walk
  // stops after the first image stored or filed.
  const BOOL bLoadDeferred = m_pTrov && m_pTrov->IsFlagSet(TROV_FLAG_LOADDEFERRED);
  const BOOL bFirstOnly = m_pTrov && m_pTrov->IsFlagSet(TROV_FLAG_FIRSTIMAGEONLY);
  int nLoaded = 0;
  for (CRezTyp* pTyp = pDir->GetFirstType(); pTyp; pTyp = pDir->GetNextType(pTyp)) {
    for (CRezItm* pItem = pDir->GetFirstItem(pTyp); pItem; pItem = pDir->GetNextItem(pItem)) {
      // Items without digits all map to number 0, so only the first of them is kept; later ones
      // find the number taken.
      const int nNumber = atoi(pItem->GetName());
      // Deferred items are skipped and only marked, so a set holding nothing else still survives
      // AddImageSets.
      if (!bLoadDeferred && NameIsDeferred(pItem->GetName())) {
        m_bHasDelayLoad = 1;
        continue;
      }
      if (nNumber < 0) continue;  // a number no set can hold
      if (m_bDecodeOnFirstUse) {
        // Filed as the decode would keep it: an image type, a free number.
        if (!CImageMgr::IsValidImageRezType(pItem->GetType()) || !IsNumberFree(nNumber)) continue;
        FilePending(pItem, nNumber);
        nLoaded++;
        if (bFirstOnly) return nLoaded;
        continue;
      }
      // Items of every type are passed to CImage::Init with the key on, and a failure just skips
      // the item.
      if (AddImage(pItem, nNumber, 1)) {
        nLoaded++;
        if (bFirstOnly) return nLoaded;
      }
    }
  }
  return nLoaded;
}

CImage* CImageSet::LoadImage(int nNumber, CRezMgr* pRezMgr, const char* sPath) {
  // An image already present, or a pending one now decoded, is answered without touching the
  // archive.
  if (CImage* pImage = GetImage(nNumber)) return pImage;
  if (!pRezMgr || !sPath) return nullptr;
  CRezDir* pDir = pRezMgr->GetDirFromPath(sPath);
  if (!pDir) return nullptr;
  for (CRezTyp* pTyp = pDir->GetFirstType(); pTyp; pTyp = pDir->GetNextType(pTyp)) {
    if (!CImageMgr::IsValidImageRezType(pTyp->GetType())) continue;
    for (CRezItm* pItem = pDir->GetFirstItem(pTyp); pItem; pItem = pDir->GetNextItem(pItem)) {
      // The first image item whose number matches is loaded, and the search ends there whether or
      // not the load succeeds.
      if (atoi(pItem->GetName()) != nNumber) continue;
      return AddImage(pItem, nNumber, NameHasNoKey(pItem->GetName()) ? 0 : 1);
    }
  }
  return nullptr;
}

BOOL CImageSet::RemoveImage(int nNumber) {
  // A pending number is only unfiled. Anything else must be a decoded image, or nothing is
  // removed.
  if (nNumber != -1 && nNumber >= m_nFirst && nNumber <= m_nLast && IsImagePending(nNumber)) {
    DropPending(nNumber);  // never decoded: nothing to delete
  } else {
    CImage* pImage = nNumber == -1 ? nullptr : GetImage(nNumber);
    if (!pImage) return 0;
    m_aImages[nNumber] = nullptr;
    delete pImage;
  }
  // The bounds move by at most one step, so they can come to rest on empty slots, which the loops
  // over first..last skip through GetImage. Example: with images 2, 3 and 5, removing 2 makes 3
  // the first. The last number is lowered only while it is above 1.
  if (m_nFirst == nNumber && m_nLast == nNumber) {
    m_nFirst = EMPTY_FIRST;
    m_nLast = 0;
  } else if (m_nFirst == nNumber) {
    m_nFirst++;
  } else if (m_nLast == nNumber && m_nLast > 1) {
    m_nLast--;
  }
  return 1;
}

BOOL CImageSet::RestoreImage(CRezItm* pItem, int nNumber, BOOL bUseKey) {
  // GetImage decodes a pending number first; ForEachImageItem skips pending numbers before calling
  // here.
  CImage* pImage = GetImage(nNumber);
  return pImage ? pImage->Restore(pItem, bUseKey) : 0;
}

BOOL CImageSet::ReCreateImage(CRezItm* pItem, int nNumber, BOOL bUseKey) {
  CImage* pImage = GetImage(nNumber);
  if (!pImage) return 0;
  // A screen-mode switch keeps the surfaces, so the image releases its old
  // one as it loads the new.
  return pImage->ReCreate(pItem, bUseKey);
}

int CImageSet::ForEachImageItem(CRezDir* pDir, BOOL (CImageSet::*pfnEach)(CRezItm*, int, BOOL)) {
  if (!pDir) return -1;
  int nDone = 0;
  for (CRezTyp* pTyp = pDir->GetFirstType(); pTyp; pTyp = pDir->GetNextType(pTyp)) {
    if (!CImageMgr::IsValidImageRezType(pTyp->GetType())) continue;
    for (CRezItm* pItem = pDir->GetFirstItem(pTyp); pItem; pItem = pDir->GetNextItem(pItem)) {
      const int nNumber = atoi(pItem->GetName());
      // Pending numbers count as done without any work.
      if (IsImagePending(nNumber)) {
        nDone++;  // not decoded yet: it will be made from its item when asked for
        continue;
      }
      // Items whose numbers hold no image are passed over.
      if (!GetImage(nNumber)) continue;
      // An image loaded without the key ("-nt") comes back without it.
      if (!(this->*pfnEach)(pItem, nNumber, !NameHasNoKey(pItem->GetName()))) return -1;
      nDone++;
    }
  }
  // Every valid image must have been matched by an item. Example: a set of three images whose
  // folder matches only two answers -1.
  return nDone < GetNumValidImages() ? -1 : nDone;
}

int CImageSet::RestoreImages(CRezDir* pDir) { return ForEachImageItem(pDir, &CImageSet::RestoreImage); }

int CImageSet::ReCreateImages(CRezDir* pDir) { return ForEachImageItem(pDir, &CImageSet::ReCreateImage); }

DWORD CImageSet::GetImageMemory(BOOL bPixelsOnly) const {
  DWORD dwBytes = 0;
  // Going through GetImage decodes every pending picture in range, so measuring a set loads all of
  // it.
  for (int i = m_nFirst; i <= m_nLast; i++)
    if (CImage* pImage = GetImage(i)) dwBytes += pImage->GetImageMemory(bPixelsOnly);
  return dwBytes;
}

int CImageSet::SetRleBlitType(int nType) {
  int n = 0;
  // As with memory, pending pictures in range are decoded. The answer sums what each image
  // reports, which is 0 for an image without a sprite.
  for (int i = m_nFirst; i <= m_nLast; i++)
    if (CImage* pImage = GetImage(i)) n += pImage->SetRleBlitType(nType);
  return n;
}

int CImageSet::SetRleSfxValue(DWORD dwValue) {
  int n = 0;
  for (int i = m_nFirst; i <= m_nLast; i++)
    if (CImage* pImage = GetImage(i)) n += pImage->SetRleSfxValue(dwValue);
  return n;
}

int CImageSet::SetRleClut(CColorLookup* pTable) {
  // A null table changes nothing and answers 0.
  if (!pTable) return 0;
  int n = 0;
  for (int i = m_nFirst; i <= m_nLast; i++)
    if (CImage* pImage = GetImage(i)) n += pImage->SetRleClut(pTable);
  return n;
}

int CImageSet::GetRleBlitType() const {
  CImage* pImage = GetFirstImage();
  // Answers 1 when the set yields no first image.
  return pImage ? pImage->GetRleBlitType() : 1;
}

DWORD CImageSet::GetRleSfxValue() const {
  CImage* pImage = GetFirstImage();
  return pImage ? pImage->GetRleSfxValue() : 1;
}

BOOL CImageSet::GetImageInfo(CImage* pImage, char* sNameOut, int* pNumberOut) const {
  if (!pImage) return 0;
  // Only decoded slots are searched, so a pending number never matches. The number answered is the
  // slot index.
  for (int i = 0; i < m_aImages.GetSize(); i++) {
    if (m_aImages[i] != pImage) continue;
    // The buffer must hold the set's name with its terminator, up to NAME_SIZE bytes.
    if (sNameOut) strcpy(sNameOut, m_sName);
    if (pNumberOut) *pNumberOut = i;
    return 1;
  }
  return 0;
}
