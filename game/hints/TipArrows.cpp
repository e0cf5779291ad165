// Tip arrows: the pointing arrows of the hints and the tutorial, and their
// logic, which fades an arrow in, bobs it towards its target and fades it
// out when its hint is over.
#include <cstdint>
#include <cstdio>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Logics.h"
#include "game/app/SpriteUtils.h"
#include "game/hints/Person.h"
#include "game/hints/TipLinks.h"
#include "game/hints/TipMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"

namespace {

// The logic's user words.
enum {
  // The keypad direction: it picks the image set and the way TipArrow_Bob moves the arrow.
  kVarDir = 0,
  kVarStay = 1,
  // The control the arrow points at, or 0 when there is none; see ControlGone.
  kVarControl = 2,
  // TipArrow_Bob's countdown, its leg (0 away from the target, 1 back) and the moves made so far
  // in that leg.
  kVarBobTimer = 3,
  kVarBobPhase = 4,
  kVarBobSteps = 5,
  kVarArrowFadeStart = 6,
  kVarArrowFadeEnd = 7,
  kVarTipX = 8,  // the point the arrow's tip was sent to
  kVarTipY = 9
};

// The delay before the fade-in, set by TipArrow_Begin.
const DWORD kFadeInAfterMs = 450;
const DWORD kArrowFadeInMs = 350;
const DWORD kFadeOutMs = 275;
// A bob leg is kBobSteps + 1 moves of one unit on each axis the direction uses.
const DWORD kBobEveryMs = 25;
const DWORD kBobSteps = 10;
// Plots are pointed at from above their spot. A tab's arrow ends inside the
// tab's top edge (the tab stands 48 pixels tall around its header point),
// so that it reads as "this tab", never as the lot above it.
const int kTabAboveY = 2;
const int kPlotAboveY = 24;

// The direction a keypad number points in (y down); none for others.
void DirVector(int nDir, int& dx, int& dy) {
  // Indexed by the keypad digit, y down: 2 gives (0, 1), 8 gives (0, -1) and 3 gives (1, 1); 0, 5
  // and any number outside 0..9 give no motion.
  static const int s_aVec[10][2] = {{0, 0},  {-1, 1}, {0, 1},   {1, 1},  {-1, 0},
                                    {0, 0},  {1, 0},  {-1, -1}, {0, -1}, {1, -1}};
  dx = dy = 0;
  if (nDir >= 0 && nDir <= 9) {
    dx = s_aVec[nDir][0];
    dy = s_aVec[nDir][1];
  }
}

// Scales the game time, lying between the fade's start and end, onto the alpha ends a and b
// through Utils_ScaleToRange in 64 bits. In this file alpha 255 is the faded end: the fade-in runs
// 255 to 0 and the fade-out 0 to 255.
BYTE ArrowFade(DWORD dwStart, DWORD dwEnd, int a, int b) {
  return (BYTE)Utils_ScaleToRange((int64_t)dwStart, (int64_t)dwEnd, (int64_t)a, (int64_t)b, (int64_t)g_dwGameTime);
}

// Only an arrow tied to a control can be gone, and only once that control's rectangle can no
// longer be had.
bool ControlGone(const CLogic* pLogic) {
  RECT rc;
  const int nID = (int)pLogic->m_aryVars[kVarControl];
  return nID != 0 && !TipLinks()->GetControlRect(nID, rc);
}

}  // namespace

// (x, y) is where the tip goes; the sprite is shifted back along the arrow by half the image less
// 4. Answers nullptr when a manager, the direction's image set or its image 1 is missing.
CSprite* CTipMgr::AddTipArrowSprite(int x, int y, int nDir, bool bStay, DWORD dwDelay) {
  CImageMgr* pImages = g_Trov.GetImageMgr();
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  if (!pImages || !pDyn) return nullptr;
  char sSet[40];
  snprintf(sSet, sizeof(sSet), "GAME_POPUPS_ARROWS_DIR%i", nDir);
  CImageSet* pSet = pImages->GetImageSet(sSet);
  CImage* pImage = pSet ? pSet->GetImage(1) : nullptr;
  if (!pImage) return nullptr;
  // The unshifted tip is stored so that RestoreTipArrow can pass it back through this method and
  // get the same sprite position, not a second shift.
  const int xTip = x, yTip = y;
  // The arrow's tip lies about half its picture from its centre.
  const int hw = pImage->GetWidth() / 2 - 4, hh = pImage->GetHeight() / 2 - 4;
  // For a 64 by 48 image hh is 20, so a downward arrow (2) aimed at (100, 200) puts the sprite at
  // (100, 180).
  switch (nDir) {
    case 1: x += hw, y -= hh; break;
    case 2: y -= hh; break;
    case 3: x -= hw, y -= hh; break;
    case 4: x -= hw; break;
    case 6: x -= hw; break;
    case 7: x += hw, y += hh; break;
    case 8: y += hh; break;
    case 9: x -= hw, y += hh; break;
    default: break;
  }
  CSprite* pSprite = pDyn->AddSprite(TIPARROW_SPRITE_ID, x, y, TIPARROW_Z, "TipArrowLogic", 0);
  if (!pSprite) return nullptr;
  CLogic* pLogic = pSprite->GetLogic();
  // The vars below live in the logic, so a sprite without one is removed and the call fails.
  if (!pLogic) {
    pSprite->Remove();
    return nullptr;
  }
  pLogic->m_aryVars[kVarDir] = (DWORD)nDir;
  pLogic->m_aryVars[kVarStay] = bStay ? 1 : 0;
  pLogic->m_aryVars[kVarControl] = 0;
  pLogic->m_aryVars[kVarTipX] = (DWORD)xTip;
  pLogic->m_aryVars[kVarTipY] = (DWORD)yTip;
  if (dwDelay != 0) {
    pLogic->SetTimeDelay(dwDelay);
    pSprite->SetDrawFlag(VISUAL_HIDDEN);
  }
  pSprite->SetImage(pSet, 1);
  return pSprite;
}

// Aims at the control's centre, except for the downward arrows: 2 aims at the middle of the top
// edge, 3 at the top-left corner and 1 at the top-right. For a rectangle (100, 50, 180, 80),
// direction 2 puts the tip at (140, 50).
bool CTipMgr::AddTipArrowToButton(int nID, int nDir, bool bStay, DWORD dwDelay) {
  RECT rc;
  if (!TipLinks()->GetControlRect(nID, rc)) return false;
  int x = (rc.left + rc.right) / 2, y = (rc.top + rc.bottom) / 2;
  switch (nDir) {
    case 2: y = rc.top; break;
    case 3: x = rc.left, y = rc.top; break;
    case 1: x = rc.right, y = rc.top; break;
    default: break;
  }
  CSprite* pSprite = AddTipArrowSprite(x, y, nDir, bStay, dwDelay);
  if (!pSprite) return false;
  // This lets the logic drop the arrow once the control goes.
  pSprite->GetLogic()->m_aryVars[kVarControl] = (DWORD)nID;
  return true;
}

bool CTipMgr::AddTipArrowToTab(int nTabType, int nDir, bool bStay, DWORD dwDelay) {
  int x = 0, y = 0;
  if (!TipLinks()->GetBarTabHeader(nTabType, x, y)) return false;
  return AddTipArrowSprite(x, y - kTabAboveY, nDir, bStay, dwDelay) != nullptr;
}

bool CTipMgr::AddTipArrowAtPlot(CMapPlot* pPlot, bool bStay, DWORD dwDelay) {
  if (!pPlot) return false;
  return AddTipArrowSprite(pPlot->GetMapX(), pPlot->GetMapY() - kPlotAboveY, 2, bStay, dwDelay) != nullptr;
}

int CTipMgr::AddTipArrowsToPrimePlots(DWORD dwDelay) {
  int n = 0;
  for (CMapPlot* p = g_MapMgr.GetFirstPlot(); p; p = g_MapMgr.GetNextPlot())
    if (p->IsPrime() && AddTipArrowAtPlot(p, true, dwDelay)) n++;
  return n;
}

namespace {

// Arrows at the plots that match; a negative value matches anything.
int AddArrowsToPlots(int nModel, int nState, int nOwner, bool bClearNoSelect, bool bStay, DWORD dwDelay) {
  int n = 0;
  for (CMapPlot* p = g_MapMgr.GetFirstPlot(); p; p = g_MapMgr.GetNextPlot()) {
    if (nState >= 0 && p->GetState() != nState) continue;
    if (p->GetOwner() != nOwner) continue;
    if (nModel >= 0 && p->GetHouseModel() != nModel) continue;
    if (bClearNoSelect) p->ClearNoSelect();
    if (CTipMgr::AddTipArrowAtPlot(p, bStay, dwDelay)) n++;
  }
  return n;
}

}  // namespace

// A negative filter would be a wildcard in AddArrowsToPlots, so these entry points answer 0 for it
// instead.
int CTipMgr::AddTipArrowsToPlots_StateOwner(int nState, int nOwner, bool bClearNoSelect, bool bStay, DWORD dwDelay) {
  return nState < 0 ? 0 : AddArrowsToPlots(-1, nState, nOwner, bClearNoSelect, bStay, dwDelay);
}

int CTipMgr::AddTipArrowsToPlots_ModelOwner(int nModel, int nOwner, bool bClearNoSelect, bool bStay, DWORD dwDelay) {
  return nModel < 0 ? 0 : AddArrowsToPlots(nModel, -1, nOwner, bClearNoSelect, bStay, dwDelay);
}

int CTipMgr::AddTipArrowsToPlots_ModelStateOwner(int nModel, int nState, int nOwner, bool bClearNoSelect, bool bStay,
                                                 DWORD dwDelay) {
  return nModel < 0 || nState < 0 ? 0 : AddArrowsToPlots(nModel, nState, nOwner, bClearNoSelect, bStay, dwDelay);
}

int CTipMgr::RemoveTipArrowSprites() {
  // Arrows are set to TIPARROW_FADEOUT_START, so the logic fades them out over kFadeOutMs rather
  // than their vanishing at once.
  return Utils_SetStateForSpriteIDIfNotState(TIPARROW_SPRITE_ID, TIPARROW_FADEOUT_START, TIPARROW_FADEOUT);
}

// Fills at most nMax places with the live arrows and skips those marked for removal or already
// fading out. Each place keeps the tip point, direction, stay flag and control that
// RestoreTipArrow needs.
int CTipMgr::GetTipArrowPlaces(ArrowPlace* pPlaces, int nMax) {
  CDynamicMgr* pDyn = g_Trov.IsValid() ? g_Trov.GetDynamicMgr() : nullptr;
  int n = 0;
  for (CSprite* p = pDyn ? pDyn->GetFirstSprite() : nullptr; p && n < nMax; p = pDyn->GetNextSprite()) {
    CLogic* pLogic = p->GetID() == TIPARROW_SPRITE_ID && !(p->GetFlags() & DYN_REMOVE) ? p->GetLogic() : nullptr;
    if (!pLogic || pLogic->GetState() == TIPARROW_FADEOUT_START || pLogic->GetState() == TIPARROW_FADEOUT) continue;
    const DWORD* v = pLogic->m_aryVars;
    pPlaces[n++] = {int(v[kVarTipX]), int(v[kVarTipY]), int(v[kVarDir]), v[kVarStay] != 0, int(v[kVarControl])};
  }
  return n;
}

bool CTipMgr::RestoreTipArrow(const ArrowPlace& place) {
  // A restored arrow has no delay and fades in anew; if its control is gone by then, it is removed
  // at fade-in start.
  CSprite* pSprite = AddTipArrowSprite(place.x, place.y, place.nDir, place.bStay, 0);
  if (!pSprite) return false;
  pSprite->GetLogic()->m_aryVars[kVarControl] = (DWORD)place.nControl;
  return true;
}

// Always answers 1. The states run NEW, FADEIN_START, FADEIN, SHOWN, FADEOUT_START, FADEOUT and
// then removal; each start state stamps the times that its fade state scales alpha between.
int TipArrowLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  DWORD* v = pLogic->m_aryVars;
  const DWORD dwNow = g_dwGameTime;
  switch (pLogic->GetState()) {
    case TIPARROW_NEW:
      TipArrow_Begin(pSprite, pLogic, kFadeInAfterMs, TIPARROW_FADEIN_START);
      break;
    case TIPARROW_FADEIN_START:
      v[kVarArrowFadeStart] = dwNow;
      v[kVarArrowFadeEnd] = dwNow + kArrowFadeInMs;
      pLogic->SetState(TIPARROW_FADEIN);
      // The button it was to point at is gone: it never shows.
      if (ControlGone(pLogic)) pSprite->Remove();
      break;
    case TIPARROW_FADEIN:
      pSprite->SetAlphaValue(ArrowFade(v[kVarArrowFadeStart], v[kVarArrowFadeEnd], 255, 0));
      pSprite->SetDrawFlag(VISUAL_ALPHA);
      pSprite->ClearDrawFlag(VISUAL_HIDDEN);
      // A control that vanishes mid-fade ends the fade early, and SHOWN then sends the arrow to
      // fade out.
      if (dwNow >= v[kVarArrowFadeEnd] || ControlGone(pLogic)) {
        pSprite->ClearDrawFlag(VISUAL_ALPHA);
        pLogic->SetState(TIPARROW_SHOWN);
      }
      break;
    case TIPARROW_SHOWN: {
      const bool bStay = v[kVarStay] != 0;
      if ((!bStay && !g_Person.IsTalking()) || (bStay && g_bRawLeftClick) || ControlGone(pLogic)) {
        pLogic->SetState(TIPARROW_FADEOUT_START);
        break;
      }
      pSprite->UpdateAni();
      // Eleven steps away from the target, eleven back, and so on.
      TipArrow_Bob(pSprite, pLogic, kBobEveryMs, kBobSteps);
      break;
    }
    case TIPARROW_FADEOUT_START:
      v[kVarArrowFadeStart] = dwNow;
      v[kVarArrowFadeEnd] = dwNow + kFadeOutMs;
      pLogic->SetState(TIPARROW_FADEOUT);
      break;
    case TIPARROW_FADEOUT:
      pSprite->SetAlphaValue(ArrowFade(v[kVarArrowFadeStart], v[kVarArrowFadeEnd], 0, 255));
      pSprite->SetDrawFlag(VISUAL_ALPHA);
      if (dwNow >= v[kVarArrowFadeEnd]) pSprite->Remove();
      break;
    default:
      break;
  }
  return 1;
}

// Zeroes the bob so that it starts at step 0 of leg 0, which moves away from the target first.
void TipArrow_Begin(CSprite* pArrow, CLogic* pLogic, DWORD dwFadeInAfterMs, DWORD dwNext) {
  pArrow->SetFlag(DYN_NOHITTEST);
  pArrow->SetAni("GAME_CYCLE100", 0);
  pArrow->SetAlphaValue(255);
  pArrow->SetDrawFlag(VISUAL_ALPHA);
  pLogic->SetTimeDelay(dwFadeInAfterMs);
  DWORD* v = pLogic->m_aryVars;
  v[kVarBobTimer] = v[kVarBobPhase] = v[kVarBobSteps] = 0;
  pLogic->SetState(dwNext);
}

void TipArrow_Bob(CSprite* pArrow, CLogic* pLogic, DWORD dwEveryMs, DWORD dwSteps) {
  DWORD* v = pLogic->m_aryVars;
  if (!Utils_UpdateCountdownTimer(v[kVarBobTimer], dwEveryMs)) return;
  // The leg is read before it may flip, so the step that flips still moves the old way, and each
  // leg is dwSteps + 1 moves. For direction 2, (0, 1), leg 0 takes the arrow up 11 times, then
  // down 11 times, back to where it began.
  const DWORD dwPhase = v[kVarBobPhase];
  if (v[kVarBobSteps] == dwSteps) {
    v[kVarBobSteps] = 0;
    v[kVarBobPhase] = dwPhase ? 0 : 1;
  } else {
    v[kVarBobSteps]++;
  }
  int dx = 0, dy = 0;
  DirVector((int)v[kVarDir], dx, dy);
  const int nSign = dwPhase == 1 ? 1 : -1;
  pArrow->SetX(pArrow->GetX() + nSign * dx);
  pArrow->SetY(pArrow->GetY() + nSign * dy);
}

// Binds the logic name that AddTipArrowSprite gives its sprites to TipArrowLogic; Unregister binds
// it to nullptr.
void TipArrowLogic_Register() { Logics_SetFunction("TipArrowLogic", TipArrowLogic); }
void TipArrowLogic_Unregister() { Logics_SetFunction("TipArrowLogic", nullptr); }
