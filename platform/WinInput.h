// Keyboard and cursor state, and conversion between the Mac virtual key
// codes the game receives and Windows virtual key codes.
#pragma once

#include "platform/WinTypes.h"

// Windows virtual key codes used by the tables.
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_NUMPAD0 0x60
#define VK_F1 0x70
#define VK_F12 0x7B
#define VK_F15 0x7E

// The Mac modifier value of shift alone.
#define MAC_SHIFT_MODIFIER 512

// True while the key with that Mac virtual key code is held (56 is shift).
BOOL macIsKeyDown(int code);

// True while a mouse button is held over the window, as the event loop saw
// the presses and releases.
BOOL Button();

// Hides or shows the cursor. ShowCursor keeps one flag so calls never stack;
// the forced forms act whatever the flag says.
void Zep_ForceHideCursor();
void Zep_ForceShowCursor();
int ShowCursor(BOOL show);

// The theme cursors the game asks for: the arrow and the busy watch.
enum { kThemeArrowCursor = 0, kThemeWatchCursor = 7 };
// Puts the system cursor of that kind (any other kind: the arrow) on the
// window and remembers the kind; before the video system runs only the kind
// is remembered.
void SetThemeCursor(int kind);
int GetThemeCursor();

// A character from 32 to 122 comes back unchanged when the modifiers are 0 or
// exactly shift; 9, 10, 13, 27 and 32 always do; otherwise the key code is
// looked up among the function keys, arrows, keypad and editing cluster and
// the Windows code returned; 0 when not found.
int MacKeyToPCKey(int character, int keyCode, int modifiers);
// Codes from 32 to 122 and 9, 10, 13, 27 come back unchanged; otherwise the
// same groups are searched from the Windows side; 0 when not found.
int PCKeyToMacKey(int code);
// As PCKeyToMacKey, but first looks in the keys the key map is read for
// (tab, return, shift, control, escape, space, delete, home, end), so the
// answer can be given to macIsKeyDown.
int PCKeyToMacGetKeys(int code);
