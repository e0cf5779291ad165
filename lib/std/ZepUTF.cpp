/*
 * Converts text between UTF-8, UTF-16 and UTF-32. Each ConvertXtoY walks a source range into a
 * target range and stops at the first error that ends its loop. It writes the positions it reached
 * back through sourceStart and targetStart, so a caller can see where it stopped. The conversions
 * from UTF-8 and from UTF-16 share loops that decode one code point and hand it to a Put function
 * for the target form. The Zep wrappers run them on zero-terminated text into a fixed buffer, and
 * ZepCopyUTF8Cut copies without splitting a character.
 */
#include "lib/std/ZepUTF.h"

#include <cstring>

namespace {

// U+FFFD, the Unicode replacement character, stands in for values that lenient mode cannot keep.
const UTF32 kReplacement = 0xFFFD;
const UTF32 kMaxBmp = 0xFFFF;
const UTF32 kMaxLegal = 0x10FFFF;
const UTF32 kHighFirst = 0xD800, kHighLast = 0xDBFF;
const UTF32 kLowFirst = 0xDC00, kLowLast = 0xDFFF;

// Surrogates are U+D800..U+DFFF, high ones first and low ones after.
bool IsSurrogate(UTF32 ch) { return ch >= kHighFirst && ch <= kLowLast; }
bool IsHigh(UTF32 ch) { return ch >= kHighFirst && ch <= kHighLast; }
bool IsLow(UTF32 ch) { return ch >= kLowFirst && ch <= kLowLast; }

// Continuation bytes a lead byte announces (5-byte and 6-byte forms are
// announced but never legal).
int TrailingBytes(UTF8 lead) {
  // Continuation bytes 0x80..0xBF also give 0, so a stray one counts as one byte long and
  // IsLegalUTF8 then rejects it.
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) return 2;
  if (lead < 0xF8) return 3;
  if (lead < 0xFC) return 4;
  return 5;
}

// Whether the 'length' bytes at p form one legal UTF-8 character: shortest
// form, no surrogates, nothing above U+10FFFF.
bool IsLegalUTF8(const UTF8* p, int length) {
  if (length < 1 || length > 4) return false;
  // Bytes from the third on must be continuation bytes; the second byte is checked below together
  // with the lead.
  for (int i = 2; i < length; i++) {
    if (p[i] < 0x80 || p[i] > 0xBF) return false;
  }
  if (length >= 2) {
    UTF8 second = p[1];
    if (second > 0xBF) return false;
    // The lead narrows the second byte. 0xE0 needs 0xA0 or more and 0xF0 needs 0x90 or more, which
    // refuses overlong forms. 0xED stops at 0x9F to refuse surrogates, and 0xF4 stops at 0x8F to
    // stay at or below U+10FFFF.
    switch (p[0]) {
      case 0xE0:
        if (second < 0xA0) return false;
        break;
      case 0xED:
        if (second > 0x9F) return false;
        break;
      case 0xF0:
        if (second < 0x90) return false;
        break;
      case 0xF4:
        if (second > 0x8F) return false;
        break;
      default:
        if (second < 0x80) return false;
    }
  }
  // Leads 0x80..0xC1 are continuation bytes or overlong two-byte forms; leads above 0xF4 would
  // pass U+10FFFF.
  if (p[0] >= 0x80 && p[0] < 0xC2) return false;
  return p[0] <= 0xF4;
}

// Decodes one character of the given length (already checked legal).
UTF32 DecodeUTF8(const UTF8* p, int length) {
  static const UTF8 kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  // C3 A9 gives (0xC3 & 0x1F) << 6 | 0x29 = 0xE9.
  UTF32 ch = p[0] & kLeadMask[length];
  for (int i = 1; i < length; i++) ch = (ch << 6) | (p[i] & 0x3F);
  return ch;
}

// Bytes needed to write ch as UTF-8 (ch already within range).
int EncodedLength(UTF32 ch) {
  if (ch < 0x80) return 1;
  if (ch < 0x800) return 2;
  if (ch < 0x10000) return 3;
  return 4;
}

void EncodeUTF8(UTF32 ch, int length, UTF8* out) {
  static const UTF8 kFirstMark[5] = {0, 0x00, 0xC0, 0xE0, 0xF0};
  // Fills from the end, six bits a byte: 0xE9 in two bytes gives A9, then C3 from the remaining 3.
  for (int i = length - 1; i > 0; i--) {
    out[i] = static_cast<UTF8>(0x80 | (ch & 0x3F));
    ch >>= 6;
  }
  out[0] = static_cast<UTF8>(ch | kFirstMark[length]);
}

template <class UNIT>
int UnitLength(const UNIT* p) {
  // Counts the units before the first zero unit.
  int n = 0;
  while (p[n]) n++;
  return n;
}

// Runs one converter over a zero-terminated source into a zeroed buffer of
// count units, keeping the last unit for the terminator.
template <class SRC, class DST, class FN>
bool ConvertTerminated(const SRC* src, DST* dst, int count, int flags, FN convert) {
  if (!src || !dst || count < 1) return false;
  // Zeroing first puts the terminator in place however far the conversion gets; a failed
  // conversion leaves its converted prefix.
  memset(dst, 0, static_cast<size_t>(count) * sizeof(DST));
  const SRC* pSource = src;
  DST* pTarget = dst;
  // Any flag other than lenientConversion means strict.
  ConversionFlags eFlags = flags == lenientConversion ? lenientConversion : strictConversion;
  // The target end stops one unit short of count, which keeps the last unit for the terminator.
  // Only a complete conversion gives true.
  return convert(&pSource, src + UnitLength(src), &pTarget, dst + count - 1, eFlags) == conversionOK;
}

}  // namespace

bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd) {
  // source must point at a byte before sourceEnd, because the lead is read before the length
  // check.
  int length = TrailingBytes(*source) + 1;
  if (length > sourceEnd - source) return false;
  return IsLegalUTF8(source, length);
}

// Shared body of the two conversions from UTF-8; PUT writes one value and
// answers false when the target is full.
template <class DST, class PUT>
static ConversionResult FromUTF8(const UTF8** sourceStart, const UTF8* sourceEnd, DST** targetStart,
                                 DST* targetEnd, ConversionFlags flags, PUT put) {
  ConversionResult result = conversionOK;
  const UTF8* source = *sourceStart;
  DST* target = *targetStart;
  while (source < sourceEnd) {
    int extra = TrailingBytes(*source);
    // The announced bytes run past the end. source stays on the lead, so a caller can resume there
    // with more bytes.
    if (extra >= sourceEnd - source) {
      result = sourceExhausted;
      break;
    }
    if (!IsLegalUTF8(source, extra + 1)) {
      result = sourceIllegal;
      break;
    }
    UTF32 ch = DecodeUTF8(source, extra + 1);
    if (IsSurrogate(ch)) {
      if (flags == strictConversion) {
        result = sourceIllegal;
        break;
      }
      ch = kReplacement;
    } else if (ch > kMaxLegal) {
      if (flags == strictConversion) {
        result = sourceIllegal;
        break;
      }
      ch = kReplacement;
    }
    // On a full target nothing of the character is written, and source stays on it.
    if (!put(ch, target, targetEnd)) {
      result = targetExhausted;
      break;
    }
    source += extra + 1;
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

static bool PutUTF16(UTF32 ch, UTF16*& target, UTF16* targetEnd) {
  // BMP values take one unit, and so do lone surrogates that lenient UTF-16 input passes on.
  if (ch <= kMaxBmp) {
    if (target >= targetEnd) return false;
    *target++ = static_cast<UTF16>(ch);
    return true;
  }
  // A pair needs two units; with only one left, nothing is written. U+1F600 becomes 0xF600 after
  // the subtraction, then D83D and DE00.
  if (targetEnd - target < 2) return false;
  ch -= 0x10000;
  *target++ = static_cast<UTF16>((ch >> 10) + kHighFirst);
  *target++ = static_cast<UTF16>((ch & 0x3FF) + kLowFirst);
  return true;
}

static bool PutUTF32(UTF32 ch, UTF32*& target, UTF32* targetEnd) {
  if (target >= targetEnd) return false;
  *target++ = ch;
  return true;
}

static bool PutUTF8(UTF32 ch, UTF8*& target, UTF8* targetEnd) {
  int length = EncodedLength(ch);
  // A character is written whole or not at all.
  if (targetEnd - target < length) return false;
  EncodeUTF8(ch, length, target);
  target += length;
  return true;
}

ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd, UTF16** targetStart,
                                    UTF16* targetEnd, ConversionFlags flags) {
  return FromUTF8(sourceStart, sourceEnd, targetStart, targetEnd, flags, PutUTF16);
}

ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd, UTF32** targetStart,
                                    UTF32* targetEnd, ConversionFlags flags) {
  return FromUTF8(sourceStart, sourceEnd, targetStart, targetEnd, flags, PutUTF32);
}

// Shared body of the two conversions from UTF-16.
template <class DST, class PUT>
static ConversionResult FromUTF16(const UTF16** sourceStart, const UTF16* sourceEnd, DST** targetStart,
                                  DST* targetEnd, ConversionFlags flags, PUT put) {
  ConversionResult result = conversionOK;
  const UTF16* source = *sourceStart;
  DST* target = *targetStart;
  while (source < sourceEnd) {
    UTF32 ch = *source;
    int units = 1;
    // A high surrogate followed by a low one is decoded as a pair. In lenient mode an unpaired
    // surrogate, high or low, passes on unchanged as one unit.
    if (IsHigh(ch)) {
      // A high surrogate as the last unit counts as cut off even in lenient mode.
      if (source + 1 >= sourceEnd) {
        result = sourceExhausted;  // the pair is cut off
        break;
      }
      UTF32 ch2 = source[1];
      if (IsLow(ch2)) {
        // D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = U+1F600.
        ch = ((ch - kHighFirst) << 10) + (ch2 - kLowFirst) + 0x10000;
        units = 2;
      } else if (flags == strictConversion) {
        result = sourceIllegal;
        break;
      }
    } else if (IsLow(ch) && flags == strictConversion) {
      result = sourceIllegal;
      break;
    }
    if (!put(ch, target, targetEnd)) {
      result = targetExhausted;
      break;
    }
    source += units;
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags) {
  return FromUTF16(sourceStart, sourceEnd, targetStart, targetEnd, flags, PutUTF8);
}

ConversionResult ConvertUTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd, UTF32** targetStart,
                                     UTF32* targetEnd, ConversionFlags flags) {
  return FromUTF16(sourceStart, sourceEnd, targetStart, targetEnd, flags, PutUTF32);
}

ConversionResult ConvertUTF32toUTF8(const UTF32** sourceStart, const UTF32* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags) {
  ConversionResult result = conversionOK;
  const UTF32* source = *sourceStart;
  UTF8* target = *targetStart;
  while (source < sourceEnd) {
    UTF32 ch = *source;
    // In lenient mode surrogates are encoded as they are.
    if (IsSurrogate(ch) && flags == strictConversion) {
      result = sourceIllegal;
      break;
    }
    bool bTooLarge = ch > kMaxLegal;
    if (bTooLarge) ch = kReplacement;  // written as U+FFFD, reported as illegal
    if (!PutUTF8(ch, target, targetEnd)) {
      result = targetExhausted;
      break;
    }
    // The illegal result sticks while later characters are still converted, unless a full target
    // replaces it.
    if (bTooLarge) result = sourceIllegal;
    source++;
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

ConversionResult ConvertUTF32toUTF16(const UTF32** sourceStart, const UTF32* sourceEnd, UTF16** targetStart,
                                     UTF16* targetEnd, ConversionFlags flags) {
  ConversionResult result = conversionOK;
  const UTF32* source = *sourceStart;
  UTF16* target = *targetStart;
  while (source < sourceEnd) {
    UTF32 ch = *source;
    // Unlike the UTF-8 direction, lenient mode here replaces surrogates with U+FFFD.
    if (IsSurrogate(ch)) {
      if (flags == strictConversion) {
        result = sourceIllegal;
        break;
      }
      ch = kReplacement;
    } else if (ch > kMaxLegal) {
      if (flags == strictConversion) {
        result = sourceIllegal;  // skipped, reported as illegal
        source++;
        continue;
      }
      ch = kReplacement;
    }
    if (!PutUTF16(ch, target, targetEnd)) {
      result = targetExhausted;
      break;
    }
    source++;
  }
  *sourceStart = source;
  *targetStart = target;
  return result;
}

bool ZepConvertUTF8ToUTF16(const char* src, UTF16* dst, int count, int flags) {
  return ConvertTerminated(reinterpret_cast<const UTF8*>(src), dst, count, flags, ConvertUTF8toUTF16);
}

bool ZepConvertUTF8ToUTF32(const char* src, UTF32* dst, int count, int flags) {
  return ConvertTerminated(reinterpret_cast<const UTF8*>(src), dst, count, flags, ConvertUTF8toUTF32);
}

// count is in units of dst, which for a UTF-8 target means bytes, so the text fits in count - 1
// bytes.
bool ZepConvertUTF16ToUTF8(const UTF16* src, char* dst, int count, int flags) {
  return ConvertTerminated(src, reinterpret_cast<UTF8*>(dst), count, flags, ConvertUTF16toUTF8);
}

bool ZepConvertUTF16ToUTF32(const UTF16* src, UTF32* dst, int count, int flags) {
  return ConvertTerminated(src, dst, count, flags, ConvertUTF16toUTF32);
}

bool ZepConvertUTF32ToUTF8(const UTF32* src, char* dst, int count, int flags) {
  return ConvertTerminated(src, reinterpret_cast<UTF8*>(dst), count, flags, ConvertUTF32toUTF8);
}

bool ZepConvertUTF32ToUTF16(const UTF32* src, UTF16* dst, int count, int flags) {
  return ConvertTerminated(src, dst, count, flags, ConvertUTF32toUTF16);
}

char* ZepCopyUTF8Cut(char* dst, const char* src, size_t size) {
  if (!dst || size == 0) return dst;
  if (!src) src = "";
  size_t n = 0;
  while (n < size - 1 && src[n]) n++;
  // Size 4 with "ab" and then C3 A9: n stops at 3 on A9, steps back to the lead at 2 and copies
  // "ab". When the byte at n starts a character, n stays where it is.
  if (src[n] && n > 0) {
    // Cut inside the text: step back over the continuation bytes of a
    // character that does not fit whole.
    size_t start = n;
    while (start > 0 && ((unsigned char)src[start] & 0xC0) == 0x80) start--;
    n = start;
  }
  memcpy(dst, src, n);
  // The rest of dst is zeroed, and n is at most size - 1, so the terminator is always there.
  memset(dst + n, 0, size - n);
  return dst;
}
