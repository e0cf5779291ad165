// One plot of the town map: a place with a position, the route the workers
// drive to it, a prime value, exactly one building (CHouse), one job slot
// (CHouseJob) and its sprites; above them the plot state (damaged, for sale,
// repairing, taxes due and so on) with its clocks.
//
// The map updates every plot once a frame (Update): the clocks advance, the
// timed state changes happen in a fixed order and then the job runs; a job
// that completes is applied in the same frame (OnJobCompleted). The bar's
// menus start jobs (the Start*Job operations), buy, sell, list, take offers,
// pay taxes and buy permits here.
#pragma once

#include "game/sim/GameStats.h"
#include "game/sim/House.h"
#include "game/sim/HouseJob.h"
#include "game/sim/HouseSprites.h"
#include "game/sim/MapPlotBase.h"
#include "platform/WinTypes.h"

// The plot states.
enum enPlotState {
  PLOTSTATE_NORMAL = 0,
  PLOTSTATE_DAMAGED = 1,
  PLOTSTATE_REPAIRING = 2,
  PLOTSTATE_FORSALE = 3,
  PLOTSTATE_UPGRADING = 4,
  PLOTSTATE_DEMOLISHING = 5,
  PLOTSTATE_CONSTRUCTING = 6,
  PLOTSTATE_OFFER = 7,
  PLOTSTATE_TAXES = 8,
  PLOTSTATE_MAIL = 9,
  PLOTSTATE_INSPECTING = 10,
  PLOTSTATE_PAINTING = 11,
  PLOTSTATE_LANDSCAPING = 12,
  PLOTSTATE_HELPWANTED = 13,
  PLOTSTATE_PARKDIRTY = 14,
  PLOTSTATE_CLEANING = 15,
  PLOTSTATE_ASSIGNING = 16,
  PLOTSTATE_ROYALTY = 17,
  PLOTSTATE_COUNT = 18
};

#define PLOT_MAX_PATH_POINTS 32
// Words of a plot's own part of its saved record (before the building's, the
// job's and the sprites' records).
#define PLOT_RECORD_WORDS (11 + 2 * PLOT_MAX_PATH_POINTS)
// Bytes of the whole saved record of a plot.
#define PLOT_RECORD_SIZE (4 * (PLOT_RECORD_WORDS + HOUSE_RECORD_WORDS + HOUSEJOB_RECORD_WORDS + 1))
// The radius within which plots touch for appeal.
#define PLOT_TOUCH_RADIUS 170

// Counts an event in the game's and the level's statistics alike.
inline void CountInBoth(void (CGameStats::*pInc)()) {
  (g_GameStats.*pInc)();
  (g_LevelStats.*pInc)();
}

// Set when the town refuses the player's offer-less or low-ball offer; the
// tips show the host's sorry tip and clear them.
extern bool g_bDoOfferLessSorryTip;
extern bool g_bDoLowBallSorryTip;

class CMapPlot : public CMapPlotBase {
 public:
  CMapPlot();
  ~CMapPlot() override;

  void Clear();
  void Term();
  int Init(int nPlotIndex, int x, int y, int nPrime);

  // The workers' route.
  int AddPathPoint(int x, int y);
  int GetNumPathPoints() const override { return m_nNumPathPoints; }
  POINT GetPathPoint(int i) const override;

  // State.
  void SetState(int nState) override;
  static bool IsValidState(int nState) { return nState >= 0 && nState < PLOTSTATE_COUNT; }
  int GetState() const override { return m_nState; }
  DWORD GetStateTime() const { return m_dwStateTime; }
  const char* GetStateName() const;
  DWORD GetDamageTime() const { return m_dwDamageTime; }
  DWORD GetDamageInterval() const { return m_dwDamageInterval; }
  DWORD GetDamageOverTime() const;
  int SetHouseDamage(int nCategory, int nType);
  void Update();

  // Queries.
  bool IsValid() const { return m_nPlotIndex >= 0; }
  bool IsForSale() const { return m_nState == PLOTSTATE_FORSALE || m_nState == PLOTSTATE_OFFER; }
  int GetPlotIndex() const override { return m_nPlotIndex; }
  // The standing sprites, and the plot index they were made for (-1 none).
  CHouseSprites& GetSprites() { return m_Sprites; }
  int GetSpritesPlotIndex() const { return m_nSpritesPlotIndex; }
  int GetMapX() const { return m_nMapX; }
  int GetMapY() const { return m_nMapY; }
  CHouse* GetHouse() override { return &m_House; }
  const CHouse* GetHouse() const { return &m_House; }
  CHouseJob* GetJob() override { return &m_Job; }
  int GetHouseType() const;
  int GetHouseModel() const;
  int GetOwner() const;
  bool IsOwned() const;
  bool IsOwnedByPlayer() const;
  bool IsEmpty() const { return GetHouseType() == 0; }
  int GetHouseAppeal() const;
  bool IsPrime() const { return m_nPrime > 0; }
  int GetPrime() const { return m_nPrime; }
  DWORD GetNoSellTime() const { return m_dwNoSellTime; }
  bool IsNoSelect() const { return m_bNoSelect; }
  void SetNoSelect() { m_bNoSelect = true; }
  void ClearNoSelect() { m_bNoSelect = false; }
  const char* GetOwnerName() const;
  bool IsSelected() const;

  // The job slot.
  int GetJobType() const;
  int GetJobData() const;
  int GetJobNumWorkers() const;
  int GetNumJobWorkers() const { return GetJobNumWorkers(); }
  bool IsJobInProgress() const;
  bool IsJobStarted() const;
  bool IsJobLightning() const;
  bool IsJobTypeContinuous() const;
  int GetJobCompletionPercent() const;
  float GetJobCompletionPercentFloat() const;
  int GetNumDisplayJobWorkers() const;
  void IncJobNumDisplayWorkers();
  DWORD GetJobTime() const;
  void TermJob() override;
  // The lead worker has arrived: the clock starts, the job's sounds play.
  int StartJob() override;
  // Sends the job's workers to the plot in their trucks.
  int DoHardhatDriveAniForJob();
  // The developer's test drive: one lead truck along the plot's path.
  int DoHardhatDriveAniTest();
  void DoSplashAni() override;

  // Workers, materials and seconds of the jobs on this plot, with the
  // Workshop, tutorial and compound-damage rules; false when the building
  // has no such job.
  bool GetRepairJobResources(int nDamageType, int& nWorkers, int& nMaterials, int& nSeconds);
  bool GetUpgradeJobResources(int nStep, int& nWorkers, int& nMaterials, int& nSeconds);
  bool GetConstructJobResources(int nModel, int& nWorkers, int& nMaterials, int& nSeconds) override;
  bool GetDemolishJobResources(int& nWorkers, int& nSeconds);
  bool GetInspectionJobResources(int& nWorkers, bool& bHasWorkshop, int& nSeconds);
  bool GetPaintJobResources(int& nWorkers, int& nMaterials, int& nSeconds);
  bool GetLandscapeJobResources(int& nWorkers, int& nMaterials, bool& bHasGardenCenter, int& nSeconds);
  bool GetCleanJobResources(int& nWorkers, int& nSeconds);
  bool GetAssignJobResources(int& nWorkers, int& nSeconds);
  bool GetBuyPermitResources(int& nPrice, bool& bHasSawmill);

  // Starting jobs: each can-start answers whether the job could start now;
  // each start checks the same and answers 1 when it started the job.
  bool CanStartRepairJob();
  int StartRepairJob();
  bool CanStartUpgradeJob();
  int StartUpgradeJob();
  bool CanStartConstructJob(int nModel);
  int StartConstructJob(int nModel);
  bool CanStartDemolishJob();
  int StartDemolishJob();
  bool CanStartInspectionJob();
  int StartInspectionJob();
  bool CanStartPaintJob();
  int StartPaintJob(int nColor);
  bool CanStartLandscapeJob();
  int StartLandscapeJob();
  bool CanStartCleanJob();
  int StartCleanJob();
  bool CanStartAssignJob();
  int StartAssignJob();
  // The continuous jobs of Banks, Cost-Marts and shops.
  int StartInterestJob();
  int StartProfitJob();
  int OnJobCompleted();

  // Rent forecast, with the appeal that the jobs running around will bring.
  int GetPotentialRent();
  int CalculateNeighborAppealForJobsInProgress();
  int GetNeighborAppealForJobInProgress(CMapPlot* pNeighbor);

  // Prices.
  int GetValue() const;
  int GetOfferLessPrice() const;
  int GetLowBallPrice() const;

  // Buying from the town, selling, offers, taxes, permits.
  bool CanPlayerBuyPlot();
  bool CanPlayerBuyPlot_OfferLess();
  bool CanPlayerBuyPlot_LowBall();
  int DoPlayerBuy();
  int DoPlayerBuy_OfferLess();
  int DoPlayerBuy_LowBall();
  int DoSell();
  int DoUnlist();
  int DoRejectOffer();
  int DoAcceptOffer(int nPrice, int nNewOwner);
  int ChangeOwner(int nOwner);
  int DoPayTaxes();
  bool CanBuyPermit();
  int DoBuyPermit();

  // The saved record: 11 words, 32 path points, then the building's, the
  // job's and the sprites' records. Null in, null out; Load also answers
  // null when a value read is out of range (the plot is then cleared).
  BYTE* Save(BYTE* pOut) const;
  const BYTE* Load(const BYTE* pIn);

 private:
  bool CanStartJobCommon() const;
  int BeginJob(int nType, int nData, int nSeconds, int nWorkers, int nMaterials, bool bTakeMaterials, int nState);
  int DoPlayerBuyCheaper(int nPrice, int nNeededPoints, bool* pSorryFlag);

  int m_nPlotIndex;
  int m_nMapX;
  int m_nMapY;
  int m_nState;
  DWORD m_dwStateTime;
  DWORD m_dwDamageTime;
  DWORD m_dwDamageInterval;
  DWORD m_dwNoSellTime;
  CHouse m_House;
  CHouseJob m_Job;
  // The sprites' record: the plot index they were made for (-1 none).
  int m_nSpritesPlotIndex;
  CHouseSprites m_Sprites;
  POINT m_aryPathPoints[PLOT_MAX_PATH_POINTS];
  int m_nNumPathPoints;
  bool m_bNoSelect;
  int m_nPrime;
};
