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

// Words of the logic record (m_aryVars) these functions read and write; the
// creator of the sprite fills the inputs right after adding it. Words
// 66..69 are times or counters whose use each function gives below.
enum {
  GLOGIC_VAR_PATHFLAGS = 0,  // bit 1: the path is deleted with the sprite
  GLOGIC_VAR_X0 = 1,         // a straight flight's start and end
  GLOGIC_VAR_X1 = 2,
  GLOGIC_VAR_Y0 = 3,
  GLOGIC_VAR_Y1 = 4,
  GLOGIC_VAR_X = 5,  // a popup's place when it started
  GLOGIC_VAR_Y = 6,
  GLOGIC_VAR_COMMAND = 15,  // posted at the end when above 0
  GLOGIC_VAR_COMMANDPARAM = 16,
  GLOGIC_VAR_FRAMESFORWARD = 17,   // 1: step the frames first to last
  GLOGIC_VAR_FRAMESBACKWARD = 18,  // 1: step the frames last to first
  GLOGIC_VAR_TRAIL = 19,           // 1: leave a fading trail
  GLOGIC_VAR_COUNTFROM = 27,       // the counter's range
  GLOGIC_VAR_COUNTTO = 28,
  GLOGIC_VAR_STEPFRAMES = 27,  // a straight flight: step the frames, fade out
  GLOGIC_VAR_FADEOUT = 28,
  GLOGIC_VAR_START = 66,  // the step's start and end times
  GLOGIC_VAR_END = 67,
  GLOGIC_VAR_FADESTART = 68,  // a popup's fade start and end times
  GLOGIC_VAR_FADEEND = 69,
  GLOGIC_VAR_HIDDENMS = 66,  // the attention flashes' phases and time in the phase
  GLOGIC_VAR_SHOWNMS = 67,
  GLOGIC_VAR_ELAPSED = 68,
  GLOGIC_VAR_HALFPERIOD = 68,  // the pulse's half period
  GLOGIC_VAR_FADEMS = 68,      // the sign's fade length
  GLOGIC_VAR_TRAILTIMER = 69,  // the countdown to the next trail sprite
  GLOGIC_VAR_CLOSEBY = 66,     // a popup closes by this time at the latest,
  GLOGIC_VAR_CLICKAFTER = 67,  // and on a click only after this one
  GLOGIC_VAR_REMOVEAT = 66     // the holder's (or path's) removal time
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
