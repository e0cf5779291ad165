// The game-over sign: it slides up from below the screen, waits for a click
// (or the space bar) once it has docked, and hands over to the play
// screen's final game-over step. The mode manager makes the sign (image 1
// of "GAME_GAMEOVER") with the logic "GameOverSignLogic" and may send it
// off by sliding (state 18005) or fading (18013).
#pragma once

#include "game/app/CommandIds.h"
#include "platform/WinTypes.h"

class CDynamic;

enum {
  GAMEOVER_SLIDEIN_START = 18001,
  GAMEOVER_SLIDEIN = 18002,
  GAMEOVER_DOCKED = 5,
  GAMEOVER_SLIDEOUT_START = 18005,
  GAMEOVER_SLIDEOUT = 18006,
  GAMEOVER_FADEOUT_START = 18013,
  GAMEOVER_FADEOUT = 18014,
  GAMEOVER_DONE = 30
};

#define GAMEOVER_PROMPT_ID 901
#define GAMEOVER_START_X 650
#define GAMEOVER_START_Y 1368
#define GAMEOVER_REST_Y 447
// The sign ends by posting PLAYCMD_SETSUBSTATE with PLAYSUB_OVER_FINAL.

// The mode manager's painter of the sign's face (it copies the clean image
// 0 over image 1 while a game over is under way); null leaves the face as
// it was loaded.
typedef void (*GameOverFacePainter)();
void GameOverSign_SetFacePainter(GameOverFacePainter pPaint);

int GameOverSignLogic(CDynamic* pObj);
