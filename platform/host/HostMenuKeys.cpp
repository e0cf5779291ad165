/*
 * Maps a key press with its Ctrl, Alt and Shift state to a menu command id, through a fixed table
 * searched in order. The modifier set must match exactly: Ctrl+Shift+Q finds nothing.
 */
#include "platform/host/HostMenuKeys.h"

namespace {

enum { kCtrl = 1, kAlt = 2, kShift = 4 };

struct MenuKey {
  SDL_Keycode key;
  int modifiers;
  int command;
};

const MenuKey kMenuKeys[] = {
    {SDLK_q, kCtrl, KEYCMD_QUIT},
    {SDLK_RETURN, kAlt, KEYCMD_TOGGLE_SCREEN},
    {SDLK_KP_ENTER, kAlt, KEYCMD_TOGGLE_SCREEN},
    {SDLK_f, kCtrl, KEYCMD_TOGGLE_SCREEN},
    {SDLK_F1, 0, KEYCMD_HELP},
    {SDLK_v, kCtrl, KEYCMD_PASTE},
    {SDLK_i, kCtrl, KEYCMD_ABOUT},
    {SDLK_o, kCtrl, KEYCMD_OPTIONS},
    {SDLK_r, kCtrl, KEYCMD_REPAINT},
};

}  // namespace

int HostMenuKeys_Find(SDL_Keycode key, Uint16 sdlModifiers) {
  // Left and right variants fold into one bit each; a press with no matching row returns 0.
  int mods = ((sdlModifiers & KMOD_CTRL) ? kCtrl : 0) | ((sdlModifiers & KMOD_ALT) ? kAlt : 0) |
             ((sdlModifiers & KMOD_SHIFT) ? kShift : 0);
  for (const MenuKey& m : kMenuKeys)
    if (m.key == key && m.modifiers == mods) return m.command;
  return 0;
}
