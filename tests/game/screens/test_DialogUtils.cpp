// The system boxes and the dialog windows of the dialog utilities, through
// the platform's dialog layer with boxes off: captions from keys with the
// game's title as fallback, numbers and strings typed or cancelled, and
// string resources that this platform does not have.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/screens/DialogUtils.h"
#include "platform/MessageBox.h"
#include "tests/game/screens/ScreensTest.h"

namespace {

HINSTANCE Inst() { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0xBEEF)); }

class DialogUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GABLEWOOD2_NO_DIALOGS", "1", 1);
  }
  void TearDown() override { Dialog_SetTestDriver(nullptr); }
  screenstest::GameTexts m_Texts{"[string]\nID=MSG_Q\nval=Play again?\n[string]\nID=CAP\nval=Question\n"};
  // The next dialog types into a field, then clicks a button.
  static void Answer(int nField, const std::string& sTyped, int nButton) {
    Dialog_SetTestDriver([=](HWND hDlg) {
      if (nField) SetDlgItemText(hDlg, nField, sTyped.c_str());
      Dialog_Click(hDlg, nButton);
    });
  }
};

TEST_F(DialogUtilsTest, SystemBoxesTakeTheirTextsFromKeys) {
  MessageBox_SetTestPress(2);
  EXPECT_EQ(Dlg_DoZifMessageBox("MSG_Q", "CAP", nullptr, 36), IDNO);
  EXPECT_EQ(MessageBox_GetLast().sText, "Play again?");
  EXPECT_EQ(MessageBox_GetLast().sCaption, "Question");
  EXPECT_EQ(Dlg_DoZifMessageBox("MSG_Q", "MISSING", nullptr, 36), IDYES);
  EXPECT_EQ(MessageBox_GetLast().sCaption, "Gablewood 2: Valley Pride");
  EXPECT_EQ(Dlg_DoZifMessageBox(nullptr, nullptr, nullptr, 0), IDOK);
  EXPECT_EQ(MessageBox_GetLast().sText, "");
  EXPECT_EQ(Dlg_AskYesNoQuestion("Sure?", "Hm", nullptr), IDYES);
  EXPECT_EQ(MessageBox_GetLast().uFlags, 36u);
  // Without string resources nothing is shown.
  const int nShown = MessageBox_GetLast().nCount;
  EXPECT_EQ(Dlg_DoMessageBox(Inst(), 17, "Caption", nullptr, 0), IDCANCEL);
  EXPECT_EQ(Dlg_DoMessageBox(Inst(), 17u, 18u, nullptr, 0), IDCANCEL);
  EXPECT_EQ(Dlg_AskYesNoQuestion(Inst(), 17, "Caption", nullptr), IDCANCEL);
  EXPECT_EQ(MessageBox_GetLast().nCount, nShown);
}

// The number and string dialogs show the title they are given as their
// window's title (the caption of the box the platform shows), and their
// layout's own title without one.
TEST_F(DialogUtilsTest, NumberAndStringDialogsShowTheirTitles) {
  std::string sSeen;
  auto Watch = [&](int nButton) {
    Dialog_SetTestDriver([&, nButton](HWND hDlg) {
      char s[300];
      sSeen = GetDialogTitle(hDlg, s, sizeof(s)) >= 0 ? s : "(none)";
      Dialog_Click(hDlg, nButton);
    });
  };
  Watch(IDOK);
  Dlg_GetNumber(Inst(), "How many?", "Count", nullptr);
  EXPECT_EQ("Count", sSeen);
  Watch(IDOK);
  Dlg_GetString(Inst(), "Your name?", "Name", nullptr, "Guest");
  EXPECT_EQ("Name", sSeen);
  Watch(IDCANCEL);
  Dlg_GetString(Inst(), "GET_STRING", nullptr, "");
  EXPECT_EQ("Gablewood 2: Valley Pride", sSeen) << "no title given";
}

TEST_F(DialogUtilsTest, NumberAndStringDialogs) {
  Answer(DLG_ID_NUMBER, "42", IDOK);
  EXPECT_EQ(Dlg_GetNumber(Inst(), "How many?", "Count", nullptr), 42);
  EXPECT_STREQ(s_sMessage, "How many?");
  Answer(DLG_ID_NUMBER, "-7", IDOK);
  EXPECT_EQ(Dlg_GetNumber(Inst(), "GET_NUMBER", nullptr), -7);
  Answer(DLG_ID_NUMBER, "42", IDCANCEL);
  EXPECT_EQ(Dlg_GetNumber(Inst(), "How many?", "Count", nullptr), 0) << "Cancel is 0, as a typed 0";
  EXPECT_EQ(Dlg_GetNumber(nullptr, "GET_NUMBER", nullptr), 0);
  EXPECT_EQ(Dlg_GetNumber(Inst(), 5u, 6u, nullptr), 0);

  Answer(DLG_ID_STRING, "Rosie", IDOK);
  char* sName = Dlg_GetString(Inst(), "Your name?", "Name", nullptr, "Guest");
  ASSERT_NE(sName, nullptr);
  EXPECT_STREQ(sName, "Rosie");
  // Cancelled: null, and the string stays as it was before the end.
  Answer(0, "", IDCANCEL);
  EXPECT_EQ(Dlg_GetString(Inst(), "Your name?", "Name", nullptr, "Guest"), nullptr);
  EXPECT_STREQ(s_sString, "Guest");
  // A long answer is cut to 255 characters.
  Answer(DLG_ID_STRING, std::string(400, 'x'), IDOK);
  sName = Dlg_GetString(Inst(), "GET_STRING", nullptr, "");
  ASSERT_NE(sName, nullptr);
  EXPECT_EQ(std::string(sName), std::string(255, 'x'));
  EXPECT_EQ(Dlg_GetString(Inst(), 5u, "t", nullptr, ""), nullptr);
  EXPECT_EQ(Dlg_GetString(Inst(), nullptr, nullptr, ""), nullptr) << "no template";

  Answer(0, "", IDOK);
  EXPECT_EQ(Dlg_DoSimpleDialog(Inst(), "GET_STRING", nullptr), 0);
  EXPECT_EQ(Dlg_DoCustomDialog(Inst(), "GET_STRING", nullptr, nullptr), 0);
}

}  // namespace
