// The engine's pages: CPage, the view page (CViewPage, the visible screen)
// and the off-screen pages (CVirtPage: the work page every frame is composed
// on, the back page with the clean background).
// Skeleton: the engine root and the object managers build on these; the
// surfaces, display and copies come with the full page code later.
#pragma once

#include "engine/core/TrovObj.h"

class CDirectSurf;
class CRezItm;

// Page object flags.
enum { PAGE_FLAG_SYSMEM = 0x10000, PAGE_FLAG_NOFIXED = 0x20000 };

class CPage : public CTrovObj {
 public:
  CPage(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CPage() override;

  BOOL IsValid() override { return m_nWidth > 0 && CTrovObj::IsValid(); }
  using CTrovObj::Init;
  void Term() override { m_nWidth = 0; }
  int GetType() override { return 1; }
  virtual BOOL Init(int nWidth, int nHeight, int nDepth);
  virtual BOOL SetResolution(int nWidth, int nHeight, int nDepth);

  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetDepth() const { return m_nDepth; }

 protected:
  int m_nWidth;
  int m_nHeight;
  int m_nDepth;
  RECT m_rcPage;
};

class CViewPage : public CPage {
 public:
  CViewPage(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CPage(pTrov, dwID, dwFlags), m_pSurface(nullptr) {}
  int GetType() override { return 2; }
  using CPage::Init;
  BOOL Init(int nWidth, int nHeight, int nDepth) override;
  CDirectSurf* GetSurface() const { return m_pSurface; }
  BOOL Update() { return 1; }
  BOOL Display() { return Update(); }

 protected:
  CDirectSurf* m_pSurface;
};

class CVirtPage : public CPage {
 public:
  CVirtPage(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
      : CPage(pTrov, dwID, dwFlags), m_pSurface(nullptr), m_bOwnsSurface(1) {}
  int GetType() override { return 3; }
  using CPage::Init;
  virtual BOOL Init(int nWidth, int nHeight, int nDepth, DWORD dwFlags);
  CDirectSurf* GetSurface() const { return m_pSurface; }
  BOOL CanDrawFixedObjects() const { return m_pSurface != nullptr && !(m_dwFlags & PAGE_FLAG_NOFIXED); }
  // Debug drawing of the dynamic manager.
  void DrawRect(const RECT*, BYTE) {}
  void DrawCrossHair(int, int) {}
  int DrawString(const RECT*, const char*) { return 0; }
  int DrawValue(const RECT*, int) { return 0; }

 protected:
  CDirectSurf* m_pSurface;
  int m_bOwnsSurface;
};
