// The cipher's three forms over one chained substitution.
#include "lib/encrypt/ZepEncrypt.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Length of kHttpMagic without its terminator. HasHttpMagic compares exactly this many characters,
// and HttpTextData requires the data's '=' to sit at or beyond this index.
const int kHttpMagicLen = 15;  // "action=decrypt&"
const char kHttpMagic[] = "action=decrypt&";

// Positions of each byte value in the two permutations, built once.
struct InverseKeys {
  // aPos1[v] is the index at which v stands in key 1, so aPos1[g_aryZepEncryptKey1[i]] == i.
  // EncipherBytes uses these inverses, and DecipherBytes uses the keys themselves.
  unsigned char aPos1[256];
  unsigned char aPos2[256];
  InverseKeys() {
    for (int i = 0; i < 256; i++) {
      aPos1[g_aryZepEncryptKey1[i]] = static_cast<unsigned char>(i);
      aPos2[g_aryZepEncryptKey2[i]] = static_cast<unsigned char>(i);
    }
  }
};

const InverseKeys& Inverse() {
  static const InverseKeys s_inverse;
  return s_inverse;
}

// Enciphers m bytes with chaining; pOut may equal pIn.
void EncipherBytes(const unsigned char* pIn, unsigned char* pOut, int m) {
  // Each output byte is pos1[pos2[in[i]] ^ pos2[in[i-1]]], with the chain start taking the place
  // of the position before the first byte, so a changed plain byte changes its own output byte and
  // the next one. Each input byte is read before its output is written, which allows in-place use.
  const InverseKeys& inv = Inverse();
  unsigned char prev = g_nZepEncryptChainStart;
  for (int i = 0; i < m; i++) {
    unsigned char p = inv.aPos2[pIn[i]];
    unsigned char y = static_cast<unsigned char>(prev ^ p);
    pOut[i] = inv.aPos1[y];
    prev = p;
  }
}

// Deciphers m bytes; pOut may equal pIn.
void DecipherBytes(const unsigned char* pIn, unsigned char* pOut, int m) {
  // Key 1 of a cipher byte gives back the XOR of two neighbouring positions. The running XOR
  // telescopes, so after byte i run equals chainStart ^ pos2[plain i]. XORing the chain start
  // again leaves the position, which key 2 turns back into the plain byte.
  unsigned char run = 0;
  for (int i = 0; i < m; i++) {
    run = static_cast<unsigned char>(run ^ g_aryZepEncryptKey1[pIn[i]]);
    pOut[i] = g_aryZepEncryptKey2[run ^ g_nZepEncryptChainStart];
  }
}

bool IsLowerLetter(char ch) { return ch >= 'a' && ch <= 'z'; }

// Text form of n bytes: enciphered bytes and check byte as letter pairs.
bool EncryptBytesToText(const unsigned char* pBuf, int nBytes, char* pszOut, int nOutSize, int nKey) {
  if (!pBuf || !pszOut || nBytes <= 0 || nKey != 0) return false;
  // The size is widened to long long so 2n + 4 cannot overflow. Three bytes need nOutSize >= 10,
  // while 9 characters are written: 8 letters and the terminator.
  if (static_cast<long long>(nOutSize) < 2LL * nBytes + 4) return false;
  // The extra slot holds the check byte, the XOR of all plain bytes, which is enciphered in the
  // same chain after the last byte.
  std::vector<unsigned char> work(static_cast<size_t>(nBytes) + 1);
  unsigned char check = 0;
  for (int i = 0; i < nBytes; i++) {
    work[i] = pBuf[i];
    check ^= pBuf[i];
  }
  work[nBytes] = check;
  EncipherBytes(work.data(), work.data(), nBytes + 1);
  return ZepEncryptRawBytesToHexString(work.data(), nBytes + 1, pszOut);
}

// Deciphers letter-pair text into plain bytes (without the check byte).
// Fails for an empty text, a text without one whole pair, a wrong check byte.
bool DecryptTextToBytes(const char* pszIn, std::vector<unsigned char>& plain) {
  size_t nLen = strlen(pszIn);
  while (nLen > 0 && !IsLowerLetter(pszIn[nLen - 1])) nLen--;
  if (nLen < 2) return false;
  size_t m = nLen / 2;
  plain.resize(m);
  ZepEncryptHexStringToRawBytes(pszIn, static_cast<int>(m * 2), plain.data());
  DecipherBytes(plain.data(), plain.data(), static_cast<int>(m));
  unsigned char check = 0;
  // The first m - 1 bytes must XOR to the last one. With m = 1 the check byte must decipher to 0,
  // and the result is empty.
  for (size_t i = 0; i + 1 < m; i++) check ^= plain[i];
  if (check != plain[m - 1]) return false;
  plain.resize(m - 1);
  return true;
}

// Number of plain bytes a letter-pair text would give (before checking),
// or -1 when it has no whole pair.
long long PlainCountOfText(const char* pszIn) {
  // Trims exactly as DecryptTextToBytes does, so callers can check the output size before any
  // decoding. The count excludes the check byte.
  size_t nLen = strlen(pszIn);
  while (nLen > 0 && !IsLowerLetter(pszIn[nLen - 1])) nLen--;
  if (nLen < 2) return -1;
  return static_cast<long long>(nLen / 2) - 1;
}

// Writes the prefix of an HTTP string; fails (writing nothing) when the
// output cannot hold it with its terminator. Returns its length or -1.
int WritePrefix(const char* pszFormat, char* pszOut, int nOutSize, int nKey) {
  if (!pszOut || nOutSize <= 0) return -1;
  char szPrefix[80];
  // Formats into a local buffer first, so a too-small output is left untouched. Requiring nLen <
  // nOutSize keeps room for the terminator and leaves the following cipher call at least one byte.
  int nLen = snprintf(szPrefix, sizeof(szPrefix), pszFormat, nKey);
  if (nLen < 0 || nLen >= nOutSize) return -1;
  memcpy(pszOut, szPrefix, static_cast<size_t>(nLen) + 1);
  return nLen;
}

bool HasHttpMagic(const char* p, size_t nLen) {
  // The input must be strictly longer than the magic. Letters are folded to lowercase, so
  // "ACTION=Decrypt&..." also matches.
  if (nLen <= static_cast<size_t>(kHttpMagicLen)) return false;
  for (int i = 0; i < kHttpMagicLen; i++) {
    char ch = p[i];
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (ch != kHttpMagic[i]) return false;
  }
  return true;
}

// The data part of a text-form HTTP string: after the last '=' that lies
// beyond the magic prefix. Null when there is none.
const char* HttpTextData(const char* pszIn) {
  size_t nLen = strlen(pszIn);
  if (!HasHttpMagic(pszIn, nLen)) return nullptr;
  // Only the part after the last '=' is taken, so the type and key fields are never read: in
  // "action=decrypt&type=zepenc1&key=0&data=xyz" the data is "xyz". The index check rejects an '='
  // inside the magic itself.
  const char* pEq = strrchr(pszIn, '=');
  if (!pEq || pEq - pszIn < kHttpMagicLen) return nullptr;
  return pEq + 1;
}

// Copies a text into the output, cut to nOutSize - 1 and terminated;
// returns the number of characters copied.
int CopyTextCut(const char* pszIn, char* pszOut, int nOutSize) {
  size_t nLen = strlen(pszIn);
  // Callers pass nOutSize >= 1, so at most nOutSize - 1 characters are copied and the terminator
  // always fits. memmove tolerates an output that overlaps the input.
  size_t nCopy = nLen < static_cast<size_t>(nOutSize - 1) ? nLen : static_cast<size_t>(nOutSize - 1);
  memmove(pszOut, pszIn, nCopy);
  pszOut[nCopy] = 0;
  return static_cast<int>(nCopy);
}

bool RangeArgsOk(const unsigned char* pIn, int nFirst, int nLast, unsigned char* pOut, int nOffset,
                 int nOutSize, int nKey) {
  if (!pIn || !pOut || nOutSize <= 0 || nKey != 0) return false;
  // nLast must exceed nFirst, so a range holds at least two bytes. The input size is not given, so
  // nLast is bounded by nOutSize instead.
  if (nFirst < 0 || nLast <= nFirst || nLast >= nOutSize || nOffset < 0) return false;
  // The last output index, nOffset + nLast - nFirst, must lie inside the output: range 2..5 at
  // offset 10 writes indices 10..13 and needs nOutSize >= 14.
  if (static_cast<long long>(nOffset) + nLast - nFirst >= nOutSize) return false;
  return true;
}

}  // namespace

bool zepEncrypt(const char* pszText, char* pszOut, int nOutSize, int nKey) {
  if (!pszText || !pszOut) return false;
  size_t nLen = strlen(pszText);
  if (nLen == 0 || nLen > 0x3FFFFFF0u) return false;
  return EncryptBytesToText(reinterpret_cast<const unsigned char*>(pszText), static_cast<int>(nLen), pszOut,
                            nOutSize, nKey);
}

bool zepEncryptFromBuf(const unsigned char* pBuf, int nBytes, char* pszOut, int nOutSize, int nKey) {
  return EncryptBytesToText(pBuf, nBytes, pszOut, nOutSize, nKey);
}

bool zepDecrypt(const char* pszIn, char* pszOut, int nOutSize, int nKey) {
  if (!pszIn || !pszOut || nOutSize <= 0 || nKey != 0) return false;
  long long nPlain = PlainCountOfText(pszIn);
  // The output needs room for the plain bytes and a terminator. This is checked before decoding,
  // so a too-small output fails without being written.
  if (nPlain < 0 || nPlain + 1 > nOutSize) return false;
  std::vector<unsigned char> plain;
  if (!DecryptTextToBytes(pszIn, plain)) return false;
  if (!plain.empty()) memcpy(pszOut, plain.data(), plain.size());
  // The plain bytes may include zeros, so this terminator can lie beyond the first zero.
  pszOut[plain.size()] = 0;
  return true;
}

bool zepDecryptToBuf(const char* pszIn, unsigned char* pOut, int nOutSize, int* pnCount, int nKey) {
  // nOutSize 0 is accepted here because no terminator is written; only a text holding just the
  // check byte fits it.
  if (!pszIn || !pOut || nOutSize < 0 || nKey != 0) return false;
  long long nPlain = PlainCountOfText(pszIn);
  if (nPlain < 0 || nPlain > nOutSize) return false;
  std::vector<unsigned char> plain;
  if (!DecryptTextToBytes(pszIn, plain)) return false;
  if (!plain.empty()) memcpy(pOut, plain.data(), plain.size());
  if (pnCount) *pnCount = static_cast<int>(plain.size());
  return true;
}

bool zepEncryptToHTTPString(const char* pszText, char* pszOut, int nOutSize, int nKey) {
  int nPrefix = WritePrefix(ZEPENCRYPT_HTTP_PREFIX_TEXT, pszOut, nOutSize, nKey);
  // The prefix is already written when the text is null or the cipher fails, so on false the
  // output may hold the prefix alone.
  if (nPrefix < 0 || !pszText) return false;
  return zepEncrypt(pszText, pszOut + nPrefix, nOutSize - nPrefix, nKey);
}

bool zepEncryptFromBufToHTTPString(const unsigned char* pBuf, int nBytes, char* pszOut, int nOutSize,
                                   int nKey) {
  int nPrefix = WritePrefix(ZEPENCRYPT_HTTP_PREFIX_TEXT, pszOut, nOutSize, nKey);
  if (nPrefix < 0 || nBytes <= 0) return false;
  return zepEncryptFromBuf(pBuf, nBytes, pszOut + nPrefix, nOutSize - nPrefix, nKey);
}

bool zepDecryptFromHTTPString(const char* pszIn, char* pszOut, int nOutSize, int nKey) {
  if (!pszIn || !pszOut || nOutSize <= 0) return false;
  const char* pData = HttpTextData(pszIn);
  if (pData && zepDecrypt(pData, pszOut, nOutSize, nKey)) return true;
  // Any failure, including a missing magic or a wrong check byte, copies the whole input, prefix
  // included.
  CopyTextCut(pszIn, pszOut, nOutSize);
  return false;
}

bool zepDecryptFromHTTPStringToBuf(const char* pszIn, unsigned char* pOut, int nOutSize, int* pnCount,
                                   int nKey) {
  if (!pszIn || !pOut || nOutSize <= 0) return false;
  const char* pData = HttpTextData(pszIn);
  if (pData && zepDecryptToBuf(pData, pOut, nOutSize, pnCount, nKey)) return true;
  // The fallback copy is terminated, so pnCount receives one less than the number of bytes
  // written.
  int nCopied = CopyTextCut(pszIn, reinterpret_cast<char*>(pOut), nOutSize);
  if (pnCount) *pnCount = nCopied;
  return false;
}

bool zepEncryptSimpleBinary(const unsigned char* pIn, unsigned char* pOut, int nBytes, int nKey) {
  if (!pIn || !pOut || nBytes <= 0 || nKey != 0) return false;
  EncipherBytes(pIn, pOut, nBytes);
  return true;
}

bool zepDecryptSimpleBinary(const unsigned char* pIn, unsigned char* pOut, int nBytes, int nKey) {
  if (!pIn || !pOut || nBytes <= 0 || nKey != 0) return false;
  DecipherBytes(pIn, pOut, nBytes);
  return true;
}

bool zepEncryptSimpleBinary(const unsigned char* pIn, int nFirst, int nLast, unsigned char* pOut,
                            int nOffset, int nOutSize, int nKey) {
  if (!RangeArgsOk(pIn, nFirst, nLast, pOut, nOffset, nOutSize, nKey)) return false;
  EncipherBytes(pIn + nFirst, pOut + nOffset, nLast - nFirst + 1);
  return true;
}

bool zepDecryptSimpleBinary(const unsigned char* pIn, int nFirst, int nLast, unsigned char* pOut,
                            int nOffset, int nOutSize, int nKey) {
  if (!RangeArgsOk(pIn, nFirst, nLast, pOut, nOffset, nOutSize, nKey)) return false;
  DecipherBytes(pIn + nFirst, pOut + nOffset, nLast - nFirst + 1);
  return true;
}

int zepEncryptSimpleBinaryToHTTPString(const unsigned char* pIn, unsigned char* pOut, int nBytes, int nKey) {
  if (!pOut) return 0;
  char szPrefix[80];
  int nPrefix = snprintf(szPrefix, sizeof(szPrefix), ZEPENCRYPT_HTTP_PREFIX_SIMPBIN, nKey);
  if (nPrefix < 0) return 0;
  // The prefix is copied without its terminator. A null input or nBytes <= 0 still leaves the
  // prefix written and returns 0.
  memcpy(pOut, szPrefix, static_cast<size_t>(nPrefix));
  if (!zepEncryptSimpleBinary(pIn, pOut + nPrefix, nBytes, nKey)) return 0;
  return nPrefix + nBytes;
}

bool zepDecryptSimpleBinaryFromHTTPString(const unsigned char* pIn, unsigned char* pOut, int nBytes,
                                          int nKey) {
  if (!pIn || !pOut || nBytes <= 0) return false;
  if (!HasHttpMagic(reinterpret_cast<const char*>(pIn), static_cast<size_t>(nBytes))) {
    memmove(pOut, pIn, static_cast<size_t>(nBytes));
    return false;
  }
  // The data starts after the fourth '=' (after action, type, key and data), which is looked for
  // only in the first 64 bytes; without four there, the result is false and the output is
  // untouched. An empty data part fails because its byte count is 0.
  int nLimit = nBytes < 64 ? nBytes : 64;
  int nEquals = 0;
  for (int i = 0; i < nLimit; i++) {
    if (pIn[i] == '=' && ++nEquals == 4) {
      return zepDecryptSimpleBinary(pIn + i + 1, pOut, nBytes - (i + 1), nKey);
    }
  }
  return false;
}

bool ZepEncryptRawBytesToHexString(const unsigned char* pBytes, int nBytes, char* pszOut) {
  if (!pBytes || !pszOut || nBytes <= 0) return false;
  for (int i = 0; i < nBytes; i++) {
    // Each byte becomes two letters, its high half through the high alphabet, so n bytes write 2n
    // letters and a terminator.
    pszOut[2 * i] = g_aryZepEncryptHexKeyHigh[pBytes[i] >> 4];
    pszOut[2 * i + 1] = g_aryZepEncryptHexKeyLow[pBytes[i] & 0x0F];
  }
  pszOut[2 * nBytes] = 0;
  return true;
}

bool ZepEncryptHexStringToRawBytes(const char* pszText, int nLength, unsigned char* pOut) {
  if (!pszText || !pOut || nLength < 0) return false;
  for (int i = 0; i + 1 < nLength; i += 2) {
    int nHigh = hexCharToDecimalSecret(pszText[i], true);
    int nLow = hexCharToDecimalSecret(pszText[i + 1], false);
    // An unknown letter yields 32. As the high half this becomes 512, which the mask turns into 0;
    // as the low half it adds 32 to the byte.
    pOut[i / 2] = static_cast<unsigned char>((nHigh * 16 + nLow) & 0xFF);
  }
  return true;
}

char decimalToHexCharSecret(int nValue, bool bHigh) {
  if (nValue < 0 || nValue > 15) return ' ';
  return bHigh ? g_aryZepEncryptHexKeyHigh[nValue] : g_aryZepEncryptHexKeyLow[nValue];
}

int hexCharToDecimalSecret(char ch, bool bHigh) {
  const char* pAlphabet = bHigh ? g_aryZepEncryptHexKeyHigh : g_aryZepEncryptHexKeyLow;
  for (int i = 0; i < 16; i++) {
    if (pAlphabet[i] == ch) return i;
  }
  return 32;
}

int ZepEncryptFindIndexFromValueInKey(const unsigned char* pKey, int nValue) {
  if (!pKey) return 0;
  for (int i = 0; i < 256; i++) {
    if (pKey[i] == nValue) return i;
  }
  // A value found at index 0 and a value that is absent both return 0.
  return 0;
}
