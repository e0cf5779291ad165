#include <gtest/gtest.h>

#include <vector>

#include "platform/WinInput.h"
#include "platform/host/HostKeys.h"
#include "platform/host/HostMenuKeys.h"

namespace {

TEST(KeyTables, MacToPC) {
  struct Case {
    int character, keyCode, modifiers, expect;
  };
  const Case cases[] = {
      {'a', 0, 0, 'a'},
      {'A', 0, MAC_SHIFT_MODIFIER, 'A'},
      {'z', 6, 0, 'z'},
      {0, 122, 0, VK_F1},
      {0, 111, 0, VK_F12},
      {0, 113, 0, VK_F15},
      {28, 123, 0, VK_LEFT},
      {31, 125, 0, VK_DOWN},
      {0, 82, 0, VK_NUMPAD0},
      {0, 92, 0, 0x69},
      {0, 117, 0, VK_DELETE},
      {0, 121, 0, VK_NEXT},
      {13, 36, 0x1000, 13},  // control characters pass whatever the modifiers
      {27, 53, 0, 27},
      {' ', 49, 0x1000, ' '},
      // A character with a modifier other than shift goes by its key code:
      // 'a' with control is key 0, which the cluster table names insert.
      {'a', 0, 0x1000, VK_INSERT},
      {'q', 12, 0x1000, 0},
      {'{', 33, 0, 0},  // above 'z' is not a plain character
      {0, 999, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.character << "/" << c.keyCode << "/" << c.modifiers);
    EXPECT_EQ(MacKeyToPCKey(c.character, c.keyCode, c.modifiers), c.expect);
  }
}

TEST(KeyTables, PCToMac) {
  struct Case {
    int code, plain, getKeys;
  };
  const Case cases[] = {
      {VK_F12, 111, 111},
      {VK_F15, 113, 113},
      {'a', 'a', 'a'},
      {VK_TAB, 9, 48},
      {VK_RETURN, 13, 36},
      {VK_ESCAPE, 27, 53},
      {VK_SHIFT, 0, 56},
      {VK_CONTROL, 0, 59},
      {VK_SPACE, 32, 49},
      {127, 0, 117},
      // Codes from 32 to 122 read as characters, so the arrows, the editing
      // cluster, the keypad and F1-F11 come back unchanged...
      {VK_LEFT, VK_LEFT, VK_LEFT},
      {VK_F1, VK_F1, VK_F1},
      // ...except where the key-map table knows them.
      {VK_HOME, VK_HOME, 115},
      {VK_END, VK_END, 119},
      {0x7C, 105, 105},  // F13
      {0x01, 0, 0},
      {200, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(PCKeyToMacKey(c.code), c.plain);
    EXPECT_EQ(PCKeyToMacGetKeys(c.code), c.getKeys);
  }
}

TEST(KeyTables, ScancodeTableIsOneToOneOnTheMacSide) {
  // Every Mac code the event loop produces maps back to a key, and the
  // function keys agree with the Windows tables.
  for (int mac = 0; mac < 128; mac++) {
    SDL_Scancode sc = HostKeys_ScancodeFromMacKey(mac);
    if (sc == SDL_SCANCODE_UNKNOWN) continue;
    EXPECT_EQ(HostKeys_MacKeyFromScancode(sc), mac) << mac;
  }
  EXPECT_EQ(HostKeys_MacKeyFromScancode(SDL_SCANCODE_LSHIFT), 56);
  EXPECT_EQ(HostKeys_MacKeyFromScancode(SDL_SCANCODE_F1), 122);
  EXPECT_EQ(HostKeys_MacKeyFromScancode(SDL_SCANCODE_A), 0);
  EXPECT_EQ(HostKeys_MacKeyFromScancode(SDL_SCANCODE_AUDIOPLAY), -1);
  const SDL_Scancode fn[] = {SDL_SCANCODE_F1, SDL_SCANCODE_F2,  SDL_SCANCODE_F3,  SDL_SCANCODE_F4,
                             SDL_SCANCODE_F5, SDL_SCANCODE_F6,  SDL_SCANCODE_F7,  SDL_SCANCODE_F8,
                             SDL_SCANCODE_F9, SDL_SCANCODE_F10, SDL_SCANCODE_F11, SDL_SCANCODE_F12};
  for (int i = 0; i < 12; i++)
    EXPECT_EQ(MacKeyToPCKey(0, HostKeys_MacKeyFromScancode(fn[i]), 0), VK_F1 + i) << i;
}

TEST(KeyTables, MenuKeyEquivalents) {
  EXPECT_EQ(HostMenuKeys_Find(SDLK_q, KMOD_LCTRL), KEYCMD_QUIT);
  EXPECT_EQ(HostMenuKeys_Find(SDLK_q, KMOD_RCTRL | KMOD_NUM), KEYCMD_QUIT);
  EXPECT_EQ(HostMenuKeys_Find(SDLK_RETURN, KMOD_LALT), KEYCMD_TOGGLE_SCREEN);
  EXPECT_EQ(HostMenuKeys_Find(SDLK_f, KMOD_RCTRL), KEYCMD_TOGGLE_SCREEN);
  EXPECT_EQ(HostMenuKeys_Find(SDLK_F1, KMOD_NONE), KEYCMD_HELP);
  EXPECT_EQ(HostMenuKeys_Find(SDLK_q, KMOD_NONE), 0);
  EXPECT_EQ(HostMenuKeys_Find(SDLK_q, KMOD_LCTRL | KMOD_LSHIFT), 0);
  EXPECT_EQ(HostMenuKeys_Find(SDLK_RETURN, KMOD_NONE), 0);
}

TEST(KeyState, KeyMapFollowsTheLoop) {
  HostKeys_ClearKeyState();
  EXPECT_FALSE(macIsKeyDown(56));
  HostKeys_SetKeyState(56, true);
  EXPECT_TRUE(macIsKeyDown(56));
  HostKeys_ClearKeyState();
  EXPECT_FALSE(macIsKeyDown(56));
  EXPECT_FALSE(macIsKeyDown(-1));
  EXPECT_FALSE(macIsKeyDown(128));
}

}  // namespace

namespace {
std::vector<int> s_ThemeCursors;
void RecordThemeCursor(int n) { s_ThemeCursors.push_back(n); }
}  // namespace

TEST(ThemeCursor, OnlyTheBusyAndArrowKindsAreTaken) {
  SetThemeCursorObserver(RecordThemeCursor);
  s_ThemeCursors.clear();
  const int kinds[] = {THEME_CURSOR_BUSY, 3, -1, THEME_CURSOR_ARROW, 8, THEME_CURSOR_BUSY};
  for (int n : kinds) SetThemeCursor(n);
  SetThemeCursorObserver(nullptr);
  EXPECT_EQ(s_ThemeCursors, (std::vector<int>{THEME_CURSOR_BUSY, THEME_CURSOR_ARROW, THEME_CURSOR_BUSY}));
  EXPECT_EQ(GetThemeCursor(), THEME_CURSOR_BUSY);
  SetThemeCursor(THEME_CURSOR_ARROW);
  EXPECT_EQ(GetThemeCursor(), THEME_CURSOR_ARROW);
}
