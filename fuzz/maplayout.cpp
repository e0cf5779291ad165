// A level's town as the game sets it up: the plot file (before the input's
// first NUL byte) and the layout file (after it) read from the archive by
// the town map, the buildings placed, then the queries the events, goals and
// clicks ask of the map. Level 999 is played, so prime plots count.
// Whatever the files hold, the plot order never names a plot outside the
// map, its first entries name each plot once, and every building stands on
// a plot of the map.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/DynamicMgr.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzGame.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  if (!FuzzGame_StartEngine()) abort();
  const auto files = FuzzGame_SplitAtNul(data, size);
  if (!FuzzGame_OpenArchive({{"MAPS/PLOTS", "TOWN", "ZIF", files.first}, {"MAPS/LAYOUTS", "TOWN", "ZIF", files.second}}))
    return 0;
  g_nPlayMode = LEVEL_MODE_CAREER;
  g_LevelMgr.SetLevel(999, LEVEL_MODE_CAREER);
  // The buildings of the last input leave with its map.
  g_MapMgr.Term();
  g_Trov.GetDynamicMgr()->FreeAll();

  if (!g_MapMgr.InitPlots("TOWN")) return 0;
  const int nPlots = g_MapMgr.GetNumPlots();
  FuzzCheck(nPlots >= 0 && nPlots <= MAP_MAX_PLOTS);
  if (!g_MapMgr.InitLayout("TOWN")) return 0;
  FuzzCheck(g_MapMgr.GetNumPlots() == nPlots);

  // The plot order: its first entries name each plot once, the rest nothing.
  const int* pOrder = g_MapMgr.GetSequenceArray();
  bool bSeen[MAP_MAX_PLOTS] = {};
  for (int i = 0; i < MAP_MAX_PLOTS; i++) {
    if (i < nPlots) {
      FuzzCheck(pOrder[i] >= 0 && pOrder[i] < nPlots && !bSeen[pOrder[i]]);
      bSeen[pOrder[i]] = true;
    } else {
      FuzzCheck(pOrder[i] == -1);
    }
  }

  // What play asks of the town.
  for (CMapPlot* pPlot = g_MapMgr.GetFirstPlot(); pPlot; pPlot = g_MapMgr.GetNextPlot()) {
    FuzzCheck(g_MapMgr.ExistPlot(pPlot));
    CMapPlot* pNear = g_MapMgr.GetPlotNearPoint(pPlot->GetMapX(), pPlot->GetMapY());
    FuzzCheck(!pNear || g_MapMgr.ExistPlot(pNear));
  }
  for (int nType = 0; nType <= 4; nType++) FuzzCheck(g_MapMgr.GetNumPlotsOfType(nType) <= nPlots);
  for (int i = 0; i < nPlots; i++) {
    const int nModel = g_MapMgr.GetPlotAtIndex(i)->GetHouseModel();
    FuzzCheck(nModel >= 0 && nModel <= 30);
  }
  g_MapMgr.CalculateNeighborhoodAppeal();
  g_MapMgr.Update();
  return 0;
}
