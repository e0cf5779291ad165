// The one application window of the framework. It owns the SDL window and
// turns window, mouse and keyboard events and posted messages into the
// Windows-style handler calls below; keyboard, character, input-method,
// paint and system calls are forwarded to the game manager. A game derives
// its window from it and overrides the handlers it needs.
//
// Key codes stay the Mac virtual key codes; text typed reaches OnChar one
// UTF-8 byte at a time and, after the bytes of each character, OnUniChar
// with its Unicode code point. A control + left click is a right click.
//
// Input methods: when the input method starts composing text,
// OnImeStartComposition is called once, then OnImeComposition each time the
// composition changes (wParam: its last character as a code point, lParam:
// GCS_COMPSTR | GCS_CURSORPOS; GetImeComposition gives the text). When the
// composition is emptied, committed (the committed text then arrives as
// typed text) or the application loses the focus, OnImeEndComposition is
// called once. The three get this window as their window argument.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/WinMessages.h"

#ifndef GCS_COMPSTR
#define GCS_COMPSTR 0x0008
#define GCS_CURSORPOS 0x0080
#endif

class CZepGameApp;
class CZepGameMgr;

class CZepGameWnd {
 public:
  CZepGameWnd();
  virtual ~CZepGameWnd();

  // Creates the window from the create record (position, size and title are
  // read) and shows it unless show is 0. Refuses a null record or
  // application, or a second window while one exists.
  virtual BOOL Init(const CREATESTRUCT* pCreate, CZepGameApp* pApp, BOOL bShow);
  virtual void Term();
  virtual void Clear();
  // Offered every window, mouse and keyboard event first; non-zero takes it.
  virtual BOOL OnMessageMac(const SDL_Event* pEvent);
  virtual BOOL OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCommand(UINT notifyCode, UINT id, LPARAM lParam);
  virtual BOOL OnCreate(const CREATESTRUCT* pCreate);
  virtual BOOL OnClose();
  virtual BOOL OnMove(int x, int y);
  virtual BOOL OnSize(UINT type, int width, int height);
  virtual BOOL OnPaint();
  virtual BOOL OnChar(UINT character, LPARAM lParam);
  virtual BOOL OnImeChar(UINT character, LPARAM lParam);
  virtual BOOL OnImeComposition(HWND hWnd, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnImeStartComposition(HWND hWnd, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnImeEndComposition(HWND hWnd, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnUniChar(UINT character, LPARAM lParam);
  virtual BOOL OnKeyDown(UINT key, LPARAM lParam);
  virtual BOOL OnKeyUp(UINT key, LPARAM lParam);
  virtual BOOL OnSysKeyDown(UINT key, LPARAM lParam);
  virtual BOOL OnSysCommand(UINT command);
  virtual BOOL OnActivateApp(BOOL bActive, DWORD threadId);
  virtual BOOL OnDestroy();
  virtual BOOL OnLButtonDown(UINT flags, int x, int y);
  virtual BOOL OnRButtonDown(UINT flags, int x, int y);
  virtual BOOL OnLButtonUp(UINT flags, int x, int y);
  virtual BOOL OnRButtonUp(UINT flags, int x, int y);
  virtual BOOL OnMouseMove(UINT flags, int x, int y);
  virtual BOOL OnLButtonDblClick(UINT flags, int x, int y);
  virtual BOOL OnRButtonDblClick(UINT flags, int x, int y);
  // Offers a command to the application, then this window, then the game
  // manager; the high 16 bits of the id are the notify code.
  virtual BOOL DispatchCommand(DWORD commandId, DWORD attributes);

  // The window handle the messages name (this object).
  HWND GetHandle() { return this; }
  SDL_Window* GetNativeWindow() const { return m_pNativeWnd; }
  CZepGameApp* GetGameApp() const { return m_pGameApp; }
  CZepGameMgr* GetGameMgr() const { return m_pGameMgr; }
  BOOL IsValid() const { return m_pNativeWnd != nullptr; }
  BOOL IsClosing() const { return m_bClosing; }
  void SetClosingFlag(bool bClosing) { m_bClosing = bClosing; }
  static CZepGameWnd* GetGameWnd() { return s_pZepGameWnd; }
  // The text being composed (UTF-8, empty when none) and the cursor in it,
  // in characters.
  const char* GetImeComposition() const { return m_sComposition.c_str(); }
  int GetImeCursor() const { return m_nCompositionCursor; }
  BOOL IsImeComposing() const { return m_bComposing; }
  // The window's reference constant, kept for the engine (0 windowed, 1 full
  // screen).
  void SetWRefCon(DWORD dwRefCon) { m_dwRefCon = dwRefCon; }
  DWORD GetWRefCon() const { return m_dwRefCon; }

  LRESULT PostMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT PostCommand(UINT id, LPARAM lParam);
  LRESULT SendCommand(UINT id, LPARAM lParam);
  // WM_KEYDOWN drops pending key presses, WM_LBUTTONDOWN pending mouse
  // presses; other messages drop nothing.
  void RemoveMessage(UINT msg, UINT extra);
  // The mouse movement summed since the last call; both sums restart at 0.
  static void GetLastMouseDeltas(int& dx, int& dy);

  // Maps window pixels to picture pixels. Without one, the display device's
  // own mapping of the game window applies (the letterboxed picture in full
  // screen, nothing to do in a window).
  typedef void (*PointMapperFn)(int* x, int* y);
  static void SetPointMapper(PointMapperFn mapper);

  // Entry points of the event loop.
  static BOOL HandleNativeEvent(const SDL_Event& event);
  static BOOL HandlePostedMessage(const MSG& msg);
  static BOOL HandleSentMessage(const MSG& msg);

 protected:
  BOOL HandleWindowEvent(const SDL_Event& event);
  BOOL HandleKeyEvent(const SDL_Event& event);
  BOOL HandleTextEvent(const SDL_Event& event);
  BOOL HandleEditingEvent(const SDL_Event& event);
  BOOL EndImeComposition();
  BOOL HandleMouseEvent(const SDL_Event& event);
  BOOL IsAppActive() const;
  bool IsOurEvent(Uint32 windowId) const;

  SDL_Window* m_pNativeWnd;
  CZepGameApp* m_pGameApp;
  CZepGameMgr* m_pGameMgr;
  bool m_bClosing;
  bool m_bComposing;
  std::string m_sComposition;
  int m_nCompositionCursor;
  DWORD m_dwRefCon = 0;

  static CZepGameWnd* s_pZepGameWnd;
  static int lastMouseDeltaX;
  static int lastMouseDeltaY;
};
