/*
 * Helpers that the game's screens share for sprites, pages, images and sounds; each does nothing
 * and answers 0, false or null when a manager or surface it needs is missing. The sprite helpers
 * first collect the dynamic manager's sprites of an id into a vector, then act on them. Removal
 * flags sprites and, when asked, purges every flagged sprite at once. Flying sprites are added
 * under one id, with their path or endpoints, timing and command kept in their logic's variables.
 * Text is drawn onto the work and back pages or onto an image's surface. Transparent text is drawn
 * into an off-screen picture whose colour and alpha are then copied onto the image. The sound
 * helpers start a fade and wait while keeping the effects updated.
 */
#include "game/app/SpriteUtils.h"

#include <algorithm>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Page.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Sound.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/dsound/DirectSoundMgrStreamRez.h"
#include "game/app/BaseState.h"
#include "lib/font/ZepDrawTextZepFontDirSurf.h"
#include "lib/font/ZepText.h"
#include "lib/funcs/ZepFuncSimpProjectile.h"
#include "lib/image/ZepComputeMaskFromColor.h"
#include "lib/std/ZepTime.h"
#include "platform/WinTime.h"

namespace {

// Every helper works on the game's engine, g_pTrov (a test may point it at
// an engine of its own); none of them does anything without it.
bool SpritesEngineValid() { return g_pTrov && g_pTrov->IsValid(); }
// Calls one of the engine's manager getters through a member pointer, so each accessor is one
// line. It only checks that g_pTrov is set, not that the engine is valid, and answers null without
// one.
template <class M>
M* Mgr(M* (CTrov::*get)() const) {
  return g_pTrov ? (g_pTrov->*get)() : nullptr;
}
CDynamicMgr* DynMgr() { return Mgr(&CTrov::GetDynamicMgr); }

// The sprites with the id (collected first: the sprite walk has one shared
// cursor, and what is done to each may walk again).
std::vector<CSprite*> SpritesWithID(DWORD dwID) {
  std::vector<CSprite*> out;
  CDynamicMgr* pMgr = DynMgr();
  if (!pMgr) return out;
  // No dynamic manager gives an empty vector, which counts as no sprites everywhere below.
  for (CSprite* p = pMgr->GetFirstSprite(); p; p = pMgr->GetNextSprite())
    if (p->GetID() == dwID) out.push_back(p);
  return out;
}

// False for a sprite without logic, so such a sprite is never in any state.
bool InState(CSprite* p, DWORD dwState) { return p->GetLogic() && p->GetLogic()->GetState() == dwState; }

void RemoveFlaggedIf(bool bNow) {
  // Purges every flagged sprite, not only the ones this call flagged.
  if (bNow && DynMgr()) DynMgr()->RemoveAllFlagged();
}

// Flags the chosen sprites of the id; how many had the id.
template <class F>
int RemoveWithID(DWORD dwID, bool bNow, F pick) {
  if (!SpritesEngineValid()) return 0;
  const std::vector<CSprite*> sprites = SpritesWithID(dwID);
  for (CSprite* p : sprites)
    if (pick(p)) p->Remove();
  RemoveFlaggedIf(bNow);
  // The count is of the sprites with the id, not of those flagged. With three sprites of the id
  // and one in the wanted state, one is flagged and 3 is answered.
  return int(sprites.size());
}

CDirectSurf* WorkSurface() {
  CPageMgr* pPages = Mgr(&CTrov::GetPageMgr);
  // Null when there is no page manager. Otherwise it is the work page's surface, obtained through
  // CImage::GetPageSurface.
  return pPages ? CImage::GetPageSurface(pPages->GetWorkPage()) : nullptr;
}
CDirectSurf* BackSurface() {
  CPageMgr* pPages = Mgr(&CTrov::GetPageMgr);
  // Also null when the page manager has no back page.
  return pPages && pPages->GetBackPage() ? pPages->GetBackPage()->GetSurface() : nullptr;
}
CDirectSurf* SurfaceOf(CImage* pImage) { return pImage ? pImage->GetSurface() : nullptr; }

// The destination rectangle of a whole source with its hot spot on (x, y).
RECT HotSpotRect(CImage* pSrc, int x, int y) {
  RECT rc;
  // For example, a 40x30 image with halves 20 and 15, placed at (100, 50), gives left 80, top 35,
  // right 120, bottom 65.
  rc.left = x - pSrc->GetHalfWidth();
  rc.top = y - pSrc->GetHalfHeight();
  rc.right = rc.left + pSrc->GetWidth();
  rc.bottom = rc.top + pSrc->GetHeight();
  return rc;
}

RECT WholeRect(CImage* pImage) {
  RECT rc = {0, 0, pImage->GetWidth(), pImage->GetHeight()};
  return rc;
}

// The text-drawing object set up as the text helpers share it.
bool DrawTextOn(CDirectSurf* pSurf, const char* sText, const char* sFont, int nSize, KITRGBQUAD colour,
                UINT nFormat, RECT* pRect, bool bShadow, bool bKeepVertical, int nShadowOffset) {
  CZepDrawTextZepFontDirSurf draw;
  // Answers false only when the drawing object cannot be set up on the surface; otherwise it
  // answers the result of Draw.
  if (!draw.Init(pSurf, &g_ZepText)) return false;
  draw.SetFont(sFont);
  draw.SetTextFormat(nFormat);
  draw.SetFontSize(nSize);
  draw.SetTextColor(colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
  draw.SetTextBkMode(1);
  // The shadow offset is set only with bShadow, and a rectangle only when one is given; otherwise
  // the object keeps its own defaults.
  if (bShadow) draw.SetShadowOffset(nShadowOffset, nShadowOffset);
  if (bKeepVertical) draw.SetCenterVertically(false);
  if (pRect) draw.SetRect(pRect->left, pRect->top, pRect->right, pRect->bottom);
  return draw.Draw(sText);
}

// Null and empty strings are both refused.
bool IsText(const char* s) { return s && *s; }

}  // namespace

// ---------------------------------------------------------------------------
// Sprites by id, brand and logic state

int Utils_RemoveSpriteID(DWORD dwID, bool bNow) {
  // Every sprite of the id is flagged, whatever its logic.
  return RemoveWithID(dwID, bNow, [](CSprite*) { return true; });
}

int Utils_RemoveSpriteBrand(DWORD dwBrand, bool bNow) {
  if (!SpritesEngineValid()) return 0;
  // A brand names at most one sprite, so this answers 1 when that sprite was found and flagged,
  // and 0 otherwise.
  CSprite* p = DynMgr()->GetSpriteFromBrand(dwBrand);
  if (!p) return 0;
  p->Remove();
  RemoveFlaggedIf(bNow);
  return 1;
}

int Utils_RemoveSpritesWithIDAndLogicState(DWORD dwID, DWORD dwState, bool bNow) {
  return RemoveWithID(dwID, bNow, [dwState](CSprite* p) { return InState(p, dwState); });
}

int Utils_RemoveSpritesWithIDAndNotLogicState(DWORD dwID, DWORD dwState, bool bNow) {
  // Sprites without logic are kept, as are the ones already in the state.
  return RemoveWithID(dwID, bNow, [dwState](CSprite* p) { return p->GetLogic() && !InState(p, dwState); });
}

int Utils_GetNumSpritesWithID(DWORD dwID) { return int(SpritesWithID(dwID).size()); }

int Utils_GetNumSpritesWithIDAndLogicState(DWORD dwID, DWORD dwState) {
  const std::vector<CSprite*> sprites = SpritesWithID(dwID);
  return int(std::count_if(sprites.begin(), sprites.end(), [dwState](CSprite* p) { return InState(p, dwState); }));
}

bool Utils_ExistSpriteID(DWORD dwID) { return !SpritesWithID(dwID).empty(); }

// The range is inclusive at both ends. The manager's walk is used directly and stops at the first
// match, because nothing is done to the sprites.
bool Utils_ExistSpriteIDRange(DWORD dwLow, DWORD dwHigh) {
  CDynamicMgr* pMgr = DynMgr();
  if (!pMgr) return false;
  for (CSprite* p = pMgr->GetFirstSprite(); p; p = pMgr->GetNextSprite())
    if (p->GetID() >= dwLow && p->GetID() <= dwHigh) return true;
  return false;
}

bool Utils_ExistSpriteWithIDAndLogicState(DWORD dwID, DWORD dwState) {
  return Utils_GetSpriteWithIDAndLogicState(dwID, dwState) != nullptr;
}

CSprite* Utils_GetSpriteWithIDAndLogicState(DWORD dwID, DWORD dwState) {
  // Answers the first sprite of the id in the state, in the manager's order.
  for (CSprite* p : SpritesWithID(dwID))
    if (InState(p, dwState)) return p;
  return nullptr;
}

int Utils_SetStateForSpriteID(DWORD dwID, DWORD dwState) {
  // Only sprites with logic are counted. The state is set without calling the logic, so it takes
  // effect on the logic's next run.
  int n = 0;
  for (CSprite* p : SpritesWithID(dwID)) {
    if (!p->GetLogic()) continue;
    p->GetLogic()->SetState(dwState);
    n++;
  }
  return n;
}

int Utils_SetStateForSpriteIDIfNotState(DWORD dwID, DWORD dwState, DWORD dwExcept) {
  int n = 0;
  for (CSprite* p : SpritesWithID(dwID)) {
    // Sprites already in dwExcept keep it. For example, when dwExcept equals dwState, sprites
    // already there are skipped and not counted.
    if (!p->GetLogic() || p->GetLogic()->GetState() == dwExcept) continue;
    p->GetLogic()->SetState(dwState);
    n++;
  }
  return n;
}

void Utils_SendStateToSprite(CSprite* pSprite, DWORD dwState) {
  if (!pSprite || !pSprite->GetLogic()) return;
  CLogic* pLogic = pSprite->GetLogic();
  const DWORD dwOld = pLogic->GetState();
  // Runs the logic once as if the sprite were in dwState, then puts back the state it had, so the
  // sprite carries on from where it was. Any state that the call itself sets is overwritten by the
  // restore.
  pLogic->SetState(dwState);
  pLogic->Call(pSprite);
  pLogic->SetState(dwOld);
}

int Utils_SendStateToSpriteID(DWORD dwID, DWORD dwState) {
  int n = 0;
  for (CSprite* p : SpritesWithID(dwID)) {
    if (!p->GetLogic()) continue;
    Utils_SendStateToSprite(p, dwState);
    n++;
  }
  return n;
}

void Utils_SendStateToSpriteBrand(DWORD dwBrand, DWORD dwState) {
  // A brand with no sprite does nothing, because the null sprite is refused.
  if (DynMgr()) Utils_SendStateToSprite(DynMgr()->GetSpriteFromBrand(dwBrand), dwState);
}

void Utils_UpdateSpriteLogicFunction(CSprite* pSprite) {
  if (pSprite && pSprite->GetLogic()) pSprite->GetLogic()->Call(pSprite);
}

int Utils_UpdateSpriteLogicFunctionForID(DWORD dwID) {
  const std::vector<CSprite*> sprites = SpritesWithID(dwID);
  // Calls each logic once in its current state. The answer counts every sprite of the id, with
  // logic or without.
  for (CSprite* p : sprites) Utils_UpdateSpriteLogicFunction(p);
  return int(sprites.size());
}

bool Utils_IsPointInSprite(CSprite* pSprite, int x, int y, int nMarginX, int nMarginY) {
  if (!pSprite || !pSprite->GetImage()) return false;
  CImage* pImage = pSprite->GetImage();
  // The margin widens each side. For example, a sprite at x 100 with a 40-wide image (half 20) and
  // margin 5 gives left 75 and right 75+5+39+5 = 124, so x 124 is inside and x 125 is not.
  const int nLeft = pSprite->GetX() - pImage->GetHalfWidth() - nMarginX;
  const int nTop = pSprite->GetY() - pImage->GetHalfHeight() - nMarginY;
  const int nRight = nLeft + nMarginX + (pImage->GetWidth() - 1) + nMarginX;
  const int nBottom = nTop + nMarginY + (pImage->GetHeight() - 1) + nMarginY;
  return x >= nLeft && x <= nRight && y >= nTop && y <= nBottom;
}

// ---------------------------------------------------------------------------
// Flying sprites

namespace {
CSprite* AddFlying(int x, int y, int z, const char* sLogic, const char* sImageSet, int nImage) {
  CDynamicMgr* pMgr = DynMgr();
  CSprite* pSprite = pMgr ? pMgr->AddSprite(UTILS_FLYING_SPRITE_ID, x, y, z, sLogic, 0) : nullptr;
  if (!pSprite || !pSprite->GetLogic()) return pSprite;
  // The image is set only when its set exists in the image manager. A sprite without logic is
  // answered as it is, with no image set.
  if (sImageSet && Mgr(&CTrov::GetImageMgr) && Mgr(&CTrov::GetImageMgr)->GetImageSet(sImageSet))
    pSprite->SetImage(sImageSet, nImage);
  return pSprite;
}

CSprite* AddProjectile(int x0, int y0, int x1, int y1, int z, int nApexY, DWORD dwStart, DWORD dwEnd,
                       const char* sImageSet, int nImage, int nCommand, int nCommandParam) {
  // The path is made before the sprite so that the start position can come from it. On each way
  // out where no logic takes it, it is deleted.
  CZepFuncSimpProjectileYFlip* pPath = new CZepFuncSimpProjectileYFlip();
  pPath->Init_g(768, int(dwStart) + 50, x0, y0, x1, y1, int(dwEnd - dwStart), nApexY, true, true);
  int x = x0, y = y0;
  // x and y start at x0, y0. GetPos fills them with the path's position at dwStart, which is where
  // the sprite is placed.
  pPath->GetPos(int(dwStart), x, y);
  CSprite* pSprite = AddFlying(x, y, z, "FlyingObjectLogic", sImageSet, nImage);
  if (!pSprite || !pSprite->GetLogic()) {
    delete pPath;
    return pSprite;
  }
  CLogic* pLogic = pSprite->GetLogic();
  pLogic->m_pUser1 = pPath;
  // The logic owns the path from here: a sprite removed before its first
  // frame still gets the deletion call that frees it.
  pSprite->SetFlag(DYN_CALLONDELETE);
  // Variables 15 and 16 hold the command and its parameter.
  pLogic->m_aryVars[15] = DWORD(nCommand);
  pLogic->m_aryVars[16] = DWORD(nCommandParam);
  return pSprite;
}
}  // namespace

CSprite* Utils_AddFlyingSprite(int x0, int y0, int x1, int y1, int z, int nApexY, DWORD dwStart, DWORD dwEnd,
                               const char* sImageSet, int nImage, int nCommand, int nCommandParam,
                               bool bFramesForward, bool bFramesBackward, bool bTrail) {
  CSprite* pSprite =
      AddProjectile(x0, y0, x1, y1, z, nApexY, dwStart, dwEnd, sImageSet, nImage, nCommand, nCommandParam);
  if (!pSprite || !pSprite->GetLogic()) return pSprite;
  DWORD* v = pSprite->GetLogic()->m_aryVars;
  // Slots 66 and 67 hold the start and end times; 17 to 19 hold the frame and trail choices as 0
  // or 1.
  v[66] = dwStart;
  v[67] = dwEnd;
  v[17] = bFramesForward ? 1 : 0;
  v[18] = bFramesBackward ? 1 : 0;
  v[19] = bTrail ? 1 : 0;
  return pSprite;
}

CSprite* Utils_AddFlyingAlphaSprite(int x0, int y0, int x1, int y1, int z, int nApexY, DWORD dwStart, DWORD dwEnd,
                                    const char* sImageSet, int nImage, BYTE byAlpha, int nCommand,
                                    int nCommandParam) {
  CSprite* pSprite =
      AddProjectile(x0, y0, x1, y1, z, nApexY, dwStart, dwEnd, sImageSet, nImage, nCommand, nCommandParam);
  // Only a missing sprite answers null. A sprite without logic still gets the alpha drawing.
  if (!pSprite) return nullptr;
  pSprite->SetDrawFlag(VISUAL_ALPHA);
  pSprite->SetAlphaValue(byAlpha);
  return pSprite;
}

CSprite* Utils_AddDirectFlyingAlphaSprite(int x0, int y0, int x1, int y1, int z, DWORD dwStart, DWORD dwEnd,
                                          const char* sImageSet, int nImage, BYTE byAlpha, bool bStepFrames,
                                          int nCommand, int nCommandParam) {
  // There is no path object here. Both endpoints go into variables 1 to 4 (x0, x1, y0, y1) and the
  // times into 66 and 67.
  CSprite* pSprite = AddFlying(x0, y0, z, "DirectFlyingObjectLogic", sImageSet, nImage);
  if (!pSprite || !pSprite->GetLogic()) return pSprite;
  DWORD* v = pSprite->GetLogic()->m_aryVars;
  v[15] = DWORD(nCommand);
  v[16] = DWORD(nCommandParam);
  v[66] = dwStart;
  v[67] = dwEnd;
  v[1] = DWORD(x0);
  v[2] = DWORD(x1);
  v[3] = DWORD(y0);
  v[4] = DWORD(y1);
  v[27] = bStepFrames ? 1 : 0;
  v[28] = 0;
  // An alpha of 0 leaves the sprite drawn without the alpha flag, not invisible.
  if (byAlpha != 0) {
    pSprite->SetDrawFlag(VISUAL_ALPHA);
    pSprite->SetAlphaValue(byAlpha);
  }
  return pSprite;
}

// ---------------------------------------------------------------------------
// Text on pages and images

bool Utils_DrawTextToPages(const char* sText, const char* sFont, int nSize, KITRGBQUAD colour, UINT nFormat,
                           RECT* pRect, bool bShadow, bool bKeepVertical) {
  // Answers true once text and font are given, whatever the drawing did. A missing work page draws
  // nothing.
  if (!IsText(sText) || !sFont) return false;
  CDirectSurf* pWork = WorkSurface();
  if (pWork) {
    DrawTextOn(pWork, sText, sFont, nSize, colour, nFormat, pRect, bShadow, bKeepVertical, 2);
    // The overlay this serves is redrawn every frame: it never reaches the
    // back page, the work page gets it a second time instead.
    if (BackSurface()) DrawTextOn(pWork, sText, sFont, nSize, colour, nFormat, pRect, bShadow, bKeepVertical, 2);
  }
  return true;
}

bool Utils_DrawTextToPagesIncludingSysMemCopy(const char* sText, const char* sFont, int nSize, KITRGBQUAD colour,
                                              UINT nFormat, RECT* pRect, bool bShadow, bool bKeepVertical) {
  if (!IsText(sText) || !sFont) return false;
  // Draws once, on the work page only.
  if (CDirectSurf* pWork = WorkSurface())
    DrawTextOn(pWork, sText, sFont, nSize, colour, nFormat, pRect, bShadow, bKeepVertical, 2);
  return true;
}

bool Utils_DrawTextToImage(CImage* pImage, const char* sText, const char* sFont, int nSize, KITRGBQUAD colour,
                           UINT nFormat, RECT* pRect, bool bShadow, bool bKeepVertical) {
  if (!pImage || !IsText(sText) || !sFont) return false;
  // Images get a shadow offset of 1, while the page helpers use 2.
  if (CDirectSurf* pSurf = SurfaceOf(pImage))
    DrawTextOn(pSurf, sText, sFont, nSize, colour, nFormat, pRect, bShadow, bKeepVertical, 1);
  return true;
}

bool Utils_DrawTextToImageIncludingSysMemCopy(CImage* pImage, const char* sText, const char* sFont, int nSize,
                                              KITRGBQUAD colour, UINT nFormat, RECT* pRect, bool bShadow,
                                              bool bKeepVertical) {
  // Behaves exactly as Utils_DrawTextToImage.
  return Utils_DrawTextToImage(pImage, sText, sFont, nSize, colour, nFormat, pRect, bShadow, bKeepVertical);
}

bool Utils_DrawZepTextToPages(const char* sText, RECT* pRect, const char* sFont, int nWidth, int nHeight,
                              DWORD dwColour, BYTE byAlpha, int nShadowX, int nShadowY, DWORD dwShadowColour,
                              BYTE byShadowAlpha, int nLineSpacing, UINT nFlags, int nCharSpacing) {
  if (!pRect) return false;
  // Both pages must exist. The work page is drawn before the back page is checked, so a missing
  // back page answers false after the work page already holds the text.
  CDirectSurf* aSurf[2] = {WorkSurface(), BackSurface()};
  for (CDirectSurf* pSurf : aSurf) {
    if (!pSurf) return false;
    ZepDrawText(pSurf, sText, *pRect, sFont, nWidth, nHeight, dwColour, byAlpha, nShadowX, nShadowY, dwShadowColour,
                byShadowAlpha, nLineSpacing, nFlags, nCharSpacing);
  }
  return true;
}

bool Utils_DrawZepTextToPages(const char* sText, RECT* pRect, const ZepFontInfo_struct* pFont, int nCharSpacing) {
  if (!pFont) return false;
  // Size, colours, alphas and shadow come from the font record, with line spacing 0. Each alpha is
  // cut to a byte.
  return Utils_DrawZepTextToPages(sText, pRect, pFont->name, pFont->nCharWidth64, pFont->nCharHeight64,
                                  pFont->dwColor, BYTE(pFont->dwAlpha), pFont->nShadowDx, pFont->nShadowDy,
                                  pFont->dwShadowColor, BYTE(pFont->dwShadowAlpha), 0, pFont->nFlags, nCharSpacing);
}

bool Utils_DrawZepTextToImage(CImage* pImage, const char* sText, RECT* pRect, const char* sFont, int nWidth,
                              int nHeight, DWORD dwColour, BYTE byAlpha, int nShadowX, int nShadowY,
                              DWORD dwShadowColour, BYTE byShadowAlpha, int nLineSpacing, UINT nFlags,
                              int nCharSpacing) {
  CDirectSurf* pSurf = SurfaceOf(pImage);
  if (!pSurf || !pRect) return false;
  ZepDrawText(pSurf, sText, *pRect, sFont, nWidth, nHeight, dwColour, byAlpha, nShadowX, nShadowY, dwShadowColour,
              byShadowAlpha, nLineSpacing, nFlags, nCharSpacing);
  return true;
}

bool Utils_DrawZepTextToImage(CImage* pImage, const char* sText, RECT* pRect, const ZepFontInfo_struct* pFont,
                              int nCharSpacing) {
  if (!pImage || !pFont) return false;
  return Utils_DrawZepTextToImage(pImage, sText, pRect, pFont->name, pFont->nCharWidth64, pFont->nCharHeight64,
                                  pFont->dwColor, BYTE(pFont->dwAlpha), pFont->nShadowDx, pFont->nShadowDy,
                                  pFont->dwShadowColor, BYTE(pFont->dwShadowAlpha), 0, pFont->nFlags, nCharSpacing);
}

int Utils_GetZepTextWidth(const char* sText, const char* sFont, int nHeight, int nCharSpacing) {
  // Null or empty text answers 0, as do a failed layout and an extent whose right edge is not past
  // its left.
  if (!sText || !sText[0]) return 0;
  int l = 0, t = 0, r = 0, b = 0;
  // Laid out only: no target, one line, its extent.
  if (!g_ZepText.Draw((CDirectSurf*)nullptr, sText, l, t, r, b, sFont, 0, nHeight, 0, 255, 0, 0, 0, 0, 0,
                      ZEPTEXT_NO_WRAP | ZEPTEXT_EXTENT, nCharSpacing))
    return 0;
  return r > l ? r - l : 0;
}

int Utils_FitZepTextHeight(const char* sText, const char* sFont, int nHeight, int nMinHeight, int nWidth,
                           int nCharSpacing) {
  // The size falls in steps of a sixteenth of the start size. For example, height 32 with minimum
  // 20 tries 32, 30 … 22, and answers 20 when none fits; 20 itself is never measured.
  const int nStep = std::max(1, nHeight / 16);
  for (int h = nHeight; h > nMinHeight; h -= nStep)
    if (Utils_GetZepTextWidth(sText, sFont, h, nCharSpacing) <= nWidth) return h;
  return nMinHeight;
}

namespace {

// Swaps the low and high colour bytes and drops bits above 23. For example, 0x00112233 becomes
// 0x00332211.
unsigned long SwapRedBlue(unsigned long c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

struct TextPiece {
  // A piece with null text is skipped when drawing.
  const char* sText;
  RECT rect;
  UINT nFlags;
};

// Draws the pieces into a kit picture twice (white for the mask, then in
// the record's colours) and copies colour and alpha onto the image.
bool DrawTransparentPieces(const TextPiece* pPieces, int nPieces, CImage* pImage, const ZepFontInfo_struct* pFont) {
  CDirectSurf* pSurf = SurfaceOf(pImage);
  if (!pSurf || !pFont) return false;
  // The target gets an alpha mask of 255 when it has none, because the result is copied into it.
  if (!pSurf->GetAlphaMask()) pSurf->CreateAlphaMask(255);
  const int w = pSurf->GetWidth(), h = pSurf->GetHeight();

  CKitImage kit;
  // A 24-bit picture the size of the target is cleared to black and made fully opaque before any
  // text is drawn.
  if (!kit.Create(DWORD(w), DWORD(h), 24) || !kit.AlphaCreate()) return false;
  kit.Clear(0);
  kit.AlphaSet(BYTE(255));

  auto drawAll = [&](unsigned long dwColour, BYTE byAlpha, unsigned long dwShadow, BYTE byShadowAlpha) {
    for (int i = 0; i < nPieces; i++) {
      if (!pPieces[i].sText) continue;
      int l = pPieces[i].rect.left, t = pPieces[i].rect.top, r = pPieces[i].rect.right, b = pPieces[i].rect.bottom;
      g_ZepText.Draw(&kit, pPieces[i].sText, l, t, r, b, pFont->name, pFont->nCharWidth64, pFont->nCharHeight64,
                     dwColour, byAlpha, pFont->nShadowDx, pFont->nShadowDy, dwShadow, byShadowAlpha, 0,
                     pPieces[i].nFlags, 0);
    }
  };
  drawAll(0xFFFFFF, 255, 0xFFFFFF, 255);
  ZepComputeMaskFromColor(kit, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 255, 255, 255, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
  // Between the passes, every pixel's colour is set back to black, so only the second pass leaves
  // colour.
  for (long y = 0; y < h; y++)
    for (long x = 0; x < w; x++) kit.SetPixelColor(x, y, KitRGB(0, 0, 0), false);
  // The record's colours are 0x00RRGGBB (surface order); the picture takes
  // 0x00BBGGRR.
  drawAll(SwapRedBlue(pFont->dwColor), BYTE(pFont->dwAlpha), SwapRedBlue(pFont->dwShadowColor),
          BYTE(pFont->dwShadowAlpha));

  CDirectDrawMgr* pMgr = Mgr(&CTrov::GetDirectDrawMgr);
  CDirectSurf temp;
  // The picture is wrapped in a temporary surface, so that its colour and alpha go onto the whole
  // target in one BltCopyAlphaMask.
  if (!pMgr || !temp.InitKitImage(pMgr, &kit, 0, 0)) return false;
  RECT rc = {0, 0, w, h};
  return pSurf->BltCopyAlphaMask(&rc, &temp, &rc) != 0;
}

}  // namespace

bool Utils_DrawZepTextToTransparentImage(const char* sText, CImage* pImage, const ZepFontInfo_struct* pFont) {
  if (!sText || !pImage || !pFont || !pImage->GetSurface()) return false;
  // The single piece covers the whole surface, with its right and bottom at width - 1 and height -
  // 1.
  const TextPiece piece = {sText, {0, 0, pImage->GetSurface()->GetWidth() - 1, pImage->GetSurface()->GetHeight() - 1},
                           pFont->nFlags};
  return DrawTransparentPieces(&piece, 1, pImage, pFont);
}

bool Utils_DrawZepLeftMidRightTextToTransparentImage(const char* sLeft, const char* sMiddle, const char* sRight,
                                                     RECT* pLeftRect, RECT* pMiddleRect, RECT* pRightRect,
                                                     UINT nLeftFlags, UINT nMiddleFlags, UINT nRightFlags,
                                                     CImage* pImage, const ZepFontInfo_struct* pFont) {
  if (!pImage || !pFont || !pImage->GetSurface()) return false;
  const RECT none = {0, 0, 0, 0};
  // A null rectangle pointer drops that piece's text and so skips the piece; any of the three can
  // be left out.
  const TextPiece pieces[3] = {{pLeftRect ? sLeft : nullptr, pLeftRect ? *pLeftRect : none, nLeftFlags},
                               {pMiddleRect ? sMiddle : nullptr, pMiddleRect ? *pMiddleRect : none, nMiddleFlags},
                               {pRightRect ? sRight : nullptr, pRightRect ? *pRightRect : none, nRightFlags}};
  return DrawTransparentPieces(pieces, 3, pImage, pFont);
}

// ---------------------------------------------------------------------------
// Pages and images

bool Utils_Darken(int nPercent) {
  CDirectSurf* pWork = WorkSurface();
  CDirectSurf* pBack = BackSurface();
  // Both pages must exist; the whole of each is set to the percentage.
  if (!pWork || !pBack) return false;
  pWork->SetBrightness(nPercent, nullptr);
  pBack->SetBrightness(nPercent, nullptr);
  return true;
}

bool Utils_DarkenRect(RECT* pRect, int nPercent) {
  CDirectSurf* pWork = WorkSurface();
  CDirectSurf* pBack = BackSurface();
  // Nothing is changed unless the rectangle and both pages exist.
  if (!pRect || !pWork || !pBack) return false;
  pWork->SetBrightness(nPercent, pRect);
  pBack->SetBrightness(nPercent, pRect);
  return true;
}

bool Utils_ScreenImageToPagesBlit(CImage* pImage, RECT* pRect) {
  CDirectSurf* pSrc = SurfaceOf(pImage);
  CDirectSurf* pWork = WorkSurface();
  CDirectSurf* pBack = BackSurface();
  // The same rectangle is used on the source and on both pages, so the image is read at the
  // screen's coordinates.
  if (!pSrc || !pRect || !pWork || !pBack) return false;
  pWork->Blt(pRect, pSrc, pRect, DDBLT_WAIT, nullptr);
  pBack->Blt(pRect, pSrc, pRect, DDBLT_WAIT, nullptr);
  return true;
}

bool Utils_ImageToImageBlit(CImage* pDst, CImage* pSrc, int x, int y) {
  if (!SurfaceOf(pDst) || !SurfaceOf(pSrc)) return false;
  RECT rc = HotSpotRect(pSrc, x, y);
  pDst->GetSurface()->Blt(&rc, pSrc->GetSurface(), nullptr, DDBLT_WAIT, nullptr);
  return true;
}

bool Utils_ImageToImageBlitTrans(CImage* pDst, CImage* pSrc, int x, int y) {
  if (!SurfaceOf(pDst) || !SurfaceOf(pSrc)) return false;
  RECT rc = HotSpotRect(pSrc, x, y);
  pDst->GetSurface()->Blt(&rc, pSrc->GetSurface(), nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
  return true;
}

bool Utils_ImageToImageBlitTrans(CImage* pDst, CImage* pSrc) {
  if (!SurfaceOf(pDst) || !SurfaceOf(pSrc)) return false;
  pDst->GetSurface()->Blt(pSrc->GetSurface());
  return true;
}

bool Utils_ImageToImageBlitTransWithAlpha(CImage* pDst, CImage* pSrc, int x, int y, int nAlpha) {
  if (!SurfaceOf(pDst) || !SurfaceOf(pSrc)) return false;
  RECT rc = HotSpotRect(pSrc, x, y);
  RECT src = WholeRect(pSrc);
  pDst->GetSurface()->BltAlpha(&rc, pSrc->GetSurface(), &src, nAlpha);
  return true;
}

bool Utils_ImageToImageBlit(CImage* pDst, RECT* pDstRect, CImage* pSrc, RECT* pSrcRect) {
  if (!SurfaceOf(pDst) || !SurfaceOf(pSrc)) return false;
  pDst->GetSurface()->Blt(pDstRect, pSrc->GetSurface(), pSrcRect, DDBLT_WAIT, nullptr);
  return true;
}

bool Utils_ImageToImageBlitTrans(CImage* pDst, RECT* pDstRect, CImage* pSrc, RECT* pSrcRect) {
  if (!SurfaceOf(pDst) || !SurfaceOf(pSrc)) return false;
  pDst->GetSurface()->Blt(pDstRect, pSrc->GetSurface(), pSrcRect, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
  return true;
}

bool Utils_ImageToImageBlitCopyAlphaMask(CImage* pDst, CImage* pSrc, int x, int y) {
  if (!SurfaceOf(pDst) || !SurfaceOf(pSrc)) return false;
  RECT rc = HotSpotRect(pSrc, x, y);
  RECT src = WholeRect(pSrc);
  return pDst->GetSurface()->BltCopyAlphaMask(&rc, pSrc->GetSurface(), &src) != 0;
}

bool Utils_ImageToImageBlitCopyAlphaMask(CImage* pDst, RECT* pDstRect, CImage* pSrc, RECT* pSrcRect) {
  if (!SurfaceOf(pDst) || !SurfaceOf(pSrc)) return false;
  return pDst->GetSurface()->BltCopyAlphaMask(pDstRect, pSrc->GetSurface(), pSrcRect) != 0;
}

bool Utils_ImageCopy(CImage* pDst, CImage* pSrc, bool bAlphaOnly) {
  if (!pDst || !pSrc) return false;
  if (!bAlphaOnly) return pDst->Copy(pSrc) != 0;
  if (!SurfaceOf(pDst) || !SurfaceOf(pSrc)) return false;
  // The alpha-only copy first gives the target a mask of 255, then copies the source's mask over
  // the source's size.
  pDst->GetSurface()->CreateAlphaMask(255);
  RECT rc = WholeRect(pSrc);
  return pDst->GetSurface()->BltCopyAlphaMask(&rc, pSrc->GetSurface(), &rc) != 0;
}

bool Utils_CopyImage(CImage* pDst, CImage* pSrc, bool bCopyAlpha, bool bCreateAlpha) {
  // A failed plain copy answers false before any alpha work. With bCreateAlpha the new mask is
  // 255, and bCopyAlpha then overwrites it over the source's size.
  if (!pDst || !pSrc || !pDst->Copy(pSrc)) return false;
  if (bCreateAlpha) pDst->GetSurface()->CreateAlphaMask(255);
  if (bCopyAlpha) {
    RECT rc = WholeRect(pSrc);
    return pDst->GetSurface()->BltCopyAlphaMask(&rc, pSrc->GetSurface(), &rc) != 0;
  }
  return true;
}

void Utils_TileImage(CImage* pImage) {
  CFixedMgr* pFixed = Mgr(&CTrov::GetFixedMgr);
  if (!pImage || !pFixed || pImage->GetWidth() <= 0 || pImage->GetHeight() <= 0) return;
  // Tiles from the origin over 1024x768. For example, a 300x200 image lands at x 0, 300, 600, 900
  // and y 0, 200, 400, 600, which is 16 tiles; the last row and column pass the edge.
  for (int y = 0; y < 768; y += pImage->GetHeight())
    for (int x = 0; x < 1024; x += pImage->GetWidth()) pFixed->AddTile(x, y, pImage, 0);
}

void Utils_TileImage(const char* sImageSet, int nIndex) {
  CImageMgr* pImages = Mgr(&CTrov::GetImageMgr);
  if (!sImageSet || !pImages) return;
  Utils_TileImage(pImages->GetImage(sImageSet, nIndex));
}

void Utils_TileImageToImage(CImage* pDst, RECT* pRect, CImage* pSrc) {
  if (!SurfaceOf(pDst) || !SurfaceOf(pSrc) || !pRect) return;
  const int w = pSrc->GetWidth(), h = pSrc->GetHeight();
  if (w <= 0 || h <= 0) return;
  // A rectangle exactly the source's size takes one whole blit.
  if (pRect->right - pRect->left == w && pRect->bottom - pRect->top == h) {
    pDst->GetSurface()->Blt(pRect, pSrc->GetSurface(), nullptr, DDBLT_WAIT, nullptr);
    return;
  }
  // Pieces at the right and bottom are cut to the rectangle. For example, width 100 with 40-wide
  // tiles gives pieces 40, 40 and 20 wide. A start exactly on the edge gives an empty piece, which
  // is skipped.
  for (int y = pRect->top; y <= pRect->bottom; y += h) {
    for (int x = pRect->left; x <= pRect->right; x += w) {
      RECT dst = {x, y, std::min(x + w, int(pRect->right)), std::min(y + h, int(pRect->bottom))};
      if (dst.right <= dst.left || dst.bottom <= dst.top) continue;
      RECT src = {0, 0, dst.right - dst.left, dst.bottom - dst.top};
      pDst->GetSurface()->Blt(&dst, pSrc->GetSurface(), &src, DDBLT_WAIT, nullptr);
    }
  }
}

// ---------------------------------------------------------------------------
// Sound

namespace {
// True while the sound device still lists any effect.
bool HasSoundEffects() {
  CDirectSoundMgrStreamRez* pDevice = Mgr(&CTrov::GetDirectSoundMgr);
  return pDevice && pDevice->GetEffectList().GetFirstEffect() != nullptr;
}
}  // namespace

void Utils_UpdateSoundEffectsSnooze(DWORD dwMs) {
  CSoundMgr* pSounds = Mgr(&CTrov::GetSoundMgr);
  // A zero wait returns at once, without an update.
  if (!pSounds || dwMs == 0) return;
  const DWORD dwStart = timeGetTime();
  for (;;) {
    pSounds->UpdateEffects();
    const DWORD dwElapsed = timeGetTime() - dwStart;
    // The effects are updated at least once. The loop ends when no effect is left or the time is
    // up, whichever comes first.
    if (!HasSoundEffects() || dwElapsed >= dwMs) break;
    // Input keeps flowing while the fade runs.
    Sleep(0);
    // The remaining time is at least 1 here, so the snooze is 0 to 4 ms. For example, with 3 ms
    // left it is 2.
    Zep_Snooze(std::min<DWORD>(5, dwMs - dwElapsed) - 1);
  }
}

void Utils_QuickFadeSound(const char* sName, DWORD dwMs) {
  CSoundMgr* pSounds = Mgr(&CTrov::GetSoundMgr);
  // Returns with nothing done when sound is off.
  if (!pSounds || !sName || !pSounds->IsSoundOn()) return;
  CSound* pSound = pSounds->GetSound(sName);
  if (!pSound || !pSound->IsBufPlaying()) return;
  // Only a playing sound fades. The call then blocks for up to dwMs while the fade runs.
  pSound->FadeBufVolume(0, dwMs, 1);
  Utils_UpdateSoundEffectsSnooze(dwMs);
}
