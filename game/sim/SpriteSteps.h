// Small steps the town's sprite logics share: showing and hiding, alpha
// drawing, and timed steps on the game clock kept in two words of the
// logic (start and end).
#pragma once

#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Visual.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "platform/Geometry.h"

// The play area below the top bar: the clip of the town's moving sprites.
const RECT kPlayClip = {0, 35, 1023, 635};

namespace spritesteps {

// The logic's words that hold the timed step.
enum { kVarStepStart = 5, kVarStepEnd = 6 };

inline void Hide(CSprite* p) { p->SetDrawFlag(VISUAL_HIDDEN); }
inline void Show(CSprite* p) { p->ClearDrawFlag(VISUAL_HIDDEN); }
// Alpha drawing on at n (0 opaque .. 255 invisible, clamped).
inline void AlphaOn(CSprite* p, int n) {
  p->SetDrawFlag(VISUAL_ALPHA);
  p->SetAlphaValue(BYTE(n < 0 ? 0 : n > 255 ? 255 : n));
}
inline void AlphaOff(CSprite* p) {
  p->ClearDrawFlag(VISUAL_ALPHA);
  p->SetAlphaValue(0);
}
// A step of dwLength ms from now; the logic goes on in dwNext.
inline void StartStep(CLogic* pLogic, DWORD dwLength, DWORD dwNext) {
  pLogic->m_aryVars[kVarStepStart] = g_dwGameTime;
  pLogic->m_aryVars[kVarStepEnd] = g_dwGameTime + dwLength;
  pLogic->SetState(dwNext);
}
inline bool StepDone(CLogic* pLogic) { return g_dwGameTime >= pLogic->m_aryVars[kVarStepEnd]; }
// nFrom .. nTo over the step, clamped.
inline int Ramp(CLogic* pLogic, int nFrom, int nTo) {
  return Utils_ScaleToRange(int(pLogic->m_aryVars[kVarStepStart]), int(pLogic->m_aryVars[kVarStepEnd]), nFrom, nTo,
                            int(g_dwGameTime));
}

// The states of the icons' pop-in and fade-out, the same in the play
// screen's house logics and the title's.
const DWORD kStepFadeOutStart = 12049, kStepFadeOut = 12050;
const DWORD kStepGrowStart = 38001, kStepGrow = 38002, kStepSettleStart = 38003, kStepSettle = 38004;

// The pop-in of an icon, from kStepGrowStart: images 1 to 20 over 300 ms,
// then back to nSettle over 125 ms; true in the frame it ends.
inline bool PopIn(CSprite* p, CLogic* pLogic, int nSettle) {
  switch (pLogic->GetState()) {
    case kStepGrowStart:
      StartStep(pLogic, 300, kStepGrow);
      [[fallthrough]];
    case kStepGrow:
      Show(p);
      if (!StepDone(pLogic)) {
        p->SetImage(Ramp(pLogic, 1, 20));
        return false;
      }
      p->SetImage(20);
      pLogic->SetState(kStepSettleStart);
      return false;
    case kStepSettleStart:
      StartStep(pLogic, 125, kStepSettle);
      [[fallthrough]];
    case kStepSettle:
      Show(p);
      if (!StepDone(pLogic)) {
        p->SetImage(Ramp(pLogic, 19, nSettle));
        return false;
      }
      p->SetImage(nSettle);
      return true;
  }
  return false;
}

// The fade of an icon to nothing over dwLength ms, from kStepFadeOutStart;
// at its end the icon is hidden and the logic goes on in dwNext. False when
// the logic is in neither fade state.
inline bool RunFadeOut(CSprite* p, CLogic* pLogic, DWORD dwLength, DWORD dwNext) {
  if (pLogic->GetState() == kStepFadeOutStart) StartStep(pLogic, dwLength, kStepFadeOut);
  if (pLogic->GetState() != kStepFadeOut) return false;
  if (StepDone(pLogic)) {
    Hide(p);
    AlphaOff(p);
    pLogic->SetState(dwNext);
    return true;
  }
  AlphaOn(p, Ramp(pLogic, 0, 255));
  Show(p);
  return true;
}

// The end of an icon over a plot: from where it stands it rises 30 pixels
// and fades out over 450 ms, then goes. StartRiseAndFade keeps its height in
// the logic's word nVarY0 and goes on in dwNext, where RiseAndFade runs it.
inline void StartRiseAndFade(CSprite* p, CLogic* pLogic, int nVarY0, DWORD dwNext) {
  pLogic->m_aryVars[nVarY0] = DWORD(p->GetY());
  StartStep(pLogic, 450, dwNext);
}
inline void RiseAndFade(CSprite* p, CLogic* pLogic, int nVarY0) {
  if (StepDone(pLogic)) {
    p->Remove();
    return;
  }
  const int y0 = int(pLogic->m_aryVars[nVarY0]);
  AlphaOn(p, Ramp(pLogic, 0, 255));
  p->SetY(Ramp(pLogic, y0, y0 - 30));
}

}  // namespace spritesteps
