// Loads arbitrary bytes as a code-page translation table and uses the result.
#include <cstdint>
#include <cstring>

#include "lib/rez/ZepRez.h"
#include "lib/std/ZepTranslateCharsToUnicode.h"

namespace {

// Serves the fuzz input as the one resource.
class InputRez : public CZepRez {
 public:
  InputRez(const uint8_t* data, size_t size) : m_pData(data), m_nSize(size) {}
  int Get(const char*, BYTE** data, int* length, char**, int*) override {
    if (data) {
      *data = new BYTE[m_nSize ? m_nSize : 1];
      if (m_nSize) memcpy(*data, m_pData, m_nSize);
    }
    if (length) *length = static_cast<int>(m_nSize);
    return 1;
  }

 private:
  const uint8_t* m_pData;
  size_t m_nSize;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  static CZepTranslateCharsToUniCode* s_pTable = new CZepTranslateCharsToUniCode();
  InputRez rez(data, size);
  s_pTable->LoadTable(&rez, "TABLE.TXT");
  WORD nCode = size >= 2 ? static_cast<WORD>(data[0] | (data[1] << 8)) : 0;
  s_pTable->FromUniCode(s_pTable->ToUniCode(nCode));
  return 0;
}
