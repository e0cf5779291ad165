/*
 * Drives searchlight beam sprites through a small state machine that SpotlightLogic runs for each
 * beam. Each beam's logic owns a CZepFuncCombine path in m_pUser1 holding one lemniscate. After
 * setup, Place samples that path at the game time on every call and turns it into a screen
 * position and a clip that depends on whether the scores screen is current. The Tim_ functions
 * switch a beam's state and stamp start and end times in the logic's words. SpotlightLogic then
 * eases alpha and frame delay between those times and chains the pause, fade-in, spin and active
 * states.
 */
#include "game/hints/Spotlights.h"

#include "engine/core/Dynamic.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Logics.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "lib/funcs/ZepFuncCombine.h"
#include "lib/funcs/ZepFuncLemniscate.h"
#include "lib/std/ZepRand.h"

int g_nSpotlightCounter = 0;

namespace {

const int kPatternType = 2;
const int kPeriodMs = 7000;
const double kSize = 300;
const int kTableSize = 50000;
const int kOffsetX = 350;
const int kOffsetY = 68;
const int kScoresRaise = 12;
// On the scores screen the beams light the sky above the map tabs (their
// tops at y 126) and never fall on them.
const int kScoresClipBottom = 125;

// The logic's words.
enum { kVarPattern, kVarPeriod, kVarSpotStart, kVarSpotEnd, kVarNext };

// Null until Tim_CreateAndInitPatternFunc runs, and null again after ReleaseSpotlightPath.
CZepFuncCombine* Path(CLogic* pLogic) { return static_cast<CZepFuncCombine*>(pLogic->m_pUser1); }

// Nulling the pointer after the delete lets this run again, from a re-init or the delete state,
// without freeing the path twice.
void ReleaseSpotlightPath(CLogic* pLogic) {
  delete Path(pLogic);
  pLogic->m_pUser1 = nullptr;
}

bool OnScoresScreen() { return g_StateMgr.GetCurStateID() == GAMESTATE_SCORES; }

// The beam's place on its path at the game time; the clip follows the
// screen it is on.
void Place(CSprite* pSprite, CLogic* pLogic) {
  CZepFuncCombine* pPath = Path(pLogic);
  // Before setup there is no path, and the sprite keeps its position.
  if (!pPath) return;
  double px = 0, py = 0;
  pPath->GetPos(double(g_dwGameTime), px, py);
  const bool bScores = OnScoresScreen();
  pSprite->SetX(int(px + kOffsetX));
  // Dividing py by 4 flattens the eight to a quarter of its height; e.g. py = 100 puts the beam at
  // y 93, or 81 on the scores screen.
  pSprite->SetY(int(py / 4 + kOffsetY) - (bScores ? kScoresRaise : 0));
  pSprite->SetClipRect(0, 0, 1023, bScores ? kScoresClipBottom : 128);
}

CLogic* LogicOf(CSprite* pSprite) { return pSprite ? pSprite->GetLogic() : nullptr; }

// A timed state from now to dwEnd.
void Begin(CLogic* pLogic, DWORD dwState, DWORD dwEnd) {
  pLogic->SetState(dwState);
  pLogic->m_aryVars[kVarSpotStart] = g_dwGameTime;
  pLogic->m_aryVars[kVarSpotEnd] = dwEnd;
}

}  // namespace

void AddSpotlights(int n) {
  // Restarting at 0 makes each batch's first beam start at the current time and turn the same way
  // as in every other batch.
  g_nSpotlightCounter = 0;
  CDynamicMgr* pDyn = g_pTrov ? g_pTrov->GetDynamicMgr() : nullptr;
  if (!pDyn) return;
  for (int i = 0; i < n; i++) pDyn->AddSprite(SPOTLIGHT_SPRITE_ID, 0, 0, 0, "SpotlightLogic", 0);
  Utils_UpdateSpriteLogicFunctionForID(SPOTLIGHT_SPRITE_ID);
  // The first pass finds each beam in SPOTLIGHT_NEW, builds its path and leaves it hidden in
  // SPOTLIGHT_ACTIVE; the second pass places it and shows it.
  Utils_UpdateSpriteLogicFunctionForID(SPOTLIGHT_SPRITE_ID);
}

void Tim_CreateAndInitPatternFunc(CSprite* pSprite, CLogic* pLogic) {
  // Any earlier path is freed first, so calling this again rebuilds the path instead of leaking
  // the old one.
  ReleaseSpotlightPath(pLogic);
  const int n = Utils_GetNumSpritesWithID(SPOTLIGHT_SPRITE_ID);
  const int nCounter = g_nSpotlightCounter++;
  // Each beam starts period / count earlier than the one before it: with 4 beams the step is 1750
  // ms, so the third beam (counter 2) is 3500 ms, half a turn, ahead of the first. With no beams
  // found the step is 0.
  const double dStart = double(g_dwGameTime) - double(nCounter) * double(n > 0 ? kPeriodMs / n : 0);
  CZepFuncLemniscate* pEight = new CZepFuncLemniscate;
  // The path is centred on the sprite's position at this call, and the counter's parity sets the
  // alternating flag, so neighbouring beams turn opposite ways.
  pEight->Init(dStart, pSprite->GetX(), pSprite->GetY(), kSize, kPeriodMs, 0.0, (nCounter & 1) != 0, true, true,
               kTableSize);
  CZepFuncCombine* pPath = new CZepFuncCombine;
  pPath->Init(10, true);
  // If the combiner refuses the lemniscate, it is deleted here; otherwise it stays with the
  // combiner.
  if (!pPath->AddFunc(pEight)) delete pEight;
  pLogic->m_pUser1 = pPath;
}

void Tim_OnInit(CSprite* pSprite, CLogic* pLogic) {
  pSprite->SetImage("GAME_SPOTLIGHT", 1);
  pSprite->SetFlag(DYN_CALLONDELETE);
  pSprite->SetDrawFlag(VISUAL_ADDITIVE);
  pSprite->SetAni("GAME_CYCLE100", 0);
  pLogic->m_aryVars[kVarPattern] = kPatternType;
  pLogic->m_aryVars[kVarPeriod] = kPeriodMs;
  Tim_CreateAndInitPatternFunc(pSprite, pLogic);
  // The clip is set here because Place does not run on the call that initialises the beam.
  pSprite->SetClipRect(0, 0, 1023, OnScoresScreen() ? kScoresClipBottom : 128);
}

void Tim_OnActive(CSprite*, CLogic*) {}

void Tim_SetActive(CSprite* pSprite) {
  CLogic* pLogic = LogicOf(pSprite);
  if (!pLogic) return;
  pSprite->ClearDrawFlag(VISUAL_HIDDEN | VISUAL_ALPHA);
  pLogic->SetState(SPOTLIGHT_ACTIVE);
  // Zeroed times mark that no timed state is running.
  pLogic->m_aryVars[kVarSpotStart] = pLogic->m_aryVars[kVarSpotEnd] = 0;
}

void Tim_SetPaused(CSprite* pSprite, DWORD dwUntil, DWORD dwNextState) {
  CLogic* pLogic = LogicOf(pSprite);
  if (!pLogic) return;
  pLogic->SetState(SPOTLIGHT_PAUSED);
  // The pause reuses the start word to hold its end time, which SPOTLIGHT_PAUSED compares with the
  // game time.
  pLogic->m_aryVars[kVarSpotStart] = dwUntil;
  pLogic->m_aryVars[kVarNext] = dwNextState;
}

void Tim_EndPaused(CSprite* pSprite) {
  CLogic* pLogic = LogicOf(pSprite);
  if (!pLogic) return;
  // Both follow-up states run for 333 ms from now; any other stored next state leaves the beam in
  // SPOTLIGHT_PAUSED.
  if (pLogic->m_aryVars[kVarNext] == SPOTLIGHT_FADEIN) Tim_SetFadeIn(pSprite, g_dwGameTime + 333);
  if (pLogic->m_aryVars[kVarNext] == SPOTLIGHT_FADEOUT) Tim_SetFadeOut(pSprite, g_dwGameTime + 333);
}

void Tim_SetFadeIn(CSprite* pSprite, DWORD dwEnd) {
  CLogic* pLogic = LogicOf(pSprite);
  if (!pLogic) return;
  pSprite->SetFlag(DYN_NOHITTEST);
  pSprite->ClearDrawFlag(VISUAL_HIDDEN);
  pSprite->SetAlphaValue(255);
  pSprite->SetDrawFlag(VISUAL_ALPHA);
  Begin(pLogic, SPOTLIGHT_FADEIN, dwEnd);
}

void Tim_SetFadeOut(CSprite* pSprite, DWORD dwEnd) {
  CLogic* pLogic = LogicOf(pSprite);
  if (!pLogic) return;
  pSprite->ClearFlag(DYN_NOHITTEST);
  pSprite->ClearDrawFlag(VISUAL_HIDDEN);
  Begin(pLogic, SPOTLIGHT_FADEOUT, dwEnd);
}

void Tim_SetSpinning(CSprite* pSprite, DWORD dwEnd) {
  CLogic* pLogic = LogicOf(pSprite);
  if (!pLogic) return;
  pSprite->SetFlag(DYN_NOHITTEST);
  pSprite->ClearDrawFlag(VISUAL_HIDDEN | VISUAL_ALPHA);
  Begin(pLogic, SPOTLIGHT_SPIN, dwEnd);
}

int SpotlightLogic(CDynamic* pObj) {
  CSprite* pSprite = dynamic_cast<CSprite*>(pObj);
  CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
  if (!pSprite || !pLogic) return 0;
  const DWORD dwNow = g_dwGameTime;
  DWORD* v = pLogic->m_aryVars;
  // A new beam has no path yet, so placement waits until Tim_OnInit has built one.
  if (pLogic->GetState() != SPOTLIGHT_NEW) Place(pSprite, pLogic);
  switch (pLogic->GetState()) {
    case SPOTLIGHT_NEW:
      Tim_OnInit(pSprite, pLogic);
      pSprite->SetDrawFlag(VISUAL_HIDDEN);
      pLogic->SetState(SPOTLIGHT_ACTIVE);
      break;
    case SPOTLIGHT_ACTIVE:
      pSprite->ClearDrawFlag(VISUAL_HIDDEN);
      Tim_OnActive(pSprite, pLogic);
      break;
    case SPOTLIGHT_WAIT:
      pSprite->UpdateAni();
      // Each call in the wait state starts a 500 ms pause, after which the beam fades in.
      Tim_SetPaused(pSprite, dwNow + 500, SPOTLIGHT_FADEIN);
      break;
    case SPOTLIGHT_PAUSED:
      if (dwNow >= v[kVarSpotStart]) Tim_EndPaused(pSprite);
      break;
    case SPOTLIGHT_FADEIN:
      pSprite->UpdateAni();
      // Alpha runs from 255 at the start time to 0 at the end and is clamped beyond either end;
      // halfway through a 1000 ms fade it is about 127.
      pSprite->SetAlphaValue(BYTE(Utils_ScaleToRange(int64_t(v[kVarSpotStart]), int64_t(v[kVarSpotEnd]), int64_t(255),
                                                     int64_t(0), int64_t(dwNow))));
      if (dwNow >= v[kVarSpotEnd]) Tim_SetActive(pSprite);
      break;
    case SPOTLIGHT_SPIN: {
      int nFirst = 0, nLast = 0;
      pSprite->GetImageRange(nFirst, nLast);
      // The spin stops only once its time is up and the frame cycle is back on the first image, so
      // the beam never hides mid-cycle. It then stays hidden for a random 1 to 2.5 seconds before
      // fading in.
      if (dwNow >= v[kVarSpotEnd] && pSprite->GetImageNum() == nFirst) {
        pSprite->SetDrawFlag(VISUAL_HIDDEN);
        pSprite->ClearDrawFlag(VISUAL_ALPHA);
        Tim_SetPaused(pSprite, dwNow + DWORD(Zep_GetRandom(1000, 2500)), SPOTLIGHT_FADEIN);
        break;
      }
      if (pSprite->GetImageNum() >= nLast)
        pSprite->SetFirstImage();
      else
        pSprite->IncImage();
      const int64_t nStart = v[kVarSpotStart], nEnd = v[kVarSpotEnd];
      // The spin slows down and the beam fades over its last part.
      const int64_t nDelay = Utils_ScaleToRange(nStart, nEnd, int64_t(-10), int64_t(30), int64_t(dwNow));
      // The delay goes from -10 to 30 across the span and is applied only once it is positive,
      // after the first quarter; in a 4000 ms spin it is 10 at 2000 ms.
      if (nDelay > 0) pLogic->SetTimeDelay(DWORD(nDelay));
      // Alpha climbs from -100 to 255 and is used only once it is above 0, a little past 28% of
      // the span; before that the beam is drawn without alpha, as Tim_SetSpinning left it.
      const int64_t nAlpha = Utils_ScaleToRange(nStart, nEnd, int64_t(-100), int64_t(255), int64_t(dwNow));
      if (nAlpha > 0) {
        pSprite->SetAlphaValue(BYTE(nAlpha));
        pSprite->SetDrawFlag(VISUAL_ALPHA);
      }
      break;
    }
    case SPOTLIGHT_DELETE:
      // Frees the path when the beam reaches its delete state.
      ReleaseSpotlightPath(pLogic);
      break;
    default:
      break;
  }
  // The result is 0 only for an object that is not a sprite with a logic.
  return 1;
}

void SpotlightLogic_Register() { Logics_SetFunction("SpotlightLogic", SpotlightLogic); }
void SpotlightLogic_Unregister() { Logics_SetFunction("SpotlightLogic", nullptr); }
