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
using gwtest::KeepAsLoaded;
[[maybe_unused]] const bool s_bAdded =
    KeepAsLoaded(g_PlayParts) && KeepAsLoaded(g_pBarPlayLinks) && KeepAsLoaded(g_pBarRadiusLinks) &&
    KeepAsLoaded(g_pPlayFrameTrace) && KeepAsLoaded(g_dwLastTipTime) && KeepAsLoaded(g_dwLevelTimer) &&
    KeepAsLoaded(g_dwMusicPlayTime) && KeepAsLoaded(g_dwPlayTime) && KeepAsLoaded(g_dwSubStateFrameCounter) &&
    KeepAsLoaded(g_bDoGlobeScreen) && KeepAsLoaded(g_bGameOver) && KeepAsLoaded(g_bGlobeSelectLevel) &&
    KeepAsLoaded(g_bHaveLightning) && KeepAsLoaded(g_bInitSpriteForLoadGame) && KeepAsLoaded(g_bLeftClick) &&
    KeepAsLoaded(g_bRightClick) && KeepAsLoaded(g_bKeyDown) && KeepAsLoaded(g_bGuiButtonClick) &&
    KeepAsLoaded(g_bLevelDone) && KeepAsLoaded(g_bOkToSave) && KeepAsLoaded(g_bPlayStateTerm) &&
    KeepAsLoaded(g_bRawLeftClick) && KeepAsLoaded(g_bReleaseDebug) && KeepAsLoaded(g_bMorePowerups) &&
    KeepAsLoaded(g_bFps) && KeepAsLoaded(g_nAppeal) && KeepAsLoaded(g_nAutoAdvance) && KeepAsLoaded(g_nNewGiftCity) &&
    KeepAsLoaded(g_nNumPlays) && KeepAsLoaded(g_nPlaySubState) && KeepAsLoaded(g_nScore) && KeepAsLoaded(g_nTurns) &&
    KeepAsLoaded(g_nMulti) && KeepAsLoaded(g_nStartLevel) && gwtest::AddTestReset(PlayState_RestartAmbienceDraw);
}  // namespace
