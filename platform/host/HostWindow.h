// The one application window on SDL: created with OpenGL support so the
// display device can attach its context, and the measure of the main screen.
#pragma once

#include <SDL.h>

// Creates the window with its client area at (x, y) and w x h pixels
// (sizes below 1 become 1). Hidden windows are created but not shown.
// Null when SDL cannot make the window.
SDL_Window* HostWindow_Create(const char* title, int x, int y, int w, int h, bool show);
void HostWindow_Destroy(SDL_Window* window);

// The size of the main display in pixels. Tests may pin the answer with
// HostWindow_SetScreenSizeOverride; (0, 0) returns to the real display.
void HostWindow_GetScreenSize(int* w, int* h);
void HostWindow_SetScreenSizeOverride(int w, int h);
