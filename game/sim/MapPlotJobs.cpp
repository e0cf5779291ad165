// The jobs of a plot: what each needs, starting it, what it does when it
// completes, the continuous jobs of Banks, Cost-Marts and shops, and the
// rent forecast of a plot whose neighbours are being worked on.
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/User.h"
#include "game/sim/GameStats.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseSounds.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLinks.h"
#include "game/sim/TownLinks.h"

namespace {

// Decides, starts and completes the jobs a plot can run. Each Get*JobResources method asks an HD_
// function for workers, materials and seconds, passing Workshop ownership and the tutorial flag
// where relevant. Each CanStart* checks the plot, the building and the player's stock, and its
// Start* repeats that check before BeginJob takes materials, sets the plot state and sends the
// trucks. When Update finds a job done, OnJobCompleted applies its result, returns the plot to
// NORMAL and restarts the 30-second Bank, Cost-Mart and shop cycles. The rent forecast adds the
// appeal that neighbours' running jobs will bring.
const DWORD kContinuousJobMillis = 30000;
// A Cost-Mart cycle pays this much per house on the map, plus kCostMartMaterials materials. With 4
// houses that is 4000 money and 500 materials.
const int kCostMartPayPerHouse = 1000;
const int kCostMartMaterials = 500;
// Floors: a Bank cycle pays at least 50, and a shop cycle at least 1000.
const int kMinInterest = 50;
const int kMinProfit = 1000;

// The base profit of a shop per house on the map.
int ShopBaseProfit(int nModel) {
  // The per-house profit of each shop model. Any other model yields 0, which the 1000 floor in
  // OnJobCompleted then raises.
  switch (nModel) {
    case HOUSE_MODEL_COFFEE: return 1500;
    case HOUSE_MODEL_FLORIST: return 2500;
    case HOUSE_MODEL_BOOKSTORE: return 4000;
    case HOUSE_MODEL_CAFE: return 5500;
    default: return 0;
  }
}

// The interest rate of each Bank when the player owns n of them.
int BankInterestPercent(int n) {
  // The rate falls as the player owns more Banks: 10 percent for none or one, 6 for two, 2 for
  // five to ten, and 1 beyond ten.
  if (n <= 1) return 10;
  if (n == 2) return 6;
  if (n == 3) return 4;
  if (n == 4) return 3;
  if (n <= 10) return 2;
  return 1;
}

// Banks and Cost-Marts run the continuous interest job; shops run the profit job.
bool IsInterestModel(int nModel) { return nModel == HOUSE_MODEL_BANK || nModel == HOUSE_MODEL_COSTMART; }

bool OwnsWorkshop() { return Town()->IsHouseModelOwnedByPlayer(HOUSE_MODEL_WORKSHOP); }

}  // namespace

// Job resources.

bool CMapPlot::GetRepairJobResources(int nDamageType, int& nWorkers, int& nMaterials, int& nSeconds) {
  // The compound damage is passed along with the damage type. A 0 from the HD_ call becomes false,
  // and callers use the outputs only after true.
  return HD_GetRepairJobResources(GetHouseModel(), nDamageType, m_House.GetCompoundDamage(), OwnsWorkshop(),
                                  g_LevelMgr.IsTutorialLevel(), nWorkers, nMaterials, nSeconds) != 0;
}

bool CMapPlot::GetUpgradeJobResources(int nStep, int& nWorkers, int& nMaterials, int& nSeconds) {
  return HD_GetUpgradeJobResources(GetHouseModel(), nStep, OwnsWorkshop(), g_LevelMgr.IsTutorialLevel(), nWorkers,
                                   nMaterials, nSeconds) != 0;
}

bool CMapPlot::GetConstructJobResources(int nModel, int& nWorkers, int& nMaterials, int& nSeconds) {
  return HD_GetConstructJobResources(nModel, OwnsWorkshop(), g_LevelMgr.IsTutorialLevel(), nWorkers, nMaterials,
                                     nSeconds) != 0;
}

bool CMapPlot::GetDemolishJobResources(int& nWorkers, int& nSeconds) {
  return HD_GetDemolishJobResources(GetHouseModel(), OwnsWorkshop(), g_LevelMgr.IsTutorialLevel(), nWorkers,
                                    nSeconds) != 0;
}

bool CMapPlot::GetInspectionJobResources(int& nWorkers, bool& bHasWorkshop, int& nSeconds) {
  // The Workshop flag is written only when the base call succeeds, so callers start it at false.
  if (!HD_GetInspectionJobResources(GetHouseModel(), nWorkers, nSeconds)) return false;
  bHasWorkshop = PlotLinks()->GetNumHouseModelOwnedByPlayer(HOUSE_MODEL_WORKSHOP) > 0;
  return true;
}

bool CMapPlot::GetPaintJobResources(int& nWorkers, int& nMaterials, int& nSeconds) {
  return HD_GetPaintJobResources(GetHouseModel(), nWorkers, nMaterials, nSeconds) != 0;
}

bool CMapPlot::GetLandscapeJobResources(int& nWorkers, int& nMaterials, bool& bHasGardenCenter, int& nSeconds) {
  // As with inspection, the Garden Center flag is written only on success.
  if (!HD_GetLandscapeJobResources(GetHouseModel(), nWorkers, nMaterials, nSeconds)) return false;
  bHasGardenCenter = PlotLinks()->GetNumHouseModelOwnedByPlayer(HOUSE_MODEL_GARDEN) > 0;
  return true;
}

bool CMapPlot::GetCleanJobResources(int& nWorkers, int& nSeconds) {
  return HD_GetCleanJobResources(GetHouseModel(), nWorkers, nSeconds) != 0;
}

bool CMapPlot::GetAssignJobResources(int& nWorkers, int& nSeconds) {
  return HD_GetAssignJobResources(GetHouseModel(), nWorkers, nSeconds) != 0;
}

bool CMapPlot::GetBuyPermitResources(int& nPrice, bool& bHasSawmill) {
  // The Sawmill flag is likewise written only when the building has a permit price.
  if (!HD_GetBuyPermitResources(GetHouseModel(), nPrice)) return false;
  bHasSawmill = PlotLinks()->GetNumHouseModelOwnedByPlayer(HOUSE_MODEL_SAWMILL) > 0;
  return true;
}

// Starting jobs.

bool CMapPlot::CanStartJobCommon() const { return IsValid() && !m_Job.IsValid() && IsOwnedByPlayer(); }

// Both comparisons are at least, so exactly enough workers and materials suffice.
static bool HaveWorkersAndMaterials(int nWorkers, int nMaterials) {
  return g_Player.GetNumAvailableWorkers() >= nWorkers && g_Player.GetMaterials() >= nMaterials;
}

int CMapPlot::BeginJob(int nType, int nData, int nSeconds, int nWorkers, int nMaterials, bool bTakeMaterials,
                       int nState) {
  // Seconds become milliseconds (45 becomes 45000), and the town's lightning flag is fixed when
  // the job is made. A failed Init returns 0 before anything is taken or changed.
  if (!m_Job.Init(m_nPlotIndex, nType, nData, (DWORD)nSeconds * 1000, nWorkers, PlotLinks()->HaveLightning()))
    return 0;
  // Materials leave the stock, and are counted in both statistics, only when the caller asks.
  // Landscaping checks them but passes false.
  if (bTakeMaterials && nMaterials > 0) {
    g_Player.SubMaterials(nMaterials);
    g_GameStats.AddMaterialsUsed(nMaterials);
    g_LevelStats.AddMaterialsUsed(nMaterials);
  }
  // A Bank being demolished stops donating as soon as the job is set, before the work runs.
  if (nType == JOBTYPE_DEMOLISH && GetHouseModel() == HOUSE_MODEL_BANK) m_House.ClearDonating();
  // Entering the job's state restarts the state clock. The trucks are sent last, after the job and
  // the state are in place.
  SetState(nState);
  if (nType == JOBTYPE_UPGRADE) m_House.ClearInspected();
  DoHardhatDriveAniForJob();
  return 1;
}

// Repairs apply only to damaged buildings of the house type. The cost follows the damage type,
// while the job carries the damage category as its data.
bool CMapPlot::CanStartRepairJob() {
  if (!CanStartJobCommon() || GetHouseType() != HOUSE_TYPE_HOUSE || !m_House.IsDamaged()) return false;
  int nWorkers, nMaterials, nSeconds;
  if (!GetRepairJobResources(m_House.GetDamageType(), nWorkers, nMaterials, nSeconds)) return false;
  return HaveWorkersAndMaterials(nWorkers, nMaterials);
}

int CMapPlot::StartRepairJob() {
  if (!CanStartRepairJob()) return 0;
  int nWorkers, nMaterials, nSeconds;
  GetRepairJobResources(m_House.GetDamageType(), nWorkers, nMaterials, nSeconds);
  return BeginJob(JOBTYPE_REPAIR, m_House.GetDamageCategory(), nSeconds, nWorkers, nMaterials, true,
                  PLOTSTATE_REPAIRING);
}

bool CMapPlot::CanStartUpgradeJob() {
  if (!CanStartJobCommon() || GetHouseType() != HOUSE_TYPE_HOUSE || m_House.AreUpgradesAtMax()) return false;
  int nLevel = m_House.GetUpgradeLevel();
  // Only levels 0..3 have a next step. From level 3 the step needs a permit on levels from
  // CHouse::GetPermitLevel() onwards.
  if (nLevel < 0 || nLevel > 3) return false;
  if (nLevel == 3 && g_nLevel >= CHouse::GetPermitLevel() && !m_House.HasPermit()) return false;
  int nWorkers, nMaterials, nSeconds;
  if (!GetUpgradeJobResources(nLevel, nWorkers, nMaterials, nSeconds)) return false;
  return HaveWorkersAndMaterials(nWorkers, nMaterials);
}

int CMapPlot::StartUpgradeJob() {
  if (!CanStartUpgradeJob()) return 0;
  int nWorkers, nMaterials, nSeconds;
  GetUpgradeJobResources(m_House.GetUpgradeLevel(), nWorkers, nMaterials, nSeconds);
  return BeginJob(JOBTYPE_UPGRADE, 0, nSeconds, nWorkers, nMaterials, true, PLOTSTATE_UPGRADING);
}

// Whether the model can be built on this plot now, without the prime rule.
static bool CanConstructHere(CMapPlot* pPlot, int nModel, int& nWorkers, int& nMaterials, int& nSeconds) {
  // The plot must hold no building (type 0), and the bare lot model itself cannot be ordered.
  if (!pPlot->IsEmpty() || !HD_IsValidModel(nModel) || nModel == HOUSE_MODEL_LOT) return false;
  if (!g_Player.IsBlueprintOwned(nModel)) return false;
  if (!pPlot->GetConstructJobResources(nModel, nWorkers, nMaterials, nSeconds)) return false;
  return HaveWorkersAndMaterials(nWorkers, nMaterials);
}

bool CMapPlot::CanStartConstructJob(int nModel) {
  if (!CanStartJobCommon()) return false;
  // Models from the Museum through the Marina may go only on a prime plot.
  if (nModel >= HOUSE_MODEL_MUSEUM && nModel <= HOUSE_MODEL_MARINA && !IsPrime()) return false;
  int nWorkers, nMaterials, nSeconds;
  return CanConstructHere(this, nModel, nWorkers, nMaterials, nSeconds);
}

int CMapPlot::StartConstructJob(int nModel) {
  int nWorkers, nMaterials, nSeconds;
  if (!CanStartJobCommon() || !CanConstructHere(this, nModel, nWorkers, nMaterials, nSeconds)) return 0;
  return BeginJob(JOBTYPE_CONSTRUCT, nModel, nSeconds, nWorkers, nMaterials, true, PLOTSTATE_CONSTRUCTING);
}

bool CMapPlot::CanStartDemolishJob() {
  // Needs a standing building owned by the player. Workers are checked, but no materials are
  // checked or taken.
  if (!IsValid() || !IsOwnedByPlayer() || IsEmpty()) return false;
  // The building menus end a Bank's, Cost-Mart's or shop's own continuous
  // job before they pull the building down.
  if (m_Job.IsValid()) {
    bool bOwnJob = (IsInterestModel(GetHouseModel()) || GetHouseType() == HOUSE_TYPE_SHOP) &&
                   m_Job.IsContiniousJobType();
    if (!bOwnJob) return false;
  }
  int nWorkers, nSeconds;
  if (!GetDemolishJobResources(nWorkers, nSeconds)) return false;
  return g_Player.GetNumAvailableWorkers() >= nWorkers;
}

int CMapPlot::StartDemolishJob() {
  // Unlike the can-start check, this requires an empty job slot. A Bank's, Cost-Mart's or shop's
  // continuous job has to be ended with TermJob first, or this returns 0.
  if (!CanStartJobCommon() || IsEmpty()) return 0;
  int nWorkers, nSeconds;
  if (!GetDemolishJobResources(nWorkers, nSeconds) || g_Player.GetNumAvailableWorkers() < nWorkers) return 0;
  return BeginJob(JOBTYPE_DEMOLISH, 0, nSeconds, nWorkers, 0, false, PLOTSTATE_DEMOLISHING);
}

bool CMapPlot::CanStartInspectionJob() {
  if (!CanStartJobCommon() || GetHouseType() != HOUSE_TYPE_HOUSE || m_House.IsInspected()) return false;
  int nWorkers, nSeconds;
  bool bWorkshop = false;
  if (!GetInspectionJobResources(nWorkers, bWorkshop, nSeconds)) return false;
  // Inspection needs a Workshop; without one it cannot start, however many workers are free.
  return bWorkshop && g_Player.GetNumAvailableWorkers() >= nWorkers;
}

int CMapPlot::StartInspectionJob() {
  if (!CanStartInspectionJob()) return 0;
  int nWorkers, nSeconds;
  bool bWorkshop = false;
  GetInspectionJobResources(nWorkers, bWorkshop, nSeconds);
  return BeginJob(JOBTYPE_INSPECT, 0, nSeconds, nWorkers, 0, false, PLOTSTATE_INSPECTING);
}

bool CMapPlot::CanStartPaintJob() {
  if (!CanStartJobCommon() || GetHouseType() != HOUSE_TYPE_HOUSE) return false;
  int nWorkers, nMaterials, nSeconds;
  if (!GetPaintJobResources(nWorkers, nMaterials, nSeconds)) return false;
  return HaveWorkersAndMaterials(nWorkers, nMaterials);
}

int CMapPlot::StartPaintJob(int nColor) {
  // Colours outside RED..PINK are refused before any other check. The colour travels as the job
  // data and is applied on completion.
  if (nColor < PAINTCOLOR_RED || nColor > PAINTCOLOR_PINK || !CanStartPaintJob()) return 0;
  int nWorkers, nMaterials, nSeconds;
  GetPaintJobResources(nWorkers, nMaterials, nSeconds);
  return BeginJob(JOBTYPE_PAINT, nColor, nSeconds, nWorkers, nMaterials, true, PLOTSTATE_PAINTING);
}

bool CMapPlot::CanStartLandscapeJob() {
  if (!CanStartJobCommon() || GetHouseType() != HOUSE_TYPE_HOUSE || m_House.IsLandscaped()) return false;
  int nWorkers, nMaterials, nSeconds;
  bool bGarden = false;
  if (!GetLandscapeJobResources(nWorkers, nMaterials, bGarden, nSeconds)) return false;
  return bGarden && HaveWorkersAndMaterials(nWorkers, nMaterials);
}

int CMapPlot::StartLandscapeJob() {
  if (!CanStartLandscapeJob()) return 0;
  int nWorkers, nMaterials, nSeconds;
  bool bGarden = false;
  GetLandscapeJobResources(nWorkers, nMaterials, bGarden, nSeconds);
  // Landscaping needs the materials at hand but does not use them up.
  return BeginJob(JOBTYPE_LANDSCAPE, 0, nSeconds, nWorkers, nMaterials, false, PLOTSTATE_LANDSCAPING);
}

bool CMapPlot::CanStartCleanJob() {
  // Only a park in the PARKDIRTY state can be cleaned; the job uses workers but no materials.
  if (!CanStartJobCommon() || GetHouseType() != HOUSE_TYPE_PARK || m_nState != PLOTSTATE_PARKDIRTY) return false;
  int nWorkers, nSeconds;
  if (!GetCleanJobResources(nWorkers, nSeconds)) return false;
  return g_Player.GetNumAvailableWorkers() >= nWorkers;
}

int CMapPlot::StartCleanJob() {
  if (!CanStartCleanJob()) return 0;
  int nWorkers, nSeconds;
  GetCleanJobResources(nWorkers, nSeconds);
  return BeginJob(JOBTYPE_CLEAN, 0, nSeconds, nWorkers, 0, false, PLOTSTATE_CLEANING);
}

bool CMapPlot::CanStartAssignJob() {
  // Only a shop in the HELPWANTED state can be assigned; the job uses workers but no materials.
  if (!CanStartJobCommon() || GetHouseType() != HOUSE_TYPE_SHOP || m_nState != PLOTSTATE_HELPWANTED) return false;
  int nWorkers, nSeconds;
  if (!GetAssignJobResources(nWorkers, nSeconds)) return false;
  return g_Player.GetNumAvailableWorkers() >= nWorkers;
}

int CMapPlot::StartAssignJob() {
  if (!CanStartAssignJob()) return 0;
  int nWorkers, nSeconds;
  GetAssignJobResources(nWorkers, nSeconds);
  return BeginJob(JOBTYPE_ASSIGN, 0, nSeconds, nWorkers, 0, false, PLOTSTATE_ASSIGNING);
}

int CMapPlot::StartInterestJob() {
  // Starts at once with no workers and no lightning, and calls the job's own StartJob, so no
  // trucks, sounds or redraw. It is refused while any job, even a continuous one, holds the slot.
  if (!IsValid() || !IsOwnedByPlayer() || !IsInterestModel(GetHouseModel()) || m_Job.IsValid()) return 0;
  if (!m_Job.Init(m_nPlotIndex, JOBTYPE_INTEREST, 0, kContinuousJobMillis, 0, false)) return 0;
  m_Job.StartJob();
  return 1;
}

int CMapPlot::StartProfitJob() {
  // Same as the interest job, but for shops.
  if (!IsValid() || !IsOwnedByPlayer() || GetHouseType() != HOUSE_TYPE_SHOP || m_Job.IsValid()) return 0;
  if (!m_Job.Init(m_nPlotIndex, JOBTYPE_PROFIT, 0, kContinuousJobMillis, 0, false)) return 0;
  m_Job.StartJob();
  return 1;
}

// Job completion.

int CMapPlot::OnJobCompleted() {
  // Answers 0 and does nothing when the job is missing, unfinished, or of a type outside
  // REPAIR..ASSIGN.
  if (!m_Job.IsValid() || !m_Job.IsComplete()) return 0;
  const int nType = m_Job.GetType();
  const int nData = m_Job.GetData();
  if (nType < JOBTYPE_REPAIR || nType > JOBTYPE_ASSIGN) return 0;
  // The owner is read before the switch, so a construct or demolish rebuilds the house for the
  // same owner.
  const int nOwner = GetOwner();
  bool bRebuildMenu = false;
  // Flags for the closing steps. Interest and profit cycles restart. Profit and assign jobs leave
  // the state clock running when the plot is already NORMAL.
  bool bRestartInterest = nType == JOBTYPE_INTEREST;
  bool bRestartProfit = nType == JOBTYPE_PROFIT || nType == JOBTYPE_ASSIGN;
  bool bKeepState = nType == JOBTYPE_PROFIT || nType == JOBTYPE_ASSIGN;

  switch (nType) {
    case JOBTYPE_REPAIR:
      m_House.ClearDamage();
      CountInBoth(&CGameStats::IncRepairs);
      break;
    case JOBTYPE_UPGRADE: {
      m_House.IncUpgradeLevel();
      m_House.ClearInspected();
      CountInBoth(&CGameStats::IncUpgrades);
      // A nonzero level id marks an upgrade that has its own animation, first-time kudos and user
      // record.
      int nID = m_House.GetUpgradeLevelID();
      if (nID != 0) {
        PlotLinks()->DoUpgradeAni(this);
        PlotLinks()->DoFirstUpgradeKudos(this, nID);
        g_User.SetHouseUpgradeDone(nID);
      }
      break;
    }
    case JOBTYPE_CONSTRUCT:
      m_House.Init(m_nPlotIndex, nData, nOwner);
      CountInBoth(&CGameStats::IncConstructs);
      g_GameStats.IncModelConstructs(nData);
      g_LevelStats.IncModelConstructs(nData);
      PlotLinks()->DoModelConstructAni(this, nData);
      g_User.SetHouseConstructed(nData);
      // A new Bank or Cost-Mart starts its interest cycle straight away, and a new shop its profit
      // cycle; the bar menu is rebuilt if the plot is selected.
      if (IsInterestModel(nData)) {
        bRestartInterest = true;
        bRebuildMenu = true;
      } else if (HD_GetTypeFromModel(nData) == HOUSE_TYPE_SHOP) {
        bRestartProfit = true;
        bKeepState = true;
        bRebuildMenu = true;
      }
      break;
    case JOBTYPE_DEMOLISH: {
      const HouseData_struct* pData = HD_GetDataStructFromModel(GetHouseModel());
      if (pData) {
        int nReturned = pData->nReturnedMaterials;
        // Returned materials triple with a Recycling center, so 200 becomes 600. A model without
        // data returns nothing but is still cleared to a lot.
        if (PlotLinks()->GetNumHouseModelOwnedByPlayer(HOUSE_MODEL_RECYCLING) > 0) nReturned *= 3;
        g_Player.AddMaterials(nReturned);
      }
      m_House.Init(m_nPlotIndex, HOUSE_MODEL_LOT, nOwner);
      CountInBoth(&CGameStats::IncDemolishes);
      break;
    }
    case JOBTYPE_INTEREST:
      if (GetHouseModel() == HOUSE_MODEL_BANK) {
        int nBanks = PlotLinks()->GetNumHouseModelOwnedByPlayer(HOUSE_MODEL_BANK);
        // The player's money and this rate go to the percentage helper, and the result is floored
        // at 50. A donating Bank computes the interest but pays nothing.
        int nInterest = Utils_GetPercentageInMultiple(g_Player.GetMoney(), BankInterestPercent(nBanks), 100);
        if (nInterest < kMinInterest) nInterest = kMinInterest;
        if (!m_House.IsDonating()) g_Player.AddMoney(nInterest, true);
      } else if (GetHouseModel() == HOUSE_MODEL_COSTMART) {
        // Pays per house plot on the map and adds materials.
        g_Player.AddMoney(kCostMartPayPerHouse * PlotLinks()->GetNumPlotsOfType(HOUSE_TYPE_HOUSE), true);
        g_Player.AddMaterials(kCostMartMaterials);
      }
      break;
    case JOBTYPE_INSPECT:
      m_House.SetInspected();
      CountInBoth(&CGameStats::IncInspections);
      break;
    case JOBTYPE_PAINT:
      m_House.SetPaintColor(nData);
      CountInBoth(&CGameStats::IncPaints);
      PlotLinks()->DoPaintAni(this);
      break;
    case JOBTYPE_LANDSCAPE:
      m_House.SetLandscaped(true);
      CountInBoth(&CGameStats::IncLandscapes);
      PlotLinks()->DoLandscapeAni(this);
      break;
    case JOBTYPE_PROFIT: {
      // Profit is the base per house, with houses counted as at least 1, doubled when a Business
      // Center is owned, and floored at 1000. Example: a Florist with 3 houses and a Business
      // Center pays 2500 × 3 × 2 = 15000; a Coffee shop with no houses pays 1500.
      int nHouses = PlotLinks()->GetNumPlotsOfType(HOUSE_TYPE_HOUSE);
      if (nHouses < 1) nHouses = 1;
      int nProfit = ShopBaseProfit(GetHouseModel()) * nHouses;
      if (PlotLinks()->GetNumHouseModelOwnedByPlayer(HOUSE_MODEL_BUSINESS) > 0) nProfit *= 2;
      if (nProfit < kMinProfit) nProfit = kMinProfit;
      g_Player.AddMoney(nProfit, true);
      break;
    }
    case JOBTYPE_CLEAN:
      SetState(PLOTSTATE_NORMAL);
      CountInBoth(&CGameStats::IncCleans);
      break;
    case JOBTYPE_ASSIGN:
      SetState(PLOTSTATE_NORMAL);
      // Completing an assignment takes one worker from the player.
      g_Player.SubWorkers(1);
      CountInBoth(&CGameStats::IncAssigns);
      bRebuildMenu = true;
      break;
  }

  // Closing steps.
  const DWORD dwResume = m_House.GetJobSaveTime();
  m_Job.Term();
  PlotLinks()->RecalculateTownAppeal();
  // A shop's help-wanted timer keeps counting across its profit cycles.
  if (!(bKeepState && m_nState == PLOTSTATE_NORMAL)) SetState(PLOTSTATE_NORMAL);
  if (bRestartInterest) StartInterestJob();
  // After an assignment the new profit job resumes from the time saved on the building, and only
  // then is that saved time cleared.
  if (bRestartProfit && StartProfitJob() && nType == JOBTYPE_ASSIGN) {
    m_Job.SetTime(dwResume);
    m_House.ClearJobSaveTime();
  }
  // Rebuilt only for a selected plot after a construct that starts a cycle, or after an
  // assignment.
  if (bRebuildMenu && IsSelected()) PlotLinks()->SetBarMenuForPlot(this, true);
  Town()->OnBarDataChange();
  CHouseJob::StopJobSoundLoopIfLastOne(nType, true);
  // Continuous cycles show a collection animation. Every other job plays its finishing sound and
  // the splash, and constructing a model numbered above HOUSE_MODEL_6BR uses the building sound.
  if (nType == JOBTYPE_INTEREST) {
    PlotLinks()->DoCollectInterestAni(this);
  } else if (nType == JOBTYPE_PROFIT) {
    PlotLinks()->DoCollectProfitAni(this);
  } else {
    if (nType == JOBTYPE_DEMOLISH)
      HouseSounds_JobDoneDemolish();
    else if (nType == JOBTYPE_CONSTRUCT && nData > HOUSE_MODEL_6BR)
      HouseSounds_JobDoneConstructBuilding();
    else
      HouseSounds_JobDone();
    DoSplashAni();
  }
  // These jobs change the plot's picture, so it is redrawn.
  if (nType == JOBTYPE_CONSTRUCT || nType == JOBTYPE_DEMOLISH || nType == JOBTYPE_PAINT ||
      nType == JOBTYPE_LANDSCAPE)
    PlotLinks()->DrawPlotToScreen(this);
  return 1;
}

// Rent forecast.

int CMapPlot::GetNeighborAppealForJobInProgress(CMapPlot* pNeighbor) {
  // A neighbour's running job counts as the appeal it will add or take. A construction adds its
  // model's appeal, a demolition removes the current model's, an assignment removes the
  // neighbour's building appeal, and any other job counts 0.
  if (!pNeighbor) return 0;
  switch (pNeighbor->GetJobType()) {
    case JOBTYPE_CONSTRUCT: return PlotLinks()->GetAppealForModel(pNeighbor->GetJobData());
    case JOBTYPE_DEMOLISH: return -PlotLinks()->GetAppealForModel(pNeighbor->GetHouseModel());
    case JOBTYPE_ASSIGN: return -pNeighbor->GetHouseAppeal();
    default: return 0;
  }
}

int CMapPlot::CalculateNeighborAppealForJobsInProgress() {
  // Skips the neighbour search when no job runs anywhere. At most 23 plots within radius 170 are
  // summed; for example, one neighbour building a model of appeal 8 and another demolishing one of
  // appeal 3 give 5.
  if (PlotLinks()->GetNumTotalJobs() == 0) return 0;
  CMapPlot* aryTouching[23] = {};
  int n = PlotLinks()->FillArrayWithTouchingPlots(this, aryTouching, PLOT_TOUCH_RADIUS);
  if (n > 23) n = 23;
  int nExtra = 0;
  for (int i = 0; i < n; i++) nExtra += GetNeighborAppealForJobInProgress(aryTouching[i]);
  return nExtra;
}

int CMapPlot::GetPotentialRent() {
  int nType = GetHouseType();
  // Buildings other than lots and houses get their plain rent, with no forecast.
  if (nType != HOUSE_TYPE_LOT && nType != HOUSE_TYPE_HOUSE) return m_House.GetRent(0);
  int nExtra = CalculateNeighborAppealForJobsInProgress();
  // The forecast follows this plot's own job. An upgrade asks for the next upgrade's rent, and a
  // construction for the new model's rent with the lot's appeal. A demolition gives 0. Paint or
  // landscaping adds 5 appeal, so an extra of 4 gives GetRent(9).
  switch (m_Job.GetType()) {
    case JOBTYPE_UPGRADE: return m_House.GetNextUpgradeRent(nExtra);
    case JOBTYPE_CONSTRUCT: return HD_GetRentForModel(this, m_Job.GetData(), nExtra + m_House.GetLotAppeal());
    case JOBTYPE_DEMOLISH: return 0;
    case JOBTYPE_PAINT:
    case JOBTYPE_LANDSCAPE: return m_House.GetRent(nExtra + 5);
    default: return m_House.GetRent(nExtra);
  }
}
