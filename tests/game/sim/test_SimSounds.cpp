// The house and bar sound functions on the real engine sound manager, its
// device mixed on demand: which sound each one starts, at what volume and
// pan, and how the purchase loops fade in and out.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/dsound/DirectSoundMgr.h"
#include "game/app/BaseState.h"
#include "game/sim/BarSounds.h"
#include "game/sim/HouseSounds.h"
#include "lib/std/ZepRand.h"
#include "tests/engine/core/SoundMgrTest.h"

namespace {

// Pairs a sound function with the name of the one sound it is expected to start.
struct Cue {
  int (*pFunc)();
  const char* sName;
};

// Several functions play a name unlike their own, such as JobDone ringing GAME_HOUSE_DOORBELL and
// TitleDemolishExplo playing TITLE_DEMOLISHEXPLO.
const Cue kHouseCues[] = {
    {HouseSounds_CollectRent1, "GAME_HOUSE_COLLECTRENT1"},
    {HouseSounds_CollectRent2, "GAME_HOUSE_COLLECTRENT2"},
    {HouseSounds_Sold, "GAME_HOUSE_SOLD"},
    {HouseSounds_BuyOfferAppear, "GAME_HOUSE_BUYOFFERAPPEAR"},
    {HouseSounds_DamageAppear, "GAME_HOUSE_DAMAGEAPPEAR"},
    {HouseSounds_ForSaleAppear, "GAME_HOUSE_FORSALEAPPEAR"},
    {HouseSounds_ForSaleUnlist, "GAME_HOUSE_FORSALEUNLIST"},
    {HouseSounds_Construct, "GAME_HOUSE_CONSTRUCT"},
    {HouseSounds_Demolish, "GAME_HOUSE_DEMOLISH"},
    {HouseSounds_DemolishExplo, "GAME_HOUSE_DEMOLISHEXPLO"},
    {HouseSounds_Repair, "GAME_HOUSE_REPAIR"},
    {HouseSounds_Upgrade, "GAME_HOUSE_UPGRADE"},
    {HouseSounds_Liquidate, "GAME_HOUSE_LIQUIDATE"},
    {HouseSounds_JobStart, "GAME_HOUSE_JOBSTART"},
    {HouseSounds_JobDone, "GAME_HOUSE_DOORBELL"},
    {HouseSounds_JobDoneDemolish, "GAME_HOUSE_REVERSE"},
    {HouseSounds_JobDoneConstructBuilding, "GAME_HOUSE_ELEVATOR"},
    {HouseSounds_PlotSelected, "GAME_HOUSE_PLOTSELECTED"},
    {HouseSounds_TaxesPaid, "GAME_HOUSE_TAXESPAID"},
    {HouseSounds_TaxesAppear, "GAME_HOUSE_TAXESAPPEAR"},
    {HouseSounds_TaxesCompound, "GAME_HOUSE_TAXESCOMPOUND"},
    {HouseSounds_MailAppear, "GAME_HOUSE_MAILAPPEAR"},
    {HouseSounds_MailZoomIn, "GAME_HOUSE_MAILZOOMIN"},
    {HouseSounds_MailCoverAppear, "GAME_HOUSE_MAILCOVERAPPEAR"},
    {HouseSounds_MailButtonAppear, "GAME_HOUSE_MAILBUTTONAPPEAR"},
    {HouseSounds_MailFadeOut, "GAME_HOUSE_MAILFADEOUT"},
    {HouseSounds_RoyaltyCheckAppear, "GAME_HOUSE_ROYALTYCHECKAPPEAR"},
    {HouseSounds_RoyaltyCheckZoomIn, "GAME_HOUSE_ROYALTYCHECKZOOMIN"},
    {HouseSounds_RoyaltyCheckCoverAppear, "GAME_HOUSE_ROYALTYCHECKCOVERAPPEAR"},
    {HouseSounds_RoyaltyCheckButtonAppear, "GAME_HOUSE_ROYALTYCHECKBUTTONAPPEAR"},
    {HouseSounds_RoyaltyCheckFadeOut, "GAME_HOUSE_ROYALTYCHECKFADEOUT"},
    {HouseSounds_FireworkLaunch, "GAME_HOUSE_FIREWORKLAUNCH"},
    {HouseSounds_UpgradeStarLaunch, "GAME_HOUSE_UPGRADESTARLAUNCH"},
    {HouseSounds_PaintGlowLaunch, "GAME_HOUSE_PAINTGLOWLAUNCH"},
    {HouseSounds_LandscapeFlowerLaunch, "GAME_HOUSE_LANDSCAPEFLOWERLAUNCH"},
    {HouseSounds_DamageCompound, "GAME_HOUSE_DAMAGECOMPOUND"},
    {HouseSounds_AddEarningsStart, "GAME_HOUSE_ADDEARNINGSSTART"},
    {HouseSounds_AddEarningsFly, "GAME_HOUSE_ADDEARNINGSFLY"},
    {HouseSounds_AddEarningsLand, "GAME_HOUSE_ADDEARNINGSLAND"},
    {HouseSounds_BuyPermit, "GAME_HOUSE_BUYPERMIT"},
    {HouseSounds_Donate, "GAME_HOUSE_DONATE"},
    {HouseSounds_UnDonate, "GAME_HOUSE_UNDONATE"},
    {HouseSounds_Lightning, "GAME_HOUSE_LIGHTNING"},
    {HouseSounds_TitleDemolishExplo, "TITLE_DEMOLISHEXPLO"},
    {HouseSounds_HelpWantedAppear, "GAME_HOUSE_HELPWANTEDAPPEAR"},
    {HouseSounds_ParkDirtyAppear, "GAME_HOUSE_PARKDIRTYAPPEAR"},
};

// All five ResGetDone functions share GAME_BAR_RESGETDONE, so that sound is registered once but
// played five times in a row by the first test.
const Cue kBarCues[] = {
    {BarSounds_DefaultResGetDone, "GAME_BAR_RESGETDONE"},  {BarSounds_WorkerResGetDone, "GAME_BAR_RESGETDONE"},
    {BarSounds_MaterialResGetDone, "GAME_BAR_RESGETDONE"}, {BarSounds_BlueprintResGetDone, "GAME_BAR_RESGETDONE"},
    {BarSounds_MoneyResGetDone, "GAME_BAR_RESGETDONE"},    {BarSounds_GoalCheck, "GAME_BAR_GOALCHECK"},
    {BarSounds_GoalUncheck, "GAME_BAR_GOALUNCHECK"},       {BarSounds_TabSlideUp, "GAME_BAR_TABSLIDEUP"},
    {BarSounds_TabClick, "GAME_BAR_TABCLICK"},
};

// Start and stop functions of one looping sound; the stop takes the fade-out time in milliseconds.
struct Loop {
  bool (*pStart)();
  bool (*pStop)(unsigned long);
  const char* sName;
};
const Loop kLoops[] = {
    {BarSounds_StartTrainWorkersLoop, BarSounds_StopTrainWorkersLoop, "GAME_BAR_TRAININGWORKERS"},
    {BarSounds_StartDeliverMaterialsLoop, BarSounds_StopDeliverMaterialsLoop, "GAME_BAR_DELIVERINGMATERIALS"},
    {BarSounds_StartDraftBlueprintLoop, BarSounds_StopDraftBlueprintLoop, "GAME_BAR_DRAFTINGBLUEPRINT"},
    {BarSounds_StartCollectRentLoop, BarSounds_StopCollectRentLoop, "GAME_BAR_COLLECTINGRENT"},
};

class SimSoundsTest : public gwtest::SoundMgrTest {
 protected:
  // The global engine pointer is saved here and restored in TearDown, since StartWith and the
  // missing-engine test overwrite it; the engine time starts well above zero.
  void SetUp() override {
    SoundMgrTest::SetUp();
    m_pOldTrov = g_pTrov;
    CTrovObj::s_timeCur = 100000;
  }
  void TearDown() override {
    g_pTrov = m_pOldTrov;
    SoundMgrTest::TearDown();
  }
  // The engine with one second-long sound under each name.
  void StartWith(const std::vector<std::string>& names) {
    Start();
    g_pTrov = &m_Trov;
    // Each name once: the manager keeps the last sound added under a name.
    for (const std::string& s : std::set<std::string>(names.begin(), names.end())) {
      // ASSERT_NE inside this void helper only returns from the helper, which is why callers wrap
      // StartWith in ASSERT_NO_FATAL_FAILURE.
      CSound* p = AddWave(s.c_str(), gwtest::Wave(1, 22050, 22050));
      ASSERT_NE(nullptr, p) << s;
      m_Sounds[s] = p;
    }
  }
  // Voices playing per sound name.
  std::map<std::string, int> Playing() const {
    std::map<std::string, int> out;
    for (const auto& kv : m_Sounds) {
      const int n = PlayingVoices(kv.second);
      if (n) out[kv.first] = n;
    }
    return out;
  }
  // Stops every voice and moves the engine on a second, past any sound's
  // no-replay time.
  void StopEverything() {
    for (const auto& kv : m_Sounds) kv.second->Stop();
    CTrovObj::s_timeCur += 1000;
  }
  // Volume of a buffer in percent, read back from the device's decibels.
  static int Percent(CDirectSoundBufferBase* p) {
    const LONG db = p->GetVolumeDB();
    for (int n = 0; n <= 100; ++n) {
      if (CDirectSoundMgr::VolumePercentToDB(n) >= db) return n;
    }
    return 100;
  }
  std::map<std::string, CSound*> m_Sounds;
  CTrov* m_pOldTrov = nullptr;
};

TEST_F(SimSoundsTest, EachCuePlaysItsOwnSoundOnceAtTheMasterVolume) {
  std::vector<std::string> names;
  for (const Cue& c : kHouseCues) names.push_back(c.sName);
  for (const Cue& c : kBarCues) names.push_back(c.sName);
  ASSERT_NO_FATAL_FAILURE(StartWith(names));
  // Each voice is expected at exactly the decibels of this master volume, centred and not looping.
  CSound::s_nMasterVolume = 70;
  std::vector<Cue> cues(std::begin(kHouseCues), std::end(kHouseCues));
  cues.insert(cues.end(), std::begin(kBarCues), std::end(kBarCues));
  for (const Cue& c : cues) {
    SCOPED_TRACE(c.sName);
    // The answer is the sound manager's own; what counts is the voice.
    c.pFunc();
    const std::map<std::string, int> expect = {{c.sName, 1}};
    EXPECT_EQ(expect, Playing());
    CDirectSoundBufferInst* v = LastVoice(m_Sounds[c.sName]);
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(CDirectSoundMgr::VolumePercentToDB(70), v->GetVolumeDB());
    EXPECT_EQ(0, v->GetPanDB());
    EXPECT_FALSE(v->GetLooping());
    // Stopping and moving time on after each cue keeps the next check to one voice; the shared
    // GAME_BAR_RESGETDONE must be able to play again on each of its five consecutive cues.
    StopEverything();
  }
}

TEST_F(SimSoundsTest, FireworkExplosionsPickOneOfThreeVariants) {
  // GAME_HOUSE_FIREWORKEXPLODE and GAME_HOUSE_FIREWORKEXPLODE4 are registered as decoys:
  // counts.size() of 3 with variants 1 to 3 each over 5 proves those two never play.
  ASSERT_NO_FATAL_FAILURE(
      StartWith({"GAME_HOUSE_FIREWORKEXPLODE1", "GAME_HOUSE_FIREWORKEXPLODE2", "GAME_HOUSE_FIREWORKEXPLODE3",
                 "GAME_HOUSE_FIREWORKEXPLODE", "GAME_HOUSE_FIREWORKEXPLODE4"}));
  // A fixed seed makes the sixty picks repeat from run to run.
  Zep_srand(7);
  std::map<std::string, int> counts;
  for (int i = 0; i < 60; ++i) {
    HouseSounds_FireworkExplode();
    const std::map<std::string, int> now = Playing();
    ASSERT_EQ(1u, now.size());
    counts[now.begin()->first]++;
    StopEverything();
  }
  EXPECT_EQ(3u, counts.size());
  for (int n = 1; n <= 3; ++n) EXPECT_GT(counts["GAME_HOUSE_FIREWORKEXPLODE" + std::to_string(n)], 5) << n;
}

TEST_F(SimSoundsTest, MissingSoundsAndMissingEnginePlayNothing) {
  // Only GAME_HOUSE_SOLD exists, so every other cue meets a missing sound and must answer 0 or
  // false; stopping a loop that never started is false too.
  ASSERT_NO_FATAL_FAILURE(StartWith({"GAME_HOUSE_SOLD"}));
  EXPECT_EQ(0, HouseSounds_JobStart());
  EXPECT_EQ(0, BarSounds_TabClick());
  EXPECT_FALSE(BarSounds_StartTrainWorkersLoop());
  EXPECT_FALSE(BarSounds_StopTrainWorkersLoop(350));
  EXPECT_TRUE(Playing().empty());
  // Sound switched off: nothing starts.
  CSound::s_bSoundOn = 0;
  EXPECT_EQ(0, HouseSounds_Sold());
  EXPECT_TRUE(Playing().empty());
  // Sound goes back on before the engine is removed, so the last two checks fail only for the
  // missing engine; TearDown restores the pointer.
  CSound::s_bSoundOn = 1;
  g_pTrov = nullptr;
  EXPECT_EQ(0, HouseSounds_Sold());
  EXPECT_FALSE(BarSounds_StartDraftBlueprintLoop());
}

// The loop is expected to start silent, reach about 50% after 250 ms and full after 510 ms.
TEST_F(SimSoundsTest, PurchaseLoopsFadeInOverHalfASecondAndOutOverTheGivenTime) {
  std::vector<std::string> names;
  for (const Loop& l : kLoops) names.push_back(l.sName);
  ASSERT_NO_FATAL_FAILURE(StartWith(names));
  for (const Loop& l : kLoops) {
    SCOPED_TRACE(l.sName);
    CDirectSoundBuffer* b = m_Sounds[l.sName]->GetBuffer();
    ASSERT_TRUE(l.pStart());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_TRUE(b->GetLooping());
    EXPECT_EQ(0, Percent(b));
    EXPECT_EQ(0, b->GetPanDB());
    m_Clock.Advance(250);
    m_pMgr->UpdateEffects();
    EXPECT_NEAR(50, Percent(b), 2);
    m_Clock.Advance(260);
    m_pMgr->UpdateEffects();
    EXPECT_EQ(100, Percent(b));

    // A second start restarts the same buffer from silence.
    ASSERT_TRUE(l.pStart());
    EXPECT_EQ(1, b->GetInstCount());
    EXPECT_EQ(0, Percent(b));
    // Lets the restarted loop reach full volume, so the fade-out starts from 100%.
    m_Clock.Advance(510);
    m_pMgr->UpdateEffects();

    // Leaving during the purchase: audible, fading, for 1500 ms.
    ASSERT_TRUE(l.pStop(1500));
    // 750 of the 1500 ms is half the fade, hence about 50%; after 1510 ms in all the buffer has
    // stopped.
    m_Clock.Advance(750);
    m_pMgr->UpdateEffects();
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_NEAR(50, Percent(b), 2);
    m_Clock.Advance(760);
    m_pMgr->UpdateEffects();
    EXPECT_FALSE(b->IsPlaying());
  }
}

}  // namespace
