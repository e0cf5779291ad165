// The sprite, image and sound helpers over the game's engine (g_Trov unless
// a test points g_pTrov elsewhere), here g_Trov started as a secondary
// engine of the display-free test engine (its own sprites, the test
// engine's images, logics and sound).
#include <memory>

#include "GenericLogicsTestEnv.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/Image.h"
#include "engine/core/Sound.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Tile.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/BaseState.h"
#include "game/app/SpriteUtils.h"
#include "lib/font/ZepText.h"
#include "platform/host/HostAudio.h"
#include "tests/engine/core/SoundMgrTest.h"
#include "tests/lib/font/FontTestSupport.h"

using namespace logictest;

namespace {

// Reset in SetUp, so each test counts only its own logic calls.
int s_nCalls = 0;
// Counts its calls and moves its logic on to state 7.
int CountingLogic(CDynamic* pObj) {
  s_nCalls++;
  pObj->GetLogic()->SetState(7);
  return 1;
}

// Host audio is put in pull mode before the base SetUp and taken out after the base TearDown, so
// it brackets the whole life of both engines. The Counting logic is registered on the test engine
// before g_Trov starts as its secondary, and g_Trov is shut down before the test engine it depends
// on.
class SpriteUtilsTest : public LogicTest {
 protected:
  void SetUp() override {
    HostAudio_SetPullMode(true);
    LogicTest::SetUp();
    m_Trov.GetLogicMgr()->AddLogic(CountingLogic, "Counting", 0);
    ASSERT_TRUE(g_Trov.InitAsSecondary(&m_Trov));
    ASSERT_TRUE(g_Trov.IsValid());
    s_nCalls = 0;
  }
  void TearDown() override {
    g_Trov.TermSecondary();
    LogicTest::TearDown();
    HostAudio_SetPullMode(false);
    // Sound is switched back on for the next test.
    CSound::s_bSoundOn = 1;
  }
  // Adds a sprite to g_Trov's own dynamics, with the named logic or DoNothing by default.
  CSprite* AddG(DWORD dwID, const char* pLogic = "DoNothing", int x = 0, int y = 0) {
    return g_Trov.GetDynamicMgr()->AddSprite(dwID, x, y, 10, pLogic, 0);
  }
  int Count() { return g_Trov.GetDynamicMgr()->GetNumDynamics(); }
  // Runs one dynamics pass with a zero time delta; removals that were only flagged take effect
  // during this pass.
  void PassG() {
    CTrovObj::s_timeDelta = 0;
    g_Trov.GetDynamicMgr()->Update(0);
  }
};

TEST_F(SpriteUtilsTest, RemoveByIDCountsNowAndRemovesAfterThePassOrAtOnce) {
  AddG(7), AddG(7), AddG(8);
  // Without immediate removal the call returns the count of matching sprites now, but they stay
  // listed until the pass.
  EXPECT_EQ(Utils_RemoveSpriteID(7, false), 2);
  EXPECT_EQ(Count(), 3) << "flagged, still listed";
  PassG();
  EXPECT_EQ(Count(), 1);
  AddG(8);
  // One id 8 survived the pass and one more was added, so the immediate removal reports 2 and
  // clears both.
  EXPECT_EQ(Utils_RemoveSpriteID(8, true), 2);
  EXPECT_EQ(Count(), 0) << "gone on return";
  EXPECT_EQ(Utils_RemoveSpriteID(8, true), 0);

  CSprite* p = AddG(9);
  // A brand 100 past the sprite's matches nothing, so the count is 0.
  EXPECT_EQ(Utils_RemoveSpriteBrand(p->GetBrand() + 100, true), 0);
  EXPECT_EQ(Utils_RemoveSpriteBrand(p->GetBrand(), true), 1);
  EXPECT_EQ(Count(), 0);
}

// The helpers work on whichever engine the game runs (g_pTrov), and on
// none when there is none.
TEST_F(SpriteUtilsTest, HelpersFollowTheGamesEngine) {
  // With g_pTrov on the test engine, each engine holds one id-31 sprite. The helpers see and
  // remove only the test engine's one; Count still reads g_Trov.
  CTrov* pOld = g_pTrov;
  g_pTrov = &m_Trov;
  m_Trov.GetDynamicMgr()->AddSprite(31, 0, 0, 10, "DoNothing", 0);
  AddG(31);
  EXPECT_EQ(Utils_GetNumSpritesWithID(31), 1);
  EXPECT_EQ(Utils_RemoveSpriteID(31, true), 1);
  EXPECT_EQ(m_Trov.GetDynamicMgr()->GetNumIDs(31), 0);
  EXPECT_EQ(Count(), 1) << "the other engine's sprite stays";
  g_pTrov = nullptr;
  EXPECT_EQ(Utils_GetNumSpritesWithID(31), 0);
  EXPECT_EQ(Utils_RemoveSpriteID(31, true), 0);
  // With no engine, the counts are 0 and no flying sprite is made.
  EXPECT_EQ(Utils_AddFlyingSprite(0, 0, 10, 10, 5, 0, 0, 100, nullptr, 1, 0, 0, true, false, false), nullptr);
  g_pTrov = pOld;
}

TEST_F(SpriteUtilsTest, LogicStatesSelectCountAndRemove) {
  CSprite* a = AddG(3);
  CSprite* b = AddG(3);
  AddG(3);
  AddG(4);
  a->GetLogic()->SetState(12);
  b->GetLogic()->SetState(12);
  EXPECT_EQ(Utils_GetNumSpritesWithID(3), 3);
  EXPECT_EQ(Utils_GetNumSpritesWithIDAndLogicState(3, 12), 2);
  EXPECT_TRUE(Utils_ExistSpriteWithIDAndLogicState(3, 12));
  EXPECT_FALSE(Utils_ExistSpriteWithIDAndLogicState(4, 12));
  EXPECT_EQ(Utils_GetSpriteWithIDAndLogicState(3, 12), a);
  EXPECT_EQ(Utils_GetSpriteWithIDAndLogicState(3, 99), nullptr);
  // Only the third id-3 sprite was not already in state 12, so one sprite changes and afterwards
  // all three are in 12.
  EXPECT_EQ(Utils_SetStateForSpriteIDIfNotState(3, 12, 12), 1);
  EXPECT_EQ(Utils_SetStateForSpriteID(4, 5), 1);
  a->GetLogic()->SetState(1);
  // Only sprite a left state 12, so one is removed and two remain, although the return is 3, the
  // number of id-3 sprites.
  EXPECT_EQ(Utils_RemoveSpritesWithIDAndNotLogicState(3, 12, true), 3) << "the count is of the id";
  EXPECT_EQ(Utils_GetNumSpritesWithID(3), 2);
  EXPECT_EQ(Utils_RemoveSpritesWithIDAndLogicState(3, 12, true), 2);
  EXPECT_FALSE(Utils_ExistSpriteID(3));
  EXPECT_TRUE(Utils_ExistSpriteID(4));
}

TEST_F(SpriteUtilsTest, IDRangeIsInclusive) {
  AddG(20);
  // The range includes both ends: 20 and 10 match, while 21 is outside.
  EXPECT_TRUE(Utils_ExistSpriteIDRange(10, 20));
  Utils_RemoveSpriteID(20, true);
  AddG(21);
  EXPECT_FALSE(Utils_ExistSpriteIDRange(10, 20));
  AddG(10);
  EXPECT_TRUE(Utils_ExistSpriteIDRange(10, 20));
}

TEST_F(SpriteUtilsTest, SendStateRunsTheLogicOnceAndRestoresItsState) {
  CSprite* a = AddG(6, "Counting");
  CSprite* b = AddG(6, "Counting");
  a->GetLogic()->SetState(2);
  b->GetLogic()->SetState(3);
  // Each id-6 sprite runs its logic once with state 50; CountingLogic sets state 7, yet afterwards
  // each sprite's state is back to what it was before.
  EXPECT_EQ(Utils_SendStateToSpriteID(6, 50), 2);
  EXPECT_EQ(s_nCalls, 2);
  EXPECT_EQ(a->GetLogic()->GetState(), 2u) << "restored although the logic changed it";
  EXPECT_EQ(b->GetLogic()->GetState(), 3u);
  Utils_SendStateToSpriteBrand(b->GetBrand(), 9);
  EXPECT_EQ(s_nCalls, 3);
  EXPECT_EQ(b->GetLogic()->GetState(), 3u);
  // A null sprite runs no logic; the call count only rises to 5 through the update of the two id-6
  // sprites below.
  Utils_SendStateToSprite(nullptr, 9);
  EXPECT_EQ(Utils_UpdateSpriteLogicFunctionForID(6), 2);
  EXPECT_EQ(s_nCalls, 5);
  EXPECT_EQ(a->GetLogic()->GetState(), 7u) << "a plain update keeps what the logic did";
}

TEST_F(SpriteUtilsTest, PointInSpriteWithMargins) {
  // A 20×10 image at 100,50 spans 90..109 × 45..54. A margin widens both sides, so with 5 the span
  // is 85..114 × 40..59: 84 and y 60 fall outside.
  MakeSet("BOX", {0}, 20, 10);
  CSprite* p = AddG(1, "DoNothing", 100, 50);
  // A sprite without an image is never hit.
  EXPECT_FALSE(Utils_IsPointInSprite(p, 100, 50, 0, 0)) << "no image";
  p->SetImage("BOX", 0);
  // The image covers 90..109 x 45..54.
  struct Case {
    int x, y, mx, my;
    bool in;
  } cases[] = {{90, 45, 0, 0, true},  {109, 54, 0, 0, true}, {89, 50, 0, 0, false}, {110, 50, 0, 0, false},
               {85, 50, 5, 5, true},  {84, 50, 5, 5, false}, {114, 59, 5, 5, true}, {100, 60, 5, 5, false},
               {100, 40, 0, 5, true}, {100, 39, 0, 5, false}};
  for (const Case& c : cases)
    EXPECT_EQ(Utils_IsPointInSprite(p, c.x, c.y, c.mx, c.my), c.in) << c.x << "," << c.y << " margins " << c.mx;
  EXPECT_FALSE(Utils_IsPointInSprite(nullptr, 0, 0, 5, 5));
}

TEST_F(SpriteUtilsTest, TileImageToImageCutsTheLastColumnAndRow) {
  CImage* pSrc = m_Trov.GetImageMgr()->AddImage(100, 50, "SRC", 0, 0);
  CImage* pDst = m_Trov.GetImageMgr()->AddImage(300, 200, "DST", 0, 0);
  ASSERT_TRUE(pSrc && pDst);
  // The source: every pixel's red byte its column / 2, green its row.
  BYTE* s = pSrc->GetSurface()->LockBytes(nullptr);
  for (int y = 0; y < 50; y++)
    for (int x = 0; x < 100; x++) {
      BYTE* q = s + y * pSrc->GetSurface()->GetPitch() + x * 4;
      q[0] = BYTE(x * 2), q[1] = BYTE(y * 4), q[2] = 7, q[3] = 255;
    }
  pSrc->GetSurface()->Unlock();
  pDst->GetSurface()->Fill(0);
  // Tiles start at x 10, 110, 210 and y 20, 70, 120, which gives 3 × 3 = 9.
  RECT rc = {10, 20, 260, 140};  // 250 x 120
  Utils_TileImageToImage(pDst, &rc, pSrc);
  BYTE* d = pDst->GetSurface()->LockBytes(nullptr);
  const int pitch = pDst->GetSurface()->GetPitch();
  auto at = [&](int x, int y) { return d + y * pitch + x * 4; };
  int nTilesX = 0, nTilesY = 0;
  for (int x = 10; x < 260; x += 100) nTilesX++;
  for (int y = 20; y < 140; y += 50) nTilesY++;
  EXPECT_EQ(nTilesX * nTilesY, 9);
  // Each tile starts with the source's top-left pixel.
  for (int ty = 0; ty < 3; ty++)
    for (int tx = 0; tx < 3; tx++) {
      BYTE* q = at(10 + tx * 100, 20 + ty * 50);
      EXPECT_EQ(q[0], 0) << tx << "," << ty;
      EXPECT_EQ(q[1], 0);
      EXPECT_EQ(q[2], 7);
    }
  // The last column is 50 wide (source columns 0..49), the last row 20 high.
  EXPECT_EQ(at(259, 20)[0], 98);
  EXPECT_EQ(at(260, 20)[2], 0) << "nothing past the rectangle";
  EXPECT_EQ(at(10, 139)[1], 19 * 4);
  EXPECT_EQ(at(10, 140)[2], 0);
  EXPECT_EQ(at(9, 20)[2], 0);
  pDst->GetSurface()->Unlock();

  // A rectangle of the source's size: one blit of the whole source.
  RECT one = {0, 0, 100, 50};
  pDst->GetSurface()->Fill(0);
  Utils_TileImageToImage(pDst, &one, pSrc);
  d = pDst->GetSurface()->LockBytes(nullptr);
  // In the single blit the last source pixel (99,49) lands in place with byte 0 = 198.
  EXPECT_EQ(at(99, 49)[0], 198);
  EXPECT_EQ(at(100, 0)[2], 0);
  pDst->GetSurface()->Unlock();
  // A null destination returns without drawing.
  Utils_TileImageToImage(nullptr, &rc, pSrc);
}

TEST_F(SpriteUtilsTest, TileImageCoversTheScreenWithFixedTiles) {
  CImage* pImage = m_Trov.GetImageMgr()->AddImage(300, 200, "BG", 0, 0);
  // A 300×200 image gives 4 columns by 4 rows of tiles, queued on g_Trov's fixed manager.
  Utils_TileImage(pImage);
  // x 0, 300, 600, 900 and y 0, 200, 400, 600.
  EXPECT_EQ(g_Trov.GetFixedMgr()->GetNumQueued(), 16);
  CTile* pLast = static_cast<CTile*>(g_Trov.GetFixedMgr()->GetQueued(15));
  EXPECT_EQ(pLast->GetX(), 900);
  EXPECT_EQ(pLast->GetY(), 600);
  Utils_TileImage(nullptr);
  // A null image and an unknown set queue no tiles, so the count stays at 16.
  Utils_TileImage("NOSUCHSET", 0);
  EXPECT_EQ(g_Trov.GetFixedMgr()->GetNumQueued(), 16);
}

TEST_F(SpriteUtilsTest, FlyingSpritesCarryTheirPathTimesAndCommand) {
  MakeSet("COIN", {0, 1, 2});
  // The sprite's logic variables pair with the arguments: 15 and 16 hold 42001 and 5, 66 and 67
  // hold the times 1000 and 2000, and 17 to 19 hold the three flags true, false, true; m_pUser1
  // carries the path.
  CSprite* p = Utils_AddFlyingSprite(100, 600, 500, 300, 40, 200, 1000, 2000, "COIN", 2, 42001, 5, true, false, true);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetID(), DWORD(UTILS_FLYING_SPRITE_ID));
  EXPECT_EQ(p->GetImageNum(), 2);
  EXPECT_EQ(p->GetX(), 100);
  EXPECT_EQ(p->GetY(), 600);
  const DWORD* v = p->GetLogic()->m_aryVars;
  EXPECT_NE(p->GetLogic()->m_pUser1, nullptr);
  EXPECT_EQ(v[15], 42001u);
  EXPECT_EQ(v[16], 5u);
  EXPECT_EQ(v[66], 1000u);
  EXPECT_EQ(v[67], 2000u);
  EXPECT_EQ(v[17], 1u);
  EXPECT_EQ(v[18], 0u);
  EXPECT_EQ(v[19], 1u);

  // An unknown set still gives a sprite, with no image set; alpha 128 turns on alpha drawing.
  CSprite* pAlpha = Utils_AddFlyingAlphaSprite(0, 700, 50, 700, 1, 300, 0, 500, "NOSET", 0, 128, 3, 4);
  ASSERT_NE(pAlpha, nullptr);
  EXPECT_TRUE(pAlpha->IsDrawFlagSet(VISUAL_ALPHA));
  EXPECT_EQ(pAlpha->GetAlphaValue(), 128);
  EXPECT_EQ(pAlpha->GetImageSet(), nullptr);

  CSprite* pDirect = Utils_AddDirectFlyingAlphaSprite(10, 20, 30, 40, 5, 100, 200, "COIN", 1, 0, true, 9, 8);
  ASSERT_NE(pDirect, nullptr);
  v = pDirect->GetLogic()->m_aryVars;
  // The start and end points are stored interleaved: x start 10, x end 30, y start 20, y end 40.
  EXPECT_EQ(v[1], 10u);
  EXPECT_EQ(v[2], 30u);
  EXPECT_EQ(v[3], 20u);
  EXPECT_EQ(v[4], 40u);
  EXPECT_EQ(v[27], 1u);
  EXPECT_EQ(v[28], 0u);
  EXPECT_FALSE(pDirect->IsDrawFlagSet(VISUAL_ALPHA));
  // The path goes with the sprite.
  EXPECT_EQ(Utils_RemoveSpriteID(UTILS_FLYING_SPRITE_ID, true), 3);
}

TEST_F(SpriteUtilsTest, TextHelpersRefuseMissingTextFontOrImage) {
  KITRGBQUAD white = KitRGB(255, 255, 255);
  RECT rc = {0, 0, 100, 20};
  // Empty or null text, a null font and a null image are all refused.
  EXPECT_FALSE(Utils_DrawTextToPages("", "Primary", 12, white, 0, &rc, false, false));
  EXPECT_FALSE(Utils_DrawTextToPages(nullptr, "Primary", 12, white, 0, &rc, false, false));
  EXPECT_FALSE(Utils_DrawTextToPages("x", nullptr, 12, white, 0, &rc, false, false));
  EXPECT_FALSE(Utils_DrawTextToImage(nullptr, "x", "Primary", 12, white, 0, &rc, false, false));
  EXPECT_FALSE(Utils_DrawZepTextToImage(nullptr, "x", &rc, nullptr, 0));
  EXPECT_FALSE(Utils_DrawZepTextToTransparentImage("x", nullptr, nullptr));
  // The test pages have no surfaces.
  EXPECT_FALSE(Utils_Darken(50));
  EXPECT_FALSE(Utils_DrawZepTextToPages("x", &rc, "Primary", 0, 12 * 64, 0, 255, 0, 0, 0, 0, 0, 0, 0));
}

TEST_F(SpriteUtilsTest, TransparentTextImageAlphaFollowsTheTextsBrightness) {
  fonttest::FontArchive archive;
  CZepInfo info;
  fonttest::LoadInfo(info, fonttest::kGameFonts);
  // The game fonts are loaded into the global text engine for this test only and shut down again
  // once the pixels are read.
  ASSERT_TRUE(g_ZepText.Init(&info, archive.Rez(), nullptr, true));
  CImage* pImage = m_Trov.GetImageMgr()->AddImage(120, 40, "TEXT", 0, 0);
  ASSERT_NE(pImage, nullptr);
  pImage->GetSurface()->Fill(0);
  ZepFontInfo_struct font = {};
  strcpy(font.name, "Primary");
  font.nCharHeight64 = 28 * 64;
  font.dwColor = 0xFF0000;  // red
  font.dwAlpha = 255;
  EXPECT_TRUE(Utils_DrawZepTextToTransparentImage("Wm", pImage, &font));
  CDirectSurf* pSurf = pImage->GetSurface();
  BYTE* p = pSurf->LockBytes(nullptr);
  int nOpaque = 0, nClear = 0, nEdge = 0, nWrong = 0;
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 120; x++) {
      BYTE* q = p + y * pSurf->GetPitch() + x * 4;
      if (q[3] >= 250) nOpaque++;  // full coverage (the font's gamma tops out just under 255)
      else if (q[3] == 0) nClear++;
      else nEdge++;
      // The colour is the red text over black: its brightness is the alpha
      // (red times alpha, within rounding of the blend).
      if (q[1] != 0 || q[2] != 0 || std::abs(int(q[0]) - int(q[3])) > 2) nWrong++;
    }
  pSurf->Unlock();
  g_ZepText.Term();
  EXPECT_GT(nOpaque, 20) << "the strokes are opaque";
  EXPECT_GT(nClear, 1000);
  EXPECT_GT(nEdge, 0) << "anti-aliased edges";
  EXPECT_EQ(nWrong, 0);
}

TEST_F(SpriteUtilsTest, QuickFadeFadesToSilenceAndStops) {
  // With auto-advance on, the fake clock moves while the call waits, so the elapsed reading
  // measures how long the call held the caller.
  gwtest::FakeClock* pClock = &m_Clock;
  CSoundMgr* pSounds = g_Trov.GetSoundMgr();
  ASSERT_NE(pSounds, nullptr);
  gwtest::TempDir dir;
  ASSERT_TRUE(gwtest::WriteFile(dir.File("loop.wav"), gwtest::Wave(2, 22050, 22050)));
  CSound* pSound = pSounds->AddSound("LOOP", dir.File("loop.wav").c_str());
  // Without a sound device the sound cannot be added and the test is skipped.
  if (!pSound) GTEST_SKIP() << "no sound device";
  pSound->PlayBuf(100, 0, 0, 1);
  ASSERT_TRUE(pSound->IsBufPlaying());
  pClock->SetAutoAdvance(1);
  const DWORD dwStart = pClock->Now();
  Utils_QuickFadeSound("LOOP", 300);
  const DWORD dwTaken = pClock->Now() - dwStart;
  pClock->SetAutoAdvance(0);
  EXPECT_FALSE(pSound->IsBufPlaying()) << "faded to 0 and stopped";
  EXPECT_GE(dwTaken, 300u);
  EXPECT_LE(dwTaken, 320u) << "no longer than the fade";
  // Nothing to fade: no wait.
  pClock->SetAutoAdvance(1);
  const DWORD dwAgain = pClock->Now();
  // The stopped sound and an unknown name both return almost at once, within 3 ms.
  Utils_QuickFadeSound("LOOP", 300);
  Utils_QuickFadeSound("NOSUCH", 300);
  EXPECT_LE(pClock->Now() - dwAgain, 3u);
  pClock->SetAutoAdvance(0);
}

TEST_F(SpriteUtilsTest, SnoozeReturnsAtOnceWithoutEffectsAndNeverOutlastsTheWait) {
  m_Clock.SetAutoAdvance(1);
  DWORD dwStart = m_Clock.Now();
  // With no sound effect running the snooze returns almost at once, whatever wait is asked for.
  Utils_UpdateSoundEffectsSnooze(5000);
  EXPECT_LE(m_Clock.Now() - dwStart, 3u) << "nothing to wait for";

  gwtest::TempDir dir;
  ASSERT_TRUE(gwtest::WriteFile(dir.File("long.wav"), gwtest::Wave(2, 22050, 22050)));
  CSound* pSound = g_Trov.GetSoundMgr()->AddSound("LONG", dir.File("long.wav").c_str());
  if (!pSound) GTEST_SKIP() << "no sound device";
  pSound->PlayBuf(100, 0, 0, 1);
  ASSERT_TRUE(pSound->IsBufPlaying());
  // A 1000 ms fade outlasts the 200 ms snooze, so the call returns after about 200 ms and the
  // sound is still playing.
  ASSERT_TRUE(pSound->FadeBufVolume(0, 1000, 1));
  dwStart = m_Clock.Now();
  Utils_UpdateSoundEffectsSnooze(200);
  const DWORD dwTaken = m_Clock.Now() - dwStart;
  EXPECT_GE(dwTaken, 200u);
  EXPECT_LE(dwTaken, 210u) << "a longer fade does not hold the caller past its wait";
  EXPECT_TRUE(pSound->IsBufPlaying());
  m_Clock.SetAutoAdvance(0);
  pSound->StopBuf();
}

}  // namespace
