// CPageMgr: owns the view, work and back pages. Each frame is composed on
// the work page; FullSwap shows it and refills it from the back page (the
// clean background). It loads whole-screen images into a page, copies
// between pages, clears the screen and rebuilds all pages when the engine
// switches between windowed and full-screen drawing.
//
// A frame costs one display (a flip, or one blit of the work page into the
// window) and what changed: when the work and back pages are render targets
// the work page keeps the frame's draws (platform/ddraw/FrameKeeper.h) and
// redraws, over the back page, only where they differ from the last frame's
// or the back page was drawn; the refill is then no copy at all. Otherwise
// (and for a frame that fell back to drawing at once) the work page is
// refilled from the back page where either page was drawn since the last
// refill (the whole page when that is not known: a new page, a screen
// loaded whole, pixels handed out). Nothing of a page is uploaded when only
// sprites moved.
#pragma once

#include "engine/core/Page.h"
#include "platform/ddraw/DrawnArea.h"

class CFrameKeeper;
class DIRECTDRAWSURFACE3;
class CRezItm;

class CPageMgr : public CTrovObj {
 public:
  CPageMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CPageMgr() override;

  BOOL IsValid() override { return m_pViewPage && m_pWorkPage && m_pBackPage; }
  using CTrovObj::Init;
  void Term() override;
  int GetType() override { return 15; }
  // Builds the view, work and back pages (no back page surface with engine
  // flag 1). 0 with the engine's init error set on failure.
  virtual BOOL Init(int nWidth, int nHeight, int nDepth, DWORD dwFlags);

  CViewPage* GetViewPage() const { return m_pViewPage; }
  CPage* GetWorkPage() const { return m_pWorkPage; }
  CVirtPage* GetBackPage() const { return m_pBackPage; }

  // The frame's display: show the work page, then refill it from the back
  // page where the work or the back page was drawn since the last refill.
  void FullSwap();
  // What the last frame refilled from the back page (whole or rectangles):
  // with a keeper, what it redrew.
  const CDrawnArea& GetLastRefill() const { return m_LastRefill; }
  // The work page's keeper of frames; null when the pages cannot keep them
  // (no GL, no back page).
  CFrameKeeper* GetWorkKeeper() const;
  // Shows the work page (1) or the back page (anything else).
  void DisplayPage(int nPage);
  void DirtySwap();
  void FlirtySwap();
  // Loads an image into the back page (2) or the work page (else).
  BOOL AddPage(CRezItm* pItem, int nPage);
  BOOL AddPage(const char* sPath, int nPage);
  BOOL AddBackPage(int bCopyWork, DWORD dwFlags);
  BOOL ExistBackPage();
  void RemoveBackPage();
  BOOL CopyViewPage(CVirtPage* pTarget);
  BOOL CopyViewPageToWorkPage();
  BOOL CopyViewPageToBackPage();
  BOOL CopyWorkPageToBackPage();
  BOOL CopyBackPageToWorkPage();
  // Fills the work page with the colour and shows it.
  virtual void DisplayClearPage(DWORD dwColor);
  void DisplayClearPages(DWORD dwColor);

  BOOL Restore();
  BOOL SetResolution(int nWidth, int nHeight, int nDepth);
  // Rebuilds the pages for the mode the engine flags say.
  BOOL SetWindowed();
  BOOL SetFullScreen() { return SetWindowed(); }

 protected:
  // Make the page objects; tests replace them.
  virtual CViewPage* CreateViewPage();
  virtual CVirtPage* CreateVirtPage(DWORD dwID);

  CViewPage* m_pViewPage;
  CVirtPage* m_pWorkPage;
  CVirtPage* m_pBackPage;
  CDrawnArea m_LastRefill;

 private:
  static DIRECTDRAWSURFACE3* DeviceOf(CVirtPage* pPage);
  void RefillWorkPage();
  // Lets the work page keep its frames over the back page when it can.
  void KeepWorkFrames();
};
