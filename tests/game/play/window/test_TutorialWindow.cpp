// Level 1's lesson in the real game on its window: after the intro sign the
// mayor tells the player to collect the rent, and a tip arrow points down at
// the bar's Money tab, the only tab that takes a click, naming the tab as
// its header reads. A lesson left with Save & Quit and continued from the
// title is as it was left. After level 3's lesson, no reminder to sell
// comes while an offer for a listed house waits.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Visual.h"
#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameUtils.h"
#include "game/app/SaveGame.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/hints/Person.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/SignLogics.h"
#include "game/hints/SignMgr.h"
#include "game/hints/TipMgr.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuMgr.h"
#include "game/play/BarMenuPlot.h"
#include "game/play/BarMenuRes.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/PlayHints.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlaySigns.h"
#include "game/play/PlayState.h"
#include "game/screens/Screens.h"
#include "game/sim/GameStats.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLogics.h"
#include "lib/gui/ZepGuiMgr.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "tests/game/WindowPlayer.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

using gwtest::GameWindow;
using gwtest::Rgb;

class TutorialWindowTest : public gwtest::GameWindowBase {
 protected:
  void SetUp() override {
    GameWindowBase::SetUp();
    if (IsSkipped()) return;
    m_eHandOn = kHandOnCommands;
    Screens_Register();
    PlotLogics_Install();
    PlayState_Register();
    PersonLogics_Register();
    TipArrowLogic_Register();
    SignLogics_Register();
    Bar_InstallLogics();
    Bar_RegisterPlayPart();
    BarMenuRes_Register();
    BarMenu_RegisterPlotMenus();
    PlayHints_Install();
    PlaySigns_Install();
  }
  void TearDown() override {
    g_GameApp.Term();
    PlaySigns_Uninstall();
    PlayHints_Uninstall();
    BarMenu_UnregisterPlotMenus();
    Bar_UnregisterPlayPart();
    SignLogics_Unregister();
    TipArrowLogic_Unregister();
    PersonLogics_Unregister();
    PlayState_Unregister();
    Screens_Unregister();
  }
};

TEST_F(TutorialWindowTest, TheRentPromptPointsAtTheMoneyTab) {
  ASSERT_EQ(1, gwtest::StartGame());
  for (int i = 0; i < 4; i++) Frame();
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);  // new game
  for (int i = 0; i < 200 && !Utils_ExistSpriteWithIDAndLogicState(SIGN_SPRITE_ID, SIGNLOGIC_DOCKED); i++) Frame();
  for (int i = 0; i < 12; i++) Frame();
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 512, 550)) << "the intro sign's Continue";
  for (int i = 0; i < 100 && g_pPlayState->GetSubState() != PLAYSUB_PLAY; i++) Frame();
  ASSERT_EQ(PLAYSUB_PLAY, g_pPlayState->GetSubState());

  // The greeting and the houses, then the rent prompt with its arrow.
  int i = 0;
  for (; i < 4000 && !(g_TipMgr.GetLevelTip(5) == 1 && g_Person.IsTalking()); i++) Frame();
  ASSERT_EQ(1, g_TipMgr.GetLevelTip(5)) << "the rent step";
  EXPECT_STREQ("TutYouCollectRent", g_Person.GetTopicName());
  // The words name the tab as its header reads.
  char sTab[125];
  ZepInfoLoadString("ZPS_BAR_TAB_MONEY_AND_GOALS", sTab, sizeof(sTab), "");
  ASSERT_NE('\0', sTab[0]);
  const char* sSaid = g_Person.GetCurrentItem().GetString();
  ASSERT_NE(nullptr, sSaid);
  EXPECT_NE(nullptr, strstr(sSaid, sTab)) << "the mayor says: " << sSaid;
  for (int k = 0; k < 40; k++) Frame();  // the arrow fades in, the bubble opens
  CSprite* pArrow = Utils_GetSpriteWithIDAndLogicState(TIPARROW_SPRITE_ID, TIPARROW_SHOWN);
  ASSERT_NE(nullptr, pArrow);
  CBarTab* pMoney = g_Bar.GetTab(1);
  ASSERT_NE(nullptr, pMoney);
  EXPECT_NEAR(pMoney->GetHeaderX(), pArrow->GetX(), 2);
  EXPECT_FALSE(pMoney->IsLocked());
  for (int t = 2; t <= 5; t++) EXPECT_TRUE(g_Bar.GetTab(t)->IsLocked()) << "tab " << t;
  EXPECT_TRUE(g_TipMgr.IsTutorialActive());

  const gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/tutorial-rent-prompt.ppm");
  // The arrow is drawn where its sprite stands: not the bar's brown nor the
  // map behind, but the arrow's bright colours somewhere in its box.
  int nBright = 0;
  for (int y = pArrow->GetY() - 30; y < pArrow->GetY() + 30; y++)
    for (int x = pArrow->GetX() - 30; x < pArrow->GetX() + 30; x++) {
      const Rgb c = shot.At(x, y);
      if (c[0] > 200 && c[1] > 150) nBright++;
    }
  EXPECT_GT(nBright, 40) << "the arrow shows at " << pArrow->GetX() << "," << pArrow->GetY();
}

// Where a tab's arrow ends on the screen: the arrow is found as the pixels
// that change when its sprite is hidden (the captures a frame apart), near
// the tab's column; its tip is the lowest of them. -1 when none changed.
int ArrowTipY(int xTab, int yTop, int yBottom, const std::function<void()>& drawFrame) {
  CSprite* pArrow = Utils_GetSpriteWithIDAndLogicState(TIPARROW_SPRITE_ID, TIPARROW_SHOWN);
  if (!pArrow) return -1;
  drawFrame();
  const gwtest::WindowShot with = gwtest::CaptureWindow(GameWindow());
  pArrow->SetDrawFlag(VISUAL_HIDDEN);
  drawFrame();
  const gwtest::WindowShot without = gwtest::CaptureWindow(GameWindow());
  pArrow->ClearDrawFlag(VISUAL_HIDDEN);
  if (const char* sDir = std::getenv("GW_SHOTS")) with.Save(std::string(sDir) + "/tutorial-tab-arrow.ppm");
  int yTip = -1;
  for (int y = yTop; y < yBottom; y++)
    for (int x = xTab - 24; x <= xTab + 24; x++) {
      const Rgb a = with.At(x, y), b = without.At(x, y);
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 90) yTip = y;
    }
  return yTip;
}

// The lessons' tab prompts point into the tab, not at the map above it:
// on level 1 (collect the rent) and on level 3, whose own lot lies right
// above the tab and where arrows over a lot mean "click this lot", the
// arrow's tip reaches inside the Money & Goals tab's top edge on screen.
TEST_F(TutorialWindowTest, TabPromptArrowsEndInsideTheTab) {
  ASSERT_EQ(1, gwtest::StartGame());
  for (int i = 0; i < 4; i++) Frame();
  for (int nLevel : {1, 3}) {
    SCOPED_TRACE("level " + std::to_string(nLevel));
    g_nStartLevel = nLevel;
    g_bUseSaveGameData = false;
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_PLAY));
    for (int i = 0; i < 200 && !Utils_ExistSpriteWithIDAndLogicState(SIGN_SPRITE_ID, SIGNLOGIC_DOCKED); i++) Frame();
    for (int i = 0; i < 12; i++) Frame();
    ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 512, 550)) << "the intro sign's Continue";
    for (int i = 0; i < 100 && g_pPlayState->GetSubState() != PLAYSUB_PLAY; i++) Frame();
    ASSERT_EQ(PLAYSUB_PLAY, g_pPlayState->GetSubState());
    CBarTab* pMoney = g_Bar.GetTab(1);
    ASSERT_NE(nullptr, pMoney);
    CImage* pTab = pMoney->GetImage(2);
    ASSERT_NE(nullptr, pTab);
    const int yTabTop = pMoney->GetHeaderY() - int(pTab->GetHeight()) / 2;
    // The first arrow over the tab's column, faded in.
    auto ArrowAtTab = [&] {
      CSprite* p = Utils_GetSpriteWithIDAndLogicState(TIPARROW_SPRITE_ID, TIPARROW_SHOWN);
      return p && std::abs(p->GetX() - pMoney->GetHeaderX()) <= 2;
    };
    int i = 0;
    for (; i < 6000 && !ArrowAtTab(); i++) Frame();
    ASSERT_TRUE(ArrowAtTab()) << "no arrow at the Money & Goals tab";
    for (int k = 0; k < 40; k++) Frame();
    // The arrow bobs: its tip stays inside the tab at every look.
    for (int nLook = 0; nLook < 4; nLook++) {
      const int yTip = ArrowTipY(pMoney->GetHeaderX(), yTabTop - 120, yTabTop + int(pTab->GetHeight()),
                                   [&] { Frame(0); });
      ASSERT_GT(yTip, 0) << "the arrow is not drawn";
      // The tab's picture has a few pixels of shadow over its visible edge.
      EXPECT_GE(yTip, yTabTop + 10) << "the arrow ends above the tab (its top at " << yTabTop << ")";
      EXPECT_LT(yTip, pMoney->GetHeaderY() + 8) << "the arrow covers the tab's words";
      for (int k = 0; k < 3; k++) Frame();
    }
  }
}

// Level 1 played as the mayor asks, by the player's clicks (Space hurries
// the words that ask for nothing), up to his words on the new house, whose
// menu has the lesson's Sell, Upgrade, Repair and Demolish greyed; left
// with Save & Quit, and continued from the title.
class TutorialContinueWindowTest : public gwtest::PlayerWindowTest {
 protected:
  static std::string Topic() { return g_Person.GetTopicName() ? g_Person.GetTopicName() : ""; }
  static CMapPlot* OwnEmptyLot() {
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
      CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
      if (p->GetHouseModel() == 0 && p->GetOwner() == PLAYER_OWNER_ID && p->GetState() == PLOTSTATE_NORMAL) return p;
    }
    return nullptr;
  }
  // Follows the lesson until the mayor speaks sTopic.
  bool PlayLessonUntil(const std::string& sTopic) {
    for (int i = 0; i < 2000 && Topic() != sTopic; i++) {
      const std::string t = Topic();
      if (!g_Person.IsTalking()) {
      } else if (t == "Intro2" || t == "TutYouOwnHouses" || t == "TutMoneyMenu" || t == "TutMoneyMenuGoals" ||
                 t == "TutConstructHouse6") {
        if (g_Person.GetTalkCurTime() > 600) Key(XK_space);
      } else if (t == "TutYouCollectRent" || t == "TutClickMoney") {
        if (g_Bar.GetCurMenuType() != 1) Click(g_Bar.GetTab(1)->GetHeaderX(), g_Bar.GetTab(1)->GetHeaderY());
      } else if (t == "TutConstructHouse0" || t == "TutConstructHouseClickLot") {
        if (!g_MapMgr.GetSelectedPlot() || g_MapMgr.GetSelectedPlot()->GetHouseModel() != 0)
          if (CMapPlot* p = OwnEmptyLot()) Click(p->GetMapX(), p->GetMapY());
      } else if (t == "TutConstructHouse2" || t == "TutConstructHouseClickConstructButton") {
        ClickPlayControl(3045);
      } else if (t == "TutConstructHouse4" || t == "TutConstructHouseClickRamblerButton") {
        ClickPlayControl(3061);
      }
      Frame();
    }
    return Topic() == sTopic;
  }
  // The lesson as the screen shows it: its step, the menu and which of its
  // buttons are greyed, the mayor's words, the arrows.
  struct Lesson {
    int nStep, nFinal, nMenu;
    std::vector<int> greyed, lockedTabs;
    std::string sTopic;
    int nArrows;
  };
  static Lesson Now() {
    Lesson l{g_TipMgr.GetLevelTip(8), g_TipMgr.GetLevelTip(26), g_Bar.GetCurMenuType(), {}, {}, Topic(), 0};
    for (int nTab = 1; nTab <= 4; nTab++)
      if (g_Bar.GetTab(nTab)->IsLocked()) l.lockedTabs.push_back(nTab);
    CZepGuiMgr* pGui = g_pPlayState->GetZepGui();
    for (int nID : {3025, 3027, 3028, 3029})
      if (CZepGuiCtrl* p = pGui->GetControlFromID(nID))
        if (p->IsDisabled()) l.greyed.push_back(nID);
    CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
    for (CSprite* p = pDyn->GetFirstSprite(); p; p = pDyn->GetNextSprite())
      if (p->GetID() == TIPARROW_SPRITE_ID && p->GetLogic() && p->GetLogic()->GetState() == TIPARROW_SHOWN) l.nArrows++;
    return l;
  }
};

// Continued, the lesson is where it was left: the same step and words, the
// arrow at the rent line again, the tabs locked, and the house menu's Sell,
// Upgrade, Repair and Demolish greyed, as drawn.
TEST_F(TutorialContinueWindowTest, ContinueRestoresTheLessonAsItWasLeft) {
  StartOnWindow();
  EnterLevel(1);
  MoveTo(1000, 300);
  m_dwStep = 100;  // the lesson's words and the house take their time
  ASSERT_TRUE(PlayLessonUntil("TutConstructHouse8"));
  m_dwStep = 25;
  Frames(1000);
  const Lesson left = Now();
  ASSERT_EQ(13, left.nMenu) << "the house menu";
  ASSERT_EQ((std::vector<int>{3025, 3027, 3028, 3029}), left.greyed);
  ASSERT_EQ(1, left.nArrows) << "the arrow at the rent line";
  ASSERT_EQ((std::vector<int>{1, 2, 3, 4}), left.lockedTabs) << "the bar rests while the mayor speaks";
  const gwtest::WindowShot before = Shot("lesson_left");
  SaveAndQuitToTitle();

  Click(287, 711);  // the career: the mode box
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_MODE; }, 80));
  Frames(500);
  Click(437, 414);  // Continue
  ASSERT_TRUE(FramesUntil([] { return g_pPlayState && g_pPlayState->GetSubState() == PLAYSUB_PLAY; }, 400));
  MoveTo(1000, 300);
  Frames(1000);
  const Lesson now = Now();
  EXPECT_EQ(left.nStep, now.nStep);
  EXPECT_EQ(left.nFinal, now.nFinal);
  EXPECT_EQ(left.sTopic, now.sTopic) << "the mayor's words";
  EXPECT_EQ(left.nMenu, now.nMenu);
  EXPECT_EQ(left.greyed, now.greyed) << "the buttons the lesson greyed";
  EXPECT_EQ(left.lockedTabs, now.lockedTabs) << "the tabs it locked";
  EXPECT_EQ(left.nArrows, now.nArrows) << "the lesson's arrow";
  const gwtest::WindowShot after = Shot("lesson_continued");
  // The bar's buttons as drawn: as they were left.
  EXPECT_LT(gwtest::Changed(before, after, 380, 650, 820, 730), 200) << "the menu's buttons";
  g_StateMgr.Term();
}

// Level 3 after its lesson, the player's houses built: a house listed with
// the player's clicks (the house, then Sell) draws the town's offer, which
// waits in the bar with Accept and Reject. While it waits the mayor does
// not ask the player to try selling a house; Accept sells it.
TEST_F(TutorialContinueWindowTest, NoSellReminderWhileAnOfferWaits) {
  StartOnWindow();
  EnterLevel(3);
  MoveTo(1000, 300);
  // The lesson is over (as its skip does), and two houses have been built.
  PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SKIPINSTRUCTIONS, 0);
  ASSERT_TRUE(FramesUntil([] { return g_TipMgr.GetLevelTip(29) == 2 && !g_Person.IsTalking(); }, 2000));
  ASSERT_FALSE(g_TipMgr.IsTutorialActive());
  g_LevelStats.IncConstructs();
  g_LevelStats.IncConstructs();
  CMapPlot* pHouse = g_MapMgr.GetRandomPlotEx(PLOTSTATE_NORMAL, PLAYER_OWNER_ID, 1);
  ASSERT_NE(nullptr, pHouse);

  Click(pHouse->GetMapX(), pHouse->GetMapY());
  ASSERT_TRUE(FramesUntil([] { return g_Bar.GetCurMenuType() == 13; }, 40)) << "the house's menu";
  ASSERT_TRUE(ClickPlayControl(3025)) << "its Sell";
  MoveTo(1000, 300);
  ASSERT_TRUE(FramesUntil([&] { return pHouse->GetState() == PLOTSTATE_FORSALE; }, 40)) << "listed";
  auto Reminded = [] { return Topic() == "TutSellReminder" && g_Person.IsTalking(); };
  bool bReminded = false;
  m_dwStep = 100;  // the town takes its time
  ASSERT_TRUE(FramesUntil(
      [&] {
        bReminded = bReminded || Reminded();
        return pHouse->GetState() == PLOTSTATE_OFFER && g_Bar.GetCurMenuType() == BARMENU_OFFER;
      },
      300))
      << "the town's offer";
  // The offer waits (the mayor's reminder came 2 s into it).
  FramesUntil(
      [&] {
        bReminded = bReminded || Reminded();
        return bReminded;
      },
      100);
  if (bReminded) Frames(2000);  // the mayor's bubble, for the shot
  Shot("level3_offer_waiting");
  EXPECT_FALSE(bReminded) << "the mayor asks for a sale while an offer waits";
  EXPECT_EQ(PLOTSTATE_OFFER, pHouse->GetState());
  EXPECT_EQ(0, g_TipMgr.GetLevelTip(44));

  // Accept: the house is sold, and the reminder has nothing to ask.
  m_dwStep = 25;
  ASSERT_TRUE(ClickPlayControl(3351)) << "Accept";
  MoveTo(1000, 300);
  ASSERT_TRUE(FramesUntil([&] { return pHouse->GetOwner() != PLAYER_OWNER_ID; }, 80)) << "sold";
  m_dwStep = 100;
  EXPECT_FALSE(FramesUntil(Reminded, 100)) << "the mayor asks for a sale after one";
  g_StateMgr.Term();
}

}  // namespace
