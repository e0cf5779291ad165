/*
 * Runs the three sprite logics that show a CPerson. On its first run the person sprite's logic
 * makes the blink and bubble sprites and links all three by brand: the person sprite's words hold
 * each part's brand, and each part's word 0 holds the person sprite's brand. Each frame the blink
 * and bubble logics find the person through that brand and the person sprite logic's m_pUser1, and
 * they remove themselves once either is gone. The states read the CPerson's appear, sign, talking
 * and time values and never change them, except that a counted click on the bubble ends the line
 * through DoTalkClick. Every sound cue is played through the replaceable s_Cues table.
 */
#include "game/hints/PersonLogics.h"

#include <cstdint>

#include "engine/core/DynamicMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Logics.h"
#include "game/app/Sounds.h"
#include "game/app/SpriteUtils.h"
#include "game/hints/Person.h"
#include "lib/std/ZepRand.h"

namespace {

// The logic's user words.
enum {
  // Person sprite: the brands of its bubble and blink sprites.
  kVarBubbleBrand = 0,
  // Each sprite has its own logic words, so the same index names different words on the person,
  // bubble and blink sprites.
  kVarBlinkBrand = 1,
  // Bubble and blink sprites: the brand of their person sprite.
  kVarPersonBrand = 0,
  // Bubble: the fade's start and end, the click count, the sound-played mark.
  kVarFadeStart = 1,
  kVarFadeEnd = 2,
  kVarClicks = 3,
  kVarSoundPlayed = 4,
  // Blink: the mood of its picture, the countdown of the closed eyes.
  kVarBlinkMood = 1,
  kVarBlinkCountdown = 2
};

// These lengths are in game-clock milliseconds. The bubble fades out over kBubbleFadeOutMs while
// the person is still talking and over kBubbleDismissMs once talking has stopped.
const DWORD kPersonFadeMs = 200;
const DWORD kBubbleFadeInMs = 250;
const DWORD kBubbleFadeOutMs = 400;
const DWORD kBubbleDismissMs = 200;
// A click counts once the line has shown this long.
const DWORD kClickAfterMs = 2000;
// The bubble starts to fade this long before the line's stop time.
const DWORD kFadeBeforeStopMs = 300;

// The game's own cues are kept here so that PersonLogics_SetCues(nullptr) can copy them back into
// s_Cues, which is the table the logics call through.
const PersonCues s_GameCues = {Sounds_PersonAppear, Sounds_PersonLeave, Sounds_TextBubbleAppear,
                               Sounds_TextBubbleLeave, Sounds_TextBubbleDismiss};
PersonCues s_Cues = s_GameCues;

// Transparency moving from a to b between the two game times.
BYTE Fade(DWORD dwStart, DWORD dwEnd, int a, int b) {
  // Callers pass 0 to 255 to fade a sprite away and 255 to 0 to fade it in. The values reach
  // Utils_ScaleToRange as int64_t, with the current game clock as the point between the two times.
  return (BYTE)Utils_ScaleToRange((int64_t)dwStart, (int64_t)dwEnd, (int64_t)a, (int64_t)b, (int64_t)g_dwGameTime);
}

void ShowPersonSprite(CSprite* pSprite) { pSprite->ClearDrawFlag(VISUAL_HIDDEN); }
void HidePersonSprite(CSprite* pSprite) { pSprite->SetDrawFlag(VISUAL_HIDDEN); }

CDynamicMgr* Dyn() { return g_Trov.GetDynamicMgr(); }

// The person sprite a blink or bubble belongs to, and its person; null when
// either is gone.
CSprite* FindPersonSprite(CLogic* pLogic, CPerson*& pPerson) {
  pPerson = nullptr;
  // The result is null when there is no dynamic manager, when the brand matches no sprite any
  // more, or when the person sprite's logic has no CPerson in m_pUser1. The calling part then
  // removes itself.
  CSprite* pSprite = Dyn() ? Dyn()->GetSpriteFromBrand(pLogic->m_aryVars[kVarPersonBrand]) : nullptr;
  if (pSprite && pSprite->GetLogic()) pPerson = static_cast<CPerson*>(pSprite->GetLogic()->m_pUser1);
  return pPerson ? pSprite : nullptr;
}

// Makes the blink and bubble sprites of a person sprite; false (and nothing
// made) when one cannot be made.
bool AddParts(CSprite* pSprite, CPerson* pPerson) {
  int dx = 0, dy = 0;
  pPerson->GetBlinkCoordAdj(dx, dy);
  // The bubble is made at 0,0 because SetCoordForBubbleSize places it when a line starts. The
  // blink sprite is set on the person sprite, moved by GetBlinkCoordAdj, which gives 0,0.
  CSprite* pBubble =
      Dyn()->AddSprite(pPerson->GetBubbleSpriteID(), 0, 0, PERSON_BUBBLE_Z, "PersonBubbleLogic", 0);
  CSprite* pBlink = Dyn()->AddSprite(pPerson->GetBlinkSpriteID(), pSprite->GetX() + dx, pSprite->GetY() + dy,
                                     PERSON_BLINK_Z, "PersonBlinkLogic", 0);
  // Both parts need a logic, because the brands are written into their words. A half-made pair is
  // removed so that the next try starts from nothing.
  if (!pBubble || !pBlink || !pBubble->GetLogic() || !pBlink->GetLogic()) {
    if (pBubble) Utils_RemoveSpriteBrand(pBubble->GetBrand(), true);
    if (pBlink) Utils_RemoveSpriteBrand(pBlink->GetBrand(), true);
    return false;
  }
  // Hidden until their logics first run.
  HidePersonSprite(pBubble);
  HidePersonSprite(pBlink);
  // The brands link both ways: the person sprite's words 0 and 1 find its parts, and each part's
  // word 0 finds the person sprite.
  CLogic* pLogic = pSprite->GetLogic();
  pLogic->m_aryVars[kVarBubbleBrand] = pBubble->GetBrand();
  pLogic->m_aryVars[kVarBlinkBrand] = pBlink->GetBrand();
  pBubble->GetLogic()->m_aryVars[kVarPersonBrand] = pSprite->GetBrand();
  pBlink->GetLogic()->m_aryVars[kVarPersonBrand] = pSprite->GetBrand();
  return true;
}

}  // namespace

void SetBubbleImageSet(CSprite* pSprite, const CPerson* pPerson) {
  const PersonBubbleInfo* pInfo = pPerson ? Person_GetBubbleInfo(pPerson->GetTalkBubbleSize()) : nullptr;
  if (pSprite && pInfo) pSprite->SetImage(pInfo->sImageSet, 1);
}

void SetCoordForBubbleSize(CSprite* pSprite, const CPerson* pPerson) {
  const PersonBubbleInfo* pInfo = pPerson ? Person_GetBubbleInfo(pPerson->GetTalkBubbleSize()) : nullptr;
  if (!pSprite || !pInfo) return;
  pSprite->SetX(pInfo->x);
  pSprite->SetY(pInfo->y);
}

void SetBlinkImage(CSprite* pSprite, const CPerson* pPerson) {
  if (pPerson) pPerson->SetBlinkImageForSprite(pSprite);
}

// The person sprite's logic, whose m_pUser1 holds its CPerson; a sprite without one removes
// itself. NEW sets the sprite up. WAIT keeps it hidden until the person appears. SHOWN refreshes
// its picture. FADEOUT_START and FADEOUT fade it away and then return to WAIT.
int PersonLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  CPerson* pPerson = static_cast<CPerson*>(pLogic->m_pUser1);
  if (!pPerson) {
    pSprite->Remove();
    return 0;
  }
  const DWORD dwNow = g_dwGameTime;
  switch (pLogic->GetState()) {
    case PERSON_LOGIC_NEW:
      HidePersonSprite(pSprite);
      // If the picture or the parts cannot be made, the state stays NEW, so the next run tries the
      // whole setup again.
      if (!pPerson->SetImageForSprite(pSprite) || !AddParts(pSprite, pPerson)) return 1;
      // The globe guide is shown at once, with no appear cue. In SHOWN it does not leave when
      // IsAppear turns false; only a sign sends it away.
      if (pPerson->IsGlober()) {
        pLogic->SetState(PERSON_LOGIC_SHOWN);
        return 1;
      }
      pLogic->SetState(PERSON_LOGIC_WAIT);
      [[fallthrough]];
    case PERSON_LOGIC_WAIT:
      HidePersonSprite(pSprite);
      // While a sign is up the board shows the mayor; the corner stays clear.
      if (pPerson->IsAppear() && !pPerson->IsHeldBySign()) {
        s_Cues.pPersonAppear();
        pLogic->SetState(PERSON_LOGIC_SHOWN);
      }
      break;
    case PERSON_LOGIC_SHOWN:
      // The person is shown at full strength at once; only its leaving is faded.
      ShowPersonSprite(pSprite);
      if (pPerson->IsHeldBySign()) {
        // Steps aside, quietly: the sign makes its own sounds.
        pLogic->SetState(PERSON_LOGIC_FADEOUT_START);
      } else if (!pPerson->IsAppear() && !pPerson->IsGlober()) {
        s_Cues.pPersonLeave();
        pLogic->SetState(PERSON_LOGIC_FADEOUT_START);
      } else {
        // The picture is set every frame, so a change in the person, such as its mood, shows on
        // the next frame.
        pPerson->SetImageForSprite(pSprite);
      }
      break;
    case PERSON_LOGIC_FADEOUT_START:
      pLogic->m_aryVars[kVarFadeStart] = dwNow;
      pLogic->m_aryVars[kVarFadeEnd] = dwNow + kPersonFadeMs;
      pLogic->SetState(PERSON_LOGIC_FADEOUT);
      break;
    case PERSON_LOGIC_FADEOUT: {
      const DWORD dwStart = pLogic->m_aryVars[kVarFadeStart], dwEnd = pLogic->m_aryVars[kVarFadeEnd];
      if (dwNow < dwStart) break;
      if (dwNow >= dwEnd) {
        // The alpha flag is cleared so that the next time SHOWN shows the sprite, it is drawn
        // without the last fade value.
        pSprite->ClearDrawFlag(VISUAL_ALPHA);
        HidePersonSprite(pSprite);
        pLogic->SetState(PERSON_LOGIC_WAIT);
      } else {
        pSprite->SetAlphaValue(Fade(dwStart, dwEnd, 0, 255));
        pSprite->SetDrawFlag(VISUAL_ALPHA);
        ShowPersonSprite(pSprite);
      }
      break;
    }
    default:
      break;
  }
  return 1;
}

int PersonBlinkLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  CPerson* pPerson = nullptr;
  CSprite* pPersonSprite = FindPersonSprite(pLogic, pPerson);
  if (!pPersonSprite) {
    pSprite->Remove();
    return 0;
  }
  switch (pLogic->GetState()) {
    case PERSON_LOGIC_NEW:
      // (DWORD)-1 matches no mood from 0 to 4, so the first SHOWN run always sets the blink
      // picture.
      pLogic->m_aryVars[kVarBlinkMood] = (DWORD)-1;
      pLogic->SetState(PERSON_LOGIC_WAIT);
      [[fallthrough]];
    case PERSON_LOGIC_WAIT:
      HidePersonSprite(pSprite);
      // WAIT is the pause with the eyes open. It sets a random time delay of 1500 to 3500 ms on
      // the logic and a countdown of 85 to 135. SHOWN then shows the closed eyes until that
      // countdown runs out.
      pLogic->SetTimeDelay((DWORD)Zep_GetRandom(1500, 3500));
      pLogic->m_aryVars[kVarBlinkCountdown] = (DWORD)Zep_GetRandom(85, 135);
      pLogic->SetState(PERSON_LOGIC_SHOWN);
      break;
    case PERSON_LOGIC_SHOWN: {
      // The blink picture is fetched again only when the mood differs from the one its picture was
      // made for.
      if (pLogic->m_aryVars[kVarBlinkMood] != (DWORD)pPerson->GetMood()) {
        pPerson->SetBlinkImageForSprite(pSprite);
        pLogic->m_aryVars[kVarBlinkMood] = (DWORD)pPerson->GetMood();
      }
      // The countdown is copied out because Utils_UpdateCountdownTimer changes the DWORD it is
      // given, and the result is stored back below. When the timer reports done, the eyes open and
      // WAIT draws a new pause.
      DWORD dwCountdown = pLogic->m_aryVars[kVarBlinkCountdown];
      if (Utils_UpdateCountdownTimer(dwCountdown, 0)) {
        HidePersonSprite(pSprite);
        pLogic->SetState(PERSON_LOGIC_WAIT);
      } else {
        ShowPersonSprite(pSprite);
      }
      pLogic->m_aryVars[kVarBlinkCountdown] = dwCountdown;
      break;
    }
    default:
      break;
  }
  // The eyes close only while the person is fully shown.
  if (!pPersonSprite->GetLogic() || pPersonSprite->GetLogic()->GetState() != PERSON_LOGIC_SHOWN)
    HidePersonSprite(pSprite);
  return 1;
}

// The bubble follows each line. It waits until talking starts, fades in from the line's start
// time, and stays shown while a click may cut the line short. Its fade-out starts
// kFadeBeforeStopMs before the stop time, and it then rests in DONE until that line is over.
int PersonBubbleLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  CPerson* pPerson = nullptr;
  if (!FindPersonSprite(pLogic, pPerson)) {
    pSprite->Remove();
    return 0;
  }
  const DWORD dwNow = g_dwGameTime;
  DWORD* pVars = pLogic->m_aryVars;
  if (pPerson->IsHeldBySign()) {
    // The bubble stays off the screen while a sign is up; the line (which
    // waits) brings it back, fading in, once the sign has gone.
    HidePersonSprite(pSprite);
    pSprite->ClearDrawFlag(VISUAL_ALPHA);
    // A visible bubble goes back to WAIT so that it fades in again for the same line once the sign
    // is gone. A bubble already leaving goes to DONE so that the line is not shown again.
    switch (pLogic->GetState()) {
      case PERSON_LOGIC_FADEIN_START:
      case PERSON_LOGIC_FADEIN:
      case PERSON_LOGIC_SHOWN:
        pLogic->SetState(PERSON_LOGIC_WAIT);
        break;
      case PERSON_LOGIC_FADEOUT_START:
      case PERSON_LOGIC_FADEOUT:
        pLogic->SetState(PERSON_LOGIC_DONE);
        break;
      default:
        break;
    }
    return 1;
  }
  switch (pLogic->GetState()) {
    case PERSON_LOGIC_NEW:
      HidePersonSprite(pSprite);
      pVars[kVarClicks] = 0;
      pLogic->SetState(PERSON_LOGIC_WAIT);
      [[fallthrough]];
    case PERSON_LOGIC_WAIT:
      HidePersonSprite(pSprite);
      if (pPerson->IsTalking()) {
        // The picture and place come from the bubble size of the line now being spoken.
        SetBubbleImageSet(pSprite, pPerson);
        SetCoordForBubbleSize(pSprite, pPerson);
        pLogic->SetState(PERSON_LOGIC_FADEIN_START);
      }
      break;
    case PERSON_LOGIC_FADEIN_START:
      // The fade is timed from the line's start, not from now. A line started with a delay keeps
      // the bubble hidden in FADEIN until GetTalkStartTime comes.
      pVars[kVarFadeStart] = pPerson->GetTalkStartTime();
      pVars[kVarFadeEnd] = pPerson->GetTalkStartTime() + kBubbleFadeInMs;
      pVars[kVarSoundPlayed] = 0;
      pLogic->SetState(PERSON_LOGIC_FADEIN);
      break;
    case PERSON_LOGIC_FADEIN:
      if (dwNow < pVars[kVarFadeStart]) break;
      // The appear cue plays once per fade-in, on the first frame at or after the start.
      if (!pVars[kVarSoundPlayed]) {
        s_Cues.pBubbleAppear();
        pVars[kVarSoundPlayed] = 1;
      }
      if (!pPerson->IsTalking()) {
        pLogic->SetState(PERSON_LOGIC_WAIT);
      } else if (dwNow >= pVars[kVarFadeEnd]) {
        // Alpha 0 and a cleared flag leave the bubble fully drawn for SHOWN, and the click count
        // starts from zero.
        pSprite->SetAlphaValue(0);
        pSprite->ClearDrawFlag(VISUAL_ALPHA);
        ShowPersonSprite(pSprite);
        pVars[kVarClicks] = 0;
        pLogic->SetState(PERSON_LOGIC_SHOWN);
      } else {
        pSprite->SetAlphaValue(Fade(pVars[kVarFadeStart], pVars[kVarFadeEnd], 255, 0));
        pSprite->SetDrawFlag(VISUAL_ALPHA);
        ShowPersonSprite(pSprite);
      }
      break;
    case PERSON_LOGIC_SHOWN: {
      if (!pPerson->IsTalking()) {
        pLogic->SetState(PERSON_LOGIC_WAIT);
        break;
      }
      // A click in the first 2000 ms of the line is not counted.
      if (g_bRawLeftClick && pPerson->GetTalkCurTime() > kClickAfterMs) pVars[kVarClicks]++;
      // The count is kept until FADEOUT_START. So a click made while IsNoStopTalking holds still
      // ends the line as soon as that test turns false.
      if (pVars[kVarClicks] > 0 && !pPerson->IsNoStopTalking()) pPerson->DoTalkClick();
      const DWORD dwStop = pPerson->GetTalkStopTime();
      // The fade-out starts 300 ms early, so a stop time of 5000 starts it at 4700. A stop time of
      // 300 or less is used as it is, so the subtraction never wraps below zero.
      if (dwNow < (dwStop > kFadeBeforeStopMs ? dwStop - kFadeBeforeStopMs : dwStop)) break;
      // The fade-out starts in this very frame.
      pLogic->SetState(PERSON_LOGIC_FADEOUT_START);
    }
      // The fade-out is set up and begins in the same frame.
      [[fallthrough]];
    case PERSON_LOGIC_FADEOUT_START: {
      pVars[kVarClicks] = 0;
      // The fade-out takes 400 ms while the person is still talking and 200 ms otherwise. The cue
      // chosen below uses the same test.
      const DWORD dwLength = pPerson->IsTalking() ? kBubbleFadeOutMs : kBubbleDismissMs;
      pVars[kVarFadeStart] = dwNow;
      pVars[kVarFadeEnd] = dwNow + dwLength;
      pVars[kVarSoundPlayed] = 0;
      pLogic->SetState(PERSON_LOGIC_FADEOUT);
    }
      [[fallthrough]];
    case PERSON_LOGIC_FADEOUT:
      if (dwNow < pVars[kVarFadeStart]) break;
      if (!pVars[kVarSoundPlayed]) {
        pPerson->IsTalking() ? s_Cues.pBubbleLeave() : s_Cues.pBubbleDismiss();
        pVars[kVarSoundPlayed] = 1;
      }
      if (dwNow >= pVars[kVarFadeEnd]) {
        HidePersonSprite(pSprite);
        pLogic->SetState(PERSON_LOGIC_DONE);
      } else {
        pSprite->SetAlphaValue(Fade(pVars[kVarFadeStart], pVars[kVarFadeEnd], 0, 255));
        pSprite->SetDrawFlag(VISUAL_ALPHA);
        ShowPersonSprite(pSprite);
      }
      break;
    case PERSON_LOGIC_DONE:
      HidePersonSprite(pSprite);
      // DONE keeps the bubble hidden for the rest of the line it showed. It returns to WAIT once
      // talking ends, or when the current line's start time is still ahead, which marks a new,
      // delayed line.
      if (!pPerson->IsTalking() || pPerson->GetTalkStartTime() > dwNow) pLogic->SetState(PERSON_LOGIC_WAIT);
      break;
    default:
      break;
  }
  return 1;
}

// A null pointer puts the game's cues back. Otherwise the table is copied, so the caller's struct
// need not outlive the call.
void PersonLogics_SetCues(const PersonCues* pCues) { s_Cues = pCues ? *pCues : s_GameCues; }

void PersonLogics_Register() {
  // AddParts makes the bubble and blink sprites with these names, so the names must be registered
  // before a person sprite's first run.
  Logics_SetFunction("PersonLogic", PersonLogic);
  Logics_SetFunction("PersonBlinkLogic", PersonBlinkLogic);
  Logics_SetFunction("PersonBubbleLogic", PersonBubbleLogic);
}

void PersonLogics_Unregister() {
  for (const char* sName : {"PersonLogic", "PersonBlinkLogic", "PersonBubbleLogic"}) Logics_SetFunction(sName, nullptr);
}
