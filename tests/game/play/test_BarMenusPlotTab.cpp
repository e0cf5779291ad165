// The plot tab's building, park and shop menus and its offer, tax and
// buy-house menus on the real engine core, town map, player and bar: which
// buttons each plot gets and where, what a click does to the town, the money
// meter under the pointer, and the foreman's remarks on disabled buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Visual.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuBuilding.h"
#include "game/play/BarMenuMgr.h"
#include "game/play/BarMenuOffer.h"
#include "game/play/BarPlayLinks.h"
#include "game/play/BarTab.h"
#include "game/play/PlayParts.h"
#include "game/play/SpriteNum.h"
#include "game/sim/House.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "tests/game/sim/MapTestEnv.h"

namespace {

class FakePlotTabPlay : public CBarPlayLinks {
 public:
  CZepGuiMgr* GetZepGui() override { return pGui; }
  void SetCursor(int, int) override {}
  void UpdateGoals() override {}
  CZepGuiMgr* pGui = nullptr;
};

class FakeForeman : public CPersonPart {
 public:
  bool Init(int, bool) override { return true; }
  void Term() override {}
  void Update() override {}
  void SetAlwaysAppear() override {}
  bool IsTalking() override { return false; }
  bool IsReallyTalking() override { return false; }
  void DoTalkClick() override {}
  void EndTalkingDelay(DWORD) override {}
  DWORD GetTalkStopTime() override { return 0; }
  bool StartTalking(const char* sTopic, DWORD) override {
    talk.push_back(sTopic);
    return true;
  }
  void OnScreenChange() override {}
  std::vector<std::string> talk;
};

class FakeTips : public CTipPart {
 public:
  bool Init() override { return true; }
  void Term() override {}
  void ReInitForLevel(int) override {}
  void Update() override {}
  bool IsTutorialActive() override { return bActive; }
  bool bActive = false;
};

const int kBank = 7, kWorkshop = 8, kCostMart = 18, kPark = 23, kShop = 27, kBungalow = 1;

class PlotMenusTest : public maptest::MapTest {
 protected:
  void SetUp() override {
    maptest::MapTest::SetUp();
    ASSERT_NE(m_Trov.GetLogicMgr()->AddLogic(ZepGui_SpriteButtonLogic, ZEPGUI_SPRITEBUTTON_LOGIC_NAME, 0), nullptr);
    ASSERT_NE(m_Trov.GetLogicMgr()->AddLogic(maptest::NoLogic, "BarTabHeaderLogic", 0), nullptr);
    // The meter's own logic belongs to the progress menus; here it idles.
    ASSERT_NE(m_Trov.GetLogicMgr()->AddLogic(maptest::NoLogic, "BarMenuBankJobMeterLogic", 0), nullptr);
    for (const char* s : {"ACCEPT", "REJECT", "PAYTAXES", "INCREASE", "DECREASE", "BUY", "DEMOLISH", "DONATE",
                          "UNDONATE", "LIGHTNING", "CLEAN", "ASSIGN"})
      MakeSet((std::string("GAME_BAR_BUTTONS_") + s).c_str(), {1, 2, 3, 4}, 70, 40);
    MakeSet("GAME_BAR_MENUS_PLATES", {1, 2}, 1002, 120);
    MakeSet("GAME_BAR_METERS_MONEY", {1, 2}, 60, 10);
    MakeSet("GAME_BAR_METERS", {1, 2}, 60, 10);
    MakeSet("GAME_BAR_NUMBERS_OFFER", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 10, 14);
    for (const char* s : {"GAME_BAR_TABS_MONEY", "GAME_BAR_TABS_WORKERS", "GAME_BAR_TABS_MATERIALS",
                          "GAME_BAR_TABS_BLUEPRINTS", "GAME_BAR_TABS_PLOT"})
      MakeSet(s, {2, 3, 4}, 150, 40);
    BarMenuBuilding_Register();
    BarMenuOffer_Register();
    m_Gui.Init(nullptr, nullptr);
    m_Play.pGui = &m_Gui;
    g_pBarPlayLinks = &m_Play;
    g_PlayParts.pWorker = &m_Foreman;
    g_PlayParts.pTips = &m_Tips;
    m_hOldWnd = g_hWnd;
    g_hWnd = HWND(&m_Wnd);
    ASSERT_TRUE(g_Bar.Init(1, 1));
    Town(maptest::Row(5));
    g_Player.AddWorkers(12);
  }
  void TearDown() override {
    g_Bar.Term();
    m_Gui.Term();
    for (int n = 1; n <= BARMENU_NUM_TYPES; n++) BarMenu_SetMaker(n, nullptr);
    g_pBarPlayLinks = nullptr;
    g_PlayParts.pWorker = nullptr;
    g_PlayParts.pTips = nullptr;
    g_hWnd = m_hOldWnd;
    g_nLevel = 1;
    maptest::MapTest::TearDown();
  }
  // Selects plot i and opens menu nType on it.
  CBarMenuBase* Open(int i, int nType) {
    g_MapMgr.SetSelectedPlot(Plot(i));
    EXPECT_TRUE(g_Bar.SetMenu(nType, false)) << nType;
    return g_Bar.GetMenuMgr()->GetCurMenu();
  }
  // The menu's buttons: (id, x, disabled), in the GUI's order.
  std::vector<std::vector<int>> Buttons() {
    std::vector<std::vector<int>> out;
    for (int nID = 3300; nID < 3900; nID++)
      if (CZepGuiCtrl* p = m_Gui.GetControlFromID(nID)) {
        const RECT rc = p->GetRect();
        out.push_back({nID, int(rc.left + rc.right + 1) / 2, p->IsDisabled() ? 1 : 0});
      }
    return out;
  }
  // The pointer rests on (x, y) and the menu notices it.
  void Hover(CBarMenuBase* pMenu, int x, int y) {
    m_Links.xCursor = m_Links.xMouse = x;
    m_Links.yCursor = m_Links.yMouse = y;
    pMenu->Update();
  }
  static void BarFramePass() { g_Trov.GetDynamicMgr()->Update(0); }
  static CSprite* Meter(DWORD dwID) { return g_Trov.GetDynamicMgr()->GetSpriteFromID(dwID); }
  std::vector<std::pair<int, bool>>& Menus() { return m_Map.menus; }

  CZepGuiMgr m_Gui;
  FakePlotTabPlay m_Play;
  FakeForeman m_Foreman;
  FakeTips m_Tips;
  HWND m_hOldWnd = nullptr;
};

typedef std::vector<std::vector<int>> Rows;

TEST_F(PlotMenusTest, BankDemolishEndsTheInterestJobThenDemolishes) {
  Build(0, kBank);
  ASSERT_TRUE(Plot(0)->StartInterestJob());
  CBarMenuBase* pMenu = Open(0, BARMENU_BUILDING);
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(Buttons(), (Rows{{BARCMD_BUILDING_DEMOLISH, 625, 0}}));
  ASSERT_TRUE(pMenu->OnCommand(BARCMD_BUILDING_DEMOLISH));
  EXPECT_EQ(Plot(0)->GetJobType(), JOBTYPE_DEMOLISH);
  ASSERT_FALSE(Menus().empty());
  EXPECT_EQ(Menus().back(), std::make_pair(int(BARMENU_JOBINPROGRESS), true));
  EXPECT_FALSE(pMenu->OnCommand(3999)) << "another id is not the menu's";
}

TEST_F(PlotMenusTest, LightningRodByModeAndLevelAndMoney) {
  Build(0, kWorkshop);
  struct Case {
    int nMode, nLevel;
    bool bOffered;
  } cases[] = {{0, 17, false}, {0, 18, true}, {1, 2, false}, {1, 3, true}};
  for (const Case& c : cases) {
    g_nPlayMode = c.nMode;
    g_nLevel = c.nLevel;
    Open(0, BARMENU_BUILDING);
    const Rows want = c.bOffered ? Rows{{BARCMD_BUILDING_DEMOLISH, 585, 0}, {BARCMD_BUILDING_LIGHTNING, 665, 1}}
                                 : Rows{{BARCMD_BUILDING_DEMOLISH, 625, 0}};
    EXPECT_EQ(Buttons(), want) << c.nMode << " " << c.nLevel;
  }
  // Short of the price by one: disabled, and a click that still arrives buys
  // nothing and sounds nothing.
  g_Player.AddMoney(74999, false);
  CBarMenuBase* pMenu = Open(0, BARMENU_BUILDING);
  EXPECT_EQ(Buttons()[1][2], 1);
  EXPECT_TRUE(pMenu->OnCommand(BARCMD_BUILDING_LIGHTNING));
  EXPECT_FALSE(Plot(0)->GetHouse()->IsLightning());
  EXPECT_EQ(g_Player.GetMoney(), 74999);
  // With exactly the price: enabled, bought, nothing left, and the rebuilt
  // menu shows only Demolish in the middle.
  g_Player.AddMoney(1, false);
  pMenu = Open(0, BARMENU_BUILDING);
  EXPECT_EQ(Buttons()[1][2], 0);
  EXPECT_TRUE(pMenu->OnCommand(BARCMD_BUILDING_LIGHTNING));
  EXPECT_TRUE(Plot(0)->GetHouse()->IsLightning());
  EXPECT_EQ(g_Player.GetMoney(), 0);
  Open(0, BARMENU_BUILDING);
  EXPECT_EQ(Buttons(), (Rows{{BARCMD_BUILDING_DEMOLISH, 625, 0}}));
  // On a level that offers no rod its command buys none, whatever button
  // sent it.
  Build(1, kWorkshop);
  g_Player.AddMoney(75000, false);
  g_nPlayMode = 0;
  g_nLevel = 17;
  pMenu = Open(1, BARMENU_BUILDING);
  EXPECT_TRUE(pMenu->OnCommand(BARCMD_BUILDING_LIGHTNING));
  EXPECT_FALSE(Plot(1)->GetHouse()->IsLightning());
  EXPECT_EQ(g_Player.GetMoney(), 75000);
}

TEST_F(PlotMenusTest, DonationOnlyFromLevel999) {
  Build(0, kBank);
  g_nLevel = 998;
  Open(0, BARMENU_BUILDING);
  EXPECT_EQ(Buttons().size(), 1u);
  g_nLevel = 999;
  CBarMenuBase* pMenu = Open(0, BARMENU_BUILDING);
  EXPECT_EQ(Buttons(), (Rows{{BARCMD_BUILDING_DEMOLISH, 585, 0}, {BARCMD_BUILDING_DONATE, 665, 0}}));
  EXPECT_TRUE(pMenu->OnCommand(BARCMD_BUILDING_DONATE));
  EXPECT_TRUE(Plot(0)->GetHouse()->IsDonating());
  pMenu = Open(0, BARMENU_BUILDING);
  EXPECT_EQ(Buttons()[1][0], BARCMD_BUILDING_UNDONATE);
  EXPECT_TRUE(pMenu->OnCommand(BARCMD_BUILDING_UNDONATE));
  EXPECT_FALSE(Plot(0)->GetHouse()->IsDonating());
}

TEST_F(PlotMenusTest, MoneyMeterHidesUnderDemolishAndInHelpWanted) {
  for (int nModel : {kBank, kCostMart}) {
    Build(0, nModel);
    CBarMenuBase* pMenu = Open(0, BARMENU_BUILDING);
    ASSERT_NE(Meter(BARMENU_MONEY_METER_FILL_ID), nullptr) << nModel;
    ASSERT_NE(Meter(BARMENU_MONEY_METER_FRAME_ID), nullptr) << nModel;
    Hover(pMenu, 625, 704);
    ASSERT_EQ(pMenu->GetMouseID(), BARCMD_BUILDING_DEMOLISH);
    EXPECT_TRUE(Meter(BARMENU_MONEY_METER_FILL_ID)->IsDrawFlagSet(VISUAL_HIDDEN));
    EXPECT_TRUE(Meter(BARMENU_MONEY_METER_FRAME_ID)->IsDrawFlagSet(VISUAL_HIDDEN));
    EXPECT_EQ(Meter(BARMENU_MONEY_METER_FILL_ID)->GetLogic()->m_aryVars[0], 1u) << "the logic keeps it hidden";
    Hover(pMenu, 400, 704);
    ASSERT_EQ(pMenu->GetMouseID(), 0);
    EXPECT_FALSE(Meter(BARMENU_MONEY_METER_FILL_ID)->IsDrawFlagSet(VISUAL_HIDDEN));
    EXPECT_FALSE(Meter(BARMENU_MONEY_METER_FRAME_ID)->IsDrawFlagSet(VISUAL_HIDDEN));
  }
  // A Workshop has no meter.
  Build(1, kWorkshop);
  Open(1, BARMENU_BUILDING);
  BarFramePass();
  EXPECT_EQ(Meter(BARMENU_MONEY_METER_FILL_ID), nullptr);
  // A shop that wants help: the Assign button, and no meter on its plate.
  Build(2, kShop);
  Plot(2)->SetState(13);
  CBarMenuBase* pShop = Open(2, BARMENU_SHOP);
  EXPECT_EQ(Buttons(), (Rows{{BARCMD_SHOP_DEMOLISH, 667, 0}, {BARCMD_SHOP_ASSIGN, 583, 0}}));
  Hover(pShop, 400, 704);
  EXPECT_TRUE(Meter(BARMENU_MONEY_METER_FILL_ID)->IsDrawFlagSet(VISUAL_HIDDEN));
  EXPECT_TRUE(pShop->OnCommand(BARCMD_SHOP_ASSIGN));
  EXPECT_EQ(Plot(2)->GetJobType(), JOBTYPE_ASSIGN);
}

TEST_F(PlotMenusTest, ParkAndShopRows) {
  Build(0, kPark);
  Build(1, kShop);
  Open(0, BARMENU_PARK);
  EXPECT_EQ(Buttons(), (Rows{{BARCMD_PARK_DEMOLISH, 625, 0}}));
  Plot(0)->SetState(14);
  CBarMenuBase* pMenu = Open(0, BARMENU_PARK);
  EXPECT_EQ(Buttons(), (Rows{{BARCMD_PARK_DEMOLISH, 667, 0}, {BARCMD_PARK_CLEAN, 583, 0}}));
  EXPECT_TRUE(pMenu->OnCommand(BARCMD_PARK_CLEAN));
  EXPECT_EQ(Plot(0)->GetJobType(), JOBTYPE_CLEAN);
  Open(1, BARMENU_SHOP);
  EXPECT_EQ(Buttons(), (Rows{{BARCMD_SHOP_DEMOLISH, 625, 0}}));
  // A park menu does not open on a shop.
  EXPECT_FALSE(g_Bar.SetMenu(BARMENU_PARK, false));
  EXPECT_EQ(g_Bar.GetCurMenuType(), 0);
}

TEST_F(PlotMenusTest, ForemanExplainsDisabledButtonsOutsideTheTutorial) {
  Build(0, kBank, 0);  // the town's: not the player's to pull down, and the foreman says so
  Build(1, kPark, 0);
  Build(2, kShop, 0);
  struct Case {
    int nPlot, nType, nButton;
    const char* sTopic;
  } cases[] = {{0, BARMENU_BUILDING, BARCMD_BUILDING_DEMOLISH, "Worker_NotTheOwnerOfLot"},
               {1, BARMENU_PARK, BARCMD_PARK_DEMOLISH, "Worker_NotTheOwnerOfLot"},
               {2, BARMENU_SHOP, BARCMD_SHOP_DEMOLISH, "Worker_NotTheOwnerOfLot"}};
  for (const Case& c : cases) {
    CBarMenuBase* pMenu = Open(c.nPlot, c.nType);
    EXPECT_EQ(Buttons(), (Rows{{c.nButton, 625, 1}})) << c.sTopic;
    m_Foreman.talk.clear();
    EXPECT_TRUE(pMenu->OnDisabledButtonClick(c.nButton));
    EXPECT_EQ(m_Foreman.talk, std::vector<std::string>{c.sTopic});
  }
  // On a tutorial level while its tutorial runs, nothing is said.
  g_LevelMgr.SetLevel(1, 0);
  m_Tips.bActive = true;
  m_Foreman.talk.clear();
  CBarMenuBase* pMenu = Open(0, BARMENU_BUILDING);
  EXPECT_FALSE(pMenu->OnDisabledButtonClick(BARCMD_BUILDING_DEMOLISH));
  EXPECT_TRUE(m_Foreman.talk.empty());
}

TEST_F(PlotMenusTest, DescriptionKeys) {
  const std::pair<int, std::string> cases[] = {{7, "ZPS_BUILDING_7"}, {18, "ZPS_BUILDING_18"},
                                               {19, "ZPS_BUILDING_RECYLING"}, {22, "ZPS_BUILDING_BUSINESS"},
                                               {23, "ZPS_PARK_DESC_KID"}, {30, "ZPS_SHOP_DESC_CAFE"},
                                               {1, ""}, {31, ""}};
  for (auto& c : cases) {
    char sText[256];
    CBarMenuPlotBuilding::FillBodyText(sText, c.first);
    char sWant[256];
    zifstrcpy(sWant, c.second.c_str());
    EXPECT_STREQ(sText, c.second.empty() ? "" : sWant) << c.first;
  }
}

// --- offer, tax and buy-house ---------------------------------------------------------

TEST_F(PlotMenusTest, OfferAcceptAndReject) {
  Build(0, kBungalow);
  Plot(0)->GetHouse()->SetOfferInfo(120000, 0);
  Plot(0)->SetState(7);
  CBarMenuBase* pMenu = Open(0, BARMENU_OFFER);
  EXPECT_EQ(Buttons(), (Rows{{BARCMD_OFFER_ACCEPT, 592, 0}, {BARCMD_OFFER_REJECT, 672, 0}}));
  // The hit rectangles are widened by 5 on each side (70 px pictures,
  // edges included).
  EXPECT_EQ(m_Gui.GetControlFromID(BARCMD_OFFER_ACCEPT)->GetRect().right -
                m_Gui.GetControlFromID(BARCMD_OFFER_ACCEPT)->GetRect().left,
            79);
  EXPECT_TRUE(pMenu->OnCommand(BARCMD_OFFER_REJECT));
  EXPECT_EQ(Plot(0)->GetState(), PLOTSTATE_FORSALE) << "on the market again";
  Plot(0)->SetState(7);
  pMenu = Open(0, BARMENU_OFFER);
  const int nMoney = g_Player.GetMoney();
  EXPECT_TRUE(pMenu->OnCommand(BARCMD_OFFER_ACCEPT));
  EXPECT_EQ(g_Player.GetMoney(), nMoney + 120000);
  EXPECT_NE(Plot(0)->GetOwner(), PLAYER_OWNER_ID);
  EXPECT_EQ(Menus().back().second, true);
  // A refused acceptance (no offer pending) leaves the menu where it is.
  const size_t nMenus = Menus().size();
  EXPECT_TRUE(pMenu->OnCommand(BARCMD_OFFER_ACCEPT));
  EXPECT_EQ(Menus().size(), nMenus);
}

TEST_F(PlotMenusTest, OfferPlateKeysForAHouseAndAnotherPlot) {
  struct Case {
    int nHovered;
    bool bHouse;
    const char *sParagraph, *sButton;
  } cases[] = {{0, true, "ZPS_OFFER_1", "ZPS_OFFER_3"},
               {0, false, "ZPS_OFFER_2", "ZPS_OFFER_3"},
               {BARCMD_OFFER_ACCEPT, true, "ZPS_OFFER_4", "ZPS_OFFER_6"},
               {BARCMD_OFFER_ACCEPT, false, "ZPS_OFFER_5", "ZPS_OFFER_6"},
               {BARCMD_OFFER_REJECT, true, "ZPS_OFFER_7", "ZPS_OFFER_9"},
               {BARCMD_OFFER_REJECT, false, "ZPS_OFFER_8", "ZPS_OFFER_9"}};
  for (const Case& c : cases) {
    const char* sParagraph = nullptr;
    const char* sButton = nullptr;
    CBarMenuOffer::GetPlateKeys(c.nHovered, c.bHouse, sParagraph, sButton);
    EXPECT_STREQ(sParagraph, c.sParagraph);
    EXPECT_STREQ(sButton, c.sButton);
  }
  char sName[64] = "";
  EXPECT_TRUE(BarMenu_FormatOfferOwnerString(sName, 0));
  EXPECT_STREQ(sName, "A private party");
  EXPECT_FALSE(BarMenu_FormatOfferOwnerString(sName, 1));
}

TEST_F(PlotMenusTest, PayTaxesOnceTheMoneySuffices) {
  Build(0, kBungalow);
  Plot(0)->GetHouse()->SetTaxed();
  Plot(0)->SetState(8);
  const int nTax = Plot(0)->GetHouse()->GetTaxAmount();
  ASSERT_GT(nTax, 0);
  g_Player.AddMoney(nTax - 1, false);
  CBarMenuBase* pMenu = Open(0, BARMENU_TAX);
  EXPECT_EQ(Buttons(), (Rows{{BARCMD_TAX_PAY, 625, 1}}));
  EXPECT_TRUE(pMenu->OnCommand(BARCMD_TAX_PAY));
  EXPECT_EQ(Plot(0)->GetState(), 8) << "refused: the menu stays";
  // More money and a data change: the rebuilt button is enabled.
  g_Player.AddMoney(1, false);
  EXPECT_TRUE(pMenu->OnDataChange());
  EXPECT_EQ(Buttons(), (Rows{{BARCMD_TAX_PAY, 625, 0}}));
  EXPECT_TRUE(pMenu->OnCommand(BARCMD_TAX_PAY));
  EXPECT_EQ(g_Player.GetMoney(), 0);
  EXPECT_EQ(Plot(0)->GetState(), 0);
  EXPECT_EQ(Menus().back(), std::make_pair(int(BARMENU_HOUSE), true));
  EXPECT_FALSE(pMenu->OnCommand(BARCMD_OFFER_ACCEPT));
}

TEST_F(PlotMenusTest, BuyHouseStepperStaysWithinItsBounds) {
  const std::pair<int, int> steps[] = {{99999, 1000}, {100000, 2500}, {249999, 2500},
                                       {250000, 5000}, {499999, 5000}, {500000, 10000}};
  for (auto& s : steps) EXPECT_EQ(CBarMenuBuyHouse::GetStepForValue(s.first), s.second) << s.first;

  Build(0, kBungalow);
  const int nValue = Plot(0)->GetHouse()->GetValue(0);
  g_Player.AddMoney(nValue + CBarMenuBuyHouse::GetStepForValue(nValue) + 10, false);
  CBarMenuBuyHouse* pMenu = static_cast<CBarMenuBuyHouse*>(Open(0, BARMENU_BUYHOUSE));
  ASSERT_NE(pMenu->GetOfferNum(), nullptr);
  const int nStep = pMenu->GetStep();
  EXPECT_EQ(pMenu->GetOfferNum()->GetNumber(), nValue);
  EXPECT_TRUE(pMenu->OnCommand(BARCMD_BUYHOUSE_INCREASE));
  EXPECT_EQ(pMenu->GetOfferNum()->GetNumber(), nValue + nStep);
  EXPECT_TRUE(pMenu->OnCommand(BARCMD_BUYHOUSE_INCREASE));
  EXPECT_EQ(pMenu->GetOfferNum()->GetNumber(), nValue + nStep) << "the money is the ceiling";
  for (int i = 0; i < 1000; i++) pMenu->OnCommand(BARCMD_BUYHOUSE_DECREASE);
  EXPECT_GE(pMenu->GetOfferNum()->GetNumber(), 1000);
  EXPECT_LT(pMenu->GetOfferNum()->GetNumber() - nStep, 1000) << "stops once the next step would go below 1,000";
  const size_t nMenus = Menus().size();
  EXPECT_TRUE(pMenu->OnCommand(BARCMD_BUYHOUSE_BUY));
  EXPECT_EQ(Menus().size(), nMenus + 1) << "Buy reopens the plot's menu";
  EXPECT_EQ(Plot(0)->GetOwner(), PLAYER_OWNER_ID);
  // A rebuild leaves one amount sprite, showing the start value again.
  EXPECT_TRUE(pMenu->OnDataChange());
  BarFramePass();
  EXPECT_EQ(g_Trov.GetDynamicMgr()->GetNumIDs(BARMENU_OFFER_NUMBER_ID), 1);
  EXPECT_EQ(pMenu->GetOfferNum()->GetNumber(), nValue);
  EXPECT_FALSE(pMenu->OnCommand(3999));
}

}  // namespace
