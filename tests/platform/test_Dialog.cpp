#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/host/HostMessageBox.h"

namespace {

std::vector<std::string> g_msgs;
HWND g_hDlg = nullptr;

std::string Msg(UINT m, WPARAM w, LPARAM l) {
  return std::to_string(m) + ":" + std::to_string(w) + ":" + std::to_string(l);
}

// Ends with 2 on Cancel; OK ends without EndDialog; 1002 toggles itself.
INT_PTR TestProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  g_msgs.push_back(Msg(m, w, l));
  g_hDlg = h;
  if (m == WM_INITDIALOG) SetCheckBoxValue(h, 1008, 1);
  if (m != WM_COMMAND) return 0;
  if (w == 2) {
    EndDialog(h, 2);
    return 1;
  }
  if (w == 1) return 1;
  if (w == 1002) ToggleDialogItem(h, 1002);
  return 0;
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GABLEWOOD2_NO_DIALOGS", "1", 1);
    g_msgs.clear();
  }
  void TearDown() override { Dialog_SetTestDriver(nullptr); }
};

TEST_F(DialogTest, ResultsAndMessageOrder) {
  Dialog_SetTestDriver([](HWND h) {
    EXPECT_EQ(GetDialogControlValue(h, 1008), 1);  // set in WM_INITDIALOG
    EXPECT_EQ(Dialog_Click(h, 1002), 0);
    EXPECT_EQ(GetDialogControlValue(h, 1002), 1);
    Dialog_SendCommand(h, 40001);
    EXPECT_EQ(Dialog_Click(h, 2), 1);
    EXPECT_EQ(Dialog_Click(h, 1), 0);  // after the end: ignored
  });
  EXPECT_EQ(DialogBox(nullptr, "STARTUP_OPTIONS", nullptr, TestProc), 2);
  EXPECT_EQ(g_msgs, (std::vector<std::string>{Msg(WM_INITDIALOG, 0, 0), Msg(WM_COMMAND, 1002, 1),
                                              Msg(WM_COMMAND, 40001, 0), Msg(WM_COMMAND, 2, 1),
                                              Msg(WM_DESTROY, 0, 0)}));

  // Ending without EndDialog, and the default driver clicking OK.
  Dialog_SetTestDriver([](HWND h) { Dialog_Click(h, 1); });
  EXPECT_EQ(DialogBox(nullptr, "STARTUP_OPTIONS", nullptr, TestProc), DIALOG_NO_RESULT);
  Dialog_SetTestDriver(nullptr);
  EXPECT_EQ(DialogBox(nullptr, "STARTUP_OPTIONS", nullptr, TestProc), DIALOG_NO_RESULT);
  // A driver that clicks nothing ends the dialog with no result either.
  Dialog_SetTestDriver([](HWND) {});
  EXPECT_EQ(DialogBox(nullptr, "STARTUP_OPTIONS", nullptr, TestProc), DIALOG_NO_RESULT);
  // Every control is gone with the dialog.
  EXPECT_EQ(GetDlgItem(g_hDlg, 1), nullptr);
}

TEST_F(DialogTest, FailuresCallNoProcedure) {
  EXPECT_EQ(DialogBox(nullptr, "STARTUP_OPTIONS", nullptr, nullptr), -1);
  EXPECT_EQ(DialogBox(nullptr, "NO_SUCH_DIALOG", nullptr, TestProc), -1);
  EXPECT_EQ(DialogBox(nullptr, nullptr, nullptr, TestProc), -1);
  EXPECT_TRUE(g_msgs.empty());
  // No second dialog from inside a running one.
  Dialog_SetTestDriver([](HWND) {
    EXPECT_EQ(DialogBox(nullptr, "STARTUP_OPTIONS", nullptr, TestProc), -1);
  });
  DialogBox(nullptr, "STARTUP_OPTIONS", nullptr, TestProc);
}

TEST_F(DialogTest, ControlAccessors) {
  const DialogControlDesc controls[] = {
      {1, kDlgButton, "OK", 0, 0},
      {10, kDlgEdit, "0123456789", 0, 0},
      {11, kDlgCheckBox, "Box", 0, 0},
      {12, kDlgStatic, "sig 2222", 0, 0x32323232},
      {12, kDlgStatic, "sig 1111", 0, 0x31313131},
      {13, kDlgEdit, "-42", 0, 0},
  };
  ASSERT_EQ(RegisterDialogLayout("TEST_LAYOUT", "Test", controls, 6), 1);
  Dialog_SetTestDriver([](HWND h) {
    char buf[8];
    memset(buf, 'x', sizeof buf);
    EXPECT_EQ(GetDlgItemText(h, 10, buf, 4), 3);
    EXPECT_STREQ(buf, "012");
    EXPECT_EQ(buf[4], 'x');
    EXPECT_EQ(GetDlgItemText(h, 99, buf, sizeof buf), -1);
    EXPECT_EQ(GetDlgItemText(h, 10, buf, 0), 0);

    struct {
      int set, want;
    } checks[] = {{5, 2}, {2, 2}, {1, 1}, {-3, 1}, {0, 0}};
    for (const auto& c : checks) {
      SetCheckBoxValue(h, 11, c.set);
      EXPECT_EQ(GetDialogControlValue(h, 11), c.want) << c.set;
    }
    ToggleDialogItem(h, 11);
    EXPECT_EQ(GetDialogControlValue(h, 11), 1);
    SetOtherValue(h, 11, 0x18000);  // 16 bits, sign-extended
    EXPECT_EQ(GetDialogControlValue(h, 11), -32768);

    ControlRef c = nullptr;
    EXPECT_EQ(GetDialogControl(h, 12, &c), c);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_sText, "sig 1111");  // '1111' is tried before '2222'
    EXPECT_EQ(GetDialogControlWithSig(h, 0x32323232, 12, nullptr)->m_sText, "sig 2222");
    EXPECT_EQ(GetDialogControlWithSig(h, 0, 12, nullptr), nullptr);
    EnableDialogControl(h, 11, 0);
    EXPECT_EQ(GetDlgItem(h, 11)->m_bEnabled, 0);

    BOOL ok = 0;
    EXPECT_EQ(static_cast<int>(GetDlgItemInt(h, 13, &ok, 1)), -42);
    EXPECT_EQ(ok, 1);
    ASSERT_EQ(SetDlgItemInt(h, 10, 77, 0), 1);
    EXPECT_EQ(GetDlgItemInt(h, 10, &ok, 0), 77u);
    ok = 5;
    SetDlgItemText(h, 10, "");
    EXPECT_EQ(GetDlgItemInt(h, 10, &ok, 0), 0u);
    EXPECT_EQ(ok, 5);  // not written without text
    EXPECT_EQ(SetDlgItemText(h, 99, "x"), 0);
    EndDialog(h, 7);
    Dialog_Click(h, 1);
  });
  EXPECT_EQ(DialogBox(nullptr, "TEST_LAYOUT", nullptr, TestProc), 7);
}

// Presses the buttons of the system boxes by their control text, in order.
std::vector<std::string> g_press;
std::vector<std::string> g_shown;

// Like the system's boxes, refuses more than eight buttons. A wanted button
// that is not on this box is looked for on the next page.
int PressByText(const SDL_MessageBoxData* pData, int* pnButton) {
  if (pData->numbuttons > 8) return -1;
  if (g_press.empty()) return -1;
  const std::string sWant = g_press.front();
  bool bHere = false;
  for (int i = 0; i < pData->numbuttons; i++) {
    const std::string sText = pData->buttons[i].text;
    bHere |= sText.size() >= sWant.size() && sText.compare(sText.size() - sWant.size(), sWant.size(), sWant) == 0;
  }
  if (!bHere) {
    for (int i = 0; i < pData->numbuttons; i++)
      if (std::string(pData->buttons[i].text).compare(0, 12, "More options") == 0) {
        *pnButton = pData->buttons[i].buttonid;
        return 0;
      }
  }
  g_shown.push_back(pData->message);
  g_press.erase(g_press.begin());
  for (int i = 0; i < pData->numbuttons; i++) {
    const std::string sText = pData->buttons[i].text;
    if (sText.size() >= sWant.size() && sText.compare(sText.size() - sWant.size(), sWant.size(), sWant) == 0) {
      *pnButton = pData->buttons[i].buttonid;
      return 0;
    }
  }
  return -1;
}

int g_nValues[4];

// Like the game's start-up procedure: marks its settings at the start and
// reads the controls on OK, never changing them itself.
INT_PTR ReadOnOkProc(HWND h, UINT m, WPARAM w, LPARAM) {
  if (m == WM_INITDIALOG) {
    SetCheckBoxValue(h, 1002, 1);
    SetCheckBoxValue(h, 1008, 1);
  }
  if (m != WM_COMMAND || w != 1) return 0;
  const int ids[4] = {1002, 1004, 1008, 1009};
  for (int i = 0; i < 4; i++) g_nValues[i] = GetDialogControlValue(h, ids[i]);
  EndDialog(h, 1);
  return 1;
}

// On screen (a series of system boxes), clicks toggle check boxes and
// select radio buttons before the procedure hears of them.
TEST_F(DialogTest, OnScreenClicksChangeCheckBoxesAndRadios) {
  unsetenv("GABLEWOOD2_NO_DIALOGS");
  HostMessageBox_SetShowFunc(PressByText);
  g_shown.clear();
  g_press = {"Enable logging", "Window", "Disable all audio", "Disable all audio", "Disable all audio", "OK"};
  EXPECT_EQ(1, DialogBox(nullptr, "STARTUP_OPTIONS", nullptr, ReadOnOkProc));
  HostMessageBox_SetShowFunc(nullptr);
  setenv("GABLEWOOD2_NO_DIALOGS", "1", 1);
  EXPECT_TRUE(g_press.empty());
  EXPECT_EQ(0, g_nValues[0]) << "the other radio button of the group is cleared";
  EXPECT_EQ(1, g_nValues[1]);
  EXPECT_EQ(0, g_nValues[2]);
  EXPECT_EQ(1, g_nValues[3]);
  ASSERT_EQ(6u, g_shown.size());
  // The boxes show the marks as they change.
  EXPECT_NE(std::string::npos, g_shown[0].find("[x] Enable logging"));
  EXPECT_NE(std::string::npos, g_shown[1].find("[ ] Enable logging"));
  EXPECT_NE(std::string::npos, g_shown[2].find("[x] Window"));
  EXPECT_NE(std::string::npos, g_shown[2].find("[ ] Full screen"));
}

}  // namespace
