// The title town as the title screen meets it: start, frame, picture and
// end, and the autoplay that builds, demolishes, paints, landscapes, lists,
// sells, collects rent and shows upgrades by itself. The program's title
// links (game/GameLinks.cpp) call these.
#pragma once

#include "platform/WinTypes.h"

// The autoplay's wait timers, in the order of its actions.
enum {
  TITLEPLAY_CONSTRUCT,
  TITLEPLAY_DEMOLISH,
  TITLEPLAY_PAINT,
  TITLEPLAY_LANDSCAPE,
  TITLEPLAY_SELL,
  TITLEPLAY_BUY,
  TITLEPLAY_RENT,
  TITLEPLAY_GLOW,
  TITLEPLAY_NUM_ACTIONS
};

// False (with a log line) when the town's files or pictures are missing;
// nothing of the town is then left behind.
bool TitleTown_Init();
void TitleTown_Term();
// One frame: the plots, then the autoplay.
void TitleTown_Update();
void TitleTown_Draw(bool bFull);
void TitleTown_OnScreenChange();
void TitleTown_OnRestore();

// The autoplay of one frame. Its timers and its draw of models keep their
// values from one title visit to the next.
void TitleTown_UpdatePlots();
DWORD TitleTown_GetWaitTimer(int nAction);
// The timers and the draw of models as at program start (for tests).
void TitleTown_ResetAutoplay();
// The models the autoplay builds, drawn without repeats.
const int* TitleTown_GetConstructModels(int& nCount);

// Installs (or removes) the town's sprite logics in the game's list.
void TitleTown_Register();
void TitleTown_Unregister();
