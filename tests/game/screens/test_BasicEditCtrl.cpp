// The text field of the typing boxes: its limit, the paste that may pass
// it, the cursor shown only with the focus, and the blink restarted by
// every edit (also across the wrap of the tick count).
#include <gtest/gtest.h>

#include <string>

#include "game/screens/BasicEditCtrl.h"
#include "tests/support/TestEnv.h"

namespace {

TEST(BasicEditCtrlTest, LimitPasteAndDelete) {
  CBasicEditCtrl edit;
  ASSERT_TRUE(edit.Init(7, 37, 168, 25, 500));
  EXPECT_TRUE(edit.IsDirty());
  for (int i = 0; i < 25; i++) EXPECT_TRUE(edit.AddChar(char('a' + i % 26)));
  EXPECT_FALSE(edit.AddChar('z')) << "the 26th character";
  EXPECT_EQ(edit.GetLength(), 25);
  // A paste may take the text past the limit; typing is then refused until
  // the text is shorter again.
  edit.AppendText("0123456789");
  EXPECT_EQ(edit.GetLength(), 35);
  EXPECT_FALSE(edit.AddChar('x'));
  for (int i = 0; i < 10; i++) EXPECT_TRUE(edit.DeleteLastChar());
  EXPECT_FALSE(edit.AddChar('x'));
  EXPECT_TRUE(edit.DeleteLastChar());
  EXPECT_TRUE(edit.AddChar('x'));
  // The buffer itself holds 511 characters, however much is pasted.
  edit.AppendText(std::string(2000, 'q').c_str());
  EXPECT_EQ(edit.GetLength(), 511);
  while (edit.DeleteLastChar()) {
  }
  EXPECT_EQ(edit.GetLength(), 0);
  EXPECT_FALSE(edit.DeleteLastChar());
}

TEST(BasicEditCtrlTest, CursorBlinksWithFocusAndEditsRestartIt) {
  for (uint32_t nStart : {1000u, 0xFFFFFF00u}) {
    gwtest::FakeClock clock(nStart);
    CBasicEditCtrl edit;
    edit.Init(1, 0, 0, 10, 500);
    edit.AddChar('H');
    edit.AddChar('i');
    EXPECT_STREQ(edit.GetTextWithCursor(), "Hi") << "no cursor without the focus";
    edit.SetFocus(true);
    EXPECT_STREQ(edit.GetTextWithCursor(), "Hi_");
    clock.Advance(499);
    edit.UpdateCursor();
    EXPECT_STREQ(edit.GetTextWithCursor(), "Hi_") << nStart;
    clock.Advance(1);
    edit.UpdateCursor();
    EXPECT_STREQ(edit.GetTextWithCursor(), "Hi") << nStart;
    // Deleting from an empty field does not restart the phase; typing does.
    CBasicEditCtrl empty;
    empty.Init(2, 0, 0, 10, 500);
    EXPECT_FALSE(empty.DeleteLastChar());
    EXPECT_FALSE(empty.IsCursorOn());
    clock.Advance(300);
    edit.AddChar('!');
    EXPECT_STREQ(edit.GetTextWithCursor(), "Hi!_");
    clock.Advance(499);
    edit.UpdateCursor();
    EXPECT_TRUE(edit.IsCursorOn()) << nStart;
    clock.Advance(1);
    edit.UpdateCursor();
    EXPECT_FALSE(edit.IsCursorOn()) << nStart;
    edit.SetFocus(false);
    clock.Advance(500);
    edit.UpdateCursor();
    EXPECT_STREQ(edit.GetTextWithCursor(), "Hi!");
  }
}

}  // namespace
