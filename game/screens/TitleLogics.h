// The title's spare sprite logics: a house that rises out of the ground, a
// townsperson who walks across the screen, and a drifting cloud. They are
// registered by name with the game's logics; the title screen gives none of
// them to a sprite today, but any screen may.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;
class CPerson;

enum {
  TITLEHOUSE_NEW = 0,
  TITLEHOUSE_REST = 5,
  TITLEHOUSE_DONE = 10,
  TITLEHOUSE_RISING = 15,
  TITLEPERSON_NEW = 0,
  TITLEPERSON_WALKING = 15
};

// The title's walkers (11 people; none is shown by the title itself). A
// walker sprite carries one of them as its logic's user pointer.
enum { TITLE_NUM_PEOPLE = 11 };
CPerson* Title_GetPerson(int i);

// "TitleHouseLogic": the house rises from (532, 920) to (532, 363) over
// 2500 ms, shaking sideways, then waits 750 ms and posts 45240 (the title
// then draws the house, its people, music and extra buttons).
int TitleHouseLogic(CDynamic* pObj);
// "TitlePersonLogic": walks left one pixel every 20 ms, fading in at first
// and fading at the screen's edges, wrapping round; its eyes blink.
int TitlePersonLogic(CDynamic* pObj);

void TitleLogics_Register();
void TitleLogics_Unregister();
