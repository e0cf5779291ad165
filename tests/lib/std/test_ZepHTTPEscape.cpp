#include <gtest/gtest.h>

#include <string>

#include "lib/std/ZepHTTPEscape.h"

namespace {

std::string Encode(const std::string& in, unsigned long size = 256, bool* ok = nullptr) {
  char out[256] = "junk";
  bool result = ZepEncodeSpecialHTTPChars(in.c_str(), out, size);
  if (ok) *ok = result;
  return result ? out : "<fail>";
}

std::string Decode(const std::string& in, unsigned long size = 256) {
  char out[256];
  return ZepDecodeSpecialHTTPChars(in.c_str(), out, size) ? out : "<fail>";
}

TEST(ZepHTTPEscape, EncodesTheFormCharactersBackslashAndHighBytes) {
  struct Case {
    const char* plain;
    const char* escaped;
  } cases[] = {
      {"a=b&c", "a\\075b\\046c"},
      {"x[1]", "x\\1331\\135"},
      {"back\\slash", "back\\\\slash"},
      {"\xE9t\xE9", "\\351t\\351"},
      {"\x7F\xFF", "\\177\\377"},
      {"50% off, tabs\tand blanks", "50% off, tabs\tand blanks"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encode(c.plain), c.escaped) << c.plain;
    EXPECT_EQ(Decode(c.escaped), c.plain) << c.escaped;
  }
}

TEST(ZepHTTPEscape, DecodingLeavesWhatIsNotAnEscape) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\\000", "\\000"},   // value 0 is not decoded
      {"\\400", "\\400"},   // nor a value above 255
      {"end\\", "end\\"},   // a trailing backslash stays
      {"ab\\07", "ab\\07"}, // fewer than three digits
      {"\\08a", "\\08a"},   // 8 is not octal
      {"\\101\\\\101", "A\\101"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.in), c.out) << c.in;
}

TEST(ZepHTTPEscape, BufferSizesCountTheTerminator) {
  bool ok = true;
  // As long as the text itself: no room for the terminator.
  Encode("abc", 3, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Encode("abc", 4), "abc");
  // An escape needs four bytes and then the terminator.
  Encode("[", 4, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Encode("[", 5), "\\133");
  // The doubled backslash asks for the room of a full escape.
  Encode("\\", 3, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Decode("abc", 3), "<fail>");
  EXPECT_EQ(Decode("\\101", 2), "A");

  char* encoded = ZepEncodeSpecialHTTPChars("\xFF\xFF=");
  ASSERT_NE(encoded, nullptr);
  EXPECT_STREQ(encoded, "\\377\\377\\075");
  char* decoded = ZepDecodeSpecialHTTPChars(encoded);
  ASSERT_NE(decoded, nullptr);
  EXPECT_STREQ(decoded, "\xFF\xFF=");
  delete[] encoded;
  delete[] decoded;
}

}  // namespace
