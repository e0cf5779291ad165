/*
 * Holds the globe's eight cities in g_GlobeMgr, built by Init from a fixed table whose rows give
 * each city's point, its run of levels, its button row and its gift spot. Init picks the current
 * level and adds level buttons in one of two modes. In level selection, every unlocked city's
 * buttons work; in progress display, the cities before the current level's city show inert buttons
 * and that city is left for StartCityIntro. OnCommand turns level, vote and bonus button ids into
 * a current level or a vote and posts GLOBE_CMD_PLAY or GLOBE_CMD_VOTED. Update drives the intros,
 * and Draw lays down the background, the cities and the gifts.
 */
#include "game/screens/GlobeMgr.h"

#include "engine/core/FixedMgr.h"
#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/SpriteUtils.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/play/PlayState.h"
#include "lib/gui/ZepGuiMgr.h"
#include "platform/WinMessages.h"

CGlobeMgr g_GlobeMgr;

namespace {

struct GlobeCityRow {
  int x, y;
  int nFirstLevel, nNumLevels;
  int xFirstButton, nButtonStep, yButton;
  int xGift, yGift;
};

// Rows cover levels 1 to 35 without gaps (3, 3 and 4 levels, then five cities of 5). City 3, for
// example, holds levels 7 to 10 with buttons at x 561, 611, 661 and 711 on y 414.
const GlobeCityRow s_aryCityRows[8] = {
    {137, 278, 1, 3, 85, 50, 414, 144, 291},   {387, 278, 4, 3, 334, 50, 414, 387, 293},
    {637, 278, 7, 4, 561, 50, 414, 640, 289},  {887, 278, 11, 5, 798, 45, 414, 887, 278},
    {137, 561, 16, 5, 41, 45, 697, 153, 565},  {387, 561, 21, 5, 296, 45, 697, 387, 561},
    {637, 560, 26, 5, 551, 45, 697, 637, 561}, {887, 563, 31, 5, 805, 45, 697, 887, 561}};

const int kPlayFlashMs = 5000;
const int kFlashPeriodMs = 333;

void FlashPlay(CZepGuiMgr* pGui) {
  if (CZepGuiCtrl* pPlay = pGui ? pGui->GetControlFromID(GLOBE_CMD_PLAY) : nullptr)
    pPlay->SetFlashing(kPlayFlashMs, kFlashPeriodMs);
}

// The command goes through the window's message queue, so the screen handles it after this call
// returns.
void Post(int nCmd) { PostMessage(g_hWnd, WM_COMMAND, nCmd, 0); }

}  // namespace

void CGlobeMgr::Clear() {
  for (CGlobeCity& city : m_aryCities) city.Clear();
  m_nNumCities = 0;
  m_bSelectLevel = false;
  m_pGui = nullptr;
  m_nCurLevel = 1;
}

void CGlobeMgr::Term() {
  for (int i = 0; i < m_nNumCities; i++) m_aryCities[i].Term();
  Clear();
}

bool CGlobeMgr::Init(CZepGuiMgr* pGui, bool bSelectLevel) {
  if (!pGui) return false;
  // Term runs first, so a second Init rebuilds from scratch instead of appending cities.
  Term();
  m_pGui = pGui;
  m_bSelectLevel = bSelectLevel;

  m_nCurLevel = g_nLevel;
  // A locked or out-of-range g_nLevel falls back to the highest unlocked level, and to 1 when that
  // is out of range too.
  if (g_User.GetLevelStatus(m_nCurLevel) == LEVEL_LOCKED) m_nCurLevel = g_User.GetHighestUnlockedLevel();
  if (m_nCurLevel < 1 || m_nCurLevel > GLOBE_LAST_LEVEL) {
    m_nCurLevel = g_User.GetHighestUnlockedLevel();
    if (m_nCurLevel < 1 || m_nCurLevel > GLOBE_LAST_LEVEL) m_nCurLevel = 1;
  }

  for (int c = 0; c < 8; c++) {
    const GlobeCityRow& row = s_aryCityRows[c];
    CGlobeCity* pCity = AddCity(c + 1, row.x, row.y);
    // Any city or hood that cannot be added fails the whole Init, leaving what was built so far in
    // place.
    if (!pCity) return false;
    for (int i = 0; i < row.nNumLevels; i++)
      if (!pCity->AddHood(row.nFirstLevel + i, row.xFirstButton + i * row.nButtonStep, row.yButton)) return false;
  }

  if (m_bSelectLevel) {
    // Only in this mode does the glow follow the current level from the start; otherwise
    // OnIntroDone adds it.
    Globe_AddSprite(GLOBE_SPRITE_GLOW, 0, 0, 20, "GlobeButtonGlowLogic", nullptr, -1, nullptr, 0, false);
    for (int i = 0; i < m_nNumCities; i++)
      if (m_aryCities[i].IsUnlocked()) m_aryCities[i].AddHoodButtons(m_pGui);
  } else {
    // The cities before the level's own; that one introduces its buttons.
    if (CGlobeCity* pCur = GetCityFromLevel(g_nLevel))
      for (int i = 0; i < m_nNumCities && &m_aryCities[i] != pCur; i++) m_aryCities[i].AddHoodButtons(m_pGui);
    // Every button ignores input until the intro's DoSelectSpecial frees the current one.
    SetAllButtonIgnoreFlags();
  }
  return true;
}

CGlobeCity* CGlobeMgr::AddCity(int nID, int x, int y) {
  if (m_nNumCities >= GLOBE_MAX_CITIES) return nullptr;
  CGlobeCity* pCity = &m_aryCities[m_nNumCities];
  if (!pCity->Init(nID, x, y)) return nullptr;
  m_nNumCities++;
  return pCity;
}

CGlobeCity* CGlobeMgr::GetCity(int nID) {
  for (int i = 0; i < m_nNumCities; i++)
    if (m_aryCities[i].GetCityID() == nID) return &m_aryCities[i];
  return nullptr;
}

CGlobeCity* CGlobeMgr::GetCityFromLevel(int nLevel) {
  for (int i = 0; i < m_nNumCities; i++)
    if (m_aryCities[i].GetHoodFromLevel(nLevel)) return &m_aryCities[i];
  return nullptr;
}

CGlobeHood* CGlobeMgr::GetHoodFromLevel(int nLevel) {
  CGlobeCity* pCity = GetCityFromLevel(nLevel);
  return pCity ? pCity->GetHoodFromLevel(nLevel) : nullptr;
}

bool CGlobeMgr::GetGiftCoord(int nCity, int& x, int& y) {
  // Only cities 1 to 8 have a gift spot; for example, city 3's gift sits at (640, 289).
  if (nCity < 1 || nCity > 8) return false;
  x = s_aryCityRows[nCity - 1].xGift;
  y = s_aryCityRows[nCity - 1].yGift;
  return true;
}

void CGlobeMgr::SetButtonIgnoreFlag(int nLevel) {
  Globe_SetCtrlFlag(m_pGui, GLOBE_ID_LEVEL + nLevel, ZEPGUI_FLAG_IGNOREINPUT, true);
}

void CGlobeMgr::ClearButtonIgnoreFlag(int nLevel) {
  Globe_SetCtrlFlag(m_pGui, GLOBE_ID_LEVEL + nLevel, ZEPGUI_FLAG_IGNOREINPUT, false);
}

void CGlobeMgr::SetAllButtonIgnoreFlags() {
  // Ids for levels 1 to 50 are tried, and ids without a control are skipped by Globe_SetCtrlFlag.
  for (int n = 1; n <= 50; n++) SetButtonIgnoreFlag(n);
}

void CGlobeMgr::ClearAllButtonIgnoreFlags() {
  for (int n = 1; n <= 50; n++) ClearButtonIgnoreFlag(n);
}

bool CGlobeMgr::DoSelectSpecial(int nID) {
  // Accepts only level button ids 23001 to 23050; anything else leaves the current level
  // unchanged.
  if (nID <= GLOBE_ID_LEVEL || nID > GLOBE_ID_LEVEL + 50) return false;
  m_nCurLevel = nID - GLOBE_ID_LEVEL;
  // Selection mode makes every button clickable, while the other mode lets only the new current
  // level's button take input.
  if (m_bSelectLevel) {
    ClearAllButtonIgnoreFlags();
  } else {
    SetAllButtonIgnoreFlags();
    ClearButtonIgnoreFlag(m_nCurLevel);
  }
  FlashPlay(m_pGui);
  return true;
}

void CGlobeMgr::Update() {
  for (int i = 0; i < m_nNumCities; i++) m_aryCities[i].Update();
}

bool CGlobeMgr::IsDoingIntro() {
  for (int i = 0; i < m_nNumCities; i++)
    if (m_aryCities[i].IsDoingIntro()) return true;
  return false;
}

bool CGlobeMgr::IsCityUnlocked(int nID) {
  CGlobeCity* pCity = GetCity(nID);
  return pCity && pCity->IsUnlocked();
}

bool CGlobeMgr::StartCityIntro(int nID) {
  CGlobeCity* pCity = GetCity(nID);
  return pCity && pCity->StartIntro(m_pGui);
}

bool CGlobeMgr::FadeInCityGift(int nID, DWORD dwDelay) {
  CGlobeCity* pCity = GetCity(nID);
  return pCity && pCity->FadeInGift(dwDelay);
}

void CGlobeMgr::RemoveHoodButtons() {
  for (int i = 0; i < m_nNumCities; i++) m_aryCities[i].RemoveHoodButtons(m_pGui);
  // Also removes the glow sprite that marks the current level's button.
  Utils_RemoveSpriteID(GLOBE_SPRITE_GLOW, false);
}

void CGlobeMgr::FadeOutHoodButtons() {
  for (int i = 0; i < m_nNumCities; i++) m_aryCities[i].FadeOutHoodButtons(m_pGui);
}

void CGlobeMgr::AddVoteButtons() {
  for (int i = 0; i < m_nNumCities; i++) m_aryCities[i].AddVoteButton(m_pGui);
}

void CGlobeMgr::RemoveVoteButtons() {
  for (int i = 0; i < m_nNumCities; i++) m_aryCities[i].RemoveVoteButton(m_pGui);
}

void CGlobeMgr::AddBonusButtons() {
  for (int i = 0; i < m_nNumCities; i++) m_aryCities[i].AddBonusButton(m_pGui, true, false);
}

bool CGlobeMgr::Draw() {
  CFixedMgr* pFixed = g_pTrov ? g_pTrov->GetFixedMgr() : nullptr;
  if (pFixed) pFixed->AddTile(512, 384, "GLOBE_SCREENS", 1, 0);
  for (int i = 0; i < m_nNumCities; i++) m_aryCities[i].Draw();
  // Gifts are added after all cities, and the city in g_nNewGiftCity is left out here.
  for (int i = 0; i < m_nNumCities && pFixed; i++) {
    const int nCity = m_aryCities[i].GetCityID();
    int x = 0, y = 0;
    if (nCity != g_nNewGiftCity && g_User.IsCityGiftReceived(nCity) && GetGiftCoord(nCity, x, y))
      pFixed->AddTile(x, y, "GLOBE_GIFTS", (DWORD)nCity, 0);
  }
  return true;
}

bool CGlobeMgr::OnCommand(int nID) {
  if (nID > GLOBE_ID_LEVEL && nID <= GLOBE_ID_LEVEL + 50) {
    if (m_bSelectLevel) {
      m_nCurLevel = nID - GLOBE_ID_LEVEL;
      // Selection clears every ignore flag and then sets it on the chosen level's button, so that
      // button ignores further clicks while Play flashes.
      ClearAllButtonIgnoreFlags();
      SetButtonIgnoreFlag(m_nCurLevel);
      FlashPlay(m_pGui);
    }
    // Posted in both modes; outside selection only the current level's button accepts clicks, so
    // this plays that level.
    Post(GLOBE_CMD_PLAY);
    return true;
  }
  if (nID > GLOBE_ID_VOTE && nID <= GLOBE_ID_VOTE + 50) {
    const int nCity = nID - GLOBE_ID_VOTE;
    // The vote is stored, every vote button fades out, and the guide stops talking before
    // GLOBE_CMD_VOTED is posted.
    g_User.SetCityVoted(nCity);
    RemoveVoteButtons();
    if (CGlobeCity* pCity = GetCity(nCity)) pCity->DoFireworks();
    g_Person.StopTalking();
    Post(GLOBE_CMD_VOTED);
    return true;
  }
  if (nID > GLOBE_ID_BONUS && nID <= GLOBE_ID_BONUS + 50) {
    // Bonus ids map past the career levels: button GLOBE_ID_BONUS + 2 gives level GLOBE_NUM_LEVELS
    // + 2.
    m_nCurLevel = nID - GLOBE_ID_BONUS + GLOBE_NUM_LEVELS;
    Post(GLOBE_CMD_PLAY);
    return true;
  }
  // Ids outside the three ranges are left to the caller.
  return false;
}
