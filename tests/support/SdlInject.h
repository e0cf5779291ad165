// Puts synthetic input on SDL's event queue, as if the user had acted on the
// window: the event loop under test takes them like real events.
#pragma once

#include <SDL.h>

#include <string>

namespace gwtest {

// Injected mouse events carry this as their mouse id, injected focus and
// pointer window events as data1, so they can be told from real ones.
const Uint32 kInjectedMark = 0x7E57;

// Test programs share one X server: other programs' windows take the focus
// and move the pointer. While on, real focus, enter/leave and mouse events
// are dropped before they reach the queue; injected ones pass.
void IgnoreRealPointerAndFocus(bool on);

bool InjectMouseButton(SDL_Window* window, int x, int y, Uint8 button, bool down, Uint8 clicks = 1);
// A press and a release at (x, y).
bool InjectClick(SDL_Window* window, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint8 clicks = 1);
bool InjectMouseMove(SDL_Window* window, int x, int y, int dx, int dy);
// A key press or release; mod carries the SDL modifier bits of the event.
bool InjectKey(SDL_Window* window, SDL_Scancode scancode, bool down, Uint16 mod = KMOD_NONE,
               bool repeat = false);
// Text as SDL_TEXTINPUT delivers it (UTF-8, at most 31 bytes an event).
bool InjectText(SDL_Window* window, const std::string& utf8);
bool InjectWindowEvent(SDL_Window* window, Uint8 windowEvent, int data1 = 0, int data2 = 0);

}  // namespace gwtest
