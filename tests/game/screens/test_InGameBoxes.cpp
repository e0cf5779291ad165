// The in-game menu, the quit box and the options box on a display-free engine: what their
// keys and buttons answer, where their buttons stand, whether the screen
// underneath is repainted, and the quit question loaded even when the box
// is pushed without its opening call; the options applied live, kept by OK
// and put back by Cancel and by clear records.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/screens/BoxLinks.h"
#include "game/app/GameOptions.h"
#include "game/screens/GameplayState.h"
#include "game/screens/MenuState.h"
#include "game/screens/MessageBoxCtrls.h"
#include "game/screens/OptionsState.h"
#include "game/screens/QuitState.h"
#include "game/screens/UserNameState.h"
#include "tests/game/screens/ScreensTest.h"

namespace {

typedef std::array<int, 3> Rgb;

// The screen under the boxes: it keeps the order of what happens to it.
class CPlayUnder : public CBaseState {
 public:
  static std::vector<std::string>& Log() {
    static std::vector<std::string> s_Log;
    return s_Log;
  }
  BOOL OnRePaint(bool) override {
    Log().push_back("repaint");
    return 1;
  }
  BOOL OnPop(DWORD dwID) override {
    Log().push_back("pop " + std::to_string(dwID));
    return 1;
  }
  BOOL OnCommand(int, int nID, LPARAM lParam) override {
    Log().push_back(std::to_string(nID) + " " + std::to_string(lParam));
    return 1;
  }
};
CZepGameState* MakePlayUnder() { return new CPlayUnder; }

class InGameBoxesTest : public screenstest::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    AddSet("GAME_MESSAGEBOXES", 3, 400, 440);
    AddSet("GAME_MESSAGEBOXES", 36, 480, 300);
    for (const char* s : {"GAME_BUTTONS_INGAMEMENU_RESUME", "GAME_BUTTONS_INGAMEMENU_QUITSAVE",
                          "GAME_BUTTONS_INGAMEMENU_RESTART", "GAME_BUTTONS_INGAMEMENU_OPTIONS",
                          "GAME_BUTTONS_INGAMEMENU_HELP"})
      for (int n = 1; n <= 4; n++) AddSet(s, n, 220, 40);
    AddSet("GAME_MESSAGEBOXES", 4, 480, 440);
    for (const char* s : {"GAME_BUTTONS_OK", "GAME_BUTTONS_CANCEL", "GAME_BUTTONS_CLEARRECORDS", "GAME_CHECKBOXES"})
      for (int n = 1; n <= 4; n++) AddSet(s, n, 100, 30);
    AddSet("GAME_SLIDERKNOB", 1, 30, 30);
    AddSet("GAME_SLIDERKNOB", 2, 280, 16);
    CStateMgr::SetStateMaker(GAMESTATE_PLAY, MakePlayUnder);
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_PLAY));
    CPlayUnder::Log().clear();
    m_hOldWnd = g_hWnd;
    g_hWnd = reinterpret_cast<HWND>(&m_Wnd);
  }
  void TearDown() override {
    g_hWnd = m_hOldWnd;
    CStateMgr::SetStateMaker(GAMESTATE_PLAY, nullptr);
    screenstest::GameTexts::Empty();
    ScreensTest::TearDown();
  }
  void AddSet(const char* sName, int n, int w, int h) {
    ASSERT_NE(m_Trov.GetImageMgr()->AddImage(w, h, sName, n, 0), nullptr) << sName << n;
  }
  // The quit box's own sets go with the box (as its folder's sets do in the
  // game): they are made again before each box.
  void AddQuitButtons() {
    for (const char* s : {"QUIT_BUTTONS_QUITTOTITLE", "QUIT_BUTTONS_QUITTODESKTOP"})
      for (int n = 1; n <= 4; n++) AddSet(s, n, 150, 44);
  }
  CMessageBoxState* Box() { return dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState()); }
  void Pump() {
    MSG msg;
    for (int i = 0; i < 4; i++)
      while (TakePostedMessage(&msg))
        if (msg.message == WM_COMMAND) g_GameMgr.OnCommand(0, (UINT)msg.wParam, msg.lParam);
  }
  void Click(int x, int y) {
    Box()->OnMouseMove(0, x, y);
    Box()->OnLButtonDown(1, x, y);
    Box()->OnLButtonUp(1, x, y);
    Pump();
  }
  // The commands of the box's buttons, top to bottom, with their centres.
  std::vector<std::array<int, 3>> Buttons() {
    std::vector<std::array<int, 3>> v;
    CZepGuiMgr& gui = Box()->GetGuiMgr();
    for (CZepGuiCtrl* p = gui.GetFirstControl(); p; p = gui.GetNextControl()) {
      const RECT rc = p->GetRect();
      CZepGuiButtonCtrl* pButton = dynamic_cast<CZepGuiButtonCtrl*>(p);
      v.push_back({{pButton ? pButton->GetCommand() : 0, (int)(rc.left + rc.right + 1) / 2,
                    (int)(rc.top + rc.bottom + 1) / 2}});
    }
    return v;
  }
  HWND m_hOldWnd = nullptr;
};

// Menu box 400 x 440 centred on 1024 x 768: top 164.
const int kMenuTop = 164;

TEST_F(InGameBoxesTest, MenuButtonsStandInAColumnAndReportTheirChoice) {
  CMenuState::Do(true);
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_MENU);
  EXPECT_TRUE(CMessageBoxState::m_bDoDarken);
  const std::vector<std::array<int, 3>> expected = {{42052, 512, kMenuTop + 120},
                                                    {44092, 512, kMenuTop + 163},
                                                    {45241, 512, kMenuTop + 206},
                                                    {42051, 512, kMenuTop + 249},
                                                    {42050, 512, kMenuTop + 292}};
  EXPECT_EQ(Buttons(), expected);

  // Options: the menu pops without a repaint of play, then reports.
  CPlayUnder::Log().clear();
  Click(512, kMenuTop + 249);
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_PLAY);
  EXPECT_EQ(CPlayUnder::Log(), (std::vector<std::string>{"pop 6", "42053 42051"}));
  EXPECT_EQ(CMessageBoxState::m_nButtonPressed, 42051);

  // A second menu while a box is up is not opened.
  CMenuState::Do(false);
  CMenuState::Do(false);
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_MENU);
  EXPECT_TRUE(g_StateMgr.ExistSaveState());
  g_StateMgr.PopState();
}

TEST_F(InGameBoxesTest, MenuKeysResumeAndLettersDoNothing) {
  for (UINT nKey : {27u, 13u, 32u, (UINT)'Y', (UINT)'n'}) {
    g_StateMgr.PushState(GAMESTATE_MENU);
    ASSERT_EQ(CurID(), (DWORD)GAMESTATE_MENU);
    CPlayUnder::Log().clear();
    Box()->OnKeyDown(nKey, 0);
    Pump();
    if (nKey == 'Y' || nKey == 'n') {
      EXPECT_EQ(CurID(), (DWORD)GAMESTATE_MENU) << nKey;
      g_StateMgr.PopState();
      continue;
    }
    EXPECT_EQ(CurID(), (DWORD)GAMESTATE_PLAY) << nKey;
    EXPECT_EQ(CPlayUnder::Log(), (std::vector<std::string>{"repaint", "pop 6", "42053 42052"})) << nKey;
  }
  // Commands that are not the menu's are left to others.
  g_StateMgr.PushState(GAMESTATE_MENU);
  EXPECT_FALSE(Box()->OnCommand(0, MBCMD_OK, 0));
  EXPECT_TRUE(Box()->OnCommand(0, 44093, 0));
  Pump();
  EXPECT_EQ(CPlayUnder::Log().back(), "42053 44093");
}

TEST_F(InGameBoxesTest, QuitBoxAnswersTitleDesktopOrCancel) {
  screenstest::GameTexts texts("[string]\nID=ZPS_MSG_QUIT\nval=Leave the valley?\n");
  // Box 480 x 300 centred: centre (512, 384); the ways out side by side at
  // +55, 80 left and right of the centre, Cancel under them at +102.
  struct Case {
    bool bClick;
    int x, nKeyOrY;
    int nAnswer;  // Boxes_GetQuitAnswer
  } cases[] = {{false, 0, 27, 0},          {false, 0, 13, 0},          {false, 0, 32, 0},
               {true, 512 - 80, 384 + 55, 1}, {true, 512 + 80, 384 + 55, 2}, {true, 512, 384 + 102, 0}};
  for (const Case& c : cases) {
    // Pushed as the play screen pushes it, without the opening call.
    AddQuitButtons();
    g_StateMgr.PushState(GAMESTATE_QUIT);
    ASSERT_EQ(CurID(), (DWORD)GAMESTATE_QUIT);
    EXPECT_STREQ(CMessageBoxState::m_sBodyText, "Leave the valley?");
    EXPECT_EQ(CMessageBoxState::m_nTextYAdjust, -30);
    EXPECT_EQ(Buttons().size(), 3u);
    CPlayUnder::Log().clear();
    if (c.bClick)
      Click(c.x, c.nKeyOrY);
    else {
      Box()->OnKeyDown((UINT)c.nKeyOrY, 0);
      Pump();
    }
    EXPECT_EQ(CurID(), (DWORD)GAMESTATE_PLAY) << c.nKeyOrY;
    EXPECT_EQ(Boxes_GetQuitAnswer(), c.nAnswer) << c.nKeyOrY;
    // It posts nothing: play reads the answer when the box pops.
    EXPECT_EQ(CPlayUnder::Log(), (std::vector<std::string>{"repaint", "pop 25"})) << c.nKeyOrY;
    EXPECT_STREQ(CMessageBoxState::m_sBodyText, "") << "the setup is reset";
  }
  // Y and N do nothing.
  AddQuitButtons();
  CQuitState::Do(true);
  Box()->OnKeyDown('Y', 0);
  Box()->OnKeyDown('N', 0);
  Pump();
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_QUIT);
  g_StateMgr.PopState();
}

COptionsState* Options() { return dynamic_cast<COptionsState*>(g_StateMgr.GetCurState()); }

struct SavedOptions {
  int nMusic = g_nMusicVolume;
  bool bScoresOff = g_bDisableRecordsServerCommunications, bForced = g_bForceDisableInternetHighScores;
  ~SavedOptions() {
    g_nMusicVolume = nMusic;
    g_bDisableRecordsServerCommunications = bScoresOff;
    g_bForceDisableInternetHighScores = bForced;
  }
};

TEST_F(InGameBoxesTest, OptionsVolumesLiveOkKeepsCancelPutsBackClearRecordsLeavesAsHeard) {
  SavedOptions saved;
  CSoundMgr* pSound = m_Trov.GetSoundMgr();
  ASSERT_NE(pSound, nullptr);
  struct Case {
    int nClose;
    int nEffectsAfter, nMusicAfter;
  } cases[] = {{MBCMD_OK, 30, 80}, {MBCMD_CANCEL, 60, 40}, {OPTCMD_CLEARRECORDS, 30, 40}};  // clearing applies nothing
  for (const Case& c : cases) {
    pSound->SetMasterVolume(60);
    g_nMusicVolume = 40;
    COptionsState::Do(true);
    ASSERT_NE(Options(), nullptr);
    ASSERT_NE(Options()->GetEffectsSlider(), nullptr);
    EXPECT_EQ(Options()->GetEffectsSlider()->GetVal(), 60);
    EXPECT_EQ(Options()->GetMusicSlider()->GetVal(), 40);
    // Dragged: heard at once.
    Options()->GetEffectsSlider()->SetVal(30);
    EXPECT_TRUE(Options()->OnCommand(0, OPTCMD_EFFECTS_DRAG, 0));
    EXPECT_EQ(pSound->GetMasterVolume(), 30);
    Options()->GetMusicSlider()->SetVal(80);
    EXPECT_TRUE(Options()->OnCommand(0, OPTCMD_MUSIC_DRAG, 0));
    EXPECT_EQ(Options()->GetMusicVolume(), 80);
    CPlayUnder::Log().clear();
    EXPECT_TRUE(Options()->OnCommand(0, c.nClose, 0));
    MSG msg;
    std::vector<std::string> posted;
    while (TakePostedMessage(&msg)) posted.push_back(std::to_string(msg.wParam) + " " + std::to_string(msg.lParam));
    EXPECT_EQ(posted, std::vector<std::string>{"42054 " + std::to_string(c.nClose)}) << "no screen toggle";
    EXPECT_EQ(CurID(), (DWORD)GAMESTATE_PLAY);
    EXPECT_EQ(pSound->GetMasterVolume(), c.nEffectsAfter) << c.nClose;
    EXPECT_EQ(g_nMusicVolume, c.nMusicAfter) << c.nClose;
  }
}

TEST_F(InGameBoxesTest, OptionsScreenModeAndInternetScores) {
  SavedOptions saved;
  // The screen mode toggled: OK asks for the switch; Enter is OK.
  g_bForceDisableInternetHighScores = false;
  g_bDisableRecordsServerCommunications = false;
  COptionsState::Do(true);
  ASSERT_NE(Options(), nullptr);
  ASSERT_NE(Options()->GetOnlineScoresCheck(), nullptr);
  EXPECT_EQ(Options()->GetOnlineScoresCheck()->GetState(), 0);
  EXPECT_FALSE(Options()->GetFullScreen());
  Options()->OnCommand(0, OPTCMD_FULLSCREEN, 0);
  Options()->OnCommand(0, OPTCMD_SCORESOFF, 0);
  Options()->OnKeyDown(13, 0);
  MSG msg;
  ASSERT_TRUE(TakePostedMessage(&msg));
  EXPECT_EQ(msg.wParam, (WPARAM)MBCMD_OK);
  g_StateMgr.GetCurState()->OnCommand(0, (int)msg.wParam, msg.lParam);
  std::vector<WPARAM> posted;
  while (TakePostedMessage(&msg)) posted.push_back(msg.wParam);
  EXPECT_EQ(posted, (std::vector<WPARAM>{40009, 42054}));
  EXPECT_TRUE(g_bDisableRecordsServerCommunications);

  // Forced off: no check box, the setting left alone even by OK.
  g_bForceDisableInternetHighScores = true;
  g_bDisableRecordsServerCommunications = false;
  COptionsState::Do(true);
  ASSERT_NE(Options(), nullptr);
  EXPECT_EQ(Options()->GetOnlineScoresCheck(), nullptr);
  Options()->OnCommand(0, OPTCMD_SCORESOFF, 0);
  Options()->OnCommand(0, MBCMD_OK, 0);
  while (TakePostedMessage(&msg)) {
  }
  EXPECT_FALSE(g_bDisableRecordsServerCommunications);
}

// The help pages, made in memory: page n's picture is n x 10 pixels wide.
class HelpPagesTest : public InGameBoxesTest {
 protected:
  void SetUp() override {
    InGameBoxesTest::SetUp();
    for (int n = 1; n <= 21; n++) AddSet("GAME_TIPS", n, 400 + n * 10, 400);
    for (const char* s : {"GAME_BUTTONS_TIPS_RESUME", "GAME_BUTTONS_TIPS_NEXT", "GAME_BUTTONS_TIPS_PREVIOUS"})
      for (int n = 1; n <= 4; n++) AddSet(s, n, 120, 40);
  }
  CGameplayState* Help() { return dynamic_cast<CGameplayState*>(g_StateMgr.GetCurState()); }
  // Disabled flags of Next and Previous.
  std::pair<bool, bool> NextPrevDisabled() {
    bool bNext = false, bPrev = false;
    CZepGuiMgr& gui = Box()->GetGuiMgr();
    for (CZepGuiCtrl* p = gui.GetFirstControl(); p; p = gui.GetNextControl()) {
      if (p->GetID() == 1008) bNext = p->IsDisabled();
      if (p->GetID() == 1009) bPrev = p->IsDisabled();
    }
    return {bNext, bPrev};
  }
};

TEST_F(HelpPagesTest, PagesInTheirOrderWithTheEndsClosed) {
  g_nLevel = 4;  // a campaign level past the tutorial's
  g_nTipFrame = 7;
  g_StateMgr.PushState(GAMESTATE_GAMEPLAY);
  ASSERT_NE(Help(), nullptr);
  EXPECT_EQ(g_nTipFrame, 1) << "always from page one";
  EXPECT_EQ(Help()->GetBoxFrame(), 1);
  // 410 x 400 page, 75 above the centre: top 109; buttons 36 above its bottom.
  EXPECT_EQ(Box()->GetBoxRect().top, 109);
  EXPECT_EQ(NextPrevDisabled(), std::make_pair(false, true));
  const int kOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 15, 16, 14, 9, 10, 17, 11, 12, 18, 19, 13};
  for (int nPage = 1; nPage <= 19; nPage++) {
    EXPECT_EQ(Help()->GetBoxFrame(), kOrder[nPage - 1]) << nPage;
    EXPECT_EQ(Box()->GetBoxRect().right - Box()->GetBoxRect().left, 400 + kOrder[nPage - 1] * 10) << nPage;
    if (nPage < 19) {
      EXPECT_TRUE(Help()->OnCommand(0, HELPCMD_NEXT, 0));
    }
  }
  EXPECT_EQ(NextPrevDisabled(), std::make_pair(true, false));
  // A Next that still arrives on the last page changes nothing.
  EXPECT_TRUE(Help()->OnCommand(0, HELPCMD_NEXT, 0));
  EXPECT_EQ(g_nTipFrame, 19);
  Help()->OnCommand(0, HELPCMD_PREVIOUS, 0);
  EXPECT_EQ(g_nTipFrame, 18);
  EXPECT_EQ(Help()->GetBoxFrame(), 19);

  // Enter, Space and Esc resume: pop, then 42200.
  for (UINT nKey : {13u, 32u, 27u}) {
    if (!Help()) g_StateMgr.PushState(GAMESTATE_GAMEPLAY);
    CPlayUnder::Log().clear();
    Box()->OnKeyDown(nKey, 0);
    Pump();
    EXPECT_EQ(CurID(), (DWORD)GAMESTATE_PLAY) << nKey;
    EXPECT_EQ(CPlayUnder::Log(), (std::vector<std::string>{"repaint", "pop 21", "42200 42032"})) << nKey;
  }
}

// Page 8 tells what the top left of the bar shows, which differs by mode:
// the deadline meter in the campaign, nothing on the tutorial's levels, the
// time played on a casual map. The pages around it are the same in each.
TEST_F(HelpPagesTest, PageEightFollowsTheMode) {
  struct Case {
    int nMode, nLevel, nFrame;
  };
  for (const Case& c :
       {Case{0, 4, 8}, Case{0, 35, 8}, Case{0, 1, 21}, Case{0, 3, 21}, Case{1, 1, 20}, Case{1, 6, 20}}) {
    SCOPED_TRACE("mode " + std::to_string(c.nMode) + ", level " + std::to_string(c.nLevel));
    g_nPlayMode = c.nMode;
    g_nLevel = c.nLevel;
    g_StateMgr.PushState(GAMESTATE_GAMEPLAY);
    ASSERT_NE(Help(), nullptr);
    for (int nPage = 1; nPage < 8; nPage++) Help()->OnCommand(0, HELPCMD_NEXT, 0);
    EXPECT_EQ(g_nTipFrame, 8);
    EXPECT_EQ(Help()->GetBoxFrame(), c.nFrame);
    EXPECT_EQ(Box()->GetBoxRect().right - Box()->GetBoxRect().left, 400 + c.nFrame * 10) << "the page drawn";
    Help()->OnCommand(0, HELPCMD_NEXT, 0);
    EXPECT_EQ(Help()->GetBoxFrame(), 15);
    Box()->OnKeyDown(27, 0);
    Pump();
  }
}

TEST_F(InGameBoxesTest, ProfileNameTakesPrintableCharactersUpToTwentyFive) {
  AddSet("USERNAME_DIALOG", 1, 460, 260);
  g_StateMgr.PushState(GAMESTATE_USERNAME);
  auto* pBox = dynamic_cast<CUserNameState*>(g_StateMgr.GetCurState());
  ASSERT_NE(pBox, nullptr);
  EXPECT_TRUE(pBox->GetEdit().IsFocus());
  // Control characters other than Backspace, and bytes past 126, are left out.
  for (UINT c : {(UINT)'A', 7u, 200u, 9u, 127u, (UINT)'b', 8u, (UINT)'c'}) pBox->OnChar(c, 0);
  EXPECT_STREQ(pBox->GetEdit().GetText(), "Ac");
  for (int i = 0; i < 30; i++) pBox->OnChar('x', 0);
  EXPECT_EQ(pBox->GetEdit().GetLength(), 25);
  // Esc cancels: pop, then 44069 with 42033.
  CPlayUnder::Log().clear();
  pBox->OnKeyDown(27, 0);
  Pump();
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_PLAY);
  EXPECT_EQ(CPlayUnder::Log(), (std::vector<std::string>{"repaint", "pop 29", "44069 42033"}));
}

}  // namespace
