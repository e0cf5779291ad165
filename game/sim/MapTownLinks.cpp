/*
 * Answers the map-related questions of the town and plot link interfaces by forwarding each call
 * to the global map manager g_MapMgr, passing g_Player or PLAYER_OWNER_ID where the question
 * concerns the player. Nothing is stored here. Apart from a null check on a plot lookup and a sign
 * check on a selection index, every result is exactly what the map manager returns.
 */
#include "game/sim/MapTownLinks.h"

#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"

bool CMapTownLinks::IsHouseModelOwnedByPlayer(int nModel) {
  return g_MapMgr.IsHouseModelOwnedByPlayer(&g_Player, nModel);
}

bool CMapTownLinks::IsHouseModelOwnedByPlayerEx(int nModel) { return g_MapMgr.IsHouseModelOwnedByPlayerEx(nModel); }

int CMapTownLinks::GetNumHousesOwnedByPlayer(int nType) {
  return g_MapMgr.GetNumHouseTypeOwnedByPlayer(&g_Player, nType);
}

// Workers are counted by the player's owner ID, not through the g_Player object as the other
// player questions are.
int CMapTownLinks::GetNumWorkersOnJobs() { return g_MapMgr.GetNumWorkersOnJobs(PLAYER_OWNER_ID); }

int CMapTownLinks::GetNumJobs(int nType) { return g_MapMgr.GetNumJobs(nType); }

// An index that yields no plot counts as not prime rather than failing.
bool CMapTownLinks::IsPlotPrime(int nPlotIndex) {
  CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(nPlotIndex);
  return pPlot && pPlot->IsPrime();
}

// A negative index is rejected first, so it is never reported as selected even when the manager's
// selected index is negative too.
bool CMapTownLinks::IsPlotSelected(int nPlotIndex) {
  return nPlotIndex >= 0 && nPlotIndex == g_MapMgr.GetSelectedIndex();
}

int CMapTownLinks::GetCollectableRentForPlayer() { return g_MapMgr.GetCollectableRentForPlayer(&g_Player); }

void CMapTownLinks::DoCollectRentAnis() { g_MapMgr.DoRentCollectionAnis(&g_Player); }

int CMapPlotLinks::GetNumHouseModelOwnedByPlayer(int nModel) {
  return g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, nModel);
}

int CMapPlotLinks::GetNumPlotsOfType(int nType) { return g_MapMgr.GetNumPlotsOfType(nType); }

int CMapPlotLinks::GetNumTotalJobs() { return g_MapMgr.GetNumTotalJobs(); }

int CMapPlotLinks::FillArrayWithTouchingPlots(CMapPlot* pPlot, CMapPlot** pOut, int nRadius) {
  return g_MapMgr.FillArrayWithTouchingPlots(pPlot, pOut, nRadius);
}

// This is called on the class itself, not on the g_MapMgr instance.
int CMapPlotLinks::GetAppealForModel(int nModel) { return CMapMgr::GetAppealForModel(nModel); }

int CMapPlotLinks::GetOfferLessLowBallSalePoints(CMapPlot* pPlot) {
  return g_MapMgr.GetOfferLessLowBallSalePoints(pPlot);
}

bool CMapPlotLinks::SetBarMenuForPlot(CMapPlot* pPlot, bool bDeferred) {
  return g_MapMgr.SetBarMenuForPlot(pPlot, bDeferred);
}

bool CMapPlotLinks::DrawPlotToScreen(CMapPlot* pPlot) { return g_MapMgr.DrawPlotToScreen(pPlot); }
