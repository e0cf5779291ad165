// The play screen's share of a fresh process: the levels' ambient tracks are
// drawn afresh, so that the shared random numbers a level draws do not hang
// on how many levels the tests before it started.
#include "game/play/PlayRegister.h"
#include "tests/support/TestResets.h"

namespace {
[[maybe_unused]] const bool s_bAdded = gwtest::AddTestReset(PlayState_RestartAmbienceDraw);
}  // namespace
