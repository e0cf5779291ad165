// The hints that belong to no single level: the common hints (every level,
// both modes: damage and taxes holding up a level's end, offers, mail, parks,
// shops, refused cheap offers) and the general hints of the campaign (each
// level's opening talk, the deadline, rent goals, the goal reminder and the
// career-earnings milestones). Each script tries its hints in order and
// stops at the first that starts.
#include <cstdio>

#include "game/app/GameGlobals.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/hints/TipLinks.h"
#include "game/hints/TipMgr.h"
#include "game/sim/GameStats.h"
#include "game/sim/House.h"
#include "game/sim/HouseJob.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"

const int64_t CTipMgr::s_aEarnings[TIPMGR_NUM_EARNINGS] = {
    500000LL,    1000000LL,    2000000LL,     5000000LL,      10000000LL,    25000000LL,
    50000000LL, 100000000LL, 1000000000LL, 10000000000LL, 900000000000LL};

namespace {

const DWORD kQuietMs = 2200;
const DWORD kLongQuietMs = 3500;
const int kCasualMode = 1;
const int kHouseType = 1;
const int kPlayer = 1;
const int kTown = 0;
const int kRepairCommand = 3028;
const int kMoneyTab = 1;
const int kRentGoal = 9;
// A sorry hint for a refused cheap offer is given while its level counter
// is at most this: three times a level.
const int kMaxSorry = 2;

// Level counters of these hints.
enum {
  kLevelIntro = 2,
  kLevelDamage = 3,
  kLevelDeadline = 24,
  kLevelExceptRent = 50,
  kLevelReminder = 54,
  kLevelTaxes = 59,
  kLevelDamageTaxes = 60,
  kLevelOfferLessSorry = 79,
  kLevelLowBallSorry = 80,
  kLevelExceptRentMs = 81
};
// User counters.
enum {
  kUserMail = 1,
  kUserTaxes = 2,
  kUserRent = 5,
  kUserMultiTask = 7,
  kUserCareer = 8,
  kUserForeman = 9,
  kUserEarnings = 10,
  kUserTrySelling = 18,
  kUserInspection = 19,
  kUserPermit = 20,
  kUserOfferLess = 21,
  kUserRepaint = 23,
  kUserDirtyPark = 24,
  kUserHelpWanted = 25
};
// Game counters.
enum { kGameCellPhone = 2 };

// The bar's menus during which the foreman explains the buttons: workers,
// materials, blueprints, advanced blueprints, construct house, construct
// building, house.
bool IsBusyMenu(int nType) {
  switch (nType) {
    case 2: case 3: case 4: case 5: case 10: case 12: case 13: return true;
    default: return false;
  }
}

int NumDamaged() {
  return g_MapMgr.GetNumPlotsEx(PLOTSTATE_DAMAGED, kPlayer, kHouseType) +
         g_MapMgr.GetNumPlotsEx(PLOTSTATE_REPAIRING, kPlayer, kHouseType);
}

int NumTaxed() { return g_MapMgr.GetNumPlotsEx(PLOTSTATE_TAXES, kPlayer, kHouseType); }

bool Quiet() { return CTipMgr::IsQuiet(kQuietMs); }

// The last city of the campaign and the bonus levels: the end of a career,
// where the hints that greet a career starting out no longer fit.
const int kLastCity = 8;
bool IsCareerEnd() { return g_LevelMgr.GetCityID() >= kLastCity || g_LevelMgr.IsBonusLevel(); }

}  // namespace

bool CTipMgr::UpdateCommon() {
  CTipLinks* pLinks = TipLinks();
  const int nLastCommand = pLinks->GetLastMenuCommand();
  const bool bTutorialLevel = g_LevelMgr.IsTutorialLevel();

  // The foreman explains the buttons of a busy menu while nothing is built.
  if (GetUserTip(kUserForeman) < 2 && IsQuiet(kLongQuietMs) && IsBusyMenu(pLinks->GetBarMenuType()) &&
      g_MapMgr.GetNumTotalJobs() == 0 && !bTutorialLevel) {
    const int n = GetUserTip(kUserForeman);
    if (n == 0 && g_dwLevelTime > 120000 && Speak(g_Worker, "Worker_GeneralButtonHelp", 1000, false)) {
      IncUserTip(kUserForeman);
      return true;
    }
    if (n == 1 && g_dwLevelTime > 240000 && g_Worker.GetNumTalksStarted() <= 1 &&
        Speak(g_Worker, "Worker_GeneralButtonHelp2", 1000, false)) {
      IncUserTip(kUserForeman);
      return true;
    }
  }
  if (GetUserTip(kUserTrySelling) == 0 && Quiet() &&
      g_MapMgr.GetNumPlotsEx(PLOTSTATE_NORMAL, kPlayer, kHouseType) >= 1 &&
      g_MapMgr.GetNumJobs(JOBTYPE_CONSTRUCT) == 0 && g_Player.GetMaterials() <= 149 && g_Player.GetMoney() <= 9999 &&
      Speak(g_Person, "TrySelling", 500, false)) {
    IncUserTip(kUserTrySelling);
    return true;
  }

  // The goals are met but damage or taxes hold up the level's end.
  const bool bGoalsMet = pLinks->AreAllGoalsMet();
  const int nDamaged = NumDamaged(), nTaxed = NumTaxed();
  if (GetLevelTip(kLevelDamage) == 0 && Quiet() && bGoalsMet && nDamaged > 0 && nTaxed == 0 &&
      Speak(g_Person, "GoalMetWithDamage", 1000, true)) {
    AddTipArrowsToPlots_StateOwner(PLOTSTATE_DAMAGED, kPlayer, false, false, 0);
    IncLevelTip(kLevelDamage);
    pLinks->ClearLastMenuCommand();
    return true;
  }
  if (GetLevelTip(kLevelDamage) == 1 && nLastCommand == kRepairCommand) {
    // Repair pressed: the talk and its arrows end; the script goes on.
    RemoveTipArrowSprites();
    g_Person.StopTalking();
    IncLevelTip(kLevelDamage);
  }
  if (GetLevelTip(kLevelTaxes) == 0 && Quiet() && bGoalsMet && nDamaged == 0 && nTaxed > 0 &&
      Speak(g_Person, "GoalMetWithTaxes", 1000, true)) {
    AddTipArrowsToPlots_StateOwner(PLOTSTATE_TAXES, kPlayer, false, true, 0);
    IncLevelTip(kLevelTaxes);
    pLinks->ClearLastMenuCommand();
    return true;
  }
  if (GetLevelTip(kLevelDamageTaxes) == 0 && Quiet() && bGoalsMet && nDamaged > 0 && nTaxed > 0 &&
      Speak(g_Person, "GoalMetWithDamageAndTaxes", 1000, true)) {
    AddTipArrowsToPlots_StateOwner(PLOTSTATE_DAMAGED, kPlayer, false, true, 0);
    AddTipArrowsToPlots_StateOwner(PLOTSTATE_TAXES, kPlayer, false, true, 0);
    IncLevelTip(kLevelDamageTaxes);
    pLinks->ClearLastMenuCommand();
    return true;
  }

  // Offers, mail, taxes, inspections, permits.
  if (GetGameTip(kGameCellPhone) == 0 && !IsTutorialActive() && Quiet()) {
    CMapPlot* pPlot = g_MapMgr.GetRandomPlotEx(PLOTSTATE_OFFER, kPlayer);
    if (pPlot && pPlot->GetStateTime() > 15000 && pPlot != g_MapMgr.GetSelectedPlot() &&
        Speak(g_Person, "CellPhoneClickReminder", 0, false)) {
      IncGameTip(kGameCellPhone);
      return true;
    }
  }
  if (GetUserTip(kUserMail) == 0) {
    CMapPlot* pPlot = g_MapMgr.GetRandomPlotEx(PLOTSTATE_MAIL, kPlayer);
    const char* sTopic = g_nPlayMode == kCasualMode ? "FirstMailEndless" : "FirstMail";
    if (pPlot && Quiet() && Speak(g_Person, sTopic, 500, false)) {
      AddTipArrowAtPlot(pPlot, true, 500);
      IncUserTip(kUserMail);
      return true;
    }
  }
  if (GetUserTip(kUserTaxes) == 0) {
    CMapPlot* pPlot = g_MapMgr.GetRandomPlotEx(PLOTSTATE_TAXES, kPlayer);
    if (pPlot && Quiet() && Speak(g_Person, "FirstTaxes", 500, false)) {
      AddTipArrowAtPlot(pPlot, true, 500);
      IncUserTip(kUserTaxes);
      return true;
    }
  }
  if (GetUserTip(kUserInspection) == 0 && g_GameStats.GetNumInspections() >= 1 &&
      Speak(g_Person, "FirstInspection", 500, false)) {
    IncUserTip(kUserInspection);
    return true;
  }
  if (GetUserTip(kUserPermit) == 0 && g_GameStats.GetNumPermits() >= 1 &&
      Speak(g_Person, "FirstPermit", 500, false)) {
    IncUserTip(kUserPermit);
    return true;
  }
  if (GetUserTip(kUserMultiTask) == 0 && g_nLevel >= 4 && !g_Person.IsTalking() &&
      g_Person.GetSilentTime() > 10000 && !IsTutorialActive() && g_MapMgr.GetNumTotalJobs() == 1 &&
      Speak(g_Person, "HowToMultiTask", 500, false)) {
    IncUserTip(kUserMultiTask);
    return true;
  }

  // Buying for less than the asking price.
  if (GetUserTip(kUserOfferLess) == 0 && Quiet() && !IsTutorialActive() &&
      !(g_nPlayMode != kCasualMode && g_nLevel <= 3)) {
    CMapPlot* pPlot = g_MapMgr.GetSelectedPlot();
    if (pPlot && pPlot->IsForSale() && pPlot->GetOwner() == kTown &&
        g_Player.GetMoney() >= pPlot->GetHouse()->GetOfferLessPrice() &&
        Speak(g_Person, "OfferLessButton", 500, false)) {
      const bool bBuilding = pPlot->GetHouseType() != 0;
      AddTipArrowToButton(bBuilding ? 3032 : 3047, 2, true, 0);
      AddTipArrowToButton(bBuilding ? 3033 : 3048, 2, true, 0);
      IncUserTip(kUserOfferLess);
      return true;
    }
  }
  if (GetLevelTip(kLevelOfferLessSorry) <= kMaxSorry && g_bDoOfferLessSorryTip && Quiet() &&
      Speak(g_Person, "WhyOfferLessFailed", 1750, false)) {
    IncLevelTip(kLevelOfferLessSorry);
    return true;
  }
  if (GetLevelTip(kLevelLowBallSorry) <= kMaxSorry && g_bDoLowBallSorryTip && Quiet() &&
      Speak(g_Person, "WhyLowBallFailed", 1750, false)) {
    IncLevelTip(kLevelLowBallSorry);
    return true;
  }

  // Paint, parks, shops.
  if (GetUserTip(kUserRepaint) == 0) {
    CMapPlot* pPlot = g_MapMgr.GetPlotWithJobType(JOBTYPE_PAINT);
    if (pPlot && pPlot->GetHouse()->GetPaintColor() != 0 && Quiet() &&
        Speak(g_Person, "FirstRepaint", 1000, false)) {
      IncUserTip(kUserRepaint);
      return true;
    }
  }
  if (GetUserTip(kUserDirtyPark) == 0) {
    CMapPlot* pPlot = g_MapMgr.GetRandomPlotEx(PLOTSTATE_PARKDIRTY, kPlayer);
    if (pPlot && Quiet() && Speak(g_Person, "FirstDirtyPark", 1000, false)) {
      AddTipArrowAtPlot(pPlot, true, 1000);
      IncUserTip(kUserDirtyPark);
      return true;
    }
  }
  if (GetUserTip(kUserHelpWanted) == 0) {
    CMapPlot* pPlot = g_MapMgr.GetRandomPlotEx(PLOTSTATE_HELPWANTED, kPlayer);
    if (pPlot && Quiet() && Speak(g_Person, "FirstHelpWanted", 1000, false)) {
      AddTipArrowAtPlot(pPlot, true, 1000);
      IncUserTip(kUserHelpWanted);
      return true;
    }
  }
  return false;
}

bool CTipMgr::UpdateGeneral() {
  CTipLinks* pLinks = TipLinks();
  // Once every goal is met the level is ending: its pass sign has words of
  // its own, and no general hint comes before it.
  if (pLinks->AreAllGoalsMet()) return false;
  const bool bTutorialLevel = g_LevelMgr.IsTutorialLevel();
  if (!IsLevelTipSet(kLevelIntro) && Quiet() && Speak(g_Person, "Intro2", 1500, false)) {
    SetLevelTip(kLevelIntro, 1);
    return true;
  }
  // The first word on career earnings greets a career starting out; at a
  // career's end it is passed over.
  if (GetUserTip(kUserCareer) == 0 && IsCareerEnd()) IncUserTip(kUserCareer);
  if (GetUserTip(kUserCareer) == 0 && g_nLevel >= 4 && g_Person.GetSilentTime() > 5000 &&
      g_User.GetCareerEarnings() > 5000 && Quiet() && Speak(g_Person, "FirstCareerEarnings", 0, false)) {
    AddTipArrowSprite(260, 38, 8, true, 500);
    IncUserTip(kUserCareer);
    return true;
  }
  // A level without a time limit has no deadline to approach.
  if (GetLevelTip(kLevelDeadline) == 0 && g_LevelMgr.GetLevelTimer() != 0 && pLinks->GetLevelTimer() <= 119999 &&
      !bTutorialLevel && Quiet() &&
      Speak(g_Person, "DeadlineApproaching", 0, false)) {
    SetLevelTip(kLevelDeadline, 1);
    return true;
  }
  if (UpdateGoalMetExceptRent()) return true;
  if (GetUserTip(kUserRent) == 0 && Quiet() && GetLevelTip(kLevelExceptRent) > 0 &&
      g_MapMgr.GetNumWorkersOnJobs(kPlayer) == 0 && Speak(g_Person, "HowToIncreaseRent", 0, false)) {
    IncUserTip(kUserRent);
    return true;
  }
  if (GetLevelTip(kLevelReminder) == 0 && !bTutorialLevel && g_nLevel <= 10 &&
      pLinks->GetBarTabType() != kMoneyTab && GetLevelTimePercentRemaining() <= 50 &&
      !(pLinks->GetNumGoalsRemaining() <= 1 && pLinks->GetNumGoalsMet() >= 1) &&
      Speak(g_Person, "GoalReminder", 0, false)) {
    AddTipArrowToTab(kMoneyTab, 2, true, 0);
    IncLevelTip(kLevelReminder);
    return true;
  }
  return UpdateEarnings();
}

// All goals but rent met, no damage, for a while of quiet: the mayor says
// only rent is missing. The wait adds up only while the host is quiet.
bool CTipMgr::UpdateGoalMetExceptRent() {
  if (GetLevelTip(kLevelExceptRent) != 0 || g_LevelMgr.IsTutorialLevel() || !Quiet()) return false;
  CTipLinks* pLinks = TipLinks();
  if (NumDamaged() != 0 || !pLinks->ExistGoal(kRentGoal) || !pLinks->AreAllGoalsMetExceptRent()) {
    SetLevelTip(kLevelExceptRentMs, 0);
    return false;
  }
  const int64_t nSum = (int64_t)GetLevelTip(kLevelExceptRentMs) + g_dwDeltaTime;
  SetLevelTip(kLevelExceptRentMs, (int)(nSum > 0x7fffffff ? 0x7fffffff : nSum));
  if (GetLevelTip(kLevelExceptRentMs) > 3500 && Speak(g_Person, "GoalMetExceptRent", 0, false)) {
    IncLevelTip(kLevelExceptRent);
    return true;
  }
  return false;
}

// The career-earnings milestones: only the one for the band the earnings
// are in is spoken; milestones already passed are skipped one per frame.
bool CTipMgr::UpdateEarnings() {
  const int i = GetUserTip(kUserEarnings);
  if (i < 0 || i >= TIPMGR_NUM_EARNINGS - 1) return false;
  if (!Quiet() || g_Person.GetSilentTime() <= 5000 || g_nLevel < 4) return false;
  const int64_t nEarnings = g_User.GetCareerEarnings();
  if (nEarnings <= s_aEarnings[i]) return false;
  // The first milestone's words greet a career starting out: at a career's
  // end that milestone is passed over like one already behind.
  if (nEarnings >= s_aEarnings[i + 1] || (i == 0 && IsCareerEnd())) {
    IncUserTip(kUserEarnings);
    return false;
  }
  char sTopic[32];
  snprintf(sTopic, sizeof(sTopic), "Earnings_%i", i);
  if (!Speak(g_Person, sTopic, 0, false)) return false;
  IncUserTip(kUserEarnings);
  return true;
}
