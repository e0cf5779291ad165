// The one OpenGL context of the game and the window it draws on.
//
// The framework creates the game window (SDL_WINDOW_OPENGL) and hands it over
// with HostGL_AttachWindow; the display device then builds the context on it
// the first time it needs one. The window's client size at attach time is the
// picture size (1024 x 768 for the game): every drawing into the window uses
// picture coordinates with the origin at the top left, and in full screen the
// picture is scaled into the largest centred viewport (letterbox).
//
// Render targets: 0 is the window's default framebuffer, anything else a
// framebuffer object. All calls belong on the main thread.
#pragma once

#include <vector>

struct SDL_Window;

// Framebuffer-object entry points, loaded when the context is made.
struct HostGLFuncs {
  void (*GenFramebuffers)(int n, unsigned* ids);
  void (*DeleteFramebuffers)(int n, const unsigned* ids);
  void (*BindFramebuffer)(unsigned target, unsigned id);
  void (*FramebufferTexture2D)(unsigned target, unsigned attachment, unsigned textarget, unsigned texture,
                               int level);
  unsigned (*CheckFramebufferStatus)(unsigned target);
};

// Sets the GL attributes the game window needs (double buffer, 8-bit RGBA).
// Call before SDL_CreateWindow; harmless afterwards.
void HostGL_SetWindowAttributes();
// Registers the game window; its client size becomes the picture size.
// Re-attaching another window drops the old context first.
bool HostGL_AttachWindow(SDL_Window* pWindow);
// Drops the context (all textures and framebuffers die with it) and forgets
// the window. Release the display surfaces first.
void HostGL_DetachWindow();
SDL_Window* HostGL_GetWindow();

// Builds the context on the attached window when there is none; false when no
// window is attached or the context cannot be made.
bool HostGL_EnsureContext();
bool HostGL_HasContext();
// Counts contexts made: GL names remembered under an older count are gone.
unsigned HostGL_ContextSerial();
const HostGLFuncs& HostGL_Funcs();

void HostGL_GetPictureSize(int* pWidth, int* pHeight);
// Size of the window's drawable in pixels.
void HostGL_GetDrawableSize(int* pWidth, int* pHeight);
// The letterbox viewport of the picture inside the drawable, in GL window
// coordinates (origin bottom left).
void HostGL_GetViewport(int* pX, int* pY, int* pWidth, int* pHeight);

// Makes a render target current: viewport and a top-left orthographic
// projection of width x height. Target 0 is the window (letterboxed picture).
void HostGL_BindTarget(unsigned nFramebuffer, int nWidth, int nHeight);
void HostGL_BindWindow();
// The target last made current.
void HostGL_GetBoundTarget(unsigned* pFramebuffer, int* pWidth, int* pHeight);
// Forgets the cached binding, so the next bind sets everything again.
void HostGL_InvalidateBinding();

// Clears the letterbox bars and swaps the window's buffers.
void HostGL_Present();
// While presents are held, HostGL_Present only notes that the window has
// changed; releasing the hold presents once when something was noted. For
// drawing that reaches the window in many small pieces (screen
// transitions), so that it is swapped a few times a frame, not per piece.
void HostGL_HoldPresents(bool bHold);

// Desktop full screen on and off. Going back restores the picture-sized
// client area.
bool HostGL_SetFullScreen(bool bOn);
bool HostGL_IsFullScreen();

// Mouse mapping between window pixels and picture pixels.
void HostGL_WindowToPicture(int* pX, int* pY);
void HostGL_PictureToWindow(int* pX, int* pY);
// The cursor's position over the window, in picture pixels; false without
// a window.
bool HostGL_GetMousePosition(int* pX, int* pY);
// Moves the cursor to a picture position.
bool HostGL_WarpMouse(int nX, int nY);
// Movement of the last mouse-motion event, in window pixels.
void HostGL_GetMouseDeltas(int* pdx, int* pdy);

struct HostDisplayMode {
  int nWidth;
  int nHeight;
  int nRefresh;  // Hz, 0 when unknown
  int nBits;
};
// The modes of the main display, as the system lists them.
std::vector<HostDisplayMode> HostGL_ListModes();
// The main display's current (desktop) mode; false when unknown.
bool HostGL_GetDesktopMode(HostDisplayMode* pMode);
