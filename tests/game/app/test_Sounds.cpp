// The sound cues on the engine's real sound manager, its device mixed on
// demand: which sound each cue starts, at what volume and pan, and the cues
// with an effect (the goals loop, the sign bounces, the tick-tock). What
// was heard is read from the voices, not from the answers of the engine.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Sound.h"
#include "engine/core/SoundMgr.h"
#include "engine/dsound/DirectSoundBuffer.h"
#include "engine/dsound/DirectSoundMgr.h"
#include "game/app/BaseState.h"
#include "game/app/GameOptions.h"
#include "game/app/Sounds.h"
#include "lib/std/ZepRand.h"
#include "tests/engine/core/SoundMgrTest.h"

namespace {

// Each test runs on a started sound manager with g_pTrov pointed at the fixture's engine, since
// the cues go through g_pTrov; the old pointer is kept so TearDown can put it back before the base
// fixture tears down.
class SoundsTest : public gwtest::SoundMgrTest {
 protected:
  void SetUp() override {
    SoundMgrTest::SetUp();
    Start();
    m_pOldTrov = g_pTrov;
    g_pTrov = &m_Trov;
  }
  void TearDown() override {
    g_pTrov = m_pOldTrov;
    // The volume-scaling test changes the music volume, so TearDown resets it to 100 for the next
    // test.
    g_nMusicVolume = 100;
    SoundMgrTest::TearDown();
  }
  CSound* Add(const char* sName) {
    // Registers a short wave under the cue's sound name; the cue finds its sound by that name at
    // call time.
    CSound* p = AddWave(sName, gwtest::Wave(1, 22050, 2205));
    EXPECT_NE(p, nullptr) << sName;
    return p;
  }
  // Converts a volume percent to the decibel value the DirectSound manager's table gives, so a
  // voice's reported dB can be compared to a percent.
  static LONG DB(int nPercent) { return CDirectSoundMgr::VolumePercentToDBTable[nPercent]; }

  CTrov* m_pOldTrov = nullptr;
};

// Worked cases: master 50 and 65 in gives 32 (32.5 truncated), and 99 with 50 gives 49; 150 clamps
// to the master volume; 0 or negative input still gives 1 unless the master is 0; master 1 with 80
// gives 0.8, raised to 1.
TEST_F(SoundsTest, CueVolumesScaleOntoTheMasterAndMusicVolumes) {
  struct Case {
    int nMaster, nIn, nOut;
  } cases[] = {
      {50, 65, 32}, {50, 100, 50}, {50, 1, 1},   {50, 0, 1},    {50, 150, 50}, {0, 65, 0},   {0, 100, 0},
      {0, -3, 0},   {100, 37, 37}, {100, 0, 1},  {100, -20, 1}, {100, 100, 100}, {1, 80, 1}, {99, 50, 49},
  };
  for (const Case& c : cases) {
    CSound::s_nMasterVolume = c.nMaster;
    // Both globals get the same value so one table checks both scalings; the lines after the loop
    // set them apart.
    g_nMusicVolume = c.nMaster;
    EXPECT_EQ(Sounds_ScaleVolumeToMaster(c.nIn), c.nOut) << c.nMaster << " " << c.nIn;
    EXPECT_EQ(Sounds_ScaleMusicVolumeToMaster(c.nIn), c.nOut) << c.nMaster << " " << c.nIn;
  }
  // The two scalings read their own volumes.
  CSound::s_nMasterVolume = 0;
  g_nMusicVolume = 50;
  EXPECT_EQ(Sounds_ScaleVolumeToMaster(65), 0);
  EXPECT_EQ(Sounds_ScaleMusicVolumeToMaster(65), 32);
}

TEST_F(SoundsTest, CuesStartTheirOwnSoundsWithTheirPans) {
  struct Case {
    BOOL (*pCue)();
    const char* sSound;
    int nPanPercent;
  } cases[] = {
      {Sounds_DialogPopup, "GAME_DIALOGPOPUP", 0},
      {Sounds_GameOverSignFadeOut, "GAME_GAMEOVERFADEEOUT", 0},
      {Sounds_LevelEndSignSlideIn, "GAME_BONUSSIGNUP", 0},
      {Sounds_SignStarBurstLaunch, "GAME_STARBURSTLAUNCH", 0},
      {Sounds_TitleHouseRise, "TITLE_HOUSERISE", 0},
      {Sounds_TextBubbleAppear, "GAME_BUBBLEAPPEAR", 80},
      {Sounds_PersonLeave, "GAME_PERSONLEAVE", 80},
      {Sounds_MoneyAdd, "GAME_MONEYADD", -80},
  };
  CSound::s_nMasterVolume = 60;
  for (const Case& c : cases) {
    // Before its sound is added the cue returns 0, so no case can pass by hitting a sound left by
    // an earlier case.
    EXPECT_EQ(c.pCue(), 0) << "not loaded: " << c.sSound;
    CSound* p = Add(c.sSound);
    c.pCue();
    ASSERT_EQ(PlayingVoices(p), 1) << c.sSound;
    // At master 60 each of these cues plays at exactly the effects volume.
    EXPECT_EQ(LastVoice(p)->GetVolumeDB(), DB(60)) << c.sSound;
    // The pan the voice got is the one SetPan gives for the cue's percent.
    const LONG nGot = LastVoice(p)->GetPanDB();
    LastVoice(p)->SetPan(c.nPanPercent);
    EXPECT_EQ(LastVoice(p)->GetPanDB(), nGot) << c.sSound;
    // The sign checks hold the pan's side: 80 lands right of centre, -80 left, 0 at centre.
    EXPECT_EQ(nGot > 0, c.nPanPercent > 0) << c.sSound;
    EXPECT_EQ(nGot < 0, c.nPanPercent < 0) << c.sSound;
    // None of these cues loop.
    EXPECT_FALSE(LastVoice(p)->GetLooping());
  }
  // While the effects volume is 0 the pan cues start silent voices.
  CSound::s_nMasterVolume = 0;
  CSound* pBubble = m_pMgr->GetSound("GAME_BUBBLEAPPEAR");
  pBubble->Stop();
  Sounds_TextBubbleAppear();
  // A pan cue still starts a voice at master 0, only with volume 0.
  EXPECT_EQ(LastVoice(pBubble)->GetVolume(), 0);
}

TEST_F(SoundsTest, CuesThatChooseTheirSound) {
  CSound* pPos = Add("GAME_APPEALFLOWPOS");
  CSound* pNeg = Add("GAME_APPEALFLOWNEG");
  // Appeal 0 starts nothing and returns 0; a positive value starts the POS sound, a negative one
  // the NEG sound.
  EXPECT_EQ(Sounds_AppealFlowLand(0), 0);
  EXPECT_EQ(PlayingVoices(pPos) + PlayingVoices(pNeg), 0);
  Sounds_AppealFlowLand(3);
  Sounds_AppealFlowLand(-1);
  EXPECT_EQ(PlayingVoices(pPos), 1);
  EXPECT_EQ(PlayingVoices(pNeg), 1);

  CSound* pStars = Add("GAME_LEVELENDSIGNDISMISSWITHSTARS");
  CSound* pPlain = Add("GAME_LEVELENDSIGNDISMISS");
  // A nonzero argument picks the with-stars dismiss sound, 0 the plain one.
  Sounds_LevelEndSignDismiss(1);
  Sounds_LevelEndSignDismiss(0);
  EXPECT_EQ(PlayingVoices(pStars), 1);
  EXPECT_EQ(PlayingVoices(pPlain), 1);

  // Star ratings by number, 0 included.
  CSound* pZero = Add("GAME_STARRATING0");
  CSound* pFour = Add("GAME_STARRATING4");
  Sounds_StarRating(0);
  Sounds_StarRating(4);
  // With no GAME_STARRATING5 loaded, rating 5 starts nothing and returns 0.
  EXPECT_EQ(Sounds_StarRating(5), 0);
  EXPECT_EQ(PlayingVoices(pZero), 1);
  EXPECT_EQ(PlayingVoices(pFour), 1);

  // The firework bursts: one of the three, drawn from the shared generator.
  CSound* pBursts[3] = {Add("GAME_HOUSE_FIREWORKEXPLODE1"), Add("GAME_HOUSE_FIREWORKEXPLODE2"),
                        Add("GAME_HOUSE_FIREWORKEXPLODE3")};
  // A fixed seed makes the 30 draws repeat from run to run, so the check that all three bursts
  // appear is stable.
  Zep_srand(7);
  for (int i = 0; i < 30; i++) Sounds_PlayRandomBaseSound("GAME_HOUSE_FIREWORKEXPLODE", 3);
  for (CSound* p : pBursts) EXPECT_GT(PlayingVoices(p), 0) << "every burst is heard in 30 draws";
  // A count of 0 leaves no sound to draw and returns 0.
  EXPECT_EQ(Sounds_PlayRandomBaseSound("GAME_HOUSE_FIREWORKEXPLODE", 0), 0);
  EXPECT_EQ(Sounds_PlayBaseSound(nullptr, 1), 0);
  EXPECT_EQ(Sounds_PlayBaseSound(std::string(300, 'A').c_str(), 1), 0) << "a long name is cut, not overrun";
}

TEST_F(SoundsTest, SignBouncesGetQuieterAndStopAfterTheFifth) {
  CSound* p = Add("GAME_SIGNBOUNCE");
  CSound::s_nMasterVolume = 100;
  // At master 100 the bounces fall from 100 to 30 in steps of 17.5, rounded: 82.5 becomes 83 and
  // 47.5 becomes 48.
  const int aryExpected[5] = {100, 83, 65, 48, 30};
  for (int n = 0; n < 5; n++) {
    Sounds_SignBounce(n);
    EXPECT_EQ(LastVoice(p)->GetVolumeDB(), DB(aryExpected[n])) << n;
    EXPECT_EQ(LastVoice(p)->GetPanDB(), 0);
  }
  const int nVoices = PlayingVoices(p);
  // Bounce 5 and any later index start no voice, so the voice count stays put.
  EXPECT_EQ(Sounds_SignBounce(5), 0);
  EXPECT_EQ(Sounds_SignBounce(40), 0);
  EXPECT_EQ(PlayingVoices(p), nVoices);
  // At half volume the first bounce is the effects volume itself.
  CSound::s_nMasterVolume = 50;
  Sounds_SignBounce(0);
  EXPECT_EQ(LastVoice(p)->GetVolumeDB(), DB(50));
}

TEST_F(SoundsTest, GoalsCompletedStartsItsLoopOnce) {
  EXPECT_EQ(Sounds_GoalsCompleted(true), 0) << "not loaded";
  CSound* p = Add("GAME_GOALSCOMPLETED");
  CSound::s_nMasterVolume = 80;
  Sounds_GoalsCompleted(true);
  // While the loop's buffer plays, a second call returns 0 and starts no further voice.
  EXPECT_EQ(Sounds_GoalsCompleted(true), 0) << "already playing";
  EXPECT_TRUE(p->IsBufPlaying());
  EXPECT_EQ(PlayingVoices(p), 1);
  EXPECT_TRUE(p->GetBuffer()->GetLooping());
  EXPECT_EQ(p->GetBuffer()->GetVolume(), 0) << "starts silent";
  // The fade reaches the effects volume after 2 s and the loop goes on.
  m_Clock.Advance(1000);
  m_pMgr->UpdateEffects();
  const int nHalfway = p->GetBuffer()->GetVolume();
  EXPECT_GT(nHalfway, 0);
  EXPECT_LT(nHalfway, 80);
  m_Clock.Advance(1100);
  m_pMgr->UpdateEffects();
  EXPECT_EQ(p->GetBuffer()->GetVolumeDB(), DB(80));
  EXPECT_TRUE(p->IsBufPlaying());
  // Without the fade it is a plain cue: one more voice.
  Sounds_GoalsCompleted(false);
  // Without the fade the cue starts an ordinary voice next to the looping buffer.
  EXPECT_EQ(PlayingVoices(p), 2);
}

TEST_F(SoundsTest, RatingsFadeTheConfettiAndTickTockAlwaysStarts) {
  CSound* pConfetti = Add("GAME_SIGNCONFETTIAPPEAR");
  CSound* pRatings = Add("GAME_SIGNRATINGSAPPEAR");
  Sounds_SignConfettiAppear();
  Sounds_SignRatingsAppear();
  EXPECT_EQ(PlayingVoices(pRatings), 1);
  // The ratings cue fades the confetti sound out; 400 ms and one effects update later its buffer
  // has stopped.
  m_Clock.Advance(400);
  m_pMgr->UpdateEffects();
  EXPECT_FALSE(pConfetti->IsBufPlaying()) << "faded out and stopped";

  CSound* pTick = Add("GAME_TICTOC");
  // A 5000 ms no-replay time is set, yet all three tick-tocks below start voices, which the count
  // of 3 confirms.
  pTick->SetNoReplayTime(5000);
  CSound::s_nMasterVolume = 70;
  // 90 is held down to the master volume of 70 and -5 becomes 0, while 40 plays as given rather
  // than scaled by the master.
  Sounds_TickTock(90);
  EXPECT_EQ(LastVoice(pTick)->GetVolumeDB(), DB(70)) << "kept under the master volume";
  Sounds_TickTock(-5);
  EXPECT_EQ(LastVoice(pTick)->GetVolume(), 0);
  Sounds_TickTock(40);
  EXPECT_EQ(LastVoice(pTick)->GetVolumeDB(), DB(40)) << "not scaled";
  EXPECT_EQ(PlayingVoices(pTick), 3);
}

TEST_F(SoundsTest, NothingPlaysWhileSoundIsOffOrWithoutAnEngine) {
  CSound* p = Add("GAME_BADCLICK");
  // With sound off the cue returns 0 and starts nothing.
  CSound::s_bSoundOn = 0;
  EXPECT_EQ(Sounds_BadClick(), 0);
  EXPECT_EQ(PlayingVoices(p), 0);
  CSound::s_bSoundOn = 1;
  // With no engine, the plain, looping and tick-tock cues all return 0; restoring g_pTrov makes
  // the same cue play.
  g_pTrov = nullptr;
  EXPECT_EQ(Sounds_BadClick(), 0);
  EXPECT_EQ(Sounds_GoalsCompleted(true), 0);
  EXPECT_EQ(Sounds_TickTock(10), 0);
  EXPECT_EQ(PlayingVoices(p), 0);
  g_pTrov = &m_Trov;
  Sounds_BadClick();
  EXPECT_EQ(PlayingVoices(p), 1);
}

}  // namespace
