// The screens around play in the real game on its window, played with the
// X server's pointer: the level choice, which has one road (the globe) and
// asks each time before a new game replaces a saved one; the profile list,
// whose one click makes a player current for the whole title at once.
#include <gtest/gtest.h>

#include <string>

#include "game/app/GameGlobals.h"
#include "game/app/SaveGame.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/play/PlayState.h"
#include "game/screens/GlobeMgr.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/TitleState.h"
#include "platform/Profile.h"
#include "tests/game/WindowPlayer.h"

namespace {

class ScreenInputWindowTest : public gwtest::PlayerWindowTest {
 protected:
  static bool Is(DWORD dwState) { return g_StateMgr.GetCurStateID() == dwState; }
  // The title's casual button: 24202 open, 24203 locked, 0 none.
  static int TitleCasualButton() {
    for (int nID : {24202, 24203})
      if (CTitleState::GetGui().GetControlFromID(nID)) return nID;
    return 0;
  }
  // The career's mode box from the title, then its Select Level.
  void SelectLevel() {
    Click(287, 711);
    ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_MODE); }, 80)) << "a saved game: the mode box";
    Frames(500);
    Click(584, 411);
    ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_GLOBE); }, 120)) << "Select Level leads to the globe";
    ASSERT_TRUE(g_GlobeMgr.IsSelectLevel());
    Frames(4000);
  }
};

// Level 5 saved and quit; Select Level twice: the globe each time, and each
// time a level picked there asks first. No keeps the saved game and the
// globe; Yes starts the level picked.
TEST_F(ScreenInputWindowTest, SelectLevelIsTheGlobeAndAsksEachTimeBeforeReplacingTheSavedGame) {
  StartOnWindow();
  for (int n = 1; n <= 5; n++) g_User.SetLevelStatusIfBetter(n, 1);
  EnterLevel(5);
  SaveAndQuitToTitle();
  ASSERT_TRUE(g_GameMgr.ExistValidSaveFile(0));

  for (int nVisit = 0; nVisit < 2; nVisit++) {
    SCOPED_TRACE(nVisit);
    SelectLevel();
    Click(85, 414);  // level 1's button
    ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_MESSAGEBOX); }, 40)) << "the replace warning";
    Frames(500);
    Shot("replace-saved-game");
    Click(579, 493);  // No
    ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_GLOBE); }, 40)) << "No stays on the globe";
    Frames(500);
    EXPECT_TRUE(Is(GAMESTATE_GLOBE));
    EXPECT_EQ(nullptr, g_pPlayState);
    EXPECT_TRUE(g_GameMgr.ExistValidSaveFile(0)) << "the saved game is kept";
    Click(412, 746);  // the globe's menu button: back to the title
    ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_TITLE); }, 200));
    Frames(1500);
  }
  // The third time: Yes starts level 1.
  SelectLevel();
  Click(85, 414);
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_MESSAGEBOX); }, 40)) << "the warning once more";
  Frames(500);
  Click(439, 493);  // Yes
  ASSERT_TRUE(FramesUntil([] { return g_pPlayState != nullptr; }, 200)) << "Yes starts the level";
  EXPECT_EQ(1, g_nLevel);
}

}  // namespace

namespace {

// Two players, Mia with seven levels passed (casual open) and Rosa new.
void WriteTwoPlayers() {
  WritePrivateProfileString("Misc", "NumUsers", "2", nullptr);
  WritePrivateProfileString("Misc", "DefaultUserGuid", "TEST-MIA", nullptr);
  WritePrivateProfileString("User0", "Name", "Mia", nullptr);
  WritePrivateProfileString("User0", "Guid", "TEST-MIA", nullptr);
  const std::string sStatus = "0" + std::string(7, '3') + "1" + std::string(36, '0');
  WritePrivateProfileString("User0", "AllLevelStatus", sStatus.c_str(), nullptr);
  WritePrivateProfileString("User1", "Name", "Rosa", nullptr);
  WritePrivateProfileString("User1", "Guid", "TEST-ROSA", nullptr);
}

// The title's casual button under the profile list: "Play Casual" for Mia;
// one click on Rosa makes her current, and the title's greeting and casual
// button are hers at once ("Casual (Locked)"), before Accept; a click on
// Mia brings hers back.
TEST_F(ScreenInputWindowTest, OneClickInTheProfileListMakesTheWholeTitleThatPlayers) {
  WriteTwoPlayers();
  StartOnWindow();
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_TITLE); }, 2000));
  Frames(2000);
  ASSERT_STREQ("Mia", g_User.GetName());
  EXPECT_EQ(24202, TitleCasualButton()) << "Mia's casual is open";
  const gwtest::WindowShot mia = Shot("title-mia");
  Click(512, 700);  // Change Player
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_USERLIST); }, 80));
  Frames(500);
  CMessageBoxState* pBox = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pBox);
  const gwtest::WindowShot list = Shot();
  int x = 0, y = 0;
  ASSERT_TRUE(ControlCentre(&pBox->GetGuiMgr(), 51002, x, y)) << "Rosa's bar";
  Click(x, y);
  Frames(500);
  ASSERT_TRUE(Is(GAMESTATE_USERLIST)) << "one click keeps the list open";
  ASSERT_STREQ("Rosa", g_User.GetName());
  EXPECT_EQ(24203, TitleCasualButton()) << "Rosa's casual is locked";
  const gwtest::WindowShot rosa = Shot("title-rosa-in-list");
  // Mia's "Play Casual" and Rosa's "Casual (Locked)" differ on the button.
  EXPECT_GT(gwtest::Changed(mia, rosa, 640, 690, 820, 732), 300) << "the casual button shows Rosa's";
  EXPECT_GT(gwtest::Changed(mia, rosa, 520, 668, 600, 690), 30) << "the greeting names Rosa";
  EXPECT_LT(gwtest::Changed(list, rosa, 300, 200, 720, 300), 200) << "the list is still drawn over the title";
  ASSERT_TRUE(ControlCentre(&pBox->GetGuiMgr(), 51001, x, y)) << "Mia's bar";
  Frames(500);
  Click(x, y);
  Frames(500);
  ASSERT_STREQ("Mia", g_User.GetName());
  EXPECT_EQ(24202, TitleCasualButton()) << "Mia's casual is open";
}

}  // namespace
