#include "game/screens/DialogUtils.h"

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/screens/MessageBoxState.h"
#include "platform/MessageBox.h"
#include "platform/WinMisc.h"

namespace {

const char* const kDefaultHeader = "GAME_MESSAGEBOXHEADERS_DEFAULT";
const char* const kGameTitle = "Gablewood 2: Valley Pride";
const int kBoxAbout = 42064;
const int kBodyFont = 16;
// Yes/No with the question mark.
const UINT kYesNoQuestion = 36;

// A box with a header picture and a literal body.
void HeaderBox(const char* sHeader, const char* sBody, int nButton1, int nButton2, int nFont, bool bDarken,
               int nID) {
  CMessageBoxState::Do(nID, sHeader, sBody, nButton1, nButton2, 0, 0, true, nFont, bDarken);
}

// A box with a title text and a literal body.
void TitleBox(const char* sTitle, const char* sBody, int nButton1, int nButton2, int nFont, bool bDarken, int nID) {
  CMessageBoxState::Do(nID, sTitle, sBody, nButton1, nButton2, 0, 0, false, nFont, bDarken);
}

struct KeyText {
  char s[1024];
  explicit KeyText(const char* sKey) {
    s[0] = 0;
    if (sKey) ZepInfoLoadString(sKey, s, sizeof(s), "");
  }
};

}  // namespace

void Dlg_DoZifMessage(const char* sBodyKey, bool bDarken, int nID) {
  HeaderBox(kDefaultHeader, KeyText(sBodyKey).s, MBCMD_OK, 0, kBodyFont, bDarken, nID);
}

void Dlg_DoZifMessageWithTitle(const char* sTitleKey, const char* sBodyKey, bool bDarken, int nID) {
  Dlg_DoZifMessageWithTitleAndSize(sTitleKey, sBodyKey, kBodyFont, bDarken, nID);
}

void Dlg_DoZifMessageWithTitleAndSize(const char* sTitleKey, const char* sBodyKey, int nBodyFontSize, bool bDarken,
                                      int nID) {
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
  zifsprintf(sBody, "MSG_ABOUT", g_sVersionString);
  HeaderBox(kDefaultHeader, sBody, MBCMD_OK, 0, 13, true, kBoxAbout);
}

// ---------------------------------------------------------------------------
// System boxes

int Dlg_DoZifMessageBox(const char* sTextKey, const char* sCaptionKey, HWND hWnd, UINT nType) {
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
  if (LoadString(hInst, nTextID, sText, sizeof(sText)) <= 0) return IDCANCEL;
  return Dlg_DoMessageBox(sText, sCaption, hWnd, nType);
}

int Dlg_DoMessageBox(HINSTANCE hInst, UINT nTextID, UINT nCaptionID, HWND hWnd, UINT nType) {
  char sCaption[256];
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
