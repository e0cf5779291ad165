// A sign that slides onto the screen (the game-over sign, the popup tip's
// sign): it waits a moment where it was put, then moves to its resting
// height in a set time on the game clock, with a sound as it starts and one
// as it stops. The slide keeps its times in the sign logic's words 66 and
// 67, the sound's flag in word 5 (1 once the slide has begun) and the
// height it started from in the word the sign names.
#pragma once

#include "platform/WinTypes.h"

class CSprite;

#define SIGNSLIDE_START_WORD 66
#define SIGNSLIDE_END_WORD 67
#define SIGNSLIDE_SOUND_WORD 5

// Notes where the sign stands; the slide starts dwWaitMs from now and takes
// dwSlideMs.
void SignSlide_Begin(CSprite* pSign, DWORD* pVars, int nStartYWord, DWORD dwWaitMs, DWORD dwSlideMs);
// One frame of the slide: true once the sign rests at yRest.
bool SignSlide_Step(CSprite* pSign, DWORD* pVars, int nStartYWord, int yRest, BOOL (*pStartSound)(),
                    BOOL (*pStopSound)());
