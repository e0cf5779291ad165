#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "lib/rez/ZepRez.h"
#include "lib/std/ZepTranslateCharsToUnicode.h"
#include "lib/std/ZepUTF.h"

namespace {

// "é", "€", "𝄞" (U+1D11E) in UTF-8.
const char kMixed8[] = "A\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E";
const UTF16 kMixed16[] = {0x41, 0xE9, 0x20AC, 0xD834, 0xDD1E, 0};
const UTF32 kMixed32[] = {0x41, 0xE9, 0x20AC, 0x1D11E, 0};

template <class T>
std::vector<T> Units(const T* p) {
  std::vector<T> v;
  while (*p) v.push_back(*p++);
  return v;
}

TEST(ZepUTF, RoundTripsBetweenAllForms) {
  UTF16 u16[16];
  UTF32 u32[16];
  char u8[32];
  ASSERT_TRUE(ZepConvertUTF8ToUTF16(kMixed8, u16, 16, strictConversion));
  EXPECT_EQ(Units(u16), Units(kMixed16));
  ASSERT_TRUE(ZepConvertUTF8ToUTF32(kMixed8, u32, 16, strictConversion));
  EXPECT_EQ(Units(u32), Units(kMixed32));
  ASSERT_TRUE(ZepConvertUTF16ToUTF32(kMixed16, u32, 16, strictConversion));
  EXPECT_EQ(Units(u32), Units(kMixed32));
  ASSERT_TRUE(ZepConvertUTF32ToUTF16(kMixed32, u16, 16, strictConversion));
  EXPECT_EQ(Units(u16), Units(kMixed16));
  ASSERT_TRUE(ZepConvertUTF16ToUTF8(kMixed16, u8, 32, strictConversion));
  EXPECT_STREQ(u8, kMixed8);
  ASSERT_TRUE(ZepConvertUTF32ToUTF8(kMixed32, u8, 32, strictConversion));
  EXPECT_STREQ(u8, kMixed8);
}

TEST(ZepUTF, TruncatesToTheBufferAndTerminates) {
  // The target keeps its last unit for the terminator; a character that
  // does not fit whole is not started.
  UTF16 u16[4];
  for (UTF16& u : u16) u = 0x7777;
  EXPECT_FALSE(ZepConvertUTF8ToUTF16(kMixed8, u16, 4, strictConversion));
  EXPECT_EQ(Units(u16), (std::vector<UTF16>{0x41, 0xE9, 0x20AC}));
  EXPECT_EQ(u16[3], 0);
  // The surrogate pair needs two units: with room for one it stops before.
  UTF16 u16b[5];
  EXPECT_FALSE(ZepConvertUTF8ToUTF16(kMixed8, u16b, 5, strictConversion));
  EXPECT_EQ(Units(u16b), (std::vector<UTF16>{0x41, 0xE9, 0x20AC}));

  char u8[6];
  memset(u8, 'x', sizeof(u8));
  EXPECT_FALSE(ZepConvertUTF32ToUTF8(kMixed32, u8, 6, strictConversion));
  EXPECT_STREQ(u8, "A\xC3\xA9");  // the 3-byte euro sign did not fit
  EXPECT_EQ(u8[5], 0);

  UTF32 u32[2];
  EXPECT_FALSE(ZepConvertUTF16ToUTF32(kMixed16, u32, 2, strictConversion));
  EXPECT_EQ(u32[0], 0x41u);
  EXPECT_EQ(u32[1], 0u);

  // One unit holds only the terminator; none is refused.
  EXPECT_FALSE(ZepConvertUTF8ToUTF32("A", u32, 1, strictConversion));
  EXPECT_EQ(u32[0], 0u);
  EXPECT_FALSE(ZepConvertUTF8ToUTF32("A", u32, 0, strictConversion));
}

TEST(ZepUTF, EmptyTextGivesZeroedBuffer) {
  UTF32 u32[4] = {9, 9, 9, 9};
  EXPECT_TRUE(ZepConvertUTF8ToUTF32("", u32, 4, strictConversion));
  for (UTF32 u : u32) EXPECT_EQ(u, 0u);
  const UTF16 empty16[] = {0};
  char u8[3] = {'x', 'x', 'x'};
  EXPECT_TRUE(ZepConvertUTF16ToUTF8(empty16, u8, 3, strictConversion));
  EXPECT_EQ(std::string(u8, 3), std::string(3, '\0'));
}

TEST(ZepUTF, IllegalInput) {
  UTF32 u32[8];
  UTF16 u16[8];
  char u8[16];
  struct Case {
    const char* text;
    std::vector<UTF32> before;  // what is converted ahead of the problem
  } bad8[] = {
      {"a\x80z", {'a'}},              // stray continuation byte
      {"a\xC0\xAFz", {'a'}},          // overlong form
      {"a\xED\xA0\x80z", {'a'}},      // encoded surrogate
      {"a\xF4\x90\x80\x80z", {'a'}},  // above U+10FFFF
      {"ab\xE2\x82", {'a', 'b'}},     // cut off at the end
  };
  for (const Case& c : bad8) {
    for (int flags : {strictConversion, lenientConversion}) {
      EXPECT_FALSE(ZepConvertUTF8ToUTF32(c.text, u32, 8, flags)) << c.text;
      EXPECT_EQ(Units(u32), c.before) << c.text;
    }
  }

  // Unpaired surrogates: refused when strict; lenient passes UTF-16 ones
  // through and replaces UTF-32 ones.
  const UTF16 lone16[] = {'a', 0xDC00, 'b', 0};
  EXPECT_FALSE(ZepConvertUTF16ToUTF32(lone16, u32, 8, strictConversion));
  EXPECT_EQ(Units(u32), (std::vector<UTF32>{'a'}));
  EXPECT_TRUE(ZepConvertUTF16ToUTF32(lone16, u32, 8, lenientConversion));
  EXPECT_EQ(Units(u32), (std::vector<UTF32>{'a', 0xDC00, 'b'}));
  const UTF16 cut16[] = {'a', 0xD834, 0};
  EXPECT_FALSE(ZepConvertUTF16ToUTF8(cut16, u8, 16, lenientConversion));
  EXPECT_STREQ(u8, "a");

  const UTF32 lone32[] = {'a', 0xD800, 'b', 0};
  EXPECT_FALSE(ZepConvertUTF32ToUTF16(lone32, u16, 8, strictConversion));
  EXPECT_TRUE(ZepConvertUTF32ToUTF16(lone32, u16, 8, lenientConversion));
  EXPECT_EQ(Units(u16), (std::vector<UTF16>{'a', 0xFFFD, 'b'}));
  const UTF32 huge32[] = {'a', 0x110000, 'b', 0};
  EXPECT_FALSE(ZepConvertUTF32ToUTF8(huge32, u8, 16, lenientConversion));
  EXPECT_STREQ(u8, "a\xEF\xBF\xBD" "b");

  EXPECT_TRUE(isLegalUTF8Sequence(reinterpret_cast<const UTF8*>("\xC3\xA9"),
                                  reinterpret_cast<const UTF8*>("\xC3\xA9") + 2));
  EXPECT_FALSE(isLegalUTF8Sequence(reinterpret_cast<const UTF8*>("\xC3\xA9"),
                                   reinterpret_cast<const UTF8*>("\xC3\xA9") + 1));
}

// Serves named texts from memory.
class FakeRez : public CZepRez {
 public:
  std::map<std::string, std::string> m_files;
  int Get(const char* name, BYTE** data, int* length, char**, int*) override {
    auto it = m_files.find(name ? name : "");
    if (it == m_files.end()) return 0;
    if (data) {
      *data = new BYTE[it->second.size() + 1];
      memcpy(*data, it->second.data(), it->second.size());
    }
    if (length) *length = static_cast<int>(it->second.size());
    return 1;
  }
};

TEST(ZepTranslate, NewObjectIsIdentity) {
  CZepTranslateCharsToUniCode table;
  for (DWORD c : {0u, 0x41u, 0xE9u, 0xFFFFu}) {
    EXPECT_EQ(table.ToUniCode(c), c);
    EXPECT_EQ(table.FromUniCode(c), c);
  }
  EXPECT_EQ(table.ToUniCode(0x10041), 0x41);  // only the low 16 bits count
  EXPECT_EQ(CZepTranslateCharsToUniCode::CalcVal('0', '0', 'e', '9'), 0x00E9);
}

TEST(ZepTranslate, LoadTableLines) {
  FakeRez rez;
  rez.m_files["TABLES/MAC.TXT"] =
      "0X00E9 , 0x00C9\r\n"           // capitals and blanks
      "0x0041,0x0042 0x0043,0x0044\n"  // a second entry on a line is ignored
      "0x0050,\n"                      // only the first half: nothing
      "0x0051\n"
      "\t0x0060,0x0061 trailing words\n"
      "junk 0x00zz0071,0x0072\n"  // misfits skipped: reads 0x0000,0x0072
      "0x0080,0x0081\n"
      "0x0080,0x0082";  // a later line wins
  CZepTranslateCharsToUniCode table;
  ASSERT_TRUE(table.LoadTable(&rez, "TABLES/MAC.TXT"));
  struct Case {
    DWORD code;
    WORD unicode;
  } cases[] = {
      {0x00E9, 0x00C9}, {0x0041, 0x0042}, {0x0043, 0x0043}, {0x0050, 0x0050}, {0x0051, 0x0051},
      {0x0060, 0x0061}, {0x0000, 0x0072}, {0x0071, 0x0071}, {0x0080, 0x0082},
  };
  for (const Case& c : cases) EXPECT_EQ(table.ToUniCode(c.code), c.unicode) << std::hex << c.code;

  // Reverse lookups find the lowest code; a value nobody maps to is 0xFFFF.
  EXPECT_EQ(table.FromUniCode(0x00C9), 0x00C9);  // 0xC9 itself still maps to 0xC9
  EXPECT_EQ(table.FromUniCode(0x0042), 0x0041);
  EXPECT_EQ(table.FromUniCode(0x00E9), 0xFFFF);
  EXPECT_EQ(table.FromUniCode(0x0082), 0x0080);
}

TEST(ZepTranslate, LoadFailures) {
  FakeRez rez;
  rez.m_files["EMPTY"] = "";
  CZepTranslateCharsToUniCode table;
  EXPECT_FALSE(table.LoadTable(nullptr, "X"));
  EXPECT_FALSE(table.LoadTable(&rez, nullptr));
  EXPECT_FALSE(table.LoadTable(&rez, "MISSING"));
  EXPECT_FALSE(table.LoadTable(&rez, "EMPTY"));
  EXPECT_EQ(table.ToUniCode(0x41), 0x41);
}

}  // namespace
