// Fuzz target: the image class's tga decoder.
#include "fuzz/FuzzKitImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzKitImageDecode(data, size, KITIMAGE_FORMAT_TGA);
}
