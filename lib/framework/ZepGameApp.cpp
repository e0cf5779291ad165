/*
 * Implements the application root object. Init copies and completes the start-up record, fills the
 * window-creation data, then creates and initialises the window and the manager through the
 * overridable factories, in that order. Run installs the event loop's repeating timer, whose
 * callback reaches OnUpdate, which forwards each tick to the manager's active or inactive update.
 * Abort posts a close and stops the forwarding. Term and OnDestroy remove the objects through the
 * OnDestroy factories, which null their pointers so a second teardown finds nothing left.
 */
#include "lib/framework/ZepGameApp.h"

#include <cstdio>
#include <cstring>

#include "lib/framework/ZepEventLoop.h"
#include "lib/framework/ZepGameMgr.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/host/HostWindow.h"

namespace {

// snprintf writes at most N-1 characters plus a terminator; a null text leaves the field as it
// was, which is zero in the callers here.
template <size_t N>
void CopyField(char (&field)[N], const char* text) {
  if (!text) return;
  snprintf(field, N, "%s", text);
}

// Forces a terminator into the last byte, so later %s reads stop inside the field even when the
// caller filled it completely.
template <size_t N>
void Terminate(char (&field)[N]) {
  field[N - 1] = 0;
}

// The event loop's timer callback; pUser is the application that Run passed to InstallTimer.
void MainTimerProc(void* pUser) { static_cast<CZepGameApp*>(pUser)->OnUpdate(); }

}  // namespace

CZepGameApp::CZepGameApp() {
  memset(&m_InitData, 0, sizeof(m_InitData));
  memset(&m_CreateStruct, 0, sizeof(m_CreateStruct));
  m_pWndClass = nullptr;
  m_bUpdating = false;
  // Clear sets the pointers, the active and aborting flags and the abort codes; m_bInitializing
  // takes its member initialiser.
  CZepGameApp::Clear();
}

// Called non-virtually: the manager goes before the window.
CZepGameApp::~CZepGameApp() { CZepGameApp::Term(); }

BOOL CZepGameApp::Init(char** argv, const char* name) {
  // With flags 0 FillCreateStruct takes the screen size, so these default sizes are not used.
  return Init(argv, name, name, "", 0, CW_USEDEFAULT, CW_USEDEFAULT);
}

BOOL CZepGameApp::Init(char** argv, const char* title, const char* name, const char* path, DWORD flags,
                       int width, int height) {
  // Zeroing leaves the fields of null strings empty, and leaves the class name empty, so the full
  // Init derives it from the application name.
  ZepGameAppInit_struct init;
  memset(&init, 0, sizeof(init));
  init.dwSize = ZEPGAMEAPP_INIT_SIZE;
  init.dwFlags = flags;
  init.argv = argv;
  CopyField(init.szGameMgrPath, path);
  CopyField(init.szAppName, name);
  CopyField(init.szWndTitle, title);
  init.nWidth = width;
  init.nHeight = height;
  return Init(&init, nullptr, nullptr);
}

BOOL CZepGameApp::Init(const ZepGameAppInit_struct* pInit, void** ppWndClass, const CREATESTRUCT* pCreate) {
  // The size field must be exactly 788, or nothing is created.
  if (!pInit || pInit->dwSize != ZEPGAMEAPP_INIT_SIZE) return 0;

  m_bUpdating = true;
  m_bAborting = false;
  m_nAbortCode1 = 0;
  m_nAbortCode2 = 0;
  m_InitData = *pInit;
  // The caller's strings need not be terminated inside their fields.
  Terminate(m_InitData.szGameMgrPath);
  Terminate(m_InitData.szAppName);
  Terminate(m_InitData.szWndTitle);
  Terminate(m_InitData.szWndClassName);
  // For the application name "Demo" the class becomes "DemoClass"; %.120s keeps 120 characters,
  // the suffix and the terminator inside the 128-byte field.
  if (!m_InitData.szWndClassName[0])
    snprintf(m_InitData.szWndClassName, sizeof(m_InitData.szWndClassName), "%.120sClass",
             m_InitData.szAppName);
  if (!m_InitData.szWndTitle[0]) CopyField(m_InitData.szWndTitle, m_InitData.szAppName);

  if (ppWndClass)
    m_pWndClass = *ppWndClass;
  else
    FillWndClass();

  if (pCreate)
    m_CreateStruct = *pCreate;
  else
    FillCreateStruct();

  // The result is ignored.
  LoadAccelerators(m_InitData.szAppName);

  m_pGameWnd = OnCreateGameWindow();
  if (!m_pGameWnd) return 0;
  m_pGameMgr = OnCreateGameManager();
  if (!m_pGameMgr) return 0;

  BOOL show = (m_InitData.dwFlags & ZEPGAMEAPP_HIDDEN) ? 0 : 1;
  // Any result other than exactly 1 counts as failure, and the window is destroyed.
  if (m_pGameWnd->Init(&m_CreateStruct, this, show) != 1) {
    OnDestroyGameWindow();
    m_pGameWnd = nullptr;
    return 0;
  }
  // While the manager's Init runs, OnDestroy leaves the manager alone, so the manager is never
  // deleted from inside its own Init.
  m_bInitializing = true;
  BOOL bStarted = m_pGameMgr->Init(m_pGameWnd, m_InitData.szGameMgrPath);
  m_bInitializing = false;
  if (bStarted != 1) {
    // The OnDestroy operations null the pointers themselves; the explicit nulling also covers
    // overrides that do not.
    OnDestroyGameManager();
    OnDestroyGameWindow();
    m_pGameMgr = nullptr;
    m_pGameWnd = nullptr;
    return 0;
  }
  return 1;
}

void CZepGameApp::Term() {
  if (m_pGameMgr) {
    OnDestroyGameManager();
    m_pGameMgr = nullptr;
  }
  if (m_pGameWnd) {
    OnDestroyGameWindow();
    m_pGameWnd = nullptr;
  }
}

void CZepGameApp::Clear() {
  m_pGameWnd = nullptr;
  m_pGameMgr = nullptr;
  m_bActive = false;
  m_bAborting = false;
  m_nAbortCode1 = 0;
  m_nAbortCode2 = 0;
}

BOOL CZepGameApp::Run() {
  // Without a valid window nothing is installed, and 0 comes back at once.
  if (!m_pGameWnd || !m_pGameWnd->IsValid()) return 0;
  // A first delay of 0 makes the first tick fire on the loop's first pass, then every 25 ms.
  CZepEventLoop::InstallTimer(0, ZEPGAMEAPP_FRAME_INTERVAL, MainTimerProc, this);
  CZepEventLoop::Run();
  // The window's close has normally removed it already.
  CZepEventLoop::RemoveTimer();
  return 1;
}

void CZepGameApp::Abort(int code1, int code2) {
  // The guard keeps the codes of the first call; the close is posted only when the window is not
  // already closing.
  if (m_bAborting) return;
  m_bAborting = true;
  if (m_pGameWnd && !m_pGameWnd->IsClosing()) ::PostMessage(m_pGameWnd, WM_CLOSE, 0, 0);
  m_bUpdating = false;
  m_nAbortCode1 = code1;
  m_nAbortCode2 = code2;
}

void CZepGameApp::OnUpdate() {
  // Ticks are dropped without a manager or after Abort or SetUpdating(false); m_bActive picks the
  // update.
  if (!m_pGameMgr || !m_bUpdating) return;
  if (m_bActive)
    m_pGameMgr->OnUpdate();
  else
    m_pGameMgr->OnInactiveUpdate();
}

void CZepGameApp::OnDestroy() {
  // Closed while the manager starts: the event loop's quit stands, and the
  // manager goes with the application's Term.
  if (m_bInitializing) return;
  // Only the manager goes here; the window stays until Term.
  if (m_pGameMgr) {
    OnDestroyGameManager();
    m_pGameMgr = nullptr;
  }
}

BOOL CZepGameApp::OnCommand(UINT, UINT, LPARAM) { return 0; }

// Loads nothing: true only for a non-empty name.
BOOL CZepGameApp::LoadAccelerators(const char* name) { return name && name[0]; }

void CZepGameApp::DisplayAbortMessage() {}

CZepGameWnd* CZepGameApp::OnCreateGameWindow() { return new CZepGameWnd; }

CZepGameMgr* CZepGameApp::OnCreateGameManager() { return new CZepGameMgr; }

void CZepGameApp::OnDestroyGameWindow() {
  delete m_pGameWnd;
  m_pGameWnd = nullptr;
}

void CZepGameApp::OnDestroyGameManager() {
  delete m_pGameMgr;
  m_pGameMgr = nullptr;
}

void CZepGameApp::FillWndClass() {}

void CZepGameApp::FillCreateStruct() {
  memset(&m_CreateStruct, 0, sizeof(m_CreateStruct));
  // There is no menu bar to install: the keyboard equivalents of the menu
  // commands live in the host's table.
  int screenW = 0, screenH = 0;
  HostWindow_GetScreenSize(&screenW, &screenH);
  bool windowed = (m_InitData.dwFlags & ZEPGAMEAPP_WINDOWED) != 0;
  // A full-screen window takes the whole screen at 0,0. Centred example: 800x600 on 1920x1080
  // gives x = 960 - 400 = 560 and y = 540 - 300 = 240.
  int width = windowed ? m_InitData.nWidth : screenW;
  int height = windowed ? m_InitData.nHeight : screenH;
  int x = 0, y = 0;
  if (windowed) {
    if (m_InitData.dwFlags & ZEPGAMEAPP_CENTERED) {
      x = screenW / 2 - width / 2;
      y = screenH / 2 - height / 2;
    } else {
      // Leaves the placement to the host window.
      x = y = CW_USEDEFAULT;
    }
  }
  m_CreateStruct.cx = width;
  m_CreateStruct.cy = height;
  m_CreateStruct.x = x;
  m_CreateStruct.y = y;
  // The name pointers point into m_InitData, so they stay valid as long as this object does.
  m_CreateStruct.lpszName = m_InitData.szWndTitle;
  m_CreateStruct.lpszClass = m_InitData.szWndClassName;
}
