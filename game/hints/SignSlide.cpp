/*
 * Slides a sign from the height it stood at to a resting height over a span of game time. Begin
 * stores the start height and times in the logic's words; Step is called each frame, plays the
 * start sound once the slide begins, places the sign on a straight line between the two heights,
 * and at the end plays the stop sound, snaps the sign to rest and returns true.
 */
#include "game/hints/SignSlide.h"

#include <cstdint>

#include "engine/core/Sprite.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"

void SignSlide_Begin(CSprite* pSign, DWORD* v, int nStartYWord, DWORD dwWaitMs, DWORD dwSlideMs) {
  const DWORD dwNow = g_dwGameTime;
  v[nStartYWord] = DWORD(pSign->GetY());
  v[SIGNSLIDE_START_WORD] = dwNow + dwWaitMs;
  v[SIGNSLIDE_END_WORD] = dwNow + dwWaitMs + dwSlideMs;
  v[SIGNSLIDE_SOUND_WORD] = 0;
}

bool SignSlide_Step(CSprite* pSign, DWORD* v, int nStartYWord, int yRest, BOOL (*pStartSound)(),
                    BOOL (*pStopSound)()) {
  const DWORD dwNow = g_dwGameTime;
  const DWORD dwStart = v[SIGNSLIDE_START_WORD], dwEnd = v[SIGNSLIDE_END_WORD];
  // Until the start time the sign stays where it was put.
  if (dwNow < dwStart) return false;
  if (v[SIGNSLIDE_SOUND_WORD] == 0) {
    pStartSound();
    v[SIGNSLIDE_SOUND_WORD] = 1;
  }
  // The height scales linearly with time from the stored start height to yRest; halfway through
  // the span the sign is halfway there.
  pSign->SetY(int(Utils_ScaleToRange(int64_t(dwStart), int64_t(dwEnd), int64_t(int(v[nStartYWord])),
                                     int64_t(yRest), int64_t(dwNow))));
  if (dwNow < dwEnd) return false;
  pStopSound();
  pSign->SetY(yRest);
  return true;
}
