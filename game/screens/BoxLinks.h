// What the game manager's frame and command table need of the boxes, as
// plain calls (the frame reaches them through its links object).
#pragma once

#include "platform/WinTypes.h"

// The generic box over the current screen with a header picture, a body
// text key and up to two buttons (command ids, 0 none), body font 16.
void Boxes_DoZifBox(int nBoxID, const char* sHeader, const char* sBodyKey, int nButton1, int nButton2);
// The same with the body from a string resource.
void Boxes_DoBox(int nBoxID, const char* sHeader, int nStringNumber, int nButton1, int nButton2);
// The button that closed the last box.
int Boxes_GetButtonPressed();
// After lost surfaces: nothing to restore (the boxes keep no shared
// surfaces); after a window/full-screen switch: the boxes forget the
// surfaces the switch deleted.
void Boxes_RestoreDrawStatics();
void Boxes_OnScreenChange();
// How the last quit box over play ended: 0 cancelled, 1 quit to the title,
// 2 quit to the desktop.
int Boxes_GetQuitAnswer();
// The options box over the current screen.
void Boxes_DoOptions(bool bDarken);
