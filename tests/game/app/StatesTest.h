// Fixture of the state and saved-game tests: a display-free engine made the
// game's engine, an archive read from a folder made as the states' archive,
// the log in a temporary file, a trace sink, and states of the screens that
// are not built in made as plain base states.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/ImageMgr.h"
#include "engine/core/PageMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/core/Trov.h"
#include "engine/rezmgr/RezMgr.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameTrace.h"
#include "game/app/StateMgr.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/host/HostAudio.h"
#include "platform/host/HostWindow.h"
#include "tests/engine/core/TestTrov.h"
#include "tests/support/TestEnv.h"

namespace gwtest {

// Pages on memory surfaces: the surface manager started without a window,
// a view page without a surface, work and back pages in system memory
// (full screen: pages without surfaces).
class MemoryPages : public CPageMgr {
 public:
  explicit MemoryPages(CTrov* pTrov) : CPageMgr(pTrov, 0, 0) {}
  using CPageMgr::Init;
  BOOL Init(int nWidth, int nHeight, int nDepth, DWORD) override {
    CPageMgr::Term();
    CDirectDrawMgr* pMgr = m_pTrov->GetDirectDrawMgr();
    if (!pMgr || (!pMgr->GetDirectDraw() && !pMgr->Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL))) return 0;
    m_pViewPage = new CViewPage(m_pTrov, PAGE_ID_VIEW, 0);
    m_pWorkPage = new CVirtPage(m_pTrov, PAGE_ID_WORK, 0);
    m_pBackPage = new CVirtPage(m_pTrov, PAGE_ID_BACK, 0);
    if (m_pTrov->IsFullScreen())
      return m_pViewPage->CPage::Init(nWidth, nHeight, nDepth) && m_pWorkPage->CPage::Init(nWidth, nHeight, nDepth) &&
             m_pBackPage->CPage::Init(nWidth, nHeight, nDepth);
    return m_pViewPage->CPage::Init(nWidth, nHeight, nDepth) &&
           m_pWorkPage->Init(nWidth, nHeight, nDepth, PAGE_FLAG_SYSMEM) &&
           m_pBackPage->Init(nWidth, nHeight, nDepth, PAGE_FLAG_SYSMEM);
  }
};

// An image manager that runs a hook while it re-creates sets.
class HookedImageMgr : public CImageMgr {
 public:
  explicit HookedImageMgr(CTrov* pTrov) : CImageMgr(pTrov, 0, 0) {}
  int ReCreateImageSets(CRezDir* pDir, const char* sPrefix, const char* sSeparator) override {
    m_nReCreates++;
    if (m_pHook) m_pHook();
    return CImageMgr::ReCreateImageSets(pDir, sPrefix, sSeparator);
  }
  void (*m_pHook)() = nullptr;
  int m_nReCreates = 0;
};

// The test engine with memory pages, so images and screens load.
class StateTrov : public TestTrov {
 public:
  HookedImageMgr* Images() const { return static_cast<HookedImageMgr*>(m_pImageMgr); }
  // Takes the page manager away (or gives it back); answers the one it had.
  CPageMgr* SwapPageMgr(CPageMgr* pPages) {
    CPageMgr* pOld = m_pPageMgr;
    m_pPageMgr = pPages;
    return pOld;
  }

 protected:
  CPageMgr* CreatePageMgr() override { return new MemoryPages(this); }
  CImageMgr* CreateImageMgr() override { return new HookedImageMgr(this); }
};

inline std::vector<std::string>& Traces() {
  static std::vector<std::string> s_Traces;
  return s_Traces;
}
inline void CollectTrace(const char* line) { Traces().push_back(line); }
inline bool Traced(const std::string& line) {
  for (const std::string& s : Traces())
    if (s == line) return true;
  return false;
}

// A plain base state for a screen id whose class is not built in here.
inline CZepGameState* MakeBaseState() { return new CBaseState(); }

class StatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostAudio_SetPullMode(true);
    // A fixed desktop, so starting the engine does not start the display.
    HostWindow_SetScreenSizeOverride(1280, 1024);
    CTrovObj::s_timeCur = 0;
    ASSERT_EQ(1, m_Trov.Init(&m_Wnd, 1024, 768, 32, 0x1680));
    m_pOldTrov = g_pTrov;
    g_pTrov = &m_Trov;
    m_pOldRez = g_pStateRezMgr;
    g_pStateRezMgr = &m_Rez;
    Traces().clear();
    Zep_SetTraceSink(CollectTrace);
    m_sLog = m_Dir.File("game.log");
    g_Log.Init(m_sLog.c_str(), true, false);
    g_bUseAppLog = true;
    for (DWORD id : {GAMESTATE_LOGO, GAMESTATE_TITLE, GAMESTATE_PLAY, GAMESTATE_LOADING, GAMESTATE_GLOBE})
      CStateMgr::SetStateMaker(id, MakeBaseState);
    g_StateMgr.Init(nullptr);
  }
  void TearDown() override {
    g_StateMgr.Term();
    for (DWORD id : {GAMESTATE_LOGO, GAMESTATE_TITLE, GAMESTATE_PLAY, GAMESTATE_LOADING, GAMESTATE_GLOBE})
      CStateMgr::SetStateMaker(id, nullptr);
    Zep_SetTraceSink(nullptr);
    g_bUseAppLog = false;
    g_Log.Term();
    g_pTrov = m_pOldTrov;
    g_pStateRezMgr = m_pOldRez;
    g_bDevMode = false;
    m_Trov.Term();
    m_Rez.Close();
    HostAudio_SetPullMode(false);
    HostWindow_SetScreenSizeOverride(0, 0);
    CTrovObj::s_timeCur = 0;
  }
  // Writes the files (paths relative to the archive folder) and opens the
  // folder as the states' archive.
  void OpenArchive(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& f : files) {
      const size_t nSlash = f.first.rfind('/');
      if (nSlash != std::string::npos) {
        std::string sCmd = "mkdir -p '" + m_Arc.File(f.first.substr(0, nSlash)) + "'";
        ASSERT_EQ(0, std::system(sCmd.c_str()));
      }
      ASSERT_TRUE(WriteFile(m_Arc.File(f.first), f.second));
    }
    ASSERT_TRUE(m_Rez.Open(m_Arc.Path().c_str()));
  }
  std::string Log() {
    std::string s;
    ReadFile(m_sLog, s);
    return s;
  }
  CBaseState* Cur() { return static_cast<CBaseState*>(g_StateMgr.GetCurState()); }

  FakeClock m_Clock{1000};
  CZepGameWnd m_Wnd;
  StateTrov m_Trov;
  TempDir m_Dir, m_Arc;
  CRezMgr m_Rez;
  std::string m_sLog;
  CTrov* m_pOldTrov = nullptr;
  CRezMgr* m_pOldRez = nullptr;
};

}  // namespace gwtest
