// Numbers, times, interpolation, timers, profile-string values and digit
// strings.
#include "game/app/GameUtils.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "lib/std/ZepStringUtils.h"
#include "platform/Profile.h"
#include "platform/WinTime.h"

// Tick count up to which clicks are ignored; Utils_AddIgnoreClickTime sets it and
// Utils_IsIgnoringClicks compares the clock against it.
DWORD g_dwIgnoreClickTime = 0;
// Tick count at the last Utils_StartTimedSection, subtracted by Utils_StopTimedSection.
DWORD g_dwTimedSectionStart = 0;
// The separator used by the number formatters whenever a caller passes null.
char g_sThousandsSeparator[64] = ",";

// ---------------------------------------------------------------------------
// UTF-8 texts cut by bytes

size_t Utils_UTF8CutLength(const char* text, size_t maxBytes) {
  if (!text) return 0;
  // Reading at most maxBytes + 1 bytes is enough to tell whether the text is longer than maxBytes,
  // without scanning the whole text.
  size_t len = strnlen(text, maxBytes + 1);
  if (len <= maxBytes) return len;
  size_t cut = maxBytes;
  // text[cut] would start the part that is dropped: back up while it lies
  // inside a character.
  while (cut > 0 && ((unsigned char)text[cut] & 0xC0) == 0x80) cut--;
  // Example: "a" followed by a two-byte character is three bytes; with maxBytes 2, text[2] is a
  // continuation byte, so cut backs up to 1 and only "a" is kept.
  return cut;
}

char* Utils_CopyUTF8(char* dst, const char* src, size_t size) {
  if (!dst || size == 0) return dst;
  if (!src) src = "";
  // size - 1 leaves room for the terminator, and memmove lets dst and src overlap.
  size_t n = Utils_UTF8CutLength(src, size - 1);
  memmove(dst, src, n);
  dst[n] = 0;
  return dst;
}

// ---------------------------------------------------------------------------
// Numbers and times as text

// Digits of a non-negative decimal text, a separator after every third digit
// from the right.
static void GroupDigits(char* buffer, const char* digits, const char* separator) {
  // Example: "1234567" becomes "1,234,567", because a separator goes after the digits that leave 6
  // and 3 digits still to come; buffer must hold the digits and every separator.
  size_t len = strlen(digits);
  size_t sepLen = strlen(separator);
  char* out = buffer;
  for (size_t i = 0; i < len; i++) {
    *out++ = digits[i];
    size_t remaining = len - 1 - i;
    if (remaining > 0 && remaining % 3 == 0) {
      memcpy(out, separator, sepLen);
      out += sepLen;
    }
  }
  *out = 0;
}

bool Utils_FormatNumberStringWithCommas64(char* buffer, int64_t value, const char* separator) {
  if (!buffer) return false;
  // Values below 1000, which include every negative value, are printed plainly and never grouped.
  if (value < 1000) {
    sprintf(buffer, "%lld", (long long)value);
    return true;
  }
  // The separator only matters once there are four or more digits, so it is looked up here.
  if (!separator) separator = g_sThousandsSeparator;
  char digits[32];
  snprintf(digits, sizeof(digits), "%lld", (long long)value);
  GroupDigits(buffer, digits, separator);
  return true;
}

bool Utils_FormatNumberStringWithCommas(char* buffer, int value, const char* separator) {
  if (!buffer) return false;
  if (value < 1000) {
    sprintf(buffer, "%i", value);
    return true;
  }
  // The int is widened to int64_t so that both overloads group the same way.
  return Utils_FormatNumberStringWithCommas64(buffer, value, separator);
}

bool Utils_FormatMoneyString(char* buffer, int value) {
  if (!buffer) return false;
  char number[128];
  // Example: 1234567 gives "$1,234,567"; a value below 1000 gives, for instance, "$999".
  Utils_FormatNumberStringWithCommas(number, value, nullptr);
  sprintf(buffer, "$%s", number);
  return true;
}

int Utils_GetNumDigits(int value, bool grouped) {
  // Widening before negating lets INT_MIN become positive; the count therefore never includes a
  // minus sign, and with grouped set it includes the separators.
  int64_t magnitude = value < 0 ? -(int64_t)value : (int64_t)value;
  char text[128];
  if (grouped) {
    Utils_FormatNumberStringWithCommas64(text, magnitude, nullptr);
  } else {
    snprintf(text, sizeof(text), "%lld", (long long)magnitude);
  }
  return (int)strlen(text);
}

void Utils_SplitTimeFromMs(DWORD ms, int* hours, int* minutes, int* seconds) {
  // Example: 3725000 ms gives total 3725 seconds, h = 1, minutes 62 - 60 = 2, seconds 5.
  int total = (int)(ms / 1000);
  int h = total / 3600;
  if (hours) *hours = h;
  if (minutes) *minutes = total / 60 - h * 60;
  if (seconds) *seconds = total % 60;
}

void Utils_SplitTimeFromMs(DWORD ms, int* minutes, int* seconds) {
  int total = (int)(ms / 1000);
  // With no hours field, minutes keep counting past 59; 3725000 ms gives 62 minutes and 5 seconds.
  if (minutes) *minutes = total / 60;
  if (seconds) *seconds = total % 60;
}

bool Utils_FormatTimeFromMS(char* buffer, DWORD ms) {
  if (!buffer) return false;
  int h, m, s;
  Utils_SplitTimeFromMs(ms, &h, &m, &s);
  // Under an hour the text is "MM:SS", for instance "02:05"; otherwise the hours come first
  // without padding, as in "1:02:05".
  if (h == 0) {
    sprintf(buffer, "%02i:%02i", m, s);
  } else {
    sprintf(buffer, "%i:%02i:%02i", h, m, s);
  }
  return true;
}

bool Utils_GetVersionNumbersFromString(const char* text, int* major, int* minor) {
  if (!text || !major || !minor) return false;
  size_t len = strlen(text);
  // Texts of two characters or fewer are refused; a text with a leading non-digit needs at least
  // four.
  if (len <= 2) return false;
  if (!isdigit((unsigned char)text[0])) {
    if (len < 4) return false;
    text++;
    len--;
  }
  *major = atoi(text);
  // The minor number starts after the major's digits and a one-character separator. Example: for
  // "v1.2.unl.mac", the 'v' is skipped, major is 1, offset 2, and atoi("2.unl.mac") gives minor 2;
  // "10.3" uses offset 3.
  size_t offset = *major > 9 ? 3 : 2;
  *minor = offset <= len ? atoi(text + offset) : 0;
  return true;
}

char* Utils_GetPlayerVersion(char* buffer, size_t size) {
  if (!buffer || size == 0) return buffer;
  int major = 0, minor = 0;
  // When no numbers can be read, the whole version text is shown as it stands.
  if (Utils_GetVersionNumbersFromString(g_sVersionString, &major, &minor))
    snprintf(buffer, size, "%d.%d", major, minor);
  else
    snprintf(buffer, size, "%s", g_sVersionString);
  return buffer;
}

char* strrev(char* text) {
  if (!text) return text;
  size_t len = strlen(text);
  // Swaps bytes from both ends toward the middle in place; the text's own pointer is returned.
  for (size_t i = 0; i < len / 2; i++) {
    char c = text[i];
    text[i] = text[len - 1 - i];
    text[len - 1 - i] = c;
  }
  return text;
}

bool Utils_AlphabetizeString(const char* source, char* destination) {
  if (!source || !source[0] || !destination) return false;
  size_t len = strlen(source);
  // The copy includes the terminator, and memmove allows destination to be source itself;
  // destination must hold len + 1 bytes.
  memmove(destination, source, len + 1);
  for (size_t i = 0; i + 1 < len; i++) {
    for (size_t j = i + 1; j < len; j++) {
      // An exchange sort by unsigned byte value: after pass i the smallest remaining byte sits at
      // i. Example: "cab" gives "abc".
      if ((unsigned char)destination[j] < (unsigned char)destination[i]) {
        char c = destination[i];
        destination[i] = destination[j];
        destination[j] = c;
      }
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Arithmetic

int Utils_ScaleToRange(int x0, int x1, int y0, int y1, int x) {
  // Inputs at or beyond either end are clamped to that end's output.
  if (x <= x0) return y0;
  if (x >= x1) return y1;
  int64_t span = x1 > x0 ? (int64_t)x1 - x0 : (int64_t)x0 - x1;
  int64_t offset = (int64_t)x - (x0 < x1 ? x0 : x1);
  // The 64-bit product cannot overflow for int inputs. Example: (0, 10, 100, 200, 5) gives 100 + 5
  // * 100 / 10 = 150; with y falling, (0, 10, 200, 100, 5) gives 200 - 50 = 150.
  if (y1 > y0) return (int)(y0 + offset * ((int64_t)y1 - y0) / span);
  return (int)(y0 - offset * ((int64_t)y0 - y1) / span);
}

DWORD Utils_ScaleToRangeDword(DWORD x0, DWORD x1, DWORD y0, DWORD y1, DWORD x) {
  if (x <= x0) return y0;
  if (x >= x1) return y1;
  DWORD span = x1 > x0 ? x1 - x0 : x0 - x1;
  DWORD offset = x - (x0 < x1 ? x0 : x1);
  // Both branches subtract the smaller y from the larger, so the unsigned difference never goes
  // below zero.
  if (y1 > y0) return y0 + offset * (y1 - y0) / span;
  return y0 - offset * (y0 - y1) / span;
}

float Utils_ScaleToRangeFloat(float x0, float x1, float y0, float y1, float x) {
  if (x <= x0) return y0;
  if (x >= x1) return y1;
  float span = x1 > x0 ? x1 - x0 : x0 - x1;
  float offset = x - (x0 < x1 ? x0 : x1);
  // The float forms follow the same steps as the integer ones, without truncation.
  if (y1 > y0) return y0 + offset * (y1 - y0) / span;
  return y0 - offset * (y0 - y1) / span;
}

double Utils_ScaleToRange(double x0, double x1, double y0, double y1, double x) {
  if (x <= x0) return y0;
  if (x >= x1) return y1;
  double span = x1 > x0 ? x1 - x0 : x0 - x1;
  double offset = x - (x0 < x1 ? x0 : x1);
  if (y1 > y0) return y0 + offset * (y1 - y0) / span;
  return y0 - offset * (y0 - y1) / span;
}

int64_t Utils_ScaleToRange(int64_t x0, int64_t x1, int64_t y0, int64_t y1, int64_t x) {
  if (x <= x0) return y0;
  if (x >= x1) return y1;
  // Wrapping arithmetic: values far beyond the game's never overflow into
  // undefined behaviour.
  uint64_t span = x1 > x0 ? (uint64_t)x1 - (uint64_t)x0 : (uint64_t)x0 - (uint64_t)x1;
  int64_t offset = (int64_t)((uint64_t)x - (uint64_t)(x0 < x1 ? x0 : x1));
  if (y1 > y0) {
    int64_t product = (int64_t)((uint64_t)offset * ((uint64_t)y1 - (uint64_t)y0));
    return (int64_t)((uint64_t)y0 + (uint64_t)(product / (int64_t)span));
  }
  int64_t product = (int64_t)((uint64_t)offset * ((uint64_t)y0 - (uint64_t)y1));
  return (int64_t)((uint64_t)y0 - (uint64_t)(product / (int64_t)span));
}

// Each of the low three bytes is interpolated on its own and the top byte of the result stays
// zero. Example: from 0x0000FF to 0x00FF00 at x = 5 of 0..10, the low channel gives 255 - 127 =
// 128 and the next gives 127, so 0x007F80.
COLORREF Utils_ScaleToRangeCOLORREF(DWORD x0, DWORD x1, COLORREF c0, COLORREF c1, DWORD x) {
  if (x <= x0) return c0;
  if (x >= x1) return c1;
  COLORREF result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    DWORD a = (c0 >> shift) & 0xFF, b = (c1 >> shift) & 0xFF;
    result |= (Utils_ScaleToRangeDword(x0, x1, a, b, x) & 0xFF) << shift;
  }
  return result;
}

int Utils_GetPercentageInMultiple(int value, int percent, int multiple) {
  // 100 percent returns the value exactly, without going through float.
  if (percent == 100) return value;
  float r = (float)value * (float)percent / 100.0f;
  // Example: value 250, percent 30, multiple 10 gives r = 75 and then 70; a multiple of 0 or less
  // only truncates.
  if (multiple > 0) return multiple * ((int)r / multiple);
  return (int)r;
}

int Utils_Minimum(int a, int b, int c) {
  int m = a < b ? a : b;
  return m < c ? m : c;
}

int Utils_LevenshteinDistance(const char* a, const char* b) {
  // A null or empty text gives -1 rather than a distance.
  if (!a || !b || !a[0] || !b[0]) return -1;
  size_t la = strlen(a), lb = strlen(b);
  // Two rows of the (la + 1) x (lb + 1) cost matrix, sized from the texts.
  std::vector<int> previous(lb + 1), current(lb + 1);
  for (size_t j = 0; j <= lb; j++) previous[j] = (int)j;
  for (size_t i = 1; i <= la; i++) {
    current[0] = (int)i;
    for (size_t j = 1; j <= lb; j++) {
      int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      // Each cell takes the cheapest of a deletion, an insertion, or a match or substitution.
      // After the swap below, previous holds the finished row, so previous[lb] is the distance at
      // the end; "kitten" against "sitting" gives 3.
      current[j] = Utils_Minimum(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost);
    }
    previous.swap(current);
  }
  return previous[lb];
}

int Utils_CalcLettersPerMinute(int letters, DWORD ms) {
  // Under one second gives 0. Example: 50 letters in 20000 ms gives 50 / 20 * 60 + 5 = 155.
  if (ms < 1000) return 0;
  float seconds = (float)ms / 1000.0f;
  return (int)((float)letters / seconds * 60.0f + 5.0f);
}

// The rectangle spans 2 * halfWidth by 2 * halfHeight around (x, y).
void Utils_MakeRect(RECT* rect, int x, int y, int halfWidth, int halfHeight) {
  if (!rect) return;
  rect->left = x - halfWidth;
  rect->right = x + halfWidth;
  rect->top = y - halfHeight;
  rect->bottom = y + halfHeight;
}

bool Utils_IsPointInRect(int x, int y, const RECT* rect) {
  if (!rect) return false;
  // Every edge counts as inside, including right and bottom.
  return rect->left <= x && x <= rect->right && rect->top <= y && y <= rect->bottom;
}

// ---------------------------------------------------------------------------
// Timers and clocks

bool Utils_UpdateCountdownTimer(DWORD& timer, DWORD reset) {
  // The frame time g_dwDeltaTime is subtracted once per call. Example: with timer 30 and delta 16,
  // the first call leaves 14 and returns false; the next call finds 14 <= 16, reloads reset and
  // returns true, dropping the remainder.
  if (timer > g_dwDeltaTime) {
    timer -= g_dwDeltaTime;
    return false;
  }
  timer = reset;
  return true;
}

// Stores an absolute deadline; clicks stay ignored while the clock has not passed it.
void Utils_AddIgnoreClickTime(DWORD ms) { g_dwIgnoreClickTime = GetTickCount() + ms; }

bool Utils_IsIgnoringClicks() { return GetTickCount() <= g_dwIgnoreClickTime; }

void Utils_StartTimedSection() { g_dwTimedSectionStart = GetTickCount(); }

// Unsigned subtraction still gives the elapsed milliseconds when the tick count has wrapped once
// in between.
DWORD Utils_StopTimedSection() { return GetTickCount() - g_dwTimedSectionStart; }

DWORD Utils_StopTimedSectionTrace(const char*) { return Utils_StopTimedSection(); }

// Any time the game is not active counts as demo play.
bool Utils_IsDemoPlay() { return !g_bGameActive; }

// ---------------------------------------------------------------------------
// Profile strings and registry values

BOOL WritePrivateProfileInt64(LPCSTR section, LPCSTR key, int64_t value, LPCSTR file) {
  char text[32];
  snprintf(text, sizeof(text), "%lld", (long long)value);
  return WritePrivateProfileString(section, key, text, file);
}

int64_t GetPrivateProfileInt64(LPCSTR section, LPCSTR key, int64_t def, LPCSTR file) {
  char defText[32], text[63];
  snprintf(defText, sizeof(defText), "%lld", (long long)def);
  GetPrivateProfileString(section, key, defText, text, sizeof(text), file);
  long long value = 0;
  // A text that does not begin with a number gives the default.
  if (sscanf(text, "%lld", &value) != 1) return def;
  return (int64_t)value;
}

bool Utils_SetRegString(const char* valueName, const char* keyPath, const char* text) {
  if (!valueName || !keyPath || !text) return false;
  // The key path serves as the section and the value name as the key in GAME_INI_NAME; the result
  // is true whenever all three pointers are given.
  WritePrivateProfileString(keyPath, valueName, text, GAME_INI_NAME);
  return true;
}

bool Utils_GetRegString(const char* valueName, const char* keyPath, char* buffer, int length) {
  if (!valueName || !buffer || length <= 0) return false;
  const char* section = keyPath ? keyPath : "";
  GetPrivateProfileString(section, valueName, "", buffer, (DWORD)length, nullptr);
  // Only a stored value counts: callers replace their own with it.
  return Profile_Exists(section, valueName) != 0;
}

bool Utils_SetRegInt(const char* valueName, const char* keyPath, int value) {
  char text[32];
  snprintf(text, sizeof(text), "%i", value);
  return Utils_SetRegString(valueName, keyPath, text);
}

int Utils_GetRegInt(const char* valueName, const char* keyPath, int def) {
  char text[60] = "";
  // A missing or empty stored value gives def; stored text that is not a number gives atoi's 0.
  if (!Utils_GetRegString(valueName, keyPath, text, sizeof(text)) || !text[0]) return def;
  return atoi(text);
}

// ---------------------------------------------------------------------------
// Digit strings

void Utils_FillStringWithIntArray(char* buffer, const int* values, int count, int width) {
  if (!buffer) return;
  buffer[0] = 0;
  if (!values || count <= 0 || width <= 0 || width > 18) return;
  // Every number takes exactly its width: a value too large for it is
  // clamped, so it cannot shift the numbers after it.
  int64_t top = 1;
  for (int i = 0; i < width; i++) top *= 10;
  // Example: width 3 gives top 1000, highest 999 and lowest -99, because the minus sign takes one
  // of the three places. So 1234 is written "999" and -5 is written "-05".
  int64_t highest = top - 1, lowest = -(top / 10 - 1);
  char format[16];
  // For width 3 this builds "%03lli", so every number is zero-padded to exactly width characters.
  snprintf(format, sizeof(format), "%%0%illi", width);
  char* out = buffer;
  for (int i = 0; i < count; i++) {
    int64_t v = values[i];
    if (v > highest) v = highest;
    if (v < lowest) v = lowest;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // sprintf's count moves out on, so the numbers follow one another with no separator, and the
    // final terminator ends the buffer.
    out += sprintf(out, format, (long long)v);
#pragma GCC diagnostic pop
  }
}

void Utils_FillArrayWithIntString(const char* text, int* values, int count, int width) {
  if (!text || !values || count <= 0 || width <= 0 || width > 18) return;
  size_t len = strlen(text);
  char group[20];
  for (int i = 0; i < count; i++) {
    size_t start = (size_t)i * (size_t)width;
    for (int k = 0; k < width; k++) {
      size_t at = start + (size_t)k;
      // A text shorter than the groups need is padded with '0' characters: a last group "12" of
      // width 3 reads as 120, and groups lying wholly past the end read as 0.
      group[k] = at < len ? text[at] : '0';
    }
    group[width] = 0;
    // strtoll also reads a sign, so "-05" comes back as -5.
    values[i] = (int)strtoll(group, nullptr, 10);
  }
}

void Utils_FillStringWithBoolArray(char* buffer, const bool* flags, int count) {
  if (!buffer) return;
  int i = 0;
  // With null flags or a count of 0 or less, only the terminator is written.
  for (; flags && i < count; i++) buffer[i] = flags[i] ? '1' : '0';
  buffer[i] = 0;
}

void Utils_FillArrayWithBoolString(const char* text, bool* flags, int count) {
  if (!text || !flags) return;
  size_t len = strlen(text);
  // Positions past the end of the text are false; any character other than '0' counts as true.
  for (int i = 0; i < count; i++) flags[i] = (size_t)i < len && text[i] != '0';
}
