// The title on the display-free engine: which casual button a profile sees
// and the swap after a profile change, the extra column's places and
// delays, where the career button leads, the greeting's height, and the
// career button's timed flash (the arrows are seen in the window test).
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Logic.h"
#include "game/app/CommandIds.h"
#include "game/app/User.h"
#include "game/hints/TipMgr.h"
#include "game/screens/TitleState.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "tests/game/screens/ScreensTest.h"

namespace {

using screenstest::ScreensTest;

// Runs the real title on the test engine, with the tip arrow, logic and sprite-button
// registrations. The build's button globals and more-games URL are saved in SetUp and restored in
// TearDown, so cases can change them freely.
class TitleStateTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    MakeGameSets();
    TipArrowLogic_Register();
    AddLogics(&m_Trov);
    ZepGui_AddSpriteButtonLogic(&m_Trov);
    g_User.Init("Pat");
    m_bMore = g_bMoreGamesButton;
    m_bTell = g_bTellFriendButton;
    m_bMaker = g_bVantorrButton;
    // The "%s" form copies at most the buffer size less one and always ends the string.
    snprintf(m_sUrl, sizeof(m_sUrl), "%s", g_sMoreGamesURL);
  }
  void TearDown() override {
    g_bMoreGamesButton = m_bMore;
    g_bTellFriendButton = m_bTell;
    g_bVantorrButton = m_bMaker;
    snprintf(g_sMoreGamesURL, sizeof(g_sMoreGamesURL), "%s", m_sUrl);
    // One test installs a maker for the globe, so it is cleared here before the next test.
    CStateMgr::SetStateMaker(GAMESTATE_GLOBE, nullptr);
    ScreensTest::TearDown();
    TipArrowLogic_Unregister();
    g_User.Term();
  }
  // The title's own sets go when it ends, as the archive's would.
  void MakeTitleSets() {
    for (const char* s : {"TITLE_BUTTONS_PLAYCAREER", "TITLE_BUTTONS_PLAYENDLESS", "TITLE_BUTTONS_PLAYENDLESS_LOCKED",
                          "TITLE_BUTTONS_OPTIONS", "TITLE_BUTTONS_EXIT", "TITLE_BUTTONS_CHANGEPROFILE",
                          "TITLE_BUTTONS_VANTORR", "TITLE_BUTTONS_TITLEMOREGAMES", "TITLE_BUTTONS_TITLETELLFRIEND"})
      MakeSet(s, {1, 2, 3, 4}, 60, 30);
    MakeSet("TITLE_LOGO", {1}, 100, 40);
  }
  void MakeGameSets() { MakeSet("GAME_POPUPS_ARROWS_DIR3", {1, 2}, 40, 40); }
  // Unlocks levels 2 to nLevel and leaves level 1 as it is, so 1 or less unlocks nothing.
  void UnlockUpTo(int nLevel) {
    for (int i = 2; i <= nLevel; i++) g_User.SetLevelStatus(i, LEVEL_UNLOCKED);
  }
  // The sets must exist before SetState builds the title. The ASSERTs return from this helper
  // only.
  void EnterTitle() {
    MakeTitleSets();
    ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
    ASSERT_EQ((DWORD)GAMESTATE_TITLE, CurID());
  }
  CZepGuiMgr& Gui() { return CTitleState::GetGui(); }
  // The commands posted since the last look.
  static std::vector<std::pair<WPARAM, LPARAM>> Posts() {
    std::vector<std::pair<WPARAM, LPARAM>> v;
    MSG msg;
    while (TakePostedMessage(&msg))
      if (msg.message == WM_COMMAND) v.push_back({msg.wParam, msg.lParam});
    return v;
  }
  bool m_bMore = false, m_bTell = false, m_bMaker = false;
  char m_sUrl[1024] = "";
};

// Levels 1 and 3 show the locked casual button and level 4 shows the open one. The career button
// is there in every case. Switching to GAMESTATE_LOGO ends the title, so the next entry builds it
// afresh.
TEST_F(TitleStateTest, TheCasualButtonFollowsTheUnlockLevelAndSwapsAfterAProfileChange) {
  struct Case {
    int nUnlocked;
    int nShown, nHidden;
  } aryCases[] = {{1, TITLECMD_CASUALLOCKED, TITLECMD_CASUAL},
                  {3, TITLECMD_CASUALLOCKED, TITLECMD_CASUAL},
                  {4, TITLECMD_CASUAL, TITLECMD_CASUALLOCKED}};
  for (const Case& c : aryCases) {
    g_User.Init("Pat");
    UnlockUpTo(c.nUnlocked);
    EnterTitle();
    EXPECT_NE(nullptr, Gui().GetControlFromID(c.nShown)) << c.nUnlocked;
    EXPECT_EQ(nullptr, Gui().GetControlFromID(c.nHidden)) << c.nUnlocked;
    EXPECT_NE(nullptr, Gui().GetControlFromID(TITLECMD_CAREER));
    g_StateMgr.SetState(GAMESTATE_LOGO);
  }
  // The profile now has level 4: the answer of the profile boxes swaps the
  // casual button and leaves the others as they are.
  g_User.Init("Pat");
  EnterTitle();
  CZepGuiCtrl* pCareer = Gui().GetControlFromID(TITLECMD_CAREER);
  const int nControls = Gui().GetNumControls();
  UnlockUpTo(4);
  // After the unlock the command goes through g_GameMgr. The casual button swaps while the career
  // control stays the same object and the count of controls does not change, so the button is
  // replaced rather than added.
  EXPECT_EQ(1, g_GameMgr.OnCommand(0, 44069, 0));
  EXPECT_NE(nullptr, Gui().GetControlFromID(TITLECMD_CASUAL));
  EXPECT_EQ(nullptr, Gui().GetControlFromID(TITLECMD_CASUALLOCKED));
  EXPECT_EQ(pCareer, Gui().GetControlFromID(TITLECMD_CAREER));
  EXPECT_EQ(nControls, Gui().GetNumControls());
}

// Each case gives the flags, the URL, the expected y of more games and tell friend (0 meaning
// absent) and their time delays. Tell friend stands at y 615, with delay 1250 alone or 1500 when
// more games at y 580 takes the 1250 delay first. An empty URL drops more games even with its flag
// set.
TEST_F(TitleStateTest, TheExtraColumnStandsAtItsPlacesAndWaitsItsTurn) {
  // More games shows only with the page it opens.
  struct Case {
    bool bMore, bTell;
    const char* sUrl;
    int yMore, yTell;
    DWORD dwMore, dwTell;
  } aryCases[] = {{false, true, "http://more.test/", 0, 615, 0, 1250},
                  {true, true, "http://more.test/", 580, 615, 1250, 1500},
                  {true, true, "", 0, 615, 0, 1250},
                  {false, false, "", 0, 0, 0, 0}};
  for (const Case& c : aryCases) {
    g_bMoreGamesButton = c.bMore;
    g_bTellFriendButton = c.bTell;
    snprintf(g_sMoreGamesURL, sizeof(g_sMoreGamesURL), "%s", c.sUrl);
    EnterTitle();
    // Each tuple is (command id, expected y, expected delay). Every shown button stands at x 945
    // with draw flag 1 set until its delay runs out.
    for (auto id : {std::make_tuple((int)GAMECMD_MOREGAMES, c.yMore, c.dwMore),
                    std::make_tuple((int)TITLECMD_TELLFRIEND, c.yTell, c.dwTell)}) {
      auto* pCtrl = dynamic_cast<CZepGuiTrov32SpriteButtonCtrl*>(Gui().GetControlFromID(std::get<0>(id)));
      if (!std::get<1>(id)) {
        EXPECT_EQ(nullptr, pCtrl) << std::get<0>(id);
        continue;
      }
      ASSERT_NE(nullptr, pCtrl) << std::get<0>(id);
      ASSERT_NE(nullptr, pCtrl->GetSprite());
      EXPECT_EQ(945, pCtrl->GetSprite()->GetX());
      EXPECT_EQ(std::get<1>(id), pCtrl->GetSprite()->GetY());
      EXPECT_TRUE(pCtrl->GetSprite()->IsDrawFlagSet(1)) << "hidden until its turn";
      EXPECT_EQ(std::get<2>(id), pCtrl->GetSprite()->GetLogic()->GetTimeDelay());
    }
    g_StateMgr.SetState(GAMESTATE_LOGO);
  }
}

// The maker's place holds its button only when the build shows more games
// with a page to open; otherwise nothing stands there (no picture of a
// button that does nothing).
TEST_F(TitleStateTest, TheMakersButtonIsShownOnlyWhenItOpensAPage) {
  struct Case {
    bool bMore, bMaker;
    const char* sUrl;
    bool bShown;
  } aryCases[] = {{true, true, "http://more.test/", true},
                  {true, true, "", false},
                  {false, true, "http://more.test/", false},
                  {true, false, "http://more.test/", false}};
  for (const Case& c : aryCases) {
    g_bMoreGamesButton = c.bMore;
    g_bVantorrButton = c.bMaker;
    snprintf(g_sMoreGamesURL, sizeof(g_sMoreGamesURL), "%s", c.sUrl);
    EnterTitle();
    // The button must be found at (923,713) with the more-games command, and when it is absent, no
    // sprite may stand at exactly that point.
    auto* pAtMaker = dynamic_cast<CZepGuiButtonCtrl*>(Gui().GetControlFromPoint(923, 713));
    EXPECT_EQ(c.bShown, pAtMaker && pAtMaker->GetCommand() == GAMECMD_MOREGAMES) << c.bMore << c.bMaker << c.sUrl;
    // The dynamic_cast skips dynamics that are not sprites.
    for (CDynamic* p = m_Trov.GetDynamicMgr()->GetFirstDynamic(); p; p = m_Trov.GetDynamicMgr()->GetNextDynamic()) {
      CSprite* pSprite = dynamic_cast<CSprite*>(p);
      if (!c.bShown && pSprite && pSprite->GetX() == 923 && pSprite->GetY() == 713)
        ADD_FAILURE() << "a picture stands in the maker's place";
    }
    g_StateMgr.SetState(GAMESTATE_LOGO);
  }
}

// With no globe maker, the career command posts one GAMECMD_NEWGAME and sets g_nPlayMode to 0.
// With a maker, it posts GAMECMD_SETSTATE with GAMESTATE_GLOBE in lParam.
TEST_F(TitleStateTest, TheCareerButtonLeadsToTheGlobeOrToLevelOne) {
  CStateMgr::SetStateMaker(GAMESTATE_GLOBE, nullptr);
  EnterTitle();
  // Clears whatever entering the title posted, so only the command's own post is counted.
  Posts();
  EXPECT_EQ(1, g_GameMgr.OnCommand(0, TITLECMD_CAREER, 0));
  auto posts = Posts();
  ASSERT_EQ(1u, posts.size()) << "no globe in this build";
  EXPECT_EQ(unsigned(GAMECMD_NEWGAME), posts[0].first);
  EXPECT_EQ(0, g_nPlayMode);

  CStateMgr::SetStateMaker(GAMESTATE_GLOBE, screenstest::MakeTitleStandIn);
  EXPECT_EQ(1, g_GameMgr.OnCommand(0, TITLECMD_CAREER, 0));
  posts = Posts();
  ASSERT_EQ(1u, posts.size());
  EXPECT_EQ(unsigned(GAMECMD_SETSTATE), posts[0].first);
  EXPECT_EQ(GAMESTATE_GLOBE, posts[0].second);
}

TEST_F(TitleStateTest, TheGreetingShrinksForLongNames) {
  struct Case {
    size_t n;
    int nHeight;
  } aryCases[] = {{4, 1200}, {14, 1200}, {15, 1100}, {20, 1100}, {21, 1000}, {24, 1000}, {25, 950}};
  for (const Case& c : aryCases) EXPECT_EQ(c.nHeight, CTitleState::GreetingHeight(std::string(c.n, 'a').c_str())) << c.n;
  EXPECT_EQ(1200, CTitleState::GreetingHeight(nullptr));
}

TEST_F(TitleStateTest, TheCareerButtonFlashesOnceAfter20Seconds) {
  EnterTitle();
  CZepGuiCtrl* pCareer = Gui().GetControlFromID(TITLECMD_CAREER);
  ASSERT_NE(nullptr, pCareer);
  // Checked on every 100 ms frame: no flash up to 20000 ms of state time, flashing after it, and
  // stopped again by 31000 ms.
  while (CTitleState::GetStateTime() <= 20000) {
    EXPECT_FALSE(pCareer->IsFlashing());
    Frame(100);
  }
  EXPECT_TRUE(pCareer->IsFlashing());
  while (CTitleState::GetStateTime() <= 31000) Frame(100);
  EXPECT_FALSE(pCareer->IsFlashing()) << "ten seconds, once";
}

}  // namespace
