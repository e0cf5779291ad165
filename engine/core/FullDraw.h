// CFullDraw: the engine's record of the application window for the switches
// between windowed and full-screen drawing.
// Skeleton: keeps the window and the engine size; the window placement comes
// with the full page code later.
#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CFullDraw {
 public:
  CFullDraw() { Clear(); }
  ~CFullDraw() { Term(); }

  void Clear();
  BOOL Init(HWND hWnd, int nWidth, int nHeight);
  void Term() {
    if (m_bValid) Clear();
  }
  BOOL IsValid() const { return m_bValid; }
  HWND GetWindow() const { return m_hWnd; }
  BOOL IsFullScreen() const { return m_bFullScreen; }
  void UpdateWindowPosition() {}
  BOOL SetFullScreen();
  BOOL SetWindowed();
  void Copy(const CFullDraw& other) { *this = other; }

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
