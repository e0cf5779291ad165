/*
 * Builds SDL events that look like user input and pushes them onto SDL's queue, where the event
 * loop reads them like real ones. Each inject function zeroes an event, fills its fields and
 * pushes it, returning true only when SDL accepted it. Mouse events carry kInjectedMark as their
 * mouse id, and focus and pointer window events carry it in data1. That mark lets the optional
 * event filter below pass injected events while dropping real ones.
 */
#include "tests/support/SdlInject.h"

#include <algorithm>
#include <cstring>

namespace gwtest {

namespace {
// A null window gives id 0.
Uint32 IdOf(SDL_Window* window) { return window ? SDL_GetWindowID(window) : 0; }
// SDL_PushEvent returns 1 when queued, 0 when the event filter drops it and a negative value on
// error, so a filtered push also reads as false.
bool Push(SDL_Event& event) { return SDL_PushEvent(&event) == 1; }

// Returning 0 drops the event before it is queued. Mouse events pass only when marked. Focus,
// enter, leave and take-focus window events pass only when data1 holds the mark. Every other event
// passes.
int SDLCALL DropRealPointerAndFocus(void*, SDL_Event* event) {
  switch (event->type) {
    case SDL_MOUSEMOTION:
      return event->motion.which == kInjectedMark;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event->button.which == kInjectedMark;
    case SDL_MOUSEWHEEL:
      return event->wheel.which == kInjectedMark;
    case SDL_WINDOWEVENT:
      switch (event->window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
          return event->window.data1 == static_cast<Sint32>(kInjectedMark);
        default:
          return 1;
      }
    default:
      return 1;
  }
}
}  // namespace

// Off clears SDL's single event filter outright, whatever filter is installed at the time.
void IgnoreRealPointerAndFocus(bool on) {
  if (on)
    SDL_SetEventFilter(DropRealPointerAndFocus, nullptr);
  else
    SDL_SetEventFilter(nullptr, nullptr);
}

// clicks is SDL's click count, for example 2 for the second press of a double click.
bool InjectMouseButton(SDL_Window* window, int x, int y, Uint8 button, bool down, Uint8 clicks) {
  SDL_Event event;
  SDL_zero(event);
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = IdOf(window);
  event.button.which = kInjectedMark;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = clicks;
  event.button.x = x;
  event.button.y = y;
  return Push(event);
}

// The release is pushed only if the press was queued, so a failed press leaves no stray release.
bool InjectClick(SDL_Window* window, int x, int y, Uint8 button, Uint8 clicks) {
  return InjectMouseButton(window, x, y, button, true, clicks) &&
         InjectMouseButton(window, x, y, button, false, clicks);
}

// x and y are the new position and dx and dy the relative motion. The button state stays zero, so
// no button reads as held.
bool InjectMouseMove(SDL_Window* window, int x, int y, int dx, int dy) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = IdOf(window);
  event.motion.which = kInjectedMark;
  event.motion.x = x;
  event.motion.y = y;
  event.motion.xrel = dx;
  event.motion.yrel = dy;
  return Push(event);
}

// Key events carry no mark because the filter lets every key event through. sym is derived from
// the scancode under the current keyboard layout.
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
  // The text field is a fixed array. Copying at most its size minus one keeps the zero byte left
  // by SDL_zero as terminator, so longer text is cut there.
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
  bool pointerOrFocus = windowEvent == SDL_WINDOWEVENT_FOCUS_GAINED || windowEvent == SDL_WINDOWEVENT_FOCUS_LOST ||
                        windowEvent == SDL_WINDOWEVENT_ENTER || windowEvent == SDL_WINDOWEVENT_LEAVE;
  // For focus, enter and leave, the caller's data1 is replaced by the mark so the filter lets the
  // event through; data1 is used as given only for other window events.
  event.window.data1 = pointerOrFocus ? static_cast<Sint32>(kInjectedMark) : data1;
  event.window.data2 = data2;
  return Push(event);
}

}  // namespace gwtest
