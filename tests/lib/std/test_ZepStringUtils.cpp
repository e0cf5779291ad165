#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/std/ZepStringUtils.h"
#include "lib/std/ZepWildCompare.h"

namespace {

TEST(ZepStringUtils, BoundedCopyAndAppend) {
  char buf[8];
  memset(buf, 'X', sizeof(buf));
  zep_strncpy(buf, "0123456789", sizeof(buf));
  EXPECT_STREQ(buf, "0123456");

  // The rest of the buffer is cleared, as strncpy does.
  memset(buf, 'X', sizeof(buf));
  zep_strncpy(buf, "ab", sizeof(buf));
  for (size_t i = 2; i < sizeof(buf); i++) EXPECT_EQ(buf[i], 0) << i;

  // Appending never writes past the buffer: a guard byte behind it survives.
  char cat[7] = "abc";
  cat[6] = '!';
  zep_strncat(cat, "defgh", 6);
  EXPECT_STREQ(cat, "abcde");
  EXPECT_EQ(cat[6], '!');

  char full[4] = "abc";
  zep_strncat(full, "d", sizeof(full));
  EXPECT_STREQ(full, "abc");
}

TEST(ZepStringUtils, TrimmedComparison) {
  EXPECT_EQ(ZepCompareStringIgnoreLeadingAndTrailingBlanks(" Abc\t", "abc", true), 0);
  EXPECT_NE(ZepCompareStringIgnoreLeadingAndTrailingBlanks(" Abc\t", "abc", false), 0);
  EXPECT_EQ(ZepCompareStringIgnoreLeadingAndTrailingBlanks(nullptr, "abc", false), 0);
  EXPECT_EQ(ZepCompareStringIgnoreLeadingAndTrailingBlanks("abc", nullptr, false), 0);
  EXPECT_LT(ZepCompareStringIgnoreLeadingAndTrailingBlanks("ab ", "abc", false), 0);
  EXPECT_GT(ZepCompareStringIgnoreLeadingAndTrailingBlanks("abc\r\n", " ab", false), 0);
  // Blanks inside the text count.
  EXPECT_NE(ZepCompareStringIgnoreLeadingAndTrailingBlanks("a b", "ab", true), 0);
  // UTF-8 letters at either end are letters, not blanks.
  EXPECT_NE(ZepCompareStringIgnoreLeadingAndTrailingBlanks("caf\xC3\xA9", "caf", true), 0);
  EXPECT_NE(ZepCompareStringIgnoreLeadingAndTrailingBlanks("\xC3\xA9t\xC3\xA9", "t", true), 0);
  // Long texts (past any fixed working buffer) compare whole.
  std::string a(5000, 'a'), b(5000, 'a');
  b[4000] = 'b';
  EXPECT_LT(ZepCompareStringIgnoreLeadingAndTrailingBlanks(a.c_str(), b.c_str(), false), 0);
  EXPECT_EQ(ZepCompareStringIgnoreLeadingAndTrailingBlanks((" " + a).c_str(), a.c_str(), false), 0);

  char out[6];
  ZepCopyStringIgnoreLeadingAndTrailingBlanks("  hello world ", 14, out, sizeof(out));
  EXPECT_STREQ(out, "hello");
  ZepCopyStringIgnoreLeadingAndTrailingBlanks("  hi there", 4, out, sizeof(out));
  EXPECT_STREQ(out, "hi");
}

TEST(ZepStringUtils, ParseWord) {
  const char* text = "  alpha\tbeta";
  int cursor = 0;
  char word[16];
  ASSERT_TRUE(ZepParseWord(text, cursor, word, sizeof(word)));
  EXPECT_STREQ(word, "alpha");
  EXPECT_EQ(cursor, 8);  // the separating tab is passed over
  ASSERT_TRUE(ZepParseWord(text, cursor, word, sizeof(word)));
  EXPECT_STREQ(word, "beta");
  // The cursor stays on the terminator: asking again fails and reads nothing
  // beyond the text.
  EXPECT_EQ(cursor, (int)strlen(text));
  EXPECT_FALSE(ZepParseWord(text, cursor, word, sizeof(word)));
  EXPECT_EQ(cursor, (int)strlen(text));

  // A cut word passes over the first character that did not fit.
  cursor = 0;
  ASSERT_TRUE(ZepParseWord("abcdef", cursor, word, 4));
  EXPECT_STREQ(word, "abc");
  EXPECT_EQ(cursor, 4);

  // A byte of 0x80 or more ends a word and, where one begins, gives an empty word.
  cursor = 0;
  ASSERT_TRUE(ZepParseWord("ab\xC3\xA9", cursor, word, sizeof(word)));
  EXPECT_STREQ(word, "ab");
  ASSERT_TRUE(ZepParseWord("ab\xC3\xA9", cursor, word, sizeof(word)));
  EXPECT_STREQ(word, "");

  cursor = -1;
  EXPECT_FALSE(ZepParseWord("a", cursor, word, sizeof(word)));
  cursor = 0;
  EXPECT_FALSE(ZepParseWord("a", cursor, word, 1));
  EXPECT_FALSE(ZepParseWord(nullptr, cursor, word, sizeof(word)));
}

TEST(ZepStringUtils, ParsedValues) {
  struct BoolCase {
    const char* text;
    bool expect;
  } bools[] = {{"TRUE", true}, {"truex", true}, {" true", true}, {"false", false}, {"yes", false}, {"", false}};
  for (const BoolCase& c : bools) {
    int cursor = 0;
    EXPECT_EQ(ZepParseBool(c.text, cursor), c.expect) << c.text;
  }

  struct RgbCase {
    const char* text;
    COLORREF expect;
  } rgbs[] = {{"255 128 0", 255 + 128 * 256}, {"300 0 0", 44}, {"1 2 3", RGB(1, 2, 3)}, {"7", 7}};
  for (const RgbCase& c : rgbs) {
    int cursor = 0;
    EXPECT_EQ(ZepParseRGB(c.text, cursor), c.expect) << c.text;
  }

  int cursor = 0;
  EXPECT_EQ(ZepParseUnsignedChar("300 -5 17", cursor), 255);
  EXPECT_EQ(ZepParseUnsignedChar("300 -5 17", cursor), 0);
  EXPECT_EQ(ZepParseUnsignedChar("300 -5 17", cursor), 17);
  EXPECT_EQ(ZepParseInt("300 -5 17", cursor), 0);  // no word left

  cursor = 0;
  EXPECT_EQ(ZepParseInt("99999999999", cursor), 2147483647);
}

TEST(ZepWildCompare, Table) {
  struct Case {
    const char* pattern;
    const char* text;
    bool expect;
  } cases[] = {
      {"*.PNG", "TREE.PNG", true},  {"*.PNG", "TREE.png", false}, {"T?EE*", "TREE", true},
      {"*", "", true},              {"", "", true},               {"", "A", false},
      {"A", "", false},             {"?", "", false},             {"?", "A", true},
      {"a*b*c", "aXXbYYc", true},   {"a*b*c", "aXXbYY", false},   {"*ab", "aab", true},
      {"*a?c*", "xxabxabcyy", true}, {"TREE.p?g", "TREE.png", true}, {"tree", "TREE", false},
      {"**", "x", true},            {"a*", "a", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Zep_WildCompare(c.pattern, c.text), c.expect) << c.pattern << " vs " << c.text;
}

}  // namespace
