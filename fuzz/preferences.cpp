// Reads a preferences file: parsing must never fail badly, and writing the
// parsed values back and reading them again must give the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  CProfileData first;
  first.Parse(text);
  CProfileData second;
  second.Parse(first.Serialise());
  if (second.values != first.values) abort();
  return 0;
}
