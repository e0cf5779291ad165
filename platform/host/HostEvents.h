// The SDL side of the event loop: starting SDL's video and event parts,
// waking the main thread when a message is posted, flushing input that
// should be dropped, and reading typed text as Unicode.
#pragma once

#include <SDL.h>

#include <cstdint>

// Starts SDL video and events once per process (later calls only report
// whether the first succeeded, unless SDL's video was shut down since: then
// it starts again). Must run on the main thread; that thread becomes the one
// the event loop runs on.
bool HostEvents_Init();
bool HostEvents_IsInitialised();
// True on the thread that started SDL (and on any thread before that).
bool HostEvents_IsMainThread();

// Puts one wake-up event on SDL's queue. Safe from any thread; does nothing
// before HostEvents_Init.
void HostEvents_Wake();
bool HostEvents_IsWake(const SDL_Event& event);

// Waits up to ms for an event (0: only looks). True when one was taken.
bool HostEvents_Wait(SDL_Event* event, uint32_t ms);

// Drops pending key presses (with the text they would type) or pending mouse
// presses from SDL's queue.
void HostEvents_FlushKeyDowns();
void HostEvents_FlushMouseDowns();

// Reads one UTF-8 character of typed text from *text (never past end) and
// moves *text past it. A byte that does not start a well-formed character
// (a stray continuation byte, a cut or overlong sequence, a surrogate, a
// value past 0x10FFFF) gives U+FFFD and is passed over alone. 0 at the end.
uint32_t HostEvents_NextCodePoint(const char** text, const char* end);
