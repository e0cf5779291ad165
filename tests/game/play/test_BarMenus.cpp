// The bar's shops and progress menus in a level on the headless play
// harness with the real bar, the real content pack and the real player:
// hiring through the workers tab to the progress menu and back, the meter's
// clipping, the materials shop of a tutorial level and its discounts, the
// blueprint menus' locks, pictures, layout and purchase, the rent meter,
// and the job menu handing over to the plot's menu.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/LogicLinks.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuBlueprints.h"
#include "game/play/BarMenuProgress.h"
#include "game/play/BarMenuRes.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/sim/House.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseJob.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "lib/framework/ZepGameWnd.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "tests/support/PlayHarness.h"

namespace {

using gwtest::PlayHarness;

// The harness's links with a pointer the test moves (the harness keeps the
// pointer at the corner).
class CPointerLinks : public CLogicLinks {
 public:
  explicit CPointerLinks(CLogicLinks* pInner) : m_pInner(pInner) {}
  bool IsLeftClick() override { return m_pInner->IsLeftClick(); }
  bool IsRightClick() override { return m_pInner->IsRightClick(); }
  bool IsKeyDown() override { return m_pInner->IsKeyDown(); }
  bool IsGuiButtonClick() override { return m_pInner->IsGuiButtonClick(); }
  int GetPlaySubState() override { return m_pInner->GetPlaySubState(); }
  void GetCursor(int& px, int& py) override { px = x, py = y; }
  void GetMouse(int& px, int& py) override { px = x, py = y; }
  HWND GetGameWindow() override { return m_pInner->GetGameWindow(); }
  CMapPlot* GetRandomPlotEx(int a, int b, int c) override { return m_pInner->GetRandomPlotEx(a, b, c); }
  bool GetDemolishJobResources(CMapPlot* p, int& w, int& s) override {
    return m_pInner->GetDemolishJobResources(p, w, s);
  }
  bool StartDemolishJob(CMapPlot* p) override { return m_pInner->StartDemolishJob(p); }
  int GetNumAvailableWorkers() override { return m_pInner->GetNumAvailableWorkers(); }
  void AddWorkers(int n) override { m_pInner->AddWorkers(n); }
  bool IsWorkerTalking() override { return m_pInner->IsWorkerTalking(); }
  bool IsWorkerAppear() override { return m_pInner->IsWorkerAppear(); }
  void SetNumber(CPatNum* p, int n, bool b) override { m_pInner->SetNumber(p, n, b); }
  int x = 0, y = 0;

 private:
  CLogicLinks* m_pInner;
};

class BarMenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game's registrations, as main makes them before the harness
    // registers the logics with its engine.
    Bar_InstallLogics();
    BarMenuRes_Register();
    m_pHarness.reset(new PlayHarness);
    if (!H().Ready()) GTEST_SKIP() << "the content pack is not built";
    Bar_RegisterPlayPart();
    // The GUI's buttons post to the game window; the harness has none.
    m_hOldWnd = g_hWnd;
    g_hWnd = HWND(&m_Wnd);
    m_pSavedInner = g_pLogicLinks;
    m_pPointer.reset(new CPointerLinks(g_pLogicLinks));
    g_pLogicLinks = m_pPointer.get();
  }
  void TearDown() override {
    if (m_pPointer && g_pLogicLinks == m_pPointer.get()) g_pLogicLinks = m_pSavedInner;
    m_pHarness.reset();
    if (g_hWnd == HWND(&m_Wnd)) g_hWnd = m_hOldWnd;
    Bar_UnregisterPlayPart();
    for (int n = 1; n <= BARMENU_NUM_TYPES; n++) BarMenu_SetMaker(n, nullptr);
  }
  PlayHarness& H() { return *m_pHarness; }

  // Level n in play (sub-state 2), with money to spend.
  void Play(int nLevel, int nMode = 0) {
    ASSERT_TRUE(H().StartLevel(nLevel, nMode));
    H().Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
    ASSERT_TRUE(H().RunUntil([&] { return H().SubState() == PLAYSUB_PLAY; }, 3000));
    H().Step();  // the frame publishes the sub-state
    g_MapMgr.ClearIgnoreMouseEvents();
    g_MapMgr.ClearNoSelectOnAllPlots();
    m_nSeen = H().handled.size();
  }

  // What the play screen's command table does with the bar's commands:
  // tab and button commands go to the bar, 45223 opens the menu in its
  // parameter. A command the play screen has routed itself is left alone.
  void Route() {
    for (int nPass = 0; nPass < 4; nPass++) {
      bool bAny = false;
      while (m_nSeen < H().handled.size()) {
        const std::pair<int, int> c = H().handled[m_nSeen++];
        if (c.first == BARCMD_SET_MENU) {
          if (g_Bar.GetCurMenuType() != c.second) g_Bar.SetMenu(c.second, false);
          bAny = true;
        } else if (c.first >= BARCMD_TAB_MONEY && c.first <= BARCMD_LAST) {
          if (g_Bar.GetLastMenuCommandClicked() != c.first) g_Bar.OnCommand(c.first);
          g_Bar.ClearLastMenuCommandClicked();
          bAny = true;
        }
      }
      if (!bAny) return;
      H().Drain();
    }
  }
  void Command(int nID, int nParam = 0) {
    H().Post(nID, nParam);
    Route();
  }
  void Step() {
    H().Step();
    Route();
  }
  bool RunUntil(const std::function<bool()>& test, DWORD nMillis) {
    for (DWORD t = 0; t < nMillis; t += 25) {
      if (test()) return true;
      Step();
    }
    return test();
  }
  // A click on the screen point: the GUI's button posts its command.
  void Click(int x, int y) {
    m_pPointer->x = x;
    m_pPointer->y = y;
    H().Click(x, y);
    H().Drain();
    Route();
  }
  // A click on a disabled button, seen by the menu's next update.
  void ClickDisabled(int x, int y) {
    Click(x, y);
    Step();
  }
  bool Posted(int nID, int nParam) {
    for (const auto& c : H().handled)
      if (c.first == nID && c.second == nParam) return true;
    return false;
  }
  static CZepGuiTrov32SpriteButtonCtrl* Button(int nID) {
    CZepGuiMgr* pGui = CBarMenuBase::GetGuiMgr();
    return pGui ? dynamic_cast<CZepGuiTrov32SpriteButtonCtrl*>(pGui->GetControlFromID(nID)) : nullptr;
  }
  static std::string ButtonSet(int nID) {
    CZepGuiTrov32SpriteButtonCtrl* p = Button(nID);
    CSprite* pSprite = p ? p->GetSprite() : nullptr;
    return pSprite && pSprite->GetImageSet() ? pSprite->GetImageSet()->GetName() : "";
  }
  static int ButtonX(int nID) {
    CZepGuiTrov32SpriteButtonCtrl* p = Button(nID);
    return p && p->GetSprite() ? p->GetSprite()->GetX() : -1;
  }
  static CSprite* Meter(DWORD dwID) {
    CDynamicMgr* pMgr = g_Trov.GetDynamicMgr();
    for (CDynamic* p = pMgr->GetFirstDynamic(); p; p = pMgr->GetNextDynamic())
      if (p->GetID() == dwID && !p->IsFlagSet(DYN_REMOVE)) return dynamic_cast<CSprite*>(p);
    return nullptr;
  }
  // The player's first empty lot.
  static CMapPlot* Lot() {
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
      CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
      if (p->GetHouseModel() == 0 && p->GetOwner() == PLAYER_OWNER_ID && p->GetState() == 0) return p;
    }
    return nullptr;
  }
  // A finished player building of the model on a lot.
  static void Own(int nModel) {
    CMapPlot* pLot = Lot();
    ASSERT_NE(nullptr, pLot);
    ASSERT_TRUE(g_MapMgr.InitPlotHouse(pLot, nModel, PLAYER_OWNER_ID));
  }

  CZepGameWnd m_Wnd;
  HWND m_hOldWnd = nullptr;
  std::unique_ptr<PlayHarness> m_pHarness;
  std::unique_ptr<CPointerLinks> m_pPointer;
  CLogicLinks* m_pSavedInner = nullptr;
  size_t m_nSeen = 0;
};

TEST_F(BarMenusTest, HiringRunsThroughItsProgressMenuAndBackToTheShop) {
  ASSERT_NO_FATAL_FAILURE(Play(12));
  g_Player.AddMoney(200000, false);
  const int nMoney = g_Player.GetMoney(), nWorkers = g_Player.GetTotalWorkers();

  Command(BARCMD_TAB_WORKERS);
  ASSERT_EQ(BARMENU_WORKERS, g_Bar.GetCurMenuType());
  EXPECT_EQ(BARTAB_WORKERS, g_Bar.GetCurrentTabType());
  const int aryX[] = {515, 625, 735};
  for (int n = 0; n < 3; n++) {
    EXPECT_EQ(aryX[n], ButtonX(3004 + n)) << n;
    EXPECT_EQ("GAME_BAR_RES_BUTTONS_WORKERS_WORK" + std::to_string(n + 1), ButtonSet(3004 + n));
    EXPECT_FALSE(Button(3004 + n)->IsDisabled()) << n;
  }

  Click(515, 704);
  EXPECT_TRUE(Posted(BARCMD_SET_MENU, BARMENU_WORKERSHIRE));
  ASSERT_EQ(BARMENU_WORKERSHIRE, g_Bar.GetCurMenuType());
  EXPECT_EQ(nMoney - 50000, g_Player.GetMoney());
  EXPECT_EQ(BARTAB_WORKERS, g_Bar.GetCurrentTabType());
  // The tab opens the progress menu while the hiring runs.
  Command(BARCMD_TAB_MONEY);
  Command(BARCMD_TAB_WORKERS);
  ASSERT_EQ(BARMENU_WORKERSHIRE, g_Bar.GetCurMenuType());

  // Half way, the meter shows from its left edge up to its fill.
  ASSERT_TRUE(RunUntil([] { return g_Player.GetWorkersResGet()->GetPercentComplete() >= 50; }, 10000));
  CSprite* pMeter = Meter(BARMENU_METER_WORKERS_ID);
  ASSERT_NE(nullptr, pMeter);
  ASSERT_NE(nullptr, pMeter->GetImage());
  EXPECT_STREQ("GAME_BAR_METERS_WORKERS", pMeter->GetImageSet()->GetName());
  const int w = pMeter->GetImage()->GetWidth();
  const float fPercent = g_Player.GetWorkersResGet()->GetPercentCompleteFloat();
  EXPECT_EQ(635, pMeter->GetX());
  EXPECT_EQ(635 - w / 2 + BarMenu_GetMeterFill(w, fPercent), pMeter->GetClipRect().right);
  EXPECT_GT(pMeter->GetClipRect().right, 635 - w / 2 + w / 4);
  EXPECT_LT(pMeter->GetClipRect().right, 635 + w / 4);
  EXPECT_FALSE(pMeter->IsDrawFlagSet(VISUAL_HIDDEN));

  // Done: the shop comes back on the next message pass.
  ASSERT_TRUE(RunUntil([] { return g_Bar.GetCurMenuType() == BARMENU_WORKERS; }, 10000));
  EXPECT_TRUE(Posted(BARCMD_SET_MENU, BARMENU_WORKERS));
  EXPECT_EQ(nWorkers + 1, g_Player.GetTotalWorkers());
  Step();
  EXPECT_EQ(nullptr, Meter(BARMENU_METER_WORKERS_ID));
}

TEST(BarMenuMeter, FillRoundsToTheNearestPixel) {
  // (width, percent) -> fill
  const struct {
    int w;
    float f;
    int fill;
  } cases[] = {{200, 50.0f, 100}, {200, 0.0f, 0}, {200, 100.0f, 200}, {216, 33.3f, 72}, {216, 0.2f, 0}, {216, 0.3f, 1}};
  for (const auto& c : cases) EXPECT_EQ(c.fill, BarMenu_GetMeterFill(c.w, c.f)) << c.w << " " << c.f;
}

TEST_F(BarMenusTest, TutorialLevelSellsOnlyTheSmallestLoadAndTheForemanSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(Play(1));
  g_Player.AddMoney(1000000, false);
  Command(BARCMD_TAB_MATERIALS);
  ASSERT_EQ(BARMENU_MATERIALS, g_Bar.GetCurMenuType());
  for (int n = 0; n < 6; n++) {
    EXPECT_EQ(419 + 84 * n, ButtonX(3008 + n)) << n;
    EXPECT_EQ(n > 0, Button(3008 + n)->IsDisabled()) << n;
  }
  // Outside the running tutorial the foreman explains; during it, silence.
  H().worker.talk.clear();
  H().tips.bTutorial = true;
  ClickDisabled(503, 704);
  EXPECT_TRUE(H().worker.talk.empty());
  H().tips.bTutorial = false;
  ClickDisabled(503, 704);
  EXPECT_EQ(std::vector<std::string>{"Worker_CantBuyMaterialsOnTutorial"}, H().worker.talk);

  // The smallest load is bought and delivered through menu 7.
  Click(419, 704);
  ASSERT_EQ(BARMENU_MATERIALSDELIVER, g_Bar.GetCurMenuType());
  EXPECT_EQ(BARTAB_MATERIALS, g_Bar.GetCurrentTabType());
  ASSERT_NE(nullptr, Meter(BARMENU_METER_MATERIALS_ID));
  ASSERT_TRUE(RunUntil([] { return g_Bar.GetCurMenuType() == BARMENU_MATERIALS; }, 20000));
}

TEST_F(BarMenusTest, BrokeTheForemanSaysWhyAndOwnedMillsShowTheDiscount) {
  ASSERT_NO_FATAL_FAILURE(Play(12));
  g_Player.SubMoney(g_Player.GetMoney());
  const struct {
    int nTab, nMenu, x, nID;
    const char* sTopic;
  } cases[] = {{BARCMD_TAB_WORKERS, BARMENU_WORKERS, 515, 3004, "Worker_CantBuyWorkers"},
               {BARCMD_TAB_MATERIALS, BARMENU_MATERIALS, 503, 3009, "Worker_CantBuyMaterials"}};
  for (const auto& c : cases) {
    Command(c.nTab);
    ASSERT_EQ(c.nMenu, g_Bar.GetCurMenuType());
    EXPECT_TRUE(Button(c.nID)->IsDisabled());
    H().worker.talk.clear();
    ClickDisabled(c.x, 704);
    EXPECT_EQ(std::vector<std::string>{c.sTopic}, H().worker.talk);
    EXPECT_EQ(c.nMenu, g_Bar.GetCurMenuType());
  }


  // Discounts follow the buildings that halve the prices.
  g_Player.AddMoney(500000, false);
  Command(BARCMD_TAB_MATERIALS);
  EXPECT_EQ("GAME_BAR_RES_BUTTONS_MATERIALS_MAT1", ButtonSet(3008));
  ASSERT_NO_FATAL_FAILURE(Own(HOUSE_MODEL_RECYCLING));
  ASSERT_NO_FATAL_FAILURE(Own(HOUSE_MODEL_SAWMILL));
  g_Bar.OnDataChange();
  Step();
  for (int n = 0; n < 6; n++)
    EXPECT_EQ("GAME_BAR_RES_BUTTONS_MATERIALS_MAT" + std::to_string(n + 1) + "_DISCOUNT", ButtonSet(3008 + n));
  // Both mills halve the price once.
  int nPrice = 0, nAmount = 0, nSeconds = 0;
  ASSERT_TRUE(g_Player.GetCostForMaterials(0, nPrice, nAmount, nSeconds));
  EXPECT_EQ(5000, nPrice);

  Command(BARCMD_TAB_WORKERS);
  EXPECT_EQ("GAME_BAR_RES_BUTTONS_WORKERS_WORK1", ButtonSet(3004));
  ASSERT_NO_FATAL_FAILURE(Own(HOUSE_MODEL_WORKSHOP));
  g_Bar.OnDataChange();
  Step();
  EXPECT_EQ("GAME_BAR_RES_BUTTONS_WORKERS_WORK3_DISCOUNT", ButtonSet(3006));
}

TEST_F(BarMenusTest, BlueprintRowsSitInTheirSlotsAndTheRentMeterWaitsForAHouse) {
  ASSERT_NO_FATAL_FAILURE(Play(1, 1));  // casual: every model has its button
  const struct {
    int nMenu;
    std::vector<int> models;
    std::vector<int> xs;
    int nBackX;
  } cases[] = {
      {BARMENU_BLUEPRINTSHOUSES, {1, 2, 3, 4, 5, 6}, {400, 482, 564, 646, 728, 810}, 892},
      {BARMENU_BLUEPRINTSPARKS, {23, 24, 25, 26}, {459, 548, 637, 726}, 815},
      {BARMENU_BLUEPRINTSSHOPS, {27, 28, 29, 30}, {469, 553, 637, 721}, 805},
      {BARMENU_BLUEPRINTSADVANCED, {8, 19, 20, 21, 22}, {432, 526, 620, 714, 808}, 896},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nMenu);
    ASSERT_TRUE(g_Bar.SetMenu(c.nMenu, false));
    EXPECT_EQ(BARTAB_BLUEPRINTS, g_Bar.GetCurrentTabType());
    for (size_t i = 0; i < c.models.size(); i++) EXPECT_EQ(c.xs[i], ButtonX(3100 + c.models[i])) << c.models[i];
    EXPECT_EQ(c.nBackX, ButtonX(BARMENU_BLUEPRINT_BACK_ID));
    // Back leads to the category menu on the next message pass.
    Click(c.nBackX, 704);
    EXPECT_EQ(BARMENU_BLUEPRINTS, g_Bar.GetCurMenuType());
  }
  // The category buttons open their menus.
  const int aryCategories[][3] = {{460, 3359, BARMENU_BLUEPRINTSHOUSES},
                                  {578, 3357, BARMENU_BLUEPRINTSPARKS},
                                  {696, 3358, BARMENU_BLUEPRINTSSHOPS},
                                  {814, 3355, BARMENU_BLUEPRINTSADVANCED}};
  for (const auto& c : aryCategories) {
    Command(BARCMD_TAB_BLUEPRINTS);
    ASSERT_EQ(BARMENU_BLUEPRINTS, g_Bar.GetCurMenuType());
    EXPECT_EQ(c[0], ButtonX(c[1]));
    Click(c[0], 704);
    EXPECT_EQ(c[2], g_Bar.GetCurMenuType());
  }

  // The money tab: the rent meter hides while the player owns no house
  // (the town takes the player's houses over for this).
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->IsOwnedByPlayer() && p->GetHouseType() == HOUSE_TYPE_HOUSE) p->GetHouse()->SetOwner(0);
  }
  Command(BARCMD_TAB_MONEY);
  ASSERT_EQ(BARMENU_MONEY, g_Bar.GetCurMenuType());
  EXPECT_EQ(BARTAB_MONEY, g_Bar.GetCurrentTabType());
  ASSERT_TRUE(RunUntil([] { return g_Player.IsGettingMoney(); }, 2000));
  Step();
  CSprite* pRent = Meter(BARMENU_METER_MONEY_ID);
  ASSERT_NE(nullptr, pRent);
  EXPECT_EQ(330, pRent->GetX());
  EXPECT_EQ(699, pRent->GetY());
  ASSERT_EQ(0, g_MapMgr.GetNumHouseTypeOwnedByPlayer(&g_Player, HOUSE_TYPE_HOUSE));
  EXPECT_TRUE(pRent->IsDrawFlagSet(VISUAL_HIDDEN));
  ASSERT_NO_FATAL_FAILURE(Own(HOUSE_MODEL_1BR));
  Step();
  EXPECT_FALSE(pRent->IsDrawFlagSet(VISUAL_HIDDEN));
}

TEST_F(BarMenusTest, LockedAndOwnedBlueprintsSayWhyAndABoughtOneIsDraftedThenOwned) {
  ASSERT_NO_FATAL_FAILURE(Play(4));
  g_Player.AddMoney(1000000, false);
  ASSERT_TRUE(g_Bar.SetMenu(BARMENU_BLUEPRINTSHOUSES, false));
  // Locked through level 6, owned from the start, and the foreman says why.
  EXPECT_EQ("GAME_BAR_RES_BUTTONS_BLUEPRINTS_BUNGALOW_OWNED", ButtonSet(3101));
  EXPECT_TRUE(Button(3101)->IsDisabled());
  EXPECT_EQ("GAME_BAR_RES_BUTTONS_BLUEPRINTS_TOWNHOME_LOCKED", ButtonSet(3103));
  EXPECT_TRUE(Button(3103)->IsDisabled());
  H().worker.talk.clear();
  ClickDisabled(564, 704);
  ClickDisabled(400, 704);
  EXPECT_EQ((std::vector<std::string>{"Worker_BlueprintLocked", "Worker_BlueprintAlreadyOwned"}), H().worker.talk);
  // The Townhome's command arriving all the same (a button made for a
  // higher level) buys nothing: the lock is the level's.
  H().worker.talk.clear();
  const int nBefore = g_Player.GetMoney();
  Command(3103);
  EXPECT_EQ(BARMENU_BLUEPRINTSHOUSES, g_Bar.GetCurMenuType());
  EXPECT_FALSE(g_Player.IsGettingBlueprint());
  EXPECT_EQ(nBefore, g_Player.GetMoney());
  EXPECT_EQ((std::vector<std::string>{"Worker_BlueprintLocked"}), H().worker.talk);
  EXPECT_EQ("GAME_BAR_RES_BUTTONS_BLUEPRINTS_FARMHOUSE", ButtonSet(3102));  // locked through level 3 only
  ASSERT_FALSE(Button(3102)->IsDisabled());
  const int nMoney = g_Player.GetMoney();
  Click(482, 704);
  ASSERT_EQ(BARMENU_BLUEPRINTDRAFT, g_Bar.GetCurMenuType());
  EXPECT_EQ(nMoney - 30000, g_Player.GetMoney());
  ASSERT_NE(nullptr, Meter(BARMENU_METER_BLUEPRINT_ID));
  EXPECT_EQ(634, Meter(BARMENU_METER_BLUEPRINT_ID)->GetX());
  // While drafting, the tab opens the drafting menu.
  Command(BARCMD_TAB_BLUEPRINTS);
  EXPECT_EQ(BARMENU_BLUEPRINTDRAFT, g_Bar.GetCurMenuType());
  ASSERT_TRUE(RunUntil([] { return g_Bar.GetCurMenuType() == BARMENU_BLUEPRINTS; }, 10000));
  EXPECT_TRUE(g_Player.IsBlueprintOwned(2));
  ASSERT_TRUE(g_Bar.SetMenu(BARMENU_BLUEPRINTSHOUSES, false));
  EXPECT_EQ("GAME_BAR_RES_BUTTONS_BLUEPRINTS_FARMHOUSE_OWNED", ButtonSet(3102));
  EXPECT_TRUE(Button(3102)->IsDisabled());
}

TEST_F(BarMenusTest, JobMenuFollowsTheJobThenHandsOverToThePlotsMenu) {
  ASSERT_NO_FATAL_FAILURE(Play(12));
  g_Player.AddMoney(1000000, false);
  g_Player.AddWorkers(10);
  g_Player.AddMaterials(10000);
  CMapPlot* pLot = Lot();
  ASSERT_NE(nullptr, pLot);
  g_MapMgr.SetSelectedPlot(pLot);
  ASSERT_TRUE(pLot->CanStartConstructJob(HOUSE_MODEL_1BR));
  ASSERT_EQ(1, pLot->StartConstructJob(HOUSE_MODEL_1BR));
  ASSERT_TRUE(g_Bar.SetMenu(BARMENU_JOBINPROGRESS, false));
  EXPECT_EQ(BARTAB_PLOT, g_Bar.GetCurrentTabType());
  CSprite* pMeter = Meter(BARMENU_METER_JOB_ID);
  ASSERT_NE(nullptr, pMeter);
  EXPECT_STREQ("GAME_BAR_METERS_CONSTRUCTING", pMeter->GetImageSet()->GetName());

  ASSERT_TRUE(RunUntil([&] { return pLot->GetJobType() == JOBTYPE_NONE; }, 120000));
  Step();
  // The next update asks for the plot's own menu, which then replaces it.
  const int nPlotMenu = CMapMgr::GetBarMenuTypeForPlot(pLot);
  EXPECT_NE(BARMENU_JOBINPROGRESS, nPlotMenu);
  EXPECT_TRUE(Posted(BARCMD_SET_MENU, nPlotMenu));
  EXPECT_NE(BARMENU_JOBINPROGRESS, g_Bar.GetCurMenuType());
  Step();
  EXPECT_EQ(nullptr, Meter(BARMENU_METER_JOB_ID));
}

}  // namespace

namespace {

// The footers the job and drafting menus can draw: the value and rent the
// building will have once the work is done, from the model table.
TEST_F(BarMenusTest, JobAndDraftingFootersNameTheValueAndRentToCome) {
  ASSERT_NO_FATAL_FAILURE(Play(12));
  g_Player.AddMoney(1000000, false);
  g_Player.AddWorkers(20);
  g_Player.AddMaterials(10000);
  g_Player.SetBlueprintOwned(HOUSE_MODEL_BANK);
  CMapPlot* pLot = Lot();
  ASSERT_NE(nullptr, pLot);
  g_MapMgr.SetSelectedPlot(pLot);
  CBarMenuJobInProgress job;
  char sText[256];
  bool bSmall = true;

  struct Case {
    int nModel;
    const char* sFooter;
  } cases[] = {{HOUSE_MODEL_1BR, "Value $50,000, rent $750"}, {HOUSE_MODEL_BANK, "Value: $1,000,000"}};
  for (const Case& c : cases) {
    ASSERT_EQ(1, pLot->StartConstructJob(c.nModel)) << c.nModel;
    ASSERT_TRUE(job.GetFooterText(sText, bSmall));
    EXPECT_STREQ(c.sFooter, sText);
    EXPECT_FALSE(bSmall);
    pLot->TermJob();
    pLot->SetState(PLOTSTATE_NORMAL);
  }

  // An upgrade names the next level's numbers, in the small footer.
  ASSERT_TRUE(g_MapMgr.InitPlotHouse(pLot, HOUSE_MODEL_1BR, PLAYER_OWNER_ID));
  ASSERT_EQ(1, pLot->StartUpgradeJob());
  ASSERT_TRUE(job.GetFooterText(sText, bSmall));
  EXPECT_STREQ("Upgraded: value $55,000, rent $900", sText);
  EXPECT_TRUE(bSmall);
  g_MapMgr.ClearSelectedPlot();
  EXPECT_FALSE(job.GetFooterText(sText, bSmall));

  // Drafting: a house's value and rent, a building's value alone.
  CBarMenuBlueprintDraft draft;
  EXPECT_FALSE(draft.GetFooterText(sText));
  ASSERT_TRUE(g_Player.StartGetBlueprint(HOUSE_MODEL_5BR));
  ASSERT_TRUE(draft.GetFooterText(sText));
  EXPECT_STREQ("Value $600,000, rent $12,000", sText);
  ASSERT_TRUE(RunUntil([] { return !g_Player.IsGettingBlueprint(); }, 10000));
  ASSERT_TRUE(g_Player.StartGetBlueprint(HOUSE_MODEL_GARDEN));
  ASSERT_TRUE(draft.GetFooterText(sText));
  EXPECT_STREQ("Value: $1,600,000", sText);
}

}  // namespace
