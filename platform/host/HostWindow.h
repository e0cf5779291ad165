// The one application window on SDL: created with OpenGL support so the
// display device can attach its context, and the measure of the main screen.
#pragma once

#include <SDL.h>

#include <string>

// Creates the window with its client area at (x, y) and w x h pixels
// (sizes below 1 become 1). Hidden windows are created but not shown.
// Null when SDL cannot make the window.
SDL_Window* HostWindow_Create(const char* title, int x, int y, int w, int h, bool show);
void HostWindow_Destroy(SDL_Window* window);
// The client area's size in window pixels (0 x 0 without a window).
void HostWindow_GetSize(SDL_Window* window, int* w, int* h);
// The window's state flags (shown, full screen, ...), 0 without a window.
uint32_t HostWindow_GetAttributes(SDL_Window* window);
bool HostWindow_IsFullScreen(SDL_Window* window);
// Desktop full screen on or off; the display's own window goes through
// the display layer, which letterboxes the picture into it.
bool HostWindow_SetFullScreen(SDL_Window* window, bool bOn);
// Gives a windowed window its size (when both are above 0) and centres it
// on the main screen.
void HostWindow_PlaceCentred(SDL_Window* window, int w, int h);
// Brings the window out of the dock and to the front (another start of the
// game asked for it).
void HostWindow_Raise(SDL_Window* window);
void HostWindow_SetTitle(SDL_Window* window, const char* title);

// The mouse cursor: one of the system's, or one the program made (an
// HCURSOR); nothing while SDL's video does not run.
enum HostCursorKind { HOSTCURSOR_ARROW, HOSTCURSOR_HAND, HOSTCURSOR_BUSY };
void HostCursor_SetSystem(HostCursorKind kind);
void HostCursor_Set(void* pCursor);
void HostCursor_Show(bool bShow);

// The system clipboard's text (UTF-8), while the video side of SDL runs;
// false when there is none or nothing to read.
bool HostClipboard_GetText(std::string& text);
bool HostClipboard_SetText(const char* text);

// The size of the main display in pixels. Tests may pin the answer with
// HostWindow_SetScreenSizeOverride; (0, 0) returns to the real display.
void HostWindow_GetScreenSize(int* w, int* h);
void HostWindow_SetScreenSizeOverride(int w, int h);
