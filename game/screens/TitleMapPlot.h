// One plot of the little town behind the title: its point on the screen,
// its state, its house, its one job and the truck's route to it. The title
// town plays itself (TitleTown.h); a job starts at once, waits for its
// truck, runs for a fixed time with a shared looping sound and ends by
// changing the house and redrawing the plot in place. Money, workers and
// materials of the play map do not exist here.
#pragma once

#include "game/screens/TitleHouseSprites.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseJob.h"
#include "game/sim/MapPlot.h"
#include "platform/WinTypes.h"

class CSound;

// The route: up to 32 points from the plot file and the stop below the plot.
#define TITLE_FILE_PATH_POINTS 32
#define TITLE_MAX_PATH_POINTS (TITLE_FILE_PATH_POINTS + 1)

// The title's job times.
enum { TITLE_CONSTRUCT_MS = 6000, TITLE_JOB_MS = 5000 };

class CTitleHouse {
 public:
  CTitleHouse() { Clear(); }
  void Clear();
  void Term() { Clear(); }
  // False for a plot below 0, a model outside 0..30 or an owner outside
  // 0..1; clears paint and landscaping.
  bool Init(int nPlot, int nModel, int nOwner);

  // 1..6 house, 7..22 building, 23..26 park, 27..30 shop, else an empty lot.
  int GetType() const { return TypeOfModel(m_nModel); }
  static int TypeOfModel(int nModel);
  int GetModel() const { return m_nModel; }
  int GetOwner() const { return m_nOwner; }
  bool SetOwner(int nOwner);
  bool IsOwned() const { return m_nOwner != 0; }
  int GetAppeal() const { return m_nAppeal; }
  int GetPaintColor() const { return m_nPaintColor; }
  void SetPaintColor(int n) { m_nPaintColor = n; }
  bool IsPainted() const { return m_nPaintColor != 0; }
  bool IsLandscaped() const { return m_bLandscaped; }
  void SetLandscaped(bool b) { m_bLandscaped = b; }
  // The localised name and first value of the model's record.
  const char* GetName() const;
  int GetValue() const;
  static bool IsValidModel(int n) { return n >= 0 && n < HOUSE_NUM_MODELS; }
  static bool IsValidOwner(int n) { return n == 0 || n == 1; }

 private:
  int m_nPlot;
  int m_nModel;
  int m_nOwner;
  int m_nAppeal;
  int m_nPaintColor;
  bool m_bLandscaped;
};

class CTitleHouseJob {
 public:
  CTitleHouseJob() { Clear(); }
  void Clear();
  void Term() { Clear(); }
  // False for a plot below 0 or a type of 0 or less. A job has a 35 %
  // chance of lightning, which halves its duration.
  bool Init(int nPlot, int nType, int nData, DWORD dwDuration, int nWorkers);
  bool IsValid() const { return m_nType != 0; }
  void StartJob() { m_bStarted = true; }
  bool IsJobStarted() const { return IsValid() && m_bStarted; }
  bool IsComplete() const { return m_bStarted && m_dwElapsed >= m_dwDuration; }
  int GetPercentComplete() const;
  float GetPercentCompleteFloat() const;
  // Runs the clock of a started job; true when complete.
  bool Update();
  int GetType() const { return m_nType; }
  int GetData() const { return m_nData; }
  int GetNumWorkers() const { return m_nWorkers; }
  int GetNumDisplayWorkers() const { return m_nDisplayWorkers; }
  bool IsLightning() const { return m_bLightning; }
  DWORD GetDuration() const { return m_dwDuration; }
  DWORD GetElapsed() const { return m_dwElapsed; }
  void IncNumDisplayWorkers() { m_nDisplayWorkers++; }
  bool IsContiniousJobType() const { return m_nType == JOBTYPE_INTEREST || m_nType == JOBTYPE_PROFIT; }

 private:
  int m_nPlot;
  int m_nType;
  int m_nData;
  int m_nWorkers;
  DWORD m_dwElapsed;
  DWORD m_dwDuration;
  bool m_bStarted;
  int m_nDisplayWorkers;
  bool m_bLightning;
};

class CTitleMapPlot {
 public:
  CTitleMapPlot() { Clear(); }
  ~CTitleMapPlot() {}
  CTitleMapPlot(const CTitleMapPlot&) = delete;
  CTitleMapPlot& operator=(const CTitleMapPlot&) = delete;

  void Clear();
  // False for an index below 0 or a point not inside the screen's top left
  // quarter plane; makes the plot's sprites.
  bool Init(int nIndex, int x, int y);
  void Term();
  bool IsValid() const { return m_nIndex >= 0; }
  static bool IsValidState(int n) { return n >= 0 && n < PLOTSTATE_COUNT; }
  bool SetState(int nState);
  void Update();

  int GetPlotIndex() const { return m_nIndex; }
  int GetMapX() const { return m_x; }
  int GetMapY() const { return m_y; }
  int GetState() const { return m_nState; }
  DWORD GetStateTime() const { return m_dwStateTime; }
  void SetStateTime(DWORD dw) { m_dwStateTime = dw; }
  CTitleHouse* GetHouse() { return &m_House; }
  const CTitleHouse* GetHouse() const { return &m_House; }
  CTitleHouseJob* GetJob() { return &m_Job; }
  CTitleHouseSprites* GetSprites() { return &m_Sprites; }
  int GetOwner() const { return m_House.GetOwner(); }
  int GetHouseModel() const { return m_House.GetModel(); }
  int GetHouseType() const { return m_House.GetType(); }
  bool IsEmpty() const { return GetHouseType() == HOUSE_TYPE_LOT; }
  bool IsOwned() const { return m_House.IsOwned(); }
  int GetJobType() const { return m_Job.GetType(); }
  int GetJobData() const { return m_Job.GetData(); }
  bool IsJobStarted() const { return m_Job.IsJobStarted(); }
  int GetJobCompletionPercent() const { return m_Job.GetPercentComplete(); }
  bool IsJobLightning() const { return m_Job.IsLightning(); }
  bool IsJobTypeContinuous() const { return m_Job.IsContiniousJobType(); }
  int GetNumJobWorkers() const { return m_Job.GetNumWorkers(); }
  void IncJobNumDisplayWorkers() { m_Job.IncNumDisplayWorkers(); }
  int GetValue() const { return m_House.GetValue(); }

  // The truck's route: false when it is full.
  bool AddPathPoint(int x, int y);
  int GetNumPathPoints() const { return m_nNumPathPoints; }
  POINT GetPathPoint(int i) const;

  bool CanStartConstructJob(int nModel) const;
  bool CanStartDemolishJob() const;
  bool CanStartPaintJob() const;
  bool CanStartLandscapeJob() const;
  bool StartConstructJob(int nModel);
  bool StartDemolishJob();
  bool StartPaintJob(int nColor);
  bool StartLandscapeJob();
  // The first truck has arrived: the job's clock runs.
  bool StartJob();
  bool OnJobCompleted();
  // A listed plot is sold.
  bool DoBuy();

  // Effects (TitlePlotEffects.cpp).
  bool DoCollectRentAni();
  bool DoSoldAni();
  bool DoUpgradeAni();
  bool DoPaintAni();
  bool DoLandscapeAni();
  bool DoModelConstructAni();
  bool DoHardhatDriveAniForJob();
  bool DoSplashAni();

  // The job loops: one shared sound per job type.
  static CSound* GetJobSound(int nType);
  void PlayJobSoundLoop(int nVolume) const;
  static void StopJobSoundLoop(int nType, bool bFade);
  static void StopJobSoundLoopIfLastOne(int nType, bool bFade);
  void FadeJobSoundLoopToVolume(int nVolume, DWORD dwMs) const;

 private:
  bool StartAJob(int nType, int nData, DWORD dwDuration, int nState);

  int m_nIndex;
  int m_x, m_y;
  int m_nState;
  DWORD m_dwStateTime;
  CTitleHouse m_House;
  CTitleHouseJob m_Job;
  CTitleHouseSprites m_Sprites;
  POINT m_aryPath[TITLE_MAX_PATH_POINTS];
  int m_nNumPathPoints;
};
