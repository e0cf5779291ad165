// The application's share of a fresh process: nothing of the game is built
// in yet (the state table without screens, the named logics as the program
// loads them, no links to the parts above), the values of play are as at
// load (the clicks a box's end told play to ignore until a time of the last
// test's clock among them), a missing screen is named in the log again,
// no information file is read yet, and no write of the player's files is
// under way or remembered as failed.
#include "game/app/FrameLinks.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameLinks.h"
#include "game/app/GameMgr.h"
#include "game/app/GameUtils.h"
#include "game/app/HighScoreMgr.h"
#include "game/app/LogicLinks.h"
#include "game/app/Logics.h"
#include "game/app/PlayerFiles.h"
#include "game/app/SaveGame.h"
#include "game/app/StateMgr.h"
#include "platform/Profile.h"
#include "tests/support/TestResets.h"

namespace {

// The logics the application itself holds, and which are missing, at load.
LOGICFUNC s_aryAppLogicsAtLoad[GAME_NUM_LOGICS];

bool KeepAppLogicsAtLoad() {
  for (int i = 0; i < GAME_NUM_LOGICS; i++)
    s_aryAppLogicsAtLoad[i] = Logics_IsMissing(i) ? nullptr : Logics_GetFunction(i);
  return true;
}

void ResetAppState() {
  for (int i = 0; i < GAME_NUM_LOGICS; i++) Logics_SetFunction(Logics_GetName(i), s_aryAppLogicsAtLoad[i]);
  for (DWORD dwID = 0; dwID < 64; dwID++)
    if (CStateMgr::HasStateClass(dwID)) CStateMgr::SetStateMaker(dwID, nullptr);
  CStateMgr::ForgetLoggedMissingStates();
  // The information files a start read (the build's parameters among them):
  // the next start reads its own.
  g_ZepInfo.Clear();
  // The game's start tells the preferences which keys are its own, and what
  // a whole file holds.
  Profile_SetKnownKeyTest(nullptr);
  Profile_SetWholeFileTest(nullptr);
  // No play left unsaved, no failed write of play, no town staged or
  // waiting to be put in place.
  CPlayerFiles::NoteTownSaved();
  CPlayerFiles::NoteWriteFailedIn(false);
  CSaveGame::DiscardStagedGameData();
  CSaveGame::ClearPendingStagedMarks();
}

[[maybe_unused]] const bool s_bAppResetAdded =
    KeepAppLogicsAtLoad() && gwtest::KeepAsLoaded(g_pGameLinks) && gwtest::KeepAsLoaded(g_pFrameLinks) &&
    gwtest::KeepAsLoaded(g_pLogicLinks) && gwtest::KeepAsLoaded(g_pSaveGameBody) &&
    gwtest::KeepAsLoaded(g_pHighScoreTownLink) && gwtest::KeepAsLoaded(g_hWnd) && gwtest::KeepAsLoaded(g_nPlayMode) &&
    gwtest::KeepAsLoaded(g_bDevMode) && gwtest::KeepAsLoaded(g_nLevel) && gwtest::KeepAsLoaded(g_dwGameTime) &&
    gwtest::KeepAsLoaded(g_dwDeltaTime) && gwtest::KeepAsLoaded(g_dwLevelTime) && gwtest::KeepAsLoaded(g_bGameActive) &&
    gwtest::KeepAsLoaded(g_bCheater) && gwtest::KeepAsLoaded(g_sGameGuid) &&
    gwtest::KeepAsLoaded(g_dwIgnoreClickTime) && gwtest::KeepAsLoaded(g_dwTimedSectionStart) &&
    gwtest::KeepAsLoaded(g_bTotalPause) && gwtest::KeepAsLoaded(g_bRestoring) &&
    gwtest::KeepAsLoaded(g_bScreenChanging) && gwtest::KeepAsLoaded(g_xCursor) && gwtest::KeepAsLoaded(g_yCursor) &&
    gwtest::KeepAsLoaded(g_pCoverSpriteSet) && gwtest::KeepAsLoaded(g_nCoverSpriteLevel) &&
    gwtest::KeepAsLoaded(g_pLastGameEntry) && gwtest::KeepAsLoaded(g_nLastGameAllTimeRank) &&
    gwtest::KeepAsLoaded(g_nLastGameDailyRank) && gwtest::KeepAsLoaded(g_nLastGameLocalRank) &&
    gwtest::AddTestReset(ResetAppState);

}  // namespace
