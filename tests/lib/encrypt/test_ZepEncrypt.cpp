#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/encrypt/ZepEncrypt.h"

namespace {

std::string Encrypt(const char* text) {
  std::vector<char> out(2 * strlen(text) + 4);
  EXPECT_TRUE(zepEncrypt(text, out.data(), static_cast<int>(out.size()), 0));
  return out.data();
}

// The key material is frozen: saves, stored scores and the server depend on
// it. These outputs must never change.
TEST(ZepEncrypt, PinnedOutputs) {
  EXPECT_EQ(Encrypt("hello"), "yibiphmmdtpv");
  EXPECT_EQ(Encrypt("Gablewood"), "qonsstghphyshxmmsjgs");
  EXPECT_EQ(Encrypt("A"), "drmm");

  const unsigned char plain[3] = {0xFF, 0x00, 0x41};
  unsigned char out[3];
  ASSERT_TRUE(zepEncryptSimpleBinary(plain, out, 3, 0));
  EXPECT_EQ(out[0], 0x33);
  EXPECT_EQ(out[1], 0x3D);
  EXPECT_EQ(out[2], 0x41);
  EXPECT_EQ(g_nZepEncryptChainStart, 0x7B);
}

TEST(ZepEncrypt, KeyMaterialIsWellFormed) {
  for (const unsigned char* key : {g_aryZepEncryptKey1, g_aryZepEncryptKey2}) {
    bool seen[256] = {};
    for (int i = 0; i < 256; i++) seen[key[i]] = true;
    for (int i = 0; i < 256; i++) EXPECT_TRUE(seen[i]) << i;
  }
  for (const char* alphabet : {g_aryZepEncryptHexKeyHigh, g_aryZepEncryptHexKeyLow}) {
    ASSERT_EQ(strlen(alphabet), 16u);
    for (int i = 0; i < 16; i++) {
      EXPECT_TRUE(alphabet[i] >= 'a' && alphabet[i] <= 'z');
      EXPECT_EQ(strchr(alphabet, alphabet[i]), alphabet + i);
    }
  }
  // The letter helpers are inverse to each other; outsiders give blanks/32.
  for (int v = 0; v < 16; v++) {
    EXPECT_EQ(hexCharToDecimalSecret(decimalToHexCharSecret(v, true), true), v);
    EXPECT_EQ(hexCharToDecimalSecret(decimalToHexCharSecret(v, false), false), v);
  }
  EXPECT_EQ(decimalToHexCharSecret(16, true), ' ');
  EXPECT_EQ(decimalToHexCharSecret(-1, false), ' ');
  EXPECT_EQ(hexCharToDecimalSecret('A', true), 32);
  EXPECT_EQ(ZepEncryptFindIndexFromValueInKey(g_aryZepEncryptKey2, g_aryZepEncryptKey2[77]), 77);
  EXPECT_EQ(ZepEncryptFindIndexFromValueInKey(nullptr, 5), 0);
}

TEST(ZepEncrypt, TextRoundTrips) {
  for (const char* text : {"x", "hello", "Gablewood 2: Valley Pride", "\xE9\xFF\x01 mixed bytes"}) {
    std::string enc = Encrypt(text);
    EXPECT_EQ(enc.size(), 2 * (strlen(text) + 1));
    for (char ch : enc) EXPECT_TRUE(ch >= 'a' && ch <= 'z');
    char out[64];
    ASSERT_TRUE(zepDecrypt(enc.c_str(), out, sizeof(out), 0)) << text;
    EXPECT_STREQ(out, text);
  }
  // Trailing blanks and line ends after the letters are ignored.
  std::string enc = Encrypt("hello") + " \r\n\t";
  char out[16];
  ASSERT_TRUE(zepDecrypt(enc.c_str(), out, sizeof(out), 0));
  EXPECT_STREQ(out, "hello");
}

TEST(ZepEncrypt, ChainingMakesRepeatsDiffer) {
  // The same plain byte enciphers differently depending on its predecessor.
  const unsigned char a[2] = {'q', 'q'}, b[2] = {'r', 'q'};
  unsigned char ea[2], eb[2];
  ASSERT_TRUE(zepEncryptSimpleBinary(a, ea, 2, 0));
  ASSERT_TRUE(zepEncryptSimpleBinary(b, eb, 2, 0));
  EXPECT_NE(ea[1], eb[1]);
  EXPECT_NE(ea[0], ea[1]);
}

TEST(ZepEncrypt, DamagedTextFailsTheCheckByte) {
  std::string enc = Encrypt("The quick brown fox");
  int failures = 0;
  for (size_t i = 0; i < enc.size(); i++) {
    std::string bad = enc;
    bad[i] = bad[i] == 'z' ? 'y' : static_cast<char>(bad[i] + 1);
    char out[64];
    bool ok = zepDecrypt(bad.c_str(), out, sizeof(out), 0);
    if (!ok) {
      failures++;
    } else {
      EXPECT_STRNE(out, "The quick brown fox") << i;
    }
  }
  // Only damage that cancels out in the XOR can slip through.
  EXPECT_GT(failures, static_cast<int>(enc.size()) * 3 / 4);
}

TEST(ZepEncrypt, RefusedArgumentsAndSizes) {
  char out[64];
  // 5 characters need 2 * 5 + 4 = 14 bytes although 13 would hold the result.
  EXPECT_FALSE(zepEncrypt("hello", out, 13, 0));
  EXPECT_TRUE(zepEncrypt("hello", out, 14, 0));
  EXPECT_FALSE(zepEncrypt("", out, sizeof(out), 0));
  EXPECT_FALSE(zepEncrypt(nullptr, out, sizeof(out), 0));
  EXPECT_FALSE(zepEncrypt("hello", nullptr, sizeof(out), 0));

  // Key index 1 is refused everywhere.
  const unsigned char bytes[4] = {1, 2, 3, 4};
  unsigned char bout[64];
  int count = 0;
  EXPECT_FALSE(zepEncrypt("hello", out, sizeof(out), 1));
  EXPECT_FALSE(zepEncryptFromBuf(bytes, 4, out, sizeof(out), 1));
  std::string enc = Encrypt("hello");
  EXPECT_FALSE(zepDecrypt(enc.c_str(), out, sizeof(out), 1));
  EXPECT_FALSE(zepDecryptToBuf(enc.c_str(), bout, sizeof(bout), &count, 1));
  EXPECT_FALSE(zepEncryptSimpleBinary(bytes, bout, 4, 1));
  EXPECT_FALSE(zepDecryptSimpleBinary(bytes, bout, 4, 1));
  EXPECT_FALSE(zepEncryptSimpleBinary(bytes, 0, 3, bout, 0, 64, 1));
  EXPECT_FALSE(zepEncryptToHTTPString("hello", out, sizeof(out), 1));
  EXPECT_EQ(zepEncryptSimpleBinaryToHTTPString(bytes, bout, 4, 1), 0);

  // Decipher output sizes: text needs room for the terminator, bytes do not.
  EXPECT_FALSE(zepDecrypt(enc.c_str(), out, 5, 0));
  EXPECT_TRUE(zepDecrypt(enc.c_str(), out, 6, 0));
  EXPECT_FALSE(zepDecryptToBuf(enc.c_str(), bout, 4, &count, 0));
  EXPECT_TRUE(zepDecryptToBuf(enc.c_str(), bout, 5, &count, 0));
  EXPECT_EQ(count, 5);

  // Text that is not enciphered text: nothing, one letter, blanks only.
  for (const char* bad : {"", "m", "   ", "\n"}) {
    EXPECT_FALSE(zepDecrypt(bad, out, sizeof(out), 0)) << bad;
    EXPECT_FALSE(zepDecryptToBuf(bad, bout, sizeof(bout), &count, 0)) << bad;
  }
}

TEST(ZepEncrypt, SaveSizedBufferRoundTrips) {
  // A saved game is enciphered into a 190000-byte text area.
  const int kArea = 190000;
  const int kMax = (kArea - 4) / 2;
  std::vector<unsigned char> save(kMax + 1);
  for (size_t i = 0; i < save.size(); i++) save[i] = static_cast<unsigned char>((i * 7919u) >> 3);
  std::vector<char> text(kArea);
  EXPECT_FALSE(zepEncryptFromBuf(save.data(), kMax + 1, text.data(), kArea, 0));
  ASSERT_TRUE(zepEncryptFromBuf(save.data(), kMax, text.data(), kArea, 0));
  EXPECT_EQ(strlen(text.data()), static_cast<size_t>(2 * (kMax + 1)));

  std::vector<unsigned char> back(kMax);
  int count = 0;
  ASSERT_TRUE(zepDecryptToBuf(text.data(), back.data(), kMax, &count, 0));
  EXPECT_EQ(count, kMax);
  EXPECT_EQ(memcmp(back.data(), save.data(), kMax), 0);
}

TEST(ZepEncrypt, HttpStrings) {
  char http[128];
  ASSERT_TRUE(zepEncryptToHTTPString("score=1200", http, sizeof(http), 0));
  const std::string prefix = "action=decrypt&type=zepenc1&key=0&data=";
  EXPECT_EQ(std::string(http).substr(0, prefix.size()), prefix);
  EXPECT_EQ(std::string(http + prefix.size()), Encrypt("score=1200"));

  char out[64];
  ASSERT_TRUE(zepDecryptFromHTTPString(http, out, sizeof(out), 0));
  EXPECT_STREQ(out, "score=1200");

  // Plain text comes back unchanged with false; a damaged one too.
  EXPECT_FALSE(zepDecryptFromHTTPString("name=Bob&score=12", out, sizeof(out), 0));
  EXPECT_STREQ(out, "name=Bob&score=12");
  std::string damaged = std::string(http);
  damaged.back() = damaged.back() == 'a' ? 'b' : 'a';
  EXPECT_FALSE(zepDecryptFromHTTPString(damaged.c_str(), out, sizeof(out), 0));
  EXPECT_EQ(damaged, out);
  // The copy is cut to the buffer.
  EXPECT_FALSE(zepDecryptFromHTTPString("plain text here", out, 6, 0));
  EXPECT_STREQ(out, "plain");

  // The prefix is matched without regard to case.
  std::string upper = "ACTION=DECRYPT&" + std::string(http + 15);
  EXPECT_TRUE(zepDecryptFromHTTPString(upper.c_str(), out, sizeof(out), 0));

  // The buffer form.
  const unsigned char bytes[5] = {0, 1, 0xFE, 0, 9};
  ASSERT_TRUE(zepEncryptFromBufToHTTPString(bytes, 5, http, sizeof(http), 0));
  unsigned char bout[64];
  int count = -1;
  ASSERT_TRUE(zepDecryptFromHTTPStringToBuf(http, bout, sizeof(bout), &count, 0));
  ASSERT_EQ(count, 5);
  EXPECT_EQ(memcmp(bout, bytes, 5), 0);
  EXPECT_FALSE(zepDecryptFromHTTPStringToBuf("not enciphered!", bout, 8, &count, 0));
  EXPECT_EQ(count, 7);  // what was copied, not the input's length
  EXPECT_STREQ(reinterpret_cast<char*>(bout), "not enc");
  EXPECT_FALSE(zepDecryptFromHTTPStringToBuf(http, bout, 0, &count, 0));

  // Space after the prefix must be 2n + 4; an output too small for the
  // prefix itself is left untouched.
  const int need = static_cast<int>(prefix.size()) + 2 * 10 + 4;
  EXPECT_FALSE(zepEncryptToHTTPString("score=1200", http, need - 1, 0));
  EXPECT_TRUE(zepEncryptToHTTPString("score=1200", http, need, 0));
  memset(http, '#', sizeof(http));
  EXPECT_FALSE(zepEncryptToHTTPString("x", http, 10, 0));
  EXPECT_EQ(http[0], '#');
  EXPECT_FALSE(zepEncryptFromBufToHTTPString(bytes, 0, http, sizeof(http), 0));
}

TEST(ZepEncrypt, SimpleBinary) {
  unsigned char plain[8] = {1, 1, 1, 200, 0, 0, 77, 3};
  unsigned char enc[9], back[9];
  enc[8] = back[8] = 0xAB;  // must stay untouched
  ASSERT_TRUE(zepEncryptSimpleBinary(plain, enc, 8, 0));
  ASSERT_TRUE(zepDecryptSimpleBinary(enc, back, 8, 0));
  EXPECT_EQ(memcmp(back, plain, 8), 0);
  EXPECT_EQ(enc[8], 0xAB);
  EXPECT_EQ(back[8], 0xAB);
  EXPECT_FALSE(zepEncryptSimpleBinary(plain, enc, 0, 0));
  EXPECT_FALSE(zepEncryptSimpleBinary(nullptr, enc, 8, 0));

  // HTTP string form.
  unsigned char http[128];
  int n = zepEncryptSimpleBinaryToHTTPString(plain, http, 8, 0);
  const std::string prefix = "action=decrypt&type=simpbin&key=0&data=";
  ASSERT_EQ(n, static_cast<int>(prefix.size()) + 8);
  EXPECT_EQ(memcmp(http, prefix.data(), prefix.size()), 0);
  EXPECT_EQ(memcmp(http + prefix.size(), enc, 8), 0);
  unsigned char out[128];
  ASSERT_TRUE(zepDecryptSimpleBinaryFromHTTPString(http, out, n, 0));
  EXPECT_EQ(memcmp(out, plain, 8), 0);

  // Without the prefix the bytes are copied; with too few '=' nothing happens.
  const unsigned char raw[20] = "just some raw bytes";
  EXPECT_FALSE(zepDecryptSimpleBinaryFromHTTPString(raw, out, 20, 0));
  EXPECT_EQ(memcmp(out, raw, 20), 0);
  const unsigned char few[20] = "action=decrypt&a=b&";
  memset(out, 0x5A, sizeof(out));
  EXPECT_FALSE(zepDecryptSimpleBinaryFromHTTPString(few, out, 19, 0));
  EXPECT_EQ(out[0], 0x5A);
  // A prefix with nothing after it.
  EXPECT_FALSE(zepDecryptSimpleBinaryFromHTTPString(http, out, static_cast<int>(prefix.size()), 0));
}

TEST(ZepEncrypt, SimpleBinaryRanges) {
  const unsigned char plain[6] = {10, 20, 30, 40, 50, 60};
  unsigned char whole[3];
  ASSERT_TRUE(zepEncryptSimpleBinary(plain + 2, whole, 3, 0));
  unsigned char out[8] = {};
  ASSERT_TRUE(zepEncryptSimpleBinary(plain, 2, 4, out, 5, 8, 0));
  EXPECT_EQ(memcmp(out + 5, whole, 3), 0);
  unsigned char back[8] = {};
  ASSERT_TRUE(zepDecryptSimpleBinary(out, 5, 7, back, 0, 8, 0));
  EXPECT_EQ(memcmp(back, plain + 2, 3), 0);

  struct Case {
    int first, last, offset, size;
  } refused[] = {
      {-1, 2, 0, 8},  // first below 0
      {3, 3, 0, 8},   // last not above first
      {0, 8, 0, 8},   // last beyond the output size
      {0, 2, -1, 8},  // negative offset
      {0, 2, 6, 8},   // would write past the output
      {0, 2, 0, 0},   // no output
  };
  for (const Case& c : refused) {
    EXPECT_FALSE(zepEncryptSimpleBinary(plain, c.first, c.last, out, c.offset, c.size, 0))
        << c.first << " " << c.last << " " << c.offset << " " << c.size;
    EXPECT_FALSE(zepDecryptSimpleBinary(plain, c.first, c.last, out, c.offset, c.size, 0));
  }
}

TEST(ZepEncrypt, HexHelpers) {
  const unsigned char bytes[3] = {0x00, 0x7F, 0xFF};
  char text[7];
  ASSERT_TRUE(ZepEncryptRawBytesToHexString(bytes, 3, text));
  EXPECT_EQ(strlen(text), 6u);
  unsigned char back[3] = {};
  ASSERT_TRUE(ZepEncryptHexStringToRawBytes(text, 5, back));  // odd letter ignored
  EXPECT_EQ(back[0], 0x00);
  EXPECT_EQ(back[1], 0x7F);
  EXPECT_EQ(back[2], 0);
  EXPECT_FALSE(ZepEncryptRawBytesToHexString(bytes, 0, text));
  EXPECT_FALSE(ZepEncryptHexStringToRawBytes(text, -1, back));
}

}  // namespace
