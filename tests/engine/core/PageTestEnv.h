// Pages for tests: a page manager whose pages can be made to fail their
// start (with or without a code of their own, or with a surface manager
// code), that counts its screen clears, and an engine that uses it.
#pragma once

#include "engine/core/ImageMgr.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectDrawMgr.h"

namespace pagetest {

// How a page of the test manager fails its start.
struct PageFaults {
  // The view page: -1 starts normally; 0 the surface manager fails without
  // a code of its own; any other value fails it with that code.
  int nSurfaceMgrCode = -1;
  // The page with this id fails at once without recording a code (-1 none).
  int nFailSilently = -1;
};

class FaultViewPage : public CViewPage {
 public:
  FaultViewPage(CTrov* pTrov, const PageFaults& faults) : CViewPage(pTrov, PAGE_ID_VIEW, 0), m_Faults(faults) {}
  using CViewPage::Init;
  BOOL Init(int nWidth, int nHeight, int nDepth) override {
    if (m_Faults.nFailSilently == PAGE_ID_VIEW) return 0;
    return CViewPage::Init(nWidth, nHeight, nDepth);
  }

 protected:
  BOOL StartSurfaceMgr(CDirectDrawMgr* pMgr, BOOL bWindowed, int nWidth, int nHeight, int nDepth) override {
    if (m_Faults.nSurfaceMgrCode < 0) return CViewPage::StartSurfaceMgr(pMgr, bWindowed, nWidth, nHeight, nDepth);
    if (m_Faults.nSurfaceMgrCode > 0) pMgr->SetInitError(m_Faults.nSurfaceMgrCode);
    return 0;
  }
  PageFaults m_Faults;
};

class FaultVirtPage : public CVirtPage {
 public:
  FaultVirtPage(CTrov* pTrov, DWORD dwID, const PageFaults& faults) : CVirtPage(pTrov, dwID, 0), m_Faults(faults) {}
  using CVirtPage::Init;
  BOOL Init(int nWidth, int nHeight, int nDepth, DWORD dwFlags) override {
    if (m_Faults.nFailSilently == int(m_dwID)) return 0;
    return CVirtPage::Init(nWidth, nHeight, nDepth, dwFlags);
  }
  PageFaults m_Faults;
};

class TestPages : public CPageMgr {
 public:
  TestPages(CTrov* pTrov, const PageFaults& faults) : CPageMgr(pTrov, 0, 0), m_Faults(faults) {}
  void DisplayClearPage(DWORD dwColor) override {
    m_nClears++;
    CPageMgr::DisplayClearPage(dwColor);
  }
  int m_nClears = 0;

 protected:
  CViewPage* CreateViewPage() override { return new FaultViewPage(m_pTrov, m_Faults); }
  CVirtPage* CreateVirtPage(DWORD dwID) override { return new FaultVirtPage(m_pTrov, dwID, m_Faults); }
  PageFaults m_Faults;
};

class PageTrov : public CTrov {
 public:
  PageFaults m_Faults;
  TestPages* m_pPages = nullptr;
  TestPages* Pages() const { return m_pPages; }

 protected:
  CPageMgr* CreatePageMgr() override {
    m_pPages = new TestPages(this, m_Faults);
    return m_pPages;
  }
};

// Display-free pages: a view page of the given depth only.
class ViewOnlyPages : public CPageMgr {
 public:
  ViewOnlyPages(CTrov* trov, int depth) : CPageMgr(trov, 0, 0) {
    m_pViewPage = new CViewPage(trov, 0, 0);
    m_pViewPage->CPage::Init(1024, 768, depth);
  }
};

// An engine with only a started surface manager (memory surfaces, no
// window), its flags, and optionally an image manager and display-free
// pages.
class SurfaceTrov : public CTrov {
 public:
  SurfaceTrov() {
    m_pDirectDrawMgr = new CDirectDrawMgr;
    m_pDirectDrawMgr->Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL);
  }
  ~SurfaceTrov() override {
    delete m_pImageMgr;
    m_pImageMgr = nullptr;
    delete m_pPageMgr;
    m_pPageMgr = nullptr;
    delete m_pDirectDrawMgr;
    m_pDirectDrawMgr = nullptr;
  }
  void SetPageMgr(CPageMgr* pages) { m_pPageMgr = pages; }
  void SetImageMgr(CImageMgr* images) { m_pImageMgr = images; }
  void SetFlagsForTest(DWORD flags) { m_dwFlags = flags; }
};

}  // namespace pagetest
