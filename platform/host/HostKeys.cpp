/*
 * Translates SDL keyboard input into classic Mac key codes and Mac character codes, and keeps
 * which keys and mouse buttons are held. One table of scancode and Mac code pairs is searched
 * linearly in both directions. The event loop feeds SetKeyState and SetMouseButtonState. The
 * queries read that state first, then fall back to the window system (before a window of ours has
 * focus) and to SDL's own keyboard state. The state is kept in atomics, so readers on other
 * threads always see whole values.
 */
#include "platform/host/HostKeys.h"

#include <atomic>

#include "platform/host/HostEvents.h"
#include "platform/host/HostSystemKeys.h"

namespace {

// One row of the table; macKey stays within 0..126, so it can index s_bKeyDown directly.
struct KeyPair {
  SDL_Scancode scancode;
  int macKey;
};

// SDL scancode -> Mac virtual key code (US layout positions).
const KeyPair kKeyTable[] = {
    {SDL_SCANCODE_A, 0},
    {SDL_SCANCODE_S, 1},
    {SDL_SCANCODE_D, 2},
    {SDL_SCANCODE_F, 3},
    {SDL_SCANCODE_H, 4},
    {SDL_SCANCODE_G, 5},
    {SDL_SCANCODE_Z, 6},
    {SDL_SCANCODE_X, 7},
    {SDL_SCANCODE_C, 8},
    {SDL_SCANCODE_V, 9},
    {SDL_SCANCODE_NONUSBACKSLASH, 10},
    {SDL_SCANCODE_B, 11},
    {SDL_SCANCODE_Q, 12},
    {SDL_SCANCODE_W, 13},
    {SDL_SCANCODE_E, 14},
    {SDL_SCANCODE_R, 15},
    {SDL_SCANCODE_Y, 16},
    {SDL_SCANCODE_T, 17},
    {SDL_SCANCODE_1, 18},
    {SDL_SCANCODE_2, 19},
    {SDL_SCANCODE_3, 20},
    {SDL_SCANCODE_4, 21},
    {SDL_SCANCODE_6, 22},
    {SDL_SCANCODE_5, 23},
    {SDL_SCANCODE_EQUALS, 24},
    {SDL_SCANCODE_9, 25},
    {SDL_SCANCODE_7, 26},
    {SDL_SCANCODE_MINUS, 27},
    {SDL_SCANCODE_8, 28},
    {SDL_SCANCODE_0, 29},
    {SDL_SCANCODE_RIGHTBRACKET, 30},
    {SDL_SCANCODE_O, 31},
    {SDL_SCANCODE_U, 32},
    {SDL_SCANCODE_LEFTBRACKET, 33},
    {SDL_SCANCODE_I, 34},
    {SDL_SCANCODE_P, 35},
    {SDL_SCANCODE_RETURN, 36},
    {SDL_SCANCODE_L, 37},
    {SDL_SCANCODE_J, 38},
    {SDL_SCANCODE_APOSTROPHE, 39},
    {SDL_SCANCODE_K, 40},
    {SDL_SCANCODE_SEMICOLON, 41},
    {SDL_SCANCODE_BACKSLASH, 42},
    {SDL_SCANCODE_COMMA, 43},
    {SDL_SCANCODE_SLASH, 44},
    {SDL_SCANCODE_N, 45},
    {SDL_SCANCODE_M, 46},
    {SDL_SCANCODE_PERIOD, 47},
    {SDL_SCANCODE_TAB, 48},
    {SDL_SCANCODE_SPACE, 49},
    {SDL_SCANCODE_GRAVE, 50},
    {SDL_SCANCODE_BACKSPACE, 51},
    {SDL_SCANCODE_ESCAPE, 53},
    {SDL_SCANCODE_RGUI, MACKEY_RIGHTCOMMAND},
    {SDL_SCANCODE_LGUI, MACKEY_COMMAND},
    {SDL_SCANCODE_LSHIFT, MACKEY_SHIFT},
    {SDL_SCANCODE_CAPSLOCK, MACKEY_CAPSLOCK},
    {SDL_SCANCODE_LALT, MACKEY_OPTION},
    {SDL_SCANCODE_LCTRL, MACKEY_CONTROL},
    {SDL_SCANCODE_RSHIFT, MACKEY_RIGHTSHIFT},
    {SDL_SCANCODE_RALT, MACKEY_RIGHTOPTION},
    {SDL_SCANCODE_RCTRL, MACKEY_RIGHTCONTROL},
    {SDL_SCANCODE_F17, 64},
    {SDL_SCANCODE_KP_PERIOD, 65},
    {SDL_SCANCODE_KP_MULTIPLY, 67},
    {SDL_SCANCODE_KP_PLUS, 69},
    {SDL_SCANCODE_NUMLOCKCLEAR, 71},
    {SDL_SCANCODE_VOLUMEUP, 72},
    {SDL_SCANCODE_VOLUMEDOWN, 73},
    {SDL_SCANCODE_MUTE, 74},
    {SDL_SCANCODE_KP_DIVIDE, 75},
    {SDL_SCANCODE_KP_ENTER, 76},
    {SDL_SCANCODE_KP_MINUS, 78},
    {SDL_SCANCODE_F18, 79},
    {SDL_SCANCODE_F19, 80},
    {SDL_SCANCODE_KP_EQUALS, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_1, 83},
    {SDL_SCANCODE_KP_2, 84},
    {SDL_SCANCODE_KP_3, 85},
    {SDL_SCANCODE_KP_4, 86},
    {SDL_SCANCODE_KP_5, 87},
    {SDL_SCANCODE_KP_6, 88},
    {SDL_SCANCODE_KP_7, 89},
    {SDL_SCANCODE_F20, 90},
    {SDL_SCANCODE_KP_8, 91},
    {SDL_SCANCODE_KP_9, 92},
    {SDL_SCANCODE_F5, 96},
    {SDL_SCANCODE_F6, 97},
    {SDL_SCANCODE_F7, 98},
    {SDL_SCANCODE_F3, 99},
    {SDL_SCANCODE_F8, 100},
    {SDL_SCANCODE_F9, 101},
    {SDL_SCANCODE_F11, 103},
    {SDL_SCANCODE_F13, 105},
    {SDL_SCANCODE_F16, 106},
    {SDL_SCANCODE_F14, 107},
    {SDL_SCANCODE_F10, 109},
    {SDL_SCANCODE_F12, 111},
    {SDL_SCANCODE_F15, 113},
    {SDL_SCANCODE_INSERT, 114},
    {SDL_SCANCODE_HELP, 114},
    {SDL_SCANCODE_HOME, 115},
    {SDL_SCANCODE_PAGEUP, 116},
    {SDL_SCANCODE_DELETE, 117},
    {SDL_SCANCODE_F4, 118},
    {SDL_SCANCODE_END, 119},
    {SDL_SCANCODE_F2, 120},
    {SDL_SCANCODE_PAGEDOWN, 121},
    {SDL_SCANCODE_F1, 122},
    {SDL_SCANCODE_LEFT, 123},
    {SDL_SCANCODE_RIGHT, 124},
    {SDL_SCANCODE_DOWN, 125},
    {SDL_SCANCODE_UP, 126},
};

// Held keys by Mac code; written on the main thread, read from anywhere.
std::atomic<bool> s_bKeyDown[128];
// Held mouse buttons, one bit per SDL button number.
std::atomic<uint32_t> s_dwMouseButtons{0};

}  // namespace

// Linear search in which the first matching row wins. Each scancode appears only once in the
// table. Scancodes the table lacks, such as F21, give -1.
int HostKeys_MacKeyFromScancode(SDL_Scancode scancode) {
  for (const KeyPair& k : kKeyTable)
    if (k.scancode == scancode) return k.macKey;
  return -1;
}

// Reverse search in which the first row wins. Code 114 is listed for both Insert and Help, so 114
// always maps back to SDL_SCANCODE_INSERT, and SDL's state is checked for Insert only. Codes with
// no row, such as 52 or 66, give SDL_SCANCODE_UNKNOWN.
SDL_Scancode HostKeys_ScancodeFromMacKey(int macKey) {
  for (const KeyPair& k : kKeyTable)
    if (k.macKey == macKey) return k.scancode;
  return SDL_SCANCODE_UNKNOWN;
}

// The modifier codes form the contiguous run 54..62, from right command 54 to right control 62, so
// one range test covers them all, caps lock 57 included.
bool HostKeys_IsModifierKey(int macKey) {
  return macKey >= MACKEY_RIGHTCOMMAND && macKey <= MACKEY_RIGHTCONTROL;
}

// The scancode is tested first, so the editing and movement keys get their control code whatever
// the keyboard layout. The layout-dependent keycode decides only for the remaining keys.
uint8_t HostKeys_MacCharCode(const SDL_Keysym& keysym, uint16_t macModifiers) {
  switch (keysym.scancode) {
    case SDL_SCANCODE_RETURN: return 13;
    case SDL_SCANCODE_KP_ENTER: return 3;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_DELETE: return 127;
    case SDL_SCANCODE_LEFT: return 28;
    case SDL_SCANCODE_RIGHT: return 29;
    case SDL_SCANCODE_UP: return 30;
    case SDL_SCANCODE_DOWN: return 31;
    case SDL_SCANCODE_HOME: return 1;
    case SDL_SCANCODE_END: return 4;
    case SDL_SCANCODE_PAGEUP: return 11;
    case SDL_SCANCODE_PAGEDOWN: return 12;
    case SDL_SCANCODE_INSERT:
    case SDL_SCANCODE_HELP: return 5;
    default: break;
  }
  // SDL places F1..F12 and F13..F24 in two separate runs of scancodes, hence the two ranges; each
  // of them gives 16.
  if ((keysym.scancode >= SDL_SCANCODE_F1 && keysym.scancode <= SDL_SCANCODE_F12) ||
      (keysym.scancode >= SDL_SCANCODE_F13 && keysym.scancode <= SDL_SCANCODE_F24))
    return 16;
  SDL_Keycode sym = keysym.sym;
  // Only keycodes in 32..126 produce a character. Keypad and modifier keycodes fall outside that
  // range and give 0. Example: 'a' with Shift and caps lock both on leaves upper false and returns
  // 97. With Shift alone it returns 65. Non-letters are not shifted here: Shift+1 still returns
  // '1'.
  if (sym >= 32 && sym < 127) {
    bool upper = (macModifiers & MACMOD_SHIFT) != 0;
    if (macModifiers & MACMOD_CAPSLOCK) upper = !upper;
    if (upper && sym >= 'a' && sym <= 'z') sym -= 'a' - 'A';
    return static_cast<uint8_t>(sym);
  }
  return 0;
}

// Codes outside 0..127, such as the -1 for an unknown scancode, are dropped. Callers may therefore
// pass MacKeyFromScancode's result straight in.
void HostKeys_SetKeyState(int macKey, bool down) {
  if (macKey >= 0 && macKey < 128) s_bKeyDown[macKey] = down;
}

// Forgets every key and every mouse button at once. IsKeyDown can still report a key as held
// afterwards, because SDL's state and the system query are not touched here.
void HostKeys_ClearKeyState() {
  for (auto& k : s_bKeyDown) k = false;
  s_dwMouseButtons = 0;
}

// Button n maps to bit n-1; for example, button 3 sets 0x4. Numbers outside 1..32 are ignored,
// which keeps the shift inside 32 bits. Each |= and &= is a single atomic read-modify-write.
void HostKeys_SetMouseButtonState(int nButton, bool down) {
  if (nButton < 1 || nButton > 32) return;
  uint32_t bit = 1u << (nButton - 1);
  if (down)
    s_dwMouseButtons |= bit;
  else
    s_dwMouseButtons &= ~bit;
}

bool HostKeys_IsMouseButtonDown() { return s_dwMouseButtons != 0; }

// Three sources are checked in order: the event loop's state, then the window system for modifiers
// while SDL is not initialised or none of our windows has focus, then SDL's keyboard array.
bool HostKeys_IsKeyDown(int macKey) {
  if (macKey < 0 || macKey >= 128) return false;
  if (s_bKeyDown[macKey]) return true;
  // Before a window of ours has the keyboard (at start-up, Shift opens the
  // options dialog), SDL knows no key: the window system is asked about the
  // modifiers.
  if (!HostEvents_IsInitialised() || !SDL_GetKeyboardFocus()) {
    bool bDown = false;
    if (HostSystemKeys_IsModifierDown(macKey, &bDown)) return bDown;
    // Before SDL is initialised, SDL's keyboard state is not consulted. Any key the system query
    // could not answer therefore counts as up.
    if (!HostEvents_IsInitialised()) return false;
  }
  SDL_Scancode scancode = HostKeys_ScancodeFromMacKey(macKey);
  if (scancode == SDL_SCANCODE_UNKNOWN) return false;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  // count bounds the scancode used as an index into SDL's array, and a null array counts as up.
  return state && scancode < count && state[scancode];
}

// Each modifier counts as held when either side's key is held or SDL's modifier state has its bit.
// Example: left Shift from the event loop plus Ctrl from SDL gives 0x1200. Caps lock comes only
// from SDL's lock state.
uint16_t HostKeys_Modifiers() {
  uint16_t mods = 0;
  // Before SDL runs, only key tracking and the system query contribute.
  SDL_Keymod sdl = HostEvents_IsInitialised() ? SDL_GetModState() : KMOD_NONE;
  if (HostKeys_IsKeyDown(MACKEY_SHIFT) || HostKeys_IsKeyDown(MACKEY_RIGHTSHIFT) || (sdl & KMOD_SHIFT))
    mods |= MACMOD_SHIFT;
  if (HostKeys_IsKeyDown(MACKEY_CONTROL) || HostKeys_IsKeyDown(MACKEY_RIGHTCONTROL) || (sdl & KMOD_CTRL))
    mods |= MACMOD_CONTROL;
  if (HostKeys_IsKeyDown(MACKEY_OPTION) || HostKeys_IsKeyDown(MACKEY_RIGHTOPTION) || (sdl & KMOD_ALT))
    mods |= MACMOD_OPTION;
  if (HostKeys_IsKeyDown(MACKEY_COMMAND) || HostKeys_IsKeyDown(MACKEY_RIGHTCOMMAND) || (sdl & KMOD_GUI))
    mods |= MACMOD_COMMAND;
  if (sdl & KMOD_CAPS) mods |= MACMOD_CAPSLOCK;
  return mods;
}
