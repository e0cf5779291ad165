/*
 * Bounded C-string helpers and a small cursor-based parser. Every parse function reads words
 * through ZepParseWord, which advances a caller-held cursor, so a line of numbers is read by
 * calling them in turn with the same cursor.
 */
#include "lib/std/ZepStringUtils.h"

#include <strings.h>

#include <climits>
#include <cstdlib>
#include <cstring>

char* zep_strncpy(char* dst, const char* src, size_t size) {
  if (!dst || size == 0) return dst;
  if (!src) src = "";
  size_t i = 0;
  for (; i < size && src[i]; i++) dst[i] = src[i];
  for (; i < size; i++) dst[i] = 0;
  // Forces the cut: size 4 with "hello" gives "hel".
  dst[size - 1] = 0;
  return dst;
}

char* zep_strncat(char* dst, const char* src, size_t size) {
  if (!dst || size == 0) return dst;
  size_t nLen = strnlen(dst, size);
  // When there is no NUL within size, the text is cut at its last byte and nothing is appended.
  if (nLen >= size) {
    dst[size - 1] = 0;
    return dst;
  }
  if (!src) return dst;
  while (nLen + 1 < size && *src) dst[nLen++] = *src++;
  dst[nLen] = 0;
  return dst;
}

namespace {

// The trimmed extent [*pBegin, *pEnd) of text.
void TrimExtent(const char* text, size_t len, size_t* pBegin, size_t* pEnd) {
  size_t b = 0, e = len;
  while (b < e && ZepIsBlank(text[b])) b++;
  while (e > b && ZepIsBlank(text[e - 1])) e--;
  *pBegin = b;
  *pEnd = e;
}

int ClampToInt(long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return (int)v;
}

}  // namespace

void ZepCopyStringIgnoreLeadingAndTrailingBlanks(const char* src, int srcLen, char* dst, int dstSize) {
  if (!dst || dstSize <= 0) return;
  dst[0] = 0;
  if (!src || srcLen <= 0) return;
  // strnlen lets srcLen exceed the text: srcLen 10 with "  ab" copies "ab".
  size_t nLen = strnlen(src, (size_t)srcLen);
  size_t b, e;
  TrimExtent(src, nLen, &b, &e);
  size_t n = e - b;
  if (n > (size_t)dstSize - 1) n = (size_t)dstSize - 1;
  memcpy(dst, src + b, n);
  dst[n] = 0;
}

int ZepCompareStringIgnoreLeadingAndTrailingBlanks(const char* a, const char* b, bool ignoreCase) {
  if (!a || !b) return 0;
  size_t ab, ae, bb, be;
  TrimExtent(a, strlen(a), &ab, &ae);
  TrimExtent(b, strlen(b), &bb, &be);
  size_t na = ae - ab, nb = be - bb;
  size_t n = na < nb ? na : nb;
  int r = ignoreCase ? strncasecmp(a + ab, b + bb, n) : strncmp(a + ab, b + bb, n);
  if (r != 0) return r;
  // When the common bytes are equal, the lengths decide: "  ab " against "abc" gives -1.
  if (na == nb) return 0;
  // The shorter text sorts first, as its terminator would.
  return na < nb ? -1 : 1;
}

bool ZepParseWord(const char* text, int& cursor, char* out, int size) {
  if (!text || cursor < 0 || !out || size <= 1) return false;
  // The cursor never moves past the terminator of the text.
  unsigned char c = (unsigned char)text[cursor];
  while (c >= 1 && c <= 32) c = (unsigned char)text[++cursor];
  if (c == 0) return false;
  // The byte that ends the word is consumed too: on "12 34" the cursor stops at 3, on the '3'.
  cursor++;
  int n = 0;
  while (c >= 33 && c <= 127 && n < size - 1) {
    out[n++] = (char)c;
    c = (unsigned char)text[cursor];
    if (c == 0) break;
    cursor++;
  }
  out[n] = 0;
  return true;
}

int ZepParseInt(const char* text, int& cursor) {
  char sWord[64];
  if (!ZepParseWord(text, cursor, sWord, sizeof(sWord))) return 0;
  // Only the number at the word's start counts: "12abc" gives 12 and "abc" gives 0. Results beyond
  // int are clamped.
  return ClampToInt(strtol(sWord, nullptr, 10));
}

unsigned char ZepParseUnsignedChar(const char* text, int& cursor) {
  int n = ZepParseInt(text, cursor);
  if (n < 0) return 0;
  if (n > 255) return 255;
  return (unsigned char)n;
}

bool ZepParseBool(const char* text, int& cursor) {
  char sWord[5];
  if (!ZepParseWord(text, cursor, sWord, sizeof(sWord))) return false;
  // Only four bytes of the word are kept, so any word starting with "true", in any case, counts as
  // true.
  return strcasecmp(sWord, "true") == 0;
}

COLORREF ZepParseRGB(const char* text, int& cursor) {
  // Each value keeps only its low byte: 300 gives 44 and -1 gives 255, where ZepParseUnsignedChar
  // would give 255 and 0.
  DWORD r = (DWORD)ZepParseInt(text, cursor) & 0xFF;
  DWORD g = (DWORD)ZepParseInt(text, cursor) & 0xFF;
  DWORD b = (DWORD)ZepParseInt(text, cursor) & 0xFF;
  return r | (g << 8) | (b << 16);
}
