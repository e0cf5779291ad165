/*
 * Holds the installed town links and a fallback. Town answers g_pTownLinks when it is set;
 * otherwise it answers an empty town, whose queries report nothing and whose actions do nothing.
 */
#include "game/sim/TownLinks.h"

CTownLinks* g_pTownLinks = nullptr;

namespace {

// The town while the map is not built in: empty, nothing selected, nothing
// to tell.
class CEmptyTown : public CTownLinks {
 public:
  bool IsHouseModelOwnedByPlayer(int) override { return false; }
  bool IsHouseModelOwnedByPlayerEx(int) override { return false; }
  int GetNumHousesOwnedByPlayer(int) override { return 0; }
  int GetNumWorkersOnJobs() override { return 0; }
  int GetNumJobs(int) override { return 0; }
  bool IsPlotPrime(int) override { return false; }
  bool IsPlotSelected(int) override { return false; }
  int GetCollectableRentForPlayer() override { return 0; }
  void DoCollectRentAnis() override {}
  void DoPlotCompoundAni(int) override {}
  int GetBarMenuType() override { return 0; }
  void OnBarDataChange() override {}
  void DoTabArrivalSplash(int) override {}
  void SetEventMinTimers(DWORD) override {}
  bool IsTutorialActive() override { return false; }
};

}  // namespace

CTownLinks* Town() {
  // The static is built on the first call and lives for the rest of the run, so the pointer it
  // gives stays valid after g_pTownLinks is cleared.
  static CEmptyTown s_EmptyTown;
  return g_pTownLinks ? g_pTownLinks : &s_EmptyTown;
}
