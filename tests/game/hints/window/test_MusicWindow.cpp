// The music, the screen transitions and the spotlights in the real game on
// its window, wired as the program wires itself (its links and
// registrations), with the real content pack's Ogg tracks: the title plays
// its track, the globe cross-fades to its own under three spotlights, and
// level 1 plays the first city's track while the others have left memory.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Sound.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/dsound/DirectSoundBuffer.h"
#include "engine/dsound/DirectSoundMgr.h"
#include "game/GameLinks.h"
#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/hints/Fades.h"
#include "game/hints/Music.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/SignLogics.h"
#include "game/hints/Spotlights.h"
#include "game/hints/TipMgr.h"
#include "game/play/BarMenuBuilding.h"
#include "game/play/BarMenuOffer.h"
#include "game/play/BarMenuPlot.h"
#include "game/play/BarMenuRes.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/PlayEventPart.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "game/play/TopBar.h"
#include "game/screens/Screens.h"
#include "game/screens/TitleState.h"
#include "game/sim/GoalBase.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/PlotLogics.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

using gwtest::GameWindow;

// The window as it stood halfway into a transition: taken at a copy well
// before the end of every kind of transition.
int s_nMusicCopies = 0;
gwtest::WindowShot s_MusicMidway;
void TakeMidway(int, int, int, int) {
  if (++s_nMusicCopies == 120) s_MusicMidway = gwtest::CaptureWindow(gwtest::GameWindow());
}

class MusicWindowTest : public gwtest::WiredGameWindowTest {
 protected:
  bool FramesUntil(bool (*test)(), int n) {
    for (int i = 0; i < n; i++) {
      if (test()) return true;
      Frame();
    }
    return test();
  }
  static CSound* Music(const char* sName) { return g_Trov.GetSoundMgr()->GetSound(sName); }
  static bool Playing(const char* sName) {
    CSound* p = Music(sName);
    return p && p->IsBufPlaying();
  }
  static LONG VolumeDB(const char* sName) { return Music(sName)->GetBuffer()->GetVolumeDB(); }
  static void Keep(const gwtest::WindowShot& shot, const char* sName) {
    if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/" + sName + ".ppm");
  }
};

TEST_F(MusicWindowTest, TitleGlobeAndLevelOneEachPlayTheirOwnTrackAndTheScoresHaveTheirBeams) {
  ASSERT_EQ(1, gwtest::StartGame());
  g_hWnd = g_GameApp.GetGameWnd() ? g_GameApp.GetGameWnd()->GetHandle() : nullptr;
  ASSERT_NE(nullptr, GameWindow());
  ASSERT_NE(nullptr, g_Trov.GetSoundMgr());
  m_Clock.SetAutoAdvance(0);
  g_GameMgr.ResetTime();

  // The title, revealed by a transition, plays its track at the music
  // volume. Partway through the transition the window held some of the
  // title and some of the screen before it.
  Fades_SetCopyObserver(TakeMidway);
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_TITLE; }, 800));
  Fades_SetCopyObserver(nullptr);
  const gwtest::WindowShot title = gwtest::CaptureWindow(GameWindow());
  Keep(title, "music-title");
  Keep(s_MusicMidway, "music-title-midway");
  ASSERT_EQ(1024, title.w);
  ASSERT_EQ(1024, s_MusicMidway.w);
  const int nNew = 1024 * 768 - gwtest::Changed(s_MusicMidway, title, 0, 0, 1024, 768);
  EXPECT_GT(nNew, 1024 * 768 / 50) << "some of the title was shown";
  EXPECT_LT(nNew, 1024 * 768 * 9 / 10) << "not all of it yet";
  for (int i = 0; i < 4; i++) Frame();
  EXPECT_GT(title.At(960, 40)[2], title.At(960, 40)[0] + 40) << "the title's sky is on the window";
  ASSERT_TRUE(Playing("MUSIC_TITLE"));
  EXPECT_TRUE(g_bIsPlayingTitleMusic);
  EXPECT_EQ(Music("MUSIC_TITLE")->GetTypeFlags(), DWORD(SOUND_TYPE_MUSIC));
  EXPECT_EQ(VolumeDB("MUSIC_TITLE"), CDirectSoundMgr::VolumePercentToDBTable[g_nMusicVolume]);
  // Decoded from the pack's Ogg item: seconds of sound, not a blip.
  EXPECT_GT(Music("MUSIC_TITLE")->GetBufferSize(), 22050u * 2u * 8u);

  // The career button leads to the globe: its track fades in, the title's
  // fades out and leaves memory; three beams sweep the sky.
  m_Clock.SetAutoAdvance(1);
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 287, 711));
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_GLOBE; }, 40));
  m_Clock.SetAutoAdvance(0);
  EXPECT_TRUE(Playing("MUSIC_GLOBE"));
  EXPECT_EQ(Utils_GetNumSpritesWithID(SPOTLIGHT_SPRITE_ID), 3);
  ASSERT_TRUE(FramesUntil([] { return Music("MUSIC_TITLE") == nullptr; }, 200)) << "the title's track left";
  for (int i = 0; i < 40; i++) Frame();
  EXPECT_EQ(VolumeDB("MUSIC_GLOBE"), CDirectSoundMgr::VolumePercentToDBTable[g_nMusicVolume]);
  const gwtest::WindowShot globe = gwtest::CaptureWindow(GameWindow());
  Keep(globe, "music-globe");
  EXPECT_GT(gwtest::Changed(title, globe, 0, 0, 1024, 768), 100000) << "the globe replaced the title";

  // Level 1: the first city's track; the globe's leaves once faded.
  g_nStartLevel = 1;
  m_Clock.SetAutoAdvance(1);
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);
  ASSERT_TRUE(FramesUntil([] { return g_pPlayState != nullptr && g_LevelMgr.GetLevel() == 1; }, 200));
  m_Clock.SetAutoAdvance(0);
  ASSERT_TRUE(FramesUntil([] { return Playing("MUSIC_PLAY1"); }, 40));
  ASSERT_TRUE(FramesUntil([] { return Music("MUSIC_GLOBE") == nullptr; }, 400)) << "the globe's track left";
  EXPECT_TRUE(Playing("MUSIC_PLAY1"));
  EXPECT_EQ(g_nLastMusicTrack, 1);
  EXPECT_EQ(Utils_GetNumSpritesWithID(SPOTLIGHT_SPRITE_ID), 0);
  Keep(gwtest::CaptureWindow(GameWindow()), "music-level1");

  // The scores screen has its three beams too.
  m_Clock.SetAutoAdvance(1);
  g_StateMgr.SetState(GAMESTATE_SCORES);
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_SCORES; }, 200));
  EXPECT_EQ(Utils_GetNumSpritesWithID(SPOTLIGHT_SPRITE_ID), 3);
  g_StateMgr.Term();
}

}  // namespace
