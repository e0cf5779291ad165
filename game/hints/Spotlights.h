// Spotlights: searchlight beams sweeping across the top of the globe, the
// casual map select and the scores screen in wide, flat figure eights,
// drawn additively over the background.
//
// A beam is a sprite (id 6502, depth 0, image set "GAME_SPOTLIGHT" cycled by
// "GAME_CYCLE100") moved by "SpotlightLogic" along a figure eight of size
// 300 and period 7000 ms about (0, 0): it stands at x = px + 350 and
// y = py / 4 + 68, 12 px higher on the scores screen, where it is clipped
// to (0, 0)-(1023, 125) above the map tabs; elsewhere it is clipped to
// (0, 0)-(1023, 128). Beams made
// together start a period / count apart and turn alternately one way and the
// other. A new beam goes straight to its shown state; the pause, fade-in and
// spin states are reached only through the Tim_ operations.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;
class CLogic;
class CSprite;

#define SPOTLIGHT_SPRITE_ID 6502

enum {
  SPOTLIGHT_NEW = 0,
  SPOTLIGHT_ACTIVE = 15,
  SPOTLIGHT_DELETE = 29,
  SPOTLIGHT_SPIN = 90013,
  SPOTLIGHT_PAUSED = 91001,
  SPOTLIGHT_FADEIN = 91002,
  SPOTLIGHT_FADEOUT = 91005,
  SPOTLIGHT_WAIT = 91006
};

// Beams whose path has been set up since the last AddSpotlights.
extern int g_nSpotlightCounter;

// Adds n beams and runs their logic twice, so that they are set up and in
// place before the screen's first frame is drawn.
void AddSpotlights(int n);
int SpotlightLogic(CDynamic* pObj);

void Tim_OnInit(CSprite* pSprite, CLogic* pLogic);
void Tim_CreateAndInitPatternFunc(CSprite* pSprite, CLogic* pLogic);
void Tim_OnActive(CSprite* pSprite, CLogic* pLogic);
void Tim_SetActive(CSprite* pSprite);
void Tim_SetPaused(CSprite* pSprite, DWORD dwUntil, DWORD dwNextState);
void Tim_EndPaused(CSprite* pSprite);
void Tim_SetFadeIn(CSprite* pSprite, DWORD dwEnd);
void Tim_SetFadeOut(CSprite* pSprite, DWORD dwEnd);
void Tim_SetSpinning(CSprite* pSprite, DWORD dwEnd);

// The logic joins the game's named logics (and leaves them).
void SpotlightLogic_Register();
void SpotlightLogic_Unregister();
