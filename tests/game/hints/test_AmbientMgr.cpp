// The ambient track on the engine's real sound manager with its device
// mixed on demand, the tracks read from a folder archive: fades in and out,
// the replaced track that waits to be unloaded, the volume, the toggle, and
// the saved record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/Sound.h"
#include "engine/core/SoundMgr.h"
#include "engine/dsound/DirectSoundBuffer.h"
#include "game/app/BaseState.h"
#include "game/hints/AmbientMgr.h"
#include "platform/ByteOrder.h"
#include "tests/engine/core/SoundMgrTest.h"

namespace {

class AmbientTest : public gwtest::SoundMgrTest {
 protected:
  void SetUp() override {
    SoundMgrTest::SetUp();
    Start();
    OpenArchive({{"AMBIENTS/BIRDSINPARK.WAV", gwtest::Wave(1, 22050, 22050)},
                 {"AMBIENTS/BURBBIRDS.WAV", gwtest::Wave(1, 22050, 22050)},
                 {"AMBIENTS/COUNTRYBIRDS.WAV", gwtest::Wave(1, 22050, 22050)}});
    m_pOldTrov = g_pTrov;
    m_pOldRez = g_pStateRezMgr;
    g_pTrov = &m_Trov;
    g_pStateRezMgr = &m_Rez;
    m_Amb.Init(80);
  }
  void TearDown() override {
    m_Amb.Term();
    g_pTrov = m_pOldTrov;
    g_pStateRezMgr = m_pOldRez;
    SoundMgrTest::TearDown();
  }
  // Game time passes: the device runs its fades.
  void Pass(DWORD dwMs) {
    for (DWORD t = 0; t < dwMs; t += 25) {
      m_Clock.Advance(25);
      m_pMgr->UpdateEffects();
    }
  }
  bool Play(int nTrack, DWORD dwFade) {
    const char *sPath = nullptr, *sName = nullptr;
    return Ambient_GetTrack(nTrack, &sPath, &sName) && m_Amb.PlayAmbientTrack(sPath, sName, dwFade);
  }
  CSound* Sound(const char* sName) { return m_pMgr->GetSound(sName); }
  static int Volume(CSound* p) { return p ? p->GetBuffer()->GetVolume() : -1; }

  CAmbientMgr m_Amb;
  CTrov* m_pOldTrov = nullptr;
  CRezMgr* m_pOldRez = nullptr;
};

TEST_F(AmbientTest, ATrackFadesInAndAReplacedOneWaitsUntilItsFadeHasEnded) {
  ASSERT_TRUE(Play(1, 1000));
  CSound* pPark = Sound("BIRDSINPARK");
  ASSERT_NE(nullptr, pPark);
  EXPECT_EQ(SOUND_TYPE_MUSIC, pPark->GetTypeFlags());
  EXPECT_TRUE(pPark->GetBuffer()->GetLooping());
  EXPECT_EQ(0, Volume(pPark));
  Pass(500);
  EXPECT_NEAR(40, Volume(pPark), 5);
  Pass(600);
  EXPECT_NEAR(80, Volume(pPark), 2) << "the music volume it was started with";

  // The same name in other letters resumes it: nothing is reloaded.
  EXPECT_TRUE(m_Amb.PlayAmbientTrack("AMBIENTS_BIRDSINPARK", "birdsinpark", 1000));
  EXPECT_EQ(pPark, Sound("BIRDSINPARK"));
  EXPECT_NEAR(80, Volume(pPark), 2);

  // Park -> suburb: the park fades out while the suburb fades in, and is
  // unloaded on the first update after its fade.
  ASSERT_TRUE(Play(2, 1000));
  EXPECT_STREQ("BIRDSINPARK", m_Amb.GetPendingName());
  EXPECT_STREQ("BURBBIRDS", m_Amb.GetName());
  Pass(500);
  m_Amb.Update();
  ASSERT_NE(nullptr, Sound("BIRDSINPARK")) << "still fading";
  Pass(600);
  m_Amb.Update();
  EXPECT_EQ(nullptr, Sound("BIRDSINPARK"));
  EXPECT_STREQ("", m_Amb.GetPendingName());

  // Suburb -> country -> park before any fade ends: the suburb goes at once.
  ASSERT_TRUE(Play(3, 1000));
  ASSERT_TRUE(Play(1, 1000));
  EXPECT_EQ(nullptr, Sound("BURBBIRDS"));
  EXPECT_STREQ("COUNTRYBIRDS", m_Amb.GetPendingName());
  EXPECT_TRUE(m_Amb.IsAmbientTrackPlaying());

  // The end without a fade unloads at once; afterwards nothing answers.
  m_Amb.Term();
  EXPECT_EQ(nullptr, Sound("BIRDSINPARK"));
  EXPECT_EQ(0, m_Amb.ResumeAmbientTrack(0));
  EXPECT_EQ(0, m_Amb.StopAmbientTrack(0));
  EXPECT_EQ(0, m_Amb.ToggleAmbientTrack(0));
  EXPECT_EQ(0, m_Amb.EndAmbientTrack(0));
}

TEST_F(AmbientTest, AMissingTrackLeavesNoTrack) {
  EXPECT_FALSE(m_Amb.PlayAmbientTrack("AMBIENTS_NOSUCH", "NOSUCH", 1000));
  EXPECT_STREQ("", m_Amb.GetName());
  EXPECT_STREQ("", m_Amb.GetPath());
  EXPECT_FALSE(Play(0, 0));
  EXPECT_FALSE(Play(4, 0));
}

TEST_F(AmbientTest, VolumeAndToggleFollowTheTrack) {
  ASSERT_TRUE(Play(2, 0));
  CSound* p = Sound("BURBBIRDS");
  EXPECT_NEAR(80, Volume(p), 2);
  m_Amb.SetVolume(30);
  EXPECT_NEAR(30, Volume(p), 2) << "a playing track follows at once";

  // Toggle twice: out over 250 ms (and stopped), then in again.
  ASSERT_EQ(1, m_Amb.ToggleAmbientTrack(250));
  Pass(300);
  EXPECT_FALSE(m_Amb.IsAmbientTrackPlaying());
  EXPECT_STREQ("BURBBIRDS", m_Amb.GetName()) << "stopped, not ended";
  m_Amb.SetVolume(60);  // only stored while stopped
  ASSERT_EQ(1, m_Amb.ToggleAmbientTrack(250));
  EXPECT_TRUE(m_Amb.IsAmbientTrackPlaying());
  EXPECT_EQ(0, Volume(p));
  Pass(300);
  EXPECT_NEAR(60, Volume(p), 2) << "the next start uses the stored volume";
}

TEST_F(AmbientTest, TheRecordRestoresThePlayingTrack) {
  ASSERT_TRUE(Play(3, 0));
  std::vector<BYTE> rec(AMBIENT_RECORD_BYTES + 8, 0xEE);
  BYTE* pEnd = m_Amb.Save(rec.data(), rec.data() + rec.size());
  ASSERT_EQ(rec.data() + AMBIENT_RECORD_BYTES, pEnd);
  EXPECT_STREQ("AMBIENTS_COUNTRYBIRDS", (const char*)rec.data());
  EXPECT_STREQ("COUNTRYBIRDS", (const char*)rec.data() + 64);
  EXPECT_EQ(1u, ReadLE32(rec.data() + 128));
  EXPECT_EQ(nullptr, m_Amb.Save(rec.data(), rec.data() + AMBIENT_RECORD_BYTES - 1));
  EXPECT_EQ(nullptr, m_Amb.Save(nullptr, rec.data()));

  // Into a fresh manager: loaded from the archive, faded in over 1000 ms.
  m_Amb.Term();
  ASSERT_EQ(nullptr, Sound("COUNTRYBIRDS"));
  CAmbientMgr fresh;
  fresh.Init(90);
  ASSERT_EQ(rec.data() + AMBIENT_RECORD_BYTES, fresh.Load(rec.data(), rec.data() + rec.size()));
  CSound* p = Sound("COUNTRYBIRDS");
  ASSERT_NE(nullptr, p);
  EXPECT_TRUE(fresh.IsAmbientTrackPlaying());
  EXPECT_EQ(0, Volume(p));
  Pass(500);
  EXPECT_NEAR(45, Volume(p), 5);
  Pass(600);
  EXPECT_NEAR(90, Volume(p), 3);

  // Stopped when saved: the record says so, and its load plays nothing.
  fresh.StopAmbientTrack(0);
  ASSERT_NE(nullptr, fresh.Save(rec.data(), rec.data() + rec.size()));
  EXPECT_EQ(0u, ReadLE32(rec.data() + 128));
  ASSERT_NE(nullptr, fresh.Load(rec.data(), rec.data() + rec.size()));
  EXPECT_STREQ("COUNTRYBIRDS", fresh.GetName());
  EXPECT_FALSE(fresh.IsAmbientTrackPlaying());

  // Texts that do not end in their field end there after the load; a short
  // record fails.
  std::vector<BYTE> bad(AMBIENT_RECORD_BYTES, 'A');
  memset(bad.data() + 128, 0, 4);
  ASSERT_NE(nullptr, fresh.Load(bad.data(), bad.data() + bad.size()));
  EXPECT_EQ(63u, strlen(fresh.GetPath()));
  EXPECT_EQ(63u, strlen(fresh.GetName()));
  EXPECT_EQ(nullptr, fresh.Load(bad.data(), bad.data() + bad.size() - 1));
  fresh.Term();
}

}  // namespace
