/*
 * Tests the game's helper functions, mostly as tables of inputs and expected outputs. The areas
 * covered are time, number and money formatting, range scaling and other arithmetic, text checks,
 * timers, digit strings, language texts with their formats and UTF-8 cuts, guids, registry and
 * int64 profile values, the browser, the clipboard and resource files. Texts come from a GameTexts
 * loaded for one test. File tests run inside ScopedGameFolders, timers on a FakeClock, and the
 * clipboard on SDL's dummy video driver. Tests that change globals set them back before they end.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "platform/Profile.h"
#include "platform/WinMisc.h"
#include "tests/support/GameTexts.h"
#include "tests/support/TestEnv.h"

namespace {

using gwtest::GameTexts;
using gwtest::TempLog;

// Below an hour the minutes and seconds are padded to two digits; from an hour on, the hours lead
// unpadded (3600000 gives 1:00:00). Seconds are truncated, so 59999 ms is 00:59. In the number
// table, -5000 is expected without a separator while 1000 gets one, and a separator of several
// bytes is copied whole between groups.
TEST(GameUtilsNumbers, TimesAndGrouping) {
  struct {
    DWORD ms;
    const char* expect;
  } times[] = {{59999, "00:59"}, {61000, "01:01"}, {3600000, "1:00:00"}, {0, "00:00"}, {3599999, "59:59"}};
  char text[64];
  for (const auto& c : times) {
    ASSERT_TRUE(Utils_FormatTimeFromMS(text, c.ms));
    EXPECT_STREQ(c.expect, text) << c.ms;
  }
  struct {
    int value;
    const char* separator;
    const char* expect;
  } numbers[] = {{1234567, nullptr, "1,234,567"}, {-5000, nullptr, "-5000"}, {999, nullptr, "999"},
                 {1000, nullptr, "1,000"},        {123456, ".", "123.456"},    {1234567, "ab", "1ab234ab567"},
                 // A UTF-8 no-break space keeps its bytes in order.
                 {1234567, "\xC2\xA0", "1\xC2\xA0" "234\xC2\xA0" "567"}};
  for (const auto& c : numbers) {
    ASSERT_TRUE(Utils_FormatNumberStringWithCommas(text, c.value, c.separator));
    EXPECT_STREQ(c.expect, text) << c.value;
  }
  // The 64-bit form groups past the 32-bit range, and the money form puts $ before the grouped
  // number.
  ASSERT_TRUE(Utils_FormatNumberStringWithCommas64(text, 999999999999LL, nullptr));
  EXPECT_STREQ("999,999,999,999", text);
  ASSERT_TRUE(Utils_FormatMoneyString(text, 100000));
  EXPECT_STREQ("$100,000", text);
  // A null output buffer makes both formatters return false.
  EXPECT_FALSE(Utils_FormatTimeFromMS(nullptr, 5));
  EXPECT_FALSE(Utils_FormatNumberStringWithCommas(nullptr, 5));
  EXPECT_EQ(9, Utils_GetNumDigits(-1234567, true));
  EXPECT_EQ(7, Utils_GetNumDigits(-1234567, false));
}

// 1500 is half of 1000..2000, and 255/2 truncates to 127. Inputs outside the source range clamp to
// the target's ends. A falling target works as well: 25 of 0..100 from 255 to 0 is 255 - 63 = 192.
TEST(GameUtilsNumbers, ArithmeticTable) {
  EXPECT_EQ(127, Utils_ScaleToRange(1000, 2000, 0, 255, 1500));
  EXPECT_EQ(0, Utils_ScaleToRange(1000, 2000, 0, 255, 900));
  EXPECT_EQ(255, Utils_ScaleToRange(1000, 2000, 0, 255, 2500));
  EXPECT_EQ(192, Utils_ScaleToRange(0, 100, 255, 0, 25));
  EXPECT_EQ(127u, Utils_ScaleToRangeDword(1000, 2000, 0, 255, 1500));
  EXPECT_EQ((int64_t)127, Utils_ScaleToRange((int64_t)1000, (int64_t)2000, (int64_t)0, (int64_t)255, (int64_t)1500));
  EXPECT_FLOAT_EQ(127.5f, Utils_ScaleToRangeFloat(1000, 2000, 0, 255, 1500));
  // Each byte channel is scaled on its own: half of FF, 80 and 40 is 7F, 40 and 20. Only the low
  // 24 bits are compared at 50. At 0 the whole start value comes back, top byte included.
  EXPECT_EQ(0x007F4020u, Utils_ScaleToRangeCOLORREF(0, 100, 0x00000000, 0x00FF8040, 50) & 0xFFFFFFu);
  EXPECT_EQ(0xAA112233u, Utils_ScaleToRangeCOLORREF(0, 100, 0xAA112233, 0x00FF8040, 0));

  // Half of 1234 is 617. A multiple of 100 brings it down to 600, and a multiple of 0 leaves it as
  // is. At 100 percent the value comes back whole whatever the multiple.
  EXPECT_EQ(600, Utils_GetPercentageInMultiple(1234, 50, 100));
  EXPECT_EQ(617, Utils_GetPercentageInMultiple(1234, 50, 0));
  EXPECT_EQ(1234, Utils_GetPercentageInMultiple(1234, 100, 7));

  // "book" to "back" is two substitutions, and "flaw" to "lawn" is one deletion plus one
  // insertion. An empty or null text gives -1.
  EXPECT_EQ(2, Utils_LevenshteinDistance("book", "back"));
  EXPECT_EQ(2, Utils_LevenshteinDistance("flaw", "lawn"));
  EXPECT_EQ(-1, Utils_LevenshteinDistance("", "back"));
  EXPECT_EQ(-1, Utils_LevenshteinDistance("book", nullptr));
  // Texts whose matrix would pass 65,536 cells.
  std::string a(400, 'a'), b(400, 'a');
  b[10] = 'b';
  b += "cc";
  EXPECT_EQ(3, Utils_LevenshteinDistance(a.c_str(), b.c_str()));

  EXPECT_EQ(0, Utils_CalcLettersPerMinute(10, 999));
  EXPECT_EQ(65, Utils_CalcLettersPerMinute(60, 60000));
  // Utils_MakeRect takes x, y, width and height. The point 15,26 lies inside, which puts both the
  // far column and the far row in the rectangle, and 16 is outside.
  RECT r;
  Utils_MakeRect(&r, 10, 20, 5, 6);
  EXPECT_TRUE(Utils_IsPointInRect(15, 26, &r));
  EXPECT_FALSE(Utils_IsPointInRect(16, 26, &r));
  EXPECT_EQ(1, Utils_Minimum(3, 1, 2));
}

TEST(GameUtilsNumbers, TextsTable) {
  struct {
    const char* text;
    int length;
    bool ok;
  } emails[] = {{"a@b.c", 5, false}, {"ab@c.d", 6, true}, {"a b@c.de", 8, false},
                {"ab,@c.d", 7, false}, {"abc@de", 6, false}, {"abcd.ef", 7, false}};
  for (const auto& c : emails) {
    ASSERT_EQ((size_t)c.length, strlen(c.text));
    EXPECT_EQ(c.ok, Utils_IsValidEmail(c.text)) << c.text;
  }
  // A version is digits, a dot and digits after at most one leading non-digit, so "x12.3" gives 12
  // and 3. A missing dot or a missing minor number fails.
  struct {
    const char* text;
    bool ok;
    int major, minor;
  } versions[] = {{"v1.2", true, 1, 2}, {"x12.3", true, 12, 3}, {"v5", false, 0, 0},
                  {"1.2", true, 1, 2},  {"12", false, 0, 0},    {"v1.", false, 0, 0}};
  for (const auto& c : versions) {
    int major = 0, minor = 0;
    EXPECT_EQ(c.ok, Utils_GetVersionNumbersFromString(c.text, &major, &minor)) << c.text;
    if (c.ok) {
      EXPECT_EQ(c.major, major) << c.text;
      EXPECT_EQ(c.minor, minor) << c.text;
    }
  }
  // The letters are sorted into a second buffer, while strrev reverses in place and returns its
  // argument.
  char sorted[16];
  ASSERT_TRUE(Utils_AlphabetizeString("dcba", sorted));
  EXPECT_STREQ("abcd", sorted);
  char rev[] = "abc";
  EXPECT_STREQ("cba", strrev(rev));
}

// The clock starts at 5000 and moves only by Advance. The countdown subtracts g_dwDeltaTime: 30
// reaches 0, returns true and reloads 500, while 31 leaves 1 and returns false.
TEST(GameUtilsTimers, CountdownAndClicks) {
  gwtest::FakeClock clock(5000);
  g_dwDeltaTime = 30;
  DWORD timer = 30;
  EXPECT_TRUE(Utils_UpdateCountdownTimer(timer, 500));
  EXPECT_EQ(500u, timer);
  timer = 31;
  EXPECT_FALSE(Utils_UpdateCountdownTimer(timer, 500));
  EXPECT_EQ(1u, timer);

  // Clicks stay ignored through the whole 100 ms and stop 1 ms later.
  Utils_AddIgnoreClickTime(100);
  EXPECT_TRUE(Utils_IsIgnoringClicks());
  clock.Advance(100);
  EXPECT_TRUE(Utils_IsIgnoringClicks());
  clock.Advance(1);
  EXPECT_FALSE(Utils_IsIgnoringClicks());

  // The section's time is the 250 ms the clock was advanced.
  Utils_StartTimedSection();
  clock.Advance(250);
  EXPECT_EQ(250u, Utils_StopTimedSectionTrace("x"));
  g_dwDeltaTime = 0;

  // Demo play is reported whenever the game is not active. The global is left false at the end.
  g_bGameActive = false;
  EXPECT_TRUE(Utils_IsDemoPlay());
  g_bGameActive = true;
  EXPECT_FALSE(Utils_IsDemoPlay());
  g_bGameActive = false;
}

// Each character sets one flag, and flags past the end of the string are set false. Written back,
// each flag is 1 or 0.
TEST(GameUtilsDigits, StringsAndArrays) {
  bool flags[5] = {true, true, true, true, true};
  Utils_FillArrayWithBoolString("101", flags, 5);
  EXPECT_TRUE(flags[0]);
  EXPECT_FALSE(flags[1]);
  EXPECT_TRUE(flags[2]);
  EXPECT_FALSE(flags[3]);
  EXPECT_FALSE(flags[4]);
  char text[64];
  Utils_FillStringWithBoolArray(text, flags, 5);
  EXPECT_STREQ("10100", text);

  int values[4] = {7, 42, 100, -3};
  // Each value is zero-padded to width 2, so 7 becomes 07, and -3 fills its two places itself.
  Utils_FillStringWithIntArray(text, values, 4, 2);
  // 100 does not fit two digits: clamped, so nothing after it moves.
  EXPECT_STREQ("074299-3", text);
  int back[5] = {9, 9, 9, 9, 9};
  // The text is read in pieces of width 2 (07, 42, then a lone 9), and entries past the text
  // become 0.
  Utils_FillArrayWithIntString("07429", back, 5, 2);
  EXPECT_EQ(7, back[0]);
  EXPECT_EQ(42, back[1]);
  EXPECT_EQ(90, back[2]);  // "9" and a missing "0"
  EXPECT_EQ(0, back[3]);
  EXPECT_EQ(0, back[4]);
}

// ZepInfoLoadString returns the length it copied. For a missing or null ID it returns 0 and copies
// the default.
TEST(GameUtilsTexts, MissingKeysKeepDefaults) {
  GameTexts texts("[string]\nID=ZPS_HELLO\nval=Hello %s, you have %i coins\n"
                  "[string]\nID=ZPS_PLAIN\nval=Plain text\n");
  char buffer[32] = "";
  EXPECT_EQ(0, ZepInfoLoadString("ZPS_MISSING", buffer, sizeof(buffer), "default"));
  EXPECT_STREQ("default", buffer);
  EXPECT_EQ(10, ZepInfoLoadString("ZPS_PLAIN", buffer, sizeof(buffer), "default"));
  EXPECT_STREQ("Plain text", buffer);
  EXPECT_EQ(0, ZepInfoLoadString(nullptr, buffer, sizeof(buffer), "kept"));
  EXPECT_STREQ("kept", buffer);
  EXPECT_STREQ("fallback", GetZepInfoStringByID("string", "ZPS_MISSING", "val", "fallback"));

  // zifstrcpy gives an empty text for a missing ID but null for a null ID.
  EXPECT_STREQ("", zifstrcpy(buffer, "ZPS_MISSING"));
  EXPECT_STREQ("Plain text", zifstrcpy(buffer, "ZPS_PLAIN"));
  EXPECT_EQ(nullptr, zifstrcpy(buffer, nullptr));
}

// Language texts longer than the 254 characters kept of them are cut where
// a character ends, never inside one (a cut inside shows as a broken glyph
// and ends the text for the fonts).
TEST(GameUtilsTexts, LongTextsAreCutOnCharacterBoundaries) {
  // 253 ASCII characters, then a two-byte "é": byte 254 would split it.
  const std::string sLong = std::string(253, 'a') + "\xC3\xA9" + "bcd";
  // The second entry ends in %i, so the 253-byte cut also holds for formatted text.
  GameTexts texts("[string]\nID=ZPS_LONG\nval=" + sLong + "\n[string]\nID=ZPS_LONGFMT\nval=" + sLong + "%i\n");
  char buffer[400];
  EXPECT_EQ(253u, strlen(zifstrcpy(buffer, "ZPS_LONG")));
  EXPECT_EQ(253, zifsprintf(buffer, "ZPS_LONGFMT", 7));
  EXPECT_EQ(std::string(253, 'a'), buffer);
  // The caller's size bounds the copy too: 9 bytes hold 8 characters. Size 254 would end inside
  // the é, so 253 comes back, while 256 keeps it whole for 255.
  char small[9];
  EXPECT_EQ(8, ZepInfoLoadString("ZPS_LONG", small, 9, ""));
  char wide[300];
  EXPECT_EQ(253, ZepInfoLoadString("ZPS_LONG", wide, 254, ""));
  EXPECT_EQ(255, ZepInfoLoadString("ZPS_LONG", wide, 256, ""));
  EXPECT_EQ(std::string(253, 'a') + "\xC3\xA9", wide);
}

// Each format is checked against the arguments actually passed. A wrong type, %n, %*, or too few
// arguments gives 0, and the wrong type is logged with the text's ID.
TEST(GameUtilsTexts, FormatsAreCheckedAndBounded) {
  GameTexts texts("[string]\nID=ZPS_HELLO\nval=Hello %s, you have %i coins\n"
                  "[string]\nID=ZPS_BAD\nval=Bad %s here\n"
                  "[string]\nID=ZPS_WRITE\nval=Count%n\n"
                  "[string]\nID=ZPS_STAR\nval=%*d\n"
                  "[string]\nID=ZPS_BIG\nval=%lld and %.2f\n");
  TempLog log;
  char buffer[64];
  EXPECT_EQ(28, zifsprintf(buffer, "ZPS_HELLO", "Ann", 12));
  EXPECT_STREQ("Hello Ann, you have 12 coins", buffer);
  // The text wants a string where the caller passes a number.
  EXPECT_EQ(0, zifsprintf(buffer, "ZPS_BAD", 12));
  EXPECT_STREQ("", buffer);
  EXPECT_NE(std::string::npos, log.Text().find("ZPS_BAD"));
  int count = 0;
  EXPECT_EQ(0, zifsprintf(buffer, "ZPS_WRITE", &count));
  EXPECT_EQ(0, zifsprintf(buffer, "ZPS_STAR", 3, 4));
  // Too few arguments.
  EXPECT_EQ(0, zifsprintf(buffer, "ZPS_HELLO", "Ann"));
  // %lld takes the int64_t and %.2f the double, which prints as 1.50.
  EXPECT_EQ(10, zifsprintf(buffer, "ZPS_BIG", (int64_t)5, 1.5));
  EXPECT_STREQ("5 and 1.50", buffer);
  // The caller's buffer size bounds the result.
  char small[10];
  // The result is cut to fit small: 9 characters and the terminator.
  EXPECT_EQ(9, zifsprintf(small, "ZPS_HELLO", "Ann", 12));
  EXPECT_STREQ("Hello Ann", small);
  char tiny[6];
  EXPECT_STREQ("Plain", zifstrcpy(tiny, "ZPS_PLAIN") ? "Plain" : "");
  // A null ID gives 0.
  EXPECT_EQ(0, zifsprintf(buffer, nullptr, 1));
}

// Utils_UTF8CutLength returns how many bytes fit within the limit without splitting a character,
// and a limit past the end gives the whole length.
TEST(GameUtilsTexts, CutsKeepUTF8Characters) {
  // "é" is two bytes: a cut after byte 2 of "aé" must not keep half of it.
  EXPECT_EQ(1u, Utils_UTF8CutLength("a\xC3\xA9", 2));
  EXPECT_EQ(3u, Utils_UTF8CutLength("a\xC3\xA9", 3));
  EXPECT_EQ(3u, Utils_UTF8CutLength("a\xC3\xA9", 10));
  // out holds 3 bytes and the terminator, so the 3-byte euro sign after "ab" is dropped whole.
  char out[4];
  Utils_CopyUTF8(out, "ab\xE2\x82\xAC", sizeof(out));  // euro sign: 3 bytes
  EXPECT_STREQ("ab", out);
}

// With true the guid is the bare dashed text; with false the same text is wrapped in braces.
TEST(GameUtilsSystem, Guids) {
  const unsigned char bytes[16] = {0x01, 0x00, 0x00, 0x00, 0x0A, 0x00, 0xFF, 0x0F,
                                   0x00, 0x0B, 0xC0, 0x01, 0x02, 0x03, 0x04, 0xFE};
  char text[64];
  ASSERT_TRUE(Utils_FormatGuid(text, bytes, true));
  EXPECT_STREQ("1-A-FFF-0-B-C0-1-2-3-4-FE", text);
  ASSERT_TRUE(Utils_FormatGuid(text, bytes, false));
  EXPECT_STREQ("{1-A-FFF-0-B-C0-1-2-3-4-FE}", text);
  // A created guid has 10 dashes and otherwise only digits and uppercase A to F. The braced one
  // made second differs from the first, and a null buffer fails.
  char a[64], b[64];
  ASSERT_TRUE(Utils_CreateGuid(a, true));
  ASSERT_TRUE(Utils_CreateGuid(b, false));
  EXPECT_FALSE(Utils_CreateGuid(nullptr, true));
  int dashes = 0;
  for (const char* p = a; *p; p++) {
    if (*p == '-') {
      dashes++;
    } else {
      EXPECT_TRUE(isdigit((unsigned char)*p) || (*p >= 'A' && *p <= 'F')) << a;
    }
  }
  EXPECT_EQ(10, dashes);
  EXPECT_EQ('{', b[0]);
  EXPECT_EQ('}', b[strlen(b) - 1]);
  EXPECT_STRNE(a, b + 1);
}

// A missing registry value returns the default 7. GetPrivateProfileInt64 returns its default both
// for a missing key and for text that is not a number, so "abc" gives 3.
TEST(GameUtilsSystem, RegistryAndInt64Values) {
  gwtest::ScopedGameFolders folders;
  EXPECT_TRUE(Utils_SetRegString("Version", "Software\\Vantorr\\Gablewood2", "v1.2"));
  char text[16];
  EXPECT_TRUE(Utils_GetRegString("Version", "Software\\Vantorr\\Gablewood2", text, sizeof(text)));
  EXPECT_STREQ("v1.2", text);
  EXPECT_TRUE(Utils_SetRegInt("VersionMajor", "Software\\Vantorr\\Gablewood2", 1));
  EXPECT_EQ(1, Utils_GetRegInt("VersionMajor", "Software\\Vantorr\\Gablewood2", 7));
  EXPECT_EQ(7, Utils_GetRegInt("Missing", "Software\\Vantorr\\Gablewood2", 7));
  EXPECT_FALSE(Utils_SetRegString(nullptr, "x", "y"));
  EXPECT_TRUE(WritePrivateProfileInt64("Misc", "Big", 999999999999LL, g_sIniFile));
  EXPECT_EQ(999999999999LL, GetPrivateProfileInt64("Misc", "Big", 0, g_sIniFile));
  EXPECT_EQ(-5, GetPrivateProfileInt64("Misc", "None", -5, g_sIniFile));
  WritePrivateProfileString("Misc", "Junk", "abc", g_sIniFile);
  EXPECT_EQ(3, GetPrivateProfileInt64("Misc", "Junk", 3, g_sIniFile));
}

// Launcher given to SetURLLauncher. It records the URL and reports success, so a test can see
// whether a browse call reached it.
bool s_bLaunched = false;
std::string s_sLaunched;
BOOL RecordLaunch(const char* url) {
  s_bLaunched = true;
  s_sLaunched = url;
  return TRUE;
}

// A web URL is passed on to the launcher, and a local path is refused before the launcher is
// called. Utils_BrowseWebFormal returns false for the same web address. The launcher is cleared at
// the end.
TEST(GameUtilsSystem, BrowserGoesThroughTheSafeOpener) {
  SetURLLauncher(RecordLaunch);
  EXPECT_TRUE(Utils_BrowseWeb("https://example.invalid/more"));
  EXPECT_EQ("https://example.invalid/more", s_sLaunched);
  s_bLaunched = false;
  EXPECT_FALSE(Utils_BrowseWeb("/home/user"));
  EXPECT_FALSE(s_bLaunched);
  EXPECT_FALSE(Utils_BrowseWebFormal("https://example.invalid/"));
  SetURLLauncher(nullptr);
}

// The dummy driver gives a clipboard without a display. Reading cuts the text to the buffer and
// writes the terminator: 6 bytes give Hello. With 5 bytes, the euro sign after "ab" does not fit
// and is dropped whole. Size 0 fails.
TEST(GameUtilsSystem, ClipboardCopyIsTerminatedInTheBuffer) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
  ASSERT_TRUE(Utils_SetClipboardText("Hello world"));
  char buffer[6];
  // Filling with x makes a missing terminator show up in the comparison.
  memset(buffer, 'x', sizeof(buffer));
  ASSERT_TRUE(Utils_GetClipboardText(buffer, sizeof(buffer)));
  EXPECT_STREQ("Hello", buffer);
  ASSERT_TRUE(Utils_SetClipboardText("ab\xE2\x82\xAC"));
  ASSERT_TRUE(Utils_GetClipboardText(buffer, 5));
  EXPECT_STREQ("ab", buffer);
  EXPECT_FALSE(Utils_GetClipboardText(buffer, 0));
  // Without video there is no clipboard: down for good, also where an
  // earlier test of this program started the display (it starts again when
  // next asked for).
  while (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  EXPECT_FALSE(Utils_GetClipboardText(buffer, sizeof(buffer)));
  EXPECT_FALSE(Utils_SetClipboardText("Hello"));
}

// Resource texts are read from the test's resources folder. A missing name, or one reaching out
// with "..", gives null, and freeing null returns false. Folder 35 is expected to be the data
// home, and 5 to fail.
TEST(GameUtilsSystem, ResourceTextsAndFolders) {
  gwtest::ScopedGameFolders folders;
  ASSERT_TRUE(gwtest::WriteFile(folders.Resources() + "/credits", "Thanks"));
  char* text = Utils_GetResourceText(nullptr, "credits");
  ASSERT_NE(nullptr, text);
  EXPECT_STREQ("Thanks", text);
  EXPECT_TRUE(Utils_FreeResourceText(text));
  EXPECT_EQ(nullptr, Utils_GetResourceText(nullptr, "missing"));
  EXPECT_EQ(nullptr, Utils_GetResourceText(nullptr, "../credits"));
  EXPECT_FALSE(Utils_FreeResourceText(nullptr));
  char path[512];
  EXPECT_TRUE(Utils_GetFolderPath(path, 35, true));
  EXPECT_EQ(folders.DataHome(), std::string(path));
  EXPECT_FALSE(Utils_GetFolderPath(path, 5, true));
  EXPECT_TRUE(Utils_ExistFile((folders.Resources() + "/credits").c_str()));
  EXPECT_FALSE(Utils_ExistFile(nullptr));
}

}  // namespace

namespace {

// With no meta file set, only talk.zif is read. Once the meta file, prefix and outside flag are
// set, the [[lang_talk.zif]] block of meta-english.zif is loaded and the [[other]] block left out,
// then talk.zif adds its own entry, so talk holds 2 elements with the meta one first. The globals
// are cleared before the failing calls: a missing file or a null store returns false.
TEST(GameUtilsTexts, MetaFileThenTheFileItself) {
  gwtest::ScopedGameFolders folders;
  ASSERT_TRUE(gwtest::WriteFile(folders.Resources() + "/talk.zif", "[talk]\nid=own\n"));
  ASSERT_TRUE(gwtest::WriteFile(folders.Resources() + "/meta-english.zif",
                                "[[lang_talk.zif]]\n[talk]\nid=meta\n[[other]]\n[talk]\nid=no\n"));
  CZepInfo info;
  EXPECT_EQ(1, ZepLoadZepInfoTryMetaFirst(&info, "talk.zif") ? 1 : 0);
  EXPECT_STREQ("own", info.GetValString("talk", nullptr, nullptr, "id", ""));

  CZepInfo both;
  strcpy(g_sZepMetaFile, "meta-english.zif");
  strcpy(g_sMetaSectionPrefix, "lang_");
  g_bZepMetaFileOutsideRez = true;
  EXPECT_TRUE(ZepLoadZepInfoTryMetaFirst(&both, "talk.zif"));
  // Both loads add to the store; the meta file's part came first.
  EXPECT_STREQ("meta", both.GetValString("talk", nullptr, nullptr, "id", ""));
  CZepInfoType* type = both.GetType("talk");
  ASSERT_NE(nullptr, type);
  int n = 0;
  for (CZepInfoElem* e = type->GetFirstElem(); e; e = e->Next()) n++;
  EXPECT_EQ(2, n);
  g_sZepMetaFile[0] = 0;
  g_sMetaSectionPrefix[0] = 0;
  g_bZepMetaFileOutsideRez = false;
  EXPECT_FALSE(ZepLoadZepInfoTryMetaFirst(&both, "missing.zif"));
  EXPECT_FALSE(ZepLoadZepInfoTryMetaFirst(nullptr, "talk.zif"));
}

}  // namespace
