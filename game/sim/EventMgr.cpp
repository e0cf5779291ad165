/*
 * Runs the town's five random events (damage, sell, offer, tax and mail) on countdown timers that
 * the manager ticks in each play frame. At zero, an event's Update tries DoEvent. Step then sets a
 * long interval after a firing or a short retry after a miss. Every firing makes the manager raise
 * all timers to a minimum, which spaces the events out. ForceEvent ignores the timers and the
 * start-of-level waits. Save and Load write each event's last fire time and timer in a fixed
 * order, and the sell event adds its cursor and plot order.
 */
#include "game/sim/EventMgr.h"

#include <cstring>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/sim/EventLinks.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapLinks.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "game/sim/SimClock.h"
#include "game/sim/SimRecord.h"
#include "game/sim/TownLinks.h"
#include "lib/std/ZepRand.h"
#include "lib/std/ZepRandom.h"

CEventMgr g_EventMgr;
CEventLinks* g_pEventLinks = nullptr;

namespace {

class CNoEventLinks : public CEventLinks {
 public:
  bool AreAllGoalsMet() override { return false; }
  bool HasTriggeredLetter(int) override { return false; }
  bool HasUnsentLetter(int) override { return false; }
};

bool IsTutorialLevel() { return g_LevelMgr.IsTutorialLevel(); }
bool IsCampaign() { return g_nPlayMode == LEVEL_MODE_CAREER; }

// Campaign levels above nCampaign, casual levels above 0.
bool IsLevelAbove(int nCampaign) { return g_nLevel > (IsCampaign() ? nCampaign : 0); }

bool AllGoalsMet() { return EventLinks()->AreAllGoalsMet(); }

// A changed plot that the bar shows: the bar rebuilds, and opens nMenu
// when one is given.
void TellBar(CMapPlot* pPlot, int nMenu) {
  // Only a selected plot touches the bar; other plots change without a rebuild.
  if (!pPlot->IsSelected()) return;
  Town()->OnBarDataChange();
  if (nMenu) MapLinks()->SetBarMenu(nMenu, false);
}

// The bar menus opened for a new offer and for a new tax.
enum { MENU_OFFER = 18, MENU_TAX = 19 };

}  // namespace

CEventLinks* EventLinks() {
  // A function-local default, so the result is usable before the play screen installs its links.
  static CNoEventLinks s_None;
  return g_pEventLinks ? g_pEventLinks : &s_None;
}

// ---------------------------------------------------------------------------
// Common

bool CEventBase::CountDown() { return Utils_UpdateCountdownTimer(m_dwTimer, 0); }

bool CEventBase::Step(bool bFired, DWORD dwNext, DWORD dwRetry) {
  // Returns bFired, so Update can pass it on. Example: a sell firing records the game time and
  // sets 15000 ms; a miss sets 3025 ms.
  if (bFired) {
    m_dwLastFireTime = g_dwGameTime;
    m_dwTimer = dwNext;
    return true;
  }
  m_dwTimer = dwRetry;
  return false;
}

BYTE* CEventBase::Save(BYTE* p) const {
  // Two 32-bit values, 8 bytes, which Load skips by offset. A null pointer is passed through, so
  // later Saves in the chain also return null.
  if (!p) return nullptr;
  p = SimRecord_PutInt(p, int32_t(m_dwLastFireTime));
  return SimRecord_PutInt(p, int32_t(m_dwTimer));
}

const BYTE* CEventBase::Load(const BYTE* p) {
  if (!p) return nullptr;
  p = SimRecord_GetDword(p, m_dwLastFireTime);
  return SimRecord_GetDword(p, m_dwTimer);
}

// ---------------------------------------------------------------------------
// Damage

bool CEventDamage::Init() {
  Clear();
  SetNextTimer();
  return true;
}

void CEventDamage::SetNextTimer() { m_dwTimer = g_LevelMgr.GetDamageGameIntervalMillis(); }

bool CEventDamage::Update() {
  // Damage never counts down on tutorial levels; a miss retries after 1067 ms.
  if (IsTutorialLevel() || !CountDown()) return false;
  return Step(DoEvent(), g_LevelMgr.GetDamageGameIntervalMillis(), 1067);
}

bool CEventDamage::DamagePlot(CMapPlot* pPlot) {
  if (!pPlot) return false;
  CHouse* pHouse = pPlot->GetHouse();
  // A house that is already damaged, or that takes no random damage, is left alone.
  if (pHouse->IsDamaged() || !pHouse->SetRandomDamage()) return false;
  pPlot->SetState(PLOTSTATE_DAMAGED);
  TellBar(pPlot, 0);
  return true;
}

bool CEventDamage::DoEvent() {
  // Damage needs campaign level 7 or more (casual level 1 or more) and level time past the level's
  // first-damage time.
  if (IsTutorialLevel() || !IsLevelAbove(6)) return false;
  if (g_dwLevelTime < g_LevelMgr.GetDamageFirstTimeMillis()) return false;
  return DamagePlot(g_MapMgr.GetDamagePlotForPlayer());
}

// Forced damage is refused once every goal is met.
bool CEventDamage::ForceEvent() { return !AllGoalsMet() && DamagePlot(g_MapMgr.GetDamagePlotForPlayer_Force()); }

bool CEventDamage::ForceEventEx(DWORD dwMinStateMillis) {
  return !AllGoalsMet() && DamagePlot(g_MapMgr.GetDamagePlotForPlayer_ForceEx(dwMinStateMillis));
}

// ---------------------------------------------------------------------------
// Sell

CEventSell::CEventSell() : m_nCursor(0) { Clear(); }

void CEventSell::Clear() {
  CEventBase::Clear();
  // Until BuildRandomSequence runs, each pick reads position 0 of the map's sequence.
  memset(m_arySequence, 0, sizeof(m_arySequence));
}

bool CEventSell::Init() {
  Clear();
  BuildRandomSequence();
  SetNextTimer();
  return true;
}

void CEventSell::BuildRandomSequence() {
  const int nCount = g_MapMgr.GetNumPlots();
  // The level's seed fixes the order on every machine.
  Zep_srand(unsigned(g_LevelMgr.GetLevelSeed()));
  static CZepRandom s_Random;
  // s_Random is re-initialised for 0..nCount-1 on each build, and only the first EVENT_SELL_MAX
  // entries are filled.
  if (nCount <= 0 || !s_Random.Init(0, nCount - 1)) return;
  for (int i = 0; i < nCount && i < EVENT_SELL_MAX; i++) m_arySequence[i] = s_Random.GetUniqueValue(0, false);
}

// Walks the sequence as a ring. The cursor wraps to 0 at the plot count and is reset when it is
// out of range. The entry is a position in the map's sequence array, and the value stored there is
// the plot index returned. Example: with 4 plots, cursor 3 reads entry 3 and wraps to 0. With no
// plots or an out-of-range entry, the result is -1.
int CEventSell::GetNextSellIndex() {
  const int nCount = g_MapMgr.GetNumPlots();
  if (nCount <= 0) return -1;
  if (m_nCursor < 0 || m_nCursor >= nCount) m_nCursor = 0;
  const int nPosition = m_arySequence[m_nCursor];
  if (++m_nCursor >= nCount) m_nCursor = 0;
  if (nPosition < 0 || nPosition >= nCount) return -1;
  return g_MapMgr.GetSequenceArray()[nPosition];
}

bool CEventSell::IsPlotOkToSell(CMapPlot* pPlot, DWORD dwMinStateMillis) {
  if (!pPlot || !g_MapMgr.ExistPlot(pPlot)) return false;
  // A plot can be listed only when its owner is 0, it is not already for sale or in another state,
  // it has no no-sell time, and it has sat in its state for dwMinStateMillis.
  if (pPlot->GetOwner() != 0 || pPlot->IsForSale() || pPlot->GetState() != PLOTSTATE_NORMAL) return false;
  if (pPlot->GetNoSellTime() != 0) return false;
  const bool bPrime = pPlot->IsPrime();
  // A non-prime plot also waits while a house of its model is for sale. It sells only if the
  // player has 80 percent of its value, or if it is worth under 33 percent of the player's
  // potential net worth. Example: a plot worth 10000 passes with 8000 money.
  if (!bPrime && g_MapMgr.GetNumGameHouseModelForSale(pPlot->GetHouseModel()) > 0) return false;
  if (pPlot->GetStateTime() < dwMinStateMillis) return false;
  if (bPrime) return true;
  const int nValue = pPlot->GetValue();
  if (g_Player.GetMoney() >= int(float(nValue) * 0.8f)) return true;
  return nValue < Utils_GetPercentageInMultiple(g_MapMgr.CalculatePotentialPlayerNetWorth(), 33, 0);
}

CMapPlot* CEventSell::GetPlotToSell(DWORD dwMinStateMillis) {
  // Tutorial levels take a random normal plot without these checks.
  if (IsTutorialLevel()) return g_MapMgr.GetRandomPlotEx2(PLOTSTATE_NORMAL, 0, 1);
  CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(GetNextSellIndex());
  return IsPlotOkToSell(pPlot, dwMinStateMillis) ? pPlot : nullptr;
}

bool CEventSell::ListPlot(CMapPlot* pPlot) {
  if (!pPlot) return false;
  pPlot->SetState(PLOTSTATE_FORSALE);
  TellBar(pPlot, 0);
  return true;
}

bool CEventSell::Update() {
  if (IsTutorialLevel() || !CountDown()) return false;
  return Step(DoEvent(), 15000, 3025);
}

bool CEventSell::DoEvent() {
  if (g_dwLevelTime < g_LevelMgr.GetSellFirstTimeMillis()) return false;
  CMapPlot* pPlot = GetPlotToSell(15000);
  // A second pick is tried while the game owns a prime plot, since each pick moves the cursor on
  // to the next plot.
  if (!pPlot && g_MapMgr.GetNumPrimePlotsOwnedByGame() > 0) pPlot = GetPlotToSell(15000);
  // ListPlot gives false for null, so finding no plot counts as a miss and brings the 3025 ms
  // retry.
  return ListPlot(pPlot);
}

bool CEventSell::ForceEvent() {
  CMapPlot* pPlot = nullptr;
  // Up to EVENT_SELL_MAX picks along the sequence, with no minimum time in state.
  for (int i = 0; i < EVENT_SELL_MAX && !pPlot; i++) pPlot = GetPlotToSell(0);
  return ListPlot(pPlot);
}

BYTE* CEventSell::Save(BYTE* p) const {
  if (!p) return nullptr;
  p = CEventBase::Save(p);
  p = SimRecord_PutInt(p, m_nCursor);
  // After the base's 8 bytes comes the cursor, then all EVENT_SELL_MAX entries, one int each.
  for (int n : m_arySequence) p = SimRecord_PutInt(p, n);
  return p;
}

const BYTE* CEventSell::Load(const BYTE* p) {
  if (!p) return nullptr;
  // Entries index the map's plot order: each must name one of its plots.
  const int nCount = g_MapMgr.GetNumPlots() > 0 ? g_MapMgr.GetNumPlots() : EVENT_SELL_MAX;
  int32_t nCursor = 0, arySequence[EVENT_SELL_MAX];
  // Skips the base record, which is read only after every entry has passed. A bad record therefore
  // returns null and leaves the event unchanged.
  const BYTE* q = p + 8;
  q = SimRecord_GetInt(q, nCursor);
  for (int32_t& n : arySequence) {
    q = SimRecord_GetInt(q, n);
    if (n < 0 || n >= nCount) return nullptr;
  }
  CEventBase::Load(p);
  // The cursor is not checked here; GetNextSellIndex resets it when it is out of range.
  m_nCursor = nCursor;
  for (int i = 0; i < EVENT_SELL_MAX; i++) m_arySequence[i] = arySequence[i];
  return q;
}

// ---------------------------------------------------------------------------
// Offer

bool CEventOffer::Init() {
  Clear();
  SetNextTimer();
  return true;
}

bool CEventOffer::Update() {
  if (!CountDown()) return false;
  // Tries once a second, whether it fired or not.
  return Step(DoEvent(), 1000, 1000);
}

// The price drops 10 points for each other plot of the same model for sale and 5 points for each
// other plot for sale, with a floor of 60 percent. The plot itself is taken out of both counts.
// Example: the plot plus 2 of its model and 3 others for sale give nSame 2, nAll 5 and nOther 3,
// so 100-20-15 is 65 percent.
int CEventOffer::GetOfferPrice(CMapPlot* pPlot) {
  if (!pPlot) return 0;
  int nSame = g_MapMgr.GetNumPlotsStateModel(PLOTSTATE_FORSALE, pPlot->GetHouseModel());
  if (nSame > 0) nSame--;
  int nAll = g_MapMgr.GetNumPlotsInState(PLOTSTATE_FORSALE);
  if (nAll > 0) nAll--;
  int nOther = nAll - nSame;
  if (nOther < 0) nOther = 0;
  int nPercent = 100 - 10 * nSame - 5 * nOther;
  if (nPercent < 60) nPercent = 60;
  return Utils_GetPercentageInMultiple(pPlot->GetValue(), nPercent, 500);
}

bool CEventOffer::FormatOfferOwnerString(char* sBuffer, int nBuyer) {
  // Only buyer 0 has a name; any other buyer gives false and leaves the buffer untouched. The
  // buffer must hold 16 bytes.
  if (!sBuffer || nBuyer != 0) return false;
  strcpy(sBuffer, "A private party");
  return true;
}

bool CEventOffer::MakeOffer(bool bWait) {
  CMapPlot* pPlot = g_MapMgr.GetOfferPlotForPlayer();
  if (!pPlot || pPlot->IsEmpty()) return false;
  if (bWait) {
    // The plot must have been in its state for 5 s, or 25 s on tutorial level 2 and 6 s on
    // tutorial level 3. Forced offers skip this wait.
    DWORD dwWait = 5000;
    if (IsTutorialLevel() && g_LevelMgr.GetLevel() == 2) dwWait = 25000;
    if (IsTutorialLevel() && g_LevelMgr.GetLevel() == 3) dwWait = 6000;
    if (pPlot->GetStateTime() < dwWait) return false;
  }
  pPlot->GetHouse()->SetOfferInfo(GetOfferPrice(pPlot), 0);
  pPlot->SetState(PLOTSTATE_OFFER);
  TellBar(pPlot, MENU_OFFER);
  return true;
}

bool CEventOffer::DoEvent() { return MakeOffer(true); }

bool CEventOffer::ForceEvent() { return MakeOffer(false); }

// ---------------------------------------------------------------------------
// Tax

bool CEventTax::Init() {
  Clear();
  SetNextTimer();
  return true;
}

bool CEventTax::Update() {
  // Taxes run only on levels above 998. After a firing the next try comes in 60 s, and a miss
  // retries after 1024 ms.
  if (g_nLevel <= 998 || !CountDown()) return false;
  return Step(DoEvent(), 60000, 1024);
}

bool CEventTax::TaxPlot(CMapPlot* pPlot) {
  if (!pPlot) return false;
  pPlot->GetHouse()->SetTaxed();
  pPlot->SetState(PLOTSTATE_TAXES);
  TellBar(pPlot, MENU_TAX);
  return true;
}

bool CEventTax::DoEvent() {
  if (g_nLevel <= 998 || g_dwLevelTime < g_LevelMgr.GetTaxesFirstTimeMillis()) return false;
  // No tax while the map has a donating bank.
  if (g_MapMgr.GetNumDonatingBanks() > 0) return false;
  return TaxPlot(g_MapMgr.GetPlotToTax(g_LevelMgr.GetTaxesHouseIntervalMillis(), 12000));
}

bool CEventTax::ForceEvent() {
  if (AllGoalsMet() || g_MapMgr.GetNumDonatingBanks() > 0) return false;
  return TaxPlot(g_MapMgr.GetPlotToTax(0, 0));
}

// ---------------------------------------------------------------------------
// Mail

bool CEventMail::Init() {
  Clear();
  // The first mail try comes after 30 s on campaign level 8 and after 60 s elsewhere.
  m_dwTimer = IsCampaign() && g_nLevel == 8 ? 30000 : 60000;
  return true;
}

bool CEventMail::Update() {
  if (!IsLevelAbove(7)) return false;
  // A triggered letter, with no player house showing mail, shortens a longer timer to 20 s.
  if (EventLinks()->HasTriggeredLetter(g_nLevel) && m_dwTimer > 20000 &&
      g_MapMgr.GetNumPlotsEx(PLOTSTATE_MAIL, PLAYER_OWNER_ID, HOUSE_TYPE_HOUSE) == 0)
    m_dwTimer = 20000;
  if (!CountDown()) return false;
  // After a letter the next try comes in 150 s. A miss retries after 203 ms, so the event keeps
  // watching the short window after each rent collection.
  return Step(DoEvent(), 150000, 203);
}

bool CEventMail::DoEvent() {
  if (!IsLevelAbove(7) || !EventLinks()->HasUnsentLetter(g_nLevel)) return false;
  // Letters come just after a rent collection.
  if (g_Player.GetMoneyResGet()->GetTime() > 3500) return false;
  CMapPlot* pPlot = g_MapMgr.GetPlotToMail(EventLinks()->HasTriggeredLetter(g_nLevel) ? 6000 : 10000);
  if (!pPlot) return false;
  pPlot->SetState(PLOTSTATE_MAIL);
  return true;
}

bool CEventMail::ForceEvent() {
  if (!EventLinks()->HasUnsentLetter(g_nLevel) || AllGoalsMet()) return false;
  CMapPlot* pPlot = g_MapMgr.GetPlotToMail(0);
  if (!pPlot) return false;
  pPlot->SetState(PLOTSTATE_MAIL);
  return true;
}

// ---------------------------------------------------------------------------
// The manager

bool CEventMgr::Init() {
  Term();
  // Each Init runs even when an earlier one failed, and the result is true only if all five
  // succeed.
  bool bOk = m_Damage.Init();
  bOk = m_Sell.Init() && bOk;
  bOk = m_Offer.Init() && bOk;
  bOk = m_Tax.Init() && bOk;
  return m_Mail.Init() && bOk;
}

void CEventMgr::Term() { Clear(); }

void CEventMgr::Clear() {
  m_Damage.Clear();
  m_Sell.Clear();
  m_Offer.Clear();
  m_Tax.Clear();
  m_Mail.Clear();
}

bool CEventMgr::Update() {
  // Returns false outside play and on a campaign level whose goals are all met. In the last 4 s
  // before the rent comes in, it returns true without ticking any timer.
  if (Sim_GetPlaySubState() != SIM_SUBSTATE_PLAY) return false;
  if (IsCampaign() && AllGoalsMet()) return false;
  // Nothing happens just before the rent comes in.
  if (!IsTutorialLevel() && g_Player.GetMoneyResGet()->GetDeltaCompletionTime() < 4000) return true;
  // The events update in a fixed order. A firing raises the timers of the events after it before
  // they tick in the same frame.
  if (m_Damage.Update()) SetMinTimers(3000);
  if (m_Sell.Update()) SetMinTimers(3000);
  if (m_Offer.Update()) SetMinTimers(3000);
  if (m_Tax.Update()) SetMinTimers(3000);
  if (m_Mail.Update()) SetMinTimers(3000);
  return true;
}

void CEventMgr::SetMinTimers(DWORD dwMillis) {
  m_Damage.RaiseTimer(dwMillis);
  m_Sell.RaiseTimer(dwMillis);
  m_Offer.RaiseTimer(dwMillis);
  m_Tax.RaiseTimer(dwMillis);
  // Mail's minimum is capped: SetMinTimers(3000) passes 3000 to the others and 1400 to mail.
  m_Mail.RaiseTimer(dwMillis < 1400 ? dwMillis : 1400);
}

void CEventMgr::AddTimers(DWORD dwMillis) {
  // Adds the same time to all five, mail included, with no cap.
  m_Damage.AddTimer(dwMillis);
  m_Sell.AddTimer(dwMillis);
  m_Offer.AddTimer(dwMillis);
  m_Tax.AddTimer(dwMillis);
  m_Mail.AddTimer(dwMillis);
}

BYTE* CEventMgr::Save(BYTE* p) const {
  // Load reads the events in this same order: damage, sell, offer, tax, mail.
  p = m_Damage.Save(p);
  p = m_Sell.Save(p);
  p = m_Offer.Save(p);
  p = m_Tax.Save(p);
  return m_Mail.Save(p);
}

const BYTE* CEventMgr::Load(const BYTE* p) {
  if (!p) return nullptr;
  // The sell record is checked before anything changes.
  CEventSell sell;
  // p + 8 skips the damage record (two 4-byte values) to reach the sell record. A throwaway
  // CEventSell checks that record there.
  if (!sell.Load(p + 8)) return nullptr;
  p = m_Damage.Load(p);
  p = m_Sell.Load(p);
  p = m_Offer.Load(p);
  p = m_Tax.Load(p);
  return m_Mail.Load(p);
}
