/*
 * Drives the sprites of a sign through per-frame logic functions, each called with its sprite,
 * that keep their progress in the logic's state and in its m_aryVars words. The board sprite run
 * by SignLogic leads. The mayor, the buttons and the rating stars look it up by SIGN_SPRITE_ID
 * each frame, copy its position, alpha and draw flags, and remove themselves once it is gone. The
 * blink follows the mayor by brand. The board and each burst star keep a heap path in m_pUser1,
 * set DYN_CALLONDELETE, and free the path in the LOGIC_STATE_DELETE state. Timing reads
 * g_dwGameTime, and the engine finds these logics by name only after SignLogics_Register.
 */
#include "game/hints/SignLogics.h"

#include <cstdint>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameApp.h"
#include "game/app/GameUtils.h"
#include "game/app/Logics.h"
#include "game/app/Sounds.h"
#include "game/app/SpriteUtils.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/hints/SignMgr.h"
#include "game/hints/Signs.h"
#include "game/hints/TipMgr.h"
#include "game/sim/LevelMgr.h"
#include "lib/funcs/ZepFuncSimpProjectile.h"
#include "lib/funcs/ZepFuncSimpVerticalBounce.h"
#include "lib/gui/ZepGuiCtrl.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/std/ZepRand.h"
#include "platform/WinMessages.h"

namespace {

// The sign's words.
enum { kSignFadeStart = 0, kSignFadeEnd = 1, kSignOnce = 2, kSignSegment = 3, kSignTargetY = 4, kSignStartY = 5 };
// The person on the sign: the brand of its blink. The blink: its parent's
// brand, the mood of its picture, the countdown of the closed eyes.
enum { kPersonBlinkBrand = 0, kBlinkParent = 0, kBlinkMood = 1, kBlinkCountdown = 2 };
// The stars: the hit range, the click, arrow and splash marks, the arrow
// timer, the offset from the sign and the number of stars shown.
enum {
  // kStarLeft and kStarRight are screen x values six pixels inside the edges of the star image,
  // set once in the new state.
  kStarLeft = 0,
  kStarRight = 1,
  // Set once a rating is clicked, so the stars stop following the pointer until another click over
  // them.
  kStarClicked = 2,
  // Set once both tip arrows are shown; kStarArrowTimer sums g_dwDeltaTime until then.
  kStarArrows = 3,
  kStarArrowTimer = 4,
  // Set once the continue button has had its splash and flashing, so that happens only once.
  kStarSplash = 5,
  // The stars' y minus the dock line, measured in the new state, so the stars keep that distance
  // from the board as it falls and fades.
  kStarOffset = 6,
  // The last star count lit, so the rating sound plays only when the count changes.
  kStarShown = 7
};
// Confetti and balloons: the flight, the image step, the fade, the drift.
enum {
  // One pass is a time span (start, end) and a y span (Y0 to Y1), chosen afresh each pass.
  kPieceStart = 0,
  kPieceEnd = 1,
  kPieceY0 = 2,
  kPieceY1 = 3,
  // Counts down from a reload of 50..80, and the piece shows its next image each time
  // Utils_UpdateCountdownTimer reports the count done.
  kPieceStep = 4,
  kPieceStepReload = 5,
  // Set once the confetti is over, together with the fade's start and end times.
  kPieceFading = 6,
  kPieceFadeStart = 7,
  kPieceFadeEnd = 8,
  // 0 until a balloon first drifts, then 1 for left or 2 for right for the rest of the pass;
  // kPieceMoved raises the drift chance from 30 to 50.
  kPieceDrift = 9,
  kPieceMoved = 10
};
// A star of a burst: its flight.
enum { kStarStart = 0, kStarEnd = 1, kStarCount = 2 };

// The x at which the board falls and rests.
const int kSignX = 512;
// The bounce path starts this long after it is set up.
const DWORD kFallLeadMs = 400;
const DWORD kRestMs = 200;
const DWORD kGiftDelayMs = 500, kGiftFadeMs = 1000;
const DWORD kPieceFadeMs = 500;
// The mayor sits 247 pixels right of and 92 above the board's position.
const int kPersonDx = 247, kPersonDy = -92;
// The buttons sit this far below the board's y; their x is left as it is.
const int kButtonDy = 235;
// The tip arrows show after 2000 ms on an unrated city, and only on levels up to
// kRatingArrowMaxLevel.
const DWORD kRatingArrowMs = 2000;
const int kRatingArrowMaxLevel = 10;
const int kSignContinueRate = SIGNCMD_RATE_CONTINUE;

const SignCues s_SignGameCues = {Sounds_SignFall, Sounds_SignDock, Sounds_SignConfettiAppear, Sounds_SignRatingsAppear};
// The cues in use; SignLogics_SetCues replaces them, and null restores s_SignGameCues.
SignCues s_SignCues = s_SignGameCues;

CDynamicMgr* SignDyn() { return g_Trov.GetDynamicMgr(); }

// Null when there is no dynamic manager or no sprite with the board's ID.
CSprite* SignSprite() { return SignDyn() ? SignDyn()->GetSpriteFromID(SIGN_SPRITE_ID) : nullptr; }

void ShowSignSprite(CSprite* p) { p->ClearDrawFlag(VISUAL_HIDDEN); }
void HideSignSprite(CSprite* p) { p->SetDrawFlag(VISUAL_HIDDEN); }

// Both helpers pass g_dwGameTime with the span and the end values to Utils_ScaleToRange in 64
// bits; SignFade narrows the result to a byte for alpha.
BYTE SignFade(DWORD dwStart, DWORD dwEnd, int a, int b) {
  return (BYTE)Utils_ScaleToRange((int64_t)dwStart, (int64_t)dwEnd, (int64_t)a, (int64_t)b, (int64_t)g_dwGameTime);
}

int SignScale(DWORD dwStart, DWORD dwEnd, int a, int b) {
  return (int)Utils_ScaleToRange((int64_t)dwStart, (int64_t)dwEnd, (int64_t)a, (int64_t)b, (int64_t)g_dwGameTime);
}

// The same m_pUser1 slot holds a bounce path for the board and a projectile path for a burst star;
// each logic reads only its own type.
CZepFuncSimpVerticalBounceYFlip* SignPath(CLogic* pLogic) {
  return static_cast<CZepFuncSimpVerticalBounceYFlip*>(pLogic->m_pUser1);
}

// Nulling after the delete lets set-up, docking and removal each call this without freeing the
// same path twice.
void DeleteSignPath(CLogic* pLogic) {
  delete SignPath(pLogic);
  pLogic->m_pUser1 = nullptr;
}

CZepFuncSimpProjectileYFlip* StarPath(CLogic* pLogic) {
  return static_cast<CZepFuncSimpProjectileYFlip*>(pLogic->m_pUser1);
}

// Ends the fall: the board snaps to the dock line, a passed level gets the confetti cue and a
// music volume change, a rating sign gets its cue, and the path is freed.
void Dock(CSprite* pSprite, CLogic* pLogic, CSignBase* pSign) {
  pSprite->SetY(SIGN_DOCK_Y);
  if (pSign->GetType() == SIGN_PASS) {
    s_SignCues.pConfettiAppear();
    SignLinks()->ScaleMusicTrackVolume(25, 3000);
  } else if (pSign->GetType() == SIGN_RATE) {
    s_SignCues.pRatingsAppear();
  }
  pLogic->SetState(SIGNLOGIC_DOCKED);
  pLogic->SetTimeDelay(kRestMs);
  DeleteSignPath(pLogic);
}

// Confetti and balloons fade out once the confetti is over; true when the
// piece is gone.
bool FadeWhenOver(CSprite* pSprite, DWORD* v) {
  if (!v[kPieceFading] && !g_SignMgr.IsDoingConfetti()) {
    v[kPieceFading] = 1;
    v[kPieceFadeStart] = g_dwGameTime;
    v[kPieceFadeEnd] = g_dwGameTime + kPieceFadeMs;
  }
  if (!v[kPieceFading]) return false;
  if (g_dwGameTime >= v[kPieceFadeEnd]) {
    pSprite->Remove();
    return true;
  }
  pSprite->SetAlphaValue(SignFade(v[kPieceFadeStart], v[kPieceFadeEnd], 0, 255));
  pSprite->SetDrawFlag(VISUAL_ALPHA);
  return false;
}

// The common flight of confetti (down) and balloons (up).
int PieceLogic(CDynamic* pObj, bool bBalloon) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 1;
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == SIGNLOGIC_NEW) {
    // A piece made while no confetti is running is removed at once.
    if (!g_SignMgr.IsDoingConfetti()) {
      pSprite->Remove();
      return 1;
    }
    // Balloons start 125..300 pixels below y 768 and confetti 50..150 above the top edge, so each
    // enters from off screen.
    pSprite->SetY(bBalloon ? 768 + Zep_GetRandom(125, 300) : Zep_GetRandom(-150, -50));
    v[kPieceFading] = 0;
    v[kPieceDrift] = 0;
    v[kPieceMoved] = 0;
    pSprite->ClearDrawFlag(VISUAL_ALPHA);
    pLogic->SetState(SIGNLOGIC_FALL_START);
  }
  // The fade check runs before the flight, so a fading piece keeps moving until it is removed.
  if (FadeWhenOver(pSprite, v)) return 1;
  const DWORD dwNow = g_dwGameTime;
  switch (pLogic->GetState()) {
    case SIGNLOGIC_FALL_START:
      v[kPieceStart] = dwNow;
      // A balloon pass lasts 2500..5500 ms and a confetti pass 2000..5000 ms.
      v[kPieceEnd] = dwNow + (DWORD)(bBalloon ? Zep_GetRandom(2500, 5500) : Zep_GetRandom(2000, 5000));
      v[kPieceY0] = (DWORD)pSprite->GetY();
      // The end y lies past the opposite edge: -250..-150 for balloons and 818..918 for confetti.
      v[kPieceY1] = (DWORD)(bBalloon ? Zep_GetRandom(-250, -150) : Zep_GetRandom(818, 918));
      v[kPieceStepReload] = (DWORD)Zep_GetRandom(50, 80);
      v[kPieceStep] = v[kPieceStepReload];
      pLogic->SetState(SIGNLOGIC_FALLING);
      break;
    case SIGNLOGIC_FALLING: {
      pSprite->SetY(SignScale(v[kPieceStart], v[kPieceEnd], (int)v[kPieceY0], (int)v[kPieceY1]));
      DWORD dwStep = v[kPieceStep];
      if (Utils_UpdateCountdownTimer(dwStep, v[kPieceStepReload])) pSprite->IncImage();
      v[kPieceStep] = dwStep;
      // Balloons drift one pixel per frame, and only on a random chance, always in the side they
      // picked first.
      if (bBalloon && Zep_IsRandomChance(v[kPieceMoved] ? 50 : 30)) {
        if (!v[kPieceDrift]) v[kPieceDrift] = Zep_IsRandomChance(50) ? 1 : 2;
        pSprite->AddX(v[kPieceDrift] == 1 ? -1 : 1);
        v[kPieceMoved] = 1;
      }
      // At the pass's end the piece is removed if confetti has stopped, or goes back to the new
      // state for a new start y and a new pass.
      if (dwNow >= v[kPieceEnd]) {
        if (!g_SignMgr.IsDoingConfetti())
          pSprite->Remove();
        else
          pLogic->SetState(SIGNLOGIC_NEW);
      }
      break;
    }
    default:
      break;
  }
  return 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Support

int SetupBounceProjectile(CSprite* pSprite, CLogic* pLogic) {
  if (!pSprite || !pLogic) return 0;
  // Any earlier path is freed before the new one is stored.
  DeleteSignPath(pLogic);
  CZepFuncSimpVerticalBounceYFlip* pPath = new CZepFuncSimpVerticalBounceYFlip();
  pPath->Init(768, (int)(g_dwGameTime + kFallLeadMs), kSignX, pSprite->GetY(), 0, 400000, 0, 800000, SIGN_DOCK_Y,
              150000, 4, 2);
  pLogic->m_pUser1 = pPath;
  return 1;
}

// The draw flags are copied as well, so hiding and alpha on the parent carry over to the child.
void FollowParentSprite(CSprite* pParent, CSprite* pChild, int dx, int dy) {
  if (!pParent || !pChild) return;
  pChild->SetX(pParent->GetX() + dx);
  pChild->SetY(pParent->GetY() + dy);
  pChild->SetAlphaValue(pParent->GetAlphaValue());
  pChild->SetDrawFlags(pParent->GetDrawFlags());
}

// The first parameter is not used; the stars go to the current city of g_LevelMgr.
void SetCurCityRating(int, int nStars) { g_User.SetCityRating(g_LevelMgr.GetCityID(), nStars); }

// Does nothing when there is no manager or the splash sprite has no logic.
void DoRatingSplash(int x, int y, DWORD dwDelay) {
  CSprite* pSplash =
      SignDyn() ? SignDyn()->AddSprite(SIGN_SPLASH_SPRITE_ID, x, y, SIGN_SPLASH_Z, "AniAlphaForwardCustomLogic", 0)
                : nullptr;
  if (!pSplash || !pSplash->GetLogic()) return;
  pSplash->SetImage("GAME_HOUSES_SPLASH");
  pSplash->SetAni("GAME_FORWARD100", FALSE);
  CLogic* pLogic = pSplash->GetLogic();
  pLogic->SetTimeDelay(dwDelay);
  // Words 66 and 67 get absolute times: the start after the delay and 500 ms after that.
  pLogic->m_aryVars[66] = g_dwGameTime + dwDelay;
  pLogic->m_aryVars[67] = g_dwGameTime + dwDelay + 500;
}

// Three splashes 45 pixels apart across the control's centre, started 0, 100 and 200 ms apart; a
// rect of 400..500 by 300..340 gives splashes at x 405, 450 and 495 on y 320.
void DoButtonEnableSplash(CZepGuiCtrl* pCtrl) {
  if (!pCtrl) return;
  const RECT rc = pCtrl->GetRect();
  const int x = (rc.left + rc.right) / 2, y = (rc.top + rc.bottom) / 2;
  DoRatingSplash(x - 45, y, 0);
  DoRatingSplash(x, y, 100);
  DoRatingSplash(x + 45, y, 200);
}

CSprite* AddTipArrowSprite(int x, int y, int nDir, bool bStay, DWORD dwDelay) {
  CSprite* pArrow = CTipMgr::AddTipArrowSprite(x, y, nDir, bStay, dwDelay);
  // The arrow is raised to SIGN_ARROW_Z so it draws above the sign.
  if (pArrow) pArrow->SetZ(SIGN_ARROW_Z);
  return pArrow;
}

void SignLogics_SetStarBurstPath(CSprite* pSprite, CZepFuncSimpProjectileYFlip* pPath, DWORD dwStart, DWORD dwEnd) {
  // With no sprite or logic to take it, the path is deleted here, since nothing else holds it.
  if (!pSprite || !pSprite->GetLogic()) {
    delete pPath;
    return;
  }
  CLogic* pLogic = pSprite->GetLogic();
  pLogic->m_pUser1 = pPath;
  pLogic->m_aryVars[kStarStart] = dwStart;
  pLogic->m_aryVars[kStarEnd] = dwEnd;
  // The path goes with the sprite, even one removed before its first frame.
  pSprite->SetFlag(DYN_CALLONDELETE);
}

// ---------------------------------------------------------------------------
// The board

int SignLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  // Reached through DYN_CALLONDELETE, set in the new state; only the path is freed.
  if (pLogic->GetState() == LOGIC_STATE_DELETE) {
    DeleteSignPath(pLogic);
    return 1;
  }
  CSignBase* pSign = g_SignMgr.GetCurSign();
  // With no current sign the board frees its path and removes itself.
  if (!pSign) {
    DeleteSignPath(pLogic);
    pSprite->Remove();
    return 0;
  }
  DWORD* v = pLogic->m_aryVars;
  const DWORD dwNow = g_dwGameTime;
  switch (pLogic->GetState()) {
    case SIGNLOGIC_NEW:
      pSprite->SetFlag(DYN_CALLONDELETE);
      // The board stays hidden in the new state and shows from the first falling frame.
      HideSignSprite(pSprite);
      pSprite->SetX(kSignX);
      pSprite->SetY(SIGN_START_Y);
      if (CImageSet* pSet = pSign->GetImageSet()) pSprite->SetImage(pSet, 1);
      // A gift sign waits 500 ms and fades in at the dock line; every other type falls.
      if (pSign->GetType() == SIGN_GIFT) {
        pLogic->SetTimeDelay(kGiftDelayMs);
        pLogic->SetState(SIGNLOGIC_FADEIN_START);
      } else {
        pLogic->SetState(SIGNLOGIC_FALL_START);
      }
      break;
    case SIGNLOGIC_FALL_START: {
      pSign->AddGuiButtons();
      v[kSignStartY] = (DWORD)pSprite->GetY();
      v[kSignTargetY] = SIGN_DOCK_Y;
      v[kSignFadeStart] = dwNow;
      v[kSignFadeEnd] = dwNow + SIGN_FALL_MS;
      v[kSignOnce] = 0;
      SetupBounceProjectile(pSprite, pLogic);
      // The segment is stored so the dock cue can fire on a change of segment.
      v[kSignSegment] = (DWORD)SignPath(pLogic)->GetSegment((int)dwNow);
      pLogic->SetState(SIGNLOGIC_FALLING);
      break;
    }
    case SIGNLOGIC_FALLING: {
      ShowSignSprite(pSprite);
      // The fall cues play once, on the first frame at or after the fall's start.
      if (dwNow >= v[kSignFadeStart] && !v[kSignOnce]) {
        s_SignCues.pFall();
        pSign->PlayFallSound();
        v[kSignOnce] = 1;
      }
      if (CZepFuncSimpVerticalBounceYFlip* pPath = SignPath(pLogic)) {
        int x = kSignX, y = pSprite->GetY();
        pPath->GetPos((int)dwNow, x, y);
        pSprite->SetY(y);
        const int nSegment = pPath->GetSegment((int)dwNow);
        // The dock cue plays when the path enters segment 2 with the board on screen (y above 0).
        if (nSegment != (int)v[kSignSegment] && nSegment > 0) {
          if (pSprite->GetY() > 0 && nSegment == 2) s_SignCues.pDock();
          v[kSignSegment] = (DWORD)nSegment;
        }
      }
      // The fall ends by time, after SIGN_FALL_MS, and not when the path ends; Dock then snaps to
      // the dock line.
      if (dwNow >= v[kSignFadeEnd]) Dock(pSprite, pLogic, pSign);
      break;
    }
    case SIGNLOGIC_FADEIN_START:
      pSign->AddGuiButtons();
      pSprite->SetY(SIGN_DOCK_Y);
      v[kSignOnce] = 0;
      v[kSignFadeStart] = dwNow;
      v[kSignFadeEnd] = dwNow + kGiftFadeMs;
      pLogic->SetState(SIGNLOGIC_FADEIN);
      break;
    case SIGNLOGIC_FADEIN:
      // The fade-in's sound and alpha start only once its start time is reached.
      if (dwNow < v[kSignFadeStart]) break;
      if (!v[kSignOnce]) {
        pSign->PlayFallSound();
        v[kSignOnce] = 1;
      }
      if (dwNow >= v[kSignFadeEnd]) {
        // The fade-in ends at alpha 0 with the alpha flag cleared, the same look the board keeps
        // while it rests.
        pSprite->SetAlphaValue(0);
        pSprite->ClearDrawFlag(VISUAL_ALPHA);
        ShowSignSprite(pSprite);
        pLogic->SetState(SIGNLOGIC_DOCKED);
        pLogic->SetTimeDelay(kRestMs);
      } else {
        pSprite->SetAlphaValue(SignFade(v[kSignFadeStart], v[kSignFadeEnd], 255, 0));
        pSprite->SetDrawFlag(VISUAL_ALPHA);
        ShowSignSprite(pSprite);
      }
      break;
    case SIGNLOGIC_DOCKED:
      // On an intro sign a left click posts the continue command to the window.
      if (pSign->GetType() == SIGN_INTRO && SignLinks()->IsLeftClick())
        PostMessage(g_hWnd, WM_COMMAND, SIGNCMD_INTRO_CONTINUE, 0);
      // The board starts to fade out once g_SignMgr no longer reports an active sign.
      if (!g_SignMgr.IsSignActive()) pLogic->SetState(SIGNLOGIC_FADEOUT_START);
      break;
    case SIGNLOGIC_FADEOUT_START:
      v[kSignFadeStart] = dwNow;
      v[kSignFadeEnd] = dwNow + SIGN_FADEOUT_MS;
      pLogic->SetState(SIGNLOGIC_FADEOUT);
      break;
    case SIGNLOGIC_FADEOUT:
      // The alpha rises from 0 to 255 across SIGN_FADEOUT_MS.
      pSprite->SetAlphaValue(SignFade(v[kSignFadeStart], v[kSignFadeEnd], 0, 255));
      pSprite->SetDrawFlag(VISUAL_ALPHA);
      if (dwNow >= v[kSignFadeEnd]) {
        // g_SignMgr hears of the end before the sprite is removed.
        g_SignMgr.OnSignGone();
        pSprite->Remove();
        pLogic->SetState(SIGNLOGIC_DONE);
      }
      break;
    default:
      break;
  }
  return 1;
}

int SignPersonLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  // With no board the mayor removes itself.
  CSprite* pSign = SignSprite();
  if (!pSign) {
    pSprite->Remove();
    return 0;
  }
  if (pLogic->GetState() == SIGNLOGIC_NEW) {
    g_Person.SetImageForSprite(pSprite);
    // The blink learns the mayor's brand and the mayor keeps the blink's brand. If the blink
    // cannot be made, the state stays new and the next frame tries again.
    CSprite* pBlink = SignDyn()->AddSprite(SIGN_BLINK_SPRITE_ID, 0, 0, SIGN_BLINK_Z, "SignPersonBlinkLogic", 0);
    if (pBlink && pBlink->GetLogic()) {
      pBlink->GetLogic()->m_aryVars[kBlinkParent] = pSprite->GetBrand();
      HideSignSprite(pBlink);
      pLogic->m_aryVars[kPersonBlinkBrand] = pBlink->GetBrand();
      pLogic->SetState(SIGNLOGIC_DOCKED);
    } else if (pBlink) {
      pBlink->Remove();
    }
  }
  // Runs every frame, so the mayor tracks the board's fall, fade and hiding.
  FollowParentSprite(pSign, pSprite, kPersonDx, kPersonDy);
  return 1;
}

int SignPersonBlinkLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  // The parent is found by brand each frame; the blink is removed when the parent is gone or drawn
  // with alpha.
  CSprite* pParent = SignDyn() ? SignDyn()->GetSpriteFromBrand(pLogic->m_aryVars[kBlinkParent]) : nullptr;
  if (!pParent || pParent->IsDrawFlagSet(VISUAL_ALPHA)) {
    pSprite->Remove();
    return 0;
  }
  DWORD* v = pLogic->m_aryVars;
  switch (pLogic->GetState()) {
    case SIGNLOGIC_NEW:
      // -1 matches no mood, so the first settled frame sets the blink image.
      v[kBlinkMood] = (DWORD)-1;
      pLogic->SetState(SIGNLOGIC_WAIT);
      [[fallthrough]];
    case SIGNLOGIC_WAIT:
      HideSignSprite(pSprite);
      // After a random 2000..4000 delay, the closed eyes show until a countdown of 85..135 runs
      // out, and then the cycle starts over.
      pLogic->SetTimeDelay((DWORD)Zep_GetRandom(2000, 4000));
      v[kBlinkCountdown] = (DWORD)Zep_GetRandom(85, 135);
      pLogic->SetState(SIGNLOGIC_DOCKED);
      break;
    case SIGNLOGIC_DOCKED: {
      // The blink image changes only when g_Person's mood changes.
      if (v[kBlinkMood] != (DWORD)g_Person.GetMood()) {
        g_Person.SetBlinkImageForSprite(pSprite);
        v[kBlinkMood] = (DWORD)g_Person.GetMood();
      }
      DWORD dwCountdown = v[kBlinkCountdown];
      if (Utils_UpdateCountdownTimer(dwCountdown, 0)) {
        HideSignSprite(pSprite);
        pLogic->SetState(SIGNLOGIC_WAIT);
      } else {
        ShowSignSprite(pSprite);
      }
      v[kBlinkCountdown] = dwCountdown;
      break;
    }
    default:
      break;
  }
  int dx = 0, dy = 0;
  g_Person.GetBlinkCoordAdj(dx, dy);
  pSprite->SetX(pParent->GetX() + dx);
  pSprite->SetY(pParent->GetY() + dy);
  // The eyes close only on a mayor who is there and settled.
  CLogic* pParentLogic = pParent->GetLogic();
  if (!pParentLogic || pParentLogic->GetState() != SIGNLOGIC_DOCKED || pParent->IsDrawFlagSet(VISUAL_HIDDEN))
    HideSignSprite(pSprite);
  return 1;
}

int SignButtonLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  CZepGuiMgr* pGui = SignLinks()->GetPlayGui();
  const int nID = (int)pSprite->GetID();
  CSprite* pSign = SignSprite();
  // When the board is gone or being removed, the button's GUI control goes too, then the sprite.
  if (!pSign || pSign->IsFlagSet(DYN_REMOVE)) {
    if (pGui) pGui->RemoveControl(nID);
    pSprite->Remove();
    return 0;
  }
  if (pLogic->GetState() == SIGNLOGIC_NEW) {
    HideSignSprite(pSprite);
    pLogic->SetState(SIGNLOGIC_DOCKED);
  }
  // Only y follows the board; the button keeps its own x.
  pSprite->SetY(pSign->GetY() + kButtonDy);
  pSprite->SetAlphaValue(pSign->GetAlphaValue());
  pSprite->SetDrawFlags(pSign->GetDrawFlags());
  // The GUI control is centred on the sprite each frame, so the click area moves with the picture.
  if (CZepGuiCtrl* pCtrl = pGui ? pGui->GetControlFromID(nID) : nullptr)
    pCtrl->SetCenter(pSprite->GetX(), pSprite->GetY(), true);
  return 1;
}

int SignConfettiLogic(CDynamic* pObj) { return PieceLogic(pObj, false); }

int SignBalloonLogic(CDynamic* pObj) { return PieceLogic(pObj, true); }

int SignRating_StarsAt(int nLeft, int nRight, int x) {
  // The four stars share the hit range evenly; the star whose quarter holds
  // the pointer is the rating (the left end is 1 star, the right end 4).
  const int nWidth = nRight - nLeft + 1;
  // Example of the sum below: nLeft 100 and nRight 199 give width 100, so x 100 is 1 star, 150 is
  // 3 and 199 is 4; x 250 gives 7 and is clamped to 4. A range under 4 pixels wide gives 1 left of
  // nLeft and 4 elsewhere.
  if (nWidth < 4) return x < nLeft ? 1 : 4;
  const int n = 1 + (x - nLeft) * 4 / nWidth;
  return n < 1 ? 1 : n > 4 ? 4 : n;
}

int SignRatingLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  CSprite* pSign = SignSprite();
  // Unlike the other parts, the stars are not removed when the board is missing; they just wait.
  if (!pSign) return 1;
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == SIGNLOGIC_NEW) {
    pSprite->SetImage("GAME_SIGNS_RATINGS_STARS", 0);
    // The hit range is the image's width less 6 pixels at each end, around the sprite's x.
    const int nHalf = pSprite->GetImage() ? pSprite->GetImage()->GetWidth() / 2 : 0;
    v[kStarLeft] = (DWORD)(pSprite->GetX() - nHalf + 6);
    v[kStarRight] = (DWORD)(pSprite->GetX() + nHalf - 6);
    v[kStarClicked] = v[kStarArrows] = v[kStarArrowTimer] = v[kStarSplash] = v[kStarShown] = 0;
    v[kStarOffset] = (DWORD)(pSprite->GetY() - SIGN_DOCK_Y);
    pLogic->SetState(SIGNLOGIC_DOCKED);
  }
  if (pLogic->GetState() == SIGNLOGIC_DOCKED) {
    const int nCity = g_LevelMgr.GetCityID();
    const bool bRated = g_User.IsCityRated(nCity);
    if (!bRated && !v[kStarArrows] && g_nLevel <= kRatingArrowMaxLevel) {
      v[kStarArrowTimer] += g_dwDeltaTime;
      if (v[kStarArrowTimer] > kRatingArrowMs) {
        // Two arrows at fixed places, pointing right (6) and left (4), toward each other.
        AddTipArrowSprite(391, 460, 6, true, 0);
        AddTipArrowSprite(672, 460, 4, true, 0);
        v[kStarArrows] = 1;
      }
    }
    CZepGuiMgr* pGui = SignLinks()->GetPlayGui();
    CZepGuiCtrl* pContinue = pGui ? pGui->GetControlFromID(kSignContinueRate) : nullptr;
    // Once the city is rated, the continue button gets one splash and flashes.
    if (bRated && pContinue && !v[kStarSplash]) {
      DoButtonEnableSplash(pContinue);
      pContinue->SetFlashing(2500, 333);
      v[kStarSplash] = 1;
    }
    const int x = g_xCursor, y = g_yCursor;
    const bool bOver = Utils_IsPointInSprite(pSprite, x, y, 0, 0);
    const bool bClick = SignLinks()->IsLeftClick();
    // A click over locked stars unlocks them, so the same click below picks a new rating at once.
    if (v[kStarClicked] && bOver && bClick) v[kStarClicked] = 0;
    const bool bDocked = pSign->GetLogic() && pSign->GetLogic()->GetState() == SIGNLOGIC_DOCKED;
    // The stars answer the pointer only while the board rests.
    if (!v[kStarClicked] && bDocked) {
      if (bOver) {
        const int n = SignRating_StarsAt((int)v[kStarLeft], (int)v[kStarRight], x);
        if (n != (int)v[kStarShown]) Sounds_StarRating(n);
        v[kStarShown] = (DWORD)n;
        pSprite->SetImage("GAME_SIGNS_RATINGS_STARS", n);
        if (bClick) {
          v[kStarClicked] = 1;
          Sounds_StarRated();
          DoRatingSplash(x, y, 0);
          SetCurCityRating(SIGN_RATING_SPRITE_ID, n);
        }
      } else {
        // While unlocked, moving off the stars clears the lit stars and sets the city's rating to
        // 0.
        if (v[kStarShown]) Sounds_StarRating(0);
        v[kStarShown] = 0;
        pSprite->SetImage("GAME_SIGNS_RATINGS_STARS", 0);
        SetCurCityRating(SIGN_RATING_SPRITE_ID, 0);
      }
    }
  }
  pSprite->SetY(pSign->GetY() + (int)v[kStarOffset]);
  DWORD dwFlags = pSign->GetDrawFlags();
  // The stars are hidden while the board is at or above the top edge.
  if (pSign->GetY() <= 0) dwFlags |= VISUAL_HIDDEN;
  pSprite->SetDrawFlags(dwFlags);
  pSprite->SetAlphaValue(pSign->GetAlphaValue());
  return 1;
}

int SignStarBurstLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  DWORD* v = pLogic->m_aryVars;
  const DWORD dwNow = g_dwGameTime;
  switch (pLogic->GetState()) {
    // Reached through DYN_CALLONDELETE, set in the new state; the path from
    // SignLogics_SetStarBurstPath is freed here.
    case LOGIC_STATE_DELETE:
      delete StarPath(pLogic);
      pLogic->m_pUser1 = nullptr;
      return 1;
    case SIGNLOGIC_NEW:
      v[kStarCount] = 0;
      pSprite->SetFlag(DYN_CALLONDELETE);
      HideSignSprite(pSprite);
      pLogic->SetState(SIGNLOGIC_WAIT);
      [[fallthrough]];
    case SIGNLOGIC_WAIT:
      // The star stays hidden until its start time.
      if (dwNow < v[kStarStart]) break;
      pLogic->SetState(SIGNLOGIC_FLYING);
      [[fallthrough]];
    case SIGNLOGIC_FLYING: {
      ShowSignSprite(pSprite);
      int nFirst = 0, nLast = 0;
      // Over the flight the image steps from the first to the last of its range, and alpha rises
      // from 0 to 255.
      if (pSprite->GetImageRange(nFirst, nLast))
        pSprite->SetImage(SignScale(v[kStarStart], v[kStarEnd], nFirst, nLast));
      pSprite->SetAlphaValue(SignFade(v[kStarStart], v[kStarEnd], 0, 255));
      pSprite->SetDrawFlag(VISUAL_ALPHA);
      CZepFuncSimpProjectileYFlip* pPath = StarPath(pLogic);
      // The star is removed when it has no path or the path reports its end.
      if (!pPath || pPath->AtEnd((int)dwNow)) {
        pSprite->Remove();
        break;
      }
      int x = pSprite->GetX(), y = pSprite->GetY();
      pPath->GetPos((int)dwNow, x, y);
      pSprite->SetX(x);
      pSprite->SetY(y);
      // The star is also removed once it is more than 500 pixels outside the area from 0,0 to
      // 1024,768.
      if (x < -500 || x > 1524 || y < -500 || y > 1268) pSprite->Remove();
      break;
    }
    default:
      break;
  }
  return 1;
}

// ---------------------------------------------------------------------------

namespace {
struct NamedLogic {
  const char* sName;
  LOGICFUNC pFunc;
};
// The names the engine's logic list uses to find each function.
const NamedLogic s_arySignLogics[] = {
    {"SignLogic", SignLogic},
    {"SignPersonLogic", SignPersonLogic},
    {"SignPersonBlinkLogic", SignPersonBlinkLogic},
    {"SignButtonLogic", SignButtonLogic},
    {"SignConfettiLogic", SignConfettiLogic},
    {"SignBalloonLogic", SignBalloonLogic},
    {"SignRatingLogic", SignRatingLogic},
    {"SignStarBurstLogic", SignStarBurstLogic},
};
}  // namespace

// Copies the cues, so the caller's struct need not outlive the call.
void SignLogics_SetCues(const SignCues* pCues) { s_SignCues = pCues ? *pCues : s_SignGameCues; }

void SignLogics_Register() {
  for (const NamedLogic& l : s_arySignLogics) Logics_SetFunction(l.sName, l.pFunc);
}

void SignLogics_Unregister() {
  // Setting each name to null takes the logics out of the list again.
  for (const NamedLogic& l : s_arySignLogics) Logics_SetFunction(l.sName, nullptr);
}
