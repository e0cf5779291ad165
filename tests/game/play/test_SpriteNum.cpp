// Number sprites on the real engine core: the text each kind makes of its
// value, which digits show, where they stand, the row's length, the record
// and a failed creation.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Visual.h"
#include "game/play/SpriteNum.h"
#include "tests/game/sim/MapTestEnv.h"

namespace {

class SpriteNumTest : public maptest::MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    // Digits 10 px wide except "2" (14 px); comma, suffix, prefix, colon and
    // two prefix pictures.
    for (int n = 0; n <= 15; n++)
      ASSERT_NE(m_Trov.GetImageMgr()->AddImage(n == 2 ? 14 : 10, 12, "DIGITS", n, 1), nullptr);
  }
  // The visible children: (image number, x).
  static std::vector<std::pair<int, int>> Shown(CSpriteNumBase* p) {
    std::vector<std::pair<int, int>> out;
    for (CSprite* c = p->GetFirstSprite(); c; c = p->GetNextSprite())
      if (!c->IsDrawFlagSet(VISUAL_HIDDEN)) out.push_back({c->GetImageNum(), c->GetX()});
    return out;
  }
  // One update pass of the game's engine.
  static void Pass() { g_Trov.GetDynamicMgr()->Update(0); }
  static std::string Text(CSpriteNumBase* p) {
    char s[64];
    p->FormatText(s);
    return s;
  }
  static std::vector<int> Images(CSpriteNumBase* p) {
    std::vector<int> out;
    for (auto& c : Shown(p)) out.push_back(c.first);
    return out;
  }
};

TEST_F(SpriteNumTest, TextAndVisibleDigitsByKind) {
  struct Case {
    const char* sWhat;
    int nKind;  // 0 int, 1 64-bit, 2 time
    long long nValue;
    int nZeroFill, nFlags;
    const char* sText;
    std::vector<int> images;
  } cases[] = {
      {"magnitude with separators", 0, -1234, 0, 32, "1,234", {1, 11, 2, 3, 4}},
      {"prefix in front", 0, 56, 0, 128, "P56", {12, 5, 6}},
      {"zero fill keeps leading zeros", 0, 7, 4, 16, "   7", {0, 0, 0, 7}},
      {"zero-fill width alone pads nothing", 0, 7, 4, 0, "7", {7}},
      {"zero always shows", 0, 0, 0, 0, "0", {0}},
      {"the smallest int has a magnitude", 0, INT_MIN, 0, 0, "2147483648", {2, 1, 4, 7, 4, 8, 3, 6, 4, 8}},
      {"64-bit beyond 32 bits", 1, 5000000000LL, 10, 32 | 128, "P5,000,000,000",
       {12, 5, 11, 0, 0, 0, 11, 0, 0, 0, 11, 0, 0, 0}},
      {"64-bit keeps its sign (drawn as nothing)", 1, -5, 0, 0, "-5", {-3, 5}},
      {"a minute and five: leading zero hidden", 2, 65000, 0, 0, "01:05", {1, 13, 0, 5}},
      {"zero fill shows every clock digit", 2, 65000, 10, 16, "01:05", {0, 1, 13, 0, 5}},
      {"an hour", 2, 3600000, 0, 0, "1:00:00", {1, 13, 0, 0, 13, 0, 0}},
  };
  for (const Case& c : cases) {
    CSpriteNumBase* p = nullptr;
    if (c.nKind == 0)
      p = CSpriteNum::CreateNew(7, int(c.nValue), "DIGITS", 500, 40, 5, c.nZeroFill, 0, c.nFlags);
    else if (c.nKind == 1)
      p = CSpriteNum64::CreateNew(7, c.nValue, "DIGITS", 500, 40, 5, c.nZeroFill, 0, c.nFlags);
    else
      p = CSpriteTimeNum::CreateNew(7, DWORD(c.nValue), "DIGITS", 500, 40, 5, c.nZeroFill, 0, c.nFlags);
    ASSERT_NE(p, nullptr) << c.sWhat;
    EXPECT_EQ(Text(p), c.sText) << c.sWhat;
    EXPECT_EQ(Images(p), c.images) << c.sWhat;
    p->Remove();
  }
}

TEST_F(SpriteNumTest, PrefixImageAndFlagsChangeOnTheNextLayout) {
  CSpriteNum* p = CSpriteNum::CreateNew(7, -1234, "DIGITS", 500, 40, 5, 0, 0, 32);
  ASSERT_NE(p, nullptr);
  p->SetFlag(SPRITENUM_FLAG_PREFIX);
  p->SetPrefixImage(15);
  p->SetNumber(-9);
  Pass();  // the number's own logic lays it out
  EXPECT_TRUE(p->IsFlagSet(SPRITENUM_FLAG_STARTED));
  EXPECT_EQ(Images(p), (std::vector<int>{15, 9}));
  p->ClearFlag(SPRITENUM_FLAG_PREFIX);
  p->SetFlag(SPRITENUM_FLAG_HIDDEN);
  Pass();
  EXPECT_TRUE(Shown(p).empty());
}

TEST_F(SpriteNumTest, Placement) {
  // Centred "12": widths 10 and 14, W = 24: the first centre at x - 12 + 5,
  // the second 12 further right.
  CSpriteNum* p = CSpriteNum::CreateNew(7, 12, "DIGITS", 500, 40, 5, 0, 0, SPRITENUM_FLAG_CENTRED);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Shown(p), (std::vector<std::pair<int, int>>{{1, 493}, {2, 505}}));
  // Left-aligned from x, each character one pixel closer with -1.
  CSpriteNum* q = CSpriteNum::CreateNew(8, 111, "DIGITS", 100, 40, 5, 0, -1, 0);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(Shown(q), (std::vector<std::pair<int, int>>{{1, 100}, {1, 108}, {1, 116}}));
  // Right-aligned: the last character's centre on x for equal widths.
  CSpriteNum* r = CSpriteNum::CreateNew(9, 11, "DIGITS", 100, 40, 5, 0, 0, SPRITENUM_FLAG_RIGHT);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Shown(r), (std::vector<std::pair<int, int>>{{1, 90}, {1, 100}}));
  for (CSprite* c = p->GetFirstSprite(); c; c = p->GetNextSprite()) EXPECT_EQ(c->GetID(), DWORD(SPRITENUM_DIGIT_ID));
}

TEST_F(SpriteNumTest, RowsAreCappedAt18And12Characters) {
  CSpriteNum64* p = CSpriteNum64::CreateNew(7, 1000000000000000000LL, "DIGITS", 500, 40, 5, 0, 0, 32 | 64 | 128);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Text(p).size(), 27u);
  EXPECT_EQ(p->GetNumSprites(), 18);
  EXPECT_EQ(Shown(p).size(), 18u);
  CSpriteTimeNum* t = CSpriteTimeNum::CreateNew(8, 0xFFFFFFFFu, "DIGITS", 500, 40, 5, 0, 0, 64 | 128);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Text(t), "P1193:02:47S");
  EXPECT_EQ(t->GetNumSprites(), 12);
  EXPECT_EQ(Shown(t).size(), 12u);
}

TEST_F(SpriteNumTest, FailedCreationLeavesNothing) {
  const int nBefore = m_Trov.GetDynamicMgr()->GetNumDynamics();
  EXPECT_EQ(CSpriteNum::CreateNew(7, 1, "NO_SUCH_SET", 0, 0, 5, 0, 0, 0), nullptr);
  EXPECT_EQ(CSpriteNum::CreateNew(7, 1, nullptr, 0, 0, 5, 0, 0, 0), nullptr);
  EXPECT_EQ(m_Trov.GetDynamicMgr()->GetNumDynamics(), nBefore);
  // The engine owns a good one: removing its id deletes it.
  ASSERT_NE(CSpriteNum::CreateNew(7, 1, "DIGITS", 0, 0, 5, 0, 0, 0), nullptr);
  EXPECT_TRUE(CSpriteNum::RemoveByID(&g_Trov, 7));
  Pass();
  EXPECT_EQ(CSpriteNum::GetByID(&g_Trov, 7), nullptr);
}

TEST_F(SpriteNumTest, RecordRoundTripAndDamagedName) {
  CSpriteNum* p = CSpriteNum::CreateNew(7, -42, "DIGITS", 0, 0, 5, 6, -2, 32 | 128);
  ASSERT_NE(p, nullptr);
  unsigned char rec[SPRITENUM_RECORD_SIZE + 8];
  memset(rec, 0xEE, sizeof(rec));
  ASSERT_EQ(p->Save(rec), rec + SPRITENUM_RECORD_SIZE);
  EXPECT_EQ(rec[SPRITENUM_RECORD_SIZE], 0xEE);
  EXPECT_STREQ(reinterpret_cast<char*>(rec + 16), "DIGITS");
  CSpriteNum* q = CSpriteNum::CreateNew(8, 0, "DIGITS", 0, 0, 5, 0, 0, 0);
  ASSERT_NE(q, nullptr);
  ASSERT_EQ(q->Load(rec), rec + SPRITENUM_RECORD_SIZE);
  EXPECT_EQ(q->GetNumber(), -42);
  EXPECT_EQ(q->GetNumFlags(), 32 | 128);
  EXPECT_EQ(q->GetZeroFillWidth(), 6);
  EXPECT_EQ(q->GetExtraPixels(), -2);
  ASSERT_NE(q->GetImageSet(), nullptr);
  // A name that fills its 128 bytes without an end is read safely and names
  // no set.
  memset(rec + 16, 'A', 128);
  ASSERT_EQ(q->Load(rec), rec + SPRITENUM_RECORD_SIZE);
  EXPECT_EQ(q->GetImageSet(), nullptr);
  Pass();  // lays out without a set
  EXPECT_EQ(p->Save(nullptr), nullptr);
  EXPECT_EQ(q->Load(nullptr), nullptr);
}

}  // namespace
