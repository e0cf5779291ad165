#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/MessageBox.h"

namespace {

std::vector<std::string> g_logged;
void Sink(const char* line) { g_logged.push_back(line); }

class MessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GABLEWOOD2_NO_DIALOGS", "1", 1);  // never a real box in a test
    g_logged.clear();
    MessageBox_SetLogSink(Sink);
  }
  void TearDown() override { MessageBox_SetLogSink(nullptr); }
};

TEST_F(MessageBoxTest, StyleTable) {
  using V = std::vector<std::string>;
  struct {
    UINT flags;
    int press;  // 0: default
    int alert;
    V buttons;
    int result;
  } cases[] = {
      {0x24, 0, kAlertCaution, V{"Yes", "No"}, IDYES},
      {0x24, 2, kAlertCaution, V{"Yes", "No"}, IDNO},
      {0x10, 0, kAlertStop, V{"OK"}, IDOK},
      {0x30, 0, kAlertNote, V{"OK"}, IDOK},
      {0x40, 0, kAlertPlain, V{"OK"}, IDOK},
      {0x44, 2, kAlertPlain, V{"Yes", "No"}, IDNO},
      {0x00, 0, kAlertNote, V{"OK"}, IDOK},
      {0x01, 2, kAlertNote, V{"OK", "Cancel"}, IDCANCEL},
      {0x02, 2, kAlertNote, V{"Abort", "Retry", "Ignore"}, IDRETRY},
      {0x03, 3, kAlertNote, V{"Yes", "No", "Cancel"}, IDCANCEL},
      {0x05, 1, kAlertNote, V{"Retry", "Cancel"}, IDRETRY},
      {0x10, 5, kAlertStop, V{"OK"}, IDOK},  // no such button: the default
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    MessageBox_SetTestPress(c.press);
    EXPECT_EQ(MessageBox(nullptr, "text", "caption", c.flags), c.result);
    const MessageBoxRecord& last = MessageBox_GetLast();
    EXPECT_EQ(last.nAlert, c.alert);
    EXPECT_EQ(last.aButtons, c.buttons);
    EXPECT_EQ(last.nResult, c.result);
    EXPECT_EQ(last.uFlags, c.flags);
  }
  // The test press lasts for one box only.
  MessageBox_SetTestPress(2);
  MessageBox(nullptr, "a", "b", 0x24);
  EXPECT_EQ(MessageBox(nullptr, "a", "b", 0x24), IDYES);
}

TEST_F(MessageBoxTest, TextGoesToTheLogWhole) {
  std::string longText(600, 'w');
  int before = MessageBox_GetLast().nCount;
  EXPECT_EQ(MessageBox(nullptr, longText.c_str(), "ERROR", 0x10), IDOK);
  EXPECT_EQ(MessageBox(nullptr, nullptr, nullptr, 0), IDOK);
  EXPECT_EQ(MessageBox_GetLast().nCount, before + 2);
  ASSERT_EQ(g_logged.size(), 2u);
  EXPECT_NE(g_logged[0].find("ERROR"), std::string::npos);
  EXPECT_NE(g_logged[0].find(longText), std::string::npos);
  EXPECT_NE(g_logged[0].find("-> OK"), std::string::npos);
}

}  // namespace
