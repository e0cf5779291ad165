// The town's share of a fresh process: no links to the parts above, the
// developer's switches off, the offers' sorry tips not due, and the sell
// event's place in its sequence, which carries on from level to level for
// the life of the program, at 0 again.
#include "game/sim/EventLinks.h"
#include "game/sim/EventMgr.h"
#include "game/sim/GoalLinks.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/HouseLogics.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapLinks.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/PlotLinks.h"
#include "game/sim/TownLinks.h"
#include "tests/support/TestResets.h"

namespace {
[[maybe_unused]] const bool s_bSimResetAdded =
    gwtest::KeepAsLoaded(g_pEventLinks) && gwtest::KeepAsLoaded(g_pGoalLinks) && gwtest::KeepAsLoaded(g_pMapLinks) &&
    gwtest::KeepAsLoaded(g_pTownLinks) && gwtest::KeepAsLoaded(g_pPlotLinks) && gwtest::KeepAsLoaded(g_pHouseNumbers) &&
    gwtest::KeepAsLoaded(g_pLevelRezMgr) && gwtest::KeepAsLoaded(g_bLoadGoalsFromFile) &&
    gwtest::KeepAsLoaded(g_bLoadLevelsFromFile) && gwtest::KeepAsLoaded(g_bLoadLayoutFromFile) &&
    gwtest::KeepAsLoaded(g_bDoLowBallSorryTip) && gwtest::KeepAsLoaded(g_bDoOfferLessSorryTip) &&
    gwtest::AddTestReset([] { g_EventMgr.Sell().SetCursor(0); });
}  // namespace
