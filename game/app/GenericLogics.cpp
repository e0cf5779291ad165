#include "game/app/GenericLogics.h"

#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/CommandIds.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/LogicLinks.h"
#include "game/app/SpriteUtils.h"
#include "lib/funcs/ZepFuncSimpProjectile.h"
#include "lib/gui/ZepGuiCtrl.h"
#include "lib/std/ZepRand.h"
#include "platform/WinMessages.h"

namespace {

DWORD Now() { return g_dwGameTime; }

int Scale(DWORD dwStart, DWORD dwEnd, int nFrom, int nTo) {
  return Utils_ScaleToRange(int(dwStart), int(dwEnd), nFrom, nTo, int(Now()));
}

BYTE AlphaOf(int n) { return BYTE(n < 0 ? 0 : (n > 255 ? 255 : n)); }

void Hide(CDynamic* p) { p->SetDrawFlag(VISUAL_HIDDEN); }
void Show(CDynamic* p) { p->ClearDrawFlag(VISUAL_HIDDEN); }
void Mark(CDynamic* p) { p->SetFlag(DYN_NOHITTEST); }
void AlphaOff(CDynamic* p) { p->ClearDrawFlag(VISUAL_ALPHA); }
// alpha a, alpha on, show.
void ShowAlpha(CDynamic* p, int nAlpha) {
  p->SetAlphaValue(AlphaOf(nAlpha));
  p->SetDrawFlag(VISUAL_ALPHA);
  Show(p);
}

CSprite* AsSprite(CDynamic* p) { return dynamic_cast<CSprite*>(p); }

// The completion command of words 15 and 16, when word 15 is positive.
void Post(CLogic* pLogic) {
  if (int(pLogic->m_aryVars[15]) <= 0) return;
  HWND hWnd = g_pLogicLinks ? g_pLogicLinks->GetGameWindow() : nullptr;
  PostMessage(hWnd, WM_COMMAND, WPARAM(pLogic->m_aryVars[15]), LPARAM(int(pLogic->m_aryVars[16])));
}

bool LeftClick() { return g_pLogicLinks && g_pLogicLinks->IsLeftClick(); }
bool RightClick() { return g_pLogicLinks && g_pLogicLinks->IsRightClick(); }
bool KeyDown() { return g_pLogicLinks && g_pLogicLinks->IsKeyDown(); }
bool GuiButtonClick() { return g_pLogicLinks && g_pLogicLinks->IsGuiButtonClick(); }
bool AnyInput() { return LeftClick() || RightClick() || KeyDown() || GuiButtonClick(); }
int PlaySubState() { return g_pLogicLinks ? g_pLogicLinks->GetPlaySubState() : 0; }

// The image number at the scaled place between the set's first and last
// numbers (or last and first); false without an image set.
bool StepImage(CSprite* pSprite, CLogic* pLogic, bool bBackward) {
  int nFirst = 0, nLast = 0;
  if (!pSprite || !pSprite->GetImageSet() || !pSprite->GetImageRange(nFirst, nLast)) return false;
  const int n = bBackward ? Scale(pLogic->m_aryVars[66], pLogic->m_aryVars[67], nLast, nFirst)
                          : Scale(pLogic->m_aryVars[66], pLogic->m_aryVars[67], nFirst, nLast);
  pSprite->SetImage(n);
  return true;
}

// Fade from one alpha to another over words 68..69 (the popup hints).
void PopupFade(CDynamic* p, CLogic* pLogic, int nFrom, int nTo) {
  ShowAlpha(p, Scale(pLogic->m_aryVars[68], pLogic->m_aryVars[69], nFrom, nTo));
}

void StartPopup(CDynamic* p, CLogic* pLogic, DWORD dwLife, DWORD dwFadeIn, bool bKeepPos) {
  Hide(p);
  Mark(p);
  const DWORD now = Now();
  pLogic->m_aryVars[66] = now + dwLife;
  pLogic->m_aryVars[68] = now;
  pLogic->m_aryVars[69] = now + dwFadeIn;
  if (bKeepPos) {
    pLogic->m_aryVars[5] = DWORD(p->GetX());
    pLogic->m_aryVars[6] = DWORD(p->GetY());
  }
  pLogic->SetState(GLOGIC_STATE_FADEIN);
}

// The fade-in of a popup to full opacity; true when it ends now (alpha
// off, state 15).
bool PopupFadedIn(CDynamic* p, CLogic* pLogic) {
  PopupFade(p, pLogic, 255, 0);
  if (Now() < pLogic->m_aryVars[69]) return false;
  AlphaOff(p);
  pLogic->SetState(GLOGIC_STATE_15);
  return true;
}

// The fade-out of a popup that stays dwDelay more before it goes (state 11).
void PopupFadeOutThenWait(CDynamic* p, CLogic* pLogic, DWORD dwDelay) {
  PopupFade(p, pLogic, 0, 255);
  if (Now() < pLogic->m_aryVars[69]) return;
  pLogic->SetTimeDelay(dwDelay);
  pLogic->SetState(GLOGIC_STATE_11);
}

// Words 66..67 from now for dwLength when either is unset.
void DefaultWindow(DWORD* v, DWORD dwLength) {
  if (v[66] != 0 && v[67] != 0) return;
  v[66] = Now();
  v[67] = Now() + dwLength;
}

void StartClose(CLogic* pLogic, DWORD dwFadeOut) {
  pLogic->m_aryVars[68] = Now();
  pLogic->m_aryVars[69] = Now() + dwFadeOut;
  pLogic->SetState(GLOGIC_STATE_FADEOUT);
}

// The shared hidden and shown phases of the attention flashes.
void FlashPhase(CDynamic* p, CLogic* pLogic, bool bShown) {
  if (bShown)
    Show(p);
  else
    Hide(p);
  pLogic->m_aryVars[68] += g_dwDeltaTime;
  if (pLogic->m_aryVars[68] >= pLogic->m_aryVars[bShown ? 67 : 66]) {
    pLogic->m_aryVars[68] = 0;
    pLogic->SetState(bShown ? GLOGIC_STATE_HIDDEN : GLOGIC_STATE_SHOWN);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Simple holders

int DoNothing(CDynamic*) { return 1; }

int DoNothingRemove(CDynamic* pObj) {
  if (!pObj || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  if (pLogic->GetState() == 0) {
    Mark(pObj);
    pLogic->SetState(GLOGIC_STATE_5);
  } else if (pLogic->GetState() == GLOGIC_STATE_5) {
    if (Now() >= pLogic->m_aryVars[66]) pObj->Remove();
  }
  return 1;
}

int AniCycle(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  if (!pSprite || !pSprite->GetLogic()) return 1;
  CLogic* pLogic = pSprite->GetLogic();
  if (pLogic->GetState() == 0) {
    Mark(pSprite);
    if (!pSprite->HasAni()) pSprite->SetAni("GAME_CYCLE100", 0);
    pLogic->SetState(GLOGIC_STATE_5);
  } else if (pLogic->GetState() == GLOGIC_STATE_5) {
    pSprite->UpdateAni();
  }
  return 1;
}

int AniCycleRemove(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  if (!pSprite || !pSprite->GetLogic()) return 1;
  CLogic* pLogic = pSprite->GetLogic();
  if (pLogic->GetState() == 0) {
    if (!pSprite->HasAni()) pSprite->SetAni("GAME_CYCLE100", 0);
    pLogic->SetState(GLOGIC_STATE_5);
  } else if (pLogic->GetState() == GLOGIC_STATE_5) {
    Show(pSprite);
    pSprite->UpdateAni();
    if (pLogic->m_aryVars[66] != 0 && Now() >= pLogic->m_aryVars[66]) pSprite->Remove();
    if (pSprite->IsAniFinished()) pSprite->Remove();
  }
  return 1;
}

int FlashLogic(CDynamic* pObj) {
  if (!pObj || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  if (pLogic->GetState() == 0) {
    Mark(pObj);
    Show(pObj);
    pObj->SetDrawFlag(VISUAL_BLINK | VISUAL_BLINKSHORTDARK);
    pLogic->SetState(GLOGIC_STATE_5);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Fades

int FadeInDoNothing(CDynamic* pObj) {
  if (!pObj || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  DWORD* v = pLogic->m_aryVars;
  switch (pLogic->GetState()) {
    case 0:
      Hide(pObj);
      v[67] += v[66];
      pLogic->SetState(GLOGIC_STATE_FADEWAIT);
      break;
    case GLOGIC_STATE_FADEWAIT:
      if (Now() < v[66]) break;
      if (Now() < v[67]) {
        ShowAlpha(pObj, Scale(v[66], v[67], 255, 0));
      } else {
        AlphaOff(pObj);
        Show(pObj);
        pLogic->SetState(GLOGIC_STATE_5);
      }
      break;
  }
  return 1;
}

int TileFadeInLogic(CDynamic* pObj) {
  if (!pObj || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  DWORD* v = pLogic->m_aryVars;
  switch (pLogic->GetState()) {
    case 0:
      Mark(pObj);
      Hide(pObj);
      pLogic->SetState(GLOGIC_STATE_5);
      DefaultWindow(v, 750);
      break;
    case GLOGIC_STATE_5:
      if (Now() >= v[66]) pLogic->SetState(GLOGIC_STATE_15);
      break;
    case GLOGIC_STATE_15:
      ShowAlpha(pObj, Scale(v[66], v[67], 255, 0));
      if (Now() >= v[67]) {
        CSprite* pSprite = AsSprite(pObj);
        CTrov* pTrov = pObj->GetTrov();
        if (pSprite && pSprite->GetImage() && pTrov && pTrov->GetFixedMgr())
          pTrov->GetFixedMgr()->AddTile(pObj->GetX(), pObj->GetY(), pSprite->GetImage(), 0);
        pObj->Remove();
      }
      break;
  }
  return 1;
}

int AlphaTrailLogic(CDynamic* pObj) {
  if (!pObj || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  DWORD* v = pLogic->m_aryVars;
  switch (pLogic->GetState()) {
    case 0:
      Mark(pObj);
      pLogic->SetState(GLOGIC_STATE_5);
      DefaultWindow(v, 250);
      break;
    case GLOGIC_STATE_5:
      if (Now() >= v[66]) pLogic->SetState(GLOGIC_STATE_15);
      break;
    case GLOGIC_STATE_15:
      ShowAlpha(pObj, Scale(v[66], v[67], 0, 255));
      if (Now() >= v[67]) pObj->Remove();
      break;
  }
  return 1;
}

int AlphaCycle(CDynamic* pObj) {
  if (!pObj || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  DWORD* v = pLogic->m_aryVars;
  const DWORD dwState = pLogic->GetState();
  if (dwState == 0) {
    Mark(pObj);
    pObj->SetDrawFlag(VISUAL_ALPHA);
    v[68] = 750;
    v[66] = Now();
    v[67] = Now() + 750;
    pLogic->SetState(GLOGIC_STATE_FADEOUT);
  } else if (dwState == GLOGIC_STATE_FADEOUT || dwState == GLOGIC_STATE_FADEIN) {
    const DWORD dwOut = Utils_ScaleToRangeDword(v[66], v[67], 0, 255, Now());
    pObj->SetAlphaValue(AlphaOf(int(dwState == GLOGIC_STATE_FADEOUT ? dwOut : 255 - dwOut)));
    if (Now() > v[67]) {
      v[66] = Now();
      v[67] = Now() + v[68];
      pLogic->SetState(dwState == GLOGIC_STATE_FADEOUT ? GLOGIC_STATE_FADEIN : GLOGIC_STATE_FADEOUT);
    }
  }
  return 1;
}

int FadeInOutSignLogic(CDynamic* pObj) {
  if (!pObj || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  DWORD* v = pLogic->m_aryVars;
  switch (pLogic->GetState()) {
    case 0:
      Hide(pObj);
      Mark(pObj);
      pLogic->SetState(GLOGIC_STATE_FADEIN);
      v[68] = v[67] - v[66];
      break;
    case GLOGIC_STATE_FADEIN:
      if (Now() < v[66]) break;
      ShowAlpha(pObj, Scale(v[66], v[67], 255, 0));
      if (Now() >= v[67]) {
        AlphaOff(pObj);
        pLogic->SetState(GLOGIC_STATE_15);
      }
      break;
    case GLOGIC_STATE_15:
      if (LeftClick() || RightClick() || KeyDown()) {
        v[66] = Now();
        v[67] = Now() + v[68];
        pLogic->SetState(GLOGIC_STATE_FADEOUT);
      }
      break;
    case GLOGIC_STATE_FADEOUT:
      ShowAlpha(pObj, Scale(v[66], v[67], 0, 255));
      if (Now() >= v[67]) pObj->Remove();
      break;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Animation with fade

namespace {
void AniAlphaForwardRun(CSprite* pSprite, CLogic* pLogic) {
  DWORD* v = pLogic->m_aryVars;
  pSprite->UpdateAni();
  if (!pSprite->IsAniFinished() && Now() < v[67])
    ShowAlpha(pSprite, Scale(v[66], v[67], 0, 255));
  else
    pSprite->Remove();
}
}  // namespace

int AniAlphaForwardLogic(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  if (!pSprite || !pSprite->GetLogic()) return 1;
  CLogic* pLogic = pSprite->GetLogic();
  if (pLogic->GetState() == 0) {
    Hide(pSprite);
    Mark(pSprite);
    int nFirst = 0, nLast = 0;
    const int n = (pSprite->GetImageSet() && pSprite->GetImageRange(nFirst, nLast)) ? nLast - nFirst + 1 : 4;
    pLogic->m_aryVars[66] = Now();
    pLogic->m_aryVars[67] = Now() + DWORD(n) * 75;
    pLogic->SetState(GLOGIC_STATE_15);
  }
  if (pLogic->GetState() == GLOGIC_STATE_15) AniAlphaForwardRun(pSprite, pLogic);
  return 1;
}

int AniAlphaForwardCustomLogic(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  if (!pSprite || !pSprite->GetLogic()) return 1;
  CLogic* pLogic = pSprite->GetLogic();
  if (pLogic->GetState() == 0) {
    Hide(pSprite);
    Mark(pSprite);
    pLogic->SetState(GLOGIC_STATE_15);
  } else if (pLogic->GetState() == GLOGIC_STATE_15) {
    AniAlphaForwardRun(pSprite, pLogic);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Blinking for attention

int AttentionFlashLogic(CDynamic* pObj) {
  if (!pObj || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == 0) {
    Hide(pObj);
    Mark(pObj);
    v[66] = 750;
    v[67] = 250;
    v[68] = 0;
    pLogic->SetState(GLOGIC_STATE_HIDDEN);
  }
  if (pLogic->GetState() == GLOGIC_STATE_HIDDEN)
    FlashPhase(pObj, pLogic, false);
  else if (pLogic->GetState() == GLOGIC_STATE_SHOWN)
    FlashPhase(pObj, pLogic, true);
  return 1;
}

int AttentionContinueFlashLogic(CDynamic* pObj) {
  if (!pObj || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == 0) {
    Hide(pObj);
    Mark(pObj);
    v[66] = 250;
    v[67] = 1250;
    v[68] = 0;
    pLogic->SetState(GLOGIC_STATE_SHOWN);
    // The first call is a hidden step; the sprite shows from the next frame.
    Hide(pObj);
    v[68] += g_dwDeltaTime;
    return 1;
  }
  if (pLogic->GetState() == GLOGIC_STATE_HIDDEN)
    FlashPhase(pObj, pLogic, false);
  else if (pLogic->GetState() == GLOGIC_STATE_SHOWN)
    FlashPhase(pObj, pLogic, true);
  return 1;
}

// ---------------------------------------------------------------------------
// Popup hints

int PopupHintLogic(CDynamic* pObj) {
  if (!pObj || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == 0) StartPopup(pObj, pLogic, 16000, 750, true);
  switch (pLogic->GetState()) {
    case GLOGIC_STATE_FADEIN:
      if (PopupFadedIn(pObj, pLogic)) v[67] = Now() + 1000;
      break;
    case GLOGIC_STATE_15:
      if (PlaySubState() != PLAYSUB_PLAY || Now() >= v[66] || (v[67] < Now() && AnyInput())) StartClose(pLogic, 350);
      break;
    case GLOGIC_STATE_FADEOUT:
      PopupFade(pObj, pLogic, 0, 255);
      if (Now() >= v[69]) pObj->Remove();
      break;
  }
  return 1;
}

int PopupStaticHintLogic(CDynamic* pObj) {
  if (!pObj || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == 0) StartPopup(pObj, pLogic, 12000, 250, false);
  switch (pLogic->GetState()) {
    case GLOGIC_STATE_FADEIN:
      PopupFadedIn(pObj, pLogic);
      break;
    case GLOGIC_STATE_15: {
      bool bClose = LeftClick() || GuiButtonClick();
      if (!bClose) {
        int x = 0, y = 0;
        if (g_pLogicLinks) g_pLogicLinks->GetCursor(x, y);
        bClose = PlaySubState() != PLAYSUB_PLAY || Now() >= v[66] ||
                 !Utils_IsPointInSprite(AsSprite(pObj), x, y + 32, 16, 16);
      }
      if (bClose) StartClose(pLogic, 250);
      break;
    }
    case GLOGIC_STATE_FADEOUT:
      PopupFadeOutThenWait(pObj, pLogic, 6000);
      break;
    case GLOGIC_STATE_11:
      pObj->Remove();
      break;
  }
  return 1;
}

int PopupCursorHintLogic(CDynamic* pObj) {
  if (!pObj || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == 0) StartPopup(pObj, pLogic, 16000, 750, true);
  switch (pLogic->GetState()) {
    case GLOGIC_STATE_FADEIN:
      PopupFade(pObj, pLogic, 255, 48);
      if (Now() >= v[69]) pLogic->SetState(GLOGIC_STATE_15);
      break;
    case GLOGIC_STATE_15:
      if (Now() >= v[66] || AnyInput() || PlaySubState() != PLAYSUB_PLAY) StartClose(pLogic, 250);
      break;
    case GLOGIC_STATE_FADEOUT:
      PopupFade(pObj, pLogic, 48, 255);
      if (Now() >= v[69]) pObj->Remove();
      break;
  }
  if (g_pLogicLinks) {
    int x = pObj->GetX(), y = pObj->GetY() + 32;
    g_pLogicLinks->GetMouse(x, y);
    pObj->SetX(x);
    pObj->SetY(y - 32);
  }
  return 1;
}

int PopupPartyHintLogic(CDynamic* pObj) {
  if (!pObj || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == 0) StartPopup(pObj, pLogic, 12000, 225, false);
  switch (pLogic->GetState()) {
    case GLOGIC_STATE_FADEIN:
      PopupFadedIn(pObj, pLogic);
      break;
    case GLOGIC_STATE_15: {
      const int nSub = PlaySubState();
      const bool bPlaying = nSub == PLAYSUB_PLAY || nSub == PLAYSUB_INTRO_LEVEL || nSub == PLAYSUB_INTRO_GAMEPLAY ||
                            nSub == PLAYSUB_INTRO_GO;
      if (LeftClick() || GuiButtonClick() || !bPlaying || Now() >= v[66]) StartClose(pLogic, 225);
      break;
    }
    case GLOGIC_STATE_FADEOUT:
      PopupFadeOutThenWait(pObj, pLogic, 500);
      break;
    case GLOGIC_STATE_11:
      pObj->Remove();
      break;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Flights

int FlyingObjectLogic(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  if (!pSprite || !pSprite->GetLogic()) return 1;
  CLogic* pLogic = pSprite->GetLogic();
  if (!pLogic->m_pUser1) return 1;
  DWORD* v = pLogic->m_aryVars;
  CZepFuncSimpProjectile* pPath = static_cast<CZepFuncSimpProjectile*>(pLogic->m_pUser1);
  if (pLogic->GetState() == LOGIC_STATE_DELETE) {
    delete pPath;
    pLogic->m_pUser1 = nullptr;
    return 1;
  }
  if (pLogic->GetState() == 0) {
    pLogic->SetState(GLOGIC_STATE_MOVE);
    v[69] = 0;
    pSprite->SetFlag(DYN_CALLONDELETE);
  }
  if (pLogic->GetState() != GLOGIC_STATE_MOVE) return 1;

  if (v[18] == 1 || v[17] == 1) {
    if (!StepImage(pSprite, pLogic, v[18] == 1)) return 1;
  } else if (!pSprite->GetImageSet()) {
    return 1;
  }

  int x = pSprite->GetX(), y = pSprite->GetY();
  pPath->GetPos(int(Now()), x, y);
  if (pPath->AtEnd(int(Now()))) {
    pSprite->Remove();
    Post(pLogic);
  } else {
    pSprite->SetX(x);
    pSprite->SetY(y);
    if (pSprite->GetY() > GLOGIC_FLIGHT_LOWEST_Y) pSprite->Remove();
  }

  if (v[19] == 1 && Utils_UpdateCountdownTimer(v[69], 25)) {
    CTrov* pTrov = pSprite->GetTrov();
    CDynamicMgr* pMgr = pTrov ? pTrov->GetDynamicMgr() : nullptr;
    CSprite* pTrail = pMgr ? pMgr->AddSprite(GLOGIC_TRAIL_ID, pSprite->GetX(), pSprite->GetY(), pSprite->GetZ() - 1,
                                             "AlphaTrailLogic", 0)
                           : nullptr;
    if (pTrail) {
      pTrail->SetImage(pSprite->GetImageSet(), pSprite->GetImageNum());
      if (pTrail->GetLogic()) {
        pTrail->GetLogic()->m_aryVars[66] = Now();
        pTrail->GetLogic()->m_aryVars[67] = Now() + 300;
      }
    }
  }
  return 1;
}

int DirectFlyingObjectLogic(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  if (!pSprite || !pSprite->GetLogic()) return 1;
  CLogic* pLogic = pSprite->GetLogic();
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == 0) pLogic->SetState(GLOGIC_STATE_MOVE);
  else if (pLogic->GetState() != GLOGIC_STATE_MOVE) return 1;
  else {
    pSprite->SetX(Scale(v[66], v[67], int(v[1]), int(v[2])));
    pSprite->SetY(Scale(v[66], v[67], int(v[3]), int(v[4])));
    if (v[28] != 0) {
      pSprite->SetAlphaValue(AlphaOf(Scale(v[66], v[67], 0, 255)));
      pSprite->SetDrawFlag(VISUAL_ALPHA);
    }
    if (v[27] != 0 && !StepImage(pSprite, pLogic, false)) return 1;
    if (Now() >= v[67]) {
      pSprite->SetX(int(v[2]));
      pSprite->SetY(int(v[4]));
      pSprite->Remove();
      Post(pLogic);
    }
  }
  return 1;
}

int GenericZepFuncBaseTXYLogic(CDynamic* pObj) {
  if (!pObj || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  if (!pLogic->m_pUser1) return 1;
  CZepFuncBaseTXY* pPath = static_cast<CZepFuncBaseTXY*>(pLogic->m_pUser1);
  if (pLogic->GetState() == LOGIC_STATE_DELETE) {
    if (pLogic->m_aryVars[0] & 1) delete pPath;
    pLogic->m_pUser1 = nullptr;
    return 1;
  }
  if (pLogic->GetState() == 0) {
    pLogic->SetState(GLOGIC_STATE_MOVE);
    pObj->SetFlag(DYN_CALLONDELETE);
  }
  if (pLogic->GetState() != GLOGIC_STATE_MOVE) return 1;
  if (Now() < pLogic->m_aryVars[66]) {
    // A path that transforms the point it is given starts from the sprite's
    // position; a path that answers false leaves the sprite where it is.
    int x = pObj->GetX(), y = pObj->GetY();
    if (pPath->GetPos(int(Now()), x, y)) {
      pObj->SetX(x);
      pObj->SetY(y);
    }
  } else {
    pObj->Remove();
    Post(pLogic);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Counting

int NumericCounterLogic(CDynamic* pObj) {
  if (!pObj || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  DWORD* v = pLogic->m_aryVars;
  switch (pLogic->GetState()) {
    case 0:
      Mark(pObj);
      Hide(pObj);
      pLogic->SetState(GLOGIC_STATE_WAIT);
      break;
    case GLOGIC_STATE_WAIT:
      if (Now() >= v[66]) pLogic->SetState(GLOGIC_STATE_15);
      break;
    case GLOGIC_STATE_15: {
      if (!pLogic->m_pUser1) {
        pObj->Remove();
        break;
      }
      const int n = Scale(v[66], v[67], int(v[27]), int(v[28]));
      if (g_pLogicLinks) g_pLogicLinks->SetNumber(static_cast<CPatNum*>(pLogic->m_pUser1), n, false);
      if (n == int(v[28])) {
        Post(pLogic);
        pObj->Remove();
      }
      break;
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Others

int DemolishCheatLogic(CDynamic* pObj) {
  if (!pObj || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  if (pLogic->GetState() == 0) {
    Hide(pObj);
    pLogic->SetState(GLOGIC_STATE_15);
    pLogic->SetTimeDelay(200);
  } else if (pLogic->GetState() == GLOGIC_STATE_15) {
    CMapPlot* pPlot = nullptr;
    if (g_pLogicLinks) {
      pPlot = g_pLogicLinks->GetRandomPlotEx(0, 1, 1);
      if (!pPlot) pPlot = g_pLogicLinks->GetRandomPlotEx(1, 1, 1);
      if (!pPlot) pPlot = g_pLogicLinks->GetRandomPlotEx(0, 1, 2);
    }
    if (!pPlot) {
      pObj->Remove();
      return 1;
    }
    int nWorkers = 0, nSeconds = 0;
    g_pLogicLinks->GetDemolishJobResources(pPlot, nWorkers, nSeconds);
    const int nFree = g_pLogicLinks->GetNumAvailableWorkers();
    if (nFree < nWorkers) g_pLogicLinks->AddWorkers(nWorkers - nFree);
    g_pLogicLinks->StartDemolishJob(pPlot);
    pLogic->SetTimeDelay(DWORD(Zep_GetRandom(300, 1100)));
  }
  return 1;
}

int MenuButtonLogic(CDynamic* pObj) {
  if (!pObj || pObj->IsFlagSet(DYN_REMOVE) || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  if (!pLogic->m_pUser1) return 1;
  CZepGuiCtrl* pCtrl = static_cast<CZepGuiCtrl*>(pLogic->m_pUser1);
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == 0) pLogic->SetState(GLOGIC_STATE_15);
  switch (pLogic->GetState()) {
    case GLOGIC_STATE_15:
      if (g_pLogicLinks && (g_pLogicLinks->IsWorkerTalking() || g_pLogicLinks->IsWorkerAppear())) {
        pCtrl->ClearFlag(ZEPGUI_FLAG_FADEOUT);
        v[66] = Now() + 250;
        v[67] = v[66] + 650;
        pLogic->SetState(GLOGIC_STATE_11);
        pLogic->SetTimeDelay(250);
      }
      break;
    case GLOGIC_STATE_11:
      if (Now() < v[67]) {
        ShowAlpha(pObj, Scale(v[66], v[67], 0, 255));
      } else {
        Hide(pObj);
        pLogic->SetState(GLOGIC_STATE_5);
      }
      break;
    case GLOGIC_STATE_5:
      if (!g_pLogicLinks || !g_pLogicLinks->IsWorkerAppear()) {
        pCtrl->ClearFlag(ZEPGUI_FLAG_FADEIN);
        Hide(pObj);
        v[66] = Now();
        v[67] = Now() + 650;
        pLogic->SetState(GLOGIC_STATE_10);
      }
      break;
    case GLOGIC_STATE_10:
      if (Now() < v[67]) {
        ShowAlpha(pObj, Scale(v[66], v[67], 255, 0));
      } else {
        AlphaOff(pObj);
        pLogic->SetState(GLOGIC_STATE_15);
      }
      break;
  }
  return 1;
}
