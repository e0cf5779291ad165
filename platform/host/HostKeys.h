// Keys as the game speaks them: the classic Mac virtual key codes (Shift 56,
// F1 122, ...). One table maps SDL scancodes to those codes; the state of
// every key the event loop has seen is kept by code for the key map.
#pragma once

#include <SDL.h>

#include <cstdint>

// Mac modifier bits (the values the key-code conversions compare against).
#define MACMOD_COMMAND 0x0100
#define MACMOD_SHIFT 0x0200
#define MACMOD_CAPSLOCK 0x0400
#define MACMOD_OPTION 0x0800
#define MACMOD_CONTROL 0x1000

#define MACKEY_COMMAND 55
#define MACKEY_SHIFT 56
#define MACKEY_CAPSLOCK 57
#define MACKEY_OPTION 58
#define MACKEY_CONTROL 59
#define MACKEY_RIGHTSHIFT 60
#define MACKEY_RIGHTOPTION 61
#define MACKEY_RIGHTCONTROL 62
#define MACKEY_RIGHTCOMMAND 54

// The Mac key code of a scancode, or -1 for a key the table does not know.
int HostKeys_MacKeyFromScancode(SDL_Scancode scancode);
// The scancode of a Mac key code (the first in the table), or
// SDL_SCANCODE_UNKNOWN.
SDL_Scancode HostKeys_ScancodeFromMacKey(int macKey);

// True for shift, control, option, command and caps lock: they change other
// keys and are not reported as key presses of their own.
bool HostKeys_IsModifierKey(int macKey);

// The character a key press produces on the Mac (one byte): printable keys
// give their character (shifted letters in upper case), the editing and
// movement keys their control codes (return 13, tab 9, backspace 8,
// escape 27, forward delete 127, arrows 28-31, home 1, end 4, page up 11,
// page down 12, function keys 16, keypad enter 3), others 0.
uint8_t HostKeys_MacCharCode(const SDL_Keysym& keysym, uint16_t macModifiers);

// Held keys, by Mac key code (0..127), as seen by the event loop.
void HostKeys_SetKeyState(int macKey, bool down);
void HostKeys_ClearKeyState();
// True while the key is held: either the event loop saw it go down, or SDL
// reports it held.
bool HostKeys_IsKeyDown(int macKey);
// Held mouse buttons (SDL button numbers 1..32), as the event loop saw them
// go down and up.
void HostKeys_SetMouseButtonState(int nButton, bool down);
bool HostKeys_IsMouseButtonDown();
// MACMOD_* bits of the modifier keys held now.
uint16_t HostKeys_Modifiers();
