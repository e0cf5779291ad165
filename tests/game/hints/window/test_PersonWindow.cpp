// The mayor of the first city on the real game's window, with the content
// pack the build makes: the game starts in this process, a stage stands in
// for the screen after the logo and shows the first neighborhood's map; the
// mayor comes on, greets the player in the large bubble with the bubble's
// text colour and its sounds, and the bubble fades away when the line is
// over.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Sound.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "engine/rezmgr/RezMgr.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/hints/Person.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/TalkMgr.h"
#include "game/hints/TipMgr.h"
#include "game/screens/Screens.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/Profile.h"
#include "tests/support/GameWindow.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::WindowShot Shot;

Shot Capture() { return gwtest::CaptureWindow(gwtest::GameWindow()); }

// With GW_SHOTS set, the shots are written there as PPM files to look at.
void Keep(const Shot& shot, const char* sName) {
  const char* sDir = std::getenv("GW_SHOTS");
  if (sDir && shot.w) shot.Save(std::string(sDir) + "/" + sName + ".ppm");
}

// When the game's sound of that name last started (0: never).
DWORD LastStart(const char* sSound) {
  CSound* pSound = g_Trov.GetSoundMgr() ? g_Trov.GetSoundMgr()->GetSound(sSound) : nullptr;
  return pSound ? pSound->GetLastStartTime() : 0;
}

using gwtest::BubbleTextPixels;
using gwtest::Changed;

// The screen after the logo: the map of the first neighborhood and the
// mayor, run a frame at a time as the play screen runs them.
class CPersonStage : public CZepGameState {
 public:
  static int s_nGreeted;
  BOOL OnEnter(DWORD dwPrev) override {
    CPageMgr* pPages = g_Trov.GetPageMgr();
    CRezItm* pMap = g_RezMgr.GetRezFromPath("MAPS_IMAGES_BKGNDS_LEVEL01", CRezMgr::StrToType("PNG"));
    if (pPages && pMap && pPages->AddPage(pMap, 2)) pPages->CopyBackPageToWorkPage();
    if (g_TalkMgr.Init(1, 1, 1) && g_Person.Init(1, true)) {
      g_Person.SetAlwaysAppear();
      s_nGreeted = g_Person.StartTalking("Intro2", 0, false);
    }
    return CZepGameState::OnEnter(dwPrev);
  }
  BOOL OnUpdate() override {
    g_Person.Update();
    if (g_Trov.IsDrawOK()) {
      g_Trov.UpdateObjects(1);
      g_Trov.DrawFixedObjects();
      g_Trov.DrawDynamicObjects();
      g_Trov.FullSwap();
    }
    return 1;
  }
  BOOL OnExit(DWORD dwNext) override {
    g_Person.Term();
    g_TalkMgr.Term();
    return CZepGameState::OnExit(dwNext);
  }
};
int CPersonStage::s_nGreeted = -1;
CZepGameState* MakeStage() { return new CPersonStage; }

// The same map with tip arrows of the content pack pointing at three spots,
// as the hints make them, the sprites stepped as play steps them.
class CArrowStage : public CZepGameState {
 public:
  BOOL OnEnter(DWORD dwPrev) override {
    CPageMgr* pPages = g_Trov.GetPageMgr();
    CRezItm* pMap = g_RezMgr.GetRezFromPath("MAPS_IMAGES_BKGNDS_LEVEL01", CRezMgr::StrToType("PNG"));
    if (pPages && pMap && pPages->AddPage(pMap, 2)) pPages->CopyBackPageToWorkPage();
    s_nArrows = 0;
    for (int nDir : {2, 8, 6}) s_nArrows += CTipMgr::AddTipArrowSprite(300 + 200 * s_nArrows, 400, nDir, true, 0) ? 1 : 0;
    return CZepGameState::OnEnter(dwPrev);
  }
  BOOL OnUpdate() override {
    if (g_Trov.IsDrawOK()) {
      g_Trov.UpdateObjects(1);
      g_Trov.DrawFixedObjects();
      g_Trov.DrawDynamicObjects();
      g_Trov.FullSwap();
    }
    g_bRawLeftClick = false;
    return 1;
  }
  static int s_nArrows;
};
int CArrowStage::s_nArrows = 0;
CZepGameState* MakeArrowStage() { return new CArrowStage; }

class PersonWindowTest : public gwtest::GameWindowBase {
 protected:
  void SetUp() override {
    GameWindowBase::SetUp();
    if (IsSkipped()) return;
    m_eHandOn = kHandOnNothing;
    Screens_Register();
    PersonLogics_Register();
    TipArrowLogic_Register();
    CStateMgr::SetStateMaker(GAMESTATE_TITLE, MakeStage);
  }
  void TearDown() override {
    g_GameApp.Term();
    CStateMgr::SetStateMaker(GAMESTATE_TITLE, nullptr);
    PersonLogics_Unregister();
    TipArrowLogic_Unregister();
    Screens_Unregister();
  }
  BOOL StartGame() { return gwtest::StartGame(); }
};

TEST_F(PersonWindowTest, TheMayorComesOnAndGreetsThePlayerInHisBubble) {
  ASSERT_EQ(StartGame(), 1);
  m_Clock.SetAutoAdvance(0);
  g_GameMgr.ResetTime();

  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_TITLE));
  ASSERT_EQ(CPersonStage::s_nGreeted, 1);
  Frame(25);
  const Shot bare = Capture();
  Keep(bare, "person_map");
  ASSERT_EQ(bare.w, 1024);

  // The mayor stands at (960, 112); the large bubble opens around (684, 115).
  Frames(500);
  const Shot greeting = Capture();
  Keep(greeting, "person_greeting");
  EXPECT_TRUE(g_Person.IsReallyTalking());
  EXPECT_EQ(g_Person.GetTalkBubbleSize(), TALK_BUBBLE_LARGE);
  EXPECT_GT(Changed(bare, greeting, 900, 20, 1024, 210), 6000) << "the mayor";
  EXPECT_GT(Changed(bare, greeting, 490, 45, 880, 185), 20000) << "the bubble";
  EXPECT_GT(BubbleTextPixels(greeting, 500, 50, 870, 180), 400) << "the bubble's text";
  EXPECT_EQ(BubbleTextPixels(bare, 500, 50, 870, 180), 0);
  EXPECT_NE(LastStart("GAME_PERSONAPPEAR"), 0u);
  EXPECT_NE(LastStart("GAME_BUBBLEAPPEAR"), 0u);
  EXPECT_EQ(LastStart("GAME_BUBBLELEAVE"), 0u);

  // After the line (and its fade) the bubble is gone and the mayor stays.
  Frames(g_Person.GetTalkStopTime() - g_dwGameTime + 300);
  EXPECT_FALSE(g_Person.IsTalking());
  const Shot after = Capture();
  Keep(after, "person_after");
  EXPECT_LT(Changed(bare, after, 490, 45, 880, 185), 200) << "the bubble is gone";
  EXPECT_GT(Changed(bare, after, 900, 20, 1024, 210), 6000) << "the mayor stays";
  EXPECT_NE(LastStart("GAME_BUBBLELEAVE"), 0u);
}

// Every bubble keeps its words off its border: a line as wide as the text
// box (a long word runs to the box's right edge) leaves a margin between the
// rightmost letter and the bubble's outline, for the mayor's small and large
// bubbles, the foreman's and the globe guide's. Each speaker is brought on by
// its saved record, the way a continued game brings it back.
TEST_F(PersonWindowTest, EveryBubbleKeepsItsWordsClearOfItsBorder) {
  ASSERT_EQ(StartGame(), 1);
  m_Clock.SetAutoAdvance(0);
  g_GameMgr.ResetTime();
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_TITLE));
  ASSERT_EQ(CPersonStage::s_nGreeted, 1);
  Frame(25);
  ASSERT_EQ(Capture().w, 1024);
  BYTE record[PERSON_SAVE_SIZE];
  ASSERT_NE(g_Person.Save(record, record + sizeof(record)), nullptr);

  struct Case {
    int nPerson, nSize;
    gwtest::Rgb text, outline;
  };
  const Case cases[] = {{1, TALK_BUBBLE_SMALL, {0, 84, 166}, {0x8A, 0x6A, 0x45}},
                        {1, TALK_BUBBLE_LARGE, {0, 84, 166}, {0x8A, 0x6A, 0x45}},
                        {PERSON_WORKER, TALK_BUBBLE_WORKER, {0, 84, 166}, {0x8A, 0x6A, 0x45}},
                        {PERSON_GLOBER, TALK_BUBBLE_GLOBER, {255, 255, 255}, {0x54, 0x36, 0x1F}}};
  const char* sLine = "Welcome to the valley! MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nSize);
    g_Person.Term();
    if (c.nSize == TALK_BUBBLE_GLOBER)  // the globe's own picture, as the globe screen loads it
      for (int n : {0, 1})
        g_Trov.GetImageMgr()->AddImage(g_RezMgr.GetRezFromPath(("GLOBE_IMAGES_BUBBLE_" + std::to_string(n)).c_str(),
                                                               CRezMgr::StrToType("PNG")),
                                       "GLOBE_BUBBLE", n, FALSE);
    BYTE rec[PERSON_SAVE_SIZE];
    memcpy(rec, record, sizeof(rec));
    auto Put = [&](int nAt, DWORD v) { memcpy(rec + nAt, &v, 4); };
    Put(0, (DWORD)c.nPerson);
    Put(20, 1);                       // talking
    Put(24, g_dwGameTime);            // from now
    Put(28, g_dwGameTime + 100000);   // for a long while
    Put(101, (DWORD)c.nSize);
    Put(113, 1);                      // on screen throughout
    memset(rec + 125, 0, 514);
    memcpy(rec + 125, sLine, strlen(sLine));
    ASSERT_NE(g_Person.Load(rec, rec + sizeof(rec)), nullptr);
    ASSERT_EQ(g_Person.GetTalkBubbleSize(), c.nSize);
    Frames(800);
    const Shot shot = Capture();
    Keep(shot, (std::string("bubble_margin_") + std::to_string(c.nSize)).c_str());

    // The text box on the screen: the bubble picture is centred on its spot.
    const PersonBubbleInfo* pInfo = Person_GetBubbleInfo(c.nSize);
    ASSERT_NE(pInfo, nullptr);
    CImage* pImage = g_Trov.GetImageMgr()->GetImage(pInfo->sImageSet, 0);
    ASSERT_NE(pImage, nullptr);
    const int x0 = pInfo->x - pImage->GetHalfWidth(), y0 = pInfo->y - pImage->GetHeight() / 2;
    const RECT& box = pInfo->rcText;
    // The outline on the right, in a row of the body above the tail.
    int xOutline = -1;
    for (int x = x0 + (box.left + box.right) / 2; x < 1024 && xOutline < 0; x++)
      if (gwtest::Distance(shot.At(x, y0 + box.top + 4), c.outline) < 70) xOutline = x;
    ASSERT_GT(xOutline, 0);
    // The rightmost letter.
    int xText = -1, nRows = 0;
    for (int y = y0 + box.top; y < y0 + box.bottom; y++) {
      bool bRow = false;
      for (int x = x0 + box.left; x < xOutline; x++)
        if (gwtest::Distance(shot.At(x, y), c.text) < 90) {
          xText = std::max(xText, x);
          bRow = true;
        }
      nRows += bRow ? 1 : 0;
    }
    EXPECT_GT(nRows, 10) << "the words";
    EXPECT_GE(xOutline - xText, 8) << "room between the words and the outline";
  }
}

// Tip arrows from the content pack: invisible at first, shown after their
// fade-in beside the spot they point at, gone after the next click.
TEST_F(PersonWindowTest, TipArrowsShowBesideTheirSpotsAndGoOnAClick) {
  CStateMgr::SetStateMaker(GAMESTATE_TITLE, MakeArrowStage);
  ASSERT_EQ(StartGame(), 1);
  m_Clock.SetAutoAdvance(0);
  g_GameMgr.ResetTime();
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_TITLE));
  ASSERT_EQ(CArrowStage::s_nArrows, 3);
  Frame(25);
  const Shot bare = Capture();
  ASSERT_EQ(bare.w, 1024);
  Frames(1000);
  const Shot shown = Capture();
  Keep(shown, "tip_arrows");
  // Pointing down at (300, 400): the arrow stands above, bobbing upwards;
  // up at (500, 400): below; right at (700, 400): to the left.
  EXPECT_GT(Changed(bare, shown, 280, 330, 320, 395), 150) << "down";
  EXPECT_GT(Changed(bare, shown, 480, 405, 520, 470), 150) << "up";
  EXPECT_GT(Changed(bare, shown, 630, 380, 695, 420), 150) << "right";
  EXPECT_LT(Changed(bare, shown, 280, 405, 320, 440), 20) << "nothing below the down arrow";
  g_bRawLeftClick = true;
  Frames(400);
  const Shot after = Capture();
  EXPECT_LT(Changed(bare, after, 250, 320, 750, 480), 20) << "the arrows are gone";
  EXPECT_EQ(Utils_GetNumSpritesWithID(TIPARROW_SPRITE_ID), 0);
}

}  // namespace
