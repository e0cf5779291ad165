#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SoundMgrTest.h"
#include "engine/core/Sprite.h"
#include "engine/world/Plane.h"

namespace {

using gwtest::FakeDecoder;
using gwtest::Format;
using gwtest::kTypeOGG;
using gwtest::kTypeWAV;
using gwtest::SoundMgrTest;
using gwtest::Wave;

// Long enough that no voice ends while a test runs without pulling.
const DWORD kFrames = 22050;

TEST_F(SoundMgrTest, NoReplayTimeLetsOneVoiceStartPerFrame) {
  Start();
  CSound* pLimited = AddWave("LIMITED", Wave(1, 22050, kFrames));
  CSound* pFree = AddWave("FREE", Wave(1, 22050, kFrames));
  ASSERT_NE(nullptr, pLimited);
  ASSERT_NE(nullptr, pFree);

  // A sound never played is refused while the clock is below its no-replay time.
  pLimited->SetNoReplayTime(50);
  CTrovObj::s_timeCur = 30;
  pLimited->Play();
  EXPECT_EQ(0, PlayingVoices(pLimited));
  EXPECT_EQ(0u, pLimited->GetLastStartTime());

  // Two plays in one frame: one voice.
  CTrovObj::s_timeCur = 5000;
  pLimited->Play();
  pLimited->Play();
  EXPECT_EQ(1, PlayingVoices(pLimited));
  EXPECT_EQ(1, pLimited->GetBuffer()->GetInstCount());
  EXPECT_EQ(5000u, pLimited->GetLastStartTime());
  // 49 ms later still refused, 50 ms after the start a second voice.
  CTrovObj::s_timeCur = 5049;
  pLimited->Play(100, 0, 0, 0);
  EXPECT_EQ(1, PlayingVoices(pLimited));
  CTrovObj::s_timeCur = 5050;
  pLimited->Play(100, 0, 0, 0);
  EXPECT_EQ(2, PlayingVoices(pLimited));

  // No-replay time 0: both plays of a frame start a voice (a duplicate for the second).
  EXPECT_EQ(0u, pFree->GetNoReplayTime());
  pFree->Play();
  pFree->Play();
  EXPECT_EQ(2, PlayingVoices(pFree));
  EXPECT_EQ(2, pFree->GetBuffer()->GetInstCount());
  EXPECT_TRUE(LastVoice(pFree)->GetDSB()->IsSharedData());

  // The same through the manager by name; a missing name plays nothing.
  EXPECT_EQ(0, m_pMgr->PlaySound("NOSUCH"));
  m_pMgr->PlaySound("FREE", 50, 0, 0, 0);
  EXPECT_EQ(3, PlayingVoices(pFree));
}

TEST_F(SoundMgrTest, DirectionalPanFollowsTheDistanceAndVolumeTheMaster) {
  Start();
  CSound* p = AddWave("STEP", Wave(1, 22050, kFrames));
  ASSERT_NE(nullptr, p);
  struct Case {
    int x, nListener, nRange, nPanRange;
    LONG nPanDB;  // what the device holds: -10000 left, 0 centre, 10000 right
  } cases[] = {
      // Defaults on a 1024-wide view: listener at 512, range 4096, pan range 341.
      {512 + 10000, 0, 0, 0, 10000},
      {512 - 10000, 0, 0, 0, -10000},
      {512, 0, 0, 0, 0},
      {20000 + 10000, 20000, 0, 0, 10000},
      {20000 - 10000, 20000, -5, -5, -10000},
      {20000, 20000, 0, 0, 0},
      {512 + 341, -1, 0, 0, 10000},  // exactly the pan range: fully right
  };
  for (const Case& c : cases) {
    p->Stop();
    ASSERT_EQ(0, PlayingVoices(p));
    p->PlayDirectional(c.x, c.nListener, c.nRange, c.nPanRange);
    ASSERT_EQ(1, PlayingVoices(p)) << c.x;
    EXPECT_EQ(c.nPanDB, LastVoice(p)->GetPanDB()) << c.x << " " << c.nListener;
    EXPECT_EQ(0, LastVoice(p)->GetVolumeDB());
    EXPECT_FALSE(LastVoice(p)->GetLooping());
  }
  // Inside the pan range the pan is proportional: 170 of 341 is 49% right.
  // Beyond a smaller range the distance stops at the range: 1000 of 2000 is 50%.
  struct Mid {
    int x, nRange, nPanRange, nPercent;
  } mids[] = {{512 + 170, 0, 0, 49}, {512 - 170, 0, 0, -49}, {512 + 1500, 1000, 2000, 50}};
  for (const Mid& m : mids) {
    p->Stop();
    p->PlayDirectional(m.x, 512, m.nRange, m.nPanRange);
    CDirectSoundBufferInst* pRef = LastVoice(p);
    const LONG nGot = pRef->GetPanDB();
    pRef->SetPan(m.nPercent);
    EXPECT_EQ(pRef->GetPanDB(), nGot) << m.x;
  }

  // The volume is the master volume; the no-replay time plays no part.
  p->SetNoReplayTime(100000);
  m_pMgr->SetMasterVolume(70);
  EXPECT_EQ(70, m_pMgr->GetMasterVolume());
  for (int i = 0; i < 2; i++) {
    m_pMgr->PlayDirectionalSound("STEP", 512, 0, 0, 0);
    EXPECT_EQ(CDirectSoundMgr::VolumePercentToDB(70), LastVoice(p)->GetVolumeDB());
  }
  for (int nMaster = 0; nMaster <= 100; nMaster++) {
    m_pMgr->SetMasterVolume(nMaster);
    p->Stop();
    p->PlayDirectional(512, 0, 0, 0);
    ASSERT_EQ(CDirectSoundMgr::VolumePercentToDB(nMaster), LastVoice(p)->GetVolumeDB()) << nMaster;
  }
  // The form without a listener needs a world with a main plane: none is loaded.
  EXPECT_EQ(0, m_pMgr->PlayDirectionalSound("STEP", 512, 0, 0));

  // In a world the listener stands at the main plane's position, wherever
  // the world has scrolled to; the view's middle no longer counts.
  m_pMgr->SetMasterVolume(100);
  CWorldMgr* pWorld = m_Trov.GetWorldMgr();
  ASSERT_NE(nullptr, pWorld->AddPlane(256, 4, 32, 32, 100, 100, "ground"));
  pWorld->SetMainPlane(0);
  pWorld->SetPosition(6000, 0);
  struct World {
    int x;
    LONG nPanDB;
  } worlds[] = {{6000, 0}, {6000 + 341, 10000}, {6000 - 341, -10000}, {512, -10000}};
  for (const World& w : worlds) {
    p->Stop();
    EXPECT_EQ(1, m_pMgr->PlayDirectionalSound("STEP", w.x, 0, 0)) << w.x;
    EXPECT_EQ(w.nPanDB, LastVoice(p)->GetPanDB()) << w.x;
    p->Stop();
    EXPECT_EQ(1, p->PlayDirectional(w.x, 0, 0, 0)) << w.x;
    EXPECT_EQ(w.nPanDB, LastVoice(p)->GetPanDB()) << w.x;
  }
}

// Play answers 1 when a voice started, also while other voices of the sound
// are playing, with or without frequency control.
TEST_F(SoundMgrTest, PlayAnswersWhetherAVoiceStarted) {
  Start();
  CSound* p = AddWave("BELL", Wave(1, 22050, kFrames));
  ASSERT_NE(nullptr, p);
  for (bool bNoFrequency : {false, true}) {
    m_Trov.GetDirectSoundMgr()->SetDisableControlFrequency(bNoFrequency);
    p->Stop();
    EXPECT_EQ(1, p->Play()) << bNoFrequency;
    EXPECT_EQ(1, PlayingVoices(p));
    EXPECT_EQ(1, p->Play(80, -20, 0, 0)) << bNoFrequency;
    EXPECT_EQ(2, PlayingVoices(p));
    EXPECT_EQ(1, m_pMgr->PlaySound("BELL")) << bNoFrequency;
    EXPECT_EQ(3, PlayingVoices(p));
    EXPECT_EQ(1, p->PlayDirectional(700, 512, 0, 0)) << bNoFrequency;
  }
  // A frequency change the device cannot make starts the voice all the same
  // but is not a success.
  EXPECT_EQ(0, p->Play(100, 0, 50, 0));
  EXPECT_EQ(5, PlayingVoices(p));
  m_Trov.GetDirectSoundMgr()->SetDisableControlFrequency(false);
}

int IdleLogic(CDynamic*) { return 0; }
int SaveNothing(CTrov*, CArchiver*, int, unsigned long, long) { return 1; }

// A sprite's attached sound is written by name and found again on loading.
TEST_F(SoundMgrTest, ASpriteKeepsItsSoundAcrossAnEngineSave) {
  Start();
  ASSERT_NE(nullptr, AddWave("GAME_STEP", Wave(1, 22050, 100)));
  m_Trov.GetLogicMgr()->AddLogic(IdleLogic, "Idle", 0);
  CDynamicMgr* pDyn = m_Trov.GetDynamicMgr();
  CSprite* pWith = pDyn->AddSprite(1, 10, 10, 0, "Idle", 0);
  CSprite* pWithout = pDyn->AddSprite(2, 20, 10, 0, "Idle", 0);
  ASSERT_TRUE(pWith && pWithout);
  ASSERT_TRUE(pWith->SetSound("GAME_STEP"));
  const DWORD dwWith = pWith->GetBrand(), dwWithout = pWithout->GetBrand();
  const std::string sPath = m_Dir.File("engine.sav");
  ASSERT_TRUE(m_Trov.Save(SaveNothing, sPath.c_str(), "sounds", 0));
  std::string bytes;
  ASSERT_TRUE(gwtest::ReadFile(sPath, bytes));
  EXPECT_NE(std::string::npos, bytes.find(std::string("GAME_STEP") + '\0'));

  ASSERT_TRUE(m_Trov.Load(SaveNothing, sPath.c_str(), 0));
  CSprite* pLoaded = pDyn->GetSpriteFromBrand(dwWith);
  ASSERT_NE(nullptr, pLoaded);
  EXPECT_EQ(m_pMgr->GetSound("GAME_STEP"), pLoaded->GetSound());
  ASSERT_NE(nullptr, pDyn->GetSpriteFromBrand(dwWithout));
  EXPECT_EQ(nullptr, pDyn->GetSpriteFromBrand(dwWithout)->GetSound());
}

TEST_F(SoundMgrTest, AddSoundsNamesFolderTreesAndKeepsTheFirstOfAName) {
  OpenArchive({{"GAME/SOUNDS/CLICK.WAV", Wave(1, 22050, 100)},
               {"GAME/SOUNDS/CLICK.OGG", "ogg bytes"},
               {"GAME/SOUNDS/MUSIC.OGG", "ogg bytes"},
               {"GAME/SOUNDS/README.TXT", "not a sound"},
               {"GAME/SOUNDS/BROKEN.WAV", "RIFF"},
               {"GAME/SOUNDS/SUB/BEEP.WAV", Wave(2, 44100, 50)}});
  Start();
  static int s_nProgress = 0;
  s_nProgress = 0;
  m_Trov.SetLoadProgressFunc([](CTrov*) { return ++s_nProgress; });
  FakeDecoder ogg(kTypeOGG, 6000);
  ASSERT_TRUE(m_pMgr->AddSoundFormat(&ogg));
  CRezDir* pDir = m_Rez.GetDirFromPath("GAME_SOUNDS");
  ASSERT_NE(nullptr, pDir);
  // This folder lists its WAVE items before its OGG items.
  ASSERT_EQ(kTypeWAV, pDir->GetFirstType()->GetType());

  EXPECT_EQ(3, m_pMgr->AddSounds(pDir, "GAME", "_"));
  EXPECT_EQ(3, s_nProgress);
  EXPECT_EQ(3, m_pMgr->GetNumSounds());
  ASSERT_TRUE(m_pMgr->ExistSound("GAME_CLICK"));
  ASSERT_TRUE(m_pMgr->ExistSound("GAME_MUSIC"));
  ASSERT_TRUE(m_pMgr->ExistSound("GAME_SUB_BEEP"));
  EXPECT_FALSE(m_pMgr->ExistSound("game_click"));  // names are exact
  // CLICK came from its WAVE item; the decoder ran for MUSIC only.
  EXPECT_EQ(200u, m_pMgr->GetSound("GAME_CLICK")->GetBufferSize());
  EXPECT_EQ(6000u, m_pMgr->GetSound("GAME_MUSIC")->GetBufferSize());
  EXPECT_EQ(200u, m_pMgr->GetSound("GAME_SUB_BEEP")->GetBufferSize());
  EXPECT_EQ(1, ogg.m_nCalls);
  EXPECT_EQ(6400u, m_pMgr->GetSoundMemory("GAME"));
  EXPECT_EQ(6400u, m_pMgr->GetSoundMemory(nullptr));
  EXPECT_EQ(200u, m_pMgr->GetSoundMemory("GAME_SUB"));
  EXPECT_TRUE(m_pMgr->ExistPrefix("GAME_S"));
  EXPECT_FALSE(m_pMgr->ExistPrefix("GAMES"));

  // Loading again adds nothing: every name exists.
  EXPECT_EQ(0, m_pMgr->AddSounds(pDir, "GAME", "_"));
  // Without a prefix the names are the items' own.
  m_pMgr->RemoveAllSounds();
  EXPECT_EQ(3, m_pMgr->AddSounds(pDir, "", "_"));
  EXPECT_TRUE(m_pMgr->ExistSound("CLICK"));
  EXPECT_TRUE(m_pMgr->ExistSound("SUB_BEEP"));
}

TEST_F(SoundMgrTest, AFolderListingOggFirstKeepsTheDecodedSound) {
  // With one type bin the type made last is listed first: A.WAV makes the
  // WAVE group, X.OGG the OGG group after it.
  OpenArchive({{"SND/A.WAV", Wave(1, 22050, 10)}, {"SND/X.OGG", "ogg"}, {"SND/X.WAV", Wave(1, 22050, 100)}}, 1);
  Start();
  FakeDecoder ogg(kTypeOGG, 6000);
  ASSERT_TRUE(m_pMgr->AddSoundFormat(&ogg));
  CRezDir* pDir = m_Rez.GetDirFromPath("SND");
  ASSERT_EQ(kTypeOGG, pDir->GetFirstType()->GetType());
  EXPECT_EQ(2, m_pMgr->AddSounds(pDir, "T", "_"));
  EXPECT_EQ(6000u, m_pMgr->GetSound("T_X")->GetBufferSize());
}

TEST_F(SoundMgrTest, ComposedNamesBeyond255CharactersAreSkippedAndLogged) {
  OpenArchive({{"SND/CLICK.WAV", Wave(1, 22050, 10)}, {"SND/SUB/BEEP.WAV", Wave(1, 22050, 10)}});
  Start();
  CRezDir* pDir = m_Rez.GetDirFromPath("SND");
  // 249 + "_" + "CLICK" is exactly 255: kept. The sub-folder's names are longer.
  const std::string sFits(249, 'P');
  testing::internal::CaptureStderr();
  EXPECT_EQ(1, m_pMgr->AddSounds(pDir, sFits.c_str(), "_"));
  std::string sLog = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(m_pMgr->ExistSound((sFits + "_CLICK").c_str()));
  EXPECT_NE(std::string::npos, sLog.find("longer than 255")) << sLog;

  const std::string sLong(300, 'Q');
  testing::internal::CaptureStderr();
  EXPECT_EQ(0, m_pMgr->AddSounds(pDir, sLong.c_str(), "_"));
  sLog = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, sLog.find("sound: skipped")) << sLog;
  EXPECT_EQ(1, m_pMgr->GetNumSounds());
}

TEST_F(SoundMgrTest, DecodersTakeTheirTypesAndTenSlots) {
  OpenArchive({{"SND/A.WAV", Wave(1, 22050, 10)}, {"SND/B.OGG", "ogg"}, {"SND/C.TXT", "text"}, {"SND/D.OGG", "bad"}});
  Start();
  FakeDecoder other(0x414246), ogg(kTypeOGG, 3000);
  ASSERT_TRUE(m_pMgr->AddSoundFormat(&other));
  ASSERT_TRUE(m_pMgr->AddSoundFormat(&ogg));

  CSound* pWave = m_pMgr->AddSoundTryDecoders("WAVE", Item("SND_A", kTypeWAV));
  ASSERT_NE(nullptr, pWave);
  EXPECT_EQ(20u, pWave->GetBufferSize());
  CSound* pOgg = m_pMgr->AddSoundTryDecoders("MUSIC", Item("SND_B", kTypeOGG));
  ASSERT_NE(nullptr, pOgg);
  EXPECT_EQ(3000u, pOgg->GetBufferSize());
  EXPECT_EQ(0, other.m_nCalls);
  // No decoder for the type, a null item: nothing stored.
  EXPECT_EQ(nullptr, m_pMgr->AddSoundTryDecoders("TEXT", Item("SND_C", CRezMgr::StrToType("TXT"))));
  EXPECT_EQ(nullptr, m_pMgr->AddSoundTryDecoders("NONE", nullptr));
  EXPECT_EQ(2, m_pMgr->GetNumSounds());
  EXPECT_FALSE(m_pMgr->ExistSound("TEXT"));
  // A decoder that fails, or hands over data the device refuses: no sound,
  // and the decoded blocks are freed (the leak checker watches).
  ogg.m_bOk = false;
  EXPECT_EQ(nullptr, m_pMgr->AddSoundTryDecoders("BAD", Item("SND_D", kTypeOGG)));
  ogg.m_bOk = true;
  ogg.m_wTag = 2;
  EXPECT_EQ(nullptr, m_pMgr->AddSoundTryDecoders("BAD", Item("SND_D", kTypeOGG)));
  EXPECT_EQ(2, m_pMgr->GetNumSounds());
  // The item form names the sound after the item.
  CSound* pNamed = m_pMgr->AddSound(Item("SND_A", kTypeWAV));
  ASSERT_NE(nullptr, pNamed);
  EXPECT_STREQ("A", m_pMgr->GetSoundName(pNamed));
  EXPECT_EQ(nullptr, m_pMgr->AddSound(static_cast<CRezItm*>(nullptr)));

  // Ten slots: eight more fit, the eleventh is refused.
  FakeDecoder more[9] = {FakeDecoder(1), FakeDecoder(2), FakeDecoder(3), FakeDecoder(4), FakeDecoder(5),
                         FakeDecoder(6), FakeDecoder(7), FakeDecoder(8), FakeDecoder(9)};
  for (int i = 0; i < 8; i++) EXPECT_TRUE(m_pMgr->AddSoundFormat(&more[i])) << i;
  EXPECT_FALSE(m_pMgr->AddSoundFormat(&more[8]));
  EXPECT_EQ(&other, m_pMgr->GetSoundFormat(0));
  EXPECT_EQ(&more[7], m_pMgr->GetSoundFormat(9));
  EXPECT_EQ(nullptr, m_pMgr->GetSoundFormat(10));
}

TEST_F(SoundMgrTest, NamesLookupsAndRemovalByPrefix) {
  Start();
  const std::string wave = Wave(1, 22050, 10);
  for (const char* pName : {"TITLE_MUSIC", "TITLEMUSIC", "TITLE_A_B", "MENU_CLICK"}) {
    ASSERT_NE(nullptr, AddWave(pName, wave)) << pName;
  }
  EXPECT_EQ(4, m_pMgr->GetNumSounds());
  // Ids count the sounds held when each was made.
  EXPECT_EQ(3u, m_pMgr->GetSound("MENU_CLICK")->GetID());

  // The walk visits each sound once.
  int nWalked = 0;
  for (CSound* p = m_pMgr->GetFirstSound(); p; p = m_pMgr->GetNextSound(p)) nWalked++;
  EXPECT_EQ(4, nWalked);
  CSound stray(&m_Trov, 0, 0);
  EXPECT_EQ(nullptr, m_pMgr->GetNextSound(&stray));
  EXPECT_STREQ("", m_pMgr->GetSoundName(&stray));
  EXPECT_STREQ("TITLEMUSIC", m_pMgr->GetSoundName(m_pMgr->GetSound("TITLEMUSIC")));

  EXPECT_EQ(2, m_pMgr->RemoveSounds("TITLE", "_"));
  EXPECT_TRUE(m_pMgr->ExistSound("TITLEMUSIC"));
  EXPECT_FALSE(m_pMgr->ExistSound("TITLE_MUSIC"));
  EXPECT_FALSE(m_pMgr->ExistSound("TITLE_A_B"));

  EXPECT_FALSE(m_pMgr->RemoveSound("NOSUCH"));
  EXPECT_TRUE(m_pMgr->RemoveSound("MENU_CLICK"));
  m_pMgr->RemoveSound(&stray);  // not stored: nothing happens
  m_pMgr->RemoveSound(m_pMgr->GetSound("TITLEMUSIC"));
  EXPECT_EQ(0, m_pMgr->GetNumSounds());
  EXPECT_EQ(nullptr, m_pMgr->GetFirstSound());

  // A sound added by pointer takes the default no-replay time (0).
  CSound* pOwn = new CSound(&m_Trov, 0, 0);
  pOwn->SetNoReplayTime(77);
  m_pMgr->AddSound(pOwn, "OWN");
  EXPECT_EQ(0u, pOwn->GetNoReplayTime());
  EXPECT_EQ(0, m_pMgr->GetNoReplayTime());
  EXPECT_TRUE(m_pMgr->SetTypeFlags("OWN", 6));
  EXPECT_TRUE(pOwn->IsTypeFlagsSet(2));
  EXPECT_FALSE(pOwn->IsTypeFlagsSet(1));
  EXPECT_FALSE(m_pMgr->SetTypeFlags("NOSUCH", 2));
}

TEST_F(SoundMgrTest, WithoutADeviceTheManagerRunsSilent) {
  OpenArchive({{"SND/A.WAV", Wave(1, 22050, 10)}});
  Start(false);
  EXPECT_EQ(nullptr, m_Trov.GetDirectSoundMgr());
  EXPECT_TRUE(m_pMgr->IsValid());
  EXPECT_TRUE(m_pMgr->IsNoDevice());
  FakeDecoder ogg(kTypeOGG);
  EXPECT_TRUE(m_pMgr->AddSoundFormat(&ogg));

  const std::string sPath = m_Dir.File("a.wav");
  ASSERT_TRUE(gwtest::WriteFile(sPath, Wave(1, 22050, 10)));
  EXPECT_EQ(nullptr, m_pMgr->AddSound("A", sPath.c_str()));
  EXPECT_EQ(nullptr, m_pMgr->AddSound("A", Item("SND_A", kTypeWAV)));
  EXPECT_EQ(nullptr, m_pMgr->AddSound("A", Item("SND_A", kTypeWAV), &ogg));
  WAVEFORMATEX f = Format(1, 22050);
  EXPECT_EQ(nullptr, m_pMgr->AddSound("A", &f, 100, SOUND_BUFFER_FLAGS));
  EXPECT_EQ(nullptr, m_pMgr->AddSound(Item("SND_A", kTypeWAV)));
  EXPECT_EQ(nullptr, m_pMgr->AddSoundTryDecoders("A", Item("SND_A", kTypeWAV)));
  EXPECT_EQ(0, m_pMgr->AddSounds(m_Rez.GetRootDir(), "GAME", "_"));
  EXPECT_EQ(0, m_pMgr->GetNumSounds());
  // A sound given by pointer is stored, but nothing plays or walks.
  m_pMgr->AddSound(new CSound(&m_Trov, 0, 0), "GIVEN");
  EXPECT_EQ(0, m_pMgr->PlaySound("GIVEN"));
  EXPECT_EQ(0, m_pMgr->PlaySound("GIVEN", 100, 0, 0, 1));
  EXPECT_EQ(0, m_pMgr->PlayDirectionalSound("GIVEN", 10, 0, 0, 0));
  EXPECT_EQ(nullptr, m_pMgr->GetFirstSound());
  EXPECT_EQ(0u, m_pMgr->GetSoundMemory(""));
  EXPECT_EQ(0, m_pMgr->SetVolumeForType(2, 50));
  EXPECT_EQ(0, m_pMgr->StopSoundsExceptType(2));
  EXPECT_EQ(0, m_pMgr->SetPrimaryBufferFormat(1, 0));
  EXPECT_EQ(0, m_pMgr->SetPrimaryBufferVolume(50));
  EXPECT_EQ(0, m_pMgr->GetPrimaryBufferVolume());
  m_pMgr->UpdateEffects();
  m_pMgr->StopAll();

  // Asked to insist on a device, the manager refuses to start.
  CSoundMgr strict(&m_Trov, 0, 0);
  EXPECT_FALSE(strict.IsValid());
  EXPECT_EQ(0, strict.Init(0));
  CSoundMgr orphan(nullptr, 0, 0);
  EXPECT_EQ(0, orphan.Init(1));
}

TEST_F(SoundMgrTest, SoundOffRefusesPlaysButStopsStillAct) {
  Start();
  CSound* p = AddWave("LOOP", Wave(1, 22050, kFrames));
  ASSERT_NE(nullptr, p);
  p->PlayBuf(100, 0, 0, 1);
  p->Play();
  EXPECT_EQ(2, PlayingVoices(p));
  EXPECT_TRUE(p->IsBufPlaying());
  EXPECT_TRUE(m_pMgr->IsSoundOn());

  m_pMgr->SetSoundOff();
  EXPECT_FALSE(m_pMgr->IsSoundOn());
  EXPECT_EQ(0, p->Play());
  EXPECT_EQ(0, p->Play(100, 0, 0, 0));
  EXPECT_EQ(0, p->PlayDirectional(100, 0, 0, 0));
  EXPECT_EQ(0, p->PlayBuf(100, 0, 0, 0));
  EXPECT_EQ(0, p->FadeBufVolume(0, 100, 1));
  EXPECT_EQ(0, m_pMgr->PlaySound("LOOP"));
  EXPECT_EQ(2, PlayingVoices(p));
  EXPECT_EQ(2, p->GetBuffer()->GetInstCount());
  EXPECT_EQ(0, m_Trov.GetDirectSoundMgr()->GetEffectList().GetCount());

  EXPECT_TRUE(p->SetBufVolume(40));
  EXPECT_EQ(CDirectSoundMgr::VolumePercentToDB(40), p->GetBuffer()->GetVolumeDB());
  EXPECT_TRUE(p->StopBuf());
  EXPECT_FALSE(p->IsBufPlaying());
  EXPECT_EQ(1, PlayingVoices(p));
  EXPECT_TRUE(p->Stop());
  EXPECT_EQ(0, PlayingVoices(p));
}

TEST_F(SoundMgrTest, MainBufferRestartsFadesAndStops) {
  Start();
  CSound* p = AddWave("MAIN", Wave(1, 22050, 22050));
  ASSERT_NE(nullptr, p);
  // PlayBuf uses the main buffer only: a second call restarts it, no duplicate.
  p->PlayBuf(100, 0, 0, 0);
  Pull(11025);
  DWORD nPlay = 0;
  ASSERT_TRUE(p->GetBuffer()->GetCurrentPosition(&nPlay, nullptr));
  EXPECT_GT(nPlay, 0u);
  p->PlayBuf(60, -100, 0, 1);
  EXPECT_EQ(1, p->GetBuffer()->GetInstCount());
  ASSERT_TRUE(p->GetBuffer()->GetCurrentPosition(&nPlay, nullptr));
  EXPECT_EQ(0u, nPlay);
  EXPECT_TRUE(p->GetBuffer()->GetLooping());
  EXPECT_EQ(CDirectSoundMgr::VolumePercentToDB(60), p->GetBuffer()->GetVolumeDB());
  EXPECT_EQ(-10000, p->GetBuffer()->GetPanDB());

  // A fade over 1000 ms runs with the manager's effects and stops the buffer at its end.
  EXPECT_TRUE(p->FadeBufVolume(0, 1000, 1));
  m_Clock.Advance(500);
  m_pMgr->UpdateEffects();
  EXPECT_TRUE(p->IsBufPlaying());
  EXPECT_LT(p->GetBuffer()->GetVolumeDB(), CDirectSoundMgr::VolumePercentToDB(60));
  m_Clock.Advance(600);
  m_pMgr->UpdateEffects();
  EXPECT_FALSE(p->IsBufPlaying());
  // A fade of 0 ms sets the volume at once.
  p->PlayBuf(100, 0, 0, 0);
  EXPECT_TRUE(p->FadeBufVolume(25, 0, 0));
  EXPECT_EQ(CDirectSoundMgr::VolumePercentToDB(25), p->GetBuffer()->GetVolumeDB());

  // StopAll stops every buffer of the device.
  p->Play();
  EXPECT_EQ(2, PlayingVoices(p));
  m_pMgr->StopAll();
  EXPECT_EQ(0, PlayingVoices(p));
}

TEST_F(SoundMgrTest, TypeFlagsChooseWhatStopsAndWhatChangesVolume) {
  Start();
  CSound* pMusic = AddWave("MUSIC", Wave(1, 22050, kFrames));
  CSound* pAmbience = AddWave("AMBIENCE", Wave(1, 22050, kFrames));
  CSound* pClick = AddWave("CLICK", Wave(1, 22050, kFrames));
  ASSERT_TRUE(pMusic && pAmbience && pClick);
  pMusic->SetTypeFlags(SOUND_TYPE_MUSIC);
  pAmbience->SetTypeFlags(SOUND_TYPE_MUSIC | 8);
  for (CSound* p : {pMusic, pAmbience, pClick}) {
    p->Play();
    p->Play();
  }
  EXPECT_EQ(0, m_pMgr->SetVolumeForType(0, 30));  // a zero mask does nothing
  EXPECT_TRUE(m_pMgr->SetVolumeForType(2, 30));
  for (CSound* p : {pMusic, pAmbience}) {
    for (CDirectSoundBufferInst* v = p->GetBuffer()->GetInstList().GetFirstInst(); v; v = CInstBufList::NextInst(v)) {
      EXPECT_EQ(CDirectSoundMgr::VolumePercentToDB(30), v->GetVolumeDB());
    }
  }
  for (CDirectSoundBufferInst* v = pClick->GetBuffer()->GetInstList().GetFirstInst(); v; v = CInstBufList::NextInst(v)) {
    EXPECT_EQ(0, v->GetVolumeDB());
  }

  EXPECT_TRUE(m_pMgr->StopSoundsExceptType(2));
  EXPECT_EQ(0, PlayingVoices(pClick));
  EXPECT_EQ(2, PlayingVoices(pMusic));
  EXPECT_EQ(2, PlayingVoices(pAmbience));
  EXPECT_TRUE(m_pMgr->StopSoundsForType(8));
  EXPECT_EQ(0, PlayingVoices(pAmbience));
  EXPECT_EQ(2, PlayingVoices(pMusic));
  EXPECT_TRUE(m_pMgr->StopSoundsForType(2));
  EXPECT_EQ(0, PlayingVoices(pMusic));

  // Term of a sound clears its type flags with its buffer.
  pMusic->Term();
  EXPECT_FALSE(pMusic->IsValid());
  EXPECT_EQ(0u, pMusic->GetTypeFlags());
  EXPECT_EQ(0u, pMusic->GetBufferSize());
}

TEST_F(SoundMgrTest, BuffersUseTheSoundFlagsAndThePrimaryTakesTheFirstFormat) {
  OpenArchive({{"SND/A.WAV", Wave(1, 22050, 10)}, {"SND/B.OGG", "ogg"}});
  Start();
  EXPECT_EQ(0, m_pMgr->SetPrimaryBufferFormat(1, 0));  // no sound yet
  FakeDecoder ogg(kTypeOGG);
  m_pMgr->AddSoundFormat(&ogg);
  CSound* pItem = m_pMgr->AddSound("ITEM", Item("SND_A", kTypeWAV));
  CSound* pDecoded = m_pMgr->AddSound("DECODED", Item("SND_B", kTypeOGG), &ogg);
  CSound* pFile = AddWave("FILE", Wave(2, 44100, 10));
  WAVEFORMATEX f = Format(2, 11025, 8);
  CSound* pEmpty = m_pMgr->AddSound("EMPTY", &f, 64, 0xC0);
  ASSERT_TRUE(pItem && pDecoded && pFile && pEmpty);
  for (CSound* p : {pItem, pDecoded, pFile}) {
    EXPECT_EQ(0x100EAu, p->GetBuffer()->GetDSB()->GetCreateFlags());
    // Duplicates are made from the same buffer.
    p->Play();
    p->Play();
    EXPECT_EQ(0x100EAu, LastVoice(p)->GetDSB()->GetCreateFlags());
  }
  EXPECT_EQ(0xC0u, pEmpty->GetBuffer()->GetDSB()->GetCreateFlags());
  EXPECT_EQ(64u, pEmpty->GetBufferSize());

  // The primary buffer takes a sound's format; mono becomes stereo on request.
  CDirectSoundMgrStreamRez* pDevice = m_Trov.GetDirectSoundMgr();
  ASSERT_TRUE(m_pMgr->SetPrimaryBufferFormat(pItem, 1, 0));
  ASSERT_NE(nullptr, pDevice->GetPrimaryBuffer());
  const WAVEFORMATEX* pAsked = pDevice->GetPrimaryBuffer()->GetRequestedFormat();
  ASSERT_NE(nullptr, pAsked);
  EXPECT_EQ(2, pAsked->nChannels);
  EXPECT_EQ(22050u, pAsked->nSamplesPerSec);
  EXPECT_EQ(4u * 22050, pAsked->nAvgBytesPerSec);
  EXPECT_EQ(4, pAsked->nBlockAlign);
  EXPECT_EQ(16, pAsked->wBitsPerSample);
  ASSERT_TRUE(m_pMgr->SetPrimaryBufferFormat(pItem, 0, 1));
  EXPECT_EQ(1, pDevice->GetPrimaryBuffer()->GetRequestedFormat()->nChannels);
  EXPECT_EQ(0, m_pMgr->SetPrimaryBufferFormat(nullptr, 1, 0));

  // Without a sound named: the first sound of the map.
  ASSERT_TRUE(m_pMgr->SetPrimaryBufferFormat(1, 0));
  WAVEFORMATEX first;
  DWORD n = 0;
  ASSERT_TRUE(m_pMgr->GetFirstSound()->GetBuffer()->GetFormat(&first, sizeof(first), &n));
  pAsked = pDevice->GetPrimaryBuffer()->GetRequestedFormat();
  EXPECT_EQ(2, pAsked->nChannels);
  EXPECT_EQ(first.nSamplesPerSec, pAsked->nSamplesPerSec);
  EXPECT_EQ(first.nAvgBytesPerSec * (first.nChannels == 1 ? 2u : 1u), pAsked->nAvgBytesPerSec);

  EXPECT_TRUE(m_pMgr->SetPrimaryBufferVolume(50));
  EXPECT_EQ(CDirectSoundMgr::VolumeDBToPercent(CDirectSoundMgr::VolumePercentToDB(50)),
            m_pMgr->GetPrimaryBufferVolume());
}

TEST_F(SoundMgrTest, ShutdownAndTermReleaseEverySound) {
  Start();
  CSound* p = AddWave("A", Wave(1, 22050, 10));
  ASSERT_NE(nullptr, p);
  // A sound held outside the manager outlives a device shutdown safely.
  CSound own(&m_Trov, 0, 0);
  const std::string wave = Wave(1, 22050, 10);
  ASSERT_TRUE(own.Init(reinterpret_cast<const BYTE*>(wave.data()), static_cast<DWORD>(wave.size())));
  // Bytes that are not a whole WAVE file make no buffer.
  CSound cut(&m_Trov, 0, 0);
  EXPECT_FALSE(cut.Init(reinterpret_cast<const BYTE*>(wave.data()), static_cast<DWORD>(wave.size() - 1)));
  m_Trov.ShutdownDirectSound();
  EXPECT_EQ(0, m_pMgr->GetNumSounds());
  own.Term();
  EXPECT_FALSE(own.IsValid());
  // After a restart sounds load again; engine Term releases them.
  ASSERT_TRUE(m_Trov.RestartDirectSound());
  EXPECT_NE(nullptr, AddWave("B", Wave(1, 22050, 10)));
  m_Trov.Term();
  EXPECT_EQ(nullptr, m_Trov.GetSoundMgr());
}

}  // namespace
