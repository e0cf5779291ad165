/*
 * Drives globe sprites as per-tick state machines: each logic reads its state from the sprite's
 * CLogic, acts, and moves to the next state, returning 1 in every case. Fades keep their start and
 * end times in the logic's words, and StepFade scales the alpha value between them from
 * g_dwGameTime, so a fade needs its BeginFade before its first step. StepAppear chains hide, fade
 * setup and fade-in for the gift and the award. The award continues into a timed stay and a fade
 * out, while the trophy adds a delayed start. The city name ties itself to its CGlobeCity through
 * m_pUser1 and removes itself when that city's intro ends.
 */
#include "game/screens/GlobeLogics.h"

#include <cstring>

#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Visual.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Sounds.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/screens/GlobeMgr.h"

namespace {

// Logic words: the fade's start and end, the one-shot sound, the stay timer.
enum { kStart = 0, kEnd = 1, kSoundDone = 2, kStay = 3 };

CSprite* AsSprite(CDynamic* pObj) { return dynamic_cast<CSprite*>(pObj); }

void Show(CSprite* p) { p->ClearDrawFlag(VISUAL_HIDDEN); }
void Hide(CSprite* p) { p->SetDrawFlag(VISUAL_HIDDEN); }

void BeginFade(CLogic* pLogic, DWORD dwStart, DWORD dwLength) {
  pLogic->m_aryVars[kStart] = dwStart;
  // The end is start plus length; for example, a 750 ms fade begun at game time 2000 ends at 2750.
  pLogic->m_aryVars[kEnd] = dwStart + dwLength;
  pLogic->m_aryVars[kSoundDone] = 0;
}

// One frame of a fade from alpha a to b; true when it is over (alpha off).
bool StepFade(CSprite* pSprite, CLogic* pLogic, int a, int b) {
  const DWORD* v = pLogic->m_aryVars;
  // Once game time reaches the end, the alpha flag is cleared and the sprite draws without
  // blending, so a fade-in ends fully shown.
  if (g_dwGameTime >= v[kEnd]) {
    pSprite->ClearDrawFlag(VISUAL_ALPHA);
    return true;
  }
  // Fade-ins pass 255 to 0 and fade-outs pass 0 to 255, so the value moves toward 0 as the sprite
  // appears.
  pSprite->SetAlphaValue((BYTE)Utils_ScaleToRange((int)v[kStart], (int)v[kEnd], a, b, (int)g_dwGameTime));
  pSprite->SetDrawFlag(VISUAL_ALPHA);
  return false;
}

// The shared fade-in of gift, award and trophy: waits for its start, plays
// its sound once, then fades in; true when it has ended.
bool FadeInWithSound(CSprite* pSprite, CLogic* pLogic, BOOL (*pfnSound)()) {
  // Before the start time the sprite is left as it was, which is hidden for the gift, award and
  // trophy.
  if (g_dwGameTime < pLogic->m_aryVars[kStart]) return false;
  if (!pLogic->m_aryVars[kSoundDone]) {
    pLogic->m_aryVars[kSoundDone] = 1;
    pfnSound();
  }
  const bool bDone = StepFade(pSprite, pLogic, 255, 0);
  // Shown only after the alpha is set, so the first visible frame already carries the fade's
  // opening alpha.
  Show(pSprite);
  return bDone;
}

// The appearance of gift and award: hidden, then a 750 ms fade in with its
// sound once; at its end the sprite rests in the shown state.
void StepAppear(CSprite* pSprite, CLogic* pLogic, BOOL (*pfnSound)()) {
  switch (pLogic->GetState()) {
    case 0:
      Hide(pSprite);
      pLogic->SetState(GLOBELOGIC_FADEIN);
      break;
    case GLOBELOGIC_FADEIN:
      BeginFade(pLogic, g_dwGameTime, 750);
      pLogic->SetState(GLOBELOGIC_FADINGIN);
      break;
    case GLOBELOGIC_FADINGIN:
      if (FadeInWithSound(pSprite, pLogic, pfnSound)) pLogic->SetState(GLOBELOGIC_SHOWN);
      break;
    default:
      break;
  }
}

}  // namespace

int GlobeButtonGlowLogic(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 1;
  if (pLogic->GetState() == 0) {
    Hide(pSprite);
    // The glow stays hidden on its first pass and shows only once a hood for the current level is
    // found.
    pSprite->SetAni("GAME_CYCLE100", FALSE);
    pLogic->SetState(GLOBELOGIC_SHOWN);
  } else if (pLogic->GetState() == GLOBELOGIC_SHOWN) {
    const int nLevel = g_GlobeMgr.GetCurLevel();
    CGlobeHood* pHood = g_GlobeMgr.GetHoodFromLevel(nLevel);
    // With no hood for the current level, the glow keeps its last position and visibility.
    if (!pHood) return 1;
    pSprite->SetX(pHood->GetDrawX());
    pSprite->SetY(pHood->GetDrawY());
    const char* sSet = g_User.IsLevelPerfect(nLevel) ? "GLOBE_GLOW_PERFECT" : "GLOBE_GLOW_NORMAL";
    CImageSet* pSet = pSprite->GetImageSet();
    // Changes the set only when the name differs, so the set is not reassigned on every tick.
    if (!pSet || !pSet->GetName() || strcmp(pSet->GetName(), sSet) != 0) pSprite->SetImage(sSet);
    pSprite->UpdateAni();
    Show(pSprite);
  }
  return 1;
}

int GlobeCityNameIntroLogic(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 1;
  CGlobeCity* pCity = static_cast<CGlobeCity*>(pLogic->m_pUser1);
  // A name sprite whose city link is gone removes itself at once.
  if (!pCity) {
    pSprite->Remove();
    return 1;
  }
  switch (pLogic->GetState()) {
    case 0:
      Hide(pSprite);
      pSprite->SetImage("GLOBE_CITIES_NAMES", pCity->GetCityID());
      pLogic->SetState(GLOBELOGIC_FADEIN);
      break;
    case GLOBELOGIC_FADEIN:
      BeginFade(pLogic, g_dwGameTime, 750);
      // The sound plays once, when the fade is set up, not on each step.
      Sounds_GlobeCityNameAppear();
      pLogic->SetState(GLOBELOGIC_FADINGIN);
      break;
    case GLOBELOGIC_FADINGIN:
      if (StepFade(pSprite, pLogic, 255, 0)) pLogic->SetState(GLOBELOGIC_IDLE);
      Show(pSprite);
      break;
    case GLOBELOGIC_IDLE:
      // Stays shown for the rest of the intro, then drops its city link before removing itself.
      if (!pCity->IsDoingIntro()) {
        pLogic->m_pUser1 = nullptr;
        pSprite->Remove();
      }
      break;
    default:
      break;
  }
  return 1;
}

int GlobeGiftLogic(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (pSprite && pLogic) StepAppear(pSprite, pLogic, Sounds_GlobeGiftAppear);
  return 1;
}

int GlobeAwardLogic(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 1;
  DWORD* v = pLogic->m_aryVars;
  switch (pLogic->GetState()) {
    case 0:
    case GLOBELOGIC_FADEIN:
    case GLOBELOGIC_FADINGIN:
      StepAppear(pSprite, pLogic, Sounds_GlobeAwardAppear);
      break;
    case GLOBELOGIC_SHOWN:
      // A shown award starts a 10000 ms stay before it fades out.
      v[kStay] = 10000;
      pLogic->SetState(GLOBELOGIC_IDLE);
      break;
    case GLOBELOGIC_IDLE:
      // It stays while the guide speaks, at most the stay time.
      if (!g_Person.IsTalking()) v[kStay] = 0;
      if (Utils_UpdateCountdownTimer(v[kStay], 0)) pLogic->SetState(GLOBELOGIC_FADEOUT);
      break;
    case GLOBELOGIC_FADEOUT:
      // Fades out over 500 ms with the alpha scale reversed, and removes the sprite when done.
      BeginFade(pLogic, g_dwGameTime, 500);
      pLogic->SetState(GLOBELOGIC_FADINGOUT);
      break;
    case GLOBELOGIC_FADINGOUT:
      if (StepFade(pSprite, pLogic, 0, 255)) pSprite->Remove();
      break;
    default:
      break;
  }
  return 1;
}

int GlobeTrophyLogic(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 1;
  switch (pLogic->GetState()) {
    case 0: {
      Hide(pSprite);
      pSprite->SetImage("GLOBE_TROPHY");
      pSprite->SetAni("GAME_CYCLE100", FALSE);
      // Word GLOBE_TROPHY_FADEIN_VAR, set when the trophy is made, chooses a fade; otherwise the
      // trophy appears at once and just animates.
      if (pLogic->m_aryVars[GLOBE_TROPHY_FADEIN_VAR]) {
        pLogic->SetState(GLOBELOGIC_FADEIN);
      } else {
        Show(pSprite);
        pLogic->SetState(GLOBELOGIC_IDLE);
      }
      break;
    }
    case GLOBELOGIC_FADEIN:
      // The fade begins one second from now and runs 750 ms after that.
      BeginFade(pLogic, g_dwGameTime + 1000, 750);
      pLogic->SetState(GLOBELOGIC_FADINGIN);
      break;
    case GLOBELOGIC_FADINGIN:
      // Before the delayed start the trophy's animation is held as well, not only its fade.
      if (g_dwGameTime < pLogic->m_aryVars[kStart]) break;
      pSprite->UpdateAni();
      if (FadeInWithSound(pSprite, pLogic, Sounds_GlobeTrophyAppear)) pLogic->SetState(GLOBELOGIC_IDLE);
      break;
    case GLOBELOGIC_IDLE:
      pSprite->UpdateAni();
      break;
    default:
      break;
  }
  return 1;
}

int GlobeCloudLogic(CDynamic* pObj) {
  CSprite* pSprite = AsSprite(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 1;
  if (pLogic->GetState() == 0) pLogic->SetState(GLOBELOGIC_SHOWN);
  if (pLogic->GetState() == GLOBELOGIC_SHOWN) {
    pSprite->SetX(pSprite->GetX() + 1);
    // Moves right one pixel per logic step and wraps from past x 1524 back to -500.
    if (pSprite->GetX() > 1524) pSprite->SetX(-500);
    // The delay is 25 per image index, for example 100 for image 4 and none for image 0, so clouds
    // of different images drift at different speeds.
    pLogic->SetTimeDelay((DWORD)pSprite->GetImageIndex() * 25);
  }
  return 1;
}
