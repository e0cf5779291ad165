// Fuzz target: the image class's jp2 decoder.
#include "fuzz/FuzzKitImage.h"
#include "fuzz/FuzzPictureSize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzzsize::Jp2SizesSmall(data, size)) return 0;
  return FuzzKitImageDecode(data, size, KITIMAGE_FORMAT_JP2);
}
