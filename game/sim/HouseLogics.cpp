/*
 * Per-frame sprite logics that draw a plot's overlays: the job meter and bar, state icon, upgrade
 * stars, worker count, construction and demolition frames with their explosion, price tag, prime
 * icon and badges, appeal ring, paint and garden reveals, touch highlight, idle animation, and the
 * number that flies to the earnings counter. HouseLogics_Install registers each logic by name.
 * Each logic reads its plot from m_pUser1 and keeps its progress in the logic's state and its
 * m_aryVars words. Most run a wait, fade or grow in, show, fade out cycle on the timed steps of
 * SpriteSteps. Linked sprites find each other by brand every frame, so a removed partner simply
 * reads as null. Apart from career earnings and a brief toggle of a house's garden flag, plot
 * state is only read.
 */
#include "game/sim/HouseLogics.h"

#include "engine/core/Dynamic.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Logics.h"
#include "game/app/SpriteUtils.h"
#include "game/app/User.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseSounds.h"
#include "game/sim/HouseSprites.h"
#include "game/sim/MapMgr.h"
#include "game/sim/RadiusMgr.h"
#include "game/sim/SimClock.h"
#include "game/sim/SpriteSteps.h"
#include "lib/std/ZepRand.h"

// When null, MakeNumber makes nothing and the number helpers do nothing, so price tags and the
// earnings flight never show a number.
CHouseNumberLinks* g_pHouseNumbers = nullptr;

using namespace spritesteps;

namespace {

// Logic states.
const DWORD kNew = 0;
// Wait, show and the fade-in states are local; the fade-out, grow and settle states use the
// SpriteSteps numbers, so RunFadeOut, PopIn and these switches agree on them.
const DWORD kWait = 5;
const DWORD kShow = 15;
const DWORD kFadeInStart = 12041;
const DWORD kFadeIn = 12042;
const DWORD kFadeOutStart = kStepFadeOutStart;
const DWORD kFadeOut = kStepFadeOut;
const DWORD kGrowStart = kStepGrowStart;
const DWORD kGrow = kStepGrow;
const DWORD kSettleStart = kStepSettleStart;
const DWORD kSettle = kStepSettle;
const DWORD kMakeNumber = 38007;
const DWORD kRemoveNumber = 38008;
const DWORD kWaitTakeOff = 38009;
const DWORD kFly = 38010;
const DWORD kRepaint = 38011;

// Words of the logics.
enum {
  // Each logic uses only the words it needs, so one slot can mean different things in different
  // logics; V_START and V_END must stay at the SpriteSteps slots, because StartStep, StepDone and
  // Ramp read them there.
  V_BASEY,    // the meter's base y
  V_LINK,     // brand of the linked sprite (meter <-> bar, explosion)
  V_MEMO,     // remembered plot state, model or appeal
  V_FIRST,    // first image of the set in use
  V_LAST,     // last image
  V_START = kVarStepStart,  // the timed step (SpriteSteps.h)
  V_END = kVarStepEnd,
  V_TIME1,    // show time (earnings)
  V_TIME2,    // take-off time (earnings)
  V_HOMEX,
  V_HOMEY,
  V_SHOWN,    // was-shown mark of the badges
  V_DONE,     // the explosion has redrawn the plot
  V_NUMBER,   // brand of the number sprite
  V_X0,
  V_Y0
};

// The game-time clock that the explosion redraw and the earnings waits compare against.
DWORD Now() { return g_dwGameTime; }
CSprite* AsSprite(CDynamic* p) { return dynamic_cast<CSprite*>(p); }
// Unchecked cast of the pointer set by whoever spawns the sprite; every logic returns or removes
// itself when it is null.
CMapPlot* PlotOf(CLogic* pLogic) { return static_cast<CMapPlot*>(pLogic->m_pUser1); }
// How far the plot's foot (its price and badges) is raised above the tab row.
int FootLift(const CMapPlot* pPlot) { return HouseLogics_GetFootLift(pPlot->GetMapY()); }
// Brand 0 means no link; an invalid Trov also gives null.
CSprite* SpriteOfBrand(DWORD dwBrand) {
  return dwBrand && g_Trov.IsValid() ? g_Trov.GetDynamicMgr()->GetSpriteFromBrand(dwBrand) : nullptr;
}
// Stores the image range for Ramp and Utils_ScaleToRange; fails with no set, no range or an empty
// set, so callers hide instead of drawing a bad index.
bool SetRange(CSprite* pSprite, CLogic* pLogic) {
  int nFirst = 0, nLast = 0;
  if (!pSprite->GetImageSet() || !pSprite->GetImageRange(nFirst, nLast) || pSprite->GetImageSet()->GetNumImages() <= 0)
    return false;
  pLogic->m_aryVars[V_FIRST] = DWORD(nFirst);
  pLogic->m_aryVars[V_LAST] = DWORD(nLast);
  return true;
}
bool HasImages(CImageSet* pSet) { return pSet && pSet->GetNumImages() > 0; }

// 0 when no job runs, so a comparison with any real job type is false.
int JobType(CMapPlot* pPlot) { return pPlot->IsJobInProgress() ? pPlot->GetJobType() : 0; }
bool JobStarted(CMapPlot* pPlot, int nType) { return JobType(pPlot) == nType && pPlot->IsJobStarted(); }

// A fade in over dwLength: 12041 starts it, 12042 runs it, then dwNext.
// Answers true while the fade owns the sprite.
bool RunFadeIn(CSprite* pSprite, CLogic* pLogic, DWORD dwLength, DWORD dwNext) {
  // Start and run happen in one call, so the fade's first frame is already drawn.
  if (pLogic->GetState() == kFadeInStart) StartStep(pLogic, dwLength, kFadeIn);
  if (pLogic->GetState() != kFadeIn) return false;
  if (StepDone(pLogic)) {
    AlphaOff(pSprite);
    Show(pSprite);
    pLogic->SetState(dwNext);
    // A fade that ends in kShow answers false, so the caller's kShow code runs on that same frame;
    // the badges depend on this.
    return dwNext != kShow;
  }
  AlphaOn(pSprite, Ramp(pLogic, 255, 0));
  Show(pSprite);
  return true;
}

// The model whose shape a plot shows: the one under construction while it
// is built, the empty plot while a demolition runs.
int ShownModel(CMapPlot* pPlot, bool bStartedOnly) {
  // With bStartedOnly an ordered but unstarted job does not count. Example: building model 5 on a
  // lot shows 5 once started, and a started demolition shows 0.
  const int nType = JobType(pPlot);
  const bool bStarted = !bStartedOnly || pPlot->IsJobStarted();
  if (nType == JOBTYPE_CONSTRUCT && bStarted) return pPlot->GetJobData();
  if (nType == JOBTYPE_DEMOLISH && bStarted) return 0;
  return pPlot->GetHouseModel();
}

// Indexed by job type; the none, interest and profit slots are null, so those jobs never get a
// meter.
const char* kMeterSets[] = {nullptr,
                            "GAME_HOUSES_METERS_REPAIR",
                            "GAME_HOUSES_METERS_UPGRADE",
                            "GAME_HOUSES_METERS_CONSTRUCT",
                            "GAME_HOUSES_METERS_DEMOLISH",
                            nullptr,
                            "GAME_HOUSES_METERS_INSPECT",
                            "GAME_HOUSES_METERS_PAINT",
                            "GAME_HOUSES_METERS_LANDSCAPE",
                            nullptr,
                            "GAME_HOUSES_METERS_CLEAN",
                            "GAME_HOUSES_METERS_ASSIGN"};

// One plot state that shows an icon: its image set, appear sound and reminder animation. A null
// set means the for-sale colours chosen per plot.
struct IconState {
  int nState;
  const char* sSet;
  int (*pSound)();
  const char* sReminder;
};
// Plot states not listed here show no icon.
const IconState kIconStates[] = {
    {1, "GAME_HOUSES_ICONS_DAMAGED", HouseSounds_DamageAppear, "GAME_DAMAGEREMINDER"},
    {3, nullptr, HouseSounds_ForSaleAppear, nullptr},
    {7, "GAME_HOUSES_ICONS_BUYOFFER", HouseSounds_BuyOfferAppear, "GAME_OFFERREMINDER"},
    {8, "GAME_HOUSES_ICONS_TAXES", HouseSounds_TaxesAppear, "GAME_TAXREMINDER"},
    {9, "GAME_HOUSES_ICONS_MAIL", HouseSounds_MailAppear, "GAME_MAILREMINDER"},
    {13, "GAME_HOUSES_ICONS_HELPWANTED", HouseSounds_HelpWantedAppear, "GAME_HELPWANTEDREMINDER"},
    {14, "GAME_HOUSES_ICONS_PARKDIRTY", HouseSounds_ParkDirtyAppear, "GAME_PARKDIRTYREMINDER"},
    {17, "GAME_HOUSES_ICONS_ROYALTYCHECK", HouseSounds_RoyaltyCheckAppear, "GAME_ROYALTYCHECKREMINDER"},
};
const IconState* FindIconState(int nState) {
  for (const IconState& s : kIconStates)
    if (s.nState == nState) return &s;
  return nullptr;
}

// Logic boilerplate: the sprite and its logic, or null.
CLogic* Begin(CDynamic* pObj, CSprite*& pSprite) {
  // dynamic_cast turns a non-sprite dynamic into null, and the logic then returns 0.
  pSprite = AsSprite(pObj);
  return pSprite ? pSprite->GetLogic() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Supporting functions

bool SetImageSetforJobType(CSprite* pSprite, CMapPlot* pPlot) {
  if (!pSprite || !pPlot || !pPlot->IsJobInProgress()) return false;
  const int nType = pPlot->GetJobType();
  // The bound comes from the table itself, so an out-of-range job type cannot index past it.
  if (nType < 0 || nType >= int(sizeof(kMeterSets) / sizeof(kMeterSets[0])) || !kMeterSets[nType]) return false;
  return pSprite->SetImage(kMeterSets[nType]) != 0;
}

// Lift of the meter above its base y: 32 for no plot or an empty lot, else the model picture's
// height minus 55. A model without its own size entry is 112 high, giving 57.
int GetBarAdjust(CMapPlot* pPlot) {
  if (!pPlot) return 32;
  const int nModel = ShownModel(pPlot, false);
  if (nModel == 0) return 32;
  int w = 0, h = 0, nAdjust = 0;
  HD_GetModelRectInfo(nModel, w, h, nAdjust);
  return h - 55;
}

int GetBarLimitAdjust(int, int y) {
  const int nLimit = g_nPlayMode == 1 ? 25 : 45;
  // The limit is 25 in play mode 1 and 45 otherwise. Example: y 10 with limit 45 adds 35, so the
  // sprite lands on 45. The x argument is not used.
  return y <= nLimit ? nLimit - y : 0;
}

bool IsIconState(int nState) { return FindIconState(nState) != nullptr; }

bool SetImageSetForPlotState(CSprite* pSprite, CMapPlot* pPlot) {
  if (!pSprite || !pPlot) return false;
  const IconState* pState = FindIconState(pPlot->GetState());
  const char* sSet = "GAME_HOUSES_ICONS_NOTHING";
  // A listed state without a set is the for-sale icon: gold on a prime plot, blue when the player
  // owns it, red otherwise. Unlisted states get the empty set.
  if (pState && pState->sSet)
    sSet = pState->sSet;
  else if (pState)
    sSet = pPlot->IsPrime()           ? "GAME_HOUSES_ICONS_FORSALE_GOLD"
           : pPlot->IsOwnedByPlayer() ? "GAME_HOUSES_ICONS_FORSALE_BLUE"
                                      : "GAME_HOUSES_ICONS_FORSALE_RED";
  pSprite->SetImage(sSet);
  return true;
}

bool PlayStateSound(int nState) {
  // Answers true with no sound during the first second of a level, so icons present at level start
  // appear silently.
  if (g_dwLevelTime < 1000) return true;
  const IconState* pState = FindIconState(nState);
  if (!pState || !pState->pSound) return false;
  pState->pSound();
  return true;
}

bool SetHouseConstructImageSet(CSprite* pSprite, CMapPlot* pPlot) {
  if (!pSprite || !pPlot) return false;
  // The job data is the model being built, so the frames are those of the coming building.
  CImageSet* pSet = g_MapMgr.GetHouseConstructImageSet(pPlot->GetJobData());
  if (!pSet) return false;
  pSprite->SetImage(pSet);
  return true;
}

bool SetHouseDemolishImageSet(CSprite* pSprite, CMapPlot* pPlot) {
  if (!pSprite || !pPlot) return false;
  CImageSet* pSet = g_MapMgr.GetHouseDemolishImageSet(pPlot->GetHouseModel());
  // Falls back to model 1's set when the model has none of its own.
  if (!pSet) pSet = g_MapMgr.GetHouseDemolishImageSet(1);
  if (!pSet) return false;
  pSprite->SetImage(pSet);
  return true;
}

bool SetHousePaintImageSet(CSprite* pSprite, CMapPlot* pPlot) {
  if (!pSprite || !pPlot) return false;
  CImageSet* pSet = g_MapMgr.GetHousePaintImageSet(pPlot->GetHouseModel());
  if (!pSet) return false;
  pSprite->SetImage(pSet);
  return true;
}

bool SetHouseLandscapeImageSet(CSprite* pSprite, CMapPlot* pPlot) {
  if (!pSprite || !pPlot) return false;
  CImageSet* pSet = g_MapMgr.GetHouseLandscapeImageSet(pPlot->GetHouseModel());
  if (!pSet) return false;
  pSprite->SetImage(pSet);
  return true;
}

bool GetPaintClipAdjustmentsForHouseModel(int nModel, int& nLeft, int& nRight) {
  nLeft = 0;
  // Only model 1 narrows the paint reveal, by 9 pixels on the right.
  nRight = nModel == 1 ? 9 : 0;
  return true;
}

bool SetHouseTouchImageSet(CSprite* pSprite, CMapPlot* pPlot) {
  if (!pSprite || !pPlot) return false;
  const int nAppeal = g_RadiusMgr.GetCenterPlotAppeal();
  // Zero appeal leaves the image unchanged and still answers true.
  if (nAppeal == 0) return true;
  char sSet[64];
  snprintf(sSet, sizeof(sSet), "GAME_HOUSES_MOUSE_HOVER_HOUSE%i", ShownModel(pPlot, true));
  // Image 2 for positive appeal, 3 for negative.
  pSprite->SetImage(sSet, nAppeal > 0 ? 2 : 3);
  return true;
}

const char* HouseLogics_GetPriceImageSet(CMapPlot* pPlot) {
  if (!pPlot) return "GAME_NUMBERS_BLUE";
  const int nState = pPlot->GetState();
  // A null plot and every unpriced state fall through to blue; a plot for sale goes gold when
  // prime, blue when owner 1 holds it, red otherwise; an offer is always red.
  if (nState == PLOTSTATE_FORSALE && pPlot->IsPrime()) return "GAME_NUMBERS_GOLD";
  if (nState == PLOTSTATE_OFFER) return "GAME_NUMBERS_RED";
  if (nState == PLOTSTATE_FORSALE) return pPlot->GetOwner() == 1 ? "GAME_NUMBERS_BLUE" : "GAME_NUMBERS_RED";
  return "GAME_NUMBERS_BLUE";
}

int HouseLogics_GetFootLift(int nMapY) {
  // 0 until the map y plus the foot depth passes the lowest allowed foot y; after that, exactly
  // the excess.
  const int nOver = nMapY + HOUSE_FOOT_DEPTH - HOUSE_FOOT_LOWEST_Y;
  return nOver > 0 ? nOver : 0;
}

int HouseLogics_GetPriceY(int nMapY) { return nMapY + HOUSE_PRICE_BELOW_LOT - HouseLogics_GetFootLift(nMapY); }

void AddEarningsGlitter() {
  if (!g_Trov.IsValid()) return;
  DWORD dwDelay = 0;
  // Four sparkles within 60 pixels either side of the earnings x and 14 pixels of y 22. The first
  // has no delay and each later one waits 30..60 ms more, giving for example 0, 45, 90 and 140 ms.
  for (int i = 0; i < 4; i++) {
    const int x = HOUSE_EARNINGS_X + Zep_GetRandom(-60, 60);
    const int y = 22 + Zep_GetRandom(-14, 14);
    CSprite* p = g_Trov.GetDynamicMgr()->AddSprite(HOUSE_EFFECT_SPRITE_ID, x, y, 51, "AniCycleRemove", 0);
    // The delay grows before the null check, so a sprite that failed to appear still spaces out
    // the ones after it.
    if (i > 0) dwDelay += DWORD(Zep_GetRandom(30, 60));
    if (!p) continue;
    Hide(p);
    p->SetImage("GAME_PARTICLES_SPARKLE");
    p->SetAni("GAME_FORWARD100", 0);
    if (p->GetLogic()) p->GetLogic()->SetTimeDelay(dwDelay);
  }
}

// ---------------------------------------------------------------------------
// Job meter and bar

namespace {

// The meter and its bar share their steps: hidden until a started job that
// is not continuous runs, then the job's set (image 1 the meter, 2 the bar)
// fading in over 250 ms, shown while the job runs, fading out when it ends.
// bBar clips the bar to the job's progress; the meter moves to its height.
void RunJobMeter(CSprite* pSprite, CLogic* pLogic, CMapPlot* pPlot, bool bBar) {
  DWORD* v = pLogic->m_aryVars;
  auto Place = [&] {
    if (bBar) {
      // The clip's right edge is x minus 50 plus the percent, so the bar is revealed one pixel per
      // percent across 100 pixels, from x-50 at 0 % to x+50 at 100 %.
      pSprite->SetClipRect(0, 0, pSprite->GetX() - 50 + pPlot->GetJobCompletionPercent(), 768);
    } else {
      // Always recomputed from the stored base y, so repeated placing never adds up.
      const int y = int(v[V_BASEY]) - GetBarAdjust(pPlot);
      pSprite->SetY(y + GetBarLimitAdjust(pSprite->GetX(), y));
    }
  };
  // Only a started, non-continuous job in progress shows a meter; an ordered job waits for its
  // truck.
  const bool bRunning = pPlot->IsJobInProgress() && pPlot->IsJobStarted() && !pPlot->IsJobTypeContinuous();
  switch (pLogic->GetState()) {
    case kWait:
      Hide(pSprite);
      // Stays hidden in wait each frame until a job runs and its set loads.
      if (!bRunning || !SetImageSetforJobType(pSprite, pPlot)) break;
      pSprite->SetImage(bBar ? 2 : 1);
      Place();
      pLogic->SetState(kFadeInStart);
      // Called at once so the first fade frame is drawn now.
      RunFadeIn(pSprite, pLogic, 250, kShow);
      break;
    case kFadeInStart:
    case kFadeIn:
      // The bar keeps tracking progress while it fades in; the meter keeps the height it was given
      // on entry.
      if (bBar) Place();
      RunFadeIn(pSprite, pLogic, 250, kShow);
      break;
    case kShow:
      // A job that turned continuous hides at once, with no fade.
      if (pPlot->IsJobTypeContinuous()) {
        Hide(pSprite);
        pLogic->SetState(kWait);
      } else if (!pPlot->IsJobInProgress()) {
        pLogic->SetState(kFadeOutStart);
        RunFadeOut(pSprite, pLogic, 250, kWait);
      } else {
        if (bBar) Place();
        Show(pSprite);
      }
      break;
    case kFadeOutStart:
    case kFadeOut:
      RunFadeOut(pSprite, pLogic, 250, kWait);
      break;
  }
}

}  // namespace

int HouseJobLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic) return 0;
  CMapPlot* pPlot = PlotOf(pLogic);
  if (!pPlot) return 0;
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == kNew) {
    Hide(pSprite);
    // The unadjusted y is kept so every later placement starts from it.
    v[V_BASEY] = DWORD(pSprite->GetY());
    int y = pSprite->GetY() - GetBarAdjust(pPlot);
    y += GetBarLimitAdjust(pSprite->GetX(), y);
    pSprite->SetY(y);
    // A bar that fails to appear leaves both links at 0; the meter then runs alone.
    CSprite* pBar = g_Trov.GetDynamicMgr()->AddSprite(HOUSESPRITE_JOBBAR_ID, pSprite->GetX(), y, 102,
                                                      "HouseJobBarLogic", 0);
    if (pBar && pBar->GetLogic()) {
      pBar->GetLogic()->m_pUser1 = pPlot;
      pBar->GetLogic()->m_aryVars[V_LINK] = pSprite->GetBrand();
      v[V_LINK] = pBar->GetBrand();
    }
    pLogic->SetState(kWait);
  }
  RunJobMeter(pSprite, pLogic, pPlot, false);
  return 1;
}

int HouseJobBarLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic) return 0;
  CMapPlot* pPlot = PlotOf(pLogic);
  CSprite* pMeter = SpriteOfBrand(pLogic->m_aryVars[V_LINK]);
  // The bar lives only as long as its meter; without one it removes itself.
  if (!pPlot || !pMeter) {
    pSprite->Remove();
    return 1;
  }
  // Follows the meter before the state code runs, so the clip uses the current x.
  pSprite->SetX(pMeter->GetX());
  pSprite->SetY(pMeter->GetY() + 8);
  if (pLogic->GetState() == kNew) {
    Hide(pSprite);
    pLogic->SetState(kWait);
  }
  RunJobMeter(pSprite, pLogic, pPlot, true);
  return 1;
}

// ---------------------------------------------------------------------------
// State icon

int HouseStateLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic) return 0;
  CMapPlot* pPlot = PlotOf(pLogic);
  if (!pPlot) return 0;
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == kNew) {
    // -1 matches no plot state, so nothing is taken as already shown.
    v[V_MEMO] = DWORD(-1);
    pLogic->SetState(kWait);
  }
  switch (pLogic->GetState()) {
    case kWait:
      Hide(pSprite);
      if (!IsIconState(pPlot->GetState())) break;
      // Remembers the state the icon was made for; kShow fades the icon out once the live state
      // differs.
      v[V_MEMO] = DWORD(pPlot->GetState());
      SetImageSetForPlotState(pSprite, pPlot);
      pLogic->SetState(kGrowStart);
      [[fallthrough]];
    case kGrowStart:
      // The appear sound plays as the logic passes kGrowStart, on the same frame the grow begins.
      PlayStateSound(int(v[V_MEMO]));
      [[fallthrough]];
    case kGrow:
    case kSettleStart:
    case kSettle:
      // The reminder animation is set once, when PopIn reports the pop-in finished.
      if (!PopIn(pSprite, pLogic, 12)) break;
      if (const IconState* pState = FindIconState(int(v[V_MEMO])))
        if (pState->sReminder) pSprite->SetAni(pState->sReminder, 0);
      pLogic->SetState(kShow);
      [[fallthrough]];
    case kShow:
      Show(pSprite);
      if (pPlot->GetState() != int(v[V_MEMO])) {
        // The reminder is cleared before the fade, and back in wait a new icon state can be picked
        // up.
        pSprite->ClearAni();
        pLogic->SetState(kFadeOutStart);
        RunFadeOut(pSprite, pLogic, 250, kWait);
        break;
      }
      // The reminder animation advances only in play, so it stays still while play is paused or
      // closing.
      if (Sim_GetPlaySubState() == SIM_SUBSTATE_PLAY && pSprite->HasAni()) pSprite->UpdateAni();
      break;
    case kFadeOutStart:
    case kFadeOut:
      RunFadeOut(pSprite, pLogic, 250, kWait);
      break;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Upgrade stars and workers

int HouseUpgradeLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic || !PlotOf(pLogic)) return 0;
  CMapPlot* pPlot = PlotOf(pLogic);
  if (pLogic->GetState() == kNew) {
    pSprite->SetImage("GAME_HOUSES_ICONS_UPGRADES");
    pSprite->AddPos(-9, 68 - FootLift(pPlot));
    pLogic->SetState(kShow);
  }
  // The image index is the upgrade level, read every frame so an upgrade shows at once.
  pSprite->SetImage(pPlot->GetHouse()->GetUpgradeLevel());
  // Hidden while a started demolition runs, because the demolition sprite then replaces the
  // building.
  if (JobStarted(pPlot, JOBTYPE_DEMOLISH))
    Hide(pSprite);
  else
    Show(pSprite);
  return 1;
}

int HouseWorkersLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic || !PlotOf(pLogic)) return 0;
  CMapPlot* pPlot = PlotOf(pLogic);
  if (pLogic->GetState() == kNew) {
    pSprite->SetImage("GAME_HOUSES_ICONS_WORKERS");
    pSprite->AddPos(50, 62 - FootLift(pPlot));
    pLogic->SetState(kShow);
  }
  pSprite->SetImage(pPlot->IsJobLightning() ? "GAME_HOUSES_ICONS_WORKERS_LIGHTNING" : "GAME_HOUSES_ICONS_WORKERS",
                    pPlot->GetNumDisplayJobWorkers());
  return 1;
}

// ---------------------------------------------------------------------------
// Construction, demolition and its explosion

int HouseConstructLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic || !PlotOf(pLogic)) return 0;
  CMapPlot* pPlot = PlotOf(pLogic);
  if (pLogic->GetState() == kNew) {
    Hide(pSprite);
    pSprite->SetClipRect(kPlayClip);
    pLogic->SetState(kWait);
  }
  if (pLogic->GetState() == kWait) {
    Hide(pSprite);
    // An ordered but unstarted construction stays hidden; the frames begin with the truck's
    // arrival.
    if (!JobStarted(pPlot, JOBTYPE_CONSTRUCT) || !SetHouseConstructImageSet(pSprite, pPlot)) return 1;
    pLogic->SetState(kShow);
  }
  if (pLogic->GetState() == kShow) {
    if (JobType(pPlot) == JOBTYPE_CONSTRUCT && SetRange(pSprite, pLogic)) {
      // 0..95 % maps onto the set's first..last image, so the finished building's frame shows from
      // 95 % on.
      pSprite->SetImage(Utils_ScaleToRange(0, 95, int(pLogic->m_aryVars[V_FIRST]), int(pLogic->m_aryVars[V_LAST]),
                                           pPlot->GetJobCompletionPercent()));
      Show(pSprite);
    } else {
      Hide(pSprite);
      pLogic->SetState(kWait);
    }
  }
  return 1;
}

int HouseDemolishLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic || !PlotOf(pLogic)) return 0;
  CMapPlot* pPlot = PlotOf(pLogic);
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == kNew) {
    Hide(pSprite);
    pSprite->SetClipRect(kPlayClip);
    pLogic->SetState(kWait);
  }
  if (pLogic->GetState() == kWait) {
    Hide(pSprite);
    if (!JobStarted(pPlot, JOBTYPE_DEMOLISH) || !SetHouseDemolishImageSet(pSprite, pPlot)) return 1;
    // The explosion sits on this sprite's position and reads the same plot.
    CSprite* pExplo = g_Trov.GetDynamicMgr()->AddSprite(HOUSESPRITE_EXPLO_ID, pSprite->GetX(), pSprite->GetY(), 38,
                                                        "HouseDemolishExploLogic", 0);
    if (pExplo && pExplo->GetLogic()) pExplo->GetLogic()->m_pUser1 = pPlot;
    // A failed explosion leaves brand 0, which looks up as null and so does not hold this sprite
    // hidden.
    v[V_LINK] = pExplo ? pExplo->GetBrand() : 0;
    pLogic->SetState(kShow);
  }
  if (pLogic->GetState() != kShow) return 1;
  CSprite* pExplo = SpriteOfBrand(v[V_LINK]);
  // Stays hidden until the explosion has redrawn the plot, 300 ms into its step.
  if (pExplo && pExplo->GetLogic() && pExplo->GetLogic()->m_aryVars[V_DONE] == 0) {
    Hide(pSprite);
    return 1;
  }
  if (JobType(pPlot) != JOBTYPE_DEMOLISH) {
    Hide(pSprite);
    pLogic->SetState(kWait);
    return 1;
  }
  const int nModel = pPlot->GetHouseModel();
  // True for every model above 1 that is not a park, so houses 2..6 take this path too; model 1
  // and the parks play their full set.
  const bool bBuilding = nModel > 1 && pPlot->GetHouseType() != HOUSE_TYPE_PARK;
  // Buildings collapse like a house after their first frames (not the
  // Refinery, which has its own).
  const bool bSwitch = bBuilding && nModel != HOUSE_MODEL_REFINERY;
  CImageSet* pOwn = g_MapMgr.GetHouseDemolishImageSet(nModel);
  CImageSet* pHouse = g_MapMgr.GetHouseDemolishImageSet(1);
  CImageSet* pSet = pOwn ? pOwn : pHouse;
  if (!HasImages(pSet)) {
    Hide(pSprite);
    return 1;
  }
  const int nFirst = pSet->GetFirstImageIndex();
  // These models stop at image 7.
  const int nLast = bBuilding ? 7 : pSet->GetLastImageIndex();
  const int nFrame = Utils_ScaleToRange(0, 95, nFirst, nLast, pPlot->GetJobCompletionPercent());
  // From image 4 on a switching model uses the model-1 set at the same index. Example: first 0,
  // last 7, 60 % gives about 4, which is drawn from the house set.
  if (bSwitch && nFrame >= 4 && pHouse) pSet = pHouse;
  pSprite->SetImage(pSet, nFrame);
  Show(pSprite);
  return 1;
}

int HouseDemolishExploLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic || !PlotOf(pLogic)) return 0;
  CMapPlot* pPlot = PlotOf(pLogic);
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == kNew) {
    // A demolition already past 10 % when this is made gets no explosion.
    if (pPlot->GetJobCompletionPercent() > 10) {
      Hide(pSprite);
      pSprite->Remove();
      return 1;
    }
    pSprite->AddY(-32);
    pSprite->SetClipRect(kPlayClip);
    if (!pSprite->SetImage("GAME_HOUSES_EXPLO") || !SetRange(pSprite, pLogic)) {
      pSprite->Remove();
      return 1;
    }
    v[V_DONE] = 0;
    // The explosion lasts 1000 ms, and its sound starts with it.
    StartStep(pLogic, 1000, kShow);
    HouseSounds_DemolishExplo();
  }
  if (!v[V_DONE] && Now() >= v[V_START] + 300) {
    // Redrawn only once, guarded by V_DONE, which also releases the demolition sprite.
    g_MapMgr.DrawPlotToScreen(pPlot);
    v[V_DONE] = 1;
  }
  if (StepDone(pLogic)) {
    pSprite->Remove();
    return 1;
  }
  // Steps through the explosion frames across the 1000 ms.
  pSprite->SetImage(Ramp(pLogic, int(v[V_FIRST]), int(v[V_LAST])));
  Show(pSprite);
  return 1;
}

// ---------------------------------------------------------------------------
// Price tag

namespace {

// A number is a multi-sprite, which the engine does not hand out as a plain
// sprite by its brand.
CSprite* NumberOf(CLogic* pLogic) {
  const DWORD dwBrand = pLogic->m_aryVars[V_NUMBER];
  CDynamic* pObj = dwBrand && g_Trov.IsValid() ? g_Trov.GetDynamicMgr()->GetDynamicFromBrand(dwBrand) : nullptr;
  // Any other dynamic type under the brand yields null, so a reused brand is not taken for a
  // number.
  return pObj && (pObj->GetType() == 5 || pObj->GetType() == 27) ? static_cast<CSprite*>(pObj) : nullptr;
}

// Removed as the number it is: the sprite helpers find plain sprites by
// brand only, and a number left behind stays on the screen into the next
// level.
void RemoveNumber(CLogic* pLogic) {
  if (CSprite* pNumber = NumberOf(pLogic)) pNumber->Remove();
  // The word is cleared even when no number was found, so a stale brand is never looked up again.
  pLogic->m_aryVars[V_NUMBER] = 0;
}

// A number of the plot's value under the lot (above the tab row),
// invisible; null when none could be made.
CSprite* MakeNumber(CLogic* pLogic, CMapPlot* pPlot, const char* sSet, int nExtraPixels) {
  if (!g_pHouseNumbers) return nullptr;
  // Starts from the plot's value; the price logic rewrites the number in kShow.
  CSprite* pNumber = g_pHouseNumbers->AddNumber(HOUSESPRITE_PRICE_ID, pPlot->GetValue(), sSet, pPlot->GetMapX(),
                                                HouseLogics_GetPriceY(pPlot->GetMapY()), 112, 8, nExtraPixels, 168);
  if (!pNumber) return nullptr;
  // Starts at the alpha the fade-in ramps from, so it appears only through the fade.
  g_pHouseNumbers->SetAlpha(pNumber, true, 255);
  pLogic->m_aryVars[V_NUMBER] = pNumber->GetBrand();
  return pNumber;
}

void NumberAlpha(CSprite* pNumber, bool bOn, int nAlpha) {
  if (g_pHouseNumbers && pNumber) g_pHouseNumbers->SetAlpha(pNumber, bOn, nAlpha);
}

bool IsPriced(CMapPlot* pPlot) {
  return pPlot->GetState() == PLOTSTATE_FORSALE || pPlot->GetState() == PLOTSTATE_OFFER;
}

}  // namespace

int HousePriceLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic) return 0;
  // DYN_CALLONDELETE, set on creation, brings the deletion here so the number goes with the tag.
  if (pLogic->GetState() == LOGIC_STATE_DELETE) {
    RemoveNumber(pLogic);
    return 1;
  }
  CMapPlot* pPlot = PlotOf(pLogic);
  if (!pPlot) return 0;
  DWORD* v = pLogic->m_aryVars;
  // Cycle: wait while unpriced, make the number, wait 350 ms, fade in over 300 ms, show, fade out
  // over 250 ms, remove, back to wait.
  if (pLogic->GetState() == kNew) {
    Hide(pSprite);
    v[V_NUMBER] = 0;
    pSprite->SetFlag(DYN_CALLONDELETE);
    pLogic->SetState(kShow);
  }
  CSprite* pNumber = NumberOf(pLogic);
  switch (pLogic->GetState()) {
    case kShow:
      // A number that vanished sends the tag back to wait, which makes a new one while the plot is
      // still priced.
      if (!pNumber) {
        v[V_NUMBER] = 0;
        pLogic->SetState(kWait);
        break;
      }
      if (!IsPriced(pPlot)) {
        pLogic->SetState(kFadeOutStart);
        break;
      }
      if (g_pHouseNumbers) {
        const bool bOffer = pPlot->GetState() == PLOTSTATE_OFFER;
        // Amount and colour are refreshed each frame, so an offer or a new value shows without
        // remaking the number.
        g_pHouseNumbers->SetNumber(pNumber, bOffer ? pPlot->GetHouse()->GetOfferPrice() : pPlot->GetValue());
        g_pHouseNumbers->SetImageSet(pNumber, HouseLogics_GetPriceImageSet(pPlot));
      }
      break;
    case kWait:
      if (IsPriced(pPlot)) pLogic->SetState(kMakeNumber);
      break;
    case kMakeNumber:
      // A failed MakeNumber leaves the state in kMakeNumber, so it is tried again next frame.
      if (!MakeNumber(pLogic, pPlot, HouseLogics_GetPriceImageSet(pPlot), 0)) break;
      pLogic->SetTimeDelay(350);
      pLogic->SetState(kFadeInStart);
      break;
    case kFadeInStart:
      // Falls through so the first fade frame is drawn at once.
      StartStep(pLogic, 300, kFadeIn);
      [[fallthrough]];
    case kFadeIn:
      if (!pNumber) {
        pLogic->SetState(kWait);
      } else if (StepDone(pLogic)) {
        NumberAlpha(pNumber, false, 0);
        pLogic->SetState(kShow);
      } else {
        NumberAlpha(pNumber, true, Ramp(pLogic, 255, 0));
      }
      break;
    case kFadeOutStart:
      StartStep(pLogic, 250, kFadeOut);
      [[fallthrough]];
    case kFadeOut:
      if (!pNumber) {
        pLogic->SetState(kWait);
      } else if (StepDone(pLogic)) {
        // Left fully faded, and removed on the next frame.
        NumberAlpha(pNumber, true, 255);
        pLogic->SetState(kRemoveNumber);
      } else {
        NumberAlpha(pNumber, true, Ramp(pLogic, 0, 255));
      }
      break;
    case kRemoveNumber:
      RemoveNumber(pLogic);
      pLogic->SetState(kWait);
      break;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Prime icon and badges

int HousePrimeLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic || !PlotOf(pLogic)) return 0;
  if (pLogic->GetState() == kNew) {
    // Prime status is checked once, at creation; a plot that is not prime loses the sprite for
    // good.
    if (!PlotOf(pLogic)->IsPrime()) {
      pSprite->Remove();
      return 1;
    }
    pSprite->AddPos(-60, 55 - FootLift(PlotOf(pLogic)));
    pSprite->SetImage("GAME_HOUSES_ICONS_PRIME");
    pSprite->SetAni("GAME_PRIME", 0);
    pLogic->SetState(kShow);
  }
  if (pSprite->HasAni()) pSprite->UpdateAni();
  return 1;
}

namespace {

// Placement and visibility rule of one badge; RunBadge applies it each frame.
struct Badge {
  const char* sSet;  // null: the appeal icon picks its set every frame
  bool bHome;        // places itself from a remembered home
  int (*pOffsetY)(CMapPlot*);
  int nOffsetX;
  bool (*pVisible)(CMapPlot*);
};

// These answer 0 or 1, so each icon shown above a badge moves it up 26 pixels.
int Prime(CMapPlot* p) { return p->IsPrime() ? 1 : 0; }
int Appealing(CMapPlot* p) { return p->GetHouse()->GetAppeal() != 0 ? 1 : 0; }
int Inspected(CMapPlot* p) { return p->GetHouse()->IsInspected() ? 1 : 0; }

// Visibility fades: 200 ms in, 500 ms out.
void RunBadge(CSprite* pSprite, CLogic* pLogic, CMapPlot* pPlot, const Badge& b) {
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == kNew) {
    v[V_HOMEX] = DWORD(pSprite->GetX());
    v[V_HOMEY] = DWORD(pSprite->GetY());
    if (b.sSet) pSprite->SetImage(b.sSet);
    v[V_SHOWN] = 0;
    if (!b.bHome) {
      // The donate icon keeps the offset of its first call.
      pSprite->AddPos(b.nOffsetX, b.pOffsetY(pPlot) - FootLift(pPlot));
    }
    Hide(pSprite);
    pLogic->SetState(kShow);
  }
  // Home badges are re-placed every frame, so they follow changes in the icons above them and in
  // the foot lift.
  if (b.bHome) {
    pSprite->SetX(int(v[V_HOMEX]) + b.nOffsetX);
    pSprite->SetY(int(v[V_HOMEY]) + b.pOffsetY(pPlot) - FootLift(pPlot));
  }
  // Fades own the sprite; a fade ending in kShow answers false, so the visibility check below runs
  // on the same frame.
  if (RunFadeIn(pSprite, pLogic, 200, kShow) || RunFadeOut(pSprite, pLogic, 500, kShow)) return;
  if (pLogic->GetState() != kShow) return;
  const bool bVisible = b.pVisible(pPlot);
  // V_SHOWN records the last decision, so a fade starts only when visibility changes.
  if (bVisible && !v[V_SHOWN]) {
    v[V_SHOWN] = 1;
    Hide(pSprite);
    pLogic->SetState(kFadeInStart);
  } else if (!bVisible && v[V_SHOWN]) {
    v[V_SHOWN] = 0;
    pLogic->SetState(kFadeOutStart);
  }
}

const Badge kInspected = {"GAME_HOUSES_ICONS_INSPECTED", true,
                          [](CMapPlot* p) { return 55 - 26 * Prime(p) - 26 * Appealing(p); }, -60,
                          [](CMapPlot* p) { return p->GetHouse()->IsInspected(); }};
const Badge kPermit = {"GAME_HOUSES_ICONS_PERMIT", true,
                       [](CMapPlot* p) { return 55 - 26 * Prime(p) - 26 * Inspected(p); }, -60,
                       [](CMapPlot* p) { return p->GetHouse()->HasPermit() && p->GetHouse()->GetUpgradeLevel() <= 3; }};
// Not a home badge: its 29 or 55 is taken once, at creation.
const Badge kDonate = {"GAME_HOUSES_ICONS_DONATE", false, [](CMapPlot* p) { return p->IsPrime() ? 29 : 55; }, -60,
                       [](CMapPlot* p) { return p->GetHouse()->IsDonating(); }};
const Badge kLightning = {"GAME_HOUSES_ICONS_LIGHTNING", true,
                          [](CMapPlot* p) { return 55 - 26 * Prime(p) - 26 * Appealing(p); }, -58,
                          [](CMapPlot* p) { return p->GetHouse()->IsLightning(); }};
// No fixed set, because HouseAppealLogic picks the image before RunBadge runs.
const Badge kAppeal = {nullptr, true, [](CMapPlot*) { return 55; }, -47,
                       [](CMapPlot* p) { return p->GetHouse()->GetAppeal() != 0; }};

int BadgeLogic(CDynamic* pObj, const Badge& b) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic || !PlotOf(pLogic)) return 0;
  RunBadge(pSprite, pLogic, PlotOf(pLogic), b);
  return 1;
}

}  // namespace

int HouseInspectedLogic(CDynamic* pObj) { return BadgeLogic(pObj, kInspected); }
int HousePermitLogic(CDynamic* pObj) { return BadgeLogic(pObj, kPermit); }
int HouseDonateLogic(CDynamic* pObj) { return BadgeLogic(pObj, kDonate); }
int HouseLightningLogic(CDynamic* pObj) { return BadgeLogic(pObj, kLightning); }

int HouseAppealLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic || !PlotOf(pLogic)) return 0;
  CMapPlot* pPlot = PlotOf(pLogic);
  const int nAppeal = pPlot->GetHouse()->GetAppeal();
  // The image index is the appeal's size over 5: appeal -37 shows image 7 of the negative set.
  // Zero keeps the last image while the badge fades out.
  if (nAppeal != 0)
    pSprite->SetImage(nAppeal > 0 ? "GAME_HOUSES_ICONS_APPEAL_POS" : "GAME_HOUSES_ICONS_APPEAL_NEG",
                      (nAppeal < 0 ? -nAppeal : nAppeal) / 5);
  RunBadge(pSprite, pLogic, pPlot, kAppeal);
  return 1;
}

int HouseAppealRingLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic || !PlotOf(pLogic)) return 0;
  CMapPlot* pPlot = PlotOf(pLogic);
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == kNew) {
    // With the -47 below, the ring sits 57 pixels left of where it was made.
    pSprite->AddX(-10);
    v[V_HOMEX] = DWORD(pSprite->GetX());
    v[V_HOMEY] = DWORD(pSprite->GetY());
    // 0 matches zero appeal, so no ring image is set until appeal first becomes non-zero.
    v[V_MEMO] = 0;
    v[V_SHOWN] = 0;
    pSprite->SetAni("GAME_CYCLE200", 0);
    Hide(pSprite);
    pLogic->SetState(kShow);
  }
  pSprite->SetX(int(v[V_HOMEX]) - 47);
  pSprite->SetY(int(v[V_HOMEY]) + 55 - FootLift(pPlot));
  const int nAppeal = pPlot->GetHouse()->GetAppeal();
  if (nAppeal != int(v[V_MEMO])) {
    v[V_MEMO] = DWORD(nAppeal);
    if (nAppeal != 0)
      pSprite->SetImage(nAppeal > 0 ? "GAME_HOUSES_ICONS_APPEAL_POS_RING" : "GAME_HOUSES_ICONS_APPEAL_NEG_RING");
  }
  if (pSprite->HasAni()) pSprite->UpdateAni();
  if (RunFadeIn(pSprite, pLogic, 200, kShow) || RunFadeOut(pSprite, pLogic, 500, kShow)) return 1;
  if (pLogic->GetState() != kShow) return 1;
  // Only buildings, parks and shops (type 2 and up) show the ring; houses and lots never do.
  const bool bVisible = nAppeal != 0 && pPlot->GetHouseType() >= HOUSE_TYPE_BUILDING;
  if (bVisible && !v[V_SHOWN]) {
    v[V_SHOWN] = 1;
    Hide(pSprite);
    pLogic->SetState(kFadeInStart);
  } else if (!bVisible && v[V_SHOWN]) {
    v[V_SHOWN] = 0;
    pLogic->SetState(kFadeOutStart);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Paint and landscaping

int HousePaintLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic || !PlotOf(pLogic)) return 0;
  CMapPlot* pPlot = PlotOf(pLogic);
  if (pLogic->GetState() == kNew) {
    Hide(pSprite);
    pSprite->SetClipRect(kPlayClip);
    pLogic->SetState(kWait);
  }
  if (pLogic->GetState() == kWait) {
    Hide(pSprite);
    if (!JobStarted(pPlot, JOBTYPE_PAINT) || !SetHousePaintImageSet(pSprite, pPlot)) return 1;
    pLogic->SetState(kShow);
  }
  CImageSet* pSet = pSprite->GetImageSet();
  // The first image's width sets the reveal's span.
  CImage* pFirst = pSet ? pSet->GetFirstImage() : nullptr;
  if (JobType(pPlot) != JOBTYPE_PAINT || !pFirst) {
    Hide(pSprite);
    pLogic->SetState(kWait);
    return 1;
  }
  const int w = pFirst->GetWidth();
  const int h = w / 2;
  int nLeft = 0, nRight = 0;
  GetPaintClipAdjustmentsForHouseModel(pPlot->GetHouseModel(), nLeft, nRight);
  // 0..97 % maps onto nLeft..w-nRight. Example: w 132 on model 1 gives 0..123, so the clip's right
  // edge sweeps from x-66 to x+57.
  const int nReveal = Utils_ScaleToRange(0, 97, nLeft, w - nRight, pPlot->GetJobCompletionPercent());
  pSprite->SetClipRect(0, 35, pSprite->GetX() - h + nReveal, 767);
  // The job data picks the image, so the chosen paint option is the one revealed.
  pSprite->SetImage(pPlot->GetJobData());
  Show(pSprite);
  return 1;
}

int HouseLandscapeLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic || !PlotOf(pLogic)) return 0;
  CMapPlot* pPlot = PlotOf(pLogic);
  CHouse* pHouse = pPlot->GetHouse();
  if (pLogic->GetState() == kNew) {
    Hide(pSprite);
    pSprite->SetClipRect(kPlayClip);
    pLogic->SetState(kWait);
  }
  switch (pLogic->GetState()) {
    case kWait: {
      Hide(pSprite);
      const int nModel = pPlot->GetHouseModel();
      if (JobStarted(pPlot, JOBTYPE_LANDSCAPE) && SetHouseLandscapeImageSet(pSprite, pPlot)) {
        Show(pSprite);
        pLogic->SetState(kShow);
      } else if ((nModel == 4 || nModel == 6) && JobStarted(pPlot, JOBTYPE_PAINT) && pHouse->IsLandscaped() &&
                 SetHouseLandscapeImageSet(pSprite, pPlot)) {
        // The garden stays in front of the wet paint: the background is
        // drawn without it and the sprite shows the finished garden.
        pHouse->SetLandscaped(false);
        g_MapMgr.DrawPlotToScreen(pPlot);
        pHouse->SetLandscaped(true);
        // The last image is the finished garden, kept in front while the paint is revealed.
        pSprite->SetLastImage();
        Show(pSprite);
        pLogic->SetState(kRepaint);
      }
      break;
    }
    case kShow:
      if (JobType(pPlot) == JOBTYPE_LANDSCAPE && SetRange(pSprite, pLogic)) {
        // The garden's frames follow job progress from 0 to 95 %.
        pSprite->SetImage(Utils_ScaleToRange(0, 95, int(pLogic->m_aryVars[V_FIRST]), int(pLogic->m_aryVars[V_LAST]),
                                             pPlot->GetJobCompletionPercent()));
        Show(pSprite);
      } else {
        Hide(pSprite);
        pLogic->SetState(kWait);
      }
      break;
    case kRepaint:
      // Once the paint job is over, the plot is redrawn with its garden and the sprite hides.
      if (JobType(pPlot) == JOBTYPE_PAINT) break;
      g_MapMgr.DrawPlotToScreen(pPlot);
      Hide(pSprite);
      pLogic->SetState(kWait);
      break;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Touch highlight and idle animation

int HouseTouchLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic || !PlotOf(pLogic)) return 0;
  CMapPlot* pPlot = PlotOf(pLogic);
  // Only lots and houses light up, and only while the radius is active and this plot is touched.
  const bool bTouched = pPlot->GetHouseType() <= HOUSE_TYPE_HOUSE && g_RadiusMgr.IsActivated() &&
                        g_RadiusMgr.IsTouchedPlot(pPlot);
  if (pLogic->GetState() == kNew) {
    Hide(pSprite);
    pSprite->SetClipRect(kPlayClip);
    pLogic->SetState(kWait);
  }
  if (pLogic->GetState() == kWait) {
    Hide(pSprite);
    if (!bTouched) return 1;
    SetHouseTouchImageSet(pSprite, pPlot);
    pLogic->SetState(kShow);
  }
  // Leaving play hides the highlight and sends it back to wait.
  if (!bTouched || Sim_GetPlaySubState() != SIM_SUBSTATE_PLAY) {
    Hide(pSprite);
    pLogic->SetState(kWait);
    return 1;
  }
  SetHouseTouchImageSet(pSprite, pPlot);
  // Hidden under the hover plot, so this highlight never shows on the plot being hovered.
  if (g_MapMgr.GetHoverPlot() == pPlot)
    Hide(pSprite);
  else
    Show(pSprite);
  return 1;
}

int HouseAniLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic || !PlotOf(pLogic)) return 0;
  CMapPlot* pPlot = PlotOf(pLogic);
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == kNew) {
    // -1 matches no model, so the first frame loads the set and animation.
    v[V_MEMO] = DWORD(-1);
    pSprite->SetClipRect(kPlayClip);
    pLogic->SetState(kShow);
  }
  const int nModel = pPlot->GetHouseModel();
  // A model change drops the old image and animation before loading the new model's, so a model
  // without an entry shows nothing.
  if (nModel != int(v[V_MEMO])) {
    pSprite->ClearImage();
    pSprite->ClearAni();
    if (CImageSet* pSet = g_MapMgr.GetHouseAniImageSet(nModel)) pSprite->SetImage(pSet);
    if (CAni* pAni = CMapMgr::GetHouseAniAni(nModel)) pSprite->SetAni(pAni, 0);
    v[V_MEMO] = DWORD(nModel);
  }
  // Hidden during any construction, even unstarted, and during a started demolition.
  if (JobType(pPlot) == JOBTYPE_CONSTRUCT || JobStarted(pPlot, JOBTYPE_DEMOLISH) || !pSprite->GetImageSet())
    Hide(pSprite);
  else
    Show(pSprite);
  if (pSprite->HasAni()) pSprite->UpdateAni();
  return 1;
}

// ---------------------------------------------------------------------------
// Earnings flight

int HouseAddValueToEarningsLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic = Begin(pObj, pSprite);
  if (!pLogic) return 0;
  if (pLogic->GetState() == LOGIC_STATE_DELETE) {
    // The number is touched only while the Trov is valid.
    if (g_Trov.IsValid()) RemoveNumber(pLogic);
    return 1;
  }
  CMapPlot* pPlot = PlotOf(pLogic);
  if (!pPlot) {
    pSprite->Remove();
    return 1;
  }
  DWORD* v = pLogic->m_aryVars;
  // Flight: make the number, wait 350 ms and then V_TIME1, fade in over 250 ms, wait 250 ms and
  // then V_TIME2, fly to the counter, land, fade out over 250 ms, remove.
  if (pLogic->GetState() == kNew) {
    v[V_NUMBER] = 0;
    pSprite->SetFlag(DYN_CALLONDELETE);
    pLogic->SetState(kMakeNumber);
  }
  CSprite* pNumber = NumberOf(pLogic);
  switch (pLogic->GetState()) {
    case kMakeNumber:
      if (!MakeNumber(pLogic, pPlot, "GAME_EARNINGS_NUMBERS", -1)) break;
      pLogic->SetTimeDelay(350);
      pLogic->SetState(kFadeInStart);
      break;
    case kFadeInStart:
      // Waits for the game time set by HouseLogics_SetEarningsTimes; an unset word is 0 and never
      // holds the number back.
      if (Now() < v[V_TIME1]) break;
      if (!pNumber) {
        pLogic->SetState(kWait);
        break;
      }
      HouseSounds_AddEarningsStart();
      StartStep(pLogic, 250, kFadeIn);
      [[fallthrough]];
    case kFadeIn:
      if (!pNumber) {
        pLogic->SetState(kWait);
      } else if (StepDone(pLogic)) {
        NumberAlpha(pNumber, false, 0);
        pLogic->SetTimeDelay(250);
        pLogic->SetState(kWaitTakeOff);
      } else {
        NumberAlpha(pNumber, true, Ramp(pLogic, 255, 0));
      }
      break;
    case kWaitTakeOff:
      if (Now() < v[V_TIME2]) break;
      if (!pNumber) {
        pSprite->Remove();
        break;
      }
      v[V_X0] = DWORD(pNumber->GetX());
      v[V_Y0] = DWORD(pNumber->GetY());
      // Lower plots fly longer: 200 ms plus the map y, with negative y taken as 0. Map y 300 gives
      // 500 ms.
      StartStep(pLogic, 200 + DWORD(pPlot->GetMapY() < 0 ? 0 : pPlot->GetMapY()), kFly);
      HouseSounds_AddEarningsFly();
      [[fallthrough]];
    case kFly:
      if (!pNumber) {
        pSprite->Remove();
        break;
      }
      if (!StepDone(pLogic)) {
        pNumber->SetX(Ramp(pLogic, int(v[V_X0]), HOUSE_EARNINGS_X));
        pNumber->SetY(Ramp(pLogic, int(v[V_Y0]), HOUSE_EARNINGS_Y));
        break;
      }
      pNumber->SetX(HOUSE_EARNINGS_X);
      pNumber->SetY(HOUSE_EARNINGS_Y);
      AddEarningsGlitter();
      HouseSounds_AddEarningsLand();
      // Added once, on landing, using the plot's value at that moment.
      g_User.AddCareerEarnings(pPlot->GetValue());
      StartStep(pLogic, 250, kFadeOut);
      break;
    case kFadeOut:
      if (!pNumber) {
        pLogic->SetState(kWait);
      } else if (StepDone(pLogic)) {
        NumberAlpha(pNumber, true, 255);
        pSprite->Remove();
      } else {
        NumberAlpha(pNumber, true, Ramp(pLogic, 0, 255));
      }
      break;
  }
  return 1;
}

// Both times are game times in ms and must be set before the number finishes fading in, or it will
// not wait for them.
void HouseLogics_SetEarningsTimes(CSprite* pCarrier, DWORD dwShowTime, DWORD dwTakeOffTime) {
  if (!pCarrier || !pCarrier->GetLogic()) return;
  pCarrier->GetLogic()->m_aryVars[V_TIME1] = dwShowTime;
  pCarrier->GetLogic()->m_aryVars[V_TIME2] = dwTakeOffTime;
}

void HouseLogics_Install() {
  // The names must match the logic strings passed to AddSprite, such as those of the bar and the
  // explosion made above.
  Logics_SetFunction("HouseJobLogic", HouseJobLogic);
  Logics_SetFunction("HouseJobBarLogic", HouseJobBarLogic);
  Logics_SetFunction("HouseStateLogic", HouseStateLogic);
  Logics_SetFunction("HouseUpgradeLogic", HouseUpgradeLogic);
  Logics_SetFunction("HouseWorkersLogic", HouseWorkersLogic);
  Logics_SetFunction("HouseConstructLogic", HouseConstructLogic);
  Logics_SetFunction("HouseDemolishLogic", HouseDemolishLogic);
  Logics_SetFunction("HouseDemolishExploLogic", HouseDemolishExploLogic);
  Logics_SetFunction("HousePriceLogic", HousePriceLogic);
  Logics_SetFunction("HousePrimeLogic", HousePrimeLogic);
  Logics_SetFunction("HouseInspectedLogic", HouseInspectedLogic);
  Logics_SetFunction("HousePermitLogic", HousePermitLogic);
  Logics_SetFunction("HouseDonateLogic", HouseDonateLogic);
  Logics_SetFunction("HouseAppealLogic", HouseAppealLogic);
  Logics_SetFunction("HouseAppealRingLogic", HouseAppealRingLogic);
  Logics_SetFunction("HousePaintLogic", HousePaintLogic);
  Logics_SetFunction("HouseLandscapeLogic", HouseLandscapeLogic);
  Logics_SetFunction("HouseTouchLogic", HouseTouchLogic);
  Logics_SetFunction("HouseLightningLogic", HouseLightningLogic);
  Logics_SetFunction("HouseAniLogic", HouseAniLogic);
  Logics_SetFunction("HouseAddValueToEarningsLogic", HouseAddValueToEarningsLogic);
}
