/*
 * Drives the play screen's top bar on two layers. Engine sprites show what changes often: the
 * deadline meter with its bar and notch, the earnings, time and appeal numbers, the face, and the
 * goal checks. A background picture holds the texts and icons. The bar keeps the brands of its
 * numbers and checks so it can find them again each frame. Init and Load clear the old sprites,
 * set the mode and add the layout. Update refreshes the numbers every frame and redraws the
 * picture only when it is dirty. The sprites' behaviour comes from logic functions that
 * TopBar_Install registers by name. A font hook places the goal checks on the '#' marks while Draw
 * writes the goal line.
 */
#include "game/play/TopBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Logics.h"
#include "game/app/Sounds.h"
#include "game/app/SpriteUtils.h"
#include "game/app/User.h"
#include "game/play/Bar.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"
#include "game/play/SpriteNum.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/SimRecord.h"
#include "lib/font/ZepText.h"

// Its constructor clears every field and its destructor calls Term.
CTopBar g_TopBar;

namespace {

const int kDepth = 50;
// The flying appeal icon sits well above the bar's depth of 50, so it passes over the bar's
// sprites.
const int kFlowDepth = 200;
const char* const kIcons = "GAME_TOPBAR_ICONS";
const char* const kNumbers = "GAME_TOPBAR_NUMBERS";
const char* const kMeter = "GAME_BAR_OPP_METER";
const int kSmileyX = 364, kSmileyY = 16, kSmileyHalfWidth = 14;
// The career earnings: centred under their heading, between their coin
// (icon 1) and the appeal's face, a few pixels clear of each. A long figure
// moves off the centre towards the room there is.
const int kEarningsX = 264, kEarningsY = 23;
// These give kEarningsLeft 182+14+3 = 199 and kEarningsRight 364-14-3 = 347, which leaves 148 px
// for the figure.
const int kCoinX = 182, kCoinY = 17, kCoinHalfWidth = 14, kClearance = 3;
const int kEarningsLeft = kCoinX + kCoinHalfWidth + kClearance;
const int kEarningsRight = kSmileyX - kSmileyHalfWidth - kClearance;
// How a number of the bar is drawn, the first look that fits its room.
struct NumberLook {
  // sSet names the digit image set; nExtra is passed to SetDigitSet with it; y is the line the
  // number is drawn on.
  const char* sSet;
  int nExtra, y;
};
// The earnings: the bar's digits, then set closer, then the bar's small
// digits (on the line of the large ones), which hold every figure the
// career can reach.
const NumberLook kEarningsLooks[] = {
    {kNumbers, 0, kEarningsY}, {kNumbers, -2, kEarningsY}, {"GAME_TOPBAR_SMALLNUMBERS", 0, kEarningsY + 2}};
// The town appeal with its sign: centred under its heading, as clear of
// the face before it as the earnings are, and short of the nails at the
// end of its plank. A long figure moves right, then is set closer, which
// holds every appeal a town of 24 plots can reach (up to 2,280 either way).
const int kAppealX = 404, kAppealY = 23, kPlankNailsX = 462;
// These give 364+14+3 = 381 and 462-3 = 459, which leaves 78 px for the appeal.
const int kAppealLeft = kSmileyX + kSmileyHalfWidth + kClearance;
const int kAppealRight = kPlankNailsX - kClearance;
const NumberLook kAppealLooks[] = {{kNumbers, 1, kAppealY}, {kNumbers, -2, kAppealY}};

// Lays the number out in the first look whose width fits between left and
// right, at x or as near it as the room allows.
template <size_t N>
void PlaceBetween(CSpriteNumBase* pNumber, const NumberLook (&looks)[N], int x, int nLeft, int nRight) {
  char sText[64];
  pNumber->FormatText(sText);
  int nWidth = 0;
  for (const NumberLook& look : looks) {
    // A look whose digit set cannot be set is skipped. If no look fits, the last look that was set
    // stays in place with its width.
    if (!pNumber->SetDigitSet(look.sSet, look.nExtra)) continue;
    pNumber->SetY(look.y);
    nWidth = pNumber->CalcImageWidthForString(sText);
    if (nWidth <= nRight - nLeft) break;
  }
  // The centre is clamped so the figure stays inside [nLeft, nRight]. For the earnings, a width of
  // 140 gives max(264, 199+70) = 269 and min(269, 347-70) = 269, so the centre moves 5 px right. A
  // width of 160 gives min(279, 267) = 267, so the right edge holds and the left edge spills past
  // nLeft.
  pNumber->SetX(std::min(std::max(x, nLeft + nWidth / 2), nRight - nWidth / 2));
}
// The labels sit 3 px lower than the layout's 6: drawn centred on 6, their
// capitals were cut by the top of the window.
const int kHeadingY = 9, kGoalLineY = 24, kGoalX = 754;
// The headings over the plates ("Time", "Neighborhood Goals ..."): cream
// letters a little larger than the goal line's smallest, closely spaced, so
// that they read at a glance on the dark wood.
const int kLabelSize = 740, kLabelSpacing = 30, kLabelColour = 6;
// This limit is used when the level timer is zero or negative, so the deadline percentage never
// divides by zero.
const DWORD kDefaultLimit = 600000;

// Logic states of the flying appeal icon.
enum { FLOW_START = 34780, FLOW_FLY = 34781, FLOW_LAND = 34782, FLOW_FADE = 34783 };
// Its logic words: sign, start x, start y, flight start, flight end, fade end.
enum { FLOW_SIGN = 0, FLOW_X0, FLOW_Y0, FLOW_T0, FLOW_T1, FLOW_FADE_END };

// When the engine is invalid, the helpers below return null or do nothing, and callers must handle
// that.
CDynamicMgr* Dyn() { return g_Trov.IsValid() ? g_Trov.GetDynamicMgr() : nullptr; }

CSprite* AddSprite(DWORD dwID, int x, int y, int z, const char* sLogic, DWORD dwFlags = 0) {
  CDynamicMgr* pDyn = Dyn();
  return pDyn ? pDyn->AddSprite(dwID, x, y, z, sLogic, dwFlags) : nullptr;
}

CImageSet* ImageSet(const char* sName) {
  return g_Trov.IsValid() && g_Trov.GetImageMgr() ? g_Trov.GetImageMgr()->GetImageSet(sName) : nullptr;
}

void Show(CSprite* p, bool bShow) {
  if (bShow)
    p->ClearDrawFlag(VISUAL_HIDDEN);
  else
    p->SetDrawFlag(VISUAL_HIDDEN);
}

// The number sprite of a brand, when the engine still holds it.
template <class T>
T* NumberOfBrand(DWORD dwBrand, DWORD dwID) {
  CDynamicMgr* pDyn = Dyn();
  CDynamic* p = dwBrand && pDyn ? pDyn->GetDynamicFromBrand(dwBrand) : nullptr;
  // Brand 0 means none. The id check is what allows the static_cast, and a dynamic marked for
  // removal counts as gone.
  return p && p->GetID() == dwID && !p->IsFlagSet(DYN_REMOVE) ? static_cast<T*>(p) : nullptr;
}

// --- the bar's logics ---------------------------------------------------------

int TopBarDeadlineMeterLogic(CDynamic* pObj) {
  CSprite* pMeter = static_cast<CSprite*>(pObj);
  CLogic* pLogic = pMeter->GetLogic();
  // The meter does its work only on its first frame. After that its state is 15 and it returns at
  // once.
  if (!pLogic || pLogic->GetState() != LOGIC_STATE_NEW) return 1;
  // A meter removed before its first frame (the bar laid out again) adds
  // no deadline bar or notch that would outlive it.
  if (pMeter->IsFlagSet(DYN_REMOVE)) return 1;
  pMeter->SetImage(kMeter, 1);
  const int x = pMeter->GetX(), y = pMeter->GetY(), z = pMeter->GetZ();
  // The meter and its deadline bar store each other's brands: var 1 of the meter holds the bar,
  // and var 1 of the bar holds the meter.
  if (CSprite* pBar = AddSprite(TOPBAR_ID_DEADLINE_BAR, x, y + 1, z + 1, "TopBarDeadlineBarLogic", DYN_CALLONCREATE)) {
    pLogic->m_aryVars[1] = pBar->GetBrand();
    if (pBar->GetLogic()) pBar->GetLogic()->m_aryVars[1] = pMeter->GetBrand();
  }
  const int nWidth = pMeter->GetImage() ? pMeter->GetImage()->GetWidth() : 0;
  // This maps the expert time from the range [0, level timer] onto [85, 0]. An expert time equal
  // to the timer puts the notch 27 px in from the meter's left edge; an expert time of 0 puts it
  // 112 px in.
  const int nNotch = Utils_ScaleToRange(0, int(g_LevelMgr.GetLevelTimer()), 85, 0,
                                        int(g_LevelMgr.GetLevelExpertTimeInMillis()));
  if (CSprite* pNotch = AddSprite(TOPBAR_ID_NOTCH, x - nWidth / 2 + 27 + nNotch, y + 1, z + 3,
                                  "TopBarDeadlineNotchLogic", DYN_CALLONCREATE)) {
    pLogic->m_aryVars[2] = pNotch->GetBrand();
    if (pNotch->GetLogic()) pNotch->GetLogic()->m_aryVars[1] = pMeter->GetBrand();
  }
  // State 15 is the settled state that every later frame of these logics checks for.
  pLogic->SetState(15);
  return 1;
}

int TopBarDeadlineBarLogic(CDynamic* pObj) {
  CSprite* pBar = static_cast<CSprite*>(pObj);
  CLogic* pLogic = pBar->GetLogic();
  if (!pLogic) return 1;
  if (pLogic->GetState() == LOGIC_STATE_NEW) {
    // On its first frame the bar is shifted (13, 2) from the meter's position, before it gets its
    // image.
    pBar->AddPos(13, 2);
    pBar->SetImage(kMeter, 2);
    pLogic->SetState(15);
    return 1;
  }
  if (pLogic->GetState() != 15) return 1;
  int nLimit = int(g_LevelMgr.GetLevelTimer());
  if (nLimit <= 0) nLimit = int(kDefaultLimit);
  // The timer times 100 can pass 32 bits on a long level.
  const int nPercent = int(uint64_t(g_dwLevelTimer) * 100 / uint64_t(nLimit));
  const int nWidth = pBar->GetImage() ? pBar->GetImage()->GetWidth() : 0;
  // X is the sprite's centre, so the clip's right edge lets through the left nPercent of the
  // image's width.
  pBar->SetClipRect(0, 0, pBar->GetX() + Utils_ScaleToRange(0, 100, 0, nWidth, nPercent) - nWidth / 2, 768);
  Show(pBar, g_dwLevelTimer != 0);
  pBar->SetImage(kMeter, nPercent <= 9 ? 5 : nPercent <= 24 ? 4 : 2);
  return 1;
}

int TopBarDeadlineNotchLogic(CDynamic* pObj) {
  CSprite* pNotch = static_cast<CSprite*>(pObj);
  CLogic* pLogic = pNotch->GetLogic();
  if (pLogic && pLogic->GetState() == LOGIC_STATE_NEW) {
    pNotch->SetImage(kMeter, 3);
    pLogic->SetState(15);
  }
  return 1;
}

int TopBarGoalCheckLogic(CDynamic* pObj) {
  CSprite* pCheck = static_cast<CSprite*>(pObj);
  CLogic* pLogic = pCheck->GetLogic();
  if (!pLogic) return 1;
  // Var 0 holds the slot index that AddGoalChecks gave this check.
  CGoalBase* pGoal = g_GoalMgr.GetGoalAtIndex(int(pLogic->m_aryVars[0]));
  // A missing goal or a goal of type 0 hides the check.
  if (!pGoal || pGoal->GetType() == 0) {
    Show(pCheck, false);
    return 1;
  }
  pCheck->SetImage(kIcons, pGoal->IsMet() ? 6 : 5);
  Show(pCheck, true);
  return 1;
}

int TopBarSmileyLogic(CDynamic* pObj) {
  // Image 2 shows for positive appeal, 4 for negative and 3 for zero.
  static_cast<CSprite*>(pObj)->SetImage(kIcons, g_nAppeal > 0 ? 2 : g_nAppeal < 0 ? 4 : 3);
  return 1;
}

int TopBarAppealFlowLogic(CDynamic* pObj) {
  CSprite* pIcon = static_cast<CSprite*>(pObj);
  CLogic* pLogic = pIcon->GetLogic();
  if (!pLogic) return 1;
  DWORD* v = pLogic->m_aryVars;
  switch (pLogic->GetState()) {
    case FLOW_START: {
      v[FLOW_X0] = DWORD(pIcon->GetX());
      v[FLOW_Y0] = DWORD(pIcon->GetY());
      const double dx = double(kSmileyX - pIcon->GetX()), dy = double(kSmileyY - pIcon->GetY());
      // The flight lasts 1.1 time units per pixel of straight-line distance. An icon starting 300
      // px right of and 400 px below the face is 500 px away and flies for 550.
      const int nDistance = int(std::sqrt(dx * dx + dy * dy));
      v[FLOW_T0] = g_dwGameTime;
      v[FLOW_T1] = g_dwGameTime + DWORD(1.1 * nDistance);
      Show(pIcon, true);
      pLogic->SetState(FLOW_FLY);
      break;
    }
    case FLOW_FLY:
      if (g_dwGameTime >= v[FLOW_T1]) {
        // At or after the end time the icon snaps exactly onto the face, so no rounding offset is
        // left over.
        pIcon->SetX(kSmileyX);
        pIcon->SetY(kSmileyY);
        pLogic->SetState(FLOW_LAND);
      } else {
        const int t0 = int(v[FLOW_T0]), t1 = int(v[FLOW_T1]), t = int(g_dwGameTime);
        pIcon->SetX(Utils_ScaleToRange(t0, t1, int(v[FLOW_X0]), kSmileyX, t));
        pIcon->SetY(Utils_ScaleToRange(t0, t1, int(v[FLOW_Y0]), kSmileyY, t));
      }
      break;
    case FLOW_LAND: {
      // The sign was stored as DWORD(-1) or DWORD(1), and the int cast recovers the -1.
      const int nSign = int(v[FLOW_SIGN]);
      Sounds_AppealFlowLand(nSign);
      g_Bar.DoSplashAni(pIcon->GetX(), pIcon->GetY(), "_WHITE");
      // This changes the shown appeal only while the bar is holding it.
      g_TopBar.AddAppealFlowAdj(nSign);
      v[FLOW_T0] = g_dwGameTime;
      v[FLOW_FADE_END] = g_dwGameTime + 250;
      pIcon->SetDrawFlag(VISUAL_ALPHA);
      pLogic->SetState(FLOW_FADE);
      break;
    }
    case FLOW_FADE:
      if (g_dwGameTime >= v[FLOW_FADE_END]) {
        pIcon->Remove();
      } else {
        // Alpha runs from 0 at landing to 255 at FLOW_FADE_END, and then the icon is removed.
        pIcon->SetAlphaValue(BYTE(Utils_ScaleToRange(int(v[FLOW_T0]), int(v[FLOW_FADE_END]), 0, 255,
                                                     int(g_dwGameTime))));
      }
      break;
    default:
      break;
  }
  return 1;
}

struct TopBarLogic {
  const char* sName;
  LOGICFUNC pFunc;
};

// These names must match the logic strings passed to AddSprite, or the sprites get no behaviour
// from them.
const TopBarLogic kLogics[] = {
    {"TopBarDeadlineMeterLogic", TopBarDeadlineMeterLogic}, {"TopBarDeadlineBarLogic", TopBarDeadlineBarLogic},
    {"TopBarDeadlineNotchLogic", TopBarDeadlineNotchLogic}, {"TopBarGoalCheckLogic", TopBarGoalCheckLogic},
    {"TopBarSmileyLogic", TopBarSmileyLogic},               {"TopBarAppealFlowLogic", TopBarAppealFlowLogic},
};

// The bar's one font hook, kept for the program's life.
CTopBarCharHandler* CharHandler() {
  // The handler is built on first use and shared by every goal-line draw.
  static CTopBarCharHandler s_Handler;
  return &s_Handler;
}

}  // namespace

// --- the font hook -----------------------------------------------------------------

bool CTopBarCharHandler::Draw(unsigned long& ch, int&, int& x64, int&) {
  // Only '#' is handled, and only once Init has given the hook a bar.
  if (ch != '#' || !m_pBar) return false;
  // The text pass draws opaque; the shadow pass goes by without placing.
  if (m_nAlpha == 255) {
    int nSlot = m_nSlot;
    CGoalBase* pGoal = g_GoalMgr.GetGoalAtIndex(nSlot);
    // A hidden goal at the current slot hands its '#' to the next slot. With goal 1 hidden, the
    // second '#' places check 2 and the count moves on to 3. Only one hidden goal is skipped per
    // '#'.
    if (pGoal && pGoal->IsHidden()) nSlot++;
    // x64 is the pen position in 64ths of a pixel.
    m_pBar->SetGoalCheckSpriteX(nSlot, x64 / 64 + 6);
    m_nSlot = nSlot + 1;
  }
  m_bSkipNextGlyph = 1;
  return false;
}

// --- life ------------------------------------------------------------------------

void CTopBar::Clear() {
  // Clear only resets fields and leaves any sprites in the engine; Term removes the sprites before
  // calling it.
  m_bDirty = false;
  m_nMode = 0;
  m_dwEarningsBrand = m_dwAppealBrand = m_dwTimeBrand = 0;
  for (DWORD& dw : m_aryGoalBrands) dw = 0;
  m_bHoldAppeal = false;
  m_sDrawnHeading[0] = m_sDrawnGoals[0] = 0;
}

bool CTopBar::Init(int nMode) {
  // Term comes first, so a second Init drops the old sprites and brands.
  Term();
  m_nMode = nMode;
  return AddSprites();
}

void CTopBar::Term() {
  RemoveSprites();
  Clear();
}

bool CTopBar::AddSprites() {
  RemoveSprites();
  // A mode other than 0 or 1 adds nothing and returns false.
  if (m_nMode == 0) return AddSprites_Career();
  if (m_nMode == 1) return AddSprites_Endless();
  return false;
}

void CTopBar::RemoveSprites() {
  if (!Dyn()) return;
  // The range covers ids 29501 to 29508 and leaves out the flying icons (6501), so they survive a
  // relayout.
  for (DWORD dwID = TOPBAR_ID_METER; dwID <= TOPBAR_ID_SMILEY; dwID++) Utils_RemoveSpriteID(dwID, false);
}

bool CTopBar::AddSprites_Career() {
  // The thresholds match Draw_Career: level 4 and up adds the meter and earnings, and level 5 and
  // up adds the appeal.
  if (g_nLevel >= 4) {
    // If the engine refuses the meter, the method returns before adding anything else.
    if (!AddSprite(TOPBAR_ID_METER, 60, 15, kDepth, "TopBarDeadlineMeterLogic")) return false;
    CSpriteNum64* pEarnings =
        CSpriteNum64::CreateNew(TOPBAR_ID_EARNINGS, g_User.GetCareerEarnings(), kNumbers, kEarningsX, kEarningsY,
                                kDepth, 10, 0, SPRITENUM_FLAG_PREFIX | SPRITENUM_FLAG_COMMAS | SPRITENUM_FLAG_CENTRED);
    m_dwEarningsBrand = pEarnings ? pEarnings->GetBrand() : 0;
    // Laid out for the room it has from its first frame on.
    Update_Career();
    if (pEarnings) pEarnings->Update();
  }
  if (g_nLevel >= 5) AddAppealSprites();
  AddGoalChecks();
  return true;
}

bool CTopBar::AddSprites_Endless() {
  CSpriteTimeNum* pTime =
      CSpriteTimeNum::CreateNew(TOPBAR_ID_TIME, g_dwLevelTime, kNumbers, 105, 23, kDepth, 10, 0, SPRITENUM_FLAG_ZEROFILL);
  if (pTime) pTime->Update();
  m_dwTimeBrand = pTime ? pTime->GetBrand() : 0;
  // Casual play always gets the appeal; the campaign adds it only from level 5.
  AddAppealSprites();
  AddGoalChecks();
  return true;
}

bool CTopBar::AddAppealSprites() {
  CSpriteNum* pAppeal = CSpriteNum::CreateNew(TOPBAR_ID_APPEAL, 0, kNumbers, kAppealX, kAppealY, kDepth, 4, 1,
                                              SPRITENUM_FLAG_COMMAS | SPRITENUM_FLAG_CENTRED);
  m_dwAppealBrand = pAppeal ? pAppeal->GetBrand() : 0;
  // The number is created first in any case, and the result is true only when both the number and
  // the face exist.
  return AddSprite(TOPBAR_ID_SMILEY, kSmileyX, kSmileyY, kDepth, "TopBarSmileyLogic") != nullptr && pAppeal;
}

bool CTopBar::AddGoalChecks() {
  bool bAll = true;
  for (int i = 0; i < TOPBAR_NUM_GOAL_SLOTS; i++) {
    // Each check starts at x 0; DrawGoalText moves it under its goal.
    CSprite* pCheck = AddSprite(TOPBAR_ID_GOAL_CHECK, 0, 20, kDepth, "TopBarGoalCheckLogic");
    if (pCheck && pCheck->GetLogic()) pCheck->GetLogic()->m_aryVars[0] = DWORD(i);
    m_aryGoalBrands[i] = pCheck ? pCheck->GetBrand() : 0;
    // The loop carries on after a failure, so every slot gets either a brand or 0.
    bAll = bAll && pCheck;
  }
  return bAll;
}

// --- every frame -------------------------------------------------------------------

void CTopBar::Update() {
  if (m_nMode == 0)
    Update_Career();
  else
    Update_Endless();
  UpdateAppeal();
  // SetDirty triggers the redraw; Draw clears the flag only when it succeeds, so a failed draw is
  // tried again next frame.
  if (m_bDirty) Draw();
}

void CTopBar::Update_Career() {
  CSpriteNum64* pEarnings = GetEarningsNum();
  if (!pEarnings) return;
  pEarnings->SetNumber(g_User.GetCareerEarnings());
  PlaceBetween(pEarnings, kEarningsLooks, kEarningsX, kEarningsLeft, kEarningsRight);
}

void CTopBar::Update_Endless() {
  if (CSpriteTimeNum* pTime = GetTimeNum()) pTime->SetTime(g_dwLevelTime);
}

void CTopBar::UpdateAppeal() {
  CSpriteNum* pAppeal = GetAppealNum();
  if (!pAppeal) return;
  const int nOld = pAppeal->GetNumber();
  int nValue = g_nAppeal;
  // While held, the number keeps its last value and changes only through AddAppealFlowAdj. The
  // hold ends once no flying icon exists.
  if (m_bHoldAppeal) {
    nValue = nOld;
    if (!Utils_ExistSpriteID(TOPBAR_ID_APPEAL_FLOW)) m_bHoldAppeal = false;
  }
  pAppeal->SetNumber(nValue);
  if (nValue == 0) {
    pAppeal->ClearFlag(SPRITENUM_FLAG_PREFIX);
  } else {
    pAppeal->SetFlag(SPRITENUM_FLAG_PREFIX);
    // Zero is shown without a sign; otherwise prefix image 15 marks a negative value and 14 a
    // positive one.
    pAppeal->SetPrefixImage(nValue < 0 ? 15 : 14);
  }
  PlaceBetween(pAppeal, kAppealLooks, kAppealX, kAppealLeft, kAppealRight);
  // The face splashes whenever the shown number differs from last frame's.
  if (nValue != nOld) g_Bar.DoSplashAni(kSmileyX, kSmileyY, "_WHITE");
}

CSpriteNum64* CTopBar::GetEarningsNum() const {
  return NumberOfBrand<CSpriteNum64>(m_dwEarningsBrand, TOPBAR_ID_EARNINGS);
}
CSpriteNum* CTopBar::GetAppealNum() const { return NumberOfBrand<CSpriteNum>(m_dwAppealBrand, TOPBAR_ID_APPEAL); }
CSpriteTimeNum* CTopBar::GetTimeNum() const { return NumberOfBrand<CSpriteTimeNum>(m_dwTimeBrand, TOPBAR_ID_TIME); }

DWORD CTopBar::GetGoalCheckBrand(int nSlot) const {
  // A slot outside 0 to 3 has no brand and gives 0.
  return nSlot >= 0 && nSlot < TOPBAR_NUM_GOAL_SLOTS ? m_aryGoalBrands[nSlot] : 0;
}

bool CTopBar::SetGoalCheckSpriteX(int nSlot, int x) {
  const DWORD dwBrand = GetGoalCheckBrand(nSlot);
  CDynamicMgr* pDyn = Dyn();
  CSprite* pCheck = dwBrand && pDyn ? pDyn->GetSpriteFromBrand(dwBrand) : nullptr;
  if (!pCheck) return false;
  pCheck->SetX(x);
  return true;
}

// --- the background picture ---------------------------------------------------------

CImage* CTopBar::GetMainImage() {
  CImageSet* pSet = ImageSet("GAME_TOPBAR_MAIN");
  return pSet ? pSet->GetImage(1) : nullptr;
}

bool CTopBar::CleanMainImage() {
  CImageSet* pSet = ImageSet("GAME_TOPBAR_MAIN");
  CImage* pClean = pSet ? pSet->GetImage(0) : nullptr;
  CImage* pWork = pSet ? pSet->GetImage(1) : nullptr;
  if (!pClean || !pWork) return false;
  // Image 0 is copied over image 1, so every Draw starts from the clean picture.
  return Utils_CopyImage(pWork, pClean, true, true);
}

bool CTopBar::DrawIcon(int nImage, int x, int y) {
  CImageSet* pSet = ImageSet(kIcons);
  CImage* pIcon = pSet ? pSet->GetImage(nImage) : nullptr;
  CImage* pMain = GetMainImage();
  if (!pIcon || !pMain) return false;
  return Utils_ImageToImageBlit(pMain, pIcon, x, y);
}

bool CTopBar::DrawText(const char* sText, int x, int y, int nSize, int nColour, int nWidth, int nSpacing) {
  if (!sText) return false;
  // 0 sky blue, 1 white, 2 red, 3 green, 4 blue, 5 black without shadow,
  // 6 the headings' cream.
  static const DWORD kColours[] = {0x0000B9FF, 0x00FFFFFF, 0x00FF0000, 0x0000FF00,
                                   0x000000FF, 0x00000000, 0x00FFE7A8};
  const int nColours = int(sizeof(kColours) / sizeof(kColours[0]));
  // An out-of-range colour falls back to sky blue, and colour 5 is the only one drawn without a
  // shadow.
  const DWORD dwColour = nColour >= 0 && nColour < nColours ? kColours[nColour] : kColours[0];
  const int nShadow = nColour == 5 ? 0 : 1;
  // The text box is nWidth wide and 16 px tall, centred on (x, y).
  RECT rc = {x - nWidth / 2, y - 8, x + nWidth / 2, y + 8};
  return Utils_DrawZepTextToImage(GetMainImage(), sText, &rc, "Primary", 0, nSize, dwColour, 255, nShadow, nShadow, 0,
                                  128, 0, 2064, nSpacing);
}

bool CTopBar::DrawZifText(const char* sKey, int x, int y, int nSize, int nColour, int nWidth, int nSpacing) {
  char sText[61];
  // A missing key gives the default "", which is drawn as an empty text.
  ZepInfoLoadString(sKey, sText, sizeof(sText), "");
  return DrawText(sText, x, y, nSize, nColour, nWidth, nSpacing);
}

int CTopBar::GetGoalTextSize(size_t nLength) { return nLength <= 86 ? 800 : nLength <= 112 ? 775 : 725; }

bool CTopBar::DrawGoalText(const char* sText, int x, int y, int nColour, int nWidth, int nSpacing) {
  // Every check is first parked at x -100, off the picture. Only the checks the hook reaches are
  // placed back, so a goal without a '#' shows no check.
  for (int i = 0; i < TOPBAR_NUM_GOAL_SLOTS; i++) SetGoalCheckSpriteX(i, -100);
  if (!sText) return false;
  CTopBarCharHandler* pHandler = CharHandler();
  pHandler->Init(this);
  // The hook is set only for this one draw and cleared right after, so other texts are drawn
  // without it.
  g_ZepText.SetCustomCharHandler(pHandler, nullptr);
  const bool bOk = DrawText(sText, x, y, GetGoalTextSize(strlen(sText)), nColour, nWidth, nSpacing);
  g_ZepText.SetCustomCharHandler(nullptr, nullptr);
  return bOk;
}

void CTopBar::DrawHeading(const char* sKey) {
  char sWord[61];
  ZepInfoLoadString(sKey, sWord, sizeof(sWord), "");
  const char* sTitle = g_LevelMgr.GetLevelTitle();
  // The heading is the loaded word, a space, then the level title, cut to fit 400 bytes.
  snprintf(m_sDrawnHeading, sizeof(m_sDrawnHeading), "%s %s", sWord, sTitle ? sTitle : "");
  DrawText(m_sDrawnHeading, kGoalX, kHeadingY, kLabelSize, kLabelColour, 560, kLabelSpacing);
  // The goal line is filled into m_sDrawnGoals and drawn in white on the line below the heading.
  g_GoalMgr.FillBarGoalText(m_sDrawnGoals);
  DrawGoalText(m_sDrawnGoals, kGoalX, kGoalLineY, 1, 560, 0);
}

bool CTopBar::Draw_Career() {
  if (g_nLevel > 3) {
    DrawZifText("ZPS_TOPBAR_DEADLINE", 72, kHeadingY, kLabelSize, kLabelColour, 200, kLabelSpacing);
    DrawZifText("ZPS_TOPBAR_CAREER_EARNINGS", 262, kHeadingY, kLabelSize, kLabelColour, 200, kLabelSpacing);
    DrawIcon(1, kCoinX, kCoinY);
  }
  if (g_nLevel > 4) DrawZifText("ZPS_TOPBAR_APPEAL", 405, kHeadingY, kLabelSize, kLabelColour, 200, kLabelSpacing);
  DrawHeading("ZPS_TOPBAR_NEIGHBORHOOD_GOALS");
  return true;
}

bool CTopBar::Draw_Endless() {
  DrawZifText("ZPS_TOPBAR_ELAPSED_TIME", 122, kHeadingY, kLabelSize, kLabelColour, 200, kLabelSpacing);
  DrawIcon(7, 59, 16);
  if (g_nLevel > 0) DrawZifText("ZPS_TOPBAR_APPEAL", 405, kHeadingY, kLabelSize, kLabelColour, 200, kLabelSpacing);
  // The heading counts what it heads: one goal, or goals.
  int nShown = 0;
  // Zero or one shown goal picks the singular key.
  for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) {
    const CGoalBase* pGoal = g_GoalMgr.GetGoalAtIndex(i);
    if (pGoal && !pGoal->IsHidden()) nShown++;
  }
  DrawHeading(nShown > 1 ? "ZPS_TOPBAR_NEIGHBORHOOD_GOALS" : "ZPS_TOPBAR_NEIGHBORHOOD_GOAL");
  return true;
}

bool CTopBar::Draw() {
  // Without the picture nothing is drawn, and the bar stays dirty.
  if (!CleanMainImage()) return false;
  if (m_nMode == 0)
    Draw_Career();
  else if (m_nMode == 1)
    Draw_Endless();
  if (!g_Trov.IsValid() || !g_Trov.GetFixedMgr()) return false;
  // The working picture goes to the fixed manager at (512, 17) on every successful draw.
  g_Trov.GetFixedMgr()->AddTile(512, 17, GetMainImage(), 0);
  m_bDirty = false;
  return true;
}

// --- the saved word -----------------------------------------------------------------

unsigned char* CTopBar::Save(unsigned char* p) { return p ? SimRecord_PutInt(p, m_nMode) : nullptr; }

// Only the mode is read back. Term and AddSprites rebuild the sprites with fresh brands, and
// m_bDirty ends false, so the picture waits for the next SetDirty.
const unsigned char* CTopBar::Load(const unsigned char* p) {
  if (!p) return nullptr;
  Term();
  int32_t nMode = 0;
  p = SimRecord_GetInt(p, nMode);
  m_nMode = nMode;
  AddSprites();
  return p;
}

// --- the flying appeal icon -----------------------------------------------------------

bool CTopBar::AddAppealFlowSprite(int x, int y, bool bPositive, DWORD dwDelay) {
  // The icon is added hidden; FLOW_START shows it.
  CSprite* pIcon = AddSprite(TOPBAR_ID_APPEAL_FLOW, x, y, kFlowDepth, "TopBarAppealFlowLogic");
  if (!pIcon || !pIcon->GetLogic()) return false;
  pIcon->SetImage(bPositive ? "GAME_HOUSES_ICONS_APPEAL_POS" : "GAME_HOUSES_ICONS_APPEAL_NEG");
  pIcon->SetDrawFlag(VISUAL_HIDDEN);
  pIcon->GetLogic()->m_aryVars[FLOW_SIGN] = DWORD(bPositive ? 1 : -1);
  pIcon->GetLogic()->SetState(FLOW_START);
  // The delay is handed to the icon's logic, which sets its state to FLOW_START just before.
  pIcon->GetLogic()->SetTimeDelay(dwDelay);
  return true;
}

bool CTopBar::AddAppealFlowAdj(int nAmount) {
  // Outside a hold the amount is ignored and the method returns false.
  if (!m_bHoldAppeal) return false;
  CSpriteNum* pAppeal = GetAppealNum();
  if (!pAppeal) return false;
  pAppeal->AddNumber(nAmount);
  return true;
}

// --- the play screen's top bar part ------------------------------------------------

namespace {

class CTopBarPlayPart : public CTopBarPart {
 public:
  // Each method forwards to the global g_TopBar.
  bool Init(int nMode) override { return g_TopBar.Init(nMode); }
  void Term() override { g_TopBar.Term(); }
  void Update() override { g_TopBar.Update(); }
  void Draw() override { g_TopBar.Draw(); }
  void SetDirty() override { g_TopBar.SetDirty(); }
};

CTopBarPlayPart s_TopBarPart;

}  // namespace

void TopBar_Install() {
  // Each of the six logics is registered under the name its sprites use.
  for (const TopBarLogic& l : kLogics) Logics_SetFunction(l.sName, l.pFunc);
  g_PlayParts.pTopBar = &s_TopBarPart;
}

void TopBar_Uninstall() {
  for (const TopBarLogic& l : kLogics) Logics_SetFunction(l.sName, nullptr);
  // The slot is cleared only if it still points at this part.
  if (g_PlayParts.pTopBar == &s_TopBarPart) g_PlayParts.pTopBar = nullptr;
}
