// The value meter on a display-free engine: which image a fill shows, the
// climb at its speed, the full command and the wrap-around 200 ms later with
// the surplus carried, and its record.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/FixedMgr.h"
#include "engine/core/Tile.h"
#include "engine/core/Trov.h"
#include "game/play/PlayState.h"
#include "game/play/ValueMeter.h"
#include "tests/game/app/GenericLogicsTestEnv.h"

namespace {

class ValueMeterTest : public logictest::LogicTest {
 protected:
  void SetUp() override {
    LogicTest::SetUp();
    ASSERT_TRUE(g_Trov.InitAsSecondary(&m_Trov));
    // Image 0 empty, 1..10 filling.
    MakeSet("GAME_METERS_GEM", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // The full command is posted only while a play screen exists.
    m_pOldPlay = g_pPlayState;
    g_pPlayState = reinterpret_cast<CPlayState*>(this);
  }
  void TearDown() override {
    g_pPlayState = m_pOldPlay;
    g_Trov.TermSecondary();
    LogicTest::TearDown();
  }
  // The image number of the last tile the meter drew, or -1.
  int LastTile() {
    CFixedMgr* pFixed = g_Trov.GetFixedMgr();
    const int n = pFixed->GetNumQueued();
    if (n == 0) return -1;
    CTile* pTile = dynamic_cast<CTile*>(pFixed->GetQueued(n - 1));
    CImage* pImage = pTile ? pTile->GetImage() : nullptr;
    int nNumber = -1;
    char sSet[64];
    m_Trov.GetImageMgr()->GetImageInfo(pImage, sSet, &nNumber);
    return nNumber;
  }
  void Tick(DWORD ms) {
    g_dwDeltaTime = ms;
    g_dwGameTime += ms;
  }
  CPlayState* m_pOldPlay = nullptr;
};

// Which image a fill shows (11 images: the 12 steps of the set scaled).
TEST_F(ValueMeterTest, TheFillChoosesTheImage) {
  const struct {
    int nTotal, nCurrent, nImage;
  } aryCases[] = {
      {10, 10, 10},     // full: the last image
      {1000, 996, 10},  // 99.6 rounds to 100, taken back to 99: 99 * 12 / 100 = 11, capped
      {100, 50, 6},     // 50 * 12 / 100
      {100, 8, 0},      // 8 * 12 / 100 rounds down to the empty image
      {100, 0, 0},      // empty: erased
      {0, 0, 0},
  };
  for (const auto& c : aryCases) {
    CValueMeter m;
    ASSERT_TRUE(m.Init(300, 200, c.nTotal, VALUEMETER_TYPE_GEM, 0.0f));
    m.SetCurrent(c.nCurrent);
    m.Draw(false);
    EXPECT_EQ(c.nImage, m.GetTargetImage()) << c.nTotal << " " << c.nCurrent;
    EXPECT_EQ(c.nImage, LastTile()) << c.nTotal << " " << c.nCurrent;
  }
  CValueMeter none;
  EXPECT_FALSE(none.Init(300, 200, 10, 2, 0.0f)) << "only the gem meter has pictures";
}

TEST_F(ValueMeterTest, TheMeterClimbsAtItsSpeedAndAtSpeedZeroOnlyADirectDrawShows) {
  CValueMeter m;
  ASSERT_TRUE(m.Init(300, 200, 10, VALUEMETER_TYPE_GEM, 0.02f));  // one image per 50 ms
  m.SetCurrent(5);  // 5 * 12 / 10: image 6
  m.Update();
  Tick(100);
  m.Update();
  EXPECT_EQ(6, m.GetTargetImage());
  EXPECT_EQ(2, m.GetShownImage());
  EXPECT_EQ(2, LastTile());
  for (int i = 0; i < 4; i++) {
    Tick(100);
    m.Update();
  }
  EXPECT_EQ(6, m.GetShownImage());
  // Lowering the amount jumps down at once.
  m.SetCurrent(2);
  m.Update();
  EXPECT_EQ(2, m.GetShownImage());
  EXPECT_EQ(2, LastTile());

  CValueMeter still;
  ASSERT_TRUE(still.Init(300, 200, 10, VALUEMETER_TYPE_GEM, 0.0f));
  still.SetCurrent(5);
  const int nQueued = g_Trov.GetFixedMgr()->GetNumQueued();
  still.Draw(true);
  EXPECT_EQ(nQueued, g_Trov.GetFixedMgr()->GetNumQueued()) << "nothing new";
  still.Draw(false);
  EXPECT_EQ(6, LastTile());
}

// Full: the command with the type, and 200 ms later empty again with the
// surplus carried into the next fill.
TEST_F(ValueMeterTest, AFullMeterPostsItsCommandAndStartsAgainWithTheSurplus) {
  CValueMeter m;
  ASSERT_TRUE(m.Init(300, 200, 10, VALUEMETER_TYPE_GEM, 1.0f));
  m.SetCurrent(10);
  m.AddCurrent(3);
  g_dwGameTime = 1000;
  Tick(25);
  m.Update();
  EXPECT_EQ(10, m.GetShownImage());
  auto cmds = TakeCommands();
  ASSERT_EQ(1u, cmds.size());
  EXPECT_EQ(VALUEMETER_CMD_FULL, cmds[0].first);
  EXPECT_EQ(VALUEMETER_TYPE_GEM, cmds[0].second);
  EXPECT_EQ(g_dwGameTime + VALUEMETER_WRAP_DELAY, m.GetFullTime());
  Tick(100);
  m.Update();
  EXPECT_EQ(13, m.GetCurrent());
  Tick(100);
  m.Update();
  EXPECT_EQ(3, m.GetCurrent()) << "the surplus stays";
  EXPECT_EQ(0u, m.GetFullTime());
  EXPECT_EQ(3, m.GetTargetImage());  // 3 * 12 / 10
  EXPECT_TRUE(TakeCommands().empty());

  // Without a play screen nothing is posted.
  g_pPlayState = nullptr;
  m.AddCurrent(7);
  for (int i = 0; i < 5; i++) {
    Tick(25);
    m.Update();
  }
  EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(ValueMeterTest, TheRecordRoundTripsAndADamagedOneIsRefused) {
  CValueMeter m;
  ASSERT_TRUE(m.Init(120, 80, 50, VALUEMETER_TYPE_GEM, 0.5f));
  m.SetCurrent(20);
  m.Draw(false);
  BYTE a[VALUEMETER_RECORD_BYTES], b[VALUEMETER_RECORD_BYTES];
  EXPECT_EQ(nullptr, m.Save(nullptr));
  ASSERT_EQ(a + VALUEMETER_RECORD_BYTES, m.Save(a));
  CValueMeter other;
  ASSERT_EQ(a + VALUEMETER_RECORD_BYTES, other.Load(a));
  ASSERT_EQ(b + VALUEMETER_RECORD_BYTES, other.Save(b));
  EXPECT_EQ(0, memcmp(a, b, sizeof(a)));
  EXPECT_EQ(20, other.GetCurrent());
  other.Draw(false);
  EXPECT_EQ(m.GetTargetImage(), LastTile()) << "the pictures are found again";

  EXPECT_EQ(nullptr, other.Load(nullptr));
  const struct {
    int nWord;
    uint32_t nValue;
  } aryBad[] = {{0, 0xFFFFFFF0u}, {1, 0x80000000u}, {8, 0x7FC00000u}, {11, 0xFFFFFFFFu}, {12, 0x80000001u}};
  for (const auto& c : aryBad) {
    BYTE bad[VALUEMETER_RECORD_BYTES];
    memcpy(bad, a, sizeof(bad));
    memcpy(bad + 4 * c.nWord, &c.nValue, 4);
    CValueMeter v;
    EXPECT_EQ(nullptr, v.Load(bad)) << "word " << c.nWord;
    EXPECT_EQ(0, v.GetTotal());
    v.Draw(false);  // nothing to draw, no set
    v.Update();
  }
}

}  // namespace
