// The mode box, the profile list and the casual map select on a display-free
// engine: which buttons the mode box offers for the mode, the save files and
// the profile, where they stand and what each posts; the profile list's
// bars, its single and double clicks and its answers; the casual select's
// open and locked maps, the locked-map box, starting a map, the unlock
// clicks and the ways back to the title.
#include <string>
#include <vector>

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/SaveGame.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "game/play/PlayState.h"
#include "game/screens/EndlessState.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/ModeState.h"
#include "game/screens/UserListState.h"
#include "lib/gui/ZepGuiCtrl.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "platform/Profile.h"
#include "tests/game/screens/ScreensTest.h"

namespace {

// The screen under the boxes (the title's place): what reaches it, in order.
class CUnder : public CBaseState {
 public:
  static std::vector<std::string>& Log() {
    static std::vector<std::string> s_Log;
    return s_Log;
  }
  BOOL OnRePaint(bool) override { return 1; }
  BOOL OnPop(DWORD dwID) override {
    Log().push_back("pop " + std::to_string(dwID));
    return 1;
  }
  BOOL OnCommand(int, int nID, LPARAM lParam) override {
    Log().push_back(std::to_string(nID) + " " + std::to_string(lParam));
    return 1;
  }
};
CZepGameState* MakeUnder() { return new CUnder; }

// The play screen's side of a save: a few bytes.
class CSmallBody : public CSaveGameBody {
 public:
  BYTE* Save(BYTE* pBuffer, DWORD nCapacity) override {
    if (nCapacity < 16) return nullptr;
    for (int i = 0; i < 16; i++) pBuffer[i] = BYTE(i * 7);
    return pBuffer + 16;
  }
};

struct Placed {
  int nCommand, x, y;
  bool operator==(const Placed& o) const { return nCommand == o.nCommand && x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& os, const Placed& p) {
  return os << "{" << p.nCommand << " at " << p.x << "," << p.y << "}";
}

class CasualBoxesTest : public screenstest::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    ZepGui_AddSpriteButtonLogic(&m_Trov);
    snprintf(g_sUserDataPath, sizeof(g_sUserDataPath), "%s/", m_Folders.DataHome().c_str());
    g_UserMgr.Init();
    g_User.Term();
    g_UserMgr.AddUser("Pat", true);
    g_nPlayMode = 0;
    g_pSaveGameBody = &m_Body;
    CStateMgr::SetStateMaker(GAMESTATE_TITLE, MakeUnder);
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_TITLE));
    CUnder::Log().clear();
    m_hOldWnd = g_hWnd;
    g_hWnd = reinterpret_cast<HWND>(&m_Wnd);
  }
  void TearDown() override {
    g_hWnd = m_hOldWnd;
    g_pSaveGameBody = nullptr;
    g_nPlayMode = 0;
    g_StateMgr.Term();
    g_UserMgr.Init();
    g_User.Term();
    g_sUserDataPath[0] = 0;
    screenstest::GameTexts::Empty();
    ScreensTest::TearDown();
  }
  // A box's own sets go with the box (as its folder's sets do in the game):
  // they are made again before each box.
  void MakeModeSets() {
    MakeSet("MODE_MESSAGEBOXES", {1}, 460, 300);
    MakeSet("MODE_MESSAGEBOXES", {2}, 500, 300);
    for (const char* s : {"MODE_BUTTONS_CONTINUE", "MODE_BUTTONS_SELECTLEVEL", "MODE_BUTTONS_NEWENDLESS",
                          "MODE_BUTTONS_HIGHSCORES"})
      MakeSet(s, {1, 2, 3, 4}, 120, 44);
  }
  void MakeUserListSets() {
    MakeSet("USERLIST_DIALOG", {1}, 460, 460);
    for (const char* s : {"USERLIST_BUTTONS_NEW", "USERLIST_BUTTONS_DELETE", "USERLIST_BUTTONS_ACCEPT"})
      MakeSet(s, {1, 2, 3, 4}, 150, 44);
    for (int i = 0; i < 5; i++) MakeSet(("USERLIST_BUTTONS_USER" + std::to_string(i)).c_str(), {1, 2, 3, 4}, 300, 40);
    // Each bar picture in a colour of its own, to tell which one a button took.
    int nColour = 1;
    for (const char* sColour : {"WHITE", "ORANGE"})
      for (const char* sPlace : {"TOP", "MID", "BOT"}) {
        const std::string sName = std::string("USERLIST_BARS_") + sColour + "_" + sPlace;
        MakeSet(sName.c_str(), {1, 4}, 300, 40);
        for (int n : {1, 4}) {
          CImage* p = m_Trov.GetImageMgr()->GetImage(sName.c_str(), n);
          RECT rc = {0, 0, 300, 40};
          p->GetSurface()->FillRect(&rc, BarColour(nColour++));
        }
      }
  }
  static DWORD BarColour(int n) { return 0xFF000000u | DWORD(n * 20) << 16 | DWORD(200 - n * 10) << 8 | 0x40; }
  void MakeEndlessSets() {
    MakeSet("ENDLESS_SCREENS", {1}, 1024, 768);
    MakeSet("ENDLESS_TITLE", {1}, 300, 80);
    for (const char* s : {"GREEN", "GOLD", "RED"}) {
      MakeSet((std::string("ENDLESS_BUTTONS_PLAY") + s).c_str(), {1, 2, 3, 4}, 236, 150);
      MakeSet((std::string("ENDLESS_BUTTONS_PLAY") + s + "LOCKED").c_str(), {1, 2, 3, 4}, 236, 150);
    }
    MakeSet("ENDLESS_BUTTONS_MENU", {1, 2, 3, 4}, 120, 44);
    MakeSet("GAME_MESSAGEBOXES", {1}, 480, 300);
    MakeSet("GAME_MESSAGEBOXHEADERS_MAPLOCKED", {1}, 300, 100);
    MakeSet("GAME_BUTTONS_OK", {1, 2, 3, 4}, 100, 30);
  }
  // The screen's sets go with the screen that leaves: the select is entered
  // from the title each time.
  void EnterCasualSelect() {
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_TITLE));
    MakeEndlessSets();
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_ENDLESS));
    Posted();
  }
  void WriteSave(int nMode) {
    g_nPlayMode = nMode;
    ASSERT_TRUE(CSaveGame::SaveGameDataToMemory() && CSaveGame::SaveGameDataToFile());
    ASSERT_TRUE(CSaveGame::ExistValidSaveFile(nMode));
  }
  CMessageBoxState* Box() { return dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState()); }
  void Pump() {
    MSG msg;
    for (int i = 0; i < 4; i++)
      while (TakePostedMessage(&msg))
        if (msg.message == WM_COMMAND) g_GameMgr.OnCommand(0, (UINT)msg.wParam, msg.lParam);
  }
  // The commands posted since the last call (the game manager not asked).
  static std::vector<std::string> Posted() {
    std::vector<std::string> v;
    MSG msg;
    while (TakePostedMessage(&msg))
      if (msg.message == WM_COMMAND) v.push_back(std::to_string(msg.wParam) + " " + std::to_string(msg.lParam));
    return v;
  }
  static std::vector<Placed> Buttons(CZepGuiMgr& gui) {
    std::vector<Placed> v;
    for (CZepGuiCtrl* p = gui.GetFirstControl(); p; p = gui.GetNextControl()) {
      const RECT rc = p->GetRect();
      CZepGuiButtonCtrl* pButton = dynamic_cast<CZepGuiButtonCtrl*>(p);
      v.push_back({pButton ? pButton->GetCommand() : 0, int(rc.left + rc.right + 1) / 2, int(rc.top + rc.bottom + 1) / 2});
    }
    return v;
  }
  void ClickAt(CBaseState* pState, int x, int y) {
    pState->OnMouseMove(0, x, y);
    pState->OnLButtonDown(1, x, y);
    pState->OnLButtonUp(1, x, y);
  }

  gwtest::ScopedGameFolders m_Folders;
  CSmallBody m_Body;
  HWND m_hOldWnd = nullptr;
};

// ---------------------------------------------------------------------------
// The mode box

TEST_F(CasualBoxesTest, ModeBoxOffersTheWaysIntoTheModeAtTheirPlaces) {
  struct Case {
    int nMode;
    bool bSave;
    std::vector<std::pair<int, int>> buttons;  // command, x from the box centre
  };
  // A profile always has level one open, so the career's Select level is
  // always there.
  const Case cases[] = {
      {0, false, {{MODECMD_SELECTLEVEL, 0}}},
      {0, true, {{MODECMD_CONTINUE, -75}, {MODECMD_SELECTLEVEL, 75}}},
      {1, false, {{MODECMD_NEWCASUAL, -79}, {MODECMD_HIGHSCORES, 71}}},
      {1, true, {{MODECMD_CONTINUE, -129}, {MODECMD_NEWCASUAL, -4}, {MODECMD_HIGHSCORES, 121}}},
  };
  for (const Case& c : cases) {
    CSaveGame::DeleteSaveFile(c.nMode);
    if (c.bSave) WriteSave(c.nMode);
    g_nPlayMode = c.nMode;
    MakeModeSets();
    CModeState::Do(true);
    ASSERT_EQ(CurID(), (DWORD)GAMESTATE_MODE);
    // The box's picture is the mode's frame (frame 2 is wider here).
    const RECT rc = Box()->GetBoxRect();
    EXPECT_EQ(rc.right - rc.left, c.nMode == 0 ? 460 : 500);
    const int cx = 512, y = 384 + 30;
    std::vector<Placed> expected;
    for (auto& b : c.buttons) expected.push_back({b.first, cx + b.second, y});
    EXPECT_EQ(Buttons(Box()->GetGuiMgr()), expected) << "mode " << c.nMode << " save " << c.bSave;
    Box()->OnKeyDown(27, 0);
    ASSERT_EQ(CurID(), (DWORD)GAMESTATE_TITLE);
  }
  // The profile's own test: a new profile sees no campaign box at all from
  // the title, but the box itself offers what it can.
  g_nPlayMode = 0;
  EXPECT_EQ(CModeState::GetButtons(0, false, false, nullptr), 0);
}

TEST_F(CasualBoxesTest, ModeBoxChoicesCloseTheBoxThenPostTheirCommand) {
  struct Case {
    int nMode;
    bool bSave, bWarned;
    int nCommand;
    std::string posted;
  };
  const Case cases[] = {
      {0, true, false, MODECMD_CONTINUE, "43078 0"},
      {0, false, false, MODECMD_SELECTLEVEL, "42023 46"},
      // A saved game is warned about where a new game would replace it.
      {0, true, false, MODECMD_SELECTLEVEL, "42023 46"},
      {0, true, true, MODECMD_SELECTLEVEL, "42023 46"},
      {1, false, false, MODECMD_NEWCASUAL, "42023 47"},
      {1, true, false, MODECMD_NEWCASUAL, "42023 47"},
      {1, true, true, MODECMD_NEWCASUAL, "42023 47"},
      {1, false, false, MODECMD_HIGHSCORES, "45243 0"},
  };
  for (const Case& c : cases) {
    const std::string sCase = std::to_string(c.nCommand) + " save " + std::to_string(c.bSave) + " warned " +
                              std::to_string(c.bWarned);
    CSaveGame::DeleteSaveFile(c.nMode);
    if (c.bSave) WriteSave(c.nMode);
    // The warning flag only ever goes on: a fresh profile for the unwarned.
    g_User.Copy(*g_UserMgr.GetUserAt(0));
    if (c.bWarned) g_User.SetDidSaveGameWarning();
    g_nPlayMode = 0;
    for (int l = 2; l <= 7; l++) g_User.SetLevelStatus(l, LEVEL_UNLOCKED);
    g_nPlayMode = c.nMode;
    g_nLevel = 1;
    MakeModeSets();
    CModeState::Do(true);
    ASSERT_EQ(CurID(), (DWORD)GAMESTATE_MODE) << sCase;
    EXPECT_FALSE(g_bGlobeSelectLevel);
    CUnder::Log().clear();
    g_GameMgr.OnCommand(0, c.nCommand, 0);
    EXPECT_EQ(CurID(), (DWORD)GAMESTATE_TITLE) << sCase;
    EXPECT_EQ(CUnder::Log(), (std::vector<std::string>{"pop 27"})) << sCase;
    EXPECT_EQ(Posted(), (std::vector<std::string>{c.posted})) << sCase;
    if (c.nCommand == MODECMD_SELECTLEVEL) {
      EXPECT_TRUE(g_bGlobeSelectLevel) << sCase;
      // Straight to the globe: at the highest open level.
      EXPECT_EQ(g_nLevel, 7) << sCase;
    }
  }
}

TEST_F(CasualBoxesTest, ModeBoxEscAndBackspaceCloseSilentlyOtherKeysDoNothing) {
  g_nPlayMode = 1;
  for (UINT nKey : {27u, 8u}) {
    MakeModeSets();
    CModeState::Do(true);
    ASSERT_EQ(CurID(), (DWORD)GAMESTATE_MODE);
    for (UINT nOther : {13u, 32u, (UINT)'y'}) EXPECT_FALSE(Box()->OnKeyDown(nOther, 0)) << nOther;
    EXPECT_EQ(CurID(), (DWORD)GAMESTATE_MODE);
    EXPECT_TRUE(Box()->OnKeyDown(nKey, 0));
    EXPECT_EQ(CurID(), (DWORD)GAMESTATE_TITLE) << nKey;
    EXPECT_TRUE(Posted().empty()) << nKey;
  }
}

// ---------------------------------------------------------------------------
// The profile list

TEST_F(CasualBoxesTest, ProfileListBarsStandInAColumnEvenlyApart) {
  for (const char* s : {"Robin", "Sam", "Lee", "Kim"}) g_UserMgr.AddUser(s, false);
  ASSERT_EQ(g_UserMgr.GetNumUsers(), 5);
  MakeUserListSets();
  CUserListState::Do(true);
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_USERLIST);
  const int top = 384 - 230, cx = 512;
  EXPECT_EQ(Buttons(Box()->GetGuiMgr()), (std::vector<Placed>{{USERLISTCMD_NEW, cx - 112, top + 400},
                                                             {USERLISTCMD_DELETE, cx, top + 400},
                                                             {USERLISTCMD_ACCEPT, cx + 112, top + 400},
                                                             {51001, cx - 1, top + 190},
                                                             {51002, cx - 1, top + 230},
                                                             {51003, cx - 1, top + 270},
                                                             {51004, cx - 1, top + 310},
                                                             {51005, cx - 1, top + 350}}));
  // The current profile took the lit top bar, the others the plain ones,
  // the last the bottom one; the pressed and lit frames took frame 4.
  auto Corner = [&](int i, int n) {
    CImage* p = m_Trov.GetImageMgr()->GetImage(("USERLIST_BUTTONS_USER" + std::to_string(i)).c_str(), n);
    return Pixel(*p->GetSurface(), 1, 1);
  };
  auto Colour = [&](int n) {
    const char* aryNames[] = {"WHITE_TOP", "WHITE_MID", "WHITE_BOT", "ORANGE_TOP", "ORANGE_MID", "ORANGE_BOT"};
    const std::string sName = std::string("USERLIST_BARS_") + aryNames[(n - 1) / 2];
    CImage* p = m_Trov.GetImageMgr()->GetImage(sName.c_str(), n % 2 ? 1 : 4);
    return Pixel(*p->GetSurface(), 1, 1);
  };
  // Colours: white top 1/2, mid 3/4, bot 5/6; orange top 7/8, mid 9/10, bot 11/12.
  EXPECT_EQ(Corner(0, 1), Colour(1));
  EXPECT_EQ(Corner(0, 4), Colour(2));
  EXPECT_EQ(Corner(0, 2), Colour(2));
  EXPECT_EQ(Corner(2, 1), Colour(9));
  EXPECT_EQ(Corner(4, 1), Colour(11));
  EXPECT_EQ(Corner(4, 4), Colour(12));
}

TEST_F(CasualBoxesTest, ProfileListClickSelectsAndASecondClickSoonAfterAccepts) {
  for (const char* s : {"Robin", "Sam"}) g_UserMgr.AddUser(s, false);
  MakeUserListSets();
  CUserListState::Do(true);
  auto* pBox = dynamic_cast<CUserListState*>(g_StateMgr.GetCurState());
  ASSERT_NE(pBox, nullptr);
  CZepGuiCtrl* pAccept = pBox->GetGuiMgr().GetControlFromID(USERLISTCMD_ACCEPT);
  ASSERT_NE(pAccept, nullptr);
  EXPECT_FALSE(pAccept->IsFlashing());

  // A click on Robin makes Robin current at once and sets Accept flashing
  // (the box is built again over the title, which is Robin's now).
  ClickAt(pBox, 511, 154 + 231);
  Pump();
  EXPECT_STREQ(g_User.GetName(), "Robin");
  pAccept = pBox->GetGuiMgr().GetControlFromID(USERLISTCMD_ACCEPT);
  ASSERT_NE(pAccept, nullptr);
  EXPECT_TRUE(pAccept->IsFlashing());
  EXPECT_EQ(pBox->GetSelectCount(), 1);
  // 400 ms later a click on Sam selects again.
  m_Clock.Advance(400);
  ClickAt(pBox, 511, 154 + 271);
  Pump();
  EXPECT_STREQ(g_User.GetName(), "Sam");
  EXPECT_EQ(pBox->GetSelectCount(), 2);
  EXPECT_TRUE(Posted().empty());
  // 300 ms later a click, even on another profile, accepts Sam.
  m_Clock.Advance(300);
  ClickAt(pBox, 511, 154 + 190);
  Pump();
  EXPECT_STREQ(g_User.GetName(), "Sam");
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_TITLE);
  EXPECT_EQ(CUnder::Log(), (std::vector<std::string>{"pop 30", "44074 42032"}));
  // The choice is the current profile of the next start.
  char sStored[80] = "";
  GetPrivateProfileString("Misc", "DefaultUserGuid", "", sStored, sizeof(sStored), g_sIniFile);
  EXPECT_STREQ(sStored, g_UserMgr.GetUserFromName("Sam")->GetGuid());
}

TEST_F(CasualBoxesTest, ProfileListButtonsAndKeysReportTheirChoice) {
  const std::pair<int, int> cases[] = {{USERLISTCMD_NEW, 0},    {USERLISTCMD_DELETE, 0}, {USERLISTCMD_ACCEPT, 0},
                                       {MBCMD_OK, 13},           {MBCMD_CANCEL, 27}};
  for (const auto& c : cases) {
    MakeUserListSets();
    CUserListState::Do(true);
    ASSERT_EQ(CurID(), (DWORD)GAMESTATE_USERLIST);
    CUnder::Log().clear();
    if (c.second)
      Box()->OnKeyDown(c.second, 0);
    else
      g_GameMgr.OnCommand(0, c.first, 0);
    Pump();
    EXPECT_EQ(CurID(), (DWORD)GAMESTATE_TITLE);
    EXPECT_EQ(CUnder::Log(), (std::vector<std::string>{"pop 30", "44074 " + std::to_string(c.first)}));
  }
  // A profile button without a profile is not the box's.
  MakeUserListSets();
  CUserListState::Do(true);
  EXPECT_FALSE(Box()->OnCommand(0, 51004, 0));
  EXPECT_STREQ(g_User.GetName(), "Pat");
}

// ---------------------------------------------------------------------------
// The casual map select

TEST_F(CasualBoxesTest, CasualSelectShowsTheMapsTheProfileReached) {
  struct Case {
    std::vector<std::pair<int, int>> statuses;  // map, status
    std::vector<int> commands;
  };
  const Case cases[] = {
      {{}, {201, 302, 303, 304, 305, 306}},
      {{{2, 2}, {3, 1}}, {201, 202, 203, 304, 305, 306}},
  };
  for (const Case& c : cases) {
    for (int m = 1; m <= 6; m++) g_User.SetCasualLevelStatus(m, 0);
    for (auto& s : c.statuses) g_User.SetCasualLevelStatus(s.first, s.second);
    EnterCasualSelect();
    std::vector<Placed> expected;
    const int xs[2] = {384, 900}, ys[3] = {270, 442, 614};
    for (int i = 0; i < 6; i++) expected.push_back({c.commands[i], xs[i % 2], ys[i / 2]});
    expected.push_back({ENDLESSCMD_MENU, 512, 746});
    EXPECT_EQ(Buttons(CEndlessState::GetGui()), expected);
  }
  EXPECT_STREQ(CEndlessState::GetMapButton(4, 0).sSet, "ENDLESS_BUTTONS_PLAYGOLDLOCKED");
  EXPECT_STREQ(CEndlessState::GetMapButton(5, 1).sSet, "ENDLESS_BUTTONS_PLAYRED");
  EXPECT_STREQ(CEndlessState::GetMapButton(1, 0).sSet, "ENDLESS_BUTTONS_PLAYGREEN");
}

TEST_F(CasualBoxesTest, CasualSelectLockedMapExplainsOpenMapStartsIt) {
  screenstest::GameTexts texts("[string]\nID=EndlessLocked4\nval=Map four waits.\n");
  EnterCasualSelect();
  Posted();
  ClickAt(Cur(), 900, 442);
  Pump();
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_MESSAGEBOX);
  EXPECT_STREQ(CMessageBoxState::m_sBodyText, "Map four waits.");
  EXPECT_STREQ(CMessageBoxState::m_sTitleText, "GAME_MESSAGEBOXHEADERS_MAPLOCKED");
  EXPECT_EQ(CMessageBoxState::m_nID, 42064);
  Box()->OnKeyDown(13, 0);
  Pump();
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_ENDLESS);

  // An open map starts a casual game on it.
  g_User.SetCasualLevelStatus(5, 1);
  g_nStartLevel = 1;
  g_GameMgr.OnCommand(0, 205, 0);
  EXPECT_EQ(g_nStartLevel, 5);
  EXPECT_EQ(Posted(), (std::vector<std::string>{"40005 0"}));
}

TEST_F(CasualBoxesTest, CasualSelectSeventhUnlockOpensAllMapsEscAndMenuLeadToTheTitle) {
  EnterCasualSelect();
  Posted();
  // A developer's click on the title sign is one unlock click; a player's
  // is nothing.
  for (bool bDev : {false, true}) {
    g_bDevMode = bDev;
    ClickAt(Cur(), 179, 66);
    EXPECT_EQ(Posted(), bDev ? std::vector<std::string>{"45239 0"} : std::vector<std::string>{}) << bDev;
  }
  g_bDevMode = false;
  // Maps 1 and 2 are passed already, 3 is open.
  g_User.SetCasualLevelStatus(1, LEVEL_PASSED);
  g_User.SetCasualLevelStatus(2, LEVEL_PASSED);
  g_User.SetCasualLevelStatus(3, LEVEL_UNLOCKED);
  for (int i = 1; i <= 6; i++) g_GameMgr.OnCommand(0, ENDLESSCMD_UNLOCK, 0);
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(g_User.GetCasualLevelStatus(6), 0);
  g_GameMgr.OnCommand(0, ENDLESSCMD_UNLOCK, 0);
  EXPECT_EQ(Posted(), (std::vector<std::string>{"42023 47"}));
  // Every map is open, and the passed ones stay passed.
  for (int m = 1; m <= 6; m++) EXPECT_EQ(g_User.GetCasualLevelStatus(m), m <= 2 ? LEVEL_PASSED : LEVEL_UNLOCKED) << m;
  g_GameMgr.OnCommand(0, ENDLESSCMD_UNLOCK, 0);
  EXPECT_TRUE(Posted().empty()) << "further clicks do nothing";
  // The screen opens again with every map open.
  EnterCasualSelect();
  for (int nID = 201; nID <= 206; nID++) EXPECT_NE(CEndlessState::GetGui().GetControlFromID(nID), nullptr) << nID;

  // Esc asks for the menu button's command, which leads to the title.
  EXPECT_TRUE(Cur()->OnKeyDown(27, 0));
  EXPECT_EQ(Posted(), (std::vector<std::string>{"100 0"}));
  EXPECT_FALSE(Cur()->OnKeyDown(13, 0));
  ClickAt(Cur(), 512, 746);
  EXPECT_EQ(Posted(), (std::vector<std::string>{"100 0"}));
  g_GameMgr.OnCommand(0, ENDLESSCMD_MENU, 0);
  EXPECT_EQ(Posted(), (std::vector<std::string>{"40012 0"}));
}

}  // namespace
