/*
 * Holds the title town's per-plot model: a house record, one job with its own clock, and the plot
 * that ties them to a screen point, a state and a truck route. A job goes through three stages. A
 * Start…Job call sets up the job, sets the plot state and sends the truck. StartJob, once the
 * truck arrives, starts the clock and the shared loop sound. Update then advances the clock every
 * frame until OnJobCompleted applies the result. Completion resets the state, fades the type's
 * loop if no other job of that type remains, and redraws the plot through the global manager.
 */
#include "game/screens/TitleMapPlot.h"

#include "engine/core/Sound.h"
#include "game/app/GameGlobals.h"
#include "game/app/Sounds.h"
#include "game/screens/TitleMapMgr.h"
#include "game/screens/TitleState.h"
#include "game/sim/SimSounds.h"
#include "lib/std/ZepRand.h"
#include "platform/WinInput.h"

namespace {

// The job loops of the title (the paint and landscape jobs are silent).
const char* JobSoundName(int nType) {
  // Types without a name here (paint, landscape and any other) give no sound, so the play, stop
  // and fade calls below simply return for them.
  switch (nType) {
    case JOBTYPE_REPAIR: return "GAME_HOUSE_REPAIR";
    case JOBTYPE_UPGRADE: return "GAME_HOUSE_UPGRADE";
    case JOBTYPE_CONSTRUCT: return "TITLE_CONSTRUCT";
    case JOBTYPE_DEMOLISH: return "GAME_HOUSE_DEMOLISH";
    case JOBTYPE_INSPECT: return "GAME_HOUSE_INSPECT";
    default: return nullptr;
  }
}

const DWORD kStopFadeMs = 500;
// A listing that finds no buyer is withdrawn after this long.
const DWORD kListingMs = 10000;
// The developer's fast-forward key (Mac virtual key code) runs jobs at
// eight times the speed.
const int kFastKey = 32;

}  // namespace

// ---------------------------------------------------------------------------
// House

void CTitleHouse::Clear() {
  // A plot of -1 marks a house that belongs to no plot; model 0 makes it an empty lot.
  m_nPlot = -1;
  m_nModel = m_nOwner = m_nAppeal = m_nPaintColor = 0;
  m_bLandscaped = false;
}

bool CTitleHouse::Init(int nPlot, int nModel, int nOwner) {
  // Validation happens before Clear, so a rejected call leaves the old house untouched.
  if (nPlot < 0 || !IsValidModel(nModel) || !IsValidOwner(nOwner)) return false;
  Clear();
  m_nPlot = nPlot;
  m_nModel = nModel;
  m_nOwner = nOwner;
  return true;
}

int CTitleHouse::TypeOfModel(int nModel) {
  // Model 0, negative models and anything above 30 all fall through to the empty lot.
  if (nModel >= 1 && nModel <= 6) return HOUSE_TYPE_HOUSE;
  if (nModel >= 7 && nModel <= 22) return HOUSE_TYPE_BUILDING;
  if (nModel >= 23 && nModel <= 26) return HOUSE_TYPE_PARK;
  if (nModel >= 27 && nModel <= 30) return HOUSE_TYPE_SHOP;
  return HOUSE_TYPE_LOT;
}

bool CTitleHouse::SetOwner(int nOwner) {
  if (!IsValidOwner(nOwner)) return false;
  m_nOwner = nOwner;
  return true;
}

const char* CTitleHouse::GetName() const {
  // A model without a data record gives an empty name and a value of 0 rather than failing.
  const HouseData_struct* p = HD_GetDataStructFromModel(m_nModel);
  return p ? p->sName : "";
}

int CTitleHouse::GetValue() const {
  const HouseData_struct* p = HD_GetDataStructFromModel(m_nModel);
  return p ? p->nValue[0] : 0;
}

// ---------------------------------------------------------------------------
// Job

void CTitleHouseJob::Clear() {
  m_nPlot = -1;
  m_nType = m_nData = m_nWorkers = m_nDisplayWorkers = 0;
  m_dwElapsed = m_dwDuration = 0;
  m_bStarted = m_bLightning = false;
}

bool CTitleHouseJob::Init(int nPlot, int nType, int nData, DWORD dwDuration, int nWorkers) {
  // A type of 0 would make IsValid false, so such a job is refused here.
  if (nPlot < 0 || nType <= 0) return false;
  Clear();
  m_nPlot = nPlot;
  m_nType = nType;
  m_nData = nData;
  m_dwDuration = dwDuration;
  m_nWorkers = nWorkers;
  // The halving is a shift, so 5000 ms becomes 2500 and 6000 becomes 3000.
  if (Zep_IsRandomChance(35)) {
    m_bLightning = true;
    m_dwDuration >>= 1;
  }
  return true;
}

int CTitleHouseJob::GetPercentComplete() const {
  // Checking completion first also covers a zero duration, so the division below never divides by
  // zero.
  if (m_dwElapsed >= m_dwDuration) return 100;
  if (m_dwElapsed == 0) return 0;
  // Rounds to the nearest percent: 1250 of 5000 ms gives 25.0 + 0.5, truncated to 25.
  return int(double(m_dwElapsed) * 100.0 / double(m_dwDuration) + 0.5);
}

float CTitleHouseJob::GetPercentCompleteFloat() const {
  if (m_dwElapsed >= m_dwDuration) return 100.0f;
  if (m_dwElapsed == 0) return 0.0f;
  return float(double(m_dwElapsed) * 100.0 / double(m_dwDuration));
}

bool CTitleHouseJob::Update() {
  if (!IsJobStarted()) return false;
  if (!IsComplete()) {
    // Time only accumulates while incomplete, so elapsed stops growing once it reaches the
    // duration.
    m_dwElapsed += g_dwDeltaTime;
    // With the key held, seven more deltas are added, so the job runs at eight times normal speed.
    if (g_bDevMode && macIsKeyDown(kFastKey)) m_dwElapsed += 7 * g_dwDeltaTime;
  }
  return IsComplete();
}

// ---------------------------------------------------------------------------
// Plot

void CTitleMapPlot::Clear() {
  m_nIndex = -1;
  m_x = m_y = 0;
  m_nState = 0;
  m_dwStateTime = 0;
  m_House.Clear();
  m_Job.Clear();
  m_Sprites.Clear();
  m_nNumPathPoints = 0;
  for (POINT& pt : m_aryPath) pt = POINT{0, 0};
}

bool CTitleMapPlot::Init(int nIndex, int x, int y) {
  // Term runs before the fields are set, so re-initialising a plot drops its old house, job,
  // sprites and route.
  if (nIndex < 0 || x <= 0 || y <= 0) return false;
  Term();
  m_nIndex = nIndex;
  m_x = x;
  m_y = y;
  m_Sprites.Init(nIndex);
  return true;
}

void CTitleMapPlot::Term() {
  m_House.Term();
  m_Job.Term();
  m_Sprites.Term();
  Clear();
}

bool CTitleMapPlot::SetState(int nState) {
  if (!IsValidState(nState)) return false;
  m_nState = nState;
  // The state timer restarts even when the state is unchanged.
  m_dwStateTime = 0;
  return true;
}

void CTitleMapPlot::Update() {
  if (!IsValid()) return;
  m_dwStateTime += g_dwDeltaTime;
  // A sale listing still in place after more than 10000 ms returns to normal; SetState also zeroes
  // the timer.
  if (m_nState == PLOTSTATE_FORSALE && m_dwStateTime > kListingMs) SetState(PLOTSTATE_NORMAL);
  if (m_Job.Update()) OnJobCompleted();
}

bool CTitleMapPlot::AddPathPoint(int x, int y) {
  if (m_nNumPathPoints >= TITLE_MAX_PATH_POINTS) return false;
  m_aryPath[m_nNumPathPoints++] = POINT{x, y};
  return true;
}

POINT CTitleMapPlot::GetPathPoint(int i) const {
  return i >= 0 && i < m_nNumPathPoints ? m_aryPath[i] : POINT{0, 0};
}

bool CTitleMapPlot::CanStartConstructJob(int) const {
  return !m_Job.IsValid() && GetOwner() == 1 && IsEmpty();
}

bool CTitleMapPlot::CanStartDemolishJob() const {
  const int nModel = GetHouseModel();
  // Any job blocks demolition, except a continuous job on model 7 or 18.
  const bool bBlocked = m_Job.IsValid() && !((nModel == 7 || nModel == 18) && m_Job.IsContiniousJobType());
  return !bBlocked && GetOwner() == 1 && !IsEmpty();
}

bool CTitleMapPlot::CanStartPaintJob() const {
  return !m_Job.IsValid() && GetOwner() == 1 && GetHouseType() == HOUSE_TYPE_HOUSE;
}

bool CTitleMapPlot::CanStartLandscapeJob() const { return CanStartPaintJob() && !m_House.IsLandscaped(); }

bool CTitleMapPlot::StartAJob(int nType, int nData, DWORD dwDuration, int nState) {
  // Every title job has exactly one worker.
  if (!m_Job.Init(m_nIndex, nType, nData, dwDuration, 1)) return false;
  SetState(nState);
  DoHardhatDriveAniForJob();
  return true;
}

bool CTitleMapPlot::StartConstructJob(int nModel) {
  if (m_Job.IsValid() || GetOwner() != 1 || !IsEmpty()) return false;
  return StartAJob(JOBTYPE_CONSTRUCT, nModel, TITLE_CONSTRUCT_MS, PLOTSTATE_CONSTRUCTING);
}

bool CTitleMapPlot::StartDemolishJob() {
  if (m_Job.IsValid() || GetOwner() != 1 || IsEmpty()) return false;
  return StartAJob(JOBTYPE_DEMOLISH, 0, TITLE_JOB_MS, PLOTSTATE_DEMOLISHING);
}

bool CTitleMapPlot::StartPaintJob(int nColor) {
  if (!CanStartPaintJob()) return false;
  return StartAJob(JOBTYPE_PAINT, nColor, TITLE_JOB_MS, PLOTSTATE_PAINTING);
}

bool CTitleMapPlot::StartLandscapeJob() {
  if (!CanStartLandscapeJob()) return false;
  return StartAJob(JOBTYPE_LANDSCAPE, 0, TITLE_JOB_MS, PLOTSTATE_LANDSCAPING);
}

bool CTitleMapPlot::StartJob() {
  if (!m_Job.IsValid()) return false;
  // A second call on a running job is harmless and does not restart the sound.
  if (m_Job.IsJobStarted()) return true;
  m_Job.StartJob();
  PlayJobSoundLoop(100);
  // Construction redraws the plot as soon as work begins, and demolition sets the flag that shakes
  // the logo.
  if (m_Job.GetType() == JOBTYPE_CONSTRUCT)
    g_TitleMapMgr.DrawPlotToScreen(this);
  else if (m_Job.GetType() == JOBTYPE_DEMOLISH)
    g_bTitleShakeLogo = true;
  return true;
}

bool CTitleMapPlot::OnJobCompleted() {
  if (!m_Job.IsValid() || !m_Job.IsComplete()) return false;
  const int nType = m_Job.GetType();
  bool bRedraw = true;
  switch (nType) {
    case JOBTYPE_CONSTRUCT:
      m_House.Init(m_nIndex, m_Job.GetData(), m_House.GetOwner());
      // Only models above 9 get the construction effect.
      if (GetHouseModel() > 9) DoModelConstructAni();
      break;
    case JOBTYPE_DEMOLISH:
      // A demolished house without a data record is left as it is, and the plot is not redrawn.
      if (HD_GetDataStructFromModel(GetHouseModel()))
        m_House.Init(m_nIndex, 0, m_House.GetOwner());
      else
        bRedraw = false;
      break;
    case JOBTYPE_PAINT:
      m_House.SetPaintColor(m_Job.GetData());
      DoPaintAni();
      break;
    case JOBTYPE_LANDSCAPE:
      m_House.SetLandscaped(true);
      DoLandscapeAni();
      break;
    default:
      // An unhandled type returns false and leaves the job in place.
      return false;
  }
  // The job is cleared before the last-one check, so the finished job is no longer among the jobs
  // counted.
  m_Job.Term();
  SetState(PLOTSTATE_NORMAL);
  StopJobSoundLoopIfLastOne(nType, true);
  if (bRedraw) g_TitleMapMgr.DrawPlotToScreen(this);
  return true;
}

bool CTitleMapPlot::DoBuy() {
  if (m_nState != PLOTSTATE_FORSALE) return false;
  DoSoldAni();
  SetState(PLOTSTATE_NORMAL);
  return true;
}

CSound* CTitleMapPlot::GetJobSound(int nType) {
  const char* sName = JobSoundName(nType);
  return sName ? SimSounds_GetSound(sName) : nullptr;
}

void CTitleMapPlot::PlayJobSoundLoop(int nVolume) const {
  if (!m_Job.IsValid()) return;
  CSound* pSound = GetJobSound(m_Job.GetType());
  if (!pSound) return;
  // The loop is shared by every plot doing that job type. If it is already playing, only its
  // volume is adjusted.
  const int nScaled = Sounds_ScaleVolumeToMaster(nVolume);
  if (!pSound->IsBufPlaying())
    pSound->PlayBuf(nScaled, 0, 0, 1);
  else
    pSound->SetBufVolume(nScaled);
}

void CTitleMapPlot::StopJobSoundLoop(int nType, bool bFade) {
  CSound* pSound = GetJobSound(nType);
  if (!pSound) return;
  // Fades the loop to silence over 500 ms instead of cutting it off.
  if (bFade)
    pSound->FadeBufVolume(0, kStopFadeMs, 1);
  else
    pSound->StopBuf();
}

void CTitleMapPlot::StopJobSoundLoopIfLastOne(int nType, bool bFade) {
  if (g_TitleMapMgr.GetNumJobs(nType) == 0) StopJobSoundLoop(nType, bFade);
}

void CTitleMapPlot::FadeJobSoundLoopToVolume(int nVolume, DWORD dwMs) const {
  if (!m_Job.IsValid()) return;
  CSound* pSound = GetJobSound(m_Job.GetType());
  // Nothing is faded unless the loop is actually playing.
  if (pSound && pSound->IsBufPlaying()) pSound->FadeBufVolume(Sounds_ScaleVolumeToMaster(nVolume), dwMs, 0);
}
