/*
 * Exercises the file and folder dialogs through a test driver, a lambda that SelectFileName and
 * SelectDirectoryName run while the dialog is open. Each dialog answers false and leaves the
 * caller's FSSpec unchanged, whether the driver cancels or confirms. NavFilterProc decides what is
 * shown according to the popup entry most recently chosen through NavEventProc. SetUp builds a
 * two-entry type list and requires InitNavServices to succeed. TearDown clears the driver so a
 * lambda capturing one test's locals never runs in another test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/FileDialog.h"

namespace {

// Every field is non-zero and the name is a Pascal string (length byte 5, then "a.sav"), so any
// write by a dialog shows up as a difference; the memset zeroes the unused name bytes.
FSSpec FilledSpec() {
  FSSpec spec;
  spec.vRefNum = -3;
  spec.parID = 1234;
  std::memset(spec.name, 0, sizeof(spec.name));
  spec.name[0] = 5;
  std::memcpy(spec.name + 1, "a.sav", 5);
  return spec;
}

// Compares the raw bytes, so a change to any field or any name byte counts as a difference.
bool SameSpec(const FSSpec& a, const FSSpec& b) { return std::memcmp(&a, &b, sizeof(FSSpec)) == 0; }

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::strcpy(m_Types[0].szMenuText, "Bitmaps");
    m_Types[0].nEnding = FileDialogCode(".bmp");
    m_Types[0].hMenuString = nullptr;
    std::strcpy(m_Types[1].szMenuText, "PNG images");
    m_Types[1].nEnding = FileDialogCode(".png");
    m_Types[1].hMenuString = nullptr;
    m_List.nCount = 2;
    m_List.pEntries = m_Types;
    // An ASSERT in SetUp stops the test before its body runs, so no dialog is tried without nav
    // services.
    ASSERT_EQ(InitNavServices(), 1);
  }
  void TearDown() override { FileDialog_SetTestDriver(nullptr); }

  FileTypeEntry m_Types[2];
  FileTypeList m_List;
  char m_szTitle[16] = "Pick one";
};

TEST_F(FileDialogTest, EveryDialogAnswersCancelledAndLeavesTheSpecAlone) {
  EXPECT_TRUE(NavServicesAvailable());
  const FSSpec before = FilledSpec();
  FSSpec spec = before;
  EXPECT_FALSE(SelectFileName(0, &spec, m_szTitle, &m_List));
  EXPECT_FALSE(SelectFileName(0, &spec, m_szTitle, nullptr));
  EXPECT_FALSE(SelectFileName(1, &spec, m_szTitle, nullptr));
  EXPECT_FALSE(SelectDirectoryName(m_szTitle, &spec));
  EXPECT_TRUE(SameSpec(spec, before));

  // A dialog the user cancels, and one where the user tries to confirm:
  // nothing is chosen either way.
  for (int nAction : {kNavActionCancel, kNavActionOpen, kNavActionSave, kNavActionChoose}) {
    // The user action is sent with the spec as its target, yet the dialog must still answer false
    // and leave the spec as it was.
    FileDialog_SetTestDriver([&] { NavEventProc(kNavMsgUserAction, nAction, &spec); });
    // A non-zero first argument asks for a save dialog, which is used only when the action is a
    // save.
    EXPECT_FALSE(SelectFileName(nAction == kNavActionSave, &spec, m_szTitle, &m_List)) << nAction;
    EXPECT_FALSE(SelectDirectoryName(m_szTitle, &spec)) << nAction;
    EXPECT_TRUE(SameSpec(spec, before)) << nAction;
  }
}

TEST_F(FileDialogTest, FilterFollowsTheChosenKind) {
  // Choice 1 is the PNG entry: ".png" and folders show, while ".bmp", "x.PNG" and a bare "png" do
  // not, so the ending must match exactly, case and dot included. A null name shows. Choices 2, 5
  // and -1 are outside the list and, like no choice at all, show everything.
  struct Case {
    int nChoice;  // -2: no choice made
    const char* pszName;
    BOOL bFolder;
    BOOL bShown;
  } cases[] = {
      {1, "x.png", 0, 1},   {1, "x.bmp", 0, 0},  {1, "pictures", 1, 1}, {1, "x.PNG", 0, 0},
      {1, "png", 0, 0},     {1, nullptr, 0, 1},  {0, "x.bmp", 0, 1},    {0, "x.png", 0, 0},
      {2, "x.bmp", 0, 1},   {-1, "x.bmp", 0, 1}, {-2, "x.bmp", 0, 1},   {5, "x.txt", 0, 1},
  };
  for (const Case& c : cases) {
    // -1 is neither result, so it reveals a driver that never ran.
    BOOL bShown = -1;
    FileDialog_SetTestDriver([&] {
      if (c.nChoice != -2) NavEventProc(kNavMsgPopupChoice, c.nChoice, nullptr);
      bShown = NavFilterProc(c.pszName, c.bFolder);
    });
    SelectFileName(0, nullptr, m_szTitle, &m_List);
    EXPECT_EQ(bShown, c.bShown) << c.nChoice << " " << (c.pszName ? c.pszName : "(none)");
  }

  // Without a list, or outside a dialog, everything is shown.
  BOOL bShown = 0;
  FileDialog_SetTestDriver([&] {
    NavEventProc(kNavMsgPopupChoice, 0, nullptr);
    bShown = NavFilterProc("x.png", 0);
  });
  SelectFileName(0, nullptr, m_szTitle, nullptr);
  EXPECT_TRUE(bShown);
  EXPECT_TRUE(NavFilterProc("x.png", 0));
}

// For "abcdefgh", copying 5 bytes from buf to buf+2 gives "ab"+"abcde"+"h"; copying back 4 bytes
// from buf+2 gives "abcdcdeh", which shows that overlapping ranges are handled in both directions.
TEST(BlockMoveTest, CopiesOverlappingRangesAndIgnoresNonPositiveCounts) {
  char buf[] = "abcdefgh";
  BlockMove(buf, buf + 2, 5);
  EXPECT_STREQ(buf, "ababcdeh");
  BlockMove(buf + 2, buf, 4);
  EXPECT_STREQ(buf, "abcdcdeh");
  BlockMove(buf, buf + 1, 0);
  BlockMove(buf, buf + 1, -4);
  EXPECT_STREQ(buf, "abcdcdeh");
}

}  // namespace
