// How a player wins a casual map: reads the map's two goals (money on hand
// and town appeal) and the town, and says what to do next, one move at a
// time. Money comes from upgrades (more rent and a higher price for the
// house, cheaply), the best house the player can build on every free lot
// (worth far more than its materials), houses the town puts on the market,
// and rent; once the appeal is there and the houses' prices make up what
// is missing, the houses are sold, one at a time so that each fetches its
// full price. Appeal comes first once the prices cover the money: paint,
// the park that covers what paint will not bring, set among the most
// houses, and landscaping (with a Garden Center). Workers are hired ahead
// of the jobs while money is there (they arrive a few at a time), and
// materials come in the largest load the money pays for. Between projects
// it keeps the town running: dirty parks cleaned, shops staffed, damage
// repaired, taxes paid, offers for listed houses taken.
//
// The plan only decides; PlayCasualMove carries a move out the way a
// player does: a click on the plot's picture selects it, then the bar's
// buttons (the shops' tabs need no plot).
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
    kUpgrade,         // house menu
    kSell,            // house menu: lists the house for sale
    kAccept,          // offer menu: takes the buyer's offer
    kBuy,             // a town house's or lot's menu: buys it at its price
  };
  Kind kind = kNone;
  CMapPlot* pPlot = nullptr;
  int nData = 0;
  std::string Describe() const;
};

// The player's hands: a click on the screen point of the map, a press of
// the play screen's button (false while it is not shown or disabled), a
// click on a bar tab's header. Each is handled before the next.
struct CasualHands {
  std::function<void(int, int)> click;
  std::function<bool(int)> press;
  std::function<bool(int)> tab;
};

// Carries the move out as the player does: a click on the plot's picture
// (the map must then have selected it), then the bar's buttons for the
// move. False when a step fails.
bool PlayCasualMove(const CasualMove& m, const CasualHands& hands);

class CasualPlan {
 public:
  // The goals as the level manager holds them for the current map.
  CasualPlan();
  int MoneyGoal() const { return m_nMoneyGoal; }
  int AppealGoal() const { return m_nAppealGoal; }
  // The next move for the town as it stands now (kNone: wait).
  CasualMove Next();

  // The appeal the jobs under way will add once done (parks built or
  // cleaned, houses painted or landscaped).
  static int PendingAppeal();
  // Houses (any owner) whose appeal a building on the plot would reach.
  static int TouchingHouses(const CMapPlot* pPlot);

 private:
  CasualMove Upkeep();
  CasualMove Build(int nModel, bool bNearHouses);
  CasualMove Resources(int nWorkers, int nMaterials, int nSpare);
  CasualMove Sell();
  CasualMove Upgrade();
  CasualMove BuildHouse(int nReserve);
  CasualMove Paint();
  CasualMove Buy();
  CasualMove Money();
  CasualMove Hire();
  CasualMove Appeal();
  // What the player's houses would fetch.
  static double Worth();
  // What a buyer would offer for the house listed now.
  static int ExpectedOffer(const CMapPlot* pPlot);
  // The house model the free lots get; 0 none (yet).
  int HouseModel() const;
  CMapPlot* Lot(bool bNearHouses, bool bAllowDemolish, CMapPlot** ppDemolish);
  // The player's plots of the house type (1 house, 2 building, 3 shop,
  // 4 park), being built included; the player's idle empty lots.
  int NumType(int nType) const;
  int FreeLots() const;

  int m_nMoneyGoal = 0;
  int m_nAppealGoal = 0;
};

}  // namespace gwtest
