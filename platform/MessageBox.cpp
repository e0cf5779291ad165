/*
 * Implements MessageBox on the host's box. The Windows style bits choose the buttons and the alert
 * kind. With dialogs disabled, the answer is the default button or a one-shot test press;
 * otherwise the host shows the box. Each call is stored in s_last for tests, and unshown or
 * unanswered boxes are logged.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <string>

#include "platform/host/HostMessageBox.h"

namespace {

MessageBoxRecord s_last;
int s_nTestPress = 0;
void (*s_pfnSink)(const char*) = nullptr;

struct ButtonSet {
  std::vector<const char*> texts;
  std::vector<int> ids;
  int nCancel;  // index answering Escape, -1 none
};

ButtonSet ButtonsFor(UINT style) {
  switch (style) {
    // Only the sets with a Cancel button give Escape an answer; Abort/Retry/Ignore and a lone OK
    // have none.
    case MB_OKCANCEL: return {{"OK", "Cancel"}, {IDOK, IDCANCEL}, 1};
    case MB_ABORTRETRYIGNORE: return {{"Abort", "Retry", "Ignore"}, {IDABORT, IDRETRY, IDIGNORE}, -1};
    case MB_YESNOCANCEL: return {{"Yes", "No", "Cancel"}, {IDYES, IDNO, IDCANCEL}, 2};
    case MB_YESNO: return {{"Yes", "No"}, {IDYES, IDNO}, 1};
    case MB_RETRYCANCEL: return {{"Retry", "Cancel"}, {IDRETRY, IDCANCEL}, 1};
    default: return {{"OK"}, {IDOK}, -1};
  }
}

int AlertFor(UINT flags) {
  // 0x40 wins over the lower icon bits.
  if (flags & 0x40) return kAlertPlain;
  switch (flags & 0x30) {
    case 0x30: return kAlertNote;
    case 0x20: return kAlertCaution;
    case 0x10: return kAlertStop;
    default: return kAlertNote;
  }
}

void Log(const std::string& line) {
  if (s_pfnSink)
    s_pfnSink(line.c_str());
  else
    fprintf(stderr, "%s", line.c_str());
}

}  // namespace

int MessageBox(HWND, LPCSTR text, LPCSTR caption, UINT flags) {
  if (!text) text = "";
  if (!caption) caption = "";
  UINT style = flags & 7;
  ButtonSet set = ButtonsFor(style);
  int nAlert = AlertFor(flags);
  int nButtons = static_cast<int>(set.ids.size());
  // Bits 8-9 pick the default; MB_DEFBUTTON3 on a two-button box falls back to the first button.
  int nDefault = static_cast<int>((flags >> 8) & 3);
  if (nDefault >= nButtons) nDefault = 0;

  int pressed;
  if (HostMessageBox_DialogsDisabled()) {
    pressed = nDefault;
    // The test press is 1-based, is ignored when out of range, and is cleared after one box either
    // way.
    if (s_nTestPress >= 1 && s_nTestPress <= nButtons) pressed = s_nTestPress - 1;
    s_nTestPress = 0;
  } else {
    // Indexed in MessageBoxAlert order.
    static const int kHostKind[] = {kHostAlertPlain, kHostAlertNote, kHostAlertCaution,
                                    kHostAlertStop};
    pressed = HostMessageBox_Show(kHostKind[nAlert], caption, text, set.texts.data(), nButtons, nDefault,
                                  set.nCancel);
  }
  // A negative press from the host means no answer, giving 0.
  int result = pressed >= 0 ? set.ids[static_cast<size_t>(pressed)] : 0;

  s_last.sText = text;
  s_last.sCaption = caption;
  s_last.uFlags = flags;
  s_last.nAlert = nAlert;
  s_last.aButtons.assign(set.texts.begin(), set.texts.end());
  s_last.nDefault = nDefault;
  s_last.nResult = result;
  s_last.nCount++;
  // Logged when boxes are off or nothing was answered, so every unseen box leaves a line.
  if (HostMessageBox_DialogsDisabled() || result == 0) {
    Log(std::string("MessageBox \"") + caption + "\": " + text + " -> " +
        (pressed >= 0 ? set.texts[static_cast<size_t>(pressed)] : "no answer") + "\n");
  }
  return result;
}

bool MessageBox_IsEnding() { return HostMessageBox_IsEnding(); }
const MessageBoxRecord& MessageBox_GetLast() { return s_last; }
void MessageBox_SetTestPress(int nButton) { s_nTestPress = nButton; }
void MessageBox_SetLogSink(void (*pfnSink)(const char*)) { s_pfnSink = pfnSink; }
