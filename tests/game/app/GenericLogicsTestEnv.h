// An engine on display-free pages with the generic logics registered, a
// game clock the test moves frame by frame, and fake links to the play
// screen, the town and the foreman.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Sprite.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "game/app/GameGlobals.h"
#include "game/app/GenericLogics.h"
#include "game/app/LogicLinks.h"
#include "game/app/Logics.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/WinMessages.h"
#include "tests/engine/core/TestTrov.h"
#include "tests/support/TestEnv.h"

namespace logictest {

class FakeLinks : public CLogicLinks {
 public:
  bool IsLeftClick() override { return bLeft; }
  bool IsRightClick() override { return bRight; }
  bool IsKeyDown() override { return bKey; }
  bool IsGuiButtonClick() override { return bGui; }
  int GetPlaySubState() override { return nSubState; }
  void GetCursor(int& x, int& y) override {
    x = xCursor;
    y = yCursor;
  }
  void GetMouse(int& x, int& y) override {
    x = xMouse;
    y = yMouse;
  }
  HWND GetGameWindow() override { return hWnd; }
  CMapPlot* GetRandomPlotEx(int nState, int nOwner, int nHouseType) override {
    plotAsks.push_back({nState, nOwner, nHouseType});
    for (auto& p : plots)
      if (p.first == nState * 100 + nOwner * 10 + nHouseType) return p.second;
    return nullptr;
  }
  bool GetDemolishJobResources(CMapPlot*, int& nWorkers, int& nSeconds) override {
    nWorkers = nJobWorkers;
    nSeconds = 5;
    return true;
  }
  bool StartDemolishJob(CMapPlot* pPlot) override {
    started.push_back(pPlot);
    return true;
  }
  int GetNumAvailableWorkers() override { return nFreeWorkers; }
  void AddWorkers(int n) override { added.push_back(n); }
  bool IsWorkerTalking() override { return bTalking; }
  bool IsWorkerAppear() override { return bAppear; }
  void SetNumber(CPatNum* pDisplay, int nValue, bool bForce) override {
    numbers.push_back(nValue);
    (void)pDisplay;
    (void)bForce;
  }

  bool bLeft = false, bRight = false, bKey = false, bGui = false;
  int nSubState = 2;
  int xCursor = 0, yCursor = 0, xMouse = 0, yMouse = 0;
  HWND hWnd = nullptr;
  // Plots by state * 100 + owner * 10 + house type.
  std::vector<std::pair<int, CMapPlot*>> plots;
  std::vector<std::vector<int>> plotAsks;
  int nJobWorkers = 0, nFreeWorkers = 0;
  std::vector<CMapPlot*> started;
  std::vector<int> added;
  bool bTalking = false, bAppear = false;
  std::vector<int> numbers;
};

class LogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m_Trov.Init(&m_Wnd, 1024, 768, 32, 0x1680), 1);
    ASSERT_TRUE(m_Trov.GetDirectDrawMgr()->Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL));
    // The game's registry gives the names and functions of the logics this
    // build holds; the counter logic is made by name in the tests only.
    for (int i = 0; i < GAME_NUM_LOGICS; i++)
      if (!Logics_IsMissing(i)) {
        ASSERT_NE(m_Trov.GetLogicMgr()->AddLogic(Logics_GetFunction(i), Logics_GetName(i), 0), nullptr);
      }
    ASSERT_NE(m_Trov.GetLogicMgr()->AddLogic(NumericCounterLogic, "NumericCounterLogic", 0), nullptr);
    g_dwGameTime = 0;
    g_dwDeltaTime = 0;
    g_pLogicLinks = &m_Links;
    while (TakePostedMessage(nullptr)) {
    }
  }
  void TearDown() override {
    m_Trov.Term();
    g_pLogicLinks = nullptr;
    g_dwGameTime = 0;
    g_dwDeltaTime = 0;
    while (TakePostedMessage(nullptr)) {
    }
  }

  CSprite* Add(const char* pLogic, int x = 100, int y = 100, DWORD dwID = 5, int z = 10) {
    return m_Trov.GetDynamicMgr()->AddSprite(dwID, x, y, z, pLogic, 0);
  }
  CImageSet* MakeSet(const char* pName, std::initializer_list<int> numbers, int w = 10, int h = 6) {
    for (int n : numbers) EXPECT_NE(m_Trov.GetImageMgr()->AddImage(w, h, pName, n, 1), nullptr);
    return m_Trov.GetImageMgr()->GetImageSet(pName);
  }
  // One frame: the game clock moves by ms and the update pass runs.
  void Frame(DWORD ms) {
    g_dwDeltaTime = ms;
    g_dwGameTime += ms;
    CTrovObj::s_timeDelta = ms;
    m_Trov.GetDynamicMgr()->Update(0);
  }
  // Frames of step ms until the game clock reaches until.
  void RunTo(DWORD until, DWORD step = 25) {
    while (g_dwGameTime + step <= until) Frame(step);
    if (g_dwGameTime < until) Frame(until - g_dwGameTime);
  }
  bool Alive(DWORD dwBrand) { return m_Trov.GetDynamicMgr()->GetDynamicFromBrand(dwBrand) != nullptr; }
  static DWORD State(CDynamic* p) { return p->GetLogic()->GetState(); }
  static bool Hidden(CDynamic* p) { return p->IsDrawFlagSet(VISUAL_HIDDEN); }
  static bool AlphaOn(CDynamic* p) { return p->IsDrawFlagSet(VISUAL_ALPHA); }
  // The posted commands (wParam, lParam) taken from the queue.
  static std::vector<std::pair<int, int>> TakeCommands() {
    std::vector<std::pair<int, int>> out;
    MSG m;
    while (TakePostedMessage(&m))
      if (m.message == WM_COMMAND) out.push_back({int(m.wParam), int(m.lParam)});
    return out;
  }

  gwtest::FakeClock m_Clock{0};
  CZepGameWnd m_Wnd;
  gwtest::TestTrov m_Trov;
  FakeLinks m_Links;
};

}  // namespace logictest
