// The job a plot runs: a repair, an upgrade, a construction and so on. A
// job is created when the player orders it (its workers are busy from then
// on), starts its clock when the lead worker's truck arrives, and completes
// when the clock reaches its duration; the plot then applies it. Banks,
// Cost-Marts and shops run a continuous job that starts at once and renews
// itself. All plots share one looping sound per job type.
#pragma once

#include "platform/WinTypes.h"

class CSound;

enum enJobType {
  JOBTYPE_NONE = 0,
  JOBTYPE_REPAIR = 1,
  JOBTYPE_UPGRADE = 2,
  JOBTYPE_CONSTRUCT = 3,
  JOBTYPE_DEMOLISH = 4,
  JOBTYPE_INTEREST = 5,
  JOBTYPE_INSPECT = 6,
  JOBTYPE_PAINT = 7,
  JOBTYPE_LANDSCAPE = 8,
  JOBTYPE_PROFIT = 9,
  JOBTYPE_CLEAN = 10,
  JOBTYPE_ASSIGN = 11
};

// Words of the saved record.
#define HOUSEJOB_RECORD_WORDS 9

class CHouseJob {
 public:
  CHouseJob() { Clear(); }
  ~CHouseJob() {}

  void Clear();
  void Term() { Clear(); }
  // Fails (0) for a negative plot index or a type of 0 or less. With
  // bLightning the duration is halved.
  int Init(int nPlotIndex, int nType, int nData, DWORD dwDuration, int nWorkers, bool bLightning);

  void StartJob() { m_bStarted = true; }
  void SetTime(DWORD dwTime) { m_dwTime = dwTime; }
  // Runs the clock of a started job while play runs (sub-state 2) or the
  // level closes (sub-state 5, nine times as fast). 1 when complete.
  int Update();

  bool IsValid() const { return m_nType != JOBTYPE_NONE; }
  bool IsJobStarted() const { return IsValid() && m_bStarted; }
  bool IsComplete() const { return IsJobStarted() && m_dwTime >= m_dwDuration; }
  int GetPlotIndex() const { return m_nPlotIndex; }
  int GetType() const { return m_nType; }
  int GetData() const { return m_nData; }
  int GetNumWorkers() const { return m_nWorkers; }
  DWORD GetDuration() const { return m_dwDuration; }
  DWORD GetTime() const { return m_dwTime; }
  bool IsLightning() const { return m_bLightning; }
  int GetNumDisplayWorkers() const { return m_nDisplayWorkers; }
  void IncNumDisplayWorkers() { m_nDisplayWorkers++; }
  bool IsContiniousJobType() const { return IsContiniousJobType(m_nType); }
  static bool IsContiniousJobType(int nType) { return nType == JOBTYPE_INTEREST || nType == JOBTYPE_PROFIT; }

  // 0..100 rounded to the nearest percent; 0 before the clock moved, 100
  // once elapsed reaches the duration. The float form is not rounded.
  int GetPercentComplete() const;
  float GetPercentCompleteFloat() const;

  // The looping sounds, one per job type, shared by every plot.
  // The engine sound of the type, or null for a type without one.
  static CSound* GetJobSound(int nType);
  // This job's loop at a volume in percent of the master volume: started
  // looping when silent, else only set to the volume.
  void PlayJobSoundLoop(int nVolume) const;
  void FadeJobSoundLoopToVolume(int nVolume, DWORD dwMs) const;
  // Fading stops the loop after 500 ms; else it stops at once.
  static void StopJobSoundLoop(int nType, bool bFade);
  // Stops it only when no plot of the map runs a job of the type any more.
  static void StopJobSoundLoopIfLastOne(int nType, bool bFade);

  // The saved record (HOUSEJOB_RECORD_WORDS words). Null in, null out; Load
  // also answers null for a type outside 0..11 (the job is then cleared).
  BYTE* Save(BYTE* pOut) const;
  const BYTE* Load(const BYTE* pIn);
  // The same within a buffer that ends at pEnd: null when the record does
  // not fit.
  BYTE* Save(BYTE* pOut, const BYTE* pEnd) const {
    return pOut && pEnd && pEnd - pOut >= 4 * HOUSEJOB_RECORD_WORDS ? Save(pOut) : nullptr;
  }
  const BYTE* Load(const BYTE* pIn, const BYTE* pEnd) {
    return pIn && pEnd && pEnd - pIn >= 4 * HOUSEJOB_RECORD_WORDS ? Load(pIn) : nullptr;
  }

 private:
  int m_nPlotIndex;
  int m_nType;
  int m_nData;
  int m_nWorkers;
  DWORD m_dwDuration;
  DWORD m_dwTime;
  bool m_bStarted;
  int m_nDisplayWorkers;
  bool m_bLightning;
};
