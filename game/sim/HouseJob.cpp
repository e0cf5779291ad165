/*
 * Keeps the clock, saved record and shared looping sound of one plot job. Init sets up a cleared
 * job, and StartJob marks it started. From then on Update adds each frame's delta to m_dwTime
 * until it reaches m_dwDuration, which is what IsComplete tests. Save and Load write and read the
 * nine fields in one fixed order, and Load clears the job when any value is out of range. The
 * sound helpers map a job type to a sound name through a table and drive that one engine sound for
 * every plot.
 */
#include "game/sim/HouseJob.h"

#include "engine/core/Sound.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Sounds.h"
#include "game/sim/SimClock.h"
#include "game/sim/SimRecord.h"
#include "game/sim/SimSounds.h"
#include "game/sim/TownLinks.h"
#include "platform/WinInput.h"

namespace {

// The developer's fast-forward key (Mac virtual key code).
const int kFastKey = 32;

// The looping sound of each job type; null for none.
const char* const kJobSoundNames[JOBTYPE_ASSIGN + 1] = {
    nullptr,                 "GAME_HOUSE_REPAIR",  "GAME_HOUSE_UPGRADE",   "GAME_HOUSE_CONSTRUCT",
    "GAME_HOUSE_DEMOLISH",   nullptr,              "GAME_HOUSE_INSPECT",   "GAME_HOUSE_PAINT",
    "GAME_HOUSE_LANDSCAPE",  nullptr,              nullptr,                "GAME_HOUSE_ASSIGN",
};

// Used only when StopJobSoundLoop is asked to fade.
const DWORD kStopFadeMs = 500;

}  // namespace

// After this IsValid is false and the plot index is -1; the constructor, Term and a failed Load
// all rely on it.
void CHouseJob::Clear() {
  m_nPlotIndex = -1;
  m_nType = JOBTYPE_NONE;
  m_nData = 0;
  m_nWorkers = 0;
  m_dwDuration = 0;
  m_dwTime = 0;
  m_bStarted = false;
  m_nDisplayWorkers = 0;
  m_bLightning = false;
}

int CHouseJob::Init(int nPlotIndex, int nType, int nData, DWORD dwDuration, int nWorkers, bool bLightning) {
  if (nPlotIndex < 0 || nType <= 0) return 0;
  // Clearing first drops a stale start flag, elapsed time and display-worker count from any
  // earlier job.
  Clear();
  m_nPlotIndex = nPlotIndex;
  m_nType = nType;
  m_nData = nData;
  m_nWorkers = nWorkers;
  m_bLightning = bLightning;
  // Integer halving: a 9001 ms job with lightning lasts 4500 ms.
  m_dwDuration = bLightning ? dwDuration / 2 : dwDuration;
  return 1;
}

int CHouseJob::Update() {
  if (!IsJobStarted()) return 0;
  // Jobs run in play and, nine times as fast, in the closing sequence.
  const int nSubState = Sim_GetPlaySubState();
  if (nSubState != SIM_SUBSTATE_PLAY && nSubState != SIM_SUBSTATE_PREPASS) return 0;
  if (!IsComplete()) {
    // Example with a 16 ms frame: plain play adds 16, the dev key adds 112 more (128, eight
    // times), the closing sequence adds 128 more (144, nine times), and both together make 256.
    DWORD dwStep = g_dwDeltaTime;
    if (g_bDevMode && macIsKeyDown(kFastKey)) dwStep += 7 * g_dwDeltaTime;
    if (nSubState == SIM_SUBSTATE_PREPASS) dwStep += 8 * g_dwDeltaTime;
    // Time may overshoot the duration; completion compares with >=, so the overshoot does no harm.
    m_dwTime += dwStep;
  }
  // Keeps answering 1 on every call after completion, because the clock stops but the job stays
  // complete until it is cleared.
  return IsComplete() ? 1 : 0;
}

int CHouseJob::GetPercentComplete() const { return Sim_GetPercentComplete(m_dwTime, m_dwDuration); }

float CHouseJob::GetPercentCompleteFloat() const { return Sim_GetPercentCompleteFloat(m_dwTime, m_dwDuration); }

BYTE* CHouseJob::Save(BYTE* pOut) const {
  if (!pOut) return nullptr;
  // The order here must match Load word for word.
  pOut = SimRecord_PutInt(pOut, m_nPlotIndex);
  pOut = SimRecord_PutInt(pOut, m_nType);
  pOut = SimRecord_PutInt(pOut, m_nData);
  pOut = SimRecord_PutInt(pOut, m_nWorkers);
  // The DWORD times are stored as signed words and read back as DWORDs.
  pOut = SimRecord_PutInt(pOut, int32_t(m_dwDuration));
  pOut = SimRecord_PutInt(pOut, int32_t(m_dwTime));
  pOut = SimRecord_PutInt(pOut, m_bStarted ? 1 : 0);
  pOut = SimRecord_PutInt(pOut, m_nDisplayWorkers);
  pOut = SimRecord_PutInt(pOut, m_bLightning ? 1 : 0);
  return pOut;
}

const BYTE* CHouseJob::Load(const BYTE* pIn) {
  if (!pIn) return nullptr;
  pIn = SimRecord_GetInt(pIn, m_nPlotIndex);
  pIn = SimRecord_GetInt(pIn, m_nType);
  pIn = SimRecord_GetInt(pIn, m_nData);
  pIn = SimRecord_GetInt(pIn, m_nWorkers);
  pIn = SimRecord_GetDword(pIn, m_dwDuration);
  pIn = SimRecord_GetDword(pIn, m_dwTime);
  pIn = SimRecord_GetBool(pIn, m_bStarted);
  pIn = SimRecord_GetInt(pIn, m_nDisplayWorkers);
  pIn = SimRecord_GetBool(pIn, m_bLightning);
  // A job's workers come out of the player's workforce (at most 99).
  const bool bValid = m_nPlotIndex >= -1 && m_nType >= JOBTYPE_NONE && m_nType <= JOBTYPE_ASSIGN &&
                      m_nWorkers >= 0 && m_nWorkers <= 99 && m_nDisplayWorkers >= 0 && m_nDisplayWorkers <= 99;
  // The record is dropped whole: the job is cleared and the read pointer is discarded, so the
  // caller must stop reading.
  if (!bValid) {
    Clear();
    return nullptr;
  }
  return pIn;
}

// ---------------------------------------------------------------------------
// The looping job sounds

CSound* CHouseJob::GetJobSound(int nType) {
  // Types without a sound, and any type outside 0..11, give null, so every caller below is a no-op
  // for them.
  if (nType < 0 || nType > JOBTYPE_ASSIGN || !kJobSoundNames[nType]) return nullptr;
  return SimSounds_GetSound(kJobSoundNames[nType]);
}

void CHouseJob::PlayJobSoundLoop(int nVolume) const {
  CSound* pSound = GetJobSound(m_nType);
  if (!pSound) return;
  // The volume is scaled to the master volume on both paths, so a master change reaches a loop
  // that is already playing.
  const int nScaled = Sounds_ScaleVolumeToMaster(nVolume);
  if (!pSound->IsBufPlaying())
    pSound->PlayBuf(nScaled, 0, 0, 1);
  else
    pSound->SetBufVolume(nScaled);
}

void CHouseJob::FadeJobSoundLoopToVolume(int nVolume, DWORD dwMs) const {
  CSound* pSound = GetJobSound(m_nType);
  // Only a playing loop is faded, so fading never starts a silent one.
  if (pSound && pSound->IsBufPlaying()) pSound->FadeBufVolume(Sounds_ScaleVolumeToMaster(nVolume), dwMs, 0);
}

void CHouseJob::StopJobSoundLoop(int nType, bool bFade) {
  CSound* pSound = GetJobSound(nType);
  if (!pSound) return;
  if (bFade)
    pSound->FadeBufVolume(0, kStopFadeMs, 1);
  else
    pSound->StopBuf();
}

void CHouseJob::StopJobSoundLoopIfLastOne(int nType, bool bFade) {
  // The count must already exclude the job that is ending; while that job is still counted the
  // result is at least 1 and the loop keeps playing.
  if (Town()->GetNumJobs(nType) == 0) StopJobSoundLoop(nType, bFade);
}
