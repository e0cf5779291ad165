// Keyboard equivalents of the menu commands, in one table: a key with its
// modifiers becomes a WM_COMMAND with the command id, as a menu item's key
// equivalent did.
#pragma once

#include <SDL.h>

#include "platform/host/HostKeyCommands.h"

// The command bound to a key press, or 0. Only control, alt and shift are
// compared (either side); caps and num lock are ignored.
int HostMenuKeys_Find(SDL_Keycode key, Uint16 sdlModifiers);
