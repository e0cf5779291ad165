// Fuzz target: the image class's tga decoder. Pictures above the fuzzing
// size are refused before decoding, as the other picture targets do.
#include "fuzz/FuzzKitImage.h"
#include "fuzz/FuzzPictureSize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzzsize::PictureSmall(8, data, size)) return 0;
  return FuzzKitImageDecode(data, size, KITIMAGE_FORMAT_TGA);
}
