#include "platform/host/HostEvents.h"

#include "platform/host/HostEndSignal.h"

#include <atomic>
#include <thread>

namespace {
std::atomic<uint32_t> s_wakeType{0};
bool s_bTried = false;
bool s_bOk = false;
std::thread::id s_mainThread;
}  // namespace

namespace {
const Uint32 kVideoAndEvents = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
}  // namespace

bool HostEvents_Init() {
  // Once started it stays up; only when something shut SDL's video down
  // since does it start again.
  if (s_bTried && (!s_bOk || SDL_WasInit(kVideoAndEvents) == kVideoAndEvents)) return s_bOk;
  s_bTried = true;
  s_bOk = false;
  s_wakeType = 0;
  s_mainThread = std::this_thread::get_id();
  // The close button is the window's own request to close (one close
  // message); SDL's quit event is left to the system's requests, so that a
  // close the game answers with a question is not asked twice.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    SDL_Log("SDL video could not start: %s", SDL_GetError());
    return false;
  }
  // SDL has set its handlers of the signals to end: an end stands for good.
  HostEndSignal_Install();
  Uint32 type = SDL_RegisterEvents(1);
  if (type == (Uint32)-1) {
    SDL_Log("SDL has no user event left for posted messages");
    return false;
  }
  SDL_StartTextInput();
  s_wakeType = type;
  s_bOk = true;
  return true;
}

bool HostEvents_IsInitialised() { return s_bOk && SDL_WasInit(kVideoAndEvents) == kVideoAndEvents; }

bool HostEvents_IsMainThread() {
  // Before SDL starts there is no event loop to protect: any caller counts.
  return !s_bTried || std::this_thread::get_id() == s_mainThread;
}

void HostEvents_Wake() {
  uint32_t type = s_wakeType;
  if (!type) return;
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  SDL_PushEvent(&event);
}

bool HostEvents_IsWake(const SDL_Event& event) {
  uint32_t type = s_wakeType;
  return type && event.type == type;
}

bool HostEvents_Wait(SDL_Event* event, uint32_t ms) {
  if (!s_bOk) return false;
  if (ms == 0) return SDL_PollEvent(event) == 1;
  // SDL takes a signed timeout; long waits are split by the caller's loop.
  int timeout = ms > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(ms);
  return SDL_WaitEventTimeout(event, timeout) == 1;
}

void HostEvents_FlushKeyDowns() {
  if (!s_bOk) return;
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_KEYDOWN);
  SDL_FlushEvent(SDL_TEXTINPUT);
}

void HostEvents_FlushMouseDowns() {
  if (!s_bOk) return;
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_MOUSEBUTTONDOWN);
}

uint32_t HostEvents_NextCodePoint(const char** text, const char* end) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(*text);
  const unsigned char* stop = reinterpret_cast<const unsigned char*>(end);
  if (p >= stop) return 0;
  unsigned lead = p[0];
  int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
  uint32_t cp = more == 0 ? lead : more == 1 ? (lead & 0x1F) : more == 2 ? (lead & 0x0F) : (lead & 0x07);
  bool ok = more >= 0 && stop - p > more;
  for (int i = 1; ok && i <= more; i++) {
    if ((p[i] & 0xC0) != 0x80) ok = false;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  static const uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (ok && (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
  if (!ok) {
    *text += 1;
    return 0xFFFD;
  }
  *text += more + 1;
  return cp;
}
