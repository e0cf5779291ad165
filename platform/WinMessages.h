// Windows-style window messages: the message numbers the game uses, the
// create record, and PostMessage/SendMessage.
//
// A posted message goes into one locked queue; any thread may post. Each post
// wakes the main thread's event loop, which takes the messages off the queue
// and hands them to the framework's window (never from inside a frame tick
// or a running command handler). A sent message runs its handler at once, in
// the caller.
#pragma once

#include "platform/WinTypes.h"

#define WM_DESTROY 2
#define WM_CLOSE 16
#define WM_KEYDOWN 256
#define WM_KEYUP 257
#define WM_CHAR 258
#define WM_INITDIALOG 272
#define WM_COMMAND 273
#define WM_SYSCOMMAND 274
#define WM_INITMENU 278
#define WM_MOUSEMOVE 512
#define WM_LBUTTONDOWN 513
#define WM_LBUTTONUP 514

#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030

// Mouse-key flags passed to the mouse handlers.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008

// The result of a sent message that no handler took.
#define SENDMESSAGE_NOT_HANDLED (-9874)

// Asks for a default size or position.
#define CW_USEDEFAULT ((int)0x80000000)

struct tagCREATESTRUCT {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};
typedef tagCREATESTRUCT CREATESTRUCT;
typedef CREATESTRUCT* LPCREATESTRUCT;

struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
};
typedef tagMSG MSG;

// Queues the message for the main thread's event loop. Thread-safe.
// Returns 0 on success.
LRESULT PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Runs the message through the installed send handler at once. Returns 0
// when a handler took it, SENDMESSAGE_NOT_HANDLED otherwise.
LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The framework installs the receiver of sent messages; it answers whether
// a handler took the message.
typedef BOOL (*SendMessageHandlerFn)(const MSG& msg);
void SetSendMessageHandler(SendMessageHandlerFn handler);

// Takes the oldest posted message off the queue; FALSE when it is empty.
BOOL TakePostedMessage(MSG* pMsg);
// Number of messages waiting in the queue.
int CountPostedMessages();
// Drops every queued message (start-up and tests).
void ClearPostedMessages();
