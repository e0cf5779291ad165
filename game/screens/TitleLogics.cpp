/*
 * Drives two sprite logics frame by frame from the state and var words of each sprite's CLogic.
 * The house rises from under a clip line while shaking, then posts a command to the main window.
 * The walker steps left, fades in, fades at the screen edges and drags along a blink sprite that
 * it makes on its first frame. A walker reaches its CPerson through the logic's m_pUser1, which
 * can point into the static people array that Title_GetPerson hands out.
 */
#include "game/screens/TitleLogics.h"

#include <cstdint>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Logics.h"
#include "game/app/Sounds.h"
#include "game/hints/Person.h"
#include "game/hints/PersonLogics.h"
#include "game/screens/GlobeLogics.h"
#include "lib/std/ZepRand.h"
#include "platform/WinMessages.h"

namespace {

// These live for the whole program; a walker's logic needs one of them, or another CPerson, as
// m_pUser1 before its first frame.
CPerson s_aPeople[TITLE_NUM_PEOPLE];

// The rising house.
const int kHouseX = 532, kHouseStartY = 920, kHouseY = 363;
// Every 15 ms of summed frame time, x is reset to 529 plus Zep_GetRandom(-3, 3), so the house
// jitters sideways while it rises.
const int kHouseShakeX = 529, kHouseShakeMs = 15;
const DWORD kHouseRiseMs = 2500, kHouseWaitMs = 750;
const int kCmdHouseRisen = 45240;
enum { kVarRiseStart = 0, kVarRiseEnd = 1, kVarShakeMs = 2 };

// The walker.
const int kWalkerWrapLeft = -100, kWalkerWrapTo = 1124;
const int kWalkerEdge = 50, kScreenWidth = 1024;
const DWORD kWalkerFadeMs = 500, kWalkerStepMs = 20, kMoodLastsMs = 2500;
const int kBlinkSpriteID = 5702;
// Word indices into the walker logic's m_aryVars; the walker's word 0 and its blink logic's word 0
// sit in separate arrays.
enum { kVarBlinkBrand = 0, kTitleVarFadeStart = 1, kTitleVarFadeEnd = 2 };
// The blink logic finds its walker by the brand in its first word.
enum { kBlinkVarPersonBrand = 0 };

CSprite* TitleAsSprite(CDynamic* p) { return dynamic_cast<CSprite*>(p); }

void TitleShow(CSprite* p) { p->ClearDrawFlag(VISUAL_HIDDEN); }
void TitleHide(CSprite* p) { p->SetDrawFlag(VISUAL_HIDDEN); }

// Transparency of a walker at x once it has faded in: clear across the
// screen, fading out over its last 50 pixels at either edge.
int EdgeAlpha(int x) {
  // Example: x = 1000 is past 1024 - 50 = 974, so the right-edge branch runs; x = 500 falls
  // through to the final 0.
  if (x < kWalkerEdge) return Utils_ScaleToRange(0, kWalkerEdge, 255, 0, x);
  if (x > kScreenWidth - kWalkerEdge) return Utils_ScaleToRange(kScreenWidth - kWalkerEdge, kScreenWidth, 0, 255, x);
  return 0;
}

// The blink sprite follows its walker's place and transparency.
void FollowWalker(CSprite* pWalker, CPerson* pPerson, CLogic* pLogic) {
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  // The blink is looked up by brand every frame rather than kept as a pointer; with no manager or
  // no sprite for the brand, the walker goes on alone.
  CSprite* pBlink = pDyn ? pDyn->GetSpriteFromBrand(pLogic->m_aryVars[kVarBlinkBrand]) : nullptr;
  if (!pBlink) return;
  int dx = 0, dy = 0;
  pPerson->GetBlinkCoordAdj(dx, dy);
  pBlink->SetX(pWalker->GetX() + dx);
  pBlink->SetY(pWalker->GetY() + dy);
  if (pWalker->IsDrawFlagSet(VISUAL_ALPHA))
    pBlink->SetDrawFlag(VISUAL_ALPHA);
  else
    pBlink->ClearDrawFlag(VISUAL_ALPHA);
  pBlink->SetAlphaValue(pWalker->GetAlphaValue());
}

}  // namespace

CPerson* Title_GetPerson(int i) { return i >= 0 && i < TITLE_NUM_PEOPLE ? &s_aPeople[i] : nullptr; }

int TitleHouseLogic(CDynamic* pObj) {
  CSprite* pSprite = TitleAsSprite(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  DWORD* v = pLogic->m_aryVars;
  switch (pLogic->GetState()) {
    case TITLEHOUSE_NEW:
      pSprite->SetImage("TITLE_HOUSE", 1);
      pSprite->SetX(kHouseX);
      pSprite->SetY(kHouseStartY);
      // The ground hides the house until it has risen.
      pSprite->SetClipRect(0, 0, 1023, 650);
      v[kVarRiseStart] = g_dwGameTime;
      v[kVarRiseEnd] = g_dwGameTime + kHouseRiseMs;
      v[kVarShakeMs] = 0;
      Sounds_TitleHouseStart();
      Sounds_TitleHouseRise();
      pLogic->SetState(TITLEHOUSE_RISING);
      break;
    case TITLEHOUSE_RISING:
      TitleShow(pSprite);
      // At the end, x and y snap to (532, 363), dropping the last shake offset and any
      // interpolation step short of the target.
      if (g_dwGameTime >= v[kVarRiseEnd]) {
        Sounds_TitleHouseStop();
        pSprite->SetX(kHouseX);
        pSprite->SetY(kHouseY);
        pLogic->SetState(TITLEHOUSE_DONE);
        pLogic->SetTimeDelay(kHouseWaitMs);
        break;
      }
      pSprite->SetY(Utils_ScaleToRange((int)v[kVarRiseStart], (int)v[kVarRiseEnd], kHouseStartY, kHouseY,
                                       (int)g_dwGameTime));
      v[kVarShakeMs] += g_dwDeltaTime;
      if (v[kVarShakeMs] >= (DWORD)kHouseShakeMs) {
        v[kVarShakeMs] = 0;
        pSprite->SetX(kHouseShakeX + Zep_GetRandom(-3, 3));
      }
      break;
    case TITLEHOUSE_DONE:
      // This state runs once: the state moves to REST, which the default case ignores, so the
      // command is posted a single time.
      PostMessage(g_hWnd, WM_COMMAND, kCmdHouseRisen, 0);
      pLogic->SetState(TITLEHOUSE_REST);
      break;
    default:
      break;
  }
  return 1;
}

int TitlePersonLogic(CDynamic* pObj) {
  CSprite* pSprite = TitleAsSprite(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  CPerson* pPerson = static_cast<CPerson*>(pLogic->m_pUser1);
  // A walker without a person removes its own sprite and reports 0.
  if (!pPerson) {
    pSprite->Remove();
    return 0;
  }
  DWORD* v = pLogic->m_aryVars;
  switch (pLogic->GetState()) {
    case TITLEPERSON_NEW: {
      TitleHide(pSprite);
      pPerson->SetImageForSprite(pSprite);
      pSprite->SetClipRect(0, 0, 1023, pSprite->GetY() + 48);
      int dx = 0, dy = 0;
      pPerson->GetBlinkCoordAdj(dx, dy);
      CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
      // The blink is made once and linked both ways by brand, but only when it has a logic: its
      // word 0 names the walker, and the walker's word 0 names it.
      CSprite* pBlink = pDyn ? pDyn->AddSprite(kBlinkSpriteID, pSprite->GetX() + dx, pSprite->GetY() + dy,
                                               PERSON_BLINK_Z, "PersonBlinkLogic", 0)
                             : nullptr;
      if (pBlink && pBlink->GetLogic()) {
        TitleHide(pBlink);
        pBlink->GetLogic()->m_aryVars[kBlinkVarPersonBrand] = pSprite->GetBrand();
        v[kVarBlinkBrand] = pBlink->GetBrand();
      }
      // Walkers further right come on later: x read as milliseconds.
      v[kTitleVarFadeStart] = g_dwGameTime + (DWORD)(pSprite->GetX() > 0 ? pSprite->GetX() : 0);
      v[kTitleVarFadeEnd] = v[kTitleVarFadeStart] + kWalkerFadeMs;
      pSprite->SetDrawFlag(VISUAL_ALPHA);
      pSprite->SetAlphaValue(255);
      pLogic->SetState(TITLEPERSON_WALKING);
      break;
    }
    case TITLEPERSON_WALKING: {
      TitleShow(pSprite);
      int x = pSprite->GetX() - 1;
      // Past x = -100 the walker jumps to 1124, beyond the right edge, and walks back in.
      if (x < kWalkerWrapLeft) x = kWalkerWrapTo;
      pSprite->SetX(x);
      int nAlpha;
      // Alpha stays 255 until the fade start, runs from 255 toward 0 over the 500 ms fade, then
      // follows EdgeAlpha; an alpha of 0 clears VISUAL_ALPHA below.
      if (g_dwGameTime < v[kTitleVarFadeStart])
        nAlpha = 255;
      else if (g_dwGameTime < v[kTitleVarFadeEnd])
        nAlpha = (int)Utils_ScaleToRange((int64_t)v[kTitleVarFadeStart], (int64_t)v[kTitleVarFadeEnd], (int64_t)255,
                                         (int64_t)0, (int64_t)g_dwGameTime);
      else
        nAlpha = EdgeAlpha(x);
      pSprite->SetAlphaValue((BYTE)nAlpha);
      if (nAlpha > 0)
        pSprite->SetDrawFlag(VISUAL_ALPHA);
      else
        pSprite->ClearDrawFlag(VISUAL_ALPHA);
      pPerson->Update();
      // Once the current mood has lasted over 2500 ms, each step switches to mood 2 or 0 when
      // Zep_GetRandom(1, 100) gives 10 or less.
      if (pPerson->GetMoodTime() > kMoodLastsMs && Zep_GetRandom(1, 100) <= 10)
        pPerson->SetMood(Zep_GetRandom(0, 1) ? 2 : 0);
      pPerson->SetImageForSprite(pSprite);
      pLogic->SetTimeDelay(kWalkerStepMs);
      break;
    }
    default:
      break;
  }
  FollowWalker(pSprite, pPerson, pLogic);
  return 1;
}

void TitleLogics_Register() {
  Logics_SetFunction("TitleHouseLogic", TitleHouseLogic);
  Logics_SetFunction("TitlePersonLogic", TitlePersonLogic);
  // The title's clouds drift exactly as the globe's.
  Logics_SetFunction("TitleCloudLogic", GlobeCloudLogic);
}

void TitleLogics_Unregister() {
  for (const char* sName : {"TitleHouseLogic", "TitlePersonLogic", "TitleCloudLogic"})
    Logics_SetFunction(sName, nullptr);
}
