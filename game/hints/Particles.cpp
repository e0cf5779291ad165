/*
 * Spawns two kinds of short-lived flying sprites. Particles_AddRandomInToOut picks, for each
 * particle, a random start inside the inner rectangle and an end out towards the outer one, then
 * hands the straight flight to a sprite helper. ExplodeImagePieces gives each image of a set its
 * own arc and alpha curve and stores both on a sprite's logic. ExplodeImagePiecesLogic then moves
 * the sprite along them each frame until the piece's end time. The logic owns the two curve
 * objects from then on, and ReleasePaths frees them either at the piece's own end or when the
 * sprite is deleted.
 */
#include "game/hints/Particles.h"

#include <cstdlib>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/GameGlobals.h"
#include "game/app/SpriteUtils.h"
#include "lib/funcs/ZepFuncPointList.h"
#include "lib/funcs/ZepFuncSimpProjectile.h"
#include "lib/std/ZepRand.h"

namespace {

// The arcs run upwards from the bottom of the back page.
const int kPieceBaseY = 768;
// The state a piece's logic sits in from its first frame until its end time.
const DWORD kPieceShown = 15;
// The piece logic's words: its end time.
const int kVarPieceEnd = 67;

struct PieceStart {
  int nStart;
  int x0, y0;
  int x1, y1;
};

// A random value of [lo, hi] of the outer extent, or its middle half when
// the start lies near the inner rectangle's centre.
int EndCoord(int v, int innerLo, int innerHi, int outerLo, int outerHi) {
  // Worked example: inner 100..299 gives nInner 200, centre 200 and a band of 50. With outer
  // 0..799, a start of 230 lies within the band, so its end is drawn from 200..599. A start of 120
  // lies left of centre and ends in 0..100, and a start of 290 ends in 299..799.
  const int nInner = innerHi - innerLo + 1;
  const int nCentre = innerLo + nInner / 2;
  if (abs(v - nCentre) < nInner / 4) {
    const int nOuter = outerHi - outerLo + 1;
    return Zep_GetRandom(outerLo + nOuter / 4, outerHi - nOuter / 4);
  }
  return v < nCentre ? Zep_GetRandom(outerLo, innerLo) : Zep_GetRandom(innerHi, outerHi);
}

void ReleasePaths(CLogic* pLogic) {
  delete static_cast<CZepFuncSimpProjectileYFlip*>(pLogic->m_pUser1);
  delete static_cast<CZepFuncPointList*>(pLogic->m_pUser2);
  pLogic->m_pUser1 = nullptr;
  pLogic->m_pUser2 = nullptr;
}

}  // namespace

int Particles_AddRandomInToOut(int nCount, int nSpeed, int z, const RECT& inner, const RECT& outer, DWORD,
                               DWORD dwMaxDelay, const char* sSetName, int nImage, bool bAnimate, bool bFade) {
  // Guards the division by nSpeed in the flight time; nothing is added.
  if (nSpeed <= 0) return 0;
  for (int i = 0; i < nCount; i++) {
    const int x0 = Zep_GetRandom(int(inner.left), int(inner.right));
    const int y0 = Zep_GetRandom(int(inner.top), int(inner.bottom));
    const int x1 = EndCoord(x0, inner.left, inner.right, outer.left, outer.right);
    const int y1 = EndCoord(y0, inner.top, inner.bottom, outer.top, outer.bottom);
    DWORD dwStart = g_dwGameTime;
    // Each particle draws its own start within [now, now + dwMaxDelay], so a burst spreads over
    // that window.
    if (dwMaxDelay > 0) dwStart = DWORD(Zep_GetRandom(int(g_dwGameTime), int(g_dwGameTime + dwMaxDelay)));
    // Flight time is the horizontal plus the vertical distance over the speed, in ms: 300 px
    // across and 100 px down at 200 px/s give 400 * 1000 / 200 = 2000 ms. The 64-bit product keeps
    // large distances from overflowing int.
    const DWORD dwFlight = DWORD((int64_t(abs(x1 - x0)) + abs(y1 - y0)) * 1000 / nSpeed);
    CSprite* pSprite = Utils_AddDirectFlyingAlphaSprite(x0, y0, x1, y1, z, dwStart, dwStart + dwFlight, sSetName,
                                                        nImage, 0, bAnimate, 0, 0);
    if (pSprite && pSprite->GetLogic()) pSprite->GetLogic()->m_aryVars[28] = bFade ? 1 : 0;
  }
  // The count asked for is returned whether or not each sprite was made.
  return nCount;
}

int ExplodeImagePieces(const char* sSetName, const int* xOffsets, const int* yOffsets, int nCount, int x, int y, int z,
                       int nWidth, int nHeight, int nRiseMin, int nRiseMax, int nDropMin, int nDropMax,
                       int nSpreadMin, int nSpreadMax, DWORD dwDuration, DWORD dwDelay, DWORD dwFadeStart,
                       DWORD dwSpriteID, int xShift, int yShift) {
  // Bad arguments return 0; from here on the result is 1 even when no piece is made.
  if (!sSetName || !xOffsets || !yOffsets || nCount < 1 || nRiseMin > nRiseMax || nDropMin > nDropMax ||
      nSpreadMin > nSpreadMax)
    return 0;
  CImageMgr* pImages = g_Trov.GetImageMgr();
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  CImageSet* pSet = pImages ? pImages->GetImageSet(sSetName) : nullptr;
  // A missing set or sprite manager adds nothing but still reports 1.
  if (!pSet || !pDyn) return 1;
  const DWORD dwStart = g_dwGameTime + dwDelay;
  // Offsets are relative to the picture's top-left corner; cx, cy below is each piece's centre
  // there.
  const int nLeft = x - nWidth / 2, nTop = y - nHeight / 2;
  for (int i = 0; i < nCount; i++) {
    CImage* pImage = pSet->GetImage(i + 1);
    if (!pImage) continue;
    const int cx = nLeft + xOffsets[i] + pImage->GetWidth() / 2;
    const int cy = nTop + yOffsets[i] + pImage->GetHeight() / 2;
    // Each piece flies left or right at random; xShift and yShift move every landing point alike,
    // and yShift moves the apex too.
    const int d = Zep_GetRandom(0, 1) == 0 ? -1 : 1;
    int x1 = cx + d * Zep_GetRandom(nSpreadMin, nSpreadMax) + xShift;
    // Keeps at least 1 px of sideways travel when the spread and xShift cancel out.
    if (x1 == cx) x1 = cx + d;
    int y1 = cy + Zep_GetRandom(nDropMin, nDropMax) + yShift;
    // Landing at least 5 px below the start and peaking at least 5 px above it keep every arc a
    // real rise and fall, whatever the ranges and yShift.
    if (y1 < cy + 5) y1 = cy + 5;
    int nApex = cy - Zep_GetRandom(nRiseMin, nRiseMax) + yShift;
    if (nApex > cy - 5) nApex = cy - 5;

    auto* pPath = new CZepFuncSimpProjectileYFlip();
    pPath->Init_g(kPieceBaseY, int(dwStart), cx, cy, x1, y1, int(dwDuration), nApex, true, false);
    // A piece whose arc goes nowhere is left out.
    int ax = cx, ay = cy, bx = cx, by = cy, ex = cx, ey = cy;
    // Samples the start, middle and end of the flight; three equal points mean the arc does not
    // move the piece.
    pPath->GetPos(int(dwStart), ax, ay);
    pPath->GetPos(int(dwStart + dwDuration / 2), bx, by);
    pPath->GetPos(int(dwStart + dwDuration), ex, ey);
    if (ax == bx && bx == ex && ay == by && by == ey) {
      delete pPath;
      continue;
    }
    auto* pFade = new CZepFuncPointList();
    // The fade curve holds 0 from the start to dwFadeStart, then climbs to 255 at dwDuration. The
    // logic passes its value to SetAlphaValue each frame, and the sprite also starts at 0 below.
    pFade->Init(double(dwStart), double(dwStart), false, 10);
    pFade->AddPoint(double(dwStart), 0, 0);
    pFade->AddPoint(double(dwStart + dwFadeStart), 0, 0);
    pFade->AddPoint(double(dwStart + dwDuration), 255, 0);

    CSprite* pSprite = pDyn->AddSprite(dwSpriteID, cx, cy, z, "ExplodeImagePiecesLogic", 0);
    // On failure both curves are freed here, since no logic has taken them yet.
    if (!pSprite || !pSprite->GetLogic()) {
      if (pSprite) pSprite->Remove();
      delete pPath;
      delete pFade;
      continue;
    }
    pSprite->SetImage(pSet, i + 1);
    CLogic* pLogic = pSprite->GetLogic();
    // The end time the logic compares against g_dwGameTime.
    pLogic->m_aryVars[kVarPieceEnd] = dwStart + dwDuration;
    pLogic->m_pUser1 = pPath;
    pLogic->m_pUser2 = pFade;
    // The paths are the logic's from here, also when the sprite goes before
    // its first frame.
    pSprite->SetFlag(DYN_CALLONDELETE);
    pSprite->SetDrawFlag(VISUAL_ALPHA);
    pSprite->SetAlphaValue(0);
  }
  return 1;
}

int ExplodeImagePiecesLogic(CDynamic* pObj) {
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pLogic) return 1;
  switch (pLogic->GetState()) {
    case 0:
      pLogic->SetState(kPieceShown);
      // The flags are set again on the first frame; the LOGIC_STATE_DELETE case below frees the
      // curves when the sprite is deleted before reaching its end.
      pObj->SetFlag(DYN_NOHITTEST | DYN_CALLONDELETE);
      break;
    case kPieceShown: {
      if (g_dwGameTime < pLogic->m_aryVars[kVarPieceEnd]) {
        auto* pPath = static_cast<CZepFuncSimpProjectileYFlip*>(pLogic->m_pUser1);
        auto* pFade = static_cast<CZepFuncPointList*>(pLogic->m_pUser2);
        int x = pObj->GetX(), y = pObj->GetY();
        // When a curve yields no value, the sprite keeps its last position, and likewise its last
        // alpha.
        if (pPath && pPath->GetPos(int(g_dwGameTime), x, y)) {
          pObj->SetX(x);
          pObj->SetY(y);
        }
        double a = 0, unused = 0;
        if (pFade && pFade->GetPos(double(g_dwGameTime), a, unused)) {
          const int n = int(a);
          // The curve value is clamped to a byte before use.
          pObj->SetAlphaValue(BYTE(n < 0 ? 0 : n > 255 ? 255 : n));
        }
      } else {
        // ReleasePaths nulls both pointers, so a later delete-state call on the same logic only
        // deletes null, which does nothing.
        ReleasePaths(pLogic);
        pObj->Remove();
      }
      break;
    }
    case LOGIC_STATE_DELETE:
      ReleasePaths(pLogic);
      break;
    default:
      break;
  }
  return 1;
}
