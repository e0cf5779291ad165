// A player for the headless play harness: plays a level the way a person
// does, by reading the goals and the town and acting only through map
// clicks and the bar's buttons (a button is pressed only while it is shown
// and enabled and the bar takes the mouse; the command posted is the one
// the button sends). No cheats, no goal state set, no call around a menu's
// checks.
//
// The game's own parts play with it, as the game installs them: the goal
// manager, the bar and its menus, the random events (damage, taxes,
// offers, help wanted, dirty parks), the tips and people (the lessons of
// the first levels, which the player skips with the lesson's skip
// command). Signs are the harness's recorder: the player presses the
// intro sign's button by its command.
//
// Its strategy is a simple one, not a per-level script: pay the taxes,
// repair the damage, answer the offers, keep workers and materials in
// stock, buy the blueprints the goals name, buy lots, build what the goals
// ask (and otherwise the house with the best rent), upgrade, paint,
// landscape, build parks and shops when the town's appeal is asked for.
//
// Use:
//   gwtest::ScriptedPlayer p;            // registers the game's parts, then
//   if (!p.Ready()) GTEST_SKIP();        // opens its harness
//   gwtest::LevelResult r = p.PlayLevel(4);
//   EXPECT_TRUE(r.bWon) << r.sWhy;
//   p.Harness()                           // the harness, for other checks
//
// Game time runs in frames of 100 ms on the harness's replaceable clock;
// the game's short waits (a screen transition's steps) pass at once, the
// clock standing still, so a level takes the same CPU however busy the
// machine is and plays the same whatever ran before it.
//
// Two paces: at full speed the player glances at the town every 200 ms and
// acts at once, as no person can; at a person's pace each action (the
// clicks of one move) is followed by a pause of about two seconds (looking,
// moving the mouse, clicking), and a change on a plot (a job done, an
// offer, damage, a lot put up for sale) is noticed only once it has been on
// the screen for a moment.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/WinTypes.h"
#include "tests/support/PlayHarness.h"

class CMapPlot;
class CGoalBase;

namespace gwtest {

struct LevelResult {
  int nLevel = 0;
  int nMode = 0;
  // The level's city (campaign 1..8).
  int nCity = 0;
  // The player's actions in the level (each one or more clicks).
  int nActions = 0;
  bool bWon = false;
  // Level time the player needed (the level's clock, which stands still
  // during a lesson), the level's limit and its expert time.
  DWORD dwUsedMs = 0, dwLimitMs = 0, dwExpertMs = 0;
  // Why the level was not won: the goals left and the town, for the log.
  std::string sWhy;
};

enum class Pace { kFullSpeed, kPerson };

class ScriptedPlayer {
 public:
  // Registers the game's logics and menus (before the harness opens, as
  // main does), then opens the harness with the seed.
  explicit ScriptedPlayer(unsigned nSeed = 1, Pace pace = Pace::kFullSpeed);
  ~ScriptedPlayer();
  ScriptedPlayer(const ScriptedPlayer&) = delete;
  ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

  // False when the content pack was not built (the test should skip).
  bool Ready() const { return m_pHarness && m_pHarness->Ready(); }
  PlayHarness& Harness() { return *m_pHarness; }

  // Starts the level (mode 0 campaign, 1 casual) from the play state's
  // entry and plays it until it is passed, failed, or its time (plus a
  // margin for casual maps, which have no limit) runs out.
  LevelResult PlayLevel(int nLevel, int nMode = 0);
  // Plays the level already entered (its intro sign up, or in play).
  LevelResult PlayCurrent();
  // After a passed level, on to campaign level nLevel as a player goes:
  // the pass sign's Continue (and the gift and rating signs at the end of a
  // city), and when the game shows the globe, the level's button there
  // (the bonus button for levels 36-43); after a lost level, the fail
  // sign's Retry for the same level. True once level nLevel has entered
  // play (its intro sign up); PlayCurrent plays it.
  bool GoOnTo(int nLevel);

  // One look at the town and one action, as a player's glance and click;
  // false when there was nothing to do. PlayCurrent calls it every frame.
  bool Act();

  // The goals (met or not) and the player's town, one line each.
  static std::string DescribeTown();
  // The level's goals as the money menu lists them, joined by "; ".
  static std::string GoalsText();
  // The player's last actions (newest last, at most 400).
  const std::vector<std::string>& Actions() const { return m_actions; }
  // Actions taken in the level played last (each one or more clicks).
  int NumActions() const { return m_nActions; }

 private:
  struct Parts;
  bool Press(int nID);
  bool PressSign(int nID);
  bool PressGlobe(int nID);
  bool Tab(int nTab);
  bool Select(CMapPlot* pPlot);
  bool PressOn(CMapPlot* pPlot, int nMenu, int nID);
  void Note(const std::string& s);

  bool HandleEvents();
  bool KeepResources(int nWorkersWanted, int nMaterialsWanted);
  bool BuyBlueprint(int nModel);
  bool ConstructSomewhere(int nModel, bool bPrime);
  bool ConstructOn(CMapPlot* pLot, int nModel);
  bool BuyAPlot(bool bLotsOnly);
  bool BestBuild();
  bool HouseLotFree() const;
  static int HousesWanted(CGoalBase* pGoal);
  static bool GoalWantsHouse(int nModel);
  bool Improve(bool bForAppeal);
  // How Invest weighs a move: the rent it adds per dollar (a rent asked),
  // the money it brings by the end (a sum asked), or both at once, where a
  // house counts for what it sells for (a sum and a rent asked together).
  enum InvestAim { kForRent, kForMoney, kForWorth };
  bool Invest(InvestAim aim);
  bool ActForSumAndRent(int nMoneyTarget, int nRentTarget);
  bool EnsureOwned(int nModel);
  bool MakeRoom();
  bool SellForTarget(int nTarget);
  static double RentCollectionsLeft();
  bool WorkOnGoal(CGoalBase* pGoal);
  // One look and one move (Act without the pace).
  bool Think();
  // Notes when each plot last changed, for a person's eyes.
  void Watch();
  // A casual map: the casual plan's next move (CasualPlan.h), by these hands.
  bool ActCasual();

  std::unique_ptr<Parts> m_pParts;
  std::unique_ptr<PlayHarness> m_pHarness;
  std::vector<std::string> m_actions;
  Pace m_pace;
  // Clicks and key presses so far; actions of the current level.
  int m_nClicks = 0, m_nActions = 0;
  DWORD m_dwNextThink = 0;
  bool m_bThrifty = false;
  // Selling houses to reach a sum: offers are taken, nothing is bought.
  bool m_bSelling = false;
  // A sum and a rent asked together: hire freely, the jobs run side by side.
  bool m_bGrowing = false;
  bool m_bCashingIn = false;
  // Empty lots kept for the parks, shops and buildings the goals ask for.
  int m_nLotsKept = 0;
  DWORD m_dwNextSnapshot = 0;
};

}  // namespace gwtest
