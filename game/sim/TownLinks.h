// What the houses, their jobs, the worker trucks and the player ask of the
// parts of the game that are built on top of them: the town map (who owns
// what, rent to collect, workers out on jobs, the selected plot), the bar,
// the random events and the tutorial.
//
// The town map installs its side (g_pTownLinks) when it is built into the
// program. While none is installed the town is empty: nothing is owned, no
// plot is prime or selected, there is no rent and no worker is busy; bar,
// events and effects are left alone. Tests install fakes.
#pragma once

#include "platform/WinTypes.h"

class CHouse;
class CHouseJob;

class CTownLinks {
 public:
  virtual ~CTownLinks() {}

  // The town map (g_MapMgr).
  // Some player plot carries the model, whatever job runs on it.
  virtual bool IsHouseModelOwnedByPlayer(int nModel) = 0;
  // The same, leaving out a plot whose building is being demolished (its
  // demolition ordered or running).
  virtual bool IsHouseModelOwnedByPlayerEx(int nModel) = 0;
  // The player's plots whose building is of the house type.
  virtual int GetNumHousesOwnedByPlayer(int nType) = 0;
  // Workers held by the jobs of the player's plots.
  virtual int GetNumWorkersOnJobs() = 0;
  // Plots of the map that run a job of the type.
  virtual int GetNumJobs(int nType) = 0;
  virtual bool IsPlotPrime(int nPlotIndex) = 0;
  virtual bool IsPlotSelected(int nPlotIndex) = 0;
  // The rent of the player's houses that a collection pays now, and the
  // map's rent-collection animations.
  virtual int GetCollectableRentForPlayer() = 0;
  virtual void DoCollectRentAnis() = 0;
  // The compound effect over a plot (damage or taxes worsened).
  virtual void DoPlotCompoundAni(int nPlotIndex) = 0;

  // The bar (g_Bar): its open menu's type (0 none), its data-change
  // notice, and the splash and flash of a tab when a purchase arrives.
  virtual int GetBarMenuType() = 0;
  virtual void OnBarDataChange() = 0;
  virtual void DoTabArrivalSplash(int nTab) = 0;

  // The random events (g_EventMgr.SetMinTimers).
  virtual void SetEventMinTimers(DWORD dwMillis) = 0;

  // The tutorial of a tutorial level is running (g_TipMgr).
  virtual bool IsTutorialActive() = 0;
};

// The installed links, or null while the town map is not built in.
extern CTownLinks* g_pTownLinks;

// The installed links, or links of an empty town when none is installed:
// callers never test for null.
CTownLinks* Town();
