/*
 * Keeps one title-map sprite of each kind for a plot and runs the logics that animate them.
 * CTitleHouseSprites creates the sprites through the engine's dynamic manager, stores the plot in
 * each sprite's logic and remembers each sprite by its brand so it can remove it later. Every
 * logic first finds its sprite, logic and plot with Begin, then steps through a small state
 * machine driven by the plot's job type, job progress and plot state, picking image sets and
 * frames and showing or hiding the sprite. The demolition logic starts a separate explosion sprite
 * and waits for it through the explosion logic's done word. TitleHouseSprites_Register binds the
 * logics to the names used in kKinds, or clears them.
 */
#include "game/screens/TitleHouseSprites.h"

#include <cstdio>

#include "engine/core/Dynamic.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Logics.h"
#include "game/app/SpriteUtils.h"
#include "game/screens/TitleMapMgr.h"
#include "game/sim/HouseSounds.h"
#include "game/sim/SimClock.h"
#include "game/sim/SpriteSteps.h"

namespace {

// kNew is 0, the state every logic tests for on its first pass; kWait and kShow are this file's
// own steps, and the rest come from spritesteps.
const DWORD kNew = 0, kWait = 5, kShow = 15;
const DWORD kGrowStart = spritesteps::kStepGrowStart, kGrow = spritesteps::kStepGrow,
            kSettleStart = spritesteps::kStepSettleStart, kSettle = spritesteps::kStepSettle;
// The explosion's steps and the landscape logic's wait for the paint job to end.
const DWORD kExploStart = 38005, kExplo = 38006, kRepaint = 38011;
const DWORD kFadeOutStart = spritesteps::kStepFadeOutStart, kFadeOut = spritesteps::kStepFadeOut;

// Words of the logics (5 and 6 hold the timed step).
enum { V_MEMO, V_FIRST, V_LAST, V_LINK, V_DONE, V_REDRAW = 7, V_HOMEX, V_HOMEY };

// How a kind's sprite is made: its sprite id, its z layer and the name of the logic that drives
// it.
struct Kind {
  DWORD dwID;
  int z;
  const char* sLogic;
};
// Indexed by kind number, the same index CTitleHouseSprites uses for its brands.
const Kind kKinds[CTitleHouseSprites::NUM_KINDS] = {
    {TITLESPRITE_CONSTRUCT_ID, 40, "TitleHouseConstructLogic"},
    {TITLESPRITE_DEMOLISH_ID, 35, "TitleHouseDemolishLogic"},
    {TITLESPRITE_STATE_ID, 110, "TitleHouseStateLogic"},
    {TITLESPRITE_PRICE_ID, 112, "TitleHousePriceLogic"},
    {TITLESPRITE_APPEAL_ID, 105, "TitleHouseAppealLogic"},
    {TITLESPRITE_PAINT_ID, 10, "TitleHousePaintLogic"},
    {TITLESPRITE_LANDSCAPE_ID, 12, "TitleHouseLandscapeLogic"},
    {TITLESPRITE_ANI_ID, 15, "TitleHouseAniLogic"},
};

// Null while there is no engine or it is not valid, so callers can skip sprite work.
CTrov* Trov() { return g_pTrov && g_pTrov->IsValid() ? g_pTrov : nullptr; }

// The plot pointer that Add or the demolition logic stored in the logic's first user word.
CTitleMapPlot* PlotOf(CLogic* pLogic) { return static_cast<CTitleMapPlot*>(pLogic->m_pUser1); }

// The sprite, its logic and its plot, or false.
bool Begin(CDynamic* pObj, CSprite*& pSprite, CLogic*& pLogic, CTitleMapPlot*& pPlot) {
  // Anything that is not a sprite, has no logic or has no plot makes Begin fail, and the logic
  // returns 0.
  pSprite = dynamic_cast<CSprite*>(pObj);
  pLogic = pSprite ? pSprite->GetLogic() : nullptr;
  pPlot = pLogic ? PlotOf(pLogic) : nullptr;
  return pPlot != nullptr;
}

bool JobIs(CTitleMapPlot* pPlot, int nType) { return pPlot->GetJobType() == nType; }
bool JobStarted(CTitleMapPlot* pPlot, int nType) { return JobIs(pPlot, nType) && pPlot->IsJobStarted(); }
// True only when the sprite has an image set holding at least one image.
bool HasImages(CSprite* pSprite) { return pSprite->GetImageSet() && pSprite->GetImageSet()->GetFirstImage(); }

// Frame 0..95 % of the job: first .. last image of the sprite's set.
int JobFrame(CSprite* pSprite, CTitleMapPlot* pPlot) {
  // Maps the job's 0..95 percent onto the set's first..last image index, so the last frame is
  // reached at 95 percent.
  CImageSet* pSet = pSprite->GetImageSet();
  return Utils_ScaleToRange(0, 95, pSet->GetFirstImageIndex(), pSet->GetLastImageIndex(),
                            pPlot->GetJobCompletionPercent());
}

bool UseSet(CSprite* pSprite, CImageSet* pSet) {
  // Fails on a missing sprite or set and leaves the sprite's image unchanged.
  if (!pSprite || !pSet) return false;
  pSprite->SetImage(pSet);
  return true;
}

struct Reminder {
  int nState;
  const char* sAni;
};
// Plot states whose icon plays a reminder animation once shown; the for-sale state has an icon but
// no reminder.
const Reminder kReminders[] = {
    {PLOTSTATE_DAMAGED, "GAME_DAMAGEREMINDER"},
    {PLOTSTATE_OFFER, "GAME_OFFERREMINDER"},
    {PLOTSTATE_TAXES, "GAME_TAXREMINDER"},
    {PLOTSTATE_MAIL, "GAME_MAILREMINDER"},
};

}  // namespace

// ---------------------------------------------------------------------------
// The container

void CTitleHouseSprites::Clear() {
  // Only forgets the plot and the brands; it does not remove sprites, which Term does first.
  m_nPlotIndex = -1;
  for (DWORD& dw : m_aryBrands) dw = 0;
}

bool CTitleHouseSprites::Init(int nPlotIndex) {
  // A negative index is refused. Otherwise any earlier sprites are removed and every kind is
  // added; the result is true even when some kinds could not be added.
  if (nPlotIndex < 0) return false;
  Term();
  m_nPlotIndex = nPlotIndex;
  for (int k = 0; k < NUM_KINDS; k++) Add(k);
  return true;
}

void CTitleHouseSprites::Term() {
  for (int k = 0; k < NUM_KINDS; k++) Remove(k);
  Clear();
}

bool CTitleHouseSprites::Add(int nKind) {
  if (nKind < 0 || nKind >= NUM_KINDS) return false;
  // Adding a kind first removes its existing sprite, so there is never more than one sprite of a
  // kind.
  Remove(nKind);
  CTitleMapPlot* pPlot = GetPlot();
  if (!pPlot || !Trov()) return false;
  const Kind& k = kKinds[nKind];
  CSprite* pSprite =
      Trov()->GetDynamicMgr()->AddSprite(k.dwID, pPlot->GetMapX(), pPlot->GetMapY(), k.z, k.sLogic, 0);
  if (!pSprite) return false;
  // The plot is stored in the new sprite's logic so Begin can find it.
  if (pSprite->GetLogic()) pSprite->GetLogic()->m_pUser1 = pPlot;
  // The brand identifies the sprite later; 0 means that kind has no sprite.
  m_aryBrands[nKind] = pSprite->GetBrand();
  return true;
}

void CTitleHouseSprites::Remove(int nKind) {
  // Does nothing for a bad kind, an empty slot or a missing engine; otherwise the sprite is
  // removed by brand and the slot emptied.
  if (nKind < 0 || nKind >= NUM_KINDS || !m_aryBrands[nKind] || !Trov()) return;
  Utils_RemoveSpriteBrand(m_aryBrands[nKind], false);
  m_aryBrands[nKind] = 0;
}

CTitleMapPlot* CTitleHouseSprites::GetPlot() const { return g_TitleMapMgr.GetPlotAtIndex(m_nPlotIndex); }

// ---------------------------------------------------------------------------
// Helpers

bool TitleIsIconState(int nState) {
  // The plot states that show an icon over the house.
  return nState == PLOTSTATE_DAMAGED || nState == PLOTSTATE_FORSALE || nState == PLOTSTATE_OFFER ||
         nState == PLOTSTATE_TAXES || nState == PLOTSTATE_MAIL;
}

bool TitleSetImageSetForPlotState(CSprite* pSprite, CTitleMapPlot* pPlot) {
  if (!pSprite || !pPlot) return false;
  // Any state without an icon gets the empty icon set; the for-sale icon is blue for owner 1 and
  // red for any other owner.
  const char* sSet = "GAME_HOUSES_ICONS_NOTHING";
  switch (pPlot->GetState()) {
    case PLOTSTATE_DAMAGED: sSet = "GAME_HOUSES_ICONS_DAMAGED"; break;
    case PLOTSTATE_FORSALE:
      sSet = pPlot->GetOwner() == 1 ? "GAME_HOUSES_ICONS_FORSALE_BLUE" : "GAME_HOUSES_ICONS_FORSALE_RED";
      break;
    case PLOTSTATE_OFFER: sSet = "GAME_HOUSES_ICONS_BUYOFFER"; break;
    case PLOTSTATE_TAXES: sSet = "GAME_HOUSES_ICONS_TAXES"; break;
    case PLOTSTATE_MAIL: sSet = "GAME_HOUSES_ICONS_MAIL"; break;
  }
  pSprite->SetImage(sSet);
  return true;
}

bool TitleSetHouseConstructImageSet(CSprite* pSprite, CTitleMapPlot* pPlot) {
  return pPlot && UseSet(pSprite, g_TitleMapMgr.GetHouseConstructImageSet(pPlot->GetJobData()));
}

bool TitleSetHouseDemolishImageSet(CSprite* pSprite, CTitleMapPlot* pPlot) {
  if (!pPlot) return false;
  CImageSet* pSet = g_TitleMapMgr.GetHouseDemolishImageSet(pPlot->GetHouseModel());
  // A house model without its own demolition set falls back to the set of model 1.
  return UseSet(pSprite, pSet ? pSet : g_TitleMapMgr.GetHouseDemolishImageSet(1));
}

bool TitleSetHousePaintImageSet(CSprite* pSprite, CTitleMapPlot* pPlot) {
  return pPlot && UseSet(pSprite, g_TitleMapMgr.GetHousePaintImageSet(pPlot->GetHouseModel()));
}

bool TitleSetHouseLandscapeImageSet(CSprite* pSprite, CTitleMapPlot* pPlot) {
  return pPlot && UseSet(pSprite, g_TitleMapMgr.GetHouseLandscapeImageSet(pPlot->GetHouseModel()));
}

bool TitleGetPaintClipAdjustmentsForHouseModel(int nModel, int& nLeft, int& nRight) {
  nLeft = 0;
  // Only model 1 trims the paint sweep, by 9 pixels on the right.
  nRight = nModel == 1 ? 9 : 0;
  return true;
}

// The title's icons appear without a sound.
void TitlePlayStateSound(int) {}

// ---------------------------------------------------------------------------
// The logics

int TitleHouseConstructLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic;
  CTitleMapPlot* pPlot;
  if (!Begin(pObj, pSprite, pLogic, pPlot)) return 0;
  // A new logic is hidden and moved to kWait, and the wait case below runs in the same pass.
  if (pLogic->GetState() == kNew) {
    spritesteps::Hide(pSprite);
    pLogic->SetState(kWait);
  }
  if (pLogic->GetState() == kWait) {
    spritesteps::Hide(pSprite);
    // Stays hidden until a construction job has started on the plot.
    if (!JobStarted(pPlot, JOBTYPE_CONSTRUCT)) return 1;
    TitleSetHouseConstructImageSet(pSprite, pPlot);
    spritesteps::Show(pSprite);
    pLogic->SetState(kShow);
    return 1;
  }
  // While the construction lasts, the frame follows its progress; when the job ends or the set has
  // no images, the sprite hides and waits again.
  if (JobIs(pPlot, JOBTYPE_CONSTRUCT) && HasImages(pSprite)) {
    pSprite->SetImage(JobFrame(pSprite, pPlot));
    spritesteps::Show(pSprite);
  } else {
    spritesteps::Hide(pSprite);
    pLogic->SetState(kWait);
  }
  return 1;
}

int TitleHouseDemolishLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic;
  CTitleMapPlot* pPlot;
  if (!Begin(pObj, pSprite, pLogic, pPlot)) return 0;
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == kNew) {
    spritesteps::Hide(pSprite);
    pLogic->SetState(kWait);
  }
  if (pLogic->GetState() == kWait) {
    spritesteps::Hide(pSprite);
    if (!JobStarted(pPlot, JOBTYPE_DEMOLISH)) return 1;
    TitleSetHouseDemolishImageSet(pSprite, pPlot);
    // The link to the explosion is cleared first, so no explosion is waited for when its sprite
    // cannot be made.
    v[V_LINK] = 0;
    // The explosion is placed at the house sprite's position on layer 38, gets the same plot and
    // is remembered by its brand.
    if (CSprite* pExplo = Trov() ? Trov()->GetDynamicMgr()->AddSprite(TITLESPRITE_EXPLO_ID, pSprite->GetX(),
                                                                       pSprite->GetY(), 38,
                                                                       "TitleHouseDemolishExploLogic", 0)
                                 : nullptr) {
      if (pExplo->GetLogic()) pExplo->GetLogic()->m_pUser1 = pPlot;
      v[V_LINK] = pExplo->GetBrand();
    }
    pLogic->SetState(kShow);
    return 1;
  }
  // The house stays in the picture until the explosion takes it off.
  CSprite* pExplo = v[V_LINK] && Trov() ? Trov()->GetDynamicMgr()->GetSpriteFromBrand(v[V_LINK]) : nullptr;
  // The house stays hidden until the explosion raises its done word, which it does when it redraws
  // the plot.
  if (pExplo && pExplo->GetLogic() && !pExplo->GetLogic()->m_aryVars[V_DONE]) {
    spritesteps::Hide(pSprite);
    return 1;
  }
  // The sprite hides and waits again once the demolition ends or the set has no images.
  if (!JobIs(pPlot, JOBTYPE_DEMOLISH) || !HasImages(pSprite)) {
    spritesteps::Hide(pSprite);
    pLogic->SetState(kWait);
    return 1;
  }
  const int nModel = pPlot->GetHouseModel();
  CImageSet* pSet = pSprite->GetImageSet();
  // Models above 1 end on frame 7; model 1 uses its set up to the last image.
  const int nLast = nModel > 1 ? 7 : pSet->GetLastImageIndex();
  const int f = Utils_ScaleToRange(0, 95, pSet->GetFirstImageIndex(), nLast, pPlot->GetJobCompletionPercent());
  // Larger buildings end in the rubble of the smaller ones.
  if (nModel > 7 && f == 3)
    UseSet(pSprite, g_TitleMapMgr.GetHouseDemolishImageSet(7));
  else if (nModel >= 2 && nModel <= 6 && f == 4)
    UseSet(pSprite, g_TitleMapMgr.GetHouseDemolishImageSet(1));
  // The frame is set on the set in use, which the two lines above may have just switched to the
  // rubble of a smaller model.
  pSprite->SetImage(f);
  spritesteps::Show(pSprite);
  return 1;
}

int TitleHouseDemolishExploLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic;
  CTitleMapPlot* pPlot;
  if (!Begin(pObj, pSprite, pLogic, pPlot)) return 0;
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == kNew) {
    // Too late for a bang: the demolition shows at once.
    if (pPlot->GetJobCompletionPercent() > 10) {
      // When the demolition is already past 10 percent, the explosion sprite removes itself
      // without playing.
      spritesteps::Hide(pSprite);
      pSprite->Remove();
      return 1;
    }
    // The explosion is raised 32 pixels above the house's position.
    pSprite->AddY(-32);
    spritesteps::Hide(pSprite);
    pLogic->SetState(kExploStart);
  }
  if (pLogic->GetState() == kExploStart) {
    // Retried on every pass until the explosion set loads and holds images.
    if (!pSprite->SetImage("GAME_HOUSES_EXPLO") || !HasImages(pSprite)) return 1;
    v[V_FIRST] = DWORD(pSprite->GetImageSet()->GetFirstImageIndex());
    v[V_LAST] = DWORD(pSprite->GetImageSet()->GetLastImageIndex());
    // The explosion runs for 1000 ms; the plot is redrawn 300 ms after its start.
    spritesteps::StartStep(pLogic, 1000, kExplo);
    v[V_REDRAW] = g_dwGameTime + 300;
    v[V_DONE] = 0;
    HouseSounds_TitleDemolishExplo();
  }
  if (pLogic->GetState() == kExplo) {
    // The plot is redrawn once, and the done word releases the house sprite of the demolition
    // logic.
    if (g_dwGameTime >= v[V_REDRAW] && !v[V_DONE]) {
      v[V_DONE] = 1;
      g_TitleMapMgr.DrawPlotToScreen(pPlot);
    }
    // The sprite removes itself when its step ends; until then the frame ramps from the set's
    // first to its last image.
    if (spritesteps::StepDone(pLogic)) {
      pSprite->Remove();
      return 1;
    }
    pSprite->SetImage(spritesteps::Ramp(pLogic, int(v[V_FIRST]), int(v[V_LAST])));
    spritesteps::Show(pSprite);
  }
  return 1;
}

int TitleHouseStateLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic;
  CTitleMapPlot* pPlot;
  if (!Begin(pObj, pSprite, pLogic, pPlot)) return 0;
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == kNew) {
    // -1 marks that no plot state is shown yet.
    v[V_MEMO] = DWORD(-1);
    pLogic->SetState(kWait);
  }
  switch (pLogic->GetState()) {
    case kWait:
      spritesteps::Hide(pSprite);
      // Only the icon states start the pop-in; the state shown is remembered in V_MEMO.
      if (!TitleIsIconState(pPlot->GetState())) break;
      v[V_MEMO] = DWORD(pPlot->GetState());
      TitleSetImageSetForPlotState(pSprite, pPlot);
      pLogic->SetState(kGrowStart);
      break;
    case kGrowStart:
      // The sound is played once on entering the pop-in, which then runs through the grow and
      // settle steps.
      TitlePlayStateSound(int(v[V_MEMO]));
      [[fallthrough]];
    case kGrow:
    case kSettleStart:
    case kSettle:
      // Until the pop-in is done the logic stays in these steps; then the remembered state's
      // reminder animation, if it has one, is started.
      if (!spritesteps::PopIn(pSprite, pLogic, 12)) break;
      for (const Reminder& r : kReminders)
        if (int(v[V_MEMO]) == r.nState) pSprite->SetAni(r.sAni, 0);
      pLogic->SetState(kShow);
      break;
    case kShow:
      spritesteps::Show(pSprite);
      // The reminder animation advances only while the simulation is in its play substate.
      if (pSprite->HasAni() && Sim_GetPlaySubState() == SIM_SUBSTATE_PLAY) pSprite->UpdateAni();
      // The icon stays until the plot state differs from the remembered one, then fades out over
      // 250 ms back to kWait, where a new icon state can pop in.
      if (pPlot->GetState() == int(v[V_MEMO])) break;
      pSprite->ClearAni();
      pLogic->SetState(kFadeOutStart);
      break;
    case kFadeOutStart:
    case kFadeOut:
      spritesteps::RunFadeOut(pSprite, pLogic, 250, kWait);
      break;
  }
  return 1;
}

// The price sprite is kept without doing anything.
int TitleHousePriceLogic(CDynamic*) { return 1; }

int TitleHouseAppealLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic;
  CTitleMapPlot* pPlot;
  if (!Begin(pObj, pSprite, pLogic, pPlot)) return 0;
  if (pLogic->GetState() == kNew) {
    // The start position is kept in the logic's words, but every pass places the sprite 47 pixels
    // left of and 55 below the plot's map point.
    pLogic->m_aryVars[V_HOMEX] = DWORD(pSprite->GetX());
    pLogic->m_aryVars[V_HOMEY] = DWORD(pSprite->GetY());
    spritesteps::Hide(pSprite);
    pLogic->SetState(kShow);
  }
  pSprite->SetX(pPlot->GetMapX() - 47);
  pSprite->SetY(pPlot->GetMapY() + 55);
  // The appeal sprite is hidden while the house's appeal is 0.
  if (pPlot->GetHouse()->GetAppeal() == 0)
    spritesteps::Hide(pSprite);
  else
    spritesteps::Show(pSprite);
  return 1;
}

int TitleHousePaintLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic;
  CTitleMapPlot* pPlot;
  if (!Begin(pObj, pSprite, pLogic, pPlot)) return 0;
  if (pLogic->GetState() == kNew) {
    spritesteps::Hide(pSprite);
    pLogic->SetState(kWait);
  }
  if (pLogic->GetState() == kWait) {
    spritesteps::Hide(pSprite);
    // Waits hidden until a paint job has started; then the set for the house model is chosen and
    // the sweep begins in the same pass.
    if (!JobStarted(pPlot, JOBTYPE_PAINT)) return 1;
    TitleSetHousePaintImageSet(pSprite, pPlot);
    pLogic->SetState(kShow);
  }
  CImage* pFirst = pSprite->GetImageSet() ? pSprite->GetImageSet()->GetFirstImage() : nullptr;
  // The sprite hides and waits again once the paint job ends or the set has no first image.
  if (!JobIs(pPlot, JOBTYPE_PAINT) || !pFirst) {
    spritesteps::Hide(pSprite);
    pLogic->SetState(kWait);
    return 1;
  }
  // The new colour sweeps from the left edge to the right.
  const int w = pFirst->GetWidth(), hw = pFirst->GetHalfWidth();
  int nLeft = 0, nRight = 0;
  TitleGetPaintClipAdjustmentsForHouseModel(pPlot->GetHouseModel(), nLeft, nRight);
  // The sweep's reach runs from the left trim to the width less the right trim over 0..97 percent
  // of the job.
  const int c = Utils_ScaleToRange(0, 97, nLeft, w - nRight, pPlot->GetJobCompletionPercent());
  // The right clip edge is the sprite's x plus the reach less half the image width, so the new
  // colour shows only left of the sweep; 767 is the bottom of the clip.
  pSprite->SetClipRect(0, 0, pSprite->GetX() + c - hw, 767);
  // The frame shown is the plot's job data.
  pSprite->SetImage(pPlot->GetJobData());
  spritesteps::Show(pSprite);
  return 1;
}

int TitleHouseLandscapeLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic;
  CTitleMapPlot* pPlot;
  if (!Begin(pObj, pSprite, pLogic, pPlot)) return 0;
  CTitleHouse* pHouse = pPlot->GetHouse();
  if (pLogic->GetState() == kNew) {
    spritesteps::Hide(pSprite);
    pLogic->SetState(kWait);
  }
  switch (pLogic->GetState()) {
    case kWait: {
      spritesteps::Hide(pSprite);
      const int nModel = pPlot->GetHouseModel();
      // A started landscape job shows the garden growing in kShow.
      if (JobStarted(pPlot, JOBTYPE_LANDSCAPE)) {
        TitleSetHouseLandscapeImageSet(pSprite, pPlot);
        spritesteps::Show(pSprite);
        pLogic->SetState(kShow);
      } else if ((nModel == 4 || nModel == 6) && JobStarted(pPlot, JOBTYPE_PAINT) && pHouse->IsLandscaped()) {
        // The garden stays in front of the wet paint: the picture is drawn
        // without it and the sprite shows the finished garden.
        pHouse->SetLandscaped(false);
        // The plot is redrawn without its garden, and the flag is set back at once, so only the
        // screen picture lacks it.
        g_TitleMapMgr.DrawPlotToScreen(pPlot);
        pHouse->SetLandscaped(true);
        TitleSetHouseLandscapeImageSet(pSprite, pPlot);
        // The last image of the landscape set is the finished garden, shown over the paint until
        // the paint job ends.
        pSprite->SetLastImage();
        spritesteps::Show(pSprite);
        pLogic->SetState(kRepaint);
      }
      break;
    }
    case kShow:
      // The frame follows the landscape job's progress; when the job ends or the set has no
      // images, the sprite hides and waits.
      if (JobIs(pPlot, JOBTYPE_LANDSCAPE) && HasImages(pSprite)) {
        pSprite->SetImage(JobFrame(pSprite, pPlot));
        spritesteps::Show(pSprite);
      } else {
        spritesteps::Hide(pSprite);
        pLogic->SetState(kWait);
      }
      break;
    case kRepaint:
      // Once the paint job is over, the plot is redrawn, now with its garden, and the sprite
      // hides.
      if (JobIs(pPlot, JOBTYPE_PAINT)) break;
      g_TitleMapMgr.DrawPlotToScreen(pPlot);
      spritesteps::Hide(pSprite);
      pLogic->SetState(kWait);
      break;
  }
  return 1;
}

int TitleHouseAniLogic(CDynamic* pObj) {
  CSprite* pSprite;
  CLogic* pLogic;
  CTitleMapPlot* pPlot;
  if (!Begin(pObj, pSprite, pLogic, pPlot)) return 0;
  DWORD* v = pLogic->m_aryVars;
  if (pLogic->GetState() == kNew) {
    v[V_MEMO] = DWORD(-1);
    pLogic->SetState(kShow);
  }
  const int nModel = pPlot->GetHouseModel();
  // The image set and animation are rebuilt only when the house model changes; the -1 set on the
  // first pass forces the first build.
  if (nModel != int(v[V_MEMO])) {
    pSprite->ClearImage();
    pSprite->ClearAni();
    if (CImageSet* pSet = g_TitleMapMgr.GetHouseAniImageSet(nModel)) pSprite->SetImage(pSet);
    if (CAni* pAni = CTitleMapMgr::GetHouseAniAni(nModel)) pSprite->SetAni(pAni, 0);
    v[V_MEMO] = DWORD(nModel);
  }
  // Hidden for the whole of a construction job and while a started demolition runs; shown
  // otherwise.
  if (JobIs(pPlot, JOBTYPE_CONSTRUCT) || JobStarted(pPlot, JOBTYPE_DEMOLISH))
    spritesteps::Hide(pSprite);
  else
    spritesteps::Show(pSprite);
  if (pSprite->HasAni()) pSprite->UpdateAni();
  return 1;
}

// With bOn false every logic name is bound to nullptr, which takes the logics out again.
void TitleHouseSprites_Register(bool bOn) {
  const struct {
    const char* sName;
    LOGICFUNC pFunc;
  } kLogics[] = {
      {"TitleHouseConstructLogic", TitleHouseConstructLogic},
      {"TitleHouseDemolishLogic", TitleHouseDemolishLogic},
      {"TitleHouseDemolishExploLogic", TitleHouseDemolishExploLogic},
      {"TitleHouseStateLogic", TitleHouseStateLogic},
      {"TitleHousePriceLogic", TitleHousePriceLogic},
      {"TitleHouseAppealLogic", TitleHouseAppealLogic},
      {"TitleHousePaintLogic", TitleHousePaintLogic},
      {"TitleHouseLandscapeLogic", TitleHouseLandscapeLogic},
      {"TitleHouseAniLogic", TitleHouseAniLogic},
  };
  // These names must match the logic names in kKinds and the one the demolition logic gives its
  // explosion sprite.
  for (const auto& l : kLogics) Logics_SetFunction(l.sName, bOn ? l.pFunc : nullptr);
}
