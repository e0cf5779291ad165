/*
 * Converts text to and from the escaping of form values. The item separators '[', ']', '&' and '='
 * and any byte above 0x7E become a backslash and three octal digits, and a backslash is doubled.
 * Each direction has a form that writes into a caller's buffer and a form that allocates with
 * new[] and returns null on any failure.
 */
#include "lib/std/ZepHTTPEscape.h"

#include <cstring>
#include <new>

bool ZepEncodeSpecialHTTPChars(const char* in, char* out, unsigned long outSize) {
  if (!in || !out) return false;
  if (outSize > 0) out[0] = 0;
  unsigned long i = 0;
  for (const unsigned char* p = (const unsigned char*)in; *p; ++p) {
    unsigned char c = *p;
    const char* esc = nullptr;
    char octal[5];
    switch (c) {
      case '[': esc = "\\133"; break;
      case ']': esc = "\\135"; break;
      case '&': esc = "\\046"; break;
      case '=': esc = "\\075"; break;
      case '\\': esc = "\\\\"; break;
      default:
        if (c > 0x7E) {
          octal[0] = '\\';
          // The three digits come from the byte's top two bits and then two groups of three bits:
          // 0xE9 (233) gives "\351".
          octal[1] = (char)('0' + (c >> 6));
          octal[2] = (char)('0' + ((c >> 3) & 7));
          octal[3] = (char)('0' + (c & 7));
          octal[4] = 0;
          esc = octal;
        }
        break;
    }
    if (esc) {
      // Every escape asks for four bytes of room, the doubled backslash too.
      if (i + 4 > outSize) return false;
      for (const char* e = esc; *e; ++e) out[i++] = *e;
    } else {
      if (i >= outSize) return false;
      out[i++] = (char)c;
    }
  }
  if (i < outSize) out[i] = 0;
  // A text that fills the buffer exactly has no room for its terminator.
  return i < outSize;
}

char* ZepEncodeSpecialHTTPChars(const char* in) {
  if (!in) return nullptr;
  unsigned long size = 4 * strlen(in) + 1;
  char* out = new (std::nothrow) char[size];
  if (out && !ZepEncodeSpecialHTTPChars(in, out, size)) {
    delete[] out;
    out = nullptr;
  }
  return out;
}

static bool IsOctal(char c) { return c >= '0' && c <= '7'; }

bool ZepDecodeSpecialHTTPChars(const char* in, char* out, unsigned long outSize) {
  if (!in || !out) return false;
  size_t n = strlen(in);
  size_t p = 0;
  unsigned long i = 0;
  while (p < n) {
    if (i >= outSize) return false;
    if (in[p] == '\\' && p + 1 < n) {
      if (in[p + 1] == '\\') {
        out[i++] = '\\';
        p += 2;
        continue;
      }
      // Only three octal digits with a value from 1 to 255 are decoded; "\000", "\777" or a lone
      // backslash are copied as they are.
      if (p + 3 < n && IsOctal(in[p + 1]) && IsOctal(in[p + 2]) && IsOctal(in[p + 3])) {
        int v = (in[p + 1] - '0') * 64 + (in[p + 2] - '0') * 8 + (in[p + 3] - '0');
        if (v >= 1 && v <= 255) {
          out[i++] = (char)v;
          p += 4;
          continue;
        }
      }
    }
    out[i++] = in[p++];
  }
  if (i >= outSize) return false;
  out[i] = 0;
  return true;
}

char* ZepDecodeSpecialHTTPChars(const char* in) {
  if (!in) return nullptr;
  // Decoding never lengthens the text, so this size always holds the result.
  unsigned long size = 4 * strlen(in) + 1;
  char* out = new (std::nothrow) char[size];
  if (out && !ZepDecodeSpecialHTTPChars(in, out, size)) {
    delete[] out;
    out = nullptr;
  }
  return out;
}
