// The Zep cipher: a keyed substitution with chaining that protects saved
// games, stored score tables and the bodies of server requests.
//
// Three forms share one scheme:
//  - text: every enciphered byte written as two lowercase letters (high half,
//    then low half, through two secret alphabets), followed by an enciphered
//    check byte (the XOR of the plain bytes) and a terminating zero;
//  - simple binary: n bytes in, n bytes out, no check byte;
//  - HTTP strings: either form behind a form-encoded prefix naming it.
//
// All functions are stateless. Only key index 0 exists. Every function that
// reads outside input (stored strings, saves, server replies) checks its
// lengths against the sizes it is given and fails cleanly.
#pragma once

#include <cstddef>

// Prefixes of the HTTP-string forms; %i is the key index.
#define ZEPENCRYPT_HTTP_PREFIX_TEXT "action=decrypt&type=zepenc1&key=%i&data="
#define ZEPENCRYPT_HTTP_PREFIX_SIMPBIN "action=decrypt&type=simpbin&key=%i&data="

// Key material of key index 0 (generated once; never change it: saves, score
// strings and the server depend on it).
extern const unsigned char g_aryZepEncryptKey1[256];
extern const unsigned char g_aryZepEncryptKey2[256];
extern const char g_aryZepEncryptHexKeyHigh[17];
extern const char g_aryZepEncryptHexKeyLow[17];
extern const unsigned char g_nZepEncryptChainStart;

// Text form. The output needs 2n + 4 bytes for an n-byte input (2n + 2 letters
// and the terminator, with one byte to spare).
bool zepEncrypt(const char* pszText, char* pszOut, int nOutSize, int nKey);
bool zepDecrypt(const char* pszIn, char* pszOut, int nOutSize, int nKey);
bool zepEncryptFromBuf(const unsigned char* pBuf, int nBytes, char* pszOut, int nOutSize, int nKey);
// pnCount (optional) receives the number of plain bytes.
bool zepDecryptToBuf(const char* pszIn, unsigned char* pOut, int nOutSize, int* pnCount, int nKey);

// HTTP strings in text form.
bool zepEncryptToHTTPString(const char* pszText, char* pszOut, int nOutSize, int nKey);
bool zepEncryptFromBufToHTTPString(const unsigned char* pBuf, int nBytes, char* pszOut, int nOutSize,
                                   int nKey);
// Deciphers the data of an HTTP string; on any failure copies the input into
// the output (cut to nOutSize - 1 characters, terminated) and returns false.
bool zepDecryptFromHTTPString(const char* pszIn, char* pszOut, int nOutSize, int nKey);
// As above into bytes; on failure pnCount receives the number of characters
// copied.
bool zepDecryptFromHTTPStringToBuf(const char* pszIn, unsigned char* pOut, int nOutSize, int* pnCount,
                                   int nKey);

// Simple binary form: n bytes to n bytes.
bool zepEncryptSimpleBinary(const unsigned char* pIn, unsigned char* pOut, int nBytes, int nKey);
bool zepDecryptSimpleBinary(const unsigned char* pIn, unsigned char* pOut, int nBytes, int nKey);
// Range forms: input bytes nFirst ... nLast (inclusive) into the output from
// nOffset; the output holds nOutSize bytes.
bool zepEncryptSimpleBinary(const unsigned char* pIn, int nFirst, int nLast, unsigned char* pOut,
                            int nOffset, int nOutSize, int nKey);
bool zepDecryptSimpleBinary(const unsigned char* pIn, int nFirst, int nLast, unsigned char* pOut,
                            int nOffset, int nOutSize, int nKey);
// Writes the simple-binary prefix and the n enciphered bytes (no terminator);
// returns the prefix length + n, or 0 on failure. The output must hold the
// prefix and the n bytes.
int zepEncryptSimpleBinaryToHTTPString(const unsigned char* pIn, unsigned char* pOut, int nBytes, int nKey);
// Deciphers a simple-binary HTTP string of n bytes; the output holds n bytes.
// Without the prefix the n bytes are copied and the result is false.
bool zepDecryptSimpleBinaryFromHTTPString(const unsigned char* pIn, unsigned char* pOut, int nBytes,
                                          int nKey);

// Letter-pair helpers.
bool ZepEncryptRawBytesToHexString(const unsigned char* pBytes, int nBytes, char* pszOut);
// Writes nLength / 2 bytes; a final odd letter is ignored.
bool ZepEncryptHexStringToRawBytes(const char* pszText, int nLength, unsigned char* pOut);
// The letter of a value 0-15 in the high or low alphabet; a blank otherwise.
char decimalToHexCharSecret(int nValue, bool bHigh);
// The position (0-15) of a letter in the high or low alphabet; 32 if absent.
int hexCharToDecimalSecret(char ch, bool bHigh);
// First position of a value in a 256-byte table; 0 when absent or no table.
int ZepEncryptFindIndexFromValueInKey(const unsigned char* pKey, int nValue);
