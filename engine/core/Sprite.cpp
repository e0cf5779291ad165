/*
 * Implements CSprite, a dynamic object drawn from one image of an image set and driven by an
 * animation program. ShowImage picks the image by set and number, and the stepping methods build
 * wrap or clamp rules on it. Each frame, Erase restores the previously drawn rectangle from the
 * back page and keeps it. Swap or SwapSafe then copy the old and new rectangles to the view.
 * Archive saves and restores the image choice and the sound by name, after the animation program
 * and before the CDynamic state.
 */
#include "engine/core/Sprite.h"

#include <cstring>

#include "engine/core/Ani.h"
#include "engine/core/AniMgr.h"
#include "engine/core/Archiver.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Page.h"
#include "engine/core/PageMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "engine/world/Plane.h"
#include "engine/world/WorldMgr.h"
#include "platform/ByteOrder.h"

// Image number -1 and an all-ones reserved word are the no-image state that Term and ClearImage
// restore.
CSprite::CSprite(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CDynamic(pTrov, dwID, dwFlags),
      m_dwReserved(0xFFFFFFFFu),
      m_nImage(-1),
      m_pImageSet(nullptr),
      m_pImage(nullptr),
      m_pSound(nullptr),
      m_AniProg(pTrov, dwID, dwFlags) {}

CSprite::~CSprite() { CSprite::Term(); }

// The image fields are reset but m_pSound is not; Init clears it instead.
void CSprite::Term() {
  m_dwReserved = 0xFFFFFFFFu;
  m_nImage = -1;
  m_pImageSet = nullptr;
  m_pImage = nullptr;
  CDynamic::Term();
}

BOOL CSprite::Init(int x, int y, int z, CLogic* pTemplate) {
  m_pSound = nullptr;
  // The animation program is bound to this sprite before CDynamic::Init runs.
  m_AniProg.Init(this);
  return CDynamic::Init(x, y, z, pTemplate);
}

BOOL CSprite::Draw(CPage* pWork) {
  // Nothing is drawn without a current image; the image draws itself, given the sprite.
  if (!m_pImage) return 0;
  return m_pImage->Draw(this, pWork);
}

// Choosing images.

void CSprite::ShowImage(int nNumber) {
  m_nImage = nNumber;
  // Callers must have a set. A number the set has no image for leaves m_pImage null, which
  // IncImage, AddImage and SubImage test in order to wrap or clamp.
  m_pImage = m_pImageSet->GetImage(nNumber);
}

void CSprite::SetImage(CImageSet* pSet, int nNumber) {
  if (!pSet) return;
  m_pImageSet = pSet;
  ShowImage(nNumber);
}

void CSprite::SetImage(CImageSet* pSet) {
  // A null set changes nothing, unlike the name overloads, which drop the current set when the
  // name is not found.
  if (pSet) SetImage(pSet, pSet->GetFirstImageIndex());
}

int CSprite::SetImage(const char* pSetName, int nNumber) {
  CImageMgr* pMgr = m_pTrov ? m_pTrov->GetImageMgr() : nullptr;
  // On failure the set is dropped and 0 is returned; when the set is found, nNumber is returned.
  m_pImageSet = pMgr && pSetName ? pMgr->GetImageSet(pSetName) : nullptr;
  if (!m_pImageSet) return 0;
  ShowImage(nNumber);
  return nNumber;
}

BOOL CSprite::SetImage(const char* pSetName) {
  CImageMgr* pMgr = m_pTrov ? m_pTrov->GetImageMgr() : nullptr;
  m_pImageSet = pMgr && pSetName ? pMgr->GetImageSet(pSetName) : nullptr;
  if (!m_pImageSet) return 0;
  ShowImage(m_pImageSet->GetFirstImageIndex());
  return 1;
}

void CSprite::SetImage(int nNumber) {
  if (m_pImageSet) ShowImage(nNumber);
}

BOOL CSprite::SetFirstImage() {
  if (!m_pImageSet) return 0;
  ShowImage(m_pImageSet->GetFirstImageIndex());
  return 1;
}

BOOL CSprite::SetLastImage() {
  if (!m_pImageSet) return 0;
  ShowImage(m_pImageSet->GetLastImageIndex());
  return 1;
}

// Steps forward and wraps: in a set 1..5, image 5 goes to 6, which has no image, so image 1 is
// shown.
void CSprite::IncImage() {
  if (!m_pImageSet) return;
  ShowImage(m_nImage + 1);
  if (!m_pImage) ShowImage(m_pImageSet->GetFirstImageIndex());
}

BOOL CSprite::DecImage() {
  if (!m_pImageSet) return 0;
  // Steps back and wraps at the first index: in 1..5, image 1 becomes 5.
  if (m_nImage == m_pImageSet->GetFirstImageIndex())
    ShowImage(m_pImageSet->GetLastImageIndex());
  else
    ShowImage(m_nImage - 1);
  return 1;
}

BOOL CSprite::AddImage(int nStep) {
  if (!m_pImageSet) return 0;
  // Clamps instead of wrapping: at 3 in 1..5, a step of 4 reaches 7, which has no image, so image
  // 5 is shown.
  ShowImage(m_nImage + nStep);
  if (!m_pImage) SetLastImage();
  return 1;
}

BOOL CSprite::SubImage(int nStep) {
  if (!m_pImageSet) return 0;
  // Stepping below the set clamps to the first image.
  ShowImage(m_nImage - nStep);
  if (!m_pImage) SetFirstImage();
  return 1;
}

// The same reset as Term, without ending the CDynamic part.
void CSprite::ClearImage() {
  m_dwReserved = 0xFFFFFFFFu;
  m_nImage = -1;
  m_pImageSet = nullptr;
  m_pImage = nullptr;
}

BOOL CSprite::UnloadCurrentImage() {
  if (!m_pImageSet || m_nImage == -1) return 0;
  // Only the image leaves the set. The set and number stay, and m_pImage is cleared because the
  // set no longer holds that image.
  const BOOL bResult = m_pImageSet->RemoveImage(m_nImage);
  m_pImage = nullptr;
  return bResult;
}

BOOL CSprite::GetImageRange(int& nFirst, int& nLast) const {
  if (!m_pImageSet) return 0;
  nFirst = m_pImageSet->GetFirstImageIndex();
  nLast = m_pImageSet->GetLastImageIndex();
  return 1;
}

// Animation.

void CSprite::SetAni(CAni* pAni, BOOL bRunNow) {
  m_AniProg.SetAni(pAni);
  // With bRunNow set, the new program advances at once by this frame's time step.
  if (bRunNow) UpdateAni();
}

BOOL CSprite::SetAni(const char* pName, BOOL bRunNow) {
  CAniMgr* pMgr = m_pTrov ? m_pTrov->GetAniMgr() : nullptr;
  CAni* pAni = pMgr ? pMgr->GetAni(pName) : nullptr;
  // An unknown name or a missing manager leaves the running animation unchanged.
  if (!pAni) return 0;
  SetAni(pAni, bRunNow);
  return 1;
}

int CSprite::UpdateAni() { return m_AniProg.Update(CTrovObj::s_timeDelta); }

BOOL CSprite::SetSound(const char* pName) {
  CSoundMgr* pMgr = m_pTrov ? m_pTrov->GetSoundMgr() : nullptr;
  // The sound is found through CAniCmd's lookup hook, which receives the manager even when it is
  // null. A failed lookup keeps the previous sound.
  CSound* pSound = pName && CAniCmd::s_pfnFindSound ? CAniCmd::s_pfnFindSound(pMgr, pName) : nullptr;
  if (!pSound) return 0;
  m_pSound = pSound;
  return 1;
}

BOOL CSprite::IsImageRectVisible() const {
  if (!m_pImage) return 0;
  const int nHalfW = m_pImage->GetHalfWidth();
  const int nHalfH = m_pImage->GetHalfHeight();
  // The image reaches half its width and height to each side of the sprite's point, and every
  // comparison includes its edges.
  if (IsFlagSet(DYN_WORLDCOORDS)) {
    // Without a main plane there is no rectangle to meet.
    CWorldMgr* pWorld = m_pTrov ? m_pTrov->GetWorldMgr() : nullptr;
    CPlane* pPlane = pWorld ? pWorld->GetMainPlane() : nullptr;
    if (!pPlane) return 0;
    // World coordinates meet the part of the plane the view shows, not the
    // place on the page where it is shown.
    const CTrovRect& rc = pPlane->GetMapRect();
    return m_nX + nHalfW >= rc.left && m_nX - nHalfW <= rc.right && m_nY + nHalfH >= rc.top &&
           m_nY - nHalfH <= rc.bottom;
  }
  CPageMgr* pPages = m_pTrov ? m_pTrov->GetPageMgr() : nullptr;
  CViewPage* pView = pPages ? pPages->GetViewPage() : nullptr;
  if (!pView) return 0;
  // Screen coordinates are tested against 0..width-1 and 0..height-1: an image 64 wide at x -20
  // spans -52..12 and counts as visible.
  return m_nX + nHalfW >= 0 && m_nX - nHalfW < pView->GetWidth() && m_nY + nHalfH >= 0 &&
         m_nY - nHalfH < pView->GetHeight();
}

// Dirty rectangles.

BOOL CSprite::Erase(CPage* pWork, CVirtPage* pBack) {
  // The old location is kept first so SwapAreas can show where the sprite was as well as where it
  // is.
  m_PrevLocation = m_Location;
  // Index -1 marks a sprite not drawn since the last erase, which leaves nothing to restore.
  if (m_Location.m_nIndex == -1) return 1;
  CVirtPage* pPage = dynamic_cast<CVirtPage*>(pWork);
  if (pPage && pBack) {
    // The drawn rectangle is inclusive; the copy takes right and bottom as
    // the first column and row outside.
    RECT rc = m_Location.m_Rect.ToRect();
    // Example: a rectangle drawn 10..19 inclusive is copied with right 20.
    rc.right++;
    rc.bottom++;
    pPage->CopyRect(pBack, &rc);
  }
  // Until the next draw, a further Erase copies nothing.
  m_Location.m_nIndex = -1;
  return 1;
}

BOOL CSprite::SwapAreas(CViewPage* pView, CPage* pWork, BOOL bSafe) {
  CVirtPage* pPage = dynamic_cast<CVirtPage*>(pWork);
  if (!pView || !pPage) return 0;
  // Rectangles are inclusive, hence the +1 in each size; SwapSafe takes the DisplaySafe path with
  // MFC point and size types.
  auto show = [&](LONG l, LONG t, LONG r, LONG b) {
    POINT pt = {l, t};
    SIZE size = {r - l + 1, b - t + 1};
    if (bSafe) {
      CPoint ptArea(pt);
      CSize sizeArea(size.cx, size.cy);
      pView->DisplaySafe(pPage, ptArea, sizeArea);
    } else {
      pView->Display(pPage, pt, size);
    }
  };
  const CTrovRect& cur = m_Location.m_Rect;
  const CTrovRect& prev = m_PrevLocation.m_Rect;
  const BOOL bCur = m_Location.m_nIndex != -1;
  const BOOL bPrev = m_PrevLocation.m_nIndex != -1;
  if (bCur && bPrev) {
    // Overlapping or touching rectangles are shown as one box covering both: across, cur 10..19
    // and prev 15..24 give 10..24. Rectangles apart are shown separately, so the gap between them
    // is not copied.
    const BOOL bMeet =
        cur.left <= prev.right && prev.left <= cur.right && cur.top <= prev.bottom && prev.top <= cur.bottom;
    if (bMeet) {
      show(cur.left < prev.left ? cur.left : prev.left, cur.top < prev.top ? cur.top : prev.top,
           cur.right > prev.right ? cur.right : prev.right, cur.bottom > prev.bottom ? cur.bottom : prev.bottom);
    } else {
      show(cur.left, cur.top, cur.right, cur.bottom);
      show(prev.left, prev.top, prev.right, prev.bottom);
    }
  } else if (bCur) {
    show(cur.left, cur.top, cur.right, cur.bottom);
  } else if (bPrev) {
    show(prev.left, prev.top, prev.right, prev.bottom);
  }
  return 1;
}

BOOL CSprite::Swap(CViewPage* pView, CPage* pWork, CVirtPage*) { return SwapAreas(pView, pWork, 0); }

BOOL CSprite::SwapSafe(CViewPage* pView, CPage* pWork, CVirtPage*) { return SwapAreas(pView, pWork, 1); }

// Engine save.

int CSprite::Archive(CArchiver* pArchiver, int nPhase, DWORD dwFlags, long lExtra) {
  if (!pArchiver) return 0;
  // The animation program is archived first in every phase, so its data comes before the sprite
  // record in the stream.
  BOOL bOk = m_AniProg.Archive(pArchiver, nPhase, dwFlags, lExtra);
  BYTE record[SPRITE_RECORD_SIZE];
  // Phase 4 writes and phase 7 reads; other phases reach only the program and CDynamic.
  if (nPhase == 4) {
    memset(record, 0, sizeof(record));
    // The record holds three 4-byte words at 0, 4 and 8 (the reserved word, the image number, and
    // 1 if an image was shown), then the set name at 12 and the sound name at 140, each up to 127
    // characters in the zeroed record.
    const DWORD words[3] = {swap4bytes(m_dwReserved), swap4bytes(DWORD(m_nImage)), swap4bytes(m_pImage ? 1u : 0u)};
    memcpy(record, words, sizeof(words));
    if (m_pImageSet) strncpy(reinterpret_cast<char*>(record + 12), m_pImageSet->GetName(), 127);
    CSoundMgr* pSounds = m_pTrov ? m_pTrov->GetSoundMgr() : nullptr;
    // The sound is saved under the name the manager stores it by, which is empty once it is no
    // longer stored.
    if (m_pSound && pSounds) strncpy(reinterpret_cast<char*>(record + 140), pSounds->GetSoundName(m_pSound), 127);
    bOk = pArchiver->Write(record, sizeof(record)) && bOk;
  } else if (nPhase == 7) {
    if (!pArchiver->Read(record, sizeof(record))) {
      bOk = 0;
    } else {
      m_dwReserved = ReadLE32(record);
      m_nImage = int(ReadLE32(record + 4));
      const DWORD bHadImage = ReadLE32(record + 8);
      // Ends each name field, so even a full 127-character field reads as a terminated string.
      record[12 + 127] = 0;
      record[140 + 127] = 0;
      // Pointers are cleared first, so names that no longer resolve leave the sprite without a
      // set, an image or a sound.
      m_pImageSet = nullptr;
      m_pImage = nullptr;
      CImageMgr* pMgr = m_pTrov ? m_pTrov->GetImageMgr() : nullptr;
      if (pMgr && record[12]) m_pImageSet = pMgr->GetImageSet(reinterpret_cast<char*>(record + 12));
      // The image is looked up by the saved number only when one was shown at save time.
      if (m_pImageSet && bHadImage == 1) m_pImage = m_pImageSet->GetImage(m_nImage);
      m_pSound = nullptr;
      if (record[140]) SetSound(reinterpret_cast<char*>(record + 140));
    }
  }
  // CDynamic is archived even after a failure here, and both parts must succeed for a nonzero
  // result.
  return CDynamic::Archive(pArchiver, nPhase, dwFlags, lExtra) && bOk;
}
