// The play screen's share of a fresh process: none of its parts installed,
// no links to the bar, the play screen's values as at load, and the levels'
// ambient tracks drawn afresh, so that the shared random numbers a level
// draws do not hang on how many levels the tests before it started.
#include "game/play/BarPlayLinks.h"
#include "game/play/BarRadiusLinks.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "tests/support/TestResets.h"

namespace {
[[maybe_unused]] const bool s_bPlayResetAdded =
    gwtest::KeepAsLoaded(g_PlayParts) && gwtest::KeepAsLoaded(g_pBarPlayLinks) &&
    gwtest::KeepAsLoaded(g_pBarRadiusLinks) && gwtest::KeepAsLoaded(g_pPlayFrameTrace) &&
    gwtest::KeepAsLoaded(g_dwLastTipTime) && gwtest::KeepAsLoaded(g_dwLevelTimer) &&
    gwtest::KeepAsLoaded(g_dwMusicPlayTime) && gwtest::KeepAsLoaded(g_dwPlayTime) &&
    gwtest::KeepAsLoaded(g_dwSubStateFrameCounter) && gwtest::KeepAsLoaded(g_bDoGlobeScreen) &&
    gwtest::KeepAsLoaded(g_bGameOver) && gwtest::KeepAsLoaded(g_bGlobeSelectLevel) &&
    gwtest::KeepAsLoaded(g_bHaveLightning) && gwtest::KeepAsLoaded(g_bInitSpriteForLoadGame) &&
    gwtest::KeepAsLoaded(g_bLeftClick) && gwtest::KeepAsLoaded(g_bRightClick) && gwtest::KeepAsLoaded(g_bKeyDown) &&
    gwtest::KeepAsLoaded(g_bGuiButtonClick) && gwtest::KeepAsLoaded(g_bLevelDone) &&
    gwtest::KeepAsLoaded(g_bOkToSave) && gwtest::KeepAsLoaded(g_bPlayStateTerm) &&
    gwtest::KeepAsLoaded(g_bRawLeftClick) && gwtest::KeepAsLoaded(g_bReleaseDebug) &&
    gwtest::KeepAsLoaded(g_bMorePowerups) && gwtest::KeepAsLoaded(g_bFps) && gwtest::KeepAsLoaded(g_nAppeal) &&
    gwtest::KeepAsLoaded(g_nAutoAdvance) && gwtest::KeepAsLoaded(g_nNewGiftCity) && gwtest::KeepAsLoaded(g_nNumPlays) &&
    gwtest::KeepAsLoaded(g_nPlaySubState) && gwtest::KeepAsLoaded(g_nScore) && gwtest::KeepAsLoaded(g_nTurns) &&
    gwtest::KeepAsLoaded(g_nMulti) && gwtest::KeepAsLoaded(g_nStartLevel) &&
    gwtest::AddTestReset(PlayState_RestartAmbienceDraw);
}  // namespace
