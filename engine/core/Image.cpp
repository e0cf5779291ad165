/*
 * Loads a picture into either a run-length sprite or an offscreen surface and draws it onto a page
 * for a visual. The Init overloads build from a resource item, raw bytes, a file path or a blank
 * size, and each frees any earlier picture first. RLE PID data becomes a CRLESprite; everything
 * else becomes a surface from the engine's draw manager, with the picture's offset read from a PID
 * or RID header. Draw places the picture by the visual's position, adjustment, offset and half
 * size, clips it, picks a blit from the visual's draw flags, and sends it through the shared
 * blitter.
 */
#include "engine/core/Image.h"

#include <climits>
#include <cstring>

#include "engine/core/ImageMgr.h"
#include "engine/core/Page.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/rezmgr/RezMgr.h"
#include "engine/rle/RLESprite.h"
#include "engine/world/WorldMgr.h"
#include "platform/ByteOrder.h"

namespace {

CImageBlitter s_DefaultBlitter;
// All images share this one blitter; SetBlitter with null puts the default back, so s_pBlitter is
// never null.
CImageBlitter* s_pBlitter = &s_DefaultBlitter;

// PID and RID headers: eight little-endian words ahead of the pixels.
const DWORD kPidHeaderBytes = 32;
// Bits of the header's flags word, read at byte 4: run-length pixels, and blit type 2 for the
// sprite.
const DWORD kPidFlagRle = 0x20;
const DWORD kPidFlagBlitType2 = 0x40;
// Surface caps of a system-memory image.
const DWORD kCapsSysMem = 0x800;
// Blit flags of the mirrored and flipped draws: the effects record and the
// source colour key.
const DWORD kBltMirrorFlags = 0x8800;
// Effects of the mirrored and flipped draws (left-right, up-down).
const DWORD kFxMirrorLeftRight = 2;
const DWORD kFxMirrorUpDown = 4;
// Object flags of a visual read by drawing.
const DWORD kObjWorldCoords = 0x40000;
const DWORD kObjNoSysMemCopy = 0x8000000;

}  // namespace

// ===========================================================================
// CImageBlitter

HRESULT CImageBlitter::BltFast(CDirectSurf* pDest, int x, int y, CDirectSurf* pSrc, RECT* pSrcRect, DWORD dwMode) {
  // Each method only forwards to the surface or sprite, so a replacement blitter set through
  // SetBlitter sees every draw.
  return pDest->BltFast(x, y, pSrc, pSrcRect, dwMode);
}

HRESULT CImageBlitter::Blt(CDirectSurf* pDest, RECT* pDestRect, CDirectSurf* pSrc, RECT* pSrcRect, DWORD dwFlags,
                           DDBLTFX* pFx) {
  return pDest->Blt(pDestRect, pSrc, pSrcRect, dwFlags, pFx);
}

int CImageBlitter::BltAlpha(CDirectSurf* pDest, RECT* pDestRect, CDirectSurf* pSrc, RECT* pSrcRect, int nAlpha,
                            const CDirectSurfReColor* pReColor) {
  return pDest->BltAlpha(pDestRect, pSrc, pSrcRect, nAlpha, pReColor);
}

int CImageBlitter::BltAlphaMask(CDirectSurf* pDest, RECT* pDestRect, CDirectSurf* pSrc, RECT* pSrcRect, int nAlpha,
                                const CDirectSurfReColor* pReColor) {
  return pDest->BltAlphaMask(pDestRect, pSrc, pSrcRect, nAlpha, pReColor);
}

int CImageBlitter::BltAdd(CDirectSurf* pDest, RECT* pDestRect, CDirectSurf* pSrc, RECT* pSrcRect,
                          const CDirectSurfReColor* pReColor) {
  return pDest->BltAdd(pDestRect, pSrc, pSrcRect, pReColor);
}

BOOL CImageBlitter::RleBlt(CRLESprite* pSprite, const RECT* pDestRect, CDirectSurf* pDest, const RECT* pSrcRect,
                           BOOL bMirror, BOOL bFlip) {
  return pSprite->Blt(pDestRect, pDest, pSrcRect, bMirror, bFlip);
}

// ===========================================================================
// CImage

void CImage::SetBlitter(CImageBlitter* pBlitter) { s_pBlitter = pBlitter ? pBlitter : &s_DefaultBlitter; }

CImageBlitter* CImage::GetBlitter() { return s_pBlitter; }

// Matches the marker anywhere in the name, with a dash or an underscore, in lower or upper case;
// for example "hero_sm" asks for system memory.
BOOL CImage::NameWantsSysMem(const char* sName) {
  if (!sName) return 0;
  return strstr(sName, "-sm") || strstr(sName, "-SM") || strstr(sName, "_sm") || strstr(sName, "_SM");
}

// Only view pages (type 2) and virtual pages (type 3) have a surface; for any other page Draw
// finds no target and draws nothing.
CDirectSurf* CImage::GetPageSurface(CPage* pPage) {
  if (!pPage) return nullptr;
  switch (pPage->GetType()) {
    case 2: return static_cast<CViewPage*>(pPage)->GetSurface();
    case 3: return static_cast<CVirtPage*>(pPage)->GetSurface();
    default: return nullptr;
  }
}

CImage::CImage(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags),
      m_nWidth(0),
      m_nHeight(0),
      m_nHalfWidth(0),
      m_nHalfHeight(0),
      m_nOffsetX(0),
      m_nOffsetY(0),
      m_dwBltFastTrans(DDBLTFAST_WAIT),
      m_pSurface(nullptr),
      m_pRle(nullptr) {}

CImage::~CImage() { CImage::Term(); }

CDirectDrawMgr* CImage::GetDDrawMgr() const { return m_pTrov ? m_pTrov->GetDirectDrawMgr() : nullptr; }

// Forgets the surface and the sprite without freeing them, unlike Term.
void CImage::Clear() {
  m_nWidth = m_nHeight = 0;
  m_pSurface = nullptr;
  m_pRle = nullptr;
}

void CImage::Term() {
  m_nWidth = m_nHeight = 0;
  if (m_pSurface) {
    CDirectDrawMgr* pMgr = GetDDrawMgr();
    if (pMgr)
      pMgr->RemoveSurface(m_pSurface);
    else
      delete m_pSurface;
    m_pSurface = nullptr;
  }
  delete m_pRle;
  m_pRle = nullptr;
}

// Half sizes round down. With width 7 the half is 3, so with no offsets the picture covers x-3 to
// x+3 and its centre column lies at x.
void CImage::TakeSize(int nWidth, int nHeight) {
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_nHalfWidth = nWidth >> 1;
  m_nHalfHeight = nHeight >> 1;
}

BOOL CImage::Init(CRezItm* pItem, BOOL bUseKey) {
  if (!pItem) return 0;
  // A type the image manager does not know gives 0 and fails before the item is loaded.
  const int nType = CImageMgr::GetImageType(pItem->GetType());
  if (nType == 0) return 0;
  const BYTE* pData = pItem->Load();
  if (!pData) return 0;
  const BOOL bResult = Init(pData, nType, pItem->GetSize(), bUseKey, NameWantsSysMem(pItem->GetName()));
  // The item is unloaded whatever the result of Init.
  pItem->UnLoad();
  return bResult;
}

BOOL CImage::Init(const BYTE* pData, int nType, DWORD dwSize, BOOL bUseKey, BOOL bSysMem) {
  // Term comes after the argument check, so bad arguments keep the current picture; past this
  // point the old picture is gone even when the new one fails.
  if (nType < IMAGE_TYPE_BMP || nType > IMAGE_TYPE_CUSTOM || !pData) return 0;
  Term();
  m_nOffsetX = m_nOffsetY = 0;
  // The offset comes from the header only when the data holds at least 32 bytes; shorter PID or
  // RID data keeps offset 0.
  const BOOL bHeader = (nType == IMAGE_TYPE_PID || nType == IMAGE_TYPE_RID) && dwSize >= kPidHeaderBytes;
  const DWORD dwPidFlags = bHeader ? ReadLE32(pData + 4) : 0;

  // The RLE load needs the view page's depth to fit a byte (1 to 255); without a page manager or a
  // view page it fails.
  if (nType == IMAGE_TYPE_PID && (dwPidFlags & kPidFlagRle)) {
    CPageMgr* pPages = m_pTrov ? m_pTrov->GetPageMgr() : nullptr;
    CViewPage* pView = pPages ? pPages->GetViewPage() : nullptr;
    const int nDepth = pView ? pView->GetDepth() : 0;
    CRLESprite* pSprite = new CRLESprite;
    if (nDepth <= 0 || nDepth > 255 || !pSprite->Load(pData, dwSize, BYTE(nDepth))) {
      delete pSprite;
      return 0;
    }
    m_pRle = pSprite;
    TakeSize(pSprite->GetWidth(), pSprite->GetHeight());
    // Run-length pictures always draw with the source colour key.
    m_dwBltFastTrans = DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY;
    m_nOffsetX = int(ReadLE32(pData + 16));
    m_nOffsetY = int(ReadLE32(pData + 20));
    if (dwPidFlags & kPidFlagBlitType2) m_pRle->SetBlitType(2);
    // Success needs a positive width; a sprite that loads with zero width stays in m_pRle until
    // Term frees it.
    return m_nWidth > 0;
  }

  CDirectDrawMgr* pMgr = GetDDrawMgr();
  if (!pMgr) return 0;
  // JPG and JP2 pictures never take a colour key and always go to system memory.
  const BOOL bNeverKeyed = nType == IMAGE_TYPE_JPG || nType == IMAGE_TYPE_JP2;
  const DWORD dwKey = bUseKey && !bNeverKeyed ? CImageMgr::GetSourceColorKey() : DDMGR_NO_KEY;
  const BOOL bWantSysMem = bSysMem || bNeverKeyed || CImageMgr::IsSysMemWanted();
  m_pSurface = pMgr->AddOffscreenSurface(pData, nType, dwSize, bWantSysMem ? kCapsSysMem : 0, dwKey);
  if (!m_pSurface) return 0;
  // The offsets are read only after the surface exists, so a failed surface leaves them at 0.
  if (bHeader) {
    m_nOffsetX = int(ReadLE32(pData + 16));
    m_nOffsetY = int(ReadLE32(pData + 20));
  }
  TakeSize(m_pSurface->GetWidth(), m_pSurface->GetHeight());
  // The fast-blit mode takes the colour key only when the surface reports transparency.
  m_dwBltFastTrans = m_pSurface->IsTransparent() ? DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY : DDBLTFAST_WAIT;
  return 1;
}

BOOL CImage::Init(const char* sPath, BOOL bUseKey) {
  if (!sPath) return 0;
  Term();
  CDirectDrawMgr* pMgr = GetDDrawMgr();
  if (!pMgr) return 0;
  m_nOffsetX = m_nOffsetY = 0;
  const DWORD dwKey = bUseKey ? CImageMgr::GetSourceColorKey() : DDMGR_NO_KEY;
  m_pSurface = pMgr->AddOffscreenSurface(sPath, CImageMgr::IsSysMemWanted() ? kCapsSysMem : 0, dwKey);
  if (!m_pSurface) return 0;
  TakeSize(m_pSurface->GetWidth(), m_pSurface->GetHeight());
  m_dwBltFastTrans = m_pSurface->IsTransparent() ? DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY : DDBLTFAST_WAIT;
  return 1;
}

BOOL CImage::Init(int nWidth, int nHeight, BOOL bUseKey, BOOL bSysMem) {
  Term();
  CDirectDrawMgr* pMgr = GetDDrawMgr();
  if (!pMgr || nWidth <= 0 || nHeight <= 0) return 0;
  m_nOffsetX = m_nOffsetY = 0;
  const DWORD dwKey = bUseKey ? CImageMgr::GetSourceColorKey() : DDMGR_NO_KEY;
  const BOOL bWantSysMem = bSysMem || CImageMgr::IsSysMemWanted();
  m_pSurface = pMgr->AddOffscreenSurface(nWidth, nHeight, 0, bWantSysMem ? kCapsSysMem : 0, dwKey);
  if (!m_pSurface) return 0;
  TakeSize(m_pSurface->GetWidth(), m_pSurface->GetHeight());
  m_dwBltFastTrans = m_pSurface->IsTransparent() ? DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY : DDBLTFAST_WAIT;
  return 1;
}

BOOL CImage::Restore(CRezItm* pItem, BOOL bUseKey) {
  // Nothing is done unless the surface is lost. A surface that cannot be restored is rebuilt from
  // the item; a restored one is reloaded from the item's data.
  if (!m_pSurface || !m_pSurface->IsLost()) return 1;
  if (m_pSurface->Restore() != DD_OK) {
    Term();
    return Init(pItem, bUseKey);
  }
  if (!pItem) return 0;
  const int nType = CImageMgr::GetImageType(pItem->GetType());
  const BYTE* pData = pItem->Load();
  if (!pData || pItem->GetSize() == 0) return 0;
  const BOOL bResult = m_pSurface->Load(GetDDrawMgr(), pData, nType, pItem->GetSize(),
                                          bUseKey ? CImageMgr::GetSourceColorKey() : DDMGR_NO_KEY);
  pItem->UnLoad();
  return bResult;
}

BOOL CImage::ReCreate(CRezItm* pItem, BOOL bUseKey) {
  if (!pItem) return 0;
  Term();
  return Init(pItem, bUseKey);
}

BOOL CImage::Copy(CImage* pSource) {
  // Works only between two surface images of the same size; the target is cleared to 0 before the
  // source is blitted over it.
  if (!pSource || pSource->IsRle() || IsRle() || !m_pSurface || !pSource->GetSurface()) return 0;
  if (pSource->GetWidth() != m_nWidth || pSource->GetHeight() != m_nHeight) return 0;
  m_pSurface->Fill(0);
  return m_pSurface->Blt(pSource->GetSurface()) == DD_OK;
}

// The argument is ignored, and the result is 1 even without a surface.
int CImage::Invert(int) {
  if (m_pSurface) m_pSurface->Invert();
  return 1;
}

// Mirroring the pixels is not needed: drawing mirrors with a blit effect.
int CImage::Mirror(int) { return 1; }

int CImage::Mirvert(int nUnused) {
  Invert(nUnused);
  return Mirror(nUnused);
}

// The corners are inclusive: a 10 by 4 image gives (0, 0, 9, 3).
void CImage::GetRect(RECT* pRect) const {
  if (!pRect) return;
  pRect->left = 0;
  pRect->top = 0;
  pRect->right = m_nWidth - 1;
  pRect->bottom = m_nHeight - 1;
}

int CImage::SetRleBlitType(int nType) {
  if (!m_pRle) return 0;
  m_pRle->SetBlitType(DWORD(nType));
  return 1;
}

int CImage::SetRleSfxValue(DWORD dwValue) {
  if (!m_pRle) return 0;
  m_pRle->SetSFXValue(int(dwValue));
  return 1;
}

int CImage::SetRleClut(CColorLookup* pTable) {
  if (!m_pRle || !pTable) return 0;
  m_pRle->SetColorLookup(pTable);
  return 1;
}

// Without a sprite the blit type reads as 1 and the effect value as 0.
int CImage::GetRleBlitType() const { return m_pRle ? int(m_pRle->GetBlitType()) : 1; }

DWORD CImage::GetRleSfxValue() const { return m_pRle ? DWORD(m_pRle->GetSFXValue()) : 0; }

DWORD CImage::GetImageMemory(BOOL bPixelsOnly) const {
  DWORD dwBytes;
  if (m_pRle) {
    dwBytes = m_pRle->GetMemSize();
  } else {
    // Surface bytes are width times height, times 2 at depth 16 or 3 at depth 24, else times 1; a
    // 10 by 10 image at depth 16 gives 200.
    dwBytes = DWORD(m_nWidth) * DWORD(m_nHeight);
    const int nDepth = m_pSurface ? m_pSurface->GetDepth() : 0;
    if (nDepth == 16) dwBytes *= 2;
    if (nDepth == 24) dwBytes *= 3;
  }
  return bPixelsOnly ? dwBytes : dwBytes + 52;
}

// ---- Drawing ----

BOOL CImage::Draw(CVisual* pVisual, CPage* pPage) {
  if (!pVisual) return 0;
  CLocation& loc = pVisual->GetLocation();
  // The index stays -1 unless the picture is drawn; every early return below leaves it that way.
  loc.m_nIndex = -1;
  const DWORD dwDraw = pVisual->GetDrawFlags();
  if (dwDraw & VISUAL_HIDDEN) return 1;
  // A hidden or blinked-off visual, a page without a surface or an empty image all return 1:
  // drawing nothing does not count as failing.
  if ((dwDraw & VISUAL_BLINK) && !pVisual->UpdateBlink(CTrovObj::s_timeDelta)) return 1;
  CDirectSurf* pDest = GetPageSurface(pPage);
  if (!pDest || m_nWidth <= 0 || m_nHeight <= 0 || (!m_pSurface && !m_pRle)) return 1;

  const BOOL bMirror = (dwDraw & VISUAL_MIRROR) != 0;
  const BOOL bFlip = (dwDraw & VISUAL_FLIP) != 0;
  const BOOL bWorld = pVisual->IsFlagSet(kObjWorldCoords);

  // The picture's rectangle on the page (64-bit: an unplaced visual lies at
  // the far left of the int range).
  long long left = bMirror ? (long long)pVisual->GetX() - pVisual->GetAdjX() - m_nOffsetX - m_nHalfWidth
                           : (long long)pVisual->GetX() + pVisual->GetAdjX() + m_nOffsetX - m_nHalfWidth;
  // Example without mirroring: x 100, adjustment 0, offset 2 and width 10 give left 100 + 2 - 5 =
  // 97; mirrored, the adjustment and offset change sides, giving 100 - 2 - 5 = 93.
  long long top = bFlip ? (long long)pVisual->GetY() - pVisual->GetAdjY() - m_nOffsetY - m_nHalfHeight
                        : (long long)pVisual->GetY() + pVisual->GetAdjY() + m_nOffsetY - m_nHalfHeight;
  if (bWorld) {
    // World coordinates go through WorldToLocal only when they fit an int; beyond that range
    // nothing is drawn.
    if (left < INT_MIN || left > INT_MAX || top < INT_MIN || top > INT_MAX) return 1;
    int x = int(left), y = int(top);
    pVisual->WorldToLocal(&x, &y);
    left = x;
    top = y;
  }
  // Right and bottom are inclusive: left 97 with width 10 gives right 106.
  const long long right = left + m_nWidth - 1, bottom = top + m_nHeight - 1;

  // The clip bounds, inclusive.
  long long cl, ct, cr, cb;
  // A world visual clips to the world manager's view rectangle; any other visual clips to its own
  // clip rectangle or else to the whole page.
  if (bWorld && pVisual->GetWorldMgr()) {
    const CTrovRect view = pVisual->GetWorldMgr()->GetViewRect();
    cl = view.left;
    ct = view.top;
    cr = view.right;
    cb = view.bottom;
  } else if (!pVisual->HasClipRect()) {
    cl = 0;
    ct = 0;
    cr = pPage->GetWidth() - 1;
    cb = pPage->GetHeight() - 1;
  } else {
    const CTrovRect& clip = pVisual->GetClipRect();
    cl = clip.left;
    ct = clip.top;
    cr = clip.right;
    cb = clip.bottom;
  }
  // The visible part is the overlap of picture and clip. For example, columns 97 to 106 clipped to
  // 0 to 99 give 97 to 99, width 3; an empty overlap draws nothing.
  const long long vl = left > cl ? left : cl, vt = top > ct ? top : ct;
  const long long vr = right < cr ? right : cr, vb = bottom < cb ? bottom : cb;
  const long long vw = vr - vl + 1, vh = vb - vt + 1;
  if (vw <= 0 || vh <= 0) return 1;

  // Source columns and rows: measured from the right or bottom edge when
  // mirrored or flipped.
  const long long sl = bMirror ? right - vr : vl - left;
  // Example: mirrored, with right 106 clipped to 99, the source starts at column 7, because a
  // mirrored picture's first columns land on the right.
  const long long st = bFlip ? bottom - vb : vt - top;

  const BOOL bSysMemOff = pVisual->IsFlagSet(kObjNoSysMemCopy);
  // Forced system-memory copying is turned off for this draw only and turned back on after it,
  // whichever blit runs.
  if (bSysMemOff) pDest->SetAndSaveForceSysMemCopyOff(1);

  CImageBlitter* pBlit = s_pBlitter;
  if (m_pRle) {
    // Run-length sprites take inclusive rectangles; the sprite mirrors the
    // columns itself, so they stay in drawn order.
    RECT rcSrc = {LONG(vl - left), LONG(st), LONG(vl - left + vw - 1), LONG(st + vh - 1)};
    RECT rcDest = {LONG(vl), LONG(vt), LONG(vr), LONG(vb)};
    if (pVisual->ExistRleInfo()) {
      // These settings go onto the image's own sprite, so they stay for later draws of this image
      // until another visual sets them.
      m_pRle->SetBlitType(DWORD(pVisual->GetRleBlitType()), pVisual->GetRleClut());
      if (!bMirror && !bFlip) m_pRle->SetSFXValue(int(pVisual->GetRleSfxValue()));
    }
    pBlit->RleBlt(m_pRle, &rcDest, pDest, &rcSrc, bMirror, bFlip);
  } else {
    // Surface blits take right and bottom exclusive, hence the +1; for example sl 7 with vw 3
    // gives columns 7 to 10.
    RECT rcSrc = {LONG(sl), LONG(st), LONG(sl + vw), LONG(st + vh)};
    RECT rcDest = {LONG(vl), LONG(vt), LONG(vr + 1), LONG(vb + 1)};
    // Mirroring or flipping takes priority over every other draw flag and fills the image
    // manager's shared effects record.
    if (bMirror || bFlip) {
      DDBLTFX& fx = CImageMgr::s_ddBltFx;
      fx.dwDDFX = (bMirror ? kFxMirrorLeftRight : 0) | (bFlip ? kFxMirrorUpDown : 0);
      pBlit->Blt(pDest, &rcDest, m_pSurface, &rcSrc, kBltMirrorFlags, &fx);
    } else if (dwDraw & VISUAL_CUSTOMBLT) {
      // The other cases are tried in order: custom blit, additive, recolour (alpha added when set,
      // else 0), plain alpha, the surface's own alpha mask, and last the fast blit with the keyed
      // mode chosen at load.
      pBlit->Blt(pDest, &rcDest, m_pSurface, &rcSrc, pVisual->GetCustomBlitFlags() | DDBLT_WAIT,
                 pVisual->GetCustomBlitFx());
    } else if (dwDraw & VISUAL_ADDITIVE) {
      pBlit->BltAdd(pDest, &rcDest, m_pSurface, &rcSrc, (dwDraw & VISUAL_RECOLOR) ? pVisual->GetReColor() : nullptr);
    } else if (dwDraw & VISUAL_RECOLOR) {
      pBlit->BltAlpha(pDest, &rcDest, m_pSurface, &rcSrc, (dwDraw & VISUAL_ALPHA) ? pVisual->GetAlphaValue() : 0,
                      pVisual->GetReColor());
    } else if (dwDraw & VISUAL_ALPHA) {
      pBlit->BltAlpha(pDest, &rcDest, m_pSurface, &rcSrc, pVisual->GetAlphaValue(), nullptr);
    } else if (m_pSurface->GetAlphaMask()) {
      pBlit->BltAlphaMask(pDest, &rcDest, m_pSurface, &rcSrc, 0, nullptr);
    } else {
      pBlit->BltFast(pDest, int(vl), int(vt), m_pSurface, &rcSrc, m_dwBltFastTrans);
    }
  }
  if (bSysMemOff) pDest->RestoreForceSysMemCopyOff();

  // The location records the visible rectangle on the page, inclusive, and index 0 marks a drawn
  // picture.
  loc.m_ptPos.x = LONG(vl);
  loc.m_ptPos.y = LONG(vt);
  loc.m_Rect.Set(LONG(vl), LONG(vt), LONG(vr), LONG(vb));
  loc.m_Size.cx = LONG(vw);
  loc.m_Size.cy = LONG(vh);
  loc.m_nIndex = 0;
  return 1;
}

BOOL CImage::Draw(CPage* pPage, int x, int y, DWORD dwDrawFlags) {
  // Each overload keeps its own static visual, which is given this call's position and flags
  // before the draw.
  static CVisual s_Visual;
  s_Visual.Init(m_pTrov, 0, x, y, dwDrawFlags, 0);
  return Draw(&s_Visual, pPage);
}

BOOL CImage::Draw(CPage* pPage, int x, int y, const RECT* pClipRect, DWORD dwDrawFlags) {
  static CVisual s_Visual;
  s_Visual.Init(m_pTrov, 0, x, y, dwDrawFlags, 0);
  // A clip rectangle stays in force for later draws that pass none.
  if (pClipRect) s_Visual.SetClipRect(*pClipRect);
  return Draw(&s_Visual, pPage);
}
