/*
 * Adds the play state to the state manager's table and puts the play screen's link objects into
 * their global slots, filling each slot only while it is empty. PlayState_Unregister undoes this
 * and clears only slots that still point at this file's objects. The remaining functions hand the
 * live play state and its per-frame globals to callers outside the play screen.
 */
#include "game/play/PlayRegister.h"

#include "game/app/HighScoreMgr.h"
#include "game/app/StateMgr.h"
#include "game/play/PlayBody.h"
#include "game/play/PlayState.h"
#include "game/play/PlayTownLinks.h"
#include "game/sim/GameStats.h"
#include "game/sim/MapLinks.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLinks.h"
#include "game/sim/TownLinks.h"

namespace {

// The state manager calls this maker whenever it needs a fresh play state for GAMESTATE_PLAY.
CZepGameState* MakePlayState() { return new CPlayState; }

// A finished game's score entry: the player's workers and the materials the
// game used.
class CPlayHighScoreTownLink : public CHighScoreTownLink {
 public:
  int GetTotalWorkers() override { return g_Player.GetTotalWorkers(); }
  int GetNumMaterialsUsed() override { return g_GameStats.GetNumMaterialsUsed(); }
};
// One instance for the program's life; its two answers come straight from the player and the game
// statistics.
CPlayHighScoreTownLink s_HighScoreTownLink;

}  // namespace

void PlayState_Register() {
  CStateMgr::SetStateMaker(GAMESTATE_PLAY, MakePlayState);
  if (!g_pTownLinks) g_pTownLinks = &g_PlayTownLinks;
  if (!g_pPlotLinks) g_pPlotLinks = &g_PlayPlotLinks;
  if (!g_pMapLinks) g_pMapLinks = &g_PlayMapLinks;
  PlayBody_Install();
  if (!g_pHighScoreTownLink) g_pHighScoreTownLink = &s_HighScoreTownLink;
}

void PlayState_Unregister() {
  CStateMgr::SetStateMaker(GAMESTATE_PLAY, nullptr);
  // Comparing against this file's own objects leaves any link that was installed elsewhere in
  // place.
  if (g_pTownLinks == &g_PlayTownLinks) g_pTownLinks = nullptr;
  if (g_pPlotLinks == &g_PlayPlotLinks) g_pPlotLinks = nullptr;
  if (g_pMapLinks == &g_PlayMapLinks) g_pMapLinks = nullptr;
  PlayBody_Uninstall();
  if (g_pHighScoreTownLink == &s_HighScoreTownLink) g_pHighScoreTownLink = nullptr;
}

bool PlayState_Exist() { return g_pPlayState != nullptr; }

// Does nothing while no play state is live.
void PlayState_TermLive() {
  if (g_pPlayState) g_pPlayState->Term();
}

BOOL PlayState_OnScreenChange(CZepGameState* pState) {
  // A state that is not a play state answers 0, and nothing is rebuilt.
  CPlayState* pPlay = dynamic_cast<CPlayState*>(pState);
  return pPlay ? pPlay->OnScreenChange() : 0;
}

bool PlayState_IsLeftClick() { return g_bLeftClick; }
bool PlayState_IsRightClick() { return g_bRightClick; }
bool PlayState_IsKeyDown() { return g_bKeyDown; }
bool PlayState_IsGuiButtonClick() { return g_bGuiButtonClick; }
int PlayState_GetPlaySubState() { return g_nPlaySubState; }
