// The hints' share of a fresh process: no links to the parts above, the
// last music track and the spotlights' count as at load, and the screen
// transitions seed their own generator again, so that which transition a
// test sees (and the random numbers a checker transition draws) does not
// hang on when the tests before it first drew one.
#include "game/hints/Fades.h"
#include "game/hints/Music.h"
#include "game/hints/SignMgr.h"
#include "game/hints/Spotlights.h"
#include "game/hints/TipLinks.h"
#include "tests/support/TestResets.h"

namespace {
[[maybe_unused]] const bool s_bHintsResetAdded =
    gwtest::KeepAsLoaded(g_pTipLinks) && gwtest::KeepAsLoaded(g_pTipScripts) && gwtest::KeepAsLoaded(g_pSignLinks) &&
    gwtest::KeepAsLoaded(g_nLastMusicTrack) && gwtest::KeepAsLoaded(g_nSpotlightCounter) &&
    gwtest::AddTestReset(Fades_RestartTransitionPicks);
}  // namespace
