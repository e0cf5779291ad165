// Sprite effects for scores and money: a number whose changed digits spin
// one after another, numbers and single pictures that float up while they
// fade in and out, pictures that fly to a place while they fade, and
// sparkles laid over a rectangle in a grid or at random places.
//
// The spinning number and the floating items need their logics
// ("ScoreNumberLogic", "ScoreDigitLogic", "ScoreAlphaOutLogic",
// "ScoreAlphaDestLogic"), which the game's logic list does not hold: in the
// game they add no sprite. The sparkles use the list's
// "AniAlphaForwardLogic" and work.
#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CDynamic;

#define SCORE_DIGIT_ID 502
#define SCORE_ITEM_ID 504
#define SCORE_SPLASH_ID 2401
#define SCORE_SPLASH_Z 1990
// Digits of the spinning number stand this far apart.
#define SCORE_DIGIT_STEP 31

// The logic words of the spinning number its creator fills in: the value
// and the digit count.
enum { SCORE_VAR_COUNT = 26, SCORE_VAR_VALUE = 27 };
// A digit's states: idle, waiting to spin, spinning.
enum { SCORE_DIGIT_IDLE = 90002, SCORE_DIGIT_WAIT = 20001, SCORE_DIGIT_SPIN = 20002 };
// A digit's logic words: its character, its place and the start of its spin.
enum { SCORE_VAR_DIGIT = 27, SCORE_VAR_INDEX = 29, SCORE_VAR_START = 66 };

int ScoreNumberLogic(CDynamic* pObj);
int ScoreDigitLogic(CDynamic* pObj);
int ScoreAlphaOutLogic(CDynamic* pObj);
int ScoreAlphaDestLogic(CDynamic* pObj);

// 0 when the sprite cannot be added.
int Score_AddAlphaUpItem(int x, int y, int z, const char* sSetName, int nImage, int yEnd, DWORD dwStart, DWORD dwEnd);
int Score_AddAlphaDestItem(int x, int y, int z, const char* sSetName, int nImage, int xEnd, int yEnd, DWORD dwStart,
                           DWORD dwEnd);
// One floating item per character: digits are images 0..9, the dollar of
// money 12 (13 for a negative value). 0 when the set or its first image is
// missing.
int Score_AddAlphaUpNumber(int x, int y, int z, const char* sSetName, int nValue, int yEnd, DWORD dwStart,
                           DWORD dwEnd, bool bMoney);
// Sparkles on a rows x columns grid over the rectangle (edges included).
void Score_AddRectangleSplash(const RECT& rect, int nRows, int nColumns);
// count sparkles at random places, each after a random delay.
void Score_AddRandomRectangleSplash(const RECT& rect, int nCount, DWORD dwMinDelay, DWORD dwMaxDelay);
void Score_AddRandomRectangleSplash_Green(const RECT& rect, int nCount, DWORD dwMinDelay, DWORD dwMaxDelay);
