#include "tests/support/SdlInject.h"

#include <algorithm>
#include <cstring>

namespace gwtest {

namespace {
Uint32 IdOf(SDL_Window* window) { return window ? SDL_GetWindowID(window) : 0; }
bool Push(SDL_Event& event) { return SDL_PushEvent(&event) == 1; }
}  // namespace

bool InjectMouseButton(SDL_Window* window, int x, int y, Uint8 button, bool down, Uint8 clicks) {
  SDL_Event event;
  SDL_zero(event);
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = IdOf(window);
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = clicks;
  event.button.x = x;
  event.button.y = y;
  return Push(event);
}

bool InjectClick(SDL_Window* window, int x, int y, Uint8 button, Uint8 clicks) {
  return InjectMouseButton(window, x, y, button, true, clicks) &&
         InjectMouseButton(window, x, y, button, false, clicks);
}

bool InjectMouseMove(SDL_Window* window, int x, int y, int dx, int dy) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = IdOf(window);
  event.motion.x = x;
  event.motion.y = y;
  event.motion.xrel = dx;
  event.motion.yrel = dy;
  return Push(event);
}

bool InjectKey(SDL_Window* window, SDL_Scancode scancode, bool down, Uint16 mod, bool repeat) {
  SDL_Event event;
  SDL_zero(event);
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = IdOf(window);
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  event.key.keysym.mod = mod;
  return Push(event);
}

bool InjectText(SDL_Window* window, const std::string& utf8) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_TEXTINPUT;
  event.text.windowID = IdOf(window);
  size_t n = std::min(utf8.size(), sizeof(event.text.text) - 1);
  memcpy(event.text.text, utf8.data(), n);
  return Push(event);
}

bool InjectWindowEvent(SDL_Window* window, Uint8 windowEvent, int data1, int data2) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = IdOf(window);
  event.window.event = windowEvent;
  event.window.data1 = data1;
  event.window.data2 = data2;
  return Push(event);
}

}  // namespace gwtest
