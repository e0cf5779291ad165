// CPageMgr: owns the view, work and back pages, shows the work page each
// frame and rebuilds the pages on a mode switch.
// Skeleton: builds the three page objects; the full page manager comes later.
#pragma once

#include "engine/core/Page.h"

class CPageMgr : public CTrovObj {
 public:
  CPageMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CPageMgr() override;

  BOOL IsValid() override { return m_pViewPage && m_pWorkPage && m_pBackPage; }
  using CTrovObj::Init;
  void Term() override;
  int GetType() override { return 15; }
  virtual BOOL Init(int nWidth, int nHeight, int nDepth, DWORD dwFlags);

  CViewPage* GetViewPage() const { return m_pViewPage; }
  CPage* GetWorkPage() const { return m_pWorkPage; }
  CVirtPage* GetBackPage() const { return m_pBackPage; }

  void FullSwap() {}
  // Rebuilds the pages for the mode the engine flags say.
  BOOL SetWindowed();
  BOOL SetFullScreen() { return SetWindowed(); }
  BOOL SetResolution(int, int, int) { return 1; }
  void DisplayClearPage(DWORD) {}
  BOOL Restore() { return 1; }

 protected:
  CViewPage* m_pViewPage;
  CVirtPage* m_pWorkPage;
  CVirtPage* m_pBackPage;
};
