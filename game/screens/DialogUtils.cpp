/*
 * Two families of boxes. In-game boxes load key texts and hand them to CMessageBoxState::Do with
 * either a header picture or a title text. System boxes and dialog windows are built on the
 * platform's MessageBox and DialogBox. The number and string dialogs share their title, message
 * and answer through three 256-byte statics, which their procedures read on WM_INITDIALOG and the
 * string answer is written back into. Each call fills these statics before DialogBox, and a
 * returned string stays valid only until the next string dialog.
 */
#include "game/screens/DialogUtils.h"

#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameUtils.h"
#include "game/app/User.h"
#include "game/screens/MessageBoxState.h"
#include "lib/clicks/ZepClicks.h"
#include "platform/MessageBox.h"
#include "platform/WinMisc.h"

// Shared by every web-click dialog; WebClickProc forwards each such dialog's mouse messages to it.
CZepClicks g_ZepClicks;
char s_sTitle[256] = "";
char s_sMessage[256] = "";
char s_sString[256] = "";

namespace {

const char* const kDefaultHeader = "GAME_MESSAGEBOXHEADERS_DEFAULT";
const char* const kGameTitle = "Gablewood 2: Valley Pride";
const int kBodyFont = 16;
// Yes/No with the question mark.
const UINT kYesNoQuestion = 36;

// A box with a header picture and a literal body.
void HeaderBox(const char* sHeader, const char* sBody, int nButton1, int nButton2, int nFont, bool bDarken,
               int nID) {
  // True selects a header picture named by sHeader. TitleBox passes false, so the same argument is
  // drawn as a title text instead.
  CMessageBoxState::Do(nID, sHeader, sBody, nButton1, nButton2, 0, 0, true, nFont, bDarken);
}

// A box with a title text and a literal body.
void TitleBox(const char* sTitle, const char* sBody, int nButton1, int nButton2, int nFont, bool bDarken, int nID) {
  CMessageBoxState::Do(nID, sTitle, sBody, nButton1, nButton2, 0, 0, false, nFont, bDarken);
}

struct KeyText {
  char s[1024];
  // The loaded text is cut to 1023 bytes plus the terminator; a null key leaves it empty without
  // any lookup.
  explicit KeyText(const char* sKey) {
    s[0] = 0;
    if (sKey) ZepInfoLoadString(sKey, s, sizeof(s), "");
  }
};

}  // namespace

void Dlg_DoZifMessage(const char* sBodyKey, bool bDarken, int nID) {
  // The temporary lives until the end of the full expression, so its buffer outlasts the Do call
  // that reads it.
  HeaderBox(kDefaultHeader, KeyText(sBodyKey).s, MBCMD_OK, 0, kBodyFont, bDarken, nID);
}

void Dlg_DoZifMessageWithTitle(const char* sTitleKey, const char* sBodyKey, bool bDarken, int nID) {
  Dlg_DoZifMessageWithTitleAndSize(sTitleKey, sBodyKey, kBodyFont, bDarken, nID);
}

void Dlg_DoZifMessageWithTitleAndSize(const char* sTitleKey, const char* sBodyKey, int nBodyFontSize, bool bDarken,
                                      int nID) {
  // Both temporaries stay alive through the whole call, so title and body can be loaded in one
  // expression.
  TitleBox(KeyText(sTitleKey).s, KeyText(sBodyKey).s, MBCMD_OK, 0, nBodyFontSize, bDarken, nID);
}

void Dlg_DoZifMessageWithTitleImage(const char* sHeaderSet, const char* sBodyKey, bool bDarken, int nID) {
  HeaderBox(sHeaderSet, KeyText(sBodyKey).s, MBCMD_OK, 0, kBodyFont, bDarken, nID);
}

void Dlg_DoZifYesNo(const char* sBodyKey, bool bDarken, int nID) {
  HeaderBox(kDefaultHeader, KeyText(sBodyKey).s, MBCMD_YES, MBCMD_NO, kBodyFont, bDarken, nID);
}

void Dlg_DoZifYesNoWithCustomButtons(const char* sBodyKey, bool bDarken, int nID, int nButton1, int nButton2,
                                     int nBodyFontSize) {
  HeaderBox(kDefaultHeader, KeyText(sBodyKey).s, nButton1, nButton2, nBodyFontSize, bDarken, nID);
}

void Dlg_DoZifYesNoWithTitle(const char* sTitleKey, const char* sBodyKey, bool bDarken, int nID) {
  TitleBox(KeyText(sTitleKey).s, KeyText(sBodyKey).s, MBCMD_YES, MBCMD_NO, kBodyFont, bDarken, nID);
}

void Dlg_DoZifYesNoWithTitleImage(const char* sHeaderSet, const char* sBodyKey, bool bDarken, int nID) {
  HeaderBox(sHeaderSet, KeyText(sBodyKey).s, MBCMD_YES, MBCMD_NO, kBodyFont, bDarken, nID);
}

void Dlg_DoRawMessage(const char* sText, bool bDarken, int nID) {
  // A null text shows nothing at all rather than an empty box; the other raw variants do the same.
  if (sText) HeaderBox(kDefaultHeader, sText, MBCMD_OK, 0, kBodyFont, bDarken, nID);
}

void Dlg_DoRawYesNo(const char* sText, bool bDarken, int nID) {
  if (sText) HeaderBox(kDefaultHeader, sText, MBCMD_YES, MBCMD_NO, kBodyFont, bDarken, nID);
}

void Dlg_DoRawYesNoWithTitle(const char* sTitle, const char* sText, bool bDarken, int nID) {
  if (sText) TitleBox(sTitle, sText, MBCMD_YES, MBCMD_NO, kBodyFont, bDarken, nID);
}

void Dlg_DoRawYesNoWithTitleImage(const char* sHeaderSet, const char* sText, bool bDarken, int nID) {
  if (sText) HeaderBox(sHeaderSet, sText, MBCMD_YES, MBCMD_NO, kBodyFont, bDarken, nID);
}

void Dlg_DoAbout() {
  // The text is a format: it goes through the checked formatter, which
  // gives an empty text (and a log line) when its conversions do not fit.
  char sBody[512];
  char sVersion[64];
  // The version text is the one argument the MSG_ABOUT format receives. The body uses font 13
  // here, smaller than the 16 used elsewhere.
  zifsprintf(sBody, "MSG_ABOUT", Utils_GetPlayerVersion(sVersion, sizeof(sVersion)));
  HeaderBox(kDefaultHeader, sBody, MBCMD_OK, 0, 13, true, GAMEBOX_OK);
}

bool Dlg_AskBeforeReplacingSavedGame(int nPlayMode, int nID) {
  // False means no box was shown and the caller can go on at once; true means the Yes/No box has
  // been opened with nID.
  if (!g_GameMgr.ExistValidSaveFile(nPlayMode)) return false;
  // The profile still notes that it was warned; the warning comes each time.
  g_User.SetDidSaveGameWarning();
  Dlg_DoZifYesNoWithTitleImage("GAME_MESSAGEBOXHEADERS_CONTINUEWARNING", "ZPS_SAVE_GAME_WARNING_BODY", true, nID);
  return true;
}

// ---------------------------------------------------------------------------
// System boxes

int Dlg_DoZifMessageBox(const char* sTextKey, const char* sCaptionKey, HWND hWnd, UINT nType) {
  // The text is cut to 510 bytes. A null caption key looks up an empty key, and when no caption is
  // found the game title constant is used as the default.
  char sText[511] = "";
  if (sTextKey) ZepInfoLoadString(sTextKey, sText, sizeof(sText), "");
  char sCaption[127];
  ZepInfoLoadString(sCaptionKey ? sCaptionKey : "", sCaption, sizeof(sCaption), kGameTitle);
  return MessageBox(hWnd, sText, sCaption, nType);
}

int Dlg_DoMessageBox(const char* sText, const char* sCaption, HWND hWnd, UINT nType) {
  return MessageBox(hWnd, sText ? sText : "", sCaption ? sCaption : "", nType);
}

int Dlg_DoMessageBox(HINSTANCE hInst, UINT nTextID, const char* sCaption, HWND hWnd, UINT nType) {
  char sText[512];
  // A missing resource returns IDCANCEL without showing anything, so callers read it as a refusal.
  if (LoadString(hInst, nTextID, sText, sizeof(sText)) <= 0) return IDCANCEL;
  return Dlg_DoMessageBox(sText, sCaption, hWnd, nType);
}

int Dlg_DoMessageBox(HINSTANCE hInst, UINT nTextID, UINT nCaptionID, HWND hWnd, UINT nType) {
  char sCaption[256];
  // The caption is loaded first; if either resource is missing, the result is IDCANCEL.
  if (LoadString(hInst, nCaptionID, sCaption, sizeof(sCaption)) <= 0) return IDCANCEL;
  return Dlg_DoMessageBox(hInst, nTextID, sCaption, hWnd, nType);
}

int Dlg_AskYesNoQuestion(const char* sText, const char* sCaption, HWND hWnd) {
  return Dlg_DoMessageBox(sText, sCaption, hWnd, kYesNoQuestion);
}

int Dlg_AskYesNoQuestion(HINSTANCE hInst, UINT nTextID, const char* sCaption, HWND hWnd) {
  return Dlg_DoMessageBox(hInst, nTextID, sCaption, hWnd, kYesNoQuestion);
}

int Dlg_AskYesNoQuestion(HINSTANCE hInst, UINT nTextID, UINT nCaptionID, HWND hWnd) {
  return Dlg_DoMessageBox(hInst, nTextID, nCaptionID, hWnd, kYesNoQuestion);
}

// ---------------------------------------------------------------------------
// Dialog windows

namespace {

const char* const kNumberTemplate = "GET_NUMBER";
const char* const kStringTemplate = "GET_STRING";

// The layouts of the number and string dialogs, made once.
void RegisterLayouts() {
  // Registers both layouts once per run, and later calls only test the flag. Each layout has the
  // message text, an edit field, OK and Cancel, with OK as the default button.
  static bool s_bDone = false;
  if (s_bDone) return;
  s_bDone = true;
  const DialogControlDesc number[] = {{DLG_ID_MESSAGE, kDlgStatic, "", 0, 0},
                                      {DLG_ID_NUMBER, kDlgEdit, "", 0, 0},
                                      {IDOK, kDlgButton, "OK", 0, 0},
                                      {IDCANCEL, kDlgButton, "Cancel", 0, 0}};
  RegisterDialogLayout(kNumberTemplate, kGameTitle, number, 4, IDOK);
  const DialogControlDesc text[] = {{DLG_ID_MESSAGE, kDlgStatic, "", 0, 0},
                                    {DLG_ID_STRING, kDlgEdit, "", 0, 0},
                                    {IDOK, kDlgButton, "OK", 0, 0},
                                    {IDCANCEL, kDlgButton, "Cancel", 0, 0}};
  RegisterDialogLayout(kStringTemplate, kGameTitle, text, 4, IDOK);
}

// Copies into one of the 256-byte statics, treating a null source as empty text.
void CopyCut(char* sTo, const char* sFrom) { Utils_CopyUTF8(sTo, sFrom ? sFrom : "", 256); }

// The window title and the message of the number and string dialogs.
void ShowMessage(HWND hDlg) {
  if (s_sTitle[0]) SetDialogTitle(hDlg, s_sTitle);
  // Empty statics leave the template's own title and message in place.
  if (s_sMessage[0]) SetDlgItemText(hDlg, DLG_ID_MESSAGE, s_sMessage);
}

INT_PTR SimpleProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM) {
  // Returning 1 on WM_INITDIALOG lets the platform give the default control the focus.
  if (nMsg == WM_INITDIALOG) return 1;
  if (nMsg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(hDlg, 0);
    return 1;
  }
  return 0;
}

INT_PTR NumberProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM) {
  if (nMsg == WM_INITDIALOG) {
    ShowMessage(hDlg);
    return 1;
  }
  if (nMsg != WM_COMMAND) return 0;
  if (LOWORD(wParam) == IDOK) {
    BOOL bRead = 0;
    // Read as signed. GetDlgItemInt gives 0 for text that is not a number, the same value Cancel
    // returns.
    EndDialog(hDlg, (INT_PTR)(int)GetDlgItemInt(hDlg, DLG_ID_NUMBER, &bRead, 1));
    return 1;
  }
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(hDlg, 0);
    return 1;
  }
  return 0;
}

INT_PTR StringProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM) {
  if (nMsg == WM_INITDIALOG) {
    ShowMessage(hDlg);
    if (s_sString[0]) SetDlgItemText(hDlg, DLG_ID_STRING, s_sString);
    return 1;
  }
  if (nMsg != WM_COMMAND) return 0;
  if (LOWORD(wParam) == IDOK) {
    // Result 1 marks OK, and RunStringDialog returns the static only for that result.
    if (GetDlgItemText(hDlg, DLG_ID_STRING, s_sString, sizeof(s_sString)) < 0) s_sString[0] = 0;
    EndDialog(hDlg, 1);
    return 1;
  }
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(hDlg, 0);
    return 1;
  }
  return 0;
}

// Mouse positions arrive as client coordinates in the low and high words of lParam. The click
// handler's return says whether the message was dealt with.
INT_PTR WebClickProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    case WM_INITDIALOG:
      g_ZepClicks.OnInitDialog(hDlg);
      return 1;
    case WM_MOUSEMOVE:
      return g_ZepClicks.OnMouseMove(LOWORD(lParam), HIWORD(lParam), (UINT)wParam);
    case WM_LBUTTONDOWN:
      return g_ZepClicks.OnLButtonDown(LOWORD(lParam), HIWORD(lParam), (UINT)wParam);
    case WM_LBUTTONUP:
      return g_ZepClicks.OnLButtonUp(LOWORD(lParam), HIWORD(lParam), (UINT)wParam);
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(hDlg, 0);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

// A dialog that ended without an answer counts as a Cancel.
int NumberResult(INT_PTR nResult) { return nResult == DIALOG_NO_RESULT ? 0 : (int)nResult; }

// A string resource into a 256-byte static; false when it is missing.
bool LoadInto(HINSTANCE hInst, UINT nID, char* sTo) { return LoadString(hInst, nID, sTo, 256) > 0; }

}  // namespace

INT_PTR Dlg_DoSimpleDialog(HINSTANCE hInst, const char* sTemplate, HWND hWnd) {
  if (!hInst || !sTemplate) return 0;
  return DialogBox(hInst, sTemplate, hWnd, SimpleProc);
}

int Dlg_GetNumber(HINSTANCE hInst, const char* sTemplate, HWND hWnd) {
  if (!hInst || !sTemplate) return 0;
  // Cleared so ShowMessage keeps the template's texts instead of those left by an earlier call.
  s_sTitle[0] = 0;
  s_sMessage[0] = 0;
  RegisterLayouts();
  return NumberResult(DialogBox(hInst, sTemplate, hWnd, NumberProc));
}

int Dlg_GetNumber(HINSTANCE hInst, const char* sMessage, const char* sTitle, HWND hWnd) {
  if (!hInst) return 0;
  RegisterLayouts();
  CopyCut(s_sMessage, sMessage);
  CopyCut(s_sTitle, sTitle);
  return NumberResult(DialogBox(hInst, kNumberTemplate, hWnd, NumberProc));
}

int Dlg_GetNumber(HINSTANCE hInst, UINT nMessageID, const char* sTitle, HWND hWnd) {
  char sMessage[256];
  // A missing string returns 0 without any dialog, the same result as Cancel.
  if (!LoadInto(hInst, nMessageID, sMessage)) return 0;
  return Dlg_GetNumber(hInst, sMessage, sTitle, hWnd);
}

int Dlg_GetNumber(HINSTANCE hInst, UINT nMessageID, UINT nTitleID, HWND hWnd) {
  char sMessage[256], sTitle[256];
  if (!LoadInto(hInst, nMessageID, sMessage) || !LoadInto(hInst, nTitleID, sTitle)) return 0;
  return Dlg_GetNumber(hInst, sMessage, sTitle, hWnd);
}

namespace {

char* RunStringDialog(HINSTANCE hInst, const char* sTemplate, HWND hWnd, const char* sInitial) {
  // A null or empty initial text keeps whatever s_sString holds; the public callers empty it
  // first.
  if (sInitial && sInitial[0]) CopyCut(s_sString, sInitial);
  RegisterLayouts();
  // The returned pointer is the static itself, which the next string dialog overwrites.
  return DialogBox(hInst, sTemplate, hWnd, StringProc) == 1 ? s_sString : nullptr;
}

}  // namespace

char* Dlg_GetString(HINSTANCE hInst, const char* sTemplate, HWND hWnd, const char* sInitial) {
  if (!hInst || !sTemplate) return nullptr;
  // Emptied so no text from an earlier call shows or prefills the field.
  s_sTitle[0] = s_sMessage[0] = s_sString[0] = 0;
  return RunStringDialog(hInst, sTemplate, hWnd, sInitial);
}

char* Dlg_GetString(HINSTANCE hInst, const char* sMessage, const char* sTitle, HWND hWnd, const char* sInitial) {
  if (!hInst) return nullptr;
  s_sTitle[0] = s_sMessage[0] = s_sString[0] = 0;
  CopyCut(s_sMessage, sMessage);
  CopyCut(s_sTitle, sTitle);
  return RunStringDialog(hInst, kStringTemplate, hWnd, sInitial);
}

char* Dlg_GetString(HINSTANCE hInst, UINT nMessageID, const char* sTitle, HWND hWnd, const char* sInitial) {
  char sMessage[256];
  if (!LoadInto(hInst, nMessageID, sMessage)) return nullptr;
  return Dlg_GetString(hInst, sMessage, sTitle, hWnd, sInitial);
}

char* Dlg_GetString(HINSTANCE hInst, UINT nMessageID, UINT nTitleID, HWND hWnd, const char* sInitial) {
  char sMessage[256], sTitle[256];
  if (!LoadInto(hInst, nMessageID, sMessage) || !LoadInto(hInst, nTitleID, sTitle)) return nullptr;
  return Dlg_GetString(hInst, sMessage, sTitle, hWnd, sInitial);
}

INT_PTR Dlg_DoWebClickDialog(HINSTANCE hInst, const char* sTemplate, HWND hWnd) {
  if (!hInst || !sTemplate) return 0;
  return DialogBox(hInst, sTemplate, hWnd, WebClickProc);
}

INT_PTR Dlg_DoCustomDialog(HINSTANCE hInst, const char* sTemplate, HWND hWnd, DLGPROC pfnProc) {
  // Unlike the other dialogs, this one also needs an owner window and a procedure; any null
  // argument returns 0.
  if (!hInst || !sTemplate || !hWnd || !pfnProc) return 0;
  return DialogBox(hInst, sTemplate, hWnd, pfnProc);
}
