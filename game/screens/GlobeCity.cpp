/*
 * Builds a globe city from up to GLOBE_MAX_HOODS neighbourhoods, each one a level at a button
 * position, and turns user progress into GUI buttons and fixed tiles. A hood's button set name,
 * disabled state and input flag come from g_User's level status and from g_GlobeMgr's mode and
 * current level. A city's introduction is a small timer machine: StartIntro adds the fading name
 * sprite and arms the timer, then Update drives UpdateIntro each frame to add one hood button per
 * step. OnIntroDone adds the glow, selects the first hood's level and draws the name. Free helpers
 * wrap control flags, image-set lookups, button creation and sprite creation for all globe code.
 */
#include "game/screens/GlobeCity.h"

#include <cstdio>

#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Sounds.h"
#include "game/app/SpriteUtils.h"
#include "game/app/User.h"
#include "game/screens/GlobeMgr.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "lib/std/ZepRand.h"

namespace {

// Wait before the first hood button of an introduction, then the wait between buttons. With 5
// hoods the buttons appear at 3500, 4000, 4500, 5000 and 5500 ms, and the intro ends one step
// later at 6000 ms.
const DWORD kIntroFirstMs = 3500;
const DWORD kIntroStepMs = 500;

}  // namespace

void Globe_SetCtrlFlag(CZepGuiMgr* pGui, int nID, int nBits, bool bSet) {
  CZepGuiCtrl* pCtrl = pGui ? pGui->GetControlFromID(nID) : nullptr;
  if (!pCtrl) return;
  if (bSet)
    pCtrl->SetFlag(nBits);
  else
    pCtrl->ClearFlag(nBits);
}

bool Globe_ExistImageSet(const char* sName) {
  CImageMgr* pImages = g_pTrov ? g_pTrov->GetImageMgr() : nullptr;
  return pImages && pImages->GetImageSet(sName) != nullptr;
}

bool Globe_AddButton(CZepGuiMgr* pGui, int nID, int x, int y, const char* sImageSet, int nFlags) {
  if (!pGui || !g_pTrov) return false;
  CZepGuiTrov32SpriteButtonCtrl* pCtrl = new CZepGuiTrov32SpriteButtonCtrl;
  // On failure the control is deleted here and a trace is logged, so the caller gets true only
  // when the manager holds the button.
  if (!pCtrl->Init(nID, x, y, 10, nID, g_pTrov, sImageSet, nFlags) || !pGui->AddControl(pCtrl, true)) {
    Utils_LogTrace("Globe: the button %i (%s) could not be made\n", nID, sImageSet ? sImageSet : "");
    delete pCtrl;
    return false;
  }
  return true;
}

CSprite* Globe_AddSprite(DWORD dwID, int x, int y, int z, const char* sLogic, const char* sImageSet, int nImage,
                         const char* sAni, DWORD dwDelay, bool bHidden) {
  CDynamicMgr* pMgr = g_pTrov ? g_pTrov->GetDynamicMgr() : nullptr;
  CSprite* pSprite = pMgr ? pMgr->AddSprite(dwID, x, y, z, sLogic, 0) : nullptr;
  if (!pSprite) return nullptr;
  // A negative nImage sets the whole set without picking an image; a null set leaves the sprite's
  // image as AddSprite made it.
  if (sImageSet) {
    if (nImage >= 0)
      pSprite->SetImage(sImageSet, nImage);
    else
      pSprite->SetImage(sImageSet);
  }
  if (sAni) pSprite->SetAni(sAni, FALSE);
  if (bHidden) pSprite->SetDrawFlag(VISUAL_HIDDEN);
  if (CLogic* pLogic = pSprite->GetLogic()) pLogic->SetTimeDelay(dwDelay);
  return pSprite;
}

// ---------------------------------------------------------------------------
// Neighbourhoods

void CGlobeHood::Clear() { m_nLevel = m_x = m_y = 0; }

bool CGlobeHood::Init(int nLevel, int x, int y) {
  if (nLevel <= 0) return false;
  m_nLevel = nLevel;
  m_x = x;
  m_y = y;
  return true;
}

bool CGlobeHood::IsUnlocked() const { return g_User.GetLevelStatus(m_nLevel) != LEVEL_LOCKED; }

bool CGlobeHood::IsPassed() const { return g_User.GetLevelStatus(m_nLevel) > LEVEL_UNLOCKED; }

bool CGlobeHood::AddGuiButton(CZepGuiMgr* pGui, bool bFromIntro) {
  // A hood left at (0, 0) counts as unplaced and gets no button.
  if (!pGui || (m_x == 0 && m_y == 0)) return false;
  // A level passed perfectly wears a star, one passed a tick, one still to
  // play neither (a pack without the ticked pictures shows the plain one).
  char sSet[64];
  const bool bPerfect = g_User.IsLevelPerfect(m_nLevel), bPassed = IsPassed();
  // For example, level 7 passed perfectly gives "GLOBE_BUTTONS_LEVEL07_PERFECT", passed gives
  // "GLOBE_BUTTONS_LEVEL07_PASSED", and unplayed gives "GLOBE_BUTTONS_LEVEL07".
  snprintf(sSet, sizeof sSet, "GLOBE_BUTTONS_LEVEL%02i%s", m_nLevel,
           bPerfect ? "_PERFECT" : (bPassed ? "_PASSED" : ""));
  if (bPassed && !bPerfect && !Globe_ExistImageSet(sSet)) snprintf(sSet, sizeof sSet, "GLOBE_BUTTONS_LEVEL%02i", m_nLevel);
  const int nID = GLOBE_ID_LEVEL + m_nLevel;
  // Intro buttons start by ignoring input; OnIntroDone later clears the flag on the selected level
  // through DoSelectSpecial.
  const int nFlags = GLOBE_BUTTON_FLAGS | (bFromIntro ? ZEPGUI_FLAG_IGNOREINPUT : 0);
  if (!Globe_AddButton(pGui, nID, m_x, m_y, sSet, nFlags)) return false;
  CZepGuiCtrl* pCtrl = pGui->GetControlFromID(nID);
  if (!pCtrl) return false;
  const bool bSelect = g_GlobeMgr.IsSelectLevel();
  // Locked levels are disabled in both modes. Outside level selection, unlocked buttons only show
  // progress and ignore clicks, except the current level's button, whose flag the next line
  // clears.
  if (!IsUnlocked())
    pCtrl->SetDisabled();
  else if (!bSelect)
    pCtrl->SetFlag(ZEPGUI_FLAG_IGNOREINPUT);
  if (!bSelect && m_nLevel == g_GlobeMgr.GetCurLevel()) pCtrl->ClearFlag(ZEPGUI_FLAG_IGNOREINPUT);
  return true;
}

void CGlobeHood::FadeOutGuiButton(CZepGuiMgr* pGui) {
  Globe_SetCtrlFlag(pGui, GLOBE_ID_LEVEL + m_nLevel, ZEPGUI_FLAG_FADEOUT, true);
}

void CGlobeHood::RemoveGuiButton(CZepGuiMgr* pGui) {
  if (pGui) pGui->RemoveControl(GLOBE_ID_LEVEL + m_nLevel);
}

// ---------------------------------------------------------------------------
// Cities

void CGlobeCity::Clear() {
  m_nID = m_x = m_y = 0;
  m_nNumHoods = 0;
  for (CGlobeHood& hood : m_aryHoods) hood.Clear();
  m_bDoingIntro = false;
  m_nIntroIndex = 0;
  m_dwIntroTimer = 0;
  m_pIntroGui = nullptr;
}

void CGlobeCity::Term() {
  for (int i = 0; i < m_nNumHoods; i++) m_aryHoods[i].Term();
  Clear();
}

bool CGlobeCity::Init(int nID, int x, int y) {
  if (nID <= 0) return false;
  // Term empties the old hoods, so a reused city starts with none before AddHood fills it again.
  Term();
  m_nID = nID;
  m_x = x;
  m_y = y;
  return true;
}

CGlobeHood* CGlobeCity::AddHood(int nLevel, int x, int y) {
  // A full array refuses new hoods, and a hood with level 0 or less fails Init without using a
  // slot, since the count grows only after Init succeeds.
  if (m_nNumHoods >= GLOBE_MAX_HOODS) return nullptr;
  CGlobeHood* pHood = &m_aryHoods[m_nNumHoods];
  if (!pHood->Init(nLevel, x, y)) return nullptr;
  m_nNumHoods++;
  return pHood;
}

CGlobeHood* CGlobeCity::GetHoodFromLevel(int nLevel) {
  for (int i = 0; i < m_nNumHoods; i++)
    if (m_aryHoods[i].GetLevel() == nLevel) return &m_aryHoods[i];
  return nullptr;
}

bool CGlobeCity::IsUnlocked() const {
  for (int i = 0; i < m_nNumHoods; i++)
    if (m_aryHoods[i].IsUnlocked()) return true;
  return false;
}

int CGlobeCity::AddHoodButtons(CZepGuiMgr* pGui) {
  if (!pGui) return 0;
  int n = 0;
  // Counts only the buttons actually made; unplaced hoods and failed buttons add nothing.
  for (int i = 0; i < m_nNumHoods; i++) n += m_aryHoods[i].AddGuiButton(pGui, false) ? 1 : 0;
  return n;
}

void CGlobeCity::FadeOutHoodButtons(CZepGuiMgr* pGui) {
  if (!pGui) return;
  for (int i = 0; i < m_nNumHoods; i++) m_aryHoods[i].FadeOutGuiButton(pGui);
}

void CGlobeCity::RemoveHoodButtons(CZepGuiMgr* pGui) {
  if (!pGui) return;
  for (int i = 0; i < m_nNumHoods; i++) m_aryHoods[i].RemoveGuiButton(pGui);
}

bool CGlobeCity::StartIntro(CZepGuiMgr* pGui) {
  // A second start while one is running is refused, so the index and timer are not reset midway.
  if (!pGui || m_bDoingIntro) return false;
  m_pIntroGui = pGui;
  m_nIntroIndex = 0;
  m_dwIntroTimer = kIntroFirstMs;
  m_bDoingIntro = true;
  if (CSprite* pName = Globe_AddSprite(GLOBE_SPRITE_EFFECT, m_x, m_y, 1, "GlobeCityNameIntroLogic", nullptr, -1,
                                       nullptr, 750, false))
    pName->GetLogic()->m_pUser1 = this;
  int gx = 0, gy = 0;
  // A gift already received is shown at once, unfaded, beside the name as it fades in.
  if (g_User.IsCityGiftReceived(m_nID) && CGlobeMgr::GetGiftCoord(m_nID, gx, gy))
    Globe_AddSprite(GLOBE_SPRITE_EFFECT, gx, gy, 3, "DoNothing", "GLOBE_GIFTS", m_nID, nullptr, 0, false);
  return true;
}

void CGlobeCity::Update() {
  if (m_bDoingIntro) UpdateIntro();
}

void CGlobeCity::UpdateIntro() {
  // Nothing happens until the countdown is done; each step then adds the next hood's button and
  // rearms the timer for 500 ms.
  if (!Utils_UpdateCountdownTimer(m_dwIntroTimer, 0)) return;
  // Runs one step after the last button, so the last button gets its own 500 ms before the intro
  // ends.
  if (m_nIntroIndex >= m_nNumHoods) {
    OnIntroDone();
    return;
  }
  m_aryHoods[m_nIntroIndex].AddGuiButton(m_pIntroGui, true);
  Sounds_GlobeButtonAppear();
  m_dwIntroTimer = kIntroStepMs;
  m_nIntroIndex++;
}

void CGlobeCity::OnIntroDone() {
  // The flag is cleared before Draw, since Draw skips the name tile and ratings while an intro
  // runs.
  m_bDoingIntro = false;
  m_nIntroIndex = 0;
  m_dwIntroTimer = 0;
  m_pIntroGui = nullptr;
  Globe_AddSprite(GLOBE_SPRITE_GLOW, 0, 0, 20, "GlobeButtonGlowLogic", nullptr, -1, nullptr, 0, false);
  // Makes the city's first hood the current level, which outside selection frees only that button
  // for input and flashes Play.
  if (m_nNumHoods > 0) g_GlobeMgr.DoSelectSpecial(GLOBE_ID_LEVEL + m_aryHoods[0].GetLevel());
  Draw();
}

bool CGlobeCity::FadeInGift(DWORD dwDelay) {
  int gx = 0, gy = 0;
  if (!CGlobeMgr::GetGiftCoord(m_nID, gx, gy)) return false;
  if (!Globe_AddSprite(GLOBE_SPRITE_EFFECT, gx, gy, 3, "GlobeGiftLogic", "GLOBE_GIFTS", m_nID, nullptr, dwDelay, true))
    return false;
  // The first sparkle starts at dwDelay and each later one 50 to 100 ms after the one before, so
  // the 35th begins between 1700 and 3400 ms after the first. Each sparkle is spread up to 75
  // pixels around the gift.
  DWORD dwRun = dwDelay;
  for (int i = 0; i < 35; i++) {
    const int x = gx + Zep_GetRandom(-75, 75);
    const int y = gy + Zep_GetRandom(-75, 75);
    Globe_AddSprite(GLOBE_SPRITE_EFFECT, x, y, 1890, "AniCycleRemove", "GAME_PARTICLES_SPARKLE", -1,
                    "GAME_FORWARD125", dwRun, true);
    dwRun += (DWORD)Zep_GetRandom(50, 100);
  }
  return true;
}

bool CGlobeCity::Draw() {
  if (IsUnlocked() && !m_bDoingIntro) {
    CFixedMgr* pFixed = g_pTrov ? g_pTrov->GetFixedMgr() : nullptr;
    // A locked city shows no name or rating, and a failed tile add returns false before the
    // ratings and hoods are drawn.
    if (!pFixed || !pFixed->AddTile(m_x, m_y, "GLOBE_CITIES_NAMES", (DWORD)m_nID, 0)) return false;
    DrawRatings();
  }
  for (int i = 0; i < m_nNumHoods; i++) m_aryHoods[i].Draw();
  return true;
}

bool CGlobeCity::DrawRatings() {
  const int nRating = g_User.GetCityRating(m_nID);
  // A city without a rating draws nothing. Otherwise the label sits 87 and the stars 101 pixels
  // below the city point, both 2 pixels to the left, and the star tile's frame is the rating
  // itself.
  if (nRating <= 0) return false;
  // Draws the fixed objects added so far before the label text goes onto the pages.
  if (g_pTrov) g_pTrov->DrawFixedObjects();
  DrawRatingLabel("ZPS_GLOBE_LABEL_RATING", m_x - 2, m_y + 87);
  DrawRatingStars(nRating, m_x - 2, m_y + 101);
  return true;
}

void CGlobeCity::DrawRatingLabel(const char* sKey, int x, int y) {
  if (!sKey) return;
  char sText[60];
  ZepInfoLoadString(sKey, sText, sizeof sText, "");
  RECT rc;
  Utils_MakeRect(&rc, x, y, 45, 9);
  Utils_DrawZepTextToPages(sText, &rc, "Primary", 0, 700, 0xFFFFFF, 255, 1, 1, 0, 128, 0, 0x810, 0);
}

void CGlobeCity::DrawRatingStars(int nRating, int x, int y) {
  if (CFixedMgr* pFixed = g_pTrov ? g_pTrov->GetFixedMgr() : nullptr)
    pFixed->AddTile(x, y, "GLOBE_RATINGS_STARS", (DWORD)nRating, 0);
}

bool CGlobeCity::AddSpecialButton(CZepGuiMgr* pGui, const char* sImageSet, int nID, bool bFadeIn, bool bIgnoreInput) {
  if (!pGui) return false;
  int nFlags = GLOBE_BUTTON_FLAGS;
  if (bFadeIn) nFlags |= ZEPGUI_FLAG_FADEIN;
  if (bIgnoreInput) nFlags |= ZEPGUI_FLAG_IGNOREINPUT;
  // Vote and bonus buttons share one spot, 65 pixels left of and 45 pixels above the city point.
  return Globe_AddButton(pGui, nID, m_x - 65, m_y - 45, sImageSet, nFlags);
}

bool CGlobeCity::AddVoteButton(CZepGuiMgr* pGui) {
  return AddSpecialButton(pGui, "GLOBE_BUTTONS_VOTE", GLOBE_ID_VOTE + m_nID, true, false);
}

void CGlobeCity::RemoveVoteButton(CZepGuiMgr* pGui) {
  // Only flags the vote button to fade out; the control itself stays in the manager.
  Globe_SetCtrlFlag(pGui, GLOBE_ID_VOTE + m_nID, ZEPGUI_FLAG_FADEOUT, true);
}

bool CGlobeCity::AddBonusButton(CZepGuiMgr* pGui, bool bFadeIn, bool bIgnoreInput) {
  if (!pGui) return false;
  // An existing bonus button counts as success, so repeated calls never add a duplicate.
  if (pGui->GetControlFromID(GLOBE_ID_BONUS + m_nID)) return true;
  // Bonus levels follow the 35 career levels: city 2's bonus is level 37, shown as
  // "GLOBE_BUTTONS_BONUSPERFECT", "GLOBE_BUTTONS_BONUSPLAYED" or plain "GLOBE_BUTTONS_BONUS".
  const int nBonus = m_nID + 35;
  char sSet[64];
  snprintf(sSet, sizeof sSet, "GLOBE_BUTTONS_BONUS%s",
           g_User.IsLevelPerfect(nBonus) ? "PERFECT" : (g_User.IsLevelPassed(nBonus) ? "PLAYED" : ""));
  return AddSpecialButton(pGui, sSet, GLOBE_ID_BONUS + m_nID, bFadeIn, bIgnoreInput);
}
