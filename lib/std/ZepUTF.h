// Conversions between UTF-8, UTF-16 and UTF-32 (units in the machine's byte
// order).
//
// The Convert* routines work on explicit ranges and follow the usual
// reference semantics: they stop at the first problem and report it, leave
// the source and target pointers just past what was converted, and under
// lenient conversion replace unpaired surrogates and out-of-range values with
// U+FFFD (or pass unpaired UTF-16 surrogates through).
//
// The ZepConvert* wrappers convert zero-terminated texts into fixed-size
// buffers of 'count' units: the buffer is zeroed first, at most count - 1
// units are written, so the result is always terminated. They return true
// only when the whole text converted.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint32_t UTF32;
typedef uint16_t UTF16;
typedef uint8_t UTF8;

enum ConversionResult {
  conversionOK = 0,
  sourceExhausted,  // the source ends inside a character
  targetExhausted,  // no room in the target
  sourceIllegal     // an illegal sequence or value in the source
};

enum ConversionFlags { strictConversion = 0, lenientConversion };

ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd, UTF16** targetStart,
                                    UTF16* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd, UTF32** targetStart,
                                    UTF32* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd, UTF32** targetStart,
                                     UTF32* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF32toUTF8(const UTF32** sourceStart, const UTF32* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF32toUTF16(const UTF32** sourceStart, const UTF32* sourceEnd, UTF16** targetStart,
                                     UTF16* targetEnd, ConversionFlags flags);

// Whether the UTF-8 character starting at source (whose length its first
// byte announces) is legal and lies wholly before sourceEnd.
bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd);

// flags: strictConversion (0) or lenientConversion (1).
bool ZepConvertUTF8ToUTF16(const char* src, UTF16* dst, int count, int flags);
bool ZepConvertUTF8ToUTF32(const char* src, UTF32* dst, int count, int flags);
bool ZepConvertUTF16ToUTF8(const UTF16* src, char* dst, int count, int flags);
bool ZepConvertUTF16ToUTF32(const UTF16* src, UTF32* dst, int count, int flags);
bool ZepConvertUTF32ToUTF8(const UTF32* src, char* dst, int count, int flags);
bool ZepConvertUTF32ToUTF16(const UTF32* src, UTF16* dst, int count, int flags);

// Copies src into dst of size bytes like zep_strncpy, but never splits a
// UTF-8 character: when the text is cut, it is cut before the first
// character that would not fit whole. Returns dst.
char* ZepCopyUTF8Cut(char* dst, const char* src, size_t size);
