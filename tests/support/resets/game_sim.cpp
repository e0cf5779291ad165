// The town's share of a fresh process: the sell event's place in its
// sequence, which carries on from level to level for the life of the
// program, starts at 0 again.
#include "game/sim/EventMgr.h"
#include "tests/support/TestResets.h"

namespace {
[[maybe_unused]] const bool s_bAdded = gwtest::AddTestReset([] { g_EventMgr.Sell().SetCursor(0); });
}  // namespace
