// The casual pass sign's time text, built from the language texts: each
// text is a format for its number and goes through the checked formatter,
// so a translation with the wrong conversions loses its part, not the game.
#include <gtest/gtest.h>

#include <string>

#include "game/hints/Signs.h"
#include "tests/support/GameTexts.h"

namespace {

std::string Texts(const char* sHours, const char* sSeconds) {
  std::string s;
  auto Add = [&](const char* sKey, const char* sVal) {
    s += std::string("[string]\nID=") + sKey + "\nval=" + sVal + "\n";
  };
  Add("ZPS_HOURS", sHours);
  Add("ZPS_HOUR", "%i hour");
  Add("ZPS_MINUTES", "%i minutes");
  Add("ZPS_MINUTE", "%i minute");
  Add("ZPS_SECONDS", sSeconds);
  Add("ZPS_SECOND", "%i second");
  Add("ZPS_AND", "and");
  return s;
}

std::string TimeText(DWORD dwMillis, size_t nSize = 128) {
  char s[128];
  Sign_FormatEndlessTime(s, nSize, dwMillis);
  return s;
}

TEST(SignTimeText, HoursMinutesAndSecondsInWords) {
  gwtest::GameTexts texts(Texts("%i hours", "%i seconds"));
  struct Case {
    DWORD dwMillis;
    const char* sText;
  } cases[] = {
      {3605000, "1 hour, 0 minutes and 5 seconds"},
      {7322999, "2 hours, 2 minutes and 2 seconds"},
      {61000, "1 minute and 1 second"},
      {0, "0 minutes and 0 seconds"},
      {59999, "0 minutes and 59 seconds"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.sText, TimeText(c.dwMillis)) << c.dwMillis;
  // A short buffer is cut, never overrun.
  EXPECT_EQ("1 hour, 0 m", TimeText(3605000, 12));
}

TEST(SignTimeText, TextsWithTheWrongConversionsLoseOnlyTheirPart) {
  gwtest::TempLog log;
  gwtest::GameTexts texts(Texts("%s hours", "%n%i seconds"));
  EXPECT_EQ("2 minutes and ", TimeText(7322000));
  EXPECT_NE(std::string::npos, log.Text().find("ZPS_HOURS"));
  EXPECT_NE(std::string::npos, log.Text().find("ZPS_SECONDS"));
}

// The sentence under a casual win ends with one full stop, whether the
// text ends with its own or not.
TEST(SignTimeText, TheSentenceEndsWithOneStop) {
  struct Case {
    const char* sText;
    const char* sExpect;
  } cases[] = {
      {"You built this town in %s.", "You built this town in 1 minute and 12 seconds."},
      {"You built this town in %s", "You built this town in 1 minute and 12 seconds."},
      {"Done in %s!", "Done in 1 minute and 12 seconds!"},
  };
  for (const Case& c : cases) {
    gwtest::GameTexts texts(Texts("%i hours", "%i seconds") + "[string]\nID=ZPS_ENDLESS_LEVEL_TIME\nval=" + c.sText +
                            "\n");
    char s[256];
    Sign_FormatEndlessSentence(s, sizeof(s), 72000);
    EXPECT_STREQ(c.sExpect, s) << c.sText;
  }
}

}  // namespace
