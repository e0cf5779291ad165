// A test engine whose managers can be made to fail their Init, and a window
// object that needs no display (the engine only keeps it and its reference
// constant).
#pragma once

#include "engine/core/AniMgr.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/PageMgr.h"
#include "engine/core/PalMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "engine/world/WorldMgr.h"

namespace gwtest {

template <class BASE>
class FailingMgr : public BASE {
 public:
  explicit FailingMgr(CTrov* pTrov) : BASE(pTrov, 0, 0) {}
  BOOL Init() override { return 0; }
};

class FailingWorldMgr : public CWorldMgr {
 public:
  explicit FailingWorldMgr(CTrov* pTrov) : CWorldMgr(pTrov, 0, 0) {}
  using CWorldMgr::Init;
  BOOL Init(int, int) override { return 0; }
};

class FailingSoundMgr : public CSoundMgr {
 public:
  explicit FailingSoundMgr(CTrov* pTrov) : CSoundMgr(pTrov, 0, 0) {}
  using CSoundMgr::Init;
  BOOL Init(int) override { return 0; }
};

// Pages that need no display: the three page objects with their sizes and
// no surfaces. Counts its starts; fails them while the engine is in the mode
// named by m_nFailMode (1 full screen, 2 windowed, 0 never) or always (3).
class TestPageMgr : public CPageMgr {
 public:
  explicit TestPageMgr(CTrov* pTrov) : CPageMgr(pTrov, 0, 0) {}
  using CPageMgr::Init;
  BOOL Init(int nWidth, int nHeight, int nDepth, DWORD) override {
    m_nInits++;
    CPageMgr::Term();
    if (m_nFailMode == 3 || (m_nFailMode == 1 && m_pTrov->IsFullScreen()) ||
        (m_nFailMode == 2 && m_pTrov->IsWindowed()))
      return 0;
    m_pViewPage = new CViewPage(m_pTrov, 0, 0);
    m_pWorkPage = new CVirtPage(m_pTrov, 1, 0);
    m_pBackPage = new CVirtPage(m_pTrov, 2, 0);
    return m_pViewPage->CPage::Init(nWidth, nHeight, nDepth) && m_pWorkPage->CPage::Init(nWidth, nHeight, nDepth) &&
           m_pBackPage->CPage::Init(nWidth, nHeight, nDepth);
  }
  int m_nInits = 0;
  int m_nFailMode = 0;
};

class TestTrov : public CTrov {
 public:
  // The init-error code whose manager is to fail (1001-1010), 0 for none.
  DWORD m_dwFail = 0;
  // The sound device fails to open.
  bool m_bNoDevice = false;
  TestPageMgr* m_pTestPageMgr = nullptr;
  int m_nFailPageMode = 0;

 protected:
  CPageMgr* CreatePageMgr() override {
    m_pTestPageMgr = new TestPageMgr(this);
    m_pTestPageMgr->m_nFailMode = m_dwFail == 1008 ? 3 : m_nFailPageMode;
    return m_pTestPageMgr;
  }
  CDynamicMgr* CreateDynamicMgr() override {
    return m_dwFail == 1001 ? new FailingMgr<CDynamicMgr>(this) : CTrov::CreateDynamicMgr();
  }
  CFixedMgr* CreateFixedMgr() override {
    return m_dwFail == 1002 ? new FailingMgr<CFixedMgr>(this) : CTrov::CreateFixedMgr();
  }
  CImageMgr* CreateImageMgr() override {
    return m_dwFail == 1003 ? new FailingMgr<CImageMgr>(this) : CTrov::CreateImageMgr();
  }
  CLogicMgr* CreateLogicMgr() override {
    return m_dwFail == 1004 ? new FailingMgr<CLogicMgr>(this) : CTrov::CreateLogicMgr();
  }
  CPalMgr* CreatePalMgr() override { return m_dwFail == 1005 ? new FailingMgr<CPalMgr>(this) : CTrov::CreatePalMgr(); }
  CAniMgr* CreateAniMgr() override { return m_dwFail == 1006 ? new FailingMgr<CAniMgr>(this) : CTrov::CreateAniMgr(); }
  CWorldMgr* CreateWorldMgr() override {
    return m_dwFail == 1007 ? new FailingWorldMgr(this) : CTrov::CreateWorldMgr();
  }
  CSoundMgr* CreateSoundMgr() override {
    return m_dwFail == 1010 ? new FailingSoundMgr(this) : CTrov::CreateSoundMgr();
  }
  BOOL OpenSoundDevice(DWORD dwCoopLevel) override {
    m_dwCoopLevel = dwCoopLevel;
    return m_bNoDevice ? 0 : CTrov::OpenSoundDevice(dwCoopLevel);
  }

 public:
  DWORD m_dwCoopLevel = 0;

  // Takes away the managers the validity test does not look at.
  void DropOptionalManagers() {
    delete m_pPalMgr;
    m_pPalMgr = nullptr;
    delete m_pSoundMgr;
    m_pSoundMgr = nullptr;
    delete m_pAniMgr;
    m_pAniMgr = nullptr;
  }
  void SetFlagsForTest(DWORD dwFlags) { m_dwFlags = dwFlags; }
  void SetValidFastForTest(int bValid) { m_bValidFast = bValid; }
};

}  // namespace gwtest
