// Screen transitions: a screen draws its whole first frame into the
// engine's work page and calls a transition, which copies that page onto
// the window piece by piece (rows, columns, a growing or shrinking
// rectangle, random cells) so that the new screen wipes over the old one.
//
// A transition runs to its end inside the call, on the main thread. Between
// its steps it sleeps (the input keeps flowing) and advances the sound
// manager's fades, so music fades go on while it runs. The screen is
// 1024 x 768; a duration of 0 draws nothing. Without a view or work page
// nothing is copied and the steps still keep their time.
#pragma once

#include "platform/WinTypes.h"

// Copies (x, y)-(x + nWidth, y + nHeight), right and bottom exclusive,
// from the work page to the same place in the window. 0 without pages.
BOOL Fades_DrawWorkToView(int x, int y, int nWidth, int nHeight);
// The same for an inclusive rectangle; nothing for an empty one.
BOOL Fades_DrawWorkToView2(int nLeft, int nTop, int nRight, int nBottom);
// Copies a rectangle of the back page onto the work page.
BOOL Fades_DrawBackToWork(int x, int y, int nWidth, int nHeight);
// Paces the steps: waits until dwStepMs have passed since the end of the
// previous step (the time since then counted as at most 60 ms), then
// advances the sound fades.
void Fades_UpdateSyncTime(DWORD dwStepMs);

void Fades_DoAllOutTransition(DWORD dwMs);
void Fades_DoAllInTransition(DWORD dwMs);
void Fades_DoSideOutTransition(DWORD dwMs);
void Fades_DoSideInTransition(DWORD dwMs);
void Fades_DoIntoMiddleTransition(DWORD dwMs);
void Fades_DoMiddleOutTransition(DWORD dwMs);
// Cells of nCellWidth x nCellHeight in random order; the strips right of
// and below the last whole cells come last.
void Fades_DoCheckerTransition(int nCellWidth, int nCellHeight, DWORD dwMs);
// One of the seven at random (Zep_GetRandom(1, 7)): 1 all-out, 2 all-in,
// 3 side-out, 4 side-in, 5 into-middle, 6 middle-out, 7 checker of 40 x 30.
void Fades_DoRandomTransition(DWORD dwMs);
// The choice draws from a generator of its own, seeded from the clock when it
// is first used; after this call the next transition seeds it again (a test
// that stands for a new run of the program).
void Fades_RestartTransitionPicks();

// Every rectangle a transition copies (right and bottom exclusive) is also
// handed to this observer when one is set (tests; null to stop).
typedef void (*FadesCopyObserverFn)(int nLeft, int nTop, int nRight, int nBottom);
void Fades_SetCopyObserver(FadesCopyObserverFn pObserver);
