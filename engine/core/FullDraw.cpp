/*
 * Tracks the application window for the switches between windowed and full-screen drawing through
 * the host window layer. Init clears the record, keeps the window and engine size, reads the
 * screen size and window attributes, and takes the content size as the saved rectangle.
 * SetFullScreen and SetWindowed need that valid record; they change the native window and the
 * full-screen flag. A game window without its own native window uses the display layer's window,
 * and when neither exists the attribute setters return 1 without doing anything.
 */
#include "engine/core/FullDraw.h"

#include <cstring>

#include "lib/framework/ZepGameWnd.h"
#include "platform/host/HostGL.h"
#include "platform/host/HostWindow.h"

SDL_Window* CFullDraw::GetNativeWindow(HWND hWnd) {
  if (!hWnd) return nullptr;
  SDL_Window* pWindow = hWnd->GetNativeWindow();
  return pWindow ? pWindow : HostGL_GetWindow();
}

BOOL CFullDraw::GetContentRect(HWND hWnd, RECT* pRect) {
  SDL_Window* pWindow = GetNativeWindow(hWnd);
  if (!pWindow || !pRect) return 0;
  int w = 0, h = 0;
  HostWindow_GetSize(pWindow, &w, &h);
  pRect->left = 0;
  pRect->top = 0;
  pRect->right = w;
  pRect->bottom = h;
  return 1;
}

void CFullDraw::Clear() {
  m_bValid = 0;
  m_hWnd = nullptr;
  m_bFullScreen = 0;
  m_nScreenWidth = m_nScreenHeight = 0;
  memset(m_aSpare1, 0, sizeof(m_aSpare1));
  m_dwWindowAttribs = 0;
  m_nSpare2 = 0;
  m_nWidth = m_nHeight = 0;
  m_rcSaved.left = m_rcSaved.top = m_rcSaved.right = m_rcSaved.bottom = 0;
  m_nSpare3 = 0;
}

BOOL CFullDraw::Init(HWND hWnd, int nWidth, int nHeight) {
  Clear();
  if (!hWnd) return 0;
  m_hWnd = hWnd;
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  HostWindow_GetScreenSize(&m_nScreenWidth, &m_nScreenHeight);
  SDL_Window* pWindow = GetNativeWindow(hWnd);
  m_dwWindowAttribs = HostWindow_GetAttributes(pWindow);
  // Without a native window the engine size stands for the content.
  m_rcSaved.right = nWidth;
  m_rcSaved.bottom = nHeight;
  // With a native window this replaces the engine size with the window's real content size.
  UpdateWindowPosition();
  m_bValid = 1;
  return 1;
}

void CFullDraw::UpdateWindowPosition() {
  RECT rc;
  // When no native window is found, the saved rectangle keeps its last value.
  if (GetContentRect(m_hWnd, &rc)) m_rcSaved = rc;
}

BOOL CFullDraw::SetFullScreen() {
  if (!m_bValid) return 0;
  SetFullScreenWindowAttribs();
  m_bFullScreen = 1;
  return 1;
}

BOOL CFullDraw::SetFullScreenWindowAttribs() {
  SDL_Window* pWindow = GetNativeWindow(m_hWnd);
  // No native window counts as success, so SetFullScreen still records the full-screen state.
  if (!pWindow) return 1;
  // The window covers the main screen from (0, 0); the display layer
  // letterboxes the picture into it.
  HostWindow_SetFullScreen(pWindow, true);
  m_dwWindowAttribs = HostWindow_GetAttributes(pWindow);
  return 1;
}

BOOL CFullDraw::SetWindowed() {
  if (!m_bValid) return 0;
  SetWindowedWindowAttribs();
  m_bFullScreen = 0;
  return 1;
}

BOOL CFullDraw::SetWindowedWindowAttribs() {
  SDL_Window* pWindow = GetNativeWindow(m_hWnd);
  if (!pWindow) return 1;
  // Only a window that is in full screen is taken out of it, before it is resized and centred.
  if (HostWindow_IsFullScreen(pWindow)) HostWindow_SetFullScreen(pWindow, false);
  // Its saved size, centred on the main screen.
  HostWindow_PlaceCentred(pWindow, int(m_rcSaved.right - m_rcSaved.left), int(m_rcSaved.bottom - m_rcSaved.top));
  return 1;
}
