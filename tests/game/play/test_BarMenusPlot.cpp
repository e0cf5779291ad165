// The plot-tab menus of the bottom bar (plot, construct, house, paint) on
// the headless play harness with the real bar, the content pack and the
// level's town: the button rows they lay out, what the foreman says on a
// disabled button, the keys of their plates (checked against the pack's
// texts through the formatter), the radius preview, and the road from an
// empty lot through the construct menu and the job to the house menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/hints/TalkMgr.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuBuilding.h"
#include "game/play/BarMenuConstruct.h"
#include "game/play/BarMenuHouse.h"
#include "game/play/BarMenuPaint.h"
#include "game/play/BarMenuPlot.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarRadiusLinks.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/sim/House.h"
#include "game/sim/HouseJob.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "game/app/GameApp.h"
#include "lib/gui/ZepGuiMgr.h"
#include "tests/support/PlayHarness.h"

namespace {

using gwtest::PlayHarness;

class FakeRadius : public CBarRadiusLinks {
 public:
  bool ActivateCenterPlot(CMapPlot* pPlot, int nType) override {
    pCenter = pPlot;
    nRadiusType = nType;
    return true;
  }
  void SetHoverModel(int nModel) override { nHover = nModel; }
  void Deactivate() override {
    pCenter = nullptr;
    nRadiusType = 0;
    nHover = 0;
  }
  int GetRadiusType() override { return nRadiusType; }
  CMapPlot* pCenter = nullptr;
  int nRadiusType = 0, nHover = 0;
};

// Every bar button id the plot-tab menus use.
std::vector<int> AllIDs() {
  std::vector<int> ids;
  for (int r : {3024, 3041, 3061, 3201, 3354, 3411, 3501, 3601}) {
    const int n = r == 3201 ? 16 : r == 3354 ? 3 : r == 3024 || r == 3041 ? 12 : 6;
    for (int i = 0; i < n; i++) ids.push_back(r + i);
  }
  return ids;
}

// The button row as "id:x" words from left to right, "!" after a disabled
// button.
std::string Row() {
  CZepGuiMgr* pGui = CBarMenuBase::GetGuiMgr();
  if (!pGui) return "no gui";
  std::vector<std::pair<int, std::string>> row;
  for (int nID : AllIDs())
    if (CZepGuiCtrl* p = pGui->GetControlFromID(nID)) {
      const RECT rc = p->GetRect();
      const int x = (rc.left + rc.right + 1) / 2;  // right and bottom are inclusive
      EXPECT_EQ(704, (rc.top + rc.bottom + 1) / 2) << nID;
      row.push_back({x, std::to_string(nID) + ":" + std::to_string(x) + (p->IsDisabled() ? "!" : "")});
    }
  std::sort(row.begin(), row.end());
  std::string s;
  for (auto& b : row) s += (s.empty() ? "" : " ") + b.second;
  return s;
}

void SetMoney(int n) {
  g_Player.SubMoney(g_Player.GetMoney());
  g_Player.AddMoney(n, false);
}

void SetResources(int nWorkers, int nMaterials) {
  g_Player.AddWorkers(nWorkers - g_Player.GetNumAvailableWorkers());
  g_Player.AddMaterials(nMaterials - g_Player.GetMaterials());
}

// The key's text from the pack takes exactly these arguments.
template <class... Args>
::testing::AssertionResult Formats(const char* sKey, const Args&... args) {
  if (!sKey) return ::testing::AssertionFailure() << "no key";
  char s[256];
  zifsprintf(s, sKey, args...);
  if (!*s) return ::testing::AssertionFailure() << sKey << " gives no text with its arguments";
  return ::testing::AssertionSuccess();
}

class BarMenusPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
    // The real bar and its menus in place of the harness's bar recorder.
    g_PlayParts.pBar = nullptr;
    Bar_RegisterPlayPart();
    BarMenu_RegisterPlotMenus();
    g_pBarRadiusLinks = &radius;
  }
  void TearDown() override {
    g_hWnd = nullptr;
    g_Bar.Term();
    g_pBarRadiusLinks = nullptr;
    BarMenu_UnregisterPlotMenus();
    Bar_UnregisterPlayPart();
  }

  // The level in normal play, its map open to the mouse.
  void Play(int nLevel, int nMode = 0) {
    g_hWnd = nullptr;
    ASSERT_TRUE(h.StartLevel(nLevel, nMode));
    // The bar posts its deferred menus to the game window, which the
    // harness has not opened.
    g_hWnd = HWND(&m_cWindow);
    h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
    ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 3000));
    h.Step();  // the frame that publishes the sub-state
    g_MapMgr.ClearIgnoreMouseEvents();
    g_MapMgr.ClearNoSelectOnAllPlots();
    SetMoney(200000);
    SetResources(40, 40000);
  }

  // An idle plot whose building is of the model (0: an empty lot), made the
  // owner's and put into the state.
  CMapPlot* Plot(int nModel, int nOwner, int nState = PLOTSTATE_NORMAL) {
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
      CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
      if (p->GetJobType() != JOBTYPE_NONE || p->GetHouseType() != (nModel ? HOUSE_TYPE_HOUSE : HOUSE_TYPE_LOT)) continue;
      if (nModel && p->GetHouseModel() != nModel) g_MapMgr.InitPlotHouse(i, nModel, nOwner);
      p->ChangeOwner(nOwner);
      p->SetState(nState);
      return p;
    }
    // No such building yet: an empty lot takes it.
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
      CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
      if (p->GetJobType() != JOBTYPE_NONE || p->GetHouseType() != HOUSE_TYPE_LOT) continue;
      g_MapMgr.InitPlotHouse(i, nModel, nOwner);
      p->ChangeOwner(nOwner);
      p->SetState(nState);
      return p;
    }
    return nullptr;
  }

  // Selects the plot and opens the menu at once.
  void Open(CMapPlot* pPlot, int nType) {
    ASSERT_NE(nullptr, pPlot);
    g_MapMgr.SetSelectedPlot(pPlot);
    ASSERT_TRUE(g_Bar.SetMenu(nType, false)) << nType;
  }

  // A button press: its command posted to the game window, which the play
  // screen hands to the bar; deferred menus follow on the same pass.
  void Press(int nID) {
    const size_t nSeen = h.handled.size();
    h.Post(nID);
    ASSERT_GT(h.handled.size(), nSeen);
    EXPECT_EQ(nID, h.handled[nSeen].first);
    EXPECT_EQ(nID, g_Bar.GetLastMenuCommandClicked()) << nID << " reached the bar";
  }
  void Settle() { h.Drain(); }
  // Hovers a button as the menu sees it.
  void Hover(int nID) { g_Bar.GetMenuMgr()->GetCurMenu()->OnButtonHoverChange(nID); }
  std::vector<std::string>& Talk() { return h.worker.talk; }

  PlayHarness h;
  FakeRadius radius;
  char m_cWindow = 0;
};

TEST_F(BarMenusPlot, PlotMenuRowsForTheTownThePlayerAndATutorial) {
  Play(4);
  CMapPlot* pLot = Plot(0, 0, PLOTSTATE_FORSALE);
  ASSERT_NE(nullptr, pLot);
  const int nValue = pLot->GetValue();
  ASSERT_GT(pLot->GetOfferLessPrice(), pLot->GetLowBallPrice());
  struct Case {
    int nOwner, nState, nMoney;
    const char* sRow;
  };
  const int nBetween = pLot->GetLowBallPrice();  // low-ball affordable, nothing else
  const Case cases[] = {
      {0, PLOTSTATE_FORSALE, 200000, "3041:549 3047:633 3048:717"},
      {0, PLOTSTATE_FORSALE, nBetween, "3041:549! 3047:633! 3048:717"},
      {0, PLOTSTATE_NORMAL, 200000, "3041:549! 3047:633! 3048:717!"},
      {1, PLOTSTATE_NORMAL, 0, "3042:414 3045:517 3050:635 3049:753 3046:871"},
      {1, PLOTSTATE_FORSALE, 0, "3043:414 3045:517! 3050:635! 3049:753! 3046:871!"},
  };
  for (const Case& c : cases) {
    pLot->ChangeOwner(c.nOwner);
    pLot->SetState(c.nState);
    SetMoney(c.nMoney);
    Open(pLot, BARMENU_PLOT);
    EXPECT_EQ(c.sRow, Row()) << "owner " << c.nOwner << " state " << c.nState << " money " << c.nMoney;
  }
  EXPECT_GT(nValue, nBetween);
}

TEST_F(BarMenusPlot, PlotMenuForemanAndPlateKeys) {
  Play(4);
  CMapPlot* pLot = Plot(0, 0, PLOTSTATE_NORMAL);
  Open(pLot, BARMENU_PLOT);
  CBarMenuBase* pMenu = g_Bar.GetMenuMgr()->GetCurMenu();
  int nMoney = 0;

  // The town's lot, not on the market.
  for (int nID : {3041, 3047, 3048}) {
    EXPECT_STREQ("Worker_LotNotForSale", CBarMenuPlot::GetDisabledClickTopic(nID));
    EXPECT_STREQ("ZPS_PLOT_8", CBarMenuPlot::GetButtonTextKey(nID, nMoney));
    EXPECT_EQ(-1, nMoney);
  }
  EXPECT_TRUE(Formats("ZPS_PLOT_8"));
  EXPECT_STREQ("ZPS_PLOT_4", CBarMenuPlot::GetButtonTextKey(0, nMoney));
  pMenu->OnDisabledButtonClick(3047);
  EXPECT_EQ(std::vector<std::string>{"Worker_LotNotForSale"}, Talk());

  // On the market but too dear: a price in the text.
  pLot->SetState(PLOTSTATE_FORSALE);
  SetMoney(0);
  EXPECT_STREQ("Worker_CantAffordLot", CBarMenuPlot::GetDisabledClickTopic(3041));
  EXPECT_STREQ("ZPS_PLOT_7", CBarMenuPlot::GetButtonTextKey(3041, nMoney));
  EXPECT_STREQ("ZPS_PLOT_20", CBarMenuPlot::GetButtonTextKey(3048, nMoney));
  EXPECT_EQ(pLot->GetLowBallPrice(), nMoney);
  EXPECT_STREQ("ZPS_PLOT_3", CBarMenuPlot::GetButtonTextKey(0, nMoney));
  EXPECT_EQ(pLot->GetValue(), nMoney);
  for (const char* sKey : {"ZPS_PLOT_3", "ZPS_PLOT_6", "ZPS_PLOT_19", "ZPS_PLOT_20"}) EXPECT_TRUE(Formats(sKey, "$1,250"));
  EXPECT_STREQ("Worker_NotTheOwnerOfLot", CBarMenuPlot::GetDisabledClickTopic(3045));

  // The player's lot on the market refuses everything; off it only Buy
  // makes him talk.
  pLot->ChangeOwner(1);
  pLot->SetState(PLOTSTATE_FORSALE);
  EXPECT_STREQ("Worker_CantPerformActionBecauseLotIsForSale", CBarMenuPlot::GetDisabledClickTopic(3045));
  EXPECT_STREQ("ZPS_PLOT_12", CBarMenuPlot::GetButtonTextKey(3045, nMoney));
  EXPECT_STREQ("ZPS_PLOT_1", CBarMenuPlot::GetButtonTextKey(0, nMoney));
  pLot->SetState(PLOTSTATE_NORMAL);
  EXPECT_STREQ("Worker_CantBuyLotBecauseYouOwnIt", CBarMenuPlot::GetDisabledClickTopic(3041));
  EXPECT_EQ(nullptr, CBarMenuPlot::GetDisabledClickTopic(3045));
  EXPECT_STREQ("ZPS_PLOT_25", CBarMenuPlot::GetButtonTextKey(3049, nMoney));
  for (int n : {1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26})
    EXPECT_TRUE(Formats(("ZPS_PLOT_" + std::to_string(n)).c_str())) << n;

}

TEST_F(BarMenusPlot, PlotMenuBuysTheLotAndOpensConstructMenus) {
  Play(4);
  CMapPlot* pLot = Plot(0, 0, PLOTSTATE_FORSALE);
  Open(pLot, BARMENU_PLOT);
  const int nMoney = g_Player.GetMoney(), nValue = pLot->GetValue();
  Press(3041);
  EXPECT_EQ(1, pLot->GetOwner());
  EXPECT_EQ(nMoney - nValue, g_Player.GetMoney());
  // A fresh plot menu for the player's lot, on the next message.
  EXPECT_EQ(BARMENU_PLOT, g_Bar.GetCurMenuType());
  EXPECT_EQ("3042:414 3045:517 3050:635 3049:753 3046:871", Row());
  const std::pair<int, int> opens[] = {{3045, 10}, {3046, 12}, {3049, 22}, {3050, 21}};
  for (const auto& o : opens) {
    Press(o.first);
    EXPECT_EQ(o.second, g_Bar.GetCurMenuType()) << o.first;
    Press(3354);
    EXPECT_EQ(BARMENU_PLOT, g_Bar.GetCurMenuType());
  }
}

TEST_F(BarMenusPlot, ConstructMenuRowsAndTheirForeman) {
  Play(16);
  for (int m = 1; m <= 30; m++) g_Player.SetBlueprintOwned(m);
  CMapPlot* pLot = Plot(0, 1);
  struct Case {
    int nType;
    const char* sRow;
  };
  const Case cases[] = {
      {BARMENU_CONSTRUCTBUILDING, "3202:407 3213:501 3214:595 3215:689 3216:783 3354:871"},
      {BARMENU_CONSTRUCTPARK, "3501:459 3502:548 3503:637 3504:726 3354:815"},
      {BARMENU_CONSTRUCTSHOP, "3601:469 3602:553 3603:637 3604:721 3354:805"},
      {BARMENU_CONSTRUCTHOUSE, "3061:400 3062:484 3063:568 3064:652 3065:736 3066:820 3354:904"},
      {BARMENU_CONSTRUCTHOUSEMORE, "3065:428 3066:498 3354:568"},
  };
  for (const Case& c : cases) {
    Open(pLot, c.nType);
    EXPECT_EQ(c.sRow, Row()) << c.nType;
  }

  // No workers: every model is refused, each menu in its own words.
  SetResources(0, 40000);
  const std::pair<int, const char*> cant[] = {{BARMENU_CONSTRUCTBUILDING, "Worker_CantConstructBuilding"},
                                              {BARMENU_CONSTRUCTPARK, "Worker_CantConstructPark"},
                                              {BARMENU_CONSTRUCTSHOP, "Worker_CantConstructShop"},
                                              {BARMENU_CONSTRUCTHOUSE, "Worker_CantConstructHouse"}};
  for (const auto& c : cant) {
    Open(pLot, c.first);
    Talk().clear();
    g_Bar.GetMenuMgr()->GetCurMenu()->OnDisabledButtonClick(3354);
    EXPECT_EQ(std::vector<std::string>{c.second}, Talk()) << c.first;
  }
  Open(pLot, BARMENU_CONSTRUCTPARK);
  EXPECT_EQ("3501:459! 3502:548! 3503:637! 3504:726! 3354:815", Row());

  // Plate keys by what is missing, house texts and building texts apart.
  SetResources(40, 40000);
  EXPECT_STREQ("ZPS_CONSTRUCT_BUILDING_2", CBarMenuConstruct::GetModelTextKey(23, false));
  EXPECT_STREQ("ZPS_CONSTRUCT_HOUSE_2", CBarMenuConstruct::GetModelTextKey(1, true));
  SetResources(0, 40000);
  EXPECT_STREQ("ZPS_CONSTRUCT_BUILDING_6", CBarMenuConstruct::GetModelTextKey(23, false));
  EXPECT_STREQ("ZPS_CONSTRUCT_HOUSE_5", CBarMenuConstruct::GetModelTextKey(1, true));
  SetResources(0, 0);
  EXPECT_STREQ("ZPS_CONSTRUCT_BUILDING_5", CBarMenuConstruct::GetModelTextKey(23, false));
  EXPECT_STREQ("ZPS_CONSTRUCT_HOUSE_4", CBarMenuConstruct::GetModelTextKey(1, true));
  SetResources(40, 0);
  EXPECT_STREQ("ZPS_CONSTRUCT_BUILDING_7", CBarMenuConstruct::GetModelTextKey(23, false));
  EXPECT_STREQ("ZPS_CONSTRUCT_HOUSE_6", CBarMenuConstruct::GetModelTextKey(1, true));
  for (int n = 2; n <= 8; n++) EXPECT_TRUE(Formats(("ZPS_CONSTRUCT_BUILDING_" + std::to_string(n)).c_str(), "Zen Park"));
  for (int n = 2; n <= 7; n++) EXPECT_TRUE(Formats(("ZPS_CONSTRUCT_HOUSE_" + std::to_string(n)).c_str(), "Villa"));
  for (const char* sKey : {"ZPS_CONSTRUCT_BUILDING_10", "ZPS_CONSTRUCT_PARK_10", "ZPS_CONSTRUCT_SHOP_10",
                           "ZPS_CONSTRUCT_HOUSE_10", "ZPS_CONSTRUCT_HOUSE_12"})
    EXPECT_TRUE(Formats(sKey, "NAME"));
  EXPECT_TRUE(Formats("ZPS_CONSTRUCT_HOUSE_13", "$1", "$2"));
}

TEST_F(BarMenusPlot, TutorialLevelsOfferLessAndTheForemanKeepsQuiet) {
  Play(1);
  // The town's lot and house: one Buy button each.
  Open(Plot(0, 0, PLOTSTATE_FORSALE), BARMENU_PLOT);
  EXPECT_EQ("3041:633", Row());
  Open(Plot(1, 0, PLOTSTATE_FORSALE), BARMENU_HOUSE);
  EXPECT_EQ("3024:633", Row());
  // While the tutorial runs nobody answers a disabled button.
  Open(Plot(0, 0, PLOTSTATE_NORMAL), BARMENU_PLOT);
  h.tips.bTutorial = true;
  EXPECT_TRUE(g_Bar.GetMenuMgr()->GetCurMenu()->OnDisabledButtonClick(3041));
  EXPECT_TRUE(Talk().empty());
  h.tips.bTutorial = false;
  g_Bar.GetMenuMgr()->GetCurMenu()->OnDisabledButtonClick(3041);
  EXPECT_EQ(std::vector<std::string>{"Worker_LotNotForSale"}, Talk());

  // The house construct menu has no Back on a tutorial level.
  CMapPlot* pLot = Plot(0, 1);
  Open(pLot, BARMENU_CONSTRUCTHOUSE);
  const std::string row = Row();
  EXPECT_EQ(std::string::npos, row.find("3354")) << row;
  EXPECT_EQ(0u, row.find("3061:400")) << row;
  EXPECT_NE(std::string::npos, row.find("3066:820")) << row;
  // A model without its blueprint is disabled and says so.
  int nMissing = 0;
  for (int m = 1; m <= 6; m++)
    if (!g_Player.IsBlueprintOwned(m)) nMissing = m;
  ASSERT_NE(0, nMissing) << "level 1 starts without some house blueprints";
  EXPECT_TRUE(CBarMenuBase::GetGuiMgr()->GetControlFromID(3060 + nMissing)->IsDisabled());
  EXPECT_STREQ("ZPS_CONSTRUCT_HOUSE_3", CBarMenuConstruct::GetModelTextKey(nMissing, true));
}

TEST_F(BarMenusPlot, RadiusPreviewFollowsTheHoveredModel) {
  Play(16);
  CMapPlot* pLot = Plot(0, 1);
  Open(pLot, BARMENU_CONSTRUCTPARK);
  Hover(3501);  // Play Park, appeal +5
  EXPECT_EQ(pLot, radius.pCenter);
  EXPECT_EQ(BARRADIUS_PLACEMENT, radius.nRadiusType);
  EXPECT_EQ(23, radius.nHover);
  Hover(3354);
  EXPECT_EQ(0, radius.nRadiusType);
  Hover(3504);
  EXPECT_EQ(26, radius.nHover);
  Hover(0);
  EXPECT_EQ(0, radius.nRadiusType);

  Open(pLot, BARMENU_CONSTRUCTBUILDING);
  Hover(3202);  // Workshop, appeal -5
  EXPECT_EQ(8, radius.nHover);
  // Leaving the menu leaves no preview behind.
  ASSERT_TRUE(g_Bar.SetMenu(BARMENU_PLOT, false));
  EXPECT_EQ(0, radius.nRadiusType);

  Open(pLot, BARMENU_CONSTRUCTSHOP);
  Hover(3601);  // a shop spreads no appeal
  EXPECT_EQ(0, radius.nRadiusType);
}

TEST_F(BarMenusPlot, HouseRowsGrowWithWhatTheLevelOffers) {
  struct Case {
    int nLevel, nMode;
    const char* sRow;
  };
  const Case cases[] = {
      {4, 0, "3025:489 3027:573 3028:657! 3029:781"},
      {5, 0, "3025:447 3027:531 3028:615! 3034:699 3029:823"},
      {13, 0, "3025:405 3027:489 3028:573! 3034:657 3030:741! 3029:865"},
      {3, 1, "3025:400 3027:484 3028:568! 3034:652 3030:736! 3035:820! 3029:944"},
  };
  Play(4);
  CMapPlot* pHousePlot = Plot(1, 1);
  // The level's offer decides the row: the level manager stands at each
  // case's level while the town stays.
  for (const Case& c : cases) {
    g_nPlayMode = c.nMode;
    g_LevelMgr.SetLevel(c.nLevel, c.nMode);
    Open(pHousePlot, BARMENU_HOUSE);
    EXPECT_EQ(c.sRow, Row()) << "level " << c.nLevel << " mode " << c.nMode;
  }
  g_nPlayMode = 0;
}

TEST_F(BarMenusPlot, HouseForemanAndPlateKeys) {
  Play(3, 1);
  CMapPlot* pHousePlot = Plot(1, 1);
  CHouse* pHouse = pHousePlot->GetHouse();
  Open(pHousePlot, BARMENU_HOUSE);
  int nMoney = 0;
  typedef std::vector<std::string> Topics;
  auto topics = [](int nID) {
    Topics t;
    for (const char* s : CBarMenuHouse::GetDisabledClickTopics(nID)) t.push_back(s);
    return t;
  };

  // Damaged: only Repair and Demolish have reasons of their own.
  pHousePlot->SetHouseDamage(1, 0);
  pHousePlot->SetState(PLOTSTATE_DAMAGED);
  EXPECT_EQ(Topics{"Worker_CantPerformActionBecauseHouseIsDamaged"}, topics(3027));
  EXPECT_EQ(Topics{"Worker_CantRepairHouse"}, topics(3028));
  EXPECT_EQ(Topics{"Worker_CantDemolishHouse"}, topics(3029));
  EXPECT_STREQ("ZPS_HOUSE_1", CBarMenuHouse::GetButtonTextKey(0, nMoney));
  EXPECT_STREQ("ZPS_HOUSE_16", CBarMenuHouse::GetButtonTextKey(3027, nMoney));
  pHouse->ClearDamage();
  pHousePlot->SetState(PLOTSTATE_NORMAL);

  // Sound: Repair has nothing to mend (the second line waits on the first).
  EXPECT_EQ((Topics{"Worker_HouseNotDamaged", "Worker_CantRepairHouse"}), topics(3028));
  EXPECT_STREQ("ZPS_HOUSE_25", CBarMenuHouse::GetButtonTextKey(3028, nMoney));
  pHouse->SetInspected();
  EXPECT_EQ(Topics{"Worker_HouseAlreadyInspected"}, topics(3030));
  EXPECT_STREQ("ZPS_HOUSE_36", CBarMenuHouse::GetButtonTextKey(3030, nMoney));
  pHouse->SetLandscaped(true);
  EXPECT_EQ(Topics{"Worker_HouseAlreadyLandscaped"}, topics(3035));
  EXPECT_STREQ("ZPS_HOUSE_65", CBarMenuHouse::GetButtonTextKey(3035, nMoney));
  EXPECT_EQ(Topics{"Worker_CantPaintHouse"}, topics(3034));
  EXPECT_EQ(Topics{"Worker_CantBuyHouseBecauseYouOwnIt"}, topics(3024));

  // At every upgrade: the button is disabled and the plate says so.
  while (pHouse->CanUpgradeAgain()) pHouse->IncUpgradeLevel();
  EXPECT_TRUE(pHouse->AreUpgradesAtMax());
  EXPECT_EQ(Topics{"Worker_HouseAlreadyAtMaxUpgrade"}, topics(3027));
  EXPECT_STREQ("ZPS_HOUSE_17", CBarMenuHouse::GetButtonTextKey(3027, nMoney));
  Open(pHousePlot, BARMENU_HOUSE);
  EXPECT_TRUE(CBarMenuBase::GetGuiMgr()->GetControlFromID(3027)->IsDisabled());

  // On the market: one answer for all.
  pHousePlot->SetState(PLOTSTATE_FORSALE);
  for (int nID : {3027, 3028, 3030, 3034, 3035})
    EXPECT_EQ(Topics{"Worker_CantPerformActionBecauseHouseIsForSale"}, topics(nID)) << nID;
  EXPECT_STREQ("ZPS_HOUSE_2", CBarMenuHouse::GetButtonTextKey(0, nMoney));

  // The town's house.
  pHousePlot->ChangeOwner(0);
  pHousePlot->SetState(PLOTSTATE_FORSALE);
  SetMoney(0);
  EXPECT_EQ(Topics{"Worker_CantAffordHouse"}, topics(3032));
  EXPECT_EQ(Topics{"Worker_NotTheOwnerOfHouse"}, topics(3027));
  EXPECT_STREQ("ZPS_HOUSE_8", CBarMenuHouse::GetButtonTextKey(3024, nMoney));
  EXPECT_EQ(pHouse->GetValue(0), nMoney);
  pHousePlot->SetState(PLOTSTATE_NORMAL);
  EXPECT_EQ(Topics{"Worker_HouseNotForSale"}, topics(3024));

  // Every key the house menu formats takes its arguments.
  for (int n : {4, 7, 8, 52, 53}) EXPECT_TRUE(Formats(("ZPS_HOUSE_" + std::to_string(n)).c_str(), "$9,999")) << n;
  EXPECT_TRUE(Formats("ZPS_HOUSE_14", "HOME GYM"));
  EXPECT_TRUE(Formats("ZPS_HOUSE_24", "PLUMBING"));
  for (int n = 1; n <= 65; n++) {
    if (n == 4 || n == 7 || n == 8 || n == 14 || n == 24 || n == 50 || n == 51 || n == 52 || n == 53) continue;
    EXPECT_TRUE(Formats(("ZPS_HOUSE_" + std::to_string(n)).c_str())) << n;
  }
  for (int n = 1; n <= 4; n++) EXPECT_TRUE(Formats(("ZPS_PAINT_" + std::to_string(n)).c_str())) << n;
}

TEST_F(BarMenusPlot, HouseActionsAskForTheNextMenuOnTheNextMessage) {
  Play(3, 1);
  CMapPlot* pHousePlot = Plot(1, 1);
  Open(pHousePlot, BARMENU_HOUSE);
  ASSERT_TRUE(pHousePlot->CanStartUpgradeJob());
  EXPECT_TRUE(g_Bar.OnCommand(3027));
  // Still the house menu until the posted menu arrives.
  EXPECT_EQ(BARMENU_HOUSE, g_Bar.GetCurMenuType());
  EXPECT_EQ(JOBTYPE_UPGRADE, pHousePlot->GetJobType());
  Settle();
  EXPECT_EQ(BARMENU_JOBINPROGRESS, h.handled.back().second);

  // Paint: the paint menu, then a colour starts the job.
  CMapPlot* pOther = Plot(2, 1);
  Open(pOther, BARMENU_HOUSE);
  Press(3034);
  ASSERT_EQ(BARMENU_PAINT, g_Bar.GetCurMenuType());
  EXPECT_EQ("3411:415 3412:499 3413:583 3414:667 3415:751 3354:835", Row());
  Press(3354);
  EXPECT_EQ(BARMENU_HOUSE, g_Bar.GetCurMenuType());
}

TEST_F(BarMenusPlot, PaintMenuColoursAndRefusals) {
  Play(3, 1);
  CMapPlot* pHousePlot = Plot(1, 1);
  CHouse* pHouse = pHousePlot->GetHouse();
  pHouse->SetPaintColor(PAINTCOLOR_BLUE);
  Open(pHousePlot, BARMENU_PAINT);
  EXPECT_EQ("3411:415 3412:499 3413:583! 3414:667 3415:751 3354:835", Row());
  // A painted house shows its rent as it is; an unpainted one with 5 more.
  EXPECT_EQ(0, CBarMenuPaint::GetPaintedExtraAppeal());
  g_Bar.GetMenuMgr()->GetCurMenu()->OnDisabledButtonClick(3413);
  EXPECT_EQ(std::vector<std::string>{"Worker_AlreadyPaintedThatColor"}, Talk());
  char sBlue[32];
  snprintf(sBlue, sizeof(sBlue), "%s", CHouse::GetPaintColorNameForText(PAINTCOLOR_BLUE));
  EXPECT_TRUE(Formats("ZPS_PAINT_6", (const char*)sBlue));
  EXPECT_TRUE(Formats("ZPS_PAINT_7", (const char*)sBlue));
  EXPECT_TRUE(Formats("ZPS_PAINT_5"));

  // Short of workers: the colour starts nothing and the house menu returns.
  SetResources(0, 40000);
  Press(3411);
  EXPECT_EQ(JOBTYPE_NONE, pHousePlot->GetJobType());
  EXPECT_EQ(BARMENU_HOUSE, g_Bar.GetCurMenuType());

  // Another colour for a painted house is a full paint job.
  SetResources(40, 40000);
  pHouse->SetPaintColor(PAINTCOLOR_NONE);
  Open(pHousePlot, BARMENU_PAINT);
  EXPECT_EQ(5, CBarMenuPaint::GetPaintedExtraAppeal());
  const int nMaterials = g_Player.GetMaterials();
  Press(3415);
  EXPECT_EQ(JOBTYPE_PAINT, pHousePlot->GetJobType());
  EXPECT_LT(g_Player.GetMaterials(), nMaterials);
}

// The player's road in level 1: a click on the lot, the construct menu, a
// house; the job menu takes the bar at once, and when the job ends the bar
// shows the new house's menu.
TEST_F(BarMenusPlot, LevelOneLotToHouseAtTheCommandLevel) {
  Play(1);
  CMapPlot* pLot = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots() && !pLot; i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->GetHouseModel() == 0 && p->GetOwner() == 1 && p->GetState() == 0) pLot = p;
  }
  ASSERT_NE(nullptr, pLot);
  h.Click(pLot->GetMapX(), pLot->GetMapY());
  Settle();
  ASSERT_EQ(pLot, g_MapMgr.GetSelectedPlot());
  ASSERT_EQ(BARMENU_PLOT, g_Bar.GetCurMenuType());
  Press(3045);
  ASSERT_EQ(BARMENU_CONSTRUCTHOUSE, g_Bar.GetCurMenuType());
  ASSERT_TRUE(pLot->CanStartConstructJob(1));

  // The job menu is opened at once, inside the command.
  const size_t nSeen = h.handled.size();
  EXPECT_TRUE(g_Bar.OnCommand(3061));
  EXPECT_EQ(JOBTYPE_CONSTRUCT, pLot->GetJobType());
  EXPECT_NE(BARMENU_CONSTRUCTHOUSE, g_Bar.GetCurMenuType());
  h.Drain();
  for (size_t i = nSeen; i < h.handled.size(); i++) EXPECT_NE(BARCMD_SET_MENU, h.handled[i].first);

  ASSERT_TRUE(h.RunUntil(
      [&] {
        Settle();
        return pLot->GetJobType() == JOBTYPE_NONE;
      },
      120000, 100));
  Settle();
  EXPECT_EQ(1, pLot->GetHouseModel());
  // The job menu hands the bar to the plot's menu when its job is done;
  // while the job menu is not built into this program the test does that.
  if (g_Bar.GetCurMenuType() == 0) {
    g_MapMgr.SetBarMenuForPlot(pLot, true);
    Settle();
  }
  EXPECT_EQ(BARMENU_HOUSE, g_Bar.GetCurMenuType());
  EXPECT_NE(std::string::npos, Row().find("3025:489"));
}


// Words that say what is true: the foreman names what a construction
// lacks (the workers, the blueprint, the materials, or the three together,
// each in a line of the pack's talk file that says so), and the panel of a
// house that cannot be upgraded says why rather than inviting an upgrade.
std::string FirstWorkerLine(const char* sTopic) {
  std::unique_ptr<CTalkGroup> p(new CTalkGroup);
  if (!p->Init("Worker", "Talks\\Worker.zif")) return "";
  CTalkTopic* pTopic = p->GetTopic(sTopic);
  CTalkItem* pItem = pTopic ? pTopic->GetFirstItem() : nullptr;
  return pItem ? pItem->GetString() : std::string();
}

TEST_F(BarMenusPlot, TheForemanSaysWhatAConstructionLacks) {
  Play(8);
  CMapPlot* pLot = Plot(0, 1);
  ASSERT_NE(nullptr, pLot);
  // Models of the construct menus (the menu, its first button and model,
  // the menu's own topic): one whose blueprint is on file, one whose is not.
  struct Kind {
    int nMenu, nFirstID, nFirstModel, nModels;
    const char* sTopic;
  };
  const Kind kinds[] = {{BARMENU_CONSTRUCTHOUSE, 3061, 1, 6, "Worker_CantConstructHouse"},
                        {BARMENU_CONSTRUCTPARK, 3501, 23, 4, "Worker_CantConstructPark"},
                        {BARMENU_CONSTRUCTSHOP, 3601, 27, 4, "Worker_CantConstructShop"}};
  struct Pick {
    const Kind* pKind = nullptr;
    int nModel = 0;
  } owned, missing;
  for (const Kind& k : kinds)
    for (int i = 0; i < k.nModels; i++) {
      Pick& p = g_Player.IsBlueprintOwned(k.nFirstModel + i) ? owned : missing;
      if (!p.pKind) p = {&k, k.nFirstModel + i};
    }
  ASSERT_NE(nullptr, owned.pKind);
  ASSERT_NE(nullptr, missing.pKind) << "level 8 starts without some blueprint";

  // What is short, the topic, and words its line must (and must not) hold.
  struct Case {
    bool bWorkers, bMaterials, bBlueprint;
    const char* sTopic;
    std::vector<const char*> says, never;
  } cases[] = {
      {false, true, true, "Worker_CantConstruct_Workers", {"workers"}, {"blueprint", "materials"}},
      {true, false, true, "Worker_CantConstruct_Materials", {"materials"}, {"blueprint", "workers"}},
      {true, true, false, "Worker_CantConstruct_Blueprint", {"blueprint"}, {"workers", "materials"}},
      {false, false, true, "Worker_CantConstruct_WorkersMaterials", {"workers", "materials"}, {"blueprint"}},
      {false, true, false, "Worker_CantConstruct_BlueprintWorkers", {"blueprint", "workers"}, {"materials"}},
      {true, false, false, "Worker_CantConstruct_BlueprintMaterials", {"blueprint", "materials"}, {"workers"}},
      {false, false, false, missing.pKind->sTopic, {"blueprint", "workers", "materials"}, {}},
  };
  for (const Case& c : cases) {
    const Pick& pick = c.bBlueprint ? owned : missing;
    const int nModel = pick.nModel;
    int nWorkers = 0, nMaterials = 0, nSeconds = 0;
    ASSERT_TRUE(pLot->GetConstructJobResources(nModel, nWorkers, nMaterials, nSeconds));
    ASSERT_GT(nWorkers, 0);
    ASSERT_GT(nMaterials, 0);
    SetResources(c.bWorkers ? nWorkers : nWorkers - 1, c.bMaterials ? nMaterials + 200 : nMaterials - 1);
    Open(pLot, pick.pKind->nMenu);
    Talk().clear();
    const int nButton = pick.pKind->nFirstID + nModel - pick.pKind->nFirstModel;
    EXPECT_TRUE(g_Bar.GetMenuMgr()->GetCurMenu()->OnDisabledButtonClick(nButton));
    EXPECT_EQ(std::vector<std::string>{c.sTopic}, Talk()) << c.sTopic;
    const std::string sLine = FirstWorkerLine(c.sTopic);
    EXPECT_FALSE(sLine.empty()) << c.sTopic << " is in the foreman's talk file";
    for (const char* s : c.says) EXPECT_NE(sLine.find(s), std::string::npos) << c.sTopic << ": " << sLine;
    for (const char* s : c.never) EXPECT_EQ(sLine.find(s), std::string::npos) << c.sTopic << ": " << sLine;
  }
}

// The player's own building of the model, made on a lot when the town has
// none; every other one of the model goes to the town, so that the player
// owns exactly one (bOwn) or none.
void OwnOne(int nModel, bool bOwn) {
  CMapPlot* pMine = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->GetHouseModel() != nModel) continue;
    p->ChangeOwner(bOwn && !pMine ? 1 : 0);
    if (bOwn && !pMine) pMine = p;
  }
  for (int i = g_MapMgr.GetNumPlots() - 1; i >= 0 && bOwn && !pMine; i--) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->GetHouseType() != HOUSE_TYPE_LOT || p->GetJobType() != JOBTYPE_NONE) continue;
    g_MapMgr.InitPlotHouse(i, nModel, 1);
    p->ChangeOwner(1);
    pMine = p;
  }
}

// A click on a greyed button of the real bar gets the foreman's real
// reason: the lot is not the player's, or what the panel marks short
// (free workers, materials, the town building the job needs, a permit).
// The button is clicked where it is drawn, as the player clicks it.
TEST_F(BarMenusPlot, TheForemanGivesTheRealReasonForEachGreyedJob) {
  BarMenuBuilding_Register();
  Play(35);
  ASSERT_TRUE(g_LevelMgr.IsPaintAvailable() && g_LevelMgr.IsInspectionAvailable() &&
              g_LevelMgr.IsLandscapeAvailable());
  enum Short { kNone = 0, kWorkers = 1, kMaterials = 2, kHelper = 4 };
  struct Case {
    const char* sJob;
    int nModel, nOwner, nState, nMenu, nButton, nShort;
    const char* sTopic;
  } cases[] = {
      {"repair", 1, 1, PLOTSTATE_DAMAGED, BARMENU_HOUSE, BARHOUSE_REPAIR, kWorkers, "Worker_Short_Workers"},
      {"repair", 1, 1, PLOTSTATE_DAMAGED, BARMENU_HOUSE, BARHOUSE_REPAIR, kMaterials, "Worker_Short_Materials"},
      {"repair", 1, 1, PLOTSTATE_DAMAGED, BARMENU_HOUSE, BARHOUSE_REPAIR, kWorkers | kMaterials,
       "Worker_Short_WorkersMaterials"},
      {"upgrade", 1, 1, PLOTSTATE_NORMAL, BARMENU_HOUSE, BARHOUSE_UPGRADE, kWorkers, "Worker_Short_Workers"},
      {"upgrade", 1, 1, PLOTSTATE_NORMAL, BARMENU_HOUSE, BARHOUSE_UPGRADE, kMaterials, "Worker_Short_Materials"},
      {"paint", 1, 1, PLOTSTATE_NORMAL, BARMENU_HOUSE, BARHOUSE_PAINT, kWorkers, "Worker_Short_Workers"},
      {"paint", 1, 1, PLOTSTATE_NORMAL, BARMENU_HOUSE, BARHOUSE_PAINT, kMaterials, "Worker_Short_Materials"},
      {"demolish", 1, 1, PLOTSTATE_NORMAL, BARMENU_HOUSE, BARHOUSE_DEMOLISH, kWorkers, "Worker_Short_Workers"},
      {"inspect", 1, 1, PLOTSTATE_NORMAL, BARMENU_HOUSE, BARHOUSE_INSPECT, kWorkers, "Worker_Short_Workers"},
      {"inspect", 1, 1, PLOTSTATE_NORMAL, BARMENU_HOUSE, BARHOUSE_INSPECT, kHelper, "Worker_Short_Workshop"},
      {"landscape", 1, 1, PLOTSTATE_NORMAL, BARMENU_HOUSE, BARHOUSE_LANDSCAPE, kMaterials, "Worker_Short_Materials"},
      {"landscape", 1, 1, PLOTSTATE_NORMAL, BARMENU_HOUSE, BARHOUSE_LANDSCAPE, kHelper, "Worker_Short_GardenCenter"},
      {"clean, the town's park", 23, 0, PLOTSTATE_PARKDIRTY, BARMENU_PARK, BARCMD_PARK_CLEAN, kNone,
       "Worker_NotTheOwnerOfLot"},
      {"clean", 23, 1, PLOTSTATE_PARKDIRTY, BARMENU_PARK, BARCMD_PARK_CLEAN, kWorkers, "Worker_Short_Workers"},
      {"demolish, the town's park", 23, 0, PLOTSTATE_NORMAL, BARMENU_PARK, BARCMD_PARK_DEMOLISH, kNone,
       "Worker_NotTheOwnerOfLot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sJob) + " -> " + c.sTopic);
    // The town buildings a job needs; a Garden Center would clean a dirty
    // park and a Business Center staff a shop on their own.
    const bool bHouse = HD_GetTypeFromModel(c.nModel) == HOUSE_TYPE_HOUSE;
    OwnOne(HOUSE_MODEL_WORKSHOP, !(c.nShort & kHelper));
    OwnOne(HOUSE_MODEL_GARDEN, bHouse && !(c.nShort & kHelper));
    OwnOne(HOUSE_MODEL_BUSINESS, false);
    // The plot: a house takes the model; a park, shop or building stands
    // on an empty lot.
    CMapPlot* pPlot = nullptr;
    if (bHouse) {
      pPlot = Plot(c.nModel, c.nOwner, c.nState);
    } else {
      for (int i = 0; i < g_MapMgr.GetNumPlots() && !pPlot; i++) {
        CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
        if (p->GetHouseType() != HOUSE_TYPE_LOT || p->GetJobType() != JOBTYPE_NONE) continue;
        g_MapMgr.InitPlotHouse(i, c.nModel, c.nOwner);
        p->ChangeOwner(c.nOwner);
        p->SetState(c.nState);
        pPlot = p;
      }
    }
    ASSERT_NE(nullptr, pPlot);
    if (c.nState == PLOTSTATE_DAMAGED) pPlot->SetHouseDamage(1, 0);
    // Plenty of everything, then take away what the case lacks.
    SetResources(40, 40000);
    Open(pPlot, c.nMenu);
    if (c.nShort & kWorkers) SetResources(0, 40000);
    if (c.nShort & kMaterials) SetResources((c.nShort & kWorkers) ? 0 : 40, 0);
    Open(pPlot, c.nMenu);
    CZepGuiCtrl* pButton = CBarMenuBase::GetGuiMgr()->GetControlFromID(c.nButton);
    ASSERT_NE(nullptr, pButton) << "no button " << c.nButton;
    ASSERT_TRUE(pButton->IsDisabled());
    const RECT rc = pButton->GetRect();
    const int x = (rc.left + rc.right + 1) / 2, y = (rc.top + rc.bottom + 1) / 2;
    Talk().clear();
    h.SetPointer(x, y);
    h.Click(x, y);
    h.Step();
    EXPECT_EQ(std::vector<std::string>{c.sTopic}, Talk());
    const std::string sLine = FirstWorkerLine(c.sTopic);
    EXPECT_FALSE(sLine.empty()) << c.sTopic << " is in the foreman's talk file";
    // No line of the reason names a want that the case does not have.
    if (!(c.nShort & kMaterials)) {
      EXPECT_EQ(std::string::npos, sLine.find("material")) << sLine;
    }
    EXPECT_EQ(std::string::npos, sLine.find("money")) << sLine;
    if (pPlot->GetHouse()) pPlot->GetHouse()->ClearDamage();
    pPlot->SetState(PLOTSTATE_NORMAL);
    pPlot->ChangeOwner(0);
  }
  for (int n : {BARMENU_BUILDING, BARMENU_PARK, BARMENU_SHOP}) BarMenu_SetMaker(n, nullptr);
}

TEST_F(BarMenusPlot, AHousePanelInvitesAnUpgradeOnlyWhenOneCanBeMade) {
  Play(35);
  const int kPalace = 6;
  CMapPlot* pPlot = Plot(kPalace, 1);
  ASSERT_NE(nullptr, pPlot);
  SetResources(40, 40000);
  int nMoney = 0;
  Open(pPlot, BARMENU_HOUSE);
  ASSERT_TRUE(CBarMenuHouse::CanUpgrade(pPlot, pPlot->GetHouse()));
  EXPECT_STREQ("ZPS_HOUSE_3", CBarMenuHouse::GetButtonTextKey(0, nMoney)) << "Upgrade it to raise the rent";

  // Short of workers: Upgrade is greyed and the panel says why.
  g_Player.AddWorkers(-g_Player.GetNumAvailableWorkers());
  Open(pPlot, BARMENU_HOUSE);
  EXPECT_STREQ("ZPS_HOUSE_20", CBarMenuHouse::GetButtonTextKey(0, nMoney));

  // Every upgrade taken: the panel says so.
  g_Player.AddWorkers(40);
  while (pPlot->GetHouse()->IncUpgradeLevel()) {
  }
  ASSERT_TRUE(pPlot->GetHouse()->AreUpgradesAtMax());
  Open(pPlot, BARMENU_HOUSE);
  EXPECT_FALSE(CBarMenuHouse::CanUpgrade(pPlot, pPlot->GetHouse()));
  EXPECT_STREQ("ZPS_HOUSE_17", CBarMenuHouse::GetButtonTextKey(0, nMoney)) << "every upgrade it can take";
}

}  // namespace
