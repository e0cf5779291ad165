// The random events of the town (g_EventMgr): a player's house is damaged,
// the town lists one of its plots for sale, a buyer bids for a building the
// player listed, the town taxes a house, a letter arrives at a house.
//
// Each event counts its own timer down every frame of normal play and, when
// it runs out, tries to fire; a refused attempt tries again after a short
// retry time. The manager runs them in the order damage, sell, offer, tax,
// mail and, after any one fires, holds all of them for 3 s (mail 1.4 s), so
// the town never does two things at once. Nothing runs in the last 4 s
// before a rent collection (except on tutorial levels), nor once the
// campaign level's goals are all met.
//
// The sell event lists the town's plots in an order fixed by the level's
// seed; its cursor carries on from one level to the next.
#pragma once

#include "platform/WinTypes.h"

class CMapPlot;

#define EVENT_SELL_MAX 24
// Words of the manager's saved record.
#define EVENT_RECORD_WORDS 35

// The last fire time and the timer every event has.
class CEventBase {
 public:
  CEventBase() { Clear(); }
  void Clear() {
    m_dwLastFireTime = 0;
    m_dwTimer = 0;
  }
  DWORD GetTimer() const { return m_dwTimer; }
  void SetTimer(DWORD dwMillis) { m_dwTimer = dwMillis; }
  void AddTimer(DWORD dwMillis) { m_dwTimer += dwMillis; }
  void RaiseTimer(DWORD dwMillis) {
    if (m_dwTimer < dwMillis) m_dwTimer = dwMillis;
  }
  DWORD GetLastFireTime() const { return m_dwLastFireTime; }
  BYTE* Save(BYTE* p) const;
  const BYTE* Load(const BYTE* p);

 protected:
  // The common step: the timer counts down; when it runs out the event
  // fires (bFired) and waits dwNext, or waits dwRetry.
  bool Step(bool bFired, DWORD dwNext, DWORD dwRetry);
  bool CountDown();

  DWORD m_dwLastFireTime;
  DWORD m_dwTimer;
};

class CEventDamage : public CEventBase {
 public:
  bool Init();
  void Term() { Clear(); }
  bool Update();
  bool DoEvent();
  bool ForceEvent();
  bool ForceEventEx(DWORD dwMinStateMillis);
  void SetNextTimer();

 private:
  bool DamagePlot(CMapPlot* pPlot);
};

class CEventSell : public CEventBase {
 public:
  CEventSell();
  void Clear();
  bool Init();
  void Term() { Clear(); }
  bool Update();
  bool DoEvent();
  bool ForceEvent();
  void SetNextTimer() { m_dwTimer = 15000; }
  void BuildRandomSequence();
  // The plot-order position to offer next; moves the cursor on.
  int GetNextSellIndex();
  CMapPlot* GetPlotToSell(DWORD dwMinStateMillis);
  static bool IsPlotOkToSell(CMapPlot* pPlot, DWORD dwMinStateMillis);
  int GetCursor() const { return m_nCursor; }
  void SetCursor(int n) { m_nCursor = n; }
  int GetSequenceEntry(int i) const { return i >= 0 && i < EVENT_SELL_MAX ? m_arySequence[i] : -1; }
  BYTE* Save(BYTE* p) const;
  // Null for a sequence entry outside the town's plots.
  const BYTE* Load(const BYTE* p);

 private:
  bool ListPlot(CMapPlot* pPlot);

  int m_nCursor;
  int m_arySequence[EVENT_SELL_MAX];
};

class CEventOffer : public CEventBase {
 public:
  bool Init();
  void Term() { Clear(); }
  bool Update();
  bool DoEvent();
  bool ForceEvent();
  void SetNextTimer() { m_dwTimer = 1000; }
  static int GetOfferPrice(CMapPlot* pPlot);
  // "A private party" for buyer 0; false (nothing written) otherwise.
  static bool FormatOfferOwnerString(char* sBuffer, int nBuyer);

 private:
  bool MakeOffer(bool bWait);
};

class CEventTax : public CEventBase {
 public:
  bool Init();
  void Term() { Clear(); }
  bool Update();
  bool DoEvent();
  bool ForceEvent();
  void SetNextTimer() { m_dwTimer = 60000; }

 private:
  bool TaxPlot(CMapPlot* pPlot);
};

class CEventMail : public CEventBase {
 public:
  bool Init();
  void Term() { Clear(); }
  bool Update();
  bool DoEvent();
  bool ForceEvent();
  void SetNextTimer() { m_dwTimer = 150000; }
};

class CEventMgr {
 public:
  CEventMgr() { Clear(); }
  ~CEventMgr() { Term(); }
  bool Init();
  void Term();
  void Clear();
  bool Update();
  void SetMinTimers(DWORD dwMillis);
  void AddTimers(DWORD dwMillis);

  bool ForceDamageEvent() { return m_Damage.ForceEvent(); }
  bool ForceDamageEventEx(DWORD dwMillis) { return m_Damage.ForceEventEx(dwMillis); }
  bool ForceSellEvent() { return m_Sell.ForceEvent(); }
  bool ForceOfferEvent() { return m_Offer.ForceEvent(); }
  bool ForceTaxEvent() { return m_Tax.ForceEvent(); }
  bool ForceMailEvent() { return m_Mail.ForceEvent(); }

  CEventDamage& Damage() { return m_Damage; }
  CEventSell& Sell() { return m_Sell; }
  CEventOffer& Offer() { return m_Offer; }
  CEventTax& Tax() { return m_Tax; }
  CEventMail& Mail() { return m_Mail; }

  // EVENT_RECORD_WORDS words. Null in, null out; Load also answers null
  // for a sell sequence outside the town's plots (nothing is changed then).
  BYTE* Save(BYTE* p) const;
  const BYTE* Load(const BYTE* p);

 private:
  CEventDamage m_Damage;
  CEventSell m_Sell;
  CEventOffer m_Offer;
  CEventTax m_Tax;
  CEventMail m_Mail;
};

extern CEventMgr g_EventMgr;
