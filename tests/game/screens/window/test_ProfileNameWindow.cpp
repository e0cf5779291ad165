// The profile name box of the real game on its window, reached from the
// title with clicks (Change Player, then New) and typed into through the
// window's text input: a name with letters beyond ASCII is taken whole, a
// long name stays on one line inside the field, Backspace takes whole
// letters and leaves the field as it was drawn at first, and Enter makes the
// profile of that name.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "game/screens/UserNameState.h"
#include "lib/gui/ZepGuiCtrl.h"
#include "lib/gui/ZepGuiMgr.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::WindowShot Shot;
typedef gwtest::Rgb Rgb;
using gwtest::GameWindow;

class ProfileNameWindowTest : public gwtest::WiredGameWindowTest {
 protected:
  void Click(int x, int y) {
    gwtest::InjectMouseMove(GameWindow(), x, y, 0, 0);
    Frame();
    gwtest::InjectClick(GameWindow(), x, y);
    for (int i = 0; i < 6; i++) Frame();
  }
  void Key(SDL_Scancode code) {
    gwtest::InjectKey(GameWindow(), code, true);
    gwtest::InjectKey(GameWindow(), code, false);
    Frame();
  }
  // Frames until the field's cursor shows, so that two shots agree on it.
  void UntilCursorOn(CUserNameState* pBox) {
    for (int i = 0; i < 40 && !pBox->GetEdit().IsCursorOn(); i++) Frame();
    Frame();
  }
};

TEST_F(ProfileNameWindowTest, NamesAreTypedWholeOnOneLineAndBackspaceLeavesNothingBehind) {
  ASSERT_NO_FATAL_FAILURE(StartOnTitle());

  // Change Player, then New.
  Click(512, 700);
  ASSERT_EQ((DWORD)GAMESTATE_USERLIST, g_StateMgr.GetCurStateID());
  auto* pList = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pList);
  CZepGuiCtrl* pNew = pList->GetGuiMgr().GetControlFromID(44073);
  ASSERT_NE(nullptr, pNew);
  Click(pNew->GetCenterX(), pNew->GetCenterY());
  ASSERT_EQ((DWORD)GAMESTATE_USERNAME, g_StateMgr.GetCurStateID());
  auto* pBox = dynamic_cast<CUserNameState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pBox);
  const RECT rc = pBox->GetTextRect();
  UntilCursorOn(pBox);
  const Shot empty = gwtest::CaptureWindow(GameWindow());
  gwtest::KeepShot(empty, "username_empty");

  // A long name: 25 bytes of it, on one line, white, from the field's left.
  gwtest::InjectText(GameWindow(), "Bartholomew Featherstonehaugh the Third");
  UntilCursorOn(pBox);
  EXPECT_STREQ("Bartholomew Featherstoneh", pBox->GetEdit().GetText());
  const Shot full = gwtest::CaptureWindow(GameWindow());
  gwtest::KeepShot(full, "username_long");
  EXPECT_GT(full.Whites(rc.left, rc.top, rc.right, rc.bottom), 300) << "white letters in the field";
  EXPECT_GT(full.Whites(rc.left, rc.top, rc.left + 40, rc.bottom), 20) << "the name starts at the field's left";
  const RECT rcBox = pBox->GetBoxRect();
  EXPECT_EQ(gwtest::Changed(empty, full, rcBox.left, rc.bottom + 2, rcBox.right, rcBox.bottom), 0)
      << "nothing drawn below the field (the OK button)";
  EXPECT_EQ(gwtest::Changed(empty, full, rcBox.left, rcBox.top, rcBox.right, rc.top - 2), 0)
      << "nothing drawn above the field";

  // Backspace, as many times as there are letters and more.
  for (int i = 0; i < 30; i++) Key(SDL_SCANCODE_BACKSPACE);
  EXPECT_STREQ("", pBox->GetEdit().GetText());
  UntilCursorOn(pBox);
  const Shot cleared = gwtest::CaptureWindow(GameWindow());
  gwtest::KeepShot(cleared, "username_cleared");
  EXPECT_LT(gwtest::Changed(empty, cleared, rcBox.left, rcBox.top, rcBox.right, rcBox.bottom), 10)
      << "the field after Backspace is the field as drawn at first";

  // Letters beyond ASCII are taken whole; one no font of the game draws is
  // not; Backspace takes the whole last letter.
  gwtest::InjectText(GameWindow(), "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6mx");
  Frame();
  Key(SDL_SCANCODE_BACKSPACE);
  gwtest::InjectText(GameWindow(), "\xE4\xB8\xAD");
  Frame();
  EXPECT_STREQ("Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m", pBox->GetEdit().GetText());
  Key(SDL_SCANCODE_BACKSPACE);
  EXPECT_STREQ("Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6", pBox->GetEdit().GetText());
  Key(SDL_SCANCODE_BACKSPACE);
  EXPECT_STREQ("Zo\xC3\xAB \xC3\x85ngstr", pBox->GetEdit().GetText()) << "the whole o with its dots";
  gwtest::InjectText(GameWindow(), "\xC3\xB6m");
  Frame();
  UntilCursorOn(pBox);
  gwtest::KeepShot(gwtest::CaptureWindow(GameWindow()), "username_typed");

  // Enter makes the profile of that name, current.
  Key(SDL_SCANCODE_RETURN);
  for (int i = 0; i < 4; i++) Frame();
  EXPECT_STREQ("Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m", g_User.GetName()) << "the profile made and current";
}

// The widest name the field takes but one (24 capital Ws): the caret still
// blinks after it inside the field, and the profile list shows it whole
// inside its bar.
TEST_F(ProfileNameWindowTest, AWideNameKeepsItsCaretAndFitsItsBarInTheList) {
  ASSERT_NO_FATAL_FAILURE(StartOnTitle());
  Click(512, 700);
  auto* pList = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pList);
  CZepGuiCtrl* pNew = pList->GetGuiMgr().GetControlFromID(44073);
  ASSERT_NE(nullptr, pNew);
  Click(pNew->GetCenterX(), pNew->GetCenterY());
  auto* pBox = dynamic_cast<CUserNameState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pBox);
  const RECT rc = pBox->GetTextRect();
  const std::string sName(24, 'W');
  gwtest::InjectText(GameWindow(), sName.c_str());
  UntilCursorOn(pBox);
  ASSERT_EQ(sName, pBox->GetEdit().GetText());
  const Shot on = gwtest::CaptureWindow(GameWindow());
  gwtest::KeepShot(on, "username_wide_caret");
  for (int i = 0; i < 40 && pBox->GetEdit().IsCursorOn(); i++) Frame();
  Frame();
  const Shot off = gwtest::CaptureWindow(GameWindow());
  EXPECT_GT(gwtest::Changed(on, off, rc.left, rc.top, rc.right, rc.bottom), 8) << "the caret blinks after the name";
  EXPECT_EQ(0, on.Whites(rc.right - 3, rc.top, rc.right, rc.bottom)) << "letters cut at the field's right";

  Key(SDL_SCANCODE_RETURN);
  for (int i = 0; i < 6; i++) Frame();
  ASSERT_EQ(sName, g_User.GetName());
  Click(512, 700);
  ASSERT_EQ((DWORD)GAMESTATE_USERLIST, g_StateMgr.GetCurStateID());
  pList = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pList);
  CZepGuiCtrl* pBar = nullptr;
  for (int nID = 51001; nID <= 51005 && !pBar; nID++) {
    CZepGuiCtrl* p = pList->GetGuiMgr().GetControlFromID(nID);
    if (p && g_UserMgr.GetUserAt(nID - 51001) && sName == g_UserMgr.GetUserAt(nID - 51001)->GetName()) pBar = p;
  }
  ASSERT_NE(nullptr, pBar) << "the new profile's bar";
  gwtest::InjectMouseMove(GameWindow(), 20, 20, 0, 0);
  for (int i = 0; i < 4; i++) Frame();
  const Shot list = gwtest::CaptureWindow(GameWindow());
  gwtest::KeepShot(list, "userlist_wide_name");
  // The current profile's name is pure white (the box's paper is cream).
  auto Letters = [&list](int l, int t, int r, int b) {
    int n = 0;
    for (int y = t; y < b; y++)
      for (int x = l; x < r; x++) {
        const Rgb c = list.At(x, y);
        n += c[0] > 240 && c[1] > 240 && c[2] > 240;
      }
    return n;
  };
  const RECT rcBar = pBar->GetRect();
  EXPECT_GT(Letters(rcBar.left, rcBar.top, rcBar.right, rcBar.bottom), 200) << "the name in its bar";
  EXPECT_EQ(0, Letters(rcBar.left, rcBar.top, rcBar.left + 8, rcBar.bottom)) << "cut at the bar's left end";
  EXPECT_EQ(0, Letters(rcBar.right - 8, rcBar.top, rcBar.right, rcBar.bottom)) << "cut at the bar's right end";
}

}  // namespace
