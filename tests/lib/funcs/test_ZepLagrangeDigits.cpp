// The interpolating polynomial and the digit row (over a fake engine).
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "lib/funcs/SpriteDigitDisplay.h"
#include "lib/funcs/ZepLangrangianPolyN.h"

// Before Init the polynomial refuses points and F answers 0; after Init, AddNoCheck takes the
// value first and the abscissa second.
TEST(ZepLangrangianPolyN, InterpolatesThroughItsPoints) {
  CZepLangrangianPolyN poly;
  EXPECT_FALSE(poly.AddNoCheck(0, 0));
  EXPECT_EQ(poly.F(3), 0);
  ASSERT_TRUE(poly.Init());
  ASSERT_TRUE(poly.AddNoCheck(0, 0));
  ASSERT_TRUE(poly.AddNoCheck(1, 1));
  ASSERT_TRUE(poly.AddNoCheck(4, 2));
  EXPECT_FALSE(poly.AddNoCheck(1, 1));  // the same pair again
  // The three points are t = 0 → 0, t = 1 → 1 and t = 2 → 4, so the curve is t squared: F(3) = 9,
  // F(-1) = 1 and F(10) = 100.
  EXPECT_EQ(poly.F(3), 9);
  EXPECT_EQ(poly.F(-1), 1);
  EXPECT_EQ(poly.F(10), 100);
  // Beyond the int range the answer stops at its ends.
  EXPECT_EQ(poly.F(INT_MAX), INT_MAX);

  // Truncated toward zero: through (0, 0) and (2, 1) the line is t / 2.
  CZepLangrangianPolyN half;
  ASSERT_TRUE(half.Init());
  ASSERT_TRUE(half.AddNoCheck(0, 0));
  // The value 1 sits at t = 2, so F(3) is 1.5, truncated to 1, and F(-3) is -1.5, truncated to -1.
  ASSERT_TRUE(half.AddNoCheck(1, 2));
  EXPECT_EQ(half.F(3), 1);
  EXPECT_EQ(half.F(-3), -1);
  // At INT_MAX the exact truncated half comes back, not a wrapped value.
  EXPECT_EQ(half.F(INT_MAX), INT_MAX / 2);

  // Two points on one abscissa drop out; the rest still counts.
  CZepLangrangianPolyN shared;
  ASSERT_TRUE(shared.Init());
  ASSERT_TRUE(shared.AddNoCheck(5, 0));
  ASSERT_TRUE(shared.AddNoCheck(7, 0));
  EXPECT_EQ(shared.F(4), 0);
  ASSERT_TRUE(shared.AddNoCheck(1, 1));
  // The two points at t = 0 divide by zero and are skipped. The point at t = 1 gives 1 * (t - 0)(t
  // - 0) / ((1 - 0)(1 - 0)), so F(2) = 4.
  EXPECT_EQ(shared.F(2), 4);  // only the last term: t^2

  CZepLangrangianPolyN full;
  ASSERT_TRUE(full.Init());
  // The polynomial holds exactly 100 points: the 101st is refused and the count stays 100. Every
  // value is 0, so F is 0 anywhere.
  for (int i = 0; i < 100; i++) ASSERT_TRUE(full.AddNoCheck(0, i));
  EXPECT_FALSE(full.AddNoCheck(0, 100));
  EXPECT_EQ(full.GetCount(), 100);
  EXPECT_EQ(full.F(50), 0);
}

TEST(ZepLangrangianPolyN, PairNeedsNonZeroParameters) {
  CZepLangrangianPolyN_TXY pair;
  // A zero among the three parameters makes Init fail and leaves the pair uninitialised.
  EXPECT_FALSE(pair.Init(1, 0, 3));
  EXPECT_FALSE(pair.IsInit());
  ASSERT_TRUE(pair.Init(1, 2, 3));
  // Index 2 reads back the third argument given to Init.
  EXPECT_EQ(pair.GetParam(2), 3);
  // After the pair's Init, both member polynomials accept points without an Init of their own.
  EXPECT_TRUE(pair.First().AddNoCheck(1, 1));
  EXPECT_TRUE(pair.Second().AddNoCheck(1, 1));
  pair.Term();
  EXPECT_FALSE(pair.IsInit());
}

namespace {

// Sprites by brand, with the calls the digit row made.
class FakeEngine : public CSpriteDigitDisplayEngine {
 public:
  // One record per brand; an image of -1 marks a sprite that never had SetSpriteImage.
  struct Sprite {
    int z = 0;
    std::string set;
    int image = -1;
    int x = 0, y = 0;
    bool removed = false;
  };

  bool IsValid() override { return m_bValid; }
  // Brands count up from 101. When m_nAddsLeft reaches 0 the add fails with brand 0; its starting
  // value of -1 only goes further negative, so it never limits.
  unsigned long AddDigitSprite(int z) override {
    if (m_nAddsLeft == 0) return 0;
    m_nAddsLeft--;
    unsigned long brand = ++m_nLastBrand;
    m_Sprites[brand].z = z;
    return brand;
  }
  bool SetSpriteImageSet(unsigned long brand, const char* setName) override {
    // Only set names listed in m_Widths exist; any other name fails without touching the sprite.
    if (!m_Widths.count(setName)) return false;
    m_Sprites.at(brand).set = setName;
    return true;
  }
  // The width comes from the sprite's set; at() throws if the brand or its set is unknown.
  int GetSpriteImageWidth(unsigned long brand) override { return m_Widths.at(m_Sprites.at(brand).set); }
  void SetSpriteImage(unsigned long brand, int number) override {
    m_Sprites.at(brand).image = number;
    m_nImageCalls++;
  }
  void SetSpritePos(unsigned long brand, int x, int y) override {
    m_Sprites.at(brand).x = x;
    m_Sprites.at(brand).y = y;
  }
  void RemoveSprite(unsigned long brand) override { m_Sprites.at(brand).removed = true; }

  // Reads each digit's current image through the row's brands, first digit first.
  std::vector<int> Images(const CSpriteDigitDisplay& row, int digits) const {
    std::vector<int> v;
    for (int i = 0; i < digits; i++) v.push_back(m_Sprites.at(row.GetDigitBrand(i)).image);
    return v;
  }
  std::vector<int> Xs(const CSpriteDigitDisplay& row, int digits) const {
    std::vector<int> v;
    for (int i = 0; i < digits; i++) v.push_back(m_Sprites.at(row.GetDigitBrand(i)).x);
    return v;
  }

  bool m_bValid = true;
  int m_nAddsLeft = -1;
  unsigned long m_nLastBrand = 100;
  int m_nImageCalls = 0;
  // The width of 20 becomes the row's default digit spacing.
  std::map<std::string, int> m_Widths{{"GAME_DIGITS", 20}};
  std::map<unsigned long, Sprite> m_Sprites;
};

}  // namespace

TEST(SpriteDigitDisplay, DigitsOfAValue) {
  struct {
    int value, digits;
    std::vector<int> expect;
  } const kCases[] = {
      {42, 4, {0, 0, 4, 2}},
      {0, 3, {0, 0, 0}},
      {12345, 3, {3, 4, 5}},  // too few digits: the lowest ones
      {-42, 4, {0, 0, -4, -2}},
      {INT_MAX, 10, {2, 1, 4, 7, 4, 8, 3, 6, 4, 7}},
      {INT_MIN, 12, {0, 0, -2, -1, -4, -7, -4, -8, -3, -6, -4, -8}},
      {7, 14, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
  };
  for (const auto& c : kCases) {
    std::vector<int> got;
    // Digit i counts from the most significant of the digits shown. A negative value gives negated
    // digits, and INT_MIN comes out digit by digit.
    for (int i = 0; i < c.digits; i++) got.push_back(CSpriteDigitDisplay::DigitOf(c.value, c.digits, i));
    EXPECT_EQ(got, c.expect) << c.value;
  }
  // The first digit sits -(digits - 1) * width / 2 from the centre: -(3 * 20) / 2 = -30, and -(1 *
  // 15) / 2 truncates to -7.
  EXPECT_EQ(CSpriteDigitDisplay::FirstDigitOffset(20, 4), -30);
  EXPECT_EQ(CSpriteDigitDisplay::FirstDigitOffset(15, 2), -7);  // toward zero
  EXPECT_EQ(CSpriteDigitDisplay::FirstDigitOffset(20, 1), 0);
}

TEST(SpriteDigitDisplay, ShowsAValueCentredOnItsPosition) {
  FakeEngine engine;
  CSpriteDigitDisplay row;
  ASSERT_TRUE(row.Init(&engine, "GAME_DIGITS", 4, 42, 100, 50, 7));
  EXPECT_EQ(engine.Images(row, 4), (std::vector<int>{0, 0, 4, 2}));
  // The centre 100 plus the offset -30 gives 70, then each digit steps 20 pixels.
  EXPECT_EQ(engine.Xs(row, 4), (std::vector<int>{70, 90, 110, 130}));
  EXPECT_EQ(engine.m_Sprites.at(row.GetDigitBrand(0)).y, 50);
  EXPECT_EQ(engine.m_Sprites.at(row.GetDigitBrand(3)).z, 7);
  EXPECT_EQ(row.GetDigitSpacing(), 20);

  int calls = engine.m_nImageCalls;
  // SetVal with the value already shown makes no SetSpriteImage calls.
  row.SetVal(42);  // already shown
  EXPECT_EQ(engine.m_nImageCalls, calls);
  row.SetVal(1907);
  EXPECT_EQ(engine.Images(row, 4), (std::vector<int>{1, 9, 0, 7}));
  EXPECT_EQ(row.GetVal(), 1907);

  // A new spacing shows at the next move.
  row.SetDigitSpacing(10);
  EXPECT_EQ(engine.Xs(row, 4), (std::vector<int>{70, 90, 110, 130}));
  row.SetPos(100, 50);  // unchanged: nothing moves
  EXPECT_EQ(engine.Xs(row, 4), (std::vector<int>{70, 90, 110, 130}));
  row.SetPos(200, 60);
  // The offset -(3 * 10) / 2 = -15 around x 200 gives 185, then each digit steps 10.
  EXPECT_EQ(engine.Xs(row, 4), (std::vector<int>{185, 195, 205, 215}));
  EXPECT_EQ(engine.m_Sprites.at(row.GetDigitBrand(2)).y, 60);

  row.Term();
  EXPECT_FALSE(row.IsInit());
  for (const auto& s : engine.m_Sprites) EXPECT_TRUE(s.second.removed);
  row.SetVal(5);  // not initialised: nothing
  // SetVal after Term leaves the first digit at 1, from 1907.
  EXPECT_EQ(engine.m_Sprites.begin()->second.image, 1);
}

TEST(SpriteDigitDisplay, RefusesBadArgumentsAndLeavesAddedSpritesOnFailure) {
  FakeEngine engine;
  CSpriteDigitDisplay row;
  EXPECT_FALSE(row.Init(nullptr, "GAME_DIGITS", 4, 0, 0, 0, 0));
  EXPECT_FALSE(row.Init(&engine, nullptr, 4, 0, 0, 0, 0));
  EXPECT_FALSE(row.Init(&engine, "GAME_DIGITS", 0, 0, 0, 0, 0));
  // A null engine, a null set name or zero digits fail before any sprite is added.
  EXPECT_TRUE(engine.m_Sprites.empty());

  EXPECT_FALSE(row.Init(&engine, "NO_SUCH_SET", 3, 0, 0, 0, 0));
  EXPECT_EQ(engine.m_Sprites.size(), 1u);  // the first sprite was added before the set was missed
  engine.m_nAddsLeft = 2;
  // Two adds remain for three digits. Two sprites are added and the third add returns 0, so Init
  // fails with 3 sprites in all.
  EXPECT_FALSE(row.Init(&engine, "GAME_DIGITS", 3, 0, 0, 0, 0));
  EXPECT_EQ(engine.m_Sprites.size(), 3u);
  EXPECT_FALSE(row.IsInit());

  // Re-initialising removes the old row; an engine that is gone is not asked.
  engine.m_nAddsLeft = -1;
  ASSERT_TRUE(row.Init(&engine, "GAME_DIGITS", 2, 5, 0, 0, 0));
  unsigned long first = row.GetDigitBrand(0);
  // A second Init on a live row first removes the earlier sprites.
  ASSERT_TRUE(row.Init(&engine, "GAME_DIGITS", 2, 5, 0, 0, 0));
  EXPECT_TRUE(engine.m_Sprites.at(first).removed);
  engine.m_bValid = false;
  unsigned long second = row.GetDigitBrand(0);
  // When the engine reports invalid, Term skips RemoveSprite but still leaves the row
  // uninitialised.
  row.Term();
  EXPECT_FALSE(engine.m_Sprites.at(second).removed);
  EXPECT_FALSE(row.IsInit());
}
