// The game's shared helpers: localised texts by key, number, money and time
// texts, clamped interpolation, timers, profile-string and registry values,
// digit strings, identifier texts and the operating-system services (web
// browser, clipboard, folders, text resources, the log).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "lib/info/ZepInfo.h"
#include "platform/Geometry.h"
#include "platform/WinTypes.h"

// Globals kept by the helpers.
extern DWORD g_dwIgnoreClickTime;
extern DWORD g_dwTimedSectionStart;
// The digit-group separator ("THOUSANDS_SEPARATOR", default ",").
extern char g_sThousandsSeparator[64];

// ---------------------------------------------------------------------------
// UTF-8 texts cut by bytes

// Copies src into dst of size bytes: at most size - 1 bytes, never ending
// inside a UTF-8 character; always terminated.
char* Utils_CopyUTF8(char* dst, const char* src, size_t size);
// Whether a typed character (a code point) may go into a name: printable,
// and drawn by the fonts the game writes names with (the boxes' "Primary"
// and the score name's "Comic"). Without fonts loaded every printable
// character passes.
bool Utils_IsTypeableChar(unsigned long ch);
// The largest length <= maxBytes at which text can be cut without splitting
// a UTF-8 character.
size_t Utils_UTF8CutLength(const char* text, size_t maxBytes);

// ---------------------------------------------------------------------------
// Information-file texts

const char* GetZepInfoStringByID(const char* type, const char* id, const char* field, const char* def);
int ZepInfoLoadString(const char* key, char* buffer, int length, const char* def);
char* CopyZepInfoString(char* buffer, int length, const char* type, const char* field, const char* def);
int ZepLoadZepInfoTryMetaFirst(CZepInfo* info, const char* name);

// The kinds of value a printf conversion takes, and of the arguments a
// caller passes; a language text is used as a format only when its
// conversions match the arguments one for one.
enum ZifArgKind { kZifArgInt = 0, kZifArgInt64, kZifArgDouble, kZifArgString, kZifArgPointer, kZifArgOther };

template <class T>
constexpr int ZifKindOf() {
  typedef typename std::decay<T>::type D;
  if (std::is_same<D, bool>::value) return kZifArgInt;
  if (std::is_integral<D>::value || std::is_enum<D>::value) return sizeof(D) <= 4 ? kZifArgInt : kZifArgInt64;
  if (std::is_floating_point<D>::value) return kZifArgDouble;
  if (std::is_convertible<D, const char*>::value) return kZifArgString;
  if (std::is_pointer<D>::value) return kZifArgPointer;
  return kZifArgOther;
}

// Passes strings (and objects that convert to one) on as plain pointers.
template <class T>
inline typename std::enable_if<std::is_convertible<const T&, const char*>::value, const char*>::type ZifPass(
    const T& value) {
  return static_cast<const char*>(value);
}
template <class T>
inline typename std::enable_if<!std::is_convertible<const T&, const char*>::value, const T&>::type ZifPass(
    const T& value) {
  return value;
}

// Whether the conversions of format match the argument kinds: every
// conversion has an argument of its kind, "%n", "*" widths and numbered
// arguments are refused. Extra arguments are allowed.
bool ZifFormatMatches(const char* format, const int* kinds, int count);
// The key's text (at most 254 characters, "" when missing), or "" with a log
// line naming the key when its conversions do not match.
const char* ZifGetCheckedFormat(const char* key, char* text, int size, const int* kinds, int count);

// Prints a format already checked against the arguments into buffer (size
// bytes, always terminated, cut on a character boundary).
template <class... Args>
int ZifPrintChecked(char* buffer, size_t size, const char* format, const Args&... args) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  int n = snprintf(buffer, size, format, ZifPass(args)...);
#pragma GCC diagnostic pop
  if (n < 0) {
    buffer[0] = 0;
    return 0;
  }
  if ((size_t)n < size) return n;
  size_t cut = Utils_UTF8CutLength(buffer, size - 1);
  buffer[cut] = 0;
  return (int)cut;
}

// Formats with the key's text into buffer (size bytes, always terminated).
// Returns the characters written, 0 for a null buffer or key.
template <class... Args>
int zifsnprintf(char* buffer, size_t size, const char* key, const Args&... args) {
  if (!buffer || !key || size == 0) return 0;
  const int kinds[sizeof...(Args) + 1] = {ZifKindOf<Args>()..., kZifArgOther};
  char text[256];
  const char* format = ZifGetCheckedFormat(key, text, sizeof(text), kinds, (int)sizeof...(Args));
  return ZifPrintChecked(buffer, size, format, args...);
}
// The same into a character array, sized by its type.
template <size_t N, class... Args>
int zifsprintf(char (&buffer)[N], const char* key, const Args&... args) {
  return zifsnprintf(buffer, N, key, args...);
}
// Formats with a language text already in hand (one the caller has built
// from texts): a text whose conversions do not match the arguments gives ""
// and a log line naming sName.
void Utils_LogTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
template <class... Args>
int zifsnprintf_text(char* buffer, size_t size, const char* text, const char* sName, const Args&... args) {
  if (!buffer || size == 0) return 0;
  const int kinds[sizeof...(Args) + 1] = {ZifKindOf<Args>()..., kZifArgOther};
  if (!text || !ZifFormatMatches(text, kinds, (int)sizeof...(Args))) {
    Utils_LogTrace("zifsprintf : the text of %s does not match its arguments\n", sName ? sName : "(null)");
    buffer[0] = 0;
    return 0;
  }
  return ZifPrintChecked(buffer, size, text, args...);
}
// Copies the key's text (at most 254 characters, "" when missing) into
// buffer (size bytes, always terminated); the buffer, or null for a null
// buffer or key.
char* zifstrncpy(char* buffer, size_t size, const char* key);
template <size_t N>
char* zifstrcpy(char (&buffer)[N], const char* key) {
  return zifstrncpy(buffer, N, key);
}

// ---------------------------------------------------------------------------
// Numbers and times as text (buffers: 64 bytes are always enough)

bool Utils_FormatNumberStringWithCommas(char* buffer, int value, const char* separator = nullptr);
bool Utils_FormatNumberStringWithCommas64(char* buffer, int64_t value, const char* separator = nullptr);
bool Utils_FormatMoneyString(char* buffer, int value);
int Utils_GetNumDigits(int value, bool grouped);
void Utils_SplitTimeFromMs(DWORD ms, int* hours, int* minutes, int* seconds);
void Utils_SplitTimeFromMs(DWORD ms, int* minutes, int* seconds);
bool Utils_FormatTimeFromMS(char* buffer, DWORD ms);
bool Utils_GetVersionNumbersFromString(const char* text, int* major, int* minor);
// The version as the player reads it: "1.2" of "v1.2.unl.mac" (the whole
// text stays what the servers are sent). The text itself when it holds no
// numbers. Returns buffer.
char* Utils_GetPlayerVersion(char* buffer, size_t size);
char* strrev(char* text);
bool Utils_AlphabetizeString(const char* source, char* destination);

// ---------------------------------------------------------------------------
// Arithmetic

int Utils_ScaleToRange(int x0, int x1, int y0, int y1, int x);
DWORD Utils_ScaleToRangeDword(DWORD x0, DWORD x1, DWORD y0, DWORD y1, DWORD x);
float Utils_ScaleToRangeFloat(float x0, float x1, float y0, float y1, float x);
double Utils_ScaleToRange(double x0, double x1, double y0, double y1, double x);
int64_t Utils_ScaleToRange(int64_t x0, int64_t x1, int64_t y0, int64_t y1, int64_t x);
COLORREF Utils_ScaleToRangeCOLORREF(DWORD x0, DWORD x1, COLORREF c0, COLORREF c1, DWORD x);
int Utils_GetPercentageInMultiple(int value, int percent, int multiple);
int Utils_Minimum(int a, int b, int c);
int Utils_LevenshteinDistance(const char* a, const char* b);
int Utils_CalcLettersPerMinute(int letters, DWORD ms);
void Utils_MakeRect(RECT* rect, int x, int y, int halfWidth, int halfHeight);
bool Utils_IsPointInRect(int x, int y, const RECT* rect);

// ---------------------------------------------------------------------------
// Timers and clocks

bool Utils_UpdateCountdownTimer(DWORD& timer, DWORD reset);
void Utils_AddIgnoreClickTime(DWORD ms);
bool Utils_IsIgnoringClicks();
void Utils_StartTimedSection();
DWORD Utils_StopTimedSection();
DWORD Utils_StopTimedSectionTrace(const char* label);
bool Utils_IsDemoPlay();

// ---------------------------------------------------------------------------
// Profile strings, registry values and digit strings

BOOL WritePrivateProfileInt64(LPCSTR section, LPCSTR key, int64_t value, LPCSTR file);
int64_t GetPrivateProfileInt64(LPCSTR section, LPCSTR key, int64_t def, LPCSTR file);
bool Utils_SetRegString(const char* valueName, const char* keyPath, const char* text);
bool Utils_GetRegString(const char* valueName, const char* keyPath, char* buffer, int length);
bool Utils_SetRegInt(const char* valueName, const char* keyPath, int value);
int Utils_GetRegInt(const char* valueName, const char* keyPath, int def);
// buffer must hold count * width + 1 characters.
void Utils_FillStringWithIntArray(char* buffer, const int* values, int count, int width);
void Utils_FillArrayWithIntString(const char* text, int* values, int count, int width);
void Utils_FillStringWithBoolArray(char* buffer, const bool* flags, int count);
void Utils_FillArrayWithBoolString(const char* text, bool* flags, int count);

// ---------------------------------------------------------------------------
// Identity, files and system services

// buffer: at least 48 bytes.
bool Utils_CreateGuid(char* buffer, bool plain);
// The identifier text of 16 given bytes (the layout Utils_CreateGuid uses).
bool Utils_FormatGuid(char* buffer, const unsigned char bytes[16], bool plain);
bool Utils_ExistFile(const char* path);
// Folder number 35: the per-user application data folder (512 bytes).
bool Utils_GetFolderPath(char* buffer, int folder, bool create);
bool Utils_BrowseWeb(const char* url);
bool Utils_BrowseWebFormal(const char* url);
bool Utils_IsValidEmail(const char* text);
// Copies at most length - 1 bytes of the clipboard's text (never splitting a
// UTF-8 character) and terminates the copy within the buffer.
bool Utils_GetClipboardText(char* buffer, int length);
bool Utils_SetClipboardText(const char* text);
// Text resources are loose files of that name in the resources folder.
char* Utils_GetResourceText(void* ignored, const char* name);
bool Utils_FreeResourceText(char* text);
bool Utils_FillResourceText(void* ignored, HWND windowOrControl, const char* name);
bool Utils_FillControlWithResourceText(void* ignored, HWND dialog, int itemId, const char* name);
bool Utils_ExtractResourceToFile(void* ignored, const char* name, const char* type, const char* path);
bool Utils_ExtractResourceToBuffer(void* ignored, const char* name, const char* type, DWORD* size);
void Utils_LogTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
int Utils_HeapDump(int flag);
int Utils_HeapSize(int flag, const char* label);

// The logged-in user's full name from the password database, else the login
// name, else $USER; false when none is found. Tests may replace the source.
bool Utils_GetSystemUserName(char* buffer, size_t size);
typedef bool (*SystemUserNameFn)(char* buffer, size_t size);
void Utils_SetSystemUserNameSource(SystemUserNameFn source);
