/*
 * Reads key and mouse state from the host layer, keeps the cursor's visibility and theme kind, and
 * translates key codes between Mac and Windows numbering. Each Mac table and its Windows partner
 * are matched by index, so entry i of one maps to entry i of the other; the static_asserts keep
 * each pair the same length. MacKeyToPCKey and PCKeyToMacKey search the groups in kGroups in order
 * and return the first match. PCKeyToMacGetKeys tries its own pair before falling back to
 * PCKeyToMacKey.
 */
#include "platform/WinInput.h"

#include "platform/host/HostEvents.h"
#include "platform/host/HostKeys.h"
#include "platform/host/HostWindow.h"

namespace {

const int MacFnKeys[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111, 105, 107, 113};
const int WinFnKeys[] = {0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77,
                         0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E};
const int MacArrowKeys[] = {123, 124, 126, 125};
const int WinArrowKeys[] = {0x25, 0x27, 0x26, 0x28};
const int MacNumPadKeys[] = {82, 83, 84, 85, 86, 87, 88, 89, 91, 92};
const int WinNumPadKeys[] = {0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69};
const int MacCluster[] = {0, 117, 115, 119, 116, 121};
const int WinCluster[] = {0x2D, 0x2E, 0x24, 0x23, 0x21, 0x22};
const int WinRegularKeys[] = {9, 13, 16, 17, 27, 32, 127, 36, 35};
const int MacGetKeysCodes[] = {48, 36, 56, 59, 53, 49, 117, 115, 119};

// One pair of parallel tables. GROUP takes count from the Mac table's size.
struct KeyGroup {
  const int* mac;
  const int* win;
  int count;
};

#define GROUP(m, w) {m, w, static_cast<int>(sizeof(m) / sizeof(m[0]))}
static_assert(sizeof(MacFnKeys) == sizeof(WinFnKeys), "function key tables differ");
static_assert(sizeof(MacArrowKeys) == sizeof(WinArrowKeys), "arrow tables differ");
static_assert(sizeof(MacNumPadKeys) == sizeof(WinNumPadKeys), "keypad tables differ");
static_assert(sizeof(MacCluster) == sizeof(WinCluster), "cluster tables differ");
static_assert(sizeof(WinRegularKeys) == sizeof(MacGetKeysCodes), "key map tables differ");

// Searched in this order.
const KeyGroup kGroups[] = {
    GROUP(MacFnKeys, WinFnKeys),
    GROUP(MacArrowKeys, WinArrowKeys),
    GROUP(MacNumPadKeys, WinNumPadKeys),
    GROUP(MacCluster, WinCluster),
};
#undef GROUP

// The visibility ShowCursor last set; the forced functions leave it alone.
bool s_bCursorShown = true;
int s_nThemeCursor = THEME_CURSOR_ARROW;
ThemeCursorObserverFn s_pThemeCursorObserver = nullptr;

}  // namespace

BOOL macIsKeyDown(int code) { return HostKeys_IsKeyDown(code) ? TRUE : FALSE; }

BOOL Button() { return HostKeys_IsMouseButtonDown() ? TRUE : FALSE; }

void Zep_ForceHideCursor() {
  if (HostEvents_IsInitialised()) HostCursor_Show(false);
}

void Zep_ForceShowCursor() {
  if (HostEvents_IsInitialised()) HostCursor_Show(true);
}

int ShowCursor(BOOL show) {
  if (show && !s_bCursorShown) {
    Zep_ForceShowCursor();
    s_bCursorShown = true;
  } else if (!show && s_bCursorShown) {
    Zep_ForceHideCursor();
    s_bCursorShown = false;
  }
  // Returns 0 while shown and -1 while hidden. Asking for the current state again calls nothing on
  // the host.
  return s_bCursorShown ? 0 : -1;
}

void SetThemeCursor(int nCursor) {
  // Any other value is ignored: the stored kind, the observer and the host cursor all stay as they
  // were.
  if (nCursor != THEME_CURSOR_ARROW && nCursor != THEME_CURSOR_BUSY) return;
  s_nThemeCursor = nCursor;
  // The observer is told before the host check, so it hears the change even when only the kind is
  // remembered.
  if (s_pThemeCursorObserver) s_pThemeCursorObserver(nCursor);
  if (!HostEvents_IsInitialised()) return;
  HostCursor_SetSystem(nCursor == THEME_CURSOR_BUSY ? HOSTCURSOR_BUSY : HOSTCURSOR_ARROW);
}

int GetThemeCursor() { return s_nThemeCursor; }

void SetThemeCursorObserver(ThemeCursorObserverFn pObserver) { s_pThemeCursorObserver = pObserver; }

int MacKeyToPCKey(int character, int keyCode, int modifiers) {
  // With any modifier besides shift, even a printable character is looked up by key code instead.
  // For example, 97 with control held goes to the tables.
  if (character >= 32 && character <= 122 && (modifiers == 0 || modifiers == MAC_SHIFT_MODIFIER))
    return character;
  if (character == 9 || character == 10 || character == 13 || character == 27 || character == 32)
    return character;
  for (const KeyGroup& g : kGroups)
    for (int i = 0; i < g.count; i++)
      if (g.mac[i] == keyCode) return g.win[i];
  return 0;
}

int PCKeyToMacKey(int code) {
  if ((code >= 32 && code <= 122) || code == 9 || code == 10 || code == 13 || code == 27)
    return code;
  // Example: 0x7B is outside 32 to 122, sits at index 11 of WinFnKeys, and returns MacFnKeys[11],
  // which is 111.
  for (const KeyGroup& g : kGroups)
    for (int i = 0; i < g.count; i++)
      if (g.win[i] == code) return g.mac[i];
  return 0;
}

int PCKeyToMacGetKeys(int code) {
  // Example: 13 sits at index 1 of WinRegularKeys and gives 36 here, where PCKeyToMacKey would
  // return 13 unchanged.
  for (size_t i = 0; i < sizeof(WinRegularKeys) / sizeof(WinRegularKeys[0]); i++)
    if (WinRegularKeys[i] == code) return MacGetKeysCodes[i];
  return PCKeyToMacKey(code);
}
