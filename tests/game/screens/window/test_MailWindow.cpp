// The letter screen in the real game on its window: on campaign level 8 the
// first letter arrives at one of the player's houses, a click on the
// mailbox opens it over the town (the envelope zooms, the letter with its
// text and the OK button fade in), and a click on OK closes it and pays the
// letter's cheque into the player's money.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/LogicLinks.h"
#include "game/app/SaveGame.h"
#include "game/app/StateMgr.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/PlayEventPart.h"
#include "game/play/PlayGoals.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "game/play/TopBar.h"
#include "game/screens/MailMgr.h"
#include "game/screens/MailState.h"
#include "game/screens/Screens.h"
#include "game/sim/EventMgr.h"
#include "game/sim/GoalBase.h"
#include "game/sim/HouseData.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLogics.h"
#include "lib/framework/ZepGameWnd.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::Rgb Rgb;
using gwtest::GameWindow;

// What the engine's logics and the town ask of the play screen, answered as
// the game's own links answer it.
class CPlayLogicLinks : public gwtest::CPlayLogicLinks {
 public:
  CMapPlot* GetRandomPlotEx(int nState, int nOwner, int nType) override {
    return g_MapMgr.GetRandomPlotEx(nState, nOwner, nType);
  }
  int GetNumAvailableWorkers() override { return g_Player.GetNumAvailableWorkers(); }
  void AddWorkers(int n) override { g_Player.AddWorkers(n); }
};

class MailWindowTest : public gwtest::GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped()) return;
    WritePrivateProfileString("Internal", "EnableLogging", "1", nullptr);
    Mail_Register();
    GoalLogics_Install();
    PlayGoals_Install();
    TopBar_Install();
    Bar_InstallLogics();
    Bar_RegisterPlayPart();
    Events_RegisterPlayPart();
    Mail_InstallPlayPart();
    g_pLogicLinks = &m_Logic;
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    g_pLogicLinks = nullptr;
    Mail_UninstallPlayPart();
    Events_UnregisterPlayPart();
    TopBar_Uninstall();
    Bar_UnregisterPlayPart();
    g_PlayParts.pGoals = nullptr;
    Mail_Unregister();
  }
  template <class F>
  bool FramesUntil(F f, int nMax) {
    for (int i = 0; i < nMax; i++) {
      if (f()) return true;
      Frame();
    }
    return f();
  }
  // Pixels of the letter's paper (warm white) in the rectangle.
  static int Paper(const gwtest::WindowShot& s, int l, int t, int r, int b) {
    int n = 0;
    for (int y = t; y < b; y++)
      for (int x = l; x < r; x++) {
        const Rgb c = s.At(x, y);
        if (c[0] > 240 && c[1] > 235 && c[2] > 215) n++;
      }
    return n;
  }
  static int Ink(const gwtest::WindowShot& s, int l, int t, int r, int b) {
    int n = 0;
    for (int y = t; y < b; y++)
      for (int x = l; x < r; x++) {
        const Rgb c = s.At(x, y);
        if (c[0] < 90 && c[1] < 90 && c[2] < 90) n++;
      }
    return n;
  }

  std::string Log() const {
    std::ifstream in(m_Folders.DataHome() + "/GABLEWOOD2/GABLEWOOD2.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  CPlayLogicLinks m_Logic;
};

TEST_F(MailWindowTest, OnLevelEightTheFirstLetterArrivesOpensAndItsChequeIsPaid) {
  ASSERT_EQ(1, gwtest::StartGame());
  ASSERT_NE(nullptr, GameWindow());
  ZepGui_AddSpriteButtonLogic(&g_Trov);
  for (int i = 0; i < 4; i++) Frame();
  g_nStartLevel = 8;
  g_bUseSaveGameData = false;
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_PLAY));
  ASSERT_TRUE(FramesUntil([] { return g_pPlayState != nullptr; }, 20));
  ASSERT_EQ(8, g_nLevel);
  // Past the intro sign into play.
  PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  ASSERT_TRUE(FramesUntil([] { return g_pPlayState->GetSubState() == PLAYSUB_PLAY; }, 200));
  ASSERT_GT(g_MailMgr.GetNumItems(), 0);

  // The first letter comes by itself, just after a rent collection, half
  // a minute into the level (game time runs in long frames meanwhile).
  auto Mailbox = [] {
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
      if (g_MapMgr.GetPlotAtIndex(i)->GetState() == PLOTSTATE_MAIL) return g_MapMgr.GetPlotAtIndex(i);
    return (CMapPlot*)nullptr;
  };
  // The player's first house (the letters come to the player's houses).
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
    if (g_MapMgr.GetPlotAtIndex(i)->GetHouseModel() == 0 && g_MapMgr.InitPlotHouse(i, 1, PLAYER_OWNER_ID)) break;
  m_dwStep = 100;
  ASSERT_TRUE(FramesUntil([&] { return Mailbox() != nullptr; }, 900)) << "no letter within 90 s: rent " << g_Player.GetMoneyResGet()->IsValid() << " t "
      << g_Player.GetMoneyResGet()->GetTime() << " dur " << g_Player.GetMoneyResGet()->GetDuration() << " timer "
      << g_EventMgr.Mail().GetTimer() << " houses " << g_MapMgr.GetNumPlotsEx(PLOTSTATE_NORMAL, PLAYER_OWNER_ID, 1)
      << " level time " << g_dwLevelTime << " sub " << g_pPlayState->GetSubState();
  m_dwStep = 25;
  CMapPlot* pPlot = Mailbox();
  ASSERT_GE(g_dwLevelTime, 30000u);
  for (int i = 0; i < 20; i++) Frame();  // the mailbox pops up
  ASSERT_EQ(PLOTSTATE_MAIL, pPlot->GetState());

  // The player clicks the mailbox.
  const int nMoney = g_Player.GetMoney();
  int w = 0, h = 0, d = 0;
  HD_GetModelRectInfo(pPlot->GetHouseModel(), w, h, d);
  const int x = pPlot->GetMapX(), y = pPlot->GetMapY() + d;
  gwtest::WindowShot before = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) before.Save(std::string(sDir) + "/mail-before.ppm");
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), x, y));
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_MAIL; }, 10))
      << "the click on the mailbox at " << x << "," << y << " noselect " << pPlot->IsNoSelect() << " state " << pPlot->GetState() << " selected " << (g_MapMgr.GetSelectedPlot() == pPlot) << " ignore " << g_dwIgnoreClickTime << Log().substr(Log().size() > 3000 ? Log().size() - 3000 : 0);
  const int nCheque = CMailState::GetShownLetter().GetMoney();
  ASSERT_TRUE(FramesUntil([] { return CMailState::GetSubState() == 3; }, 120))
      << CMailState::GetSubState() << " " << (void*)CMailState::GetSprite(MAIL_DIALOG_SPRITE_ID) << " "
      << (CMailState::GetSprite(MAIL_DIALOG_SPRITE_ID) ? (int)CMailState::GetSprite(MAIL_DIALOG_SPRITE_ID)->GetLogic()->GetState() : -1);
  for (int i = 0; i < 30; i++) Frame();  // the OK button fades in

  gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/mail-letter.ppm");
  ASSERT_EQ(1024, shot.w);
  // The letter's paper over the middle of the town, its text in dark ink.
  EXPECT_GT(Paper(shot, 260, 190, 760, 400), 40000);
  EXPECT_GT(Ink(shot, 260, 212, 760, 370), 800) << "the letter's words";

  // Full screen and back while the letter is open: the pictures are made
  // anew and the letter keeps its words.
  ASSERT_EQ(1, g_GameMgr.OnScreenChange());
  for (int i = 0; i < 4; i++) Frame();
  ASSERT_EQ(1, g_GameMgr.OnScreenChange());
  for (int i = 0; i < 4; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_MAIL, g_StateMgr.GetCurStateID());
  gwtest::WindowShot again = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) again.Save(std::string(sDir) + "/mail-again.ppm");
  EXPECT_GT(Ink(again, 260, 212, 760, 370), Ink(shot, 260, 212, 760, 370) * 9 / 10) << "the words after the switch";

  // OK below the letter closes it; the cheque is paid after the fade.
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 512, 382));
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_PLAY; }, 80));
  for (int i = 0; i < 4; i++) Frame();
  EXPECT_EQ(nMoney + nCheque, g_Player.GetMoney());
  gwtest::WindowShot after = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) after.Save(std::string(sDir) + "/mail-after.ppm");
  EXPECT_LT(Paper(after, 260, 190, 760, 400), Paper(shot, 260, 190, 760, 400) / 2) << "the letter is gone";
  g_StateMgr.Term();
}

}  // namespace
