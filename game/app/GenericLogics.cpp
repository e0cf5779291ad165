/*
 * Per-frame logic functions for dynamic objects. Each one takes the object, runs a small state
 * machine kept in its CLogic (the state number plus the m_aryVars words), and always returns 1.
 * State 0 is the first call: it sets the object up, often hiding it, setting DYN_NOHITTEST and
 * filling timing words. Later states scale the game clock between a start word and an end word to
 * move, fade, step images or count, and they end by calling Remove. Questions to the game (input,
 * play sub state, mouse, workers, plots) go through g_pLogicLinks, and the helpers fall back to
 * false or 0 when it is null. Logics that own an object in m_pUser1 set DYN_CALLONDELETE and free
 * it in LOGIC_STATE_DELETE. Several of them post a completion command to the game window when they
 * finish.
 */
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

// Maps where the game clock stands between dwStart and dwEnd onto nFrom..nTo, with the words cast
// to int. Every timed fade, move and count below goes through here.
int Scale(DWORD dwStart, DWORD dwEnd, int nFrom, int nTo) {
  return Utils_ScaleToRange(int(dwStart), int(dwEnd), nFrom, nTo, int(Now()));
}

// Clamps to a byte: -5 gives 0 and 300 gives 255, so a scaled value past either end still makes a
// valid alpha.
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

// Gives nullptr for an object that isn't a sprite, and the sprite-only logics then do nothing.
CSprite* AsSprite(CDynamic* p) { return dynamic_cast<CSprite*>(p); }

// The completion command of words 15 and 16, when word 15 is positive.
void Post(CLogic* pLogic) {
  // The command id is read as signed, so 0 or a negative value posts nothing. Without links, the
  // target window is null.
  if (int(pLogic->m_aryVars[GLOGIC_VAR_COMMAND]) <= 0) return;
  HWND hWnd = g_pLogicLinks ? g_pLogicLinks->GetGameWindow() : nullptr;
  PostMessage(hWnd, WM_COMMAND, WPARAM(pLogic->m_aryVars[GLOGIC_VAR_COMMAND]),
              LPARAM(int(pLogic->m_aryVars[GLOGIC_VAR_COMMANDPARAM])));
}

// Without links, every input query is false and the play sub state is 0.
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
  // bBackward swaps the ends of the START..END window, so the images run from the last one to the
  // first.
  const int n = bBackward
                    ? Scale(pLogic->m_aryVars[GLOGIC_VAR_START], pLogic->m_aryVars[GLOGIC_VAR_END], nLast, nFirst)
                    : Scale(pLogic->m_aryVars[GLOGIC_VAR_START], pLogic->m_aryVars[GLOGIC_VAR_END], nFirst, nLast);
  pSprite->SetImage(n);
  return true;
}

// Fade from one alpha to another over words 68..69 (the popup hints).
void PopupFade(CDynamic* p, CLogic* pLogic, int nFrom, int nTo) {
  ShowAlpha(p, Scale(pLogic->m_aryVars[GLOGIC_VAR_FADESTART], pLogic->m_aryVars[GLOGIC_VAR_FADEEND], nFrom, nTo));
}

void StartPopup(CDynamic* p, CLogic* pLogic, DWORD dwLife, DWORD dwFadeIn, bool bKeepPos) {
  // The object stays hidden until the first fade step shows it with alpha.
  Hide(p);
  Mark(p);
  const DWORD now = Now();
  // CLOSEBY is the deadline for the shown state. A PopupHintLogic started at time 1000 (life
  // 16000, fade-in 750) gets CLOSEBY 17000 and a fade-in that ends at 1750.
  pLogic->m_aryVars[GLOGIC_VAR_CLOSEBY] = now + dwLife;
  pLogic->m_aryVars[GLOGIC_VAR_FADESTART] = now;
  pLogic->m_aryVars[GLOGIC_VAR_FADEEND] = now + dwFadeIn;
  if (bKeepPos) {
    pLogic->m_aryVars[GLOGIC_VAR_X] = DWORD(p->GetX());
    pLogic->m_aryVars[GLOGIC_VAR_Y] = DWORD(p->GetY());
  }
  pLogic->SetState(GLOGIC_STATE_FADEIN);
}

// The fade-in of a popup to full opacity; true when it ends now (alpha
// off, state 15).
bool PopupFadedIn(CDynamic* p, CLogic* pLogic) {
  PopupFade(p, pLogic, 255, 0);
  // Until the fade window ends, the state stays FADEIN and this returns false.
  if (Now() < pLogic->m_aryVars[GLOGIC_VAR_FADEEND]) return false;
  AlphaOff(p);
  pLogic->SetState(GLOGIC_STATE_15);
  return true;
}

// The fade-out of a popup that stays dwDelay more before it goes (state 11).
void PopupFadeOutThenWait(CDynamic* p, CLogic* pLogic, DWORD dwDelay) {
  PopupFade(p, pLogic, 0, 255);
  if (Now() < pLogic->m_aryVars[GLOGIC_VAR_FADEEND]) return;
  // The wait is handed to SetTimeDelay. The popups' state-11 handlers then remove the object.
  pLogic->SetTimeDelay(dwDelay);
  pLogic->SetState(GLOGIC_STATE_11);
}

// Words 66..67 from now for dwLength when either is unset.
void DefaultWindow(DWORD* v, DWORD dwLength) {
  // Values the creator filled in are kept. TileFadeInLogic with both words 0 at time 5000 gets the
  // window 5000..5750.
  if (v[GLOGIC_VAR_START] != 0 && v[GLOGIC_VAR_END] != 0) return;
  v[GLOGIC_VAR_START] = Now();
  v[GLOGIC_VAR_END] = Now() + dwLength;
}

void StartClose(CLogic* pLogic, DWORD dwFadeOut) {
  pLogic->m_aryVars[GLOGIC_VAR_FADESTART] = Now();
  pLogic->m_aryVars[GLOGIC_VAR_FADEEND] = Now() + dwFadeOut;
  pLogic->SetState(GLOGIC_STATE_FADEOUT);
}

// The shared hidden and shown phases of the attention flashes.
void FlashPhase(CDynamic* p, CLogic* pLogic, bool bShown) {
  if (bShown)
    Show(p);
  else
    Hide(p);
  // ELAPSED adds up frame deltas. With 16 ms frames, a 750 ms hidden phase switches after 47
  // frames (752 ms), and ELAPSED starts again at 0.
  pLogic->m_aryVars[GLOGIC_VAR_ELAPSED] += g_dwDeltaTime;
  if (pLogic->m_aryVars[GLOGIC_VAR_ELAPSED] >= pLogic->m_aryVars[bShown ? GLOGIC_VAR_SHOWNMS : GLOGIC_VAR_HIDDENMS]) {
    pLogic->m_aryVars[GLOGIC_VAR_ELAPSED] = 0;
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
  // State 5 waits for REMOVEAT. A REMOVEAT of 0 removes the object on the first state-5 call.
  if (pLogic->GetState() == 0) {
    Mark(pObj);
    pLogic->SetState(GLOGIC_STATE_5);
  } else if (pLogic->GetState() == GLOGIC_STATE_5) {
    if (Now() >= pLogic->m_aryVars[GLOGIC_VAR_REMOVEAT]) pObj->Remove();
  }
  return 1;
}

int AniCycle(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  if (!pSprite || !pSprite->GetLogic()) return 1;
  CLogic* pLogic = pSprite->GetLogic();
  if (pLogic->GetState() == 0) {
    Mark(pSprite);
    // An animation that is already set is kept. Only a sprite without one gets GAME_CYCLE100.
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
  // Unlike AniCycle, this logic doesn't set DYN_NOHITTEST, and it keeps showing the sprite every
  // frame.
  if (pLogic->GetState() == 0) {
    if (!pSprite->HasAni()) pSprite->SetAni("GAME_CYCLE100", 0);
    pLogic->SetState(GLOGIC_STATE_5);
  } else if (pLogic->GetState() == GLOGIC_STATE_5) {
    Show(pSprite);
    pSprite->UpdateAni();
    // A REMOVEAT of 0 means no deadline, which leaves the end of the animation as the only way
    // out.
    if (pLogic->m_aryVars[GLOGIC_VAR_REMOVEAT] != 0 && Now() >= pLogic->m_aryVars[GLOGIC_VAR_REMOVEAT])
      pSprite->Remove();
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
    // The blinking comes from the draw flags alone; after setup, state 5 does nothing.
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
      // On entry, END holds a length, not a time. START 2000 and END 500 become a fade from 2000
      // to 2500.
      v[GLOGIC_VAR_END] += v[GLOGIC_VAR_START];
      pLogic->SetState(GLOGIC_STATE_FADEWAIT);
      break;
    case GLOGIC_STATE_FADEWAIT:
      // The object stays hidden until START and then fades in. After END, alpha is dropped and
      // state 5 does nothing more.
      if (Now() < v[GLOGIC_VAR_START]) break;
      if (Now() < v[GLOGIC_VAR_END]) {
        ShowAlpha(pObj, Scale(v[GLOGIC_VAR_START], v[GLOGIC_VAR_END], 255, 0));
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
      if (Now() >= v[GLOGIC_VAR_START]) pLogic->SetState(GLOGIC_STATE_15);
      break;
    case GLOGIC_STATE_15:
      ShowAlpha(pObj, Scale(v[GLOGIC_VAR_START], v[GLOGIC_VAR_END], 255, 0));
      if (Now() >= v[GLOGIC_VAR_END]) {
        CSprite* pSprite = AsSprite(pObj);
        CTrov* pTrov = pObj->GetTrov();
        // Once faded in, the image is stamped into the fixed manager as a tile at the same place
        // and the dynamic object goes. Without a sprite image or a fixed manager, the object is
        // only removed.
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
      // By default the trail fades out over 250 ms. FlyingObjectLogic fills in its own 300 ms
      // window, and DefaultWindow keeps it.
      DefaultWindow(v, 250);
      break;
    case GLOGIC_STATE_5:
      if (Now() >= v[GLOGIC_VAR_START]) pLogic->SetState(GLOGIC_STATE_15);
      break;
    case GLOGIC_STATE_15:
      ShowAlpha(pObj, Scale(v[GLOGIC_VAR_START], v[GLOGIC_VAR_END], 0, 255));
      if (Now() >= v[GLOGIC_VAR_END]) pObj->Remove();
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
    // HALFPERIOD is the length of each fade leg, so one full out-and-in cycle takes 1500 ms.
    v[GLOGIC_VAR_HALFPERIOD] = 750;
    v[GLOGIC_VAR_START] = Now();
    v[GLOGIC_VAR_END] = Now() + 750;
    pLogic->SetState(GLOGIC_STATE_FADEOUT);
  } else if (dwState == GLOGIC_STATE_FADEOUT || dwState == GLOGIC_STATE_FADEIN) {
    const DWORD dwOut = Utils_ScaleToRangeDword(v[GLOGIC_VAR_START], v[GLOGIC_VAR_END], 0, 255, Now());
    // The fade-in leg reverses the same scale. 100 ms into a 750 ms leg, dwOut is about 34, so
    // FADEOUT sets about 34 and FADEIN about 221.
    pObj->SetAlphaValue(AlphaOf(int(dwState == GLOGIC_STATE_FADEOUT ? dwOut : 255 - dwOut)));
    // Because the test is a strict >, the leg switches on the first call after END.
    if (Now() > v[GLOGIC_VAR_END]) {
      v[GLOGIC_VAR_START] = Now();
      v[GLOGIC_VAR_END] = Now() + v[GLOGIC_VAR_HALFPERIOD];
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
      // FADEMS keeps the length of the fade-in, so the fade-out after input takes as long.
      v[GLOGIC_VAR_FADEMS] = v[GLOGIC_VAR_END] - v[GLOGIC_VAR_START];
      break;
    case GLOGIC_STATE_FADEIN:
      if (Now() < v[GLOGIC_VAR_START]) break;
      ShowAlpha(pObj, Scale(v[GLOGIC_VAR_START], v[GLOGIC_VAR_END], 255, 0));
      if (Now() >= v[GLOGIC_VAR_END]) {
        AlphaOff(pObj);
        pLogic->SetState(GLOGIC_STATE_15);
      }
      break;
    case GLOGIC_STATE_15:
      // Only a left or right click or a key closes the sign; a GUI button click doesn't.
      if (LeftClick() || RightClick() || KeyDown()) {
        v[GLOGIC_VAR_START] = Now();
        v[GLOGIC_VAR_END] = Now() + v[GLOGIC_VAR_FADEMS];
        pLogic->SetState(GLOGIC_STATE_FADEOUT);
      }
      break;
    case GLOGIC_STATE_FADEOUT:
      ShowAlpha(pObj, Scale(v[GLOGIC_VAR_START], v[GLOGIC_VAR_END], 0, 255));
      if (Now() >= v[GLOGIC_VAR_END]) pObj->Remove();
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
  // The sprite is removed when either the animation or the time window ends, whichever comes
  // first.
  if (!pSprite->IsAniFinished() && Now() < v[GLOGIC_VAR_END])
    ShowAlpha(pSprite, Scale(v[GLOGIC_VAR_START], v[GLOGIC_VAR_END], 0, 255));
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
    // Each image gets 75 ms, and the count is 4 when the range is unknown. Images 3..8 give 6 × 75
    // = 450 ms.
    const int n = (pSprite->GetImageSet() && pSprite->GetImageRange(nFirst, nLast)) ? nLast - nFirst + 1 : 4;
    pLogic->m_aryVars[GLOGIC_VAR_START] = Now();
    pLogic->m_aryVars[GLOGIC_VAR_END] = Now() + DWORD(n) * 75;
    pLogic->SetState(GLOGIC_STATE_15);
  }
  // This isn't an else, so the setup call already runs the first step.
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
    // Here START and END come from the creator, and the first step runs on the next call.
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
    // 750 ms hidden and 250 ms shown, starting in the hidden phase.
    v[GLOGIC_VAR_HIDDENMS] = 750;
    v[GLOGIC_VAR_SHOWNMS] = 250;
    v[GLOGIC_VAR_ELAPSED] = 0;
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
    v[GLOGIC_VAR_HIDDENMS] = 250;
    v[GLOGIC_VAR_SHOWNMS] = 1250;
    v[GLOGIC_VAR_ELAPSED] = 0;
    pLogic->SetState(GLOGIC_STATE_SHOWN);
    // The first call is a hidden step; the sprite shows from the next frame.
    Hide(pObj);
    // This frame's delta counts toward the shown phase, which makes the first shown phase one
    // frame shorter.
    v[GLOGIC_VAR_ELAPSED] += g_dwDeltaTime;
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
  // The setup and the first FADEIN step happen in the same call, because the switch comes after
  // the if.
  if (pLogic->GetState() == 0) StartPopup(pObj, pLogic, 16000, 750, true);
  switch (pLogic->GetState()) {
    case GLOGIC_STATE_FADEIN:
      // CLICKAFTER gives one second after the fade-in during which input doesn't close the hint.
      if (PopupFadedIn(pObj, pLogic)) v[GLOGIC_VAR_CLICKAFTER] = Now() + 1000;
      break;
    case GLOGIC_STATE_15:
      // The hint closes with a 350 ms fade-out when play leaves PLAYSUB_PLAY, at the CLOSEBY
      // deadline, or on any input after the guard.
      if (PlaySubState() != PLAYSUB_PLAY || Now() >= v[GLOGIC_VAR_CLOSEBY] ||
          (v[GLOGIC_VAR_CLICKAFTER] < Now() && AnyInput()))
        StartClose(pLogic, 350);
      break;
    case GLOGIC_STATE_FADEOUT:
      PopupFade(pObj, pLogic, 0, 255);
      if (Now() >= v[GLOGIC_VAR_FADEEND]) pObj->Remove();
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
        // The hint stays only while Utils_IsPointInSprite accepts the cursor moved down 32, with
        // arguments 16 and 16. When the cursor leaves that area the hint closes.
        bClose = PlaySubState() != PLAYSUB_PLAY || Now() >= v[GLOGIC_VAR_CLOSEBY] ||
                 !Utils_IsPointInSprite(AsSprite(pObj), x, y + 32, 16, 16);
      }
      if (bClose) StartClose(pLogic, 250);
      break;
    }
    case GLOGIC_STATE_FADEOUT:
      // After a 250 ms fade-out, the object waits 6000 ms in state 11 and is then removed.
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
      // This hint fades in only to 48, never to 0, and fades back out from 48.
      PopupFade(pObj, pLogic, 255, 48);
      if (Now() >= v[GLOGIC_VAR_FADEEND]) pLogic->SetState(GLOGIC_STATE_15);
      break;
    case GLOGIC_STATE_15:
      if (Now() >= v[GLOGIC_VAR_CLOSEBY] || AnyInput() || PlaySubState() != PLAYSUB_PLAY) StartClose(pLogic, 250);
      break;
    case GLOGIC_STATE_FADEOUT:
      PopupFade(pObj, pLogic, 48, 255);
      if (Now() >= v[GLOGIC_VAR_FADEEND]) pObj->Remove();
      break;
  }
  // In every state, the hint follows the mouse. The position passed in is the current one moved
  // down 32, and the answer is moved back up 32 before it is stored.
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
      // Besides PLAYSUB_PLAY, the party hint also stays open through the intro sub states.
      const bool bPlaying = nSub == PLAYSUB_PLAY || nSub == PLAYSUB_INTRO_LEVEL || nSub == PLAYSUB_INTRO_GAMEPLAY ||
                            nSub == PLAYSUB_INTRO_GO;
      if (LeftClick() || GuiButtonClick() || !bPlaying || Now() >= v[GLOGIC_VAR_CLOSEBY]) StartClose(pLogic, 225);
      break;
    }
    case GLOGIC_STATE_FADEOUT:
      // A 225 ms fade-out, then 500 ms in state 11 before removal.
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
  // m_pUser1 holds the projectile path, and this logic owns it. The path is deleted in the delete
  // state that DYN_CALLONDELETE brings about.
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
    v[GLOGIC_VAR_TRAILTIMER] = 0;
    pSprite->SetFlag(DYN_CALLONDELETE);
  }
  if (pLogic->GetState() != GLOGIC_STATE_MOVE) return 1;

  // Either frame word equal to 1 steps the images through the time window, and backward wins when
  // both are set. A missing image set stops this call in both branches.
  if (v[GLOGIC_VAR_FRAMESBACKWARD] == 1 || v[GLOGIC_VAR_FRAMESFORWARD] == 1) {
    if (!StepImage(pSprite, pLogic, v[GLOGIC_VAR_FRAMESBACKWARD] == 1)) return 1;
  } else if (!pSprite->GetImageSet()) {
    return 1;
  }

  int x = pSprite->GetX(), y = pSprite->GetY();
  pPath->GetPos(int(Now()), x, y);
  // At the end of the path, the sprite goes and the command is posted. Otherwise it moves, and
  // passing below GLOGIC_FLIGHT_LOWEST_Y removes it without any command.
  if (pPath->AtEnd(int(Now()))) {
    pSprite->Remove();
    Post(pLogic);
  } else {
    pSprite->SetX(x);
    pSprite->SetY(y);
    if (pSprite->GetY() > GLOGIC_FLIGHT_LOWEST_Y) pSprite->Remove();
  }

  // With the trail on, each time the TRAILTIMER countdown fires with 25, a copy of the current
  // image is added one z step behind, using AlphaTrailLogic and a 300 ms fade.
  if (v[GLOGIC_VAR_TRAIL] == 1 && Utils_UpdateCountdownTimer(v[GLOGIC_VAR_TRAILTIMER], 25)) {
    CTrov* pTrov = pSprite->GetTrov();
    CDynamicMgr* pMgr = pTrov ? pTrov->GetDynamicMgr() : nullptr;
    CSprite* pTrail = pMgr ? pMgr->AddSprite(GLOGIC_TRAIL_ID, pSprite->GetX(), pSprite->GetY(), pSprite->GetZ() - 1,
                                             "AlphaTrailLogic", 0)
                           : nullptr;
    if (pTrail) {
      pTrail->SetImage(pSprite->GetImageSet(), pSprite->GetImageNum());
      if (pTrail->GetLogic()) {
        pTrail->GetLogic()->m_aryVars[GLOGIC_VAR_START] = Now();
        pTrail->GetLogic()->m_aryVars[GLOGIC_VAR_END] = Now() + 300;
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
  // The setup call only sets the state; the first move happens on the next call.
  if (pLogic->GetState() == 0) pLogic->SetState(GLOGIC_STATE_MOVE);
  else if (pLogic->GetState() != GLOGIC_STATE_MOVE) return 1;
  else {
    pSprite->SetX(Scale(v[GLOGIC_VAR_START], v[GLOGIC_VAR_END], int(v[GLOGIC_VAR_X0]), int(v[GLOGIC_VAR_X1])));
    pSprite->SetY(Scale(v[GLOGIC_VAR_START], v[GLOGIC_VAR_END], int(v[GLOGIC_VAR_Y0]), int(v[GLOGIC_VAR_Y1])));
    // When FADEOUT is set, the sprite fades out over the same window as the move.
    if (v[GLOGIC_VAR_FADEOUT] != 0) {
      pSprite->SetAlphaValue(AlphaOf(Scale(v[GLOGIC_VAR_START], v[GLOGIC_VAR_END], 0, 255)));
      pSprite->SetDrawFlag(VISUAL_ALPHA);
    }
    if (v[GLOGIC_VAR_STEPFRAMES] != 0 && !StepImage(pSprite, pLogic, false)) return 1;
    // At END the sprite is set to X1,Y1, removed, and the command is posted.
    if (Now() >= v[GLOGIC_VAR_END]) {
      pSprite->SetX(int(v[GLOGIC_VAR_X1]));
      pSprite->SetY(int(v[GLOGIC_VAR_Y1]));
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
    // Bit value 1 of PATHFLAGS makes this logic the owner of the path. Without it, the pointer is
    // only cleared.
    if (pLogic->m_aryVars[GLOGIC_VAR_PATHFLAGS] & 1) delete pPath;
    pLogic->m_pUser1 = nullptr;
    return 1;
  }
  if (pLogic->GetState() == 0) {
    pLogic->SetState(GLOGIC_STATE_MOVE);
    pObj->SetFlag(DYN_CALLONDELETE);
  }
  if (pLogic->GetState() != GLOGIC_STATE_MOVE) return 1;
  // The path runs until REMOVEAT; after that the object goes and the command is posted.
  if (Now() < pLogic->m_aryVars[GLOGIC_VAR_REMOVEAT]) {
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
      if (Now() >= v[GLOGIC_VAR_START]) pLogic->SetState(GLOGIC_STATE_15);
      break;
    case GLOGIC_STATE_15: {
      // m_pUser1 is the number display. Without it, the counter removes itself.
      if (!pLogic->m_pUser1) {
        pObj->Remove();
        break;
      }
      const int n =
          Scale(v[GLOGIC_VAR_START], v[GLOGIC_VAR_END], int(v[GLOGIC_VAR_COUNTFROM]), int(v[GLOGIC_VAR_COUNTTO]));
      if (g_pLogicLinks) g_pLogicLinks->SetNumber(static_cast<CPatNum*>(pLogic->m_pUser1), n, false);
      // The count ends only when the scaled value equals COUNTTO; then the command is posted and
      // the object removed. Counting 0 to 50 between times 1000 and 2000 shows about 25 at 1500.
      if (n == int(v[GLOGIC_VAR_COUNTTO])) {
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
    // The first demolition waits 200 ms, and each later one waits a random delay of 300 to 1100
    // ms.
    pLogic->SetTimeDelay(200);
  } else if (pLogic->GetState() == GLOGIC_STATE_15) {
    CMapPlot* pPlot = nullptr;
    if (g_pLogicLinks) {
      // Three plot searches with different arguments are tried in order. When all three find
      // nothing, the cheat object removes itself.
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
    // Workers are added to cover any shortfall: a job that needs 4 with 1 free adds 3.
    if (nFree < nWorkers) g_pLogicLinks->AddWorkers(nWorkers - nFree);
    g_pLogicLinks->StartDemolishJob(pPlot);
    pLogic->SetTimeDelay(DWORD(Zep_GetRandom(300, 1100)));
  }
  return 1;
}

int MenuButtonLogic(CDynamic* pObj) {
  // Objects already flagged for removal are skipped. m_pUser1 is the GUI control whose fade flags
  // are cleared below.
  if (!pObj || pObj->IsFlagSet(DYN_REMOVE) || !pObj->GetLogic()) return 1;
  CLogic* pLogic = pObj->GetLogic();
  if (!pLogic->m_pUser1) return 1;
  CZepGuiCtrl* pCtrl = static_cast<CZepGuiCtrl*>(pLogic->m_pUser1);
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == 0) pLogic->SetState(GLOGIC_STATE_15);
  switch (pLogic->GetState()) {
    case GLOGIC_STATE_15:
      // State 15 is the shown button. A talking or appearing worker starts a 650 ms fade-out that
      // begins 250 ms later.
      if (g_pLogicLinks && (g_pLogicLinks->IsWorkerTalking() || g_pLogicLinks->IsWorkerAppear())) {
        pCtrl->ClearFlag(ZEPGUI_FLAG_FADEOUT);
        v[GLOGIC_VAR_START] = Now() + 250;
        v[GLOGIC_VAR_END] = v[GLOGIC_VAR_START] + 650;
        pLogic->SetState(GLOGIC_STATE_11);
        pLogic->SetTimeDelay(250);
      }
      break;
    case GLOGIC_STATE_11:
      if (Now() < v[GLOGIC_VAR_END]) {
        ShowAlpha(pObj, Scale(v[GLOGIC_VAR_START], v[GLOGIC_VAR_END], 0, 255));
      } else {
        Hide(pObj);
        pLogic->SetState(GLOGIC_STATE_5);
      }
      break;
    case GLOGIC_STATE_5:
      // The button stays hidden in state 5 while the worker appears. After that it fades back in
      // over 650 ms and returns to state 15.
      if (!g_pLogicLinks || !g_pLogicLinks->IsWorkerAppear()) {
        pCtrl->ClearFlag(ZEPGUI_FLAG_FADEIN);
        Hide(pObj);
        v[GLOGIC_VAR_START] = Now();
        v[GLOGIC_VAR_END] = Now() + 650;
        pLogic->SetState(GLOGIC_STATE_10);
      }
      break;
    case GLOGIC_STATE_10:
      if (Now() < v[GLOGIC_VAR_END]) {
        ShowAlpha(pObj, Scale(v[GLOGIC_VAR_START], v[GLOGIC_VAR_END], 255, 0));
      } else {
        AlphaOff(pObj);
        pLogic->SetState(GLOGIC_STATE_15);
      }
      break;
  }
  return 1;
}
