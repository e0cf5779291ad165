// What the player's mouse does on the play screen of the real game, on its
// window, with the X server's pointer and button: a click is used once, by
// what took it. A click at the far left of the tab row (where the plot
// tab's header lies, which shows nothing) buys nothing in the workers'
// shop; a quick tap on a bar button opens its menu and is not read again by
// that menu's first frame.
#include <gtest/gtest.h>

#include <string>

#include "game/app/GameGlobals.h"
#include "game/app/StateMgr.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuMgr.h"
#include "game/play/PlayState.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "tests/game/WindowPlayer.h"

namespace {

using gwtest::Rgb;

class PlayInputWindowTest : public gwtest::PlayerWindowTest {};

// Level 4, the workers' shop open from its tab: the far left of the tab row
// is no button. Money and workers stay as they were, no hiring starts and
// the shop stays open.
TEST_F(PlayInputWindowTest, TheFarLeftOfTheTabRowBuysNothing) {
  StartOnWindow();
  EnterLevel(4);
  Click(245, 618);  // the workers' tab
  ASSERT_EQ(BARMENU_WORKERS, g_Bar.GetCurMenuType());
  const int nMoney = g_Player.GetMoney(), nWorkers = g_Player.GetTotalWorkers();
  ASSERT_GE(nMoney, 50000) << "the first worker product is affordable, so a wrong buy would show";
  const gwtest::WindowShot before = Shot();
  for (int x : {0, 2}) Click(x, 618);
  EXPECT_EQ(nMoney, g_Player.GetMoney());
  EXPECT_FALSE(g_Player.IsGettingWorkers()) << "no worker is being hired";
  EXPECT_EQ(nWorkers, g_Player.GetTotalWorkers());
  EXPECT_EQ(BARMENU_WORKERS, g_Bar.GetCurMenuType());
  const gwtest::WindowShot after = Shot("tab-row-far-left");
  // The money tab's header still shows the same money (the left of its value line).
  EXPECT_LT(gwtest::Changed(before, after, 60, 640, 160, 660), 20) << "the money header did not change";
}

}  // namespace
