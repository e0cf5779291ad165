// The hints' share of a fresh process: the screen transitions seed their
// own generator again, so that which transition a test sees (and the random
// numbers a checker transition draws) does not hang on when the tests before
// it first drew one.
#include "game/hints/Fades.h"
#include "tests/support/TestResets.h"

namespace {
[[maybe_unused]] const bool s_bAdded = gwtest::AddTestReset(Fades_RestartTransitionPicks);
}  // namespace
