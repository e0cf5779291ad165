// CPagelessTrov: a whole engine started without a display: its pages have
// their sizes and no surfaces, and it opens no sound device. For fuzz
// targets and benchmarks that run the engine's managers without a window.
#pragma once

#include "engine/core/PageMgr.h"
#include "engine/core/Trov.h"

class CPagelessPageMgr : public CPageMgr {
 public:
  explicit CPagelessPageMgr(CTrov* pTrov) : CPageMgr(pTrov, 0, 0) {}
  using CPageMgr::Init;
  BOOL Init(int nWidth, int nHeight, int nDepth, DWORD) override {
    CPageMgr::Term();
    m_pViewPage = new CViewPage(m_pTrov, 0, 0);
    m_pWorkPage = new CVirtPage(m_pTrov, 1, 0);
    m_pBackPage = new CVirtPage(m_pTrov, 2, 0);
    return m_pViewPage->CPage::Init(nWidth, nHeight, nDepth) && m_pWorkPage->CPage::Init(nWidth, nHeight, nDepth) &&
           m_pBackPage->CPage::Init(nWidth, nHeight, nDepth);
  }
};

class CPagelessTrov : public CTrov {
 protected:
  CPageMgr* CreatePageMgr() override { return new CPagelessPageMgr(this); }
  BOOL OpenSoundDevice(DWORD) override { return 0; }
};
