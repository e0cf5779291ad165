// Modal dialogs run by a Windows-style dialog procedure, and the control
// accessors such procedures use. A dialog's controls come from a layout
// registered by name (our stand-in for interface files); "STARTUP_OPTIONS"
// is built in. One dialog runs at a time.
//
// On screen a dialog is shown as a system box listing its texts and check
// marks with one button per clickable control; each press reaches the
// procedure as WM_COMMAND. With GABLEWOOD2_NO_DIALOGS=1 nothing is shown:
// the procedure gets WM_INITDIALOG, then the test driver (if any) runs and
// may click controls; without a driver the default button is clicked once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/WinMessages.h"
#include "platform/WinTypes.h"

typedef intptr_t INT_PTR;
typedef INT_PTR (*DLGPROC)(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam);

// The result of a dialog that ended without EndDialog.
#define DIALOG_NO_RESULT (-1234)

enum DialogControlKind { kDlgButton = 0, kDlgCheckBox, kDlgRadio, kDlgStatic, kDlgEdit };

struct DialogControlDesc {
  int nID;
  int nKind;            // DialogControlKind
  const char* pszText;  // label or initial text
  int nValue;           // initial value
  DWORD dwSignature;    // 0 for most controls
};

class CDialogControl {
 public:
  int m_nID = 0;
  DWORD m_dwSignature = 0;
  int m_nKind = kDlgStatic;
  std::string m_sText;
  short m_nValue = 0;
  BOOL m_bEnabled = 1;
};
typedef CDialogControl* ControlRef;

// Adds or replaces a layout; nDefaultID is the control that Return presses.
BOOL RegisterDialogLayout(const char* pszName, const char* pszTitle,
                          const DialogControlDesc* pControls, int nControls, int nDefaultID = 1);

// Runs the named dialog. Returns the value given to EndDialog, -1234 when it
// ended without one, -1 for a null procedure, an unknown layout or while
// another dialog runs. Instance and parent are ignored.
INT_PTR DialogBox(HINSTANCE hInst, LPCSTR pszName, HWND hParent, DLGPROC pfnProc);
// Stores the dialog's result; the dialog ends when the procedure returns
// non-zero for the click being handled.
BOOL EndDialog(HWND hDlg, INT_PTR nResult);

// Controls by id: signature 0 first, then '1111', '2222' and '3333'.
ControlRef GetDialogControl(HWND hDlg, int nID, ControlRef* pOut);
ControlRef GetDlgItem(HWND hDlg, int nID);
ControlRef GetDialogControlWithSig(HWND hDlg, DWORD dwSignature, int nID, ControlRef* pOut);
int GetDialogControlValue(HWND hDlg, int nID);
// Above 1: the mixed state (2); other non-zero: 1; 0 clears.
void SetCheckBoxValue(HWND hDlg, int nID, int nValue);
void SetOtherValue(HWND hDlg, int nID, int nValue);
void ToggleDialogItem(HWND hDlg, int nID);
void EnableDialogControl(HWND hDlg, int nID, BOOL bEnable);
// Copies the control's text, always terminated within nSize bytes. Returns
// the number of characters copied, -1 for a missing control.
int GetDlgItemText(HWND hDlg, int nID, LPSTR pszBuffer, int nSize);
BOOL SetDlgItemText(HWND hDlg, int nID, LPCSTR pszText);
// The running dialog's window title (its layout's title until set).
BOOL SetDialogTitle(HWND hDlg, LPCSTR pszTitle);
// Copies the title, always terminated within nSize bytes; -1 without a
// running dialog.
int GetDialogTitle(HWND hDlg, LPSTR pszBuffer, int nSize);
BOOL SetDlgItemInt(HWND hDlg, int nID, UINT nValue, BOOL bSigned);
// The number in the control's text; *pTranslated = 1 when there was text.
UINT GetDlgItemInt(HWND hDlg, int nID, BOOL* pTranslated, BOOL bSigned);

// Test hooks (used while dialogs are off).
typedef std::function<void(HWND hDlg)> DialogTestDriver;
// Runs for every dialog after WM_INITDIALOG; an empty driver restores the
// default (click the default button once).
void Dialog_SetTestDriver(DialogTestDriver driver);
// A click on a control: WM_COMMAND(id, part 1) to the procedure; 1 when the
// procedure's answer ended the dialog. Clicks after the end are ignored.
BOOL Dialog_Click(HWND hDlg, int nID);
// A menu command naming the dialog: WM_COMMAND(command, 0), answer ignored.
void Dialog_SendCommand(HWND hDlg, int nCommand);
