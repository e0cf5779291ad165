// Escaping of form values. Bodies are name=value pairs joined by "&" (the
// leaderboard also puts "[" and "]" in names), so a value carries those
// characters, the backslash and every byte above 0x7E as a backslash and
// three octal digits. Blanks and "%" pass unchanged: this is not URL
// percent-encoding.
#pragma once

// Writes the escaped text into out (outSize bytes); false when it does not
// fit (out then holds an incomplete text).
bool ZepEncodeSpecialHTTPChars(const char* in, char* out, unsigned long outSize);
// A new buffer (delete[]) of 4 * strlen(in) + 1 bytes, or null.
char* ZepEncodeSpecialHTTPChars(const char* in);
// Undoes the escaping; false when the result does not fit.
bool ZepDecodeSpecialHTTPChars(const char* in, char* out, unsigned long outSize);
// A new buffer (delete[]) of 4 * strlen(in) + 1 bytes, or null.
char* ZepDecodeSpecialHTTPChars(const char* in);
