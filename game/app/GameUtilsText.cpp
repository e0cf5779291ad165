// Localised texts by key and the checks that keep a language file's format
// texts within the caller's arguments and buffers.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "lib/font/ZepText.h"
#include "lib/std/ZepStringUtils.h"

const char* GetZepInfoStringByID(const char* type, const char* id, const char* field, const char* def) {
  // Finds the record of the given type whose "ID" field equals id and returns its field. def comes
  // back when there is no such value.
  return g_ZepInfo.GetValString(type, "ID", id, field, def);
}

int ZepInfoLoadString(const char* key, char* buffer, int length, const char* def) {
  // Once buffer is valid, it holds def (or empty) when the key or its text is missing, but the
  // return is 0 in that case. Otherwise the return is the byte length of the loaded text, which is
  // also 0 for an empty text.
  if (!buffer || length <= 0) return 0;
  // Texts are cut on character boundaries, never inside a UTF-8 character.
  Utils_CopyUTF8(buffer, def ? def : "", (size_t)length);
  if (!key) return 0;
  const char* text = g_ZepInfo.GetValString("string", "ID", key, "val", nullptr);
  if (!text) return 0;
  Utils_CopyUTF8(buffer, text, (size_t)length);
  return (int)strlen(buffer);
}

bool Utils_IsTypeableChar(unsigned long ch) {
  // Control codes, DEL, the C1 range, UTF-16 surrogates and values past U+10FFFF are never
  // typeable.
  if (ch < 32 || ch == 127 || (ch >= 0x80 && ch < 0xA0) || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF)
    return false;
  // Without fonts (nothing is drawn) there is nothing to ask.
  if (ch < 127 || !g_ZepText.GetFirstFont()) return true;
  // Above ASCII, a character counts only when both the Primary and Comic fonts draw it.
  return g_ZepText.FontDrawsChar("Primary", ch) && g_ZepText.FontDrawsChar("Comic", ch);
}

char* CopyZepInfoString(char* buffer, int length, const char* type, const char* field, const char* def) {
  if (!buffer || length < 0) return nullptr;
  // A length of 0 leaves buffer unchanged.
  if (length == 0) return buffer;
  const char* text = g_ZepInfo.GetValString(type, nullptr, nullptr, field, def);
  Utils_CopyUTF8(buffer, text, (size_t)length);
  return buffer;
}

int ZepLoadZepInfoTryMetaFirst(CZepInfo* info, const char* name) {
  if (!info || !name) return 0;
  // When a meta file is named, the section made of the prefix plus name is loaded first. It comes
  // from the resource archive, or with no archive when the meta file lies outside it. Then name
  // itself is loaded from the archive, and only that second load's result is returned.
  if (g_sZepMetaFile[0]) {
    char section[1280];
    snprintf(section, sizeof(section), "%s%s", g_sMetaSectionPrefix, name);
    info->Load(section, g_bZepMetaFileOutsideRez ? nullptr : g_pZepRez, g_sZepMetaFile);
  }
  return info->Load(name, g_pZepRez);
}

// One conversion of a printf format: its argument kind, or -1 for "%%", or
// -2 for something we do not accept. pos moves past it.
static int ParseConversion(const char* format, size_t& pos) {
  pos++;  // the '%'
  if (format[pos] == '%') {
    pos++;
    return -1;
  }
  // Flags, width, precision (no '*', no numbered arguments).
  while (format[pos] && strchr("-+ #0'", format[pos])) pos++;
  while (isdigit((unsigned char)format[pos])) pos++;
  // A '$' after the digits marks a numbered argument, as in "%1$d", and is refused just like '*'.
  if (format[pos] == '$' || format[pos] == '*') return -2;
  if (format[pos] == '.') {
    pos++;
    if (format[pos] == '*') return -2;
    while (isdigit((unsigned char)format[pos])) pos++;
  }
  // Length letters are counted. "%lld" has two l's and gives a 64-bit integer. "%hd" gives a plain
  // int. "%ls", "%hf" and "%Lf" are refused.
  int longs = 0;
  bool halves = false, sized = false;
  for (;;) {
    char c = format[pos];
    if (c == 'l') {
      longs++;
    } else if (c == 'h') {
      halves = true;
    } else if (c == 'j' || c == 'z' || c == 't' || c == 'q') {
      sized = true;
    } else if (c == 'L') {
      return -2;
    } else {
      break;
    }
    pos++;
  }
  char conv = format[pos];
  // A '%' at the very end of the text is refused.
  if (!conv) return -2;
  pos++;
  switch (conv) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
      return (longs || sized) ? kZifArgInt64 : kZifArgInt;
    case 'c':
      return longs ? -2 : kZifArgInt;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      return (halves || longs > 1 || sized) ? -2 : kZifArgDouble;
    case 's':
      return (longs || halves || sized) ? -2 : kZifArgString;
    case 'p':
      return kZifArgPointer;
    default:
      return -2;  // %n and anything unknown
  }
}

// Each conversion takes the next entry of kinds in order, and "%%" takes none. Too few kinds, or
// any mismatch, fails. Leftover kinds are allowed: "%s has %d" matches {string, int} and {string,
// int, int} but not {int, int}.
bool ZifFormatMatches(const char* format, const int* kinds, int count) {
  if (!format) return false;
  int next = 0;
  size_t pos = 0;
  while (format[pos]) {
    if (format[pos] != '%') {
      pos++;
      continue;
    }
    int kind = ParseConversion(format, pos);
    if (kind == -1) continue;
    if (kind < 0 || next >= count) return false;
    int have = kinds[next++];
    if (have == kind) continue;
    // A string argument may be printed as a pointer.
    if (kind == kZifArgPointer && have == kZifArgString) continue;
    return false;
  }
  return true;
}

const char* ZifGetCheckedFormat(const char* key, char* text, int size, const int* kinds, int count) {
  if (!text || size <= 0) return "";
  // The load is capped at 255 bytes. A text that fails the check is emptied, so printing it reads
  // none of the caller's arguments.
  ZepInfoLoadString(key, text, size < 255 ? size : 255, "");
  if (!ZifFormatMatches(text, kinds, count)) {
    Utils_LogTrace("zifsprintf : the text of %s does not match its arguments\n", key ? key : "(null)");
    text[0] = 0;
  }
  return text;
}

char* zifstrncpy(char* buffer, size_t size, const char* key) {
  if (!buffer || !key) return nullptr;
  if (size == 0) return buffer;
  char text[255];
  // The text first goes through a 255-byte local, so long texts are cut there before being cut
  // again to size.
  ZepInfoLoadString(key, text, sizeof(text), "");
  Utils_CopyUTF8(buffer, text, size);
  return buffer;
}
