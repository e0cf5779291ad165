// The bottom bar on the real engine core: the menu host's type table, the
// order in which menus open and close, the commands it accepts, the tabs
// and their header logic, the menu base's hover, disabled clicks and
// rebuilds, the campaign locks, and the bar's saved record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Sprite.h"
#include "game/hints/Person.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuBase.h"
#include "game/play/BarPlayLinks.h"
#include "game/play/BarTab.h"
#include "game/play/RadiusPart.h"
#include "game/sim/RadiusMgr.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "tests/game/sim/MapTestEnv.h"

namespace {

std::vector<std::string> s_events;

// A menu that records its life cycle; its buttons are 3041 (enabled) and
// 3042 (disabled), side by side in the button row.
class CTestMenu : public CBarMenuBase {
 public:
  CTestMenu() { s_events.push_back("create"); }
  ~CTestMenu() override { s_events.push_back("delete " + std::to_string(m_nSeen)); }
  bool Init(int nType) override {
    m_nSeen = nType;
    s_events.push_back("init");
    nInits++;
    return !bFailInit && CBarMenuBase::Init(nType);
  }
  void Term() override {
    s_events.push_back("term");
    CBarMenuBase::Term();
  }
  const char* GetRezDir() override { return "GAME_BAR_MENUS_PLOT"; }
  int GetTabType() override { return m_nSeen == BARMENU_MONEY ? 1 : m_nSeen == BARMENU_WORKERSHIRE ? 2 : 5; }
  bool Draw() override {
    s_events.push_back("draw");
    return CBarMenuBase::Draw();
  }
  bool OnEnter() override {
    s_events.push_back("enter");
    return true;
  }
  bool OnExit() override {
    s_events.push_back("exit");
    return true;
  }
  bool OnCommand(int nID) override {
    commands.push_back(nID);
    return nID == 3041;
  }
  bool OnDisabledButtonClick(int nID) override {
    disabledClicks.push_back(nID);
    return true;
  }
  bool AddGuiButtons() override {
    return AddGuiButton(3041, 400, 704, "TEST_BUTTON", false, false, 0) &&
           AddGuiButton(3042, 500, 704, "TEST_BUTTON", true, false, 0);
  }
  void RemoveGuiButtons() override {
    if (CZepGuiMgr* pGui = GetGuiMgr()) {
      pGui->RemoveControl(3041);
      pGui->RemoveControl(3042);
    }
  }

  int m_nSeen = 0;
  static int nInits;
  static bool bFailInit;
  static std::vector<int> commands;
  static std::vector<int> disabledClicks;
};
int CTestMenu::nInits = 0;
bool CTestMenu::bFailInit = false;
std::vector<int> CTestMenu::commands;
std::vector<int> CTestMenu::disabledClicks;

CBarMenuBase* MakeTestMenu() { return new CTestMenu; }

class FakePlay : public CBarPlayLinks {
 public:
  CZepGuiMgr* GetZepGui() override { return pGui; }
  void SetCursor(int, int) override {}
  void UpdateGoals() override { nGoalUpdates++; }
  CZepGuiMgr* pGui = nullptr;
  int nGoalUpdates = 0;
};

class BarTest : public maptest::MapTest {
 protected:
  void SetUp() override {
    maptest::MapTest::SetUp();
    ASSERT_NE(m_Trov.GetLogicMgr()->AddLogic(BarTabHeaderLogic, "BarTabHeaderLogic", 0), nullptr);
    ASSERT_NE(m_Trov.GetLogicMgr()->AddLogic(ZepGui_SpriteButtonLogic, ZEPGUI_SPRITEBUTTON_LOGIC_NAME, 0), nullptr);
    for (int n : {1, 2, 6, 9, 13}) BarMenu_SetMaker(n, MakeTestMenu);
    MakeSet("TEST_BUTTON", {1, 2, 3, 4}, 80, 40);
    MakeSet("GAME_BAR_MENUS_PLATES", {1, 2}, 1002, 120);
    for (const char* s : {"GAME_BAR_TABS_MONEY", "GAME_BAR_TABS_WORKERS", "GAME_BAR_TABS_MATERIALS",
                          "GAME_BAR_TABS_BLUEPRINTS", "GAME_BAR_TABS_PLOT"})
      MakeSet(s, {2, 3, 4}, 150, 40);
    m_Gui.Init(nullptr, nullptr);
    m_Play.pGui = &m_Gui;
    g_pBarPlayLinks = &m_Play;
    m_hOldWnd = g_hWnd;
    g_hWnd = HWND(&m_Wnd);
    m_Links.nSubState = 2;
    s_events.clear();
    CTestMenu::nInits = 0;
    CTestMenu::bFailInit = false;
    CTestMenu::commands.clear();
    CTestMenu::disabledClicks.clear();
  }
  void TearDown() override {
    g_Bar.Term();
    m_Gui.Term();
    for (int n = 1; n <= BARMENU_NUM_TYPES; n++) BarMenu_SetMaker(n, nullptr);
    g_pBarPlayLinks = nullptr;
    g_hWnd = m_hOldWnd;
    maptest::MapTest::TearDown();
  }
  CTestMenu* Menu() { return static_cast<CTestMenu*>(g_Bar.GetMenuMgr()->GetCurMenu()); }
  void Pointer(int x, int y) {
    m_Links.xCursor = m_Links.xMouse = x;
    m_Links.yCursor = m_Links.yMouse = y;
  }
  CSprite* Header(int nType) {
    CDynamicMgr* pMgr = g_Trov.GetDynamicMgr();
    for (CDynamic* p = pMgr->GetFirstDynamic(); p; p = pMgr->GetNextDynamic())
      if (p->GetID() == BARTAB_HEADER_SPRITE_ID && p->GetLogic()->m_aryVars[0] == DWORD(nType))
        return static_cast<CSprite*>(p);
    return nullptr;
  }

  // One frame of the game's engine (the bar's sprites live there).
  void BarFrame(DWORD ms) {
    g_dwDeltaTime = ms;
    g_dwGameTime += ms;
    CTrovObj::s_timeDelta = ms;
    g_Trov.GetDynamicMgr()->Update(0);
  }

  CZepGuiMgr m_Gui;
  FakePlay m_Play;
  HWND m_hOldWnd = nullptr;
};

TEST_F(BarTest, TypeTableMakesOnlyTheBuiltMenus) {
  // Types without a class, and the classes not built into this program.
  for (int n : {-1, 0, 14, 28}) {
    EXPECT_EQ(CBarMenuMgr::CreateMenuObjectFromType(n), nullptr) << n;
    EXPECT_FALSE(BarMenu_SetMaker(n, MakeTestMenu)) << n;
  }
  EXPECT_STREQ(BarMenu_GetClassName(9), "CBarMenuPlot");
  EXPECT_STREQ(BarMenu_GetRezDir(27), "GAME_BAR_MENUS_SHOP");
  EXPECT_EQ(CBarMenuMgr::CreateMenuObjectFromType(10), nullptr);
  ASSERT_TRUE(g_Bar.Init(1, 1));
  EXPECT_FALSE(g_Bar.SetMenu(10, false));
  for (int n : {14, 28}) {
    ASSERT_TRUE(g_Bar.SetMenu(9, false));
    EXPECT_FALSE(g_Bar.SetMenu(n, false)) << n;
    EXPECT_EQ(g_Bar.GetCurMenuType(), 0);
  }
}

TEST_F(BarTest, MenusOpenAndCloseInOrder) {
  ASSERT_TRUE(g_Bar.Init(1, 1));
  ASSERT_TRUE(g_Bar.SetMenu(9, false));
  EXPECT_EQ(g_Bar.GetCurrentTabType(), 5);
  s_events.clear();
  ASSERT_TRUE(g_Bar.SetMenu(1, false));
  const std::vector<std::string> want = {"exit", "term", "delete 9", "create", "init", "term", "enter", "draw"};
  EXPECT_EQ(s_events, want);
  EXPECT_EQ(g_Bar.GetCurMenuType(), 1);
  EXPECT_EQ(g_Bar.GetCurrentTabType(), 1);

  // A failing Init leaves no menu; type 0 closes the menu.
  CTestMenu::bFailInit = true;
  EXPECT_FALSE(g_Bar.SetMenu(13, false));
  EXPECT_EQ(g_Bar.GetCurMenuType(), 0);
  EXPECT_EQ(g_Bar.GetCurrentTabType(), 5);
  CTestMenu::bFailInit = false;
  ASSERT_TRUE(g_Bar.SetMenu(13, false));
  EXPECT_TRUE(g_Bar.SetMenu(0, false));
  EXPECT_EQ(g_Bar.GetCurMenuType(), 0);
}

TEST_F(BarTest, ClosingAMenuEndsAPlacingPreviewButNotTheSelectedBuildingsRadius) {
  RadiusPart_Install();
  ASSERT_TRUE(g_Bar.Init(1, 1));
  CMapPlot park;
  ASSERT_EQ(1, park.GetHouse()->Init(0, HOUSE_MODEL_ZENPARK, 1));
  park.GetHouse()->SetAppeal(10);
  ASSERT_TRUE(g_Bar.SetMenu(9, false));
  ASSERT_TRUE(g_RadiusMgr.ActivateCenterPlot(&park, RADIUS_PLACING));
  ASSERT_TRUE(g_Bar.SetMenu(1, false));
  EXPECT_FALSE(g_RadiusMgr.IsActivated());
  ASSERT_TRUE(g_RadiusMgr.ActivateCenterPlot(&park, RADIUS_SELECTED));
  ASSERT_TRUE(g_Bar.SetMenu(9, false));
  EXPECT_EQ(RADIUS_SELECTED, g_RadiusMgr.GetRadiusType());
  g_RadiusMgr.Deactivate();
  RadiusPart_Uninstall();
}

TEST_F(BarTest, DeferredMenuTravelsAsAPostedCommand) {
  ASSERT_TRUE(g_Bar.Init(1, 1));
  EXPECT_TRUE(g_Bar.SetMenu(6, true));
  EXPECT_EQ(g_Bar.GetCurMenuType(), 0);
  EXPECT_EQ(TakeCommands(), (std::vector<std::pair<int, int>>{{BARCMD_SET_MENU, 6}}));
}

TEST_F(BarTest, CommandsActOnlyInNormalPlay) {
  ASSERT_TRUE(g_Bar.Init(1, 1));
  ASSERT_TRUE(g_Bar.SetMenu(9, false));
  m_Links.nSubState = 3;  // a sign is up
  EXPECT_FALSE(g_Bar.OnCommand(BARCMD_TAB_MONEY));
  EXPECT_EQ(g_Bar.GetCurMenuType(), 9);
  EXPECT_EQ(g_Bar.GetLastMenuCommandClicked(), 0);

  m_Links.nSubState = 2;
  // The plot tab's click and menu buttons go to the menu, which answers.
  EXPECT_FALSE(g_Bar.OnCommand(3004));
  EXPECT_TRUE(g_Bar.OnCommand(3041));
  EXPECT_EQ(CTestMenu::commands, (std::vector<int>{3004, 3041}));
  EXPECT_EQ(g_Bar.GetLastMenuCommandClicked(), 3041);
  EXPECT_FALSE(g_Bar.OnCommand(4000));
  EXPECT_FALSE(g_Bar.OnCommand(2999));

  // A tab command counts as handled even when its menu is not built.
  EXPECT_TRUE(g_Bar.OnCommand(BARCMD_TAB_MATERIALS));
  EXPECT_EQ(g_Bar.GetCurMenuType(), 0);
  EXPECT_EQ(g_Bar.GetLastMenuCommandClicked(), BARCMD_TAB_MATERIALS);
  EXPECT_TRUE(g_Bar.OnCommand(BARCMD_TAB_WORKERS));
  EXPECT_EQ(g_Bar.GetCurMenuType(), 2);
  EXPECT_TRUE(g_Bar.OnCommand(BARCMD_TAB_MONEY));
  EXPECT_EQ(g_Bar.GetCurMenuType(), 1);
}

TEST_F(BarTest, TabsSitInTheirPlacesAndLock) {
  ASSERT_TRUE(g_Bar.Init(2, 2));
  const int xs[] = {84, 245, 409, 573, 0};
  for (int n = 1; n <= 5; n++) {
    ASSERT_NE(g_Bar.GetTab(n), nullptr);
    EXPECT_EQ(g_Bar.GetTab(n)->GetHeaderX(), xs[n - 1]);
    EXPECT_EQ(g_Bar.GetTab(n)->GetHeaderY(), 618);
    EXPECT_NE(Header(n), nullptr) << n;
  }
  EXPECT_EQ(g_Bar.GetTab(0), nullptr);
  EXPECT_EQ(g_Bar.GetTab(6), nullptr);
  g_Bar.LockAllTabs(2);
  for (int n = 1; n <= 5; n++) EXPECT_EQ(g_Bar.GetTab(n)->IsLocked(), n != 2) << n;
  g_Bar.LockAllTabs(0);
  for (int n = 1; n <= 5; n++) EXPECT_TRUE(g_Bar.GetTab(n)->IsLocked());
  g_Bar.UnlockTab(3);
  EXPECT_FALSE(g_Bar.GetTab(3)->IsLocked());
  g_Bar.UnlockAllTabs();
  for (int n = 1; n <= 5; n++) EXPECT_FALSE(g_Bar.GetTab(n)->IsLocked());
}

TEST_F(BarTest, HeaderHighlightsAndPostsItsTabCommand) {
  ASSERT_TRUE(g_Bar.Init(1, 1));
  ASSERT_TRUE(g_Bar.SetMenu(1, false));  // money is the current tab
  BarFrame(10);
  CSprite* pWorkers = Header(2);
  CSprite* pMoney = Header(1);
  ASSERT_TRUE(pWorkers && pMoney);
  EXPECT_EQ(pWorkers->GetImageNum(), 2);
  EXPECT_EQ(pMoney->GetImageNum(), 4);

  Pointer(245, 618);
  BarFrame(10);
  EXPECT_EQ(pWorkers->GetImageNum(), 3);
  EXPECT_TRUE(TakeCommands().empty());
  m_Links.bLeft = true;
  BarFrame(10);
  m_Links.bLeft = false;
  EXPECT_EQ(TakeCommands(), (std::vector<std::pair<int, int>>{{3001, 0}}));

  // The current tab and a locked tab post nothing.
  Pointer(84, 618);
  m_Links.bLeft = true;
  BarFrame(10);
  EXPECT_EQ(pMoney->GetImageNum(), 4);
  Pointer(245, 618);
  g_Bar.DisableAllInput();
  BarFrame(10);
  EXPECT_EQ(pWorkers->GetImageNum(), 2);
  EXPECT_TRUE(TakeCommands().empty());
  g_Bar.EnableAllInput();
  BarFrame(10);
  EXPECT_EQ(TakeCommands(), (std::vector<std::pair<int, int>>{{3001, 0}}));
}

TEST_F(BarTest, HoverBandAndDisabledClicks) {
  ASSERT_TRUE(g_Bar.Init(1, 1));
  ASSERT_TRUE(g_Bar.SetMenu(9, false));
  Pointer(400, 700);
  g_Bar.Update();
  EXPECT_EQ(g_Bar.GetMenuMouseID(), 3041);
  Pointer(400, 640);  // over nothing, above the band
  g_Bar.Update();
  EXPECT_EQ(g_Bar.GetMenuMouseID(), 0);

  // A click on the disabled button in the band, in and out of normal play:
  // the GUI has taken it, so only the raw click is left.
  Pointer(500, 700);
  g_bRawLeftClick = true;
  g_nRawLeftClickControl = 3042;
  m_Links.nSubState = 4;
  g_Bar.Update();
  EXPECT_TRUE(CTestMenu::disabledClicks.empty());
  m_Links.nSubState = 2;
  g_Bar.Update();
  EXPECT_EQ(CTestMenu::disabledClicks, (std::vector<int>{3042}));
  Pointer(400, 700);
  g_Bar.Update();
  EXPECT_EQ(CTestMenu::disabledClicks.size(), 1u);
  // A click that another control took (the tap whose release opened this
  // menu) is not the disabled button's, nor one that no control took.
  Pointer(500, 700);
  for (int nTaker : {3041, 0}) {
    g_nRawLeftClickControl = nTaker;
    g_Bar.Update();
    EXPECT_EQ(CTestMenu::disabledClicks.size(), 1u) << nTaker;
  }
  g_bRawLeftClick = false;
  g_nRawLeftClickControl = 0;
}

TEST_F(BarTest, DataChangesInOneFrameRebuildOnce) {
  ASSERT_TRUE(g_Bar.Init(1, 1));
  ASSERT_TRUE(g_Bar.SetMenu(9, false));
  Pointer(400, 700);
  g_Bar.Update();
  CTestMenu::nInits = 0;
  for (int i = 0; i < 3; i++) g_Bar.OnDataChange();
  g_Bar.Update();
  EXPECT_EQ(CTestMenu::nInits, 1);
  EXPECT_EQ(m_Play.nGoalUpdates, 1);
  // The button re-made under the resting pointer keeps the hover.
  EXPECT_EQ(g_Bar.GetMenuMouseID(), 3041);
  EXPECT_EQ(m_Gui.GetHoverControl(), m_Gui.GetControlFromID(3041));
  g_Bar.Update();
  EXPECT_EQ(CTestMenu::nInits, 1);
}

TEST_F(BarTest, TutorialAdjustmentsTouchOnlyExistingButtons) {
  ASSERT_TRUE(g_Bar.Init(1, 1));
  g_Bar.TutorialAdjust14();  // no menu, no controls: nothing happens
  ASSERT_TRUE(g_Bar.SetMenu(9, false));
  g_Bar.TutorialAdjust17();
  EXPECT_TRUE(m_Gui.GetControlFromID(3041)->IsDisabled());
  EXPECT_TRUE(m_Gui.GetControlFromID(3042)->IsDisabled());
  g_Bar.TutorialAdjust4(true);
  EXPECT_TRUE(m_Gui.GetControlFromID(3042)->IsFlagSet(BARMENU_FLAG_FROZEN));
  g_Bar.TutorialAdjust4(false);
  EXPECT_FALSE(m_Gui.GetControlFromID(3042)->IsFlagSet(BARMENU_FLAG_FROZEN));
}

// What a lesson did to the open menu's buttons holds when the menu's
// buttons are made anew (its data changed, or the marks set back on a
// continued game), not for a menu set anew nor once all input is on.
TEST_F(BarTest, ALessonsMarksOutliveTheMenusButtonsMadeAnewOnly) {
  ASSERT_TRUE(g_Bar.Init(1, 1));
  ASSERT_TRUE(g_Bar.SetMenu(9, false));
  auto Greyed = [this](int nID) { return m_Gui.GetControlFromID(nID)->IsDisabled(); };
  auto Frozen = [this](int nID) { return m_Gui.GetControlFromID(nID)->IsFlagSet(BARMENU_FLAG_FROZEN); };
  auto Rebuild = [] {
    g_Bar.OnDataChange();
    g_Bar.Update();
  };
  g_Bar.TutorialAdjust17();     // 3041 and 3042 greyed
  g_Bar.TutorialAdjust4(true);  // 3042 frozen
  Rebuild();
  EXPECT_TRUE(Greyed(3041)) << "made anew, as the lesson left it";
  EXPECT_TRUE(Frozen(3042));
  int32_t aryMarks[CBar::kNumLessonMarks];
  g_Bar.GetLessonMarks(aryMarks);

  ASSERT_TRUE(g_Bar.SetMenu(9, false));
  EXPECT_FALSE(Greyed(3041)) << "another menu";
  EXPECT_FALSE(Frozen(3042));
  Rebuild();
  EXPECT_FALSE(Greyed(3041));

  // The marks set back (a continued game) and put on the menu.
  g_Bar.SetLessonMarks(aryMarks);
  g_Bar.ApplyLessonMarks();
  EXPECT_TRUE(Greyed(3041));
  EXPECT_TRUE(Frozen(3042));
  Rebuild();
  EXPECT_TRUE(Greyed(3041));

  g_Bar.EnableAllInput();
  Rebuild();
  EXPECT_FALSE(Greyed(3041)) << "all input on";
  EXPECT_FALSE(Frozen(3042));
}

TEST_F(BarTest, MenuBaseGeometryAndLocks) {
  RECT rc;
  POINT pt;
  for (int n : {0, 6}) {
    EXPECT_FALSE(CBarMenuBase::GetLineItemRect(n, rc));
    EXPECT_FALSE(CBarMenuBase::GetLineItemIconCoord(n, pt));
  }
  ASSERT_TRUE(CBarMenuBase::GetLineItemIconCoord(5, pt));
  EXPECT_EQ(pt.y, 106);
  ASSERT_TRUE(CBarMenuBase::GetLineItemRect(1, rc));
  EXPECT_EQ(rc.top, 23);
  EXPECT_EQ(rc.left, 162);
  CTestMenu menu;
  EXPECT_FALSE(menu.Init(0));
  EXPECT_EQ(menu.GetType(), 0);
  menu.SetButtonTextRectFromCenterWidth(625, 600);
  const RECT box = menu.GetButtonTextRect();
  EXPECT_EQ(box.left, 325);
  EXPECT_EQ(box.top, 92);
  EXPECT_EQ(box.right, 925);
  EXPECT_EQ(box.bottom, 108);
  EXPECT_FALSE(menu.DrawLineItemText(6, "x", false));

  struct Case {
    int nMode, nLevel, nID;
    bool bLocked;
  } cases[] = {{1, 1, 3106, false}, {0, 30, 3106, true}, {0, 31, 3106, false},
               {0, 3, 3102, true},  {0, 4, 3102, false}, {0, 1, 3107, false}};
  for (const Case& c : cases) {
    g_nPlayMode = c.nMode;
    g_nLevel = c.nLevel;
    EXPECT_EQ(CBarMenuBase::IsBarMenuButtonLocked(c.nID), c.bLocked) << c.nID << " on " << c.nLevel;
  }
  g_nLevel = 12;
  EXPECT_FALSE(CBarMenuBase::IsPrimeLotRequiredForModel(13));
  EXPECT_STREQ(CBarMenuBase::GetCommandName(3045), "Construct House");
  EXPECT_STREQ(CBarMenuBase::GetCommandName(1), "");
}

TEST_F(BarTest, ThemeAndInit) {
  EXPECT_FALSE(g_Bar.Init(3, 3));
  EXPECT_FALSE(g_Bar.IsInitialised());
  ASSERT_TRUE(g_Bar.Init(2, 2));
  EXPECT_EQ(g_Bar.GetTheme(), 2);
  EXPECT_TRUE(g_Bar.IsDirty());
  g_Bar.Update();
  EXPECT_FALSE(g_Bar.IsDirty());
  g_Bar.SetNextTheme();
  EXPECT_EQ(g_Bar.GetTheme(), 1);
  g_Bar.SetPrevTheme();
  EXPECT_EQ(g_Bar.GetTheme(), 2);
  EXPECT_FALSE(g_Bar.SetTheme(0));
  EXPECT_EQ(g_Bar.GetTheme(), 2);
  EXPECT_FALSE(g_Bar.DoTabFlash(nullptr));
}

TEST_F(BarTest, RecordRoundTripReopensTheMenu) {
  ASSERT_TRUE(g_Bar.Init(1, 1));
  unsigned char buf[200] = {};
  EXPECT_EQ(g_Bar.Save(buf) - buf, BAR_RECORD_SIZE);
  EXPECT_EQ(g_Bar.Save(nullptr), nullptr);
  EXPECT_EQ(g_Bar.Load(nullptr), nullptr);

  ASSERT_TRUE(g_Bar.SetMenu(13, false));
  g_Bar.LockAllTabs(3);
  ASSERT_EQ(g_Bar.Save(buf) - buf, BAR_RECORD_SIZE_WITH_MENU);
  int32_t word18 = 0;
  memcpy(&word18, buf + 17 * 4, 4);
  EXPECT_EQ(word18, 13);
  // The spare tab record is four zero words.
  for (int i = 0; i < 4; i++) EXPECT_EQ(buf[18 * 4 + 4 + i * 4], 0);

  g_Bar.Term();
  s_events.clear();
  ASSERT_EQ(g_Bar.Load(buf) - buf, BAR_RECORD_SIZE_WITH_MENU);
  EXPECT_EQ(g_Bar.GetCurMenuType(), 13);
  // The menu that read the record is replaced by a freshly opened one.
  EXPECT_EQ(s_events.front(), "create");
  EXPECT_EQ(s_events.back(), "draw");
  EXPECT_EQ(CTestMenu::nInits, 2);
  EXPECT_TRUE(g_Bar.GetTab(1)->IsLocked());
  EXPECT_FALSE(g_Bar.GetTab(3)->IsLocked());
  EXPECT_NE(Header(3), nullptr);
  EXPECT_TRUE(g_Bar.IsDirty());

  // A saved menu of a type without a class fails the load.
  g_Bar.Term();
  const int32_t bad = 14;
  memcpy(buf + 16 * 4, &bad, 4);
  EXPECT_EQ(g_Bar.Load(buf), nullptr);
}

}  // namespace
