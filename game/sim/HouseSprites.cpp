/*
 * Makes and removes one plot's engine sprites and remembers each one by the brand the engine gives
 * it. Each kind's sprite id, draw depth and logic name sit in one table indexed by the kind, so
 * Add, the static getters and the brands array all follow the enKind order. Init and Load place
 * the standing set at the plot's map position. Add hands the plot to each sprite's logic, and
 * Remove and Term give the brands back to the engine. Save writes only the plot index, so Load
 * rebuilds every sprite from that index.
 */
#include "game/sim/HouseSprites.h"

#include "engine/core/DynamicMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "game/app/SpriteUtils.h"
#include "game/sim/MapMgr.h"
#include "game/sim/SimRecord.h"

namespace {

// One row per kind: the engine sprite id, the depth passed to AddSprite and the logic name passed
// with it.
struct SpriteKind {
  DWORD dwID;
  int nDepth;
  const char* sLogic;
};

// In the order of CHouseSprites::enKind.
const SpriteKind kKinds[CHouseSprites::NUM_KINDS] = {
    {HOUSESPRITE_JOB_ID, 100, "HouseJobLogic"},
    {HOUSESPRITE_STATE_ID, 110, "HouseStateLogic"},
    {HOUSESPRITE_UPGRADE_ID, 100, "HouseUpgradeLogic"},
    {HOUSESPRITE_WORKERS_ID, 105, "HouseWorkersLogic"},
    {HOUSESPRITE_CONSTRUCT_ID, 40, "HouseConstructLogic"},
    {HOUSESPRITE_DEMOLISH_ID, 35, "HouseDemolishLogic"},
    {HOUSESPRITE_PRICE_ID, 112, "HousePriceLogic"},
    {HOUSESPRITE_PRIME_ID, 105, "HousePrimeLogic"},
    {HOUSESPRITE_INSPECTED_ID, 105, "HouseInspectedLogic"},
    {HOUSESPRITE_PERMIT_ID, 105, "HousePermitLogic"},
    {HOUSESPRITE_DONATE_ID, 105, "HouseDonateLogic"},
    {HOUSESPRITE_APPEAL_ID, 105, "HouseAppealLogic"},
    {HOUSESPRITE_APPEALRING_ID, 104, "HouseAppealRingLogic"},
    {HOUSESPRITE_PAINT_ID, 10, "HousePaintLogic"},
    {HOUSESPRITE_LANDSCAPE_ID, 12, "HouseLandscapeLogic"},
    {HOUSESPRITE_TOUCH_ID, 120, "HouseTouchLogic"},
    {HOUSESPRITE_LIGHTNING_ID, 105, "HouseLightningLogic"},
    {HOUSESPRITE_ANI_ID, 15, "HouseAniLogic"},
};

// The standing sprites, in the order they are made and removed.
const int kStanding[] = {CHouseSprites::JOB,        CHouseSprites::STATE,     CHouseSprites::UPGRADE,
                         CHouseSprites::WORKERS,    CHouseSprites::CONSTRUCT, CHouseSprites::DEMOLISH,
                         CHouseSprites::PRICE,      CHouseSprites::PRIME,     CHouseSprites::INSPECTED,
                         CHouseSprites::APPEAL,     CHouseSprites::APPEALRING, CHouseSprites::PAINT,
                         CHouseSprites::LANDSCAPE,  CHouseSprites::TOUCH,     CHouseSprites::LIGHTNING,
                         CHouseSprites::ANI};

// Guards every table and brand lookup; NUM_KINDS itself and negative kinds fall outside it.
bool ValidKind(int nKind) { return nKind >= 0 && nKind < CHouseSprites::NUM_KINDS; }

}  // namespace

// A brand of 0 marks a kind with no sprite, and a plot index of -1 marks no plot.
void CHouseSprites::Clear() {
  m_nPlotIndex = -1;
  for (DWORD& dw : m_aryBrands) dw = 0;
}

// Term comes first and removes the sprites of any earlier plot, so a second Init leaves only one
// set in the engine.
bool CHouseSprites::Init(int nPlotIndex) {
  if (nPlotIndex < 0) return false;
  Term();
  m_nPlotIndex = nPlotIndex;
  AddSprites();
  return true;
}

void CHouseSprites::Term() {
  RemoveSprites();
  Clear();
}

void CHouseSprites::AddSprites() {
  for (int nKind : kStanding) Add(nKind);
}

void CHouseSprites::RemoveSprites() {
  for (int nKind : kStanding) Remove(nKind);
}

// The map manager looks the plot up by index on each call, so no plot pointer is kept; the -1 set
// by Clear gives null.
CMapPlot* CHouseSprites::GetPlot() const { return m_nPlotIndex < 0 ? nullptr : g_MapMgr.GetPlotAtIndex(m_nPlotIndex); }

DWORD CHouseSprites::GetSpriteID(int nKind) { return ValidKind(nKind) ? kKinds[nKind].dwID : 0; }
int CHouseSprites::GetSpriteDepth(int nKind) { return ValidKind(nKind) ? kKinds[nKind].nDepth : 0; }
const char* CHouseSprites::GetLogicName(int nKind) { return ValidKind(nKind) ? kKinds[nKind].sLogic : nullptr; }

bool CHouseSprites::Add(int nKind) {
  if (!ValidKind(nKind)) return false;
  // Removing first makes a repeated Add replace the kind's sprite instead of losing the brand of
  // the old one.
  Remove(nKind);
  CMapPlot* pPlot = GetPlot();
  // Without a plot the kind ends up with no sprite and Add is false.
  if (!pPlot || !g_Trov.IsValid()) return false;
  const SpriteKind& k = kKinds[nKind];
  CSprite* pSprite = g_Trov.GetDynamicMgr()->AddSprite(k.dwID, pPlot->GetMapX(), pPlot->GetMapY(), k.nDepth, k.sLogic, 0);
  if (!pSprite) return false;
  // The logic reaches its plot through m_pUser1 when it decides what to show.
  if (CLogic* pLogic = pSprite->GetLogic()) pLogic->m_pUser1 = pPlot;
  // The brand is the only handle kept; Remove and GetBrand find the sprite again through it.
  m_aryBrands[nKind] = pSprite->GetBrand();
  return true;
}

bool CHouseSprites::Remove(int nKind) {
  // Unknown kinds and kinds with no sprite are false, so removing twice is harmless.
  if (!ValidKind(nKind) || m_aryBrands[nKind] == 0) return false;
  if (!g_Trov.IsValid()) return true;
  Utils_RemoveSpriteBrand(m_aryBrands[nKind], false);
  m_aryBrands[nKind] = 0;
  return true;
}

// Only the plot index is written; brands are not, since the engine issues new ones when the
// sprites are made again.
BYTE* CHouseSprites::Save(BYTE* pOut) const { return pOut ? SimRecord_PutInt(pOut, m_nPlotIndex) : nullptr; }

// There is no Term here; each Add removes its own kind first. A negative index read from the
// record gives no plot, so every Add fails and the brands stay 0.
const BYTE* CHouseSprites::Load(const BYTE* pIn) {
  if (!pIn) return nullptr;
  int32_t nIndex = -1;
  pIn = SimRecord_GetInt(pIn, nIndex);
  m_nPlotIndex = nIndex;
  AddSprites();
  return pIn;
}
