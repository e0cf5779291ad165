#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/host/HostEndSignal.h"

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

#include <signal.h>
#include <unistd.h>

#include "platform/host/HostMessageBox.h"

namespace {

// A box's text in lines that fit on the screen: a long path ran the box off
// the screen's edge and hid the sentence after it.
TEST(HostMessageBoxText, LongLinesAndPathsAreWrappedInsideTheBox) {
  struct Case {
    const char* what;
    std::string text;
    size_t nColumns;
    std::string want;
  } cases[] = {
      {"a short text", "Your town is saved.", 20, "Your town is saved."},
      {"at spaces", "one two three four five", 9, "one two\nthree\nfour five"},
      {"line breaks kept", "first line\n\nsecond", 40, "first line\n\nsecond"},
      {"a path after its slashes", "kept as /home/ann/settings/GABLEWOOD2/preferences.unreadable, and", 20,
       "kept as\n/home/ann/settings/\nGABLEWOOD2/\npreferences.unreadab\nle, and"},
      {"a word without slashes", "abcdefghijklmnop", 6, "abcdef\nghijkl\nmnop"},
      {"UTF-8 counts characters", "Caf\xC3\xA9 Caf\xC3\xA9", 9, "Caf\xC3\xA9 Caf\xC3\xA9"},
      {"UTF-8 counts characters", "Caf\xC3\xA9 Caf\xC3\xA9", 8, "Caf\xC3\xA9\nCaf\xC3\xA9"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostMessageBox_WrapText(c.text, c.nColumns), c.want) << c.what;
  // No line of a long box is longer than the columns.
  std::string path(400, 'x');
  for (size_t i = 10; i < path.size(); i += 37) path[i] = '/';
  const std::string wrapped = HostMessageBox_WrapText("Your players could not be read from " + path + " (damaged).", 72);
  size_t nLongest = 0, nLine = 0;
  for (char ch : wrapped) nLine = ch == '\n' ? (nLongest = std::max(nLongest, nLine), 0) : nLine + 1;
  EXPECT_LE(std::max(nLongest, nLine), 72u);
  EXPECT_NE(wrapped.find("(damaged)."), std::string::npos);
}

// What the system's box would be given, and a signal to end sent while it
// is up.
std::string s_sShown;
int s_nSignalAtTheBox = SIGTERM;
int ShowAndGetSignal(const SDL_MessageBoxData* pData, int* pnButton) {
  s_sShown = pData->message;
  raise(s_nSignalAtTheBox);
  *pnButton = 0;
  return 0;
}
void Unmoved(int) {}
int s_nShown = 0;
int CountShown(const SDL_MessageBoxData*, int* pnButton) {
  s_nShown++;
  *pnButton = 0;
  return 0;
}

// SIGTERM while a box was up waited behind the box (the game ran on until a
// button was pressed), and a hang-up ended the program by the system's
// default. Now either closes the box unanswered, and later boxes answer at
// once without showing, so the program can end.
TEST(HostMessageBoxEnd, ASignalToEndClosesTheBoxAndNoBoxHoldsTheWayOut) {
  const struct {
    int nSignal;
    void (*pfnBefore)(int);  // what the program had before, which stays
  } cases[] = {{SIGTERM, SIG_IGN}, {SIGHUP, Unmoved}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nSignal);
    struct sigaction old {};
    struct sigaction keep {};
    keep.sa_handler = c.pfnBefore;
    sigaction(c.nSignal, &keep, &old);
    const char* aryButtons[] = {"Yes", "No"};
    s_nSignalAtTheBox = c.nSignal;
    HostMessageBox_SetShowFunc(ShowAndGetSignal);
    EXPECT_EQ(-1, HostMessageBox_Show(kHostAlertStop, "Title", "Your town could not be saved.", aryButtons, 2, 1, 1));
    EXPECT_TRUE(HostMessageBox_IsEnding());
    EXPECT_EQ("Your town could not be saved.", s_sShown);
    HostMessageBox_SetShowFunc(CountShown);
    s_nShown = 0;
    EXPECT_EQ(1, HostMessageBox_Show(kHostAlertStop, "Title", "Another box", aryButtons, 2, 1, 1));
    EXPECT_EQ(0, s_nShown) << "not shown once the program ends";
    struct sigaction now {};
    sigaction(c.nSignal, nullptr, &now);
    EXPECT_EQ(c.pfnBefore, now.sa_handler) << "the program's own handler is back";
    HostMessageBox_ClearEnding();
    EXPECT_EQ(0, HostMessageBox_Show(kHostAlertStop, "Title", "A box", aryButtons, 2, 1, 1));
    EXPECT_EQ(1, s_nShown);
    HostMessageBox_SetShowFunc(nullptr);
    sigaction(c.nSignal, &old, nullptr);
  }
}

// What stands in for SDL's own handler: it counts, keeps the signal it
// heard, and puts itself back in place as SDL's does.
volatile sig_atomic_t s_nHandedOn = 0;
volatile sig_atomic_t s_nLastHeard = 0;
void HandOnLikeSdl(int nSignal) {
  s_nHandedOn = s_nHandedOn + 1;
  s_nLastHeard = nSignal;
  signal(nSignal, HandOnLikeSdl);
}

// A signal to end that came before any box (SDL turned it into its quit
// event, and the close it led to opened a box) was spent: the box waited
// for a button while the program was to end. Now such a signal stands for
// good: boxes answer their default without showing, the quit event still
// comes each time, and a handler that puts itself back does not push ours
// out. A hang-up, which SDL leaves to the system (the game ended at once,
// its town lost), counts the same and reaches SDL's handler as a TERM.
TEST(HostMessageBoxEnd, ASignalToEndBeforeTheBoxStands) {
  struct sigaction oldTerm {};
  struct sigaction oldInt {};
  struct sigaction oldHup {};
  sigaction(SIGTERM, nullptr, &oldTerm);
  sigaction(SIGINT, nullptr, &oldInt);
  sigaction(SIGHUP, nullptr, &oldHup);
  signal(SIGTERM, HandOnLikeSdl);
  signal(SIGINT, HandOnLikeSdl);
  signal(SIGHUP, SIG_DFL);
  HostEndSignal_Install();
  HostMessageBox_SetShowFunc(CountShown);
  s_nShown = 0;
  s_nHandedOn = 0;
  const char* aryButtons[] = {"Yes", "No"};
  const struct { int nSignal, nHeard; } arySignals[] = {{SIGTERM, SIGTERM}, {SIGINT, SIGINT}, {SIGHUP, SIGTERM}};
  for (const auto& sig : arySignals) {
    SCOPED_TRACE(sig.nSignal);
    HostMessageBox_ClearEnding();
    EXPECT_FALSE(HostMessageBox_IsEnding());
    EXPECT_EQ(0, HostMessageBox_Show(kHostAlertStop, "Title", "A box", aryButtons, 2, 1, 1));
    raise(sig.nSignal);
    EXPECT_TRUE(HostMessageBox_IsEnding());
    EXPECT_EQ(sig.nHeard, s_nLastHeard);
    EXPECT_EQ(1, HostMessageBox_Show(kHostAlertStop, "Title", "Your town could not be saved.", aryButtons, 2, 1, 1));
    raise(sig.nSignal);  // again: still ours
    EXPECT_TRUE(HostEndSignal_Arrived());
  }
  EXPECT_EQ(3, s_nShown) << "only the boxes before each signal showed";
  EXPECT_EQ(6, s_nHandedOn) << "every signal reached the handler that was there";
  // A hang-up the program was started to ignore (nohup) stays ignored.
  signal(SIGHUP, SIG_IGN);
  HostEndSignal_Install();
  struct sigaction hup {};
  sigaction(SIGHUP, nullptr, &hup);
  EXPECT_TRUE(!(hup.sa_flags & SA_SIGINFO) && hup.sa_handler == SIG_IGN);
  HostMessageBox_ClearEnding();
  HostMessageBox_SetShowFunc(nullptr);
  sigaction(SIGTERM, &oldTerm, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGHUP, &oldHup, nullptr);
}

}  // namespace
