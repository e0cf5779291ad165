/*
 * Runs the end-of-level and game-over presentations. The mode manager keeps a mode of 0 or 1,
 * saves and loads it, and adds the sign sprites. Sprite logic functions, registered by name in
 * ModeLogics_Install, then drive each sprite as a state machine, one state step per call. Each
 * logic keeps its timing in its logic's word array: a slide stores start and end game times with
 * from and to values, read back against g_dwGameTime. The end-of-level sign slides up, adds the
 * rating bar, the glow and sixty stars, and waits for a click or key. It then slides out and posts
 * PLAYCMD_NEXTLEVEL_POSTED, while the chosen rating and the star stop flag stay as file-wide state
 * shared by these logics.
 */
#include "game/sim/ModeMgr.h"

#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/LogicLinks.h"
#include "game/app/Logics.h"
#include "game/app/Sounds.h"
#include "game/app/SpriteUtils.h"
#include "game/sim/SimClock.h"
#include "game/sim/SimRecord.h"
#include "lib/std/ZepRand.h"
#include "platform/WinInput.h"

// The end-level sign's logic checks this for null before asking the manager to redraw the sign.
CModeMgr* g_pModeMgr = nullptr;

namespace {

// The rating chosen on the rating bar, and the flag that ends the stars.
int s_nRating = 0;
// Set by LevelStopStars and cleared by LevelAddStars; stars poll it and remove themselves once it
// is set.
bool s_bStopStars = false;

// The sign starts at Y 1368, below the clip rectangle's bottom of 726, so it is out of sight until
// it slides up to rest at Y 447; sliding out returns it to the start Y.
const int kSignStartX = 650, kSignStartY = 1368, kSignRestY = 447;
// The key that dismisses the sign with the mouse button (virtual key 32).
const int kDismissKey = 32;

// Logic states.
enum : DWORD {
  // Different logics reuse the same state numbers, so LevelRemoveRequestServerDataSign can drive
  // the server sign with the same fade states that the end-level sign uses.
  kStateFirst = 0,
  kStateWait = 5,
  kStateShow = 15,
  kStateSlideIn = 18001,
  kStateSlidingIn = 18002,
  kStateSlideOut = 18005,
  kStateSlidingOut = 18006,
  kStateBonusZoom = 18007,
  kStateBonusZooming = 18008,
  kStateSettled = 18009,
  kStateBonusAward = 18010,
  kStateBonusDone = 18011,
  kStateServerFadeIn = 18012,
  kStateFadeOut = 18013,
  kStateFadingOut = 18014,
  kStateServerFadingIn = 18015,
  // The end-level sign holds here until the server sign is gone or the time in kVarRemember
  // passes, then slides in.
  kStateWaitServer = 18017,
  kStateStarWait = 90001,
  kStateStarReady = 90011
};

// The logic's words.
enum {
  // The first four words are shared by StartSlide, Slide and SlideDone, so a logic runs only one
  // slide at a time.
  kVarStart = 0,  // slide or fade start (game ms)
  kVarEnd,        // its end
  kVarFrom,       // value at the start
  kVarTo,         // value at the end
  kVarOnce,       // the slide-in sound was played
  kVarPending,    // the glow is still to come
  kVarRemember,   // when it comes
  kVarLeft,       // the rating bar's rectangle
  kVarRight,
  kVarTop,
  kVarBottom,
  kVarFromX,  // a star's flight
  kVarToX,
  kVarFromY,
  kVarToY,
  kVarToAlpha
};

// Holds the sprite, its logic and the logic's words for a single logic call; it tests false when
// the object is not a sprite or has no logic, and each logic then returns 0.
struct Ctx {
  CSprite* pSprite = nullptr;
  CLogic* pLogic = nullptr;
  DWORD* v = nullptr;
  explicit operator bool() const { return pLogic != nullptr; }
};

void MoveTo(CSprite* s, int x, int y) {
  s->SetX(x);
  s->SetY(y);
}

// The dynamic_cast gives null for a non-sprite, and that null carries through, so v is null
// exactly when pLogic is.
Ctx Of(CDynamic* pObj) {
  Ctx c;
  c.pSprite = dynamic_cast<CSprite*>(pObj);
  c.pLogic = c.pSprite ? c.pSprite->GetLogic() : nullptr;
  c.v = c.pLogic ? c.pLogic->m_aryVars : nullptr;
  return c;
}

CDynamicMgr* Dynamics() { return g_Trov.GetDynamicMgr(); }
CImageMgr* Images() { return g_Trov.GetImageMgr(); }

// Returns null when there is no dynamic manager; every caller that touches the new sprite checks
// it first.
CSprite* Add(DWORD dwID, int x, int y, int z, const char* sLogic) {
  CDynamicMgr* pMgr = Dynamics();
  return pMgr ? pMgr->AddSprite(dwID, x, y, z, sLogic, 0) : nullptr;
}

// A delay of 0 leaves the logic's current time delay as it was rather than clearing it.
void Next(CLogic* pLogic, DWORD dwState, DWORD dwDelay = 0) {
  pLogic->SetState(dwState);
  if (dwDelay) pLogic->SetTimeDelay(dwDelay);
}

// A slide of a value between two game times.
void StartSlide(DWORD* v, DWORD dwStart, DWORD dwEnd, int nFrom, int nTo) {
  v[kVarStart] = dwStart;
  v[kVarEnd] = dwEnd;
  v[kVarFrom] = DWORD(nFrom);
  v[kVarTo] = DWORD(nTo);
}
// The words are cast back to int, so a negative value stored by StartSlide is read back as
// negative.
int Slide(const DWORD* v, DWORD dwNow) {
  return Utils_ScaleToRange(int(v[kVarStart]), int(v[kVarEnd]), int(v[kVarFrom]), int(v[kVarTo]), int(dwNow));
}
// This reads g_dwGameTime rather than a passed time; every logic here takes its now from
// g_dwGameTime in the same call, so the two agree.
bool SlideDone(const DWORD* v) { return g_dwGameTime >= v[kVarEnd]; }
// The sprite's alpha follows the slide; true once the slide is over.
bool AlphaSlide(CSprite* s, const DWORD* v, DWORD dwNow) {
  s->SetDrawFlag(VISUAL_ALPHA);
  s->SetAlphaValue(BYTE(Slide(v, dwNow)));
  return SlideDone(v);
}

// PostMessage only queues the command, so it is handled after the current logic call has returned.
void Post(int nCommand) {
  HWND hWnd = g_pLogicLinks ? g_pLogicLinks->GetGameWindow() : g_hWnd;
  PostMessage(hWnd, WM_COMMAND, nCommand, 0);
}

// The end-of-level sign has left: the mode manager hears of it.
void SignGone(CSprite* s) {
  Post(PLAYCMD_NEXTLEVEL_POSTED);
  s->Remove();
}

bool LeftClick() { return g_pLogicLinks && g_pLogicLinks->IsLeftClick(); }

// Image 1 of the set copied onto its image 0, the one the sign shows.
bool CopySignImage(const char* sSet) {
  CImageMgr* pImages = Images();
  CImage* pDst = pImages ? pImages->GetImage(sSet, 0) : nullptr;
  CImage* pSrc = pImages ? pImages->GetImage(sSet, 1) : nullptr;
  // OnRestore and OnScreenChange reach this again through DrawEndLevel and DrawGameOver, so image
  // 0 is recopied from image 1 whenever they fire while a sign exists.
  if (!pDst || !pSrc) return false;
  return Utils_ImageCopy(pDst, pSrc, false);
}

// Draws white text in the Primary font, passing nShadow for both shadow offsets; a null image or
// text draws nothing.
void DrawSignText(CImage* pImage, const char* sText, const RECT& rc, int nSize, int nShadow, BYTE byShadowAlpha,
                  int nFormat) {
  if (!pImage || !sText) return;
  RECT rcText = rc;
  Utils_DrawZepTextToImage(pImage, sText, &rcText, "Primary", 0, nSize, RGB(255, 255, 255), 255, nShadow, nShadow,
                           0, byShadowAlpha, 0, UINT(nFormat), 0);
}

// Stars leave during play and the level's opening, and when told to.
bool StarMustGo() {
  // Stars test this only between flights: a star in flight finishes its path, and one still
  // waiting for its start time checks only s_bStopStars.
  const int n = Sim_GetPlaySubState();
  return s_bStopStars || n == 1 || n == 2 || n == 9 || n == 10 || n == 14;
}

}  // namespace

// ---------------------------------------------------------------------------
// The mode manager

bool CModeMgr::Init(int nMode) {
  // A bad mode is refused before Term runs, so the current mode is kept.
  if (nMode != 0 && nMode != 1) return false;
  Term();
  m_nMode = nMode;
  Draw();
  AddButtons();
  return true;
}

void CModeMgr::Term() { Clear(); }

void CModeMgr::Clear() { m_nMode = 0; }

void CModeMgr::Draw() {
  if (g_Trov.GetFixedMgr()) g_Trov.GetFixedMgr()->AddTile(512, 384, "PLAY_SCREENS", 1, 0);
}

// Only MODE_CMD_OWN is reported as handled; no command changes any state here.
bool CModeMgr::OnGameCommand(int, int nID, int) { return nID == MODE_CMD_OWN; }

BYTE* CModeMgr::Save(BYTE* pOut) {
  if (!pOut) return nullptr;
  // Only the mode is written; Load reads it back in the same format.
  return SimRecord_PutInt(pOut, m_nMode);
}

const BYTE* CModeMgr::Load(const BYTE* pIn) {
  if (!pIn) return nullptr;
  int32_t nMode = 0;
  const BYTE* pNext = SimRecord_GetInt(pIn, nMode);
  // A mode other than 0 or 1 fails the load with null and leaves m_nMode unchanged.
  if (nMode != 0 && nMode != 1) return nullptr;
  m_nMode = nMode;
  return pNext;
}

void CModeMgr::DoEndLevel() { Add(MODE_ENDLEVEL_SIGN_ID, 0, 0, 3000, "LevelEndSignLogic"); }

// The sign sprite's existence is the only record of this sequence; it ends when SignGone removes
// the sprite.
bool CModeMgr::IsDoingEndLevel() { return Utils_ExistSpriteID(MODE_ENDLEVEL_SIGN_ID); }

// Nothing is copied unless the sign exists, so the redraw calls in OnRestore and OnScreenChange do
// nothing outside the sequence.
bool CModeMgr::DrawEndLevel() { return IsDoingEndLevel() && CopySignImage("GAME_ENDLEVEL"); }

void CModeMgr::DrawEndLevelText(CImage* pImage, const char* sText, const RECT& rc, int nSize, int nFormat) {
  // The end-level text uses shadow offset 2 at alpha 75; the game-over text uses offset 1 at alpha
  // 128 with a fixed size of 1500.
  DrawSignText(pImage, sText, rc, nSize, 2, 75, nFormat);
}

void CModeMgr::DoGameOver() { Add(MODE_GAMEOVER_SIGN_ID, 0, 0, 3000, "GameOverSignLogic"); }

bool CModeMgr::IsDoingGameOver() { return Utils_ExistSpriteID(MODE_GAMEOVER_SIGN_ID); }

bool CModeMgr::DrawGameOver() { return IsDoingGameOver() && CopySignImage("GAME_GAMEOVER"); }

void CModeMgr::DrawGameOverText(CImage* pImage, const char* sText, const RECT& rc, int nFormat) {
  DrawSignText(pImage, sText, rc, 1500, 1, 128, nFormat);
}

bool CModeMgr::OnRestore() {
  // Both redraws are tried each time, and each does nothing unless its own sign exists.
  DrawEndLevel();
  DrawGameOver();
  return true;
}

bool CModeMgr::OnScreenChange() {
  DrawEndLevel();
  DrawGameOver();
  return true;
}

// ---------------------------------------------------------------------------
// Adding and removing the sprites

int LevelAddStars(int nCount, DWORD dwDelay) {
  // The stop flag is cleared first, so stars added after LevelStopStars are not removed at once.
  s_bStopStars = false;
  for (int i = 0; i < nCount; i++) {
    CSprite* pStar = Add(MODE_STAR_ID, 0, 0, 2800, "LevelStarLogic");
    if (pStar && pStar->GetLogic()) pStar->GetLogic()->SetTimeDelay(dwDelay);
  }
  // Returns the requested count even if some sprites could not be added.
  return nCount;
}

void LevelStopStars() { s_bStopStars = true; }

void LevelRemoveAllSprites() {
  // Removes the glow, extra, bonus cycle and end-level sign, but not the rating bar, the stars or
  // the server sign.
  for (DWORD dwID : {MODE_SIGN_GLOW_ID, MODE_SIGN_EXTRA_ID, MODE_BONUS_CYCLE_ID, MODE_ENDLEVEL_SIGN_ID})
    Utils_RemoveSpriteID(dwID, false);
}

void LevelAddRequestServerDataSign() {
  // Only one server sign exists at a time; a request while one is up does nothing.
  if (!Utils_ExistSpriteID(MODE_SERVER_SIGN_ID)) Add(MODE_SERVER_SIGN_ID, 0, 0, 3015, "LevelRequestServerDataSign");
}

void LevelRemoveRequestServerDataSign(bool bLights) {
  if (bLights) {
    // The lights are removed only when the state call returns true, that is, when the sign is sent
    // to kStateFadeOut.
    if (Utils_SetStateForSpriteIDIfNotState(MODE_SERVER_SIGN_ID, kStateFadeOut, kStateFadingOut))
      Utils_RemoveSpriteID(MODE_SERVER_LIGHTS_ID, false);
  } else {
    // In kStateWait the sign restores its lights and starts fading out once 1250 ms have passed
    // since it was added.
    Utils_SetStateForSpriteIDIfNotState(MODE_SERVER_SIGN_ID, kStateWait, kStateFadingOut);
  }
}

// This is 0 while the cursor is off the bar; after the bar is removed, it keeps the last value the
// bar set.
int Level_GetRating() { return s_nRating; }

// ---------------------------------------------------------------------------
// The end-of-level sign

int LevelEndSignLogic(CDynamic* pObj) {
  Ctx c = Of(pObj);
  if (!c) return 0;
  CSprite* s = c.pSprite;
  DWORD* v = c.v;
  const DWORD now = g_dwGameTime;
  switch (c.pLogic->GetState()) {
    case kStateFirst:
      // The rating is reset each time a sign starts, so a previous level's choice does not carry
      // over.
      s_nRating = 0;
      MoveTo(s, kSignStartX, kSignStartY);
      if (g_pModeMgr) g_pModeMgr->DrawEndLevel();
      s->SetImage("GAME_ENDLEVEL", 1);
      s->SetClipRect(0, 0, 1023, 726);
      // While the bonus cycle sprite exists, the slide-in waits 2000 ms so the bonus award can
      // play first.
      Next(c.pLogic, kStateSlideIn, Utils_ExistSpriteID(MODE_BONUS_CYCLE_ID) ? 2000 : 0);
      break;
    case kStateSlideIn:
      // The slide begins 250 ms ahead and ends 1000 ms ahead; kVarOnce lets the slide-in sound
      // start just once, when that begin time arrives.
      StartSlide(v, now + 250, now + 1000, s->GetY(), kSignRestY);
      v[kVarOnce] = 0;
      // Adds 60 stars, each with an 850 ms logic delay.
      LevelAddStars(60, 850);
      Next(c.pLogic, kStateSlidingIn);
      break;
    case kStateSlidingIn:
      if (!v[kVarOnce] && now >= v[kVarStart]) {
        Sounds_LevelEndSignSlideIn();
        v[kVarOnce] = 1;
      }
      s->SetY(Slide(v, now));
      if (SlideDone(v)) {
        Sounds_LevelEndSignSlideInStop();
        s->SetY(kSignRestY);
        // Once the sign has landed, the bonus cycle is removed and the rating bar is added, and
        // the bar then positions itself.
        Utils_RemoveSpriteID(MODE_BONUS_CYCLE_ID, false);
        Add(MODE_RATING_BAR_ID, s->GetX(), s->GetY(), 3010, "LevelEndRatingLogic");
        // The glow is due 250 ms after landing, and kVarPending keeps kStateWait from adding it
        // more than once.
        v[kVarRemember] = now + 250;
        v[kVarPending] = 1;
        Next(c.pLogic, kStateSettled, 500);
      }
      break;
    case kStateSettled:
      Next(c.pLogic, kStateWait);
      break;
    case kStateWait:
      if (v[kVarPending] && now >= v[kVarRemember]) {
        if (CSprite* pGlow = Add(MODE_SIGN_GLOW_ID, s->GetX(), s->GetY() + 224, s->GetZ() + 1, "AlphaCycle"))
          pGlow->SetImage("GAME_ENDLEVEL", 2);
        v[kVarPending] = 0;
      }
      // The dismissal sound is given the rating as it stands at the moment of the click or key
      // press.
      if (LeftClick() || macIsKeyDown(kDismissKey)) {
        Sounds_LevelEndSignDismiss(s_nRating);
        Utils_RemoveSpriteID(MODE_SIGN_GLOW_ID, false);
        Utils_RemoveSpriteID(MODE_SIGN_EXTRA_ID, false);
        Next(c.pLogic, kStateSlideOut, 200);
      }
      break;
    case kStateSlideOut:
      // Removing the rating bar stops s_nRating from changing, so it keeps the dismissed value.
      LevelStopStars();
      Utils_RemoveSpriteID(MODE_RATING_BAR_ID, false);
      StartSlide(v, now, now + 750, kSignRestY, kSignStartY);
      Sounds_LevelEndSignSlideOut();
      Next(c.pLogic, kStateSlidingOut);
      break;
    case kStateSlidingOut:
      s->SetY(Slide(v, now));
      if (SlideDone(v)) SignGone(s);
      break;
    // An alternative exit: the alpha value slides from 0 to 255 over 300 ms, and then the sign
    // leaves through SignGone, just as it does after sliding out.
    case kStateFadeOut:
      Utils_RemoveSpriteID(MODE_RATING_BAR_ID, false);
      StartSlide(v, now, now + 300, 0, 255);
      Sounds_LevelEndSignFadeOut();
      Next(c.pLogic, kStateFadingOut);
      break;
    case kStateFadingOut:
      if (AlphaSlide(s, v, now)) SignGone(s);
      break;
    case kStateWaitServer:
      if (!Utils_ExistSpriteID(MODE_SERVER_SIGN_ID) || now >= v[kVarRemember]) Next(c.pLogic, kStateSlideIn);
      break;
    default:
      break;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// The bonus sign

int LevelEndBonusSignLogic(CDynamic* pObj) {
  Ctx c = Of(pObj);
  if (!c) return 0;
  CSprite* s = c.pSprite;
  DWORD* v = c.v;
  const DWORD now = g_dwGameTime;
  int nFirst = 0, nLast = 0;
  switch (c.pLogic->GetState()) {
    case kStateFirst:
      // Placed at the sign's resting spot and hidden; the zoom state is entered with a 1250 ms
      // delay.
      MoveTo(s, 650, kSignRestY);
      s->SetDrawFlag(VISUAL_HIDDEN);
      Next(c.pLogic, kStateBonusZoom, 1250);
      break;
    case kStateBonusZoom:
      Sounds_LevelEndBonusSignZoomIn();
      // The zoom steps the image index across the sprite's image range over 350 ms.
      s->GetImageRange(nFirst, nLast);
      StartSlide(v, now, now + 350, nFirst, nLast);
      Next(c.pLogic, kStateBonusZooming);
      break;
    case kStateBonusZooming:
      // The sprite is unhidden on the zoom's first frame rather than in kStateBonusZoom.
      s->ClearDrawFlag(VISUAL_HIDDEN);
      if (!SlideDone(v)) {
        s->SetImage(Slide(v, now));
        break;
      }
      Sounds_LevelEndBonusSignAward();
      s->SetImage(int(v[kVarTo]));
      Next(c.pLogic, kStateBonusAward);
      break;
    case kStateBonusAward:
      // While this cycle sprite exists, the end-level sign delays its slide-in by 2000 ms, and the
      // sign removes it on landing; nothing here handles kStateBonusDone, so the bonus sign then
      // stays as it is.
      if (CSprite* pCycle = Add(MODE_BONUS_CYCLE_ID, s->GetX() - 3, s->GetY() - 59, s->GetZ() + 1, "AniCycle"))
        pCycle->SetAni("GAME_CYCLE100", 0);
      Next(c.pLogic, kStateBonusDone);
      break;
    default:
      break;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// The rating bar

int LevelEndRatingLogic(CDynamic* pObj) {
  Ctx c = Of(pObj);
  if (!c) return 0;
  CSprite* s = c.pSprite;
  DWORD* v = c.v;
  // This runs only on the first call. It stores the bar's hit rectangle, inset 6 px at each side;
  // for example, a 200 px wide image centred at X 652 gives a left edge of 558 and a right edge of
  // 745.
  if (c.pLogic->GetState() == kStateFirst) {
    MoveTo(s, 652, 611);
    s->SetImage("GAME_RATINGS", 0);
    CImage* pImage = s->GetImage();
    const int w = pImage ? pImage->GetWidth() : 0, h = pImage ? pImage->GetHeight() : 0;
    const int nLeft = s->GetX() - (pImage ? pImage->GetHalfWidth() : 0);
    const int nTop = s->GetY() - (pImage ? pImage->GetHalfHeight() : 0);
    v[kVarLeft] = DWORD(nLeft + 6);
    v[kVarRight] = DWORD(nLeft + w - 1 - 6);
    v[kVarTop] = DWORD(nTop);
    v[kVarBottom] = DWORD(nTop + h - 1);
    Next(c.pLogic, kStateShow);
  }
  if (c.pLogic->GetState() != kStateShow) return 1;
  int x = 0, y = 0;
  if (g_pLogicLinks) g_pLogicLinks->GetCursor(x, y);
  const int nLeft = int(v[kVarLeft]), nRight = int(v[kVarRight]);
  if (x >= nLeft && x <= nRight && y >= int(v[kVarTop]) && y <= int(v[kVarBottom])) {
    // The value scaled to the 1 to 5 range is the cursor X plus a second offset, itself scaled
    // from 4 to 60 across the bar.
    s_nRating = Utils_ScaleToRange(nLeft, nRight, 1, 5, x + Utils_ScaleToRange(nLeft, nRight, 4, 60, x));
  } else {
    s_nRating = 0;
  }
  // The rating doubles as the image index, so image 0 is shown while the cursor is off the bar.
  s->SetImage(s_nRating);
  return 1;
}

// ---------------------------------------------------------------------------
// The stars

int LevelStarLogic(CDynamic* pObj) {
  Ctx c = Of(pObj);
  if (!c) return 0;
  CSprite* s = c.pSprite;
  DWORD* v = c.v;
  const DWORD now = g_dwGameTime;
  switch (c.pLogic->GetState()) {
    case kStateFirst: {
      if (StarMustGo()) {
        s->Remove();
        break;
      }
      // Each flight starts from a random point near the middle and heads for a random point 64 px
      // outside one of the four edges of a 1024 by 768 area, with the edge chosen at random.
      v[kVarFromX] = DWORD(Zep_GetRandom(500, 624));
      v[kVarFromY] = DWORD(Zep_GetRandom(300, 468));
      int x = 0, y = 0;
      switch (Zep_GetRandom(1, 4)) {
        case 1:
          x = Zep_GetRandom(-64, 1088), y = -64;
          break;
        case 2:
          x = 1088, y = Zep_GetRandom(-64, 832);
          break;
        case 3:
          x = Zep_GetRandom(-64, 1088), y = 832;
          break;
        default:
          x = -64, y = Zep_GetRandom(-64, 832);
          break;
      }
      v[kVarToX] = DWORD(x);
      v[kVarToY] = DWORD(y);
      v[kVarToAlpha] = DWORD(Zep_GetRandom(128, 228));
      s->SetImage("GAME_ENDLEVEL_STARS_GOLD", 1);
      s->SetDrawFlag(VISUAL_HIDDEN);
      // The start is 0 to 1000 ms away in 10 ms steps, and the flight lasts 350 to 1200 ms; draws
      // of 37 and 80, for example, give now+370 to now+1170. The slide's own values are 0 because
      // the star reads its own From and To words.
      const DWORD dwStart = now + DWORD(Zep_GetRandom(0, 100)) * 10;
      StartSlide(v, dwStart, dwStart + DWORD(Zep_GetRandom(35, 120)) * 10, 0, 0);
      Next(c.pLogic, kStateStarReady);
      break;
    }
    case kStateStarReady:
      if (StarMustGo()) {
        s->Remove();
        break;
      }
      Next(c.pLogic, kStateShow);
      break;
    case kStateShow:
      // Before its start time, a star is removed only by the stop flag, not by play sub-states.
      if (now < v[kVarStart]) {
        if (s_bStopStars) s->Remove();
        break;
      }
      if (now <= v[kVarEnd]) {
        const int a = int(v[kVarStart]), b = int(v[kVarEnd]), t = int(now);
        s->ClearDrawFlag(VISUAL_HIDDEN);
        s->SetDrawFlag(VISUAL_ALPHA);
        // Alpha rises from 0 to the star's random target, while the frame steps through images 1
        // to 20.
        s->SetAlphaValue(BYTE(Utils_ScaleToRange(a, b, 0, int(v[kVarToAlpha]), t)));
        MoveTo(s, Utils_ScaleToRange(a, b, int(v[kVarFromX]), int(v[kVarToX]), t),
                  Utils_ScaleToRange(a, b, int(v[kVarFromY]), int(v[kVarToY]), t));
        s->SetImage(Utils_ScaleToRange(a, b, 1, 20, t));
        break;
      }
      Next(c.pLogic, kStateStarWait);
      break;
    case kStateStarWait:
      s->SetDrawFlag(VISUAL_HIDDEN);
      if (StarMustGo()) {
        s->Remove();
        break;
      }
      // Unless it must go, the star restarts from kStateFirst on a new random path after a pause
      // of 0 to 1000 ms, so it keeps looping until stopped.
      Next(c.pLogic, kStateFirst, DWORD(Zep_GetRandom(0, 100)) * 10);
      break;
    default:
      break;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// The server-data sign

int LevelRequestServerDataSign(CDynamic* pObj) {
  Ctx c = Of(pObj);
  if (!c) return 0;
  CSprite* s = c.pSprite;
  DWORD* v = c.v;
  const DWORD now = g_dwGameTime;
  auto AddLights = [&] {
    if (CSprite* p = Add(MODE_SERVER_LIGHTS_ID, s->GetX() - 1, s->GetY() + 37, s->GetZ() + 1, "AniCycle"))
      p->SetImage("GAME_LAYOUTS_PARTY_SIGNS_LIGHTS");
  };
  switch (c.pLogic->GetState()) {
    case kStateFirst:
      MoveTo(s, 760, 412);
      s->SetImage("GAME_LAYOUTS_PARTY_SIGNS", 1);
      s->SetDrawFlag(VISUAL_HIDDEN);
      // This stores the time the sign was added, which is the reference for the 1250 ms wait in
      // kStateWait.
      v[kVarRemember] = now;
      Next(c.pLogic, kStateServerFadeIn);
      break;
    case kStateServerFadeIn:
      Utils_RemoveSpriteID(MODE_RATING_BAR_ID, false);
      // The alpha value slides from 255 to 0 over 200 ms; kStateShow has no case here, so the sign
      // then stays as it is until LevelRemoveRequestServerDataSign changes its state.
      StartSlide(v, now, now + 200, 255, 0);
      Sounds_LevelEndSignFadeOut();
      Next(c.pLogic, kStateServerFadingIn);
      break;
    case kStateServerFadingIn:
      s->ClearDrawFlag(VISUAL_HIDDEN);
      if (AlphaSlide(s, v, now)) {
        AddLights();
        Next(c.pLogic, kStateShow);
      }
      break;
    case kStateWait:
      if (!Utils_ExistSpriteID(MODE_SERVER_LIGHTS_ID)) AddLights();
      if (now >= v[kVarRemember] + 1250) Next(c.pLogic, kStateFadeOut);
      break;
    case kStateFadeOut:
      Utils_RemoveSpriteID(MODE_SERVER_LIGHTS_ID, false);
      StartSlide(v, now, now + 300, 0, 255);
      Next(c.pLogic, kStateFadingOut);
      break;
    case kStateFadingOut:
      // The sign's removal lets an end-level sign waiting in kStateWaitServer go on to slide in.
      if (AlphaSlide(s, v, now)) s->Remove();
      break;
    default:
      break;
  }
  return 1;
}

// Each function is registered under the logic name that the Add calls pass, which ties sprites
// added with that name to it.
void ModeLogics_Install() {
  Logics_SetFunction("LevelEndSignLogic", LevelEndSignLogic);
  Logics_SetFunction("LevelEndBonusSignLogic", LevelEndBonusSignLogic);
  Logics_SetFunction("LevelEndRatingLogic", LevelEndRatingLogic);
  Logics_SetFunction("LevelRequestServerDataSign", LevelRequestServerDataSign);
  Logics_SetFunction("LevelStarLogic", LevelStarLogic);
}
