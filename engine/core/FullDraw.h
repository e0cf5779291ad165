// CFullDraw: the engine's record of the application window for the switches
// between windowed and full-screen drawing: the window's content size, the
// main screen's size, and the calls that spread the window over the screen
// (desktop full screen, the picture letterboxed by the display layer) and
// bring it back to its saved content size, centred on the main screen.
#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

struct SDL_Window;

class CFullDraw {
 public:
  CFullDraw() { Clear(); }
  ~CFullDraw() { Term(); }

  void Clear();
  // 0 for a null window; otherwise keeps the window and the engine size and
  // reads the screen size, the window attributes and the content size.
  BOOL Init(HWND hWnd, int nWidth, int nHeight);
  void Term() {
    if (m_bValid) Clear();
  }
  BOOL IsValid() const { return m_bValid; }
  HWND GetWindow() const { return m_hWnd; }
  BOOL IsFullScreen() const { return m_bFullScreen; }
  int GetScreenWidth() const { return m_nScreenWidth; }
  int GetScreenHeight() const { return m_nScreenHeight; }
  int GetEngineWidth() const { return m_nWidth; }
  int GetEngineHeight() const { return m_nHeight; }
  DWORD GetWindowAttribs() const { return m_dwWindowAttribs; }
  const RECT& GetSavedRect() const { return m_rcSaved; }
  // Re-reads the saved content rectangle from the window.
  void UpdateWindowPosition();
  BOOL SetFullScreen();
  BOOL SetFullScreenWindowAttribs();
  BOOL SetWindowed();
  BOOL SetWindowedWindowAttribs();
  void Copy(const CFullDraw& other) { *this = other; }

  // The native window behind a game window: its own, else the one the
  // display layer draws on (a game window object made without a native
  // window, as tests do).
  static SDL_Window* GetNativeWindow(HWND hWnd);
  // The window's content region moved to the origin: (0, 0, width, height).
  // 0 when there is no native window.
  static BOOL GetContentRect(HWND hWnd, RECT* pRect);

 protected:
  BOOL m_bValid;
  HWND m_hWnd;
  BOOL m_bFullScreen;
  int m_nScreenWidth;
  int m_nScreenHeight;
  int m_aSpare1[3];
  DWORD m_dwWindowAttribs;
  int m_nSpare2;
  int m_nWidth;
  int m_nHeight;
  RECT m_rcSaved;
  int m_nSpare3;
};
