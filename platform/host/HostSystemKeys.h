// The state of the modifier keys asked of the window system itself, for the
// time before the game has a window with the keyboard focus (SDL only knows
// the keys of a focused window of its own).
#pragma once

// True when the window system answered; *pbDown then tells whether the key
// (a Mac modifier key code: command, shift, option, control and their right
// hand twins) is held. False for other keys or without an X display.
bool HostSystemKeys_IsModifierDown(int macKey, bool* pbDown);
