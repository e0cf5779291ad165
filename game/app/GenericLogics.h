// The game's generic sprite logics: holders, fades, popup hints, flights,
// attention flashing, a number counter and the demolish cheat. Each is a
// logic function of the engine (called once an update pass with its sprite)
// that keeps its state in the sprite's logic record and returns 1. The first
// 23 are registered by name at start-up; NumericCounterLogic is not.
//
// Time is the game clock g_dwGameTime, the step g_dwDeltaTime. An alpha
// value of 255 is invisible, 0 fully shown.
#pragma once

class CDynamic;

// Logic states of these functions.
enum {
  GLOGIC_STATE_5 = 5,
  GLOGIC_STATE_10 = 10,
  GLOGIC_STATE_11 = 11,
  GLOGIC_STATE_15 = 15,
  GLOGIC_STATE_FADEWAIT = 12042,
  GLOGIC_STATE_FADEIN = 20001,
  GLOGIC_STATE_FADEOUT = 20002,
  GLOGIC_STATE_SHOWN = 20003,
  GLOGIC_STATE_HIDDEN = 20004,
  GLOGIC_STATE_WAIT = 90002,
  GLOGIC_STATE_MOVE = 90007
};

// The id of the trail sprites of flying objects.
#define GLOGIC_TRAIL_ID 1701
// Below this y a flying object leaves the screen and is removed.
#define GLOGIC_FLIGHT_LOWEST_Y 818

int AniCycle(CDynamic* pObj);
int DoNothing(CDynamic* pObj);
int FadeInDoNothing(CDynamic* pObj);
int AniCycleRemove(CDynamic* pObj);
int DoNothingRemove(CDynamic* pObj);
int AlphaCycle(CDynamic* pObj);
int FlyingObjectLogic(CDynamic* pObj);
int DirectFlyingObjectLogic(CDynamic* pObj);
int PopupHintLogic(CDynamic* pObj);
int PopupStaticHintLogic(CDynamic* pObj);
int PopupCursorHintLogic(CDynamic* pObj);
int AniAlphaForwardLogic(CDynamic* pObj);
int AniAlphaForwardCustomLogic(CDynamic* pObj);
int FadeInOutSignLogic(CDynamic* pObj);
int AttentionFlashLogic(CDynamic* pObj);
int AttentionContinueFlashLogic(CDynamic* pObj);
int FlashLogic(CDynamic* pObj);
int TileFadeInLogic(CDynamic* pObj);
int GenericZepFuncBaseTXYLogic(CDynamic* pObj);
int AlphaTrailLogic(CDynamic* pObj);
int PopupPartyHintLogic(CDynamic* pObj);
int DemolishCheatLogic(CDynamic* pObj);
int MenuButtonLogic(CDynamic* pObj);
// Not registered.
int NumericCounterLogic(CDynamic* pObj);
