// The random events in play on the headless harness, with the real levels
// of the content pack: the order and the hold of events in one frame, the
// quiet before the rent, the gates by level, the offer prices, the waits
// before an offer, the seeded sell order and the saved record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/play/PlayEventPart.h"
#include "game/play/PlayState.h"
#include "game/sim/EventMgr.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "lib/std/ZepRand.h"
#include "tests/support/PlayHarness.h"

namespace {

using gwtest::PlayHarness;

// Set as a timer or as the level time, this lies far past any run in these tests (1e8 ms is over
// 27 hours), so a held event never comes due and any level-time gate stands open.
const DWORD kNever = 100000000;

// The mail manager's letters as the events ask for them.
class FakeMail : public CMailPart {
 public:
  bool Init() override { return true; }
  void Term() override {}
  // Answers the same for every letter id; the tests flip bTriggered and bUnsent to steer the mail
  // event.
  bool HasTriggeredLetter(int) override { return bTriggered; }
  bool HasUnsentLetter(int) override { return bUnsent; }
  void ShowLetter(int, int) override {}
  void ShowRoyaltyCheck(int, int) override {}
  bool bTriggered = false, bUnsent = false;
};

// Each test gets its own fixture and harness; SetUp skips the whole test when the content pack is
// missing, and TearDown unregisters the play part that SetUp registered, so no test inherits
// another's registration.
class Events : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
    Events_RegisterPlayPart();
  }
  void TearDown() override { Events_UnregisterPlayPart(); }

  // Works both for a first start and for a later level in the same run: when the harness is
  // already playing, it changes g_nLevel and resets the sub-state instead of starting a new game.
  // Either way it posts the intro sign and waits up to 2 s for the play sub-state.
  void StartPlaying(int nLevel) {
    if (h.Play()) {
      // The next level in the same game: set-up, then the intro sign.
      g_nLevel = nLevel;
      h.Post(PLAYCMD_SETSUBSTATE, PLAYSUB_RESET);
    } else {
      ASSERT_TRUE(h.StartLevel(nLevel));
    }
    ASSERT_EQ(nLevel, g_LevelMgr.GetLevel());
    h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
    ASSERT_TRUE(h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 2000));
  }
  void HoldAll() {
    // Pushes all five event timers out of reach, so only the timers a test sets itself can fire.
    for (CEventBase* p : All()) p->SetTimer(kNever);
  }
  std::vector<CEventBase*> All() {
    return {&g_EventMgr.Damage(), &g_EventMgr.Sell(), &g_EventMgr.Offer(), &g_EventMgr.Tax(), &g_EventMgr.Mail()};
  }
  // Plot i becomes the player's listed house of the model.
  CMapPlot* ListForPlayer(int i, int nModel) {
    EXPECT_TRUE(g_MapMgr.InitPlotHouse(i, nModel, PLAYER_OWNER_ID));
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    p->SetState(PLOTSTATE_FORSALE);
    return p;
  }
  // The tests read a value above 5000 as just after a rent collection and one under 3900 as just
  // before the next.
  DWORD RentLeft() { return g_Player.GetMoneyResGet()->GetDeltaCompletionTime(); }

  PlayHarness h;
};

TEST_F(Events, TheFirstEventOfAFrameHoldsTheOthers) {
  StartPlaying(9);
  HoldAll();
  ASSERT_GE(g_MapMgr.GetNumPlots(), 4);
  g_Player.AddMoney(50000000, false);
  CMapPlot* pListing = ListForPlayer(0, 1);
  h.Run(16000);  // the town's plots have stood 15 s, the listing waited 5 s
  ASSERT_EQ(PLOTSTATE_FORSALE, pListing->GetState());
  // Just past the level's first-sell time, so the sell event's time gate is open.
  g_dwLevelTime = g_LevelMgr.GetSellFirstTimeMillis() + 1;

  // A town plot that may be listed, next in the sell order.
  CMapPlot* pTown = nullptr;
  // The 15000 matches the 15 s the town's plots have stood after the 16 s run.
  for (int i = 0; i < g_MapMgr.GetNumPlots() && !pTown; i++)
    if (CEventSell::IsPlotOkToSell(g_MapMgr.GetPlotAtIndex(i), 15000)) pTown = g_MapMgr.GetPlotAtIndex(i);
  ASSERT_NE(nullptr, pTown);
  // Finds the sell-order position whose plot is pTown and sets the cursor there, so the sell event
  // picks pTown next.
  for (int k = 0; k < g_MapMgr.GetNumPlots(); k++)
    if (g_MapMgr.GetSequenceArray()[g_EventMgr.Sell().GetSequenceEntry(k)] == g_MapMgr.GetIndexForPlot(pTown))
      g_EventMgr.Sell().SetCursor(k);

  // Waits until just after a collection, away from the quiet window before the rent.
  ASSERT_TRUE(h.RunUntil([&] { return RentLeft() > 5000; }, 20000));
  g_EventMgr.Sell().SetTimer(1);
  g_EventMgr.Offer().SetTimer(1);
  g_EventMgr.Mail().SetTimer(1);
  g_EventMgr.Tax().SetTimer(1);
  // One 25 ms frame: sell fires first and holds the rest, raising the offer to 3000 and the mail
  // to 1400; both then lose the frame's 25 ms (3000 − 25 = 2975, 1400 − 25 = 1375), while the tax
  // timer stays untouched at 3000.
  h.Step();
  EXPECT_EQ(PLOTSTATE_FORSALE, pTown->GetState()) << "the sell event fired";
  EXPECT_EQ(PLOTSTATE_FORSALE, pListing->GetState()) << "the offer waits";
  EXPECT_EQ(2975u, g_EventMgr.Offer().GetTimer()) << "raised to 3000, then this frame's step";
  EXPECT_EQ(1375u, g_EventMgr.Mail().GetTimer()) << "mail is held 1400 ms";
  EXPECT_EQ(3000u, g_EventMgr.Tax().GetTimer()) << "no tax timer runs below level 999";
  EXPECT_EQ(15000u, g_EventMgr.Sell().GetTimer());

  // 2975 − 2950 leaves 25 ms on the offer timer, so no offer yet.
  h.Run(2950);
  EXPECT_EQ(PLOTSTATE_FORSALE, pListing->GetState());
  ASSERT_TRUE(h.RunUntil([&] { return pListing->GetState() == PLOTSTATE_OFFER; }, 6000));
  EXPECT_GT(pListing->GetHouse()->GetOfferPrice(), 0);
}

TEST_F(Events, NoTimerRunsJustBeforeTheRent) {
  StartPlaying(9);
  HoldAll();
  // Long enough to keep counting through the whole test without firing.
  g_EventMgr.Offer().SetTimer(50000);
  ASSERT_TRUE(h.RunUntil([&] { return RentLeft() > 0 && RentLeft() < 3900; }, 20000));
  const DWORD dwHeld = g_EventMgr.Offer().GetTimer();
  EXPECT_LT(dwHeld, 50000u) << "the timer ran until then";
  // 3800 ms more still ends inside the window before the rent, so the timer must not move.
  h.Run(3800);
  EXPECT_EQ(dwHeld, g_EventMgr.Offer().GetTimer());
  ASSERT_TRUE(h.RunUntil([&] { return RentLeft() > 5000; }, 1000));
  // After the collection a single step is enough for the timer to count again.
  h.Step();
  EXPECT_LT(g_EventMgr.Offer().GetTimer(), dwHeld);
}

TEST_F(Events, OffersWaitForTheirListingLongerOnTheFirstTutorialLevels) {
  struct Case {
    int nLevel;
    DWORD dwWait;
  };
  // The wait from listing to offer: 25 s on level 2, 6 s on level 3, 5 s on level 9. Later cases
  // reach their level through StartPlaying's reset path.
  for (const Case& c : {Case{2, 25000}, Case{3, 6000}, Case{9, 5000}}) {
    StartPlaying(c.nLevel);
    HoldAll();
    CMapPlot* p = ListForPlayer(0, 1);
    // 50 ms short of the wait, DoEvent must refuse; at the full wait it must make the offer.
    ASSERT_TRUE(h.RunUntil([&] { return p->GetStateTime() >= c.dwWait - 50; }, c.dwWait + 1000));
    EXPECT_FALSE(g_EventMgr.Offer().DoEvent()) << "level " << c.nLevel;
    ASSERT_TRUE(h.RunUntil([&] { return p->GetStateTime() >= c.dwWait; }, 1000));
    EXPECT_TRUE(g_EventMgr.Offer().DoEvent()) << "level " << c.nLevel;
    EXPECT_EQ(PLOTSTATE_OFFER, p->GetState());
  }
}

TEST_F(Events, OfferPricesFallWithCompetingListingsDownToSixtyPercent) {
  StartPlaying(9);
  HoldAll();
  ASSERT_GE(g_MapMgr.GetNumPlots(), 8);
  struct Case {
    int nSame, nOther, nPercent;
  };
  // nSame are competing listings of model 1 (the player's model), nOther of model 2; one or three
  // competitors give 85 %, four or more 60 %.
  for (const Case& c : {Case{0, 0, 100}, Case{1, 1, 85}, Case{0, 3, 85}, Case{4, 0, 60}, Case{6, 1, 60}}) {
    // Clears the previous case's listings so they do not count as competitors.
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) g_MapMgr.GetPlotAtIndex(i)->SetState(PLOTSTATE_NORMAL);
    CMapPlot* p = ListForPlayer(0, 1);
    int i = 1;
    for (int n = 0; n < c.nSame; n++, i++) {
      // Owner 0 makes these competitors that do not belong to the player.
      g_MapMgr.InitPlotHouse(i, 1, 0);
      g_MapMgr.GetPlotAtIndex(i)->SetState(PLOTSTATE_FORSALE);
    }
    for (int n = 0; n < c.nOther; n++, i++) {
      g_MapMgr.InitPlotHouse(i, 2, 0);
      g_MapMgr.GetPlotAtIndex(i)->SetState(PLOTSTATE_FORSALE);
    }
    const int nValue = p->GetValue();
    ASSERT_GT(nValue, 0);
    // Below 100 % the price is rounded down to a multiple of 500, e.g. a value of 12345 at 60 %
    // gives 7407, then 7000; at 100 % the value stands unrounded.
    const int nExpected = c.nPercent == 100 ? nValue : int(float(nValue) * c.nPercent / 100.0f) / 500 * 500;
    EXPECT_EQ(nExpected, CEventOffer::GetOfferPrice(p)) << c.nSame << " same, " << c.nOther << " other";
  }
  char s[32] = "unchanged";
  // Owner 1 gets no name and leaves the buffer as it was; owner 0 is written as a private party.
  EXPECT_FALSE(CEventOffer::FormatOfferOwnerString(s, 1));
  EXPECT_STREQ("unchanged", s);
  EXPECT_TRUE(CEventOffer::FormatOfferOwnerString(s, 0));
  EXPECT_STREQ("A private party", s);
}

TEST_F(Events, GatesByLevelAndTheForcedEvents) {
  StartPlaying(5);
  HoldAll();
  // A player house gives the forced tax a target.
  ASSERT_TRUE(g_MapMgr.InitPlotHouse(0, 1, PLAYER_OWNER_ID));
  h.Run(2000);
  // Level time far out, so the refusals below come from the level gates alone.
  g_dwLevelTime = kNever;
  // Campaign levels up to 6 see no damage, below 999 no taxes, up to 7 no
  // mail; the forced taxes and damage work anywhere.
  EXPECT_FALSE(g_EventMgr.Damage().DoEvent());
  EXPECT_FALSE(g_EventMgr.Tax().DoEvent());
  EXPECT_FALSE(g_EventMgr.Mail().DoEvent());
  // Short timers that would fire almost at once if they ran at all.
  g_EventMgr.Tax().SetTimer(10);
  g_EventMgr.Mail().SetTimer(10);
  ASSERT_TRUE(h.RunUntil([&] { return RentLeft() > 5000; }, 20000));
  h.Run(100);
  EXPECT_EQ(10u, g_EventMgr.Tax().GetTimer()) << "the tax timer does not run";
  EXPECT_EQ(10u, g_EventMgr.Mail().GetTimer()) << "the mail timer does not run";

  const int nTaxed = g_MapMgr.GetNumPlotsEx(PLOTSTATE_TAXES, PLAYER_OWNER_ID, 1);
  // A forced tax must add exactly one taxed player plot.
  EXPECT_TRUE(g_EventMgr.ForceTaxEvent());
  EXPECT_EQ(nTaxed + 1, g_MapMgr.GetNumPlotsEx(PLOTSTATE_TAXES, PLAYER_OWNER_ID, 1));

  ASSERT_TRUE(g_MapMgr.InitPlotHouse(1, 1, PLAYER_OWNER_ID));
  h.Run(100);
  const int nDamaged = g_MapMgr.GetNumPlotsEx(PLOTSTATE_DAMAGED, PLAYER_OWNER_ID, 1);
  EXPECT_TRUE(g_EventMgr.ForceDamageEvent());
  EXPECT_EQ(nDamaged + 1, g_MapMgr.GetNumPlotsEx(PLOTSTATE_DAMAGED, PLAYER_OWNER_ID, 1));
  // No mail part is set in this test, so there is no letter to send.
  EXPECT_FALSE(g_EventMgr.ForceMailEvent()) << "no mail manager: no letter to send";

  // Once the goals are met the forced damage and taxes refuse.
  ASSERT_TRUE(g_MapMgr.InitPlotHouse(2, 1, PLAYER_OWNER_ID));
  h.Run(100);
  // The harness's goal recorder reports all goals met; it is cleared again after the two checks.
  h.goals.bAllMet = true;
  EXPECT_FALSE(g_EventMgr.ForceDamageEvent());
  EXPECT_FALSE(g_EventMgr.ForceTaxEvent());
  h.goals.bAllMet = false;
}

TEST_F(Events, LettersArriveJustAfterTheRentAndATriggeredOneSooner) {
  FakeMail mail;
  StartPlaying(9);
  // Set only after StartPlaying and cleared at the end of the test.
  g_PlayParts.pMail = &mail;
  HoldAll();
  ASSERT_TRUE(g_MapMgr.InitPlotHouse(0, 1, PLAYER_OWNER_ID));
  ASSERT_TRUE(g_MapMgr.InitPlotHouse(1, 1, PLAYER_OWNER_ID));
  auto Letters = [] { return g_MapMgr.GetNumPlotsEx(PLOTSTATE_MAIL, PLAYER_OWNER_ID, 1); };

  // A letter that a trigger released cuts the wait to 20 s.
  g_EventMgr.Mail().SetTimer(60000);
  mail.bTriggered = true;
  ASSERT_TRUE(h.RunUntil([&] { return RentLeft() > 5000; }, 20000));
  // The triggered letter cuts the 60 s wait to 20000; this step then takes 25 ms off it.
  h.Step();
  EXPECT_EQ(20000u - 25u, g_EventMgr.Mail().GetTimer());
  mail.bTriggered = false;

  // No letter left: nothing arrives.
  g_EventMgr.Mail().SetTimer(10);
  h.Run(20000);
  EXPECT_EQ(0, Letters());

  // With a letter to send it arrives within 3.5 s of a rent collection.
  mail.bUnsent = true;
  ASSERT_TRUE(h.RunUntil([&] { return Letters() == 1; }, 40000));
  // Time since the last collection, allowed one extra 25 ms frame.
  EXPECT_LE(g_Player.GetMoneyResGet()->GetTime(), 3500u + 25u);
  EXPECT_EQ(150000u, g_EventMgr.Mail().GetTimer()) << "the next letter waits 150 s";
  g_PlayParts.pMail = nullptr;
}

TEST_F(Events, DamageFindsTheMostOverdueHouseATieGoingToTheLargerModel) {
  StartPlaying(9);
  HoldAll();
  ASSERT_GE(g_MapMgr.GetNumPlots(), 3);
  // Only the three houses of the test belong to the player.
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->IsOwnedByPlayer()) g_MapMgr.InitPlotHouse(i, p->GetHouseModel(), 0);
  }
  CMapPlot* pSmall = g_MapMgr.GetPlotAtIndex(0);
  CMapPlot* pLarge = g_MapMgr.GetPlotAtIndex(1);
  CMapPlot* pLater = g_MapMgr.GetPlotAtIndex(2);
  ASSERT_TRUE(g_MapMgr.InitPlotHouse(0, 1, PLAYER_OWNER_ID));
  ASSERT_TRUE(g_MapMgr.InitPlotHouse(1, 3, PLAYER_OWNER_ID));
  ASSERT_TRUE(g_MapMgr.InitPlotHouse(2, 6, PLAYER_OWNER_ID));
  // Small and large start their clocks in the same frame; pLater starts one step after them.
  pSmall->SetState(PLOTSTATE_NORMAL);
  pLarge->SetState(PLOTSTATE_NORMAL);
  h.Step();
  pLater->SetState(PLOTSTATE_NORMAL);
  g_dwLevelTime = kNever;

  const DWORD dwInterval = pLarge->GetDamageInterval();
  ASSERT_GT(dwInterval, 0u);
  // Runs in 25 ms steps so the large house's clock lands exactly on its interval.
  ASSERT_TRUE(h.RunUntil([&] { return pLarge->GetDamageTime() >= dwInterval; }, dwInterval + 1000, 25));
  ASSERT_EQ(dwInterval, pLarge->GetDamageTime());
  EXPECT_EQ(nullptr, g_MapMgr.GetDamagePlotForPlayer()) << "a clock that just reached its interval is not overdue";
  // One step later the clock is past the interval, so the house is overdue.
  h.Step();
  EXPECT_EQ(pLarge, g_MapMgr.GetDamagePlotForPlayer()) << "equally overdue: the larger model";
  EXPECT_TRUE(g_EventMgr.Damage().DoEvent());
  EXPECT_EQ(PLOTSTATE_DAMAGED, pLarge->GetState());
  EXPECT_TRUE(pLarge->GetHouse()->IsDamaged());
  // pSmall outranks pLater, whose clock started a frame later, although pLater has the larger
  // model.
  EXPECT_EQ(pSmall, g_MapMgr.GetDamagePlotForPlayer()) << "then the most overdue of the rest";
}

TEST_F(Events, TheLevelSeedFixesTheSellOrderAndTheCursorCarriesOn) {
  ASSERT_TRUE(h.StartLevel(9));
  const int nCount = g_MapMgr.GetNumPlots();
  ASSERT_GT(nCount, 1);
  std::vector<int> first;
  // Reads all EVENT_SELL_MAX entries; only the first nCount are in use.
  for (int i = 0; i < EVENT_SELL_MAX; i++) first.push_back(g_EventMgr.Sell().GetSequenceEntry(i));
  // A permutation of the plot-order positions, then zeros.
  std::vector<bool> seen(nCount, false);
  for (int i = 0; i < nCount; i++) {
    ASSERT_GE(first[i], 0);
    ASSERT_LT(first[i], nCount);
    EXPECT_FALSE(seen[first[i]]);
    seen[first[i]] = true;
  }
  for (int i = nCount; i < EVENT_SELL_MAX; i++) EXPECT_EQ(0, first[i]);

  // Whatever the generator did meanwhile, the same seed gives the same order.
  Zep_srand(4242);
  for (int i = 0; i < 100; i++) Zep_rand();
  g_EventMgr.Sell().SetCursor(3);
  ASSERT_TRUE(g_EventMgr.Init());
  for (int i = 0; i < EVENT_SELL_MAX; i++) EXPECT_EQ(first[i], g_EventMgr.Sell().GetSequenceEntry(i));
  EXPECT_EQ(3, g_EventMgr.Sell().GetCursor()) << "a new level continues the cursor";

  // Each pick moves the cursor on and wraps at the plot count.
  g_EventMgr.Sell().SetCursor(nCount - 1);
  EXPECT_EQ(g_MapMgr.GetSequenceArray()[first[nCount - 1]], g_EventMgr.Sell().GetNextSellIndex());
  EXPECT_EQ(0, g_EventMgr.Sell().GetCursor());
  // A cursor beyond the plot count is taken as position 0: the pick returns the first entry's plot
  // and leaves the cursor at 1.
  g_EventMgr.Sell().SetCursor(99);
  EXPECT_EQ(g_MapMgr.GetSequenceArray()[first[0]], g_EventMgr.Sell().GetNextSellIndex());
  EXPECT_EQ(1, g_EventMgr.Sell().GetCursor());
}

TEST_F(Events, TheRecordRoundTripsAndABadSellOrderFailsTheLoad) {
  ASSERT_TRUE(h.StartLevel(9));
  g_EventMgr.Damage().SetTimer(111);
  g_EventMgr.Offer().SetTimer(333);
  g_EventMgr.Mail().SetTimer(555);
  g_EventMgr.Sell().SetCursor(2);
  // One word larger than the record and filled with 0xAB, so any write past the record shows.
  BYTE aryRecord[EVENT_RECORD_WORDS * 4 + 4];
  memset(aryRecord, 0xAB, sizeof(aryRecord));
  ASSERT_EQ(aryRecord + EVENT_RECORD_WORDS * 4, g_EventMgr.Save(aryRecord));
  EXPECT_EQ(0xAB, aryRecord[EVENT_RECORD_WORDS * 4]) << "35 words, not one more";

  // A fresh manager, so the loaded values can only come from the record.
  CEventMgr loaded;
  ASSERT_EQ(aryRecord + EVENT_RECORD_WORDS * 4, loaded.Load(aryRecord));
  BYTE aryAgain[EVENT_RECORD_WORDS * 4];
  // Saving what was loaded must give back the same bytes.
  loaded.Save(aryAgain);
  EXPECT_EQ(0, memcmp(aryRecord, aryAgain, sizeof(aryAgain)));
  EXPECT_EQ(555u, loaded.Mail().GetTimer());
  EXPECT_EQ(2, loaded.Sell().GetCursor());

  // A sequence entry beyond the town's plots (word 5 + 3 = the fourth entry).
  BYTE aryBad[EVENT_RECORD_WORDS * 4];
  memcpy(aryBad, aryRecord, sizeof(aryBad));
  // The plot count itself is one past the highest valid index, 0 to count − 1.
  const int32_t nBad = g_MapMgr.GetNumPlots();
  memcpy(aryBad + 4 * (5 + 3), &nBad, 4);
  // A failed load returns null and must leave the earlier loaded values in place.
  EXPECT_EQ(nullptr, loaded.Load(aryBad));
  EXPECT_EQ(555u, loaded.Mail().GetTimer()) << "nothing changed";
  EXPECT_EQ(2, loaded.Sell().GetCursor());
  EXPECT_EQ(nullptr, loaded.Load(nullptr));
}

}  // namespace
