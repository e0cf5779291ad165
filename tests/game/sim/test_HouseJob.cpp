// Jobs: the clock that starts with the lead worker, lightning, the closing
// sequence's speed, percentages, the record and the shared looping sounds.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/BaseState.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseJob.h"
#include "platform/ByteOrder.h"
#include "tests/engine/core/SoundMgrTest.h"
#include "tests/game/sim/SimTestEnv.h"

namespace {

using simtest::SimTest;

// These tests use Step and m_Links from SimTest; the fixture adds nothing.
class HouseJobTest : public SimTest {};

TEST_F(HouseJobTest, ClockRunsOnlyOnceStartedAndWhilePlayRuns) {
  CHouseJob job;
  // Init takes plot, type, model or paint color, duration in ms, a count and the lightning flag.
  // It refuses plot -1 and type 0.
  EXPECT_EQ(job.Init(-1, JOBTYPE_REPAIR, 0, 5000, 1, false), 0);
  EXPECT_EQ(job.Init(0, 0, 0, 5000, 1, false), 0);
  EXPECT_FALSE(job.IsValid());
  ASSERT_EQ(job.Init(2, JOBTYPE_CONSTRUCT, HOUSE_MODEL_1BR, 12000, 1, false), 1);
  EXPECT_TRUE(job.IsValid());

  // Created: the workers are on their way; the clock does not move.
  for (int i = 0; i < 1000; i++) {
    Step(100);
    EXPECT_EQ(job.Update(), 0);
  }
  EXPECT_EQ(job.GetTime(), 0u);
  EXPECT_FALSE(job.IsJobStarted());

  job.StartJob();
  Step(100);
  EXPECT_EQ(job.Update(), 0);
  EXPECT_EQ(job.GetTime(), 100u);
  // Any sub-state other than 2 here freezes the clock.
  m_Links.nSubState = 3;  // a menu or sign is up
  job.Update();
  EXPECT_EQ(job.GetTime(), 100u);
  m_Links.nSubState = 2;
  // 100 + 11,899 = 11,999, one short of the 12,000 duration; the next millisecond completes the
  // job and Update returns 1.
  Step(11899);
  EXPECT_EQ(job.Update(), 0);
  Step(1);
  EXPECT_EQ(job.Update(), 1);
  EXPECT_TRUE(job.IsComplete());
  Step(100);
  job.Update();
  EXPECT_EQ(job.GetTime(), 12000u);  // a complete job's clock stops
}

TEST_F(HouseJobTest, LightningAtCreationHalvesTheDuration) {
  struct Case {
    DWORD dwMs;
    bool bLightning;
    DWORD dwDuration;
  } cases[] = {{15000, true, 7500}, {7000, true, 3500}, {7001, true, 3500}, {15000, false, 15000}};
  for (const Case& c : cases) {
    CHouseJob job;
    job.Init(0, JOBTYPE_REPAIR, 1, c.dwMs, 2, c.bLightning);
    EXPECT_EQ(job.GetDuration(), c.dwDuration) << c.dwMs;
    EXPECT_EQ(job.IsLightning(), c.bLightning);
  }
}

TEST_F(HouseJobTest, ClosingSequenceRunsJobsNineTimesAsFast) {
  CHouseJob job;
  job.Init(0, JOBTYPE_UPGRADE, 0, 10000, 1, false);
  job.StartJob();
  job.SetTime(9000);
  m_Links.nSubState = 5;
  int nMs = 0;
  // The 1,000 remaining ms run nine times as fast: 111 one-ms steps reach 999 and the 112th passes
  // 1,000. The cap of 1,000 keeps the loop from running forever.
  while (!job.Update() && nMs < 1000) {
    Step(1);
    nMs++;
  }
  EXPECT_EQ(nMs, 112);
}

TEST_F(HouseJobTest, PercentRoundsToTheNearestAndReachesHundredOnlyAtTheEnd) {
  struct Case {
    DWORD dwTime;
    int nPercent;
  } cases[] = {{0, 0}, {1, 0}, {15, 1}, {1500, 50}, {2984, 99}, {2990, 100}, {3000, 100}};
  for (const Case& c : cases) {
    CHouseJob job;
    job.Init(0, JOBTYPE_PAINT, 2, 3000, 1, false);
    job.StartJob();
    job.SetTime(c.dwTime);
    EXPECT_EQ(job.GetPercentComplete(), c.nPercent) << c.dwTime;
    EXPECT_EQ(job.IsComplete(), c.dwTime >= 3000);
  }
  CHouseJob job;
  job.Init(0, JOBTYPE_PAINT, 2, 3000, 1, false);
  // SetTime works without StartJob, and the float keeps the fraction.
  job.SetTime(2990);
  EXPECT_NEAR(job.GetPercentCompleteFloat(), 99.666f, 0.01f);
  // Interest and profit jobs count as continuous; a paint job does not.
  EXPECT_TRUE(CHouseJob::IsContiniousJobType(JOBTYPE_INTEREST));
  EXPECT_TRUE(CHouseJob::IsContiniousJobType(JOBTYPE_PROFIT));
  EXPECT_FALSE(job.IsContiniousJobType());
}

TEST_F(HouseJobTest, RecordRoundTripsAndRefusesUnknownTypes) {
  CHouseJob job;
  // With lightning set, the 9,000 ms duration is stored as 4,500.
  job.Init(7, JOBTYPE_PAINT, PAINTCOLOR_YELLOW, 9000, 3, true);
  job.StartJob();
  job.SetTime(1234);
  job.IncNumDisplayWorkers();
  job.IncNumDisplayWorkers();
  BYTE buf[4 * HOUSEJOB_RECORD_WORDS + 4];
  std::memset(buf, 0xCD, sizeof(buf));
  ASSERT_EQ(job.Save(buf), buf + 36);
  // The nine words are plot, type, color, count, duration, time, started flag, display workers and
  // lightning flag.
  const int aryExpected[9] = {7, JOBTYPE_PAINT, PAINTCOLOR_YELLOW, 3, 4500, 1234, 1, 2, 1};
  for (int i = 0; i < 9; i++) EXPECT_EQ(int32_t(ReadLE32(&buf[4 * i])), aryExpected[i]) << i;
  EXPECT_EQ(buf[36], 0xCD);

  CHouseJob back;
  ASSERT_EQ(back.Load(buf), buf + 36);
  EXPECT_TRUE(back.IsJobStarted());
  EXPECT_TRUE(back.IsLightning());
  EXPECT_EQ(back.GetNumDisplayWorkers(), 2);
  EXPECT_EQ(back.GetDuration(), 4500u);
  // Any non-zero flag word reads as set.
  buf[24] = 9;
  ASSERT_NE(back.Load(buf), nullptr);
  EXPECT_TRUE(back.IsJobStarted());

  EXPECT_EQ(back.Load(buf, buf + 35), nullptr);
  // Byte 4 is the type word; type 12 is unknown, so Load refuses it and leaves the job invalid
  // with no plot.
  buf[4] = 12;
  EXPECT_EQ(back.Load(buf), nullptr);
  EXPECT_FALSE(back.IsValid());
  EXPECT_EQ(back.GetPlotIndex(), -1);
}

// The looping sounds on the engine's real sound manager.
class JobSoundTest : public gwtest::SoundMgrTest {
 protected:
  // Starts the sound manager, then points g_pTrov at the fixture's m_Trov and g_pTownLinks at the
  // fake town. TearDown puts both back before the base class shuts down.
  void SetUp() override {
    SoundMgrTest::SetUp();
    Start();
    m_pOldTrov = g_pTrov;
    g_pTrov = &m_Trov;
    g_pTownLinks = &m_Town;
  }
  void TearDown() override {
    g_pTrov = m_pOldTrov;
    g_pTownLinks = nullptr;
    SoundMgrTest::TearDown();
  }
  CTrov* m_pOldTrov = nullptr;
  simtest::FakeTown m_Town;
};

TEST_F(JobSoundTest, PlotsShareOneLoopPerTypeUntilTheLastJobEnds) {
  CSound* pRepair = AddWave("GAME_HOUSE_REPAIR", gwtest::Wave(1, 22050, 22050));
  ASSERT_NE(pRepair, nullptr);
  // GetJobSound finds a loaded wave by its name. Interest has none, upgrade has no wave loaded,
  // and type 99 is unknown, so each gives nullptr.
  EXPECT_EQ(CHouseJob::GetJobSound(JOBTYPE_REPAIR), pRepair);
  EXPECT_EQ(CHouseJob::GetJobSound(JOBTYPE_INTEREST), nullptr);
  EXPECT_EQ(CHouseJob::GetJobSound(JOBTYPE_UPGRADE), nullptr);  // not loaded
  EXPECT_EQ(CHouseJob::GetJobSound(99), nullptr);

  CHouseJob a, b;
  a.Init(1, JOBTYPE_REPAIR, 2, 5000, 1, false);
  b.Init(2, JOBTYPE_REPAIR, 3, 5000, 1, false);
  // Starting the loop from a second plot does not add a second voice.
  a.PlayJobSoundLoop(100);
  b.PlayJobSoundLoop(40);
  EXPECT_TRUE(pRepair->IsBufPlaying());
  EXPECT_EQ(PlayingVoices(pRepair), 1);  // one loop, whatever the number of plots

  // The first repair ends while the second still runs: the loop goes on.
  m_Town.nJobType = JOBTYPE_REPAIR;
  m_Town.nJobsOfType = 1;
  CHouseJob::StopJobSoundLoopIfLastOne(JOBTYPE_REPAIR, false);
  EXPECT_TRUE(pRepair->IsBufPlaying());
  m_Town.nJobsOfType = 0;
  CHouseJob::StopJobSoundLoopIfLastOne(JOBTYPE_REPAIR, false);
  EXPECT_FALSE(pRepair->IsBufPlaying());
}

}  // namespace
