// The plot: its life cycle, route, state and clocks, the update of each
// frame, the forwards to its building and job, and its saved record.
#include "game/sim/MapPlot.h"

#include <cstring>

#include "game/app/GameGlobals.h"
#include "game/sim/GameStats.h"
#include "game/sim/HouseSounds.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLinks.h"
#include "game/sim/PlotLogics.h"
#include "game/sim/SimRecord.h"
#include "game/sim/TownLinks.h"

// Runs one map plot through its life. Init registers its sprites, and Term unregisters them before
// Clear resets every field, so calling Init on a live plot first tears down what was there. Each
// frame Update advances the state, damage and no-sell clocks, then applies the timed state changes
// in a fixed order, and only then advances the job; a job that finishes is handed to
// OnJobCompleted in the same frame. Every state change in Update goes through SetState, which
// zeroes the state clock, so each timed rule measures time since the last SetState. Save and Load
// use one field order, followed by the building's, the job's and the sprites' records.
bool g_bDoOfferLessSorryTip = false;
bool g_bDoLowBallSorryTip = false;

namespace {

// How long things last on a plot.
const DWORD kOfferLapseMillis = 25000;
// The town's listing lapses after 40 s, or after 60 s on a prime plot, measured on the state clock
// while the plot is unselected outside the tutorial.
const DWORD kTownListingMillis = 40000;
const DWORD kPrimeTownListingMillis = 60000;
// Mail goes once the rent collection is less than half a second from completing.
const DWORD kMailDueMillis = 500;
const DWORD kEventFloorMillis = 1000;
// Taken off the damage clock when a listed building returns to NORMAL. A damage time of 25000
// becomes 15000, while 8000 stays 8000: it is neither credited nor reset.
const DWORD kForSaleDamageCredit = 10000;
// Added to the level's damage interval in play mode 0 once every goal but rent is met, so
// buildings stay sound 30 s longer.
const DWORD kGoalsMetDamageBonus = 30000;
// Royalty timing: the first cheque comes after 30 s in NORMAL, and later ones wait a step longer
// per cheque cashed, never beyond 120 s. The ROYALTY state is left once its clock passes 29999 ms.
const DWORD kRoyaltyFirstMillis = 30000;
const DWORD kRoyaltyMaxMillis = 120000;
const DWORD kRoyaltyShownMillis = 29999;

// Only the first eight entries are given; the remaining ones are null by aggregate initialization,
// so GetStateName answers an empty string for TAXES through ROYALTY.
const char* const kStateNames[PLOTSTATE_COUNT] = {"Normal", "Damaged", "Repairing", "For sale",
                                                  "Upgrading", "Demolishing", "Constructing",
                                                  "Offer to buy"};

}  // namespace

CMapPlot::CMapPlot() { Clear(); }

CMapPlot::~CMapPlot() {}

// Resets every field to the empty-plot values without releasing anything. Index -1 makes IsValid
// false, so Update and IsSelected do nothing until Init. Use Term instead when sprites are
// registered.
void CMapPlot::Clear() {
  m_nPlotIndex = -1;
  m_nMapX = 0;
  m_nMapY = 0;
  m_nState = PLOTSTATE_NORMAL;
  m_dwStateTime = 0;
  m_dwDamageTime = 0;
  m_dwDamageInterval = 0;
  m_dwNoSellTime = 0;
  m_House.Clear();
  m_Job.Clear();
  m_nSpritesPlotIndex = -1;
  m_Sprites.Clear();
  memset(m_aryPathPoints, 0, sizeof(m_aryPathPoints));
  m_nNumPathPoints = 0;
  m_bNoSelect = false;
  m_nPrime = 0;
}

// Releases the building and the job, unregisters the sprites only when they were registered (index
// 0 or more), then clears. A second call therefore does not unregister again.
void CMapPlot::Term() {
  m_House.Term();
  m_Job.Term();
  if (m_nSpritesPlotIndex >= 0) PlotLinks()->RemovePlotSprites(this);
  Clear();
}

// A negative index, or a coordinate of 0 or less, is refused with 0 and leaves the plot untouched.
// The prime value is kept only when the level offers prime lots, so elsewhere IsPrime is false.
int CMapPlot::Init(int nPlotIndex, int x, int y, int nPrime) {
  if (nPlotIndex < 0 || x <= 0 || y <= 0) return 0;
  Term();
  m_nPlotIndex = nPlotIndex;
  m_nMapX = x;
  m_nMapY = y;
  m_nPrime = g_LevelMgr.IsPrimeLotsAvailable() ? nPrime : 0;
  m_nSpritesPlotIndex = nPlotIndex;
  PlotLinks()->AddPlotSprites(this);
  return 1;
}

// Appends to the workers' route in order. Once 32 points are stored, further points are dropped
// and 0 is answered.
int CMapPlot::AddPathPoint(int x, int y) {
  if (m_nNumPathPoints >= PLOT_MAX_PATH_POINTS) return 0;
  m_aryPathPoints[m_nNumPathPoints].x = x;
  m_aryPathPoints[m_nNumPathPoints].y = y;
  m_nNumPathPoints++;
  return 1;
}

POINT CMapPlot::GetPathPoint(int i) const {
  if (i < 0 || i >= m_nNumPathPoints) {
    POINT pt = {0, 0};
    return pt;
  }
  return m_aryPathPoints[i];
}

// States outside 0..17 are ignored with no side effects. Every accepted call, even one to the
// current state, restarts the state clock and tells the town that the bar's data changed.
void CMapPlot::SetState(int nState) {
  if (!IsValidState(nState)) return;
  int nOld = m_nState;
  // A building taken off the market comes back with some credit on its
  // damage clock; from any other state it starts afresh.
  if (nOld == PLOTSTATE_FORSALE && nState == PLOTSTATE_NORMAL && m_dwDamageTime > kForSaleDamageCredit)
    m_dwDamageTime -= kForSaleDamageCredit;
  m_nState = nState;
  m_dwStateTime = 0;
  // Any other entry into NORMAL zeroes the damage clock; entering any other state leaves it as it
  // is.
  if (nState == PLOTSTATE_NORMAL && nOld != PLOTSTATE_FORSALE) m_dwDamageTime = 0;
  Town()->OnBarDataChange();
}

const char* CMapPlot::GetStateName() const {
  if (m_nState < 0 || m_nState >= PLOTSTATE_COUNT || !kStateNames[m_nState]) return "";
  return kStateNames[m_nState];
}

// How far the damage clock has run past the interval, never negative. Damage time 75000 with
// interval 60000 gives 15000; 50000 gives 0.
DWORD CMapPlot::GetDamageOverTime() const {
  if (m_dwDamageTime < m_dwDamageInterval) return 0;
  return m_dwDamageTime - m_dwDamageInterval;
}

// Category 0 is refused with 0 and changes nothing. Otherwise the building takes the damage and
// the plot enters DAMAGED with a fresh state clock.
int CMapPlot::SetHouseDamage(int nCategory, int nType) {
  if (nCategory == 0) return 0;
  m_House.SetDamage(nCategory, nType);
  SetState(PLOTSTATE_DAMAGED);
  return 1;
}

bool CMapPlot::IsSelected() const { return IsValid() && Town()->IsPlotSelected(m_nPlotIndex); }

// The order matters: clocks first, then the timed states, then the job. A state entered earlier in
// the frame is therefore seen by the later checks with a clock of 0.
void CMapPlot::Update() {
  if (!IsValid()) return;
  const DWORD dwStep = g_dwDeltaTime;
  const bool bTutorial = g_LevelMgr.IsTutorialLevel();

  m_House.Update();
  m_dwStateTime += dwStep;
  // Damage accrues only while the building stands unused: in NORMAL or on the market.
  if (m_nState == PLOTSTATE_NORMAL || m_nState == PLOTSTATE_FORSALE) m_dwDamageTime += dwStep;

  // The interval is recomputed every frame, so meeting the goals takes effect at once. The saved
  // value is just what the last frame computed.
  m_dwDamageInterval = g_LevelMgr.GetDamageHouseIntervalMillis();
  if (g_nPlayMode == 0 && PlotLinks()->AreAllGoalsMetExceptRent()) m_dwDamageInterval += kGoalsMetDamageBonus;

  // Counts down to 0 without wrapping, since DWORD is unsigned.
  m_dwNoSellTime = m_dwNoSellTime > dwStep ? m_dwNoSellTime - dwStep : 0;

  // A buyer's offer that the player leaves alone lapses.
  if (m_nState == PLOTSTATE_OFFER && !bTutorial && !IsSelected() && m_dwStateTime > kOfferLapseMillis)
    SetState(PLOTSTATE_FORSALE);

  // So does the town's own listing.
  if (m_nState == PLOTSTATE_FORSALE && GetOwner() == 0 && !bTutorial && !IsSelected() &&
      m_dwStateTime > (IsPrime() ? kPrimeTownListingMillis : kTownListingMillis)) {
    // An offer lapsing just above restarts the state clock, so it cannot fall through to this
    // lapse in the same frame. Returning to NORMAL from the market credits the damage clock (see
    // SetState).
    SetState(PLOTSTATE_NORMAL);
    Town()->SetEventMinTimers(kEventFloorMillis);
  }

  if (m_nState == PLOTSTATE_TAXES && g_nLevel > 998) m_House.UpdateCompoundTaxes(m_dwStateTime);

  if (m_nState == PLOTSTATE_DAMAGED &&
      ((g_nPlayMode == 0 && g_nLevel >= 19) || (g_nPlayMode == 1 && g_nLevel >= 5)))
    m_House.UpdateCompoundDamage(m_dwStateTime);

  // Mail is taken away when the rent collection is about to arrive.
  if (m_nState == PLOTSTATE_MAIL) {
    // A rent collection that is not valid also takes the mail away.
    CPlrResGet* pRent = g_Player.GetMoneyResGet();
    if (!pRent->IsValid() || pRent->GetDeltaCompletionTime() < kMailDueMillis) {
      SetState(PLOTSTATE_NORMAL);
      Town()->SetEventMinTimers(kEventFloorMillis);
    }
  }

  if (GetHouseType() == 4 && m_nState == PLOTSTATE_NORMAL && g_LevelMgr.IsDirtyParksAvailable())
    m_House.UpdateDirtyPark(this, m_dwStateTime);

  // A Garden Center keeps the parks clean.
  if (m_nState == PLOTSTATE_PARKDIRTY && Town()->IsHouseModelOwnedByPlayerEx(20)) {
    PlotLinks()->RecalculateTownAppeal();
    SetState(PLOTSTATE_NORMAL);
  }

  if (GetHouseType() == 3 && m_nState == PLOTSTATE_NORMAL && g_LevelMgr.IsHelpWantedAvailable())
    m_House.UpdateHelpWanted(this, m_dwStateTime);

  // A Business Center staffs the shops: the profit job resumes where it was.
  if (m_nState == PLOTSTATE_HELPWANTED && Town()->IsHouseModelOwnedByPlayerEx(22)) {
    PlotLinks()->RecalculateTownAppeal();
    SetState(PLOTSTATE_NORMAL);
    // The profit job resumes from the time the building saved. The saved time is cleared even when
    // the job could not start, for instance because another job holds the slot.
    if (StartProfitJob()) m_Job.SetTime(m_House.GetJobSaveTime());
    m_House.ClearJobSaveTime();
    // The bar's menu is rebuilt only for the selected plot, and only in the frame the state leaves
    // HELPWANTED.
    if (IsSelected()) PlotLinks()->SetBarMenuForPlot(this, true);
  }

  // A Refinery sends royalty cheques, less often the more have been cashed.
  if (GetHouseModel() == 21 && m_nState == PLOTSTATE_NORMAL && !IsSelected()) {
    // Counted only while the Refinery is unselected. The count is clamped to 0..100 so the
    // threshold product stays small.
    int n = g_LevelStats.GetNumRoyaltyChecks();
    if (n < 0) n = 0;
    if (n > 100) n = 100;
    // Example: with 4 cheques cashed the step is 10000, giving 30000 + 40000 = 70000 ms. With 20
    // cheques, 30000 + 20 × 5000 = 130000, capped at 120000. With none, 30000.
    DWORD dwStep2 = n <= 2 ? 15000 : (n <= 6 ? 10000 : 5000);
    DWORD dwThreshold = kRoyaltyFirstMillis + (DWORD)n * dwStep2;
    if (dwThreshold > kRoyaltyMaxMillis) dwThreshold = kRoyaltyMaxMillis;
    if (m_dwStateTime >= dwThreshold) SetState(PLOTSTATE_ROYALTY);
  }
  // A ROYALTY state entered just above has a clock of 0, so it is held for about 30 s before
  // returning to NORMAL.
  if (m_nState == PLOTSTATE_ROYALTY && m_dwStateTime > kRoyaltyShownMillis) SetState(PLOTSTATE_NORMAL);

  // A Workshop being pulled down loses its lightning; the bar hears of it
  // only when there was lightning to lose (a menu rebuilt every frame would
  // swallow the player's clicks).
  if (GetHouseModel() == 8 && m_Job.IsJobStarted() && m_Job.GetType() == JOBTYPE_DEMOLISH &&
      m_House.IsLightning()) {
    m_House.ClearLightning();
    Town()->OnBarDataChange();
  }

  // Runs last, so the job sees the states set above; a job completing here is applied at once.
  if (m_Job.Update()) OnJobCompleted();
}

// Forwards to the building.

int CMapPlot::GetHouseType() const { return m_House.GetType(); }
int CMapPlot::GetHouseModel() const { return m_House.GetModel(); }
int CMapPlot::GetOwner() const { return m_House.GetOwner(); }
bool CMapPlot::IsOwned() const { return m_House.IsOwned(); }
// Only the owner id PLAYER_OWNER_ID counts as the player; any other owner, 0 included, does not.
bool CMapPlot::IsOwnedByPlayer() const { return m_House.GetOwner() == PLAYER_OWNER_ID; }
int CMapPlot::GetHouseAppeal() const { return m_House.GetAppeal(); }

// Any owner but the player, including none, is shown as privately owned.
const char* CMapPlot::GetOwnerName() const { return IsOwnedByPlayer() ? "You" : "Privately owned"; }

// Forwards to the job.

int CMapPlot::GetJobType() const { return m_Job.GetType(); }
int CMapPlot::GetJobData() const { return m_Job.GetData(); }
int CMapPlot::GetJobNumWorkers() const { return m_Job.GetNumWorkers(); }
bool CMapPlot::IsJobInProgress() const { return m_Job.IsValid(); }
bool CMapPlot::IsJobStarted() const { return m_Job.IsJobStarted(); }
bool CMapPlot::IsJobLightning() const { return m_Job.IsLightning(); }
bool CMapPlot::IsJobTypeContinuous() const { return m_Job.IsContiniousJobType(); }
int CMapPlot::GetJobCompletionPercent() const { return m_Job.GetPercentComplete(); }
float CMapPlot::GetJobCompletionPercentFloat() const { return m_Job.GetPercentCompleteFloat(); }
int CMapPlot::GetNumDisplayJobWorkers() const { return m_Job.GetNumDisplayWorkers(); }
void CMapPlot::IncJobNumDisplayWorkers() { m_Job.IncNumDisplayWorkers(); }
DWORD CMapPlot::GetJobTime() const { return m_Job.GetTime(); }
void CMapPlot::TermJob() { m_Job.Term(); }

// Answers 0 only when no job is set. A job that has already started answers 1 without replaying
// sounds or redrawing, so a repeat arrival does nothing more.
int CMapPlot::StartJob() {
  if (!m_Job.IsValid()) return 0;
  if (m_Job.IsJobStarted()) return 1;
  m_Job.StartJob();
  HouseSounds_JobStart();
  m_Job.PlayJobSoundLoop(100);
  // The building site replaces the empty plot's picture.
  if (m_Job.GetType() == JOBTYPE_CONSTRUCT) PlotLinks()->DrawPlotToScreen(this);
  return 1;
}

int CMapPlot::DoHardhatDriveAniForJob() { return PlotLogics_DoHardhatDriveAni(this); }

int CMapPlot::DoHardhatDriveAniTest() { return PlotLogics_DoHardhatDriveAni(this, true); }

void CMapPlot::DoSplashAni() { PlotLinks()->DoSplashAni(this); }

// The saved record.

BYTE* CMapPlot::Save(BYTE* pOut) const {
  // Null in gives null out. All 32 path points are written whatever the count, which keeps the
  // record at the fixed PLOT_RECORD_SIZE. The DWORD clocks are stored as 32-bit signed casts.
  if (!pOut) return nullptr;
  BYTE* p = pOut;
  p = SimRecord_PutInt(p, m_nPlotIndex);
  p = SimRecord_PutInt(p, m_nMapX);
  p = SimRecord_PutInt(p, m_nMapY);
  p = SimRecord_PutInt(p, m_nState);
  p = SimRecord_PutInt(p, (int32_t)m_dwStateTime);
  p = SimRecord_PutInt(p, (int32_t)m_dwDamageTime);
  p = SimRecord_PutInt(p, (int32_t)m_dwDamageInterval);
  p = SimRecord_PutInt(p, (int32_t)m_dwNoSellTime);
  p = SimRecord_PutInt(p, m_bNoSelect ? 1 : 0);
  p = SimRecord_PutInt(p, m_nPrime);
  p = SimRecord_PutInt(p, m_nNumPathPoints);
  for (int i = 0; i < PLOT_MAX_PATH_POINTS; i++) {
    p = SimRecord_PutInt(p, m_aryPathPoints[i].x);
    p = SimRecord_PutInt(p, m_aryPathPoints[i].y);
  }
  p = m_House.Save(p);
  // A null from the building's save stops the later writes and is passed on.
  if (p) p = m_Job.Save(p);
  if (p) p = SimRecord_PutInt(p, m_nSpritesPlotIndex);
  return p;
}

const BYTE* CMapPlot::Load(const BYTE* pIn) {
  if (!pIn) return nullptr;
  // Cleared first because the four clocks are read straight into members; a failure clears them
  // again.
  Clear();
  const BYTE* p = pIn;
  int32_t nIndex, x, y, nState, nNoSelect, nPrime, nPoints, nSprites = -1;
  p = SimRecord_GetInt(p, nIndex);
  p = SimRecord_GetInt(p, x);
  p = SimRecord_GetInt(p, y);
  p = SimRecord_GetInt(p, nState);
  p = SimRecord_GetDword(p, m_dwStateTime);
  p = SimRecord_GetDword(p, m_dwDamageTime);
  p = SimRecord_GetDword(p, m_dwDamageInterval);
  p = SimRecord_GetDword(p, m_dwNoSellTime);
  p = SimRecord_GetInt(p, nNoSelect);
  p = SimRecord_GetInt(p, nPrime);
  p = SimRecord_GetInt(p, nPoints);
  for (int i = 0; i < PLOT_MAX_PATH_POINTS; i++) {
    int32_t px, py;
    p = SimRecord_GetInt(p, px);
    p = SimRecord_GetInt(p, py);
    m_aryPathPoints[i].x = px;
    m_aryPathPoints[i].y = py;
  }
  // Validation waits until the fixed-size part is read, so the read position is right even for bad
  // values. The building and the job are read only when the plot's own words pass: index at least
  // -1, state in 0..17, and point count in 0..32.
  bool bOk = nIndex >= -1 && IsValidState(nState) && nPoints >= 0 && nPoints <= PLOT_MAX_PATH_POINTS;
  if (bOk) p = m_House.Load(p);
  if (bOk && p) p = m_Job.Load(p);
  if (bOk && p) {
    p = SimRecord_GetInt(p, nSprites);
    bOk = nSprites >= -1;
  }
  // Any failure leaves an empty plot and answers null. Members are assigned only after everything
  // read has been accepted.
  if (!bOk || !p) {
    Clear();
    return nullptr;
  }
  m_nPlotIndex = nIndex;
  m_nMapX = x;
  m_nMapY = y;
  m_nState = nState;
  m_bNoSelect = nNoSelect != 0;
  m_nPrime = nPrime;
  m_nNumPathPoints = nPoints;
  m_nSpritesPlotIndex = nSprites;
  // Sprites are re-registered only when the record had them (index 0 or more).
  if (m_nSpritesPlotIndex >= 0) PlotLinks()->AddPlotSprites(this);
  // A loaded job's sound loop is restarted at 40, where StartJob uses 100.
  m_Job.PlayJobSoundLoop(40);
  return p;
}
