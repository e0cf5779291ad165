// The title's spare logics on the real engine core: the rising house, the
// walking townsperson with its blinking eyes, and the drifting cloud, each
// found by name in the game's logics once the screens are registered.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/GameGlobals.h"
#include "game/app/Logics.h"
#include "game/hints/Person.h"
#include "game/hints/PersonLogics.h"
#include "game/screens/Screens.h"
#include "game/screens/TitleLogics.h"
#include "tests/game/app/GenericLogicsTestEnv.h"

namespace {

class TitleLogicsTest : public logictest::LogicTest {
 protected:
  void SetUp() override {
    Screens_Register();
    PersonLogics_Register();
    LogicTest::SetUp();
    ASSERT_TRUE(g_Trov.InitAsSecondary(&m_Trov));
    g_dwGameTime = 10000;
  }
  void TearDown() override {
    for (int i = 0; i < TITLE_NUM_PEOPLE; i++) Title_GetPerson(i)->Term();
    g_Trov.TermSecondary();
    LogicTest::TearDown();
    PersonLogics_Unregister();
    Screens_Unregister();
  }
  // The game's engine runs the sprites, as in the program.
  CSprite* Sprite(DWORD id) { return g_Trov.GetDynamicMgr()->GetSpriteFromID(id); }
  CSprite* Add(const char* sLogic, int x, int y, DWORD dwID, int z) {
    return g_Trov.GetDynamicMgr()->AddSprite(dwID, x, y, z, sLogic, 0);
  }
  bool Alive(DWORD dwBrand) { return g_Trov.GetDynamicMgr()->GetDynamicFromBrand(dwBrand) != nullptr; }
  void Frame(DWORD ms) {
    g_dwDeltaTime = ms;
    g_dwGameTime += ms;
    CTrovObj::s_timeDelta = ms;
    g_Trov.GetDynamicMgr()->Update(0);
  }
  void RunTo(DWORD until, DWORD step = 25) {
    while (g_dwGameTime + step <= until) Frame(step);
    if (g_dwGameTime < until) Frame(until - g_dwGameTime);
  }
};

TEST_F(TitleLogicsTest, TheScreensRegisterTheTitlesLogics) {
  for (const char* sName : {"TitleHouseLogic", "TitlePersonLogic", "TitleCloudLogic"}) {
    int i = 0;
    while (i < GAME_NUM_LOGICS && std::string(Logics_GetName(i)) != sName) i++;
    ASSERT_LT(i, GAME_NUM_LOGICS) << sName;
    EXPECT_FALSE(Logics_IsMissing(i)) << sName;
  }
}

TEST_F(TitleLogicsTest, TheHouseRisesShakingThenPostsOnceItHasStood) {
  MakeSet("TITLE_HOUSE", {1}, 200, 150);
  CSprite* pHouse = Add("TitleHouseLogic", 0, 0, 1702, 100);
  ASSERT_NE(pHouse, nullptr);
  const DWORD t0 = g_dwGameTime;
  Frame(25);
  EXPECT_EQ(pHouse->GetX(), 532);
  EXPECT_EQ(pHouse->GetY(), 920);
  EXPECT_EQ(pHouse->GetClipRect().bottom, 650) << "hidden below the ground line";
  EXPECT_EQ(pHouse->GetImageNum(), 1);

  // Halfway up, shaking a few pixels about x 529.
  RunTo(t0 + 25 + 1250);
  EXPECT_NEAR(pHouse->GetY(), (920 + 363) / 2, 2);
  EXPECT_GE(pHouse->GetX(), 526);
  EXPECT_LE(pHouse->GetX(), 532);
  EXPECT_TRUE(TakeCommands().empty());

  // Risen and still; the title hears of it 750 ms later, once.
  RunTo(t0 + 25 + 2500 + 25);
  EXPECT_EQ(pHouse->GetX(), 532);
  EXPECT_EQ(pHouse->GetY(), 363);
  RunTo(t0 + 25 + 2500 + 700);
  EXPECT_TRUE(TakeCommands().empty());
  RunTo(t0 + 25 + 2500 + 900);
  EXPECT_EQ(TakeCommands(), (std::vector<std::pair<int, int>>{{45240, 0}}));
  RunTo(t0 + 10000);
  EXPECT_TRUE(TakeCommands().empty());
  EXPECT_EQ(pHouse->GetY(), 363);
}

TEST_F(TitleLogicsTest, AWalkerFadesInWalksLeftWrapsFadesAtTheEdgesAndBlinksWhereItIs) {
  for (const char* sSet : {"GAME_PEOPLE_RUSH01", "GAME_PEOPLE_RUSH01_BLINKS"}) MakeSet(sSet, {0, 1, 2, 3, 4}, 40, 52);
  CPerson* pPerson = Title_GetPerson(3);
  ASSERT_NE(pPerson, nullptr);
  EXPECT_EQ(Title_GetPerson(TITLE_NUM_PEOPLE), nullptr);
  ASSERT_EQ(pPerson->Init(1, false), 1);
  CSprite* pWalker = Add("TitlePersonLogic", 300, 500, 5701, 2500);
  ASSERT_NE(pWalker, nullptr);
  pWalker->GetLogic()->m_pUser1 = pPerson;
  const DWORD t0 = g_dwGameTime;
  Frame(20);
  CSprite* pBlink = Sprite(5702);
  ASSERT_NE(pBlink, nullptr) << "the walker brought its eyes";
  EXPECT_EQ(pWalker->GetClipRect().bottom, 548);
  EXPECT_EQ(pWalker->GetLogic()->GetState(), (DWORD)TITLEPERSON_WALKING);

  // Invisible until x (300) ms have passed, then clear 500 ms later; one
  // pixel left every 20 ms meanwhile. The eyes go where the walker goes.
  RunTo(t0 + 20 + 280, 20);
  EXPECT_EQ(pWalker->GetX(), 300 - 14);
  EXPECT_TRUE(AlphaOn(pWalker));
  EXPECT_EQ(pWalker->GetAlphaValue(), 255);
  RunTo(t0 + 20 + 300 + 240, 20);
  EXPECT_GT(pWalker->GetAlphaValue(), 0);
  EXPECT_LT(pWalker->GetAlphaValue(), 255);
  EXPECT_EQ(pBlink->GetAlphaValue(), pWalker->GetAlphaValue());
  EXPECT_TRUE(AlphaOn(pBlink));
  RunTo(t0 + 20 + 300 + 520, 20);
  EXPECT_FALSE(AlphaOn(pWalker));
  EXPECT_EQ(pWalker->GetX(), 300 - 41);
  EXPECT_EQ(pBlink->GetX(), pWalker->GetX());
  EXPECT_EQ(pBlink->GetY(), pWalker->GetY());
  EXPECT_FALSE(Hidden(pWalker));

  // Half faded 25 pixels from the left edge; gone at -100 and back at 1124,
  // half faded again 25 pixels from the right edge.
  pWalker->SetX(26);
  Frame(20);
  EXPECT_EQ(pWalker->GetX(), 25);
  EXPECT_NEAR(pWalker->GetAlphaValue(), 128, 3);
  pWalker->SetX(-100);
  Frame(20);
  EXPECT_EQ(pWalker->GetX(), 1124);
  EXPECT_EQ(pWalker->GetAlphaValue(), 255);
  pWalker->SetX(1000);
  Frame(20);
  EXPECT_NEAR(pWalker->GetAlphaValue(), 128, 3);

  // Its mood changes now and then once it has lasted 2.5 s, only to 0 or 2,
  // and the picture follows it.
  bool bChanged = false;
  for (int i = 0; i < 2000; i++) {
    const int nBefore = pPerson->GetMood();
    Frame(20);
    EXPECT_TRUE(pPerson->GetMood() == 0 || pPerson->GetMood() == 2);
    EXPECT_EQ(pWalker->GetImageNum(), pPerson->GetMood());
    if (pPerson->GetMood() != nBefore) bChanged = true;
  }
  EXPECT_TRUE(bChanged);
}

TEST_F(TitleLogicsTest, AWalkerWithoutItsPersonLeavesAndACloudDriftsAndWraps) {
  CSprite* pLost = Add("TitlePersonLogic", 300, 500, 5701, 2500);
  ASSERT_NE(pLost, nullptr);
  const DWORD dwBrand = pLost->GetBrand();
  Frame(20);
  Frame(20);
  EXPECT_FALSE(Alive(dwBrand));
  EXPECT_EQ(Sprite(5702), nullptr);

  MakeSet("TITLE_CLOUDS", {2});
  CSprite* pCloud = Add("TitleCloudLogic", 1523, 40, 1703, 5);
  ASSERT_NE(pCloud, nullptr);
  pCloud->SetImage("TITLE_CLOUDS", 2);
  Frame(25);
  EXPECT_EQ(pCloud->GetX(), 1524);
  RunTo(g_dwGameTime + 100);
  EXPECT_LE(pCloud->GetX(), -499) << "wrapped to the far left";
  EXPECT_GE(pCloud->GetX(), -500);
}

}  // namespace
