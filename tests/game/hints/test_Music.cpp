// The music on the engine's real sound manager (its device mixed on demand)
// with the tracks read from an archive folder: cross-fades between tracks,
// the unload queue, the ducking of the music and tracks that are missing.
// Fades run on the test's clock.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Sound.h"
#include "engine/core/SoundMgr.h"
#include "engine/dsound/DirectSoundBuffer.h"
#include "engine/dsound/DirectSoundMgr.h"
#include "game/app/BaseState.h"
#include "game/app/GameOptions.h"
#include "game/hints/Music.h"
#include "tests/engine/core/SoundMgrTest.h"

namespace {

class MusicTest : public gwtest::SoundMgrTest {
 protected:
  void SetUp() override {
    SoundMgrTest::SetUp();
    Start();
    // Two seconds of each track, so that they are still playing when a
    // fade ends.
    const std::string wave = gwtest::Wave(1, 22050, 44100);
    OpenArchive({{"MUSIC/TITLE.WAV", wave},
                 {"MUSIC/GLOBE.WAV", wave},
                 {"MUSIC/PLAY1.WAV", wave},
                 {"MUSIC/PLAY4.WAV", wave}});
    m_pOldTrov = g_pTrov;
    m_pOldRez = g_pStateRezMgr;
    g_pTrov = &m_Trov;
    g_pStateRezMgr = &m_Rez;
    g_MusicLoader.Init();
    g_nMusicTrack = 1;
    g_nLastMusicTrack = 0;
    g_nMusicVolume = 80;
  }
  void TearDown() override {
    g_MusicLoader.Term();
    g_pTrov = m_pOldTrov;
    g_pStateRezMgr = m_pOldRez;
    g_nMusicVolume = 100;
    g_nMusicTrack = 1;
    g_nLastMusicTrack = 0;
    SoundMgrTest::TearDown();
  }
  CSound* Track(const char* sName) { return m_pMgr->GetSound(sName); }
  // The buffer's volume as the percent it was set to (kept in decibels).
  static int Volume(CSound* p) {
    const LONG nDB = p->GetBuffer()->GetVolumeDB();
    for (int n = 0; n <= 100; n++)
      if (CDirectSoundMgr::VolumePercentToDBTable[n] == nDB) return n;
    return -1;
  }
  // The clock moves on and the frame's effect update and unload run.
  void Frame(DWORD ms) {
    m_Clock.Advance(ms);
    m_pMgr->UpdateEffects();
    g_MusicLoader.Update();
  }

  CTrov* m_pOldTrov = nullptr;
  CRezMgr* m_pOldRez = nullptr;
};

TEST_F(MusicTest, ANewTrackCrossFadesWithTheOldOneWhichIsUnloadedOnceSilent) {
  ASSERT_TRUE(Sounds_MusicTrack(4, 0));
  CSound* pPlay = Track("MUSIC_PLAY4");
  ASSERT_NE(pPlay, nullptr);
  EXPECT_EQ(pPlay->GetTypeFlags(), DWORD(SOUND_TYPE_MUSIC));
  EXPECT_TRUE(pPlay->IsBufPlaying());
  EXPECT_EQ(Volume(pPlay), 80);
  EXPECT_EQ(g_nMusicTrack, 4);

  ASSERT_TRUE(Sounds_MusicTrack(99, 3000));
  CSound* pGlobe = Track("MUSIC_GLOBE");
  ASSERT_NE(pGlobe, nullptr);
  EXPECT_EQ(Volume(pGlobe), 1);
  EXPECT_TRUE(g_MusicLoader.IsMusicQueuedForUnloading("MUSIC_PLAY4"));
  EXPECT_FALSE(g_MusicLoader.IsMusicQueuedForUnloading("MUSIC_GLOBE"));
  EXPECT_EQ(g_nMusicTrack, 99);
  EXPECT_EQ(g_nLastMusicTrack, 99);

  Frame(1500);
  EXPECT_GT(Volume(pGlobe), 1);
  EXPECT_LT(Volume(pGlobe), 80);
  EXPECT_GT(Volume(pPlay), 0);
  EXPECT_LT(Volume(pPlay), 80);
  // Still fading: the old track stays loaded.
  EXPECT_EQ(Track("MUSIC_PLAY4"), pPlay);

  Frame(1600);
  EXPECT_EQ(Volume(pGlobe), 80);
  EXPECT_TRUE(pGlobe->IsBufPlaying());
  // The old track stopped at the end of its fade and went on that frame.
  EXPECT_EQ(Track("MUSIC_PLAY4"), nullptr);
  EXPECT_EQ(g_MusicLoader.GetCount(), 0);
}

TEST_F(MusicTest, StoppingATrackThatIsOnItsWayOutChangesNothing) {
  ASSERT_TRUE(Sounds_MusicTrack(1, 0));
  CSound* pPlay = Track("MUSIC_PLAY1");
  EXPECT_TRUE(Sounds_StopMusicTrack(3000));
  Frame(1000);
  // A second, shorter fade would have stopped the track by now.
  EXPECT_FALSE(Sounds_StopMusicTrack(100));
  Frame(200);
  EXPECT_TRUE(pPlay->IsBufPlaying());
  EXPECT_EQ(g_MusicLoader.GetCount(), 1);
  Frame(2000);
  EXPECT_EQ(Track("MUSIC_PLAY1"), nullptr);
}

TEST_F(MusicTest, ATrackStartedAgainWhileFadingOutIsFadedByTheNextChange) {
  ASSERT_TRUE(Sounds_MusicTrack(99, 0));
  ASSERT_TRUE(Sounds_MusicTrack(4, 3000));
  Frame(500);
  // Back to the globe before its fade has ended, then on to play again.
  ASSERT_TRUE(Sounds_MusicTrack(99, 1000));
  CSound* pGlobe = Track("MUSIC_GLOBE");
  EXPECT_FALSE(g_MusicLoader.IsMusicQueuedForUnloading("MUSIC_GLOBE"));
  Frame(1000);
  EXPECT_EQ(Volume(pGlobe), 80);
  ASSERT_TRUE(Sounds_MusicTrack(4, 1000));
  Frame(1100);
  // The globe faded out and left instead of playing on under track 4.
  EXPECT_EQ(Track("MUSIC_GLOBE"), nullptr);
  EXPECT_TRUE(Track("MUSIC_PLAY4")->IsBufPlaying());
}

TEST_F(MusicTest, DuckingScalesOntoTheMusicVolume) {
  struct Case {
    int nMusic, nPercent, nVolume;
  } cases[] = {{80, 35, 28}, {0, 35, 0}, {80, 100, 80}, {80, 25, 20}, {50, 1, 1}};
  ASSERT_TRUE(Sounds_MusicTrack(1, 0));
  CSound* pPlay = Track("MUSIC_PLAY1");
  for (const Case& c : cases) {
    g_nMusicVolume = c.nMusic;
    EXPECT_TRUE(Sounds_ScaleMusicTrackVolume(c.nPercent, 3000));
    Frame(3000);
    EXPECT_EQ(Volume(pPlay), c.nVolume) << c.nMusic << " " << c.nPercent;
    EXPECT_TRUE(pPlay->IsBufPlaying());
  }
  // Nothing to scale once the track is gone.
  Sounds_StopMusicTrack(0);
  pPlay->StopBuf();
  Frame(10);
  EXPECT_FALSE(Sounds_ScaleMusicTrackVolume(35, 3000));
}

TEST_F(MusicTest, AMissingTrackOnlyStopsTheOldOne) {
  ASSERT_TRUE(Sounds_MusicTrack(1, 0));
  EXPECT_FALSE(Sounds_MusicTrack(7, 500));
  EXPECT_EQ(Track("MUSIC_PLAY7"), nullptr);
  EXPECT_EQ(g_nMusicTrack, 1);
  EXPECT_EQ(g_nLastMusicTrack, 1);
  EXPECT_TRUE(g_MusicLoader.IsMusicQueuedForUnloading("MUSIC_PLAY1"));
  Frame(600);
  EXPECT_EQ(Track("MUSIC_PLAY1"), nullptr);
}

TEST_F(MusicTest, TheNextAndBonusTracksCycleThroughThePlayTracks) {
  g_nMusicTrack = 2;
  EXPECT_TRUE(Sounds_NextMusicTrack(0));
  EXPECT_EQ(g_nLastMusicTrack, 1);
  g_nMusicTrack = 0;
  EXPECT_TRUE(Sounds_NextMusicTrack(0));
  EXPECT_EQ(g_nLastMusicTrack, 1);
  // Track 3 is not in the archive: the index moves, the music stops.
  EXPECT_FALSE(Sounds_BonusMusicTrack(0));
  EXPECT_EQ(g_nMusicTrack, 3);
  for (int i = 0; i < 20; i++) {
    Sounds_SetRandomMusicTrack();
    EXPECT_TRUE(g_nMusicTrack == 1 || g_nMusicTrack == 2);
  }
}

TEST_F(MusicTest, TheUnloadQueueRefusesWhatItCannotHoldAndMatchesAnyCase) {
  CMusicLoader& q = g_MusicLoader;
  // Only loaded sounds are queued.
  EXPECT_FALSE(q.QueueMusicForUnloading("MUSIC_TITLE"));
  EXPECT_FALSE(q.QueueMusicForUnloading(""));
  EXPECT_FALSE(q.QueueMusicForUnloading(nullptr));
  EXPECT_EQ(q.GetCount(), 0);
  ASSERT_NE(q.LoadMusicFromRez("MUSIC_TITLE", "MUSIC_TITLE"), nullptr);
  // A second load answers the loaded sound.
  EXPECT_EQ(q.LoadMusicFromRez("MUSIC_TITLE", "MUSIC_TITLE"), Track("MUSIC_TITLE"));
  EXPECT_EQ(q.LoadMusicFromRez("MUSIC_NONE", "MUSIC_NONE"), nullptr);
  EXPECT_EQ(q.LoadMusicFromRez(nullptr, "MUSIC_TITLE"), nullptr);

  for (int i = 0; i < MUSIC_QUEUE_SIZE; i++) EXPECT_TRUE(q.QueueMusicForUnloading("MUSIC_TITLE")) << i;
  EXPECT_FALSE(q.QueueMusicForUnloading("MUSIC_TITLE"));
  EXPECT_EQ(q.GetCount(), MUSIC_QUEUE_SIZE);
  EXPECT_TRUE(q.IsMusicQueuedForUnloading("Music_Title"));
  EXPECT_TRUE(q.RemoveMusicFromUnloadQueue("music_title"));
  EXPECT_EQ(q.GetCount(), MUSIC_QUEUE_SIZE - 1);
  EXPECT_FALSE(q.RemoveMusicFromUnloadQueue("MUSIC_GLOBE"));
  EXPECT_FALSE(q.RemoveMusicFromUnloadQueue(nullptr));

  // A name longer than a slot is refused, never cut to another name.
  std::string sLong(MUSIC_NAME_SIZE, 'A');
  const WAVEFORMATEX format = gwtest::Format(1, 22050);
  CSound* pLong = m_pMgr->AddSound(sLong.c_str(), &format, 4000, SOUND_BUFFER_FLAGS);
  ASSERT_NE(pLong, nullptr);
  q.Clear();
  EXPECT_FALSE(q.QueueMusicForUnloading(sLong.c_str()));

  // A silent queued track goes on the next frame; a playing one stays.
  EXPECT_TRUE(q.QueueMusicForUnloading("MUSIC_TITLE"));
  Track("MUSIC_TITLE")->PlayBuf(50, 0, 0, 1);
  Frame(10);
  EXPECT_NE(Track("MUSIC_TITLE"), nullptr);
  Track("MUSIC_TITLE")->StopBuf();
  Frame(10);
  EXPECT_EQ(Track("MUSIC_TITLE"), nullptr);
  EXPECT_EQ(q.GetCount(), 0);
}

TEST(MusicItem, JoinsItsNamesAndKeepsEachShort) {
  CMusicItem item;
  EXPECT_FALSE(item.Init(nullptr, "TITLE"));
  ASSERT_TRUE(item.Init("MUSIC", "TITLE"));
  char sName[200];
  item.FormatTrackName(sName, sizeof(sName));
  EXPECT_STREQ(sName, "MUSIC_TITLE");
  ASSERT_TRUE(item.Init(std::string(80, 'a').c_str(), "b"));
  item.FormatTrackName(sName, sizeof(sName));
  EXPECT_EQ(std::string(sName), std::string(63, 'a') + "_b");
}

}  // namespace
