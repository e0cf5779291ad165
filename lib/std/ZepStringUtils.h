// Bounded string copies, trimmed comparisons and small word parsers.
#pragma once

#include "platform/WinTypes.h"

// Copies src into dst of size bytes (rest filled with NULs); the last byte is
// always a NUL, so at most size - 1 characters arrive.
char* zep_strncpy(char* dst, const char* src, size_t size);
// Appends src to the text in dst of size bytes, cut to size - 1 characters.
char* zep_strncat(char* dst, const char* src, size_t size);

// A blank for the trimming operations: a control character or the space.
// Bytes from 0x80 up belong to UTF-8 letters and are never blanks.
inline bool ZepIsBlank(char c) { return (unsigned char)c <= 32; }

// Copies the first srcLen bytes of src without leading and trailing blanks
// into dst (at most dstSize - 1 characters, NUL-terminated).
void ZepCopyStringIgnoreLeadingAndTrailingBlanks(const char* src, int srcLen, char* dst, int dstSize);
// strcmp/strcasecmp of a and b without their leading and trailing blanks;
// a null text on either side compares equal.
int ZepCompareStringIgnoreLeadingAndTrailingBlanks(const char* a, const char* b, bool ignoreCase);

// Next word (bytes 33..127) from the cursor into out of size bytes.
bool ZepParseWord(const char* text, int& cursor, char* out, int size);
int ZepParseInt(const char* text, int& cursor);
unsigned char ZepParseUnsignedChar(const char* text, int& cursor);
bool ZepParseBool(const char* text, int& cursor);
// Three integers red, green, blue as red | green << 8 | blue << 16.
COLORREF ZepParseRGB(const char* text, int& cursor);
