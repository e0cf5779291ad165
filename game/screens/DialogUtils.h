// One-call dialogs. The in-game boxes fill in the generic message box (state
// 5) and open it; they answer later with WM_COMMAND 42045 and the box id
// given, the button being CMessageBoxState::m_nButtonPressed. Like every box
// they do nothing while another box is up. Titles keep at most 255
// characters, bodies 1023; a text key that is missing gives an empty text.
//
// The system boxes (Dlg_DoZifMessageBox and the rest) are the platform's
// modal message boxes, used at start-up before the engine exists.
#pragma once

#include "platform/Dialog.h"
#include "platform/WinTypes.h"

class CZepClicks;

// ---- In-game boxes (title: the default header picture unless named) ----
void Dlg_DoZifMessage(const char* sBodyKey, bool bDarken, int nID);
void Dlg_DoZifMessageWithTitle(const char* sTitleKey, const char* sBodyKey, bool bDarken, int nID);
void Dlg_DoZifMessageWithTitleAndSize(const char* sTitleKey, const char* sBodyKey, int nBodyFontSize, bool bDarken,
                                      int nID);
void Dlg_DoZifMessageWithTitleImage(const char* sHeaderSet, const char* sBodyKey, bool bDarken, int nID);
void Dlg_DoZifYesNo(const char* sBodyKey, bool bDarken, int nID);
void Dlg_DoZifYesNoWithCustomButtons(const char* sBodyKey, bool bDarken, int nID, int nButton1, int nButton2,
                                     int nBodyFontSize);
void Dlg_DoZifYesNoWithTitle(const char* sTitleKey, const char* sBodyKey, bool bDarken, int nID);
void Dlg_DoZifYesNoWithTitleImage(const char* sHeaderSet, const char* sBodyKey, bool bDarken, int nID);
// A null text opens no box.
void Dlg_DoRawMessage(const char* sText, bool bDarken, int nID);
void Dlg_DoRawYesNo(const char* sText, bool bDarken, int nID);
void Dlg_DoRawYesNoWithTitle(const char* sTitle, const char* sText, bool bDarken, int nID);
void Dlg_DoRawYesNoWithTitleImage(const char* sHeaderSet, const char* sText, bool bDarken, int nID);
// The About box (id 42064): "MSG_ABOUT" formatted with the version text.
void Dlg_DoAbout();
// A new game of the play mode (0 campaign, 1 casual) is about to replace the
// game saved for that mode: the Yes/No box that asks first, answering as
// nID. True when it was opened (the caller starts the game on Yes); false
// when no game is saved, so that the new one may start at once. Asked every
// time a new game would replace a saved one.
bool Dlg_AskBeforeReplacingSavedGame(int nPlayMode, int nID);

// ---- System boxes; results IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7 ----
// Texts from keys; a missing caption key gives the game's title.
int Dlg_DoZifMessageBox(const char* sTextKey, const char* sCaptionKey, HWND hWnd, UINT nType);
int Dlg_DoMessageBox(const char* sText, const char* sCaption, HWND hWnd, UINT nType);
// From string resources: 2 (nothing shown) when one is missing.
int Dlg_DoMessageBox(HINSTANCE hInst, UINT nTextID, const char* sCaption, HWND hWnd, UINT nType);
int Dlg_DoMessageBox(HINSTANCE hInst, UINT nTextID, UINT nCaptionID, HWND hWnd, UINT nType);
// Yes/No questions: 6 or 7; from string resources 2 when one is missing.
int Dlg_AskYesNoQuestion(const char* sText, const char* sCaption, HWND hWnd);
int Dlg_AskYesNoQuestion(HINSTANCE hInst, UINT nTextID, const char* sCaption, HWND hWnd);
int Dlg_AskYesNoQuestion(HINSTANCE hInst, UINT nTextID, UINT nCaptionID, HWND hWnd);

// ---- Dialog windows (layouts of the platform's dialog layer) ----
// The web-address spots of the web-click dialogs.
extern CZepClicks g_ZepClicks;
// The title, message and edited string handed to and from the number and
// string dialogs (at most 255 characters each; longer input is cut).
extern char s_sTitle[256];
extern char s_sMessage[256];
extern char s_sString[256];
// Control ids: the message, the number field, the string field.
enum { DLG_ID_MESSAGE = 1001, DLG_ID_NUMBER = 1002, DLG_ID_STRING = 1021 };

// Runs the dialog; it ends with 0 on OK or Cancel. 0 without a name.
INT_PTR Dlg_DoSimpleDialog(HINSTANCE hInst, const char* sTemplate, HWND hWnd);
// The number typed, 0 on Cancel (or without a name or a string resource).
int Dlg_GetNumber(HINSTANCE hInst, const char* sTemplate, HWND hWnd);
int Dlg_GetNumber(HINSTANCE hInst, const char* sMessage, const char* sTitle, HWND hWnd);
int Dlg_GetNumber(HINSTANCE hInst, UINT nMessageID, const char* sTitle, HWND hWnd);
int Dlg_GetNumber(HINSTANCE hInst, UINT nMessageID, UINT nTitleID, HWND hWnd);
// The string typed (s_sString), null on Cancel (or without a name or a
// string resource); a non-empty initial text is offered for editing.
char* Dlg_GetString(HINSTANCE hInst, const char* sTemplate, HWND hWnd, const char* sInitial);
char* Dlg_GetString(HINSTANCE hInst, const char* sMessage, const char* sTitle, HWND hWnd, const char* sInitial);
char* Dlg_GetString(HINSTANCE hInst, UINT nMessageID, const char* sTitle, HWND hWnd, const char* sInitial);
char* Dlg_GetString(HINSTANCE hInst, UINT nMessageID, UINT nTitleID, HWND hWnd, const char* sInitial);
// A dialog whose web spots (g_ZepClicks) follow the mouse. 0 without a name.
INT_PTR Dlg_DoWebClickDialog(HINSTANCE hInst, const char* sTemplate, HWND hWnd);
// The caller's procedure; 0 when an argument is null.
INT_PTR Dlg_DoCustomDialog(HINSTANCE hInst, const char* sTemplate, HWND hWnd, DLGPROC pfnProc);
