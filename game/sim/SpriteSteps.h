// Small steps the town's sprite logics share: showing and hiding, alpha
// drawing, and timed steps on the game clock kept in two words of the
// logic (start and end).
#pragma once

#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Visual.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"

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

}  // namespace spritesteps
