// The letter screen over the play screen on the play harness (the real
// engine core, the real play state, map, player, random events and the
// content pack's letters): a letter that arrives on campaign level 8 opens
// from its plot, zooms, fades in, waits for OK and pays its money after
// fading out; the royalty cheque, the fixed letter, the keys and the
// developer's stepping through the letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "game/app/GameGlobals.h"
#include "game/app/StateMgr.h"
#include "game/play/PlayEventPart.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/screens/MailMgr.h"
#include "game/screens/MailState.h"
#include "game/sim/EventMgr.h"
#include "game/sim/GameStats.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "platform/WinMessages.h"
#include "tests/support/PlayHarness.h"

namespace {

// The letter's state and logic join before the harness registers logics.
struct MailRegistered {
  MailRegistered() { Mail_Register(); }
  ~MailRegistered() { Mail_Unregister(); }
};

class MailScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
    Mail_InstallPlayPart();
    Events_RegisterPlayPart();
  }
  void TearDown() override {
    Events_UnregisterPlayPart();
    Mail_UninstallPlayPart();
    g_bDevMode = false;
  }
  void PlayLevel(int nLevel) {
    ASSERT_TRUE(h.StartLevel(nLevel));
    h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
    ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 2000));
    g_MapMgr.ClearIgnoreMouseEvents();
    g_MapMgr.ClearNoSelectOnAllPlots();
  }
  static bool MailUp() { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_MAIL; }
  static CSprite* Dialog() { return CMailState::GetSprite(MAIL_DIALOG_SPRITE_ID); }
  // Up to the OK button, which is then waiting.
  bool RunToRead() { return h.RunUntil([] { return CMailState::GetSubState() == 3; }, 3000); }
  // OK (or its key), then until the play screen is back.
  bool Close(int nHow = 0) {
    if (nHow == 0)
      h.Post(MBCMD_OK);
    else
      g_StateMgr.GetCurState()->OnKeyDown(nHow, 0);
    return h.RunUntil([] { return !MailUp(); }, 3000);
  }
  int Paid() const {
    int n = 0;
    for (const auto& m : h.handled)
      if (m.first == PLAYCMD_MAILMONEY) n += m.second;
    return n;
  }
  int Used() const {
    int n = 0;
    for (int i = 0; i < g_MailMgr.GetNumItems(); i++) n += g_MailMgr.GetItem(i)->GetUseCount();
    return n;
  }

  MailRegistered m_Registered;
  gwtest::PlayHarness h;
};

TEST_F(MailScreenTest, OnLevelEightALetterArrivesOpensFromItsPlotAndItsChequeIsPaid) {
  PlayLevel(8);
  ASSERT_GT(g_MailMgr.GetNumItems(), 0) << "the campaign's letters";
  // A new game starts from the file's letters alone, whatever an earlier
  // game left behind.
  const int nLetters = g_MailMgr.GetNumItems();
  ASSERT_TRUE(g_PlayParts.pMail->Init());
  EXPECT_EQ(nLetters, g_MailMgr.GetNumItems());
  // A house of the player's gets the letter.
  if (g_MapMgr.GetNumPlotsEx(-1, PLAYER_OWNER_ID, 1) == 0) {
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
      if (g_MapMgr.GetPlotAtIndex(i)->GetHouseModel() == 0 && g_MapMgr.InitPlotHouse(i, 1, PLAYER_OWNER_ID)) break;
    h.Run(100);
  }
  ASSERT_TRUE(g_EventMgr.ForceMailEvent());
  CMapPlot* pPlot = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots() && !pPlot; i++)
    if (g_MapMgr.GetPlotAtIndex(i)->GetState() == PLOTSTATE_MAIL) pPlot = g_MapMgr.GetPlotAtIndex(i);
  ASSERT_NE(nullptr, pPlot);
  h.Run(200);

  // The player clicks the mailbox.
  const int nMoney = g_Player.GetMoney();
  g_MapMgr.SetSelectedPlot(pPlot);
  h.Drain();
  ASSERT_TRUE(MailUp());
  EXPECT_EQ(PLOTSTATE_NORMAL, pPlot->GetState());
  EXPECT_EQ(1, Used()) << "marked read as it opens";
  const CMailItem& letter = CMailState::GetShownLetter();
  EXPECT_STRNE("You are doing a great job!", letter.GetString()) << "a letter of the file";
  EXPECT_TRUE(letter.IsForLevel(8));
  const int nLetterMoney = letter.GetMoney();

  // The envelope starts at the plot and reaches the middle in 350 ms,
  // frames 1 to 30.
  h.Step();
  ASSERT_NE(nullptr, Dialog());
  EXPECT_EQ(MAILLOGIC_ZOOM, (int)Dialog()->GetLogic()->GetState());
  EXPECT_NEAR(pPlot->GetMapX(), Dialog()->GetX(), 40);
  EXPECT_NEAR(pPlot->GetMapY(), Dialog()->GetY(), 40);
  EXPECT_LE(Dialog()->GetImageNum(), 4);
  h.Run(350);
  EXPECT_EQ(512, Dialog()->GetX());
  EXPECT_EQ(300, Dialog()->GetY());
  EXPECT_EQ(30, Dialog()->GetImageNum());

  // The cover fades in over 500 ms, then the OK button.
  ASSERT_TRUE(h.RunUntil([] { return CMailState::GetSprite(MAIL_COVER_SPRITE_ID) != nullptr; }, 600));
  CSprite* pCover = CMailState::GetSprite(MAIL_COVER_SPRITE_ID);
  h.Run(250);
  EXPECT_GT(pCover->GetAlphaValue(), 60);
  EXPECT_LT(pCover->GetAlphaValue(), 200);
  ASSERT_TRUE(RunToRead());
  EXPECT_EQ(0, pCover->GetAlphaValue());
  EXPECT_FALSE(pCover->IsDrawFlagSet(VISUAL_ALPHA));
  // Nothing is paid before OK, and OK twice closes once.
  h.Run(500);
  EXPECT_TRUE(MailUp());
  EXPECT_EQ(nMoney, g_Player.GetMoney());
  h.Post(MBCMD_OK);
  ASSERT_TRUE(Close());
  EXPECT_EQ(1, std::count(h.handled.begin(), h.handled.end(), std::make_pair((int)MAILCMD_CLOSED, 0)));
  EXPECT_EQ(nLetterMoney, Paid());
  EXPECT_EQ(nMoney + Paid(), g_Player.GetMoney());
  EXPECT_EQ(1, Used());
  EXPECT_EQ(GAMESTATE_PLAY, g_StateMgr.GetCurStateID());
}

TEST_F(MailScreenTest, ChequesTheFixedLetterAndTheKeys) {
  PlayLevel(8);
  // A second letter while one is up is refused.
  ASSERT_TRUE(CMailState::Do(200, 400));
  h.Drain();
  EXPECT_FALSE(CMailState::Do(300, 300));
  ASSERT_TRUE(RunToRead());
  ASSERT_TRUE(Close(27));  // Esc

  // Royalty cheques: multiples of 500 from 20,000 to 75,000, in the large
  // centred writing, counted in the statistics.
  const int nChecks = g_GameStats.GetNumRoyaltyChecks();
  for (int i = 0; i < 3; i++) {
    h.handled.clear();
    ASSERT_TRUE(CMailState::DoRoyaltyCheck(600, 500));
    h.Drain();
    ASSERT_TRUE(CMailState::IsRoyaltyCheck());
    const int nAmount = CMailState::GetShownLetter().GetMoney();
    EXPECT_EQ(0, nAmount % 500);
    EXPECT_GE(nAmount, 20000);
    EXPECT_LE(nAmount, 75000);
    EXPECT_NE(nullptr, strchr(CMailState::GetShownLetter().GetString(), '$'));
    ASSERT_TRUE(RunToRead());
    ASSERT_TRUE(Close(13));  // Return
    EXPECT_EQ(nAmount, Paid());
  }
  EXPECT_EQ(nChecks + 3, g_GameStats.GetNumRoyaltyChecks());

  // No letter left for the level: the fixed letter with 100.
  g_MailMgr.Term();
  h.handled.clear();
  ASSERT_TRUE(CMailState::Do(512, 300));
  h.Drain();
  EXPECT_STREQ("You are doing a great job!", CMailState::GetShownLetter().GetString());
  ASSERT_TRUE(RunToRead());
  ASSERT_TRUE(Close());
  EXPECT_EQ(100, Paid());

  // A letter without money pays nothing.
  ASSERT_NE(nullptr, g_MailMgr.AddItem("Just to say hello", 0, 8, 8, 0));
  h.handled.clear();
  ASSERT_TRUE(CMailState::Do(512, 300));
  h.Drain();
  EXPECT_STREQ("Just to say hello", CMailState::GetShownLetter().GetString());
  ASSERT_TRUE(RunToRead());
  ASSERT_TRUE(Close());
  EXPECT_EQ(0, Paid());
  for (const auto& m : h.handled) EXPECT_NE((int)PLAYCMD_MAILMONEY, m.first);
}

TEST_F(MailScreenTest, TheDevelopersSpaceStepsThroughTheLetters) {
  PlayLevel(8);
  g_MailMgr.Term();
  g_MailMgr.AddItem("first", 10, 0, 0, 0);
  g_MailMgr.AddItem("second", 20, 0, 0, 0);
  ASSERT_TRUE(CMailState::Do(512, 300));
  h.Drain();
  ASSERT_TRUE(RunToRead());
  // Without the developer keys Space does nothing.
  g_StateMgr.GetCurState()->OnKeyDown(32, 0);
  h.Drain();
  EXPECT_STREQ("You are doing a great job!", CMailState::GetShownLetter().GetString());
  g_bDevMode = true;
  const char* aryExpected[] = {"first", "first", "second", "second"};
  for (const char* s : aryExpected) {
    g_StateMgr.GetCurState()->OnKeyDown(32, 0);
    h.Drain();
    EXPECT_STREQ(s, CMailState::GetShownLetter().GetString());
  }
  h.handled.clear();
  ASSERT_TRUE(Close());
  EXPECT_EQ(20, Paid()) << "the letter shown last";
}

}  // namespace
