/*
 * Bridges SDL events and the engine's Windows-style calls for the single game window registered in
 * s_pZepGameWnd. Init creates the SDL window, attaches the display device and the event loop, and
 * registers the window; Term undoes this. The event loop hands SDL events to HandleNativeEvent,
 * which updates key and mouse-button state, checks the window id and routes to the window, key,
 * text, editing and mouse handlers. These handlers check that the application is active, offer the
 * event to OnMessageMac, then turn it into On... calls. Posted and sent messages return through
 * HandlePostedMessage and HandleSentMessage, where commands go to DispatchCommand and a close runs
 * OnClose at most once.
 */
#include "lib/framework/ZepGameWnd.h"

#include <cstring>

#include "lib/framework/ZepEventLoop.h"
#include "lib/framework/ZepGameApp.h"
#include "lib/framework/ZepGameMgr.h"
#include "platform/WinMisc.h"
#include "platform/host/HostEvents.h"
#include "platform/host/HostGL.h"
#include "platform/host/HostKeys.h"
#include "platform/host/HostMenuKeys.h"
#include "platform/host/HostWindow.h"

// The registered window. Init refuses while it is set, and only Clear on the same object resets
// it.
CZepGameWnd* CZepGameWnd::s_pZepGameWnd = nullptr;
// Relative mouse motion summed across motion events until GetLastMouseDeltas reads and zeroes it.
// Motion at a point mapped above the picture is not added, because the handler returns first.
int CZepGameWnd::lastMouseDeltaX = 0;
int CZepGameWnd::lastMouseDeltaY = 0;

namespace {
// Optional window-to-picture mapping. When it is null, HandleMouseEvent uses the display device's
// mapping, but only if the device draws on this window.
CZepGameWnd::PointMapperFn s_pPointMapper = nullptr;
// Set while keys auto-repeat, so the repeated text is dropped too.
bool s_bKeyRepeating = false;
}  // namespace

CZepGameWnd::CZepGameWnd()
    : m_pNativeWnd(nullptr),
      m_pGameApp(nullptr),
      m_pGameMgr(nullptr),
      m_bClosing(false),
      m_bComposing(false),
      m_nCompositionCursor(0) {}

CZepGameWnd::~CZepGameWnd() { CZepGameWnd::Term(); }

BOOL CZepGameWnd::Init(const CREATESTRUCT* pCreate, CZepGameApp* pApp, BOOL bShow) {
  if (!pCreate || !pApp || s_pZepGameWnd) return 0;
  m_pGameApp = pApp;
  // The manager pointer is copied once here. OnDestroy clears it, and from then on every forwarded
  // call answers 0.
  m_pGameMgr = pApp->GetGameMgr();
  s_pZepGameWnd = this;
  m_bClosing = false;

  // Positions travel as 16-bit coordinates, so the "default" value
  // 0x80000000 lands at 0. The sums wrap (a default position plus a default
  // size must not overflow).
  int left = static_cast<int16_t>(pCreate->x);
  int top = static_cast<int16_t>(pCreate->y);
  // With x = 100 and cx = 640, left is 100 and right is 740, so the width is 640. With x and cx
  // both 0x80000000, the 32-bit sum wraps to 0, so left, right and the width are all 0.
  int right = static_cast<int16_t>(static_cast<uint32_t>(pCreate->x) +
                                   static_cast<uint32_t>(pCreate->cx));
  int bottom = static_cast<int16_t>(static_cast<uint32_t>(pCreate->y) +
                                    static_cast<uint32_t>(pCreate->cy));

  m_pNativeWnd = HostWindow_Create(pCreate->lpszName, left, top, right - left, bottom - top, bShow != 0);
  if (!m_pNativeWnd) {
    // Clear also drops the registration made above, so a later Init can try again.
    Clear();
    return 0;
  }
  // The display device draws on this window: its client size becomes the
  // picture size, and mouse positions are mapped back from the scaled
  // picture while it is letterboxed.
  HostGL_AttachWindow(m_pNativeWnd);
  CZepEventLoop::Attach();
  // OnCreate is called with null, so an override cannot reach the create record through it.
  OnCreate(nullptr);
  if (bShow) {
    SDL_RaiseWindow(m_pNativeWnd);
    // The application is in front once its window is shown; focus changes
    // later move it back and forth.
    OnActivateApp(1, GetCurrentThreadId());
  }
  return 1;
}

void CZepGameWnd::Term() {
  if (m_pNativeWnd) {
    // The display device is detached only if it still draws on this window, and before that window
    // is destroyed.
    if (HostGL_GetWindow() == m_pNativeWnd) HostGL_DetachWindow();
    HostWindow_Destroy(m_pNativeWnd);
    m_pNativeWnd = nullptr;
  }
  // Detach must come before Clear, because Clear resets the registration this check reads.
  if (s_pZepGameWnd == this) CZepEventLoop::Detach();
  Clear();
}

void CZepGameWnd::Clear() {
  m_pNativeWnd = nullptr;
  m_pGameApp = nullptr;
  m_pGameMgr = nullptr;
  m_bClosing = false;
  m_bComposing = false;
  m_sComposition.clear();
  m_nCompositionCursor = 0;
  // Only the registered window gives up the registration.
  if (s_pZepGameWnd == this) s_pZepGameWnd = nullptr;
}

BOOL CZepGameWnd::OnMessageMac(const SDL_Event*) { return 0; }
BOOL CZepGameWnd::OnMessage(UINT, WPARAM, LPARAM) { return 0; }
BOOL CZepGameWnd::OnCommand(UINT, UINT, LPARAM) { return 0; }
BOOL CZepGameWnd::OnCreate(const CREATESTRUCT*) { return 0; }
BOOL CZepGameWnd::OnMove(int, int) { return 0; }
BOOL CZepGameWnd::OnSize(UINT, int, int) { return 0; }

BOOL CZepGameWnd::OnClose() {
  // A second close answers 1 and does nothing. The flag is set before OnDestroy, so focus events
  // during teardown are ignored.
  if (m_bClosing) return 1;
  m_bClosing = true;
  if (IsValid()) {
    // The event loop's timer is removed before the application is torn down.
    CZepEventLoop::RemoveTimer();
    OnDestroy();
  }
  return 1;
}

// This and the forwarders below answer 0 once OnDestroy has cleared the manager pointer.
BOOL CZepGameWnd::OnPaint() { return m_pGameMgr ? m_pGameMgr->OnPaint() : 0; }

BOOL CZepGameWnd::OnChar(UINT character, LPARAM lParam) {
  return m_pGameMgr ? m_pGameMgr->OnChar(character, lParam) : 0;
}

BOOL CZepGameWnd::OnImeChar(UINT character, LPARAM lParam) {
  return m_pGameMgr ? m_pGameMgr->OnImeChar(character, lParam) : 0;
}

BOOL CZepGameWnd::OnImeComposition(HWND hWnd, WPARAM wParam, LPARAM lParam) {
  return m_pGameMgr ? m_pGameMgr->OnImeComposition(hWnd, wParam, lParam) : 0;
}

BOOL CZepGameWnd::OnImeStartComposition(HWND hWnd, WPARAM wParam, LPARAM lParam) {
  return m_pGameMgr ? m_pGameMgr->OnImeStartComposition(hWnd, wParam, lParam) : 0;
}

BOOL CZepGameWnd::OnImeEndComposition(HWND hWnd, WPARAM wParam, LPARAM lParam) {
  return m_pGameMgr ? m_pGameMgr->OnImeEndComposition(hWnd, wParam, lParam) : 0;
}

BOOL CZepGameWnd::OnUniChar(UINT character, LPARAM lParam) {
  return m_pGameMgr ? m_pGameMgr->OnUniChar(character, lParam) : 0;
}

BOOL CZepGameWnd::OnKeyDown(UINT key, LPARAM lParam) {
  return m_pGameMgr ? m_pGameMgr->OnKeyDown(key, lParam) : 0;
}

BOOL CZepGameWnd::OnKeyUp(UINT key, LPARAM lParam) {
  return m_pGameMgr ? m_pGameMgr->OnKeyUp(key, lParam) : 0;
}

BOOL CZepGameWnd::OnSysKeyDown(UINT key, LPARAM lParam) {
  return m_pGameMgr ? m_pGameMgr->OnSysKeyDown(key, lParam) : 0;
}

BOOL CZepGameWnd::OnSysCommand(UINT command) {
  return m_pGameMgr ? m_pGameMgr->OnSysCommand(command) : 0;
}

BOOL CZepGameWnd::OnActivateApp(BOOL bActive, DWORD) {
  // Activity is kept by the application and read back through IsAppActive. While it is inactive,
  // window, key, text, editing, mouse and system-command events are dropped.
  if (m_pGameApp) m_pGameApp->SetActive(bActive != 0);
  return 0;
}

BOOL CZepGameWnd::OnDestroy() {
  // The application is torn down first. The manager pointer is then cleared so no further input is
  // forwarded, and any abort message is shown before the event loop is told to quit.
  if (m_pGameApp) m_pGameApp->OnDestroy();
  m_pGameMgr = nullptr;
  if (m_pGameApp && m_pGameApp->IsAborting()) m_pGameApp->DisplayAbortMessage();
  CZepEventLoop::Quit();
  return 0;
}

BOOL CZepGameWnd::OnLButtonDown(UINT, int, int) { return 0; }
BOOL CZepGameWnd::OnRButtonDown(UINT, int, int) { return 0; }
BOOL CZepGameWnd::OnLButtonUp(UINT, int, int) { return 0; }
BOOL CZepGameWnd::OnRButtonUp(UINT, int, int) { return 0; }
BOOL CZepGameWnd::OnMouseMove(UINT, int, int) { return 0; }
BOOL CZepGameWnd::OnLButtonDblClick(UINT, int, int) { return 0; }
BOOL CZepGameWnd::OnRButtonDblClick(UINT, int, int) { return 0; }

BOOL CZepGameWnd::DispatchCommand(DWORD commandId, DWORD attributes) {
  CZepEventLoop::CCommandScope running;
  // A commandId of 0x00020041 splits into notify code 2 and id 0x41.
  UINT notify = HIWORD(commandId);
  UINT id = LOWORD(commandId);
  LPARAM lParam = static_cast<LPARAM>(attributes);
  // The first handler that answers non-zero ends the dispatch, so an application that takes a
  // command hides it from the window and the manager.
  if (m_pGameApp && m_pGameApp->OnCommand(notify, id, lParam)) return 1;
  if (OnCommand(notify, id, lParam)) return 1;
  if (m_pGameMgr && m_pGameMgr->OnCommand(notify, id, lParam)) return 1;
  return 0;
}

LRESULT CZepGameWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return ::PostMessage(this, msg, wParam, lParam);
}

LRESULT CZepGameWnd::PostCommand(UINT id, LPARAM lParam) {
  // The id becomes wParam, and DispatchCommand later reads its high 16 bits as the notify code.
  return ::PostMessage(this, WM_COMMAND, id, lParam);
}

LRESULT CZepGameWnd::SendCommand(UINT id, LPARAM lParam) {
  return ::SendMessage(this, WM_COMMAND, id, lParam);
}

void CZepGameWnd::RemoveMessage(UINT msg, UINT) {
  if (msg == WM_KEYDOWN)
    HostEvents_FlushKeyDowns();
  else if (msg == WM_LBUTTONDOWN)
    HostEvents_FlushMouseDowns();
}

void CZepGameWnd::GetLastMouseDeltas(int& dx, int& dy) {
  dx = lastMouseDeltaX;
  dy = lastMouseDeltaY;
  lastMouseDeltaX = 0;
  lastMouseDeltaY = 0;
}

void CZepGameWnd::SetPointMapper(PointMapperFn mapper) { s_pPointMapper = mapper; }

BOOL CZepGameWnd::IsAppActive() const { return m_pGameApp && m_pGameApp->IsActive(); }

bool CZepGameWnd::IsOurEvent(Uint32 windowId) const {
  // Events pushed without a window id belong to the one window.
  return windowId == 0 || (m_pNativeWnd && windowId == SDL_GetWindowID(m_pNativeWnd));
}

BOOL CZepGameWnd::HandleNativeEvent(const SDL_Event& event) {
  // wnd may be null; the key and button state below is still updated in that case.
  CZepGameWnd* wnd = GetGameWnd();
  // The key map follows the keyboard whatever else happens.
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
    int macKey = HostKeys_MacKeyFromScancode(event.key.keysym.scancode);
    if (macKey >= 0) HostKeys_SetKeyState(macKey, event.type == SDL_KEYDOWN);
  }
  // So do the mouse buttons (the GUI's focus time-out asks for them).
  if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
    HostKeys_SetMouseButtonState(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
  if (!wnd) return 0;
  switch (event.type) {
    case SDL_QUIT:
      // The system asks the application to end: a close like any other.
      wnd->PostMessage(WM_CLOSE, 0, 0);
      return 1;
    case SDL_WINDOWEVENT:
      // An event for another SDL window answers 0.
      return wnd->IsOurEvent(event.window.windowID) ? wnd->HandleWindowEvent(event) : 0;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return wnd->IsOurEvent(event.key.windowID) ? wnd->HandleKeyEvent(event) : 0;
    case SDL_TEXTINPUT:
      return wnd->IsOurEvent(event.text.windowID) ? wnd->HandleTextEvent(event) : 0;
    case SDL_TEXTEDITING:
      return wnd->IsOurEvent(event.edit.windowID) ? wnd->HandleEditingEvent(event) : 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return wnd->IsOurEvent(event.button.windowID) ? wnd->HandleMouseEvent(event) : 0;
    case SDL_MOUSEMOTION:
      return wnd->IsOurEvent(event.motion.windowID) ? wnd->HandleMouseEvent(event) : 0;
    default:
      return 0;
  }
}

BOOL CZepGameWnd::HandleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      // Goes through the queue, so a close never lands inside a running
      // tick or command, and a second close finds the closing flag set.
      PostMessage(WM_CLOSE, 0, 0);
      return 1;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // Focus changes during a close are ignored, so the application is not made active again
      // while it shuts down.
      return m_bClosing ? 0 : OnActivateApp(1, GetCurrentThreadId());
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The key map is cleared, so any key held at this moment reads as up afterwards.
      HostKeys_ClearKeyState();
      // A composition does not outlive the focus; its end would otherwise
      // arrive while the application is in the background and be dropped.
      if (m_bComposing) EndImeComposition();
      return m_bClosing ? 0 : OnActivateApp(0, GetCurrentThreadId());
    default:
      break;
  }
  // Other window events pass only while the application is active and OnMessageMac has not taken
  // them.
  if (!IsAppActive()) return 0;
  if (OnMessageMac(&event)) return 1;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_MOVED:
      return OnMove(event.window.data1, event.window.data2);
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return OnSize(0, event.window.data1, event.window.data2);
    case SDL_WINDOWEVENT_EXPOSED:
      return OnPaint();
    case SDL_WINDOWEVENT_MAXIMIZED:
      // Maximizing is reported through OnMessage as a system command.
      return OnMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    default:
      return 0;
  }
}

BOOL CZepGameWnd::HandleKeyEvent(const SDL_Event& event) {
  if (!IsAppActive()) return 0;
  if (OnMessageMac(&event)) return 1;
  const SDL_Keysym& keysym = event.key.keysym;
  int macKey = HostKeys_MacKeyFromScancode(keysym.scancode);
  // macKey below 0 means the scancode has no Mac key. Keys like that and modifier keys give no key
  // calls.
  uint8_t character = HostKeys_MacCharCode(keysym, HostKeys_Modifiers());
  if (event.type == SDL_KEYUP) {
    // A key-up ends repeating, so text input is accepted again.
    s_bKeyRepeating = false;
    if (macKey < 0 || HostKeys_IsModifierKey(macKey)) return 0;
    return OnKeyUp(character, 0);
  }
  // Held keys do not repeat.
  s_bKeyRepeating = event.key.repeat != 0;
  if (s_bKeyRepeating) return 0;
  // A menu shortcut wins over key calls. Its command is posted rather than dispatched now, and the
  // key gives no OnKeyDown.
  int command = HostMenuKeys_Find(keysym.sym, keysym.mod);
  if (command) {
    PostCommand(command, 0);
    return 1;
  }
  if (macKey < 0 || HostKeys_IsModifierKey(macKey)) return 0;
  // Key-down passes macKey as lParam, while key-up passes 0.
  BOOL handled = OnKeyDown(character, macKey);
  // Keys that type nothing still give their control character; typed text
  // arrives as text input.
  if (character && (character < 32 || character == 127)) handled |= OnChar(character, 0);
  return handled;
}

BOOL CZepGameWnd::HandleTextEvent(const SDL_Event& event) {
  // Text that arrives during key repeat is dropped, in line with the dropped repeated key-downs.
  if (!IsAppActive() || s_bKeyRepeating) return 0;
  if (OnMessageMac(&event)) return 1;
  BOOL handled = 0;
  // Committed text ends the composition it came from.
  if (m_bComposing) handled |= EndImeComposition();
  const char* p = event.text.text;
  // strnlen keeps the scan inside the event's fixed text buffer.
  const char* end = p + strnlen(p, sizeof(event.text.text));
  while (p < end) {
    const char* start = p;
    // p moves past one UTF-8 character. Its bytes go to OnChar one at a time, then its code point
    // goes to OnUniChar; 'é' gives OnChar(0xC3), OnChar(0xA9), then OnUniChar(0xE9).
    uint32_t codePoint = HostEvents_NextCodePoint(&p, end);
    for (const char* b = start; b < p; b++) handled |= OnChar(static_cast<unsigned char>(*b), 0);
    handled |= OnUniChar(codePoint, 0);
  }
  return handled;
}

BOOL CZepGameWnd::HandleEditingEvent(const SDL_Event& event) {
  if (!IsAppActive()) return 0;
  if (OnMessageMac(&event)) return 1;
  const char* text = event.edit.text;
  const char* end = text + strnlen(text, sizeof(event.edit.text));
  // Empty editing text ends a running composition and is otherwise ignored.
  if (text == end) return m_bComposing ? EndImeComposition() : 0;
  BOOL handled = 0;
  if (!m_bComposing) {
    m_bComposing = true;
    // The start call is made once per composition, before the first OnImeComposition.
    handled |= OnImeStartComposition(this, 0, 0);
  }
  m_sComposition.assign(text, end);
  m_nCompositionCursor = event.edit.start;
  uint32_t last = 0;
  // The whole text is walked only to find its last code point, which is passed as wParam.
  for (const char* p = text; p < end;) last = HostEvents_NextCodePoint(&p, end);
  handled |= OnImeComposition(this, last, GCS_COMPSTR | GCS_CURSORPOS);
  return handled;
}

BOOL CZepGameWnd::EndImeComposition() {
  // The state is reset before the handler runs, so inside OnImeEndComposition the composition
  // reads empty and IsImeComposing answers 0.
  m_bComposing = false;
  m_sComposition.clear();
  m_nCompositionCursor = 0;
  return OnImeEndComposition(this, 0, 0);
}

BOOL CZepGameWnd::HandleMouseEvent(const SDL_Event& event) {
  if (!IsAppActive()) return 0;
  if (OnMessageMac(&event)) return 1;
  int x = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
  int y = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
  // A point mapper set through SetPointMapper takes precedence over the display device's mapping.
  if (s_pPointMapper)
    s_pPointMapper(&x, &y);
  else if (HostGL_GetWindow() == m_pNativeWnd)
    HostGL_WindowToPicture(&x, &y);
  // A point mapped above the picture is dropped; x is not checked.
  if (y < 0) return 0;

  uint16_t mods = HostKeys_Modifiers();
  bool control = (mods & MACMOD_CONTROL) != 0;
  // Only control and shift reach the flags.
  UINT flags = (control ? MK_CONTROL : 0) | ((mods & MACMOD_SHIFT) ? MK_SHIFT : 0);

  if (event.type == SDL_MOUSEMOTION) {
    lastMouseDeltaX += event.motion.xrel;
    lastMouseDeltaY += event.motion.yrel;
    return OnMouseMove(flags, x, y);
  }
  int button = event.button.button;
  // Middle and control + left count as right. A control + left press gives OnRButtonDown with
  // MK_CONTROL | MK_RBUTTON.
  bool right = button == SDL_BUTTON_RIGHT || button == SDL_BUTTON_MIDDLE ||
               (button == SDL_BUTTON_LEFT && control);
  // Button-up flags carry no button bit. Whether control is held at the release, not at the press,
  // decides between left and right.
  if (event.type == SDL_MOUSEBUTTONUP) return right ? OnRButtonUp(flags, x, y) : OnLButtonUp(flags, x, y);

  bool doubleClick = event.button.clicks > 1;
  if (right) {
    flags |= MK_RBUTTON;
    // A double click that the double-click handler declines falls back to a plain press.
    if (doubleClick && OnRButtonDblClick(flags, x, y)) return 1;
    return OnRButtonDown(flags, x, y);
  }
  flags |= MK_LBUTTON;
  if (doubleClick && OnLButtonDblClick(flags, x, y)) return 1;
  return OnLButtonDown(flags, x, y);
}

BOOL CZepGameWnd::HandlePostedMessage(const MSG& msg) {
  CZepGameWnd* wnd = GetGameWnd();
  if (!wnd) return 0;
  switch (msg.message) {
    case WM_COMMAND:
      // Commands get through even while the window is closing or the application is inactive.
      return wnd->DispatchCommand(static_cast<DWORD>(msg.wParam), static_cast<DWORD>(msg.lParam));
    case WM_CLOSE:
      // After the first close only commands still get through.
      return wnd->IsClosing() ? 0 : wnd->OnClose();
    case WM_SYSCOMMAND: {
      // System commands need an active application. OnSysCommand sees them before the built-in
      // minimize.
      if (!wnd->IsAppActive()) return 0;
      if (wnd->OnSysCommand(static_cast<UINT>(msg.wParam))) return 1;
      // Only the live window is ever touched: the handle in the message may
      // name a window that is gone by now.
      if (msg.wParam == SC_MINIMIZE && msg.hwnd == wnd && wnd->GetNativeWindow()) {
        SDL_MinimizeWindow(wnd->GetNativeWindow());
        return 1;
      }
      return 0;
    }
    default:
      return 0;
  }
}

BOOL CZepGameWnd::HandleSentMessage(const MSG& msg) {
  CZepGameWnd* wnd = GetGameWnd();
  // Of sent messages, only WM_COMMAND is handled.
  if (!wnd || msg.message != WM_COMMAND) return 0;
  return wnd->DispatchCommand(static_cast<DWORD>(msg.wParam), static_cast<DWORD>(msg.lParam));
}
