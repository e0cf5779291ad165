// Feeds arbitrary bytes to every deciphering entry point of the cipher, as
// stored score strings, saved games and server replies would reach them.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lib/encrypt/ZepEncrypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  // Output sizes vary with the first byte so that short buffers get tried.
  int nOutSize = size > 0 ? 1 + data[0] % 64 : 1;
  std::string text(reinterpret_cast<const char*>(data), size);  // stops at the first 0 when used as C text
  std::vector<char> out(nOutSize);
  std::vector<unsigned char> bout(nOutSize);
  int count = 0;

  zepDecrypt(text.c_str(), out.data(), nOutSize, 0);
  zepDecryptToBuf(text.c_str(), bout.data(), nOutSize, &count, 0);
  zepDecryptFromHTTPString(text.c_str(), out.data(), nOutSize, 0);
  zepDecryptFromHTTPStringToBuf(text.c_str(), bout.data(), nOutSize, &count, 0);

  // Full-size outputs let the whole decipher run.
  std::vector<char> big(size + 2);
  std::vector<unsigned char> bigBytes(size + 2);
  zepDecrypt(text.c_str(), big.data(), static_cast<int>(big.size()), 0);
  zepDecryptFromHTTPStringToBuf(text.c_str(), bigBytes.data(), static_cast<int>(bigBytes.size()), &count, 0);

  if (size > 0) {
    zepDecryptSimpleBinary(data, bigBytes.data(), static_cast<int>(size), 0);
    zepDecryptSimpleBinaryFromHTTPString(data, bigBytes.data(), static_cast<int>(size), 0);
    ZepEncryptHexStringToRawBytes(text.c_str(), static_cast<int>(strlen(text.c_str())), bigBytes.data());
  }
  return 0;
}
