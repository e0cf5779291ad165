// MessageBox: a modal system box with a caption, a text and buttons. With
// GABLEWOOD2_NO_DIALOGS=1 (tests) no box is shown: it answers its default
// button at once and its text goes to the log.
#pragma once

#include <string>
#include <vector>

#include "platform/WinTypes.h"

#ifndef MB_OK
#define MB_OK 0x00
#define MB_OKCANCEL 0x01
#define MB_ABORTRETRYIGNORE 0x02
#define MB_YESNOCANCEL 0x03
#define MB_YESNO 0x04
#define MB_RETRYCANCEL 0x05
#define MB_ICONHAND 0x10
#define MB_ICONSTOP 0x10
#define MB_ICONERROR 0x10
#define MB_ICONQUESTION 0x20
#define MB_ICONEXCLAMATION 0x30
#define MB_ICONWARNING 0x30
#define MB_ICONASTERISK 0x40
#define MB_ICONINFORMATION 0x40
#define MB_DEFBUTTON1 0x000
#define MB_DEFBUTTON2 0x100
#define MB_DEFBUTTON3 0x200
#endif
#ifndef IDOK
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#endif

// The alert kind a box shows, from its icon bits: 0x40 plain; 0x30 note;
// 0x20 caution; 0x10 stop; no icon note.
enum MessageBoxAlert { kAlertPlain = 0, kAlertNote, kAlertCaution, kAlertStop };

// Shows the box and waits. The owner is ignored. Return answers the first
// button, or the second or third with MB_DEFBUTTON2 or MB_DEFBUTTON3 (a box
// that is not shown answers that one too). Returns the button's id (IDOK,
// IDCANCEL, IDYES, IDNO, ...), or 0 when no box could be shown.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);

// True once the program was told to end (SIGTERM, SIGINT, SIGHUP), whatever
// was on the screen: a box that was up answered 0 at once, a quit is
// posted, and later boxes answer their default without showing.
bool MessageBox_IsEnding();

// What the last box showed and answered (for tests).
struct MessageBoxRecord {
  std::string sText, sCaption;
  UINT uFlags = 0;
  int nAlert = 0;
  std::vector<std::string> aButtons;  // left to right
  int nDefault = 0;                    // the one Return answers
  int nResult = 0;
  int nCount = 0;  // boxes shown so far
};
const MessageBoxRecord& MessageBox_GetLast();
// While boxes are off: the next box presses this button (1 = the first,
// 2 = the second ...) instead of its default. One box only.
void MessageBox_SetTestPress(int nButton);
// Where the text of a box goes while boxes are off (stderr until set; null
// returns to stderr). The log installs itself here once it is open.
void MessageBox_SetLogSink(void (*pfnSink)(const char* pszLine));
