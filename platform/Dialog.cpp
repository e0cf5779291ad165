/*
 * Keeps dialog layouts by name and runs one dialog at a time against a Windows-style procedure.
 * DialogBox copies the layout into a CDialogWindow on its own stack, and that window's address
 * serves as the HWND. Through s_pRunning, FromHandle refuses any other handle, so every accessor
 * works only while that dialog runs. Clicks come from the test driver or the on-screen message-box
 * loop and go through Dialog_Click as WM_COMMAND. The procedure stores a result with EndDialog and
 * ends the dialog by answering non-zero.
 */
#include "platform/Dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/host/HostMessageBox.h"

namespace {

// A named dialog's title, its controls in layout order, and the id of the control Return presses.
struct CDialogLayout {
  std::string sTitle;
  std::vector<CDialogControl> aControls;
  int nDefaultID = 1;
};

// A running dialog; its address is the dialog's window handle.
struct CDialogWindow {
  // A copy of the registered layout, so values changed while the dialog runs never reach the next
  // run.
  CDialogLayout layout;
  DLGPROC pfnProc = nullptr;
  // Set once the procedure answers a click with non-zero; later clicks are ignored and the
  // on-screen loop stops.
  bool bDone = false;
};

// The only valid dialog handle; null when no dialog runs.
CDialogWindow* s_pRunning = nullptr;
// Written by EndDialog and reset by each DialogBox call.
INT_PTR s_nResult = DIALOG_NO_RESULT;
DialogTestDriver s_driver;

const DialogControlDesc kStartupOptions[] = {
    {1, kDlgButton, "OK", 0, 0},
    {2, kDlgButton, "Cancel", 0, 0},
    {1002, kDlgRadio, "Full screen", 0, 0},
    {1004, kDlgRadio, "Window", 0, 0},
    {1006, kDlgCheckBox, "Disable optimised blits", 0, 0},
    {1008, kDlgCheckBox, "Enable logging", 0, 0},
    {1009, kDlgCheckBox, "Disable all audio", 0, 0},
    {1010, kDlgCheckBox, "16-bit colour", 0, 0},
    {1011, kDlgCheckBox, "Disable low-memory sound", 0, 0},
    {1012, kDlgCheckBox, "Force audio", 0, 0},
    {1013, kDlgCheckBox, "Disable frequency control", 0, 0},
    {1014, kDlgButton, "Open data folder", 0, 0},
    {1015, kDlgCheckBox, "Sleep while waiting", 0, 0},
};

// The layout table, with the built-in STARTUP_OPTIONS added on first use, so a later
// RegisterDialogLayout with that name replaces it.
std::map<std::string, CDialogLayout>& Layouts() {
  static std::map<std::string, CDialogLayout> s_layouts;
  static bool s_bBuiltIn = false;
  if (!s_bBuiltIn) {
    s_bBuiltIn = true;
    CDialogLayout& l = s_layouts["STARTUP_OPTIONS"];
    l.sTitle = "Gablewood 2: Valley Pride - Start-up options";
    for (const DialogControlDesc& d : kStartupOptions) {
      CDialogControl c;
      c.m_nID = d.nID;
      c.m_nKind = d.nKind;
      c.m_sText = d.pszText;
      c.m_nValue = static_cast<short>(d.nValue);
      c.m_dwSignature = d.dwSignature;
      l.aControls.push_back(c);
    }
  }
  return s_layouts;
}

// A handle counts only if it is the running dialog's address; a stale or foreign handle gives
// null.
CDialogWindow* FromHandle(HWND hDlg) {
  CDialogWindow* p = reinterpret_cast<CDialogWindow*>(hDlg);
  return p && p == s_pRunning ? p : nullptr;
}

HWND ToHandle(CDialogWindow* p) { return reinterpret_cast<HWND>(p); }

// The first control in layout order with both this id and this signature.
ControlRef FindControl(HWND hDlg, DWORD dwSignature, int nID) {
  CDialogWindow* p = FromHandle(hDlg);
  if (!p) return nullptr;
  for (CDialogControl& c : p->layout.aControls)
    if (c.m_nID == nID && c.m_dwSignature == dwSignature) return &c;
  return nullptr;
}

bool IsClickable(const CDialogControl& c) {
  return c.m_bEnabled && (c.m_nKind == kDlgButton || c.m_nKind == kDlgCheckBox ||
                          c.m_nKind == kDlgRadio);
}

// Check boxes and radio buttons get a mark from their value: 0 gives "[ ] ", 1 gives "[x] ", and
// anything else gives the mixed mark "[-] ".
std::string Mark(const CDialogControl& c) {
  if (c.m_nKind != kDlgCheckBox && c.m_nKind != kDlgRadio) return c.m_sText;
  const char* m = c.m_nValue == 0 ? "[ ] " : c.m_nValue == 1 ? "[x] " : "[-] ";
  return m + c.m_sText;
}

// What the system's own controls do on a click before the procedure hears
// of it: a check box toggles, a radio button is selected and the radio
// buttons next to it are cleared (one group is a run of radio buttons in the
// layout).
void ApplySystemClick(CDialogWindow* p, int nID) {
  std::vector<CDialogControl>& a = p->layout.aControls;
  for (size_t i = 0; i < a.size(); i++) {
    CDialogControl& c = a[i];
    if (c.m_nID != nID || !c.m_bEnabled) continue;
    if (c.m_nKind == kDlgCheckBox) {
      c.m_nValue = static_cast<short>(c.m_nValue == 1 ? 0 : 1);
    } else if (c.m_nKind == kDlgRadio) {
      // The group widens both ways while its neighbours are radio buttons: with radios at indices
      // 2, 3 and 4 and a click on 3, all three are cleared and then 3 is set.
      size_t nFirst = i, nLast = i;
      while (nFirst > 0 && a[nFirst - 1].m_nKind == kDlgRadio) nFirst--;
      while (nLast + 1 < a.size() && a[nLast + 1].m_nKind == kDlgRadio) nLast++;
      for (size_t k = nFirst; k <= nLast; k++) a[k].m_nValue = 0;
      c.m_nValue = 1;
    }
    // Only the first enabled control with this id is changed; disabled matches are skipped.
    return;
  }
}

// A system box shows at most this many buttons.
const size_t kMaxBoxButtons = 8;
const char kMoreLabel[] = "More options";

// The on-screen loop: a system box per step, one button per clickable
// control; each press is a click. The default button and Cancel are on every
// box; when the other controls do not fit beside them, they are shown a page
// at a time, and a "More options" button turns to the next page. A box that
// cannot be shown counts as Cancel.
void RunOnScreen(CDialogWindow* p) {
  // The page survives each click, so after a toggle the same page is shown again.
  size_t nPage = 0;
  while (!p->bDone) {
    std::string text;
    std::vector<const CDialogControl*> aOthers;
    const CDialogControl* pDefault = nullptr;
    const CDialogControl* pCancel = nullptr;
    for (const CDialogControl& c : p->layout.aControls) {
      if (c.m_nKind == kDlgStatic || c.m_nKind == kDlgEdit) {
        text += c.m_sText + "\n";
      } else if (c.m_nKind != kDlgButton) {
        text += Mark(c) + (c.m_bEnabled ? "\n" : " (unavailable)\n");
      }
      if (!IsClickable(c)) continue;
      // Only the first clickable control with the default id and the first with IDCANCEL become
      // fixed buttons; duplicates join the others.
      if (c.m_nID == p->layout.nDefaultID && !pDefault)
        pDefault = &c;
      else if (c.m_nID == IDCANCEL && !pCancel)
        pCancel = &c;
      else
        aOthers.push_back(&c);
    }
    const size_t nFixed = (pDefault ? 1 : 0) + (pCancel ? 1 : 0);
    size_t nPerPage = aOthers.size();
    // One slot goes to the More options button: with a default, Cancel and 10 others, 12 exceeds
    // 8, so there are 8 - 2 - 1 = 5 per page and 2 pages.
    if (nFixed + aOthers.size() > kMaxBoxButtons) nPerPage = kMaxBoxButtons - nFixed - 1;
    // With no other controls nPerPage is 0, which counts as one empty page instead of dividing by
    // zero.
    const size_t nPages = nPerPage ? (aOthers.size() + nPerPage - 1) / nPerPage : 1;
    // Wraps to the first page after the last, and also when the number of controls has shrunk.
    if (nPage >= nPages) nPage = 0;

    std::vector<std::string> labels;
    std::vector<int> ids;  // 0: the next page
    for (size_t i = nPage * nPerPage; i < aOthers.size() && i < (nPage + 1) * nPerPage; i++) {
      labels.push_back(Mark(*aOthers[i]));
      ids.push_back(aOthers[i]->m_nID);
    }
    if (nPages > 1) {
      labels.push_back(std::string(kMoreLabel) + " (" + std::to_string(nPage + 1) + "/" + std::to_string(nPages) + ")");
      ids.push_back(0);
    }
    // Button indices for the default and Cancel, or -1 when the box has none; they always come
    // last.
    int nDefault = -1, nCancel = -1;
    if (pDefault) {
      nDefault = static_cast<int>(ids.size());
      labels.push_back(Mark(*pDefault));
      ids.push_back(pDefault->m_nID);
    }
    if (pCancel) {
      nCancel = static_cast<int>(ids.size());
      labels.push_back(Mark(*pCancel));
      ids.push_back(pCancel->m_nID);
    }
    std::vector<const char*> buttons;
    // These pointers stay valid only while labels is unchanged, which holds until the box returns.
    for (const std::string& l : labels) buttons.push_back(l.c_str());
    int pressed = HostMessageBox_Show(kHostAlertPlain, p->layout.sTitle.c_str(), text.c_str(), buttons.data(),
                                      static_cast<int>(buttons.size()), nDefault, nCancel);
    // A negative or unknown answer means the box could not be shown.
    if (pressed < 0 || static_cast<size_t>(pressed) >= ids.size()) {
      fprintf(stderr, "DialogBox: the dialog \"%s\" cannot be shown; taken as Cancel\n", p->layout.sTitle.c_str());
      // Cancel is clicked so the procedure can set its own result; if it sets none, IDCANCEL is
      // used.
      if (pCancel) Dialog_Click(ToHandle(p), pCancel->m_nID);
      if (s_nResult == DIALOG_NO_RESULT) s_nResult = IDCANCEL;
      return;
    }
    const int nID = ids[static_cast<size_t>(pressed)];
    if (nID == 0) {
      nPage++;
      continue;
    }
    // The system's effect comes first, so the procedure already reads the new check or radio
    // value.
    ApplySystemClick(p, nID);
    Dialog_Click(ToHandle(p), nID);
  }
}

}  // namespace

BOOL RegisterDialogLayout(const char* pszName, const char* pszTitle,
                          const DialogControlDesc* pControls, int nControls, int nDefaultID) {
  // Rejects a null name, a negative count, or controls claimed without an array; zero controls is
  // allowed.
  if (!pszName || nControls < 0 || (nControls > 0 && !pControls)) return 0;
  CDialogLayout l;
  l.sTitle = pszTitle ? pszTitle : "";
  l.nDefaultID = nDefaultID;
  for (int i = 0; i < nControls; i++) {
    CDialogControl c;
    c.m_nID = pControls[i].nID;
    c.m_nKind = pControls[i].nKind;
    // Texts are copied, so the descriptors need not outlive the call; a null label becomes empty.
    c.m_sText = pControls[i].pszText ? pControls[i].pszText : "";
    c.m_nValue = static_cast<short>(pControls[i].nValue);
    c.m_dwSignature = pControls[i].dwSignature;
    l.aControls.push_back(c);
  }
  Layouts()[pszName] = l;
  return 1;
}

INT_PTR DialogBox(HINSTANCE, LPCSTR pszName, HWND, DLGPROC pfnProc) {
  if (!pfnProc) return -1;
  if (s_pRunning) {
    fprintf(stderr, "DialogBox: a dialog is already running\n");
    return -1;
  }
  // Reset first, so a dialog that never calls EndDialog returns DIALOG_NO_RESULT instead of the
  // previous dialog's result.
  s_nResult = DIALOG_NO_RESULT;
  auto it = pszName ? Layouts().find(pszName) : Layouts().end();
  if (it == Layouts().end()) {
    fprintf(stderr, "DialogBox: no dialog named \"%s\"\n", pszName ? pszName : "(null)");
    return -1;
  }
  CDialogWindow window;
  window.layout = it->second;
  window.pfnProc = pfnProc;
  // Marked as running before WM_INITDIALOG, so the procedure's control calls there find their
  // controls.
  s_pRunning = &window;
  HWND h = ToHandle(&window);

  pfnProc(h, WM_INITDIALOG, 0, 0);
  if (HostMessageBox_DialogsDisabled()) {
    // Without a driver, the default button is clicked only if that control exists.
    if (s_driver)
      s_driver(h);
    else if (GetDialogControl(h, window.layout.nDefaultID, nullptr))
      Dialog_Click(h, window.layout.nDefaultID);
    fprintf(stderr, "DialogBox \"%s\" (not shown) -> %ld\n", pszName,
            static_cast<long>(s_nResult));
  } else {
    RunOnScreen(&window);
  }
  // WM_DESTROY is sent while the handle is still valid; only after that is the window forgotten.
  pfnProc(h, WM_DESTROY, 0, 0);
  s_pRunning = nullptr;
  return s_nResult;
}

BOOL EndDialog(HWND, INT_PTR nResult) {
  s_nResult = nResult;
  return 1;
}

ControlRef GetDialogControlWithSig(HWND hDlg, DWORD dwSignature, int nID, ControlRef* pOut) {
  ControlRef c = FindControl(hDlg, dwSignature, nID);
  if (pOut) *pOut = c;
  return c;
}

ControlRef GetDialogControl(HWND hDlg, int nID, ControlRef* pOut) {
  // Signatures are tried in this order, so a signature-0 control wins over another with the same
  // id.
  static const DWORD kSigs[] = {0, 0x31313131, 0x32323232, 0x33333333};  // 0, '1111' ...
  ControlRef c = nullptr;
  for (DWORD sig : kSigs)
    if ((c = FindControl(hDlg, sig, nID)) != nullptr) break;
  if (pOut) *pOut = c;
  return c;
}

ControlRef GetDlgItem(HWND hDlg, int nID) { return GetDialogControl(hDlg, nID, nullptr); }

int GetDialogControlValue(HWND hDlg, int nID) {
  ControlRef c = GetDialogControl(hDlg, nID, nullptr);
  // A missing control reads as 0.
  return c ? c->m_nValue : 0;
}

void SetCheckBoxValue(HWND hDlg, int nID, int nValue) {
  if (ControlRef c = GetDialogControl(hDlg, nID, nullptr))
    c->m_nValue = static_cast<short>(nValue > 1 ? 2 : nValue != 0 ? 1 : 0);
}

void SetOtherValue(HWND hDlg, int nID, int nValue) {
  if (ControlRef c = GetDialogControl(hDlg, nID, nullptr)) c->m_nValue = static_cast<short>(nValue);
}

void ToggleDialogItem(HWND hDlg, int nID) {
  if (ControlRef c = GetDialogControl(hDlg, nID, nullptr))
    c->m_nValue = static_cast<short>(1 - c->m_nValue);
}

void EnableDialogControl(HWND hDlg, int nID, BOOL bEnable) {
  if (ControlRef c = GetDialogControl(hDlg, nID, nullptr)) c->m_bEnabled = bEnable ? 1 : 0;
}

int GetDlgItemText(HWND hDlg, int nID, LPSTR pszBuffer, int nSize) {
  ControlRef c = GetDialogControl(hDlg, nID, nullptr);
  if (!c) return -1;
  // A found control with no usable buffer returns 0, not -1.
  if (!pszBuffer || nSize <= 0) return 0;
  size_t n = c->m_sText.size();
  // Cuts to nSize - 1 bytes: text "Hello" with nSize 4 copies "Hel" and returns 3.
  if (n > static_cast<size_t>(nSize) - 1) n = static_cast<size_t>(nSize) - 1;
  memcpy(pszBuffer, c->m_sText.data(), n);
  pszBuffer[n] = '\0';
  return static_cast<int>(n);
}

BOOL SetDlgItemText(HWND hDlg, int nID, LPCSTR pszText) {
  ControlRef c = GetDialogControl(hDlg, nID, nullptr);
  if (!c) return 0;
  c->m_sText = pszText ? pszText : "";
  return 1;
}

BOOL SetDialogTitle(HWND hDlg, LPCSTR pszTitle) {
  CDialogWindow* p = FromHandle(hDlg);
  if (!p || !pszTitle) return 0;
  p->layout.sTitle = pszTitle;
  return 1;
}

int GetDialogTitle(HWND hDlg, LPSTR pszBuffer, int nSize) {
  CDialogWindow* p = FromHandle(hDlg);
  if (!p || !pszBuffer || nSize <= 0) return -1;
  snprintf(pszBuffer, size_t(nSize), "%s", p->layout.sTitle.c_str());
  // The length after truncation, not the full title's length.
  return int(strlen(pszBuffer));
}

BOOL SetDlgItemInt(HWND hDlg, int nID, UINT nValue, BOOL bSigned) {
  char text[16];
  // Signed output reinterprets the bits: 4294967295 is written as -1.
  if (bSigned)
    snprintf(text, sizeof text, "%d", static_cast<int>(nValue));
  else
    snprintf(text, sizeof text, "%u", nValue);
  return SetDlgItemText(hDlg, nID, text);
}

UINT GetDlgItemInt(HWND hDlg, int nID, BOOL* pTranslated, BOOL) {
  char text[256];
  int n = GetDlgItemText(hDlg, nID, text, sizeof text);
  // A missing control or empty text returns 0 and leaves *pTranslated untouched.
  if (n <= 0) return 0;
  if (pTranslated) *pTranslated = 1;
  return static_cast<UINT>(atoi(text));
}

void Dialog_SetTestDriver(DialogTestDriver driver) { s_driver = std::move(driver); }

BOOL Dialog_Click(HWND hDlg, int nID) {
  CDialogWindow* p = FromHandle(hDlg);
  if (!p || p->bDone) return 0;
  // An lParam of 1 marks a click; any non-zero answer ends the dialog.
  if (p->pfnProc(hDlg, WM_COMMAND, static_cast<WPARAM>(nID), 1) != 0) p->bDone = true;
  return p->bDone ? 1 : 0;
}

void Dialog_SendCommand(HWND hDlg, int nCommand) {
  CDialogWindow* p = FromHandle(hDlg);
  // The lParam is 0 and the answer is dropped, so a command never ends the dialog by itself.
  if (p) p->pfnProc(hDlg, WM_COMMAND, static_cast<WPARAM>(nCommand), 0);
}
