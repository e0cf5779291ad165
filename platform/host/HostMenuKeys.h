// Keyboard equivalents of the menu commands, in one table: a key with its
// modifiers becomes a WM_COMMAND with the command id, as a menu item's key
// equivalent did.
#pragma once

#include <SDL.h>

#define MENUCMD_QUIT 40002
#define MENUCMD_ABOUT 40007
#define MENUCMD_OPTIONS 40014
#define MENUCMD_REPAINT 42059
#define MENUCMD_TOGGLE_SCREEN 40009
#define MENUCMD_HELP 42060
#define MENUCMD_PASTE 42104

// The command bound to a key press, or 0. Only control, alt and shift are
// compared (either side); caps and num lock are ignored.
int HostMenuKeys_Find(SDL_Keycode key, Uint16 sdlModifiers);
