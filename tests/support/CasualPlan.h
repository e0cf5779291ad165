// How a player wins a casual map: reads the map's two goals (money on hand
// and town appeal) and the town, and says what to do next, one move at a
// time. Money comes from Banks (interest on the cash every 30 seconds, the
// only income that grows with the goal); appeal from parks set among the
// most houses and from painted houses. Between projects it keeps the town
// running: dirty parks cleaned, shops staffed, damage repaired, taxes paid.
//
// The plan only decides; the one who plays carries each move out the way a
// player does: a click on the plot's map point selects it, then the bar's
// button for the move (the shops' buttons need no plot).
#pragma once

#include <functional>
#include <string>

class CMapPlot;

namespace gwtest {

struct CasualMove {
  enum Kind {
    kNone,
    kHireWorkers,     // workers shop, product in nData
    kBuyMaterials,    // materials shop, product in nData
    kBuyBlueprint,    // blueprint shop, model in nData
    kConstruct,       // construct menu of an empty lot, model in nData
    kPaint,           // house menu's paint button, colour in nData
    kRepair,          // house menu
    kPayTaxes,        // tax menu
    kClean,           // park menu
    kAssign,          // shop menu
    kDemolish,        // house menu (a lot for a project when none is free)
    kLandscape,       // house menu (with a Garden Center in town)
  };
  Kind kind = kNone;
  CMapPlot* pPlot = nullptr;
  int nData = 0;
  std::string Describe() const;
};

// Carries the move out as the player does: a click on the plot's picture
// (click(x, y) clicks the screen point; the map must then have selected the
// plot), then what the bar's button for the move does. False when either
// fails.
bool PlayCasualMove(const CasualMove& m, const std::function<void(int, int)>& click);

class CasualPlan {
 public:
  // The goals as the level manager holds them for the current map.
  CasualPlan();
  int MoneyGoal() const { return m_nMoneyGoal; }
  int AppealGoal() const { return m_nAppealGoal; }
  // The next move for the town as it stands now (kNone: wait).
  CasualMove Next();

  // The appeal the parks being built will add once they stand.
  static int PendingAppeal();
  // Houses (any owner) whose appeal a building on the plot would reach.
  static int TouchingHouses(const CMapPlot* pPlot);

 private:
  CasualMove Upkeep();
  CasualMove Build(int nModel, bool bNearHouses);
  CasualMove Resources(int nWorkers, int nMaterials, int nSpare);
  CMapPlot* Lot(bool bNearHouses, bool bAllowDemolish, CMapPlot** ppDemolish);
  int NumModel(int nModel) const;

  int m_nMoneyGoal = 0;
  int m_nAppealGoal = 0;
};

}  // namespace gwtest
