// The root object of the application framework. It takes a start-up record,
// creates the game window and the game manager through factory operations a
// game overrides, runs the event loop with the 25 ms frame tick, forwards
// each tick to the manager and tears both down again. A game keeps exactly
// one instance: Init, then Run, then Term.
#pragma once

#include "platform/WinMessages.h"

class CZepGameMgr;
class CZepGameWnd;

// The value the size field of the start-up record must hold. It names the
// record's layout (the size it has with 32-bit pointers); on a 64-bit host
// the structure itself is larger because argv is wider.
#define ZEPGAMEAPP_INIT_SIZE 788

// Start-up flag bits; other bits are carried and not interpreted.
#define ZEPGAMEAPP_WINDOWED 0x1
#define ZEPGAMEAPP_CENTERED 0x4
#define ZEPGAMEAPP_NOMAINMENU 0x20
#define ZEPGAMEAPP_HIDDEN 0x80

#define ZEPGAMEAPP_FRAME_INTERVAL 25

struct ZepGameAppInit_struct {
  DWORD dwSize;
  DWORD dwFlags;
  char** argv;
  char szGameMgrPath[256];
  char szAppName[128];
  char szWndTitle[256];
  char szWndClassName[128];
  LONG nWidth;
  LONG nHeight;
};

class CZepGameApp {
 public:
  CZepGameApp();
  virtual ~CZepGameApp();

  // Title and name both `name`, no path, flags 0, default size.
  virtual BOOL Init(char** argv, const char* name);
  // Builds a record of these values (null strings stay empty).
  virtual BOOL Init(char** argv, const char* title, const char* name, const char* path, DWORD flags,
                    int width, int height);
  // The full start-up: 1 when window and manager exist and are initialised;
  // on failure nothing created is left behind (Term still clears up).
  virtual BOOL Init(const ZepGameAppInit_struct* pInit, void** ppWndClass, const CREATESTRUCT* pCreate);
  virtual void Term();
  virtual void Clear();
  // Runs the event loop with the frame tick until the window closes; 1 after
  // the loop ended, 0 at once without a window.
  virtual BOOL Run();
  // Asks for an orderly stop: the first call posts WM_CLOSE and stops the
  // ticks reaching the manager; later calls change nothing.
  virtual void Abort(int code1, int code2);
  // One frame tick.
  virtual void OnUpdate();
  // The window is closing: the game manager goes.
  virtual void OnDestroy();
  virtual BOOL OnCommand(UINT notifyCode, UINT id, LPARAM lParam);
  virtual BOOL LoadAccelerators(const char* name);
  virtual void DisplayAbortMessage();
  virtual CZepGameWnd* OnCreateGameWindow();
  virtual CZepGameMgr* OnCreateGameManager();
  virtual void OnDestroyGameWindow();
  virtual void OnDestroyGameManager();
  virtual void FillWndClass();
  virtual void FillCreateStruct();

  CZepGameWnd* GetGameWnd() const { return m_pGameWnd; }
  CZepGameMgr* GetGameMgr() const { return m_pGameMgr; }
  BOOL IsActive() const { return m_bActive; }
  void SetActive(bool bActive) { m_bActive = bActive; }
  BOOL IsAborting() const { return m_bAborting; }
  BOOL IsUpdating() const { return m_bUpdating; }
  // The game manager's Init is running. A close meanwhile only asks the
  // event loop to quit: the manager is destroyed once Init has returned,
  // never from inside it.
  BOOL IsInitializing() const { return m_bInitializing; }
  void SetUpdating(bool bUpdating) { m_bUpdating = bUpdating; }
  void SetAbortCodes(int code1, int code2) {
    m_nAbortCode1 = code1;
    m_nAbortCode2 = code2;
  }
  const ZepGameAppInit_struct& GetInitData() const { return m_InitData; }
  const CREATESTRUCT& GetCreateStruct() const { return m_CreateStruct; }

 protected:
  CZepGameWnd* m_pGameWnd;
  CZepGameMgr* m_pGameMgr;
  ZepGameAppInit_struct m_InitData;
  void* m_pWndClass;
  CREATESTRUCT m_CreateStruct;
  bool m_bActive;
  bool m_bUpdating;
  bool m_bAborting;
  bool m_bInitializing = false;
  int m_nAbortCode1;
  int m_nAbortCode2;
};
