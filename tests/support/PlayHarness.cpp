#include "tests/support/PlayHarness.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/ImageMgr.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "game/app/BaseState.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameUtils.h"
#include "game/app/LogicLinks.h"
#include "game/app/Logics.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "game/sim/EventMgr.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLogics.h"
#include "lib/framework/ZepGameWnd.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "lib/std/ZepRand.h"
#include "platform/WinMessages.h"
#include "tests/engine/core/TestTrov.h"

namespace gwtest {

namespace {

// Where the pointer rests (PlayHarness::SetPointer); (0, 0) unless a test
// moves it.
int s_xPointer = 0, s_yPointer = 0;

// The sprite logics' view of the play screen and the town, as the game
// wires it.
class HarnessLogicLinks : public CLogicLinks {
 public:
  bool IsLeftClick() override { return PlayState_IsLeftClick(); }
  bool IsRightClick() override { return PlayState_IsRightClick(); }
  bool IsKeyDown() override { return PlayState_IsKeyDown(); }
  bool IsGuiButtonClick() override { return PlayState_IsGuiButtonClick(); }
  int GetPlaySubState() override { return PlayState_GetPlaySubState(); }
  void GetCursor(int& x, int& y) override { x = s_xPointer, y = s_yPointer; }
  void GetMouse(int& x, int& y) override { x = s_xPointer, y = s_yPointer; }
  HWND GetGameWindow() override { return g_hWnd; }
  CMapPlot* GetRandomPlotEx(int nState, int nOwner, int nType) override {
    return g_MapMgr.GetRandomPlotEx(nState, nOwner, nType);
  }
  bool GetDemolishJobResources(CMapPlot* pPlot, int& nWorkers, int& nSeconds) override {
    return pPlot && pPlot->GetDemolishJobResources(nWorkers, nSeconds);
  }
  bool StartDemolishJob(CMapPlot* pPlot) override { return pPlot && pPlot->StartDemolishJob(); }
  int GetNumAvailableWorkers() override { return g_Player.GetNumAvailableWorkers(); }
  void AddWorkers(int n) override { g_Player.AddWorkers(n); }
  bool IsWorkerTalking() override { return false; }
  bool IsWorkerAppear() override { return false; }
  void SetNumber(CPatNum*, int, bool) override {}
};

int IdleLogic(CDynamic*) { return 1; }

// The game's information files are in the store: one of the top bar's
// texts is there.
bool HasGameTexts() {
  char s[64];
  zifstrcpy(s, "ZPS_TOPBAR_APPEAL");
  return s[0] != 0;
}

void EmptyInfoStore() {
  while (CZepInfoType* pType = g_ZepInfo.GetFirstType()) {
    g_ZepInfo.Delete(pType);
    delete pType;
  }
}

}  // namespace

const char* const kPlayIdleLogic = "PlayHarnessIdleLogic";

struct PlayHarness::Engine {
  CZepGameWnd wnd;
  TestTrov trov;
  HarnessLogicLinks links;
};

BYTE* PlayRecBody::Save(BYTE* pBuffer, DWORD nCapacity) {
  if (!pBuffer || nCapacity < 8) return nullptr;
  const int nSub = g_pPlayState ? g_pPlayState->GetSubState() : 0;
  memcpy(pBuffer, &nSub, 4);
  memcpy(pBuffer + 4, &g_dwGameTime, 4);
  images.push_back({nSub, g_dwGameTime});
  return pBuffer + 8;
}

PlayHarness::PlayHarness(unsigned nSeed) {
#ifdef GW_GAME_DATA
  const std::string sData = GW_GAME_DATA;
  struct stat st;
  if (stat((sData + "/MAIN.REZ").c_str(), &st) != 0) return;
#ifndef GW_CONTENT_TREE
  return;
#endif
  setenv("GABLEWOOD2_RESOURCES", sData.c_str(), 1);
#else
  return;
#endif
  Zep_srand(nSeed);
  while (TakePostedMessage(nullptr)) {
  }
  g_Log.Init(m_LogDir.File("game.log").c_str(), true, false);
  g_bUseAppLog = true;
  // Each harness has its own log: a state that is not built is logged in
  // it again, however often an earlier test asked for it.
  CStateMgr::ForgetLoggedMissingStates();
  snprintf(g_sUserDataPath, sizeof(g_sUserDataPath), "%s/", m_Folders.DataHome().c_str());

  // The pack is read from the builder's folder tree (the same items as the
  // archive, read on demand), once per test program: it stays open, with
  // the information files, for the next harness.
  static bool s_bPackOpen = false;
  if (!s_bPackOpen) {
#ifdef GW_CONTENT_TREE
    if (!g_RezMgr.Open(GW_CONTENT_TREE, 1, 0)) return;
#endif
    g_pZepRez = &g_ZepRezWrapRezMgr;
    g_GameMgr.LoadInfoFiles();
    s_bPackOpen = true;
  } else if (!HasGameTexts()) {
    // A screen test of the same program put its own texts in their place.
    EmptyInfoStore();
    g_GameMgr.LoadInfoFiles();
  }
  g_pStateRezMgr = &g_RezMgr;
  g_pLevelRezMgr = &g_RezMgr;

  m_pEngine.reset(new Engine);
  TestTrov& trov = m_pEngine->trov;
  if (trov.Init(&m_pEngine->wnd, 1024, 768, 32, 0x1680) != 1) return;
  if (!trov.GetDirectDrawMgr()->Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL)) return;
  if (!g_Trov.InitAsSecondary(&trov)) return;
  PlotLogics_Install();
  for (int i = 0; i < GAME_NUM_LOGICS; i++)
    if (!Logics_IsMissing(i)) trov.GetLogicMgr()->AddLogic(Logics_GetFunction(i), Logics_GetName(i), 0);
  ZepGui_AddSpriteButtonLogic(&trov);
  trov.GetLogicMgr()->AddLogic(IdleLogic, kPlayIdleLogic, 0);
  trov.GetImageMgr()->SetDecodeOnFirstUse(1);  // as the game does
  if (CRezDir* pDir = g_RezMgr.GetDirFromPath("GAME_IMAGES")) trov.GetImageMgr()->AddImageSets(pDir, "GAME", "_");

  g_UserMgr.Clear();
  g_User.Clear();
  if (!g_UserMgr.AddUser("Tester", true)) return;

  g_pLogicLinks = &m_pEngine->links;
  g_pSaveGameBody = &body;
  g_PlayParts = {};
  g_PlayParts.pGoals = &goals;
  g_PlayParts.pSigns = &signs;
  g_PlayParts.pMayor = &mayor;
  g_PlayParts.pWorker = &worker;
  g_PlayParts.pTips = &tips;
  g_PlayParts.pSounds = &sounds;
  g_PlayParts.pBar = &bar;
  PlayState_Register();
  g_dwGameTime = 0;
  g_dwDeltaTime = 0;
  m_bReady = true;
}

PlayHarness::~PlayHarness() {
  SetPointer(0, 0);
  if (m_pEngine) {
    g_StateMgr.Term();
    g_StateMgr.Clear();
    PlayState_Unregister();
    g_PlayParts = {};
    g_pSaveGameBody = nullptr;
    g_pLogicLinks = nullptr;
    g_MapMgr.Term();
    // A test that took its event part out before play ended leaves the
    // events of its map behind: they would not fit the next test's map.
    g_EventMgr.Term();
    g_LevelMgr.Clear();
    g_Player.Clear();
    g_Trov.TermSecondary();
    m_pEngine->trov.Term();
    m_pEngine.reset();
  }
  g_pLevelRezMgr = nullptr;
  while (TakePostedMessage(nullptr)) {
  }
  g_dwSaveDataSize = 0;
  g_bUseSaveGameData = false;
  g_nPlayMode = 0;
  g_nLevel = 0;
  g_dwGameTime = g_dwDeltaTime = g_dwLevelTime = 0;
  g_dwIgnoreClickTime = 0;
  g_bUseAppLog = false;
  g_Log.Term();
}

bool PlayHarness::StartLevel(int nLevel, int nMode) {
  if (!m_bReady) return false;
  // Ending a play state sets the start level back to 1, so the old state
  // ends first and the level is named after it.
  if (CZepGameState* pOld = g_StateMgr.GetCurState()) {
    pOld->OnExit(GAMESTATE_PLAY);
    g_StateMgr.DestroyGameState(pOld);
  }
  g_nPlayMode = nMode;
  g_nStartLevel = nLevel;
  if (!g_StateMgr.SetState(GAMESTATE_PLAY)) return false;
  Drain();
  return Play() != nullptr;
}

void PlayHarness::Drain() {
  MSG m;
  // Commands a handler posts are handled in the same pass, as the game's
  // loop empties its queue before the next frame.
  for (int n = 0; n < 1000 && TakePostedMessage(&m); n++) {
    if (m.message != WM_COMMAND) continue;
    handled.push_back({(int)m.wParam, (int)m.lParam});
    g_GameMgr.OnCommand(0, (UINT)m.wParam, m.lParam);
  }
}

void PlayHarness::Post(int nID, LPARAM lParam) {
  PostMessage(g_hWnd, WM_COMMAND, (WPARAM)nID, lParam);
  Drain();
}

void PlayHarness::Step(DWORD nStep) {
  if (nStep > 100) nStep = 100;
  m_Clock.Advance(nStep);
  g_dwDeltaTime = nStep;
  g_dwGameTime += nStep;
  if (CZepGameState* pState = g_StateMgr.GetCurState()) pState->OnUpdate();
  Drain();
}

void PlayHarness::Run(DWORD nMillis, DWORD nStep) {
  for (DWORD t = 0; t < nMillis; t += nStep) Step(nStep);
}

bool PlayHarness::RunUntil(const std::function<bool()>& test, DWORD nMillis, DWORD nStep) {
  for (DWORD t = 0; t < nMillis; t += nStep) {
    if (test()) return true;
    Step(nStep);
  }
  return test();
}

void PlayHarness::Click(int x, int y) {
  g_GameMgr.OnLButtonDown(0, x, y);
  g_GameMgr.OnLButtonUp(0, x, y);
}

void PlayHarness::SetPointer(int x, int y) {
  s_xPointer = x;
  s_yPointer = y;
}

CPlayState* PlayHarness::Play() const { return g_pPlayState; }

int PlayHarness::SubState() const { return g_pPlayState ? g_pPlayState->GetSubState() : -1; }

std::string PlayHarness::Log() const {
  std::string s;
  ReadFile(m_LogDir.File("game.log"), s);
  return s;
}

}  // namespace gwtest
