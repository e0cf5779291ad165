// The sprite logics of the signs: "SignLogic" lets the board fall, bounce,
// rest and fade; "SignPersonLogic" and "SignPersonBlinkLogic" carry the
// mayor along on it; "SignButtonLogic" keeps each button on the board;
// "SignRatingLogic" lets the player rate the city with stars;
// "SignConfettiLogic" and "SignBalloonLogic" fly the pieces of a passed
// level; "SignStarBurstLogic" flies one star of a burst. All run on the
// game clock g_dwGameTime.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;
class CLogic;
class CSprite;
class CZepGuiCtrl;
class CZepFuncSimpProjectileYFlip;

// Logic states of the sign and its parts.
enum {
  SIGNLOGIC_NEW = 0,
  SIGNLOGIC_WAIT = 5,
  SIGNLOGIC_DONE = 11,
  SIGNLOGIC_DOCKED = 15,
  SIGNLOGIC_FALL_START = 28001,
  SIGNLOGIC_FALLING = 28002,
  SIGNLOGIC_FADEIN_START = 12041,
  SIGNLOGIC_FADEIN = 12042,
  SIGNLOGIC_FADEOUT_START = 12049,
  SIGNLOGIC_FADEOUT = 12050,
  SIGNLOGIC_FLYING = 90007
};

int SignLogic(CDynamic* pObj);
int SignPersonLogic(CDynamic* pObj);
int SignPersonBlinkLogic(CDynamic* pObj);
int SignButtonLogic(CDynamic* pObj);
int SignConfettiLogic(CDynamic* pObj);
int SignBalloonLogic(CDynamic* pObj);
int SignRatingLogic(CDynamic* pObj);
// The stars (1..4) the rating sign lights for the pointer at x over the
// stars' hit range from nLeft to nRight.
int SignRating_StarsAt(int nLeft, int nRight, int x);
int SignStarBurstLogic(CDynamic* pObj);

// The board's fall: a bounce from the sprite's y down onto the dock line,
// starting 400 ms from now; kept (owned) by the logic. 0 for null.
int SetupBounceProjectile(CSprite* pSprite, CLogic* pLogic);
// The child at the parent's place plus (dx, dy), with its alpha and flags.
void FollowParentSprite(CSprite* pParent, CSprite* pChild, int dx, int dy);
void SetCurCityRating(int nID, int nStars);
void DoRatingSplash(int x, int y, DWORD dwDelay);
void DoButtonEnableSplash(CZepGuiCtrl* pCtrl);
// A tip arrow pointing in keypad direction nDir at (x, y), above the sign.
CSprite* AddTipArrowSprite(int x, int y, int nDir, bool bStay, DWORD dwDelay);
// Hands a star's flight path (owned from here) and times to its sprite.
void SignLogics_SetStarBurstPath(CSprite* pSprite, CZepFuncSimpProjectileYFlip* pPath, DWORD dwStart, DWORD dwEnd);

// The sound cues the board plays as it falls, docks and settles: the
// game's Sounds_SignFall, Sounds_SignDock, Sounds_SignConfettiAppear and
// Sounds_SignRatingsAppear. Tests may put others in their place (null puts
// the game's back).
struct SignCues {
  BOOL (*pFall)();
  BOOL (*pDock)();
  BOOL (*pConfettiAppear)();
  BOOL (*pRatingsAppear)();
};
void SignLogics_SetCues(const SignCues* pCues);

// The logics join the game's list of named logics (once before start-up);
// Unregister takes them out again.
void SignLogics_Register();
void SignLogics_Unregister();
